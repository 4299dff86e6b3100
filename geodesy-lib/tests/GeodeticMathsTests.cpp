/*
 * Checks the geodetic formulas against closed-form values, reference figures computed with
 * GeographicLib, and round trips through the matching inverse function. Positions are given
 * longitude first, then latitude. Angles go in as radians, except for the zone helpers and the
 * sexagesimal reader, which work in degrees; the constant deg converts literals. Exact comparisons
 * mark results that must come from a special case (a pole, a tiny angle, a zero flattening), while
 * tolerances bound rounding and series error. The tests share no state and can run in any order.
 */
#include "TestAngles.h"
#include "geodesy-lib/definitions/Ellipsoid.h"
#include "geodesy-lib/operations/GeodeticHelpers.h"
#include "geodesy-lib/projections/EllipsoidMaths.h"
#include "geodesy-lib/projections/MapProjection.h"
#include "geodesy-lib/projections/Polyconic.h"
#include "geodesy-lib/projections/Sexagesimal.h"
#include "geodesy-lib/projections/TransverseMercator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

using namespace Zel::geo2;

namespace {
}  // namespace

TEST(GeodeticHelpers, UtmZonesAndWraps)
{
    struct Case {
        double lon;
        bool strict;
        int zone;
    };
    // Zone 0 means "no zone". Strict mode wants the central meridian itself, so 3.5 gives 0, yet
    // 177.0005 still counts as 177 and gives 60. Without strict, input from -180 to 360 is
    // accepted and wrapped: 183 becomes -177, in zone 1, while 361 and -181 fall outside and give
    // 0.
    const Case cases[] = {{3, true, 31},    {3.5, true, 0},  {3.5, false, 31}, {183, false, 1},  {-180, false, 1},
                          {360, false, 31}, {361, false, 0}, {-177, true, 1},  {-181, false, 0}, {177.0005, true, 60}};
    for (const Case& c : cases)
        EXPECT_EQ(utm_zone_from_longitude(c.lon, c.strict), c.zone) << c.lon << " " << c.strict;
    // The meridian is 6 * zone - 183, so zone 1 gives -177 and zone 60 gives 177. Zones outside 1
    // to 60 give 0.0, which cannot be mistaken for a real answer because no zone is centred on 0.
    EXPECT_EQ(central_meridian_of_zone(1), -177.0);
    EXPECT_EQ(central_meridian_of_zone(60), 177.0);
    EXPECT_EQ(central_meridian_of_zone(0), 0.0);
    EXPECT_EQ(central_meridian_of_zone(61), 0.0);
    EXPECT_DOUBLE_EQ(wrap_longitude(3 * pi), pi);
    EXPECT_EQ(wrap_longitude_tolerant(pi + 5e-9), pi + 5e-9);
    // The cosine of the double nearest pi / 2 is about 6e-17, not zero. Exact zeros therefore need
    // the pole to be handled apart from the general formula.
    EXPECT_EQ(compute_t(pi / 2, 0.08), 0.0);
    EXPECT_EQ(compute_m(pi / 2, 0.08), 0.0);
    EXPECT_EQ(latitude_iteration_step(0.3, 0.08, 0.0), pi / 2);
    const double e = datum_ellipsoid::wgs_84().eccentricity;
    // The scale is the same at a latitude and at its negative, so the last argument picks the
    // hemisphere: -0.2 selects the southern solution. A scale of 1.2 belongs to no latitude, since
    // the ratio cannot exceed 1, and yields 0.0 instead of NaN.
    EXPECT_NEAR(compute_m(latitude_from_scale(0.99, e, -0.2), e), 0.99, 1e-15);
    EXPECT_LT(latitude_from_scale(0.99, e, -0.2), 0.0);
    EXPECT_EQ(latitude_from_scale(1.2, e, 0.0), 0.0);
}

