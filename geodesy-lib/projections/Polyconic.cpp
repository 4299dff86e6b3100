#include "geodesy-lib/projections/Polyconic.h"

#include "geodesy-lib/operations/GeodeticHelpers.h"

#include <cmath>
#include <numbers>

namespace Zel::geo2 {

namespace {
constexpr double half_pi = std::numbers::pi / 2;
constexpr double equator_latitude = 1e-10;
}  // namespace

american_polyconic::american_polyconic()
{
    american_polyconic::update();
}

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
        // 1 - cos L = 2 sin^2(L / 2), without cancellation.
        const double h = std::sin(l / 2);
        x = r * std::sin(l);
        y = arcs.arc(in.y) - origin_arc + 2 * r * h * h;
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
    // Newton's method in Snyder's dimensionless form: A = Y / a, B = (x / a)^2 + A^2, Ma = M / a,
    // C = sqrt(1 - e^2 sin^2 phi) tan phi.
    const double A = yy / a, B = (x / a) * (x / a) + A * A;
    double phi = A;
    bool converged = false;
    for (int i = 0; i < 20; ++i) {
        const double s = std::sin(phi), c = std::cos(phi);
        if (std::fabs(phi) < equator_latitude) {
            converged = true;
            break;
        }
        const double w = std::sqrt(1 - e2 * s * s);
        const double C = w * s / c;
        const double ma = arcs.arc(phi) / a, mp = arcs.slope(phi) / a;
        const double s2 = 2 * s * c;
        const double j = (e2 * s2 / 2) * ((ma * ma + B) / 2 - A * ma) / C + (C * mp - 2 / s2) * (A - ma) - mp;
        if (!(std::fabs(j) > 0.0))
            break;
        const double step = (A * (C * ma + 1) - ma - C * (ma * ma + B) / 2) / j;
        phi -= step;
        converged = std::fabs(step) < angle_tolerance;
        if (std::fabs(step) < 1e-14)
            break;
    }
    if (!converged || !(std::fabs(phi) <= half_pi))
        return false;
    double dl;
    if (std::fabs(phi) < equator_latitude) {
        dl = x / a;
    } else {
        // sin L = x / r, 1 - cos L = (Y - M) / r with r = nu cot phi.
        const double s = std::sin(phi), c = std::cos(phi);
        const double r = a / std::sqrt(1 - e2 * s * s) * c / s;
        dl = std::atan2(x / r, 1 - (yy - arcs.arc(phi)) / r) / s;
    }
    out.x = wrap_longitude_tolerant(origin.first + dl);
    out.y = phi;
    out.z = in.z * inverse_axis_scales[2];
    return std::isfinite(out.x);
}

std::unique_ptr<transform> american_polyconic::clone() const
{
    return std::make_unique<american_polyconic>(*this);
}

std::unique_ptr<transform> american_polyconic::inverse() const
{
    return std::make_unique<reverse_american_polyconic>(*this);
}

}  // namespace Zel::geo2
