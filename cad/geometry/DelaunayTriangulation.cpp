#include "cad/geometry/DelaunayTriangulation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <tuple>
#include <utility>

#include <sys/mman.h>

// This file is compiled with -ffp-contract=off: the error-free transformations and the error
// bounds below assume that every product and sum is rounded on its own.

namespace Zel::cg {

namespace {

// --- Exact arithmetic on floating-point expansions --------------------------------------------
// An expansion is a sum of doubles of increasing magnitude that do not overlap; its sign is
// the sign of its largest component. Zero components are dropped (an expansion of value 0 keeps
// one zero).

using expansion = std::vector<double>;

constexpr double kEpsilon = 0x1p-53;        // half the distance from 1 to the next double
constexpr double kSplitter = 0x1p27 + 1.0;  // splits a double into two halves of 26 bits
constexpr double kOrientBound = (3.0 + 16.0 * kEpsilon) * kEpsilon;
constexpr double kInCircleBound = (10.0 + 96.0 * kEpsilon) * kEpsilon;

// x + y = a + b exactly, x = fl(a + b).
inline void two_sum(double a, double b, double& x, double& y)
{
    x = a + b;
    const double bv = x - a;
    const double av = x - bv;
    y = (a - av) + (b - bv);
}

// As two_sum, when |a| >= |b|.
inline void fast_two_sum(double a, double b, double& x, double& y)
{
    x = a + b;
    y = b - (x - a);
}

// x + y = a - b exactly.
inline void two_diff(double a, double b, double& x, double& y)
{
    x = a - b;
    const double bv = a - x;
    const double av = x + bv;
    y = (a - av) + (bv - b);
}

inline void split(double a, double& high, double& low)
{
    const double c = kSplitter * a;
    high = c - (c - a);
    low = a - high;
}

// x + y = a * b exactly (Dekker).
inline void two_product(double a, double b, double& x, double& y)
{
    x = a * b;
    double ah = 0, al = 0, bh = 0, bl = 0;
    split(a, ah, al);
    split(b, bh, bl);
    const double e1 = x - ah * bh;
    const double e2 = e1 - al * bh;
    const double e3 = e2 - ah * bl;
    y = al * bl - e3;
}

// h[0..n) + b into h (in place: each write lands on a component already read); the new length,
// at most n + 1.
int grow_in_place(double* h, int n, double b)
{
    double q = b;
    int k = 0;
    for (int i = 0; i < n; ++i) {
        double s = 0, t = 0;
        two_sum(q, h[i], s, t);
        if (t != 0.0)
            h[k++] = t;
        q = s;
    }
    if (q != 0.0 || k == 0)
        h[k++] = q;
    return k;
}

// e[0..n) * b into h; the length, at most 2n.
int scale_into(const double* e, int n, double b, double* h)
{
    double q = 0, t = 0;
    two_product(e[0], b, q, t);
    int k = 0;
    if (t != 0.0)
        h[k++] = t;
    for (int i = 1; i < n; ++i) {
        double p1 = 0, p0 = 0, s = 0;
        two_product(e[i], b, p1, p0);
        two_sum(q, p0, s, t);
        if (t != 0.0)
            h[k++] = t;
        fast_two_sum(p1, s, q, t);
        if (t != 0.0)
            h[k++] = t;
    }
    if (q != 0.0 || k == 0)
        h[k++] = q;
    return k;
}

int sign(double v) { return (v > 0.0) - (v < 0.0); }

// a * b - c * d exactly, at most 4 components.
int cross_into(double a, double b, double c, double d, double* h)
{
    double p1 = 0, p0 = 0, q1 = 0, q0 = 0;
    two_product(a, b, p1, p0);
    two_product(c, d, q1, q0);
    int n = 0;
    if (p0 != 0.0)
        h[n++] = p0;
    if (p1 != 0.0 || n == 0)
        h[n++] = p1;
    n = grow_in_place(h, n, -q0);
    return grow_in_place(h, n, -q1);
}

// e * (x^2 + y^2) for e of at most 4 components, at most 32 components.
int lifted_into(const double* e, int n, double x, double y, double* h)
{
    double ex[8], ey[8], eyy[16];
    const int nx = scale_into(e, n, x, ex);
    int k = scale_into(ex, nx, x, h);
    const int ny = scale_into(e, n, y, ey);
    const int nyy = scale_into(ey, ny, y, eyy);
    for (int i = 0; i < nyy; ++i)
        k = grow_in_place(h, k, eyy[i]);
    return k;
}

// The determinants from differences that are exact: fixed sizes, no allocation.
int orient2d_from_differences(double bax, double cay, double bay, double cax)
{
    double h[4];
    return sign(h[cross_into(bax, cay, bay, cax, h) - 1]);
}

int in_circle_from_differences(double adx, double ady, double bdx, double bdy, double cdx, double cdy)
{
    double bc[4], ca[4], ab[4], term[32], total[96];
    const int nbc = cross_into(bdx, cdy, cdx, bdy, bc);
    const int nca = cross_into(cdx, ady, adx, cdy, ca);
    const int nab = cross_into(adx, bdy, bdx, ady, ab);
    int n = lifted_into(bc, nbc, adx, ady, total);
    for (const auto& [e, ne, x, y] : {std::tuple{ca, nca, bdx, bdy}, std::tuple{ab, nab, cdx, cdy}}) {
        const int m = lifted_into(e, ne, x, y, term);
        for (int i = 0; i < m; ++i)
            n = grow_in_place(total, n, term[i]);
    }
    return sign(total[n - 1]);
}

// Within these bounds the products of up to four coordinate differences neither overflow nor
// underflow, which keeps the predicates exact: larger coordinates are taken as not finite,
// smaller ones (below any measure) as 0.
constexpr double kMinCoordinate = 1e-50;

bool usable(double v) { return std::fabs(v) <= delaunay_triangulation::max_coordinate; }

double flushed(double v) { return std::fabs(v) < kMinCoordinate ? 0.0 : v; }

// General expansions, for differences that are not exact.
expansion difference(double a, double b)
{
    double x = 0, y = 0;
    two_diff(a, b, x, y);
    return y != 0.0 ? expansion{y, x} : expansion{x};
}

expansion sum(const expansion& e, const expansion& f)
{
    expansion h = e;
    h.resize(e.size() + f.size());
    int n = static_cast<int>(e.size());
    for (const double c : f)
        n = grow_in_place(h.data(), n, c);
    h.resize(static_cast<std::size_t>(n));
    return h;
}

expansion product(const expansion& e, const expansion& f)
{
    expansion h{0.0};
    expansion t(2 * e.size());
    for (const double c : f) {
        t.resize(2 * e.size());
        t.resize(static_cast<std::size_t>(scale_into(e.data(), static_cast<int>(e.size()), c, t.data())));
        h = sum(h, t);
    }
    return h;
}

expansion negated(expansion e)
{
    for (double& c : e)
        c = -c;
    return e;
}

bool exact_differences(std::initializer_list<std::pair<double, double>> pairs)
{
    for (const auto& [a, b] : pairs) {
        double x = 0, y = 0;
        two_diff(a, b, x, y);
        if (y != 0.0)
            return false;
    }
    return true;
}

int orient2d_exact(double ax, double ay, double bx, double by, double cx, double cy)
{
    if (exact_differences({{bx, ax}, {cy, ay}, {by, ay}, {cx, ax}}))
        return orient2d_from_differences(bx - ax, cy - ay, by - ay, cx - ax);
    const expansion l = product(difference(bx, ax), difference(cy, ay));
    const expansion r = product(difference(by, ay), difference(cx, ax));
    return sign(sum(l, negated(r)).back());
}

int in_circle_exact(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy)
{
    if (exact_differences({{ax, dx}, {ay, dy}, {bx, dx}, {by, dy}, {cx, dx}, {cy, dy}}))
        return in_circle_from_differences(ax - dx, ay - dy, bx - dx, by - dy, cx - dx, cy - dy);
    const expansion adx = difference(ax, dx), ady = difference(ay, dy);
    const expansion bdx = difference(bx, dx), bdy = difference(by, dy);
    const expansion cdx = difference(cx, dx), cdy = difference(cy, dy);
    const auto lift = [](const expansion& x, const expansion& y) { return sum(product(x, x), product(y, y)); };
    const auto cross = [](const expansion& px, const expansion& py, const expansion& qx, const expansion& qy) {
        return sum(product(px, qy), negated(product(py, qx)));
    };
    const expansion det =
        sum(sum(product(lift(adx, ady), cross(bdx, bdy, cdx, cdy)), product(lift(bdx, bdy), cross(cdx, cdy, adx, ady))),
            product(lift(cdx, cdy), cross(adx, ady, bdx, bdy)));
    return sign(det.back());
}

inline int orient_fast(double ax, double ay, double bx, double by, double cx, double cy)
{
    const double l = (bx - ax) * (cy - ay);
    const double r = (by - ay) * (cx - ax);
    // A rounded difference or product is zero only when the exact one is.
    if (l == 0.0)
        return -sign(r);
    if (r == 0.0)
        return sign(l);
    const double det = l - r;
    const double bound = kOrientBound * (std::fabs(l) + std::fabs(r));
    if (det > bound || -det > bound)
        return sign(det);
    return orient2d_exact(ax, ay, bx, by, cx, cy);
}

inline int in_circle_fast(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy)
{
    const double adx = ax - dx, ady = ay - dy;
    const double bdx = bx - dx, bdy = by - dy;
    const double cdx = cx - dx, cdy = cy - dy;
    const double bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
    const double cdxady = cdx * ady, adxcdy = adx * cdy;
    const double adxbdy = adx * bdy, bdxady = bdx * ady;
    const double alift = adx * adx + ady * ady;
    const double blift = bdx * bdx + bdy * bdy;
    const double clift = cdx * cdx + cdy * cdy;
    const double det = alift * (bdxcdy - cdxbdy) + blift * (cdxady - adxcdy) + clift * (adxbdy - bdxady);
    const double permanent = (std::fabs(bdxcdy) + std::fabs(cdxbdy)) * alift +
                             (std::fabs(cdxady) + std::fabs(adxcdy)) * blift +
                             (std::fabs(adxbdy) + std::fabs(bdxady)) * clift;
    const double bound = kInCircleBound * permanent;
    if (det > bound || -det > bound)
        return sign(det);
    return in_circle_exact(ax, ay, bx, by, cx, cy, dx, dy);
}

// Asks for transparent huge pages under a large array that is reached at random (a hint only):
// with 4 KiB pages most reaches into the triangles of a million points miss the TLB.
void advise_huge_pages(const void* data, std::size_t bytes)
{
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t huge = std::uintptr_t{1} << 21;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + huge - 1) & ~(huge - 1);
    const std::uintptr_t last = (begin + bytes) & ~(huge - 1);
    if (last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
}

// Reads into large arrays at places known in advance are asked for this many steps ahead.
constexpr std::size_t kAhead = 16;

// --- Insertion order --------------------------------------------------------------------------

// The Hilbert curve's steps as a machine of four states (bit 0: x and y swapped, bit 1: both
// complemented) read one bit of x and of y a level: for state s and bits (x, y) at index
// s << 2 | x << 1 | y, the quadrant the curve visits there and the state of the level below.
struct hilbert_table {
    std::uint8_t quadrant[16];
    std::uint8_t next[16];
};

constexpr hilbert_table make_hilbert_table()
{
    hilbert_table t{};
    for (unsigned state = 0; state < 4; ++state)
        for (unsigned xb = 0; xb < 2; ++xb)
            for (unsigned yb = 0; yb < 2; ++yb) {
                const unsigned swapped = state & 1, complemented = state >> 1;
                const unsigned rx = (swapped ? yb : xb) ^ complemented, ry = (swapped ? xb : yb) ^ complemented;
                unsigned next_swapped = swapped, next_complemented = complemented;
                // Below the lower quadrants the curve turns: mirrored in the lower right, swapped in both.
                if (ry == 0) {
                    next_complemented ^= rx;
                    next_swapped ^= 1;
                }
                const unsigned i = state << 2 | xb << 1 | yb;
                t.quadrant[i] = static_cast<std::uint8_t>((3 * rx) ^ ry);
                t.next[i] = static_cast<std::uint8_t>(next_complemented << 1 | next_swapped);
            }
    return t;
}

constexpr hilbert_table kHilbert = make_hilbert_table();

// Position of (x, y) on a Hilbert curve over a 2^16 x 2^16 grid, without branches.
std::uint32_t hilbert_key(std::uint32_t x, std::uint32_t y)
{
    std::uint32_t d = 0, state = 0;
    for (int bit = 15; bit >= 0; --bit) {
        const std::uint32_t i = state << 2 | ((x >> bit) & 1u) << 1 | ((y >> bit) & 1u);
        d = d << 2 | kHilbert.quadrant[i];
        state = kHilbert.next[i];
    }
    return d;
}

// Sorts items (key in the high 32 bits) by key, keeping the order of equal keys: four passes of
// 8 bits, two of 16 for many items (where the counters' passes cost less than the items'), or
// std::sort when few.
void sort_by_key(std::uint64_t* first, std::uint64_t* last, std::vector<std::uint64_t>& scratch)
{
    const std::size_t n = static_cast<std::size_t>(last - first);
    if (n < 4096) {
        std::sort(first, last, [](std::uint64_t a, std::uint64_t b) { return (a >> 32) < (b >> 32); });
        return;
    }
    scratch.resize(n);
    const int bits = n < (std::size_t{1} << 18) ? 8 : 16;
    const std::uint64_t mask = (std::uint64_t{1} << bits) - 1;
    std::vector<std::uint32_t> count(std::size_t{1} << bits);
    std::uint64_t* from = first;
    std::uint64_t* to = scratch.data();
    for (int shift = 32; shift < 64; shift += bits) {
        std::fill(count.begin(), count.end(), 0u);
        for (std::size_t i = 0; i < n; ++i)
            ++count[(from[i] >> shift) & mask];
        std::uint32_t total = 0;
        for (std::uint32_t& c : count)
            total += std::exchange(c, total);
        for (std::size_t i = 0; i < n; ++i)
            to[count[(from[i] >> shift) & mask]++] = from[i];
        std::swap(from, to);
    }
    // An even number of passes: the sorted items are back in `first`.
}

// --- The triangulation ------------------------------------------------------------------------

using triangle = delaunay_triangulation::triangle;
constexpr std::uint32_t kNone = delaunay_triangulation::none;
constexpr std::uint32_t kNext[3] = {1, 2, 0};
constexpr std::uint32_t kPrev[3] = {2, 0, 1};

struct point {
    double x, y;
};

class builder {
public:
    builder(std::vector<point> points, double merge) : m_points(std::move(points)), m_merge(merge)
    {
        m_infinite = static_cast<std::uint32_t>(m_points.size());
        m_merged.assign(m_points.size(), kNone);
        m_start.assign(m_points.size() + 1, kNone);
        // Euler: 2 (n + 1) - 4 triangles with the point at infinity.
        m_triangles.reserve(2 * m_points.size());
        m_mark.reserve(2 * m_points.size());
        advise_huge_pages(m_triangles.data(), m_triangles.capacity() * sizeof(triangle));
        advise_huge_pages(m_mark.data(), m_mark.capacity() * sizeof(std::uint32_t));
    }

