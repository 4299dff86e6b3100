#pragma once

// Auxiliary latitudes, meridian arcs and geodesics on the ellipsoid.
//
// Method: isometric, conformal and authalic latitudes in closed form with fixed-point iterations
// back (J. P. Snyder, "Map Projections: A Working Manual", USGS Professional Paper 1395, 1987,
// chapter 3); the conformal latitude and back also as sine series in the third flattening to
// sixth order (Karney 2011, doi:10.1007/s00190-011-0445-3), summed as polynomials in cos 2 phi;
// meridian arcs and footpoint latitudes as series in e^2 or n (Helmert); geodesics on Bessel's
// auxiliary sphere with the distance and longitude integrals as series in the second eccentricity,
// the inverse iterated on the longitude (Bessel 1825, Helmert 1880).
// Departures: the iterations stop at angle_tolerance (about 1.6e-11 rad); the series are cut at
// the orders named on each function.
//
// Units: angles in radians, lengths in the ellipsoid's unit.
// Accuracy: series latitudes within 5e-16 rad of the closed forms, iterations within 1.6e-11 rad
// (EllipsoidMaths.LatitudeRoundTrips); meridian arcs within 1 mm (EllipsoidMaths.MeridianArcs);
// geodesics within 10 micrometres and 1e-8 degrees of GeographicLib
// (EllipsoidMaths.GeodesicsAgainstGeographicLib).
// Domain: every latitude; the geodesic inverse answers NaN for nearly antipodal points, where its
// iteration does not converge.

#include "geodesy-lib/operations/Point3d.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

namespace Zel::geo2 {

class ellipsoid;

double isometric_latitude(double latitude, double e);
double latitude_from_isometric(double psi, double e);
double conformal_latitude(double latitude, double e);
double latitude_from_conformal(double chi, double e);
double authalic_latitude(double latitude, double e);
double latitude_from_authalic(double beta, double e);
double authalic_q_pole(double e);
double authalic_q(double latitude, double e);
double authalic_q_from_sine(double s, double e);

// Polynomial in n with coefficients given from the power n^1 upwards.
template <std::size_t N>
constexpr double series_polynomial(double n, const double (&c)[N])
{
    double r = 0.0;
    for (std::size_t i = N; i-- > 0;)
        r = (r + c[i]) * n;
    return r;
}

// Conformal latitude and back as sine series in the third flattening n (sixth order): exact
// to rounding for terrestrial ellipsoids, with no iteration.
struct latitude_series {
    using coefficients = std::array<double, 6>;

    explicit latitude_series(double third_flattening = 0.0);

    // chi - phi as a series in phi, given sin and cos of phi.
    double conformal_correction(double s, double c) const;
    // phi - chi as a series in chi, given sin and cos of chi.
    double geodetic_correction(double s, double c) const;
    double conformal_from_geodetic(double latitude) const;
    double geodetic_from_conformal(double chi) const;

