/*
 * Moves datum shifts between stored records and the coordinate manager, in both directions.
 * Reading turns the record's datum numbers into names, settles the shift method and adds a grid,
 * geographic, polynomial or matrix operation to the manager, so the datums must be there first.
 * Writing walks the manager's definitions, fills one shift record with its rotation point, epochs
 * and rates, and drops or renumbers datum records until that shift joins numbers 1 and 2. Rotation
 * points, epochs and rates belong to a shift only through the same source and target numbers, so a
 * renumbering has to reach all of these lists together.
 */
#include "geodesy-lib/db/TransformationRecords.h"

#include "database/codecs/HelmertParameters.h"

#include "geodesy-lib/db/GeodeticRecordParser.h"
#include "geodesy-lib/definitions/CoordinateManager.h"
#include "geodesy-lib/definitions/GeodeticDatum.h"
#include "geodesy-lib/definitions/NullTransformation.h"
#include "geodesy-lib/operations/GeographicTransformation.h"
#include "geodesy-lib/definitions/wkt/ShiftModelCatalogue.h"
#include "geodesy-lib/operations/GridTransformation.h"
#include "geodesy-lib/operations/NorwayOffshore.h"
#include "geodesy-lib/operations/Polynomial.h"
#include "geodesy-lib/operations/TransformationMatrix.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Zel::geo2::db {

namespace {

// The leading blank belongs to the suffix, so cutting it from "NAD83 (HARN)" leaves "NAD83" with
// nothing trailing.
constexpr const char* harn_name_suffix = " (HARN)";

// Cuts the last occurrence of the suffix, wherever it stands, then trims white space at both ends.
// A name without the suffix is only trimmed. The name comes by value, so the caller's string stays
// as it was.
std::string without_harn(std::string name)
{
    const std::size_t at = name.rfind(harn_name_suffix);
    if (at != std::string::npos)
        name.erase(at, std::string(harn_name_suffix).size());
    // The parameter is unsigned because std::isspace is undefined for negative values, which a
    // plain char can hold for letters outside ASCII.
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    name.erase(name.begin(), std::find_if_not(name.begin(), name.end(), blank));
    // base() of the reverse iterator points just past the last character that is not blank, so the
    // erase takes the trailing blanks only. An all-blank name is already empty here.
    name.erase(std::find_if_not(name.rbegin(), name.rend(), blank).base(), name.end());
    return name;
}

unit_of_measure rotation_unit_of(std::int32_t code)
{
    // Every code but microradians is arc-seconds, as the classic shifts read it.
    return code == codecs::kRotationMicroradians ? unit_of_measure::microradian() : unit_of_measure::arcsecond();
}

constexpr std::int32_t norway_method = 1;
constexpr std::int32_t nadcon_method = 2;
// The value 3 serves twice: as the shift method of a HARN grid, and as the marker in the datum
// record that holds such a grid.
constexpr std::int32_t harn_method_name = 3;
constexpr std::int32_t polynomial_method = 7;

// The Norway offshore model of a shift-model code: 1, 101, 201 give models 0, 1, 2.
int norway_model_of(std::int32_t shift_model) { return shift_model == 101 ? 1 : shift_model == 201 ? 2 : 0; }

// The two parts may stand anywhere and in either order, so "NAD83", "NAD 83" and "NAD83 (HARN)"
// all match "NAD" with "83".
bool both_in(const std::string& name, const char* a, const char* b)
{
    return contains_no_case(name, a) && contains_no_case(name, b);
}

// Finds the first record with the same source and target in the same direction; a record for 2 to
// 1 does not answer for 1 to 2. The pointer goes into the vector and holds only while the vector
// is unchanged. Null when no record matches.
template <class Record>
const Record* same_pair(const std::vector<Record>& records, const transformation_record& t)
{
    const auto it = std::find_if(records.begin(), records.end(),
                                 [&](const Record& r) { return r.source == t.source && r.target == t.target; });
    return it == records.end() ? nullptr : &*it;
}

// The epochs and rates of a time-dependent matrix: only read when the records hold both kinds.
struct epoch_parameters {
    // True with all other values at zero is a valid state: a time-dependent matrix without epochs
    // or rates.
    bool present = false;
    int type = 0;
    double reference = 0.0, epoch = 0.0;
    point3d translation_rate, rotation_rate;
    double scale_rate = 0.0;
};

// Finds the pair's epochs first and its rates second. Both lists must be non-empty, but the pair
// itself may lack a rates record: the rates then stay zero while the epochs are still used.
epoch_parameters epochs_of(const geodetic_records& records, const transformation_record& t)
{
    epoch_parameters out;
    if (records.epochs.empty() || records.rates.empty())
        return out;
    const epochs_record* e = same_pair(records.epochs, t);
    // The writer accepts the same kinds, 1 to 3; a record of another kind is read as if the matrix
    // had no epochs.
    if (e == nullptr || e->kind < 1 || e->kind > 3)
        return out;
    out.present = true;
    out.type = e->kind;
    // A first epoch of 1900 or before gives a time-dependent matrix without epochs or rates.
    if (!epochs_record::counts(e->epoch_1))
        return out;
    out.reference = e->epoch_1;
    // The kind tells which field holds the second epoch: kind 1 reads epoch_2, kind 2 reads
    // epoch_3, and kind 3 has none of its own, so the reference epoch serves for both. The writer
    // fills the fields by the same rule.
    const double second = e->kind == 1 ? e->epoch_2 : e->kind == 2 ? e->epoch_3 : e->epoch_1;
    out.epoch = epochs_record::counts(second) ? second : 0.0;
    // The seven rates are three translations, three rotations and the scale, in the order in which
    // the writer stores them.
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
    // Without a catalogue entry the file name is empty, and the grid makers are called with that.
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
        // The geographic operation is given no unit, so the offsets are brought to metres here: 10
        // in a unit of 0.3048 m becomes 3.048. The writer divides by the user factor to undo this.
        const point3d shift{record.translation[0] * linear.factor, record.translation[1] * linear.factor,
                            record.translation[2] * linear.factor};
        return std::make_unique<transformation_geographic>(from->ellipsoid, to->ellipsoid, shift, true, false);
    }
    default: return nullptr;
    }
}

