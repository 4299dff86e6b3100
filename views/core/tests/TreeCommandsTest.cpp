/*
 * Checks which menu entries a tree item offers, which editor a command reaches, which object a new
 * system or node goes to, and when deleting a node is refused. The tests add items to a default
 * template and, where the tree matters, build an ItemTree over it. Tree handles and record indexes
 * are different numbers, converted with RecordOf and HandleOf, so each call must get the kind it
 * takes. RecordingLaunchers takes the place of the editors and logs the calls in order.
 */
#include <gtest/gtest.h>

#include "views/core/ItemTree.h"
#include "views/core/TreeCommands.h"
#include "views/core/tests/ViewsFixture.h"

using namespace Zel::Views;
using viewstest::AddItem;
using viewstest::AddObject;

namespace {

// The 0 entries between groups are kept, so the comparisons cover the grouping as well as the
// commands.
std::vector<int> Ids(const std::vector<MenuEntry>& entries)
{
    std::vector<int> ids;
    for (const auto& e : entries)
        ids.push_back(e.id);
    return ids;
}

// Opens nothing and answers with a fixed false or -1. Comparing the whole log shows the order of
// the calls and also that no other editor was reached.
class RecordingLaunchers : public IItemLaunchers {
public:
    std::vector<std::string> calls;
    void EditGeneral() override { calls.push_back("general"); }
    bool EditGeodeticConfiguration(int, int) override
    {
        calls.push_back("geodetic");
        return false;
    }
    bool EditGeodeticConfigurationChecked(int, int) override
    {
        calls.emplace_back("geodetic checked");
        return false;
    }
    bool EditHeightSettings(int, int, std::int32_t) override
    {
        calls.push_back("height");
        return false;
    }
    void EditUtcToGpsCorrection(int, int) override { calls.push_back("utc"); }
    int EditVelocityProfile(int, int) override
    {
        calls.push_back("profile");
        return -1;
    }
    int EditObject(int, int) override
    {
        calls.push_back("object");
        return -1;
    }
    int EditSystem(int m, int, std::int32_t o) override
    {
        calls.push_back("system " + std::to_string(m) + " " + std::to_string(o));
        return -1;
    }
    void EditOwningSystem(int, int, const std::function<int(int)>& parent) override
    {
        // The -2 marks an empty callback, which keeps it apart from a callback that answers -1.
        calls.push_back("owner of parent " + std::to_string(parent ? parent(ownerProbe) : -2));
    }
    int ownerProbe = -1;
    int EditNodeItem(std::int32_t t, int m, int) override
    {
        // Logs the item type and then the mode, so a test can see that both arrive unchanged.
        calls.push_back("node " + std::to_string(t) + " " + std::to_string(m));
        return -1;
    }
    int EditLink(int, int) override
    {
        calls.push_back("link");
        return -1;
    }
    int EditReferenceStation(int, int) override
    {
        calls.push_back("station");
        return -1;
    }
    int EditRelatedSystem(int, int, int, std::int32_t) override
    {
        calls.push_back("related");
        return -1;
    }
};

}  // namespace

TEST(TreeCommands, ContextMenusByItemType)
{
    auto doc = viewstest::NewTemplate();
    const int object = AddObject(*doc, 7, "Vessel");
    const int fixed = AddItem(*doc, typeFixedNode, 204, {31}, "Quay");
    // Word 1 is the node's id, 21, and word 7 the object it stands on, 7. The offsets after word 7
    // stay zero, which puts the node at the object's origin. The name starts at byte 8 because the
    // id takes bytes 4 to 7.
    const int origin = AddItem(*doc, typeVariableNode, 201, {7, 21, 0, 0, 0, 0, 0, 7}, "Origin", 8);
    ItemTree tree(*doc);
    // Must follow the last added item, or the tree would lack the records whose menus are asked
    // for.
    tree.Rebuild();
    auto entries = [&](int record, bool geodetic = false) {
        return Ids(ContextMenuEntries(*doc, tree, record, geodetic, false));
    };
    const int survey = tree.RecordOf(tree.TopLevel()[0]);
    EXPECT_EQ(entries(survey), (std::vector<int>{cmdEditGeneralContext, 0, cmdNewVelocityProfileContext}));
    EXPECT_EQ(entries(survey, true),
              (std::vector<int>{cmdEditGeodeticParameters, cmdEditGeneralContext, 0, cmdNewVelocityProfileContext}));
    EXPECT_EQ(entries(object), (std::vector<int>{cmdEdit, 0, cmdNewSystem, cmdNewNode, 0, cmdDelete}));
    EXPECT_EQ(entries(fixed), (std::vector<int>{cmdEdit, 0, cmdCopy, 0, cmdDelete}));
    EXPECT_EQ(entries(tree.RecordOf(tree.TopLevel()[3])), (std::vector<int>{cmdNewNode, cmdNewAttStation}));
    EXPECT_TRUE(entries(doc->FindItemIndexByType(typeDatumParent)).empty());
    // The node at the origin cannot be deleted from its menu.
    EXPECT_EQ(entries(origin), (std::vector<int>{cmdEdit}));
    // A record index outside the document is an error, not an item with an empty menu.
    EXPECT_THROW(ContextMenuEntries(*doc, tree, 100000, false, false), std::invalid_argument);
}

