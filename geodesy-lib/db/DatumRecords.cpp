/*
 * Turns datum records into the datums, grid transformations and units of a coordinate_manager, and
 * the manager's datums back into numbered records. parse_geodetic_datums has to run before
 * parse_harn_datums, which finds the HARN datums by name in the manager and skips those that are
 * not there. Both resolve shift-model codes through find_shift_model and should get the same
 * look-up. Whatever the code adds on its own carries status 11, by which format_geodetic_datums
 * leaves such datums out again.
 */
#include "geodesy-lib/db/DatumRecords.h"

#include "geodesy-lib/db/GeodeticRecordParser.h"
#include "geodesy-lib/definitions/CoordinateManager.h"
#include "geodesy-lib/definitions/GeodeticDatum.h"
#include "geodesy-lib/definitions/NullTransformation.h"
#include "geodesy-lib/definitions/Transformation.h"
#include "geodesy-lib/definitions/wkt/ShiftModelCatalogue.h"
#include "geodesy-lib/operations/GridTransformation.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Zel::geo2::db {

namespace {

// The leading blank belongs to the suffix, so erasing it from "NAD83 (HARN)" leaves "NAD83" with
// no blank at the end.
constexpr const char* harn_suffix = " (HARN)";

// Removes only the last occurrence, case-sensitively; a text without it stays as it is.
void erase_last(std::string& text, const std::string& what)
{
    if (what.empty())
        return;
    const std::size_t at = text.rfind(what);
    if (at != std::string::npos)
        text.erase(at, what.size());
}

std::string trimmed(std::string text)
{
    // Taking the character as unsigned char matters: std::isspace is undefined for negative
    // values, which bytes above 127 can be as plain char.
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
    text.erase(std::find_if_not(text.rbegin(), text.rend(), blank).base(), text.end());
    return text;
}

constexpr std::int32_t harn_method = 3;

}  // namespace

std::optional<shift_model_entry> find_shift_model(std::int32_t code, const shift_model_lookup& lookup)
{
    // A given look-up decides alone; when it finds nothing, the process-wide list is not tried.
    if (lookup)
        return lookup(code);
    const wkt::shift_model_entry e = wkt::default_shift_model_list().find(wkt::id_of_code(code));
    if (!e)
        return std::nullopt;
    shift_model_entry out;
    out.method_code = e->method_code;
    out.file_name = e->file_key;
    out.id = id_to_code(e->id);
    out.own_model = false;
    // Zero and negative codes all become -1, the one value that shift_model_authority tests for.
    out.transformation_code = e->transformation_code > 0 ? e->transformation_code : -1;
    return out;
}

// Each use has its own order of preference. For use 1, an own model gives ZEL with its id even if
// a transformation code is known; otherwise the EPSG transformation code wins, then ZEL with a
// positive id. An entry with id -1 gives no authority for any use, whatever its other codes.
authority shift_model_authority(const std::optional<shift_model_entry>& entry, int use)
{
    if (!entry || entry->id == -1)
        return authority(std::string(), -1);
    switch (use) {
    case 0:
        if (entry->method_code != -1)
            return authority("EPSG", entry->method_code);
        return entry->id > 0 ? authority("ZEL", entry->id) : authority(std::string(), -1);
    case 1:
        if (entry->own_model)
            return authority("ZEL", entry->id);
        if (entry->transformation_code != -1)
            return authority("EPSG", entry->transformation_code);
        return entry->id > 0 ? authority("ZEL", entry->id) : authority(std::string(), -1);
    case 2: return entry->id > 0 ? authority("EPSG", entry->id) : authority(std::string(), -1);
    default: return authority(std::string(), -1);
    }
}

bool attach_shift_model_authority(int use, const std::optional<shift_model_entry>& entry, coordinate_manager& manager,
                                  int index)
{
    if (!entry || index < 0)
        return false;
    transformation_definition* definition = manager.get_transformation_definition(static_cast<unsigned>(index));
    // The cast also yields null for a definition without a transformation, so that case ends here
    // too.
    if (definition == nullptr || dynamic_cast<transformation_grid*>(definition->get_transformation()) == nullptr)
        return false;
    const authority a = shift_model_authority(entry, use);
    if (a.code() < 0 || a.name().empty())
        return false;
    if (use == 1)
        definition->set_authority(a);
    else
        definition->get_transformation()->set_authority(a);
    return true;
}

// With token_a "NAD83", "NAD83 (HARN)" becomes "NAD83" and plain "NAD83" becomes "NAD83 (1986)". A
// name with neither the suffix nor a token comes back unchanged.
std::string harn_base_name(const std::string& name, const std::string& token_a, const std::string& token_b)
{
    if (name.rfind(harn_suffix) != std::string::npos) {
        std::string base = name;
        erase_last(base, harn_suffix);
        return trimmed(base);
    }
    if (contains_no_case(name, token_a) || contains_no_case(name, token_b))
        return name + " (1986)";
    return name;
}

