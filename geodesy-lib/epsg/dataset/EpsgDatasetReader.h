#pragma once

// Read-only access to the EPSG geodetic parameter dataset ("EPSGGeodeticDataset.db"): catalogues
// of the small tables, look-ups by code and name, transformation search and WKT 1 of systems and
// transformations by code. Every query is prepared with integer codes or bound parameters only;
// failures never throw, they leave their text in last_error() and an empty result.

#include "geodesy-lib/definitions/Ellipsoid.h"
#include "geodesy-lib/definitions/NamedItems.h"
#include "geodesy-lib/definitions/PrimeMeridian.h"
#include "geodesy-lib/definitions/UnitOfMeasure.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Zel::geo2 {

namespace wkt {
class wkt_object;
}

using epsg_code = std::int64_t;
using epsg_area = area_of_use<degree_bounds>;

// The EPSG codes worked out for a WKT system; 0 where unknown.
struct wkt_identification {
    epsg_code geographic_crs = 0;
    epsg_code projected_crs = 0;
    epsg_code compound_crs = 0;
    epsg_code vertical_crs = 0;
    epsg_code geodetic_datum = 0;
    epsg_code projection_method = 0;
    epsg_code horizontal_unit = 0;
    epsg_code vertical_datum = 0;
    epsg_code vertical_unit = 0;
    epsg_code area = 0;
    epsg_code geocentric_crs = 0;
    bool vertical_identified = false;
    bool horizontal_identified = false;
    bool identified = false;
    bool fitted = false;
};

// Fixed words of the generic single-column queries: the tables, key and value columns and extra
// conditions that may be named. Nothing else reaches the statement text.
enum class epsg_table { crs, datum, coordinate_operation, coordinate_operation_parameter, coordinate_system };

// One read row of a query: columns by position.
class epsg_row {
public:
    explicit epsg_row(sqlite3_stmt* statement) : statement(statement) {}
    epsg_code code(int column) const;
    double real(int column) const;
    std::string text(int column) const;

private:
    sqlite3_stmt* statement;
};

class epsg_dataset_reader {
public:
    explicit epsg_dataset_reader(std::string path);
    ~epsg_dataset_reader();
    epsg_dataset_reader(const epsg_dataset_reader&) = delete;
    epsg_dataset_reader& operator=(const epsg_dataset_reader&) = delete;

    void load();
    // Opens the dataset read-only when closed; closes it (statements finalised).
    void open();
    void close();
    bool is_open() const { return connection != nullptr; }
    bool is_loaded() const { return loaded; }
    sqlite3* connection_handle() const { return connection; }
    const std::string& last_error() const { return error_text; }
    // Why the dataset cannot be used (no path, a file that does not open, is no database or
    // holds no EPSG tables), for a message beside its path; empty when it can.
    std::string dataset_problem() const;
    const std::string& path() const { return dataset_path; }

    void set_naming_style(int style);
    int naming_style() const { return style; }

    // Rewrites the name as its key (letters, digits and "+" kept, the rest one "_", no trailing
    // "_"), case mode 0 as is, 1 upper, 2 lower, 4 capitalised words; prefix first. False only for
    // an empty name, which stays unchanged.
    static bool make_name_key(const std::string& prefix, std::string& name, int case_mode);
    static std::string name_key(const std::string& prefix, const std::string& name, int case_mode);

    bool is_geographic_crs(epsg_code code) const { return geographic_codes.count(code) != 0; }
    bool is_projected_crs(epsg_code code) const { return projected_codes.count(code) != 0; }
    static bool is_not_grid_method(epsg_code method);

    // Builds the dataset anew from two SQL scripts into a temporary file beside the dataset, in one
    // transaction, and moves it into place only when both scripts succeed. The reader is closed
    // afterwards; build a new one to read the result.
    bool rebuild_dataset(const std::string& first_script, const std::string& second_script);
    // Runs a script's statements on the connection: 0 when the last one succeeded, the first
    // failing result code, or 1 when the file cannot be read or holds no complete statement.
    int run_sql_script(sqlite3* handle, const std::string& script_path);

