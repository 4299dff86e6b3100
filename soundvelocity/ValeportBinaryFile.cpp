/*
 * Decodes the header and the sample records of a Valeport binary file through two tables that pair
 * a byte offset with a member. Each Read first checks the span against the full structure size,
 * then lets its table fill a fresh value, so a layout change belongs in the table and not in the
 * Read code.
 */
#include "soundvelocity/ValeportBinaryFile.h"

#include <tuple>

#include "foundation/bytes/FieldTable.h"

namespace Zel::Svp {

namespace {

namespace Fields = Codecs::Fields;

using VH = ValeportBinaryHeader;
// The largest ident ends at 24 + 86 = 110, exactly kSize.
const auto kValeportHeaderFields = std::tuple{
    Fields::Number{0, &VH::dataOffset},
    Fields::Number{5, &VH::century},
    Fields::Number{6, &VH::year},
    Fields::Number{7, &VH::month},
    Fields::Number{8, &VH::day},
    Fields::Number{9, &VH::hour},
    Fields::Number{10, &VH::minute},
    Fields::Number{11, &VH::second},
    Fields::Number{12, &VH::latitude},
    Fields::Number{16, &VH::longitude},
    Fields::Chars{24, VH::kIdentCapacity, &VH::ident},
    Fields::Number{64, &VH::pressureOffset},
    Fields::Number{108, &VH::pressureOffsetOff},
};

using VR = ValeportBinaryRecord;
const auto kValeportRecordFields = std::tuple{
    Fields::Number{4, &VR::velocity},
    Fields::Number{8, &VR::pressure},
    Fields::Number{12, &VR::temperature},
};

}  // namespace

VH VH::Read(std::span<const std::uint8_t> b)
{
    le::CheckRange(b.size(), 0, kSize);
    return Fields::Read<VH>(b, kValeportHeaderFields);
}

VR VR::Read(std::span<const std::uint8_t> b)
{
    le::CheckRange(b.size(), 0, kSize);
    return Fields::Read<VR>(b, kValeportRecordFields);
}

}  // namespace Zel::Svp
