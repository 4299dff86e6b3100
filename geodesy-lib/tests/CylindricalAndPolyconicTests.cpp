/*
 * Checks the Cassini, polyconic, equidistant cylindrical, plate carrée and Bonne projections
 * against published coordinates, closed formulas and PROJ. A test builds a forward projection,
 * sends it longitude and latitude in radians, and takes the inverse from that same object, so both
 * directions share one set of parameters. proj_oracle::compare gets the projection, the matching
 * PROJ definition and a box in degrees ordered west, east, south, north. The blocks that call PROJ
 * or GeographicLib themselves depend on the TAMSORA_HAVE_ macros; the assertions outside them need
 * neither macro.
 */
#include "ProjOracle.h"

#include "geodesy-lib/projections/Bonne.h"
#include "geodesy-lib/projections/Cassini.h"
#include "geodesy-lib/projections/EquidistantCylindrical.h"
#include "geodesy-lib/projections/Polyconic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <numbers>
#include <random>

#if TAMSORA_HAVE_GEOGRAPHICLIB
#include <GeographicLib/Geodesic.hpp>
#endif

using namespace Zel::geo2;
using proj_oracle::deg;

TEST(Cassini, GuidanceNoteExampleAndProj)
{
    // EPSG 30200, Trinidad 1903 / Trinidad Grid, in Clarke's links.
    const datum_ellipsoid clarke_links("Clarke 1858 (links)", 20926348.0 / 0.66, 294.2606763692654);
    // Longitudes are positive east, so 61°20' W is negated as a whole; negating the degrees alone
    // would give -60°40'.
    const double lat0 = (10 + 26 / 60.0 + 30 / 3600.0) * deg, lon0 = -(61 + 20 / 60.0) * deg;
    // The origin pair is longitude first, then latitude. The false origin is in the unit of the
    // ellipsoid's axis, here links: 20926348 / 0.66 = 31706587.88, the same number that the PROJ
    // definition below receives as +a.
    const cassini_soldner trinidad(clarke_links, {lon0, lat0}, {430000.0, 325000.0}, 1.0);
    const point3d p = trinidad.forward({-62 * deg, 10 * deg, 0});
    // The published results have two decimals, so half a unit of the last one, 0.005, is the
    // tightest tolerance they can support.
    EXPECT_NEAR(p.x, 66644.94, 5e-3);
    EXPECT_NEAR(p.y, 82536.22, 5e-3);
    const point3d back = trinidad.inverse()->forward(p);
    EXPECT_NEAR(back.x, -62 * deg, 1e-11);
    EXPECT_NEAR(back.y, 10 * deg, 1e-11);
    EXPECT_EQ(trinidad.method_code(), 9806);
    EXPECT_EQ(trinidad.inverse()->type_code(), four_cc("rcas"));
    proj_oracle::compare(trinidad,
                         "+proj=cass +lat_0=10.44166666666667 +lon_0=-61.33333333333333 +x_0=430000 +y_0=325000 "
                         "+a=31706587.87878788 +rf=294.2606763692654",
                         {-81.3, -41.3, -89.9, 89.9});
    // An origin in the southern hemisphere with small, unequal false coordinates, so that a
    // swapped axis or a lost latitude sign shows up.
    const cassini_soldner south(datum_ellipsoid::grs_1980(), {150 * deg, -30 * deg}, {100.0, 200.0}, 1.0);
    proj_oracle::compare(south, "+proj=cass +lat_0=-30 +lon_0=150 +x_0=100 +y_0=200 +ellps=GRS80",
                         {130, 170, -89.9, 89.9});
#if TAMSORA_HAVE_PROJ
    // Both follow the same truncated series, whose inverse drifts away from the central meridian
    // (round trips within 1.2e-12 rad to 20 degrees, 7e-11 rad at 30, 3.5e-7 rad at 45): beyond 20
    // degrees the forward alone is compared, to 90 degrees either side.
    PJ_CONTEXT* context = proj_context_create();
    // proj_create returns null for a definition it cannot use, so the check has to come before the
    // loop hands the pointer to proj_trans.
    PJ* peer = proj_create(context, "+proj=cass +lat_0=-30 +lon_0=150 +x_0=100 +y_0=200 +ellps=GRS80");
    ASSERT_NE(peer, nullptr);
    std::mt19937_64 random(37);
    // 60.01 to 239.99 is 150 ± 89.99 degrees, which stays just inside the 90 degrees where forward
    // throws. Longitudes above 180 go to both libraries without being normalised.
    std::uniform_real_distribution<double> lon(60.01, 239.99), lat(-89.9, 89.9);
    for (int i = 0; i < 1000; ++i) {
        const point3d g{lon(random) * deg, lat(random) * deg, 0.0};
        // For a bare +proj definition proj_trans takes longitude and latitude in radians, so the
        // same g serves both libraries unconverted.
        const PJ_COORD e = proj_trans(peer, PJ_FWD, proj_coord(g.x, g.y, 0, 0));
        const point3d ours = south.forward(g);
        ASSERT_LE(std::hypot(ours.x - e.xy.x, ours.y - e.xy.y), 1e-4) << g.x / deg << " " << g.y / deg;
    }
    proj_destroy(peer);
    proj_context_destroy(context);
#endif
    // The central meridian: x = 0, y = the arc from the latitude of origin.
    EXPECT_NEAR(south.forward({150 * deg, -30 * deg, 0}).y, 200.0, 1e-9);
    // 90 degrees from the central meridian is undefined, a little beyond is not.
    EXPECT_THROW(south.forward({240 * deg, -30 * deg, 0}), undefined_result);
    // 240 degrees is 150 + 90. A point 5e-9 rad further is still refused and one 2e-8 rad further
    // is accepted, so the edge of the refused band must stay between these two offsets.
    EXPECT_THROW(south.forward({240 * deg + 5e-9, -30 * deg, 0}), undefined_result);
    EXPECT_NO_THROW(south.forward({240 * deg + 2e-8, -30 * deg, 0}));
}