bool is_special_method(std::int32_t method)
{
    // These codes must match the cases of special_operation(). One listed only here would yield a
    // null operation and no transformation; one listed only there would be read as a matrix.
    return method == 2 || method == 6 || method == 11 || method == 12 || method == 16;
}

std::string datum_name(coordinate_manager& manager, std::int32_t number)
{
    // Records number datums from 1 and the manager indexes them from 0, so number 1 is index 0.
    // The result is empty when the manager has no datum there.
    const geodetic_datum* datum = manager.get_datum(number - 1);
    return datum == nullptr ? std::string() : datum->name();
}

// The matrix transformation of a record with its rotation point, epochs and rates.
std::unique_ptr<transformation_matrix> matrix_of(const geodetic_records& records, const transformation_record& record,
                                                 const unit_of_measure& linear)
{
    // The values go in as the record holds them; the units passed to the constructors below carry
    // the scaling. This differs from the geographic shift, whose offsets are scaled beforehand.
    const point3d translation{record.translation[0], record.translation[1], record.translation[2]};
    const point3d rotation{record.rotation[0], record.rotation[1], record.rotation[2]};
    const int convention = record.coordinate_frame() ? coordinate_frame : position_vector;
    // Variants other than 1 and 2 count as 0.
    const int variant = (record.variant == 1 || record.variant == 2) ? record.variant : 0;
    // A rotation point counts only with present equal to 1 and the same pair in the same
    // direction.
    const auto point = std::find_if(records.rotation_points.begin(), records.rotation_points.end(),
                                    [&](const rotation_point_record& p) {
                                        return p.source == record.source && p.target == record.target && p.present == 1;
                                    });
    const epoch_parameters epochs = epochs_of(records, record);
    const bool pivot = point != records.rotation_points.end();
    const unit_of_measure angle = rotation_unit_of(record.rotation_unit);
    const unit_of_measure ppm = unit_of_measure::part_per_million();
    // Epochs and a rotation point are independent, which gives four forms. The iterator is
    // dereferenced only where pivot is true, since otherwise it is the end of the list.
    if (epochs.present && pivot)
        return std::make_unique<transformation_matrix_epoch>(
            epochs.type, epochs.reference, epochs.epoch, translation, rotation, point3d{point->x, point->y, point->z},
            record.scale_ppm, epochs.translation_rate, epochs.rotation_rate, epochs.scale_rate, linear, angle, ppm,
            convention, variant);
    if (epochs.present)
        return std::make_unique<transformation_matrix_epoch>(
            epochs.type, epochs.reference, epochs.epoch, translation, rotation, record.scale_ppm,
            epochs.translation_rate, epochs.rotation_rate, epochs.scale_rate, linear, angle, ppm, convention, variant);
    if (pivot)
        return std::make_unique<transformation_matrix>(translation, rotation, point3d{point->x, point->y, point->z},
                                                       record.scale_ppm, linear, angle, ppm, convention, variant);
    return std::make_unique<transformation_matrix>(translation, rotation, record.scale_ppm, linear, angle, ppm,
                                                   convention, variant);
}

// A matrix whose record names a catalogue entry (a transformation picked from a list) carries
// the entry's transformation authority, as a grid does.
void attach_matrix_authority(coordinate_manager& manager, int index, const std::optional<shift_model_entry>& entry)
{
    // A negative index comes from an add that gave no definition, so there is nothing to attach
    // to. A record without a catalogue entry keeps whatever authority its definition has.
    if (!entry || index < 0)
        return;
    const authority a = shift_model_authority(entry, 1);
    // An authority without a name or with a negative code is not set, so that it does not
    // overwrite the definition's own.
    if (a.code() < 0 || a.name().empty())
        return;
    if (transformation_definition* definition = manager.get_transformation_definition(static_cast<unsigned>(index)))
        definition->set_authority(a);
}

// Adds a catalogue-based operation (flag 1) and gives it the entry's authority.
void add_with_authority(coordinate_manager& manager, const std::string& source, const std::string& target,
                        transformation* operation, const std::optional<shift_model_entry>& entry)
{
    // A null operation is how the makers report that a grid could not be built; the record then
    // adds nothing and reading goes on.
    if (operation == nullptr)
        return;
    // The caller keeps ownership of the operation: parse_transformations() passes the address of a
    // local object or the content of a unique_ptr, and both end with the loop round.
    const int index = manager.add_grid_transformation(source, target, operation, true);
    if (index != -1)
        attach_shift_model_authority(1, entry, manager, index);
}

