/*
 * Tests the transverse Mercator projection, its reverse and its south-oriented variant against
 * reference values from GeographicLib and PROJ and against each other. Geographic points go in as
 * longitude in x and latitude in y, both in radians, and come out as metres, with z carried
 * through. Constants derived from ellipsoid and origin are held in the projection object, so
 * parameter changes matter only once they are notified. Single points that cannot be projected
 * raise undefined_result, whereas the array calls write NaN and return the number refused. A grid
 * comparison with GeographicLib is compiled only when that library is available.
 */
#include "TestAngles.h"
#include "geodesy-lib/operations/GeoErrors.h"
#include "geodesy-lib/projections/TransverseMercator.h"

#include <gtest/gtest.h>

#ifdef TAMSORA_HAVE_GEOGRAPHICLIB
#include <GeographicLib/TransverseMercator.hpp>
#endif

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

using namespace Zel::geo2;

namespace {

// Takes the central meridian in degrees, not a zone number. Both hemispheres have the equator as
// origin; the south adds 10000000 m so that northings stay positive.
transverse_mercator utm(double central_meridian_degrees, bool north)
{
    return transverse_mercator(datum_ellipsoid::wgs_84(), {central_meridian_degrees * deg, 0.0},
                               {500000.0, north ? 0.0 : 10000000.0}, 0.9996);
}
}  // namespace

// GeographicLib 2.1.2 exact transverse Mercator (Lee's elliptic functions), WGS 84, central
// meridian 0, k0 0.9996: `TransverseMercatorProj -k 0.9996 -p 10` with input "lat lon".
TEST(TransverseMercator, NanometreAgreementWithExactTransverseMercator)
{
    struct Case {
        double lat, lon, x, y;
    };
    // Columns are latitude, longitude, easting, northing. The rows at 20 to 45 degrees from the
    // meridian lie far outside a UTM zone and show how far the series holds.
    const Case cases[] = {
        {0, 0, 0.0, 0.0},
        {10, 3, 328928.7360586877, 1106908.8542431430},
        {45, 3, 236446.0261012080, 4987329.5046989145},
        {60, -3, -167294.8211244511, 6655205.4836345650},
        {-33, 2.5, 233569.9630970096, -3654063.3349333033},
        {80, 6, 116114.6513372639, 8887579.0077200886},
        {84, -3, -34994.6550611363, 9329005.1824474372},
        {-80, 3, 58132.2151327991, -8883084.9559483025},
        {0.5, -2.9, -322823.9625532474, 55336.3775656807},
        {30, 20, 1948540.5982733448, 3493327.9959114520},
        {50, 30, 2128602.8567092759, 5984118.0921288105},
        {10, 40, 4762571.0890011210, 1436121.1996452610},
        {-70, 45, 1577733.1075379236, -8387220.9621442156},
    };
    const transverse_mercator tm(datum_ellipsoid::wgs_84(), {0.0, 0.0}, {0.0, 0.0}, 0.9996);
    const reverse_transverse_mercator back(tm);
    for (const Case& c : cases) {
        // The table lists latitude first, but a point takes longitude as x, so the two are
        // exchanged here.
        const point3d p = tm.forward({c.lon * deg, c.lat * deg, 7.0});
        EXPECT_NEAR(p.x, c.x, 5e-9) << c.lat << " " << c.lon;
        EXPECT_NEAR(p.y, c.y, 5e-9) << c.lat << " " << c.lon;
        EXPECT_EQ(p.z, 7.0);
        // The reverse starts from the reference coordinates rather than from p, so an error in the
        // forward direction cannot cancel out. The tolerance of 1e-15 radians is about 6
        // nanometres on the ground.
        const point3d g = back.forward({c.x, c.y, 7.0});
        EXPECT_NEAR(g.x, c.lon * deg, 1e-15) << c.lat << " " << c.lon;
        EXPECT_NEAR(g.y, c.lat * deg, 1e-15) << c.lat << " " << c.lon;
    }
}

