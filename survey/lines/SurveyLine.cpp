/*
 * Keeps a survey line as an ordered list of sections and derives from each section's stored ends,
 * radius and KPs its bearings, length, arc centre and KP scale. Editing methods change the list or
 * its records, and most then run DeriveKind and UpdateChainage, which bring the kind, direction,
 * scale flags, end flags and selection back in step. A change to a section's ends or radius needs
 * ComputeGeometry, while a change to its KPs alone needs only UpdateKpScale. Archives hold just
 * the stored values, so loading derives the rest again.
 */
#include "survey/lines/SurveyLine.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "foundation/text/CompactEncoding.h"
#include "survey/lines/BearingMath.h"

namespace {

constexpr auto Normalise = Zel::Lines::NormaliseBearing;

constexpr double kDegrees = 180.0 / M_PI;
// A KP difference smaller than this counts as none: UpdateChainage then numbers the line afresh,
// and GetKpScale takes a KP range this close to the length as exactly one per metre.
constexpr double kNoKpRange = 0.005;
constexpr double kScaleTolerance = 1e-6;
// Size of one section in the archive: version, eleven doubles and flags, 96 bytes. It must follow
// any change to CSection::serialize_to, because the count check on loading relies on it.
constexpr std::size_t kSectionBytes = 4 + 11 * 8 + 4;

}  // namespace

// --- section ---

void CSection::ComputeGeometry()
{
    const SectionRecord& s = m_record;
    m_dx = s.x2 - s.x1;
    m_dy = s.y2 - s.y1;
    m_dz = s.z2 - s.z1;
    // atan2 is given east before north, which yields a bearing clockwise from north. Coinciding
    // ends get 0.
    m_chordBearing = (m_dx == 0.0 && m_dy == 0.0) ? 0.0 : Normalise(std::atan2(m_dx, m_dy) * kDegrees);
    m_chord = std::hypot(m_dx, m_dy);
    m_slopeChord = std::sqrt(m_dx * m_dx + m_dy * m_dy + m_dz * m_dz);
    // The chord midpoint stands in as centre until a distinctly curved arc replaces it below.
    m_centreE = s.x1 + m_dx / 2.0;
    m_centreN = s.y1 + m_dy / 2.0;
    const double r = s.radius;
    if (r == 0.0) {
        m_length = m_chord;
        m_slopeLength = m_slopeChord;
        m_sagitta = 0.0;
        m_startBearing = m_endBearing = m_chordBearing;
    } else {
        const double half = m_chord / 2.0;
        // Half the chord over the radius is the sine of half the sweep. Chord 100 and radius 100
        // give 0.5 and a half sweep of 30, so a clockwise arc on chord bearing 90 starts at 60 and
        // ends at 120. The clamp keeps acos defined when the radius is too small for the chord.
        const double h = std::clamp(half / std::fabs(r), -1.0, 1.0);
        const double halfSweep = 90.0 - std::acos(h) * kDegrees;
        if (r > 0.0) {
            m_startBearing = Normalise(m_chordBearing - halfSweep);
            m_endBearing = Normalise(m_chordBearing + halfSweep);
        } else {
            m_startBearing = Normalise(m_chordBearing + halfSweep);
            m_endBearing = Normalise(m_chordBearing - halfSweep);
        }
        const double x = half / r;
        // A negative radius makes both factors negative, so the length stays positive: chord 100
        // at radius 100 or -100 gives 104.72. Where no circle of this radius spans the chord, the
        // chord length is used.
        m_length = (x >= -1.0 && x <= 1.0) ? 2.0 * r * std::asin(x) : m_chord;
        m_slopeLength = m_dz != 0.0 ? std::sqrt(m_length * m_length + m_dz * m_dz) : m_length;
        // Greatest distance between arc and chord, 13.40 for chord and radius 100. A radius too
        // small for the chord gives 0, so the centre stays at the midpoint.
        m_sagitta = half > std::fabs(r) ? 0.0 : std::fabs(r) - std::sqrt(r * r - half * half);
        if (m_sagitta > kCurvedSagitta && m_chord > 0.0) {
            const double ux = m_dx / m_chord, uy = m_dy / m_chord;
            const double d = std::sqrt(std::max(0.0, r * r - half * half));
            // Turned 90 degrees clockwise for r > 0, anticlockwise for r < 0.
            const double nx = r > 0.0 ? uy : -uy;
            const double ny = r > 0.0 ? -ux : ux;
            m_centreE += d * nx;
            m_centreN += d * ny;
        }
    }
    UpdateKpScale(true);
    m_projected = false;  // the cached position is projected again on the next query
}

