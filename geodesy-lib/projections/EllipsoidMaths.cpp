/*
 * Converts between geodetic latitude and several auxiliary latitudes, measures arcs along a
 * meridian and inverts them, and solves the direct and inverse geodesic problems. The free
 * functions keep no state, while latitude_series and conformal_sphere derive their constants once
 * in the constructor and their const methods just read them. Where no closed form is used for a
 * way back, a loop bounded by max_iterations refines a spherical first guess. The geodesic
 * functions move both problems onto an auxiliary sphere through reduced latitudes, solve a great
 * circle there, and correct distance and longitude with two series that share auxiliary_series.
 */
#include "geodesy-lib/projections/EllipsoidMaths.h"

#include "geodesy-lib/definitions/Ellipsoid.h"
#include "geodesy-lib/projections/ProjectionConstants.h"
#include "geodesy-lib/projections/SphereMaths.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace Zel::geo2 {

namespace {
using namespace projection_constants;
// Bounds the refinement loops and also the number of terms in auxiliary_series. The latitude loops
// return their latest value when they reach it, without a signal; geodesic_inverse answers NaN
// instead.
constexpr int max_iterations = 20;

// Keeps a ratio that rounding has pushed just past 1 inside the domain of asin, which would
// otherwise return NaN. A NaN argument fails both comparisons and passes through unchanged.
double clamp_unit(double x) { return x < -1.0 ? -1.0 : (x > 1.0 ? 1.0 : x); }
}  // namespace

// Entry j multiplies sin(2 (j + 1) t) and starts at the power n^(j+1). Since series_polynomial
// itself starts at n^1, the factor in front supplies the remaining powers, and each list stops at
// n^6: entry 2 is n2 times a list of four, giving n^3 to n^6. With n = 0 all coefficients vanish
// and both conversions return their argument.
latitude_series::latitude_series(double n)
{
    const double n2 = n * n, n3 = n2 * n, n4 = n3 * n, n6 = n3 * n3;
    to_conformal[0] = series_polynomial(n, {-2.0, 2.0 / 3, 4.0 / 3, -82.0 / 45, 32.0 / 45, 4642.0 / 4725});
    to_conformal[1] = n * series_polynomial(n, {5.0 / 3, -16.0 / 15, -13.0 / 9, 904.0 / 315, -1522.0 / 945});
    to_conformal[2] = n2 * series_polynomial(n, {-26.0 / 15, 34.0 / 21, 8.0 / 5, -12686.0 / 2835});
    to_conformal[3] = n3 * series_polynomial(n, {1237.0 / 630, -12.0 / 5, -24832.0 / 14175});
    to_conformal[4] = n4 * series_polynomial(n, {-734.0 / 315, 109598.0 / 31185});
    to_conformal[5] = n6 * (444337.0 / 155925);

    to_geodetic[0] = series_polynomial(n, {2.0, -2.0 / 3, -2.0, 116.0 / 45, 26.0 / 45, -2854.0 / 675});
    to_geodetic[1] = n * series_polynomial(n, {7.0 / 3, -8.0 / 5, -227.0 / 45, 2704.0 / 315, 2323.0 / 945});
    to_geodetic[2] = n2 * series_polynomial(n, {56.0 / 15, -136.0 / 35, -1262.0 / 105, 73814.0 / 2835});
    to_geodetic[3] = n3 * series_polynomial(n, {4279.0 / 630, -332.0 / 35, -399572.0 / 14175});
    to_geodetic[4] = n4 * series_polynomial(n, {4174.0 / 315, -144838.0 / 6237});
    to_geodetic[5] = n6 * (601676.0 / 22275);
    // The correction methods read these rearranged polynomials and not the coefficient arrays, so
    // a change to to_conformal or to_geodetic has no effect until they are built again.
    conformal_polynomial = to_sine_polynomial(to_conformal);
    geodetic_polynomial = to_sine_polynomial(to_geodetic);
}

