/*
 * Converts a map projection between the records of a template database and the live projection
 * object held by a coordinate_manager. Reading picks the parameter record by the header's type
 * code, scales its degrees to radians and its lengths to metres, builds the projection on the
 * survey ellipsoid and hands it to the manager together with the matching grid shift. Writing runs
 * the other way: the projection's four-character tag selects the record to fill and the type code
 * to store. Both directions need the survey datum to be in the manager beforehand. The type codes
 * and unit rules of the two directions have to agree, so a change in one usually needs its
 * counterpart in the other.
 */
#include "geodesy-lib/db/ProjectionRecords.h"

#include "geodesy-lib/db/GeodeticRecordParser.h"
#include "geodesy-lib/definitions/CoordinateKinds.h"
#include "geodesy-lib/definitions/CoordinateManager.h"
#include "geodesy-lib/definitions/GeodeticDatum.h"
#include "geodesy-lib/definitions/wkt/ShiftModelCatalogue.h"
#include "geodesy-lib/operations/GridTransformation.h"
#include "geodesy-lib/operations/GeodeticHelpers.h"
#include "geodesy-lib/operations/grids/ShiftModels.h"
#include "geodesy-lib/projections/EquidistantCylindrical.h"
#include "geodesy-lib/projections/Albers.h"
#include "geodesy-lib/projections/Cassini.h"
#include "geodesy-lib/projections/HotineObliqueMercator.h"
#include "geodesy-lib/projections/LambertAzimuthal.h"
#include "geodesy-lib/projections/LambertConic.h"
#include "geodesy-lib/projections/Mercator.h"
#include "geodesy-lib/projections/NewZealandMapGrid.h"
#include "geodesy-lib/projections/ObliqueStereographic.h"
#include "geodesy-lib/projections/PolarStereographic.h"
#include "geodesy-lib/projections/Polyconic.h"
#include "geodesy-lib/projections/TangentPlane.h"
#include "geodesy-lib/projections/TransverseMercator.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <map>
#include <memory>
#include <string>

