/*
 * Checks the sound velocity readers at four levels: whole fixture files, content given as a
 * string, single lines, and files described by a user's layout. A read fills a profile with
 * samples and, on request, a report that sorts line numbers into those that gave a sample and
 * those skipped with a reason. Most checks are tables of cases run through a loop, so a new rule
 * usually means a new row. Several tests reuse one profile for successive reads and so also rely
 * on a read replacing what the profile held. Pressures are expected in bar, though most inputs
 * give decibars.
 */
#include "soundvelocity/SvpReaders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <string>
#include <vector>

#include "tamsora/TestPaths.h"

namespace {

using namespace Zel::Svp;

std::string Fixture(const std::string& name) { return std::string(TAMSORA_TEST_DATA_DIR) + "/svp/" + name; }

// Cases fill this by position, so the order of the members matters. Pressure is in bar, and 0
// stands for a value that the file does not carry.
struct Expected {
    double depth, velocity, temperature, pressure;
};

// The ASSERT leaves only this helper, not the calling test, so one fixture with a wrong count does
// not keep the following ones from being checked. The text in what names the fixture in the
// failure message. Velocity and temperature get a wider tolerance than depth: a float32 near 1500
// has steps of about 0.00012, so its rounding error of up to 0.00006 stays within 1e-4.
void ExpectSamples(const CVelocityProfile& profile, const std::vector<Expected>& expected, const std::string& what)
{
    // Has to stop here on a mismatch, because the loop indexes the profile by the expected count.
    ASSERT_EQ(profile.Items().size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& item = profile.Items()[i];
        EXPECT_NEAR(item.depth, expected[i].depth, 1e-9) << what << " #" << i;
        EXPECT_NEAR(item.velocity, expected[i].velocity, 1e-4) << what << " #" << i;
        EXPECT_NEAR(item.temperature, expected[i].temperature, 1e-4) << what << " #" << i;
        EXPECT_NEAR(item.pressure, expected[i].pressure, 1e-6) << what << " #" << i;
    }
}

TEST(SvpReaders, EveryFixtureReadsToItsSamples)
{
    struct Case {
        const char* file;
        int format;
        std::vector<Expected> samples;
    };
    // An empty sample list means that the read succeeds and keeps nothing; that covers a binary
    // file with a bad marker, the format codes 12 and 99, and a file that does not exist. Samples
    // stay in file order, as the descending file shows with 30, 20, 10. Rows of the formats that
    // carry only a pressure expect depth 0, since the readers do not compute a depth from it.
    const std::vector<Case> cases = {
        {"f01_depth_speed.txt", 1, {{0.5, 1490.1, 0, 0}, {12.5, 1490.3, 0, 0}, {20, 1488.0, 0, 0}}},
        {"f03_seacast.txt", 3, {{1.0, 1495.5, 12.5, 0}, {2.0, 1495.0, 12.4, 0}}},
        {"f04_seabird.txt", 4, {{1.0, 1500.0, 10.0, 0}, {2.0, 1501.0, 9.5, 0}}},
        {"f05_marimatech.txt", 5, {{0.5, 1493.2, 0, 0}, {1.5, 1493.4, 0, 0}}},
        {"f08_smartview.txt", 8, {{3.0, 1480.5, 0, 0}, {4.0, 1481.5, 0, 0}}},
        {"f09_datalog.txt", 9, {{3.5, 1494.0, 11.0, 0}, {4.5, 1494.2, 11.1, 0}}},
        {"f10_comma.csv", 10, {{5, 1500, 0, 0}, {6, 1501, 10.5, 0.06}}},  // pressure in dbar
        {"f11_speed_depth.txt", 11, {{3, 1500, 0, 0}, {4, 1501, 0, 0}}},
        {"f13_csv_feet.csv", 13, {{10.0, 4921.3, 12.0, 0}, {20.0, 4922.0, 11.9, 0}}},
        {"f15_valeport000.000", 15, {{0, 1490.5, 12.0, 1.0}, {0, 1491.5, 11.0, 2.0}}},
        {"f16_minisvp.txt", 16, {{0, 1492.1, 12.3, 1.0}, {0, 1491.0, 12.0, 2.0}, {3.048, 1490.0, 12.0, 0}}},
        {"f17_smarttalk.txt", 17, {{0, 1495.0, 0, 1.2}, {0, 1495.1, 0, 1.3}}},
        {"f18_xbt.txt", 18, {{0.7, 1505.3, 15.2, 0}, {1.4, 1505.1, 15.1, 0}}},
        {"f19_basex.txt", 19, {{0, 1500.2, 0, 2.5}, {0, 1500.4, 0, 3.5}}},
        {"f20_binary_734B6.bin", 20, {{0, 1490, 12, 1.0}, {0, 1491, 11, 2.0}}},
        {"f20_binary_734B4.bin", 20, {{0, 1490, 12, 2.0}, {0, 1491, 11, 3.0}}},
        {"f20_binary_no_trailer.bin", 20, {{0, 1490, 12, 1.0}, {0, 1491, 11, 2.0}}},
        {"f20_binary_bad_marker.bin", 20, {}},
        {"f20_binary_no_crlf.bin", 20, {}},
        {"e_header_only.txt", 1, {}},
        {"e_one_sample.txt", 1, {{3.0, 1499.0, 0, 0}}},
        {"e_descending.txt", 1, {{30, 1480, 0, 0}, {20, 1485, 0, 0}, {10, 1490, 0, 0}}},
        {"e_non_numeric.txt", 1, {{2.0, 1491, 0, 0}}},
        {"f01_depth_speed.txt", 12, {}},
        {"f01_depth_speed.txt", 99, {}},
        {"missing.txt", 1, {}},
    };
    for (const Case& c : cases) {
        // A new profile for each case, so that samples of the previous fixture cannot pass for
        // those of this one.
        CVelocityProfile profile;
        // True even for the missing file: the return value alone does not tell a caller that
        // anything was read, the number of samples does.
        EXPECT_TRUE(ReadProfileFile(profile, Fixture(c.file), c.format)) << c.file;
        ExpectSamples(profile, c.samples, c.file);
        EXPECT_EQ(profile.source, Fixture(c.file));
        EXPECT_EQ(profile.name, c.file);
    }
}

TEST(SvpReaders, HeadersGiveUnitsPositionAndTime)
{
    // One profile serves all the reads below, so each expectation also shows that the values of
    // the previous file were replaced.
    CVelocityProfile profile;
    ReadProfileFile(profile, Fixture("f13_csv_feet.csv"), 13);
    // Code 2 is feet. The reader reports the unit but leaves the values alone: this fixture's
    // velocities are expected as 4921.3, which is about 1500 m/s in feet per second. Whoever uses
    // the samples has to convert them.
    EXPECT_EQ(profile.depthUnit, 2);
    EXPECT_EQ(profile.velocityUnit, 2);

    ReadProfileFile(profile, Fixture("f15_valeport000.000"), 15);
    EXPECT_EQ(profile.latitude, 52.25);
    EXPECT_EQ(profile.longitude, 4.5);
    EXPECT_EQ(profile.Time(), 1591006530.0);  // 2020-06-01 10:15:30 (day first)
    EXPECT_EQ(profile.Items()[0].density, 1025.3);
    EXPECT_EQ(profile.Items()[1].density, 1026.0);

    ReadProfileFile(profile, Fixture("f20_binary_734B6.bin"), 20);
    EXPECT_FLOAT_EQ(profile.latitude, 52.5f);
    EXPECT_EQ(profile.Time(), 1619865015.0);  // 2021-05-01 10:30:15

    // A "Date Time" line of a line-reader format sets the time once.
    ReadProfileContent(profile, "Date Time\t2021-07-15 12:00:00\nDate Time\t2022-01-01 00:00:00\n1 1500\n", 1);
    // The time is in seconds since 1970 without any shift for a time zone. The first line wins
    // over the one of 2022, and neither counts as a sample, which leaves the single row "1 1500".
    EXPECT_EQ(profile.Time(), 1626350400.0);
    EXPECT_EQ(profile.Items().size(), 1u);
    struct Case {
        const char* line;
        double time;
    };
    // A date alone means midnight, 43200 seconds before the noon of the first case. Where no valid
    // time is found the result is 0: 30 February is refused, not carried over into March. Because
    // the profile still holds the time of the previous case, the zeros also show that a read
    // resets it.
    for (const Case& c :
         {Case{"Date Time\t20210715T120000", 1626350400.0}, Case{"Date Time\t2021-07-15", 1626307200.0},
          Case{"Date Time\t2021-07-15T12:00:00.5", 1626350400.5}, Case{"Date Time\t2021-02-30 12:00:00", 0.0},
          Case{"x,Date Time10:00", 0.0}, Case{"Date Time\t02111-01-0,10:00", 0.0}}) {
        ReadProfileContent(profile, std::string(c.line) + "\n", 1);
        EXPECT_EQ(profile.Time(), c.time) << c.line;
    }
}

TEST(SvpReaders, LinesOfTheLineFormats)
{
    struct Case {
        int format;
        const char* line;
        bool accepted;
        double depth, velocity, temperature, pressure;
    };
    // An empty field keeps its place: in "5,,1500,,," the velocity is the empty second field, so
    // the line is refused and 1500 does not move up. Format 17 finds the pressure with or without
    // a text column before it. Pressures are divided by ten, so 12.0 dbar gives 1.2 and 50.45
    // gives 5.045.
    for (const Case& c : std::vector<Case>{
             {1, "12.5,1490.3", true, 12.5, 1490.3, 0, 0},
             {1, "12.5 0", false, 0, 0, 0, 0},
             {1, "", false, 0, 0, 0, 0},
             {10, "5,,1500,,,", false, 0, 0, 0, 0},
             {10, "5,1500,,,", true, 5, 1500, 0, 0},
             {10, "5 1500", true, 5, 1500, 0, 0},
             {11, "1500 3", true, 3, 1500, 0, 0},
             // Decibars become bar; the depth comes from the pressure on import.
             {17, "2021-01-01,10:00:00,X,12.0,1495.0", true, 0, 1495.0, 0, 1.2},
             {17, "2021-01-01,10:00:00,12.0,1495.0", true, 0, 1495.0, 0, 1.2},
             {17, "2021-01-01 10:00:00 1.30E+01 1.4951E+03", true, 0, 1495.1, 0, 1.3},
             {10, "5,1500,12,35,42,1027,50.45", true, 5, 1500, 12, 5.045},
             {4, "*1 1500 10 35", false, 0, 0, 0, 0},
             {4, "#1 1500 10 35", false, 0, 0, 0, 0},
             {9, "A 1 2 3 4 5 6 7", false, 0, 0, 0, 0},
             {1, "nan 1500", false, 0, 0, 0, 0},
             {1, "0x10 1500", false, 0, 0, 0, 0},  // decimal notation only
         }) {
        CVelocityProfileItem item;
        // Starts at a value that is no unit code, so the check for 0 proves that the call sets it,
        // on refused lines too.
        int unit = -1;
        const bool accepted = ParseProfileLine(c.format, c.line, item, unit);
        EXPECT_EQ(accepted, c.accepted) << c.format << " " << c.line;
        EXPECT_EQ(unit, 0);
        if (accepted && c.velocity != 0) {
            EXPECT_EQ(item.depth, c.depth) << c.line;
            EXPECT_EQ(item.velocity, c.velocity) << c.line;
            // Compared with a few units of rounding allowed, because the pressure has been scaled
            // from decibars; depth and velocity must match exactly.
            EXPECT_DOUBLE_EQ(item.pressure, c.pressure) << c.line;
            // The | binds tighter than the conditional, so formats other than 17 expect both
            // flags. Format 17 carries no depth, and its 0 must not be taken for a measured one. A
            // pressure sets no flag of its own, as the format 10 line with 5.045 shows.
            EXPECT_EQ(item.flags, c.format == 17 ? kSvpVelocityValid : kSvpDepthValid | kSvpVelocityValid);
        }
    }
    CVelocityProfileItem item;
    int unit = 0;
    // A header line gives no sample, hence false, but still reports its unit through the last
    // argument: 2 for feet and 1 for metres. A line that names both gives metres.
    EXPECT_FALSE(ParseProfileLine(13, "# Depth in feet", item, unit));
    EXPECT_EQ(unit, 2);
    EXPECT_FALSE(ParseProfileLine(13, "# depth (meters), feet", item, unit));
    EXPECT_EQ(unit, 1);

    std::string line = "1,,,2,,";
    FillEmptyCsvFields(line);
    // Empty fields between two commas become 0, including neighbouring ones, while the empty end
    // after the last comma stays empty.
    EXPECT_EQ(line, "1,0,0,2,0,");
    // The key may stand anywhere in the line, blanks before the number are passed over and text
    // after it is ignored. The last argument comes back only when the key is absent; a key without
    // a number throws, so a damaged position is not mistaken for a missing one.
    EXPECT_EQ(ReadKeyValue("LATITUDE=", "X LATITUDE=  -12.5N", 3), -12.5);
    EXPECT_EQ(ReadKeyValue("LATITUDE=", "X", 3), 3);
    EXPECT_THROW(ReadKeyValue("LATITUDE=", "LATITUDE=N", 3), std::invalid_argument);
}

// A file of a format, the lines of its samples and the lines it skips.
struct ReadCase {
    int format;
    std::string content;
    // Line numbers count from 1 and include headers and blank lines. A blank line or a recognised
    // header or comment appears in neither list.
    std::vector<int> sampleLines;
    std::vector<SvpSkippedLine> skipped;
};

// Every line that looks like data but gives no sample is listed with its number and why;
// a byte-order mark and CR LF ends lose nothing.
TEST(SvpReaders, SkippedLinesAreListedWithTheirReasons)
{
    const std::string bom = "\xEF\xBB\xBF";
    using Case = ReadCase;
    const std::vector<Case> cases = {
        {1, bom + "0 1500\r\n5 1501\r\n", {1, 2}, {}},
        {1,
         "0 1500\n5\n10 abc\n15 nan\n20 inf\n25 1502\n" +
             std::string("30 15\0"
                         "03\n",
                         9) +
             "35 0\n\n40 1504\n",
         {1, 6, 10},
         {{2, "no sound velocity"},
          {3, "\"abc\" is not a number (sound velocity)"},
          {4, "\"nan\" is not a number (sound velocity)"},
          {5, "\"inf\" is not a number (sound velocity)"},
          {7, "holds a NUL character"},
          {8, "sound velocity 0"}}},
        // A field past the two required ones that is no number refuses the line too.
        {10,
         "Depth,Speed\n1,1500,12.5,35,,,10\n2,1501,inf\n",
         {2},
         {{1, "\"Depth\" is not a number (depth)"}, {3, "\"inf\" is not a number (temperature)"}}},
        {16,
         "Pressure units: dBar\n10\t12.3\t1492.1\n20\tx\t1491\n30 12 1490 7\n",
         {2},
         {{3, "\"x\" is not a number (temperature)"}, {4, "not 3 values parted by single TABs or blanks"}}},
        {19,
         "2020/01/01 10:00:00 1500.2 25.0 12.6\n2020/01/01 10:00:01 - 26.0 12.6\n",
         {1},
         {{2, "\"-\" is not a number (sound velocity)"}}},
        {15,
         "DATE TIME\tPRESSURE\tSOUND VELOCITY\n1 2\t10\t1500\n1 3\t11\tn/a\n",
         {2},
         {{3, "\"n/a\" is not a number (sound velocity)"}}},
        {4, "# a comment\n*1 2 3 4\n1 1500 10 35\n", {3}, {}},
        {13, "# depth (meters)\n1 2 1500 4 10\n1 2 1500\n", {2}, {{3, "no depth"}}},
    };
    for (const Case& c : cases) {
        CVelocityProfile profile;
        SvpReadReport report;
        ASSERT_TRUE(ReadProfileContent(profile, c.content, c.format, &report)) << c.content;
        EXPECT_EQ(report.sampleLines, c.sampleLines) << c.content;
        // Ties the report to the profile: one line number for each sample kept.
        EXPECT_EQ(profile.Items().size(), c.sampleLines.size()) << c.content;
        EXPECT_EQ(report.skipped, c.skipped) << c.content;
    }
    // The first sample behind a byte-order mark keeps its depth.
    CVelocityProfile profile;
    ReadProfileContent(profile, bom + "0,1500\n", 1);
    ASSERT_EQ(profile.Items().size(), 1u);
    EXPECT_EQ(profile.Items()[0].velocity, 1500);

    // Without a "Pressure units:" line the first column of the MiniSvp is decibars.
    ReadProfileContent(profile, "50.45\t12.0\t1490.0\n", 16);
    // Still one sample after the previous read into the same profile, so a read replaces and does
    // not append.
    ASSERT_EQ(profile.Items().size(), 1u);
    EXPECT_DOUBLE_EQ(profile.Items()[0].pressure, 5.045);
    EXPECT_EQ(profile.Items()[0].depth, 0);
    EXPECT_EQ(profile.Items()[0].flags, kSvpVelocityValid);
}

// A field is a number whole or the line is refused, naming the field: text glued to a
// number, a decimal comma among blank-parted fields, a number beyond any double. CR
// alone ends a line as LF and CR LF do.
TEST(SvpReaders, FieldsAreNumbersWholeAndEveryLineEndCounts)
{
    // Far beyond the largest double, about 1.8e308, and long enough to show that the reason quotes
    // only the start of a field.
    const std::string huge(2000000, '9');
    using Case = ReadCase;
    const std::vector<Case> cases = {
        {1,
         "15.00\t1490.00\n16.00\t1490.10x\n17.00m 1490.2\n",
         {1},
         {{2, "\"1490.10x\" is not a number (sound velocity)"}, {3, "\"17.00m\" is not a number (depth)"}}},
        {1,
         "10,0 1490.00\n11 1490,5\n12,1490.5\n13.0, 1491\n",
         {3, 4},
         {{1, "\"10,0\" is not a number (depth): a comma between digits in a line of blank-parted fields is "
              "neither read as a decimal point nor as a separator"},
          {2, "\"1490,5\" is not a number (sound velocity): a comma between digits in a line of blank-parted "
              "fields is neither read as a decimal point nor as a separator"}}},
        {10,
         "1, 1500, 12,5 35\n",
         {},
         {{1, "\"12,5\" is not a number (temperature): a comma between digits in a "
              "line of blank-parted fields is neither read as a decimal point nor as a "
              "separator"}}},
        {1, "0 1480\r10 1481\r20 1482\r", {1, 2, 3}, {}},
        {1, "0 1480\r\n10 1481\r\r20 1482", {1, 2, 4}, {}},
        {1,
         huge + " 1500\n1 1500\n1e-400 1501\n",
         {2, 3},
         {{1, "\"99999999999999999999...\" is out of range (depth)"}}},
        {1, "1e309 1500\n", {}, {{1, "\"1e309\" is out of range (depth)"}}},
        {5, "1x 10 1500\n2 10 1500\n", {2}, {{1, "\"1x\" is not a number (count)"}}},
        {16,
         "Pressure units: m\n10\t12.3\t1492.1x\n11\t12.3\t1e999\n12\t12\t1490\n",
         {4},
         {{2, "\"1492.1x\" is not a number (sound velocity)"}, {3, "\"1e999\" is out of range (sound velocity)"}}},
        {15,
         "DATE TIME\tDEPTH\tSOUND VELOCITY\r1 2\t10m\t1500\r1 3\t11\t1500\r",
         {3},
         {{2, "\"10m\" is not a number (depth)"}}},
    };
    for (const Case& c : cases) {
        // Shows only the tail of long content, as one case holds two million digits.
        SCOPED_TRACE(c.content.size() > 80 ? c.content.substr(c.content.size() - 40) : c.content);
        CVelocityProfile profile;
        SvpReadReport report;
        ASSERT_TRUE(ReadProfileContent(profile, c.content, c.format, &report));
        EXPECT_EQ(report.sampleLines, c.sampleLines);
        EXPECT_EQ(report.skipped, c.skipped);
        // An overflowing number must not slip through as infinity or as the largest double.
        for (const auto& item : profile.Items())
            EXPECT_LT(std::abs(item.depth), 1e6);
    }
    // Overflow throws the same exception type as a missing number, so a caller needs one handler.
    // Underflow gives 0, not the fallback 3.
    EXPECT_THROW(ReadKeyValue("LATITUDE=", "LATITUDE=1e400", 3), std::invalid_argument);
    EXPECT_EQ(ReadKeyValue("LATITUDE=", "LATITUDE=1e-400", 3), 0.0);
}

TEST(SvpReaders, ColumnHeaderRulesAndDamagedFiles)
{
    CVelocityProfile profile;
    // Columns are found by their titles. With both velocity titles present, SOUND VELOCITY is
    // taken whether it stands after CALC. SOS, as here, or before it, as in the next read.
    ReadProfileContent(profile, "DATE TIME\tCALC. SOS\tSOUND VELOCITY\n1 2\t1400\t1500\n", 15);
    ASSERT_EQ(profile.Items().size(), 1u);
    EXPECT_EQ(profile.Items()[0].velocity, 1500);
    ReadProfileContent(profile, "DATE TIME\tSOUND VELOCITY\tCALC. SOS\n1 2\t1500\t1400\n", 15);
    EXPECT_EQ(profile.Items()[0].velocity, 1500);
    ReadProfileContent(profile, "DATE TIME\tPRESSURE (M)\tSOUND VELOCITY\n1 2\t7\t1500\n", 15);
    // A pressure column titled in metres is a depth: the 7 lands in depth unscaled and sets the
    // depth flag.
    EXPECT_EQ(profile.Items()[0].depth, 7);
    EXPECT_EQ(profile.Items()[0].flags, kSvpDepthValid | kSvpVelocityValid);

    // A position key without a number is a damaged file: nothing is kept.
    EXPECT_FALSE(ReadProfileContent(profile, "LATITUDE=north\nDATE TIME\tSOUND VELOCITY\n1 2\t1500\n", 15));
    // The profile held a sample from the read before, so the failed read must have cleared it.
    EXPECT_TRUE(profile.Items().empty());
    // Passes if the read is refused or if it succeeds with nothing kept; only success with samples
    // fails.
    EXPECT_FALSE(ReadProfileFile(profile, Fixture("missing-dir/x"), 15) && !profile.Items().empty());
}

}  // namespace

