#pragma once

// Point transforms: one 3-D point to another, singly or in batches without allocation.

#include "cad/geometry/FourCC.h"
#include "geodesy-lib/operations/Point3d.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <typeinfo>

namespace Zel::geo2 {

using Zel::four_cc;

// Coordinate kind codes used by the transforms.
inline constexpr int kind_geographic = 274;  // 0x112: geographic, radians, ellipsoidal height
inline constexpr int kind_geographic_degrees = 530;
inline constexpr int kind_geocentric = 4113;  // 0x1011
inline constexpr int kind_projected = 4116;   // 0x1014
inline constexpr int kind_engineering = 4120;
inline constexpr int kind_projected_vertical = 4132;

// Maps one 3-D point to another.
class transform {
public:
    transform() = default;
    transform(const transform&) = default;
    transform& operator=(const transform&) = default;
    virtual ~transform() = default;

    virtual point3d forward(const point3d& in) const = 0;
    virtual std::unique_ptr<transform> clone() const = 0;
    // The opposite direction, or null for a step without an inverse.
    virtual std::unique_ptr<transform> inverse() const = 0;
    virtual int source_kind() const { return 0; }
    virtual int target_kind() const { return 0; }
    virtual const std::type_info& type_descriptor() const { return typeid(*this); }
    virtual int method_code() const { return 0; }
    virtual std::string method_name() const { return std::string(); }
    virtual std::uint32_t type_code() const { return four_cc("null"); }

    // Applies `forward` to `count` points (in and out may be the same array). A point whose
    // result is not defined becomes NaN; answers how many did so.
    virtual std::size_t forward_array(const point3d* in, point3d* out, std::size_t count) const;
};

// Runs `step(in, out)` (false: result not defined) over a batch; undefined results become NaN.
template <typename Step>
std::size_t apply_each(const point3d* in, point3d* out, std::size_t count, Step step) noexcept
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    std::size_t failed = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (!step(in[i], out[i])) {
            out[i] = point3d{nan, nan, nan};
            ++failed;
        }
    return failed;
}

class identity : public transform {
public:
    point3d forward(const point3d& in) const override { return in; }
    std::unique_ptr<transform> clone() const override { return std::make_unique<identity>(); }
    std::unique_ptr<transform> inverse() const override { return std::make_unique<identity>(); }
    std::uint32_t type_code() const override { return four_cc("iden"); }
};

}  // namespace Zel::geo2
