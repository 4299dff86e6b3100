/*
 * Answers lookups in the EPSG dataset, partly from maps held by the reader and partly by querying
 * the database. The area lookups use their map once load_areas has filled it and otherwise fall
 * back to a query. Code 0 stands for "none", both as argument and as result. Ellipsoids, meridians
 * and systems are found by name through keys made with name_key. The transformation search works
 * in layers: candidate rows are fetched once, filtered by method and overlap, scored, retried with
 * a lower overlap demand, and at last sought in the opposite direction.
 */
#include "geodesy-lib/epsg/dataset/EpsgDatasetReader.h"

#include "geodesy-lib/projections/Sexagesimal.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace Zel::geo2 {

namespace {

// area_of_row reads these columns by position, so their order is fixed. There is no semicolon at
// the end because the callers append either one or a WHERE clause.
const char* const area_columns =
    "SELECT area_code,area_name,area_south_bound_lat,area_north_bound_lat,area_west_bound_lon,area_east_bound_lon "
    "FROM epsg_area";

epsg_area area_of_row(const epsg_row& r)
{
    const double south = r.real(2);
    const double north = r.real(3);
    const double west = r.real(4);
    // West 170 with east -170 becomes 170 to 190, so the plain comparisons in area_holds work
    // across the date line too.
    double east = r.real(5);
    // An area across the antimeridian gets a continuous range.
    if (west > east)
        east += 360.0;
    epsg_area area(r.text(1), west, east, south, north);
    area.set_authority("EPSG", static_cast<int>(r.code(0)));
    return area;
}

// Points on the border count as inside. Nothing is wrapped here, so the longitude must already be
// in the same turn as the area; area_contains_point takes care of that.
bool area_holds(const epsg_area& a, double longitude, double latitude)
{
    return longitude >= a.west && longitude <= a.east && latitude >= a.south && latitude <= a.north;
}

}  // namespace

void epsg_dataset_reader::load_areas()
{
    // Tested outside call_once, so a call made without a connection does not use up the single run
    // and a later call can still load.
    if (!connection)
        return;
    std::call_once(areas_once, [this] {
        query((std::string(area_columns) + ";").c_str(), {}, [this](const epsg_row& r) {
            if (r.code(0) != 0)
                area_by_code[r.code(0)] = area_of_row(r);
        });
        // Set after the rows are stored; until then the lookups by code and by name go to the
        // database.
        areas_loaded = true;
    });
}

// A miss in the map is not final, since the query below still runs. The area is left as it was
// when the result is false.
bool epsg_dataset_reader::find_area_by_code(epsg_code code, epsg_area& area)
{
    if (areas_loaded) {
        const auto it = area_by_code.find(code);
        if (it != area_by_code.end()) {
            area = it->second;
            return true;
        }
    }
    bool found = false;
    query((std::string(area_columns) + " WHERE area_code=?;").c_str(), {code}, [&](const epsg_row& r) {
        if (r.code(0) == 0)
            return;
        area = area_of_row(r);
        found = true;
    });
    return found;
}

bool epsg_dataset_reader::find_area_by_name(const std::string& name, epsg_area& area)
{
    if (!connection)
        return false;
    if (areas_loaded) {
        // Aliases come before the dataset's own names and need the loaded map, because their codes
        // are resolved through it. Before load_areas has run, a word such as "CONUS" is searched
        // in the database literally.
        static const std::map<std::string, epsg_code> aliases{{"CONUS", 2374},
                                                              {"USA", 2374},
                                                              {"Corsica", 1327},
                                                              {"South Korea", 1135},
                                                              {"Nederland", 1172},
                                                              {"Noordzee", 2330},
                                                              {"Eastern USA", 2948},
                                                              {"Central USA", 2949},
                                                              {"Western USA", 2950},
                                                              {"Northern Ireland", 2530},
                                                              {"Earth", 1262},
                                                              {"PR/VI", 1335},
                                                              {"Republic of Ireland", 3744},
                                                              {"Great Britain", 2792}};
        const auto alias = aliases.find(name);
        if (alias != aliases.end()) {
            const auto it = area_by_code.find(alias->second);
            area = it == area_by_code.end() ? epsg_area() : it->second;
            return true;
        }
        // An area also answers to its name without the country, so "USA - Texas" is found as
        // "Texas". If two areas shorten to the same text, the first in map order wins.
        for (const auto& [code, cached] : area_by_code) {
            std::string shortened = cached.name();
            // The prefix is removed wherever it stands in the name, not just at the start. Each
            // erase shortens the text, so the inner loop comes to an end.
            for (const char* country : {"USA - ", "UK - ", "Canada - "})
                for (std::size_t p; (p = shortened.find(country)) != std::string::npos;)
                    shortened.erase(p, std::char_traits<char>::length(country));
            if (cached.name() == name || shortened == name) {
                area = cached;
                return true;
            }
        }
    }
    bool found = false;
    // The database is asked for the full name exactly as given; shortened names are known to the
    // loaded map alone.
    query_text((std::string(area_columns) + " WHERE area_name=?;").c_str(), name, [&](const epsg_row& r) {
        if (r.code(0) == 0)
            return;
        area = area_of_row(r);
        found = true;
    });
    return found;
}

