#pragma once

// The transform callers hold to carry points between two coordinate references of a geodetic
// set-up: owned copies of coordinate managers, one of them selected, and a prepared path.

#include "geodesy-lib/definitions/CoordinateManager.h"
#include "geodesy-lib/operations/Transform.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace Zel::geo2 {

// Owned copies of coordinate managers; their addresses change when the list grows, so users keep
// indices.
class transform_manager {
public:
    transform_manager() = default;
    transform_manager(const transform_manager&) = default;
    transform_manager& operator=(const transform_manager&) = default;
    virtual ~transform_manager() = default;

    coordinate_manager* get(int index);
    int add(const coordinate_manager& m);
    void append_all(const transform_manager& other);
    void rebuild_graphs();
    void ensure_graphs();
    int size() const { return static_cast<int>(managers.size()); }
    void clear() { managers.clear(); }

    std::vector<coordinate_manager> managers;
};

// The result of the last point conversion.
enum class transform_status { ok, no_path, no_manager, failed };

class coordinate_transform : public transform {
public:
    coordinate_transform() = default;
    coordinate_transform(const coordinate_transform& other);
    // Replaces this transform's managers and path by copies of the other's.
    coordinate_transform& operator=(const coordinate_transform& other);
    ~coordinate_transform() override = default;

    // A failed conversion gives NaN ordinates; last_status() says why.
    point3d forward(const point3d& in) const override;
    // forward() point by point, the points after the first of a request through its compiled
    // conversion in blocks (array steps where the conversion has them).
    std::size_t forward_array(const point3d* in, point3d* out, std::size_t count) const override;
    std::unique_ptr<transform> clone() const override;
    std::unique_ptr<transform> inverse() const override;
    int source_kind() const override { return path.source.kind; }
    int target_kind() const override { return path.target.kind; }
    int method_code() const override { return 0; }
    std::string method_name() const override { return std::string(); }
    std::uint32_t type_code() const override { return four_cc("ctrf"); }

    virtual bool is_valid() const { return has_path() || is_identity_path(); }
    virtual bool has_path() const { return path.source.index >= 0 && path.target.index >= 0 && selected_index >= 0; }
    virtual bool is_identity_path() const;
    virtual point3d transform_between_indices(const point3d& in, int source_index, int source_kind, int target_index,
                                              int target_kind);
    virtual point3d transform_between_names(const point3d& in, const std::string& source_name, int source_kind,
                                            const std::string& target_name, int target_kind);
    virtual bool set_path_by_index(int source_index, int source_kind, int target_index, int target_kind);
    virtual bool set_path_by_name(const std::string& source_name, int source_kind, const std::string& target_name,
                                  int target_kind);
    virtual point3d forward_2d(const point3d& in) const;

    // Manager selection.
    coordinate_manager* selected() const;
    int selected_manager_index() const { return selected_index; }
    void select_manager(int index);
    void select_first();
    void select_last();
    int add_and_select(const coordinate_manager& m);
    void set_manager(const coordinate_manager& m);
    void set_managers(const transform_manager& list);
    void duplicate_first();
    transform_manager& manager_list() { return managers; }

    // Path.
    void set_path(const conversion_request& r);
    const conversion_request& get_path() const { return path; }
    void swap_direction();
    void clear_path();
    void reset_path();
    std::uint16_t angular_code() const;
    std::uint16_t linear_code() const;
    void set_linear_code(std::uint16_t code);

    transform_status last_status() const { return status; }
    // Why the last point failed, as its error said; empty after a success.
    const std::string& last_error() const { return error_text; }
    // 0x100 when the last point was left unshifted by a grid it fell outside of (the area policy
    // passed it through), 0x200 its height; 0 otherwise.
    std::uint16_t last_not_shifted() const { return not_shifted; }

private:
    void rebuild_reverse();
    point3d failed(transform_status why, const std::exception* cause = nullptr) const;
    // One conversion from (s, source kind) to (t, target kind) on the manager, failures as NaN.
    point3d convert_once(coordinate_manager& m, const point3d& in, int s, int source_kind, int t,
                         int target_kind) const;

    mutable transform_manager managers;
    conversion_request path;
    conversion_request reverse;
    int selected_index = -1;
    mutable transform_status status = transform_status::ok;
    mutable std::string error_text;
    mutable std::uint16_t not_shifted = 0;
};

}  // namespace Zel::geo2
