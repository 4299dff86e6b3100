/*
 * Checks how a change of survey unit rescales the lengths stored in many kinds of sub-block, and
 * which fields it must leave alone. The tests fill the model with known values, call Change with
 * an old and a new unit factor, and expect lengths multiplied by old factor over new factor.
 * Whether a middle coordinate counts as a length depends on an offset convention item, which has
 * to be added before the change. Several tests also look at the document's current unit, which can
 * change even when no length does.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <bit>
#include <utility>
#include <vector>

#include "document/tests/ServicesFixture.h"
#include "database/records/HdrList.h"

namespace survey_unit_change_test {

using namespace svc;

namespace {

constexpr double kFoot = 0.3048;
// 1 / 0.3048 is about 3.2808399, the ratio expected for a change from factor 1.0 to kFoot.
constexpr double kR = 1.0 / kFoot;  // metres to feet

class SurveyUnitChange : public DocFixture {
protected:
    // Factors are metres per unit, so lengths are expected to grow by from / to. Both unit records
    // are locals that outlive the call, which receives raw pointers into them.
    void Change(double from, double to, const std::string& toName = "Feet")
    {
        const Blk oldUnit = UnitRecord("Meters", from);
        const Blk newUnit = UnitRecord(toName, to);
        doc.ChangeSurveyUnit(oldUnit.Bytes().data(), newUnit.Bytes().data());
    }
    // Word 4 of block 24 is the flag for the middle value of a coordinate triple: 1 makes it a
    // length, 0 leaves it unscaled.
    void AddConvention(std::int32_t middleIsLength) { Add(Item(typeOffsetConvention, {Blk(24).W(4, middleIsLength)})); }
    double Double(ItemBlockType type, std::size_t offset, int ordinal = 1)
    {
        return Read<double>(type, offset, ordinal);
    }
};

TEST_F(SurveyUnitChange, MetresToFeetConvertsNodesObservationsAndVolumes)
{
    AddConvention(0);
    // Words 8 to 10 are the offsets and words 11 and 12 the standard deviations of the first two,
    // so a deviation can be checked against the treatment of its own offset.
    Add(Item(typeVariableNode, {VariableNode(1, 0, "Node", 1.0f, 2.0f, 3.0f).F(11, 4.0f).F(12, 5.0f)}));
    Add(Item(typeFixedNode, {FixedNode(2, "Pier").D(584, 10.0).D(672, 1.0)}));
    // Three observations that differ in one respect at a time: kind 1 with word 7 at 0, kind 20,
    // and kind 1 with word 7 at 1. The ordinals 1 to 3 below follow this order.
    Add(Item(typeMiscellaneous, {Blk(68).W(0, 1).W(7, 0).D(8, 1.0).D(16, 2.0), Blk(68).W(0, 20).D(8, 1.0).D(16, 2.0),
                                 Blk(68).W(0, 1).W(7, 1).D(8, 1.0).D(16, 2.0)}));
    Add(Item(typeMiscellaneous, {Blk(217).D(16, 1.0).D(24, 1.0)}));

    Change(1.0, kFoot);

    EXPECT_NEAR(FloatWord(201, 8), 3.2808399f, 1e-5);
    EXPECT_FLOAT_EQ(FloatWord(201, 9), 2.0f);  // middle value: not a length under this convention
    EXPECT_NEAR(FloatWord(201, 10), 9.8425197f, 1e-5);
    // The deviation of the first offset scales with it, while that of the middle value stays at 5
    // like the value itself.
    EXPECT_NEAR(FloatWord(201, 11), 4.0 * kR, 1e-5);
    EXPECT_FLOAT_EQ(FloatWord(201, 12), 5.0f);

    // Word 170 is byte 680, right behind the double at 672. It started at 0 and is set to 1 along
    // with the conversion.
    EXPECT_EQ(IntWord(204, 170), 1);
    EXPECT_NEAR(Double(204, 584), 10.0 * kR, 1e-9);
    EXPECT_NEAR(Double(204, 672), kR, 1e-12);

    EXPECT_NEAR(Double(68, 8, 1), kR, 1e-12);
    EXPECT_NEAR(Double(68, 16, 1), 2.0 * kR, 1e-12);
    // Word 6 was left at 0 by the builder, so the 1 comes from the conversion.
    EXPECT_EQ(IntWord(68, 6, 1), 1);
    EXPECT_DOUBLE_EQ(Double(68, 8, 2), 1.0);  // observation kind 20 stays
    EXPECT_NEAR(Double(68, 8, 3), kR, 1e-12);
    EXPECT_DOUBLE_EQ(Double(68, 16, 3), 2.0);  // word 7 not 0

    // A volume takes the ratio cubed, 3.2808399 ^ 3 = 35.3146667, while the double at byte 24 of
    // the same record takes it once.
    EXPECT_NEAR(Double(217, 16), 35.3146667, 1e-6);  // one cubic metre in cubic feet
    EXPECT_NEAR(Double(217, 24), kR, 1e-12);

    EXPECT_EQ(doc.units.GetUnitConstant(), Zel::UnitInternationalFeet);
}

TEST_F(SurveyUnitChange, SameFactorChangesNothingNotEvenTheCurrentUnit)
{
    AddConvention(1);
    Add(Item(typeVariableNode, {VariableNode(1, 0, "Node", 1.0f, 2.0f, 3.0f)}));
    // The differing name has no effect: equal factors end the change before the new unit becomes
    // current.
    Change(1.0, 1.0, "Metres renamed");
    EXPECT_FLOAT_EQ(FloatWord(201, 8), 1.0f);
    EXPECT_EQ(doc.units.GetUnitConstant(), Zel::UnitMeters);
    // Without an old unit there is no ratio, so nothing is scaled. The temporary record lives
    // until the end of this statement, which keeps the pointer valid during the call.
    doc.ChangeSurveyUnit(nullptr, UnitRecord("Feet", kFoot).Bytes().data());
    EXPECT_FLOAT_EQ(FloatWord(201, 8), 1.0f);
}

TEST_F(SurveyUnitChange, WithoutConventionSystemsObservationsAndVariableNodesStay)
{
    // No AddConvention call here, which is the point of the test: the variable node and blocks 73
    // and 54 must stay, but the fixed node still converts.
    Add(Item(typeVariableNode, {VariableNode(1, 0, "Node", 1.0f, 2.0f, 3.0f)}));
    Add(Item(typeMiscellaneous, {Blk(73).F(4, 1.0f), Blk(54).F(2, 1.0f)}));
    Add(Item(typeFixedNode, {FixedNode(2, "Pier").D(584, 10.0)}));
    Change(1.0, kFoot);
    EXPECT_FLOAT_EQ(FloatWord(201, 8), 1.0f);
    EXPECT_FLOAT_EQ(FloatWord(73, 4), 1.0f);
    EXPECT_FLOAT_EQ(FloatWord(54, 2), 1.0f);
    EXPECT_NEAR(Double(204, 584), 10.0 * kR, 1e-9);
}

TEST_F(SurveyUnitChange, NonPositiveRatioOnlyMakesTheUnitCurrent)
{
    AddConvention(1);
    Add(Item(typeVariableNode, {VariableNode(1, 0, "Node", 1.0f, 2.0f, 3.0f)}));
    // The ratio is 0 / 0.3048 = 0, and applying it would wipe out the lengths. Unlike equal
    // factors, this case still switches the current unit.
    Change(0.0, kFoot);
    EXPECT_FLOAT_EQ(FloatWord(201, 8), 1.0f);
    EXPECT_EQ(doc.units.GetUnitConstant(), Zel::UnitInternationalFeet);
}

TEST_F(SurveyUnitChange, SystemRecordsByTheirUnitFields)
{
    AddConvention(1);
    // The records come in pairs of conditions: a unit field of 25 lets the dependent values
    // convert, while 24 or 0 holds them back. In block 219, byte 172 + i gives the kind of the
    // value in word 27 + i, so kind 5 governs word 27 and kind 3 word 28.
    Add(Item(typeMiscellaneous,
             {Blk(195).W(15, 24).W(3, 0).F(4, 1.0f).F(13, 1.0f),
              Blk(195).W(15, 25).W(3, 2).F(4, 1.0f).F(6, 1.0f).F(13, 1.0f), Blk(226).W(9, 25).D(48, 1.0).F(47, 1.0f),
              Blk(219).W(6, 25).F(4, 1.0f).B(172, 5).B(173, 3).F(27, 1.0f).F(28, 1.0f),
              Blk(258).W(6, 0).F(152, 1.0f).F(153, 1.0f).F(155, 1.0f).D(584, 1.0)}));
    Change(1.0, kFoot);

    EXPECT_FLOAT_EQ(FloatWord(195, 4, 1), 1.0f);  // word 15 is not the survey unit
    EXPECT_FLOAT_EQ(FloatWord(195, 13, 1), 1.0f);
    EXPECT_FLOAT_EQ(FloatWord(195, 4, 2), 1.0f);  // mode 2: word 6 only
    EXPECT_NEAR(FloatWord(195, 6, 2), kR, 1e-5);
    EXPECT_NEAR(FloatWord(195, 13, 2), kR, 1e-5);
    // This field stores the unit factor itself, so it is replaced; scaling the old 1.0 would have
    // given 3.28.
    EXPECT_DOUBLE_EQ(Double(226, 48), kFoot);  // the new factor
    EXPECT_NEAR(FloatWord(226, 47), kR, 1e-5);
    EXPECT_NEAR(FloatWord(219, 4), kR, 1e-5);
    EXPECT_NEAR(FloatWord(219, 27), kR, 1e-5);  // slot of a length kind
    EXPECT_FLOAT_EQ(FloatWord(219, 28), 1.0f);  // slot of an angle kind
    EXPECT_NEAR(FloatWord(258, 152), kR, 1e-5);
    EXPECT_NEAR(FloatWord(258, 153), kR, 1e-5);  // middle value with the convention's flag
    EXPECT_FLOAT_EQ(FloatWord(258, 155), 1.0f);  // word 6 is not the survey unit
    // Word 6 holds back only word 155; words 152 and 153 and this double convert regardless of it.
    EXPECT_NEAR(Double(258, 584), kR, 1e-12);
}

TEST_F(SurveyUnitChange, GeodeticAndObjectRecords)
{
    Add(Item(typeDatum, {Blk(9).W(1, 9).D(40, 1.0).D(48, 2.0), Blk(10).D(40, 1.0)}));
    Add(Item(typeMiscellaneous, {Blk(11).W(4, 2).D(40, 1.0), Blk(193).F(23, 1.0f), Blk(194).F(1, 1.0f)}));
    Blk outline(166);
    // Word 19 is the point count and points are 7 words apart: they start at words 20 and 27, and
    // word 34 already lies past the second one.
    outline.W(19, 2).F(20, 1.0f).F(21, 2.0f).F(22, 3.0f).F(27, 4.0f).F(34, 5.0f);  // two points from byte 80
    Add(Item(typeObject, {outline, Blk(197).F(3, 1.0f).F(7, 1.0f)}));
    // The last slot is word 17 + 7 * 999 = 7010, at byte 28040, so the default size of block 168
    // must reach at least 28044 bytes.
    Add(Item(typeObject, {Blk(168).F(17, 1.0f).F(17 + 7 * 999, 1.0f), Blk(229).D(64, 1.0)}));

    Change(1.0, kFoot);
    EXPECT_EQ(IntWord(9, 17), 1);
    EXPECT_NEAR(Double(9, 48), 2.0 * kR, 1e-12);
    EXPECT_NEAR(Double(10, 40), kR, 1e-12);
    EXPECT_DOUBLE_EQ(Double(11, 40), 1.0);  // word 4 is neither 1 nor 9
    // Words 16 and 17 were 0 before; the change writes the unit fields as well as scaling the
    // lengths.
    EXPECT_EQ(IntWord(193, 16), 25);
    EXPECT_EQ(IntWord(193, 17), 19);
    EXPECT_NEAR(FloatWord(193, 23), kR, 1e-5);
    EXPECT_NEAR(FloatWord(194, 1), kR, 1e-5);

    EXPECT_NEAR(FloatWord(166, 20), kR, 1e-5);
    EXPECT_NEAR(FloatWord(166, 22), 3.0 * kR, 1e-5);
    EXPECT_NEAR(FloatWord(166, 27), 4.0 * kR, 1e-5);  // second point's x
    EXPECT_NEAR(FloatWord(197, 3), kR, 1e-5);
    EXPECT_NEAR(FloatWord(197, 7), kR, 1e-5);
    EXPECT_NEAR(FloatWord(168, 17), kR, 1e-5);
    EXPECT_NEAR(FloatWord(168, 17 + 7 * 999), kR, 1e-5);  // the last of the 1000 slots
    EXPECT_NEAR(Double(229, 64), kR, 1e-12);
}

// The magnetic variation grid (11) tells whether its points (12) hold grid
// coordinates; only then are their easting and northing lengths. The grid's own
// record, whose source text lies where a point keeps its coordinates, stays.
TEST_F(SurveyUnitChange, MagneticVariationPointsInGridCoordinatesConvert)
{
    const struct {
        std::int32_t kind;
        bool converted;
    } cases[] = {{1, true}, {9, true}, {0, false}, {2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The cases share one document, so the previous records must go; otherwise ordinals 1 and
        // 2 would find the first case's points.
        doc.items.clear();
        // The text has 45 characters and fills bytes 20 to 64. It therefore covers bytes 40 to 55,
        // where the block 12 points keep their two doubles, and scaling the grid record like a
        // point would corrupt it.
        const Blk grid = Blk(11).W(4, c.kind).T(20, "Observatory table of the year 1990, edition 2");
        Add(Item(typeMiscellaneous, {grid, Blk(12).W(0, 1).D(40, 1.0).D(48, 2.0), Blk(12).W(0, 2).D(40, 3.0)}));
        Change(1.0, kFoot);
        const double r = c.converted ? kR : 1.0;
        EXPECT_NEAR(Double(12, 40, 1), r, 1e-12);
        EXPECT_NEAR(Double(12, 48, 1), 2.0 * r, 1e-12);
        EXPECT_NEAR(Double(12, 40, 2), 3.0 * r, 1e-12);
        EXPECT_TRUE(std::equal(grid.Bytes().begin(), grid.Bytes().end(), Find(11)));
    }
}

// Only the converted fields change: bytes behind a name's terminator stay.
TEST_F(SurveyUnitChange, ConvertedRecordsKeepTheirOtherBytes)
{
    AddConvention(1);
    // "Node" ends at byte 11 and its terminator is byte 12, so "kept" at byte 14 is invisible to a
    // string reader. Rewriting the name as a string with cleared padding would lose it.
    const Blk node = VariableNode(1, 0, "Node", 1.0f, 2.0f, 3.0f).T(14, "kept");
    const Blk fixed = FixedNode(2, "Pier").T(10, "kept").D(640, 1.0).D(672, 1.0);
    Add(Item(typeVariableNode, {node}));
    Add(Item(typeFixedNode, {fixed}));
    Change(1.0, kFoot);

    const struct {
        const Blk& before;
        std::vector<std::pair<std::size_t, std::size_t>> changed;  // [from, to) byte ranges
    } cases[] = {{node, {{32, 44}}},                               // the three offsets; their SDs were 0
                 {fixed, {{640, 648}, {672, 684}}}};               // northing, instrument height, length unit
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before.Type());
        const std::uint8_t* after = Find(c.before.Type());
        for (std::size_t i = 0; i < c.before.Bytes().size(); ++i) {
            bool inside = false;
            for (const auto& [from, to] : c.changed)
                inside = inside || (i >= from && i < to);
            // Bytes inside a range are skipped here, because this loop only proves that nothing
            // else moved.
            if (!inside) {
                EXPECT_EQ(after[i], c.before.Bytes()[i]) << "byte " << i;
            }
        }
    }
    EXPECT_NEAR(FloatWord(201, 9), 2.0 * kR, 1e-5);
    EXPECT_EQ(IntWord(204, 170), 1);
}

TEST_F(SurveyUnitChange, OutlineStoredInObjectRecordsIsRewritten)
{
    // Build the object's outline records through the header list's own writer.
    CHdrList list;
    const std::vector<std::uint8_t> object = Blk(267).W(0, 5).W(10, 5).T(4, "Hull").Bytes();
    list.AddEntry(267, static_cast<std::int32_t>(object.size()), object.data());
    // The type 0 Blk serves as a plain buffer. Its 56 bytes are two points of 28, so word 7 is the
    // first value of the second point, and word 3 is the first point's flag word.
    std::vector<std::uint8_t> points = Blk(0, 56).F(0, 1.0f).F(1, 2.0f).F(2, 3.0f).W(3, 1).F(7, 4.0f).Bytes();
    list.WriteObjectShapePoints(5, points);
    // More than the one entry added above means the writer really produced outline records.
    ASSERT_GT(list.GetCount(), 1u);

    sItemData item = Item(typeObject);
    for (const auto& e : list.Entries())
        AddItemRecordBlockCopy(&item, e.get());
    Add(item);

    Change(1.0, kFoot);

    const sItemData& changed = doc.items[0];
    EXPECT_EQ(changed.blocks->front().type, 267);  // order kept
    // The points are read back through the list's reader, so the test does not depend on how they
    // are spread over records.
    CHdrList back;
    for (const sP2Block& b : *changed.blocks)
        back.AddEntry(b.type, b.length, b.Data());
    std::vector<std::uint8_t> read;
    back.ReadObjectShapePoints(5, read);
    // Must hold before the copies below, which read up to byte 31.
    ASSERT_EQ(read.size(), 56u);
    float v[4];
    std::memcpy(&v[0], read.data(), 4);
    std::memcpy(&v[1], read.data() + 8, 4);
    std::memcpy(&v[2], read.data() + 12, 4);
    std::memcpy(&v[3], read.data() + 28, 4);
    EXPECT_NEAR(v[0], kR, 1e-5);
    EXPECT_NEAR(v[1], 3.0 * kR, 1e-5);
    EXPECT_FLOAT_EQ(v[2], std::bit_cast<float>(1));  // flags untouched
    EXPECT_NEAR(v[3], 4.0 * kR, 1e-5);
}

}  // namespace

}  // namespace survey_unit_change_test