    // Areas, units, ellipsoids, prime meridians and basic look-ups.
    void load_areas();
    bool find_area_by_code(epsg_code code, epsg_area& area);
    bool find_area_by_name(const std::string& name, epsg_area& area);
    bool area_contains_point(const std::string& name, epsg_area& area, double longitude, double latitude);
    bool find_unit(epsg_code code, unit_of_measure& unit) const;
    bool find_ellipsoid(epsg_code code, const std::string& name, datum_ellipsoid& ellipsoid) const;
    bool find_prime_meridian(epsg_code code, const std::string& name, datum_meridian& meridian) const;
    epsg_code find_crs_code_by_name(const std::string& name) const;
    epsg_code find_projected_crs_by_zone(const std::string& zone, epsg_code geographic, const std::string& projection,
                                         const std::string& unit) const;
    std::string get_crs_kind(epsg_code code);
    epsg_code get_crs_area_code(epsg_code code);
    epsg_code get_datum_realization_epoch(epsg_code code);
    void angular_unit_codes(std::vector<epsg_code>& codes);
    void linear_unit_codes(std::vector<epsg_code>& codes);
    double get_dataset_version(std::string& text);
    std::string crs_name(epsg_code code);
    std::string cached_crs_name(epsg_code code) const;
    std::string coordinate_system_name(epsg_code code);
    // Unit code of a unit name: the fixed names (case-sensitive), 0 when none.
    static epsg_code unit_code_from_name(const std::string& name);
    // Unit code of a coordinate-system "UoM" word: the fixed names, the dataset's unit names,
    // then common abbreviations.
    epsg_code unit_code_of_word(const std::string& name) const;

    // Low-level look-ups. The statement of a CRS or datum row, positioned on the row (null when
    // absent); the caller finalises it.
    sqlite3_stmt* select_crs_row(epsg_code code);
    sqlite3_stmt* select_datum_row(epsg_code code);
    static std::string column_text(sqlite3_stmt* statement, int column);
    // One column for one code: the value when exactly one row matches, else 0 / "". The column
    // and condition names must be words of the dataset's schema and of the fixed conditions;
    // anything else is refused (SQLITE_MISUSE).
    epsg_code select_single_code(const std::string& key, epsg_code code, const std::string& value, epsg_table table,
                                 const std::string& extra);
    std::string select_single_text(const std::string& key, epsg_code code, const std::string& value, epsg_table table,
                                   const std::string& extra);
    std::vector<epsg_code> select_codes(const std::string& key, epsg_code code, const std::string& value,
                                        epsg_table table, const std::string& extra);
    static std::string epsg_authority_text(epsg_code code) { return authority_text(code); }
    static std::string quote_text(const std::string& text);
    static std::string quote(const std::string& text) { return quote_text(text); }
    static bool contains(const std::string& text, const std::string& part);
    static void collapse_repeats(std::string& text, char c);
    static void rename_xy_plane_rotation(std::string& key);
    static std::string format_number(double value);
    static void add_keys_without_spaces(std::map<std::string, epsg_code>& catalogue);

    // Built-in tables.
    const std::map<std::string, std::string>& datum_name_aliases() const { return name_aliases; }
    const std::map<std::string, std::string>& wkt_datum_names() const { return d_datum_names; }
    const std::map<std::string, std::string>& wkt_parameter_keys() const { return parameter_keys; }
    const std::set<epsg_code>& unsupported_conversion_methods() const { return unsupported_methods; }
    static std::string transformation_method_key(epsg_code method);
    std::string parameter_key_text(epsg_code parameter) const;
    std::string parameter_name_text(epsg_code parameter) const;
    std::string library_parameter_key(const std::string& wkt_name) const;
    std::string library_parameter_key_of_code(epsg_code parameter) const;
    std::set<epsg_code> supported_methods() const;
    epsg_code epsg_parameter_code(epsg_code method, const std::string& name) const;

    // Vertical datums and systems by informal name.
    epsg_code find_vertical_datum_code_by_name(const std::string& name);
    epsg_code find_vertical_crs_code_by_name(const std::string& name);
    epsg_code vertical_crs_for_datum(epsg_code datum, epsg_code unit, bool upward);

