#pragma once

// Grid model definitions: a named, authority-coded item with a method, file and model units,
// an area of use and 28 numbered parameters (file folder and name, format, unit, interpolation,
// ellipsoids, datum names, mask, accuracy, model kind and code).

#include "geodesy-lib/definitions/Ellipsoid.h"
#include "geodesy-lib/definitions/ItemBases.h"
#include "geodesy-lib/definitions/ParameterItem.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace Zel::geo2 {

using grid_model_parameter_id_t = int;

// Common base of the model descriptors.
class geodetic_model_item : public authorized_status_item,
                            public method_item,
                            public model_units_item,
                            public area_item {
public:
    explicit geodetic_model_item(const std::string& name = std::string());
    void apply_unit_code() override {}
    void reset_area() override;
};

class grid_model_item : public geodetic_model_item, public parameter_item<grid_model_parameter_id_t> {
public:
    grid_model_item();
    grid_model_item(int model_kind, int shift_kind);
    grid_model_item(int model_kind, const datum_ellipsoid& e);
    grid_model_item(const grid_model_item& other);
    grid_model_item& operator=(const grid_model_item& other);

    virtual void set_file_unit_of_model(const unit_of_measure& unit);
    virtual void set_model_unit_of_model(const unit_of_measure& unit);
    void apply_unit_code() override;

    double get_parameter(int id) const override;
    void set_parameter(int id, double value, bool refresh) override;
    void set_parameter_text(int id, const std::string& text, bool refresh) override;
    bool is_present(int id) const override;
    std::string get_parameter_text(int id) const override;
    int value_kind(int id) const override;
    bool needs_refresh(int id) const override;
    bool has_parameter(int id) const { return is_present(id); }

    bool operator==(const grid_model_item& other) const;
    bool operator!=(const grid_model_item& other) const { return !(*this == other); }

    datum_ellipsoid ellipsoid;
    datum_ellipsoid second_ellipsoid;
    std::string source_datum_name;
    std::string target_datum_name;
    std::string text_12;
    std::string model_folder;
    std::string model_file;
    int file_format = -1;
    int unit_code = -1;
    int shift_kind = -1;
    int interpolation = -1;
    int shift_aux = -1;
    std::array<double, 3> scale_record{1.0, 1.0, 1.0};
    double data_mask = 0.0;
    double max_value;
    double accuracy;
    int model_kind = 0;
    int model_code = 0;

protected:
    // The unit of a file-unit code: radian, degree, arc-second, metre, survey unit, else anonymous.
    static unit_of_measure unit_of_code(int code);
    void store_mask(double x);
    void store_model_kind(int kind, bool refresh);
    void store_model_code(int code, bool refresh);
    void store_file_format(int code, bool refresh);
    void store_unit_code(int code, bool refresh);
};

// The free-standing parameter set that readers and writers fill by name or by text.
class grid_model_parameters : public grid_model_item {
public:
    grid_model_parameters() = default;
    explicit grid_model_parameters(const grid_model_item& item) : grid_model_item(item) {}
    explicit grid_model_parameters(const std::vector<std::pair<int, std::string>>& texts);
    grid_model_parameters& operator=(const grid_model_item& item);
    static grid_model_parameters construct_with_unset_code();

    void update() override {}

    void set_ellipsoid_by_name(const std::string& name, bool refresh);
    void set_ellipsoid(const datum_ellipsoid& e, bool refresh);
    void set_ellipsoid_as_parameter_8(const datum_ellipsoid& e, bool refresh);
    void set_second_ellipsoid(const datum_ellipsoid& e, bool refresh);
    void set_source_datum_name(const std::string& name, bool refresh);
    void set_target_datum_name(const std::string& name, bool refresh);
    void set_text_12(const std::string& text, bool refresh);
    void set_grid_file(const std::string& folder, bool refresh);
    void set_geoid_model_file(const std::string& file, bool refresh);
    void set_file_format(const std::string& format_name, bool refresh);
    void set_file_format(int code, bool refresh) { store_file_format(code, refresh); }
    void set_unit(const unit_of_measure& unit, bool refresh);
    void set_unit(const std::string& unit_name, bool refresh);
    void set_unit(int code, bool refresh) { store_unit_code(code, refresh); }
    void set_interpolation_method(const std::string& name, bool refresh);
    void set_interpolation_method(int code, bool refresh);
    void set_shift_kind(const std::string& name, bool refresh);
    void set_shift_kind(int code, bool refresh);
    void set_model_kind(int code, bool refresh) { store_model_kind(code, refresh); }
    void set_model_kind(const std::string& name, bool refresh);
    void set_model_code(int code, bool refresh) { store_model_code(code, refresh); }
    void set_model_code(const std::string& text, bool refresh);
    void set_parameter26_value(double value, bool refresh);
    void set_data_mask(double value, bool refresh);

    std::string get_geoid_model_file() const { return model_file; }
    int get_unit_code() const { return unit_code; }
    std::string get_interpolation_method_name() const;
    double get_data_mask() const { return data_mask; }
    double get_parameter26_value() const { return accuracy; }
    int get_model_kind() const { return model_kind; }
    // The model code, else the "ZEL" authority's code, else 0.
    int get_model_code() const;
    std::string get_file_format_name() const;
    std::string get_file_path() const;
};

}  // namespace Zel::geo2