    coefficients to_conformal{};
    coefficients to_geodetic{};
    std::array<double, 6> conformal_polynomial{};
    std::array<double, 6> geodetic_polynomial{};
};

// A sum a[j] sin(2 (j + 1) t), j = 0..5, written as sin 2t times a polynomial of degree 5 in
// cos 2t (the Chebyshev polynomials of the second kind expanded), evaluated by Estrin's scheme
// for a short dependency chain.
using sine_polynomial = std::array<double, 6>;

constexpr sine_polynomial to_sine_polynomial(const latitude_series::coefficients& a)
{
    return {a[0] - a[2] + a[4], 2 * a[1] - 4 * a[3] + 6 * a[5], 4 * a[2] - 12 * a[4], 8 * a[3] - 32 * a[5], 16 * a[4],
            32 * a[5]};
}

inline double sine_polynomial_sum(const sine_polynomial& u, double sin2t, double cos2t)
{
    const double c2 = cos2t * cos2t;
    const double c4 = c2 * c2;
    return sin2t * (((u[0] + u[1] * cos2t) + c2 * (u[2] + u[3] * cos2t)) + c4 * (u[4] + u[5] * cos2t));
}

// For a complex angle z = x + i y, given sin 2x, cos 2x, sinh 2y and cosh 2y: the real and
// imaginary parts of sum u-polynomial(cos 2z) * sin 2z.
inline void complex_sine_polynomial_sum(const sine_polynomial& u, double s2x, double c2x, double sh2y, double ch2y,
                                        double& re, double& im)
{
    const double cr = c2x * ch2y, ci = -s2x * sh2y;  // cos 2z
    const double sr = s2x * ch2y, si = c2x * sh2y;   // sin 2z
    const double c2r = cr * cr - ci * ci, c2i = 2 * cr * ci;
    const double c4r = c2r * c2r - c2i * c2i, c4i = 2 * c2r * c2i;
    const double p0r = u[0] + u[1] * cr, p0i = u[1] * ci;
    const double p1r = u[2] + u[3] * cr, p1i = u[3] * ci;
    const double p2r = u[4] + u[5] * cr, p2i = u[5] * ci;
    const double qr = (p0r + (c2r * p1r - c2i * p1i)) + (c4r * p2r - c4i * p2i);
    const double qi = (p0i + (c2r * p1i + c2i * p1r)) + (c4r * p2i + c4i * p2r);
    re = sr * qr - si * qi;
    im = sr * qi + si * qr;
}

// sin and cos of a small correction angle (Taylor terms below 4e-3).
inline void small_sincos(double d, double& s, double& c)
{
    if (std::fabs(d) < 4e-3) {
        const double d2 = d * d;
        s = d - d * d2 * (1.0 / 6.0 - d2 * (1.0 / 120.0));
        c = 1.0 - d2 * (0.5 - d2 * (1.0 / 24.0));
    } else {
        s = std::sin(d);
        c = std::cos(d);
    }
}

// sinh and cosh of a small correction.
inline void small_sinhcosh(double d, double& s, double& c)
{
    if (std::fabs(d) < 4e-3) {
        const double d2 = d * d;
        s = d + d * d2 * (1.0 / 6.0 + d2 * (1.0 / 120.0));
        c = 1.0 + d2 * (0.5 + d2 * (1.0 / 24.0));
    } else {
        s = std::sinh(d);
        c = std::cosh(d);
    }
}

// The Gauss conformal sphere at a latitude of origin.
class conformal_sphere {
public:
    conformal_sphere(const ellipsoid& e, double latitude_of_origin, double longitude_of_origin);

    point3d to_sphere(const point3d& p) const;
    point3d from_sphere(const point3d& p) const;

    double radius = 0.0;
    double eccentricity = 0.0;
    double exponent = 1.0;
    double constant = 0.0;
    double longitude_offset = 0.0;
};

// Meridian arc and its inverse; an order above 6 selects the longer series.
double meridian_arc(const ellipsoid& e, double latitude, int order);
double footpoint_latitude(const ellipsoid& e, double arc, int order);
double meridian_arc_n(const ellipsoid& e, double latitude, int order);
double footpoint_latitude_n(const ellipsoid& e, double arc, int order);
double footpoint_latitude_iterative(const ellipsoid& e, double arc, int order);

// Positions are (longitude, latitude) in radians. The direct problem answers the end point;
// the inverse problem answers (distance, forward azimuth in [0, 2 pi)), or NaN for both when
// its longitude iteration does not converge (nearly antipodal points).
std::pair<double, double> geodesic_direct(const ellipsoid& e, const std::pair<double, double>& start, double distance,
                                          double azimuth);
std::pair<double, double> geodesic_inverse(const ellipsoid& e, const std::pair<double, double>& p1,
                                           const std::pair<double, double>& p2);
double geodesic_distance_series(double k, double a_over_b, double cos_alpha0, double sigma1, double sigma2,
                                double tolerance);
double geodesic_longitude_series(double k, double a_over_b, double cos_alpha0, double sigma1, double sigma2,
                                 double tolerance);

}  // namespace Zel::geo2

namespace Zel::geo2 {

inline double latitude_series::conformal_correction(double s, double c) const
{
    return sine_polynomial_sum(conformal_polynomial, 2 * s * c, c * c - s * s);
}

inline double latitude_series::geodetic_correction(double s, double c) const
{
    return sine_polynomial_sum(geodetic_polynomial, 2 * s * c, c * c - s * s);
}

}  // namespace Zel::geo2
