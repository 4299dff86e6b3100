#pragma once

// Height models given as triangulated irregular networks: the shift subtracts the offset of the
// plane through the triangle holding a point; the operation reads the model through the TIN
// loader of its format.

#include "geodesy-lib/operations/Operation.h"
#include "geodesy-lib/operations/grids/GridShift.h"

#include <array>
#include <memory>
#include <string>

namespace Zel::geo2 {

class tin_shift : public bounded_shift {
public:
    tin_shift();
    tin_shift(const tin_shift& other);
    tin_shift& operator=(const tin_shift&) = delete;

    point3d forward(const point3d& p) const override;
    std::unique_ptr<bounded_shift> clone_shift() const override { return std::make_unique<tin_shift>(*this); }
    std::unique_ptr<transform> inverse() const override;
    std::uint32_t type_code() const override { return four_cc("ftin"); }
    bool prepare_point(point3d& p, int kind) override;
    bool contains(const point3d& p) const override;
    bool contains_strictly(const point3d& p) const override;

    // Copies the mesh and areas and rebuilds the triangle index.
    void set_mesh(const cg::mesh3d& m, const tin_areas& a);
    // Triangulates the vertices, then drops over-long links and over-wide angles (settings).
    void filter_links(bool filter);
    bool has_triangles() const { return !model.triangles.empty(); }
    bool locate(const point3d& p, int kind);
    void rebuild_index();
    void compute_extent();
    // False when the model's index could not be built: the TIN is then unusable.
    bool usable() const { return index_ok; }
    const cg::mesh3d& mesh() const { return model; }
    const spatial_grid* triangle_index() const { return index.get(); }

    // Negates every offset (the reverse model).
    void negate_offsets();

protected:
    void make_current(std::size_t triangle);

    cg::mesh3d model;
    std::unique_ptr<spatial_grid> index;
    tin_areas areas;
    triangle_points current{};
    int current_index = -1;
    bool index_ok = true;
};

class reverse_tin_shift : public tin_shift {
public:
    reverse_tin_shift() = default;
    explicit reverse_tin_shift(const tin_shift& forward_shift);
    std::unique_ptr<bounded_shift> clone_shift() const override { return std::make_unique<reverse_tin_shift>(*this); }
    std::unique_ptr<transform> inverse() const override;
    std::uint32_t type_code() const override { return four_cc("rtin"); }
};

class tin_height_operation : public operation {
public:
    tin_height_operation(int kind, const std::string& format_name, const std::array<double, 3>& scales, double no_data,
                         const std::string& tin_file);
    tin_height_operation(const tin_height_operation& other);

    void release_steps() override { shift.reset(); }
    std::unique_ptr<operation> clone() const override { return std::make_unique<tin_height_operation>(*this); }
    const coordinate& apply_forward(const coordinate& value) override;
    const coordinate& apply_inverse(const coordinate& value) override;
    const tin_shift* model() const { return shift.get(); }

private:
    void load();
    bool shift_point(coordinate& working, bool reverse);

    std::string format_name;
    std::string file_name;
    std::array<double, 3> scales;
    double no_data_value;
    bool load_tried = false;
    std::string load_failure;
    std::unique_ptr<tin_shift> shift;
};

}  // namespace Zel::geo2
