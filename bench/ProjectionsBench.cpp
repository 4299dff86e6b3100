// The conic, azimuthal, oblique and cylindrical projections next to PROJ's same method on the
// same random points, on arrays, the two alternated in one process (PeerComparison.h).

#include "geodesy-lib/projections/Albers.h"
#include "geodesy-lib/projections/Cassini.h"
#include "geodesy-lib/projections/EquidistantCylindrical.h"
#include "geodesy-lib/projections/HotineObliqueMercator.h"
#include "geodesy-lib/projections/LambertAzimuthal.h"
#include "geodesy-lib/projections/LambertConic.h"
#include "geodesy-lib/projections/NewZealandMapGrid.h"
#include "geodesy-lib/projections/ObliqueStereographic.h"
#include "geodesy-lib/projections/PolarStereographic.h"
#include "geodesy-lib/projections/Polyconic.h"
#include "geodesy-lib/projections/TangentPlane.h"

#include "ProjPipeline.h"

#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

using namespace Zel::geo2;

namespace {

// Times eleven projections, forward and inverse, against PROJ. methods() is the table that drives
// it all: each entry holds a factory for the project's projection, the equivalent PROJ definition
// and the area to draw points from. register_all() walks the table and registers closures that
// hold pointers into data sets which are still empty; data() fills a set when one of its cases
// first runs. A method excluded by a filter therefore costs no points and no memory for them.
constexpr std::size_t point_count = 1000000;
constexpr double deg = std::numbers::pi / 180.0;

// make and proj must describe the same projection, or the two sides time different work. The
// bounds are in degrees. The name is the key of the data set and is compared in target_of(), so it
// must be unique, and renaming an entry can change its target.
struct method {
    const char* name;
    std::function<std::unique_ptr<map_projection>()> make;
    const char* proj;
    double west, east, south, north;
};

const datum_ellipsoid& grs()
{
    static const datum_ellipsoid e = datum_ellipsoid::grs_1980();
    return e;
}

const std::vector<method>& methods()
{
    // Static because the registered closures keep references to the entries. In the factories a
    // coordinate_pair has longitude first and angles in radians, while the PROJ strings use
    // degrees: {3 * deg, 46.5 * deg} corresponds to +lon_0=3 +lat_0=46.5.
    static const std::vector<method> list = {
        {"Lcc2sp",
         [] {
             return std::make_unique<lambert_conic_conformal_2sp>(grs(), coordinate_pair{3 * deg, 46.5 * deg},
                                                                  coordinate_pair{700000.0, 6600000.0}, 1.0, 49 * deg,
                                                                  44 * deg);
         },
         "+proj=lcc +lat_0=46.5 +lon_0=3 +lat_1=49 +lat_2=44 +x_0=700000 +y_0=6600000 +ellps=GRS80", -5, 10, 41, 52},
        {"Albers",
         [] {
             return std::make_unique<albers_equal_area>(grs(), coordinate_pair{-96 * deg, 23 * deg},
                                                        coordinate_pair{0.0, 0.0}, 1.0, 29.5 * deg, 45.5 * deg);
         },
         "+proj=aea +lat_0=23 +lon_0=-96 +lat_1=29.5 +lat_2=45.5 +ellps=GRS80", -125, -67, 24, 50},
        {"Hotine",
         [] {
             // Variant B puts the false coordinates at the projection centre, which is what omerc
             // does without +no_uoff. The two angles are the azimuth of the initial line (+alpha)
             // and the rectified grid angle (+gamma), in that order.
             return std::make_unique<hotine_oblique_mercator>(
                 grs(), hotine_oblique_mercator::variant_b, coordinate_pair{115 * deg, 4 * deg},
                 coordinate_pair{590476.87, 442857.65}, 0.99984, 53.3158 * deg, 53.1301 * deg);
         },
         "+proj=omerc +lat_0=4 +lonc=115 +alpha=53.3158 +gamma=53.1301 +k=0.99984 +x_0=590476.87 +y_0=442857.65 "
         "+ellps=GRS80",
         109, 120, 0, 8},
        {"Cassini",
         [] {
             return std::make_unique<cassini_soldner>(grs(), coordinate_pair{-61.33 * deg, 10.44 * deg},
                                                      coordinate_pair{430000.0, 325000.0}, 1.0);
         },
         "+proj=cass +lat_0=10.44 +lon_0=-61.33 +x_0=430000 +y_0=325000 +ellps=GRS80", -63, -59, 9, 12},
        {"Polyconic",
         [] {
             return std::make_unique<american_polyconic>(grs(), coordinate_pair{-54 * deg, 0.0},
                                                         coordinate_pair{5000000.0, 10000000.0}, 1.0);
         },
         "+proj=poly +lat_0=0 +lon_0=-54 +x_0=5000000 +y_0=10000000 +ellps=GRS80", -74, -34, -34, 6},
        {"PolarStereo",
         [] {
             // The area runs up to the pole, which is the projection's origin, and covers all
             // longitudes.
             return std::make_unique<polar_stereographic>(grs(), coordinate_pair{0.0, 90 * deg},
                                                          coordinate_pair{2000000.0, 2000000.0}, 0.994);
         },
         "+proj=stere +lat_0=90 +lon_0=0 +k_0=0.994 +x_0=2000000 +y_0=2000000 +ellps=GRS80", -180, 180, 60, 90},
        {"ObliqueStereo",
         [] {
             // The PROJ counterpart is sterea, the double stereographic by way of a conformal
             // sphere, and not the stere of the polar entry.
             return std::make_unique<stereographic>(grs(), coordinate_pair{5.3876 * deg, 52.1562 * deg},
                                                    coordinate_pair{155000.0, 463000.0}, 0.9999079);
         },
         "+proj=sterea +lat_0=52.1562 +lon_0=5.3876 +k=0.9999079 +x_0=155000 +y_0=463000 +ellps=GRS80", 3, 8, 50, 54},
        {"Laea",
         [] {
             return std::make_unique<lambert_azimuthal_equal_area>(grs(), coordinate_pair{10 * deg, 52 * deg},
                                                                   coordinate_pair{4321000.0, 3210000.0}, 1.0);
         },
         "+proj=laea +lat_0=52 +lon_0=10 +x_0=4321000 +y_0=3210000 +ellps=GRS80", -10, 40, 35, 70},
        {"Nzmg",
         [] {
             // Takes International 1924 where the other ellipsoidal entries take GRS 1980, in line
             // with +ellps=intl in the definition.
             return std::make_unique<new_zealand_map_grid>(datum_ellipsoid::international_1924(),
                                                           coordinate_pair{173 * deg, -41 * deg},
                                                           coordinate_pair{2510000.0, 6023150.0}, 1.0);
         },
         "+proj=nzmg +lat_0=-41 +lon_0=173 +x_0=2510000 +y_0=6023150 +ellps=intl", 166, 179, -47, -34},
        {"EqcSpherical",
         [] {
             // The method's default radius is the Gaussian radius at the standard parallel (b on
             // the equator): PROJ's sphere of 6371007 m is given as the datum sphere.
             return std::make_unique<equidistant_cylindrical_spherical>(
                 datum_sphere("sphere", 6371007.0), coordinate_pair{0.0, 0.0}, 0.0, coordinate_pair{0.0, 0.0}, 1.0);
         },
         "+proj=eqc +R=6371007", -180, 180, -80, 80},
        {"TangentPlane",
         [] {
             // PROJ's topocentric step expects geocentric input, so its side needs a pipeline with
             // cart in front, whereas the project's class goes from geographic coordinates in one
             // call.
             return std::make_unique<tangent_plane>(grs(), coordinate_pair{4 * deg, 52 * deg},
                                                    coordinate_pair{0.0, 0.0}, 1.0, 0.0, 0.0);
         },
         "+proj=pipeline +step +proj=cart +ellps=GRS80 +step +proj=topocentric +ellps=GRS80 +lon_0=4 +lat_0=52", 3, 5,
         51, 53},
    };
    return list;
}

struct data_set {
    std::vector<point3d> geographic;
    std::vector<point3d> grid;
    std::vector<point3d> output;
    std::unique_ptr<map_projection> forward;
    std::unique_ptr<transform> reverse;
};

// The points of a method, made at its first use.
data_set& entry(const method& m)
{
    // A map does not move its elements when others are inserted, so the pointers register_all()
    // takes into one set stay valid while later entries are added. The first lookup of a name
    // creates an empty set.
    static std::map<std::string, data_set> sets;
    return sets[m.name];
}

data_set& data(const method& m)
{
    data_set& s = entry(m);
    // An empty vector marks a set that has not been filled. Filling it takes three arrays of a
    // million points, at least 72 MB at three doubles a point, kept until the program ends.
    if (s.geographic.empty()) {
        std::mt19937_64 random(42);
        std::uniform_real_distribution<double> lon(m.west, m.east), lat(m.south, m.north), height(-100.0, 3000.0);
        s.geographic.resize(point_count);
        for (auto& p : s.geographic)
            p = {lon(random) * deg, lat(random) * deg, height(random)};
        s.forward = m.make();
        // The inverse comes from the same projection object that fills grid below, so the inverse
        // cases start from points this projection produced.
        s.reverse = s.forward->inverse();
        s.grid.resize(point_count);
        s.output.resize(point_count);
        s.forward->forward_array(s.geographic.data(), s.grid.data(), point_count);
    }
    return s;
}

// The Lambert conic's target is set, and those of the Cassini, New Zealand and polyconic
// inverses; the other methods are to be faster than PROJ.
double target_of(const method& m, bool inverse)
{
    // A std::string, so that the comparisons below look at the characters and not at the pointers.
    const std::string name = m.name;
    if (name == "Lcc2sp")
        return 0.7;
    // Applies to the inverse alone: Cassini forward falls through to 1.0, while its inverse must
    // take at most half of PROJ's time, such as 40 ms against 80 ms.
    if (inverse && (name == "Cassini" || name == "Nzmg"))
        return 0.5;
    if (inverse && name == "Polyconic")
        return 0.7;
    return 1.0;
}

void register_all()
{
    for (const method& m : methods())
        for (const bool inverse : {false, true}) {
            // entry() and not data(): the addresses are needed now, the points are not.
            // proj_array() merely stores the pointers and reads the vectors when it runs, so empty
            // ones are fine here.
            data_set& d = entry(m);
            const std::vector<point3d>* input = inverse ? &d.grid : &d.geographic;
            auto peer = tamsora_bench::proj_array(
                m.proj, inverse ? tamsora_bench::proj_direction::inverse : tamsora_bench::proj_direction::forward,
                input, &d.output);
            // The peer is wrapped in another closure below, which would count as present even
            // around an empty function, and calling that would throw. The case is therefore
            // skipped here and does not show up as absent.
            if (!peer)
                continue;
            tamsora_bench::register_comparison(
                {std::string(m.name) + (inverse ? " inverse" : " forward") + ", 1e6 points", "map_projection", "PROJ",
                 target_of(m, inverse),
                 [&m, inverse] {
                     // The first call may generate the whole set, so it stays outside the timed
                     // part. m refers to an entry of the static table; inverse is copied because
                     // the loop variable is gone by the time this runs.
                     data_set& dd = data(m);
                     const transform& t = inverse ? *dd.reverse : *dd.forward;
                     const std::vector<point3d>& in = inverse ? dd.grid : dd.geographic;
                     const double s =
                         tamsora_bench::seconds_of([&] { t.forward_array(in.data(), dd.output.data(), point_count); });
                     benchmark::DoNotOptimize(dd.output.data());
                     return s;
                 },
                 [peer, &m] {
                     // Makes sure the input exists before PROJ copies it, whichever side runs
                     // first. Any time spent here is left out, since peer() returns the seconds of
                     // its own timed part.
                     data(m);
                     return peer();
                 }});
        }
}

}  // namespace

int main(int argc, char** argv)
{
    register_all();
    return tamsora_bench::run_main(argc, argv);
}