namespace Zel::geo2::db {

namespace {

unit_of_measure projection_unit(double factor, const unit_of_measure& user_unit)
{
    // Returning the user unit itself, not a new unit with an almost equal factor, keeps its name
    // and identity. With a user factor of 0.3048, a stored 0 and a stored 0.3048 both give the
    // user's own unit, while a stored 1.0 falls through to the unit made below.
    if (factor == 0.0 || std::fabs(factor - user_unit.factor) <= factor_tolerance)
        return user_unit;
    return unit_of_measure(factor, unit_kind_length);
}

// The set-up's angular unit when it has a factor and a name, else degrees.
unit_of_measure projection_angle_unit(const unit_of_measure& angular)
{
    if (angular.factor > factor_tolerance && !angular.name().empty())
        return unit_of_measure::user_defined(angular, unit_kind_angle);
    return unit_of_measure::degree();
}

// The origin (longitude, latitude) in radians and the false origin in metres of a parameter record.
template <class Record>
coordinate_pair origin_of(const Record& p)
{
    // A coordinate_pair holds longitude first and latitude second, although the records list
    // latitude first. A longitude of 90 degrees becomes about 1.5708.
    return {p.longitude / degrees_per_radian, p.latitude / degrees_per_radian};
}

template <class Record>
coordinate_pair false_origin_of(const Record& p, const unit_of_measure& unit)
{
    // Easting goes first, to match the longitude-first order of the origin.
    return {p.false_easting * unit.factor, p.false_northing * unit.factor};
}

// The file name of a shift-model code's catalogue entry; empty without one.
std::string shift_model_file(std::int16_t code, const shift_model_lookup& lookup)
{
    // A caller's lookup replaces the default catalogue completely: when it finds nothing the
    // result is empty, and the default list is not tried.
    if (lookup) {
        const std::optional<shift_model_entry> entry = lookup(code);
        return entry ? entry->file_name : std::string();
    }
    return wkt::default_shift_model_list().file_of(static_cast<wkt::model_id>(code));
}

// The catalogue key of a grid file: its name without folder and extension, less the trailing
// east component ("E", "X" or "X2C").
std::string shift_file_key(std::string path)
{
    // Backslashes are turned round because std::filesystem::path treats them as ordinary
    // characters on POSIX systems, where the folder would otherwise stay in the stem. The
    // parameter is a copy, so the caller's path is unchanged.
    for (char& c : path)
        if (c == '\\')
            c = '/';
    std::string stem = std::filesystem::path(path).stem().string();
    // The comparison respects case and strips one component at most. "grids\ABCE.BIN" gives "ABC",
    // and "ABCX2C.BIN" gives "ABC" as well; the latter ends in 'C', so the single-letter branch
    // would leave it whole.
    if (stem.size() >= 3 && stem.compare(stem.size() - 3, 3, "X2C") == 0)
        stem.resize(stem.size() - 3);
    else if (!stem.empty() && (stem.back() == 'E' || stem.back() == 'X'))
        stem.pop_back();
    return stem;
}

// Finds the code and catalogue entry for a key from shift_file_key; nullopt when there is none. As
// in shift_model_file, a given lookup takes the place of the default catalogue.
std::optional<shift_model_code> find_shift_file(const std::string& key, const shift_file_lookup& lookup)
{
    if (lookup)
        return lookup(key);
    const wkt::shift_model_entry e = wkt::default_shift_model_list().find_by_file(key);
    if (!e)
        return std::nullopt;
    // The catalogue's own entry type is repacked here into the one the lookups use, so that
    // callers handle both sources alike.
    return shift_model_code{id_to_code(e->id), shift_model_entry{e->method_code, e->file_key}};
}

// Offsets 76/78 of record 16 for the set-up's projection grid; both stay 0 without a grid or
// when the catalogue does not know its file (reported, the projection is written all the same).
void format_shift_grid(const coordinate_manager& manager, projection_record& header, std::vector<std::string>& messages,
                       const shift_file_lookup& lookup)
{
    const grid_object* grid = manager.projection_grid();
    if (grid == nullptr || grid->first.empty())
        return;
    const std::optional<shift_model_code> found = find_shift_file(shift_file_key(grid->first), lookup);
    // The 0 used for a file that was not found, and the -1 that stands for no method, both fail
    // the range test below.
    const std::int32_t method = found ? to_datum_shift_method(found->entry.method_code, found->entry.file_name) : 0;
    // Both codes are narrowed to 16 bits below, so the range is tested while they are still wide:
    // 40000 would otherwise be stored as -25536. The lower bound matches parse_map_projection,
    // which takes a shift only when both codes are at least 1.
    if (!found || found->code < 1 || found->code > 32767 || method < 1 || method > 32767) {
        messages.push_back(": default_shift_model_list().from_shift_file() failed to return a shift for file: " +
                           grid->first);
        return;
    }
    // The two codes are set together or not at all, so the header cannot name a model without its
    // method.
    header.shift_model = static_cast<std::int16_t>(found->code);
    header.shift_method = static_cast<std::int16_t>(method);
}

// The RD correction grid: both position files name RDNAPTRANS.
bool is_rdnaptrans(const grid_object* grid)
{
    if (grid == nullptr)
        return false;
    shift_grid files;
    files.first_file = grid->first;
    files.second_file = grid->second;
    return files.is_rdnaptrans();
}

// Builds the projection for types 5, 6, 19, 20, 21 and 22. The one-parallel types 5 and 20 ignore
// the parallels of the record and work from the latitude of origin alone.
std::unique_ptr<map_projection> make_conic_projection(std::int32_t type, const conic_record& p,
                                                      const datum_ellipsoid& ellipsoid, const unit_of_measure& unit)
{
    const coordinate_pair origin = origin_of(p);
    const coordinate_pair false_origin = false_origin_of(p, unit);
    const double sp1 = p.parallel_1 / degrees_per_radian;
    const double sp2 = p.parallel_2 / degrees_per_radian;
    if (type == 5)
        return std::make_unique<lambert_conic_conformal_1sp>(ellipsoid, origin, false_origin, p.scale);
    if (type == 20)
        return std::make_unique<lambert_conic_conformal_1sp_west>(ellipsoid, origin, false_origin, p.scale);
    if (type == 6)
        return std::make_unique<lambert_conic_conformal_2sp>(ellipsoid, origin, false_origin, p.scale, sp1, sp2);
    if (type == 19)
        return std::make_unique<albers_equal_area>(ellipsoid, origin, false_origin, p.scale, sp1, sp2);
    if (type == 21)
        return std::make_unique<lambert_conic_conformal_2sp_belgium>(ellipsoid, origin, false_origin, p.scale, sp1,
                                                                     sp2);
    // There is no test for type 22: whatever is not matched above ends here. A new conic type
    // needs its own branch as well as its case label in make_map_projection.
    return std::make_unique<lambert_conic_conformal_2sp_michigan>(ellipsoid, origin, false_origin, p.scale, sp1, sp2);
}

// Types 15 and 16 share this form. The record's radius is in the record's length unit, so 6371
// with a factor of 1000 means a sphere of 6371000 m.
std::unique_ptr<map_projection> make_equidistant(const equidistant_record& p, const datum_ellipsoid& ellipsoid,
                                                 const unit_of_measure& unit)
{
    auto spherical = std::make_unique<equidistant_cylindrical_spherical>(
        ellipsoid, origin_of(p), p.parallel_1 / degrees_per_radian, false_origin_of(p, unit), p.scale);
    // The radius of the record, unless the survey ellipsoid is that sphere already.
    const double radius = p.radius * unit.factor;
    // The tolerance absorbs the rounding of a radius that was divided by the unit factor on
    // writing and multiplied by it again here.
    const bool same_sphere = ellipsoid.semi_major_axis > 0.0 && ellipsoid.flattening == 0.0 &&
                             std::fabs(ellipsoid.semi_major_axis - radius) <= 0.0001;
    // A radius of zero or less sets no auxiliary sphere, and the projection keeps what its
    // constructor gave it.
    if (radius > 0.0 && !same_sphere)
        spherical->set_auxiliary_sphere_radius(radius, false);
    return spherical;
}

// The projection of a record type from its parameter record on the survey ellipsoid; null for
// an unknown type or a missing record.
std::unique_ptr<map_projection> make_map_projection(std::int32_t type, const geodetic_records& records,
                                                    const datum_ellipsoid& ellipsoid, const unit_of_measure& unit)
{
    // Each case checks that its optional record is present before dereferencing it. Types 1 to 4
    // build the same transverse_mercator: the stored zone is not consulted, as the record's
    // origin, false origin and scale already say everything.
    switch (type) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 23: {
        if (!records.transverse_mercator)
            return nullptr;
        const transverse_mercator_record& p = *records.transverse_mercator;
        const coordinate_pair origin = origin_of(p);
        const coordinate_pair false_origin = false_origin_of(p, unit);
        if (type == 23)
            return std::make_unique<transverse_mercator_south>(ellipsoid, origin, false_origin, p.scale,
                                                               projection_orientation_south);
        else
            return std::make_unique<transverse_mercator>(ellipsoid, origin, false_origin, p.scale);
    }
    case 7:
    case 11:
    case 17: {
        if (!records.origin)
            return nullptr;
        const origin_record& p = *records.origin;
        const coordinate_pair origin = origin_of(p);
        const coordinate_pair false_origin = false_origin_of(p, unit);
        // For latitude 30 and scale 0.9, 30 degrees is handed over as the standard parallel and
        // the scale 0.9 is not passed on. With latitude 0 or scale 1 the plain form is built with
        // the scale as stored.
        if (type == 7) {
            // A latitude with a scale other than 1 is the parallel of true scale.
            if (p.latitude == 0.0 || std::fabs(p.scale - 1.0) <= 2.220446049250313e-16)
                return std::make_unique<mercator>(ellipsoid, origin, false_origin, p.scale);
            else
                return std::make_unique<mercator>(ellipsoid, mercator::variant_b, origin.first, origin.second,
                                                  false_origin);
        } else if (type == 11)
            return std::make_unique<new_zealand_map_grid>(ellipsoid, origin, false_origin, p.scale);
        else
            return std::make_unique<american_polyconic>(ellipsoid, origin, false_origin, p.scale);
    }
    case 18: {
        if (!records.azimuthal)
            return nullptr;
        const azimuthal_record& p = *records.azimuthal;
        return std::make_unique<lambert_azimuthal_equal_area>(ellipsoid, origin_of(p), false_origin_of(p, unit),
                                                              p.scale);
    }
    // Type 8 borrows the conic record but reads only its origin, false origin and scale; the
    // parallels have no part in it.
    case 8: {
        if (!records.conic)
            return nullptr;
        const conic_record& p = *records.conic;
        return std::make_unique<cassini_soldner>(ellipsoid, origin_of(p), false_origin_of(p, unit), p.scale);
    }
    case 19:
    case 5:
    case 20:
    case 6:
    case 21:
    case 22: return records.conic ? make_conic_projection(type, *records.conic, ellipsoid, unit) : nullptr;
    // The two types differ only in the variant: 9 asks for variant_b, while 13 uses the
    // constructor without a variant argument. The writer chooses between them in the same way.
    case 9:
    case 13: {
        if (!records.oblique_mercator)
            return nullptr;
        const oblique_mercator_record& p = *records.oblique_mercator;
        const coordinate_pair centre = origin_of(p);
        const coordinate_pair false_origin = false_origin_of(p, unit);
        const double azimuth = p.azimuth / degrees_per_radian;
        const double grid_angle = p.rectified_angle / degrees_per_radian;
        if (type == 9)
            return std::make_unique<hotine_oblique_mercator>(ellipsoid, hotine_oblique_mercator::variant_b, centre,
                                                             false_origin, p.scale, azimuth, grid_angle);
        else
            return std::make_unique<hotine_oblique_mercator>(ellipsoid, centre, false_origin, p.scale, azimuth,
                                                             grid_angle);
    }
    case 10:
    case 14: {
        // Type 14 is the oblique form whatever the latitude at 56; its RD correction grid follows.
        if (!records.azimuthal)
            return nullptr;
        const azimuthal_record& p = *records.azimuthal;
        const coordinate_pair origin = origin_of(p);
        const coordinate_pair false_origin = false_origin_of(p, unit);
        // Latitude 0 in true_scale_latitude marks the non-polar form. Otherwise a scale of 1 means
        // that this latitude is the parallel of true scale, and any other scale belongs to the
        // origin: 70 with scale 1 gives a standard parallel of 70 degrees, 90 with scale 0.994
        // gives the form with a scale at the origin.
        if (type == 14 || p.true_scale_latitude == 0.0)
            return std::make_unique<stereographic>(ellipsoid, origin, false_origin, p.scale);
        else if (std::fabs(p.scale - 1.0) <= 2.220446049250313e-16)
            return std::make_unique<polar_stereographic>(ellipsoid, origin.first,
                                                         p.true_scale_latitude / degrees_per_radian, false_origin);
        else
            return std::make_unique<polar_stereographic>(ellipsoid, origin, false_origin, p.scale);
    }
    case 12: {
        if (!records.tangent_plane)
            return nullptr;
        const tangent_plane_record& p = *records.tangent_plane;
        return std::make_unique<tangent_plane>(ellipsoid, origin_of(p), false_origin_of(p, unit), p.scale,
                                               p.height * unit.factor, p.azimuth / degrees_per_radian);
    }
    case 15:
    case 16: return records.equidistant ? make_equidistant(*records.equidistant, ellipsoid, unit) : nullptr;
    // This type has no parameter record, so neither records nor unit is looked at.
    case 1000: return std::make_unique<plate_carree>(ellipsoid);
    default: return nullptr;
    }
}

// The origin, false origin (in the record's unit) and scale every parameter record holds.
struct projection_values {
    // Easting stands before northing here, but the parameter records declare northing first. Brace
    // initialisation of a record from these values has to swap them, and since all of them are
    // doubles the compiler will not notice a slip.
    double latitude, longitude, easting, northing, scale;
};

// The conic record of a conic projection kind (record type `type`), and the type the record
// says; 0 with a message for an orientation the record cannot hold.
std::int32_t format_conic(const map_projection& projection, std::int32_t type, const projection_values& v,
                          formatted_projection& out)
{
    bool negated_easting = false;
    if (type == 20) {
        // The west-orientated form (3) holds its false easting negated; turned back to
        // orientation 1 it computes as the plain one-parallel form, which type 5 says.
        const int orientation = projection.get_orientation();
        // The return of 0 comes before out.conic is filled, so a refused orientation leaves no
        // half-made record behind.
        if (orientation != 1 && orientation != 3) {
            out.messages.push_back("map_projection::orientation() returned unknown orientation:" +
                                   std::to_string(orientation));
            return 0;
        }
        // For orientation 3 a held false easting of -500000 is written as 500000. For orientation
        // 1 the value is kept as it is and only the type changes, from 20 to 5.
        negated_easting = orientation == 3;
        if (orientation == 1)
            type = 5;
    }
    // A Michigan scale equal to its ellipsoid scaling factor computes as scale 1.
    const double k = type == 22 && std::fabs(v.scale - 1.0000382) <= factor_tolerance ? 1.0 : v.scale;
    // Both parallels start at 0 and are filled in below according to the type; the order of the
    // initialisers is that of conic_record.
    conic_record p{0.0, 0.0, v.latitude, v.longitude, v.northing, negated_easting ? -v.easting : v.easting, k};
    // one parallel: the first carries the latitude of origin; Cassini has none
    if (type == 5 || type == 20) {
        // The second parallel stays 0 here. A latitude of origin of 46.5 gives a record with
        // parallels 46.5 and 0.
        p.parallel_1 = v.latitude;
    } else if (type != 8) {
        p.parallel_1 = projection.get_standard_parallel_1() * degrees_per_radian;
        p.parallel_2 = projection.get_standard_parallel_2() * degrees_per_radian;
    }
    out.conic = p;
    return type;
}

// The equidistant record's sphere: the projection's auxiliary sphere, else the survey sphere
// (or the mean earth radius).
double equidistant_radius(const map_projection& projection, coordinate_manager& manager)
{
    double radius = projection.get_auxiliary_sphere_radius();
    const geodetic_datum* survey = manager.get_survey_datum();
    const bool sphere = survey && survey->ellipsoid.flattening == 0.0 && survey->ellipsoid.semi_major_axis > 0.0;
    // Written as a negation so that a NaN radius also takes the fallback. A radius within 0.0001
    // of the survey sphere is replaced by the sphere's exact value, so 6371000.00005 on a sphere
    // of 6371000 is stored as 6371000 and make_equidistant recognises the same sphere on reading.
    if (!(radius > 0.0))
        radius = sphere ? survey->ellipsoid.semi_major_axis : 6371000.0;
    else if (sphere && std::fabs(radius - survey->ellipsoid.semi_major_axis) <= 0.0001)
        radius = survey->ellipsoid.semi_major_axis;
    return radius;
}

// The transverse Mercator record; the header gets its type (UTM north or south, south
// orientated, or by the false northing) and a UTM zone's name.
transverse_mercator_record format_transverse_mercator(const transverse_mercator& tm, const projection_values& v,
                                                      double false_northing, projection_record& header)
{
    transverse_mercator_record p;
    p.latitude = v.latitude;
    p.longitude = v.longitude;
    p.false_easting = v.easting;
    p.false_northing = v.northing;
    p.scale = v.scale;
    // The test for the derived class comes first, so a south-orientated projection is typed 23
    // whatever the UTM tests would say of its parameters.
    if (dynamic_cast<const transverse_mercator_south*>(&tm) != nullptr) {
        header.type = 23;
    } else if (tm.is_utm_north()) {
        header.type = 1;
        header.name = "Universal Transverse Mercator (North Hemisphere)";
    } else if (tm.is_utm_south()) {
        header.type = 2;
        header.name = "Universal Transverse Mercator (South Hemisphere)";
    } else {
        // The limit is in metres, which is why the false northing comes as a separate argument:
        // v.northing is in the record's unit, where 10000000 m would be about 32808399 with a
        // factor of 0.3048. A false northing of 0 gives type 3 and exactly 10000000 gives type 4.
        header.type = false_northing < 10000000.0 ? 3 : 4;
    }
    // The zone is derived from the central meridian in degrees; the other types keep the default
    // 0.
    if (header.type == 1 || header.type == 2)
        p.zone = utm_zone_from_longitude(p.longitude, true);
    return p;
}

}  // namespace

