#pragma once

// Isometric latitude psi = asinh(tan chi) and back, chi the conformal latitude from the sine
// series of latitude_series (no iteration). The conic, stereographic and oblique Mercator
// projections compute with psi where the textbook forms use t = exp(-psi).

#include "geodesy-lib/projections/AuthalicQ.h"
#include "geodesy-lib/projections/EllipsoidMaths.h"
#include "geodesy-lib/projections/GridDual.h"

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

// psi of a geodetic latitude on an ellipsoid of eccentricity e, in closed form:
// atanh(sin phi) - e atanh(e sin phi), the first as log((1 + |sin phi|) / cos phi) (no
// cancellation towards either pole), the second by its series; +-infinity at the poles.
inline double isometric_from_geodetic(double e, double latitude)
{
    if (std::fabs(latitude) >= std::numbers::pi / 2)
        return std::copysign(HUGE_VAL, latitude);
    const double s = std::sin(latitude), c = std::cos(latitude);
    const double es = e * s;
    const double second = e < series_eccentricity ? e * es * atanh_ratio(es * es) : e * std::atanh(es);
    return std::copysign(std::log((1.0 + std::fabs(s)) / c), s) - second;
}

// psi carried with its derivatives: dpsi/dphi = (1 - e^2) / ((1 - e^2 sin^2 phi) cos phi).
inline grid_dual isometric_from_geodetic(double e, const grid_dual& latitude)
{
    const double s = std::sin(latitude.v), e2 = e * e;
    return latitude.chain(isometric_from_geodetic(e, latitude.v), (1 - e2) / ((1 - e2 * s * s) * std::cos(latitude.v)));
}

// exp(-psi) of a geodetic latitude (the t of the conformal projections), without a logarithm:
// cos phi / (1 + sin phi) (or its reciprocal form south of the equator) times exp(e atanh(e sin phi)).
inline double conformal_t(double e, double latitude)
{
    if (std::fabs(latitude) >= std::numbers::pi / 2)
        return latitude > 0 ? 0.0 : HUGE_VAL;
    const double s = std::sin(latitude), c = std::cos(latitude);
    const double es = e * s;
    const double second = e < series_eccentricity ? e * es * atanh_ratio(es * es) : e * std::atanh(es);
    return (s >= 0 ? c / (1.0 + s) : (1.0 - s) / c) * std::exp(second);
}

// tanh w and sech w from one exponential: tanh w = (e^2w - 1) / (e^2w + 1) and
// sech w = 2 e^w / (e^2w + 1), both to a few units of 1e-16 absolute (they serve as the sine and
// cosine of a latitude). Beyond |w| = 40: +-1 and 0.
inline void tanh_and_sech(double w, double& tanh_w, double& sech_w)
{
    if (std::fabs(w) > 40.0) {
        tanh_w = std::copysign(1.0, w);
        sech_w = 0.0;
        return;
    }
    const double t = std::exp(w);
    const double t2 = t * t;
    const double inv_d = 1.0 / (t2 + 1.0);
    tanh_w = (t2 - 1.0) * inv_d;
    sech_w = 2.0 * t * inv_d;
}

// The geodetic latitude of an isometric latitude; +-pi/2 for infinite psi.
inline double geodetic_from_isometric(const latitude_series& series, double psi)
{
    double schi, cchi, chi;
    if (std::fabs(psi) < 40.0) {
        // From |psi|: below -36.7 expm1(psi) rounds to -1 and e^psi to 0.
        const double em = std::expm1(std::fabs(psi));
        const double e = em + 1.0;
        const double sh = 0.5 * (em + em / e);
        const double ch = 0.5 * (e + 1.0 / e);
        schi = std::copysign(sh / ch, psi);
        cchi = 1.0 / ch;
        chi = std::copysign(std::atan(sh), psi);
    } else {
        chi = std::atan(std::sinh(psi));
        schi = std::sin(chi);
        cchi = std::cos(chi);
    }
    return chi + series.geodetic_correction(schi, cchi);
}

}  // namespace Zel::geo2
