/*
 * The projection factory is followed here from WKT text to finished object. The name and the
 * parameters present choose a projection kind, the request converts parameter values with their
 * own or a default unit, and create() builds the projection for that kind. The tests cover these
 * stages in that order, then end with names and kinds for which nothing is built. Both helpers
 * wrap their parameters in a small PROJCS text, so the records come from the real parser.
 */
#include "geodesy-lib/definitions/wkt/ProjectionFactory.h"
#include "geodesy-lib/projections/Mercator.h"
#include "geodesy-lib/projections/TransverseMercator.h"

#include <gtest/gtest.h>

#include <numbers>

namespace projection_factory_tests {

using namespace Zel::geo2;
using namespace Zel::geo2::wkt;

namespace {

constexpr double degree = std::numbers::pi / 180.0;

// The tree is destroyed on return while the records live on in the caller, so the tests depend on
// read_parameters giving records that do not refer back to the tree.
parameter_values parameters_of(const std::string& projcs_body)
{
    const wkt_object tree("PROJCS[\"p\"," + projcs_body + "]");
    return read_parameters(children_of(tree.children.at(0)));
}

// The default parameter x fills the place after the comma in the PROJCS text. The kind is copied
// into a std::string before the temporary request and the local records go away.
std::string kind_of(const std::string& name, const std::string& parameters = "PARAMETER[\"x\",1]")
{
    const parameter_values records = parameters_of(parameters);
    return projection_request(datum_ellipsoid(), name, records, unit_of_measure::degree(), unit_of_measure::meter(),
                              unit_of_measure::unity())
        .projection_kind();
}

}  // namespace

// The names mix underscores, spaces, brackets and letter case, since WKT from different sources
// spells the same method differently: laea and LAEA must give one kind.
TEST(ProjectionFactory, RecognisesProjectionsByTheWordsOfTheirNames)
{
    namespace k = projection_kinds;
    // With both parallels present a plain Lambert_Conformal_Conic is the 2SP kind; with the first
    // alone it is the 1SP kind.
    const std::string both_parallels = "PARAMETER[\"standard_parallel_1\",40],PARAMETER[\"standard_parallel_2\",50]";
    struct row {
        std::string name;
        std::string parameters;
        std::string_view kind;
    };
    // Where a name fits several kinds, the parameters decide. Mercator_1SP with central_meridian 0
    // and false_easting 0 is the pseudo Mercator, but false_easting 500000 or the mere presence of
    // latitude_of_origin, even at 0, makes it the scale kind. A latitude_of_false_origin turns
    // both Mercator and Mercator_2SP into the false origin kind. More specific words must win over
    // general ones: Transverse_Mercator_South_Orientated is not the plain transverse kind, and
    // Lambert_Conformal_Conic_2SP_Belgium is not the plain 2SP kind.
    const std::vector<row> rows = {
        {"Transverse_Mercator", "", k::transverse_mercator},
        {"Gauss_Kruger", "", k::transverse_mercator},
        {"Gauss_Boaga", "", k::transverse_mercator},
        {"Transverse_Mercator_South_Orientated", "", k::transverse_mercator_south},
        {"Mercator_1SP", "PARAMETER[\"false_easting\",500000]", k::mercator_scale},
        {"Mercator_1SP", "PARAMETER[\"central_meridian\",0],PARAMETER[\"false_easting\",0]", k::pseudo_mercator},
        {"Mercator_1SP", "PARAMETER[\"latitude_of_origin\",0]", k::mercator_scale},
        {"Mercator_2SP", "", k::mercator_standard_parallel},
        {"Mercator_2SP", "PARAMETER[\"latitude_of_false_origin\",10]", k::mercator_false_origin},
        {"Mercator (variant C)", "", k::mercator_false_origin},
        {"Mercator (variant A)", "PARAMETER[\"false_easting\",1]", k::mercator_scale},
        {"Mercator", "PARAMETER[\"standard_parallel_1\",10]", k::mercator_standard_parallel},
        {"Mercator", "", k::mercator_scale},
        {"Mercator", "PARAMETER[\"latitude_of_false_origin\",10]", k::mercator_false_origin},
        {"Popular Visualisation Pseudo Mercator", "", k::pseudo_mercator},
        {"Mercator_Auxiliary_Sphere", "", k::pseudo_mercator},
        {"google", "", k::pseudo_mercator},
        {"Hotine_Oblique_Mercator_Azimuth_Center", "", k::hotine_centre},
        {"Hotine_Oblique_Mercator", "", k::hotine_two_angle},
        {"Hotine Oblique Mercator (variant B)", "", k::hotine_centre},
        {"Oblique_Mercator", "", k::hotine_centre},
        {"Swiss_Oblique_Cylindrical", "", k::hotine_right_angle},
        {"Lambert_Conformal_Conic", both_parallels, k::lambert_2sp},
        {"Lambert_Conformal_Conic", "PARAMETER[\"standard_parallel_1\",40]", k::lambert_1sp},
        {"Lambert_Conformal_Conic_2SP_Belgium", "", k::lambert_2sp_belgium},
        {"Lambert Conic Conformal (1SP West Orientated)", "", k::lambert_1sp_west},
        {"Lambert_Azimuthal_Equal_Area", "", k::lambert_azimuthal_equal_area},
        {"laea", "", k::lambert_azimuthal_equal_area},
        {"LAEA", "", k::lambert_azimuthal_equal_area},
        {"Albers_Conic_Equal_Area", "", k::albers_equal_area},
        {"Polar_Stereographic", "", k::polar_stereographic_scale},
        {"Polar_Stereographic", "PARAMETER[\"latitude_of_standard_parallel\",70]",
         k::polar_stereographic_standard_parallel},
        {"Polar Stereographic (variant C)", "", k::polar_stereographic_false_origin},
        {"Oblique_Stereographic", "", k::stereographic},
        {"New_Zealand_Map_Grid", "", k::new_zealand_map_grid},
        {"Equidistant_Cylindrical", "", k::equidistant_cylindrical},
        {"Equidistant Cylindrical (Spherical)", "", k::equidistant_cylindrical_spherical},
        {"Cassini_Soldner", "", k::cassini_soldner},
        {"Polyconic", "", k::american_polyconic},
        {"Bonne", "", k::bonne},
        {"Bonne_(South_Orientated)", "", k::bonne_south},
        {"Plate_Carree", "", k::plate_carree},
        {"Tangent_Plane", "", k::tangent_plane},
        {"Krovak", "", ""},
        {"Lambert_Something", "", ""},
    };
    // The default argument of kind_of applies only when the argument is left out, so a row without
    // parameters has to be given the filler here.
    for (const row& r : rows)
        EXPECT_EQ(kind_of(r.name, r.parameters.empty() ? "PARAMETER[\"x\",1]" : r.parameters), r.kind) << r.name;
}

TEST(ProjectionFactory, ReadsParametersInTheirOwnOrTheDefaultUnit)
{
    // Only central_meridian carries its own UNIT, and abc is a value that cannot be read as a
    // number.
    const parameter_values records =
        parameters_of("PARAMETER[\"central_meridian\",9,UNIT[\"degree\",0.0174532925199433]],"
                      "PARAMETER[\"latitude_of_origin\",50],PARAMETER[\"false_easting\",1000],"
                      "PARAMETER[\"false_northing\",abc],PARAMETER[\"scale_factor\",0.9996]");
    // Grads and feet are chosen as defaults because they differ from the degree in the text, so a
    // value converted with the wrong unit cannot pass by coincidence.
    const projection_request in_grads(datum_ellipsoid(), "x", records, unit_of_measure::grad(), unit_of_measure::foot(),
                                      unit_of_measure::unity());
    // The parameter's own unit wins over the default: 9 degrees is about 0.157 rad, while 9 grads
    // would be about 0.141.
    EXPECT_DOUBLE_EQ(in_grads.angle("central_meridian"), 9 * 0.0174532925199433);
    EXPECT_DOUBLE_EQ(in_grads.angle("latitude_of_origin"), 50 * unit_of_measure::grad().factor);
    // 1000 feet at 0.3048 m each give 304.8 m.
    EXPECT_DOUBLE_EQ(in_grads.length("false_easting"), 304.8);
    // An unreadable number and an absent parameter both come back as 0, so a caller cannot tell
    // them apart from the value.
    EXPECT_EQ(in_grads.length("false_northing"), 0.0);
    EXPECT_EQ(in_grads.angle("azimuth"), 0.0);
    EXPECT_DOUBLE_EQ(in_grads.scale(), 0.9996);

    const parameter_values none;
    const projection_request unset(datum_ellipsoid(), "x", none, unit_of_measure(0.0, 0), unit_of_measure(0.0, 0),
                                   unit_of_measure(0.0, 0));
    // Unlike an angle or a length, an absent scale factor defaults to 1, the neutral value for a
    // factor; 0 would collapse the projection.
    EXPECT_EQ(unset.scale(), 1.0);
    EXPECT_EQ(unset.variant_letter(), "");
    // The letter comes back in lower case although the name has a capital B.
    EXPECT_EQ(projection_request(datum_ellipsoid(), "Mercator (variant B)", none, unit_of_measure::degree(),
                                 unit_of_measure::meter(), unit_of_measure::unity())
                  .variant_letter(),
              "b");
}

TEST(ProjectionFactory, BuildsTheProjectionsOfTheTable)
{
    // This text is a complete definition with PROJECTION and UNIT nodes between and after the name
    // and the parameters, so read_parameters has to pick out the PARAMETER nodes itself.
    const wkt_object utm = wkt_object::read(
        "PROJCS[\"WGS 84 / UTM zone 31N\",PROJECTION[\"Transverse_Mercator\"],PARAMETER[\"latitude_of_origin\",0],"
        "PARAMETER[\"central_meridian\",3],PARAMETER[\"scale_factor\",0.9996],PARAMETER[\"false_easting\",500000],"
        "PARAMETER[\"false_northing\",0],UNIT[\"metre\",1]]");
    const parameter_values records = read_parameters(children_of(utm.children[0]));
    // The search starts at the root and still finds PROJECTION one level further down, inside
    // PROJCS. The records are a named local because the request is used again in a later
    // statement.
    const projection_request request(datum_ellipsoid(), utm.find("PROJECTION")->get_name(), records,
                                     unit_of_measure::degree(), unit_of_measure::meter(), unit_of_measure::unity());
    const std::unique_ptr<map_projection> tm = request.create();
    // A null or a projection of another class both give a null cast, which ends the test before tm
    // is dereferenced.
    ASSERT_NE(dynamic_cast<transverse_mercator*>(tm.get()), nullptr);
    EXPECT_DOUBLE_EQ(tm->get_origin().first, 3 * degree);
    EXPECT_DOUBLE_EQ(tm->get_scale_factor(), 0.9996);
    // The origin itself must land on the false origin: longitude 3 degrees on the equator gives
    // 500000, 0. The scale factor has no effect there, as the distance it multiplies is zero.
    const point3d p = tm->forward(point3d{3 * degree, 0.0, 0.0});
    EXPECT_NEAR(p.x, 500000.0, 1e-6);
    EXPECT_NEAR(p.y, 0.0, 1e-6);

    struct row {
        const char* name;
        std::string parameters;
        const char* method;
    };
    const std::vector<row> rows = {
        {"Transverse_Mercator_South_Orientated", "", "Transverse Mercator South Orientated"},
        {"Mercator_1SP", "PARAMETER[\"false_easting\",1]", ""},
        {"Mercator_2SP", "PARAMETER[\"standard_parallel_1\",10]", ""},
        {"Mercator (variant C)", "PARAMETER[\"standard_parallel_1\",10],PARAMETER[\"latitude_of_false_origin\",5]", ""},
        {"Popular Visualisation Pseudo Mercator", "", "Popular Visualisation Pseudo Mercator"},
    };
    for (const row& r : rows) {
        const parameter_values p = parameters_of(r.parameters.empty() ? "PARAMETER[\"x\",1]" : r.parameters);
        const std::unique_ptr<map_projection> made =
            projection_request(datum_ellipsoid(), r.name, p, unit_of_measure::degree(), unit_of_measure::meter(),
                               unit_of_measure::unity())
                .create();
        ASSERT_NE(made, nullptr) << r.name;
        // A row whose method has no characters is checked only for being built. The pointer is
        // dereferenced, so it must not be null.
        if (*r.method) {
            EXPECT_EQ(made->method_name(), r.method);
        }
    }
    // The temporary records last until the end of this whole statement, so they are still there
    // when create() reads them. The finished projection is examined afterwards and must hold its
    // own values.
    const auto variant_c =
        projection_request(datum_ellipsoid(), "Mercator (variant C)",
                           parameters_of("PARAMETER[\"standard_parallel_1\",10],"
                                         "PARAMETER[\"latitude_of_false_origin\",5]"),
                           unit_of_measure::degree(), unit_of_measure::meter(), unit_of_measure::unity())
            .create();
    EXPECT_EQ(variant_c->get_variant(), mercator_variant_c);
    // The latitude of the false origin, 5 degrees, becomes the origin latitude of the projection;
    // the standard parallel of 10 stays separate.
    EXPECT_DOUBLE_EQ(variant_c->get_origin().second, 5 * degree);

    const parameter_values none;
    // A name with no projection behind it gives null and no exception, so callers of create() must
    // check the pointer.
    EXPECT_EQ(projection_request(datum_ellipsoid(), "Krovak", none, unit_of_measure::degree(), unit_of_measure::meter(),
                                 unit_of_measure::unity())
                  .create(),
              nullptr);
    // A kind the table does not hold.
    EXPECT_EQ(find_projection_builder("krovak"), nullptr);
    EXPECT_EQ(find_projection_builder(""), nullptr);
}

}  // namespace projection_factory_tests
