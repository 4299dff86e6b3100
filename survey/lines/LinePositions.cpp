// Positions relative to a survey line: the section a position belongs to,
// KPs and offsets, line coordinates, motion along the line and the lines
// derived from one (barge track, chords, resampling).
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/geometry/PlaneGeometry.h"
#include "survey/lines/BearingMath.h"
#include "survey/lines/SurveyLine.h"

using Zel::Lines::BearingOf;

namespace {

constexpr auto Norm = Zel::Lines::NormaliseBearing;
constexpr auto Signed = Zel::Lines::BearingDifference;

constexpr double kRad = Zel::Lines::kRadiansPerDegree;
// In degrees, between the bearings of two boundaries.
constexpr double kParallel = 1e-10;
// At or below this speed along the line no time to go is worked out.
constexpr double kNoTimeToGo = 0.05;
// Smaller changes of either barge offset keep the track that is already built.
constexpr double kBargeTolerance = 0.005;
// In degrees between heading and line bearing. With a line bearing of 95, a heading of 190 is 95
// away and keeps the side; 200 is 105 away and flips it.
constexpr double kSideFlip = 100.0;

}  // namespace

// Tells whether the position lies in the strip or wedge between the section's two boundaries.
// Inside the searched range a boundary is the bisector with the neighbouring section, so both
// sections share it. At the ends of the range it is the perpendicular to the line, so a position
// before the first or beyond the last perpendicular can stay unclaimed.
bool CSurveyLine::Claims(int index, int first, int last, double e, double n) const
{
    const CSection& s = m_sections[static_cast<std::size_t>(index)];
    const SectionRecord& r = s.GetRecord();
    const double startBoundary = index == first ? Norm(s.StartBearing() + 90.0)
                                                : m_sections[static_cast<std::size_t>(index - 1)].BisectorBearing(s);
    const double endBoundary = index == last ? Norm(s.EndBearing() + 90.0)
                                             : s.BisectorBearing(m_sections[static_cast<std::size_t>(index + 1)]);
    // Bearings 0 and 180 degrees apart describe the same direction of line, so both count as
    // parallel.
    const double diff = std::fabs(Signed(startBoundary, endBoundary));
    const bool parallel = diff < kParallel || std::fabs(180.0 - diff) < kParallel;
    double ix = 0.0, iy = 0.0;
    if (!parallel && IntersectBearings(r.x1, r.y1, startBoundary, r.x2, r.y2, endBoundary, &ix, &iy)) {
        // Seen from the point where the boundaries meet, the position must lie in the angle
        // between the section's ends. With ends (0, 0) and (100, 0) and the meeting point (50,
        // 50), the ends bear 225 and 135, a span of -90. Position (50, 0) bears 180, which is -45
        // and inside; (50, 90) bears 0, which is 135 and outside.
        const double toStart = BearingOf(r.x1 - ix, r.y1 - iy);
        const double toEnd = BearingOf(r.x2 - ix, r.y2 - iy);
        const double toPosition = BearingOf(e - ix, n - iy);
        const double span = Signed(toEnd, toStart);
        const double at = Signed(toPosition, toStart);
        return (span >= 0.0) ? (at >= 0.0 && at <= span) : (at <= 0.0 && at >= span);
    }
    // Parallel boundaries: the position must lie between them.
    const auto side = [](double x, double y, double bearing, double px, double py) {
        return PointSideOfLine(x, y, x + std::sin(bearing * kRad), y + std::cos(bearing * kRad), px, py);
    };
    // The section's far end shows which side of each boundary is the inner one. A position exactly
    // on a boundary belongs to the section.
    const int positionAtStart = side(r.x1, r.y1, startBoundary, e, n);
    const int positionAtEnd = side(r.x2, r.y2, endBoundary, e, n);
    return (positionAtStart == 0 || positionAtStart == side(r.x1, r.y1, startBoundary, r.x2, r.y2)) &&
           (positionAtEnd == 0 || positionAtEnd == side(r.x2, r.y2, endBoundary, r.x1, r.y1));
}

// Of the sections that claim the position, the one with the smallest absolute offset wins, and the
// earlier one on a tie. Gives -1 when none claims it or the range is empty.
int CSurveyLine::SearchRange(int first, int last, double e, double n) const
{
    int best = -1;
    double bestOffset = 0.0;
    for (int i = first; i <= last; ++i) {
        if (!Claims(i, first, last, e, n))
            continue;
        const double offset = std::fabs(m_sections[static_cast<std::size_t>(i)].Offset(e, n));
        if (best < 0 || offset < bestOffset) {
            best = i;
            bestOffset = offset;
        }
    }
    return best;
}