TEST(Polyconic, AgreesWithProjBeyondNinetyDegrees)
{
    // EPSG 5880, SIRGAS 2000 / Brazil Polyconic.
    const american_polyconic brazil(datum_ellipsoid::grs_1980(), {-54 * deg, 0.0}, {5000000.0, 10000000.0}, 1.0);
    proj_oracle::compare(brazil, "+proj=poly +lat_0=0 +lon_0=-54 +x_0=5000000 +y_0=10000000 +ellps=GRS80",
                         {-80, -30, -35, 6});
    EXPECT_EQ(brazil.method_code(), 9818);
    EXPECT_EQ(brazil.inverse()->type_code(), four_cc("rapc"));
    // The origin latitude of 30 degrees shifts the northings by a meridian arc, which the
    // Brazilian case with its origin on the equator does not exercise.
    const american_polyconic wide(datum_ellipsoid::clarke_1866(), {-96 * deg, 30 * deg}, {0.0, 0.0}, 1.0);
    proj_oracle::compare(wide, "+proj=poly +lat_0=30 +lon_0=-96 +ellps=clrk66", {-96 - 70, -96 + 70, 15, 75});
    // 90 degrees from the central meridian and beyond are ordinary points of the forward
    // (cct +proj=poly +lat_0=30 +lon_0=-96 +ellps=clrk66).
#if TAMSORA_HAVE_PROJ
    PJ_CONTEXT* context = proj_context_create();
    PJ* peer = proj_create(context, "+proj=poly +lat_0=30 +lon_0=-96 +ellps=clrk66");
    // The longitude differences from -96 are 90, 120 and -120 degrees. The last point is given as
    // -216, outside ±180, so the forward has to take it as it stands.
    for (const point3d q :
         {point3d{-6 * deg, 40 * deg, 0}, point3d{24 * deg, 55 * deg, 0}, point3d{-216 * deg, 20 * deg, 0}}) {
        const PJ_COORD expected = proj_trans(peer, PJ_FWD, proj_coord(q.x, q.y, 0, 0));
        const point3d p = wide.forward(q);
        EXPECT_NEAR(p.x, expected.xy.x, 1e-4);
        EXPECT_NEAR(p.y, expected.xy.y, 1e-4);
    }
    proj_destroy(peer);
    proj_context_destroy(context);
#endif
    // The equator and the origin.
    EXPECT_NEAR(wide.forward({-86 * deg, 0.0, 0}).x, 6378206.4 * 10 * deg, 1e-6);
    // The false origin is zero here, so the projection's origin must land on (0, 0).
    const point3d o = wide.forward({-96 * deg, 30 * deg, 0});
    EXPECT_NEAR(o.x, 0.0, 1e-9);
    EXPECT_NEAR(o.y, 0.0, 1e-9);
}

