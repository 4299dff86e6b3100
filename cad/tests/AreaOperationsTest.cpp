/*
 * Tests the boolean operations on areas in three ways: small cases with areas known by hand,
 * random shapes compared with Boost.Geometry, and identities between the operations. Covered()
 * measures a result and is only right for the normal form that ExpectNormalForm() checks.
 * BoostArea() is the reference and needs valid polygons, so rings that cross themselves are tested
 * by the identities instead. Seeds are fixed and most random checks print theirs, so a failing
 * case can be repeated.
 */
#include "cad/geometry/Area.h"

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace area_operations_test {

namespace {

using namespace Zel::cg;
namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint>;
using BMulti = bg::model::multi_polygon<BPolygon>;

area_ring Ring(std::initializer_list<Zel::vertex<double>> pts, bool inner = false)
{
    area_ring r;
    r.points = pts;
    r.inner = inner;
    return r;
}

area_ring Rect(double x0, double y0, double x1, double y1, bool inner = false)
{
    // Counter-clockwise as long as x0 < x1 and y0 < y1, also for a hole. This is the opposite of
    // the outer rings in a result.
    return Ring({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, inner);
}

// Area covered, from the result's normal form: outer rings clockwise, holes counter-clockwise.
double Covered(const area& a)
{
    // Clockwise outer rings have a negative signed area, so subtracting adds them and takes the
    // holes away: a 4 by 4 square with a 2 by 2 hole gives 16 - 4 = 12. A raw counter-clockwise
    // operand would come out negative, so tests pass it through unite_areas with an empty area
    // first.
    double s = 0;
    for (const area_ring& r : a)
        s -= ring_signed_area(r);
    return s;
}

// Checks the normal form of a boolean result.
void ExpectNormalForm(const area& a)
{
    // An empty result passes. The sign tests admit zero, so they check direction and not size.
    for (const area_ring& r : a) {
        EXPECT_GE(r.size(), 3u);
        if (r.inner)
            EXPECT_GE(ring_signed_area(r), 0.0);
        else
            EXPECT_LE(ring_signed_area(r), 0.0);
        // Compares every pair of points exactly: a ring that comes back to one of its own vertices
        // should have been split into two rings.
        for (std::size_t i = 0; i < r.size(); ++i)
            for (std::size_t j = i + 1; j < r.size(); ++j)
                EXPECT_FALSE(r[i] == r[j]) << "ring touches itself at " << r[i].x << " " << r[i].y;
    }
}

BMulti ToBoost(const area& a)
{
    // Valid input only: every outer ring with the holes inside it, in order.
    BMulti m;
    for (const area_ring& r : a) {
        BPolygon::ring_type ring;
        for (const auto& p : r)
            ring.push_back(BPoint(p.x, p.y));
        if (!r.inner) {
            m.emplace_back();
            m.back().outer() = ring;
        } else {
            // A hole joins the latest outer ring, so an outer ring must come before the first
            // hole; back() on an empty multi-polygon is undefined.
            m.back().inners().push_back(ring);
        }
    }
    // Closes the rings and sets Boost's directions, so the direction of the input does not matter.
    bg::correct(m);
    return m;
}

// Only total areas are compared, since two correct results may divide the same region into rings
// differently.
double BoostArea(area_operation op, const area& a, const area& b)
{
    const BMulti ba = ToBoost(a);
    const BMulti bb = ToBoost(b);
    BMulti out;
    switch (op) {
    case op_intersection: bg::intersection(ba, bb, out); break;
    case op_difference: bg::difference(ba, bb, out); break;
    case op_exclusive_or: {
        // bg::sym_difference dropped pieces of some of these inputs (Boost 1.81), where the two
        // differences agree with inclusion-exclusion; the exclusive-or is their sum.
        BMulti other;
        bg::difference(ba, bb, out);
        bg::difference(bb, ba, other);
        return bg::area(out) + bg::area(other);
    }
    case op_union: bg::union_(ba, bb, out); break;
    }
    return bg::area(out);
}

const char* OpName(area_operation op)
{
    // Indexed by the enum value, so the order must follow area_operation from 0 to 3.
    static const char* names[] = {"intersection", "difference", "exclusive-or", "union"};
    return names[op];
}

TEST(AreaOperations, EmptyOperands)
{
    const area square{Rect(0, 0, 2, 2)};
    const area empty;
    struct Case {
        area_operation op;
        const area& subject;
        const area& clip;
        double covered;
    } const cases[] = {
        {op_intersection, square, empty, 0}, {op_intersection, empty, square, 0}, {op_difference, empty, square, 0},
        {op_difference, square, empty, 4},   {op_union, square, empty, 4},        {op_union, empty, square, 4},
        {op_exclusive_or, empty, square, 4}, {op_union, empty, empty, 0},
    };
    for (const Case& c : cases) {
        // The result starts with an unrelated rectangle. If an operation appended instead of
        // replacing, this counter-clockwise unit square would add -1 to Covered().
        area r{Rect(9, 9, 10, 10)};
        apply_area_operation(c.op, c.subject, c.clip, r);
        EXPECT_DOUBLE_EQ(Covered(r), c.covered) << OpName(c.op);
        ExpectNormalForm(r);
    }
    EXPECT_FALSE(areas_intersect(square, empty));
}

TEST(AreaOperations, NormalFormOfTheSubject)
{
    // Counter-clockwise outer ring, clockwise hole: difference with nothing reverses both.
    const area a{Rect(0, 0, 4, 4), Ring({{1, 1}, {1, 3}, {3, 3}, {3, 1}}, true)};
    const area r = subtract_areas(a, {});
    ASSERT_EQ(r.size(), 2u);
    ExpectNormalForm(r);
    // 16 for the outer ring less 4 for the hole.
    EXPECT_DOUBLE_EQ(Covered(r), 12);
}

TEST(AreaOperations, RingGivenTwiceCancels)
{
    const area twice{Rect(0, 0, 1, 1), Rect(0, 0, 1, 1)};
    // Under the even-odd rule a ring given twice covers each point twice, which counts as outside.
    // Each operand is therefore empty, and so is the union.
    EXPECT_TRUE(unite_areas(twice, twice).empty());
}

TEST(AreaOperations, SharedEdgeGivesOneRing)
{
    const area r = unite_areas({Rect(0, 0, 1, 1)}, {Rect(1, 0, 2, 1)});
    // The common side x = 1 lies inside the union and must vanish, leaving one ring around both
    // squares.
    ASSERT_EQ(r.size(), 1u);
    EXPECT_FALSE(r[0].inner);
    EXPECT_DOUBLE_EQ(Covered(r), 2);
}

TEST(AreaOperations, BundlingTolerance)
{
    // Edges 1e-10 apart count as one; 1e-8 apart they leave a sliver.
    const area near = unite_areas({Rect(0, 0, 1, 1)}, {Rect(1 + 1e-10, 0, 2, 1)});
    EXPECT_EQ(near.size(), 1u);
    const area apart = unite_areas({Rect(0, 0, 1, 1)}, {Rect(1 + 1e-8, 0, 2, 1)});
    EXPECT_EQ(apart.size(), 2u);
}

TEST(AreaOperations, CornerTouchGivesTwoRings)
{
    const area r = unite_areas({Rect(0, 0, 1, 1)}, {Rect(1, 1, 2, 2)});
    // The squares share only the point (1,1). A single ring round both would pass it twice, which
    // the normal form forbids.
    ASSERT_EQ(r.size(), 2u);
    ExpectNormalForm(r);
    EXPECT_DOUBLE_EQ(Covered(r), 2);
}

TEST(AreaOperations, ResultMayBeAnOperand)
{
    area a{Rect(0, 0, 2, 2)};
    const area b{Rect(1, 1, 3, 3)};
    // The result is also the subject here and the clip area below; clearing it before the operands
    // are read would lose one. Union: 4 + 4 - 1 = 7. The intersection below is the unit square
    // from (1,1) to (2,2).
    apply_area_operation(op_union, a, b, a);
    EXPECT_DOUBLE_EQ(Covered(a), 7);
    area c{Rect(1, 1, 3, 3)};
    apply_area_operation(op_intersection, area{Rect(0, 0, 2, 2)}, c, c);
    EXPECT_DOUBLE_EQ(Covered(c), 1);
}

TEST(AreaOperations, SelfIntersectingRingByEvenOdd)
{
    // A bow-tie: two triangles of area 1 each.
    const area bow{Ring({{0, 0}, {2, 2}, {2, 0}, {0, 2}})};
    // The two triangles meet at (1,1) and run in opposite directions, so the input's signed area
    // is 0. Only the even-odd rule gives 2.
    const area r = unite_areas(bow, {});
    ExpectNormalForm(r);
    EXPECT_NEAR(Covered(r), 2, 1e-12);
    // The clip rectangle ends at x = 1, where the triangles meet, and so keeps just the left one.
    EXPECT_NEAR(Covered(intersect_areas(bow, {Rect(0, 0, 1, 2)})), 1, 1e-12);
}

TEST(AreaOperations, NonFiniteCoordinatesAreRefused)
{
    area r{Rect(0, 0, 1, 1)};
    const area bad{Ring({{0, 0}, {std::nan(""), 1}, {1, 0}})};
    // r is both clip area and result, so the checks below also show that a refused call leaves its
    // output unwritten.
    EXPECT_THROW(apply_area_operation(op_union, bad, r, r), std::runtime_error);
    ASSERT_EQ(r.size(), 1u);  // left as it was
    EXPECT_DOUBLE_EQ(ring_signed_area(r[0]), 1);
}

// A star-shaped (hence simple) ring around (cx, cy), counter-clockwise.
area_ring Star(std::mt19937_64& rng, double cx, double cy, double rmin, double rmax, int n, bool inner)
{
    std::uniform_real_distribution<double> radius(rmin, rmax);
    area_ring r;
    r.inner = inner;
    // Rising angles with positive radii keep the ring from crossing itself, provided n is at least
    // 3.
    for (int i = 0; i < n; ++i) {
        const double t = 2 * M_PI * i / n;
        const double rad = radius(rng);
        r.push_back({cx + rad * std::cos(t), cy + rad * std::sin(t)});
    }
    // Holes run the other way round, clockwise.
    if (inner)
        std::reverse(r.points.begin(), r.points.end());
    return r;
}

// Against Boost.Geometry 1.81 (bg::intersection, difference, union_) on
// random star polygons with holes: covered areas agree within 1e-9 relative.
TEST(AreaOperations, RandomPolygonsAgreeWithBoostGeometry)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937_64 rng(seed);
        std::uniform_real_distribution<double> shift(-3, 3);
        // The ring has at least 7 vertices at radius 5 or more, so its sides stay at least
        // 5·cos(π/7), about 4.5, from the centre. The hole added below reaches 4 at most and thus
        // lies inside, as ToBoost() needs.
        area a{Star(rng, 0, 0, 5, 10, 7 + seed % 13, false)};
        if (seed % 2)
            a.push_back(Star(rng, 0, 0, 1, 4, 5 + seed % 5, true));
        const double bx = shift(rng), by = shift(rng);
        area b{Star(rng, bx, by, 4, 9, 5 + seed % 17, false)};
        if (seed % 3 == 0)
            b.push_back(Star(rng, bx, by, 0.5, 3.5, 6, true));
        for (area_operation op : {op_intersection, op_difference, op_exclusive_or, op_union}) {
            const area r = [&] {
                area out;
                apply_area_operation(op, a, b, out);
                return out;
            }();
            ExpectNormalForm(r);
            const double expected = BoostArea(op, a, b);
            // The tolerance is relative to the expected area, but absolute below 1, so an empty or
            // tiny result does not demand exact equality.
            EXPECT_NEAR(Covered(r), expected, 1e-9 * std::max(1.0, expected)) << OpName(op) << ", seed " << seed;
        }
    }
}

// Axis-parallel rectangles on a coarse grid: many shared and touching edges.
TEST(AreaOperations, GridRectanglesAgreeWithBoostGeometry)
{
    for (unsigned seed = 1; seed <= 60; ++seed) {
        std::mt19937_64 rng(seed);
        std::uniform_int_distribution<int> c(0, 6);
        auto rect = [&] {
            int x0 = c(rng), x1 = c(rng), y0 = c(rng), y1 = c(rng);
            // Equal coordinates would give a rectangle without area, so one is raised: 6 and 6
            // become 6 and 7.
            if (x0 == x1)
                ++x1;
            if (y0 == y1)
                ++y1;
            return Rect(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
        };
        // Boost needs valid multi-polygons: build each side as a union of rectangles first.
        area a = unite_areas({rect()}, {rect()});
        area b = unite_areas({rect()}, {rect()});
        for (area_operation op : {op_intersection, op_difference, op_exclusive_or, op_union}) {
            area r;
            apply_area_operation(op, a, b, r);
            ExpectNormalForm(r);
            // Whole-number corners between 0 and 7 give whole-number areas of at most 49, so an
            // absolute tolerance is enough.
            EXPECT_NEAR(Covered(r), BoostArea(op, a, b), 1e-9) << OpName(op) << ", seed " << seed;
        }
    }
}

// Identities that hold whatever the oracle: |A u B| = |A| + |B| - |A n B|, xor = union - inter.
TEST(AreaOperations, InclusionExclusion)
{
    for (unsigned seed = 100; seed < 130; ++seed) {
        std::mt19937_64 rng(seed);
        const area a{Star(rng, 0, 0, 2, 10, 20, false)};
        const area b{Star(rng, 1, 1, 2, 10, 20, false)};
        // Uniting with nothing brings the raw star into normal form, which Covered() needs.
        const double ua = Covered(unite_areas(a, {}));
        const double ub = Covered(unite_areas(b, {}));
        const double inter = Covered(intersect_areas(a, b));
        const double uni = Covered(unite_areas(a, b));
        EXPECT_NEAR(uni, ua + ub - inter, 1e-9 * uni) << seed;
        EXPECT_NEAR(Covered(exclusive_or_areas(a, b)), uni - inter, 1e-9 * uni) << seed;
        EXPECT_NEAR(Covered(subtract_areas(a, b)), ua - inter, 1e-9 * uni) << seed;
        // The centres are about 1.41 apart and each star reaches at least 1.97 in every direction,
        // so they overlap for every seed. The false answer is tested with the empty operand above.
        EXPECT_EQ(areas_intersect(a, b), inter > 0) << seed;
    }
}

}  // namespace

namespace {

// Random rings that cross themselves, with repeated points, collinear runs and coincident
// edges between the operands: every operation ends with a result in normal form or the
// documented error, and the results obey inclusion-exclusion over the even-odd regions.
TEST(AreaOperations, SelfIntersectingRandomRings)
{
    std::size_t errors = 0;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::mt19937_64 rng(seed);
        // Odd seeds use a grid of 9 by 9 points, which makes repeated points and shared edges
        // common; even seeds spread over 1001 by 1001 and give mostly plain crossings.
        std::uniform_int_distribution<int> coord(0, seed % 2 ? 8 : 1000);
        // Counts of 1 and 2 are wanted: such rings enclose nothing and must not disturb the
        // result.
        std::uniform_int_distribution<int> count(1, 12);
        auto ring = [&] {
            area_ring r;
            const int n = count(rng);
            // Values inside braces are evaluated left to right, so x is always drawn before y and
            // a seed gives the same ring each time.
            for (int i = 0; i < n; ++i)
                r.push_back({static_cast<double>(coord(rng)), static_cast<double>(coord(rng))});
            return r;
        };
        area a{ring()};
        area b{ring(), ring()};
        if (seed % 5 == 0)
            b.push_back(a[0]);  // shares every edge with the subject
        try {
            const double ua = Covered(unite_areas(a, {}));
            const double ub = Covered(unite_areas(b, {}));
            const area inter = intersect_areas(a, b);
            const area uni = unite_areas(a, b);
            for (const area* r : {&inter, &uni})
                ExpectNormalForm(*r);
            // At least 1, so that rounding in an empty or very small union is not judged against a
            // tolerance near zero.
            const double scale = std::max(1.0, Covered(uni));
            EXPECT_NEAR(Covered(uni), ua + ub - Covered(inter), 1e-9 * scale) << seed;
            EXPECT_NEAR(Covered(exclusive_or_areas(a, b)), Covered(uni) - Covered(inter), 1e-9 * scale) << seed;
            EXPECT_NEAR(Covered(subtract_areas(a, b)), ua - Covered(inter), 1e-9 * scale) << seed;
        } catch (const std::runtime_error& e) {
            // Catching the error here reports the seed if the text differs and lets the remaining
            // seeds run.
            EXPECT_STREQ(e.what(), "malformed area given as input to area binary operation") << seed;
            ++errors;
        }
    }
    // For these seeds even the documented error counts as a failure.
    EXPECT_EQ(errors, 0u);
}

}  // namespace

}  // namespace area_operations_test
