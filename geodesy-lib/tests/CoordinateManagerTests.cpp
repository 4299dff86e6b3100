#include "TestAngles.h"
#include "geodesy-lib/definitions/CoordinateManager.h"
#include "geodesy-lib/definitions/NullTransformation.h"
#include "geodesy-lib/operations/CoordinateTransform.h"
#include "geodesy-lib/operations/GridTransformation.h"
#include "geodesy-lib/operations/grids/GridModelItem.h"
#include "geodesy-lib/operations/TransformationMatrix.h"
#include "geodesy-lib/projections/TransverseMercator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace coordinate_manager_tests {

using namespace Zel::geo2;

namespace {

constexpr int geographic_degrees = 0x212;  // geographic, degrees, ellipsoidal height
constexpr int projected_metres = 0x1014;

geodetic_datum make_datum(const std::string& name, const datum_ellipsoid& e)
{
    return geodetic_datum(name, e, datum_meridian::greenwich());
}

transformation_matrix ed50_to_wgs84()
{
    return transformation_matrix(point3d{-89.5, -93.8, -123.1}, point3d{0, 0, -0.156}, 1.2, unit_of_measure::meter(),
                                 unit_of_measure::arcsecond(), unit_of_measure::part_per_million(), position_vector, 1);
}

// ED50 (survey datum, UTM 31N) and WGS 84, joined by a Helmert definition.
coordinate_manager ed50_setup()
{
    coordinate_manager m;
    m.add_survey_datum(make_datum("ED50", datum_ellipsoid::international_1924()));
    m.add_geodetic_datum(geodetic_datum::wgs_84());
    transformation_matrix h = ed50_to_wgs84();
    EXPECT_EQ(m.add_grid_transformation("ED50", "WGS 84", &h, true), 0);
    EXPECT_NE(m.set_utm_projection(31, true), nullptr);
    return m;
}

}  // namespace

TEST(CoordinateManager, DatumLookUpsAndSurveyDatum)
{
    coordinate_manager m;
    EXPECT_EQ(m.add_geodetic_datum(make_datum("Alpha", datum_ellipsoid::wgs_84())), 0);
    EXPECT_EQ(m.add_geodetic_datum(make_datum("Beta", datum_ellipsoid::bessel_1841())), 1);
    EXPECT_EQ(m.add_geodetic_datum(make_datum("ALPHA", datum_ellipsoid::bessel_1841())), -1);
    EXPECT_EQ(m.datum_count(), 2u);

    // No survey datum yet: unmapped names and out-of-range indices mean "none".
    EXPECT_EQ(m.datum_index_of("Gamma"), -1);
    EXPECT_EQ(m.get_datum(-1), nullptr);
    EXPECT_EQ(m.get_datum(2), nullptr);
    EXPECT_EQ(m.find_datum_by_name("Beta", -1), nullptr);
    EXPECT_EQ(m.find_other_datum_index("beta", -1), 1);

    // The first datum becomes the survey datum on demand.
    EXPECT_TRUE(m.has_survey_datum());
    EXPECT_EQ(m.survey_datum_name(), "Alpha");
    EXPECT_EQ(m.resolve_datum_index(-1), 0);
    EXPECT_EQ(m.resolve_datum_index(7), 0);
    EXPECT_EQ(m.datum_index_of("Gamma"), 0);
    EXPECT_EQ(m.find_datum_by_name("alpha", -1), m.get_datum(0));
    EXPECT_EQ(m.find_datum_by_name("beta", -1), nullptr);
    EXPECT_EQ(m.find_datum_by_name("beta", 0), m.get_datum(1));
    EXPECT_EQ(m.find_datum_index_by_tokens({"bessel"}), 1);  // by the ellipsoid's name
    EXPECT_EQ(m.builtin_datum_name(5), "??");
    EXPECT_EQ(m.builtin_datum_name(builtin_wgs84_index), "Alpha");
}

