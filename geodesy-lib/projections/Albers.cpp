#include "geodesy-lib/projections/Albers.h"

#include "geodesy-lib/definitions/ParameterChecks.h"
#include "geodesy-lib/operations/GeodeticHelpers.h"
#include "geodesy-lib/projections/AuthalicQ.h"
#include "geodesy-lib/projections/ProjectionConstants.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace Zel::geo2 {

namespace {
using namespace projection_constants;
}  // namespace

albers_equal_area::albers_equal_area() { albers_equal_area::update(); }

albers_equal_area::albers_equal_area(const datum_ellipsoid& ellipsoid, const coordinate_pair& origin,
                                     const coordinate_pair& false_origin, double scale_factor, double parallel_1,
                                     double parallel_2)
    : computed_projection(ellipsoid, origin, false_origin, scale_factor)
{
    mark_parameters({projection_parameter_latitude_of_origin, projection_parameter_longitude_of_origin,
                     projection_parameter_false_easting, projection_parameter_false_northing,
                     projection_parameter_standard_parallel_1, projection_parameter_standard_parallel_2});
    if (scale_factor != 1.0)
        mark_present(projection_parameter_scale_factor);
    standard_parallel_1 = parallel_1;
    standard_parallel_2 = parallel_2;
    albers_equal_area::update();
}

double albers_equal_area::q(double s) const noexcept { return authalic_q_of_sine(s, datum.eccentricity); }

std::string albers_equal_area::problem() const
{
    std::string p = map_projection::problem();
    if (p.empty())
        p = checks::latitude("standard parallel 1", standard_parallel_1);
    if (p.empty())
        p = checks::latitude("standard parallel 2", standard_parallel_2);
    if (p.empty() && std::fabs(std::sin(standard_parallel_1) + std::sin(standard_parallel_2)) <= cone_limit)
        p = "the standard parallels " + std::to_string(standard_parallel_1) + " and " +
            std::to_string(standard_parallel_2) + " rad lie symmetric about the equator: the cone is degenerate";
    return p;
}

void albers_equal_area::update()
{
    const double e2 = datum.eccentricity_squared;
    const double s1 = std::sin(standard_parallel_1), s2 = std::sin(standard_parallel_2);
    const double m1s = std::cos(standard_parallel_1) * std::cos(standard_parallel_1) / (1.0 - e2 * s1 * s1);
    const double q1 = q(s1);
    authalic_pole_q = q(1.0);
    double n = s1;
    if (std::fabs(standard_parallel_1 - standard_parallel_2) > cone_limit) {
        const double m2s = std::cos(standard_parallel_2) * std::cos(standard_parallel_2) / (1.0 - e2 * s2 * s2);
        n = (m1s - m2s) / (q(s2) - q1);
    }
    cone_constant = n;
    area_constant = m1s + n * q1;
    radius_factor = datum.semi_major_axis / n;
    origin_radius = radius_factor * std::sqrt(area_constant - n * q(std::sin(origin.second)));
    usable = problem().empty() && std::fabs(n) > cone_limit && std::isfinite(origin_radius);
}

bool albers_equal_area::project(const point3d& in, point3d& out) const noexcept
{
    if (!usable || !std::isfinite(in.x) || !(std::fabs(in.y) <= half_pi))
        return false;
    const double rho = radius_factor * std::sqrt(area_constant - cone_constant * q(std::sin(in.y)));
    const double theta = cone_constant * wrap_longitude(in.x - origin.first);
    out.x = rho * std::sin(theta) * axis_scales[0] + false_origin.first;
    out.y = (origin_radius - rho * std::cos(theta)) * axis_scales[1] + false_origin.second;
    out.z = in.z * axis_scales[2];
    return std::isfinite(out.y);
}

bool albers_equal_area::derivatives(const point3d& in, grid_derivatives& d) const noexcept
{
    // The forward formulas of project() on duals.
    if (!usable || !std::isfinite(in.x) || !(std::fabs(in.y) <= half_pi))
        return false;
    const grid_dual q_value = authalic_q_of_latitude(grid_dual::latitude(in.y), datum.eccentricity);
    const grid_dual rho = radius_factor * sqrt(area_constant - cone_constant * q_value);
    const grid_dual theta = cone_constant * grid_dual::longitude(wrap_longitude(in.x - origin.first));
    return set_derivatives(rho * sin(theta), origin_radius - rho * cos(theta), d);
}

double albers_equal_area::latitude_from_q(double value) const noexcept
{
    return latitude_of_authalic_q(value, authalic_pole_q, datum.eccentricity);
}

// The radius of the pole on the side of `value` (q beyond the pole), and how far the point at
// radius u·radius_factor lies from it.
double albers_equal_area::metres_beyond_pole(double value, double u) const noexcept
{
    const double pole = std::sqrt(std::max(0.0, area_constant - cone_constant * std::copysign(authalic_pole_q, value)));
    return std::fabs(std::fabs(u) - pole) * std::fabs(radius_factor);
}

std::string albers_equal_area::unproject_limit(const point3d& in) const
{
    if (!usable)
        return {};
    double x = (in.x - false_origin.first) * inverse_axis_scales[0];
    double y = origin_radius - (in.y - false_origin.second) * inverse_axis_scales[1];
    if (cone_constant < 0.0) {
        x = -x;
        y = -y;
    }
    const double u = std::hypot(x, y) / radius_factor;
    const double value = (area_constant - u * u) / cone_constant;
    if (!std::isfinite(value) || !(std::fabs(value) > authalic_pole_q))
        return {};
    const double beyond = metres_beyond_pole(value, u);
    if (!(beyond > pole_rounding))
        return {};
    const double pole = std::sqrt(std::max(0.0, area_constant - cone_constant * std::copysign(authalic_pole_q, value)));
    return beyond_pole_text(in, beyond, value > 0, "distance from the apex", pole * std::fabs(radius_factor));
}

bool albers_equal_area::unproject(const point3d& in, point3d& out) const noexcept
{
    if (!usable)
        return false;
    double x = (in.x - false_origin.first) * inverse_axis_scales[0];
    double y = origin_radius - (in.y - false_origin.second) * inverse_axis_scales[1];
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    if (cone_constant < 0.0) {
        x = -x;
        y = -y;
    }
    const double u = std::hypot(x, y) / radius_factor;
    double value = (area_constant - u * u) / cone_constant;
    // Within rounding beyond the pole: the pole. Beside it the radius grows with the square of
    // the distance from the pole, so a grid point within a few units in the last place of the
    // pole's arc is the pole (its latitude known to no better than the root of the rounding).
    const double rounding = 16 * std::numeric_limits<double>::epsilon() * std::fabs(u * radius_factor);
    if (std::fabs(value) > authalic_pole_q) {
        if (metres_beyond_pole(value, u) > pole_rounding)
            return false;
        value = std::copysign(authalic_pole_q, value);
    } else if (metres_beyond_pole(value, u) <= rounding) {
        value = std::copysign(authalic_pole_q, value);
    }
    out.x = wrap_longitude_tolerant(std::atan2(x, y) / cone_constant + origin.first);
    out.y = latitude_from_q(value);
    out.z = in.z * inverse_axis_scales[2];
    return std::isfinite(out.y);
}

double albers_equal_area::convergence(const point3d& p) const
{
    return cone_constant * normalize_angle_pi(p.x - origin.first);
}

std::unique_ptr<transform> albers_equal_area::clone() const { return std::make_unique<albers_equal_area>(*this); }

std::unique_ptr<transform> albers_equal_area::inverse() const
{
    return std::make_unique<reverse_albers_equal_area>(*this);
}

}  // namespace Zel::geo2
