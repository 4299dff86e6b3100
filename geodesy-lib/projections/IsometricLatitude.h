#pragma once

// Isometric latitude psi = asinh(tan chi) and back, chi the conformal latitude from the sine
// series of latitude_series (no iteration). The conic, stereographic and oblique Mercator
// projections compute with psi where the textbook forms use t = exp(-psi).

#include "geodesy-lib/projections/EllipsoidMaths.h"

#include <cmath>
#include <numbers>

namespace Zel::geo2 {

// psi of a geodetic latitude; +-infinity at the poles.
inline double isometric_from_geodetic(const latitude_series& series, double latitude)
{
    if (std::fabs(latitude) >= std::numbers::pi / 2)
        return std::copysign(HUGE_VAL, latitude);
    const double s = std::sin(latitude), c = std::cos(latitude);
    double sd, cd;
    small_sincos(series.conformal_correction(s, c), sd, cd);
    return std::asinh((s * cd + c * sd) / (c * cd - s * sd));
}

// The geodetic latitude of an isometric latitude; +-pi/2 for infinite psi.
inline double geodetic_from_isometric(const latitude_series& series, double psi)
{
    double schi, cchi, chi;
    if (std::fabs(psi) < 40.0) {
        const double em = std::expm1(psi);
        const double e = em + 1.0;
        const double sh = 0.5 * (em + em / e);
        const double ch = 0.5 * (e + 1.0 / e);
        schi = sh / ch;
        cchi = 1.0 / ch;
        chi = std::atan(sh);
    } else {
        chi = std::atan(std::sinh(psi));
        schi = std::sin(chi);
        cchi = std::cos(chi);
    }
    return chi + series.geodetic_correction(schi, cchi);
}

}  // namespace Zel::geo2
