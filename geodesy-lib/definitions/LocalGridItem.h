#pragma once

// The definition of a local (engineering) grid: two control points in local and in global (map
// grid) coordinates, the scales and axis angles of both grids, the combined scale and rotation,
// a height offset and the method that says which of them define the grid.

#include "geodesy-lib/definitions/ItemBases.h"
#include "geodesy-lib/definitions/ParameterItem.h"
#include "geodesy-lib/operations/Point3d.h"

#include <string>
#include <utility>

namespace Zel::geo2 {

enum local_grid_parameter_id_t : int {
    local_grid_parameter_local_x = 8,
    local_grid_parameter_local_y = 9,
    local_grid_parameter_local_z = 10,
    local_grid_parameter_local_to_x = 11,
    local_grid_parameter_local_to_y = 12,
    local_grid_parameter_local_to_z = 13,
    local_grid_parameter_local_scale_x = 14,
    local_grid_parameter_local_scale_y = 15,
    local_grid_parameter_local_scale = 16,
    local_grid_parameter_local_angle_1 = 17,
    local_grid_parameter_local_angle_2 = 18,
    local_grid_parameter_local_rotation = 19,
    local_grid_parameter_global_x = 20,
    local_grid_parameter_global_y = 21,
    local_grid_parameter_global_z = 22,
    local_grid_parameter_global_to_x = 23,
    local_grid_parameter_global_to_y = 24,
    local_grid_parameter_global_to_z = 25,
    local_grid_parameter_global_scale_x = 26,
    local_grid_parameter_global_scale_y = 27,
    local_grid_parameter_global_scale = 28,
    local_grid_parameter_global_angle_1 = 29,
    local_grid_parameter_global_angle_2 = 30,
    local_grid_parameter_global_rotation = 31,
    local_grid_parameter_scale_x = 32,
    local_grid_parameter_scale_y = 33,
    local_grid_parameter_scale = 34,
    local_grid_parameter_rotation_1 = 35,
    local_grid_parameter_rotation_2 = 36,
    local_grid_parameter_rotation = 37,
    local_grid_parameter_scale_pair_1 = 38,
    local_grid_parameter_scale_pair_2 = 39,
    local_grid_parameter_scale_pair = 40,
    local_grid_parameter_height_offset = 41,
    local_grid_parameter_linear_unit_name = 42,
    local_grid_parameter_linear_unit_factor = 43,
    local_grid_parameter_angle_unit_name = 44,
    local_grid_parameter_angle_unit_factor = 45,
    local_grid_parameter_scale_unit_name = 46,
    local_grid_parameter_scale_unit_factor = 47,
    local_grid_parameter_extra_length = 48,
    local_grid_parameter_method = 49,
    local_grid_parameter_count = 50,
};

// Method codes (parameter 49).
enum local_grid_method : int {
    local_grid_one_point = 1,
    local_grid_two_points = 2,
    local_grid_p6_right = 11,
    local_grid_p6_left = 12,
};

using value_pair = std::pair<double, double>;

// Abstract: the executable local grid computes its transform in update().
class local_grid_item : public geodetic_method_item, public parameter_item<local_grid_parameter_id_t> {
public:
    local_grid_item();
    local_grid_item(const local_grid_item&) = default;
    // Copies everything, then recomputes the derived values.
    local_grid_item& operator=(const local_grid_item& other);
    // Presence bits are not compared.
    bool operator==(const local_grid_item& other) const;
    bool operator!=(const local_grid_item& other) const { return !(*this == other); }

    // Stores the method when it is not 0 and differs, derives the combined scale, rotation and
    // height offset from it (one point, two points), then calls update().
    virtual void set_method(int method);

    void set_point_parameters_8_10(const point3d& p, bool refresh);
    void set_point_parameters_11_13(const point3d& p, bool refresh);
    void set_point_parameters_20_22(const point3d& p, bool refresh);
    void set_point_parameters_23_25(const point3d& p, bool refresh);
    // x within 2^-52 of 0 becomes 1, y the new x, z 1.
    void set_local_scales(const point3d& k, bool refresh);
    void set_global_scales(const point3d& k, bool refresh);
    // Local and combined scales := k, global scales := (1, 1, 1).
    void set_combined_scales(const point3d& k, bool refresh);
    void set_uniform_scale(double k, bool refresh);
    void set_local_angles(const value_pair& a, bool refresh);
    void set_global_angles(const value_pair& a, bool refresh);
    void set_rotation_angles(const value_pair& a, bool refresh);
    // An orthogonal grid rotated by r: the axis angles (r + pi/2, r).
    void set_local_rotation(double r, bool refresh);
    void set_rotation(double r, bool refresh);
    void set_rotation_all(double r, bool refresh);
    void set_scale_pair(const value_pair& k, bool refresh);
    void set_uniform_scale_pair(double k, bool refresh);
    // The local point's height := h, the global point's := 0.
    void set_height_offset(double h, bool refresh);
    void set_extra_length(double v, bool refresh);
    void set_parameter_49(int method, bool refresh);

    const point3d& get_local_point() const { return local_point; }
    const point3d& get_local_point_to() const { return local_point_to; }
    const point3d& get_global_point() const { return global_point; }
    const point3d& get_global_point_to() const { return global_point_to; }
    const point3d& get_local_scales() const { return local_scales; }
    const point3d& get_global_scales() const { return global_scales; }
    point3d get_scales() const;
    double get_mean_local_scale() const;
    double get_mean_global_scale() const;
    double get_mean_scale() const;
    const value_pair& get_local_angles() const { return local_angles; }
    const value_pair& get_global_angles() const { return global_angles; }
    double get_local_rotation() const;
    double get_global_rotation() const;
    double get_rotation() const;
    const value_pair& get_scale_pair() const { return scale_pair; }
    double get_height_offset() const { return height_offset; }
    double get_extra_length() const { return extra_length; }
    int get_parameter_49() const { return method_code; }

    double get_parameter(int id) const override;
    void set_parameter(int id, double value, bool refresh) override;
    void set_parameter_text(int id, const std::string& text, bool refresh) override;
    bool is_present(int id) const override;
    std::string get_parameter_text(int id) const override;
    int value_kind(int id) const override;
    // Every angular and every scale id.
    bool needs_refresh(int id) const override;

protected:
    point3d local_point{0, 0, 0};
    point3d local_point_to{0, 0, 0};
    point3d global_point{0, 0, 0};
    point3d global_point_to{0, 0, 0};
    point3d local_scales{1, 1, 1};
    point3d global_scales{1, 1, 1};
    point3d scales{1, 1, 1};
    value_pair local_angles{0, 0};
    value_pair global_angles{0, 0};
    value_pair rotation_angles{0, 0};
    value_pair scale_pair{0, 0};
    double height_offset = 0.0;
    double extra_length = 0.0;
    int method_code = 0;
};

}  // namespace Zel::geo2
