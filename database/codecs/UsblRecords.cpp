/*
 * Translates USBL blocks between raw bytes and structs. Each struct has one table that pairs byte
 * offsets with members, and both its Read and its WriteTo use that table, so a layout change is
 * made once here and checked against the size in the header. Offsets count from the start of the
 * block's own data. The tables are constant, so calls share no changing state.
 */
#include "database/codecs/UsblRecords.h"

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

// Thirteen 4-byte words with no gaps: the last starts at 48 and ends at 52, the record size, so
// WriteTo replaces the whole block.
const auto kSystemFields = std::tuple{
    Fields::Number{0, &UsblSystemRecord::objectId},
    Fields::Number{4, &UsblSystemRecord::number},
    Fields::Number{8, &UsblSystemRecord::qualityIndicator},
    Fields::Number{12, &UsblSystemRecord::zSign},
    Fields::Number{16, &UsblSystemRecord::headingOffsetNegated},
    Fields::Number{20, &UsblSystemRecord::pitchOffsetNegated},
    Fields::Number{24, &UsblSystemRecord::rollOffsetNegated},
    Fields::Number{28, &UsblSystemRecord::delaysApplied},
    Fields::Number{32, &UsblSystemRecord::velocityCalibrated},
    Fields::Number{36, &UsblSystemRecord::headingCorrections},
    Fields::Number{40, &UsblSystemRecord::pitchCorrections},
    Fields::Number{44, &UsblSystemRecord::rollCorrections},
    Fields::Number{48, &UsblSystemRecord::referenceNode},
};

// Integers and floats are mixed, and the member's type decides how the four bytes are read.
// Changing a member's type therefore changes the stored format. Eighteen fields fill all 72 bytes.
const auto kUsblTransducerFields = std::tuple{
    Fields::Number{0, &UsblTransducerRecord::objectId},
    Fields::Number{4, &UsblTransducerRecord::number},
    Fields::Number{8, &UsblTransducerRecord::transducerNode},
    Fields::Number{12, &UsblTransducerRecord::sdKind},
    Fields::Number{16, &UsblTransducerRecord::sdHorizontalOrAngle},
    Fields::Number{20, &UsblTransducerRecord::sdHorizontalCopy},
    Fields::Number{24, &UsblTransducerRecord::sdVerticalOrRange},
    Fields::Number{28, &UsblTransducerRecord::headingOffset},
    Fields::Number{32, &UsblTransducerRecord::pitchOffset},
    Fields::Number{36, &UsblTransducerRecord::rollOffset},
    Fields::Number{40, &UsblTransducerRecord::sdHeadingOffset},
    Fields::Number{44, &UsblTransducerRecord::sdPitchOffset},
    Fields::Number{48, &UsblTransducerRecord::sdRollOffset},
    Fields::Number{52, &UsblTransducerRecord::usedVelocity},
    Fields::Number{56, &UsblTransducerRecord::calibratedVelocity},
    Fields::Number{60, &UsblTransducerRecord::unit},
    Fields::Number{64, &UsblTransducerRecord::turnAroundDelay},
    Fields::Number{68, &UsblTransducerRecord::usblKind},
};

// The text takes bytes 8 to 80; the last three of the 84 belong to no field.
const auto kQualityFields = std::tuple{
    Fields::Number{0, &UsblQualityRecord::objectId},
    Fields::Number{4, &UsblQualityRecord::number},
    Fields::Text{8, UsblQualityRecord::kDescriptionCapacity, &UsblQualityRecord::description},
};

// The slots lie back to back, bytes 16 to 26 and 27 to 37, so a larger slot capacity would need
// the second offset moved. Bytes 38 to 71 are not mapped.
const auto kTargetFields = std::tuple{
    Fields::Number{0, &UsblTargetRecord::created},
    Fields::Number{4, &UsblTargetRecord::objectId},
    Fields::Number{8, &UsblTargetRecord::number},
    Fields::Number{12, &UsblTargetRecord::node},
    Fields::Text{16, UsblTargetRecord::kSlotCapacity, &UsblTargetRecord::slot1},
    Fields::Text{27, UsblTargetRecord::kSlotCapacity, &UsblTargetRecord::slot2},
};

// There is no created word here, so each field sits four bytes earlier than in block 260. The
// second slot ends at 23 + 11 = 34, which is why that is the size named in the header.
const auto kTargetOldFields = std::tuple{
    Fields::Number{0, &UsblTargetOldRecord::objectId},
    Fields::Number{4, &UsblTargetOldRecord::number},
    Fields::Number{8, &UsblTargetOldRecord::node},
    Fields::Text{12, UsblTargetOldRecord::kSlotCapacity, &UsblTargetOldRecord::slot1},
    Fields::Text{23, UsblTargetOldRecord::kSlotCapacity, &UsblTargetOldRecord::slot2},
};

}  // namespace

UsblSystemRecord UsblSystemRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<UsblSystemRecord>(b, kSystemFields);
}
void UsblSystemRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kSystemFields); }
UsblTransducerRecord UsblTransducerRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<UsblTransducerRecord>(b, kUsblTransducerFields);
}
void UsblTransducerRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kUsblTransducerFields); }
UsblQualityRecord UsblQualityRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<UsblQualityRecord>(b, kQualityFields);
}
// Bytes 81 to 83 keep what the buffer held, so a caller making a new block must set them
// beforehand.
void UsblQualityRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kQualityFields); }
UsblTargetRecord UsblTargetRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<UsblTargetRecord>(b, kTargetFields);
}
void UsblTargetRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kTargetFields); }
UsblTargetOldRecord UsblTargetOldRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<UsblTargetOldRecord>(b, kTargetOldFields);
}
// A longer block keeps its tail beyond byte 33, so pass the bytes as read when editing.
void UsblTargetOldRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kTargetOldFields); }

}  // namespace Zel::Codecs
