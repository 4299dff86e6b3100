/*
 * Turns the semicolon-separated lines of a river profile file into points and lines of a project.
 * A header line fixes which column holds which field; the lines after it become records, and their
 * type decides whether they stand alone or start, continue or end a line. Lines are collected in
 * member arrays between calls, so the input must be fed in file order. In geoid mode the two-point
 * lines are also kept as cross sections, and the destructor builds the model area, its links and
 * three survey lines from them.
 */
#include "terrain/Profil2000.h"

#include "foundation/geometry/PlaneGeometry.h"
#include "foundation/settings/FileVersion.h"
#include "foundation/settings/Registry.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace Zel::terrain {

namespace {

// Header names must match exactly, including case. Unknown names are ignored by the caller, so a
// file may carry extra columns.
const std::map<std::string, int>& ColumnCodes()
{
    static const std::map<std::string, int> codes{
        {"Datum", kFieldDate},     {"Name", kFieldName},       {"StromKm", kFieldRiverKm},   {"Rechtsw", kFieldEasting},
        {"Hochw", kFieldNorthing}, {"Tiefe", kFieldDepth},     {"Abschnitt", kFieldSection}, {"Hoehe", kFieldHeight},
        {"RNW", kFieldLowWater},   {"Station", kFieldStation}, {"Ufer", kFieldBank},         {"Code", kFieldCode},
        {"Typ", kFieldType}};
    return codes;
}

// The leading numeric part of a field (sign, digits, one point, exponent); 0 without one.
double LeadingNumber(const std::string& field)
{
    std::size_t i = 0;
    while (i < field.size() && std::isspace(static_cast<unsigned char>(field[i])))
        ++i;
    const std::size_t start = i;
    if (i < field.size() && (field[i] == '+' || field[i] == '-'))
        ++i;
    bool digits = false;
    while (i < field.size() && std::isdigit(static_cast<unsigned char>(field[i]))) {
        ++i;
        digits = true;
    }
    if (i < field.size() && field[i] == '.') {
        ++i;
        while (i < field.size() && std::isdigit(static_cast<unsigned char>(field[i]))) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return 0;
    if (i < field.size() && (field[i] == 'e' || field[i] == 'E')) {
        // The exponent is taken only if a digit follows it; "12e" or "12e+" still reads as 12.
        std::size_t k = i + 1;
        if (k < field.size() && (field[k] == '+' || field[k] == '-'))
            ++k;
        if (k < field.size() && std::isdigit(static_cast<unsigned char>(field[k]))) {
            while (k < field.size() && std::isdigit(static_cast<unsigned char>(field[k])))
                ++k;
            i = k;
        }
    }
    const double v = std::strtod(field.substr(start, i - start).c_str(), nullptr);
    // A number too large for a double, such as "1e999", becomes infinite in strtod and counts as
    // 0.
    return std::isfinite(v) ? v : 0;
}

// Cuts the fraction towards zero, so "3.9" gives 3. The range is checked first because converting
// a double that does not fit is undefined behaviour.
std::int32_t LeadingInteger(const std::string& field)
{
    const double v = LeadingNumber(field);
    if (!(v > -2147483648.0 && v < 2147483648.0))
        return 0;
    return static_cast<std::int32_t>(v);
}

// The pattern must take exactly one double. Text beyond 63 characters is cut off.
std::string Fmt(const char* pattern, double v)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, v);
    return buffer;
}

std::string FmtInt(const char* pattern, int v)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, v);
    return buffer;
}

}  // namespace

// Empty fields are kept so that positions stay in step with the header: "a;;b" gives three fields,
// and an empty line gives one empty field.
std::vector<std::string> SplitProfileLine(const std::string& line)
{
    std::vector<std::string> fields;
    std::string::size_type start = 0;
    while (true) {
        const auto semicolon = line.find(';', start);
        fields.push_back(line.substr(start, semicolon == std::string::npos ? std::string::npos : semicolon - start));
        if (semicolon == std::string::npos)
            break;
        start = semicolon + 1;
    }
    return fields;
}

