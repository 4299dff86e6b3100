/*
 * Checks three menu rules as plain functions with tables of inputs: which character of a text is
 * its mnemonic, which item a typed character picks, and how large an item beside an image is. The
 * second rests on the first, as items are found by their mnemonics.
 */
#include "controls/core/MenuRules.h"

#include <gtest/gtest.h>

using namespace Zel::Controls;

TEST(MenuRules, Mnemonics)
{
    // "&&" is a literal ampersand and pairs are read from the left, so "&&&Both" gives b. Letters
    // come back in lower case, and a tab ends the searched text.
    struct Case {
        const char* text;
        char32_t want;
    } cases[] = {
        {"&Save", U's'},
        {"Save &As...", U'a'},
        {"Fi&nd\tCtrl+F", U'n'},
        {"No mnemonic", 0},
        {"R&&D", 0},
        {"R&&D &Tools", U't'},
        {"&&&Both", U'b'},
        {"Trailing&", 0},
        {"&\tCtrl+X", 0},
        {"&1 Recent.db", U'1'},
        {"&\xC3\x9C"
         "bersicht",
         U'\u00DC'},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MenuMnemonic(c.text), c.want) << c.text;
}

TEST(MenuRules, TypedCharacterPicksTheFirstEnabledItem)
{
    const std::vector<MenuCharItem> items = {
        {"&Save\tCtrl+S", true}, {"&Select all", true}, {"Save &As...", true},
        {"&Print", false},       {"&Preview", true},    {"R&&D", true},
    };
    struct Case {
        char32_t typed;
        int want;
    } cases[] = {
        {U's', 0},              // underlined in two items: the first runs
        {U'S', 0},              // without regard to case
        {U'a', 2},  {U'p', 4},  // the disabled item is passed over
        {U'd', -1},             // "&&" is no mnemonic
        {U'x', -1}, {0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindMenuCharItem(items, c.typed), c.want) << static_cast<unsigned>(c.typed);
    EXPECT_EQ(FindMenuCharItem({}, U's'), -1);
}

TEST(MenuRules, ItemSizesBesideImages)
{
    // Effects add 7 to the image size, otherwise 4 is added: 16 gives 23 or 20. The height is at
    // least the menu's, and the third number is half of it, rounded down.
    struct Case {
        int width, height, menuHeight;
        bool effects;
        MenuItemMetrics want;
    } cases[] = {
        {16, 16, 19, true, {23, 23, 11}},  // a 16 x 16 list: column 23, items at least 23 high
        {16, 15, 19, true, {23, 22, 11}},  // the default 16 x 15 images
        {16, 15, 19, false, {20, 19, 9}}, {16, 16, 30, true, {23, 30, 15}},  // a taller menu font wins
        {32, 32, 19, true, {39, 39, 19}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MenuMetrics(c.width, c.height, c.menuHeight, c.effects), c.want)
            << c.width << "x" << c.height << " menu " << c.menuHeight << " effects " << c.effects;
}