TEST(CoordinateManager, RenamingFollowsDefinitionsAndSurveyDatum)
{
    coordinate_manager m = ed50_setup();
    ASSERT_TRUE(m.build_operation_graph());
    EXPECT_EQ(m.rename_datum("ed50", "European 1950"), 0);
    EXPECT_EQ(m.survey_datum_name(), "European 1950");
    EXPECT_NE(m.find_transformation_definition("European 1950", "WGS 84"), nullptr);
    EXPECT_EQ(m.find_transformation_definition("WGS 84", "European 1950"), nullptr);
    EXPECT_EQ(m.rename_datum(nullptr, "x"), -1);
    EXPECT_EQ(m.rename_datum("WGS 84", ""), -1);

    // Replacing a definition for the same pair keeps one definition; the opposite direction
    // answers the earlier one's index.
    transformation_matrix h = ed50_to_wgs84();
    EXPECT_EQ(m.add_grid_transformation("European 1950", "WGS 84", &h, true), 0);
    EXPECT_EQ(m.transformation_count(), 1u);
    EXPECT_EQ(m.add_grid_transformation("WGS 84", "European 1950", &h, true), 0);
    EXPECT_EQ(m.transformation_count(), 2u);
    // An unknown source name stands for the survey datum; equal names are refused.
    EXPECT_EQ(m.add_grid_transformation("nowhere", "WGS 84", &h, true), 0);
    EXPECT_EQ(m.add_grid_transformation("WGS 84", "WGS 84", &h, true), -1);
}

TEST(CoordinateManager, Wgs84IsRecognisedOrCreated)
{
    coordinate_manager itrf;
    itrf.add_survey_datum(make_datum("ITRF2008", datum_ellipsoid::grs_1980()));
    EXPECT_EQ(itrf.find_wgs84_datum_index(false), -1);
    EXPECT_EQ(itrf.find_wgs84_datum_index(true), 0);
    EXPECT_EQ(itrf.wgs84_link_kind(), 22);
    EXPECT_EQ(itrf.wgs84_link_datum_index(), 0);

    // Two datums on one ellipsoid: the year closer to now wins; "84" counts as 1984.
    coordinate_manager years;
    years.add_survey_datum(make_datum("Local 84", datum_ellipsoid::international_1924()));
    years.add_geodetic_datum(make_datum("Local 2005", datum_ellipsoid::international_1924()));
    ASSERT_TRUE(years.find_or_create_wgs84_datum(true));
    const int w = years.find_wgs84_datum_index(true);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(years.wgs84_link_kind(), 11);
    EXPECT_NE(years.find_transformation_definition("WGS 84", "Local 2005"), nullptr);
    EXPECT_EQ(years.get_datum(w)->status(), 11);
    // The null link is reported, not silent.
    ASSERT_EQ(years.setup_warnings().size(), 1u);
    EXPECT_NE(years.setup_warnings()[0].find("Local 2005"), std::string::npos);

    // A datum named after the WGS 84 ellipsoid is taken as WGS 84.
    coordinate_manager named;
    named.add_survey_datum(make_datum("Site", datum_ellipsoid::wgs_84()));
    EXPECT_EQ(named.find_wgs84_datum_index(true), 0);
    EXPECT_EQ(named.wgs84_link_kind(), 12);

    // Linked to a datum on the WGS 84 axes under another name: link kind 33 with that datum.
    coordinate_manager same;
    same.add_survey_datum(make_datum("Site", datum_ellipsoid("Site figure", 6378137.0, 298.257223563)));
    ASSERT_TRUE(same.find_or_create_wgs84_datum(true));
    EXPECT_EQ(same.wgs84_link_kind(), 33);
    EXPECT_EQ(same.wgs84_link_datum_index(), 0);
    EXPECT_TRUE(same.is_native_wgs84());
}

TEST(CoordinateManager, UtmProjectionAndItemNames)
{
    coordinate_manager none;
    EXPECT_EQ(none.set_utm_projection(31, true), nullptr);

    coordinate_manager m;
    m.add_survey_datum(make_datum("ED50", datum_ellipsoid::international_1924()));
    const map_projection* north = m.set_utm_projection(31, true);
    ASSERT_NE(north, nullptr);
    EXPECT_EQ(north->name(), "UTM zone 31N");
    EXPECT_EQ(north->authority_code(), 16031);
    EXPECT_NEAR(north->get_origin().first, 3.0 * deg, 1e-15);
    EXPECT_EQ(north->get_false_origin().second, 0.0);
    const map_projection* south = m.set_utm_projection(31, false);
    ASSERT_NE(south, nullptr);
    EXPECT_EQ(south->name(), "UTM zone 31S");
    EXPECT_EQ(south->authority_code(), 16131);
    EXPECT_EQ(south->get_false_origin().second, 1e7);
    // Zones outside 1 to 60 are refused and leave the projection alone.
    EXPECT_EQ(m.set_utm_projection(0, true), nullptr);
    EXPECT_EQ(m.set_utm_projection(61, true), nullptr);
    EXPECT_EQ(m.get_map_projection()->name(), "UTM zone 31S");

    EXPECT_EQ(m.get_item_name(setup_item_coordinate_system, true), "UTM zone 31S");
    EXPECT_EQ(m.get_item_name(setup_item_coordinate_system, false), "");
    EXPECT_EQ(m.get_item_authority(setup_item_projection, true).code(), 16131);
    m.set_item_name(3, "ignored");
    EXPECT_EQ(m.get_item_name(300, true), "");
    m.get_datum(0)->authorized_item::set_authority("EPSG", 4230);
    m.set_item_authority(setup_item_survey_datum, "ZEL", "17");
    EXPECT_EQ(m.get_item_authority(setup_item_survey_datum, false).code(), 17);
    std::string name;
    std::string code;
    EXPECT_TRUE(m.get_item_authority_code(setup_item_survey_datum, name, code, false));
    EXPECT_EQ(name + code, "ZEL17");
    m.set_item_name(setup_item_survey_datum, "European 1950");
    EXPECT_EQ(m.get_datum(0)->name(), "European 1950");
}