// Finds the section for a position and remembers it in m_current, which narrows the next search.
// The answer can therefore depend on earlier calls. With at least one section the result is a
// valid index; it is -1 only for an empty line.
int CSurveyLine::FindSection(double e, double n)
{
    const int count = static_cast<int>(m_sections.size());
    // Exact comparison: several queries for the same position, such as KP followed by offset,
    // search only once and use the same section.
    if (count > 0 && m_current >= 0 && m_current < count && e == m_lastE && n == m_lastN)
        return m_current;
    m_lastE = e;
    m_lastN = n;
    if (count == 0) {
        m_current = -1;
        return -1;
    }
    if (count == 1) {
        m_current = 0;
        return 0;
    }
    int found = -1;
    const bool windowed = m_current >= 0 && m_current < count && !(m_flags & kSearchAll);
    if (!windowed) {
        found = SearchRange(0, count - 1, e, n);
    } else {
        int first = 0;
        double sum = 0.0;
        // The window is measured in line length and counts the current section in both directions.
        // The section that exceeds it is included backwards but excluded forwards. With sections
        // of 100, a window of 250 and current section 5, the range is 3 to 6.
        for (int i = m_current; i >= 0; --i) {
            sum += m_sections[static_cast<std::size_t>(i)].Length();
            if (sum > m_searchWindow) {
                first = i;
                break;
            }
        }
        int end = count;
        sum = 0.0;
        for (int i = m_current; i < count; ++i) {
            sum += m_sections[static_cast<std::size_t>(i)].Length();
            if (sum > m_searchWindow) {
                end = i;
                break;
            }
        }
        // A current section longer than the window leaves the range empty.
        found = SearchRange(first, end - 1, e, n);
        if (found < 0) {
            const CSection& current = m_sections[static_cast<std::size_t>(m_current)];
            const double along = current.Along(e, n);
            // Before the far end of the first section, or past the start of the last one, the
            // position may simply be off the end of the line. Unless m_extend is set, the full
            // search is then skipped and the nearer-end rule below decides.
            const bool keep = !m_extend && ((m_current == 0 && along <= current.Length()) ||
                                            (m_current == count - 1 && along >= 0.0));
            if (!keep)
                found = SearchRange(0, count - 1, e, n);
        }
    }
    // Nothing claims the position, so the nearer end of the line picks the first or last section;
    // equal distances pick the first.
    if (found < 0) {
        const SectionRecord& a = m_sections.front().GetRecord();
        const SectionRecord& b = m_sections.back().GetRecord();
        found = std::hypot(e - a.x1, n - a.y1) <= std::hypot(e - b.x2, n - b.y2) ? 0 : count - 1;
    }
    m_current = found;
    return found;
}

// The pointer refers into m_sections and holds only until the sections change. It is null only for
// a line without sections.
const CSection* CSurveyLine::Current(double e, double n)
{
    const int index = FindSection(e, n);
    return index < 0 ? nullptr : &m_sections[static_cast<std::size_t>(index)];
}

double CSurveyLine::LengthBefore(int index) const
{
    double total = 0.0;
    for (int i = 0; i < index; ++i)
        total += m_sections[static_cast<std::size_t>(i)].Length();
    return total;
}

double CSurveyLine::Kp(double e, double n)
{
    const CSection* s = Current(e, n);
    return s ? s->KpAt(e, n) : 0.0;
}

double CSurveyLine::Offset(double e, double n)
{
    const CSection* s = Current(e, n);
    return s ? s->Offset(e, n) : 0.0;
}

double CSurveyLine::DistanceFromStart(double e, double n)
{
    const CSection* s = Current(e, n);
    // Relies on Current having just set m_current. With sections of 100 and 200 and a position 30
    // along the second, the result is 130.
    return s ? LengthBefore(m_current) + s->Along(e, n) : 0.0;
}

double CSurveyLine::DistanceToGo(double e, double n)
{
    const double from = DistanceFromStart(e, n);
    return m_sections.empty() ? 0.0 : GetTotalLength() - from;
}