// The area is filled as soon as the name is known, even when the point lies outside, so a false
// result alone does not tell an unknown name from a point outside.
bool epsg_dataset_reader::area_contains_point(const std::string& name, epsg_area& area, double longitude,
                                              double latitude)
{
    if (!find_area_by_name(name, area))
        return false;
    if (area_holds(area, longitude, latitude))
        return true;
    // Areas across the date line run past 180: longitude -175 misses an area of 170 to 190, but as
    // 185 it lies inside.
    if (longitude < 0.0)
        return area_holds(area, longitude + 360.0, latitude);
    // The opposite case, for input counted from 0 to 360: 190 becomes -170 and fits an area of
    // -180 to -160.
    if (longitude > 180.0)
        return area_holds(area, longitude - 360.0, latitude);
    return false;
}

bool epsg_dataset_reader::find_unit(epsg_code code, unit_of_measure& unit) const
{
    const auto it = unit_by_code.find(code);
    if (it == unit_by_code.end()) {
        // On a miss just the authority is reset to code 0; the other fields keep what the caller
        // had in them.
        unit.set_authority("EPSG", 0);
        return false;
    }
    unit = it->second;
    return true;
}

// The name counts only when the code is 0. With any other code it is ignored, even if that code
// turns out to be unknown. The ellipsoid is written only on success.
bool epsg_dataset_reader::find_ellipsoid(epsg_code code, const std::string& name, datum_ellipsoid& ellipsoid) const
{
    if (code == 0) {
        // The key must be formed the same way as the keys in the map, so the arguments of name_key
        // cannot be changed here alone.
        const auto k = ellipsoid_code_by_key.find(name_key("", name, 2));
        if (k == ellipsoid_code_by_key.end())
            return false;
        code = k->second;
    }
    const auto it = ellipsoid_by_code.find(code);
    if (it == ellipsoid_by_code.end())
        return false;
    ellipsoid = it->second;
    return true;
}

// Follows the same rule as find_ellipsoid: a nonzero code decides by itself, and the name serves
// for code 0.
bool epsg_dataset_reader::find_prime_meridian(epsg_code code, const std::string& name, datum_meridian& meridian) const
{
    if (code == 0) {
        const auto k = meridian_code_by_key.find(name_key("", name, 2));
        if (k == meridian_code_by_key.end())
            return false;
        code = k->second;
    }
    const auto it = meridian_by_code.find(code);
    if (it == meridian_by_code.end())
        return false;
    meridian = it->second;
    return true;
}

epsg_code epsg_dataset_reader::find_crs_code_by_name(const std::string& name) const
{
    std::string bare = name;
    // At most one prefix is removed. An empty prefix would match the start of any name and end the
    // loop with nothing removed, so it is passed over.
    for (const std::string& prefix : name_prefixes)
        if (!prefix.empty() && bare.rfind(prefix, 0) == 0) {
            bare.erase(0, prefix.size());
            break;
        }
    const std::string key = name_key("", bare, 2);
    // The order settles a name that several kinds share: geographic 2D wins over projected,
    // projected over compound, and so on. A stored code of 0 does not end the search.
    for (const auto* map : {&geographic_2d_code_by_key, &projected_code_by_key, &compound_code_by_key,
                            &vertical_code_by_key, &geocentric_code_by_key}) {
        const auto it = map->find(key);
        if (it != map->end() && it->second != 0)
            return it->second;
    }
    return 0;
}