    // Makes the first triangle of points 0, 1, 2 (not collinear) and its three outer ones.
    void start()
    {
        std::uint32_t a = 0, b = 1, c = 2;
        if (orient(a, b, c) < 0)
            std::swap(b, c);
        const std::uint32_t g = m_infinite;
        m_triangles = {{{a, b, c}, {1, 2, 3}},
                       {{c, b, g}, {kNone, kNone, 0}},
                       {{a, c, g}, {kNone, kNone, 0}},
                       {{b, a, g}, {kNone, kNone, 0}}};
        // Outer triangle (u, w, g) meets the one holding (w, g) across its corner u.
        for (std::uint32_t t = 1; t <= 3; ++t)
            for (std::uint32_t s = 1; s <= 3; ++s) {
                if (m_triangles[s].v[0] == m_triangles[t].v[1])
                    m_triangles[t].n[0] = s;
                if (m_triangles[s].v[1] == m_triangles[t].v[0])
                    m_triangles[t].n[1] = s;
            }
        // Each neighbour as the edge of it that comes back.
        std::array<std::array<std::uint32_t, 3>, 4> linked{};
        for (std::uint32_t t = 0; t < 4; ++t)
            for (std::uint32_t i = 0; i < 3; ++i) {
                const auto& un = m_triangles[m_triangles[t].n[i]].n;
                linked[t][i] = edge_ref(m_triangles[t].n[i], un[0] == t ? 0 : un[1] == t ? 1 : 2);
            }
        for (std::uint32_t t = 0; t < 4; ++t)
            m_triangles[t].n = linked[t];
        m_mark.assign(4, 0);
        m_last = 0;
    }

