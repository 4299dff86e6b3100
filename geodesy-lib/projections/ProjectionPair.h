#pragma once

// The forward/reverse pattern the projections share: a forward class computes with project()
// and unproject(); its reverse_ twin runs unproject() forward and swaps the coordinate kinds.

#include "geodesy-lib/operations/GeoErrors.h"
#include "geodesy-lib/projections/MapProjection.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace Zel::geo2 {

// Grid inputs this close (metres) beyond a pole are rounding of the pole and give the pole.
inline constexpr double pole_rounding = 1e-3;

// The refusal of a grid point beyond a pole: the point, how far beyond, and the limit of the
// coordinate that measures it (in the grid's units).
inline std::string beyond_pole_text(const point3d& in, double metres_beyond, bool north, const char* coordinate,
                                    double limit)
{
    char text[200];
    std::snprintf(text, sizeof text, "the point (%.4f, %.4f) lies %.4f m beyond the %s pole; the %s is limited to %.4f",
                  in.x, in.y, metres_beyond, north ? "north" : "south", coordinate, limit);
    return text;
}

// A map projection whose conversions are project() (geographic to grid) and unproject() (grid
// to geographic); each answers false for a point it cannot convert.
class computed_projection : public map_projection {
public:
    point3d forward(const point3d& in) const override
    {
        point3d out;
        if (!project(in, out))
            throw undefined_result(in);
        return out;
    }
    std::size_t forward_array(const point3d* in, point3d* out, std::size_t count) const override
    {
        return apply_each(in, out, count, [this](const point3d& p, point3d& q) { return project(p, q); });
    }
    int source_kind() const override { return kind_geographic; }
    int target_kind() const override { return kind_projected; }

    virtual bool project(const point3d& in, point3d& out) const noexcept = 0;
    virtual bool unproject(const point3d& in, point3d& out) const noexcept = 0;
    // Why unproject() refuses `in` when a limit of the method explains it (the point and the
    // limit); empty otherwise.
    virtual std::string unproject_limit(const point3d& /*in*/) const { return {}; }

protected:
    computed_projection() = default;
    computed_projection(const computed_projection&) = default;
    using map_projection::map_projection;
};

// The reverse twin of a forward projection class: Derived is the twin itself, Code its type code.
template <class Derived, class Forward, std::uint32_t Code>
class reverse_projection : public Forward {
public:
    using Forward::Forward;
    explicit reverse_projection(const Forward& forward_projection) : Forward(forward_projection) {}

    point3d forward(const point3d& in) const override
    {
        point3d out;
        if (!this->unproject(in, out)) {
            const std::string limit = this->unproject_limit(in);
            if (limit.empty())
                throw undefined_result(in);
            throw undefined_result(in, std::string(result_not_defined_message) + ": " + limit,
                                   result_reason::outside_domain);
        }
        return out;
    }
    std::size_t forward_array(const point3d* in, point3d* out, std::size_t count) const override
    {
        // Through the twin's own type: a twin marked final has its inverse inlined here.
        const Derived& twin = static_cast<const Derived&>(*this);
        return apply_each(in, out, count, [&twin](const point3d& p, point3d& q) { return twin.unproject(p, q); });
    }
    std::unique_ptr<transform> clone() const override
    {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    std::unique_ptr<transform> inverse() const override
    {
        return std::make_unique<Forward>(static_cast<const Forward&>(*this));
    }
    int source_kind() const override { return kind_projected; }
    int target_kind() const override { return kind_geographic; }
    int method_code() const override { return -Forward::method_code(); }
    std::uint32_t type_code() const override { return Code; }
};

}  // namespace Zel::geo2