// A HARN record: the NADCON grid between the two datums, the HARN datum's base (added by the
// library when missing) and an identity from the set-up's WGS 84 datum to that base.
void add_harn(coordinate_manager& manager, const std::string& source, const std::string& target,
              const std::optional<shift_model_entry>& entry)
{
    // The target is tried first, so it is taken as the HARN datum when both names match. When
    // neither does, the name is empty and the record adds nothing.
    const std::string harn = both_in(target, "NAD", "83") ? target : both_in(source, "NAD", "83") ? source : "";
    const geodetic_datum* harn_datum = harn.empty() ? nullptr : manager.find_datum(harn);
    if (harn_datum == nullptr)
        return;
    // The base has to exist before the identity at the end can be tied to it. It takes ellipsoid
    // and meridian from the HARN datum, whose pointer is not used again after the add.
    const std::string base = harn_base_name(harn, "NAD", "83");
    if (manager.find_datum(base) == nullptr) {
        geodetic_datum added(base, harn_datum->ellipsoid, harn_datum->meridian);
        added.set_status(11);
        manager.add_geodetic_datum(added);
    }
    std::unique_ptr<transformation_grid> grid = make_nadcon_transformation(entry ? entry->file_name : std::string());
    // The grid joins the datums in the record's own direction; the swap and the change of target
    // made for plain NADCON records do not apply here.
    add_with_authority(manager, source, target, grid.get(), entry);
    std::string wgs84;
    // A WGS 84 datum already in the manager is used under its own name, whatever that is. If one
    // has to be added and the add fails, the name stays empty and the identity is left out.
    if (const geodetic_datum* d = manager.get_wgs84_datum()) {
        wgs84 = d->name();
    } else {
        geodetic_datum added(datum_ellipsoid::wgs_84(), datum_meridian::greenwich());
        added.set_status(11);
        if (manager.add_geodetic_datum(added) >= 0)
            wgs84 = added.name();
    }
    // The identity never replaces a transformation the set-up already has between the two.
    if (!wgs84.empty() && manager.find_transformation(wgs84, base) == nullptr &&
        manager.find_transformation(base, wgs84) == nullptr)
        add_library_identity(manager, wgs84, base);
}

}  // namespace

// Each record is read on its own, and one that cannot be used is passed over without stopping the
// rest. The branches are tried in a fixed order: Norway, HARN, the catalogue and geographic
// methods, the polynomials, and last the matrix, which takes every method not claimed before it.
void parse_transformations(const geodetic_records& records, coordinate_manager& manager,
                           const shift_model_lookup& lookup)
{
    const unit_of_measure linear = parse_user_unit(records);
    for (const transformation_record& record : records.transformations) {
        // Numbers start at 1. The writer puts 0 in place of a dropped datum, and such a record is
        // skipped here.
        if (record.source < 1 || record.target < 1)
            continue;
        std::string source = datum_name(manager, record.source);
        std::string target = datum_name(manager, record.target);
        if ((source.empty() && target.empty()) || contains_no_case(source, "??") || contains_no_case(target, "??"))
            continue;
        std::int32_t method = record.shift_method;
        // Model 0 means that no catalogue entry is named, so the lookup is left out.
        const std::optional<shift_model_entry> entry =
            record.shift_model != 0 ? find_shift_model(record.shift_model, lookup) : std::nullopt;
        // A method given in the record wins over the catalogue's; only method 0 with a model is
        // worked out from the entry. With model 0 and method 0 the method stays 0 and the record
        // ends in the matrix branch.
        if (record.shift_model != 0 && method == 0)
            method = entry ? to_datum_shift_method(entry->method_code, entry->file_name) : -1;
        // A shift model the catalogue does not know is no transformation (not an identity).
        if (method < 0)
            continue;
        if (method == norway_method) {
            // The model comes from the record's code, not from the catalogue entry, which supplies
            // only the authority: code 201 gives model 2, and a code other than 101 and 201 gives
            // model 0.
            norway_offshore_transformation norway(norway_model_of(record.shift_model));
            add_with_authority(manager, source, target, &norway, entry);
            continue;
        }
        if (method == harn_method_name) {
            add_harn(manager, source, target, entry);
            continue;
        }
        if (is_special_method(method)) {
            // NADCON runs from NAD27 to NAD83 (1986) when the set-up has that datum.
            if (method == nadcon_method) {
                // Only the names change places, before the grid is built: a record from NAD83 to
                // NAD27 is added as NAD27 to NAD83.
                if (both_in(target, "NAD", "27"))
                    std::swap(source, target);
                // The base name replaces the target only if the manager knows it; otherwise the
                // target stays as the record gave it.
                const std::string base = harn_base_name(target, "NAD", "27");
                if (manager.find_datum(base) != nullptr)
                    target = base;
            }
            std::unique_ptr<transformation> operation =
                special_operation(method, record, entry, manager, source, target, linear);
            // The geographic shift has its values from the record instead of a catalogue file, so
            // it is added without the entry's authority.
            if (method == 11)
                manager.add_grid_transformation(source, target, operation.get(), true);
            else
                add_with_authority(manager, source, target, operation.get(), entry);
            continue;
        }
        // Built before the polynomial test because the polynomials are made from the matrix too.
        std::unique_ptr<transformation_matrix> matrix = matrix_of(records, record, linear);
        if (method == polynomial_method) {
            // The Irish polynomials run from the TM75 / TM65 grid datums.
            if (both_in(target, "TM", "75") || both_in(target, "TM", "65")) {
                // Names and matrix must turn together: swapping only one would apply the shift
                // backwards.
                std::swap(source, target);
                matrix->swap_direction();
            }
            std::unique_ptr<transformation_polynomial> polynomial = make_osi_osni_polynomial(matrix.get());
            add_with_authority(manager, source, target, polynomial.get(), entry);
            continue;
        }
        // These methods keep the datum names as they are, suffix included, and are added even when
        // the matrix is an identity. The remaining matrix methods go through the two tests below.
        if (method == 4 || method == 5 || method == 8) {
            attach_matrix_authority(manager, manager.add_grid_transformation(source, target, matrix.get(), true),
                                    entry);
            continue;
        }
        // From here a HARN datum and its base count as one. A record from "NAD83 (HARN)" to
        // "NAD83" ends with equal names and is skipped, as a datum needs no shift to itself.
        source = without_harn(source);
        target = without_harn(target);
        if (source == target)
            continue;
        // An all-zero record must not displace a transformation that the pair already has. A
        // matrix with real values is still added, and so is an identity between datums not yet
        // joined.
        if (matrix->is_identity() && manager.find_transformation(source, target) != nullptr)
            continue;
        attach_matrix_authority(manager, manager.add_grid_transformation(source, target, matrix.get(), true), entry);
    }
}