    void insert(std::uint32_t p)
    {
        const double x = m_points[p].x;
        const double y = m_points[p].y;
        const std::uint32_t t0 = locate(x, y);
        for (const std::uint32_t w : m_triangles[t0].v)
            if (w != m_infinite && std::fabs(m_points[w].x - x) <= m_merge && std::fabs(m_points[w].y - y) <= m_merge) {
                m_merged[p] = w;
                return;
            }

        // The triangles whose circumcircle holds p, and the edges round them.
        ++m_stamp;
        m_cavity.clear();
        m_boundary.clear();
        m_cavity.push_back(t0);
        m_mark[t0] = m_stamp;
        for (std::size_t c = 0; c < m_cavity.size(); ++c) {
            const std::uint32_t t = m_cavity[c];
            for (std::uint32_t i = 0; i < 3; ++i) {
                const std::uint32_t o = m_triangles[t].n[i] >> 2;
                if (m_mark[o] == m_stamp)
                    continue;
                if (conflicts(o, x, y)) {
                    m_mark[o] = m_stamp;
                    m_cavity.push_back(o);
                    continue;
                }
                m_boundary.push_back(
                    {m_triangles[t].v[kNext[i]], m_triangles[t].v[kPrev[i]], o, m_triangles[t].n[i] & 3});
            }
        }

        // One new triangle (a, b, p) for each edge (a, b) round the cavity; two more than the cavity had.
        for (std::size_t j = 0; j < m_boundary.size(); ++j) {
            const edge& e = m_boundary[j];
            std::uint32_t s = 0;
            if (j < m_cavity.size()) {
                s = m_cavity[j];
            } else {
                s = static_cast<std::uint32_t>(m_triangles.size());
                m_triangles.emplace_back();
                m_mark.push_back(0);
            }
            m_triangles[s] = {{e.a, e.b, p}, {kNone, kNone, edge_ref(e.outside, e.back)}};
            m_triangles[e.outside].n[e.back] = edge_ref(s, 2);
            m_start[e.a] = s;
        }
        for (std::size_t j = 0; j < m_boundary.size(); ++j) {
            const std::uint32_t s = j < m_cavity.size() ? m_cavity[j] : m_start[m_boundary[j].a];
            const std::uint32_t following = m_start[m_triangles[s].v[1]];
            m_triangles[s].n[0] = edge_ref(following, 1);
            m_triangles[following].n[1] = edge_ref(s, 0);
        }
        m_last = m_start[m_boundary.back().a];
    }