    // Searches.
    enum class name_catalogue {
        vertical_datum,
        geodetic_datum,
        geographic_2d,
        geocentric,
        projected,
        compound,
        vertical,
        unit,
        meridian,
        ellipsoid,
        method
    };
    epsg_code code_for_name(name_catalogue catalogue, const std::string& name) const;
    epsg_code compound_crs_code(epsg_code horizontal, epsg_code vertical);
    epsg_code vertical_crs_code(epsg_code datum, const std::string& direction, epsg_code unit);
    std::vector<std::pair<epsg_code, epsg_code>> projected_crs_candidates(epsg_code base,
                                                                          const std::vector<epsg_code>& methods);
    static void normalise_projection_parameters(const std::vector<epsg_code>& methods,
                                                std::map<std::string, double>& table);
    bool projcs_from_parameters(const std::map<std::string, double>& table, wkt::wkt_object* object) const;
    std::vector<epsg_code> transformations_between(epsg_code source, epsg_code target);
    struct transformation_summary_text {
        std::string title;
        std::string area;
        std::string accuracy;
        std::string wkt;
    };
    transformation_summary_text transformation_summary(epsg_code code);
    void area_centre(epsg_code code, double& longitude, double& latitude);
    void set_user_area(double west, double east, double south, double north);
    bool find_vertical_offset(epsg_code first, epsg_code second, epsg_code& transformation, double& offset);
    bool list_transformations(std::vector<epsg_code>& horizontal, std::vector<epsg_code>& vertical);
    // Runs one caller's SELECT over the dataset's tables and appends column 0 of every row to
    // `codes` (not emptied first). Values reach the statement only as `parameters`, bound to its
    // "?" places in order. Refused (false, last_error set): no dataset, a text that does not
    // prepare, more than one statement, a wrong number of parameters, anything but reading the
    // epsg_ tables (no PRAGMA, ATTACH, writes or recursive queries), and a query that runs past
    // its step budget.
    bool query_codes(const std::string& sql, std::vector<epsg_code>& codes,
                     const std::vector<epsg_code>& parameters = {});

    // Projection method names.
    std::string wkt_projection_name(epsg_code method) const;
    std::string projection_display_name(epsg_code method) const;
    std::vector<epsg_code> candidate_method_codes(const std::string& projection) const;
    void method_parameter_codes(epsg_code method, std::vector<epsg_code>& codes);
    void read_projection_wkt(const wkt::wkt_object& object, epsg_code& method,
                             std::map<epsg_code, double>& values) const;
    std::string check_parameter_ranges(epsg_code method, const std::map<epsg_code, double>& values, int naming_mode);
    static std::string projection_parameter_key(epsg_code parameter);
    // WKT parameter name -> value of a conversion or transformation, "UNIT" holding the linear unit.
    std::map<std::string, double> operation_parameters(epsg_code operation);

    // Transformation search: method selection 2 Helmert methods, 1 every supported method, other
    // values the parametric methods. A code found only in reverse is answered negated.
    epsg_code find_transformation_in_area(epsg_code source, epsg_code target, epsg_code area, int selection,
                                          std::string& version, double threshold);
    epsg_code find_transformation(epsg_code source, epsg_code target, epsg_code area, int selection,
                                  std::string& version);
    epsg_code find_transformation_either_way(epsg_code source, epsg_code target, epsg_code area, int selection,
                                             std::string& version);
    // The share (0..1) of area a covered by area b; 1 when either code is 0, 0 when one is unknown.
    double area_overlap(epsg_code a, epsg_code b);

    // WKT 1 of systems by code; failures append a message to error_text, empty text on failure.
    std::string crs_to_wkt(epsg_code code, bool towgs84, int name_mode, std::string& error_text);
    std::string vertical_crs_to_wkt(epsg_code code, std::string& error_text);
    std::string vertical_datum_to_wkt(epsg_code datum, std::string& error_text);
    std::string towgs84_to_wkt(epsg_code crs, epsg_code area, std::string& error_text);
    std::string axes_to_wkt(const std::string& description, epsg_code& unit_code, std::string& error_text);
    std::string unit_to_wkt(epsg_code unit, std::string& error_text) const;
    // WKT 1 of a transformation by code, output style 0 (TRANSFORM with PARAM_MT) or 1 (GEOGTRAN
    // with METHOD). A negative code gives the reverse direction: systems swapped, values negated
    // (evaluation-point ordinates kept). replace_crs: a system given by its prime-meridian twin.
    std::string transformation_to_wkt(epsg_code code, int style, std::string& error_text, epsg_code replace_crs = 0);
    std::string geocentric_transformation_to_wkt(epsg_code code, int style, std::string& error_text);
    // A time-dependent Helmert transformation evaluated at the epoch (decimal year, 1980 or later).
    std::string transformation_at_epoch_to_wkt(epsg_code code, int style, double epoch, std::string& error_text);

    // Vertical transformations, method templates, null translations and system pairs as WKT.
    std::string vertical_transformation_to_wkt(epsg_code code, int style, bool use_2d, std::string& error_text);
    std::string method_to_wkt(const std::string& name, int style, epsg_code method, epsg_code source, epsg_code target,
                              std::string& error_text);
    std::string null_transformation_to_wkt(int style, epsg_code source, epsg_code target, std::string& error_text);
    std::string crs_pair_to_wkt(epsg_code source, epsg_code target, const std::vector<epsg_code>& transformations,
                                const std::vector<std::pair<epsg_code, epsg_code>>& pairs, std::string& error_text);