// Pass false when only the KPs changed, as the ratio of length to chord is then still valid. A
// section without length gets scale 1, which AppendPoint relies on when it extends a single point.
void CSection::UpdateKpScale(bool alsoRatio)
{
    m_kpPerMetre = m_length > 0.0 ? (m_record.kp2 - m_record.kp1) / m_length : 1.0;
    if (alsoRatio)
        m_lengthToChord = (m_record.radius != 0.0 && m_chord > 0.0) ? m_length / m_chord : 1.0;
    // KP per metre of chord: one KP per metre along an arc of 104.72 over a chord of 100 gives
    // 1.0472.
    m_product = m_kpPerMetre * m_lengthToChord;
}

// Swaps the ends together with their KPs, so each position keeps its KP and the scale changes
// sign. A zero-length section is left as it is.
void CSection::Reverse()
{
    if (m_length == 0.0)
        return;
    SectionRecord& s = m_record;
    std::swap(s.x1, s.x2);
    std::swap(s.y1, s.y2);
    std::swap(s.z1, s.z2);
    std::swap(s.kp1, s.kp2);
    // The same arc travelled the other way bends to the other side.
    s.radius = -s.radius;
    // Both flags are read before either is cleared, so a section that is first and last keeps
    // both.
    const bool first = (m_flags & kFirst) != 0, last = (m_flags & kLast) != 0;
    m_flags &= ~(kFirst | kLast);
    m_flags |= (first ? kLast : 0) | (last ? kFirst : 0);
    ComputeGeometry();
}

void CSection::SetRadius(double radius)
{
    m_record.radius = radius;
    ComputeGeometry();
}

void CSection::SetEndPoints(double x1, double y1, double z1, double x2, double y2, double z2)
{
    m_record.x1 = x1;
    m_record.y1 = y1;
    m_record.z1 = z1;
    m_record.x2 = x2;
    m_record.y2 = y2;
    m_record.z2 = z2;
    ComputeGeometry();
}

// The order of the fields is the archive format and must match serialize_from.
void CSection::serialize_to(Zel::IArchive& a) const
{
    const SectionRecord& s = m_record;
    a.write_int32(3);
    for (double v : {s.x1, s.y1, s.z1, s.x2, s.y2, s.z2, s.radius, s.kp1, s.kp2, s.attribute1, s.attribute2})
        a.write_double(v);
    a.write_int32(m_flags);
}

void CSection::serialize_from(Zel::IArchive& a)
{
    std::int32_t version = 0;
    a.read_int32(version);
    m_version = version;
    if (version != 3)
        a.raise_error(Zel::kArchiveErrorRead, "Section");
    // Read into a local record first, so the section takes the new values together once the reads
    // are done.
    SectionRecord s;
    for (double* v :
         {&s.x1, &s.y1, &s.z1, &s.x2, &s.y2, &s.z2, &s.radius, &s.kp1, &s.kp2, &s.attribute1, &s.attribute2})
        a.read_double(*v);
    std::int32_t flags = 0;
    a.read_int32(flags);
    m_record = s;
    m_flags = flags;
    ComputeGeometry();
}

// --- line ---

void CSurveyLine::Reset()
{
    m_version = 5;
    m_source.clear();
    m_name.clear();
    m_kind = kSingle;
    m_firstCode = m_secondCode = 0;
    m_sections.clear();
    m_current = -1;
    m_lastE = m_lastN = 0.0;
    m_flags = kDefault | kKpIncreasing | kSearchAll;
    m_extend = false;
    m_searchWindow = 10.0;
}

