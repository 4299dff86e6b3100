#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QLineEdit>

#include <cstring>

#include "controls/core/SheetFields.h"
#include "controls/wizard/SheetHarness.h"
#include "foundation/bytes/LittleEndian.h"
#include "database/items/ItemData.h"
#include "document/TamsoraDoc.h"
#include "document/tests/ServicesFixture.h"
#include "platform/Prompt.h"
#include "system-editors/core/AccuracyRules.h"
#include "system-editors/sheet/PageWidgets.h"
#include "system-editors/core/PpsRules.h"
#include "system-editors/core/SensorPageRules.h"
#include "system-editors/sheet/SystemWizSheet.h"
#include "system-editors/tests/PageTestSupport.h"

using namespace Zel::SystemEditors;
using svc::Blk;
using svc::Item;
using Zel::Controls::ScriptedSheetRun;
using Zel::Controls::SheetHarness;
using Zel::Controls::SystemPage;
using Zel::Controls::WizardButtons;

namespace {

using pagetest::F32;
using pagetest::I32;

std::vector<std::uint8_t> Transducer(std::int32_t footprintBelow, std::int32_t exception)
{
    std::vector<std::uint8_t> b(kTransducerSize);
    Zel::le::SetI32(b, 84, footprintBelow);
    Zel::le::SetI32(b, 88, footprintBelow);
    Zel::le::SetI32(b, 100, exception);
    return b;
}

TEST(SensorPageRules, FootprintAndOptionRules)
{
    // Stored footprint words -> mode and exception.
    struct Read {
        std::int32_t below, exception, mode;
        bool exceptionSet;
    } reads[] = {{0, 0, 0, false}, {1, 0, 1, false}, {0, 1, 1, true}, {1, 1, 1, false}};
    for (const Read& r : reads) {
        const SbeValues v = ReadSbe(Transducer(r.below, r.exception), 1485.0f);
        EXPECT_EQ(v.footprint, r.mode) << r.below << r.exception;
        EXPECT_EQ(v.exception, r.exceptionSet) << r.below << r.exception;
    }
    // Option rules: no re-processing needs draft correction and heave compensation.
    SbeValues v;
    v.noReprocessing = v.squat = true;
    v.footprint = 0;
    v.exception = true;
    ApplySbeOptions(v);
    EXPECT_FALSE(v.noReprocessing);
    EXPECT_FALSE(v.squat);
    EXPECT_FALSE(v.exception);  // pitch/roll footprint has no exception
    v.draftCorrected = v.heaveCompensated = v.noReprocessing = true;
    v.exception = true;
    ApplySbeOptions(v);
    EXPECT_EQ(v.footprint, 1);
    EXPECT_FALSE(v.exception);
    // Stored back: below without exception sets 84 and 88, no re-processing and squat 2.
    CItemData item(typeObjectSystem);
    const auto zeros = Transducer(0, 0);
    item.AddBlock(kTransducerBlock, zeros.data(), kTransducerSize);
    item.AddBlock(kTransducerBlock, zeros.data(), kTransducerSize);
    v.squat = true;
    v.manualDraftChosen = true;
    v.unit = 1;
    WriteSbe(item, v);
    for (int i = 1; i <= 2; ++i) {
        const std::uint8_t* b = item.GetBlock(kTransducerBlock, i);
        EXPECT_EQ(I32(b, 84), 1);
        EXPECT_EQ(I32(b, 88), 1);
        EXPECT_EQ(I32(b, 100), 0);
        EXPECT_EQ(I32(b, 192), 2);
        EXPECT_EQ(I32(b, 28), 3);
        EXPECT_EQ(I32(b, 24), 1);
    }
}

TEST(SensorPageRules, UnitsVelocitiesAndNames)
{
    EXPECT_FLOAT_EQ(StartVelocity(0.3048), static_cast<float>(1485.0 / 0.3048));
    EXPECT_NEAR(StartVelocity(0.3048), 4872.047, 1e-3);
    EXPECT_FLOAT_EQ(StartVelocity(0.0), 1485.0f);
    SbeValues v;
    v.usedVelocity = v.calibratedVelocity = 1485.0f;
    v.manualDraft = 3.048f;
    EXPECT_TRUE(ConvertSbeUnit(v, 1.0, 0.3048));
    EXPECT_FLOAT_EQ(v.manualDraft, 10.0f);
    EXPECT_FLOAT_EQ(v.usedVelocity, static_cast<float>(1485.0 / 0.3048));
    EXPECT_FALSE(ConvertSbeUnit(v, 1.0, 0.0));  // an unknown unit changes nothing
    EXPECT_FLOAT_EQ(v.manualDraft, 10.0f);

    EXPECT_EQ(NameWithoutChannelLabel("Echo [Low]"), "Echo");
    EXPECT_EQ(NameWithoutChannelLabel("Echo"), "Echo");
    EXPECT_EQ(NameWithoutChannelLabel("[x]"), "");

    EXPECT_TRUE(HeaveChoiceFor(std::nullopt).visible);
    EXPECT_EQ(HeaveChoiceFor(0).forced, 1);
    EXPECT_FALSE(HeaveChoiceFor(0).visible);
    EXPECT_EQ(HeaveChoiceFor(1).forced, 0);
    EXPECT_EQ(HeaveChoiceFor(2).forced, -1);
    EXPECT_TRUE(HeaveChoiceFor(2).visible);
}

TEST(SensorPageRules, ChannelNumbersAndFieldLimits)
{
    CItemDataArray items;
    items.push_back(Item(typeObjectSystem, {Blk(219, 352).W(1, 7).W(2, 1)}));
    items.push_back(Item(typeObjectSystem, {Blk(219, 352).W(1, 7).W(2, 3)}));
    EXPECT_EQ(FreeTransducerChannel(items, 7), 2);
    EXPECT_EQ(FreeTransducerChannel(items, 8), 1);

    std::vector<std::uint8_t> b = NewMagnetometerBlock(0.3048);
    EXPECT_EQ(I32(b.data(), 0), 1);
    EXPECT_FLOAT_EQ(F32(b.data(), 16), static_cast<float>(1485.0 / 0.3048));
    EXPECT_FLOAT_EQ(F32(b.data(), 20), F32(b.data(), 16));
    b[76] = 0x55;  // the field behind the slot stays untouched
    MagnetometerValues m;
    m.slot = "ABCDEFGHIJKLMN";
    WriteMagnetometer(b, m);
    WriteTransducerName(b, std::string(40, 'n'));
    EXPECT_EQ(ReadMagnetometer(b).slot, "ABCDEFGHIJ");
    EXPECT_EQ(b[76], 0x55);
    EXPECT_EQ(Zel::le::RawText(b, 32, 32), std::string(31, 'n'));
    EXPECT_EQ(b[63], 0);
}

TEST(AccuracyRules, RecordPackingAndSamplingFrequency)
{
    // Pulse and frequency: 30 kHz at 1500 units/s is a sampling length of 0.025.
    AccuracyValues v;
    TakeEdits(3, {-0.2f, 30.0f}, v, 1500.0f);
    EXPECT_FLOAT_EQ(v.pulseLength, 0.2f);  // absolute value
    EXPECT_FLOAT_EQ(v.samplingLength, 0.025f);
    AccuracyValues reopened;
    reopened.samplingLength = v.samplingLength;
    reopened.pulseLength = v.pulseLength;
    EXPECT_FLOAT_EQ(EditsFor(3, reopened, 1500.0f).second, 30.0f);
    EXPECT_FLOAT_EQ(EditsFor(2, reopened, 1500.0f).second, 0.025f);
    TakeEdits(3, {1.0f, 0.0f}, v, 1500.0f);
    EXPECT_EQ(v.samplingLength, 0.0f);  // no frequency, no length

    // Fixed slot order; empty slots by SD type and stabilisation; high type bits kept.
    v = {};
    v.beamAngle = 1;
    v.beamRange = 2;
    v.pulseLength = 3;
    v.samplingLength = 4;
    v.rollOffset = 10;
    v.pitchOffset = 13;
    v.headingOffset = 16;
    v.rollStab = 11;
    v.pitchStab = 14;
    v.heaveComp = 17;
    v.soundVelocity = 6;
    std::vector<std::uint8_t> r(kAccuracySize, 0xAA);
    WriteAccuracy(r, WithSdType(0x120, 2), v, {true, false, true});
    EXPECT_EQ(I32(r.data(), 0), 0x122);
    const std::uint8_t codes[16] = {8, 7, 3, 4, 10, 13, 16, 11, 14, 17, 6};
    const float values[16] = {0, 0, 3, 4, 10, 13, 16, 11, 0, 17, 6};
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(r[68 + i], codes[i]) << i;
        EXPECT_FLOAT_EQ(F32(r.data(), 4 + 4 * i), values[i]) << i;
    }
    EXPECT_EQ(SdTypeOf(AccuracyTypeWord(r)), 2);
    const AccuracyValues back = ReadAccuracy(r);
    EXPECT_FLOAT_EQ(back.headingOffset, 16.0f);
    EXPECT_FLOAT_EQ(back.soundVelocity, 6.0f);
    EXPECT_EQ(back.pitchStab, 0.0f);
    WriteAccuracy(r, 1, v, {});
    EXPECT_FLOAT_EQ(F32(r.data(), 4), 1.0f);
    EXPECT_EQ(F32(r.data(), 12), 0.0f);
}

