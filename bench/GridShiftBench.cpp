// Per-point speed of grid shifts next to PROJ in one process: an NTv2 position shift forward
// and inverse (hgridshift) and a GTX geoid height (vgridshift), and the windowed geoid along a
// survey line and at random points. On a shared machine run them interleaved, e.g.
// --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true, and compare medians.

#include "geodesy-lib/operations/grids/GridShiftOperation.h"
#include "geodesy-lib/operations/grids/LibrarySettings.h"

#include <benchmark/benchmark.h>

#ifdef TAMSORA_HAVE_PROJ
#include "ProjPipeline.h"
#endif

#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>
#include <vector>

using namespace Zel::geo2;

namespace {

constexpr std::size_t point_count = 100000;
constexpr double deg = std::numbers::pi / 180.0;
const std::string ntv2_file = "/usr/share/proj/CHENYX06_etrs.gsb";
const std::string gtx_file = "/usr/share/proj/egm96_15.gtx";

std::vector<point3d> random_points(double west, double east, double south, double north, unsigned seed)
{
    std::vector<point3d> v(point_count);
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> lon(west, east), lat(south, north);
    for (point3d& q : v)
        q = point3d{lon(random) * deg, lat(random) * deg, 500.0};
    return v;
}

const std::vector<point3d>& swiss_points()
{
    static const std::vector<point3d> p = random_points(5.7, 10.9, 45.6, 47.9, 11);
    return p;
}

const std::vector<point3d>& global_points()
{
    static const std::vector<point3d> p = random_points(-180.0, 180.0, -89.0, 89.0, 12);
    return p;
}

const std::vector<point3d>& track_points()
{
    static const std::vector<point3d> p = [] {
        std::vector<point3d> v(point_count);
        for (std::size_t i = 0; i < point_count; ++i)
            v[i] = {(3.0 + 1e-4 * static_cast<double>(i)) * deg, (52.0 + 3e-5 * static_cast<double>(i)) * deg, 0.0};
        return v;
    }();
    return p;
}

template <typename Op>
void run_points(benchmark::State& state, Op& op, const std::vector<point3d>& points, bool inverse)
{
    coordinate c("", -1, kind_geographic, point3d{});
    double sum = 0.0;
    // The grid is read at the first point: read it before timing, as the peer does.
    c.position = points.front();
    (void)(inverse ? op.apply_inverse(c) : op.apply_forward(c));
    for (auto _ : state) {
        for (const point3d& p : points) {
            c.position = p;
            const coordinate& r = inverse ? op.apply_inverse(c) : op.apply_forward(c);
            sum += r.position.x + r.position.z;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * points.size()));
}

void Ours_Ntv2Forward(benchmark::State& state)
{
    grid_position_operation op(530, 0, -1, "ntv2", {1.0, 1.0, 1.0}, 0.0, ntv2_file, "");
    run_points(state, op, swiss_points(), false);
}

void Ours_Ntv2Inverse(benchmark::State& state)
{
    grid_position_operation op(530, 0, -1, "ntv2", {1.0, 1.0, 1.0}, 0.0, ntv2_file, "");
    run_points(state, op, swiss_points(), true);
}

void Ours_GtxHeight(benchmark::State& state)
{
    grid_height_operation op(530, 0, -1, "gtx", {1.0, 1.0, 1.0}, 0.0, gtx_file);
    run_points(state, op, global_points(), false);
}

// egm96 read in windows (a budget of 1 MiB): along a survey line, and at random points.
void windowed(benchmark::State& state, const std::vector<point3d>& points)
{
    const auto folder = std::filesystem::temp_directory_path() / "tamsora-grid-bench";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "settings.xml")
        << "<geo_settings version=\"1\" date=\"d\"><geoid_max_size_mb>1</geoid_max_size_mb></geo_settings>";
    settings::init(folder.string(), "settings.xml");
    release_loader_registry();
    grid_height_operation op(530, 0, -1, "gtx", {1.0, 1.0, 1.0}, 0.0, gtx_file);
    run_points(state, op, points, false);
    reset_library_settings();
    release_loader_registry();
}

void Ours_GtxWindowedTrack(benchmark::State& state)
{
    windowed(state, track_points());
}

void Ours_GtxWindowedRandom(benchmark::State& state)
{
    std::vector<point3d> few(global_points().begin(), global_points().begin() + 2000);
    windowed(state, few);
}

#ifdef TAMSORA_HAVE_PROJ
// PROJ point by point, as ours runs.
void proj_points(benchmark::State& state, const std::string& definition, const std::vector<point3d>& points,
                 PJ_DIRECTION direction)
{
    PJ_CONTEXT* context = proj_context_create();
    proj_context_set_enable_network(context, 0);
    PJ* p = proj_create(context, definition.c_str());
    if (!p) {
        state.SkipWithError("proj_create failed");
        proj_context_destroy(context);
        return;
    }
    double sum = 0.0;
    (void)proj_trans(p, direction, proj_coord(points.front().x, points.front().y, points.front().z, 0));
    for (auto _ : state) {
        for (const point3d& q : points) {
            const PJ_COORD r = proj_trans(p, direction, proj_coord(q.x, q.y, q.z, 0));
            sum += r.v[0] + r.v[2];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * points.size()));
    proj_destroy(p);
    proj_context_destroy(context);
}

void Proj_Ntv2Forward(benchmark::State& state)
{
    proj_points(state, "+proj=hgridshift +grids=" + ntv2_file, swiss_points(), PJ_FWD);
}
void Proj_Ntv2Inverse(benchmark::State& state)
{
    proj_points(state, "+proj=hgridshift +grids=" + ntv2_file, swiss_points(), PJ_INV);
}
void Proj_GtxHeight(benchmark::State& state)
{
    proj_points(state, "+proj=vgridshift +grids=" + gtx_file + " +multiplier=-1", global_points(), PJ_FWD);
}
BENCHMARK(Proj_Ntv2Forward)->Unit(benchmark::kMillisecond);
BENCHMARK(Proj_Ntv2Inverse)->Unit(benchmark::kMillisecond);
BENCHMARK(Proj_GtxHeight)->Unit(benchmark::kMillisecond);
#endif

BENCHMARK(Ours_Ntv2Forward)->Unit(benchmark::kMillisecond);
BENCHMARK(Ours_Ntv2Inverse)->Unit(benchmark::kMillisecond);
BENCHMARK(Ours_GtxHeight)->Unit(benchmark::kMillisecond);
BENCHMARK(Ours_GtxWindowedTrack)->Unit(benchmark::kMillisecond);
BENCHMARK(Ours_GtxWindowedRandom)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
