// The windowed loading of a regular grid: the square window of cells around a point, read
// row by row from the file, its place in the grid and the cells it covers.

#include "geodesy-lib/operations/grids/GridLoaderBase.h"
#include "geodesy-lib/operations/grids/GridValueReaders.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Zel::geo2 {

// Takes the half-width of the window in cells, from which load_window derives a side of 2 * edge +
// 1. The size estimate counts 8 bytes a cell: an edge of 10 gives 21 * 21 * 8 = 3528 bytes.
void grid_loader::set_dynamic_cell_edge(unsigned edge)
{
    std::uint64_t bytes = (2ull * edge + 1) * (2ull * edge + 1) * 8u;
    if (bytes > memory_budget) {
        edge = static_cast<unsigned>(std::sqrt(static_cast<double>(memory_budget) / 8.0));
        bytes = memory_budget;
    }
    cell_edge = edge;
    buffer_budget = static_cast<unsigned>(std::min<std::uint64_t>(bytes, std::numeric_limits<unsigned>::max()));
}

// Index of the node nearest to x, not yet limited to the grid: with start 10 and step 0.5, x =
// 11.3 gives 2.6 and so column 3. A zero step makes the quotient infinite or NaN; such results,
// and those too large for an int, become -1 because casting them would be undefined.
int grid_loader::column_of(double x) const
{
    const double f = std::round((x - x_axis.start) / x_axis.step);
    return std::isfinite(f) && std::abs(f) < 2.0e9 ? static_cast<int>(f) : -1;
}

int grid_loader::row_of(double y) const
{
    const double f = std::round((y - y_axis.start) / y_axis.step);
    return std::isfinite(f) && std::abs(f) < 2.0e9 ? static_cast<int>(f) : -1;
}

// Turns grid indices into indices within the window. With the window starting at column 20, column
// 25 becomes 5, while 12 or a negative column becomes 0. Indices beyond the far edge are not
// limited here.
void grid_loader::to_window_indices(int& column, int& row) const
{
    column -= std::min(static_cast<int>(window_column), column);
    row -= std::min(static_cast<int>(window_row), row);
}

bool grid_loader::is_cell_loaded(int column, int row) const
{
    // Signed 64-bit copies keep c - m negative near the grid's start; in unsigned arithmetic it
    // would wrap to a huge value and pass the test.
    const long long c = column, r = row, oc = window_column, orow = window_row, w = window_width, h = window_height,
                    m = margin;
    if (!(oc <= c && c < oc + w && orow <= r && r < orow + h))
        return false;
    if (c + m > columns && r + m > rows)
        return true;
    // The cell needs the margin on both sides: a window of 11 columns from column 20 with a margin
    // of 2 accepts columns 22 to 29.
    return c - m >= oc && r - m >= orow && c + m <= oc + w && r + m <= orow + h;
}

// Fills the buffer with n * n raw records around the cell, in ascending grid order whichever way
// the file stores its rows and columns. Converting them is left to convert_window. The window's
// position, size and axes are set here too, so they describe the latest load.
bool grid_loader::load_window(int column, int row, unsigned& n_out, unsigned record_bytes)
{
    if (!open_file()) {
        report_file_not_found(path);
        return false;
    }
    if (columns == 0 || rows == 0)
        return false;
    // An odd side puts the cell in the middle. The limits below keep the window square and no
    // larger than the grid's shorter side, which the clamps further down rely on for a valid
    // range.
    unsigned n = 2 * cell_edge + 1;
    n = std::min(n, columns);
    n = std::min(n, rows);
    n_out = n;
    buffer.assign(static_cast<std::size_t>(n) * n * record_bytes, 0);
    long long first_column = static_cast<long long>(column) - n / 2;
    long long first_row = static_cast<long long>(row) - n / 2;
    // Near an edge the window slides instead of shrinking: with 100 columns, n = 11 and column 98,
    // the first column 93 becomes 89. The -1 from column_of likewise ends in a window at the
    // start.
    first_column = std::clamp<long long>(first_column, 0, static_cast<long long>(columns) - n);
    first_row = std::clamp<long long>(first_row, 0, static_cast<long long>(rows) - n);
    window_column = static_cast<unsigned>(first_column);
    window_row = static_cast<unsigned>(first_row);
    window_width = window_height = n;
    window_x = {static_cast<double>(first_column) * x_axis.step + x_axis.start,
                static_cast<double>(n + first_column - 1) * x_axis.step + x_axis.start, x_axis.step};
    window_y = {static_cast<double>(first_row) * y_axis.step + y_axis.start,
                static_cast<double>(n + first_row - 1) * y_axis.step + y_axis.start, y_axis.step};
    const bool ascending_columns = columns_ascending();
    // For columns stored in descending order the run is counted from the other end: 100 columns,
    // first column 89 and n = 11 give 0, the start of the stored row after its leading records.
    const std::uint64_t chunk_offset =
        static_cast<std::uint64_t>(record_bytes) *
        (leading_records + (ascending_columns ? first_column : static_cast<long long>(columns) - first_column - n));
    const std::size_t chunk = static_cast<std::size_t>(n) * record_bytes;
    // The leading records are repeated in each file row, so they count in the stride as well as in
    // the chunk offset.
    const std::uint64_t row_bytes = static_cast<std::uint64_t>(record_bytes) * (columns + leading_records);
    for (unsigned k = 0; k < n; ++k) {
        const std::uint64_t grid_row = static_cast<std::uint64_t>(first_row) + k;
        const std::uint64_t file_row = rows_ascending() ? grid_row : rows - grid_row - 1;
        unsigned char* out = buffer.data() + static_cast<std::size_t>(k) * chunk;
        if (!read_block(data_offset + row_bytes * file_row + chunk_offset, out, chunk)) {
            report_damaged("a window row lies past the end of the file");
            // A window of zero size makes is_cell_loaded answer false, so the partly filled buffer
            // is not taken for loaded cells.
            window_width = window_height = 0;
            return false;
        }
        // Mirrors the row record by record, leaving the bytes inside a record in order. When n is
        // odd the middle record stays in place.
        if (!ascending_columns)
            for (unsigned i = 0; i < n / 2; ++i)
                std::swap_ranges(out + static_cast<std::size_t>(i) * record_bytes,
                                 out + static_cast<std::size_t>(i + 1) * record_bytes,
                                 out + static_cast<std::size_t>(n - 1 - i) * record_bytes);
    }
    return true;
}

