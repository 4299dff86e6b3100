// The Delaunay triangulation of uniformly random points, in the CAD library's form
// (sweep_hull_triangulation) and the terrain engine's (terrain::Delaunay), each against CGAL's
// Delaunay_triangulation_2 (exact predicates, inexact constructions) on the same points. The
// two sides run alternated in one process (ABAB, the first side changing every round); each
// benchmark reports the medians of the times (processor time of the thread, steadier than
// wall time on a shared machine; the wall-time ratio beside it), the median ratio with its
// range over the rounds, and the peak of heap bytes each side holds (input excluded). The
// time per n log2 n shows the growth.
// Run a build made with -DTAMSORA_BENCH=ON:
//   build/bench/bench/DelaunayBench
#include "cad/geometry/SweepHullTriangulation.h"
#include "terrain/engine/Delaunay.h"

#include <benchmark/benchmark.h>

#if TAMSORA_HAVE_CGAL
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#endif

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <new>
#include <random>
#include <string>
#include <vector>

// Heap accounting of the whole program: live bytes and their peak since the last reset.
namespace {
std::size_t g_live = 0;
std::size_t g_peak = 0;

void* Allocate(std::size_t size)
{
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    g_live += malloc_usable_size(p);
    g_peak = std::max(g_peak, g_live);
    return p;
}

void Release(void* p)
{
    if (!p)
        return;
    g_live -= malloc_usable_size(p);
    std::free(p);
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }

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

struct Run {
    double seconds;  // processor time of the thread (user and system)
    double wall_seconds;
    double peak_bytes;
};

double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

Run Measure(const std::function<void()>& side)
{
    const std::size_t base = g_live;
    g_peak = g_live;
    const auto start = std::chrono::steady_clock::now();
    const double cpu = ThreadSeconds();
    side();
    const double seconds = ThreadSeconds() - cpu;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {seconds, wall, static_cast<double>(g_peak - base)};
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

int Rounds(std::size_t n) { return n >= 100000 ? 15 : 31; }

// Runs `ours` and `peer` alternated and reports both, the ratio and the growth. The table of
// scripts/bench reads the ratio against its target and the peak memory against CGAL's.
void Compare(benchmark::State& state, const std::string& project, double target, const std::function<void()>& ours,
             const std::function<void()>& peer)
{
    const auto n = static_cast<double>(state.range(0));
    std::vector<double> mine, theirs, ratios, wall_ratios, my_peak, their_peak;
    for (auto _ : state) {
        for (int r = 0; r < Rounds(static_cast<std::size_t>(n)); ++r) {
            Run a{}, b{};
            if (r % 2 == 0) {
                a = Measure(ours);
                b = Measure(peer);
            } else {
                b = Measure(peer);
                a = Measure(ours);
            }
            mine.push_back(a.seconds);
            theirs.push_back(b.seconds);
            ratios.push_back(a.seconds / b.seconds);
            wall_ratios.push_back(a.wall_seconds / b.wall_seconds);
            my_peak.push_back(a.peak_bytes);
            their_peak.push_back(b.peak_bytes);
        }
    }
    state.counters["ours_ms"] = Median(mine) * 1e3;
    state.counters["cgal_ms"] = Median(theirs) * 1e3;
    state.counters["ratio"] = Median(ratios);
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["wall_ratio"] = Median(wall_ratios);
    state.counters["ours_ns_per_nlogn"] = Median(mine) * 1e9 / (n * std::log2(n));
    state.counters["cgal_ns_per_nlogn"] = Median(theirs) * 1e9 / (n * std::log2(n));
    state.counters["ours_peak_MB"] = Median(my_peak) / 1e6;
    state.counters["cgal_peak_MB"] = Median(their_peak) / 1e6;
    state.counters["target"] = target;
    state.counters["peak_ratio"] = Median(my_peak) / Median(their_peak);
    state.counters["peak_target"] = 1.0;
    state.SetLabel(project + "|CGAL Delaunay_triangulation_2, exact predicates");
}

#if TAMSORA_HAVE_CGAL
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_2;

// CGAL's side: the points are converted to its type inside the timing, as the project's side
// reads the flat coordinates; inserted as one range, as its documentation advises.
std::function<void()> CgalSide(const std::vector<double>& coords)
{
    return [&coords] {
        std::vector<Point> points;
        points.reserve(coords.size() / 2);
        for (std::size_t i = 0; i + 1 < coords.size(); i += 2)
            points.emplace_back(coords[i], coords[i + 1]);
        CGAL::Delaunay_triangulation_2<Kernel> t(points.begin(), points.end());
        benchmark::DoNotOptimize(t.number_of_faces());
    };
}

void BM_CadDelaunayVsCgal(benchmark::State& state)
{
    const std::vector<double> coords = RandomCoordinates(static_cast<std::size_t>(state.range(0)));
    Compare(
        state, "cg::sweep_hull_triangulation", 1.2,
        [&coords] {
            Zel::cg::sweep_hull_triangulation t(coords);
            benchmark::DoNotOptimize(t.triangles.data());
        },
        CgalSide(coords));
}
BENCHMARK(BM_CadDelaunayVsCgal)->Arg(10000)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TerrainDelaunayVsCgal(benchmark::State& state)
{
    const std::vector<double> coords = RandomCoordinates(static_cast<std::size_t>(state.range(0)));
    Compare(
        state, "terrain::Delaunay", 1.0,
        [&coords] {
            Zel::terrain::Delaunay d;
            d.Build(coords);
            benchmark::DoNotOptimize(d.Triangles().data());
        },
        CgalSide(coords));
}
BENCHMARK(BM_TerrainDelaunayVsCgal)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
#else
void BM_CgalMissing(benchmark::State& state)
{
    // CGAL's headers could not be unpacked by cmake/Cgal.cmake.
    state.SkipWithError("absent|cg::sweep_hull_triangulation|CGAL Delaunay_triangulation_2");
    for (auto _ : state) {
    }
}
BENCHMARK(BM_CgalMissing);
#endif

}  // namespace
BENCHMARK_MAIN();
