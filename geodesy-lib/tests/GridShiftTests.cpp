#include "TestAngles.h"
#include "GridFixtures.h"

#include "geodesy-lib/operations/grids/GridNames.h"
#include "geodesy-lib/operations/grids/GridShiftOperation.h"
#include "geodesy-lib/operations/grids/LibrarySettings.h"
#include "geodesy-lib/operations/grids/ShiftModels.h"

#include <gtest/gtest.h>
#include <tamsora/Oracle.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <numbers>
#include <random>

#include <unistd.h>

#if __has_include(<proj.h>)
#include <proj.h>
#define GRID_TESTS_HAVE_PROJ 1
#endif

using namespace Zel::geo2;
namespace fs = std::filesystem;

namespace {

constexpr double sec = deg / 3600.0;
// 0.1 mm on the Earth in radians.
constexpr double tenth_mm = 1e-4 / 6378137.0;
const std::string proj_grids = "/usr/share/proj/";

bool have_file(const std::string& path) { return fs::exists(path); }

std::unique_ptr<grid_position_operation> ntv2_operation(const std::string& path)
{
    return std::make_unique<grid_position_operation>(530, 0, -1, "ntv2", std::array{1.0, 1.0, 1.0}, 0.0, path, "");
}

std::unique_ptr<grid_height_operation> gtx_operation(const std::string& path)
{
    return std::make_unique<grid_height_operation>(530, 0, -1, "gtx", std::array{1.0, 1.0, 1.0}, 0.0, path);
}

coordinate geographic(double lon_deg, double lat_deg, double h = 0.0)
{
    return coordinate("", -1, kind_geographic, point3d{lon_deg * deg, lat_deg * deg, h});
}

// Settings in `folder` with a grid memory budget of 1 MiB (grids above it load in windows); the
// loader prototypes made after them carry the smaller budget.
void use_one_megabyte_budget(const fs::path& folder)
{
    reset_library_settings();
    grid_fixtures::write_text(folder / "settings.xml",
                              "<geo_settings version=\"1\" date=\"d\"><geoid_max_size_mb>1</geoid_max_size_mb>"
                              "</geo_settings>");
    settings::init(folder.string(), "settings.xml");
    release_loader_registry();
}

#if GRID_TESTS_HAVE_PROJ
// PROJ's pipeline over one grid.
class proj_peer {
public:
    explicit proj_peer(const std::string& definition)
        : context(proj_context_create()), peer(proj_create(context, definition.c_str()))
    {
    }
    ~proj_peer()
    {
        if (peer)
            proj_destroy(peer);
        proj_context_destroy(context);
    }
    bool ok() const { return peer != nullptr; }
    // False when PROJ has no result (outside the grid).
    bool run(PJ_DIRECTION direction, const point3d& in, point3d& out) const
    {
        proj_errno_reset(peer);
        const PJ_COORD c = proj_trans(peer, direction, proj_coord(in.x, in.y, in.z, 0));
        out = {c.v[0], c.v[1], c.v[2]};
        return proj_errno(peer) == 0 && std::isfinite(c.v[0]) && c.v[0] != HUGE_VAL;
    }

private:
    PJ_CONTEXT* context;
    PJ* peer;
};

// Compares forward and inverse with hgridshift at random points of the grid, at its nodes and
// cell edges, and checks points outside pass through flagged.
void compare_ntv2_with_proj(const std::string& path, double west, double east, double south, double north,
                            double step_lon, double step_lat)
{
    proj_peer peer("+proj=hgridshift +grids=" + path);
    ASSERT_TRUE(peer.ok()) << path;
    auto op = ntv2_operation(path);
    ASSERT_EQ(op->shift_count(), 1u) << path;
    std::vector<point3d> points;
    std::mt19937_64 random(28);
    std::uniform_real_distribution<double> lon(west, east), lat(south, north);
    for (int i = 0; i < 300; ++i)
        points.push_back({lon(random) * deg, lat(random) * deg, 12.0});
    // Nodes, and points half a cell along an edge, away from the outer border.
    for (int i = 1; i < 40; ++i) {
        const double x = west + std::floor(i * (east - west) / 40.0 / step_lon) * step_lon;
        const double y = south + std::floor(i * (north - south) / 41.0 / step_lat) * step_lat;
        points.push_back({x * deg, y * deg, 0.0});
        points.push_back({(x + step_lon / 2) * deg, y * deg, 0.0});
        points.push_back({x * deg, (y + step_lat / 2) * deg, 0.0});
    }
    // Corners of the grid.
    for (double x : {west, east})
        for (double y : {south, north})
            points.push_back({x * deg, y * deg, 0.0});
    // At the grid's outer corners the inverse lies outside the grid: PROJ keeps its first
    // estimate, ours takes the shift at the border; there they agree within 1.5 cm.
    const std::size_t first_corner = points.size() - 4;
    int failures = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const point3d& p = points[i];
        const double inverse_tolerance = i >= first_corner ? 2.4e-9 : tenth_mm;
        point3d expected, back_expected;
        if (!peer.run(PJ_FWD, p, expected))
            continue;
        const coordinate& ours = op->apply_forward(coordinate("", -1, kind_geographic, p));
        EXPECT_EQ(ours.state & 0x100, 0) << path << " at " << p.x / deg << ", " << p.y / deg;
        const bool forward_ok =
            std::abs(ours.position.x - expected.x) <= tenth_mm && std::abs(ours.position.y - expected.y) <= tenth_mm;
        EXPECT_TRUE(forward_ok) << path << " forward at " << p.x / deg << ", " << p.y / deg << ": "
                                << (ours.position.x - expected.x) / sec << "\" " << (ours.position.y - expected.y) / sec
                                << "\"";
        EXPECT_EQ(ours.position.z, p.z);
        if (peer.run(PJ_INV, p, back_expected)) {
            const coordinate& back = op->apply_inverse(coordinate("", -1, kind_geographic, p));
            if (i >= first_corner && (back.state & 0x100)) {
                // Refused: the source lies outside the grid, where the forward refuses it too.
                const coordinate source =
                    ntv2_operation(path)->apply_forward(coordinate("", -1, kind_geographic, back_expected));
                EXPECT_NE(source.state & 0x100, 0) << path << " corner " << p.x / deg << ", " << p.y / deg;
                continue;
            }
            const bool inverse_ok = std::abs(back.position.x - back_expected.x) <= inverse_tolerance &&
                                    std::abs(back.position.y - back_expected.y) <= inverse_tolerance;
            EXPECT_TRUE(inverse_ok) << path << " inverse at " << p.x / deg << ", " << p.y / deg << ": "
                                    << (back.position.x - back_expected.x) / sec << "\" "
                                    << (back.position.y - back_expected.y) / sec << "\" state " << back.state;
            failures += !inverse_ok;
        }
        failures += !forward_ok;
        if (failures > 5)
            break;
    }
    // Outside: PROJ has no result; ours passes the point through and flags it.
    for (const point3d& p : {point3d{(west - 1) * deg, south * deg, 1}, point3d{east * deg, (north + 0.5) * deg, 1}}) {
        point3d unused;
        EXPECT_FALSE(peer.run(PJ_FWD, p, unused));
        const coordinate& ours = op->apply_forward(coordinate("", -1, kind_geographic, p));
        EXPECT_NE(ours.state & 0x100, 0);
        EXPECT_EQ(ours.position.x, p.x);
        EXPECT_EQ(ours.position.y, p.y);
    }
    // The file's nodes were read packed.
    const grid_position_shift* shift = op->find_position_shift(points.front());
    ASSERT_NE(shift, nullptr) << path;
    EXPECT_TRUE(shift->grid_values().is_packed()) << path;
}
#endif

}  // namespace

