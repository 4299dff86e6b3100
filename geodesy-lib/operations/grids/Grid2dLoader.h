/*
 * Gives a position shift one object through which to open, window and read a two-component grid.
 * It owns up to two loaders: the geometry, coordinate kind, sub-grid names and no-data value
 * answered inline come from the first, and the second supplies its own component's value range. A
 * default-constructed object holds no loader, and the inline getters then answer 0, false, null or
 * an empty string instead of failing.
 */
#pragma once

// The front through which a position shift reads two-component grids.

#include "geodesy-lib/operations/grids/GridLoaderBase.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Zel::geo2 {

// The front through which a position shift reads two-component grids: one loader delivering
// both components, or one loader per component.
class grid_2d_loader {
public:
    grid_2d_loader() = default;
    // Copying has to be spelled out, because the unique_ptr members rule out a compiler-made copy.
    grid_2d_loader(const grid_2d_loader& other);
    grid_2d_loader& operator=(const grid_2d_loader& other);

    void create(const std::string& format_key, const std::string& first_file, const std::string& second_file);
    void create(const std::string& format_key, const std::string& file) { create(format_key, file, std::string()); }
    bool initialize(int kind, const std::array<double, 3>& scales, double no_data);
    void read_headers();
    void release();
    void reset();
    void select_subgrid(int index);
    void set_dynamic_cell_edge(unsigned cells);
    void to_window_indices(int& column, int& row) const;
    bool is_cell_loaded(int column, int row) const;
    bool is_loaded() const;
    bool has_loader() const { return first != nullptr; }
    grid_axis x_limits() const;
    grid_axis y_limits() const;
    grid_axis x_limits_loaded() const;
    grid_axis y_limits_loaded() const;
    unsigned columns() const { return first ? first->columns : 0; }
    unsigned rows() const { return first ? first->rows : 0; }
    int coordinate_kind() const { return first ? first->coordinate_kind : 0; }
    int subgrid_count() const { return first ? first->subgrid_count : 0; }
    double first_value_minimum() const { return first ? first->value_range[0] : 0.0; }
    double first_value_maximum() const { return first ? first->value_range[1] : 0.0; }
    // Without a second loader this range reads 0 to 0, which a caller cannot tell from a grid
    // whose second values are all zero.
    double second_value_minimum() const { return second ? second->value_range[0] : 0.0; }
    double second_value_maximum() const { return second ? second->value_range[1] : 0.0; }
    // Looks at the first component only, and strictly: a range of 0 to 0 or 3 to 3 counts as no
    // range.
    bool has_value_range() const { return first && first->value_range[1] > first->value_range[0]; }
    // 0.0 is also the answer without a loader, so has_no_data_value has to be asked before nodes
    // are compared with it.
    double no_data_value() const { return first ? first->no_data_value : 0.0; }
    bool has_no_data_value() const;
    // The factors the two components' file values are multiplied by (1 without a loader).
    std::pair<double, double> value_factors() const;
    bool is_windowed() const { return first && first->windowed; }
    std::string subgrid_name() const { return first ? first->subgrid_name : std::string(); }
    std::string parent_name() const { return first ? first->parent_name : std::string(); }
    bool read_data_around(double x, double y, std::vector<double>& first_values, std::vector<double>& second_values);
    bool read_data(int column, int row, std::vector<double>& first_values, std::vector<double>& second_values);
    bool read_data(std::vector<std::pair<double, double>>& pairs);
    bool read_data(std::vector<double>& first_values, std::vector<double>& second_values);
    header_ellipsoid source_ellipsoid() const;
    header_ellipsoid target_ellipsoid() const;
    bool matches_source_ellipsoid(double a, double b, double tolerance) const;
    bool matches_target_ellipsoid(double a, double b, double tolerance) const;

    // The pointer stays owned here and dangles once this object drops or replaces the loader.
    grid_loader* first_loader() const { return first.get(); }
    grid_loader* second_loader() const { return second.get(); }

private:
    std::unique_ptr<grid_loader> first;
    std::unique_ptr<grid_loader> second;
};

}  // namespace Zel::geo2
