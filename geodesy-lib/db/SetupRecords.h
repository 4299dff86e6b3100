#pragma once
// A whole geodetic set-up to and from the template's geodetic records: the steps of
// the record reader and writer run in their order.
#include "geodesy-lib/db/DatumRecords.h"
#include "geodesy-lib/db/GeodeticRecordParser.h"
#include "geodesy-lib/db/ProjectionRecords.h"
#include "geodesy-lib/db/TransformationRecords.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Zel::geo2 {
class coordinate_manager;
class geodetic_datum;
class vertical_datum;
namespace wkt {
class geoid_model_info;
}
}  // namespace Zel::geo2

namespace Zel::geo2::db {

// The geoid or level model catalogue entry of a code (2..998 geoid, 1001..1998 level) and the
// block's file name; null when the catalogue has none.
using geoid_model_lookup =
    std::function<std::shared_ptr<wkt::geoid_model_info>(std::int32_t code, const std::string& file_name)>;

// Fills `manager` from the records: units, datums, map projection, HARN datums, transformations,
// height reference and local grid; with build_graph, the operation graph too. A set-up without
// datum records stays empty. Warnings (empty shared catalogues) go to `messages` when given.
void init(const geodetic_records& records, coordinate_manager& manager, bool build_graph,
          const shift_model_lookup& lookup = {}, const geoid_model_lookup& geoid_lookup = {},
          std::vector<std::string>* messages = nullptr);

// The vertical datum of the height block's geodetic datum with the block's geoid model (kind
// 11), level model (kind 12) and constant height offset (user unit); null when the block asks
// for none of them, or names no datum of the set-up. Without a look-up the process-wide geoid
// model list answers.
vertical_datum* parse_vertical_datum(const height_block& block, coordinate_manager& manager,
                                     const geoid_model_lookup& lookup = {});

// For callers holding height blocks of their own (the classic geodesy): the set-up's datum the
// block's heights refer to (null when none); the block's models and offset added to the vertical
// datum that datum already has (false when the block asks for nothing, the datum or its vertical
// datum is missing, or a model cannot be added: the walk stops there); whether two blocks
// describe the same height reference (model codes, offset within 0.1 mm, datums by name with a
// manager or by index without, and the files of local models).
geodetic_datum* height_block_datum(const height_block& block, coordinate_manager& manager);
bool add_height_block_models(const height_block& block, coordinate_manager& manager,
                             const geoid_model_lookup& lookup = {});
bool same_height_reference(const height_block& a, const height_block& b, coordinate_manager* manager);
// The same on two 576-byte block images (equal images are the same reference).
bool same_height_reference(record_view a, record_view b, coordinate_manager* manager);

// The set-up's engineering datum from the first local grid record (236): variant 1001 (point
// and azimuth) or 1002 (two common points); any other variant adds nothing. The heights of
// the record count only when the survey datum has no vertical datum.
void parse_engineering_grid(const geodetic_records& records, coordinate_manager& manager);

// The local grid record of the set-up's engineering grid; none without one. A grid without a
// map projection, or of a variant the record cannot hold, is reported and not written (ok
// false). Heights are written under the same rule the reader follows.
struct formatted_local_grid {
    bool ok = true;
    std::optional<local_grid_record> record;
    std::vector<std::string> messages;
};
formatted_local_grid format_engineering_grid(coordinate_manager& manager);

// The height record (228) of the set-up: the default one for the survey datum, filled from the
// survey datum's vertical datum and its models when it has one (lengths in the user unit of
// `user_factor` metres). Models the record cannot hold are reported and left out.
height_record format_vertical_datum(coordinate_manager& manager, double user_factor,
                                    std::vector<std::string>& messages);

struct formatted_setup {
    // False when a step failed; the records are then incomplete and must not replace
    // the stored ones.
    bool ok = false;
    geodetic_records records;
    std::vector<std::string> messages;
};
// The records of a set-up: user unit, datums, map projection, the one datum shift, local grid
// and the height record (the default one without a vertical datum). Messages hold the warnings
// and drops as well as the errors of a failed step.
formatted_setup format_setup(coordinate_manager& manager);

}  // namespace Zel::geo2::db
