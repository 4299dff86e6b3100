#pragma once

// The value readers shared by the regular-grid formats, and the header reading of the formats
// with a fixed head.

#include "geodesy-lib/operations/grids/GridLoaderBase.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Zel::geo2 {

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
    bool load_around_point_split(double x, double y, std::vector<double>& first, std::vector<double>& second) override;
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

}  // namespace Zel::geo2
