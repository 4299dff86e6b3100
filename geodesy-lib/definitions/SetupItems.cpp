/*
 * Keeps the list of data files a set-up uses and turns its projection grid, local grid and height
 * models into coordinate operations. A datum or grid item holds the definition and builds the
 * operation from it; the two operations implemented here check an input against one side, write
 * the answer to the other side and return a reference to that side, so a later call on the same
 * operation overwrites what the reference shows. Forward and inverse share these two stored
 * coordinates. Heights are shifted by the summed separations of the models, and the operation's
 * owner converts the point when a model works in another system.
 */
#include "geodesy-lib/definitions/SetupItems.h"

#include "geodesy-lib/operations/ProjectionOperation.h"
#include "geodesy-lib/operations/grids/GridNames.h"
#include "geodesy-lib/operations/grids/LibrarySettings.h"
#include "platform/Error.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace Zel::geo2 {

// --- used files ----------------------------------------------------------------------------------

void record_used_file(used_file_list& list, const std::string& file, int kind)
{
    // An empty name stands for an unused grid slot and leaves no entry.
    if (file.empty())
        return;
    std::error_code ec;
    const std::filesystem::path path(file);
    used_file_record* entry = nullptr;
    for (used_file_record& r : list)
        if (r.name == file) {
            entry = &r;
            break;
        }
    if (!entry) {
        list.emplace_back();
        entry = &list.back();
        entry->name = file;
    }
    // Kind, path, time and state are rewritten on every call, so a repeated name keeps one entry
    // that shows the latest look at the disk.
    entry->kind = kind;
    // The data folder that holds the file, else the name as given.
    const std::string folder = find_data_folder(file);
    if (!folder.empty()) {
        // Plain concatenation: the folder has to bring its own trailing separator, as "data/" and
        // "a.grd" give "data/a.grd".
        entry->path = folder + file;
    } else {
        entry->path = std::filesystem::absolute(path, ec).string();
        if (ec)
            entry->path = file;
    }
    const std::filesystem::path found(entry->path);
    const bool exists = std::filesystem::exists(found, ec);
    // A directory of that name exists but is not a regular file, so it ends as state 3. When the
    // existence test itself fails, exists() returns false and the state is 2.
    const bool regular = exists && std::filesystem::is_regular_file(found, ec) && !ec;
    // The moment of this call in seconds since the epoch, not the file's modification time.
    entry->time =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    entry->state = regular ? 1 : (exists ? 3 : 2);
}

// Empty when every entry was found, so an empty result can be read as nothing to report.
std::string used_files_report(const used_file_list& list)
{
    std::string report;
    for (const used_file_record& r : list) {
        if (r.state == 2)
            report += r.name + " not found. ";
        else if (r.state == 3)
            report += r.name + " file error. ";
    }
    return report;
}

// --- projection grid -----------------------------------------------------------------------------

projection_grid_file::projection_grid_file(const shift_grid& settings)
    : grid_object(settings.first_file, settings.second_file, settings.height_file), shift(std::in_place, settings)
{
}

// The names kept in this item come from `files`, even where the settings name other files.
projection_grid_file::projection_grid_file(const grid_object& files, const shift_grid& settings)
    : grid_object(files), shift(std::in_place, settings)
{
}

std::unique_ptr<operation> projection_grid_file::create_operation()
{
    // Without settings there is no shift to build from, and operation_type() answers 0 to match.
    return shift ? shift->create_operation() : nullptr;
}

int projection_grid_file::operation_type() const { return shift ? shift->operation_type() : 0; }

// --- engineering grid operation ------------------------------------------------------------------

engineering_grid_operation::engineering_grid_operation(const engineering_grid& grid)
    : operation(kind_projected, kind_engineering, std::string(), std::string(), operation_engineering_datum),
      forward_grid(grid),
      reverse_grid(static_cast<const local_grid_item&>(grid))
{
}

