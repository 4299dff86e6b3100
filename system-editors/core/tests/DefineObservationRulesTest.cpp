#include <gtest/gtest.h>

#include "database/codesets/ObservationTypes.h"
#include "foundation/bytes/LittleEndian.h"
#include "system-editors/core/DefineObservationRules.h"

using namespace Zel::SystemEditors;

namespace {

ObsRecordBytes Obs(std::int32_t type, std::int32_t at, std::int32_t to, const std::string& name = {})
{
    auto r = NewObservation(type, at, to, 5, "GPS");
    SetObsName(r, name);
    return r;
}

}  // namespace

TEST(DefineObservationRules, ToNodeStorageAndNewRecords)
{
    auto range = Obs(1, 10, 20);
    EXPECT_EQ(ObsToNode(range), 20);
    EXPECT_EQ(ObsToNode2(range), -1);
    auto angle = Obs(8, 10, 20);
    EXPECT_EQ(ObsToNode(angle), 0);
    EXPECT_EQ(ObsToNode2(angle), 20);
    EXPECT_EQ(ShownToNode(range), 20);
    EXPECT_EQ(ShownToNode(angle), 20);

    const auto r = NewObservation(97, 3, -1, 7, std::string(40, 'S'));
    using Zel::Codecs::ObservationDefinitionRecord;
    EXPECT_EQ(r.size(), ObservationDefinitionRecord::kSize);
    EXPECT_EQ(ObsType(r), 97);
    EXPECT_EQ(ObsAtNode(r), 3);
    EXPECT_EQ(ObsToNode(r), -1);
    const auto d = ObservationDefinitionRecord::Read(r);
    EXPECT_EQ(d.id, 0);
    EXPECT_EQ(d.unit, GetObservationUnitKind(97));
    EXPECT_EQ(d.systemId, 7);
    EXPECT_EQ(d.systemName, std::string(30, 'S'));
    EXPECT_EQ(ObsToNode(NewObservation(8, 3, -1, 7, "")), 0);

    auto named = Obs(1, 1, 2);
    SetObsName(named, "A name longer than sixteen");
    EXPECT_EQ(ObsName(named), "A name longer th");
}

