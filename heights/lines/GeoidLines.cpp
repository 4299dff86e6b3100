/*
 * Parses line-file records into as many as three survey lines and writes cross lines to a project
 * along the way. Import allocates the lines, feeds points to AddPoint and to the project, then
 * lets OrderLines move the centre line to slot 1 or build it from the outer two.
 * StoreLinesInProject and BuildLineOutline read the finished lines and write them as sets. Slots 0
 * and 2 are the outer lines and slot 1 the centre; with a lineCount of 1, slot 0 is the centre.
 */
#include "heights/lines/GeoidLines.h"

#include "heights/HeightModelNames.h"
#include "heights/geoid/GeoidFiles.h"
#include "heights/geoid/GeoidImport.h"
#include "heights/geoid/GeoidVocabulary.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

// A recognised code does not mean the file can be imported: Import takes 30, 33 and 34 and returns
// false for 31, 32 and 35.
int LineFormatFromExtension(const std::string& name)
{
    const std::string ext = GeoidFileExtension(name);
    if (ext == "txt" || ext == "dat")
        return 30;
    if (ext == "pro")
        return 31;
    if (ext == "zel")
        return 32;
    if (ext == "geoid")
        return 33;
    if (ext == "sz")
        return 34;
    if (ext == "csv")
        return 35;
    return -1;
}

std::string CrossLineName(double kp)
{
    char buffer[96];
    // A KP of 12.34567 gives "KP 12.346". A huge value is cut at 95 characters by snprintf instead
    // of overrunning the buffer, and the resize then brings it to 80.
    std::snprintf(buffer, sizeof buffer, "KP %.3lf", kp);
    std::string name = buffer;
    if (name.size() > 80)
        name.resize(80);
    return name;
}

// The 10 for outer lines and 11 for the centre match the colours AllocateDefaultLines sets. Kind 3
// and anything outside 0 to 5 get 14.
int LineKindColour(int kind)
{
    switch (kind) {
    case 0:
    case 2: return 10;
    case 1: return 11;
    case 4: return 9;
    case 5: return 12;
    default: return 14;
    }
}

bool IsSurveyLineKind(int kind) { return kind >= 0 && kind <= 2; }

namespace {

std::string SetName(const std::string& fileName, std::string_view part)
{
    std::string name = GeoidFileNameOfPath(fileName, true) + " - " + std::string(part);
    // The cut takes the end, so the part is lost first: after a file name of 77 characters nothing
    // of it is left, and the sets of different lines get the same name.
    if (name.size() > 80)
        name.resize(80);
    return name;
}

}  // namespace

// --- survey lines ------------------------------------------------------------------------

void GeoidSurveyLine::Reset()
{
    sections.clear();
    // Without this the next point would end a section starting at the old line's last point. Name,
    // kind, handle and colour are left alone.
    m_started = false;
    m_pending = {};
}

// Neighbouring sections share a point: each point after the first closes the waiting section and
// opens the next. Points at KP 0, 1 and 3 give sections 0 to 1 and 1 to 3, while 3 waits in
// m_pending. A single point leaves HasSections false.
void GeoidSurveyLine::AddPoint(double x, double y, double z, double kp, double value1, double value2)
{
    if (!m_started) {
        m_started = true;
        m_pending = {};
        m_pending.x1 = x, m_pending.y1 = y, m_pending.z1 = z, m_pending.kp1 = kp, m_pending.value1 = value1;
        (void)value2;
        return;
    }
    GeoidLineSection s = m_pending;
    s.x2 = x, s.y2 = y, s.z2 = z, s.kp2 = kp, s.value2 = value2;
    sections.push_back(s);
    m_pending = {};
    m_pending.x1 = x, m_pending.y1 = y, m_pending.z1 = z, m_pending.kp1 = kp, m_pending.value1 = value1;
}