// Starts from Reset, so existing sections are dropped. The kind is taken as given until a later
// edit derives it from the sections.
void CSurveyLine::Initialize(const std::string& source, const std::string& name, std::int32_t kind,
                             std::int32_t firstCode, std::int32_t secondCode)
{
    Reset();
    m_source = source;
    m_name = name;
    m_kind = kind;
    m_firstCode = firstCode;
    m_secondCode = secondCode;
    m_current = -1;
}

// Keeps the sections, unlike Initialize, but derives the kind again and refreshes the chainage,
// which also resets the selection.
void CSurveyLine::SetAttributes(const std::string& source, const std::string& name, std::int32_t firstCode,
                                std::int32_t secondCode)
{
    m_source = source;
    m_name = name;
    m_firstCode = firstCode;
    m_secondCode = secondCode;
    DeriveKind();
    UpdateChainage();
}

// A lone section without length is a point, and so is an empty line.
void CSurveyLine::DeriveKind()
{
    if (m_sections.size() >= 2)
        m_kind = kChain;
    else if (m_sections.size() == 1 && m_sections[0].Length() != 0.0)
        m_kind = kSingle;
    else
        m_kind = kPoint;
}

// An empty list leaves the line unchanged. Sections without length are dropped, so a list holding
// nothing else empties the line.
void CSurveyLine::SetSections(const std::vector<SectionRecord>& records)
{
    if (records.empty())
        return;
    m_sections.clear();
    for (const SectionRecord& r : records) {
        CSection section(r);
        if (section.Length() > 0.0)
            m_sections.push_back(section);
    }
    Trim();
    DeriveKind();
    UpdateChainage();
}

// Adds a straight section from the current end to the new position. An endKp of 0 means none is
// given, and KP then continues at the previous section's scale.
void CSurveyLine::AppendPoint(double e, double n, double h, double endKp, double attribute1, double attribute2)
{
    if (m_sections.empty()) {
        m_kind = kPoint;
        m_current = -1;
        // The first point is a zero-length section over KP 0 to 1, moved up by endKp. That range
        // of 1 keeps UpdateChainage from numbering it afresh.
        SectionRecord r{e, n, h, e, n, h, 0.0, 0.0, 1.0, attribute1, attribute2};
        if (endKp != 0.0) {
            r.kp1 += endKp;
            r.kp2 += endKp;
        }
        m_sections.emplace_back(r);
        UpdateChainage();
        return;
    }
    CSection& last = m_sections.back();
    last.SetFlags(last.Flags() & ~CSection::kLast);
    const double previousKpPerMetre = last.KpPerMetre();
    SectionRecord r;
    // A lone point is only the start of the first real section, so it is replaced rather than kept
    // as a zero-length section in front.
    const bool replace = m_sections.size() == 1 && last.Length() == 0.0;
    if (replace) {
        r.x1 = last.GetRecord().x1;
        r.y1 = last.GetRecord().y1;
        r.z1 = last.GetRecord().z1;
        r.kp1 = last.GetRecord().kp1;
    } else {
        r.x1 = last.GetRecord().x2;
        r.y1 = last.GetRecord().y2;
        r.z1 = last.GetRecord().z2;
        r.kp1 = last.GetRecord().kp2;
    }
    r.x2 = e;
    r.y2 = n;
    r.z2 = h;
    r.radius = 0.0;
    r.attribute1 = attribute1;
    r.attribute2 = attribute2;
    r.kp2 = endKp;
    CSection section(r);
    if (endKp == 0.0) {
        // If the previous section covers 100 m over KP 0 to 50, its scale is 0.5 and a new 40 m
        // section ends at 50 + 20 = 70.
        section.Record().kp2 = r.kp1 + section.Length() * previousKpPerMetre;
        section.UpdateKpScale(false);
    }
    if (replace)
        m_sections.back() = section;
    else
        m_sections.push_back(section);
    DeriveKind();
    UpdateChainage();
}

