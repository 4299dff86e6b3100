// Grid shifts point by point next to PROJ, the two alternated in one process (PeerComparison.h):
// NTv2 position shifts forward and inverse on two grids (hgridshift) and a GTX geoid height
// (vgridshift); and the windowed geoid along a survey line and at random points (ours only).

#include "geodesy-lib/operations/grids/GridShiftOperation.h"
#include "geodesy-lib/operations/grids/LibrarySettings.h"

#include "ProjPipeline.h"
#include "ScratchFolder.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

using namespace Zel::geo2;

namespace {

// Measures grid shifts on single points in two ways. The windowed cases, registered by the
// BENCHMARK macros, run a geoid height operation under a small memory budget and time the project
// alone. The comparisons, registered from main(), pair ours_points() with proj_per_point() over
// the same input vectors. The point sets are function-local statics because the closures keep
// pointers to them while the benchmarks run.
constexpr std::size_t point_count = 100000;
constexpr double deg = std::numbers::pi / 180.0;
const std::string gtx_file = "/usr/share/proj/egm96_15.gtx";

std::vector<point3d> random_points(double west, double east, double south, double north, unsigned seed)
{
    // A fixed seed per set makes every run time the same points. The bounds are in degrees and the
    // stored coordinates in radians, longitude first; the height is a constant 500.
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

const std::vector<point3d>& german_points()
{
    static const std::vector<point3d> p = random_points(6.0, 14.9, 47.4, 54.9, 13);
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
        // Consecutive points lie close together, in contrast to the random sets: the line starts
        // at 3 E 52 N and moves 0.0001 degree east and 0.00003 degree north per step, so the last
        // point (i = 99999) is at 12.9999 E, 54.99997 N.
        for (std::size_t i = 0; i < point_count; ++i)
            v[i] = {(3.0 + 1e-4 * static_cast<double>(i)) * deg, (52.0 + 3e-5 * static_cast<double>(i)) * deg, 0.0};
        return v;
    }();
    return p;
}

template <typename Op>
void run_points(benchmark::State& state, Op& op, const std::vector<point3d>& points, bool inverse)
{
    // One coordinate is reused for the whole run, so that building it is not part of the loop. Its
    // position is set again for each point, which makes every call start from the input and not
    // from an earlier result. The points must not be empty, as the first one is read below.
    coordinate c("", -1, kind_geographic, point3d{});
    double sum = 0.0;
    // The grid is read at the first point: read it before timing, as the peer does.
    c.position = points.front();
    (void)(inverse ? op.apply_inverse(c) : op.apply_forward(c));
    for (auto _ : state) {
        for (const point3d& p : points) {
            c.position = p;
            const coordinate& r = inverse ? op.apply_inverse(c) : op.apply_forward(c);
            // x changes with a position shift and z with a height shift, so the sum depends on the
            // result of either kind of operation; DoNotOptimize then keeps the loop from being
            // removed.
            sum += r.position.x + r.position.z;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * points.size()));
}

// egm96 read in windows (a budget of 1 MiB): along a survey line, and at random points.
void windowed(benchmark::State& state, const std::vector<point3d>& points)
{
    const auto folder = tamsora_bench::scratch_folder::path() / "settings";
    std::filesystem::create_directories(folder);
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk before settings::init() is given its name.
    std::ofstream(folder / "settings.xml")
        << "<geo_settings version=\"1\" date=\"d\"><geoid_max_size_mb>1</geoid_max_size_mb></geo_settings>";
    // The order matters: the settings are in place and the loader registry is released before the
    // operation is created and reads its grid. The two calls after the run undo this, so later
    // benchmarks do not inherit the 1 MiB budget.
    settings::init(folder.string(), "settings.xml");
    release_loader_registry();
    grid_height_operation op(530, 0, -1, "gtx", {1.0, 1.0, 1.0}, 0.0, gtx_file);
    run_points(state, op, points, false);
    reset_library_settings();
    release_loader_registry();
}

void Ours_GtxWindowedTrack(benchmark::State& state) { windowed(state, track_points()); }

void Ours_GtxWindowedRandom(benchmark::State& state)
{
    // Takes the first 2000 of the 100000 points. Items are counted from the size of the vector
    // passed in, so the rate per point stays comparable with the track case.
    std::vector<point3d> few(global_points().begin(), global_points().begin() + 2000);
    windowed(state, few);
}

BENCHMARK(Ours_GtxWindowedTrack)->Unit(benchmark::kMillisecond);
BENCHMARK(Ours_GtxWindowedRandom)->Unit(benchmark::kMillisecond);

// The operation point by point over the points, into `output`.
template <typename Op>
tamsora_bench::timed_side ours_points(std::shared_ptr<Op> op, const std::vector<point3d>* points, bool inverse,
                                      std::vector<point3d>* output)
{
    // The grid is read at the first point: read it before timing, as the peer does.
    coordinate first("", -1, kind_geographic, points->front());
    (void)(inverse ? op->apply_inverse(first) : op->apply_forward(first));
    // The closure shares ownership of the operation but holds plain pointers to points and output,
    // so both vectors must outlive the benchmarks. Sizing the output happens before the clock
    // starts.
    return [op, points, inverse, output] {
        output->resize(points->size());
        coordinate c("", -1, kind_geographic, point3d{});
        const double s = tamsora_bench::seconds_of([&] {
            std::size_t i = 0;
            for (const point3d& p : *points) {
                c.position = p;
                (*output)[i++] = (inverse ? op->apply_inverse(c) : op->apply_forward(c)).position;
            }
        });
        benchmark::DoNotOptimize(output->data());
        return s;
    };
}

void register_ntv2(const std::string& grid, const std::string& label, const std::vector<point3d>& points)
{
    // One vector serves both grids and both directions; each side sizes and overwrites it on every
    // run.
    static std::vector<point3d> output;
    const std::string file = "/usr/share/proj/" + grid;
    // Without the grid file nothing is registered, so the case is left out of the report instead
    // of being listed as absent.
    if (!std::filesystem::exists(file))
        return;
    const std::string definition = "+proj=hgridshift +grids=" + file;
    // Each direction gets its own operation. The inverse takes the same points as the forward, not
    // the forward's results, so both directions cover the same area of the grid.
    for (const bool inverse : {false, true}) {
        auto op = std::make_shared<grid_position_operation>(530, 0, -1, "ntv2", std::array<double, 3>{1.0, 1.0, 1.0},
                                                            0.0, file, std::string());
        tamsora_bench::register_comparison(
            {"NTv2 " + label + (inverse ? " inverse" : " forward") + ", 1e5 points one by one",
             "grid_position_operation", "PROJ hgridshift", inverse ? 0.6 : 0.7,
             ours_points(op, &points, inverse, &output),
             tamsora_bench::proj_per_point(definition.c_str(),
                                           inverse ? tamsora_bench::proj_direction::inverse
                                                   : tamsora_bench::proj_direction::forward,
                                           &points, &output)});
    }
}

void register_all()
{
    static std::vector<point3d> output;
    register_ntv2("CHENYX06_etrs.gsb", "CHENYX06_etrs", swiss_points());
    register_ntv2("BETA2007.gsb", "BETA2007", german_points());
    auto gtx =
        std::make_shared<grid_height_operation>(530, 0, -1, "gtx", std::array<double, 3>{1.0, 1.0, 1.0}, 0.0, gtx_file);
    // With multiplier -1, PROJ's forward direction subtracts the grid value: a height of 500 over
    // a geoid height of 45 becomes 455. The definition is parsed during the call below, so a local
    // string is enough.
    const std::string definition = "+proj=vgridshift +grids=" + gtx_file + " +multiplier=-1";
    tamsora_bench::register_comparison(
        {"GTX geoid height egm96, 1e5 points one by one", "grid_height_operation", "PROJ vgridshift", 0.7,
         ours_points(gtx, &global_points(), false, &output),
         tamsora_bench::proj_per_point(definition.c_str(), tamsora_bench::proj_direction::forward, &global_points(),
                                       &output)});
}

}  // namespace

int main(int argc, char** argv)
{
    register_all();
    return tamsora_bench::run_main(argc, argv);
}
