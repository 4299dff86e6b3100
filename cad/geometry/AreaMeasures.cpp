/*
 * Measures, tests and reshapes areas made of outer and inner rings, and walks over their points.
 * The measures and point tests go by the inner flag and not by the direction of a ring, and an
 * area whose holes outweigh its outer rings stands for everything outside it. The reshaping
 * functions work on the rings one by one and then unite the area with itself, which turns rings
 * that have come to cross or overlap into clean ones. Direction matters to the offset and to the
 * split into polygons, and they expect opposite ones.
 */
#include "cad/geometry/AreaMeasures.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <utility>

namespace Zel::cg {

double distance(const vertex<double>& a, const vertex<double>& b)
{
    return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
}

// A 10 x 10 outer ring with a 4 x 4 hole gives 100 - 16 = 84; the same rings with their flags
// swapped give -84.
double net_area(const area& a)
{
    double outer = 0;
    double inner = 0;
    for (const area_ring& r : a)
        (r.inner ? inner : outer) += std::fabs(ring_signed_area(r));
    return outer - inner;
}

bool has_non_negative_net_area(const area& a) { return net_area(a) >= 0; }

// Compares exactly, without a tolerance, so a point computed to lie on a slanted edge may miss it
// by rounding.
bool point_on_ring(const vertex<double>& p, const area_ring& ring)
{
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i) {
        const vertex<double>& a = ring[i];
        const vertex<double>& b = ring[(i + 1) % n];
        if (p.x == a.x && p.y == a.y)
            return true;
        if ((p.y > a.y && p.y > b.y) || (p.y < a.y && p.y < b.y))
            continue;
        // Horizontal edges are settled here, which keeps the division below from having a zero
        // divisor.
        if (a.y == p.y && b.y == p.y) {
            if (p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x))
                return true;
            continue;
        }
        if (a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y) == p.x)
            return true;
    }
    return false;
}

// Counts the edges crossed by the ray from p towards smaller x; an odd number means inside. In a
// square from 0 to 4, the point (2, 2) crosses only the edge at x = 0, while (5, 2) crosses both
// upright edges and is outside. A point on the ring gives false at once.
bool point_strictly_inside_ring(const vertex<double>& p, const area_ring& ring)
{
    const std::size_t n = ring.size();
    bool parity = false;
    for (std::size_t i = 0; i < n; ++i) {
        const vertex<double>& a = ring[i];
        const vertex<double>& b = ring[(i + 1) % n];
        const bool horizontal = a.y == b.y;
        if (horizontal && a.y == p.y && p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x))
            return false;
        if ((p.y > a.y && p.y > b.y) || (p.y < a.y && p.y < b.y))
            continue;
        const double xs = horizontal ? a.x : a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (xs == p.x)
            return false;
        if (horizontal)
            continue;
        // The lower end of an edge never counts, so a vertex on the ray counts once.
        if (p.x > xs && p.y != std::min(a.y, b.y))
            parity = !parity;
    }
    return parity;
}

// Each ring that contains p flips the result, so a hole takes away what its outer ring gave. A
// point on a ring's boundary counts as within that ring unless the flag for its kind is set: on
// the edge of a hole it is therefore outside the area, and with ignore_inner_boundary it is
// inside.
bool point_in_area_parity(const vertex<double>& p, const area& a, bool ignore_outer_boundary,
                          bool ignore_inner_boundary)
{
    bool inside = false;
    for (const area_ring& r : a) {
        const bool ignore = r.inner ? ignore_inner_boundary : ignore_outer_boundary;
        if ((!ignore && point_on_ring(p, r)) || point_strictly_inside_ring(p, r))
            inside = !inside;
    }
    return inside;
}

bool point_in_area(const vertex<double>& p, const area& a, bool ignore_outer_boundary, bool ignore_inner_boundary)
{
    const bool inside = point_in_area_parity(p, a, ignore_outer_boundary, ignore_inner_boundary);
    // A negative net area means the complement, so the answer is turned round. An empty area has
    // net area 0 and contains nothing.
    return net_area(a) >= 0 ? inside : !inside;
}

// Swapping the flags changes the sign of the net area, and reversing the points keeps each
// direction in step with its new role. A second call restores the area.
void invert(area& a)
{
    for (area_ring& r : a) {
        r.inner = !r.inner;
        std::reverse(r.points.begin(), r.points.end());
    }
}