constexpr const char* kSensorDrivers = R"({"drivers": [
    {"id": 350001, "description": "Mag Slots", "executable": "DrvMag.exe", "driver_type": "serial",
     "number_of_slots": 1, "possible_slot_values": ["MAG1", "MAG2"]},
    {"id": 350002, "description": "Mag Plain", "executable": "DrvMag.exe", "driver_type": "serial"},
    {"id": 450001, "description": "ADCP", "executable": "DrvAdcp.exe", "driver_type": "serial",
     "maximum_number_of_beams": 40},
    {"id": 10001, "description": "Sounder", "executable": "DrvSbe.exe", "driver_type": "serial",
     "number_of_slots": 1, "supported_depth_units": ["meters", "feet"], "heave_corrected": "not_corrected"},
    {"id": 180071, "description": "Time", "executable": "DrvTime.exe", "driver_type": "serial",
     "search_gate_mode": "tracking"},
    {"id": 180072, "description": "Time Sync", "executable": "DrvTime.exe", "driver_type": "serial",
     "windows_clock_sync_allowed": true}]})";

class SensorPagesTest : public pagetest::SheetFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(
            Start(kSensorDrivers, {"DrvMag.exe", "DrvAdcp.exe", "DrvSbe.exe", "DrvTime.exe"}, {1, 2}));
        doc->items.push_back(Item(typeVariableNode, {svc::VariableNode(71, 7, "Sensor")}));
    }
    // Runs the definition page of a new system of `type` and `driver`.
    static void Define(SheetHarness& h, int type, int driver, const char* name)
    {
        ASSERT_TRUE(h.selectData("type", type));
        ASSERT_TRUE(h.selectData("driver", driver));
        ASSERT_TRUE(h.setText("name", name));
        ASSERT_TRUE(h.next());
    }
};

