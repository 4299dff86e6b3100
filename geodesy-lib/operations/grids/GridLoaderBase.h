#pragma once

// The common base of the grid and TIN model loaders (file look-up through the data folders,
// found/loaded flags, byte order, damage reports) and the buffered regular-grid loader: its
// geometry, scales, open file and the square windows of cells read around a point.

#include "cad/geometry/Area.h"
#include "cad/geometry/TriangleMesh.h"
#include "geodesy-lib/operations/GeoErrors.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Zel::geo2 {

// A grid file whose contents contradict its header; the message names the file.
class grid_file_error : public geo_error {
public:
    grid_file_error(const std::string& file, const std::string& reason)
        : geo_error("geo2::error: grid file '" + file + "' is damaged: " + reason), file_name(file)
    {
    }
    const std::string& file() const { return file_name; }

private:
    std::string file_name;
};

class loader {
public:
    loader();
    loader(const loader& other);
    loader& operator=(const loader& other);
    virtual ~loader() = default;

    virtual void reset();
    virtual void register_prototype() const = 0;
    virtual void set_file(const std::string& name);
    virtual const std::string& file_name() const { return path; }
    virtual std::unique_ptr<loader> clone_loader() const = 0;

    // The full path set_file would store: the first data folder holding the name, else the
    // name unchanged.
    std::string resolve_file_name(const std::string& name) const;
    // Throws file_not_found unless the quiet flag is set.
    void report_file_not_found(const std::string& name) const;
    // Records why the file cannot be used; throws grid_file_error unless the quiet flag is set.
    void report_damaged(const std::string& reason);
    const std::string& error_text() const { return damage; }

    bool loaded = false;
    bool file_found = true;
    int byte_order = 0;

protected:
    std::string path;
    std::string damage;
    bool quiet = true;
};

using tin_areas = std::vector<cg::area>;

class tin_loader : public loader {
public:
    // Reads the mesh and the boundary areas; sets loaded to the result.
    virtual bool read(cg::mesh3d& mesh, tin_areas& areas) = 0;
};

struct grid_axis {
    double start = 0.0;
    double end = 0.0;
    double step = 0.0;
    // Nodes from start to end, 0 for a step that is not positive and finite or a count that is
    // absurd.
    unsigned nodes() const;
};

// An ellipsoid as a file header names it.
struct header_ellipsoid {
    std::string name;
    double semi_major_axis = -1.0;
    double semi_minor_axis = -1.0;
    bool matches(double a, double b, double tolerance) const
    {
        return std::abs(semi_major_axis - a) < tolerance && std::abs(semi_minor_axis - b) < tolerance;
    }
};

class grid_loader : public loader {
public:
    grid_loader();
    grid_loader(const grid_loader& other);
    grid_loader& operator=(const grid_loader& other);
    ~grid_loader() override;

    void reset() override;
    void set_file(const std::string& name) override;
    std::unique_ptr<loader> clone_loader() const override { return clone(); }
    virtual std::unique_ptr<grid_loader> clone() const = 0;

    virtual void configure(int kind, const std::array<double, 3>& scales, double no_data);
    virtual void configure_single(int kind, double scale, double no_data);
    virtual void apply_configuration();
    virtual void select_subgrid(int /*index*/) {}
    virtual void set_dynamic_cell_edge(unsigned edge);
    virtual void to_window_indices(int& column, int& row) const;
    virtual bool is_cell_loaded(int column, int row) const;
    // Bytes of one stored value record (for the memory budget).
    virtual unsigned value_size() const = 0;
    virtual bool columns_ascending() const = 0;
    virtual bool rows_ascending() const = 0;
    virtual bool read_header() = 0;
    virtual double value_unit_factor(int unit) const;
    virtual double axis_unit_factor(int unit) const;

    // Value readers (outputs run row by row from the lowest y, each row from the lowest x).
    virtual bool load_all_single(std::vector<double>& values) = 0;
    virtual bool load_all_split(std::vector<double>& first, std::vector<double>& second) = 0;
    virtual bool load_all_pairs(std::vector<std::pair<double, double>>& pairs) = 0;
    virtual bool load_around_point_single(double x, double y, std::vector<double>& values) = 0;
    virtual bool load_around_cell_single(int column, int row, std::vector<double>& values) = 0;
    virtual bool load_around_point_split(double x, double y, std::vector<double>& first,
                                         std::vector<double>& second) = 0;
    virtual bool load_around_cell_split(int column, int row, std::vector<double>& first,
                                        std::vector<double>& second) = 0;

    bool open(const std::string& name);
    bool open_file();
    // Header, sizes and the windowed decision; false when the header cannot be read.
    bool prepare();
    int column_of(double x) const;
    int row_of(double y) const;
    // Reads the square window of cells around (column, row) into the buffer.
    bool load_window(int column, int row, unsigned& n, unsigned record_bytes);
    std::array<int, 4> get_index_range() const;

    header_ellipsoid source_ellipsoid;
    header_ellipsoid target_ellipsoid;
    std::vector<unsigned char> buffer;
    bool header_read = false;
    std::string subgrid_name;
    std::string parent_name;
    int coordinate_kind = 0;
    double x_scale = 1.0, y_scale = 1.0, value_scale = 1.0;
    double no_data_value = 0.0;
    bool has_no_data_value = false;
    double x_value_factor = 1.0, y_value_factor = 1.0, z_value_factor = 1.0;
    std::array<double, 3> value_range{0.0, 0.0, 0.0};
    grid_axis x_axis;
    grid_axis y_axis;
    unsigned columns = 0;
    unsigned rows = 0;
    std::uint64_t memory_budget = 0;
    int subgrid_count = 0;
    std::uint64_t data_offset = 0;
    unsigned leading_records = 0;
    bool windowed = false;
    grid_axis window_x;
    grid_axis window_y;
    unsigned cell_edge = 16;
    unsigned buffer_budget = 0;
    unsigned window_column = 0, window_row = 0;
    unsigned window_width = 0, window_height = 0;
    unsigned margin = 2;

protected:
    // The file's size in bytes (0 when it cannot be opened).
    std::uint64_t file_size();
    // Reads `length` bytes at `offset`; false unless the file holds all of them.
    bool read_block(std::uint64_t offset, void* out, std::size_t length);
    // Opens the file and reads its first `length` bytes; false when it cannot be opened or is
    // shorter.
    bool read_head(void* out, std::size_t length);
    // Axis checks shared by the header readers: finite, positive steps, sizes that fit the file.
    bool check_geometry(std::uint64_t record_bytes, std::uint64_t available_bytes);
    void set_whole_grid_window();
    // Columns and rows from the axes, and whether the grid is read in windows.
    void update_sizes();
    // Runs a step of header reading: a damaged or missing file passes on as thrown, any other
    // failure is reported as damage.
    void guard_reading(const std::function<void()>& step);

    // Read with positioned reads: a window costs one read per row and nothing else.
    void close_file();
    int descriptor = -1;
    std::uint64_t known_size = 0;
};

}  // namespace Zel::geo2