TEST(TransverseMercator, UtmZonesAgreeWithProjAndGeographicLib)
{
    // GeoConvert -u -p 6: "52.5 4.75" -> 31n 618790.605190 5818091.445173; cct +proj=utm +zone=31 agrees.
    const point3d north = utm(3, true).forward({4.75 * deg, 52.5 * deg, 0});
    EXPECT_NEAR(north.x, 618790.605190, 1e-6);
    EXPECT_NEAR(north.y, 5818091.445173, 1e-6);
    // GeoConvert -u -p 6: "-33.9 18.4" -> 34s 259583.221660 6245888.045441.
    const point3d south = utm(21, false).forward({18.4 * deg, -33.9 * deg, 0});
    EXPECT_NEAR(south.x, 259583.221660, 1e-6);
    EXPECT_NEAR(south.y, 6245888.045441, 1e-6);

    // British National Grid (EPSG 27700 parameters on Airy 1830) at 50 30 N, 0 30 E; cct +proj=tmerc
    // +lat_0=49 +lon_0=-2 +k=0.9996012717 +x_0=400000 +y_0=-100000 +ellps=airy: 577274.9838 69740.4923.
    const transverse_mercator bng(datum_ellipsoid::airy_1830(), {-2 * deg, 49 * deg}, {400000.0, -100000.0},
                                  0.9996012717);
    const point3d p = bng.forward({0.5 * deg, 50.5 * deg, 0});
    EXPECT_NEAR(p.x, 577274.9838, 1e-4);
    EXPECT_NEAR(p.y, 69740.4923, 1e-4);
}

TEST(TransverseMercator, RoundTripsOverTheUtmDomain)
{
    const transverse_mercator tm = utm(-75, true);
    auto back = tm.inverse();
    std::mt19937_64 random(17);
    // The range reaches 6 degrees to either side of the meridian at -75, twice the half-width of a
    // zone, between the UTM latitude limits. The fixed seed makes a failure repeatable.
    std::uniform_real_distribution<double> lon(-81 * deg, -69 * deg), lat(-80 * deg, 84 * deg);
    double worst = 0.0;
    for (int i = 0; i < 20000; ++i) {
        const point3d g{lon(random), lat(random), 0.0};
        const point3d r = back->forward(tm.forward(g));
        worst = std::fmax(worst, std::fmax(std::fabs(r.x - g.x), std::fabs(r.y - g.y)));
    }
    // 1e-14 radians corresponds to about 0.06 micrometres on the ground.
    EXPECT_LT(worst, 1e-14);
}

TEST(TransverseMercator, OriginAndOriginArc)
{
    const transverse_mercator at_equator(datum_ellipsoid::wgs_84(), {9 * deg, 0.0}, {1000.0, 2000.0}, 0.9);
    const point3d p = at_equator.forward({9 * deg, 0.0, 0});
    // With the origin on the equator both terms are exactly zero, so exact comparison is possible.
    // The loop below needs a tolerance, since it subtracts two arcs that may be millions of metres
    // long.
    EXPECT_EQ(p.x, 1000.0);
    EXPECT_EQ(p.y, 2000.0);
    // The origin maps to the false origin for every latitude of origin, also tiny ones.
    for (double phi0 : {1e-5, -2e-5, 0.3, 49 * deg, -(pi / 2 - 1e-5)}) {
        const transverse_mercator tm(datum_ellipsoid::wgs_84(), {9 * deg, phi0}, {1000.0, 2000.0}, 0.9996);
        const point3d o = tm.forward({9 * deg, phi0, 0});
        EXPECT_NEAR(o.x, 1000.0, 1e-9) << phi0;
        EXPECT_NEAR(o.y, 2000.0, 1e-9) << phi0;
    }
}

