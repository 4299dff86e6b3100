// Read, normalise and write a synthetic template database held in memory.
#include <benchmark/benchmark.h>

#include "database/items/ItemData.h"
#include "database/items/ItemSearch.h"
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

// As above, with the document's round through item records: the header entries
// are handed out to one system item per system record (the rest to one general
// item) and collected back into the header list before writing.
void ReadNormaliseItemsWrite(benchmark::State& state)
{
    const auto image = fixture::SyntheticTemplate(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        fixture::TemplateImage t;
        if (!t.Load(image, hdrReadNormalise)) {
            state.SkipWithError("template did not load");
            break;
        }
        CItemDataArray items;
        items.reserve(t.systems.GetCount() + 1);
        const auto& entries = t.header.Entries();
        std::size_t next = 0;
        for (const auto& s : t.systems) {
            CItemData item(typeSystem);
            item.Record().sys = *s;
            for (int k = 0; k < 2 && next < entries.size(); ++k)
                item.AddBlockCopy(entries[next++].get());
            items.emplace_back();
            item.DetachRecord(items.back());
        }
        CItemData general(typeGeneral);
        while (next < entries.size())
            general.AddBlockCopy(entries[next++].get());
        items.emplace_back();
        general.DetachRecord(items.back());
        const std::size_t count = t.header.GetCount();
        items.CollectBlocks(t.header);
        items.CollectSystemEntries(t.systems);
        if (t.header.GetCount() != count) {
            state.SkipWithError("items lost header entries");
            break;
        }
        auto out = t.Save();
        benchmark::DoNotOptimize(out.data());
        items.FreeAll();
    }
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

BENCHMARK(ReadNormaliseWrite)
    ->Args({1250, 500})
    ->Args({2500, 1000})
    ->Args({5000, 2000})
    ->Args({10000, 4000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ReadNormaliseItemsWrite)
    ->Args({2500, 1000})
    ->Args({5000, 2000})
    ->Args({10000, 4000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ReadOnly)->Args({5000, 2000})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
