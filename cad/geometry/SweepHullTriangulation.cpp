#include "cad/geometry/SweepHullTriangulation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace Zel::cg {

namespace {

constexpr double kCoincident = 0x1p-52;  // 2^-52: points closer than this in x and y coincide

// True when p, q, r turn counter-clockwise (x right, y up).
inline bool orient(double px, double py, double qx, double qy, double rx, double ry)
{
    return (qy - py) * (rx - qx) - (qx - px) * (ry - qy) < 0.0;
}

inline double squared_distance(double ax, double ay, double bx, double by)
{
    const double dx = ax - bx;
    const double dy = ay - by;
    return dx * dx + dy * dy;
}

// Offset (u, v) of the circumcentre of (a, b, c) from a; false when two points coincide or
// the three are collinear.
inline bool circumcentre_offset(double ax, double ay, double bx, double by, double cx, double cy, double& u, double& v)
{
    const double dx = bx - ax;
    const double dy = by - ay;
    const double ex = cx - ax;
    const double ey = cy - ay;
    const double bl = dx * dx + dy * dy;
    const double cl = ex * ex + ey * ey;
    const double den = dx * ey - dy * ex;
    if (bl == 0.0 || cl == 0.0 || den == 0.0)
        return false;
    u = (ey * bl - dy * cl) * 0.5 / den;
    v = (dx * cl - ex * bl) * 0.5 / den;
    return true;
}

// Squared circumradius of (a, b, c); the largest finite double when degenerate.
inline double circumradius(double ax, double ay, double bx, double by, double cx, double cy)
{
    double u = 0, v = 0;
    if (!circumcentre_offset(ax, ay, bx, by, cx, cy, u, v))
        return std::numeric_limits<double>::max();
    return u * u + v * v;
}

// True when p lies strictly inside the circle through a, b, c (a, b, c clockwise).
inline bool in_circle(double ax, double ay, double bx, double by, double cx, double cy, double px, double py)
{
    const double dx = ax - px;
    const double dy = ay - py;
    const double ex = bx - px;
    const double ey = by - py;
    const double fx = cx - px;
    const double fy = cy - py;
    const double ap = dx * dx + dy * dy;
    const double bp = ex * ex + ey * ey;
    const double cp = fx * fx + fy * fy;
    return dx * (ey * cp - bp * fy) - dy * (ex * cp - bp * fx) + ap * (ex * fy - ey * fx) < 0.0;
}

inline bool coincide(double ax, double ay, double bx, double by)
{
    return std::fabs(ax - bx) <= kCoincident && std::fabs(ay - by) <= kCoincident;
}

}  // namespace