TEST(TransverseMercator, NinetyDegreesAndBeyond)
{
    // Scale 1 and a zero false origin let y be compared directly with the meridian: radius times
    // pi / 2 is the distance from equator to pole.
    const transverse_mercator tm(datum_ellipsoid::wgs_84(), {0.0, 0.0}, {0.0, 0.0}, 1.0);
    // 90 degrees from the central meridian the equator has no image; any other latitude has one
    // (on the line of the pole), as in PROJ.
    try {
        // The excess of 5e-9 is in radians, so the refusal covers a narrow band around 90 degrees.
        // A point at 90.001 degrees, about 1.7e-5 radians beyond, is accepted further down.
        tm.forward({90 * deg + 5e-9, 0.0, 0});
        FAIL();
    } catch (const undefined_result& e) {
        EXPECT_STREQ(e.what(), "geo2::error: result not defined");
        // The exception carries the refused point, so a caller can tell which input failed.
        EXPECT_EQ(e.point().y, 0.0);
    }
    EXPECT_THROW(tm.forward({-90 * deg, 0.0, 0}), undefined_result);
    const point3d on_pole_line = tm.forward({90 * deg, 0.3, 0});
    EXPECT_NEAR(on_pole_line.y, tm.get_rectifying_radius() * pi / 2, 1e-6);
    // Past 90 degrees the path runs over the pole and down the far side, so the equator there lies
    // at a full half meridian, radius times pi.
    const point3d beyond = tm.forward({90.001 * deg, 0.0, 0});
    EXPECT_NEAR(beyond.y, tm.get_rectifying_radius() * pi, 1e-6);

    // Beyond 90 degrees a point continues over the pole of its own hemisphere, whatever the
    // definition's, as PROJ's transverse Mercator does.
    const point3d south = tm.forward({100 * deg, -10 * deg, 0});
    EXPECT_LT(south.y, -tm.get_rectifying_radius() * pi / 2);
    // A latitude of origin of -1e-9 radians is enough to make the definition southern while moving
    // the northings by only about 6 mm.
    const transverse_mercator southern(datum_ellipsoid::wgs_84(), {0.0, -1e-9}, {0.0, 0.0}, 1.0);
    EXPECT_FALSE(southern.is_north_hemisphere());
    const point3d north = southern.forward({100 * deg, 10 * deg, 0});
    EXPECT_GT(north.y, southern.get_rectifying_radius() * pi / 2);
    // Round trips beyond 90 degrees where the mirrored point lies within reach of the series.
    for (const point3d& g :
         {point3d{100 * deg, -60 * deg, 0}, point3d{-170 * deg, 40 * deg, 0}, point3d{95 * deg, 80 * deg, 0}}) {
        // The mirrored longitudes are 180 degrees minus the distance: 80, 10 and 85 degrees from
        // the meridian. Running each point through both definitions shows that the hemisphere of
        // the definition does not disturb the way back.
        const point3d r = reverse_transverse_mercator(tm).forward(tm.forward(g));
        EXPECT_NEAR(r.x, g.x, 1e-12);
        EXPECT_NEAR(r.y, g.y, 1e-12);
        const point3d s = reverse_transverse_mercator(southern).forward(southern.forward(g));
        EXPECT_NEAR(s.x, g.x, 1e-12);
        EXPECT_NEAR(s.y, g.y, 1e-12);
    }
}

