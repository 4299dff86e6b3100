// Positions relative to one section: points at a KP, projection of a
// position, offsets, splitting and the side a position lies on.
#include <algorithm>
#include <cmath>

#include "survey/lines/BearingMath.h"
#include "survey/lines/SurveyLine.h"

using Zel::Lines::BearingOf;

namespace {

constexpr auto SectionNorm = Zel::Lines::NormaliseBearing;
constexpr auto SignedOffset = Zel::Lines::BearingDifference;

constexpr double kSectionRad = Zel::Lines::kRadiansPerDegree;
// A position closer in plan than this to an end counts as lying on it. Project then skips the
// straight-line formula, which divides by the distance to P1.
constexpr double kOnEnd = 1e-5;
// Quadrant answers 0 for a position nearer than this to the line or point, where the side would
// depend on rounding.
constexpr double kQuadrantMinimum = 0.01;

}  // namespace

// Walks the section from its lower-KP end; on a curved section, a kp outside the range continues
// on the straight tangent at the nearer end, not round the arc. The height uses the same unclamped
// fraction and so extrapolates too. The direction is returned in radians and points from P1 to P2
// whichever way KP runs. A zero-length section gives P1 and direction 0.
void CSection::PointAtKp(double kp, double& e, double& n, double* h, double& direction) const
{
    const SectionRecord& s = m_record;
    if (m_length == 0.0) {
        e = s.x1;
        n = s.y1;
        if (h)
            *h = s.z1;
        direction = 0.0;
        return;
    }
    const bool reversed = s.kp2 < s.kp1;
    // Walked from the lower-KP end.
    const double sx = reversed ? s.x2 : s.x1, sy = reversed ? s.y2 : s.y1, sz = reversed ? s.z2 : s.z1;
    const double ex = reversed ? s.x1 : s.x2, ey = reversed ? s.y1 : s.y2, ez = reversed ? s.z1 : s.z2;
    // Walking from P2 to P1 turns both tangents by 180 degrees and makes a right-hand bend a
    // left-hand one, so the radius changes sign as well.
    const double startTangent = reversed ? SectionNorm(m_endBearing + 180.0) : m_startBearing;
    const double endTangent = reversed ? SectionNorm(m_startBearing + 180.0) : m_endBearing;
    const double radius = reversed ? -s.radius : s.radius;
    const double lowKp = std::min(s.kp1, s.kp2), highKp = std::max(s.kp1, s.kp2);
    const double range = highKp - lowKp;
    // Not clamped: for KP 100 to 200, kp 250 gives 1.5 and kp 50 gives -0.5. Equal KPs give 0
    // instead of a division by zero.
    const double t = range != 0.0 ? (kp - lowKp) / range : 0.0;
    const double back = reversed ? 180.0 : 0.0;  // walking direction to section direction
    if (h)
        *h = sz + t * (ez - sz);
    if (!IsCurved()) {
        const double b = startTangent * kSectionRad;
        e = sx + t * m_length * std::sin(b);
        n = sy + t * m_length * std::cos(b);
        direction = m_startBearing * kSectionRad;
        return;
    }
    if (kp < lowKp) {
        // t is negative here, so the step runs backwards from the start along its tangent.
        const double b = startTangent * kSectionRad;
        e = sx + t * m_length * std::sin(b);
        n = sy + t * m_length * std::cos(b);
        direction = SectionNorm(startTangent + back) * kSectionRad;
    } else if (kp > highKp) {
        // Metres beyond the upper end: a 50 m section over KP 0 to 100 puts kp 120 at 0.2 * 50 =
        // 10 m past it.
        const double d = (range != 0.0 ? (kp - highKp) / range : 0.0) * m_length;
        const double b = endTangent * kSectionRad;
        e = ex + d * std::sin(b);
        n = ey + d * std::cos(b);
        direction = SectionNorm(endTangent + back) * kSectionRad;
    } else {
        const double r = std::fabs(radius);
        const double fromCentre = BearingOf(sx - m_centreE, sy - m_centreN);
        // Arc length over radius is an angle in radians, converted here to degrees. Halfway along
        // 157.08 m at radius 100 this is 0.7854 rad, or 45 degrees.
        const double sweep = t * m_length / r / kSectionRad;
        const double b = radius > 0.0 ? fromCentre + sweep : fromCentre - sweep;
        e = m_centreE + r * std::sin(b * kSectionRad);
        n = m_centreN + r * std::cos(b * kSectionRad);
        // The tangent is square to the radius: due north of the centre (b = 0) a clockwise walk
        // heads east, 90 degrees.
        const double tangent = radius > 0.0 ? b + 90.0 : b - 90.0;
        direction = SectionNorm(tangent + back) * kSectionRad;
    }
}

