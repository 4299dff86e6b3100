// The EPSG dataset: a system's WKT by code on the first call, next to PROJ's
// proj_create_from_database, the two alternated in one process (PeerComparison.h); the reader's
// start-up (catalogues loaded once) alone. Calls served from the reader's caches (a system's WKT
// asked again, a transformation search repeated) are absolute times per call: a peer that
// computes every call afresh is no measure for a cache.

#include "PeerComparison.h"

#include "geodesy-lib/epsg/dataset/EpsgDatasetReader.h"

#ifdef TAMSORA_HAVE_PROJ
#include <proj.h>
#endif

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

using namespace Zel::geo2;

namespace {

const std::array<int, 6> systems{4326, 28992, 32631, 27700, 7415, 2154};

epsg_dataset_reader& shared_reader()
{
    static epsg_dataset_reader reader(TAMSORA_EPSG_DATASET);
    return reader;
}

void reader_start_up(benchmark::State& state)
{
    for (auto _ : state) {
        epsg_dataset_reader reader(TAMSORA_EPSG_DATASET);
        benchmark::DoNotOptimize(reader.is_loaded());
    }
}
BENCHMARK(reader_start_up)->Unit(benchmark::kMillisecond);

// Systems read once each by a reader opened for the round (its text cache empty): the reader's
// start-up and the dataset's queries. The peer builds the same systems from its database in a
// context created for the round (its object cache empty), its creation timed too.
const std::vector<epsg_code>& first_call_codes()
{
    static const std::vector<epsg_code> codes = [] {
        epsg_dataset_reader reader(TAMSORA_EPSG_DATASET);
        std::vector<epsg_code> v;
        for (epsg_code code = 2000; v.size() < 300 && code < 33000; code += 7)
            if (reader.is_projected_crs(code) || reader.is_geographic_crs(code))
                v.push_back(code);
        return v;
    }();
    return codes;
}

tamsora_bench::timed_side ours_wkt(const std::vector<epsg_code>& codes)
{
    return [&codes] {
        return tamsora_bench::seconds_of([&] {
            epsg_dataset_reader reader(TAMSORA_EPSG_DATASET);
            for (const epsg_code code : codes) {
                std::string errors;
                benchmark::DoNotOptimize(reader.crs_to_wkt(code, true, 0, errors));
            }
        });
    };
}

tamsora_bench::timed_side proj_wkt(const std::vector<epsg_code>& codes)
{
#ifdef TAMSORA_HAVE_PROJ
    return [&codes] {
        std::vector<std::string> texts;
        for (const epsg_code code : codes)
            texts.push_back(std::to_string(code));
        return tamsora_bench::seconds_of([&] {
            PJ_CONTEXT* context = proj_context_create();
            for (const std::string& code : texts) {
                PJ* crs = proj_create_from_database(context, "EPSG", code.c_str(), PJ_CATEGORY_CRS, false, nullptr);
                benchmark::DoNotOptimize(proj_as_wkt(context, crs, PJ_WKT1_GDAL, nullptr));
                proj_destroy(crs);
            }
            proj_context_destroy(context);
        });
    };
#else
    return {};
#endif
}

double Minimum(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double Maximum(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

// Time per call of `call`, after one call that fills the caches; value_ms gives the row of
// scripts/bench's table (no target: a cache has no peer here).
template <typename F>
void per_call(benchmark::State& state, const char* label, int calls, F&& call)
{
    call();
    double total = 0.0;
    for (auto _ : state) {
        const double seconds = tamsora_bench::seconds_of([&] {
            for (int i = 0; i < calls; ++i)
                call();
        });
        state.SetIterationTime(seconds);
        total += seconds;
    }
    if (state.iterations() > 0)
        state.counters["value_ms"] = total / static_cast<double>(state.iterations()) / calls * 1e3;
    state.SetLabel(label);
}

// The six systems asked again and again.
void cached_system_wkt(benchmark::State& state)
{
    epsg_dataset_reader& reader = shared_reader();
    per_call(state, "epsg_dataset_reader::crs_to_wkt|-", static_cast<int>(systems.size()), [&reader, i = 0]() mutable {
        std::string errors;
        benchmark::DoNotOptimize(
            reader.crs_to_wkt(systems[static_cast<std::size_t>(i++) % systems.size()], true, 0, errors));
    });
}
BENCHMARK(cached_system_wkt)
    ->Name("EPSG system WKT, cached (6 systems asked again and again), per call")
    ->UseManualTime()
    ->Repetitions(5)
    ->ComputeStatistics("min", Minimum)
    ->ComputeStatistics("max", Maximum)
    ->Unit(benchmark::kMicrosecond);

void cached_transformation_search(benchmark::State& state)
{
    epsg_dataset_reader& reader = shared_reader();
    per_call(state, "epsg_dataset_reader::find_transformation|-", 20, [&reader] {
        std::string version;
        benchmark::DoNotOptimize(reader.find_transformation(4230, 4326, 0, 1, version));
    });
}
BENCHMARK(cached_transformation_search)
    ->Name("transformation search ED50 to WGS 84, cached (asked again and again), per call")
    ->UseManualTime()
    ->Repetitions(5)
    ->ComputeStatistics("min", Minimum)
    ->ComputeStatistics("max", Maximum)
    ->Unit(benchmark::kMicrosecond);

void register_all()
{
    tamsora_bench::register_comparison(
        {"EPSG system WKT, first call (300 systems, each once, reader or context created)",
         "epsg_dataset_reader::crs_to_wkt", "PROJ proj_create_from_database + WKT1", 1.0, ours_wkt(first_call_codes()),
         proj_wkt(first_call_codes())});
}

}  // namespace

int main(int argc, char** argv)
{
    register_all();
    return tamsora_bench::run_main(argc, argv);
}
