// Grid transformations inside a coordinate manager: the NTv2 definition's direction from the
// grid's ellipsoids, and the whole chain against PROJ's hgridshift.
#include "TestAngles.h"
#include "geodesy-lib/definitions/CoordinateManager.h"
#include "geodesy-lib/operations/CoordinateTransform.h"
#include "geodesy-lib/operations/GridTransformation.h"

#include <gtest/gtest.h>
#include <tamsora/Oracle.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <random>

#if __has_include(<proj.h>)
#include <proj.h>
#define GRID_MANAGER_HAVE_PROJ 1
#endif

namespace grid_manager_tests {

using namespace Zel::geo2;

namespace {

constexpr int geographic_degrees = 0x212;

coordinate_manager two_datums(const std::string& a, const datum_ellipsoid& ea, const std::string& b,
                              const datum_ellipsoid& eb, const std::string& grid, bool a_to_b)
{
    coordinate_manager m;
    m.add_survey_datum(geodetic_datum(a, ea, datum_meridian::greenwich()));
    m.add_geodetic_datum(geodetic_datum(b, eb, datum_meridian::greenwich()));
    auto t = make_ntv2_transformation(grid);
    EXPECT_EQ(a_to_b ? m.add_grid_transformation(a, b, t.get(), true) : m.add_grid_transformation(b, a, t.get(), true),
              0);
    return m;
}

// Our manager's chain from the first datum to the second, and PROJ's hgridshift, at random points.
void compare_chain(coordinate_manager m, const std::string& from, const std::string& to, const std::string& grid,
                   double west, double east, double south, double north)
{
    coordinate_transform t;
    t.add_and_select(std::move(m));
    ASSERT_TRUE(t.set_path_by_name(from, geographic_degrees, to, geographic_degrees));
#if GRID_MANAGER_HAVE_PROJ
    PJ_CONTEXT* context = proj_context_create();
    PJ* peer = proj_create(context, ("+proj=hgridshift +grids=" + grid).c_str());
    ASSERT_NE(peer, nullptr);
    std::mt19937_64 random(50);
    std::uniform_real_distribution<double> lon(west, east), lat(south, north);
    for (int i = 0; i < 100; ++i) {
        const point3d p{lon(random), lat(random), 250.0};
        const point3d ours = t.forward(p);
        ASSERT_EQ(t.last_status(), transform_status::ok);
        const PJ_COORD e = proj_trans(peer, PJ_FWD, proj_coord(p.x * deg, p.y * deg, p.z, 0));
        // 0.1 mm is 9e-10 degrees.
        EXPECT_NEAR(ours.x, e.v[0] / deg, 9e-10) << p.x << " " << p.y;
        EXPECT_NEAR(ours.y, e.v[1] / deg, 9e-10) << p.x << " " << p.y;
        EXPECT_NEAR(ours.z, 250.0, 1e-6);
    }
    proj_destroy(peer);
    proj_context_destroy(context);
#else
    (void)west, (void)east, (void)south, (void)north, (void)grid;
    TAMSORA_ORACLE_MISSING("PROJ not found");
#endif
}

}  // namespace

TEST(GridTransformationInManager, Ntv2ChainAgreesWithProjInEitherDefinitionOrder)
{
    const std::string grid = "/usr/share/proj/ntf_r93.gsb";
    if (!std::filesystem::exists(grid))
        TAMSORA_ORACLE_MISSING(grid << " missing");
    // Defined NTF -> RGF93 as the grid runs, and the other way round: the graph turns the
    // second by the grid's ellipsoids.
    for (const bool as_grid : {true, false}) {
        SCOPED_TRACE(as_grid ? "as the grid runs" : "defined the other way");
        compare_chain(
            two_datums("NTF", datum_ellipsoid::clarke_1880_ign(), "RGF93", datum_ellipsoid::grs_1980(), grid, as_grid),
            "NTF", "RGF93", grid, -4.5, 8.0, 42.5, 51.0);
    }
}

TEST(GridTransformationInManager, GridBetweenTwoDatumsOnOneEllipsoidKeepsItsDirection)
{
    // CH1903 -> CH1903+ on Bessel at both ends: the grid's ellipsoids match either way, so the
    // definition is taken as written.
    const std::string grid = "/usr/share/proj/CHENYX06.gsb";
    if (!std::filesystem::exists(grid))
        TAMSORA_ORACLE_MISSING(grid << " missing");
    compare_chain(
        two_datums("CH1903", datum_ellipsoid::bessel_1841(), "CH1903+", datum_ellipsoid::bessel_1841(), grid, true),
        "CH1903", "CH1903+", grid, 6.0, 10.4, 45.9, 47.7);
}

TEST(GridTransformationInManager, PointsOutsideTheGridAreReportedNotShifted)
{
    const std::string grid = "/usr/share/proj/ntf_r93.gsb";
    if (!std::filesystem::exists(grid))
        TAMSORA_ORACLE_MISSING(grid << " missing");
    coordinate_transform t;
    t.add_and_select(
        two_datums("NTF", datum_ellipsoid::clarke_1880_ign(), "RGF93", datum_ellipsoid::grs_1980(), grid, true));
    ASSERT_TRUE(t.set_path_by_name("NTF", geographic_degrees, "RGF93", geographic_degrees));
    const point3d inside = t.forward(point3d{2.35, 48.85, 100.0});
    EXPECT_EQ(t.last_status(), transform_status::ok);
    EXPECT_EQ(t.last_not_shifted(), 0);
    EXPECT_GT(std::abs(inside.x - 2.35), 1e-6);

    const point3d outside = t.forward(point3d{30.0, 10.0, 100.0});
    EXPECT_EQ(t.last_not_shifted(), 0x100) << outside.x << " " << outside.y;
    // The flag belongs to the last point only.
    t.forward(point3d{2.36, 48.86, 100.0});
    EXPECT_EQ(t.last_not_shifted(), 0);
    t.forward(point3d{30.0, 10.0, 100.0});
    t.forward(point3d{30.0, 10.0, 100.0});
    EXPECT_EQ(t.last_not_shifted(), 0x100);
}

}  // namespace grid_manager_tests
