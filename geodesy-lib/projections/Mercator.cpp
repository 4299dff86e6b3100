#include "geodesy-lib/projections/Mercator.h"

#include "geodesy-lib/definitions/ParameterChecks.h"
#include "geodesy-lib/operations/GeoErrors.h"
#include "geodesy-lib/operations/GeodeticHelpers.h"
#include "geodesy-lib/projections/BatchMath.h"
#include "geodesy-lib/projections/IsometricLatitude.h"
#include "geodesy-lib/projections/ProjectionConstants.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace Zel::geo2 {

namespace {
using namespace projection_constants;
constexpr double mercator_epsilon = 2.220446049250313e-16;

bool mercator_valid_geographic(const point3d& p) { return std::isfinite(p.x) && std::fabs(p.y) < half_pi; }
}  // namespace

// --- mercator --------------------------------------------------------------------------------

mercator::mercator() { mercator::update(); }

mercator::mercator(const datum_ellipsoid& ellipsoid, const coordinate_pair& origin, const coordinate_pair& false_origin,
                   double scale_factor)
    : map_projection(ellipsoid, origin, false_origin, scale_factor)
{
    mark_parameters({projection_parameter_latitude_of_origin, projection_parameter_longitude_of_origin,
                     projection_parameter_false_easting, projection_parameter_false_northing,
                     projection_parameter_scale_factor});
    variant = mercator_variant_a;
    mercator::update();
}

mercator::mercator(const datum_ellipsoid& ellipsoid, variant_b_t, double longitude_of_origin, double standard_parallel,
                   const coordinate_pair& false_origin)
    : map_projection(ellipsoid, {longitude_of_origin, 0.0}, false_origin, 1.0)
{
    mark_parameters({projection_parameter_longitude_of_origin, projection_parameter_false_easting,
                     projection_parameter_false_northing, projection_parameter_standard_parallel_1});
    set_up(mercator_variant_b, standard_parallel);
}

mercator::mercator(const datum_ellipsoid& ellipsoid, variant_c_t, const coordinate_pair& origin,
                   double standard_parallel, const coordinate_pair& false_origin)
    : map_projection(ellipsoid, origin, false_origin, 1.0)
{
    mark_parameters({projection_parameter_latitude_of_origin, projection_parameter_longitude_of_origin,
                     projection_parameter_false_easting, projection_parameter_false_northing,
                     projection_parameter_standard_parallel_1});
    set_up(mercator_variant_c, standard_parallel);
}

mercator::mercator(const datum_ellipsoid& ellipsoid, variant_c_t, const coordinate_pair& origin,
                   const coordinate_pair& false_origin, double scale_factor)
    : map_projection(ellipsoid, origin, false_origin, scale_factor)
{
    mark_parameters({projection_parameter_latitude_of_origin, projection_parameter_longitude_of_origin,
                     projection_parameter_false_easting, projection_parameter_false_northing,
                     projection_parameter_standard_parallel_1});
    set_up(mercator_variant_c, 0.0);
}

void mercator::set_up(int variant_code, double standard_parallel)
{
    variant = variant_code;
    standard_parallel_1 = standard_parallel;
    mercator::update();
}

std::string mercator::problem() const
{
    std::string p = map_projection::problem();
    if (p.empty())
        p = checks::latitude_off_the_poles("latitude of origin", origin.second);
    if (p.empty() && variant != mercator_variant_a)
        p = checks::latitude_off_the_poles("standard parallel 1", standard_parallel_1);
    return p;
}

void mercator::update()
{
    usable = problem().empty();
    latitudes = latitude_series(datum.third_flattening());
    const double e = datum.eccentricity;
    const bool unit_scale = std::fabs(scale_factor - 1.0) <= mercator_epsilon;
    if (variant == mercator_variant_a) {
        if (origin.second != 0.0 && unit_scale)
            assign_axis_scales(compute_m(origin.second, e), compute_m(origin.second, e), 1.0);
        else
            assign_axis_scales(scale_factor, scale_factor, 1.0);
    } else {
        if (standard_parallel_1 != 0.0 && unit_scale) {
            assign_axis_scales(compute_m(standard_parallel_1, e), compute_m(standard_parallel_1, e), 1.0);
        } else {
            // The parallel of a scale factor below 1; written once, so that deriving again gives
            // the same projection.
            if (standard_parallel_1 == 0.0 && !unit_scale) {
                standard_parallel_1 = latitude_from_scale(scale_factor, e, origin.second);
                mark_present(projection_parameter_standard_parallel_1);
            }
            assign_axis_scales(scale_factor, scale_factor, 1.0);
        }
    }
    false_origin_offset = 0.0;
    if (variant == mercator_variant_c) {
        const double s = std::sin(origin.second), c = std::cos(origin.second);
        double sd, cd;
        small_sincos(latitudes.conformal_correction(s, c), sd, cd);
        false_origin_offset =
            axis_scales[1] * datum.semi_major_axis * std::asinh((s * cd + c * sd) / (c * cd - s * sd));
    }
}

