#pragma once
// Datum transformations of a set-up to and from the template's records 206, 188
// (rotation point), 247 (epochs) and 246 (rates): seven- and ten-parameter and
// time-dependent matrices, the abridged Molodensky shift, and on reading the
// NADCON, NTv2 and OSTN grids.
#include "geodesy-lib/db/DatumRecords.h"

#include <map>
#include <string>
#include <vector>

namespace Zel::geo2 {
class coordinate_manager;
}

namespace Zel::geo2::db {

// Adds the transformations of the records 206 between the manager's datums.
// Records of the HARN, polynomial and Norway kinds are not read here.
void parse_transformations(const geodetic_records& records, coordinate_manager& manager,
                           const shift_model_lookup& lookup = {});

struct formatted_transformations {
    bool ok = true;
    std::vector<transformation_record> transformations;
    std::vector<rotation_point_record> rotation_points;
    std::vector<epochs_record> epochs;
    std::vector<rates_record> rates;
    std::vector<std::string> messages;
};
// Records of the manager's matrix transformations, datums numbered by `numbers`
// (manager datum index -> record number). Translations are written in the user
// unit, rotations in arc-seconds and the scale in parts per million, whatever the
// units of the transformation.
formatted_transformations format_transformations(coordinate_manager& manager, const std::map<int, std::int32_t>& numbers,
                                                 double user_factor);

}  // namespace Zel::geo2::db
