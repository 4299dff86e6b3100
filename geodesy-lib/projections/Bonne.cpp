#include "geodesy-lib/projections/Bonne.h"

#include "geodesy-lib/operations/GeodeticHelpers.h"
#include "geodesy-lib/projections/ProjectionConstants.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Zel::geo2 {

namespace {
using namespace projection_constants;
constexpr double equator_origin = 1e-10;
}  // namespace

bonne::bonne() { bonne::update(); }

bonne::bonne(const datum_ellipsoid& ellipsoid, const coordinate_pair& origin, const coordinate_pair& false_origin,
             int orientation_code)
    : computed_projection(ellipsoid, origin, false_origin, 1.0)
{
    mark_parameters({projection_parameter_latitude_of_origin, projection_parameter_longitude_of_origin,
                     projection_parameter_false_easting, projection_parameter_false_northing});
    if (orientation_code == projection_orientation_south)
        set_orientation(orientation_code, false);
    bonne::update();
}

double bonne::parallel_radius(double s, double c) const
{
    return datum.semi_major_axis * c / std::sqrt(1 - datum.eccentricity_squared * s * s);
}

bool bonne::derivatives(const point3d& in, grid_derivatives& d) const noexcept
{
    // The forward formulas of project() on duals, the apex excluded.
    if (!usable || !std::isfinite(in.x) || !(std::fabs(in.y) <= half_pi))
        return false;
    const grid_dual dl = grid_dual::longitude(wrap_longitude(in.x - origin.first));
    const grid_dual phi = grid_dual::latitude(in.y);
    const grid_dual s = sin(phi), c = cos(phi);
    const grid_dual m = arcs.arc(phi, s, c);
    const grid_dual radius = datum.semi_major_axis * c / sqrt(1 - datum.eccentricity_squared * s * s);
    grid_dual x, y;
    if (sinusoidal) {
        x = radius * dl;
        y = m;
    } else {
        const grid_dual rho = apex + origin_arc - m;
        if (rho.v == 0.0)
            return false;
        const grid_dual t = radius * dl / rho;
        const grid_dual h = sin(t / 2);
        x = rho * sin(t);
        y = (m - origin_arc) + 2 * rho * h * h;
    }
    const double sign = south() ? -1.0 : 1.0;
    return set_derivatives(sign * x, sign * y, d);
}

void bonne::update()
{
    arcs = meridian_series(datum.semi_major_axis, datum.third_flattening());
    const double phi0 = origin.second;
    origin_arc = arcs.arc(phi0);
    sinusoidal = std::fabs(phi0) < equator_origin;
    apex = sinusoidal ? 0.0 : parallel_radius(std::sin(phi0), std::cos(phi0)) / std::sin(phi0);
    usable = problem().empty();
}

bool bonne::project(const point3d& in, point3d& out) const noexcept
{
    if (!usable || !std::isfinite(in.x) || !(std::fabs(in.y) <= half_pi))
        return false;
    const double dl = wrap_longitude(in.x - origin.first);
    const double s = std::sin(in.y), c = std::cos(in.y);
    const double m = arcs.arc(in.y, s, c);
    double x, y;
    if (sinusoidal) {
        x = parallel_radius(s, c) * dl;
        y = m;
    } else {
        // Signed distance from the apex: negative for a southern origin.
        const double rho = apex + origin_arc - m;
        if (rho == 0.0) {
            x = 0.0;
            y = apex;
        } else {
            const double t = parallel_radius(s, c) * dl / rho;
            x = rho * std::sin(t);
            // apex - rho cos T = (apex - rho) + 2 rho sin^2(T / 2), without cancellation.
            const double h = std::sin(t / 2);
            y = (m - origin_arc) + 2 * rho * h * h;
        }
    }
    const double sign = south() ? -1.0 : 1.0;
    out.x = sign * x * axis_scales[0] + false_origin.first;
    out.y = sign * y * axis_scales[1] + false_origin.second;
    out.z = in.z * axis_scales[2];
    return std::isfinite(out.x) && std::isfinite(out.y);
}

double bonne::meridian_arc_of(const point3d& in, double& rho) const noexcept
{
    const double sign = south() ? -1.0 : 1.0;
    const double x = sign * (in.x - false_origin.first) * inverse_axis_scales[0];
    const double y = sign * (in.y - false_origin.second) * inverse_axis_scales[1];
    rho = 0.0;
    if (sinusoidal)
        return y;
    const double side = apex > 0 ? 1.0 : -1.0;
    rho = side * std::hypot(x, apex - y);
    return apex + origin_arc - rho;
}

std::string bonne::unproject_limit(const point3d& in) const
{
    double rho = 0.0;
    const double m = meridian_arc_of(in, rho);
    const double quarter = arcs.rectifying * half_pi;
    if (!usable || !std::isfinite(m) || !(std::fabs(m) > quarter + pole_rounding))
        return {};
    return beyond_pole_text(in, std::fabs(m) - quarter, m > 0, "meridian arc", quarter);
}

bool bonne::unproject(const point3d& in, point3d& out) const noexcept
{
    if (!usable)
        return false;
    const double sign = south() ? -1.0 : 1.0;
    const double x = sign * (in.x - false_origin.first) * inverse_axis_scales[0];
    const double y = sign * (in.y - false_origin.second) * inverse_axis_scales[1];
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    double rho = 0.0;
    double m = meridian_arc_of(in, rho);
    // Beyond the quarter meridian lies no point of the ellipsoid; within rounding of it, the pole.
    const double quarter = arcs.rectifying * half_pi;
    if (!(std::fabs(m) <= quarter + pole_rounding))
        return false;
    m = std::clamp(m, -quarter, quarter);
    const double phi = std::clamp(arcs.footpoint(m), -half_pi, half_pi);
    const double s = std::sin(phi), c = std::cos(phi);
    const double radius = parallel_radius(s, c);
    double dl = 0.0;
    if (radius > 1e-9) {
        if (sinusoidal) {
            dl = x / radius;
        } else {
            const double side = apex > 0 ? 1.0 : -1.0;
            dl = rho * std::atan2(side * x, side * (apex - y)) / radius;
        }
    }
    if (!(std::fabs(dl) <= std::numbers::pi + 1e-9))
        return false;
    out.x = wrap_longitude_tolerant(origin.first + dl);
    out.y = phi;
    out.z = in.z * inverse_axis_scales[2];
    return true;
}

std::unique_ptr<transform> bonne::clone() const { return std::make_unique<bonne>(*this); }

std::unique_ptr<transform> bonne::inverse() const { return std::make_unique<reverse_bonne>(*this); }

}  // namespace Zel::geo2
