#pragma once

// Shifts longitudes between a datum's prime meridian and Greenwich (EPSG 9601).

#include "geodesy-lib/operations/Transform.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace Zel::geo2 {

class longitude_rotation : public transform {
public:
    longitude_rotation(double longitude_offset, double second = 0.0, double third = 0.0)
        : offsets{longitude_offset, second, third}
    {
    }

    // Adds the three offsets and brings the longitude back into [-pi, pi].
    point3d forward(const point3d& in) const override
    {
        return point3d{std::remainder(in.x + offsets.x, 2.0 * std::numbers::pi), in.y + offsets.y, in.z + offsets.z};
    }
    std::unique_ptr<transform> clone() const override { return std::make_unique<longitude_rotation>(*this); }
    // The opposite longitude offset alone.
    std::unique_ptr<transform> inverse() const override { return std::make_unique<longitude_rotation>(-offsets.x); }
    int source_kind() const override { return kind_geographic; }
    int target_kind() const override { return kind_geographic; }
    int method_code() const override { return 9601; }
    std::string method_name() const override { return "Longitude Rotation"; }
    std::uint32_t type_code() const override { return four_cc("long"); }

    const point3d& get_offsets() const { return offsets; }

private:
    point3d offsets;
};

}  // namespace Zel::geo2
