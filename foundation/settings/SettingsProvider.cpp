/*
 * Converts the two settings records to and from fixed-size byte images. One table of offsets
 * serves both writing and reading, so the two directions cannot drift apart, and the placement
 * table is reused unchanged for the front of the larger display image.
 */
#include "foundation/settings/SettingsProvider.h"

#include <tuple>

#include "foundation/bytes/FieldTable.h"

namespace {

namespace Fields = Zel::Codecs::Fields;

using Placement = WindowPlacementRecord;
// Offsets advance by 4, so the last field at 40 ends at 44, the size of the image. Moving an entry
// changes how already stored images are read.
const auto kPlacementFields = std::tuple{
    Fields::Number{0, &Placement::length},  Fields::Number{4, &Placement::flags},
    Fields::Number{8, &Placement::showCmd}, Fields::Number{12, &Placement::minX},
    Fields::Number{16, &Placement::minY},   Fields::Number{20, &Placement::maxX},
    Fields::Number{24, &Placement::maxY},   Fields::Number{28, &Placement::left},
    Fields::Number{32, &Placement::top},    Fields::Number{36, &Placement::right},
    Fields::Number{40, &Placement::bottom},
};
// The five values follow the placement.
const auto kDisplayValues = std::tuple{Fields::Array{kWindowPlacementSize, &DisplaySettingsRecord::values}};

}  // namespace

std::vector<uint8_t> EncodeWindowPlacement(const WindowPlacementRecord& record)
{
    std::vector<uint8_t> out(kWindowPlacementSize, 0);
    Fields::Write(record, out, kPlacementFields);
    return out;
}

WindowPlacementRecord DecodeWindowPlacement(const uint8_t* bytes)
{
    // No length is passed in, so the caller must supply at least 44 readable bytes.
    return Fields::Read<WindowPlacementRecord>({bytes, kWindowPlacementSize}, kPlacementFields);
}

std::vector<uint8_t> EncodeDisplaySettings(const DisplaySettingsRecord& record)
{
    std::vector<uint8_t> out(kDisplaySettingsSize, 0);
    Fields::Write(record.placement, out, kPlacementFields);
    Fields::Write(record, out, kDisplayValues);
    return out;
}

DisplaySettingsRecord DecodeDisplaySettings(const uint8_t* bytes)
{
    const Zel::le::ConstBytes image(bytes, kDisplaySettingsSize);
    // The values start at 44 and take 5 * 4 bytes, ending at 64. The placement is filled
    // afterwards because this read returns a whole new record.
    DisplaySettingsRecord r = Fields::Read<DisplaySettingsRecord>(image, kDisplayValues);
    r.placement = Fields::Read<WindowPlacementRecord>(image, kPlacementFields);
    return r;
}
