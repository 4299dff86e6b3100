/*
 * Checks the polar stereographic projection in its three variants against published example points
 * and against PROJ over ranges of longitude and latitude. Variant A is built from a pole and a
 * scale, variants B and C from a standard parallel whose sign selects the pole. Further tests
 * cover convergence, point scale, the poles themselves and input without a defined result.
 */
#include "ProjOracle.h"

#include "geodesy-lib/operations/GeodeticHelpers.h"
#include "geodesy-lib/projections/PolarStereographic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace Zel::geo2;
using proj_oracle::deg;

TEST(PolarStereographic, GuidanceNoteExamplesAndProj)
{
    using proj_oracle::compare;
    const datum_ellipsoid wgs = datum_ellipsoid::wgs_84();
    // EPSG 32661, WGS 84 / UPS North (variant A).
    const polar_stereographic ups(wgs, {0.0, 90 * deg}, {2000000.0, 2000000.0}, 0.994);
    const point3d a = ups.forward({44 * deg, 73 * deg, 0});
    EXPECT_NEAR(a.x, 3320416.747, 5e-4);
    EXPECT_NEAR(a.y, 632668.431, 5e-4);
    EXPECT_TRUE(ups.is_ups_north());
    EXPECT_TRUE(ups.is_ups());
    EXPECT_FALSE(ups.is_ups_south());
    // A scale that differs by only 0.0000001 no longer counts as UPS.
    EXPECT_FALSE(polar_stereographic(wgs, {0.0, 90 * deg}, {2000000.0, 2000000.0}, 0.9940001).is_ups());
    compare(ups, "+proj=stere +lat_0=90 +lon_0=0 +k_0=0.994 +x_0=2000000 +y_0=2000000 +ellps=WGS84",
            {-180, 180, 60, 90});
    const polar_stereographic ups_south(wgs, {0.0, -90 * deg}, {2000000.0, 2000000.0}, 0.994);
    EXPECT_TRUE(ups_south.is_ups_south());
    EXPECT_EQ(ups_south.get_orientation(), 2);
    compare(ups_south, "+proj=ups +south +ellps=WGS84", {-180, 180, -90, -60});

    // EPSG 3032, WGS 84 / Australian Antarctic Polar Stereographic (variant B).
    const polar_stereographic b(wgs, 70 * deg, -71 * deg, {6000000.0, 6000000.0});
    const point3d pb = b.forward({120 * deg, -75 * deg, 0});
    EXPECT_NEAR(pb.x, 7255380.793, 5e-4);
    EXPECT_NEAR(pb.y, 7053389.561, 5e-4);
    // Variant B derives the scale at the pole from the standard parallel at 71 S, where the scale
    // is 1.
    EXPECT_NEAR(b.get_axis_scales()[0], 0.972769012, 1e-6);
    EXPECT_EQ(b.method_code(), 9829);
    // The inverse reports the same method code with the sign reversed.
    EXPECT_EQ(b.inverse()->method_code(), -9829);
    EXPECT_EQ(b.inverse()->type_code(), four_cc("rpst"));
    compare(b, "+proj=stere +lat_0=-90 +lat_ts=-71 +lon_0=70 +x_0=6000000 +y_0=6000000 +ellps=WGS84",
            {-180, 180, -90, -40});

    // EPSG 2985, Petrels 1972 / Terre Adelie Polar Stereographic (variant C).
    const datum_ellipsoid intl = datum_ellipsoid::international_1924();
    const polar_stereographic c(intl, 140 * deg, -67 * deg, 300000.0, 200000.0);
    const point3d pc = c.forward({(140 + 4 / 60.0 + 17.040 / 3600) * deg, -(66 + 36 / 60.0 + 18.820 / 3600) * deg, 0});
    EXPECT_NEAR(pc.x, 303169.522, 5e-3);
    EXPECT_NEAR(pc.y, 244055.721, 5e-3);
    EXPECT_EQ(c.method_name(), "Polar Stereographic (Variant C)");
    // In variant C the false origin belongs to the point where the standard parallel meets the
    // central meridian, not to the pole.
    const point3d fo = c.forward({140 * deg, -67 * deg, 0});
    EXPECT_NEAR(fo.x, 300000.0, 1e-6);
    EXPECT_NEAR(fo.y, 200000.0, 1e-6);
    // PROJ lacks variant C: variant B with the northing shifted by rhoF.
    const double rho_f = intl.semi_major_axis * compute_m(-67 * deg, intl.eccentricity);
    compare(c,
            "+proj=stere +lat_0=-90 +lat_ts=-67 +lon_0=140 +x_0=300000 +y_0=" + std::to_string(200000.0 - rho_f) +
                " +ellps=intl",
            {-180, 180, -90, -50}, 2e-6 + 1e-4);
}

TEST(PolarStereographic, ConvergenceScaleAndEdges)
{
    const datum_ellipsoid wgs = datum_ellipsoid::wgs_84();
    const polar_stereographic south(wgs, {10 * deg, -90 * deg}, {0.0, 0.0}, 0.97);
    EXPECT_EQ(south.get_pole_sign(), -1.0);
    // In the south the sign flips: -(30 - 10) = -20 degrees.
    EXPECT_NEAR(south.convergence({30 * deg, -70 * deg, 0}), -20 * deg, 1e-15);
    // The qualified call runs the general base class version, an independent check on the
    // override.
    EXPECT_NEAR(south.convergence({30 * deg, -70 * deg, 0}),
                south.map_projection::convergence({30 * deg, -70 * deg, 0}), 1e-8);
    const polar_stereographic north(wgs, {0.0, 90 * deg}, {0.0, 0.0}, 0.97);
    // The raw difference of 190 degrees is wrapped to -170.
    EXPECT_NEAR(north.convergence({190 * deg, 70 * deg, 0}), -170 * deg, 1e-14);
    // At the pole itself the scale must equal the given 0.97, and just beside it there must be no
    // jump.
    EXPECT_NEAR(north.point_scale({0.0, 90 * deg, 0}).first, 0.97, 1e-12);
    EXPECT_NEAR(north.point_scale({0.0, 89.999 * deg, 0}).first, 0.97, 1e-9);
    const polar_stereographic b(wgs, 70 * deg, -71 * deg, {0.0, 0.0});
    EXPECT_NEAR(b.point_scale({1.0, -71 * deg, 0}).first, 1.0, 1e-12);
    EXPECT_NEAR(b.point_scale({1.0, -60 * deg, 0}).first, b.map_projection::point_scale({1.0, -60 * deg, 0}).first,
                1e-8);
    // The pole maps to the false origin; the opposite pole has no image.
    const point3d pole = north.forward({1.0, 90 * deg, 0});
    EXPECT_NEAR(pole.x, 0.0, 1e-9);
    EXPECT_NEAR(pole.y, 0.0, 1e-9);
    EXPECT_THROW(north.forward({1.0, -90 * deg, 0}), undefined_result);
    EXPECT_THROW(north.forward({1.0, NAN, 0}), undefined_result);
    // A zero standard parallel names no pole.
    const polar_stereographic none(wgs, 0.0, 0.0, {0.0, 0.0});
    EXPECT_NE(none.problem(), "");
    EXPECT_THROW(none.forward({0.1, 0.1, 0}), undefined_result);
}
