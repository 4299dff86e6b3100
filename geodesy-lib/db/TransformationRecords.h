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
class transformation_polynomial;
}  // namespace Zel::geo2

namespace Zel::geo2::db {

// Adds the transformations of the records 206 between the manager's datums: matrices, the
// abridged Molodensky shift, the catalogue's grids (NADCON, HARN, NTv2, OSTN), the Irish
// polynomial and the Norway offshore models. Without a look-up the process-wide shift model
// list answers for the shift-model codes.
void parse_transformations(const geodetic_records& records, coordinate_manager& manager,
                           const shift_model_lookup& lookup = {});

struct formatted_transformations {
    bool ok = true;
    std::vector<transformation_record> transformations;
    std::vector<rotation_point_record> rotation_points;
    std::vector<epochs_record> epochs;
    std::vector<rates_record> rates;
    std::vector<std::string> messages;
    // The number each datum record had when it came in -> its number in the records written
    // (0 for a datum that was dropped); other records refer to datums by these numbers.
    std::map<std::int32_t, std::int32_t> renumbered;
};
// Whether two polynomial transformations are the same: variant, origin, coefficients, scaling
// (within 1.6e-5) and matrix form.
bool same_polynomial(const transformation_polynomial& a, const transformation_polynomial& b);

// The shift records of the manager's transformations, fitted to the template's one shift between the
// datums numbered 1 and 2. `datums` are the written datum records, `numbers` their first numbers
// (manager datum index -> record number); the walk marks HARN datums, drops the later datum of a null
// transformation, renumbers the datums so that the first transformation joining the survey datum
// runs between 1 and 2, writes that one only, and drops the datums no shift reaches. The datum
// records left are numbered 1, 2, ... in order. Translations are written in the user unit, rotations
// in arc-seconds and the scale in parts per million, whatever the units of the transformation. A
// failure (ok false) leaves the records incomplete: they must not be stored.
formatted_transformations format_transformations(coordinate_manager& manager, std::vector<datum_record>& datums,
                                                 const std::map<int, std::int32_t>& numbers, double user_factor);

}  // namespace Zel::geo2::db
