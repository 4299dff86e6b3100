/*
 * Tests the measuring and clean-up functions for areas: signed and net area, point tests,
 * orientation, splitting, offsets, vertex clean-up and the point iterator. Most cases use small
 * shapes from Ring() and Square() whose results can be worked out by hand. The strict point test
 * is also compared with Boost.Geometry on a random star polygon. Every test builds its own areas,
 * so they can run in any order.
 */
#include "cad/geometry/AreaMeasures.h"

// Boost.Geometry, the oracle: g++ 12 at -O2 takes a point of its overlay sorter, filled on
// every path, for maybe uninitialised.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace area_measures_test {

namespace {

using namespace Zel::cg;
using V = Zel::vertex<double>;

// Takes the points as they are, with no closing point and no minimum number, so tests can also
// build rings of zero, one or two points.
area_ring Ring(std::vector<V> pts, bool inner = false)
{
    area_ring r;
    r.points = std::move(pts);
    r.inner = inner;
    return r;
}

area_ring Square(double x0, double y0, double side, bool inner = false, bool clockwise = false)
{
    // Counter-clockwise from the lower left corner. Reversing also moves the start, to the upper
    // left corner. The inner flag does not change the direction, so tests can combine the two
    // freely.
    std::vector<V> pts{{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}};
    if (clockwise)
        std::reverse(pts.begin(), pts.end());
    return Ring(pts, inner);
}

TEST(AreaMeasures, DistanceAndNetArea)
{
    // Steps of 3 and 4 give a distance of 5.
    EXPECT_DOUBLE_EQ(distance({1, 1}, {4, 5}), 5);
    // A square of side 2 with a hole of side 1: 3, whatever the orientations.
    for (bool cw_outer : {false, true})
        for (bool cw_inner : {false, true}) {
            const area a{Square(0, 0, 2, false, cw_outer), Square(0.5, 0.5, 1, true, cw_inner)};
            EXPECT_DOUBLE_EQ(net_area(a), 3);
            EXPECT_TRUE(has_non_negative_net_area(a));
        }
    // A lone hole counts as -1, so the net area is negative.
    EXPECT_FALSE(has_non_negative_net_area({Square(0, 0, 1, true)}));
    // Two points enclose nothing.
    EXPECT_DOUBLE_EQ(ring_signed_area(Ring({{0, 0}, {1, 1}})), 0);
}

TEST(AreaMeasures, PointInAreaWithBoundaryOptions)
{
    // By default a point on the outer rim counts as inside and one on the hole's rim as outside;
    // each ignore flag turns this round for its kind of rim. The two functions differ only for the
    // hole-only area: a point in the hole is inside one ring, hence parity true, while
    // point_in_area takes everything except the hole as covered.
    const area holed{Square(0, 0, 4), Square(1, 1, 2, true)};
    const area hole_only{Square(0, 0, 1, true)};
    struct Case {
        const char* label;
        const area& a;
        V p;
        bool ignore_outer, ignore_inner;
        bool parity, in_area;
    } const cases[] = {
        {"outer vertex", holed, {0, 0}, false, false, true, true},
        {"outer vertex, outer rim ignored", holed, {0, 0}, true, false, false, false},
        {"outer edge", holed, {4, 2}, false, false, true, true},
        {"hole rim", holed, {1, 2}, false, false, false, false},
        {"hole rim, inner rim ignored", holed, {1, 2}, false, true, true, true},
        {"inside the hole", holed, {2, 2}, false, false, false, false},
        {"between rims", holed, {0.5, 2}, false, false, true, true},
        {"ray through a vertex", holed, {5, 4}, false, false, false, false},
        {"ray through the hole's corners", holed, {3.5, 1}, false, false, true, true},
        {"far outside a hole-only area", hole_only, {10, 10}, false, false, false, true},
        {"inside a hole-only area", hole_only, {0.5, 0.5}, false, false, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(point_in_area_parity(c.p, c.a, c.ignore_outer, c.ignore_inner), c.parity) << c.label;
        EXPECT_EQ(point_in_area(c.p, c.a, c.ignore_outer, c.ignore_inner), c.in_area) << c.label;
    }
}

// Boost.Geometry 1.81 within / covered_by on random points against star polygons.
TEST(AreaMeasures, PointTestsAgreeWithBoostGeometry)
{
    namespace bg = boost::geometry;
    using BP = bg::model::d2::point_xy<double>;
    // The fixed seed makes a failure repeatable.
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> radius(2, 10), u(-11, 11);
    area_ring ring;
    bg::model::polygon<BP> poly;
    // Rising angles with positive radii give a counter-clockwise ring around the origin that
    // cannot cross itself. Both libraries get the same coordinates.
    for (int i = 0; i < 17; ++i) {
        const double t = 2 * M_PI * i / 17, r = radius(rng);
        ring.push_back({r * std::cos(t), r * std::sin(t)});
        poly.outer().push_back(BP(r * std::cos(t), r * std::sin(t)));
    }
    // Boost's default polygon is closed and clockwise; this adds the closing point and reverses
    // the ring.
    bg::correct(poly);
    // Samples reach to 11 in x and y while the radii lie between 2 and 10, so points fall on both
    // sides of the ring.
    for (int k = 0; k < 2000; ++k) {
        const V p{u(rng), u(rng)};
        EXPECT_EQ(point_strictly_inside_ring(p, ring), bg::within(BP(p.x, p.y), poly)) << p.x << " " << p.y;
    }
    // Random samples hardly ever hit the boundary, so the vertices test it: on the ring, not
    // strictly inside, yet covered in Boost's sense, which includes the border.
    for (const V& v : ring) {
        EXPECT_TRUE(point_on_ring(v, ring));
        EXPECT_FALSE(point_strictly_inside_ring(v, ring));
        EXPECT_TRUE(bg::covered_by(BP(v.x, v.y), poly));
    }
}

TEST(AreaMeasures, OrientationAndInversion)
{
    // The first two rings both start with the wrong direction, so each must be reversed. The
    // two-point ring has no area and must keep its order.
    area a{Square(0, 0, 2, false, true), Square(0.5, 0.5, 1, true, false), Ring({{0, 0}, {1, 0}}, false)};
    normalize_orientation(a);
    EXPECT_GT(ring_signed_area(a[0]), 0);
    EXPECT_LT(ring_signed_area(a[1]), 0);
    EXPECT_EQ(a[2].points, (std::vector<V>{{0, 0}, {1, 0}}));
    // Inversion swaps the role of each ring and reverses its points, so the directions still match
    // the new roles and the old last point comes first.
    const area b = inverted(a);
    EXPECT_TRUE(b[0].inner);
    EXPECT_FALSE(b[1].inner);
    EXPECT_LT(ring_signed_area(b[0]), 0);
    EXPECT_EQ(b[0].points.front(), a[0].points.back());
}

TEST(AreaMeasures, SplitIntoPolygons)
{
    // Two separate squares with a hole each, and a hole in neither square.
    const area a{Square(10, 0, 2), Square(0, 0, 4), Square(1, 1, 1, true), Square(10.5, 0.5, 1, true),
                 Square(50, 50, 1, true)};
    const std::vector<area> polys = split_into_polygons(a);
    ASSERT_EQ(polys.size(), 2u);
    // The larger square leads although it was given second: area 16 before area 4. Index 0 of each
    // polygon is its outer ring, the holes follow.
    EXPECT_DOUBLE_EQ(ring_signed_area(polys[0][0]), 16);
    ASSERT_EQ(polys[0].size(), 2u);
    EXPECT_EQ(polys[0][1].points[0], (V{1, 1}));
    ASSERT_EQ(polys[1].size(), 3u);  // the smaller square also gets the stray hole
    EXPECT_EQ(polys[1][1].points[0], (V{10.5, 0.5}));
    EXPECT_EQ(polys[1][2].points[0], (V{50, 50}));
    // Without an outer ring there is no polygon to hold the hole.
    EXPECT_TRUE(split_into_polygons({Square(0, 0, 1, true)}).empty());
}

TEST(AreaMeasures, Offsets)
{
    area_ring r = Square(0, 0, 1);
    // Each side moves outward by 0.1, so corner (0,0) becomes (-0.1,-0.1).
    offset_ring(r.points, 0.1);
    const std::vector<V> expected{{-0.1, -0.1}, {1.1, -0.1}, {1.1, 1.1}, {-0.1, 1.1}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(r[i].x, expected[i].x, 1e-15);
        EXPECT_NEAR(r[i].y, expected[i].y, 1e-15);
    }
    std::vector<V> two{{0, 0}, {1, 0}};
    // Two points have no outside to move towards and stay put.
    offset_ring(two, 1);
    EXPECT_EQ(two, (std::vector<V>{{0, 0}, {1, 0}}));

    // A clockwise square with a hole grows outward and its hole shrinks.
    area a{Square(0, 0, 4, false, true), Square(1, 1, 2, true)};
    offset_area(a, 0.5);
    // The outer side grows from 4 to 5 and the hole's side shrinks from 2 to 1: 25 - 1 = 24. Both
    // rings start in the wrong direction, so the ring's role must decide which way it moves.
    EXPECT_NEAR(net_area(a), 25 - 1, 1e-12);
}

TEST(AreaMeasures, CleanUp)
{
    // A vertex in the middle of one side is removed.
    area a{Ring({{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}})};
    // (1,0) lies on the side from (0,0) to (2,0); dropping it leaves four points and the same
    // area.
    clean_area(a, 1e-9);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].size(), 4u);
    EXPECT_NEAR(net_area(a), 4, 1e-12);

