/*
 * Turns grid-model descriptions into geoids that build height shifts, and wraps a geoid or a
 * constant offset as a vertical model. create_geoid has the process-wide factory clone a prototype
 * chosen by interpolation code, format name or file name; the clone takes the description, looks
 * up its file and builds its shift. A geoid_model passes create_operation down to its geoid and
 * labels the result with its own reference, while a fixed_vertical_offset builds a
 * fixed_shift_operation directly. A shift holds values copied from the description, so update or
 * rebuild_shift has to run after the description changes.
 */
#include "geodesy-lib/operations/grids/GeoidModels.h"

#include "geodesy-lib/operations/grids/GridNames.h"
#include "geodesy-lib/operations/grids/LibrarySettings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <mutex>

namespace Zel::geo2 {

namespace {

// A data mask no larger than this in magnitude counts as zero, that is, as no mask.
constexpr double geoid_epsilon = 2.220446049250313e-16;

std::string lower_geoid_text(std::string s)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 can have.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Only s is lowered, so tail must be given in lower case. The size test comes first because the
// subtraction would wrap for a text shorter than the tail.
bool ends_with_no_case(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && lower_geoid_text(s.substr(s.size() - tail.size())) == tail;
}

// A function-local static is built on first use, so the slot is ready even when another file's
// static initialiser asks for the factory.
std::unique_ptr<geoid_model_factory>& factory_slot()
{
    static std::unique_ptr<geoid_model_factory> slot;
    return slot;
}

std::mutex& factory_mutex()
{
    static std::mutex m;
    return m;
}

// Two known indices decide alone: 5 and 7 differ even under one name. If either index is negative
// the names decide, so -1 and 5 match when their names are equal.
bool same_geoid_system(const coordinate& side, const coordinate& value)
{
    if (side.index >= 0 && value.index >= 0)
        return side.index == value.index;
    return side.name == value.name;
}

}  // namespace

// --- geoids --------------------------------------------------------------------------------------

std::unique_ptr<operation> geoid::create_operation()
{
    // The shift is made on first demand, because a copied geoid starts without one. Until then
    // operation_type reports 0.
    if (!held_shift) {
        held_shift = make_shift();
        configure_shift();
    }
    return held_shift ? held_shift->create_operation() : nullptr;
}

void geoid::apply_coordinate_kind()
{
    if (!held_shift)
        return;
    switch (get_unit_code()) {
    case 0: held_shift->coordinate_kind = 274; break;
    case 1:
    case 2: held_shift->coordinate_kind = 530; break;
    case 3:
    case 4: held_shift->coordinate_kind = 4116; break;
    default: held_shift->coordinate_kind = 0; break;
    }
}

void geoid::update()
{
    // A changed description reconfigures the shift in place; the next operation it builds uses it.
    if (!held_shift)
        return;
    // Configuring comes before the resets, so what is built next starts from the new description.
    // The shift object stays the same, and pointers from get_shift remain valid, unlike after
    // rebuild_shift.
    configure_shift();
    held_shift->reset();
    operation_builder::reset();
}

// Replaces the shift object itself, which ends the life of a pointer obtained earlier from
// get_shift. make_shift and configure_shift are virtual, so the concrete geoid decides between a
// grid and a TIN shift.
void geoid::rebuild_shift()
{
    operation_builder::reset();
    held_shift = make_shift();
    configure_shift();
}

// Copies format, path and mask into the shift. The description's data mask only decides whether
// there is a mask; its number comes from the settings.
void geoid_grid::configure_shift()
{
    apply_coordinate_kind();
    auto* s = dynamic_cast<shift_grid*>(held_shift.get());
    if (!s)
        return;
    s->dimensions = shift_dimensions_height;
    s->file_format = file_format;
    s->height_file = get_file_path();
    // The shift's mask value: none for a description without data mask.
    s->no_data = std::abs(get_data_mask()) <= geoid_epsilon ? 0.0 : current_grid_settings().mask_value;
}

// The base step fills in the grid fields; this class adds only the interpolation code, 0 here and
// 1 in the spline class. An override that left out the base call would leave the shift without its
// file.
void geoid_grid_bilinear::configure_shift()
{
    geoid_grid::configure_shift();
    if (held_shift)
        held_shift->interpolation = 0;
}

void geoid_grid_spline::configure_shift()
{
    geoid_grid::configure_shift();
    if (held_shift)
        held_shift->interpolation = 1;
}

// The TIN counterpart of the grid version: it sets tin_file instead of height_file and passes on
// neither a mask nor an interpolation code.
void geoid_tin::configure_shift()
{
    apply_coordinate_kind();
    auto* s = dynamic_cast<shift_tin*>(held_shift.get());
    if (!s)
        return;
    s->dimensions = shift_dimensions_height;
    s->file_format = file_format;
    s->tin_file = get_file_path();
}

// --- geoid prototypes ----------------------------------------------------------------------------

geoid_model_factory& geoid_model_factory::instance()
{
    // The lock covers the lookup and the first creation, not the use of the returned reference.
    // Callers must be done with that reference before release_geoid_model_factory destroys the
    // object.
    const std::lock_guard<std::mutex> lock(factory_mutex());
    auto& slot = factory_slot();
    if (!slot) {
        slot = std::make_unique<geoid_model_factory>();
        slot->register_prototypes();
    }
    return *slot;
}

void geoid_model_factory::register_prototypes()
{
    // Clearing first lets the registration be repeated with the same result. Keys must be lower
    // case, since clone_prototype lowers the name before it searches.
    prototypes.clear();
    prototypes["bilinear"] = geoid_grid_bilinear().clone();
    prototypes["spline"] = geoid_grid_spline().clone();
    prototypes["tin"] = geoid_tin().clone();
}

std::unique_ptr<geoid> geoid_model_factory::clone_prototype(const std::string& name) const
{
    std::string key = lower_geoid_text(name);
    if (key == "pro")
        key = "tin";
    // An empty or unknown name finds nothing and gives null, which create relies on when it could
    // not choose a prototype.
    const auto it = prototypes.find(key);
    return it == prototypes.end() ? nullptr : it->second->clone();
}

// Works on the last extension only: "data/geoid.PRO" has its last dot at 10, so the first ten
// characters are kept and the result is "data/geoid.zgfvom".
bool migrate_pro_model_file(grid_model_item& d)
{
    const std::string& file = d.model_file;
    if (file.empty() || !ends_with_no_case(file, ".pro"))
        return false;
    const std::size_t slash = file.find_last_of("/\\");
    const std::size_t dot = file.rfind('.');
    std::string migrated = (dot == std::string::npos || (slash != std::string::npos && dot < slash))
                               ? file + ".zgfvom"
                               : file.substr(0, dot) + ".zgfvom";
    // The new name is complete before parameter 14 is set, because file refers to the
    // description's own model_file. Parameter 13 is emptied since it belonged to the old file;
    // create then looks the new one up.
    d.set_parameter_text(14, migrated, false);
    d.set_parameter_text(13, std::string(), false);
    return true;
}

std::unique_ptr<geoid> geoid_model_factory::create(const grid_model_item& description) const
{
    grid_model_parameters d;
    d = description;
    if (d.get_model_code() == -1)
        return nullptr;
    std::string name;
    // A known interpolation code wins over the file: code 0 with a ".zgfvom" file still gives
    // "bilinear". With other codes the format name is tried, then the file name, and both can only
    // lead to "tin".
    switch (d.interpolation) {
    case 0: name = "bilinear"; break;
    case 1: name = "spline"; break;
    case 2: name = "tin"; break;
    default: break;
    }
    if (name.empty() && d.has_parameter(15)) {
        const std::string format = lower_geoid_text(d.get_file_format_name());
        if (format.find("zgf") != std::string::npos || format.find("pro") != std::string::npos)
            name = "tin";
    }
    if (name.empty() && d.has_parameter(14)) {
        const std::string file = lower_geoid_text(d.model_file);
        if (file.find(".zgfvom") != std::string::npos || file.find(".zgf") != std::string::npos ||
            file.find(".pro") != std::string::npos)
            name = "tin";
    }
    // If no rule matched, name is still empty and the result is null.
    std::unique_ptr<geoid> g = clone_prototype(name);
    if (!g)
        return nullptr;
    static_cast<grid_model_parameters&>(*g) = description;
    // The migration changes the new geoid's copy of the description; the caller's description
    // keeps its ".pro" name.
    const bool migrated = migrate_pro_model_file(*g);
    if (migrated || (g->has_parameter(14) && !g->has_parameter(13))) {
        // Runs after a migration, or when a model file is given without parameter 13. A failed
        // lookup leaves parameter 13 as it was.
        const std::string found = resolve_data_file_path(g->model_file, 1);
        if (!found.empty())
            g->set_parameter_text(13, found, false);
    }
    // Comes last, because configuring copies the file path into the shift and the path must be
    // settled by then.
    g->rebuild_shift();
    return g;
}

std::unique_ptr<geoid> create_geoid(const grid_model_item& description)
{
    return geoid_model_factory::instance().create(description);
}

void release_geoid_model_factory()
{
    const std::lock_guard<std::mutex> lock(factory_mutex());
    factory_slot().reset();
}

// --- vertical models -----------------------------------------------------------------------------

vertical_model::vertical_model(int variant, const std::string& reference_name, int reference_key)
    : variant(variant), reference_name(reference_name), reference_key(reference_key)
{
    set_model_kind(variant, false);
}

// The builder base starts fresh instead of being copied, so the copy builds its own operation. The
// set-up text record is carried along.
vertical_model::vertical_model(const vertical_model& other)
    : operation_builder(),
      grid_model_parameters(other),
      variant(other.variant),
      reference_name(other.reference_name),
      reference_key(other.reference_key),
      record(other.record)
{
}

// Equal keys other than -1 suffice; otherwise equal, non-empty names do. Keys 5 and 7 with the
// same name therefore still match, while a model with key -1 and no name matches nothing, not even
// itself.
bool vertical_model::same_reference(const vertical_model& other) const
{
    if (reference_key == other.reference_key && reference_key != -1)
        return true;
    return !reference_name.empty() && reference_name == other.reference_name;
}

bool vertical_model::equals(const vertical_model& other) const
{
    return variant == other.variant && same_reference(other);
}

double vertical_model::accuracy() const
{
    return get_parameter26_value() > 0.0 ? get_parameter26_value() : current_grid_settings().default_accuracy_m;
}

// NaN marks an offset that is not set: is_valid is then false, create_operation gives null, and
// equals is false even between two unset offsets.
fixed_vertical_offset::fixed_vertical_offset()
    : vertical_model(2, std::string(), -1), offset(std::numeric_limits<double>::quiet_NaN())
{
}

fixed_vertical_offset::fixed_vertical_offset(double metres, const std::string& reference_name, int reference_key)
    : vertical_model(2, reference_name, reference_key), offset(metres)
{
}

// The offset is kept in metres: 10 in a unit of factor 0.3048 is stored as 3.048. The model unit
// is set to metre to agree with that.
fixed_vertical_offset::fixed_vertical_offset(double value, const unit_of_measure& unit,
                                             const std::string& reference_name, int reference_key)
    : vertical_model(2, reference_name, reference_key), offset(value * unit.factor)
{
    set_model_unit_of_model(unit_of_measure::meter());
}

std::unique_ptr<operation> fixed_vertical_offset::create_operation()
{
    if (!is_valid())
        return nullptr;
    // The sign is turned, so forward subtracts the offset and inverse adds it: with an offset of
    // 45, a height of 100 becomes 55 and goes back to 100.
    return std::make_unique<fixed_shift_operation>(point3d{0.0, 0.0, -offset}, reference_name, reference_key);
}

bool fixed_vertical_offset::equals(const vertical_model& other) const
{
    const auto* o = dynamic_cast<const fixed_vertical_offset*>(&other);
    return o && vertical_model::equals(other) && std::abs(offset - o->offset) <= 0.0;
}

// Source and target are the same system, as the shift changes the position and not the reference.
// The base receives -1 for both indices, and the real one is put into both coordinates here.
fixed_shift_operation::fixed_shift_operation(const point3d& shift, const std::string& system_name, int system_id)
    : operation(-1, -1, system_name, system_name, operation_fixed_shift), delta(shift)
{
    source_value.index = system_id;
    target_value.index = system_id;
}

bool fixed_shift_operation::matches_source(const coordinate& value) const
{
    return same_geoid_system(source_value, value);
}

bool fixed_shift_operation::matches_target(const coordinate& value) const
{
    return same_geoid_system(target_value, value);
}

// The result is a reference to the operation's own target coordinate, which the next forward call
// overwrites. Input of another system is not shifted; the position then comes from reject_input.
const coordinate& fixed_shift_operation::apply_forward(const coordinate& value)
{
    if (!matches_source(value)) {
        target_value.set_position(reject_input(value, source_value));
        return target_value;
    }
    store_source(value.position);
    const point3d& p = value.position;
    target_value.set_position(point3d{p.x + delta.x, p.y + delta.y, p.z + delta.z});
    return target_value;
}

const coordinate& fixed_shift_operation::apply_inverse(const coordinate& value)
{
    if (!matches_target(value)) {
        source_value.set_position(reject_input(value, target_value));
        return source_value;
    }
    store_target(value.position);
    const point3d& p = value.position;
    source_value.set_position(point3d{p.x - delta.x, p.y - delta.y, p.z - delta.z});
    return source_value;
}

// The geoid may be null, which makes the model invalid. The model keeps the description as given,
// while the geoid may hold a migrated file name; model_file reports the geoid's.
geoid_model::geoid_model(const grid_model_item& description, const std::string& reference_name, int reference_key,
                         int model_kind)
    : vertical_model(model_kind, reference_name, reference_key), held(create_geoid(description))
{
    static_cast<grid_model_parameters&>(*this) = description;
    // Set again because the assignment above replaces the description in which the base
    // constructor had set the kind.
    set_model_kind(model_kind, false);
    set_model_unit_of_model(unit_of_measure::meter());
}

// Clones the geoid, so the caller keeps its own. The clone has no shift until create_operation is
// first called.
geoid_model::geoid_model(const geoid* g, const std::string& reference_name, int reference_key, int model_kind)
    : vertical_model(model_kind, reference_name, reference_key), held(g ? g->clone() : nullptr)
{
    if (held)
        static_cast<grid_model_parameters&>(*this) = static_cast<const grid_model_item&>(*held);
    set_model_kind(model_kind, false);
    set_model_unit_of_model(unit_of_measure::meter());
}

geoid_model::geoid_model(const geoid_model& other)
    : vertical_model(other), held(other.held ? other.held->clone() : nullptr)
{
}

std::unique_ptr<operation> geoid_model::create_operation()
{
    if (!held)
        return nullptr;
    std::unique_ptr<operation> op = held->create_operation();
    if (op) {
        // The operation is relabelled with this model's reference, because the geoid knows only
        // its description.
        op->set_indices(reference_key);
        op->set_names(reference_name);
    }
    return op;
}

bool geoid_model::equals(const vertical_model& other) const
{
    const auto* o = dynamic_cast<const geoid_model*>(&other);
    if (!o || variant != o->variant || !same_reference(other))
        return false;
    // The descriptions are compared only when both models hold a geoid; otherwise the same kind
    // and reference are enough.
    return held && o->held ? held->equals(*o->held) : true;
}

int geoid_model::model_code() const
{
    if (!held)
        return -1;
    // Negative codes are folded into -1, so callers have one value to test for "no code".
    const int code = held->get_model_code();
    return code < 0 ? -1 : code;
}

std::string geoid_model::model_file() const { return held ? held->model_file : std::string(); }

// The geoid's own accuracy comes first, then that of the model's description, then the setting.
double geoid_model::accuracy() const
{
    if (held && held->get_parameter26_value() > 0.0)
        return held->get_parameter26_value();
    return vertical_model::accuracy();
}

}  // namespace Zel::geo2
