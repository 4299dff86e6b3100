// The regular-grid formats besides NTv2: each synthetic file read through its loader and an
// operation, against the values written.
#include "TestAngles.h"
#include "GridFixtures.h"

#include "geodesy-lib/operations/grids/GridShiftOperation.h"
#include "geodesy-lib/operations/grids/LibrarySettings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numbers>

using namespace Zel::geo2;
namespace fs = std::filesystem;

namespace {


template <typename T>
void put(std::vector<unsigned char>& out, T value)
{
    const auto* b = reinterpret_cast<const unsigned char*>(&value);
    out.insert(out.end(), b, b + sizeof value);
}

// Node value of the synthetic grids: 40 + column + 10 * row, counted from the south-west.
float node(int c, int r)
{
    return static_cast<float>(40.0 + c + 10.0 * r);
}

// A 4 x 3 grid over 10..11.5 E, 50..51 N (0.5 degree steps) in the given layout.
std::vector<unsigned char> dsbb()
{
    std::vector<unsigned char> out{'D', 'S', 'B', 'B'};
    put<std::uint16_t>(out, 4);
    put<std::uint16_t>(out, 3);
    for (double v : {10.0, 11.5, 50.0, 51.0, 40.0, 63.0})
        put(out, v);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            put(out, node(c, r));
    return out;
}

std::vector<unsigned char> lat_lon()
{
    std::vector<unsigned char> out;
    for (float v : {50.0f * 3600, 51.0f * 3600, 0.5f * 3600, 10.0f * 3600, 11.5f * 3600, 0.5f * 3600})
        put(out, v);
    for (int r = 2; r >= 0; --r)  // north to south
        for (int c = 0; c < 4; ++c)
            put(out, node(c, r));
    return out;
}

std::vector<unsigned char> ngs()
{
    std::vector<unsigned char> out;
    for (double v : {50.0, 10.0, 0.5, 0.5})
        put(out, v);
    put<std::int32_t>(out, 3);
    put<std::int32_t>(out, 4);
    put<std::int32_t>(out, 1);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            put(out, node(c, r));
    return out;
}

std::vector<unsigned char> nrcan()
{
    std::vector<unsigned char> out;
    for (std::int32_t v : {50 * 3600, 51 * 3600, 10 * 3600, static_cast<std::int32_t>(11.5 * 3600)})
        put(out, v);
    put<std::uint16_t>(out, 1800);
    put<std::uint16_t>(out, 1800);
    put<std::int16_t>(out, 0);
    put<std::int16_t>(out, 1);
    put(out, 1000.0);  // stored values are millimetres
    put<std::int16_t>(out, 4);
    out.resize(40, 0);
    put<std::int16_t>(out, 0);
    out.resize(48, 0);
    put<std::int16_t>(out, 1);
    out.resize(80, 0);
    for (int r = 2; r >= 0; --r)
        for (int c = 0; c < 4; ++c)
            put(out, static_cast<std::int32_t>(node(c, r) * 1000));
    return out;
}

// One NADCON file of a pair: 24 columns over 10 E .. 11.15 E, 3 rows from 50 N, 0.05 degree
// steps; records of 25 words, the first record the header, each row led by one word.
std::vector<unsigned char> nadcon(float base)
{
    std::vector<unsigned char> out(64, ' ');
    put<std::int32_t>(out, 24);
    put<std::int32_t>(out, 3);
    put<std::int32_t>(out, 1);
    for (float v : {10.0f, 0.05f, 50.0f, 0.05f, 0.0f})
        put(out, v);
    out.resize(100, 0);
    for (int r = 0; r < 3; ++r) {
        put<float>(out, -1.0f);
        for (int c = 0; c < 24; ++c)
            put(out, base + static_cast<float>(c) * 0.1f + static_cast<float>(r));
    }
    return out;
}

}  // namespace

