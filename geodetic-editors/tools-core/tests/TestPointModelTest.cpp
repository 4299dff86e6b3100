// The test calculation against a recording fake of the set-up: which
// conversions run on which slots, the datum and model rules, the texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "foundation/text/StringFunctions.h"
#include "foundation/text/TextFormats.h"
#include "geodetic-editors/tools-core/TestPointModel.h"

using namespace Zel::GeodeticTools;

namespace {

// Conversions are identities; every call is logged.
class RecordingSetup : public ITestPointSetup {
public:
    std::vector<std::string> log;
    double separation = 2.0;
    bool refuseShift = false;

    bool ConvertPoint(ClassicPoint& p, int from, int to, int a, int b) override
    {
        log.push_back(FormatString("convert %d>%d %d>%d", from, to, a, b));
        if (refuseShift && a != b)
            return false;
        if (from == 2 && to == 2 && a != b)
            p.first += 1000.0;  // the shift moves the point
        return true;
    }
    bool ComputeGridFactors(const ClassicPoint&, int from, int grid, int a, int b) override
    {
        log.push_back(FormatString("factors %d %d %d>%d", from, grid, a, b));
        return true;
    }
    double convergence = 0.01, scale = 0.9996;  // radians; easting scale
    double Convergence(int) const override { return convergence; }
    double ScaleEasting(int) const override { return scale; }
    double ScaleNorthing(int) const override { return 0.9997; }
    std::string DatumShiftText(int slot, int other) const override { return FormatString("option %d %d", slot, other); }
    std::string EllipsoidName(int slot) const override { return FormatString("ellipsoid %d", slot); }
    double Configure(const TestHeightReference& r, bool) override
    {
        log.push_back(FormatString("configure %d %d %d", r.slot, r.geoidModel, r.levelModel));
        return 0.0;
    }
    double ApplyHeightCorrection(ClassicPoint&, int from, int to, int a, int b, int mode) override
    {
        log.push_back(FormatString("height %d>%d %d>%d mode %d", from, to, a, b, mode));
        return separation;
    }
    void Reset(bool) override { log.push_back("reset"); }

    bool Has(const std::string& call) const { return std::find(log.begin(), log.end(), call) != log.end(); }
};

TestSideChoice Side(int slot, int geoid, int level = 1000, int grid = 1) { return {slot, geoid, level, grid}; }

}  // namespace

TEST(TestPointModel, KindAndSlotRules)
{
    struct Case {
        int kind, sourceSlot, targetSlot;
        std::vector<std::string> calls, absent;
        int kindAfter;
        bool sourceGridShown, targetGridShown;
    };
    const std::vector<Case> cases = {
        // Geographic on the survey datum: to the grid, to ECEF, grid factors, then the target (its
        // ECEF from the source's, its position from the source's position).
        {0,
         0,
         0,
         {"convert 0>1 0>0", "convert 0>2 0>0", "factors 0 1 0>0", "convert 2>2 0>0", "convert 0>0 0>0",
          "convert 0>1 0>0", "height 0>0 0>0 mode 2"},
         {},
         0,
         true,
         true},
        // A grid source on another datum becomes geographic; nothing runs on the grid there.
        {1,
         1,
         0,
         {"convert 0>2 1>1", "convert 2>2 1>0", "convert 0>0 1>0", "factors 0 1 0>0"},
         {"convert 0>1 1>1", "convert 1>0 1>1", "factors 0 1 1>1"},
         0,
         false,
         true},
        // Grid on the survey datum: to geographic first.
        {1,
         0,
         1,
         {"convert 1>0 0>0", "convert 0>2 0>0", "convert 2>2 0>1", "convert 0>0 0>1"},
         {"convert 0>1 1>1", "factors 0 1 1>1"},
         1,
         true,
         false},
        // ECEF: the height correction turns it into geographic, then the grid from ECEF.
        {2, 0, 0, {"height 2>0 0>0 mode 0", "convert 2>1 0>0", "convert 2>2 0>0"}, {"convert 0>2 0>0"}, 2, true, true},
    };
    for (const Case& c : cases) {
        RecordingSetup setup;
        TestPointModel model(setup, 3, 0);
        model.sourceKind = c.kind;
        ASSERT_EQ(model.Calculate(Side(c.sourceSlot, 5), Side(c.targetSlot, 5)), 1);
        for (const std::string& call : c.calls)
            EXPECT_TRUE(setup.Has(call)) << c.kind << "/" << c.sourceSlot << ">" << c.targetSlot << ": " << call;
        for (const std::string& call : c.absent)
            EXPECT_FALSE(setup.Has(call)) << c.kind << "/" << c.sourceSlot << ">" << c.targetSlot << ": " << call;
        EXPECT_EQ(model.sourceKind, c.kindAfter);
        EXPECT_EQ(model.SourceTexts().easting == kNotAvailable, !c.sourceGridShown);
        EXPECT_EQ(model.SourceTexts().scaleEasting == kNotAvailable, !c.sourceGridShown);
        EXPECT_EQ(model.TargetTexts().easting == kNotAvailable, !c.targetGridShown);
        EXPECT_EQ(model.TargetTexts().convergence == kNotAvailable, !c.targetGridShown);
        EXPECT_EQ(model.TargetTexts().convergenceAngle.empty(), !c.targetGridShown);
        EXPECT_EQ(setup.log.back(), "reset");
        // Each side's option as seen from the other side's datum.
        EXPECT_EQ(model.SourceTexts().option, FormatString("option %d %d", c.sourceSlot, c.targetSlot));
        EXPECT_EQ(model.TargetTexts().option, FormatString("option %d %d", c.targetSlot, c.sourceSlot));
        EXPECT_EQ(model.TargetTexts().ellipsoid, FormatString("ellipsoid %d", c.targetSlot));
    }
}

