// Scanning a typical projected-system WKT and building its tree, next to PROJ's proj_create
// from the same text, in one process.

#include "geodesy-lib/definitions/wkt/ConstWktObject.h"
#include "geodesy-lib/definitions/wkt/WktObject.h"

#include <benchmark/benchmark.h>

#ifdef TAMSORA_HAVE_PROJ
#include <proj.h>
#endif

#include <string>

using namespace Zel::geo2::wkt;

namespace {

// projinfo EPSG:32631 -o WKT1_GDAL --single-line (PROJ 9.1.1).
const std::string utm31 =
    "PROJCS[\"WGS 84 / UTM zone 31N\",GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,"
    "298.257223563,AUTHORITY[\"EPSG\",\"7030\"]],AUTHORITY[\"EPSG\",\"6326\"]],PRIMEM[\"Greenwich\",0,"
    "AUTHORITY[\"EPSG\",\"8901\"]],UNIT[\"degree\",0.0174532925199433,AUTHORITY[\"EPSG\",\"9122\"]],"
    "AUTHORITY[\"EPSG\",\"4326\"]],PROJECTION[\"Transverse_Mercator\"],PARAMETER[\"latitude_of_origin\",0],"
    "PARAMETER[\"central_meridian\",3],PARAMETER[\"scale_factor\",0.9996],PARAMETER[\"false_easting\",500000],"
    "PARAMETER[\"false_northing\",0],UNIT[\"metre\",1,AUTHORITY[\"EPSG\",\"9001\"]],AXIS[\"Easting\",EAST],"
    "AXIS[\"Northing\",NORTH],AUTHORITY[\"EPSG\",\"32631\"]]";

void scan_only(benchmark::State& state)
{
    wkt_scanner scanner({token_white_space, token_comma, token_open_quote, token_close_quote});
    for (auto _ : state)
        benchmark::DoNotOptimize(scanner.scan(utm31));
}
BENCHMARK(scan_only);

void editable_tree(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(wkt_object(utm31));
}
BENCHMARK(editable_tree);

void editable_tree_checked(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(wkt_object::read(utm31));
}
BENCHMARK(editable_tree_checked);

void read_only_view(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(const_wkt_object(utm31));
}
BENCHMARK(read_only_view);

#ifdef TAMSORA_HAVE_PROJ
void proj_create_from_wkt(benchmark::State& state)
{
    PJ_CONTEXT* context = proj_context_create();
    for (auto _ : state) {
        PJ* crs = proj_create(context, utm31.c_str());
        benchmark::DoNotOptimize(crs);
        proj_destroy(crs);
    }
    proj_context_destroy(context);
}
BENCHMARK(proj_create_from_wkt);
#endif

}  // namespace

BENCHMARK_MAIN();
