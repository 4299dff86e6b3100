#pragma once
// A whole geodetic set-up to and from the template's geodetic records: the steps of
// the record reader and writer run in their order.
#include "geodesy-lib/db/DatumRecords.h"
#include "geodesy-lib/db/ProjectionRecords.h"
#include "geodesy-lib/db/TransformationRecords.h"

#include <string>
#include <vector>

namespace Zel::geo2 {
class coordinate_manager;
}

namespace Zel::geo2::db {

// Fills `manager` from the records: units, datums, map projection, matrix
// transformations; with
// build_graph, the operation graph too. A set-up without datum records stays empty.
void init(const geodetic_records& records, coordinate_manager& manager, bool build_graph,
          const shift_model_lookup& lookup = {});

struct formatted_setup {
    // False when a step failed; the records are then incomplete and must not replace
    // the stored ones.
    bool ok = false;
    geodetic_records records;
    std::vector<std::string> messages;
};
// The records of a set-up: user unit, datums, map projection, matrix transformations
// and the height record
// (the default one without a vertical datum).
formatted_setup format_setup(coordinate_manager& manager);

}  // namespace Zel::geo2::db
