// The coordinate transform on a UTM -> UTM-of-another-datum chain (ED50 UTM 31N -> geographic ->
// geocentric -> Helmert -> geocentric -> geographic -> WGS 84 UTM 31N) next to PROJ's same
// pipeline, the two alternated in one process (PeerComparison.h): on arrays on both sides, and
// point by point on both sides.

#include "geodesy-lib/definitions/CoordinateManager.h"
#include "geodesy-lib/operations/CoordinateTransform.h"
#include "geodesy-lib/operations/TransformationMatrix.h"

#include "ProjPipeline.h"

#include <memory>
#include <random>
#include <vector>

using namespace Zel::geo2;

namespace {

constexpr std::size_t point_count = 100000;
constexpr int geographic_degrees = 0x212;
constexpr int projected_metres = 0x1014;

std::vector<point3d>& points()
{
    static std::vector<point3d> p = [] {
        std::vector<point3d> v(point_count);
        std::mt19937_64 random(7);
        std::uniform_real_distribution<double> east(300000.0, 700000.0), north(4500000.0, 6500000.0),
            height(-100.0, 3000.0);
        for (point3d& q : v)
            q = point3d{east(random), north(random), height(random)};
        return v;
    }();
    return p;
}

coordinate_manager ed50_utm()
{
    coordinate_manager m;
    m.add_survey_datum(geodetic_datum("ED50", datum_ellipsoid::international_1924(), datum_meridian::greenwich()));
    m.add_geodetic_datum(geodetic_datum::wgs_84());
    transformation_matrix h(point3d{-89.5, -93.8, -123.1}, point3d{0, 0, -0.156}, 1.2, unit_of_measure::meter(),
                            unit_of_measure::arcsecond(), unit_of_measure::part_per_million(), position_vector, 1);
    m.add_grid_transformation("ED50", "WGS 84", &h, true);
    m.set_utm_projection(31, true);
    return m;
}

coordinate_manager wgs84_utm()
{
    coordinate_manager m;
    m.add_survey_datum(geodetic_datum::wgs_84());
    m.set_utm_projection(31, true);
    return m;
}

constexpr const char* proj_chain = "+proj=pipeline +step +inv +proj=utm +zone=31 +ellps=intl "
                                   "+step +proj=cart +ellps=intl "
                                   "+step +proj=helmert +x=-89.5 +y=-93.8 +z=-123.1 +rz=-0.156 +s=1.2 "
                                   "+convention=position_vector +step +inv +proj=cart +ellps=WGS84 "
                                   "+step +proj=utm +zone=31 +ellps=WGS84";

void register_all()
{
    static std::vector<point3d> output(point_count);
    auto to_wgs84 = std::make_shared<coordinate_transform>();
    to_wgs84->add_and_select(ed50_utm());
    auto to_grid = std::make_shared<coordinate_transform>();
    to_grid->add_and_select(wgs84_utm());
    if (!to_wgs84->set_path_by_name("ED50", projected_metres, "WGS 84", geographic_degrees) ||
        !to_grid->set_path_by_name("WGS 84", geographic_degrees, "WGS 84", projected_metres))
        return;
    tamsora_bench::register_comparison(
        {"UTM to UTM of another datum (Helmert), 1e5 points as arrays", "coordinate_transform::forward_array",
         "PROJ pipeline, proj_trans_generic", 0.7,
         [to_wgs84, to_grid] {
             const double s = tamsora_bench::seconds_of([&] {
                 to_wgs84->forward_array(points().data(), output.data(), point_count);
                 to_grid->forward_array(output.data(), output.data(), point_count);
             });
             benchmark::DoNotOptimize(output.data());
             return s;
         },
         tamsora_bench::proj_array(proj_chain, tamsora_bench::proj_direction::forward, &points(), &output)});
    tamsora_bench::register_comparison(
        {"UTM to UTM of another datum (Helmert), 1e5 points one by one", "coordinate_transform::forward",
         "PROJ pipeline, proj_trans", 1.0,
         [to_wgs84, to_grid] {
             const double s = tamsora_bench::seconds_of([&] {
                 for (std::size_t i = 0; i < point_count; ++i)
                     output[i] = to_grid->forward(to_wgs84->forward(points()[i]));
             });
             benchmark::DoNotOptimize(output.data());
             return s;
         },
         tamsora_bench::proj_per_point(proj_chain, tamsora_bench::proj_direction::forward, &points(), &output)});
}

}  // namespace

int main(int argc, char** argv)
{
    register_all();
    return tamsora_bench::run_main(argc, argv);
}
