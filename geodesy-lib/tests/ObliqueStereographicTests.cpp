/*
 * Checks the oblique stereographic projection against a worked example, against PROJ around a
 * northern and a southern origin, and against the numerical convergence and scale of its base
 * class. Angles are in radians with longitude in x, and grid values are in metres. The last checks
 * cover input that has no image and must throw.
 */
#include "ProjOracle.h"

#include "geodesy-lib/projections/ObliqueStereographic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace Zel::geo2;
using proj_oracle::deg;

TEST(ObliqueStereographic, GuidanceNoteExampleAndProj)
{
    // EPSG 28992, Amersfoort / RD New.
    const double lat0 = (52 + 9 / 60.0 + 22.178 / 3600) * deg, lon0 = (5 + 23 / 60.0 + 15.5 / 3600) * deg;
    const stereographic rd(datum_ellipsoid::bessel_1841(), {lon0, lat0}, {155000.0, 463000.0}, 0.9999079);
    // Both values come from the ellipsoid and the origin's latitude before any point is projected.
    // Checking them first separates a wrong conformal sphere from a wrong plane formula.
    EXPECT_NEAR(rd.get_sphere_radius(), 6382644.571, 5e-4);
    EXPECT_NEAR(rd.get_exponent(), 1.000475857, 5e-10);
    const point3d p = rd.forward({6 * deg, 53 * deg, 0});
    EXPECT_NEAR(p.x, 196105.283, 5e-4);
    EXPECT_NEAR(p.y, 557057.739, 5e-4);
    const point3d back = rd.inverse()->forward(p);
    EXPECT_NEAR(back.x, 6 * deg, 1e-12);
    EXPECT_NEAR(back.y, 53 * deg, 1e-12);
    EXPECT_EQ(rd.method_code(), 9809);
    EXPECT_EQ(rd.inverse()->type_code(), four_cc("rost"));
    proj_oracle::compare(rd,
                         "+proj=sterea +lat_0=52.15616055555555 +lon_0=5.38763888888889 +k=0.9999079 +x_0=155000 "
                         "+y_0=463000 +ellps=bessel",
                         {-20, 30, 35, 70});
    // Southern origin, and points more than 90 degrees of longitude away, which the one-argument
    // arctangent would put in the wrong quadrant.
    const stereographic south(datum_ellipsoid::grs_1980(), {-60 * deg, -40 * deg}, {1000.0, 2000.0}, 1.0);
    proj_oracle::compare(south, "+proj=sterea +lat_0=-40 +lon_0=-60 +k=1 +x_0=1000 +y_0=2000 +ellps=GRS80",
                         {-90, -30, -80, 0});
    // This point lies 60 - (-60) = 120 degrees east of the origin's meridian, so the round trip
    // depends on the full-circle arctangent.
    const point3d far{60 * deg, -50 * deg, 0};
    const point3d far_back = south.inverse()->forward(south.forward(far));
    EXPECT_NEAR(far_back.x, far.x, 1e-11);
    EXPECT_NEAR(far_back.y, far.y, 1e-11);
}

TEST(ObliqueStereographic, OriginConvergenceAndScale)
{
    const stereographic s(datum_ellipsoid::grs_1980(), {20 * deg, 50 * deg}, {100.0, 200.0}, 0.9999);
    const point3d o = s.forward({20 * deg, 50 * deg, 0});
    EXPECT_NEAR(o.x, 100.0, 1e-9);
    EXPECT_NEAR(o.y, 200.0, 1e-9);
    const point3d back = s.inverse()->forward({100.0, 200.0, 3.0});
    EXPECT_NEAR(back.x, 20 * deg, 1e-15);
    EXPECT_NEAR(back.y, 50 * deg, 1e-15);
    // At the origin the scale must equal the factor given to the constructor, and grid north must
    // coincide with true north.
    EXPECT_NEAR(s.point_scale({20 * deg, 50 * deg, 0}).first, 0.9999, 1e-12);
    EXPECT_NEAR(s.convergence({20 * deg, 50 * deg, 0}), 0.0, 1e-15);
    const point3d q{25 * deg, 55 * deg, 0};
    // The qualified call bypasses the override and runs the base class version, which gives an
    // independent value for the closed formula. The looser tolerances allow for numerical
    // derivatives.
    EXPECT_NEAR(s.convergence(q), s.map_projection::convergence(q), 5e-8);
    EXPECT_NEAR(s.point_scale(q).first, s.map_projection::point_scale(q).first, 1e-8);
    // Points that are not numbers, and the pole of the Gauss sphere opposite the origin's, have
    // no image.
    EXPECT_THROW(s.forward({NAN, 0.5, 0}), undefined_result);
    // With the origin at the north pole the opposite point is the south pole, where the projection
    // runs to infinity. The longitude of 0.3 has no influence there.
    const stereographic polar(datum_ellipsoid::grs_1980(), {0.0, 90 * deg}, {0.0, 0.0}, 1.0);
    EXPECT_THROW(polar.forward({0.3, -90 * deg, 0}), undefined_result);
}