CProfil2000::CProfil2000(CTMProjectFile* target, bool geoidMode, ISettingsProvider* settings)
{
    // Has to come first: it sets the defaults that ReadSettings may replace, and it would clear
    // the project and the mode if called after them.
    Reset();
    project = target;
    geoidModelMode = geoidMode;
    if (settings) {
        ReadSettings(*settings);
    } else {
        CZELRegistry registry{CZELRegistry::NoKey{}};
        // If the key cannot be opened, the defaults from Reset stay in force.
        if (registry.OpenKeyPath(HKEY_CURRENT_USER, GetProgramName(true) + "\\Settings\\Profil2000", true))
            ReadSettings(registry);
    }
    if (!project)
        return;
    if (geoidModelMode)
        project->DeleteLayer(kGeoidPointsLayer, false);
    // Layers are looked up after the deletion, which renumbers the layers behind it.
    pointsLayer = project->FindOrCreateLayer(pointsLayerName);
    linesLayer = project->FindOrCreateLayer(linesLayerName);
    routesLayer = project->FindOrCreateLayer(routesLayerName);
    if (geoidModelMode) {
        geoidPointsLayer = project->FindOrCreateLayer(kGeoidPointsLayer);
        surveyLinesLayer = project->FindOrCreateLayer(kSurveyLinesLayer);
    }
}

// The project is not owned here, but in geoid mode it is still written to, so it must outlive this
// object. The lines are built before Reset, which drops the sections and the project pointer.
CProfil2000::~CProfil2000()
{
    if (geoidModelMode)
        BuildGeoidModelLines();
    Reset();
}

// Values that are not stored yet are written with their current default, so that they can be found
// and edited afterwards.
void CProfil2000::ReadSettings(ISettingsProvider& s)
{
    const auto number = [&](const char* name, std::int32_t& value) {
        std::uint32_t v = 0;
        // The limit keeps the conversion to a signed number positive: 4294967295 becomes
        // 1000000000 instead of -1.
        if (s.Read(name, v))
            value = static_cast<std::int32_t>(std::min<std::uint32_t>(v, 1000000000u));
        else
            s.Write(name, static_cast<std::uint32_t>(value));
    };
    const auto text = [&](const char* name, std::string& value) {
        std::string v;
        // An empty layer name counts as missing and is replaced in the store by the default.
        if (s.Read(name, v) && !v.empty())
            value = v;
        else
            s.Write(name, value);
    };
    number("LinkAcross", linkAcross);
    number("LinkAlong", linkAlong);
    number("LinkDist", linkDist);
    number("LinkAngle", linkAngle);
    text("LayerPoints", pointsLayerName);
    text("LayerLines", linesLayerName);
    text("LayerRoutes", routesLayerName);
}

void CProfil2000::Reset()
{
    columns.clear();
    sourceFile.clear();
    geoidModelMode = false;
    sections.clear();
    linkAcross = 10;
    linkAlong = 10;
    linkAngle = 160;
    linkDist = 1000;
    project = nullptr;
    // -1 marks a layer that has not been looked up.
    pointsLayer = linesLayer = routesLayer = geoidPointsLayer = surveyLinesLayer = -1;
    m_x.clear();
    m_y.clear();
    m_z.clear();
    m_km.clear();
    m_first = {};
}

void CProfil2000::CountRecord(int kind)
{
    if (kind >= 0 && kind < 6)
        ++counters[static_cast<std::size_t>(kind)];
}