double latitude_series::conformal_from_geodetic(double latitude) const
{
    return latitude + conformal_correction(std::sin(latitude), std::cos(latitude));
}

double latitude_series::geodetic_from_conformal(double chi) const
{
    return chi + geodetic_correction(std::sin(chi), std::cos(chi));
}

// The e here and in the functions below is the first eccentricity itself, not its square. The
// result grows without bound towards the poles, so callers such as conformal_sphere handle those
// separately. Angles up to small_angle are returned unchanged, and latitude_from_isometric does
// the same, which keeps the two consistent around zero.
double isometric_latitude(double latitude, double e)
{
    if (std::fabs(latitude) <= small_angle)
        return latitude;
    const double s = e * std::sin(latitude);
    return std::log(std::tan(quarter_pi + latitude / 2)) + (e / 2) * std::log((1.0 - s) / (1.0 + s));
}

// Solves the closed form for the latitude by fixed-point iteration. The latitude on the right-hand
// side enters only through e sin phi, so each pass changes the result little when e is small. The
// start is the spherical answer; with e = 0 the power is 1, the first pass reproduces the start
// and the loop ends.
double latitude_from_isometric(double psi, double e)
{
    if (std::fabs(psi) <= small_angle)
        return psi;
    const double x = std::exp(psi);
    double phi = 2.0 * std::atan(x) - half_pi;
    double next = phi;
    for (int i = 0; i < max_iterations; ++i) {
        const double s = e * std::sin(phi);
        next = 2.0 * std::atan(std::pow((1.0 + s) / (1.0 - s), e / 2) * x) - half_pi;
        if (std::fabs(phi - next) < angle_tolerance)
            break;
        phi = next;
    }
    // The newest iterate is returned, because phi still holds the previous one when the loop
    // breaks.
    return next;
}

// Equals 2 atan(exp(psi)) - pi/2 for the isometric latitude psi, but multiplies the tangent by the
// power directly. Without the logarithm the result stays finite at the poles.
double conformal_latitude(double latitude, double e)
{
    if (std::fabs(latitude) <= small_angle)
        return latitude;
    const double s = e * std::sin(latitude);
    return 2.0 * std::atan(std::tan(quarter_pi + latitude / 2) * std::pow((1.0 - s) / (1.0 + s), e / 2)) - half_pi;
}

double latitude_from_conformal(double chi, double e)
{
    if (std::fabs(chi) <= small_angle)
        return chi;
    // This tangent takes the place of exp(psi) in latitude_from_isometric; the iteration is
    // otherwise the same, started from chi.
    const double d = std::tan(quarter_pi + chi / 2);
    double phi = chi;
    double next = phi;
    for (int i = 0; i < max_iterations; ++i) {
        const double s = e * std::sin(phi);
        next = 2.0 * std::atan(std::pow((1.0 + s) / (1.0 - s), e / 2) * d) - half_pi;
        if (std::fabs(phi - next) < angle_tolerance)
            break;
        phi = next;
    }
    return next;
}

// The value of authalic_q_from_sine at a sine of 1, where the factor 1 - e^2 cancels in the first
// term. Both divide by 2e, so e must not be zero; as e approaches zero the result tends to 2.
double authalic_q_pole(double e) { return 1.0 - ((1.0 - e * e) / (2.0 * e)) * std::log((1.0 - e) / (1.0 + e)); }

double authalic_q_from_sine(double s, double e)
{
    const double e2 = e * e;
    return (1.0 - e2) * (s / (1.0 - e2 * s * s) - (1.0 / (2.0 * e)) * std::log((1.0 - e * s) / (1.0 + e * s)));
}

double authalic_q(double latitude, double e) { return authalic_q_from_sine(std::sin(latitude), e); }

// The sine of the authalic latitude is q as a fraction of its value at the pole. Close to a pole
// that fraction can round to slightly more than 1, hence the clamp.
double authalic_latitude(double latitude, double e)
{
    if (std::fabs(latitude) <= small_angle)
        return latitude;
    return std::asin(clamp_unit(authalic_q(latitude, e) / authalic_q_pole(e)));
}

