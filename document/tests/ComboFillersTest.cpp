/*
 * Checks the lists that fill the document's combo boxes, each entry being a text with a number as
 * its data. The fixture tests add template items to the document, call a list method and compare
 * texts, data and order. Catalogue names come from a fake that must be attached to the document
 * before the geoid, projection and grid lists are requested. Some calls change a box that is
 * passed in, so the steps of those tests build on each other and can't be reordered.
 */
#include <gtest/gtest.h>

#include "document/tests/ServicesFixture.h"

using namespace svc;

namespace {

// The nodes cover the ownership cases: owner 0, no owner (-1), two nodes on object 5 and one fixed
// node. Node 3 sits at the object's origin and node 4 only 0.001 away from it.
class ComboFillers : public DocFixture {
protected:
    void AddNodes()
    {
        Add(Item(typeVariableNode, {VariableNode(1, 0, "Zero-owned")}));
        Add(Item(typeFixedNode, {FixedNode(2, "Pier")}));
        Add(Item(typeVariableNode, {VariableNode(3, 5, "Origin")}));
        Add(Item(typeVariableNode, {VariableNode(4, 5, "Almost", 0, 0, 0.001f)}));
        Add(Item(typeVariableNode, {VariableNode(6, -1, "Unowned", 1, 1, 1)}));
    }
};

TEST_F(ComboFillers, NodeListsFollowTheirOwnObjectRules)
{
    AddNodes();
    EXPECT_EQ(Data(doc.FillNodeCombo(0, false)), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(Data(doc.FillNodeCombo(5, false)), (std::vector<std::int32_t>{3, 4}));
    // The flag drops a node whose three offsets are all zero, which removes node 3 only.
    EXPECT_EQ(Data(doc.FillNodeCombo(5, true)), (std::vector<std::int32_t>{4}));  // 0, 0, 0.001 stays
    EXPECT_EQ(Data(doc.FillNodeCombo(-1, false)), (std::vector<std::int32_t>{2, 6}));

    // Here 0 stands for all variable nodes, whereas FillNodeCombo(0, ...) takes owner 0 literally
    // and adds the fixed nodes. With -1 both methods agree.
    EXPECT_EQ(Data(doc.CollectNodeNames(0)), (std::vector<std::int32_t>{1, 3, 4, 6}));  // no fixed node
    EXPECT_EQ(Data(doc.CollectNodeNames(-1)), (std::vector<std::int32_t>{2, 6}));
    EXPECT_EQ(Texts(doc.CollectNodeNames(5)), (std::vector<std::string>{"Origin", "Almost"}));
}

// An object counts when word 1 of its block 197 is 12, and the nodes are then matched by the
// object's number. Objects 8 and 7 qualify; object 9 has 0 there, so its node 2 is left out even
// when 9 is requested by number.
TEST_F(ComboFillers, NodesOfDredgingToolObjects)
{
    Add(Item(typeVariableNode, {VariableNode(1, 8, "Head")}));
    Add(Item(typeObject, {Blk(166).W(10, 8).T(4, "Tool"), Blk(197).W(0, 8).W(1, 12)}));
    Add(Item(typeObject, {Blk(166).W(10, 9).T(4, "Ship"), Blk(197).W(0, 9).W(1, 0)}));
    Add(Item(typeVariableNode, {VariableNode(2, 9, "Bow")}));
    Add(Item(typeObject, {Blk(166).W(10, 7).T(4, "Tool 2"), Blk(197).W(0, 7).W(1, 12)}));
    Add(Item(typeVariableNode, {VariableNode(3, 7, "Arm")}));
    EXPECT_EQ(Data(doc.CollectNodesOfType12Objects(0)), (std::vector<std::int32_t>{1, 3}));
    EXPECT_EQ(Data(doc.CollectNodesOfType12Objects(7)), (std::vector<std::int32_t>{3}));
    EXPECT_TRUE(doc.CollectNodesOfType12Objects(9).empty());
}

// Both block 166 and block 229 make an item an object. The first argument puts the "Fixed
// Location" entry with data 0 in front, and the second leaves out the object with that number.
TEST_F(ComboFillers, ObjectsWithFixedLocationAndExclusion)
{
    Add(Item(typeObject, {Blk(166).W(0, 1).W(10, 1).T(4, "Vessel")}));
    Add(Item(typeObject, {Blk(229).W(0, 2).T(4, "Bundle")}));
    const ComboList all = doc.FillObjectCombo(true, 0);
    EXPECT_EQ(Texts(all), (std::vector<std::string>{"Fixed Location", "Vessel", "Bundle"}));
    EXPECT_EQ(Data(all), (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(Data(doc.CollectObjectNames(false, 1)), (std::vector<std::int32_t>{2}));
}

TEST_F(ComboFillers, DatumItemsSystemsAndObservations)
{
    Add(Item(typeDatum, {Datum(1, "WGS 84", "WGS 84", 6378137, 298.257223563)}));
    Add(Item(typeDatum, {Datum(2, "ED50", "International 1924", 6378388, 297)}));
    EXPECT_EQ(Data(doc.FillDatumItemCombo(13)), (std::vector<std::int32_t>{1, 2}));
    // With 13 the data are the datum numbers 1 and 2; with 0 they match the positions 0 and 1 of
    // the items in the document.
    EXPECT_EQ(Data(doc.FillDatumItemCombo(0)), (std::vector<std::int32_t>{0, 1}));

    Add(Item(typeVariableNode, {VariableNode(5, 3, "Antenna")}));
    Add(SystemItem(11, 20, "GNSS A"));
    Add(SystemItem(11, 21, "GNSS B", 0, 26));
    Add(SystemItem(44, 22, "SBP"));
    Add(SystemItem(3, 23, "MRU"));
    // Ties system 20 to object 3: the observation holds node 5 in word 7 and the system in words 0
    // and 11, and node 5 belongs to object 3.
    Add(Item(typeObservation, {Blk(65).W(0, 20).W(1, 100).W(7, 5).W(11, 20).T(8, "Pseudo-range")}));
    // Word 1 is the number used as data. With 0 there the observation can't be told from "Not
    // Used", and the lists below leave it out.
    Add(Item(typeObservation, {Blk(65).W(0, 8).W(1, 0).T(8, "No id")}));
    Add(Item(typeObservation, {Blk(65).W(0, 8).W(1, 101).T(8, "Angle")}));

    EXPECT_EQ(Texts(doc.FillSystemCombo(11, -1)), (std::vector<std::string>{"GNSS A", "GNSS B"}));
    // System 21 has the right type but no observation that leads to object 3, so it drops out.
    EXPECT_EQ(Data(doc.FillSystemCombo(11, 3)), (std::vector<std::int32_t>{20}));
    EXPECT_EQ(Data(doc.FillSystemComboByTable()), (std::vector<std::int32_t>{20, 21, 23}));  // never type 44
    EXPECT_EQ(Texts(doc.CollectRollSensorNames()), (std::vector<std::string>{"MRU (Roll)"}));

    const NameList obs = doc.CollectBlock65Names(0, true);
    EXPECT_EQ(Texts(obs), (std::vector<std::string>{"Not Used", "Pseudo-range", "Angle"}));
    EXPECT_EQ(Data(obs), (std::vector<std::int32_t>{0, 100, 101}));
    EXPECT_EQ(Data(doc.FillBlock65Combo(8, false)), (std::vector<std::int32_t>{101}));
}

TEST(ObservationTypeList, CodesAndNamesPerSystemType)
{
    EXPECT_EQ(Data(ComboSources::BuildObservationTypeList(10)), (std::vector<std::int32_t>{1, 8, 11, 49}));
    EXPECT_EQ(Data(ComboSources::BuildObservationTypeList(42)).size(), 12u);
    EXPECT_TRUE(ComboSources::BuildObservationTypeList(4).empty());

    // Code 52 has a different name for each kind of system, so a name can't be looked up from the
    // code alone.
    const NameList dredge = ComboSources::BuildObservationTypeList(36);
    EXPECT_EQ(dredge[4].data, 52);
    EXPECT_EQ(dredge[4].text, "Hopper Level");
    const NameList rov = ComboSources::BuildObservationTypeList(31);
    EXPECT_EQ(rov[1].data, 52);
    EXPECT_EQ(rov[1].text, "ROV Altitude");
    EXPECT_EQ(Texts(ComboSources::BuildObservationTypeList(40)),
              (std::vector<std::string>{"Rotation (X)", "Rotation (Y)", "Rotation (Z)"}));
}

// Since the data are all 0, a choice can be told only by its position in the list, and the order
// of the texts must not change.
TEST(QualityIndicators, FiveTextsAllWithDataZero)
{
    const ComboList list = ComboSources::FillQualityIndicatorCombo();
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"No quality info recorded", "Standard deviation",
                                                     "Signal/noise ratio", "System specific", "Subjective scale"}));
    EXPECT_EQ(Data(list), (std::vector<std::int32_t>{0, 0, 0, 0, 0}));
}

class FakeModels : public MinimalGeodeticCatalogueTexts {
public:
    std::string ProjectionTypeName(std::int32_t type) const override
    {
        if (type == 0)
            return "Not Applicable";
        if (type == 1 || type == 23 || type == 1002)
            return "Type " + std::to_string(type);
        // An empty name means that the type is unknown, and the list methods skip such a type.
        return {};
    }
    ComboList GeoidModels(std::int32_t firstId, int, bool) const override
    {
        // The entry with data 0 stands in the middle on purpose, to show that the survey datum
        // replaces it in place rather than moving to the front.
        if (firstId == 0)
            return {{"EGM2008", 5}, {"Ellipsoid", 0}, {"EGM96", 6}};
        return {};
    }
};

TEST_F(ComboFillers, GeoidModelListsAndDatumEntries)
{
    FakeModels models;
    doc.SetGeodeticCatalogueTexts(&models);

    // The fake supplies no level models, so the list falls back to a single entry with data -1.
    const ComboFill levels = doc.ResetAndFillLevelModelCombo(0, false);
    ASSERT_EQ(levels.items.size(), 1u);
    EXPECT_EQ(levels.items[0], (ComboItem{"Not Available", -1}));

    ComboFill box;
    EXPECT_TRUE(doc.ResetGeoidModelComboWithSurveyDatum(box, nullptr, 0, false));
    EXPECT_EQ(Texts(box.items), (std::vector<std::string>{"EGM2008", "Survey Datum", "EGM96"}));
    EXPECT_EQ(box.selection, 1);

    const std::string named = "ETRS89";
    box.selection = 2;
    // A given name replaces the default text. The last argument keeps the selection, which would
    // otherwise go to the entry with data 0.
    EXPECT_TRUE(ComboSources::SetSurveyDatumComboEntry(box, &named, -4, true));
    EXPECT_EQ(box.items[1], (ComboItem{"ETRS89", 0}));
    EXPECT_EQ(box.selection, 2);  // kept

    // A second datum gets its number negated as data, so 2 becomes -2. The insertion moves the
    // survey datum from index 1 to 2, so selection 2 now means ETRS89 and no longer EGM96.
    EXPECT_TRUE(ComboSources::SetSecondDatumComboEntry(box, nullptr, 2, false));
    EXPECT_EQ(Data(box.items), (std::vector<std::int32_t>{5, -2, 0, 6}));  // in front of the survey datum
    EXPECT_EQ(box.items[1].text, "Second Datum");
    EXPECT_EQ(box.selection, 2);  // the entry with data 0
}

TEST(DatumEntries, SecondDatumAtTheFrontOfASurveyDatumList)
{
    ComboFill box;
    box.items = {{"Survey Datum", 0}};
    EXPECT_TRUE(ComboSources::SetSecondDatumComboEntry(box, nullptr, 2, true));
    EXPECT_EQ(box.items[0], (ComboItem{"Second Datum", -2}));
    EXPECT_EQ(box.items[1].data, 0);

    // Datum number 0 takes the survey datum's place.
    const std::string text = "Other";
    // There is still only one entry with data 0: "Survey Datum" is gone, "Other" stands in front
    // and the entry with -2 follows it.
    EXPECT_TRUE(ComboSources::SetSecondDatumComboEntry(box, &text, 0, false));
    EXPECT_EQ(Data(box.items), (std::vector<std::int32_t>{0, -2}));
    EXPECT_EQ(box.items[0].text, "Other");
}

TEST_F(ComboFillers, ProjectionAndGridLists)
{
    FakeModels models;
    doc.SetGeodeticCatalogueTexts(&models);
    ComboFill box;
    EXPECT_TRUE(doc.FillProjectionTypeCombo(box));
    // Type 0 has a name too, but it belongs to the local grid list along with 1002.
    EXPECT_EQ(Data(box.items), (std::vector<std::int32_t>{1, 23}));  // unnamed types left out
    EXPECT_TRUE(doc.FillLocalGridTypeCombo(box));
    EXPECT_EQ(Data(box.items), (std::vector<std::int32_t>{0, 1002}));

    doc.FillGridSystemCombo(box);
    EXPECT_TRUE(box.items.empty());
    EXPECT_EQ(box.selection, -1);

    // The entry shows the catalogue's name for type 1, not the text "UTM 31" from the record.
    Add(Item(typeMiscellaneous, {Blk(16).W(0, 1).T(16, "UTM 31")}));
    doc.FillGridSystemCombo(box);
    ASSERT_EQ(box.items.size(), 1u);
    EXPECT_EQ(box.items[0], (ComboItem{"Type 1", 2}));
    EXPECT_EQ(box.selection, 0);

    Add(Item(typeMiscellaneous, {Blk(236).W(0, 1001).T(16, "Site grid")}));
    doc.FillGridSystemCombo(box);
    // The grid shows the text of its own record, as the fake has no name for 1001. Its arrival
    // also changes the projection entry's data from 2 to 9, so that number holds only for the list
    // it came with.
    EXPECT_EQ(box.items, (ComboList{{"Site grid", 1}, {"Type 1", 9}}));
}

}  // namespace