TEST(TestPointModel, HeightModelRules)
{
    {
        // Picked files (999, 1999) configure the chart datum as 900 and 1900; separations shift the heights.
        RecordingSetup setup;
        TestPointModel model(setup, 3, 0);
        model.height = 10.0;
        ASSERT_EQ(model.Calculate(Side(0, 999, 1999), Side(0, 7)), 1);
        EXPECT_TRUE(setup.Has("configure 0 900 1900"));
        EXPECT_TRUE(setup.Has("configure 0 7 1000"));
        EXPECT_EQ(model.SourceTexts().mwlm, "        2.000");
        EXPECT_EQ(model.TargetTexts().mwlm, "        2.000");
        // h = 10 + 2 on the source, 12 - 2 shown on the target.
        EXPECT_EQ(model.TargetTexts().height, "       10.000");
    }
    {
        // Heights on the datum (0) or the -1 entry: level back to the first entry, offset 0, MWLM N/A.
        RecordingSetup setup;
        TestPointModel model(setup, 3, 0);
        model.sourceOffset = 4.0;
        ASSERT_EQ(model.Calculate(Side(0, 0, 1005), Side(0, -1, 1005)), 1);
        EXPECT_EQ(model.Source().levelModel, 1000);
        EXPECT_EQ(model.Target().levelModel, 1000);
        EXPECT_EQ(model.sourceOffset, 0.0);
        EXPECT_EQ(model.SourceTexts().mwlm, kNotAvailable);
        EXPECT_EQ(model.TargetTexts().mwlm, kNotAvailable);
    }
    {
        // Without a survey datum neither side configures the chart datum.
        RecordingSetup setup;
        TestPointModel model(setup, 3, -1);
        ASSERT_EQ(model.Calculate(Side(0, 5), Side(1, 5)), 1);
        EXPECT_TRUE(std::none_of(setup.log.begin(), setup.log.end(),
                                 [](const std::string& s) { return s.rfind("configure", 0) == 0; }));
        EXPECT_EQ(model.TargetTexts().mwlm, kNotAvailable);
    }
    {
        // A failed correction gives separation 0 and N/A.
        RecordingSetup setup;
        setup.separation = kNoValue;
        TestPointModel model(setup, 3, 0);
        model.height = 10.0;
        ASSERT_EQ(model.Calculate(Side(0, 5), Side(0, 5)), 1);
        EXPECT_EQ(model.SourceTexts().mwlm, kNotAvailable);
        EXPECT_EQ(model.TargetTexts().height, "       10.000");
    }
}

