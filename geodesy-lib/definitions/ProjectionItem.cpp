#include "geodesy-lib/definitions/ProjectionItem.h"

#include <cmath>

namespace Zel::geo2 {

namespace {
constexpr double epsilon = 2.220446049250313e-16;
}

projection_item::projection_item() : parameter_item(projection_parameter_count) {}

projection_item::projection_item(const datum_ellipsoid& ellipsoid, const coordinate_pair& origin_lon_lat,
                                 const coordinate_pair& easting_northing, double k0)
    : parameter_item(projection_parameter_count),
      datum(ellipsoid),
      origin(origin_lon_lat),
      false_origin(easting_northing),
      scale_factor(k0)
{
    set_scale_factors(k0, k0, 1.0);
}

projection_item::projection_item(const datum_sphere& sphere, const coordinate_pair& origin_lon_lat,
                                 const coordinate_pair& easting_northing, double k0)
    : projection_item(datum_ellipsoid(sphere.name(), sphere.radius, 0.0), origin_lon_lat, easting_northing, k0)
{
}

void projection_item::set_ellipsoid(const datum_ellipsoid& ellipsoid, bool notify_change)
{
    datum = ellipsoid;
    mark_present(projection_parameter_ellipsoid);
    notify(projection_parameter_ellipsoid, notify_change);
}

void projection_item::set_origin(const coordinate_pair& lon_lat, bool notify_change)
{
    set_parameter(projection_parameter_longitude_of_origin, lon_lat.first, false);
    set_parameter(projection_parameter_latitude_of_origin, lon_lat.second, notify_change);
}

void projection_item::set_false_origin(const coordinate_pair& easting_northing, bool notify_change)
{
    set_parameter(projection_parameter_false_easting, easting_northing.first, false);
    set_parameter(projection_parameter_false_northing, easting_northing.second, notify_change);
}

void projection_item::set_standard_parallel_1(double latitude, bool notify_change)
{
    set_parameter(projection_parameter_standard_parallel_1, latitude, notify_change);
}

void projection_item::set_standard_parallel_2(double latitude, bool notify_change)
{
    set_parameter(projection_parameter_standard_parallel_2, latitude, notify_change);
}

void projection_item::set_azimuth(double angle, bool notify_change)
{
    set_parameter(projection_parameter_azimuth, angle, notify_change);
}

void projection_item::set_rectified_grid_angle(double angle, bool notify_change)
{
    set_parameter(projection_parameter_rectified_grid_angle, angle, notify_change);
}

void projection_item::set_auxiliary_sphere_radius(double radius, bool notify_change)
{
    set_parameter(projection_parameter_sphere_radius, radius, notify_change);
}

void projection_item::set_variant(int value, bool notify_change)
{
    if (value == variant)
        return;
    variant = value;
    mark_present(projection_parameter_variant);
    notify(projection_parameter_variant, notify_change);
}

void projection_item::set_orientation(int value, bool notify_change)
{
    if (value == orientation)
        return;
    orientation = value;
    mark_present(projection_parameter_orientation);
    notify(projection_parameter_orientation, notify_change);
}

void projection_item::set_scale_factors(double kx, double ky, double kz)
{
    if (std::fabs(kx) <= epsilon)
        kx = 1.0;
    if (std::fabs(ky) <= epsilon)
        ky = kx;
    if (std::fabs(kz) <= epsilon)
        kz = 1.0;
    axis_scales[0] = kx;
    axis_scales[1] = ky;
    axis_scales[2] = kz;
    inverse_axis_scales[0] = 1.0 / kx;
    inverse_axis_scales[1] = 1.0 / ky;
    inverse_axis_scales[2] = 1.0 / kz;
}

void projection_item::set_parameter(int id, double value, bool notify_change)
{
    switch (id) {
    case projection_parameter_latitude_of_origin: origin.second = value; break;
    case projection_parameter_longitude_of_origin: origin.first = value; break;
    case projection_parameter_false_easting: false_origin.first = value; break;
    case projection_parameter_false_northing: false_origin.second = value; break;
    case projection_parameter_scale_factor:
        if (std::fabs(value) <= epsilon)
            return;
        set_uniform_scale(value);
        scale_factor = value;
        break;
    case projection_parameter_standard_parallel_1: standard_parallel_1 = value; break;
    case projection_parameter_standard_parallel_2: standard_parallel_2 = value; break;
    case projection_parameter_azimuth: azimuth = value; break;
    case projection_parameter_rectified_grid_angle: rectified_grid_angle = value; break;
    case projection_parameter_zone_width: zone_width = value; break;
    case projection_parameter_sphere_radius: auxiliary_sphere_radius = value; break;
    case projection_parameter_vertical_offset: vertical_offset = value; break;
    case projection_parameter_accuracy: accuracy = value; break;
    default: return;
    }
    mark_present(id);
    notify(id, notify_change);
}

double projection_item::get_parameter(int id) const
{
    switch (id) {
    case projection_parameter_latitude_of_origin: return origin.second;
    case projection_parameter_longitude_of_origin: return origin.first;
    case projection_parameter_false_easting: return false_origin.first;
    case projection_parameter_false_northing: return false_origin.second;
    case projection_parameter_scale_factor: return scale_factor;
    case projection_parameter_standard_parallel_1: return standard_parallel_1;
    case projection_parameter_standard_parallel_2: return standard_parallel_2;
    case projection_parameter_azimuth: return azimuth;
    case projection_parameter_rectified_grid_angle: return rectified_grid_angle;
    case projection_parameter_zone_width: return zone_width;
    case projection_parameter_sphere_radius: return auxiliary_sphere_radius;
    case projection_parameter_vertical_offset: return vertical_offset;
    case projection_parameter_accuracy: return accuracy;
    case projection_parameter_variant: return variant;
    case projection_parameter_orientation: return orientation;
    default: return 0.0;
    }
}

void projection_item::mark_parameters(std::initializer_list<int> ids)
{
    clear_present();
    for (int id : ids)
        mark_present(id);
}

}  // namespace Zel::geo2
