#pragma once

// The set-up items a coordinate manager holds beside its datums: the projection, the engineering
// datum, the vertical datums with their height models, and the list of data files in use.

#include "geodesy-lib/definitions/GeodeticDatum.h"
#include "geodesy-lib/definitions/NamedItems.h"
#include "geodesy-lib/definitions/UnitOfMeasure.h"
#include "geodesy-lib/operations/EngineeringGrid.h"
#include "geodesy-lib/operations/Operation.h"
#include "geodesy-lib/operations/OperationBuilder.h"
#include "geodesy-lib/operations/grids/GeoidModels.h"
#include "geodesy-lib/projections/MapProjection.h"
#include "geodesy-lib/projections/ProjectedSystem.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Zel::geo2 {

// A data file the set-up refers to. State: 1 found, 2 not found, 3 file error.
struct used_file_record {
    std::string name;
    std::string path;
    std::int64_t time = 0;
    int kind = 0;
    int state = 0;
};

using used_file_list = std::vector<used_file_record>;

// Adds or updates the entry for `file`: its path, the current time and whether it exists.
void record_used_file(used_file_list& list, const std::string& file, int kind);
// "<name> not found. " for state 2 and "<name> file error. " for state 3, in list order.
std::string used_files_report(const used_file_list& list);

// A grid a projection or transformation reads: up to three file names (empty when unused).
class grid_object : public authorized_alias_item {
public:
    grid_object() = default;
    explicit grid_object(std::string first, std::string second = std::string(), std::string third = std::string())
        : first(std::move(first)), second(std::move(second)), third(std::move(third))
    {
    }
    virtual ~grid_object() = default;
    virtual std::unique_ptr<grid_object> clone() const { return std::make_unique<grid_object>(*this); }

    std::string first;
    std::string second;
    std::string third;
};

// A projection grid by its files and the settings of its shift (file format, coordinate kind,
// interpolation, scales). Known by its files alone (format and kind unknown) it builds no
// operation; with settings of a projected position grid it builds the grid operation.
class projection_grid_file : public projected_grid_shift, public grid_object {
public:
    using grid_object::grid_object;
    explicit projection_grid_file(const grid_object& files) : grid_object(files) {}
    // The files are those of the settings.
    explicit projection_grid_file(const shift_grid& settings);
    projection_grid_file(const grid_object& files, const shift_grid& settings);

    std::unique_ptr<projected_grid_shift> copy() const override { return std::make_unique<projection_grid_file>(*this); }
    std::unique_ptr<grid_object> clone() const override { return std::make_unique<projection_grid_file>(*this); }
    std::unique_ptr<operation> create_operation() override;
    int operation_type() const override;
    // Null while only the files are known.
    const shift_grid* settings() const { return shift ? &shift->settings() : nullptr; }

private:
    std::optional<projected_shift_grid> shift;
};

// A local grid as an operation from projected (4116) to engineering (4120) coordinates.
class engineering_grid_operation : public operation {
public:
    explicit engineering_grid_operation(const engineering_grid& grid);
    engineering_grid_operation(const engineering_grid_operation& other);

    void release_steps() override {}
    std::unique_ptr<operation> clone() const override;
    const coordinate& apply_forward(const coordinate& value) override;
    const coordinate& apply_inverse(const coordinate& value) override;
    bool matches_source(const coordinate& value) const override;
    bool matches_target(const coordinate& value) const override;
    // Sets both sides' kinds (the vertical-height bit as the set-up has it) and tolerances.
    void set_kinds(int source_kind, int target_kind);

private:
    engineering_grid forward_grid;
    reverse_engineering_grid reverse_grid;
};

// The set-up's local grid definition.
class engineering_datum : public operation_builder, public authorized_alias_item, public datum_item {
public:
    engineering_datum() = default;
    engineering_datum(const engineering_datum& other);
    engineering_datum& operator=(const engineering_datum& other);
    ~engineering_datum() override = default;

    std::unique_ptr<operation> create_operation() override;
    int operation_type() const override { return operation_engineering_datum; }

    engineering_grid* get_grid() const { return grid.get(); }
    // Takes `g` (copy false) or a clone of it (copy true).
    void set_grid(engineering_grid* g, bool copy);
    void reset();

