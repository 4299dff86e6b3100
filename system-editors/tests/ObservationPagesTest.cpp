#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <cstring>

#include "controls/wizard/SheetHarness.h"
#include "database/items/ItemData.h"
#include "document/TamsoraDoc.h"
#include "document/tests/ServicesFixture.h"
#include "platform/Prompt.h"
#include "system-editors/core/NodeDialogRules.h"
#include "system-editors/observations/ObservationDialogs.h"
#include "system-editors/core/ObservationItems.h"
#include "system-editors/sheet/PageWidgets.h"
#include "system-editors/sheet/SystemPageDialogs.h"
#include "system-editors/observations/SystemPageObsLists.h"
#include "system-editors/sheet/SystemWizSheet.h"
#include "system-editors/tests/PageTestSupport.h"

namespace observation_pages_test {

using namespace Zel::SystemEditors;
using pagetest::F64;
using pagetest::I32;
using svc::Blk;
using svc::Item;
using Zel::Controls::SheetHarness;
using Zel::Controls::SystemPage;

namespace {

const char* Text(const std::uint8_t* b, std::size_t at) { return reinterpret_cast<const char*>(b + at); }

// Chooses the entry of `data` as the user does.
void Choose(QComboBox* box, int data)
{
    ASSERT_NE(box, nullptr);
    const int index = box->findData(data);
    ASSERT_GE(index, 0) << data;
    box->setCurrentIndex(index);
    emit box->activated(index);
}

void Click(QWidget* parent, const char* name)
{
    auto* b = parent->findChild<QPushButton*>(name);
    ASSERT_NE(b, nullptr) << name;
    ASSERT_TRUE(b->isEnabled()) << name;
    b->click();
}

class Dialogs : public ISystemPageDialogs {
public:
    bool ChooseNodes(QWidget*, const EditorContext&, const NodeSelection& selection,
                     std::vector<std::int32_t>& out) override
    {
        lastSelection = selection;
        out = chosen;
        return answer;
    }
    bool EditSlots(QWidget*, std::int32_t, const std::vector<std::string>&, std::string& s1, std::string& s2) override
    {
        s1 = slot1;
        s2 = slot2;
        return answer;
    }
    bool EditObservationName(QWidget*, std::int32_t, std::int32_t, std::string& name) override
    {
        presetName = name;
        if (!names.empty()) {
            name = names.front();
            names.erase(names.begin());
        }
        return answer;
    }
    bool EditObservationNameAndSlots(QWidget*, std::int32_t, std::int32_t slotCount, const std::vector<std::string>&,
                                     std::string& name, std::string& s1, std::string& s2, double& scale) override
    {
        presetName = name;
        lastSlotCount = slotCount;
        name = names.empty() ? name : names.front();
        s1 = slot1;
        s2 = slot2;
        scale = newScale;
        return answer;
    }
    bool DefineObservations(QWidget*, const EditorContext&, const DefineObservationsSetup& setup,
                            std::vector<ObsRecordBytes>& records) override
    {
        lastSetup = setup;
        given = records;
        if (define)
            define(records);
        return answer;
    }