// Works record by record: settle the marker, find the HARN datum, make sure its base exists, then
// link the two by grid. The base must be added before the grid, which refers to both datums by
// name.
void parse_harn_datums(const geodetic_records& records, coordinate_manager& manager, const shift_model_lookup& lookup)
{
    for (const datum_record& record : records.datums) {
        if (record.number < 1)
            continue;
        std::optional<shift_model_entry> entry;
        std::int32_t marker = record.marker;
        if (record.code != 0) {
            // The entry is fetched even when the marker is already set, because its file name
            // picks the grid and its codes give the authority below.
            entry = find_shift_model(record.code, lookup);
            if (marker == 0) {
                if (!entry)
                    continue;
                marker = to_datum_shift_method(entry->method_code, entry->file_name);
            }
        }
        if (marker != harn_method)
            continue;
        std::string name = trimmed(record.name);
        // Repeats the suffix rule of parse_geodetic_datums, so that the name matches the one
        // stored in the manager.
        if (!contains_no_case(name, harn_suffix))
            name += harn_suffix;
        const geodetic_datum* harn = manager.get_datum(manager.find_datum_index(name));
        if (harn == nullptr)
            continue;
        std::string base = name;
        erase_last(base, harn_suffix);
        base = trimmed(base);
        if (manager.find_datum_by_name(base, -1) == nullptr) {
            // The base takes the ellipsoid and meridian of the HARN datum, so the two differ only
            // by the grid shift.
            geodetic_datum added(base, harn->ellipsoid, harn->meridian);
            added.set_status(11);
            manager.add_geodetic_datum(added);
        }
        if (std::unique_ptr<transformation_grid> grid = make_nadcon_transformation(entry ? entry->file_name : "")) {
            const int index = manager.add_grid_transformation(base, name, grid.get(), true);
            if (index != -1)
                attach_shift_model_authority(1, entry, manager, index);
        }
        // Checked for each record, but a WGS 84 datum already in the manager, from the set-up or
        // otherwise, is left alone and gets no identity from here.
        if (manager.get_wgs84_datum() == nullptr) {
            geodetic_datum wgs84(datum_ellipsoid::wgs_84(), datum_meridian::greenwich());
            wgs84.set_status(11);
            if (manager.add_geodetic_datum(wgs84) >= 0)
                add_library_identity(manager, wgs84.name(), base);
        }
    }
}

// The status is set on the transformation and again on the definition that holds it. A result of
// -1 means nothing was added, and no definition is touched.
int add_library_identity(coordinate_manager& manager, const std::string& source, const std::string& target)
{
    null_transformation identity(kind_geocentric);
    identity.set_status(11);
    const int index = manager.add_grid_transformation(source, target, &identity, true);
    if (index >= 0)
        if (transformation_definition* d = manager.get_transformation_definition(static_cast<unsigned>(index)))
            d->set_status(11);
    return index;
}

std::int32_t resolve_datum_marker(const datum_record& record, const shift_model_lookup& lookup)
{
    // An explicit marker wins over the catalogue; without a code there is nothing to look up, so
    // the marker stays 0.
    if (record.code == 0 || record.marker != 0)
        return record.marker;
    const std::optional<shift_model_entry> entry = find_shift_model(record.code, lookup);
    if (!entry)
        return -1;
    return to_datum_shift_method(entry->method_code, entry->file_name);
}

void parse_units(const geodetic_records& records, coordinate_manager& manager)
{
    manager.linear_unit() = parse_user_unit(records);
    manager.angular_unit() = parse_angular_unit();
}