TEST(Ntv2Grids, AgreeWithProjHgridshift)
{
#if GRID_TESTS_HAVE_PROJ
    struct grid {
        const char* file;
        double west, east, south, north, step_lon, step_lat;
    };
    const grid grids[] = {{"BETA2007.gsb", 5.5, 15.666666666666666, 47.0, 55.3, 1.0 / 6.0, 0.1},
                          {"ntf_r93.gsb", -5.5, 10.0, 41.0, 52.0, 0.1, 0.1},
                          {"nzgd2kgrid0005.gsb", 166.0, 180.0, -48.0, -34.0, 0.1, 0.1}};
    for (const grid& g : grids) {
        const std::string path = proj_grids + g.file;
        if (!have_file(path)) {
            ADD_FAILURE() << path << " is missing (Debian package proj-data)";
            continue;
        }
        compare_ntv2_with_proj(path, g.west, g.east, g.south, g.north, g.step_lon, g.step_lat);
    }
#else
    TAMSORA_ORACLE_MISSING("PROJ not found");
#endif
}

// The inverse refuses exactly where the forward of its answer would be refused. Sources along
// every edge and at every corner: inside, within the forward's snap onto the border (1 % of a
// cell) and beyond it. A source the forward shifts is found again from its target; for one the
// forward refuses, the target the border's shift gives is refused by the inverse.
TEST(Ntv2Grids, InverseRefusesExactlyWhereTheForwardOfItsAnswerWould)
{
    struct grid {
        const char* file;
        double west, east, south, north, step_lon, step_lat;
    };
    const grid grids[] = {{"BETA2007.gsb", 5.5, 15.666666666666666, 47.0, 55.3, 1.0 / 6.0, 0.1},
                          {"ntf_r93.gsb", -5.5, 10.0, 41.0, 52.0, 0.1, 0.1}};
    std::string missing;
    for (const grid& g : grids) {
        const std::string path = proj_grids + g.file;
        if (!have_file(path)) {
            missing += path + " ";
            continue;
        }
        auto forward = ntv2_operation(path);
        auto border = ntv2_operation(path);
        auto inverse = ntv2_operation(path);
        const auto at = [](double lon, double lat) {
            return coordinate("", -1, kind_geographic, {lon * deg, lat * deg, 5.0});
        };
        int accepted = 0, refused = 0, failures = 0;
        // Edges as (start, direction along, outward normal), in degrees.
        struct edge {
            double lon, lat, along_lon, along_lat, out_lon, out_lat;
        };
        const edge edges[] = {{g.west, g.south, 0, g.north - g.south, -1, 0},
                              {g.east, g.south, 0, g.north - g.south, 1, 0},
                              {g.west, g.south, g.east - g.west, 0, 0, -1},
                              {g.west, g.north, g.east - g.west, 0, 0, 1}};
        for (const edge& e : edges)
            for (double f : {0.0, 0.13, 0.5, 0.77, 1.0})
                for (double cells : {-0.3, -1e-4, 0.0, 0.005, 0.02, 0.3}) {
                    // At the corners the step leaves along the edge too.
                    const double tangent = f == 0.0 ? -1.0 : f == 1.0 ? 1.0 : 0.0;
                    const double lon =
                        e.lon + f * e.along_lon + cells * g.step_lon * (e.out_lon + tangent * (e.along_lon != 0));
                    const double lat =
                        e.lat + f * e.along_lat + cells * g.step_lat * (e.out_lat + tangent * (e.along_lat != 0));
                    const coordinate source = at(lon, lat);
                    const coordinate shifted = forward->apply_forward(source);
                    point3d target = shifted.position;
                    const bool forward_ok = (shifted.state & 0x100) == 0;
                    if (!forward_ok) {
                        const double lon_b = std::clamp(lon, g.west, g.east), lat_b = std::clamp(lat, g.south, g.north);
                        const coordinate edge_shift = border->apply_forward(at(lon_b, lat_b));
                        ASSERT_EQ(edge_shift.state & 0x100, 0) << path;
                        target = {source.position.x + edge_shift.position.x - lon_b * deg,
                                  source.position.y + edge_shift.position.y - lat_b * deg, 5.0};
                    }
                    const coordinate back = inverse->apply_inverse(coordinate("", -1, kind_geographic, target));
                    const bool inverse_ok = (back.state & 0x100) == 0;
                    EXPECT_EQ(inverse_ok, forward_ok) << path << " source " << lon << ", " << lat;
                    if (forward_ok && inverse_ok) {
                        EXPECT_NEAR(back.position.x, source.position.x, 5e-11) << path << " " << lon << ", " << lat;
                        EXPECT_NEAR(back.position.y, source.position.y, 5e-11) << path << " " << lon << ", " << lat;
                    }
                    accepted += forward_ok;
                    refused += !forward_ok;
                    failures += inverse_ok != forward_ok;
                    if (failures > 5)
                        return;
                }
        EXPECT_GT(accepted, 60) << path;
        EXPECT_GT(refused, 30) << path;
    }
    if (!missing.empty())
        TAMSORA_ORACLE_MISSING(missing << "(Debian package proj-data)");
}

TEST(Ntv2Grids, HeaderGeometryAndEllipsoids)
{
    const std::string path = proj_grids + "ntf_r93.gsb";
    if (!have_file(path))
        TAMSORA_ORACLE_MISSING(path << " missing");
    ntv2_loader l;
    l.set_file(path);
    ASSERT_TRUE(l.prepare());
    EXPECT_EQ(l.subgrid_count, 1);
    EXPECT_EQ(l.subgrid_name, "FRANCE");
    EXPECT_EQ(l.parent_name, "");
    EXPECT_EQ(l.source_ellipsoid.name, "NTF     ");
    EXPECT_NEAR(l.source_ellipsoid.semi_major_axis, 6378249.2, 1e-6);
    EXPECT_DOUBLE_EQ(l.x_axis.start, -5.5);
    EXPECT_DOUBLE_EQ(l.x_axis.end, 10.0);
    EXPECT_DOUBLE_EQ(l.x_axis.step, 0.1);
    EXPECT_EQ(l.columns, 156u);
    EXPECT_EQ(l.rows, 111u);
    EXPECT_EQ(l.data_offset, 352u);
    EXPECT_DOUBLE_EQ(l.x_scale, -1.0 / 3600.0);
    EXPECT_DOUBLE_EQ(l.x_value_factor, 1.0 / 3600.0);
    EXPECT_DOUBLE_EQ(l.y_value_factor, -1.0 / 3600.0);
    EXPECT_FALSE(l.windowed);
    // The operation's direction test: NTF (Clarke 1880 IGN) to RGF93 (GRS 80).
    auto op = ntv2_operation(path);
    EXPECT_TRUE(op->matches_source_ellipsoid(6378249.2, 6356515.0, 0.001));
    EXPECT_TRUE(op->matches_target_ellipsoid(6378137.0, 6356752.314140356, 0.001));
    EXPECT_FALSE(op->matches_source_ellipsoid(6378137.0, 6356752.314140356, 0.001));
    EXPECT_EQ(op->shift_flags(), 0x20F);
    EXPECT_EQ(op->source().kind, 0x112);
    EXPECT_DOUBLE_EQ(op->source().tolerance, 1.5696105811844188e-11);
}

