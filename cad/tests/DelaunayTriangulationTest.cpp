/*
 * Checks the Delaunay triangulation and its orient2d and in_circle predicates, on degenerate input
 * with known outcomes and against CGAL as an independent reference. Point sets are flat arrays x0,
 * y0, x1, y1 and so on, and a point is known by its index. Ours and Theirs reduce both
 * triangulations to the same Result, whose sets ignore the order of triangles and the corner each
 * one starts at, so they can be compared directly. Where co-circular points allow several right
 * answers, the tests check the Delaunay property itself. Without CGAL the comparisons are not
 * compiled, while the tests of outcomes and merging still run.
 */
#include "cad/geometry/DelaunayTriangulation.h"

#include <tamsora/Oracle.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#if TAMSORA_HAVE_CGAL
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#endif

namespace {

using Zel::cg::delaunay_triangulation;
using Triple = std::array<std::uint32_t, 3>;
using Edge = std::pair<std::uint32_t, std::uint32_t>;

// Anticlockwise triangle turned to start at its lowest index.
Triple Canonical(Triple v)
{
    // Rotation keeps the orientation, so a clockwise triangle would not compare equal to its
    // anticlockwise twin. {5, 9, 2} becomes {9, 2, 5} and then {2, 5, 9}; two turns are the most
    // it takes.
    while (v[0] > v[1] || v[0] > v[2])
        v = {v[1], v[2], v[0]};
    return v;
}

// Neighbouring triangles run along their common edge in opposite directions, so the lower index
// goes first to make both give the same key.
Edge Undirected(std::uint32_t a, std::uint32_t b) { return a < b ? Edge{a, b} : Edge{b, a}; }

struct Result {
    std::set<Triple> triangles;
    std::set<Edge> hull;
};

// Builds the Result from the triangulation and checks on the way that its neighbour links agree in
// both directions.
Result Ours(const std::vector<double>& xy)
{
    const delaunay_triangulation d(xy.data(), xy.size() / 2);
    EXPECT_EQ(d.result(), delaunay_triangulation::outcome::done);
    Result r;
    const auto& tris = d.triangles();
    for (std::size_t t = 0; t < tris.size(); ++t) {
        r.triangles.insert(Canonical(tris[t].v));
        for (int i = 0; i < 3; ++i) {
            // n[i] lies across the edge opposite corner i, so that edge joins corners i + 1 and i
            // + 2 modulo 3. With no neighbour there, it is a hull edge.
            const std::uint32_t n = tris[t].n[i];
            if (n == delaunay_triangulation::none) {
                r.hull.insert(Undirected(tris[t].v[(i + 1) % 3], tris[t].v[(i + 2) % 3]));
                continue;
            }
            // Neighbours point back across the same edge, which shared_edges() names.
            const auto& back = tris[n];
            const std::uint32_t k = d.shared_edges()[t][i];
            // A value of 3 or more would index past the neighbour's three corners below.
            // ADD_FAILURE records the failure without returning, which a function with a return
            // value needs.
            if (k >= 3) {
                ADD_FAILURE() << "triangle " << t << ": shared edge " << k;
                continue;
            }
            EXPECT_EQ(back.n[k], t) << "triangle " << t;
            EXPECT_EQ(Undirected(back.v[(k + 1) % 3], back.v[(k + 2) % 3]),
                      Undirected(tris[t].v[(i + 1) % 3], tris[t].v[(i + 2) % 3]))
                << "triangle " << t;
        }
    }
    // The set drops duplicates, so a smaller count than the triangle list means that some triangle
    // was produced twice.
    EXPECT_EQ(r.triangles.size(), tris.size()) << "a triangle twice";
    return r;
}

// The seed is fixed, so a failing set can be produced again. x and y are pushed in separate
// statements, which keeps the order of the draws defined.
std::vector<double> Random(unsigned seed, std::size_t n, double x0, double y0, double size)
{
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(0.0, size);
    std::vector<double> xy;
    for (std::size_t i = 0; i < n; ++i) {
        xy.push_back(x0 + u(rng));
        xy.push_back(y0 + u(rng));
    }
    return xy;
}

// Points of a line y = 0.3 x + 7 as rounded to doubles, a band 1e-10 thick, and random points
// inside a hull of which one side is a very flat arc: slivers everywhere near the hull.
std::vector<std::pair<std::string, std::vector<double>>> NearCollinearSets()
{
    std::vector<std::pair<std::string, std::vector<double>>> sets;
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<double> line, band, arc;
    for (int i = 0; i < 3000; ++i) {
        const double x = 1000.0 * u(rng);
        line.push_back(x);
        // The rounding of this expression leaves many points a tiny distance off the line, on
        // either side, so the sign of an orientation hangs on the last bits.
        line.push_back(0.3 * x + 7.0);
        band.push_back(x);
        band.push_back(1e-10 * u(rng));
    }
    // At x = 500 the line is at y = 157, so 300 lies above it and 0 below.
    line.insert(line.end(), {500.0, 300.0, 500.0, 0.0});  // one point on each side
    for (int i = 0; i < 2000; ++i) {
        const double x = u(rng) - 0.5;
        arc.push_back(4e5 + x);
        // With |x| at most 0.5 the arc is only 2.5e-7 high. Doubles near 6e6 are about 9.3e-10
        // apart, so all of it spans fewer than 300 representable heights.
        arc.push_back(6e6 - 1e-6 * x * x);  // the flat lower arc
        arc.push_back(4e5 + x);
        arc.push_back(6e6 + 0.01 * u(rng));
    }
    sets.emplace_back("near-collinear line", line);
    sets.emplace_back("thin band", band);
    sets.emplace_back("flat hull arc", arc);
    return sets;
}

// Points run up each column before moving to the next. Each coordinate is computed from its index,
// so rounding errors do not add up along the grid.
std::vector<double> Grid(int nx, int ny, double x0, double y0, double step)
{
    std::vector<double> xy;
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) {
            xy.push_back(x0 + i * step);
            xy.push_back(y0 + j * step);
        }
    return xy;
}

