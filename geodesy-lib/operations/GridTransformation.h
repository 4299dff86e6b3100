#pragma once

// Grid-based datum transformations (NADCON, NTv2, OSTN): the settings of a grid shift, the
// descriptor holding one with its optional source and target projections, the builders for the
// grid methods known by name, and the operation running the chain between two geocentric systems.
// The grid engine that reads and interpolates the files plugs in through grid_shift_engine.

#include "geodesy-lib/definitions/Transformation.h"
#include "geodesy-lib/operations/Operation.h"
#include "geodesy-lib/projections/MapProjection.h"

#include <array>
#include <memory>
#include <string>

namespace Zel::geo2 {

enum grid_format_code : int {
    grid_format_ntv2 = 6,
    grid_format_nadcon = 8,
    grid_format_eednnd = 10,
};

// The settings of one grid shift.
struct shift_grid {
    int shift_kind = 15;  // position shift
    int coordinate_kind = kind_geographic_degrees;
    int format_code = 0;
    int format_option = 0;
    std::array<double, 3> factors{1.0, 1.0, 1.0};
    double no_data = 0.0;
    std::string first_file;
    std::string second_file;

    // Grids on projected coordinates run between a source and a target projection.
    bool is_projected() const { return (coordinate_kind & 0x4) != 0 && (coordinate_kind & 0x1000) != 0; }
    bool operator==(const shift_grid&) const = default;
};

// Builds the operation that interpolates a grid; installed by the grid engine.
class grid_shift_engine {
public:
    virtual ~grid_shift_engine() = default;
    // Null when the grid cannot be used.
    virtual std::unique_ptr<operation> make_shift_operation(const shift_grid& grid) = 0;
};

// The process-wide engine (null until one is installed); the caller keeps ownership.
void install_grid_shift_engine(grid_shift_engine* engine);
grid_shift_engine* installed_grid_shift_engine();

// Source geocentric -> (source geographic -> pre-stage) -> grid shift -> (post-stage inverse) ->
// target geocentric, and back.
class transformation_grid_operation : public transformation_operation {
public:
    explicit transformation_grid_operation(std::unique_ptr<operation> shift);
    // The stages are taken only as a pair.
    transformation_grid_operation(std::unique_ptr<operation> pre_stage, std::unique_ptr<operation> shift,
                                  std::unique_ptr<operation> post_stage);
    transformation_grid_operation(const transformation_grid_operation& other);
    transformation_grid_operation& operator=(const transformation_grid_operation&) = delete;

    void release_steps() override;
    std::unique_ptr<operation> clone() const override;
    void set_owner(operation_owner* owner) override;
    // invalid_transformation without a grid shift.
    const coordinate& apply_forward(const coordinate& value) override;
    const coordinate& apply_inverse(const coordinate& value) override;

    void set_shift(std::unique_ptr<operation> shift);
    void set_stages(std::unique_ptr<operation> pre_stage, std::unique_ptr<operation> post_stage);
    const operation* shift() const { return shift_step.get(); }
    const operation* pre_stage() const { return pre.get(); }
    const operation* post_stage() const { return post.get(); }
    // With stages the ellipsoids always differ; otherwise the shift's own sides decide.
    bool ellipsoids_differ() const;

private:
    void to_datum_form(coordinate& c, const coordinate& reference);

    std::unique_ptr<operation> pre;
    std::unique_ptr<operation> shift_step;
    std::unique_ptr<operation> post;
};

enum grid_variant : int {
    grid_nadcon = 1,
    grid_nadcon_hpgn = 2,
    grid_ntv2 = 3,
    grid_ostn02 = 11,
    grid_ostn15 = 12,
    grid_ntv2_alternative = 13,
};

class transformation_grid : public transformation {
public:
    explicit transformation_grid(int variant_value);
    transformation_grid(const transformation_grid& other);
    transformation_grid& operator=(const transformation_grid&) = delete;

    std::unique_ptr<operation> create_operation() override;
    // 6 with a shift, else 0.
    int operation_type() const override { return shift ? operation_transformation_grid : operation_null; }
    std::unique_ptr<transformation> clone() const override;
    // An identity without a shift, else none.
    std::unique_ptr<transform> create_transform() const override;
    bool is_identity() const override { return !shift; }
    int method_code() const override;
    std::string method_name() const override;

    // Keeps a copy and takes the shift's coordinate kind.
    void set_shift(const shift_grid& grid);
    void set_source_projection(std::unique_ptr<map_projection> p) { source_projection = std::move(p); }
    void set_target_projection(std::unique_ptr<map_projection> p) { target_projection = std::move(p); }
    const shift_grid* get_shift() const { return shift.get(); }
    const map_projection* get_source_projection() const { return source_projection.get(); }
    const map_projection* get_target_projection() const { return target_projection.get(); }

private:
    std::unique_ptr<map_projection> source_projection;
    std::unique_ptr<shift_grid> shift;
    std::unique_ptr<map_projection> target_projection;
};

// Null for a null or non-projection transform.
std::unique_ptr<transformation_grid> make_ostn02_transformation(const transform* projection);
std::unique_ptr<transformation_grid> make_ostn15_transformation(const transform* projection);
// Null for an empty name.
std::unique_ptr<transformation_grid> make_nadcon_transformation(const std::string& grid_name);
std::unique_ptr<transformation_grid> make_ntv2_transformation(const std::string& file_name);

}  // namespace Zel::geo2