epsg_code epsg_dataset_reader::find_projected_crs_by_zone(const std::string& zone, epsg_code geographic,
                                                          const std::string& projection, const std::string& unit) const
{
    const auto g = crs_name_by_code.find(geographic);
    if (g == crs_name_by_code.end())
        return 0;
    // Rebuilds the system's name from its parts: geographic code 4326 with projection "UTM" and
    // zone "32N" gives "WGS 84_UTM_zone_32N", which name_key then brings into the form of the
    // map's keys.
    std::string text = g->second;
    if (!projection.empty())
        text += "_" + projection;
    text += "_zone_" + zone;
    std::string u = unit;
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII text.
    std::transform(u.begin(), u.end(), u.begin(), [](unsigned char c) { return std::tolower(c); });
    // Only the two foot spellings become part of the name; a unit such as "m" is dropped. The
    // comparison is in lower case, but the unit is appended as the caller wrote it.
    if (u == "ftus" || u == "ft")
        text += "_" + unit;
    const auto it = projected_code_by_key.find(name_key("", text, 2));
    return it == projected_code_by_key.end() ? 0 : it->second;
}

// Gives the kind as the database spells it, for example "geographic 2D", and an empty string for
// an unknown code.
std::string epsg_dataset_reader::get_crs_kind(epsg_code code)
{
    std::string kind;
    query("SELECT coord_ref_sys_kind FROM epsg_coordinatereferencesystem WHERE coord_ref_sys_code=?;", {code},
          [&](const epsg_row& r) { kind = r.text(0); });
    return kind;
}

epsg_code epsg_dataset_reader::get_crs_area_code(epsg_code code)
{
    if (code == 0)
        return 0;
    epsg_code area = 0;
    // The rows are counted so that a code with no row, or with more than one, gives 0 instead of
    // the area of whichever row came last.
    int rows = 0;
    query("SELECT area_of_use_code FROM epsg_coordinatereferencesystem WHERE coord_ref_sys_code=?;", {code},
          [&](const epsg_row& r) {
              area = r.code(0);
              ++rows;
          });
    return rows == 1 ? area : 0;
}

epsg_code epsg_dataset_reader::get_datum_realization_epoch(epsg_code code)
{
    if (code == 0 || !connection)
        return 0;
    epsg_code epoch = 0;
    // As with the area code, the value counts only if it comes from a single row.
    int rows = 0;
    query("SELECT realization_epoch FROM epsg_datum WHERE datum_code=?;", {code}, [&](const epsg_row& r) {
        epoch = r.code(0);
        ++rows;
    });
    return rows == 1 ? epoch : 0;
}

void epsg_dataset_reader::angular_unit_codes(std::vector<epsg_code>& codes)
{
    codes.clear();
    // Keyed by name, so the codes come out in the order of the keys and not by number. If two
    // units share a key, the later row replaces the earlier.
    std::map<std::string, epsg_code> keys;
    // Both bounds are exclusive, so the codes 9101 to 9106 can appear.
    query("SELECT uom_code,unit_of_meas_name FROM epsg_unitofmeasure WHERE target_uom_code=9101 AND uom_code>9100 "
          "AND uom_code<9107;",
          {}, [&](const epsg_row& r) {
              if (!r.text(1).empty())
                  keys[name_key("", r.text(1), 2)] = r.code(0);
          });
    for (const auto& [key, code] : keys)
        codes.push_back(code);
}

void epsg_dataset_reader::linear_unit_codes(std::vector<epsg_code>& codes)
{
    codes.clear();
    std::map<std::string, epsg_code> keys;
    // The same scheme as for the angular units, here for codes 9001 to 9099.
    query("SELECT uom_code,unit_of_meas_name FROM epsg_unitofmeasure WHERE target_uom_code=9001 AND uom_code>9000 "
          "AND uom_code<9100;",
          {}, [&](const epsg_row& r) {
              if (!r.text(1).empty())
                  keys[name_key("", r.text(1), 2)] = r.code(0);
          });
    // Unlike the angular list, this one keeps just the units present in unit_by_code, so find_unit
    // succeeds for the codes it returns.
    for (const auto& [key, code] : keys)
        if (unit_by_code.count(code))
            codes.push_back(code);
}

