// Benchmarks of the terrain-model engine: the Delaunay triangulation of uniformly random
// points, a terrain model of 1,000,000 points built (triangulation, links) and asked for
// elevations at random positions. The peers of the triangulation on the same points (the CAD
// library's sweep-hull and, when installed, CGAL's Delaunay) run in CadBench, whose points come
// from the same generator and seed.
// Run a build made with -DTAMSORA_BENCH=ON (RelWithDebInfo, no sanitizers):
//   build/bench/bench/TerrainBench
#include "terrain/engine/Delaunay.h"
#include "terrain/engine/Dtm.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace {

std::vector<double> RandomCoordinates(std::size_t n)
{
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> u(0.0, 1000.0);
    std::vector<double> coords(2 * n);
    for (double& c : coords)
        c = u(rng);
    return coords;
}

std::vector<Zel::terrain::DtmPoint> RandomPoints(std::size_t n)
{
    const std::vector<double> xy = RandomCoordinates(n);
    std::vector<Zel::terrain::DtmPoint> points(n);
    for (std::size_t i = 0; i < n; ++i)
        points[i] = {xy[2 * i], xy[2 * i + 1], std::sin(xy[2 * i] / 50) * std::cos(xy[2 * i + 1] / 70) * 10,
                     static_cast<int>(i + 1)};
    return points;
}

void BM_TerrainDelaunay(benchmark::State& state)
{
    const std::vector<double> coords = RandomCoordinates(static_cast<std::size_t>(state.range(0)));
    std::size_t triangles = 0;
    for (auto _ : state) {
        Zel::terrain::Delaunay d;
        d.Build(coords);
        triangles = d.Triangles().size();
        benchmark::DoNotOptimize(d.Triangles().data());
    }
    state.counters["triangles"] = static_cast<double>(triangles);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TerrainDelaunay)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Triangulation, link-angle peeling and the link lists of every point.
void BM_TerrainModelBuild(benchmark::State& state)
{
    const auto points = RandomPoints(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        Zel::terrain::Dtm dtm;
        dtm.Build(points, 160 * M_PI / 180, 0, {});
        benchmark::DoNotOptimize(dtm.TriangleCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TerrainModelBuild)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Elevations at random positions of a model of 1,000,000 points, in random order and along
// a track (positions that follow each other, as survey data comes).
void BM_TerrainElevation(benchmark::State& state)
{
    static const Zel::terrain::Dtm dtm = [] {
        Zel::terrain::Dtm d;
        d.Build(RandomPoints(1000000), 0, 0, {});
        return d;
    }();
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> u(1.0, 999.0);
    std::vector<std::array<double, 2>> queries(100000);
    for (std::size_t i = 0; i < queries.size(); ++i)
        queries[i] = state.range(0) == 0
                         ? std::array<double, 2>{u(rng), u(rng)}
                         : std::array<double, 2>{1.0 + 998.0 * static_cast<double>(i) / 100000.0, 500.0};
    std::size_t found = 0;
    for (auto _ : state) {
        for (const auto& q : queries) {
            double z = 0;
            std::array<int, 3> corners{};
            found += dtm.Elevation(q[0], q[1], z, corners) ? 1 : 0;
            benchmark::DoNotOptimize(z);
        }
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(queries.size()));
}
BENCHMARK(BM_TerrainElevation)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