// Straight-line distance to the first point; no section is searched and m_current stays as it is.
double CSurveyLine::DistanceToStartPoint(double e, double n)
{
    if (m_sections.empty())
        return 0.0;
    const SectionRecord& r = m_sections.front().GetRecord();
    return std::hypot(e - r.x1, n - r.y1);
}

double CSurveyLine::DistanceToEndPoint(double e, double n)
{
    if (m_sections.empty())
        return 0.0;
    const SectionRecord& r = m_sections.back().GetRecord();
    return std::hypot(e - r.x2, n - r.y2);
}

double CSurveyLine::SectionBearing(double e, double n)
{
    const CSection* s = Current(e, n);
    if (!s)
        return 0.0;
    // Without kKpIncreasing the chord is turned round: a chord bearing of 200 gives 380,
    // normalised to 20.
    return (m_flags & kKpIncreasing) ? s->ChordBearing() : Norm(s->ChordBearing() + 180.0);
}

bool CSurveyLine::IsCurved(double e, double n)
{
    const CSection* s = Current(e, n);
    return s && s->IsCurved();
}

// Selector 0 is the first section, 1 the current one and any other value the last. Before a
// position has been searched there may be no current section, and the first stands in for it.
// Callers handle selector 3, the whole line, beforehand.
const CSection* CSurveyLine::SelectSection(int selector) const
{
    if (m_sections.empty())
        return nullptr;
    int index = 0;
    if (selector == 0)
        index = 0;
    else if (selector == 1)
        index = m_current;
    else
        index = static_cast<int>(m_sections.size()) - 1;
    if (index < 0 || index >= static_cast<int>(m_sections.size()))
        index = 0;
    return &m_sections[static_cast<std::size_t>(index)];
}

double CSurveyLine::Length(int selector) const
{
    if (selector == 3)
        return GetTotalLength();
    const CSection* s = SelectSection(selector);
    return s ? s->Length() : 0.0;
}

double CSurveyLine::KpPerMetre(int selector) const
{
    if (selector == 3)
        return GetKpScale();
    const CSection* s = SelectSection(selector);
    return s ? s->KpPerMetre() : 0.0;
}

bool CSurveyLine::PositionAtKp(double kp, double offset, double& e, double& n, double* h)
{
    if (m_sections.empty())
        return false;
    const bool increasing = (m_flags & kKpIncreasing) != 0;
    // Both ends belong to the section, so a KP on a joint fits two sections.
    const auto holds = [&](const CSection& s) {
        const SectionRecord& r = s.GetRecord();
        return increasing ? (kp >= r.kp1 && kp <= r.kp2) : (kp <= r.kp1 && kp >= r.kp2);
    };
    const int count = static_cast<int>(m_sections.size());
    int index = -1;
    // The current section is tried first, so that a KP found in more than one section stays where
    // the last query was; otherwise the first match in line order is used.
    if (m_current >= 0 && m_current < count && holds(m_sections[static_cast<std::size_t>(m_current)]))
        index = m_current;
    for (int i = 0; index < 0 && i < count; ++i)
        if (holds(m_sections[static_cast<std::size_t>(i)]))
            index = i;
    if (index < 0) {
        const double start = m_sections.front().GetRecord().kp1;
        // A KP before the start goes to the first section and any other unmatched KP to the last.
        index = (increasing ? kp < start : kp > start) ? 0 : count - 1;
    }
    m_sections[static_cast<std::size_t>(index)].PositionAt(kp, offset, e, n, h);
    // Storing the section together with the computed position lets a following query for exactly
    // that position return this section without a search.
    m_current = index;
    m_lastE = e;
    m_lastN = n;
    return true;
}

CSurveyLine::LineCoordinates CSurveyLine::GetLineCoordinates(double e, double n)
{
    LineCoordinates c;
    if (m_kind == kPoint) {
        c.firstLabel = "DtP";
        c.secondLabel = "BtP (°)";
        if (!m_sections.empty()) {
            const SectionRecord& r = m_sections.front().GetRecord();
            c.first = std::hypot(r.x1 - e, r.y1 - n);
            c.second = BearingOf(r.x1 - e, r.y1 - n);
        }
        return c;
    }
    const double kp = Kp(e, n);
    // To the right of growing KPs, as PositionAtKp takes it.
    const CSection* s = Current(e, n);
    double offset = s ? s->KpOffset(e, n) : 0.0;
    // FromLineCoordinates negates the offset under the same flag, so the two directions must
    // change together.
    if (m_flags & kReversed)
        offset = -offset;
    c.first = m_kind == kSingle ? kp : kp * 0.001;
    c.firstLabel = m_kind == kSingle ? "MP" : "KP";
    c.second = offset;
    c.secondLabel = "DX";
    return c;
}

