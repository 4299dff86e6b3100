/*
 * Exercises the rules between the squat page's fields and the squat blocks of an item. LoadSquat
 * turns a stored block into fields in the user's units, and StoreSquat checks the fields and
 * writes them back, or refuses with a message and the name of the field to focus. Messages go
 * through a process-wide prompt, so tests that expect one install a scripted prompt and remove it
 * at the end. The remaining tests cover the curve, its axis limits and the text report.
 */
#include <gtest/gtest.h>
#include <tamsora/WriteFault.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "database/items/ItemData.h"
#include "object-editors/core/SquatPageRules.h"
#include "objects/squat/Squat.h"
#include "platform/Prompt.h"
#include "platform/units/SurveyUnits.h"

using namespace Zel::ObjectEditors;
using namespace Zel::Objects;

namespace {

// Gives the item a parameter block in its stored byte form, so that loading goes through the real
// record layout.
void WithSquat(CItemData& item, std::int32_t method, float T, float conversion = 0.01f)
{
    sSquatParameters p;
    p.objectId = 4;
    p.B0 = 10;
    p.L0 = 50;
    p.T = T;
    p.KvOrX1 = 1.5f;
    p.KfOrCbOrX2 = 0.7f;
    p.conversionFactor = conversion;
    p.method = method;
    const auto bytes = p.Write();
    item.AddBlock(213, bytes.data(), static_cast<std::int32_t>(bytes.size()));
}

// Reads the block back directly, bypassing LoadSquat, so a load error cannot hide a store error.
// The block must hold at least kSize bytes.
sSquatParameters Stored(const CItemData& item)
{
    sSquatParameters p;
    p.Read(std::span<const std::uint8_t>(item.GetBlock(213, 1), sSquatParameters::kSize));
    return p;
}

}  // namespace

TEST(SquatPageRules, FroudeShowsAndStoresTheNominalDraught)
{
    Zel::SurveyUnits metres;
    CItemData item(24);
    WithSquat(item, 1, 2.0f);
    SquatFields f = LoadSquat(item, metres);
    // The page shows T times the first factor: 2.0 * 1.5 = 3.0. Storing divides again, so an
    // entered 4.5 becomes 4.5 / 1.5 = 3.0 in the record.
    EXPECT_FLOAT_EQ(f.draught, 3.0f);
    EXPECT_FLOAT_EQ(f.factor1, 1.5f);
    f.draught = 4.5f;
    ASSERT_TRUE(StoreSquat(item, metres, f, true).ok);
    EXPECT_FLOAT_EQ(Stored(item).T, 3.0f);
    // In feet the same record shows feet.
    Zel::SurveyUnits feet;
    feet.SetUnit("Foot", 0.3048);
    EXPECT_NEAR(LoadSquat(item, feet).b0, 10 / 0.3048, 1e-3);
}

TEST(SquatPageRules, ConversionChoiceDecidesTheRevolutionCode)
{
    Zel::SurveyUnits metres;
    CItemData factor(24);
    WithSquat(factor, 101, 2.0f);
    SquatFields f = LoadSquat(factor, metres);
    // The choice is kept inside the method code: 101 loads as choice 1, and storing choice 0 turns
    // it into 1.
    EXPECT_EQ(f.conversionChoice, 1);
    f.conversionChoice = 0;
    ASSERT_TRUE(StoreSquat(factor, metres, f, true).ok);
    EXPECT_EQ(Stored(factor).method, 1);
    // The table choice needs two revolution rows.
    auto prompt = std::make_shared<Zel::ScriptedPrompt>();
    Zel::SetPrompt(prompt);
    CItemData table(24);
    WithSquat(table, 2, 2.0f);
    f = LoadSquat(table, metres);
    f.conversionChoice = 1;
    // The item has no revolution rows at all, so the table choice is refused.
    const StoreResult r = StoreSquat(table, metres, f, true);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(prompt->Questions().back().text, "Please define at least 2 items in the table");
    f.conversion = 0;
    // Back to the factor choice, where the row count no longer matters and the zero factor is what
    // gets refused.
    f.conversionChoice = 0;
    EXPECT_EQ(StoreSquat(table, metres, f, true).focus, "conversion");
    EXPECT_EQ(prompt->Questions().back().text,
              "Conversion factor: please enter a value greater than 0 and at most 9999");
    Zel::SetPrompt(nullptr);
}