TEST(CoordinateManager, KindsFollowTheSetUp)
{
    coordinate_manager m = ed50_setup();
    EXPECT_EQ(m.effective_kind(0, 0x1024), 0x1014);  // no vertical datum: ellipsoidal height
    EXPECT_EQ(m.effective_kind(1, 0x1008), 0x1014);  // no engineering grid
    EXPECT_EQ(m.default_kind(true), 0x1004);
    point3d p{90, 45, 0};
    EXPECT_EQ(m.to_internal_units(0x202, p), 0x102);
    EXPECT_DOUBLE_EQ(p.x, std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(p.y, std::numbers::pi / 4);
    m.from_internal_units(0x202, p);
    EXPECT_DOUBLE_EQ(p.x, 90.0);
    m.add_fixed_offset("ED50", 10.0);
    EXPECT_EQ(m.effective_kind(0, 0x1024), 0x1024);
}

// Values made once with PROJ 9.1.1:
//   echo 4.998762185885 49.999149318578 148.232120322064 | cct -d 9 +proj=pipeline
//     +step +proj=cart +ellps=WGS84 +step +inv +proj=helmert +x=-89.5 +y=-93.8 +z=-123.1 +rz=-0.156
//     +s=1.2 +convention=position_vector +step +inv +proj=cart +ellps=intl
//     +step +proj=utm +zone=31 +ellps=intl
//   -> 643335.958961220 5540659.088228393 100.000001513
TEST(CoordinateTransform, WgsGeographicToSurveyUtmAgreesWithProj)
{
    coordinate_transform t;
    EXPECT_EQ(t.add_and_select(ed50_setup()), 0);
    ASSERT_TRUE(t.set_path_by_name("WGS 84", geographic_degrees, "ED50", projected_metres));
    const point3d out = t.forward(point3d{4.998762185885, 49.999149318578, 148.232120322064});
    EXPECT_EQ(t.last_status(), transform_status::ok);
    EXPECT_NEAR(out.x, 643335.958961220, 1e-4);
    EXPECT_NEAR(out.y, 5540659.088228393, 1e-4);
    EXPECT_NEAR(out.z, 100.000001513, 1e-4);

    // The inverse runs the other way; the inverse of the inverse as the first.
    const std::unique_ptr<transform> back = t.inverse();
    const point3d g = back->forward(out);
    EXPECT_NEAR(g.x, 4.998762185885, 1e-11);
    EXPECT_NEAR(g.y, 49.999149318578, 1e-11);
    EXPECT_NEAR(g.z, 148.232120322064, 1e-6);
    const point3d again = back->inverse()->forward(point3d{4.998762185885, 49.999149318578, 148.232120322064});
    EXPECT_NEAR(again.x, out.x, 1e-6);

    // Empty names: WGS 84 to the survey datum; indices beyond the list likewise.
    coordinate_transform defaults;
    defaults.add_and_select(ed50_setup());
    ASSERT_TRUE(defaults.set_path_by_name("", geographic_degrees, "", projected_metres));
    EXPECT_NEAR(defaults.forward(point3d{4.998762185885, 49.999149318578, 148.232120322064}).x, out.x, 1e-6);
    ASSERT_TRUE(defaults.set_path_by_index(9, geographic_degrees, 9, projected_metres));
    EXPECT_EQ(defaults.get_path().source.index, 1);
    EXPECT_EQ(defaults.get_path().target.index, 0);
    const point3d flat = defaults.forward_2d(point3d{4.998762185885, 49.999149318578, 148.2});
    EXPECT_EQ(flat.z, 0.0);

    // One-off conversions leave the path alone; equal names and kinds pass through.
    const point3d direct = t.transform_between_names(point3d{4.998762185885, 49.999149318578, 148.232120322064},
                                                     "WGS 84", geographic_degrees, "ED50", projected_metres);
    EXPECT_NEAR(direct.y, out.y, 1e-6);
    const point3d same = t.transform_between_names(point3d{1, 2, 3}, "ED50", 7, "ED50", 7);
    EXPECT_EQ(same.y, 2.0);
}

TEST(CoordinateTransform, FailuresAreNotPoints)
{
    // No manager: not valid, and the point is NaN rather than (0, 0, 0).
    coordinate_transform empty;
    EXPECT_FALSE(empty.is_valid());
    empty.set_path_by_name("a", 274, "b", 274);
    const point3d p = empty.forward(point3d{1, 2, 3});
    EXPECT_TRUE(std::isnan(p.x) && std::isnan(p.y) && std::isnan(p.z));
    EXPECT_NE(empty.last_status(), transform_status::ok);
    EXPECT_EQ(empty.last_error(), "");  // nothing threw: the status says it all

    // A point the conversion refuses keeps the error's text until the next point.
    coordinate_transform refused;
    refused.add_and_select(ed50_setup());
    ASSERT_TRUE(refused.set_path_by_name("WGS 84", geographic_degrees, "ED50", projected_metres));
    refused.forward(point3d{std::nan(""), 50, 0});
    EXPECT_NE(refused.last_status(), transform_status::ok);
    EXPECT_EQ(refused.last_error().rfind("geo2::error: ", 0), 0u) << refused.last_error();
    refused.forward(point3d{5, 50, 0});
    EXPECT_EQ(refused.last_status(), transform_status::ok);
    EXPECT_EQ(refused.last_error(), "");

    // A datum without any definition cannot be reached: no path, not the source value.
    coordinate_manager m = ed50_setup();
    m.add_geodetic_datum(make_datum("Island", datum_ellipsoid::clarke_1866()));
    coordinate_transform t;
    t.add_and_select(m);
    ASSERT_TRUE(t.set_path_by_name("Island", geographic_degrees, "ED50", geographic_degrees));
    const point3d q = t.forward(point3d{5, 50, 0});
    EXPECT_TRUE(std::isnan(q.x));
    EXPECT_EQ(t.last_status(), transform_status::no_path);
    EXPECT_TRUE(std::isnan(
        t.transform_between_names(point3d{5, 50, 0}, "Island", geographic_degrees, "ED50", geographic_degrees).x));
}

TEST(CoordinateTransform, AssignmentReplacesManagers)
{
    coordinate_transform a;
    a.add_and_select(ed50_setup());
    ASSERT_TRUE(a.set_path_by_name("WGS 84", geographic_degrees, "ED50", projected_metres));
    coordinate_manager other;
    other.add_survey_datum(geodetic_datum::wgs_84());
    coordinate_transform b;
    b.add_and_select(other);
    b.add_and_select(other);
    b = a;
    EXPECT_EQ(b.manager_list().size(), 1);
    EXPECT_EQ(b.selected_manager_index(), 0);
    const point3d in{4.998762185885, 49.999149318578, 148.232120322064};
    EXPECT_NEAR(b.forward(in).x, 643335.958961220, 1e-4);
    b = a;
    EXPECT_EQ(b.manager_list().size(), 1);

    // The selection survives the list growing.
    a.add_and_select(other);
    a.select_manager(0);
    a.duplicate_first();
    EXPECT_EQ(a.manager_list().size(), 3);
    EXPECT_EQ(a.selected_manager_index(), 2);
    EXPECT_NEAR(a.forward(in).x, 643335.958961220, 1e-4);
}

TEST(CoordinateManager, MatricesEpochsAndHeights)
{
    coordinate_manager m = ed50_setup();
    ASSERT_TRUE(m.build_operation_graph());
    std::unique_ptr<transformation_matrix> h = m.survey_to_wgs84_matrix();
    ASSERT_NE(h, nullptr);
    EXPECT_FALSE(h->is_identity());

    coordinate_manager wgs;
    wgs.add_survey_datum(geodetic_datum::wgs_84());
    ASSERT_TRUE(wgs.build_operation_graph());
    h = wgs.survey_to_wgs84_matrix();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->is_identity());

    // Two Helmert steps between the survey datum and WGS 84: no single matrix.
    coordinate_manager two;
    two.add_survey_datum(make_datum("A", datum_ellipsoid::bessel_1841()));
    two.add_geodetic_datum(make_datum("B", datum_ellipsoid::international_1924()));
    two.add_geodetic_datum(geodetic_datum::wgs_84());
    transformation_matrix step = ed50_to_wgs84();
    two.add_grid_transformation("A", "B", &step, true);
    two.add_grid_transformation("B", "WGS 84", &step, true);
    ASSERT_TRUE(two.build_operation_graph());
    EXPECT_EQ(two.survey_to_wgs84_matrix(), nullptr);

    // A time-dependent definition follows a new coordinate epoch (3 mm/yr in X over 10 years).
    coordinate_manager dyn;
    dyn.add_survey_datum(make_datum("ETRS89", datum_ellipsoid::grs_1980()));
    dyn.add_geodetic_datum(make_datum("ITRF2014", datum_ellipsoid::grs_1980()));
    transformation_matrix_epoch rate(1, 2010.0, 2010.0, point3d{0, 0, 0}, point3d{0, 0, 0}, 0.0, point3d{3, 0, 0},
                                     point3d{0, 0, 0}, 0.0, unit_of_measure::millimeter(), unit_of_measure::arcsecond(),
                                     unit_of_measure::part_per_million(), position_vector, 1);
    dyn.add_grid_transformation("ETRS89", "ITRF2014", &rate, true);
    ASSERT_TRUE(dyn.build_operation_graph());
    coordinate_transform t;
    t.add_and_select(dyn);
    ASSERT_TRUE(t.set_path_by_name("ETRS89", kind_geocentric, "ITRF2014", kind_geocentric));
    const point3d x0 = t.forward(point3d{4e6, 3e5, 4.9e6});
    EXPECT_NEAR(x0.x, 4e6, 1e-9);
    ASSERT_EQ(t.selected()->set_coordinate_epoch(2020.0), 1);
    ASSERT_TRUE(t.set_path_by_name("ETRS89", kind_geocentric, "ITRF2014", kind_geocentric));
    EXPECT_NEAR(t.forward(point3d{4e6, 3e5, 4.9e6}).x, 4e6 + 0.03, 1e-9);

    // A fixed vertical offset gives heights above the vertical datum.
    coordinate_manager v = ed50_setup();
    ASSERT_NE(v.add_fixed_offset("ED50", 10.0), nullptr);
    EXPECT_EQ(v.fixed_offset_value(-1, -1), 10.0);
    coordinate_transform heights;
    heights.add_and_select(v);
    ASSERT_TRUE(heights.set_path_by_name("WGS 84", geographic_degrees, "ED50", 0x1024));
    const point3d out = heights.forward(point3d{4.998762185885, 49.999149318578, 148.232120322064});
    EXPECT_NEAR(out.x, 643335.958961220, 1e-4);
    EXPECT_NEAR(out.z, 90.000001513, 1e-4);
}

