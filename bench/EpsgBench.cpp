// The EPSG dataset: a system's WKT by code and a transformation search between two codes, next
// to PROJ's proj_create_from_database and proj_create_operations in one process; the reader's
// start-up (catalogues loaded once).

#include "geodesy-lib/epsg/dataset/EpsgDatasetReader.h"

#include <benchmark/benchmark.h>

#ifdef TAMSORA_HAVE_PROJ
#include <proj.h>
#endif

#include <array>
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

void crs_wkt_by_code(benchmark::State& state)
{
    epsg_dataset_reader& reader = shared_reader();
    std::size_t i = 0;
    for (auto _ : state) {
        std::string errors;
        benchmark::DoNotOptimize(reader.crs_to_wkt(systems[i++ % systems.size()], true, 0, errors));
    }
}
BENCHMARK(crs_wkt_by_code)->Unit(benchmark::kMicrosecond);

void crs_wkt_of(benchmark::State& state)
{
    epsg_dataset_reader& reader = shared_reader();
    for (auto _ : state) {
        std::string errors;
        benchmark::DoNotOptimize(reader.crs_to_wkt(state.range(0), true, 0, errors));
    }
}
BENCHMARK(crs_wkt_of)->Arg(4326)->Arg(28992)->Arg(7415)->Arg(2154)->Unit(benchmark::kMicrosecond);

// Every call on a system not written before: the dataset's queries, not the reader's cache of texts.
void crs_wkt_first_call(benchmark::State& state)
{
    static epsg_dataset_reader reader(TAMSORA_EPSG_DATASET);
    std::vector<epsg_code> codes;
    for (epsg_code code = 2000; codes.size() < 3000 && code < 33000; ++code)
        if (reader.is_projected_crs(code) || reader.is_geographic_crs(code))
            codes.push_back(code);
    std::size_t i = 0;
    for (auto _ : state) {
        std::string errors;
        benchmark::DoNotOptimize(reader.crs_to_wkt(codes[i++ % codes.size()], true, 0, errors));
    }
}
BENCHMARK(crs_wkt_first_call)->Iterations(3000)->Unit(benchmark::kMicrosecond);

void transformation_search(benchmark::State& state)
{
    epsg_dataset_reader& reader = shared_reader();
    for (auto _ : state) {
        std::string version;
        benchmark::DoNotOptimize(reader.find_transformation(4230, 4326, 0, 1, version));
    }
}
BENCHMARK(transformation_search)->Unit(benchmark::kMicrosecond);

#ifdef TAMSORA_HAVE_PROJ
void proj_crs_from_database(benchmark::State& state)
{
    PJ_CONTEXT* context = proj_context_create();
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string code = std::to_string(systems[i++ % systems.size()]);
        PJ* crs = proj_create_from_database(context, "EPSG", code.c_str(), PJ_CATEGORY_CRS, false, nullptr);
        benchmark::DoNotOptimize(proj_as_wkt(context, crs, PJ_WKT1_GDAL, nullptr));
        proj_destroy(crs);
    }
    proj_context_destroy(context);
}
BENCHMARK(proj_crs_from_database)->Unit(benchmark::kMicrosecond);

void proj_crs_first_call(benchmark::State& state)
{
    epsg_dataset_reader& reader = shared_reader();
    std::vector<std::string> codes;
    for (epsg_code code = 2000; codes.size() < 3000 && code < 33000; ++code)
        if (reader.is_projected_crs(code) || reader.is_geographic_crs(code))
            codes.push_back(std::to_string(code));
    PJ_CONTEXT* context = proj_context_create();
    std::size_t i = 0;
    for (auto _ : state) {
        PJ* crs = proj_create_from_database(context, "EPSG", codes[i++ % codes.size()].c_str(), PJ_CATEGORY_CRS,
                                            false, nullptr);
        benchmark::DoNotOptimize(proj_as_wkt(context, crs, PJ_WKT1_GDAL, nullptr));
        proj_destroy(crs);
    }
    proj_context_destroy(context);
}
BENCHMARK(proj_crs_first_call)->Iterations(3000)->Unit(benchmark::kMicrosecond);

void proj_operations_search(benchmark::State& state)
{
    PJ_CONTEXT* context = proj_context_create();
    PJ* source = proj_create_from_database(context, "EPSG", "4230", PJ_CATEGORY_CRS, false, nullptr);
    PJ* target = proj_create_from_database(context, "EPSG", "4326", PJ_CATEGORY_CRS, false, nullptr);
    for (auto _ : state) {
        PJ_OPERATION_FACTORY_CONTEXT* factory = proj_create_operation_factory_context(context, nullptr);
        PJ_OBJ_LIST* list = proj_create_operations(context, source, target, factory);
        benchmark::DoNotOptimize(proj_list_get_count(list));
        proj_list_destroy(list);
        proj_operation_factory_context_destroy(factory);
    }
    proj_destroy(source);
    proj_destroy(target);
    proj_context_destroy(context);
}
BENCHMARK(proj_operations_search)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
