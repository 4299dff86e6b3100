// Time-range walk over the observation chain of a synthetic recorded database
// of about 1 GB, against reading the same file sequentially, and the write-back of
// the whole database, which leaves the recorded data in place.
#include "database/file/BlockFileQueries.h"
#include "database/file/DatabaseContainers.h"
#include "foundation/bytes/LittleEndian.h"
#include "database/records/HdrList.h"
#include "database/codesets/HeaderRecordSizes.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

namespace le = Zel::le;

constexpr std::uint64_t kRecords = 1ull << 30 >> 6;  // 64-byte extended records: 1 GiB
constexpr std::size_t kRecordSize = 64;

// The database file, removed at exit and on the usual termination signals.
char g_path[4096];

void RemoveDatabase()
{
    if (g_path[0])
        ::unlink(g_path);
}

extern "C" void RemoveDatabaseOnSignal(int signal)
{
    RemoveDatabase();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

const std::string& DatabasePath()
{
    static const std::string path = [] {
        const std::string p =
            (std::filesystem::temp_directory_path() / ("recorded-bench-" + std::to_string(::getpid()) + ".db"))
                .string();
        std::strncpy(g_path, p.c_str(), sizeof g_path - 1);
        std::ofstream out(p, std::ios::binary);
        auto put = [&](std::int32_t v) {
            std::uint8_t b[4];
            le::SetI32(b, 0, v);
            out.write(reinterpret_cast<const char*>(b), 4);
        };
        // Block 33 with the header records 151 (version) and 125 (linked to record 0).
        const int size151 = GetHeaderRecordSize(151), size125 = GetHeaderRecordSize(125);
        put(2);
        put(33);
        put((13 + size151) + (13 + size125));
        for (auto [id, size, link] : {std::tuple{151, size151, -1}, std::tuple{125, size125, 0}}) {
            put(size);
            out.put(0);
            put(id);
            std::vector<char> data(static_cast<std::size_t>(size), 0);
            if (id == 151) {
                le::SetU32(std::span(reinterpret_cast<std::uint8_t*>(data.data()), data.size()), 0, 700);
                le::SetU32(std::span(reinterpret_cast<std::uint8_t*>(data.data()), data.size()), 4, 18);
            }
            out.write(data.data(), size);
            put(link);
        }
        put(7);
        put(static_cast<std::int32_t>(kRecords * kRecordSize));
        std::vector<std::uint8_t> chunk(kRecordSize * 4096);
        for (std::uint64_t i = 0; i < kRecords; i += 4096) {
            for (std::uint64_t k = 0; k < 4096; ++k) {
                std::span<std::uint8_t> r(chunk.data() + k * kRecordSize, kRecordSize);
                const std::uint64_t n = i + k;
                le::SetI32(r, 0, n + 1 < kRecords ? static_cast<std::int32_t>((n + 1) * kRecordSize) : -1);
                le::SetI32(r, 4, static_cast<std::int32_t>(n));
                le::SetI32(r, 48, 9000);
                le::SetF64(r, 56, static_cast<double>(n % 86400));
            }
            out.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
        }
        return p;
    }();
    return path;
}

void SequentialRead(benchmark::State& state)
{
    std::vector<char> buffer(1 << 20);
    for (auto _ : state) {
        std::FILE* f = std::fopen(DatabasePath().c_str(), "rb");
        std::size_t total = 0, n = 0;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0)
            total += n;
        std::fclose(f);
        benchmark::DoNotOptimize(total);
        state.SetBytesProcessed(state.bytes_processed() + static_cast<std::int64_t>(total));
    }
}

void ObservationTimeRange(benchmark::State& state)
{
    CZELFile file;
    file.Open(DatabasePath(), Zel::File::modeRead);
    CHdrList header;
    header.Read(file);
    for (auto _ : state) {
        std::int32_t first = 0, last = 0;
        SYSTEMTIME t1{}, t2{};
        GetObservationTimeRange(file, header, first, t1, last, t2);
        if (last != static_cast<std::int32_t>(kRecords - 1))
            state.SkipWithError("walk ended early");
        state.SetBytesProcessed(state.bytes_processed() + static_cast<std::int64_t>(file.GetLength()));
    }
}

// Opens the recorded database, reads every list and writes the database back. The
// recorded data stays where it is: only the blocks before it are retired and the
// lists are written behind it, so the time does not grow with the recorded data.
// The bytes processed are the file's length.
void WriteBack(benchmark::State& state)
{
    const std::string& path = DatabasePath();
    std::uint64_t length = std::filesystem::file_size(path);
    for (auto _ : state) {
        CZELContainer database;
        if (!database.Load(path, true) || !database.Save(path, false)) {
            state.SkipWithError("write back failed");
            break;
        }
        state.SetBytesProcessed(state.bytes_processed() + static_cast<std::int64_t>(length));
    }
    // The recorded data is untouched: the walk still reaches the last record.
    CZELFile file;
    file.Open(path, Zel::File::modeRead);
    CHdrList header;
    header.Read(file);
    std::int32_t first = 0, last = 0;
    SYSTEMTIME t1{}, t2{};
    GetObservationTimeRange(file, header, first, t1, last, t2);
    if (last != static_cast<std::int32_t>(kRecords - 1))
        state.SkipWithError("recorded data changed by the write-back");
    length = std::filesystem::file_size(path);
    state.counters["file_MiB"] = static_cast<double>(length) / (1 << 20);
}

BENCHMARK(SequentialRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ObservationTimeRange)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(WriteBack)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    std::atexit(RemoveDatabase);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        std::signal(signal, RemoveDatabaseOnSignal);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    RemoveDatabase();
    return 0;
}
