/*
 * Answers searches on the EPSG dataset: names to codes, CRS and transformation lookups, area
 * comparisons, and SQL text supplied by a caller. Name searches read maps held in the reader,
 * while most others send a statement through query and collect its rows in a lambda. The area
 * functions call load_areas first and then share area_by_code, where set_user_area also puts its
 * entry. A code of 0 stands for "nothing found", and a negative operation code means the stored
 * operation is to be applied backwards. query_codes differs from the rest: it prepares the
 * caller's text under an authorizer and runs it with a step limit.
 */
#include "geodesy-lib/epsg/dataset/EpsgDatasetReader.h"

#include "geodesy-lib/definitions/wkt/WktObject.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <string_view>

namespace Zel::geo2 {

// Hands back a reference to a member map, so no entries are copied and the reference is good only
// while the reader exists.
const std::map<std::string, epsg_code>& epsg_dataset_reader::catalogue(name_catalogue which) const
{
    switch (which) {
    case name_catalogue::vertical_datum: return vertical_datum_code_by_key;
    case name_catalogue::geodetic_datum: return geodetic_datum_code_by_key;
    case name_catalogue::geographic_2d: return geographic_2d_code_by_key;
    case name_catalogue::geocentric: return geocentric_code_by_key;
    case name_catalogue::projected: return projected_code_by_key;
    case name_catalogue::compound: return compound_code_by_key;
    case name_catalogue::vertical: return vertical_code_by_key;
    case name_catalogue::unit: return unit_code_by_key;
    case name_catalogue::meridian: return meridian_code_by_key;
    case name_catalogue::ellipsoid: return ellipsoid_code_by_key;
    case name_catalogue::method: return method_code_by_key;
    }
    // Reached only when the value matches none of the enumerators above; a reference has to be
    // returned even then.
    return method_code_by_key;
}

// Strips naming-style prefixes, normalises what is left with name_key and looks it up in the
// chosen catalogue. Returns 0 for an empty name, a closed connection or an unknown name. The
// catalogue's keys must have the form that name_key gives in mode 2, or the find misses.
epsg_code epsg_dataset_reader::code_for_name(name_catalogue which, const std::string& name) const
{
    if (name.empty() || !connection)
        return 0;
    std::string text = name;
    // One naming-style prefix of each kind: "Kx_", "D_", "GCS_".
    if (text.size() > 3 && text[0] == 'K' && text[2] == '_')
        text.erase(0, 3);
    // The three tests run in this order on whatever text remains, so "D_GCS_Abc" loses both
    // prefixes and becomes "Abc", while "GCS_D_Abc" loses just the first and becomes "D_Abc". The
    // size checks keep a name that is nothing but a prefix from being emptied.
    if (text.size() > 2 && text.rfind("D_", 0) == 0)
        text.erase(0, 2);
    if (text.size() > 4 && text.rfind("GCS_", 0) == 0)
        text.erase(0, 4);
    const std::map<std::string, epsg_code>& map = catalogue(which);
    const auto it = map.find(name_key("", text, 2));
    return it == map.end() ? 0 : it->second;
}

// Finds the compound CRS built from exactly this horizontal and vertical pair, or 0. The lambda
// overwrites code on each call, so with several matching rows the last one visited is returned.
epsg_code epsg_dataset_reader::compound_crs_code(epsg_code horizontal, epsg_code vertical)
{
    epsg_code code = 0;
    query("SELECT coord_ref_sys_code FROM epsg_coordinatereferencesystem WHERE coord_ref_sys_kind='compound' AND "
          "cmpd_horizcrs_code=? AND cmpd_vertcrs_code=?;",
          {horizontal, vertical}, [&](const epsg_row& r) { code = r.code(0); });
    return code;
}

// Finds the vertical CRS for a datum, narrowed by axis direction and unit where these map to a
// known coordinate system. A result is given only when it is unambiguous.
epsg_code epsg_dataset_reader::vertical_crs_code(epsg_code datum, const std::string& direction, epsg_code unit)
{
    epsg_code system = 0;
    // The match is exact and in capitals. Another spelling such as "up" leaves both flags false,
    // which for units 9001, 9002 and 9003 means the search goes by datum alone.
    const bool up = direction == "UP";
    const bool down = direction == "DOWN";
    // Picks the coordinate system from unit and direction: 9001 (metre) with "DOWN" gives 6498,
    // with "UP" 6499. Unit 9095 gives 6496 whatever the direction. Any other unit leaves system at
    // 0.
    if (unit == 9001)
        system = up ? 6499 : down ? 6498 : 0;
    else if (unit == 9002)
        system = up ? 1030 : down ? 6495 : 0;
    else if (unit == 9003)
        system = up ? 6497 : down ? 1043 : 0;
    else if (unit == 9095)
        system = 6496;
    std::vector<epsg_code> codes;
    const auto collect = [&codes](const epsg_row& r) { codes.push_back(r.code(0)); };
    if (system != 0)
        query("SELECT coord_ref_sys_code,coord_sys_code FROM epsg_coordinatereferencesystem WHERE datum_code=? AND "
              "coord_sys_code=?;",
              {datum, system}, collect);
    else
        query("SELECT coord_ref_sys_code,coord_sys_code FROM epsg_coordinatereferencesystem WHERE datum_code=?;",
              {datum}, collect);
    // Two or more candidates count as no answer, so that the caller doesn't get an arbitrary one
    // of several CRSs on the same datum.
    return codes.size() == 1 ? codes.front() : 0;
}

// Lists (CRS code, conversion code) pairs for projected CRSs on the given base whose conversion
// uses one of the wanted methods. Deprecated rows are dropped in the callback, and codes of 32767
// and above in the SQL.
std::vector<std::pair<epsg_code, epsg_code>>
epsg_dataset_reader::projected_crs_candidates(epsg_code base, const std::vector<epsg_code>& methods)
{
    std::vector<std::pair<epsg_code, epsg_code>> pairs;
    query("SELECT coord_ref_sys_code,projection_conv_code,deprecated FROM epsg_coordinatereferencesystem WHERE "
          "coord_ref_sys_kind='projected' AND source_geogcrs_code=? AND coord_ref_sys_code<32767;",
          {base}, [&](const epsg_row& r) {
              const epsg_code code = r.code(0);
              const epsg_code conversion = r.code(1);
              if (code == 0 || r.code(2) == 1)
                  return;
              // The method comes from the in-memory map rather than a join. A conversion missing
              // there gets method 0, which matches only if the caller lists 0; a method listed
              // twice yields its pair twice.
              const auto m = conversion_method_by_code.find(conversion);
              const epsg_code method = m == conversion_method_by_code.end() ? 0 : m->second;
              for (epsg_code wanted : methods)
                  if (wanted == method)
                      pairs.emplace_back(code, conversion);
          });
    return pairs;
}

// Brings a parameter table into one agreed form, in place, so that tables written in different
// styles can be compared. Only the first entry of methods decides the method-specific steps; with
// an empty list just the parallel swap and the azimuth copy are done.
void epsg_dataset_reader::normalise_projection_parameters(const std::vector<epsg_code>& methods,
                                                          std::map<std::string, double>& table)
{
    const auto p1 = table.find("standard_parallel_1");
    const auto p2 = table.find("standard_parallel_2");
    // Puts the smaller standard parallel first: 60 and 30 become 30 and 60. This comes before the
    // erase below, while both iterators are still valid.
    if (p1 != table.end() && p2 != table.end() && p2->second < p1->second)
        std::swap(p1->second, p2->second);
    if (!methods.empty()) {
        const epsg_code m = methods.front();
        if ((m == 9801 || m == 9804) && table.count("standard_parallel_1"))
            table.erase("standard_parallel_1");
        // Method 9820 uses the "of_center" names, so both origin keys are moved to them. The value
        // is read before the erase, because erasing invalidates the iterator.
        if (m == 9820) {
            for (const auto& [from, to] : {std::pair{"central_meridian", "longitude_of_center"},
                                           std::pair{"latitude_of_origin", "latitude_of_center"}}) {
                const auto it = table.find(from);
                if (it != table.end()) {
                    const double value = it->second;
                    table.erase(it);
                    table[to] = value;
                }
            }
        }
        // For these methods a table holding nothing but zeros, with any UNIT equal to 9001, is
        // replaced by one standard set of five entries. An empty table also passes the test and is
        // filled in. One non-zero value, such as a scale_factor of 1, keeps the table as it is.
        if (m == 9804 || m == 9805 || m == 1024) {
            bool all_zero = true;
            for (const auto& [key, value] : table)
                if (key == "UNIT" ? value != 9001.0 : value != 0.0)
                    all_zero = false;
            if (all_zero)
                table = {{"UNIT", 9001.0},
                         {"central_meridian", 0.0},
                         {"false_easting", 0.0},
                         {"false_northing", 0.0},
                         {"latitude_of_origin", 0.0}};
        }
    }
    // A missing rectified_grid_angle is taken to equal the azimuth; one already present is left
    // alone.
    const auto azimuth = table.find("azimuth");
    if (azimuth != table.end() && !table.count("rectified_grid_angle"))
        table["rectified_grid_angle"] = azimuth->second;
}

// Builds a PROJCS object from a parameter table. Returns false only for a null target, so true
// says that the object was assigned, not that the table made sense.
bool epsg_dataset_reader::projcs_from_parameters(const std::map<std::string, double>& table,
                                                 wkt::wkt_object* object) const
{
    if (!object)
        return false;
    std::string ignored;
    std::string parameters = parameters_to_wkt(table, ignored, true);
    // The list may end in a comma, which would leave an empty last item before the closing
    // bracket.
    if (!parameters.empty() && parameters.back() == ',')
        parameters.pop_back();
    *object = wkt::wkt_object("PROJCS[" + parameters + "]");
    return true;
}

// Collects transformations stored from source to target, then those stored the other way round,
// the latter as negative codes. Forward results therefore come first in the list.
std::vector<epsg_code> epsg_dataset_reader::transformations_between(epsg_code source, epsg_code target)
{
    std::vector<epsg_code> codes;
    const char* sql = "SELECT coord_op_code,coord_tfm_version,coord_op_accuracy,area_of_use_code,coord_op_method_code "
                      "FROM epsg_coordoperation WHERE coord_op_type='transformation' AND source_crs_code=? AND "
                      "target_crs_code=?;";
    query(sql, {source, target}, [&](const epsg_row& r) {
        if (r.code(0) != 0 && supported_transformation_methods().count(r.code(4)))
            codes.push_back(r.code(0));
    });
    // The same statement with its two CRS codes exchanged. Only 9603, 9606 and 9607 are accepted
    // here, as these methods can be run backwards by changing the signs of their parameters; other
    // methods are offered just in their stored direction.
    query(sql, {target, source}, [&](const epsg_row& r) {
        const epsg_code method = r.code(4);
        if (r.code(0) != 0 && (method == 9603 || method == 9606 || method == 9607))
            codes.push_back(-r.code(0));
    });
    return codes;
}

// Accepts the signed codes that transformations_between returns. The dataset is queried with the
// absolute value, while the WKT is built from the signed code so that the direction is kept.
epsg_dataset_reader::transformation_summary_text epsg_dataset_reader::transformation_summary(epsg_code code)
{
    transformation_summary_text summary;
    const epsg_code positive = std::llabs(code);
    query("SELECT coord_op_name,coord_tfm_version,area_of_use_code,coord_op_method_code,coord_op_accuracy,remarks,"
          "deprecated FROM epsg_coordoperation WHERE coord_op_type='transformation' AND coord_op_code=?;",
          {positive}, [&](const epsg_row& r) {
              summary.title = "EPSG Code " + std::to_string(positive) + " : " + r.text(0) + " : " + r.text(1);
              epsg_area area;
              if (find_area_by_code(r.code(2), area))
                  summary.area = area.name();
              summary.accuracy = format_number(r.real(4));
          });
    // The row callback always sets a title with fixed text in it, so an empty title means no row
    // was found and the summary is returned blank.
    if (!summary.title.empty()) {
        std::string ignored;
        summary.wkt = transformation_to_wkt(code, 0, ignored);
    }
    return summary;
}

// Gives the share of area a that is covered by area b, measured in square degrees, so the order of
// arguments matters. If a spans 0 to 10 both ways and b spans 0 to 20, the result is 1.0;
// exchanged, it is 100 / 400 = 0.25. A code of 0 means no restriction and gives 1.0, an unknown
// code 0.0.
double epsg_dataset_reader::area_overlap(epsg_code a, epsg_code b)
{
    load_areas();
    if (a == 0 || b == 0)
        return 1.0;
    const auto first = area_by_code.find(a);
    const auto second = area_by_code.find(b);
    if (first == area_by_code.end() || second == area_by_code.end())
        return 0.0;
    struct box {
        double west, south, east, north;
        double size() const { return (east - west) * (north - south); }
    };
    box b1{first->second.west, first->second.south, first->second.east, first->second.north};
    box b2{second->second.west, second->second.south, second->second.east, second->second.north};
    const auto overlap = [](const box& x, const box& y) {
        return x.west < y.east && y.west < x.east && x.south < y.north && y.south < x.north;
    };
    // Areas crossing the 180 degree meridian are stored with east above 180, so boxes that seem
    // apart are tried again 360 degrees lower. With a at 170 to 190 and b at -180 to -170, a moves
    // to -190 to -170, and at equal latitudes half of it is covered.
    if (!overlap(b1, b2)) {
        if (b1.east > 180.0) {
            b1.west -= 360.0;
            b1.east -= 360.0;
        }
        if (b2.east > 180.0) {
            b2.west -= 360.0;
            b2.east -= 360.0;
        }
        if (!overlap(b1, b2))
            return 0.0;
    }
    const box i{std::max(b1.west, b2.west), std::max(b1.south, b2.south), std::min(b1.east, b2.east),
                std::min(b1.north, b2.north)};
    // A box without width or height can still pass the overlap test when it lies inside the other
    // one, and b1.size() is the divisor below.
    if (b1.size() == 0.0 || b2.size() == 0.0)
        return 0.0;
    return i.size() / b1.size();
}

// Leaves both outputs untouched when the code is unknown, so the caller has to initialise them.
void epsg_dataset_reader::area_centre(epsg_code code, double& longitude, double& latitude)
{
    load_areas();
    const auto it = area_by_code.find(code);
    if (it == area_by_code.end())
        return;
    longitude = (it->second.west + it->second.east) / 2.0;
    latitude = (it->second.south + it->second.north) / 2.0;
    // Brings the centre of an area crossing 180 degrees back into range: 175 to 195 has its middle
    // at 185, which becomes -175.
    if (longitude > 180.0)
        longitude -= 360.0;
    else if (longitude < -180.0)
        longitude += 360.0;
}

// Registers the caller's area under the fixed code 100000, so that area_overlap and area_centre
// can use it like a dataset area. A second call replaces the first area.
void epsg_dataset_reader::set_user_area(double west, double east, double south, double north)
{
    load_areas();
    // West greater than east means that the area crosses 180 degrees: 170 to -170 is stored as 170
    // to 190, the form the other area functions expect.
    if (west > east)
        east += 360.0;
    epsg_area area("USER-DEFINED", west, east, south, north);
    area.set_authority("EPSG", 100000);
    area_by_code[100000] = area;
}

// Picks the most accurate vertical offset between two CRSs, searching both directions, and returns
// its value in metres. The transformation output is written before the value is looked up, so the
// return value decides whether the outputs may be used.
bool epsg_dataset_reader::find_vertical_offset(epsg_code first, epsg_code second, epsg_code& transformation,
                                               double& offset)
{
    if (!connection)
        return false;
    double best = 1000000.0;
    epsg_code code = 0;
    const char* sql = "SELECT coord_op_code,coord_op_accuracy FROM epsg_coordoperation WHERE source_crs_code=? AND "
                      "target_crs_code=? AND coord_op_method_code=9616;";
    // An accuracy of 0.0 is read as "not stated" and ranked as 999, behind real figures but still
    // below the starting 1000000. The comparison is strict, so on a tie this direction wins over
    // the reversed one searched next.
    query(sql, {second, first}, [&](const epsg_row& r) {
        const double accuracy = r.real(1) == 0.0 ? 999.0 : r.real(1);
        if (accuracy < best) {
            best = accuracy;
            code = r.code(0);
        }
    });
    query(sql, {first, second}, [&](const epsg_row& r) {
        const double accuracy = r.real(1) == 0.0 ? 999.0 : r.real(1);
        if (accuracy < best) {
            best = accuracy;
            code = -r.code(0);
        }
    });
    if (code == 0)
        return false;
    transformation = code;
    bool found = false;
    query("SELECT parameter_value,uom_code FROM epsg_coordoperationparamvalue WHERE coord_op_code=?;",
          {std::llabs(code)}, [&](const epsg_row& r) {
              double value = r.real(0);
              if (r.code(1) != 9001) {
                  unit_of_measure unit;
                  if (find_unit(r.code(1), unit))
                      value *= unit.factor;
              }
              // A negative code marks an operation stored from first to second, so its value
              // changes sign: 0.3 becomes -0.3.
              offset = code < 0 ? -value : value;
              found = true;
          });
    return found;
}

// Sorts all transformation codes into two lists, which are cleared first. The rows are gathered
// before they are sorted, so the lookups made for each row start after the main query has ended.
bool epsg_dataset_reader::list_transformations(std::vector<epsg_code>& horizontal, std::vector<epsg_code>& vertical)
{
    if (!connection)
        return false;
    horizontal.clear();
    vertical.clear();
    std::vector<std::array<epsg_code, 3>> rows;
    const bool ran = query("SELECT coord_op_code,source_crs_code,target_crs_code FROM epsg_coordoperation WHERE "
                           "coord_op_type='transformation';",
                           {}, [&](const epsg_row& r) {
                               if (r.code(0) != 0)
                                   rows.push_back({r.code(0), r.code(1), r.code(2)});
                           });
    for (const auto& [code, source, target] : rows) {
        // One vertical end is enough to put a transformation in the vertical list. The test asks
        // for the area code of a CRS of vertical kind and takes a non-zero answer as yes.
        const auto touches = [this](epsg_code crs) {
            return select_single_code("coord_ref_sys_code", crs, "area_of_use_code", epsg_table::crs,
                                      "COORD_REF_SYS_KIND='vertical'") != 0;
        };
        (touches(source) || touches(target) ? vertical : horizontal).push_back(code);
    }
    return ran;
}

namespace {

// Lets a caller's statement read the epsg_ tables and call functions, nothing else.
int read_only_authorizer(void*, int action, const char* first, const char* second, const char*, const char*)
{
    switch (action) {
    case SQLITE_SELECT: return SQLITE_OK;
    case SQLITE_READ:  // table, column
        return first && std::string_view(first).starts_with("epsg_") ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_FUNCTION:  // none, function
        return second && std::string_view(second) == "load_extension" ? SQLITE_DENY : SQLITE_OK;
    default: return SQLITE_DENY;
    }
}

// Virtual machine steps between progress calls, and the calls a caller's query may take.
constexpr int progress_period = 10000;
// Together with the period this allows about 10000 * 5000 = 50 million steps.
constexpr int progress_budget = 5000;

// A non-zero return makes SQLite stop the statement with SQLITE_INTERRUPT. The counter belongs to
// one query_codes call, so each query starts from zero.
int progress_guard(void* counter) { return ++*static_cast<int*>(counter) > progress_budget ? 1 : 0; }

}  // namespace

// Runs one read-only statement from the caller and appends the first column of each row to codes,
// which is not cleared. On a false return the reason is in the last error, and rows read before a
// failure stay in codes.
bool epsg_dataset_reader::query_codes(const std::string& sql, std::vector<epsg_code>& codes,
                                      const std::vector<epsg_code>& parameters)
{
    if (!connection) {
        set_last_error(SQLITE_MISUSE, nullptr, "");
        return false;
    }
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    // Authorization happens during the prepare, so the callback is set just around it. Left in
    // place, it would also judge the reader's own statements on this connection.
    sqlite3_set_authorizer(connection, &read_only_authorizer, nullptr);
    const int r = sqlite3_prepare_v2(connection, sql.c_str(), static_cast<int>(sql.size()), &statement, &tail);
    sqlite3_set_authorizer(connection, nullptr, nullptr);
    if (r != SQLITE_OK || !statement) {
        // Empty or comment-only text compiles without error but yields a null statement, so it
        // needs a message of its own.
        if (r == SQLITE_OK)
            set_last_error(SQLITE_MISUSE, nullptr, "no statement");
        else
            set_last_error(r, nullptr, sqlite3_errmsg(connection));
        sqlite3_finalize(statement);
        return false;
    }
    const std::string_view rest(tail ? tail : "");
    // Blanks and semicolons may follow the statement; anything else, even a trailing comment,
    // counts as a second one.
    const bool single = rest.find_first_not_of(" \t\r\n;") == std::string_view::npos;
    if (!single || !sqlite3_stmt_readonly(statement) ||
        sqlite3_bind_parameter_count(statement) != static_cast<int>(parameters.size())) {
        const char* why = !single                             ? "more than one statement"
                          : !sqlite3_stmt_readonly(statement) ? "not a query"
                                                              : "wrong number of parameters";
        set_last_error(SQLITE_MISUSE, nullptr, why);
        sqlite3_finalize(statement);
        return false;
    }
    // SQLite numbers parameters from 1, the vector from 0.
    for (std::size_t i = 0; i < parameters.size(); ++i)
        sqlite3_bind_int64(statement, static_cast<int>(i) + 1, parameters[i]);
    int progress = 0;
    sqlite3_progress_handler(connection, progress_period, &progress_guard, &progress);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW)
        codes.push_back(sqlite3_column_int64(statement, 0));
    // The handler holds a pointer to the local progress variable, so it has to be removed before
    // this function returns.
    sqlite3_progress_handler(connection, 0, nullptr, nullptr);
    sqlite3_finalize(statement);
    if (step != SQLITE_DONE) {
        set_last_error(step, nullptr, step == SQLITE_INTERRUPT ? "query too long" : "");
        return false;
    }
    return true;
}

}  // namespace Zel::geo2