// Uses the same KP range of 0 to 1 as the first point in AppendPoint.
void CSurveyLine::SetPoint(double e, double n, double h, double attribute1, double attribute2, double radius)
{
    m_sections.clear();
    m_sections.emplace_back(SectionRecord{e, n, h, e, n, h, radius, 0.0, 1.0, attribute1, attribute2});
    DeriveKind();
    UpdateChainage();
}

// A record without length leaves the line empty, with the kind of a point.
void CSurveyLine::SetSegment(const SectionRecord& record)
{
    m_sections.clear();
    CSection section(record);
    if (section.Length() > 0.0)
        m_sections.push_back(section);
    DeriveKind();
    UpdateChainage();
}

// Cutting at the end drops everything from first on. Elsewhere section e, the last of the range,
// stays: at the start of the line it becomes the first section, in the middle it is stretched back
// to where the range began. With shiftKp the KPs that follow are moved to stay continuous.
bool CSurveyLine::RemoveSections(int first, int count, bool shiftKp)
{
    const int n = static_cast<int>(m_sections.size());
    if (first < 0 || first >= n || count <= 0)
        return false;
    // Last index of the range, limited to the list. The sum is formed in long long because first +
    // count could overflow an int.
    const int e = static_cast<int>(std::min<long long>(static_cast<long long>(first) + count, n)) - 1;
    if (e == n - 1) {
        m_sections.resize(static_cast<std::size_t>(first));
    } else if (first == 0) {
        // Read before the erase, which replaces the first section. An old start of 0 and a new
        // first section at KP 100 move all KPs by -100.
        const double oldStart = m_sections[0].GetRecord().kp1;
        m_sections.erase(m_sections.begin(), m_sections.begin() + e);
        if (shiftKp) {
            const double delta = oldStart - m_sections[0].GetRecord().kp1;
            for (CSection& s : m_sections) {
                s.Record().kp1 += delta;
                s.Record().kp2 += delta;
                s.UpdateKpScale(false);
            }
        }
    } else {
        const SectionRecord oldFirst = m_sections[static_cast<std::size_t>(first)].GetRecord();
        m_sections.erase(m_sections.begin() + first, m_sections.begin() + e);
        CSection& s = m_sections[static_cast<std::size_t>(first)];
        // Scale and end KP are taken before the section is rebuilt, since the longer or shorter
        // section would give another scale.
        const double kpPerMetre = s.KpPerMetre();
        const double oldEndKp = s.GetRecord().kp2;
        SectionRecord r = s.GetRecord();
        r.x1 = oldFirst.x1;
        r.y1 = oldFirst.y1;
        r.z1 = oldFirst.z1;
        r.kp1 = oldFirst.kp1;
        // The flags are not part of the record, so they are carried over by hand.
        const std::int32_t flags = s.Flags();
        s = CSection(r);
        s.SetFlags(flags);
        if (shiftKp) {
            // Legs of 30 m and 40 m at a right angle over KP 100 to 170 become one of 50 m. At
            // scale 1 it ends at 150, so later sections move by -20.
            s.Record().kp2 = s.GetRecord().kp1 + s.Length() * kpPerMetre;
            s.UpdateKpScale(false);
            const double moved = s.GetRecord().kp2 - oldEndKp;
            for (std::size_t i = static_cast<std::size_t>(first) + 1; i < m_sections.size(); ++i) {
                m_sections[i].Record().kp1 += moved;
                m_sections[i].Record().kp2 += moved;
                m_sections[i].UpdateKpScale(false);
            }
        }
    }
    Trim();
    DeriveKind();
    UpdateChainage();
    return true;
}

// Empties the list but keeps name, codes, flags and kind.
void CSurveyLine::ClearSections()
{
    m_sections.clear();
    m_current = -1;
}