// Every integer point of the circle of radius 1105 about (x0, y0), and its centre: all
// co-circular.
std::vector<double> LatticeCircle(double x0, double y0)
{
    std::vector<double> xy{x0, y0};
    // 1105 = 5 * 13 * 17 has many ways to split its square into two squares: 108 integer points
    // lie on the circle, 109 with the centre. The test in integers is exact, and x * x + y * y
    // stays below 2.5 million.
    const long r = 1105;
    for (long x = -r; x <= r; ++x)
        for (long y = -r; y <= r; ++y)
            if (x * x + y * y == r * r) {
                xy.push_back(x0 + static_cast<double>(x));
                xy.push_back(y0 + static_cast<double>(y));
            }
    return xy;
}

TEST(DelaunayTriangulation, DegenerateInputGivesItsOutcome)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    using O = delaunay_triangulation::outcome;
    // The triangle counts follow from 2n - 2 - h for n distinct usable points, h of them on the
    // boundary. The square has 8 - 2 - 4 = 2; five points on a line with one off it have 12 - 2 -
    // 6 = 4.
    struct Case {
        const char* label;
        std::vector<double> xy;
        O outcome;
        std::size_t triangles;
    } const cases[] = {
        {"empty", {}, O::no_points, 0},
        {"only NaN", {nan, 1, 2, nan}, O::no_points, 0},
        {"one point thrice", {3, 4, 3, 4, 3, 4}, O::one_point, 0},
        {"collinear with repeats", {0, 0, 2, 2, 1, 1, 0, 0, -3, -3}, O::collinear, 0},
        {"collinear but for a NaN", {0, 0, 1, 1, 2, 2, nan, 5}, O::collinear, 0},
        {"square and a NaN", {0, 0, 1, 0, nan, 0, 1, 1, 0, 1}, O::done, 2},
        {"collinear first, then one off the line", {0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 2, 1}, O::done, 4},
        // Beyond max_coordinate the predicates would overflow: such points count as not finite.
        {"only beyond the bound", {1e300, 1, 2, -1e76}, O::no_points, 0},
        {"square and a point beyond the bound", {0, 0, 1, 0, 1e76, 0, 1, 1, 0, 1}, O::done, 2},
        // Below 1e-50 a coordinate is 0, else its products would underflow.
        {"a corner repeated within 1e-50", {0, 0, 1, 0, 1, 1, 0, 1, 1e-60, -4e-322}, O::done, 2},
        {"x spread over less than 1e-50", {0, 0, 4e-322, 1, 1e-60, 2}, O::collinear, 0},
        {"points beyond both bounds", {3.1e-322, 5e120, 5e120, 6e197, 7e274, 5e120, 0, 6e197}, O::no_points, 0},
    };
    for (const Case& c : cases) {
        // For the empty case data() may be null, with a count of 0.
        const delaunay_triangulation d(c.xy.data(), c.xy.size() / 2);
        EXPECT_EQ(d.result(), c.outcome) << c.label;
        EXPECT_EQ(d.triangles().size(), c.triangles) << c.label;
    }
}

