#pragma once

// Loaders of grid and TIN model files: the common base (file look-up through the data folders,
// found/loaded flags, byte order), the buffered regular-grid loader (whole grid or square
// windows around a point), the value readers shared by the formats, the format loaders and the
// process-wide registry of loader prototypes by format name.

#include "cad/geometry/Area.h"
#include "cad/geometry/TriangleMesh.h"
#include "geodesy-lib/operations/GeoErrors.h"
#include "geodesy-lib/operations/grids/GridFileHeaders.h"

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
    bool is_quiet() const { return quiet; }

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

// Adds the prototype under the name unless the name is registered.
void register_grid_format(const std::string& format_name, const loader& prototype);
void register_tin_format(const std::string& format_name, const loader& prototype);
// The registry's prototypes (owned by it), or null.
const loader* find_grid_loader(const std::string& key);
const loader* find_tin_loader(const std::string& key);
bool is_loader_registered(const std::string& key);
// Frees the registry; the next use builds a fresh one with the built-in grid formats.
void release_loader_registry();

// The bytes of a file, shared between every reader of the same unchanged file while one holds
// them. Null when the file cannot be read.
std::shared_ptr<const std::vector<unsigned char>> shared_file_image(const std::string& path);
// Number of times a file was read from disk by shared_file_image (tests).
std::size_t file_image_reads();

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

// How the records of a format are stored.
enum class grid_word { float32, int32, ntv2 };

// The value readers of every regular-grid format: byte order, no-data value and value factors.
class grid_data_loader : public grid_loader {
public:
    explicit grid_data_loader(grid_word word_type) : word(word_type) {}
    grid_data_loader(const grid_data_loader& other);
    grid_data_loader& operator=(const grid_data_loader&) = default;

    unsigned value_size() const override { return word == grid_word::ntv2 ? 8u : 4u; }
    bool load_all_single(std::vector<double>& values) override;
    bool load_all_split(std::vector<double>& first, std::vector<double>& second) override;
    bool load_all_pairs(std::vector<std::pair<double, double>>& pairs) override;
    bool load_around_point_single(double x, double y, std::vector<double>& values) override;
    bool load_around_cell_single(int column, int row, std::vector<double>& values) override;
    bool load_around_point_split(double x, double y, std::vector<double>& first,
                                 std::vector<double>& second) override;
    bool load_around_cell_split(int column, int row, std::vector<double>& first, std::vector<double>& second) override;

    // Reads over the file image held in the buffer (positions count records from the data
    // offset). Nodes outside the image are not read: the call answers false.
    bool read_range_single(std::size_t first, std::size_t count, double* out) const;
    bool read_range_split(std::size_t first, std::size_t count, double* first_out, double* second_out) const;
    bool read_block_single(int c0, int c1, int r0, int r1, double* out) const;
    bool read_block_split(int c0, int c1, int r0, int r1, double* first_out, double* second_out) const;

    double last_first_value = 0.0;
    double last_second_value = 0.0;
    // A file of several sub-grids keeps its bytes while a loader of it lives, so that each
    // sub-grid's load does not read the file again.
    std::shared_ptr<const std::vector<unsigned char>> held_image;

protected:
    // Bytes of one record in the file (16 for NTv2: two shifts and two accuracies).
    std::size_t record_bytes(bool pairs) const;
    double convert_single(const unsigned char* record);
    std::pair<double, double> convert_pair(const unsigned char* record);

private:
    // Converts the whole grid from `image` (data offset applied) into one or two outputs.
    bool convert_all(const std::vector<unsigned char>& image, double* first, double* second, bool pairs);
    template <typename Sink>
    bool convert_window(unsigned n, bool pairs, Sink sink);
    // Calls `cell(k, record)` for the records of a run of nodes or of a block of rows and
    // columns (k counts from 0); false when a node lies outside the image.
    template <typename Cell>
    bool visit_range(std::size_t first, std::size_t count, bool pairs, Cell cell) const;
    template <typename Cell>
    bool visit_block(int c0, int c1, int r0, int r1, bool pairs, Cell cell) const;
    double word_value(const unsigned char* p, bool as_float) const;

    grid_word word;
};

