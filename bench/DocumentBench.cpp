// Open (with every load pass) and save of a synthetic template through the document.
#include "PeerComparison.h"
#include "ScratchFolder.h"
#include "TemplateFixture.h"

#include <benchmark/benchmark.h>

#include "document/TamsoraDoc.h"
#include "database/tests/FixtureBuilder.h"
#include "platform/Prompt.h"

// The fixture builder and the template image are test helpers without a library of their own.
#include "database/tests/FixtureBuilder.cpp"
#include "database/tests/TemplateImage.cpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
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

// A template image, written into the scratch folder.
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

std::string Questions(const Zel::ScriptedPrompt& prompt)
{
    std::string text;
    for (const auto& q : prompt.Questions())
        text += q.text + " | ";
    return text;
}

// One open and save of `path` into `saved`: its wall-clock seconds (the waits for the disk's
// syncs included), the processor seconds of the process (without them), or an error text.
struct Round {
    double seconds = 0.0;
    double cpuSeconds = 0.0;
    std::string error;
};

double ProcessCpuSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

Round OpenAndSaveOnce(const std::filesystem::path& path, const std::filesystem::path& saved,
                      const Zel::ScriptedPrompt& prompt)
{
    Round round;
    const double cpuStart = ProcessCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    CTamsoraDoc doc;
    if (!doc.OnOpenDocument(path.string()))
        round.error = "template did not open: " + Questions(prompt);
    else if (!doc.OnSaveDocument(saved.string()))
        round.error = "template was not saved";
    round.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    round.cpuSeconds = ProcessCpuSeconds() - cpuStart;
    return round;
}

// Processor time of each open and save (without the waits for the disk's syncs); value_ms and
// target_ms give the row of scripts/bench's table. With a target of 0 the wall clock, syncs
// included, as a row to read without a target. The row fails when the saved template holds fewer
// records of some id than the opened one (unless `keepsAll` is false).
void OpenAndSaveFile(benchmark::State& state, const std::filesystem::path& path, double targetMs = 10.0,
                     bool keepsAll = true)
{
    const bool wall = targetMs == 0.0;
    auto prompt = std::make_shared<Zel::ScriptedPrompt>();
    Zel::SetPrompt(prompt);
    auto saved = path;
    saved.replace_extension(".saved.db");
    double total = 0.0;
    for (auto _ : state) {
        const Round round = OpenAndSaveOnce(path, saved, *prompt);
        if (!round.error.empty()) {
            state.SkipWithError(round.error.c_str());
            break;
        }
        const double seconds = wall ? round.seconds : round.cpuSeconds;
        state.SetIterationTime(seconds);
        total += seconds;
    }
    if (keepsAll) {
        const std::string dropped =
            tamsora_bench::DroppedRecords(tamsora_bench::ReadImage(path), tamsora_bench::ReadImage(saved));
        if (!dropped.empty()) {
            const std::string why = "the open dropped records (" + dropped + ")";
            state.SkipWithError(why.c_str());
        }
    }
    if (state.iterations() > 0)
        state.counters["value_ms"] = total / static_cast<double>(state.iterations()) * 1e3;
    if (!wall)
        state.counters["target_ms"] = targetMs;
    state.SetLabel(wall ? "CTamsoraDoc open + save, wall clock with the disk's syncs|-"
                        : "CTamsoraDoc open + save, processor time|-");
    std::filesystem::remove_all(path.parent_path());
}

std::filesystem::path WriteRealTemplate(const tamsora_bench::TemplateSize& size)
{
    return WriteFixture("template-" + std::to_string(size.objects) + "-" + std::to_string(size.nodes) + "-" +
                            std::to_string(size.observations) + "-" + std::to_string(size.systems) + ".db",
                        tamsora_bench::RealTemplate(size));
}

// Arguments: objects, nodes, observations, systems.
tamsora_bench::TemplateSize SizeOf(const benchmark::State& state)
{
    return {static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)),
            static_cast<int>(state.range(3))};
}