TEST(CoordinateManager, SurveyDatumComputations)
{
    coordinate_manager m = ed50_setup();
    EXPECT_EQ(m.convergence(), 0.0);
    EXPECT_EQ(m.scale_factors(), (std::pair<double, double>{1.0, 1.0}));
    ASSERT_TRUE(m.build_operation_graph());
    // On the central meridian the convergence is 0 and the scale 0.9996.
    const double c = m.convergence_at(point3d{500000.0, 5540000.0, 0.0}, projected_metres);
    EXPECT_NEAR(c, 0.0, 1e-9);
    EXPECT_NEAR(m.scale_factors().second, 0.9996, 1e-6);
    // East of it, against the projection's own convergence.
    const point3d g{5 * deg, 50 * deg, 0};
    const double expected = m.get_map_projection()->convergence(g);
    EXPECT_NEAR(m.convergence_at(point3d{5, 50, 0}, geographic_degrees), expected, 1e-12);
    EXPECT_GT(std::fabs(expected), 0.01);

    const auto [distance, azimuth] =
        m.geodesic_inverse(std::pair<double, double>{0, 0}, std::pair<double, double>{0, 1 * deg});
    EXPECT_NEAR(distance, 110575.0, 1.0);
    EXPECT_NEAR(azimuth, 0.0, 1e-12);
    const auto end = m.geodesic_direct(std::pair<double, double>{0, 0}, distance, 0.0);
    EXPECT_NEAR(end.second, 1 * deg, 1e-12);
    EXPECT_TRUE(
        std::isnan(m.geodesic_inverse(std::pair<double, double>{0, 0}, std::pair<double, double>{0, 1}, 9).first));
    coordinate_manager bare;
    EXPECT_EQ(bare.grid_convergence(g), 0.0);
    EXPECT_EQ(bare.point_scale_factor(g), 1.0);
}

