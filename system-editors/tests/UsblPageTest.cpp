#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "controls/wizard/SheetHarness.h"
#include "foundation/bytes/LittleEndian.h"
#include "document/TamsoraDoc.h"
#include "document/tests/ServicesFixture.h"
#include "platform/Prompt.h"
#include "system-editors/sheet/QtSystemEditors.h"
#include "system-editors/definition/SystemPageDefinition.h"
#include "system-editors/sheet/SystemPages.h"
#include "system-editors/sheet/SystemWizSheet.h"
#include "system-editors/core/UsblRules.h"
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
using pagetest::I32;

TEST(UsblRules, SignFlagsAreTurnedIntoPlainOffsets)
{
    CItemData item(typeObjectSystem);
    EXPECT_TRUE(EnsureUsblBlocks(item));
    EXPECT_FALSE(EnsureUsblBlocks(item));
    std::uint8_t* sys = item.GetBlock(kUsblSystemBlock, 1);
    std::uint8_t* td = item.GetBlock(kUsblTransducerBlock, 1);
    const float roll = 1.5f;
    std::memcpy(td + 36, &roll, 4);
    const std::int32_t one = 1, heading = 2 | 4;
    std::memcpy(sys + 24, &one, 4);
    std::memcpy(sys + 36, &heading, 4);
    UsblValues v = ReadUsbl(item);
    EXPECT_FLOAT_EQ(v.rollOffset, -1.5f);
    EXPECT_EQ(v.heading, 2);
    EXPECT_FALSE(v.applyCorrections);
    EXPECT_EQ(I32(sys, 24), 0);
    WriteUsbl(item, v, 0);
    EXPECT_FLOAT_EQ(F32(td, 36), -1.5f);
    EXPECT_EQ(I32(sys, 24), 0);
    EXPECT_EQ(I32(sys, 36), 6);
}

TEST(UsblRules, DriverKindsForceTheHiddenValues)
{
    struct Case {
        std::int32_t kind, heading, pitch, roll;
    } cases[] = {{1, 12, 6, 6}, {2, 4, 4, 4}, {3, 6, 6, 6}};
    for (const Case& c : cases) {
        CItemData item(typeObjectSystem);
        EnsureUsblBlocks(item);
        UsblValues v;
        v.transducerNode = 70;
        v.referenceNode = 80;
        v.rollOffset = 3.0f;
        v.applyCorrections = true;
        ApplyUsblDriverKind(v, c.kind);
        WriteUsbl(item, v, c.kind);
        const std::uint8_t* sys = item.GetBlock(kUsblSystemBlock, 1);
        const std::uint8_t* td = item.GetBlock(kUsblTransducerBlock, 1);
        EXPECT_EQ(I32(sys, 36), c.heading) << c.kind;
        EXPECT_EQ(I32(sys, 40), c.pitch) << c.kind;
        EXPECT_EQ(I32(sys, 44), c.roll) << c.kind;
        EXPECT_EQ(I32(sys, 48), 70) << c.kind;  // the transducer is the reference
        EXPECT_FLOAT_EQ(F32(td, 36), 0.0f);
        EXPECT_EQ(I32(td, 68), c.kind);
    }
}

TEST(UsblRules, UnitChangeConvertsAndComesBack)
{
    Zel::SurveyUnits units;
    CItemData item(typeObjectSystem);
    EnsureUsblBlocks(item);
    std::uint8_t* td = item.GetBlock(kUsblTransducerBlock, 1);
    const std::int32_t kind = 1;
    std::memcpy(td + 12, &kind, 4);
    for (std::size_t at : {16u, 20u, 24u, 52u, 56u}) {
        const float v = at >= 52 ? 1500.0f : 2.0f;
        std::memcpy(td + at, &v, 4);
    }
    EXPECT_FALSE(ChangeUsblUnit(item, 0, 0, units));
    EXPECT_FALSE(ChangeUsblUnit(item, 0, 9, units));
    ASSERT_TRUE(ChangeUsblUnit(item, 0, 1, units));
    EXPECT_NEAR(F32(td, 52), 1500.0 / 0.3048, 1e-2);
    EXPECT_NEAR(F32(td, 16), 2.0 / 0.3048, 1e-5);
    EXPECT_EQ(I32(td, 60), 1);
    ASSERT_TRUE(ChangeUsblUnit(item, 1, 0, units));
    EXPECT_NEAR(F32(td, 52), 1500.0, 1e-2);
    EXPECT_NEAR(F32(td, 24), 2.0, 1e-5);
}

