/*
 * Checks the ellipsoidal Mercator variants and the pseudo-Mercator against coordinates computed
 * with PROJ, then against each other and against themselves. Points hold longitude, latitude and
 * height, with angles in radians, and an inverse is itself a projection whose forward call leads
 * back to geographic coordinates. The remaining tests cover scales derived from the parameters,
 * input that must throw, and the array path, which marks bad points instead of throwing.
 */
#include "TestAngles.h"
#include "geodesy-lib/operations/GeoErrors.h"
#include "geodesy-lib/operations/GeodeticHelpers.h"
#include "geodesy-lib/projections/Mercator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

using namespace Zel::geo2;

namespace {

// Goes to the grid and back. 1e-14 radians is less than a tenth of a micrometre on the ground, and
// the height must pass through both steps unchanged, hence the exact comparison.
void expect_round_trip(const map_projection& p, const point3d& g)
{
    const point3d back = p.inverse()->forward(p.forward(g));
    EXPECT_NEAR(back.x, g.x, 1e-14);
    EXPECT_NEAR(back.y, g.y, 1e-14);
    EXPECT_EQ(back.z, g.z);
}
}  // namespace

TEST(Mercator, VariantsAgreeWithProj)
{
    // EPSG 3002 parameters; cct +proj=merc +lon_0=110 +k_0=0.997 +x_0=3900000 +y_0=900000 +ellps=bessel:
    // 120 E 3 S -> 5009726.5833 569150.8186.
    const mercator a(datum_ellipsoid::bessel_1841(), {110 * deg, 0.0}, {3900000.0, 900000.0}, 0.997);
    const point3d pa = a.forward({120 * deg, -3 * deg, 0});
    EXPECT_NEAR(pa.x, 5009726.5833, 1e-4);
    EXPECT_NEAR(pa.y, 569150.8186, 1e-4);
    EXPECT_EQ(a.method_code(), 9804);
    EXPECT_EQ(a.method_name(), "Mercator 1SP");
    expect_round_trip(a, {120 * deg, -3 * deg, 5});

    // EPSG 3388 parameters; cct +proj=merc +lon_0=51 +lat_ts=42 +ellps=krass: 53 E 53 N -> 165704.2933 5171848.0729.
    const mercator b(datum_ellipsoid::krassowsky_1940(), mercator::variant_b, 51 * deg, 42 * deg, {0.0, 0.0});
    const point3d pb = b.forward({53 * deg, 53 * deg, 0});
    EXPECT_NEAR(pb.x, 165704.2933, 1e-4);
    EXPECT_NEAR(pb.y, 5171848.0729, 1e-4);
    EXPECT_EQ(b.method_code(), 9805);
    // The inverse reports the method code of its forward projection with the sign reversed.
    EXPECT_EQ(b.inverse()->method_code(), -9805);
    // This point lies 151 degrees west of the central meridian and close to the pole, so the
    // inverse is tried far from the origin.
    expect_round_trip(b, {-100 * deg, 85 * deg, 0});

    // Variant C: the latitude of the false origin maps to the false northing.
    const mercator c(datum_ellipsoid::krassowsky_1940(), mercator::variant_c, {51 * deg, 42 * deg}, 42 * deg,
                     {100.0, 200.0});
    const point3d pc = c.forward({51 * deg, 42 * deg, 0});
    // On the central meridian the longitude difference is zero, so the easting is exactly the
    // false easting; the northing passes through more arithmetic and gets a tolerance.
    EXPECT_EQ(pc.x, 100.0);
    EXPECT_NEAR(pc.y, 200.0, 1e-9);
    // Variants B and C share the standard parallel 42 N and differ only by a constant northing.
    // Without its false northing, c gives the northing from 42 N to 53 N, which for b is the
    // difference of two northings.
    EXPECT_NEAR(c.forward({53 * deg, 53 * deg, 0}).y - 200.0, pb.y - b.forward({51 * deg, 42 * deg, 0}).y, 1e-8);
    EXPECT_EQ(c.method_name(), "Mercator (Variant C)");
    expect_round_trip(c, {60 * deg, -30 * deg, 0});
}