namespace {

// A parent over 10..14 E, 50..54 N (1 degree cells) with a child over 11..12 E, 51..52 N
// (0.25 degree cells) and a grandchild in the child; each has a constant shift of its own.
std::vector<grid_fixtures::ntv2_subgrid> nested_grids()
{
    using grid_fixtures::ntv2_subgrid;
    auto constant = [](float lat, float lon) { return [=](int, int) { return std::pair{lat, lon}; }; };
    ntv2_subgrid parent{"PARENT",    "NONE", 50 * 3600., 54 * 3600.,           -14 * 3600.,
                        -10 * 3600., 3600.,  3600.,      constant(1.0f, -2.0f)};
    ntv2_subgrid child{"CHILD",     "PARENT", 51 * 3600., 52 * 3600.,           -12 * 3600.,
                       -11 * 3600., 900.,     900.,       constant(3.0f, -4.0f)};
    ntv2_subgrid grandchild{"GRAND",        "CHILD", 51.25 * 3600., 51.5 * 3600.,         -11.5 * 3600.,
                            -11.25 * 3600., 450.,    450.,          constant(5.0f, -6.0f)};
    // A second top-level grid to the east, with a shift varying along x.
    ntv2_subgrid east{"EAST",     "NONE",      50 * 3600.,
                      52 * 3600., -20 * 3600., -16 * 3600.,
                      3600.,      3600.,       [](int c, int) { return std::pair{0.0f, -static_cast<float>(4 - c)}; }};
    return {parent, child, grandchild, east};
}

}  // namespace

TEST(Ntv2Grids, SubGridTreeChoosesTheMostDetailedGrid)
{
    const fs::path folder = grid_fixtures::scratch_folder("nested");
    const std::string path = grid_fixtures::write_file(folder / "nested.gsb", grid_fixtures::ntv2_file(nested_grids()));
    auto op = ntv2_operation(path);
    ASSERT_EQ(op->shift_count(), 2u);
    EXPECT_TRUE(op->load_problems().empty());
    EXPECT_EQ(op->shift_at(0)->name, "PARENT");
    ASSERT_EQ(op->shift_at(0)->children.size(), 1u);
    EXPECT_EQ(op->shift_at(0)->children[0]->children[0]->name, "GRAND");

    struct row {
        double lon, lat;
        double dlat, dlon_east;  // seconds
    };
    const row rows[] = {{10.5, 50.5, 1, 2},   {11.6, 51.6, 3, 4},
                        {11.3, 51.3, 5, 6},   {11.0, 51.5, 1, 2},  // on the child's border: the parent
                        {17.5, 51.0, 0, 1.5},  // east grid, half-way between 18 E (2") and 17 E (1")
                        {13.99, 53.99, 1, 2}};
    for (const row& r : rows) {
        const coordinate& c = op->apply_forward(geographic(r.lon, r.lat));
        EXPECT_NEAR((c.position.y - r.lat * deg) / sec, r.dlat, 1e-9) << r.lon << " " << r.lat;
        EXPECT_NEAR((c.position.x - r.lon * deg) / sec, r.dlon_east, 1e-9) << r.lon << " " << r.lat;
        const coordinate& back = op->apply_inverse(c);
        EXPECT_NEAR(back.position.x, r.lon * deg, 1e-12);
        EXPECT_NEAR(back.position.y, r.lat * deg, 1e-12);
    }
#if GRID_TESTS_HAVE_PROJ
    proj_peer peer("+proj=hgridshift +grids=" + path);
    ASSERT_TRUE(peer.ok());
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> lon(10.0, 14.0), lat(50.0, 54.0);
    for (int i = 0; i < 200; ++i) {
        const point3d p{lon(random) * deg, lat(random) * deg, 0};
        point3d expected;
        ASSERT_TRUE(peer.run(PJ_FWD, p, expected));
        const coordinate& ours = op->apply_forward(coordinate("", -1, kind_geographic, p));
        EXPECT_NEAR(ours.position.x, expected.x, tenth_mm);
        EXPECT_NEAR(ours.position.y, expected.y, tenth_mm);
    }
#endif
    // Each sub-grid loads on first use from one shared reading of the file.
    const std::string copy_path =
        grid_fixtures::write_file(folder / "nested-copy.gsb", grid_fixtures::ntv2_file(nested_grids()));
    const std::size_t reads = file_image_reads();
    auto fresh = ntv2_operation(copy_path);
    for (const row& r : rows)
        (void)fresh->apply_forward(geographic(r.lon, r.lat));
    EXPECT_EQ(file_image_reads() - reads, 1u);
    // Copies carry their loaded grids and read nothing.
    const auto copy = fresh->clone();
    (void)copy->apply_forward(geographic(11.3, 51.3));
    EXPECT_EQ(file_image_reads() - reads, 1u);
    fs::remove_all(folder);
}

TEST(Ntv2Grids, GridAcrossTheAntimeridian)
{
    // 170 E .. 190 E (-170), shift in longitude growing eastwards by 1" per degree.
    const fs::path folder = grid_fixtures::scratch_folder("antimeridian");
    grid_fixtures::ntv2_subgrid g{
        "DATELINE",  "NONE",       -50 * 3600.,
        -40 * 3600., -190 * 3600., -170 * 3600.,
        3600.,       3600.,        [](int c, int) { return std::pair{0.5f, -static_cast<float>(20 - c)}; }};
    const std::string path = grid_fixtures::write_file(folder / "dateline.gsb", grid_fixtures::ntv2_file({g}));
    auto op = ntv2_operation(path);
    for (const double lon : {175.0, 179.5, -179.5, -172.25}) {
        const double east_of_170 = lon > 0 ? lon - 170.0 : lon + 190.0;
        const coordinate& c = op->apply_forward(geographic(lon, -45.0));
        EXPECT_EQ(c.state & 0x100, 0) << lon;
        EXPECT_NEAR((c.position.x - lon * deg) / sec, east_of_170, 1e-9) << lon;
        EXPECT_NEAR((c.position.y + 45.0 * deg) / sec, 0.5, 1e-9);
    }
    EXPECT_NE(op->apply_forward(geographic(-165.0, -45.0)).state & 0x100, 0);
    fs::remove_all(folder);
}

