#include "geodesy-lib/definitions/SetupItems.h"

#include "geodesy-lib/operations/ProjectionOperation.h"
#include "geodesy-lib/operations/grids/GridNames.h"
#include "geodesy-lib/operations/grids/LibrarySettings.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace Zel::geo2 {

// --- used files ----------------------------------------------------------------------------------

void record_used_file(used_file_list& list, const std::string& file, int kind)
{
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
    entry->kind = kind;
    // The data folder that holds the file, else the name as given.
    const std::string folder = find_data_folder(file);
    if (!folder.empty()) {
        entry->path = folder + file;
    } else {
        entry->path = std::filesystem::absolute(path, ec).string();
        if (ec)
            entry->path = file;
    }
    const std::filesystem::path found(entry->path);
    const bool exists = std::filesystem::exists(found, ec);
    const bool regular = exists && std::filesystem::is_regular_file(found, ec) && !ec;
    entry->time = std::chrono::duration_cast<std::chrono::seconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
    entry->state = regular ? 1 : (exists ? 3 : 2);
}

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

projection_grid_file::projection_grid_file(const grid_object& files, const shift_grid& settings)
    : grid_object(files), shift(std::in_place, settings)
{
}

std::unique_ptr<operation> projection_grid_file::create_operation()
{
    return shift ? shift->create_operation() : nullptr;
}

int projection_grid_file::operation_type() const
{
    return shift ? shift->operation_type() : 0;
}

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
void set_side_kinds(coordinate& source, coordinate& target, int source_kind, int target_kind)
{
    source.kind = to_kind(source_kind);
    target.kind = to_kind(target_kind);
    source.tolerance = coordinate::tolerance_for(source.kind);
    target.tolerance = coordinate::tolerance_for(target.kind);
}

bool same_system(const coordinate& side, const coordinate& value)
{
    if (side.index >= 0 && value.index >= 0)
        return side.index == value.index;
    return side.name == value.name;
}
}  // namespace

bool engineering_grid_operation::matches_source(const coordinate& value) const
{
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
        return target_value;
    }
    if (!forward_needed(value.position))
        return target_value;
    store_source(value.position);
    target_value.set_position(forward_grid.forward(value.position));
    return target_value;
}

const coordinate& engineering_grid_operation::apply_inverse(const coordinate& value)
{
    if (!matches_target(value)) {
        const point3d answer = reject_input(value, target_value);
        source_value.set_position(answer);
        return source_value;
    }
    if (!inverse_needed(value.position))
        return source_value;
    store_target(value.position);
    source_value.set_position(reverse_grid.forward(value.position));
    return source_value;
}

// --- engineering datum ---------------------------------------------------------------------------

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
    operation_builder::reset();
    ordering = other.ordering;
    grid = other.grid ? std::make_unique<engineering_grid>(*other.grid) : nullptr;
    return *this;
}

std::unique_ptr<operation> engineering_datum::create_operation()
{
    if (!grid)
        return nullptr;
    return std::make_unique<engineering_grid_operation>(*grid);
}

void engineering_datum::set_grid(engineering_grid* g, bool copy)
{
    operation_builder::reset();
    if (g == grid.get())
        return;
    if (!g)
        grid.reset();
    else if (copy)
        grid = std::make_unique<engineering_grid>(*g);
    else
        grid.reset(g);
}

void engineering_datum::reset()
{
    *this = engineering_datum();
}

// --- vertical datum ------------------------------------------------------------------------------

vertical_datum_operation::vertical_datum_operation(std::vector<std::unique_ptr<operation>> model_operations,
                                                   int source_kind, int target_kind)
    : operation(source_kind, target_kind, std::string(), std::string(), operation_vertical_datum),
      models(std::move(model_operations))
{
    set_kinds(source_kind, target_kind);
}

vertical_datum_operation::vertical_datum_operation(const vertical_datum_operation& other) : operation(other)
{
    for (const auto& m : other.models)
        models.push_back(m ? m->clone() : nullptr);
    for (auto& m : models)
        if (m)
            m->set_owner(owner());
}

std::unique_ptr<operation> vertical_datum_operation::clone() const
{
    return std::make_unique<vertical_datum_operation>(*this);
}

