/*
 * Feeds point sets to the triangulation and judges the result by geometry worked out here rather
 * than by stored output. Bad input goes through ErrorOf, which turns a thrown error into text for
 * comparison. Good input goes through CheckDelaunay, which flattens the points, triangulates them
 * and tests connectivity, orientation, counts, area and circumcircles with the long double
 * helpers. Those counts assume distinct points, so sets with repeats are either tested on their
 * own or reduced to distinct points first. Random sets use fixed seeds so that a failure can be
 * repeated.
 */
#include "cad/geometry/SweepHullTriangulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Zel::cg::sweep_hull_triangulation;
// Value in half_edges for an edge without a neighbour, which means an edge on the hull.
constexpr std::uint32_t kNone = sweep_hull_triangulation::NO_INDEX;

struct P {
    double x, y;
};

// Interleaves as x0, y0, x1, y1, so point i sits at 2i and 2i + 1 and triangle indices can be used
// directly on the original vector.
std::vector<double> Flat(const std::vector<P>& points)
{
    std::vector<double> v;
    for (const P& p : points) {
        v.push_back(p.x);
        v.push_back(p.y);
    }
    return v;
}

// Returns an empty string when construction succeeds. Only std::runtime_error is caught, so an
// exception of another type escapes and fails the calling test.
std::string ErrorOf(const std::vector<double>& coords)
{
    try {
        sweep_hull_triangulation t(coords);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

// Twice the signed area of (a, b, c), positive counter-clockwise; long double.
long double Cross(const P& a, const P& b, const P& c)
{
    // The casts come before the subtractions, so the differences are formed in long double and not
    // rounded to double first. For (0,0), (1,0), (0,1) the result is 1 * 1 - 0 * 0 = 1.
    return (static_cast<long double>(b.x) - a.x) * (static_cast<long double>(c.y) - a.y) -
           (static_cast<long double>(b.y) - a.y) * (static_cast<long double>(c.x) - a.x);
}

// In-circle determinant for counter-clockwise (a, b, c) in long double, with a bound on its
// rounding error: positive beyond the bound means d lies strictly inside the circle.
bool StrictlyInside(const P& a, const P& b, const P& c, const P& d)
{
    // Moving d to the origin keeps the squared lengths small when the points lie far from it. For
    // a = (0,0), b = (1,0), c = (0,1) the determinant is 0.5 at d = (0.5,0.5), inside, and 0 at d
    // = (1,1), which is on the circle.
    const long double adx = static_cast<long double>(a.x) - d.x, ady = static_cast<long double>(a.y) - d.y;
    const long double bdx = static_cast<long double>(b.x) - d.x, bdy = static_cast<long double>(b.y) - d.y;
    const long double cdx = static_cast<long double>(c.x) - d.x, cdy = static_cast<long double>(c.y) - d.y;
    const long double al = adx * adx + ady * ady, bl = bdx * bdx + bdy * bdy, cl = cdx * cdx + cdy * cdy;
    const long double det = adx * (bdy * cl - bl * cdy) - ady * (bdx * cl - bl * cdx) + al * (bdx * cdy - bdy * cdx);
    // The determinant's own expression with absolute values, so it grows with the coordinates as
    // the rounding error does and one relative threshold serves every scale.
    const long double perm = std::fabs(adx) * (std::fabs(bdy) * cl + bl * std::fabs(cdy)) +
                             std::fabs(ady) * (std::fabs(bdx) * cl + bl * std::fabs(cdx)) +
                             al * (std::fabs(bdx * cdy) + std::fabs(bdy * cdx));
    // Co-circular points give a determinant near zero and count as outside. Without the margin,
    // rounding would make squares and lattices fail at random.
    return det > 1e-12L * perm;
}

// Convex hull by Andrew's monotone chain (strict: collinear points dropped), counter-clockwise.
std::vector<P> ConvexHull(std::vector<P> pts)
{
    // Sorting by x and then y gives the chain its sweep order and puts equal points side by side,
    // which std::unique needs.
    std::sort(pts.begin(), pts.end(), [](const P& a, const P& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    pts.erase(std::unique(pts.begin(), pts.end(), [](const P& a, const P& b) { return a.x == b.x && a.y == b.y; }),
              pts.end());
    if (pts.size() < 3)
        return pts;
    // The lower chain holds at most n points and the upper adds at most n - 1, so 2n entries
    // suffice.
    std::vector<P> h(2 * pts.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        // Drops the last point unless it makes a left turn towards the new one; the zero case
        // removes collinear points.
        while (k >= 2 && Cross(h[k - 2], h[k - 1], pts[i]) <= 0)
            --k;
        h[k++] = pts[i];
    }
    // The walk back builds the upper chain. The bound t keeps the finished lower chain, including
    // its rightmost point, from being popped.
    for (std::size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(h[k - 2], h[k - 1], pts[i - 1]) <= 0)
            --k;
        h[k++] = pts[i - 1];
    }
    // The walk back ends on the starting point, which is therefore stored twice. For the unit
    // square k is 5 and 4 corners remain.
    h.resize(k - 1);
    return h;
}

// Signed area, positive for a counter-clockwise ring. The modulo joins the last point to the
// first, and an empty ring gives 0.
long double Shoelace(const std::vector<P>& ring)
{
    long double s = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const P& a = ring[i];
        const P& b = ring[(i + 1) % ring.size()];
        s += static_cast<long double>(a.x) * b.y - static_cast<long double>(b.x) * a.y;
    }
    return s / 2;
}

// Checks every property of a Delaunay triangulation of distinct points against independent
// computations: opposite half-edges pair up, triangles turn clockwise, every point is used,
// Euler's count 2n - h - 2, total area = the convex hull's (shoelace), empty circumcircles.
void CheckDelaunay(const std::vector<P>& points, bool check_all_circles)
{
    const std::vector<double> coords = Flat(points);
    sweep_hull_triangulation t(coords);
    const auto& tri = t.triangles;
    const auto& he = t.half_edges;
    // ASSERT_ leaves only this function, so the caller carries on after a failure. It is used
    // where later code would index out of range.
    ASSERT_EQ(tri.size(), he.size());
    ASSERT_EQ(tri.size() % 3, 0u);

    std::size_t hull_edges = 0;
    for (std::size_t h = 0; h < he.size(); ++h) {
        if (he[h] == kNone) {
            // Counts every hull edge, including those between collinear hull points, which is the
            // h that Euler's count needs.
            ++hull_edges;
            continue;
        }
        ASSERT_LT(he[h], he.size());
        EXPECT_EQ(he[he[h]], h) << "half-edge " << h;
        // Opposite half-edges run between the same two points in opposite directions.
        EXPECT_EQ(tri[he[h]], tri[sweep_hull_triangulation::next_half_edge(static_cast<std::uint32_t>(h))]);
    }

    std::vector<bool> used(points.size(), false);
    long double total = 0;
    for (std::size_t k = 0; k < tri.size(); k += 3) {
        const P& a = points[tri[k]];
        const P& b = points[tri[k + 1]];
        const P& c = points[tri[k + 2]];
        // Compared without tolerance, but a triangle of zero area passes.
        EXPECT_LE(Cross(a, b, c), 0) << "triangle " << k / 3 << " turns counter-clockwise";
        total += -Cross(a, b, c) / 2;
        used[tri[k]] = used[tri[k + 1]] = used[tri[k + 2]] = true;
    }
    EXPECT_EQ(std::count(used.begin(), used.end(), false), 0) << "points left out";
    // For the unit square, n = 4 and h = 4 give 2 * 4 - 4 - 2 = 2 triangles.
    EXPECT_EQ(tri.size() / 3, 2 * points.size() - hull_edges - 2);

    // Overlaps or gaps between triangles would shift the sum away from the hull's area. The
    // tolerance is relative, so it suits large and tiny sets alike.
    const long double hull = Shoelace(ConvexHull(points));
    EXPECT_NEAR(static_cast<double>(total), static_cast<double>(hull), 1e-9 * static_cast<double>(hull));
    // hull_area() gives twice the area, hence the halving.
    EXPECT_NEAR(t.hull_area() / 2, static_cast<double>(hull), 1e-9 * static_cast<double>(hull));

    // Local check: each interior edge is legal against the opposite point (implies Delaunay).
    for (std::size_t h = 0; h < he.size(); ++h) {
        if (he[h] == kNone)
            continue;
        // First half-edge of the triangle that holds h: 7 - 7 % 3 = 6.
        const std::size_t k = h - h % 3;
        const P& a = points[tri[k]];
        const P& b = points[tri[k + 1]];
        const P& c = points[tri[k + 2]];
        // The half-edge before the opposite one starts at the neighbour's third corner, the one
        // not on the shared edge.
        const P& d = points[tri[sweep_hull_triangulation::prev_half_edge(he[h])]];
        // Triangles are stored clockwise, so b and c change places to give StrictlyInside its
        // counter-clockwise order.
        EXPECT_FALSE(StrictlyInside(a, c, b, d)) << "edge " << h;
    }
    // The full check costs triangles times points, about 800 million determinants for 20000
    // points, so large sets rely on the local check.
    if (!check_all_circles)
        return;
    for (std::size_t k = 0; k < tri.size(); k += 3)
        for (std::size_t i = 0; i < points.size(); ++i)
            if (i != tri[k] && i != tri[k + 1] && i != tri[k + 2]) {
                ASSERT_FALSE(StrictlyInside(points[tri[k]], points[tri[k + 2]], points[tri[k + 1]], points[i]))
                    << "point " << i << " inside triangle " << k / 3;
            }
}

// The message shows how far the search for a starting triangle got: no first point, no second, or
// no third off the line. A non-finite value among usable points has its own message, and an empty
// one means construction must succeed.
TEST(SweepHullTriangulation, DegenerateInputRaisesItsError)
{
    const double nan = std::nan("");
    const double inf = HUGE_VAL;
    struct Case {
        const char* label;
        std::vector<double> coords;
        const char* error;
    } const cases[] = {
        {"empty", {}, "could not find first point"},
        {"odd value only", {1.0}, "could not find first point"},
        {"all NaN", {nan, nan, nan, 1.0}, "could not find first point"},
        {"one point", {3.0, 4.0}, "could not find second point"},
        {"one point thrice", {3.0, 4.0, 3.0, 4.0, 3.0, 4.0}, "could not find second point"},
        {"two points", {0, 0, 1, 1}, "not triangulation"},
        {"two points repeated", {0, 0, 1, 1, 0, 0, 1, 1}, "not triangulation"},
        {"collinear", {0, 0, 1, 1, 2, 2}, "not triangulation"},
        {"collinear many", {0, 0, 3, 0, 1, 0, 2, 0, -5, 0}, "not triangulation"},
        {"one NaN among good points", {0, 0, 1, 0, 0, 1, nan, 0.5}, "coordinates not finite"},
        {"one infinity", {0, 0, 1, 0, 0, 1, 2, inf}, "coordinates not finite"},
        {"general position", {0, 0, 1, 0, 0, 1}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.coords), c.error) << c.label;
}

TEST(SweepHullTriangulation, ThreePointsGiveOneClockwiseTriangle)
{
    const std::vector<double> coords{0, 0, 1, 0, 0, 1};
    sweep_hull_triangulation t(coords);
    // From (0,0) over (0,1) to (1,0) is a right turn, hence the order 0, 2, 1.
    EXPECT_EQ(t.triangles, (std::vector<std::uint32_t>{0, 2, 1}));
    EXPECT_EQ(t.half_edges, (std::vector<std::uint32_t>{kNone, kNone, kNone}));
    EXPECT_DOUBLE_EQ(t.hull_area(), 1.0);  // twice the area
}

// The expected numbers follow from Euler's count on the distinct points. In the first case 5
// points with 3 on the hull give 2 * 5 - 3 - 2 = 5 triangles.
TEST(SweepHullTriangulation, RepeatedPointsLieInNoTriangle)
{
    const double tiny = 0x1p-54;  // 0.5 - 2^-54 is the double just below 0.5
    struct Case {
        const char* label;
        std::vector<double> coords;
        std::size_t triangles;
        std::size_t used;
    } const cases[] = {
        {"exact repeat", {0, 0, 4, 0, 0, 4, 1, 1, 3, 0.5, 3, 0.5}, 5, 5},
        {"repeat within 2^-52", {0, 0, 4, 0, 0, 4, 1, 1, 3, 0.5, 3, 0.5 - tiny}, 5, 5},
        {"repeat of a seed point", {0, 0, 1, 0, 0, 1, 0, 0}, 1, 3},
        {"square, one corner twice", {0, 0, 1, 0, 1, 1, 0, 1, 1, 1}, 2, 4},
    };
    for (const Case& c : cases) {
        sweep_hull_triangulation t(c.coords);
        EXPECT_EQ(t.triangles.size() / 3, c.triangles) << c.label;
        // Counts distinct indices only, so either copy of a repeated point may be the one in use.
        std::set<std::uint32_t> used(t.triangles.begin(), t.triangles.end());
        EXPECT_EQ(used.size(), c.used) << c.label;
    }
}

TEST(SweepHullTriangulation, SquareGivesTwoTriangles)
{
    CheckDelaunay({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true);
    const std::vector<double> coords{0, 0, 1, 0, 1, 1, 0, 1};
    // All four corners lie on one circle, so both diagonals are valid; the number of indices is
    // tested and not which diagonal was chosen.
    EXPECT_EQ(sweep_hull_triangulation(coords).triangles.size(), 6u);
}

std::vector<P> RandomPoints(unsigned seed, std::size_t n, double scale)
{
    std::mt19937_64 rng(seed);
    // The standard fixes the engine's sequence but not the distribution's, so the coordinates may
    // differ between standard libraries.
    std::uniform_real_distribution<double> u(-scale, scale);
    std::vector<P> points(n);
    for (P& p : points)
        p = {u(rng), u(rng)};
    return points;
}

TEST(SweepHullTriangulation, RandomSetsAreDelaunay)
{
    struct Case {
        unsigned seed;
        std::size_t n;
        double scale;
        bool all_circles;
    } const cases[] = {
        {1, 4, 1.0, true},   {2, 10, 1.0, true},   {3, 100, 1.0, true},
        {4, 400, 1e6, true}, {5, 300, 1e-6, true}, {6, 20000, 1.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed) + ", n " + std::to_string(c.n));
        std::vector<P> points = RandomPoints(c.seed, c.n, c.scale);
        // Far from the origin, as in projected coordinates.
        if (c.seed == 4)
            for (P& p : points)
                p = {p.x + 5e6, p.y + 4e5};
        CheckDelaunay(points, c.all_circles);
        // Random points are in general position: every hull point is a corner.
        const std::vector<double> coords = Flat(points);
        sweep_hull_triangulation t(coords);
        // ConvexHull drops collinear points while each hull edge is counted here, so the two agree
        // only if no hull point lies on a straight side.
        const auto hull_edges = std::count(t.half_edges.begin(), t.half_edges.end(), kNone);
        EXPECT_EQ(static_cast<std::size_t>(hull_edges), ConvexHull(points).size());
    }
}

// Degenerate sets: lattices (many co-circular quadruples and collinear hull points), points on
// a circle, collinear rows with one point off the line.
TEST(SweepHullTriangulation, DegenerateSetsAreDelaunay)
{
    // 108 points with 2 * (11 + 8) = 38 on the border, so 2 * 108 - 38 - 2 = 176 triangles, two
    // for each unit square.
    std::vector<P> lattice;
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 9; ++j)
            lattice.push_back({i * 1.0, j * 1.0});
    // The coordinates are rounded, so the points are only nearly co-circular and the margin in
    // StrictlyInside has to absorb the difference.
    std::vector<P> circle;
    for (int i = 0; i < 64; ++i)
        circle.push_back({100 * std::cos(i * M_PI / 32), 100 * std::sin(i * M_PI / 32)});
    std::vector<P> circle_and_centre = circle;
    circle_and_centre.push_back({0, 0});
    // 30 collinear points and one above them: every point is on the hull and the only result is a
    // fan of 29 triangles.
    std::vector<P> row;
    for (int i = 0; i < 30; ++i)
        row.push_back({i * 0.5, 0});
    row.push_back({7, 3});
    std::vector<P> two_rows;
    for (int i = 0; i < 20; ++i) {
        two_rows.push_back({i * 1.0, 0});
        two_rows.push_back({i * 1.0 + 0.5, 1});
    }
    // Neighbours in adjacent rows are also 1 apart, as 0.5 squared plus 0.866 squared is 1. The
    // offset adds rounding to the near co-circular groups.
    std::vector<P> skew_lattice;
    for (int i = 0; i < 15; ++i)
        for (int j = 0; j < 15; ++j)
            skew_lattice.push_back({i + 0.5 * j + 1000.0, j * 0.8660254037844386 - 2000.0});

    struct Case {
        const char* label;
        // A reference, so the vectors above must outlive the table.
        const std::vector<P>& points;
    } const cases[] = {
        {"lattice", lattice}, {"circle", circle},     {"circle and centre", circle_and_centre},
        {"row and one", row}, {"two rows", two_rows}, {"triangular lattice", skew_lattice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CheckDelaunay(c.points, true);
    }
}

TEST(SweepHullTriangulation, DuplicatesAmongRandomPointsAreSkipped)
{
    std::vector<P> points = RandomPoints(7, 500, 10.0);
    std::vector<P> doubled = points;
    // Copies from points and not from doubled itself, because a vector may not insert a range of
    // its own elements.
    doubled.insert(doubled.end(), points.begin(), points.begin() + 200);
    const std::vector<double> a = Flat(points);
    const std::vector<double> b = Flat(doubled);
    sweep_hull_triangulation ta(a);
    sweep_hull_triangulation tb(b);
    EXPECT_EQ(ta.triangles.size(), tb.triangles.size());
    std::set<std::uint32_t> used(tb.triangles.begin(), tb.triangles.end());
    // 500 of the 700 indices appear, so each repeated point is used through one copy.
    EXPECT_EQ(used.size(), points.size());
}

}  // namespace

namespace {

// Points on a coarse integer grid: many collinear and co-circular points, every property
// checked on the distinct points (as the triangulation leaves repeats out).
TEST(SweepHullTriangulation, SmallIntegerGridSetsAreDelaunay)
{
    for (unsigned seed = 1; seed <= 60; ++seed) {
        std::mt19937_64 rng(seed);
        // Odd seeds draw from 25 grid positions and even seeds from 169, so the sets range from
        // nearly full to sparse.
        std::uniform_int_distribution<int> c(0, seed % 2 ? 4 : 12);
        // Removes repeats, which would otherwise fail the check that every point is used.
        std::set<std::pair<double, double>> distinct;
        for (int i = 0; i < 80; ++i)
            distinct.insert({c(rng), c(rng)});
        std::vector<P> points;
        for (const auto& [x, y] : distinct)
            points.push_back({x, y});
        // The set hands its points over sorted; shuffling keeps the input order from being a
        // special case.
        std::shuffle(points.begin(), points.end(), rng);
        SCOPED_TRACE("seed " + std::to_string(seed));
        CheckDelaunay(points, true);
    }
}

}  // namespace
