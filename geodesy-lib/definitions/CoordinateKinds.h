#pragma once

// How a set-up reads coordinate kind codes: unit factors, internal units (radians, metres) and
// the kind a set-up can deliver. The set-up's own linear and angular units stand behind the
// kind bits 0x8000 and 0x0800.

#include "geodesy-lib/definitions/UnitOfMeasure.h"
#include "geodesy-lib/operations/Point3d.h"

namespace Zel::geo2 {

inline constexpr double degrees_per_radian = 57.29577951308232;

class coordinate_units {
public:
    coordinate_units() : linear_unit(1.0, 0), angular_unit(1.0, 0) {}

    // To metres / to radians by the unit bits read as one value each (0xf000, 0x0f00); any other
    // value is the set-up unit.
    double length_factor(int kind) const;
    double angle_factor(int kind) const;
    // From the kind's angle unit to degrees.
    double degrees_factor(int kind) const;

    // Converts the point to radians / metres; answers the kind in internal units.
    int to_internal_units(int kind, point3d& p) const;
    // The exact inverse of to_internal_units for the same kind.
    void from_internal_units(int kind, point3d& p) const;

    static int internal_unit_kind(int kind);
    // Replaces the kind's units by internal ones; answers the unit bits taken out.
    static int split_unit_kind(int& kind);
    // Height above the vertical datum only with a vertical model for the datum; local grid
    // ordinates only in the survey datum with an engineering grid (else projected).
    static int effective_kind(int kind, bool vertical_models, bool survey_engineering_grid);
    // Projected or geographic by the map projection, in internal or set-up units, with the
    // local grid and vertical height bits the set-up supports.
    static int default_kind(bool internal, bool has_map_projection, bool has_engineering_grid, bool has_vertical_datum);
    // 1e-4 with metres, 1.57e-11 with radians, 8.99e-10 with degrees, else 1e-4.
    static double tolerance_for(int kind);

    unit_of_measure linear_unit;
    unit_of_measure angular_unit;
};

}  // namespace Zel::geo2
