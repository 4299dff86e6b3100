#pragma once

// One geodetic set-up: datums, transformation definitions between them, vertical datums, one
// projection and one engineering datum, the set-up units and the survey datum; the operation
// graph that moves coordinates between them. Used by one thread at a time.

#include "geodesy-lib/definitions/CoordinateKinds.h"
#include "geodesy-lib/definitions/GeodeticDatum.h"
#include "geodesy-lib/definitions/NamedItems.h"
#include "geodesy-lib/definitions/SetupItems.h"
#include "geodesy-lib/definitions/Transformation.h"
#include "geodesy-lib/operations/Coordinate.h"
#include "geodesy-lib/operations/ErrorPolicy.h"
#include "geodesy-lib/operations/OperationOwner.h"
#include "geodesy-lib/operations/OperationSequence.h"

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Zel::geo2 {

class conversion_lane_program;
class grid_model_item;
class shift_grid;

// A geoid model's record (name, file, format, interpolation, mask, accuracy, code, units,
// method) taken from its grid model; the file's path when the grid model names its folder.
void describe_geoid_model(height_model& model, const grid_model_item& source);

class transformation_matrix;

// What a coordinate transform keeps of a prepared path: both references in internal units and
// the unit bits the input had and the output must have.
struct conversion_request {
    coordinate source;
    coordinate target;
    std::uint16_t source_code = 0;
    std::uint16_t target_code = 0;
};

// Built-in datum indices.
inline constexpr int builtin_wgs84_index = -2;
inline constexpr int builtin_grs80_index = -3;

// Item kinds of names and authorities.
enum setup_item_kind : unsigned short {
    setup_item_survey_datum = 2,
    setup_item_projection = 4,
    setup_item_engineering_datum = 8,
    setup_item_coordinate_system = 12,
    setup_item_vertical_datum = 32,
    setup_item_manager = 255,
};

class coordinate_manager : public authorized_alias_item, public operation_owner {
public:
    coordinate_manager();
    coordinate_manager(const coordinate_manager& other);
    coordinate_manager& operator=(const coordinate_manager& other);
    ~coordinate_manager() override;

    void clear();
    void clear_datums();

    // --- datums ----------------------------------------------------------------------------------
    int add_geodetic_datum(const geodetic_datum& d);
    void add_survey_datum(const geodetic_datum& d);
    unsigned datum_count() const { return static_cast<unsigned>(datums.size()); }
    geodetic_datum* get_datum(int i);
    int resolve_datum_index(int i);
    int find_datum_index(const std::string& name) const;
    int find_other_datum_index(const std::string& name, int exclude) const;
    geodetic_datum* find_datum(const std::string& name);
    geodetic_datum* find_datum_by_name(const std::string& name, int exclude);
    geodetic_datum* find_equal_datum(const geodetic_datum& d);
    int find_datum_index_by_tokens(const std::vector<std::string>& tokens) const;
    int find_other_datum_index_by_tokens(const std::vector<std::string>& tokens, int exclude) const;
    int count_datums_with_tokens(const std::vector<std::string>& tokens) const;
    geodetic_datum* find_datum_by_tokens(const std::vector<std::string>& tokens);
    geodetic_datum* find_other_datum_by_tokens(const std::vector<std::string>& tokens, int exclude);
    geodetic_datum* find_matching_datum(const std::vector<std::string>& tokens, const geodetic_datum& reference);
    geodetic_datum* find_matching_datum(const std::vector<std::string>& tokens, const geodetic_datum& reference,
                                        const std::vector<int>& modes);
    // Exact look-up; a name that is not mapped means the survey datum.
    int datum_index_of(const std::string& name) const;
    int rename_datum(geodetic_datum* d, const std::string& new_name);
    int rename_datum(const std::string& old_name, const std::string& new_name);
    void replace_datum(int index, const geodetic_datum& d);
    void replace_datum(const std::string& name, const geodetic_datum& d);

    // --- survey datum ----------------------------------------------------------------------------
    int set_survey_datum_name(const std::string& name);
    void rename_survey_datum(const std::string& name);
    geodetic_datum* get_survey_datum();
    int get_survey_datum_index();
    int lookup_survey_datum_index() const;
    bool has_survey_datum();
    const std::string& survey_datum_name() const { return survey_datum.name(); }
    const std::string& survey_datum_alias() const { return survey_datum.alias(); }
    const authority& survey_datum_authority() const { return survey_datum.get_authority(); }
    void set_survey_datum_alias(const std::string& alias) { survey_datum.set_alias(alias); }
    std::string survey_ellipsoid_name();
    void set_survey_datum_authority(const authority& a);

    // --- projection and engineering datum (they belong to the survey datum) ----------------------
    projection* projection_for(const std::string& datum_name);
    projection* projection_for(int datum_index);
    map_projection* map_projection_for(const std::string& datum_name);
    map_projection* map_projection_for(int datum_index);
    grid_object* projection_grid_for(const std::string& datum_name);
    grid_object* projection_grid_for(int datum_index);
    engineering_datum* engineering_datum_for(const std::string& datum_name);
    engineering_datum* engineering_datum_for(int datum_index);
    engineering_grid* engineering_grid_for(const std::string& datum_name);
    engineering_grid* engineering_grid_for(int datum_index);
    class projection& get_projection() { return setup_projection; }
    map_projection* get_map_projection() const { return setup_projection.get_map_projection(); }
    grid_object* projection_grid() const { return dynamic_cast<grid_object*>(setup_projection.get_grid()); }
    class engineering_datum& get_engineering_datum() { return setup_engineering_datum; }
    engineering_grid* engineering_grid_object() const { return setup_engineering_datum.get_grid(); }
    void set_map_projection(map_projection* p, bool copy);
    // Takes `g` (copy false) or a copy of it; a grid carrying its shift settings keeps them.
    void set_projection_grid(grid_object* g, bool copy);
    // A projection grid with the file format, coordinate kind and files a stored set-up gives.
    void set_projection_grid(const shift_grid& settings);
    void set_engineering_grid(engineering_grid* g, bool copy);
    void set_engineering_datum(const class engineering_datum& e);
    void reset_projection();
    void reset_engineering_datum();

    void prepare();
    void adopt_projection_linear_unit();
    void adopt_datum_angular_unit();
    bool is_prepared() const { return prepared; }

    // --- transformation definitions, vertical datums, used files ---------------------------------
    int add_grid_transformation(const std::string& source, const std::string& target, transformation* t, bool copy);
    int add_transformation_definition(const transformation_definition& d);
    transformation_definition* find_transformation_definition(const std::string& source, const std::string& target);
    transformation* find_transformation(const std::string& source, const std::string& target);
    transformation_definition* get_transformation_definition(unsigned index);
    unsigned transformation_count() const { return static_cast<unsigned>(transformations.size()); }
    int find_transformation_index(int a, int b) const;
    bool resolve_transformation_datums();

    vertical_datum* add_vertical_datum(const std::string& name, const std::string& datum_name);
    vertical_datum* add_vertical_datum(const vertical_datum& v);
    vertical_datum* find_vertical_datum(const std::string& datum_name);
    vertical_datum* find_vertical_datum_by_key(int datum_index);
    vertical_datum* survey_vertical_datum();
    const std::vector<std::unique_ptr<vertical_model>>* survey_vertical_models();
    const std::vector<std::unique_ptr<vertical_model>>* vertical_models_for(const std::string& datum_name);
    const std::vector<std::unique_ptr<vertical_model>>* vertical_models_for(int datum_index);
    void bind_vertical_datum(vertical_datum& v);
    void clear_vertical_datums() { vertical_datums.clear(); }
    unsigned vertical_datum_count() const { return static_cast<unsigned>(vertical_datums.size()); }

    vertical_model* add_geoid_model(const std::string& datum_name, const std::string& file_name, int model_datum_index,
                                    const std::string& extra);
    vertical_model* add_geoid_model(const std::string& datum_name, const std::string& file_name,
                                    const std::string& model_datum_name, const std::string& extra);
    // A geoid model described by a grid model (its file, format, interpolation, mask, accuracy and
    // units); null for a null source or an unknown model datum.
    vertical_model* add_geoid_model_from_grid(const std::string& datum_name, const grid_model_item* source,
                                              const std::string& model_datum_name, const std::string& extra);
    vertical_model* add_geoid_model_from_grid(const std::string& datum_name, const grid_model_item* source,
                                              int model_datum_index, const std::string& extra);
    vertical_model* add_fixed_offset(const std::string& datum_name, double value, const unit_of_measure& unit);
    vertical_model* add_fixed_offset(const std::string& datum_name, double value);
    vertical_model* find_geoid_model(const std::string& datum_name, const std::string& file_name,
                                     const std::string& model_datum_name);
    vertical_model* find_geoid_model(const std::string& datum_name, const std::string& file_name,
                                     int model_datum_index);
    vertical_model* find_fixed_offset(const std::string& datum_name, double value);
    vertical_model* find_fixed_offset(const std::string& datum_name, double value, const unit_of_measure& unit);
    bool has_vertical_model(const std::string& datum_name, int model_kind, const std::string& model_datum_name);
    bool has_vertical_model(const std::string& datum_name, int model_kind, int model_datum_index);
    bool replace_fixed_offset(const std::string& datum_name, double new_value, double old_value);
    bool set_fixed_offset(const std::string& datum_name, double value);
    bool set_fixed_offset(const std::string& datum_name, double value, const unit_of_measure& unit);
    double fixed_offset_value(int datum_index, int n);
    double fixed_offset_value(int datum_index, int n, const unit_of_measure& unit);

    void record_grid_files(const grid_object* grid);
    // The first, second and height files of a grid transformation's shift.
    void record_grid_files(const shift_grid* grid);
    void record_model_files();
    const used_file_list& get_used_files() const { return used_files; }

    // --- WGS 84 and GRS 80 -----------------------------------------------------------------------
    int find_wgs84_datum_index(bool allow_itrf);
    int peek_wgs84_datum_index(bool allow_itrf) const;
    bool find_or_create_wgs84_datum(bool allow_itrf);
    geodetic_datum* get_wgs84_datum();
    std::string wgs84_datum_name();
    std::string wgs84_link_name(bool of_link);
    void set_wgs84_datum_name(const std::string& name);
    void update_wgs84_link(int kind, int index);
    void set_wgs84_link(int kind, int index);
    int wgs84_link_kind() const { return wgs84_link; }
    int wgs84_link_datum_index() const { return wgs84_link_index; }
    int ensured_wgs84_link_kind();
    bool is_native_wgs84();
    int find_grs80_datum_index(bool allow_itrf) const;
    bool has_grs80_datum(bool allow_itrf);
    int create_wgs84_datum();
    int create_grs80_datum();
    std::string builtin_datum_name(int index);
    // Texts about definitions the set-up added by itself or left out (a created WGS 84 datum
    // linked without a shift, definitions with unresolved datums).
    const std::vector<std::string>& setup_warnings() const { return warnings; }

    // --- item names and authorities, UTM ---------------------------------------------------------
    void set_item_name(unsigned short kind, const std::string& name);
    std::string get_item_name(unsigned short kind, bool fallback);
    void set_item_authority(unsigned short kind, const authority& a);
    void set_item_authority(unsigned short kind, const std::string& name, int code);
    void set_item_authority(unsigned short kind, const std::string& name, const std::string& code);
    authority get_item_authority(unsigned short kind, bool fallback);
    bool get_item_authority_code(unsigned short kind, std::string& name, int& code, bool fallback);
    bool get_item_authority_code(unsigned short kind, std::string& name, std::string& code, bool fallback);
    // Zones 1 to 60 only; another zone changes nothing and answers null.
    map_projection* set_utm_projection(int zone, bool north);

    // --- kinds and units -------------------------------------------------------------------------
    double length_factor(int kind) const { return units.length_factor(kind); }
    double angle_factor(int kind) const { return units.angle_factor(kind); }
    double degrees_factor(int kind) const { return units.degrees_factor(kind); }
    int effective_kind(int datum_index, int kind);
    void apply_effective_kind(int datum_index, int& kind) { kind = effective_kind(datum_index, kind); }
    int to_internal_units(int kind, point3d& p) const { return units.to_internal_units(kind, p); }
    void from_internal_units(int kind, point3d& p) const { units.from_internal_units(kind, p); }
    int default_kind(bool internal) const;
    unit_of_measure& linear_unit() { return units.linear_unit; }
    unit_of_measure& angular_unit() { return units.angular_unit; }

    // --- operation graph -------------------------------------------------------------------------
    bool build_operation_graph();
    void ensure_operation_graph();
    void refresh_operation_graph();
    // The not-shifted bits (0x100 position, 0x200 height) of the grid shifts computed since the last
    // input.
    std::uint16_t not_shifted_flags() const;
    bool has_operation_graph() const { return !datum_operations.empty() || !transformation_operations.empty(); }
    void build_paths();
    void wire_datum_operation(operation* op, const std::string& name, int index);
    void wire_transformation_operation(operation* op, const std::string& source, int source_index,
                                       const std::string& target, int target_index);
    operation* find_in(int kind, int index, const std::vector<operation*>& ops) const;
    void convert_own_system(coordinate& c, int kind);
    void follow_path(coordinate& c, int datum_index, int kind);
    void convert_to(const point3d& p, int datum_index, int kind, int wanted_kind);
    void refill_operation_vectors();
    void clear_operation_vectors();
    void clear_paths();
    void clear_conversions();
    void reset_operations();
    void set_input(const point3d& p, int datum_index, int kind);
    void set_input(const point3d& p, const std::string& datum_name, int kind);
    void set_input(const coordinate& c);
    point3d get_output(point3d& out, int datum_index, int kind, int& out_kind);
    point3d get_output(point3d& out, const std::string& datum_name, int kind, int& out_kind);
    void get_output(coordinate& c);
    bool make_conversion(const std::string& source_name, int source_index, int source_kind,
                         const std::string& target_name, int target_index, int target_kind, conversion_request& r);
    bool make_conversion_by_name(const std::string& source_name, int source_kind, const std::string& target_name,
                                 int target_kind, conversion_request& r);
    bool make_conversion_by_index(int source_index, int source_kind, int target_index, int target_kind,
                                  conversion_request& r);
    // Raises geo_error when the result does not belong to the request's target (no path).
    point3d convert(point3d& out, const point3d& in, const conversion_request& r);
    // convert() for `count` points through the compiled conversion of an earlier point of the
    // same request, the manager left as after the last of them; false, and nothing changed, when
    // there is none or a point needs the walked way (the points are then converted one by one).
    // `in` may be `out`.
    bool convert_array(point3d* out, const point3d* in, std::size_t count, const conversion_request& r);
    void convert_through_vertical_datum(const coordinate& in, coordinate& out);
    // The caller owns the result; null when the path needs more than one Helmert matrix.
    std::unique_ptr<transformation_matrix> survey_to_wgs84_matrix();
    int set_coordinate_epoch(double epoch);
    int datum_order(const std::string& a, const std::string& b) const;
    int datum_order(int a, int b) const;
    const coordinate& get_last_output() const { return last_output; }

    // operation_owner
    operation* find_operation(int type, int kind, int datum_index) override;
    operation* find_operation(int type, int kind, const std::string& datum_name) override;
    operation* find_operation_for(int kind, int datum_index) override;
    operation* find_operation_for(int kind, const std::string& datum_name) override;
    operation* find_operation_of_type(int type, int datum_index) override;
    operation* find_operation_of_type(int type, const std::string& datum_name) override;
    bool convert(coordinate& value, int datum_index, int kind) override;
    bool convert(coordinate& value, const std::string& datum_name, int kind) override;
    void set_area_policy(int mode) override;
    error_policy& area_policy() override { return area_error_policy; }
    void set_input_policy(int mode) override;
    error_policy& input_policy() override { return input_error_policy; }

    // --- survey-datum computations ---------------------------------------------------------------
    double convergence() const;
    std::pair<double, double> scale_factors() const;
    double convergence_at(const point3d& p, int kind);
    std::pair<double, double> scale_factors_at(const point3d& p, int kind);
    double grid_convergence(const point3d& geographic) const;
    double grid_convergence_projected(double x, double y) const;
    double point_scale_factor(const point3d& geographic) const;
    std::pair<double, double> point_scale_factors(const point3d& geographic) const;
    std::pair<double, double> geodesic_direct(const point3d& p, int kind, double distance, double azimuth);
    std::pair<double, double> geodesic_direct(const std::pair<double, double>& position, double distance,
                                              double azimuth);
    std::pair<double, double> geodesic_inverse(const point3d& a, const point3d& b, int kind);
    std::pair<double, double> geodesic_inverse(const std::pair<double, double>& a, const std::pair<double, double>& b);
    std::pair<double, double> geodesic_inverse(const std::pair<double, double>& a, const std::pair<double, double>& b,
                                               int datum_index);

private:
    void copy_contents(const coordinate_manager& source);
    void rebuild_name_map();
    int choose_link_datum(const datum_ellipsoid& e);
    int add_created_datum(const geodetic_datum& d, int link_to);
    bool geographic_of_survey(const point3d& p, int kind, point3d& out);
    double engineering_corrected(double c) const;
    vertical_datum* vertical_datum_of(const std::string& datum_name);

    static constexpr double nan = std::numeric_limits<double>::quiet_NaN();

    bool prepared = false;
    coordinate_units units;
    std::vector<geodetic_datum> datums;
    std::vector<transformation_definition> transformations;
    std::vector<vertical_datum> vertical_datums;
    class projection setup_projection;
    class engineering_datum setup_engineering_datum;
    std::map<std::string, int> datum_index_by_name;
    std::vector<operation*> datum_operations;
    std::vector<operation*> transformation_operations;
    transformation_map paths;
    conversion_map conversions;
    coordinate last_input;
    coordinate last_output;
    // The operations the last walked conversion request applied, compiled: every point of the
    // same request runs them, the walked one included. Copies start without one; a rebuilt graph
    // drops it.
    struct conversion_lane {
        conversion_lane() = default;
        conversion_lane(const conversion_lane&) {}
        conversion_lane& operator=(const conversion_lane&)
        {
            reset();
            return *this;
        }
        void reset()
        {
            program.reset();
            ready = false;
        }
        bool serves(const conversion_request& r) const;
        std::shared_ptr<conversion_lane_program> program;
        coordinate source;
        coordinate target;
        bool ready = false;
    };
    conversion_lane lane;
    // The operations' values are not those of last_input: the next input seeds them again.
    bool reseed = false;
    bool run_lane(const point3d& internal, const conversion_request& r);
    void seed_operations(const coordinate& c);
    void adopt_lane(std::vector<applied_step>& steps, const conversion_request& r);
    double cached_convergence = nan;
    std::pair<double, double> cached_scale_factors{nan, nan};
    authorized_alias_item survey_datum;
    authorized_alias_item coordinate_system;
    int survey_datum_index = -1;
    int wgs84_datum_index = -1;
    int wgs84_link = -1;
    int wgs84_link_index = -1;
    error_policy input_error_policy{0};
    error_policy area_error_policy{0};
    used_file_list used_files;
    std::vector<std::string> warnings;
    std::vector<int> skipped;
};

}  // namespace Zel::geo2
