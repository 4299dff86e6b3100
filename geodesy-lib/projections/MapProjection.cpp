#include "geodesy-lib/projections/MapProjection.h"

#include "geodesy-lib/operations/GeoErrors.h"
#include "geodesy-lib/operations/GeodeticHelpers.h"

#include <cmath>

namespace Zel::geo2 {

// --- map_projection --------------------------------------------------------------------------

map_projection::map_projection(const datum_ellipsoid& ellipsoid, const coordinate_pair& origin,
                               const coordinate_pair& false_origin, double scale_factor)
    : projection_item(ellipsoid, origin, false_origin, scale_factor)
{
}

map_projection::map_projection(const datum_sphere& sphere, const coordinate_pair& origin,
                               const coordinate_pair& false_origin, double scale_factor)
    : projection_item(sphere, origin, false_origin, scale_factor)
{
}

std::unique_ptr<map_projection> map_projection::clone_projection() const
{
    std::unique_ptr<transform> copy = clone();
    auto* projection = dynamic_cast<map_projection*>(copy.get());
    if (!projection)
        return nullptr;
    copy.release();
    return std::unique_ptr<map_projection>(projection);
}

const transform* map_projection::forward_projection(std::unique_ptr<transform>& holder) const
{
    const int source = source_kind();
    const int target = target_kind();
    if (source == kind_geographic && target == kind_projected)
        return this;
    if (source == kind_projected && target == kind_geographic) {
        holder = inverse();
        return holder.get();
    }
    return nullptr;
}

bool map_projection::derivatives(const point3d&, grid_derivatives&) const noexcept { return false; }

bool map_projection::set_derivatives(const grid_dual& x, const grid_dual& y, grid_derivatives& d) const noexcept
{
    d.east_by_longitude = x.l * axis_scales[0];
    d.north_by_longitude = y.l * axis_scales[1];
    d.east_by_latitude = x.p * axis_scales[0];
    d.north_by_latitude = y.p * axis_scales[1];
    return std::isfinite(d.east_by_longitude) && std::isfinite(d.north_by_longitude) &&
           std::isfinite(d.east_by_latitude) && std::isfinite(d.north_by_latitude);
}

namespace {
bool is_projection_direction(const map_projection& p)
{
    const int source = p.source_kind(), target = p.target_kind();
    return (source == kind_geographic && target == kind_projected) ||
           (source == kind_projected && target == kind_geographic);
}
}  // namespace

double map_projection::convergence(const point3d& p) const
{
    if (!is_projection_direction(*this))
        return 0.0;
    grid_derivatives d;
    if (!derivatives(p, d))
        throw undefined_result(p);
    return -std::atan2(d.east_by_latitude, d.north_by_latitude);
}

double map_projection::line_convergence(const point3d& p1, const point3d& p2) const
{
    if (p1.x == p2.x && p1.y == p2.y)
        return is_projection_direction(*this) ? convergence(p1) : 0.0;
    std::unique_ptr<transform> holder;
    const transform* f = forward_projection(holder);
    return f ? grid_convergence_between(*f, p1, p2, datum) : 0.0;
}

double map_projection::line_scale(const point3d& p1, const point3d& p2) const
{
    if (p1.x == p2.x && p1.y == p2.y)
        return is_projection_direction(*this) ? point_scale(p1).first : 1.0;
    std::unique_ptr<transform> holder;
    const transform* f = forward_projection(holder);
    return f ? scale_between(*f, p1, p2, datum) : 1.0;
}

std::pair<double, double> map_projection::point_scale(const point3d& p) const
{
    if (!is_projection_direction(*this))
        return {1.0, 1.0};
    grid_derivatives d;
    if (!derivatives(p, d))
        throw undefined_result(p);
    const double s = std::sin(p.y);
    const double h = std::hypot(d.east_by_latitude, d.north_by_latitude) / datum.meridian_radius_from_sine(s);
    if (std::fabs(p.y) >= pole_limit)
        return {h, h};
    const double k = std::hypot(d.east_by_longitude, d.north_by_longitude) /
                     (datum.prime_vertical_radius_from_sine(s) * std::cos(p.y));
    return {k, h};
}

}  // namespace Zel::geo2
