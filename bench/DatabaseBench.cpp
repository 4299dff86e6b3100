// Read, normalise and write a synthetic template database held in memory.
#include <benchmark/benchmark.h>

#include "database/tests/FixtureBuilder.h"
#include "database/tests/TemplateImage.h"

// The fixture builder and the template image are test helpers without a library of their own.
#include "database/tests/FixtureBuilder.cpp"
#include "database/tests/TemplateImage.cpp"

namespace {

void ReadNormaliseWrite(benchmark::State& state)
{
    const int entries = static_cast<int>(state.range(0));
    const int systems = static_cast<int>(state.range(1));
    const auto image = fixture::SyntheticTemplate(entries, systems);
    for (auto _ : state) {
        fixture::TemplateImage t;
        if (!t.Load(image, hdrReadNormalise)) {
            state.SkipWithError("template did not load");
            break;
        }
        auto out = t.Save();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(image.size()));
    state.counters["entries"] = entries;
    state.counters["systems"] = systems;
}

void ReadOnly(benchmark::State& state)
{
    const auto image = fixture::SyntheticTemplate(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        fixture::TemplateImage t;
        benchmark::DoNotOptimize(t.Load(image, hdrReadOnly));
    }
}

}  // namespace

BENCHMARK(ReadNormaliseWrite)->Args({1250, 500})->Args({2500, 1000})->Args({5000, 2000})->Args({10000, 4000})->Unit(benchmark::kMillisecond);
BENCHMARK(ReadOnly)->Args({5000, 2000})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
