/*
 * Checks the main page for dredging systems at two levels: first the rules that read, edit and
 * store its binary block, then the wizard sheet driven by scripts. Each script is handed to a
 * ScriptedSheetRun before CreateSystem or EditSystem opens the sheet, and the stored blocks or the
 * recorded prompts are checked at the end. The fixture supplies one status observation and one
 * eventing system, and the tests add the objects and nodes that the later pages require. The
 * status translation editor is a replaceable callback outside the fixture, so the tests substitute
 * their own and TearDown clears it.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "controls/core/SystemWizardPages.h"
#include "controls/grid/GridView.h"
#include "controls/wizard/SheetHarness.h"
#include "foundation/bytes/LittleEndian.h"
#include "database/items/ItemData.h"
#include "document/TamsoraDoc.h"
#include "document/tests/ServicesFixture.h"
#include "objects/dredging/DredgeTypes.h"
#include "platform/Prompt.h"
#include "system-editors/core/DredgeMainRules.h"
#include "system-editors/dredging/SystemPageParamDredgeMain.h"
#include "system-editors/tests/PageTestSupport.h"

namespace dredge_main_test {

using namespace Zel::SystemEditors;
using namespace pagetest::names;

namespace {

// The id goes in as a positive number, but DredgeStatusSources lists such a system under its
// negative: 40 appears as -40. The sign keeps systems and observations apart in one list.
sItemData EventingSystem(std::int32_t id, const char* name) { return pagetest::SystemRecord(28, 0, id, name); }

TEST(DredgeMainRules, TypesSourcesTranslationAndStore)
{
    const ComboList types = DredgeTypeChoices();
    ASSERT_EQ(types.size(), 9u);
    EXPECT_EQ(types.front(), (ComboItem{"Backhoe", 8}));
    EXPECT_EQ(types.back(), (ComboItem{"Spreader Pontoon", 5}));

    CItemDataArray items;
    items.push_back(Item(typeObservation, {Blk(65, 104).W(0, 84).W(1, 31).T(8, "Status")}));
    // An observation with id 0 could not be told from the "Not Used" entry, whose value is 0 as
    // well, so it is expected to be left out of the list.
    items.push_back(Item(typeObservation, {Blk(65, 104).W(0, 84).W(1, 0).T(8, "No id")}));
    items.push_back(EventingSystem(40, "Events"));
    EXPECT_EQ(DredgeStatusSources(items, 1), (ComboList{{"Not Used", 0}, {"Status", 31}, {"Events", -40}}));
    EXPECT_EQ(DredgeStatusSources(items, 4).front(), (ComboItem{"Status", 31}));  // split barge: no "Not Used"

    // The default table, and states left out of an edited one.
    std::vector<std::uint8_t> b = NewDredgeMainBlock(12);
    EXPECT_EQ(StatusTranslationValues(b), (std::array<std::int32_t, 5>{1, 2, 3, 4, 5}));
    // The count of translated states is at offset 232 and must read 5 for the default table, in
    // which every state has a value.
    PrepareDredgeMain(b);
    EXPECT_EQ(I32(b.data(), 232), 5);
    EXPECT_FLOAT_EQ(F32(b.data(), 308), 2.0f);
    // Zero means that a state is left out. The three others are packed together: values from
    // offset 236, their state numbers, counted from 1, from offset 272. The second packed entry is
    // therefore value 30 with state 3, and reading it back restores the zeros in places 2 and 5.
    SetStatusTranslation(b, {10, 0, 30, 40, 0});
    EXPECT_EQ(I32(b.data(), 232), 3);
    EXPECT_EQ(I32(b.data(), 236 + 4), 30);
    EXPECT_EQ(I32(b.data(), 272 + 4), 3);
    EXPECT_EQ(StatusTranslationValues(b), (std::array<std::int32_t, 5>{10, 0, 30, 40, 0}));

    // Storing: dependent blocks go only with the changes that invalidate them.
    CItemData item(typeUndefined);
    // The item starts with an untouched block while b holds the edited translation, so the count
    // of 3 found after storing can only have come from b.
    const std::vector<std::uint8_t> fresh = NewDredgeMainBlock(12);
    item.AddBlock(recDredge, fresh.data(), static_cast<std::int32_t>(fresh.size()));
    // The contents of these dependent blocks don't matter here, only whether they are still
    // present after each store.
    for (std::int32_t type : {212, 209, 225}) {
        const std::vector<std::uint8_t> other(16, 0);
        item.AddBlock(type, other.data(), 16);
    }
    // The last argument is the stored update interval, and the value read is a rate: 0.2 gives 5.
    // It is not a plain reciprocal for every input, since 0.25 is expected to give 3.
    DredgeMainValues v = ReadDredgeMain(GetItemRecordBlockEntry(item.Record(), recDredge, 1)->Bytes(), 0.2f);
    EXPECT_EQ(v.rate, 5);
    EXPECT_EQ(ReadDredgeMain(GetItemRecordBlockEntry(item.Record(), recDredge, 1)->Bytes(), 0.25f).rate, 3);
    v.rate = 7;
    StoreDredgeMain(item, v, b);  // only the rate and the translation changed
    EXPECT_EQ(item.CountBlocks(212) + item.CountBlocks(209) + item.CountBlocks(225), 3);
    // The rate goes back as an interval, so 7 is stored as 1/7. The comparison is exact, which
    // requires the division to be done in float.
    EXPECT_EQ(Zel::le::F32(item.Record().sys.Bytes(), sSysEntry::OffUpdateRate), 1.0f / 7.0f);
    EXPECT_EQ(I32(item.GetBlock(recDredge, 1), 232), 3);
    // The item was made with typeUndefined, so storing also has to turn it into a system record.
    EXPECT_EQ(item.Record().type, typeObjectSystem);
    // The same item is stored again, so the effects add up: switching this flag drops block 209
    // alone, and the type change below then drops 212. Block 225 outlasts both.
    v.pmo = true;
    StoreDredgeMain(item, v, b);
    EXPECT_EQ(item.CountBlocks(209), 0);
    EXPECT_EQ(item.CountBlocks(212), 1);
    v.type = 3;
    StoreDredgeMain(item, v, b);
    EXPECT_EQ(item.CountBlocks(212), 0);
    EXPECT_EQ(item.CountBlocks(225), 1);
    EXPECT_EQ(item.Record().sys.SystemKey(0), 3);
    EXPECT_EQ(item.Record().sys.SystemKey(1), 2);  // two dredge heads
}

// The id is what the scripts select in the "driver" box, and the executable name matches the one
// SetUp passes to Start.
constexpr const char* kDrivers = R"({"drivers": [
    {"id": 290071, "description": "Dredge Computer", "executable": "DrvDrg.exe", "driver_type": "serial"}]})";

class DredgeMainPageTest : public pagetest::SheetFixture {
protected:
    void SetUp() override
    {
        // A fatal assertion inside Start returns from Start only. The wrapper ends SetUp too, so
        // nothing is added to a document that failed to start.
        ASSERT_NO_FATAL_FAILURE(Start(kDrivers, {"DrvDrg.exe"}));
        // These two must remain the last items SetUp adds: the split barge test removes them by
        // erasing the final two entries.
        doc->items.push_back(Item(typeObservation, {Blk(65, 104).W(0, 84).W(1, 31).T(8, "Status")}));
        doc->items.push_back(EventingSystem(40, "Events"));
    }
    void TearDown() override
    {
        // The installed callback may capture locals of a test by reference, so it must not outlive
        // that test.
        SetStatusTranslationEditor({});
        SheetFixture::TearDown();
    }
};

TEST_F(DredgeMainPageTest, NewDredgingSystemEndToEnd)
{
    bool eventLabels = false;
    // Stands in for the translation dialog. It writes straight into the record it is given and
    // returns true to accept; the captured flag shows whether the page announced an eventing
    // system as the source.
    SetStatusTranslationEditor([&](QWidget*, std::span<std::uint8_t> record, bool eventing) {
        eventLabels = eventing;
        EXPECT_EQ(StatusTranslationValues(record), (std::array<std::int32_t, 5>{1, 2, 3, 4, 5}));
        SetStatusTranslation(record, {11, 12, 13, 14, 0});
        return true;
    });
    // The dredge heads and the hopper volume of the later pages.
    doc->items.push_back(Item(typeObject, {Blk(166).W(10, 8).T(4, "Drag head"), Blk(197).W(0, 8).W(1, 12)}));
    doc->items.push_back(Item(typeVariableNode, {svc::VariableNode(80, 8, "Head")}));
    doc->items.push_back(Item(typeObservation, {Blk(65, 104).W(0, 87).W(1, 505).T(8, "Volume")}));
    // The script runs while CreateSystem has the sheet open. An ASSERT in it leaves only the
    // lambda, so the checks after CreateSystem are still reached.
    ScriptedSheetRun run([&](SheetHarness& h) {
        ASSERT_TRUE(h.selectData("type", 29));
        ASSERT_TRUE(h.selectData("driver", 290071));
        ASSERT_TRUE(h.setText("name", "Dredger"));
        ASSERT_TRUE(h.next());
        ASSERT_EQ(h.activePage(), static_cast<int>(SystemPage::ParamDredgeMain));
        EXPECT_EQ(h.control<QComboBox>("dredgerType")->currentText(), "Cutter");
        EXPECT_FALSE(h.control<QCheckBox>("densityVelocity")->isChecked());
        EXPECT_TRUE(h.control("densityVelocity")->isEnabled());
        EXPECT_FALSE(h.control("tds")->isEnabled());
        EXPECT_EQ(h.control<QComboBox>("statusSource")->currentText(), "Not Used");
        EXPECT_FALSE(h.control("translation")->isEnabled());
        EXPECT_FALSE(h.control("eventNote")->isVisibleTo(h.page()));

        ASSERT_TRUE(h.selectData("dredgerType", 3));
        // Qt emits activated only for a user's choice, not when code changes the index, so the
        // signal is raised by hand. The argument is 0 for every type, which means the page must
        // take the type from the box itself.
        h.control<QComboBox>("dredgerType")->activated(0);
        EXPECT_TRUE(h.control("tds")->isEnabled());
        ASSERT_TRUE(h.setChecked("tds", true));
        ASSERT_TRUE(h.setChecked("pmo", true));
        // Grab: no status source, nothing to check.
        ASSERT_TRUE(h.selectData("dredgerType", 7));
        h.control<QComboBox>("dredgerType")->activated(0);
        EXPECT_FALSE(h.control("statusSource")->isEnabled());
        EXPECT_FALSE(h.control<QCheckBox>("tds")->isChecked());
        EXPECT_FALSE(h.control<QCheckBox>("densityVelocity")->isChecked());
        // Returning from the grab does not bring the old ticks back, so "tds" is ticked again
        // below while "pmo" stays off. That decides the route: with "pmo" on, the production page
        // would come before the TDS page.
        ASSERT_TRUE(h.selectData("dredgerType", 3));
        h.control<QComboBox>("dredgerType")->activated(0);
        EXPECT_EQ(h.control<QComboBox>("statusSource")->currentText(), "Not Used");
        ASSERT_TRUE(h.setChecked("tds", true));
        ASSERT_TRUE(h.selectData("statusSource", -40));
        h.control<QComboBox>("statusSource")->activated(0);
        EXPECT_TRUE(h.control("eventNote")->isVisibleTo(h.page()));
        // The click calls the editor directly, so eventLabels can be read on the next line. It is
        // true because the source chosen is the system with value -40.
        h.control<QPushButton>("translation")->click();
        EXPECT_TRUE(eventLabels);
        ASSERT_TRUE(h.selectData("updateRate", 7));
        ASSERT_TRUE(h.next());
        EXPECT_EQ(h.activePage(), static_cast<int>(SystemPage::ParamDredgePos));
        ASSERT_TRUE(h.next());  // TDS alone: straight to its page
        EXPECT_EQ(h.activePage(), static_cast<int>(SystemPage::ParamDredgeTDS));
        EXPECT_TRUE(h.finish());
    });
    const sItemData* created = CreateSystem();
    ASSERT_NE(created, nullptr);
    const sItemData& item = *created;
    EXPECT_EQ(item.sys.SystemKey(0), 3);
    EXPECT_EQ(item.sys.SystemKey(1), 2);
    EXPECT_EQ(item.sys.UpdateRate(), 1.0f / 7.0f);
    const std::uint8_t* b = GetItemRecordBlock(item, recDredge, 1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(I32(b, 0), item.sys.SystemId());
    EXPECT_EQ(I32(b, 4), 1);
    EXPECT_EQ(I32(b, 16), 3);
    EXPECT_EQ(I32(b, 24), 0);  // unchecked by the grab and not ticked again
    EXPECT_EQ(I32(b, 28), 1);
    EXPECT_EQ(I32(b, 48), -40);
    // The editor supplied 11, 12, 13, 14 and 0. Four states are therefore counted, the first value
    // is 11, and the fourth state number, 12 bytes into its table, is 4.
    EXPECT_EQ(I32(b, 232), 4);
    EXPECT_EQ(I32(b, 236), 11);
    EXPECT_EQ(I32(b, 272 + 12), 4);
    EXPECT_FLOAT_EQ(F32(b, 308), 0.0f);  // a hopper has no back fill: the positions page clears it
}

// A grab without a flag observation for its open switch: Back leaves without a word, Next refuses.
TEST_F(DredgeMainPageTest, TheGrabsPositionsPageChecksOnNextNotOnBack)
{
    doc->items.push_back(Item(typeObject, {Blk(166).W(10, 8).T(4, "Grab"), Blk(197).W(0, 8).W(1, 12)}));
    doc->items.push_back(Item(typeVariableNode, {svc::VariableNode(80, 8, "Head")}));
    ScriptedSheetRun run([this](SheetHarness& h) {
        ASSERT_TRUE(h.selectData("type", 29));
        ASSERT_TRUE(h.selectData("driver", 290071));
        ASSERT_TRUE(h.setText("name", "Dredger"));
        ASSERT_TRUE(h.next());
        ASSERT_TRUE(h.selectData("dredgerType", 7));
        h.control<QComboBox>("dredgerType")->activated(0);
        ASSERT_TRUE(h.next());
        ASSERT_EQ(h.activePage(), static_cast<int>(SystemPage::ParamDredgePos));
        // Assistive tools read the grid by its page and its cells by their labels.
        auto* grid = h.control<GridView>("valueGrid");
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->accessibleName(), "Dredging Parameters - Positioning");
        const QAbstractItemModel* cells = grid->model();
        // Row 0 holds the column headings, so the first parameter is row 1. The accessible text
        // joins the row's label with the heading "Value", because a cell read alone would not say
        // which parameter it belongs to.
        EXPECT_EQ(cells->index(1, 1).data(Qt::AccessibleTextRole).toString(),
                  cells->index(1, 0).data(Qt::DisplayRole).toString() + ", Value");
        EXPECT_EQ(cells->index(1, 0).data(Qt::DisplayRole).toString(), "Dredge Head Node");
        // Forgets earlier prompts, so that an empty list after Back proves that Back itself asked
        // nothing. The front() in the message is evaluated only if that check fails, when the list
        // has an entry.
        prompt->Clear();
        ASSERT_TRUE(h.back());
        EXPECT_EQ(h.activePage(), static_cast<int>(SystemPage::ParamDredgeMain));
        EXPECT_TRUE(prompt->Questions().empty()) << prompt->Questions().front().text;
        ASSERT_TRUE(h.next());
        EXPECT_FALSE(h.finish());
        ASSERT_FALSE(prompt->Questions().empty());
        EXPECT_EQ(prompt->Questions().back().text, "Please select a Grab open/closed observation");
        EXPECT_EQ(h.activePage(), static_cast<int>(SystemPage::ParamDredgePos));
        // The refused finish leaves the sheet open; cancelling ends it so that CreateSystem can
        // return.
        h.cancel();
    });
    CreateSystem();
}

// The status translation shows nowhere on the page: a changed one still makes Escape ask.
TEST_F(DredgeMainPageTest, AChangedTranslationMakesEscapeAskBeforeDiscarding)
{
    doc->items.push_back(Item(typeObject, {Blk(166).W(10, 8).T(4, "Drag head"), Blk(197).W(0, 8).W(1, 12)}));
    doc->items.push_back(Item(typeVariableNode, {svc::VariableNode(80, 8, "Head")}));
    doc->items.push_back(Item(typeObservation, {Blk(65, 104).W(0, 87).W(1, 505).T(8, "Volume")}));
    {
        // The inner scope ends this run before the second one is set up. It stores a system with
        // its default translation, since no editor is installed yet.
        ScriptedSheetRun run([this](SheetHarness& h) {
            ASSERT_TRUE(h.selectData("type", 29));
            ASSERT_TRUE(h.selectData("driver", 290071));
            ASSERT_TRUE(h.setText("name", "Dredger"));
            ASSERT_TRUE(h.next());
            ASSERT_TRUE(h.selectData("dredgerType", 3));
            h.control<QComboBox>("dredgerType")->activated(0);
            ASSERT_TRUE(h.setChecked("tds", true));
            ASSERT_TRUE(h.selectData("statusSource", 31));
            h.control<QComboBox>("statusSource")->activated(0);
            ASSERT_TRUE(h.next());
            ASSERT_TRUE(h.next());
            EXPECT_TRUE(h.finish()) << (prompt->Questions().empty() ? "" : prompt->Questions().back().text);
        });
        ASSERT_NE(CreateSystem(), nullptr);
    }
    // The new system was appended, so its index is that of the last item.
    const int index = static_cast<int>(doc->items.size()) - 1;
    SetStatusTranslationEditor([](QWidget*, std::span<std::uint8_t> record, bool) {
        SetStatusTranslation(record, {21, 22, 23, 24, 25});
        return true;
    });
    prompt->Clear();
    ScriptedSheetRun run([this](SheetHarness& h) {
        ASSERT_TRUE(h.next());
        ASSERT_EQ(h.activePage(), static_cast<int>(SystemPage::ParamDredgeMain));
        h.control<QPushButton>("translation")->click();
        // The answer must be queued before the key press, because the question comes up while the
        // key is being handled. The key goes to the window, as Escape belongs to the sheet and not
        // to the button.
        prompt->Push(Zel::IDNO);
        QTest::keyClick(h.control("translation")->window(), Qt::Key_Escape);
        // The prompts were cleared before this run, so exactly one question means that neither
        // Next nor the translation button asked anything.
        ASSERT_EQ(prompt->Questions().size(), 1u);
        EXPECT_EQ(prompt->Questions().back().text, "Discard the changes entered here?");
        EXPECT_FALSE(h.closed());
        EXPECT_TRUE(h.cancel());
    });
    doc->EditSystem(3, index, -1);
    // If the sheet never opened, none of the checks in the script would run and the test would
    // pass without testing anything.
    EXPECT_TRUE(run.ran());
}

TEST_F(DredgeMainPageTest, SplitBargeNeedsAStatusSourceAndBackKeepsTheStoredOne)
{
    doc->items.erase(doc->items.end() - 2, doc->items.end());  // no status observation, no eventing system
    ScriptedSheetRun run([&](SheetHarness& h) {
        ASSERT_TRUE(h.selectData("type", 29));
        ASSERT_TRUE(h.selectData("driver", 290071));
        ASSERT_TRUE(h.setText("name", "Barge"));
        ASSERT_TRUE(h.next());
        ASSERT_TRUE(h.selectData("dredgerType", 4));
        h.control<QComboBox>("dredgerType")->activated(0);
        // Type 4 gets no "Not Used" entry, so with both sources erased the box is empty and Next
        // has nothing it could accept.
        EXPECT_EQ(h.control<QComboBox>("statusSource")->count(), 0);
        EXPECT_FALSE(h.next());
        EXPECT_EQ(prompt->Questions().back().text, "Please select a Status Observation");
        // Unlike Next, Back does not insist on a source, and the type chosen before it is still
        // there on return.
        ASSERT_TRUE(h.back());
        ASSERT_TRUE(h.next());
        EXPECT_EQ(h.control<QComboBox>("dredgerType")->currentText(), "Split Barge");
        EXPECT_TRUE(h.cancel());
    });
    // A cancelled sheet is reported as -1 rather than as an index.
    EXPECT_EQ(doc->EditSystem(1, -1, -1), -1);
    EXPECT_TRUE(run.ran());
}

}  // namespace

}  // namespace dredge_main_test