TEST(CoordinateManager, CopiesRebuildTheirGraph)
{
    coordinate_manager m = ed50_setup();
    ASSERT_TRUE(m.build_operation_graph());
    const int link = m.wgs84_link_kind();
    coordinate_manager copy(m);
    EXPECT_TRUE(copy.has_operation_graph());
    EXPECT_EQ(copy.wgs84_link_kind(), link);
    EXPECT_EQ(copy.datum_count(), 2u);
    coordinate_manager assigned;
    assigned = copy;
    EXPECT_EQ(assigned.survey_datum_name(), "ED50");
    EXPECT_NE(assigned.get_map_projection(), nullptr);
    assigned.clear();
    EXPECT_EQ(assigned.datum_count(), 0u);
    EXPECT_EQ(assigned.get_map_projection(), nullptr);
}

TEST(CoordinateManager, GeoidModelsFromGridsAndUsedFiles)
{
    coordinate_manager m = ed50_setup();
    EXPECT_EQ(m.add_geoid_model_from_grid("ED50", nullptr, "ED50", std::string()), nullptr);

    grid_model_parameters grid;
    grid.set_name("EGM96");
    grid.set_geoid_model_file("egm96_15.gtx", false);
    grid.set_grid_file("/nonexistent/geoid", false);
    grid.set_file_format("gtx", false);
    grid.set_interpolation_method(1, false);
    grid.set_data_mask(-88.8888, false);
    EXPECT_EQ(m.add_geoid_model_from_grid("ED50", &grid, "nosuch", std::string()), nullptr);
    vertical_model* held = m.add_geoid_model_from_grid("ED50", &grid, 0, std::string());
    ASSERT_NE(held, nullptr);
    const height_model model = describe_vertical_model(*held);
    EXPECT_EQ(model.file_name, "egm96_15.gtx");
    EXPECT_EQ(model.name, "EGM96");
    EXPECT_EQ(model.file_format, "gtx");
    EXPECT_EQ(model.interpolation, "spline");
    EXPECT_EQ(model.grid_path, "/nonexistent/geoid/egm96_15.gtx");
    ASSERT_TRUE(model.data_mask.has_value());
    EXPECT_DOUBLE_EQ(*model.data_mask, grid.data_mask);
    // The same grid by the datum's name finds the model already there.
    EXPECT_EQ(m.add_geoid_model_from_grid("ED50", &grid, "ED50", std::string()), held);

    // A grid transformation's files are recorded beside the geoid model's.
    m.add_geodetic_datum(make_datum("NTF", datum_ellipsoid::clarke_1880_ign()));
    std::unique_ptr<transformation_grid> ntv2 = make_ntv2_transformation("ntf_r93.gsb");
    ASSERT_NE(ntv2, nullptr);
    m.add_grid_transformation("NTF", "WGS 84", ntv2.get(), true);
    EXPECT_TRUE(m.resolve_transformation_datums());
    const used_file_list& files = m.get_used_files();
    const auto kind_of = [&files](const std::string& name) {
        for (const used_file_record& r : files)
            if (r.name == name)
                return r.kind;
        return 0;
    };
    EXPECT_EQ(kind_of("ntf_r93.gsb"), 1);
    EXPECT_EQ(kind_of("egm96_15.gtx"), 3);
    EXPECT_EQ(used_files_report(files), "ntf_r93.gsb not found. egm96_15.gtx not found. ");
}