TEST(TreeCommands, DispatchAndContextObject)
{
    auto doc = viewstest::NewTemplate();
    const int object = AddObject(*doc, 7, "Vessel");
    const int fixed = AddItem(*doc, typeFixedNode, 204, {31}, "Quay");
    ItemTree tree(*doc);
    tree.Rebuild();
    RecordingLaunchers l;
    DispatchEditItem(*doc, tree, l, kModeEdit, doc->FindItemIndexByType(typeGeneral), false);
    DispatchEditItem(*doc, tree, l, kModeEdit, doc->FindItemIndexByType(typeDatumParent), false);  // nothing
    DispatchEditItem(*doc, tree, l, kModeEdit, doc->FindItemIndexByType(typeDatumParent), true);
    DispatchEditItem(*doc, tree, l, kModeCopy, fixed, false);
    DispatchEditItem(*doc, tree, l, kModeEdit, object, false);
    // Five dispatches leave four entries: the datum parent is ignored when the last argument is
    // false and reaches the geodetic editor when it is true. "node 41 5" is the fixed node's type
    // followed by the copy mode.
    EXPECT_EQ(l.calls, (std::vector<std::string>{"general", "geodetic", "node 41 5", "object"}));
    // With one object, a new system from anywhere goes on it.
    EXPECT_EQ(ContextObjectId(*doc, tree, tree.TopLevel()[2]), 7);
    // The tree is not rebuilt after this, so the second object is noticed through the document.
    // With two objects the choice is open and the answer is -1, unless the handle itself lies on
    // an object.
    AddObject(*doc, 8, "Barge");
    EXPECT_EQ(ContextObjectId(*doc, tree, tree.TopLevel()[2]), -1);
    EXPECT_EQ(ContextObjectId(*doc, tree, tree.HandleOf(object)), 7);
    // A group node decides the type of the new node, while an object's handle decides the record
    // it goes on.
    EXPECT_EQ(NewNodeFor(*doc, tree, tree.TopLevel()[3]).itemType, typeFixedNode);
    EXPECT_EQ(NewNodeFor(*doc, tree, tree.HandleOf(object)).record, object);
}

TEST(TreeCommands, NodesInUseAreNotDeleted)
{
    auto doc = viewstest::NewTemplate();
    const int node = AddItem(*doc, typeFixedNode, 204, {31}, "Quay");
    // An empty message means that the node may be deleted.
    EXPECT_TRUE(DeleteRefusalMessage(*doc, node).empty());
    sItemData sys;
    sys.type = typeSystem;
    sys.sys.SetName("Gyro A");
    sys.sys.SetSystemType(10);
    sys.sys.SetSystemId(5);
    // An observation of system 5 (word 11) at node 31 (word 7).
    std::vector<std::uint8_t> obs(104, 0);
    const std::int32_t nodeId = 31, systemId = 5;
    // Words are four bytes long, so word 7 starts at byte 28 and word 11 at byte 44.
    std::memcpy(obs.data() + 28, &nodeId, 4);
    std::memcpy(obs.data() + 44, &systemId, 4);
    AddItemRecordBlock(&sys, 65, obs.data(), static_cast<std::int32_t>(obs.size()));
    // This stores a copy, so the second observation has to be added to the document's item; adding
    // it to sys would not reach the document.
    doc->items.push_back(sys);
    std::string text = DeleteRefusalMessage(*doc, node);
    EXPECT_NE(text.find("\"Gyro A (observation)\""), std::string::npos) << text;  // named with its observation
    // The same system using the node twice counts twice.
    AddItemRecordBlock(&doc->items.back(), 65, obs.data(), static_cast<std::int32_t>(obs.size()));
    text = DeleteRefusalMessage(*doc, node);
    EXPECT_NE(text.find("following 2 systems"), std::string::npos) << text;
}