// Builds the projection completely before touching the manager, so every false return leaves the
// manager's projection and grid as they were. False means a missing header, survey datum or
// parameter record, or an unknown type.
bool parse_map_projection(const geodetic_records& records, coordinate_manager& manager,
                          const shift_model_lookup& lookup)
{
    if (!records.projection || !manager.has_survey_datum())
        return false;
    const geodetic_datum* survey = manager.get_survey_datum();
    if (survey == nullptr)
        return false;
    const projection_record& header = *records.projection;
    const unit_of_measure unit = projection_unit(header.unit_factor, parse_user_unit(records));
    std::unique_ptr<map_projection> made = make_map_projection(header.type, records, survey->ellipsoid, unit);
    if (!made)
        return false;
    made->set_name(header.name);
    made->set_linear_unit(unit);
    made->set_angle_unit(projection_angle_unit(manager.angular_unit()));
    made->set_authority(authority("EPSG", made->method_code()));
    // release() leaves `made` null, so the name, units and authority have to be set before this
    // line.
    manager.set_map_projection(made.release(), false);
    // The grid shift of these records, or none (a grid of an earlier set-up does not stay).
    std::string file;
    // Type 14 ignores the stored shift codes, since the type itself implies its grid. For the
    // others the file stays empty when a code is not positive or the catalogue has no entry, and
    // the last branch below then clears the grid.
    if (header.type != 14 && header.shift_model >= 1 && header.shift_method > 0)
        file = shift_model_file(header.shift_model, lookup);
    if (header.type == 14)
        manager.set_projection_grid(shift_rdnaptrans());
    else if (!file.empty())
        manager.set_projection_grid(projected_shift_grid(file + "E.BIN", file + "N.BIN"));
    else
        manager.set_projection_grid(nullptr, false);
    manager.set_item_name(4, header.name);
    return true;
}