    bool answer = true;
    std::vector<std::int32_t> chosen;
    NodeSelection lastSelection;
    std::vector<std::string> names;
    std::string presetName, slot1, slot2;
    double newScale = 1.0;
    std::int32_t lastSlotCount = -1;
    DefineObservationsSetup lastSetup;
    std::vector<ObsRecordBytes> given;
    std::function<void(std::vector<ObsRecordBytes>&)> define;
};

class ObservationPages : public pagetest::SheetFixture {
protected:
    void SetUp() override
    {
        dialogs = std::make_shared<Dialogs>();
        SetSystemPageDialogs(dialogs);
    }
    void TearDown() override
    {
        SetSystemPageDialogs(nullptr);
        pagetest::SheetFixture::TearDown();
    }
    void AddNodes()
    {
        doc->items.push_back(Item(typeVariableNode, {svc::VariableNode(71, 7, "Bow", 0, 5, 0)}));
        doc->items.push_back(Item(typeObject, {Blk(166).W(10, 8).T(4, "Buoy"), Blk(197).W(0, 8).W(1, 0)}));
        doc->items.push_back(Item(typeVariableNode, {svc::VariableNode(81, 8, "Top")}));
        doc->items.push_back(Item(typeVariableNode, {svc::VariableNode(82, 8, "Bottom", 0, 0, -2)}));
        doc->items.push_back(Item(typeFixedNode, {svc::FixedNode(90, "Pier")}));
        doc->items.push_back(Item(typeFixedNode, {svc::FixedNode(91, "Lock")}));
    }
    std::unique_ptr<CSystemWizSheet> Sheet(std::int32_t systemType, std::int32_t driver, SystemPage page)
    {
        auto sheet = std::make_unique<CSystemWizSheet>(1, *doc, -1, 7);
        sSysEntry& sys = sheet->model().item.Record().sys;
        sys.StampHeader();
        sys.SetSystemType(systemType);
        sys.SetDriverId(driver);
        sys.SetSystemId(5);
        sys.SetName("Sensors");
        sheet->setPages({static_cast<int>(page), static_cast<int>(SystemPage::ObsParam)});
        return sheet;
    }
    std::shared_ptr<Dialogs> dialogs;
};

constexpr const char* kDrivers = R"({"drivers": [
  {"id": 100001, "description": "Nav One Slot", "executable": "DrvNav.exe", "driver_type": "serial",
   "number_of_slots": 1},
  {"id": 239901, "description": "Misc Two Slots", "executable": "DrvMisc.exe", "driver_type": "serial",
   "number_of_slots": 2},
  {"id": 220001, "description": "Gauge", "executable": "DrvTide.exe", "driver_type": "serial"}]})";