double latitude_from_authalic(double beta, double e)
{
    if (std::fabs(beta) <= small_angle)
        return beta;
    const double e2 = e * e;
    const double q = authalic_q_pole(e) * std::sin(beta);
    // On a sphere q is 2 sin phi, which makes asin(q / 2) the natural first guess.
    double phi = std::asin(clamp_unit(q / 2));
    for (int i = 0; i < max_iterations; ++i) {
        const double s = std::sin(phi);
        const double w = 1.0 - e2 * s * s;
        // A Newton step: the bracket is the remaining error in q divided by 1 - e^2, and the
        // factor in front is the inverse of dq/dphi with the same 1 - e^2 cancelled. It divides by
        // cos phi, so it degrades as phi nears a pole. The step is added before the test, so the
        // last correction is included in the result.
        const double delta = (w * w / (2.0 * std::cos(phi))) *
                             (q / (1.0 - e2) - s / w + (1.0 / (2.0 * e)) * std::log((1.0 - e * s) / (1.0 + e * s)));
        phi += delta;
        if (std::fabs(delta) < angle_tolerance)
            break;
    }
    return phi;
}

// Chooses radius, exponent and constant so that the sphere fits the ellipsoid at phi0. The radius
// is the geometric mean of the two principal radii of curvature there. On the equator s = 0, so
// the exponent is sqrt(1 + e'^2), with e' the second eccentricity, and chi0 is 0.
conformal_sphere::conformal_sphere(const ellipsoid& e, double phi0, double lambda0)
{
    const double s = std::sin(phi0);
    radius = std::sqrt(e.meridian_radius_from_sine(s) * e.prime_vertical_radius_from_sine(s));
    eccentricity = e.eccentricity;
    const double c2 = 1.0 - s * s;
    exponent = std::sqrt(1.0 + e.second_eccentricity_squared * c2 * c2);
    const double chi0 = std::asin(clamp_unit(s / exponent));
    // The isometric latitudes are infinite at a pole, so the plain angles stand in for them there.
    // At phi0 = pi/2 the exponent is 1 and chi0 equals phi0, which leaves a constant of zero
    // instead of a difference of infinities.
    const double v = std::fabs(chi0) >= pole_limit ? chi0 : spherical_isometric_latitude(chi0);
    const double psi0 = (std::fabs(phi0) >= pole_limit || std::fabs(phi0) <= small_angle)
                            ? phi0
                            : isometric_latitude(phi0, eccentricity);
    constant = v - exponent * psi0;
    // Added to exponent * lambda0 this gives back lambda0. Neither to_sphere nor from_sphere
    // applies it; they only scale the longitude, so a caller working with absolute longitudes must
    // add or remove it.
    longitude_offset = lambda0 - exponent * lambda0;
}

// Scales the isometric latitude by the exponent and shifts it by the constant, then reads the
// result as a latitude on the sphere. Latitudes at or beyond pole_limit are kept as they are,
// since their isometric latitude is unusable. from_sphere undoes these steps in reverse order.
point3d conformal_sphere::to_sphere(const point3d& p) const
{
    point3d r{exponent * p.x, p.y, p.z};
    if (std::fabs(p.y) < pole_limit) {
        const double psi = std::fabs(p.y) <= small_angle ? p.y : isometric_latitude(p.y, eccentricity);
        r.y = spherical_latitude_from_isometric(exponent * psi + constant);
    }
    return r;
}

point3d conformal_sphere::from_sphere(const point3d& p) const
{
    point3d r{p.x / exponent, p.y, p.z};
    if (std::fabs(p.y) < pole_limit) {
        const double w = (spherical_isometric_latitude(p.y) - constant) / exponent;
        r.y = std::fabs(w) <= small_angle ? w : latitude_from_isometric(w, eccentricity);
    }
    return r;
}

