#include "drawing/Sampling.h"

#include "geodesy-lib/definitions/Ellipsoid.h"
#include "geodesy-lib/projections/EllipsoidMaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace Zel;
using namespace Zel::cad::geom;

namespace {

using points = std::vector<vertex<double>>;
const auto identity = [](const vertex3d<double, double>& v) { return v; };
constexpr double kTwoPi = 6.283185307179586;

points sample(const primitive& p, double tolerance, bool geodesic = false)
{
    points out;
    geometry_projection<points> sampler(identity, tolerance, out, geodesic);
    p.accept(sampler);
    return out;
}

points sample(const std::vector<const primitive*>& parts, double tolerance, bool geodesic)
{
    points out;
    geometry_projection<points> sampler(identity, tolerance, out, geodesic);
    for (const primitive* p : parts)
        p->accept(sampler);
    return out;
}

line straight(std::vector<vertex<double>> v)
{
    line l;
    l.vertices = std::move(v);
    return l;
}

double angle_of(const vertex<double>& p) { return std::atan2(p.x, p.y); }

}  // namespace

TEST(Sampling, PlanarLinesKeepTheirVertices)
{
    const line l = straight({{0, 0}, {100, 50}});
    for (const double tolerance : {1e-6, 1.0, 1e6})
        EXPECT_EQ(sample(l, tolerance), (points{{0, 0}, {100, 50}}));

    line_3d l3;
    l3.vertices = {{1, 2, 7}};
    points out;
    geometry_projection<points> sampler(
        [](const vertex3d<double, double>& v) {
            return vertex3d<double, double>{v.z, v.x, 0};
        },
        1, out, false);
    l3.accept(sampler);
    EXPECT_EQ(out, (points{{7, 1}}));  // the transform receives the vertex's height
}

TEST(Sampling, CircularArcs)
{
    // A full circle of radius 10 at tolerance 0.1: 32 equal steps, the last point on the first.
    const arc circle(0.0, kTwoPi, 10.0, {0, 0}, 1);
    const points fine = sample(circle, 0.1);
    ASSERT_EQ(fine.size(), 33u);
    for (std::size_t i = 0; i < fine.size(); ++i) {
        EXPECT_NEAR(fine[i].x, 10 * std::sin(i * std::numbers::pi / 16), 1e-9) << i;
        EXPECT_NEAR(fine[i].y, 10 * std::cos(i * std::numbers::pi / 16), 1e-9) << i;
    }
    const points coarse = sample(circle, 100);
    ASSERT_EQ(coarse.size(), 2u);
    EXPECT_NEAR(coarse[1].x, coarse[0].x, 1e-12);
    EXPECT_NEAR(coarse[1].y, coarse[0].y, 1e-12);

    // A quarter from 0 to pi/2 taken the other way round: sweep -3 pi/2.
    const points reversed = sample(arc(0.0, std::numbers::pi / 2, 10.0, {0, 0}, 1), 0.1);
    ASSERT_GT(reversed.size(), 20u);
    EXPECT_NEAR(angle_of(reversed.front()), 0, 1e-12);
    EXPECT_NEAR(angle_of(reversed[reversed.size() / 2]), -3 * std::numbers::pi / 4, 0.05);
    EXPECT_NEAR(angle_of(reversed.back()), std::numbers::pi / 2, 1e-12);

    // Start equal to end: nothing, or a full turn when reversed.
    EXPECT_TRUE(sample(arc(1.0, 1.0, 10.0, {0, 0}, 0), 0.1).empty());
    EXPECT_EQ(sample(arc(1.0, 1.0, 10.0, {0, 0}, 1), 0.1).size(), 33u);
    // The centre is projected, the radius is not.
    const arc moved(0.0, kTwoPi, 10.0, {5, 5}, 0);
    points out;
    geometry_projection<points> doubled(
        [](const vertex3d<double, double>& v) {
            return vertex3d<double, double>{2 * v.x, 2 * v.y, 0};
        },
        100, out, false);
    moved.accept(doubled);
    EXPECT_NEAR(out.front().x, 10, 1e-12);
    EXPECT_NEAR(out.front().y, 20, 1e-12);
    // Huge angles end; they do not spin.
    EXPECT_NO_THROW(sample(arc(1e300, 0.0, 1.0, {0, 0}, 0), 0.1));
}

