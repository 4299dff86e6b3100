/*
 * Tests manual layback observations at two levels. The rules tests build observation records
 * directly and read them back by byte offset, including how a name is cut and numbered to fit its
 * field. The page test runs the wizard page on a small document with two objects, and a stub in
 * place of the dialogs answers the add and edit buttons at once. Prompt and dialogs are set
 * globally, so that test installs them before the sheet exists and takes them away after the sheet
 * is gone.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTreeWidget>

#include <cstring>

#include "controls/wizard/SheetHarness.h"
#include "database/codesets/ObservationTypes.h"
#include "document/TamsoraDoc.h"
#include "document/tests/ServicesFixture.h"
#include "foundation/charset/Charset.h"
#include "platform/Prompt.h"
#include "system-editors/core/ManualLaybackRules.h"
#include "system-editors/sheet/QtSystemEditors.h"
#include "system-editors/sheet/SystemPageDialogs.h"
#include "system-editors/sheet/SystemPages.h"
#include "system-editors/sheet/SystemWizSheet.h"
#include "system-editors/tests/PageTestSupport.h"

using namespace Zel::SystemEditors;
using svc::Blk;
using svc::Item;
using Zel::Controls::SheetHarness;
using Zel::Controls::SystemPage;

namespace {

using pagetest::I32;

TEST(ManualLaybackRules, NewObservationAndRows)
{
    Zel::SurveyUnits units;
    std::vector<std::unique_ptr<CItemData>> items;
    items.push_back(NewLaybackObservation(31, 41, "Layback", "Fish", 70, 71, 0, units));
    // The second observation starts at node 72, so asking for the rows at 70 must give one row and
    // leave this one out.
    items.push_back(NewLaybackObservation(32, 41, "Layback", "Fish", 72, 73, 0, units));
    const std::uint8_t* d = items[0]->GetBlock(65, 1);
    const std::uint8_t* p = items[0]->GetBlock(68, 1);
    EXPECT_EQ(I32(d, 0), 60);
    EXPECT_EQ(I32(d, 4), 31);
    EXPECT_STREQ(reinterpret_cast<const char*>(d + 8), "Layback to Fish");
    EXPECT_EQ(I32(d, 28), 70);
    EXPECT_EQ(I32(d, 32), 71);
    EXPECT_EQ(I32(d, 36), -1);
    // Offset 4 holds the observation's own number, 31, and offset 44 the second argument, 41.
    EXPECT_EQ(I32(d, 44), 41);
    EXPECT_EQ(I32(p, 0), 60);
    EXPECT_EQ(I32(p, 24), 0);
    const auto rows = LaybackRows(items, 70);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].toNode, 71);
    EXPECT_DOUBLE_EQ(rows[0].scale, 1.0);
    EXPECT_FLOAT_EQ(rows[0].sd, GetDefaultObservationSdInUnits(60, 0, 0.0, units));
    // Without a node to ask for, the answer is the node of the first layback in the list: 70, not
    // 72.
    EXPECT_EQ(FirstLaybackAtNode(items), 70);
    SetLaybackProperties(*items[0], "A much longer name than fits", 0.25f, 2.0);
    // The name is cut to 16 characters, so "A much longer name than fits" ends after "na".
    EXPECT_EQ(LaybackRows(items, 70)[0].name, "A much longer na");
    // The text is padded on the left to six characters with three decimals.
    EXPECT_EQ(FormatLaybackValue(0.25), " 0.250");
}

// Built names fit their 16 bytes and stay apart.
TEST(ManualLaybackRules, BuiltNamesFitAndStayUnique)
{
    struct Case {
        const char* system;
        const char* object;
        std::vector<std::string> taken;
        const char* name;
    };
    // A system name loses its word "Layback" where another word is left, as in "Streamer to Fish".
    // Otherwise both parts are shortened: "Layb" (4) + " to " (4) + "Side Sca" (8) makes 16. A
    // number for a taken name also has to fit, so "Layback to Fish 2" with 17 characters becomes
    // "Layback to Fis 2", and the number goes up until the name is free.
    const Case cases[] = {
        {"Layback", "Fish", {}, "Layback to Fish"},
        {"Streamer Layback", "Fish", {}, "Streamer to Fish"},
        {"Layback", "Side Scan Towfish", {}, "Layb to Side Sca"},
        {"Layback", "Fish", {"Layback to Fish"}, "Layback to Fis 2"},
        {"Layback", "Fish", {"Layback to Fish", "Layback to Fis 2"}, "Layback to Fis 3"},
        {"Layback System A", "Side Scan Towfish", {"Layb to Side Sca"}, "Layb to Side S 2"},
        {"Läyback", "Fish", {}, "Läyback to Fish"},  // a byte a letter in the record
        {"Lääääyback", "Fish", {}, "Lääääyba to Fish"},
    };
    for (const Case& c : cases) {
        const std::string name = LaybackName(c.system, c.object, c.taken);
        EXPECT_EQ(name, c.name) << c.system << " / " << c.object;
        // The length is measured after conversion to ANSI, as the record stores it: "Lääääyba to
        // Fish" has 16 bytes there but 20 in UTF-8.
        EXPECT_LE(Utf8ToAnsi(name).size(), kLaybackNameBytes);
    }
    // The record holds the name as built.
    Zel::SurveyUnits units;
    const auto item = NewLaybackObservation(31, 41, "Layback", "Fish", 70, 71, 0, units, {"Layback to Fish"});
    EXPECT_STREQ(reinterpret_cast<const char*>(item->GetBlock(65, 1) + 8), "Layback to Fis 2");
}

// Answers the page's dialogs without a user. The test sets the answer before it clicks a button,
// and reads afterwards what the page asked for.
class Dialogs : public ISystemPageDialogs {
public:
    // Hands over the prepared nodes without looking at the list offered, so the test itself must
    // name nodes that exist in the document.
    bool SelectNodes(QWidget*, const EditorContext&, int kind, const std::vector<std::int32_t>&,
                     std::vector<std::int32_t>& chosen) override
    {
        lastKind = kind;
        chosen = nodes;
        return true;
    }
    // Replaces the name alone; the two numbers keep the values the page passed in. Returning true
    // counts as OK, also with an empty name.
    bool EditObservation(QWidget*, std::int32_t type, std::string& name, float&, double&) override
    {
        editedType = type;
        name = newName;
        return true;
    }
    std::vector<std::int32_t> nodes;
    std::string newName = "Edited";
    int lastKind = -1;
    std::int32_t editedType = 0;
};

TEST(ManualLaybackPage, AddEditRemoveAndChecks)
{
    auto prompt = std::make_shared<Zel::ScriptedPrompt>();
    Zel::SetPrompt(prompt);
    RestoreBuiltSystemPages();
    auto dialogs = std::make_shared<Dialogs>();
    SetSystemPageDialogs(dialogs);
    Zel::Doc::DocumentHost host;
    host.systemEditors = std::make_shared<QtSystemEditors>();
    CTamsoraDoc doc(host);
    // The last number given out is 30, which is why the two observations added below become 31 and
    // 32.
    doc.items.push_back(Item(typeLastIdentifiers, {Blk(159, 20).W(2, 30).W(3, 40)}));
    doc.items.push_back(Item(typeObject, {Blk(166).W(0, 7).W(10, 7).T(4, "Ship"), Blk(197).W(0, 7).W(1, 0)}));
    doc.items.push_back(Item(typeObject, {Blk(166).W(0, 8).W(10, 8).T(4, "Fish"), Blk(197).W(0, 8).W(1, 0)}));
    doc.items.push_back(Item(typeVariableNode, {svc::VariableNode(70, 7, "Stern")}));
    doc.items.push_back(Item(typeVariableNode, {svc::VariableNode(81, 8, "Nose")}));
    doc.items.push_back(Item(typeVariableNode, {svc::VariableNode(82, 8, "Tail")}));
    {
        // The inner block ends the sheet's life before the dialogs and the prompt are taken away
        // below.
        CSystemWizSheet sheet(1, doc, -1, -1);
        sheet.model().item.Record().sys.StampHeader();
        sheet.model().item.Record().sys.SetSystemType(24);
        sheet.model().item.Record().sys.SetName("Tow");
        sheet.setPages({static_cast<int>(SystemPage::ObsManLayback)});
        SheetHarness h(sheet);
        EXPECT_EQ(h.title(), "Manual Layback Observation Parameters");
        // Finish is refused three times, as one thing after another is still lacking: the object,
        // then the node, then an observation in the list.
        EXPECT_FALSE(h.finish());
        ASSERT_TRUE(h.selectData("object", 7));
        EXPECT_FALSE(h.finish());
        ASSERT_TRUE(h.selectData("atNode", 70));
        EXPECT_FALSE(h.finish());
        auto* page = h.page();
        // Must be set before the click, since the stub is asked while the click is handled.
        dialogs->nodes = {81, 82};
        page->findChild<QPushButton*>("add")->click();
        EXPECT_EQ(dialogs->lastKind, 1);
        const auto& items = sheet.model().items;
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(I32(items[0]->GetBlock(65, 1), 4), 31);
        EXPECT_EQ(I32(items[1]->GetBlock(65, 1), 4), 32);
        // The name joins the system's name with the object that owns the chosen node: node 81
        // belongs to object 8, "Fish".
        EXPECT_STREQ(reinterpret_cast<const char*>(items[0]->GetBlock(65, 1) + 8), "Tow to Fish");
        // The object is locked while observations hang on it, and is free again once the last one
        // is removed below.
        EXPECT_FALSE(h.control("object")->isEnabled());
        auto* list = h.control<QTreeWidget>("toNodes");
        ASSERT_EQ(list->topLevelItemCount(), 2);
        EXPECT_EQ(list->topLevelItem(0)->text(0), "Nose");

        list->topLevelItem(0)->setSelected(true);
        page->findChild<QPushButton*>("edit")->click();
        EXPECT_EQ(dialogs->editedType, 60);
        EXPECT_STREQ(reinterpret_cast<const char*>(items[0]->GetBlock(65, 1) + 8), "Edited");

        // An empty name is refused with the observation's dialog.
        dialogs->newName = "";
        // The row is selected anew before each edit, so the test doesn't depend on a selection
        // outliving the edit before.
        list->topLevelItem(0)->setSelected(true);
        page->findChild<QPushButton*>("edit")->click();
        // Drops earlier questions, so that index 0 below is the one this Finish raises.
        prompt->Clear();
        EXPECT_FALSE(h.finish());
        ASSERT_FALSE(prompt->Questions().empty());
        EXPECT_EQ(prompt->Questions()[0].text, "Please enter a name");
        dialogs->newName = "Named";
        list->topLevelItem(0)->setSelected(true);
        page->findChild<QPushButton*>("edit")->click();
        EXPECT_TRUE(h.finish());
        EXPECT_EQ(sheet.model().item.Record().type, typeObjectSystem);

        // Both rows are selected first, so one click has to remove them together.
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            list->topLevelItem(i)->setSelected(true);
        page->findChild<QPushButton*>("remove")->click();
        EXPECT_TRUE(sheet.model().items.empty());
        EXPECT_TRUE(h.control("object")->isEnabled());
    }
    // Both settings are global and would otherwise reach the tests that run after this one.
    SetSystemPageDialogs(nullptr);
    Zel::SetPrompt(nullptr);
}

}  // namespace