TEST(TransverseMercator, BadInputIsRefusedWithoutHanging)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const transverse_mercator tm = utm(3, true);
    const reverse_transverse_mercator back(tm);
    // Every refusal names its reason.
    const struct {
        point3d point;
        // True sends the point through the forward projection in radians, false through the
        // reverse in metres.
        bool forward;
        // Infinite input is reported as not_a_number, like NaN. A latitude only 1e-9 radians past
        // the pole is outside the domain; it is not clamped to pi / 2.
        result_reason reason;
    } cases[] = {
        {{nan, 0.5, 0}, true, result_reason::not_a_number},
        {{0.1, nan, 0}, true, result_reason::not_a_number},
        {{inf, 0.5, 0}, true, result_reason::not_a_number},
        {{0.1, pi / 2 + 1e-9, 0}, true, result_reason::outside_domain},
        {{0.1, -2.0, 0}, true, result_reason::outside_domain},
        {{3 * deg + pi / 2, 0.0, 0}, true, result_reason::outside_domain},  // 90 degrees off, on the equator
        {{nan, 5e6, 0}, false, result_reason::not_a_number},
        {{5e5, inf, 0}, false, result_reason::not_a_number},
    };
    for (const auto& c : cases) {
        try {
            (void)(c.forward ? tm.forward(c.point) : back.forward(c.point));
            // ADD_FAILURE records the problem and lets the remaining rows run, where FAIL would
            // leave the test.
            ADD_FAILURE() << c.point.x << " " << c.point.y << " was accepted";
        } catch (const undefined_result& e) {
            EXPECT_EQ(e.reason(), c.reason) << c.point.x << " " << c.point.y << ": " << reason_text(e.reason());
            EXPECT_STREQ(e.what(), "geo2::error: result not defined");
        }
    }

    std::vector<point3d> batch = {{0.05, 0.8, 0}, {nan, 0.1, 0}, {0.06, 0.2, 1}};
    // Source and destination are the same buffer. The bad middle point is counted and overwritten
    // with NaN while its neighbours are still projected.
    EXPECT_EQ(tm.forward_array(batch.data(), batch.data(), batch.size()), 1u);
    EXPECT_TRUE(std::isnan(batch[1].x));
    EXPECT_EQ(batch[0], tm.forward({0.05, 0.8, 0}));
    // The NaN left by the forward call is refused again on the way back, hence the count of 1.
    EXPECT_EQ(back.forward_array(batch.data(), batch.data(), batch.size()), 1u);
    EXPECT_NEAR(batch[2].x, 0.06, 1e-15);

    // The poles themselves are fine both ways.
    const point3d pole = tm.forward({0.3, pi / 2, 0});
    // Only the latitude is compared, because longitude means nothing at a pole.
    EXPECT_NEAR(back.forward(pole).y, pi / 2, 1e-15);
}

TEST(TransverseMercator, UtmRecognitionAndCodes)
{
    transverse_mercator zone = utm(9, true);
    // Recognition needs a zone's central meridian and the exact UTM constants: 9 degrees
    // qualifies, 10 does not, and a false easting one millimetre off fails as well.
    EXPECT_TRUE(zone.is_utm());
    EXPECT_TRUE(zone.is_utm_north());
    // The variant reads as 4 although it is not marked as present.
    EXPECT_EQ(zone.get_variant(), 4);
    EXPECT_FALSE(zone.is_present(projection_parameter_variant));
    EXPECT_FALSE(utm(10, true).is_utm());
    EXPECT_FALSE(transverse_mercator(datum_ellipsoid::wgs_84(), {9 * deg, 0.0}, {500000.001, 0.0}, 0.9996).is_utm());
    const transverse_mercator south = utm(9, false);
    EXPECT_TRUE(south.is_utm_south());
    EXPECT_FALSE(south.is_north_hemisphere());

    EXPECT_EQ(zone.method_code(), 9807);
    zone.set_variant(5, false);
    // The variant selects the method code: 5 turns 9807 into 9824, while the method name stays the
    // same.
    EXPECT_EQ(zone.method_code(), 9824);
    EXPECT_EQ(zone.method_name(), "Transverse Mercator");
    EXPECT_EQ(zone.type_code(), four_cc("futm"));
    auto inverse = zone.inverse();
    // A reverse operation reports the negated code of its forward one, so the variant has to be
    // taken over for -9824 to appear.
    EXPECT_EQ(inverse->method_code(), -9824);
    EXPECT_EQ(inverse->type_code(), four_cc("rutm"));
    EXPECT_EQ(inverse->source_kind(), kind_projected);
    // Comparing the type descriptor shows that inverting twice, like cloning, yields the concrete
    // forward class.
    EXPECT_TRUE(inverse->inverse()->type_descriptor() == typeid(transverse_mercator));
    EXPECT_TRUE(zone.clone()->type_descriptor() == typeid(transverse_mercator));
    EXPECT_TRUE(zone.is_present(projection_parameter_scale_factor));
    // The second argument selects the hemisphere; false asks for the southern default.
    EXPECT_EQ(transverse_mercator::utm_parameter_default(projection_parameter_false_northing, false), 10000000.0);
    EXPECT_EQ(transverse_mercator::utm_parameter_default(projection_parameter_scale_factor, true), 0.9996);
}

