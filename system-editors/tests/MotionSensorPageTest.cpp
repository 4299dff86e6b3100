/*
 * Tests motion sensors from the conversion rules up to the finished record. The rules tests work
 * on plain values and on a 312-byte block, checking factors, limits and field lengths. The page
 * tests register a script and then call EditSystem, which opens the sheet and lets the script
 * drive it; Cancel gives -1, Finish the index of the new item. They cover the conversion of typed
 * values when a unit changes, and a complete new sensor whose record is compared byte by byte.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "controls/wizard/SheetHarness.h"
#include "controls/core/SheetFields.h"
#include "database/codesets/ObservationTypes.h"
#include "database/codesets/Units.h"
#include "foundation/bytes/LittleEndian.h"
#include "document/TamsoraDoc.h"
#include "document/tests/ServicesFixture.h"
#include "platform/Prompt.h"
#include "system-editors/core/MotionSensorRules.h"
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

using pagetest::F32;

// A value as the page shows it and reads it back.
float Shown(float v, int decimals)
{
    // A field's value is stored from its text, so digits the text doesn't show are lost in the
    // record. Expected values take the same way through text, or they would differ from the stored
    // ones in the last digits. The result is used unchecked, which needs a number that formats to
    // readable text.
    return static_cast<float>(*Zel::Controls::ParseFieldReal(Zel::Controls::FormatFieldReal(v, decimals, true)));
}

TEST(MotionSensorRules, ConversionFactors)
{
    Zel::SurveyUnits units;
    // A rotation factor is the number of degrees in one unit: 1 for degrees, 0.9 for grads (100
    // grads are 90 degrees) and 180/pi for radians. Unit 9 takes the factor given by the caller.
    EXPECT_DOUBLE_EQ(RotationFactor(3, 0, 1), 1.0);
    EXPECT_DOUBLE_EQ(RotationFactor(4, 0, 1), 0.9);
    EXPECT_NEAR(RotationFactor(5, 0, 1), 57.2957795130823, 1e-12);
    EXPECT_DOUBLE_EQ(RotationFactor(9, 2.5, 1), 2.5);
    EXPECT_DOUBLE_EQ(RotationFactor(9, 0.0, 0.0), 1.0);  // "Other" with 0: never a factor of 0
    EXPECT_DOUBLE_EQ(HeaveFactor(0, 0, 1, units), 1.0);
    // Heave factors are metres per unit, so one foot gives 0.3048.
    EXPECT_DOUBLE_EQ(HeaveFactor(1, 0, 1, units), 0.3048);
    EXPECT_DOUBLE_EQ(HeaveFactor(25, 0, 1, units), units.GetConvToMeters());
    // With 0 as the given factor, the last factor passed in steps in, here 3. In the rotation case
    // above that one is 0 as well, and the result falls back to 1.
    EXPECT_DOUBLE_EQ(HeaveFactor(9, 0.0, 3.0, units), 3.0);
}

TEST(MotionSensorRules, PercentRoundTripsForEveryValue)
{
    // The percentage is stored as a float fraction, and many fractions aren't exact. 53 is stored
    // as about 0.52999997, which times 100 is just below 53; cutting off the decimals would give
    // 52, so reading has to round. Running through all values catches each percentage that would
    // slip by one.
    for (int percent = 0; percent <= 100; ++percent) {
        MotionSdValues v;
        v.heaveVariable = percent;
        std::vector<std::uint8_t> block = NewMotionSensorBlock();
        WriteMotionSd(block, v);
        EXPECT_EQ(ReadMotionSd(block).heaveVariable, percent);
    }
    MotionSdValues five;
    five.heaveVariable = 5;
    std::vector<std::uint8_t> block = NewMotionSensorBlock();
    WriteMotionSd(block, five);
    // Offset 192 holds the fraction, not the percentage: 5 is stored as 0.05.
    EXPECT_FLOAT_EQ(F32(block.data(), 192), 0.05f);
}

TEST(MotionSensorRules, DefaultsChecksAndFieldLimits)
{
    Zel::SurveyUnits units;
    MotionSdValues v;
    ApplyMotionSdDefaults(v, 4, 0, units);  // grads
    // The default is 0.05 degrees, expressed in the sensor's unit: 0.05 / 0.9 is about 0.0556
    // grads.
    EXPECT_NEAR(v.rollPitch, 0.05 / 0.9, 1e-6);
    EXPECT_FLOAT_EQ(v.heaveFixed, 0.05f);
    EXPECT_EQ(v.heaveVariable, 5);
    // The defaults must pass the check themselves, as the cases below start from them and spoil
    // one value at a time.
    EXPECT_FALSE(CheckMotionSd(v));

    struct Case {
        void (*spoil)(MotionSdValues&);
        const char* control;
    } cases[] = {{[](MotionSdValues& x) { x.rollPitch = 0; }, "sdRollPitch"},
                 {[](MotionSdValues& x) { x.heaveFixed = -1; }, "sdHeaveFixed"},
                 {[](MotionSdValues& x) { x.heaveVariable = 101; }, "sdHeaveVariable"},
                 // 0 reads back as "not given", the default: refused rather than kept as 5.
                 {[](MotionSdValues& x) { x.heaveVariable = 0; }, "sdHeaveVariable"},
                 {[](MotionSdValues& x) { x.pitchOffset = 0; }, "sdPitchOffset"},
                 {[](MotionSdValues& x) { x.rollOffset = 0; }, "sdRollOffset"},
                 {[](MotionSdValues& x) { x.heaveOffset = 0; }, "sdHeaveOffset"}};
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one spoiled value from hiding the next, so the control
        // named in the failure belongs to this case.
        MotionSdValues bad = v;
        c.spoil(bad);
        const auto failure = CheckMotionSd(bad);
        // Stops the test here if nothing was refused, since the next line reads the failure.
        ASSERT_TRUE(failure) << c.control;
        EXPECT_EQ(failure->control, c.control);
    }

    // Name and slot stay within their fields.
    std::vector<std::uint8_t> block = NewMotionSensorBlock();
    MotionSdValues d;
    d.description = std::string(90, 'd');
    // Both writes go into the same block, and the description has to survive the second one.
    WriteMotionSd(block, d);
    MotionSensorValues s;
    s.slot = "SLOT-1234567";
    WriteMotionSensor(block, s, std::string(40, 'n'));
    // Each field keeps its last byte for the closing zero: 22 bytes at 72 hold 21 letters, and 11
    // bytes at 94 hold 10.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data() + 72)), std::string(21, 'n'));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data() + 94)), "SLOT-12345");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data() + 105)), std::string(72, 'd'));
    // The 72 letters from 105 end at 176 and their closing zero is at 177, so a nonzero byte here
    // would mean the text ran over its field.
    EXPECT_EQ(block[178], 0);
}

TEST(MotionSensorRules, NumberOnTheObjectIsTheSmallestFree)
{
    CItemDataArray items;
    // Word 1 is the object and word 2 the number on it. Object 7 has 1 and 3, which leaves 2 as
    // the smallest gap; the 2 on object 8 doesn't count, and object 9 has none yet and starts at
    // 1.
    items.push_back(Item(typeObjectSystem, {Blk(226, 312).W(1, 7).W(2, 1)}));
    items.push_back(Item(typeObjectSystem, {Blk(226, 312).W(1, 7).W(2, 3)}));
    items.push_back(Item(typeObjectSystem, {Blk(226, 312).W(1, 8).W(2, 2)}));
    EXPECT_EQ(FreeMotionSensorNumber(items, 7), 2);
    EXPECT_EQ(FreeMotionSensorNumber(items, 9), 1);
}

// The driver brings its own standard deviations, 0.02 for roll and pitch and 7 percent for heave.
// They take precedence over the general defaults, such as the 5 percent tested above.
constexpr const char* kMotionDrivers = R"({"drivers": [{"id": 30005, "description": "Motion Sensor",
    "executable": "DrvMotion.exe", "driver_type": "serial", "number_of_slots": 1, "sd_roll_pitch": 0.02,
    "sd_heave_variable": 7}]})";

class MotionSensorPageTest : public pagetest::SheetFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Start(kMotionDrivers, {"DrvMotion.exe"}));
        // The node has offsets from its object, which makes the page show the filter length.
        doc->items.push_back(Item(typeVariableNode, {svc::VariableNode(71, 7, "MRU", 1.0f, 2.0f, 0.0f)}));
        // Object 7 already has sensor number 1, so a new one on it must become number 2.
        doc->items.push_back(Item(typeObjectSystem, {Blk(226, 312).W(1, 7).W(2, 1)}));
    }
};

// The alignment offsets are in the sensor's units: a new unit shows them converted.
TEST_F(MotionSensorPageTest, UnitChangesConvertTheOffsets)
{
    // The script has to be registered before EditSystem is called below, as that call opens the
    // sheet and doesn't return until the script has closed it.
    ScriptedSheetRun run([](SheetHarness& h) {
        ASSERT_TRUE(h.selectData("type", 3));
        ASSERT_TRUE(h.selectData("driver", 30005));
        ASSERT_TRUE(h.setText("name", "MRU"));
        ASSERT_TRUE(h.next());
        // The values are chosen to give round results: 0.9 degrees is 1 grad, -1.8 degrees is -2
        // grads and 0.3048 m is 1 foot.
        ASSERT_TRUE(h.setText("rollOffset", "0.9"));
        ASSERT_TRUE(h.setText("pitchOffset", "-1.8"));
        ASSERT_TRUE(h.setText("heaveOffset", "0.3048"));
        ASSERT_TRUE(h.selectData("rotationUnit", 4));  // grads
        EXPECT_NEAR(h.text("rollOffset").toDouble(), 1.0, 1e-6);
        EXPECT_NEAR(h.text("pitchOffset").toDouble(), -2.0, 1e-6);
        // Going back to degrees must give the typed 0.9 again, so a conversion starts from the
        // unit in use and not from the first one.
        ASSERT_TRUE(h.selectData("rotationUnit", 3));  // degrees again
        EXPECT_NEAR(h.text("rollOffset").toDouble(), 0.9, 1e-6);
        ASSERT_TRUE(h.selectData("heaveUnit", 1));  // feet
        EXPECT_NEAR(h.text("heaveOffset").toDouble(), 1.0, 1e-6);
        EXPECT_TRUE(h.cancel());
    });
    EXPECT_EQ(doc->EditSystem(1, -1, -1), -1);
}

// The standard deviations are in the sensor's units too: a unit changed afterwards converts them.
TEST_F(MotionSensorPageTest, UnitChangesConvertTheStandardDeviations)
{
    ScriptedSheetRun run([](SheetHarness& h) {
        ASSERT_TRUE(h.selectData("type", 3));
        ASSERT_TRUE(h.selectData("driver", 30005));
        ASSERT_TRUE(h.setText("name", "MRU"));
        ASSERT_TRUE(h.next());
        ASSERT_TRUE(h.selectData("object", 7));
        ASSERT_TRUE(h.selectData("node", 71));
        // An empty slot would raise a question on Next, for which this script has no answer ready.
        ASSERT_TRUE(h.setText("slot", "S1"));
        ASSERT_TRUE(h.next());
        ASSERT_EQ(h.activePage(), static_cast<int>(SystemPage::ParamPRHSD));
        for (const auto& [field, degrees] :
             {std::pair{"sdRollPitch", "0.9"}, std::pair{"sdRollOffset", "1.8"}, std::pair{"sdPitchOffset", "0.45"},
              std::pair{"sdHeaveFixed", "0.3048"}, std::pair{"sdHeaveOffset", "0.6096"}})
            ASSERT_TRUE(h.setText(field, degrees));
        // The units are on the page before, so the deviations are converted while their own page
        // isn't the active one. Without that, 0.9 degrees would later be read as 0.9 grads.
        ASSERT_TRUE(h.back());
        ASSERT_TRUE(h.selectData("rotationUnit", 4));  // grads
        ASSERT_TRUE(h.selectData("heaveUnit", 1));     // feet
        ASSERT_TRUE(h.next());
        ASSERT_EQ(h.activePage(), static_cast<int>(SystemPage::ParamPRHSD));
        const struct {
            const char* field;
            double shown;
        } expected[] = {{"sdRollPitch", 1.0},
                        {"sdRollOffset", 2.0},
                        {"sdPitchOffset", 0.5},
                        {"sdHeaveFixed", 1.0},
                        {"sdHeaveOffset", 2.0}};
        // The tolerance is wider than for the offsets, because these fields show a limited number
        // of decimals.
        for (const auto& e : expected)
            EXPECT_NEAR(h.text(e.field).toDouble(), e.shown, 1e-3) << e.field;
        EXPECT_TRUE(h.cancel());
    });
    EXPECT_EQ(doc->EditSystem(1, -1, -1), -1);
}

TEST_F(MotionSensorPageTest, NewMotionSensorEndToEnd)
{
    ScriptedSheetRun run([this](SheetHarness& h) {
        ASSERT_TRUE(h.selectData("type", 3));
        ASSERT_TRUE(h.selectData("driver", 30005));
        ASSERT_TRUE(h.setText("name", "MRU"));
        ASSERT_TRUE(h.next());
        ASSERT_EQ(h.activePage(), static_cast<int>(SystemPage::ParamPRH));
        EXPECT_EQ(h.buttons(), (WizardButtons{true, true, false}));
        EXPECT_FALSE(h.next());  // no object
        ASSERT_TRUE(h.selectData("object", 7));
        EXPECT_FALSE(h.next());  // no node
        ASSERT_TRUE(h.selectData("node", 71));
        ASSERT_TRUE(h.selectData("rotationUnit", 5));
        // A known unit shows its own factor and locks the field; 180/pi is shown with ten
        // decimals.
        EXPECT_EQ(h.text("rotationFactor"), "57.2957795131");
        EXPECT_FALSE(h.control("rotationFactor")->isEnabled());
        ASSERT_TRUE(h.selectData("heaveUnit", 1));
        EXPECT_EQ(h.text("heaveUnitLabel"), QString::fromStdString(GetUnitDisplayAbbreviation(1, true, doc->units)));
        // Typed after the unit was changed, so it already counts as radians and is stored below as
        // 0.5 without conversion.
        ASSERT_TRUE(h.setText("rollOffset", "0.5"));
        // The answer has to be queued first, since the question comes up inside the call to next.
        prompt->Push(Zel::IDNO);
        EXPECT_FALSE(h.next());  // empty slot: No stays
        ASSERT_TRUE(h.setText("slot", "S1"));
        ASSERT_TRUE(h.next());
        ASSERT_EQ(h.activePage(), static_cast<int>(SystemPage::ParamPRHSD));
        // This is the last page, so Finish takes the place of Next.
        EXPECT_EQ(h.buttons(), (WizardButtons{true, false, true}));
        EXPECT_TRUE(h.control("filterLength")->isVisibleTo(h.page()));  // the node has an offset
        EXPECT_EQ(h.text("sdHeaveVariable"), "7");
        EXPECT_EQ(h.text("filterLength"), "20");
        // Finish is tried with one bad value at a time: first 150 percent, above the limit of 100,
        // then a filter length of 70 with the percentage put right.
        ASSERT_TRUE(h.setText("sdHeaveVariable", "150"));
        EXPECT_FALSE(h.finish());
        ASSERT_TRUE(h.setText("sdHeaveVariable", "53"));
        ASSERT_TRUE(h.setText("filterLength", "70"));
        EXPECT_FALSE(h.finish());
        ASSERT_TRUE(h.setText("filterLength", "30"));
        EXPECT_TRUE(h.finish());
    });
    const std::size_t before = doc->items.size();
    const int index = doc->EditSystem(1, -1, -1);
    // A new system is appended, so its index equals the number of items before the call.
    ASSERT_EQ(index, static_cast<int>(before));
    const sItemData& item = doc->items[static_cast<std::size_t>(index)];
    EXPECT_EQ(item.type, typeObjectSystem);
    EXPECT_EQ(item.sys.SystemKey(0), 7);
    EXPECT_EQ(item.sys.SystemKey(1), 2);
    EXPECT_EQ(item.sys.SystemKey(2), 0);
    const std::uint8_t* b = GetItemRecordBlock(item, 226, 1);
    ASSERT_NE(b, nullptr);

    // Starts as zeros, so the comparison also demands that every byte not set below is zero in the
    // record.
    std::vector<std::uint8_t> expected(312);
    Zel::le::SetI32(expected, 0, 1);
    Zel::le::SetI32(expected, 4, 7);
    Zel::le::SetI32(expected, 8, 2);
    Zel::le::SetI32(expected, 12, 71);
    Zel::le::SetI32(expected, 32, 5);
    Zel::le::SetI32(expected, 36, 1);
    // The factors are stored next to the unit numbers: degrees per radian at 40 and metres per
    // foot at 48.
    Zel::le::SetF64(expected, 40, 180.0 / M_PI);
    Zel::le::SetF64(expected, 48, 0.3048);
    Zel::le::SetF32(expected, 56, 30.0f);
    Zel::le::SetRawText(expected, 72, 22, "MRU");
    Zel::le::SetRawText(expected, 94, 11, "S1");
    const int angles = doc->GetDecimalsForValueKind(3), distances = doc->GetDecimalsForValueKind(0);
    const float rollPitch = Shown(0.02f, angles);
    // The driver's single value for roll and pitch is stored twice, at 180 and at 184.
    Zel::le::SetF32(expected, 180, rollPitch);
    Zel::le::SetF32(expected, 184, rollPitch);
    const Zel::SurveyUnits& units = doc->units;
    // The defaults are asked for in the chosen units, 1 (feet) for heave and 5 (radians) for the
    // two angle offsets below.
    const float heave = Shown(GetDefaultObservationSdInUnits(48, 1, 0.0, units), distances);
    Zel::le::SetF32(expected, 188, heave);
    Zel::le::SetF32(expected, 192, static_cast<float>(53 / 100.0));
    Zel::le::SetF32(expected, 200, 0.5f);
    Zel::le::SetF32(expected, 208, Shown(GetDefaultObservationSdInUnits(46, 5, 0.0, units), angles));
    Zel::le::SetF32(expected, 212, Shown(GetDefaultObservationSdInUnits(47, 5, 0.0, units), angles));
    // The heave offset starts from the same default as the fixed heave deviation at 188.
    Zel::le::SetF32(expected, 216, heave);
    for (std::size_t i = 0; i < 312; ++i)
        EXPECT_EQ(b[i], expected[i]) << "offset " << i;
    EXPECT_EQ(ReadMotionSd(std::span(b, kMotionSensorSize)).heaveVariable, 53);  // not 52
}

}  // namespace
