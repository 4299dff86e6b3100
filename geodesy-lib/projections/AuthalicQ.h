#pragma once

// The authalic quantity q of the equal-area projections and the latitude back from it.
// q(s) = (1 - e^2) (s / (1 - e^2 s^2) + atanh(e s) / e) for s = sin phi, 2 s on a sphere; the
// latitude from q by Newton's method (J. P. Snyder, USGS PP 1395, eq. 3-16), at most 20 steps.

#include <cmath>
#include <numbers>

namespace Zel::geo2 {

inline constexpr double spherical_eccentricity = 1e-10;

inline double authalic_q_of_sine(double s, double e) noexcept
{
    if (e < spherical_eccentricity)
        return 2.0 * s;
    const double es = e * s;
    return (1.0 - e * e) * (s / (1.0 - es * es) + std::atanh(es) / e);
}

// The latitude whose q is `q`; qp is q at the pole. +-pi/2 at or beyond +-qp.
inline double latitude_of_authalic_q(double q, double qp, double e) noexcept
{
    constexpr double half_pi = std::numbers::pi / 2;
    if (std::fabs(q) >= qp)
        return std::copysign(half_pi, q);
    if (e < spherical_eccentricity)
        return std::asin(q / 2.0);
    const double e2 = e * e;
    double phi = std::asin(q / 2.0);
    for (int i = 0; i < 20; ++i) {
        const double s = std::sin(phi), c = std::cos(phi);
        if (c <= 0.0)
            return std::copysign(half_pi, q);
        const double w = 1.0 - e2 * s * s;
        const double step = w * w / (2.0 * c) * (q / (1.0 - e2) - s / w - std::atanh(e * s) / e);
        phi += step;
        if (std::fabs(step) < 1.5696105811844188e-11)
            break;
    }
    return phi;
}

}  // namespace Zel::geo2
