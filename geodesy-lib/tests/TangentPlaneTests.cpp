/*
 * Checks tangent_plane, which turns longitude, latitude and height into local east, north and up
 * coordinates around an origin. The first test uses values that follow from the geometry, then
 * sends a point forward and back through the inverse. The other two compare with equivalent PROJ
 * pipelines and are compiled only when TAMSORA_HAVE_PROJ is set. Angles go in as radians, hence
 * the factor deg, with longitude first; lengths are in metres.
 */
#include "ProjOracle.h"

#include "geodesy-lib/projections/TangentPlane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>

using namespace Zel::geo2;
using proj_oracle::deg;

TEST(TangentPlane, LocalAxesFalseOriginAzimuthAndScale)
{
    const datum_ellipsoid wgs = datum_ellipsoid::wgs_84();
    const coordinate_pair origin{4 * deg, 52 * deg};
    // After the origin come the false origin, the scale, the height of the origin and the azimuth.
    const tangent_plane plain(wgs, origin, {0.0, 0.0}, 1.0, 0.0, 0.0);
    const point3d o = plain.forward({4 * deg, 52 * deg, 0});
    EXPECT_NEAR(o.x, 0.0, 1e-8);
    EXPECT_NEAR(o.y, 0.0, 1e-8);
    EXPECT_NEAR(o.z, 0.0, 1e-8);
    const point3d up = plain.forward({4 * deg, 52 * deg, 100});
    EXPECT_NEAR(up.z, 100.0, 1e-8);
    EXPECT_NEAR(std::hypot(up.x, up.y), 0.0, 1e-8);
    const point3d east = plain.forward({4.1 * deg, 52 * deg, 0});
    EXPECT_GT(east.x, 0.0);
    // The ellipsoid curves away below the plane: 0.1 degree of longitude is about 6.9 km here,
    // which puts the point some 3.7 m under it.
    EXPECT_LT(east.z, 0.0);
    // The false origin is subtracted.
    const point3d shifted = tangent_plane(wgs, origin, {1000.0, 0.0}, 1.0, 0.0, 0.0).forward({4 * deg, 52 * deg, 0});
    EXPECT_NEAR(shifted.x, -1000.0, 1e-8);
    // A quarter turn: (e, n) becomes (-n, e); the scale multiplies all three.
    const tangent_plane turned(wgs, origin, {0.0, 0.0}, 2.0, 0.0, 90 * deg);
    const point3d t = turned.forward({4.1 * deg, 52 * deg, 0});
    EXPECT_NEAR(t.x, -2 * east.y, 1e-6);
    EXPECT_NEAR(t.y, 2 * east.x, 1e-6);
    EXPECT_NEAR(t.z, 2 * east.z, 1e-6);
    // The turn and the scale are the same everywhere on the plane, so the points passed in are
    // arbitrary.
    EXPECT_EQ(turned.convergence({0.3, 0.2, 0}), 90 * deg);
    EXPECT_EQ(turned.line_scale({0.3, 0.2, 0}, {0.1, 0.1, 0}), 2.0);
    EXPECT_EQ(turned.method_code(), 9995);
    EXPECT_EQ(turned.inverse()->type_code(), four_cc("rtan"));
    // A notified change takes effect at once, in the reverse as well.
    tangent_plane changed(wgs, origin, {0.0, 0.0}, 1.0, 0.0, 0.0);
    changed.set_false_origin({500.0, 0.0}, true);
    EXPECT_NEAR(changed.forward({4 * deg, 52 * deg, 0}).x, -500.0, 1e-8);
    const point3d g{4.3 * deg, 51.8 * deg, 35.0};
    const point3d back = changed.inverse()->forward(changed.forward(g));
    // Longitude and latitude are compared in radians; 1e-12 is a few micrometres on the ground.
    EXPECT_NEAR(back.x, g.x, 1e-12);
    EXPECT_NEAR(back.y, g.y, 1e-12);
    EXPECT_NEAR(back.z, g.z, 1e-6);
}

#if TAMSORA_HAVE_PROJ
TEST(TangentPlane, AgreesWithProj)
{
    const datum_ellipsoid grs = datum_ellipsoid::grs_1980();
    const tangent_plane plane(grs, {-70 * deg, -33 * deg}, {0.0, 0.0}, 1.0, 500.0, 0.0);
    PJ_CONTEXT* context = proj_context_create();
    // The peer goes from geographic to geocentric coordinates with cart, then to local axes with
    // topocentric; h_0 matches the 500 given to the plane.
    PJ* peer = proj_create(context, "+proj=pipeline +step +proj=cart +ellps=GRS80 +step +proj=topocentric "
                                    "+ellps=GRS80 +lon_0=-70 +lat_0=-33 +h_0=500");
    ASSERT_NE(peer, nullptr);
    for (const point3d g : {point3d{-70.2 * deg, -33.1 * deg, 10.0}, point3d{-69.5 * deg, -32.5 * deg, 3000.0},
                            point3d{-75 * deg, -40 * deg, 0.0}}) {
        // The pipeline takes radians, so the point goes in unconverted, and the fourth value, the
        // time, plays no part.
        const PJ_COORD expected = proj_trans(peer, PJ_FWD, proj_coord(g.x, g.y, g.z, 0));
        const point3d p = plane.forward(g);
        EXPECT_NEAR(p.x, expected.xyz.x, 1e-4);
        EXPECT_NEAR(p.y, expected.xyz.y, 1e-4);
        EXPECT_NEAR(p.z, expected.xyz.z, 1e-4);
    }
    proj_destroy(peer);
    proj_context_destroy(context);
}
#endif