engineering_grid_operation::engineering_grid_operation(const engineering_grid_operation& other)
    : operation(other), forward_grid(other.forward_grid), reverse_grid(other.reverse_grid)
{
}

std::unique_ptr<operation> engineering_grid_operation::clone() const
{
    return std::make_unique<engineering_grid_operation>(*this);
}

namespace {
// A tolerance is derived from its side's kind, so the two are changed together here; setting a
// kind alone would leave the tolerance of the old one.
void set_side_kinds(coordinate& source, coordinate& target, int source_kind, int target_kind)
{
    source.kind = to_kind(source_kind);
    target.kind = to_kind(target_kind);
    source.tolerance = coordinate::tolerance_for(source.kind);
    target.tolerance = coordinate::tolerance_for(target.kind);
}

// Indexes decide only when both sides have one. With 3 against -1 the names are compared instead,
// and two empty names then count as the same system.
bool same_system(const coordinate& side, const coordinate& value)
{
    if (side.index >= 0 && value.index >= 0)
        return side.index == value.index;
    return side.name == value.name;
}
}  // namespace

bool engineering_grid_operation::matches_source(const coordinate& value) const
{
    // Bit 4 marks projected and bit 8 local coordinates: 4116 (0x1014) has the first without the
    // second and passes, 4120 (0x1018) has bit 8 and is refused.
    return (value.kind & 4) && !(value.kind & 8) && same_system(source_value, value);
}

bool engineering_grid_operation::matches_target(const coordinate& value) const
{
    return (value.kind & 8) && same_system(target_value, value);
}

void engineering_grid_operation::set_kinds(int source_kind, int target_kind)
{
    set_side_kinds(source_value, target_value, source_kind, target_kind);
}

const coordinate& engineering_grid_operation::apply_forward(const coordinate& value)
{
    if (!matches_source(value)) {
        const point3d answer = reject_input(value, source_value);
        target_value.set_position(answer);
    } else if (forward_needed(value.position)) {
        store_source(value.position);
        target_value.set_position(forward_grid.forward(value.position));
    }
    // The kinds follow the input: engineering is the input's kind with the local bit.
    set_kinds(value.kind, value.kind | 8);
    // The kinds are set even when the stored answer is reused, since the same position may arrive
    // with a different kind than last time.
    return target_value;
}

const coordinate& engineering_grid_operation::apply_inverse(const coordinate& value)
{
    if (!matches_target(value)) {
        const point3d answer = reject_input(value, target_value);
        source_value.set_position(answer);
    } else if (inverse_needed(value.position)) {
        store_target(value.position);
        // The reverse grid was built from the same definition, and its forward direction leads
        // from engineering to projected coordinates.
        source_value.set_position(reverse_grid.forward(value.position));
    }
    set_kinds(value.kind & ~8, value.kind);
    return source_value;
}

// --- engineering datum ---------------------------------------------------------------------------

engineering_datum::engineering_datum(const std::string& name, const transform* t)
    : authorized_alias_item(name, std::string()), datum_item(name)
{
    // The cast gives null for a null `t` and for other transform types, which leaves the datum
    // without a grid.
    if (const auto* g = dynamic_cast<const engineering_grid*>(t))
        grid = std::make_unique<engineering_grid>(*g);
}

engineering_datum::engineering_datum(const engineering_datum& other)
    : operation_builder(), authorized_alias_item(other), datum_item(other), ordering(other.ordering)
{
    if (other.grid)
        grid = std::make_unique<engineering_grid>(*other.grid);
}

engineering_datum& engineering_datum::operator=(const engineering_datum& other)
{
    if (this == &other)
        return *this;
    authorized_alias_item::operator=(other);
    datum_item::operator=(other);
    // The qualified name matters: this class's own reset() assigns a default datum through this
    // operator, so an unqualified call would recurse without end.
    operation_builder::reset();
    ordering = other.ordering;
    grid = other.grid ? std::make_unique<engineering_grid>(*other.grid) : nullptr;
    return *this;
}

