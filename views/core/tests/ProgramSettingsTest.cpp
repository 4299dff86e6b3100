/*
 * Checks that document settings survive a trip through the registry and that angles convert to and
 * from their stored record. SaveDocumentSettings writes a DocumentSettings and the toolbar button
 * size under a key, and LoadDocumentSettings fills another one from it, correcting some values and
 * leaving members without a stored value alone. The registry tests share one key, so each deletes
 * it before starting and they must not run at the same time.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "document/TemplateModel.h"
#include "foundation/settings/Registry.h"
#include "views/core/ProgramSettings.h"

using namespace Zel::Views;

namespace {
// A section of its own keeps these tests away from the settings of the real program.
constexpr const char* kSection = "ViewsSettingsTest";
}

TEST(ProgramSettings, RoundTripAndReadRules)
{
    // Values left by an aborted run would otherwise be read as if this test had saved them.
    DeleteProductSettingsKey(kSection, 2, 1);
    {
        DocumentSettings doc;
        doc.tree.flags = 0x5;
        doc.tree.selection = {204, 31, -1, -1};
        doc.quality.beamMBE = 2.25;
        doc.options.testFileName = "points.txt";
        doc.testPoint.latitude = AngleFromDegrees(-33.5, true);
        CZELRegistry key(kSection, 2, 1);
        // The last argument is the toolbar button size. It is not part of DocumentSettings, which
        // is why it is read back by a separate function below.
        SaveDocumentSettings(key, doc, 3);
    }
    DocumentSettings back;
    CZELRegistry key(kSection, 2, 1);
    LoadDocumentSettings(key, back);
    EXPECT_EQ(back.tree.flags, 0x5);
    EXPECT_EQ(back.tree.selection[1], 31);
    EXPECT_DOUBLE_EQ(back.quality.beamMBE, 2.25);
    EXPECT_EQ(back.options.testFileName, "points.txt");
    // The sign is stored as the hemisphere: -33.5 becomes 33 degrees 30 minutes S, with positive
    // degrees.
    EXPECT_EQ(back.testPoint.latitude.hemisphere, 'S');
    EXPECT_EQ(back.testPoint.latitude.degrees, 33);
    EXPECT_EQ(back.testPoint.latitude.minutes, 30);
    EXPECT_EQ(ReadToolbarButtonSize(key), 3);

    // A stored UTC correction below 18 is raised; -1 resolutions read as 3.
    key.Write("UTC2GPS [s]", std::int32_t{15});
    key.Write("Resolution Geo", std::int32_t{-1});
    // Loading goes into the already filled object, so the stored values must replace what it
    // holds: 15 is raised to 18, and resolution -1 becomes 3.
    LoadDocumentSettings(key, back);
    EXPECT_EQ(back.timing.utc2gpsSeconds, 18);
    EXPECT_EQ(back.formats.resolutions[0], 3);
    // 19 is above the lower limit and must come back unchanged, which shows that 18 is a minimum
    // and not a fixed value.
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
    // With an empty key these are the values DocumentSettings was constructed with. The tree flags
    // default to the low 16 bits set except bit 3.
    EXPECT_EQ(doc.tree.flags, 0xFFF7);
    EXPECT_EQ(doc.timing.navLatency, 25);
    // The button size has no member to keep a default in, so the read function itself supplies 1.
    EXPECT_EQ(ReadToolbarButtonSize(key), 1);
}

// Each value is stored under its own key and read back into its own member:
// every member gets a value of its own, so a key wired to the wrong member shows.
TEST(ProgramSettings, EveryValueUnderItsKey)
{
    using Int = std::int32_t& (*)(DocumentSettings&);
    using Real = double& (*)(DocumentSettings&);
    // Each row pairs a registry name with an accessor that returns a reference, so one table
    // serves for setting the member before the save and for reading it after the load. The lambdas
    // capture nothing, which lets them convert to plain function pointers. A new setting needs a
    // row here to be covered.
    const std::pair<const char*, Int> ints[] = {
        {"TreeControlFlags", [](DocumentSettings& d) -> std::int32_t& { return d.tree.flags; }},
        {"TreeControlIds", [](DocumentSettings& d) -> std::int32_t& { return d.tree.ids; }},
        {"SelItem 0", [](DocumentSettings& d) -> std::int32_t& { return d.tree.selection[0]; }},
        {"SelItem 3", [](DocumentSettings& d) -> std::int32_t& { return d.tree.selection[3]; }},
        {"CrdFormat", [](DocumentSettings& d) -> std::int32_t& { return d.formats.crdFormat; }},
        {"GeoFormat", [](DocumentSettings& d) -> std::int32_t& { return d.formats.geoFormat; }},
        {"RotationUnit", [](DocumentSettings& d) -> std::int32_t& { return d.formats.rotationUnit; }},
        {"RotationType", [](DocumentSettings& d) -> std::int32_t& { return d.formats.rotationType; }},
        {"Resolution Geo", [](DocumentSettings& d) -> std::int32_t& { return d.formats.resolutions[0]; }},
        {"Resolution Speed", [](DocumentSettings& d) -> std::int32_t& { return d.formats.resolutions[3]; }},
        {"InputType", [](DocumentSettings& d) -> std::int32_t& { return d.rotationConverter.inputOrder; }},
        {"OutputType", [](DocumentSettings& d) -> std::int32_t& { return d.rotationConverter.outputOrder; }},
        {"ScaleHeightSD", [](DocumentSettings& d) -> std::int32_t& { return d.quality.scaleHeightSD; }},
        {"ScaleBundleSD", [](DocumentSettings& d) -> std::int32_t& { return d.quality.scaleBundleSD; }},
        {"UTC2GPS [s]", [](DocumentSettings& d) -> std::int32_t& { return d.timing.utc2gpsSeconds; }},
        {"NavLatency [ms]", [](DocumentSettings& d) -> std::int32_t& { return d.timing.navLatency; }},
        {"nSVPFormatInx", [](DocumentSettings& d) -> std::int32_t& { return d.profileImport.svpFormatIndex; }},
        {"AutoApplyObsProp", [](DocumentSettings& d) -> std::int32_t& { return d.options.autoApplyObsProp; }},
        {"CheckCommProp", [](DocumentSettings& d) -> std::int32_t& { return d.options.checkCommProp; }},
        {"MixedPosHeight", [](DocumentSettings& d) -> std::int32_t& { return d.options.mixedPosHeight; }},
        {"ExportWktFormatted", [](DocumentSettings& d) -> std::int32_t& { return d.options.exportWktFormatted; }},
        {"Geodetics.UI.UseLegacyGeodeticWizard",
         [](DocumentSettings& d) -> std::int32_t& { return d.options.legacyGeodeticWizard; }},
        {"Geodetics.UI.UseLegacyTestPointDialog",
         [](DocumentSettings& d) -> std::int32_t& { return d.options.legacyTestPointDialog; }},
    };
    // The same scheme for doubles. The order of the rows decides each value: DatumEpoch comes
    // first and gets 1950.25, DepthInterval comes last and gets 1964.25.
    const std::pair<const char*, Real> reals[] = {
        {"DatumEpoch", [](DocumentSettings& d) -> double& { return d.formats.datumEpoch; }},
        {"SourceHeight", [](DocumentSettings& d) -> double& { return d.testPoint.height; }},
        {"SourceEast", [](DocumentSettings& d) -> double& { return d.testPoint.east; }},
        {"SourceNorth", [](DocumentSettings& d) -> double& { return d.testPoint.north; }},
        {"SourceCartX", [](DocumentSettings& d) -> double& { return d.testPoint.cartX; }},
        {"SourceCartY", [](DocumentSettings& d) -> double& { return d.testPoint.cartY; }},
        {"SourceCartZ", [](DocumentSettings& d) -> double& { return d.testPoint.cartZ; }},
        {"InputRoll", [](DocumentSettings& d) -> double& { return d.rotationConverter.roll; }},
        {"InputPitch", [](DocumentSettings& d) -> double& { return d.rotationConverter.pitch; }},
        {"InputHeading", [](DocumentSettings& d) -> double& { return d.rotationConverter.heading; }},
        {"DefaultOffsetSD [m]", [](DocumentSettings& d) -> double& { return d.quality.offsetSD; }},
        {"DefaultTideSD [m]", [](DocumentSettings& d) -> double& { return d.quality.tideSD; }},
        {"DefaultBeamSBE", [](DocumentSettings& d) -> double& { return d.quality.beamSBE; }},
        {"DefaultBeamMBE", [](DocumentSettings& d) -> double& { return d.quality.beamMBE; }},
        {"DepthInterval", [](DocumentSettings& d) -> double& { return d.profileImport.depthInterval; }},
    };
    // Distinct values the reading rules keep (UTC2GPS from 18, epochs from 1900).
    const auto intValue = [](std::size_t i) { return static_cast<std::int32_t>(20 + i); };
    // Quarter fractions are exact in binary, so the checks below can compare doubles for equality
    // without a tolerance.
    const auto realValue = [](std::size_t i) { return 1950.25 + static_cast<double>(i); };

    DeleteProductSettingsKey(kSection, 2, 1);
    DocumentSettings doc;
    for (std::size_t i = 0; i < std::size(ints); ++i)
        ints[i].second(doc) = intValue(i);
    for (std::size_t i = 0; i < std::size(reals); ++i)
        reals[i].second(doc) = realValue(i);
    // Angles are stored as byte records and do not fit the tables, so the longitude is set and
    // checked separately. -7.25 becomes 7 degrees 15 minutes W.
    doc.testPoint.longitude = AngleFromDegrees(-7.25, false);
    doc.options.testFileName = "survey points.txt";
    CZELRegistry key(kSection, 2, 1);
    SaveDocumentSettings(key, doc, 1);

    DocumentSettings back;
    LoadDocumentSettings(key, back);
    for (std::size_t i = 0; i < std::size(ints); ++i) {
        std::int32_t stored = 0;
        // The raw value is read under its name as well as through the loader. If saving and
        // loading both swapped the same two names, the round trip alone would still pass.
        EXPECT_TRUE(key.Read(ints[i].first, stored)) << ints[i].first;
        EXPECT_EQ(stored, intValue(i)) << ints[i].first;
        EXPECT_EQ(ints[i].second(back), intValue(i)) << ints[i].first;
    }
    for (std::size_t i = 0; i < std::size(reals); ++i) {
        double stored = 0.0;
        EXPECT_TRUE(key.Read(reals[i].first, stored)) << reals[i].first;
        EXPECT_EQ(stored, realValue(i)) << reals[i].first;
        EXPECT_EQ(reals[i].second(back), realValue(i)) << reals[i].first;
    }
    std::vector<std::uint8_t> lon;
    // The read is asserted because the decoder below depends on the bytes it delivers.
    ASSERT_TRUE(key.Read("SourceLon", lon));
    DmsAngle stored;
    ASSERT_TRUE(DecodeAngleRecord(lon.data(), lon.size(), stored));
    EXPECT_EQ(stored.degrees, 7);
    EXPECT_EQ(stored.minutes, 15);
    EXPECT_EQ(stored.hemisphere, 'W');
    EXPECT_EQ(back.testPoint.longitude.hemisphere, 'W');
    EXPECT_EQ(back.testPoint.latitude.hemisphere, 'N');  // untouched: the default stored and read
    std::string file;
    EXPECT_TRUE(key.Read("TestFileName", file));
    EXPECT_EQ(file, "survey points.txt");
    EXPECT_EQ(back.options.testFileName, "survey points.txt");
    DeleteProductSettingsKey(kSection, 2, 1);
}

TEST(ProgramSettings, AngleRecords)
{
    // The flag selects the hemisphere letters, true for latitude and false for longitude. Here
    // 0.155172 * 60 = 9.31032 minutes, and 0.31032 * 60 = 18.6192 seconds.
    const DmsAngle lat = AngleFromDegrees(52.155172, true);
    EXPECT_EQ(lat.degrees, 52);
    EXPECT_EQ(lat.minutes, 9);
    // Seconds are compared with a tolerance because they pass through single precision.
    EXPECT_NEAR(lat.seconds, 18.6192f, 1e-3);
    EXPECT_EQ(lat.hemisphere, 'N');
    const DmsAngle lon = AngleFromDegrees(-5.387203, false);
    EXPECT_EQ(lon.hemisphere, 'W');
    // Seconds that round to 60 carry into the minutes and degrees.
    const DmsAngle carry = AngleFromDegrees(10.0 + 59.0 / 60.0 + 59.9999999 / 3600.0, true);
    // 59.9999999 seconds is nearer to 60 than single precision can tell apart. Without the carry
    // the angle would read 10 degrees 59 minutes 60 seconds.
    EXPECT_EQ(carry.degrees, 11);
    EXPECT_EQ(carry.minutes, 0);
    EXPECT_EQ(carry.seconds, 0.0f);
    const auto bytes = EncodeAngleRecord(lat);
    DmsAngle back;
    ASSERT_TRUE(DecodeAngleRecord(bytes.data(), bytes.size(), back));
    EXPECT_EQ(back.minutes, 9);
    EXPECT_EQ(back.hemisphere, 'N');
    EXPECT_EQ(bytes[13], 0);
    // Eight bytes are too few for a whole record, so decoding must report failure.
    EXPECT_FALSE(DecodeAngleRecord(bytes.data(), 8, back));
}
