/*
 * Tests the triangulation from its orientation and circle predicates up to constrained edges and
 * point location. Points go in as one flat array, with point i at 2i and 2i + 1, and triangles
 * name their corners by that index. ExpectDelaunay checks the mesh after a plain Build, and
 * ExpectConstrainedDelaunay after InsertConstraints, which works on a mesh already built. Both
 * helpers rely on Orient2d and InCircle, so a failure in the predicate test puts the other results
 * in doubt. The random generators have fixed seeds, so a failing set comes back on the next run.
 */
#include "terrain/engine/Delaunay.h"
#include "terrain/engine/Dtm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using namespace Zel::terrain;

namespace {

// Every triangle anticlockwise, neighbours mutual, and no point strictly inside any
// triangle's circumcircle.
void ExpectDelaunay(const Delaunay& d, const std::vector<double>& xy)
{
    const auto& tris = d.Triangles();
    const int n = static_cast<int>(xy.size() / 2);
    for (std::size_t t = 0; t < tris.size(); ++t) {
        const auto& v = tris[t].v;
        // Strictly positive, so a triangle without area fails as well as a clockwise one.
        ASSERT_GT(
            Orient2d(xy[2 * v[0]], xy[2 * v[0] + 1], xy[2 * v[1]], xy[2 * v[1] + 1], xy[2 * v[2]], xy[2 * v[2] + 1]),
            0);
        for (int i = 0; i < 3; ++i) {
            const int nb = tris[t].nb[i];
            if (nb < 0)
                continue;
            bool back = false;
            for (int k = 0; k < 3; ++k)
                back = back || tris[nb].nb[k] == static_cast<int>(t);
            ASSERT_TRUE(back);
        }
        // This check costs triangles times points, so larger sets get only the orientation and
        // neighbour checks.
        if (n <= 400)
            for (int p = 0; p < n; ++p) {
                // A repeated point is left to its representative, which is tested in its own turn.
                if (p == v[0] || p == v[1] || p == v[2] || d.Representative()[p] != p)
                    continue;
                // Zero is allowed because four points of one circle can be split by either
                // diagonal.
                ASSERT_LE(InCircle(xy[2 * v[0]], xy[2 * v[0] + 1], xy[2 * v[1]], xy[2 * v[1] + 1], xy[2 * v[2]],
                                   xy[2 * v[2] + 1], xy[2 * p], xy[2 * p + 1]),
                          0);
            }
    }
}

}  // namespace

TEST(Delaunay, PredicatesDecideNearDegenerateCases)
{
    EXPECT_EQ(Orient2d(0, 0, 1, 1, 2, 2), 0);
    EXPECT_EQ(Orient2d(0.1, 0.1, 0.2, 0.2, 0.3, 0.3 + 1e-17), 0);  // 0.3 + 1e-17 rounds to 0.3
    // The expected values are exactly 1 and -1: the predicates return a sign, not the determinant,
    // and even an offset of 1e-300 must decide it.
    EXPECT_EQ(Orient2d(0, 0, 1, 0, 0.5, 1e-300), 1);
    EXPECT_EQ(Orient2d(0, 0, 1, 0, 0.5, -1e-300), -1);
    EXPECT_EQ(InCircle(0, 0, 1, 0, 1, 1, 0, 1), 0);  // four points of one circle
    EXPECT_EQ(InCircle(0, 0, 1, 0, 1, 1, 0.5, 0.5), 1);
    EXPECT_EQ(InCircle(0, 0, 1, 0, 1, 1, 2, 2), -1);
}

