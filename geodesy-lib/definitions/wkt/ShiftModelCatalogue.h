#pragma once

// The catalogue of horizontal shift models (datum-shift grids): one entry per model-information
// WKT file (a TRANSFORM node), and the process-wide list of entries with its look-ups.

#include "geodesy-lib/definitions/Ellipsoid.h"
#include "geodesy-lib/definitions/UnitOfMeasure.h"
#include "geodesy-lib/operations/grids/GridModelItem.h"
#include "geodesy-lib/operations/grids/ItemIdentifiers.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

namespace Zel::geo2::wkt {

// An unsigned 128-bit model identifier (parse_hex_id and id_to_code convert it).
using model_id = item_identifier;

// The identifier of a hexadecimal ZEL authority code; nullopt when a character is no hexadecimal digit.
std::optional<model_id> hex_authority_id(const std::string& text);
// A decimal code as identifier; a negative code wraps modulo 2^128.
inline model_id id_of_code(std::int64_t code) { return code >= 0 ? model_id(code) : model_id(0) - model_id(-code); }

class shift_model_info {
public:
    shift_model_info() = default;
    explicit shift_model_info(const std::string& text) { read(text); }

    // Back to a fresh entry; the two ellipsoids keep their values.
    void reset();
    // False when the text holds no TRANSFORM or its ZEL identifier does not parse.
    bool read(const std::string& text);
    // The grid-model parameters describing the model; default ones for an entry with id 0.
    grid_model_parameters to_grid_model_parameters() const;

    model_id id = 0;
    bool id_is_code = false;
    std::string name;
    std::string file_key;
    std::int32_t method_code = 0;
    std::int32_t transformation_code = 0;
    std::int32_t projected_code = 0;
    std::int32_t source_code = 0;
    std::int32_t second_projected_code = 0;
    std::int32_t target_code = 0;
    datum_ellipsoid source_ellipsoid;
    datum_ellipsoid target_ellipsoid;
    unit_of_measure file_unit{1.0, 0};
    unit_of_measure accuracy_unit{1.0, 0};
    bool has_accuracy = false;
    double accuracy = 0.0;
    // 0 file format, 2 shift kind, 4 TRANSFORM name, 5 PROJCS name, 6 source GEOGCS name,
    // 8 target GEOGCS name, 9 a WKT text, 10 the model-information file's path.
    std::array<std::string, 11> texts;
    std::uint32_t priority = 0;
    std::string area_name;
};

using shift_model_entry = std::shared_ptr<const shift_model_info>;

// Shared by every thread: look-ups under the shared lock, load and clear under the exclusive one
// (the loader runs under it, so nobody sees a half-filled list). Found entries stay valid after
// clear().
class shift_model_list {
public:
    using loader = std::function<std::vector<shift_model_entry>()>;
    // Whether the named EPSG area holds the position (degrees).
    using area_test = std::function<bool(const std::string& area, double longitude, double latitude)>;

    explicit shift_model_list(loader load_entries = {}, area_test contains = {})
        : load_entries(std::move(load_entries)), contains(std::move(contains))
    {
    }

    void set_loader(loader l);

    void load();
    void clear();
    bool empty() const;
    // How often the loader ran.
    std::size_t times_loaded() const;
    shift_model_entry find_first(const std::function<bool(const shift_model_info&)>& predicate) const;
    std::vector<shift_model_entry> find_all(const std::function<bool(const shift_model_info&)>& predicate) const;
    shift_model_entry find(model_id id) const;
    shift_model_entry find_by_code(int code) const;
    shift_model_entry find_by_name(const std::string& name) const;
    shift_model_entry find_by_file(const std::string& file_key) const;
    std::string file_of(model_id id) const;
    // Among the entries between the two systems (either way round) whose area holds the
    // position, the one of the largest priority (the first on a tie); a coordinate of -999
    // skips the area test.
    shift_model_entry find_best(int source_code, int target_code, double longitude, double latitude) const;
    shift_model_entry find_best_projected(int projected_code, double longitude, double latitude) const;

private:
    bool inside(const shift_model_info& e, double longitude, double latitude) const;
    shift_model_entry best_of(const std::vector<shift_model_entry>& found, double longitude, double latitude) const;

    mutable std::shared_mutex mutex;
    bool loaded = false;
    std::size_t loads = 0;
    loader load_entries;
    area_test contains;
    std::vector<shift_model_entry> entries;
};

// Every ".wkt" file in the folders (not below them), read into entries; text 10 holds the file's
// path, entries that do not read are left out.
std::vector<shift_model_entry> read_shift_model_folders(const std::vector<std::string>& folders);

// The process-wide list, created on first use (without a loader until the library sets one).
shift_model_list& default_shift_model_list();

}  // namespace Zel::geo2::wkt
