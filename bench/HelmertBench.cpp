// Per-point speed of a Helmert datum chain (geographic -> geocentric -> 7 parameters ->
// geocentric -> geographic) next to PROJ's same pipeline, in one process.

#include "geodesy-lib/operations/Geocentric.h"
#include "geodesy-lib/operations/TransformationMatrix.h"

#include <benchmark/benchmark.h>

#ifdef TAMSORA_HAVE_PROJ
#include "ProjPipeline.h"
#endif

#include <numbers>
#include <random>
#include <vector>

using namespace Zel::geo2;

namespace {

constexpr std::size_t point_count = 200000;
constexpr double deg = std::numbers::pi / 180.0;

std::vector<point3d>& points()
{
    static std::vector<point3d> p = [] {
        std::vector<point3d> v(point_count);
        std::mt19937_64 random(7);
        std::uniform_real_distribution<double> lon(-10.0, 30.0), lat(35.0, 70.0), height(-100.0, 3000.0);
        for (point3d& q : v)
            q = point3d{lon(random) * deg, lat(random) * deg, height(random)};
        return v;
    }();
    return p;
}

// ED50 to WGS 84 (EPSG:1311-like values), position vector.
const point3d translation{-89.5, -93.8, -123.1};
const point3d rotation{0.0, 0.0, -0.156};
constexpr double scale_ppm = 1.2;

void Ours_HelmertChain(benchmark::State& state)
{
    const geographic_to_geocentric in(datum_ellipsoid::international_1924());
    const transformation_matrix m(translation, rotation, scale_ppm, unit_of_measure::meter(),
                                  unit_of_measure::arcsecond(), unit_of_measure::part_per_million(), position_vector, 1);
    const std::unique_ptr<transform> helmert = m.create_transform();
    const geocentric_to_geographic out(datum_ellipsoid::wgs_84());
    std::vector<point3d> buffer(point_count);
    for (auto _ : state) {
        in.forward_array(points().data(), buffer.data(), point_count);
        helmert->forward_array(buffer.data(), buffer.data(), point_count);
        out.forward_array(buffer.data(), buffer.data(), point_count);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * point_count));
}

#ifdef TAMSORA_HAVE_PROJ
void Proj_HelmertChain(benchmark::State& state)
{
    time_proj_pipeline(state,
                       "+proj=pipeline +step +proj=cart +ellps=intl "
                       "+step +proj=helmert +x=-89.5 +y=-93.8 +z=-123.1 +rz=-0.156 +s=1.2 "
                       "+convention=position_vector +step +inv +proj=cart +ellps=WGS84",
                       points());
}
BENCHMARK(Proj_HelmertChain)->Unit(benchmark::kMillisecond)->Repetitions(3);
#endif

BENCHMARK(Ours_HelmertChain)->Unit(benchmark::kMillisecond)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