// Length along the meridian from the equator, negative to the south because each term is odd in
// phi. At phi = pi/2 the sines vanish up to rounding, leaving a * A0 * pi/2 as the quarter
// meridian. An order up to 6 keeps terms through e^6, a higher one through e^10.
double meridian_arc(const ellipsoid& e, double phi, int order)
{
    const double E = e.eccentricity_squared;
    const double E2 = E * E, E3 = E2 * E, E4 = E3 * E, E5 = E4 * E;
    const double a = e.semi_major_axis;
    if (order <= 6) {
        const double A0 = 1.0 - E / 4 - 3 * E2 / 64 - 5 * E3 / 256;
        const double A2 = 3 * E / 8 + 3 * E2 / 32 + 45 * E3 / 1024;
        const double A4 = 15 * E2 / 256 + 45 * E3 / 1024;
        const double A6 = 35 * E3 / 3072;
        return a * (A0 * phi - A2 * std::sin(2 * phi) + A4 * std::sin(4 * phi) - A6 * std::sin(6 * phi));
    }
    const double A0 = 1.0 - E / 4 - 3 * E2 / 64 - 5 * E3 / 256 - 175 * E4 / 16384 - 441 * E5 / 65536;
    const double A2 = 3 * E / 8 + 3 * E2 / 32 + 45 * E3 / 1024 + 105 * E4 / 4096 + 2205 * E5 / 131072;
    const double A4 = 15 * E2 / 256 + 45 * E3 / 1024 + 525 * E4 / 16384 + 1575 * E5 / 65536;
    const double A6 = 35 * E3 / 3072 + 175 * E4 / 12288 + 3675 * E5 / 262144;
    const double A8 = 315 * E4 / 131072 + 2205 * E5 / 524288;
    const double A10 = 693 * E5 / 1310720;
    return a * (A0 * phi - A2 * std::sin(2 * phi) + A4 * std::sin(4 * phi) - A6 * std::sin(6 * phi) +
                A8 * std::sin(8 * phi) - A10 * std::sin(10 * phi));
}

// Divides the arc by a * A0 to get mu, the angle proportional to distance, and adds sine terms to
// reach the latitude. A0 must match the one in meridian_arc for the same order, or a quarter
// meridian would no longer give mu = pi/2 and come back as the pole.
double footpoint_latitude(const ellipsoid& e, double arc, int order)
{
    const double E = e.eccentricity_squared;
    const double E2 = E * E, E3 = E2 * E, E4 = E3 * E, E5 = E4 * E;
    const double a = e.semi_major_axis;
    if (order <= 6) {
        const double A0 = 1.0 - E / 4 - 3 * E2 / 64 - 5 * E3 / 256;
        const double mu = arc / (a * A0);
        const double B2 = 3 * E / 8 + 3 * E2 / 16 + 213 * E3 / 2048;
        const double B4 = 21 * E2 / 256 + 21 * E3 / 256;
        const double B6 = 151 * E3 / 6144;
        return mu + B2 * std::sin(2 * mu) + B4 * std::sin(4 * mu) + B6 * std::sin(6 * mu);
    }
    const double A0 = 1.0 - E / 4 - 3 * E2 / 64 - 5 * E3 / 256 - 175 * E4 / 16384 - 441 * E5 / 65536;
    const double mu = arc / (a * A0);
    const double B2 = 3 * E / 8 + 3 * E2 / 16 + 213 * E3 / 2048 + 255 * E4 / 4096 + 20861 * E5 / 524288;
    const double B4 = 21 * E2 / 256 + 21 * E3 / 256 + 533 * E4 / 8192 + 197 * E5 / 4096;
    const double B6 = 151 * E3 / 6144 + 151 * E4 / 4096 + 5019 * E5 / 131072;
    const double B8 = 1097 * E4 / 131072 + 1097 * E5 / 65536;
    const double B10 = 8011 * E5 / 2621440;
    return mu + B2 * std::sin(2 * mu) + B4 * std::sin(4 * mu) + B6 * std::sin(6 * mu) + B8 * std::sin(8 * mu) +
           B10 * std::sin(10 * mu);
}