// The target: 100 ms for 10,000 systems, nodes and observations on 1,000 objects, and along the
// n log n line below that.
void OpenAndSave(benchmark::State& state)
{
    const auto size = SizeOf(state);
    const double n = std::max(size.systems, 2);
    OpenAndSaveFile(state, WriteRealTemplate(size), 100.0 * n * std::log2(n) / (1e4 * std::log2(1e4)));
}

// The same on the wall clock, the disk's syncs included: a figure to read.
void OpenAndSaveWallClock(benchmark::State& state) { OpenAndSaveFile(state, WriteRealTemplate(SizeOf(state)), 0.0); }

// The growth of open + save with one kind of record (or with n systems, n nodes on n / 10 objects
// and n observations), n from 10 to 10,000, in processor time, which leaves out the waits for the
// disk's syncs (the rows above keep the wall clock): every round opens and
// saves each size once (the order of the sizes reversed every round, so that a slow spell of the
// shared machine falls on all of them); the medians per size give the time per n log2 n, and the
// row its worst rise from one size to the next ten times larger, which stays at most 1 for a
// time that grows no faster than n log n. The median at 10,000 is a row of its own against 100 ms.
enum class Grown { objects, nodes, observations, systems, all };

tamsora_bench::TemplateSize GrownSize(Grown kind, int n)
{
    switch (kind) {
    case Grown::objects: return {n, 0, 0, 0};
    case Grown::nodes: return {std::max(1, n / 10), n, 0, 0};
    case Grown::observations: return {1, 10, n, 10};
    case Grown::systems: return {0, 0, 0, n};
    case Grown::all: return {std::max(1, n / 10), n, n, n};
    }
    return {};
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

void OpenAndSaveGrowth(benchmark::State& state, Grown kind)
{
    auto prompt = std::make_shared<Zel::ScriptedPrompt>();
    Zel::SetPrompt(prompt);
    const std::vector<int> sizes{10, 100, 1000, 10000};
    std::vector<std::filesystem::path> paths;
    for (int n : sizes)
        paths.push_back(WriteRealTemplate(GrownSize(kind, n)));
    std::vector<std::vector<double>> seconds(sizes.size());
    const int rounds = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int r = 0; r < rounds; ++r) {
            for (std::size_t k = 0; k < sizes.size(); ++k) {
                const std::size_t i = r % 2 ? sizes.size() - 1 - k : k;
                auto saved = paths[i];
                saved.replace_extension(".saved.db");
                const Round round = OpenAndSaveOnce(paths[i], saved, *prompt);
                if (!round.error.empty()) {
                    state.SkipWithError(round.error.c_str());
                    return;
                }
                const std::string dropped = r == 0 ? tamsora_bench::DroppedRecords(tamsora_bench::ReadImage(paths[i]),
                                                                                   tamsora_bench::ReadImage(saved))
                                                   : std::string();
                if (!dropped.empty()) {
                    const std::string why = "the open dropped records (" + dropped + ")";
                    state.SkipWithError(why.c_str());
                    return;
                }
                seconds[i].push_back(round.cpuSeconds);
            }
        }
    }
    double rise = 0.0, previous = 0.0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const double n = sizes[i], median = Median(seconds[i]);
        const double perNLogN = median * 1e9 / (n * std::log2(n));
        const std::string at = std::to_string(sizes[i]);
        state.counters["ms_" + at] = median * 1e3;
        state.counters["ms_min_" + at] = *std::min_element(seconds[i].begin(), seconds[i].end()) * 1e3;
        state.counters["ms_max_" + at] = *std::max_element(seconds[i].begin(), seconds[i].end()) * 1e3;
        state.counters["ns_per_nlogn_" + at] = perNLogN;
        if (i > 0)
            rise = std::max(rise, perNLogN / previous);
        previous = perNLogN;
    }
    state.counters["growth"] = rise;
    state.counters["growth_target"] = 1.0;
    state.counters["value_ms"] = Median(seconds.back()) * 1e3;
    state.counters["value_min_ms"] = *std::min_element(seconds.back().begin(), seconds.back().end()) * 1e3;
    state.counters["value_max_ms"] = *std::max_element(seconds.back().begin(), seconds.back().end()) * 1e3;
    state.counters["target_ms"] = 100.0;
    state.SetLabel("CTamsoraDoc open + save, processor time|-");
    std::filesystem::remove_all(paths.front().parent_path());
}