TEST(CoordinateTransform, RepeatedRequestsGiveTheWalkedPathsAnswers)
{
    // Each point once through a fresh transform (the full walk of the graph) and all of them in a
    // row through one transform (later points replay the first point's operations), both ways.
    const point3d points[] = {{4.99876, 49.99915, 148.2},
                              {2.5, 43.0, -20.0},
                              {6.2, 55.1, 2500.0},
                              {4.99876, 49.99915, 148.2},
                              {3.0, 51.5, 0.0}};
    coordinate_transform row;
    row.add_and_select(ed50_setup());
    ASSERT_TRUE(row.set_path_by_name("WGS 84", geographic_degrees, "ED50", projected_metres));
    coordinate_transform back_row;
    back_row.add_and_select(ed50_setup());
    ASSERT_TRUE(back_row.set_path_by_name("ED50", projected_metres, "WGS 84", geographic_degrees));
    for (const point3d& p : points) {
        coordinate_transform fresh;
        fresh.add_and_select(ed50_setup());
        ASSERT_TRUE(fresh.set_path_by_name("WGS 84", geographic_degrees, "ED50", projected_metres));
        const point3d expected = fresh.forward(p);
        const point3d got = row.forward(p);
        EXPECT_EQ(got.x, expected.x);
        EXPECT_EQ(got.y, expected.y);
        EXPECT_EQ(got.z, expected.z);
        const point3d g = back_row.forward(got);
        EXPECT_NEAR(g.x, p.x, 1e-10);
        EXPECT_NEAR(g.y, p.y, 1e-10);
        EXPECT_NEAR(g.z, p.z, 1e-5);
    }

    // Grid to geographic runs the transverse Mercator inverse and geographic -> geocentric as one
    // step: every point of a request gives the bits the first one does, within rounding of the
    // manager's walk through the geographic angles; also with a prime meridian other than Greenwich.
    const auto paris_setup = [] {
        coordinate_manager m;
        m.add_survey_datum(geodetic_datum("NTF", datum_ellipsoid::clarke_1880_ign(), datum_meridian::paris()));
        m.add_geodetic_datum(geodetic_datum::wgs_84());
        transformation_matrix h(point3d{-168.0, -60.0, 320.0}, unit_of_measure::meter());
        EXPECT_EQ(m.add_grid_transformation("NTF", "WGS 84", &h, true), 0);
        EXPECT_NE(m.set_utm_projection(31, true), nullptr);
        return m;
    };
    const struct {
        coordinate_manager (*setup)();
        const char* survey;
    } setups[] = {{ed50_setup, "ED50"}, {+paris_setup, "NTF"}};
    const point3d grid_points[] = {{643335.96, 5540659.09, 100.0},
                                   {300000.0, 4500000.0, -80.0},
                                   {643335.96, 5540659.09, 100.0},
                                   {700000.0, 6500000.0, 2900.0},
                                   {500000.0, 100.0, 0.0}};
    for (const auto& s : setups) {
        coordinate_transform grid_row;
        grid_row.add_and_select(s.setup());
        ASSERT_TRUE(grid_row.set_path_by_name(s.survey, projected_metres, "WGS 84", geographic_degrees));
        for (const point3d& p : grid_points) {
            coordinate_transform fresh;
            fresh.add_and_select(s.setup());
            ASSERT_TRUE(fresh.set_path_by_name(s.survey, projected_metres, "WGS 84", geographic_degrees));
            const point3d expected = fresh.forward(p);
            const point3d got = grid_row.forward(p);
            EXPECT_EQ(got.x, expected.x) << s.survey;
            EXPECT_EQ(got.y, expected.y) << s.survey;
            EXPECT_EQ(got.z, expected.z) << s.survey;
            coordinate_manager walk = s.setup();
            ASSERT_TRUE(walk.build_operation_graph());
            walk.set_input(p, s.survey, projected_metres);
            point3d walked;
            int kind = 0;
            walk.get_output(walked, "WGS 84", geographic_degrees, kind);
            EXPECT_NEAR(got.x, walked.x, 1e-12) << s.survey;
            EXPECT_NEAR(got.y, walked.y, 1e-12) << s.survey;
            EXPECT_NEAR(got.z, walked.z, 1e-8) << s.survey;
        }
    }

    // A point the fused step cannot take ends as the walked path ends it (an error or the same
    // values), and the next point is answered as before.
    {
        const auto outcome = [](coordinate_transform& t, const point3d& p) -> std::optional<point3d> {
            try {
                return t.forward(p);
            } catch (const std::exception&) {
                return std::nullopt;
            }
        };
        const auto same = [](const std::optional<point3d>& a, const std::optional<point3d>& b) {
            const auto eq = [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); };
            return a.has_value() == b.has_value() && (!a || (eq(a->x, b->x) && eq(a->y, b->y) && eq(a->z, b->z)));
        };
        coordinate_transform grid_row;
        grid_row.add_and_select(ed50_setup());
        ASSERT_TRUE(grid_row.set_path_by_name("ED50", projected_metres, "WGS 84", geographic_degrees));
        const point3d sequence[] = {grid_points[0], {5e7, 1e8, 0.0}, {500000.0, std::nan(""), 0.0}, grid_points[1]};
        for (const point3d& p : sequence) {
            coordinate_transform fresh;
            fresh.add_and_select(ed50_setup());
            ASSERT_TRUE(fresh.set_path_by_name("ED50", projected_metres, "WGS 84", geographic_degrees));
            EXPECT_TRUE(same(outcome(grid_row, p), outcome(fresh, p))) << p.x << " " << p.y;
        }
    }

    // After a replayed conversion the manager answers other systems for the same input.
    coordinate_manager m = ed50_setup();
    ASSERT_TRUE(m.build_operation_graph());
    conversion_request r;
    ASSERT_TRUE(m.make_conversion_by_name("WGS 84", geographic_degrees, "ED50", projected_metres, r));
    point3d out;
    m.convert(out, points[1], r);
    m.convert(out, points[2], r);
    point3d geographic;
    int kind = 0;
    m.get_output(geographic, "ED50", geographic_degrees, kind);
    coordinate_manager once = ed50_setup();
    ASSERT_TRUE(once.build_operation_graph());
    once.set_input(points[2], "WGS 84", geographic_degrees);
    point3d expected;
    once.get_output(expected, "ED50", geographic_degrees, kind);
    EXPECT_NEAR(geographic.x, expected.x, 1e-12);
    EXPECT_NEAR(geographic.y, expected.y, 1e-12);

    // A changed epoch rebuilds the graph: the next point takes the new operations.
    m.set_coordinate_epoch(2030.0);
    point3d later;
    m.convert(later, points[2], r);
    EXPECT_NEAR(later.x, out.x, 1.0);
}