TEST(Ntv2Grids, WindowedGlobalGridClosesTheTurn)
{
    // A whole turn in 0.25 deg columns (180 W .. 179.75 E), 50 S .. 0.5 S in 0.5 deg rows: 144000
    // nodes, windowed with a 1 MiB budget. Column c counts from 179.75 E westwards, row r from 50 S.
    const auto shift = [](int c, int r) {
        return std::pair{static_cast<float>(0.25 * r + 0.01 * c), static_cast<float>(0.1 * r - 0.02 * c)};
    };
    const fs::path folder = grid_fixtures::scratch_folder("global-ntv2");
    grid_fixtures::ntv2_subgrid g{"GLOBAL",    "NONE", -50 * 3600., -0.5 * 3600., -179.75 * 3600.,
                                  180 * 3600., 1800.,  900.,        shift};
    const std::string path = grid_fixtures::write_file(folder / "global.gsb", grid_fixtures::ntv2_file({g}));
    auto whole = ntv2_operation(path);
    use_one_megabyte_budget(folder);
    auto windowed = ntv2_operation(path);
    const auto* position = dynamic_cast<const grid_position_shift*>(windowed->shift_at(0));
    ASSERT_NE(position, nullptr);
    EXPECT_TRUE(position->is_windowed());

    // Halfway between the last column (179.75 E, c = 0) and 180 (c = 1439) on the row of 20 S
    // (r = 60): the mean of the two nodes.
    const coordinate& mid = windowed->apply_forward(geographic(179.875, -20.0));
    EXPECT_EQ(mid.state & 0x100, 0);
    const auto [lat0, lon0] = shift(0, 60);
    const auto [lat1, lon1] = shift(1439, 60);
    EXPECT_NEAR((mid.position.y + 20.0 * deg) / sec, (double{lat0} + lat1) / 2.0, 1e-7);
    EXPECT_NEAR((mid.position.x - 179.875 * deg) / sec, -(double{lon0} + lon1) / 2.0, 1e-7);

    const auto agree = [&](double lon, double lat) {
        const coordinate& a = whole->apply_forward(geographic(lon, lat));
        const point3d expected = a.position;
        const int expected_state = a.state & 0x100;
        const coordinate& b = windowed->apply_forward(geographic(lon, lat));
        EXPECT_EQ(b.state & 0x100, expected_state) << lon << " " << lat;
        EXPECT_NEAR(b.position.x, expected.x, 1e-12) << lon << " " << lat;
        EXPECT_NEAR(b.position.y, expected.y, 1e-12) << lon << " " << lat;
    };
    // The closing cell reached from far away, from either side, at the grid's rows' ends, and a line
    // across it; then random points.
    const double across[][2] = {{179.8, -12.3},  {10.0, -45.0},    {179.99, -12.3},  {180.0, -12.4}, {-180.0, -12.3},
                                {-179.9, -33.0}, {179.9, -33.0},   {179.76, -0.6},   {179.9, -49.9}, {-179.99, -30.0},
                                {179.97, -30.0}, {179.75, -30.01}, {-179.8, -30.02}, {179.8, -25.0}, {4.0, -20.0}};
    for (const auto& xy : across)
        agree(xy[0], xy[1]);
    for (int i = 0; i <= 40; ++i) {
        const double x = 179.2 + 0.04 * i;  // 179.2 .. 180.8, i.e. -179.2
        agree(x > 180.0 ? x - 360.0 : x, -20.0 + 0.01 * i);
    }
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> lon(-180.0, 180.0), lat(-49.9, -0.6);
    for (int i = 0; i < 100; ++i)
        agree(lon(random), lat(random));
    // Windows are packed as the whole grid is.
    EXPECT_TRUE(position->grid_values().is_packed());
    (void)windowed->apply_forward(geographic(179.9, -5.0));
    EXPECT_TRUE(position->grid_values().is_packed()) << "the closing window";
    // A copy made while the closing window is held keeps it apart from the first columns' window.
    (void)windowed->apply_forward(geographic(179.9, -5.0));
    const std::unique_ptr<operation> copy = windowed->clone();
    const point3d near_start = copy->apply_forward(geographic(-179.6, -5.0)).position;
    EXPECT_NEAR(near_start.x, whole->apply_forward(geographic(-179.6, -5.0)).position.x, 1e-12);
    reset_library_settings();
    release_loader_registry();
    fs::remove_all(folder);
}

// The same grids written in minutes or degrees of arc, or with every number big-endian, shift as
// the file in seconds does; a unit the format does not know and a sub-grid without its key are
// refused.
TEST(Ntv2Grids, EveryUnitAndByteOrderOfTheFormatGiveTheSameShifts)
{
    const fs::path folder = grid_fixtures::scratch_folder("units");
    const auto in_unit = [](double per_second) {
        auto grids = nested_grids();
        for (auto& g : grids) {
            for (double* v : {&g.south, &g.north, &g.east, &g.west, &g.lat_step, &g.lon_step})
                *v *= per_second;
            g.shift = [per_second, f = g.shift](int c, int r) {
                const auto [lat, lon] = f(c, r);
                return std::pair{static_cast<float>(lat * per_second), static_cast<float>(lon * per_second)};
            };
        }
        return grids;
    };
    const std::string seconds = grid_fixtures::write_file(folder / "s.gsb", grid_fixtures::ntv2_file(nested_grids()));
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
    } files[] = {
        {"big.gsb", grid_fixtures::ntv2_file(nested_grids(), -1, "SECONDS", true)},
        {"minutes.gsb", grid_fixtures::ntv2_file(in_unit(1.0 / 60.0), -1, "MINUTES")},
        {"degrees-big.gsb", grid_fixtures::ntv2_file(in_unit(1.0 / 3600.0), -1, "DEGREES", true)},
    };
    auto reference = ntv2_operation(seconds);
    ASSERT_EQ(reference->shift_count(), 2u);
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        auto op = ntv2_operation(grid_fixtures::write_file(folder / f.name, f.bytes));
        ASSERT_EQ(op->shift_count(), 2u) << (op->load_problems().empty() ? "" : op->load_problems()[0]);
        EXPECT_TRUE(op->load_problems().empty());
        for (const auto& [lon, lat] : {std::pair{10.5, 50.5}, {11.6, 51.6}, {11.3, 51.3}, {17.5, 51.0}}) {
            const point3d expected = reference->apply_forward(geographic(lon, lat)).position;
            const point3d got = op->apply_forward(geographic(lon, lat)).position;
            EXPECT_NE(got.x, lon * deg);
            // The shifts are single precision in their unit (7e-8 of 4 seconds at most).
            EXPECT_NEAR(got.x, expected.x, 1e-11) << lon << " " << lat;
            EXPECT_NEAR(got.y, expected.y, 1e-11) << lon << " " << lat;
        }
    }
    std::vector<unsigned char> radians = grid_fixtures::ntv2_file(nested_grids(), -1, "RADIANS");
    auto unknown = ntv2_operation(grid_fixtures::write_file(folder / "radians.gsb", radians));
    EXPECT_EQ(unknown->shift_count(), 0u);
    ASSERT_FALSE(unknown->load_problems().empty());
    EXPECT_NE(unknown->load_problems()[0].find("unknown shift unit \"RADIANS\""), std::string::npos)
        << unknown->load_problems()[0];
    std::vector<unsigned char> keyless = grid_fixtures::ntv2_file(nested_grids());
    std::memcpy(keyless.data() + ntv2_overview_header::size, "SUB_NAMX", 8);
    auto damaged = ntv2_operation(grid_fixtures::write_file(folder / "keyless.gsb", keyless));
    EXPECT_EQ(damaged->shift_count(), 0u);
    ASSERT_FALSE(damaged->load_problems().empty());
    EXPECT_NE(damaged->load_problems()[0].find("no NTv2 sub-grid header at byte 176"), std::string::npos)
        << damaged->load_problems()[0];
    fs::remove_all(folder);
}

