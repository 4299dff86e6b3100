/*
 * Decides what a search combo box shows, from values passed in and without keeping state between
 * calls. FilterAndComplete does the main work: it marks the items that contain the typed text,
 * chooses whether the list opens or closes, and may complete one item into the field. The other
 * functions give the list's size and place, the selection after closing, and tips. Comparisons
 * that ignore case go through LowerAscii, so only ASCII letters match across case.
 */
#include "controls/core/SearchComboRules.h"

#include "resources/strings/StringTable.h"

#include <algorithm>

namespace Zel::Controls {

std::string SearchPrompt()
{
    std::string text = Zel::Strings::GetString(50209);
    return text.empty() ? std::string("[Type here to search]") : text;
}

std::string LowerAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string RemoveSearchPrompt(std::string_view typed, std::string_view prompt)
{
    std::string out(typed);
    // An empty prompt would be found at the same place forever, and the loop below would not end.
    if (prompt.empty())
        return out;
    for (std::size_t at = out.find(prompt); at != std::string::npos; at = out.find(prompt, at))
        out.erase(at, prompt.size());
    return out;
}

// The byte comparison breaks ties, so "ABC" and "abc" keep a fixed order, capitals first.
bool SearchListLess(std::string_view a, std::string_view b)
{
    const std::string la = LowerAscii(a), lb = LowerAscii(b);
    if (la != lb)
        return la < lb;
    return a < b;
}

SearchOutcome FilterAndComplete(const std::vector<std::string>& texts, std::string_view typed, int selStart, int selEnd,
                                SearchMode mode, bool completionAllowed, bool listOpen, bool sorted)
{
    SearchOutcome out;
    out.editText = std::string(typed);
    out.selStart = selStart;
    out.selEnd = selEnd;
    out.shown.assign(texts.size(), true);
    if (mode == SearchMode::None)
        return out;

    const std::string key = LowerAscii(typed);
    // An empty key matches every item, but an empty list has no match even then and takes the
    // no-match branch.
    bool any = texts.empty() ? false : key.empty();
    if (!key.empty())
        for (std::size_t i = 0; i < texts.size(); ++i) {
            // The filter accepts the key anywhere in the text; completion further down wants it at
            // the start. Typing "ta" keeps "Beta" in the list but does not complete it.
            out.shown[i] = LowerAscii(texts[i]).find(key) != std::string::npos;
            any = any || out.shown[i];
        }

    if (!any) {
        // For Close, `shown` stays all false; for ShowAllClosed it is reset to all true.
        out.action = listOpen ? ListAction::Close : ListAction::ShowAllClosed;
        if (!listOpen)
            out.shown.assign(texts.size(), true);
        return out;
    }
    out.action = ListAction::Open;
    if (mode != SearchMode::FilterAndComplete || key.empty() || !completionAllowed)
        return out;

    // The first item in list order whose text begins with the key.
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // rfind with position 0 tests the beginning only, without searching the rest of the text.
        if (!out.shown[i] || LowerAscii(texts[i]).rfind(key, 0) != 0)
            continue;
        // `texts` is in order of addition, so a sorted list needs the whole scan to find its
        // smallest match; an unsorted one stops at the first.
        if (!best || (sorted && SearchListLess(texts[i], texts[*best])))
            best = i;
        if (!sorted)
            break;
    }
    if (!best)
        return out;
    out.completion = best;
    out.editText = texts[*best];
    // The selection covers the completed tail, so further typing replaces it: "be" with the caret
    // at 2 becomes "Beta" with 2 to 4 selected. The field also takes over the item's own case.
    out.selStart = selEnd;
    out.selEnd = static_cast<int>(texts[*best].size());
    return out;
}

// The item is added before the test, so the result may pass the limit: frame 2, items of 20 and a
// screen of 100 give 22, 42, 62 and stop there.
int DropDownHeight(int frameHeight, const std::vector<int>& itemHeights, int screenHeight)
{
    int height = frameHeight;
    const int limit = screenHeight / 2;
    for (int h : itemHeights) {
        height += h;
        if (height > limit)
            break;
    }
    return height;
}

int DropListWidth(int boxWidth, int widestTextWidth, int extra, int screenWidth)
{
    const int wanted = std::max(boxWidth, widestTextWidth + extra);
    // The box's width wins over the screen's when the box is the wider of the two.
    return screenWidth > 0 ? std::min(wanted, std::max(boxWidth, screenWidth)) : wanted;
}

// A list above its box is moved when its height changes: box top 200 and height 120 put it at 80.
int DropDownTop(int listTop, int boxTop, int height) { return listTop < boxTop ? boxTop - height : listTop; }

std::optional<std::pair<int, int>> SelectionAfterCloseUp(bool completed, int selStart, int selEnd, bool exactMatch,
                                                         int textLength)
{
    if (completed)
        return std::nullopt;
    // An existing selection or caret position is kept. Only a caret at 0 is decided by the match:
    // to the end of the text when exact, otherwise it stays at the start.
    if (selStart != 0)
        return std::pair{selStart, selEnd};
    if (selEnd != 0)
        return std::pair{0, selEnd};
    if (!exactMatch)
        return std::pair{0, 0};
    return std::pair{textLength, textLength};
}

// Passing the last hit as `start` finds the next one, and passing a returned -1 begins again at
// the top. An empty `text` matches the first tip tried unless `exact` is set.
int FindTipIndex(const std::vector<std::string>& tips, int start, std::string_view text, bool exact)
{
    const std::string key = LowerAscii(text);
    for (int i = std::max(start + 1, 0); i < static_cast<int>(tips.size()); ++i) {
        const std::string tip = LowerAscii(tips[i]);
        if (exact ? tip == key : tip.find(key) != std::string::npos)
            return i;
    }
    return -1;
}

std::optional<std::string> DropListTip(bool useItemTips, const std::string& tip, bool tipEnabled,
                                       const std::string& text, int textWidth, int itemWidth)
{
    // With item tips in use, a missing or disabled tip gives none; it does not fall back to the
    // cut-off text.
    if (useItemTips) {
        if (tipEnabled && !tip.empty())
            return tip;
        return std::nullopt;
    }
    // For an item 100 wide, a text of 97 gets no tip and one of 98 does.
    if (textWidth > itemWidth - 3)
        return text;
    return std::nullopt;
}

}  // namespace Zel::Controls
