// A Helmert datum chain (geographic -> geocentric -> 7 parameters -> geocentric -> geographic)
// next to PROJ's same pipeline, on arrays, the two alternated in one process (PeerComparison.h).

#include "geodesy-lib/operations/Geocentric.h"
#include "geodesy-lib/operations/TransformationMatrix.h"

#include "ProjPipeline.h"

#include <memory>
#include <numbers>
#include <random>
#include <vector>

using namespace Zel::geo2;

namespace {

// Times a three-step datum change, run as three array passes, against one PROJ pipeline with the
// same steps. points() supplies the fixed random input, and register_all() builds the transforms
// and captures them in the project's closure. The datum parameters appear twice, as constants and
// inside the PROJ string, and the two must be changed together.
constexpr std::size_t point_count = 200000;
constexpr double deg = std::numbers::pi / 180.0;

std::vector<point3d>& points()
{
    static std::vector<point3d> p = [] {
        std::vector<point3d> v(point_count);
        std::mt19937_64 random(7);
        std::uniform_real_distribution<double> lon(-10.0, 30.0), lat(35.0, 70.0), height(-100.0, 3000.0);
        for (point3d& q : v)
            q = point3d{lon(random) * deg, lat(random) * deg, height(random)};
        return v;
    }();
    return p;
}

// ED50 to WGS 84 (EPSG:1311-like values), position vector.
const point3d translation{-89.5, -93.8, -123.1};
// In arcseconds, about the z axis alone: 0.156 arcseconds is about 7.6e-7 radian, or some 4.8 m at
// the equator.
const point3d rotation{0.0, 0.0, -0.156};
// 1.2 parts per million lengthens an earth radius of 6378 km by about 7.7 m.
constexpr double scale_ppm = 1.2;

void register_all()
{
    // Static, so the closure can use it without capturing it, and sized here because the array
    // calls write through raw pointers.
    static std::vector<point3d> output(point_count);
    auto in = std::make_shared<geographic_to_geocentric>(datum_ellipsoid::international_1924());
    const transformation_matrix m(translation, rotation, scale_ppm, unit_of_measure::meter(),
                                  unit_of_measure::arcsecond(), unit_of_measure::part_per_million(), position_vector,
                                  1);
    std::shared_ptr<const transform> helmert = m.create_transform();
    auto out = std::make_shared<geocentric_to_geographic>(datum_ellipsoid::wgs_84());
    tamsora_bench::register_comparison(
        {"Helmert chain (geographic, geocentric, 7 parameters and back), 2e5 points",
         "geocentric + transformation_matrix", "PROJ pipeline", 0.7,
         [in, helmert, out] {
             const double s = tamsora_bench::seconds_of([&] {
                 // The first pass reads the input and the next two work in place on output, so the
                 // points stay unchanged for the next iteration. The passes depend on each other
                 // and must keep this order. points() is already built by then, since the PROJ
                 // side's arguments evaluate it at registration.
                 in->forward_array(points().data(), output.data(), point_count);
                 helmert->forward_array(output.data(), output.data(), point_count);
                 out->forward_array(output.data(), output.data(), point_count);
             });
             benchmark::DoNotOptimize(output.data());
             return s;
         },
         tamsora_bench::proj_array("+proj=pipeline +step +proj=cart +ellps=intl "
                                   "+step +proj=helmert +x=-89.5 +y=-93.8 +z=-123.1 +rz=-0.156 +s=1.2 "
                                   "+convention=position_vector +step +inv +proj=cart +ellps=WGS84",
                                   tamsora_bench::proj_direction::forward, &points(), &output)});
}

}  // namespace

int main(int argc, char** argv)
{
    register_all();
    return tamsora_bench::run_main(argc, argv);
}