// The MWLM height is the mean water level model's surface, its offset included; the heights stay
// on the chart datum with its own offset.
TEST(TestPointModel, MwlmHeightIsTheWaterLevelModelWithItsOffset)
{
    // A geoid 40 m above the ellipsoid everywhere, plus the configured reference's offset.
    class OffsetSetup : public RecordingSetup {
    public:
        double Configure(const TestHeightReference& r, bool reset) override
        {
            configured = r;
            return RecordingSetup::Configure(r, reset);
        }
        double ApplyHeightCorrection(ClassicPoint&, int, int, int, int, int) override
        {
            return 40.0 + configured.offset;
        }
        TestHeightReference configured;
    };
    const TestHeightReference chart{0, 5, "", 1000, "", 0.75};
    const TestHeightReference waterLevel{0, 5, "", 1000, "", 1.25};
    struct Case {
        std::optional<TestHeightReference> level;
        const char* mwlm;
    };
    const Case cases[] = {{waterLevel, "       41.250"},
                          {TestHeightReference{0, 0, "", 1000, "", 0.0}, "       40.750"},  // no model: the side's own
                          {std::nullopt, "       40.750"}};
    for (const Case& c : cases) {
        OffsetSetup setup;
        TestPointModel model(setup, 3, 0);
        model.SetReferences(chart);
        if (c.level)
            model.SetWaterLevelReference(*c.level);
        model.height = 10.0;
        ASSERT_EQ(model.Calculate(Side(0, 5), Side(0, 5)), 1);
        EXPECT_EQ(model.SourceTexts().mwlm, c.mwlm);
        EXPECT_EQ(model.TargetTexts().mwlm, c.mwlm);
        EXPECT_EQ(model.TargetTexts().height, "       10.000");
    }
}

TEST(TestPointModel, MissingSelectionsAndFailedShifts)
{
    RecordingSetup setup;
    TestPointModel model(setup, 3, 0);
    TestSideChoice noGrid = Side(0, 5);
    noGrid.grid.reset();
    EXPECT_EQ(model.Calculate(noGrid, Side(0, 5)), 0);
    EXPECT_EQ(model.Calculate(Side(0, 5), TestSideChoice{}), 0);
    EXPECT_TRUE(setup.log.empty());
    // What kept it from calculating, the first list in reading order.
    TestSideChoice noLevel = Side(0, 5);
    noLevel.levelModel.reset();
    EXPECT_EQ(MissingChoice(noGrid, Side(0, 5)), "source grid");
    EXPECT_EQ(MissingChoice(noGrid, TestSideChoice{}), "source grid");
    EXPECT_EQ(MissingChoice(Side(0, 5), TestSideChoice{}), "target datum");
    EXPECT_EQ(MissingChoice(Side(0, 5), noLevel), "target water level");
    EXPECT_EQ(MissingChoice(Side(0, 5), Side(1, 5)), "");
    EXPECT_EQ(model.TargetTexts().latitude, kNotAvailable);

    // A transformation the set-up cannot do shows N/A rather than the untouched point.
    setup.refuseShift = true;
    ASSERT_EQ(model.Calculate(Side(0, 5), Side(1, 5)), 1);
    EXPECT_EQ(model.TargetTexts().latitude, kNotAvailable);
    EXPECT_EQ(model.TargetTexts().x, kNotAvailable);
    EXPECT_EQ(model.TargetTexts().height, kNotAvailable);
    EXPECT_EQ(model.ConvertLine(52.1, 5.2, 10.0), std::nullopt);
    // And says why (a point outside the shift's grid), naming the shift.
    EXPECT_NE(model.TargetTexts().areaWarning.find("outside the area the datum shift"), std::string::npos)
        << model.TargetTexts().areaWarning;
    EXPECT_NE(model.TargetTexts().areaWarning.find(setup.DatumShiftText(1, 0)), std::string::npos);
    setup.refuseShift = false;
    ASSERT_EQ(model.Calculate(Side(0, 5), Side(1, 5)), 1);
    EXPECT_EQ(model.TargetTexts().areaWarning, "");
}

