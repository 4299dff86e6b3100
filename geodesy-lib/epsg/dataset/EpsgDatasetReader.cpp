/*
 * Keeps one read-only SQLite connection to the dataset and copies its small tables into in-memory
 * maps, keyed by code and by normalised name. Construction runs load(), which calls open() and
 * then fills the maps in a fixed order. Queries made through query() and query_text() borrow a
 * statement from a shared cache and hand each row to a callback, while the row look-ups that
 * return a statement prepare their own. Failures are written to error_text, which the next failure
 * overwrites. Rebuilding first drops the connection and its statements, then runs SQL scripts into
 * a separate temporary database that replaces the old file at the end.
 */
#include "geodesy-lib/epsg/dataset/EpsgDatasetReader.h"

#include "geodesy-lib/definitions/CoordinateKinds.h"
#include "geodesy-lib/operations/Coordinate.h"
#include "geodesy-lib/epsg/dataset/EpsgText.h"

#include "geodesy-lib/projections/Sexagesimal.h"
#include "platform/FileReplace.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>

namespace Zel::geo2 {

namespace {

std::string lower(std::string text)
{
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
    // plain char above 127 can be.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// SQLite reads a NULL integer column as 0, so a missing reference arrives as code 0, the value
// used throughout for "no code".
epsg_code epsg_row::code(int column) const { return static_cast<epsg_code>(sqlite3_column_int(statement, column)); }

double epsg_row::real(int column) const { return sqlite3_column_double(statement, column); }

// The text SQLite returns stays valid only until the next step, reset or finalise, hence the copy.
// A NULL column gives an empty string.
std::string epsg_row::text(int column) const
{
    const unsigned char* t = sqlite3_column_text(statement, column);
    return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
}

const std::set<epsg_code>& helmert_methods()
{
    static const std::set<epsg_code> set{1031, 1032, 1033, 9603, 9606, 9607};
    return set;
}

const std::set<epsg_code>& parametric_methods()
{
    static const std::set<epsg_code> set{1063, 9603, 9606, 9607, 9619, 9620, 9636,
                                         1031, 1032, 1033, 1034, 1053, 1056, 1061};
    return set;
}

// The parametric methods plus the three grid methods that is_not_grid_method() names. The set is
// built once, on the first call, by the immediately invoked lambda.
const std::set<epsg_code>& supported_transformation_methods()
{
    static const std::set<epsg_code> set = [] {
        std::set<epsg_code> s = parametric_methods();
        s.insert({9613, 9614, 9615});
        return s;
    }();
    return set;
}

// Tests the same three codes that supported_transformation_methods() adds to the parametric set,
// so the two lists have to change together.
bool epsg_dataset_reader::is_not_grid_method(epsg_code method)
{
    return method != 9613 && method != 9614 && method != 9615;
}

epsg_dataset_reader::epsg_dataset_reader(std::string path) : dataset_path(std::move(path))
{
    // Backslashes become slashes, so path() may differ from the text passed in.
    std::replace(dataset_path.begin(), dataset_path.end(), '\\', '/');
    fill_builtin_tables();
    // A dataset that does not open leaves the object constructed but empty: is_loaded() is then
    // false and dataset_problem() gives the reason.
    load();
}

epsg_dataset_reader::~epsg_dataset_reader() { close(); }

void epsg_dataset_reader::open()
{
    // An open connection is kept, so repeated calls cost nothing. An empty path returns without
    // touching error_text.
    if (connection || dataset_path.empty())
        return;
    sqlite3* handle = nullptr;
    const int r = sqlite3_open_v2(dataset_path.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr);
    if (r == SQLITE_OK) {
        // A file that is not a database opens without complaint; the first read tells.
        sqlite3_stmt* probe = nullptr;
        // Preparing is enough, without a step, because SQLite has to read the schema from the file
        // to compile the statement.
        const int p = sqlite3_prepare_v2(handle, "SELECT COUNT(*) FROM sqlite_master;", -1, &probe, nullptr);
        sqlite3_finalize(probe);
        if (p == SQLITE_OK) {
            // The file is never written while the program reads it: keep the shared lock, so
            // that a query does not take the lock and check the file again each time.
            sqlite3_exec(handle, "PRAGMA locking_mode=EXCLUSIVE;", nullptr, nullptr, nullptr);
            // The member is set only after the probe has passed, so a non-null connection means a
            // file SQLite could read as a database.
            connection = handle;
            return;
        }
        set_last_error(p, nullptr, sqlite3_errmsg(handle));
    } else {
        set_last_error(r, nullptr, "");
    }
    // SQLite usually hands back a handle even when opening fails, and it must still be closed.
    // Closing a null handle does nothing.
    sqlite3_close_v2(handle);
    connection = nullptr;
}

// The checks run from the most basic cause to the most specific, and the first that applies is
// returned. The connection is only used, never opened here, so the answer describes the state left
// by the last open() or close().
std::string epsg_dataset_reader::dataset_problem() const
{
    if (dataset_path.empty())
        return "the file is not among the set-up files";
    std::error_code ec;
    if (!connection && !std::filesystem::exists(dataset_path, ec))
        return "the file does not exist";
    if (!connection)
        return "it cannot be opened as a database (" + error_text + ")";
    // The first table the catalogues are filled from tells whether this is the dataset.
    sqlite3_stmt* probe = nullptr;
    int r = sqlite3_prepare_v2(connection, "SELECT COUNT(*) FROM epsg_unitofmeasure;", -1, &probe, nullptr);
    std::string problem;
    // The step result is stored back into r, so that the message below names the call that failed,
    // be it the prepare or the step.
    if (r == SQLITE_OK && (r = sqlite3_step(probe)) == SQLITE_ROW) {
        if (sqlite3_column_int64(probe, 0) == 0)
            problem = "it holds no units of measure";
    } else {
        problem = std::string("it holds no readable EPSG tables (") + result_code_name(r) + " : " +
                  sqlite3_errmsg(connection) + ")";
    }
    sqlite3_finalize(probe);
    return problem;
}

// Finalises the cached statements before closing, since a connection closed with statements
// outstanding lives on until they are gone. The catalogues and the loaded flag stay, so look-ups
// in memory still answer afterwards. Calling it twice is harmless.
void epsg_dataset_reader::close()
{
    for (auto& [text, cached] : statements)
        sqlite3_finalize(cached.statement);
    statements.clear();
    if (connection)
        sqlite3_close_v2(connection);
    connection = nullptr;
}

// The keys are SQLite's primary result codes, except 1000, which this class uses for its own file
// failures. A code not in the table gives "UNKNOWN_ERROR".
std::string epsg_dataset_reader::result_code_name(int code)
{
    static const std::map<int, const char*> names{
        {0, "SQLITE_OK"},        {1, "SQLITE_ERROR"},     {2, "SQLITE_INTERNAL"},  {3, "SQLITE_PERM"},
        {4, "SQLITE_ABORT"},     {5, "SQLITE_BUSY"},      {6, "SQLITE_LOCKED"},    {7, "SQLITE_NOMEM"},
        {8, "SQLITE_READONLY"},  {9, "SQLITE_INTERRUPT"}, {10, "SQLITE_IOERR"},    {11, "SQLITE_CORRUPT"},
        {12, "SQLITE_NOTFOUND"}, {13, "SQLITE_FULL"},     {14, "SQLITE_CANTOPEN"}, {15, "SQLITE_PROTOCOL"},
        {16, "SQLITE_EMPTY"},    {17, "SQLITE_SCHEMA"},   {18, "SQLITE_TOOBIG"},   {19, "SQLITE_CONSTRAINT"},
        {20, "SQLITE_MISMATCH"}, {21, "SQLITE_MISUSE"},   {22, "SQLITE_NOLFS"},    {23, "SQLITE_AUTH"},
        {24, "SQLITE_FORMAT"},   {25, "SQLITE_RANGE"},    {100, "SQLITE_ROW"},     {101, "SQLITE_DONE"},
        {1000, "FILE_ERROR"}};
    const auto it = names.find(code);
    return it == names.end() ? "UNKNOWN_ERROR" : it->second;
}

// Replaces the previous text and joins the parts that are present with " : ". Code 1 with the
// message "no such table: x" and no context gives "SQLITE_ERROR : no such table: x".
void epsg_dataset_reader::set_last_error(int code, const char* message, const std::string& context)
{
    error_text = result_code_name(code);
    if (message)
        error_text += std::string(" : ") + message;
    if (!context.empty())
        error_text += " : " + context;
}

// Each successful call has to be paired with release() using the same SQL text. The cache is keyed
// by that text, and the busy flag marks a statement still being stepped.
sqlite3_stmt* epsg_dataset_reader::statement_for(const char* sql)
{
    if (!connection) {
        // As SQLite answers a statement prepared on no connection.
        set_last_error(SQLITE_MISUSE, nullptr, "");
        return nullptr;
    }
    // The map has a transparent comparator, so the search by string_view needs no temporary
    // std::string.
    const auto it = statements.find(std::string_view(sql));
    if (it != statements.end() && !it->second.busy) {
        it->second.busy = true;
        return it->second.statement;
    }
    sqlite3_stmt* statement = nullptr;
    const int r = sqlite3_prepare_v2(connection, sql, -1, &statement, nullptr);
    if (r != SQLITE_OK) {
        set_last_error(r, nullptr, "");
        sqlite3_finalize(statement);
        return nullptr;
    }
    // If the text is already cached but busy, as when a row handler runs the same query again, the
    // new statement is not stored. release() then recognises it as a one-off.
    if (it == statements.end())
        statements.emplace(sql, cached_statement{statement, true});
    return statement;
}

void epsg_dataset_reader::release(const char* sql, sqlite3_stmt* statement)
{
    const auto it = statements.find(std::string_view(sql));
    // Comparing pointers tells the cached statement from a one-off made while the cached one was
    // busy. The cached one is reset and its bindings cleared for the next caller; the other is
    // finalised.
    if (it != statements.end() && it->second.statement == statement) {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        it->second.busy = false;
    } else {
        sqlite3_finalize(statement);
    }
}

// The handler is called once per row, and the row object reads whatever row the statement is on,
// so values must be copied out during the call. The result only tells that the statement was
// prepared: a query matching no rows also returns true.
bool epsg_dataset_reader::query(const char* sql, std::initializer_list<epsg_code> codes, const row_handler& handler)
{
    sqlite3_stmt* statement = statement_for(sql);
    if (!statement)
        return false;
    // SQLite numbers bound parameters from 1, whereas the columns read by epsg_row start at 0.
    int index = 1;
    for (epsg_code c : codes)
        sqlite3_bind_int64(statement, index++, c);
    const epsg_row row(statement);
    while (sqlite3_step(statement) == SQLITE_ROW)
        handler(row);
    release(sql, statement);
    return true;
}

bool epsg_dataset_reader::query_text(const char* sql, const std::string& text, const row_handler& handler)
{
    sqlite3_stmt* statement = statement_for(sql);
    if (!statement)
        return false;
    // The length is in bytes, and SQLITE_TRANSIENT makes SQLite take its own copy of the text.
    sqlite3_bind_text(statement, 1, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    const epsg_row row(statement);
    while (sqlite3_step(statement) == SQLITE_ROW)
        handler(row);
    release(sql, statement);
    return true;
}

// Accepts a null statement, so the result of select_crs_row() or select_datum_row() can be passed
// without a check; an absent row then reads as empty text.
std::string epsg_dataset_reader::column_text(sqlite3_stmt* statement, int column)
{
    const unsigned char* t = statement ? sqlite3_column_text(statement, column) : nullptr;
    return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
}

// Bypasses the statement cache on purpose: the caller finalises what it receives, which would
// leave a dangling pointer in the cache. When no row matches, the statement is finalised here,
// null is returned and error_text is not changed.
sqlite3_stmt* epsg_dataset_reader::positioned_row(const char* sql, epsg_code code)
{
    sqlite3_stmt* statement = nullptr;
    const int r = connection ? sqlite3_prepare_v2(connection, sql, -1, &statement, nullptr) : SQLITE_MISUSE;
    if (r != SQLITE_OK) {
        set_last_error(r, nullptr, "");
        sqlite3_finalize(statement);
        return nullptr;
    }
    sqlite3_bind_int64(statement, 1, code);
    if (sqlite3_step(statement) == SQLITE_ROW)
        return statement;
    sqlite3_finalize(statement);
    return nullptr;
}

// Callers read the columns by position, from 0 for the code to 12 for the deprecated flag, so the
// order of this list is part of the contract.
sqlite3_stmt* epsg_dataset_reader::select_crs_row(epsg_code code)
{
    return positioned_row("SELECT coord_ref_sys_code,coord_ref_sys_name,area_of_use_code,coord_ref_sys_kind,"
                          "coord_sys_code,datum_code,source_geogcrs_code,projection_conv_code,cmpd_horizcrs_code,"
                          "cmpd_vertcrs_code,crs_scope,remarks,deprecated FROM epsg_coordinatereferencesystem WHERE "
                          "coord_ref_sys_code=?;",
                          code);
}

// As with the CRS row, positions matter: 0 is the datum code, 5 the ellipsoid, 6 the prime
// meridian and 10 the deprecated flag.
sqlite3_stmt* epsg_dataset_reader::select_datum_row(epsg_code code)
{
    return positioned_row("SELECT datum_code,datum_name,datum_type,origin_description,realization_epoch,"
                          "ellipsoid_code,prime_meridian_code,area_of_use_code,datum_scope,remarks,deprecated FROM "
                          "epsg_datum WHERE datum_code=?;",
                          code);
}

std::string epsg_dataset_reader::cached_crs_name(epsg_code code) const
{
    const auto it = crs_name_by_code.find(code);
    return it == crs_name_by_code.end() ? std::string() : it->second;
}

// Column and table names cannot be bound as parameters, so they are checked against fixed lists
// and pasted in, while the code stays a "?". Matching is exact, including case and spacing. Key
// datum_code and value datum_name on the datum table give "SELECT datum_name FROM epsg_datum WHERE
// datum_code=?;". On refusal, sql is left unchanged.
bool epsg_dataset_reader::single_column_sql(const std::string& key, const std::string& value, epsg_table table,
                                            const std::string& extra, std::string& sql)
{
    // Only words of the schema and the fixed conditions of the look-ups get into the text.
    static const std::set<std::string> columns{
        "area_of_use_code",   "cmpd_horizcrs_code",   "cmpd_vertcrs_code",    "coord_op_accuracy",
        "coord_op_code",      "coord_op_method_code", "coord_op_name",        "coord_op_type",
        "coord_ref_sys_code", "coord_ref_sys_kind",   "coord_ref_sys_name",   "coord_sys_code",
        "coord_sys_name",     "coord_tfm_version",    "datum_code",           "datum_name",
        "datum_type",         "deprecated",           "ellipsoid_code",       "parameter_code",
        "parameter_name",     "prime_meridian_code",  "projection_conv_code", "realization_epoch",
        "source_crs_code",    "source_geogcrs_code",  "target_crs_code"};
    static const std::set<std::string> conditions{"",
                                                  "COORD_REF_SYS_KIND='geographic 2D' AND DEPRECATED=0",
                                                  "COORD_REF_SYS_KIND='geographic 2D'",
                                                  "COORD_REF_SYS_KIND='geocentric'",
                                                  "COORD_REF_SYS_KIND='geographic 3D' AND COORD_REF_SYS_CODE<32767",
                                                  "COORD_REF_SYS_KIND='vertical'",
                                                  "coord_ref_sys_kind='geographic 2D' AND coord_ref_sys_code<32767"};
    static const std::map<epsg_table, const char*> tables{
        {epsg_table::crs, "epsg_coordinatereferencesystem"},
        {epsg_table::datum, "epsg_datum"},
        {epsg_table::coordinate_operation, "epsg_coordoperation"},
        {epsg_table::coordinate_operation_parameter, "epsg_coordoperationparam"},
        {epsg_table::coordinate_system, "epsg_coordinatesystem"}};
    if (!columns.count(key) || !columns.count(value) || !conditions.count(extra) || !tables.count(table)) {
        set_last_error(SQLITE_MISUSE, nullptr, "refused query words");
        return false;
    }
    sql = "SELECT " + value + " FROM " + tables.at(table) + " WHERE " + key + "=?";
    if (!extra.empty())
        sql += " AND " + extra;
    sql += ";";
    return true;
}

epsg_code epsg_dataset_reader::select_single_code(const std::string& key, epsg_code code, const std::string& value,
                                                  epsg_table table, const std::string& extra)
{
    std::string sql;
    // Code 0 answers 0 at once, without a query and without changing error_text.
    if (code == 0 || !single_column_sql(key, value, table, extra, sql))
        return 0;
    epsg_code kept = 0;
    int rows = 0;
    query(sql.c_str(), {code}, [&](const epsg_row& r) {
        kept = r.code(0);
        ++rows;
    });
    // Rows are counted so that an ambiguous match is reported as 0 rather than as whichever row
    // came last. One matching row with a NULL value also gives 0.
    return rows == 1 ? kept : 0;
}

std::string epsg_dataset_reader::select_single_text(const std::string& key, epsg_code code, const std::string& value,
                                                    epsg_table table, const std::string& extra)
{
    std::string sql;
    if (code == 0 || !single_column_sql(key, value, table, extra, sql))
        return "";
    std::string kept;
    int rows = 0;
    query(sql.c_str(), {code}, [&](const epsg_row& r) {
        kept = r.text(0);
        ++rows;
    });
    return rows == 1 ? kept : std::string();
}

// Unlike the single-value look-ups, code 0 is queried too, and a NULL value enters the list as 0.
// The statement has no ORDER BY, so callers should not rely on the order.
std::vector<epsg_code> epsg_dataset_reader::select_codes(const std::string& key, epsg_code code,
                                                         const std::string& value, epsg_table table,
                                                         const std::string& extra)
{
    std::vector<epsg_code> codes;
    std::string sql;
    if (!single_column_sql(key, value, table, extra, sql))
        return codes;
    query(sql.c_str(), {code}, [&](const epsg_row& r) { codes.push_back(r.code(0)); });
    return codes;
}

// With mode 2, "NAD83 / UTM zone 10N" becomes "nad83_utm_zone_10n": blank, slash and blank give a
// single "_". Look-up keys must be made with the same mode as the catalogue's keys, or they will
// not match.
bool epsg_dataset_reader::make_name_key(const std::string& prefix, std::string& name, int case_mode)
{
    if (name.empty())
        return false;
    std::string key;
    key.reserve(name.size());
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 128 up are excluded before isalnum, so the key does not depend on the locale,
        // and a multi-byte UTF-8 letter shrinks to one "_".
        const bool keep = u < 128 && (std::isalnum(u) || c == '+');
        if (keep)
            key += c;
        else if (key.empty() || key.back() != '_')
            key += '_';
    }
    while (!key.empty() && key.back() == '_')
        key.pop_back();
    if (case_mode == 1) {
        for (char& c : key)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    } else if (case_mode == 2) {
        key = lower(key);
    } else if (case_mode == 4) {
        // Lowering everything first makes the result independent of the input's case. Words of up
        // to three characters are then written in capitals and longer ones get a capital first
        // letter: "Scale factor at natural origin" gives "Scale_Factor_AT_Natural_Origin".
        key = lower(key);
        std::string out;
        std::size_t start = 0;
        while (true) {
            const std::size_t end = key.find('_', start);
            std::string part = key.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (part.size() > 3)
                part[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(part[0])));
            else
                for (char& c : part)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            out += part;
            if (end == std::string::npos)
                break;
            out += '_';
            start = end + 1;
        }
        key = out;
    }
    name = prefix + key;
    return true;
}

std::string epsg_dataset_reader::name_key(const std::string& prefix, const std::string& name, int case_mode)
{
    std::string copy = name;
    // The result can be ignored: an empty name comes back empty, without even the prefix.
    make_name_key(prefix, copy, case_mode);
    return copy;
}

// Values other than 0, 1 and 2 change only the stored style number; the prefixes and case mode of
// the earlier setting remain.
void epsg_dataset_reader::set_naming_style(int value)
{
    style = value;
    if (value == 0) {
        name_prefixes = {"", "", "", "", ""};
        name_case = 0;
    } else if (value == 1) {
        name_prefixes = {"KG_", "KP_", "KV_", "KC_", "KD_"};
        name_case = 0;
    } else if (value == 2) {
        name_prefixes = {"GCS_", "", "", "", "D_"};
        name_case = 4;
    }
}

// Code 4326 gives AUTHORITY["EPSG","4326"].
std::string epsg_dataset_reader::authority_text(epsg_code code)
{
    return "AUTHORITY[\"EPSG\",\"" + std::to_string(code) + "\"]";
}

// Runs once per object; if the dataset cannot be opened, loaded stays false and a later call tries
// again. Handlers take columns by position, so a changed SELECT list needs its handler changed
// with it. Rows with code 0 are skipped in most tables, and where two names give the same key, the
// row read last wins.
void epsg_dataset_reader::load()
{
    if (loaded)
        return;
    if (!connection) {
        open();
        if (!connection)
            return;
    }
    query(
        "SELECT uom_code,unit_of_meas_name,unit_of_meas_type,target_uom_code,factor_b,factor_c FROM "
        "epsg_unitofmeasure;",
        {}, [this](const epsg_row& r) {
            const epsg_code code = r.code(0);
            if (code == 0)
                return;
            const double c = r.real(5);
            // The factor to the base unit is factor_b / factor_c: 12 / 39.37 gives 0.3048006. A
            // NULL or nearly zero divisor would make the quotient useless, so the factor falls
            // back to 1.
            const double factor = std::fabs(c) > tenth_mm_radians ? r.real(4) / c : 1.0;
            const std::string type = r.text(2);
            const int kind = type == "length" ? 1 : type == "angle" ? 2 : type == "scale" ? 3 : type == "time" ? 4 : 0;
            unit_of_measure unit(factor, kind);
            unit.set_name(r.text(1));
            unit.set_authority("EPSG", static_cast<int>(code));
            unit_by_code[code] = unit;
            unit_code_by_name[r.text(1)] = code;
            unit_code_by_key[name_key("", r.text(1), 2)] = code;
        });
    query("SELECT ellipsoid_code,ellipsoid_name,semi_major_axis,uom_code,inv_flattening,semi_minor_axis FROM "
          "epsg_ellipsoid;",
          {}, [this](const epsg_row& r) {
              const epsg_code code = r.code(0);
              unit_of_measure unit;
              // Axis lengths need the unit's factor, so an ellipsoid whose unit is not found is
              // left out. This is why the units are read before the ellipsoids.
              if (code == 0 || !find_unit(r.code(3), unit))
                  return;
              const double a = r.real(2) * unit.factor;
              const double b = r.real(5) * unit.factor;
              const double invf = r.real(4);
              // A NULL inverse flattening reads as 0 and would mean an infinite flattening, so the
              // shape is then taken from the two semi-axes.
              datum_ellipsoid e = invf != 0.0 ? datum_ellipsoid(r.text(1), a, invf)
                                              : datum_ellipsoid(r.text(1), ellipsoid::from_semi_axes(a, b));
              e.set_authority("EPSG", static_cast<int>(code));
              ellipsoid_by_code[code] = e;
              ellipsoid_code_by_key[name_key("", r.text(1), 2)] = code;
          });
    query("SELECT prime_meridian_code,prime_meridian_name,greenwich_longitude,uom_code FROM epsg_primemeridian;", {},
          [this](const epsg_row& r) {
              const epsg_code code = r.code(0);
              if (code == 0)
                  return;
              double longitude = r.real(2);
              const epsg_code unit = r.code(3);
              // Brings the longitude to degrees before the division below turns it into radians.
              // For unit 9105 a value of 100 becomes 90, 9110 is unpacked from its sexagesimal
              // form, and other units are taken as degrees already.
              if (unit == 9105)
                  longitude *= 0.9;
              else if (unit == 9110)
                  longitude = sexagesimal_to_degrees(longitude + 5e-16 * longitude);
              datum_meridian m(name_key("", r.text(1), 0), longitude / degrees_per_radian);
              m.set_authority("EPSG", static_cast<int>(code));
              meridian_by_code[code] = m;
              meridian_code_by_key[name_key("", r.text(1), 2)] = code;
          });
    // The same reading serves both datum types, each pair joining a query to the map it fills.
    // Datums of other types get no key.
    for (const auto& [sql, target] :
         {std::pair{"SELECT datum_code,datum_name FROM epsg_datum WHERE datum_type='vertical';",
                    &vertical_datum_code_by_key},
          std::pair{"SELECT datum_code,datum_name FROM epsg_datum WHERE datum_type='geodetic';",
                    &geodetic_datum_code_by_key}}) {
        // A structured binding cannot be captured by a lambda in C++17, so the pointer is copied
        // to a plain variable.
        auto* map = target;
        query(sql, {}, [map](const epsg_row& r) {
            const std::string name = r.text(1);
            if (!name.empty())
                (*map)[name_key("", name, 2)] = r.code(0);
        });
    }
    crs_name_by_code[0] = "";
    query("SELECT coord_ref_sys_code,coord_ref_sys_name,coord_ref_sys_kind FROM epsg_coordinatereferencesystem;", {},
          [this](const epsg_row& r) {
              const epsg_code code = r.code(0);
              const std::string name = r.text(1);
              const std::string kind = r.text(2);
              // The name is stored for every system, even when empty or of a kind not handled
              // below; only the key maps and code sets depend on the kind.
              crs_name_by_code[code] = name;
              if (name.empty())
                  return;
              std::string key = name_key("", name, 2);
              if (kind == "geographic 2D") {
                  geographic_2d_code_by_key[key] = code;
                  geographic_codes.insert(code);
              } else if (kind == "geographic 3D") {
                  // 3D systems count as geographic but get no name key. EPSG names both 4326 and
                  // 4979 "WGS 84", so a shared key would let one hide the other; the name leads to
                  // the 2D system.
                  geographic_codes.insert(code);
              } else if (kind == "geocentric") {
                  // Drops the 11 characters of "_geocentric", so "WGS 84 (geocentric)" is found
                  // under "wgs_84", the same key as its geographic counterpart.
                  for (std::size_t p; (p = key.find("_geocentric")) != std::string::npos;)
                      key.erase(p, 11);
                  geocentric_code_by_key[key] = code;
                  geocentric_codes.insert(code);
              } else if (kind == "projected") {
                  projected_code_by_key[key] = code;
                  projected_codes.insert(code);
              } else if (kind == "vertical") {
                  vertical_code_by_key[key] = code;
                  vertical_codes.insert(code);
              } else if (kind == "compound") {
                  compound_code_by_key[key] = code;
                  compound_codes.insert(code);
              }
          });
    query("SELECT source_crs_code,target_crs_code FROM epsg_coordoperation WHERE coord_op_method_code=9601;", {},
          [this](const epsg_row& r) {
              if (r.code(1) == 0)
                  return;
              // Each pair is stored in both directions. A map holds one partner per system, so
              // with several operations from one source the last row read is kept.
              rotated_crs_by_source[r.code(0)] = r.code(1);
              rotated_crs_by_target[r.code(1)] = r.code(0);
          });
    query("SELECT coord_op_code,area_of_use_code,coord_op_method_code FROM epsg_coordoperation WHERE "
          "coord_op_type='conversion';",
          {}, [this](const epsg_row& r) {
              if (r.code(0) != 0)
                  conversion_method_by_code[r.code(0)] = r.code(2);
          });
    query("SELECT coord_op_method_code,coord_op_method_name FROM epsg_coordoperationmethod;", {},
          [this](const epsg_row& r) {
              if (r.code(0) == 0)
                  return;
              method_name_by_code[r.code(0)] = r.text(1);
              method_code_by_key[name_key("", r.text(1), 2)] = r.code(0);
          });
    query("SELECT parameter_code,parameter_name FROM epsg_coordoperationparam", {}, [this](const epsg_row& r) {
        if (r.code(0) == 0)
            return;
        parameter_name_by_code[r.code(0)] = r.text(1);
        // Parameter keys use mode 4, capitalised words, unlike the lower-case keys of the name
        // catalogues.
        parameter_key_by_code[r.code(0)] = name_key("", r.text(1), 4);
    });
    // The results of the queries are not checked, so loaded means that the pass ran on an open
    // database. Whether the EPSG tables are there is what dataset_problem() tells.
    loaded = true;
}

int epsg_dataset_reader::run_sql_script(sqlite3* handle, const std::string& script_path)
{
    std::ifstream in(script_path, std::ios::binary);
    if (!in) {
        set_last_error(1000, nullptr, "");
        return 1;
    }
    // Starts as a failure, so a script without a single complete statement does not count as
    // success.
    int result = 1;
    std::string pending;
    std::string line;
    while (std::getline(in, line)) {
        line = epsg_text::trimmed(line);
        // Whole comment lines between statements are left out.
        if (pending.empty() && line.rfind("--", 0) == 0)
            continue;
        // Lines are joined with a blank until a statement is complete. Execution waits for a ";"
        // at the end of a line, so several statements on one line go to SQLite together.
        if (pending.empty())
            pending = line;
        else
            pending += " " + line;
        // Statement ends are found quote-aware: a ";" inside a literal ends nothing.
        if (pending.empty() || pending.back() != ';' || !sqlite3_complete(pending.c_str()))
            continue;
        std::string statement;
        bool blank = false;
        // Runs of blanks and tabs shrink to one blank, which also lets the fixed text replaced
        // below match when its spacing varied.
        for (char c : pending) {
            const bool is_blank = c == ' ' || c == '\t';
            if (is_blank && blank)
                continue;
            statement += is_blank ? ' ' : c;
            blank = is_blank;
        }
        // The replacement does not contain the searched text, so the loop ends; 17 is the length
        // of the searched text.
        for (std::size_t p; (p = statement.find("Colombia - region")) != std::string::npos;)
            statement.replace(p, 17, "Colombia region");
        char* message = nullptr;
        const int r = sqlite3_exec(handle, statement.c_str(), nullptr, nullptr, &message);
        if (r != SQLITE_OK) {
            // error_text takes a copy of the message before SQLite's buffer is freed. The first
            // failing statement ends the script.
            set_last_error(r, message, "");
            sqlite3_free(message);
            return r;
        }
        pending.clear();
        result = 0;
    }
    return result;
}

// The new dataset is built in the temporary file of a Zel::FileReplacement; a failure keeps the
// old dataset and leaves its cause in last_error().
bool epsg_dataset_reader::rebuild_dataset(const std::string& first_script, const std::string& second_script)
{
    // The old file must not be held open, with its lock and cached statements, while a new one
    // takes its place.
    close();
    loaded = false;
    if (dataset_path.empty())
        return false;
    // The scripts may attach other databases, which a transaction forbids: the temporary file
    // of a replacement stands in for it, put in place only when everything succeeded.
    std::optional<FileReplacement> replacement;
    try {
        replacement.emplace(dataset_path);
    } catch (const FileException& e) {
        set_last_error(1000, nullptr, e.what());
        return false;
    }
    sqlite3* handle = nullptr;
    // Without SQLITE_OPEN_CREATE the temporary file must already exist. SQLite accepts an empty
    // file as an empty database.
    int r = sqlite3_open_v2(replacement->TemporaryPath().c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr);
    if (r != SQLITE_OK) {
        set_last_error(r, nullptr, handle ? sqlite3_errmsg(handle) : "");
        sqlite3_close_v2(handle);
        return false;
    }
    // Journal and disk syncs are switched off for speed. A crash can then ruin this file, but only
    // the temporary one, which is not committed unless both scripts succeed.
    sqlite3_exec(handle, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;", nullptr, nullptr, nullptr);
    r = run_sql_script(handle, first_script);
    if (r == 0)
        r = run_sql_script(handle, second_script);
    // sqlite3_close, unlike the v2 form, refuses with an error while statements are outstanding
    // and leaves the handle valid, so the cause can still be read. Testing r keeps the text of an
    // earlier script failure. The database has to be closed before Commit() moves the file.
    if (sqlite3_close(handle) != SQLITE_OK && r == 0) {
        set_last_error(sqlite3_errcode(handle), nullptr, sqlite3_errmsg(handle));
        sqlite3_close_v2(handle);
        r = 1;
    }
    if (r != 0)
        return false;
    try {
        replacement->Commit();
    } catch (const FileException& e) {
        set_last_error(1000, nullptr, e.what());
        return false;
    }
    return true;
}

}  // namespace Zel::geo2
