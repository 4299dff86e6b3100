#include <gtest/gtest.h>

#include <QPushButton>
#include <QTreeWidget>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "controls/wizard/SheetHarness.h"
#include "document/TamsoraDoc.h"
#include "document/tests/ServicesFixture.h"
#include "platform/Prompt.h"
#include "system-editors/core/ObsGyroPageRules.h"
#include "system-editors/sheet/QtSystemEditors.h"
#include "system-editors/definition/SystemPageDefinition.h"
#include "system-editors/sheet/SystemPageDialogs.h"
#include "system-editors/sheet/SystemPages.h"
#include "system-editors/sheet/SystemWizSheet.h"
#include "system-editors/core/TargetsRules.h"
#include "system-editors/tests/PageTestSupport.h"
#include "systems/drivers/tests/DriverCatalogueFolders.h"

using namespace Zel::SystemEditors;
using svc::Blk;
using svc::Item;
using Zel::Controls::SheetHarness;
using Zel::Controls::SystemPage;
using Zel::Controls::WizardButtons;

namespace {

TargetEntry Entry(std::string slot1, std::string slot2, bool older = false)
{
    TargetEntry e;
    e.slot1 = std::move(slot1);
    e.slot2 = std::move(slot2);
    e.olderForm = older;
    return e;
}

TEST(TargetsRules, ListChecks)
{
    const std::string none = kNoSlotQuestion, same = kSameSlotQuestion;
    struct Case {
        std::int32_t itemType;
        std::int32_t slotCount;
        std::vector<TargetEntry> entries;
        std::vector<bool> answers;
        std::vector<std::string> asked;
        std::vector<std::string> warned;
        bool result;
    } cases[] = {
        {typeUSBLTarget, 0, {}, {true}, {"A valid node is required.\nAre you sure you want to continue?"}, {}, true},
        {typeDCS, 0, {}, {false}, {"A valid observation is required.\nAre you sure you want to continue?"}, {}, false},
        {typeMTXNode, 0, {}, {}, {}, {"Please select a valid transducer."}, false},
        {typeUSBLTarget, 2, {Entry("1", "23"), Entry("12", "3")}, {}, {}, {}, true},  // pairs, not "123"
        {typeUSBLTarget, 2, {Entry("1", "2"), Entry("1", "2")}, {false}, {same}, {}, false},
        // A Yes to a missing slot still checks for repeated slots.
        {typeUSBLTarget, 1, {Entry("", ""), Entry("4", ""), Entry("4", "")}, {true, true}, {none, same}, {}, true},
        {typeUSBLTarget, 1, {Entry("", ""), Entry("", "")}, {false}, {none}, {}, false},
        // The older form is a run of its own.
        {typeUSBLTarget, 1, {Entry("4", ""), Entry("4", "", true)}, {}, {}, {}, true},
        {typeMTXNode, 0, {Entry("", "")}, {}, {}, {}, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> asked, warned;
        std::size_t next = 0;
        const bool result = CheckTargetList(
            c.entries, c.itemType, c.slotCount,
            [&](const std::string& q) {
                asked.push_back(q);
                return next < c.answers.size() ? static_cast<bool>(c.answers[next++]) : true;
            },
            [&](const std::string& w) { warned.push_back(w); });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(warned, c.warned);
    }
}

TEST(TargetsRules, EntriesAndSlots)
{
    std::vector<std::unique_ptr<CItemData>> items;
    items.push_back(NewUsblTarget(7, 3, 70));
    auto old = std::make_unique<CItemData>(typeUSBLTarget);
    std::vector<std::uint8_t> block(40);
    const std::int32_t node = 71;
    std::memcpy(block.data() + 8, &node, 4);
    std::memcpy(block.data() + 12, "A", 1);
    old->AddBlock(128, block.data(), 40);
    items.push_back(std::move(old));
    items.push_back(std::make_unique<CItemData>(typeObservation));
    SetTargetSlots(*items[0], typeUSBLTarget, 2, "SLOT-12345678", "B");
    SetTargetSlots(*items[1], typeUSBLTarget, 1, "C", "ignored");
    const auto entries = CollectTargets(items, typeUSBLTarget);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].nodeId, 70);
    EXPECT_EQ(entries[0].slot1, "SLOT-12345");
    EXPECT_EQ(entries[0].slot2, "B");
    EXPECT_FALSE(entries[0].olderForm);
    EXPECT_EQ(entries[1].nodeId, 71);
    EXPECT_EQ(entries[1].slot1, "C");
    EXPECT_EQ(entries[1].slot2, "");
    EXPECT_TRUE(entries[1].olderForm);
    const std::uint8_t* b = items[0]->GetBlock(260, 1);
    std::int32_t w[4];
    std::memcpy(w, b, 16);
    EXPECT_EQ(w[0], 1);
    EXPECT_EQ(w[1], 7);
    EXPECT_EQ(w[2], 3);
    EXPECT_EQ(w[3], 70);
    EXPECT_EQ(b[26], 0);  // the slot never runs into the next field
}