class ntv2_loader : public grid_data_loader {
public:
    ntv2_loader() : grid_data_loader(grid_word::ntv2) {}
    void register_prototype() const override;
    std::unique_ptr<grid_loader> clone() const override { return std::make_unique<ntv2_loader>(*this); }
    void apply_configuration() override;
    void select_subgrid(int index) override;
    bool columns_ascending() const override { return false; }
    bool rows_ascending() const override { return true; }
    bool read_header() override;

private:
    // Reads the sub-grid header at `offset` into the geometry; false when it is damaged.
    bool read_subgrid_header(std::uint64_t offset, std::uint64_t size, std::int32_t& count);
};

class gtx_loader : public grid_data_loader {
public:
    gtx_loader() : grid_data_loader(grid_word::float32) {}
    void register_prototype() const override;
    std::unique_ptr<grid_loader> clone() const override { return std::make_unique<gtx_loader>(*this); }
    void apply_configuration() override;
    bool columns_ascending() const override { return true; }
    bool rows_ascending() const override { return true; }
    bool read_header() override;
};

// The regular-grid formats besides NTv2 and GTX: Surfer binary ("dsbb"), the library's own
// easting/northing ("eednnd") and latitude/longitude ("lldlld") grids, NADCON shift files, NGS
// and NRCan geoid grids.
// The header reading every format shares: the head of the file, the format's decoding, the
// checks against the file size.
class headed_grid_loader : public grid_data_loader {
public:
    using grid_data_loader::grid_data_loader;
    bool read_header() override;

protected:
    // Decodes the head (at least head_size() bytes); false refuses the header.
    virtual bool decode(const unsigned char* head, std::uint64_t file_bytes) = 0;
    virtual std::size_t head_size() const = 0;
};

#define ZEL_GRID_FORMAT(name, word_type, columns_up, rows_up, head_bytes)                                       \
    class name : public headed_grid_loader {                                                                     \
    public:                                                                                                      \
        name() : headed_grid_loader(word_type) {}                                                                \
        void register_prototype() const override;                                                                \
        std::unique_ptr<grid_loader> clone() const override { return std::make_unique<name>(*this); }           \
        bool columns_ascending() const override { return columns_up; }                                           \
        bool rows_ascending() const override { return rows_up; }                                                 \
                                                                                                                 \
    protected:                                                                                                   \
        bool decode(const unsigned char* head, std::uint64_t file_bytes) override;                               \
        std::size_t head_size() const override { return head_bytes; }                                            \
    };

ZEL_GRID_FORMAT(dsbb_loader, grid_word::float32, true, true, dsbb_header::size)
ZEL_GRID_FORMAT(east_north_loader, grid_word::float32, true, false, east_north_header::size)
ZEL_GRID_FORMAT(lat_lon_loader, grid_word::float32, true, false, lat_lon_header::size)
ZEL_GRID_FORMAT(nadcon_base_loader, grid_word::float32, true, true, nadcon_header::size)

// NADCON pairs live in the "nadcon" data folder: a name outside it is looked up there.
class nadcon_loader : public nadcon_base_loader {
public:
    void register_prototype() const override;
    std::unique_ptr<grid_loader> clone() const override { return std::make_unique<nadcon_loader>(*this); }
    void set_file(const std::string& name) override;
};
ZEL_GRID_FORMAT(ngs_loader, grid_word::float32, true, true, ngs_header::size)
ZEL_GRID_FORMAT(nrcan_loader, grid_word::int32, true, false, nrcan_header::size)

#undef ZEL_GRID_FORMAT

// The loader of a format from the registry, reset, with the file name given; null when the
// format is not registered.
std::unique_ptr<grid_loader> make_grid_loader(const std::string& format_name);

// The front through which a position shift reads two-component grids: one loader delivering
// both components, or one loader per component.
class grid_2d_loader {
public:
    grid_2d_loader() = default;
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
    double second_value_minimum() const { return second ? second->value_range[0] : 0.0; }
    double second_value_maximum() const { return second ? second->value_range[1] : 0.0; }
    bool has_value_range() const { return first && first->value_range[1] > first->value_range[0]; }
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

    grid_loader* first_loader() const { return first.get(); }
    grid_loader* second_loader() const { return second.get(); }

private:
    std::unique_ptr<grid_loader> first;
    std::unique_ptr<grid_loader> second;
};

}  // namespace Zel::geo2
