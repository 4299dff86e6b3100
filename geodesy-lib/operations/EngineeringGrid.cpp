#include "geodesy-lib/operations/EngineeringGrid.h"

#include <cmath>

namespace Zel::geo2 {

void local_grid_base::define(const point3d& local, const point3d& local_to, const point3d& global,
                             const point3d& global_to)
{
    set_point_parameters_8_10(local, false);
    set_point_parameters_11_13(local_to, false);
    set_point_parameters_20_22(global, false);
    set_point_parameters_23_25(global_to, false);
    set_method(local_grid_two_points);
}

void local_grid_base::define(const point3d& local, const point3d& global, const point3d& ls, const point3d& gs,
                             double local_rotation, double global_rotation)
{
    set_point_parameters_8_10(local, false);
    set_point_parameters_20_22(global, false);
    set_local_scales(ls, false);
    set_global_scales(gs, false);
    set_local_rotation(local_rotation, false);
    set_rotation(global_rotation, false);
    set_method(local_grid_one_point);
}

void local_grid_base::define_by_two_points(const point3d& local, const point3d& local_to, const point3d& global,
                                           const point3d& global_to)
{
    define(local, local_to, global, global_to);
    update();
}

void local_grid_base::define_by_point_and_azimuths(const point3d& local, const point3d& global,
                                                   const point3d& local_scales, const point3d& global_scales,
                                                   double local_azimuth, double global_azimuth)
{
    define(local, global, local_scales, global_scales, local_azimuth, global_azimuth);
    update();
}

void local_grid_base::define_by_scales(const point3d& global, const point3d& s, double azimuth)
{
    constexpr double half_pi = 1.5707963267948966;
    set_point_parameters_20_22(global, false);
    set_local_scales(s, false);
    set_combined_scales(s, false);
    set_global_scales(point3d{1, 1, 1}, false);
    set_global_angles(value_pair{azimuth + half_pi, azimuth}, false);
    const value_pair& r1 = get_local_angles();
    const value_pair& r2 = get_global_angles();
    set_rotation_angles(value_pair{r2.first - r1.first, r2.second - r1.second}, false);
    // Stored as a derived value: the height-offset setter would move the origins.
    height_offset = global.z - get_scales().z * get_local_point().z;
    update();
}

void local_grid_base::define_by_scale(const point3d& global, double scale, double rotation)
{
    constexpr double half_pi = 1.5707963267948966;
    set_point_parameters_20_22(global, false);
    set_local_scales(point3d{scale, scale, 1}, false);
    set_combined_scales(point3d{scale, scale, 1}, false);
    set_global_scales(point3d{1, 1, 1}, false);
    set_local_angles(value_pair{half_pi, 0.0}, false);
    set_global_angles(value_pair{rotation + half_pi, rotation}, false);
    set_rotation_angles(value_pair{rotation, rotation}, false);
    // Stored as a derived value: the height-offset setter would move the origins.
    height_offset = global.z - get_scales().z * get_local_point().z;
    update();
}

void local_grid_base::update()
{
    origin = global_point;
    local_origin = local_point;
    k = get_scales();
    const double theta = get_rotation();
    sin_theta = std::sin(theta);
    cos_theta = std::cos(theta);
}

point3d reciprocal_scales(const point3d& k)
{
    auto r = [](double x) { return std::fabs(x) <= 2.220446049250313e-16 ? 1.0 : 1.0 / x; };
    return point3d{r(k.x), r(k.y), r(k.z)};
}

engineering_grid::engineering_grid(const point3d& local, const point3d& global, const point3d& ls, const point3d& gs,
                                   double local_rotation, double global_rotation)
{
    define(local, global, ls, gs, local_rotation, global_rotation);
}

engineering_grid::engineering_grid(const point3d& local, const point3d& local_to, const point3d& global,
                                   const point3d& global_to)
{
    define(local, local_to, global, global_to);
}

point3d engineering_grid::forward(const point3d& in) const
{
    const double dx = in.x - origin.x, dy = in.y - origin.y;
    return point3d{(cos_theta * dx - sin_theta * dy) * k.x + local_origin.x,
                   (cos_theta * dy + sin_theta * dx) * k.y + local_origin.y, (in.z - origin.z) * k.z + local_origin.z};
}

std::unique_ptr<transform> engineering_grid::clone() const { return std::make_unique<engineering_grid>(*this); }

std::unique_ptr<transform> engineering_grid::inverse() const
{
    return std::make_unique<reverse_engineering_grid>(static_cast<const local_grid_item&>(*this));
}

reverse_engineering_grid::reverse_engineering_grid(const point3d& local, const point3d& global, const point3d& ls,
                                                   const point3d& gs, double local_rotation, double global_rotation)
{
    define(local, global, reciprocal_scales(ls), reciprocal_scales(gs), local_rotation, global_rotation);
}

reverse_engineering_grid::reverse_engineering_grid(const point3d& local, const point3d& local_to, const point3d& global,
                                                   const point3d& global_to)
{
    define(local, local_to, global, global_to);
}

point3d reverse_engineering_grid::forward(const point3d& in) const
{
    const double u = (in.x - local_origin.x) / k.x, v = (in.y - local_origin.y) / k.y;
    return point3d{cos_theta * u + sin_theta * v + origin.x, cos_theta * v - sin_theta * u + origin.y,
                   (in.z - local_origin.z) / k.z + origin.z};
}

std::unique_ptr<transform> reverse_engineering_grid::clone() const
{
    return std::make_unique<reverse_engineering_grid>(*this);
}

std::unique_ptr<transform> reverse_engineering_grid::inverse() const
{
    return std::make_unique<engineering_grid>(static_cast<const local_grid_item&>(*this));
}

}  // namespace Zel::geo2
