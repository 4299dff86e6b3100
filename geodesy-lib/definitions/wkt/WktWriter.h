#pragma once

// Writes a geodetic set-up, and each of its items, as WKT text in the library's dialect. The
// add_ operations clear their target node and answer whether they wrote it; a caller adds the
// node to its parent only then. The write_ operations give the node's text (empty when not
// written), compact or laid out by the formatted flag.

#include "geodesy-lib/definitions/CoordinateManager.h"
#include "geodesy-lib/definitions/wkt/WktDialect.h"
#include "geodesy-lib/definitions/wkt/WktObject.h"

#include <string>

namespace Zel::geo2 {
class transformation_matrix;
class transformation_matrix_epoch;
class transformation_grid;
class transformation_polynomial;
class transformation_geographic;
}  // namespace Zel::geo2

namespace Zel::geo2::wkt {

class wkt_writer {
public:
    // `extended`: the library's own details (the ellipsoid's unit, PROJECTION_NAME, units on
    // projection parameters, the DATUM of a FITTED_CS).
    explicit wkt_writer(bool extended = true) : extended(extended) {}

    wkt_metadata metadata;

    void set_extra_decimals(int n)
    {
        if (n >= 0)
            extra_decimals = n;
    }
    int get_extra_decimals() const { return extra_decimals; }
    void set_formatted(bool on) { formatted = on; }
    bool is_extended() const { return extended; }

    // --- set-up ----------------------------------------------------------------------------------
    std::string write_coordinate_manager(coordinate_manager& manager, bool towgs84_only);
    bool add_coordinate_manager(coordinate_manager& manager, wkt_object& target, bool towgs84_only);
    bool add_metadata(const wkt_metadata& data, wkt_object& target);
    // `not_survey` is set for every datum but the survey datum.
    bool add_datum_crs(coordinate_manager& manager, const geodetic_datum& datum, const transformation* matrix,
                       wkt_object& target, bool not_survey);
    // kind_mask: 2 geographic, 4 projected.
    bool add_named_datum_crs(coordinate_manager& manager, const std::string& datum_name, int kind_mask,
                             wkt_object& target);

    // --- coordinate systems ----------------------------------------------------------------------
    bool add_geographic_crs(const geodetic_datum& datum, const transformation* shift, wkt_object& target);
    bool add_projected_crs(coordinate_manager& manager, const geodetic_datum& datum, const transformation* shift,
                           wkt_object& target);
    bool add_vertical_crs(const vertical_datum& v, wkt_object& target);
    bool add_projected_compound_crs(coordinate_manager& manager, const geodetic_datum& datum,
                                    const transformation* shift, const vertical_datum& v, wkt_object& target);
    bool add_geographic_compound_crs(coordinate_manager& manager, const geodetic_datum& datum,
                                     const transformation* shift, const vertical_datum& v, wkt_object& target);
    // Wraps `inner` in the set-up's local grid.
    bool add_fitted_crs(coordinate_manager& manager, const wkt_object& inner, wkt_object& target);

    // --- items -----------------------------------------------------------------------------------
    bool add_datum(const geodetic_datum& datum, const transformation* shift, wkt_object& target);
    bool add_ellipsoid(const datum_ellipsoid& e, wkt_object& target);
    bool add_prime_meridian(const datum_meridian& m, wkt_object& target);
    bool add_unit(const unit_of_measure& unit, wkt_object& target);
    bool add_authority(const authority& a, wkt_object& target);
    bool add_axis(const std::string& name, const std::string& direction, wkt_object& target);
    bool add_projection(const map_projection& p, wkt_object& target);
    // Appends the PARAMETER of parameter `id` to `parent`; false when the parameter is not written.
    bool add_projection_parameter(const map_projection& p, int id, wkt_object& parent);
    bool add_area_of_use(const degree_area& area, wkt_object& target);