TEST(TransverseMercator, ConvergenceAndScaleAtChosenPoints)
{
    const transverse_mercator tm = utm(3, true);
    // TransverseMercatorProj -l 3 -k 0.9996 -p 12: gamma and k in degrees and unitless.
    struct Case {
        double lat, lon, gamma, k;
    };
    const Case cases[] = {
        {60, 9, 5.2009222162883439, 1.0009703035404931},
        {10, 7, 0.6957108321308981, 1.0019825795110893},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(tm.convergence({c.lon * deg, c.lat * deg, 0}) / deg, c.gamma, 1e-12) << c.lat << " " << c.lon;
        const auto [k, h] = tm.point_scale({c.lon * deg, c.lat * deg, 0});
        EXPECT_NEAR(k, c.k, 1e-14) << c.lat << " " << c.lon;
        // The projection is conformal, so the scale is the same in both directions and the pair
        // holds equal values.
        EXPECT_EQ(k, h);
    }
    // Convergence is exactly zero on the central meridian and along the equator, even 47 degrees
    // away from the meridian.
    EXPECT_EQ(tm.convergence({3 * deg, 0.7, 0}), 0.0);
    EXPECT_EQ(tm.convergence({50 * deg, 0.0, 0}), 0.0);
    // The sign follows longitude offset times latitude: 5 - 3 = 2 degrees east at a southern
    // latitude is negative, 1 - 3 = -2 degrees is positive.
    EXPECT_LT(tm.convergence({5 * deg, -0.5, 0}), 0.0);
    EXPECT_GT(tm.convergence({1 * deg, -0.5, 0}), 0.0);
    // On the central meridian the scale is k0, to rounding.
    EXPECT_NEAR(tm.point_scale({3 * deg, 0.7, 0}).first, 0.9996, 1e-15);
    // The reverse projection also expects the geographic point here, not grid coordinates, and
    // gives the same angle.
    EXPECT_EQ(reverse_transverse_mercator(tm).convergence({5 * deg, 0.5, 0}), tm.convergence({5 * deg, 0.5, 0}));
}

#ifdef TAMSORA_HAVE_GEOGRAPHICLIB
// GeographicLib 2.1.2 TransverseMercator (the same sixth-order Krüger series, with its own gamma
// and k) over a half-degree grid within 35 degrees of the central meridian, both hemispheres, on
// two figures. Measured: gamma within 2.2e-14 degrees, k within 1.2e-15.
TEST(TransverseMercator, ConvergenceAndScaleAgreeWithGeographicLib)
{
    for (const datum_ellipsoid& figure : {datum_ellipsoid::wgs_84(), datum_ellipsoid::airy_1830()}) {
        const double k0 = 0.9996, lon0 = -75.0;
        // Each figure gets its own reference object with the same axis, flattening and scale, so
        // the differences come from the formulas alone.
        const GeographicLib::TransverseMercator oracle(figure.semi_major_axis, figure.flattening, k0);
        const transverse_mercator tm(figure, {lon0 * deg, 0.0}, {0.0, 0.0}, k0);
        double worst_gamma = 0.0, worst_k = 0.0;  // degrees, unitless
        // Steps of 0.5 are exact in binary, so both loops hit their end values: 359 latitudes by
        // 141 longitudes per figure. The poles are left out.
        for (double lat = -89.5; lat <= 89.5; lat += 0.5) {
            for (double dlon = -35.0; dlon <= 35.0; dlon += 0.5) {
                double x, y, gamma, k;
                oracle.Forward(lon0, lat, lon0 + dlon, x, y, gamma, k);
                // The reference takes degrees and latitude before longitude; the tested class
                // takes radians with longitude first.
                const point3d p{(lon0 + dlon) * deg, lat * deg, 0.0};
                worst_gamma = std::fmax(worst_gamma, std::fabs(tm.convergence(p) / deg - gamma));
                worst_k = std::fmax(worst_k, std::fabs(tm.point_scale(p).first - k));
            }
        }
        EXPECT_LT(worst_gamma, 1e-9) << figure.name();
        EXPECT_LT(worst_k, 1e-12) << figure.name();
    }
}
#endif