TEST(DelaunayTriangulation, RepeatedPointsMergeIntoTheLowestIndex)
{
    // 0 = 5 = 7, 2 = 6; a tolerance merges 8 into 3.
    const std::vector<double> xy{0, 0, 4, 0, 4, 4, 0, 4, 1, 2, 0, 0, 4, 4, 0, 0, 1e-9, 4 - 1e-9};
    // representative() gives each point the lowest index at the same place, or its own index if
    // there is no earlier one. Without a tolerance, point 8 stays separate although it is only
    // about 1.4e-9 from point 3.
    const delaunay_triangulation exact(xy.data(), xy.size() / 2);
    EXPECT_EQ(exact.representative(), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 0, 2, 0, 8}));
    const delaunay_triangulation merged(xy.data(), xy.size() / 2, 1e-6);
    EXPECT_EQ(merged.representative(), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 0, 2, 0, 3}));
    // Five distinct points remain, four corners and (1, 2) inside: 2 * 5 - 2 - 4 = 4 triangles.
    // Their corners must be representatives, so no index above 4 may appear.
    EXPECT_EQ(merged.triangles().size(), 4u);
    for (const auto& t : merged.triangles())
        for (const std::uint32_t v : t.v)
            EXPECT_LE(v, 4u);
}

#if TAMSORA_HAVE_CGAL

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_2;
using Vertex = CGAL::Triangulation_vertex_base_with_info_2<std::uint32_t, Kernel>;
using Cgal = CGAL::Delaunay_triangulation_2<Kernel, CGAL::Triangulation_data_structure_2<Vertex>>;

// Gives CGAL's answer in the same form. The caller owns dt, so it can still ask for the vertex
// count afterwards.
Result Theirs(const std::vector<double>& xy, Cgal& dt)
{
    std::vector<std::pair<Point, std::uint32_t>> points;
    for (std::size_t i = 0; i + 1 < xy.size(); i += 2)
        points.emplace_back(Point(xy[i], xy[i + 1]), static_cast<std::uint32_t>(i / 2));
    // Inserting a range lets CGAL reorder the points, so each carries its input index as info; the
    // order of the vertices could not be used to match them up.
    dt.insert(points.begin(), points.end());
    Result r;
    for (auto f = dt.finite_faces_begin(); f != dt.finite_faces_end(); ++f)
        r.triangles.insert(Canonical({f->vertex(0)->info(), f->vertex(1)->info(), f->vertex(2)->info()}));
    // CGAL closes the hull with faces that meet at one infinite vertex. The edge opposite that
    // vertex in each such face is a hull edge.
    for (auto f = dt.all_faces_begin(); f != dt.all_faces_end(); ++f) {
        if (!dt.is_infinite(f))
            continue;
        const int i = f->index(dt.infinite_vertex());
        r.hull.insert(Undirected(f->vertex(Cgal::ccw(i))->info(), f->vertex(Cgal::cw(i))->info()));
    }
    return r;
}

Point At(const std::vector<double>& xy, std::uint32_t i) { return {xy[2 * i], xy[2 * i + 1]}; }

