/*
 * Follows driver-specific settings from catalogue XML through grid rows into the 152-byte blocks
 * of type 256 in a system item, and back. The first four tests call the rule functions directly,
 * on rows and presets built from two shared XML texts. The last one puts the same texts into a
 * driver catalogue, runs the wizard sheet from a script and reads the blocks of the item it leaves
 * in the document. Blocks are compared whole, so ids, text cut-off and zero padding count as well
 * as values.
 */
#include <gtest/gtest.h>

#include <QComboBox>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "controls/core/GridRows.h"
#include "controls/wizard/SheetHarness.h"
#include "database/codecs/DriverSettingRecord.h"
#include "foundation/bytes/LittleEndian.h"
#include "document/TamsoraDoc.h"
#include "platform/Prompt.h"
#include "system-editors/core/DriverSettingsPageRules.h"
#include "system-editors/sheet/QtSystemEditors.h"
#include "system-editors/definition/SystemPageAdvancedSettings.h"
#include "system-editors/definition/SystemPageDefinition.h"
#include "system-editors/sheet/SystemPages.h"
#include "system-editors/sheet/SystemWizSheet.h"
#include "system-editors/tests/PageTestSupport.h"
#include "systems/drivers/tests/DriverCatalogueFolders.h"

using namespace Zel::SystemEditors;
using Zel::Controls::ScriptedSheetRun;
using Zel::Controls::SheetHarness;
using Zel::Controls::SystemPage;
using Zel::Controls::WizardButtons;

