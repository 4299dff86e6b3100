/*
 * Checks the system wizard's working copy, its page list and what reaches the document on Finish
 * or Cancel. Some tests build the model directly and compare it with the document, which must not
 * change while the copy does. Others hold a sheet in a harness, or call EditSystem with a scripted
 * run created beforehand to play the user. Page factories are registered outside the fixture
 * object, so set-up, tear-down and single tests replace them where a placeholder or a test page is
 * needed.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include <cstring>

#include "controls/wizard/SheetHarness.h"
#include "document/TamsoraDoc.h"
#include "platform/Prompt.h"
#include "system-editors/sheet/QtSystemEditors.h"
#include "system-editors/sheet/SystemPages.h"
#include "system-editors/sheet/SystemWizSheet.h"

using namespace Zel::SystemEditors;
using Zel::Controls::ScriptedSheetRun;
using Zel::Controls::SheetHarness;
using Zel::Controls::SystemPage;
using Zel::Controls::WizardButtons;

namespace {

constexpr int Id(SystemPage p) { return static_cast<int>(p); }

// Builds an item with one block: the words go in from byte 0 and the rest stays zero. The copy is
// not bounds-checked, so size must be at least four times the number of words; the five counters
// fill their 20 bytes exactly. The parent is an index into the document's items, or -1 for none.
sItemData BlockItem(std::int32_t itemType, std::int32_t blockType, std::size_t size,
                    std::initializer_list<std::int32_t> words, int parent = -1)
{
    sItemData item;
    item.type = itemType;
    item.parent = parent;
    std::vector<std::uint8_t> data(size);
    std::size_t at = 0;
    for (std::int32_t w : words) {
        std::memcpy(data.data() + at, &w, 4);
        at += 4;
    }
    AddItemRecordBlock(&item, blockType, data.data(), static_cast<std::int32_t>(data.size()));
    return item;
}

sItemData System(std::int32_t type, std::int32_t id, const std::string& name, std::int32_t itemType = typeSystem)
{
    sItemData item;
    item.type = itemType;
    item.sys.StampHeader();
    item.sys.SetSystemType(type);
    item.sys.SetSystemId(id);
    item.sys.SetName(name);
    return item;
}

// The whole item array as bytes, sub-blocks included.
std::vector<std::uint8_t> Snapshot(const CItemDataArray& items)
{
    std::vector<std::uint8_t> out;
    for (const sItemData& item : items) {
        const auto image = item.Image();
        out.insert(out.end(), image.begin(), image.end());
        // Blocks hang off the item by a pointer that may be null, and the record image alone would
        // not show a change inside them.
        if (item.blocks)
            for (const sP2Block& b : *item.blocks) {
                out.push_back(static_cast<std::uint8_t>(b.type));
                out.insert(out.end(), b.Data(), b.Data() + b.length);
            }
    }
    return out;
}

class SystemWizSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Zel::SetPrompt(prompt);
        // These tests drive the sheet with the placeholder of the definition page.
        RegisterBuiltSystemPages();
        // Comes after the built pages are registered, so that the empty factory is the one in
        // force for the definition page.
        RegisterSystemPage(SystemPage::Definition, {});
        Zel::Doc::DocumentHost host;
        host.systemEditors = std::make_shared<QtSystemEditors>();
        doc = std::make_unique<CTamsoraDoc>(host);
        // The counters take index 0, so the first item a test adds has index 1. Word 2 numbers
        // observations and word 3 numbers systems.
        Add(BlockItem(typeLastIdentifiers, 159, 20, {10, 20, 30, 40, 50}));
    }
    void TearDown() override
    {
        // Two tests register a factory for this page that creates their own page class; it is
        // taken out again so that it does not carry over into later tests.
        RegisterSystemPage(SystemPage::ObsGyro, {});
        Zel::SetPrompt(nullptr);
    }
    // Returns the new item's index, which tests pass on as a parent or as the system to edit.
    int Add(sItemData item)
    {
        doc->items.push_back(std::move(item));
        return static_cast<int>(doc->items.size()) - 1;
    }
    // Reads the document's own counters, not a model's copy. The block is used without a null
    // check and relies on the item added in set-up.
    std::int32_t Counter(int word) const
    {
        std::int32_t v;
        std::memcpy(&v, doc->items.FindBlock(159, 1) + 4 * word, 4);
        return v;
    }

    std::shared_ptr<Zel::ScriptedPrompt> prompt = std::make_shared<Zel::ScriptedPrompt>();
    std::unique_ptr<CTamsoraDoc> doc;
};

TEST(RelatedSystemName, ReplacesTheBaseTypeAndKeepsTheField)
{
    const std::string sat = "[" + GetSystemTypeName(11) + "]";
    const std::string pos = "[" + GetSystemTypeName(12) + "]";
    // Only the bracketed type is cut out, so the space before it stays and another is added with
    // the new type. That is why two spaces are expected here and one in the next case.
    EXPECT_EQ(RelatedSystemName("GPS " + sat, 11, 12), "GPS  " + pos);
    EXPECT_EQ(RelatedSystemName("GPS", 11, 12), "GPS " + pos);
    const std::string longName(70, 'x');
    // Names are cut at 75 characters: 70 letters, the space and the first four characters of the
    // bracketed type.
    EXPECT_EQ(RelatedSystemName(longName, 11, 12), (longName + " " + pos).substr(0, 75));
}

TEST_F(SystemWizSheetTest, NewSystemTakesTheNextSystemIdFromTheCopyOfTheCounters)
{
    SystemSheetModel model(1, *doc, -1, 7);
    EXPECT_TRUE(model.HasCounters());
    // The document's counter stands at 40, so the new system gets 41, and the copy of the counters
    // moves on with it.
    EXPECT_EQ(model.systemId, 41);
    EXPECT_EQ(model.counters.words, (std::array<std::int32_t, 5>{10, 20, 30, 41, 50}));
    EXPECT_EQ(model.objectSelection, 7);
    EXPECT_EQ(Counter(3), 40);  // the document's counters stay
    // The type stays undefined at this stage; opening the model does not decide which kind of
    // system item this will be.
    EXPECT_EQ(model.item.Record().type, typeUndefined);
}

TEST_F(SystemWizSheetTest, NewRelatedSystemIsPrefilledFromTheBase)
{
    sItemData base = System(11, 5, "GPS [" + GetSystemTypeName(11) + "]");
    base.sys.SetSystemKey(0, 3);
    base.sys.SetSystemKey(1, 1);
    doc->systemRelations.system = base.sys;
    // The first value is the wanted system type and the second marks the choice as pending. The
    // model uses it up, so the next new system is not prefilled by accident.
    doc->relatedChoice = {12, 1};
    SystemSheetModel model(1, *doc, -1, -1);
    const sSysEntry& rec = model.item.Record().sys;
    EXPECT_EQ(rec.SystemType(), 12);
    EXPECT_EQ(rec.SystemId(), 41);
    // The base's keys 3 and 1 are not taken over; the related system starts with both at zero.
    EXPECT_EQ(rec.SystemKey(0), 0);
    EXPECT_EQ(rec.SystemKey(1), 0);
    EXPECT_EQ(rec.RawName(), "GPS  [" + GetSystemTypeName(12) + "]");
    EXPECT_EQ(doc->relatedChoice.pending, 0);  // used once
}

TEST_F(SystemWizSheetTest, EditCopiesTheSystemAndEveryItemBelowIt)
{
    const int sys = Add(System(5, 8, "Gyro"));
    const int obs = Add(BlockItem(typeObservation, 65, 104, {11, 31}, sys));
    Add(System(12, 9, "Other"));
    Add(BlockItem(typeVariableNode, 201, 64, {0, 77}, obs));  // two levels below
    // Index 3 is "Other": the counters are 0, the gyro 1, its observation 2. This item must
    // therefore stay out of the copy.
    Add(BlockItem(typeObservation, 65, 104, {11, 32}, 3));    // below the other system
    SystemSheetModel model(3, *doc, sys, -1);
    EXPECT_EQ(model.systemId, 8);
    ASSERT_EQ(model.items.size(), 2u);
    EXPECT_EQ(model.items[0]->Record().type, typeObservation);
    EXPECT_EQ(model.items[1]->Record().type, typeVariableNode);
    // GetItemBlock counts from 0 across the copied items, while GetItemRecordBlock counts from 1
    // within one item. Only one block 65 was copied, so index 1 already gives null, as do 2 and
    // -1.
    EXPECT_NE(model.GetItemBlock(65, 0), nullptr);
    EXPECT_EQ(model.GetItemBlock(65, 1), nullptr);
    EXPECT_EQ(model.GetItemBlock(65, 2), nullptr);
    EXPECT_EQ(model.GetItemBlock(65, -1), nullptr);
    // The copy is deep: the document's blocks are not the working copy's.
    EXPECT_NE(model.GetItemBlock(65, 0), GetItemRecordBlock(doc->items[static_cast<std::size_t>(obs)], 65, 1));
    // The document holds six items here, so index 99 is out of range and the constructor throws.
    EXPECT_THROW(SystemSheetModel(3, *doc, 99, -1), std::invalid_argument);
}

TEST_F(SystemWizSheetTest, DriverWithoutSettingsLosesItsSettingsBlocks)
{
    sItemData gyro = System(5, 8, "Gyro");
    std::vector<std::uint8_t> setting(152);
    AddItemRecordBlock(&gyro, 256, setting.data(), 152);
    const int sys = Add(std::move(gyro));
    SystemSheetModel model(3, *doc, sys, -1);
    // Building the page list also changes the working copy: settings blocks the driver has no use
    // for are removed along the way. The document keeps its block until a finish.
    const auto list = model.AddPagesForSystemType();
    EXPECT_EQ(list.pages, (std::vector<SystemPage>{SystemPage::Definition, SystemPage::ObsGyro}));
    EXPECT_EQ(model.item.CountBlocks(256), 0);
    EXPECT_NE(GetItemRecordBlock(doc->items[static_cast<std::size_t>(sys)], 256, 1), nullptr);
}

TEST_F(SystemWizSheetTest, SwitchedOffDredgeBlocksGo)
{
    sItemData dredge = System(29, 8, "Dredge");
    std::vector<std::uint8_t> main(552);
    const std::int32_t fallPipe = 9, tds = 1;
    // Bytes 16 and 28 are words 4 and 7 of the main block. All its other words stay zero, which
    // leaves the remaining options off.
    std::memcpy(main.data() + 16, &fallPipe, 4);
    std::memcpy(main.data() + 28, &tds, 4);
    AddItemRecordBlock(&dredge, 207, main.data(), 552);
    for (std::int32_t type : {209, 225, 212, 264}) {
        std::vector<std::uint8_t> b(400);
        AddItemRecordBlock(&dredge, type, b.data(), 400);
    }
    const int sys = Add(std::move(dredge));
    SystemSheetModel model(3, *doc, sys, -1);
    model.RemoveSwitchedOffDredgeBlocks();
    EXPECT_EQ(model.item.CountBlocks(209), 0);  // production off (words 24 and 32 are 0)
    EXPECT_EQ(model.item.CountBlocks(225), 1);  // TDS on
    EXPECT_EQ(model.item.CountBlocks(212), 0);  // events off
    EXPECT_EQ(model.item.CountBlocks(264), 1);  // fall pipe: Gaussian model kept
    // The main block holds the switches themselves, so it stays whatever they say.
    EXPECT_EQ(model.item.CountBlocks(207), 1);
}

TEST_F(SystemWizSheetTest, PagesOfTheTypeAreShownAsNotBuilt)
{
    // The single-beam pages are built; their placeholders stand in here.
    RegisterSystemPage(SystemPage::ParamSBETD, {});
    RegisterSystemPage(SystemPage::ParamESSD, {});
    const int sys = Add(System(1, 8, "Echo"));
    CSystemWizSheet sheet(3, *doc, sys, -1);
    SheetHarness h(sheet);
    EXPECT_EQ(sheet.pages(), (std::vector<int>{Id(SystemPage::Definition), Id(SystemPage::ParamSBETD),
                                               Id(SystemPage::ParamSBE), Id(SystemPage::ParamESSD)}));
    EXPECT_EQ(h.title(), "System Definition");
    // The flags stand for Back, Next and Finish, in that order. Finish is offered on the last page
    // only.
    EXPECT_EQ(h.buttons(), (WizardButtons{false, true, false}));
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.title(), "Singlebeam Echosounder Transducers");
    EXPECT_EQ(h.text("notBuilt"), "The page \"Singlebeam Echosounder Transducers\" is not built yet.");
    EXPECT_EQ(h.buttons(), (WizardButtons{true, true, false}));
    ASSERT_TRUE(h.next());
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.buttons(), (WizardButtons{true, false, true}));

    // Back to the definition page, a changed type, Next: the list is rebuilt.
    ASSERT_TRUE(h.back());
    ASSERT_TRUE(h.back());
    ASSERT_TRUE(h.back());
    // The placeholder has no type field to fill in, so the test writes the new type straight into
    // the record. Next reads it when leaving the definition page and swaps the four-page list for
    // one of two pages.
    sheet.model().item.Record().sys.SetSystemType(37);
    ASSERT_TRUE(h.next());
    EXPECT_EQ(sheet.pages(), (std::vector<int>{Id(SystemPage::Definition), Id(SystemPage::ParamBundle)}));
    EXPECT_EQ(sheet.bundleMode(), 0);
    EXPECT_EQ(h.activePage(), Id(SystemPage::ParamBundle));
    EXPECT_EQ(h.buttons(), (WizardButtons{true, false, true}));
    // A page of the former type is no longer in the list, so the sheet refuses to go there.
    EXPECT_FALSE(sheet.setActivePage(Id(SystemPage::ParamSBE)));
}

TEST_F(SystemWizSheetTest, NewSystemWithoutItsDefinitionPageCannotFinishAndCancelChangesNothing)
{
    const auto before = Snapshot(doc->items);
    // The run must exist before EditSystem opens the sheet, since the script does its work during
    // that call.
    ScriptedSheetRun run([](SheetHarness& h) {
        EXPECT_EQ(h.activePage(), Id(SystemPage::Definition));
        EXPECT_EQ(h.buttons(), (WizardButtons{false, false, true}));  // type 0: the only page
        // The Finish button is enabled because the only page is also the last one, yet finishing
        // is refused with the message checked below.
        EXPECT_FALSE(h.finish());
        EXPECT_TRUE(h.cancel());
    });
    EXPECT_EQ(doc->EditSystem(1, -1, -1), -1);
    // Without this check, a script that was never called would let the expectations inside it pass
    // unnoticed.
    EXPECT_TRUE(run.ran());
    ASSERT_EQ(prompt->Questions().size(), 1u);
    EXPECT_EQ(prompt->Questions()[0].text,
              "The system cannot be created yet: the page \"System Definition\" is not built.");
    EXPECT_EQ(Snapshot(doc->items), before);
    EXPECT_FALSE(doc->IsModified());
}

// A gyro page that renames the system and adds an observation.
class StoringPage : public Zel::Controls::WizardPage {
public:
    explicit StoringPage(CSystemWizSheet& sheet)
        : WizardPage(Id(SystemPage::ObsGyro), "Gyro Observation Parameters"), m_sheet(sheet)
    {
    }
    // Works on the sheet's model alone, including the id taken from its counters. Nothing reaches
    // the document here, which is what the cancel and finish tests below rely on. The flag is
    // ignored, and each call appends one more observation.
    bool save(bool) override
    {
        SystemSheetModel& m = m_sheet.model();
        m.item.Record().sys.SetName("Renamed");
        auto obs = std::make_unique<CItemData>(typeObservation);
        const std::int32_t id = m.counters.Take(Zel::Controls::IdCounters::Observations);
        std::vector<std::uint8_t> block(104);
        std::memcpy(block.data() + 4, &id, 4);
        obs->AddBlock(65, block.data(), 104);
        m.items.push_back(std::move(obs));
        return true;
    }

private:
    // Held by reference, so the sheet has to outlive the page.
    CSystemWizSheet& m_sheet;
};

TEST_F(SystemWizSheetTest, CancelAfterPagesStoredLeavesTheDocumentUntouched)
{
    RegisterSystemPage(SystemPage::ObsGyro, [](CSystemWizSheet& s) { return new StoringPage(s); });
    const int sys = Add(System(5, 8, "Gyro"));
    const auto before = Snapshot(doc->items);
    ScriptedSheetRun run([](SheetHarness& h) {
        ASSERT_TRUE(h.next());
        ASSERT_TRUE(h.back());  // the page does not save on Back
        ASSERT_TRUE(h.next());
        // Saves by hand so that the working copy really differs from the document when Cancel
        // comes. The cast holds because the factory above creates this page class.
        static_cast<StoringPage*>(h.page())->save(true);
        EXPECT_TRUE(h.cancel());
    });
    EXPECT_EQ(doc->EditSystem(3, sys, -1), -1);
    EXPECT_EQ(Snapshot(doc->items), before);
    // The page took observation id 31 from the copy, but the document's counter still stands at
    // 30.
    EXPECT_EQ(Counter(2), 30);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(SystemWizSheetTest, FinishHandsBackExactlyWhatThePagesStored)
{
    RegisterSystemPage(SystemPage::ObsGyro, [](CSystemWizSheet& s) { return new StoringPage(s); });
    const int sys = Add(System(5, 8, "Gyro"));
    ScriptedSheetRun run([](SheetHarness& h) {
        ASSERT_TRUE(h.next());
        EXPECT_EQ(h.buttons(), (WizardButtons{true, false, true}));
        EXPECT_TRUE(h.finish());
    });
    // A finished edit returns the index of the system, where a cancelled one returns -1.
    EXPECT_EQ(doc->EditSystem(3, sys, -1), sys);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->items[static_cast<std::size_t>(sys)].sys.Name(), "Renamed");
    EXPECT_EQ(doc->items[static_cast<std::size_t>(sys)].sys.SystemId(), 8);
    // The counters, the system and the new observation, which is appended at the end.
    ASSERT_EQ(doc->items.size(), 3u);
    EXPECT_EQ(doc->items[2].type, typeObservation);
    std::int32_t obsId = 0;
    std::memcpy(&obsId, GetItemRecordBlock(doc->items[2], 65, 1) + 4, 4);
    // The document's counter was 30, so the page got 31; the same value must appear in the stored
    // block and in the document's counter. The system counter stays at 40, because an edit keeps
    // the system's own id.
    EXPECT_EQ(obsId, 31);
    EXPECT_EQ(Counter(2), 31);
    EXPECT_EQ(Counter(3), 40);
}

TEST_F(SystemWizSheetTest, EditWithUnbuiltPagesFinishesWithTheSystemUnchanged)
{
    const int sys = Add(System(12, 8, "Nav"));
    // Taken as a copy, because a reference would follow the edit and make the comparison below
    // meaningless.
    const sSysEntry before = doc->items[static_cast<std::size_t>(sys)].sys;
    RegisterSystemPage(SystemPage::ParamPOS, {});  // shown as a page that is not built
    ScriptedSheetRun run([](SheetHarness& h) {
        ASSERT_TRUE(h.next());
        // Editing may finish over a placeholder page, since the system already has its data; a new
        // system is refused in the test above.
        EXPECT_TRUE(h.finish());
    });
    EXPECT_EQ(doc->EditSystem(3, sys, -1), sys);
    EXPECT_EQ(doc->items[static_cast<std::size_t>(sys)].sys, before);
    EXPECT_EQ(doc->items.size(), 2u);
    // Tear-down resets only the gyro page, so the replaced ParamPOS page is dealt with here.
    RestoreBuiltSystemPages();
}

}  // namespace
