/*
 * Checks the rules and wizard pages for side-scan sonars and multi-transducer systems, from the
 * defaults of a new block to the bytes left in the document. The rule tests call functions on
 * blocks and item lists directly. In the page tests a ScriptedSheetRun is given a script first,
 * and the CreateSystem or EditSystem call after it opens the sheet that the script clicks and
 * types in. Checks inside the script look at controls and prompts, while those after the call read
 * stored blocks by byte offset, so they depend on the block layout.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "controls/core/SystemWizardPages.h"
#include "controls/grid/GridView.h"
#include "controls/wizard/SheetHarness.h"
#include "foundation/bytes/LittleEndian.h"
#include "database/items/ItemData.h"
#include "document/TamsoraDoc.h"
#include "document/tests/ServicesFixture.h"
#include "platform/Prompt.h"
#include "platform/units/SurveyUnits.h"
#include "system-editors/core/EssdRules.h"
#include "system-editors/core/MbeRules.h"
#include "system-editors/core/MtxRules.h"
#include "system-editors/core/SssRules.h"
#include "system-editors/tests/PageTestSupport.h"

namespace side_scan_test {

using namespace Zel::SystemEditors;
using namespace pagetest::names;

namespace {

// The block starts zeroed, so bytes that WriteSssChannel does not set have a defined value. Tests
// vary beams and slot to see which channel ended up where and whether loading replaced its values.
std::unique_ptr<CItemData> ChannelItem(std::int32_t systemId, std::int32_t beams, std::int32_t slot)
{
    auto item = std::make_unique<CItemData>(typeSSSChannel);
    std::vector<std::uint8_t> r(kSssChannelSize, 0);
    SssChannel c;
    c.systemId = systemId;
    c.beams = beams;
    c.slot = slot;
    WriteSssChannel(r, c);
    item->AddBlock(kSssChannelBlock, r.data(), static_cast<std::int32_t>(r.size()));
    return item;
}

// Follows channels through the rules in the order an edit uses them: create the general block,
// load the stored channels, ask whether one more fits, convert a slot text, store the result. The
// sidescan type (0, 1 or 2) decides both the limits and whether beams and slot survive loading.
TEST(SssRules, NewBlockLimitsSlotsAndStore)
{
    std::vector<std::uint8_t> klein = NewSssBlock(9, 1, 0.3048);
    EXPECT_EQ(I32(klein.data(), 0), 9);
    EXPECT_EQ(I32(klein.data(), 16), 2);
    EXPECT_EQ(I32(klein.data(), 20), 5);
    // The default velocity is 1485 divided by the unit factor: 1485 / 0.3048 = 4872.047. A float
    // near 4872 has steps of about 0.0005, hence the tolerance of 1e-3.
    EXPECT_NEAR(F32(klein.data(), 12), 4872.047, 1e-3);
    EXPECT_EQ(I32(klein.data(), 24), 1);
    const std::vector<std::uint8_t> reson = NewSssBlock(9, 0, 1.0);
    EXPECT_EQ(I32(reson.data(), 16), 1);
    EXPECT_EQ(I32(reson.data(), 20), 2);

    std::vector<std::unique_ptr<CItemData>> items;
    // Seven channels are more than type 1 or type 0 keeps. Their beams run from 4 to 10 and their
    // slots from 60 to 66, so the first one loaded can be recognised.
    for (int i = 0; i < 7; ++i)
        items.push_back(ChannelItem(9, 4 + i, 60 + i));
    struct LimitCase {
        std::int32_t type;
        std::size_t loaded;
        std::int32_t beams, slot;
        // Type 1 keeps six channels with their own values, starting at 4 beams and slot 60. Type 0
        // keeps two and type 2 all seven, but both come back with 1 beam and slot 0. At these
        // counts no further channel may be added.
        bool canAdd;
    } cases[] = {{1, 6, 4, 60, false}, {0, 2, 1, 0, false}, {2, 7, 1, 0, false}};
    for (const LimitCase& c : cases) {
        std::size_t stored = 0;
        const std::vector<SssChannel> channels = LoadSssChannels(items, c.type, &stored);
        // The out parameter counts the stored channels before the cut, 7 for all three types. A
        // caller can compare it with the loaded count to learn that storing would drop some.
        EXPECT_EQ(stored, 7u);
        ASSERT_EQ(channels.size(), c.loaded) << c.type;
        EXPECT_EQ(channels[0].beams, c.beams) << c.type;
        EXPECT_EQ(channels[0].slot, c.slot) << c.type;
        EXPECT_EQ(CanAddSssChannel(c.type, channels.size()), c.canAdd) << c.type;
    }
    EXPECT_TRUE(CanAddSssChannel(1, 5));
    EXPECT_TRUE(CanAddSssChannel(0, 1));
    // A dual-frequency sonar whose driver brings no channels takes one per side and frequency.
    EXPECT_TRUE(CanAddSssChannel(2, 0));
    // The adding limit of type 2 is four, three being still allowed, although loading above
    // returned all seven: existing channels are not cut to the limit for adding.
    EXPECT_TRUE(CanAddSssChannel(2, 3));
    EXPECT_FALSE(CanAddSssChannel(2, 4));
    // A type outside 0 to 2 takes no channel, not even a first one.
    EXPECT_FALSE(CanAddSssChannel(3, 0));

    // "10" and "11" stay apart; letters keep their character codes.
    EXPECT_EQ(SssSlotValue("A"), 65);
    EXPECT_EQ(SssSlotValue("10"), 10);
    EXPECT_EQ(SssSlotValue("11"), 11);
    // Mixed text is not read as a number: "1a" gives the code of its first character, 49, and not
    // 1.
    EXPECT_EQ(SssSlotValue("1a"), '1');

    // Storing cuts the items to the channels, numbers them and counts them in block 173.
    CItemData system(typeObjectSystem);
    system.AddBlock(kSssBlock, klein.data(), static_cast<std::int32_t>(klein.size()));
    std::vector<SssChannel> channels = LoadSssChannels(items, 1);
    // Six channels are loaded and the first is dropped, which leaves five with 5 to 9 beams.
    // Storing must therefore shrink the seven items to five and write each one anew.
    channels.erase(channels.begin());
    StoreSssChannels(system, items, channels);
    ASSERT_EQ(items.size(), 5u);
    // Numbering starts at 0, so the fifth item carries 4. The first item now holds the 5 beams of
    // what was the second channel.
    EXPECT_EQ(I32(items[4]->GetBlock(kSssChannelBlock, 1), 8), 4);
    EXPECT_EQ(I32(items[0]->GetBlock(kSssChannelBlock, 1), 32), 5);
    EXPECT_EQ(I32(system.GetBlock(kSssBlock, 1), 32), 5);
    // Offset 32 of the general block holds the channel count and offset 36 holds 9, the largest
    // beam count among those kept.
    EXPECT_EQ(I32(system.GetBlock(kSssBlock, 1), 36), 9);
    // Storing also grows the list: with six channels and five items, a new item of the channel
    // type is appended for the last one.
    channels.push_back(SssChannel{});
    StoreSssChannels(system, items, channels);
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[5]->Record().type, typeSSSChannel);
}

// The leading digits of an id give the system type, 270071 / 10000 = 27, which Define selects
// before the driver. Sonar One brings two channels whose slot ids are character codes (66 is "B",
// 65 is "A") and whose beams differ, so they cannot be confused. Sonar Zero brings neither
// channels nor slots.
constexpr const char* kDrivers = R"({"drivers": [
    {"id": 270071, "description": "Sonar One", "executable": "DrvSss.exe", "driver_type": "serial",
     "sidescan_type": "single_frequency", "number_of_slots": 1, "possible_slot_values": ["A", "B"],
     "channel_configuration": [{"orientation": "port", "slot_id": 66, "beams": 4, "frequency": 400},
                               {"orientation": "starboard", "slot_id": 65, "beams": 8, "frequency": 400}]},
    {"id": 270072, "description": "Sonar Zero", "executable": "DrvSss.exe", "driver_type": "serial",
     "sidescan_type": "generic"},
    {"id": 260071, "description": "Sweep Bar", "executable": "DrvSss.exe", "driver_type": "serial"}]})";

class SideScanPageTest : public pagetest::SheetFixture {
protected:
    void SetUp() override
    {
        // A fatal failure inside Start returns from Start alone. The wrapper ends SetUp too, so
        // the document is not touched after a failed start.
        ASSERT_NO_FATAL_FAILURE(Start(kDrivers, {"DrvSss.exe"}));
        doc->items.push_back(Item(typeVariableNode, {svc::VariableNode(71, 7, "Bow")}));
    }
    // Fills the definition page and moves on, leaving the sheet on the driver's first parameter
    // page. Its ASSERTs leave this function only, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop their script as well.
    static void Define(SheetHarness& h, int type, int driver, SystemPage first)
    {
        ASSERT_TRUE(h.selectData("type", type));
        ASSERT_TRUE(h.selectData("driver", driver));
        ASSERT_TRUE(h.setText("name", "Sonar"));
        ASSERT_TRUE(h.next());
        ASSERT_EQ(h.activePage(), static_cast<int>(first));
    }
};

// Creates a sonar through both side-scan pages, with refusals on the way, then compares the stored
// blocks with what was chosen. The expected values after the run come from the driver's channels,
// the edits to the second one and four clicks on Add.
TEST_F(SideScanPageTest, NewSingleFrequencySonarEndToEnd)
{
    ScriptedSheetRun run([&](SheetHarness& h) {
        ASSERT_NO_FATAL_FAILURE(Define(h, 27, 270071, SystemPage::ParamSSSGen));
        EXPECT_EQ(h.control<QComboBox>("manufacturer")->currentText(), "Klein");
        EXPECT_EQ(h.control<QComboBox>("model")->currentText(), "Klein 2000");
        EXPECT_EQ(h.control<QComboBox>("multibeam")->currentText(), "None");
        EXPECT_FALSE(h.control("multibeam")->isEnabled());
        EXPECT_TRUE(h.control("manualVelocity")->isEnabled());
        EXPECT_FALSE(h.next());
        EXPECT_EQ(prompt->Questions().back().text, "Please select a valid object");
        ASSERT_TRUE(h.selectData("object", 7));
        ASSERT_TRUE(h.selectData("manufacturer", 0));
        // Qt emits activated for a choice by the user and not when code changes the index, so the
        // test raises it here. The page reacts by refilling the models, which makes "Not
        // Specified" current.
        h.control<QComboBox>("manufacturer")->activated(0);
        EXPECT_EQ(h.control<QComboBox>("model")->currentText(), "Not Specified");
        ASSERT_TRUE(h.next());
        ASSERT_EQ(h.activePage(), static_cast<int>(SystemPage::ParamSSSChan));

        // The driver's default channels, the last one selected.
        auto* list = h.control<QTreeWidget>("channels");
        ASSERT_EQ(list->topLevelItemCount(), 2);
        EXPECT_EQ(list->topLevelItem(0)->text(0), "400");
        EXPECT_EQ(list->topLevelItem(0)->text(1), "Port");
        EXPECT_EQ(list->topLevelItem(0)->text(2), "Ref");
        EXPECT_TRUE(list->topLevelItem(1)->isSelected());
        EXPECT_TRUE(h.control("slotList")->isVisibleTo(h.page()));
        // The selected second channel has slot id 65, shown as the letter "A". Index 1 chosen
        // below is "B", which must arrive in its record as 66.
        EXPECT_EQ(h.control<QComboBox>("slotList")->currentText(), "A");
        EXPECT_FALSE(h.control("beams")->isEnabled());
        EXPECT_EQ(h.text("beams"), "8");
        ASSERT_TRUE(h.selectIndex("slotList", 1));
        ASSERT_TRUE(h.selectData("transducer", 71));
        ASSERT_TRUE(h.setText("heading", "12.34567"));
        ASSERT_TRUE(h.setText("tilt", "91"));
        EXPECT_FALSE(h.finish());  // outside 0 to 90
        EXPECT_EQ(prompt->Questions().back().text, "Vertical tilt angle: please enter a number between 0 and 90.");
        ASSERT_TRUE(h.setText("tilt", "20"));
        // Two default channels and four added ones reach the limit of six for this type, so Add
        // goes off until Remove brings the count to five.
        for (int i = 0; i < 4; ++i)
            h.control<QPushButton>("add")->click();
        EXPECT_EQ(list->topLevelItemCount(), 6);
        EXPECT_FALSE(h.control("add")->isEnabled());
        h.control<QPushButton>("remove")->click();
        EXPECT_EQ(list->topLevelItemCount(), 5);
        EXPECT_TRUE(h.control("add")->isEnabled());
        EXPECT_FALSE(h.control("remove")->isEnabled());  // nothing selected after Remove
        EXPECT_FALSE(h.control("transducer")->isEnabled());
        EXPECT_TRUE(h.finish());
    });
    const sItemData* created = CreateSystem();
    ASSERT_NE(created, nullptr);
    const sItemData& item = *created;
    const std::uint8_t* general = GetItemRecordBlock(item, kSssBlock, 1);
    ASSERT_NE(general, nullptr);
    // Offset 4 is the chosen object. Manufacturer "Not Specified" leaves 0 at offset 16 and -1 at
    // offset 20, and -1 at offset 28 means that no multibeam is linked.
    EXPECT_EQ(I32(general, 4), 7);
    EXPECT_EQ(I32(general, 16), 0);
    EXPECT_EQ(I32(general, 20), -1);
    EXPECT_EQ(I32(general, 24), 1);
    EXPECT_EQ(I32(general, 28), -1);
    EXPECT_EQ(I32(general, 32), 5);
    EXPECT_EQ(I32(general, 36), 8);
    std::vector<const std::uint8_t*> channels;
    for (const sItemData& i : doc->items)
        if (i.type == typeSSSChannel)
            channels.push_back(GetItemRecordBlock(i, kSssChannelBlock, 1));
    ASSERT_EQ(channels.size(), 5u);
    // Channel 1 is the one edited on the page: node 71, slot "B" and tilt 20 were entered there,
    // while its 8 beams come from the driver.
    EXPECT_EQ(I32(channels[1], 0), 71);
    EXPECT_EQ(I32(channels[1], 4), item.sys.SystemId());
    EXPECT_EQ(I32(channels[1], 8), 1);
    EXPECT_EQ(I32(channels[1], 12), 'B');
    EXPECT_FLOAT_EQ(F32(channels[1], 16), 12.34567f);  // the full value, not the display rounding
    EXPECT_EQ(I32(channels[1], 28), 1);
    EXPECT_EQ(I32(channels[1], 32), 8);
    EXPECT_FLOAT_EQ(F32(channels[1], 48), 20.0f);
    EXPECT_EQ(I32(channels[0], 12), 'B');
    EXPECT_EQ(I32(channels[4], 8), 4);
    EXPECT_FLOAT_EQ(F32(channels[4], 36), 100.0f);  // an added channel's defaults
    EXPECT_FLOAT_EQ(F32(channels[4], 44), 40.0f);
}

// The first run ends in No and Cancel and must leave the document as it was. The second answers
// Yes and must store two channels where three were. Both edit the same stored system, so the
// second has to repeat the choices that the first threw away.
TEST_F(SideScanPageTest, GenericSonarNeedsMultibeamAndWarnsBeforeDroppingChannels)
{
    // A multibeam on the ship and a generic sonar with three stored channels.
    sItemData mbe = pagetest::SystemRecord(20, 200000, 61, "Sweep");
    std::vector<std::uint8_t> params = NewMbeBlock(61, 10, 1.0);
    Zel::le::SetI32(params, 32, 70);
    AddItemRecordBlock(&mbe, kMbeBlock, params.data(), static_cast<std::int32_t>(params.size()));
    doc->items.push_back(mbe);
    sItemData sss = pagetest::SystemRecord(27, 270072, 62, "Sonar");
    std::vector<std::uint8_t> general = NewSssBlock(62, 0, 1.0);
    Zel::le::SetI32(general, 4, 7);
    AddItemRecordBlock(&sss, kSssBlock, general.data(), static_cast<std::int32_t>(general.size()));
    doc->items.push_back(sss);
    const int index = static_cast<int>(doc->items.size()) - 1;
    // Three channels with 3 beams and slot 5 break the generic type's rules on purpose: it keeps
    // two, with 1 beam and slot 0. The parent index ties them to the sonar just added.
    for (int i = 0; i < 3; ++i) {
        sItemData channel = ChannelItem(62, 3, 5)->Record();
        channel.parent = index;
        doc->items.push_back(channel);
    }
    // Taken after the whole setup. It proves that the cancelled edit added nothing, and later
    // marks where the newly stored items begin.
    const std::size_t before = doc->items.size();

    ScriptedSheetRun run([&](SheetHarness& h) {
        ASSERT_TRUE(h.next());
        ASSERT_EQ(h.activePage(), static_cast<int>(SystemPage::ParamSSSGen));
        EXPECT_FALSE(h.control("object")->isEnabled());
        EXPECT_FALSE(h.control("manualVelocity")->isEnabled());
        auto* multibeam = h.control<QComboBox>("multibeam");
        EXPECT_TRUE(multibeam->isEnabled());
        // The one multibeam is listed but not preselected, because the stored sonar links to none.
        // Next is refused until it is chosen.
        ASSERT_EQ(multibeam->count(), 1);
        EXPECT_EQ(multibeam->currentIndex(), -1);
        EXPECT_FALSE(h.next());
        EXPECT_EQ(prompt->Questions().back().text, "Please select a valid system type");
        ASSERT_TRUE(h.selectData("multibeam", 61));
        ASSERT_TRUE(h.next());
        auto* list = h.control<QTreeWidget>("channels");
        ASSERT_EQ(list->topLevelItemCount(), 2);  // two channels for a generic sonar
        EXPECT_FALSE(h.control("add")->isEnabled());
        EXPECT_FALSE(h.control("slotEdit")->isVisibleTo(h.page()));
        EXPECT_FALSE(h.control("beams")->isVisibleTo(h.page()));
        EXPECT_FALSE(h.finish());  // the selected channel has no node
        EXPECT_EQ(prompt->Questions().back().text, "Please select a valid node");
        ASSERT_TRUE(h.selectData("transducer", 71));
        // The answer is queued before Finish asks. With three stored channels and two on the page,
        // Finish asks before deleting, and No keeps the sheet open, so Cancel can still follow.
        prompt->Push(Zel::IDNO);
        EXPECT_FALSE(h.finish());
        EXPECT_NE(prompt->Questions().back().text.find("will be deleted"), std::string::npos);
        EXPECT_TRUE(h.cancel());
    });
    ASSERT_EQ(doc->EditSystem(3, index, -1), -1);
    EXPECT_EQ(doc->items.size(), before);

    ScriptedSheetRun accept([&](SheetHarness& h) {
        ASSERT_TRUE(h.next());
        ASSERT_TRUE(h.selectData("multibeam", 61));
        ASSERT_TRUE(h.next());
        ASSERT_TRUE(h.selectData("transducer", 71));
        prompt->Push(Zel::IDYES);
        EXPECT_TRUE(h.finish());
    });
    ASSERT_EQ(doc->EditSystem(3, index, -1), index);
    // The stored channels follow the items the views drop with the old subtree.
    int channels = 0;
    for (std::size_t k = before; k < doc->items.size(); ++k)
        if (const std::uint8_t* c = GetItemRecordBlock(doc->items[k], kSssChannelBlock, 1)) {
            ++channels;
            // The stored 3 beams and slot 5 have become 1 and 0, the values that loading gives a
            // generic sonar's channels.
            EXPECT_EQ(I32(c, 32), 1);
            EXPECT_EQ(I32(c, 12), 0);
        }
    EXPECT_EQ(channels, 2);
    const std::uint8_t* g = GetItemRecordBlock(doc->items[static_cast<std::size_t>(index)], kSssBlock, 1);
    // Offset 28 now links the multibeam by its system id, 61, and the count at offset 32 has
    // dropped to two.
    EXPECT_EQ(I32(g, 28), 61);
    EXPECT_EQ(I32(g, 32), 2);
}

// Walks forward and back between the multi-transducer page and the accuracy page. Going back
// stores unfinished input silently, while going forward validates it.
TEST_F(SideScanPageTest, MultiTransducerParameters)
{
    ScriptedSheetRun run([&](SheetHarness& h) {
        ASSERT_NO_FATAL_FAILURE(Define(h, 26, 260071, SystemPage::ParamMTX));
        EXPECT_TRUE(h.control<QRadioButton>("fromUnit")->isChecked());
        EXPECT_FALSE(h.control("velocity")->isEnabled());
        EXPECT_EQ(h.text("velocity").toDouble(), 1485.0);
        h.control<QRadioButton>("manualVelocity")->click();
        EXPECT_TRUE(h.control("velocity")->isEnabled());
        ASSERT_TRUE(h.setText("velocity", "1502.5"));
        ASSERT_TRUE(h.setChecked("rollStabilized", true));
        h.control<QRadioButton>("draftFromNodes")->click();
        ASSERT_TRUE(h.back());  // without an object: stored, no message
        // The count is taken after Back, so the check below proves that the refused Next brings
        // exactly one message.
        const std::size_t messages = prompt->Questions().size();
        ASSERT_TRUE(h.next());
        EXPECT_EQ(h.text("velocity").toDouble(), 1502.5);
        EXPECT_FALSE(h.next());
        EXPECT_EQ(prompt->Questions().size(), messages + 1);
        EXPECT_EQ(prompt->Questions().back().text, "Please select a valid object");
        ASSERT_TRUE(h.selectData("object", 7));
        ASSERT_TRUE(h.next());
        EXPECT_EQ(h.activePage(), static_cast<int>(SystemPage::ParamESSD));
        // One beam width: what is typed into either field both show; a refusal names the field typed
        // into, though the other one comes first on the page.
        for (const char* typed : {"beamAcross", "beamAlong"}) {
            SCOPED_TRACE(typed);
            auto* field = h.control<QLineEdit>(typed);
            const QString kept = field->text();
            field->selectAll();
            // QTest::keyClicks sends key events, so the field emits textEdited, which setText
            // would not do. The page can then tell which field the user typed into.
            QTest::keyClicks(field, "abc");
            EXPECT_EQ(h.text("beamAlong"), "abc");
            EXPECT_EQ(h.text("beamAcross"), "abc");
            prompt->Clear();
            EXPECT_FALSE(h.next());
            ASSERT_FALSE(prompt->Questions().empty());
            EXPECT_EQ(prompt->Questions()[0].text,
                      (std::string(typed) == "beamAcross" ? "Beam width across" : "Beam width along") +
                          std::string(": please enter a number."));
            // The old value is typed back so that the second round, and the Back after the loop,
            // start from valid fields.
            field->selectAll();
            QTest::keyClicks(field, kept);
            EXPECT_EQ(h.text("beamAlong"), kept);
        }
        ASSERT_TRUE(h.back());
        EXPECT_FALSE(h.control("object")->isEnabled());
        EXPECT_TRUE(h.cancel());
    });
    // Must stay alive during EditSystem, so it is declared before the call.
    pagetest::DeclineRelatedSystems decline;
    EXPECT_EQ(doc->EditSystem(1, -1, -1), -1);
    EXPECT_TRUE(run.ran());
}

TEST(MtxRules, NewBlockAndDraft)
{
    std::vector<std::uint8_t> b = NewMtxBlock(12, 0.3048);
    ASSERT_EQ(b.size(), kMtxSize);
    // The accuracy page reads the double velocity of this block.
    const Zel::SurveyUnits units;
    EXPECT_NEAR(LoadEssd(b, 26, 10.0f, units).c, 4872.047, 1e-3);
    EXPECT_EQ(I32(b.data(), 0), 1);
    EXPECT_EQ(I32(b.data(), 4), 12);
    // The block stores a double that first went through float. The exact comparison holds only if
    // the expected value is rounded the same way.
    EXPECT_EQ(F64(b.data(), 72), static_cast<double>(static_cast<float>(1485 / 0.3048)));
    // Reading turns a draft of 3 into 1, and writing puts that 1 back. The velocity source is
    // passed through as it is, including -1.
    Zel::le::SetI32(b, 80, 3);
    Zel::le::SetI32(b, 68, 2);
    MtxValues v = ReadMtx(b);
    EXPECT_EQ(v.draft, 1);
    EXPECT_EQ(v.svSource, 2);
    v.objectId = 7;
    v.svSource = -1;
    WriteMtx(b, v);
    EXPECT_EQ(I32(b.data(), 80), 1);
    EXPECT_EQ(I32(b.data(), 68), -1);
    EXPECT_EQ(I32(b.data(), 8), 7);
}

}  // namespace

namespace {

// Node 71 occurs twice and yields one entry, and an item without a transducer block is skipped.
// The list is ordered by label, and the node id is added just where two nodes share a name.
TEST(MtxRules, BendingTransducersAndRowCounts)
{
    std::vector<std::unique_ptr<CItemData>> items;
    for (std::int32_t node : {72, 71, 73, 71}) {
        auto item = std::make_unique<CItemData>(typeMTXNode);
        // Blk counts in 4-byte words: W(1, node) lands at byte offset 4.
        const Blk b = Blk(171, 16).W(1, node);
        item->AddBlock(171, b.Bytes().data(), static_cast<std::int32_t>(b.Bytes().size()));
        items.push_back(std::move(item));
    }
    items.push_back(std::make_unique<CItemData>(typeMTXNode));  // no transducer block
    const std::vector<BendingTransducer> list = BendingTransducers(
        items, [](std::int32_t node) { return node == 73 ? std::string("Port") : std::string("Arm"); });
    // Two nodes named "Arm" keep their own columns.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].label, "Arm (71)");
    EXPECT_EQ(list[1].label, "Arm (72)");
    EXPECT_EQ(list[2].label, "Port");
    EXPECT_EQ(list[2].nodeId, 73);

    struct RowCase {
        const char* text;
        std::size_t rows;
    } cases[] = {{"0", 1}, {"-4", 1}, {"abc", 1}, {"1", 1}, {"2", 2}, {"999", 999}, {"5000", 1000}, {"", 1}};
    for (const RowCase& c : cases)
        EXPECT_EQ(BendingRowCount(c.text), c.rows) << c.text;
}

class BendingPageTest : public SideScanPageTest {
protected:
    // A multi-transducer system with transducers on nodes 70 and 71 and bending records.
    int System()
    {
        sItemData mtx = pagetest::SystemRecord(26, 260071, 63, "Bar");
        std::vector<std::uint8_t> params = NewMtxBlock(63, 1.0);
        Zel::le::SetI32(params, 8, 7);
        Zel::le::SetI32(params, 176, 1);
        Zel::le::SetI32(params, 180, 999);  // an observation that is gone
        Zel::le::SetI32(params, 188, 25);
        AddItemRecordBlock(&mtx, kMtxBlock, params.data(), static_cast<std::int32_t>(params.size()));
        struct Point {
            std::int32_t system, node;
            // Node 70 has two points, stored with the larger input first, and node 71 has one.
            // This shows both sorting and filling up. The last record names system 64 and must not
            // reach this system's table.
            float input, correction;
        } points[] = {{63, 70, 2.0f, 0.2f}, {63, 70, 1.0f, 0.1f}, {63, 71, 1.0f, 0.5f}, {64, 71, 9.0f, 9.0f}};
        for (const Point& p : points) {
            const Blk b = Blk(253, 48).W(0, p.system).W(1, p.node).F(3, p.input).F(4, p.correction);
            AddItemRecordBlock(&mtx, 253, b.Bytes().data(), static_cast<std::int32_t>(b.Bytes().size()));
        }
        doc->items.push_back(mtx);
        const int index = static_cast<int>(doc->items.size()) - 1;
        // Node 71 is added before node 70, the reverse of the order in which their records are
        // stored later.
        for (std::int32_t node : {71, 70}) {
            sItemData t;
            t.type = typeMTXNode;
            const Blk b = Blk(171, 16).W(1, node);
            AddItemRecordBlock(&t, 171, b.Bytes().data(), static_cast<std::int32_t>(b.Bytes().size()));
            t.parent = index;
            doc->items.push_back(t);
        }
        return index;
    }
};

// Loads uneven records into the table, provokes both refusals, changes the row count by button and
// by typing, then reads the rewritten records. Row 0 of the table is its header, so two points
// give three rows, and columns 0 and 1 hold the row number and the input.
TEST_F(BendingPageTest, TableLoadsSortedAndStoresRecords)
{
    doc->items.push_back(Item(typeObservation, {Blk(65, 104).W(0, 56).W(1, 21).T(8, "Speed log")}));
    const int index = System();
    ScriptedSheetRun run([&](SheetHarness& h) {
        // Presses Next until the bending page shows. The bound of six keeps a wrong page order
        // from looping forever, and the ASSERT after it reports that case.
        for (int i = 0; i < 6 && h.activePage() != static_cast<int>(SystemPage::ParamMTXBendingCor); ++i)
            ASSERT_TRUE(h.next());
        ASSERT_EQ(h.activePage(), static_cast<int>(SystemPage::ParamMTXBendingCor));
        auto* settings = h.control<GridView>("settingsGrid");
        auto* table = h.control<GridView>("correctionTable");
        GridModel& s = *settings->gridModel();
        GridModel& t = *table->gridModel();
        EXPECT_EQ(s.text(1, 1), "Enabled - Absolute Input");
        EXPECT_EQ(s.text(2, 1), "");  // the gone observation must be chosen again
        EXPECT_TRUE(settings->isRowHidden(3));
        EXPECT_EQ(s.text(5, 1), "2");
        ASSERT_EQ(t.rowCount(), 3);
        ASSERT_EQ(t.columnCount(), 4);
        EXPECT_EQ(t.text(0, 1), "Input");
        EXPECT_EQ(t.text(0, 2), "Bow");  // columns in name order
        EXPECT_EQ(t.text(0, 3), "Ref");
        EXPECT_EQ(t.text(2, 1).toDouble(), 2.0);  // the longest transducer's inputs, sorted
        // The shorter transducer takes the stored inputs in record order, then both are sorted.
        EXPECT_EQ(t.text(1, 2).toDouble(), 0.0);
        // Node 70 stored its inputs as 2 and then 1. Node 71's single correction 0.5 takes the 2
        // and the added 0 takes the 1, so after sorting the 0 comes first.
        EXPECT_EQ(t.text(2, 2).toDouble(), 0.5);
        EXPECT_EQ(t.text(1, 0), " 1");
        EXPECT_TRUE(h.control("correctionTable")->isVisibleTo(h.page()));
        EXPECT_FALSE(h.finish());
        EXPECT_EQ(prompt->Questions().back().text, "Please select a valid entry for Input Observation 1");
        s.setText(2, 1, "Speed log");
        // Setting text in the model does not tell the page of an edit, so the signal that a user's
        // edit would send is emitted by hand.
        emit settings->cellEdited(2, 1);
        t.setText(2, 3, "x");
        EXPECT_FALSE(h.finish());
        EXPECT_EQ(prompt->Questions().back().text,
                  "Found an invalid correction value in cell [2,3], please correct it");
        t.setText(2, 3, "0.75");
        // The last argument picks the button: 0 adds a row and 1 removes one. Two points become
        // three, then three removals lead to 2, 1 and again 1, plus the header row.
        emit settings->cellButtonClicked(5, 1, 0);  // one more row, typed values kept
        ASSERT_EQ(t.rowCount(), 4);
        EXPECT_EQ(t.text(2, 3).toDouble(), 0.75);
        emit settings->cellButtonClicked(5, 1, 1);
        emit settings->cellButtonClicked(5, 1, 1);
        emit settings->cellButtonClicked(5, 1, 1);  // never below one row
        ASSERT_EQ(t.rowCount(), 2);
        s.setText(5, 1, "5000");
        emit settings->cellEdited(5, 1);
        // 5000 is held to 1000 points, and the header makes 1001 rows.
        EXPECT_EQ(t.rowCount(), 1001);
        s.setText(5, 1, "2");
        emit settings->cellEdited(5, 1);
        // Row 2 was cut when the table fell to one point, so its input and the correction for
        // "Bow" are typed anew.
        t.setText(2, 1, "3");
        t.setText(2, 2, "0.75");
        EXPECT_TRUE(h.finish());
    });
    ASSERT_EQ(doc->EditSystem(3, index, -1), index);
    CItemData view(&doc->items[static_cast<std::size_t>(index)]);
    EXPECT_EQ(I32(view.GetBlock(kMtxBlock, 1), 180), 21);
    ASSERT_EQ(view.CountBlocks(253), 4);  // two transducers of two points, the foreign record gone
    const std::uint8_t* first = view.GetBlock(253, 1);
    EXPECT_EQ(I32(first, 0), 63);
    // Records are written by ascending node id, 70 before 71, though "Bow" (71) is the first
    // column on the page. Offset 8 numbers the points of a transducer from 0.
    EXPECT_EQ(I32(first, 4), 70);
    EXPECT_EQ(I32(first, 8), 0);
    EXPECT_FLOAT_EQ(F32(first, 12), 1.0f);
    EXPECT_FLOAT_EQ(F32(first, 16), 0.1f);
    const std::uint8_t* last = view.GetBlock(253, 4);
    EXPECT_EQ(I32(last, 4), 71);
    EXPECT_EQ(I32(last, 8), 1);
    // The last record pairs the typed input 3 with the typed correction 0.75 of node 71. Inputs
    // are shared by the transducers, so the node that once had a single point now has two.
    EXPECT_FLOAT_EQ(F32(last, 12), 3.0f);
    EXPECT_FLOAT_EQ(F32(last, 16), 0.75f);
}

}  // namespace

}  // namespace side_scan_test
