#pragma once

// A position tagged with the name, index and kind of its coordinate reference, and the kind codes.

#include "geodesy-lib/operations/Point3d.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace Zel::geo2 {

// A 16-bit coordinate kind code; all bits set (-1) matches any kind.
using kind_code = std::uint16_t;
inline constexpr kind_code any_kind = 0xFFFF;

inline constexpr kind_code to_kind(int kind) { return static_cast<kind_code>(kind); }

// 0.1 mm in metres, and as an angle on the earth's surface (1e-4 m / 6,371 km) in radians and
// in degrees: the tolerances of iterations and point searches by coordinate unit.
inline constexpr double tenth_mm_metres = 1e-4;
inline constexpr double tenth_mm_radians = 1.5696105811844188e-11;
inline constexpr double tenth_mm_degrees = 8.993206178094346e-10;

inline constexpr bool kinds_compatible(kind_code a, kind_code b) { return a == b || a == any_kind || b == any_kind; }

// A position with the name, index and kind of the coordinate reference it belongs to.
class coordinate {
public:
    coordinate() = default;
    coordinate(const std::string& name, int kind, const point3d& position);
    coordinate(const std::string& name, int index, int kind, const point3d& position);
    coordinate(const std::string& name, int index, int kind, const point3d& position, const point3d& auxiliary);
    coordinate(const coordinate&) = default;
    coordinate(coordinate&&) noexcept = default;
    coordinate& operator=(const coordinate&) = default;
    coordinate& operator=(coordinate&&) noexcept = default;

    // Copies everything but the name; answers the state bits (0 for self-assignment).
    std::uint16_t assign_values(const coordinate& other);
    void assign(const std::string& name, int index, int kind, const point3d& position);
    void assign(const std::string& name, int index, int kind, const point3d& position, const point3d& auxiliary);
    void assign_reference(const std::string& name, int index, int kind);
    void assign_name_and_kind(const std::string& name, int kind);
    void SetPositionFlagsAndTolerance(int kind);
    void clear_state() { state = 0; }
    // Stores a position and marks it given.
    void set_position(const point3d& p)
    {
        position = p;
        state = static_cast<std::uint16_t>(state | 0xf);
    }

    bool has_value() const { return (state & 0x00ff) != 0 && (state & 0xff00) == 0; }
    // Inline: they run many times per converted point.
    bool is_near(const point3d& p) const
    {
        return tolerance > std::fabs(position.x - p.x) && tolerance > std::fabs(position.y - p.y) &&
               tolerance > std::fabs(position.z - p.z);
    }
    bool matches_kind(int i, int k) const { return index == i && kinds_compatible(kind, to_kind(k)); }
    bool matches(const std::string& name, int kind) const;
    bool same_reference(const coordinate& other) const
    {
        if (index >= 0 && other.index >= 0)
            return index == other.index;
        return name == other.name;
    }
    bool same_reference_and_kind(const coordinate& other) const
    {
        return kinds_compatible(kind, other.kind) && same_reference(other);
    }
    bool convert_angular_unit(int target);
    std::string to_text() const;

    static double tolerance_for(kind_code kind);

    std::string name;
    std::int32_t index = -1;
    kind_code kind = 0;
    point3d position;
    point3d auxiliary;
    std::uint16_t state = 0;
    double tolerance = 0.0;
};

}  // namespace Zel::geo2