TEST(TransverseMercator, ParameterChangesRederiveConstants)
{
    transverse_mercator tm(datum_ellipsoid::wgs_84(), {3 * deg, 0.0}, {0.0, 0.0}, 1.0);
    // The true flag makes the projection recompute its origin arc; without that, latitude 49 would
    // still map to its full distance from the equator.
    tm.set_parameter(projection_parameter_latitude_of_origin, 49 * deg, true);
    EXPECT_NEAR(tm.forward({3 * deg, 49 * deg, 0}).y, 0.0, 1e-9);
    const double before = tm.get_rectifying_radius();
    tm.set_ellipsoid(datum_ellipsoid::international_1924(), true);
    EXPECT_NE(tm.get_rectifying_radius(), before);
    EXPECT_NEAR(tm.forward({3 * deg, 49 * deg, 0}).y, 0.0, 1e-9);
    // Without notification nothing is rederived.
    tm.set_parameter(projection_parameter_latitude_of_origin, 0.0, false);
    // The origin is now stored as 0, yet the northing is still measured from 49 degrees, because
    // the derived arc is the old one.
    EXPECT_NEAR(tm.forward({3 * deg, 49 * deg, 0}).y, 0.0, 1e-9);
}

TEST(TransverseMercatorSouth, OrientationNegatesGridCoordinates)
{
    // cct +proj=tmerc +lon_0=21 +k=1 +ellps=WGS84 +axis=wsu: 20 E 25 S -> 100953.408059 2766426.514642.
    const transverse_mercator_south lo(datum_ellipsoid::wgs_84(), {21 * deg, 0.0}, {0.0, 0.0}, 1.0, 2);
    // Longitude 20 lies west of the meridian at 21 and latitude -25 south of the equator, so both
    // results are positive.
    const point3d p = lo.forward({20 * deg, -25 * deg, 3.0});
    EXPECT_NEAR(p.x, 100953.408059, 1e-6);
    EXPECT_NEAR(p.y, 2766426.514642, 1e-6);
    EXPECT_EQ(p.z, 3.0);
    const transverse_mercator plain(datum_ellipsoid::wgs_84(), {21 * deg, 0.0}, {0.0, 0.0}, 1.0);
    const transverse_mercator_south unoriented(datum_ellipsoid::wgs_84(), {21 * deg, 0.0}, {0.0, 0.0}, 1.0, 1);
    EXPECT_EQ(unoriented.forward({20 * deg, -25 * deg, 0}), plain.forward({20 * deg, -25 * deg, 0}));

    // With a false origin the results are westing FE - x and southing FN - y.
    const transverse_mercator_south shifted(datum_ellipsoid::wgs_84(), {21 * deg, 0.0}, {1000.0, 2000.0}, 1.0, 2);
    const point3d q = shifted.forward({20 * deg, -25 * deg, 0});
    // The plain x is -100953.408059, so FE - x becomes 1000 + 100953.408059. Negating after adding
    // the false origin would give -1000 instead.
    EXPECT_NEAR(q.x, 1000.0 + 100953.408059, 1e-6);
    EXPECT_NEAR(q.y, 2000.0 + 2766426.514642, 1e-6);
    const point3d back = shifted.inverse()->forward(q);
    EXPECT_NEAR(back.x, 20 * deg, 1e-14);
    EXPECT_NEAR(back.y, -25 * deg, 1e-14);
    EXPECT_EQ(shifted.method_code(), 9808);
    EXPECT_EQ(shifted.inverse()->method_code(), -9808);
    EXPECT_EQ(shifted.inverse()->method_name(), "Transverse Mercator South");
    EXPECT_EQ(shifted.type_code(), four_cc("ftms"));
    EXPECT_FALSE(shifted.is_north_hemisphere());
}