// Without a row in the history table the text is left as it was and the result is 0.
double epsg_dataset_reader::get_dataset_version(std::string& text)
{
    double version = 0.0;
    query("SELECT version_date,version_number FROM epsg_versionhistory WHERE version_history_code=(SELECT "
          "MAX(version_history_code) FROM epsg_versionhistory);",
          {}, [&](const epsg_row& r) {
              text = "EPSG Geodetic Database v" + r.text(1) + ", Release Date: " + r.text(0);
              char* end = nullptr;
              // A named copy, because end points into its buffer and is compared with it after the
              // conversion.
              const std::string number = r.text(1);
              // Reads the leading number and stops at the first character that does not fit:
              // "9.8.6" gives 9.8, and text that does not begin with a number gives 0.
              version = std::strtod(number.c_str(), &end);
              if (end == number.c_str())
                  version = 0.0;
          });
    return version;
}

// Asks the database and not crs_name_by_code, so it does not depend on what that map holds. An
// unknown code gives an empty string.
std::string epsg_dataset_reader::crs_name(epsg_code code)
{
    std::string name;
    query("SELECT coord_ref_sys_name FROM epsg_coordinatereferencesystem WHERE coord_ref_sys_code=?;", {code},
          [&](const epsg_row& r) { name = r.text(0); });
    return name;
}

// An empty result can mean an unknown code as well as an empty name in the table.
std::string epsg_dataset_reader::coordinate_system_name(epsg_code code)
{
    std::string name;
    query("SELECT coord_sys_name FROM epsg_coordinatesystem WHERE coord_sys_code=?;", {code},
          [&](const epsg_row& r) { name = r.text(0); });
    return name;
}

// Expects lower case, which unit_code_of_word provides. The tests go from exact to loose: plain
// "ft" is settled as 9002 before the looser test, which wants a foot word together with "us", as
// in "us survey foot", and gives 9003.
epsg_code epsg_dataset_reader::unit_code_from_name(const std::string& name)
{
    if (name == "meter" || name == "m" || name == "meters" || name == "metres")
        return 9001;
    if (name == "feet" || name == "ft" || name == "foot")
        return 9002;
    if ((contains(name, "feet") || contains(name, "ft") || contains(name, "foot")) && contains(name, "us"))
        return 9003;
    if (name == "degrees" || name == "degs" || name == "deg")
        return 9102;
    // Matches inside longer words as well, so "grads" and "gradian" both give 9105.
    if (contains(name, "grad"))
        return 9105;
    return 0;
}

epsg_code epsg_dataset_reader::unit_code_of_word(const std::string& name) const
{
    std::string key = name;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    // The built-in words are tried first, so they win over a dataset unit of the same name.
    if (const epsg_code code = unit_code_from_name(key))
        return code;
    // Unlike the steps before and after it, this lookup uses the name in the case the caller gave.
    const auto named = unit_code_by_name.find(name);
    if (named != unit_code_by_name.end())
        return named->second;
    // Serves words that the first two steps leave open: "KM", if the dataset has no unit of that
    // spelling, is looked up as "km" and gives 9036.
    static const std::map<std::string, epsg_code> common{{"metre", 9001},  {"ftus", 9003}, {"us survey foot", 9003},
                                                         {"ftcla", 9005},  {"km", 9036},   {"kilometre", 9036},
                                                         {"degree", 9102}, {"gon", 9106},  {"rad", 9101},
                                                         {"radian", 9101}};
    const auto it = common.find(key);
    return it == common.end() ? 0 : it->second;
}

