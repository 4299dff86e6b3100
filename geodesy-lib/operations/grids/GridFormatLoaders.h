/*
 * Declares a loader class for each grid file format; each states its word type and the direction
 * of its rows and columns, and can clone itself behind the common base pointer. NTv2 and GTX
 * override read_header themselves, while the formats with one fixed-size head supply head_size and
 * decode to headed_grid_loader. A macro writes out the classes of that second group, since they
 * differ only in constants.
 */
#pragma once

// The loaders of the grid file formats: NTv2, GTX, Surfer binary ("dsbb"), the library's own
// easting/northing ("eednnd") and latitude/longitude ("lldlld") grids, NADCON shift files, NGS
// and NRCan geoid grids. Each format's reader is in its own source.

#include "geodesy-lib/operations/grids/GridFileHeaders.h"
#include "geodesy-lib/operations/grids/GridValueReaders.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Zel::geo2 {

class ntv2_loader : public grid_data_loader {
public:
    // NTv2 has a word type of its own because a node is a 16-byte record of four floats, two
    // shifts and two accuracies, rather than a single number.
    ntv2_loader() : grid_data_loader(grid_word::ntv2) {}
    void register_prototype() const override;
    std::unique_ptr<grid_loader> clone() const override { return std::make_unique<ntv2_loader>(*this); }
    void apply_configuration() override;
    void select_subgrid(int index) override;
    // NTv2 stores a row from its eastern end westwards. In a row of 5, the first stored value
    // belongs to column 4 counted from the west.
    bool columns_ascending() const override { return false; }
    bool rows_ascending() const override { return true; }
    bool read_header() override;

private:
    // Reads the sub-grid header at `offset` into the geometry; false when it is damaged.
    bool read_subgrid_header(std::uint64_t offset, std::uint64_t size, std::int32_t& count);
};

// Byte order varies between GTX files and gtx_header::read must be told which one applies, whereas
// decode in the headed formats receives just the head and the file length.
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

// Each use leaves register_prototype and decode to be defined in the format's source, or the
// program does not link.
#define ZEL_GRID_FORMAT(name, word_type, columns_up, rows_up, head_bytes)                                              \
    class name : public headed_grid_loader {                                                                           \
    public:                                                                                                            \
        name() : headed_grid_loader(word_type) {}                                                                      \
        void register_prototype() const override;                                                                      \
        std::unique_ptr<grid_loader> clone() const override { return std::make_unique<name>(*this); }                  \
        bool columns_ascending() const override { return columns_up; }                                                 \
        bool rows_ascending() const override { return rows_up; }                                                       \
                                                                                                                       \
    protected:                                                                                                         \
        bool decode(const unsigned char* head, std::uint64_t file_bytes) override;                                     \
        std::size_t head_size() const override { return head_bytes; }                                                  \
    };

// The two flags are columns ascending, then rows ascending. A wrong row flag would mirror the
// values north to south while the extent still looked right.
ZEL_GRID_FORMAT(dsbb_loader, grid_word::float32, true, true, dsbb_header::size)
ZEL_GRID_FORMAT(east_north_loader, grid_word::float32, true, false, east_north_header::size)
ZEL_GRID_FORMAT(lat_lon_loader, grid_word::float32, true, false, lat_lon_header::size)
ZEL_GRID_FORMAT(nadcon_base_loader, grid_word::float32, true, true, nadcon_header::size)

// NADCON pairs live in the "nadcon" data folder: a name outside it is looked up there.
class nadcon_loader : public nadcon_base_loader {
public:
    void register_prototype() const override;
    // The inherited clone would build a nadcon_base_loader, and the copy would lose the folder
    // lookup of set_file.
    std::unique_ptr<grid_loader> clone() const override { return std::make_unique<nadcon_loader>(*this); }
    void set_file(const std::string& name) override;
};
// NRCan words are whole numbers that become heights through the header's factor: with a factor of
// 0.001, 12345 gives 12.345.
ZEL_GRID_FORMAT(ngs_loader, grid_word::float32, true, true, ngs_header::size)
ZEL_GRID_FORMAT(nrcan_loader, grid_word::int32, true, false, nrcan_header::size)

#undef ZEL_GRID_FORMAT

}  // namespace Zel::geo2
