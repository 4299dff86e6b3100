/*
 * Tests multibeam systems from the block rules up to the wizard pages. The rules tests check the
 * parameter block, the reading of maker and model, the slot, the beam limit and the observations
 * offered for corrections. The page tests use two drivers, one generous and one restrictive, and
 * let a script drive the sheet that EditSystem opens. They then read the stored blocks by byte
 * offset, so they hold the record layout in place as well as the behaviour of the pages.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cstring>

#include "controls/core/SystemWizardPages.h"
#include "controls/grid/GridView.h"
#include "controls/wizard/SheetHarness.h"
#include "foundation/bytes/LittleEndian.h"
#include "database/items/ItemData.h"
#include "document/TamsoraDoc.h"
#include "document/tests/ServicesFixture.h"
#include "platform/Prompt.h"
#include "system-editors/core/MbeRules.h"
#include "system-editors/tests/PageTestSupport.h"

namespace multibeam_test {

using namespace Zel::SystemEditors;
using namespace pagetest::names;

namespace {

TEST(MbeRules, NewBlockRowsModelsAndSlots)
{
    // The beam count is cut to 16 bits by the caller here: 70000 & 0xFFFF is 4464. NewMbeBlock
    // gets the system number first and metres per unit last, which turns the sound velocity into
    // the user's units.
    const std::vector<std::uint8_t> b = NewMbeBlock(45, 70000 & 0xFFFF, 0.3048);
    ASSERT_EQ(b.size(), kMbeSize);
    EXPECT_EQ(I32(b.data(), 0), 1);
    EXPECT_EQ(I32(b.data(), 4), 45);
    EXPECT_EQ(I32(b.data(), 28), 1);
    EXPECT_NEAR(F32(b.data(), 80), 4872.047, 1e-3);  // 1485 m/s in international feet
    EXPECT_EQ(I32(b.data(), 96), 0);
    // -1 means that no observation is chosen for an alignment, while the sound velocity at 112
    // uses 0 for that.
    EXPECT_EQ(I32(b.data(), 100), -1);
    EXPECT_EQ(I32(b.data(), 108), -1);
    EXPECT_EQ(I32(b.data(), 112), 0);

    // One list per set-up gives the grid its rows in order. The page adds one heading row, so 7
    // kinds make the 8 rows and 12 kinds the 13 rows expected in the page tests.
    EXPECT_EQ(MbeRowKinds(1), (std::vector<int>{0, 1, 14, 2, 3, 4, 5}));
    EXPECT_EQ(MbeRowKinds(2), (std::vector<int>{0, 1, 14, 6, 7, 8, 9, 14, 10, 11, 12, 13}));
    // A stored set-up out of range is moved to the nearer of the two valid ones, 1 or 2.
    EXPECT_EQ(NormaliseSetup(-3), 1);
    EXPECT_EQ(NormaliseSetup(7), 2);

    // The texts are read as stoi does: leading blanks and trailing words are accepted, so "710
    // dual" gives 710. An empty model gives 0 for both codes without an error. If one of the texts
    // can't be read, both codes become 0, as with 99999999999, which doesn't fit an int. A set-up
    // is forced by maker and model together: 2045 forces set-up 1 for maker 2 but nothing for
    // maker 3.
    struct ModelCase {
        const char* manufacturer;
        const char* model;
        std::int32_t m, n;
        const char* error;
        std::optional<std::int32_t> forced;
    } cases[] = {
        {"2", "2045", 2, 2045, "", 1},
        {" 2", "710 dual", 2, 710, "", 2},
        {"2", "", 0, 0, "", std::nullopt},
        {"3", "2045", 3, 2045, "", std::nullopt},
        {"Kongsberg", "710", 0, 0,
         "Error occurred when trying to process MBES manufacturer or model: invalid stoi argument", std::nullopt},
        {"2", "99999999999", 0, 0,
         "Error occurred when trying to process MBES manufacturer or model: stoi argument out of range", std::nullopt},
    };
    for (const ModelCase& c : cases) {
        const MbeModelCodes codes = ParseMbeModel(c.manufacturer, c.model);
        EXPECT_EQ(codes.manufacturer, c.m) << c.manufacturer << "/" << c.model;
        EXPECT_EQ(codes.model, c.n) << c.model;
        EXPECT_EQ(codes.error, c.error) << c.model;
        EXPECT_EQ(ForcedMbeSetup(codes.manufacturer, codes.model), c.forced) << c.model;
    }
    EXPECT_EQ(MbeSetupChoices(1), (ComboList{{"Transducer reference position", 1}}));
    // A forced set-up leaves the user a single choice; without one, both are offered.
    EXPECT_EQ(MbeSetupChoices(2).size(), 1u);
    EXPECT_EQ(MbeSetupChoices(std::nullopt).size(), 2u);

    // The first argument decides: 0 gives slot 1, 1 gives slot 2, and 2 keeps the number passed in
    // and shows the field to edit it.
    EXPECT_EQ(MbeSlotFor(1, 7).value, 2);
    EXPECT_FALSE(MbeSlotFor(1, 7).editShown);
    EXPECT_EQ(MbeSlotFor(2, 7).value, 7);
    EXPECT_TRUE(MbeSlotFor(2, 7).editShown);
    EXPECT_EQ(MbeSlotFor(0, 7).value, 1);

    // Set-up 1 keeps RX equal to TX; the beam count never wraps; the slot is cut to 10 bytes.
    std::vector<std::uint8_t> w = NewMbeBlock(1, 1, 1.0);
    MbeValues v = ReadMbe(w);
    v.txNode = 71;
    // Set against the TX node on purpose: with set-up 1 the write must store 71 for RX as well and
    // drop the 99. The TX roll is likewise copied to the RX roll at 52.
    v.rxNode = 99;
    v.txRoll = 1.5f;
    v.maxBeams = 70000;
    v.slot = "12345678901234";
    WriteMbe(w, v);
    EXPECT_EQ(I32(w.data(), 36), 71);
    EXPECT_FLOAT_EQ(F32(w.data(), 52), 1.5f);
    // 70000 is held at the largest 16-bit value; a plain conversion would have stored 4464.
    EXPECT_EQ(Zel::le::U16(w, 8), 65535);
    EXPECT_EQ(Zel::le::RawText(w, 16, 12), "1234567890");
}

TEST(MbeRules, ObservationListsAndCorrections)
{
    CItemDataArray items;
    // Builds an observation with its type, number, name and the node it starts from, which is word
    // 7 or byte 28 of the block.
    auto obs = [&](std::int32_t type, std::int32_t id, const char* name, std::int32_t node) {
        items.push_back(Item(typeObservation, {Blk(65, 104).W(0, type).W(1, id).T(8, name).W(7, node)}));
    };
    obs(81, 11, "SV probe", 5);
    obs(8, 12, "Tilt B", 71);
    obs(8, 13, "Tilt A", 72);
    obs(8, 14, "Elsewhere", 5);  // another node of the vessel is not offered
    obs(1, 15, "Pole", 72);
    // Sound velocity is offered wherever it is measured, here at node 5, and comes after an entry
    // for no use. Angles and ranges must start from one of the two transducer nodes. Entries are
    // sorted by name, so "Tilt A" with number 13 comes before "Tilt B" with 12.
    MbeObservationLists lists = CollectMbeObservations(items, true, 71, 72);
    EXPECT_EQ(lists.velocity, (ComboList{{"Not Used", 0}, {"SV probe", 11}}));
    EXPECT_EQ(lists.angle, (ComboList{{"Tilt A", 13}, {"Tilt B", 12}}));
    EXPECT_EQ(lists.range, (ComboList{{"Pole", 15}}));
    EXPECT_TRUE(lists.velocityPresent && lists.anglePresent && lists.rangePresent);
    // The lists are empty for different reasons: velocity because the correction isn't allowed,
    // angles and ranges because nodes 1 and 2 have none. An empty list still gets one entry for
    // the user to read.
    lists = CollectMbeObservations(items, false, 1, 2);
    EXPECT_EQ(lists.velocity, (ComboList{{"Not Available", 0}}));
    EXPECT_EQ(lists.angle, (ComboList{{"Not Available", 0}}));
    EXPECT_FALSE(lists.velocityPresent || lists.anglePresent || lists.rangePresent);

    // Block 248 is made at the first store; a short block 220 is left alone.
    CItemData item(typeObjectSystem);
    const std::vector<std::uint8_t> b = NewMbeBlock(3, 10, 1.0);
    item.AddBlock(kMbeBlock, b.data(), static_cast<std::int32_t>(b.size()));
    MbeCorrections c = ReadMbeCorrections(item);
    EXPECT_EQ(c.headingObs, -1);
    // Without a range block the scale reads as 1 and not 0, so measured ranges stay as they are.
    EXPECT_EQ(c.scale, 1.0);
    c.headingObs = 13;
    c.rangeMode = 1;
    c.rangeCorrection = 0.25;
    c.scale = 1.01;
    // The values are spread over two blocks: the heading observation and the range mode go into
    // the parameter block at 100 and 208, the range correction and scale into the range block at
    // 16 and 24.
    WriteMbeCorrections(item, c, 3);
    ASSERT_EQ(item.CountBlocks(kMbeRangeBlock), 1);
    const std::uint8_t* r = item.GetBlock(kMbeRangeBlock, 1);
    EXPECT_EQ(I32(r, 0), 3);
    EXPECT_EQ(F64(r, 16), 0.25);
    EXPECT_EQ(F64(r, 24), 1.01);
    EXPECT_EQ(I32(item.GetBlock(kMbeBlock, 1), 100), 13);
    EXPECT_EQ(I32(item.GetBlock(kMbeBlock, 1), 208), 1);
    // A second store has to reuse the range block, or each visit to the page would add another
    // one.
    WriteMbeCorrections(item, c, 3);
    EXPECT_EQ(item.CountBlocks(kMbeRangeBlock), 1);
}

// The first driver allows everything the tests switch on. The second forbids manual velocity and
// stabilisation, has a dual head with a list of slots, and carries the settings from which maker
// and model are read.
constexpr const char* kDrivers = R"({"drivers": [
    {"id": 200071, "description": "Multibeam A", "executable": "DrvMbe.exe", "driver_type": "serial",
     "maximum_number_of_beams": 512, "sound_velocity_correction_allowed": true, "beam_and_tilt_cmo_enabled": true},
    {"id": 200072, "description": "Multibeam B", "executable": "DrvMbe.exe", "driver_type": "serial",
     "maximum_number_of_beams": 256, "allow_manual_svp": false, "stabilization_option_disabled": true,
     "number_of_slots": 1, "possible_slot_values": ["1", "2"], "head": "dual",
     "driver_specific_settings": "<S><Rows><Row><Type>String</Type><ID>MANUFACTURER</ID><Name>Make</Name><Properties Value='0'/></Row><Row><Type>String</Type><ID>MODEL</ID><Name>Model</Name><Properties Value='0'/></Row></Rows></S>"}]})";

class MultibeamPageTest : public pagetest::SheetFixture {
protected:
    void SetUp() override
    {
        // Stops the set-up if the fixture can't start, because the lines below need its document.
        ASSERT_NO_FATAL_FAILURE(Start(kDrivers, {"DrvMbe.exe"}));
        doc->items.push_back(Item(typeVariableNode, {svc::VariableNode(71, 7, "Bow")}));
        doc->items.push_back(Item(typeVariableNode, {svc::VariableNode(72, 7, "Aft")}));
    }
    // Adds an observation to the document. It must be called before the sheet is opened if the
    // correction page is to offer it.
    void Observation(std::int32_t type, std::int32_t id, const char* name, std::int32_t node)
    {
        doc->items.push_back(Item(typeObservation, {Blk(65, 104).W(0, type).W(1, id).T(8, name).W(7, node)}));
    }
    // An existing multibeam with its parameter block and driver settings.
    int Existing(std::int32_t driver, const std::vector<std::uint8_t>& block, const char* model)
    {
        sItemData mbe = pagetest::SystemRecord(20, driver, 45, "Sweep");
        AddItemRecordBlock(&mbe, kMbeBlock, block.data(), static_cast<std::int32_t>(block.size()));
        for (auto [key, value] : {std::pair{"MANUFACTURER", "2"}, std::pair{"MODEL", model}}) {
            // The setting repeats the system number 45 and the driver number of the record, with
            // the key at byte 8 and the value at byte 68. The model text decides whether a set-up
            // is forced: "710" does so, "0" doesn't.
            Blk setting(256, 152);
            setting.W(0, 45).W(1, driver).T(8, key).T(68, value);
            AddItemRecordBlock(&mbe, 256, setting.Bytes().data(), static_cast<std::int32_t>(setting.Bytes().size()));
        }
        doc->items.push_back(mbe);
        return static_cast<int>(doc->items.size()) - 1;
    }
    // Chooses the entry of a drop-down cell as the user does.
    static void ChooseCell(GridView* grid, int row, const QString& text)
    {
        grid->gridModel()->setText(row, 1, text);
        // The text is put into the model directly, so the signal that follows a user's edit has to
        // be sent by hand for the page to react.
        emit grid->cellEdited(row, 1);
    }
    static void TypeCell(GridView* grid, int row, const QString& text) { ChooseCell(grid, row, text); }
    static void ToMultibeamPage(SheetHarness& h)
    {
        // Goes forward three times at most. If a page refuses, the assertion in the loop ends the
        // helper, so callers wrap it to stop as well.
        for (int i = 0; i < 3 && h.activePage() != static_cast<int>(SystemPage::ParamMBE); ++i)
            ASSERT_TRUE(h.next());
        ASSERT_EQ(h.activePage(), static_cast<int>(SystemPage::ParamMBE));
    }
    static QString Cell(GridView* grid, int row, int column = 1) { return grid->gridModel()->text(row, column); }
};

TEST_F(MultibeamPageTest, NewMultibeamSystemEndToEnd)
{
    Observation(81, 11, "SV probe", 70);
    Observation(8, 12, "Heading fix", 71);
    Observation(8, 14, "Elsewhere", 70);
    ScriptedSheetRun run([&](SheetHarness& h) {
        ASSERT_TRUE(h.selectData("type", 20));
        ASSERT_TRUE(h.selectData("driver", 200071));
        ASSERT_TRUE(h.setText("name", "Sweep"));
        ASSERT_TRUE(h.next());
        ASSERT_EQ(h.activePage(), static_cast<int>(SystemPage::ParamMBE));
        EXPECT_EQ(h.text("maxBeams"), "512");
        EXPECT_TRUE(h.control<QRadioButton>("fromUnit")->isChecked());
        EXPECT_FALSE(h.control("velocity")->isEnabled());
        EXPECT_FALSE(h.control("slotEdit")->isVisibleTo(h.page()));
        auto* grid = h.control<GridView>("grid");
        ASSERT_EQ(grid->gridModel()->rowCount(), 8);
        EXPECT_EQ(Cell(grid, 2, 0), "Transducer Setup");
        EXPECT_EQ(Cell(grid, 2), "Assume Common Acoustic Center");
        EXPECT_FALSE(h.control("newRx")->isVisibleTo(h.page()));
        // Choosing the object also fills the node row, so the grid doesn't keep a node of another
        // object.
        ChooseCell(grid, 1, "Ship");
        EXPECT_EQ(Cell(grid, 4), "Ref");  // the object's first node
        ChooseCell(grid, 4, "Bow");
        TypeCell(grid, 5, "1.25");
        EXPECT_EQ(Cell(grid, 5).right(1), QString(QChar(0x00B0)));
        // Separate TX and RX: the grid grows and the RX buttons show.
        ChooseCell(grid, 2, "Separate transmit (TX) and receive (RX) elements");
        ASSERT_EQ(grid->gridModel()->rowCount(), 13);
        EXPECT_EQ(Cell(grid, 4, 0), "Transducer node TX");
        // The node chosen under the common set-up is carried over as the TX node when the set-up
        // changes.
        EXPECT_EQ(Cell(grid, 4), "Bow");
        EXPECT_TRUE(h.control("newRx")->isVisibleTo(h.page()));
        ChooseCell(grid, 9, "Aft");
        TypeCell(grid, 12, "-0.5");
        TypeCell(grid, 12, "abc");  // a bad angle keeps the value, never 0
        EXPECT_TRUE(Cell(grid, 12).startsWith("-0.5")) << Cell(grid, 12).toStdString();
        // Every key is kept and the whole count refused by name ("1,5" was 15, "-1e12" 112).
        for (const char* typed : {"70000", "1,5", "-1e12", "1e400", "0"}) {
            auto* beams = h.control<QLineEdit>("maxBeams");
            beams->selectAll();
            // Typed key by key, as setText would pass by whatever the field does with single keys.
            // Selecting all first makes the new text replace the old.
            QTest::keyClicks(beams, typed);
            EXPECT_EQ(h.text("maxBeams"), QString(typed));
            EXPECT_FALSE(h.next()) << typed;
            // The upper limit is the largest count the 16-bit field in the record can hold.
            EXPECT_EQ(prompt->Questions().back().text,
                      "Max.  beams per ping: please enter a valid number of beams between 1 and 65535");
        }
        ASSERT_TRUE(h.setText("maxBeams", "300"));
        // The velocity field is open for input only after this choice; up to here the value comes
        // from the unit.
        h.control<QRadioButton>("manualVelocity")->click();
        EXPECT_TRUE(h.control("velocity")->isEnabled());
        ASSERT_TRUE(h.setText("velocity", "1500"));
        ASSERT_TRUE(h.setChecked("heaveCompensated", true));
        ASSERT_TRUE(h.next());
        ASSERT_EQ(h.activePage(), static_cast<int>(SystemPage::ParamESSD));
        // The stabilisations the sounder lacks are greyed and show the 0 they are stored as.
        for (const char* name : {"sdRollStab", "sdPitchStab"}) {
            EXPECT_FALSE(h.control(name)->isEnabled()) << name;
            EXPECT_EQ(h.text(name).toDouble(), 0.0) << name << ": " << h.text(name).toStdString();
        }
        EXPECT_TRUE(h.control("sdHeave")->isEnabled());
        ASSERT_TRUE(h.setText("sdHeave", "0.07"));
        ASSERT_TRUE(h.next());
        ASSERT_EQ(h.activePage(), static_cast<int>(SystemPage::ParamMBECor));
        EXPECT_EQ(h.buttons().next, false);
        auto* velocity = h.control<QComboBox>("velocityObservation");
        EXPECT_EQ(velocity->count(), 2);
        EXPECT_EQ(velocity->currentText(), "Not Used");
        auto* heading = h.control<QComboBox>("headingObservation");
        // The observation "Elsewhere" starts from node 70, which is neither the TX nor the RX
        // node, and is left out.
        ASSERT_EQ(heading->count(), 1);  // only the angle at a transducer node
        EXPECT_EQ(heading->itemText(0), "Heading fix");
        EXPECT_FALSE(heading->isEnabled());
        h.control<QCheckBox>("useHeading")->click();
        EXPECT_TRUE(heading->isEnabled());
        EXPECT_EQ(heading->currentIndex(), -1);  // the stored -1 is not an entry
        // Ticking the box without choosing an observation must stop Finish, or the system would
        // ask for a correction that has no source.
        EXPECT_FALSE(h.finish());
        EXPECT_EQ(prompt->Questions().back().text, "Please select a valid observation");
        heading->setCurrentIndex(0);
        h.control<QCheckBox>("useDynamicOffsets")->click();  // no range observation: stays clear
        EXPECT_FALSE(h.control<QCheckBox>("useDynamicOffsets")->isChecked());
        EXPECT_TRUE(h.control("rangeMode1")->isVisibleTo(h.page()));
        h.control<QRadioButton>("rangeMode1")->click();
        ASSERT_TRUE(h.setText("rangeCorrection", "0.125"));
        ASSERT_TRUE(h.setText("beamCorrection", "0.5"));
        ASSERT_TRUE(h.selectData("velocityObservation", 11));
        EXPECT_TRUE(h.finish());
    });
    const int index = doc->EditSystem(1, -1, -1);
    ASSERT_GE(index, 0);
    // Looked up by the returned index after the edit, when the new item is in the document.
    CItemData view(&doc->items[static_cast<std::size_t>(index)]);
    EXPECT_EQ(view.Record().type, typeObjectSystem);
    ASSERT_EQ(view.CountBlocks(kMbeBlock), 1);
    const std::uint8_t* b = view.GetBlock(kMbeBlock, 1);
    EXPECT_EQ(I32(b, 0), 1);
    EXPECT_EQ(I32(b, 4), view.Record().sys.SystemId());
    EXPECT_EQ(Zel::le::U16({b, kMbeSize}, 8), 300);
    // This driver names no head or slots, so the hidden slot field is stored as "1".
    EXPECT_EQ(Zel::le::RawText({b, kMbeSize}, 16, 12), "1");
    EXPECT_EQ(I32(b, 28), 2);
    EXPECT_EQ(I32(b, 32), 71);
    EXPECT_EQ(I32(b, 36), 72);
    // The first TX angle in the grid is stored at 48 and the last RX angle, -0.5, at 44, so the
    // order of the rows isn't the order in the record.
    EXPECT_FLOAT_EQ(F32(b, 48), 1.25f);
    EXPECT_FLOAT_EQ(F32(b, 56), 0.0f);
    EXPECT_FLOAT_EQ(F32(b, 60), 0.0f);
    EXPECT_FLOAT_EQ(F32(b, 44), -0.5f);
    EXPECT_EQ(I32(b, 64), 0);
    EXPECT_EQ(I32(b, 72), 1);
    EXPECT_EQ(I32(b, 76), 1);
    EXPECT_FLOAT_EQ(F32(b, 80), 1500.0f);
    // Boxes left clear are stored as -1: the roll observation at 104 stays so, and 96 changes from
    // the 0 of a new block. The ticked heading has observation 12 at 100.
    EXPECT_EQ(I32(b, 96), -1);
    EXPECT_EQ(I32(b, 100), 12);
    EXPECT_EQ(I32(b, 104), -1);
    EXPECT_EQ(I32(b, 112), 11);
    // The accuracy record's stabilisation SDs: roll and pitch 0, heave as typed.
    EXPECT_FLOAT_EQ(F32(b, 116 + 4 + 4 * 7), 0.0f);
    EXPECT_FLOAT_EQ(F32(b, 116 + 4 + 4 * 8), 0.0f);
    // The accuracy record starts at 116 with a 4-byte number, followed by floats. Float 9 is
    // therefore at 116 + 4 + 36 = 156.
    EXPECT_FLOAT_EQ(F32(b, 116 + 4 + 4 * 9), 0.07f);
    EXPECT_FLOAT_EQ(F32(b, 200), 0.5f);
    EXPECT_EQ(I32(b, 208), 1);
    const std::vector<std::uint8_t> zeros(140, 0);
    // The bytes from 220 on belong to nothing on these pages and must stay zero.
    EXPECT_EQ(std::memcmp(b + 220, zeros.data(), zeros.size()), 0);
    ASSERT_EQ(view.CountBlocks(kMbeRangeBlock), 1);
    EXPECT_EQ(F64(view.GetBlock(kMbeRangeBlock, 1), 16), 0.125);
    // The scale was left alone and is stored as 1, next to the typed range correction of 0.125.
    EXPECT_EQ(F64(view.GetBlock(kMbeRangeBlock, 1), 24), 1.0);
}

TEST_F(MultibeamPageTest, ModelForcesSetupAndDriverLimitsControls)
{
    // The stored block contradicts model and driver in four ways: set-up 1 with a model that
    // forces 2, pitch stabilisation, manual velocity and slot "3". The page has to show what is
    // allowed instead.
    std::vector<std::uint8_t> block = NewMbeBlock(45, 100, 1.0);
    Zel::le::SetI32(block, 28, 1);
    Zel::le::SetI32(block, 32, 71);
    Zel::le::SetI32(block, 36, 71);
    Zel::le::SetI32(block, 64, 1);  // pitch stabilised: the driver has no stabilisation option
    Zel::le::SetI32(block, 76, 1);  // manual velocity: the driver forbids it
    Zel::le::SetRawText(block, 16, 11, "3");
    const int index = Existing(200072, block, "710");
    const std::size_t before = doc->items.size();
    ScriptedSheetRun run([&](SheetHarness& h) {
        ASSERT_NO_FATAL_FAILURE(ToMultibeamPage(h));
        auto* grid = h.control<GridView>("grid");
        ASSERT_EQ(grid->gridModel()->rowCount(), 13);  // model 710 has separate TX and RX
        EXPECT_EQ(Cell(grid, 2), "Separate transmit (TX) and receive (RX) elements");
        // The model leaves no choice of set-up, so the drop-down has a single entry.
        EXPECT_EQ(grid->gridModel()->cell(2, 1)->options.size(), 1);
        EXPECT_EQ(Cell(grid, 1), "Ship");
        EXPECT_TRUE(h.control("newRx")->isVisibleTo(h.page()));
        EXPECT_FALSE(h.control("pitchStabilized")->isEnabled());
        EXPECT_FALSE(h.control<QCheckBox>("pitchStabilized")->isChecked());
        EXPECT_FALSE(h.control("manualVelocity")->isEnabled());
        auto* slotList = h.control<QComboBox>("slotList");
        EXPECT_TRUE(slotList->isVisibleTo(h.page()));
        EXPECT_EQ(slotList->currentText(), "2");  // a dual head is slot 2 whatever was stored
        EXPECT_TRUE(h.cancel());
    });
    // Although the page showed corrected values, Cancel must leave the number of items and each
    // byte of the block as they were.
    ASSERT_EQ(doc->EditSystem(3, index, -1), -1);
    EXPECT_EQ(doc->items.size(), before);
    CItemData view(&doc->items[static_cast<std::size_t>(index)]);
    EXPECT_EQ(std::memcmp(view.GetBlock(kMbeBlock, 1), block.data(), kMbeSize), 0);  // Cancel changes nothing

    // Back stores without checks; a bad beam count keeps the old one.
    ScriptedSheetRun back([&](SheetHarness& h) {
        ASSERT_NO_FATAL_FAILURE(ToMultibeamPage(h));
        ASSERT_TRUE(h.setText("maxBeams", "70000"));
        // Going back is allowed with a bad count, but 70000 isn't taken over: the page shows the
        // stored 100 again on return.
        ASSERT_TRUE(h.back());
        ASSERT_NO_FATAL_FAILURE(ToMultibeamPage(h));
        EXPECT_EQ(h.text("maxBeams"), "100");
        ASSERT_TRUE(h.setText("maxBeams", "0"));
        // Going forward does check, so the 0 that Back would let pass is refused here.
        EXPECT_FALSE(h.next());
        ASSERT_TRUE(h.setText("maxBeams", "64"));
        ASSERT_TRUE(h.next());
        ASSERT_TRUE(h.next());
        EXPECT_TRUE(h.finish());
    });
    // Editing an existing system returns its own index, as the item is replaced in place and not
    // appended.
    ASSERT_EQ(doc->EditSystem(3, index, -1), index);
    CItemData after(&doc->items[static_cast<std::size_t>(index)]);
    const std::uint8_t* b = after.GetBlock(kMbeBlock, 1);
    EXPECT_EQ(Zel::le::U16({b, kMbeSize}, 8), 64);
    // Finish stores the corrected values: set-up 2, no stabilisation, no manual velocity, the
    // model number at 216 and slot "2".
    EXPECT_EQ(I32(b, 28), 2);
    EXPECT_EQ(I32(b, 64), 0);
    EXPECT_EQ(I32(b, 76), 0);
    EXPECT_EQ(I32(b, 216), 710);
    EXPECT_EQ(Zel::le::RawText({b, kMbeSize}, 16, 12), "2");
    EXPECT_EQ(I32(b, 112), 0);  // no sound-velocity correction for the driver
}

}  // namespace

namespace {

TEST_F(MultibeamPageTest, GoneAlignmentObservationMustBeChosenAgain)
{
    Observation(8, 12, "Heading fix", 71);
    std::vector<std::uint8_t> block = NewMbeBlock(45, 100, 1.0);
    Zel::le::SetI32(block, 32, 71);
    Zel::le::SetI32(block, 36, 71);
    // No observation 99 exists in the document; the one on offer is number 12, at the transducer
    // node.
    Zel::le::SetI32(block, 100, 99);  // an observation that is gone
    const int index = Existing(200071, block, "0");
    ScriptedSheetRun run([&](SheetHarness& h) {
        // The assertion leaves the script if a page refuses Next, which keeps this loop from
        // running for ever.
        while (h.activePage() != static_cast<int>(SystemPage::ParamMBECor))
            ASSERT_TRUE(h.next());
        // The box follows the stored number: 99 isn't -1, so it is ticked, yet no entry matches
        // and the list shows nothing. Finish then refuses until the user chooses, so a dead number
        // isn't silently kept or swapped.
        EXPECT_TRUE(h.control<QCheckBox>("useHeading")->isChecked());
        auto* heading = h.control<QComboBox>("headingObservation");
        EXPECT_EQ(heading->currentIndex(), -1);
        EXPECT_FALSE(h.finish());
        EXPECT_EQ(prompt->Questions().back().text, "Please select a valid observation");
        heading->setCurrentIndex(0);
        // One observation may serve two alignments: number 12 is stored for heading at 100 and for
        // roll at 104.
        h.control<QCheckBox>("useRoll")->click();
        h.control<QComboBox>("rollObservation")->setCurrentIndex(0);
        EXPECT_TRUE(h.finish());
    });
    ASSERT_EQ(doc->EditSystem(3, index, -1), index);
    CItemData view(&doc->items[static_cast<std::size_t>(index)]);
    const std::uint8_t* b = view.GetBlock(kMbeBlock, 1);
    EXPECT_EQ(I32(b, 100), 12);
    EXPECT_EQ(I32(b, 104), 12);
    EXPECT_EQ(I32(b, 108), -1);
    // The range block is stored on Finish even though no range correction was touched.
    EXPECT_EQ(view.CountBlocks(kMbeRangeBlock), 1);
}

}  // namespace

namespace {

// A user's click on an alignment or offset box either ticks it or finds it greyed: a box
// without observations to choose is disabled, never ticked and cleared again unseen.
TEST_F(MultibeamPageTest, AlignmentBoxesWithoutObservationsAreGreyed)
{
    std::vector<std::uint8_t> block = NewMbeBlock(45, 100, 1.0);
    Zel::le::SetI32(block, 32, 71);
    Zel::le::SetI32(block, 36, 71);
    const int index = Existing(200071, block, "0");
    // The order matters: observations added in the second pass stay in the document, so the pass
    // without them has to come first.
    for (const bool present : {false, true}) {
        SCOPED_TRACE(present ? "with observations" : "without observations");
        if (present) {
            // The angle at node 71 serves the heading, roll and pitch boxes, and the range serves
            // the dynamic offsets.
            Observation(8, 12, "Heading fix", 71);
            Observation(1, 13, "Pole length", 71);
        }
        ScriptedSheetRun run([&](SheetHarness& h) {
            while (h.activePage() != static_cast<int>(SystemPage::ParamMBECor))
                ASSERT_TRUE(h.next());
            for (const char* name : {"useHeading", "useRoll", "usePitch", "useDynamicOffsets"}) {
                auto* box = h.control<QCheckBox>(name);
                EXPECT_EQ(box->isEnabled(), present) << name;
                // A click on a disabled Qt button does nothing, so the box stays clear in the
                // first pass; in the second the same click ticks it.
                box->click();
                EXPECT_EQ(box->isChecked(), present) << name;
            }
            // Cancel leaves the record as it was, so both passes start from the same block with no
            // box ticked.
            EXPECT_TRUE(h.cancel());
        });
        EXPECT_EQ(doc->EditSystem(3, index, -1), -1);
    }
}

}  // namespace

}  // namespace multibeam_test
