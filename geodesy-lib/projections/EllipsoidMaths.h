#pragma once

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
};

// sum a[j] sin(2 (j + 1) t) by Clenshaw summation, given sin 2t and cos 2t.
inline double sine_series(const latitude_series::coefficients& a, double sin2t, double cos2t)
{
    const double x = 2.0 * cos2t;
    double b1 = 0.0, b2 = 0.0;
    for (std::size_t k = a.size(); k-- > 0;) {
        const double b0 = a[k] + x * b1 - b2;
        b2 = b1;
        b1 = b0;
    }
    return b1 * sin2t;
}

// sin and cos of a small correction angle (Taylor terms below 4e-3).
inline void small_sincos(double d, double& s, double& c)
{
    if (std::fabs(d) < 4e-3) {
        const double d2 = d * d;
        s = d * (1.0 - d2 / 6.0 * (1.0 - d2 / 20.0));
        c = 1.0 - d2 / 2.0 * (1.0 - d2 / 12.0 * (1.0 - d2 / 30.0));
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
        s = d * (1.0 + d2 / 6.0 * (1.0 + d2 / 20.0));
        c = 1.0 + d2 / 2.0 * (1.0 + d2 / 12.0 * (1.0 + d2 / 30.0));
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
std::pair<double, double> geodesic_direct(const ellipsoid& e, const std::pair<double, double>& start,
                                          double distance, double azimuth);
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
    return sine_series(to_conformal, 2 * s * c, c * c - s * s);
}

inline double latitude_series::geodetic_correction(double s, double c) const
{
    return sine_series(to_geodetic, 2 * s * c, c * c - s * s);
}

}  // namespace Zel::geo2
