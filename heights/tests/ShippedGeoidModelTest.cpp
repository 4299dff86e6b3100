// The geoid model the program ships (EGM96, from Debian's PROJ data) as the program finds
// it: its catalogue entry in the geoid folder of the program's data, and its undulations
// through the program's own geoid reader, against PROJ's EPSG transformation.
#include "tamsora/TestPaths.h"
#include <gtest/gtest.h>

#include "geodesy-lib/definitions/wkt/GeoidModelCatalogue.h"
#include "heights/geoid/GeoidFiles.h"
#include "heights/geoid/GeoidInfo.h"
#include "heights/geoid/GeoidModel.h"
#include "heights/tests/GeoidTestSupport.h"

#include <cmath>
#include <filesystem>

#if __has_include(<proj.h>)
#include <proj.h>
#define SHIPPED_GEOID_TEST_HAVE_PROJ 1
#endif

namespace fs = std::filesystem;

#ifdef TAMSORA_GEOID_MODELS_DIR

namespace shipped_geoid_model_test {

namespace {

constexpr int kEgm96 = 96;

// The undulation (geoid above the WGS 84 ellipsoid, metres) PROJ gives at a point: the
// ellipsoidal height 0 (EPSG:4979) as an EGM96 height (EPSG:4326+5773) is minus the undulation.
class ProjUndulation {
public:
    ProjUndulation()
    {
#if SHIPPED_GEOID_TEST_HAVE_PROJ
        m_context = proj_context_create();
        proj_context_set_enable_network(m_context, 0);
        PJ* raw = proj_create_crs_to_crs(m_context, "EPSG:4979", "EPSG:4326+5773", nullptr);
        if (raw) {
            m_operation = proj_normalize_for_visualization(m_context, raw);
            proj_destroy(raw);
        }
#endif
    }
    ~ProjUndulation()
    {
#if SHIPPED_GEOID_TEST_HAVE_PROJ
        proj_destroy(m_operation);
        proj_context_destroy(m_context);
#endif
    }
    bool Ready() const { return m_operation != nullptr; }
    double At(double latitude, double longitude) const
    {
#if SHIPPED_GEOID_TEST_HAVE_PROJ
        const PJ_COORD c = proj_trans(m_operation, PJ_FWD, proj_coord(longitude, latitude, 0.0, 0.0));
        return -c.v[2];
#else
        return NAN;
#endif
    }

private:
#if SHIPPED_GEOID_TEST_HAVE_PROJ
    PJ_CONTEXT* m_context = nullptr;
    PJ* m_operation = nullptr;
#else
    void* m_operation = nullptr;
#endif
};

}  // namespace

TEST(ShippedGeoidModel, Egm96IsInTheCatalogueOfTheProgramsGeoidFolder)
{
    const fs::path folder = TAMSORA_GEOID_MODELS_DIR;
    ASSERT_TRUE(fs::is_regular_file(folder / "egm96_15.gtx"));
    const auto entries = Zel::geo2::wkt::read_geoid_catalogue({folder.string()});
    ASSERT_EQ(entries.size(), 1u);
    const auto& egm = *entries.front();
    EXPECT_TRUE(egm.zel_id == Zel::geo2::wkt::model_id(kEgm96));
    EXPECT_EQ(egm.name, "EGM96 (Global)");
    EXPECT_EQ(egm.geoid_model_file, "egm96_15.gtx");
    EXPECT_EQ(egm.file_format, "GTX");
    EXPECT_EQ(egm.vertical_epsg_code, 5773);
    EXPECT_EQ(egm.horizontal_epsg_code, 4326);
}

TEST(ShippedGeoidModel, Egm96UndulationsThroughTheGeoidReaderAgreeWithProj)
{
    const fs::path folder = TAMSORA_GEOID_MODELS_DIR;
    const auto entries = Zel::geo2::wkt::read_geoid_catalogue({folder.string()});
    ASSERT_EQ(entries.size(), 1u);
    // The catalogue as the program builds it, over the program's data folder.
    const std::vector<std::string> previous = GeoidDataFolders();
    SetGeoidDataFolders({folder.parent_path().string()});
    GeoidTest::CatalogueScope scope({GeoidModelParametersOf(*entries.front())});

    CGeoidInfo info(kEgm96);
    ASSERT_TRUE(info.IsId(kEgm96));
    EXPECT_EQ(info.GeoidFile, (folder / "egm96_15.gtx").string());
    EXPECT_EQ(info.FileOption, 28);  // GTX
    EXPECT_EQ(info.FileDatum, -2);   // on WGS 84
    EXPECT_TRUE(info.IsModelFileUsable());
    EXPECT_EQ(info.GridRows, 721);
    EXPECT_EQ(info.GridCols, 1440);

    CGeoidModel model(kEgm96, 0, -1, "", 0.0, 0.0, true);
    ASSERT_TRUE(model.IsValid());
    EXPECT_TRUE(model.IsWgs84DatumModel());

    // Known places: the origin, near the lowest and the highest undulation of EGM96, the
    // North Sea, beside the date line in the south. The undulations as PROJ 9.1.1 gives them
    // (cs2cs EPSG:4979 EPSG:4326+5773 of height 0, through "WGS 84 to EGM96 height (1)").
    const struct {
        double latitude, longitude, undulation;
    } points[] = {{0.0, 0.0, 17.1616},
                  {4.7, 78.8, -106.9638},
                  {-8.4, 147.4, 84.6896},
                  {52.0, 4.0, 43.6044},
                  {-45.1, -179.9, 2.6517}};
    ProjUndulation proj;
    for (const auto& p : points) {
        const double n = model.GetHeight(p.latitude, p.longitude, 0.0);
        ASSERT_NE(n, -999.0) << p.latitude << " " << p.longitude;
        EXPECT_NEAR(n, p.undulation, 0.01) << p.latitude << " " << p.longitude;
        if (proj.Ready()) {
            EXPECT_NEAR(n, proj.At(p.latitude, p.longitude), 0.01) << p.latitude << " " << p.longitude;
        }
    }
    // Beside the grid's seam at 180 degrees, where the undulation changes by 2.7 m from one
    // column to the next: a point 0.002 degrees from the seam is not moved onto it.
    // PROJ 9.1.1: cct -d 5 +proj=vgridshift +grids=egm96_15.gtx +multiplier=1 of height 0.
    const struct {
        double latitude, longitude, undulation;
    } seam[] = {{-34.5, 179.998, 32.31073},
                {-34.5, -179.998, 32.26537},
                {60.0, 179.999, 0.44377},
                {60.0, -179.999722, 0.44508}};
    for (const auto& p : seam)
        EXPECT_NEAR(model.GetHeight(p.latitude, p.longitude, 0.0), p.undulation, 2e-5)
            << p.latitude << " " << p.longitude;
#if SHIPPED_GEOID_TEST_HAVE_PROJ
    EXPECT_TRUE(proj.Ready()) << "PROJ found no transformation from EPSG:4979 to EPSG:4326+5773";
#endif
    SetGeoidDataFolders(previous);
}

}  // namespace shipped_geoid_model_test

#endif