TEST(GridFormats, HeightGridsOfEveryLayoutGiveTheirNodes)
{
    const fs::path folder = grid_fixtures::scratch_folder("formats");
    struct row {
        const char* format;
        const char* file;
        std::vector<unsigned char> bytes;
    };
    const std::vector<row> rows = {{"dsbb", "grid.grd", dsbb()},
                                   {"lldlld", "grid.lld", lat_lon()},
                                   {"ngs", "grid.bin", ngs()},
                                   {"nrcan", "grid.byn", nrcan()}};
    for (const row& r : rows) {
        const std::string path = grid_fixtures::write_file(folder / r.file, r.bytes);
        grid_height_operation op(530, 0, -1, r.format, {1.0, 1.0, 1.0}, 0.0, path);
        ASSERT_EQ(op.shift_count(), 1u) << r.format;
        // A node, a cell middle and the north-east corner.
        const struct {
            double lon, lat, n;
        } points[] = {{10.5, 50.5, node(1, 1)}, {10.75, 50.25, (node(1, 0) + node(2, 1)) / 2}, {11.5, 51.0, node(3, 2)}};
        for (const auto& p : points) {
            const coordinate& c =
                op.apply_forward(coordinate("", -1, kind_geographic, point3d{p.lon * deg, p.lat * deg, 100.0}));
            EXPECT_EQ(c.state & 0x200, 0) << r.format;
            EXPECT_NEAR(c.position.z, 100.0 - p.n, 1e-6) << r.format << " at " << p.lon << " " << p.lat;
        }
        // Outside: not shifted.
        EXPECT_NE(op.apply_forward(coordinate("", -1, kind_geographic, point3d{12 * deg, 50 * deg, 1})).state & 0x200,
                  0);
        // A file cut inside its values is refused.
        std::vector<unsigned char> cut(r.bytes.begin(), r.bytes.end() - 8);
        const std::string short_path = grid_fixtures::write_file(folder / (std::string("short-") + r.file), cut);
        grid_height_operation damaged(530, 0, -1, r.format, {1.0, 1.0, 1.0}, 0.0, short_path);
        EXPECT_EQ(damaged.shift_count(), 0u) << r.format;
    }
    fs::remove_all(folder);
}

TEST(GridFormats, NadconPairShiftsLongitudeAndLatitude)
{
    const fs::path folder = grid_fixtures::scratch_folder("nadcon");
    const std::string los = grid_fixtures::write_file(folder / "test.los", nadcon(2.0f));
    const std::string las = grid_fixtures::write_file(folder / "test.las", nadcon(-1.0f));
    constexpr double s = 1.0 / 3600.0;
    grid_position_operation op(530, 0, -1, "nadcon", {s, -s, s}, 0.0, los, las);
    ASSERT_EQ(op.shift_count(), 1u);
    // At column 3.5, row 1: longitude shift 2 + 0.35 + 1 seconds west, latitude -1 + 0.35 + 1.
    const double lon = 10.175, lat = 50.05;
    const coordinate& c = op.apply_forward(coordinate("", -1, kind_geographic, point3d{lon * deg, lat * deg, 0}));
    EXPECT_NEAR((c.position.x / deg - lon) * 3600.0, -3.35, 1e-5);
    EXPECT_NEAR((c.position.y / deg - lat) * 3600.0, 0.35, 1e-5);
    const coordinate& back = op.apply_inverse(c);
    EXPECT_NEAR(back.position.x / deg, lon, 1e-10);
    EXPECT_NEAR(back.position.y / deg, lat, 1e-10);
    // Each file's values were read packed in its own unit.
    EXPECT_TRUE(op.find_position_shift(c.position)->grid_values().is_packed());

    // Bare names are found in the NADCON data folder.
    fs::create_directories(folder / "NadCon");
    fs::copy_file(los, folder / "NadCon" / "pair.los");
    fs::copy_file(las, folder / "NadCon" / "pair.las");
    reset_library_settings();
    set_data_path(path_public, folder.string());
    set_data_directory(directory_nadcon, "NadCon");
    grid_position_operation by_name(530, 0, -1, "nadcon", {s, -s, s}, 0.0, "pair.los", "pair.las");
    ASSERT_EQ(by_name.shift_count(), 1u);
    EXPECT_NEAR((by_name.apply_forward(coordinate("", -1, kind_geographic, point3d{lon * deg, lat * deg, 0})).position.x /
                     deg -
                 lon) * 3600.0,
                -3.35, 1e-5);
    reset_library_settings();
    fs::remove_all(folder);
}