// Far from the central meridian Newton from Y / a wanders off; the inverse still finds the
// latitude, round trips and agrees with PROJ's poly inverse wherever that one round trips.
TEST(Polyconic, InverseConvergesFarFromTheCentralMeridian)
{
    // The false easting of 500000 with a zero false northing makes the inverse remove an offset
    // from one axis before it starts solving for the latitude.
    const american_polyconic wide(datum_ellipsoid::clarke_1866(), {-96 * deg, 30 * deg}, {500000.0, 0.0}, 1.0);
    const auto back = wide.inverse();
#if TAMSORA_HAVE_PROJ
    PJ_CONTEXT* context = proj_context_create();
    PJ* peer = proj_create(context, "+proj=poly +lat_0=30 +lon_0=-96 +x_0=500000 +ellps=clrk66");
    // Counts the points where PROJ's inverse was good enough to compare with, since the filter in
    // the loop may drop some.
    int compared = 0;
#endif
    int checked = 0;
    // The differences cover nearly the full turn on both sides. Added to -96 they leave ±180: -96
    // - 179.5 = -275.5.
    for (const double dl :
         {-179.5, -150.0, -120.0, -95.0, -85.0, -70.0, 70.0, 80.0, 88.0, 100.0, 135.0, 170.0, 179.9}) {
        // 0.3 degrees is close to the equator, where the polyconic's parallel radius, N times the
        // cotangent of the latitude, grows very large.
        for (const double lat : {-85.0, -60.0, -30.0, -5.0, 0.3, 10.0, 45.0, 70.0, 89.0}) {
            SCOPED_TRACE(testing::Message() << dl << " " << lat);
            const point3d g{(-96 + dl) * deg, lat * deg, 0};
            const point3d p = wide.forward(g);
            point3d q;
            ASSERT_NO_THROW(q = back->forward(p));
            EXPECT_NEAR(q.y, g.y, 1e-10);
            // Longitudes are compared modulo a full turn: for an input of -275.5 degrees the
            // answer 84.5 is the same meridian, and remainder reduces the difference of 360
            // degrees to 0. A plain difference would fail there.
            EXPECT_NEAR(std::remainder(q.x - g.x, 2 * std::numbers::pi), 0.0, 1e-10);
            ++checked;
#if TAMSORA_HAVE_PROJ
            // A failed proj_trans gives HUGE_VAL coordinates, which the isfinite test below
            // filters out. A finite but wrong latitude is caught by sending the result forward
            // again and requiring it to land within 0.1 mm of p.
            const PJ_COORD theirs = proj_trans(peer, PJ_INV, proj_coord(p.x, p.y, 0, 0));
            const PJ_COORD again = proj_trans(peer, PJ_FWD, theirs);
            // Only where PROJ's inverse reproduces the grid point through its own forward.
            if (std::isfinite(theirs.lp.phi) && std::hypot(again.xy.x - p.x, again.xy.y - p.y) < 1e-4) {
                EXPECT_NEAR(q.y, theirs.lp.phi, 1e-10);
                EXPECT_NEAR(std::remainder(q.x - theirs.lp.lam, 2 * std::numbers::pi), 0.0, 1e-10);
                ++compared;
            }
#endif
        }
    }
    // 13 longitude differences times 9 latitudes, 117 points; the lists and this product have to
    // change together.
    EXPECT_EQ(checked, 13 * 9);
#if TAMSORA_HAVE_PROJ
    // Without this the test would also pass if the filter had rejected every PROJ result and
    // nothing had been compared.
    EXPECT_GT(compared, 0);
    proj_destroy(peer);
    proj_context_destroy(context);
#endif
}