void vertical_datum_operation::set_owner(operation_owner* o)
{
    operation::set_owner(o);
    for (auto& m : models)
        if (m)
            m->set_owner(o);
}

void vertical_datum_operation::set_kinds(int source_kind, int target_kind)
{
    set_side_kinds(source_value, target_value, source_kind, target_kind);
}

bool vertical_datum_operation::matches_source(const coordinate& value) const
{
    return (value.kind & 0x10) && (value.kind & 0x0f) == (source_value.kind & 0x0f) && same_system(source_value, value);
}

bool vertical_datum_operation::matches_target(const coordinate& value) const
{
    return (value.kind & 0x20) && (value.kind & 0x0f) == (target_value.kind & 0x0f) && same_system(target_value, value);
}

bool vertical_datum_operation::separation(const coordinate& value, double& sum)
{
    sum = 0.0;
    for (auto& m : models) {
        if (!m)
            return false;
        // The models take ellipsoidal heights of their own system.
        coordinate scratch(std::string(), value.index, (value.kind & ~0x20) | 0x10, value.position);
        scratch.name = value.name;
        scratch.tolerance = coordinate::tolerance_for(scratch.kind);
        try {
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
            sum += scratch.position.z - result.position.z;
        } catch (const std::exception&) {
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
    source_value.set_position(point3d{value.position.x, value.position.y, value.position.z + n});
    return source_value;
}

grid_model_parameters geoid_file_description(const std::string& file_name)
{
    grid_model_parameters d;
    d.set_geoid_model_file(file_name, false);
    std::string ext;
    const std::size_t dot = file_name.rfind('.');
    if (dot != std::string::npos)
        for (char c : file_name.substr(dot + 1))
            ext += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const std::pair<const char*, const char*> formats[] = {
        {"gtx", "gtx"}, {"gsb", "ntv2"}, {"grd", "dsbb"}, {"byn", "nrcan"}, {"bin", "ngs"},
        {"las", "nadcon"}, {"los", "nadcon"}, {"zgf", "zgf"}, {"zgfvom", "zgf"}, {"pro", "pro"}};
    std::string format;
    for (const auto& [e, f] : formats)
        if (ext == e)
            format = f;
    if (!format.empty())
        d.set_file_format(format, false);
    if (format != "zgf" && format != "pro") {
        d.set_interpolation_method(0, false);
        d.set_unit(1, false);
    } else {
        d.set_unit(3, false);
    }
    return d;
}

std::unique_ptr<vertical_model> make_vertical_model(const height_model& model)
{
    if (model.kind == height_model_fixed_offset)
        return std::make_unique<fixed_vertical_offset>(model.offset, model.datum.name(), model.datum.index());
    grid_model_parameters d = geoid_file_description(model.file_name);
    // The format and interpolation a set-up names win over the file's extension.
    if (grid_file_format_from_name(model.file_format) >= 0)
        d.set_file_format(model.file_format, false);
    if (interpolation_from_name(model.interpolation) >= 0)
        d.set_interpolation_method(model.interpolation, false);
    return std::make_unique<geoid_model>(d, model.datum.name(), model.datum.index(), model.kind);
}

vertical_datum::vertical_datum(const std::string& name) : authorized_alias_item(name, std::string()) {}

vertical_datum::vertical_datum(const vertical_datum& other)
    : operation_builder(), authorized_alias_item(other), datum_item(other), reference(other.reference),
      height_transformation(other.height_transformation), unit(other.unit)
{
    for (const auto& m : other.models)
        if (m)
            models.push_back(std::make_unique<height_model>(*m));
}

vertical_datum& vertical_datum::operator=(const vertical_datum& other)
{
    if (this == &other)
        return *this;
    vertical_datum copy(other);
    authorized_alias_item::operator=(copy);
    datum_item::operator=(copy);
    operation_builder::reset();
    reference = copy.reference;
    height_transformation = copy.height_transformation;
    unit = copy.unit;
    models = std::move(copy.models);
    return *this;
}

std::unique_ptr<operation> vertical_datum::create_operation()
{
    if (models.empty())
        return nullptr;
    std::vector<std::unique_ptr<operation>> operations;
    for (const auto& m : models) {
        if (!m)
            continue;
        std::unique_ptr<vertical_model> v = make_vertical_model(*m);
        // A model that builds nothing stays in the list as an empty slot: its heights are invalid.
        operations.push_back(v->is_valid() ? v->create_operation() : nullptr);
    }
    return std::make_unique<vertical_datum_operation>(std::move(operations), kind_geographic, kind_geographic ^ 0x30);
}

void vertical_datum::reset()
{
    operation_builder::reset();
    models.clear();
    reference = index_item();
    unit = unit_of_measure::meter();
}

void vertical_datum::rename_references(const std::string& old_name, const std::string& new_name)
{
    if (reference.name() == old_name)
        reference.set_name(new_name);
    for (auto& m : models)
        if (m && m->datum.name() == old_name)
            m->datum.set_name(new_name);
}

void vertical_datum::check_unit()
{
    if (unit.kind != unit_kind_length && unit.kind != unit_kind_none)
        unit = unit_of_measure::meter();
}

height_model* vertical_datum::add_geoid_model(const std::string& file_name, const std::string& datum_name,
                                              int datum_index, const std::string& extra)
{
    if (height_model* found = find_geoid_model(file_name, datum_name, datum_index))
        return found;
    operation_builder::reset();
    auto m = std::make_unique<height_model>();
    m->kind = height_model_geoid_grid;
    m->datum = index_item(datum_name, datum_index);
    m->file_name = file_name;
    m->extra = extra;
    models.push_back(std::move(m));
    return models.back().get();
}

height_model* vertical_datum::add_fixed_offset(double value, const std::string& datum_name, int datum_index)
{
    operation_builder::reset();
    auto m = std::make_unique<height_model>();
    m->kind = height_model_fixed_offset;
    m->datum = index_item(datum_name, datum_index);
    m->offset = value;
    models.push_back(std::move(m));
    return models.back().get();
}

height_model* vertical_datum::add_fixed_offset(double value, const unit_of_measure& u, const std::string& datum_name,
                                               int datum_index)
{
    return add_fixed_offset(value * u.factor, datum_name, datum_index);
}

height_model* vertical_datum::find_geoid_model(const std::string& file_name, const std::string& datum_name,
                                               int datum_index)
{
    for (auto& m : models)
        if (m && m->kind != height_model_fixed_offset && m->file_name == file_name && m->datum.name() == datum_name &&
            m->datum.index() == datum_index)
            return m.get();
    return nullptr;
}

height_model* vertical_datum::find_fixed_offset(double value, const std::string& datum_name, int datum_index)
{
    for (auto& m : models)
        if (m && m->kind == height_model_fixed_offset && m->offset == value && m->datum.name() == datum_name &&
            m->datum.index() == datum_index)
            return m.get();
    return nullptr;
}

bool vertical_datum::has_model(int kind, const std::string& datum_name, int datum_index) const
{
    for (const auto& m : models)
        if (m && m->kind == kind && m->datum.name() == datum_name && m->datum.index() == datum_index)
            return true;
    return false;
}

bool vertical_datum::replace_fixed_offset(double new_value, double old_value)
{
    if (new_value == 0.0)
        return true;
    for (auto& m : models)
        if (m && m->kind == height_model_fixed_offset && m->offset == old_value) {
            operation_builder::reset();
            m->offset = new_value;
            return true;
        }
    return false;
}

void vertical_datum::set_fixed_offset(double value, const std::string& datum_name, int datum_index)
{
    operation_builder::reset();
    std::erase_if(models, [](const auto& m) { return !m || m->kind == height_model_fixed_offset; });
    if (value != 0.0)
        add_fixed_offset(value, datum_name, datum_index);
}

double vertical_datum::fixed_offset_value(int n) const
{
    double sum = 0.0;
    int i = 0;
    for (const auto& m : models) {
        if (!m || m->kind != height_model_fixed_offset)
            continue;
        if (n == i)
            return m->offset;
        sum += m->offset;
        ++i;
    }
    return n == -1 ? sum : 0.0;
}

}  // namespace Zel::geo2