// Tells whether two polynomials agree in variant, origin, coefficients and companion matrix. The
// writer uses it to compare a polynomial with the one rebuilt from its matrix. Only k and m have a
// tolerance; the other values must be exactly equal.
bool same_polynomial(const transformation_polynomial& a, const transformation_polynomial& b)
{
    constexpr double scale_tolerance = 1.5696105811844187e-05;
    if (a.get_variant() != b.get_variant())
        return false;
    const point3d& oa = a.get_origin();
    const point3d& ob = b.get_origin();
    if (oa.x != ob.x || oa.y != ob.y || oa.z != ob.z)
        return false;
    if (std::fabs(a.get_k() - b.get_k()) > scale_tolerance || std::fabs(a.get_m() - b.get_m()) > scale_tolerance)
        return false;
    if (a.get_a() != b.get_a() || a.get_b() != b.get_b())
        return false;
    // A companion of another kind than a matrix gives null here and counts as no companion.
    const auto* ma = dynamic_cast<const transformation_matrix*>(a.get_companion());
    const auto* mb = dynamic_cast<const transformation_matrix*>(b.get_companion());
    if ((ma == nullptr) != (mb == nullptr))
        return false;
    // Past the test above, both are null or both are set, so looking at one is enough.
    if (ma == nullptr)
        return true;
    const auto same = [](const point3d& p, const point3d& q) { return p.x == q.x && p.y == q.y && p.z == q.z; };
    return same(ma->get_translation(), mb->get_translation()) && same(ma->get_rotation(), mb->get_rotation()) &&
           same(ma->get_pivot(), mb->get_pivot()) && ma->get_scale_difference() == mb->get_scale_difference();
}

namespace {

// The shift-model code of a definition's authority: a "ZEL" code as it is, an "EPSG" code through
// the shared shift model list; none otherwise.
std::optional<std::int32_t> shift_model_code_of(const authority& a)
{
    // The code is returned unchecked and can be -1, so the callers test for that value themselves.
    if (a.name() == "ZEL")
        return a.code();
    if (a.name() == "EPSG") {
        const int code = a.code();
        const wkt::shift_model_entry e = wkt::default_shift_model_list().find_first(
            [code](const wkt::shift_model_info& info) { return info.transformation_code == code; });
        // An EPSG code that the list does not know gives no value, which the callers report as a
        // shift that cannot be written.
        if (e)
            return id_to_code(e->id);
    }
    return std::nullopt;
}

std::string authority_text(const authority& a) { return a.name() + ":" + std::to_string(a.code()); }

// The record number of a manager datum; a base datum the library added for a HARN datum takes
// the HARN datum's number (the records hold them as one datum).
std::optional<std::int32_t> record_number(coordinate_manager& manager, const std::map<int, std::int32_t>& numbers,
                                          int index)
{
    // A datum with its own record is found directly; the search by name below is only for the
    // others.
    if (const auto it = numbers.find(index); it != numbers.end())
        return it->second;
    const geodetic_datum* datum = manager.get_datum(index);
    // Only a datum added by the library may borrow a number. For another datum without a record
    // the result is empty, so that the caller can report it.
    if (datum == nullptr || !datum->is_library_added())
        return std::nullopt;
    // Looks for a written HARN datum whose name without the suffix is this datum's name: if "NAD83
    // (HARN)" is number 2, an added "NAD83" also gives 2. With several matches the lowest manager
    // index wins.
    for (const auto& [other, number] : numbers) {
        const geodetic_datum* d = manager.get_datum(other);
        if (d != nullptr && d->name().rfind(harn_name_suffix) != std::string::npos &&
            without_harn(d->name()) == datum->name())
            return number;
    }
    return std::nullopt;
}

}  // namespace

namespace {

// The datum records during the walk, addressed by position (the position of a written datum is its
// first record number - 1). Dropped records stay in place until the end, so that positions never move.
class datum_slots {
public:
    // Holds references, so the caller's datum vector is changed in place, and it and the message
    // list must outlive this object.
    datum_slots(std::vector<datum_record>& records, std::vector<std::string>& log)
        : records_(records), dropped_(records.size(), false), log_(log)
    {
    }

    // False for a position out of range too, so callers need no bounds check of their own.
    bool live(std::size_t position) const { return position < records_.size() && !dropped_[position]; }
    // Also returns dropped records, so callers go by live() or live_positions() first. Null when
    // out of range.
    datum_record* at(std::size_t position) { return position < records_.size() ? &records_[position] : nullptr; }

    // Changes the number and leaves the record where it is. From then on its number need not be
    // its position plus 1, until compact() restores that.
    void set_number(std::size_t position, std::int32_t number)
    {
        if (position < records_.size())
            records_[position].number = number;
    }

    // Dropping a record twice has no further effect and logs nothing. The message shows the number
    // it has at that moment less 1, so a record renumbered to 2 appears as 1.
    void drop(std::size_t position, const std::string& reason)
    {
        if (!live(position))
            return;
        dropped_[position] = true;
        log_.push_back(": dropping geodetic_datum: " + records_[position].name + ":" +
                       std::to_string(records_[position].number - 1) + " (" + reason + ")");
    }

    // Every live record numbered neither `a` nor `b`.
    void drop_all_but(std::int32_t a, std::int32_t b, const std::string& reason)
    {
        // Passing the same number twice keeps a single datum.
        for (std::size_t i = 0; i < records_.size(); ++i)
            if (live(i) && records_[i].number != a && records_[i].number != b)
                drop(i, reason);
    }

    // Gives positions in ascending order, which is not number order once set_number() has been
    // used.
    std::vector<std::size_t> live_positions() const
    {
        std::vector<std::size_t> out;
        for (std::size_t i = 0; i < records_.size(); ++i)
            if (live(i))
                out.push_back(i);
        return out;
    }