TEST(Ntv2Grids, DamagedFilesAreRefusedNamingTheFile)
{
    const fs::path folder = grid_fixtures::scratch_folder("damaged");
    auto grids = nested_grids();
    const std::vector<unsigned char> good = grid_fixtures::ntv2_file(grids);

    // Truncated in the last sub-grid's records: that sub-grid is refused, the others work.
    std::vector<unsigned char> truncated(good.begin(), good.end() - 200);
    const std::string cut = grid_fixtures::write_file(folder / "cut.gsb", truncated);
    auto op = ntv2_operation(cut);
    EXPECT_EQ(op->shift_count(), 1u);
    ASSERT_FALSE(op->load_problems().empty());
    EXPECT_NE(op->load_problems()[0].find(cut), std::string::npos) << op->load_problems()[0];
    EXPECT_NE(op->load_problems()[0].find("is damaged"), std::string::npos);

    // A count past the file, a count that does not multiply out, a huge sub-grid count, a zero
    // step and a missing parent.
    auto with = [&](auto change, std::int32_t claimed = -1) {
        auto copy = nested_grids();
        change(copy);
        return grid_fixtures::ntv2_file(copy, claimed);
    };
    const std::string past =
        grid_fixtures::write_file(folder / "past.gsb", with([](auto& g) { g[3].claimed_count = 1 << 30; }));
    const std::string mismatch =
        grid_fixtures::write_file(folder / "mismatch.gsb", with([](auto& g) { g[0].claimed_count = 24; }));
    const std::string many = grid_fixtures::write_file(folder / "many.gsb", with([](auto&) {}, 1 << 28));
    const std::string zero = grid_fixtures::write_file(folder / "zero.gsb", with([](auto& g) {
                                                           g[0].lat_step = 0.0;
                                                           g[0].claimed_count = 20;
                                                       }));
    const std::string orphan =
        grid_fixtures::write_file(folder / "orphan.gsb", with([](auto& g) { g[2].parent = "NOBODY"; }));

    EXPECT_EQ(ntv2_operation(past)->shift_count(), 1u);
    EXPECT_EQ(ntv2_operation(mismatch)->shift_count(), 0u);
    EXPECT_EQ(ntv2_operation(many)->shift_count(), 0u);
    EXPECT_EQ(ntv2_operation(zero)->shift_count(), 0u);
    auto orphaned = ntv2_operation(orphan);
    EXPECT_EQ(orphaned->shift_count(), 3u);
    ASSERT_EQ(orphaned->load_problems().size(), 1u);
    EXPECT_NE(orphaned->load_problems()[0].find("NOBODY"), std::string::npos);
    // A point outside every usable grid passes through, flagged.
    auto broken = ntv2_operation(mismatch);
    const coordinate& c = broken->apply_forward(geographic(11.3, 51.3));
    EXPECT_NE(c.state & 0x100, 0);
    EXPECT_EQ(c.position.x, 11.3 * deg);

    // With quiet failure off, the damage is an error naming the file.
    reset_library_settings();
    grid_fixtures::write_text(folder / "settings.xml",
                              "<geo_settings version=\"1\" date=\"d\"><loader_quiet_fail>0</loader_quiet_fail>"
                              "</geo_settings>");
    settings::init(folder.string(), "settings.xml");
    try {
        (void)ntv2_operation(mismatch);
        ADD_FAILURE() << "no error";
    } catch (const grid_file_error& e) {
        EXPECT_EQ(e.file(), mismatch);
    }
    EXPECT_THROW((void)ntv2_operation((folder / "absent.gsb").string()), file_not_found);
    reset_library_settings();
    fs::remove_all(folder);
}

TEST(Ntv2Grids, UnusableFilesSayWhy)
{
    const fs::path folder = grid_fixtures::scratch_folder("unusable");
    const std::string empty = grid_fixtures::write_file(folder / "empty.gsb", {});
    const std::string shortFile = grid_fixtures::write_file(folder / "short.gsb", std::vector<unsigned char>(100, 0));
    const std::string directory = (folder / "folder.gsb").string();
    fs::create_directories(directory);
    std::string unreadable =
        grid_fixtures::write_file(folder / "unreadable.gsb", grid_fixtures::ntv2_file(nested_grids()));
    fs::permissions(unreadable, fs::perms::owner_write);
    if (::access(unreadable.c_str(), R_OK) == 0)
        unreadable = "/proc/sys/vm/compact_memory";  // root reads any file by its mode, not this one
    const struct {
        std::string path, reason;
    } cases[] = {
        {empty, "the file is empty"},
        {shortFile, "its 100 bytes are too few for the NTv2 overview header"},
        {directory, "it is a folder, not a grid file"},
        {unreadable, "it cannot be read: Permission denied"},
    };
    for (const auto& c : cases) {
        if (c.path == unreadable && ::access(c.path.c_str(), R_OK) == 0)
            continue;  // no unreadable file at hand
        auto op = ntv2_operation(c.path);
        EXPECT_EQ(op->shift_count(), 0u) << c.path;
        ASSERT_EQ(op->load_problems().size(), 1u) << c.path;
        EXPECT_NE(op->load_problems()[0].find(c.path), std::string::npos) << op->load_problems()[0];
        EXPECT_NE(op->load_problems()[0].find(c.reason), std::string::npos) << op->load_problems()[0];
    }
    fs::remove_all(folder);
}

TEST(GtxGrids, Egm96AgreesWithProjVgridshiftIncludingTheAntimeridian)
{
    const std::string path = proj_grids + "egm96_15.gtx";
    if (!have_file(path))
        TAMSORA_ORACLE_MISSING(path << " missing");
    auto op = gtx_operation(path);
    ASSERT_EQ(op->shift_count(), 1u);
    EXPECT_EQ(op->shift_flags(), 0x2F0);
    std::vector<point3d> points;
    std::mt19937_64 random(96);
    std::uniform_real_distribution<double> lon(-180.0, 180.0), lat(-89.9, 89.9);
    for (int i = 0; i < 400; ++i)
        points.push_back({lon(random) * deg, lat(random) * deg, 100.0});
    for (double x : {179.75, 179.8, 179.99, 180.0, -180.0, -179.9})
        points.push_back({x * deg, 12.3 * deg, 100.0});
    points.push_back({10.0 * deg, 45.0 * deg, 0.0});  // a node
#if GRID_TESTS_HAVE_PROJ
    proj_peer peer("+proj=vgridshift +grids=" + path + " +multiplier=-1");
    ASSERT_TRUE(peer.ok());
#endif
    for (const point3d& p : points) {
        const coordinate& ours = op->apply_forward(coordinate("", -1, kind_geographic, p));
        EXPECT_EQ(ours.state & 0x200, 0) << p.x / deg << " " << p.y / deg;
        EXPECT_LT(std::abs(ours.position.z - p.z), 110.0);
#if GRID_TESTS_HAVE_PROJ
        point3d expected;
        ASSERT_TRUE(peer.run(PJ_FWD, p, expected));
        EXPECT_NEAR(ours.position.z, expected.z, 1e-4) << p.x / deg << " " << p.y / deg;
#endif
        // The inverse adds what the forward subtracts.
        const coordinate& back = op->apply_inverse(coordinate("", -1, kind_geographic, ours.position));
        EXPECT_NEAR(back.position.z, p.z, 1e-9);
    }
}

