/*
 * Checks the pure rules behind a searchable combo box by passing plain values and comparing
 * results, with no window involved. FilterAndComplete takes the items, the typed text, the
 * selection and four settings, and returns one result that says which items show, what the list
 * does, and what the edit field then holds. The other tests cover the steps around it: stripping
 * the prompt before a search, sizing and placing the list, restoring the selection after it
 * closes, and finding tips. No state passes from one call to the next, so the tests can run in any
 * order.
 */
#include "controls/core/SearchComboRules.h"

#include <gtest/gtest.h>

using namespace Zel::Controls;

TEST(SearchComboRules, TypingFiltersByContainsAndCompletesFirstPrefixInListOrder)
{
    const std::vector<std::string> items{"Xyz", "Cab", "Abc"};
    // "ab" typed with the caret after it: Abc and Cab stay, the list opens, Abc completes
    // with the completed tail selected.
    auto out = FilterAndComplete(items, "ab", 2, 2, SearchMode::FilterAndComplete, true, false, true);
    // The flags run parallel to items, so Xyz at position 0 is the one hidden. Matching ignores
    // case: "ab" is found inside "Cab" and at the start of "Abc".
    EXPECT_EQ(out.shown, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(out.action, ListAction::Open);
    ASSERT_TRUE(out.completion);
    // The completion is a position in the full item list, not among the shown items, where Abc
    // would be 1.
    EXPECT_EQ(*out.completion, 2u);
    EXPECT_EQ(out.editText, "Abc");
    EXPECT_EQ(out.selStart, 2);
    EXPECT_EQ(out.selEnd, 3);

    // Sorted lists complete the first in sorted order, unsorted the first added.
    const std::vector<std::string> two{"abz", "Aba"};
    // Both entries begin with "ab" when case is ignored. The last argument says the list is
    // sorted: "Aba" comes before "abz", so position 1 wins, while the unsorted call below takes
    // position 0.
    EXPECT_EQ(*FilterAndComplete(two, "AB", 2, 2, SearchMode::FilterAndComplete, true, false, true).completion, 1u);
    EXPECT_EQ(*FilterAndComplete(two, "AB", 2, 2, SearchMode::FilterAndComplete, true, false, false).completion, 0u);
}

TEST(SearchComboRules, CompletionOnlyInCompleteModeWhenAllowedAndKeyNotEmpty)
{
    const std::vector<std::string> items{"Abc", "Cab"};
    struct Case {
        std::string typed;
        SearchMode mode;
        bool allowed;
        bool completes;
    } cases[] = {
        {"a", SearchMode::FilterAndComplete, true, true},
        {"a", SearchMode::FilterAndComplete, false, false},  // after Backspace or Delete
        {"a", SearchMode::Filter, true, false},
        {"", SearchMode::FilterAndComplete, true, false},
        {"c", SearchMode::FilterAndComplete, true, true},   // Cab begins with c
        {"b", SearchMode::FilterAndComplete, true, false},  // contained, no prefix
    };
    for (const auto& c : cases) {
        // The seventh argument says the list is already open. The caret is passed as 1 even for
        // the empty text, which lets the checks below show that it comes back unaltered.
        auto out = FilterAndComplete(items, c.typed, 1, 1, c.mode, c.allowed, true, true);
        EXPECT_EQ(out.completion.has_value(), c.completes) << c.typed;
        if (!c.completes) {
            // Without a completion the user's text and caret must return exactly as given, or
            // typing would be disturbed.
            EXPECT_EQ(out.editText, c.typed);
            EXPECT_EQ(out.selStart, 1);
            EXPECT_EQ(out.selEnd, 1);
        }
    }
    // Mode none filters nothing.
    auto none = FilterAndComplete(items, "zzz", 3, 3, SearchMode::None, true, true, true);
    EXPECT_EQ(none.shown, (std::vector<bool>{true, true}));
}

TEST(SearchComboRules, NoMatchClosesAnOpenListOrShowsEverythingWhenClosed)
{
    const std::vector<std::string> items{"Abc", "Cab"};
    // The two calls differ only in the open flag. With no match an open list closes, while a
    // closed one stays closed and gets its full set of items back.
    auto open = FilterAndComplete(items, "q", 1, 1, SearchMode::FilterAndComplete, true, true, true);
    EXPECT_EQ(open.action, ListAction::Close);
    EXPECT_FALSE(open.completion);
    auto closed = FilterAndComplete(items, "q", 1, 1, SearchMode::FilterAndComplete, true, false, true);
    EXPECT_EQ(closed.action, ListAction::ShowAllClosed);
    EXPECT_EQ(closed.shown, (std::vector<bool>{true, true}));
    // An empty field shows every item.
    auto empty = FilterAndComplete(items, "", 0, 0, SearchMode::FilterAndComplete, true, false, true);
    EXPECT_EQ(empty.action, ListAction::Open);
    EXPECT_EQ(empty.shown, (std::vector<bool>{true, true}));
}

TEST(SearchComboRules, PromptIsRemovedBeforeSearching)
{
    EXPECT_EQ(SearchPrompt(), "[Type here to search]");
    // The prompt may stand before or after the typed character, depending on where the caret was,
    // so both places are covered.
    EXPECT_EQ(RemoveSearchPrompt("[Type here to search]a", SearchPrompt()), "a");
    EXPECT_EQ(RemoveSearchPrompt("x[Type here to search]", SearchPrompt()), "x");
    EXPECT_EQ(RemoveSearchPrompt("plain", SearchPrompt()), "plain");
}

TEST(SearchComboRules, DropListIsAsWideAsItsWidestEntryWithinTheScreen)
{
    // The widest entry plus the extra 30 gives 300 + 30 = 330, which beats the box width of 120.
    EXPECT_EQ(DropListWidth(120, 300, 30, 1920), 330);
    EXPECT_EQ(DropListWidth(400, 300, 30, 1920), 400);  // never narrower than the box
    // 3000 + 30 is cut to the screen width of 1920. A screen width of 0, as in the next call, sets
    // no limit.
    EXPECT_EQ(DropListWidth(120, 3000, 30, 1920), 1920);
    EXPECT_EQ(DropListWidth(120, 300, 30, 0), 330);
}

TEST(SearchComboRules, DropDownHeightIncludesTheItemThatCrossesHalfTheScreen)
{
    // Half of 1080 is 540. With the 2 extra pixels, 33 items give 530 and the 34th gives 546, so
    // the item that crosses the half is kept whole.
    EXPECT_EQ(DropDownHeight(2, std::vector<int>(1000, 16), 1080), 546);  // 34 items
    EXPECT_EQ(DropDownHeight(2, std::vector<int>(3, 16), 1080), 50);      // all items
    EXPECT_EQ(DropDownHeight(2, {}, 1080), 2);
    EXPECT_EQ(DropDownTop(120, 100, 546), 120);  // below the box: top stays
    EXPECT_EQ(DropDownTop(40, 100, 546), -446);  // above: bottom on the box's top edge
}

TEST(SearchComboRules, SelectionAfterCloseUpByPreference)
{
    // The cases show the order of the rules: a completion yields no range at all, then an existing
    // selection is kept, and an exact match with an empty selection puts the caret at 5, the last
    // argument.
    struct Case {
        bool completed;
        int start, end;
        bool exact;
        std::optional<std::pair<int, int>> want;
    } cases[] = {
        {true, 2, 3, true, std::nullopt},      {false, 2, 3, true, std::pair{2, 3}},
        {false, 0, 3, false, std::pair{0, 3}}, {false, 0, 0, false, std::pair{0, 0}},
        {false, 0, 0, true, std::pair{5, 5}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SelectionAfterCloseUp(c.completed, c.start, c.end, c.exact, 5), c.want);
}

TEST(SearchComboRules, TipSearchesStartAfterTheStartIndexWithoutWrapping)
{
    const std::vector<std::string> tips{"Serial GPS", "network gps", "Gyro", "gps"};
    // A start index of -1 includes the first tip. From 0 the search begins at 1, and from 3, the
    // last tip, nothing is left.
    EXPECT_EQ(FindTipIndex(tips, -1, "GPS", false), 0);
    EXPECT_EQ(FindTipIndex(tips, 0, "GPS", false), 1);
    EXPECT_EQ(FindTipIndex(tips, 3, "GPS", false), -1);
    // With the last argument true the whole tip must equal the text, still ignoring case, so
    // "Serial GPS" is passed over for "gps".
    EXPECT_EQ(FindTipIndex(tips, -1, "GPS", true), 3);
    EXPECT_EQ(FindTipIndex(tips, -1, "compass", false), -1);
}

TEST(SearchComboRules, DropListTipShowsCutOffTextOrEnabledItemTip)
{
    EXPECT_EQ(DropListTip(false, "", true, "Fits", 40, 100), std::nullopt);
    // A text of 98 counts as cut off in a width of 100, so the full width is not available to the
    // text.
    EXPECT_EQ(DropListTip(false, "", true, "Cut off", 98, 100), std::optional<std::string>("Cut off"));
    EXPECT_EQ(DropListTip(true, "tip", true, "x", 200, 100), std::optional<std::string>("tip"));
    // A disabled item tip does not fall back to the cut-off text, although 200 exceeds 100.
    EXPECT_EQ(DropListTip(true, "tip", false, "x", 200, 100), std::nullopt);
    EXPECT_EQ(DropListTip(true, "", true, "x", 200, 100), std::nullopt);
}
