// Benchmarks of the CAD geometry: Delaunay triangulation of uniformly random points.
// Run a build made with -DTAMSORA_BENCH=ON (RelWithDebInfo, no sanitizers):
//   build/bench/bench/CadBench --benchmark_filter=Triangulation
#include "cad/geometry/SweepHullTriangulation.h"

#include <benchmark/benchmark.h>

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

void BM_SweepHullTriangulation(benchmark::State& state)
{
    const std::vector<double> coords = RandomCoordinates(static_cast<std::size_t>(state.range(0)));
    std::size_t triangles = 0;
    for (auto _ : state) {
        Zel::cg::sweep_hull_triangulation t(coords);
        triangles = t.triangles.size() / 3;
        benchmark::DoNotOptimize(t.triangles.data());
    }
    state.counters["triangles"] = static_cast<double>(triangles);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SweepHullTriangulation)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