namespace {
// The mean factor of the meridian in powers of n, equal to (1 - n)(1 + 5n^2/4 + 81n^4/64) when
// written out. The arc and its footpoint both take it from here, so their scales agree as long as
// they are given the same order.
double meridian_factor_n(double n, int order)
{
    const double n2 = n * n, n3 = n2 * n, n4 = n3 * n, n5 = n4 * n;
    double g = 1.0 - n + 5 * n2 / 4 - 5 * n3 / 4;
    if (order > 6)
        g += 81 * n4 / 64 - 81 * n5 / 64;
    return g;
}
}  // namespace

double meridian_arc_n(const ellipsoid& e, double phi, int order)
{
    const double n = e.third_flattening();
    const double n2 = n * n, n3 = n2 * n, n4 = n3 * n, n5 = n4 * n;
    const double a = e.semi_major_axis;
    const double g = meridian_factor_n(n, order);
    if (order <= 6)
        return a * (g * phi - (3 * n / 2 - 3 * n2 / 2 + 21 * n3 / 16) * std::sin(2 * phi) +
                    (15 * n2 / 16 - 15 * n3 / 16) * std::sin(4 * phi) - (35 * n3 / 48) * std::sin(6 * phi));
    return a * (g * phi - (3 * n / 2 - 3 * n2 / 2 + 21 * n3 / 16 - 21 * n4 / 16 + 165 * n5 / 128) * std::sin(2 * phi) +
                (15 * n2 / 16 - 15 * n3 / 16 + 45 * n4 / 64 - 45 * n5 / 64) * std::sin(4 * phi) -
                (35 * n3 / 48 - 35 * n4 / 48 + 385 * n5 / 768) * std::sin(6 * phi) +
                (315 * n4 / 512 - 315 * n5 / 512) * std::sin(8 * phi) - (693 * n5 / 1280) * std::sin(10 * phi));
}

double footpoint_latitude_n(const ellipsoid& e, double arc, int order)
{
    const double n = e.third_flattening();
    const double n2 = n * n, n3 = n2 * n, n4 = n3 * n, n5 = n4 * n;
    const double mu = arc / (e.semi_major_axis * meridian_factor_n(n, order));
    if (order <= 6)
        return mu + (3 * n / 2 - 27 * n3 / 32) * std::sin(2 * mu) + (21 * n2 / 16) * std::sin(4 * mu) +
               (151 * n3 / 96) * std::sin(6 * mu);
    return mu + (3 * n / 2 - 27 * n3 / 32 + 269 * n5 / 512) * std::sin(2 * mu) +
           (21 * n2 / 16 - 55 * n4 / 32) * std::sin(4 * mu) + (151 * n3 / 96 - 417 * n5 / 128) * std::sin(6 * mu) +
           (1097 * n4 / 512) * std::sin(8 * mu) + (8011 * n5 / 2560) * std::sin(10 * mu);
}

// Inverts meridian_arc itself, in whichever length the order selects. Dividing by a instead of the
// true slope needs no derivative, and because that slope differs from a by a fraction of about e^2
// at most, each pass shrinks the error by at least roughly that factor.
double footpoint_latitude_iterative(const ellipsoid& e, double arc, int order)
{
    const double a = e.semi_major_axis;
    double phi = arc / a;
    for (int i = 0; i < max_iterations; ++i) {
        const double delta = (meridian_arc(e, phi, order) - arc) / a;
        phi -= delta;
        if (std::fabs(delta) < angle_tolerance)
            break;
    }
    return phi;
}