bool CSurveyLine::FromLineCoordinates(double first, double second, double& e, double& n)
{
    if (m_sections.empty())
        return false;
    if (m_kind == kPoint) {
        const SectionRecord& r = m_sections.front().GetRecord();
        // The second coordinate is the bearing towards the point, so it is turned round to step
        // away from it. For a point at (100, 200), distance 10 and bearing 90 give (90, 200), from
        // where the point again bears 90.
        const double b = (second - 180.0) * kRad;
        e = r.x1 + first * std::sin(b);
        n = r.y1 + first * std::cos(b);
        return true;
    }
    const double kp = m_kind == kChain ? first * 1000.0 : first;
    return PositionAtKp(kp, (m_flags & kReversed) ? -second : second, e, n);
}

// Splits the speed into parts along and across the reference bearing, which is the chord of the
// current section or, for a point, the bearing to it. Speed 2 on course 60 over a chord of 30
// gives 1.73 along and 1.0 across, to the right. Negative along means moving back towards the
// start.
CSurveyLine::Motion CSurveyLine::GetMotionAlongLine(double e, double n, double speed, double course, int mode)
{
    Motion m;
    const CSection* s = Current(e, n);
    if (!s)
        return m;
    const SectionRecord& r = s->GetRecord();
    const double reference = m_kind == kPoint ? BearingOf(r.x1 - e, r.y1 - n) : s->ChordBearing();
    const double difference = (course - reference) * kRad;
    m.along = speed * std::cos(difference);
    m.across = speed * std::sin(difference);
    // Nearly crosswise or stationary motion leaves timeToGo at its initial value and avoids
    // dividing by a speed near zero.
    if (std::fabs(m.along) <= kNoTimeToGo)
        return m;
    const bool forward = m.along > 0.0;
    double distance = 0.0;
    if (m_kind == kPoint) {
        distance = std::hypot(r.x1 - e, r.y1 - n);
    } else if (mode == 1) {
        const double along = s->Along(e, n);
        distance = forward ? s->Length() - along : along;
    } else if (mode == 2) {
        distance = forward ? DistanceToEndPoint(e, n) : DistanceToStartPoint(e, n);
    } else {
        distance = forward ? DistanceToGo(e, n) : DistanceFromStart(e, n);
    }
    m.timeToGo = std::fabs(distance / m.along);
    return m;
}

// Makes this line a copy of source shifted by the barge offsets, then closes the joints. The track
// is kept while side, direction, code and offsets match the last build; the points of source are
// not part of that comparison.
void CSurveyLine::MakeBargeTrack(const CSurveyLine& source, double cross, double along, double e, double n,
                                 double heading)
{
    // Looking up a section changes the line's search state, so the lookup runs on a copy of the
    // const source.
    CSurveyLine probe = source;
    const CSection* at = probe.Current(e, n);
    const double lineBearing = at ? at->ChordBearing() : 0.0;
    const bool otherSide = std::fabs(Signed(heading, lineBearing)) >= kSideFlip;
    const bool reversed = (source.Flags() & kReversed) != 0;
    if (m_barge.built && m_barge.reversed == reversed && m_barge.otherSide == otherSide &&
        m_barge.code == source.FirstCode() && std::fabs(m_barge.cross - cross) < kBargeTolerance &&
        std::fabs(m_barge.along - along) < kBargeTolerance)
        return;
    const BargeState state{true, reversed, otherSide, source.FirstCode(), cross, along};
    Reset();
    *this = source;
    // Set after the assignment, so that nothing copied from source can replace it.
    m_barge = state;
    for (CSection& s : m_sections) {
        // The section is rewritten from its own former geometry, which therefore has to be copied
        // first; its flags are put back afterwards.
        const CSection original = s;
        const std::int32_t flags = s.Flags();
        s.Offset(original, cross, along, otherSide);
        s.SetFlags(flags);
    }
    // Join consecutive sections where their offset ends part or overlap.
    for (std::size_t i = 0; i + 1 < m_sections.size(); ++i) {
        CSection& a = m_sections[i];
        CSection& b = m_sections[i + 1];
        const SectionRecord ra = a.GetRecord(), rb = b.GetRecord();
        double x = (ra.x2 + rb.x1) / 2.0, y = (ra.y2 + rb.y1) / 2.0;
        // Two straight sections meet where their lines cross; with a curve involved, or without a
        // crossing, they meet halfway between the loose ends. Ends (100, -10) heading east and
        // (110, 0) heading north meet at (110, -10), whereas halfway would be (105, -5). Each
        // section keeps its own height at the joint.
        if (!a.IsCurved() && !b.IsCurved()) {
            double ix = 0.0, iy = 0.0;
            if (IntersectBearings(ra.x1, ra.y1, a.ChordBearing(), rb.x2, rb.y2, b.ChordBearing(), &ix, &iy)) {
                x = ix;
                y = iy;
            }
        }
        a.SetEndPoints(ra.x1, ra.y1, ra.z1, x, y, ra.z2);
        b.SetEndPoints(x, y, rb.z1, rb.x2, rb.y2, rb.z2);
    }
    char name[96];
    std::snprintf(name, sizeof name, "Bargetrack (%.0lf, %.0lf)", along, cross);
    m_name = name;
    // Offsets of 30 and 40 give code 50. The track's code thus differs from the source's, which is
    // why m_barge holds the latter for the next comparison.
    m_firstCode = static_cast<std::int32_t>(std::hypot(along, cross));
    // With several sections the copied search state no longer fits, and -1 makes the next query
    // search the whole line.
    m_current = m_sections.size() == 1 ? 0 : -1;
}