TEST(TransverseMercator, UnusableFiguresAreRefused)
{
    // The undefined ellipsoid (axes -1), a zero axis and a flattening beyond 1 give no results.
    for (const datum_ellipsoid& figure : {datum_ellipsoid::undefined("x"), datum_ellipsoid("zero", 0.0, 298.0),
                                          datum_ellipsoid("flat", 6378137.0, 0.5)}) {
        // Construction accepts such a figure without throwing; the refusal comes at the first
        // projected point, in both directions. The third ellipsoid has inverse flattening 0.5,
        // that is a flattening of 2.
        const transverse_mercator tm(figure, {0.0, 0.0}, {500000.0, 0.0}, 0.9996);
        EXPECT_THROW(tm.forward({0.01, 0.5, 0}), undefined_result) << figure.name();
        EXPECT_THROW(reverse_transverse_mercator(tm).forward({500000.0, 1000.0, 0}), undefined_result);
    }
}

// The array paths work in blocks; every point, wherever it stands (within a block, in the last
// partial block, next to a refused point), gives what it gives alone, in place as well.
TEST(TransverseMercator, ArrayPathsAgreeWithSinglePoints)
{
    const transverse_mercator tm = utm(3, true);
    const reverse_transverse_mercator back(tm);
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> lon(-10 * deg, 16 * deg), lat(-80 * deg, 84 * deg), h(-50.0, 900.0);
    std::vector<point3d> geographic(77);
    for (point3d& p : geographic)
        p = {lon(random), lat(random), h(random)};
    // The special points sit between ordinary ones so that a refusal or a detour beyond 90 degrees
    // would show if it disturbed its neighbours. Only 5 and 40 are refused; 41 and 76 are valid.
    geographic[5] = {nan, 0.3, 0.0};
    geographic[40] = {3 * deg + pi / 2, 0.0, 0.0};  // 90 degrees off the meridian, on the equator
    geographic[41] = {3 * deg + 2.0, 0.2, 0.0};     // beyond 90 degrees
    geographic[76] = {0.1, pi / 2, 1.0};            // the pole

    // The call overwrites this copy, and the original stays as input for the single-point
    // comparison.
    std::vector<point3d> grid = geographic;
    EXPECT_EQ(tm.forward_array(grid.data(), grid.data(), grid.size()), 2u);
    for (std::size_t i = 0; i < geographic.size(); ++i) {
        if (i == 5 || i == 40) {
            EXPECT_TRUE(std::isnan(grid[i].x) && std::isnan(grid[i].y) && std::isnan(grid[i].z)) << i;
            continue;
        }
        // Equality is exact, so the array path must do the same arithmetic as the single call,
        // down to the last bit.
        EXPECT_EQ(grid[i], tm.forward(geographic[i])) << i;
    }

    grid[5] = {5e5, nan, 0.0};
    // Slot 40 held NaN from the forward pass. A usable point replaces it, which leaves slot 5 as
    // the only refusal in the reverse pass.
    grid[40] = {3e5, 4e6, 2.0};
    // This time the output goes to a separate buffer, so grid still holds the inputs for the
    // comparison.
    std::vector<point3d> again(grid.size());
    EXPECT_EQ(back.forward_array(grid.data(), again.data(), grid.size()), 1u);
    EXPECT_TRUE(std::isnan(again[5].x));
    for (std::size_t i = 0; i < grid.size(); ++i)
        if (i != 5) {
            EXPECT_EQ(again[i], back.forward(grid[i])) << i;
        }
}