std::unique_ptr<operation> engineering_datum::create_operation()
{
    if (!grid)
        return nullptr;
    // The operation stores its own copies of the grid, so later changes to the datum's grid do not
    // reach it. That is why replacing the grid also resets the builder.
    return std::make_unique<engineering_grid_operation>(*grid);
}

void engineering_datum::set_grid(engineering_grid* g, bool copy)
{
    operation_builder::reset();
    // Covers null for null, and keeps grid.reset(g) from deleting the very object it is about to
    // hold. The builder is reset before this test, so passing back a grid that was edited in place
    // counts as a change too.
    if (g == grid.get())
        return;
    if (!g)
        grid.reset();
    else if (copy)
        grid = std::make_unique<engineering_grid>(*g);
    else
        grid.reset(g);
}

// Also puts `ordering` back to true.
void engineering_datum::reset() { *this = engineering_datum(); }

// --- vertical datum ------------------------------------------------------------------------------

vertical_datum_operation::vertical_datum_operation(vertical_datum& datum)
    : operation(kind_geographic, kind_geographic ^ 0x30, std::string(), std::string(), operation_vertical_datum)
{
    // Geographic heights until the owner sets the kinds of its system.
    set_kinds(kind_geographic, kind_geographic ^ 0x30);
    // Model order is kept. An empty slot or a model without an operation is skipped and so adds
    // nothing to the separation.
    for (const auto& m : datum.models())
        if (m)
            if (operation* op = m->get_operation())
                models.push_back(op);
}

vertical_datum_operation::vertical_datum_operation(const vertical_datum_operation& other) : operation(other)
{
    // A copy owns clones; an operation listed twice stays listed twice.
    for (operation* m : other.models) {
        operation* same = nullptr;
        // Both lists grow in step, so models[i] is the clone of other.models[i]. A source list A,
        // B, A becomes A', B', A' with two owned clones.
        for (std::size_t i = 0; i < models.size() && !same; ++i)
            if (other.models[i] == m)
                same = models[i];
        if (!same) {
            owned.push_back(m->clone());
            same = owned.back().get();
            same->set_owner(owner());
        }
        models.push_back(same);
    }
}

void vertical_datum_operation::release_steps()
{
    // The plain pointers go first because some may point into `owned`. With no models left,
    // separation() succeeds with 0 and heights pass unchanged.
    models.clear();
    owned.clear();
}

std::unique_ptr<operation> vertical_datum_operation::clone() const
{
    // Goes through the copy constructor, so the result does not depend on the datum's models
    // staying alive.
    return std::make_unique<vertical_datum_operation>(*this);
}

void vertical_datum_operation::set_owner(operation_owner* o)
{
    operation::set_owner(o);
    for (operation* m : models)
        m->set_owner(o);
}

void vertical_datum_operation::clear_values()
{
    operation::clear_values();
    for (operation* m : models)
        m->clear_values();
}

void vertical_datum_operation::add_model_operation(operation* op)
{
    if (!op)
        return;
    models.push_back(op);
    op->set_owner(owner());
}

void vertical_datum_operation::remove_model_operation(const operation* op)
{
    if (!op)
        return;
    std::erase(models, op);
    models.shrink_to_fit();
    // In a copy, `op` may be one of the owned clones and is destroyed here, so the caller must not
    // use it afterwards. An operation built by a datum owns none, and its model keeps `op`.
    std::erase_if(owned, [op](const std::unique_ptr<operation>& o) { return o.get() == op; });
}

void vertical_datum_operation::set_kinds(int source_kind, int target_kind)
{
    set_side_kinds(source_value, target_value, source_kind, target_kind);
}

bool vertical_datum_operation::matches_source(const coordinate& value) const
{
    // Bit 0x10 marks ellipsoidal heights and 0x20 heights above the datum. The low four bits, the
    // horizontal kind, must also agree, so a projected point does not match a geographic side.
    return (value.kind & 0x10) && (value.kind & 0x0f) == (source_value.kind & 0x0f) && same_system(source_value, value);
}

