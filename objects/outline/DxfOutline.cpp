#include "objects/outline/DxfOutline.h"

#include "foundation/geometry/NumericFunctions.h"
#include "platform/Prompt.h"
#include "platform/units/SurveyUnits.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace Zel::Objects {

namespace {

const char* const kUnitNames[] = {
    "Inches",      "Feet",        "Miles",      "Millimeters",    "Centimeters",     "Meters",
    "Kilometers",  "Microinches", "Mils",       "Yards",          "Angstroms",       "Nanometers",
    "Microns",     "Decimeters",  "Dekameters", "Hectometers",    "Gigameters",      "Astronomical",
    "Light years", "Parsecs",     "US Survey Feet", "US Survey Inch", "US Survey Yard", "US Survey Mile",
};
constexpr int kInsMillimeters = 4, kInsCentimeters = 5, kInsMeters = 6;

std::string Format(const char* format, const std::string& a, const std::string& b = {})
{
    const int n = std::snprintf(nullptr, 0, format, a.c_str(), b.c_str());
    std::string s(static_cast<std::size_t>(std::max(n, 0)), '\0');
    std::snprintf(s.data(), s.size() + 1, format, a.c_str(), b.c_str());
    return s;
}

std::array<double, 3> FromViewPlane(const std::array<double, 3>& p, int view)
{
    switch (view) {
    case DxfSide: return {p[2], p[0], p[1]};
    case DxfAft: return {p[0], p[2], p[1]};
    default: return p;
    }
}

bool VariesOnlyIn(const DrawingLine& line, int axis)
{
    if (line.vertices.size() < 2)
        return false;
    const auto& f = line.vertices.front();
    bool varies = false;
    for (const auto& v : line.vertices) {
        for (int a = 0; a < 3; ++a)
            if (a != axis && v[a] != f[a])
                return false;
        varies = varies || v[axis] != f[axis];
    }
    return varies;
}

} // namespace

std::string DescribeDrawingUnit(int code)
{
    if (code == kInsMeters)
        return {};
    if (code < 1 || code > 24)
        return "Unit scaling is set to Undefined (not supported)";
    std::string text = std::string("Unit scaling is set to ") + kUnitNames[code - 1];
    if (code != kInsMillimeters && code != kInsCentimeters)
        text += " (not supported)";
    return text;
}

double DrawingUnitMeters(int code)
{
    switch (code) {
    case kInsMillimeters: return 0.001;
    case kInsCentimeters: return 0.01;
    case kInsMeters: return 1.0;
    default: return 0.0;
    }
}

DxfOutlineExchange::DxfOutlineExchange(IDrawingExchange& io, IPrompt& prompt, double surveyUnitMeters,
                                       std::string surveyUnitName)
    : m_io(io), m_prompt(prompt), m_surveyUnitMeters(surveyUnitMeters), m_surveyUnitName(std::move(surveyUnitName))
{
}

std::vector<OutlinePolyline> DxfOutlineExchange::CollectPolylines(const Drawing& drawing, const DxfSettings& s)
{
    std::vector<OutlinePolyline> out;
    for (int view = 0; view < 3 && view < static_cast<int>(s.views.size()); ++view) {
        const DxfViewSettings& v = s.views[static_cast<std::size_t>(view)];
        for (const DrawingLayer& layer : drawing.layers) {
            if (layer.id != v.layerIndex)
                continue;
            for (const DrawingLine& line : layer.lines) {
                if ((s.excludeXOnly && VariesOnlyIn(line, 0)) || (s.excludeYOnly && VariesOnlyIn(line, 1)) ||
                    (s.excludeZOnly && VariesOnlyIn(line, 2)))
                    continue;
                OutlinePolyline poly;
                std::optional<std::array<double, 3>> kept;
                for (std::array<double, 3> p : line.vertices) {
                    p[0] += v.shift1;
                    p[1] += v.shift2;
                    if (s.scaleFactor != 0)
                        for (double& c : p)
                            c *= s.scaleFactor;
                    RotatePoint2D(&p[0], &p[1], -v.rotation);
                    if (kept && std::fabs(p[0] - (*kept)[0]) <= s.skipThreshold &&
                        std::fabs(p[1] - (*kept)[1]) <= s.skipThreshold &&
                        std::fabs(p[2] - (*kept)[2]) <= s.skipThreshold)
                        continue;
                    kept = p;
                    const std::array<double, 3> o = FromViewPlane(p, view);
                    OutlinePoint q;
                    q.x = static_cast<float>(o[0]);
                    q.y = static_cast<float>(o[1]);
                    q.z = static_cast<float>(o[2]);
                    q.first = poly.empty() ? 1 : 0;
                    q.filled = line.fillColour ? 1 : 0;
                    q.penStyle = line.style;
                    q.colour = line.lineColour;
                    poly.push_back(q);
                }
                if (!poly.empty())
                    out.push_back(std::move(poly));
            }
        }
    }
    return out;
}

