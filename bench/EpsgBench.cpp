// The EPSG dataset: a system's WKT by code, on the first call and cached, and a transformation
// search between two codes, next to PROJ's proj_create_from_database and proj_create_operations,
// the two alternated in one process (PeerComparison.h); the reader's start-up (catalogues loaded
// once) alone.

#include "PeerComparison.h"

#include "geodesy-lib/epsg/dataset/EpsgDatasetReader.h"

#ifdef TAMSORA_HAVE_PROJ
#include <proj.h>
#endif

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

// Systems read once each by a reader opened for the round (its text cache empty): the dataset's
// queries. The peer builds the same systems from its database in a context created for the
// round (its object cache empty).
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

tamsora_bench::timed_side ours_wkt(const std::vector<epsg_code>& codes, int passes, bool fresh_reader)
{
    return [&codes, passes, fresh_reader] {
        std::unique_ptr<epsg_dataset_reader> fresh;
        if (fresh_reader)
            fresh = std::make_unique<epsg_dataset_reader>(TAMSORA_EPSG_DATASET);
        epsg_dataset_reader& reader = fresh ? *fresh : shared_reader();
        return tamsora_bench::seconds_of([&] {
            for (int pass = 0; pass < passes; ++pass)
                for (const epsg_code code : codes) {
                    std::string errors;
                    benchmark::DoNotOptimize(reader.crs_to_wkt(code, true, 0, errors));
                }
        });
    };
}

tamsora_bench::timed_side proj_wkt(const std::vector<epsg_code>& codes, int passes, bool fresh_context)
{
#ifdef TAMSORA_HAVE_PROJ
    auto shared = std::shared_ptr<PJ_CONTEXT>(proj_context_create(), proj_context_destroy);
    return [&codes, passes, fresh_context, shared] {
        std::shared_ptr<PJ_CONTEXT> context =
            fresh_context ? std::shared_ptr<PJ_CONTEXT>(proj_context_create(), proj_context_destroy) : shared;
        std::vector<std::string> texts;
        for (const epsg_code code : codes)
            texts.push_back(std::to_string(code));
        return tamsora_bench::seconds_of([&] {
            for (int pass = 0; pass < passes; ++pass)
                for (const std::string& code : texts) {
                    PJ* crs = proj_create_from_database(context.get(), "EPSG", code.c_str(), PJ_CATEGORY_CRS, false,
                                                        nullptr);
                    benchmark::DoNotOptimize(proj_as_wkt(context.get(), crs, PJ_WKT1_GDAL, nullptr));
                    proj_destroy(crs);
                }
        });
    };
#else
    return {};
#endif
}

const std::vector<epsg_code>& common_codes()
{
    static const std::vector<epsg_code> codes(systems.begin(), systems.end());
    return codes;
}

void register_all()
{
    tamsora_bench::register_comparison({"EPSG system WKT, first call (300 systems, each once)",
                                        "epsg_dataset_reader::crs_to_wkt", "PROJ proj_create_from_database + WKT1",
                                        1.0, ours_wkt(first_call_codes(), 1, true),
                                        proj_wkt(first_call_codes(), 1, true)});
    tamsora_bench::register_comparison({"EPSG system WKT, cached (6 systems asked again and again)",
                                        "epsg_dataset_reader::crs_to_wkt", "PROJ proj_create_from_database + WKT1",
                                        1.0, ours_wkt(common_codes(), 200, false), proj_wkt(common_codes(), 200, false)});
#ifdef TAMSORA_HAVE_PROJ
    auto context = std::shared_ptr<PJ_CONTEXT>(proj_context_create(), proj_context_destroy);
    tamsora_bench::timed_side peer = [context] {
        PJ* source = proj_create_from_database(context.get(), "EPSG", "4230", PJ_CATEGORY_CRS, false, nullptr);
        PJ* target = proj_create_from_database(context.get(), "EPSG", "4326", PJ_CATEGORY_CRS, false, nullptr);
        const double s = tamsora_bench::seconds_of([&] {
            for (int i = 0; i < 20; ++i) {
                PJ_OPERATION_FACTORY_CONTEXT* factory = proj_create_operation_factory_context(context.get(), nullptr);
                PJ_OBJ_LIST* list = proj_create_operations(context.get(), source, target, factory);
                benchmark::DoNotOptimize(proj_list_get_count(list));
                proj_list_destroy(list);
                proj_operation_factory_context_destroy(factory);
            }
        });
        proj_destroy(source);
        proj_destroy(target);
        return s;
    };
#else
    tamsora_bench::timed_side peer;
#endif
    tamsora_bench::register_comparison({"transformation search ED50 to WGS 84, cached (asked again and again)",
                                        "epsg_dataset_reader::find_transformation", "PROJ proj_create_operations",
                                        1.0,
                                        [] {
                                            epsg_dataset_reader& reader = shared_reader();
                                            return tamsora_bench::seconds_of([&] {
                                                for (int i = 0; i < 20; ++i) {
                                                    std::string version;
                                                    benchmark::DoNotOptimize(
                                                        reader.find_transformation(4230, 4326, 0, 1, version));
                                                }
                                            });
                                        },
                                        peer});
}

}  // namespace

int main(int argc, char** argv)
{
    register_all();
    return tamsora_bench::run_main(argc, argv);
}
