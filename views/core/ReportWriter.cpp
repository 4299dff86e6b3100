/*
 * Lays out a report as one long strip of text and rule items, cuts the strip into pages and can
 * turn the result into plain text. The print methods place items at the current height m_y on a
 * grid of ten column edges, and most can leave the line open so that a second call fills its right
 * half. Callers end each unbreakable piece with EndBlock, which decides whether that piece still
 * fits the page. Items keep their strip position; a page is just a range of heights. Finish must
 * come last, since it gives the pages their items and running headings, which ReportText reads.
 */
#include "views/core/ReportWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Zel::Views {

// Takes the most decimals that fit the width. 1234.5678 with 4 decimals and width 7 is tried as
// 1234.5678 and 1234.568, then returned as 1234.57.
std::string FitNumber(double value, int decimals, std::size_t width)
{
    // Large enough for the longest case: the biggest double has 309 integer digits, and with a
    // sign, the point and the 60 decimals of the clamp below it takes 371 characters.
    char buf[400];
    // Rounded to as many decimals as fit, never more than `decimals`; the integer digits stay.
    for (int d = std::clamp(decimals, 0, 60); d >= 0; --d) {
        std::snprintf(buf, sizeof buf, "%.*f", d, value);
        if (std::strlen(buf) <= width)
            return buf;
    }
    // The integer digits alone are wider: scientific notation keeps the magnitude.
    for (int d = static_cast<int>(width); d >= 0; --d) {
        // 123456789 at width 7 ends here as 1.2e+08, the longest form that fits.
        std::snprintf(buf, sizeof buf, "%.*e", d, value);
        if (std::strlen(buf) <= width)
            return buf;
    }
    // Nothing fits: the integer digits, wider than the column.
    std::snprintf(buf, sizeof buf, "%.0f", value);
    return buf;
}

std::string FitNumber(const std::string& text, std::size_t width)
{
    // Text that fits is returned as it stands, trailing zeros included. Longer text is parsed and
    // formatted again, with its own number of decimals as the upper limit, so no digits are made
    // up.
    if (text.size() <= width)
        return text;
    const std::size_t point = text.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
    return FitNumber(std::strtod(text.c_str(), nullptr), decimals, width);
}