// Returns true for a header and for types 0 to 4. Type 0 is accepted without drawing anything. The
// column map stays in place between calls, so a header applies to the lines that follow it.
bool CProfil2000::ProcessLine(const std::string& raw)
{
    std::string line = raw;
    const auto first = line.find_first_not_of(" \t\r\n");
    line = first == std::string::npos ? std::string() : line.substr(first);
    // A line end left in place would turn the last header name into "Typ\r", which matches no
    // column.
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    // Decimal commas become points: "5,25" is read as 5.25. This affects names and section texts
    // too.
    for (char& c : line)
        if (c == ',')
            c = '.';
    const std::vector<std::string> fields = SplitProfileLine(line);
    if (fields.size() < 5)
        return false;
    // The header is recognised by these two neighbouring names, not by its position in the file.
    if (line.find("Rechtsw;Hochw") != std::string::npos) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const auto it = ColumnCodes().find(fields[i]);
            if (it != ColumnCodes().end())
                columns[it->second] = static_cast<std::int32_t>(i);
        }
        CountRecord(0);
        return true;
    }
    ProfileRecord r;
    for (const auto& [code, column] : columns) {
        if (column < 0 || static_cast<std::size_t>(column) >= fields.size())
            continue;  // the line is shorter than the header
        const std::string& f = fields[static_cast<std::size_t>(column)];
        switch (code) {
        case kFieldDate: r.date = f.substr(0, 10); break;
        case kFieldName: r.name = f.substr(0, 80); break;
        case kFieldRiverKm: r.riverKm = LeadingNumber(f); break;
        case kFieldEasting: r.easting = LeadingNumber(f); break;
        case kFieldNorthing: r.northing = LeadingNumber(f); break;
        case kFieldDepth: r.depth = LeadingNumber(f); break;
        case kFieldSection: r.section = f.substr(0, 80); break;
        case kFieldHeight: r.height = LeadingNumber(f); break;
        case kFieldLowWater: r.lowWater = LeadingNumber(f); break;
        case kFieldStation: r.station = LeadingNumber(f); break;
        case kFieldBank: r.bank = f == "Links" ? -1 : f == "Rechts" ? 1 : 0; break;
        case kFieldCode: r.code = LeadingInteger(f); break;
        case kFieldType: r.type = LeadingInteger(f); break;
        default: break;
        }
    }
    if (r.type >= 1 && r.type <= 4)
        ProcessRecord(r);
    return r.type >= 0 && r.type <= 4;
}

// Returns the record number, or the project's result of 0 or less if no line was made. The record
// info is read back before it is changed, so that fields not set here keep their values.
int CProfil2000::NewLine(const std::vector<std::array<double, 3>>& points, const std::string& name, int layer,
                         int colour, const std::string& comment)
{
    std::vector<double> x, y, z;
    for (const auto& p : points) {
        x.push_back(p[0]);
        y.push_back(p[1]);
        z.push_back(p[2]);
    }
    const int line =
        project->NewSetFromArrays(x.data(), y.data(), z.data(), static_cast<int>(points.size()), name, layer, colour);
    if (line <= 0)
        return line;
    TMRecordInfo info;
    if (project->GetRecordInfo(line, info)) {
        info.name = name;
        info.layer = layer;
        info.colour = colour;
        info.hyperlink = sourceFile.substr(0, 255);
        info.comment = comment.substr(0, 255);
        project->ModifyRecord(line, info);
    }
    return line;
}