std::string epsg_dataset_reader::wkt_projection_name(epsg_code method) const
{
    // Several methods share one WKT name, for example 9810, 9829 and 9830, so the name does not
    // lead back to a single method code.
    static const std::map<epsg_code, const char*> names{{1024, "Popular_Visualisation_Pseudo_Mercator"},
                                                        {1026, "Popular_Visualisation_Pseudo_Mercator"},
                                                        {1027, "Lambert_Azimuthal_Equal_Area"},
                                                        {9820, "Lambert_Azimuthal_Equal_Area"},
                                                        {1028, "Equidistant_Cylindrical"},
                                                        {9842, "Equidistant_Cylindrical"},
                                                        {1029, "Equidistant_Cylindrical_Spherical"},
                                                        {9823, "Equidistant_Cylindrical_Spherical"},
                                                        {1051, "Lambert_Conformal_Conic_2SP_Michigan"},
                                                        {9801, "Lambert_Conformal_Conic_1SP"},
                                                        {9802, "Lambert_Conformal_Conic_2SP"},
                                                        {9803, "Lambert_Conformal_Conic_2SP_Belgium"},
                                                        {9804, "Mercator_1SP"},
                                                        {9805, "Mercator_2SP"},
                                                        {9806, "Cassini_Soldner"},
                                                        {9807, "Transverse_Mercator"},
                                                        {9824, "Transverse_Mercator"},
                                                        {9808, "Transverse_Mercator_South_Orientated"},
                                                        {9809, "Oblique_Stereographic"},
                                                        {9810, "Polar_Stereographic"},
                                                        {9829, "Polar_Stereographic"},
                                                        {9830, "Polar_Stereographic"},
                                                        {9811, "New_Zealand_Map_Grid"},
                                                        {9812, "Hotine_Oblique_Mercator"},
                                                        {9813, "Oblique_Mercator"},
                                                        {9815, "Oblique_Mercator"},
                                                        {9818, "Polyconic"},
                                                        {9822, "Albers_Conic_Equal_Area"},
                                                        {9825, "Plate_Carree"},
                                                        {9826, "Lambert_Conformal_Conic_1SP_West"}};
    // The bounds are the lowest and highest codes of the table. An entry added outside them would
    // not be found until they are widened.
    if (method >= 1024 && method <= 9842) {
        const auto it = names.find(method);
        if (it != names.end())
            return it->second;
    }
    // Methods without an entry take their name from the dataset, reshaped by name_key. An unknown
    // method gives an empty string.
    const auto name = method_name_by_code.find(method);
    return name == method_name_by_code.end() ? std::string() : name_key("", name->second, 4);
}

std::string epsg_dataset_reader::projection_display_name(epsg_code method) const
{
    // Looked up first, because it separates variants that the WKT names merge: 9829 is "Polar
    // Stereographic Variant B" here but plain "Polar_Stereographic" in WKT.
    static const std::map<epsg_code, const char*> names{{1044, "Mercator Variant C"},
                                                        {9810, "Polar Stereographic Variant A"},
                                                        {9829, "Polar Stereographic Variant B"},
                                                        {9830, "Polar Stereographic Variant C"},
                                                        {9826, "Lambert Conformal Conic 1SP WEST"}};
    const auto it = names.find(method);
    if (it != names.end())
        return it->second;
    std::string name = wkt_projection_name(method);
    // Turns a WKT name into readable text, so "Mercator_1SP" becomes "Mercator 1SP".
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}

std::string epsg_dataset_reader::projection_parameter_key(epsg_code parameter)
{
    // Different methods number the same role differently, so 8801, 8821 and 8828 share one key. If
    // one operation held two of them, the later row would replace the earlier one in
    // operation_parameters.
    static const std::map<epsg_code, const char*> keys{{8801, "latitude_of_origin"},
                                                       {8821, "latitude_of_origin"},
                                                       {8828, "latitude_of_origin"},
                                                       {8802, "central_meridian"},
                                                       {8822, "central_meridian"},
                                                       {8833, "central_meridian"},
                                                       {1038, "scale_factor"},
                                                       {8805, "scale_factor"},
                                                       {8815, "scale_factor"},
                                                       {8819, "scale_factor"},
                                                       {8806, "false_easting"},
                                                       {8816, "false_easting"},
                                                       {8826, "false_easting"},
                                                       {8807, "false_northing"},
                                                       {8817, "false_northing"},
                                                       {8827, "false_northing"},
                                                       {8811, "latitude_of_center"},
                                                       {8812, "longitude_of_center"},
                                                       {8813, "azimuth"},
                                                       {8814, "rectified_grid_angle"},
                                                       {8818, "pseudo_standard_parallel_1"},
                                                       {8823, "standard_parallel_1"},
                                                       {8832, "standard_parallel_1"},
                                                       {8824, "standard_parallel_2"},
                                                       {8829, "longitude_of_origin"},
                                                       {8830, "initial_longitude"},
                                                       {8831, "zone_width"}};
    // As with the projection names, these are the lowest and highest codes of the table. An empty
    // result makes operation_parameters leave the parameter out.
    if (parameter < 1038 || parameter > 8833)
        return "";
    const auto it = keys.find(parameter);
    return it == keys.end() ? std::string() : it->second;
}