    // Identification of a WKT system's EPSG codes.
    bool identify_wkt(const std::string& wkt, wkt_identification& result);
    // The code of the outermost system (compound, projected, geographic, geocentric, vertical).
    epsg_code identify_wkt(const std::string& wkt);
    epsg_code geocentric_crs_of(epsg_code code, const std::string& kind);
    epsg_code geographic_2d_crs_of(epsg_code code, const std::string& kind);
    static epsg_code authority_code_of(const wkt::wkt_object* node);
    epsg_code unit_code_of_wkt(const wkt::wkt_object* node) const;
    epsg_code unit_code_by_factor(double factor, const wkt::wkt_object* node) const;
    void translate_datum_name(std::string& name) const;
    static std::string axis_direction_of_wkt(const wkt::wkt_object* node);
    epsg_code meridian_code_of_name(const std::string& name) const;
    epsg_code ellipsoid_code_of_name(const std::string& name) const;
    epsg_code geographic_2d_crs_of_datum(epsg_code datum);
    epsg_code datum_code_of_crs(epsg_code code);
    bool projection_conversion_of(epsg_code code, epsg_code& conversion, std::string& name);
    epsg_code related_geographic_2d_crs(epsg_code code, const std::string& kind);
    void geocentric_transformation_chain(epsg_code first, epsg_code second, epsg_code area,
                                         std::vector<epsg_code>& transformations,
                                         std::vector<std::pair<epsg_code, epsg_code>>& pairs);

    // Listing lines of the coordinate-system file and EPSG naming of WKT trees.
    void crs_listing_lines(std::vector<std::string>& lines, sqlite3_stmt* statement, const std::string& kind,
                           std::multiset<std::string>& used);
    static bool add_epsg_authority(wkt::wkt_object* node, epsg_code code);
    static bool add_epsg_authority_to_kind(wkt::wkt_object* object, const std::string& keyword, epsg_code code);
    static bool add_epsg_authorities(wkt::wkt_object* object, epsg_code geographic, epsg_code projected,
                                     epsg_code compound, epsg_code vertical);
    bool epsg_name_of_node(wkt::wkt_object* object, const std::string& keyword, std::string& old_name,
                           std::string& new_name) const;
    void use_epsg_names(wkt::wkt_object* object, std::map<std::string, std::string>& renames) const;
    static bool apply_names(wkt::wkt_object* node, const std::map<std::string, std::string>& renames);
    static void projection_of_wkt(const wkt::wkt_object* object, std::string& name,
                                  std::map<std::string, double>& parameters);
    // The coordinate-system file of the visualisation application; the outcome in last_error().
    void write_coordinate_system_file(const std::string& path);

    static std::string authority_text(epsg_code code);
    static std::string result_code_name(int code);

private:
    using row_handler = std::function<void(const epsg_row&)>;
    // Runs one statement with the integer codes bound in order ("?"); false when it does not prepare.
    bool query(const char* sql, std::initializer_list<epsg_code> codes, const row_handler& handler);
    bool query_text(const char* sql, const std::string& text, const row_handler& handler);
    void set_last_error(int code, const char* message, const std::string& context);
    bool single_column_sql(const std::string& key, const std::string& value, epsg_table table, const std::string& extra,
                           std::string& sql);
    void fill_builtin_tables();
    // The statement of the query's row for the code, positioned on it; null when absent.
    sqlite3_stmt* positioned_row(const char* sql, epsg_code code);
    const std::map<std::string, epsg_code>& catalogue(name_catalogue which) const;
    epsg_code vertical_crs_by_unit_block(epsg_code datum, const std::string& prepared);
    epsg_code unit_of_crs_axes(epsg_code crs);
    epsg_code wkt_datum_code(const wkt::wkt_object* system);
    epsg_code projection_method_of(epsg_code projected);
    void identify_geographic(const wkt::wkt_object& geogcs, wkt_identification& id);
    void identify_geocentric(const wkt::wkt_object& geoccs, wkt_identification& id);
    void identify_projected(const wkt::wkt_object& projcs, wkt_identification& id);
    void match_projected_crs(const wkt::wkt_object& projcs, const wkt::wkt_object& projection, wkt_identification& id);
    void identify_compound(const wkt::wkt_object& compd, const wkt::wkt_object* vert, const wkt::wkt_object* geogcs,
                           const wkt::wkt_object* projcs, wkt_identification& id);
    void identify_vertical(const wkt::wkt_object* vert, bool geographic, bool projected, wkt_identification& id);
    // A prepared statement for the text, reused between calls (reset, bindings cleared); null
    // when it does not prepare. A statement still stepping is not handed out twice.
    sqlite3_stmt* statement_for(const char* sql);
    void release(const char* sql, sqlite3_stmt* statement);

