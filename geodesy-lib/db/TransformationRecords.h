#pragma once
// Seven- and ten-parameter datum transformations of a set-up to and from the
// template's records 206 and 188.
#include "geodesy-lib/db/DatumRecords.h"

#include <map>
#include <string>
#include <vector>

namespace Zel::geo2 {
class coordinate_manager;
}

namespace Zel::geo2::db {

// Adds the matrix transformations of the records 206 (with their rotation points)
// between the manager's datums. Records of the grid, polynomial, Norway and
// time-dependent kinds are not read here.
void parse_transformations(const geodetic_records& records, coordinate_manager& manager,
                           const shift_model_lookup& lookup = {});

struct formatted_transformations {
    bool ok = true;
    std::vector<transformation_record> transformations;
    std::vector<rotation_point_record> rotation_points;
    std::vector<std::string> messages;
};
// Records of the manager's matrix transformations, datums numbered by `numbers`
// (manager datum index -> record number). Translations are written in the user
// unit, rotations in arc-seconds and the scale in parts per million, whatever the
// units of the transformation.
formatted_transformations format_transformations(coordinate_manager& manager, const std::map<int, std::int32_t>& numbers,
                                                 double user_factor);

}  // namespace Zel::geo2::db