// For an index outside the list info is left untouched.
bool CSurveyLine::GetSectionInfo(int index, SectionInfo& info) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_sections.size())
        return false;
    const SectionRecord& r = m_sections[static_cast<std::size_t>(index)].GetRecord();
    info = SectionInfo{{r.x1, r.y1, r.z1}, {r.x2, r.y2, r.z2}, r.kp1, r.kp2, r.attribute1, r.attribute2};
    return true;
}

// Halfway along the chord, also for a curved section, with the mean of the two KPs.
bool CSurveyLine::GetSectionMidpoint(int index, SectionMidpoint& midpoint) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_sections.size())
        return false;
    const SectionRecord& r = m_sections[static_cast<std::size_t>(index)].GetRecord();
    midpoint = SectionMidpoint{
        {(r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2, (r.z1 + r.z2) / 2}, (r.kp1 + r.kp2) / 2, r.attribute1, r.attribute2};
    return true;
}

// Sums plan lengths, along the arc where curved; height differences do not count.
double CSurveyLine::GetTotalLength() const
{
    double total = 0.0;
    for (const CSection& s : m_sections)
        total += s.Length();
    return total;
}

// KP units per metre over the whole line, negative when KP falls, and 0 for a line without length.
// KP 0 to 1000.003 over 1000 m is taken as exactly 1.
double CSurveyLine::GetKpScale() const
{
    const double length = GetTotalLength();
    if (length <= 0.0 || m_sections.empty())
        return 0.0;
    const double d = m_sections.back().GetRecord().kp2 - m_sections.front().GetRecord().kp1;
    if (std::fabs(std::fabs(d) - length) < kNoKpRange)
        return d < 0.0 ? -1.0 : 1.0;
    return d / length;
}

// A scale of one per metre in either direction sets kUnitScale and ends kHoldScale. With any other
// scale, kHoldScale leaves the flags as they are.
void CSurveyLine::ApplyScaleFlags(double factor)
{
    if (std::fabs(std::fabs(factor) - 1.0) <= kScaleTolerance) {
        m_flags = (m_flags | kUnitScale) & ~(kOtherScale | kHoldScale);
    } else if (!(m_flags & kHoldScale)) {
        m_flags = (m_flags | kOtherScale) & ~(kUnitScale | kHoldScale);
    }
}

// Spreads the range over the sections by length: 0 to 100 over sections of 30 m and 20 m gives KPs
// 0, 60 and 100. A line without length is left unchanged.
void CSurveyLine::SetKpRange(double startKp, double endKp)
{
    const double length = GetTotalLength();
    if (length <= 0.0)
        return;
    const double factor = (endKp - startKp) / length;
    double running = startKp;
    for (CSection& s : m_sections) {
        // Each section starts from the same running value that ended the one before, so neighbours
        // share exactly one KP at their joint.
        s.Record().kp1 = running;
        running += s.Length() * factor;
        s.Record().kp2 = running;
        s.UpdateKpScale(false);
    }
    ApplyScaleFlags(factor);
}

// Numbers the line afresh at one KP per metre, rising or falling as kKpIncreasing says; any
// earlier scale is lost.
void CSurveyLine::SetStartKp(double startKp)
{
    const double direction = (m_flags & kKpIncreasing) ? 1.0 : -1.0;
    double running = startKp;
    for (CSection& s : m_sections) {
        s.Record().kp1 = running;
        running += s.Length() * direction;
        s.Record().kp2 = running;
        s.UpdateKpScale(false);
    }
    ApplyScaleFlags(direction);
}