// A positive offset lies to the right when facing rising KP. A zero-length section gives P1 and
// ignores the offset.
void CSection::PositionAt(double kp, double offset, double& e, double& n, double* h) const
{
    e = m_record.x1;
    n = m_record.y1;
    if (h)
        *h = m_record.z1;
    if (m_length == 0.0)
        return;
    // PointAtKp reports the direction from P1 to P2, so the side must be swapped when KP falls
    // that way.
    if (m_record.kp2 < m_record.kp1)
        offset = -offset;
    // Returns the stored P1 exactly, without the rounding that sine and cosine would add.
    if (kp == m_record.kp1 && offset == 0.0)
        return;
    double direction = 0.0;
    PointAtKp(kp, e, n, h, direction);
    const double right = direction + M_PI / 2.0;
    e += offset * std::sin(right);
    n += offset * std::cos(right);
}

// Projects a position on the section and keeps the result for the last query, compared by exact
// equality. The returned reference is to that stored result, so a later call with other arguments
// overwrites it; copy what must outlive the next query.
const CSection::Projection& CSection::Project(double e, double n, double h, double referenceBearing) const
{
    if (m_projected && e == m_qe && n == m_qn && h == m_qh && referenceBearing == m_qref)
        return m_projection;
    m_projected = true;
    m_qe = e;
    m_qn = n;
    m_qh = h;
    m_qref = referenceBearing;
    const SectionRecord& s = m_record;
    Projection p;
    p.distance1 = std::hypot(s.x1 - e, s.y1 - n);
    p.distance2 = std::hypot(s.x2 - e, s.y2 - n);
    p.bearing1 = BearingOf(s.x1 - e, s.y1 - n);
    p.bearing2 = BearingOf(s.x2 - e, s.y2 - n);
    p.tangent = m_chordBearing;
    const double d = p.distance1;

    // Offset from the tangent line through a point (positive to its right) and along it.
    const auto onTangent = [&](double px, double py, double bearing, double& along, double& offset) {
        const double ux = std::sin(bearing * kSectionRad), uy = std::cos(bearing * kSectionRad);
        along = (e - px) * ux + (n - py) * uy;
        offset = (e - px) * uy - (n - py) * ux;
    };

    if (m_length == 0.0) {
        if (d >= kOnEnd) {
            // bearing1 runs from the position to the point, so along is positive while the point
            // lies ahead on the reference bearing. With 10 m between them and 60 degrees of
            // difference, along is 5 and the offset is 8.66 in size.
            const double c = std::cos((p.bearing1 - referenceBearing) * kSectionRad);
            p.along = d * c;
            p.offset = d * std::sqrt(std::max(0.0, 1.0 - c * c));
            if (SignedOffset(referenceBearing, p.bearing1) < 0.0)
                p.offset = -p.offset;
        }
        // A point has no length to scale by, so one metre counts as one KP unit.
        p.kp = s.kp1 + p.along;
    } else {
        if (d < kOnEnd) {
            // on P1: along and offset 0
        } else if (p.distance2 < kOnEnd) {
            p.along = m_length;
        } else if (!IsCurved()) {
            // Cosine of the angle at P1, from the dot product. For a section due north from (0, 0)
            // and a position at (3, 4), d is 5 and c is 0.8, giving along 4 and an offset of size
            // 3. Rounding can push c just past 1, hence the max before the square root.
            const double c = (m_dx * (e - s.x1) + m_dy * (n - s.y1)) / (d * m_length);
            p.along = d * c;
            p.offset = d * std::sqrt(std::max(0.0, 1.0 - c * c));
            if (SignedOffset(p.bearing1, m_chordBearing) > 0.0)
                p.offset = -p.offset;
        } else {
            const double r = std::fabs(s.radius);
            const bool clockwise = s.radius > 0.0;
            const double b1 = BearingOf(s.x1 - m_centreE, s.y1 - m_centreN);
            const double b2 = BearingOf(s.x2 - m_centreE, s.y2 - m_centreN);
            // Measured in the direction of travel, so it stays positive for both turning
            // directions and can be compared with the angle of the position below.
            const double sweep = clockwise ? SectionNorm(b2 - b1) : SectionNorm(b1 - b2);
            const double b = BearingOf(e - m_centreE, n - m_centreN);
            const double rho = std::hypot(e - m_centreE, n - m_centreN);
            // The centre lies to the right of a clockwise arc, to the left of an anticlockwise one.
            p.offset = clockwise ? r - rho : rho - r;
            // Angle travelled from P1 to the position. Past the arc, the rest of the circle is
            // divided at its middle: with a sweep of 90, an angle of 200 is 110 past P2 and 160
            // short of P1, so the end tangent is used, while 300 falls to the start tangent.
            const double angle = clockwise ? SectionNorm(b - b1) : SectionNorm(b1 - b);
            if (angle <= sweep) {
                p.along = sweep > 0.0 ? m_length * angle / sweep : 0.0;
                p.tangent = SectionNorm(clockwise ? b + 90.0 : b - 90.0);
            } else if (angle - sweep <= 360.0 - angle) {
                // Beyond P2: on the tangent line at the end.
                double a = 0.0;
                onTangent(s.x2, s.y2, m_endBearing, a, p.offset);
                p.along = m_length + a;
                p.tangent = m_endBearing;
            } else {
                // Before P1: on the tangent line at the start.
                onTangent(s.x1, s.y1, m_startBearing, p.along, p.offset);
                p.tangent = m_startBearing;
            }
        }
        p.kp = s.kp1 + p.along * m_kpPerMetre;
        const bool growing = s.kp2 >= s.kp1;
        // Only the outer ends of a line may give a KP beyond their section. For an inner section
        // over KP 100 to 200, an along of 120 m at scale 1 would give 220 and is held at 200;
        // along itself is not limited.
        if (!(m_flags & kLast))
            p.kp = growing ? std::min(p.kp, s.kp2) : std::max(p.kp, s.kp2);
        if (!(m_flags & kFirst))
            p.kp = growing ? std::max(p.kp, s.kp1) : std::min(p.kp, s.kp1);
    }
    // The height is interpolated between the ends and held at the nearer end's height outside
    // them, unlike in PointAtKp.
    double lineHeight = s.z1;
    if (m_dz != 0.0 && m_length > 0.0) {
        if (p.along >= m_length)
            lineHeight = s.z2;
        else if (p.along > 0.0)
            lineHeight = s.z1 + m_dz * p.along / m_length;
    }
    p.heightDifference = h - lineHeight;
    m_projection = p;
    return m_projection;
}

