/*
 * Pins down the numeric codes and byte layouts that the dredging types depend on: when a trigger
 * fires, what its record holds, which texts and yes/no answers belong to each dredge type, and how
 * a status is translated through the main record. Expected results are written as literals, so a
 * renumbered code or a moved field fails here. Trigger sequences run through one helper that keeps
 * a single trigger alive over the values, as firing depends on the value before. Record tests
 * prefill the bytes with non-zero patterns to tell a written zero from an untouched byte.
 */
#include "objects/dredging/DredgeTypes.h"
#include "objects/dredging/Trigger.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Zel::Dredging;

namespace {

// Returns the 1-based numbers of the Update calls that fired; an empty result means none did. One
// trigger takes the whole list, so each value is judged against the state the earlier ones left.
std::vector<int> Fires(int type, double reference, std::initializer_list<double> values)
{
    CTrigger t;
    t.Init(EventStartIntake, 0, 5, 0, reference, type);
    std::vector<int> calls;
    int i = 1;
    for (double v : values) {
        if (t.Update(v))
            calls.push_back(i);
        ++i;
    }
    return calls;
}

}  // namespace

TEST(DredgeTrigger, FiringSequences)
{
    using V = std::vector<int>;
    // Type 0 fires on reaching the reference from below: 0 then 1 fires at call 2, but a sequence
    // that starts at 1 has no lower value before it and stays silent.
    EXPECT_EQ(Fires(0, 1, {0, 1}), V{2});
    EXPECT_EQ(Fires(0, 1, {1, 2}), V{});
    EXPECT_EQ(Fires(0, 1, {2, 0, 1}), V{3});
    // Type 1 is the mirror case, reaching the reference from above.
    EXPECT_EQ(Fires(1, 1, {2, 1}), V{2});
    EXPECT_EQ(Fires(1, 1, {1, 0}), V{});
    // Type 2 needs no earlier value. It stays quiet while the value remains at 3 and fires again
    // once the value has left and returned.
    EXPECT_EQ(Fires(2, 3, {3}), V{1});
    EXPECT_EQ(Fires(2, 3, {3, 3}), V{1});
    EXPECT_EQ(Fires(2, 3, {3, 4, 3}), (V{1, 3}));
    // Type 3 fires on leaving the reference, so the previous value must equal it: 3 then 4 fires,
    // 4 then 5 does not.
    EXPECT_EQ(Fires(3, 3, {3, 3}), V{});
    EXPECT_EQ(Fires(3, 3, {3, 4}), V{2});
    EXPECT_EQ(Fires(3, 3, {4, 5}), V{});
    // Type 4 stays silent below, at and above the reference.
    EXPECT_EQ(Fires(4, 3, {0, 3, 5}), V{});
}

TEST(DredgeTrigger, FiringTimeRecordAndReset)
{
    CTrigger t;
    EXPECT_EQ(t.ownerId, -1);
    EXPECT_EQ(t.spare, -1);
    EXPECT_FALSE(t.lastFiringTime.IsValid());
    t.Init(EventOpenBayDoors, 2, 77, 0, 1.5, TriggerChangesTo);
    EXPECT_TRUE(t.Update(1.5));
    EXPECT_TRUE(t.lastFiringTime.IsValid());

    // The 0xCC filling makes the zeros expected at bytes 0 and 111 prove that ToRecord wrote them.
    std::vector<std::uint8_t> record(CTrigger::kRecordSize, 0xCC);
    t.ToRecord(record);
    EXPECT_EQ(record[0], 0);
    EXPECT_EQ(record[4], 77);
    // Low byte first: 1024 is 4 * 256, so the 4 lands in the second byte of the field that starts
    // at 8.
    EXPECT_EQ(record[9], 4);  // 1024
    EXPECT_EQ(record[12], 2);
    EXPECT_EQ(record[16], 2);
    EXPECT_EQ(record[111], 0);
    CTrigger back;
    back.FromRecord(record);
    EXPECT_EQ(back.eventCode, EventOpenBayDoors);
    EXPECT_EQ(back.eventParameter, 2);
    EXPECT_EQ(back.ownerId, 77);
    EXPECT_EQ(back.spare, 0);
    EXPECT_EQ(back.type, TriggerChangesTo);
    EXPECT_EQ(back.referenceValue, 1.5);
    // The trigger had fired before it was stored, yet the one read back has neither a last value
    // nor a firing time: history does not survive the record.
    EXPECT_EQ(back.hasLastValue, 0);
    EXPECT_FALSE(back.lastFiringTime.IsValid());

    t.Reset();
    EXPECT_EQ(t.ownerId, -1);
    EXPECT_EQ(t.hasLastValue, 0);
    EXPECT_FALSE(t.lastFiringTime.IsValid());
}