// m_pending is not touched, so a later AddPoint continues from the last point added, even if the
// section ending there was removed. A count reaching past the end is clipped.
void GeoidSurveyLine::RemoveSections(std::size_t index, std::size_t count)
{
    if (index >= sections.size())
        return;
    const std::size_t end = std::min(sections.size(), index + count);
    sections.erase(sections.begin() + static_cast<std::ptrdiff_t>(index),
                   sections.begin() + static_cast<std::ptrdiff_t>(end));
}

std::array<double, 2> GeoidSurveyLine::SectionMidpoint(std::size_t index) const
{
    // The origin could also be a real midpoint, so callers must test for sections themselves, as
    // OrderLines does with its complete flag.
    if (index >= sections.size())
        return {0.0, 0.0};
    const GeoidLineSection& s = sections[index];
    return {(s.x1 + s.x2) / 2.0, (s.y1 + s.y2) / 2.0};
}

// --- the set of lines ------------------------------------------------------------------------

bool GeoidLineSet::AllocateDefaultLines(int n)
{
    lines.assign(3, GeoidSurveyLine());
    lineCount = n;
    auto setUp = [this](std::size_t i, std::string_view role, int colour) {
        GeoidSurveyLine& l = lines[i];
        l.Reset();
        l.sourceName.clear();
        l.name = std::string(role);
        l.kind = 2;
        l.handle = -1;
        l.colour = colour;
    };
    if (n == 1) {
        setUp(0, HeightModelNames::kCenterLine, 11);
    } else {
        // An n of 0 or 2 is raised to 3. An n of 5 stays 5 although only three entries exist, so
        // code that walks the lines has to compare with lines.size() as well.
        lineCount = std::max(n, 3);
        setUp(0, HeightModelNames::kLeftRight, 10);
        setUp(1, HeightModelNames::kCenterLine, 11);
        setUp(2, HeightModelNames::kRightLeft, 10);
    }
    return lineCount > 0;
}

bool GeoidLineSet::SwapLines(std::size_t i, std::size_t j)
{
    // A negative lineCount becomes a huge number in the cast; the tests against lines.size() then
    // keep the indices in range.
    if (lines.empty() || i >= static_cast<std::size_t>(lineCount) || j >= static_cast<std::size_t>(lineCount) ||
        i >= lines.size() || j >= lines.size())
        return false;
    if (i != j)
        std::swap(lines[i], lines[j]);
    return true;
}

bool GeoidLineSet::HasLines() const
{
    if (lineCount == 1 && !lines.empty())
        return lines[0].HasSections();
    // The centre line stands for the whole set. Outer lines with data but an empty slot 1 give
    // false, which tells OrderLines to build the centre.
    if (lineCount == 3 && lines.size() >= 3)
        return lines[1].HasSections();
    return false;
}

void GeoidLineSet::BuildCenterLine()
{
    if (lines.size() < 3)
        return;
    GeoidSurveyLine& centre = lines[1];
    // Emptied before the outer lines are examined, so when either has no sections the result is an
    // empty centre line, not the previous one.
    centre.Reset();
    centre.sourceName.clear();
    centre.name = std::string(HeightModelNames::kCenterLine);
    centre.kind = 2;
    centre.handle = -1;
    centre.colour = 11;
    GeoidSurveyLine& left = lines[0];
    GeoidSurveyLine& right = lines[2];
    // This changes the outer line itself: 5 against 4 sections become 4 and 4. Only one section is
    // removed, so the minimum is taken again below.
    if (left.sections.size() != right.sections.size()) {
        GeoidSurveyLine& longer = left.sections.size() > right.sections.size() ? left : right;
        longer.RemoveSections(std::min(left.sections.size(), right.sections.size()), 1);
    }
    const std::size_t n = std::min(left.sections.size(), right.sections.size());
    if (n == 0)
        return;
    const GeoidLineSection& a0 = left.sections[0];
    const GeoidLineSection& b0 = right.sections[0];
    centre.AddPoint((a0.x1 + b0.x1) / 2, (a0.y1 + b0.y1) / 2, (a0.z1 + b0.z1) / 2, (a0.kp1 + b0.kp1) / 2,
                    (a0.value1 + b0.value1) / 2, (a0.value2 + b0.value2) / 2);
    // The starts of the first pair gave the first point; the ends follow here, so n pairs make n +
    // 1 points and again n sections.
    for (std::size_t i = 0; i < n; ++i) {
        const GeoidLineSection& a = left.sections[i];
        const GeoidLineSection& b = right.sections[i];
        centre.AddPoint((a.x2 + b.x2) / 2, (a.y2 + b.y2) / 2, (a.z2 + b.z2) / 2, (a.kp2 + b.kp2) / 2,
                        (a.value1 + b.value1) / 2, (a.value2 + b.value2) / 2);
    }
}

