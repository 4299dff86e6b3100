#pragma once
// The units and geodetic datums of a set-up to and from the template's records
// 153 and 13.
#include "geodesy-lib/db/GeodeticRecords.h"
#include "geodesy-lib/definitions/NamedItems.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Zel::geo2 {
class coordinate_manager;
}

namespace Zel::geo2::db {

struct geodetic_records;

// What the records need of a shift-model catalogue entry.
struct shift_model_entry {
    std::int32_t method_code = 0;
    std::string file_name;
    // The entry's identifier as a code (-1 none), whether the model is one of our own, and the
    // EPSG code of its transformation (-1 none): the authority of what is built from it.
    std::int32_t id = -1;
    bool own_model = false;
    std::int32_t transformation_code = -1;
};
// Look-up of a shift-model code; none when the catalogue has no entry for it.
using shift_model_lookup = std::function<std::optional<shift_model_entry>(std::int32_t code)>;

// The entry of a shift-model code through `lookup`, or through the process-wide shift model
// list when no look-up is given (a negative code stands for the negated identifier).
std::optional<shift_model_entry> find_shift_model(std::int32_t code, const shift_model_lookup& lookup);

// The authority of what an entry builds: use 0 the grid's, 1 the transformation's, 2 the
// identifier's; an empty name and code -1 for none.
authority shift_model_authority(const std::optional<shift_model_entry>& entry, int use);
// Gives the manager's transformation definition at `index` the entry's authority (use 1) or its
// grid's (use 0) when it holds a grid transformation and the authority is usable.
bool attach_shift_model_authority(int use, const std::optional<shift_model_entry>& entry, coordinate_manager& manager,
                                  int index);

// The marker of a datum record after resolving marker 0 with a code through the
// catalogue: the entry's datum-shift method, -1 without an entry.
std::int32_t resolve_datum_marker(const datum_record& record, const shift_model_lookup& lookup);

// Sets the manager's linear unit from record 153 and its angular unit to degrees.
void parse_units(const geodetic_records& records, coordinate_manager& manager);

// Adds the datums of the records 13 in number order, stopping at the first number
// without a record; the datum numbered 1 becomes the survey datum.
void parse_geodetic_datums(const geodetic_records& records, coordinate_manager& manager,
                           const shift_model_lookup& lookup = {});

// The HARN datums of the datum records (marker 3): each gets its base datum (added by the
// library when missing), the NADCON grid from the base to it, and, when the set-up has no WGS 84
// datum, a library-added WGS 84 datum with an identity to the base.
void parse_harn_datums(const geodetic_records& records, coordinate_manager& manager,
                       const shift_model_lookup& lookup = {});

// Adds a library-added identity (status 11) from `source` to `target`; its index or -1.
int add_library_identity(coordinate_manager& manager, const std::string& source, const std::string& target);

// The HARN datum's base name: " (HARN)" erased and trimmed, or, without it, " (1986)" appended
// when the name holds `token_a` or `token_b` (without case).
std::string harn_base_name(const std::string& name, const std::string& token_a, const std::string& token_b);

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