bool mercator::project(const point3d& in, point3d& out) const noexcept { return project_block(&in, &out, 1) == 0; }

std::size_t mercator::project_block(const point3d* in, point3d* out, std::size_t count) const noexcept
{
    if (count == 0)
        return 0;
    alignas(16) double phi[block_size]{}, height[block_size], dl[block_size];
    alignas(16) double s[block_size], c[block_size];
    bool ok[block_size];
    for (std::size_t i = 0; i < count; ++i) {
        ok[i] = mercator_valid_geographic(in[i]) && usable;
        phi[i] = ok[i] ? in[i].y : 0.0;
        dl[i] = ok[i] ? wrap_longitude(in[i].x - origin.first) : 0.0;
        height[i] = in[i].z;
    }
    batch::sin(phi, s, count);
    batch::cos(phi, c, count);
    // psi = asinh(tan chi), chi the conformal latitude.
    for (std::size_t i = 0; i < count; ++i) {
        double sd, cd;
        small_sincos(latitudes.conformal_correction(s[i], c[i]), sd, cd);
        s[i] = (s[i] * cd + c[i] * sd) / (c[i] * cd - s[i] * sd);
    }
    batch::asinh(s, s, count);
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const double a = datum.semi_major_axis;
    std::size_t failed = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (!ok[i]) {
            out[i] = point3d{nan, nan, nan};
            ++failed;
            continue;
        }
        out[i].x = a * dl[i] * axis_scales[0] + false_origin.first;
        out[i].y = a * s[i] * axis_scales[1] + false_origin.second - false_origin_offset;
        out[i].z = height[i] * axis_scales[2];
    }
    return failed;
}

bool mercator::unproject(const point3d& in, point3d& out) const noexcept
{
    const double a = datum.semi_major_axis;
    const double x = (in.x - false_origin.first) * inverse_axis_scales[0];
    const double y = (in.y + false_origin_offset - false_origin.second) * inverse_axis_scales[1];
    const double psi = y / a;
    if (!std::isfinite(x) || !std::isfinite(psi) || !usable)
        return false;
    out.x = wrap_longitude_tolerant(origin.first + x / a);
    out.y = geodetic_from_isometric(latitudes, psi);
    out.z = in.z * inverse_axis_scales[2];
    return true;
}

point3d mercator::forward(const point3d& in) const
{
    point3d out;
    if (!project(in, out))
        throw undefined_result(in);
    return out;
}

std::size_t mercator::forward_array(const point3d* in, point3d* out, std::size_t count) const
{
    std::size_t failed = 0;
    for (std::size_t i = 0; i < count; i += block_size)
        failed += project_block(in + i, out + i, std::min(block_size, count - i));
    return failed;
}

std::unique_ptr<transform> mercator::clone() const { return std::make_unique<mercator>(*this); }

std::unique_ptr<transform> mercator::inverse() const { return std::make_unique<reverse_mercator>(*this); }

int mercator::method_code() const
{
    return variant == mercator_variant_b ? 9805 : (variant == mercator_variant_c ? 1044 : 9804);
}

std::string mercator::method_name() const
{
    return variant == mercator_variant_b   ? "Mercator 2SP"
           : variant == mercator_variant_c ? "Mercator (Variant C)"
                                           : "Mercator 1SP";
}

std::pair<double, double> mercator::point_scale(const point3d& p) const
{
    if (std::fabs(p.y) >= pole_limit)
        return {0.0, 0.0};
    const double s = std::sin(p.y);
    const double k = std::sqrt(1.0 - datum.eccentricity_squared * s * s) / std::cos(p.y);
    return {axis_scales[0] * k, axis_scales[1] * k};
}

point3d reverse_mercator::forward(const point3d& in) const
{
    point3d out;
    if (!unproject(in, out))
        throw undefined_result(in);
    return out;
}

std::size_t reverse_mercator::forward_array(const point3d* in, point3d* out, std::size_t count) const
{
    return apply_each(in, out, count, [this](const point3d& p, point3d& q) { return unproject(p, q); });
}

std::unique_ptr<transform> reverse_mercator::clone() const { return std::make_unique<reverse_mercator>(*this); }

std::unique_ptr<transform> reverse_mercator::inverse() const { return std::make_unique<mercator>(*this); }

// --- pseudo_mercator -------------------------------------------------------------------------

pseudo_mercator::pseudo_mercator()
{
    variant = 1;
    pseudo_mercator::update();
}

pseudo_mercator::pseudo_mercator(const datum_ellipsoid& ellipsoid, const coordinate_pair& origin,
                                 const coordinate_pair& false_origin, double scale_factor)
    : map_projection(ellipsoid, origin, false_origin, scale_factor)
{
    set_up(1, origin.second, scale_factor);
}

pseudo_mercator::pseudo_mercator(const datum_ellipsoid& ellipsoid, const coordinate_pair& origin,
                                 double standard_parallel, const coordinate_pair& false_origin, double scale_factor)
    : map_projection(ellipsoid, origin, false_origin, scale_factor)
{
    set_up(2, standard_parallel, scale_factor);
}

