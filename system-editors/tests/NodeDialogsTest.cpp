/*
 * Checks the models and dialogs for variable nodes, links and node selections against a small
 * document. A test hands typed text or ids to a model's Accept, then looks at the refusal or at
 * the bytes of the model's own item. For a node, a successful Accept also reaches into the
 * document, changing the default offset SD and the offsets that a system keeps of that node, while
 * the node's own record waits for the caller to store the item. Dialog tests go through the
 * widgets and read the warnings from a scripted prompt, which is installed globally and removed
 * after the test.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <string>

#include "database/codesets/ObservationTypes.h"
#include "document/EditModes.h"
#include "document/ItemEditors.h"
#include "document/TamsoraDoc.h"
#include "document/tests/ServicesFixture.h"
#include "platform/Prompt.h"
#include "system-editors/core/NodeDialogRules.h"
#include "system-editors/items/NodeDialogs.h"
#include "system-editors/sheet/PageWidgets.h"
#include "system-editors/tests/PageTestSupport.h"

using namespace Zel::SystemEditors;
using pagetest::F32;
using pagetest::I32;
using svc::Blk;
using svc::Item;

namespace {

// Two ships (objects 7 and 8) with their reference points 70 and 80, node 71
// on ship 7 and a fixed node 90.
class NodeDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        Zel::SetPrompt(prompt);
        doc.items.push_back(Item(typeLastIdentifiers, {Blk(159, 20).W(0, 10).W(1, 20).W(2, 100).W(3, 40)}));
        // Word 10 of block 166 is the object id and word 0 a different number. They are kept
        // unlike here (1 and 7) so that a test can tell which of the two a node was given.
        shipItem = Add(Item(typeObject, {Blk(166).W(0, 1).W(10, 7).T(4, "Ship"), Blk(197).W(0, 7).W(1, 0)}));
        Add(Item(typeObject, {Blk(166).W(0, 2).W(10, 8).T(4, "Tug"), Blk(197).W(0, 8).W(1, 0)}));
        refIndex = Add(Item(typeVariableNode, {svc::VariableNode(70, 7, "Ref")}));
        antennaIndex = Add(Item(typeVariableNode, {svc::VariableNode(71, 7, "Antenna", 1, 2, 3)}));
        Add(Item(typeVariableNode, {svc::VariableNode(80, 8, "Tug Ref")}));
        Add(Item(typeFixedNode, {svc::FixedNode(90, "Benchmark")}));
    }
    // gtest calls this even when an ASSERT ended the test early, so the global prompt does not
    // outlive the fixture.
    void TearDown() override { Zel::SetPrompt(nullptr); }
    // Returns the index of the appended record. Tests keep indices and fetch the blocks again, and
    // since records are added at the end only, an index stays right after later calls.
    int Add(sItemData record)
    {
        doc.items.push_back(std::move(record));
        return static_cast<int>(doc.items.size()) - 1;
    }
    // The tests read this block by byte offset: object id at 0 and again at 28, name at 8, the
    // three offsets as floats at 32, 36 and 40, their SDs at 44, 48 and 52.
    const std::uint8_t* NodeOf(CItemData& item) { return item.GetBlock(201, 1); }

    std::shared_ptr<Zel::ScriptedPrompt> prompt = std::make_shared<Zel::ScriptedPrompt>();
    CTamsoraDoc doc;
    int shipItem = -1, refIndex = -1, antennaIndex = -1;
};

// The variable node dialog, scripted: each run finishes with the next queued node, or cancels.
class QueuedNodeDialog : public Zel::Doc::IItemEditors {
public:
    std::vector<sItemData> queued;
    // Counts cancelled runs too, so a test can tell a dialog that was cancelled from one that was
    // not opened.
    int runs = 0;
    Zel::Doc::EditedItem RunVariableNodeDialog(const EditorContext&, int, int) override
    {
        ++runs;
        Zel::Doc::EditedItem e;
        // With nothing queued the result carries no item and its end is left at the default, which
        // the caller has to take as a cancel.
        if (queued.empty())
            return e;
        e.item = std::make_unique<CItemData>(queued.front());
        queued.erase(queued.begin());
        e.end = Zel::Doc::EditorEnd::Finish;
        return e;
    }
};

// "+" beside a node list selects the node it made, and "p" can edit it at once, also on the
// pages that follow the list's changes only (motion sensor, ADCP, magnetometer, manual layback):
// the list is filled with its signals blocked.
TEST(NodeButtons, TheNewNodeCanBeEditedAtOnce)
{
    auto prompt = std::make_shared<Zel::ScriptedPrompt>();
    Zel::SetPrompt(prompt);
    auto editors = std::make_shared<QueuedNodeDialog>();
    Zel::Doc::DocumentHost host;
    host.itemEditors = editors;
    CTamsoraDoc doc(host);
    doc.items.push_back(Item(typeLastIdentifiers, {Blk(159, 20).W(0, 10).W(1, 20)}));
    doc.items.push_back(Item(typeObject, {Blk(166).W(0, 1).W(10, 7).T(4, "Ship"), Blk(197).W(0, 7).W(1, 0)}));
    QComboBox objects, nodes;
    QPushButton add, edit;
    objects.addItem("Ship", 7);
    objects.setCurrentIndex(0);
    edit.setEnabled(false);
    // Plays the part of a page that updates its edit button on index changes alone. The button is
    // also the context object, so the connection goes with it, and it is destroyed before the
    // combo box because it is declared later.
    QObject::connect(&nodes, qOverload<int>(&QComboBox::currentIndexChanged), &edit,
                     [&] { edit.setEnabled(nodes.currentIndex() >= 0); });
    ConnectNodeButtons(&add, &edit, &nodes, &objects, doc);

    // The answer and the node are queued before the click, because click() runs the connected
    // handler to its end before it returns.
    prompt->Push(Zel::IDYES);
    editors->queued.push_back(Item(typeVariableNode, {svc::VariableNode(0, 7, "Mru", 1.0f)}));
    add.click();
    ASSERT_EQ(editors->runs, 1);
    EXPECT_EQ(nodes.currentText().toStdString(), "Mru");
    // The button was disabled at the start, so this holds only if the handler made the index
    // change known after filling the list.
    EXPECT_TRUE(edit.isEnabled());

    // Cancelled: nothing new, and the list and the button stay as they were.
    prompt->Push(Zel::IDYES);
    add.click();
    EXPECT_EQ(editors->runs, 2);
    EXPECT_EQ(nodes.currentText().toStdString(), "Mru");
    EXPECT_TRUE(edit.isEnabled());
    Zel::SetPrompt(nullptr);
}

TEST_F(NodeDialogs, NewVariableNodeOnAnObject)
{
    // Passing the ship's item index as the parent fixes the object: the id 7 is taken from its
    // block and the object choice is closed.
    VariableNodeModel model(doc, kModeNew, shipItem);
    EXPECT_EQ(model.Caption(), "New Variable Node");
    EXPECT_EQ(model.Name(), "New Node");
    EXPECT_EQ(model.ObjectId(), 7);
    EXPECT_FALSE(model.ObjectEditable());
    EXPECT_FALSE(model.Locked());
    EXPECT_EQ(model.OffsetLabel(0), "X  (Stbd = Positive):");
    EXPECT_EQ(I32(NodeOf(model.Item()), 0), 1);  // the object block's first word until OK

    // The ship already has its reference point; a text that is no number is refused first.
    VariableNodeModel::Entry entry{"Mast", 7, "0", "0", "0", "0.05"};
    auto refused = model.Accept({"Mast", 7, "x", "0", "0", "0.05"});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->field, VariableNodeModel::Field::OffsetA);
    refused = model.Accept(entry);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message, "Reference point is already defined on this object");
    // One offset other than 0 is enough to get past the reference point check, so the SD of 0 is
    // now what gets refused. The lower limit of 0 is therefore exclusive.
    entry.a = "1.5";
    entry.sd = "0";
    refused = model.Accept(entry);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message, "Please enter a value between 0 and 9999");
    EXPECT_EQ(refused->field, VariableNodeModel::Field::Sd);
    EXPECT_EQ(F32(NodeOf(model.Item()), 32), 0.0f);  // nothing stored while refused
    // Beyond the range the message gives, and beyond what a float holds: refused as well,
    // never kept as 10000 or as +inf.
    for (const char* sd : {"10000", "1e38", "1e39"}) {
        entry.sd = sd;
        refused = model.Accept(entry);
        ASSERT_TRUE(refused) << sd;
        EXPECT_EQ(refused->field, VariableNodeModel::Field::Sd) << sd;
    }
    entry.sd = "0.05";
    // The first two exceed the largest float, about 3.4e38. The last one uses a comma, which is
    // not read as a decimal point and must not be cut down to 1.
    for (const char* x : {"1e39", "99999999999999999999999999999999999999999", "1,5"}) {
        entry.a = x;
        refused = model.Accept(entry);
        ASSERT_TRUE(refused) << x;
        EXPECT_EQ(refused->field, VariableNodeModel::Field::OffsetA) << x;
    }
    entry.a = "1.5";
    // Still the initial 0 after the refused attempts: Accept checks the whole entry before it
    // writes the offsets.
    EXPECT_EQ(F32(NodeOf(model.Item()), 32), 0.0f);

    entry.sd = "0.05";
    EXPECT_FALSE(model.Accept(entry));
    const std::uint8_t* node = NodeOf(model.Item());
    EXPECT_STREQ(reinterpret_cast<const char*>(node + 8), "Mast");
    EXPECT_EQ(I32(node, 0), 7);
    // The object id is stored twice, and both places must change from the initial value together
    // with the choice.
    EXPECT_EQ(I32(node, 28), 7);
    EXPECT_EQ(F32(node, 32), 1.5f);
    // A single SD is typed, and outside the polar convention it is written for the three offsets
    // alike.
    for (std::size_t at : {44u, 48u, 52u})
        EXPECT_EQ(F32(node, at), 0.05f);
    // The accepted SD also becomes the object's default in the document, which later nodes with no
    // SD of their own will show.
    EXPECT_FLOAT_EQ(doc.GetDefaultOffsetSd(7), 0.05f);
}

TEST_F(NodeDialogs, ChecksInOrder)
{
    // Without a parent item there is no object to take over, so the user has to choose one.
    VariableNodeModel model(doc, kModeNew, -1);
    EXPECT_TRUE(model.ObjectEditable());
    // Both the name and the object are missing here; the name is reported, which fixes the order
    // of the two checks.
    auto refused = model.Accept({"", -1, "1", "1", "1", "1"});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message, "Please enter a name");
    refused = model.Accept({"A", -1, "1", "1", "1", "1"});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message, "Please select a valid object");
    EXPECT_EQ(refused->field, VariableNodeModel::Field::Object);
}

TEST_F(NodeDialogs, ReferencePointIsLocked)
{
    VariableNodeModel model(doc, kModeEdit, refIndex);
    EXPECT_EQ(model.Caption(), "Edit Variable Node");
    EXPECT_TRUE(model.Locked());
    EXPECT_FALSE(model.ObjectEditable());
    EXPECT_EQ(model.SdText(), "N/A");
    const float before = doc.GetDefaultOffsetSd(7);
    // Empty offsets and N/A are no numbers, yet they pass: for a locked reference point just the
    // name is taken from the entry.
    EXPECT_FALSE(model.Accept({"Origin", 7, "N/A", "", "", "N/A"}));
    const std::uint8_t* node = NodeOf(model.Item());
    EXPECT_STREQ(reinterpret_cast<const char*>(node + 8), "Origin");
    for (std::size_t at : {32u, 36u, 40u, 44u, 48u, 52u})
        EXPECT_EQ(F32(node, at), 0.0f);
    // N/A must not find its way into the default SD of the object, unlike the SD of an ordinary
    // node.
    EXPECT_EQ(doc.GetDefaultOffsetSd(7), before);
}

TEST_F(NodeDialogs, EditedAntennaMovesThePositionSystemsCopy)
{
    sItemData gps = svc::SystemItem(12, 500, "GPS");
    // Word 3 of block 258 names antenna node 71, which ties this system to the node being edited.
    // The other system names node 99 in its own block and must stay as it is.
    AddItemRecordBlock(&gps, 258, Blk(258, 700).W(3, 71).Bytes().data(), 700);
    sItemData other = svc::SystemItem(12, 501, "Other");
    AddItemRecordBlock(&other, 73, Blk(73, 40).W(1, 99).Bytes().data(), 40);
    const int gpsIndex = Add(std::move(gps));
    const int otherIndex = Add(std::move(other));

    VariableNodeModel model(doc, kModeEdit, antennaIndex);
    EXPECT_EQ(model.OffsetText(1), "2.000");
    EXPECT_FLOAT_EQ(std::stof(model.SdText()), doc.GetDefaultOffsetSd(7));  // record SD 0: the default
    EXPECT_FALSE(model.Accept({"Antenna", 7, "4", "5", "6", "0.1"}));
    // The copied offsets lie one after the other from byte 608: 4 at 608, 5 at 612 and 6 at 616.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(F32(GetItemRecordBlock(doc.items[gpsIndex], 258, 1), 608 + 4 * i), 4.0f + i);
    EXPECT_EQ(F32(GetItemRecordBlock(doc.items[otherIndex], 73, 1), 16), 0.0f);
}

TEST_F(NodeDialogs, PolarConvention)
{
    // The convention comes from a document item, which is added before the model is built.
    Add(Item(24, {Blk(24, 32).W(4, 0).W(6, 1)}));
    VariableNodeModel model(doc, kModeEdit, antennaIndex);
    EXPECT_EQ(model.OffsetLabel(0), "Radial distance:");
    EXPECT_EQ(model.OffsetLabel(1), "Angle:");
    EXPECT_EQ(model.UnitLabel(1), "Grads");
    EXPECT_FALSE(model.Accept({"Antenna", 7, "4", "5", "6", "0.1"}));
    const std::uint8_t* node = NodeOf(model.Item());
    EXPECT_EQ(F32(node, 44), 0.1f);
    // The middle value is an angle here, so the typed 0.1, a length, does not fit it. It gets the
    // default SD for an angle in the document's units, while the distance and the height keep 0.1.
    EXPECT_EQ(F32(node, 48), GetDefaultObservationSdInUnits(8, 3, 0.0, doc.units));
    EXPECT_EQ(F32(node, 52), 0.1f);
}

TEST_F(NodeDialogs, LinkListsAndChecks)
{
    LinkModel model(doc, kModeNew, -1);
    EXPECT_EQ(model.Caption(), "New Link Definition");
    // This pointer is read again after the later Accept calls, so the test relies on the model
    // writing into the same block.
    const std::uint8_t* link = model.Item().GetBlock(230, 1);
    EXPECT_EQ(I32(link, 0), -1);
    EXPECT_EQ(I32(link, 20), -1);
    LinkModel::Lists lists = model.Initial();
    EXPECT_EQ(lists.object1, -1);
    EXPECT_TRUE(lists.nodes1.empty());

    // Object 1 leaves the second list; a reference point at one end hides the other's.
    lists = model.Rebuild(7, 8, 70, -1);
    EXPECT_EQ(svc::Data(lists.objects2), std::vector<std::int32_t>{8});
    EXPECT_EQ(svc::Data(lists.nodes1), (std::vector<std::int32_t>{70, 71}));
    EXPECT_TRUE(lists.nodes2.empty());  // the tug has only its reference point

    using F = LinkModel::Field;
    // The rows follow the order of the checks. Rows with object 8 also break the last rule, since
    // the tug has one node, yet they report the earlier fault.
    struct Case {
        std::int32_t o1, o2, n1, n2;
        const char* message;
        F field;
    } cases[] = {
        {-1, 8, 70, 80, "Please select a valid object", F::Object1},
        {7, -1, 70, 80, "Please select a valid object", F::Object2},
        {7, 7, 70, 71, "An object cannot be linked to itself.\nPlease select a different object.", F::Object2},
        {7, 8, -1, 80, "Please select a valid node", F::Node1},
        {7, 8, 71, -1, "Please select a valid node", F::Node2},
        {7, 8, 71, 71, "A node cannot be linked to itself.\nPlease select a different node.", F::Node2},
        {7, 8, 71, 80,
         "Object 2 only contains one node. Please add another node.\n"
         "Failing to do so may lead to unpredictable results.",
         F::Node2},
    };
    for (const Case& c : cases) {
        const auto refused = model.Accept(c.o1, c.o2, c.n1, c.n2);
        ASSERT_TRUE(refused) << c.message;
        EXPECT_EQ(refused->message, c.message);
        EXPECT_EQ(refused->field, c.field);
    }
    EXPECT_EQ(I32(link, 0), -1);
    // The tug gets its second node after the model was built and the same model now accepts the
    // link, so the nodes are counted in the document at the time of the call.
    Add(Item(typeVariableNode, {svc::VariableNode(81, 8, "Winch", 0, -5, 1)}));
    EXPECT_FALSE(model.Accept(7, 8, 71, 81));
    EXPECT_EQ(I32(link, 0), 71);
    EXPECT_EQ(I32(link, 4), 81);

    // An edited link opens on its nodes; a node that is gone leaves its end empty.
    const int linkIndex = Add(Item(typeObjectLink, {Blk(230, 112).W(0, 71).W(1, 555)}));
    // A link stores node ids, so the objects are found through the nodes: 71 leads to ship 7,
    // while 555 leads nowhere and both its object and its node become -1.
    LinkModel edit(doc, kModeEdit, linkIndex);
    lists = edit.Initial();
    EXPECT_EQ(lists.object1, 7);
    EXPECT_EQ(lists.node1, 71);
    EXPECT_EQ(lists.object2, -1);
    EXPECT_EQ(lists.node2, -1);
}

TEST_F(NodeDialogs, NodeListFilters)
{
    const auto ids = [&](const NodeSelection& s) {
        std::vector<std::int32_t> out;
        for (const NodeRow& r : ListNodes(doc, s))
            out.push_back(r.nodeId);
        return out;
    };
    NodeSelection s;
    EXPECT_EQ(ids(s), (std::vector<std::int32_t>{70, 71, 80, 90}));
    s.kind = 33;
    EXPECT_EQ(ids(s), (std::vector<std::int32_t>{70, 71, 80}));
    s.kind = 41;
    EXPECT_EQ(ids(s), std::vector<std::int32_t>{90});
    s.kind = 42;
    EXPECT_TRUE(ids(s).empty());
    s.kind = 0;
    s.requiredObject = 7;
    s.excluded = {70};
    EXPECT_EQ(ids(s), std::vector<std::int32_t>{71});  // fixed nodes have no object
    // Clears the earlier filters, which would otherwise combine with the new ones.
    s = {};
    s.excludedObject = 7;
    s.preselected = 90;
    int row = -1;
    ListNodes(doc, s, &row);
    EXPECT_EQ(ids(s), (std::vector<std::int32_t>{80, 90}));
    // The row counts within the filtered list: with ship 7 left out the nodes are 80 and 90, so
    // node 90 is at row 1. Without an object, the fixed node passes this filter.
    EXPECT_EQ(row, 1);
    const NodeButtons b = NodeButtonsFor(42);
    EXPECT_TRUE(b.station);
    EXPECT_FALSE(b.variable || b.fixed);
    EXPECT_TRUE(NodeButtonsFor(0).variable && NodeButtonsFor(0).fixed);
}

TEST_F(NodeDialogs, DialogsRefuseWithAWarningAndKeepTheirCopy)
{
    VariableNodeDialog dialog(doc, kModeEdit, antennaIndex);
    // Widgets are looked up by object name, and findChild returns null for a name that does not
    // exist, so renaming one in the dialog breaks these lines.
    dialog.findChild<QLineEdit*>("name")->setText("");
    dialog.accept();
    // Rejected is also the result of a QDialog that has not been closed yet, so this means that
    // accept() did not go through.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    ASSERT_EQ(prompt->Questions().size(), 1u);
    // The dialog puts the field's label before the model's message and lowers its first letter.
    EXPECT_EQ(prompt->Questions()[0].text, "Name: please enter a name");
    dialog.findChild<QLineEdit*>("name")->setText("Mast");
    // A value out of its range names its field.
    dialog.findChild<QLineEdit*>("sd")->setText("0");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(prompt->Questions().back().text, "A-priori SD: please enter a value between 0 and 9999");
    dialog.findChild<QLineEdit*>("sd")->setText("0.5");
    dialog.findChild<QLineEdit*>("offsetZ")->setText("9");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(F32(dialog.model().Item().GetBlock(201, 1), 40), 9.0f);
    // The document's own record changes only when the launcher stores the item.
    EXPECT_EQ(F32(GetItemRecordBlock(doc.items[antennaIndex], 201, 1), 40), 3.0f);

    LinkDialog link(doc, kModeNew, -1);
    link.accept();
    EXPECT_EQ(link.result(), QDialog::Rejected);
    EXPECT_EQ(prompt->Questions().back().text, "Link point 1 object: please select a valid object");

    NodeSelection s;
    s.kind = 33;
    SelectNodesDialog select(doc, s);
    auto* list = select.findChild<QListWidget*>("nodes");
    ASSERT_EQ(list->count(), 3);
    EXPECT_FALSE(select.findChild<QPushButton*>("addFixedNode")->isEnabled());
    // Rows follow the filtered nodes 70, 71 and 80, so rows 1 and 2 are nodes 71 and 80.
    list->item(1)->setSelected(true);
    list->item(2)->setSelected(true);
    select.accept();
    EXPECT_EQ(select.chosen(), (std::vector<std::int32_t>{71, 80}));
}

}  // namespace
