#pragma once

// Grid-based datum transformations (NADCON, NTv2, OSTN): the settings of a grid shift, the
// descriptor holding one with its optional source and target projections, the builders for the
// grid methods known by name, and the operation running the chain between two geocentric systems.
// The grid shift itself is a shift descriptor (grids/ShiftModels.h) building a grid operation.

#include "geodesy-lib/definitions/Transformation.h"
#include "geodesy-lib/operations/Operation.h"
#include "geodesy-lib/operations/grids/ShiftModels.h"
#include "geodesy-lib/projections/MapProjection.h"

#include <array>
#include <memory>
#include <string>

namespace Zel::geo2 {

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
    // Names and indices reach the members: the grid shift resolves its input through them.
    void set_names(const std::string& name) override;
    void set_indices(int index) override;
    void set_source_index(int index) override;
    void set_source_name(const std::string& name) override;
    void set_target_index(int index) override;
    void set_target_name(const std::string& name) override;
    bool is_forward_for(int source_datum, int target_datum) const override;
    bool is_reverse_for(int source_datum, int target_datum) const override;
    // Look-ups answer for the operation itself first, then the pre-stage, the shift and the post-stage.
    bool set_value(const coordinate& value) override;
    bool set_value(const point3d& p, int index, int kind) override;
    bool set_value(const point3d& p, const std::string& name, int kind) override;
    operation* find(int type, int kind, int index) override;
    operation* find(int type, int kind, const std::string& name) override;
    operation* find(int kind, int index) override;
    operation* find(int kind, const std::string& name) override;
    operation* find_node(int node) override;
    operation* find_by_index(int type, int index) override;
    // Source key `first`, the members from first + 1 in chain order, then the target key.
    int number_nodes(int first) override;
    // Node-by-node path steps: rising keys run the chain forward, falling keys backward.
    bool apply_from_node(coordinate& value, int node, int index, int kind) override;
    bool apply_from_node(coordinate& value, int node, const std::string& name, int kind) override;
    bool apply_to_node(coordinate& value, int node, int index, int kind) override;
    bool apply_to_node(coordinate& value, int node, const std::string& name, int kind) override;
    bool has_value(int index, int kind) const override;
    bool has_value(const std::string& name, int kind) const override;
    bool touches(int index, int kind) const override;
    bool touches(const std::string& name, int kind) const override;
    void clear_values() override;
    std::size_t collect_value_nodes(std::vector<int>& nodes) const override;
    // The own keys of the system, then the members' (pre-stage, shift, post-stage).
    std::size_t collect_nodes(int index, int kind, std::vector<int>& nodes) const override;
    std::size_t collect_nodes(const std::string& name, int kind, std::vector<int>& nodes) const override;
    // Own value first, then the members'; undefined_result when none holds one.
    const coordinate& get_coordinate(int index, int kind) const override;
    // invalid_transformation without a grid shift.
    const coordinate& apply_forward(const coordinate& value) override;
    const coordinate& apply_inverse(const coordinate& value) override;
    std::uint16_t not_shifted_flags() const override { return unshifted; }

    void set_shift(std::unique_ptr<operation> shift);
    void set_stages(std::unique_ptr<operation> pre_stage, std::unique_ptr<operation> post_stage);
    const operation* shift() const { return shift_step.get(); }
    const operation* pre_stage() const { return pre.get(); }
    const operation* post_stage() const { return post.get(); }
    // With stages the ellipsoids always differ; otherwise the shift's own sides decide.
    bool ellipsoids_differ() const;
    bool ellipsoids_match() const;

private:
    void to_datum_form(coordinate& c, const coordinate& reference);
    // The stages applied to the stored side, writing the other.
    void shift_forward();
    void shift_inverse();
    std::array<operation*, 3> members() const { return {pre.get(), shift_step.get(), post.get()}; }
    template <typename Matches>
    bool advance(coordinate& c, int node, Matches matches);
    template <typename Matches>
    bool retreat(coordinate& c, int node, Matches matches);

    std::unique_ptr<operation> pre;
    std::unique_ptr<operation> shift_step;
    std::unique_ptr<operation> post;
    // The not-shifted bits of the shifts computed since the last clear_values.
    std::uint16_t unshifted = 0;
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
    void set_shift(std::unique_ptr<shift_grid> grid);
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

// The settings of a grid shift in projected coordinates: easting and northing differences in two
// "eednnd" files, subtracted, bilinear, -999 marking no data (the OSTN grids' layout).
shift_grid projected_shift_grid(const std::string& east_file, const std::string& north_file);
// Null for a null or non-projection transform.
std::unique_ptr<transformation_grid> make_ostn02_transformation(const transform* projection);
std::unique_ptr<transformation_grid> make_ostn15_transformation(const transform* projection);
// Null for an empty name.
std::unique_ptr<transformation_grid> make_nadcon_transformation(const std::string& grid_name);
std::unique_ptr<transformation_grid> make_ntv2_transformation(const std::string& file_name);

}  // namespace Zel::geo2