namespace {

// The attributes use single quotes because the page fixture pastes this text into a double-quoted
// JSON string; a double quote, backslash or line break here would break that JSON.
const char* kRows = "<S><Rows>"
                    "<Row><Type>Int</Type><ID>rate</ID><Name>Rate</Name><Properties Default='1' Value='1'/></Row>"
                    "<Row><Type>String</Type><ID>mode</ID><Name>Mode</Name><Properties Value='A'/></Row>"
                    "<Row><Type>Int</Type><ID>ctl</ID><Name>Control</Name>"
                    "<ViewProperties VisibilityOption='DRIVER_CONTROL'/><Properties Value='3'/></Row>"
                    "</Rows></S>";
// The nameless entry sits second on purpose: once it is skipped, "Fast" has index 1 and "Custom"
// index 2. "Custom" has no pairs, which makes it match whatever the rows hold.
const char* kPresets = "<Presets>"
                       "<Preset Name='Slow'><ID Name='rate' Value='1'/><ID Name='mode' Value='A'/></Preset>"
                       "<Preset Name=''><ID Name='rate' Value='9'/></Preset>"
                       "<Preset Name='Fast'><ID Name='rate' Value='5'/><ID Name='' Value='x'/>"
                       "<ID Name='mode' Value=''/></Preset>"
                       "<Preset Name='Custom'/>"
                       "</Presets>";

// Uses EXPECT, since a gtest ASSERT cannot return from a function that has a result.
CGridRowContainer Rows()
{
    CGridRowContainer rows;
    EXPECT_TRUE(rows.LoadFromXmlText(kRows, GRM_REPLACE_ALL));
    return rows;
}

// Builds the expected block: system id at 0, driver id at 4, key at 8 and value at 68, each text
// in a 60-byte field. Bytes from 128 on stay zero, and whole-block comparisons check them too.
std::vector<std::uint8_t> Setting(std::int32_t system, std::int32_t driver, const std::string& key,
                                  const std::string& value)
{
    std::vector<std::uint8_t> b(152);
    Zel::le::SetI32(b, 0, system);
    Zel::le::SetI32(b, 4, driver);
    Zel::le::SetRawText(b, 8, 60, key);
    Zel::le::SetRawText(b, 68, 60, value);
    return b;
}

TEST(DriverSettingsRules, PresetsSkipNamelessEntries)
{
    const auto presets = ReadDriverPresets(kPresets);
    ASSERT_EQ(presets.size(), 3u);
    EXPECT_EQ(presets[0], (DriverPreset{"Slow", {{"rate", "1"}, {"mode", "A"}}}));
    // Both the pair without a name and the "mode" pair with an empty value are left out, so
    // applying "Fast" does not touch "mode".
    EXPECT_EQ(presets[1], (DriverPreset{"Fast", {{"rate", "5"}}}));
    EXPECT_EQ(presets[2], (DriverPreset{"Custom", {}}));
    std::string error;
    // The unclosed element makes the text invalid XML: the result is an empty list, and the reason
    // goes to the optional second argument.
    EXPECT_TRUE(ReadDriverPresets("<Presets><Preset Name='x'>", &error).empty());
    EXPECT_FALSE(error.empty());
}

TEST(DriverSettingsRules, MatchingPresetFirstMatchElseLast)
{
    const auto presets = ReadDriverPresets(kPresets);
    CGridRowContainer rows = Rows();
    EXPECT_EQ(SelectMatchingPreset(presets, rows), 0);
    ApplyPreset(presets[1], rows);
    EXPECT_EQ(rows.FindRowById("rate")->GetValueText(), "5");
    // After "Fast", rate is 5 and mode is still A. "Slow" fails on rate 1, and the single pair of
    // "Fast" matches, giving index 1.
    EXPECT_EQ(SelectMatchingPreset(presets, rows), 1);
    rows.FindRowById("rate")->SetValueFromText("7");
    EXPECT_EQ(SelectMatchingPreset(presets, rows), 2);                   // "Custom" has no pairs: matches at once
    EXPECT_EQ(SelectMatchingPreset({presets[0], presets[1]}, rows), 1);  // none: the last
    EXPECT_EQ(SelectMatchingPreset({}, rows), -1);
}

TEST(DriverSettingsRules, StoredValuesApplyInOrderAndStoringWritesEveryRow)
{
    CItemData item(typeSystem);
    for (const auto& b : {Setting(41, 7, "rate", "2"), Setting(99, 7, "rate", "8"), Setting(41, 7, "rate", "4"),
                          Setting(41, 7, "gone", "1")})
        item.AddBlock(256, b.data(), 152);
    // Too short to hold even the key field. Applying must pass over it, and storing must drop it
    // with the old blocks.
    const std::vector<std::uint8_t> shortBlock(20);
    item.AddBlock(256, shortBlock.data(), 20);
    CGridRowContainer rows = Rows();
    ApplyStoredSettings(item, 41, rows);
    EXPECT_EQ(rows.FindRowById("rate")->GetValueText(), "4");  // the later one wins

    rows.FindRowById("mode")->SetValueFromText(std::string(70, 'm'));
    // Storing replaces the five old blocks with one for each row, in row order; block numbers
    // start at 1.
    StoreSettings(rows, 41, 7, item);
    ASSERT_EQ(item.CountBlocks(256), 3);  // the hidden row too; "gone" and the other system's dropped
    EXPECT_EQ(std::vector<std::uint8_t>(item.GetBlock(256, 1), item.GetBlock(256, 1) + 152),
              Setting(41, 7, "rate", "4"));
    // Of the 70 characters 59 are kept, which leaves the last byte of the 60-byte field as
    // terminator.
    EXPECT_EQ(std::vector<std::uint8_t>(item.GetBlock(256, 2), item.GetBlock(256, 2) + 152),
              Setting(41, 7, "mode", std::string(59, 'm')));
    EXPECT_EQ(std::vector<std::uint8_t>(item.GetBlock(256, 3), item.GetBlock(256, 3) + 152),
              Setting(41, 7, "ctl", "3"));
}

TEST(DriverSettingsRules, StoredValueIsReadToTheEndOfItsField)
{
    // The value field holds 83 bytes; other writers store values longer than the page's 59.
    DriverSettingRecord setting;
    setting.systemId = 41;
    setting.driverId = 7;
    setting.key = "mode";
    // 80 characters run from offset 68 to 147, past the 60 bytes the page itself writes but still
    // inside the block.
    setting.value = std::string(80, 'v');
    const auto block = setting.Bytes();
    CItemData item(typeSystem);
    item.AddBlock(256, block.data(), 152);
    CGridRowContainer rows = Rows();
    ApplyStoredSettings(item, 41, rows);
    EXPECT_EQ(rows.FindRowById("mode")->GetValueText(), std::string(80, 'v'));
}

// Gives each test a document whose catalogue has one driver, carrying the rows and presets above,
// and a scripted prompt that records questions. The prompt is installed globally, so TearDown has
// to take it out again.
class DriverSettingsPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Zel::SetPrompt(prompt);
        RestoreBuiltSystemPages();
        CSystemPageDefinition::setComputerPortsForTesting({1});
        const std::string drivers = std::string(R"({"drivers": [{"id": 150050, "description": "Xml Output",
            "executable": "DrvOutXml.exe", "driver_type": "serial", "driver_specific_settings": ")") +
                                    kRows + R"(", "driver_specific_presets": ")" + kPresets + R"("}]})";
        doc = pagetest::DocumentWithDrivers(folders, drivers, {"DrvOutXml.exe"});
        ASSERT_NE(doc, nullptr);
        std::vector<std::uint8_t> counters(20);
        // The last system id used is 40, which is why the system created by the test is expected
        // to get 41.
        Zel::le::SetI32(counters, 12, 40);
        sItemData c;
        c.type = typeLastIdentifiers;
        AddItemRecordBlock(&c, 159, counters.data(), 20);
        doc->items.push_back(c);
    }
    void TearDown() override { Zel::SetPrompt(nullptr); }

    Zel::TestSupport::DriverCatalogueFolders folders;
    std::shared_ptr<Zel::ScriptedPrompt> prompt = std::make_shared<Zel::ScriptedPrompt>();
    std::unique_ptr<CTamsoraDoc> doc;
};

