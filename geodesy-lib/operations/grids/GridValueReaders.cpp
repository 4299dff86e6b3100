// The value readers shared by the regular-grid formats: byte order, record layout, no-data
// value and value factors, over the whole file image or over a range or block of it.

#include "geodesy-lib/operations/grids/GridValueReaders.h"
#include "geodesy-lib/operations/grids/GridFileImage.h"

#include <cstring>
#include <memory>
#include <tuple>

namespace Zel::geo2 {

grid_data_loader::grid_data_loader(const grid_data_loader& other)
    : grid_loader(other), held_image(other.held_image), word(other.word)
{
}

// An ntv2 record takes 16 bytes whether one value or two are wanted, though the converters read at
// most its first 8. Other layouts are packed 4-byte words, one or two per record.
std::size_t grid_data_loader::record_bytes(bool pairs) const
{
    if (word == grid_word::ntv2)
        return 16;
    return pairs ? 8 : 4;
}

// A byte_order of -1 means opposite to the host, so the bytes are reversed; otherwise they are
// copied as they stand. memcpy is used because records need not be aligned in the image. Every
// 32-bit integer or float fits a double exactly.
double grid_data_loader::word_value(const unsigned char* p, bool as_float) const
{
    unsigned char bytes[4];
    if (byte_order == -1) {
        bytes[0] = p[3];
        bytes[1] = p[2];
        bytes[2] = p[1];
        bytes[3] = p[0];
    } else {
        std::memcpy(bytes, p, 4);
    }
    if (as_float) {
        float f;
        std::memcpy(&f, bytes, 4);
        return f;
    }
    std::int32_t i;
    std::memcpy(&i, bytes, 4);
    return i;
}

// The no-data test is made on the raw value, before the factor, and the result is the exact
// no_data_value, unscaled, so that a later mask comparison can recognise it. The tolerance absorbs
// float rounding: -88.8888 stored as a float is off by less than 4e-6.
double grid_data_loader::convert_single(const unsigned char* record)
{
    const double a = word_value(record, word != grid_word::int32);
    last_first_value = a;
    if (has_no_data_value && std::abs(a - no_data_value) <= 1e-4)
        return no_data_value;
    return a * x_value_factor;
}

std::pair<double, double> grid_data_loader::convert_pair(const unsigned char* record)
{
    const bool as_float = word != grid_word::int32;
    double a, b;
    if (word == grid_word::ntv2) {
        // Latitude shift first in the record; longitude (positive west) second.
        a = word_value(record + 4, true);
        b = word_value(record, true);
    } else {
        a = word_value(record, as_float);
        b = word_value(record + 4, as_float);
    }
    last_first_value = a;
    last_second_value = b;
    // One missing half spoils the pair: both values become no_data_value, so a node is never half
    // shifted.
    if (has_no_data_value && (std::abs(a - no_data_value) <= 1e-4 || std::abs(b - no_data_value) <= 1e-4))
        return {no_data_value, no_data_value};
    return {a * x_value_factor, b * y_value_factor};
}

// Writes rows * columns values in ascending row and column order, whatever the file's order; the
// callers size the arrays. second may be null when pairs is false.
bool grid_data_loader::convert_all(const std::vector<unsigned char>& image, double* first, double* second, bool pairs)
{
    const std::size_t rec = record_bytes(pairs);
    const std::uint64_t row_records = static_cast<std::uint64_t>(columns) + leading_records;
    // Checked once for the whole grid, before anything is written, so the loops need no bounds
    // tests. With offset 100, 3 columns, 1 leading record, 2 rows and 4-byte records it needs 100
    // + 4 * 2 * 4 = 132 bytes. The 64-bit row_records keeps the product from wrapping at 32 bits.
    const std::uint64_t needed = data_offset + row_records * rows * rec;
    if (needed > image.size()) {
        report_damaged("the grid needs " + std::to_string(needed) + " bytes, the file holds " +
                       std::to_string(image.size()));
        return false;
    }
    const bool ascending_columns = columns_ascending();
    const bool ascending_rows = rows_ascending();
    std::size_t k = 0;
    for (unsigned r = 0; r < rows; ++r) {
        // With 10 descending rows, output row 0 comes from file row 9. Leading records stand at
        // the start of a file row and are skipped in either column direction.
        const std::uint64_t file_row = ascending_rows ? r : rows - 1 - r;
        const unsigned char* row_start = image.data() + data_offset + (row_records * file_row + leading_records) * rec;
        for (unsigned c = 0; c < columns; ++c, ++k) {
            const unsigned file_column = ascending_columns ? c : columns - 1 - c;
            const unsigned char* record = row_start + static_cast<std::size_t>(file_column) * rec;
            if (pairs) {
                const auto [a, b] = convert_pair(record);
                first[k] = a;
                second[k] = b;
            } else {
                first[k] = convert_single(record);
            }
        }
    }
    return true;
}

namespace {

// Clears loaded first, so a failure cannot leave an earlier success standing. An empty image fails
// without a report. With several sub-grids the image is held on to, so that the next one need not
// fetch it again. The partial-read buffer is dropped, after which range and block reads find no
// bytes until it is refilled.
template <typename Load>
bool whole_grid(grid_data_loader& self, const std::string& path, Load load)
{
    self.loaded = false;
    std::shared_ptr<const std::vector<unsigned char>> image = shared_file_image(path);
    if (!image) {
        self.report_file_not_found(path);
        return false;
    }
    if (image->empty())
        return false;
    if (self.subgrid_count > 1)
        self.held_image = image;
    self.loaded = load(*image);
    self.buffer.clear();
    return self.loaded;
}

}  // namespace

// A missing file leaves values untouched, while a file that is too short leaves them all zero,
// because they are sized before convert_all checks the length. The window is set only after
// success.
bool grid_data_loader::load_all_single(std::vector<double>& values)
{
    const bool ok = whole_grid(*this, path, [&](const std::vector<unsigned char>& image) {
        values.assign(static_cast<std::size_t>(columns) * rows, 0.0);
        return convert_all(image, values.data(), nullptr, false);
    });
    if (ok)
        set_whole_grid_window();
    return ok;
}

bool grid_data_loader::load_all_split(std::vector<double>& first, std::vector<double>& second)
{
    const bool ok = whole_grid(*this, path, [&](const std::vector<unsigned char>& image) {
        first.assign(static_cast<std::size_t>(columns) * rows, 0.0);
        second.assign(first.size(), 0.0);
        return convert_all(image, first.data(), second.data(), true);
    });
    if (ok)
        set_whole_grid_window();
    return ok;
}

// Loads into two temporary arrays and then joins them, so both forms are in memory for a moment.
// On failure pairs is emptied.
bool grid_data_loader::load_all_pairs(std::vector<std::pair<double, double>>& pairs)
{
    std::vector<double> a, b;
    if (!load_all_split(a, b)) {
        pairs.clear();
        return false;
    }
    pairs.resize(a.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        pairs[i] = {a[i], b[i]};
    return loaded;
}

// Counts k in grid values and i in file records, which differ by the leading records. From first =
// 0 with 3 columns and 1 leading record, values 0, 1, 2, 3 come from records 1, 2, 3, 5. A record
// past the buffer ends the walk with false, after earlier cells have been delivered.
template <typename Cell>
bool grid_data_loader::visit_range(std::size_t first, std::size_t count, bool pairs, Cell cell) const
{
    const std::size_t rec = record_bytes(pairs);
    std::size_t i = first;
    for (std::size_t k = first; k < first + count; ++k) {
        if (leading_records != 0 && (k == first || (columns != 0 && k % columns == 0)))
            i += leading_records;
        const std::uint64_t at = data_offset + static_cast<std::uint64_t>(i) * rec;
        if (at + rec > buffer.size())
            return false;
        cell(k - first, buffer.data() + at);
        ++i;
    }
    return true;
}

// The end bounds are exclusive and may lie below the starts: r0 = 4, r1 = 1 visits rows 4, 3, 2,
// and reaching row 0 downwards takes r1 = -1. Equal bounds visit nothing and return true. k
// numbers the cells in the order visited.
template <typename Cell>
bool grid_data_loader::visit_block(int c0, int c1, int r0, int r1, bool pairs, Cell cell) const
{
    const std::size_t rec = record_bytes(pairs);
    const int dr = r0 < r1 ? 1 : -1, dc = c0 < c1 ? 1 : -1;
    std::size_t k = 0;
    for (int r = r0; r != r1; r += dr)
        for (int c = c0; c != c1; c += dc) {
            if (r < 0 || c < 0)
                return false;
            const std::uint64_t at =
                data_offset + (static_cast<std::uint64_t>(r) * columns + static_cast<std::uint64_t>(c)) * rec;
            if (at + rec > buffer.size())
                return false;
            cell(k++, buffer.data() + at);
        }
    return true;
}

// The const is cast away because convert_single records last_first_value. Reading thus changes the
// loader, and one loader should not be read from two threads at once. When false is returned, out
// may be partly filled.
bool grid_data_loader::read_range_single(std::size_t first, std::size_t count, double* out) const
{
    auto& self = const_cast<grid_data_loader&>(*this);
    return visit_range(first, count, false,
                       [&](std::size_t k, const unsigned char* p) { out[k] = self.convert_single(p); });
}

bool grid_data_loader::read_range_split(std::size_t first, std::size_t count, double* first_out,
                                        double* second_out) const
{
    auto& self = const_cast<grid_data_loader&>(*this);
    return visit_range(first, count, true, [&](std::size_t k, const unsigned char* p) {
        std::tie(first_out[k], second_out[k]) = self.convert_pair(p);
    });
}

bool grid_data_loader::read_block_single(int c0, int c1, int r0, int r1, double* out) const
{
    auto& self = const_cast<grid_data_loader&>(*this);
    return visit_block(c0, c1, r0, r1, false,
                       [&](std::size_t k, const unsigned char* p) { out[k] = self.convert_single(p); });
}

// Each output needs room for |r1 - r0| * |c1 - c0| values, filled row by row in the direction of
// the bounds.
bool grid_data_loader::read_block_split(int c0, int c1, int r0, int r1, double* first_out, double* second_out) const
{
    auto& self = const_cast<grid_data_loader&>(*this);
    return visit_block(c0, c1, r0, r1, true, [&](std::size_t k, const unsigned char* p) {
        std::tie(first_out[k], second_out[k]) = self.convert_pair(p);
    });
}

}  // namespace Zel::geo2