TEST(UsblRules, SettingDefaults)
{
    Zel::SurveyUnits units;
    UsblSdValues feet;
    ApplyUsblSdDefaults(feet, 1, units);
    EXPECT_NEAR(feet.first, 1.0 / 0.3048, 1e-5);
    EXPECT_NEAR(feet.second, 1.0 / 0.3048, 1e-5);
    EXPECT_FLOAT_EQ(feet.rollOffset, 0.05f);
    EXPECT_FLOAT_EQ(feet.pitchOffset, 0.05f);
    EXPECT_FLOAT_EQ(feet.headingOffset, 0.5f);
    UsblSdValues angle;
    angle.kind = 2;
    ApplyUsblSdDefaults(angle, 0, units);
    EXPECT_NEAR(angle.first, 0.5729386976834859, 1e-6);
    // 1485 m/s in the unit the page works in.
    EXPECT_FLOAT_EQ(UsblStartVelocity(0, units), 1485.0f);
    EXPECT_NEAR(UsblStartVelocity(1, units), 1485.0 / 0.3048, 1e-2);
    // A used velocity of 1500 with a calibrated one of 0 reads as 1500 and 0.
    CItemData item(typeObjectSystem);
    EnsureUsblBlocks(item);
    const float used = 1500.0f;
    std::memcpy(item.GetBlock(kUsblTransducerBlock, 1) + 52, &used, 4);
    const UsblSdValues read = ReadUsblSd(item, 0, 1485.0f);
    EXPECT_FLOAT_EQ(read.usedVelocity, 1500.0f);
    EXPECT_FLOAT_EQ(read.calibratedVelocity, 0.0f);
}

constexpr const char* kUsblDrivers = R"({"drivers": [
    {"id": 20005, "description": "Usbl", "executable": "DrvUsbl.exe", "driver_type": "serial",
     "sd_type": "absolute", "sd_horizontal": 0.7},
    {"id": 20006, "description": "Usbl Kind One", "executable": "DrvUsbl.exe", "driver_type": "serial",
     "usbl_type": "inverted"}]})";

class UsblPageTest : public pagetest::SheetFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Start(kUsblDrivers, {"DrvUsbl.exe"}));
        doc->items.push_back(Item(typeVariableNode, {svc::VariableNode(71, 7, "Pole", 1.0f, 2.0f, 3.0f)}));
        doc->items.push_back(Item(typeObjectSystem, {Blk(202, 52).W(0, 7).W(1, 1)}));
        doc->items.push_back(Item(typeObjectSystem, {Blk(202, 52).W(0, 7).W(1, 2)}));
    }

    // A new USBL system of the first driver, on the pole with the object's reference node, to its
    // settings page.
    static void ToSettingsPage(SheetHarness& h)
    {
        ASSERT_TRUE(h.selectData("type", 2));
        ASSERT_TRUE(h.selectData("driver", 20005));
        ASSERT_TRUE(h.setText("name", "Usbl"));
        ASSERT_TRUE(h.next());
        ASSERT_TRUE(h.selectData("transducer", 71));
        ASSERT_TRUE(h.selectData("referenceNode", 70));
        ASSERT_TRUE(h.next());
        ASSERT_EQ(h.activePage(), static_cast<int>(SystemPage::ParamUSBLSD));
    }
};