    // A vertex of one ring near the other ring's edge is inserted into that edge.
    area b{Square(0, 0, 2), Ring({{2.0000001, 1}, {4, 0}, {4, 2}})};
    insert_nearby_vertices(b, 1e-3);
    // The vertex is 1e-7 from the edge x = 2, within the tolerance of 1e-3. It goes in with its
    // own coordinates, not moved onto the edge, so both rings then share exactly the same point.
    EXPECT_EQ(b[0].points, (std::vector<V>{{0, 0}, {2, 0}, {2.0000001, 1}, {2, 2}, {0, 2}}));
    // The closing edge (0,2)-(0,0) takes its points nearest (0,2) first, in front of the first point.
    area c{Ring({{0, 0}, {2, 0}, {2, 2}, {0, 2}}), Ring({{0, 1.5}, {-1, 1}, {-1, 2}}),
           Ring({{0, 0.5}, {-1, 0}, {-1, 1}})};
    insert_nearby_vertices(c, 1e-3);
    EXPECT_EQ(c[0].points, (std::vector<V>{{0, 1.5}, {0, 0.5}, {0, 0}, {2, 0}, {2, 2}, {0, 2}}));
}

TEST(AreaMeasures, PointIteratorSkipsEmptyRings)
{
    // Empty rings stand at the start, in the middle and at the end, so each place where the
    // iterator has to skip one is covered.
    const area a{Ring({}), Ring({{1, 1}, {2, 2}}), Ring({}), Ring({{3, 3}}), Ring({})};
    std::vector<V> seen(Zel::cad::draw2d::points_begin(a), Zel::cad::draw2d::points_end(a));
    EXPECT_EQ(seen, (std::vector<V>{{1, 1}, {2, 2}, {3, 3}}));
    const area empty{Ring({})};
    // With nothing but empty rings, begin must already equal end.
    EXPECT_TRUE(Zel::cad::draw2d::points_begin(empty) == Zel::cad::draw2d::points_end(empty));
}

}  // namespace

}  // namespace area_measures_test