TEST(CoordinateTransform, ArraysAnswerAsThePointsOneByOne)
{
    // Three blocks of points (the array runs its compiled conversion a block at a time): repeats
    // and points within the steps' tolerance of the one before (they take its answer), and in the
    // second block points the conversion refuses, whose block goes one by one. Every answer has
    // the bits of the same point in the same order through forward(), in place too.
    const struct {
        const char* from;
        int from_kind;
        const char* to;
        int to_kind;
        point3d base, spread;
    } paths[] = {
        {"WGS 84", geographic_degrees, "ED50", projected_metres, {0.5, 42.0, -50.0}, {5.0, 12.0, 2000.0}},
        {"ED50",
         projected_metres,
         "WGS 84",
         geographic_degrees,
         {300000.0, 4600000.0, -50.0},
         {400000.0, 1800000.0, 2000.0}},
        {"ED50",
         projected_metres,
         "ED50",
         geographic_degrees,
         {300000.0, 4600000.0, 0.0},
         {400000.0, 1800000.0, 100.0}},
    };
    for (const auto& path : paths) {
        std::vector<point3d> points;
        for (int i = 0; i < 700; ++i) {
            const double f = std::fmod(i * 0.618034, 1.0), g = std::fmod(i * 0.414214, 1.0);
            points.push_back({path.base.x + f * path.spread.x, path.base.y + g * path.spread.y,
                              path.base.z + f * g * path.spread.z});
            if (i % 7 == 3)
                points.back() = points[points.size() - 2];  // a repeat
            if (i % 11 == 5) {
                points.back() = points[points.size() - 2];
                points.back().x += 1e-13;  // within tolerance
            }
        }
        points[300] = {std::nan(""), points[300].y, 0.0};
        points[301] = {5e7, 1e8, 0.0};
        coordinate_transform single, array, in_place;
        for (coordinate_transform* t : {&single, &array, &in_place}) {
            t->add_and_select(ed50_setup());
            ASSERT_TRUE(t->set_path_by_name(path.from, path.from_kind, path.to, path.to_kind));
        }
        std::vector<point3d> expected;
        for (const point3d& p : points)
            expected.push_back(single.forward(p));
        std::vector<point3d> got(points.size());
        EXPECT_EQ(array.forward_array(points.data(), got.data(), points.size()), 0u);
        std::vector<point3d> same = points;
        in_place.forward_array(same.data(), same.data(), same.size());
        const auto bits = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_TRUE(bits(got[i].x, expected[i].x) && bits(got[i].y, expected[i].y) && bits(got[i].z, expected[i].z))
                << path.from << " -> " << path.to << " point " << i;
            EXPECT_TRUE(bits(same[i].x, expected[i].x) && bits(same[i].y, expected[i].y) &&
                        bits(same[i].z, expected[i].z))
                << path.from << " -> " << path.to << " point " << i << " in place";
        }
        EXPECT_TRUE(std::isnan(got[300].x) && std::isnan(got[301].x));
        // After the array the transform goes on as after the same points one by one.
        EXPECT_EQ(array.last_status(), transform_status::ok);
        const point3d next = array.forward(points[5]), single_next = single.forward(points[5]);
        EXPECT_EQ(next.x, single_next.x);
        EXPECT_EQ(next.y, single_next.y);
    }
}

}  // namespace coordinate_manager_tests