    // The live records in number order, numbered 1, 2, ... (the reader stops at the first missing
    // number); `renumber` gives the new number of an old one (0 for a dropped datum).
    std::map<std::int32_t, std::int32_t> compact()
    {
        // Traced with live numbers 1, 4 and 3 in that order: they are sorted to 1, 3, 4 and become
        // 1, 2, 3, and the map holds 1 to 1, 3 to 2 and 4 to 3. The number of a dropped record is
        // absent from the map.
        std::vector<datum_record> kept;
        for (std::size_t i : live_positions())
            kept.push_back(records_[i]);
        std::stable_sort(kept.begin(), kept.end(),
                         [](const datum_record& a, const datum_record& b) { return a.number < b.number; });
        std::map<std::int32_t, std::int32_t> renumber;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            // The old number is the key, so it must be read before the next line overwrites it. If
            // two records share an old number, emplace keeps the new number of the first.
            renumber.emplace(kept[i].number, static_cast<std::int32_t>(i + 1));
            kept[i].number = static_cast<std::int32_t>(i + 1);
        }
        // Positions, pointers and references taken before this point no longer hold, and the
        // dropped flags start again at the new size.
        records_ = std::move(kept);
        dropped_.assign(records_.size(), false);
        return renumber;
    }

private:
    std::vector<datum_record>& records_;
    // Runs parallel to records_, one flag for each position.
    std::vector<bool> dropped_;
    std::vector<std::string>& log_;
};

// Source and target are manager indexes counted from 0, not record numbers. A line reads like ":
// dropping transformation: A:1 => B:0 (null transform)".
std::string dropping_transformation(const transformation_definition& d, int source, int target, const char* why)
{
    return ": dropping transformation: " + d.source_item.name() + ":" + std::to_string(source) + " => " +
           d.target_item.name() + ":" + std::to_string(target) + " (" + why + ")";
}

}  // namespace