TEST(Mercator, AxisScaleFactorsFromVariantAndParallel)
{
    const datum_ellipsoid wgs = datum_ellipsoid::wgs_84();
    const double e = wgs.eccentricity;
    const mercator a(wgs, {0.0, 0.0}, {0.0, 0.0}, 0.99);
    // The scale factor acts on the horizontal axes; the height axis keeps scale 1.
    EXPECT_EQ(a.get_axis_scales()[0], 0.99);
    EXPECT_EQ(a.get_axis_scales()[2], 1.0);
    const mercator a30(wgs, {0.0, 30 * deg}, {0.0, 0.0}, 1.0);
    // A latitude of origin in this constructor works like a standard parallel: with scale factor 1
    // the axis scale is still reduced to the value for 30 degrees.
    EXPECT_EQ(a30.get_axis_scales()[0], compute_m(30 * deg, e));

    const mercator b(wgs, mercator::variant_c, {0.0, 0.0}, {0.0, 0.0}, 0.99);
    // Given a scale factor instead of a parallel, the projection looks for the latitude where the
    // scale is true. For 0.99 that is about 8.1 degrees, and the northern solution is taken.
    EXPECT_EQ(b.get_standard_parallel_1(), latitude_from_scale(0.99, e, 0.0));
    EXPECT_GT(b.get_standard_parallel_1(), 0.0);
    EXPECT_TRUE(b.is_present(projection_parameter_standard_parallel_1));
    // The parallel radius relative to the equator never exceeds 1, so a factor of 1.01 fits no
    // latitude and the parallel falls back to the equator.
    const mercator big(wgs, mercator::variant_c, {0.0, 0.0}, {0.0, 0.0}, 1.01);
    EXPECT_EQ(big.get_standard_parallel_1(), 0.0);
    const mercator unit(wgs, mercator::variant_b, 0.0, 0.0, {0.0, 0.0});
    EXPECT_EQ(unit.get_axis_scales()[0], 1.0);
    EXPECT_EQ(unit.get_axis_scales()[1], 1.0);

    EXPECT_EQ(a.point_scale({0.3, 0.0, 0}), std::make_pair(0.99, 0.99));
    // The true scale grows without limit towards the pole. At 1e-5 radians from it the result is a
    // pair of zeros, not a value near 99000.
    EXPECT_EQ(a.point_scale({0.3, pi / 2 - 1e-5, 0}), std::make_pair(0.0, 0.0));
    // Meridians are parallel vertical lines in this projection, so grid north and true north
    // coincide.
    EXPECT_EQ(a.convergence({0.3, 0.5, 0}), 0.0);

    mercator changed(wgs, {0.0, 0.0}, {0.0, 0.0}, 1.0);
    // Changing the parameter afterwards must recompute the axis scales and match a30, which was
    // built with 30 degrees from the start; otherwise the scale of 1 from construction would
    // remain.
    changed.set_parameter(projection_parameter_latitude_of_origin, 30 * deg, true);
    EXPECT_EQ(changed.get_axis_scales()[0], compute_m(30 * deg, e));
}

// The northing of a pole is infinite, so it is refused, as is NaN in either coordinate and either
// direction. A finite northing is accepted however large: 1e9 divided by the earth's radius is an
// exponent near 157, which leaves no measurable distance to the pole.
TEST(Mercator, PolesAndBadInputAreRefused)
{
    const mercator a(datum_ellipsoid::wgs_84(), {0.0, 0.0}, {0.0, 0.0}, 1.0);
    EXPECT_THROW(a.forward({0.1, pi / 2, 0}), undefined_result);
    EXPECT_THROW(a.forward({std::nan(""), 0.1, 0}), undefined_result);
    EXPECT_THROW(a.inverse()->forward({0.0, std::nan(""), 0}), undefined_result);
    // Far northings come back close to the pole, not as garbage.
    EXPECT_NEAR(a.inverse()->forward({0.0, 1e9, 0}).y, pi / 2, 1e-12);
}

TEST(PseudoMercator, WebMercatorAgreesWithProj)
{
    // EPSG 3857; cct +proj=webmerc +ellps=WGS84: 100 20 W 24 22 54.433 N -> -11169055.5763 2800000.0031.
    const pseudo_mercator web(datum_ellipsoid::wgs_84(), {0.0, 0.0}, {0.0, 0.0}, 1.0);
    const point3d p = web.forward({-(100 + 20.0 / 60) * deg, (24 + 22.0 / 60 + 54.433 / 3600) * deg, 0});
    EXPECT_NEAR(p.x, -11169055.5763, 1e-4);
    EXPECT_NEAR(p.y, 2800000.0031, 1e-4);
    EXPECT_EQ(web.method_code(), 1024);
    EXPECT_EQ(web.inverse()->type_code(), four_cc("rweb"));
    // The constructor takes a scale factor, but this method does not list it among its parameters.
    EXPECT_FALSE(web.is_present(projection_parameter_scale_factor));
    EXPECT_EQ(web.get_auxiliary_sphere_radius(), 6378137.0);
    expect_round_trip(web, {1.0, -1.2, 3});

    const datum_ellipsoid wgs = datum_ellipsoid::wgs_84();
    const auto scale = web.point_scale({0.0, 0.0, 0});
    EXPECT_NEAR(scale.first, 1.0, 1e-15);
    // The formulas are spherical with the semi-major axis as radius, while the meridian of the
    // ellipsoid curves more tightly at the equator. North-south lengths are therefore stretched by
    // 1 / (1 - e²), about 1.0067, while east-west stays at 1.
    EXPECT_NEAR(scale.second, 1.0 / (1.0 - wgs.eccentricity_squared), 1e-15);
    EXPECT_GT(web.maximum_angular_distortion({0.0, 0.5, 0}), 0.0);
    const pseudo_mercator ball(datum_ellipsoid("sphere", 6371000.0, 0.0), {0.0, 0.0}, {0.0, 0.0}, 1.0);
    // On a true sphere both scales are equal, so the angular distortion vanishes exactly and the
    // scale is 1 / cos(0.5), about 1.1395, in whatever direction it is asked for.
    EXPECT_EQ(ball.maximum_angular_distortion({0.0, 0.5, 0}), 0.0);
    EXPECT_NEAR(ball.direction_scale({0.0, 0.5, 0}, 0.7), 1.0 / std::cos(0.5), 1e-15);
}