// Type 1 is a single point. Type 2 starts a line, type 3 adds a point and type 4 adds the last
// point and draws it. The start record is kept in m_first because the comment shows low water and
// code from both ends.
void CProfil2000::ProcessRecord(const ProfileRecord& r)
{
    if (!project)
        return;
    switch (r.type) {
    case 1: {
        // A coordinate of 0 is what an empty or unreadable field gives, so such a point is not
        // drawn.
        if (r.easting == 0 || r.northing == 0)
            return;
        TMRecordInfo info;
        info.layer = pointsLayer;
        info.colour = 2;
        TMSetPoint p;
        p.x = r.easting;
        p.y = r.northing;
        p.z = r.height;
        p.attributes.attr1 = r.code;
        p.attributes.attr2 = r.station;
        project->NewPoint(info, p);
        CountRecord(1);
        return;
    }
    case 2:
        // Replaces the arrays instead of appending, which discards a line that was never finished.
        m_x.assign(1, r.easting);
        m_y.assign(1, r.northing);
        m_z.assign(1, r.height);
        m_km.assign(1, r.riverKm);
        m_first = r;
        return;
    case 3:
        m_x.push_back(r.easting);
        m_y.push_back(r.northing);
        m_z.push_back(r.height);
        m_km.push_back(r.riverKm);
        CountRecord(2);
        return;
    case 4: break;
    default: return;
    }
    m_x.push_back(r.easting);
    m_y.push_back(r.northing);
    m_z.push_back(r.height);
    m_km.push_back(r.riverKm);
    const std::size_t n = m_x.size();
    // An end without a start leaves one point, too few for a line.
    if (n < 2)
        return;
    // More than two points make a route. Exactly two make a cross line, which in geoid mode goes
    // to the layer that is linked later.
    int layer = routesLayer, colour = 9;
    if (n == 2) {
        layer = geoidModelMode ? geoidPointsLayer : linesLayer;
        colour = geoidModelMode ? 9 : 14;
    }
    std::string comment = "Name:      " + r.name + "\r\nAbschnitt: " + r.section + "\r\n";
    // Here and below, 0 means "not given". The second value appears only if it differs, as in
    // "RWN: 1.200 - 1.350".
    if (m_first.lowWater != 0) {
        comment += Fmt("RWN: %.3lf", m_first.lowWater);
        if (r.lowWater != m_first.lowWater)
            comment += Fmt(" - %.3lf", r.lowWater);
        comment += "\r\n";
    }
    if (r.depth != 0)
        comment += Fmt("Tiefe:  %.2lf", r.depth) + "\r\n";
    if (r.station != 0)
        comment += Fmt("Station: %.2lf", r.station) + "\r\n";
    if (m_first.code != 0) {
        comment += FmtInt("Code: %d", m_first.code);
        if (r.code != m_first.code)
            comment += FmtInt(" - %d", r.code);
    }
    std::vector<std::array<double, 3>> points;
    for (std::size_t i = 0; i < n; ++i)
        points.push_back({m_x[i], m_y[i], m_z[i]});
    const int line = NewLine(points, r.name, layer, colour, comment);
    if (line <= 0)
        return;
    if (n == 2) {
        CountRecord(geoidModelMode ? 4 : 3);
        if (geoidModelMode) {
            // The angle is used as a bearing from the y axis, hence sine for x and cosine for y.
            // For a section from (0, 0) to (100, 0) and linkAcross 10, dx is 10 and dy is 0, so
            // the stored ends are (-10, 0) and (110, 0). The line already drawn keeps its measured
            // ends.
            const double theta = DirectionDegrees(m_x[0], m_y[0], m_x[1], m_y[1], 0, false) * M_PI / 180.0;
            CSection s;
            s.dx = linkAcross * std::sin(theta);
            s.dy = linkAcross * std::cos(theta);
            s.startX = m_x[0] - s.dx;
            s.startY = m_y[0] - s.dy;
            s.startZ = m_z[0];
            s.endX = m_x[1] + s.dx;
            s.endY = m_y[1] + s.dy;
            s.endZ = m_z[1];
            sections.push_back(s);
        }
        return;
    }
    // Adds the start and end points, which were not counted on arrival. A route of types 2, 3, 3,
    // 4 thus adds four to this counter and one to the route counter.
    CountRecord(2);
    CountRecord(2);
    CountRecord(5);
    // Point numbers start at 1, the arrays at 0: with four points the calls cover 1-2, 2-3 and
    // 3-4.
    for (std::size_t i = 1; i < n; ++i)
        project->ScaleKp(line, m_km[i - 1], m_km[i], static_cast<int>(i), static_cast<int>(i + 1), false);
    // Must stay behind the loop, which needs point i + 1 to match m_km[i].
    project->RemoveSmallSections(line, 0.05, -1, -1);
}

