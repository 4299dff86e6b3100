#pragma once

// Bounded shifts (a transform with an extent, a name and child shifts), the grid shift template
// with its offset grid, and the height and position grid shifts that load their grids through
// the loaders.

#include "geodesy-lib/operations/Transform.h"
#include "geodesy-lib/operations/grids/GridInterpolation.h"
#include "geodesy-lib/operations/grids/GridLoader.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Zel::geo2 {

inline constexpr double two_pi = 6.283185307179586;

// Wraps x by one turn towards [west, east] when a flag of 0x0F00 (an angular unit) is set.
inline void wrap_longitude(point3d& p, double west, double east, int flags)
{
    if (!(flags & 0x0F00))
        return;
    if (p.x < east - two_pi)
        p.x += two_pi;
    else if (p.x > west + two_pi)
        p.x -= two_pi;
}

// Moves a value lying outside [lower, upper] by at most 1 % of the step onto the bound.
inline void snap_to_bounds(double& value, double lower, double upper, double step)
{
    const double reach = std::abs(step) * 0.01;
    if (value < lower && lower - value <= reach)
        value = lower;
    else if (value > upper && value - upper <= reach)
        value = upper;
}

class bounded_shift : public transform {
public:
    bounded_shift() = default;
    explicit bounded_shift(std::string shift_name) : name(std::move(shift_name)) {}
    bounded_shift(const bounded_shift& other);
    bounded_shift& operator=(const bounded_shift& other);

    point3d forward(const point3d& in) const override { return in; }
    std::unique_ptr<transform> clone() const override { return clone_shift(); }
    std::unique_ptr<transform> inverse() const override { return nullptr; }
    int source_kind() const override { return source_flags; }
    int target_kind() const override { return target_flags; }
    std::uint32_t type_code() const override { return four_cc("bdst"); }

    virtual std::unique_ptr<bounded_shift> clone_shift() const { return std::make_unique<bounded_shift>(*this); }
    virtual bounded_shift& assign(const bounded_shift& other) { return *this = other; }
    virtual const loader* get_loader() const { return nullptr; }
    virtual bool prepare_point(point3d& /*p*/, int /*kind*/) { return false; }
    // Whether forward(p) yields a point rather than throwing.
    virtual bool defined_at(const point3d& p) const;
    // forward(in) into `out`; false where that throws undefined_result.
    virtual bool forward_if_defined(const point3d& in, point3d& out) const;
    virtual bool contains(const point3d& p) const;
    virtual bool contains_strictly(const point3d& p) const;
    virtual void set_extent(double x0, double x1, double dx, double y0, double y1, double dy);

    int source_flags = 0;
    int target_flags = 0;
    double first_value = 0.0;
    double second_value = 0.0;
    double x_min = 0.0, y_min = 0.0, x_max = 0.0, y_max = 0.0;
    std::string name;
    std::vector<std::unique_ptr<bounded_shift>> children;
};

// Subtracts the grid's interpolated value from a point: the height for height grids, x and y for
// position grids.
template <typename V>
class offset_grid : public transform {
public:
    explicit offset_grid(std::shared_ptr<grid_interpolate<V>> g) : values(std::move(g)) {}
    point3d forward(const point3d& in) const override;
    std::unique_ptr<transform> clone() const override { return std::make_unique<offset_grid>(values); }
    std::unique_ptr<transform> inverse() const override { return nullptr; }
    std::uint32_t type_code() const override { return four_cc("cgrd"); }
    const std::shared_ptr<grid_interpolate<V>>& grid_values() const { return values; }
    void set_grid(std::shared_ptr<grid_interpolate<V>> g) { values = std::move(g); }

private:
    std::shared_ptr<grid_interpolate<V>> values;
};

template <typename V>
class grid_shift : public bounded_shift {
public:
    grid_shift() : offsets(std::make_shared<grid_interpolate<V>>()) {}
    // Copies own their grid: a copy that loads never disturbs the original.
    grid_shift(const grid_shift& other);
    grid_shift& operator=(const grid_shift&) = delete;

    point3d forward(const point3d& in) const override;
    bool defined_at(const point3d& p) const override { return grid_values().defined(p.x, p.y); }
    bool forward_if_defined(const point3d& in, point3d& out) const override;
    std::uint32_t type_code() const override { return four_cc("gdcr"); }
    void set_extent(double x0, double x1, double dx, double y0, double y1, double dy) override;
    void set_values(const V* values, std::size_t count);
    void set_values(const std::vector<V>& values) { set_values(values.data(), values.size()); }
    int columns() const { return static_cast<int>(grid_values().columns); }
    int rows() const { return static_cast<int>(grid_values().rows()); }

    virtual bool ensure_cell_loaded(int column, int row) = 0;
    virtual void load_all() = 0;
    virtual void load_around_cell(int column, int row) = 0;
    virtual void load_around_point(const point3d& p) = 0;
    virtual bool is_windowed() const = 0;
    virtual bool check_node_value(const std::vector<double>& values) const = 0;
    virtual bool node_record(int column, int row, std::vector<double>& out) = 0;
    virtual void node_values(int column, int row, std::vector<double>& out) const = 0;
    // The nodes an interpolation at the point reads (inclusive indices).
    void interpolation_window(const point3d& p, int& column_from, int& column_to, int& row_from, int& row_to) const;

    grid_interpolate<V>& grid_values() { return *offsets.grid_values(); }
    const grid_interpolate<V>& grid_values() const { return *offsets.grid_values(); }