// With both axes ascending, both pairs hold the flat range of c * r nodes. Otherwise the first
// pair is for columns and the second for rows, and a descending axis runs from its last index to
// -1, the end being exclusive: 4 descending columns give 3 and -1.
std::array<int, 4> grid_loader::get_index_range() const
{
    const int c = static_cast<int>(columns), r = static_cast<int>(rows);
    if (columns_ascending() && rows_ascending())
        return {0, c * r, 0, c * r};
    std::array<int, 4> range{0, c, 0, r};
    if (!columns_ascending())
        range[0] = c - 1, range[1] = -1;
    if (!rows_ascending())
        range[2] = r - 1, range[3] = -1;
    return range;
}

// With the window equal to the grid, to_window_indices leaves valid grid indices unchanged.
void grid_loader::set_whole_grid_window()
{
    window_x = x_axis;
    window_y = y_axis;
    window_column = window_row = 0;
    window_width = columns;
    window_height = rows;
}

// --- grid_data_loader windows --------------------------------------------------------------------

template <typename Sink>
bool grid_data_loader::convert_window(unsigned n, bool pairs, Sink sink)
{
    const std::size_t rec = record_bytes(pairs);
    const std::size_t count = static_cast<std::size_t>(n) * n;
    if (buffer.size() < count * rec)
        return false;
    for (std::size_t i = 0; i < count; ++i)
        sink(i, buffer.data() + i * rec);
    // The raw records are used up by one conversion; another needs a new load_window first.
    buffer.clear();
    return true;
}

bool grid_data_loader::load_around_cell_single(int column, int row, std::vector<double>& values)
{
    loaded = false;
    unsigned n = 0;
    if (!load_window(column, row, n, static_cast<unsigned>(record_bytes(false))))
        return false;
    // Values lie row by row, so the node at window column c and row r is at r * n + c. The vector
    // is left untouched when load_window fails.
    values.resize(static_cast<std::size_t>(n) * n);
    loaded = convert_window(n, false, [&](std::size_t i, const unsigned char* r) { values[i] = convert_single(r); });
    return loaded;
}

// A point outside the grid still loads a window, the one at the nearest edge, because load_window
// clamps the position.
bool grid_data_loader::load_around_point_single(double x, double y, std::vector<double>& values)
{
    return load_around_cell_single(column_of(x), row_of(y), values);
}

bool grid_data_loader::load_around_cell_split(int column, int row, std::vector<double>& first,
                                              std::vector<double>& second)
{
    unsigned n = 0;
    if (!load_window(column, row, n, static_cast<unsigned>(record_bytes(true))))
        return false;
    first.resize(static_cast<std::size_t>(n) * n);
    second.resize(first.size());
    const bool ok = convert_window(n, true, [&](std::size_t i, const unsigned char* r) {
        const auto [a, b] = convert_pair(r);
        first[i] = a;
        second[i] = b;
    });
    if (ok)
        loaded = true;
    return ok;
}

bool grid_data_loader::load_around_point_split(double x, double y, std::vector<double>& first,
                                               std::vector<double>& second)
{
    return load_around_cell_split(column_of(x), row_of(y), first, second);
}

}  // namespace Zel::geo2
