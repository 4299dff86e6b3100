/*
 * Projections are built here from WKT text and compared with expected results, one table row at a
 * time. The make helper parses the parameters, reads them into records and asks a
 * projection_request to create the projection, so a row passes through the same steps as a
 * definition read from text. Each row then has to report the expected method code and carry a test
 * point to the plane and back. Two further checks compare a conic with one constructed directly
 * and look at where a polar latitude ends up.
 */
#include "geodesy-lib/definitions/wkt/ProjectionFactory.h"
#include "geodesy-lib/projections/LambertConic.h"
#include "geodesy-lib/projections/PolarStereographic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace Zel::geo2;
using namespace Zel::geo2::wkt;

namespace {

// WKT angles below are in degrees, while the projection classes take and return radians.
constexpr double degree = std::numbers::pi / 180.0;

// The three units are the defaults for angles, lengths and scale when a PARAMETER has no UNIT of
// its own. The result can be null, so callers test it before use.
std::unique_ptr<map_projection> make(const std::string& name, const std::string& parameters)
{
    // The parsed tree is a root around the text: its first child is the PROJCS node, whose
    // children are the PARAMETER nodes that read_parameters needs.
    const wkt_object tree("PROJCS[\"p\"," + parameters + "]");
    const parameter_values records = read_parameters(children_of(tree.children.at(0)));
    return projection_request(datum_ellipsoid::grs_1980(), name, records, unit_of_measure::degree(),
                              unit_of_measure::meter(), unit_of_measure::unity())
        .create();
}

}  // namespace