TEST(DelaunayTriangulation, PredicatesAgreeWithExactOnesNearDegeneracy)
{
    // Points a few units in the last place off the line through (12, 12) and (24, 24), and off
    // the circle through three corners of a unit square far from the origin.
    const double x0 = 12345678.9, y0 = -8765432.1;
    // The distance from each coordinate to the next larger double, so the offsets below move a
    // point by whole representable steps.
    const double ux = std::nextafter(x0, 1e300) - x0, uy = std::nextafter(y0, 1e300) - y0;
    int mismatches = 0;
    int degenerate = 0;
    for (int i = 0; i < 48; ++i)
        for (int j = 0; j < 48; ++j) {
            // Doubles just above 0.5 are 2^-53 apart, so each step reaches the next representable
            // value. Where i == j the point is exactly on the line y = x, which gives 48 true
            // ties.
            const double px = 0.5 + i * 0x1p-53, py = 0.5 + j * 0x1p-53;
            const int o = Zel::cg::orient2d(px, py, 12, 12, 24, 24);
            const int expected = static_cast<int>(CGAL::orientation(Point(px, py), Point(12, 12), Point(24, 24)));
            mismatches += o != expected;
            degenerate += o == 0;

            // The point moves around (x0, y0 + 1), the fourth corner of the square. At i = j = 24
            // it is that corner and lies exactly on the circle.
            const double dx = x0 + (i - 24) * ux, dy = y0 + 1 + (j - 24) * uy;
            // The three corners are given anticlockwise, the order in which a positive sign means
            // inside.
            const int c = Zel::cg::in_circle(x0, y0, x0 + 1, y0, x0 + 1, y0 + 1, dx, dy);
            const int inside = static_cast<int>(
                CGAL::side_of_oriented_circle(Point(x0, y0), Point(x0 + 1, y0), Point(x0 + 1, y0 + 1), Point(dx, dy)));
            mismatches += c != inside;
            degenerate += c == 0;
        }
    // Points within a few units in the last place of the circle through three random points,
    // whose differences are not exact in double precision.
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int k = 0; k < 300; ++k) {
        // The shifts by 3 keep the three points at least 1 apart in x or y, but they do not fix
        // the orientation, so both cases are handled below.
        const double ax = u(rng), ay = u(rng), bx = u(rng) + 3, by = u(rng), cx = u(rng), cy = u(rng) + 3;
        const double den = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
        const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
        // (ox, oy) is the circumcentre from the usual closed formula. It is rounded, so the points
        // built from it are near the circle and not exactly on it; CGAL decides which side is
        // right.
        const double ox = (a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / den;
        const double oy = (a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / den;
        const double r = std::hypot(ax - ox, ay - oy), angle = u(rng) * 3.14159;
        double dx = ox + r * std::cos(angle), dy = oy + r * std::sin(angle);
        // Each round moves the point to the next double in x, which samples four neighbouring
        // positions close to the circle.
        for (int step = 0; step < 4; ++step, dx = std::nextafter(dx, 10.0)) {
            const Point a(ax, ay), b(bx, by), c(cx, cy), d(dx, dy);
            // The sign of the circle test flips for a clockwise triangle, so b and c are swapped
            // there to hand both implementations an anticlockwise one.
            const bool anticlockwise = CGAL::orientation(a, b, c) == CGAL::LEFT_TURN;
            const int mine = anticlockwise ? Zel::cg::in_circle(ax, ay, bx, by, cx, cy, dx, dy)
                                           : Zel::cg::in_circle(ax, ay, cx, cy, bx, by, dx, dy);
            const int expected = static_cast<int>(anticlockwise ? CGAL::side_of_oriented_circle(a, b, c, d)
                                                                : CGAL::side_of_oriented_circle(a, c, b, d));
            mismatches += mine != expected;
            mismatches +=
                Zel::cg::orient2d(ax, ay, dx, dy, ox, oy) != static_cast<int>(CGAL::orientation(a, d, Point(ox, oy)));
        }
    }
    // Disagreements are counted and checked once, so a broken predicate gives one message and not
    // thousands.
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(degenerate, 2);  // the exact ties are met, not only near ones
}

TEST(DelaunayTriangulation, TrianglesAndHullEqualCgals)
{
    std::vector<std::pair<std::string, std::vector<double>>> sets = NearCollinearSets();
    sets.emplace_back("random", Random(1, 20000, 0.0, 0.0, 1000.0));
    // Large offsets with a small spread leave fewer bits for the differences between points, which
    // strains the predicates more than the set at the origin.
    sets.emplace_back("random, projected coordinates", Random(2, 20000, 5e5, 4e6, 1000.0));
    sets.emplace_back("random, small", Random(3, 2000, 0.0, 0.0, 1e-6));
    for (const auto& [label, xy] : sets) {
        SCOPED_TRACE(label);
        Cgal dt;
        const Result theirs = Theirs(xy, dt);
        // If points coincided, CGAL would keep one vertex for them and its index need not be the
        // one Ours uses, so the comparison needs distinct points.
        ASSERT_EQ(dt.number_of_vertices(), xy.size() / 2) << "the set has repeats";
        const Result ours = Ours(xy);
        EXPECT_EQ(ours.triangles.size(), theirs.triangles.size());
        // Compared inside EXPECT_TRUE so that a failure does not print the sets; the sizes above
        // give a first hint.
        EXPECT_TRUE(ours.triangles == theirs.triangles);
        EXPECT_EQ(ours.hull.size(), theirs.hull.size());
        EXPECT_TRUE(ours.hull == theirs.hull) << "hull triangles missing";
    }
}

// With co-circular points the Delaunay triangulation is not unique: the result must have
// CGAL's triangle count and hull, and no point strictly inside any triangle's circumcircle.
TEST(DelaunayTriangulation, CocircularSetsAreDelaunay)
{
    std::vector<double> lattice;
    for (int i = 0; i < 25; ++i)
        for (int j = 0; j < 25; ++j) {
            // These coordinates are multiples of 0.25 and exact in double precision, so the
            // lattice keeps its regular shape at this offset.
            lattice.push_back(3e5 + i + 0.5 * j);
            lattice.push_back(2e6 + j * 0.75);
        }
    const std::vector<std::pair<std::string, std::vector<double>>> sets{
        {"square grid", Grid(30, 30, 0.0, 0.0, 1.0)},
        {"square grid far off", Grid(30, 25, 500000.0, 6000000.0, 0.1)},
        {"skew lattice", lattice},
        {"integer circle and centre", LatticeCircle(7e5, 3e6)},
    };
    for (const auto& [label, xy] : sets) {
        SCOPED_TRACE(label);
        Cgal dt;
        const Result theirs = Theirs(xy, dt);
        const Result ours = Ours(xy);
        // The count depends only on the points and the hull, not on which diagonals are chosen.
        // The 30 by 30 grid has 2 * 900 - 2 - 116 = 1682 triangles, two for each of its 29 * 29
        // cells.
        EXPECT_EQ(ours.triangles.size(), theirs.triangles.size());
        EXPECT_TRUE(ours.hull == theirs.hull) << "hull triangles missing";
        std::set<std::uint32_t> used;
        const std::uint32_t n = static_cast<std::uint32_t>(xy.size() / 2);
        for (const Triple& t : ours.triangles) {
            used.insert(t.begin(), t.end());
            // The meaning of the circle test below depends on this orientation, so it is asserted
            // first.
            ASSERT_EQ(CGAL::orientation(At(xy, t[0]), At(xy, t[1]), At(xy, t[2])), CGAL::LEFT_TURN);
            // The loop includes the triangle's own corners. They lie on the circle, and only the
            // strictly inner side is refused, so they pass.
            for (std::uint32_t p = 0; p < n; ++p)
                ASSERT_NE(CGAL::side_of_oriented_circle(At(xy, t[0]), At(xy, t[1]), At(xy, t[2]), At(xy, p)),
                          CGAL::ON_POSITIVE_SIDE)
                    << "point " << p << " inside the circle of " << t[0] << " " << t[1] << " " << t[2];
        }
        // Each input point must be a corner of some triangle. A dropped point could otherwise go
        // unnoticed here when it lies on another triangle's circle.
        EXPECT_EQ(used.size(), n);
    }
}

// A large grid: locally Delaunay across every edge (which makes it Delaunay), CGAL's count and hull.
TEST(DelaunayTriangulation, LargeGridIsLocallyDelaunayEverywhere)
{
    // 18000 points give 2 * 149 * 119 = 35462 triangles. Testing every point against every circle
    // would take over 600 million exact tests, so only the corner across each edge is tested.
    const std::vector<double> xy = Grid(150, 120, 500000.0, 6000000.0, 2.5);
    Cgal dt;
    const Result theirs = Theirs(xy, dt);
    const delaunay_triangulation d(xy.data(), xy.size() / 2);
    const auto& tris = d.triangles();
    EXPECT_EQ(tris.size(), theirs.triangles.size());
    std::set<Edge> hull;
    for (const auto& t : tris)
        for (int i = 0; i < 3; ++i) {
            if (t.n[i] == delaunay_triangulation::none) {
                hull.insert(Undirected(t.v[(i + 1) % 3], t.v[(i + 2) % 3]));
                continue;
            }
            const auto& o = tris[t.n[i]];
            // Taking the two shared corners from the neighbour's index sum leaves its third one:
            // for {4, 9, 7} sharing 4 and 7, 20 - 11 = 9. This needs n[i] to be the triangle
            // across that very edge.
            const std::uint32_t opposite = o.v[0] + o.v[1] + o.v[2] - t.v[(i + 1) % 3] - t.v[(i + 2) % 3];
            ASSERT_NE(CGAL::side_of_oriented_circle(At(xy, t.v[0]), At(xy, t.v[1]), At(xy, t.v[2]), At(xy, opposite)),
                      CGAL::ON_POSITIVE_SIDE);
        }
    EXPECT_TRUE(hull == theirs.hull);
}

#else

// Has the name of the comparison in the other branch of the #if; only one of them is ever
// compiled.
TEST(DelaunayTriangulation, TrianglesAndHullEqualCgals)
{
    TAMSORA_ORACLE_MISSING("CGAL headers (cmake/Cgal.cmake unpacks libcgal-dev into the build folder)");
}

#endif

}  // namespace
