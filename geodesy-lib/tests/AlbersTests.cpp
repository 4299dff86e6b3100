#include "ProjOracle.h"

#include "geodesy-lib/projections/Albers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace Zel::geo2;
using proj_oracle::deg;

TEST(Albers, AgreesWithProj)
{
    using proj_oracle::compare;
    const datum_ellipsoid grs = datum_ellipsoid::grs_1980();
    // EPSG 5070, NAD83 / Conus Albers.
    const albers_equal_area conus(grs, {-96 * deg, 23 * deg}, {0.0, 0.0}, 1.0, 29.5 * deg, 45.5 * deg);
    compare(conus, "+proj=aea +lat_0=23 +lon_0=-96 +lat_1=29.5 +lat_2=45.5 +ellps=GRS80", {-170, -30, 0, 89.9});
    EXPECT_EQ(conus.method_code(), 9822);
    EXPECT_EQ(conus.inverse()->type_code(), four_cc("raea"));
    EXPECT_EQ(conus.inverse()->method_code(), -9822);
    // A southern cone with false origin and scale.
    const albers_equal_area south(grs, {132 * deg, 0.0}, {500000.0, 1000000.0}, 1.0, -18 * deg, -36 * deg);
    compare(south, "+proj=aea +lat_0=0 +lon_0=132 +lat_1=-18 +lat_2=-36 +x_0=500000 +y_0=1000000 +ellps=GRS80",
            {90, 175, -89.9, 5});
    // A tangent cone and a sphere, which PROJ also maps.
    const albers_equal_area tangent(grs, {10 * deg, 50 * deg}, {0.0, 0.0}, 1.0, 50 * deg, 50 * deg);
    compare(tangent, "+proj=aea +lat_0=50 +lon_0=10 +lat_1=50 +lat_2=50 +ellps=GRS80", {-20, 40, 30, 70});
    const albers_equal_area sphere(datum_ellipsoid("sphere", 6371000.0, 0.0), {10 * deg, 50 * deg}, {0.0, 0.0}, 1.0,
                                   40 * deg, 60 * deg);
    compare(sphere, "+proj=aea +lat_0=50 +lon_0=10 +lat_1=40 +lat_2=60 +R=6371000", {-20, 40, 30, 70});
}

TEST(Albers, ApexAndDegenerateCones)
{
    const datum_ellipsoid grs = datum_ellipsoid::grs_1980();
    const albers_equal_area conus(grs, {-96 * deg, 23 * deg}, {100.0, 200.0}, 1.0, 29.5 * deg, 45.5 * deg);
    const auto reverse = conus.inverse();
    // The false origin maps to (FE, FN) and back.
    const point3d fo = conus.forward({-96 * deg, 23 * deg, 0});
    EXPECT_NEAR(fo.x, 100.0, 1e-9);
    EXPECT_NEAR(fo.y, 200.0, 1e-9);
    // Near the apex the pole comes back, not the false origin.
    const point3d pole = conus.forward({-50 * deg, 90 * deg, 0});
    EXPECT_NEAR(reverse->forward(pole).y, 90 * deg, 1e-9);
    EXPECT_GT(reverse->forward({pole.x + 0.5, pole.y, 0}).y, 89.9 * deg);
    // Beyond the south pole's circle there is no point.
    EXPECT_THROW(reverse->forward({100.0, -3e7, 0}), undefined_result);

    // Parallels symmetric about the equator: a problem, and no conversion.
    const albers_equal_area flat(grs, {0.0, 0.0}, {0.0, 0.0}, 1.0, 30 * deg, -30 * deg);
    EXPECT_NE(flat.problem(), "");
    EXPECT_THROW(flat.forward({0.1, 0.2, 0}), undefined_result);
    EXPECT_THROW(flat.inverse()->forward({0.1, 0.2, 0}), undefined_result);
    EXPECT_THROW(conus.forward({0.1, 2.0, 0}), undefined_result);
    EXPECT_NEAR(conus.convergence({-86 * deg, 40 * deg, 0}),
                conus.map_projection::convergence({-86 * deg, 40 * deg, 0}), 1e-8);
}