// Angles in a known unit are returned in degrees. Lengths stay in their own unit, whose code is
// stored under "UNIT", so a reader must use that entry to interpret them.
std::map<std::string, double> epsg_dataset_reader::operation_parameters(epsg_code operation)
{
    std::map<std::string, double> table;
    epsg_code linear_unit = 0;
    query("SELECT parameter_code,parameter_value,uom_code FROM epsg_coordoperationparamvalue WHERE coord_op_code=?",
          {operation}, [&](const epsg_row& r) {
              const epsg_code parameter = r.code(0);
              if (parameter == 0)
                  return;
              double value = r.real(1);
              const epsg_code unit = r.code(2);
              if (unit == 9110) {
                  // The tiny relative increase moves the value away from zero. Packed digits are
                  // cut apart by truncation, and a number held just below a whole minute or second
                  // would otherwise lose one.
                  value = sexagesimal_to_degrees(value + value * 5e-16);
              } else if (unit == 9121) {
                  // DDDMMSS.sss: packed without the decimal point after the degrees.
                  value += value * 5e-16;
                  // The sign is split off so that truncation works on the magnitude and a value
                  // under one degree keeps its sign: -3000 is 0 degrees 30 minutes and gives -0.5.
                  const double sign = value < 0 ? -1.0 : 1.0;
                  const double v = std::fabs(value);
                  // For example, 1203045.5 gives 120 degrees, 30 minutes and 45.5 seconds, which
                  // is about 120.51264 degrees.
                  const double degrees = std::trunc(v / 10000.0);
                  const double minutes = std::trunc(v / 100.0) - degrees * 100.0;
                  const double seconds = v - degrees * 10000.0 - minutes * 100.0;
                  value = sign * (degrees + minutes / 60.0 + seconds / 3600.0);
              } else if (const auto u = unit_by_code.find(unit); u != unit_by_code.end()) {
                  // Every length unit of the dataset counts, not only codes 9001 to 9099 (chains
                  // are 93xx); other angle units (grads) are written in degrees.
                  if (u->second.kind == 1 || (unit >= 9001 && unit <= 9099))
                      linear_unit = unit;
                  // The quotient works because both factors refer to the same base: a unit with
                  // 0.9 of the degree's factor turns 50 into 45. Without a usable degree entry the
                  // value stays unconverted.
                  const auto degree = unit_by_code.find(9102);
                  if (u->second.kind == 2 && degree != unit_by_code.end() && degree->second.factor != 0.0)
                      value = value * u->second.factor / degree->second.factor;
              } else if (unit >= 9001 && unit <= 9099) {
                  // A length unit missing from unit_by_code is still reported by its code.
                  linear_unit = unit;
              }
              const std::string key = projection_parameter_key(parameter);
              if (!key.empty())
                  table[key] = value;
          });
    // An operation without a length has no "UNIT" entry, so readers must allow for its absence.
    // The table holds doubles, which represent codes of this size exactly.
    if (linear_unit != 0)
        table["UNIT"] = static_cast<double>(linear_unit);
    return table;
}