// The largest templates of the tests: the recorded database (its save keeps the recorded
// blocks of the old file) and the program's default template.
void OpenAndSaveRecordedFixture(benchmark::State& state)
{
    // Saved to another file, a recorded database leaves its recorded events, and the records
    // tied to them, with the old file.
    OpenAndSaveFile(state, WriteFixture("recorded.db", fixture::RecordedDatabase()), 10.0, false);
}

void OpenAndSaveDefaultTemplate(benchmark::State& state)
{
    OpenAndSaveFile(state, WriteFixture("default-template.db",
                                        tamsora_bench::ReadImage(std::filesystem::path(TAMSORA_SOURCE_DIR) / "tests" /
                                                                 "data" / "document" / "default-template.db")));
}

void OpenOnly(benchmark::State& state)
{
    Zel::SetPrompt(std::make_shared<Zel::ScriptedPrompt>());
    const auto path = WriteRealTemplate(SizeOf(state));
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
    const auto path = WriteRealTemplate(SizeOf(state));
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

using tamsora_bench::maximum_of, tamsora_bench::minimum_of;

BENCHMARK(OpenAndSave)
    ->Args({200, 2000, 2000, 2000})
    ->Args({1000, 10000, 10000, 10000})
    ->UseManualTime()
    ->Repetitions(9)
    ->ComputeStatistics("min", minimum_of)
    ->ComputeStatistics("max", maximum_of)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(OpenAndSaveWallClock)
    ->Args({1000, 10000, 10000, 10000})
    ->UseManualTime()
    ->Repetitions(9)
    ->ComputeStatistics("min", minimum_of)
    ->ComputeStatistics("max", maximum_of)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(OpenAndSaveRecordedFixture)
    ->UseManualTime()
    ->Repetitions(9)
    ->ComputeStatistics("min", minimum_of)
    ->ComputeStatistics("max", maximum_of)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(OpenAndSaveDefaultTemplate)
    ->UseManualTime()
    ->Repetitions(9)
    ->ComputeStatistics("min", minimum_of)
    ->ComputeStatistics("max", maximum_of)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(OpenOnly)->Args({1000, 10000, 10000, 10000})->Unit(benchmark::kMillisecond);
BENCHMARK(SaveOnly)->Args({1000, 10000, 10000, 10000})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenAndSaveGrowth, objects, Grown::objects)->Arg(7)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenAndSaveGrowth, nodes, Grown::nodes)->Arg(7)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenAndSaveGrowth, observations, Grown::observations)
    ->Arg(7)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenAndSaveGrowth, systems, Grown::systems)->Arg(7)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenAndSaveGrowth, all, Grown::all)->Arg(7)->Iterations(1)->Unit(benchmark::kMillisecond);
// With --write-template=PATH: writes the template of the largest row (10,000 systems of every
// kind with their nodes and observations on 1,000 objects) to PATH for the program's start, and
// runs no benchmark.
int main(int argc, char** argv)
{
    const std::string_view option = "--write-template=";
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]).substr(0, option.size()) == option) {
            const fixture::Bytes image = tamsora_bench::RealTemplate({1000, 10000, 10000, 10000});
            std::ofstream out(argv[i] + option.size(), std::ios::binary);
            out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
            return out ? 0 : 1;
        }
    return tamsora_bench::run_main(argc, argv);
}