void CSurveyLine::ArcsToChords(CSurveyLine& result, double spacing) const
{
    result.Initialize(m_source, m_name, m_kind, m_firstCode, m_secondCode);
    if (m_sections.empty())
        return;
    if (m_kind == kPoint) {
        result.m_sections = m_sections;
        result.UpdateChainage();
        return;
    }
    const SectionRecord& first = m_sections.front().GetRecord();
    result.AppendPoint(first.x1, first.y1, first.z1, first.kp1, first.attribute1, first.attribute2);
    for (const CSection& s : m_sections) {
        const SectionRecord& r = s.GetRecord();
        if (s.IsCurved() && spacing > 0.0) {
            // At most kMaxSectionPieces chords: longer ones where the arc is that long.
            const double chords = std::ceil(s.Length() / spacing);
            // The limit is applied while the value is still a double, so a tiny spacing cannot
            // overflow the int. An arc of 95 with spacing 20 gives 5 chords; KPs from 100 to 195
            // put the inner points at 119, 138, 157 and 176. With one chord, or a spacing of 0 or
            // less, only the arc's end is added.
            const int count = chords >= 2.0 ? static_cast<int>(std::min(chords, kMaxSectionPieces)) : 1;
            for (int i = 1; i < count; ++i) {
                const double kp = r.kp1 + (r.kp2 - r.kp1) * i / count;
                double e = 0.0, n = 0.0, h = 0.0, direction = 0.0;
                s.PointAtKp(kp, e, n, &h, direction);
                result.AppendPoint(e, n, h, kp, r.attribute1, r.attribute2);
            }
        }
        result.AppendPoint(r.x2, r.y2, r.z2, r.kp2, r.attribute1, r.attribute2);
    }
}

void CSurveyLine::Resample(CSurveyLine& result, double spacing) const
{
    result.Initialize(m_source, m_name, m_kind, m_firstCode, m_secondCode);
    if (m_kind != kSingle && m_kind != kChain)
        return;
    std::vector<CSection> pieces;
    const CSection* lastPiece = nullptr;
    std::vector<CSection> kept;
    for (const CSection& s : m_sections) {
        if (!s.Split(spacing, pieces))
            continue;
        // Only the start of each piece is added, since its end is the start of the next; the end
        // of the final piece follows after the loop.
        for (const CSection& p : pieces) {
            const SectionRecord& r = p.GetRecord();
            result.AppendPoint(r.x1, r.y1, r.z1, 0.0, s.GetRecord().attribute1, s.GetRecord().attribute2);
        }
        // pieces is refilled by the next Split, so the last good set is kept separately for
        // lastPiece to point into.
        kept = pieces;
        lastPiece = &kept.back();
    }
    if (lastPiece) {
        const SectionRecord& r = lastPiece->GetRecord();
        result.AppendPoint(r.x2, r.y2, r.z2, 0.0, m_sections.back().GetRecord().attribute1,
                           m_sections.back().GetRecord().attribute2);
    }
}