// Records go into slots by number first, so their order in the file does not matter. Numbers
// outside 1 to n are ignored, and a repeated number replaces the earlier datum. With three records
// numbered 1, 2 and 4, the 4 exceeds n = 3, slot 3 stays empty and two datums are added.
void parse_geodetic_datums(const geodetic_records& records, coordinate_manager& manager,
                           const shift_model_lookup& lookup)
{
    const unit_of_measure user_unit = parse_user_unit(records);
    const std::size_t n = records.datums.size();
    std::vector<std::optional<geodetic_datum>> slots(n);
    std::string survey_name;
    for (const datum_record& record : records.datums) {
        if (record.number < 1 || static_cast<std::size_t>(record.number) > n)
            continue;
        std::string name = record.name;
        unit_of_measure unit(record.unit_factor, unit_kind_length);
        // The record's own unit is kept only if it differs from the user unit and brings the axis
        // within about 10 % of 6378137 m. An axis of 20925646.3 with factor 0.3048 gives about
        // 6378137 and passes; with factor 1 it would fall back to the user unit. The negated
        // comparison sends NaN to the user unit as well.
        if (std::fabs(record.unit_factor - user_unit.factor) <= factor_tolerance ||
            !(std::fabs(record.semi_major * record.unit_factor - 6378137.0) < 637813.7000000001))
            unit = user_unit;
        double inverse_flattening = record.inverse_flattening;
        // A value more than about 10 % away from 298.257222101, or NaN, is replaced by 0.
        if (!(std::fabs(inverse_flattening - 298.257222101) < 29.825722210100004))
            inverse_flattening = 0.0;
        datum_ellipsoid ellipsoid(record.ellipsoid, record.semi_major * unit.factor, inverse_flattening);
        ellipsoid.set_unit(unit);
        datum_meridian meridian = datum_meridian::greenwich();
        const std::int32_t marker = resolve_datum_marker(record, lookup);
        // An empty name is left bare here, as a suffix would make it look like a named datum and
        // the loop at the end would no longer stop at it.
        if (marker == 3) {
            if (!name.empty() && !contains_no_case(name, harn_suffix))
                name += harn_suffix;
        } else if (marker == 8900) {
            // With this marker the record's code is the EPSG code of a prime meridian, not a
            // shift-model code.
            meridian = datum_meridian::from_epsg_code(record.code);
            const std::string decoration = " (" + meridian.name() + ")";
            if (meridian.longitude != 0.0 && !meridian.name().empty() && !contains_no_case(name, decoration))
                name += decoration;
        }
        slots[static_cast<std::size_t>(record.number - 1)] = geodetic_datum(name, ellipsoid, meridian);
        if (record.number == 1)
            survey_name = name;
    }
    for (const std::optional<geodetic_datum>& slot : slots) {
        if (!slot || slot->name().empty())
            break;
        manager.add_geodetic_datum(*slot);
    }
    manager.set_survey_datum_name(survey_name);
}

user_unit_record format_user_unit(coordinate_manager& manager)
{
    const unit_of_measure& unit = manager.linear_unit();
    return {unit.name(), unit.factor};
}

// Reverses the parser's changes: suffix and meridian decoration come off the name, and the axis is
// divided by the unit factor. On a null datum it returns early with ok false, though records
// gathered so far stay in the result.
formatted_datums format_geodetic_datums(coordinate_manager& manager, double user_factor)
{
    formatted_datums out;
    const int count = static_cast<int>(manager.datum_count());
    if (count == 0) {
        out.messages.push_back(": coordinate_manager::datum_count() returned zero geodetic datums");
        return out;
    }
    std::int32_t number = 0;
    for (int i = 0; i < count; ++i) {
        geodetic_datum* datum = manager.get_datum(i);
        if (datum == nullptr) {
            out.messages.push_back(": coordinate_manager::get_datum returned nullptr");
            return out;
        }
        if (datum->is_library_added()) {
            out.messages.push_back(": dropping geodetic_datum: " + datum->name() + ":" + std::to_string(i) +
                                   " (status added)");
            continue;
        }
        datum_record record;
        // Counts written datums only: if index 1 of three is library-added, indexes 0 and 2 get
        // numbers 1 and 2.
        record.number = ++number;
        std::string name = datum->name();
        erase_last(name, harn_suffix);
        if (!datum->meridian.name().empty())
            erase_last(name, " (" + datum->meridian.name() + ")");
        record.name = name;
        record.ellipsoid = datum->ellipsoid.name();
        const authority& meridian_authority = datum->meridian.get_authority();
        // The upper limit is the largest value the 16-bit code can hold; a meridian outside the
        // range is written without code and marker.
        if (meridian_authority.name() == "EPSG" && meridian_authority.code() >= 0 &&
            meridian_authority.code() <= 32767) {
            record.code = static_cast<std::int16_t>(meridian_authority.code());
            record.marker = 8900;
        }
        const double axis = datum->ellipsoid.semi_major_axis;
        double factor = datum->ellipsoid.unit().factor;
        // Also catches NaN, and keeps the division below from dividing by zero.
        if (!(factor > 0.0))
            factor = 1.0;
        // A user factor of 0 means no override; otherwise it replaces the ellipsoid's factor if
        // they differ by more than 1e-9.
        if (user_factor != 0.0 && std::fabs(user_factor - factor) > 1e-9)
            factor = user_factor;
        // An axis of 6378137 with factor 0.3048 is written as about 20925646.3, which the parser
        // multiplies back.
        record.semi_major = axis / factor;
        record.unit_factor = factor;
        const double flattening = datum->ellipsoid.flattening;
        record.inverse_flattening =
            flattening == 0.0 ? (axis > 0.0 ? sphere_inverse_flattening : 0.0) : 1.0 / flattening;
        out.numbers[i] = record.number;
        out.records.push_back(record);
    }
    out.ok = true;
    return out;
}

}  // namespace Zel::geo2::db