TEST(Sampling, EllipticArcsAndSplines)
{
    elliptical_arc e;
    e.semi_axis_x = 20;
    e.semi_axis_y = 10;
    e.start_parameter = 1.0;
    e.end_parameter = 1.0 + 5e-8;
    EXPECT_TRUE(sample(e, 0.01).empty());
    e.end_parameter = e.start_parameter = 0;
    EXPECT_TRUE(sample(e, 0.01).empty());

    e.start_parameter = 0;
    e.end_parameter = std::numbers::pi / 2;
    e.rotation = std::numbers::pi / 2;
    const points quarter = sample(e, 0.01);
    ASSERT_GT(quarter.size(), 3u);
    // t = 0: offset (0, b) turned by 90 degrees counter-clockwise gives (-b, 0).
    EXPECT_NEAR(quarter.front().x, -10, 1e-9);
    EXPECT_NEAR(quarter.front().y, 0, 1e-9);
    EXPECT_NEAR(quarter.back().x, 0, 1e-9);
    EXPECT_NEAR(quarter.back().y, 20, 1e-9);
    for (const auto& p : quarter)  // every point on the ellipse
        EXPECT_NEAR(p.y * p.y / 400 + p.x * p.x / 100, 1, 1e-9);

    const spline s({{0, 0, 0}, {10, 20, 0}, {20, 20, 0}, {30, 0, 0}}, {0, 0, 0, 0, 1, 1, 1, 1});
    const points curve = sample(s, 0.01);
    ASSERT_GT(curve.size(), 10u);
    EXPECT_EQ(curve.front(), (vertex<double>{0, 0}));
    EXPECT_NEAR(curve.back().x, 30, 1e-12);
    const spline flat({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}}, {0, 0, 0, 0, 1, 1, 1, 1});
    EXPECT_EQ(sample(flat, 0.01).size(), 2u);
}

TEST(Sampling, GeodesicSegmentsArcsAndJoins)
{
    const geo2::ellipsoid wgs84(6378137.0, 298.257223563);
    // A long east-west segment at 46 degrees north bows towards the pole.
    const line long_segment = straight({{0, 0.8}, {1.0, 0.8}});
    const points bowed = sample(long_segment, 1e-4, true);
    ASSERT_GT(bowed.size(), 10u);
    EXPECT_LE(bowed.size(), 2u + 127u);
    for (std::size_t i = 1; i + 1 < bowed.size(); ++i) {
        EXPECT_GT(bowed[i].y, 0.8);
        // Each inserted point lies on the geodesic: the distances add up.
        const double whole = geo2::geodesic_inverse(wgs84, {0, 0.8}, {1.0, 0.8}).first;
        const double a = geo2::geodesic_inverse(wgs84, {0, 0.8}, {bowed[i].x, bowed[i].y}).first;
        const double b = geo2::geodesic_inverse(wgs84, {bowed[i].x, bowed[i].y}, {1.0, 0.8}).first;
        EXPECT_NEAR(a + b, whole, 1e-3);
    }
    // Ends closer than the tolerance: no refinement however long on the ground.
    EXPECT_EQ(sample(long_segment, 2.0, true).size(), 2u);
    // The same line in planar mode is straight.
    EXPECT_EQ(sample(long_segment, 1e-4, false).size(), 2u);

    // Parts sharing a vertex are not joined twice; a gap is bridged along the geodesic.
    const line first = straight({{0, 0.8}, {0.5, 0.8}});
    const line second = straight({{0.5, 0.8}, {1.0, 0.8}});
    const line apart = straight({{0.6, 0.8}, {1.0, 0.8}});
    const points joined = sample({&first, &second}, 1.0, true);
    EXPECT_EQ(joined.size(), 4u);
    const points bridged = sample({&first, &apart}, 1e-3, true);
    EXPECT_GT(bridged.size(), 4u);

    // Points of a geodesic circle lie at its radius from the centre.
    const arc ground(0.0, std::numbers::pi / 2, 10000.0, {0.1, 0.5}, 0);
    const points quarter = sample(ground, 1e-7, true);
    ASSERT_GT(quarter.size(), 5u);
    for (const auto& p : quarter)
        EXPECT_NEAR(geo2::geodesic_inverse(wgs84, {0.1, 0.5}, {p.x, p.y}).first, 10000.0, 1e-6);
    // A line after the arc starts where the arc ended: no bridge.
    const vertex<double> end = quarter.back();
    const line after = straight({end, {end.x + 0.001, end.y}});
    EXPECT_EQ(sample({&ground, &after}, 1e-7, true).size(), quarter.size() + 2);
}