TEST_F(ObservationPages, DefineObservationsDialogAddsToNodesAndChecksNames)
{
    ASSERT_NO_FATAL_FAILURE(Start(kDrivers, {"DrvNav.exe", "DrvMisc.exe", "DrvTide.exe"}));
    AddNodes();
    DefineObservationsSetup setup;
    setup.objectId = 7;
    setup.systemType = 10;
    setup.systemId = 5;
    setup.systemName = "Nav";
    DefineObservationsDialog dialog(*doc, setup, {}, SystemPageDialogs());
    auto* object = dialog.findChild<QComboBox*>("object");
    EXPECT_EQ(ComboData(object), 7);
    EXPECT_FALSE(object->isEnabled());  // the page fixes the object
    auto* list = dialog.findChild<QTreeWidget*>("toNodes");
    EXPECT_FALSE(list->isEnabled());

    // OK checks in order.
    dialog.accept();
    ASSERT_FALSE(prompt->Questions().empty());
    EXPECT_EQ(prompt->Questions().back().text, "Please select a valid observation type");
    ASSERT_NO_FATAL_FAILURE(Choose(dialog.findChild<QComboBox*>("type"), 1));
    dialog.accept();
    EXPECT_EQ(prompt->Questions().back().text, "Please select a valid node");
    ASSERT_NO_FATAL_FAILURE(Choose(dialog.findChild<QComboBox*>("atNode"), 70));
    EXPECT_TRUE(list->isEnabled());

    dialogs->chosen = {81, 82};
    dialogs->names = {"Top range"};
    ASSERT_NO_FATAL_FAILURE(Click(&dialog, "add"));
    EXPECT_EQ(dialogs->lastSelection.kind, 0);
    EXPECT_FALSE(dialogs->lastSelection.single);
    EXPECT_TRUE(dialogs->lastSelection.excluded.count(70));
    EXPECT_TRUE(dialogs->lastSelection.excluded.count(71));
    EXPECT_FALSE(dialogs->lastSelection.excluded.count(90));  // fixed nodes only for layback systems
    ASSERT_EQ(dialog.records().size(), 2u);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_FALSE(dialog.findChild<QComboBox*>("type")->isEnabled());  // the location is locked

    // The name dialog ran for the top row (the last record), the other is still unnamed.
    EXPECT_EQ(ObsName(dialog.records()[1]), "Top range");
    EXPECT_EQ(ObsToNode(dialog.records()[1]), 82);
    EXPECT_EQ(ObsToNode2(dialog.records()[1]), -1);
    prompt->Clear();
    dialog.accept();
    ASSERT_EQ(prompt->Questions().size(), 1u);
    EXPECT_EQ(prompt->Questions()[0].text, "Please enter a name");
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(list->selectedItems().size(), 1);
    EXPECT_EQ(list->selectedItems()[0]->data(0, Qt::UserRole).toULongLong(), 0u);

    dialog.findChild<QLineEdit*>("name")->setText("Bottom range");
    ASSERT_NO_FATAL_FAILURE(Click(&dialog, "applyName"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(ObsName(dialog.records()[0]), "Bottom range");
    for (const auto& r : dialog.records()) {
        EXPECT_EQ(I32(r.data(), 4), 0);  // new records are numbered by the page
        EXPECT_EQ(ObsAtNode(r), 70);
        EXPECT_EQ(I32(r.data(), 44), 5);
    }

    // Layback systems leave every fixed node out of the choice.
    setup.systemType = 24;
    DefineObservationsDialog layback(*doc, setup, {}, SystemPageDialogs());
    ASSERT_NO_FATAL_FAILURE(Choose(layback.findChild<QComboBox*>("type"), 97));
    ASSERT_NO_FATAL_FAILURE(Choose(layback.findChild<QComboBox*>("atNode"), 70));
    dialogs->chosen = {};
    ASSERT_NO_FATAL_FAILURE(Click(&layback, "add"));
    EXPECT_TRUE(dialogs->lastSelection.excluded.count(90));
    EXPECT_TRUE(dialogs->lastSelection.excluded.count(91));
}

// The name the dialog gave for a type follows a new type; a typed one stays. OK refuses
// the name of another observation of the system.
TEST_F(ObservationPages, DefineObservationsDialogNamesFollowTheTypeAndStayTheirOwn)
{
    ASSERT_NO_FATAL_FAILURE(Start(kDrivers, {"DrvNav.exe", "DrvMisc.exe", "DrvTide.exe"}));
    AddNodes();
    DefineObservationsSetup setup;
    setup.objectId = 7;
    setup.systemType = 36;
    setup.systemId = 5;
    setup.systemName = "Dredge";
    ObsRecordBytes density = NewObservation(82, 70, -1, 5, "Dredge");
    SetObsName(density, "Density");
    DefineObservationsDialog dialog(*doc, setup, {density}, SystemPageDialogs());
    auto* name = dialog.findChild<QLineEdit*>("name");
    ASSERT_NO_FATAL_FAILURE(Choose(dialog.findChild<QComboBox*>("atNode"), 70));
    ASSERT_NO_FATAL_FAILURE(Choose(dialog.findChild<QComboBox*>("type"), 86));
    EXPECT_EQ(name->text(), "Weight");
    ASSERT_NO_FATAL_FAILURE(Choose(dialog.findChild<QComboBox*>("type"), 82));
    EXPECT_EQ(name->text(), "Density");
    prompt->Clear();
    dialog.accept();
    ASSERT_EQ(prompt->Questions().size(), 1u);
    EXPECT_EQ(prompt->Questions()[0].text,
              "An observation of this system is already named \"Density\". Please enter another name");
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    name->setText("Mixture density");
    ASSERT_NO_FATAL_FAILURE(Choose(dialog.findChild<QComboBox*>("type"), 86));
    EXPECT_EQ(name->text(), "Mixture density");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(dialog.records().size(), 2u);
    EXPECT_EQ(ObsName(dialog.records()[1]), "Mixture density");

    // Edit mode: a default name follows the type the record gets.
    setup.editMode = true;
    setup.otherNames = {"Hopper Level"};
    ObsRecordBytes weight = NewObservation(86, 70, -1, 5, "Dredge");
    SetObsName(weight, "Weight");
    DefineObservationsDialog edit(*doc, setup, {weight}, SystemPageDialogs());
    ASSERT_NO_FATAL_FAILURE(Choose(edit.findChild<QComboBox*>("type"), 82));
    EXPECT_EQ(edit.findChild<QLineEdit*>("name")->text(), "Density");
    edit.accept();
    EXPECT_EQ(edit.result(), QDialog::Accepted);
    EXPECT_EQ(ObsName(edit.records()[0]), "Density");
    EXPECT_EQ(ObsType(edit.records()[0]), 82);
}

TEST_F(ObservationPages, DefineObservationsDialogEditModeRefusesSameNodes)
{
    ASSERT_NO_FATAL_FAILURE(Start(kDrivers, {"DrvNav.exe", "DrvMisc.exe", "DrvTide.exe"}));
    AddNodes();
    DefineObservationsSetup setup;
    setup.objectId = 7;
    setup.systemType = 10;
    setup.editMode = true;
    ObsRecordBytes angle = NewObservation(8, 70, 71, 5, "Nav");
    SetObsName(angle, "Angle");
    Zel::le::SetI32(angle, 4, 44);
    DefineObservationsDialog dialog(*doc, setup, {angle}, SystemPageDialogs());
    EXPECT_EQ(dialog.windowTitle(), "Edit Observation");
    EXPECT_EQ(dialog.findChild<QPushButton*>("add")->text(), "Edit...");
    EXPECT_EQ(ComboData(dialog.findChild<QComboBox*>("type")), 8);
    EXPECT_EQ(ComboData(dialog.findChild<QComboBox*>("atNode")), 70);
    ASSERT_EQ(dialog.findChild<QTreeWidget*>("toNodes")->topLevelItemCount(), 1);

    ASSERT_NO_FATAL_FAILURE(Choose(dialog.findChild<QComboBox*>("atNode"), 71));
    dialog.accept();
    ASSERT_FALSE(prompt->Questions().empty());
    EXPECT_EQ(prompt->Questions().back().text, "Identical At and To Nodes are not allowed");
    EXPECT_NE(dialog.result(), QDialog::Accepted);

    // "Edit..." takes the first chosen node, as to node 2 for an angle.
    ASSERT_NO_FATAL_FAILURE(Choose(dialog.findChild<QComboBox*>("atNode"), 70));
    dialogs->chosen = {81, 82};
    ASSERT_NO_FATAL_FAILURE(Click(&dialog, "add"));
    EXPECT_TRUE(dialogs->lastSelection.single);
    ASSERT_EQ(dialog.records().size(), 1u);
    EXPECT_EQ(ObsToNode(dialog.records()[0]), 0);
    EXPECT_EQ(ObsToNode2(dialog.records()[0]), 81);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(I32(dialog.records()[0].data(), 4), 44);
    EXPECT_EQ(ObsName(dialog.records()[0]), "Angle");

    setup.driverDefined = true;
    DefineObservationsDialog generic(*doc, setup, {angle}, SystemPageDialogs());
    EXPECT_EQ(generic.windowTitle(), "Edit Observation - Generic");
}

TEST_F(ObservationPages, DefinitionPageAddsEditsRemovesAndChecks)
{
    ASSERT_NO_FATAL_FAILURE(Start(kDrivers, {"DrvNav.exe", "DrvMisc.exe", "DrvTide.exe"}));
    AddNodes();
    auto sheet = Sheet(10, 100001, SystemPage::ObsDefinition);
    SheetHarness h(*sheet);
    EXPECT_EQ(h.title(), "Observation Definition");
    auto* page = h.page();
    auto* list = h.control<QTreeWidget>("observations");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->headerItem()->text(1), "Slot 1");
    EXPECT_EQ(ComboData(h.control<QComboBox>("object")), 7);  // the sheet's object

    // Empty list: Next is refused.
    EXPECT_FALSE(h.next());
    EXPECT_EQ(prompt->Questions().back().text, "Please define a valid observation");

    dialogs->define = [](std::vector<ObsRecordBytes>& records) {
        auto a = NewObservation(1, 70, 81, 5, "Sensors");
        SetObsName(a, "Range A");
        auto b = NewObservation(1, 70, 82, 5, "Sensors");
        SetObsName(b, "Range B");
        records.push_back(a);
        records.push_back(b);
    };
    ASSERT_NO_FATAL_FAILURE(Click(page, "add"));
    EXPECT_EQ(dialogs->lastSetup.objectId, 7);
    EXPECT_EQ(dialogs->lastSetup.systemType, 10);
    EXPECT_FALSE(dialogs->lastSetup.editMode);
    auto& items = sheet->model().items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(I32(items[0]->GetBlock(65, 1), 4), 31);
    EXPECT_EQ(I32(items[1]->GetBlock(65, 1), 4), 32);
    EXPECT_EQ(I32(items[0]->GetBlock(68, 1), 28), 2);
    EXPECT_DOUBLE_EQ(F64(items[0]->GetBlock(68, 1), 32), 1.0);
    EXPECT_FALSE(h.control("object")->isEnabled());
    ASSERT_EQ(list->topLevelItemCount(), 2);

    // The second add hands the dialog both records; dropping one removes its item.
    dialogs->define = [](std::vector<ObsRecordBytes>& records) { records.erase(records.begin()); };
    ASSERT_NO_FATAL_FAILURE(Click(page, "add"));
    ASSERT_EQ(dialogs->given.size(), 2u);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(I32(items[0]->GetBlock(65, 1), 4), 32);

    // Edit replaces the definition; the parameter record takes the type.
    list->clearSelection();
    list->topLevelItem(0)->setSelected(true);
    dialogs->define = [](std::vector<ObsRecordBytes>& records) {
        SetObsTypeAndAtNode(records[0], 49, 71);
        SetObsName(records[0], "Vertical");
    };
    ASSERT_NO_FATAL_FAILURE(Click(page, "edit"));
    EXPECT_TRUE(dialogs->lastSetup.editMode);
    EXPECT_EQ(I32(items[0]->GetBlock(65, 1), 0), 49);
    EXPECT_EQ(I32(items[0]->GetBlock(68, 1), 0), 49);
    EXPECT_STREQ(Text(items[0]->GetBlock(65, 1), 8), "Vertical");

    // Slot chooser and Edit Slot write slot 1 of the selected observation.
    list->clearSelection();
    list->topLevelItem(0)->setSelected(true);
    dialogs->slot1 = "GGA";
    ASSERT_NO_FATAL_FAILURE(Click(page, "editSlot"));
    EXPECT_STREQ(Text(items[0]->GetBlock(65, 1), 79), "GGA");
    EXPECT_EQ(list->topLevelItem(0)->text(1), "GGA");
    EXPECT_GE(h.control<QComboBox>("slotChooser1")->findText("GGA"), 0);

    // Next: the list check passes, the system sits on an object.
    prompt->Clear();
    EXPECT_TRUE(h.next());
    EXPECT_TRUE(prompt->Questions().empty());
    EXPECT_EQ(sheet->model().item.Record().type, typeObjectSystem);
}

TEST_F(ObservationPages, DefinitionPageLaybackAtFixedLocationCannotAdd)
{
    ASSERT_NO_FATAL_FAILURE(Start(kDrivers, {"DrvNav.exe", "DrvMisc.exe", "DrvTide.exe"}));
    auto sheet = Sheet(24, 100001, SystemPage::ObsDefinition);
    sheet->model().objectSelection = -1;
    SheetHarness h(*sheet);
    ASSERT_TRUE(h.selectData("object", 0));
    EXPECT_FALSE(h.control("add")->isEnabled());
    ASSERT_TRUE(h.selectData("object", 7));
    EXPECT_TRUE(h.control("add")->isEnabled());
}

TEST_F(ObservationPages, GenericPageAddsAndEdits)
{
    ASSERT_NO_FATAL_FAILURE(Start(kDrivers, {"DrvNav.exe", "DrvMisc.exe", "DrvTide.exe"}));
    auto sheet = Sheet(23, 239901, SystemPage::ObsGeneric);
    SheetHarness h(*sheet);
    EXPECT_EQ(h.title(), "Generic Observation Definition");
    auto* page = h.page();
    auto* list = h.control<QTreeWidget>("observations");
    EXPECT_EQ(list->headerItem()->text(1), "Scale Factor");
    EXPECT_EQ(list->headerItem()->text(3), "Slot 2");
    EXPECT_FALSE(h.control("edit")->isEnabled());

    dialogs->names = {"Pressure"};
    dialogs->slot1 = "P";
    dialogs->slot2 = "Q";
    dialogs->newScale = 0.5;
    ASSERT_NO_FATAL_FAILURE(Click(page, "add"));
    EXPECT_EQ(dialogs->presetName, "Generic");
    EXPECT_EQ(dialogs->lastSlotCount, 2);
    auto& items = sheet->model().items;
    ASSERT_EQ(items.size(), 1u);
    const std::uint8_t* d = items[0]->GetBlock(65, 1);
    EXPECT_EQ(I32(d, 0), 61);
    EXPECT_EQ(I32(d, 4), 31);
    EXPECT_EQ(I32(d, 40), 26);
    EXPECT_STREQ(Text(d, 8), "Pressure");
    EXPECT_STREQ(Text(d, 79), "P");
    EXPECT_STREQ(Text(d, 90), "Q");
    EXPECT_DOUBLE_EQ(F64(items[0]->GetBlock(68, 1), 32), 0.5);
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(1), "0.500000");

    // An empty name adds nothing.
    dialogs->names = {""};
    ASSERT_NO_FATAL_FAILURE(Click(page, "add"));
    EXPECT_EQ(items.size(), 1u);

    list->topLevelItem(0)->setSelected(true);
    dialogs->names = {"Humidity"};
    dialogs->slot1 = "P";
    dialogs->slot2 = "P";
    dialogs->newScale = 2.0;
    ASSERT_NO_FATAL_FAILURE(Click(page, "edit"));
    EXPECT_EQ(dialogs->presetName, "Pressure");
    EXPECT_STREQ(Text(items[0]->GetBlock(65, 1), 8), "Humidity");
    EXPECT_DOUBLE_EQ(F64(items[0]->GetBlock(68, 1), 32), 2.0);

    // Next runs the list check (a second observation with the same slots asks).
    dialogs->names = {"Wind"};
    ASSERT_NO_FATAL_FAILURE(Click(page, "add"));
    prompt->Clear();
    prompt->Push(Zel::IDNO);
    EXPECT_FALSE(h.next());
    ASSERT_EQ(prompt->Questions().size(), 1u);
    EXPECT_EQ(prompt->Questions()[0].text, "The same slot id is used more than once.\nDo you want to continue?");
    prompt->Push(Zel::IDYES);
    EXPECT_TRUE(h.next());
    EXPECT_EQ(sheet->model().item.Record().type, typeSystem);
}