// Brings flags and selection in line with the sections and is run after nearly every edit. KPs are
// rewritten only when the line has practically no KP range. The selection is reset to the only
// section, or to none, so a caller that wants to keep it must save it first.
std::int32_t CSurveyLine::UpdateChainage()
{
    if (m_sections.empty())
        return 0;
    const double start = m_sections.front().GetRecord().kp1;
    const double end = m_sections.back().GetRecord().kp2;
    if (std::fabs(end - start) < kNoKpRange) {
        // With no range to read a direction from, the flag's earlier value decides it, before it
        // is set anew below.
        const double direction = (m_flags & kKpIncreasing) ? 1.0 : -1.0;
        double running = start;
        for (CSection& s : m_sections) {
            s.Record().kp1 = running;
            running += direction * s.Length();
            s.Record().kp2 = running;
            s.UpdateKpScale(false);
        }
        m_flags = (m_flags | kUnitScale) & ~(kOtherScale | kHoldScale);
    } else {
        ApplyScaleFlags(GetKpScale());
    }
    if (m_sections.back().GetRecord().kp2 >= m_sections.front().GetRecord().kp1)
        m_flags |= kKpIncreasing;
    else
        m_flags &= ~kKpIncreasing;
    // Only the first section carries the first flag, only the last the last flag.
    for (CSection& s : m_sections)
        s.SetFlags(s.Flags() & ~(CSection::kFirst | CSection::kLast));
    m_sections.front().SetFlags(m_sections.front().Flags() | CSection::kFirst);
    m_sections.back().SetFlags(m_sections.back().Flags() | CSection::kLast);
    m_current = m_sections.size() == 1 ? 0 : -1;
    return m_current;
}

void CSurveyLine::Reverse(bool keepSelection)
{
    if (m_kind == kPoint || m_sections.empty())
        return;
    // Saved because UpdateChainage resets the selection.
    const std::int32_t oldCurrent = m_current;
    const std::size_t n = m_sections.size();
    if (m_kind == kSingle) {
        m_sections[0].Reverse();
    } else {
        // Swaps from both ends inwards and reverses each section once. With three sections the
        // middle one meets itself (i = j = 1), and a second reversal would undo the first.
        for (std::size_t i = 0; i < (n + 1) / 2; ++i) {
            const std::size_t j = n - 1 - i;
            std::swap(m_sections[i], m_sections[j]);
            m_sections[i].Reverse();
            if (j != i)
                m_sections[j].Reverse();
        }
    }
    UpdateChainage();
    if (keepSelection)
        m_current = std::max<std::int32_t>(0, static_cast<std::int32_t>(n) - 1 - oldCurrent);
    // Toggled, so reversing twice restores it.
    m_flags ^= kReversed;
}

// Lengthens a one-section line along its chord bearing, even when the section is curved; KP goes
// on at the same scale.
void CSurveyLine::ExtendStraight(double distance)
{
    if (m_sections.size() != 1)
        return;
    const CSection& s = m_sections[0];
    const SectionRecord& r = s.GetRecord();
    const double b = s.ChordBearing() / kDegrees;
    // r refers into m_sections, whose storage may move when a section is added. AppendPoint takes
    // plain values, so none of them is read through r afterwards.
    AppendPoint(r.x2 + distance * std::sin(b), r.y2 + distance * std::cos(b), r.z2, 0.0, r.attribute1, r.attribute2);
    m_kind = kChain;
}

// Replaces the only section by a straight one centred on its P1: northing 500 and length 40 give
// 480 to 520. A negative length runs south, and 0 empties the line.
void CSurveyLine::MakeNorthSouth(double length)
{
    if (m_sections.size() != 1)
        return;
    // A copy, because the list is cleared before the values are used.
    const SectionRecord old = m_sections[0].GetRecord();
    m_sections.clear();
    m_kind = kSingle;
    if (length == 0.0) {
        m_current = -1;
        return;
    }
    SectionRecord r = old;
    r.x2 = r.x1;
    r.y1 = old.y1 - length / 2.0;
    r.y2 = old.y1 + length / 2.0;
    r.z2 = r.z1;
    r.radius = 0.0;
    m_sections.emplace_back(r);
    UpdateChainage();
}