namespace {

using namespace Zel::Format::ASCII;

// Builds a layout whose columns follow the order of the list, separated by commas unless told
// otherwise. Settings not assigned here keep the defaults of CLayout and CField.
CLayout SvpLayout(std::initializer_list<std::pair<int, int32_t>> categoriesAndTypes, int32_t separation = 44)
{
    CLayout layout;
    layout.separation = separation;
    for (auto [category, type] : categoriesAndTypes) {
        CField f;
        f.category = category;
        f.valueType = type;
        // The format has to go with the value type; a type other than Time or Date, Text included,
        // gets 32.
        f.formatType = type == Time ? 101 : type == Date ? 57 : 32;
        layout.AddField(f);
    }
    return layout;
}

// An empty layout is refused, and so is depth with temperature alone. Adding conductivity makes it
// valid without a velocity column, and pressure can take the place of depth.
TEST(SvpUserDefined, LayoutValidity)
{
    EXPECT_FALSE(IsValidSvpLayout(CLayout()));
    EXPECT_FALSE(IsValidSvpLayout(SvpLayout({{SvpCategoryDepth, Real}, {SvpCategoryTemperature, Real}})));
    EXPECT_TRUE(IsValidSvpLayout(
        SvpLayout({{SvpCategoryDepth, Real}, {SvpCategoryTemperature, Real}, {SvpCategoryConductivity, Real}})));
    EXPECT_TRUE(IsValidSvpLayout(SvpLayout({{SvpCategoryPressure, Real}, {SvpCategoryVelocity, Real}})));
}

TEST(SvpUserDefined, EachLineGivesOneSampleOfItsOwnValues)
{
    const std::string path = std::string(TAMSORA_TEST_DATA_DIR) + "/svp/u_time_depth_speed.csv";
    const CLayout layout = SvpLayout({{SvpCategoryTime, Time}, {SvpCategoryDepth, Real}, {SvpCategoryVelocity, Real}});
    CVelocityProfile profile;
    ASSERT_TRUE(ReadUserDefinedProfile(profile, path, layout, {2021, 7, 1}));
    ASSERT_EQ(profile.Items().size(), 3u);
    // The first term is midnight of 2021-07-01, the date passed in, and 36000 seconds make it
    // 10:00.
    EXPECT_EQ(profile.Time(), 1625097600.0 + 36000.0);  // a time of day falls on the given day
    EXPECT_EQ(profile.Items()[0].velocity, 1500.5);
    // The second line has no velocity: it stays 0, not the first line's value.
    EXPECT_EQ(profile.Items()[1].depth, 2.0);
    EXPECT_EQ(profile.Items()[1].velocity, 0.0);
    // The flag is what tells a missing velocity from a measured 0. Unlike the built-in formats,
    // which skip such a line, a user's layout keeps the sample.
    EXPECT_EQ(profile.Items()[1].flags, kSvpDepthValid);
    EXPECT_EQ(profile.Items()[2].velocity, 1501.0);

    // A category field that holds text ends the read with nothing kept.
    const CLayout text = SvpLayout({{SvpCategoryTime, Time}, {SvpCategoryDepth, Text}});
    // The time column still fits the file; it is the depth declared as text that fails the read,
    // and the three samples read before are cleared.
    EXPECT_FALSE(ReadUserDefinedProfile(profile, path, text, {2021, 7, 1}));
    EXPECT_TRUE(profile.Items().empty());
    // A missing file is a failure here, while ReadProfileFile returns true for one.
    EXPECT_FALSE(ReadUserDefinedProfile(profile, path + ".missing", layout));
}

// CR alone, CR LF and LF each end a line of a user's layout.
TEST(SvpUserDefined, EveryLineEndCounts)
{
    // The process id keeps test runs going on at the same time from sharing the file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("svp-line-ends-" + std::to_string(::getpid()) + ".csv")).string();
    // Binary mode keeps the line ends as written, and the temporary stream closes the file at the
    // end of this statement, before it is read. The ends are mixed within one file, so they have
    // to be recognised line by line.
    std::ofstream(path, std::ios::binary) << "0,1480\r10,1481\r\n20,1482\n30,1483\r";
    const CLayout layout = SvpLayout({{SvpCategoryDepth, Real}, {SvpCategoryVelocity, Real}});
    CVelocityProfile profile;
    SvpReadReport report;
    ASSERT_TRUE(ReadUserDefinedProfile(profile, path, layout, {2021, 7, 1}, &report));
    // Removed before the checks below, so that a failure there leaves no file behind.
    std::filesystem::remove(path);
    ASSERT_EQ(profile.Items().size(), 4u);
    EXPECT_EQ(profile.Items()[3].depth, 30.0);
    EXPECT_EQ(profile.Items()[3].velocity, 1483.0);
    EXPECT_EQ(report.sampleLines, (std::vector<int>{1, 2, 3, 4}));
}

}  // namespace