    // Neighbours are held as edge references: 4 t + i for edge i of triangle t.
    static std::uint32_t edge_ref(std::uint32_t t, std::uint32_t i) { return t << 2 | i; }

    std::vector<triangle>& triangles() { return m_triangles; }
    std::uint32_t infinite() const { return m_infinite; }
    const std::vector<std::uint32_t>& merged() const { return m_merged; }
    void release_work()
    {
        m_mark = {};
        m_start = {};
        m_points = {};
    }

private:
    struct edge {
        std::uint32_t a, b, outside, back;
    };

    int orient(std::uint32_t a, std::uint32_t b, std::uint32_t c) const
    {
        return orient_fast(m_points[a].x, m_points[a].y, m_points[b].x, m_points[b].y, m_points[c].x, m_points[c].y);
    }

    bool outer(std::uint32_t t) const
    {
        const auto& v = m_triangles[t].v;
        return v[0] == m_infinite || v[1] == m_infinite || v[2] == m_infinite;
    }

    // For the outer triangle on the hull edge u -> w (the outside to its left): p lies
    // beyond the edge or inside the open segment.
    bool beyond(std::uint32_t u, std::uint32_t w, double x, double y) const
    {
        const point& a = m_points[u];
        const point& b = m_points[w];
        const int side = orient_fast(a.x, a.y, b.x, b.y, x, y);
        if (side != 0)
            return side > 0;
        if (a.x != b.x)
            return (a.x < x && x < b.x) || (b.x < x && x < a.x);
        return (a.y < y && y < b.y) || (b.y < y && y < a.y);
    }

