/*
 * Maps the three PPS sub-blocks and the recorded event between bytes and structs, with one offset
 * table per record serving both Read and WriteTo. ReadAdapterId and ReadSystemId fetch one
 * identifier without decoding the rest, through field constants shared with the tables.
 */
#include "database/codecs/PpsRecords.h"

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

const Fields::Number kAdapterId{4, &PpsAdapterLinkRecord::adapterId};
// Here the adapter comes before the system, at 4 and 8; blocks 241 and 249 store the two the other
// way round. Copying offsets between these tables would swap the identifiers.
const auto kAdapterFields = std::tuple{
    Fields::Number{0, &PpsAdapterLinkRecord::word0},
    kAdapterId,
    Fields::Number{8, &PpsAdapterLinkRecord::systemId},
};

const auto kTimeSyncFields = std::tuple{
    Fields::Number{0, &TimeSyncRecord::word0},
    Fields::Number{4, &TimeSyncRecord::systemId},
    Fields::Number{8, &TimeSyncRecord::adapterId},
};

const Fields::Number kOptionsSystemId{4, &PpsOptionsRecord::systemId};
// The fields end at byte 20 of an 80-byte block; WriteTo leaves the other 60 as they were.
const auto kOptionsFields = std::tuple{
    Fields::Number{0, &PpsOptionsRecord::word0},
    kOptionsSystemId,
    Fields::Number{8, &PpsOptionsRecord::adapterId},
    Fields::Number{12, &PpsOptionsRecord::method},
    Fields::Number{16, &PpsOptionsRecord::clockSyncDisabled},
};

// Covers just the first 8 bytes of the event; RecordedLayouts.cpp lists record 242 with 152 bytes
// and its stamp at 48.
const auto kEventFields = std::tuple{
    Fields::Number{0, &PpsEventRecord::word0},
    Fields::Number{4, &PpsEventRecord::timeKind},
};

}  // namespace

PpsEventRecord PpsEventRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<PpsEventRecord>(b, kEventFields);
}
void PpsEventRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kEventFields); }
PpsAdapterLinkRecord PpsAdapterLinkRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<PpsAdapterLinkRecord>(b, kAdapterFields);
}
void PpsAdapterLinkRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kAdapterFields); }
std::int32_t PpsAdapterLinkRecord::ReadAdapterId(std::span<const std::uint8_t> b)
{
    return le::Get<std::int32_t>(b, kAdapterId.offset);
}
TimeSyncRecord TimeSyncRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<TimeSyncRecord>(b, kTimeSyncFields);
}
void TimeSyncRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kTimeSyncFields); }
PpsOptionsRecord PpsOptionsRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<PpsOptionsRecord>(b, kOptionsFields);
}
void PpsOptionsRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kOptionsFields); }
std::int32_t PpsOptionsRecord::ReadSystemId(std::span<const std::uint8_t> b)
{
    // Needs 8 bytes, since the identifier occupies bytes 4 to 7.
    return le::Get<std::int32_t>(b, kOptionsSystemId.offset);
}

}  // namespace Zel::Codecs
