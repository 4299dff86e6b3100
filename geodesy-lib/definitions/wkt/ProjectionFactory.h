#pragma once

// Recognises a map projection by the words of its WKT name, reads the parameters it needs in
// the units the projection classes expect and builds it.
//
// create() decides which projection a name stands for (projection_request::projection_kind)
// and then calls the builder registered under that kind in the projection table
// (ProjectionFactoryTable.cpp: one entry per projection class). A kind without a builder gives
// no projection, as an unrecognised name does.

#include "geodesy-lib/definitions/Ellipsoid.h"
#include "geodesy-lib/definitions/ProjectionItem.h"
#include "geodesy-lib/definitions/wkt/WktReading.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace Zel::geo2 {
class map_projection;
}

namespace Zel::geo2::wkt {

class projection_request {
public:
    projection_request(const datum_ellipsoid& ellipsoid, const std::string& method_name,
                       const parameter_values& parameters, const unit_of_measure& angle_unit,
                       const unit_of_measure& linear_unit, const unit_of_measure& scale_unit);

    // The projection, owned by the caller; null when the name is not recognised or its
    // projection is not in the table.
    std::unique_ptr<map_projection> create() const;
    // The table key of the projection the name stands for; empty when none.
    std::string projection_kind() const;

    // Parameter readers: radians, metres (both 0 when absent) and the "scale_factor" as a plain
    // number (1 when absent).
    double angle(const std::string& name) const;
    double length(const std::string& name) const;
    double scale() const;
    bool has(const std::string& name) const;
    // After "variant", the first of the letters a, b and c; empty when there is none.
    std::string variant_letter() const;

    // ("false_easting", "false_northing"), ("central_meridian", "latitude_of_origin") and
    // ("longitude_of_center", "latitude_of_center").
    coordinate_pair false_origin() const;
    coordinate_pair origin() const;
    coordinate_pair centre() const;

    datum_ellipsoid ellipsoid;
    const parameter_values& parameters;
    unit_of_measure angle_unit;
    unit_of_measure linear_unit;
    unit_of_measure scale_unit;
    // Lower-case, "_" replaced by " ".
    std::string method_name;

private:
    double value(const std::string& name, const unit_of_measure& default_unit, const unit_of_measure& target,
                 double absent) const;
};

using projection_builder = std::unique_ptr<map_projection> (*)(const projection_request&);

struct projection_table_entry {
    std::string_view kind;
    projection_builder build;
};

// The projection table (ProjectionFactoryTable.cpp).
std::span<const projection_table_entry> projection_table();
// The builder registered under a kind; null when none.
projection_builder find_projection_builder(std::string_view kind);

// The kinds projection_kind() answers.
namespace projection_kinds {
inline constexpr std::string_view hotine_two_angle = "hotine_two_angle";
inline constexpr std::string_view hotine_centre = "hotine_centre";
inline constexpr std::string_view hotine_right_angle = "hotine_right_angle";
inline constexpr std::string_view pseudo_mercator = "pseudo_mercator";
inline constexpr std::string_view transverse_mercator = "transverse_mercator";
inline constexpr std::string_view transverse_mercator_south = "transverse_mercator_south";
inline constexpr std::string_view mercator_scale = "mercator_scale";
inline constexpr std::string_view mercator_standard_parallel = "mercator_standard_parallel";
inline constexpr std::string_view mercator_false_origin = "mercator_false_origin";
inline constexpr std::string_view lambert_1sp = "lambert_1sp";
inline constexpr std::string_view lambert_1sp_west = "lambert_1sp_west";
inline constexpr std::string_view lambert_2sp = "lambert_2sp";
inline constexpr std::string_view lambert_2sp_belgium = "lambert_2sp_belgium";
inline constexpr std::string_view lambert_2sp_michigan = "lambert_2sp_michigan";
inline constexpr std::string_view lambert_azimuthal_equal_area = "lambert_azimuthal_equal_area";
inline constexpr std::string_view albers_equal_area = "albers_equal_area";
inline constexpr std::string_view polar_stereographic_scale = "polar_stereographic_scale";
inline constexpr std::string_view polar_stereographic_standard_parallel = "polar_stereographic_standard_parallel";
inline constexpr std::string_view polar_stereographic_false_origin = "polar_stereographic_false_origin";
inline constexpr std::string_view stereographic = "stereographic";
inline constexpr std::string_view new_zealand_map_grid = "new_zealand_map_grid";
inline constexpr std::string_view equidistant_cylindrical = "equidistant_cylindrical";
inline constexpr std::string_view equidistant_cylindrical_spherical = "equidistant_cylindrical_spherical";
inline constexpr std::string_view cassini_soldner = "cassini_soldner";
inline constexpr std::string_view american_polyconic = "american_polyconic";
inline constexpr std::string_view bonne = "bonne";
inline constexpr std::string_view bonne_south = "bonne_south";
inline constexpr std::string_view plate_carree = "plate_carree";
inline constexpr std::string_view tangent_plane = "tangent_plane";
}  // namespace projection_kinds

}  // namespace Zel::geo2::wkt