sweep_hull_triangulation::sweep_hull_triangulation(const std::vector<double>& coords) : coordinates(coords)
{
    const std::size_t count = coords.size() / 2;
    if (count >= NO_INDEX)
        throw std::runtime_error("too many points");
    const auto n = static_cast<std::uint32_t>(count);

    // 1. Bounding box and its centre. A NaN or infinite coordinate would make the sort below
    // undefined, so such input is refused; input with no finite point keeps the seed error.
    double min_x = std::numeric_limits<double>::infinity();
    double min_y = min_x;
    double max_x = -min_x;
    double max_y = -min_x;
    std::uint32_t finite = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        const double x = coords[2 * i];
        const double y = coords[2 * i + 1];
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        ++finite;
        min_x = std::min(min_x, x);
        min_y = std::min(min_y, y);
        max_x = std::max(max_x, x);
        max_y = std::max(max_y, y);
    }
    if (finite == 0)
        throw std::runtime_error("could not find first point");
    if (finite != n)
        throw std::runtime_error("coordinates not finite");
    const double box_x = (min_x + max_x) / 2;
    const double box_y = (min_y + max_y) / 2;

    // The point with the smallest value of `metric` below `limit`; the lowest index wins ties.
    auto smallest = [n](auto metric, double limit) {
        std::uint32_t found = NO_INDEX;
        for (std::uint32_t i = 0; i < n; ++i) {
            const double d = metric(i);
            if (d < limit) {
                found = i;
                limit = d;
            }
        }
        return found;
    };
    constexpr double inf = std::numeric_limits<double>::infinity();

    // 2. Seed point: nearest to the box centre.
    const std::uint32_t i0 = smallest(
        [&](std::uint32_t i) { return squared_distance(box_x, box_y, coords[2 * i], coords[2 * i + 1]); }, inf);
    if (i0 == NO_INDEX)
        throw std::runtime_error("could not find first point");
    const double x0 = coords[2 * i0];
    const double y0 = coords[2 * i0 + 1];

    // 3. Second point: nearest to the seed at a distance above 0.
    std::uint32_t i1 = smallest(
        [&](std::uint32_t i) {
            const double d = squared_distance(x0, y0, coords[2 * i], coords[2 * i + 1]);
            return d > 0.0 ? d : inf;
        },
        inf);
    if (i1 == NO_INDEX)
        throw std::runtime_error("could not find second point");
    double x1 = coords[2 * i1];
    double y1 = coords[2 * i1 + 1];

    // 4. Third point: smallest circumcircle with the first two.
    std::uint32_t i2 = smallest(
        [&](std::uint32_t i) {
            if (i == i0 || i == i1)
                return std::numeric_limits<double>::max();
            return circumradius(x0, y0, x1, y1, coords[2 * i], coords[2 * i + 1]);
        },
        std::numeric_limits<double>::max());
    if (i2 == NO_INDEX)
        throw std::runtime_error("not triangulation");
    double x2 = coords[2 * i2];
    double y2 = coords[2 * i2 + 1];

    // 5. Make the seed clockwise.
    if (orient(x0, y0, x1, y1, x2, y2)) {
        std::swap(i1, i2);
        std::swap(x1, x2);
        std::swap(y1, y2);
    }

    // 6-7. Sort the points by distance from the seed's circumcentre, ties by x, then y.
    double u = 0, v = 0;
    circumcentre_offset(x0, y0, x1, y1, x2, y2, u, v);
    centre_x = x0 + u;
    centre_y = y0 + v;
    std::vector<double> distances(n);
    for (std::uint32_t i = 0; i < n; ++i)
        distances[i] = squared_distance(coords[2 * i], coords[2 * i + 1], centre_x, centre_y);
    std::vector<std::uint32_t> ids(n);
    std::iota(ids.begin(), ids.end(), 0u);
    std::sort(ids.begin(), ids.end(), [&](std::uint32_t a, std::uint32_t b) {
        const double diff = distances[a] - distances[b];
        if (diff != 0.0)
            return diff < 0.0;
        const double dx = coords[2 * a] - coords[2 * b];
        if (dx != 0.0)
            return dx < 0.0;
        return coords[2 * a + 1] - coords[2 * b + 1] < 0.0;
    });

    // 8-9. Hull hash and seed hull.
    hash_size = static_cast<std::uint32_t>(std::llround(std::ceil(std::sqrt(static_cast<double>(n)))));
    hull_hash.assign(hash_size, NO_INDEX);
    hull_preceding.resize(n);
    hull_following.resize(n);
    hull_triangle.resize(n);
    hull_entry = i0;
    hull_following[i0] = hull_preceding[i2] = i1;
    hull_following[i1] = hull_preceding[i0] = i2;
    hull_following[i2] = hull_preceding[i1] = i0;
    hull_triangle[i0] = 0;
    hull_triangle[i1] = 1;
    hull_triangle[i2] = 2;
    hull_hash[hull_hash_key(x0, y0)] = i0;
    hull_hash[hull_hash_key(x1, y1)] = i1;
    hull_hash[hull_hash_key(x2, y2)] = i2;
    const std::size_t max_triangles = 2 * static_cast<std::size_t>(n) - 5;
    triangles.reserve(3 * max_triangles);
    half_edges.reserve(3 * max_triangles);
    append_triangle(i0, i1, i2, NO_INDEX, NO_INDEX, NO_INDEX);

    // 10. Add the points in sweep order.
    double xp = std::numeric_limits<double>::quiet_NaN();
    double yp = xp;
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint32_t i = ids[k];
        const double x = coords[2 * i];
        const double y = coords[2 * i + 1];
        if (k > 0 && coincide(x, y, xp, yp))
            continue;
        xp = x;
        yp = y;
        if (coincide(x, y, x0, y0) || coincide(x, y, x1, y1) || coincide(x, y, x2, y2))
            continue;

        // A hull point near the point's angle, then the hull edge it sees.
        std::uint32_t start = NO_INDEX;
        const std::uint32_t key = hull_hash_key(x, y);
        for (std::uint32_t j = 0; j < hash_size; ++j) {
            const std::uint32_t s = hull_hash[(key + j) % hash_size];
            if (s != NO_INDEX && hull_following[s] != s) {
                start = hull_preceding[s];
                break;
            }
        }
        if (start == NO_INDEX)
            continue;
        std::uint32_t e = start;
        bool visible = true;
        for (;;) {
            const std::uint32_t q = hull_following[e];
            if (orient(x, y, coords[2 * e], coords[2 * e + 1], coords[2 * q], coords[2 * q + 1]))
                break;
            e = q;
            if (e == start) {
                visible = false;
                break;
            }
        }
        if (!visible)
            continue;

        std::uint32_t t = append_triangle(e, i, hull_following[e], NO_INDEX, NO_INDEX, hull_triangle[e]);
        hull_triangle[i] = legalize_edge(t + 2);
        hull_triangle[e] = t;

        // Forward along the hull.
        std::uint32_t nx = hull_following[e];
        for (;;) {
            const std::uint32_t q = hull_following[nx];
            if (!orient(x, y, coords[2 * nx], coords[2 * nx + 1], coords[2 * q], coords[2 * q + 1]))
                break;
            t = append_triangle(nx, i, q, hull_triangle[i], NO_INDEX, hull_triangle[nx]);
            hull_triangle[i] = legalize_edge(t + 2);
            hull_following[nx] = nx;
            nx = q;
        }

        // Backward along the hull, when the start edge was the first visible one.
        if (e == start) {
            for (;;) {
                const std::uint32_t q = hull_preceding[e];
                if (!orient(x, y, coords[2 * q], coords[2 * q + 1], coords[2 * e], coords[2 * e + 1]))
                    break;
                t = append_triangle(q, i, e, NO_INDEX, hull_triangle[e], hull_triangle[q]);
                legalize_edge(t + 2);
                hull_triangle[q] = t;
                hull_following[e] = e;
                e = q;
            }
        }

        hull_preceding[i] = e;
        hull_entry = e;
        hull_preceding[nx] = i;
        hull_following[e] = i;
        hull_following[i] = nx;
        hull_hash[hull_hash_key(x, y)] = i;
        hull_hash[hull_hash_key(coords[2 * e], coords[2 * e + 1])] = e;
    }
}

