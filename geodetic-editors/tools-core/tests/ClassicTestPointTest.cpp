// The test calculation over the classic set-up of a template (ED50 with UTM
// zone 31 as the survey datum, WGS 84 joined by a seven-parameter shift, EGM96
// heights on the WGS 84 side) against PROJ.
#include <gtest/gtest.h>
#include <tamsora/Oracle.h>

#include <filesystem>
#include <vector>

#include "geodetic-editors/tools-core/ClassicTestPointSetup.h"
#include "geodetic-editors/tools-core/TestPointModel.h"
#include "geodetic-editors/tools-core/tests/ToolTestSupport.h"

namespace classic_test_point_test {

using namespace Zel::GeodeticTools;

namespace {

const std::string kEgm96 = "/usr/share/proj/egm96_15.gtx";

CHdrList Template()
{
    CHdrList header;
    tooltest::AddTemplate(header);
    return header;
}

double Number(const std::string& text) { return std::stod(text); }

}  // namespace

// Oracle: PROJ 9.1.1 cct -d 9 +proj=pipeline +step +inv +proj=utm +zone=31 +ellps=intl +step +proj=cart +ellps=intl
// +step +proj=helmert +x=-87 +y=-98 +z=-121 +rx=0.5 +ry=-0.3 +rz=0.2 +s=1.5 +convention=position_vector
// +step +inv +proj=cart +ellps=WGS84 +step +proj=vgridshift +grids=egm96_15.gtx +multiplier=-1
TEST(ClassicTestPoint, UtmHelmertEgm96AgreesWithProj)
{
    if (!std::filesystem::exists(kEgm96))
        TAMSORA_ORACLE_MISSING(kEgm96 << " missing");
    GridFileSampler sampler;
    ClassicTestPointSetup setup(sampler, [](std::int32_t id) { return id == 2 ? kEgm96 : std::string(); });
    ASSERT_TRUE(setup.Setup(Template()));
    EXPECT_EQ(setup.DatumName(0), "ED50");
    EXPECT_EQ(setup.EllipsoidName(1), "WGS 84");
    EXPECT_EQ(setup.DatumShiftText(0, 1), "7-Parameter");
    EXPECT_EQ(setup.DatumShiftText(1, 0), "7-Parameter");
    EXPECT_EQ(setup.DatumShiftText(0, 0), "None");

    struct Case {
        double e, n, h;           // ED50 UTM 31, ellipsoidal height
        double lon, lat, height;  // WGS 84, EGM96 height
    };
    const Case cases[] = {
        {663000.0, 5782000.0, 25.0, 5.381661853, 52.162617535, 31.048561767},
        {431500.25, 6120000.5, -3.5, 1.921648228, 55.219947590, 1.195711771},
        {500000.0, 4500000.0, 100.0, 2.998837766, 40.649144583, 126.209864184},
    };
    for (const Case& c : cases) {
        TestPointModel model(setup, 4, 0);
        model.sourceKind = 1;
        model.easting = c.e;
        model.northing = c.n;
        model.gridHeight = c.h;
        ASSERT_EQ(model.Calculate({0, 0, 1000, 1}, {1, 2, 1000, 1}), 1);
        // 1 mm is about 1e-8 degrees.
        const TestTargetPoint& t = model.TargetPoint();
        ASSERT_TRUE(t.converted);
        EXPECT_NEAR(t.latitude, c.lat, 1e-8);
        EXPECT_NEAR(t.longitude, c.lon, 1.5e-8);
        EXPECT_NEAR(t.height, c.height, 1e-3);
        EXPECT_NEAR(Number(model.TargetTexts().height), c.height, 1e-3);
        EXPECT_NE(model.TargetTexts().mwlm, kNotAvailable);

        // Back: the WGS 84 position with its EGM96 height to the ED50 grid, heights on the datum.
        TestPointModel back(setup, 4, 0);
        back.sourceKind = 0;
        DegreesToDms(c.lat, true, back.latitude, kSecondsLimit);
        DegreesToDms(c.lon, false, back.longitude, kSecondsLimit);
        back.height = c.height;
        ASSERT_EQ(back.Calculate({1, 2, 1000, 1}, {0, 0, 1000, 1}), 1);
        // Float seconds in the angle record hold about 0.03 mm.
        EXPECT_NEAR(back.TargetPoint().easting, c.e, 1e-3);
        EXPECT_NEAR(back.TargetPoint().northing, c.n, 1e-3);
        EXPECT_NEAR(back.TargetPoint().gridHeight, c.h, 1e-3);
    }

    // The source forms on the survey datum: cct +inv +proj=utm +zone=31 +ellps=intl and +proj=cart +ellps=intl.
    TestPointModel model(setup, 4, 0);
    model.sourceKind = 1;
    model.easting = 663000.0;
    model.northing = 5782000.0;
    model.gridHeight = 25.0;
    ASSERT_EQ(model.Calculate({0, 0, 1000, 1}, {0, 0, 1000, 1}), 1);
    EXPECT_NEAR(DmsRecordToDegrees(model.latitude), 52.1633052526, 1e-8);
    EXPECT_NEAR(DmsRecordToDegrees(model.longitude), 5.3830796731, 1e-8);
    EXPECT_NEAR(model.x, 3903538.134802, 1e-3);
    EXPECT_NEAR(model.y, 367829.950623, 1e-3);
    EXPECT_NEAR(model.z, 5014088.659377, 1e-3);
    EXPECT_NEAR(Number(model.SourceTexts().scaleEasting), Number(model.SourceTexts().scaleNorthing), 1e-6);
    EXPECT_GT(Number(model.SourceTexts().convergence), 1.0);  // 2.4 E of the central meridian
}

TEST(ClassicTestPoint, AMissingModelFileGivesNoSeparation)
{
    GridFileSampler sampler;
    ClassicTestPointSetup setup(sampler, [](std::int32_t) { return std::string("/nonexistent/model.gtx"); });
    ASSERT_TRUE(setup.Setup(Template()));
    TestPointModel model(setup, 3, 0);
    model.height = 10.0;
    ASSERT_EQ(model.Calculate({1, 2, 1000, 1}, {1, 2, 1000, 1}), 1);
    EXPECT_EQ(model.SourceTexts().mwlm, kNotAvailable);
    EXPECT_EQ(model.TargetTexts().mwlm, kNotAvailable);
    EXPECT_NEAR(Number(model.TargetTexts().height), 10.0, 1e-3);
}

// A null shift (ETRS89 to WGS 84, EPSG:1149: all seven parameters zero) leaves the numbers as
// typed, in both directions and in the file conversion: PROJ runs it as +proj=noop. Through
// earth-centred coordinates the change of ellipsoid moved h 50 to 50.00005.
TEST(ClassicTestPoint, ANullShiftKeepsTheTypedNumbers)
{
    CHdrList header;
    std::vector<std::pair<HeaderRecordId, tooltest::Bytes>> records = tooltest::TemplateRecords();
    records[0].second = tooltest::Etrs89(1);
    records[2].second = classictest::ShiftRecord(1, 2, 0, 0, {0, 0, 0, 0, 0, 0, 0});
    for (const auto& [id, r] : records)
        header.AddEntry(id, static_cast<std::int32_t>(r.size()), r.data());
    GridFileSampler sampler;
    ClassicTestPointSetup setup(sampler, [](std::int32_t) { return std::string(); });
    ASSERT_TRUE(setup.Setup(header));
    for (const auto& [from, to] : {std::pair{0, 1}, std::pair{1, 0}}) {
        TestPointModel model(setup, 4, 0);
        model.sourceKind = 0;
        DegreesToDms(49.616, true, model.latitude, kSecondsLimit);
        DegreesToDms(52.744, false, model.longitude, kSecondsLimit);
        model.height = 50.0;
        ASSERT_EQ(model.Calculate({from, 0, 1000, 1}, {to, 0, 1000, 1}), 1);
        const TestTargetPoint& t = model.TargetPoint();
        ASSERT_TRUE(t.converted);
        EXPECT_NEAR(t.latitude, 49.616, 1e-13);
        EXPECT_NEAR(t.longitude, 52.744, 1e-13);
        EXPECT_EQ(t.height, 50.0);
        EXPECT_EQ(model.TargetTexts().height.substr(model.TargetTexts().height.find_first_not_of(' ')), "50.0000");
        const std::optional<std::string> line = model.ConvertLine(49.616, 52.744, 50.0);
        ASSERT_TRUE(line);
        EXPECT_NE(line->find("49.616000000000"), std::string::npos) << *line;
        EXPECT_NE(line->find("52.744000000000"), std::string::npos) << *line;
        EXPECT_NE(line->find("50.000000"), std::string::npos) << *line;
    }
}

}  // namespace classic_test_point_test