namespace {
// Poles bypass the tangent, so they map exactly onto themselves; latitude_from_reduced does the
// same on the way back.
double reduced_latitude(const ellipsoid& e, double phi)
{
    return std::fabs(phi) < pole_limit ? std::atan(e.semi_minor_axis / e.semi_major_axis * std::tan(phi)) : phi;
}

double latitude_from_reduced(const ellipsoid& e, double u)
{
    return std::fabs(u) < pole_limit ? std::atan(e.semi_major_axis / e.semi_minor_axis * std::tan(u)) : u;
}

// Running J_m integrals of sin^(2m) and the square-root binomial coefficients, shared by both series.
template <typename Term>
double auxiliary_series(double cos_alpha0, double sigma1, double sigma2, double tolerance, double first, Term term)
{
    const double s1 = std::sin(sigma1), c1 = std::cos(sigma1);
    const double s2 = std::sin(sigma2), c2 = std::cos(sigma2);
    const double cos2 = cos_alpha0 * cos_alpha0;
    double j = sigma2 - sigma1;
    double sum = first * j;
    double p1 = s1;  // sin^(2m-1)
    double p2 = s2;
    double g = 1.0;
    double cos_power = 1.0;
    for (int m = 1; m <= max_iterations; ++m) {
        // Integration by parts yields J_m from J_(m-1). From 0 to pi/2, J_0 = pi/2 gives J_1 =
        // pi/4. The powers p1 and p2 must still hold sin^(2m-1) here, so they are raised only
        // after use.
        j = ((2 * m - 1) * j - c2 * p2 + c1 * p1) / (2 * m);
        // Produces 1/2, -1/8, 1/16 for m = 1, 2, 3, the coefficients of sqrt(1 + x).
        g = g * (0.5 - (m - 1)) / m;
        cos_power *= cos2;
        const double t = term(m, g) * cos_power * j;
        sum += t;
        // Written as a negated comparison so that a NaN term also ends the loop.
        if (!(std::fabs(t) > tolerance))
            break;
        p1 *= s1 * s1;
        p2 *= s2 * s2;
    }
    return sum;
}
}  // namespace

// Integrates sqrt(1 + k cos^2(alpha0) sin^2(sigma)) term by term. The result is in units of the
// semi-minor axis, which the callers multiply or divide by; the unnamed a_over_b parameter is
// unused and matches the longitude series.
double geodesic_distance_series(double k, double, double cos_alpha0, double sigma1, double sigma2, double tolerance)
{
    double k_power = 1.0;
    return auxiliary_series(cos_alpha0, sigma1, sigma2, tolerance, 1.0, [&](int, double g) {
        k_power *= k;
        return g * k_power;
    });
}

double geodesic_longitude_series(double k, double a_over_b, double cos_alpha0, double sigma1, double sigma2,
                                 double tolerance)
{
    double k_power = 1.0;
    // Starts at 1 - a/b and gains one binomial term per call. As sqrt(1 + k) = a/b, the running
    // value tends to zero, which helps the series to converge.
    double o = 1.0 - a_over_b;
    return auxiliary_series(cos_alpha0, sigma1, sigma2, tolerance, o, [&](int, double g) {
        k_power *= k;
        o += g * k_power;
        return o;
    });
}