TEST(GtxGrids, WindowedLoadingAgreesWithTheWholeGrid)
{
    const std::string path = proj_grids + "egm96_15.gtx";
    if (!have_file(path))
        TAMSORA_ORACLE_MISSING(path << " missing");
    auto whole = gtx_operation(path);
    const fs::path folder = grid_fixtures::scratch_folder("windowed");
    use_one_megabyte_budget(folder);
    auto windowed = gtx_operation(path);
    const auto* shift = dynamic_cast<const grid_height_shift*>(windowed->shift_at(0));
    ASSERT_NE(shift, nullptr);
    EXPECT_TRUE(shift->is_windowed());
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> lon(-179.0, 179.0), lat(-89.0, 89.0);
    for (int i = 0; i < 300; ++i) {
        // Random points, and a survey line in small steps.
        const point3d p = i < 150 ? point3d{lon(random) * deg, lat(random) * deg, 50.0}
                                  : point3d{(4.0 + 0.01 * i) * deg, (52.0 + 0.003 * i) * deg, 50.0};
        const double a = whole->apply_forward(coordinate("", -1, kind_geographic, p)).position.z;
        const double b = windowed->apply_forward(coordinate("", -1, kind_geographic, p)).position.z;
        EXPECT_NEAR(a, b, 1e-9) << p.x / deg << " " << p.y / deg;
    }
    // Across the antimeridian: the cell between the last column (179.75) and 180 closes the turn,
    // reached from far away, from either side and along a line crossing it.
    const double across[][2] = {{179.8, 12.3},   {10.0, 45.0},    {179.99, 12.3},  {180.0, 12.4},  {-180.0, 12.3},
                                {-179.9, -33.0}, {179.9, -33.0},  {179.76, 89.9},  {179.9, -89.9}, {-179.99, 60.0},
                                {179.97, 60.0},  {179.75, 60.01}, {-179.8, 60.02}, {179.8, 0.0},   {4.0, 52.0}};
    for (const auto& xy : across) {
        const point3d p{xy[0] * deg, xy[1] * deg, 50.0};
        const coordinate& a = whole->apply_forward(coordinate("", -1, kind_geographic, p));
        const coordinate& b = windowed->apply_forward(coordinate("", -1, kind_geographic, p));
        EXPECT_EQ(b.state & 0x200, 0) << xy[0] << " " << xy[1];
        EXPECT_NEAR(a.position.z, b.position.z, 1e-9) << xy[0] << " " << xy[1];
    }
    for (int i = 0; i <= 40; ++i) {
        const double x = 179.6 + 0.02 * i;  // 179.6 .. 180.4, i.e. -179.6
        const point3d p{(x > 180.0 ? x - 360.0 : x) * deg, (-20.0 + 0.01 * i) * deg, 50.0};
        const double a = whole->apply_forward(coordinate("", -1, kind_geographic, p)).position.z;
        const double b = windowed->apply_forward(coordinate("", -1, kind_geographic, p)).position.z;
        EXPECT_NEAR(a, b, 1e-9) << x;
    }
    // A copy made while the closing window is held keeps it apart from the first columns' window.
    (void)windowed->apply_forward(coordinate("", -1, kind_geographic, {179.9 * deg, 5.0 * deg, 50.0}));
    const std::unique_ptr<operation> copy = windowed->clone();
    const point3d near_start{-179.6 * deg, 5.0 * deg, 50.0};
    EXPECT_NEAR(copy->apply_forward(coordinate("", -1, kind_geographic, near_start)).position.z,
                whole->apply_forward(coordinate("", -1, kind_geographic, near_start)).position.z, 1e-9);
    reset_library_settings();
    release_loader_registry();
    fs::remove_all(folder);
}

TEST(GridInterpolation, MaskedNodeRulesAndEdges)
{
    grid_interpolate<offset_height> g;
    g.assign({1.0, 2.0, 3.0, 4.0});
    g.columns = 2;
    g.set_origin(0.0, 0.0);
    g.set_spacing(1.0, 1.0);
    EXPECT_DOUBLE_EQ(g.interpolate(0.5, 0.5), 2.5);
    EXPECT_DOUBLE_EQ(g.interpolate(1.0, 1.0), 4.0);  // the top-right node
    // Last column's cell: only LL and UL; fine up to tx 0.5, refused beyond.
    EXPECT_DOUBLE_EQ(g.interpolate(1.5, 0.5), 3.0);
    EXPECT_THROW((void)g.interpolate(1.6, 0.5), undefined_result);
    try {
        (void)g.interpolate(2.1, 0.5);
        ADD_FAILURE() << "a point beyond the grid was interpolated";
    } catch (const undefined_result& e) {
        EXPECT_EQ(e.reason(), result_reason::outside_grid) << reason_text(e.reason());
    }
    EXPECT_THROW((void)g.interpolate(2.1, 0.5), undefined_result);
    // Masks: only LL and LR valid (-999 marks the others).
    g.set_check(std::make_unique<grid_mask_check>(1.0, -999.0));
    g[2] = g[3] = -999.0;
    EXPECT_DOUBLE_EQ(g.interpolate(0.25, 0.5), 1.25);
    EXPECT_THROW((void)g.interpolate(0.25, 0.51), undefined_result);
    // Diagonal LL-UR.
    g.assign({1.0, -999.0, -999.0, 5.0});
    EXPECT_NEAR(g.interpolate(0.5, 0.5), 1.0 + 4.0 * std::sqrt(0.25), 1e-12);
    EXPECT_THROW((void)g.interpolate(0.9, 0.1), undefined_result);
    // A point exactly on an invalid node fails.
    EXPECT_THROW((void)g.interpolate(1.0, 0.0), undefined_result);
    grid_mask_check mask(1.0, -999.0);
    EXPECT_FALSE(mask.check_value(-999.00005));
    EXPECT_TRUE(mask.check_value(-999.0002));
    grid_mask_check zero(0.0, 5.0);
    zero.apply_scale();
    EXPECT_EQ(zero.scale(), 1.0);
    EXPECT_EQ(zero.mask(), 5.0);
    grid_min_max_check range({-1.0, 1.0}, {2.0, 0.0}, {1.0, 1.0});
    range.apply_scale();
    EXPECT_EQ(range.minimum().first, -2.0);
    EXPECT_EQ(range.maximum().first, -1.0);

    // Bicubic near the border falls back; with no fall-back it fails.
    grid_interpolate<offset_height> c;
    c.assign(36, 0.0);
    for (unsigned i = 0; i < 36; ++i)
        c[i] = static_cast<double>(i % 6) * 2.0 + static_cast<double>(i / 6);  // linear in x and y
    c.columns = 6;
    c.set_spacing(1.0, 1.0);
    c.method = 1;
    EXPECT_NEAR(c.interpolate(2.5, 2.25), 2.5 * 2 + 2.25, 1e-12);
    EXPECT_THROW((void)c.interpolate(0.5, 2.0), undefined_result);
    c.fallback_method = 0;
    EXPECT_NEAR(c.interpolate(0.5, 2.0), 1.0 + 2.0, 1e-12);
}

