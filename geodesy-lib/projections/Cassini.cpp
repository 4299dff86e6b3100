#include "geodesy-lib/projections/Cassini.h"

#include "geodesy-lib/operations/GeodeticHelpers.h"
#include "geodesy-lib/projections/EllipsoidMaths.h"
#include "geodesy-lib/projections/ProjectionConstants.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <type_traits>

namespace Zel::geo2 {

namespace {
using namespace projection_constants;
}  // namespace

cassini_soldner::cassini_soldner() { cassini_soldner::update(); }

cassini_soldner::cassini_soldner(const datum_ellipsoid& ellipsoid, const coordinate_pair& origin,
                                 const coordinate_pair& false_origin, double scale_factor)
    : computed_projection(ellipsoid, origin, false_origin, scale_factor)
{
    mark_parameters({projection_parameter_latitude_of_origin, projection_parameter_longitude_of_origin,
                     projection_parameter_false_easting, projection_parameter_false_northing});
    if (scale_factor != 1.0)
        mark_present(projection_parameter_scale_factor);
    cassini_soldner::update();
}

void cassini_soldner::update()
{
    arcs = meridian_series(datum.semi_major_axis, datum.third_flattening());
    origin_arc = arcs.arc(origin.second);
    usable = problem().empty();
}

bool cassini_soldner::project(const point3d& in, point3d& out) const noexcept
{
    double dl, phi;
    if (!fold(in, dl, phi))
        return false;
    const double s = std::sin(phi), c = std::cos(phi);
    const double nu = datum.semi_major_axis / std::sqrt(1 - datum.eccentricity_squared * s * s);
    double x, y;
    plane(dl, phi, s, c, nu, x, y);
    out.x = x * axis_scales[0] + false_origin.first;
    out.y = y * axis_scales[1] + false_origin.second;
    out.z = in.z * axis_scales[2];
    return std::isfinite(out.x) && std::isfinite(out.y);
}

template <class T>
bool cassini_soldner::fold(const point3d& in, T& dl, T& phi) const noexcept
{
    if (!usable || !std::isfinite(in.x) || !(std::fabs(in.y) <= half_pi))
        return false;
    const double d = wrap_longitude(in.x - origin.first);
    if (std::fabs(std::fabs(d) - half_pi) <= 1e-8)
        return false;
    dl = T(d);
    phi = T(in.y);
    if constexpr (std::is_same_v<T, grid_dual>) {
        dl.l = 1.0;
        phi.p = 1.0;
    }
    if (std::fabs(d) > half_pi) {
        dl = (d >= 0 ? pi : -pi) - dl;
        phi = (in.y >= 0 ? pi : -pi) - phi;
    }
    return true;
}

bool cassini_soldner::derivatives(const point3d& in, grid_derivatives& d) const noexcept
{
    grid_dual dl, phi;
    if (!fold(in, dl, phi) || !(std::fabs(in.y) < half_pi))
        return false;
    const grid_dual s = sin(phi), c = cos(phi);
    const grid_dual nu = datum.semi_major_axis / sqrt(1 - datum.eccentricity_squared * s * s);
    grid_dual x, y;
    plane(dl, phi, s, c, nu, x, y);
    return set_derivatives(x, y, d);
}

template <class T>
void cassini_soldner::plane(const T& dl, const T& phi, const T& s, const T& c, const T& nu, T& x, T& y) const noexcept
{
    departures(dl, s, c, nu, x, y);
    y = y + (arcs.arc(phi, s, c) - origin_arc);
}

template <class T>
void cassini_soldner::departures(const T& dl, const T& s, const T& c, const T& nu, T& x, T& y) const noexcept
{
    const T t = s / c, tt = t * t;
    const T q = datum.second_eccentricity_squared * c * c;
    const T a = dl * c, a2 = a * a;
    x = nu * a * (1 - tt * a2 * (1.0 / 6 + (8 - tt + 8 * q) * a2 / 120));
    y = nu * t * a2 * (0.5 + (5 - tt + 6 * q) * a2 / 24);
}

bool cassini_soldner::unproject(const point3d& in, point3d& out) const noexcept
{
    if (!usable)
        return false;
    const double x = (in.x - false_origin.first) * inverse_axis_scales[0];
    const double y = (in.y - false_origin.second) * inverse_axis_scales[1];
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    const double major = datum.semi_major_axis, e2 = datum.eccentricity_squared;
    double s1, c1;
    const double phi1 = arcs.footpoint(origin_arc + y, s1, c1);
    const double inverse_c1 = 1 / c1;
    const double t = s1 * inverse_c1, tt = t * t;
    const double w = 1 - e2 * s1 * s1;
    const double root_w = std::sqrt(w), inverse_root_w = 1 / root_w;
    const double d = x / major * root_w, d2 = d * d;
    // nu / rho = w / (1 - e^2).
    double phi = phi1 - t * w / (1 - e2) * d2 * (0.5 - (1 + 3 * tt) * d2 / 24);
    double dl = d * (1 - tt * d2 * (1.0 / 3 - (1 + 3 * tt) * d2 / 15)) * inverse_c1;
    double s, c;
    const bool far = d2 * (1 + tt) > 0.01;
    if (far && std::fabs(phi1) < half_pi) {
        // Far from the central meridian the series diverge: the spherical inverse on the
        // footpoint's sphere (sin phi = sin phi1 cos d, tan dl = tan d / cos phi1) starts the
        // Newton steps below.
        s = s1 * std::cos(d);
        c = std::sqrt((1 - s) * (1 + s));
        phi = std::atan2(s, c);
        dl = std::atan2(std::sin(d), std::cos(d) * c1);
    } else if (std::fabs(phi) > half_pi) {
        // A footpoint beyond a pole: the reflection of the forward.
        phi = (phi >= 0 ? pi : -pi) - phi;
        dl = (dl >= 0 ? pi : -pi) - dl;
        s = std::sin(phi);
        c = std::cos(phi);
    } else {
        double sd, cd;
        small_sincos(phi - phi1, sd, cd);
        s = s1 * cd + c1 * sd;
        c = c1 * cd - s1 * sd;
    }
    // The series back and forth differ by up to 1e-10 rad a few degrees from the central
    // meridian: Newton steps through the forward make the inverse that of the forward. The
    // Jacobian is the forward's own (the partial derivatives of the series in plane), so the
    // steps converge quadratically: the residual a step leaves is below half the second
    // derivatives (of order nu (1 + tan^2 phi)) times the step squared, and a step of 1e-10 rad
    // leaves 1e-13 m, so one step settles without evaluating the forward again.
    const double settled_below = std::max(1e-9, 1e-15 * (std::fabs(x) + std::fabs(y)));
    const double ep2 = datum.second_eccentricity_squared;
    // Near the footpoint the meridian arc is its Taylor series from there, where it is origin_arc
    // + y: rho = a (1 - e^2) / w^(3/2), rho' = rho 3 e^2 sin cos / w and rho'' = rho 3 e^2 / w
    // (cos 2phi + 5 e^2 sin^2 cos^2 / w). The next term, below 6 a e^2 |dphi|^4 / 24, stays under
    // 1e-10 m for |dphi| < 3e-4.
    const double r2 = inverse_root_w * inverse_root_w, sc1 = s1 * c1;
    const double rho1 = major * (1 - e2) * r2 * inverse_root_w;
    const double rho1_slope = rho1 * 3 * e2 * sc1 * r2;
    const double rho1_curve = rho1 * 3 * e2 * r2 * ((c1 - s1) * (c1 + s1) + 5 * e2 * sc1 * sc1 * r2);
    bool settled = false;
    for (int i = 0; i < 6 && !far && std::fabs(phi) < half_pi - 1e-6 && std::fabs(dl) < half_pi - 1e-6; ++i) {
        const double wp = 1 - e2 * s * s;
        const double nup = major / std::sqrt(wp);
        double px, py;
        departures(dl, s, c, nup, px, py);
        const double dphi = phi - phi1;
        py += std::fabs(dphi) < 3e-4 ? y + dphi * (rho1 + dphi * (rho1_slope / 2 + dphi * rho1_curve / 6))
                                     : arcs.arc(phi, s, c) - origin_arc;
        if (!std::isfinite(px) || !std::isfinite(py))
            break;
        const double dx = x - px, dy = y - py;
        if (std::fabs(dx) + std::fabs(dy) < settled_below) {
            settled = true;
            break;
        }
        // With t = tan phi, A = dl cos phi, u = t^2 A^2 and ' for d / dphi: t' = 1 + t^2,
        // A' = -A t, u' = 2 t A^2, nu' = nu e^2 sin phi cos phi / w.
        const double tp = s / c, ttp = tp * tp;
        const double sc = s * c, a = dl * c, a2 = a * a, u = ttp * a2;
        const double g = e2 * sc / wp;
        const double k = 8 - ttp + 8 * ep2 * c * c, l = 5 - ttp + 6 * ep2 * c * c;
        const double tt_slope = -2 * tp * (1 + ttp);
        const double b = 1.0 / 6 + k * a2 / 120;
        const double p = 1 - u * b;
        const double p_slope = -2 * tp * a2 * b - u * a2 * (tt_slope - 16 * ep2 * sc - 2 * k * tp) / 120;
        const double dl2 = dl * dl;
        const double q = 0.5 + l * a2 / 24;
        const double q_slope = a2 * (tt_slope - 12 * ep2 * sc - 2 * l * tp) / 24;
        const double j11 = nup * c * (1 - u * (0.5 + k * a2 / 24));
        const double j12 = nup * a * ((g - tp) * p + p_slope);
        const double j21 = nup * s * a * (1 + l * a2 / 6);
        const double j22 =
            nup * (1 - e2) / wp + nup * dl2 * (g * sc + (c - s) * (c + s)) * q + nup * sc * dl2 * q_slope;
        const double inverse_det = 1 / (j11 * j22 - j12 * j21);
        const double step_phi = (j11 * dy - j21 * dx) * inverse_det;
        const double step_dl = (j22 * dx - j12 * dy) * inverse_det;
        dl += step_dl;
        phi += step_phi;
        // The residual this step leaves, by the bound above with a margin of four.
        const double step = std::fabs(step_phi) + std::fabs(step_dl);
        if (2 * nup * (1 + ttp) * step * step < settled_below) {
            settled = true;
            break;
        }
        double sd, cd;
        small_sincos(step_phi, sd, cd);
        const double next_s = s * cd + c * sd;
        c = c * cd - s * sd;
        s = next_s;
    }
    // Far from the central meridian, from the spherical start: Newton with the forward's own
    // derivatives (steps bounded), until the residual is below 1 nm.
    for (int i = 0; i < 40 && !settled && std::fabs(phi) < half_pi - 1e-6 && std::fabs(dl) < half_pi - 1e-6; ++i) {
        const point3d at{origin.first + dl, phi, 0.0};
        point3d grid;
        grid_derivatives j;
        if (!project(at, grid) || !derivatives(at, j))
            break;
        const double dx = in.x - grid.x, dy = in.y - grid.y;
        if (std::fabs(dx) + std::fabs(dy) < 1e-9)
            break;
        const double det = j.east_by_longitude * j.north_by_latitude - j.east_by_latitude * j.north_by_longitude;
        if (!(std::fabs(det) > 0.0))
            break;
        // Steps limited to 0.1 rad keep a far start from overshooting.
        dl += std::clamp((j.north_by_latitude * dx - j.east_by_latitude * dy) / det, -0.1, 0.1);
        phi += std::clamp((j.east_by_longitude * dy - j.north_by_longitude * dx) / det, -0.1, 0.1);
    }
    out.x = wrap_longitude_tolerant(origin.first + dl);
    out.y = phi;
    out.z = in.z * inverse_axis_scales[2];
    return std::isfinite(out.x) && std::isfinite(out.y);
}

std::unique_ptr<transform> cassini_soldner::clone() const { return std::make_unique<cassini_soldner>(*this); }

std::unique_ptr<transform> cassini_soldner::inverse() const { return std::make_unique<reverse_cassini_soldner>(*this); }

}  // namespace Zel::geo2
