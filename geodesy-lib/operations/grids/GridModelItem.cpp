#include "geodesy-lib/operations/grids/GridModelItem.h"

#include "geodesy-lib/definitions/TextHelpers.h"
#include "geodesy-lib/operations/grids/GridNames.h"

#include <cmath>

namespace Zel::geo2 {

namespace {

constexpr double grid_tiny = 2.220446049250313e-16;  // 2^-52
constexpr int model_parameter_count = 28;

bool unit_defined(const unit_of_measure& u) { return u.factor > factor_tolerance && !u.name().empty(); }

// Folder and file joined: the file alone for an empty folder, the folder when it already ends
// with the file, "\" between them when the folder uses backslashes.
std::string join_path(const std::string& folder, const std::string& file)
{
    if (folder.empty())
        return file;
    if (folder.size() >= file.size() && text::equals_no_case(folder.substr(folder.size() - file.size()), file))
        return folder;
    const char last = folder.back();
    if (last == '/' || last == '\\')
        return folder + file;
    return folder + (folder.find('\\') != std::string::npos ? "\\" : "/") + file;
}

}  // namespace

geodetic_model_item::geodetic_model_item(const std::string& name) : authorized_status_item(name)
{
    file_unit = unit_of_measure(1.0, 0);
    model_unit = unit_of_measure(1.0, 0);
}

void geodetic_model_item::reset_area()
{
    item_area = epsg_world_area();
    check_area();
}

grid_model_item::grid_model_item()
    : parameter_item(model_parameter_count),
      max_value(current_grid_settings().max_value_m),
      accuracy(current_grid_settings().default_accuracy_m)
{
}

grid_model_item::grid_model_item(int kind, int shift) : grid_model_item()
{
    if (kind != 0) {
        model_kind = kind;
        mark_present(27);
    }
    shift_kind = shift;
    mark_present(17);
}

grid_model_item::grid_model_item(int kind, const datum_ellipsoid& e) : grid_model_item()
{
    if (kind != 0) {
        model_kind = kind;
        mark_present(27);
    }
    ellipsoid = e;
    mark_present(7);
}

grid_model_item::grid_model_item(const grid_model_item& other)
    : geodetic_model_item(other),
      parameter_item(other),
      ellipsoid(other.ellipsoid),
      second_ellipsoid(other.second_ellipsoid),
      source_datum_name(other.source_datum_name),
      target_datum_name(other.target_datum_name),
      text_12(other.text_12),
      model_folder(other.model_folder),
      model_file(other.model_file),
      file_format(other.file_format),
      unit_code(other.unit_code),
      shift_kind(other.shift_kind),
      interpolation(other.interpolation),
      shift_aux(other.shift_aux),
      data_mask(other.data_mask),
      max_value(other.max_value),
      accuracy(other.accuracy),
      model_kind(other.model_kind),
      model_code(other.model_code)
{
    if (std::abs(other.scale_record[2]) > grid_tiny) {
        scale_record = other.scale_record;
        mark_present(19);
    }
}

grid_model_item& grid_model_item::operator=(const grid_model_item& other)
{
    if (this == &other)
        return *this;
    geodetic_model_item::operator=(other);
    parameter_item::operator=(other);
    ellipsoid = other.ellipsoid;
    second_ellipsoid = other.second_ellipsoid;
    source_datum_name = other.source_datum_name;
    target_datum_name = other.target_datum_name;
    text_12 = other.text_12;
    model_folder = other.model_folder;
    model_file = other.model_file;
    file_format = other.file_format;
    unit_code = other.unit_code;
    shift_kind = other.shift_kind;
    interpolation = other.interpolation;
    shift_aux = other.shift_aux;
    scale_record = {1.0, 1.0, 1.0};
    if (std::abs(other.scale_record[2]) > grid_tiny) {
        scale_record = other.scale_record;
        mark_present(19);
    }
    data_mask = other.data_mask;
    max_value = other.max_value;
    accuracy = other.accuracy;
    model_kind = other.model_kind;
    model_code = other.model_code;
    update();
    return *this;
}

unit_of_measure grid_model_item::unit_of_code(int code) { return grid_unit_of_kind(code); }

void grid_model_item::set_file_unit_of_model(const unit_of_measure& unit)
{
    file_unit = unit;
    check_file_unit(0);
    if (!unit_defined(model_unit))
        model_unit = file_unit.kind % 10 == unit_kind_length ? file_unit : unit_of_measure::meter();
    check_model_unit(0);
}

void grid_model_item::set_model_unit_of_model(const unit_of_measure& unit)
{
    model_unit = unit;
    check_model_unit(0);
}

void grid_model_item::apply_unit_code()
{
    file_unit = unit_of_code(unit_code);
    check_file_unit(0);
    model_unit = file_unit.kind % 10 == unit_kind_length ? file_unit : unit_of_measure::meter();
    check_model_unit(0);
}

void grid_model_item::store_mask(double x)
{
    data_mask = std::abs(x) <= grid_tiny ? 0.0 : current_grid_settings().mask_value;
}

void grid_model_item::store_model_kind(int kind, bool refresh)
{
    if (kind == model_kind)
        return;
    model_kind = kind;
    mark_present(27);
    notify(27, refresh);
}

void grid_model_item::store_model_code(int code, bool refresh)
{
    model_code = code;
    if (authority_code() < 0)
        set_authority("ZEL", code);
    mark_present(0);
    notify(0, refresh);
}

void grid_model_item::store_file_format(int code, bool refresh)
{
    file_format = grid_file_format_name(code).empty() ? -1 : code;
    unit_code = grid_unit_kind_of_format(file_format);
    set_file_unit_of_model(unit_of_code(unit_code));
    mark_present(15);
    notify(15, refresh);
}

void grid_model_item::store_unit_code(int code, bool refresh)
{
    unit_code = code;
    set_file_unit_of_model(unit_of_code(code));
    mark_present(16);
    notify(16, refresh);
}

double grid_model_item::get_parameter(int id) const
{
    switch (id) {
    case 19: return scale_record[2];
    case 20: return data_mask;
    case 21: return max_value;
    case 26: return accuracy;
    default: return 0.0;
    }
}

void grid_model_item::set_parameter(int id, double x, bool refresh)
{
    switch (id) {
    case 19:
        if (!(std::abs(x) > grid_tiny))
            return;
        scale_record[2] = x;
        break;
    case 20: store_mask(x); break;
    case 21: max_value = x; break;
    case 26: accuracy = x; break;
    default: return;
    }
    mark_present(id);
    notify(id, refresh);
}

void grid_model_item::set_parameter_text(int id, const std::string& value, bool refresh)
{
    if (id < 0 || id >= model_parameter_count)
        return;
    const int kind = value_kind(id);
    if (kind == 1 || kind == 3) {
        set_parameter(id, text::to_double(value, kind == 3 ? 1.0 : 0.0), refresh);
        return;
    }
    switch (id) {
    case 0: store_model_code(text::to_int(value, 0), refresh); return;
    case 1: set_name(value); break;
    case 2: set_status(text::to_int(value, 0)); break;
    case 3: set_authority_name(value); break;
    case 4: set_authority_code(text::to_int(value, 0)); break;
    case 5: method.set_authority_name(value); break;
    case 6: method.set_authority_code(text::to_int(value, 0)); break;
    case 7:
    case 8: ellipsoid = datum_ellipsoid::from_name(value); break;
    case 9: second_ellipsoid = datum_ellipsoid::from_name(value); break;
    case 10: source_datum_name = value; break;
    case 11: target_datum_name = value; break;
    case 12: text_12 = value; break;
    case 13: model_folder = value; break;
    case 14: model_file = value; break;
    case 15: store_file_format(grid_file_format_from_name(value), refresh); return;
    case 16: store_unit_code(grid_unit_kind_from_name(value), refresh); return;
    case 17: shift_kind = shift_method_from_name(value); break;
    case 18: interpolation = interpolation_from_name(value); break;
    case 22: file_unit.set_name(value); break;
    case 23: {
        const double f = text::to_double(value, 1.0);
        if (std::abs(f) > factor_tolerance)
            file_unit.factor = f;
        break;
    }
    case 24: model_unit.set_name(value); break;
    case 25: {
        const double f = text::to_double(value, 1.0);
        if (std::abs(f) > factor_tolerance)
            model_unit.factor = f;
        break;
    }
    case 27: {
        const int k = grid_model_kind_from_name(value);
        if (k == model_kind)
            return;
        model_kind = k;
        break;
    }
    default: return;
    }
    mark_present(id);
    notify(id, refresh);
}

bool grid_model_item::is_present(int id) const
{
    switch (id) {
    case 3:
    case 4: return authority_code() >= 0 && !authority_name().empty();
    case 5:
    case 6: return method.authority_code() >= 0 && !method.authority_name().empty();
    case 22:
    case 23: return unit_defined(file_unit);
    case 24:
    case 25: return unit_defined(model_unit);
    default: return parameter_item::is_present(id);
    }
}

std::string grid_model_item::get_parameter_text(int id) const
{
    switch (id) {
    case 0: return text::integer(model_code);
    case 1: return name();
    case 2: return text::integer(status());
    case 3: return authority_name();
    case 4: return text::integer(authority_code());
    case 5: return method.authority_name();
    case 6: return text::integer(method.authority_code());
    case 7:
    case 8: return ellipsoid.name();
    case 9: return second_ellipsoid.name();
    case 10: return source_datum_name;
    case 11: return target_datum_name;
    case 12: return text_12;
    case 13: return model_folder;
    case 14: return model_file;
    case 15: return grid_file_format_name(file_format);
    case 16: return grid_unit_kind_name(unit_code);
    case 17: return shift_method_name(shift_kind);
    case 18: return interpolation_name(interpolation);
    case 19: return text::fixed(scale_record[2], 15);
    case 20: return text::fixed(data_mask, 4);
    case 21: return text::fixed(max_value, 4);
    case 22: return file_unit.name();
    case 23: return text::fixed(file_unit.factor, 15);
    case 24: return model_unit.name();
    case 25: return text::fixed(model_unit.factor, 15);
    case 26: return text::fixed(accuracy, 4);
    case 27: return grid_model_kind_name(model_kind);
    default: return "unknown parameter";
    }
}

int grid_model_item::value_kind(int id) const { return id == 19 ? 3 : (id == 20 || id == 21 || id == 26) ? 1 : 0; }

bool grid_model_item::needs_refresh(int id) const { return id == 7 || id == 8 || id == 9 || id == 13 || id == 14; }

bool grid_model_item::operator==(const grid_model_item& o) const
{
    return status() == o.status() && name() == o.name() && authority_code() == o.authority_code() &&
           authority_name() == o.authority_name() && same_method(o) && file_unit.equals(o.file_unit) &&
           model_unit.equals(o.model_unit) && same_area(o) && ellipsoid.equals_ellipsoid(o.ellipsoid) &&
           second_ellipsoid.equals_ellipsoid(o.second_ellipsoid) && model_folder == o.model_folder &&
           model_file == o.model_file && file_format == o.file_format && unit_code == o.unit_code &&
           shift_kind == o.shift_kind && interpolation == o.interpolation && shift_aux == o.shift_aux &&
           scale_record == o.scale_record && data_mask == o.data_mask && max_value == o.max_value &&
           accuracy == o.accuracy && model_kind == o.model_kind && model_code == o.model_code;
}

// --- grid_model_parameters -----------------------------------------------------------------------

grid_model_parameters::grid_model_parameters(const std::vector<std::pair<int, std::string>>& texts)
{
    for (const auto& [id, value] : texts)
        set_parameter_text(id, value, false);
}

grid_model_parameters& grid_model_parameters::operator=(const grid_model_item& item)
{
    grid_model_item::operator=(item);
    update();
    return *this;
}

grid_model_parameters grid_model_parameters::construct_with_unset_code()
{
    grid_model_parameters p;
    p.set_model_code(-1, false);
    return p;
}

void grid_model_parameters::set_ellipsoid_by_name(const std::string& name, bool refresh)
{
    ellipsoid = datum_ellipsoid::from_name(name);
    mark_present(7);
    notify(7, refresh);
}

void grid_model_parameters::set_ellipsoid(const datum_ellipsoid& e, bool refresh)
{
    ellipsoid = e;
    mark_present(7);
    notify(7, refresh);
}

void grid_model_parameters::set_ellipsoid_as_parameter_8(const datum_ellipsoid& e, bool refresh)
{
    ellipsoid = e;
    mark_present(8);
    notify(8, refresh);
}

void grid_model_parameters::set_second_ellipsoid(const datum_ellipsoid& e, bool refresh)
{
    second_ellipsoid = e;
    mark_present(9);
    notify(9, refresh);
}

void grid_model_parameters::set_source_datum_name(const std::string& name, bool refresh)
{
    source_datum_name = name;
    mark_present(10);
    notify(10, refresh);
}

void grid_model_parameters::set_target_datum_name(const std::string& name, bool refresh)
{
    target_datum_name = name;
    mark_present(11);
    notify(11, refresh);
}

void grid_model_parameters::set_text_12(const std::string& value, bool refresh)
{
    text_12 = value;
    mark_present(12);
    notify(12, refresh);
}

void grid_model_parameters::set_grid_file(const std::string& folder, bool refresh)
{
    model_folder = folder;
    mark_present(13);
    notify(13, refresh);
}

void grid_model_parameters::set_geoid_model_file(const std::string& file, bool refresh)
{
    model_file = file;
    mark_present(14);
    notify(14, refresh);
}

void grid_model_parameters::set_file_format(const std::string& format_name, bool refresh)
{
    store_file_format(grid_file_format_from_name(format_name), refresh);
}

void grid_model_parameters::set_unit(const unit_of_measure& unit, bool refresh)
{
    set_file_unit_of_model(unit);
    unit_code = grid_unit_kind_of_unit(unit);
    mark_present(16);
    notify(16, refresh);
}

void grid_model_parameters::set_unit(const std::string& unit_name, bool refresh)
{
    store_unit_code(grid_unit_kind_from_name(unit_name), refresh);
}

void grid_model_parameters::set_interpolation_method(const std::string& name, bool refresh)
{
    set_interpolation_method(interpolation_from_name(name), refresh);
}

void grid_model_parameters::set_interpolation_method(int code, bool refresh)
{
    interpolation = code;
    mark_present(18);
    notify(18, refresh);
}

void grid_model_parameters::set_shift_kind(const std::string& name, bool refresh)
{
    set_shift_kind(shift_method_from_name(name), refresh);
}

void grid_model_parameters::set_shift_kind(int code, bool refresh)
{
    shift_kind = code;
    mark_present(17);
    notify(17, refresh);
}

void grid_model_parameters::set_model_kind(const std::string& name, bool refresh)
{
    store_model_kind(grid_model_kind_from_name(name), refresh);
}

void grid_model_parameters::set_model_code(const std::string& value, bool refresh)
{
    store_model_code(text::to_int(value, 0), refresh);
}

void grid_model_parameters::set_parameter26_value(double value, bool refresh) { set_parameter(26, value, refresh); }

void grid_model_parameters::set_data_mask(double value, bool refresh) { set_parameter(20, value, refresh); }

std::string grid_model_parameters::get_interpolation_method_name() const { return interpolation_name(interpolation); }

int grid_model_parameters::get_model_code() const
{
    if (model_code != 0)
        return model_code;
    if (authority_code() >= 0 && authority_name() == "ZEL")
        return authority_code();
    return 0;
}

std::string grid_model_parameters::get_file_format_name() const { return grid_file_format_name(file_format); }

std::string grid_model_parameters::get_file_path() const { return join_path(model_folder, model_file); }

}  // namespace Zel::geo2