TEST(DefineObservationRules, Enabling)
{
    struct Case {
        ObsDialogState s;
        ObsDialogEnabling e;
    };
    // typeCombo nameEdit applyName list add remove editName
    const Case cases[] = {
        {{false, false, 10, -1, -1, false, 0}, {true, false, false, false, false, false, false}},
        {{true, false, 11, -1, -1, false, 0}, {false, false, false, false, false, false, false}},
        {{true, false, 24, 97, 3, true, 0}, {true, false, false, true, true, false, false}},
        // to-node type without an at node: nothing
        {{false, false, 10, 1, -1, false, 1}, {true, false, false, false, false, false, false}},
        {{false, false, 10, 1, 3, true, 1}, {true, true, true, true, true, true, true}},
        {{false, true, 10, 1, 3, true, 1}, {true, true, true, true, true, false, true}},
        {{true, false, 10, 1, 3, true, 1}, {true, false, false, true, true, true, false}},
        {{false, false, 10, 1, 3, true, 2}, {true, false, false, true, true, true, false}},
        {{false, true, 10, 1, 3, true, 2}, {true, false, false, true, true, false, false}},
        // a range of another system type uses the name edit
        {{false, false, 11, 1, 3, true, 0}, {true, true, false, false, false, false, false}},
        {{true, false, 30, 52, 3, true, 0}, {true, false, false, false, false, false, false}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const auto e = ObsEnabling(cases[i].s);
        const auto& x = cases[i].e;
        EXPECT_EQ(e.typeCombo, x.typeCombo);
        EXPECT_EQ(e.nameEdit, x.nameEdit);
        EXPECT_EQ(e.applyName, x.applyName);
        EXPECT_EQ(e.list, x.list);
        EXPECT_EQ(e.add, x.add);
        EXPECT_EQ(e.remove, x.remove);
        EXPECT_EQ(e.editName, x.editName);
    }
}

TEST(DefineObservationRules, ShownRowsExcludedNodesAndRemove)
{
    std::vector<ObsRecordBytes> records = {Obs(1, 10, 20, "a"), Obs(1, 10, 21, "b"), Obs(8, 10, 22, "c"),
                                           Obs(1, 11, 23, "d"), Obs(1, 10, 99, "gone")};
    const auto exists = [](std::int32_t n) { return n != 99; };
    EXPECT_EQ(ShownObservations(records, false, 10, 1, exists), (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(ShownObservations(records, false, 10, 8, exists), (std::vector<std::size_t>{2}));
    EXPECT_EQ(ShownObservations(records, true, 0, 0, exists), (std::vector<std::size_t>{0, 1, 2, 3}));

    const auto ex = ExcludedToNodes({10, 12}, {-5, -6}, 10, records, {0, 2});
    EXPECT_EQ(ex, (std::set<std::int32_t>{10, 12, 20, 22}));
    const auto layback = ExcludedToNodes({10}, {-5, -6}, 24, records, {});
    EXPECT_EQ(layback, (std::set<std::int32_t>{-6, -5, 10}));

    RemoveObservations(records, {0, 2});
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(ObsName(records[0]), "b");
    EXPECT_EQ(ObsName(records[1]), "d");
    RemoveObservations(records, {0, 1, 2});
    EXPECT_TRUE(records.empty());
}

TEST(DefineObservationRules, ChosenNodesAndOk)
{
    std::vector<ObsRecordBytes> records;
    EXPECT_TRUE(ApplyChosenToNodes(records, false, 1, 10, {20, 21, 22}, 5, "GPS"));
    ASSERT_EQ(records.size(), 3u);
    for (const auto& r : records)
        EXPECT_TRUE(ObsName(r).empty());

    ObsDialogState s;
    s.systemType = 10;
    s.type = 1;
    s.atNode = 10;
    s.hasAtNode = true;
    ObsOkInput in{true, true, true, true, {2, 1, 0}, ""};
    // Refused row by row until each has a name.
    auto res = ObsOk(records, s, in, 5, "GPS");
    EXPECT_EQ(res.message, "Please enter a name");
    EXPECT_EQ(res.focus, ObsOkResult::Focus::Row);
    EXPECT_EQ(res.row, 2u);
    SetObsName(records[2], "c");
    EXPECT_EQ(ObsOk(records, s, in, 5, "GPS").row, 1u);
    SetObsName(records[1], "b");
    SetObsName(records[0], "a");
    EXPECT_TRUE(ObsOk(records, s, in, 5, "GPS").message.empty());
    EXPECT_EQ(records.size(), 3u);

    // Order of the first checks.
    EXPECT_EQ(ObsOk(records, s, {false, false, false}, 5, "").message, "Please select a valid observation type");
    EXPECT_EQ(ObsOk(records, s, {true, false, false}, 5, "").message, "Please select a valid object");
    EXPECT_EQ(ObsOk(records, s, {true, true, false}, 5, "").message, "Please select a valid node");

    // Edit mode: identical at and to node refused; else record 0 takes the values.
    std::vector<ObsRecordBytes> one = {Obs(8, 10, 10, "x")};
    s.editMode = true;
    s.type = 8;
    ObsOkInput edit{true, true, true, true, {0}, "renamed"};
    res = ObsOk(one, s, edit, 5, "GPS");
    EXPECT_EQ(res.message, "Identical At and To Nodes are not allowed");
    EXPECT_EQ(res.focus, ObsOkResult::Focus::Node);
    EXPECT_FALSE(ApplyChosenToNodes(one, true, 8, 10, {30, 31}, 5, "GPS"));
    EXPECT_EQ(ObsToNode2(one[0]), 30);
    EXPECT_TRUE(ObsOk(one, s, edit, 5, "GPS").message.empty());
    EXPECT_EQ(ObsName(one[0]), "renamed");

    // Without the list: a name is needed, add mode appends one record.
    s.editMode = false;
    s.systemType = 11;
    s.type = 52;
    std::vector<ObsRecordBytes> none;
    res = ObsOk(none, s, {true, true, true, false, {}, ""}, 5, "GPS");
    EXPECT_EQ(res.focus, ObsOkResult::Focus::NameEdit);
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(ObsOk(none, s, {true, true, true, false, {}, "Depth"}, 5, "GPS").message.empty());
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(ObsName(none[0]), "Depth");
    EXPECT_EQ(ObsToNode(none[0]), -1);
}

// Two observations of a system never share a name: the rows of the list, a new
// observation and an edited one against the others of the system.
TEST(DefineObservationRules, NamesAreTheirObservationsOwn)
{
    using Focus = ObsOkResult::Focus;
    ObsDialogState s;
    s.systemType = 10;
    s.type = 1;
    s.atNode = 10;
    s.hasAtNode = true;
    std::vector<ObsRecordBytes> rows = {Obs(1, 10, 20, "Range"), Obs(1, 10, 21, "range")};
    ObsOkInput list{true, true, true, true, {0, 1}, ""};
    ObsOkResult res = ObsOk(rows, s, list, 5, "GPS");
    EXPECT_EQ(res.message, "An observation of this system is already named \"Range\". Please enter another name");
    EXPECT_EQ(res.focus, Focus::Row);
    EXPECT_EQ(res.row, 0u);
    SetObsName(rows[1], "Range 2");
    EXPECT_TRUE(ObsOk(rows, s, list, 5, "GPS").message.empty());

    // Without the list: the new name against the records the dialog holds.
    s.systemType = 11;
    s.type = 52;
    std::vector<ObsRecordBytes> one = {Obs(52, 10, -1, "Depth")};
    res = ObsOk(one, s, {true, true, true, false, {}, "DEPTH"}, 5, "GPS");
    EXPECT_EQ(res.focus, Focus::NameEdit);
    EXPECT_EQ(one.size(), 1u);
    // Names compare as stored: 16 characters.
    one = {Obs(52, 10, -1, "Sixteen chars ab")};
    EXPECT_FALSE(ObsOk(one, s, {true, true, true, false, {}, "Sixteen chars abc"}, 5, "GPS").message.empty());

    // Edit mode: the edited one may keep its name, not take another's.
    s.editMode = true;
    std::vector<ObsRecordBytes> edited = {Obs(52, 10, -1, "Depth")};
    ObsOkInput edit{true, true, true, false, {}, "Depth"};
    edit.otherNames = {"Weight", "Density"};
    EXPECT_TRUE(ObsOk(edited, s, edit, 5, "GPS").message.empty());
    edit.name = "Weight";
    res = ObsOk(edited, s, edit, 5, "GPS");
    EXPECT_EQ(res.message, "An observation of this system is already named \"Weight\". Please enter another name");
    EXPECT_EQ(ObsName(edited[0]), "Depth");
}

// A name that is still the previous type's text follows a new type; one typed stays.
TEST(DefineObservationRules, ADefaultNameFollowsTheType)
{
    EXPECT_TRUE(NameFollowsType("", ""));
    EXPECT_TRUE(NameFollowsType("", "Weight"));
    EXPECT_TRUE(NameFollowsType("Weight", "Weight"));
    EXPECT_FALSE(NameFollowsType("Hopper weight", "Weight"));
    EXPECT_FALSE(NameFollowsType("Weight", ""));
    // The type's text as the name edit holds it: 16 characters.
    EXPECT_TRUE(NameFollowsType("Propagation spee", "Propagation speed of sound"));
}

// The name holds 16 characters without a terminator when full; the four bytes
// behind it are not the name's, so a full name is read without them and a new
// name leaves them alone.
TEST(DefineObservationRules, NameIsSixteenCharactersAtMost)
{
    auto r = Obs(1, 1, 2);
    const std::string full = "ABCDEFGHIJKLMNOP";
    std::copy(full.begin(), full.end(), r.begin() + 8);
    r[24] = 'Q';
    EXPECT_EQ(ObsName(r), full);
    SetObsName(r, "short");
    EXPECT_EQ(ObsName(r), "short");
    EXPECT_EQ(r[24], 'Q');
}