TEST_F(DriverSettingsPageTest, OutputSystemWithSettingsEndsOnTheSettingsPage)
{
    // The script has to be in place before EditSystem, which opens the sheet it drives. A failed
    // ASSERT inside it leaves the lambda, not the test.
    ScriptedSheetRun run([](SheetHarness& h) {
        ASSERT_TRUE(h.selectData("type", 15));
        ASSERT_TRUE(h.selectData("driver", 150050));
        EXPECT_EQ(h.buttons(), (WizardButtons{false, true, false}));  // the settings page follows
        ASSERT_TRUE(h.setText("name", "Out"));
        ASSERT_TRUE(h.next());
        EXPECT_EQ(h.activePage(), static_cast<int>(SystemPage::AdvancedSettings));
        EXPECT_EQ(h.title(), "Driver Specific Parameters");
        EXPECT_EQ(h.buttons(), (WizardButtons{true, false, true}));  // the last page
        auto* preset = h.control<QComboBox>("preset");
        ASSERT_EQ(preset->count(), 3);
        EXPECT_EQ(preset->currentText(), "Slow");
        // Choosing a preset writes its values into the rows at once, so rate is 5 before the sheet
        // is finished.
        ASSERT_TRUE(h.selectIndex("preset", 1));
        auto* page = static_cast<CSystemPageAdvancedSettings*>(h.page());
        EXPECT_EQ(page->rows().FindRowById("rate")->GetValueText(), "5");
        EXPECT_TRUE(h.finish());
    });
    const int index = doc->EditSystem(1, -1, -1);
    ASSERT_GE(index, 0);
    const sItemData& item = doc->items[static_cast<std::size_t>(index)];
    // Three rows give exactly three blocks, the hidden "ctl" row included; a fourth must not
    // exist.
    ASSERT_NE(GetItemRecordBlock(item, 256, 3), nullptr);
    EXPECT_EQ(GetItemRecordBlock(item, 256, 4), nullptr);
    const std::uint8_t* first = GetItemRecordBlock(item, 256, 1);
    EXPECT_EQ(std::vector<std::uint8_t>(first, first + 152), Setting(41, 150050, "rate", "5"));
    EXPECT_TRUE(prompt->Questions().empty());
}

}  // namespace