namespace {

// The record position of a written datum number; none for no number or one below 1.
std::optional<std::size_t> position_of(std::optional<std::int32_t> number)
{
    // Tested before the cast: 0 less 1 would turn into a huge unsigned position.
    if (!number || *number < 1)
        return std::nullopt;
    return static_cast<std::size_t>(*number - 1);
}

// A HARN grid is held by its datum record: its code and the marker 3. The HARN end holds it: the
// one named so, else the one the set-up did not get from the library.
void hold_harn_grid(coordinate_manager& manager, const std::map<int, std::int32_t>& numbers,
                    transformation_definition& definition, int source_index, int target_index, datum_slots& slots,
                    formatted_transformations& out)
{
    const authority& a = definition.get_authority();
    const std::optional<std::int32_t> code = shift_model_code_of(a);
    const geodetic_datum* s = manager.get_datum(source_index);
    const geodetic_datum* t = manager.get_datum(target_index);
    const auto is_harn = [](const geodetic_datum* d) {
        return d != nullptr && d->name().rfind(harn_name_suffix) != std::string::npos;
    };
    // With "NAD27" as source and "NAD83 (HARN)" as target, the target holds the grid. When neither
    // name has the suffix, the source holds it, unless it is missing or was added by the library.
    const bool source_holds = is_harn(s) || (!is_harn(t) && s != nullptr && !s->is_library_added());
    // record_number() also leads from an added base datum to the record of its HARN datum.
    const std::optional<std::size_t> holder =
        position_of(record_number(manager, numbers, source_holds ? source_index : target_index));
    // The datum record keeps the code in 16 bits: a wider one cannot be written.
    if (!code || *code == -1 || *code < std::numeric_limits<std::int16_t>::min() ||
        *code > std::numeric_limits<std::int16_t>::max()) {
        // This failure clears ok but does not end the walk, so the remaining transformations are
        // still handled; a failure in the shift writer stops it at once.
        out.messages.push_back(": get_shift_model_info() failed to find HARN shift for " + authority_text(a));
        out.ok = false;
    } else if (holder && slots.live(*holder)) {
        // A live position is within range, so at() cannot return null here.
        slots.at(*holder)->code = static_cast<std::int16_t>(*code);
        // keep_joined_datums() looks for this marker when no shift was written, and then joins the
        // first two datums instead of dropping the second.
        slots.at(*holder)->marker = harn_method_name;
    }
}

// Writes the shift records of one transformation in the record units; messages, rotation points,
// epochs and rates go to `out`.
class shift_record_writer {
public:
    // A factor that is zero, negative or not a number falls back to 1, so values are written in
    // metres and the divisions by it stay defined.
    shift_record_writer(formatted_transformations& out, double user_factor)
        : out(out), to_user(user_factor > 0.0 ? user_factor : 1.0)
    {
    }
    // Matrix values in the record units; true (and the rotation point kept) when it has one.
    bool put_matrix(const transformation_matrix& matrix, transformation_record& record);
    // Fills the shift records of one transformation; the name of the failed handler, empty on success.
    std::string fill(transformation_definition& definition, transformation& operation, transformation_record& record);

private:
    formatted_transformations& out;
    const double to_user;
    const double arcsecond = unit_of_measure::arcsecond().factor;
};

bool shift_record_writer::put_matrix(const transformation_matrix& matrix, transformation_record& record)
{
    record.flags = matrix.rotation_conv() == coordinate_frame ? 1 : 0;
    // The rotations below are converted to arc-seconds whatever unit the matrix uses, so the unit
    // code is a constant.
    record.rotation_unit = 0;
    record.variant = matrix.matrix_variant();
    const double linear = matrix.get_linear_unit().factor;
    const double angle = matrix.get_angle_unit().factor;
    const double scale = matrix.get_scale_unit().factor;
    const point3d& t = matrix.get_translation();
    const point3d& r = matrix.get_rotation();
    // First to metres with the matrix's own unit, then to the user unit: 3.048 m with a user
    // factor of 0.3048 is written as 10.
    record.translation = {t.x * linear / to_user, t.y * linear / to_user, t.z * linear / to_user};
    record.rotation = {r.x * angle / arcsecond, r.y * angle / arcsecond, r.z * angle / arcsecond};
    // Brought to parts per million: a difference of 0.0000025 in a unit of factor 1 is written as
    // 2.5.
    record.scale_ppm = matrix.get_scale_difference() * scale / 1e-6;
    const point3d& pivot = matrix.get_pivot();
    // A rotation point at the origin is the same as having none, so it gets no record and does not
    // change the shift codes.
    if (pivot.x == 0.0 && pivot.y == 0.0 && pivot.z == 0.0)
        return false;
    // The point is found again by its pair, so source and target must be set in the record before
    // this call. The 1 is the present mark that matrix_of() asks for.
    out.rotation_points.push_back(rotation_point_record{record.source, record.target, 1, pivot.x * linear / to_user,
                                                        pivot.y * linear / to_user, pivot.z * linear / to_user});
    return true;
}

// Tries the kinds one after the other, and the first cast that succeeds settles the result. The
// record must already have its source and target. Each refusal comes before put_matrix() is
// called, so a failed shift leaves messages but no stray rotation point, epochs or rates in the
// output.
std::string shift_record_writer::fill(transformation_definition& definition, transformation& operation,
                                      transformation_record& record)
{
    if (auto* grid = dynamic_cast<transformation_grid*>(&operation)) {
        const std::int32_t method = shift_codes_of_operation("transformation_grid", grid->get_variant()).shift_method;
        const authority& a = definition.get_authority();
        const std::optional<std::int32_t> code = shift_model_code_of(a);
        const std::string tail = "): " + datum_shift_method_name(method) + ":" + authority_text(a);
        if (!code) {
            out.messages.push_back(": We encountered an unsupported shift model (type: " + std::to_string(method) +
                                   tail);
            return "handle_transform_grid()";
        }
        // Here the authority was understood but does not lead to a code or method that a record
        // can carry; the message adds the id for that reason.
        if (*code == -1 || method < 0) {
            out.messages.push_back(": We encountered an unknown shift model (type: " + std::to_string(method) +
                                   " id: " + std::to_string(*code) + tail);
            return "handle_transform_grid()";
        }
        record.shift_model = *code;
        record.shift_method = method;
        return {};
    }
    if (auto* geographic = dynamic_cast<transformation_geographic*>(&operation)) {
        // Only the abridged shift between the two ellipsoids has a record form.
        const template_shift_codes codes =
            shift_codes_of_operation("transformation_geographic", geographic->get_variant());
        if (codes.shift_method < 0 || codes.shift_model < 0) {
            out.messages.push_back(": We encountered an unsupported transformation_geographic variant: " +
                                   std::to_string(geographic->get_variant()));
            return "handle_transform_geo()";
        }
        record.shift_model = codes.shift_model;
        record.shift_method = codes.shift_method;
        // The offsets are in metres, as the reader made them, so only the user factor applies:
        // 3.048 goes back to 10 with a factor of 0.3048.
        const point3d shift = geographic->get_offsets();
        record.translation = {shift.x / to_user, shift.y / to_user, shift.z / to_user};
        return {};
    }
    if (auto* norway = dynamic_cast<norway_offshore_transformation*>(&operation)) {
        const template_shift_codes codes =
            shift_codes_of_operation("norway_offshore_transformation", norway->get_variant());
        if (codes.shift_method < 0 || codes.shift_model < 0) {
            out.messages.push_back(": We encountered an unsupported norway_offshore_transformation variant: " +
                                   std::to_string(norway->get_variant()));
            return "handle_transform_norway()";
        }
        record.shift_model = codes.shift_model;
        record.shift_method = codes.shift_method;
        return {};
    }
    if (auto* polynomial = dynamic_cast<transformation_polynomial*>(&operation)) {
        // Only the polynomial the records rebuild from its matrix form can be written.
        const auto* form = dynamic_cast<const transformation_matrix*>(polynomial->get_companion());
        // The record keeps the matrix values and not the coefficients. Rebuilding the polynomial
        // from them and comparing shows whether reading would give the same one back; otherwise it
        // is refused.
        const std::unique_ptr<transformation_polynomial> rebuilt = make_osi_osni_polynomial(form);
        if (!same_polynomial(*polynomial, *rebuilt)) {
            out.messages.push_back(": We encountered an unsupported transformation_polynomial()");
            return "handle_transform_poly()";
        }
        // Without a companion matrix the record keeps its default shift values, and the codes
        // below alone identify the polynomial.
        if (form != nullptr)
            put_matrix(*form, record);
        const template_shift_codes codes =
            shift_codes_of_operation("transformation_polynomial", polynomial->get_variant());
        record.shift_model = codes.shift_model;
        record.shift_method = codes.shift_method;
        return {};
    }
    // Last kind to try. Whatever is not a matrix either has no record form and ends the writing
    // with an error.
    auto* matrix = dynamic_cast<transformation_matrix*>(&operation);
    if (matrix == nullptr) {
        out.messages.push_back(": transformation not written (unsupported kind): " + definition.name());
        return "handle_transform_matrix()";
    }
    // Points to the same object as the matrix, or is null when the matrix does not depend on time.
    auto* timed = dynamic_cast<transformation_matrix_epoch*>(matrix);
    if (timed != nullptr && (timed->epoch_type < 1 || timed->epoch_type > 3)) {
        out.messages.push_back(": transformation_matrix_epoch() seems to be of an unknown epoch type: " +
                               std::to_string(timed->epoch_type));
        return "handle_transform_matrix_epoch()";
    }
    const bool has_pivot = put_matrix(*matrix, record);
    // The codes tell the four matrix forms apart: a plain one keeps the record's defaults, a
    // rotation point gives 100 and 10, epochs give 60 and 20, and both together give 160 and 30,
    // which replace the pair set here.
    if (has_pivot) {
        record.shift_model = 100;
        record.shift_method = 10;
    }
    if (timed != nullptr) {
        const double linear = matrix->get_linear_unit().factor;
        const double angle = matrix->get_angle_unit().factor;
        const double scale = matrix->get_scale_unit().factor;
        record.shift_model = has_pivot ? 160 : 60;
        record.shift_method = has_pivot ? 30 : 20;
        // The reference values, not those evaluated at the set-up's epoch.
        const point3d& t0 = timed->reference_translation;
        const point3d& r0 = timed->reference_rotation;
        // Replaces what put_matrix() wrote, which came from the matrix's current values. The
        // convention, variant and rotation point it stored remain.
        record.translation = {t0.x * linear / to_user, t0.y * linear / to_user, t0.z * linear / to_user};
        record.rotation = {r0.x * angle / arcsecond, r0.y * angle / arcsecond, r0.z * angle / arcsecond};
        record.scale_ppm = timed->reference_scale * scale / 1e-6;
        epochs_record e;
        e.source = record.source;
        e.target = record.target;
        e.kind = timed->epoch_type;
        // Kind 3 fills only the first epoch, because the reader uses that one for both.
        e.epoch_1 = timed->reference_epoch;
        if (e.kind == 1)
            e.epoch_2 = timed->epoch;
        else if (e.kind == 2)
            e.epoch_3 = timed->epoch;
        out.epochs.push_back(e);
        rates_record r;
        r.source = record.source;
        r.target = record.target;
        // Must follow the lines above, so that the copy is taken from the reference values and
        // final codes.
        r.copy_from(record);
        const point3d& tr = timed->translation_rate;
        const point3d& rr = timed->rotation_rate;
        // Same units and same order as the shift itself: translations in the user unit, rotations
        // in arc-seconds, scale in parts per million.
        r.rates = {tr.x * linear / to_user,         tr.y * linear / to_user,  tr.z * linear / to_user,
                   rr.x * angle / arcsecond,        rr.y * angle / arcsecond, rr.z * angle / arcsecond,
                   timed->scale_rate * scale / 1e-6};
        out.rates.push_back(r);
    }
    return {};
}

// The records left are numbered 1, 2, ... in number order; the shift records follow.
void compact_numbers(datum_slots& slots, formatted_transformations& out)
{
    // Must run after the shift records are complete, because the old numbers are gone from the
    // datums afterwards.
    const std::map<std::int32_t, std::int32_t> renumber = slots.compact();
    const auto remap = [&renumber](std::int32_t& number) {
        const auto it = renumber.find(number);
        // 0 stands for a dropped datum; the reader skips shift records with such a number.
        number = it == renumber.end() ? 0 : it->second;
    };
    // Generic because the four record types have only source and target in common here. Leaving
    // one list out would part its records from their shift.
    const auto remap_pair = [&](auto& records) {
        for (auto& r : records) {
            remap(r.source);
            remap(r.target);
        }
    };
    remap_pair(out.transformations);
    remap_pair(out.rotation_points);
    remap_pair(out.epochs);
    remap_pair(out.rates);
}

// Without a shift only the first datum stays, unless the first or the second is a HARN datum (an
// all-zero shift then joins them); with the shift between 1 and 2, datums it does not reach go.
void keep_joined_datums(datum_slots& slots, formatted_transformations& out)
{
    const std::vector<std::size_t> live = slots.live_positions();
    if (live.size() >= 2 && out.transformations.empty()) {
        // These references go into the datum vector and are used up before compact_numbers()
        // replaces its contents.
        const datum_record& first = *slots.at(live[0]);
        const datum_record& second = *slots.at(live[1]);
        // The HARN marker was set during the walk, so this test depends on all grids having been
        // handled.
        if (first.marker == harn_method_name || second.marker == harn_method_name) {
            transformation_record zero;
            zero.source = first.number;
            zero.target = second.number;
            out.transformations.push_back(zero);
        } else {
            slots.drop_all_but(first.number, first.number, "no transform");
        }
    }
    // Closes the gaps first, so that the numbers 1 and 2 in the test below mean the first two
    // datums that are left.
    compact_numbers(slots, out);
    if (slots.live_positions().size() > 2 && out.transformations.size() == 1 && out.transformations[0].source <= 2 &&
        out.transformations[0].target <= 2) {
        // With five datums and a shift from 2 to 1, the datums 3, 4 and 5 go. The second
        // compaction then brings the map and the shift records back in step.
        slots.drop_all_but(out.transformations[0].source, out.transformations[0].target, "missing transform");
        compact_numbers(slots, out);
    }
}

// The number each incoming record (number, name) has now, 0 for one dropped; records of the
// same name (a HARN pair) are claimed in their order.
std::map<std::int32_t, std::int32_t> claimed_numbers(const std::vector<std::pair<std::int32_t, std::string>>& incoming,
                                                     const std::vector<datum_record>& datums)
{
    // Traced with incoming A, B, C numbered 1, 2, 3 and B dropped: A is found as 1, C as 2 and B
    // not at all, which gives 1 to 1, 2 to 0 and 3 to 2.
    std::map<std::int32_t, std::int32_t> renumbered;
    std::vector<bool> claimed(datums.size(), false);
    for (const auto& [number, name] : incoming) {
        std::int32_t now = 0;
        // Numbers start at 1 after the compaction, so 0 means not found yet and the search ends at
        // the first match.
        for (std::size_t i = 0; i < datums.size() && now == 0; ++i)
            if (!claimed[i] && datums[i].name == name) {
                // A claimed record is out of reach for later names, so two records of equal name
                // get different numbers.
                claimed[i] = true;
                now = datums[i].number;
            }
        renumbered.emplace(number, now);
    }
    return renumbered;
}

}  // namespace

