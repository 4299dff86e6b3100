/*
 * Pins the byte layout of the observation records and what reading and writing them may touch. The
 * field tests hand Check a list of offsets, text widths and member pointers, so a moved field
 * fails by its name. The other tests build raw buffers and pass them through Read, ReadNumbers,
 * WriteTo and WriteSystemName, then compare both the decoded values and the neighbouring bytes. No
 * test shares a buffer with another, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "database/codecs/ObservationRecords.h"
#include "database/tests/CodecCases.h"

namespace observation_codecs_test {

namespace {

using namespace codec_cases;
using Zel::Codecs::ObservationDefinitionRecord;
using Zel::Codecs::ObservationParametersRecord;

TEST(ObservationCodecs, DefinitionRecordFields)
{
    using R = ObservationDefinitionRecord;
    // Text fields take a width besides the offset. The systemName field may fill offsets 48 to 78
    // at most, because slot1 starts at 79, so raising kSystemNameCapacity above 31 would make the
    // two overlap.
    Check<R>({Number("type", 0, &R::type), Number("id", 4, &R::id), Text("name", 8, R::kNameSize, &R::name),
              Number("node", 28, &R::node), Number("toNode", 32, &R::toNode), Number("link", 36, &R::link),
              Number("unit", 40, &R::unit), Number("systemId", 44, &R::systemId),
              Text("systemName", 48, R::kSystemNameCapacity, &R::systemName),
              Text("slot1", 79, R::kSlotCapacity, &R::slot1), Text("slot2", 90, R::kSlotCapacity, &R::slot2)});
}

TEST(ObservationCodecs, ParametersRecordFields)
{
    using R = ObservationParametersRecord;
    // The tail is packed tightly: there are two bytes from 60 to 62 and one from 62 to 63, so a
    // wider qualityIndicator or referenceLevel would run into its neighbour.
    Check<R>({Number("type", 0, &R::type), Number("id", 4, &R::id), Number("speed", 8, &R::speed),
              Number("extra", 16, &R::extra), Number("speedUnit", 24, &R::speedUnit),
              Number("extraKind", 28, &R::extraKind), Number("scale", 32, &R::scale),
              Number("fixedCorrection", 40, &R::fixedCorrection),
              Number("variableCorrection", 48, &R::variableCorrection), Number("sd", 56, &R::sd),
              Number("qualityIndicator", 60, &R::qualityIndicator), Number("referenceLevel", 62, &R::referenceLevel),
              Number("order", 63, &R::order)});
}

TEST(ObservationCodecs, ChannelRecordFields)
{
    using R = Zel::Codecs::ObservationChannelRecord;
    Check<R>({Number("id", 0, &R::id), Number("channel", 4, &R::channel)});
    using K = Zel::Codecs::CompositeObservationRecord;
    Check<K>({Number("id", 0, &K::id), Number("first", 4, &K::first), Number("second", 8, &K::second),
              Text("description", 12, K::kDescriptionCapacity, &K::description)});
}

// ReadNumbers reads every number Read does, each from its own place, and no text.
TEST(ObservationCodecs, DefinitionNumbersAloneAreTheRecordsNumbers)
{
    std::vector<std::uint8_t> b(ObservationDefinitionRecord::kSize);
    // The repeating alphabet gives each number its own bytes: type at 0 reads "abcd", id at 4
    // "efgh", node at 28 "cdef". A number taken from another's offset would therefore compare
    // unequal.
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<std::uint8_t>('a' + i % 26);
    const auto whole = ObservationDefinitionRecord::Read(b);
    const auto numbers = ObservationDefinitionRecord::ReadNumbers(b);
    EXPECT_EQ(numbers.type, whole.type);
    EXPECT_EQ(numbers.id, whole.id);
    EXPECT_EQ(numbers.node, whole.node);
    EXPECT_EQ(numbers.toNode, whole.toNode);
    EXPECT_EQ(numbers.link, whole.link);
    EXPECT_EQ(numbers.unit, whole.unit);
    EXPECT_EQ(numbers.systemId, whole.systemId);
    // Without text in the full read, the empty strings expected next would prove nothing about
    // ReadNumbers.
    ASSERT_FALSE(whole.name.empty() || whole.systemName.empty() || whole.slot1.empty() || whole.slot2.empty());
    EXPECT_TRUE(numbers.name.empty() && numbers.systemName.empty() && numbers.slot1.empty() && numbers.slot2.empty());
}

// The name is 16 characters without a terminator when full: the byte after it
// is not part of the name, and a full name leaves it alone.
TEST(ObservationCodecs, FullNameHasNoTerminator)
{
    std::vector<std::uint8_t> b(ObservationDefinitionRecord::kSize, 0);
    const std::string full = "ABCDEFGHIJKLMNOP";
    std::copy(full.begin(), full.end(), b.begin() + 8);
    b[24] = 'Q';
    auto r = ObservationDefinitionRecord::Read(b);
    EXPECT_EQ(r.name, full);
    r.name = "0123456789abcdef";
    r.WriteTo(b);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 24), r.name);
    EXPECT_EQ(b[24], 'Q');
    r.name = "short";
    r.WriteTo(b);
    EXPECT_EQ(ObservationDefinitionRecord::Read(b).name, "short");
    // "short" fills offsets 8 to 12, so 13 to 23 must be zeroed; otherwise the tail of the earlier
    // 16-character name would be read back as part of this one.
    EXPECT_EQ(std::string(b.begin() + 13, b.begin() + 24), std::string(11, '\0'));
    EXPECT_EQ(b[24], 'Q');
}

}  // namespace

// The system name alone: cut to its field, the rest of the record untouched; bytes that
// end inside the field are refused as they are.
TEST(ObservationCodecs, SystemNameAloneStaysInItsField)
{
    std::vector<std::uint8_t> b(ObservationDefinitionRecord::kSize, 0x5a);
    const std::string longName(40, 'n');
    ASSERT_TRUE(ObservationDefinitionRecord::WriteSystemName(b, longName));
    const auto r = ObservationDefinitionRecord::Read(b);
    EXPECT_EQ(r.systemName, longName.substr(0, ObservationDefinitionRecord::kSystemNameCapacity - 1));
    // The system id sits at 44, directly before the name, and still holds the fill pattern.
    EXPECT_EQ(r.systemId, 0x5a5a5a5a);
    ASSERT_TRUE(ObservationDefinitionRecord::WriteSystemName(b, "Gyro"));
    EXPECT_EQ(ObservationDefinitionRecord::Read(b).systemName, "Gyro");

    // With 78 bytes the last offset is 77, one short of the field's end at 78.
    std::vector<std::uint8_t> shortRecord(78, 0x5a);
    EXPECT_FALSE(ObservationDefinitionRecord::WriteSystemName(shortRecord, "Gyro"));
    EXPECT_EQ(shortRecord, std::vector<std::uint8_t>(78, 0x5a));
}

}  // namespace observation_codecs_test