TEST_F(ObservationPages, TidePageAddsTideAndGenericObservations)
{
    ASSERT_NO_FATAL_FAILURE(Start(kDrivers, {"DrvNav.exe", "DrvMisc.exe", "DrvTide.exe"}));
    AddNodes();
    auto sheet = Sheet(22, 220001, SystemPage::ObsTide);
    SheetHarness h(*sheet);
    EXPECT_EQ(h.title(), "Tide Gauge Observation Parameters");
    auto* page = h.page();
    auto* list = h.control<QTreeWidget>("observations");
    EXPECT_EQ(list->headerItem()->text(1), "Fixed Node");
    EXPECT_EQ(list->columnCount(), 2);  // no slot columns

    dialogs->chosen = {90, 91};
    ASSERT_NO_FATAL_FAILURE(Click(page, "addTide"));
    EXPECT_EQ(dialogs->lastSelection.kind, 41);
    auto& items = sheet->model().items;
    ASSERT_EQ(items.size(), 2u);
    const std::uint8_t* d = items[0]->GetBlock(65, 1);
    EXPECT_EQ(I32(d, 0), 59);
    EXPECT_EQ(I32(d, 28), 90);
    EXPECT_STREQ(Text(d, 8), "Pier");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(1)->text(1), "Lock");

    // The nodes in use are left out of the next choice.
    dialogs->chosen = {};
    ASSERT_NO_FATAL_FAILURE(Click(page, "addTide"));
    EXPECT_TRUE(dialogs->lastSelection.excluded.count(90));
    EXPECT_TRUE(dialogs->lastSelection.excluded.count(91));

    // Edit Tide with two chosen nodes changes nothing; with one it takes node and name.
    list->topLevelItem(0)->setSelected(true);
    dialogs->chosen = {90, 91};
    ASSERT_NO_FATAL_FAILURE(Click(page, "editTide"));
    EXPECT_TRUE(dialogs->lastSelection.single);
    EXPECT_EQ(dialogs->lastSelection.preselected, 90);
    EXPECT_TRUE(dialogs->lastSelection.excluded.count(91));
    EXPECT_EQ(I32(items[0]->GetBlock(65, 1), 28), 90);

    // Add Generic asks first; No adds nothing.
    prompt->Clear();
    prompt->Push(Zel::IDNO);
    ASSERT_NO_FATAL_FAILURE(Click(page, "addGeneric"));
    ASSERT_EQ(prompt->Questions().size(), 1u);
    EXPECT_EQ(prompt->Questions()[0].text, kAddGenericQuestion);
    EXPECT_EQ(items.size(), 2u);
    prompt->Push(Zel::IDYES);
    dialogs->names = {"Barometer"};
    ASSERT_NO_FATAL_FAILURE(Click(page, "addGeneric"));
    EXPECT_EQ(dialogs->presetName, "Generic");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(I32(items[2]->GetBlock(65, 1), 0), 61);
    EXPECT_EQ(list->topLevelItem(2)->text(1), "Undefined");

    // Remove drops the selected items.
    list->clearSelection();
    list->topLevelItem(1)->setSelected(true);
    ASSERT_NO_FATAL_FAILURE(Click(page, "remove"));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_STREQ(Text(items[1]->GetBlock(65, 1), 8), "Barometer");
    EXPECT_TRUE(h.next());
    EXPECT_EQ(sheet->model().item.Record().type, typeSystem);
}

