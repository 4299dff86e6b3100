/*
 * Checks the New Zealand map grid in both directions: against a worked example, against PROJ over
 * a box of longitudes and latitudes, and at its own origin. Geographic points hold longitude in x
 * and latitude in y, in radians, so results are divided by deg before they are compared with
 * degrees.
 */
#include "ProjOracle.h"

#include "geodesy-lib/projections/NewZealandMapGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace Zel::geo2;
using proj_oracle::deg;

TEST(NewZealandMapGrid, GuidanceNoteExampleAndProj)
{
    // EPSG 27200, NZGD49 / New Zealand Map Grid.
    const new_zealand_map_grid nzmg(datum_ellipsoid::international_1924(), {173 * deg, -41 * deg},
                                    {2510000.0, 6023150.0}, 1.0);
    const point3d g = nzmg.inverse()->forward({2487100.638, 6751049.719, 0});
    EXPECT_NEAR(g.y / deg, -34.444066318, 5e-9);
    EXPECT_NEAR(g.x / deg, 172.739193713, 5e-9);
    const point3d p = nzmg.forward(g);
    EXPECT_NEAR(p.x, 2487100.638, 1e-4);
    EXPECT_NEAR(p.y, 6751049.719, 1e-4);
    EXPECT_EQ(nzmg.method_code(), 9811);
    EXPECT_EQ(nzmg.inverse()->type_code(), four_cc("rnzm"));
    proj_oracle::compare(nzmg, "+proj=nzmg +lat_0=-41 +lon_0=173 +x_0=2510000 +y_0=6023150 +ellps=intl",
                         {166, 179, -47.5, -34});
    // The origin maps exactly to the false origin and back.
    EXPECT_EQ(nzmg.forward({173 * deg, -41 * deg, 0}), (point3d{2510000.0, 6023150.0, 0}));
    const point3d o = nzmg.inverse()->forward({2510000.0, 6023150.0, 0});
    EXPECT_EQ(o.x, 173 * deg);
    EXPECT_EQ(o.y, -41 * deg);
    // A NaN easting must end in an exception, not in a NaN position that a caller could pass on
    // unnoticed.
    EXPECT_THROW(nzmg.inverse()->forward({NAN, 0.0, 0}), undefined_result);
}