    // --- parameters (appended to `parent`) -------------------------------------------------------
    void add_text_parameter(const std::string& name, const std::string& text, wkt_object& parent);
    void add_number_parameter(const std::string& name, double value, wkt_object& parent);
    void add_measured_parameter(const std::string& name, double value, const unit_of_measure& unit, wkt_object& parent,
                                int more_decimals = 0);
    void add_rate_parameter(const std::string& name, double value, const unit_of_measure& unit, wkt_object& parent);
    void add_accuracy(double accuracy, const unit_of_measure& unit, wkt_object& parent);

    // decimals < 0: the balanced policy with the writer's extra decimals; else that many fixed.
    std::string format_number(double value, int decimals) const;

    // --- transformations, grids, local grids, vertical models ------------------------------------
    bool add_transformation(const transformation* t, bool towgs84, wkt_object& target);
    bool add_towgs84(const transformation_matrix& m, wkt_object& target);
    bool add_matrix_transformation(const transformation_matrix& m, wkt_object& target, bool inside_polynomial,
                                   bool three_dimensional);
    bool add_time_dependent_transformation(const transformation_matrix_epoch& m, wkt_object& target);
    bool add_grid_transformation(const transformation_grid& g, wkt_object& target);
    bool add_nadcon_transformation(const transformation_grid& g, wkt_object& target);
    bool add_ntv2_transformation(const transformation_grid& g, wkt_object& target);
    bool add_grid_correction(const grid_shift_description& grid, wkt_object& target);
    bool add_polynomial_transformation(const transformation_polynomial& p, wkt_object& target);
    // Appends the polynomial's own parameters to `parent`; false when its tables are not square.
    bool add_polynomial_coefficients(const transformation_polynomial& p, wkt_object& parent);
    bool add_geographic_offset(const transformation_geographic& g, wkt_object& target);
    bool add_norway_offshore(const transformation& t, wkt_object& target);
    bool add_datum_transformation(coordinate_manager& manager, const transformation_definition& d, wkt_object& target);
    bool add_vertical_transformation(const vertical_datum& v, coordinate_manager& manager, wkt_object& target);
    bool add_geoid_model(const height_model& model, wkt_object& target);
    bool add_vertical_offset(const height_model& model, wkt_object& target);
    bool add_engineering_grid(const engineering_grid& grid, wkt_object& target);

    // --- text twins ------------------------------------------------------------------------------
    std::string write_metadata(const wkt_metadata& data);
    std::string write_datum(const geodetic_datum& datum);
    std::string write_ellipsoid(const datum_ellipsoid& e);
    std::string write_prime_meridian(const datum_meridian& m);
    std::string write_unit(const unit_of_measure& unit);
    std::string write_authority(const authority& a);
    std::string write_projection(const map_projection& p);
    std::string write_geographic_crs(const geodetic_datum& datum);
    std::string write_vertical_crs(const vertical_datum& v);
    std::string write_area_of_use(const degree_area& area);
    std::string write_transformation(const transformation* t, bool towgs84);
    std::string write_datum_transformation(coordinate_manager& manager, const transformation_definition& d);
    std::string write_vertical_transformation(const vertical_datum& v, coordinate_manager& manager);
    std::string write_geoid_model(const height_model& model);
    std::string write_vertical_offset(const height_model& model);
    std::string write_engineering_grid(const engineering_grid& grid);
    // The node's text under the formatted flag.
    std::string text_of(const wkt_object& node) const;

    // "Local Grid " and the 8-digit FNV-1a fingerprint of the grid's parameters.
    std::string local_grid_name(const engineering_grid& grid);

private:
    void add_quoted_name(wkt_object& node, const std::string& text);
    bool add_projection_parameters(const map_projection& p, wkt_object& parent);
    bool add_grid_shift_node(const transformation_grid& g, const grid_shift_description& grid, wkt_object& target);
    void add_method_authority(const transformation& t, int fallback_code, wkt_object& parent);
    bool add_transformation_accuracy(const transformation& t, wkt_object& parent);
    const vertical_datum* vertical_datum_of(coordinate_manager& manager, const geodetic_datum& datum);

    bool extended = true;
    bool formatted = false;
    int extra_decimals = 0;
};

}  // namespace Zel::geo2::wkt
