// Convergence and point scale of the projections against PROJ's proj_factors (numerical
// derivatives, so agreement is to about 1e-8): the convergence of every method, both scales of
// the conformal ones (the others give their scales along the grid axes, PROJ along the graticule).
#include "ProjOracle.h"

#include "geodesy-lib/projections/Albers.h"
#include "geodesy-lib/projections/Cassini.h"
#include "geodesy-lib/projections/HotineObliqueMercator.h"
#include "geodesy-lib/projections/LambertAzimuthal.h"
#include "geodesy-lib/projections/LambertConic.h"
#include "geodesy-lib/projections/ObliqueStereographic.h"
#include "geodesy-lib/projections/PolarStereographic.h"
#include "geodesy-lib/projections/Polyconic.h"

#include <gtest/gtest.h>
#include <tamsora/Oracle.h>

#include <functional>
#include <memory>
#include <cmath>
#include <random>

using namespace Zel::geo2;
using proj_oracle::deg;

namespace {

struct factors_case {
    const char* name;
    std::function<std::unique_ptr<map_projection>()> make;
    const char* proj;
    proj_oracle::area where;
    bool conformal;
};

const datum_ellipsoid grs = datum_ellipsoid::grs_1980();

}  // namespace

TEST(ProjectionFactors, ConvergenceAndScaleAgreeWithProj)
{
#if TAMSORA_HAVE_PROJ
    const factors_case cases[] = {
        {"lcc 2sp",
         [] {
             return std::make_unique<lambert_conic_conformal_2sp>(grs, coordinate_pair{3 * deg, 46.5 * deg},
                                                                  coordinate_pair{700000.0, 6600000.0}, 1.0,
                                                                  49 * deg, 44 * deg);
         },
         "+proj=lcc +lat_0=46.5 +lon_0=3 +lat_1=49 +lat_2=44 +x_0=700000 +y_0=6600000 +ellps=GRS80",
         {-5, 10, 41, 52},
         true},
        {"lcc 2sp south",
         [] {
             return std::make_unique<lambert_conic_conformal_2sp>(grs, coordinate_pair{-60 * deg, -30 * deg},
                                                                  coordinate_pair{0.0, 0.0}, 1.0, -20 * deg,
                                                                  -40 * deg);
         },
         "+proj=lcc +lat_0=-30 +lon_0=-60 +lat_1=-20 +lat_2=-40 +ellps=GRS80", {-80, -40, -50, -10}, true},
        {"polar stereographic",
         [] {
             return std::make_unique<polar_stereographic>(grs, coordinate_pair{0.0, 90 * deg},
                                                          coordinate_pair{2000000.0, 2000000.0}, 0.994);
         },
         "+proj=stere +lat_0=90 +lon_0=0 +k_0=0.994 +x_0=2000000 +y_0=2000000 +ellps=GRS80", {-179, 179, 60, 89},
         true},
        {"oblique stereographic",
         [] {
             return std::make_unique<stereographic>(grs, coordinate_pair{5.3876 * deg, 52.1562 * deg},
                                                    coordinate_pair{155000.0, 463000.0}, 0.9999079);
         },
         "+proj=sterea +lat_0=52.1562 +lon_0=5.3876 +k=0.9999079 +x_0=155000 +y_0=463000 +ellps=GRS80",
         {3, 8, 50, 54},
         true},
        {"hotine b",
         [] {
             return std::make_unique<hotine_oblique_mercator>(
                 grs, hotine_oblique_mercator::variant_b, coordinate_pair{115 * deg, 4 * deg},
                 coordinate_pair{590476.87, 442857.65}, 0.99984, 53.3158 * deg, 53.1301 * deg);
         },
         "+proj=omerc +lat_0=4 +lonc=115 +alpha=53.3158 +gamma=53.1301 +k=0.99984 +x_0=590476.87 +y_0=442857.65 "
         "+ellps=GRS80",
         {109, 120, 0, 8},
         true},
        {"albers",
         [] {
             return std::make_unique<albers_equal_area>(grs, coordinate_pair{-96 * deg, 23 * deg},
                                                        coordinate_pair{0.0, 0.0}, 1.0, 29.5 * deg, 45.5 * deg);
         },
         "+proj=aea +lat_0=23 +lon_0=-96 +lat_1=29.5 +lat_2=45.5 +ellps=GRS80", {-125, -67, 24, 50}, false},
        {"lambert azimuthal",
         [] {
             return std::make_unique<lambert_azimuthal_equal_area>(grs, coordinate_pair{10 * deg, 52 * deg},
                                                                   coordinate_pair{4321000.0, 3210000.0}, 1.0);
         },
         "+proj=laea +lat_0=52 +lon_0=10 +x_0=4321000 +y_0=3210000 +ellps=GRS80", {-10, 40, 35, 70}, false},
        {"cassini",
         [] {
             return std::make_unique<cassini_soldner>(grs, coordinate_pair{-61.33 * deg, 10.44 * deg},
                                                      coordinate_pair{430000.0, 325000.0}, 1.0);
         },
         "+proj=cass +lat_0=10.44 +lon_0=-61.33 +x_0=430000 +y_0=325000 +ellps=GRS80", {-63, -59, 9, 12}, false},
        {"polyconic",
         [] {
             return std::make_unique<american_polyconic>(grs, coordinate_pair{-54 * deg, 0.0},
                                                         coordinate_pair{5000000.0, 10000000.0}, 1.0);
         },
         "+proj=poly +lat_0=0 +lon_0=-54 +x_0=5000000 +y_0=10000000 +ellps=GRS80", {-74, -34, -34, 6}, false},
    };
    for (const factors_case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<map_projection> p = c.make();
        PJ_CONTEXT* context = proj_context_create();
        PJ* peer = proj_create(context, c.proj);
        ASSERT_NE(peer, nullptr);
        std::mt19937_64 random(151);
        std::uniform_real_distribution<double> lon(c.where.west, c.where.east), lat(c.where.south, c.where.north);
        for (int i = 0; i < 60; ++i) {
            const point3d g{lon(random) * deg, lat(random) * deg, 0.0};
            const PJ_FACTORS f = proj_factors(peer, proj_coord(g.x, g.y, 0, 0));
            // The numerical convergence of the projection base reads a grid step of 0.1 mm over
            // about 6 m, so below 2e-5 rad it may answer 0.
            const double tolerance = std::fabs(f.meridian_convergence) < 2e-5 ? 2e-5 : 2e-7;
            EXPECT_NEAR(p->convergence(g), f.meridian_convergence, tolerance) << g.x / deg << " " << g.y / deg;
            const auto [along_parallel, along_meridian] = p->point_scale(g);
            if (c.conformal) {
                EXPECT_NEAR(along_parallel, f.parallel_scale, 1e-8) << g.x / deg << " " << g.y / deg;
                EXPECT_NEAR(along_meridian, f.meridional_scale, 1e-8) << g.x / deg << " " << g.y / deg;
            }
        }
        proj_destroy(peer);
        proj_context_destroy(context);
    }
#else
    TAMSORA_ORACLE_MISSING("PROJ not found");
#endif
}
