#include "geodesy-lib/projections/Cassini.h"

#include "geodesy-lib/operations/GeodeticHelpers.h"

#include <cmath>
#include <numbers>

namespace Zel::geo2 {

namespace {
constexpr double pi = std::numbers::pi;
constexpr double half_pi = pi / 2;
}  // namespace

cassini_soldner::cassini_soldner()
{
    cassini_soldner::update();
}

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
    if (!usable || !std::isfinite(in.x) || !(std::fabs(in.y) <= half_pi))
        return false;
    double dl = wrap_longitude(in.x - origin.first);
    double phi = in.y;
    if (std::fabs(std::fabs(dl) - half_pi) <= 1e-8)
        return false;
    if (std::fabs(dl) > half_pi) {
        dl = (dl >= 0 ? pi : -pi) - dl;
        phi = (phi >= 0 ? pi : -pi) - phi;
    }
    double x, y;
    plane(dl, phi, std::sin(phi), std::cos(phi), x, y);
    out.x = x * axis_scales[0] + false_origin.first;
    out.y = y * axis_scales[1] + false_origin.second;
    out.z = in.z * axis_scales[2];
    return std::isfinite(out.x) && std::isfinite(out.y);
}

void cassini_soldner::plane(double dl, double phi, double s, double c, double& x, double& y) const noexcept
{
    const double t = s / c, tt = t * t;
    const double nu = datum.semi_major_axis / std::sqrt(1 - datum.eccentricity_squared * s * s);
    const double q = datum.second_eccentricity_squared * c * c;
    const double a = dl * c, a2 = a * a;
    x = nu * a * (1 - tt * a2 * (1.0 / 6 + (8 - tt + 8 * q) * a2 / 120));
    y = arcs.arc(phi, s, c) - origin_arc + nu * t * a2 * (0.5 + (5 - tt + 6 * q) * a2 / 24);
}

bool cassini_soldner::unproject(const point3d& in, point3d& out) const noexcept
{
    if (!usable)
        return false;
    const double x = (in.x - false_origin.first) * inverse_axis_scales[0];
    const double y = (in.y - false_origin.second) * inverse_axis_scales[1];
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    const double phi1 = arcs.footpoint(origin_arc + y);
    const double s = std::sin(phi1), c = std::cos(phi1), t = s / c, tt = t * t;
    const double e2 = datum.eccentricity_squared;
    const double w = 1 - e2 * s * s;
    const double nu = datum.semi_major_axis / std::sqrt(w);
    const double rho = datum.semi_major_axis * (1 - e2) / (w * std::sqrt(w));
    const double d = x / nu, d2 = d * d;
    double phi = phi1 - nu * t / rho * d2 * (0.5 - (1 + 3 * tt) * d2 / 24);
    double dl = d * (1 - tt * d2 * (1.0 / 3 - (1 + 3 * tt) * d2 / 15)) / c;
    // A footpoint beyond a pole: the reflection of the forward.
    if (std::fabs(phi) > half_pi) {
        phi = (phi >= 0 ? pi : -pi) - phi;
        dl = (dl >= 0 ? pi : -pi) - dl;
    }
    // The series back and forth differ by up to 1e-10 rad a few degrees from the central
    // meridian: a few corrections make the inverse that of the forward.
    for (int i = 0; i < 3 && std::fabs(phi) < half_pi - 1e-6 && std::fabs(dl) < half_pi - 1e-6; ++i) {
        const double sp = std::sin(phi), cp = std::cos(phi);
        double px, py;
        plane(dl, phi, sp, cp, px, py);
        if (!std::isfinite(px) || !std::isfinite(py))
            break;
        const double wp = 1 - e2 * sp * sp;
        const double root = std::sqrt(wp);
        const double rho_p = datum.semi_major_axis * (1 - e2) / (wp * root);
        const double nu_cos = datum.semi_major_axis / root * cp;
        const double dy = y - py, dx = x - px;
        phi += dy / rho_p;
        dl += dx / nu_cos;
        if (std::fabs(dx) + std::fabs(dy) < 1e-6)
            break;
    }
    out.x = wrap_longitude_tolerant(origin.first + dl);
    out.y = phi;
    out.z = in.z * inverse_axis_scales[2];
    return std::isfinite(out.x) && std::isfinite(out.y);
}

std::unique_ptr<transform> cassini_soldner::clone() const
{
    return std::make_unique<cassini_soldner>(*this);
}

std::unique_ptr<transform> cassini_soldner::inverse() const
{
    return std::make_unique<reverse_cassini_soldner>(*this);
}

}  // namespace Zel::geo2
