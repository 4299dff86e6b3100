/*
 * Maps four observation blocks between their raw bytes and plain structs. Each block has one table
 * that pairs a byte offset with a struct member, and both Read and WriteTo walk that same table,
 * so the two directions cannot disagree about the layout. ReadId and WriteSystemName handle a
 * single field without building a record, and take their offsets from field constants that the
 * definition table also holds. Nothing here keeps state between calls.
 */
#include "database/codecs/ObservationRecords.h"

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

// Named apart from the table because ReadId needs its offset; a change here moves both the full
// codec and the short read.
const Fields::Number kDefinitionId{4, &ObservationDefinitionRecord::id};
// Shared with WriteSystemName. The field covers bytes 48 to 78 (48 + 31 = 79), so slot1 starts
// directly behind it and a larger capacity would run into that text.
const Fields::Text kDefinitionSystemName{48, ObservationDefinitionRecord::kSystemNameCapacity,
                                         &ObservationDefinitionRecord::systemName};
// The name fills bytes 8 to 23 and node starts at 28, so bytes 24 to 27 belong to no field and
// survive a WriteTo. The last text ends at 90 + 11 = 101, inside the 104 bytes of the block.
const auto kDefinitionFields = std::tuple{
    Fields::Number{0, &ObservationDefinitionRecord::type},
    kDefinitionId,
    Fields::Chars{8, ObservationDefinitionRecord::kNameSize, &ObservationDefinitionRecord::name},
    Fields::Number{28, &ObservationDefinitionRecord::node},
    Fields::Number{32, &ObservationDefinitionRecord::toNode},
    Fields::Number{36, &ObservationDefinitionRecord::link},
    Fields::Number{40, &ObservationDefinitionRecord::unit},
    Fields::Number{44, &ObservationDefinitionRecord::systemId},
    kDefinitionSystemName,
    Fields::Text{79, ObservationDefinitionRecord::kSlotCapacity, &ObservationDefinitionRecord::slot1},
    Fields::Text{90, ObservationDefinitionRecord::kSlotCapacity, &ObservationDefinitionRecord::slot2},
};

// Offsets follow the member widths: the doubles take 8 bytes, sd takes 56 to 59, and the three
// single bytes sit at 60, 62 and 63. Byte 61 is named by no field, so WriteTo keeps it.
const auto kParameterFields = std::tuple{
    Fields::Number{0, &ObservationParametersRecord::type},
    Fields::Number{4, &ObservationParametersRecord::id},
    Fields::Number{8, &ObservationParametersRecord::speed},
    Fields::Number{16, &ObservationParametersRecord::extra},
    Fields::Number{24, &ObservationParametersRecord::speedUnit},
    Fields::Number{28, &ObservationParametersRecord::extraKind},
    Fields::Number{32, &ObservationParametersRecord::scale},
    Fields::Number{40, &ObservationParametersRecord::fixedCorrection},
    Fields::Number{48, &ObservationParametersRecord::variableCorrection},
    Fields::Number{56, &ObservationParametersRecord::sd},
    Fields::Number{60, &ObservationParametersRecord::qualityIndicator},
    Fields::Number{62, &ObservationParametersRecord::referenceLevel},
    Fields::Number{63, &ObservationParametersRecord::order},
};

// The description runs to the end of the block: 12 + 60 = 72, which is kSize.
const auto kCompositeFields = std::tuple{
    Fields::Number{0, &CompositeObservationRecord::id},
    Fields::Number{4, &CompositeObservationRecord::first},
    Fields::Number{8, &CompositeObservationRecord::second},
    Fields::Text{12, CompositeObservationRecord::kDescriptionCapacity, &CompositeObservationRecord::description},
};

const auto kChannelFields = std::tuple{
    Fields::Number{0, &ObservationChannelRecord::id},
    Fields::Number{4, &ObservationChannelRecord::channel},
};

}  // namespace

ObservationDefinitionRecord ObservationDefinitionRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<ObservationDefinitionRecord>(b, kDefinitionFields);
}
void ObservationDefinitionRecord::WriteTo(std::span<std::uint8_t> b) const
{
    Fields::Write(*this, b, kDefinitionFields);
}
ObservationDefinitionRecord ObservationDefinitionRecord::ReadNumbers(std::span<const std::uint8_t> b)
{
    // Uses the full table, so a number added there is picked up here too.
    return Fields::ReadNumbers<ObservationDefinitionRecord>(b, kDefinitionFields);
}
std::int32_t ObservationDefinitionRecord::ReadId(std::span<const std::uint8_t> b)
{
    // Four bytes at offset 4, hence the minimum of 8 bytes.
    return le::Get<std::int32_t>(b, kDefinitionId.offset);
}
bool ObservationDefinitionRecord::WriteSystemName(std::span<std::uint8_t> b, const std::string& name)
{
    // Tests only for the end of this field, 48 + 31 = 79 bytes, not for kSize: a block of 79 bytes
    // is accepted and one of 78 is refused before a byte changes.
    if (b.size() < kDefinitionSystemName.offset + kDefinitionSystemName.capacity)
        return false;
    le::SetRawText(b, kDefinitionSystemName.offset, kDefinitionSystemName.capacity, name);
    return true;
}
ObservationParametersRecord ObservationParametersRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<ObservationParametersRecord>(b, kParameterFields);
}
void ObservationParametersRecord::WriteTo(std::span<std::uint8_t> b) const
{
    Fields::Write(*this, b, kParameterFields);
}
CompositeObservationRecord CompositeObservationRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<CompositeObservationRecord>(b, kCompositeFields);
}
void CompositeObservationRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kCompositeFields); }
ObservationChannelRecord ObservationChannelRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<ObservationChannelRecord>(b, kChannelFields);
}
void ObservationChannelRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kChannelFields); }

}  // namespace Zel::Codecs
