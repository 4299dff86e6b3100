#include "document/tests/DocTestSupport.h"

using namespace doctest;
using svc::Blk;
using svc::Item;

namespace {

// A combo box that keeps what it was given.
class RecordingCombo : public Zel::Doc::IComboTarget {
public:
    ComboList entries;
    // Starts at a value no test expects, so a launcher that never selects anything cannot pass for
    // one that selected -1 or an id.
    std::int32_t selected = -100;
    void Fill(const ComboList& e) override { entries = e; }
    void SelectData(std::int32_t data) override { selected = data; }
};

// Writes the id to both word 0 and word 10 of the identity block, because record kinds differ in
// which of the two they use. The same helper therefore serves 267 and 166 objects. The 197 block
// repeats the id and the name, with the name at byte 32.
sItemData ObjectItem(std::int32_t id, const std::string& name, ItemBlockType identity = 267)
{
    return Item(typeObject, {Blk(identity).W(0, id).W(10, id).T(4, name), Blk(197).W(0, id).T(32, name)});
}

}  // namespace

// A refused call must leave no trace: no editor opened, no hint sent and the modified flag still
// clear. The index is valid throughout, so only the mode or the item type can be the reason for
// the -1.
TEST_F(LauncherTest, LaunchersOpenNothingForModesTheyRefuse)
{
    const int profile = Add(Item(typeVelocityProfile, {Blk(22, 16)}));
    const int node = Add(Item(typeVariableNode, {svc::VariableNode(4, 1, "N")}));
    EXPECT_EQ(doc->EditVelocityProfile(5, profile), -1);
    EXPECT_EQ(doc->EditLink(5, profile), -1);
    EXPECT_EQ(doc->EditReferenceStation(5, profile), -1);
    EXPECT_EQ(doc->EditObject(5, profile), -1);
    // No result is looked at here; the empty call and hint lists below show the refusal.
    doc->EditUtcToGpsCorrection(5, profile);
    EXPECT_EQ(doc->EditNodeItem(typeVariableNode, 2, node), -1);
    // Here the item type is refused: an object is not a node, even though mode 3 is used for
    // editing elsewhere.
    EXPECT_EQ(doc->EditNodeItem(typeObject, 3, node), -1);
    EXPECT_TRUE(editors->calls.empty());
    EXPECT_TRUE(hints.empty());
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(LauncherTest, EditingNeedsAnIndexInsideTheItemArray)
{
    // The size is the first index past the end, so this probes the upper boundary exactly; -1
    // probes the lower one.
    const int outside = static_cast<int>(doc->items.size());
    EXPECT_THROW(doc->EditVelocityProfile(3, outside), std::invalid_argument);
    EXPECT_THROW(doc->EditLink(3, -1), std::invalid_argument);
    // Mode 1 needs a valid index here as well, because adding a station takes the index of the
    // system it serves. A new velocity profile, by contrast, is added with -1.
    EXPECT_THROW(doc->EditReferenceStation(1, outside), std::invalid_argument);
    EXPECT_THROW(doc->EditObject(3, -1), std::invalid_argument);
    EXPECT_THROW(doc->EditNodeItem(typeFixedNode, 5, outside), std::invalid_argument);
    EXPECT_TRUE(editors->calls.empty());
}

TEST_F(LauncherTest, UtcToGpsCorrectionKeepsTheFractionInTheRecordOnly)
{
    const int utc = Add(Item(typeUTCtoGPSCorrection, {Blk(139).F(0, 17.0f)}));
    doc->settings.timing.utc2gpsSeconds = 17;
    // 18.7 tells truncation from rounding: the record keeps 18.7, while the whole-second setting
    // becomes 18 and not 19.
    editors->utcAnswer = 18.7f;
    doc->EditUtcToGpsCorrection(1, utc);
    EXPECT_FLOAT_EQ(editors->utcShown, 17.0f);
    float stored;
    // The block is raw bytes, so the float is copied out instead of being read through a cast
    // pointer.
    std::memcpy(&stored, GetItemRecordBlock(At(utc), 139, 1), 4);
    EXPECT_FLOAT_EQ(stored, 18.7f);
    EXPECT_EQ(doc->settings.timing.utc2gpsSeconds, 18);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(hints, (Hints{{hintRefreshItem, utc}}));

    // Cancel changes nothing but still refreshes; index 0 is never refreshed.
    doc->SetModifiedFlag(false);
    // An empty answer stands for Cancel.
    editors->utcAnswer.reset();
    doc->EditUtcToGpsCorrection(3, utc);
    doc->EditUtcToGpsCorrection(3, 0);
    EXPECT_EQ(doc->settings.timing.utc2gpsSeconds, 18);
    EXPECT_FALSE(doc->IsModified());
    // The list still holds the hint of the first call. Two more calls added only one entry, so the
    // call with index 0 sent none.
    EXPECT_EQ(hints, (Hints{{hintRefreshItem, utc}, {hintRefreshItem, utc}}));
}

TEST_F(LauncherTest, VelocityProfileTakesAndGivesBackTheImportSettings)
{
    doc->settings.profileImport.depthInterval = 2.5;
    doc->settings.profileImport.svpFormatIndex = 4;
    // Set before the cancelled call on purpose: the checks after it show that the editor's values
    // are dropped unless an item comes back with them.
    editors->profileAnswer = {0.5f, 7};

    // Cancel: settings and template unchanged.
    EXPECT_EQ(doc->EditVelocityProfile(1, -1), -1);
    EXPECT_FLOAT_EQ(editors->profileGiven.depthInterval, 2.5f);
    EXPECT_EQ(editors->profileGiven.format, 4);
    EXPECT_DOUBLE_EQ(doc->settings.profileImport.depthInterval, 2.5);
    EXPECT_FALSE(doc->IsModified());

    // OK on a new profile: appended with hint 3.
    editors->Finish(Item(typeVelocityProfile, {Blk(22, 16).W(0, 11)}));
    const int added = doc->EditVelocityProfile(1, -1);
    EXPECT_EQ(added, Last());
    EXPECT_EQ(WordOf(added, 22, 0), 11);
    // 0.5 is exact in both float and double, so the exact comparison survives the passage through
    // the editor's float.
    EXPECT_DOUBLE_EQ(doc->settings.profileImport.depthInterval, 0.5);
    EXPECT_EQ(doc->settings.profileImport.svpFormatIndex, 7);
    EXPECT_TRUE(doc->IsModified());
    // One entry after two calls: the cancelled one sent no hint.
    EXPECT_EQ(hints, (Hints{{hintInsertItem, added}}));
}

TEST_F(LauncherTest, EditedLinkReplacesTheRecordAndKeepsTheTreePlace)
{
    const int link = Add(Item(typeObjectLink, {Blk(230).W(0, 1)}));
    // Only the stored item gets these two values, not the edited one queued below. Finding them
    // afterwards proves that replacing carries the tree links over from the old item.
    At(link).treeItem = 77;
    At(link).parent = 5;
    editors->Finish(Item(typeObjectLink, {Blk(230).W(0, 2)}));
    EXPECT_EQ(doc->EditLink(3, link), link);
    EXPECT_EQ(WordOf(link, 230, 0), 2);
    EXPECT_EQ(At(link).treeItem, 77);
    EXPECT_EQ(At(link).parent, 5);
    EXPECT_EQ(doc->items.size(), static_cast<std::size_t>(link + 1));
    EXPECT_EQ(hints, (Hints{{hintRefreshItem, link}}));
    EXPECT_EQ(editors->calls.front().mode, 3);
    EXPECT_EQ(editors->calls.front().index, link);
}

// Follows the slot count from station to system to driver: system 42 uses driver 130005, and the
// catalogue gives that driver 4 slots. Adding starts from the system's index, editing from the
// station's own.
TEST_F(LauncherTest, ReferenceStationWizardGetsTheServedSystemAndCounter)
{
    const std::string catalogue = temp.File("drivers.io.json");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // LoadFile reads it.
    std::ofstream(catalogue) << R"({"drivers":[{"id":130005,"description":"DGPS","executable":"DrvDgps.exe",)"
                                R"("number_of_slots":4}]})";
    doc->drivers.Load();  // sets the readers up
    // Drops whatever Load found, leaving the temporary catalogue as the source of drivers.
    doc->drivers.Clear();
    ASSERT_TRUE(doc->drivers.LoadFile(catalogue));
    const int system = Add(svc::SystemItem(13, 42, "Reference", 130005));
    const int station = Add(Item(typeDCS, {Blk(200).W(0, 42).W(1, 3)}));
    SetCounter(159, 4, 3);

    editors->Finish(Item(typeDCS, {Blk(200).W(0, 42).W(1, 4)}));
    const int added = doc->EditReferenceStation(1, system);
    EXPECT_EQ(added, Last());
    // When adding, the id of the served system goes to the wizard; when editing, -1 goes instead,
    // as checked below.
    EXPECT_EQ(editors->calls.back().extra, 42);
    EXPECT_EQ(editors->slotsGiven, 4);
    EXPECT_EQ(editors->stationCounterGiven, 3);
    EXPECT_EQ(Counter(159, 4), 4) << "the wizard's increment reaches the template";

    editors->Finish(Item(typeDCS, {Blk(200).W(0, 42).W(1, 3)}));
    EXPECT_EQ(doc->EditReferenceStation(3, station), station);
    EXPECT_EQ(editors->calls.back().extra, -1);
    EXPECT_EQ(editors->slotsGiven, 4) << "found through word 0 of the station record";
    EXPECT_EQ(hints, (Hints{{hintInsertItem, added}, {hintRefreshItem, station}}));
}

TEST_F(LauncherTest, GeneralSheetReplacesTheGeneralItemThenRunsTheFollowUp)
{
    const int general = Add(Item(typeGeneral, {Blk(148, 16).W(0, 1)}));
    doc->state.objectsPresent = 1;
    editors->Finish(Item(typeGeneral, {Blk(148, 16).W(0, 2)}));
    doc->EditGeneral();
    EXPECT_EQ(WordOf(general, 148, 0), 2);
    EXPECT_EQ(hints, (Hints{{hintRefreshItem, general}}));
    EXPECT_EQ(editors->Names(), (std::vector<std::string>{"general"})) << "objects present: no object wizard";

    // Without a general item nothing is replaced, hint 2 goes with -1; the
    // follow-up runs even after Cancel and, on a valid geodesy, offers a first object.
    doc->items.erase(doc->items.begin() + general);
    doc->state.objectsPresent = 0;
    doc->geodesyState.valid = 1;
    hints.clear();
    // This item is used up by the general sheet. The object wizard that follows finds nothing
    // queued and so counts as cancelled, which leaves the document without an object for the next
    // call.
    editors->Finish(Item(typeGeneral, {Blk(148, 16).W(0, 3)}));
    doc->EditGeneral();
    EXPECT_EQ(hints, (Hints{{hintRefreshItem, -1}}));
    // Nothing is queued, so the general sheet itself is cancelled this time.
    doc->EditGeneral();
    EXPECT_EQ(editors->Names(), (std::vector<std::string>{"general", "general", "object", "general", "object"}));

    // An object added since the template was read: no object wizard either.
    Add(ObjectItem(1, "Vessel"));
    // objectsPresent is still 0 at this point, so the launcher has to look at the items too.
    editors->Finish(Item(typeGeneral, {Blk(148, 16).W(0, 4)}));
    doc->EditGeneral();
    EXPECT_EQ(editors->Names().back(), "general") << "an unsaved object counts";
}

TEST_F(LauncherTest, NewObjectFromAComboBoxAsksFirst)
{
    Add(ObjectItem(1, "Vessel"));
    RecordingCombo combo;
    prompt->Push(Zel::IDNO);
    EXPECT_EQ(doc->NewObjectForCombo(&combo), -1);
    EXPECT_TRUE(editors->calls.empty()) << "No opens no wizard";
    ASSERT_EQ(prompt->Questions().size(), 1u);
    EXPECT_EQ(prompt->Questions()[0].text,
              "You are about to add a new object to the database\nDo you wish to proceed?");

    prompt->Push(Zel::IDYES);
    // The queued object has no id words set; it ends up with id 2, next to the vessel's 1.
    editors->Finish(Item(typeObject, {Blk(267).T(4, "Rov"), Blk(197).T(32, "Rov")}));
    const int added = doc->NewObjectForCombo(&combo);
    // Adding the object appends two items, so the returned index is not the last one.
    ASSERT_EQ(added, Last() - 1) << "the reference node follows the object";
    ASSERT_EQ(combo.entries.size(), 2u) << "no Fixed Location entry";
    EXPECT_EQ(combo.entries[1].data, 2);
    EXPECT_EQ(combo.selected, 2);
}

TEST_F(LauncherTest, NewNodeFromAComboBox)
{
    const int vessel = Add(ObjectItem(1, "Vessel"));
    const int old = Add(ObjectItem(5, "Old", 166));
    (void)old;
    // The last node id handed out is 20. Variable and fixed nodes draw from the same counter: the
    // first gets 21, the cancelled run takes no number, and the fixed node gets 22.
    SetCounter(159, 1, 20);
    RecordingCombo combo;

    prompt->Push(Zel::IDNO);
    EXPECT_EQ(doc->NewNodeForCombo(1, &combo, false), -1);
    EXPECT_TRUE(editors->calls.empty());

    // A variable node on an object found by its 267 record.
    prompt->Push(Zel::IDYES);
    // The id 0 given here is replaced by the new number when the node is added. A variable node
    // keeps its id in word 1 of block 201, a fixed node in word 0 of block 204.
    editors->Finish(Item(typeVariableNode, {svc::VariableNode(0, 1, "Antenna", 1.0f)}));
    const int node = doc->NewNodeForCombo(1, &combo, false);
    EXPECT_EQ(editors->calls.back().editor, "variable node");
    EXPECT_EQ(editors->calls.back().index, vessel);
    EXPECT_EQ(WordOf(node, 201, 1), 21);
    EXPECT_EQ(combo.selected, 21);
    ASSERT_EQ(combo.entries.size(), 1u);
    EXPECT_EQ(combo.entries[0].data, 21);

    // An object known only by a 166 record: no preset object.
    prompt->Push(Zel::IDYES);
    // A null combo is allowed. The editor still opens, but with index -1 instead of the object's
    // item.
    doc->NewNodeForCombo(5, nullptr, false);
    EXPECT_EQ(editors->calls.back().index, -1);

    // Object id -1: a fixed node.
    prompt->Push(Zel::IDYES);
    editors->Finish(Item(typeFixedNode, {svc::FixedNode(0, "Quay")}));
    const int fixed = doc->NewNodeForCombo(-1, &combo, false);
    EXPECT_EQ(editors->calls.back().editor, "fixed node");
    EXPECT_EQ(WordOf(fixed, 204, 0), 22);
    EXPECT_EQ(combo.selected, 22);
}

TEST_F(LauncherTest, EditNodeFromAComboBoxRefillsWithTheNodesObject)
{
    Add(ObjectItem(1, "Vessel"));
    const int node = Add(Item(typeVariableNode, {svc::VariableNode(8, 1, "Transducer", 2.0f)}));
    // Belongs to object 2, so it must not appear in the list refilled for object 1.
    Add(Item(typeVariableNode, {svc::VariableNode(9, 2, "Elsewhere", 2.0f)}));
    RecordingCombo combo;

    doc->EditNodeForCombo(-1, &combo, false);
    doc->EditNodeForCombo(99, &combo, false);
    EXPECT_TRUE(editors->calls.empty()) << "no node, no editor";
    EXPECT_TRUE(combo.entries.empty());

    doc->EditNodeForCombo(8, &combo, false);
    ASSERT_EQ(editors->calls.size(), 1u);
    EXPECT_EQ(editors->calls[0].mode, 3);
    EXPECT_EQ(editors->calls[0].index, node);
    ASSERT_EQ(combo.entries.size(), 1u) << "cancelled or not, the list is refilled";
    EXPECT_EQ(combo.selected, 8);
}