area inverted(const area& a)
{
    area copy = a;
    invert(copy);
    return copy;
}

// Makes outer rings counter-clockwise and holes clockwise, the opposite of what
// apply_area_operation returns. Rings of zero area are left alone.
void normalize_orientation(area& a)
{
    for (area_ring& r : a) {
        const double s = ring_signed_area(r);
        if ((!r.inner && s < 0) || (r.inner && s > 0))
            std::reverse(r.points.begin(), r.points.end());
    }
}

// Gives one area per outer ring, with that ring first and its holes behind it. Without an outer
// ring the result is empty and the holes are dropped.
std::vector<area> split_into_polygons(const area& a)
{
    std::vector<area> polygons;
    for (const area_ring& r : a)
        if (!r.inner)
            polygons.push_back(area{r});
    // With clockwise outer rings, as the boolean operations return them, the signed areas are
    // negative and the smallest polygon comes first: -4 sorts before -100. A hole within nested
    // polygons then goes to the innermost one. Counter-clockwise outer rings would put the largest
    // first.
    std::stable_sort(polygons.begin(), polygons.end(), [](const area& x, const area& y) {
        return ring_signed_area(x.front()) > ring_signed_area(y.front());
    });
    if (polygons.empty())
        return polygons;
    for (const area_ring& r : a) {
        if (!r.inner)
            continue;
        // The last polygon takes a hole that no earlier one contains, and also an empty one; it is
        // not tested itself.
        area* target = &polygons.back();
        if (!r.empty())
            for (std::size_t k = 0; k + 1 < polygons.size(); ++k)
                if (point_in_area(r[0], polygons[k], false, false)) {
                    target = &polygons[k];
                    break;
                }
        target->push_back(r);
    }
    return polygons;
}

// Moves each corner along its mitre so that both adjoining edges shift by dist to the right of
// their direction: outwards on a counter-clockwise ring, inwards on a clockwise one.
void offset_ring(std::vector<vertex<double>>& points, double dist)
{
    const std::size_t n = points.size();
    if (n < 3)
        return;
    // The directions must come from the unmoved neighbours, so the old points are kept while the
    // new ones are written.
    const std::vector<vertex<double>> old = points;
    constexpr double pi = std::numbers::pi;
    for (std::size_t i = 0; i < n; ++i) {
        const vertex<double>& prev = old[(i + n - 1) % n];
        const vertex<double>& cur = old[i];
        const vertex<double>& next = old[(i + 1) % n];
        const double a1 = std::atan2(cur.y - prev.y, cur.x - prev.x);
        const double a2 = std::atan2(next.y - cur.y, next.x - cur.x);
        double d = a2 - a1;
        // Brings the turn into [-pi, pi): from 135 to -135 degrees the difference of -270 becomes
        // a left turn of 90.
        if (d < -pi || d >= pi)
            d = (d + pi) - 2 * pi * std::floor((d + pi) / (2 * pi)) - pi;
        const double h = d / 2;
        const double theta = a1 + pi + h;
        // The mitre grows with the turn. With dist 1, the corner (4, 0) between edges running
        // right and up has h = 45 degrees and m = 1.414, and moves to (5, -1).
        const double m = dist / std::cos(h);
        points[i] = {cur.x + m * -std::sin(theta), cur.y + m * std::cos(theta)};
    }
}

void offset_area(area& a, double dist)
{
    // With the directions settled, a positive dist enlarges outer rings and shrinks holes.
    normalize_orientation(a);
    for (area_ring& r : a)
        offset_ring(r.points, dist);
    apply_area_operation(op_union, a, a, a);
}

