// Per-point speed of the geodesy kernel next to PROJ on the same random points, in one process.
// Prints a table of ratios (ours / PROJ) after the Google Benchmark report.

#include "geodesy-lib/operations/Geocentric.h"
#include "geodesy-lib/projections/Mercator.h"
#include "geodesy-lib/projections/TransverseMercator.h"

#include <benchmark/benchmark.h>

#ifdef TAMSORA_HAVE_PROJ
#include <proj.h>
#endif

#include <cstdio>
#include <cstring>
#include <map>
#include <numbers>
#include <random>
#include <string>
#include <vector>

using namespace Zel::geo2;

namespace {

constexpr std::size_t point_count = 1000000;
constexpr double deg = std::numbers::pi / 180.0;

struct data_set {
    std::vector<point3d> geographic;  // UTM zone 31, radians
    std::vector<point3d> utm;         // the same points in zone 31
    std::vector<point3d> mercator;
    std::vector<point3d> geocentric;
    std::vector<point3d> output;
};

const transverse_mercator& zone31()
{
    static const transverse_mercator tm(datum_ellipsoid::wgs_84(), {3 * deg, 0.0}, {500000.0, 0.0}, 0.9996);
    return tm;
}

const mercator& world_mercator()
{
    static const mercator m(datum_ellipsoid::wgs_84(), {0.0, 0.0}, {0.0, 0.0}, 1.0);
    return m;
}

const geographic_to_geocentric& to_geocentric()
{
    static const geographic_to_geocentric g(datum_ellipsoid::wgs_84());
    return g;
}

data_set& data()
{
    static data_set d = [] {
        data_set s;
        std::mt19937_64 random(42);
        std::uniform_real_distribution<double> lon(0.0, 6.0), lat(-80.0, 84.0), height(-100.0, 3000.0);
        s.geographic.resize(point_count);
        for (auto& p : s.geographic)
            p = {lon(random) * deg, lat(random) * deg, height(random)};
        s.utm.resize(point_count);
        s.mercator.resize(point_count);
        s.geocentric.resize(point_count);
        s.output.resize(point_count);
        zone31().forward_array(s.geographic.data(), s.utm.data(), point_count);
        world_mercator().forward_array(s.geographic.data(), s.mercator.data(), point_count);
        to_geocentric().forward_array(s.geographic.data(), s.geocentric.data(), point_count);
        return s;
    }();
    return d;
}

void run_ours(benchmark::State& state, const transform& t, const std::vector<point3d>& input)
{
    data_set& d = data();
    for (auto _ : state) {
        t.forward_array(input.data(), d.output.data(), point_count);
        benchmark::DoNotOptimize(d.output.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * point_count));
}

void Ours_TmForward(benchmark::State& state)
{
    run_ours(state, zone31(), data().geographic);
}

void Ours_TmInverse(benchmark::State& state)
{
    static const reverse_transverse_mercator back(zone31());
    run_ours(state, back, data().utm);
}

void Ours_TmForwardPerCall(benchmark::State& state)
{
    data_set& d = data();
    const transform& t = zone31();
    for (auto _ : state) {
        for (std::size_t i = 0; i < point_count; ++i)
            d.output[i] = t.forward(d.geographic[i]);
        benchmark::DoNotOptimize(d.output.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * point_count));
}

void Ours_MercatorForward(benchmark::State& state)
{
    run_ours(state, world_mercator(), data().geographic);
}

void Ours_MercatorInverse(benchmark::State& state)
{
    static const reverse_mercator back(world_mercator());
    run_ours(state, back, data().mercator);
}

void Ours_GeocentricForward(benchmark::State& state)
{
    run_ours(state, to_geocentric(), data().geographic);
}

void Ours_GeocentricInverse(benchmark::State& state)
{
    static const geocentric_to_geographic back(datum_ellipsoid::wgs_84());
    run_ours(state, back, data().geocentric);
}

BENCHMARK(Ours_TmForward)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(Ours_TmInverse)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(Ours_TmForwardPerCall)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(Ours_MercatorForward)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(Ours_MercatorInverse)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(Ours_GeocentricForward)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(Ours_GeocentricInverse)->Unit(benchmark::kMillisecond)->Repetitions(5);

#ifdef TAMSORA_HAVE_PROJ
// PROJ's proj_trans_generic transforms in place; the copy of the input is not timed.
void run_proj(benchmark::State& state, const char* definition, PJ_DIRECTION direction,
              const std::vector<point3d>& input)
{
    PJ_CONTEXT* context = proj_context_create();
    proj_context_set_enable_network(context, 0);
    PJ* p = proj_create(context, definition);
    if (!p) {
        state.SkipWithError("proj_create failed");
        proj_context_destroy(context);
        return;
    }
    data_set& d = data();
    const std::size_t stride = sizeof(point3d);
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(d.output.data(), input.data(), point_count * sizeof(point3d));
        state.ResumeTiming();
        proj_trans_generic(p, direction, &d.output[0].x, stride, point_count, &d.output[0].y, stride, point_count,
                           &d.output[0].z, stride, point_count, nullptr, 0, 0);
        benchmark::DoNotOptimize(d.output.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * point_count));
    proj_destroy(p);
    proj_context_destroy(context);
}

