#include "geodesy-lib/projections/Polyconic.h"

#include "geodesy-lib/operations/GeodeticHelpers.h"
#include "geodesy-lib/projections/EllipsoidMaths.h"
#include "geodesy-lib/projections/ProjectionConstants.h"

#include <cmath>
#include <numbers>

namespace Zel::geo2 {

namespace {
using namespace projection_constants;
constexpr double equator_latitude = 1e-10;

// Sine and cosine of an angle, by Taylor series below 0.25 rad (truncation below 1e-17
// relative), else by the library.
inline void sincos_of_small(double u, double& s, double& c)
{
    if (std::fabs(u) < 0.25) {
        const double u2 = u * u;
        double ps = -1.0 / 39916800, pc = 1.0 / 479001600;
        ps = 1.0 / 362880 + u2 * ps;
        pc = -1.0 / 3628800 + u2 * pc;
        ps = -1.0 / 5040 + u2 * ps;
        pc = 1.0 / 40320 + u2 * pc;
        ps = 1.0 / 120 + u2 * ps;
        pc = -1.0 / 720 + u2 * pc;
        ps = -1.0 / 6 + u2 * ps;
        pc = 1.0 / 24 + u2 * pc;
        pc = -0.5 + u2 * pc;
        s = u + u * u2 * ps;
        c = 1 + u2 * pc;
    } else {
        s = std::sin(u);
        c = std::cos(u);
    }
}
// sin(l) / l and (1 - cos l) / l^2 with their derivatives, by Taylor series below 0.1 rad
// (truncation below 1e-22).
grid_dual sin_ratio(const grid_dual& l)
{
    const double u = l.v, u2 = u * u;
    if (std::fabs(u) < 0.1) {
        const double value = 1 - u2 / 6 * (1 - u2 / 20 * (1 - u2 / 42 * (1 - u2 / 72 * (1 - u2 / 110))));
        const double slope = -u / 3 * (1 - u2 / 10 * (1 - u2 / 28 * (1 - u2 / 54 * (1 - u2 / 88))));
        return l.chain(value, slope);
    }
    return l.chain(std::sin(u) / u, (u * std::cos(u) - std::sin(u)) / u2);
}

grid_dual versine_ratio(const grid_dual& l)
{
    const double u = l.v, u2 = u * u;
    if (std::fabs(u) < 0.1) {
        const double value = 0.5 * (1 - u2 / 12 * (1 - u2 / 30 * (1 - u2 / 56 * (1 - u2 / 90 * (1 - u2 / 132)))));
        const double slope =
            u * (-1.0 / 12 + u2 * (1.0 / 180 + u2 * (-1.0 / 6720 + u2 * (1.0 / 453600 - u2 / 47900160))));
        return l.chain(value, slope);
    }
    const double h = std::sin(u / 2);
    return l.chain(2 * h * h / u2, (u * std::sin(u) - 4 * h * h) / (u2 * u));
}
}  // namespace

bool american_polyconic::derivatives(const point3d& in, grid_derivatives& d) const noexcept
{
    // x = nu cos(phi) dl sin(L) / L and y = M - M0 + nu cos(phi) dl L (1 - cos L) / L^2 with
    // L = dl sin(phi): project()'s formulas, regular through the equator.
    if (!usable || !std::isfinite(in.x) || !(std::fabs(in.y) <= half_pi))
        return false;
    const grid_dual dl = grid_dual::longitude(wrap_longitude(in.x - origin.first));
    const grid_dual phi = grid_dual::latitude(in.y);
    const grid_dual s = sin(phi), c = cos(phi);
    const grid_dual r = datum.semi_major_axis / sqrt(1 - datum.eccentricity_squared * s * s) * c * dl;
    const grid_dual l = dl * s;
    return set_derivatives(r * sin_ratio(l), arcs.arc(phi, s, c) - origin_arc + r * l * versine_ratio(l), d);
}

american_polyconic::american_polyconic() { american_polyconic::update(); }

american_polyconic::american_polyconic(const datum_ellipsoid& ellipsoid, const coordinate_pair& origin,
                                       const coordinate_pair& false_origin, double scale_factor)
    : computed_projection(ellipsoid, origin, false_origin, scale_factor)
{
    mark_parameters({projection_parameter_latitude_of_origin, projection_parameter_longitude_of_origin,
                     projection_parameter_false_easting, projection_parameter_false_northing});
    if (scale_factor != 1.0)
        mark_present(projection_parameter_scale_factor);
    american_polyconic::update();
}

void american_polyconic::update()
{
    arcs = meridian_series(datum.semi_major_axis, datum.third_flattening());
    unit_arcs = meridian_series(1.0, datum.third_flattening());
    origin_arc = arcs.arc(origin.second);
    usable = problem().empty();
}

bool american_polyconic::project(const point3d& in, point3d& out) const noexcept
{
    if (!usable || !std::isfinite(in.x) || !(std::fabs(in.y) <= half_pi))
        return false;
    const double dl = wrap_longitude(in.x - origin.first);
    double x, y;
    if (std::fabs(in.y) < equator_latitude) {
        x = datum.semi_major_axis * dl;
        y = -origin_arc;
    } else {
        const double s = std::sin(in.y), c = std::cos(in.y);
        const double r = datum.semi_major_axis / std::sqrt(1 - datum.eccentricity_squared * s * s) * c / s;
        const double l = dl * s;
        // sin L = 2 sin(L / 2) cos(L / 2) and 1 - cos L = 2 sin^2(L / 2), without cancellation.
        double h, k;
        sincos_of_small(l / 2, h, k);
        const double rh = 2 * r * h;
        x = rh * k;
        y = arcs.arc(in.y, s, c) - origin_arc + rh * h;
    }
    out.x = x * axis_scales[0] + false_origin.first;
    out.y = y * axis_scales[1] + false_origin.second;
    out.z = in.z * axis_scales[2];
    return true;
}

bool american_polyconic::unproject(const point3d& in, point3d& out) const noexcept
{
    if (!usable)
        return false;
    const double x = (in.x - false_origin.first) * inverse_axis_scales[0];
    const double yy = (in.y - false_origin.second) * inverse_axis_scales[1] + origin_arc;
    if (!std::isfinite(x) || !std::isfinite(yy))
        return false;
    const double a = datum.semi_major_axis, e2 = datum.eccentricity_squared;
    if (std::fabs(yy) < 1e-9 * a) {
        out.x = wrap_longitude_tolerant(origin.first + x / a);
        out.y = 0.0;
        out.z = in.z * inverse_axis_scales[2];
        return true;
    }
    // On the central meridian the northing is the meridian arc (at the pole the root below is
    // double, and Newton's method keeps only half the digits).
    if (x == 0.0) {
        double phi = arcs.footpoint(yy);
        if (std::fabs(phi) > half_pi && std::fabs(phi) < half_pi + 2e-10)
            phi = std::copysign(half_pi, phi);  // beyond the pole by rounding (about 1 mm)
        if (!(std::fabs(phi) <= half_pi))
            return false;
        out.x = origin.first;
        out.y = phi;
        out.z = in.z * inverse_axis_scales[2];
        return true;
    }
    // Newton's method on Snyder's f(phi) = A (C Ma + 1) - Ma - C (Ma^2 + B) / 2 in units of a:
    // A = Y / a, B = (x / a)^2 + A^2, Ma = M / a, C = sqrt(1 - e^2 sin^2 phi) tan phi, with the
    // exact derivative f' = C' (A Ma - (Ma^2 + B) / 2) + Ma' (C (A - Ma) - 1) (Snyder's J differs
    // from it by a term of order e^2 and converges only linearly). Convergence is quadratic: after
    // a step below 3e-8 rad the error is of order 1e-15. Past the first step the sine and cosine
    // follow each small step by its short series. On return s and c belong to phi, and so do the
    // arc and C of the last step moved along their slopes by it (their error is of the order of
    // the step squared, below 1e-15), for the longitude below.
    const double X = x / a, A = yy / a, B = X * X + A * A;
    struct settled_values {
        double ma = 0.0, C = 0.0;
        bool set = false;
    };
    const auto newton = [&](double& phi, double& s, double& c, settled_values* settled) {
        s = std::sin(phi);
        c = std::cos(phi);
        for (int i = 0; i < 20; ++i) {
            if (std::fabs(phi) < equator_latitude)
                return true;
            const double w2 = 1 - e2 * s * s;
            const double t = 1 / (std::sqrt(w2) * c * c);
            const double C = w2 * s * c * t;
            const double dC = (w2 - e2 * s * s * c * c) * t;
            double ma, mp;
            unit_arcs.arc_and_slope(phi, s, c, ma, mp);
            const double half_sum = (ma * ma + B) / 2;
            const double derivative = dC * (A * ma - half_sum) + mp * (C * (A - ma) - 1);
            if (!(std::fabs(derivative) > 0.0))
                return false;
            const double step = (A * (C * ma + 1) - ma - C * half_sum) / derivative;
            phi -= step;
            double sd, cd;
            small_sincos(step, sd, cd);
            const double next_s = s * cd - c * sd;
            c = c * cd + s * sd;
            s = next_s;
            if (std::fabs(step) < 3e-8) {
                if (settled)
                    *settled = {ma - mp * step, C - dC * step, true};
                return std::fabs(phi) <= half_pi;
            }
        }
        return false;
    };
    // The longitude difference that puts (x, Y) on the parallel of phi (sine s, cosine c):
    // sin L = x / r, 1 - cos L = (Y - M) / r with a / r = C.
    const auto longitude_on = [&](double phi, double s, double c, const settled_values& settled) {
        if (std::fabs(phi) < equator_latitude)
            return X;
        const double C = settled.set ? settled.C : std::sqrt(1 - e2 * s * s) * s / c;
        const double ma = settled.set ? settled.ma : unit_arcs.arc(phi, s, c);
        const double sin_l = X * C, cos_l = 1 - (A - ma) * C;
        return (cos_l > 0.0 ? std::atan(sin_l / cos_l) : std::atan2(sin_l, cos_l)) / s;
    };
    const auto longitude_at = [&](double phi) {
        return longitude_on(phi, std::sin(phi), std::cos(phi), settled_values{});
    };
    double phi = A, sin_phi = 0.0, cos_phi = 1.0;
    double dl = 0.0;
    settled_values settled;
    if (newton(phi, sin_phi, cos_phi, &settled))
        dl = longitude_on(phi, sin_phi, cos_phi, settled);
    else
        dl = HUGE_VAL;
    if (!(std::fabs(dl) <= std::numbers::pi + 1e-9)) {
        // Far from the central meridian Newton may wander off. The parallel of phi (same sign as Y)
        // is the circle x^2 + (Y - M)^2 = 2 r (Y - M), r = nu cot phi: g below is negative near the
        // equator and not negative at the pole. Scan from the equator for sign changes, bisect, and
        // keep the first root whose longitude lies within 180 degrees of the central meridian.
        const double sign = yy < 0 ? -1.0 : 1.0;
        const double ya = std::fabs(yy);
        const auto g = [&](double p) {
            const double s = std::sin(p), c = std::cos(p);
            const double r = a / std::sqrt(1 - e2 * s * s) * c / s;
            const double d = ya - arcs.arc(p);
            return x * x + d * (d - 2 * r);
        };
        constexpr int steps = 720;
        bool found = false;
        double low = 1e-9, g_low = g(low);
        for (int i = 1; i <= steps && !found; ++i) {
            const double high = half_pi * i / steps;
            const double g_high = g(high);
            if ((g_low < 0) != (g_high < 0)) {
                double lo = low, hi = high;
                for (int k = 0; k < 80 && hi - lo > 1e-15; ++k) {
                    const double mid = (lo + hi) / 2;
                    if ((g(mid) < 0) == (g_low < 0))
                        lo = mid;
                    else
                        hi = mid;
                }
                double candidate = sign * (lo + hi) / 2;
                double polished = candidate, ps, pc;
                if (newton(polished, ps, pc, nullptr) && std::fabs(polished - candidate) < 1e-6)
                    candidate = polished;
                const double candidate_dl = longitude_at(candidate);
                if (std::fabs(candidate_dl) <= std::numbers::pi + 1e-9) {
                    phi = candidate;
                    dl = candidate_dl;
                    found = true;
                }
            }
            low = high;
            g_low = g_high;
        }
        if (!found)
            return false;
    }
    out.x = wrap_longitude_tolerant(origin.first + dl);
    out.y = phi;
    out.z = in.z * inverse_axis_scales[2];
    return std::isfinite(out.x);
}

std::unique_ptr<transform> american_polyconic::clone() const { return std::make_unique<american_polyconic>(*this); }

std::unique_ptr<transform> american_polyconic::inverse() const
{
    return std::make_unique<reverse_american_polyconic>(*this);
}

}  // namespace Zel::geo2
