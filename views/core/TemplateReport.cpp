#include "views/core/TemplateReport.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "database/codesets/TypeCodes.h"
#include "document/DocBlockAccess.h"
#include "document/TamsoraDoc.h"
#include "views/core/PropertySheet.h"

namespace Zel::Views {
namespace {

constexpr const char* kWidestValue = "000;00;00.00000";

std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string TrimRightBlanks(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

std::string TrimLeftBlanks(const std::string& s)
{
    std::size_t a = 0;
    while (a < s.size() && s[a] == ' ')
        ++a;
    return s.substr(a);
}

}  // namespace

std::string ReportLayout::PageText(int page) const
{
    return "Page " + std::to_string(page) + " of " + std::to_string(pages.size());
}

std::string ReportLayout::HeaderDate(int page, const std::string& isoDate) const
{
    const auto width = [&](const std::string& t) { return metrics.textWidth ? metrics.textWidth(t, false) : 0; };
    const int free = (right - left) - width(title) - 2 * gap - width(PageText(page)) - 2 * gap;
    for (const std::string& candidate : {isoDate + "   ", isoDate})
        if (width(candidate) < free)
            return candidate;
    return {};
}

ReportWriter::ReportWriter(const ReportMetrics& metrics, int valueWidthChars)
{
    (void)valueWidthChars;
    ReportLayout& l = m_layout;
    l.metrics = metrics;
    const int lh = std::max(1, metrics.lineHeight);
    l.metrics.lineHeight = lh;
    const int a = metrics.avgCharWidth;
    l.gap = 4 * a;
    l.left = 8 * a;
    l.right = metrics.pageWidth - 8 * a;
    l.top = 6 * lh;
    l.bottom = metrics.pageHeight - 2 * lh - ((metrics.pageHeight - 8 * lh) % lh);
    if (l.bottom - l.top < lh)  // a page too small for one line still shows one
        l.bottom = l.top + lh;
    const int w = metrics.textWidth ? metrics.textWidth(kWidestValue, true) : 15 * a;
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
    m_y += m_layout.metrics.lineHeight / 2;
}

bool ReportWriter::Labelled(const std::string& label, int column)
{
    const int* c = m_layout.columns;
    if (label.empty())
        return true;
    Text(c[1], c[column] - m_layout.gap, label, ReportAlign::Left);
    Text(c[column] - m_layout.gap, c[column], ":", ReportAlign::Center);
    return true;
}

void ReportWriter::PrintLabelValue(const std::string& label, const std::string& value, int column, bool advance)
{
    if (column != 3 && column != 5 && column != 7)
        return;
    if (!label.empty()) {
        Labelled(label, column);
        Text(m_layout.columns[column], m_layout.columns[9], value, ReportAlign::Left);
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
        Labelled(label, column);
        Text(c[column], c[column + 1], TrimRightBlanks(value), ReportAlign::Right);
        const std::string u = TrimLeftBlanks(unit);
        if (!u.empty())
            Text(c[column + 1], c[9], " " + u, ReportAlign::Left);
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
        Labelled(label, column);
        Text(c[column], c[column + 1], v1, ReportAlign::Right);
        Text(c[column + 1], c[std::min(column + 3, 9)], v2, ReportAlign::Right);
    }
    Advance(advance);
}

void ReportWriter::PrintRightLabelValueUnit(const std::string& label, const std::string& value,
                                            const std::string& unit, bool advance)
{
    if (!label.empty()) {
        const int* c = m_layout.columns;
        Text(c[5], c[7] - m_layout.gap, label, ReportAlign::Left);
        Text(c[7] - m_layout.gap, c[7], ":", ReportAlign::Center);
        Text(c[7], c[8], TrimRightBlanks(value), ReportAlign::Right);
        const std::string u = TrimLeftBlanks(unit);
        if (!u.empty())
            Text(c[8], c[9], " " + u, ReportAlign::Left);
    }
    Advance(advance);
}

void ReportWriter::PrintHeading(int level, const std::string& text, int kind)
{
    static const char* kSuffix[] = {"", " Definitions", " Definition", " Information"};
    const int k = kind % 10;
    const std::string full = text + (k >= 1 && k <= 3 ? kSuffix[k] : "");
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
    if (level != 3)
        m_y += m_layout.metrics.lineHeight;  // blank line before
    std::string t = level == 0 ? Upper(text) : text;
    if (kind >= 10)
        t += " (continued)";
    DrawTextAt(t, 1, true, level <= 1);
    DrawRule(level == 0 ? 2 : 1);
}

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
        forceBreak = false;
        int start = moved || cur.end <= cur.start ? cur.start + body : cur.end;
        if (!moved && firstOfSection && cur.end > cur.start)
            start += m_layout.metrics.lineHeight;
        if (moved || cur.end <= cur.start)
            cur.end = start;
        const std::size_t q = static_cast<std::size_t>(m_page) + 1;
        if (m_recorded.size() <= q + 1)
            m_recorded.resize(q + 2);
        if (m_noRunning.size() <= q + 1)
            m_noRunning.resize(q + 2, false);
        m_recorded[q + 1] = m_recorded[q];
        m_noRunning[q] = !moved && firstOfSection;
        pages.push_back({start, start, {}, 0, 0});
        ++m_page;
        moved = true;
    }
}