std::vector<epsg_dataset_reader::transformation_candidate>
epsg_dataset_reader::transformation_candidates(epsg_code source, epsg_code target)
{
    std::vector<transformation_candidate> rows;
    // A code of 0 leaves that side of the search open. With both sides open there is nothing to
    // select by, so no query is made.
    if (source == 0 && target == 0)
        return rows;
    // The positions fit the column lists of the queries below, which therefore must keep the same
    // order.
    const auto collect = [&rows](const epsg_row& r) {
        rows.push_back({r.code(0), r.text(1), r.real(2), r.code(3), r.code(4)});
    };
    // A source with a rotated counterpart is searched under both codes, so operations recorded for
    // either of them become candidates.
    const auto rotated = rotated_crs_by_source.find(source);
    if (source != 0 && rotated != rotated_crs_by_source.end()) {
        query("SELECT coord_op_code,coord_tfm_version,coord_op_accuracy,area_of_use_code,coord_op_method_code,"
              "deprecated FROM epsg_coordoperation WHERE coord_op_type='transformation' AND (source_crs_code=? OR "
              "source_crs_code=?) AND target_crs_code=?;",
              {source, rotated->second, target}, collect);
    } else if (source != 0 && target != 0) {
        query("SELECT coord_op_code,coord_tfm_version,coord_op_accuracy,area_of_use_code,coord_op_method_code,"
              "deprecated FROM epsg_coordoperation WHERE coord_op_type='transformation' AND source_crs_code=? AND "
              "target_crs_code=?;",
              {source, target}, collect);
    } else if (source != 0) {
        query("SELECT coord_op_code,coord_tfm_version,coord_op_accuracy,area_of_use_code,coord_op_method_code,"
              "deprecated FROM epsg_coordoperation WHERE coord_op_type='transformation' AND source_crs_code=?;",
              {source}, collect);
    } else {
        query("SELECT coord_op_code,coord_tfm_version,coord_op_accuracy,area_of_use_code,coord_op_method_code,"
              "deprecated FROM epsg_coordoperation WHERE coord_op_type='transformation' AND target_crs_code=?;",
              {target}, collect);
    }
    return rows;
}

epsg_code epsg_dataset_reader::best_transformation(const std::vector<transformation_candidate>& rows, epsg_code area,
                                                   int selection, std::string& version, double threshold)
{
    // Any selection other than 1 or 2 falls to the parametric methods.
    const std::set<epsg_code>& methods = selection == 2   ? helmert_methods()
                                         : selection == 1 ? supported_transformation_methods()
                                                          : parametric_methods();
    double best_score = 1000000.0;
    epsg_code best = 0;
    for (const transformation_candidate& c : rows) {
        if (c.code == 0 || !methods.count(c.method))
            continue;
        // An overlap equal to the threshold is rejected, and through the negated form so is one
        // that is not a number.
        if (!(area_overlap(area, c.area) > threshold))
            continue;
        // Lower scores win. An accuracy of 0 is treated as unstated and scored as 999, so it does
        // not pass for a perfect one.
        double score = c.accuracy == 0.0 ? 999.0 : c.accuracy;
        // An exact area match outweighs accuracy: with unstated accuracy it scores 999 - 999 = 0
        // and still beats an accuracy of 1 from another area, and with accuracy 5 it scores -994.
        if (area != 0 && c.area == area)
            score -= 999.0;
        // On a tie the earlier row stays, and the queries ask for no particular order. The version
        // changes together with the code and keeps the caller's text when nothing fits.
        if (score < best_score) {
            best_score = score;
            best = c.code;
            version = c.version;
        }
    }
    return best;
}

// Makes a single pass with the caller's threshold, without the step-by-step loosening of
// find_transformation.
epsg_code epsg_dataset_reader::find_transformation_in_area(epsg_code source, epsg_code target, epsg_code area,
                                                           int selection, std::string& version, double threshold)
{
    return best_transformation(transformation_candidates(source, target), area, selection, version, threshold);
}

epsg_code epsg_dataset_reader::find_transformation(epsg_code source, epsg_code target, epsg_code area, int selection,
                                                   std::string& version)
{
    // One query; the passes with falling overlap thresholds run on its rows.
    const std::vector<transformation_candidate> rows = transformation_candidates(source, target);
    // Overlap comes before accuracy: a row with overlap 0.8 and accuracy 10 wins in the first pass
    // over one with overlap 0.3 and accuracy 1. The last threshold lies below zero, so even an
    // overlap of 0 is accepted.
    for (double threshold : {0.75, 0.25, -1.0})
        if (const epsg_code code = best_transformation(rows, area, selection, version, threshold))
            return code;
    return 0;
}

epsg_code epsg_dataset_reader::find_transformation_either_way(epsg_code source, epsg_code target, epsg_code area,
                                                              int selection, std::string& version)
{
    // A forward hit ends the search, even if an operation in the opposite direction would score
    // better.
    if (const epsg_code code = find_transformation(source, target, area, selection, version))
        return code;
    // Found from target to source: the caller must apply it in reverse.
    return -find_transformation(target, source, area, selection, version);
}

}  // namespace Zel::geo2
