/*
 * Checks how gyro observations are entered, stored and read back, first through the plain read and
 * write functions and then through the wizard page. The page tests hand a script to a
 * ScriptedSheetRun, which must exist before EditSystem is called, because the script plays the
 * user while that call runs. Two tests build the sheet directly instead, to open a system that is
 * already in the document. Results are compared as bytes of two blocks: 65 with the ids, names,
 * unit and slots, and 68 with the scale, corrections, SD and order.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "controls/wizard/SheetHarness.h"
#include "database/codesets/Units.h"
#include "document/TamsoraDoc.h"
#include "document/tests/ServicesFixture.h"
#include "platform/Prompt.h"
#include "system-editors/core/ObsGyroPageRules.h"
#include "system-editors/sheet/QtSystemEditors.h"
#include "system-editors/definition/SystemPageDefinition.h"
#include "system-editors/sheet/SystemPages.h"
#include "system-editors/sheet/SystemWizSheet.h"
#include "system-editors/tests/PageTestSupport.h"
#include "systems/drivers/tests/DriverCatalogueFolders.h"

using namespace Zel::SystemEditors;
using svc::Blk;
using svc::Item;
using Zel::Controls::ScriptedSheetRun;
using Zel::Controls::SheetHarness;
using Zel::Controls::SystemPage;
using Zel::Controls::WizardButtons;

namespace {

using pagetest::F64;
using pagetest::I32;

// The three drivers cover the three forms of the slot fields: none, a choice from given values,
// and free text for a driver that has slots but lists no values. The first also brings its own
// heading SD.
constexpr const char* kGyroDrivers = R"({"drivers": [
 {"id": 50001, "description": "Serial Gyro", "executable": "DrvGyro.exe", "driver_type": "serial",
  "sd_heading": 0.25},
 {"id": 50005, "description": "Two Slot Gyro", "executable": "DrvGyro.exe", "driver_type": "serial",
  "number_of_slots": 2, "possible_slot_values": ["P1", "P2"]},
 {"id": 50006, "description": "Slot Edit Gyro", "executable": "DrvGyro.exe", "driver_type": "serial",
  "number_of_slots": 2}
]})";

// Stored corrections depend on the order: with the scale first, 1.0 and 0.4 at a scale of 2 are
// kept as 0.5 and 0.2, and reading multiplies them by 2 again.
TEST(GyroRules, CorrectionsFollowTheOrderAndSurviveAScaleOfZero)
{
    Zel::SurveyUnits units;
    struct Case {
        std::int32_t order;
        double scale, fixed, variable;
        double storedFixed, storedVariable;
    } cases[] = {
        {0, 2.0, 1.0, 0.4, 1.0, 0.4},  // offsets first: as entered
        {1, 2.0, 1.0, 0.4, 0.5, 0.2},  // scale first: divided by the scale
        {1, 0.0, 1.0, 0.4, 1.0, 0.4},  // a scale of 0 stores them as entered ...
    };
    for (const Case& c : cases) {
        auto item = NewGyroObservation(31, 41, "Gyro", units);
        GyroValues v = ReadGyroObservation(*item);
        v.order = c.order;
        v.scale = c.scale;
        v.fixed = c.fixed;
        v.variable = c.variable;
        // Both slots are nullopt, which leaves them alone; an empty string would be a value to
        // store.
        WriteGyroObservation(*item, v, "Gyro", std::nullopt, std::nullopt);
        const std::uint8_t* p = item->GetBlock(68, 1);
        EXPECT_DOUBLE_EQ(F64(p, 40), c.storedFixed);
        EXPECT_DOUBLE_EQ(F64(p, 48), c.storedVariable);
        // The order is a single byte at the very end of the 64-byte block, where reading must find
        // it to know whether to undo the division.
        EXPECT_EQ(p[63], c.order);
        // ... and reading back gives what was entered, so a second save loses nothing.
        const GyroValues back = ReadGyroObservation(*item);
        EXPECT_DOUBLE_EQ(back.fixed, c.fixed);
        EXPECT_DOUBLE_EQ(back.variable, c.variable);
        EXPECT_EQ(back.order, c.order);
    }
}

TEST(GyroRules, NewObservationAndFieldLimits)
{
    Zel::SurveyUnits units;
    // The system name is longer than its field on purpose, to show where it is cut.
    auto item = NewGyroObservation(31, 41, std::string(40, 's'), units);
    EXPECT_EQ(item->Record().type, typeObservation);
    const std::uint8_t* d = item->GetBlock(65, 1);
    const std::uint8_t* p = item->GetBlock(68, 1);
    EXPECT_EQ(I32(d, 0), 11);
    EXPECT_EQ(I32(d, 4), 31);
    EXPECT_EQ(I32(d, 36), -1);
    EXPECT_EQ(I32(d, 40), 3);
    EXPECT_EQ(I32(d, 44), 41);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(d + 48)), std::string(30, 's'));
    // Thirty characters fill bytes 48 to 77 and the terminator is at 78, right before the first
    // slot at 79. A longer copy would run into the slot.
    EXPECT_EQ(d[78], 0);
    EXPECT_EQ(I32(p, 0), 11);
    EXPECT_DOUBLE_EQ(F64(p, 32), 1.0);
    // The SD is a 4-byte float while scale and corrections are doubles, so it is copied out with
    // its own type.
    float sd;
    std::memcpy(&sd, p + 56, 4);
    EXPECT_FLOAT_EQ(sd, 0.5f);

    GyroValues v = ReadGyroObservation(*item);
    v.name = "A name much longer than sixteen";
    // Both texts are cut by the write: the name to 16 characters and the first slot to 10.
    WriteGyroObservation(*item, v, "Gyro", std::string("SLOT-12345678"), std::string("B"));
    const GyroValues back = ReadGyroObservation(*item);
    EXPECT_EQ(back.name, "A name much long");
    EXPECT_EQ(back.slot1, "SLOT-12345");
    EXPECT_EQ(back.slot2, "B");
    WriteGyroObservation(*item, v, "Gyro", std::nullopt, std::nullopt);  // slots untouched
    EXPECT_EQ(ReadGyroObservation(*item).slot1, "SLOT-12345");

    // An SD of 0 or below reads as the default.
    std::uint8_t* param = item->GetBlock(68, 1);
    const float zero = 0.0f;
    // Writes the 0 straight into the block, so that reading has to deal with a stored value that
    // the page itself would refuse.
    std::memcpy(param + 56, &zero, 4);
    EXPECT_FLOAT_EQ(ReadGyroObservation(*item).sd, 0.5f);
}

TEST(GyroRules, SlotQuestions)
{
    // Held as strings so that the expected lists compare by text and not by the address of the
    // constants.
    const std::string none = kNoSlotQuestion, same = kSameSlotQuestion;
    // A list without a choice counts as a missing slot, as does an empty edit. Two edits are the
    // same slot regardless of case, and with one of them empty just the missing slot is asked
    // about. The last two rows hold different slots whose joined text is equal, 123, and raise no
    // question.
    struct Case {
        std::int32_t slotCount;
        bool listWithout;
        std::vector<std::string> edits;
        std::vector<std::string> questions;
    } cases[] = {
        {0, false, {}, {}},
        {2, true, {}, {none}},
        {1, false, {""}, {none}},
        {1, false, {"x"}, {}},
        {2, false, {"a1", "A1"}, {same}},
        {2, false, {"a1", ""}, {none}},
        {2, false, {"1", "23"}, {}},
        {2, false, {"12", "3"}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SlotQuestions(c.slotCount, c.listWithout, c.edits), c.questions) << c.slotCount;
}

class GyroPageTest : public pagetest::SheetFixture {
protected:
    void SetUp() override
    {
        // A failed ASSERT inside Start leaves Start alone; the wrapper makes it end SetUp too.
        ASSERT_NO_FATAL_FAILURE(Start(kGyroDrivers, {"DrvGyro.exe"}, {1, 2}));
        doc->items.push_back(Item(typeObject, {Blk(166).W(10, 8).T(4, "Boat"), Blk(197).W(0, 8).W(1, 0)}));
        // The boat's one node is 1.0 away from the origin and so is no reference node. That gives
        // the tests a location that must be refused.
        doc->items.push_back(Item(typeVariableNode, {svc::VariableNode(80, 8, "Bow", 1.0f, 0.0f, 0.0f)}));
    }

    // Takes the wizard from the definition page to the gyro page. The ASSERT macros need a
    // function that returns void, so problems on the first page are reported here by their own
    // line.
    static void Define(SheetHarness& h, const char* name, int driver)
    {
        ASSERT_TRUE(h.selectData("type", 5));
        ASSERT_TRUE(h.selectData("driver", driver));
        ASSERT_TRUE(h.selectData("port", 1));
        ASSERT_TRUE(h.setText("name", name));
        ASSERT_TRUE(h.next());
        ASSERT_EQ(h.activePage(), static_cast<int>(SystemPage::ObsGyro));
    }
};

TEST_F(GyroPageTest, NewGyroSystemEndToEnd)
{
    // The script does not run here but inside EditSystem below, and run has to stay alive until
    // then.
    ScriptedSheetRun run([](SheetHarness& h) {
        Define(h, "Gyro 1", 50001);
        EXPECT_EQ(h.title(), "Gyro Observation Parameters");
        EXPECT_EQ(h.buttons(), (WizardButtons{true, false, true}));
        EXPECT_EQ(h.text("name"), "Gyro 1");
        EXPECT_EQ(h.text("sd"), "0.250000");  // the driver's sd_heading, twice the angle decimals
        EXPECT_EQ(h.control<QComboBox>("type")->currentData().toInt(), 11);
        EXPECT_EQ(h.control<QComboBox>("unit")->currentData().toInt(), 3);
        EXPECT_FALSE(h.control("slot1")->isEnabled());
        EXPECT_FALSE(h.finish());  // no location
        ASSERT_TRUE(h.selectData("location", 8));
        // Object 8 can be chosen in the list; it is Finish that refuses it for lack of a reference
        // node.
        EXPECT_FALSE(h.finish());  // no reference node on the boat
        ASSERT_TRUE(h.selectData("location", 7));
        ASSERT_TRUE(h.setChecked("scaleFirst", true));
        ASSERT_TRUE(h.setText("scale", "2"));
        ASSERT_TRUE(h.setText("fixed", "1.0"));
        // The scale and the fixed correction are valid by now, so this text is the one remaining
        // reason to refuse.
        ASSERT_TRUE(h.setText("variable", "abc"));
        EXPECT_FALSE(h.finish());  // not a number
        ASSERT_TRUE(h.setText("variable", "0"));
        EXPECT_TRUE(h.finish());
    });
    const std::size_t before = doc->items.size();
    const int index = doc->EditSystem(1, -1, -1);
    ASSERT_EQ(index, static_cast<int>(before));
    // One message for each of the three refused attempts: no location, no reference node, not a
    // number. The successful Finish asks nothing.
    EXPECT_EQ(prompt->Questions().size(), 3u);
    const sItemData& system = doc->items[static_cast<std::size_t>(index)];
    EXPECT_EQ(system.type, typeObjectSystem);
    EXPECT_EQ(system.sys.SystemType(), 5);
    EXPECT_EQ(system.sys.DriverId(), 50001);
    EXPECT_EQ(system.sys.SystemId(), 41);
    // The system and its observation are stored as two records, the observation directly after the
    // system.
    ASSERT_EQ(doc->items.size(), before + 2);
    const sItemData& observation = doc->items[before + 1];
    EXPECT_EQ(observation.type, typeObservation);

    // The two blocks byte for byte.
    std::vector<std::uint8_t> def(104), param(64);
    // The type of the value decides how many bytes are written, which is why the calls spell it
    // out. A plain 0.25 at byte 56 would be a double and reach into the order byte at 63.
    auto put = [](std::vector<std::uint8_t>& b, std::size_t at, auto v) { std::memcpy(b.data() + at, &v, sizeof v); };
    put(def, 0, std::int32_t{11});
    put(def, 4, std::int32_t{31});
    std::memcpy(def.data() + 8, "Gyro 1", 6);
    // Location 7 was chosen on the page, but the reference node of that object, 70, is what gets
    // stored.
    put(def, 28, std::int32_t{70});
    put(def, 36, std::int32_t{-1});
    put(def, 40, std::int32_t{3});
    put(def, 44, std::int32_t{41});
    std::memcpy(def.data() + 48, "Gyro 1", 6);
    put(param, 0, std::int32_t{11});
    put(param, 4, std::int32_t{31});
    put(param, 32, 2.0);
    // The entered 1.0 divided by the scale of 2, because the scale comes first.
    put(param, 40, 0.5);
    put(param, 48, 0.0);
    put(param, 56, 0.25f);
    param[63] = 1;
    const std::uint8_t* d = GetItemRecordBlock(observation, 65, 1);
    const std::uint8_t* p = GetItemRecordBlock(observation, 68, 1);
    ASSERT_NE(d, nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::vector<std::uint8_t>(d, d + 104), def);
    EXPECT_EQ(std::vector<std::uint8_t>(p, p + 64), param);
    std::int32_t counter;
    std::memcpy(&counter, doc->items.FindBlock(159, 1) + 8, 4);
    // The document's counter now equals the id just given to the observation, so that id is not
    // handed out again.
    EXPECT_EQ(counter, 31);
}

// The shown values follow the unit; numbers that cannot be are refused by the field's name.
TEST_F(GyroPageTest, UnitChangesConvertAndImpossibleNumbersAreRefusedByName)
{
    ScriptedSheetRun run([this](SheetHarness& h) {
        Define(h, "Gyro 4", 50001);
        ASSERT_TRUE(h.selectData("location", 7));
        ASSERT_TRUE(h.setText("fixed", "0.9"));
        ASSERT_TRUE(h.setText("sd", "0.45"));
        // A full turn is 360 degrees or 400 grads, so 0.9 becomes 1.0 and 0.45 becomes 0.5. The SD
        // has to follow the unit like the correction does.
        ASSERT_TRUE(h.selectData("unit", ukGrads));
        EXPECT_DOUBLE_EQ(h.text("fixed").toDouble(), 1.0);
        EXPECT_DOUBLE_EQ(h.text("sd").toDouble(), 0.5);
        ASSERT_TRUE(h.selectData("unit", ukDegrees));
        EXPECT_DOUBLE_EQ(h.text("fixed").toDouble(), 0.9);
        // A scale of 0 is refused on the page, although the write function copes with it.
        struct Case {
            const char* field;
            const char* text;
            const char* message;
        } cases[] = {
            {"scale", "0", "Scale factor: please enter a number greater than 0."},
            {"fixed", "-720", "Fixed C-O: please enter a number between -360 and 360."},
            {"sd", "0", "A-priori SD: please enter a value between 0 and 9999"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.field);
            // The good value is put back after the refusal, so that the next row has a single
            // wrong field and its message is the first one.
            const QString kept = h.text(c.field);
            ASSERT_TRUE(h.setText(c.field, c.text));
            // Without this, Questions()[0] would still be the message of an earlier row.
            prompt->Clear();
            EXPECT_FALSE(h.finish());
            ASSERT_FALSE(prompt->Questions().empty());
            EXPECT_EQ(prompt->Questions()[0].text, c.message);
            // The refused text stays in the field for the user to correct.
            EXPECT_EQ(h.text(c.field), c.text);
            ASSERT_TRUE(h.setText(c.field, kept));
        }
        ASSERT_TRUE(h.selectData("unit", ukGrads));
        ASSERT_TRUE(h.setText("fixed", "-400"));  // a full turn is 400 grads
        prompt->Clear();
        EXPECT_TRUE(h.finish()) << (prompt->Questions().empty() ? "" : prompt->Questions()[0].text);
    });
    ASSERT_GE(doc->EditSystem(1, -1, -1), 0);
    const std::uint8_t* p = GetItemRecordBlock(doc->items.back(), 68, 1);
    ASSERT_NE(p, nullptr);
    // Kept in the chosen unit, not turned into degrees; with the offsets first there is no
    // division by the scale either.
    EXPECT_DOUBLE_EQ(F64(p, 40), -400.0);
}

TEST_F(GyroPageTest, ReopeningShowsTheEnteredValuesAndLocksTheLocation)
{
    {
        ScriptedSheetRun run([](SheetHarness& h) {
            Define(h, "Gyro 1", 50001);
            ASSERT_TRUE(h.selectData("location", 7));
            ASSERT_TRUE(h.setChecked("scaleFirst", true));
            ASSERT_TRUE(h.setText("scale", "2"));
            ASSERT_TRUE(h.setText("fixed", "1.5"));
            EXPECT_TRUE(h.finish());
        });
        ASSERT_GE(doc->EditSystem(1, -1, -1), 0);
    }
    // The observation was appended last and its system just before it.
    const int index = static_cast<int>(doc->items.size()) - 2;
    // The test sets the link from the observation to its system itself, before the sheet looks for
    // the system's observations.
    doc->items.back().parent = index;
    CSystemWizSheet sheet(3, *doc, index, -1);
    SheetHarness h(sheet);
    EXPECT_EQ(h.title(), "Edit System [Gyro 1]");
    ASSERT_TRUE(h.next());
    // Stored as 0.75 and multiplied by the scale of 2 for display.
    EXPECT_EQ(h.text("fixed"), "1.500000");
    EXPECT_EQ(h.text("scale"), "2.000000000");
    // The record holds node 70, so the page has to go from the node back to its object.
    EXPECT_EQ(h.control<QComboBox>("location")->currentData().toInt(), 7);
    EXPECT_FALSE(h.control("location")->isEnabled());
    EXPECT_FALSE(h.control("newObject")->isEnabled());
}

TEST_F(GyroPageTest, SlotListsAndQuestions)
{
    ScriptedSheetRun run([this](SheetHarness& h) {
        Define(h, "Gyro 2", 50005);
        // The sheet need not be on screen: isVisibleTo tells whether the control would show if the
        // page did, where isVisible would be false.
        EXPECT_TRUE(h.control("slot1List")->isVisibleTo(h.page()));
        EXPECT_FALSE(h.control("slot1")->isVisibleTo(h.page()));
        EXPECT_EQ(h.control<QComboBox>("slot1List")->currentIndex(), -1);
        ASSERT_TRUE(h.selectData("location", 7));
        // No to the question keeps the sheet open, which lets the script go on and choose the
        // slots.
        prompt->Push(Zel::IDNO);
        EXPECT_FALSE(h.finish());
        EXPECT_EQ(prompt->Questions().back().text, kNoSlotQuestion);
        // Chosen in reverse order so that swapped slots would be noticed: index 1 is P2 and
        // belongs to the first slot at byte 79, index 0 is P1 and belongs to the second at 90.
        ASSERT_TRUE(h.selectIndex("slot1List", 1));
        ASSERT_TRUE(h.selectIndex("slot2List", 0));
        EXPECT_TRUE(h.finish());
    });
    const int index = doc->EditSystem(1, -1, -1);
    ASSERT_GE(index, 0);
    const std::uint8_t* d = GetItemRecordBlock(doc->items.back(), 65, 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(d + 79), "P2");
    EXPECT_STREQ(reinterpret_cast<const char*>(d + 90), "P1");
}

TEST_F(GyroPageTest, SameSlotInBothEditsIsQuestioned)
{
    ScriptedSheetRun run([this](SheetHarness& h) {
        Define(h, "Gyro 3", 50006);
        ASSERT_TRUE(h.selectData("location", 7));
        ASSERT_TRUE(h.setText("slot1", "a1"));
        ASSERT_TRUE(h.setText("slot2", "A1"));
        prompt->Push(Zel::IDNO);
        EXPECT_FALSE(h.finish());
        EXPECT_EQ(prompt->Questions().back().text, kSameSlotQuestion);
        // Finish was turned down, so the script has to close the sheet itself for EditSystem to
        // return.
        EXPECT_TRUE(h.cancel());
    });
    const auto before = doc->items.size();
    // A cancelled wizard gives -1 and adds neither the system nor the observation.
    EXPECT_EQ(doc->EditSystem(1, -1, -1), -1);
    EXPECT_EQ(doc->items.size(), before);
}

TEST_F(GyroPageTest, GridBearingIsOfferedAndKept)
{
    sItemData gyro = svc::SystemItem(5, 9, "Old Gyro", 50001, typeObjectSystem);
    using Field = std::pair<std::size_t, std::int32_t>;
    // The first page must be complete, or Next would not lead on to the gyro page.
    for (const Field& f : {Field{sSysEntry::OffPort, 1}, Field{8, 9600}, Field{12, 8}, Field{16, 0}, Field{20, 0}})
        gyro.sys.SetInt32(f.first, f.second);  // on COM1 at 9600 8N1
    doc->items.push_back(gyro);
    const int index = static_cast<int>(doc->items.size()) - 1;
    // W counts in 32-bit words, so W(7, 70) is the reference node at byte 28 and W(11, 9) the
    // system id at byte 44. Type 13 stands in the first word of both blocks, and both must keep
    // it.
    sItemData obs = Item(typeObservation, {Blk(65, 104).W(0, 13).W(1, 5).W(7, 70).W(10, 3).W(11, 9),
                                           Blk(68, 64).W(0, 13).W(1, 5).D(32, 1.0).F(14, 0.3f)});
    obs.parent = index;
    doc->items.push_back(obs);
    CSystemWizSheet sheet(3, *doc, index, -1);
    SheetHarness h(sheet);
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.control<QComboBox>("type")->currentData().toInt(), 13);
    EXPECT_TRUE(h.finish());
    // The sheet was opened without EditSystem, so the outcome is read from its model and not from
    // the document.
    const auto& stored = sheet.model().items;
    // A single item: the observation was edited in place of being joined by a new one.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(I32(stored[0]->GetBlock(65, 1), 0), 13);
    EXPECT_EQ(I32(stored[0]->GetBlock(68, 1), 0), 13);
}

}  // namespace
