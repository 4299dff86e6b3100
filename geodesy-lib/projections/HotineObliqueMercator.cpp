#include "geodesy-lib/projections/HotineObliqueMercator.h"

#include "geodesy-lib/definitions/ParameterChecks.h"
#include "geodesy-lib/operations/GeodeticHelpers.h"
#include "geodesy-lib/projections/IsometricLatitude.h"
#include "geodesy-lib/projections/ProjectionConstants.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Zel::geo2 {

namespace {
using namespace projection_constants;

bool right_angle(double azimuth) { return std::fabs(std::fabs(azimuth) - half_pi) < 1e-9; }
}  // namespace

hotine_oblique_mercator::hotine_oblique_mercator() { hotine_oblique_mercator::update(); }

hotine_oblique_mercator::hotine_oblique_mercator(const datum_ellipsoid& ellipsoid, const coordinate_pair& centre,
                                                 const coordinate_pair& false_origin, double scale_factor,
                                                 double azimuth_angle, double grid_angle)
    : computed_projection(ellipsoid, centre, false_origin, scale_factor)
{
    set_up(1, azimuth_angle, grid_angle);
}

hotine_oblique_mercator::hotine_oblique_mercator(const datum_ellipsoid& ellipsoid, variant_b_t,
                                                 const coordinate_pair& centre, const coordinate_pair& false_origin,
                                                 double scale_factor, double azimuth_angle, double grid_angle)
    : computed_projection(ellipsoid, centre, false_origin, scale_factor)
{
    set_up(std::fabs(azimuth_angle - half_pi) < 1e-9 ? 3 : 2, azimuth_angle, grid_angle);
}

void hotine_oblique_mercator::set_up(int variant_code, double azimuth_angle, double grid_angle)
{
    mark_parameters({projection_parameter_latitude_of_origin, projection_parameter_longitude_of_origin,
                     projection_parameter_false_easting, projection_parameter_false_northing,
                     projection_parameter_scale_factor, projection_parameter_azimuth,
                     projection_parameter_rectified_grid_angle, projection_parameter_variant});
    variant = variant_code;
    azimuth = azimuth_angle;
    rectified_grid_angle = grid_angle;
    hotine_oblique_mercator::update();
}

std::string hotine_oblique_mercator::problem() const
{
    std::string p = map_projection::problem();
    if (p.empty())
        p = checks::latitude_off_the_poles("latitude of the projection centre", origin.second);
    if (p.empty())
        p = checks::finite_angle("azimuth of the initial line", azimuth);
    if (p.empty())
        p = checks::finite_angle("rectified grid angle", rectified_grid_angle);
    return p;
}

void hotine_oblique_mercator::update()
{
    latitudes = latitude_series(datum.third_flattening());
    const double e2 = datum.eccentricity_squared;
    const double phic = origin.second;
    const double s = std::sin(phic), c = std::cos(phic);
    const double b = std::sqrt(1 + e2 * c * c * c * c / (1 - e2));
    b_constant = b;
    centre_radius = datum.semi_major_axis * std::sqrt(1 - e2) / (1 - e2 * s * s);
    const double d = b * std::sqrt(1 - e2) / (c * std::sqrt(1 - e2 * s * s));
    const double r = std::sqrt(std::max(d * d, 1.0) - 1);
    const double f = d + (phic > 0 ? r : (phic < 0 ? -r : 0.0));
    log_h = std::log(std::fabs(f)) - b * isometric_from_geodetic(latitudes, phic);
    const double gamma0 = std::asin(std::sin(azimuth) / d);
    const double g = (f - 1 / f) / 2 * std::tan(gamma0);
    const double asin_g = right_angle(azimuth) ? std::copysign(half_pi, g) : std::asin(std::clamp(g, -1.0, 1.0));
    natural_origin_longitude = origin.first - asin_g / b;
    sin_gamma0 = std::sin(gamma0);
    cos_gamma0 = std::cos(gamma0);
    sin_gamma_c = std::sin(rectified_grid_angle);
    cos_gamma_c = std::cos(rectified_grid_angle);
    centre_u = 0.0;
    if (variant == 2)
        centre_u = std::fabs(centre_radius * std::atan2(r, std::cos(azimuth)));
    else if (variant == 3)
        centre_u = std::fabs(centre_radius * azimuth);
    if (phic < 0)
        centre_u = -centre_u;
    usable = problem().empty() && std::isfinite(log_h) && std::isfinite(gamma0) && f > 0;
}

