#pragma once

// The operations that apply height or position grids: a tree of shifts (one per sub-grid,
// children inside their parents), the most detailed shift covering each point, forward or in
// reverse; points outside every shift go through the area policy and are flagged.

#include "geodesy-lib/operations/Operation.h"
#include "geodesy-lib/operations/grids/GridShift.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Zel::geo2 {

class grid_shift_operation : public operation {
public:
    grid_shift_operation(int kind, int type, int interpolation, int second_interpolation, std::string format_name,
                         const std::array<double, 3>& scales, double no_data);
    grid_shift_operation(const grid_shift_operation& other);
    grid_shift_operation& operator=(const grid_shift_operation&) = delete;

    void release_steps() override { shifts.clear(); }
    const coordinate& apply_forward(const coordinate& value) override;
    const coordinate& apply_inverse(const coordinate& value) override;
    // Reverse when the grid runs from the second datum's ellipsoid to the first's and not the
    // other way as well.
    bool is_forward_for(int source_datum, int target_datum) const override;
    bool is_reverse_for(int source_datum, int target_datum) const override;

    virtual void set_dynamic_cell_edge(unsigned cells) = 0;
    virtual bool matches_source_ellipsoid(double a, double b, double tolerance) const = 0;
    virtual bool matches_target_ellipsoid(double a, double b, double tolerance) const = 0;
    virtual bool check_node_value(const std::vector<double>& values) const;
    virtual bool node_record(int index, int column, int row, std::vector<double>& out);
    virtual void interpolation_window(const point3d& p, int& column_from, int& column_to, int& row_from, int& row_to);
    virtual void node_values(int index, int column, int row, std::vector<double>& out);

    // Appends the shift, or makes it a child of the shift named `parent`.
    void add_shift(const bounded_shift& shift, const std::string& parent);
    bounded_shift* select_shift(const point3d& p) const;
    // The top-level shift nearest to `p` (containing it when one does).
    bounded_shift* nearest_shift(const point3d& p) const;
    // Whether the forward shifts `p` rather than refusing it.
    bool forward_defined(const point3d& p, int kind) const;
    bounded_shift* shift_at(std::size_t index) const;
    std::size_t shift_count() const { return shifts.size(); }
    // Why the model's files cannot be used (damaged files, parents missing); empty when usable.
    const std::vector<std::string>& load_problems() const { return problems; }

    const std::string& format() const { return format_name; }
    int shift_flags() const { return flags; }

protected:
    // The point through the selected shift; outside every shift: the area policy, flagged.
    void compute_forward(coordinate& working, bounded_shift* shift);
    void compute_inverse(coordinate& working, bounded_shift* shift);
    void apply_interpolation(grid_interpolate<offset_height>& g) const;
    void apply_interpolation(grid_interpolate<shift_pair>& g) const;
    void mark_outside(coordinate& working, const point3d& p);

    std::string format_name;
    int interpolation;
    int second_interpolation;
    int flags;
    double x_scale, y_scale, z_scale;
    double no_data_value;
    std::vector<std::unique_ptr<bounded_shift>> shifts;
    std::vector<std::string> problems;
};

class grid_height_operation : public grid_shift_operation {
public:
    grid_height_operation(int kind, int interpolation, int second_interpolation, const std::string& format_name,
                          const std::array<double, 3>& scales, double no_data, const std::string& height_file);
    grid_height_operation(const grid_height_operation& other);

    std::unique_ptr<operation> clone() const override { return std::make_unique<grid_height_operation>(*this); }
    void set_dynamic_cell_edge(unsigned cells) override;
    bool matches_source_ellipsoid(double a, double b, double tolerance) const override;
    bool matches_target_ellipsoid(double a, double b, double tolerance) const override;

private:
    void build_shifts(const grid_loader& l);
};

class grid_position_operation : public grid_shift_operation {
public:
    grid_position_operation(int kind, int interpolation, int second_interpolation, const std::string& format_name,
                            const std::array<double, 3>& scales, double no_data, const std::string& first_file,
                            const std::string& second_file);
    grid_position_operation(const grid_position_operation& other);

    std::unique_ptr<operation> clone() const override { return std::make_unique<grid_position_operation>(*this); }
    void set_dynamic_cell_edge(unsigned cells) override;
    bool matches_source_ellipsoid(double a, double b, double tolerance) const override;
    bool matches_target_ellipsoid(double a, double b, double tolerance) const override;
    grid_position_shift* find_position_shift(const point3d& p) const;

private:
    void build_shifts(const grid_2d_loader& l);
};

}  // namespace Zel::geo2