TEST(TestPointModel, UnitsReferencePointAndFileLines)
{
    RecordingSetup setup;
    TestPointModel model(setup, 3, 0);
    setup.separation = 0.0;
    model.SetUnitFactor(0.3048);  // feet shown, metres in the set-up
    model.height = 100.0;
    model.RescaleLengths(1.0);
    ASSERT_EQ(model.Calculate(Side(0, 0), Side(0, 0)), 1);
    EXPECT_EQ(model.TargetTexts().height, "      100.000");

    // Identical sides: a geographic line comes back with its numbers (height in the survey unit).
    const std::optional<std::string> line = model.ConvertLine(52.1, 5.2, 10.0);
    ASSERT_TRUE(line);
    EXPECT_EQ(*line, FormatString("%18.12lf,%18.12lf,%18.06lf", 52.1, 5.2, 3.048));
    model.sourceKind = 2;
    EXPECT_EQ(*model.ConvertLine(1.0, 2.0, 3.0), FormatString("%18.06lf,%18.06lf,%18.06lf", 0.3048, 0.6096, 0.9144));

    model.sourceKind = 1;
    model.SetReferencePoint();
    EXPECT_EQ(model.sourceKind, 1) << "the kind stays";
    EXPECT_EQ(model.latitude.degrees, 52);
    EXPECT_EQ(model.latitude.minutes, 9);
    EXPECT_NEAR(model.latitude.seconds, 18.6192f, 1e-3f);
    EXPECT_EQ(model.longitude.hemisphere, 'E');

    // Settings keep lengths in the survey unit.
    model.height = 10.0;
    EXPECT_NEAR(model.Save().height, 3.048, 1e-12);
    TestPointModel other(setup, 3, 0);
    other.SetUnitFactor(0.3048);
    other.Load(model.Save());
    EXPECT_NEAR(other.height, 10.0, 1e-12);

    // Report formats follow the angle format.
    model.angleFormat = 6;
    EXPECT_EQ(model.ReportFormatA(), 7);
    EXPECT_EQ(model.ReportFormatB(), 5);
    model.angleFormat = 1;
    EXPECT_EQ(model.ReportFormatA(), 2);
    EXPECT_EQ(model.ReportFormatB(), 0);
}