bool vertical_datum_operation::matches_target(const coordinate& value) const
{
    return (value.kind & 0x20) && (value.kind & 0x0f) == (target_value.kind & 0x0f) && same_system(target_value, value);
}

// On false, `sum` may hold the part added so far and must be ignored. The inverse passes its
// height above the datum as if it were ellipsoidal, so the round trip is exact only where the
// separations do not vary with height.
bool vertical_datum_operation::separation(const coordinate& value, double& sum)
{
    sum = 0.0;
    // Each model starts again from `value`, not from the previous model's result; the separations
    // add up instead of being chained.
    for (operation* m : models) {
        // The models take ellipsoidal heights of their own system.
        coordinate scratch(std::string(), value.index, (value.kind & ~0x20) | 0x10, value.position);
        scratch.name = value.name;
        scratch.tolerance = coordinate::tolerance_for(scratch.kind);
        try {
            // A fixed shift is applied in whatever system the point has. For other models a
            // mismatch needs the owner, and without one there is no separation.
            if (m->type() != operation_fixed_shift && !m->matches_source(scratch)) {
                operation_owner* o = owner();
                const coordinate& wanted = m->source();
                if (!o)
                    return false;
                const bool converted = wanted.index >= 0 ? o->convert(scratch, wanted.index, wanted.kind)
                                                         : o->convert(scratch, wanted.name, wanted.kind);
                if (!converted || !scratch.has_value())
                    return false;
            }
            const coordinate& result = m->apply_forward(scratch);
            if (!result.has_value() || (result.state & 0x200) != 0 || !std::isfinite(result.position.z))
                return false;
            // Taken after the conversion, so both heights are in the model's system and a height
            // change made by the conversion does not enter the sum. A model turning 100 into 52.5
            // adds 47.5.
            sum += scratch.position.z - result.position.z;
        } catch (const undefined_result&) {
            // A point outside a model's coverage is an ordinary outcome and is not logged, unlike
            // the failures caught below.
            return false;  // no model value here: the caller's missing value
        } catch (const std::exception& e) {
            Zel::LogHandledError(Zel::LogLevel::warning, "A height model gives no separation", e);
            return false;
        }
    }
    return true;
}

namespace {
// A height no model could give: the area policy's answer, marked as not valid.
const coordinate& answer_unresolved(operation& op, coordinate& side, const point3d& in)
{
    point3d answer;
    op.apply_area_policy(answer, in, true);
    side.set_position(answer);
    // The same bit separation() tests on a model's result, so the position stays usable while the
    // answer is recognisable as invalid.
    side.state = static_cast<std::uint16_t>(side.state | 0x200);
    return side;
}
}  // namespace

const coordinate& vertical_datum_operation::apply_forward(const coordinate& value)
{
    if (!matches_source(value)) {
        const point3d answer = reject_input(value, source_value);
        target_value.set_position(answer);
        return target_value;
    }
    if (!forward_needed(value.position))
        return target_value;
    store_source(value.position);
    double n = 0.0;
    if (!separation(value, n))
        return answer_unresolved(*this, target_value, value.position);
    // Only the height changes: an ellipsoidal 100 with separations 47.5 and 0.2 becomes 52.3.
    target_value.set_position(point3d{value.position.x, value.position.y, value.position.z - n});
    return target_value;
}

const coordinate& vertical_datum_operation::apply_inverse(const coordinate& value)
{
    if (!matches_target(value)) {
        const point3d answer = reject_input(value, target_value);
        source_value.set_position(answer);
        return source_value;
    }
    if (!inverse_needed(value.position))
        return source_value;
    store_target(value.position);
    double n = 0.0;
    if (!separation(value, n))
        return answer_unresolved(*this, source_value, value.position);
    // Mirrors the forward step with the opposite sign: 52.3 plus 47.7 gives 100 again.
    source_value.set_position(point3d{value.position.x, value.position.y, value.position.z + n});
    return source_value;
}

}  // namespace Zel::geo2
