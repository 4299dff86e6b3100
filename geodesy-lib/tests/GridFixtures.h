/*
 * Builds grid files in memory as byte vectors and writes them to a scratch folder, so that tests
 * know the value at each node. For NTv2, a list of sub-grid descriptions is turned into 16-byte
 * header records followed by the node records; a GTX file is a short header and its node values.
 * Node values come from callbacks that take the column first and then the row. The count fields of
 * an NTv2 file can be made to disagree with its content. Numbers are copied in the machine's own
 * byte order and reversed for big-endian output, which presumes a little-endian machine.
 */
#pragma once

// Synthetic grid files written by the tests: NTv2 files with several sub-grids, grids across the
// antimeridian, damaged files; and a scratch folder for them.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace grid_fixtures {

struct ntv2_subgrid {
    std::string name;
    std::string parent = "NONE";
    // Bounds in seconds, longitudes positive west as the format stores them.
    double south = 0, north = 0, east = 0, west = 0;
    // Steps are in seconds like the bounds. The node counts follow from bounds and steps, so a
    // zero step yields a sub-grid without nodes, and the shift callback is then not called.
    double lat_step = 0, lon_step = 0;
    // Shift (latitude, longitude positive west) in seconds at a node, by its column counted from
    // the east and its row counted from the south.
    std::function<std::pair<float, float>(int, int)> shift;
    // A count other than the node count (damaged files); -1 means the node count.
    std::int32_t claimed_count = -1;
};

// Appends one 16-byte record: key in the first 8 bytes, text in the last 8, both padded with
// spaces. Longer keys and texts are cut to 8 characters.
inline void put_text(std::vector<unsigned char>& out, const char* key, const std::string& value)
{
    char record[16];
    std::memset(record, ' ', sizeof record);
    std::memcpy(record, key, std::min<std::size_t>(8, std::strlen(key)));
    std::memcpy(record + 8, value.data(), std::min<std::size_t>(8, value.size()));
    out.insert(out.end(), record, record + 16);
}

// Appends a 16-byte record with a number at byte 8. The type of the value sets how many bytes are
// used: a 4-byte integer leaves the last four bytes zero, a double fills the record. A type wider
// than 8 bytes would overrun it.
template <typename T>
void put_value(std::vector<unsigned char>& out, const char* key, T value, bool big_endian = false)
{
    char record[16] = {};
    std::memset(record, ' ', 8);
    std::memcpy(record, key, std::min<std::size_t>(8, std::strlen(key)));
    std::memcpy(record + 8, &value, sizeof value);
    // Reverses just the bytes of the number; reversing all 8 would move a 4-byte integer into the
    // padding.
    if (big_endian)
        std::reverse(record + 8, record + 8 + sizeof value);
    out.insert(out.end(), record, record + 16);
}

// `big_endian`: every number of the file, header values and node values, in big-endian order.
inline std::vector<unsigned char> ntv2_file(const std::vector<ntv2_subgrid>& grids, std::int32_t claimed_grids = -1,
                                            const std::string& units = "SECONDS", bool big_endian = false)
{
    std::vector<unsigned char> out;
    // Hides the function of the same name, so that the header writes below take the byte order of
    // the file without repeating it. The qualified call is needed to reach the function from
    // inside the lambda.
    const auto put_value = [&](const char* key, auto value) { grid_fixtures::put_value(out, key, value, big_endian); };
    put_value("NUM_OREC", std::int32_t{11});
    put_value("NUM_SREC", std::int32_t{11});
    // Zero is a valid false count here; a negative one selects the real number of sub-grids.
    put_value("NUM_FILE", claimed_grids >= 0 ? claimed_grids : static_cast<std::int32_t>(grids.size()));
    put_text(out, "GS_TYPE", units);
    put_text(out, "VERSION", "NTv2.0");
    put_text(out, "SYSTEM_F", "TEST_F");
    put_text(out, "SYSTEM_T", "TEST_T");
    put_value("MAJOR_F", 6378388.0);
    put_value("MINOR_F", 6356911.946);
    put_value("MAJOR_T", 6378137.0);
    put_value("MINOR_T", 6356752.314);
    for (const ntv2_subgrid& g : grids) {
        put_text(out, "SUB_NAME", g.name);
        put_text(out, "PARENT", g.parent);
        put_text(out, "CREATED", "20261217");
        put_text(out, "UPDATED", "20261217");
        put_value("S_LAT", g.south);
        put_value("N_LAT", g.north);
        put_value("E_LONG", g.east);
        put_value("W_LONG", g.west);
        put_value("LAT_INC", g.lat_step);
        put_value("LONG_INC", g.lon_step);
        // A damaged header (a zero or negative step) gets no nodes.
        const auto nodes = [](double span, double step) {
            // One is added because nodes are one more than steps, and a half so that the cast
            // rounds: a span of 3600 with a step of 1800 gives 3.5, hence 3 nodes. The range is
            // tested before the cast, since converting an infinite or NaN value to int is
            // undefined.
            const double n = span / step + 1.5;
            return std::isfinite(n) && n >= 1 && n < 1e6 ? static_cast<int>(n) : 0;
        };
        const int rows = nodes(g.north - g.south, g.lat_step);
        const int columns = nodes(g.west - g.east, g.lon_step);
        put_value("GS_COUNT", static_cast<std::int32_t>(g.claimed_count >= 0 ? g.claimed_count : rows * columns));
        // Rows run from the south and columns from the east, the order in which the shift callback
        // counts them.
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const auto [lat, lon] = g.shift(c, r);
                // A node record is four floats: the two shifts, then their two accuracies, for
                // which a fixed 0.01 is written.
                for (const float v : {lat, lon, 0.01f, 0.01f}) {
                    unsigned char bytes[4];
                    std::memcpy(bytes, &v, 4);
                    if (big_endian)
                        std::reverse(bytes, bytes + 4);
                    out.insert(out.end(), bytes, bytes + 4);
                }
            }
    }
    put_text(out, "END", "");
    return out;
}

// Writes a 40-byte big-endian header, four doubles and two integers, then one float per node, row
// by row from the first latitude. A grid of 3 rows and 4 columns takes 40 + 12 * 4 = 88 bytes.
inline std::vector<unsigned char> gtx_file(double lat0, double lon0, double dlat, double dlon, std::int32_t rows,
                                           std::int32_t columns, const std::function<float(int, int)>& value)
{
    std::vector<unsigned char> out;
    // Appends the bytes from last to first, which turns a little-endian number into a big-endian
    // one.
    auto big = [&out](const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i)
            out.push_back(b[n - 1 - i]);
    };
    for (double d : {lat0, lon0, dlat, dlon})
        big(&d, 8);
    big(&rows, 4);
    big(&columns, 4);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const float v = value(c, r);
            big(&v, 4);
        }
    return out;
}

// Creates the folder if needed and keeps what an existing one holds. Removing it is left to the
// caller.
inline std::filesystem::path scratch_folder(const std::string& name)
{
    auto folder =
        std::filesystem::temp_directory_path() / ("tamsora-grid-tests-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::create_directories(folder);
    return folder;
}

// Replaces an existing file. The stream is closed on return, so the file can be opened by the path
// handed back.
inline std::string write_file(const std::filesystem::path& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

inline std::string write_text(const std::filesystem::path& path, const std::string& text)
{
    // Binary mode keeps the line ends exactly as given in the text.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return path.string();
}

}  // namespace grid_fixtures