// Fills the header and, where the type has one, the single parameter record that belongs to it.
// Success is told by `ok`, which is set in `finish` alone; messages are no sign of failure,
// because an unknown grid file adds one and the projection is still written.
formatted_projection format_map_projection(coordinate_manager& manager, const shift_file_lookup& lookup)
{
    formatted_projection out;
    projection_record header;
    // The header is copied into the result at this point, so its name, unit and shift codes must
    // be final before the call.
    const auto finish = [&](std::int32_t type) {
        header.type = type;
        out.header = header;
        out.ok = true;
        return out;
    };
    map_projection* projection = manager.get_map_projection();
    if (projection == nullptr) {
        out.messages.push_back(": coordinate_manager::get_map_projection() returned nullptr");
        return out;
    }
    if (manager.get_survey_datum() == nullptr) {
        out.messages.push_back(": coordinate_manager::get_survey_datum() returned nullptr");
        return out;
    }
    header.unit_factor = projection->get_linear_unit().factor;
    // The factor is a divisor below, so zero, negative and NaN values fall back to 1, that is
    // metres. It also means the writer never stores the 0 that the reader takes as the user unit.
    if (!(header.unit_factor > 0.0))
        header.unit_factor = 1.0;
    header.name = projection->name();
    format_shift_grid(manager, header, out.messages, lookup);
    // Leaves before any origin or scale is fetched, as type 1000 is read back without a parameter
    // record.
    if (projection->type_code() == four_cc("fppc"))
        return finish(1000);
    const std::uint32_t kind = projection->type_code();
    const coordinate_pair& origin = projection->get_origin();
    const coordinate_pair& false_origin = projection->get_false_origin();
    // Turns the projection's radians and metres into the record's degrees and length unit, the
    // inverse of origin_of and false_origin_of. A false easting of 500000 m with a factor of
    // 0.3048 becomes about 1640419.95.
    const projection_values values{origin.second * degrees_per_radian, origin.first * degrees_per_radian,
                                   false_origin.first / header.unit_factor, false_origin.second / header.unit_factor,
                                   projection->get_scale_factor()};
    const double latitude = values.latitude;
    const double longitude = values.longitude;
    const double easting = values.easting;
    const double northing = values.northing;
    const double scale = values.scale;
    // These kinds share the conic record, and each number is the type under which
    // make_map_projection reads it back. It is a first choice only, as format_conic may turn 20
    // into 5.
    const std::map<std::uint32_t, std::int32_t> conic_types = {
        {four_cc("fl1p"), 5},  {four_cc("fl1w"), 20}, {four_cc("fl2p"), 6}, {four_cc("fcas"), 8},
        {four_cc("faea"), 19}, {four_cc("fl2b"), 21}, {four_cc("fl2m"), 22}};
    if (const auto conic = conic_types.find(kind); conic != conic_types.end()) {
        const std::int32_t type = format_conic(*projection, conic->second, values, out);
        return type == 0 ? out : finish(type);
    }
    if (kind == four_cc("fnzm") || kind == four_cc("fapc")) {
        out.origin = origin_record{latitude, longitude, northing, easting, scale};
        return finish(kind == four_cc("fnzm") ? 11 : 17);
    }
    if (kind == four_cc("fmer")) {
        // The scale factor when the projection carries one, else the scale of its standard parallel.
        double k = scale;
        if (!projection->is_present(projection_parameter_scale_factor)) {
            const double e = ellipsoid::compute_eccentricity(projection->get_ellipsoid().inverse_flattening(), false);
            k = compute_m(projection->get_standard_parallel_1(), e);
        }
        // The record has no field for a standard parallel, so its effect has to travel in the
        // scale. With an origin latitude of 0 the reader then builds the plain form with this
        // scale.
        out.origin = origin_record{latitude, longitude, northing, easting, k};
        return finish(7);
    }
    if (kind == four_cc("flea")) {
        out.azimuthal = azimuthal_record{latitude, longitude, northing, easting, scale, 0.0};
        return finish(18);
    }
    if (kind == four_cc("fhom")) {
        const int variant = projection->get_variant();
        if (variant < 1 || variant > 3) {
            out.messages.push_back(": Unsupported projection grid variant encountered: " + std::to_string(variant));
            return out;
        }
        // The rectified angle precedes the azimuth in this record, while the constructors in
        // make_map_projection take the azimuth first.
        out.oblique_mercator = oblique_mercator_record{latitude,
                                                       longitude,
                                                       projection->get_rectified_grid_angle() * degrees_per_radian,
                                                       projection->get_azimuth() * degrees_per_radian,
                                                       northing,
                                                       easting,
                                                       scale};
        // Variants 2 and 3 are both stored as type 9, which is read back as variant_b.
        return finish(variant == 1 ? 13 : 9);
    }
    if (kind == four_cc("fost")) {
        // The last field must be 0: any other value would make the reader build a polar projection
        // for type 10.
        out.azimuthal = azimuthal_record{latitude, longitude, northing, easting, scale, 0.0};
        // The record is the same for both types; only the grid in the manager decides between
        // them.
        return finish(is_rdnaptrans(manager.projection_grid()) ? 14 : 10);
    }
    if (kind == four_cc("fpst")) {
        // Variant C puts the false origin on the standard parallel, which the record cannot say.
        const int variant = projection->get_variant();
        if (variant != 1 && variant != 2) {
            out.messages.push_back(": Unsupported projection variant encountered: " + std::to_string(variant));
            return out;
        }
        // The last field tells the reader which variant it has. Variant 1 repeats its origin
        // latitude there and keeps its scale, so 90 with 0.994 comes back with its scale at the
        // origin; variant 2 stores scale 1 with its standard parallel, so 70 comes back as the
        // parallel of true scale.
        out.azimuthal =
            variant == 1
                ? azimuthal_record{latitude, longitude, northing, easting, scale, latitude}
                : azimuthal_record{latitude, longitude, northing,
                                   easting,  1.0,       projection->get_standard_parallel_1() * degrees_per_radian};
        return finish(10);
    }
    if (kind == four_cc("ftan")) {
        // The height is a length and is divided by the unit factor like the false origin; the
        // reader multiplies it again. The record's azimuth field takes the rectified grid angle
        // here, not get_azimuth().
        out.tangent_plane = tangent_plane_record{latitude,
                                                 longitude,
                                                 projection->get_vertical_offset() / header.unit_factor,
                                                 projection->get_rectified_grid_angle() * degrees_per_radian,
                                                 northing,
                                                 easting,
                                                 scale};
        return finish(12);
    }
    if (kind == four_cc("feds")) {
        const int variant = projection->get_variant();
        if (variant < 2) {
            out.messages.push_back(": Unsupported projection variant encountered: " + std::to_string(variant));
            return out;
        }
        // The radius is found in the ellipsoid's own unit and divided only when stored, so the
        // comparison with the survey sphere is not affected by the projection's unit.
        const double radius = equidistant_radius(*projection, manager);
        out.equidistant = equidistant_record{latitude,
                                             longitude,
                                             northing,
                                             easting,
                                             scale,
                                             projection->get_standard_parallel_1() * degrees_per_radian,
                                             radius / header.unit_factor};
        return finish(16);
    }
    // Whatever tag was not handled above must be a transverse Mercator or a class derived from it.
    // A new projection kind needs its branch before this point, or it ends in the message below.
    auto* tm = dynamic_cast<transverse_mercator*>(projection);
    if (tm == nullptr) {
        out.messages.push_back("coordinate_manager::get_map_projection returned unknown map_projection.");
        return out;
    }
    // This call also sets the header's type and, for a UTM projection, replaces its name, so it
    // has to come before `finish` copies the header.
    out.transverse_mercator = format_transverse_mercator(*tm, values, false_origin.second, header);
    return finish(header.type);
}

}  // namespace Zel::geo2::db