namespace {

// Distance from q to the segment p0-p1.
double segment_distance(const vertex<double>& q, const vertex<double>& p0, const vertex<double>& p1)
{
    const double ex = p1.x - p0.x, ey = p1.y - p0.y;
    // Positive when q lies beyond p1, so the end point is nearest; the next test does the same for
    // p0. Otherwise the distance to the line holds.
    if (ex * (q.x - p1.x) + ey * (q.y - p1.y) > 0)
        return distance(q, p1);
    if (-ex * (q.x - p0.x) - ey * (q.y - p0.y) > 0)
        return distance(q, p0);
    return std::fabs((q.x - p0.x) * ey - (q.y - p0.y) * ex) / std::sqrt(ex * ex + ey * ey);
}

double squared(const vertex<double>& a, const vertex<double>& b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

}  // namespace

// Gives edges that pass close to a vertex of any ring that very vertex, so that neighbouring rings
// share exact points. The vertices are gathered before any ring changes, so the result does not
// depend on the order of the rings.
void insert_nearby_vertices(area& a, double tolerance)
{
    std::set<std::pair<double, double>> seen;
    std::vector<vertex<double>> distinct;
    for (const area_ring& r : a)
        for (const vertex<double>& p : r)
            if (seen.insert({p.x, p.y}).second)
                distinct.push_back(p);
    const double t2 = tolerance * tolerance;

    std::vector<std::pair<double, vertex<double>>> candidates;
    for (area_ring& r : a) {
        const std::vector<vertex<double>> old = r.points;
        const std::size_t n = old.size();
        if (n == 0)
            continue;
        std::vector<vertex<double>> out;
        std::vector<vertex<double>> closing;
        for (std::size_t i = 0; i < n; ++i) {
            const vertex<double>& p0 = old[i];
            const vertex<double>& p1 = old[(i + 1) % n];
            candidates.clear();
            // Points near either end are left out, as they would only make tiny edges. With
            // tolerance 0.01, the edge (0, 0)-(10, 0) takes in (4, 0.005) but not (0.005, 0).
            for (const vertex<double>& q : distinct)
                if (squared(q, p0) > t2 && squared(q, p1) > t2 && segment_distance(q, p0, p1) < tolerance)
                    candidates.push_back({squared(q, p0), q});
            // Ordered by distance from p0, the new points follow the direction of the edge.
            std::sort(candidates.begin(), candidates.end(),
                      [](const auto& x, const auto& y) { return x.first < y.first; });
            if (i + 1 < n) {
                out.push_back(p0);
                for (const auto& c : candidates)
                    out.push_back(c.second);
            } else {
                out.push_back(p0);
                for (const auto& c : candidates)
                    closing.push_back(c.second);
            }
        }
        // The closing edge's points go in front of the first point.
        out.insert(out.begin(), closing.begin(), closing.end());
        r.points = std::move(out);
    }
}

void clean_area(area& a, double tolerance)
{
    insert_nearby_vertices(a, tolerance);
    for (area_ring& r : a) {
        // One vertex goes at a time, because its removal changes the triangles of its neighbours;
        // three points are kept at least.
        for (;;) {
            const std::size_t n = r.size();
            if (n <= 3)
                break;
            std::size_t found = n;
            for (std::size_t i = 0; i < n && found == n; ++i) {
                const vertex<double>& prev = r[(i + n - 1) % n];
                const vertex<double>& cur = r[i];
                const vertex<double>& next = r[(i + 1) % n];
                // The area of the corner's triangle, zero for a repeated point, a straight run or
                // a spike. (4, 0) on the edge (0, 0)-(10, 0) is removed, while (4, 0.005) spans
                // 0.025 and stays.
                const double tri = 0.5 * ((next.y - prev.y) * (cur.x - prev.x) - (cur.y - prev.y) * (next.x - prev.x));
                if (std::fabs(tri) < 1e-15)
                    found = i;
            }
            if (found == n)
                break;
            r.points.erase(r.points.begin() + static_cast<std::ptrdiff_t>(found));
        }
    }
    apply_area_operation(op_union, a, a, a);
}

}  // namespace Zel::cg

namespace Zel::cad::draw2d {

area_point_iterator::area_point_iterator(cg::area::const_iterator ring, cg::area::const_iterator end)
    : m_ring(ring), m_end(end)
{
    skip_empty();
}

// Keeps the iterator either on an existing point or at m_end with m_point 0, so that empty rings
// are passed over, also at the start and the end of the area.
void area_point_iterator::skip_empty()
{
    while (m_ring != m_end && m_point >= m_ring->size()) {
        ++m_ring;
        m_point = 0;
    }
}

area_point_iterator& area_point_iterator::operator++()
{
    ++m_point;
    skip_empty();
    return *this;
}

area_point_iterator points_begin(const cg::area& a) { return area_point_iterator(a.begin(), a.end()); }

area_point_iterator points_end(const cg::area& a) { return area_point_iterator(a.end(), a.end()); }

}  // namespace Zel::cad::draw2d