// Repeats the last height and reference bearing so that a position just projected is answered from
// the stored result. The test is half-open: at or beyond P2 the bearing to P1 is returned.
double CSection::BearingToTarget(double e, double n) const
{
    const Projection& p = Project(e, n, m_qh, m_qref);
    return (p.along >= 0.0 && p.along < m_length) ? p.bearing2 : p.bearing1;
}

// Changes the sign where KP falls from P1 to P2, the same convention as the offset taken by
// PositionAt.
double CSection::KpOffset(double e, double n) const
{
    const double offset = Offset(e, n);
    return m_record.kp2 < m_record.kp1 ? -offset : offset;
}

// Middle of the chord, not of the arc. The point is filled in either way; the result only tells
// whether the section is curved.
bool CSection::GetMidpoint(double point[3]) const
{
    point[0] = m_record.x1 + m_dx / 2.0;
    point[1] = m_record.y1 + m_dy / 2.0;
    point[2] = m_record.z1 + m_dz / 2.0;
    return IsCurved();
}

// For a section that is not curved the stored centre is the chord midpoint, so check the result
// before using it as a centre.
bool CSection::GetCentre(double point[3]) const
{
    point[0] = m_centreE;
    point[1] = m_centreN;
    point[2] = m_record.z1 + m_dz / 2.0;
    return IsCurved();
}

// Works in three dimensions on the straight chord, even for a curved section. The clamp keeps the
// point between the ends, and a zero-length section gives P1.
void CSection::ClosestPoint(double e, double n, double h, double point[3]) const
{
    const SectionRecord& s = m_record;
    const double length2 = m_dx * m_dx + m_dy * m_dy + m_dz * m_dz;
    double t = length2 > 0.0 ? ((e - s.x1) * m_dx + (n - s.y1) * m_dy + (h - s.z1) * m_dz) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    point[0] = s.x1 + t * m_dx;
    point[1] = s.y1 + t * m_dy;
    point[2] = s.z1 + t * m_dz;
}

double CSection::DistanceTo(double e, double n, double h) const
{
    double p[3];
    ClosestPoint(e, n, h, p);
    return std::sqrt((e - p[0]) * (e - p[0]) + (n - p[1]) * (n - p[1]) + (h - p[2]) * (h - p[2]));
}