pseudo_mercator::pseudo_mercator(const datum_sphere& sphere, const coordinate_pair& origin,
                                 const coordinate_pair& false_origin, double scale_factor)
    : map_projection(sphere, origin, false_origin, scale_factor)
{
    set_up(1, origin.second, scale_factor);
}

pseudo_mercator::pseudo_mercator(const datum_sphere& sphere, const coordinate_pair& origin, double standard_parallel,
                                 const coordinate_pair& false_origin, double scale_factor)
    : map_projection(sphere, origin, false_origin, scale_factor)
{
    set_up(2, standard_parallel, scale_factor);
}

void pseudo_mercator::set_up(int variant_code, double standard_parallel, double scale_factor)
{
    if (scale_factor != 1.0)
        mark_parameters({projection_parameter_latitude_of_origin, projection_parameter_longitude_of_origin,
                         projection_parameter_false_easting, projection_parameter_false_northing,
                         projection_parameter_scale_factor});
    else
        mark_parameters({projection_parameter_latitude_of_origin, projection_parameter_longitude_of_origin,
                         projection_parameter_false_easting, projection_parameter_false_northing});
    variant = variant_code;
    standard_parallel_1 = standard_parallel;
    if (variant_code != 1)
        mark_present(projection_parameter_standard_parallel_1);
    pseudo_mercator::update();
}

void pseudo_mercator::update() { auxiliary_sphere_radius = datum.semi_major_axis; }

double pseudo_mercator::origin_isometric_latitude() const
{
    return origin.second == 0.0 ? 0.0 : spherical_isometric_latitude(origin.second);
}

point3d pseudo_mercator::forward(const point3d& in) const
{
    if (!mercator_valid_geographic(in) || !(auxiliary_sphere_radius > 0.0))
        throw undefined_result(in);
    const double r = auxiliary_sphere_radius;
    const double x = r * wrap_longitude(in.x - origin.first);
    const double y = r * (spherical_isometric_latitude(in.y) - origin_isometric_latitude());
    return apply_false_origin(apply_scale_factors({x, y, in.z}, false), false);
}

std::unique_ptr<transform> pseudo_mercator::clone() const { return std::make_unique<pseudo_mercator>(*this); }

std::unique_ptr<transform> pseudo_mercator::inverse() const { return std::make_unique<reverse_pseudo_mercator>(*this); }

bool pseudo_mercator::derivatives(const point3d& p, grid_derivatives& d) const noexcept
{
    // E = R dlambda, N = R ln tan(pi / 4 + phi / 2) on the sphere of radius R.
    if (!mercator_valid_geographic(p) || !(std::fabs(p.y) < pole_limit))
        return false;
    const double r = auxiliary_sphere_radius;
    d = {r * axis_scales[0], 0.0, 0.0, r / std::cos(p.y) * axis_scales[1]};
    return true;
}

std::pair<double, double> pseudo_mercator::point_scale(const point3d& p) const
{
    if (std::fabs(p.y) >= pole_limit)
        return {0.0, 0.0};
    const double s = std::sin(p.y);
    const double c = std::cos(p.y);
    const double m = datum.meridian_radius_from_sine(s);
    const double n = datum.prime_vertical_radius_from_sine(s);
    const double r = auxiliary_sphere_radius;
    return {axis_scales[0] * r / (n * c), axis_scales[1] * r / (m * c)};
}

double pseudo_mercator::direction_scale(const point3d& p, double azimuth) const
{
    if (std::fabs(p.y) >= pole_limit)
        return 0.0;
    const double s = std::sin(p.y);
    const double m = datum.meridian_radius_from_sine(s);
    const double n = datum.prime_vertical_radius_from_sine(s);
    const double sa = std::sin(azimuth);
    return auxiliary_sphere_radius * (n - (n - m) * sa * sa) / (std::cos(p.y) * n * m);
}

double pseudo_mercator::maximum_angular_distortion(const point3d& p) const
{
    if (std::fabs(p.y) >= pole_limit)
        return 0.0;
    const double s = std::sin(p.y);
    const double m = datum.meridian_radius_from_sine(s);
    const double n = datum.prime_vertical_radius_from_sine(s);
    return 2.0 * std::asin(std::fabs(n - m) / (n + m));
}

point3d reverse_pseudo_mercator::forward(const point3d& in) const
{
    const point3d p = apply_scale_factors(apply_false_origin(in, true), true);
    const double r = auxiliary_sphere_radius;
    if (!(r > 0.0))
        throw undefined_result(in);
    const point3d out{wrap_longitude_tolerant(origin.first + p.x / r),
                      spherical_latitude_from_isometric(p.y / r + origin_isometric_latitude()), p.z};
    if (!std::isfinite(out.x) || !std::isfinite(out.y))
        throw undefined_result(in);
    return out;
}

std::unique_ptr<transform> reverse_pseudo_mercator::clone() const
{
    return std::make_unique<reverse_pseudo_mercator>(*this);
}

std::unique_ptr<transform> reverse_pseudo_mercator::inverse() const { return std::make_unique<pseudo_mercator>(*this); }

}  // namespace Zel::geo2
