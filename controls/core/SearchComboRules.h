#pragma once
// Rules of the search combo box: filtering its list by what the user typed,
// completing the first item that begins with it, the height of its opened list,
// and the edit selection after the list closes. No widgets here: the Qt combo box
// asks these functions and applies their answers.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Zel::Controls {

// The prompt an empty search field shows (string 50209).
std::string SearchPrompt();

enum class SearchMode { None = 0, Filter = 1, FilterAndComplete = 2 };

// Lower case of ASCII letters; other bytes (UTF-8 sequences among them) unchanged.
std::string LowerAscii(std::string_view text);
// `typed` with every occurrence of the prompt removed.
std::string RemoveSearchPrompt(std::string_view typed, std::string_view prompt);

// The order of a sorted list: case-insensitive, then by bytes.
bool SearchListLess(std::string_view a, std::string_view b);

enum class ListAction {
    Open,           // the list has items: open it (and fit its height)
    Close,          // nothing matches and the list was open: close it (closing shows every item again)
    ShowAllClosed,  // nothing matches and the list was closed: every item comes back, the list stays closed
};

struct SearchOutcome {
    // Per item in order of addition: whether it stays in the list.
    std::vector<bool> shown;
    ListAction action = ListAction::Open;
    // The item (index in order of addition) completed into the field; none when
    // nothing completes or completion is not allowed now.
    std::optional<std::size_t> completion;
    // The field's text and selection afterwards.
    std::string editText;
    int selStart = 0;
    int selEnd = 0;
};

// One edit change. `texts` are the items in order of addition; `typed` is the
// field's text with the prompt removed, `selStart`/`selEnd` its selection (bytes);
// `listOpen` whether the list is open before the change; `sorted` whether the list
// sorts its items (completion takes the first match in list order).
SearchOutcome FilterAndComplete(const std::vector<std::string>& texts, std::string_view typed, int selStart, int selEnd,
                                SearchMode mode, bool completionAllowed, bool listOpen, bool sorted);

// Height of the opened list: the frame plus the item heights from the first on,
// up to and including the item that takes the sum over half the screen height.
int DropDownHeight(int frameHeight, const std::vector<int>& itemHeights, int screenHeight);
// Width of the opened list: the widest entry's text plus `extra` (frame,
// scroll bar, margins), at least the box's width and at most the screen's
// (0: no limit known).
int DropListWidth(int boxWidth, int widestTextWidth, int extra, int screenWidth);
// Top of the list of that height: it stays where it is below the box; above the
// box its bottom stays on the box's top edge.
int DropDownTop(int listTop, int boxTop, int height);

// Edit selection after the list closed and the field took its text again, as
// (start, end); none when the completion stays selected as it is.
std::optional<std::pair<int, int>> SelectionAfterCloseUp(bool completed, int selStart, int selEnd, bool exactMatch,
                                                         int textLength);

// Index of the first item after `start` (-1: from the top) whose tip contains
// `text` (case-insensitive), or equals it with `exact`; -1 when none. No wrap-around.
int FindTipIndex(const std::vector<std::string>& tips, int start, std::string_view text, bool exact);

// The tooltip of a drop-list item: the item's tip when item tips are used (if
// enabled and not empty), else the item's own text when it is cut off (wider
// than the item less 3 pixels); none otherwise.
std::optional<std::string> DropListTip(bool useItemTips, const std::string& tip, bool tipEnabled,
                                       const std::string& text, int textWidth, int itemWidth);

}  // namespace Zel::Controls