    struct transformation_candidate {
        epsg_code code;
        std::string version;
        double accuracy;
        epsg_code area;
        epsg_code method;
    };
    std::vector<transformation_candidate> transformation_candidates(epsg_code source, epsg_code target);
    epsg_code best_transformation(const std::vector<transformation_candidate>& rows, epsg_code area, int selection,
                                  std::string& version, double threshold);

    std::string build_crs_wkt(epsg_code code, bool towgs84, int name_mode, std::string& error_text);
    std::string geographic_crs_to_wkt(epsg_code code, epsg_code area, bool towgs84, int name_mode, bool three_d,
                                      std::string& error_text);
    std::string projected_crs_to_wkt(epsg_code code, bool towgs84, int name_mode, std::string& error_text);
    std::string compound_crs_to_wkt(epsg_code code, bool towgs84, int name_mode, std::string& error_text);
    std::string datum_to_wkt(epsg_code datum, epsg_code crs, epsg_code area, bool towgs84, std::string& error_text);
    std::string parameters_to_wkt(const std::map<std::string, double>& table, std::string& error_text,
                                  bool with_unit) const;
    std::string prefixed(int kind, const std::string& name) const;

    struct cached_statement {
        sqlite3_stmt* statement = nullptr;
        bool busy = false;
    };
    std::map<std::string, cached_statement, std::less<>> statements;
    // Texts of systems already written, by code, TOWGS84 flag, name mode and naming style: the text
    // and the messages it gave.
    std::map<std::array<epsg_code, 4>, std::pair<std::string, std::string>> crs_wkt_cache;
    std::string dataset_path;
    sqlite3* connection = nullptr;
    std::string error_text;
    bool loaded = false;
    std::once_flag areas_once;
    bool areas_loaded = false;
    std::array<std::string, 5> name_prefixes;
    int style = 0;
    int name_case = 0;

    std::map<epsg_code, epsg_area> area_by_code;
    std::map<epsg_code, unit_of_measure> unit_by_code;
    std::map<std::string, epsg_code> unit_code_by_name;
    std::map<std::string, epsg_code> unit_code_by_key;
    std::map<epsg_code, datum_ellipsoid> ellipsoid_by_code;
    std::map<std::string, epsg_code> ellipsoid_code_by_key;
    std::map<epsg_code, datum_meridian> meridian_by_code;
    std::map<std::string, epsg_code> meridian_code_by_key;
    std::map<std::string, epsg_code> vertical_datum_code_by_key;
    std::map<std::string, epsg_code> geodetic_datum_code_by_key;
    std::map<epsg_code, std::string> crs_name_by_code;
    std::map<std::string, epsg_code> geographic_2d_code_by_key;
    std::map<std::string, epsg_code> geocentric_code_by_key;
    std::map<std::string, epsg_code> projected_code_by_key;
    std::map<std::string, epsg_code> compound_code_by_key;
    std::map<std::string, epsg_code> vertical_code_by_key;
    std::set<epsg_code> geographic_codes, geocentric_codes, projected_codes, compound_codes, vertical_codes;
    std::map<epsg_code, epsg_code> rotated_crs_by_source, rotated_crs_by_target;
    std::map<epsg_code, epsg_code> conversion_method_by_code;
    std::map<epsg_code, std::string> method_name_by_code;
    std::map<std::string, epsg_code> method_code_by_key;
    std::map<epsg_code, std::string> parameter_name_by_code;
    std::map<epsg_code, std::string> parameter_key_by_code;
    std::map<std::string, std::string> name_aliases;
    std::map<std::string, std::string> d_datum_names;
    std::map<std::string, std::string> parameter_keys;
    std::set<epsg_code> unsupported_methods;
};

// Method-code sets of the transformation search.
const std::set<epsg_code>& helmert_methods();
const std::set<epsg_code>& parametric_methods();
const std::set<epsg_code>& supported_transformation_methods();

}  // namespace Zel::geo2
