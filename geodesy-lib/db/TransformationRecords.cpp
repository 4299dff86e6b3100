#include "geodesy-lib/db/TransformationRecords.h"

#include "geodesy-lib/definitions/CoordinateManager.h"
#include "geodesy-lib/definitions/GeodeticDatum.h"
#include "geodesy-lib/operations/GeographicTransformation.h"
#include "geodesy-lib/operations/GridTransformation.h"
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

// Methods whose operation is not a plain matrix transformation and that are not read yet:
// Norway offshore (1), HARN (3) and polynomial (7).
bool is_unread_method(std::int32_t method)
{
    return method == 1 || method == 3 || method == 7;
}

template <class Record>
const Record* same_pair(const std::vector<Record>& records, const transformation_record& t)
{
    const auto it = std::find_if(records.begin(), records.end(),
                                 [&](const Record& r) { return r.source == t.source && r.target == t.target; });
    return it == records.end() ? nullptr : &*it;
}

// The epochs and rates of a time-dependent matrix: only read when the records hold both kinds.
struct epoch_parameters {
    bool present = false;
    int type = 0;
    double reference = 0.0, epoch = 0.0;
    point3d translation_rate, rotation_rate;
    double scale_rate = 0.0;
};

epoch_parameters epochs_of(const geodetic_records& records, const transformation_record& t)
{
    epoch_parameters out;
    if (records.epochs.empty() || records.rates.empty())
        return out;
    const epochs_record* e = same_pair(records.epochs, t);
    if (e == nullptr || e->kind < 1 || e->kind > 3)
        return out;
    out.present = true;
    out.type = e->kind;
    // A first epoch of 1900 or before gives a time-dependent matrix without epochs or rates.
    if (!epochs_record::counts(e->epoch_1))
        return out;
    out.reference = e->epoch_1;
    const double second = e->kind == 1 ? e->epoch_2 : e->kind == 2 ? e->epoch_3 : e->epoch_1;
    out.epoch = epochs_record::counts(second) ? second : 0.0;
    if (const rates_record* r = same_pair(records.rates, t)) {
        out.translation_rate = point3d{r->rates[0], r->rates[1], r->rates[2]};
        out.rotation_rate = point3d{r->rates[3], r->rates[4], r->rates[5]};
        out.scale_rate = r->rates[6];
    }
    return out;
}

// The grid or geographic operation of a record; null for a matrix method or when it cannot be
// built (no catalogue entry, no file, no projection).
std::unique_ptr<transformation> special_operation(std::int32_t method, const transformation_record& record,
                                                  const std::optional<shift_model_entry>& entry,
                                                  coordinate_manager& manager, const std::string& source,
                                                  const std::string& target, const unit_of_measure& linear)
{
    const std::string file = entry ? entry->file_name : std::string();
    switch (method) {
    case 2: return make_nadcon_transformation(file);
    case 12: return make_ntv2_transformation(file);
    case 6: return make_ostn02_transformation(manager.get_map_projection());
    case 16: return make_ostn15_transformation(manager.get_map_projection());
    case 11: {
        const geodetic_datum* from = manager.find_datum(source);
        const geodetic_datum* to = manager.find_datum(target);
        if (from == nullptr || to == nullptr)
            return nullptr;
        const point3d shift{record.translation[0] * linear.factor, record.translation[1] * linear.factor,
                            record.translation[2] * linear.factor};
        return std::make_unique<transformation_geographic>(from->ellipsoid, to->ellipsoid, shift, true, false);
    }
    default: return nullptr;
    }
}