// The typed inputs: what the source kind needs must read, or the field is named and nothing
// changes; a field another kind uses is taken when it reads.
TEST(TestPointModel, InputsAreReadOrRefusedByName)
{
    RecordingSetup setup;
    const TestInputTexts good{"50;06;30 N", "8;40;00 E", "12.5",    "3500000", "5550000", "7",
                              "4000000",    "600000",    "4900000", "0",       "0"};
    using F = TestInputField;
    struct Case {
        const char* what;
        std::int32_t kind;
        std::string TestInputTexts::*field;
        const char* text;
        F refused;  // None: accepted
        const char* says;
    };
    const Case cases[] = {
        {"beyond the pole", 0, &TestInputTexts::latitude, "95;00;00 N", F::Latitude, "Latitude must be between"},
        {"a hair over 90", 0, &TestInputTexts::latitude, "90;00;00.001 N", F::Latitude, "Latitude must be between"},
        {"the pole itself", 0, &TestInputTexts::latitude, "90;00;00 S", F::None, ""},
        {"61 minutes", 0, &TestInputTexts::latitude, "50;61;00 N", F::Latitude, "minutes must be below 60"},
        {"75 seconds", 0, &TestInputTexts::latitude, "50;06;75 N", F::Latitude, "seconds must be below 60"},
        {"letters", 0, &TestInputTexts::latitude, "abc", F::Latitude, "Latitude abc is not an angle"},
        {"empty", 0, &TestInputTexts::latitude, "  ", F::Latitude, "Latitude: enter a value"},
        {"the other axis", 0, &TestInputTexts::latitude, "50;06;30 E", F::Latitude, "is not an angle"},
        {"longitude past 180", 0, &TestInputTexts::longitude, "181;00;00 E", F::Longitude, "Longitude must be between"},
        {"longitude letters", 0, &TestInputTexts::longitude, "x", F::Longitude, "Longitude x is not an angle"},
        {"height letters", 0, &TestInputTexts::height, "12m", F::Height, "Height 12m is not a number"},
        {"easting empty", 1, &TestInputTexts::easting, "", F::Easting, "Easting: enter a value"},
        {"ECEF Z letters", 2, &TestInputTexts::z, "abc", F::Z, "ECEF Z abc is not a number"},
        {"offset letters", 2, &TestInputTexts::targetOffset, "o", F::TargetOffset, "Target Height Offset o is not"},
        {"latitude unused by a grid point", 1, &TestInputTexts::latitude, "abc", F::None, ""},
        {"easting unused by a geographic point", 0, &TestInputTexts::easting, "abc", F::None, ""},
    };
    for (const Case& c : cases) {
        TestPointModel m(setup, 3, 0);
        m.latitude = DmsRecord{1, 2, 3.0f, 'S'};
        m.height = -1.0;
        m.easting = -2.0;
        TestInputTexts texts = good;
        texts.*c.field = c.text;
        const std::optional<TestInputRefusal> refusal = ReadTestInputs(m, c.kind, texts);
        if (c.refused == F::None) {
            EXPECT_FALSE(refusal) << c.what << ": " << refusal->message;
            continue;
        }
        ASSERT_TRUE(refusal) << c.what;
        EXPECT_EQ(refusal->field, c.refused) << c.what;
        EXPECT_NE(refusal->message.find(c.says), std::string::npos) << c.what << ": " << refusal->message;
        EXPECT_EQ(m.latitude.degrees, 1) << c.what << ": a refusal changes nothing";
        EXPECT_EQ(m.height, -1.0) << c.what;
        EXPECT_EQ(m.easting, -2.0) << c.what;
    }

    TestPointModel m(setup, 3, 0);
    ASSERT_FALSE(ReadTestInputs(m, 0, good));
    EXPECT_EQ(m.latitude.degrees, 50);
    EXPECT_EQ(m.latitude.minutes, 6);
    EXPECT_NEAR(m.latitude.seconds, 30.0f, 1e-4);
    EXPECT_EQ(m.height, 12.5);
    EXPECT_EQ(m.easting, 3500000.0) << "the grid fields are taken too";
    EXPECT_EQ(m.z, 4900000.0);
}

// Scale factors carry twice the resolution's decimals, but no more than a double near 1 holds.
TEST(TestPointModel, ScaleFactorsWithoutBinaryNoise)
{
    struct Case {
        int resolution;
        const char* shown;
    };
    const Case cases[] = {{3, "0.999600"}, {6, "0.999600000000"}, {9, "0.999600000000"}};
    for (const Case& c : cases) {
        RecordingSetup setup;
        TestPointModel model(setup, c.resolution, 0);
        ASSERT_EQ(model.Calculate(Side(0, 5), Side(0, 5)), 1);
        EXPECT_EQ(TrimWhiteSpace(model.SourceTexts().scaleEasting), c.shown) << c.resolution;
    }
}

// A point far outside the projection's area (MGA zone 56 at 52 N 5 E: convergence -153 degrees)
// is said to be so; one inside is not.
TEST(TestPointModel, FarOutsideTheProjectionIsSaid)
{
    struct Case {
        double convergenceDegrees, scale;
        bool warned;
    };
    const Case cases[] = {
        {0.6, 0.9996, false}, {-153.0, 1.31, true}, {29.0, 1.009, false}, {31.0, 1.0, true},
        {2.0, 1.02, true},    {2.0, 0.98, true},    {45.0, 0.0, false}};  // no factors: nothing to judge by
    for (const Case& c : cases) {
        RecordingSetup setup;
        setup.convergence = c.convergenceDegrees * std::numbers::pi / 180.0;
        setup.scale = c.scale;
        TestPointModel model(setup, 3, 0);
        ASSERT_EQ(model.Calculate(Side(0, 5), Side(0, 5)), 1);
        const std::string& warning = model.SourceTexts().areaWarning;
        EXPECT_EQ(!warning.empty(), c.warned) << c.convergenceDegrees << " " << c.scale << ": " << warning;
        if (c.warned) {
            EXPECT_NE(warning.find("far outside the area of the projection"), std::string::npos) << warning;
        }
    }
}