TEST(Delaunay, RandomGridAndDuplicatePointsGiveAValidTriangulation)
{
    struct Case {
        const char* name;
        std::vector<double> xy;
    };
    std::vector<Case> cases;
    {
        std::mt19937 random(7);
        std::uniform_real_distribution<double> u(-1000, 1000);
        std::vector<double> xy;
        for (int i = 0; i < 300; ++i) {
            xy.push_back(u(random));
            xy.push_back(u(random));
        }
        cases.push_back({"random", xy});
    }
    {
        std::vector<double> xy;  // a grid: every square has four cocircular corners
        for (int i = 0; i < 15; ++i)
            for (int j = 0; j < 15; ++j) {
                // Coordinates this large make the products in the predicates huge beside the
                // spacing of 10, where plain rounding could upset the many ties.
                xy.push_back(500000.0 + i * 10.0);
                xy.push_back(6000000.0 + j * 10.0);
            }
        cases.push_back({"grid at large coordinates", xy});
    }
    {
        // Points 4, 6 and 7 repeat points 1, 5 and 0.
        std::vector<double> xy{0, 0, 10, 0, 0, 10, 10, 10, 10, 0, 5, 5, 5, 5, 0, 0};
        cases.push_back({"repeated points", xy});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Delaunay d;
        d.Build(c.xy);
        ExpectDelaunay(d, c.xy);
        // Euler: a triangulation of n unique points with h on the hull has 2n - 2 - h triangles.
        EXPECT_FALSE(d.Triangles().empty());
    }
    Delaunay square;
    square.Build({0, 0, 10, 0, 0, 10, 10, 10, 10, 0, 5, 5, 5, 5, 0, 0});
    // Five unique points with four on the hull give 2 * 5 - 2 - 4 = 4 triangles, all meeting at
    // the centre.
    EXPECT_EQ(square.Triangles().size(), 4u);
    // A repeated point is represented by the first point at its position: 4 by 1, and 6 by 5.
    EXPECT_EQ(square.Representative()[4], 1);
    EXPECT_EQ(square.Representative()[6], 5);
}

// The triangulation reaches the whole convex hull: with h hull points (none collinear, as the
// points are random) it has 2n - 2 - h triangles and h hull edges. An enclosing triangle of
// finite size loses thin triangles along the hull of large sets.
TEST(Delaunay, LargeRandomSetsKeepEveryHullTriangle)
{
    for (const unsigned seed : {3u, 4u}) {
        std::mt19937_64 random(seed);
        std::uniform_real_distribution<double> u(0, 1000);
        const int n = 100000;
        std::vector<double> xy;
        std::vector<std::pair<double, double>> points;
        for (int i = 0; i < n; ++i) {
            points.emplace_back(u(random), u(random));
            // Copied from the stored pair and not drawn again, so the hull and the triangulation
            // see the same points.
            xy.push_back(points.back().first);
            xy.push_back(points.back().second);
        }
        // Hull points by Andrew's monotone chain with the exact orientation test.
        std::sort(points.begin(), points.end());
        std::vector<std::pair<double, double>> hull;
        const auto turn = [](const auto& a, const auto& b, const auto& c) {
            return Orient2d(a.first, a.second, b.first, b.second, c.first, c.second);
        };
        // The first pass builds the lower chain from left to right; the second goes over the
        // reversed points and builds the upper one. The floor keeps the second pass from removing
        // points of the first chain.
        for (int pass = 0; pass < 2; ++pass) {
            const std::size_t floor = hull.size();
            for (const auto& p : points) {
                // A turn of zero also drops the middle point, so only true corners stay in the
                // hull.
                while (hull.size() >= floor + 2 && turn(hull[hull.size() - 2], hull.back(), p) <= 0)
                    hull.pop_back();
                hull.push_back(p);
            }
            // The last point of each chain is the first of the other and would be counted twice.
            hull.pop_back();
            std::reverse(points.begin(), points.end());
        }
        Delaunay d;
        d.Build(xy);
        std::size_t hullEdges = 0;
        // A neighbour of -1 marks a side with no triangle beyond it, which is a hull edge.
        for (const auto& t : d.Triangles())
            hullEdges += std::count(t.nb.begin(), t.nb.end(), -1);
        EXPECT_EQ(hullEdges, hull.size()) << "seed " << seed;
        // With 30 hull points, for example, this is 200000 - 2 - 30 = 199968 triangles.
        EXPECT_EQ(d.Triangles().size(), 2 * static_cast<std::size_t>(n) - 2 - hull.size()) << "seed " << seed;
    }
}

TEST(Delaunay, CollinearPointsGiveNoTriangles)
{
    Delaunay d;
    d.Build({0, 0, 1, 1, 2, 2, 3, 3});
    EXPECT_TRUE(d.Triangles().empty());
}

