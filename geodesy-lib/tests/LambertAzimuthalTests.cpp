#include "ProjOracle.h"

#include "geodesy-lib/projections/LambertAzimuthal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace Zel::geo2;
using proj_oracle::deg;

TEST(LambertAzimuthal, GuidanceNoteExampleAndProj)
{
    // EPSG 3035, ETRS89 / LAEA Europe.
    const datum_ellipsoid grs = datum_ellipsoid::grs_1980();
    const lambert_azimuthal_equal_area europe(grs, {10 * deg, 52 * deg}, {4321000.0, 3210000.0}, 1.0);
    EXPECT_NEAR(europe.get_pole_q(), 1.995531087, 5e-10);
    EXPECT_NEAR(europe.get_authalic_radius(), 6371007.181, 5e-4);
    EXPECT_NEAR(europe.get_d_factor(), 1.000425395, 5e-10);
    const point3d p = europe.forward({5 * deg, 50 * deg, 0});
    EXPECT_NEAR(p.x, 3962799.451, 5e-4);
    EXPECT_NEAR(p.y, 2999718.853, 5e-4);
    EXPECT_EQ(europe.method_code(), 9820);
    EXPECT_EQ(europe.inverse()->type_code(), four_cc("rlea"));
    EXPECT_FALSE(europe.is_conformal());
    using proj_oracle::compare;
    // PROJ's inverse takes the latitude from a truncated authalic series (about 3e-10 rad off), so
    // it is compared to 1e-9 rad; ours is held to 1e-10 rad against the pre-image of PROJ's forward.
    compare(europe, "+proj=laea +lat_0=52 +lon_0=10 +x_0=4321000 +y_0=3210000 +ellps=GRS80", {-60, 80, -10, 89.9}, 1e-4,
            1e-9);
    proj_oracle::compare_inverse_to_preimage(
        europe, "+proj=laea +lat_0=52 +lon_0=10 +x_0=4321000 +y_0=3210000 +ellps=GRS80", {-60, 80, -10, 89.9}, 1e-10);
    // Polar aspects, and an origin 0.001 degrees off the pole, which stays oblique.
    const lambert_azimuthal_equal_area north(grs, {0.0, 90 * deg}, {0.0, 0.0}, 1.0);
    EXPECT_EQ(north.get_aspect(), lambert_azimuthal_equal_area::north_polar);
    compare(north, "+proj=laea +lat_0=90 +lon_0=0 +ellps=GRS80", {-180, 180, -60, 90}, 1e-4, 1e-9);
    proj_oracle::compare_inverse_to_preimage(north, "+proj=laea +lat_0=90 +lon_0=0 +ellps=GRS80", {-180, 180, -60, 90},
                                             1e-10);
    const lambert_azimuthal_equal_area south(grs, {20 * deg, -90 * deg}, {1000.0, 0.0}, 1.0);
    compare(south, "+proj=laea +lat_0=-90 +lon_0=20 +x_0=1000 +ellps=GRS80", {-180, 180, -90, 60}, 1e-4, 1e-9);
    proj_oracle::compare_inverse_to_preimage(south, "+proj=laea +lat_0=-90 +lon_0=20 +x_0=1000 +ellps=GRS80",
                                             {-180, 180, -90, 60}, 1e-10);
    const lambert_azimuthal_equal_area near(grs, {0.0, 89.999 * deg}, {0.0, 0.0}, 1.0);
    EXPECT_EQ(near.get_aspect(), lambert_azimuthal_equal_area::oblique);
    // So close to the pole cos(beta0) carries a relative rounding error of about 1e-7 here as in
    // PROJ, so only the round trip is checked.
    for (const point3d g : {point3d{0.5, 0.2, 0}, point3d{-2.5, 1.2, 0}, point3d{3.0, 1.5707, 0}}) {
        const point3d back = near.inverse()->forward(near.forward(g));
        EXPECT_NEAR(back.x, g.x, 1e-11);
        EXPECT_NEAR(back.y, g.y, 1e-11);
    }
    const lambert_azimuthal_equal_area sphere(datum_ellipsoid("sphere", 6371000.0, 0.0), {-30 * deg, 20 * deg},
                                              {0.0, 0.0}, 1.0);
    compare(sphere, "+proj=laea +lat_0=20 +lon_0=-30 +R=6371000", {-100, 40, -50, 89});
}

TEST(LambertAzimuthal, PolarMirrorAndLimits)
{
    const datum_ellipsoid grs = datum_ellipsoid::grs_1980();
    const lambert_azimuthal_equal_area north(grs, {0.0, 90 * deg}, {0.0, 0.0}, 1.0);
    const lambert_azimuthal_equal_area south(grs, {0.0, -90 * deg}, {0.0, 0.0}, 1.0);
    const point3d n = north.forward({30 * deg, 60 * deg, 0});
    const point3d s = south.forward({30 * deg, -60 * deg, 0});
    EXPECT_LT(n.y, 0.0);
    EXPECT_NEAR(n.x, s.x, 1e-6);
    EXPECT_NEAR(n.y, -s.y, 1e-6);
    // The origin and back; the antipode and points beyond the earth's image have none.
    const lambert_azimuthal_equal_area europe(grs, {10 * deg, 52 * deg}, {4321000.0, 3210000.0}, 1.0);
    const point3d back = europe.inverse()->forward({4321000.0, 3210000.0, 0});
    EXPECT_NEAR(back.x, 10 * deg, 1e-15);
    EXPECT_NEAR(back.y, 52 * deg, 1e-15);
    EXPECT_THROW(europe.forward({-170 * deg, -52 * deg, 0}), undefined_result);
    EXPECT_THROW(europe.inverse()->forward({4321000.0 + 2e7, 3210000.0, 0}), undefined_result);
    EXPECT_THROW(north.inverse()->forward({2e7, 0.0, 0}), undefined_result);
}
