#pragma once

// Local (engineering) grids: a 2-D similarity with separate axis scales plus a height offset and
// scale, from a projected system (4116) to the site grid (4120) and back.

#include "geodesy-lib/definitions/LocalGridItem.h"
#include "geodesy-lib/operations/Transform.h"

namespace Zel::geo2 {

// A transform defined by a local grid item; update() recomputes the derived origin and the sine
// and cosine of the rotation.
class local_grid_base : public transform, public local_grid_item {
public:
    local_grid_base() { update(); }
    local_grid_base(const local_grid_base& other) : transform(other), local_grid_item(other) { update(); }
    explicit local_grid_base(const local_grid_item& item) : local_grid_item(item) { update(); }
    local_grid_base& operator=(const local_grid_base&) = delete;

    // Two control points in local and two in projected coordinates (two-point method).
    void define(const point3d& local, const point3d& local_to, const point3d& global, const point3d& global_to);
    // One control point in each system, the local and global axis scales and grid rotations
    // (one-point method).
    void define(const point3d& local, const point3d& global, const point3d& local_scales, const point3d& global_scales,
                double local_rotation, double global_rotation);

    void update() override;

    // The definitions by name: two points on each side; one point, scales and azimuths on each
    // side; a projected origin with a scale triple and an azimuth; one with one horizontal scale
    // and a rotation. The last two keep the variant and the local origin.
    void define_by_two_points(const point3d& local, const point3d& local_to, const point3d& global,
                              const point3d& global_to);
    void define_by_point_and_azimuths(const point3d& local, const point3d& global, const point3d& local_scales,
                                      const point3d& global_scales, double local_azimuth, double global_azimuth);
    void define_by_scales(const point3d& global, const point3d& scales, double azimuth);
    void define_by_scale(const point3d& global, double scale, double rotation);

    // The scales and the rotation as the formulas use them.
    const point3d& axis_scales() const { return k; }
    double sine() const { return sin_theta; }
    double cosine() const { return cos_theta; }

protected:
    point3d origin;
    point3d local_origin;
    point3d k{1, 1, 1};
    double sin_theta = 0.0;
    double cos_theta = 1.0;
};

class engineering_grid : public local_grid_base {
public:
    engineering_grid() = default;
    engineering_grid(const point3d& local, const point3d& global, const point3d& local_scales,
                     const point3d& global_scales, double local_rotation, double global_rotation);
    engineering_grid(const point3d& local, const point3d& local_to, const point3d& global, const point3d& global_to);
    explicit engineering_grid(const local_grid_item& item) : local_grid_base(item) {}
    engineering_grid(const engineering_grid&) = default;

    point3d forward(const point3d& in) const override;
    std::unique_ptr<transform> clone() const override;
    std::unique_ptr<transform> inverse() const override;
    int source_kind() const override { return kind_projected; }
    int target_kind() const override { return kind_engineering; }
    int method_code() const override { return 9621; }
    std::string method_name() const override { return "Engineering Grid"; }
    std::uint32_t type_code() const override { return four_cc("feng"); }
};

class reverse_engineering_grid : public local_grid_base {
public:
    reverse_engineering_grid() = default;
    // The scale triples are replaced by their reciprocals (1 for a component within 2^-52 of 0).
    reverse_engineering_grid(const point3d& local, const point3d& global, const point3d& local_scales,
                             const point3d& global_scales, double local_rotation, double global_rotation);
    reverse_engineering_grid(const point3d& local, const point3d& local_to, const point3d& global,
                             const point3d& global_to);
    explicit reverse_engineering_grid(const local_grid_item& item) : local_grid_base(item) {}
    reverse_engineering_grid(const reverse_engineering_grid&) = default;

    point3d forward(const point3d& in) const override;
    std::unique_ptr<transform> clone() const override;
    std::unique_ptr<transform> inverse() const override;
    int source_kind() const override { return kind_engineering; }
    int target_kind() const override { return kind_projected; }
    int method_code() const override { return -9621; }
    std::string method_name() const override { return "Engineering Grid"; }
    std::uint32_t type_code() const override { return four_cc("reng"); }
};

// The same grid under the method name "Local Grid" (projected to local and back).
class local_grid : public engineering_grid {
public:
    using engineering_grid::engineering_grid;
    std::unique_ptr<transform> clone() const override { return std::make_unique<local_grid>(*this); }
    std::unique_ptr<transform> inverse() const override;
    std::string method_name() const override { return "Local Grid"; }
    std::uint32_t type_code() const override { return four_cc("floc"); }
};

class reverse_local_grid : public reverse_engineering_grid {
public:
    using reverse_engineering_grid::reverse_engineering_grid;
    std::unique_ptr<transform> clone() const override { return std::make_unique<reverse_local_grid>(*this); }
    std::unique_ptr<transform> inverse() const override
    {
        return std::make_unique<local_grid>(static_cast<const local_grid_item&>(*this));
    }
    std::string method_name() const override { return "Local Grid"; }
    std::uint32_t type_code() const override { return four_cc("rloc"); }
};

inline std::unique_ptr<transform> local_grid::inverse() const
{
    return std::make_unique<reverse_local_grid>(static_cast<const local_grid_item&>(*this));
}

// 1 / x for each component, 1 where |x| <= 2^-52.
point3d reciprocal_scales(const point3d& k);

}  // namespace Zel::geo2
