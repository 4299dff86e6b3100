/*
 * Turns the raw bytes of an attribute image into an attribute struct. Each reader checks the
 * length once, then lets the field table pick the numbers out by byte offset, so the tables alone
 * define the layouts.
 */
#include "terrain/TMAttributeImages.h"

#include "foundation/bytes/FieldTable.h"

#include <tuple>

namespace Zel::terrain {

namespace {

namespace Fields = Codecs::Fields;

using P = TMPointAttributes;
const auto kPointFields = std::tuple{
    Fields::Number{0, &P::kp},      Fields::Number{8, &P::radius1}, Fields::Number{16, &P::radius2},
    Fields::Number{24, &P::setrec}, Fields::Number{32, &P::attr1},  Fields::Number{40, &P::attr2},
};

// Bytes 0 to 7 of a line's image are not read.
using L = TMLineAttributes;
const auto kLineFields = std::tuple{
    Fields::Number{8, &L::kpscalefactor},
    Fields::Number{16, &L::radiuspoints},
};

}  // namespace

std::span<const std::uint8_t> AttributeImageBytes(const std::string& image)
{
    // The span only borrows the string's bytes, so the string must outlive it unchanged.
    return {reinterpret_cast<const std::uint8_t*>(image.data()), image.size()};
}

bool ReadPointImage(std::span<const std::uint8_t> image, TMPointAttributes& a)
{
    if (image.size() < kPointImageSize)
        return false;
    a = Fields::Read<P>(image, kPointFields);
    return true;
}

bool ReadLineImage(std::span<const std::uint8_t> image, TMLineAttributes& a)
{
    if (image.size() < kLineImageSize)
        return false;
    // The assignment below replaces the whole struct and the table has no entry for scaled, so its
    // value is carried across by hand.
    const int scaled = a.scaled;
    a = Fields::Read<L>(image, kLineFields);
    a.scaled = scaled;
    return true;
}

}  // namespace Zel::terrain