bool hotine_oblique_mercator::project(const point3d& in, point3d& out) const noexcept
{
    if (!usable || !std::isfinite(in.x) || !(std::fabs(in.y) <= half_pi))
        return false;
    const double bdl = b_constant * wrap_longitude(in.x - natural_origin_longitude);
    // Q = H / t^B = exp(w): S / T = tanh w, 1 / T = sech w.
    const double w = log_h + b_constant * isometric_from_geodetic(datum.eccentricity, in.y);
    double st, it;
    tanh_and_sech(w, st, it);
    const double sv = std::sin(bdl), cv = std::cos(bdl);
    const double u_value = st * sin_gamma0 - sv * cos_gamma0 * it;
    if (!(std::fabs(u_value) < 1.0))
        return false;
    // atanh U and the angle by a logarithm and a one-argument arctangent (both cheaper than
    // atanh and atan2; absolute errors of order 1e-16).
    const double v = -0.5 * centre_radius * std::log((1.0 + u_value) / (1.0 - u_value));
    const double along = st * cos_gamma0 + sv * sin_gamma0 * it, across = cv * it;
    const double u = centre_radius * (across > 0.0 ? std::atan(along / across) : std::atan2(along, across)) - centre_u;
    const double x = v * cos_gamma_c + u * sin_gamma_c;
    const double y = u * cos_gamma_c - v * sin_gamma_c;
    out.x = x * axis_scales[0] + false_origin.first;
    out.y = y * axis_scales[1] + false_origin.second;
    out.z = in.z * axis_scales[2];
    return std::isfinite(out.x) && std::isfinite(out.y);
}

bool hotine_oblique_mercator::unproject(const point3d& in, point3d& out) const noexcept
{
    if (!usable)
        return false;
    const double x = (in.x - false_origin.first) * inverse_axis_scales[0];
    const double y = (in.y - false_origin.second) * inverse_axis_scales[1];
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    const double v = x * cos_gamma_c - y * sin_gamma_c;
    const double u = x * sin_gamma_c + y * cos_gamma_c + centre_u;
    // Q' = exp(-v / A'): S' / T' = tanh(-v / A'), 1 / T' = sech(-v / A').
    const double z = -v / centre_radius;
    if (std::fabs(z) > 40.0)
        return false;
    const double st = std::tanh(z), it = 1.0 / std::cosh(z);
    const double su = std::sin(u / centre_radius), cu = std::cos(u / centre_radius);
    const double u_value = std::clamp(su * cos_gamma0 * it + st * sin_gamma0, -1.0, 1.0);
    // t' = (H / exp(atanh U'))^(1 / B), psi = -ln t'.
    const double psi = (std::atanh(u_value) - log_h) / b_constant;
    out.x = wrap_longitude_tolerant(natural_origin_longitude -
                                    std::atan2(st * cos_gamma0 - su * sin_gamma0 * it, cu * it) / b_constant);
    out.y = geodetic_from_isometric(latitudes, psi);
    out.z = in.z * inverse_axis_scales[2];
    return std::isfinite(out.x) && std::isfinite(out.y);
}

int hotine_oblique_mercator::method_code() const { return variant == 2 ? 9815 : (variant == 3 ? 9814 : 9812); }

std::string hotine_oblique_mercator::method_name() const
{
    return variant == 2 ? "Oblique Mercator" : variant == 3 ? "Swiss Oblique Cylindrical" : "Hotine Oblique Mercator";
}

std::pair<double, double> hotine_oblique_mercator::point_scale(const point3d& p) const
{
    const double k = map_projection::point_scale(p).first;
    return {k, k};
}

bool hotine_oblique_mercator::derivatives(const point3d& in, grid_derivatives& d) const noexcept
{
    // The forward formulas of project() on duals (the poles excluded, where psi is infinite).
    if (!usable || !std::isfinite(in.x) || !(std::fabs(in.y) < half_pi))
        return false;
    const grid_dual w = log_h + b_constant * isometric_from_geodetic(datum.eccentricity, grid_dual::latitude(in.y));
    const grid_dual bdl = b_constant * grid_dual::longitude(wrap_longitude(in.x - natural_origin_longitude));
    const grid_dual st = tanh(w), it = 1.0 / cosh(w);
    const grid_dual sv = sin(bdl), cv = cos(bdl);
    const grid_dual u_value = st * sin_gamma0 - sv * cos_gamma0 * it;
    if (!(std::fabs(u_value.v) < 1.0))
        return false;
    const grid_dual v = -centre_radius * atanh(u_value);
    const grid_dual u = centre_radius * atan2(st * cos_gamma0 + sv * sin_gamma0 * it, cv * it) - centre_u;
    return set_derivatives(v * cos_gamma_c + u * sin_gamma_c, u * cos_gamma_c - v * sin_gamma_c, d);
}

std::unique_ptr<transform> hotine_oblique_mercator::clone() const
{
    return std::make_unique<hotine_oblique_mercator>(*this);
}

std::unique_ptr<transform> hotine_oblique_mercator::inverse() const
{
    return std::make_unique<reverse_hotine_oblique_mercator>(*this);
}

}  // namespace Zel::geo2
