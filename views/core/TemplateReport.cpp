#include "views/core/TemplateReport.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "database/codecs/GeodeticRecords.h"
#include "database/codecs/AccuracyRecords.h"
#include "database/codecs/HeaderRecords.h"
#include "database/codecs/ObjectRecords.h"
#include "database/codecs/MotionRecords.h"
#include "database/codecs/UsblRecords.h"
#include "database/codecs/MultiTransducerRecords.h"
#include "database/codecs/MultibeamRecords.h"
#include "database/codecs/SideScanRecords.h"
#include "database/codecs/SubBottomRecords.h"
#include "database/codecs/SystemBlockRecords.h"
#include "database/codecs/ObservationRecords.h"
#include "database/codecs/SingleBeamRecords.h"
#include "database/codecs/ReferenceStationRecords.h"
#include "database/codecs/TemplateRecords.h"
#include "database/codesets/TypeCodes.h"
#include "database/records/HdrList.h"
#include "database/records/HeaderRecordSizes.h"
#include "document/SubBlockFields.h"
#include "document/TamsoraDoc.h"
#include "views/core/PropertySheet.h"
#include "views/core/RecordRead.h"
#include "database/codesets/ObservationTypes.h"
#include "database/codesets/TypeCodes.h"
#include "database/codesets/Units.h"
#include "foundation/text/LatLonFormat.h"
#include "foundation/text/TextFormats.h"
#include "geodesy/ClassicFormulas.h"
#include "geodesy/CrdSysCatalogue.h"
#include "geodesy/ShiftCatalogue.h"
#include "geodesy/ShiftMethods.h"
#include "platform/units/SurveyUnits.h"
#include "soundvelocity/ProfileItem.h"
#include "survey/tides/AttStationPageModel.h"
#include "systems/drivers/SideScanDevice.h"

namespace Zel::Views {
namespace {

namespace gc = Zel::geo2::codecs;

constexpr const char* kWidestValue = "000;00;00.00000";
constexpr std::size_t kValueWidth = 15;  // the length of kWidestValue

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

std::string FitNumber(const std::string& text, std::size_t width)
{
    if (text.size() <= width)
        return text;
    const std::size_t point = text.find('.');
    const std::size_t integerDigits = point == std::string::npos ? text.size() : point;
    if (integerDigits <= width) {
        std::string cut = text.substr(0, width);  // only decimals are dropped
        if (!cut.empty() && cut.back() == '.')
            cut.pop_back();
        return cut;
    }
    // The integer digits alone are wider: scientific notation keeps the magnitude.
    const double v = std::strtod(text.c_str(), nullptr);
    for (int decimals = static_cast<int>(width); decimals >= 0; --decimals) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*e", decimals, v);
        if (std::strlen(buf) <= width)
            return buf;
    }
    return text;
}

std::string StripAfterParenOrComma(const std::string& text)
{
    const std::size_t at = text.find_first_of("(,");
    std::string out = at == std::string::npos ? text : text.substr(0, at);
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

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

int ReportWriter::Width(const std::string& text, bool bold) const
{
    const ReportMetrics& m = m_layout.metrics;
    return m.textWidth ? m.textWidth(text, bold || m_bold) : static_cast<int>(text.size()) * m.avgCharWidth;
}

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
    if (column != 3 && column != 5 && column != 7)
        return;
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
        Text(c[column + 1] + shift, c[std::min(column + 3, 9)], v2, ReportAlign::Right);
    }
    Advance(advance);
}

