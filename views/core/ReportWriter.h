#pragma once
// The report's page layout: lines of label, value and unit in the report's
// columns, headings, rules and the pagination that keeps blocks together and
// repeats a section's heading on the pages it continues on.
#include <cctype>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "views/records/RowText.h"

namespace Zel::Views {

// The widest value the report's value column is sized for, and its length.
inline constexpr const char* kWidestValue = "000;00;00.00000";
inline constexpr std::size_t kValueWidth = 15;

// The report's texts in capitals, and without leading or trailing blanks.
inline std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Measures of the printing device, in its units.
struct ReportMetrics {
    int pageWidth = 0;
    int pageHeight = 0;
    int lineHeight = 0;    // bold font's height plus external leading
    int avgCharWidth = 0;  // bold font's average character width
    // Width of a single-line text in the normal (false) or bold (true) font.
    std::function<int(const std::string&, bool bold)> textWidth;
};

enum class ReportAlign { Left, Right, Center };

struct ReportItem {
    enum Kind { Text, Rule };
    Kind kind = Text;
    int x1 = 0, x2 = 0;  // text rectangle or rule ends
    int y = 0;           // report y: the line's top, or the rule's y
    std::string text;
    bool bold = false;
    ReportAlign align = ReportAlign::Left;
    int penWidth = 1;
};

struct ReportPage {
    int start = 0;                            // report y where the page begins
    int end = 0;                              // report y where it ends
    std::string runningHeading;               // shown " (continued)" above the body; empty: none
    std::size_t firstItem = 0, lastItem = 0;  // the page's slice of the items [first, last)
};

struct ReportLayout {
    ReportMetrics metrics;
    int left = 0, right = 0, top = 0, bottom = 0;  // margins and body (device units)
    int gap = 0;
    int columns[10] = {};
    std::vector<ReportItem> items;  // in drawing order; y never decreases between blocks
    std::vector<ReportPage> pages;  // at least one
    std::string title;              // "Tamsora:  <database path>"

    int BodyHeight() const { return bottom - top; }
    // "Page p of N".
    std::string PageText(int page) const;
};

// A formatted number fitted to `width` characters: rounded to the decimals
// that fit, the integer digits never dropped; a number whose integer part
// alone is wider switches to scientific notation.
std::string FitNumber(const std::string& text, std::size_t width);
// `value` with at most `decimals` decimals, fitted alike.
std::string FitNumber(double value, int decimals, std::size_t width);
// The text before the first "(" or "," (trailing blanks cut); the whole text without either.
std::string StripAfterParenOrComma(const std::string& text);
// Cuts `text` at its last blank when that is not the first character: `tail`
// receives what follows, `text` keeps what precedes; else `tail` is emptied.
void SplitLastWord(std::string& text, std::string& tail);

// The report as plain text, page by page (header line, running heading,
// then the texts of each line joined by blanks); for tests and diagnostics.
std::string ReportText(const ReportLayout& layout);

// Report writer with the line primitives and the pagination; used by the
// section builders and open to tests.
class ReportWriter {
public:
    explicit ReportWriter(const ReportMetrics& metrics, int valueWidthChars = 15);

    ReportLayout& Layout() { return m_layout; }
    int Y() const { return m_y; }

    void DrawTextAt(const std::string& text, int column, bool advance = true, bool bold = false);
    void DrawRule(int penWidth = 1);
    void PrintLabelValue(const std::string& label, const std::string& value, int column, bool advance = true);
    void PrintLabelValueUnit(const std::string& label, const std::string& value, const std::string& unit, int column,
                             bool advance = true);
    void PrintLabelValuePair(const std::string& label, const std::string& v1, const std::string& v2, int column,
                             bool advance = true);
    void PrintRightLabelValueUnit(const std::string& label, const std::string& value, const std::string& unit,
                                  bool advance = true);
    void PrintRightLabelValue(const std::string& label, const std::string& value, bool advance = true);
    // Table cells: cell 0 never shows; cells 1..n fill the left half, the rest the right half in
    // cells of the same width; cells before `leftAligned` are left-aligned, the others right-aligned.
    void PrintTableRow(const std::vector<std::string>& cells, int perHalf, int leftAligned, bool advance = true);
    // A heading with the kind's suffix (1 " Definitions", 2 " Definition", 3 " Information"), recorded as the
    // running heading of the next page.
    void PrintHeading(int level, const std::string& text, int kind);
    // A heading without recording it (system headings).
    void DrawHeading(int level, const std::string& text, int kind);
    // Closes the lines since the previous call into one block that is not split.
    void EndBlock(bool firstOfSection, bool forceBreak = false);
    // Ends the report: the last page's end and every page's slice.
    void Finish();

private:
    void Text(int x1, int x2, const std::string& text, ReportAlign align, bool bold = false);
    // Draws the label from `labelLeft` and the colon before value column `column`; returns how far
    // the label's width pushes the colon and the value to the right (0 when it fits).
    int Labelled(const std::string& label, int labelLeft, int column);
    int Width(const std::string& text, bool bold) const;
    void Advance(bool advance);

    ReportLayout m_layout;
    int m_y = 0;
    int m_page = 0;  // index into pages
    bool m_bold = false;
    std::vector<std::string> m_recorded;  // heading recorded for page index i
    std::vector<bool> m_noRunning;        // page index i opens with a section's first block
};

}  // namespace Zel::Views