// Builds a closed ring: up along the section starts, across, back along the ends, and to the first
// point again. With n sections it has 2n + 5 points, or 2n + 1 if linkAlong is 0. Fewer than two
// sections give an empty result, since there is no direction to extend in.
std::vector<std::array<double, 3>> CProfil2000::AreaOutline() const
{
    std::vector<std::array<double, 3>> out;
    const std::size_t n = sections.size();
    if (n < 2)
        return out;
    const double along = linkAlong;
    // Continues the way from the first point to the second by linkAlong beyond the second. From
    // (-10, 50) to (-10, 0) with 10, the result is (-10, -10).
    const auto extend = [&](double fx, double fy, double tx, double ty, double z) {
        const double a = DirectionRadians(tx - fx, ty - fy);
        return std::array<double, 3>{tx + along * std::sin(a), ty + along * std::cos(a), z};
    };
    // With two sections, s1 is also the last one and s0 the one before it, so both ends can still
    // be extended.
    const CSection& s0 = sections[0];
    const CSection& s1 = sections[1];
    const CSection& last = sections[n - 1];
    const CSection& before = sections[n - 2];
    if (along > 0)
        out.push_back(extend(s1.startX, s1.startY, s0.startX, s0.startY, s0.startZ));
    for (const CSection& s : sections)
        out.push_back({s.startX, s.startY, s.startZ});
    if (along > 0) {
        out.push_back(extend(before.startX, before.startY, last.startX, last.startY, last.startZ));
        out.push_back(extend(before.endX, before.endY, last.endX, last.endY, last.endZ));
    }
    // Runs backwards so that the ring does not cross itself between the two sides.
    for (auto it = sections.rbegin(); it != sections.rend(); ++it)
        out.push_back({it->endX, it->endY, it->endZ});
    if (along > 0)
        out.push_back(extend(s1.endX, s1.endY, s0.endX, s0.endY, s0.endZ));
    out.push_back(out.front());
    return out;
}

// Relies on the cross lines that ProcessRecord has already put on the geoid points layer. The area
// is added to that layer before linking, and the link settings are made first so that LinkDtm
// works with them.
void CProfil2000::BuildGeoidModelLines()
{
    if (!project || sections.size() < 2)
        return;
    const std::string base = std::filesystem::path(sourceFile).stem().string();
    const std::string areaName = base + " - area";
    const int area =
        NewLine(AreaOutline(), areaName, geoidPointsLayer, 11, "Name: " + areaName + "\r\nGeoid Model Area");

    project->SetLinkSettings(linkAngle * M_PI / 180.0, linkDist, true);
    project->SetLayerDtmLinking(geoidPointsLayer, true);
    // The first point of the area is handed to the linking; without an area the value is 0.
    std::int32_t slot = area > 0 ? project->GetSetPointNumber(area, 1) : 0;
    project->LinkDtm(geoidPointsLayer, slot);

    std::vector<std::array<double, 3>> left, centre, right;
    for (const CSection& s : sections) {
        // Adding dx and dy takes the extension off again, so the outer lines pass through the
        // measured ends: -10 + 10 = 0 and 110 - 10 = 100. The middle needs no correction because
        // both ends were moved equally far in opposite directions: (-10 + 110) / 2 = 50.
        left.push_back({s.startX + s.dx, s.startY + s.dy, s.startZ});
        centre.push_back({(s.startX + s.endX) / 2, (s.startY + s.endY) / 2, (s.startZ + s.endZ) / 2});
        right.push_back({s.endX - s.dx, s.endY - s.dy, s.endZ});
    }
    NewLine(left, base + " - left", surveyLinesLayer, 12, "Name: " + base + " - left\r\nGeoid Model Outer Line");
    NewLine(centre, base + " - center", surveyLinesLayer, 9, "Name: " + base + " - center\r\nGeoid Model Center Line");
    NewLine(right, base + " - right", surveyLinesLayer, 10, "Name: " + base + " - right\r\nGeoid Model Outer Line");
}

}  // namespace Zel::terrain