double sweep_hull_triangulation::hull_area() const
{
    double sum = 0;
    double correction = 0;
    std::uint32_t e = hull_entry;
    do {
        const std::uint32_t p = hull_preceding[e];
        const double k = (coordinates[2 * e] - coordinates[2 * p]) * (coordinates[2 * e + 1] + coordinates[2 * p + 1]);
        const double t = sum + k;
        correction += std::fabs(sum) >= std::fabs(k) ? (sum - t) + k : (k - t) + sum;
        sum = t;
        e = hull_following[e];
    } while (e != hull_entry);
    return sum + correction;
}

std::uint32_t sweep_hull_triangulation::hull_hash_key(double x, double y) const
{
    const double dx = x - centre_x;
    const double dy = y - centre_y;
    const double span = std::fabs(dx) + std::fabs(dy);
    if (span == 0.0)
        return 0;
    const double p = dx / span;
    const double a = dy > 0.0 ? (3.0 - p) / 4.0 : (1.0 + p) / 4.0;  // pseudo-angle in [0, 1]
    auto key = static_cast<std::uint32_t>(std::floor(a * hash_size));
    return key < hash_size ? key : key % hash_size;
}

std::uint32_t sweep_hull_triangulation::append_triangle(std::uint32_t i0, std::uint32_t i1, std::uint32_t i2,
                                                       std::uint32_t a, std::uint32_t b, std::uint32_t c)
{
    const auto t = static_cast<std::uint32_t>(triangles.size());
    triangles.push_back(i0);
    triangles.push_back(i1);
    triangles.push_back(i2);
    pair_half_edges(t, a);
    pair_half_edges(t + 1, b);
    pair_half_edges(t + 2, c);
    return t;
}

void sweep_hull_triangulation::pair_half_edges(std::uint32_t a, std::uint32_t b)
{
    auto link = [this](std::uint32_t at, std::uint32_t value) {
        const std::size_t s = half_edges.size();
        if (at == s)
            half_edges.push_back(value);
        else if (at < s)
            half_edges[at] = value;
        else
            throw std::runtime_error("Cannot link edge");
    };
    link(a, b);
    if (b != NO_INDEX)
        link(b, a);
}

std::uint32_t sweep_hull_triangulation::legalize_edge(std::uint32_t a)
{
    std::size_t depth = 0;
    std::uint32_t ar = 0;
    for (;;) {
        const std::uint32_t b = half_edges[a];
        ar = prev_half_edge(a);
        if (b == NO_INDEX) {
            if (depth == 0)
                break;
            a = flip_stack[--depth];
            continue;
        }
        const std::uint32_t al = next_half_edge(a);
        const std::uint32_t bl = prev_half_edge(b);
        const std::uint32_t p0 = triangles[ar];
        const std::uint32_t pr = triangles[a];
        const std::uint32_t pl = triangles[al];
        const std::uint32_t p1 = triangles[bl];
        const bool illegal = in_circle(coordinates[2 * p0], coordinates[2 * p0 + 1], coordinates[2 * pr],
                                       coordinates[2 * pr + 1], coordinates[2 * pl], coordinates[2 * pl + 1],
                                       coordinates[2 * p1], coordinates[2 * p1 + 1]);
        if (!illegal) {
            if (depth == 0)
                break;
            a = flip_stack[--depth];
            continue;
        }
        triangles[a] = p1;
        triangles[b] = p0;
        const std::uint32_t hbl = half_edges[bl];
        if (hbl == NO_INDEX) {
            // The flipped edge lies on the hull: re-point the hull edge that referred to bl.
            // The walk follows hull_preceding: points taken off the hull in this step keep
            // their predecessor, while their successor already points to themselves.
            std::uint32_t e = hull_entry;
            std::size_t steps = 0;
            do {
                if (hull_triangle[e] == bl) {
                    hull_triangle[e] = a;
                    break;
                }
                e = hull_preceding[e];
            } while (e != hull_entry && ++steps <= hull_preceding.size());
        }
        pair_half_edges(a, hbl);
        pair_half_edges(b, half_edges[ar]);
        pair_half_edges(ar, bl);
        const std::uint32_t br = next_half_edge(b);
        if (depth < flip_stack.size())
            flip_stack[depth] = br;
        else
            flip_stack.push_back(br);
        ++depth;
    }
    return ar;
}

}  // namespace Zel::cg