// Dialogs that answer from a script.
class ScriptedDialogs : public ISystemPageDialogs {
public:
    bool SelectNodes(QWidget*, const EditorContext&, int kind, const std::vector<std::int32_t>& excluded,
                     std::vector<std::int32_t>& chosen) override
    {
        selectKinds.push_back(kind);
        offeredExcluded = excluded;
        chosen = nodes;
        return true;
    }
    bool EditSlots(QWidget*, std::int32_t, const std::vector<std::string>&, std::string& slot1,
                   std::string& slot2) override
    {
        ++slotDialogs;
        slot1 = slotTexts.first;
        slot2 = slotTexts.second;
        return true;
    }
    std::vector<std::int32_t> nodes;
    std::pair<std::string, std::string> slotTexts{"1", "2"};
    std::vector<int> selectKinds;
    std::vector<std::int32_t> offeredExcluded;
    int slotDialogs = 0;
};

constexpr const char* kTargetDrivers = R"({"drivers": [{"id": 20007, "description": "Two Slot Usbl",
    "executable": "DrvUsbl.exe", "driver_type": "serial", "number_of_slots": 2}]})";

class TargetsPageTest : public pagetest::SheetFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Start(kTargetDrivers, {"DrvUsbl.exe"}));
        SetSystemPageDialogs(dialogs);
        doc->items.push_back(Item(typeVariableNode, {svc::VariableNode(71, 7, "Fish")}));
        doc->items.push_back(Item(typeVariableNode, {svc::VariableNode(72, 7, "Tow")}));
        doc->items.push_back(Item(typeVariableNode, {svc::VariableNode(73, 7, "Rov")}));
    }
    void TearDown() override
    {
        SetSystemPageDialogs(nullptr);
        SheetFixture::TearDown();
    }

    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
};

TEST_F(TargetsPageTest, UsblTargetsAddedEditedCheckedAndRemoved)
{
    CSystemWizSheet sheet(1, *doc, -1, 7);
    SheetHarness h(sheet);
    ASSERT_TRUE(h.selectData("type", 2));
    ASSERT_TRUE(h.selectData("driver", 20007));
    ASSERT_TRUE(h.setText("name", "Usbl"));
    ASSERT_TRUE(h.next());
    ASSERT_TRUE(h.selectData("transducer", 70));
    ASSERT_TRUE(h.next());
    ASSERT_TRUE(h.next());
    ASSERT_EQ(h.activePage(), static_cast<int>(SystemPage::Targets));
    EXPECT_EQ(h.title(), "USBL Targets");
    EXPECT_EQ(h.buttons(), (WizardButtons{true, false, true}));
    auto* list = h.control<QTreeWidget>("targets");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->columnCount(), 3);

    prompt->Push(Zel::IDNO);
    EXPECT_FALSE(h.finish());  // an empty list: No stays

    dialogs->nodes = {71, 72, 73};
    auto* page = h.page();
    QMetaObject::invokeMethod(page->findChild<QPushButton*>("add"), "click");
    EXPECT_EQ(dialogs->selectKinds, (std::vector<int>{0}));
    EXPECT_EQ(dialogs->slotDialogs, 1);  // for the last one only
    const auto& items = sheet.model().items;
    ASSERT_EQ(items.size(), 3u);
    for (const auto& item : items) {
        EXPECT_EQ(item->Record().type, typeUSBLTarget);
        const std::uint8_t* b = item->GetBlock(260, 1);
        ASSERT_NE(b, nullptr);
        std::int32_t objectId, number;
        std::memcpy(&objectId, b + 4, 4);
        std::memcpy(&number, b + 8, 4);
        EXPECT_EQ(objectId, 7);
        EXPECT_EQ(number, 1);
    }
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(2)->text(1), "1");
    EXPECT_EQ(list->topLevelItem(2)->text(2), "2");

    // Added again: the listed nodes are not offered.
    dialogs->nodes = {};
    QMetaObject::invokeMethod(page->findChild<QPushButton*>("add"), "click");
    EXPECT_EQ(dialogs->offeredExcluded, (std::vector<std::int32_t>{71, 72, 73}));

    // Two targets without slots: asked once; Yes goes on to finish.
    list->topLevelItem(0)->setSelected(true);
    list->topLevelItem(1)->setSelected(false);
    list->topLevelItem(2)->setSelected(false);
    prompt->Clear();
    prompt->Push(Zel::IDNO);
    EXPECT_FALSE(h.finish());
    ASSERT_EQ(prompt->Questions().size(), 1u);
    EXPECT_EQ(prompt->Questions()[0].text, kNoSlotQuestion);

    QMetaObject::invokeMethod(page->findChild<QPushButton*>("remove"), "click");
    ASSERT_EQ(sheet.model().items.size(), 2u);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->data(0, Qt::UserRole).toInt(), 0);
    EXPECT_EQ(list->topLevelItem(1)->data(0, Qt::UserRole).toInt(), 1);
}

}  // namespace