namespace {

// Compares each side in both directions, because the two triangles at an edge list its ends in
// opposite order and a hull edge appears in one triangle only.
bool HasEdge(const Delaunay& d, int a, int b)
{
    for (const auto& t : d.Triangles())
        for (int i = 0; i < 3; ++i)
            if ((t.v[i] == a && t.v[(i + 1) % 3] == b) || (t.v[i] == b && t.v[(i + 1) % 3] == a))
                return true;
    return false;
}

// Valid, and locally Delaunay across every edge that is not constrained.
void ExpectConstrainedDelaunay(const Delaunay& d, const std::vector<double>& xy)
{
    const auto& tris = d.Triangles();
    const auto at = [&](int i) { return std::pair{xy[2 * i], xy[2 * i + 1]}; };
    for (std::size_t t = 0; t < tris.size(); ++t) {
        const auto& v = tris[t].v;
        const auto [ax, ay] = at(v[0]);
        const auto [bx, by] = at(v[1]);
        const auto [cx, cy] = at(v[2]);
        ASSERT_GT(Orient2d(ax, ay, bx, by, cx, cy), 0);
        for (int i = 0; i < 3; ++i) {
            const int nb = tris[t].nb[i];
            if (nb < 0)
                continue;
            // Ends as the slot in the neighbour that points back to t. The corner in that same
            // slot lies opposite the shared edge.
            int back = -1;
            for (int k = 0; k < 3; ++k)
                if (tris[nb].nb[k] == static_cast<int>(t))
                    back = k;
            ASSERT_GE(back, 0);
            // Neighbour i lies across the side opposite corner i, which runs between the other two
            // corners. A constrained side may break the circle rule, so it is skipped.
            if (d.IsConstrained(v[(i + 1) % 3], v[(i + 2) % 3]))
                continue;
            // Testing just the far corner is enough here: the rule is checked edge by edge, not
            // against all points.
            const auto [px, py] = at(tris[nb].v[back]);
            ASSERT_LE(InCircle(ax, ay, bx, by, cx, cy, px, py), 0);
        }
    }
}

}  // namespace

