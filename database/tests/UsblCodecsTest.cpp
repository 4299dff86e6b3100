/*
 * Pins the byte layout of the USBL record codecs. Each layout test hands Check a list that ties a
 * field's name and byte offset to its member, with a capacity for texts. The last test reads a
 * record from a fixture buffer, changes it, writes it back over the same bytes and looks at what
 * is left there.
 */
#include <gtest/gtest.h>

#include "database/codecs/UsblRecords.h"
#include "database/tests/CodecCases.h"

namespace usbl_codecs_test {

namespace {

using namespace codec_cases;
using Zel::Codecs::UsblQualityRecord;
using Zel::Codecs::UsblSystemRecord;
using Zel::Codecs::UsblTransducerRecord;

TEST(UsblCodecs, SystemRecordFields)
{
    using R = UsblSystemRecord;
    // Thirteen numbers, four bytes apart without a gap, so a field added in the middle would shift
    // all those behind it.
    Check<R>({Number("objectId", 0, &R::objectId), Number("number", 4, &R::number),
              Number("qualityIndicator", 8, &R::qualityIndicator), Number("zSign", 12, &R::zSign),
              Number("headingOffsetNegated", 16, &R::headingOffsetNegated),
              Number("pitchOffsetNegated", 20, &R::pitchOffsetNegated),
              Number("rollOffsetNegated", 24, &R::rollOffsetNegated), Number("delaysApplied", 28, &R::delaysApplied),
              Number("velocityCalibrated", 32, &R::velocityCalibrated),
              Number("headingCorrections", 36, &R::headingCorrections),
              Number("pitchCorrections", 40, &R::pitchCorrections), Number("rollCorrections", 44, &R::rollCorrections),
              Number("referenceNode", 48, &R::referenceNode)});
}

TEST(UsblCodecs, TransducerRecordFields)
{
    using R = UsblTransducerRecord;
    // sdHorizontalCopy has its own place at 20, next to sdHorizontalOrAngle at 16; the two must
    // stay separate fields.
    Check<R>({Number("objectId", 0, &R::objectId), Number("number", 4, &R::number),
              Number("transducerNode", 8, &R::transducerNode), Number("sdKind", 12, &R::sdKind),
              Number("sdHorizontalOrAngle", 16, &R::sdHorizontalOrAngle),
              Number("sdHorizontalCopy", 20, &R::sdHorizontalCopy),
              Number("sdVerticalOrRange", 24, &R::sdVerticalOrRange), Number("headingOffset", 28, &R::headingOffset),
              Number("pitchOffset", 32, &R::pitchOffset), Number("rollOffset", 36, &R::rollOffset),
              Number("sdHeadingOffset", 40, &R::sdHeadingOffset), Number("sdPitchOffset", 44, &R::sdPitchOffset),
              Number("sdRollOffset", 48, &R::sdRollOffset), Number("usedVelocity", 52, &R::usedVelocity),
              Number("calibratedVelocity", 56, &R::calibratedVelocity), Number("unit", 60, &R::unit),
              Number("turnAroundDelay", 64, &R::turnAroundDelay), Number("usblKind", 68, &R::usblKind)});
}

TEST(UsblCodecs, QualityRecordFields)
{
    using R = UsblQualityRecord;
    Check<R>({Number("objectId", 0, &R::objectId), Number("number", 4, &R::number),
              Text("description", 8, R::kDescriptionCapacity, &R::description)});
}

TEST(UsblCodecs, TargetRecordFields)
{
    using R = Zel::Codecs::UsblTargetRecord;
    // The slots lie 11 bytes apart, so slot2 starts at 27, off any four-byte boundary.
    Check<R>({Number("created", 0, &R::created), Number("objectId", 4, &R::objectId), Number("number", 8, &R::number),
              Number("node", 12, &R::node), Text("slot1", 16, R::kSlotCapacity, &R::slot1),
              Text("slot2", 27, R::kSlotCapacity, &R::slot2)});
    using O = Zel::Codecs::UsblTargetOldRecord;
    // The old form has no leading `created`, which puts each field four bytes earlier: slot2 is at
    // 23 instead of 27.
    Check<O>({Number("objectId", 0, &O::objectId), Number("number", 4, &O::number), Number("node", 8, &O::node),
              Text("slot1", 12, O::kSlotCapacity, &O::slot1), Text("slot2", 23, O::kSlotCapacity, &O::slot2)});
}

// A shorter description leaves nothing of the longer one behind its terminator.
TEST(UsblCodecs, ChangedDescriptionIsZeroFilled)
{
    auto bytes = Fixture(UsblQualityRecord::kSize);
    auto r = UsblQualityRecord::Read(bytes);
    r.description = "ok";
    // Written over the bytes it was read from, so the fixture's text is still there to be cleared.
    r.WriteTo(bytes);
    EXPECT_EQ(UsblQualityRecord::Read(bytes).description, "ok");
    // The text starts at 8 and "ok" takes two bytes, so from 10 to the end of the capacity all
    // must be zero.
    for (std::size_t i = 10; i < 8 + UsblQualityRecord::kDescriptionCapacity; ++i)
        EXPECT_EQ(bytes[i], 0) << i;
    // Byte 81 must keep its fixture value: clearing the text may not spill over it. The comparison
    // needs Fixture to return the same bytes on each call.
    EXPECT_EQ(bytes[81], Fixture(UsblQualityRecord::kSize)[81]);
}

}  // namespace

}  // namespace usbl_codecs_test