bool GeoidLineSet::OrderLines()
{
    if (lines.empty() || lineCount <= 0)
        return false;
    if (lineCount == 2) {
        // lineCount has to be 3 before the swap, or SwapLines refuses index 2. The second line
        // must leave slot 1 because BuildCenterLine overwrites it.
        lineCount = 3;
        SwapLines(1, 2);
        BuildCenterLine();
    } else if (lineCount == 3 && HasLines()) {
        std::array<std::array<double, 2>, 3> mid{};
        bool complete = true;
        for (std::size_t i = 0; i < 3; ++i) {
            complete = complete && lines[i].HasSections();
            mid[i] = lines[i].SectionMidpoint(0);
        }
        if (complete) {
            // The line whose first midpoint lies nearest the mean of all three is taken as the
            // centre. Midpoints at x = 0, 10 and 4 on one y have the mean 4.67, so slot 2 wins and
            // is swapped into slot 1. On a tie the lower slot stays.
            const double cx = (mid[0][0] + mid[1][0] + mid[2][0]) / 3, cy = (mid[0][1] + mid[1][1] + mid[2][1]) / 3;
            std::size_t nearest = 0;
            double best = std::numeric_limits<double>::max();
            for (std::size_t i = 0; i < 3; ++i) {
                const double d = (mid[i][0] - cx) * (mid[i][0] - cx) + (mid[i][1] - cy) * (mid[i][1] - cy);
                if (d < best) {
                    best = d;
                    nearest = i;
                }
            }
            SwapLines(nearest, 1);
        }
    } else if (lineCount == 3) {
        BuildCenterLine();
    }
    return HasLines();
}

// --- imports ---------------------------------------------------------------------------------