// A squat parameter or table block shorter than its record is refused, not written past.
TEST(SquatPageRules, ShortBlocksAreRefusedAndKeepTheirBytes)
{
    auto prompt = std::make_shared<Zel::ScriptedPrompt>();
    Zel::SetPrompt(prompt);
    Zel::SurveyUnits metres;
    CItemData item(24);
    const std::vector<std::uint8_t> shortBlock(12, 0x5a);
    item.AddBlock(213, shortBlock.data(), static_cast<std::int32_t>(shortBlock.size()));
    item.AddBlock(214, shortBlock.data(), static_cast<std::int32_t>(shortBlock.size()));
    // These values are valid in themselves, so the refusal can only come from the block length.
    const SquatFields f{.method = 3, .b0 = 10, .l0 = 50, .draught = 2, .conversion = 1, .table = {}};
    const StoreResult r = StoreSquat(item, metres, f, true);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.focus, "method");
    EXPECT_EQ(prompt->Questions().back().text,
              "The object's records are damaged (a block is shorter than its record) and cannot be stored");
    // Editing a revolution row must leave the short table block alone too.
    EditRevolution(item, 1, 120, 5, metres);
    for (std::int32_t id : {213, 214}) {
        const sP2Block* b = GetItemRecordBlockEntry(item.Record(), id, 1);
        ASSERT_NE(b, nullptr);
        // Comparing the whole stored length catches a resized block as well as changed bytes.
        EXPECT_EQ(std::vector<std::uint8_t>(b->data.get(), b->data.get() + b->length), shortBlock);
    }
    Zel::SetPrompt(nullptr);
}

TEST(SquatPageRules, TableRowsCurveAndAxis)
{
    SquatFields f;
    f.method = 4;
    f.table = {{5.0, 0.1}, {2.0, 0.02}, {5.0, 0.12}};
    // Only neighbouring rows are compared, so the two 5.0 rows go unnoticed until sorting puts
    // them side by side; then the later one is marked.
    EXPECT_EQ(f.DuplicateRows(), (std::vector<bool>{false, false, false}));
    f.SortTable();
    EXPECT_EQ(f.DuplicateRows(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(SquatCurve(f).size(), 3u);
    f.method = 3;
    f.factor1 = 0.0021f;
    f.factor2 = 0.0006f;
    // The 4 is a number of intervals, which gives five points from 0 to 20. The last is 0.0006 *
    // 400 + 0.0021 * 20 = 0.282.
    const auto curve = SquatCurve(f, 0, 20, 4);
    ASSERT_EQ(curve.size(), 5u);
    EXPECT_NEAR(curve.back().second, 0.0006 * 400 + 0.0021 * 20, 1e-6);
    struct Case {
        double top, axis;
    };
    // The upper limit goes to the next quarter strictly above the largest value, so 0.75 gives 1.0
    // and 0.0 gives 0.25. A large value such as 1.3 is its own limit.
    for (const Case c : {Case{0.282, 0.5}, Case{0.3, 0.5}, Case{1.3, 1.3}, Case{0.0, 0.25}, Case{0.75, 1.0}})
        EXPECT_DOUBLE_EQ(SquatAxisMaximum({{1, c.top}, {2, c.top - 0.1}}), c.axis) << c.top;
    // The lower limit mirrors this below zero: -0.25 moves on to -0.5, while -0.7 is kept as it
    // is. Purely positive values start the axis at 0.
    for (const Case c : {Case{0.3, 0.0}, Case{-0.1, -0.25}, Case{-0.25, -0.5}, Case{-0.7, -0.7}})
        EXPECT_DOUBLE_EQ(SquatAxisMinimum({{1, c.top}, {2, c.top + 0.1}}), c.axis) << c.top;
    EXPECT_EQ(SquatCurve(f).size(), 21u);
}

TEST(SquatPageRules, ReportIsAppendedToTheFile)
{
    const std::string text = SquatReportText(3, 0.0021, 0.0006);
    std::string title(44, '-');
    title += "\nSquat Table\n";
    // The heading is 44 dashes, a line break, 11 letters and spaces, and another break: 57
    // characters.
    EXPECT_EQ(text.substr(0, 57), title);
    EXPECT_NE(text.find("\tB is  0.00210 (Coefficient X1)\n"), std::string::npos);
    // At speed 10 the squat is 0.0006 * 100 + 0.0021 * 10 = 0.081.
    EXPECT_NE(text.find("\t10.0\t 0.08100\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 15), "\t20.0\t 0.28200\n");
    // The process id keeps test runs in parallel from appending to the same file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("SquatTable_" + std::to_string(::getpid()) + ".txt")).string();
    ASSERT_TRUE(AppendSquatReport(path, text));
    ASSERT_TRUE(AppendSquatReport(path, text));
    EXPECT_EQ(std::filesystem::file_size(path), 2 * text.size());
    {
        // A failed append adds nothing to what the file held.
        TamsoraTest::WriteFault fault("append flush", EIO);
        EXPECT_FALSE(AppendSquatReport(path, text));
    }
    // The size is checked after the fault has gone out of scope and must still be that of two
    // reports.
    EXPECT_EQ(std::filesystem::file_size(path), 2 * text.size());
    std::filesystem::remove(path);
    EXPECT_FALSE(AppendSquatReport("/nonexistent-folder/SquatTable.txt", text));
}
