#pragma once

// What the WKT writer and reader of whole set-ups share: the set-up's metadata, the quoting of
// names, unit choice and the names of grid file formats and interpolation methods.

#include "geodesy-lib/definitions/ItemBases.h"
#include "geodesy-lib/definitions/SetupItems.h"
#include "geodesy-lib/definitions/UnitOfMeasure.h"
#include "geodesy-lib/operations/GridTransformation.h"

#include <cstdint>
#include <string>

namespace Zel::geo2::wkt {

// The METADATA node of a set-up.
struct wkt_metadata {
    std::string name;  // a non-empty name makes the writer write the node
    std::string source;
    std::int32_t code = 0;  // written as an unsigned number
    std::string timestamp;
    degree_area area;
    double version = 2.0;
    double t = 0.0;  // the set-up's epoch in years
    std::string comment;
};

// A grid shift as a WKT grid_shift node describes it: the shift settings (the interpolation
// method in format_option) with the kind of grid and a geoid model file.
struct grid_shift_description {
    grid_shift_description() = default;
    grid_shift_description(const grid_shift_description&) = default;
    grid_shift_description& operator=(const grid_shift_description& other);

    shift_grid grid;
    int grid_type = 0;  // 15 difference files, 240 a geoid model file
    std::string geoid_file;
};

// A projection's correction grid read from WKT: its files and the settings of its shift.
class correction_grid_file : public projection_grid_file {
public:
    explicit correction_grid_file(const grid_shift_description& d)
        : projection_grid_file(grid_object(d.grid.first_file, d.grid.second_file, d.geoid_file), d.grid), description(d)
    {
    }
    std::unique_ptr<projected_grid_shift> copy() const override
    {
        return std::make_unique<correction_grid_file>(*this);
    }
    std::unique_ptr<grid_object> clone() const override { return std::make_unique<correction_grid_file>(*this); }

    grid_shift_description description;
};

// Copies the settings, files, name and authorities of a grid shift (the built operation is not
// copied).
void copy_grid_settings(shift_grid& to, const shift_grid& from);

// A double quote inside a quoted value is written doubled and read back single.
std::string escape_quotes(const std::string& text);
std::string unescape_quotes(const std::string& text);

// A copy of `candidate` when its factor exceeds factor_tolerance and it has a name, else of
// `fallback`.
unit_of_measure select_unit(const unit_of_measure& candidate, const unit_of_measure& fallback);

// The current local time as "YYYY-MM-DDTHH:MM:SS"; throws std::runtime_error("could not
// convert calendar time to local time") when the clock cannot be converted.
std::string local_iso_timestamp();

}  // namespace Zel::geo2::wkt