bool GeoidLineSet::Import(int format, const std::function<bool(std::string&)>& nextLine, GeoidLineProject& project,
                          GeoidLineCounts& counts)
{
    // A refused format leaves lines and counts as they were; after this test both are reset, even
    // if no record follows.
    if (format != 30 && format != 33 && format != 34)
        return false;
    AllocateDefaultLines(format == 30 ? 1 : 3);
    counts = {};
    GeoidLinePoint previous, current;
    int index = 0;
    int crossLine = -1;
    // NaN compares unequal to everything, so the first "geoid" record cannot pass for a repeated
    // line number.
    double remembered = std::numeric_limits<double>::quiet_NaN();
    std::string comment;
    std::int32_t value = 0;
    auto addToLine = [this](std::size_t line, const GeoidLinePoint& p) {
        if (line < lines.size())
            lines[line].AddPoint(p.x, p.y, p.z, p.kp, p.value, p.value);
    };
    auto newCross = [&](const GeoidLinePoint& a, const GeoidLinePoint& b) {
        crossLine = project.NewSet(CrossLineName(a.kp), 4, a, b, comment, value);
        if (crossLine >= 0)
            ++counts.sets;
    };
    std::string line;
    while (nextLine(line)) {
        // A cross line is gathered over several SZ records and created at 2007, so KP (2015) and
        // positions (2006) must come earlier. Neither the two points nor comment and value are
        // cleared afterwards; what a later group omits carries over.
        if (format == 34) {
            if (line.size() < 6 || line.compare(0, 2, "SZ") != 0)
                continue;
            const std::string code = line.substr(2, 4);
            const std::string data = line.size() > 7 ? line.substr(7) : std::string();
            const std::vector<double> n = ParseGeoidNumbers(data);
            if (code == "0010") {
                comment = line.substr(0, 255);
            } else if (code == "0030") {
                value = static_cast<std::int32_t>(std::strtol(data.c_str(), nullptr, 10));
            } else if (code == "0100") {
                comment = (comment + "  " + line).substr(0, 255);
            } else if (code == "2015" && !n.empty()) {
                // 1234567 becomes 12345.67 and then 12.34567.
                previous.kp = current.kp = n[0] * 0.01 * 0.001;
            } else if (code == "2006") {
                double* targets[4] = {&previous.x, &previous.y, &current.x, &current.y};
                for (std::size_t k = 0; k < n.size() && k < 4; ++k)
                    *targets[k] = n[k] * 0.01;
                previous.value = 2;
                current.value = 4;
            } else if (code == "2007" && n.size() >= 2) {
                previous.z = current.z = n[1] * 0.01;
                newCross(previous, current);
                addToLine(0, previous);
                addToLine(2, current);
                counts.points += 2;
            }
            continue;
        }
        // One point per line; the record's end moves to its start.
        previous = current;
        current = {};
        ++index;
        const std::vector<double> n = ParseGeoidNumbers(line);
        auto at = [&n](std::size_t k) { return k < n.size() ? n[k] : 0.0; };
        if (format == 30) {
            current = {at(0), at(1), at(2), at(3), at(4)};
            // NewSet needs both ends, so the first point waits in previous. A file with one point
            // makes no set.
            if (index == 2)
                newCross(previous, current);
            else if (index > 2 && crossLine >= 0)
                project.AppendPoint(crossLine, current);
            addToLine(0, current);
        } else {
            current = {at(6), at(7), at(8), at(2), 0.0};
            const double number = at(3);
            // A cross line ends when its first line number returns: 2, 3, 4, 2, 3, 4 makes two
            // cross lines of three points each.
            if (number == remembered)
                index = 1;
            if (index == 1)
                remembered = number;
            else if (index == 2)
                newCross(previous, current);
            else if (crossLine >= 0)
                project.AppendPoint(crossLine, current);
            // Numbers 2, 3 and 4 go to slots 0, 1 and 2. Points with other numbers join no survey
            // line but still count and take part in the cross lines.
            const double slot = number - 2;
            if (slot >= 0 && slot <= 2)
                addToLine(static_cast<std::size_t>(slot), current);
        }
        ++counts.points;
    }
    // Ordering precedes the count because it can add a line: SZ records fill slots 0 and 2, and
    // with the built centre the count is 3.
    OrderLines();
    counts.lines = 0;
    for (std::size_t i = 0; i < lines.size() && i < static_cast<std::size_t>(lineCount); ++i)
        counts.lines += lines[i].HasSections() ? 1 : 0;
    return counts.points > 0;
}

// --- the line model in a project --------------------------------------------------------------

void GeoidLineSet::StoreLinesInProject(GeoidLineProject& project, const std::string& fileName) const
{
    for (std::size_t l = 0; l < lines.size() && l < static_cast<std::size_t>(std::max(lineCount, 0)); ++l) {
        int set = -1;
        for (std::size_t i = 0; i < lines[l].sections.size(); ++i) {
            const GeoidLineSection& s = lines[l].sections[i];
            const GeoidLinePoint start{s.x1, s.y1, s.z1, s.kp1, s.value1}, end{s.x2, s.y2, s.z2, s.kp2, s.value2};
            // The kind passed is the slot number, not the line's own kind, which is 2 for each
            // line set up here. Later sections add only their end, as their start is already in
            // the set.
            if (i == 0)
                set = project.NewSet(SetName(fileName, lines[l].name), static_cast<int>(l), start, end, {}, 0);
            else if (set >= 0)
                project.AppendPoint(set, end);
        }
    }
}