TEST(ObservationDialogs, SlotAndPropertyDialogs)
{
    auto prompt = std::make_shared<Zel::ScriptedPrompt>();
    Zel::SetPrompt(prompt);
    EditSlotDialog slotDialog(1, {"GGA", "VTG"}, "XYZ", "", nullptr);
    auto* list1 = slotDialog.findChild<QComboBox*>("slotList1");
    EXPECT_FALSE(list1->isHidden());
    EXPECT_TRUE(slotDialog.findChild<QLineEdit*>("slot1")->isHidden());
    EXPECT_EQ(list1->currentIndex(), -1);  // a preset text not among the values
    EXPECT_EQ(slotDialog.slot1(), "XYZ");
    list1->setCurrentIndex(1);
    emit list1->activated(1);
    EXPECT_EQ(slotDialog.slot1(), "VTG");

    EditSlotDialog none(0, {}, "", "", nullptr);
    EXPECT_FALSE(none.findChild<QLineEdit*>("slot1")->isEnabled());
    EXPECT_FALSE(none.findChild<QLineEdit*>("slot2")->isEnabled());

    ObsNameAndSlotDialog props(1, {"PRESSURE", "TEMPERATURE-LONG"}, true, nullptr);
    props.setValues("Generic", "", "", 1.0);
    EXPECT_EQ(props.findChild<QLineEdit*>("scale")->text(), "1.000000000");
    auto* pick = props.findChild<QComboBox*>("slotList1");
    EXPECT_EQ(pick->itemText(1), "TEMPERATUR");
    pick->setCurrentIndex(0);
    emit pick->activated(0);
    EXPECT_EQ(props.name(), "PRESSURE");
    EXPECT_EQ(props.slot1(), "PRESSURE");
    EXPECT_FALSE(props.findChild<QLineEdit*>("slot2")->isEnabled());
    props.findChild<QLineEdit*>("scale")->setText("0");
    props.accept();
    ASSERT_EQ(prompt->Questions().size(), 1u);
    EXPECT_EQ(prompt->Questions()[0].text, "Scale factor cannot be zero");
    EXPECT_NE(props.result(), QDialog::Accepted);
    props.findChild<QLineEdit*>("scale")->setText("1.0001");
    props.accept();
    EXPECT_EQ(props.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(props.scale(), 1.0001);

    ObservationNameDialog name("A name longer than sixteen", nullptr);
    EXPECT_EQ(name.name(), "A name longer th");
    Zel::SetPrompt(nullptr);
}

}  // namespace

}  // namespace observation_pages_test