TEST_F(UsblPageTest, NewUsblSystemThroughBothPages)
{
    ScriptedSheetRun run([](SheetHarness& h) {
        ASSERT_TRUE(h.selectData("type", 2));
        ASSERT_TRUE(h.selectData("driver", 20005));
        ASSERT_TRUE(h.setText("name", "Usbl"));
        ASSERT_TRUE(h.next());
        ASSERT_EQ(h.activePage(), static_cast<int>(SystemPage::ParamUSBL));
        EXPECT_EQ(h.buttons(), (WizardButtons{true, true, false}));
        EXPECT_FALSE(h.next());  // no object
        ASSERT_TRUE(h.selectData("object", 7));
        EXPECT_FALSE(h.next());  // no transducer
        ASSERT_TRUE(h.selectData("referenceNode", 70));
        // The reference node leads: the transducer takes it too.
        EXPECT_EQ(h.control<QComboBox>("transducer")->currentData().toInt(), 70);
        ASSERT_TRUE(h.selectData("transducer", 71));
        ASSERT_TRUE(h.selectData("unit", 1));
        ASSERT_TRUE(h.next());
        ASSERT_EQ(h.activePage(), static_cast<int>(SystemPage::ParamUSBLSD));
        EXPECT_EQ(h.text("sdFirstLabel"), "&SD horizontally:");
        EXPECT_EQ(h.text("usedVelocityUnit"), "ft/s");
        EXPECT_TRUE(h.text("usedVelocity").startsWith("4872.04"));
        ASSERT_TRUE(h.setText("sdSecond", "0"));
        EXPECT_FALSE(h.next());
        ASSERT_TRUE(h.setText("sdSecond", "2"));
        ASSERT_TRUE(h.selectIndex("quality", 1));
        EXPECT_TRUE(h.control("description")->isEnabled());
        ASSERT_TRUE(h.setText("description", "checked"));
        ASSERT_TRUE(h.next());
        ASSERT_EQ(h.activePage(), static_cast<int>(SystemPage::Targets));
        EXPECT_TRUE(h.back());
        EXPECT_TRUE(h.back());
        EXPECT_TRUE(h.back());
        EXPECT_TRUE(h.cancel());
    });
    const auto before = doc->items.size();
    EXPECT_EQ(doc->EditSystem(1, -1, -1), -1);
    EXPECT_EQ(doc->items.size(), before);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(UsblPageTest, BlocksHoldTheNumberObjectAndSettings)
{
    CSystemWizSheet sheet(1, *doc, -1, 7);
    SheetHarness h(sheet);
    ASSERT_NO_FATAL_FAILURE(ToSettingsPage(h));
    EXPECT_EQ(h.text("sdFirst"), "0.700");
    ASSERT_TRUE(h.selectIndex("quality", 1));
    ASSERT_TRUE(h.next());
    const CItemData& item = sheet.model().item;
    EXPECT_EQ(item.Record().type, typeObjectSystem);
    EXPECT_EQ(item.Record().sys.SystemKey(0), 7);
    EXPECT_EQ(item.Record().sys.SystemKey(1), 3);
    const std::uint8_t* sys = item.GetBlock(kUsblSystemBlock, 1);
    const std::uint8_t* td = item.GetBlock(kUsblTransducerBlock, 1);
    const std::uint8_t* quality = item.GetBlock(kUsblQualityBlock, 1);
    ASSERT_TRUE(sys && td && quality);
    EXPECT_EQ(I32(sys, 0), 7);
    EXPECT_EQ(I32(sys, 4), 3);
    EXPECT_EQ(I32(td, 4), 3);
    EXPECT_EQ(I32(quality, 4), 3);
    EXPECT_EQ(I32(sys, 48), 70);
    EXPECT_EQ(I32(td, 8), 71);
    EXPECT_EQ(I32(sys, 8), 1);
    EXPECT_EQ(I32(sys, 36), 4);  // "None", corrections not applied
    EXPECT_EQ(I32(sys, 40), 6);
    EXPECT_EQ(I32(td, 12), 1);
    EXPECT_FLOAT_EQ(F32(td, 16), 0.7f);
    EXPECT_FLOAT_EQ(F32(td, 20), 0.7f);
    EXPECT_FLOAT_EQ(F32(td, 52), 1485.0f);
}

// A deviation of 0 or below (the page would put its default in its place when opened again) and
// text that is no number are refused by Next, naming the field; the page stays with the entry.
TEST_F(UsblPageTest, EachRefusalNamesItsField)
{
    CSystemWizSheet sheet(1, *doc, -1, 7);
    SheetHarness h(sheet);
    ASSERT_NO_FATAL_FAILURE(ToSettingsPage(h));
    struct Case {
        const char* field;
        const char* text;
        const char* message;
    } cases[] = {
        {"sdFirst", "-1", "SD horizontally: please enter a number greater than 0."},
        {"sdSecond", "0", "SD vertically: please enter a number greater than 0."},
        {"sdRollOffset", "-1", "SD roll offset: please enter a number greater than 0."},
        {"sdPitchOffset", "0", "SD pitch offset: please enter a number greater than 0."},
        {"sdHeadingOffset", "-0.5", "SD heading offset: please enter a number greater than 0."},
        {"sdRollOffset", "abc", "SD roll offset: please enter a number."},
        {"usedVelocity", "abc", "Used sound velocity: please enter a number between 1 and 100000."},
        {"usedVelocity", "0", "Used sound velocity: please enter a number between 1 and 100000."},
        {"calibratedVelocity", "-1e12", "Calibrated sound velocity: please enter a number between 1 and 100000."},
        {"delay", "abc", "Turn around delays: please enter a number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.text);
        const QString kept = h.text(c.field);
        ASSERT_TRUE(h.setText(c.field, c.text));
        prompt->Clear();
        EXPECT_FALSE(h.next());
        ASSERT_FALSE(prompt->Questions().empty());
        EXPECT_EQ(prompt->Questions()[0].text, c.message);
        EXPECT_EQ(h.text(c.field), c.text);
        ASSERT_TRUE(h.setText(c.field, kept));
    }
    prompt->Clear();
    EXPECT_TRUE(h.next()) << (prompt->Questions().empty() ? "" : prompt->Questions()[0].text);
}

TEST_F(UsblPageTest, DriverKindHidesReferenceAndCorrections)
{
    CSystemWizSheet sheet(1, *doc, -1, 7);
    SheetHarness h(sheet);
    ASSERT_TRUE(h.selectData("type", 2));
    ASSERT_TRUE(h.selectData("driver", 20006));
    ASSERT_TRUE(h.setText("name", "Lbl"));
    ASSERT_TRUE(h.next());
    EXPECT_FALSE(h.control("referenceNode")->isVisibleTo(h.page()));
    EXPECT_FALSE(h.control("rollOffset")->isVisibleTo(h.page()));
    ASSERT_TRUE(h.selectData("transducer", 71));
    ASSERT_TRUE(h.next());
    EXPECT_FALSE(h.control("sdType")->isEnabled());
    EXPECT_FALSE(h.control("usedVelocity")->isVisibleTo(h.page()));
    const std::uint8_t* sys = sheet.model().item.GetBlock(kUsblSystemBlock, 1);
    EXPECT_EQ(I32(sys, 36), 12);
    EXPECT_EQ(I32(sys, 40), 6);
    EXPECT_EQ(I32(sys, 44), 6);
    EXPECT_EQ(I32(sys, 48), 71);
}

}  // namespace
