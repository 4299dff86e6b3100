#pragma once
// Bearings of the survey lines: degrees clockwise from grid north in [0, 360).
#include <cmath>

namespace Zel::Lines {

inline constexpr double kRadiansPerDegree = M_PI / 180.0;

// Into [0, 360); a result within 1e-10 of 360 becomes 0.
inline double NormaliseBearing(double degrees)
{
    double b = std::fmod(degrees, 360.0);
    if (b < 0.0)
        b += 360.0;
    if (std::fabs(b - 360.0) < 1e-10)
        b = 0.0;
    return b;
}

// a - b in (-180, 180].
inline double BearingDifference(double a, double b)
{
    const double d = NormaliseBearing(a - b);
    return d > 180.0 ? d - 360.0 : d;
}

// Bearing of the vector (dx east, dy north); 0 for the null vector.
inline double BearingOf(double dx, double dy)
{
    return (dx == 0.0 && dy == 0.0) ? 0.0 : NormaliseBearing(std::atan2(dx, dy) / kRadiansPerDegree);
}

}  // namespace Zel::Lines