#if TAMSORA_HAVE_PROJ
// The scale-dividing form: the point k0 times as high, the plane divided by k0; PROJ's affine
// steps around cart and topocentric do the same, both ways.
TEST(TangentPlane, ScaleDividingFormAgreesWithProj)
{
    struct set_up {
        double lon0, lat0, fe, fn, k0, h0, azimuth;  // degrees, metres
    };
    const datum_ellipsoid grs = datum_ellipsoid::grs_1980();
    PJ_CONTEXT* context = proj_context_create();
    // The set-ups cover scales below, above and equal to 1, a negative azimuth and one past 180
    // degrees.
    for (const set_up s : {set_up{4, 52, 1000, -2000, 0.9996, 45.5, 30}, set_up{151, -33, 0, 0, 1.0004, 2500, -12},
                           set_up{-150, 60, 500, 700, 1.0, 0.0, 181}}) {
        const tangent_plane plane(grs, {s.lon0 * deg, s.lat0 * deg}, {s.fe, s.fn}, s.k0, s.h0, s.azimuth * deg,
                                  tangent_scale::divides);
        // The turn and the division by k0 share one matrix, x = c e - n n' and y = n e + c n',
        // where n' is the northing. At 90 degrees and k0 = 1 this gives (-n', e), as in the first
        // test.
        const double c = std::cos(s.azimuth * deg) / s.k0, n = std::sin(s.azimuth * deg) / s.k0;
        char definition[600];
        // The order of the steps matters: the height is multiplied by k0 before cart (3000 m at
        // 0.9996 enters as 2998.8), the false origin is subtracted before the turn, and the last
        // step divides all three axes. The format %.17g lets each double survive the trip through
        // text unchanged.
        std::snprintf(definition, sizeof definition,
                      "+proj=pipeline +step +proj=affine +s33=%.17g +step +proj=cart +ellps=GRS80 +step "
                      "+proj=topocentric +ellps=GRS80 +lon_0=%.17g +lat_0=%.17g +h_0=%.17g +step +proj=affine "
                      "+xoff=%.17g +yoff=%.17g +step +proj=affine +s11=%.17g +s12=%.17g +s21=%.17g +s22=%.17g "
                      "+s33=%.17g",
                      s.k0, s.lon0, s.lat0, s.h0, -s.fe, -s.fn, c, -n, n, c, 1.0 / s.k0);
        PJ* peer = proj_create(context, definition);
        ASSERT_NE(peer, nullptr) << definition;
        const auto inverse = plane.inverse();
        for (const point3d g : {point3d{(s.lon0 - 0.2) * deg, (s.lat0 - 0.1) * deg, 10.0},
                                point3d{(s.lon0 + 0.5) * deg, (s.lat0 + 0.5) * deg, 3000.0},
                                point3d{(s.lon0 + 3) * deg, (s.lat0 - 4) * deg, -50.0}}) {
            const PJ_COORD expected = proj_trans(peer, PJ_FWD, proj_coord(g.x, g.y, g.z, 0));
            const point3d p = plane.forward(g);
            EXPECT_NEAR(p.x, expected.xyz.x, 1e-4);
            EXPECT_NEAR(p.y, expected.xyz.y, 1e-4);
            EXPECT_NEAR(p.z, expected.xyz.z, 1e-4);
            const PJ_COORD back = proj_trans(peer, PJ_INV, expected);
            // The inverse starts from the plane's own result, PROJ's from its own, so the two ways
            // back are independent; the height is also compared with the starting point.
            const point3d q = inverse->forward(p);
            EXPECT_NEAR(q.x, back.lpz.lam, 1e-11);
            EXPECT_NEAR(q.y, back.lpz.phi, 1e-11);
            EXPECT_NEAR(q.z, back.lpz.z, 1e-4);
            EXPECT_NEAR(q.z, g.z, 1e-4);
        }
        // Each set-up has its own peer, released before the context they share.
        proj_destroy(peer);
    }
    proj_context_destroy(context);
}
#endif
