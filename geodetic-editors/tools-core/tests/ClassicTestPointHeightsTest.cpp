// The test tool's vertical datums on a set-up whose survey datum is not WGS 84: OSGB36 with
// WGS 84 joined by EPSG 1314. EGM96 refers to WGS 84, so its separation on the OSGB36 side
// comes through the shift, wherever the point is.
#include <gtest/gtest.h>
#include <tamsora/Oracle.h>

#include <filesystem>

#include "database/codecs/GeodeticRecords.h"
#include "geodetic-editors/tools-core/ClassicTestPointSetup.h"
#include "geodetic-editors/tools-core/TestPointModel.h"
#include "geodetic-editors/tools-core/tests/ToolTestSupport.h"

namespace classic_test_point_heights_test {

using namespace Zel::GeodeticTools;

namespace {

const std::string kOsgbEgm96Grid = "/usr/share/proj/egm96_15.gtx";
constexpr std::int32_t kOsgbEgm96Id = 2;

CHdrList Osgb36HeightTemplate()
{
    CHdrList header;
    const auto add = [&](HeaderRecordId id, const tooltest::Bytes& r) {
        header.AddEntry(id, static_cast<std::int32_t>(r.size()), r.data());
    };
    add(13, tooltest::Datum(1, "OSGB36", "Airy 1830", 6377563.396, 299.3249646));
    add(13, tooltest::Wgs84(2));
    add(206, classictest::ShiftRecord(1, 2, 0, 0, {446.448, -125.157, 542.06, 0.15, 0.247, 0.842, -20.489}));
    add(16, classictest::ProjectionRecord(1));
    // UTM zone 30 north: a transverse Mercator without its parameters has no scale and no projection.
    Zel::geo2::codecs::TransverseMercatorParams tm;
    tm.zone = 30;
    tm.longitude = Zel::geo2::codecs::DmsOf(-3.0, false);
    tm.falseEasting = 500000.0;
    tm.scale = 0.9996;
    add(17, tm.ToImage());
    return header;
}

struct OsgbPosition {
    double latitude, longitude, height;
};

// The target height of a geographic test point from `source` to `target` (slot, geoid model).
double OsgbTargetHeight(ClassicTestPointSetup& setup, const OsgbPosition& p, std::pair<int, int> source,
                        std::pair<int, int> target)
{
    TestPointModel model(setup, 4, 0);
    model.sourceKind = 0;
    DegreesToDms(p.latitude, true, model.latitude, kSecondsLimit);
    DegreesToDms(p.longitude, false, model.longitude, kSecondsLimit);
    model.height = p.height;
    EXPECT_EQ(model.Calculate({source.first, source.second, 1000, 1}, {target.first, target.second, 1000, 1}), 1);
    EXPECT_TRUE(model.TargetPoint().converted);
    return model.TargetPoint().height;
}

}  // namespace

TEST(ClassicTestPointHeights, Egm96OnOsgb36IsAppliedOnWgs84ThroughTheShift)
{
    if (!std::filesystem::exists(kOsgbEgm96Grid))
        TAMSORA_ORACLE_MISSING(kOsgbEgm96Grid << " missing");
    GridFileSampler sampler;
    ClassicTestPointSetup setup(
        sampler, [](std::int32_t id) { return id == kOsgbEgm96Id ? kOsgbEgm96Grid : std::string(); },
        [](std::int32_t id) { return id == kOsgbEgm96Id ? -2 : 0; });
    ASSERT_TRUE(setup.Setup(Osgb36HeightTemplate()));

    // WGS 84 / EGM96 to OSGB36 / EGM96: one vertical datum on both sides keeps the height, also
    // where the shift moves ellipsoidal heights by 400 m and 1.4 km.
    const OsgbPosition same[] = {
        {53.0, -1.0, 100.0}, {60.0, -(179.0 + 59.0 / 60.0 + 59.0 / 3600.0), 0.0}, {-45.0, 170.0, 0.0}};
    for (const OsgbPosition& p : same) {
        EXPECT_NEAR(OsgbTargetHeight(setup, p, {1, kOsgbEgm96Id}, {0, kOsgbEgm96Id}), p.height, 1e-3)
            << p.latitude << " " << p.longitude;
        EXPECT_NEAR(OsgbTargetHeight(setup, p, {0, kOsgbEgm96Id}, {1, kOsgbEgm96Id}), p.height, 1e-3)
            << p.latitude << " " << p.longitude;
    }

    // OSGB36 ellipsoidal heights to OSGB36 / EGM96 heights, and back. Oracle: PROJ 9.1.1
    // cct -d 4 +proj=pipeline +step +proj=cart +ellps=airy +step +proj=helmert +x=446.448
    // +y=-125.157 +z=542.06 +rx=0.15 +ry=0.247 +rz=0.842 +s=-20.489 +convention=position_vector
    // +step +inv +proj=cart +ellps=WGS84 +step +proj=vgridshift +grids=egm96_15.gtx +multiplier=-1
    const struct {
        OsgbPosition osgb36;
        double egm96;
    } cases[] = {{{53.0, -1.0, 50.0}, 50.1107},
                 {{57.25, -3.5, 120.0}, 119.8427},
                 {{60.0, -179.999722222, 0.0}, -399.5307},
                 {{-45.0, 170.0, 0.0}, -1382.2962}};
    for (const auto& c : cases) {
        EXPECT_NEAR(OsgbTargetHeight(setup, c.osgb36, {0, 0}, {0, kOsgbEgm96Id}), c.egm96, 1e-3) << c.osgb36.latitude;
        const OsgbPosition above{c.osgb36.latitude, c.osgb36.longitude, c.egm96};
        EXPECT_NEAR(OsgbTargetHeight(setup, above, {0, kOsgbEgm96Id}, {0, 0}), c.osgb36.height, 1e-3)
            << c.osgb36.latitude;
    }
}

}  // namespace classic_test_point_heights_test