namespace {

// Refuses pairs whose first component exceeds a limit: a check of a kind the grid does not know.
class first_below_check : public grid_data_check {
public:
    explicit first_below_check(double limit_value) : limit(limit_value) {}
    std::unique_ptr<grid_data_check> clone() const override { return std::make_unique<first_below_check>(*this); }
    bool check_pair(double a, double) const override { return a < limit; }
    bool check_value(double v) const override { return v < limit; }

private:
    double limit;
};

}  // namespace

// defined() answers exactly where interpolate() yields a value, for every pattern of valid nodes
// around the first cell, under each kind of check, at points across the cell, on its edges and
// nodes and beyond the grid; a copied grid keeps its check.
TEST(GridInterpolation, DefinedWhereverInterpolationYields)
{
    struct check_case {
        const char* name;
        std::function<std::unique_ptr<grid_data_check>()> make;
        shift_pair invalid;
    };
    const check_case checks[] = {
        {"mask", [] { return std::make_unique<grid_mask_check>(1.0, -999.0); }, {-999.0, 0.5}},
        {"range",
         [] {
             return std::make_unique<grid_min_max_check>(std::pair{1.0, 1.0}, std::pair{-10.0, -10.0},
                                                         std::pair{10.0, 10.0});
         },
         {0.5, 11.0}},
        {"own kind", [] { return std::make_unique<first_below_check>(100.0); }, {150.0, 0.5}},
    };
    for (const check_case& k : checks)
        for (int pattern = 0; pattern < 16; ++pattern) {
            // 3 x 2 nodes; the pattern's bits mark the first cell's LL, LR, UL, UR valid.
            grid_interpolate<shift_pair> g;
            g.assign(6, shift_pair{1.0, 2.0});
            g.columns = 3;
            g.set_origin(10.0, 20.0);
            g.set_spacing(0.5, 0.25);
            for (int node = 0; node < 4; ++node)
                g[(node & 1) + 3 * (node >> 1)] =
                    (pattern >> node) & 1 ? shift_pair{1.0 + node, 2.0 - node} : k.invalid;
            g.set_check(k.make());
            const grid_interpolate<shift_pair> copy(g);
            int yielded = 0;
            for (double u = -0.25; u <= 3.5; u += 0.125)
                for (double v = -0.25; v <= 2.25; v += 0.125) {
                    const double x = 10.0 + 0.5 * u, y = 20.0 + 0.25 * v;
                    bool yields = true;
                    try {
                        (void)g.interpolate(x, y);
                    } catch (const undefined_result&) {
                        yields = false;
                    }
                    yielded += yields;
                    EXPECT_EQ(g.defined(x, y), yields) << k.name << " pattern " << pattern << " at " << u << ", " << v;
                    EXPECT_EQ(copy.defined(x, y), yields) << k.name << " copy, pattern " << pattern;
                }
            // The valid nodes are reached (the node itself at least), the invalid ones refused.
            EXPECT_GT(yielded, 0) << k.name << " pattern " << pattern;
            EXPECT_EQ(g.defined(10.0, 20.0), (pattern & 1) != 0) << k.name << " pattern " << pattern;
        }
}

// A grid packs its nodes only where each is a single-precision number of its component's unit, bit
// for bit; packed, it interpolates and refuses exactly as the same grid unpacked, over whole cells,
// cells with a node out of range and the last row and column. A copy keeps the packing; nodes
// resized since packing are read as they are.
TEST(GridInterpolation, PackedNodesGiveTheSameBits)
{
    constexpr double second = -4.84813681109536e-06;  // an NTv2 file's unit (positive west)
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Node k as a file holds it (single precision) in units (ux, uy).
    const auto file_node = [](int k, double ux, double uy) {
        return shift_pair{static_cast<float>(0.37 + 0.011 * k) * ux, static_cast<float>(-1.3 + 0.029 * k) * uy};
    };
    struct pack_case {
        const char* name;
        double unit_x, unit_y;  // the units the nodes are packed in
        double file_x, file_y;  // the units the nodes were made in
        int odd_node;           // a node replaced by `odd` (-1: none)
        shift_pair odd;
        bool packs;
    };
    const pack_case cases[] = {
        {"seconds", second, second, second, second, -1, {}, true},
        {"a unit per component", 1.0 / 3600.0, -1.0 / 3600.0, 1.0 / 3600.0, -1.0 / 3600.0, -1, {}, true},
        {"zeros of either sign", second, -second, second, -second, 5, {-0.0, 0.0}, true},
        {"an out-of-range node", second, second, second, second, 6, {40.0 * second, 0.0}, true},
        {"units swapped", 1.0 / 60.0, 1.0 / 3600.0, 1.0 / 3600.0, 1.0 / 60.0, -1, {}, false},
        {"a third of the unit", second / 3.0, second, second, second, -1, {}, false},
        {"a value between floats", 1.0, 1.0, 1.0, 1.0, 2, {0.1, 1.0}, false},
        {"no unit", 0.0, second, second, second, -1, {}, false},
        {"a unit not a number", second, nan, second, second, -1, {}, false},
    };
    for (const pack_case& k : cases) {
        // 4 x 3 nodes; the range refuses shifts beyond 20 units.
        grid_interpolate<shift_pair> g;
        g.assign(12, shift_pair{});
        g.columns = 4;
        g.set_origin(10.0, 20.0);
        g.set_spacing(0.5, 0.25);
        for (int n = 0; n < 12; ++n)
            g[n] = n == k.odd_node ? k.odd : file_node(n, k.file_x, k.file_y);
        const double limit = 20.0 * std::abs(second);
        g.set_check(std::make_unique<grid_min_max_check>(std::pair{1.0, 1.0}, std::pair{-limit, -limit},
                                                         std::pair{limit, limit}));
        const grid_interpolate<shift_pair> unpacked(g);
        EXPECT_EQ(g.pack(k.unit_x, k.unit_y), k.packs) << k.name;
        EXPECT_EQ(g.is_packed(), k.packs) << k.name;
        const grid_interpolate<shift_pair> copy(g);
        EXPECT_EQ(copy.is_packed(), k.packs) << k.name;
        for (double u = -0.25; u <= 4.25; u += 0.125)
            for (double v = -0.25; v <= 3.25; v += 0.125) {
                const double x = 10.0 + 0.5 * u, y = 20.0 + 0.25 * v;
                shift_pair expected{}, got{}, copied{};
                const bool yields = unpacked.interpolate_if_defined(x, y, expected);
                ASSERT_EQ(g.interpolate_if_defined(x, y, got), yields) << k.name << " at " << u << ", " << v;
                ASSERT_EQ(copy.interpolate_if_defined(x, y, copied), yields) << k.name << " copy";
                EXPECT_EQ(g.defined(x, y), yields) << k.name << " at " << u << ", " << v;
                if (yields) {
                    EXPECT_EQ(std::bit_cast<std::uint64_t>(got.x), std::bit_cast<std::uint64_t>(expected.x))
                        << k.name << " at " << u << ", " << v;
                    EXPECT_EQ(std::bit_cast<std::uint64_t>(got.y), std::bit_cast<std::uint64_t>(expected.y))
                        << k.name << " at " << u << ", " << v;
                    EXPECT_EQ(copied, got) << k.name << " copy at " << u << ", " << v;
                }
            }
    }

    // A row added after packing: the nodes are read as they are, the new row's too.
    grid_interpolate<shift_pair> g;
    g.assign(4, file_node(0, second, second));
    g.columns = 2;
    g.set_spacing(1.0, 1.0);
    ASSERT_TRUE(g.pack(second, second));
    g.resize_grid(2, 3);
    g[4] = g[5] = file_node(9, second, second);
    EXPECT_FALSE(g.is_packed());
    const shift_pair top = g.interpolate(0.5, 1.5);
    EXPECT_DOUBLE_EQ(top.x, 0.5 * (file_node(0, second, second).x + file_node(9, second, second).x));
}