void ReportWriter::Finish()
{
    std::vector<ReportPage>& pages = m_layout.pages;
    pages.back().end = std::max(pages.back().end, m_y);
    // A heading in force: the last one printed on the previous page, else carried on.
    std::string inForce;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        if (p < m_recorded.size() && !m_recorded[p].empty())
            inForce = m_recorded[p];
        pages[p].runningHeading = (p == 0 || (p < m_noRunning.size() && m_noRunning[p])) ? std::string() : inForce;
    }
    std::vector<ReportItem>& items = m_layout.items;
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

namespace {

struct Formats {
    int length = 3, speed = 3, angle = 3, geo = 3;
    static std::string Fixed(double v, int d)
    {
        char buf[400];
        std::snprintf(buf, sizeof buf, "%.*f", std::clamp(d, 0, 20), v);
        return buf;
    }
};

// The report's sections over the document's items.
struct Sections {
    const CTamsoraDoc& doc;
    ReportWriter& w;
    Formats f;

    template <typename F>
    int Each(ItemBlockType type, F&& fn)
    {
        int n = 0;
        docblock::ForEachBlock(doc.items, type, [&](const sP2Block& b, int) {
            fn(b, n);
            ++n;
        });
        return n;
    }
    bool Any(ItemBlockType type) const { return docblock::FirstOfType(doc.items, type) != nullptr; }

    std::string Date(const sP2Block& b, std::size_t at)
    {
        const auto y = docblock::Get<std::int32_t>(&b, at, 0);
        const auto m = docblock::Get<std::int32_t>(&b, at + 4, 0);
        const auto d = docblock::Get<std::int32_t>(&b, at + 8, 0);
        // A day the month does not have prints as empty rather than rolled over into the next month.
        if (y < 1980 || !IsCalendarDate(y, m, d))
            return {};
        char buf[32];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
        return buf;
    }

    void Undefined() { w.DrawTextAt("Undefined", 1); }

    void General()
    {
        int lines = 0;
        auto lv = [&](const std::string& label, const std::string& value) {
            w.PrintLabelValue(label, value, 5);
            ++lines;
        };
        Each(176, [&](const sP2Block& b, int) {
            lv("Line name", docblock::Text(&b, 0));
            lv("Line sequence number", std::to_string(docblock::Get<std::int32_t>(&b, 84, 0)));
            lv("Line description", docblock::Text(&b, 88));
        });
        if (Any(2) || Any(3)) {
            Each(2, [&](const sP2Block& b, int) {
                lv("Project name", docblock::Text(&b, 9, 27));
                lv("Project identifier", docblock::Text(&b, 0, 9));
                lv("Start date of survey", Date(b, 36));
                lv("End date of survey", Date(b, 48));
            });
            Each(3, [&](const sP2Block& b, int) { lv("Survey type, location", docblock::Text(&b, 0)); });
        }
        Each(4, [&](const sP2Block& b, int) {
            lv("Media label", docblock::Text(&b, 12, 11));
            lv("Date of issue", Date(b, 0));
            lv("Prepared by", docblock::Text(&b, 23, 17));
            lv("Format name", docblock::Text(&b, 40, 12));
            char buf[64];
            std::snprintf(buf, sizeof buf, "%4.1f", static_cast<double>(docblock::Get<float>(&b, 52, 0.0f)));
            lv("Format revision code", buf);
        });
        Each(5, [&](const sP2Block& b, int) { lv("Client", docblock::Text(&b, 0)); });
        if (Any(6) || Any(7) || Any(8)) {
            Each(6, [&](const sP2Block& b, int) { lv("Geophysical contractor", docblock::Text(&b, 0)); });
            Each(7, [&](const sP2Block& b, int) { lv("Positioning contractor", docblock::Text(&b, 0)); });
            Each(8, [&](const sP2Block& b, int) { lv("Processing contractor", docblock::Text(&b, 0)); });
        }
        if (lines == 0)
            Undefined();
        w.DrawRule();
    }