// Takes position and radius from the source, sets both heights to 0 and leaves this section's own
// KPs, attributes and flags alone. The new values are worked out before the record is written, so
// the source may be this section itself. otherSide reverses both cross and along.
void CSection::Offset(const CSection& source, double cross, double along, bool otherSide)
{
    const double sign = otherSide ? -1.0 : 1.0;
    const SectionRecord& s = source.GetRecord();
    // Each end moves across and along its own tangent: parallel for a straight
    // section, along the radius (the centre kept) for a curved one.
    const auto move = [&](double x, double y, double tangent, double& ox, double& oy) {
        const double ux = std::sin(tangent * kSectionRad), uy = std::cos(tangent * kSectionRad);
        ox = x + sign * (cross * uy + along * ux);
        oy = y + sign * (-cross * ux + along * uy);
    };
    double x1, y1, x2, y2;
    move(s.x1, s.y1, source.StartBearing(), x1, y1);
    move(s.x2, s.y2, source.EndBearing(), x2, y2);
    double radius = s.radius;
    if (source.IsCurved()) {
        // Moving right goes towards the centre of a clockwise arc.
        const double r = std::fabs(s.radius) + (s.radius > 0.0 ? -sign * cross : sign * cross);
        // Distance from the kept centre to a moved end. For a clockwise radius of 100, cross 10
        // and along 0 give 90; with along 30 it is sqrt(900 + 8100) = 94.87. The sign keeps the
        // turning direction.
        radius = std::copysign(std::sqrt(along * along + r * r), s.radius);
    }
    m_record.x1 = x1;
    m_record.y1 = y1;
    m_record.z1 = 0.0;
    m_record.x2 = x2;
    m_record.y2 = y2;
    m_record.z2 = 0.0;
    m_record.radius = radius;
    ComputeGeometry();
}

// Cuts a straight section into equal pieces about as long as step or shorter. The vector must not
// hold this section itself, since it is cleared while the record is still needed. A zero length
// returns false before the clearing, too many pieces after it.
bool CSection::Split(double step, std::vector<CSection>& pieces) const
{
    if (m_length <= 0.0)
        return false;
    pieces.clear();
    double length = m_length;
    // Without this, 100.000004 m at step 10 would round up to 11 pieces instead of 10.
    if (std::fabs(length - std::round(length)) < 1e-5)
        length = std::round(length);
    // A step above 80 percent of the length gives one whole copy: for 100 m, step 81 gives one
    // piece and step 60 gives two of 50 m.
    if (step < 0.1 || IsCurved() || step / length > 0.8) {
        pieces.push_back(*this);
        return true;
    }
    // A section that would need more pieces than a survey line can hold is refused.
    const double pieceCount = std::ceil(length / step);
    // Written as a negated test so that a NaN is refused too, and done before the conversion to
    // int, which is undefined for values out of range.
    if (!(pieceCount <= kMaxSectionPieces))
        return false;
    const int count = static_cast<int>(pieceCount);
    const SectionRecord& s = m_record;
    const double b = m_chordBearing * kSectionRad;
    const double piece = m_length / count;
    for (int i = 0; i < count; ++i) {
        // Pieces get positions and heights only; KPs, radius and attributes keep the record's
        // defaults.
        SectionRecord r;
        r.x1 = s.x1 + i * piece * std::sin(b);
        r.y1 = s.y1 + i * piece * std::cos(b);
        r.z1 = s.z1 + m_dz * i / count;
        // The last piece takes P2 itself, so rounding in the steps leaves no gap at the end.
        if (i + 1 == count) {
            r.x2 = s.x2;
            r.y2 = s.y2;
        } else {
            r.x2 = s.x1 + (i + 1) * piece * std::sin(b);
            r.y2 = s.y1 + (i + 1) * piece * std::cos(b);
        }
        r.z2 = s.z1 + m_dz * (i + 1) / count;
        pieces.emplace_back(r);
    }
    return true;
}

// Names the side by compass quarter: 1 east, 2 west, 3 north, 4 south, and 0 when too close to
// tell. For a point it is the quarter in which the position lies.
int CSection::Quadrant(double e, double n) const
{
    if (m_length == 0.0) {
        if (std::hypot(e - m_record.x1, n - m_record.y1) < kQuadrantMinimum)
            return 0;
        const double b = BearingOf(e - m_record.x1, n - m_record.y1);
        if (b >= 315.0 || b <= 45.0)
            return 3;
        if (b < 135.0)
            return 1;
        if (b <= 225.0)
            return 4;
        return 2;
    }
    const double offset = Offset(e, n);
    if (std::fabs(offset) < kQuadrantMinimum)
        return 0;
    // The line's heading picks the pair of sides. On a line heading north the right is east (1);
    // on one heading east it is south (4).
    const double b = m_chordBearing;
    const bool right = offset >= 0.0;
    if (b >= 315.0 || b <= 45.0)
        return right ? 1 : 2;
    if (b < 135.0)
        return right ? 4 : 3;
    if (b <= 225.0)
        return right ? 2 : 1;
    return right ? 3 : 4;
}

// Bisects the angle at the joint on the right-hand side of travel. Arriving north and leaving east
// gives a = 90, b = 180 and a mean of 135.
double CSection::BisectorBearing(const CSection& next) const
{
    const double a = next.StartBearing();
    const double b = SectionNorm(m_endBearing + 180.0);
    double mean = (a + b) / 2.0;
    // A plain mean can land on the opposite side. Arriving north and leaving west gives a = 270, b
    // = 180 and a mean of 225, which is turned to 45.
    if (SectionNorm(mean - a) >= 180.0)
        mean = SectionNorm(mean + 180.0);
    return mean;
}
