#pragma once
// The map projection of a set-up to and from the template's records 16 and 17
// (transverse Mercator kinds), 18 (Mercator, New Zealand map grid, polyconic), 19
// (Lambert conic conformal 1SP, 2SP, Belgium, Michigan, Cassini, Albers), 20 (Hotine
// oblique Mercator), 21 (tangent plane), 22 (Lambert azimuthal equal area, oblique
// and polar stereographic), 237 (spherical equidistant cylindrical) and the plate
// carrée (type 1000).
#include "geodesy-lib/db/DatumRecords.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Zel::geo2 {
class coordinate_manager;
}

namespace Zel::geo2::db {

// Builds the set-up's map projection from record 16 and its parameter record on the
// survey datum's ellipsoid. False when the records make no projection this reader
// knows (no record 16, a type without meaning or a missing parameter record).
// Type 14 (oblique stereographic on the RD correction grid) always adds the RDNAPTRANS grid
// shift. Any other type with a shift-model code (>= 1) and a datum-shift method (> 0) in record
// 16 adds the grid shift in projected coordinates whose files are the catalogue entry's file name
// followed by "E.BIN" and "N.BIN"; `lookup` answers the entry, else the process-wide shift-model
// catalogue does.
bool parse_map_projection(const geodetic_records& records, coordinate_manager& manager,
                          const shift_model_lookup& lookup = {});

struct formatted_projection {
    bool ok = false;
    std::optional<projection_record> header;
    std::optional<transverse_mercator_record> transverse_mercator;
    std::optional<conic_record> conic;
    std::optional<origin_record> origin;
    std::optional<azimuthal_record> azimuthal;
    std::optional<oblique_mercator_record> oblique_mercator;
    std::optional<tangent_plane_record> tangent_plane;
    std::optional<equidistant_record> equidistant;
    std::vector<std::string> messages;
};
// The shift-model code of a projection grid's file key (the first file's name without folder,
// extension and east component) and its catalogue entry; none when the catalogue has no entry.
struct shift_model_code {
    std::int32_t code = 0;
    shift_model_entry entry;
};
using shift_file_lookup = std::function<std::optional<shift_model_code>(const std::string& file_key)>;
// Without a look-up the process-wide shift-model catalogue answers. An oblique stereographic
// projection on the RDNAPTRANS grid is written as type 14, else 10.
formatted_projection format_map_projection(coordinate_manager& manager, const shift_file_lookup& lookup = {});

}  // namespace Zel::geo2::db