TEST_F(SensorPagesTest, NewMagnetometerEndToEnd)
{
    // Another magnetometer holds channel 1 of the ship.
    doc->items.push_back(Item(typeObjectSystem, {Blk(219, 352).W(1, 7).W(2, 1)}));
    ScriptedSheetRun run([this](SheetHarness& h) {
        ASSERT_NO_FATAL_FAILURE(Define(h, 35, 350001, "A magnetometer with a long name indeed"));
        ASSERT_EQ(h.activePage(), static_cast<int>(SystemPage::ParamMagneto));
        EXPECT_EQ(h.buttons(), (WizardButtons{true, false, true}));
        EXPECT_EQ(h.control<QComboBox>("slot")->count(), 2);
        h.control<QComboBox>("object")->setCurrentIndex(-1);
        EXPECT_FALSE(h.finish());
        EXPECT_EQ(prompt->Questions().back().text, "Please select a valid object");
        ASSERT_TRUE(h.selectData("object", 7));
        EXPECT_FALSE(h.finish());
        EXPECT_EQ(prompt->Questions().back().text, "Please select a valid sensor.");
        ASSERT_TRUE(h.selectData("sensor", 71));
        EXPECT_FALSE(h.finish());
        EXPECT_EQ(prompt->Questions().back().text, "Please select a valid slot.");
        h.control<QComboBox>("slot")->setEditText("TYPED");  // any text is taken
        EXPECT_TRUE(h.finish());
    });
    const std::size_t before = doc->items.size();
    const int index = doc->EditSystem(1, -1, -1);
    ASSERT_EQ(index, static_cast<int>(before));
    const sItemData& item = doc->items[static_cast<std::size_t>(index)];
    EXPECT_EQ(item.type, typeObjectSystem);
    EXPECT_EQ(item.sys.SystemKey(0), 7);
    EXPECT_EQ(item.sys.SystemKey(1), 2);
    EXPECT_EQ(item.sys.SystemKey(2), 0);
    const std::uint8_t* b = GetItemRecordBlock(item, 219, 1);
    ASSERT_NE(b, nullptr);
    std::vector<std::uint8_t> expected = NewMagnetometerBlock(doc->units.GetConvToMeters());
    Zel::le::SetI32(expected, 4, 7);
    Zel::le::SetI32(expected, 8, 2);
    Zel::le::SetI32(expected, 12, 71);
    Zel::le::SetRawText(expected, 32, 32, "A magnetometer with a long name");
    Zel::le::SetRawText(expected, 64, 12, "TYPED");
    for (std::size_t i = 0; i < kTransducerSize; ++i)
        EXPECT_EQ(b[i], expected[i]) << "offset " << i;

    // Reopened: the object is fixed, the channel kept, Back stores without checks.
    ScriptedSheetRun again([](SheetHarness& h) {
        ASSERT_TRUE(h.next());
        EXPECT_FALSE(h.control("object")->isEnabled());
        EXPECT_FALSE(h.control("newObject")->isEnabled());
        EXPECT_EQ(h.text("slot"), "TYPED");
        h.control<QComboBox>("slot")->setEditText("");
        EXPECT_TRUE(h.back());
        EXPECT_TRUE(h.next());
        EXPECT_FALSE(h.finish());  // the empty slot is refused
        h.control<QComboBox>("slot")->setEditText("MAG2");
        EXPECT_TRUE(h.finish());
    });
    ASSERT_EQ(doc->EditSystem(3, index, -1), index);
    const sItemData& edited = doc->items[static_cast<std::size_t>(index)];
    EXPECT_EQ(edited.sys.SystemKey(1), 2);
    EXPECT_EQ(Zel::le::RawText({GetItemRecordBlock(edited, 219, 1), kTransducerSize}, 64, 12), "MAG2");
}