bool is_special_method(std::int32_t method)
{
    return method == 2 || method == 6 || method == 11 || method == 12 || method == 16;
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
        const std::optional<shift_model_entry> entry =
            record.shift_model != 0 && lookup ? lookup(record.shift_model) : std::nullopt;
        if (record.shift_model != 0 && method == 0)
            method = entry ? to_datum_shift_method(entry->method_code, entry->file_name) : -1;
        // A shift model the catalogue does not know is no transformation (not an identity).
        if (method < 0 || is_unread_method(method))
            continue;
        if (is_special_method(method)) {
            // NADCON runs from NAD27 to NAD83 (1986) when the set-up has that datum.
            if (method == 2) {
                if (contains_no_case(target, "NAD") && contains_no_case(target, "27"))
                    std::swap(source, target);
                std::string base = without_harn(target);
                if (base == target && (contains_no_case(target, "NAD") || contains_no_case(target, "27")))
                    base += " (1986)";
                if (manager.find_datum(base) != nullptr)
                    target = base;
            }
            std::unique_ptr<transformation> operation =
                special_operation(method, record, entry, manager, source, target, linear);
            if (operation)
                manager.add_grid_transformation(source, target, operation.get(), true);
            continue;
        }
        const point3d translation{record.translation[0], record.translation[1], record.translation[2]};
        const point3d rotation{record.rotation[0], record.rotation[1], record.rotation[2]};
        const int convention = record.coordinate_frame() ? coordinate_frame : position_vector;
        const int variant = (record.variant == 1 || record.variant == 2) ? record.variant : 0;
        const auto point = std::find_if(records.rotation_points.begin(), records.rotation_points.end(),
                                        [&](const rotation_point_record& p) {
                                            return p.source == record.source && p.target == record.target &&
                                                   p.present == 1;
                                        });
        const epoch_parameters epochs = epochs_of(records, record);
        const bool pivot = point != records.rotation_points.end();
        std::unique_ptr<transformation_matrix> matrix;
        if (epochs.present && pivot)
            matrix = std::make_unique<transformation_matrix_epoch>(
                epochs.type, epochs.reference, epochs.epoch, translation, rotation,
                point3d{point->x, point->y, point->z}, record.scale_ppm, epochs.translation_rate,
                epochs.rotation_rate, epochs.scale_rate, linear, rotation_unit_of(record.rotation_unit),
                unit_of_measure::part_per_million(), convention, variant);
        else if (epochs.present)
            matrix = std::make_unique<transformation_matrix_epoch>(
                epochs.type, epochs.reference, epochs.epoch, translation, rotation, record.scale_ppm,
                epochs.translation_rate, epochs.rotation_rate, epochs.scale_rate, linear,
                rotation_unit_of(record.rotation_unit), unit_of_measure::part_per_million(), convention, variant);
        else if (pivot)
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
        const auto source = numbers.find(manager.find_datum_index(definition->source_item.name()));
        const auto target = numbers.find(manager.find_datum_index(definition->target_item.name()));
        if (source == numbers.end() || target == numbers.end()) {
            out.messages.push_back(": transformation not written (datum not written): " + definition->name());
            out.ok = false;
            continue;
        }
        const auto unsupported = [&] {
            out.messages.push_back(": transformation not written (unsupported kind): " + definition->name());
            out.ok = false;
        };
        transformation_record record;
        record.source = source->second;
        record.target = target->second;
        transformation* operation = definition->get_transformation();
        if (auto* geographic = dynamic_cast<transformation_geographic*>(operation)) {
            // Only the abridged shift between the two ellipsoids has a record form.
            const template_shift_codes codes =
                shift_codes_of_operation("transformation_geographic", geographic->get_variant());
            if (codes.shift_method < 0) {
                unsupported();
                continue;
            }
            record.shift_model = codes.shift_model;
            record.shift_method = codes.shift_method;
            const point3d shift = geographic->get_offsets();
            record.translation = {shift.x / to_user, shift.y / to_user, shift.z / to_user};
            out.transformations.push_back(record);
            continue;
        }
        auto* matrix = dynamic_cast<transformation_matrix*>(operation);
        if (matrix == nullptr) {
            unsupported();
            continue;
        }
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
        const bool has_pivot = pivot.x != 0.0 || pivot.y != 0.0 || pivot.z != 0.0;
        if (has_pivot) {
            record.shift_model = 100;
            record.shift_method = 10;
            out.rotation_points.push_back(
                rotation_point_record{record.source, record.target, 1, pivot.x * linear / to_user,
                                      pivot.y * linear / to_user, pivot.z * linear / to_user});
        }
        if (auto* timed = dynamic_cast<transformation_matrix_epoch*>(matrix)) {
            if (timed->epoch_type < 1 || timed->epoch_type > 3) {
                out.messages.push_back(": transformation_matrix_epoch() seems to be of an unknown epoch type: " +
                                       std::to_string(timed->epoch_type));
                out.ok = false;
                continue;
            }
            record.shift_model = has_pivot ? 160 : 60;
            record.shift_method = has_pivot ? 30 : 20;
            // The reference values, not those evaluated at the set-up's epoch.
            const point3d& t0 = timed->reference_translation;
            const point3d& r0 = timed->reference_rotation;
            record.translation = {t0.x * linear / to_user, t0.y * linear / to_user, t0.z * linear / to_user};
            record.rotation = {r0.x * angle / arcsecond, r0.y * angle / arcsecond, r0.z * angle / arcsecond};
            record.scale_ppm = timed->reference_scale * scale / 1e-6;
            epochs_record e;
            e.source = record.source;
            e.target = record.target;
            e.kind = timed->epoch_type;
            e.epoch_1 = timed->reference_epoch;
            if (e.kind == 1)
                e.epoch_2 = timed->epoch;
            else if (e.kind == 2)
                e.epoch_3 = timed->epoch;
            out.epochs.push_back(e);
            rates_record r;
            r.source = record.source;
            r.target = record.target;
            r.copy_from(record);
            const point3d& tr = timed->translation_rate;
            const point3d& rr = timed->rotation_rate;
            r.rates = {tr.x * linear / to_user,    tr.y * linear / to_user,    tr.z * linear / to_user,
                       rr.x * angle / arcsecond,   rr.y * angle / arcsecond,   rr.z * angle / arcsecond,
                       timed->scale_rate * scale / 1e-6};
            out.rates.push_back(r);
        }
        out.transformations.push_back(record);
    }
    return out;
}

}  // namespace Zel::geo2::db
