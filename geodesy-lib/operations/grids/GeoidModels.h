#pragma once

// Geoids (height differences from a grid or a TIN file), the geoid prototypes they are made
// from, the vertical models of a height system (geoid models and fixed offsets) and the
// operation a fixed offset builds.

#include "geodesy-lib/definitions/NamedItems.h"
#include "geodesy-lib/definitions/UnitOfMeasure.h"
#include "geodesy-lib/operations/Operation.h"
#include "geodesy-lib/operations/OperationBuilder.h"
#include "geodesy-lib/operations/grids/GridModelItem.h"
#include "geodesy-lib/operations/grids/ShiftModels.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Zel::geo2 {

// A grid-model description that builds a height shift and, through it, its operation.
class geoid : public operation_builder, public grid_model_parameters {
public:
    geoid() = default;
    // A copy has the description and builds its own shift.
    geoid(const geoid& other) : operation_builder(), grid_model_parameters(other) {}
    geoid& operator=(const geoid&) = delete;
    ~geoid() override = default;

    std::unique_ptr<operation> create_operation() override;
    int operation_type() const override { return held_shift ? held_shift->operation_type() : 0; }
    bool equals(const geoid& other) const { return grid_model_item::operator==(other); }
    virtual std::unique_ptr<geoid> clone() const = 0;
    virtual std::unique_ptr<shift> make_shift() const = 0;
    // Configures the shift from the description (run after every change of the description).
    virtual void configure_shift() { apply_coordinate_kind(); }
    void update() override;

    // The shift's coordinate kind from the unit code: 0 -> 274, 1 and 2 -> 530, 3 and 4 -> 4116, else 0.
    void apply_coordinate_kind();
    void rebuild_shift();
    shift* get_shift() const { return held_shift.get(); }

protected:
    std::unique_ptr<shift> held_shift;
};

class geoid_grid : public geoid {
public:
    std::unique_ptr<geoid> clone() const override { return std::make_unique<geoid_grid>(*this); }
    std::unique_ptr<shift> make_shift() const override { return std::make_unique<shift_grid>(); }
    void configure_shift() override;
};

class geoid_grid_bilinear : public geoid_grid {
public:
    std::unique_ptr<geoid> clone() const override { return std::make_unique<geoid_grid_bilinear>(*this); }
    void configure_shift() override;
};

class geoid_grid_spline : public geoid_grid {
public:
    std::unique_ptr<geoid> clone() const override { return std::make_unique<geoid_grid_spline>(*this); }
    void configure_shift() override;
};

class geoid_tin : public geoid {
public:
    std::unique_ptr<geoid> clone() const override { return std::make_unique<geoid_tin>(*this); }
    std::unique_ptr<shift> make_shift() const override { return std::make_unique<shift_tin>(); }
    void configure_shift() override;
};

// The process-wide registry of geoid prototypes: "bilinear", "spline" and "tin".
class geoid_model_factory {
public:
    static geoid_model_factory& instance();
    void register_prototypes();
    // A new geoid of the prototype named (letter case ignored, "pro" as "tin"), or null.
    std::unique_ptr<geoid> clone_prototype(const std::string& name) const;
    // A new, configured geoid for the description, or null.
    std::unique_ptr<geoid> create(const grid_model_item& description) const;

private:
    std::map<std::string, std::unique_ptr<geoid>> prototypes;
};

std::unique_ptr<geoid> create_geoid(const grid_model_item& description);
void release_geoid_model_factory();
// A model file "*.pro" becomes "*.zgfvom" and the grid-file folder is cleared; true when changed.
bool migrate_pro_model_file(grid_model_item& description);

// Height model kinds.
enum height_model_kind : int {
    height_model_geoid = 1,
    height_model_fixed_offset = 2,
    height_model_geoid_grid = 11,
    height_model_geoid_grid_2 = 12,
};

