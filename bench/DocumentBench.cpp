// Open (with every load pass) and save of a synthetic template through the document.
#include "ScratchFolder.h"

#include <benchmark/benchmark.h>

#include "document/TamsoraDoc.h"
#include "database/tests/FixtureBuilder.h"
#include "platform/Prompt.h"

// The fixture builder is a test helper without a library of its own.
#include "database/tests/FixtureBuilder.cpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// The driver catalogue the program ships, as an installed program would find it.
void UseShippedCatalogue()
{
    const auto prefix = tamsora_bench::scratch_folder::path() / "prefix";
    const auto velmo = prefix / "share" / "ZEL" / "Velmo";
    std::filesystem::create_directories(velmo);
    std::filesystem::copy(std::filesystem::path(TAMSORA_SOURCE_DIR) / "systems" / "drivers" / "catalogue", velmo,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    ::setenv("ZEL_INSTALL_PREFIX", prefix.c_str(), 1);
}

std::filesystem::path WriteTemplate(int entries, int systems)
{
    UseShippedCatalogue();
    const auto folder = tamsora_bench::scratch_folder::path() / "templates";
    std::filesystem::create_directories(folder);
    const auto path = folder / ("template-" + std::to_string(entries) + "-" + std::to_string(systems) + ".db");
    const auto image = fixture::SyntheticTemplate(entries, systems);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    return path;
}

// A template image of the test fixtures, written where WriteTemplate writes.
std::filesystem::path WriteFixture(const std::string& name, const fixture::Bytes& image)
{
    UseShippedCatalogue();
    const auto folder = tamsora_bench::scratch_folder::path() / "templates";
    std::filesystem::create_directories(folder);
    const auto path = folder / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    return path;
}

fixture::Bytes ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return fixture::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Questions(const Zel::ScriptedPrompt& prompt)
{
    std::string text;
    for (const auto& q : prompt.Questions())
        text += q.text + " | ";
    return text;
}

// Wall time of each open and save (fsyncs included); value_ms and target_ms give the row of
// scripts/bench's table.
void OpenAndSaveFile(benchmark::State& state, const std::filesystem::path& path)
{
    auto prompt = std::make_shared<Zel::ScriptedPrompt>();
    Zel::SetPrompt(prompt);
    auto saved = path;
    saved.replace_extension(".saved.db");
    double total = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        CTamsoraDoc doc;
        if (!doc.OnOpenDocument(path.string())) {
            const std::string why = "template did not open: " + Questions(*prompt);
            state.SkipWithError(why.c_str());
            break;
        }
        if (!doc.OnSaveDocument(saved.string())) {
            state.SkipWithError("template was not saved");
            break;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    if (state.iterations() > 0)
        state.counters["value_ms"] = total / static_cast<double>(state.iterations()) * 1e3;
    state.counters["target_ms"] = 10.0;
    state.SetLabel("CTamsoraDoc open + save|-");
    std::filesystem::remove_all(path.parent_path());
}

void OpenAndSave(benchmark::State& state)
{
    OpenAndSaveFile(state, WriteTemplate(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
}

// The largest templates of the tests: the recorded database (its save keeps the recorded
// blocks of the old file) and the program's default template.
void OpenAndSaveRecordedFixture(benchmark::State& state)
{
    OpenAndSaveFile(state, WriteFixture("recorded.db", fixture::RecordedDatabase()));
}

void OpenAndSaveDefaultTemplate(benchmark::State& state)
{
    OpenAndSaveFile(state, WriteFixture("default-template.db",
                                        ReadFile(std::filesystem::path(TAMSORA_SOURCE_DIR) / "tests" / "data" /
                                                 "document" / "default-template.db")));
}

void OpenOnly(benchmark::State& state)
{
    Zel::SetPrompt(std::make_shared<Zel::ScriptedPrompt>());
    const auto path = WriteTemplate(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        CTamsoraDoc doc;
        if (!doc.OnOpenDocument(path.string())) {
            state.SkipWithError("template did not open");
            break;
        }
    }
    std::filesystem::remove_all(path.parent_path());
}

// The save alone (through the temporary file, its sync, the rename and the folder's sync).
void SaveOnly(benchmark::State& state)
{
    Zel::SetPrompt(std::make_shared<Zel::ScriptedPrompt>());
    const auto path = WriteTemplate(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    auto saved = path;
    saved.replace_extension(".saved.db");
    CTamsoraDoc doc;
    if (!doc.OnOpenDocument(path.string()))
        state.SkipWithError("template did not open");
    for (auto _ : state) {
        if (!doc.OnSaveDocument(saved.string())) {
            state.SkipWithError("template was not saved");
            break;
        }
    }
    std::filesystem::remove_all(path.parent_path());
}

}  // namespace

double Minimum(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double Maximum(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

BENCHMARK(OpenAndSave)
    ->Args({5000, 2000})
    ->UseManualTime()
    ->Repetitions(9)
    ->ComputeStatistics("min", Minimum)
    ->ComputeStatistics("max", Maximum)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(OpenAndSaveRecordedFixture)
    ->UseManualTime()
    ->Repetitions(9)
    ->ComputeStatistics("min", Minimum)
    ->ComputeStatistics("max", Maximum)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(OpenAndSaveDefaultTemplate)
    ->UseManualTime()
    ->Repetitions(9)
    ->ComputeStatistics("min", Minimum)
    ->ComputeStatistics("max", Maximum)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(OpenOnly)->Args({5000, 2000})->Unit(benchmark::kMillisecond);
BENCHMARK(SaveOnly)->Args({5000, 2000})->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