    bool conflicts(std::uint32_t t, double x, double y) const
    {
        const auto& v = m_triangles[t].v;
        if (v[2] == m_infinite)
            return beyond(v[0], v[1], x, y);
        if (v[0] == m_infinite)
            return beyond(v[1], v[2], x, y);
        if (v[1] == m_infinite)
            return beyond(v[2], v[0], x, y);
        const point& a = m_points[v[0]];
        const point& b = m_points[v[1]];
        const point& c = m_points[v[2]];
        return in_circle_fast(a.x, a.y, b.x, b.y, c.x, c.y, x, y) > 0;
    }

    // The triangle holding (x, y), or an outer triangle whose hull edge (x, y) lies beyond.
    std::uint32_t locate(double x, double y)
    {
        std::uint32_t t = m_last;
        if (outer(t)) {
            const auto& v = m_triangles[t].v;
            t = m_triangles[t].n[v[0] == m_infinite ? 0 : v[1] == m_infinite ? 1 : 2] >> 2;
        }
        std::uint32_t came_from = kNone;
        for (;;) {
            const triangle& tr = m_triangles[t];
            // A varying first edge keeps the walk from circling.
            m_random = m_random * 1103515245u + 12345u;
            const std::uint32_t first = (m_random >> 16) % 3;
            std::uint32_t next = kNone;
            for (std::uint32_t k = 0; k < 3; ++k) {
                const std::uint32_t i = (first + k) % 3;
                if (tr.n[i] >> 2 == came_from)
                    continue;
                const point& a = m_points[tr.v[kNext[i]]];
                const point& b = m_points[tr.v[kPrev[i]]];
                if (orient_fast(a.x, a.y, b.x, b.y, x, y) < 0) {
                    next = tr.n[i] >> 2;
                    break;
                }
            }
            if (next == kNone)
                return t;
            came_from = t;
            t = next;
            if (outer(t))
                return t;
        }
    }