TEST(ProjectionFactory, BuildsTheConicAzimuthalAndCylindricalProjections)
{
    struct row {
        const char* name;
        const char* parameters;
        int method_code;
    };
    // One name can lead to two methods: Polar_Stereographic at latitude 90 with a scale factor
    // expects 9810, at latitude -71 without one 9829. Several rows leave parameters out, which
    // must still give a usable projection.
    const row rows[] = {
        {"Lambert_Conformal_Conic_1SP",
         "PARAMETER[\"latitude_of_origin\",46.8],PARAMETER[\"central_meridian\",2.3],PARAMETER[\"scale_factor\",0."
         "9998]",
         9801},
        {"Lambert Conic Conformal (West Orientated)",
         "PARAMETER[\"latitude_of_origin\",46.8],PARAMETER[\"central_meridian\",2.3]", 9826},
        {"Lambert_Conformal_Conic_2SP",
         "PARAMETER[\"standard_parallel_1\",49],PARAMETER[\"standard_parallel_2\",44],"
         "PARAMETER[\"latitude_of_origin\",46.5],PARAMETER[\"central_meridian\",3]",
         9802},
        {"Lambert_Conformal_Conic_2SP_Belgium",
         "PARAMETER[\"standard_parallel_1\",49.83],PARAMETER[\"standard_parallel_2\",51.17],"
         "PARAMETER[\"latitude_of_origin\",90],PARAMETER[\"central_meridian\",4.36]",
         9803},
        {"Lambert Conic Conformal (2SP Michigan)",
         "PARAMETER[\"standard_parallel_1\",44.2],PARAMETER[\"standard_parallel_2\",45.7],"
         "PARAMETER[\"latitude_of_false_origin\",43.3],PARAMETER[\"longitude_of_false_origin\",-84.3]",
         1051},
        {"Albers_Conic_Equal_Area",
         "PARAMETER[\"standard_parallel_1\",29.5],PARAMETER[\"standard_parallel_2\",45.5],"
         "PARAMETER[\"latitude_of_center\",23],PARAMETER[\"longitude_of_center\",-96]",
         9822},
        {"Polar_Stereographic", "PARAMETER[\"latitude_of_origin\",90],PARAMETER[\"scale_factor\",0.994]", 9810},
        {"Polar_Stereographic", "PARAMETER[\"latitude_of_origin\",-71],PARAMETER[\"central_meridian\",70]", 9829},
        {"Polar Stereographic (variant B)", "PARAMETER[\"standard_parallel_1\",-71]", 9829},
        {"Polar Stereographic (variant C)", "PARAMETER[\"standard_parallel_1\",-67]", 9830},
        {"Oblique_Stereographic", "PARAMETER[\"latitude_of_origin\",52.2],PARAMETER[\"central_meridian\",5.4]", 9809},
        {"Lambert_Azimuthal_Equal_Area", "PARAMETER[\"latitude_of_center\",52],PARAMETER[\"longitude_of_center\",10]",
         9820},
        {"Cassini_Soldner", "PARAMETER[\"latitude_of_origin\",10]", 9806},
        {"Polyconic", "PARAMETER[\"central_meridian\",-54]", 9818},
        {"Equidistant_Cylindrical", "PARAMETER[\"standard_parallel_1\",0]", 1028},
        {"Equidistant Cylindrical (Spherical)", "PARAMETER[\"standard_parallel_1\",30]", 1029},
        {"Plate_Carree", "PARAMETER[\"x\",1]", 9825},
        {"Hotine_Oblique_Mercator",
         "PARAMETER[\"latitude_of_center\",4],PARAMETER[\"longitude_of_center\",115],PARAMETER[\"azimuth\",53.3]",
         9812},
        {"Hotine_Oblique_Mercator_Azimuth_Center",
         "PARAMETER[\"latitude_of_center\",4],PARAMETER[\"longitude_of_center\",115],PARAMETER[\"azimuth\",53.3],"
         "PARAMETER[\"rectified_grid_angle\",53.1]",
         9815},
        {"New_Zealand_Map_Grid", "PARAMETER[\"latitude_of_origin\",-41],PARAMETER[\"central_meridian\",173]", 9811},
        {"Tangent Plane", "PARAMETER[\"latitude_of_origin\",52],PARAMETER[\"height_of_origin\",40]", 9995},
        {"Swiss_Oblique_Cylindrical", "PARAMETER[\"latitude_of_center\",46.9],PARAMETER[\"longitude_of_center\",7.4]",
         9814},
    };
    for (const row& r : rows) {
        const auto p = make(r.name, r.parameters);
        // The lines below dereference p, so a null result has to end the test here; the remaining
        // rows are then not run.
        ASSERT_NE(p, nullptr) << r.name;
        EXPECT_EQ(p->method_code(), r.method_code) << r.name;
        EXPECT_EQ(p->problem(), "") << r.name;
        // The point lies 0.01 rad east of the origin meridian, at 0.8 rad (about 45.8 degrees) in
        // the hemisphere of the origin. An origin at -71 degrees gives -0.8, one at 10 gives 0.8,
        // and latitude 0 counts as north.
        const point3d g{p->get_origin().first + 0.01, 0.8 * (p->get_origin().second >= 0 ? 1 : -1), 0};
        const point3d back = p->inverse()->forward(p->forward(g));
        // The tolerance is in radians: 1e-11 is less than a tenth of a millimetre on the ground.
        EXPECT_NEAR(back.x, g.x, 1e-11) << r.name;
        EXPECT_NEAR(back.y, g.y, 1e-11) << r.name;
    }
    const auto lcc = make("Lambert_Conformal_Conic_2SP",
                          "PARAMETER[\"standard_parallel_1\",49],PARAMETER[\"standard_parallel_2\",44],"
                          "PARAMETER[\"latitude_of_origin\",46.5],PARAMETER[\"central_meridian\",3],"
                          "PARAMETER[\"false_easting\",700000],PARAMETER[\"false_northing\",6600000]");
    const lambert_conic_conformal_2sp direct(datum_ellipsoid::grs_1980(), {3 * degree, 46.5 * degree},
                                             {700000.0, 6600000.0}, 1.0, 49 * degree, 44 * degree);
    // The comparison has no tolerance, so even a last-bit difference in how the factory turns 49
    // or 46.5 degrees into radians can fail it.
    EXPECT_EQ(lcc->forward({0.1, 0.8, 0}), direct.forward({0.1, 0.8, 0}));
    const auto ps =
        make("Polar_Stereographic", "PARAMETER[\"latitude_of_origin\",-71],PARAMETER[\"central_meridian\",70]");
    // The text gives -71 only as latitude_of_origin; the factory has to pass it on as the standard
    // parallel.
    EXPECT_DOUBLE_EQ(ps->get_standard_parallel_1(), -71 * degree);
}
