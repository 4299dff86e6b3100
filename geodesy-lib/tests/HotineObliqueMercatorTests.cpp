/*
 * Checks the oblique Mercator projection against published coordinates, against PROJ over
 * longitude and latitude boxes, and by converting points forward and back. A projection is built
 * from an ellipsoid, a centre, a false origin, a scale factor and two angles, and the code it
 * reports shows which method those arguments selected. Angles go in as radians, longitude first,
 * while the PROJ strings repeat the same values in degrees, so a changed parameter has to be
 * changed in both places.
 */
#include "ProjOracle.h"

#include "geodesy-lib/projections/HotineObliqueMercator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace hotine_oblique_mercator_tests {

using namespace Zel::geo2;
using proj_oracle::deg;

namespace {
// The degrees must not be negative, since minutes and seconds are added to them: -1, 30, 0 would
// give -0.5 degrees. For 53, 18, 56.9537 the sum is 53.3158204722 degrees, the +alpha of the PROJ
// string below.
double dms(double d, double m, double s) { return (d + m / 60.0 + s / 3600.0) * deg; }
}  // namespace

TEST(HotineObliqueMercator, GuidanceNoteExamplesAndProj)
{
    // EPSG 29873, Timbalai 1948 / RSO Borneo (m).
    const datum_ellipsoid everest("Everest 1830 (1967 Definition)", 6377298.556, 300.8017);
    const coordinate_pair centre{115 * deg, 4 * deg};
    const double alpha = dms(53, 18, 56.9537), gamma = dms(53, 7, 48.3685);
    const hotine_oblique_mercator b(everest, hotine_oblique_mercator::variant_b, centre, {590476.87, 442857.65},
                                    0.99984, alpha, gamma);
    const point3d g{dms(115, 48, 19.8196), dms(5, 23, 14.1129), 0};
    const point3d pb = b.forward(g);
    // The expected coordinates have two decimals, so half a unit of the last one is allowed.
    EXPECT_NEAR(pb.x, 679245.73, 5e-3);
    EXPECT_NEAR(pb.y, 596562.78, 5e-3);
    const point3d back = b.inverse()->forward(pb);
    EXPECT_NEAR(back.x, g.x, 1e-11);
    EXPECT_NEAR(back.y, g.y, 1e-11);
    EXPECT_EQ(b.method_code(), 9815);
    EXPECT_EQ(b.method_name(), "Oblique Mercator");
    EXPECT_EQ(b.inverse()->type_code(), four_cc("rhom"));
    // With a zero false origin this form gives the same coordinates as b, because b's false
    // easting and northing are the values the centre has in this form.
    const hotine_oblique_mercator a(everest, centre, {0.0, 0.0}, 0.99984, alpha, gamma);
    const point3d pa = a.forward(g);
    EXPECT_NEAR(pa.x, 679245.73, 5e-3);
    EXPECT_NEAR(pa.y, 596562.78, 5e-3);
    EXPECT_EQ(a.method_code(), 9812);
    EXPECT_EQ(a.get_centre_u(), 0.0);

    const std::string parameters = " +lat_0=4 +lonc=115 +alpha=53.31582047222222 +gamma=53.13010236111111 +k=0.99984 "
                                   "+a=6377298.556 +rf=300.8017";
    proj_oracle::compare(b, "+proj=omerc +x_0=590476.87 +y_0=442857.65" + parameters, {105, 125, -5, 15});
    proj_oracle::compare(a, "+proj=omerc +no_uoff" + parameters, {105, 125, -5, 15});
    // The centre maps to the false origin in variant B.
    const point3d c = b.forward({115 * deg, 4 * deg, 0});
    EXPECT_NEAR(c.x, 590476.87, 1e-6);
    EXPECT_NEAR(c.y, 442857.65, 1e-6);
}

TEST(HotineObliqueMercator, SwissAndSouthernForms)
{
    // EPSG 21781, CH1903 / LV03: azimuth 90 degrees, the Swiss oblique cylindrical form.
    const hotine_oblique_mercator swiss(datum_ellipsoid::bessel_1841(), hotine_oblique_mercator::variant_b,
                                        {dms(7, 26, 22.5), dms(46, 57, 8.66)}, {600000.0, 200000.0}, 1.0, 90 * deg,
                                        90 * deg);
    // Variant B with both angles at 90 degrees reports 9814; further down, an azimuth 2e-9 rad
    // larger is enough to give 9815.
    EXPECT_EQ(swiss.method_code(), 9814);
    EXPECT_EQ(swiss.method_name(), "Swiss Oblique Cylindrical");
    const point3d p = swiss.forward({8.5 * deg, 47.5 * deg, 0});
    EXPECT_NEAR(p.x, 679887.0940, 2e-4);
    EXPECT_NEAR(p.y, 261413.3223, 2e-4);
    const point3d centre = swiss.forward({dms(7, 26, 22.5), dms(46, 57, 8.66), 0});
    EXPECT_NEAR(centre.x, 600000.0, 1e-6);
    EXPECT_NEAR(centre.y, 200000.0, 1e-6);
    proj_oracle::compare(swiss,
                         "+proj=somerc +lat_0=46.95240555555556 +lon_0=7.439583333333333 +k_0=1 +x_0=600000 "
                         "+y_0=200000 +ellps=bessel",
                         {5, 11, 45, 48.5});
    EXPECT_EQ(hotine_oblique_mercator(datum_ellipsoid::bessel_1841(), hotine_oblique_mercator::variant_b, {0.1, 0.8},
                                      {0, 0}, 1.0, 90 * deg + 2e-9, 90 * deg)
                  .method_code(),
              9815);

    // A southern centre with a small azimuth.
    const hotine_oblique_mercator south(datum_ellipsoid::grs_1980(), hotine_oblique_mercator::variant_b,
                                        {-70 * deg, -35 * deg}, {1000.0, 2000.0}, 0.9996, 20 * deg, 20 * deg);
    EXPECT_LT(south.get_centre_u(), 0.0);
    proj_oracle::compare(south,
                         "+proj=omerc +lat_0=-35 +lonc=-70 +alpha=20 +gamma=20 +k=0.9996 +x_0=1000 +y_0=2000 "
                         "+ellps=GRS80",
                         {-80, -60, -60, -10});
    const auto [k1, k2] = south.point_scale({-71 * deg, -36 * deg, 0});
    // A conformal projection has the same scale in both directions; the exact comparison asks for
    // identical values, not close ones.
    EXPECT_EQ(k1, k2);
    // The poles convert; a centre at a pole is a problem.
    const point3d pole = south.forward({0.3, -90 * deg, 0});
    // Longitude has no meaning at a pole, so the round trip is checked in latitude alone.
    EXPECT_NEAR(south.inverse()->forward(pole).y, -90 * deg, 1e-9);
    // The constructor takes such a centre without throwing; the caller learns of it from
    // problem().
    EXPECT_NE(hotine_oblique_mercator(datum_ellipsoid::grs_1980(), {0.0, 90 * deg}, {0, 0}, 1.0, 0.3, 0.3).problem(),
              "");
}

}  // namespace hotine_oblique_mercator_tests
