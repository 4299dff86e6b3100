#include <gtest/gtest.h>

#include "document/TemplateModel.h"
#include "foundation/settings/Registry.h"
#include "views/core/ProgramSettings.h"

using namespace Zel::Views;

namespace {
constexpr const char* kSection = "ViewsSettingsTest";
}

TEST(ProgramSettings, RoundTripAndReadRules)
{
    DeleteProductSettingsKey(kSection, 2, 1);
    {
        DocumentSettings doc;
        doc.tree.flags = 0x5;
        doc.tree.selection = {204, 31, -1, -1};
        doc.quality.beamMBE = 2.25;
        doc.options.testFileName = "points.txt";
        doc.testPoint.latitude = AngleFromDegrees(-33.5, true);
        CZELRegistry key(kSection, 2, 1);
        SaveDocumentSettings(key, doc, 3);
    }
    DocumentSettings back;
    CZELRegistry key(kSection, 2, 1);
    LoadDocumentSettings(key, back);
    EXPECT_EQ(back.tree.flags, 0x5);
    EXPECT_EQ(back.tree.selection[1], 31);
    EXPECT_DOUBLE_EQ(back.quality.beamMBE, 2.25);
    EXPECT_EQ(back.options.testFileName, "points.txt");
    EXPECT_EQ(back.testPoint.latitude.hemisphere, 'S');
    EXPECT_EQ(back.testPoint.latitude.degrees, 33);
    EXPECT_EQ(back.testPoint.latitude.minutes, 30);
    EXPECT_EQ(ReadToolbarButtonSize(key), 3);

    // A stored UTC correction below 18 is raised; -1 resolutions read as 3.
    key.Write("UTC2GPS [s]", std::int32_t{15});
    key.Write("Resolution Geo", std::int32_t{-1});
    LoadDocumentSettings(key, back);
    EXPECT_EQ(back.timing.utc2gpsSeconds, 18);
    EXPECT_EQ(back.formats.resolutions[0], 3);
    key.Write("UTC2GPS [s]", std::int32_t{19});
    LoadDocumentSettings(key, back);
    EXPECT_EQ(back.timing.utc2gpsSeconds, 19);
    DeleteProductSettingsKey(kSection, 2, 1);
}

TEST(ProgramSettings, MissingValuesLeaveTheDefaults)
{
    DeleteProductSettingsKey(kSection, 2, 1);
    DocumentSettings doc;
    CZELRegistry key(kSection, 2, 1);
    LoadDocumentSettings(key, doc);
    EXPECT_EQ(doc.tree.flags, 0xFFF7);
    EXPECT_EQ(doc.timing.navLatency, 25);
    EXPECT_EQ(ReadToolbarButtonSize(key), 1);
}

TEST(ProgramSettings, AngleRecords)
{
    const DmsAngle lat = AngleFromDegrees(52.155172, true);
    EXPECT_EQ(lat.degrees, 52);
    EXPECT_EQ(lat.minutes, 9);
    EXPECT_NEAR(lat.seconds, 18.6192f, 1e-3);
    EXPECT_EQ(lat.hemisphere, 'N');
    const DmsAngle lon = AngleFromDegrees(-5.387203, false);
    EXPECT_EQ(lon.hemisphere, 'W');
    // Seconds that round to 60 carry into the minutes and degrees.
    const DmsAngle carry = AngleFromDegrees(10.0 + 59.0 / 60.0 + 59.9999999 / 3600.0, true);
    EXPECT_EQ(carry.degrees, 11);
    EXPECT_EQ(carry.minutes, 0);
    EXPECT_EQ(carry.seconds, 0.0f);
    const auto bytes = EncodeAngleRecord(lat);
    DmsAngle back;
    ASSERT_TRUE(DecodeAngleRecord(bytes.data(), bytes.size(), back));
    EXPECT_EQ(back.minutes, 9);
    EXPECT_EQ(back.hemisphere, 'N');
    EXPECT_EQ(bytes[13], 0);
    EXPECT_FALSE(DecodeAngleRecord(bytes.data(), 8, back));
}