// Gives the start of the first section and then the end of each, so neighbouring sections are
// taken to meet and an arc appears as its chord. A point gives an empty polygon.
void CSurveyLine::ToPolyline(CRealPolygon& polygon, bool close) const
{
    polygon.Clear();
    if ((m_kind == kSingle || m_kind == kChain) && !m_sections.empty()) {
        const SectionRecord& first = m_sections.front().GetRecord();
        polygon.Add(first.x1, first.y1, first.z1);
        for (const CSection& s : m_sections)
            polygon.Add(s.GetRecord().x2, s.GetRecord().y2, s.GetRecord().z2);
    }
    // The comparison includes height, so a ring that meets in plan but not in height still gets a
    // closing vertex.
    if (close && polygon.Size() > 0 && !(polygon.Points().back() == polygon.Points().front())) {
        const auto p = polygon.Points().front();
        polygon.Add(p.easting, p.northing, p.height);
    }
}

bool CSurveyLine::IsZgfReference() const
{
    // Only a dot in the last path component starts an extension: "data.v2/line" has none.
    const auto dot = m_source.rfind('.');
    if (dot == std::string::npos || m_source.find_first_of("/\\", dot) != std::string::npos)
        return false;
    std::string ext = m_source.substr(dot);
    // The unsigned char matters, since tolower is undefined for negative char values.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".zgf";
}

// Compares what is stored, with exact doubles; the selection and last position are left out.
bool CSurveyLine::operator==(const CSurveyLine& o) const
{
    return m_version == o.m_version && m_source == o.m_source && m_name == o.m_name && m_kind == o.m_kind &&
           m_firstCode == o.m_firstCode && m_secondCode == o.m_secondCode && m_flags == o.m_flags &&
           m_searchWindow == o.m_searchWindow && m_sections == o.m_sections;
}

void CSurveyLine::serialize_to(Zel::IArchive& a) const
{
    a.write_int32(5);
    Zel::WriteArchiveString(a, m_source);
    Zel::WriteArchiveString(a, m_name);
    a.write_int32(m_kind).write_int32(m_firstCode).write_int32(m_secondCode).write_uint32(m_flags);
    // The count precedes the sections so that the reader can check it against the data left.
    a.write_uint32(static_cast<std::uint32_t>(m_sections.size()));
    for (const CSection& s : m_sections)
        s.serialize_to(a);
    a.write_double(m_searchWindow);
}

void CSurveyLine::serialize_from(Zel::IArchive& a)
{
    std::int32_t version = 0;
    a.read_int32(version);
    m_version = version;
    // Version 4 ends after the sections; version 5 adds the search window.
    if (version != 4 && version != 5)
        a.raise_error(Zel::kArchiveErrorRead, "Survey line");
    std::string source, name;
    Zel::ReadArchiveString(a, source);
    Zel::ReadArchiveString(a, name);
    std::int32_t kind = 0, c1 = 0, c2 = 0;
    std::uint32_t flags = 0, count = 0;
    a.read_int32(kind).read_int32(c1).read_int32(c2).read_uint32(flags).read_uint32(count);
    // Tests the count before any section is read. The product is formed in 64 bits because a large
    // count times 96 would wrap in 32.
    if (auto* bytes = dynamic_cast<Zel::ByteVectorArchive*>(&a))
        if (static_cast<std::uint64_t>(count) * kSectionBytes > bytes->Remaining())
            a.raise_error(Zel::kArchiveErrorRead, "Tried to serialize outside block");
    std::vector<CSection> sections;
    // The reservation is limited because a wrong count from another kind of archive could ask for
    // a huge block; longer lists simply grow.
    sections.reserve(std::min<std::uint32_t>(count, 4096));
    for (std::uint32_t i = 0; i < count; ++i) {
        CSection s;
        s.serialize_from(a);
        sections.push_back(s);
    }
    // Keeps the present window when the record is version 4.
    double window = m_searchWindow;
    if (version >= 5)
        a.read_double(window);
    // The members are replaced only after all reads, so the old content stays in place until then.
    m_source = source;
    m_name = name;
    m_kind = kind;
    m_firstCode = c1;
    m_secondCode = c2;
    m_flags = flags;
    m_sections = std::move(sections);
    m_searchWindow = window;
    m_version = 5;
    // Sets end flags and selection for the loaded sections, and numbers them if they carry no KP
    // range. The kind is kept as stored.
    UpdateChainage();
}