TEST(PseudoMercator, LatitudeOfOriginShiftsTheNorthingsOnly)
{
    // A latitude of origin moves the northings by the isometric latitude of the origin.
    const pseudo_mercator web(datum_ellipsoid::wgs_84(), {10 * deg, 40 * deg}, {100.0, 200.0}, 1.0);
    EXPECT_EQ(web.forward({10 * deg, 40 * deg, 0}), (point3d{100.0, 200.0, 0.0}));
    const pseudo_mercator plain(datum_ellipsoid::wgs_84(), {10 * deg, 0.0}, {100.0, 200.0}, 1.0);
    const point3d g{13 * deg, 55 * deg, 0};
    // Both sides are the northing from 40 N to 55 N: one takes it from the shifted origin, the
    // other by subtracting two northings counted from the equator.
    EXPECT_NEAR(web.forward(g).y - 200.0,
                (plain.forward(g).y - 200.0) - (plain.forward({10 * deg, 40 * deg, 0}).y - 200.0), 1e-8);
    expect_round_trip(web, g);
}

TEST(Mercator, UnusableFiguresAreRefused)
{
    // Construction with an unusable ellipsoid succeeds; it is the conversion that throws, in both
    // directions.
    const mercator m(datum_ellipsoid::undefined("x"), {0.0, 0.0}, {0.0, 0.0}, 1.0);
    EXPECT_THROW(m.forward({0.1, 0.2, 0}), undefined_result);
    EXPECT_THROW(m.inverse()->forward({0.1, 0.2, 0}), undefined_result);
    const pseudo_mercator web(datum_ellipsoid("zero", 0.0, 0.0), {0.0, 0.0}, {0.0, 0.0}, 1.0);
    EXPECT_THROW(web.forward({0.1, 0.2, 0}), undefined_result);
    EXPECT_THROW(web.inverse()->forward({0.1, 0.2, 0}), undefined_result);
}

// The forward array path works in blocks; every point gives what it gives alone, in place too.
TEST(Mercator, ArrayPathAgreesWithSinglePoints)
{
    const mercator m(datum_ellipsoid::wgs_84(), {0.0, 0.0}, {0.0, 0.0}, 1.0);
    std::vector<point3d> geographic;
    // The 71 points run from 170 W to 180 E and from 84 S to 84 N, staying clear of the poles.
    for (int i = 0; i < 71; ++i)
        geographic.push_back({(i * 5.0 - 170.0) * deg, (i * 2.4 - 84.0) * deg, i * 1.5});
    // Two neighbouring bad points, a pole and a NaN, sit in the middle of good ones, which must
    // not be affected by them.
    geographic[33] = {0.1, pi / 2, 0.0};
    geographic[34] = {std::numeric_limits<double>::quiet_NaN(), 0.2, 0.0};
    std::vector<point3d> grid = geographic;
    // Input and output are the same buffer, so the originals stay in geographic for the
    // comparison. The return value counts the points that failed.
    EXPECT_EQ(m.forward_array(grid.data(), grid.data(), grid.size()), 2u);
    for (std::size_t i = 0; i < grid.size(); ++i) {
        // A single call would throw for these two; the array path writes NaN in their place and
        // carries on. The others must equal the single result without tolerance.
        if (i == 33 || i == 34)
            EXPECT_TRUE(std::isnan(grid[i].y)) << i;
        else
            EXPECT_EQ(grid[i], m.forward(geographic[i])) << i;
    }
}