    // Whether the engineering grid follows the vertical datums in the survey datum's conversion.
    bool ordering = true;

private:
    std::unique_ptr<engineering_grid> grid;
};

// Height model kinds.
enum height_model_kind : int {
    height_model_geoid = 1,
    height_model_fixed_offset = 2,
    height_model_geoid_grid = 11,
    height_model_geoid_grid_2 = 12,
};

// One height model of a vertical datum: a geoid model read from a grid file, or a fixed offset.
struct height_model {
    int kind = height_model_fixed_offset;
    index_item datum;           // the geodetic datum the model refers to
    std::string file_name;      // geoid models: the grid file
    double offset = 0.0;        // fixed offsets, metres
    std::string extra;
    // What a WKT text tells of the model beside the computation: geoid models their name,
    // file format, interpolation method, data mask and code; both kinds their accuracy, the
    // unit of the file values and of the model, and the method authority.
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

// Heights above a vertical datum from ellipsoidal heights: h minus the sum of the separations its
// models give (geoid heights, fixed offsets). A point where a model gives nothing is marked
// invalid (state 0x200) and answered by the error policy.
class vertical_datum_operation : public operation {
public:
    vertical_datum_operation(std::vector<std::unique_ptr<operation>> models, int source_kind, int target_kind);
    vertical_datum_operation(const vertical_datum_operation& other);

    void release_steps() override { models.clear(); }
    std::unique_ptr<operation> clone() const override;
    void set_owner(operation_owner* owner) override;
    const coordinate& apply_forward(const coordinate& value) override;
    const coordinate& apply_inverse(const coordinate& value) override;
    bool matches_source(const coordinate& value) const override;
    bool matches_target(const coordinate& value) const override;
    void set_kinds(int source_kind, int target_kind);
    std::size_t model_count() const { return models.size(); }

    // The sum of the models' separations at `value`; false when a model gives none there.
    bool separation(const coordinate& value, double& sum);

private:
    std::vector<std::unique_ptr<operation>> models;
};

// The vertical model a height model of a vertical datum stands for: a geoid model whose
// description names the grid or TIN file, or a fixed offset.
std::unique_ptr<vertical_model> make_vertical_model(const height_model& model);
// The grid-model description of a geoid file: format by extension, bilinear for grids, degrees.
grid_model_parameters geoid_file_description(const std::string& file_name);

class vertical_datum : public operation_builder, public authorized_alias_item, public datum_item {
public:
    explicit vertical_datum(const std::string& name = std::string());
    vertical_datum(const vertical_datum& other);
    vertical_datum& operator=(const vertical_datum& other);
    ~vertical_datum() override = default;

    std::unique_ptr<operation> create_operation() override;
    int operation_type() const override { return operation_vertical_datum; }
    void reset();
    // Renames the datum references (its own and its models') from `old_name` to `new_name`.
    void rename_references(const std::string& old_name, const std::string& new_name);
    // A unit of another kind than length becomes the metre.
    void check_unit();

    // Model operations. The datum of a model is given as (name, index).
    height_model* add_geoid_model(const std::string& file_name, const std::string& datum_name, int datum_index,
                                  const std::string& extra);
    height_model* add_fixed_offset(double value, const std::string& datum_name, int datum_index);
    height_model* add_fixed_offset(double value, const unit_of_measure& unit, const std::string& datum_name,
                                   int datum_index);
    height_model* find_geoid_model(const std::string& file_name, const std::string& datum_name, int datum_index);
    height_model* find_fixed_offset(double value, const std::string& datum_name, int datum_index);
    bool has_model(int kind, const std::string& datum_name, int datum_index) const;
    bool replace_fixed_offset(double new_value, double old_value);
    void set_fixed_offset(double value, const std::string& datum_name, int datum_index);
    // The n-th fixed offset, or with n = -1 the sum of all of them.
    double fixed_offset_value(int n) const;

    index_item reference;  // the geodetic datum
    // The name and authority of the transformation from ellipsoidal heights to this datum.
    authorized_alias_item height_transformation;
    std::vector<std::unique_ptr<height_model>> models;
    unit_of_measure unit = unit_of_measure::meter();
};

}  // namespace Zel::geo2