TEST(EquidistantCylindrical, EllipsoidalNorthingsAreMeridianArcs)
{
    // EPSG 4087, WGS 84 / World Equidistant Cylindrical.
    const datum_ellipsoid wgs = datum_ellipsoid::wgs_84();
    const equidistant_cylindrical world(wgs, 0.0, 0.0, {0.0, 0.0});
    // On the equator x is the radius times the longitude: 6378137 * 10 * pi / 180 = 1113194.908.
    // The northing is the meridian arc from the equator to 55 degrees.
    const point3d p = world.forward({10 * deg, 55 * deg, 0});
    EXPECT_NEAR(p.x, 1113194.908, 5e-4);
    // GeographicLib's meridian distance (GeodSolve); the Guidance Note prints 6097230.31.
    EXPECT_NEAR(p.y, 6097230.313, 5e-4);
    EXPECT_EQ(world.method_code(), 1028);
    EXPECT_EQ(world.inverse()->type_code(), four_cc("redc"));
    const equidistant_cylindrical shifted(wgs, {5 * deg, 30 * deg}, {1000.0, 2000.0}, 1.0);
    // The latitude of the origin pair sets the parallel whose radius scales the eastings. Its
    // radius is a * cos(phi) / sqrt(1 - e² * sin²(phi)), and sin²(30°) = 1/4 gives the division by
    // 4.
    EXPECT_NEAR(shifted.get_parallel_radius(),
                6378137.0 * std::cos(30 * deg) / std::sqrt(1 - wgs.eccentricity_squared / 4), 1e-6);
#if TAMSORA_HAVE_GEOGRAPHICLIB
    const GeographicLib::Geodesic geodesic(wgs.semi_major_axis, 1 / 298.257223563);
    std::mt19937_64 random(1028);
    std::uniform_real_distribution<double> lat(-90, 90), lon(-180, 180);
    for (int i = 0; i < 200; ++i) {
        const double phi = lat(random), lambda = lon(random);
        double s12;
        // Geodesic takes degrees, latitude before longitude. Both points lie on meridian 5, so the
        // geodesic from the equator to phi is the meridian arc itself.
        geodesic.Inverse(0, 5, phi, 5, s12);
        const point3d g = shifted.forward({lambda * deg, phi * deg, 0});
        // s12 is a distance and has no sign, while the northing is negative south of the equator,
        // hence the absolute value. Subtracting just the false northing works because northings
        // count from the equator, not from the 30 degree parallel.
        EXPECT_NEAR(std::fabs(g.y - 2000.0), s12, 1e-4) << phi;
        const point3d back = shifted.inverse()->forward(g);
        EXPECT_NEAR(back.y, phi * deg, 1e-12);
        EXPECT_NEAR(std::remainder(back.x - lambda * deg, 2 * std::numbers::pi), 0.0, 1e-12);
    }
#endif
    // At 90 degrees the parallel shrinks to a point and no longitude could be recovered.
    // Construction still succeeds: problem() names the trouble and forward refuses.
    const equidistant_cylindrical polar(wgs, 0.0, 90 * deg, {0.0, 0.0});
    EXPECT_NE(polar.problem(), "");
    EXPECT_THROW(polar.forward({0.1, 0.1, 0}), undefined_result);
    // 2e7 m is about twice the equator-to-pole arc of 10001966 m, so no latitude belongs to this
    // northing.
    EXPECT_THROW(world.inverse()->forward({0.0, 2e7, 0}), undefined_result);
}

TEST(EquidistantCylindrical, SphericalFormAgreesWithProj)
{
    const datum_ellipsoid wgs = datum_ellipsoid::wgs_84();
    // This form takes the standard parallel, 30 degrees, apart from the origin, so the latitude of
    // origin can differ from it.
    const equidistant_cylindrical_spherical s(wgs, {5 * deg, 10 * deg}, 30 * deg, {100.0, 200.0}, 1.0);
    const double r = s.get_auxiliary_sphere_radius();
    // The sphere's radius is the Gaussian radius sqrt(M * N) at the standard parallel; 0.5 is the
    // sine of 30 degrees.
    EXPECT_NEAR(r, std::sqrt(wgs.meridian_radius_from_sine(0.5) * wgs.prime_vertical_radius_from_sine(0.5)), 1e-6);
    char radius[64];
    std::snprintf(radius, sizeof radius, "%.6f", r);
    proj_oracle::compare(s, std::string("+proj=eqc +lat_ts=30 +lat_0=10 +lon_0=5 +x_0=100 +y_0=200 +R=") + radius,
                         {-175, 180, -89, 89});
    // The inverse reports the forward's method code with the sign changed.
    EXPECT_EQ(s.inverse()->method_code(), -1029);
    // A datum sphere: its radius, one radian of longitude is R metres.
    const equidistant_cylindrical_spherical unit(datum_sphere("sphere", 6371007.0), {0.0, 0.0}, {0.0, 0.0}, 1.0);
    EXPECT_NEAR(unit.forward({1.0, 0.0, 0}).x, 6371007.0, 1e-6);
    // The second scale runs along the meridian and is exactly 1. The first runs along the
    // parallel: at 60 degrees it is cos(30°) / cos(60°) = 0.866 / 0.5 = 1.732.
    EXPECT_EQ(s.point_scale({0.0, 60 * deg, 0}).second, 1.0);
    EXPECT_NEAR(s.point_scale({0.0, 60 * deg, 0}).first, std::cos(30 * deg) / std::cos(60 * deg), 1e-12);
}