    double cell_width = 0.0;
    int column_count = 0;
    double cell_height = 0.0;
    int row_count = 0;
    V mask_value{};

protected:
    void set_grid_from_limits(const grid_axis& x, const grid_axis& y);
    // A geographic grid spanning a whole turn: one column is added after the last one, holding
    // the first, so that points between the last node and the first one + 360 deg interpolate.
    // Windowed grids only when `windowed_too` (their loads must then supply that column).
    bool wraps_around(const grid_loader& l, bool windowed_too = false) const;
    template <typename T>
    static std::vector<T> with_wrap_column(const std::vector<T>& values, unsigned columns, unsigned rows)
    {
        std::vector<T> out;
        out.reserve(static_cast<std::size_t>(columns + 1) * rows);
        for (unsigned r = 0; r < rows; ++r) {
            const auto row = values.begin() + static_cast<std::ptrdiff_t>(r) * columns;
            out.insert(out.end(), row, row + columns);
            out.push_back(*row);
        }
        return out;
    }
    // The window of the last columns (`last`, width x height) followed by the first column of the
    // window of the first columns (`first`, same rows and size).
    static std::vector<double> closing_window(const std::vector<double>& last, const std::vector<double>& first,
                                              unsigned width, unsigned height)
    {
        std::vector<double> out;
        out.reserve(static_cast<std::size_t>(width + 1) * height);
        for (unsigned r = 0; r < height; ++r) {
            const auto begin = last.begin() + static_cast<std::ptrdiff_t>(r) * width;
            out.insert(out.end(), begin, begin + width);
            out.push_back(first[static_cast<std::size_t>(r) * width]);
        }
        return out;
    }

    offset_grid<V> offsets;
    bool wrap_column = false;
};

class grid_height_shift : public grid_shift<offset_height> {
public:
    explicit grid_height_shift(const grid_loader& l);
    grid_height_shift(const grid_height_shift& other);

    std::unique_ptr<bounded_shift> clone_shift() const override { return std::make_unique<grid_height_shift>(*this); }
    std::unique_ptr<transform> inverse() const override { return std::make_unique<grid_height_shift>(*this); }
    std::uint32_t type_code() const override { return four_cc("ghst"); }
    const loader* get_loader() const override { return file_loader.get(); }
    grid_loader* height_loader() const { return file_loader.get(); }
    bool prepare_point(point3d& p, int kind) override;
    bool ensure_cell_loaded(int column, int row) override;
    void load_all() override;
    void load_around_cell(int column, int row) override;
    void load_around_point(const point3d& p) override;
    bool is_windowed() const override { return file_loader && file_loader->windowed; }
    bool check_node_value(const std::vector<double>& values) const override;
    bool node_record(int column, int row, std::vector<double>& out) override;
    void node_values(int column, int row, std::vector<double>& out) const override;
    void set_values_from(const std::vector<double>& values);
    bool has_loader() const { return file_loader != nullptr; }
    void to_window_indices(int& column, int& row) const;
    void set_dynamic_cell_edge(unsigned cells);

private:
    void initialise();
    void take_window(const std::vector<double>& values, const grid_axis& x, const grid_axis& y);
    // The window of the last columns followed by the first one, for points in the cell that
    // closes a whole turn.
    void load_wrap_window(const point3d& p);

    std::unique_ptr<grid_loader> file_loader;
    bool whole_loaded = false;
    // The grid holds a window across the closing cell (from load_wrap_window).
    bool wrap_window_held = false;
};

class grid_position_shift : public grid_shift<shift_pair> {
public:
    explicit grid_position_shift(const grid_2d_loader& l);
    grid_position_shift(const grid_position_shift& other);

    std::unique_ptr<bounded_shift> clone_shift() const override { return std::make_unique<grid_position_shift>(*this); }
    std::unique_ptr<transform> inverse() const override { return std::make_unique<grid_position_shift>(*this); }
    std::uint32_t type_code() const override { return four_cc("gpst"); }
    bool prepare_point(point3d& p, int kind) override;
    bool ensure_cell_loaded(int column, int row) override;
    void load_all() override;
    void load_around_cell(int column, int row) override;
    void load_around_point(const point3d& p) override;
    bool is_windowed() const override { return loaders.is_windowed(); }
    bool check_node_value(const std::vector<double>& values) const override;
    bool node_record(int column, int row, std::vector<double>& out) override;
    void node_values(int column, int row, std::vector<double>& out) const override;
    // Pairs (first[i], second[i]); a shorter second vector gives the mask value for the rest.
    void set_values_from(const std::vector<double>& first, const std::vector<double>& second);
    grid_loader* first_loader() const { return loaders.first_loader(); }
    grid_loader* second_loader() const { return loaders.second_loader(); }
    const grid_2d_loader& front() const { return loaders; }
    bool has_loader() const { return loaders.has_loader(); }
    void to_window_indices(int& column, int& row) const { loaders.to_window_indices(column, row); }
    void set_dynamic_cell_edge(unsigned cells) { loaders.set_dynamic_cell_edge(cells); }

private:
    void initialise();
    void take_window(const std::vector<double>& first, const std::vector<double>& second, const grid_axis& x,
                     const grid_axis& y);
    // set_values, the nodes packed in the file's units where that keeps them exactly.
    void set_packed_values(const std::vector<shift_pair>& pairs);
    // The window of the last columns followed by the first one, for points in the cell that
    // closes a whole turn.
    void load_wrap_window(const point3d& p);

    grid_2d_loader loaders;
    bool whole_loaded = false;
    // The grid holds a window across the closing cell (from load_wrap_window).
    bool wrap_window_held = false;
};

}  // namespace Zel::geo2