// Expects each datum record at the position of its number less 1, and `numbers` to lead from
// manager index to record number. The datum vector is changed in place. After an early return the
// datums are not compacted and the map of new numbers stays empty, so the caller has to look at ok
// first.
formatted_transformations format_transformations(coordinate_manager& manager, std::vector<datum_record>& datums,
                                                 const std::map<int, std::int32_t>& numbers, double user_factor)
{
    formatted_transformations out;
    const unsigned datum_count = manager.datum_count();
    if (datum_count == 0) {
        out.ok = false;
        out.messages.push_back(": coordinate_manager::datum_count() returned zero geodetic datums");
        return out;
    }
    const unsigned transformation_count = manager.transformation_count();
    // Datums joined as a tree have one transformation fewer than datums. Another count is only
    // reported, and the walk goes on.
    if (transformation_count + 1 != datum_count)
        out.messages.push_back(": Unexpected number of transformations found (transformation_count: " +
                               std::to_string(transformation_count) + ") (datum_count: " + std::to_string(datum_count) +
                               ")");
    // The walk below renumbers and drops records: each is followed by its name.
    std::vector<std::pair<std::int32_t, std::string>> incoming;
    // Taken before the slots change any number, because claimed_numbers() matches these old
    // numbers to the final ones by name.
    for (const datum_record& d : datums)
        incoming.emplace_back(d.number, d.name);
    datum_slots slots(datums, out.messages);
    // Knows only datums with a record of their own. record_number() would also give an added base
    // datum the number of its HARN datum, and a null transformation could then drop that record.
    const auto written_number = [&numbers](int index) -> std::optional<std::int32_t> {
        const auto it = numbers.find(index);
        return it == numbers.end() ? std::nullopt : std::optional<std::int32_t>(it->second);
    };
    shift_record_writer writer(out, user_factor);

    // Goes up only after the skip tests, so a transformation that is passed over does not use up
    // the single place.
    int regular = 0;
    for (unsigned i = 0; i < transformation_count; ++i) {
        transformation_definition* definition = manager.get_transformation_definition(i);
        transformation* operation = definition != nullptr ? definition->get_transformation() : nullptr;
        if (operation == nullptr)
            continue;
        const int source_index = manager.find_datum_index(definition->source_item.name());
        const int target_index = manager.find_datum_index(definition->target_item.name());
        // HARN grids are taken out first: they live in a datum record and do not count as the one
        // shift.
        auto* grid = dynamic_cast<transformation_grid*>(operation);
        if (grid != nullptr &&
            shift_codes_of_operation("transformation_grid", grid->get_variant()).shift_method == harn_method_name) {
            hold_harn_grid(manager, numbers, *definition, source_index, target_index, slots, out);
            continue;
        }
        // Identities the library added (HARN set-ups) join datums that have no records of their own.
        if (definition->has_status_11()) {
            out.messages.push_back(dropping_transformation(*definition, source_index, target_index, "status added"));
            continue;
        }
        if (dynamic_cast<null_transformation*>(operation) != nullptr) {
            // Both datums are the same: the later one goes.
            const std::optional<std::size_t> s = position_of(written_number(source_index));
            const std::optional<std::size_t> t = position_of(written_number(target_index));
            // The greater position goes: of the numbers 1 and 3, number 3 is dropped and the
            // survey datum stays.
            if (s && t)
                slots.drop(std::max(*s, *t), "null transform");
            out.messages.push_back(dropping_transformation(*definition, source_index, target_index, "null transform"));
            continue;
        }
        // Definitions after this point are not looked at, whatever their kind.
        if (regular == 1) {
            // The records hold one shift: a second one only ends the walk.
            ++regular;
            break;
        }
        // These are positions, so 0 stands for the survey datum. An added base datum leads to its
        // HARN datum's record here.
        const std::optional<std::size_t> source = position_of(record_number(manager, numbers, source_index));
        const std::optional<std::size_t> target = position_of(record_number(manager, numbers, target_index));
        if (!source || !target) {
            out.messages.push_back(": transformation not written (datum not written): " + definition->name());
            out.messages.push_back(": We encountered an error while executing handle_transformations()");
            out.ok = false;
            return out;
        }
        // The shift runs from or to the survey datum (number 1), between two written datums.
        if (!slots.live(*source) || !slots.live(*target)) {
            out.messages.push_back(dropping_transformation(*definition, source_index, target_index, "datum dropped"));
            continue;
        }
        // One end must be position 0; a shift between numbers 2 and 3, for example, is logged and
        // left out.
        if (*source != 0 && *target != 0) {
            out.messages.push_back(
                dropping_transformation(*definition, source_index, target_index, "not joined to the survey datum"));
            continue;
        }
        std::size_t s = *source;
        std::size_t t = *target;
        // The other end becomes number 2; the datum numbered 2 so far takes its number.
        std::size_t& other = s == 0 ? t : s;
        // Traced with a shift between numbers 1 and 4: other is 3, the record at position 3 is
        // given number 2 and the one at position 1 number 4. The records do not move; compact()
        // sorts them later. Setting other to 1 writes through the reference into s or t, so the
        // shift record names number 2.
        if (other > 1) {
            slots.set_number(other, 2);
            slots.set_number(1, static_cast<std::int32_t>(other + 1));
            other = 1;
        }
        ++regular;
        transformation_record record;
        // Uses s and t as adjusted above, so the direction is kept and only the numbers are 1 and
        // 2. They must be set before fill(), which copies them into the rotation point, epochs and
        // rates.
        record.source = static_cast<std::int32_t>(s + 1);
        record.target = static_cast<std::int32_t>(t + 1);
        const std::string failed = writer.fill(*definition, *operation, record);
        if (!failed.empty()) {
            out.messages.push_back(": We encountered an error while executing " + failed);
            out.ok = false;
            return out;
        }
        out.transformations.push_back(record);
    }

    // Runs before the numbers are claimed, since it drops and renumbers datums once more.
    keep_joined_datums(slots, out);
    out.renumbered = claimed_numbers(incoming, datums);
    return out;
}

}  // namespace Zel::geo2::db
