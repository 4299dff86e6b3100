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

    std::unique_ptr<projected_grid_shift> copy() const override
    {
        return std::make_unique<projection_grid_file>(*this);
    }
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
    // Holds a clone of `t` when it is an engineering grid, else no grid.
    engineering_datum(const std::string& name, const transform* t);
    engineering_datum(const engineering_datum& other);
    engineering_datum& operator=(const engineering_datum& other);
    ~engineering_datum() override = default;

    std::unique_ptr<operation> create_operation() override;
    int operation_type() const override { return operation_engineering_datum; }

    engineering_grid* get_grid() const { return grid.get(); }
    // Takes `g` (copy false) or a clone of it (copy true).
    void set_grid(engineering_grid* g, bool copy);
    void clear_grid() { set_grid(nullptr, false); }
    void reset();

    // Whether the engineering grid follows the vertical datums in the survey datum's conversion.
    bool ordering = true;

private:
    std::unique_ptr<engineering_grid> grid;
};

class vertical_datum;

// Heights above a vertical datum from ellipsoidal heights: h minus the sum of the separations its
// models give (geoid heights, fixed offsets). A point where a model gives nothing is marked
// invalid (state 0x200) and answered by the error policy.
// Built by a datum, it refers to the operations its models own; a copy owns clones of them.
class vertical_datum_operation : public operation {
public:
    explicit vertical_datum_operation(vertical_datum& datum);
    vertical_datum_operation(const vertical_datum_operation& other);

    void release_steps() override;
    std::unique_ptr<operation> clone() const override;
    void set_owner(operation_owner* owner) override;
    void clear_values() override;
    const coordinate& apply_forward(const coordinate& value) override;
    const coordinate& apply_inverse(const coordinate& value) override;
    bool matches_source(const coordinate& value) const override;
    bool matches_target(const coordinate& value) const override;
    void set_kinds(int source_kind, int target_kind);
    std::size_t model_count() const { return models.size(); }
    // Appends `op` itself (its model keeps it); null is ignored.
    void add_model_operation(operation* op);
    // Takes every occurrence of `op` out of the list (it is not deleted).
    void remove_model_operation(const operation* op);

    // The sum of the models' separations at `value`; false when a model gives none there.
    bool separation(const coordinate& value, double& sum);

private:
    std::vector<operation*> models;
    std::vector<std::unique_ptr<operation>> owned;
};

// The vertical model a height-model record stands for: a geoid model whose description names the
// grid or TIN file (null when no geoid can be made of it), or a fixed offset.
std::unique_ptr<vertical_model> make_vertical_model(const height_model& model);
// The record of a held vertical model, as the set-up texts write it.
height_model describe_vertical_model(const vertical_model& model);
// The grid-model description of a geoid file: format by extension, bilinear for grids, degrees.
grid_model_parameters geoid_file_description(const std::string& file_name);
// The grid-model description of a geoid record: the file's, with the format and interpolation the
// record names (an interpolation it names but the library does not know leaves none).
grid_model_parameters geoid_model_description(const height_model& model);

// A height system: a horizontal reference datum and an ordered list of owned vertical models
// (geoid models, fixed offsets) whose separations its operation subtracts from ellipsoidal heights.
class vertical_datum : public operation_builder, public authorized_alias_item, public datum_item {
public:
    explicit vertical_datum(const std::string& name = std::string());
    vertical_datum(const vertical_datum& other);
    vertical_datum& operator=(const vertical_datum& other);
    ~vertical_datum() override;

    std::unique_ptr<operation> create_operation() override;
    int operation_type() const override { return operation_vertical_datum; }
    // Every name item and the reference emptied, the models deleted, the unit the metre.
    void reset();
    void reset_references();
    // Renames the datum references (its own and its models') from `old_name` to `new_name`.
    void rename_references(const std::string& old_name, const std::string& new_name);
    void rename_reference(const std::string& old_name, const std::string& new_name)
    {
        rename_references(old_name, new_name);
    }
    const std::string& get_reference_name() const { return reference.name(); }
    void set_reference_name(const std::string& name) { reference.set_name(name); }
    int get_reference_key() const { return reference.index(); }
    void set_reference_index(int index) { reference.set_index(index); }
    // A unit of another kind than length becomes the metre.
    void check_unit();
    // Fills the name, datum name and description from the models where they are empty.
    void compose_names();

