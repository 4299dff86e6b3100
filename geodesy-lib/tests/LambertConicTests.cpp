#include "ProjOracle.h"

#include "geodesy-lib/projections/LambertConic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <numbers>

namespace lambert_conic_tests {

using namespace Zel::geo2;
using proj_oracle::deg;

namespace {
constexpr double us_foot = 1200.0 / 3937.0;

double dms(double d, double m, double s) { return (std::fabs(d) + m / 60.0 + s / 3600.0) * (d < 0 ? -1 : 1) * deg; }
}  // namespace

TEST(LambertConic, GuidanceNoteExamples)
{
    // EPSG 24200, JAD69 / Jamaica National Grid.
    const lambert_conic_conformal_1sp jamaica(datum_ellipsoid::clarke_1866(), {-77 * deg, 18 * deg},
                                              {250000.0, 150000.0}, 1.0);
    const point3d j = jamaica.forward({-dms(76, 56, 37.26), dms(17, 55, 55.80), 0});
    EXPECT_NEAR(j.x, 255966.582, 5e-4);
    EXPECT_NEAR(j.y, 142493.511, 5e-4);

    // EPSG 32040, NAD27 / Texas South Central, in US survey feet.
    const lambert_conic_conformal_2sp texas(datum_ellipsoid::clarke_1866(), {-99 * deg, dms(27, 50, 0)},
                                            {2000000.0 * us_foot, 0.0}, 1.0, dms(28, 23, 0), dms(30, 17, 0));
    const point3d t = texas.forward({-96 * deg, 28.5 * deg, 0});
    EXPECT_NEAR(t.x / us_foot, 2963503.913, 5e-4);
    EXPECT_NEAR(t.y / us_foot, 254759.801, 5e-4);

    // EPSG 31300, Belge 1972 / Belge Lambert 72.
    const lambert_conic_conformal_2sp_belgium belgium(datum_ellipsoid::international_1924(),
                                                      {dms(4, 21, 24.983), 90 * deg}, {150000.01, 5400088.44}, 1.0,
                                                      dms(49, 50, 0), dms(51, 10, 0));
    const point3d b = belgium.forward({dms(5, 48, 26.533), dms(50, 40, 46.461), 0});
    EXPECT_NEAR(b.x, 251763.20, 5e-3);
    EXPECT_NEAR(b.y, 153034.13, 5e-3);

    // EPSG 6201, Michigan CS27 Central zone, in US survey feet.
    const lambert_conic_conformal_2sp_michigan michigan(datum_ellipsoid::clarke_1866(),
                                                        {-dms(84, 20, 0), dms(43, 19, 0)}, {2000000.0 * us_foot, 0.0},
                                                        1.0, dms(44, 11, 0), dms(45, 42, 0));
    const point3d m = michigan.forward({-dms(83, 10, 0), dms(43, 45, 0), 0});
    EXPECT_NEAR(m.x / us_foot, 2308335.754, 5e-4);
    EXPECT_NEAR(m.y / us_foot, 160210.480, 5e-4);

    EXPECT_EQ(jamaica.method_code(), 9801);
    EXPECT_EQ(jamaica.inverse()->method_code(), -9801);
    EXPECT_EQ(jamaica.inverse()->type_code(), four_cc("rl1p"));
    EXPECT_EQ(texas.inverse()->method_name(), "Lambert Conformal Conic 2SP");
    EXPECT_EQ(belgium.type_code(), four_cc("fl2b"));
    EXPECT_EQ(michigan.inverse()->inverse()->type_code(), four_cc("fl2m"));
    EXPECT_EQ(michigan.inverse()->source_kind(), kind_projected);
}

TEST(LambertConic, AgreesWithProj)
{
    using proj_oracle::compare;
    const datum_ellipsoid grs = datum_ellipsoid::grs_1980();
    // EPSG 2154, RGF93 / Lambert-93 (2SP).
    const lambert_conic_conformal_2sp lambert93(grs, {3 * deg, 46.5 * deg}, {700000.0, 6600000.0}, 1.0, 49 * deg,
                                                44 * deg);
    compare(lambert93, "+proj=lcc +lat_0=46.5 +lon_0=3 +lat_1=49 +lat_2=44 +x_0=700000 +y_0=6600000 +ellps=GRS80",
            {-10, 15, 38, 55});
    // A southern cone, a 1SP with a scale factor and a tangent 2SP.
    const lambert_conic_conformal_2sp south(grs, {135 * deg, -32 * deg}, {1000000.0, 2000000.0}, 1.0, -28 * deg,
                                            -36 * deg);
    compare(south, "+proj=lcc +lat_0=-32 +lon_0=135 +lat_1=-28 +lat_2=-36 +x_0=1000000 +y_0=2000000 +ellps=GRS80",
            {90, 180, -80, 10});
    const lambert_conic_conformal_1sp one(datum_ellipsoid::clarke_1880_ign(), {2.337229167 * deg, 46.8 * deg},
                                          {600000.0, 2200000.0}, 0.99987742);
    compare(one,
            "+proj=lcc +lat_1=46.8 +lat_0=46.8 +lon_0=2.337229167 +k_0=0.99987742 +x_0=600000 +y_0=2200000 "
            "+a=6378249.2 +rf=293.4660212936269",
            {-170, 175, -30, 89.9});
    const lambert_conic_conformal_2sp tangent(grs, {-40 * deg, 60 * deg}, {0.0, 0.0}, 1.0, 60 * deg, 60 * deg);
    compare(tangent, "+proj=lcc +lat_0=60 +lon_0=-40 +lat_1=60 +lat_2=60 +ellps=GRS80", {-100, 20, 20, 85});

    // Belgian: PROJ drops the rotation; the same cone turned by 29.2985" / n about the apex.
    const lambert_conic_conformal_2sp_belgium belgium(datum_ellipsoid::international_1924(),
                                                      {dms(4, 21, 24.983), 90 * deg}, {150000.01, 5400088.44}, 1.0,
                                                      dms(49, 50, 0), dms(51, 10, 0));
    char lon0[48];
    std::snprintf(lon0, sizeof lon0, "%.15f",
                  (dms(4, 21, 24.983) + belgium.get_grid_rotation() / belgium.get_cone_constant()) / deg);
    compare(belgium,
            std::string("+proj=lcc +lat_0=90 +lon_0=") + lon0 +
                " +lat_1=49.8333333333333333 +lat_2=51.1666666666666667 +x_0=150000.01 +y_0=5400088.44 +ellps=intl",
            {2, 7, 49, 52});

    // West orientated: FE less the eastward distance.
    const lambert_conic_conformal_1sp_west west(grs, {10 * deg, 40 * deg}, {500000.0, 100000.0}, 0.9996);
    compare(west, "+proj=lcc +lat_1=40 +lat_0=40 +lon_0=10 +k_0=0.9996 +x_0=-500000 +y_0=100000 +axis=wnu +ellps=GRS80",
            {0, 20, 30, 50});
    EXPECT_EQ(west.get_false_origin().first, -500000.0);
    EXPECT_LT(west.forward({11 * deg, 40 * deg, 0}).x, 500000.0);
}

TEST(LambertConic, ConstantsConvergenceAndEdges)
{
    const datum_ellipsoid grs = datum_ellipsoid::grs_1980();
    // The equator as latitude of origin gives n = 1 rather than a zero cone.
    const lambert_conic_conformal_1sp equator(grs, {0.0, 0.0}, {0.0, 0.0}, 1.0);
    EXPECT_EQ(equator.get_cone_constant(), 1.0);

    // Convergence n (lambda - lambda0) everywhere, also beyond 90 degrees and south of the
    // equator (values of PROJ proj -V / GeographicLib ConicProj).
    const lambert_conic_conformal_2sp cone(grs, {0.0, 40 * deg}, {0.0, 0.0}, 1.0, 35 * deg, 65 * deg);
    const double n = cone.get_cone_constant();
    EXPECT_NEAR(cone.convergence({100 * deg, -10 * deg, 0}), n * 100 * deg, 1e-15);
    EXPECT_NEAR(cone.convergence({10 * deg, -30 * deg, 0}), cone.convergence({10 * deg, 30 * deg, 0}), 1e-15);
    EXPECT_NEAR(cone.convergence({-190 * deg, 30 * deg, 0}), n * 170 * deg, 1e-14);
    EXPECT_NEAR(cone.convergence({0.3, 0.7, 0}), cone.map_projection::convergence({0.3, 0.7, 0}), 1e-8);

    // The apex: the pole maps to (FE, FN + rF) and back to the pole.
    const point3d apex = cone.forward({0.2, std::numbers::pi / 2, 0});
    EXPECT_EQ(apex.x, 0.0);
    EXPECT_NEAR(apex.y, cone.get_false_origin_radius(), 1e-6);
    EXPECT_NEAR(cone.inverse()->forward(apex).y, std::numbers::pi / 2, 1e-12);
    // The opposite pole and points that are not numbers have no image.
    EXPECT_THROW(cone.forward({0.2, -std::numbers::pi / 2, 0}), undefined_result);
    EXPECT_THROW(cone.forward({NAN, 0.5, 0}), undefined_result);
    EXPECT_THROW(cone.inverse()->forward({NAN, 0.5, 0}), undefined_result);
    point3d batch[2] = {{0.1, 0.7, 0}, {0.1, 2.0, 0}};
    EXPECT_EQ(cone.forward_array(batch, batch, 2), 1u);
    EXPECT_TRUE(std::isnan(batch[1].x));

    // A pole as standard parallel is a problem, and no point converts.
    const lambert_conic_conformal_2sp polar(grs, {0.0, 40 * deg}, {0.0, 0.0}, 1.0, 90 * deg, 65 * deg);
    EXPECT_NE(polar.problem(), "");
    EXPECT_THROW(polar.forward({0.1, 0.7, 0}), undefined_result);
    const lambert_conic_conformal_1sp pole(grs, {0.0, -90 * deg}, {0.0, 0.0}, 1.0);
    EXPECT_NE(pole.problem(), "");

    // Michigan: K multiplies a unit scale factor and a general one, but not K itself.
    const double k = lambert_conic_conformal_2sp_michigan::michigan_factor;
    for (const auto& [k0, expected] : {std::pair{1.0, k}, {k, k}, {0.9999, 0.9999 * k}}) {
        const lambert_conic_conformal_2sp_michigan m(grs, {0.0, 40 * deg}, {0.0, 0.0}, k0, 35 * deg, 45 * deg);
        EXPECT_DOUBLE_EQ(m.get_axis_scales()[0], expected) << k0;
    }

    // The west form's orientation change restores the stored false easting.
    lambert_conic_conformal_1sp_west west(grs, {10 * deg, 40 * deg}, {500000.0, 0.0}, 1.0);
    west.set_orientation(0, true);
    EXPECT_EQ(west.get_false_origin().first, 500000.0);
    EXPECT_NEAR(west.forward({11 * deg, 40 * deg, 0}).x - 500000.0,
                -(lambert_conic_conformal_1sp_west(grs, {10 * deg, 40 * deg}, {500000.0, 0.0}, 1.0)
                      .forward({11 * deg, 40 * deg, 0})
                      .x -
                  500000.0),
                1e-6);
}

}  // namespace lambert_conic_tests