int DxfOutlineExchange::ImportFromDxf(const DxfSettings& settings)
{
    readFailed = false;
    try {
        const int units = m_io.ReadUnits(settings.fileName);
        const double drawingMeters = DrawingUnitMeters(units);
        const bool sameUnit = drawingMeters > 0 && SurveyUnits::CompareConvToMeters(drawingMeters, m_surveyUnitMeters);
        bool ignoreScaling = false;
        bool convert = true;
        if (!(units == kInsMeters && sameUnit)) {
            std::string description = DescribeDrawingUnit(units);
            if (description.empty())
                description = "Unit scaling is set to Meters";
            std::string unitName = m_surveyUnitName;
            std::transform(unitName.begin(), unitName.end(), unitName.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (drawingMeters == 0) {
                m_prompt.Show(Format("Difference in unit detected.\r\n\r\n%s which is different from your survey "
                                     "unit which is: %s.\r\n\r\nScaling is ignored.",
                                     description, unitName),
                              "", MB_OK);
                ignoreScaling = true;
                convert = false;
            } else if (!sameUnit) {
                const int answer =
                    m_prompt.Show(Format("Difference in unit detected.\r\n\r\n%s which is different from your survey "
                                         "unit which is: %s.\r\n\r\nWould you like to convert it to survey unit?",
                                         description, unitName),
                                  "", MB_YESNO);
                if (answer != IDYES) {
                    ignoreScaling = true;
                    convert = false;
                }
            }
        }
        const Drawing drawing = m_io.Read(
            settings.fileName, [&](int id) { return settings.chosenLayers.count(id) != 0; }, ignoreScaling);
        std::vector<OutlinePolyline> read = CollectPolylines(drawing, settings);
        // The reader gives metres; the outline keeps the survey unit.
        if (convert && m_surveyUnitMeters > 0 && !SurveyUnits::CompareConvToMeters(1.0, m_surveyUnitMeters)) {
            const double f = 1.0 / m_surveyUnitMeters;
            for (auto& poly : read)
                for (OutlinePoint& p : poly) {
                    p.x = static_cast<float>(p.x * f);
                    p.y = static_cast<float>(p.y * f);
                    p.z = static_cast<float>(p.z * f);
                }
        }
        polylines.insert(polylines.end(), read.begin(), read.end());
    } catch (const std::exception& e) {
        readFailed = true;
        m_prompt.Show(Format("Unable to read from file: %s", settings.fileName) + "\n" + e.what(), "",
                      MB_OK | MB_ICONERROR);
    }
    return static_cast<int>(polylines.size());
}

std::vector<OutlinePolyline> DxfOutlineExchange::SelectPolylines(int first, int count) const
{
    std::vector<OutlinePolyline> out;
    long long total = 0;
    for (const OutlinePolyline& p : polylines) {
        total += static_cast<long long>(p.size());
        if ((first == 0 || total >= first) &&
            ((first == 0 && count == 0) || total < static_cast<long long>(first) + count))
            out.push_back(p);
    }
    return out;
}

std::array<double, 3> DxfOutlineExchange::MapToViewPlane(const OutlinePoint& p, int view)
{
    // The outline keeps single precision: each value goes out as the decimal it stands for.
    const double x = FloatAsDecimal(p.x), y = FloatAsDecimal(p.y), z = FloatAsDecimal(p.z);
    switch (view) {
    case DxfSide: return {y, z, x};
    case DxfAft: return {x, z, y};
    default: return {x, y, z};
    }
}

void DxfOutlineExchange::RotatePoint(std::array<double, 3>& p, double rotation)
{
    RotatePoint2D(&p[0], &p[1], -rotation);
}

void DxfOutlineExchange::ShiftPoint(std::array<double, 3>& p, double shift1, double shift2)
{
    p[0] += shift1;
    p[1] += shift2;
}

bool DxfOutlineExchange::IsFlatInView(const OutlinePolyline& poly, int view)
{
    if (poly.empty())
        return true;
    auto coord = [view](const OutlinePoint& p) { return view == DxfSide ? p.x : view == DxfAft ? p.y : p.z; };
    return std::all_of(poly.begin(), poly.end(), [&](const OutlinePoint& p) { return coord(p) == coord(poly[0]); });
}

bool DxfOutlineExchange::ExportToDxf(const DxfSettings& settings)
{
    try {
        Drawing drawing;
        for (int view = 0; view < 3 && view < static_cast<int>(settings.views.size()); ++view) {
            const DxfViewSettings& v = settings.views[static_cast<std::size_t>(view)];
            if (v.layerName.empty())
                continue;
            DrawingLayer& layer = drawing.layers.emplace_back();
            layer.name = v.layerName;
            layer.id = view;
            for (const OutlinePolyline& poly : polylines) {
                if (!IsFlatInView(poly, view))
                    continue;
                DrawingLine& line = layer.lines.emplace_back();
                if (!poly.empty()) {
                    line.lineColour = poly[0].colour;
                    line.style = poly[0].penStyle;
                    if (poly[0].filled)
                        line.fillColour = poly[0].colour;
                }
                for (const OutlinePoint& p : poly) {
                    std::array<double, 3> q = MapToViewPlane(p, view);
                    // Survey units to the drawing's metres.
                    if (m_surveyUnitMeters > 0)
                        for (double& c : q)
                            c *= m_surveyUnitMeters;
                    if (v.rotation != 0)
                        RotatePoint(q, v.rotation);
                    if (settings.scaleFactor != 0)
                        for (double& c : q)
                            c *= settings.scaleFactor;
                    if (v.shift1 != 0 || v.shift2 != 0)
                        ShiftPoint(q, v.shift1, v.shift2);
                    line.vertices.push_back(q);
                }
            }
        }
        m_io.Write(settings.fileName, drawing);
    } catch (const std::exception& e) {
        m_prompt.Show(Format("Unable to write to file: %s", settings.fileName) + "\n" + e.what(), "",
                      MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

void DxfOutlineExchange::SetFromShapes(const CShapeList& shapes)
{
    polylines.clear();
    for (std::size_t i = 0; i < shapes.GetCount(); ++i) {
        CShapeList one;
        one.AddTail(shapes.At(i));
        polylines.push_back(one.ToOutlinePoints());
    }
}

} // namespace Zel::Objects