TEST(GridShift, ValuesLimitsWindowsAndOffsets)
{
    // A height shift over a loader that reads nothing: the template's own arithmetic.
    const fs::path folder = grid_fixtures::scratch_folder("shift");
    const std::string path = grid_fixtures::write_file(
        folder / "small.gtx", grid_fixtures::gtx_file(20.0, 10.0, 0.25, 0.5, 2, 3, [](int c, int r) {
            return static_cast<float>(40.0 + c + 10 * r);
        }));
    gtx_loader l;
    l.configure_single(0x10F0, 1.0, 0.0);
    l.set_file(path);
    grid_height_shift s(l);
    point3d p{10.5, 20.0, 45.0};
    ASSERT_TRUE(s.prepare_point(p, 0x1000));
    EXPECT_DOUBLE_EQ(s.forward(p).z, 45.0 - 41.0);
    std::vector<double> node;
    ASSERT_TRUE(s.node_record(2, 1, node));
    EXPECT_EQ(node, (std::vector<double>{11.0, 20.25, 52.0}));
    EXPECT_FALSE(s.check_node_value({}));
    // 0.5 % of a cell outside snaps onto the bound; 2 % is refused.
    point3d near_west{10.0 - 0.005 * 0.5, 20.1, 0};
    EXPECT_TRUE(s.prepare_point(near_west, 0x1000));
    EXPECT_EQ(near_west.x, 10.0);
    point3d far_west{10.0 - 0.02 * 0.5, 20.1, 0};
    EXPECT_FALSE(s.prepare_point(far_west, 0x1000));
    int c0 = 0, c1 = 0, r0 = 0, r1 = 0;
    s.interpolation_window({11.0, 20.0, 0}, c0, c1, r0, r1);
    EXPECT_EQ(c0, 2);
    EXPECT_EQ(c1, 3);

    // set_values: fewer values than nodes leave the mask; more are cut.
    s.mask_value = -7.0;
    s.set_values_from(std::vector<double>{1, 2, 3, 4, 5});
    EXPECT_EQ(s.grid_values()[5], -7.0);
    s.set_values_from(std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(s.grid_values()[5], 6.0);
    fs::remove_all(folder);
}

TEST(ShiftModels, DescriptorsBuildTheirOperations)
{
    shift_grid empty;
    EXPECT_EQ(empty.operation_type(), 0);
    EXPECT_EQ(empty.create_operation(), nullptr);
    shift_tin tin;
    tin.dimensions = shift_dimensions_position;
    EXPECT_EQ(tin.create_operation(), nullptr);
    EXPECT_EQ(shift_zgf().file_format, format_zgf);
    EXPECT_EQ(shift_zgf().operation_type(), operation_tin_height);

    shift_grid a, b;
    a.dimensions = b.dimensions = shift_dimensions_height;
    a.height_file = "a.gtx";
    b.height_file = "b.gtx";
    EXPECT_TRUE(a.same_parameters(b));
    EXPECT_FALSE(a.equals(b));
    a.first_file = "RDNAPTRANS2018.a";
    EXPECT_FALSE(a.is_rdnaptrans());
    a.second_file = "x_rdnaptrans";
    EXPECT_TRUE(a.is_rdnaptrans());

    shift_ntv2 ntv2;
    EXPECT_EQ(ntv2.operation_type(), operation_grid_position);
    ntv2.first_file = proj_grids + "BETA2007.gsb";
    std::unique_ptr<operation> op = ntv2.create_operation();
    auto* position = dynamic_cast<grid_position_operation*>(op.get());
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(position->format(), "ntv2");
    EXPECT_EQ(ntv2.method_authority().name(), "EPSG");
    EXPECT_EQ(ntv2.method_authority().code(), 0);
    ntv2.set_method_name("NTv2");
    EXPECT_EQ(ntv2.method_name(), "NTv2");
    EXPECT_EQ(ntv2.method_authority().code(), 0);
}

TEST(GridShiftOperations, AreaPolicyOutsideTheModel)
{
    const fs::path folder = grid_fixtures::scratch_folder("policy");
    const std::string path = grid_fixtures::write_file(
        folder / "small.gtx", grid_fixtures::gtx_file(50.0, 10.0, 0.5, 0.5, 3, 4, [](int, int) { return 40.0f; }));
    auto op = gtx_operation(path);
    const point3d outside{20.0 * deg, 50.5 * deg, 100.0};
    // Default: passed through, flagged as not shifted.
    const coordinate& passed = op->apply_forward(coordinate("", -1, kind_geographic, outside));
    EXPECT_EQ(passed.position.z, 100.0);
    EXPECT_NE(passed.state & 0x200, 0);
    // Not-a-number: the height only, forward and inverse.
    op->area_policy().set_mode(error_policy::not_a_number);
    const coordinate& nan_forward = op->apply_forward(coordinate("", -1, kind_geographic, outside));
    EXPECT_TRUE(std::isnan(nan_forward.position.z));
    EXPECT_EQ(nan_forward.position.x, outside.x);
    const coordinate& nan_inverse = op->apply_inverse(coordinate("", -1, kind_geographic, outside));
    EXPECT_TRUE(std::isnan(nan_inverse.position.z));
    // Raise: the policy's error.
    op->area_policy().set_mode(error_policy::raise);
    EXPECT_THROW((void)op->apply_forward(coordinate("", -1, kind_geographic, point3d{21 * deg, 50 * deg, 1})),
                 geo_error);
    // Inside: the height less N, and the inverse adds it.
    const coordinate& inside =
        op->apply_forward(coordinate("", -1, kind_geographic, point3d{10.7 * deg, 50.3 * deg, 100}));
    EXPECT_NEAR(inside.position.z, 60.0, 1e-6);
    EXPECT_NEAR(op->apply_inverse(coordinate("", -1, kind_geographic, point3d{10.7 * deg, 50.3 * deg, 60})).position.z,
                100.0, 1e-6);
    // A second model over the same file reads nothing.
    const std::size_t reads = file_image_reads();
    auto again = gtx_operation(path);
    EXPECT_NEAR(
        again->apply_forward(coordinate("", -1, kind_geographic, point3d{10.7 * deg, 50.3 * deg, 100})).position.z,
        60.0, 1e-6);
    EXPECT_EQ(file_image_reads(), reads);
    fs::remove_all(folder);
}
