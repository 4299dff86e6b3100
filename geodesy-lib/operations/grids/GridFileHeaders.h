#pragma once

// The fixed headers of the grid file formats, one struct each holding the fields as stored.
// Each format's reader declares the fields' offsets once, in its field table, and reads the
// struct through it: `read` takes at least `size` bytes (std::out_of_range when fewer).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace Zel::geo2 {

using header_bytes = std::span<const unsigned char>;

// NTv2 overview header: eleven records of an 8-character key and an 8-byte value. The numbers
// of an NTv2 file are little-endian or, in some files, all big-endian.
struct ntv2_overview_header {
    static constexpr std::size_t size = 176;
    std::string first_key;              // "NUM_OREC", the mark of the format
    std::int32_t overview_records = 0;  // NUM_OREC: 11, which tells the byte order
    std::int32_t subgrid_count = 0;     // NUM_FILE
    std::string shift_unit;             // GS_TYPE: "SECONDS" for arc-seconds
    std::string source_name;            // SYSTEM_F
    std::string target_name;            // SYSTEM_T
    double source_major_axis = 0.0;     // MAJOR_F, metres
    double source_minor_axis = 0.0;     // MINOR_F
    double target_major_axis = 0.0;     // MAJOR_T
    double target_minor_axis = 0.0;     // MINOR_T
    static ntv2_overview_header read(header_bytes bytes, bool big_endian = false);
};

// NTv2 sub-grid header, in front of the sub-grid's records, in the same record layout.
struct ntv2_subgrid_header {
    static constexpr std::size_t size = 176;
    std::string first_key;          // "SUB_NAME"
    std::string name;               // SUB_NAME
    std::string parent;             // PARENT, "NONE" for a grid at the top
    double south = 0.0;             // S_LAT, in the overview's shift unit
    double north = 0.0;             // N_LAT
    double east = 0.0;              // E_LONG, positive west
    double west = 0.0;              // W_LONG
    double latitude_step = 0.0;     // LAT_INC
    double longitude_step = 0.0;    // LONG_INC
    std::int32_t record_count = 0;  // GS_COUNT
    static ntv2_subgrid_header read(header_bytes bytes, bool big_endian = false);
};

// NTv2 sub-grid record: the latitude and longitude shifts, then their accuracies (not read),
// float32 each, in the overview's shift unit.
struct ntv2_shift_record {
    static constexpr std::size_t size = 16;
    float latitude_shift = 0.0f;
    float longitude_shift = 0.0f;  // positive west
    static ntv2_shift_record read(header_bytes bytes, bool big_endian = false);
};

// GTX: the header and the values are all little-endian or all big-endian.
struct gtx_header {
    static constexpr std::size_t size = 40;
    double first_latitude = 0.0;   // the southern row, degrees
    double first_longitude = 0.0;  // the western column
    double latitude_step = 0.0;
    double longitude_step = 0.0;
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    static gtx_header read(header_bytes bytes, bool big_endian);
};

// Surfer binary grid ("dsbb"): a 4-byte tag, the counts, the extent and the value range.
struct dsbb_header {
    static constexpr std::size_t size = 56;
    std::uint16_t columns = 0;
    std::uint16_t rows = 0;
    double x_first = 0.0;
    double x_last = 0.0;
    double y_first = 0.0;
    double y_last = 0.0;
    double lowest = 0.0;
    double highest = 0.0;
    static dsbb_header read(header_bytes bytes);
};

// The library's easting/northing grid ("eednnd"): the x triple, then the y triple.
struct east_north_header {
    static constexpr std::size_t size = 24;
    float x_first = 0.0f;
    float x_last = 0.0f;
    float x_step = 0.0f;
    float y_first = 0.0f;
    float y_last = 0.0f;
    float y_step = 0.0f;
    static east_north_header read(header_bytes bytes);
};

// The library's latitude/longitude grid ("lldlld"): the latitude triple, then the longitude
// triple, arc-seconds in a grid of geographic coordinates.
struct lat_lon_header {
    static constexpr std::size_t size = 24;
    float latitude_first = 0.0f;
    float latitude_last = 0.0f;
    float latitude_step = 0.0f;
    float longitude_first = 0.0f;
    float longitude_last = 0.0f;
    float longitude_step = 0.0f;
    static lat_lon_header read(header_bytes bytes);
};

// NADCON: the head of the first record (identification and program texts, unused, then the
// counts and the origin and steps).
struct nadcon_header {
    static constexpr std::size_t size = 96;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    std::int32_t values_per_node = 0;  // 1 in a file the loader reads
    float x_first = 0.0f;
    float x_step = 0.0f;
    float y_first = 0.0f;
    float y_step = 0.0f;
    static nadcon_header read(header_bytes bytes);
};

// NGS geoid grid.
struct ngs_header {
    static constexpr std::size_t size = 44;
    double first_latitude = 0.0;   // the southern row
    double first_longitude = 0.0;  // the western column
    double latitude_step = 0.0;
    double longitude_step = 0.0;
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    std::int32_t value_kind = 0;  // 1 in a file the loader reads
    static ngs_header read(header_bytes bytes);
};

// NRCan geoid grid: boundaries and spacings in arc-seconds, int32 values times `factor`.
struct nrcan_header {
    static constexpr std::size_t size = 80;
    std::int32_t south = 0;
    std::int32_t north = 0;
    std::int32_t west = 0;
    std::int32_t east = 0;
    std::uint16_t latitude_step = 0;
    std::uint16_t longitude_step = 0;
    std::int16_t kind = 0;  // 1 in a file the loader reads
    double factor = 0.0;
    std::int16_t value_bytes = 0;  // 4 in a file the loader reads
    std::int16_t word_40 = 0;      // 0 in a file the loader reads
    std::int16_t word_48 = 0;      // 1 in a file the loader reads
    static nrcan_header read(header_bytes bytes);
};

}  // namespace Zel::geo2
