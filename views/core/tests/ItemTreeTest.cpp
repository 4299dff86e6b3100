/*
 * Exercises ItemTree against the document records it displays: which nodes appear, under which
 * parent and in what order, and how deletes, inserts and refreshes keep both sides consistent.
 * Each test fills a new template with records, calls Rebuild, then inspects node handles or the
 * text dump. Tree and document are linked both ways, a node knowing its record index and a record
 * storing its node handle in treeItem, so changes to the record list have to update both. Records
 * appended after a Rebuild get a node through InsertItemNode, and edited ones are announced with
 * RefreshItemNode.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "database/codecs/HeaderRecords.h"
#include "database/codecs/ObservationRecords.h"
#include "database/codesets/TypeCodes.h"
#include "views/core/ItemTree.h"
#include "views/core/tests/ViewsFixture.h"

using namespace Zel::Views;
using viewstest::AddItem;
using viewstest::AddObject;

namespace {

std::vector<std::string> Texts(const ItemTree& tree, const std::vector<int>& handles)
{
    std::vector<std::string> out;
    for (int h : handles)
        out.push_back(tree.Node(h)->text);
    return out;
}

// Every node's record points back at it, and every node's record index is in range.
void ExpectInStep(const CTamsoraDoc& doc, const ItemTree& tree)
{
    for (int top : tree.TopLevel())
        for (int h : tree.Subtree(top)) {
            const int record = tree.RecordOf(h);
            // The range is asserted before the index is used below. A fatal assertion leaves only
            // this helper, so the calling test carries on.
            ASSERT_GE(record, 0);
            ASSERT_LT(static_cast<std::size_t>(record), doc.items.size());
            EXPECT_EQ(doc.items[static_cast<std::size_t>(record)].treeItem, h);
        }
}

}  // namespace

TEST(ItemTree, DefaultTemplateShowsTheFixedGroupsAndTheSurveyItems)
{
    auto doc = viewstest::NewTemplate();
    ItemTree tree(*doc);
    tree.Rebuild();
    EXPECT_EQ(Texts(tree, tree.TopLevel()),
              (std::vector<std::string>{"Survey", "Object", "Auxiliary Systems", "Fixed Node"}));
    const TreeNode* survey = tree.Node(tree.TopLevel()[0]);
    const auto surveyTexts = Texts(tree, survey->children);
    // The size is asserted first because the next lines index the list. Only the first two entries
    // and the last are pinned, leaving the ones between free to vary.
    ASSERT_GE(surveyTexts.size(), 3u);
    EXPECT_EQ(surveyTexts[0], "General");
    EXPECT_EQ(surveyTexts[1], "Geodetic");
    EXPECT_EQ(surveyTexts.back(), "UTC to GPS Correction");
    const TreeNode* geodetic = tree.Node(survey->children[1]);
    EXPECT_EQ(Texts(tree, geodetic->children), (std::vector<std::string>{"Datums", "Heights", "Projections"}));
    ExpectInStep(*doc, tree);
}

TEST(ItemTree, GeodeticNodeIsTheTemplatesOwnRecordAndRebuildsAddNoRecords)
{
    auto doc = viewstest::NewTemplate();
    ASSERT_GE(doc->FindItemIndexByType(typeGeodeticParent), 0) << "the new template has its geodetic item";
    ItemTree tree(*doc);
    tree.Rebuild();
    // Counted after the first Rebuild, so the comparison covers only what a second Rebuild would
    // add.
    const std::size_t count = doc->items.size();
    tree.Rebuild();
    EXPECT_EQ(doc->items.size(), count);
    int geodeticRecords = 0;
    for (const auto& r : doc->items)
        geodeticRecords += r.type == typeGeodeticParent;
    EXPECT_EQ(geodeticRecords, 1);
    EXPECT_NE(tree.HandleOf(doc->FindItemIndexByType(typeGeodeticParent)), 0);
    // An update of the geodetic item reaches its node instead of adding a second one.
    tree.RefreshItemNode(doc->FindItemIndexByType(typeGeodeticParent));
    // The item already has a node at this point, so this insert must find that node and leave the
    // count under Survey at one.
    tree.InsertItemNode(0, 0, doc->FindItemIndexByType(typeGeodeticParent));
    const TreeNode* survey = tree.Node(tree.TopLevel()[0]);
    int geodeticNodes = 0;
    for (int h : survey->children)
        geodeticNodes += tree.Node(h)->text == "Geodetic";
    EXPECT_EQ(geodeticNodes, 1);
}

TEST(ItemTree, ObjectsGetCompanionsAndTheirNodesLandBelowThem)
{
    auto doc = viewstest::NewTemplate();
    AddObject(*doc, 7, "Vessel");
    AddObject(*doc, 8, "Barge");
    // Variable nodes: word 1 node id, word 7 object id; name at byte 8.
    AddItem(*doc, typeVariableNode, 201, {8, 21, 0, 0, 0, 0, 0, 8}, "Crane", 8);
    // The name starts at byte 8, in words 2 to 6, which is why those words are zero in the list
    // and the second object id follows in word 7.
    AddItem(*doc, typeVariableNode, 201, {7, 22, 0, 0, 0, 0, 0, 7}, "Mast", 8);
    AddItem(*doc, typeFixedNode, 204, {31}, "Quay");
    ItemTree tree(*doc);
    tree.Rebuild();
    const std::string dump = tree.Dump();
    // Companion order under each object, and each node under its own object.
    const auto vessel = dump.find("Vessel");
    const auto barge = dump.find("Barge");
    ASSERT_NE(vessel, std::string::npos) << dump;
    ASSERT_NE(barge, std::string::npos);
    const auto mast = dump.find("Mast");
    const auto crane = dump.find("Crane");
    // Crane's record was added before Mast's, so this order can only come from grouping by object
    // id: Mast belongs to object 7 and Crane to object 8.
    EXPECT_TRUE(vessel < mast && mast < barge) << dump;
    EXPECT_TRUE(barge < crane) << dump;
    EXPECT_NE(dump.find("Quay"), std::string::npos);
    ExpectInStep(*doc, tree);
}

// Deleting a node removes its record, which shifts the indexes of the records behind it, and also
// removes links left without an existing end. Node 21 goes: link 21-99 has no node left and is
// dropped, while link 21-22 still has node 22 and stays.
TEST(ItemTree, RemovalRenumbersNodesAndCascadesToOrphanedLinks)
{
    auto doc = viewstest::NewTemplate();
    AddObject(*doc, 7, "Vessel");
    const int a = AddItem(*doc, typeVariableNode, 201, {7, 21, 0, 0, 0, 0, 0, 7}, "A", 8);
    AddItem(*doc, typeVariableNode, 201, {7, 22, 0, 0, 0, 0, 0, 7}, "B", 8);
    AddItem(*doc, typeObjectLink, 230, {21, 99});  // one end gone after A goes
    AddItem(*doc, typeObjectLink, 230, {21, 22});  // keeps B
    ItemTree tree(*doc);
    tree.Rebuild();
    // Counts the records afresh at each call, so the same lambda serves before and after the
    // deletion.
    auto links = [&] {
        int n = 0;
        for (const auto& r : doc->items)
            n += r.type == typeObjectLink;
        return n;
    };
    ASSERT_EQ(links(), 2);
    tree.DeleteItemSubtree(a, false);
    EXPECT_EQ(links(), 1);
    ExpectInStep(*doc, tree);
    // The surrounding space and bracket match a node labelled exactly A, not the capital letter in
    // a label such as Auxiliary Systems.
    EXPECT_EQ(tree.Dump().find(" A ["), std::string::npos);
}

TEST(ItemTree, RestoreSelectsTheFirstTopLevelNodeWithoutARememberedItem)
{
    auto doc = viewstest::NewTemplate();
    // An all-zero selection stands for no remembered item, so Restore falls back to the first
    // top-level node.
    doc->settings.tree.selection = {0, 0, 0, 0};
    ItemTree tree(*doc);
    tree.Rebuild();
    const auto r = tree.Restore();
    EXPECT_EQ(r.select, tree.TopLevel()[0]);
    EXPECT_TRUE(r.expand);
    // The expand result follows the tree flags: true with the new template's flags, false once
    // they are cleared.
    doc->settings.tree.flags = 0;
    EXPECT_FALSE(tree.Restore().expand);
    // Record 0 is never announced to the views.
    EXPECT_FALSE(tree.SelectionChanged(tree.HandleOf(0)));
}

TEST(ItemTree, SystemsComputedBySuiteAreNotShown)
{
    auto doc = viewstest::NewTemplate();
    // Types 16, 41 and 46 must be left out of the tree while type 5 is shown. The type is part of
    // each name, so the dump tells which systems got through.
    for (std::int32_t type : {16, 41, 46, 5}) {
        sItemData r;
        r.type = typeSystem;
        r.sys.StampHeader();
        r.sys.SetSystemType(type);
        r.sys.SetSystemId(100 + type);
        r.sys.SetName("Sys" + std::to_string(type));
        doc->items.push_back(r);
    }
    ItemTree tree(*doc);
    tree.Rebuild();
    const std::string dump = tree.Dump();
    EXPECT_NE(dump.find("Sys5"), std::string::npos) << dump;
    for (const char* hidden : {"Sys16", "Sys41", "Sys46"})
        EXPECT_EQ(dump.find(hidden), std::string::npos) << hidden;
}

TEST(ItemTree, ANewObjectIdReachesTheNodesOnTheObject)
{
    auto doc = viewstest::NewTemplate();
    const int object = AddObject(*doc, 7, "Vessel");
    const int node = AddItem(*doc, typeVariableNode, 201, {7, 21, 0, 0, 0, 0, 0, 7}, "Mast", 8);
    ItemTree tree(*doc);
    tree.Rebuild();
    // The node must be in the tree before the id changes, so that the refresh has a node on the
    // object to update.
    ASSERT_NE(tree.HandleOf(node), 0);
    const sP2Block* header = GetItemRecordBlockEntry(doc->items[static_cast<std::size_t>(object)], 166, 1);
    auto outline = Zel::Codecs::OutlineHeader::Read(header->Bytes());
    // The object id is held twice in the header block, and both copies are changed in place. The
    // node's own record still says 7 until RefreshItemNode passes the new id on.
    outline.objectId = 9;
    outline.objectId2 = 9;
    outline.WriteTo(header->Bytes());
    tree.RefreshItemNode(object);

    const sP2Block* block = GetItemRecordBlockEntry(doc->items[static_cast<std::size_t>(node)], 201, 1);
    const auto moved = Zel::Codecs::VariableNode::Read(block->Bytes());
    EXPECT_EQ(moved.objectId, 9);
    EXPECT_EQ(moved.objectId2, 9);
    // The node id and name must survive, showing that only the object ids in the block were
    // rewritten.
    EXPECT_EQ(moved.nodeId, 21);
    EXPECT_EQ(moved.name, "Mast");
}

// The whole build finds each parent by key; a node inserted alone searches the items. Both
// must agree on every item, with objects that share an id, nodes on no object, systems that
// share an id across the two system kinds and observations of no system.
TEST(ItemTree, TheWholeBuildPlacesEveryItemAsTheSearchForOneItemDoes)
{
    using Zel::Codecs::ObservationDefinitionRecord;
    using Zel::Codecs::VariableNode;
    auto doc = viewstest::NewTemplate();
    AddObject(*doc, 7, "Vessel");
    AddObject(*doc, 8, "Barge");
    AddObject(*doc, 7, "Vessel again");
    // Both object id fields are set alike. Node 23 names object 9, which does not exist, and node
    // 22 names object 7, which two objects share.
    auto node = [&](std::int32_t id, std::int32_t object) {
        VariableNode n;
        n.nodeId = id;
        n.objectId = n.objectId2 = object;
        n.name = "N" + std::to_string(id);
        std::vector<std::uint8_t> data(VariableNode::kSize, 0);
        n.WriteTo(data);
        viewstest::AddItemWithBlocks(*doc, typeVariableNode, {{VariableNode::kId, std::move(data)}});
    };
    node(21, 8);
    node(22, 7);
    node(23, 9);
    node(24, 8);
    AddItem(*doc, typeFixedNode, 204, {31}, "Quay");
    auto system = [&](std::int32_t itemType, std::int32_t id) {
        // The record is made by the ordinary helper and its item type is then overwritten, so one
        // lambda yields both system kinds. Id 101 is used once for each kind.
        const int index = viewstest::AddSystem(*doc, id, stGyroCompass, 0, 0, ("S" + std::to_string(id)).c_str());
        doc->items[static_cast<std::size_t>(index)].type = itemType;
    };
    system(typeObjectSystem, 101);
    system(typeObjectSystem, 102);
    system(typeObjectSystem, 103);
    system(typeSystem, 104);
    system(typeSystem, 101);
    // Observations hang on systems through systemId. Observation 4 names system 999, which does
    // not exist, and no observation names system 103; both cases are expected at the top level.
    auto observation = [&](std::int32_t id, std::int32_t systemId, std::int32_t fromNode) {
        ObservationDefinitionRecord o;
        o.type = 94;
        o.id = id;
        o.name = "O" + std::to_string(id);
        o.node = fromNode;
        o.toNode = o.link = -1;
        o.systemId = systemId;
        std::vector<std::uint8_t> data(ObservationDefinitionRecord::kSize, 0);
        o.WriteTo(data);
        viewstest::AddItemWithBlocks(*doc, typeObservation, {{ObservationDefinitionRecord::kId, std::move(data)}});
    };
    observation(1, 101, 21);
    observation(2, 102, 22);
    observation(3, 104, 31);
    observation(4, 999, 22);
    observation(5, 101, 31);
    observation(6, 102, 24);
    AddItem(*doc, typeObjectLink, 230, {21, 22});
    AddItem(*doc, typeObjectLink, 230, {24, 21});
    ItemTree tree(*doc);
    tree.Rebuild();
    ExpectInStep(*doc, tree);
    const std::string dump = tree.Dump();
    int placed = 0;
    for (int top : tree.TopLevel())
        for (int h : tree.Subtree(top)) {
            const int record = tree.RecordOf(h);
            switch (doc->items[static_cast<std::size_t>(record)].type) {
            case typeObject:
            case typeSystem:
            case typeObjectSystem:
            case typeObservation:
            case typeVariableNode:
            case typeObjectLink:
            case typeFixedNode:
                // FindParentNode searches for this one item, while the stored parent came from the
                // whole build. A difference means that a node inserted later would land elsewhere
                // than after a Rebuild.
                EXPECT_EQ(tree.FindParentNode(record), tree.Node(h)->parent) << tree.Node(h)->text << "\n" << dump;
                // Counts items that have a parent, so that the comparison cannot pass merely
                // because both sides returned 0.
                placed += tree.Node(h)->parent != 0;
                break;
            default: break;
            }
        }
    // The test adds 3 objects, 4 variable nodes, 1 fixed node, 5 systems, 6 observations and 2
    // links, 21 in all. S103, N23 and O4 have no parent, which leaves 18.
    EXPECT_EQ(placed, 18) << dump;
    // Without an object, a system or an observation of it, an item stands at the top.
    EXPECT_EQ(Texts(tree, tree.TopLevel()),
              (std::vector<std::string>{"Survey", "Object", "Auxiliary Systems", "Fixed Node", "S103", "N23", "O4"}));
}

// The nodes of an object show in one order while the template is edited and after it is read
// again: with "Sort Nodes" (on in a new template) a node added or renamed takes its sorted place
// at once, as the rebuild's restore gives it; without it, the record order throughout.
TEST(ItemTree, NodesKeepTheOrderTheyShowThroughARebuild)
{
    struct Case {
        const char* label;
        bool sortNodes;
        // Expected labels after the two inserts, and again after Alpha is renamed to Zulu. In the
        // sorted case the rename moves the node from first to last; in record order it keeps its
        // place.
        std::vector<std::string> added, renamed;
    };
    const Case cases[] = {
        {"sorted", true, {"Alpha", "Bravo", "Vessel CoG"}, {"Bravo", "Vessel CoG", "Zulu"}},
        {"record order", false, {"Vessel CoG", "Bravo", "Alpha"}, {"Vessel CoG", "Bravo", "Zulu"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto doc = viewstest::NewTemplate();
        // The flag is set or cleared explicitly, so neither case depends on the template's
        // default.
        if (c.sortNodes)
            doc->settings.tree.flags |= kTreeSortNodes;
        else
            doc->settings.tree.flags &= ~kTreeSortNodes;
        const int object = AddObject(*doc, 7, "Vessel");
        AddItem(*doc, typeVariableNode, 201, {7, 21, 0, 0, 0, 0, 0, 7}, "Vessel CoG", 8);
        ItemTree tree(*doc);
        tree.Rebuild();
        tree.Restore();
        // The object's second child is the group that holds its variable nodes.
        const int nodes = tree.Node(tree.HandleOf(object))->children[1];
        const auto shown = [&] { return Texts(tree, tree.Node(nodes)->children); };
        // Added as the program adds them: the record appended, then its node inserted.
        for (const char* name : {"Bravo", "Alpha"})
            tree.InsertItemNode(0, 0, AddItem(*doc, typeVariableNode, 201, {7, 22, 0, 0, 0, 0, 0, 7}, name, 8));
        EXPECT_EQ(shown(), c.added);
        tree.Rebuild();
        tree.Restore();
        // The lambda above still holds the group handle from before the Rebuild, so the group is
        // looked up again from the object's record.
        EXPECT_EQ(Texts(tree, tree.Node(tree.Node(tree.HandleOf(object))->children[1])->children), c.added)
            << "the rebuild reorders nothing";
        // A renamed node.
        int alpha = -1;
        // Both added nodes carry node id 22, so the record has to be found by its name. The
        // pointer is tested first because records without block 201 give null.
        for (std::size_t i = 0; i < doc->items.size(); ++i)
            if (const std::uint8_t* b = GetItemRecordBlock(doc->items[i], 201, 1);
                b && std::string(reinterpret_cast<const char*>(b + 8)) == "Alpha")
                alpha = static_cast<int>(i);
        ASSERT_GE(alpha, 0);
        // Five bytes cover all of Alpha: four letters and a null. Without the null the name would
        // read Zulua.
        std::memcpy(GetItemRecordBlock(doc->items[static_cast<std::size_t>(alpha)], 201, 1) + 8, "Zulu\0", 5);
        tree.RefreshItemNode(alpha);
        // The group is looked up again after the refresh instead of relying on the earlier handle.
        const int renamedParent = tree.Node(tree.HandleOf(object))->children[1];
        EXPECT_EQ(Texts(tree, tree.Node(renamedParent)->children), c.renamed);
        ExpectInStep(*doc, tree);
    }
}
