#pragma once

// Meridian arc, its slope and the footpoint latitude as series in the third flattening n
// (Helmert; to n^5, so within 1e-16 relative for terrestrial ellipsoids).

#include "geodesy-lib/projections/EllipsoidMaths.h"
#include "geodesy-lib/projections/GridDual.h"

#include <cmath>

namespace Zel::geo2 {

struct meridian_series {
    meridian_series() = default;
    meridian_series(double semi_major_axis, double third_flattening)
    {
        const double n = third_flattening, n2 = n * n, n3 = n2 * n, n4 = n3 * n, n5 = n4 * n;
        rectifying = semi_major_axis / (1 + n) * (1 + n2 / 4 + n4 / 64);
        h[0] = -3 * n / 2 + 9 * n3 / 16 - 3 * n5 / 32;
        h[1] = 15 * n2 / 16 - 15 * n4 / 32;
        h[2] = -35 * n3 / 48 + 105 * n5 / 256;
        h[3] = 315 * n4 / 512;
        h[4] = -693 * n5 / 1280;
        f[0] = 3 * n / 2 - 27 * n3 / 32 + 269 * n5 / 512;
        f[1] = 21 * n2 / 16 - 55 * n4 / 32;
        f[2] = 151 * n3 / 96 - 417 * n5 / 128;
        f[3] = 1097 * n4 / 512;
        f[4] = 8011 * n5 / 2560;
    }

    // Sum c[k] sin(2 (k + 1) x) by Clenshaw's recurrence.
    static double sine_sum(const double (&c)[5], double x)
    {
        const double s = std::sin(2 * x), t = 2 * std::cos(2 * x);
        double b1 = 0.0, b2 = 0.0;
        for (int k = 4; k >= 0; --k) {
            const double b = c[k] + t * b1 - b2;
            b2 = b1;
            b1 = b;
        }
        return b1 * s;
    }
    // d/dx of sum h[k] sin(2 (k + 1) x), by Clenshaw's recurrence for the cosine sum.
    double slope_sum(double x) const
    {
        const double c2 = std::cos(2 * x), t = 2 * c2;
        double b1 = 0.0, b2 = 0.0;
        for (int k = 4; k >= 0; --k) {
            const double b = 2 * (k + 1) * h[k] + t * b1 - b2;
            b2 = b1;
            b1 = b;
        }
        return b1 * c2 - b2;
    }

    double arc(double latitude) const { return rectifying * (latitude + sine_sum(h, latitude)); }
    // The arc at a latitude whose sine s and cosine c are known (no further trigonometry).
    double arc(double latitude, double s, double c) const { return rectifying * (latitude + sine_sum(h, s, c)); }
    // The arc of a latitude carried with its derivatives.
    grid_dual arc(const grid_dual& latitude, const grid_dual& s, const grid_dual& c) const
    {
        double m = 0.0, slope_value = 0.0;
        arc_and_slope(latitude.v, s.v, c.v, m, slope_value);
        return latitude.chain(m, slope_value);
    }
    // Sum c[k] sin(2 (k + 1) x) from sin x and cos x.
    static double sine_sum(const double (&coefficients)[5], double s, double c)
    {
        const double t = 2 * (c - s) * (c + s);
        double b1 = 0.0, b2 = 0.0;
        for (int k = 4; k >= 0; --k) {
            const double b = coefficients[k] + t * b1 - b2;
            b2 = b1;
            b1 = b;
        }
        return b1 * 2 * s * c;
    }
    // The arc and dM / dphi together, from the latitude's sine and cosine.
    void arc_and_slope(double latitude, double s, double c, double& m, double& slope_value) const
    {
        const double c2 = (c - s) * (c + s), t = 2 * c2;
        double b1 = 0.0, b2 = 0.0, d1 = 0.0, d2 = 0.0;
        for (int k = 4; k >= 0; --k) {
            const double b = h[k] + t * b1 - b2;
            b2 = b1;
            b1 = b;
            const double d = 2 * (k + 1) * h[k] + t * d1 - d2;
            d2 = d1;
            d1 = d;
        }
        m = rectifying * (latitude + b1 * 2 * s * c);
        slope_value = rectifying * (1 + d1 * c2 - d2);
    }
    // dM / dphi.
    double slope(double latitude) const { return rectifying * (1 + slope_sum(latitude)); }
    double footpoint(double arc_length) const
    {
        const double mu = arc_length / rectifying;
        return mu + sine_sum(f, mu);
    }
    // The footpoint latitude with its sine and cosine, from one sine and cosine of the
    // rectifying latitude: the series correction (below 3e-3 rad on terrestrial ellipsoids)
    // is turned in by its short sine and cosine series.
    double footpoint(double arc_length, double& s, double& c) const
    {
        const double mu = arc_length / rectifying;
        const double sm = std::sin(mu), cm = std::cos(mu);
        const double d = sine_sum(f, sm, cm);
        double sd, cd;
        small_sincos(d, sd, cd);
        s = sm * cd + cm * sd;
        c = cm * cd - sm * sd;
        return mu + d;
    }

    double rectifying = 0.0;
    double h[5] = {};
    double f[5] = {};
};

}  // namespace Zel::geo2