void ReportWriter::PrintRightLabelValueUnit(const std::string& label, const std::string& value,
                                            const std::string& unit, bool advance)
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
    for (std::size_t i = 1; i < cells.size(); ++i) {
        const int k = static_cast<int>(i);
        const int x1 = k <= n ? c[1] + (k - 1) * width : c[5] + (k - n - 1) * width;
        Text(x1, x1 + width, cells[i], k < leftAligned ? ReportAlign::Left : ReportAlign::Right);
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
    const IShiftCatalogue* shifts = nullptr;
    const Tides::AttStationEnvironment* tides = nullptr;
    const IPredefinedSystems* predefined = nullptr;

    std::string Len(double v) const { return Formats::Fixed(v, f.length); }
    std::string Ang(double v) const { return Formats::Fixed(v, f.angle); }
    std::string Spd(double v) const { return Formats::Fixed(v, f.speed); }
    std::string Crd(double v) const { return FitNumber(Formats::Fixed(v, f.geo), kValueWidth); }
    std::string Fine(double v) const { return FitNumber(Formats::Fixed(v, 2 * f.geo), kValueWidth); }
    std::string D12(double v) const { return FitNumber(Formats::Fixed(v, 12), kValueWidth); }
    std::string D15(double v) const { return FitNumber(Formats::Fixed(v, 15), kValueWidth); }
    std::string LengthUnit() const { return doc.GetUnitAbbreviation(false); }
    std::string Symbol(int code) const { return GetUnitDisplayAbbreviation(code, false, doc.units); }
    static std::string Strip(const std::string& label) { return StripAfterParenOrComma(label); }

    // A DMS record as "%2d;%02.2d;%08.5lf H" with the hemisphere letter moved into the unit.
    void DmsLine(const std::string& label, const DmsRecord& angle) { DmsLineAt(label, angle, 5); }
    void DecimalLine(const std::string& label, double degrees, bool latitude)
    {
        std::string text = FormatLatLong(degrees, latitude, 5, false), tail;
        SplitLastWord(text, tail);
        w.PrintLabelValueUnit(label, text, tail, 5);
    }
    void NotApplicable() { w.DrawTextAt("Not Applicable", 1); }
    void Closing(bool undefinedWhenEmpty, int count)
    {
        if (count == 0) {
            if (undefinedWhenEmpty)
                Undefined();
            else
                NotApplicable();
            w.DrawRule();
            w.EndBlock(true);
        }
    }

    void Datums()
    {
        const int n = Each(13, [&](const sP2Block& b, int index) {
            const auto d = ReadRecord<gc::DatumRecord>(b);
            const bool survey = d.id == 1;
            w.PrintLabelValue(survey ? "Survey Datum" : "Additional Datum", doc.GetDatumText(d.id, 13, 1), 5);
            w.PrintLabelValue("Spheroid name", d.ellipsoidName, 5);
            const auto method = d.shiftMethod;
            std::optional<ShiftEntry> shift;
            if (IsHarnOrMeridianShiftMethod(method) && shifts)
                shift = shifts->Find(d.shiftId);
            if (shift && method == ShiftMethod::kMeridian) {
                w.PrintLabelValue("Prime meridian", shift->name, 5);
                w.PrintLabelValue("Prime meridian", FormatLatLong(shift->longitude, false, 5, false), 5);
            } else {
                if (shift)
                    w.PrintLabelValue("Datum option", shift->name, 5);
                w.PrintLabelValue("Prime meridian", "Greenwich", 5);
            }
            const double a = d.semiMajorAxis, factor = d.metresPerUnit;
            const double invf = d.inverseFlattening;
            const std::string factorUnit = doc.GetUnitAbbreviationForFactor(factor, false);
            w.PrintLabelValueUnit("Conversion factor to metres", D15(factor), "", 5);
            w.PrintLabelValueUnit("Semi-major axis (a)", Crd(a), factorUnit, 5);
            w.PrintLabelValueUnit("Semi-minor axis (b)", Crd(SemiMinorAxis(a, invf)), factorUnit, 5);
            w.PrintLabelValueUnit("Inverse flattening (1/f)", D12(invf), "", 5);
            w.PrintLabelValueUnit("First eccentricity squared (e**2)", D15(EccentricityFromInverseFlattening(invf, true)),
                                  "", 5);
            w.PrintLabelValueUnit("Second eccentricity squared (e'**2)",
                                  D15(SecondEccentricityFromInverseFlattening(invf, true)), "", 5);
            w.DrawRule();
            w.EndBlock(index == 0);
        });
        Closing(true, n);
    }

    void ShiftParameterLines(const gc::DatumShiftRecord& b, const std::string& L, const std::string& R,
                             const std::string& S)
    {
        static const char* kShift[] = {"X shift (dX)", "Y shift (dY)", "Z shift (dZ)"};
        static const char* kRot[] = {"X rotation (Rx)", "Y rotation (Ry)", "Z rotation (Rz)"};
        for (std::size_t i = 0; i < 3; ++i) {
            w.PrintLabelValueUnit(Strip(kShift[i]), Crd(b.translation[i]), L, 3, false);
            w.PrintRightLabelValueUnit(Strip(kRot[i]), Fine(b.rotation[i]), R);
        }
        std::string scale = Formats::Fixed(b.scalePpm, 12);
        TrimTrailingZeros(scale, 8);
        w.PrintLabelValueUnit(Strip("Scale correction (ppm)"), FitNumber(scale, kValueWidth), S, 3);
        w.DrawRule();
    }

    // True when the record holds the published values of `e`, either way round. A
    // reversal changes the translations and scale by products of the parameters:
    // by millimetres and thousandths of a ppm.
    bool HoldsPublishedValues(const gc::DatumShiftRecord& r, const ShiftEntry& e) const
    {
        const auto name = [&](std::int32_t id) {
            const sP2Block* d = docblock::FindByKeys(doc.items, 13, id, -1, -1);
            return d ? ReadRecord<gc::DatumRecord>(*d).name : std::string();
        };
        const std::string from = name(r.source), to = name(r.target);
        const double direction = SameDatumName(from, e.fromDatum) && SameDatumName(to, e.toDatum)   ? 1.0
                                 : SameDatumName(from, e.toDatum) && SameDatumName(to, e.fromDatum) ? -1.0
                                                                                                     : 0.0;
        if (direction == 0.0)
            return false;
        const double metres = doc.units.GetConvToMeters();
        const double arcSeconds = r.rotationUnit == 1 ? 0.20626480624709634 : 1.0;
        const double sign = (r.convention == 1) == e.coordinateFrame ? 1.0 : -1.0;
        const double translationTolerance = direction > 0.0 ? 1e-4 : 0.05;
        const double scaleTolerance = direction > 0.0 ? 1e-6 : 1e-3;
        for (std::size_t i = 0; i < 3; ++i) {
            if (!(std::fabs(r.translation[i] * metres - direction * e.parameters[i]) <= translationTolerance))
                return false;
            if (!(std::fabs(sign * r.rotation[i] * arcSeconds - direction * e.parameters[3 + i]) <= 1e-6))
                return false;
        }
        return std::fabs(r.scalePpm - direction * e.parameters[6]) <= scaleTolerance;
    }

    void DatumShifts()
    {
        const int n = Each(206, [&](const sP2Block& b, int index) {
            const auto shift = ReadRecord<gc::DatumShiftRecord>(b);
            const auto k1 = shift.source, k2 = shift.target;
            const auto method = shift.method;
            w.DrawTextAt(doc.GetDatumShiftText(k1, k2, 206, 0), 1, false);
            std::string option;
            if (IsCommonShiftMethod(method) && shifts)
                if (auto e = shifts->Find(shift.option)) {
                    option = TrimRightBlanks(TrimLeftBlanks(e->name));
                    if (e->published && !HoldsPublishedValues(shift, *e))
                        option = "Own values, not those of " + option;
                }
            w.DrawTextAt(option, 5, true);
            const int rotationCode = shift.rotationUnit == 1 ? 32 : 7;
            w.DrawTextAt(Strip(shift.convention == 1 ? "Coordinate frame rotation" : "Position vector rotation"), 1,
                         false);
            w.DrawTextAt(Strip(GetUnitDisplayName(rotationCode, false, doc.units)), 5, true);
            w.DrawRule();
            const std::string L = LengthUnit(), R = Symbol(rotationCode), S = Symbol(34);
            ShiftParameterLines(shift, L, R, S);
            if (const sP2Block* cb = docblock::FindByKeys(doc.items, 188, k1, k2, -1)) {
                const auto c = ReadRecord<gc::RotationPointRecord>(*cb);
                if (c.used != 0) {
                    std::string value = "Defined";
                    const auto via = option.find(" via ");
                    if (via != std::string::npos && via > 0)
                        value = option.substr(via + 5);
                    w.PrintLabelValue("Rotation center point", value, 3);
                    w.PrintLabelValueUnit("X rotation point", Crd(c.x), L, 3);
                    w.PrintLabelValueUnit("Y rotation point", Crd(c.y), L, 3);
                    w.PrintLabelValueUnit("Z rotation point", Crd(c.z), L, 3);
                } else {
                    w.PrintLabelValue("Rotation center point", "Not Defined", 3);
                }
                w.DrawRule();
            }
            if (const sP2Block* r = docblock::FindByKeys(doc.items, 246, k1, k2, -1))
                if (IsTimeDependentShiftMethod(method))
                    ShiftParameterLines(ReadRecord<gc::DatumShiftRecord>(*r), L + "/yr", R + "/yr", S + "/yr");
            if (const sP2Block* eb = docblock::FindByKeys(doc.items, 247, k1, k2, -1)) {
                const auto e = ReadRecord<gc::ShiftEpochRecord>(*eb);
                const auto kind = e.kind;
                const auto epoch = [&](double v, const char* word) { return v >= 1900.0 ? Crd(v) : std::string(word); };
                if (kind > 0) {
                    w.PrintLabelValueUnit("Reference epoch", epoch(e.referenceEpoch, "Defined"), "", 3, false);
                    if (kind == 1)
                        w.PrintRightLabelValueUnit("Transformation epoch", epoch(e.transformationEpoch, "Fixed"), "");
                    else
                        w.PrintRightLabelValueUnit("Dynamic Epoch", epoch(e.shownEpoch, "Dynamic"), "");
                } else {
                    w.PrintLabelValue("Reference epoch", "Not Defined", 3);
                }
                w.DrawRule();
            }
            w.EndBlock(index == 0);
        });
        Closing(true, n);
    }

    void VerticalDatum()
    {
        const int n = Each(228, [&](const sP2Block& b, int) {
            const auto settings = ReadRecord<gc::HeightSettings>(b);
            const auto& out = settings.output;
            const auto heightLines = [&](const char* datum, const char* file, const char* lvl, const char* offset) {
                w.PrintLabelValue(datum, doc.GetHeightReferenceText(out.geoidModel, 0, 228), 5);
                w.PrintLabelValue(file, doc.GetGeoidModelFileText(out.geoidModel, &out.geoidFile), 5);
                w.PrintLabelValue(lvl, doc.GetLevelModelName(out.levelModel), 5);
                w.PrintLabelValue(file, doc.GetLevelModelFileText(out.levelModel, &out.levelFile), 5);
                w.PrintLabelValueUnit(offset, Crd(out.offset), LengthUnit(), 5);
            };
            heightLines("Chart datum", "Height file", "Height level", "Height offset");
            w.DrawRule();
            const auto& in = settings.input;
            w.PrintLabelValue("MWL model", doc.GetGeoidModelName(in.geoidModel), 5);
            w.PrintLabelValue("MWL file", doc.GetGeoidModelFileText(in.geoidModel, &in.geoidFile), 5);
            w.PrintLabelValue("MWL level", doc.GetLevelModelName(in.levelModel), 5);
            w.PrintLabelValue("MWL file", doc.GetLevelModelFileText(in.levelModel, &in.levelFile), 5);
            w.PrintLabelValueUnit("MWL offset", Crd(in.offset), LengthUnit(), 5);
            w.PrintLabelValueUnit("MWL st.dev.", Crd(in.accuracy), LengthUnit(), 5);
            w.DrawRule();
            // The pane's mapping: 1 relative, 0 absolute, 2 absolute with each beam separately.
            const DtmMode mode = DtmModeOf(settings.dtmMode);
            if (mode == DtmMode::Relative) {
                w.PrintLabelValue("DTM mode", "Relative DTMs", 5);
                w.PrintLabelValue("Height reference", "Object reference point", 5);
            } else if (mode != DtmMode::Other) {
                w.PrintLabelValue("DTM mode", "Absolute DTMs", 5);
                if (mode == DtmMode::AbsoluteEachBeam)
                    w.PrintLabelValue("DTM mode", "Each beam separately", 5);
                heightLines("DTM datum", "DTM file", "DTM level", "DTM offset");
            }
            w.DrawRule();
            w.EndBlock(true);
        });
        Closing(true, n);
    }

    template <typename Params>
    void OriginLines(const Params& p, const std::string& unit)
    {
        DmsLine("Latitude of grid origin", p.latitude);
        DmsLine("Longitude of grid origin", p.longitude);
        w.PrintLabelValueUnit("Grid Easting at grid origin", Crd(p.falseEasting), unit, 5);
        w.PrintLabelValueUnit("Grid Northing at grid origin", Crd(p.falseNorthing), unit, 5);
    }

    // The coordinate system: a predefined one by its catalogue name and EPSG code, else the user's own.
    void CoordinateSystemLines()
    {
        const sP2Block* b = docblock::FirstOfType(doc.items, 228);
        const auto settings = b ? ReadRecord<gc::HeightSettings>(*b) : gc::HeightSettings{};
        const auto kind = settings.predefinedKind;
        std::optional<PredefinedSystemEntry> entry;
        if ((kind == 1 || kind == 2) && predefined)
            entry = predefined->Find(kind, settings.predefinedId);
        std::string name = kind == 0 ? "User defined" : "Predefined";
        if (entry && !entry->name.empty())
            name = TrimRightBlanks(TrimLeftBlanks(entry->name));
        w.PrintLabelValue("Coordinate system", name, 5);
        if (entry && entry->epsgCode > 0)
            w.PrintLabelValue("EPSG code", std::to_string(entry->epsgCode), 5);
    }

    void Projections()
    {
        const int n = Each(16, [&](const sP2Block& b, int) {
            const auto header = ReadRecord<gc::ProjectionHeader>(b);
            const auto type = header.type;
            char buf[32];
            CoordinateSystemLines();
            w.PrintLabelValue("Projection type", GetProjectionTypeString(type), 5);
            w.PrintLabelValue("Projection name", header.name, 5);
            if (header.gridMethod == ShiftMethod::kCorrectionGrid && shifts)
                if (auto e = shifts->Find(header.gridOption))
                    w.PrintLabelValue("Projection option", e->name, 5);
            const double factor = header.metresPerUnit;
            w.PrintLabelValueUnit("Conversion factor to metres", D15(type == 12 ? 1.0 : factor), "", 5);
            const auto first = [&](ItemBlockType t) { return docblock::FirstOfType(doc.items, t); };
            const sP2Block* b2 = nullptr;
            switch (type) {
            case 1: case 2: case 3: case 4: case 23:
                if ((b2 = first(17))) {
                    const auto p = ReadRecord<gc::TransverseMercatorParams>(*b2);
                    if (type == 1 || type == 2) {
                        std::snprintf(buf, sizeof buf, "%2.2d", p.zone);
                        w.PrintLabelValue("UTM zone number", buf, 5);
                        DecimalLine("UTM central meridian", UtmZoneCentralMeridian(p.zone), false);
                    }
                    OriginLines(p, LengthUnit());
                    w.PrintLabelValueUnit("Scale factor at longitude of origin", D12(p.scale), "", 5);
                }
                break;
            case 7: case 11: case 17:
                if ((b2 = first(18))) {
                    const auto p = ReadRecord<gc::MercatorParams>(*b2);
                    OriginLines(p, "");
                    const double k0 = p.scale;
                    w.PrintLabelValueUnit("Scale factor at latitude of origin", D12(k0), "", 5);
                    if (type == 7) {
                        // Without a survey datum the parallel is the sphere's, never the 90 degrees of e² = 1.
                        const sP2Block* datum = docblock::FindByKeys(doc.items, 13, 1, -1, -1);
                        const double invf = datum ? ReadRecord<gc::DatumRecord>(*datum).inverseFlattening : 0.0;
                        const double e2 = invf != 0.0 ? EccentricityFromInverseFlattening(invf, true) : 0.0;
                        w.DrawRule();
                        DecimalLine("Latitude of standard parallel", MercatorStandardParallel(k0, e2), true);
                        w.PrintLabelValueUnit("Scale factor at standard parallel", D12(1.0), "", 5);
                    }
                }
                break;
            case 5: case 6: case 8: case 19: case 20: case 21: case 22:
                if ((b2 = first(19))) {
                    const auto p = ReadRecord<gc::ConicParams>(*b2);
                    OriginLines(p, "");
                    w.PrintLabelValueUnit("Scale factor at standard parallel", D12(p.scale), "", 5);
                    const int parallels = StandardParallelCount(type);
                    if (parallels >= 1)
                        DmsLine("Latitude of (first) standard parallel", p.parallel1);
                    if (parallels >= 2)
                        DmsLine("Latitude of second standard parallel", p.parallel2);
                }
                break;
            case 9: case 13:
                if ((b2 = first(20))) {
                    const auto p = ReadRecord<gc::ObliqueMercatorParams>(*b2);
                    OriginLines(p, "");
                    w.PrintLabelValueUnit("Scale factor at grid origin", D12(p.scale), "", 5);
                    const auto pair = [&](const char* label, double angle) {
                        const std::string other = angle > 0   ? FormatLatLong(angle - 360.0, false, 8, true)
                                                  : angle < 0 ? FormatLatLong(angle + 360.0, false, 8, true)
                                                              : std::string();
                        w.PrintLabelValuePair(label, FormatLatLong(angle, false, 8, true), other, 5);
                    };
                    pair("Bearing of initial line of projection", p.azimuth);
                    pair("Angle from rectified to skew grid", p.skewAngle);
                }
                break;
            case 10: case 14: case 18:
                if ((b2 = first(22))) {
                    const auto p = ReadRecord<gc::StereographicParams>(*b2);
                    OriginLines(p, "");
                    const bool parallel = DmsToDegrees(ShownDms(p.standardParallel)) != 0.0;
                    w.PrintLabelValueUnit(parallel ? "Scale factor at standard parallel" : "Scale factor at grid origin",
                                          D12(p.scale), "", 5);
                    if (parallel)
                        DmsLine("Latitude of standard parallel", p.standardParallel);
                }
                break;
            case 12:
                if ((b2 = first(21))) {
                    const auto p = ReadRecord<gc::TangentPlaneParams>(*b2);
                    const double F = factor;
                    const std::string U = F == 1.0 ? Symbol(0) : doc.GetUnitAbbreviationForFactor(F, false);
                    const double dE = F * p.deltaEasting, dN = F * p.deltaNorthing;
                    const double h = F * p.heightMsl, theta = p.orientation;
                    const double st = std::sin(theta * M_PI / 180.0), ct = std::cos(theta * M_PI / 180.0);
                    DmsLine("Latitude of tangential point", p.latitude);
                    DmsLine("Longitude of tangential point", p.longitude);
                    w.PrintLabelValueUnit("Delta Easting of grid origin", Crd(dE), U, 5);
                    w.PrintLabelValueUnit("Delta Northing of grid origin", Crd(dN), U, 5);
                    w.PrintLabelValueUnit("Grid Easting of tangential point", Crd(st * dN - ct * dE), U, 5);
                    w.PrintLabelValueUnit("Grid Northing of tangential point", Crd(-st * dE - ct * dN), U, 5);
                    w.PrintLabelValueUnit("Scale factor at tangential point", D12(p.scale), "", 5);
                    w.PrintLabelValueUnit("Height of MSL at tangential point", Crd(h), Symbol(0), 5);
                    w.PrintLabelValueUnit("Grid orientation angle", Fine(theta), Symbol(3), 5);
                }
                break;
            case 15: case 16:
                if ((b2 = first(237))) {
                    const auto p = ReadRecord<gc::EquirectangularParams>(*b2);
                    OriginLines(p, "");
                    w.PrintLabelValueUnit("Scale factor at grid origin", D12(p.scale), "", 5);
                    DmsLine("Latitude of standard parallel", p.standardParallel);
                    w.PrintLabelValueUnit("Mean radius of the earth sphere", Crd(p.radius), "", 5);
                }
                break;
            case 1001: case 1002: case 1003: CommonPoints(); break;
            default: break;
            }
            w.DrawRule();
            w.EndBlock(true);
        });
        Closing(false, n);
    }

    void CommonPoints()
    {
        const sP2Block* gb = docblock::FirstOfType(doc.items, 236);
        if (!gb)
            return;
        const auto g = ReadRecord<gc::LocalGridHeader>(*gb);
        const auto type = g.kind;
        w.DrawTextAt("Construction Grid", 1, false);
        w.DrawTextAt("Projection Grid", 5, true);
        const auto pairLine = [&](const std::string& label, const std::string& a, const std::string& b,
                                  const std::string& unit) {
            w.PrintLabelValueUnit(label, a, unit, 3, false);
            w.PrintRightLabelValueUnit(label, b, unit);
        };
        const auto& c = g.construction;
        const auto& p = g.projection;
        if (type == 1001) {
            pairLine("Easting", Crd(c[0]), Crd(p[0]), LengthUnit());
            pairLine("Northing", Crd(c[1]), Crd(p[1]), LengthUnit());
            pairLine("Height", Crd(c[2]), Crd(p[2]), LengthUnit());
            pairLine("Azimuth", Fine(c[3]), Fine(p[3]), Symbol(3));
            pairLine("Scale Easting", D12(c[4]), D12(p[4]), "");
            pairLine("Scale Northing", D12(c[5]), D12(p[5]), "");
        } else if (type == 1002) {
            for (std::size_t k = 0; k < 2; ++k) {
                const std::size_t o = k * 3;
                const std::string nth = k == 0 ? " 1" : " 2";
                pairLine("Easting" + nth, Crd(c[o]), Crd(p[o]), LengthUnit());
                pairLine("Northing" + nth, Crd(c[o + 1]), Crd(p[o + 1]), LengthUnit());
                pairLine("Height" + nth, Crd(c[o + 2]), Crd(p[o + 2]), LengthUnit());
            }
        }
    }

    void ConstructionGrid()
    {
        const int n = Each(236, [&](const sP2Block& b, int) {
            const auto grid = ReadRecord<gc::LocalGridHeader>(b);
            char buf[32];
            std::snprintf(buf, sizeof buf, "%4.4d", grid.kind);
            w.PrintLabelValue("Construction grid type", buf, 5);
            if (!grid.name.empty())
                w.PrintLabelValue("Construction grid name", grid.name, 5);
            const double factor = grid.metresPerUnit;
            w.PrintLabelValueUnit("Conversion factor to metres", D15(factor), doc.GetUnitAbbreviationForFactor(factor, false),
                                  5);
            w.DrawRule();
            const auto type = grid.kind;
            if (type == 1001 || type == 1002 || type == 1003)
                CommonPoints();
            w.DrawRule();
            w.EndBlock(true);
        });
        Closing(false, n);
    }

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

    std::string Date(const Codecs::StoredDate& date)
    {
        const auto [y, m, d] = date;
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
            const auto line = ReadRecord<Codecs::LineName>(b);
            lv("Line name", Shown(line.name));
            lv("Line sequence number", std::to_string(line.number));
            lv("Line description", Shown(line.text));
        });
        const auto text = [&](const sP2Block& b) { return Shown(ReadRecord<Codecs::SurveyTextRecord>(b).text); };
        if (Any(2) || Any(3)) {
            Each(2, [&](const sP2Block& b, int) {
                const auto project = ReadRecord<Codecs::ProjectRecord>(b);
                lv("Project name", Shown(project.name));
                lv("Project identifier", Shown(project.identifier));
                lv("Start date of survey", Date(project.start));
                lv("End date of survey", Date(project.end));
            });
            Each(3, [&](const sP2Block& b, int) { lv("Survey type, location", text(b)); });
        }
        Each(4, [&](const sP2Block& b, int) {
            const auto media = ReadRecord<Codecs::MediaRecord>(b);
            lv("Media label", Shown(media.label));
            lv("Date of issue", Date(media.issued));
            lv("Prepared by", Shown(media.preparedBy));
            lv("Format name", Shown(media.formatName));
            char buf[64];
            std::snprintf(buf, sizeof buf, "%4.1f", static_cast<double>(media.formatRevision));
            lv("Format revision code", buf);
        });
        Each(5, [&](const sP2Block& b, int) { lv("Client", text(b)); });
        if (Any(6) || Any(7) || Any(8)) {
            Each(6, [&](const sP2Block& b, int) { lv("Geophysical contractor", text(b)); });
            Each(7, [&](const sP2Block& b, int) { lv("Positioning contractor", text(b)); });
            Each(8, [&](const sP2Block& b, int) { lv("Processing contractor", text(b)); });
        }
        if (lines == 0)
            Undefined();
        w.DrawRule();
    }

    void UtcToGps()
    {
        Each(139, [&](const sP2Block& b, int) {
            w.PrintLabelValue("UTC to GPS time correction",
                              Formats::Fixed(ReadRecord<Codecs::UtcToGpsRecord>(b).gpsMinusUtc, 3) + " s", 5);
        });
        if (Any(139)) {
            w.DrawRule();
            w.EndBlock(true);
        }
    }

    void SurveyUnit()
    {
        Each(153, [&](const sP2Block& b, int) {
            const auto u = ReadRecord<gc::UnitConventionRecord>(b);
            w.PrintLabelValue("Survey unit name", u.name, 5);
            w.PrintLabelValue("Conversion factor to metres", Formats::Fixed(u.metresPerUnit, 15), 5);
        });
        if (Any(153)) {
            w.DrawRule();
            w.EndBlock(true);
        }
    }


    // A title line at column 1, else a "Node name" line; returns the value column of the other lines.
    int NodeTitle(const std::string& name, int column)
    {
        if (column == 1) {
            w.DrawTextAt(name, 1);
            return 3;
        }
        w.PrintLabelValue("Node name", name, column);
        return column;
    }

    void FixedNodePrinter(const sP2Block* n, int column, bool withEcef = false)
    {
        const auto node = ReadRecord<gc::FixedNodeRecord>(*n);
        const int a = NodeTitle(TrimRightBlanks(TrimLeftBlanks(node.name)), column);
        const auto kind = node.kind;
        const sP2Block* grid = docblock::FirstOfType(doc.items, 236);
        const sP2Block* projection = docblock::FirstOfType(doc.items, 16);
        std::optional<std::string> named;
        if (kind == 1 && grid && ReadRecord<gc::LocalGridHeader>(*grid).kind != 0)
            named = ReadRecord<gc::LocalGridHeader>(*grid).name;
        else if ((kind == 1 || kind == 9) && projection)
            named = ReadRecord<gc::ProjectionHeader>(*projection).name;
        if (named)
            w.PrintLabelValue("Projection name", TrimRightBlanks(*named), a);
        const std::string L = LengthUnit();
        if (kind == 1 || kind == 9) {
            w.PrintLabelValueUnit("Easting", Crd(node.easting), L, a);
            w.PrintLabelValueUnit("Northing", Crd(node.northing), L, a);
        } else {
            DmsLineAt("Latitude", node.latitude, a);
            DmsLineAt("Longitude", node.longitude, a);
        }
        w.PrintLabelValueUnit("Height", Crd(node.height), L, a);
        const auto& heights = node.heights;
        const auto datum = heights.datum;
        w.PrintLabelValue("Node datum", doc.GetDatumText(datum, 204, 0), a);
        w.PrintLabelValue("Horizontal datum", doc.GetDatumText(datum, 204, 0), a);
        w.PrintLabelValueUnit("Station height", Crd(node.stationHeight), L, a);
        w.PrintLabelValueUnit("Instrument height", Crd(node.instrumentHeight), L, a);
        const auto ref = heights.geoidModel;
        const auto level = heights.levelModel;
        const std::string& refFile = heights.geoidFile;
        const std::string& levelFile = heights.levelFile;
        if (a > 5) {
            w.PrintLabelValue("Vertical datum", doc.GetHeightReferenceText(ref, datum, 204), a);
            w.PrintLabelValue("Height level", doc.GetLevelModelName(level), a);
        } else {
            w.PrintLabelValue("Vertical datum", doc.GetHeightReferenceText(ref, datum, 204), a, false);
            w.DrawTextAt(doc.GetGeoidModelFileText(ref, &refFile), a + 2);
            w.PrintLabelValue("Height level", doc.GetLevelModelName(level), a, false);
            w.DrawTextAt(doc.GetLevelModelFileText(level, &levelFile), a + 2);
        }
        w.PrintLabelValueUnit("Height offset", Crd(heights.offset), L, a);
        w.DrawRule();
        if (!withEcef)
            return;
        const EcefPoint ecef = FixedNodeEcef(doc, n);
        w.PrintLabelValue("Computation datum", doc.GetDatumText(ecef.datum, 204, 0), a);
        w.PrintLabelValueUnit("ECEF X", Crd(ecef.x), L, a);
        w.PrintLabelValueUnit("ECEF Y", Crd(ecef.y), L, a);
        w.PrintLabelValueUnit("ECEF Z", Crd(ecef.z), L, a);
        w.DrawRule();
    }

    void DmsLineAt(const std::string& label, const DmsRecord& angle, int column)
    {
        std::string text = FormatDmsRecord(ShownDms(angle), 5, false), tail;
        SplitLastWord(text, tail);
        w.PrintLabelValueUnit(label, text, tail, column);
    }

    void VariableNodePrinter(const sP2Block* b, const std::string& suffix, int column, bool withObject)
    {
        const auto n = ReadRecord<Codecs::VariableNode>(*b);
        std::string name = TrimRightBlanks(TrimLeftBlanks(Shown(n.name)));
        if (!suffix.empty())
            name += " - " + suffix;
        const int a = NodeTitle(name, column);
        if (withObject) {
            const std::string owner = TrimRightBlanks(TrimLeftBlanks(doc.GetOwnerObjectName(n.objectId2)));
            w.PrintLabelValue("Object location", owner.empty() ? "Undefined" : owner, a);
        }
        const std::string L = LengthUnit();
        w.PrintLabelValueUnit("X  (Stbd = Positive):", Len(n.offset[0]), L, a);
        w.PrintLabelValueUnit("Y  (Bow = Positive):", Len(n.offset[1]), L, a);
        w.PrintLabelValueUnit("Z  (Up = Positive):", Len(n.offset[2]), L, a);
        w.PrintLabelValueUnit("A-priori SD", Len(n.sd[2]), L, a);
        w.DrawRule();
    }

    void TideStationPrinter(const Tides::TideStationRecordKeeper& keeper, int column, bool withConstants)
    {
        const int a = NodeTitle(TrimRightBlanks(TrimLeftBlanks(keeper.GetName())), column);
        const int kind = keeper.GetKind();
        const auto station = FindTideStationEntry(kind, keeper.GetStationNumber(), tides);
        w.PrintLabelValue("Station Name", station ? station->name : "Unknown", a);
        w.PrintLabelValue("Station ID", std::to_string(station ? station->number : keeper.GetStationNumber()), a);
        w.PrintLabelValue("ATT Unit", GetUnitDisplayName(keeper.GetUnit(), false, doc.units), a);
        w.DrawRule();
        // Without a file entry the position lines show what the node record holds.
        if (station) {
            DecimalLineAt("Latitude", station->latitude, true, a);
            DecimalLineAt("Longitude", station->longitude, false, a);
        } else {
            DmsRecordLine("Latitude", keeper.GetLatitude(), a);
            DmsRecordLine("Longitude", keeper.GetLongitude(), a);
        }
        const Tides::StationDate date = keeper.GetDate();
        char buf[64];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", date.year, date.month, date.day);
        w.PrintLabelValue("Date", buf, a);
        w.PrintLabelValue("Time Zone", std::to_string(keeper.GetTimeZone()), a);
        w.PrintLabelValue("Comment", keeper.GetComment(), a);
        w.DrawRule();
        if (!withConstants)
            return;
        const std::string H = "H [" + GetUnitDisplayAbbreviation(keeper.GetUnit(), true, doc.units) + "]";
        const std::string G = "g [" + SurveyUnits::GetDegreesAbbr() + "]";
        w.PrintLabelValueUnit("Mean Level", H, "", a);
        w.PrintLabelValueUnit("Z0 Height", Len(keeper.GetMeanLevel()), "", a);
        w.DrawRule();
        Tides::AttStationPageModel page(kind, Tides::AttStationEnvironment{});
        page.BuildRowLists();
        const auto afterMarker = [](const std::vector<std::int32_t>& list) {
            return std::vector<std::int32_t>(list.begin() + (list.empty() ? 0 : 1), list.end());
        };
        w.PrintLabelValuePair("Harmonic Constants", H, G, a);
        for (const std::int32_t k : afterMarker(page.MainRows())) {
            const std::string name = keeper.GetConstituentName(k);
            if (name.empty() || keeper.GetConstituentAmplitude(k) == 0.0)
                continue;
            w.PrintLabelValuePair(name + " Tide", Len(keeper.GetConstituentAmplitude(k)),
                                  Len(keeper.GetConstituentPhase(k)), a);
        }
        w.DrawRule();
        const bool simplified = kind == Tides::TideStationRecordKeeper::kSimplifiedAtt;
        w.PrintLabelValuePair("Shallow Water Corrections", simplified ? "F4 F6" : H, simplified ? "f4 f6" : G, a);
        // Amplitude (F) under the first heading, phase (f) under the second, as in the pane.
        for (const std::int32_t k : afterMarker(page.ShallowRows())) {
            const std::string name = keeper.GetShallowWaterName(k);
            if (name.empty() || keeper.GetShallowWaterSecond(k) == 0.0)
                continue;
            w.PrintLabelValuePair(name + " Diurnal", Len(keeper.GetShallowWaterSecond(k)),
                                  Len(keeper.GetShallowWaterFirst(k)), a);
        }
        w.DrawRule();
        w.PrintLabelValueUnit("Seasonal Changes", H, "", a);
        const std::vector<std::int32_t>& seasonal = page.SeasonalRows();
        for (std::size_t i = 1; i < seasonal.size(); ++i) {
            const std::int32_t m = seasonal[i];
            w.PrintLabelValueUnit(TideMonthLabel(m),
                                  Len(keeper.GetSeasonalCorrection(static_cast<int>(i) - 1)), "", a);
        }
        w.DrawRule();
    }

    void AttNodes()
    {
        int index = 0;
        for (const std::int32_t type : {Tides::kSimplifiedAttBlock, Tides::kFullHarmonicsBlock}) {
            const std::size_t size = static_cast<std::size_t>(
                type == Tides::kSimplifiedAttBlock ? Tides::kSimplifiedAttRecordSize : Tides::kFullHarmonicsRecordSize);
            Each(type, [&](const sP2Block& b, int) {
                // A short record is read as zero-filled to its full size.
                std::vector<std::uint8_t> record = PaddedBytes(b, size);
                const Tides::KeeperPtr keeper = Tides::MakeTideStationKeeperForKind(type, record);
                if (!keeper)
                    return;
                TideStationPrinter(*keeper, 1, true);
                w.EndBlock(index++ == 0);
            });
        }
    }

    void DecimalLineAt(const std::string& label, double degrees, bool latitude, int column)
    {
        std::string text = FormatLatLong(degrees, latitude, 5, false), tail;
        SplitLastWord(text, tail);
        w.PrintLabelValueUnit(label, text, tail, column);
    }

    void DmsRecordLine(const std::string& label, const DmsRecord& record, int column)
    {
        std::string text = FormatDmsRecord(record, 5, false), tail;
        SplitLastWord(text, tail);
        w.PrintLabelValueUnit(label, text, tail, column);
    }

    // Velocity profiles (item type 22): the header (block 193) as the properties pane shows it, then the
    // depth/velocity pairs (blocks 194) as a table, both in the template's length unit.
    void VelocityProfiles()
    {
        int index = 0;
        for (const sItemData& item : doc.items) {
            if (item.type != Svp::kProfileItemType)
                continue;
            const sP2Block* h = docblock::Block(item, Svp::kProfileHeaderBlock);
            if (!h || !h->data)
                continue;
            const Svp::ProfileHeader header =
                Svp::ProfileHeader::Read(PaddedBytes(*h, static_cast<std::size_t>(Svp::kProfileHeaderSize)));
            std::string name;
            int image = 0;
            doc.GetItemText(item, &name, &image);
            w.DrawTextAt(TrimRightBlanks(TrimLeftBlanks(name)), 1);
            w.PrintLabelValue("Profile ID", std::to_string(header.profileId), 5);
            const auto angle = [](const Svp::ProfileAngle& a) {
                return DmsRecord{a.degrees, a.minutes, a.seconds, a.hemisphere};
            };
            DmsRecordLine("Profile latitude", angle(header.latitude), 5);
            DmsRecordLine("Profile longitude", angle(header.longitude), 5);
            char buf[64];
            std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", header.year, header.month, header.day);
            w.PrintLabelValue("Profile date", buf, 5);
            std::snprintf(buf, sizeof buf, "%02d:%02d", header.hour, header.minute);
            w.PrintLabelValue("Profile time", buf, 5);
            w.DrawRule();
            const std::string L = LengthUnit(), V = LengthUnit() + "/s";
            w.PrintLabelValue("Depth unit", doc.GetUnitName(false), 5);
            w.PrintLabelValue("Velocity unit", doc.GetUnitName(false) + " / Second", 5);
            w.PrintLabelValueUnit("SD depth data", Len(header.sdDepth), L, 5);
            w.PrintLabelValueUnit("SD velocity data", Spd(header.sdVelocity), V, 5);
            w.DrawRule();
            CItemData copy(item);
            const std::vector<Svp::ProfilePair> pairs = Svp::CVelocityProfileItemModel(copy).Pairs();
            w.PrintLabelValue("Number of entries", std::to_string(pairs.size()), 5);
            w.EndBlock(index++ == 0);
            if (!pairs.empty()) {
                w.PrintTableRow({"", "Entry", "Depth", "Velocity"}, 3, 2);
                w.PrintTableRow({"", "", "[" + L + "]", "[" + V + "]"}, 3, 2);
                for (std::size_t i = 0; i < pairs.size(); ++i) {
                    w.PrintTableRow({"", std::to_string(i + 1), Len(pairs[i].depth), Spd(pairs[i].velocity)}, 3, 2);
                    w.EndBlock(false);
                }
            }
            w.DrawRule();
            w.EndBlock(false);
        }
        if (index == 0)
            Closing(false, 0);
    }

    // Record 24: mode 1 prints the object counts (general summary), mode 2 the offset convention.
    void OffsetConvention(int mode)
    {
        const int n = Each(24, [&](const sP2Block& block, int) {
            const auto b = ReadRecord<Codecs::SummaryRecord>(block);
            if (mode == 1) {
                static const char* kCounts[] = {"Number of survey vessels or objects", "Number of relay vessels or buoys",
                                                "Number of external network nodes",
                                                "Number of datums/ellipsoids defined"};
                // The objects and datums are counted from the items, as the next save will store them.
                const CTamsoraDoc::OffsetConventionCounts current = doc.CountObjectsAndDatums();
                const std::int32_t counts[] = {current.objects, b.relayCount, b.networkNodeCount, current.datums};
                for (int word = 0; word < 4; ++word)
                    w.PrintLabelValue(kCounts[word], Count(counts[word]), 5);
            } else {
                w.PrintLabelValue("Offset mode", b.offsetConvention == 0 ? "Polar" : "Rectangular", 5);
                w.PrintLabelValue("Offset distances units", doc.units.GetUnitName(), 5);
                w.PrintLabelValue("Offset angles units", b.angleUnit == 0 ? "Degrees" : "Grads", 5);
            }
            w.DrawRule();
            w.EndBlock(true);
        });
        Closing(false, n);
    }

    void FixedNodes()
    {
        Each(204, [&](const sP2Block& b, int index) {
            FixedNodePrinter(&b, 1, true);
            w.EndBlock(index == 0);
        });
    }

    void VariableNodes()
    {
        Each(201, [&](const sP2Block& b, int index) {
            VariableNodePrinter(&b, {}, 1, true);
            w.EndBlock(index == 0);
        });
    }

    void Observations()
    {
        Each(65, [&](const sP2Block& b, int index) {
            const auto o = ReadRecord<Codecs::ObservationDefinitionRecord>(b);
            const auto id = o.id;  // the observation's key
            const sSysEntry* system = doc.FindSystemEntry(o.systemId);
            const auto type = o.type;
            w.PrintLabelValue(TrimRightBlanks(TrimLeftBlanks(Shown(o.name))),
                              GetObservationTypeName(type, false, system ? system->SystemType() : 0), 5);
            const auto nodeName = [&](std::int32_t nid) { return TrimRightBlanks(TrimLeftBlanks(doc.GetNodeName(nid))); };
            w.PrintLabelValue("'At' node", nodeName(o.node), 5);
            if (o.toNode >= 0)
                w.PrintLabelValue("'To' node 1", nodeName(o.toNode), 5);
            if (o.link >= 0)
                w.PrintLabelValue("'To' node 2", nodeName(o.link), 5);
            const auto code = o.unit;
            const std::string unitName = code == 0 || code == 1 ? doc.units.GetUnitName(code + 1)
                                         : code == 19                ? doc.GetUnitName(true)
                                         : code == 25                ? doc.GetUnitName(false)
                                                                     : GetUnitDisplayName(code, false, doc.units);
            const std::string unitAbbr = ObservationUnitAbbreviation(doc, code);
            if (type != 61 && type != 84 && type != 85)
                w.PrintLabelValue("Measurement unit code", unitName, 5);
            w.PrintLabelValue("System description", TrimRightBlanks(TrimLeftBlanks(Shown(o.systemName))), 5);
            // The two observations a composite combines.
            if (const sP2Block* cb = docblock::FindByKeys(doc.items, 66, id, -1, -1)) {
                const auto c = ReadRecord<Codecs::CompositeObservationRecord>(*cb);
                const auto observationName = [&](std::int32_t other) {
                    const sP2Block* x = docblock::FindByKeys(doc.items, 65, other, -1, -1);
                    const std::string name = x ? TrimRightBlanks(TrimLeftBlanks(ObservationName(*x))) : "";
                    return name.empty() ? std::string("Undefined") : name;
                };
                w.PrintLabelValue("Observation 1", observationName(c.first), 5);
                w.PrintLabelValue("Observation 2", observationName(c.second), 5);
                w.PrintLabelValue("Description", Shown(c.description), 5);
            }
            if (const sP2Block* qb = docblock::FindByKeys(doc.items, 68, id, -1, -1)) {
                const auto q = ReadRecord<Codecs::ObservationParametersRecord>(*qb);
                const auto fixed = [](const char* format, double v, std::size_t width) {
                    char buf[128];
                    std::snprintf(buf, sizeof buf, format, v);
                    return FitNumber(buf, width);
                };
                const std::string perSecond = LengthUnit() + "/s";
                w.PrintLabelValueUnit("Propagation speed", fixed("%12.12f", q.speed, 12), perSecond, 5);
                const auto lane = q.extraKind;
                const std::string laneValue = fixed("%12.12f", q.extra, 12);
                if (lane == 0)
                    w.PrintLabelValueUnit("Lanewidth on baseline", laneValue, LengthUnit(), 5);
                else if (lane == 1)
                    w.PrintLabelValueUnit("Comparison frequency", laneValue, Symbol(11), 5);
                else
                    w.PrintLabelValueUnit("Squared term factor", laneValue, "", 5);
                const double scale = q.scale;
                const double k = q.order == Codecs::ObservationParametersRecord::kScaleFirst ? scale : 1.0;
                w.PrintLabelValueUnit("Scale factor", fixed("%12.12f", scale, 12), "", 5);
                w.PrintLabelValueUnit("Fixed system (C-O)", fixed("%10.10f", q.fixedCorrection * k, 10), unitAbbr, 5);
                w.PrintLabelValueUnit("Variable (C-O)", fixed("%8.8f", q.variableCorrection * k, 8), unitAbbr, 5);
                w.PrintLabelValueUnit("A-priori SD", fixed("%4.4f", q.sd, 4), unitAbbr, 5);
                w.PrintLabelValue("Quality indicator", doc.GetQualityIndicatorName(q.qualityIndicator), 5);
            }
            w.DrawRule();
            w.EndBlock(index == 0);
        });
    }


    void SingleBeamPrinter(const sSysEntry& e)
    {
        if (!Any(219)) {
            Undefined();
            w.DrawRule();
            return;
        }
        const sP2Block* b = docblock::FindByKeys(doc.items, 219, e.SystemKey(0), e.SystemKey(1), -1);
        if (!b)
            return;
        const auto c = ReadRecord<Codecs::TransducerRecord>(*b);
        const std::string L = LengthUnit(), deg = Symbol(3);
        const auto yesNo = [&](std::int32_t v) { return std::string(v != 0 ? "Yes" : "No"); };
        const std::uint8_t* nodeBytes = doc.GetNodeBlock(c.nodeId);
        const auto node = nodeBytes ? std::optional(Codecs::VariableNode::Read({nodeBytes, Codecs::VariableNode::kSize}))
                                    : std::nullopt;
        if (e.SystemType() == 35) {
            const std::int32_t nodeId = node ? node->nodeId : 0;
            w.PrintLabelValue("Object location", node ? doc.GetOwnerObjectName(node->objectId2) : "Undefined", 3);
            w.PrintLabelValue("'At' node", doc.GetNodeName(nodeId), 3);
            if (const sP2Block* n = docblock::FindByKeys(doc.items, 201, nodeId, -1, -1))
                VariableNodePrinter(n, {}, 3, true);
            return;
        }
        w.DrawTextAt(TrimRightBlanks(TrimLeftBlanks(Shown(c.name))), 1);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%1d", c.channel);
        w.PrintLabelValue("Echosounder reference number", buf, 5);
        if (node) {
            const std::string ownerName = doc.GetOwnerObjectName(node->objectId2);
            w.PrintLabelValue("Object", ownerName.empty() ? "Undefined" : ownerName, 5);
            const std::string nodeName = Shown(node->name);
            w.PrintLabelValue("Transducer", nodeName.empty() ? "Undefined" : nodeName, 5);
            // Offsets are lengths: the length format, not the angle format.
            w.PrintLabelValueUnit("Transducer offset X", Len(node->offset[0]), L, 5);
            w.PrintLabelValueUnit("Transducer offset Y", Len(node->offset[1]), L, 5);
            w.PrintLabelValueUnit("Transducer offset Z", Len(node->offset[2]), L, 5);
            w.PrintLabelValueUnit("A-priori SD", Len(node->sd[2]), L, 5);
        } else {
            w.PrintLabelValue("Object", "Undefined", 5);
        }
        w.PrintLabelValueUnit("Roll offset", Ang(c.roll), deg, 5);
        w.PrintLabelValueUnit("Pitch offset", Ang(c.pitch), deg, 5);
        w.DrawRule();
        const auto u = c.unit;
        const std::string velocityUnit = GetUnitDisplayAbbreviation(u, false, doc.units) + "/s";
        const std::string slot = Shown(c.slot);
        if (!slot.empty()) {
            w.DrawRule();
            w.PrintLabelValue("Slot", slot, 5);
        }
        w.DrawRule();
        SdLines(AccuracyAt(*b, Codecs::TransducerRecord::kAccuracyOffset), u, 1,
                c.usedVelocity * GetDisplayUnitFactor(u, doc.units));
        w.DrawRule();
        const auto speed = [&](float v) { return FitNumber(Formats::Fixed(v, f.speed), 7); };
        w.PrintLabelValueUnit("Propagation velocity used", speed(c.usedVelocity), velocityUnit, 5);
        // The calibrated velocity is its own field, not the velocity used.
        w.PrintLabelValueUnit("Calibrated propagation velocity", speed(c.calibratedVelocity), velocityUnit, 5);
        w.DrawRule();
        const auto draft = c.draftCorrection;
        std::snprintf(buf, sizeof buf, "Manually specified (%.2f)", static_cast<double>(c.manualDraft));
        w.PrintLabelValue("Draft Correction",
                          draft == 0 ? "Not Corrected" : draft == 1 ? "Derived from node offsets" : draft == 3 ? buf : "", 5);
        // The footprint flags, shown under their earlier meaning.
        w.PrintLabelValue("Unit is roll stabilized", yesNo(c.footprintBelowCopy), 5);
        w.PrintLabelValue("Unit is pitch stabilized", yesNo(c.footprintBelow), 5);
        w.PrintLabelValue("Unit is heave compensated", yesNo(c.heaveCompensated), 5);
        w.PrintLabelValue("Beam angle width applied", yesNo(c.footprintException), 5);
        w.PrintLabelValueUnit("Beam angle width", FitNumber(Ang(c.beamWidth), 7), deg, 5);
        static const char* kModes[] = {"Depths normally processed", "Depths require no re-processing",
                                       "Depths require no re-processing (superimpose squat)"};
        const auto mode = c.reprocessing;
        w.PrintLabelValue("Processing Mode", mode >= 0 && mode <= 2 ? kModes[mode] : "", 5);
        w.DrawRule();
    }


    void ReferenceStations()
    {
        Each(200, [&](const sP2Block& b, int index) {
            const auto r = ReadRecord<Codecs::ReferenceStationRecord>(b);
            w.DrawTextAt(TrimRightBlanks(TrimLeftBlanks(Shown(r.name))), 1);
            const sP2Block* datum = docblock::FindByKeys(doc.items, 13, r.datumId, -1, -1);
            w.PrintLabelValue("DCS datum",
                              datum ? doc.GetDatumText(ReadRecord<gc::DatumRecord>(*datum).id, 13, 1) : "Undefined", 5);
            DmsLine("Latitude of correction source", r.latitude);
            DmsLine("Longitude of correction source", r.longitude);
            w.PrintLabelValueUnit("Spheroidal height", Crd(r.height), LengthUnit(), 5);
            w.PrintLabelValueUnit("Geoid-ellipsoid separation", Crd(r.separation), LengthUnit(), 5);
            const std::string model = Shown(r.geoidModel);
            if (!model.empty())
                w.PrintLabelValue("Geoidal model", model, 5);
            w.PrintLabelValueUnit("A-priori SD", Len(r.sd), Symbol(0), 5);
            docblock::ForEachBlock(doc.items, 77, [&](const sP2Block& cb, int) {
                const auto c = ReadRecord<Codecs::ReferenceStationAdminRecord>(cb);
                if (c.stationId != r.stationId)
                    return;
                const std::string op = Shown(c.systemOperator), name = Shown(c.componentName);
                if (op.empty() || name.empty())
                    return;
                w.PrintLabelValue("DCS system operator", op, 5);
                w.PrintLabelValue("DCS component name", name, 5);
                const std::string description = Shown(c.description);
                if (!description.empty())
                    w.PrintLabelValue("DCS component description", description, 5);
            });
            w.DrawRule();
            w.EndBlock(index == 0);
        });
    }


    std::string YesNo(bool v) const { return v ? "Yes" : "No"; }

    void VariableNodeOffsets(std::int32_t nodeId)
    {
        const sP2Block* b = docblock::FindByKeys(doc.items, 201, nodeId, -1, -1);
        if (!b)
            return;
        const auto n = ReadRecord<Codecs::VariableNode>(*b);
        const std::string L = LengthUnit();
        w.PrintLabelValueUnit("X  (Stbd = Positive):", Len(n.offset[0]), L, 5);
        w.PrintLabelValueUnit("Y  (Bow = Positive):", Len(n.offset[1]), L, 5);
        w.PrintLabelValueUnit("Z  (Up = Positive):", Len(n.offset[2]), L, 5);
        w.PrintLabelValueUnit("A-priori SD", Len(n.sd[2]), L, 5);
    }

    void UsblPrinter(const sSysEntry& e)
    {
        if (!Any(202)) {
            Undefined();
            w.DrawRule();
            return;
        }
        const auto k1 = e.SystemKey(0), k2 = e.SystemKey(1);
        const sP2Block* db = docblock::FindByKeys(doc.items, 202, k1, k2, -1);
        const sP2Block* pb = docblock::FindByKeys(doc.items, 195, k1, k2, -1);
        const sP2Block* q = docblock::FindByKeys(doc.items, 39, k1, k2, -1);
        using System = Codecs::UsblSystemRecord;
        const auto d = ReadRecordOr<System>(db);
        const auto p = ReadRecordOr<Codecs::UsblTransducerRecord>(pb);
        const std::string deg = Symbol(3);
        if (db) {
            w.DrawTextAt(TrimRightBlanks(e.Name()), 1);
            const std::string owner = doc.GetOwnerObjectName(d.objectId);
            w.PrintLabelValue("Object", owner.empty() ? "Undefined" : owner, 5);
            w.PrintLabelValue("USBL system reference number", std::to_string(d.number), 5);
            w.PrintLabelValue("Quality indicator type", doc.GetQualityIndicatorName(d.qualityIndicator), 5);
            w.PrintLabelValue("Measurement units X,Y,Z", GetUnitDisplayName(p.unit, false, doc.units), 5);
            w.PrintLabelValue("Sign convention for Z-axis data",
                              d.zSign == 0 ? "Positive upward (height)" : d.zSign == 1 ? "Positive downward (depth)" : "Undefined",
                              5);
            const auto vru = [](std::int32_t v) {
                v &= System::kCorrectionKindMask;
                return std::string(v == 0 ? "None" : v == 1 ? "Raw VRU" : v == 2 ? "Corrected VRU" : "Undefined");
            };
            w.PrintLabelValue("Roll alignment", vru(d.rollCorrections), 5);
            w.PrintLabelValue("Pitch alignment", vru(d.pitchCorrections), 5);
            const auto h = d.headingCorrections & System::kCorrectionKindMask;
            w.PrintLabelValue("Horizontal alignment",
                              h == 0 ? "None" : h == 1 ? "Raw gyro" : h == 2 ? "Corrected gyro" : h == 8 ? "Computation setting" : "Undefined",
                              5);
            w.PrintLabelValue("Turn around delays", d.delaysApplied != 0 ? "Corrected" : "Not corrected", 5);
            w.PrintLabelValue("Velocity of propagation", d.velocityCalibrated != 0 ? "Calibrated" : "Assumed", 5);
            w.PrintLabelValue("Reduction to ship's reference point",
                              YesNo(d.referenceNode == doc.GetReferenceNodeId(d.objectId)), 5);
            if (d.referenceNode > 0 && d.referenceNode != p.transducerNode)
                w.PrintLabelValue("Reference node", doc.GetNodeName(d.referenceNode), 5);
            if (p.transducerNode > 0)
                w.PrintLabelValue("Transducer", doc.GetNodeName(p.transducerNode), 5);
        }
        if (pb) {
            VariableNodeOffsets(p.transducerNode);
            w.PrintLabelValue("Transducer alignment",
                              (d.headingCorrections & System::kNotAppliedFlag) != 0 ? "Not corrected" : "Corrected", 5);
            // Alignment offsets are angles.
            w.PrintLabelValueUnit("Roll alignment offset", Ang(p.rollOffset), deg, 5);
            w.PrintLabelValueUnit("Pitch alignment offset", Ang(p.pitchOffset), deg, 5);
            w.PrintLabelValueUnit("Heading alignment offset", Ang(p.headingOffset), deg, 5);
            const auto sign = [&](std::int32_t v, const char* zero, const char* one) {
                return std::string(v == 0 ? zero : v == 1 ? one : "Undefined");
            };
            w.PrintLabelValue("Sign convention roll offset",
                              sign(d.rollOffsetNegated, "Positive heeling to starboard", "Positive heeling to port"), 5);
            w.PrintLabelValue("Sign convention pitch offset",
                              sign(d.pitchOffsetNegated, "Positive bow up", "Positive bow down"), 5);
            w.PrintLabelValue("Sign convention heading offset",
                              sign(d.headingOffsetNegated, "Positive to starboard", "Positive to port"), 5);
            w.DrawRule();
            const auto code = p.unit;
            w.PrintLabelValue("Velocity measurement units", GetUnitDisplayNamePerSecond(code, false, doc.units), 5);
            const std::string perSecond = GetUnitAbbreviationPerSecond(code, false, doc.units);
            w.PrintLabelValueUnit("Assumed velocity of propagation", Formats::Fixed(p.usedVelocity, f.speed), perSecond, 5);
            w.PrintLabelValueUnit("Calibrated velocity of propagation", Formats::Fixed(p.calibratedVelocity, f.speed),
                                  perSecond, 5);
            w.PrintLabelValueUnit("Turn around delay", Formats::Fixed(p.turnAroundDelay, f.speed), Symbol(9), 5);
            w.DrawRule();
            // The user-defined unit (14) stands for the survey unit.
            std::string u = GetUnitDisplayAbbreviation(code, false, doc.units);
            if (u == doc.units.GetUnitAbbr(14))
                u = LengthUnit();
            if (p.sdKind == Codecs::UsblTransducerRecord::kSdHorizontalVertical) {
                w.PrintLabelValueUnit("SD horizontally", Len(p.sdHorizontalOrAngle), u, 5);
                w.PrintLabelValueUnit("SD vertically", Len(p.sdVerticalOrRange), u, 5);
            } else if (p.sdKind == Codecs::UsblTransducerRecord::kSdAngleRange) {
                w.PrintLabelValueUnit("SD range", Len(p.sdVerticalOrRange), u, 5);
                w.PrintLabelValueUnit("SD angle", Ang(p.sdHorizontalOrAngle), deg, 5);
            }
            w.PrintLabelValueUnit("SD roll offset", Ang(p.sdRollOffset), deg, 5);
            w.PrintLabelValueUnit("SD pitch offset", Ang(p.sdPitchOffset), deg, 5);
            w.PrintLabelValueUnit("SD heading offset", Ang(p.sdHeadingOffset), deg, 5);
        }
        if (q) {
            const std::string text = Shown(ReadRecord<Codecs::UsblQualityRecord>(*q).description);
            if (!text.empty()) {
                w.DrawTextAt("Description of quality indicator type", 1);
                w.DrawTextAt(text, 1);
            }
        }
        w.DrawRule();
    }

    void UsblTargets(const sSysEntry& e)
    {
        const bool current = Any(260);
        int printed = 0;
        docblock::ForEachBlock(doc.items, current ? 260 : 128, [&](const sP2Block& b, int) {
            const UsblTarget t = ReadUsblTarget(b);
            if (t.objectId != e.SystemKey(0) || t.number != e.SystemKey(1))
                return;
            if (const sP2Block* v = docblock::FindByKeys(doc.items, 201, t.node, -1, -1)) {
                const auto node = ReadRecord<Codecs::VariableNode>(*v);
                w.PrintLabelValue(Shown(node.name), doc.GetOwnerObjectName(node.objectId2), 5);
            } else if (const sP2Block* fx = docblock::FindByKeys(doc.items, 204, t.node, -1, -1)) {
                w.DrawTextAt(ReadRecord<gc::FixedNodeRecord>(*fx).name, 1);
            } else {
                return;
            }
            ++printed;
            const std::string slot2 = Shown(t.slot2);
            if (!slot2.empty())
                w.PrintRightLabelValueUnit("Slot 2", slot2, "", false);
            if (e.GetInt32(48) > 0)
                w.PrintLabelValueUnit("Slot 1", Shown(t.slot1), "", 3);
        });
        w.DrawRule();
        if (printed == 0) {
            Undefined();
            w.DrawRule();
        }
    }

    void MotionSensorPrinter(const sSysEntry& e)
    {
        if (!Any(226)) {
            Undefined();
            w.DrawRule();
            return;
        }
        const sP2Block* b = docblock::FindByKeys(doc.items, 226, e.SystemKey(0), e.SystemKey(1), -1);
        if (!b) {
            w.DrawRule();
            return;
        }
        const auto m = ReadRecord<Codecs::MotionSensorRecord>(*b);
        w.DrawTextAt(TrimRightBlanks(e.Name()), 1);
        const std::string owner = doc.GetOwnerObjectName(m.objectId);
        w.PrintLabelValue("Object", owner.empty() ? "Undefined" : owner, 5);
        const sP2Block* node = m.nodeId >= 1 ? docblock::FindByKeys(doc.items, 201, m.nodeId, -1, -1) : nullptr;
        if (m.nodeId < 1)
            w.PrintLabelValue("Location on object", "Center of gravity", 5);
        else if (node)
            w.PrintLabelValue("Location on object (Lever arm) ", NodeName(*node), 5);
        w.PrintLabelValue("PRH sensor reference number", std::to_string(m.number), 5);
        const auto pick = [](std::int32_t v, std::initializer_list<std::pair<std::int32_t, const char*>> table) {
            for (const auto& [code, text] : table)
                if (code == v)
                    return std::string(text);
            return std::string("Undefined");
        };
        w.PrintLabelValue("Rotation convention pitch", pick(m.pitchConvention, {{0, "Positive bow up"}, {1, "Positive bow down"}}),
                          5);
        w.PrintLabelValue("Rotation convention roll",
                          pick(m.rollConvention, {{0, "Positive heeling to starboard"}, {1, "Positive heeling to port"}}), 5);
        w.PrintLabelValue("Angular variable measured",
                          pick(m.rotationSequence, {{0, "HPR (roll first)"}, {1, "HRP (pitch first)"}, {2, "RPH (roll last)"},
                                       {3, "PRH (pitch last)"}, {9, "Sine of angles"}}),
                          5);
        w.PrintLabelValue("Angular measurement units",
                          pick(m.rotationUnit, {{3, "Degrees"}, {4, "Grads"}, {5, "Radians"}, {9, "Other"}}), 5);
        w.PrintLabelValue("Sign convention heave", pick(m.heaveSign, {{0, "Positive upwards"}, {1, "Positive downwards"}}), 5);
        w.PrintLabelValue("Measurement unit heave",
                          pick(m.heaveUnit, {{0, "Meters"}, {1, "Feet"}, {9, "Other"}, {25, "Survey Unit"}}), 5);
        w.PrintLabelValueUnit("Conversion factor to degrees decimal", D15(m.rotationFactor), "", 5);
        w.PrintLabelValueUnit("Conversion factor to metres", D15(m.heaveFactor), "", 5);
        w.PrintLabelValue("Quality indicator type pitch and roll", doc.GetQualityIndicatorName(m.qualityRollPitch), 5);
        w.PrintLabelValue("Quality indicator type heave", doc.GetQualityIndicatorName(m.qualityHeave), 5);
        const std::string quality = Shown(m.description);
        w.PrintLabelValue("Description of quality indicator type", quality, 5);
        if (node)
            VariableNodeOffsets(m.nodeId);
        const auto hu = m.heaveUnit, au = m.rotationUnit;
        const std::string H = hu == 0 ? Symbol(0) : hu == 1 ? Symbol(1) : hu == 9 ? doc.units.GetUnitAbbr(14) : "";
        const std::string A = au == 4 ? Symbol(4) : au == 9 ? doc.units.GetUnitAbbr(14) : Symbol(3);
        w.PrintLabelValueUnit("(C-O) pitch offset", Ang(m.pitchOffset), A, 5);
        w.PrintLabelValueUnit("(C-O) roll offset", Ang(m.rollOffset), A, 5);
        w.PrintLabelValueUnit("(C-O) heave offset", Len(m.heaveOffset), H, 5);
        w.PrintLabelValueUnit("Heave time delay", Len(m.heaveDelay), Symbol(8), 5);
        if (node && HasNonZeroOffsets(node->data.get()))
            w.PrintLabelValueUnit("Heave filter length", Len(m.heaveFilterLength), Symbol(8), 5);
        w.PrintLabelValueUnit("SD roll and pitch", Ang(m.sdRollPitch), A, 5);
        w.PrintLabelValueUnit("SD heave (fixed)", Len(m.sdHeaveFixed), H, 5);
        w.PrintLabelValueUnit("SD heave (variable)", Len(m.sdHeaveVariable * 100.0), "%", 5);
        w.PrintLabelValueUnit("SD roll offset", Ang(m.sdRollOffset), A, 5);
        w.PrintLabelValueUnit("SD pitch offset", Ang(m.sdPitchOffset), A, 5);
        w.PrintLabelValueUnit("SD heave offset", Len(m.sdHeaveOffset), H, 5);
        const std::string slot = Shown(m.slot);
        if (!slot.empty()) {
            w.DrawTextAt("Slot", 1);
            w.DrawTextAt(slot, 1);
        }
        if (!quality.empty()) {
            w.DrawTextAt("Description of quality indicator type", 1);
            w.DrawTextAt(quality, 1);
        }
        w.DrawRule();
    }



    // "Slot 2" on the right when the system has two slots or more, then "Slot 1" when it has any.
    void SlotLines(std::int32_t slots, const std::string& slot1, const std::string& slot2)
    {
        if (slots > 1)
            w.PrintRightLabelValueUnit("Slot 2", Shown(slot2), "", false);
        if (slots >= 1)
            w.PrintLabelValueUnit("Slot 1", Shown(slot1), "", 3);
    }

    // Observations of the system (sub-block 65 whose system id is the system's key) and their nodes.
    void ConnectedObservations(const sSysEntry& e)
    {
        const auto slots = e.GetInt32(48);
        Each(65, [&](const sP2Block& b, int) {
            const auto o = ReadRecord<Codecs::ObservationDefinitionRecord>(b);
            if (o.systemId != e.SystemId())
                return;
            const sSysEntry* system = doc.FindSystemEntry(o.systemId);
            w.PrintLabelValue(TrimRightBlanks(TrimLeftBlanks(Shown(o.name))),
                              GetObservationTypeName(o.type, false, system ? system->SystemType() : 0), 5);
            SlotLines(slots, o.slot1, o.slot2);
        });
        w.DrawRule();
    }

    void ConnectedNodes(const sSysEntry& e)
    {
        std::vector<std::int32_t> nodes;
        Each(65, [&](const sP2Block& b, int) {
            const auto o = ReadRecord<Codecs::ObservationDefinitionRecord>(b);
            if (o.systemId != e.SystemId())
                return;
            for (const auto id : {o.node, o.toNode, o.link}) {
                if (id > 0 && std::find(nodes.begin(), nodes.end(), id) == nodes.end() &&
                    (docblock::FindByKeys(doc.items, 204, id, -1, -1) || docblock::FindByKeys(doc.items, 201, id, -1, -1)))
                    nodes.push_back(id);
            }
        });
        if (nodes.empty()) {
            Undefined();
            w.DrawRule();
            return;
        }
        const bool corrections = Any(Codecs::InstrumentCorrectionRecord::kId),
                   antennas = Any(Codecs::GnssHeightRecord::kId);
        for (const auto id : nodes) {
            if (const sP2Block* fx = docblock::FindByKeys(doc.items, 204, id, -1, -1)) {
                w.DrawTextAt(TrimRightBlanks(TrimLeftBlanks(ReadRecord<gc::FixedNodeRecord>(*fx).name)), 1);
            } else if (const sP2Block* v = docblock::FindByKeys(doc.items, 201, id, -1, -1)) {
                const auto node = ReadRecord<Codecs::VariableNode>(*v);
                w.PrintLabelValue(TrimRightBlanks(TrimLeftBlanks(Shown(node.name))),
                                  doc.GetOwnerObjectName(node.objectId2), 5);
            }
            if (corrections) {
                if (const sP2Block* c = docblock::FindByKeys(doc.items, Codecs::InstrumentCorrectionRecord::kId, id,
                                                             e.SystemId(), -1)) {
                    const auto r = ReadRecord<Codecs::InstrumentCorrectionRecord>(*c);
                    w.PrintLabelValueUnit("Instrument correction", FitNumber(Len(r.correction), kValueWidth), "", 5);
                    if (!r.description.empty())
                        w.PrintLabelValue("Instrument description", Shown(r.description), 5);
                } else {
                    w.PrintLabelValue("Instrument correction", "Undefined", 5);
                }
            }
            if (antennas)
                if (const sP2Block* a = docblock::FindByKeys(doc.items, Codecs::GnssHeightRecord::kId, id,
                                                             e.SystemId(), -1)) {
                    const auto r = ReadRecord<Codecs::GnssHeightRecord>(*a);
                    w.PrintLabelValue("Node identifier", TrimRightBlanks(TrimLeftBlanks(doc.GetNodeName(r.nodeId))), 5);
                    w.PrintLabelValueUnit("Ellipsoidal height of antenna", Crd(r.antennaHeight), LengthUnit(), 5);
                    if (!r.source.empty())
                        w.PrintLabelValue("Description of source of value", Shown(r.source), 5);
                }
        }
        w.DrawRule();
    }

    void DredgingPrinter(const sSysEntry& e)
    {
        if (!Any(207))
            return;
        const sP2Block* d = docblock::FindByKeys(doc.items, 207, e.SystemId(), -1, -1);
        for (const DredgeLine& line : DredgingLines(doc, d, f.length, f.angle, true)) {
            if (line.unit.empty())
                w.PrintLabelValue(line.label, line.value, 5);
            else
                w.PrintLabelValueUnit(line.label, line.value, line.unit, 5);
        }
    }

    void ArpaPrinter(const sSysEntry& e)
    {
        const sP2Block* b = docblock::FindByKeys(doc.items, 185, e.SystemId(), -1, -1);
        if (!b) {
            Undefined();
            w.DrawRule();
            return;
        }
        const auto a = ReadRecord<Codecs::ArpaRecord>(*b);
        const auto object = a.objectId, node = a.nodeId;
        w.PrintLabelValue("Object location", doc.GetOwnerObjectName(object), 3);
        w.PrintLabelValue("'At' node", doc.GetNodeName(node), 3);
        if (object == 0)
            w.PrintLabelValueUnit("Orientation", Ang(a.orientation), Symbol(3), 3);
        if (object < 1) {
            if (const sP2Block* n = docblock::FindByKeys(doc.items, 204, node, -1, -1))
                FixedNodePrinter(n, 3);
        } else if (const sP2Block* n = docblock::FindByKeys(doc.items, 201, node, -1, -1)) {
            VariableNodePrinter(n, {}, 3, false);
        }
    }


    // Standard-deviation lines of the echo sounders (single-beam, multibeam, multi-transducer).
    void SdLines(const Codecs::AccuracyRecord& accuracy, std::int32_t unitCode, std::int32_t systemType,
                 double soundVelocity)
    {
        if (soundVelocity <= 0.0)
            soundVelocity = doc.units.MetersToUnits(1485.0);
        const auto t = accuracy.typeWord & Codecs::AccuracyRecord::kSdTypeMask;
        static const char* kTypes[] = {"Undefined", "Angle, Range", "Pulse, Sampling", "Pulse, Frequency"};
        w.PrintLabelValue("SD type", t <= 3 ? kTypes[t] : "", 5);
        const std::string U = systemType == 20 || systemType == 26 ? LengthUnit() : Symbol(unitCode);
        for (std::size_t i = 0; i < Codecs::AccuracyRecord::kValues; ++i) {
            const auto kind = accuracy.codes[i];
            const double v = accuracy.values[i];
            switch (kind) {
            case 3:
                if (t == 2 || t == 3)
                    w.PrintLabelValueUnit("SD pulse length", Len(v), Symbol(9), 5);
                break;
            case 4:
                if (t == 2)
                    w.PrintLabelValueUnit("SD sampling length", Len(v), U, 5);
                else if (t == 3)
                    w.PrintLabelValueUnit("SD sampling frequency",
                                          Formats::Fixed(v != 0.0 ? soundVelocity * 0.0005 / v : v, f.speed), "kHz", 5);
                break;
            case 6: w.PrintLabelValueUnit("SD sound velocity", Formats::Fixed(v, f.speed), U + "/s", 5); break;
            case 7:
                if (t == 1)
                    w.PrintLabelValueUnit("SD beam range", Len(v), U, 5);
                break;
            case 8:
                if (t == 1)
                    w.PrintLabelValueUnit("SD beam angle", Ang(v), Symbol(3), 5);
                break;
            case 10: w.PrintLabelValueUnit("SD roll offset", Ang(v), Symbol(3), 5); break;
            case 11: w.PrintLabelValueUnit("SD roll stabilization", Ang(v), Symbol(3), 5); break;
            case 13: w.PrintLabelValueUnit("SD pitch offset", Ang(v), Symbol(3), 5); break;
            case 14: w.PrintLabelValueUnit("SD pitch stabilization", Ang(v), Symbol(3), 5); break;
            case 16: w.PrintLabelValueUnit("SD heading offset", Ang(v), Symbol(3), 5); break;
            case 17: w.PrintLabelValueUnit("SD heave compensation", Len(v), U, 5); break;
            default: break;
            }
        }
    }

    void VelocityModeLine(std::int32_t mode, double given, const std::string& unit)
    {
        if (mode == 0)
            w.PrintLabelValue("Use sound velocity from unit", "Yes", 5);
        else if (mode == 1)
            w.PrintLabelValueUnit("Use given sound velocity", FitNumber(Formats::Fixed(given, f.speed), 7), unit, 5);
        else if (mode == 2)
            w.PrintLabelValue("Use sound velocity from profile", "Yes", 5);
    }

    void MultibeamPrinter(const sSysEntry& e)
    {
        if (!Any(220))
            return;
        const sP2Block* b = docblock::FindByKeys(doc.items, 220, e.SystemId(), -1, -1);
        if (!b)
            return;
        const auto m = ReadRecord<Codecs::MultibeamRecord>(*b);
        const auto F = [](float v) { return static_cast<double>(v); };
        const bool dual = m.setup == Codecs::MultibeamRecord::kSeparateTxRx;
        const auto nodePrinter = [&](std::int32_t id, const std::string& suffix) {
            if (const sP2Block* n = docblock::FindByKeys(doc.items, 201, id, -1, -1))
                VariableNodePrinter(n, suffix, 5, false);
        };
        nodePrinter(m.txNode, dual ? "TX" : "");
        if (dual)
            nodePrinter(m.rxNode, "RX");
        w.PrintLabelValue("Description", TrimRightBlanks(e.Name()), 5);
        const sP2Block* tx = docblock::FindByKeys(doc.items, 201, m.txNode, -1, -1);
        const std::string owner = tx ? doc.GetOwnerObjectName(ReadRecord<Codecs::VariableNode>(*tx).objectId2) : std::string();
        w.PrintLabelValue("Object", owner.empty() ? "Undefined" : owner, 5);
        w.PrintLabelValue("Number of transducers", dual ? "Dual" : "Single", 5);
        const std::string deg = Symbol(3);
        struct Transducer {
            const char* label;
            std::int32_t node;
            float heading, roll, pitch;
        };
        const Transducer transducers[] = {{"Transducer node TX", m.txNode, m.txHeading, m.txRoll, m.txPitch},
                                          {"Transducer node RX", m.rxNode, m.rxHeading, m.rxRoll, m.rxPitch}};
        for (int k = 0; k < (dual ? 2 : 1); ++k) {
            const Transducer& t = transducers[k];
            w.PrintLabelValue(t.label, doc.GetNodeName(t.node), 5);
            w.PrintLabelValueUnit("Heading offset", Ang(F(t.heading)), deg, 5);
            w.PrintLabelValueUnit("Roll offset", Ang(F(t.roll)), deg, 5);
            w.PrintLabelValueUnit("Pitch offset", Ang(F(t.pitch)), deg, 5);
        }
        w.DrawRule();
        w.PrintLabelValue("Unit is roll stabilized", YesNo(m.rollStabilised != 0), 5);
        w.PrintLabelValue("Unit is pitch stabilized", YesNo(m.pitchStabilised != 0), 5);
        w.PrintLabelValue("Unit is heave compensated", YesNo(m.heaveCompensated != 0), 5);
        w.PrintLabelValue("Beam steering (flat transducer)", YesNo(F(m.minSteering) < 180.0), 5);
        w.PrintLabelValueUnit("Beam angle width along", Ang(F(m.beamAlong)), deg, 5);
        w.PrintLabelValueUnit("Beam angle width across", Ang(F(m.beamAcross)), deg, 5);
        w.PrintLabelValue("Maximum number of beams per ping", std::to_string(m.maxBeams), 5);
        VelocityModeLine(m.velocitySource, F(m.velocity), GetUnitAbbreviationPerSecond(0, false, doc.units));
        w.DrawRule();
        const std::string slot = Shown(m.slot);
        if (!slot.empty()) {
            w.PrintLabelValue("Slot", slot, 5);
            w.DrawRule();
        }
        // The unit code does not count for a multibeam: its accuracies are in survey units.
        SdLines(AccuracyAt(*b, Codecs::MultibeamRecord::kAccuracyOffset), 0, 20, F(m.velocity));
    }

    void MultiTransducerPrinter(const sSysEntry& e)
    {
        const sP2Block* b = docblock::FindByKeys(doc.items, 221, e.SystemId(), -1, -1);
        if (!b)
            return;
        const auto m = ReadRecord<Codecs::MultiTransducerRecord>(*b);
        w.DrawTextAt(TrimRightBlanks(TrimLeftBlanks(e.Name())), 1);
        std::vector<Codecs::TransducerNodeRecord> transducers;
        docblock::ForEachBlock(doc.items, 171, [&](const sP2Block& t, int) {
            auto transducer = ReadRecord<Codecs::TransducerNodeRecord>(t);
            if (transducer.systemId == m.systemId)
                transducers.push_back(std::move(transducer));
        });
        std::string owner;
        if (!transducers.empty())
            if (const sP2Block* n = docblock::FindByKeys(doc.items, 201, transducers.front().node, -1, -1))
                owner = TrimRightBlanks(TrimLeftBlanks(doc.GetOwnerObjectName(ReadRecord<Codecs::VariableNode>(*n).objectId2)));
        w.PrintLabelValue("H9101 record   Multitransducer Echosounder definition", owner.empty() ? "Undefined" : owner, 5);
        const std::string deg = Symbol(3);
        w.PrintLabelValue("Number of transducers", std::to_string(m.transducers), 5);
        w.PrintLabelValueUnit("Heading offset", Ang(m.headingOffset), deg, 5);
        w.PrintLabelValueUnit("Roll offset", Ang(m.rollOffset), deg, 5);
        w.PrintLabelValueUnit("Pitch offset", Ang(m.pitchOffset), deg, 5);
        w.DrawRule();
        const std::string slot = Shown(m.slot);
        if (!slot.empty()) {
            w.PrintLabelValue("Slot", slot, 5);
            w.DrawRule();
        }
        SdLines(AccuracyAt(*b, Codecs::MultiTransducerRecord::kAccuracyOffset), 0, 26, m.velocity);
        w.DrawRule();
        w.PrintLabelValue("Maximum number of transducers", std::to_string(m.transducers), 5);
        w.PrintLabelValue("Unit is roll stabilized", YesNo(m.rollStabilised != 0), 5);
        w.PrintLabelValue("Unit is pitch stabilized", YesNo(m.pitchStabilised != 0), 5);
        w.PrintLabelValue("Unit is heave compensated", YesNo(m.heaveCompensated != 0), 5);
        w.PrintLabelValueUnit("Beam angle width", Ang(m.beamWidth), deg, 5);
        VelocityModeLine(m.velocitySource, m.velocity, LengthUnit() + "/s");
        w.DrawRule();
        w.PrintHeading(3, "Connected Nodes", 0);
        for (const auto& t : transducers)
            if (const sP2Block* n = docblock::FindByKeys(doc.items, 201, t.node, -1, -1)) {
                const std::string name = NodeName(*n);
                if (!name.empty())
                    w.DrawTextAt(name, 1, false);
                w.PrintRightLabelValueUnit("Slot 1", Shown(t.slot), "");
                w.EndBlock(false);
            }
        w.DrawRule();
        const auto mode = m.bendingMode;
        w.PrintLabelValue("Correction Mode",
                          mode == 0   ? "No Correction Applied"
                          : mode == 1 ? "Enabled - Absolute Input"
                          : mode == 2 ? "Enabled - Delta Input (Obs 1 - Obs 2)"
                                      : "Undefined",
                          5);
        w.DrawRule();
    }

    void SidescanPrinter(const sSysEntry& e)
    {
        const sP2Block* b = docblock::FindByKeys(doc.items, 173, e.SystemId(), -1, -1);
        if (!b)
            return;
        const auto m = ReadRecord<Codecs::SideScanRecord>(*b);
        const auto orUndefined = [](const std::string& t) { return t.empty() ? std::string("Undefined") : t; };
        w.PrintLabelValue("Manufacturer", orUndefined(SideScanManufacturerName(m.manufacturer)), 5);
        w.PrintLabelValue("Model", orUndefined(SideScanModelName(m.manufacturer, m.model)), 5);
        w.PrintLabelValue("Number of beams", std::to_string(m.maxBeams), 5);
        w.PrintLabelValue("Number of channels", std::to_string(m.channels), 5);
        std::string associated = "None (Stand Alone)";
        if (m.sidescanType != 1) {
            associated = "Undefined";
            if (const sP2Block* mb = docblock::FindByKeys(doc.items, 220, m.multibeam, -1, -1))
                if (const sSysEntry* owner = doc.FindSystemEntry(ReadRecord<Codecs::MultibeamRecord>(*mb).systemId))
                    associated = owner->Name();
        }
        w.PrintLabelValue("Associated multibeam system", associated, 5);
        w.PrintLabelValue("Object location", doc.GetOwnerObjectName(m.objectId), 5);
        if (m.velocitySource == 0)
            w.PrintLabelValue("Use sound velocity from unit", "Yes", 5);
        else if (m.velocitySource == 1)
            w.PrintLabelValueUnit("Use given sound velocity", Formats::Fixed(m.velocity, f.speed), LengthUnit() + "/s", 5);
        w.DrawRule();
        const std::string deg = Symbol(3);
        // The beams of the first sonar of the template, as every channel shows them.
        const auto beams = ReadRecordOr<Codecs::SideScanRecord>(docblock::FirstOfType(doc.items, 173)).maxBeams;
        Each(174, [&](const sP2Block& cb, int) {
            const auto c = ReadRecord<Codecs::SideScanChannelRecord>(cb);
            if (const sP2Block* n = docblock::FindByKeys(doc.items, 201, c.node, -1, -1)) {
                w.PrintLabelValue("Node name", NodeName(*n), 5);
                w.PrintLabelValue("Orientation", SideScanSideName(c.orientation), 5);
            }
            w.PrintLabelValue("Sidescan Sonar Channel:", std::to_string(c.index), 5);
            w.PrintLabelValue("Slot ID", std::to_string(c.slot), 5);
            w.PrintLabelValueUnit("Roll offset", Ang(c.roll), deg, 5);
            w.PrintLabelValueUnit("Pitch offset", Ang(c.pitch), deg, 5);
            w.PrintLabelValueUnit("Heading offset", Ang(c.heading), deg, 5);
            w.PrintLabelValueUnit("Frequency", Formats::Fixed(c.frequency, f.speed), "kHz", 5);
            w.PrintLabelValue("Number of beams", std::to_string(beams), 5);
            w.PrintLabelValueUnit("Horizontal beam width", Ang(c.horizontalBeam), deg, 5);
            w.PrintLabelValueUnit("Vertical beam width", Ang(c.verticalBeam), deg, 5);
            w.PrintLabelValueUnit("Vertical tilt angle", Ang(c.tilt), deg, 5);
            w.DrawRule();
        });
    }

    void SubBottomPrinter(const sSysEntry& e)
    {
        if (const sP2Block* m = docblock::FindByKeys(doc.items, 265, e.SystemId(), -1, -1))
            w.PrintLabelValue("Object location", doc.GetOwnerObjectName(ReadRecord<Codecs::ProfilerRecord>(*m).objectId), 3);
        Each(266, [&](const sP2Block& cb, int) {
            const auto c = ReadRecord<Codecs::ProfilerChannelRecord>(cb);
            if (const sP2Block* n = docblock::FindByKeys(doc.items, 201, c.nodeId, -1, -1))
                w.PrintLabelValue("Node name", NodeName(*n), 5);
            w.PrintLabelValue("Sub Bottom Profiling Channel:", std::to_string(c.index), 5);
            w.PrintLabelValue("Slot ID", Shown(c.slot), 5);
        });
    }

    void CurrentProfilerPrinter(const sSysEntry& e)
    {
        const sP2Block* b = docblock::FindByKeys(doc.items, 262, e.SystemId(), -1, -1);
        if (!b) {
            Undefined();
            return;
        }
        const auto m = ReadRecord<Codecs::AdcpRecord>(*b);
        const auto nodeId = m.nodeId;
        const sP2Block* variable = docblock::FindByKeys(doc.items, 201, nodeId, -1, -1);
        w.PrintLabelValue("Object location",
                          variable ? doc.GetOwnerObjectName(ReadRecord<Codecs::VariableNode>(*variable).objectId2) : "", 5);
        if (variable)
            VariableNodePrinter(variable, {}, 5, false);
        else if (const sP2Block* fixed = docblock::FindByKeys(doc.items, 204, nodeId, -1, -1))
            FixedNodePrinter(fixed, 5);
        const std::string deg = Symbol(3);
        w.PrintLabelValueUnit("Roll offset", Ang(m.roll), deg, 5);
        w.PrintLabelValueUnit("Pitch offset", Ang(m.pitch), deg, 5);
        w.PrintLabelValueUnit("Heading offset", Ang(m.heading), deg, 5);
        w.PrintLabelValue("Maximum number of depth cells", std::to_string(m.maxCells), 5);
        w.DrawRule();
    }

    void Interfacing(const sSysEntry& e)
    {
        const CDriversIO& drivers = doc.drivers;
        const auto driver = e.DriverId();
        const std::string seconds = Symbol(8);
        w.PrintLabelValue("Type", GetSystemTypeName(e.SystemType()), 3);
        std::string description = drivers.GetDescription(driver);
        if (description.empty())
            description = "Unknown driver (" + std::to_string(driver) + ")";
        else if (!e.Text1().empty())
            description = TrimRightBlanks(description) + " (" + e.Text1() + ")";
        w.PrintLabelValue("Driver", description, 3);
        w.PrintLabelValue("Executable and Cmdline", drivers.GetExecutableAndArguments(driver), 3);
        char buf[64];
        const auto fmt = [&](const char* format, auto v) {
            std::snprintf(buf, sizeof buf, format, v);
            return std::string(buf);
        };
        const auto acquisition = [&] {
            w.PrintLabelValue("Acquired by", AcquisitionText(e.GetInt32(688)), 3);
            w.PrintLabelValue("Observation time from", TimeSourceText(e.GetInt32(684)), 3);
        };
        const auto slots = e.GetInt32(48);
        if (drivers.IsSerialDriver(driver)) {
            w.PrintLabelValueUnit("Port", NumberOrNotSet(e.Port()), "", 3);
            w.PrintLabelValueUnit("Baud rate", PositiveOrNotSet(e.IoParam(0)), "", 3, false);
            w.PrintRightLabelValueUnit("Data bits", PositiveOrNotSet(e.IoParam(1)), "");
            static const char* kParity[] = {"None", "Odd", "Even", "Mark", "Space"};
            static const char* kStop[] = {"1", "1.5", "2"};
            const auto parity = e.IoParam(3), stop = e.IoParam(2);
            w.PrintLabelValueUnit("Parity", parity >= 0 && parity <= 4 ? kParity[parity] : parity < 0 ? kNotSet : "",
                                  "", 3, false);
            w.PrintRightLabelValueUnit("Stop bits", stop >= 0 && stop <= 2 ? kStop[stop] : stop < 0 ? kNotSet : "", "");
            w.PrintLabelValueUnit("Update rate", fmt("%7.3f", static_cast<double>(e.UpdateRate())), seconds, 3, false);
            w.PrintRightLabelValueUnit("Latency", fmt("%7.3f", static_cast<double>(e.Latency())), seconds);
            w.DrawRule();
            acquisition();
            w.DrawRule();
            w.PrintLabelValueUnit("Number of slots", NumberOrNotSet(slots), "", 3);
        } else if (drivers.IsNetworkDriver(driver)) {
            const auto kind = drivers.GetWinsocketSwitch(driver);
            const std::string address = IpAddressText(static_cast<std::uint32_t>(e.IoParam(0)));
            if (kind == 1) {
                w.PrintLabelValue("IP address", address, 3);
                w.PrintLabelValueUnit("Update rate", Formats::Fixed(e.UpdateRate(), 3), seconds, 3);
            } else if (kind == 2 || kind == 5) {
                const sSysEntry* other = doc.FindSystemEntry(e.IoParam(2));
                w.PrintLabelValue(kind == 2 ? "Output system" : "Cloned system", other ? other->Name() : "Unknown", 3);
            } else if (kind == 6) {
                w.PrintLabelValue("IP address", address, 3);
            } else if (kind == 7) {
                w.PrintLabelValue("Endpoint", e.Text2(), 3);
            }
            if (kind != 7)
                w.PrintLabelValue("Port", NumberOrNotSet(e.Port()), 3, false);
            w.PrintRightLabelValueUnit("Latency", Formats::Fixed(e.Latency(), 3), seconds);
            w.DrawRule();
            acquisition();
            w.DrawRule();
            w.PrintLabelValue("Number of slots", NumberOrNotSet(slots), 3);
        } else if (drivers.IsDriverTypeZero(driver)) {
            const auto type = e.SystemType();
            if (type == 15 && drivers.GetWinsocketSwitch(driver) == 4) {
                w.PrintLabelValueUnit("Update rate", Formats::Fixed(e.UpdateRate(), 3), seconds, 3);
            } else if (type == 19 || type == 24 || type == 29) {
                w.PrintLabelValueUnit("Update rate", Formats::Fixed(e.UpdateRate(), 3), seconds, 3, false);
                w.PrintRightLabelValueUnit("Latency", Formats::Fixed(e.Latency(), 3), seconds);
                w.DrawRule();
                w.PrintLabelValue("Number of slots", NumberOrNotSet(slots), 3);
            }
        }
        w.DrawRule();
    }

    // ---- magnetic variation ----

    // Record 11: date (year, month, day) at 0, number of grid points at 12, coordinate type at 16,
    // source text at 20. Record 12 (one per grid point): point number at 0, latitude and longitude
    // at 8 and 24, easting and northing at 40 and 48, variation and secular change (floats) at 56 and 60.
    void MagneticVariation()
    {
        const sP2Block* m = docblock::FirstOfType(doc.items, 11);
        if (!m) {
            Undefined();
            w.DrawRule();
            w.EndBlock(true);
            return;
        }
        const auto grid = ReadRecord<Codecs::MagneticVariationGrid>(*m);
        w.PrintLabelValue("Date of magnetic variation", Date(grid.date), 5);
        w.PrintLabelValue("Number of points in grid", std::to_string(grid.pointCount), 5);
        w.PrintLabelValue("Source of magnetic variation", Shown(grid.source), 5);
        w.DrawRule();
        const auto kind = grid.coordinateKind;
        const int points = Each(12, [&](const sP2Block& b, int) {
            const auto p = ReadRecord<Codecs::MagneticVariationRecord>(b);
            w.PrintLabelValue("Point number", std::to_string(p.point), 5);
            if (kind == 1 || kind == 9) {
                w.PrintLabelValueUnit("Easting", Crd(p.easting), LengthUnit(), 5);
                w.PrintLabelValueUnit("Northing", Crd(p.northing), LengthUnit(), 5);
            } else {
                DmsLine("Latitude", p.latitude);
                DmsLine("Longitude", p.longitude);
            }
            w.PrintLabelValueUnit("Magnetic variation", Ang(p.variation), Symbol(3), 5);
            w.PrintLabelValueUnit("Secular change", Ang(p.secularChange), Symbol(17), 5);
        });
        if (points > 0)
            w.DrawRule();
        w.EndBlock(true);
    }

    // ---- objects and gun arrays ----

    static std::string CountLabel(const std::string& text)
    {
        // "Number of streamers" -> "Streamers"
        std::string label = text.size() > 10 ? text.substr(10) : text;
        if (!label.empty())
            label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
        return label;
    }

    static std::string Count(std::int32_t v)
    {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%3d", v);
        return buf;
    }

    // The outline points (28-byte images) of an object item whose head record is `head` (166 or 267).
    std::vector<std::uint8_t> ObjectShapePoints(const sItemData& item, const sP2Block& head) const
    {
        CHdrList list;
        const auto add = [&](const sP2Block& b) {
            // Short records are read as zero-filled to their full size.
            const auto bytes = PaddedBytes(b, static_cast<std::size_t>(std::max(GetHeaderRecordSize(b.type), 0)));
            list.AddEntry(b.type, static_cast<std::int32_t>(bytes.size()), bytes.data());
        };
        add(head);
        if (head.type == 267 && item.blocks)
            for (const sP2Block& b : *item.blocks)
                if ((b.type == 268 || b.type == 269 || b.type == 270) && b.data)
                    add(b);
        std::vector<std::uint8_t> points;
        list.ReadObjectShapePoints(ReadRecord<Codecs::OutlineHeader>(head).objectId, points);
        return points;
    }

    void OutlineTable(const std::vector<std::uint8_t>& points)
    {
        w.PrintTableRow({"SHAPE", "Point", "X", "Y", "Z", "Pen", "Fill", "Style"}, 4, 2);
        static const char* kStyles[] = {"Solid", "Dash", "Dot", "Dash Dot", "Dash Dot Dot"};
        using Codecs::OutlinePoint;
        const std::size_t count = points.size() / OutlinePoint::kSize;
        for (std::size_t i = 0; i < count; ++i) {
            const auto p = OutlinePoint::Read(std::span(points).subspan(i * OutlinePoint::kSize, OutlinePoint::kSize));
            const auto number = [](double v) { return Formats::Fixed(v, 3); };
            w.PrintTableRow({"", std::to_string(i + 1), number(p.x), number(p.y), number(p.z), p.first != 0 ? "Up" : "Down",
                             p.filled != 0 ? "On" : "Off",
                             p.penStyle >= 0 && p.penStyle <= 4 ? kStyles[p.penStyle] : "Unknown"},
                            4, 2);
        }
    }

    // Record 166 or 267: object id at 0, name at 4, the counts of what the object carries in words 11 to 18.
    void ObjectPrinter(const sItemData& item, const sP2Block& b)
    {
        const auto outline = ReadRecord<Codecs::OutlineHeader>(b);
        w.DrawTextAt(TrimRightBlanks(TrimLeftBlanks(Shown(outline.name))), 1);
        const std::pair<std::pair<const char*, int>, std::pair<const char*, int>> kCounts[] = {
            {{"Number of streamers", 11}, {"Number of gun arrays", 12}},
            {{"Number of buoys", 13}, {"Number of echosounders", 14}},
            {{"Number of satellite receivers", 17}, {"Number of USBL systems", 16}},
            {{"Number of network nodes", 18}, {"Number of P/R/H sensors", 15}},
        };
        // Counted from the items, as the next save will store them in words 11 to 18.
        const std::array<std::int32_t, 8> current = doc.CountObjectContents(outline.objectId2);
        const auto count = [&](int word) { return Count(current[static_cast<std::size_t>(word - 11)]); };
        for (const auto& [left, right] : kCounts) {
            w.PrintLabelValue(CountLabel(left.first), count(left.second), 3, false);
            w.PrintRightLabelValue(CountLabel(right.first), count(right.second));
        }
        w.DrawRule();
        const auto id = outline.objectId;
        const sP2Block* objectBlock = docblock::FindByKeys(doc.items, recObjectParameters, id, -1, -1);
        const auto object = ReadRecordOr<Codecs::ObjectRecord>(objectBlock);
        const auto type = objectBlock ? object.type : 0;
        if (type < 10) {
            const std::string L = LengthUnit();
            if (const sP2Block* tb = docblock::FindByKeys(doc.items, 33, id, -1, -1)) {
                const auto t = ReadRecord<Codecs::ObjectTimeCorrection>(*tb);
                w.PrintLabelValueUnit("Correction to GMT (UTC)", Formats::Fixed(t.hoursToUtc, 3), "h", 5);
                w.PrintLabelValueUnit("Correction to master vessel's time", Formats::Fixed(t.secondsToMaster, 3), "s", 5);
            }
            if (objectBlock) {
                w.PrintLabelValueUnit("Height above draft reference", Len(object.heightAboveDraftReference), L, 5);
                const std::string reference = Shown(object.description);
                if (!reference.empty())
                    w.PrintLabelValue("Description of reference point", reference, 5);
            }
            const auto optionalText = [&](ItemBlockType t, const char* label) {
                if (const sP2Block* x = docblock::FindByKeys(doc.items, t, id, -1, -1)) {
                    const std::string text = Shown(ReadRecord<Codecs::ObjectText>(*x).text);
                    if (!text.empty())
                        w.PrintLabelValue(label, text, 5);
                }
            };
            optionalText(30, "Description of steered point");
            optionalText(31, "Onboard navigation systems");
            if (docblock::FindByKeys(doc.items, 32, id, -1, -1))
                Each(32, [&](const sP2Block& qb, int) {
                    const auto q = ReadRecord<Codecs::ObjectQualityTypes>(qb);
                    if (q.objectId != id)
                        return;
                    const std::string text = Shown(q.text);
                    w.PrintLabelValue("Quality indicator types", text.empty() ? "Undefined" : text, 5);
                });
        }
        const std::vector<std::uint8_t> points = ObjectShapePoints(item, b);
        if (!points.empty()) {
            w.DrawRule();
            OutlineTable(points);
        }
        w.DrawRule();
    }

    void Objects()
    {
        int index = 0;
        for (const ItemBlockType type : {ItemBlockType(166), ItemBlockType(267)})
            for (const sItemData& item : doc.items) {
                if (!item.blocks)
                    continue;
                for (const sP2Block& b : *item.blocks)
                    if (b.type == type && b.data) {
                        ObjectPrinter(item, b);
                        w.EndBlock(index++ == 0);
                    }
            }
    }

    // Record 168: towing object at 0, name at 4, array id at 40, the counts in words 12 to 15;
    // its tow record 54 holds the tow point offsets on the towing body (8), in the sea (20) and the
    // local offsets to the array's centre (32).
    void GunArrays()
    {
        int index = 0;
        Each(168, [&](const sP2Block& g, int) {
            const auto array = ReadRecord<Codecs::GunArray>(g);
            const sP2Block* towBlock = docblock::FindByKeys(doc.items, 54, array.towingObjectId, array.arrayId, -1);
            if (!towBlock)
                return;
            const auto tow = ReadRecord<Codecs::GunArrayParameters>(*towBlock);
            w.DrawTextAt(TrimRightBlanks(TrimLeftBlanks(Shown(array.name))), 1);
            w.PrintLabelValue("Towed by", "Undefined", 5);
            // Counted from the items, as the next save will store them in words 12 to 15.
            std::array<std::int32_t, 4> counts{};
            for (const sItemData& item : doc.items)
                if (docblock::Block(item, 168) == &g)
                    counts = doc.CountGunArrayContents(item);
            w.PrintLabelValue("Number of buoys", Count(counts[0]), 5);
            w.PrintLabelValue("Number of satellite receivers", Count(counts[1]), 5);
            w.PrintLabelValue("Number of network nodes", Count(counts[2]), 5);
            w.PrintLabelValue("Number of depth sensors", Count(counts[3]), 5);
            static const char* kOffsets[] = {"Offset A to towpoint on towing body", "Offset B to towpoint on towing body",
                                             "Offset Z to towpoint on towing body", "Offset A to towpoint in sea",
                                             "Offset B to towpoint in sea",         "Offset Z to towpoint in sea",
                                             "Local offset A to CGA",               "Local offset B to CGA"};
            const float offsets[] = {tow.towPointVessel[0], tow.towPointVessel[1], tow.towPointVessel[2],
                                     tow.towPointSea[0],    tow.towPointSea[1],    tow.towPointSea[2],
                                     tow.centreOffset[0],   tow.centreOffset[1]};
            for (std::size_t i = 0; i < 8; ++i)
                w.PrintLabelValueUnit(kOffsets[i], Len(offsets[i]), LengthUnit(), 5);
            w.DrawRule();
            w.EndBlock(index++ == 0);
        });
    }

    // ---- satellite and position navigation systems ----

    void SatelliteSystemPrinter(const sSysEntry& e)
    {
        if (!Any(gc::blockDatumKey)) {
            Undefined();
            w.DrawRule();
            return;
        }
        Each(gc::blockDatumKey, [&](const sP2Block& r, int) {
            const auto satellite = ReadRecord<gc::DatumKeyRecord>(r);
            if (satellite.key != e.SystemKey(0))
                return;
            const sP2Block* datum = docblock::FindByKeys(doc.items, 13, satellite.datumId, -1, -1);
            w.PrintLabelValue("Position datum",
                              datum ? doc.GetDatumText(ReadRecord<gc::DatumRecord>(*datum).id, 13, 1) : "Undefined", 3);
            const auto optional = [&](const char* label, const std::string& text) {
                if (!text.empty())
                    w.PrintLabelValue(label, text, 3);
            };
            optional("Satellite system name", satellite.shortName);
            optional("Differential system name", satellite.differentialName);
            optional("Differential system operator", satellite.differentialOperator);
            optional("Software description", satellite.software);
            w.DrawRule();
        });
    }

    // The receiver's height lines: horizontal datum, vertical datum and height level with their model files,
    // height offset; the fields lie at the given offsets of the record's height reference.
    void ReceiverHeightLines(const Codecs::PositionRecord& position, std::int32_t kind, const std::string& unit)
    {
        const auto h = gc::HeightReferenceRecord::Read(position.heightReference);
        w.PrintLabelValue("Horizontal datum", doc.GetDatumText(h.datum, kind, 0), 3);
        w.PrintLabelValue("Vertical datum", doc.GetHeightReferenceText(h.geoidModel, h.datum, kind), 3, false);
        w.DrawTextAt(doc.GetGeoidModelFileText(h.geoidModel, &h.geoidFile), 5);
        w.PrintLabelValue("Height level", doc.GetLevelModelName(h.levelModel), 3, false);
        w.DrawTextAt(doc.GetLevelModelFileText(h.levelModel, &h.levelFile), 5);
        w.PrintLabelValueUnit("Height offset", Crd(h.offset), unit, 3);
        w.DrawRule();
    }

    // The receiver record: 258 (current), else 205, else 73 (oldest), found on the system's three keys.
    void SatelliteReceiverPrinter(const sSysEntry& e)
    {
        const auto k0 = e.SystemKey(0), k1 = e.SystemKey(1), k2 = e.SystemKey(2);
        const sP2Block* A = docblock::FindByKeys(doc.items, 258, k0, k1, k2);
        const sP2Block* B = A ? nullptr : docblock::FindByKeys(doc.items, 205, k0, k1, k2);
        const sP2Block* E = A || B ? nullptr : docblock::FindByKeys(doc.items, 73, k0, k1, k2);
        const sP2Block* r = A ? A : B ? B : E;
        if (!r) {
            Undefined();
            w.DrawRule();
            return;
        }
        const auto p = ReadPosition(*r);
        const std::string L = LengthUnit();
        w.PrintLabelValue("Receiver number", std::to_string(p.receiver), 3);
        w.PrintLabelValue("Receiver description", Shown(p.name), 3);
        w.PrintLabelValue("Node identifier", doc.GetNodeName(p.node), 3);
        w.PrintLabelValue("Object location", doc.GetOwnerObjectName(p.objectId), 3);
        w.PrintLabelValueUnit("X  (Stbd = Positive):", Len(p.nodeOffsets[0]), L, 3);
        w.PrintLabelValueUnit("Y  (Bow = Positive):", Len(p.nodeOffsets[1]), L, 3);
        w.PrintLabelValueUnit("Z  (Up = Positive):", Len(p.nodeOffsets[2]), L, 3);
        // An antenna without a variable node record has no a-priori SD of its own.
        if (const sP2Block* n = docblock::FindByKeys(doc.items, 201, p.node, -1, -1))
            w.PrintLabelValueUnit("A-priori SD", Len(ReadRecord<Codecs::VariableNode>(*n).sd[2]), L, 3);
        else
            w.PrintLabelValue("A-priori SD", "Undefined", 3);
        w.DrawRule();
        if (A) {
            const auto code = p.unit;
            const std::string U = GetUnitDisplayAbbreviation(code, true, doc.units);
            const std::string sdLat = Crd(p.sdHorizontal), sdLon = Crd(p.sdHorizontalCopy);
            if (p.gridFlag == 0) {
                w.PrintLabelValueUnit("SD latitude", sdLat, U, 3);
                w.PrintLabelValueUnit("SD longitude", sdLon, U, 3);
            } else {
                w.PrintLabelValueUnit("SD Rechtswert", sdLon, U, 3);
                w.PrintLabelValueUnit("SD Hochwert", sdLat, U, 3);
            }
            w.PrintLabelValueUnit("SD height", Crd(p.sdVertical), U, 3);
            w.DrawRule();
            w.PrintLabelValue("Measurement unit", GetUnitDisplayName(code, false, doc.units), 3);
            w.DrawRule();
            ReceiverHeightLines(p, 258, U);
        } else if (B) {
            w.PrintLabelValueUnit("SD latitude", Crd(p.sdHorizontal), L, 3);
            w.PrintLabelValueUnit("SD longitude", Crd(p.sdHorizontalCopy), L, 3);
            w.PrintLabelValueUnit("SD height", Crd(p.sdVertical), L, 3);
            w.DrawRule();
            ReceiverHeightLines(p, 205, L);
        } else if (const sP2Block* d = docblock::FindByKeys(doc.items, 13, p.datumId - 3, -1, -1)) {
            w.PrintLabelValue("Position datum", doc.GetDatumText(ReadRecord<gc::DatumRecord>(*d).id, 13, 1), 3);
            w.DrawRule();
        }
    }

    // Record 72 (one per reference station of a satellite system): system key at 0, name at 8, latitude and
    // longitude at 24 and 40, spheroidal height and geoid separation (floats) at 56 and 60, geoidal model at 64.
    void ConnectedReferenceStations(const sSysEntry& e)
    {
        if (!Any(72)) {
            Undefined();
            w.DrawRule();
            return;
        }
        const std::string metre = Symbol(0);
        Each(72, [&](const sP2Block& b, int) {
            const auto s = ReadRecord<Codecs::DgpsStationRecord>(b);
            if (s.systemKey != e.SystemKey(0))
                return;
            w.DrawTextAt(Shown(s.name), 1);
            DmsLineAt("Latitude ", s.latitude, 3);
            DmsLineAt("Longitude", s.longitude, 3);
            w.PrintLabelValueUnit("Spheroidal height", Crd(s.height), metre, 3);
            w.PrintLabelValueUnit("Geoid-ellipsoid separation", Crd(s.separation), metre, 3);
            const std::string model = Shown(s.geoidModel);
            if (!model.empty())
                w.PrintLabelValue("Geoidal model", model, 3);
            w.DrawRule();
        });
    }

    // ---- other connections of a system ----

    // Reference stations (record 200) of a differential corrections system.
    void CorrectionSources(const sSysEntry& e)
    {
        if (!Any(200))
            return;
        const auto slots = e.GetInt32(48);
        Each(200, [&](const sP2Block& b, int) {
            const auto r = ReadRecord<Codecs::ReferenceStationRecord>(b);
            if (r.systemId != e.SystemId())
                return;
            w.DrawTextAt(TrimRightBlanks(TrimLeftBlanks(Shown(r.name))), 1);
            SlotLines(slots, r.slot1, r.slot2);
        });
        w.DrawRule();
    }

    // Record 138: the system's key at 0, the flags of ports 1 to 8 in words 1 to 8.
    void ClosurePorts(const sSysEntry& e)
    {
        Each(138, [&](const sP2Block& b, int) {
            const auto c = ReadRecord<Codecs::ClosureRecord>(b);
            if (c.systemId != e.SystemId())
                return;
            bool any = false;
            for (std::size_t port = 1; port <= Codecs::ClosureRecord::kPorts; ++port)
                if (c.ports[port - 1] != 0) {
                    w.PrintLabelValueUnit("Port " + std::to_string(port), "Used", "", 3);
                    any = true;
                }
            if (!any)
                w.DrawTextAt("Unused", 1);
            w.DrawRule();
        });
    }

    // Record 140: the system's key at 0 and six corrections (floats) from 4; record 141: the system's key
    // at 0, a reflector node at 4 and its two corrections (floats) at 8 and 12.
    void OpticalCorrections(const sSysEntry& e)
    {
        const std::string metre = Symbol(0);
        const auto value = [](float v) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%8.3f", static_cast<double>(v));
            return std::string(buf);
        };
        static const char* kLines[] = {"H0:  dH  Minilir optical axis - Station node height",
                                       "H1:  dH  Fennel optical axis - Minilir optical axis",
                                       "C2:  dL  Fennel system / prism delay correction",
                                       "C3:  dL  Fennel vertical axis - Minilir vertical axis",
                                       "C4:  dL  Fennel prism - Minilir spot  (reflector unit)",
                                       "H5:  dH  Fennel prism - Minilir spot  (reflector unit)"};
        Each(Codecs::OpticalCorrectionsRecord::kId, [&](const sP2Block& c, int) {
            const auto optical = ReadRecord<Codecs::OpticalCorrectionsRecord>(c);
            if (optical.systemId != e.SystemId())
                return;
            for (std::size_t i = 0; i < optical.corrections.size(); ++i)
                w.PrintLabelValueUnit(kLines[i], value(optical.corrections[i]), metre, 7);
            w.DrawRule();
        });
        Each(Codecs::ReflectorCorrectionRecord::kId, [&](const sP2Block& c, int) {
            const auto reflector = ReadRecord<Codecs::ReflectorCorrectionRecord>(c);
            if (reflector.systemId != e.SystemId())
                return;
            const auto node = reflector.node;
            std::string name = "Undefined";
            if (const sP2Block* f = docblock::FindByKeys(doc.items, 204, node, -1, -1))
                name = TrimRightBlanks(TrimLeftBlanks(ReadRecord<gc::FixedNodeRecord>(*f).name));
            else if (const sP2Block* v = docblock::FindByKeys(doc.items, 201, node, -1, -1))
                name = TrimRightBlanks(TrimLeftBlanks(NodeName(*v)));
            const float corrections[] = {reflector.length, reflector.height};
            for (std::size_t i = 0; i < 2; ++i) {
                std::string label = kLines[4 + i];
                label = label.substr(0, label.find('(')) + "(" + name + ")";
                w.PrintLabelValueUnit(label, value(corrections[i]), metre, 7);
            }
            w.DrawRule();
        });
    }

    void Systems()
    {
        const bool anyDescription = Any(Codecs::SystemDescriptionRecord::kId);
        for (const sItemData& item : doc.items) {
            if (item.type != typeSystem && item.type != typeObjectSystem)
                continue;
            const sSysEntry& e = item.sys;
            if (IsComputedSystemRecord(&e))
                continue;
            w.DrawHeading(1, GetSystemTypeName(e.SystemType()), 2);
            const std::string name = TrimRightBlanks(TrimLeftBlanks(e.Name()));
            if (!name.empty()) {
                w.DrawTextAt(name, 1);
                w.DrawRule();
            }
            if (anyDescription) {
                w.DrawTextAt("", 1);
                const sP2Block* d =
                    docblock::FindByKeys(doc.items, Codecs::SystemDescriptionRecord::kId, e.SystemId(), -1, -1);
                w.DrawTextAt(d ? Shown(ReadRecord<Codecs::SystemDescriptionRecord>(*d).description) : "Undefined", 1);
                w.DrawRule();
            }
            w.PrintHeading(3, "Interfacing", 0);
            Interfacing(e);
            if (e.SystemType() == 1 || e.SystemType() == 35) {
                w.PrintHeading(3, "System Parameters", 0);
                SingleBeamPrinter(e);
            } else if (e.SystemType() == 2) {
                w.PrintHeading(3, "System Parameters", 0);
                UsblPrinter(e);
                w.PrintHeading(3, "Connected Targets", 0);
                UsblTargets(e);
            } else if (e.SystemType() == 3) {
                w.PrintHeading(3, "System Parameters", 0);
                MotionSensorPrinter(e);
            } else if (const int t = e.SystemType(); t == 5 || t == 10 || t == 11 || t == 12 || t == 22 || t == 23 ||
                                                      t == 24 || t == 30 || t == 31 || t == 36 || t == 37 || t == 38 ||
                                                      t == 39 || t == 40 || t == 42) {
                if (t == 11 || t == 12) {
                    w.PrintHeading(3, "Satellite System", 2);
                    SatelliteSystemPrinter(e);
                    w.PrintHeading(3, "Satellite Receiver", 2);
                    SatelliteReceiverPrinter(e);
                }
                if (t == 11) {
                    w.PrintHeading(3, "Connected Reference Stations", 0);
                    ConnectedReferenceStations(e);
                }
                w.PrintHeading(3, "Connected Observations", 0);
                ConnectedObservations(e);
                w.PrintHeading(3, "Connected Nodes", 0);
                ConnectedNodes(e);
                if (e.DriverId() == 100081) {
                    w.PrintHeading(3, "Corrections", 0);
                    OpticalCorrections(e);
                }
            } else if (e.SystemType() == 13) {
                w.PrintHeading(3, "Connected Differential Correction Sources", 0);
                CorrectionSources(e);
            } else if (e.SystemType() == 17) {
                w.PrintHeading(3, "Closure Parameters", 0);
                ClosurePorts(e);
            } else if (e.SystemType() == 29) {
                w.PrintHeading(3, "System Parameters", 0);
                DredgingPrinter(e);
            } else if (e.SystemType() == 33) {
                ArpaPrinter(e);
            } else if (const int type = e.SystemType(); type == 20 || type == 26 || type == 27 || type == 44 || type == 45) {
                w.PrintHeading(3, "System Parameters", 0);
                if (type == 20)
                    MultibeamPrinter(e);
                else if (type == 26)
                    MultiTransducerPrinter(e);
                else if (type == 27)
                    SidescanPrinter(e);
                else if (type == 44)
                    SubBottomPrinter(e);
                else
                    CurrentProfilerPrinter(e);
            }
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
        MagneticVariation();
        w.PrintHeading(2, "Datum", 1);
        Datums();
        w.PrintHeading(2, "Datum Shift", 1);
        DatumShifts();
        w.PrintHeading(2, "Chart Datum / Vertical Datum", 2);
        VerticalDatum();
        w.PrintHeading(2, "Projection", 2);
        Projections();
        w.PrintHeading(2, "Local Construction Grid", 2);
        ConstructionGrid();
        w.PrintHeading(1, "Offset Convention", 0);
        OffsetConvention(2);
        w.PrintHeading(1, "Velocity Profile", 1);
        VelocityProfiles();
        w.PrintHeading(0, "Object", 1);
        w.PrintHeading(1, "General Summary", 3);
        OffsetConvention(1);
        w.PrintHeading(1, "Vessel", 1);
        Objects();
        w.PrintHeading(1, "Gun Array", 1);
        GunArrays();
        w.EndBlock(true);
        w.PrintHeading(0, "Network", 1);
        w.PrintHeading(1, "Fixed Node", 1);
        FixedNodes();
        w.PrintHeading(1, "Variable Node", 1);
        VariableNodes();
        w.PrintHeading(1, "Observation", 1);
        Observations();
        w.PrintHeading(1, "Reference Station", 1);
        ReferenceStations();
        w.PrintHeading(1, "ATT Node", 1);
        AttNodes();
        w.EndBlock(true);
        w.PrintHeading(0, "System", 1);
        w.EndBlock(true);
        Systems();
    }
};

}  // namespace

ReportLayout BuildTemplateReport(const CTamsoraDoc& doc, const ReportMetrics& metrics,
                                 const IShiftCatalogue* shifts, const Tides::AttStationEnvironment* tideStations,
                                 const IPredefinedSystems* predefined)
{
    ReportWriter writer(metrics);
    Sections sections{doc, writer, {}, shifts, tideStations, predefined};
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
