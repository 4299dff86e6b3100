/*
 * Decodes and encodes records of older templates and the forms their conversion produces. Packed
 * flags are read as one word and split into three integers for the new record; angles in whole
 * seconds are read in pairs and turned into decimal degrees. Each layout is one offset table that
 * Read and WriteTo share.
 */
#include "database/codecs/LegacyRecords.h"

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

// The flag word directly follows the 68 carried bytes, which this codec does not parse.
const auto kDatumShiftOldFields = std::tuple{
    Fields::Number{DatumShiftOldRecord::kCarriedSize, &DatumShiftOldRecord::flags},
};

// The offsets count from the start of the new record, so the span must begin there and not behind
// the carried bytes.
const auto kSplitFlagFields = std::tuple{
    Fields::Number{68, &DatumShiftSplitFlags::flag},
    Fields::Number{72, &DatumShiftSplitFlags::low},
    Fields::Number{76, &DatumShiftSplitFlags::high},
};

// The angle's parts, in order, from its offset.
constexpr std::size_t kAngleSize = 16;
// Offsets are relative to one angle, so the same table serves both. The letter takes one byte of
// its four-byte slot.
const auto kAngleFields = std::tuple{
    Fields::Number{0, &WholeSecondsAngle::degrees},
    Fields::Number{4, &WholeSecondsAngle::minutes},
    Fields::Number{8, &WholeSecondsAngle::seconds},
    Fields::Number{12, &WholeSecondsAngle::hemisphere},
};

// The angles stand at 0 and 16 and end at 32, where kDataAt begins.
constexpr std::size_t kFirstAngleAt = 0, kSecondAngleAt = kFirstAngleAt + kAngleSize;

const auto kConvertedFields = std::tuple{
    Fields::Number{0, &ConvertedProjectionAngles::first},
    Fields::Number{8, &ConvertedProjectionAngles::second},
};

// The text ends at 148 + 261 = 409, so bytes 409 to 411 have no entry before the marker at 412.
// The four values end at 432, where the source byte stands.
const auto kSystem512Fields = std::tuple{
    Fields::Array{0, &SystemRecord512::body},
    Fields::Array{SystemRecord512::kBodySize, &SystemRecord512::text},
    Fields::Number{412, &SystemRecord512::marker},
    Fields::Array{416, &SystemRecord512::values},
    Fields::Number{432, &SystemRecord512::filterSource},
};

}  // namespace

double WholeSecondsAngle::Degrees() const
{
    // The sign applies to the whole sum: 12, 30, 36 and 'S' give −12.51. Dividing by 60.0 and
    // 3600.0 keeps the fractions that integer division would drop.
    const double v = degrees + minutes / 60.0 + seconds / 3600.0;
    return hemisphere == 'S' || hemisphere == 's' ? -v : v;
}

DatumShiftOldRecord DatumShiftOldRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<DatumShiftOldRecord>(b, kDatumShiftOldFields);
}
void DatumShiftOldRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kDatumShiftOldFields); }

// For example, 0x0305 splits into flag 1, low 2 and high 3. Bits 16 and up are dropped.
DatumShiftSplitFlags DatumShiftSplitFlags::Split(std::uint32_t flags)
{
    DatumShiftSplitFlags f;
    f.flag = static_cast<std::int32_t>(flags & 1);
    f.low = static_cast<std::int32_t>((flags >> 1) & 0x7F);
    f.high = static_cast<std::int32_t>((flags >> 8) & 0xFF);
    return f;
}
DatumShiftSplitFlags DatumShiftSplitFlags::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<DatumShiftSplitFlags>(b, kSplitFlagFields);
}
void DatumShiftSplitFlags::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kSplitFlagFields); }

ProjectionAnglesOldRecord ProjectionAnglesOldRecord::Read(std::span<const std::uint8_t> b)
{
    // Both angles are checked at once because subspan does no bounds check itself. Only these 32
    // bytes are needed, not the full kSize.
    le::CheckRange(b.size(), kFirstAngleAt, 2 * kAngleSize);
    ProjectionAnglesOldRecord p;
    p.first = Fields::Read<WholeSecondsAngle>(b.subspan(kFirstAngleAt, kAngleSize), kAngleFields);
    p.second = Fields::Read<WholeSecondsAngle>(b.subspan(kSecondAngleAt, kAngleSize), kAngleFields);
    return p;
}
void ProjectionAnglesOldRecord::WriteTo(std::span<std::uint8_t> b) const
{
    // The range is checked for both angles before the first one is written.
    le::CheckRange(b.size(), kFirstAngleAt, 2 * kAngleSize);
    Fields::Write(first, b.subspan(kFirstAngleAt, kAngleSize), kAngleFields);
    Fields::Write(second, b.subspan(kSecondAngleAt, kAngleSize), kAngleFields);
}

ConvertedProjectionAngles ConvertedProjectionAngles::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<ConvertedProjectionAngles>(b, kConvertedFields);
}
void ConvertedProjectionAngles::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kConvertedFields); }

SystemRecord512 SystemRecord512::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<SystemRecord512>(b, kSystem512Fields);
}
void SystemRecord512::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kSystem512Fields); }

}  // namespace Zel::Codecs