TEST(DredgeTrigger, Texts)
{
    EXPECT_EQ(GetEventText(1024, 2), "Open Bay Doors 2");
    EXPECT_EQ(GetEventText(2048, 11), "Close Bay Doors 11");
    // The bay door texts print the parameter as it stands; the intake text does not, and 9 comes
    // out as head 2.
    EXPECT_EQ(GetEventText(256, 9), "Start Intake Head 2");
    EXPECT_EQ(GetEventText(32, 0), "");
    EXPECT_EQ(GetTriggerTypeText(2), "Changes To");
    EXPECT_EQ(GetTriggerTypeText(3), "Changes From");
    EXPECT_EQ(GetTriggerTypeText(0), "");
}

TEST(DredgeTypes, NamesAndPredicates)
{
    // Columns: split/grab, hopper/barge/dumper, sensors, hopper/split, hopper, grab/backhoe,
    // FPROV, heads, head node, two heads, cutter/backhoe.
    struct Row {
        int type;
        bool sg, hbd;
        int sensors;
        bool hs, h, gb, fp;
        int heads;
        bool node, two, cb;
    };
    // Codes 0 and 10 bound the range and answer false or 0 in every column. Similar columns are
    // not interchangeable: type 4 counts as hopper/split but not as hopper, and type 9 has one
    // head but no head node.
    const Row rows[] = {
        {0, false, false, 0, false, false, false, false, 0, false, false, false},
        {1, false, false, 1, false, false, false, false, 1, true, false, true},
        {2, false, true, 1, true, true, false, false, 1, true, false, false},
        {3, false, true, 2, true, true, false, false, 2, true, true, false},
        {4, true, true, 0, true, false, false, false, 0, false, false, false},
        {5, false, false, 1, false, false, false, false, 1, true, false, false},
        {6, false, true, 0, false, false, false, false, 0, false, false, false},
        {7, true, false, 0, false, false, true, false, 1, true, false, false},
        {8, false, false, 0, false, false, true, false, 1, true, false, true},
        {9, false, false, 1, false, false, false, true, 1, false, false, false},
        {10, false, false, 0, false, false, false, false, 0, false, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type);
        EXPECT_EQ(IsSplitBargeOrGrabDredge(r.type), r.sg);
        EXPECT_EQ(IsHopperBargeOrDumper(r.type), r.hbd);
        EXPECT_EQ(GetDredgeDensityVelocitySensorCount(r.type), r.sensors);
        EXPECT_EQ(IsHopperOrSplitBarge(r.type), r.hs);
        EXPECT_EQ(IsHopperDredge(r.type), r.h);
        EXPECT_EQ(IsGrabOrBackhoe(r.type), r.gb);
        EXPECT_EQ(IsFallPipeRovDredge(r.type), r.fp);
        EXPECT_EQ(GetDredgeHeadCount(r.type), r.heads);
        EXPECT_EQ(HasDredgeHeadNode(r.type), r.node);
        EXPECT_EQ(IsTwoHeadHopper(r.type), r.two);
        EXPECT_EQ(IsCutterOrBackhoe(r.type), r.cb);
    }
    EXPECT_EQ(GetDredgeTypeName(0), "Undefined");
    EXPECT_EQ(GetDredgeTypeName(10), "Undefined");
    EXPECT_EQ(GetDredgeTypeBitmapName(10), "");
    EXPECT_EQ(GetDredgeTypeName(3), "Hopper, two dredge heads");
    EXPECT_EQ(GetDredgeTypeBitmapName(7), "Tamsora_Obj_Drg.bmp");
    EXPECT_EQ(GetDredgeTypeBitmapName(9), "FPROV_Gaussian.bmp");
    EXPECT_EQ(GetDredgingStatusName(5), "Pumping Ashore");
    EXPECT_EQ(GetDredgingStatusName(6), "Unknown");
}