// What a set-up text (WKT) tells of one height model of a vertical datum: a geoid model read
// from a grid or TIN file, or a fixed offset. Readers fill it, writers write it; a vertical model
// made from one keeps it.
struct height_model {
    int kind = height_model_fixed_offset;
    index_item datum;       // the geodetic datum the model refers to
    std::string file_name;  // geoid models: the grid file
    double offset = 0.0;    // fixed offsets, metres
    // Geoid models their name, file format, interpolation method, data mask and code; both kinds
    // their accuracy, the unit of the file values and of the model, and the method authority.
    std::string name;
    std::string file_format;
    std::string interpolation;
    std::optional<double> data_mask;
    std::optional<double> accuracy;
    int code = 0;
    unit_of_measure file_unit = unit_of_measure::meter();
    unit_of_measure model_unit = unit_of_measure::meter();
    authority method;
    // Geoid models: the file found in the library's geoid data folder, empty when not found.
    std::string grid_path;
};

// The base of the height models a vertical datum lists.
class vertical_model : public operation_builder, public grid_model_parameters {
public:
    vertical_model(int variant, const std::string& reference_name, int reference_key);
    vertical_model(const vertical_model& other);
    vertical_model& operator=(const vertical_model&) = delete;
    ~vertical_model() override = default;

    virtual bool equals(const vertical_model& other) const;
    virtual std::unique_ptr<vertical_model> clone() const = 0;
    virtual bool is_valid() const = 0;
    virtual int auxiliary_code() const { return 0; }
    virtual std::string default_method_name() const { return std::string(); }
    // The description's accuracy when above 0, else the "grid_default_accuracy_m" setting.
    virtual double accuracy() const;

    int variant;
    std::string reference_name;
    int reference_key;
    // What the set-up text said of the model, when it was made from one.
    std::optional<height_model> record;

protected:
    bool same_reference(const vertical_model& other) const;
};

// A constant height offset (metres; NaN when not set).
class fixed_vertical_offset : public vertical_model {
public:
    fixed_vertical_offset();
    fixed_vertical_offset(double metres, const std::string& reference_name, int reference_key);
    fixed_vertical_offset(double value, const unit_of_measure& unit, const std::string& reference_name,
                          int reference_key);

    std::unique_ptr<operation> create_operation() override;
    int operation_type() const override { return is_valid() ? operation_fixed_shift : 0; }
    bool equals(const vertical_model& other) const override;
    std::unique_ptr<vertical_model> clone() const override { return std::make_unique<fixed_vertical_offset>(*this); }
    bool is_valid() const override { return offset == offset; }

    double offset;
};

// Adds a constant (dx, dy, dz) to coordinates of its system, in any kind, on every call.
class fixed_shift_operation : public operation {
public:
    fixed_shift_operation(const point3d& shift, const std::string& system_name, int system_id);

    void release_steps() override { delta = point3d{0.0, 0.0, 0.0}; }
    std::unique_ptr<operation> clone() const override { return std::make_unique<fixed_shift_operation>(*this); }
    const coordinate& apply_forward(const coordinate& value) override;
    const coordinate& apply_inverse(const coordinate& value) override;
    bool matches_source(const coordinate& value) const override;
    bool matches_target(const coordinate& value) const override;

    point3d delta;
};

// A vertical model (kinds 1, 11, 12) owning one geoid.
class geoid_model : public vertical_model {
public:
    geoid_model(const grid_model_item& description, const std::string& reference_name, int reference_key,
                int model_kind);
    geoid_model(const geoid* g, const std::string& reference_name, int reference_key, int model_kind);
    geoid_model(const geoid_model& other);

    std::unique_ptr<operation> create_operation() override;
    int operation_type() const override { return held ? held->operation_type() : 0; }
    bool equals(const vertical_model& other) const override;
    std::unique_ptr<vertical_model> clone() const override { return std::make_unique<geoid_model>(*this); }
    bool is_valid() const override { return held != nullptr; }
    void set_reference_name(const std::string& name) { reference_name = name; }

    int model_code() const;
    std::string model_file() const;
    double accuracy() const override;
    const geoid* get_geoid() const { return held.get(); }

private:
    std::unique_ptr<geoid> held;
};

}  // namespace Zel::geo2