// Cuts at whichever of the two characters comes first and drops the blanks left before it: "Depth
// (mean), raw" gives "Depth". Text that starts with one of them gives an empty string.
std::string StripAfterParenOrComma(const std::string& text)
{
    const std::size_t at = text.find_first_of("(,");
    std::string out = at == std::string::npos ? text : text.substr(0, at);
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// Moves the last word into tail: "Echo sounder 200" becomes "Echo sounder" and "200". With no
// blank, or just one at the very start, text stays whole and tail is emptied, so text is not left
// empty by a split.
void SplitLastWord(std::string& text, std::string& tail)
{
    const std::size_t at = text.rfind(' ');
    if (at == std::string::npos || at == 0) {
        tail.clear();
        return;
    }
    tail = text.substr(at + 1);
    text = text.substr(0, at);
}

std::string ReportLayout::PageText(int page) const
{
    return "Page " + std::to_string(page) + " of " + std::to_string(pages.size());
}

ReportWriter::ReportWriter(const ReportMetrics& metrics, int valueWidthChars)
{
    (void)valueWidthChars;
    ReportLayout& l = m_layout;
    l.metrics = metrics;
    // At least 1, because the height is used as a divisor below and has to move the writer down.
    const int lh = std::max(1, metrics.lineHeight);
    l.metrics.lineHeight = lh;
    const int a = metrics.avgCharWidth;
    l.gap = 4 * a;
    l.left = 8 * a;
    l.right = metrics.pageWidth - 8 * a;
    l.top = 6 * lh;
    // The remainder is taken off so that the body holds a whole number of lines. For a page height
    // of 1000 and lines of 30, top is 180, the remainder of 760 is 10, bottom is 930 and the body
    // has 25 lines.
    l.bottom = metrics.pageHeight - 2 * lh - ((metrics.pageHeight - 8 * lh) % lh);
    if (l.bottom - l.top < lh)  // a page too small for one line still shows one
        l.bottom = l.top + lh;
    const int w = metrics.textWidth ? metrics.textWidth(kWidestValue, true) : 15 * a;
    // Edges 1 to 4 serve the left half, 5 to 8 the right half, and 0 and 9 are the margins. For a
    // page width of 1000 and characters of 10 without a measuring function, edges 1 to 9 are 80,
    // 230, 270, 420, 460, 625, 730, 880 and 920.
    int* c = l.columns;
    c[0] = c[1] = l.left;
    c[9] = l.right;
    c[2] = c[1] + w;
    c[5] = (c[1] + c[9]) / 2 - l.gap;
    c[3] = (c[1] + c[5]) / 2;
    c[4] = c[3] + w;
    c[6] = c[5] + w + w / 10;
    c[7] = (c[5] + c[9]) / 2 + l.gap;
    c[8] = c[7] + w;
    l.pages.push_back({0, 0, {}, 0, 0});
    m_recorded.assign(2, {});
    m_noRunning.assign(2, false);
}

// The print methods place their text through here. Empty text or a range without width adds no
// item, so callers may pass blank cells and units freely.
void ReportWriter::Text(int x1, int x2, const std::string& text, ReportAlign align, bool bold)
{
    if (text.empty() || x2 <= x1)
        return;
    ReportItem item;
    item.kind = ReportItem::Text;
    item.x1 = x1;
    item.x2 = x2;
    item.y = m_y;
    item.text = text;
    item.bold = bold || m_bold;
    item.align = align;
    m_layout.items.push_back(std::move(item));
}

void ReportWriter::Advance(bool advance)
{
    if (advance)
        m_y += m_layout.metrics.lineHeight;
}

void ReportWriter::DrawTextAt(const std::string& text, int column, bool advance, bool bold)
{
    // A column outside the range draws nothing and does not advance either. Column 9 is excluded
    // because it is the right edge of the text.
    if (column < 1 || column > 8)
        return;
    Text(m_layout.columns[column], m_layout.columns[9], text, ReportAlign::Left, bold);
    Advance(advance);
}

void ReportWriter::DrawRule(int penWidth)
{
    ReportItem rule;
    rule.kind = ReportItem::Rule;
    rule.x1 = m_layout.columns[0];
    rule.x2 = m_layout.columns[9];
    rule.y = m_y;
    rule.penWidth = penWidth;
    m_layout.items.push_back(std::move(rule));
    // A rule takes half a line, so heights in the strip are not multiples of the line height.
    m_y += m_layout.metrics.lineHeight / 2;
}

int ReportWriter::Width(const std::string& text, bool bold) const
{
    const ReportMetrics& m = m_layout.metrics;
    // Without a measuring function the width is estimated from the number of characters. The
    // writer's own bold setting counts too, as Text applies it to the item.
    return m.textWidth ? m.textWidth(text, bold || m_bold) : static_cast<int>(text.size()) * m.avgCharWidth;
}

// Draws the label and its colon and returns how far they were pushed to the right. The caller must
// add this shift to its value and unit, or they would overlap a long label.
int ReportWriter::Labelled(const std::string& label, int labelLeft, int column)
{
    // A label's own colon is not doubled by the colon column.
    std::string text = label;
    if (!text.empty() && text.back() == ':') {
        while (!text.empty() && (text.back() == ':' || text.back() == ' '))
            text.pop_back();
    }
    const int* c = m_layout.columns;
    const int gap = m_layout.gap;
    // A label wider than its column moves the colon and the value to the right on its line.
    const int shift = std::max(0, labelLeft + Width(text, false) - (c[column] - gap));
    Text(labelLeft, c[column] - gap + shift, text, ReportAlign::Left);
    Text(c[column] - gap + shift, c[column] + shift, ":", ReportAlign::Center);
    return shift;
}

void ReportWriter::PrintLabelValue(const std::string& label, const std::string& value, int column, bool advance)
{
    // Just columns 3, 5 and 7 can hold a value after a label. Others return before the advance, so
    // nothing is printed and the line is not used up.
    if (column != 3 && column != 5 && column != 7)
        return;
    // An empty label suppresses the value as well, but the line still advances, which leaves a
    // blank line.
    if (!label.empty()) {
        const int shift = Labelled(label, m_layout.columns[1], column);
        Text(m_layout.columns[column] + shift, m_layout.columns[9], value, ReportAlign::Left);
    }
    Advance(advance);
}

void ReportWriter::PrintLabelValueUnit(const std::string& label, const std::string& value, const std::string& unit,
                                       int column, bool advance)
{
    if (column != 3 && column != 5 && column != 7)
        return;
    if (!label.empty()) {
        const int* c = m_layout.columns;
        const int shift = Labelled(label, c[1], column);
        // The value is right-aligned between its column and the next, so numbers line up below
        // each other. Trailing blanks are cut first, as they would push the digits to the left.
        Text(c[column] + shift, c[column + 1] + shift, TrimRightBlanks(value), ReportAlign::Right);
        const std::string u = TrimLeftBlanks(unit);
        if (!u.empty())
            Text(c[column + 1] + shift, c[9], " " + u, ReportAlign::Left);
    }
    Advance(advance);
}

void ReportWriter::PrintLabelValuePair(const std::string& label, const std::string& v1, const std::string& v2,
                                       int column, bool advance)
{
    if (column != 3 && column != 5 && column != 7)
        return;
    if (!label.empty()) {
        const int* c = m_layout.columns;
        const int shift = Labelled(label, c[1], column);
        Text(c[column] + shift, c[column + 1] + shift, v1, ReportAlign::Right);
        // The second value ends three columns after the first one's column: at edge 6 for column 3
        // and edge 8 for column 5. Column 7 would reach 10, so it is held at the right margin, 9.
        Text(c[column + 1] + shift, c[std::min(column + 3, 9)], v2, ReportAlign::Right);
    }
    Advance(advance);
}

// Fills the right half of a line, with the label at edge 5 and the value at edge 7. It shares a
// line with a left-half call made just before it with advance set to false.
void ReportWriter::PrintRightLabelValueUnit(const std::string& label, const std::string& value, const std::string& unit,
                                            bool advance)
{
    if (!label.empty()) {
        const int* c = m_layout.columns;
        const int shift = Labelled(label, c[5], 7);
        Text(c[7] + shift, c[8] + shift, TrimRightBlanks(value), ReportAlign::Right);
        const std::string u = TrimLeftBlanks(unit);
        if (!u.empty())
            Text(c[8] + shift, c[9], " " + u, ReportAlign::Left);
    }
    Advance(advance);
}

void ReportWriter::PrintRightLabelValue(const std::string& label, const std::string& value, bool advance)
{
    if (!label.empty()) {
        const int* c = m_layout.columns;
        const int shift = Labelled(label, c[5], 7);
        Text(c[7] + shift, c[9], value, ReportAlign::Left);
    }
    Advance(advance);
}

void ReportWriter::PrintTableRow(const std::vector<std::string>& cells, int perHalf, int leftAligned, bool advance)
{
    const int* c = m_layout.columns;
    const int n = std::max(1, perHalf);
    const int width = (c[5] - m_layout.gap - c[1]) / n;
    // Cells count from 1; cell 0 is not drawn. The first perHalf cells go to the left half and the
    // rest continue from edge 5, so with perHalf 3 cell 4 opens the right half.
    for (std::size_t i = 1; i < cells.size(); ++i) {
        const int k = static_cast<int>(i);
        const int x1 = k <= n ? c[1] + (k - 1) * width : c[5] + (k - n - 1) * width;
        // The comparison is strict: leftAligned of 2 aligns just cell 1 to the left.
        Text(x1, x1 + width, cells[i], k < leftAligned ? ReportAlign::Left : ReportAlign::Right);
    }
    Advance(advance);
}

void ReportWriter::PrintHeading(int level, const std::string& text, int kind)
{
    static const char* kSuffix[] = {"", " Definitions", " Definition", " Information"};
    // The last digit of kind picks the suffix, and 10 or more adds "(continued)" when drawn. Kind
    // 11 with "Node" gives "Node Definitions (continued)".
    const int k = kind % 10;
    const std::string full = text + (k >= 1 && k <= 3 ? kSuffix[k] : "");
    // The heading is stored for the page after the current one, since it needs repeating only
    // there. A later heading on the same page overwrites it, so the last one counts. It is stored
    // without "(continued)".
    const std::size_t next = static_cast<std::size_t>(m_page) + 1;
    if (m_recorded.size() <= next)
        m_recorded.resize(next + 1);
    m_recorded[next] = full;
    DrawHeading(level, full, kind);
}

void ReportWriter::DrawHeading(int level, const std::string& text, int kind)
{
    if (level < 0 || level > 3)
        return;
    // The blank line belongs to the heading, so EndBlock can skip it when the heading opens a new
    // page.
    if (level != 3)
        m_y += m_layout.metrics.lineHeight;  // blank line before
    std::string t = level == 0 ? Upper(text) : text;
    if (kind >= 10)
        t += " (continued)";
    DrawTextAt(t, 1, true, level <= 1);
    DrawRule(level == 0 ? 2 : 1);
}

// Closes the piece drawn since the last call. If it fits, the page is extended to m_y; if not, a
// new page starts where the last piece ended and so takes in the whole piece. With a body of 100,
// a page filled to 80 and a piece ending at 130, the new page runs from 80 to 130.
void ReportWriter::EndBlock(bool firstOfSection, bool forceBreak)
{
    const int body = m_layout.BodyHeight();
    std::vector<ReportPage>& pages = m_layout.pages;
    bool moved = false;
    for (;;) {
        ReportPage& cur = pages[static_cast<std::size_t>(m_page)];
        if (!forceBreak && m_y - cur.start <= body) {
            cur.end = m_y;
            return;
        }
        // Cleared after one round, so a forced break makes one new page and later ones depend on
        // the height.
        forceBreak = false;
        // A piece taller than a page is cut at body height. On an empty page starting at 0 with a
        // body of 100, a piece of 250 gives pages from 0, 100 and 200.
        int start = moved || cur.end <= cur.start ? cur.start + body : cur.end;
        // Skips the blank line before a section heading, so the heading stands at the top of its
        // new page.
        if (!moved && firstOfSection && cur.end > cur.start)
            start += m_layout.metrics.lineHeight;
        if (moved || cur.end <= cur.start)
            cur.end = start;
        const std::size_t q = static_cast<std::size_t>(m_page) + 1;
        if (m_recorded.size() <= q + 1)
            m_recorded.resize(q + 2);
        if (m_noRunning.size() <= q + 1)
            m_noRunning.resize(q + 2, false);
        // A heading in the moved piece was stored while the old page was current. Copying it one
        // place on makes it hold for the page after the new one too, until another heading
        // replaces it.
        m_recorded[q + 1] = m_recorded[q];
        // A page that opens with a section's own heading needs no running heading above it.
        m_noRunning[q] = !moved && firstOfSection;
        pages.push_back({start, start, {}, 0, 0});
        ++m_page;
        moved = true;
    }
}

// Must run after the last piece is closed. It stretches the last page over whatever was drawn
// since, then fixes headings and item ranges.
void ReportWriter::Finish()
{
    std::vector<ReportPage>& pages = m_layout.pages;
    pages.back().end = std::max(pages.back().end, m_y);
    // A heading in force: the last one printed on the previous page, else carried on.
    std::string inForce;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        if (p < m_recorded.size() && !m_recorded[p].empty())
            inForce = m_recorded[p];
        // The heading in force is updated even for a page that does not show it, so the following
        // pages still get the right one.
        pages[p].runningHeading = (p == 0 || (p < m_noRunning.size() && m_noRunning[p])) ? std::string() : inForce;
    }
    std::vector<ReportItem>& items = m_layout.items;
    // One pass is enough because items were added with m_y, which does not go back. The end of a
    // page is exclusive: an item exactly at that height goes to the next page.
    std::size_t i = 0;
    for (ReportPage& page : pages) {
        while (i < items.size() && items[i].y < page.start)
            ++i;
        page.firstItem = i;
        std::size_t j = i;
        while (j < items.size() && items[j].y < page.end)
            ++j;
        page.lastItem = j;
        i = j;
    }
}

// Writes the pages in order, with a title line before and a form feed after each. Items at the
// same height are joined by a blank on one line, so columns are not kept apart by position, and a
// rule becomes "----".
std::string ReportText(const ReportLayout& layout)
{
    std::string out;
    for (std::size_t p = 0; p < layout.pages.size(); ++p) {
        const ReportPage& page = layout.pages[p];
        out += layout.title + "  " + layout.PageText(static_cast<int>(p) + 1) + "\n";
        if (!page.runningHeading.empty())
            out += page.runningHeading + " (continued)\n";
        // Below any real height, it marks that the page has no line yet, so no line break is
        // written before the first item.
        int lineY = -1;
        for (std::size_t i = page.firstItem; i < page.lastItem; ++i) {
            const ReportItem& item = layout.items[i];
            if (item.kind == ReportItem::Rule) {
                out += (lineY >= 0 ? "\n" : "") + std::string("----");
                lineY = item.y;
                continue;
            }
            if (item.y != lineY && lineY >= 0)
                out += "\n";
            else if (item.y == lineY)
                out += " ";
            out += item.text;
            lineY = item.y;
        }
        out += "\n\f";
    }
    return out;
}

}  // namespace Zel::Views