    void UtcToGps()
    {
        Each(139, [&](const sP2Block& b, int) {
            w.PrintLabelValue("UTC to GPS time correction",
                              Formats::Fixed(docblock::Get<float>(&b, 0, 0.0f), 3) + " s", 5);
        });
        if (Any(139)) {
            w.DrawRule();
            w.EndBlock(true);
        }
    }

    void SurveyUnit()
    {
        Each(153, [&](const sP2Block& b, int) {
            w.PrintLabelValue("Survey unit name", docblock::Text(&b, 0, 32), 5);
            w.PrintLabelValue("Conversion factor to metres",
                              Formats::Fixed(docblock::Get<double>(&b, 40, 0.0), 15), 5);
        });
        if (Any(153)) {
            w.DrawRule();
            w.EndBlock(true);
        }
    }

    void Systems()
    {
        for (const sItemData& item : doc.items) {
            if (item.type != typeSystem && item.type != typeObjectSystem)
                continue;
            std::string text;
            int image = 0;
            doc.GetItemText(item, &text, &image);
            w.DrawHeading(1, text, 0);
            w.PrintLabelValue("System type", GetSystemTypeName(item.sys.SystemType()), 5);
            w.DrawRule();
            w.EndBlock(true);
        }
    }

    void All()
    {
        w.PrintHeading(0, "Survey", 1);
        w.PrintHeading(1, "General", 1);
        General();
        UtcToGps();
        SurveyUnit();
        w.PrintHeading(1, "Geodetic", 1);
        w.PrintHeading(2, "Magnetic Variation", 3);
        w.PrintHeading(2, "Datum", 1);
        w.PrintHeading(2, "Datum Shift", 1);
        w.PrintHeading(2, "Chart Datum / Vertical Datum", 2);
        w.PrintHeading(2, "Projection", 2);
        w.PrintHeading(2, "Local Construction Grid", 2);
        w.PrintHeading(1, "Offset Convention", 0);
        w.EndBlock(true);
        w.PrintHeading(0, "Object", 1);
        w.PrintHeading(1, "General Summary", 3);
        w.PrintHeading(1, "Vessel", 1);
        w.PrintHeading(1, "Gun Array", 1);
        w.EndBlock(true);
        w.PrintHeading(0, "Network", 1);
        w.PrintHeading(1, "Fixed Node", 1);
        w.PrintHeading(1, "Variable Node", 1);
        w.PrintHeading(1, "Observation", 1);
        w.PrintHeading(1, "Reference Station", 1);
        w.PrintHeading(1, "ATT Node", 1);
        w.EndBlock(true);
        w.PrintHeading(0, "System", 1);
        w.EndBlock(true);
        Systems();
    }
};

}  // namespace

ReportLayout BuildTemplateReport(const CTamsoraDoc& doc, const ReportMetrics& metrics)
{
    ReportWriter writer(metrics);
    Sections sections{doc, writer, {}};
    auto res = [&](int i) {
        return doc.resolutions[static_cast<std::size_t>(i)] < 0 ? 3 : doc.resolutions[static_cast<std::size_t>(i)];
    };
    sections.f.geo = std::min(res(0), 6);
    sections.f.angle = res(1);
    sections.f.length = res(2);
    sections.f.speed = res(3);
    sections.All();
    writer.Finish();
    writer.Layout().title = "Tamsora:  " + doc.databasePath;
    return std::move(writer.Layout());
}

std::string ReportText(const ReportLayout& layout)
{
    std::string out;
    for (std::size_t p = 0; p < layout.pages.size(); ++p) {
        const ReportPage& page = layout.pages[p];
        out += layout.title + "  " + layout.PageText(static_cast<int>(p) + 1) + "\n";
        if (!page.runningHeading.empty())
            out += page.runningHeading + " (continued)\n";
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