TEST(GeodeticHelpers, CovarianceRotations)
{
    // A unit isotropic covariance stays unit under any rotation.
    double q[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    rotate_covariance_to_local({0.3, 0.8, 0}, q);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(q[i], (i % 5 == 0) ? 1.0 : 0.0, 1e-15);
    // Variance along geocentric Z only shows up as north and up at the equator... at latitude 0: up is X.
    double z[16] = {0};
    // The matrices are 4 by 4, stored flat, with variances at indices 0, 5, 10 and 15. At latitude
    // 0 the north axis is parallel to geocentric Z, so the whole 4.0 moves from index 10 to index
    // 5.
    z[10] = 4.0;
    rotate_covariance_to_local({0.0, 0.0, 0}, z);
    EXPECT_NEAR(z[5], 4.0, 1e-15);  // north
    double r[16] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    rotate_covariance_about_vertical(pi / 2, r);
    EXPECT_NEAR(r[5], 1.0, 1e-15);
    EXPECT_NEAR(r[0], 0.0, 1e-15);
}

TEST(Sphere, GreatCirclesAndRhumbLines)
{
    const auto meridian = great_circle_inverse({0.1, 0.2}, {0.1, 0.5});
    EXPECT_DOUBLE_EQ(meridian.first, 0.3);
    EXPECT_EQ(meridian.second, 0.0);
    EXPECT_EQ(great_circle_inverse({0.1, 0.5}, {0.1, 0.2}).second, pi);
    // The course starts 0.01 below the pole and is 0.02 long. It ends at the pole with its
    // longitude kept at 0.7, not on the far side at longitude 0.7 + pi.
    const auto north = great_circle_direct({0.7, pi / 2 - 0.01}, 0.02, 0.0);
    EXPECT_EQ(north.first, 0.7);
    EXPECT_EQ(north.second, pi / 2);
    // The result range is closed at -pi and open at pi, the opposite end from wrap_longitude,
    // which turns 3 * pi into pi.
    EXPECT_EQ(normalize_angle_pi(pi), -pi);

    const sphere s(6371007.0);
    const auto east = rhumb_inverse(s, {0.0, 0.5}, {0.01, 0.5});
    EXPECT_DOUBLE_EQ(east.second, pi / 2);
    EXPECT_NEAR(east.first, 6371007.0 * 0.01 * std::cos(0.5), 1e-6);
    EXPECT_DOUBLE_EQ(rhumb_inverse(s, {0.01, 0.5}, {0.0, 0.5}).second, 3 * pi / 2);
    const auto rhumb = rhumb_direct(s, {0.1, 0.3}, 500000.0, 0.7);
    const auto back = rhumb_inverse(s, {0.1, 0.3}, rhumb);
    EXPECT_NEAR(back.first, 500000.0, 1e-6);
    EXPECT_NEAR(back.second, 0.7, 1e-12);
    // This point lies about 64 m from the pole, where a rhumb line's longitude change grows
    // without bound. The rhumb function then gives the great-circle answer, hence the exact
    // comparison of the two.
    const geo_position near_pole{0.2, pi / 2 - 1e-5};
    const auto gc = great_circle_direct(near_pole, 1000.0 / 6371007.0, 2.0);
    const auto rl = rhumb_direct(s, near_pole, 1000.0, 2.0);
    EXPECT_EQ(gc, rl);
    EXPECT_EQ(distance_to_longitude_arc(100.0, pi / 2 - 1e-5), 0.0);
}

TEST(EllipsoidMaths, LatitudeRoundTrips)
{
    const double e = datum_ellipsoid::wgs_84().eccentricity;
    for (double d = -89.9; d <= 89.9; d += 7.3) {
        const double phi = d * deg;
        EXPECT_NEAR(latitude_from_isometric(isometric_latitude(phi, e), e), phi, 1.5696105811844188e-11);
        EXPECT_NEAR(latitude_from_conformal(conformal_latitude(phi, e), e), phi, 1.5696105811844188e-11);
        EXPECT_NEAR(latitude_from_authalic(authalic_latitude(phi, e), e), phi, 1.5696105811844188e-11);
    }
    // The formula itself would give about 4.97e-9 here. Equality with the input shows that tiny
    // latitudes are passed through unchanged.
    EXPECT_EQ(isometric_latitude(5e-9, e), 5e-9);
    EXPECT_EQ(latitude_from_authalic(-5e-9, e), -5e-9);

    // The series forms equal the closed forms to rounding.
    const latitude_series series(datum_ellipsoid::wgs_84().third_flattening());
    // Steps of 0.25 are exact in binary, so the loop really reaches -90, 0 and 90. The tangent
    // stays finite at the ends because pi / 2 is rounded, which lets the closed form below work
    // there too.
    for (double d = -90.0; d <= 90.0; d += 0.25) {
        const double phi = d * deg;
        const double exact = std::atan(std::sinh(std::asinh(std::tan(phi)) - e * std::atanh(e * std::sin(phi))));
        EXPECT_NEAR(series.conformal_from_geodetic(phi), exact, 5e-16) << d;
        EXPECT_NEAR(series.geodetic_from_conformal(exact), phi, 5e-16) << d;
    }

    const conformal_sphere gauss(datum_ellipsoid::bessel_1841(), 52.156 * deg, 5.387 * deg);
    const point3d p{6.1 * deg, 53.0 * deg, 12.0};
    const point3d q = gauss.from_sphere(gauss.to_sphere(p));
    EXPECT_NEAR(q.x, p.x, 1e-15);
    EXPECT_NEAR(q.y, p.y, 1.6e-11);
    EXPECT_EQ(q.z, 12.0);
}

TEST(EllipsoidMaths, MeridianArcs)
{
    const ellipsoid wgs = datum_ellipsoid::wgs_84();
    // GeodSolve -i 0 10 55 10 gives 6097230.313124185 m.
    EXPECT_NEAR(meridian_arc(wgs, 55 * deg, 10), 6097230.3131, 1e-3);
    EXPECT_NEAR(meridian_arc_n(wgs, 55 * deg, 10), 6097230.3131, 1e-3);
    const double quarter = meridian_arc(wgs, pi / 2, 10);
    EXPECT_NEAR(quarter, 10001965.7292, 1e-3);
    for (int order : {6, 10}) {
        const double m = meridian_arc(wgs, 0.9, order);
        EXPECT_NEAR(footpoint_latitude(wgs, m, order), 0.9, 1e-9);
        // An arc has to be inverted by the function of its own series and with the same order, so
        // this inverse gets an arc from meridian_arc_n, not the value m used by the other two.
        EXPECT_NEAR(footpoint_latitude_n(wgs, meridian_arc_n(wgs, 0.9, order), order), 0.9, 1e-9);
        EXPECT_NEAR(footpoint_latitude_iterative(wgs, m, order), 0.9, 1e-10);
    }
}

TEST(EllipsoidMaths, GeodesicsAgainstGeographicLib)
{
    const ellipsoid wgs = datum_ellipsoid::wgs_84();
    // GeodSolve -i -p 9: lat1 lon1 lat2 lon2 -> azi1 azi2 s12.
    struct Case {
        double lat1, lon1, lat2, lon2, azimuth, distance;
    };
    const Case cases[] = {
        {0, 10, 55, 10, 0.0, 6097230.313124185},
        {40, -74, 51, 0, 51.37679182628546, 5660462.612643777},
        {-33.9, 18.4, -34.0, 151.2, 142.03830579598920, 11025282.452203840},
        {10, 20, 10.001, 20.001, 44.74794725856321, 155.739628330},
        {60, 5, 60, 6, 89.56698454550485, 55799.470393260},
    };
    for (const Case& c : cases) {
        const auto [s, azimuth] = geodesic_inverse(wgs, {c.lon1 * deg, c.lat1 * deg}, {c.lon2 * deg, c.lat2 * deg});
        // The auxiliary-sphere series agree with GeographicLib to a few micrometres.
        EXPECT_NEAR(s, c.distance, 1e-5) << c.lat1 << " " << c.lon1;
        EXPECT_NEAR(azimuth / deg, c.azimuth, 1e-8) << c.lat1 << " " << c.lon1;
    }
    // GeodSolve -p 9: 40 -74 51.4 5000000 -> 52.47256644221089 -9.26963818017393.
    const auto end = geodesic_direct(wgs, {-74 * deg, 40 * deg}, 5000000.0, 51.4 * deg);
    EXPECT_NEAR(end.second / deg, 52.47256644221089, 1e-10);
    EXPECT_NEAR(end.first / deg, -9.26963818017393, 1e-10);
    // GeodSolve -p 9: -10 100 200 100000 -> -10.84939912989141 99.68721471169408.
    const auto south = geodesic_direct(wgs, {100 * deg, -10 * deg}, 100000.0, 200 * deg);
    EXPECT_NEAR(south.second / deg, -10.84939912989141, 1e-10);
    EXPECT_NEAR(south.first / deg, 99.68721471169408, 1e-10);

    const auto equator = geodesic_inverse(wgs, {0.1, 0.0}, {0.3, 0.0});
    EXPECT_NEAR(equator.first, wgs.semi_major_axis * 0.2, 1e-6);
    EXPECT_NEAR(equator.second, pi / 2, 1e-12);
    // With a flattening of 0 the ellipsoidal inverse has to hand over to the spherical one; an
    // independent computation would hardly agree to the last bit.
    const ellipsoid ball(6371000.0, 0.0);
    EXPECT_EQ(geodesic_inverse(ball, {0.1, 0.2}, {0.5, 0.9}),
              sphere_inverse(sphere(6371000.0), {0.1, 0.2}, {0.5, 0.9}));
}

TEST(Sexagesimal, DigitGroupsReadWithoutTruncation)
{
    // The digits after the point are minutes and seconds: 17.4 is 17 degrees 40 minutes. In
    // doubles 0.29 * 100 is 28.999999999999996, so cutting off the fraction would read 28 minutes
    // instead of 29.
    EXPECT_NEAR(sexagesimal_to_degrees(0.29), 29.0 / 60.0, 1e-14);
    EXPECT_NEAR(sexagesimal_to_degrees(-17.4), -(17 + 40.0 / 60), 1e-14);
    EXPECT_NEAR(sexagesimal_to_degrees(-9.0754862), -9.131906111111, 1e-11);
    EXPECT_NEAR(sexagesimal_to_degrees(106.482779), 106.807719444444, 1e-11);
}

TEST(MapProjectionBase, PointQueriesFollowTheKinds)
{
    const transverse_mercator tm(datum_ellipsoid::wgs_84(), {3 * deg, 0.0}, {500000.0, 0.0}, 0.9996);
    const reverse_transverse_mercator rtm(tm);
    const point3d p{5 * deg, 52 * deg, 0};
    const point3d p2{5.01 * deg, 52.01 * deg, 0};
    // The reverse class answers for a geographic position as its forward twin.
    EXPECT_EQ(tm.line_convergence(p, p2), rtm.line_convergence(p, p2));
    EXPECT_EQ(tm.line_scale(p, p2), rtm.line_scale(p, p2));
    // Two equal points define no line, so the line query has to fall back to the convergence at
    // the point.
    EXPECT_EQ(tm.line_convergence(p, p), tm.convergence(p));
    EXPECT_EQ(rtm.line_convergence(p, p), tm.convergence(p));
    // GeographicLib (TransverseMercatorProj -l 3 -k 0.9996 -p 10: 52 5 -> gamma 1.5762660045655827,
    // k 0.9998314065495946); the line between nearby points approaches the point values.
    EXPECT_NEAR(tm.convergence(p) / deg, 1.5762660045655827, 1e-10);
    EXPECT_NEAR(tm.point_scale(p).first, 0.9998314065495946, 1e-9);
    EXPECT_NEAR(tm.line_scale(p, p), 0.9998314065495946, 1e-9);
    EXPECT_NEAR(tm.line_scale(p, {p.x, p.y + 1e-5, 0}), 0.9998314065495946, 1e-8);
    EXPECT_EQ(tm.convergence({3 * deg, 40 * deg, 0}), 0.0);
    // A method whose scales come from its derivatives: both are the meridian scale at a pole.
    const american_polyconic poly(datum_ellipsoid::wgs_84(), {3 * deg, 0.0}, {0.0, 0.0}, 1.0);
    EXPECT_EQ(poly.convergence({3 * deg, 40 * deg, 0}), 0.0);
    const auto at_pole = poly.point_scale({4 * deg, pi / 2 - 1.6e-5, 0});
    EXPECT_EQ(at_pole.first, at_pole.second);
}

TEST(EllipsoidMaths, SinePolynomialsEqualTheirSineSums)
{
    const latitude_series::coefficients a = {1e-3, -2e-6, 3e-9, 4e-12, -5e-15, 6e-18};
    const sine_polynomial u = to_sine_polynomial(a);
    for (double t = -3.0; t <= 3.0; t += 0.37) {
        double direct = 0.0;
        for (int j = 0; j < 6; ++j)
            direct += a[j] * std::sin(2 * (j + 1) * t);
        EXPECT_NEAR(sine_polynomial_sum(u, std::sin(2 * t), std::cos(2 * t)), direct, 1e-18) << t;

        const double y = 0.3 + t / 10;  // a complex angle t + i y
        std::complex<double> sum = 0.0;
        for (int j = 0; j < 6; ++j)
            sum += a[j] * std::sin(2.0 * (j + 1) * std::complex<double>(t, y));
        double re, im;
        // The sum needs just these four values because sin(2t + 2iy) splits into sin(2t)cosh(2y)
        // and cos(2t)sinh(2y), and higher multiples of the angle are polynomials in the sine and
        // cosine of the double angle.
        complex_sine_polynomial_sum(u, std::sin(2 * t), std::cos(2 * t), std::sinh(2 * y), std::cosh(2 * y), re, im);
        EXPECT_NEAR(re, sum.real(), 5e-18) << t;
        EXPECT_NEAR(im, sum.imag(), 5e-18) << t;
    }
}