std::pair<double, double> geodesic_direct(const ellipsoid& e, const std::pair<double, double>& start, double distance,
                                          double azimuth)
{
    if (e.semi_major_axis > 0.0 && e.flattening == 0.0)
        return sphere_direct(sphere(e.semi_major_axis), start, distance, azimuth);
    const double a = e.semi_major_axis, b = e.semi_minor_axis;
    const double k = e.second_eccentricity_squared;
    const double u1 = reduced_latitude(e, start.second);
    const double sin_alpha0 = std::cos(u1) * std::sin(azimuth);
    const double cos_alpha0 = std::sqrt(std::fmax(0.0, 1.0 - sin_alpha0 * sin_alpha0));
    // Arc from the point where the geodesic crosses the equator. Along the equator itself
    // cos_alpha0 vanishes and the quotient is undefined; the start longitude then serves as
    // origin, since only the difference from sigma2 matters.
    const double sigma1 = std::fabs(cos_alpha0) > 1e-8 ? std::asin(clamp_unit(std::sin(u1) / cos_alpha0)) : start.first;
    double delta = distance / b;
    // The arcsine puts sigma1 on the northbound branch, so a southward course runs towards smaller
    // sigma: an azimuth of pi gives a negative delta. The test expects an azimuth from 0 to 2 pi.
    if (azimuth > half_pi && azimuth < 3 * half_pi)
        delta = -delta;
    double sigma2 = sigma1 + delta;
    for (int i = 0; i < max_iterations; ++i) {
        const double d = geodesic_distance_series(k, a / b, cos_alpha0, sigma1, sigma2, geodesic_tolerance) - delta;
        sigma2 -= d;
        if (std::fabs(d) < geodesic_tolerance)
            break;
    }
    const geo_position end = great_circle_direct({start.first, u1}, std::fabs(sigma2 - sigma1), azimuth);
    const double phi2 = latitude_from_reduced(e, end.second);
    // The ellipsoidal longitude difference is smaller than the spherical one. The series supplies
    // the size of the reduction and sin_alpha0 its sign, positive for eastward courses.
    const double lambda2 =
        end.first - std::fabs(geodesic_longitude_series(k, a / b, cos_alpha0, sigma1, sigma2, geodesic_tolerance)) *
                        sin_alpha0 * (b / a);
    return {normalize_angle_pi(lambda2), phi2};
}

std::pair<double, double> geodesic_inverse(const ellipsoid& e, const std::pair<double, double>& p1,
                                           const std::pair<double, double>& p2)
{
    if (e.semi_major_axis > 0.0 && e.flattening == 0.0)
        return sphere_inverse(sphere(e.semi_major_axis), p1, p2);
    const double a = e.semi_major_axis, b = e.semi_minor_axis;
    const double k = e.second_eccentricity_squared;
    const double u1 = reduced_latitude(e, p1.second);
    const double u2 = reduced_latitude(e, p2.second);
    // The longitude of the second point on the auxiliary sphere, which is unknown at first and
    // starts from its ellipsoidal value. Each pass solves the great circle, computes the longitude
    // correction for it and moves omega until omega minus that correction matches p2.first.
    double omega = p2.first;
    double sigma1 = p1.first;
    double sigma2 = sigma1;
    double alpha1 = 0.0;
    double cos_alpha0 = 1.0;
    bool converged = false;
    for (int i = 0; i < max_iterations; ++i) {
        const auto [sigma12, azimuth] = great_circle_inverse({p1.first, u1}, {omega, u2});
        alpha1 = normalize_angle_2pi(azimuth);
        const double sin_alpha0 = std::sin(alpha1) * std::cos(u1);
        cos_alpha0 = std::sqrt(std::fmax(0.0, 1.0 - sin_alpha0 * sin_alpha0));
        if (std::fabs(cos_alpha0) > 1e-8)
            sigma1 = std::asin(clamp_unit(std::sin(u1) / cos_alpha0));
        sigma2 = (alpha1 > half_pi && alpha1 < 3 * half_pi) ? sigma1 - sigma12 : sigma1 + sigma12;
        const double d = (omega - p2.first) - std::fabs(geodesic_longitude_series(k, a / b, cos_alpha0, sigma1, sigma2,
                                                                                  geodesic_tolerance)) *
                                                  sin_alpha0 * (b / a);
        omega -= d;
        if (std::fabs(d) < geodesic_tolerance) {
            converged = true;
            break;
        }
    }
    if (!converged) {
        constexpr double nan = std::numeric_limits<double>::quiet_NaN();
        return {nan, nan};
    }
    // Uses cos_alpha0, sigma1 and sigma2 from the last pass, which is why they are declared
    // outside the loop.
    const double s = b * std::fabs(geodesic_distance_series(k, a / b, cos_alpha0, sigma1, sigma2, geodesic_tolerance));
    return {s, normalize_angle_2pi(alpha1)};
}

}  // namespace Zel::geo2
