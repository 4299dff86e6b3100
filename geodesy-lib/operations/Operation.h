#pragma once

// Operations: the executable steps between coordinate references of a set-up, caching the last
// value on each side.

#include "geodesy-lib/operations/Coordinate.h"
#include "geodesy-lib/operations/ErrorPolicy.h"
#include "geodesy-lib/operations/GeoErrors.h"
#include "geodesy-lib/operations/OperationOwner.h"

#include <memory>
#include <string>
#include <vector>

namespace Zel::geo2 {

// Operation kind codes.
enum operation_type : int {
    operation_null = 0,
    operation_geodetic_datum = 1,
    operation_vertical_datum = 2,
    operation_engineering_datum = 3,
    operation_transformation_matrix = 4,
    operation_transformation_poly = 5,
    operation_transformation_grid = 6,
    operation_transformation_geo = 7,
    operation_map_projection = 8,
    operation_grid_position = 9,
    operation_grid_height = 10,
    operation_tin_position = 11,
    operation_tin_height = 12,
    operation_fixed_shift = 13,
    operation_norway_offshore = 14,
};

// One executable step between a source and a target coordinate system; caches the last value
// on both sides. Not for concurrent use.
class operation {
public:
    operation(int source_kind, int target_kind, const std::string& source_name, const std::string& target_name,
              int type);
    operation(const operation& other);
    operation& operator=(const operation& other);
    virtual ~operation();

    static std::string type_name(int type);

    virtual void release_steps() = 0;
    virtual std::unique_ptr<operation> clone() const = 0;

    virtual bool set_value(const coordinate& value);
    virtual bool set_value(const point3d& p, int index, int kind);
    virtual bool set_value(const point3d& p, const std::string& name, int kind);
    virtual point3d get_value(int index, int kind);
    virtual point3d get_value(const std::string& name, int kind);
    virtual void set_owner(operation_owner* owner);
    virtual operation* find(int type, int kind, int index);
    virtual operation* find(int type, int kind, const std::string& name);
    virtual operation* find(int kind, int index);
    virtual operation* find(int kind, const std::string& name);
    virtual operation* find_node(int node);
    virtual operation* find_by_index(int type, int index);
    virtual bool is_linked_to(const operation* other) const;
    virtual int number_nodes(int first);
    virtual std::size_t collect_nodes(int index, int kind, std::vector<int>& nodes) const;
    virtual std::size_t collect_nodes(const std::string& name, int kind, std::vector<int>& nodes) const;
    virtual const coordinate& apply(const coordinate& value);
    virtual bool apply_from_node(coordinate& value, int node, int index, int kind);
    virtual bool apply_from_node(coordinate& value, int node, const std::string& name, int kind);
    virtual const coordinate& apply_forward(const coordinate& value) = 0;
    virtual bool apply_to_node(coordinate& value, int node, int index, int kind);
    virtual bool apply_to_node(coordinate& value, int node, const std::string& name, int kind);
    virtual const coordinate& apply_inverse(const coordinate& value) = 0;
    virtual bool has_value(int index, int kind) const;
    virtual bool has_value(const std::string& name, int kind) const;
    virtual bool has_any_value() const;
    virtual bool touches(int index, int kind) const;
    virtual bool touches(const std::string& name, int kind) const;
    virtual void clear_values();
    // 0x100 when a computation since the last clear_values left a position unshifted (outside
    // every grid), 0x200 a height; 0 for operations that shift nothing.
    virtual std::uint16_t not_shifted_flags() const { return 0; }
    virtual std::size_t collect_value_nodes(std::vector<int>& nodes) const;
    virtual const coordinate& get_coordinate(int index, int kind) const;
    virtual bool forward_needed(const point3d& p) const;
    virtual bool inverse_needed(const point3d& p) const;
    virtual bool is_forward_for(int source_datum, int target_datum) const;
    virtual bool is_reverse_for(int source_datum, int target_datum) const;
    virtual void set_names(const std::string& name);
    virtual void set_indices(int index);
    virtual void set_source_index(int index);
    virtual void set_source_name(const std::string& name);
    virtual void set_target_index(int index);
    virtual void set_target_name(const std::string& name);
    virtual bool matches_source(const coordinate& value) const;
    virtual bool matches_target(const coordinate& value) const;
    virtual bool matches(const coordinate& value, const coordinate& wanted) const;
    virtual bool resolve(coordinate& value, const coordinate& wanted);

    int type() const { return operation_kind; }
    operation_owner* owner() const { return operation_owner_ptr; }
    int source_node() const { return source_node_number; }
    int target_node() const { return target_node_number; }
    const coordinate& source() const { return source_value; }
    const coordinate& target() const { return target_value; }
    error_policy& area_policy() { return area_error_policy; }
    error_policy& input_policy() { return input_error_policy; }

    int index() const;
    const std::string& name() const;
    void require_source_value() const;
    void require_target_value() const;
    void apply_area_policy(point3d& out, const point3d& in, bool height_only);
    void apply_input_policy(point3d& out, const point3d& in, bool height_only);
    operation* find_owner_operation(int type, int kind, int datum_index) const;
    operation* find_owner_operation(int type, int kind, const std::string& datum_name) const;
    operation* find_owner_operation(int kind, int datum_index) const;
    operation* find_owner_operation(int kind, const std::string& datum_name) const;
    operation* find_owner_operation_of_type(int type, int datum_index) const;
    bool resolve_geographic(coordinate& value, const coordinate& wanted);
    bool resolve_geocentric(coordinate& value, const coordinate& wanted);

protected:
    // Input that matches the side it should come from is stored there; the other side is marked
    // not holding a value until the computing step has written it.
    void store_source(const point3d& p);
    void store_target(const point3d& p);
    // The error path of the application template: records the input and answers with the policy.
    point3d reject_input(const coordinate& value, const coordinate& expected);
    // The frame of apply_forward and apply_inverse: refuses when the step cannot run (`ready`
    // false), answers input of another system by the input policy and a repeated point by the last
    // result; otherwise stores the input and lets `compute(p)` write the other side, which it returns.
    template <typename Compute>
    const coordinate& apply_step(const coordinate& value, bool ready, bool inverse, Compute&& compute)
    {
        if (!ready)
            throw invalid_transformation(value.position, inverse);
        coordinate& from = inverse ? target_value : source_value;
        coordinate& to = inverse ? source_value : target_value;
        if (!(inverse ? matches_target(value) : matches_source(value))) {
            to.set_position(reject_input(value, from));
            return to;
        }
        const point3d p = value.position;
        if (!(inverse ? inverse_needed(p) : forward_needed(p)))
            return to;
        if (inverse)
            store_target(p);
        else
            store_source(p);
        compute(p);
        return to;
    }
    template <typename Matches>
    point3d value_of_side(Matches matches);

    int operation_kind;
    operation_owner* operation_owner_ptr = nullptr;
    int source_node_number = -1;
    int target_node_number = -1;
    coordinate source_value;
    coordinate target_value;
    coordinate scratch;
    coordinate result;
    error_policy area_error_policy;
    error_policy input_error_policy;
};

// Base of the datum-transformation kinds: one kind on both sides.
class transformation_operation : public operation {
public:
    transformation_operation(int type, int kind, const std::string& source_name, const std::string& target_name);
    transformation_operation(const transformation_operation&) = default;

    const coordinate& apply(const coordinate& value) override;
    virtual const coordinate& apply_via_geocentric(int index);
    virtual const coordinate& apply_via_geographic(int index);
};

}  // namespace Zel::geo2
