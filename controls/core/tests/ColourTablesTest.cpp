/*
 * Checks the reading of colour-name text and files, the tolerant comparison of colours, and the
 * lists and names a colour set gives to selectors and editors. Index sets (S52 and VGA) are looked
 * up by exact index, RGB sets by colour within one per channel. When several RGB colours are that
 * close, the choice between first and last depends on the function, and the cases pin this down.
 */
#include "controls/core/ColourTables.h"

#include "foundation/misc/ColorPalettes.h"

#include "tamsora/HandledErrors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

TEST(ColourTables, RgbTextColumnsAndSkippedLines)
{
    // Each line tries one rule of the format: comments, blank lines and incomplete or invalid
    // entries are dropped without stopping the rest. Spaces and carriage returns after a name are
    // cut, but the space inside "navy blue" stays.
    const std::string text = "! $Xorg: rgb.txt comment\n"
                             "255 250 250\t\tsnow\r\n"
                             "\n"
                             "  0   0 128\t\tnavy blue  \n"
                             "255 250 250\t\tsnow\n"       // a repeat gives a second entry
                             " 10  20  30            \n"   // no name
                             "300   0   0\t\ttoo red\n"    // channel above 255
                             "abc   0   0\t\tno number\n"  // not taken as 0
                             "  1   2   3 x\n"             // name from column 13
                             "  1   2\n";
    // Red is in the lowest byte: 255 250 250 becomes 0xFAFAFF and 1 2 3 becomes 0x030201.
    const std::vector<ColourEntry> expected = {
        {"snow", 0xFAFAFF}, {"navy blue", 0x800000}, {"snow", 0xFAFAFF}, {"x", 0x030201}};
    EXPECT_EQ(ParseRgbText(text), expected);
    EXPECT_TRUE(ParseRgbText("").empty());
}

TEST(ColourTables, RgbFileMissingGivesNoEntries)
{
    EXPECT_TRUE(LoadRgbFile("/nonexistent/Rgb.txt").empty());
    // The process id keeps test processes running at the same time off each other's files.
    const auto path = std::filesystem::temp_directory_path() / ("rgb-" + std::to_string(::getpid()) + ".txt");
    // The temporary stream closes at the end of the statement, so the text is on file before it is
    // loaded.
    std::ofstream(path) << "  0 255   0\t\tlime\n";
    EXPECT_EQ(LoadRgbFile(path.string()), (std::vector<ColourEntry>{{"lime", 0x00FF00}}));
    std::filesystem::remove(path);
}

// A folder, or a file past the size of any colour-name file (sparse, never read), gives no
// entries and a warning naming it with the cause.
TEST(ColourTables, RgbFoldersAndOversizedFilesAreNamedWithTheirCause)
{
    const auto base = std::filesystem::temp_directory_path() / ("rgb-limits-" + std::to_string(::getpid()));
    const auto folder = base / "Rgb.txt";
    std::filesystem::create_directories(folder);
    const auto huge = base / "huge.txt";
    // Holds a valid line before it is enlarged, so an empty result can't be put down to a file
    // without colours.
    std::ofstream(huge) << "  0 255   0\t\tlime\n";
    // One byte over the limit, the smallest size that must be refused; the expected warning gives
    // it as 1048577.
    std::filesystem::resize_file(huge, kMaxRgbFileBytes + 1);
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {folder, "The colour names are not read: " + folder.string() + " is a folder\n"},
        {huge, "The colour names are not read: " + huge.string() +
                   " holds 1048577 bytes, more than the 1 MiB of a colour-name file\n"},
    };
    for (const auto& [path, warning] : cases) {
        // Made anew for each case and before the load, so that the text compared is the warning of
        // this one load.
        const TamsoraTest::HandledErrors errors;
        EXPECT_TRUE(LoadRgbFile(path.string()).empty()) << path;
        EXPECT_EQ(errors.Joined(), warning);
    }
    std::filesystem::remove_all(base);
}

TEST(ColourTables, WithinOnePerChannel)
{
    struct Case {
        uint32_t a, b;
        bool within;
    };
    // The limit holds per channel, not for the sum: 0x010101 differs from black by one in all
    // three and passes, 0x000002 differs by two in red alone and fails.
    const Case cases[] = {
        {0xFAFAFF, 0xFAFBFE, true},  // (255,250,250) and (254,251,250)
        {0xFAFAFF, 0xFAFAFD, false}, {0x000000, 0x010101, true},
        {0x000000, 0x000002, false}, {0xFF000000, 0x00000000, true},  // the high byte is no channel
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColoursWithinOne(c.a, c.b), c.within) << std::hex << c.a << " " << c.b;
}

