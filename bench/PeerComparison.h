#pragma once

// One way to compare the project with a peer: the two sides run alternated in one process (ours,
// peer, peer, ours, ...: the order flips every iteration, so neither side always runs warm), and
// every repetition (a round) gives the ratio of their summed times. Five rounds by default; the
// report's aggregates give the median ratio and its range (min, max). Each side returns the
// seconds of its timed part only, so set-up that is not the operation (a copy of the input for a
// peer that works in place, a fresh reader for a first call) stays out of the ratio.
//
// scripts/bench reads the JSON report (counters ratio, target; label "project|peer") into one
// table. A lower ratio is better; a case is met when the median ratio is at most the target.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tamsora_bench {

// Seconds spent in f.
template <typename F>
double seconds_of(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    std::forward<F>(f)();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

using timed_side = std::function<double()>;

struct comparison {
    std::string operation;  // what is measured, e.g. "transverse Mercator forward, 1e6 points"
    std::string project;    // the project's side, e.g. "geo2::transverse_mercator"
    std::string peer;       // e.g. "PROJ 9.1 utm"
    double target = 1.0;    // the ratio to meet (ours / peer)
    timed_side ours;
    timed_side theirs;
    int rounds = 5;
};

inline void run_comparison(benchmark::State& state, const comparison& c)
{
    double ours_total = 0.0, peer_total = 0.0;
    bool peer_first = false;
    for (auto _ : state) {
        double a, b;
        if (peer_first) {
            b = c.theirs();
            a = c.ours();
        } else {
            a = c.ours();
            b = c.theirs();
        }
        peer_first = !peer_first;
        ours_total += a;
        peer_total += b;
        state.SetIterationTime(a + b);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours_total / n * 1e3;
    state.counters["peer_ms"] = peer_total / n * 1e3;
    state.counters["ratio"] = peer_total > 0.0 ? ours_total / peer_total : 0.0;
    state.counters["target"] = c.target;
    state.SetLabel(c.project + "|" + c.peer);
}

inline double minimum_of(const std::vector<double>& v)
{
    return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}

inline double maximum_of(const std::vector<double>& v)
{
    return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
}

// Registers the comparison under its operation's name. Without a peer side (the peer missing
// from the build or the machine) the case reports the error "absent|project|peer", which the
// table shows as such.
inline void register_comparison(comparison c)
{
    const std::string name = c.operation;
    if (!c.ours || !c.theirs) {
        const std::string why = "absent|" + c.project + "|" + c.peer;
        benchmark::RegisterBenchmark(name.c_str(), [why](benchmark::State& state) {
            state.SkipWithError(why.c_str());
            for (auto _ : state) {
            }
        });
        return;
    }
    const int rounds = c.rounds;
    benchmark::RegisterBenchmark(name.c_str(),
                                 [c = std::move(c)](benchmark::State& state) { run_comparison(state, c); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(rounds)
        ->ComputeStatistics("min", minimum_of)
        ->ComputeStatistics("max", maximum_of)
        ->DisplayAggregatesOnly(true);
}

// Runs the registered benchmarks with the usual command line.
inline int run_main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace tamsora_bench