TEST(PlateCarree, CopiesEveryPoint)
{
    const plate_carree p(datum_ellipsoid::wgs_84());
    const auto r = p.inverse();
    // 7.0 is beyond a half turn and 2.0 beyond the pole, so exact equality also shows that nothing
    // is wrapped, range checked or rounded.
    for (const point3d q : {point3d{7.0, 2.0, 3.0}, point3d{-0.5, 0.25, -1.0}}) {
        EXPECT_EQ(p.forward(q), q);
        EXPECT_EQ(r->forward(q), q);
    }
    EXPECT_EQ(p.method_code(), 9825);
    EXPECT_EQ(r->type_code(), four_cc("rppc"));
    EXPECT_EQ(r->inverse()->type_code(), four_cc("fppc"));
    EXPECT_EQ(p.convergence({1.0, 0.5, 0}), 0.0);
    EXPECT_EQ(reverse_plate_carree(datum_sphere("s", 6371000.0)).forward({1.0, 2.0, 3.0}), (point3d{1.0, 2.0, 3.0}));
}

TEST(Bonne, AgreesWithProj)
{
    const datum_ellipsoid bessel("Bessel 1841", 6377397.155, 299.1528128);
    const double lat0 = 39.6666666666667 * deg, lon0 = -8.13190611111111 * deg;
    // EPSG 5017, Lisbon 1890 / Portugal Bonne New: westing and southing.
    const bonne portugal(bessel, {lon0, lat0}, {0.0, 0.0}, projection_orientation_south);
    EXPECT_EQ(portugal.method_code(), 9828);
    EXPECT_EQ(portugal.inverse()->type_code(), four_cc("rbon"));
    proj_oracle::compare(portugal,
                         "+proj=bonne +lat_1=39.6666666666667 +lon_0=-8.13190611111111 +ellps=bessel +axis=wsu",
                         {-10, -6, 36.5, 42.5});
    // A point north-east of the origin has a negative westing and a negative southing.
    const point3d ne = portugal.forward({lon0 + 1 * deg, lat0 + 1 * deg, 0});
    EXPECT_LT(ne.x, 0.0);
    EXPECT_LT(ne.y, 0.0);
    const bonne north(bessel, {lon0, lat0}, {1000.0, 2000.0}, projection_orientation_north);
    // The orientation argument selects the method: 9828 for the south oriented form above, 9827
    // for this one.
    EXPECT_EQ(north.method_code(), 9827);
    proj_oracle::compare(north,
                         "+proj=bonne +lat_1=39.6666666666667 +lon_0=-8.13190611111111 +x_0=1000 +y_0=2000 "
                         "+ellps=bessel",
                         {-60, 40, -80, 85});
    // A southern origin mirrors the northern one (PROJ's inverse gives nothing for it).
    const bonne north_30(datum_ellipsoid::grs_1980(), {20 * deg, 30 * deg}, {0.0, 0.0}, 0);
    const bonne south(datum_ellipsoid::grs_1980(), {20 * deg, -30 * deg}, {0.0, 0.0}, 0);
    proj_oracle::compare(north_30, "+proj=bonne +lat_1=30 +lon_0=20 +ellps=GRS80", {-40, 80, -70, 85});
    const auto back = south.inverse();
    // For the first point the southern map at latitude -80 must equal the northern one at +80,
    // with the same x and the opposite y. The inverse is checked by round trip alone.
    for (const point3d g : {point3d{-35 * deg, -80 * deg, 0}, point3d{75 * deg, 60 * deg, 0},
                            point3d{21 * deg, -31 * deg, 0}, point3d{-100 * deg, 10 * deg, 0}}) {
        const point3d s = south.forward(g);
        const point3d n = north_30.forward({g.x, -g.y, 0});
        EXPECT_NEAR(s.x, n.x, 1e-6);
        EXPECT_NEAR(s.y, -n.y, 1e-6);
        const point3d r = back->forward(s);
        EXPECT_NEAR(r.x, g.x, 1e-11);
        EXPECT_NEAR(r.y, g.y, 1e-11);
    }
    // The equator: the sinusoidal projection.
    const bonne equator(datum_ellipsoid::grs_1980(), {10 * deg, 0.0}, {0.0, 0.0}, 0);
    proj_oracle::compare(equator, "+proj=sinu +lon_0=10 +ellps=GRS80", {-150, 170, -85, 85});
    // The origin maps to the false origin; the pole and a grid point beyond it.
    const point3d o = north.forward({lon0, lat0, 0});
    EXPECT_NEAR(o.x, 1000.0, 1e-9);
    EXPECT_NEAR(o.y, 2000.0, 1e-9);
    // The pole is a single point, so the 2 radians added to the longitude do not move it. They
    // cannot be recovered either, which is why only the latitude is checked.
    const point3d pole = north.forward({lon0 + 2.0, std::numbers::pi / 2, 0});
    EXPECT_NEAR(north.inverse()->forward(pole).y, std::numbers::pi / 2, 1e-12);
    EXPECT_THROW(north.inverse()->forward({pole.x, pole.y + 1000.0, 0}), undefined_result);
}