TEST(ColourTables, SetsGiveNamesAndColours)
{
    const ColourSet s52 = ColourSet::S52(1);
    EXPECT_EQ(s52.ValueName(3), "Orange Red");
    EXPECT_EQ(s52.ValueColor(3), GetDefaultObjectColor(3, 1));
    EXPECT_EQ(ColourSet::S52(2).ValueColor(3), GetDefaultObjectColor(3, 2));
    const ColourSet vga = ColourSet::Vga();
    EXPECT_EQ(vga.ValueName(13), "Light Magenta");
    EXPECT_EQ(vga.ValueName(16), "");
    EXPECT_EQ(vga.ValueColor(12), GetVgaColor(12));
    const ColourSet rgb = ColourSet::Rgb({{"snow", 0xFAFAFF}, {"snow2", 0xFAFAFE}});
    // 0xFAFBFE is within one of both entries, so this shows that the earlier one wins.
    EXPECT_EQ(rgb.ValueName(0xFAFBFE), "snow");  // first within one
    EXPECT_EQ(rgb.ValueName(0x123456), "?");
    // In an RGB set the value is itself the colour, so one without a name still comes back
    // unchanged.
    EXPECT_EQ(rgb.ValueColor(0x123456), 0x123456u);
    EXPECT_EQ(ColourSet::Rgb({}).ValueName(0), "?");
}

TEST(ColourTables, FillListIndex)
{
    int index = -1;
    auto items = ColourSet::S52().FillList(5, index);
    // Stops the test here on a wrong size, as items[5] below would otherwise read past the end.
    ASSERT_EQ(items.size(), 24u);
    EXPECT_EQ(items[5], (ColourListItem{"Light Green", 5}));
    EXPECT_EQ(index, 5);
    // The index still holds 5 from the call above, so the 0 shows that it is written even when
    // nothing matches.
    ColourSet::Vga().FillList(99, index);
    EXPECT_EQ(index, 0);
    const ColourSet rgb = ColourSet::Rgb({{"a", 0x000000}, {"b", 0x010101}, {"c", 0xFFFFFF}});
    // 0x000001 is within one of both "a" and "b"; FillList takes the later, unlike ValueName.
    items = rgb.FillList(0x000001, index);
    EXPECT_EQ(index, 1);  // the last within one
    rgb.FillList(0x808080, index);
    EXPECT_EQ(index, 0);
}

TEST(ColourTables, EditorSelection)
{
    int selected = -1;
    // Index sets match exactly: value 5 opens on index 5, not on 4.
    auto items = ColourEditorList(ColourSet::S52(), {}, 5, selected);
    EXPECT_EQ(selected, 5);
    // Extra items sit at their positions; a negative value selects its extra item.
    const std::vector<ColourExtraItem> extras = {{0, "None", -1}};
    items = ColourEditorList(ColourSet::S52(), extras, -1, selected);
    ASSERT_EQ(items.size(), 25u);
    EXPECT_EQ(items[0], (ColourListItem{"None", -1}));
    EXPECT_EQ(selected, 0);
    items = ColourEditorList(ColourSet::S52(), extras, 2, selected);
    // The extra item at position 0 pushes the set's own items down by one, so value 2 is at 3.
    EXPECT_EQ(selected, 3);
    // RGB: the first colour within one; -1 (all bits set) is not white.
    const ColourSet rgb = ColourSet::Rgb({{"white", 0xFFFFFF}, {"w2", 0xFEFEFE}});
    // 0xFEFFFF is within one of both colours and the first is taken; the extra item at position 2
    // follows them and shifts neither.
    items = ColourEditorList(rgb, {{2, "None", -1}}, 0xFEFFFF, selected);
    EXPECT_EQ(selected, 0);
    items = ColourEditorList(rgb, {{2, "None", -1}}, -1, selected);
    EXPECT_EQ(selected, 2);
    // No match: the set's own index.
    items = ColourEditorList(rgb, {{0, "None", -1}}, 0x123456, selected);
    // The set falls back to its index 0, which the extra item in front turns into 1.
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(ColourCellName(rgb, {{0, "None", -1}}, -1), "None");
    EXPECT_EQ(ColourCellName(rgb, {}, -2), "");
    EXPECT_EQ(ColourCellName(rgb, {}, 0xFFFFFF), "white");
}

TEST(ColourTables, S52SelectorNamesAndOrder)
{
    // The selector has its own names: index 3 is "Light Red" here but "Orange Red" from
    // ColourSet::S52.
    EXPECT_EQ(S52SelectorName(3), "Light Red");
    EXPECT_EQ(S52SelectorName(15), "Light Magenta");
    EXPECT_EQ(S52SelectorName(22), "Orange");
    EXPECT_EQ(S52SelectorName(24), "");
    auto order = S52SelectorOrder();
    ASSERT_EQ(order.size(), 24u);
    EXPECT_EQ(order.front(), 0);
    EXPECT_EQ(order.back(), 1);
    // Sorted after the first and last entries are checked, since sorting loses the order. Finding
    // i at each position then proves that every index from 0 to 23 occurs exactly once.
    std::sort(order.begin(), order.end());
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(order[i], i);
}