TEST_F(SensorPagesTest, MagnetometerWithoutSlotsAndCancel)
{
    const std::size_t before = doc->items.size();
    ScriptedSheetRun cancelled([](SheetHarness& h) {
        ASSERT_NO_FATAL_FAILURE(Define(h, 35, 350002, "Mag"));
        EXPECT_TRUE(h.cancel());
    });
    EXPECT_EQ(doc->EditSystem(1, -1, -1), -1);
    EXPECT_EQ(doc->items.size(), before);
    ScriptedSheetRun run([](SheetHarness& h) {
        ASSERT_NO_FATAL_FAILURE(Define(h, 35, 350002, "Mag"));
        EXPECT_FALSE(h.control("slot")->isEnabled());
        EXPECT_EQ(h.text("slot"), "");
        ASSERT_TRUE(h.selectData("object", 7));
        ASSERT_TRUE(h.selectData("sensor", 71));
        EXPECT_TRUE(h.finish());
    });
    const int index = doc->EditSystem(1, -1, -1);
    ASSERT_GE(index, 0);
    const std::uint8_t* b = GetItemRecordBlock(doc->items[static_cast<std::size_t>(index)], 219, 1);
    EXPECT_EQ(I32(b, 8), 1);
    EXPECT_EQ(b[64], 0);
}