TEST(DredgeTypes, StatusTranslation)
{
    std::vector<std::uint8_t> record(kDredgingMainRecordSize, 0);
    // With a count of 0 the status passes through unchanged, and IsStatusTranslated tells this
    // apart from an entry that maps a status to itself.
    EXPECT_EQ(TranslateStatus(4, record), 4);
    EXPECT_FALSE(IsStatusTranslated(4, record));
    std::fill(record.begin() + 236, record.begin() + 308, 0xEE);
    SetDefaultStatusTranslation(record);
    EXPECT_EQ(record[232], 5);
    // Both tables hold nine four-byte entries, at 236 and 272. Byte 268 is the last sent value and
    // byte 292 the sixth state, so both lie past the five default entries and must have been
    // cleared from 0xEE.
    EXPECT_EQ(record[236 + 4 * 8], 0);
    EXPECT_EQ(record[272 + 4 * 5], 0);
    EXPECT_EQ(TranslateStatus(4, record), 4);
    EXPECT_TRUE(IsStatusTranslated(5, record));

    std::vector<std::uint8_t> one(kDredgingMainRecordSize, 0);
    one[232] = 1;
    one[236] = 17;
    one[272] = 2;
    // Once the table has an entry, a state missing from it gives 0 instead of passing through.
    // State 2 is looked up at 272 and answered with the 17 at 236.
    EXPECT_EQ(TranslateStatus(4, one), 0);
    EXPECT_EQ(TranslateStatus(2, one), 17);
    EXPECT_TRUE(IsStatusTranslated(2, one));
    EXPECT_FALSE(IsStatusTranslated(4, one));

    // A corrupt count stays within the nine entries of the record.
    one[232] = 200;
    EXPECT_EQ(GetStatusTranslationCount(one), 9);
    // Byte 235 is the top byte of the count, so 0x80 sets the sign bit; a negative count is taken
    // as 0.
    one[235] = 0x80;
    EXPECT_EQ(GetStatusTranslationCount(one), 0);
}

TEST(DredgeTypes, UpdateRateClass)
{
    EXPECT_EQ(GetUpdateRateClass(0.0f), 3);
    // 0.2 is 1/5 and gives 5, and 0.142857, a rounded 1/7, gives 7; the other rates here, zero
    // included, give 3.
    EXPECT_EQ(GetUpdateRateClass(0.2f), 5);
    EXPECT_EQ(GetUpdateRateClass(0.25f), 3);
    EXPECT_EQ(GetUpdateRateClass(0.142857f), 7);
    EXPECT_EQ(GetUpdateRateClass(1.0f), 3);
    EXPECT_EQ(GetUpdateRateClass(1.0f / 3.0f), 3);
}

TEST(DredgeTypes, TheDefaultTranslationWritesOnlyTheTable)
{
    // A main record of distinct bytes: the count, the nine values as sent and the nine
    // states (bytes 232 to 307) change; every other byte stays.
    std::vector<std::uint8_t> record(kDredgingMainRecordSize);
    // The values run from 1 to 251 and are never 0, so a byte cleared by mistake shows up too.
    for (std::size_t i = 0; i < record.size(); ++i)
        record[i] = static_cast<std::uint8_t>(1 + i % 251);
    const std::vector<std::uint8_t> before = record;
    SetDefaultStatusTranslation(record);
    for (std::size_t i = 0; i < record.size(); ++i) {
        if (i < 232 || i >= 308) {
            EXPECT_EQ(record[i], before[i]) << "byte " << i;
        }
    }
    EXPECT_EQ(GetStatusTranslationCount(record), 5);
    EXPECT_EQ(TranslateStatus(3, record), 3);

    CTrigger trigger;
    trigger.Init(EventStartIntake, 0, 5, 0, 1.5, 1);
    // One byte too short: ToRecord must throw instead of writing past the end.
    std::vector<std::uint8_t> image(CTrigger::kRecordSize - 1);
    EXPECT_THROW(trigger.ToRecord(image), std::out_of_range);
}