constexpr const char* utm31 = "+proj=utm +zone=31 +ellps=WGS84";
constexpr const char* merc = "+proj=merc +ellps=WGS84";
constexpr const char* cart = "+proj=cart +ellps=WGS84";

void Proj_TmForward(benchmark::State& state)
{
    run_proj(state, utm31, PJ_FWD, data().geographic);
}
void Proj_TmInverse(benchmark::State& state)
{
    run_proj(state, utm31, PJ_INV, data().utm);
}
void Proj_MercatorForward(benchmark::State& state)
{
    run_proj(state, merc, PJ_FWD, data().geographic);
}
void Proj_MercatorInverse(benchmark::State& state)
{
    run_proj(state, merc, PJ_INV, data().mercator);
}
void Proj_GeocentricForward(benchmark::State& state)
{
    run_proj(state, cart, PJ_FWD, data().geographic);
}
void Proj_GeocentricInverse(benchmark::State& state)
{
    run_proj(state, cart, PJ_INV, data().geocentric);
}

BENCHMARK(Proj_TmForward)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(Proj_TmInverse)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(Proj_MercatorForward)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(Proj_MercatorInverse)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(Proj_GeocentricForward)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(Proj_GeocentricInverse)->Unit(benchmark::kMillisecond)->Repetitions(5);
#endif

// Keeps the console report and remembers the best time per point of every benchmark: the
// minimum over repetitions is the least disturbed by other load on the machine.
class ratio_reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred) {
                const double ns = run.GetAdjustedRealTime() * 1e6 / static_cast<double>(point_count);  // ms
                auto [it, added] = nanoseconds.emplace(run.run_name.function_name, ns);
                if (!added && ns < it->second)
                    it->second = ns;
            }
    }

    void print_ratios() const
    {
        std::printf("\n%-22s %12s %12s %8s\n", "per point", "ours ns", "PROJ ns", "ratio");
        for (const auto& [name, ours] : nanoseconds) {
            if (name.rfind("Ours_", 0) != 0)
                continue;
            const std::string method = name.substr(5);
            const auto peer = nanoseconds.find("Proj_" + method);
            if (peer == nanoseconds.end())
                std::printf("%-22s %12.1f %12s %8s\n", method.c_str(), ours, "-", "-");
            else
                std::printf("%-22s %12.1f %12.1f %8.2f\n", method.c_str(), ours, peer->second, ours / peer->second);
        }
    }

private:
    std::map<std::string, double> nanoseconds;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    data();
    ratio_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios();
    benchmark::Shutdown();
    return 0;
}