    std::vector<point> m_points;
    double m_merge;
    std::uint32_t m_infinite = 0;
    std::vector<triangle> m_triangles;
    std::vector<std::uint32_t> m_mark;
    std::uint32_t m_stamp = 0;
    std::vector<std::uint32_t> m_cavity;
    std::vector<edge> m_boundary;
    std::vector<std::uint32_t> m_start;  // per point: the new triangle whose first corner it is
    std::vector<std::uint32_t> m_merged;
    std::uint32_t m_last = 0;
    std::uint32_t m_random = 12345;
};

// The box of the finite points and their count.
struct point_bounds {
    double min_x = std::numeric_limits<double>::infinity();
    double min_y = std::numeric_limits<double>::infinity();
    double max_x = -std::numeric_limits<double>::infinity();
    double max_y = -std::numeric_limits<double>::infinity();
    std::uint32_t finite = 0;
};

point_bounds finite_bounds(const double* xy, std::uint32_t n)
{
    point_bounds box;
    for (std::uint32_t i = 0; i < n; ++i) {
        const double x = flushed(xy[2 * i]);
        const double y = flushed(xy[2 * i + 1]);
        if (!usable(x) || !usable(y))
            continue;
        ++box.finite;
        box.min_x = std::min(box.min_x, x);
        box.min_y = std::min(box.min_y, y);
        box.max_x = std::max(box.max_x, x);
        box.max_y = std::max(box.max_y, y);
    }
    return box;
}

// Insertion order of the finite points (Hilbert key above, index below): a random order cut
// into rounds of doubling size, each round sorted along a Hilbert curve (biased randomised
// insertion order).
std::vector<std::uint64_t> insertion_order(const double* xy, std::uint32_t n, const point_bounds& box)
{
    std::vector<std::uint64_t> order;
    order.reserve(box.finite);
    const double sx = box.max_x > box.min_x ? 65535.0 / (box.max_x - box.min_x) : 0.0;
    const double sy = box.max_y > box.min_y ? 65535.0 / (box.max_y - box.min_y) : 0.0;
    for (std::uint32_t i = 0; i < n; ++i) {
        const double x = flushed(xy[2 * i]);
        const double y = flushed(xy[2 * i + 1]);
        if (!usable(x) || !usable(y))
            continue;
        const auto hx = static_cast<std::uint32_t>(std::min((x - box.min_x) * sx, 65535.0));
        const auto hy = static_cast<std::uint32_t>(std::min((y - box.min_y) * sy, 65535.0));
        order.push_back(static_cast<std::uint64_t>(hilbert_key(hx, hy)) << 32 | i);
    }
    // Fisher-Yates; each place to swap with is drawn kAhead steps early and its item asked for.
    {
        std::uint64_t random = 0x9E3779B97F4A7C15u;
        const auto draw = [&random](std::size_t i) {
            random ^= random << 13;
            random ^= random >> 7;
            random ^= random << 17;
            return static_cast<std::size_t>((random >> 32) * i >> 32);
        };
        std::array<std::size_t, kAhead> drawn{};
        const std::size_t size = order.size();
        for (std::size_t k = 0; k < kAhead && size - k > 1; ++k) {
            drawn[k] = draw(size - k);
            __builtin_prefetch(&order[drawn[k]]);
        }
        for (std::size_t i = size, k = 0; i > 1; --i, k = (k + 1) % kAhead) {
            const std::size_t j = drawn[k];
            if (i > kAhead + 1) {
                drawn[k] = draw(i - kAhead);
                __builtin_prefetch(&order[drawn[k]]);
            }
            std::swap(order[i - 1], order[j]);
        }
    }
    {
        std::vector<std::uint64_t> scratch;
        for (std::size_t end = order.size(); end > 0;) {
            const std::size_t begin = end > 64 ? end / 2 : 0;
            sort_by_key(order.data() + begin, order.data() + end, scratch);
            end = begin;
        }
    }
    return order;
}

// Keeps the finite triangles of `all`, numbered in order, each turned to start at its lowest
// index and its corners renamed to the input indices; returns each edge's number as its
// neighbour sees it.
std::vector<std::array<std::uint8_t, 3>> number_finite_triangles(std::vector<triangle>& all, std::uint32_t infinite,
                                                                 const std::vector<std::uint32_t>& original)
{
    // index[t] holds its new number (times 4) and its turn, so that no neighbour is read again.
    std::vector<std::uint32_t> index(all.size(), kNone);
    std::uint32_t kept = 0;
    for (std::size_t t = 0; t < all.size(); ++t) {
        if (t + kAhead < all.size())
            for (const std::uint32_t w : all[t + kAhead].v)
                __builtin_prefetch(&original[w == infinite ? 0 : w]);
        auto& v = all[t].v;
        if (v[0] == infinite || v[1] == infinite || v[2] == infinite)
            continue;
        v = {original[v[0]], original[v[1]], original[v[2]]};
        const std::uint32_t r = v[0] < v[1] ? (v[0] < v[2] ? 0 : 2) : (v[1] < v[2] ? 1 : 2);
        index[t] = kept++ << 2 | r;
    }
    std::vector<std::array<std::uint8_t, 3>> shared(kept);
    for (std::size_t t = 0; t < all.size(); ++t) {
        if (t + kAhead < all.size())
            for (const std::uint32_t u : all[t + kAhead].n)
                __builtin_prefetch(&index[u >> 2]);
        if (index[t] == kNone)
            continue;
        const triangle& s = all[t];
        const std::uint32_t r = index[t] & 3;
        const std::uint32_t k = index[t] >> 2;
        triangle out{};
        for (std::uint32_t i = 0; i < 3; ++i) {
            const std::uint32_t j = (r + i) % 3;
            out.v[i] = s.v[j];
            const std::uint32_t u = index[s.n[j] >> 2];
            out.n[i] = u == kNone ? kNone : u >> 2;
            shared[k][i] = static_cast<std::uint8_t>(u == kNone ? 0 : ((s.n[j] & 3) + 3 - (u & 3)) % 3);
        }
        all[k] = out;
    }
    all.resize(kept);
    return shared;
}

}  // namespace

int orient2d(double ax, double ay, double bx, double by, double cx, double cy)
{
    return orient_fast(ax, ay, bx, by, cx, cy);
}

int in_circle(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy)
{
    return in_circle_fast(ax, ay, bx, by, cx, cy, dx, dy);
}

delaunay_triangulation::delaunay_triangulation(const double* xy, std::size_t count, double merge)
{
    if (count > max_points) {
        m_result = outcome::too_many_points;
        return;
    }
    const auto n = static_cast<std::uint32_t>(count);
    m_representative.resize(n);
    for (std::uint32_t i = 0; i < n; ++i)
        m_representative[i] = i;

    const point_bounds box = finite_bounds(xy, n);
    const std::uint32_t finite = box.finite;
    if (finite == 0) {
        m_result = outcome::no_points;
        return;
    }

    std::vector<std::uint64_t> order = insertion_order(xy, n, box);

    // Points in insertion order; the first three make the first triangle.
    std::vector<point> points;
    std::vector<std::uint32_t> original;
    points.reserve(finite);
    original.reserve(finite);
    advise_huge_pages(points.data(), finite * sizeof(point));
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (k + kAhead < order.size())
            __builtin_prefetch(&xy[2 * static_cast<std::uint32_t>(order[k + kAhead])]);
        const auto i = static_cast<std::uint32_t>(order[k]);
        original.push_back(i);
        points.push_back({flushed(xy[2 * i]), flushed(xy[2 * i + 1])});
    }
    order = {};
    const auto swap_points = [&](std::uint32_t a, std::uint32_t b) {
        std::swap(points[a], points[b]);
        std::swap(original[a], original[b]);
    };
    std::uint32_t second = 1;
    while (second < finite && points[second].x == points[0].x && points[second].y == points[0].y)
        ++second;
    if (second == finite) {
        m_result = outcome::one_point;
        const std::uint32_t lowest = *std::min_element(original.begin(), original.end());
        for (const std::uint32_t i : original)
            m_representative[i] = lowest;
        return;
    }
    swap_points(1, second);
    std::uint32_t third = 2;
    while (third < finite &&
           orient_fast(points[0].x, points[0].y, points[1].x, points[1].y, points[third].x, points[third].y) == 0)
        ++third;
    if (third == finite) {
        m_result = outcome::collinear;
        return;
    }
    swap_points(2, third);

    builder b(std::move(points), merge);
    b.start();
    for (std::uint32_t k = 3; k < finite; ++k)
        b.insert(k);
    const std::vector<std::uint32_t> merged = b.merged();
    b.release_work();

    // Of repeated points the lowest index stays: the point kept takes that index.
    for (std::uint32_t k = 0; k < finite; ++k)
        if (merged[k] != kNone && original[k] < original[merged[k]])
            std::swap(original[k], original[merged[k]]);
    for (std::uint32_t k = 0; k < finite; ++k)
        if (merged[k] != kNone)
            m_representative[original[k]] = original[merged[k]];

    std::vector<triangle>& all = b.triangles();
    m_shared_edges = number_finite_triangles(all, b.infinite(), original);
    m_triangles = std::move(all);
}

}  // namespace Zel::cg