    // Adding models: each adds a clone of a valid candidate (geoid models only when no equal one
    // is held) and returns the model now held, or null.
    vertical_model* add_geoid_model(const grid_model_item& description, const std::string& reference_name,
                                    int reference_index, int kind);
    vertical_model* add_geoid_model(const geoid* g, const std::string& reference_name, int reference_index, int kind);
    // A geoid model of a file, described by geoid_file_description.
    vertical_model* add_geoid_model(const std::string& file_name, const std::string& reference_name,
                                    int reference_index, const std::string& extra = std::string());
    vertical_model* add_fixed_offset(double value, const std::string& reference_name, int reference_index);
    vertical_model* add_fixed_offset(double value, const unit_of_measure& unit, const std::string& reference_name,
                                     int reference_index);
    // Removes every fixed offset, then adds one of `value` metres when it is a number.
    void set_fixed_offset(double value, const std::string& reference_name, int reference_index);
    void set_fixed_offset(double value, const unit_of_measure& unit, const std::string& reference_name,
                          int reference_index);
    // Removes the fixed offset of `old_value` metres, then adds one of `new_value`.
    vertical_model* replace_fixed_offset(double new_value, double old_value, const std::string& reference_name,
                                         int reference_index);
    // A clone of a valid candidate (a geoid model only when no equal one is held).
    vertical_model* add_candidate(const vertical_model& candidate);
    // Takes the model; when the operation is built, it covers the model from now on.
    vertical_model* add_model(std::unique_ptr<vertical_model> model);
    void assign_models(const std::vector<std::unique_ptr<vertical_model>>& list);

    vertical_model* find_model(const vertical_model& model) const;
    vertical_model* find_geoid_model(const geoid* g, const std::string& reference_name, int reference_index) const;
    vertical_model* find_geoid_model(const std::string& file_name, const std::string& reference_name,
                                     int reference_index) const;
    vertical_model* find_fixed_offset(double value, const std::string& reference_name, int reference_index) const;
    // A model of this code (or, for a local height-model file, of this file) and reference.
    bool has_model(int model_code, const std::string& model_file, const std::string& reference_name,
                   int reference_index) const;
    // Whether a model of this kind refers to the datum.
    bool has_model_of_kind(int kind, const std::string& reference_name, int reference_index) const;
    // The n-th fixed offset in metres (or in `unit`), with n = -1 the sum of all of them; 0 when none.
    double fixed_offset(int n) const;
    double fixed_offset(int n, const unit_of_measure& unit) const;
    double fixed_offset_value(int n) const { return fixed_offset(n); }

    // Points a held model at another datum (its built operation too).
    void set_model_reference(vertical_model& model, const std::string& reference_name, int reference_index);
    void remove_model(vertical_model* model);
    void remove_models_of_kind(int kind);
    void clear_models();

    const std::vector<std::unique_ptr<vertical_model>>& models() const { return held_models; }
    std::size_t model_count() const { return held_models.size(); }
    bool has_models() const { return !held_models.empty(); }

    index_item reference;  // the geodetic datum
    authorized_index_item first_related;
    authorized_index_item second_related;
    authorized_index_item description;
    // The name and authority of the transformation from ellipsoidal heights to this datum.
    authorized_alias_item height_transformation;
    unit_of_measure unit = unit_of_measure::meter();

private:
    vertical_datum_operation* built_vertical_operation() const;

    std::vector<std::unique_ptr<vertical_model>> held_models;
};

// Whether a model file names a local height model (".zgfvom" or ".pro", any letter case).
bool is_local_height_model_file(const std::string& file_name);

}  // namespace Zel::geo2
