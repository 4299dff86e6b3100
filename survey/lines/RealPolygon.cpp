/*
 * Keeps a list of vertices with easting, northing and height and computes plane measures, tests
 * and reshaped outlines from it. The last vertex need not repeat the first: area, containment and
 * buffering add the closing edge themselves, while perimeter and segment crossing follow only the
 * stored sequence. Orientation matters to several methods, with an anticlockwise ring having
 * positive area. Methods that reshape the outline read the old vertices throughout and build the
 * result apart from them, so that no step sees half-changed data.
 */
#include "survey/lines/RealPolygon.h"

#include <algorithm>
#include <cmath>

#include "foundation/geometry/PlaneGeometry.h"
#include "foundation/text/CompactEncoding.h"

namespace {
// Compared with a determinant, which is the product of both segment lengths and the sine of their
// angle, so it is not an angle.
constexpr double kPolygonParallel = 1e-6;
// Three doubles of eight bytes, matching what sRealPoint writes.
constexpr std::size_t kPointBytes = 24;

// Crossing of segments P1P2 and P3P4, both parameters in [0, 1].
bool SegmentsCross(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4)
{
    const double dx1 = x2 - x1, dy1 = y2 - y1, dx2 = x4 - x3, dy2 = y4 - y3;
    const double det = dx1 * dy2 - dy1 * dx2;
    if (std::fabs(det) < kPolygonParallel)
        return false;
    // t runs along the first segment and u along the second. For (0, 0)-(10, 0) and (4, -5)-(4, 5)
    // det is 100, t is 0.4 and u is 0.5, a crossing. Touching at an end point counts as well;
    // parallel segments do not, even when they overlap.
    const double t = ((x3 - x1) * dy2 - (y3 - y1) * dx2) / det;
    const double u = ((x3 - x1) * dy1 - (y3 - y1) * dx1) / det;
    return t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0;
}
}  // namespace

void CRealPolygon::sRealPoint::serialize_to(Zel::IArchive& a) const
{
    a.write_double(easting).write_double(northing).write_double(height);
}

void CRealPolygon::sRealPoint::serialize_from(Zel::IArchive& a)
{
    a.read_double(easting).read_double(northing).read_double(height);
}

bool CRealPolygon::SetPoint(std::ptrdiff_t index, double e, double n, double h)
{
    // Replaces existing vertices only; the index is signed so that negative values can be refused
    // before the cast.
    if (index < 0 || static_cast<std::size_t>(index) >= m_points.size())
        return false;
    m_points[static_cast<std::size_t>(index)] = sRealPoint(e, n, h);
    return true;
}

void CRealPolygon::Append(const CRealPolygon& other, bool reverse)
{
    const std::vector<sRealPoint> copy = other.m_points;  // other may be this polygon
    if (reverse)
        m_points.insert(m_points.end(), copy.rbegin(), copy.rend());
    else
        m_points.insert(m_points.end(), copy.begin(), copy.end());
}

void CRealPolygon::SetRectangle(double e1, double n1, double e2, double n2)
{
    // The corners are not sorted. The order is anticlockwise when e1 < e2 and n1 < n2, and
    // exchanging one of the pairs makes it clockwise.
    m_points = {{e1, n1}, {e2, n1}, {e2, n2}, {e1, n2}};
}

bool CRealPolygon::GetBoundingBox(double& minE, double& minN, double& maxE, double& maxN) const
{
    // An empty polygon leaves the four outputs untouched.
    if (m_points.empty())
        return false;
    minE = maxE = m_points[0].easting;
    minN = maxN = m_points[0].northing;
    for (const auto& p : m_points) {
        minE = std::min(minE, p.easting);
        maxE = std::max(maxE, p.easting);
        minN = std::min(minN, p.northing);
        maxN = std::max(maxN, p.northing);
    }
    return true;
}

double CRealPolygon::GetHeightRange(double& minH, double& maxH) const
{
    if (m_points.empty()) {
        minH = maxH = 0.0;
        return 0.0;
    }
    minH = maxH = m_points[0].height;
    for (const auto& p : m_points) {
        minH = std::min(minH, p.height);
        maxH = std::max(maxH, p.height);
    }
    return maxH - minH;
}