TEST(Delaunay, BreaklinesBecomeEdgesAndTheRestStaysDelaunay)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<double> u(-1000, 1000);
    std::vector<double> xy;
    // Whole coordinates keep the three points of the line exactly collinear about the centre.
    for (int i = 0; i < 400; ++i) {
        xy.push_back(std::round(u(random)));
        xy.push_back(std::round(u(random)));
    }
    // 400..402 on one line: the segment 400-402 runs through 401 and is split there.
    for (const double x : {-900.0, 0.0, 900.0}) {
        xy.push_back(x);
        // Gives y = -447, 3 and 453, all exact, so Orient2d finds 401 precisely on the segment
        // 400-402.
        xy.push_back(0.5 * x + 3);
    }
    Delaunay d;
    d.Build(xy);
    const std::size_t triangles = d.Triangles().size();
    // A long segment, a chain, the split segment, and one crossing the long one (left out).
    const std::vector<std::pair<int, int>> segments{{0, 1}, {2, 3}, {3, 4}, {4, 5}, {400, 402}, {7, 7}};
    // True means that no segment had to be left out. The pair {7, 7} has no length and does not
    // count as a failure.
    EXPECT_TRUE(d.InsertConstraints(segments));
    for (const auto& [a, b] :
         std::vector<std::pair<int, int>>{{0, 1}, {2, 3}, {3, 4}, {4, 5}, {400, 401}, {401, 402}}) {
        SCOPED_TRACE(std::to_string(a) + "-" + std::to_string(b));
        EXPECT_TRUE(HasEdge(d, a, b));
        EXPECT_TRUE(d.IsConstrained(a, b));
    }
    // The constraint is held by the two halves, as 400-402 itself is no edge of the mesh.
    EXPECT_FALSE(d.IsConstrained(400, 402));
    EXPECT_EQ(d.Triangles().size(), triangles);  // flips keep the count
    ExpectConstrainedDelaunay(d, xy);

    // A segment crossing a constrained one is left out.
    const auto cross = [&](int a, int b, int c, int e) {
        const auto o = [&](int p, int q, int r) {
            return Orient2d(xy[2 * p], xy[2 * p + 1], xy[2 * q], xy[2 * q + 1], xy[2 * r], xy[2 * r + 1]);
        };
        // A negative product puts the two ends of one segment strictly on opposite sides of the
        // other. Segments that only touch give zero and do not count as crossing.
        return o(a, b, c) * o(a, b, e) < 0 && o(c, e, a) * o(c, e, b) < 0;
    };
    int c = -1, e = -1;
    // Starts at 10 to stay clear of the points used by the segments above, and stops at the first
    // pair that crosses 0-1.
    for (int i = 10; i < 400 && c < 0; ++i)
        for (int j = i + 1; j < 400 && c < 0; ++j)
            if (cross(0, 1, i, j))
                c = i, e = j;
    ASSERT_GE(c, 0);
    EXPECT_FALSE(d.InsertConstraints({{c, e}}));
    // The earlier constraint wins, and the refused segment must not have changed the mesh.
    EXPECT_TRUE(HasEdge(d, 0, 1));
    EXPECT_FALSE(HasEdge(d, c, e));
    ExpectConstrainedDelaunay(d, xy);

    // Point location still finds the triangle under a position.
    for (int k = 0; k < 200; ++k) {
        const double x = u(random) * 0.9, y = u(random) * 0.9;
        int hint = 0;
        const int t = d.Locate(x, y, hint);
        // The position is outside the hull; the factor 0.9 makes that rare.
        if (t < 0)
            continue;
        const auto& v = d.Triangles()[static_cast<std::size_t>(t)].v;
        // On or to the left of all three sides means inside the triangle; zero allows a position
        // on an edge.
        for (int i = 0; i < 3; ++i)
            EXPECT_GE(
                Orient2d(xy[2 * v[i]], xy[2 * v[i] + 1], xy[2 * v[(i + 1) % 3]], xy[2 * v[(i + 1) % 3] + 1], x, y), 0);
    }
}

TEST(Delaunay, ManyCrossingAndCollinearBreaklinesLeaveAValidTriangulation)
{
    struct Case {
        const char* name;
        std::vector<double> xy;
    };
    std::vector<Case> cases;
    // One generator serves the points and the segments of both cases, so a change in their order
    // changes the data.
    std::mt19937 random(9);
    {
        std::uniform_int_distribution<int> u(-500, 500);
        std::vector<double> xy;
        for (int i = 0; i < 250; ++i) {
            xy.push_back(u(random));
            xy.push_back(u(random));
        }
        cases.push_back({"random", xy});
    }
    {
        std::vector<double> xy;  // rows, columns and diagonals run through many points
        for (int i = 0; i < 12; ++i)
            for (int j = 0; j < 12; ++j) {
                xy.push_back(10.0 * i);
                xy.push_back(10.0 * j);
            }
        cases.push_back({"grid", xy});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = static_cast<int>(c.xy.size() / 2);
        Delaunay d;
        d.Build(c.xy);
        const std::size_t triangles = d.Triangles().size();
        std::uniform_int_distribution<int> pick(0, n - 1);
        std::vector<std::pair<int, int>> segments;
        // The two ends may be the same point, so segments without length can occur too.
        for (int k = 0; k < 80; ++k)
            segments.emplace_back(pick(random), pick(random));
        // The result is not checked, since random segments may cross and some are then left out.
        d.InsertConstraints(segments);
        // Constraints are put in by flipping edges, which neither adds nor removes triangles.
        EXPECT_EQ(d.Triangles().size(), triangles);
        ExpectConstrainedDelaunay(d, c.xy);
        // Every constrained pair is an edge; segments crossing earlier ones stay out.
        int constrained = 0;
        for (int a = 0; a < n; ++a)
            for (int b = a + 1; b < n; ++b)
                if (d.IsConstrained(a, b)) {
                    ++constrained;
                    ASSERT_TRUE(HasEdge(d, a, b)) << a << '-' << b;
                }
        // Without this the loop above would also pass if no segment had been inserted.
        EXPECT_GT(constrained, 10);
    }
}