TEST_F(SensorPagesTest, NewAdcpEndToEnd)
{
    ScriptedSheetRun run([this](SheetHarness& h) {
        ASSERT_NO_FATAL_FAILURE(Define(h, 45, 450001, "ADCP"));
        ASSERT_EQ(h.activePage(), static_cast<int>(SystemPage::ParamADCP));
        EXPECT_EQ(h.buttons(), (WizardButtons{true, false, true}));
        EXPECT_EQ(h.text("maxCells"), "40");
        EXPECT_TRUE(h.control("object")->isEnabled());
        h.control<QComboBox>("object")->setCurrentIndex(-1);
        EXPECT_FALSE(h.finish());
        EXPECT_EQ(prompt->Questions().back().text, "Please select a valid object");
        ASSERT_TRUE(h.selectData("object", 7));
        EXPECT_FALSE(h.finish());
        EXPECT_EQ(prompt->Questions().back().text, "Please select a valid node");
        ASSERT_TRUE(h.setText("rollOffset", "x"));
        EXPECT_TRUE(h.back());  // a bad number writes nothing but leaves
        EXPECT_TRUE(h.next());
        ASSERT_TRUE(h.selectData("object", 7));
        ASSERT_TRUE(h.selectData("node", 71));
        ASSERT_TRUE(h.setText("rollOffset", "1.5"));
        ASSERT_TRUE(h.setText("pitchOffset", "-0.25"));
        ASSERT_TRUE(h.setText("headingOffset", "2"));
        ASSERT_TRUE(h.setText("maxCells", "99999999999"));
        EXPECT_FALSE(h.finish());  // past int32
        ASSERT_TRUE(h.setText("maxCells", "64"));
        EXPECT_TRUE(h.finish());
    });
    const int index = doc->EditSystem(1, -1, -1);
    ASSERT_GE(index, 0);
    const sItemData& item = doc->items[static_cast<std::size_t>(index)];
    EXPECT_EQ(item.type, typeObjectSystem);
    const std::uint8_t* b = GetItemRecordBlock(item, 262, 1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(I32(b, 4), item.sys.SystemId());
    EXPECT_EQ(I32(b, 8), 7);
    EXPECT_EQ(I32(b, 12), 71);
    EXPECT_FLOAT_EQ(F32(b, 16), 2.0f);
    EXPECT_FLOAT_EQ(F32(b, 20), -0.25f);
    EXPECT_FLOAT_EQ(F32(b, 24), 1.5f);
    EXPECT_EQ(I32(b, 28), 64);
    EXPECT_EQ(b[32], 0);

    ScriptedSheetRun again([this](SheetHarness& h) {
        ASSERT_TRUE(h.next());
        EXPECT_FALSE(h.control("object")->isEnabled());
        const int d = doc->GetDecimalsForValueKind(3);
        EXPECT_EQ(h.text("rollOffset").toStdString(), Zel::Controls::FormatFieldReal(1.5, d, true));
        h.control<QComboBox>("node")->setCurrentIndex(-1);
        EXPECT_TRUE(h.back());  // no node: stored as -1 without a message
        EXPECT_TRUE(h.cancel());
    });
    const auto shown = prompt->Questions().size();
    EXPECT_EQ(doc->EditSystem(3, index, -1), -1);
    EXPECT_EQ(prompt->Questions().size(), shown);
    EXPECT_EQ(I32(GetItemRecordBlock(doc->items[static_cast<std::size_t>(index)], 262, 1), 12), 71);
}

TEST_F(SensorPagesTest, PpsAdapterOnAndOff)
{
    ScriptedSheetRun run([this](SheetHarness& h) {
        ASSERT_NO_FATAL_FAILURE(Define(h, 18, 180071, "Time"));
        ASSERT_EQ(h.activePage(), static_cast<int>(SystemPage::ParamPPS));
        EXPECT_EQ(h.buttons(), (WizardButtons{true, false, true}));
        EXPECT_FALSE(h.control("port")->isEnabled());
        EXPECT_FALSE(h.control("disableClockSync")->isEnabled());  // the driver forbids it
        EXPECT_TRUE(h.control<QCheckBox>("disableClockSync")->isChecked());
        ASSERT_TRUE(h.setChecked("useAdapter", true));
        EXPECT_EQ(ComboData(h.control<QComboBox>("matching")), 2);  // the driver's method
        EXPECT_FALSE(h.control("defaultMatching")->isVisibleTo(h.page()));
        ASSERT_TRUE(h.selectData("matching", 3));
        EXPECT_TRUE(h.control("defaultMatching")->isVisibleTo(h.page()));
        prompt->Push(Zel::IDYES);
        static_cast<QPushButton*>(h.control("defaultMatching"))->click();
        EXPECT_EQ(ComboData(h.control<QComboBox>("matching")), 2);
        h.control<QComboBox>("port")->setCurrentIndex(-1);
        EXPECT_FALSE(h.finish());
        EXPECT_EQ(prompt->Questions().back().text, "Please select a port for the PPS Adapter");
        ASSERT_TRUE(h.selectData("port", 2));
        EXPECT_TRUE(h.finish());
    });
    const int index = doc->EditSystem(1, -1, -1);
    ASSERT_GE(index, 0);
    {
        const sItemData& item = doc->items[static_cast<std::size_t>(index)];
        EXPECT_EQ(item.type, typeSystem);
        const std::int32_t id = item.sys.SystemId();
        ASSERT_TRUE(item.sysEntries);
        ASSERT_EQ(item.sysEntries->size(), 2u);
        EXPECT_EQ((*item.sysEntries)[0].SystemId(), id);
        const sSysEntry& adapter = (*item.sysEntries)[1];
        sSysEntry expected = PpsAdapterRecord(adapter.SystemId());
        expected.SetPort(2);
        EXPECT_TRUE(adapter == expected);
        EXPECT_NE(adapter.SystemId(), id);
        const std::uint8_t* a = GetItemRecordBlock(item, kPpsAdapterBlock, 1);
        const std::uint8_t* sync = GetItemRecordBlock(item, kTimeSyncBlock, 1);
        const std::uint8_t* o = GetItemRecordBlock(item, kPpsOptionsBlock, 1);
        ASSERT_TRUE(a && sync && o);
        EXPECT_EQ(I32(a, 4), adapter.SystemId());
        EXPECT_EQ(I32(a, 8), id);
        EXPECT_EQ(I32(sync, 4), id);
        EXPECT_EQ(I32(sync, 8), adapter.SystemId());
        EXPECT_EQ(I32(o, 8), adapter.SystemId());
        EXPECT_EQ(I32(o, 12), 2);
        EXPECT_EQ(I32(o, 16), 1);
    }
    ScriptedSheetRun off([](SheetHarness& h) {
        ASSERT_TRUE(h.next());
        EXPECT_TRUE(h.control<QCheckBox>("useAdapter")->isChecked());
        EXPECT_EQ(ComboData(h.control<QComboBox>("port")), 2);
        ASSERT_TRUE(h.setChecked("useAdapter", false));
        EXPECT_TRUE(h.finish());
    });
    ASSERT_EQ(doc->EditSystem(3, index, -1), index);
    const sItemData& item = doc->items[static_cast<std::size_t>(index)];
    EXPECT_TRUE(!item.sysEntries || item.sysEntries->empty());
    EXPECT_EQ(GetItemRecordBlock(item, kPpsAdapterBlock, 1), nullptr);
    const std::uint8_t* o = GetItemRecordBlock(item, kPpsOptionsBlock, 1);
    EXPECT_EQ(I32(o, 8), 0);
    EXPECT_EQ(I32(o, 12), 0);
    EXPECT_EQ(I32(GetItemRecordBlock(item, kTimeSyncBlock, 1), 8), 0);
}

TEST_F(SensorPagesTest, SingleBeamParametersReachEveryTransducer)
{
    sItemData sbe;
    sbe.type = typeObjectSystem;
    sbe.sys.StampHeader();
    sbe.sys.SetSystemType(1);
    sbe.sys.SetDriverId(10001);
    sbe.sys.SetSystemId(45);
    sbe.sys.SetName("Echo [Low]");
    sbe.sys.SetPort(1);
    for (int channel : {1, 2}) {
        Blk b(219, 352);
        b.W(0, 1).W(1, 7).W(2, channel).W(3, 71).W(6, 1).W(7, 1);  // feet, draft corrected
        const std::vector<std::uint8_t>& bytes = b.Bytes();
        AddItemRecordBlock(&sbe, 219, bytes.data(), static_cast<std::int32_t>(bytes.size()));
    }
    doc->items.push_back(sbe);
    const int index = static_cast<int>(doc->items.size()) - 1;
    ScriptedSheetRun run([](SheetHarness& h) {
        while (h.activePage() != static_cast<int>(SystemPage::ParamSBE))
            ASSERT_TRUE(h.next());
        EXPECT_EQ(h.buttons(), (WizardButtons{true, true, false}));
        EXPECT_FALSE(h.control("heaveCompensated")->isVisibleTo(h.page()));  // forced on
        EXPECT_EQ(ComboData(h.control<QComboBox>("depthUnit")), 1);
        EXPECT_FALSE(h.control("surveyUnit")->isVisibleTo(h.page()));
        ASSERT_TRUE(h.selectData("depthUnit", 0));
        ASSERT_TRUE(h.setChecked("noReprocessing", true));
        EXPECT_TRUE(h.control<QRadioButton>("footprintBelow")->isChecked());
        EXPECT_FALSE(h.control("footprintException")->isEnabled());
        EXPECT_FALSE(h.control("footprintPitchRoll")->isEnabled());
        EXPECT_TRUE(h.control("squat")->isEnabled());
        ASSERT_TRUE(h.next());
        EXPECT_TRUE(h.finish());
    });
    ASSERT_EQ(doc->EditSystem(3, index, -1), index);
    const sItemData& item = doc->items[static_cast<std::size_t>(index)];
    EXPECT_EQ(item.sys.Name(), "Echo");
    EXPECT_EQ(item.sys.SystemKey(0), 7);
    EXPECT_EQ(item.sys.SystemKey(1), 1);
    for (int i = 1; i <= 2; ++i) {
        const std::uint8_t* b = GetItemRecordBlock(item, 219, i);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(I32(b, 24), 0);
        // 1485 m/s entered in feet per second, then taken back to metres.
        EXPECT_NEAR(F32(b, 16), 1485.0f, 1e-3);
        EXPECT_NEAR(F32(b, 20), 1485.0f, 1e-3);
        EXPECT_EQ(I32(b, 192), 1);
        EXPECT_EQ(I32(b, 84), 1);
        EXPECT_EQ(I32(b, 88), 1);
        EXPECT_EQ(I32(b, 92), 1);
        EXPECT_EQ(I32(b, 28), 1);
        EXPECT_EQ(I32(b, 8), i);  // channel keys untouched
    }
}

}  // namespace