// The mean of the vertices, not the centre of the area: closely spaced vertices pull it towards
// them, and a repeated closing vertex counts twice.
void CRealPolygon::GetCentroid(double& e, double& n, double& h) const
{
    e = n = h = 0.0;
    if (m_points.empty())
        return;
    for (const auto& p : m_points) {
        e += p.easting;
        n += p.northing;
        h += p.height;
    }
    const double count = static_cast<double>(m_points.size());
    e /= count;
    n /= count;
    h /= count;
}

// Signed area, positive for an anticlockwise ring and negative for a clockwise one. The corners
// (0, 0), (10, 0), (10, 5), (0, 5) sum to 50 + 50, giving 50. The modulo indices supply the
// closing edge.
double CRealPolygon::GetArea() const
{
    const std::size_t n = m_points.size();
    if (n < 3)
        return 0.0;
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const auto& next = m_points[(i + 1) % n];
        const auto& prev = m_points[(i + n - 1) % n];
        sum += m_points[i].easting * (next.northing - prev.northing);
    }
    return 0.5 * sum;
}

// Without a repeated first vertex the closing edge is left out: a rectangle of 10 by 5 stored as
// four corners gives 25.
double CRealPolygon::GetPerimeter() const
{
    double length = 0.0;
    for (std::size_t i = 1; i < m_points.size(); ++i)
        length +=
            std::hypot(m_points[i].easting - m_points[i - 1].easting, m_points[i].northing - m_points[i - 1].northing);
    return length;
}

// Counts the edges crossed by a ray running east from the point; an odd number means inside.
bool CRealPolygon::ContainsPoint(double e, double n) const
{
    const std::size_t count = m_points.size();
    if (count < 3)
        return false;
    bool inside = false;
    for (std::size_t i = 0, j = count - 1; i < count; j = i++) {
        const auto& pi = m_points[i];
        const auto& pj = m_points[j];
        // Each edge includes its lower end but not its upper one, so a ray through a vertex is not
        // counted twice, and horizontal edges drop out before the division by their northing
        // difference. For a square from 0 to 10, points on the west and south edges are inside and
        // those on the east and north edges outside.
        if ((pi.northing <= n && n < pj.northing) || (pj.northing <= n && n < pi.northing)) {
            const double crossing =
                pi.easting + (n - pi.northing) * (pj.easting - pi.easting) / (pj.northing - pi.northing);
            if (crossing > e)
                inside = !inside;
        }
    }
    return inside;
}

// Tests only the vertices of other, so outlines that cross without such a vertex inside give
// false. A polygon compared with itself gives false too.
bool CRealPolygon::ContainsAnyPointOf(const CRealPolygon& other) const
{
    if (&other == this)
        return false;
    return std::any_of(other.m_points.begin(), other.m_points.end(),
                       [this](const sRealPoint& p) { return ContainsPoint(p.easting, p.northing); });
}

// Looks for a crossing with the outline only; a segment lying wholly inside gives false.
bool CRealPolygon::IntersectsSegment(double e1, double n1, double e2, double n2) const
{
    for (std::size_t i = 1; i < m_points.size(); ++i) {
        const auto& a = m_points[i - 1];
        const auto& b = m_points[i];
        if (SegmentsCross(a.easting, a.northing, b.easting, b.northing, e1, n1, e2, n2))
            return true;
    }
    return false;
}

