#pragma once
// The units and geodetic datums of a set-up to and from the template's records
// 153 and 13.
#include "geodesy-lib/db/GeodeticRecordParser.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Zel::geo2 {
class coordinate_manager;
}

namespace Zel::geo2::db {

// What the datum records need of a shift-model catalogue entry.
struct shift_model_entry {
    std::int32_t method_code = 0;
    std::string file_name;
};
// Look-up of a shift-model code; none when the catalogue has no entry for it.
using shift_model_lookup = std::function<std::optional<shift_model_entry>(std::int32_t code)>;

// The marker of a datum record after resolving marker 0 with a code through the
// catalogue: the entry's datum-shift method, -1 without an entry.
std::int32_t resolve_datum_marker(const datum_record& record, const shift_model_lookup& lookup);

// Sets the manager's linear unit from record 153 and its angular unit to degrees.
void parse_units(const geodetic_records& records, coordinate_manager& manager);

// Adds the datums of the records 13 in number order, stopping at the first number
// without a record; the datum numbered 1 becomes the survey datum.
void parse_geodetic_datums(const geodetic_records& records, coordinate_manager& manager,
                           const shift_model_lookup& lookup = {});

// The user-unit record of the manager's linear unit.
user_unit_record format_user_unit(coordinate_manager& manager);

// The datum records of a set-up.
struct formatted_datums {
    bool ok = false;
    std::vector<datum_record> records;
    // Manager datum index -> record number (datums the library added are not written).
    std::map<int, std::int32_t> numbers;
    std::vector<std::string> messages;
};
// Datums the library added (status 11) are not written; the others are numbered
// densely from 1, so that the parser reads every written datum back.
formatted_datums format_geodetic_datums(coordinate_manager& manager, double user_factor);

}  // namespace Zel::geo2::db
