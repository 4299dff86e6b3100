// The geodesy kernel next to PROJ on the same random points, the two alternated in one process
// (PeerComparison.h): transverse Mercator, Mercator and geocentric both ways on arrays of 1e6
// points, and the transverse Mercator point by point on both sides.

#include "PeerComparison.h"
#include "ProjPipeline.h"

#include "geodesy-lib/operations/Geocentric.h"
#include "geodesy-lib/projections/Mercator.h"
#include "geodesy-lib/projections/TransverseMercator.h"

#include <memory>
#include <numbers>
#include <string>
#include <random>
#include <vector>

using namespace Zel::geo2;
using tamsora_bench::proj_array;
using tamsora_bench::proj_direction;
using tamsora_bench::seconds_of;

namespace {

// Times the project's projections and geocentric conversions against equivalent PROJ definitions
// on one shared set of a million random points. The set is built at the first call of data(),
// where the forward transforms also produce the inputs of the inverse cases, so both sides invert
// identical coordinates. register_all() pairs a closure for each side with a target ratio, and
// main() then hands over to the benchmark runner. Both sides of a pair write the same output
// array, which works because they run one after the other and neither relies on what the other
// left.
constexpr std::size_t point_count = 1000000;
constexpr double deg = std::numbers::pi / 180.0;

struct data_set {
    std::vector<point3d> geographic;  // UTM zone 31, radians
    std::vector<point3d> utm;         // the same points in zone 31
    std::vector<point3d> mercator;
    std::vector<point3d> geocentric;
    std::vector<point3d> output;
};

const transverse_mercator& zone31()
{
    // These are the constants PROJ derives from +zone=31: the central meridian is 31 * 6 - 183 = 3
    // degrees, with false easting 500000 m and scale 0.9996. The false northing is 0 on both
    // sides, so points south of the equator get negative northings.
    static const transverse_mercator tm(datum_ellipsoid::wgs_84(), {3 * deg, 0.0}, {500000.0, 0.0}, 0.9996);
    return tm;
}

const mercator& world_mercator()
{
    static const mercator m(datum_ellipsoid::wgs_84(), {0.0, 0.0}, {0.0, 0.0}, 1.0);
    return m;
}

const geographic_to_geocentric& to_geocentric()
{
    static const geographic_to_geocentric g(datum_ellipsoid::wgs_84());
    return g;
}

data_set& data()
{
    // Built once at a fixed address, so the closures can hold pointers to its vectors until the
    // program ends.
    static data_set d = [] {
        data_set s;
        std::mt19937_64 random(42);
        // Longitudes 0 to 6 are the full width of zone 31. The latitudes are UTM's range, which
        // also keeps the Mercator cases off the poles, where the northing is infinite.
        std::uniform_real_distribution<double> lon(0.0, 6.0), lat(-80.0, 84.0), height(-100.0, 3000.0);
        s.geographic.resize(point_count);
        for (auto& p : s.geographic)
            p = {lon(random) * deg, lat(random) * deg, height(random)};
        // forward_array() gets a raw pointer and a count, so each target must have its full size
        // before the calls below.
        s.utm.resize(point_count);
        s.mercator.resize(point_count);
        s.geocentric.resize(point_count);
        s.output.resize(point_count);
        zone31().forward_array(s.geographic.data(), s.utm.data(), point_count);
        world_mercator().forward_array(s.geographic.data(), s.mercator.data(), point_count);
        to_geocentric().forward_array(s.geographic.data(), s.geocentric.data(), point_count);
        return s;
    }();
    return d;
}

tamsora_bench::timed_side ours_array(std::shared_ptr<const transform> t, const std::vector<point3d>* input)
{
    // The shared_ptr keeps the transform alive inside the closure, while input is a plain pointer
    // and must outlive it. data() is fetched before the clock starts.
    return [t, input] {
        data_set& d = data();
        const double s = seconds_of([&] { t->forward_array(input->data(), d.output.data(), point_count); });
        benchmark::DoNotOptimize(d.output.data());
        return s;
    };
}

constexpr const char* utm31 = "+proj=utm +zone=31 +ellps=WGS84";
constexpr const char* merc = "+proj=merc +ellps=WGS84";
constexpr const char* cart = "+proj=cart +ellps=WGS84";
const std::string proj_name = "PROJ";

void register_all()
{
    // Fills the points before anything is registered: proj_per_point() reads the first input point
    // as soon as it is called, so empty vectors would not do.
    data_set& d = data();
    auto tm = std::make_shared<transverse_mercator>(zone31());
    auto tm_back = std::make_shared<reverse_transverse_mercator>(zone31());
    auto m = std::make_shared<mercator>(world_mercator());
    auto m_back = std::make_shared<reverse_mercator>(world_mercator());
    auto g = std::make_shared<geographic_to_geocentric>(datum_ellipsoid::wgs_84());
    auto g_back = std::make_shared<geocentric_to_geographic>(datum_ellipsoid::wgs_84());

    // The number is the target ratio, ours over PROJ: with 0.4, if PROJ needs 100 ms the project
    // may take at most 40 ms.
    tamsora_bench::register_comparison({"transverse Mercator forward, UTM 31N, 1e6 points", "transverse_mercator",
                                        proj_name + " utm", 0.4, ours_array(tm, &d.geographic),
                                        proj_array(utm31, proj_direction::forward, &d.geographic, &d.output)});
    tamsora_bench::register_comparison(
        {"transverse Mercator inverse, UTM 31N, 1e6 points", "reverse_transverse_mercator", proj_name + " utm", 0.25,
         ours_array(tm_back, &d.utm), proj_array(utm31, proj_direction::inverse, &d.utm, &d.output)});
    tamsora_bench::register_comparison(
        {"transverse Mercator forward, UTM 31N, 1e6 points one by one", "transverse_mercator::forward",
         proj_name + " proj_trans", 1.0,
         [tm] {
             data_set& dd = data();
             // Calls go through the base class, one per point, to set against one proj_trans call
             // per point on the other side.
             const transform& t = *tm;
             const double s = seconds_of([&] {
                 for (std::size_t i = 0; i < point_count; ++i)
                     dd.output[i] = t.forward(dd.geographic[i]);
             });
             benchmark::DoNotOptimize(dd.output.data());
             return s;
         },
         tamsora_bench::proj_per_point(utm31, proj_direction::forward, &d.geographic, &d.output)});
    tamsora_bench::register_comparison({"Mercator forward, 1e6 points", "mercator", proj_name + " merc", 0.6,
                                        ours_array(m, &d.geographic),
                                        proj_array(merc, proj_direction::forward, &d.geographic, &d.output)});
    tamsora_bench::register_comparison({"Mercator inverse, 1e6 points", "reverse_mercator", proj_name + " merc", 0.7,
                                        ours_array(m_back, &d.mercator),
                                        proj_array(merc, proj_direction::inverse, &d.mercator, &d.output)});
    tamsora_bench::register_comparison({"geographic to geocentric, 1e6 points", "geographic_to_geocentric",
                                        proj_name + " cart", 0.7, ours_array(g, &d.geographic),
                                        proj_array(cart, proj_direction::forward, &d.geographic, &d.output)});
    tamsora_bench::register_comparison({"geocentric to geographic, 1e6 points", "geocentric_to_geographic",
                                        proj_name + " cart", 0.7, ours_array(g_back, &d.geocentric),
                                        proj_array(cart, proj_direction::inverse, &d.geocentric, &d.output)});
}

}  // namespace

int main(int argc, char** argv)
{
    // Registration comes first because the runner executes what is registered by then; the points
    // are therefore generated even when a filter selects few cases.
    register_all();
    return tamsora_bench::run_main(argc, argv);
}