// Sorts the vertices by direction around the lowest one and walks them anticlockwise, dropping
// each vertex that would make a dent. Fewer than four vertices are copied as they stand, in their
// stored order.
void CRealPolygon::GetConvexHull(CRealPolygon& hull) const
{
    if (m_points.size() < 4) {
        if (&hull != this)
            hull.m_points = m_points;
        return;
    }
    const std::vector<sRealPoint> points = m_points;  // hull may be this polygon
    hull.m_points.clear();
    std::size_t pivotIndex = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const auto& p = points[i];
        const auto& best = points[pivotIndex];
        // Of equally low vertices the easternmost is the pivot, so every other vertex lies level
        // with it or above and the directions run from 0 to 180.
        if (p.northing < best.northing || (p.northing == best.northing && p.easting > best.easting))
            pivotIndex = i;
    }
    const sRealPoint pivot = points[pivotIndex];
    struct Candidate {
        double angle;
        double distance;
        sRealPoint point;
    };
    std::vector<Candidate> sorted;
    sorted.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i == pivotIndex)
            continue;
        const double de = points[i].easting - pivot.easting;
        const double dn = points[i].northing - pivot.northing;
        const double m = std::fabs(de) + std::fabs(dn);
        double q = m == 0.0 ? 0.0 : dn / m;
        if (de < 0.0)
            q = 2.0 - q;
        else if (dn < 0.0)
            q = q + 4.0;
        sorted.push_back({90.0 * q, std::hypot(de, dn), points[i]});
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const Candidate& a, const Candidate& b) {
        return a.angle != b.angle ? a.angle < b.angle : a.distance < b.distance;
    });
    // Of equal pseudo-angles only the farthest stays.
    std::vector<sRealPoint> list;
    // Distances ascend within equal angles, so the last of each group is the farthest; the nearer
    // ones lie on the same ray and cannot be corners.
    for (std::size_t i = 0; i < sorted.size(); ++i)
        if (i + 1 == sorted.size() || sorted[i + 1].angle != sorted[i].angle)
            list.push_back(sorted[i].point);
    // The pivot ends the list so that the closing edge is checked like the others; the final
    // pop_back takes it off again.
    list.push_back(pivot);

    std::vector<sRealPoint>& out = hull.m_points;
    out.push_back(pivot);
    out.push_back(list[0]);
    for (std::size_t i = 1; i < list.size(); ++i) {
        const sRealPoint& c = list[i];
        // One new vertex can invalidate several earlier ones, so the check repeats until the last
        // two fit.
        while (out.size() >= 2) {
            const auto& a = out[out.size() - 2];
            const auto& b = out.back();
            if (PointSideOfLine(a.easting, a.northing, b.easting, b.northing, c.easting, c.northing) != 1)
                break;
            out.pop_back();
        }
        if (!(c == out.back()))
            out.push_back(c);
    }
    out.pop_back();
}

// Each inner vertex is judged against its original neighbours, even when one of these is being
// removed. The first and last vertices stay in any case. Returns the number removed.
int CRealPolygon::RemoveCollinearPoints()
{
    const std::size_t n = m_points.size();
    if (n < 3)
        return 0;
    std::vector<sRealPoint> kept;
    kept.reserve(n);
    kept.push_back(m_points[0]);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const auto& a = m_points[i - 1];
        const auto& b = m_points[i];
        const auto& c = m_points[i + 1];
        if (PointSideOfLine(a.easting, a.northing, b.easting, b.northing, c.easting, c.northing) != 0)
            kept.push_back(b);
    }
    kept.push_back(m_points[n - 1]);
    const int removed = static_cast<int>(n - kept.size());
    m_points = std::move(kept);
    return removed;
}

// Replaces each block of n vertices by its mean, heights included. The last block may be shorter
// and is divided by its own size: 10 vertices with n = 4 form blocks of 4, 4 and 2 and leave 3.
void CRealPolygon::Thin(int n)
{
    if (n <= 1)
        return;
    std::vector<sRealPoint> thinned;
    const std::size_t block = static_cast<std::size_t>(n);
    for (std::size_t start = 0; start < m_points.size(); start += block) {
        const std::size_t end = std::min(start + block, m_points.size());
        sRealPoint mean;
        for (std::size_t i = start; i < end; ++i) {
            mean.easting += m_points[i].easting;
            mean.northing += m_points[i].northing;
            mean.height += m_points[i].height;
        }
        const double count = static_cast<double>(end - start);
        mean.easting /= count;
        mean.northing /= count;
        mean.height /= count;
        thinned.push_back(mean);
    }
    m_points = std::move(thinned);
}