int GeoidLineSet::BuildLineOutline(GeoidLineProject& project, const std::string& fileName, double distance,
                                   double extension) const
{
    if (lines.size() < 3 || lineCount < 3)
        return -1;
    const double d = std::max(distance, 0.01), e = std::max(extension, 0.01);
    int outline = -1;
    double theta = 0.0;
    GeoidLinePoint last;
    for (const std::size_t traversed : {std::size_t(0), std::size_t(2)}) {
        const bool forward = traversed == 0;
        const GeoidSurveyLine& line = lines[traversed];
        const GeoidSurveyLine& partner = lines[2 - traversed];
        const std::size_t n = line.sections.size(), m = partner.sections.size();
        for (std::size_t i = 0; i < n; ++i) {
            const GeoidLineSection& s = line.sections[forward ? i : n - 1 - i];
            GeoidLinePoint p{s.x1, s.y1, s.z1, s.kp1, s.value1}, q{s.x2, s.y2, s.z2, s.kp2, s.value2};
            if (!forward)
                std::swap(p, q);
            // The partner's section at the same position, read in the same direction.
            if (i < m) {
                const GeoidLineSection& t = partner.sections[forward ? i : m - 1 - i];
                const double px = forward ? t.x1 : t.x2, py = forward ? t.y1 : t.y2;
                const double qx = forward ? t.x2 : t.x1, qy = forward ? t.y2 : t.y1;
                // The arguments are (dx, dy), so the angle counts from the y axis. Subtracting
                // moves the point away from its partner: from (0, 0) with the partner at (10, 0)
                // and d = 2, it goes to (-2, 0). Sections beyond the partner's count are stored
                // unshifted.
                const double thetaP = std::atan2(px - p.x, py - p.y), thetaQ = std::atan2(qx - q.x, qy - q.y);
                p.x -= d * std::sin(thetaP), p.y -= d * std::cos(thetaP);
                q.x -= d * std::sin(thetaQ), q.y -= d * std::cos(thetaQ);
                theta = thetaQ;
            }
            if (outline < 0)
                outline = project.NewSet(SetName(fileName, "GEOID POINTS"), 5, p, q, {}, 0);
            else
                project.AppendPoint(outline, q);
            last = q;
        }
        if (outline < 0 || m == 0)
            continue;
        // Turning round the end of the traversed line to its partner.
        const GeoidLineSection& first = forward ? partner.sections[m - 1] : partner.sections[0];
        GeoidLinePoint nPoint = forward ? GeoidLinePoint{first.x2, first.y2, first.z2, first.kp2, first.value1}
                                        : GeoidLinePoint{first.x1, first.y1, first.z1, first.kp1, first.value1};
        const double phi = theta + M_PI / 2.0;
        GeoidLinePoint e1 = last;
        e1.x += e * std::sin(phi), e1.y += e * std::cos(phi);
        project.AppendPoint(outline, e1);
        GeoidLinePoint moved = nPoint;
        // Added here, not subtracted, because theta points from the traversed line to the partner:
        // a partner end at (10, 100) moves on to (12, 100).
        moved.x += d * std::sin(theta), moved.y += d * std::cos(theta);
        GeoidLinePoint e2 = moved;
        e2.x += e * std::sin(phi), e2.y += e * std::cos(phi);
        project.AppendPoint(outline, e2);
        if (traversed != static_cast<std::size_t>(lineCount - 1))
            project.AppendPoint(outline, moved);
    }
    if (outline >= 0)
        project.CloseSet(outline);
    return outline;
}
