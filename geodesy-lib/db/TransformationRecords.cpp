#include "geodesy-lib/db/TransformationRecords.h"

#include "geodesy-lib/definitions/CoordinateManager.h"
#include "geodesy-lib/operations/TransformationMatrix.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Zel::geo2::db {

namespace {

constexpr const char* harn_suffix = " (HARN)";

std::string without_harn(std::string name)
{
    const std::size_t at = name.rfind(harn_suffix);
    if (at != std::string::npos)
        name.erase(at, std::string(harn_suffix).size());
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    name.erase(name.begin(), std::find_if_not(name.begin(), name.end(), blank));
    name.erase(std::find_if_not(name.rbegin(), name.rend(), blank).base(), name.end());
    return name;
}

unit_of_measure rotation_unit_of(std::int32_t code)
{
    if (code == 0)
        return unit_of_measure::arcsecond();
    if (code == 1)
        return unit_of_measure::microradian();
    return unit_of_measure(1.0, unit_kind_angle);
}

// Methods whose operation is not a plain matrix transformation.
bool is_special_method(std::int32_t method)
{
    switch (method) {
    case 1:
    case 2:
    case 3:
    case 6:
    case 7:
    case 11:
    case 12:
    case 16: return true;
    default: return false;
    }
}

std::string datum_name(coordinate_manager& manager, std::int32_t number)
{
    const geodetic_datum* datum = manager.get_datum(number - 1);
    return datum == nullptr ? std::string() : datum->name();
}

}  // namespace

void parse_transformations(const geodetic_records& records, coordinate_manager& manager,
                           const shift_model_lookup& lookup)
{
    const unit_of_measure linear = parse_user_unit(records);
    for (const transformation_record& record : records.transformations) {
        if (record.source < 1 || record.target < 1)
            continue;
        std::string source = datum_name(manager, record.source);
        std::string target = datum_name(manager, record.target);
        if ((source.empty() && target.empty()) || contains_no_case(source, "??") || contains_no_case(target, "??"))
            continue;
        std::int32_t method = record.shift_method;
        if (record.shift_model != 0 && method == 0) {
            const std::optional<shift_model_entry> entry = lookup ? lookup(record.shift_model) : std::nullopt;
            method = entry ? to_datum_shift_method(entry->method_code, entry->file_name) : -1;
        }
        if (is_special_method(method))
            continue;
        const point3d translation{record.translation[0], record.translation[1], record.translation[2]};
        const point3d rotation{record.rotation[0], record.rotation[1], record.rotation[2]};
        const int convention = record.coordinate_frame() ? coordinate_frame : position_vector;
        const int variant = (record.variant == 1 || record.variant == 2) ? record.variant : 0;
        const auto point = std::find_if(records.rotation_points.begin(), records.rotation_points.end(),
                                        [&](const rotation_point_record& p) {
                                            return p.source == record.source && p.target == record.target &&
                                                   p.present == 1;
                                        });
        std::unique_ptr<transformation_matrix> matrix;
        if (point != records.rotation_points.end())
            matrix = std::make_unique<transformation_matrix>(
                translation, rotation, point3d{point->x, point->y, point->z}, record.scale_ppm, linear,
                rotation_unit_of(record.rotation_unit), unit_of_measure::part_per_million(), convention, variant);
        else
            matrix = std::make_unique<transformation_matrix>(translation, rotation, record.scale_ppm, linear,
                                                             rotation_unit_of(record.rotation_unit),
                                                             unit_of_measure::part_per_million(), convention, variant);
        source = without_harn(source);
        target = without_harn(target);
        if (source == target)
            continue;
        if (matrix->is_identity() && manager.find_transformation(source, target) != nullptr)
            continue;
        manager.add_grid_transformation(source, target, matrix.get(), true);
    }
}

formatted_transformations format_transformations(coordinate_manager& manager, const std::map<int, std::int32_t>& numbers,
                                                 double user_factor)
{
    formatted_transformations out;
    const double to_user = user_factor > 0.0 ? user_factor : 1.0;
    const double arcsecond = unit_of_measure::arcsecond().factor;
    for (unsigned i = 0;; ++i) {
        transformation_definition* definition = manager.get_transformation_definition(i);
        if (definition == nullptr)
            break;
        if (definition->has_status_11())
            continue;
        auto* matrix = dynamic_cast<transformation_matrix*>(definition->get_transformation());
        if (matrix == nullptr || matrix->is_time_dependent()) {
            out.messages.push_back(": transformation not written (unsupported kind): " + definition->name());
            out.ok = false;
            continue;
        }
        const auto source = numbers.find(manager.find_datum_index(definition->source_item.name()));
        const auto target = numbers.find(manager.find_datum_index(definition->target_item.name()));
        if (source == numbers.end() || target == numbers.end()) {
            out.messages.push_back(": transformation not written (datum not written): " + definition->name());
            out.ok = false;
            continue;
        }
        transformation_record record;
        record.source = source->second;
        record.target = target->second;
        record.flags = matrix->rotation_conv() == coordinate_frame ? 1 : 0;
        record.rotation_unit = 0;
        record.variant = matrix->matrix_variant();
        const double linear = matrix->get_linear_unit().factor;
        const double angle = matrix->get_angle_unit().factor;
        const double scale = matrix->get_scale_unit().factor;
        const point3d& t = matrix->get_translation();
        const point3d& r = matrix->get_rotation();
        record.translation = {t.x * linear / to_user, t.y * linear / to_user, t.z * linear / to_user};
        record.rotation = {r.x * angle / arcsecond, r.y * angle / arcsecond, r.z * angle / arcsecond};
        record.scale_ppm = matrix->get_scale_difference() * scale / 1e-6;
        const point3d& pivot = matrix->get_pivot();
        if (pivot.x != 0.0 || pivot.y != 0.0 || pivot.z != 0.0) {
            record.shift_model = 100;
            record.shift_method = 10;
            out.rotation_points.push_back(
                rotation_point_record{record.source, record.target, 1, pivot.x * linear / to_user,
                                      pivot.y * linear / to_user, pivot.z * linear / to_user});
        }
        out.transformations.push_back(record);
    }
    return out;
}

}  // namespace Zel::geo2::db