// Shifts each edge by d along its outward normal, inwards for negative d, and puts the vertices
// where neighbouring shifted edges meet. A corner thus moves farther than d, the more so the
// sharper it is. Heights stay.
void CRealPolygon::Buffer(double d)
{
    const std::size_t n = m_points.size();
    if (n < 3)
        return;
    // Outward normal of an anticlockwise ring: right of the edge; mirrored for a clockwise ring.
    const double side = IsClockwise() ? -1.0 : 1.0;
    struct Normal {
        double e = 0.0, n = 0.0;
        bool valid = false;
    };
    auto normalOf = [&](const sRealPoint& a, const sRealPoint& b) {
        const double de = b.easting - a.easting, dn = b.northing - a.northing;
        const double len = std::hypot(de, dn);
        Normal normal;
        // For the anticlockwise edge (0, 0)-(10, 0) this gives (0, -1), pointing out of the ring.
        // A zero-length edge has no direction and stays invalid.
        if (len > 0.0)
            normal = {side * dn / len, -side * de / len, true};
        return normal;
    };
    std::vector<sRealPoint> moved(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto& prev = m_points[(i + n - 1) % n];
        const auto& cur = m_points[i];
        const auto& next = m_points[(i + 1) % n];
        const Normal n1 = normalOf(prev, cur);
        const Normal n2 = normalOf(cur, next);
        sRealPoint p = cur;
        if (!n1.valid && !n2.valid) {
            moved[i] = p;
            continue;
        }
        // A neighbour at the same place leaves a single usable edge, whose normal alone moves the
        // vertex.
        if (!n1.valid || !n2.valid) {
            const Normal& only = n1.valid ? n1 : n2;
            p.easting += d * only.e;
            p.northing += d * only.n;
            moved[i] = p;
            continue;
        }
        // Lines through the moved edges: A + t (cur - prev) and B + u (next - cur).
        const double ax = prev.easting + d * n1.e, ay = prev.northing + d * n1.n;
        const double bx = cur.easting + d * n2.e, by = cur.northing + d * n2.n;
        const double d1x = cur.easting - prev.easting, d1y = cur.northing - prev.northing;
        const double d2x = next.easting - cur.easting, d2y = next.northing - cur.northing;
        const double det = d1x * d2y - d1y * d2x;
        const double scale = std::hypot(d1x, d1y) * std::hypot(d2x, d2y);
        // Scaled by both edge lengths, the limit applies to the sine of the angle and works alike
        // for small and large rings.
        if (std::fabs(det) <= 1e-12 * scale) {
            // Parallel neighbours: move the shared vertex along the common normal.
            p.easting += d * n1.e;
            p.northing += d * n1.n;
        } else {
            // For the corner (10, 0) between (0, 0) and (10, 10) with d = 1, A is (0, -1), B is
            // (11, 0) and det is 100, so t is 1.1 and the vertex moves to (11, -1).
            const double t = ((bx - ax) * d2y - (by - ay) * d2x) / det;
            p.easting = ax + t * d1x;
            p.northing = ay + t * d1y;
        }
        moved[i] = p;
    }
    m_points = std::move(moved);
}

void CRealPolygon::serialize_to(Zel::IArchive& a) const
{
    // The layout is a version number, the count and then the points; serialize_from must read them
    // in the same order.
    a.write_int32(1);
    Zel::WriteArchiveCount(a, static_cast<std::uint32_t>(m_points.size()));
    for (const auto& p : m_points)
        p.serialize_to(a);
}

void CRealPolygon::serialize_from(Zel::IArchive& a)
{
    std::int32_t version = 0;
    a.read_int32(version);
    if (version != 1)
        a.raise_error(Zel::kArchiveErrorRead, "Real Polygon");
    const std::uint32_t count = Zel::ReadArchiveCount(a);
    std::vector<sRealPoint> points;
    // A stored count never reserves more than the remaining bytes can hold.
    std::size_t reserve = count;
    if (auto* bytes = dynamic_cast<Zel::ByteVectorArchive*>(&a))
        reserve = std::min<std::size_t>(reserve, bytes->Remaining() / kPointBytes);
    // Other archive types do not tell their remaining size, so the advance reservation also stops
    // at 1,048,576 points. Larger counts are still read, with the vector growing as needed.
    points.reserve(std::min<std::size_t>(reserve, 1u << 20));
    for (std::uint32_t i = 0; i < count; ++i) {
        sRealPoint p;
        p.serialize_from(a);
        points.push_back(p);
    }
    // The vertices are replaced only after the last point has been read, so an exception on the
    // way leaves the old ones in place.
    m_points = std::move(points);
}
