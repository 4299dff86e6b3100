#pragma once

// Reads WKT text in the library's dialect into a geodetic set-up: the survey system (geographic,
// projected, compound or fitted) with its datum, projection, correction grid, local grid and
// vertical datum, the datum transformations, the vertical transformation and the metadata.
// Failures are collected as fixed texts in error_text(); reading goes on with the next top-level
// node. read_into_copy leaves the caller's set-up untouched unless the whole text was read.

#include "geodesy-lib/definitions/CoordinateManager.h"
#include "geodesy-lib/definitions/wkt/WktDialect.h"
#include "geodesy-lib/definitions/wkt/WktObject.h"
#include "geodesy-lib/definitions/wkt/WktReading.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Zel::geo2 {
class map_projection;
}

namespace Zel::geo2::wkt {

// Whether a geoid model described by a WKT text can be used (its file format and interpolation
// supported). The grid machinery installs its test; without one, the formats and interpolation
// methods the library names are accepted.
using geoid_model_check = std::function<bool(const height_model&)>;

class wkt_reader {
public:
    // --- entry -----------------------------------------------------------------------------------
    bool read_text(const std::string& text, coordinate_manager& manager, bool build_graph);
    bool read(const wkt_object& root, coordinate_manager& manager, bool build_graph);
    // Read into a fresh set-up, assigned to `manager` only when the read succeeded. Read only
    // when the root has no keyword.
    bool read_into_copy(const wkt_object& root, coordinate_manager& manager, bool build_graph);
    bool read_into_copy(const std::string& text, coordinate_manager& manager, bool build_graph);

    const std::string& error_text() const { return errors; }
    const wkt_metadata& metadata() const { return read_metadata_values; }
    void set_skip_metadata(bool skip) { skip_metadata = skip; }
    bool ellipsoid_unit_defaulted() const { return unit_defaulted; }

    bool read_spheroid_by_authority(const std::vector<std::string>& texts, const std::string& authority_name, int code,
                                    datum_ellipsoid& out);
    bool read_prime_meridian_by_authority(const std::vector<std::string>& texts, const std::string& authority_name,
                                          int code, datum_meridian& out);

    // --- metadata and geographic systems ---------------------------------------------------------
    bool read_metadata(const wkt_object& root);
    bool read_geographic_cs(const wkt_object& node, std::string& survey_datum_name, unit_of_measure& angular,
                            coordinate_manager& manager);
    bool read_geodetic_datum(const wkt_object& node, geodetic_datum& datum, unit_of_measure& angular,
                             std::unique_ptr<transformation>& shift);
    bool read_datum(const wkt_object& node, geodetic_datum& datum, std::unique_ptr<transformation>& shift);
    bool read_spheroid(const wkt_object& node, datum_ellipsoid& ellipsoid);
    bool read_prime_meridian(const wkt_object& node, datum_meridian& meridian, const unit_of_measure& angular);
    // The node's first AUTHORITY child with two values; false (target unchanged) without one.
    static bool read_authority_of(const wkt_object& node, authority& out);

    // --- projected, compound, vertical and fitted systems ----------------------------------------
    bool read_projected_cs(const wkt_object& node, std::string& survey_datum_name, coordinate_manager& manager);
    std::unique_ptr<map_projection> read_projection(const wkt_object& projcs, const datum_ellipsoid& ellipsoid,
                                                    const unit_of_measure& angular);
    std::unique_ptr<map_projection> create_projection(const datum_ellipsoid& ellipsoid, const std::string& method,
                                                      const parameter_values& parameters,
                                                      const unit_of_measure& angular, const unit_of_measure& linear);
    bool find_correction_grid(const wkt_object& projcs, grid_shift_description& grid, bool& present);
    bool read_compound_cs(const wkt_object& node, std::string& survey_datum_name, coordinate_manager& manager);
    bool read_vertical_crs(const wkt_object& node, const std::string& survey_datum_name, coordinate_manager& manager);
    bool read_vertical_datum(const wkt_object& node, vertical_datum& v);
    bool read_fitted_cs(const wkt_object& node, std::string& survey_datum_name, coordinate_manager& manager);
    bool read_engineering_grid(const wkt_object& node, engineering_grid& grid);
    bool read_grid_shift(const wkt_object& node, grid_shift_description& grid);

    // --- transformations and grid shifts ---------------------------------------------------------
    bool read_transformation_definition(const wkt_object& node, transformation_definition& definition,
                                        coordinate_manager* manager);
    bool read_transformation_method(const wkt_object& node, std::unique_ptr<transformation>& out,
                                    const geodetic_datum& source, const geodetic_datum& target);
    bool read_matrix_transformation(const wkt_object& node, std::unique_ptr<transformation>& out,
                                    const std::string& method);
    bool read_time_dependent_transformation(const wkt_object& node, std::unique_ptr<transformation>& out,
                                            const std::string& method);
    bool read_time_specific_transformation();
    bool read_polynomial_transformation(const wkt_object& node, std::unique_ptr<transformation>& out);
    bool read_towgs84(const wkt_object& node, std::unique_ptr<transformation>& out);
    bool read_grid_transformation(const wkt_object& node, std::unique_ptr<transformation>& out);
    bool read_nadcon_shift(const parameter_values& parameters, std::unique_ptr<transformation>& out);
    bool read_ntv2_shift(const parameter_values& parameters, std::unique_ptr<transformation>& out);
    // "mercator", "lambert", "stereographic", "new zealand", "cassini" or "tangent" in the name.
    static bool is_projection_method(const std::string& name);

    // --- vertical transformations, height models, areas ------------------------------------------
    bool read_vertical_transformation(const wkt_object& node, vertical_datum& v, coordinate_manager& manager);
    bool read_vertical_model(const wkt_object& node, const std::string& datum_name, int datum_index, vertical_datum& v,
                             coordinate_manager& manager);
    // The model's record and, made of it by the geoid factory, its geoid (null on failure).
    bool read_geoid_model(const wkt_object& node, height_model& model, int& kind, std::string& model_datum_name,
                          std::unique_ptr<geoid>* made = nullptr);
    static int grid_model_parameter_id(const std::string& name);
    bool read_area_of_use(const wkt_object& node, degree_area& area);
    static bool is_fixed_height_offset_name(const std::string& name);
    static bool is_geoid_model_name(const std::string& name);
    static bool is_horizontal_offset_name(const std::string& name);
    static int find_child_index(const std::string& keyword, const std::vector<wkt_object>& children, int start = 0);

private:
    bool read_top_level(const wkt_object& root, coordinate_manager& manager);

    std::string errors;
    wkt_metadata read_metadata_values;
    bool skip_metadata = false;
    bool unit_defaulted = true;
};

}  // namespace Zel::geo2::wkt
