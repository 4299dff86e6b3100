/*
 * Exercises the conversion between decimal degrees, degree-minute-second records and text. Tables
 * of cases run the format codes in both directions of interest: angles into text, and typed text
 * back into angles. The recurring concerns are the carry when seconds or minutes round up to 60,
 * the sign moving between number and hemisphere letter, and the refusal of malformed or
 * out-of-range input.
 */
#include "foundation/text/LatLonFormat.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct FormatCase {
    double angle;
    bool latitude;
    int code;
    bool high;
    const char* text;
};

TEST(LatLonFormatTest, FormatLatLongInEveryFamily)
{
    // With code 0, latitude degrees take two places and longitude degrees three. The carry depends
    // on the decimals shown: 59.96 s carries with one decimal (code 4), while 59.9994 s stays
    // 59.999 with three. Code 15 lies past the last format and gives an empty text.
    const FormatCase cases[] = {
        {52.5, true, 0, false, "52;30;00.000 N"},
        {-4.25, false, 0, false, "  4;15;00.000 W"},
        {10.0 + 59.99996 / 3600.0, true, 0, false, "10;01;00.000 N"},  // carries at 59.9995
        {10.0 + 59.9994 / 3600.0, true, 0, false, "10;00;59.999 N"},
        {52.5, true, 0, true, "52;30;00.00000 N"},
        {52.5, true, 1, false, "52;30.00000 N"},
        {-4.25, false, 1, true, "  4;15.0000000 W"},
        {52.5, true, 2, false, " 52.5000000"},
        {-52.5, true, 2, false, "-52.5000000"},
        {-4.25, false, 2, true, "  -4.250000000"},
        {52.5, true, 3, false, "0523000.000N"},
        {52.5, true, 4, false, "52;30;00.0 N"},
        {52.0 + 59.96 / 3600.0, true, 4, false, "52;01;00.0 N"},
        {52.5, true, 5, false, "52;30;00.00000 N"},
        {52.5, true, 6, false, "52;30.0000000 N"},
        {52.5, true, 7, false, " 52.500000000"},
        {-33.5, true, 8, false, "-33;30;00.000"},
        {0.0, true, 8, false, " +0;00;00.000"},
        {4.25, false, 8, false, "  +4;15;00.000"},
        {-33.5, true, 9, false, "-33;30.00000"},
        {5.5, false, 10, false, "005;30;00.000E"},
        {-33.5, true, 11, true, "-33;30;00.0000000"},
        {52.5, true, 12, false, "5230.000000,N"},
        {52.5, true, 13, false, "52 30.0000N"},
        {180.0, false, 14, false, " 3.1415926536"},
        // radians(-33.5) = -0.584685299418 (Python math.radians)
        {-33.5, true, 14, true, "-0.584685299418"},
        {52.5, true, 15, false, ""},
    };
    for (const auto& c : cases) {
        // Names the angle and code in a failure message, since the cases share one assertion.
        SCOPED_TRACE(testing::Message() << c.angle << " code " << c.code << (c.high ? " high" : ""));
        EXPECT_EQ(FormatLatLong(c.angle, c.latitude, c.code, c.high), c.text);
    }
}

TEST(LatLonFormatTest, FormatTables)
{
    EXPECT_EQ(GetLatLongFormatName(0, true, false), "dd;mm;ss.sss H");
    EXPECT_EQ(GetLatLongFormatName(7, false, true), "+ddd.ddddddddddd");
    EXPECT_EQ(GetLatLongFormatName(14, false, false), "+r.rrrrrrrrrr");
    EXPECT_EQ(GetLatLongFormatMask(12, false, false), "#####.######,E");
    EXPECT_EQ(GetLatLongFormatMask(8, true, true), "###;##;##.#####");
    EXPECT_EQ(GetLatLongFormatString(6, false, true), "%3d;%012.9lf %1c");
    EXPECT_EQ(GetLatLongFormatString(-1, true, false), "");
    EXPECT_EQ(GetLatLongFormatName(15, true, false), "");
    // The limit is half a unit of the last shown digit below 60: one decimal gives 59.95. An
    // unknown code gets the limit in the next line.
    EXPECT_EQ(GetLatLongCarryLimit(4, true), 59.95f);
    EXPECT_EQ(GetLatLongCarryLimit(99, false), 59.999995f);
    // Every code has all three texts in all four variants.
    for (int code = 0; code < kLatLongFormatCount; ++code)
        for (bool latitude : {true, false})
            for (bool high : {true, false}) {
                EXPECT_FALSE(GetLatLongFormatName(code, latitude, high).empty());
                EXPECT_FALSE(GetLatLongFormatMask(code, latitude, high).empty());
                EXPECT_FALSE(GetLatLongFormatString(code, latitude, high).empty());
            }

    // The stale entry proves that filling clears the list first.
    std::vector<LatLongFormatItem> items{{"stale", 99}};
    FillLatLongFormatCombo(items, 0);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].code, 0);
    EXPECT_EQ(items[0].name, "ddd;mm;ss.sss H");
    EXPECT_EQ(items[2].code, 2);
    // The second argument picks a different set of formats, here six starting at code 5.
    FillLatLongFormatCombo(items, 2);
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0].code, 5);
    EXPECT_EQ(items[0].name, "ddd;mm;ss.sssssss H");
    EXPECT_EQ(items[5].name, "+ddd.ddddddddd");
}

TEST(LatLonFormatTest, RecordsAndValues)
{
    DmsRecord r;
    // The sign goes into the hemisphere and the fields stay positive: 0.51 degrees is 30.6
    // minutes, and 0.6 minutes is 36 seconds. The last argument is the limit from which seconds
    // carry.
    DegreesToDms(-33.51, true, r, 59.999996f);
    EXPECT_EQ(r.degrees, 33);
    EXPECT_EQ(r.minutes, 30);
    EXPECT_NEAR(r.seconds, 36.0f, 1e-3f);
    EXPECT_EQ(r.hemisphere, 'S');
    EXPECT_NEAR(DmsToDegrees(r), -33.51, 1e-7);
    EXPECT_NEAR(DmsRecordToRadians(r), -33.51 * M_PI / 180.0, 1e-9);
    EXPECT_EQ(FormatDmsRecord(r, 0, false), "33;30;36.000 S");
    // A lower-case letter counts as well, and the signed format of code 8 turns it into a minus.
    r.hemisphere = 'w';
    EXPECT_EQ(FormatDmsRecord(r, 8, false), " -33;30;36.000");
    EXPECT_DOUBLE_EQ(DmsToRadians(180.0, 0.0, 0.0, '+'), M_PI);
    EXPECT_DOUBLE_EQ(DmsToRadians(90.0, 0.0, 0.0, 's'), -M_PI / 2);

    // The same fields are judged by their letter: 'E' makes the record a longitude, never a
    // latitude.
    DmsRecord e{10, 0, 0.0f, 'E'};
    EXPECT_FALSE(IsValidLatitudeDms(e));
    EXPECT_TRUE(IsValidLongitudeDms(e));
    EXPECT_FALSE(IsValidLongitudeDms(DmsRecord{181, 0, 0.0f, 'W'}));
    EXPECT_TRUE(IsValidLatitudeDms(DmsRecord{90, 0, 0.0f, 's'}));
    // One second beyond the pole is already out of range.
    EXPECT_FALSE(IsValidLatitudeDms(DmsRecord{90, 0, 1.0f, 'N'}));
    EXPECT_TRUE(IsLatitudeInRange(-90.0));
    EXPECT_FALSE(IsLongitudeInRange(180.5));
}

// Typed decimal degrees kept in a record with float seconds read back as typed, not as the
// float's binary value (49.616 once came back as 49.61599999958, 0.06 mm off).
TEST(LatLonFormatTest, TypedDegreesComeBackAsTyped)
{
    for (const double typed : {49.616, 52.744, -3.123456, 0.000278, 179.999999, 5.387203}) {
        DmsRecord r;
        DegreesToDms(typed, false, r, 59.999996f);
        // The tolerance is far below what float seconds alone could deliver, so DmsToDegrees must
        // recover the typed decimal.
        EXPECT_NEAR(DmsToDegrees(r), typed, 1e-13) << typed;
        EXPECT_EQ(FormatLatLong(DmsToDegrees(r), false, 7, true), FormatLatLong(typed, false, 7, true)) << typed;
    }
    // 57.6 are the seconds of 49.616 degrees. Widening the float directly would give about
    // 57.59999847 and fail this exact comparison.
    EXPECT_EQ(StoredSeconds(57.6f), 57.6);
    EXPECT_EQ(StoredSeconds(0.0f), 0.0);
    // Whatever the decimal, it reads back as the same float.
    for (const float f : {57.59999847f, 12.3456789f, 59.999996f})
        EXPECT_EQ(static_cast<float>(StoredSeconds(f)), f);
}

TEST(LatLonFormatTest, ParseLatLongText)
{
    // A minus sign and an 'S' cancel out, so "-52;30 S" is +52.5. A fraction is refused in any
    // field but the last, as is a sign inside the text or a trailing semicolon.
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"52;30;36 N", true, 52.51}, {"-52;30 S", true, 52.5}, {"52;30;36 n", true, 52.51}, {"  52.25  ", true, 52.25},
        {"4;15 W", true, -4.25},     {"-52;30", true, -52.5},  {"+52", true, 52.0},         {"52;30.5;10", false, 0},
        {"52;-30", false, 0},        {"", false, 0},           {"1;2;3;4", false, 0},       {"abc", false, 0},
        {"52.5x", false, 0},         {"52;30;", false, 0},     {"nan", false, 0},
    };
    for (const auto& c : cases) {
        // The tolerance check below runs only for accepted texts; nothing is asserted about the
        // value after a refusal.
        double value = -1;
        EXPECT_EQ(ParseLatLongText(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_NEAR(value, c.value, 1e-12) << c.text;
        }
    }
    // Non-default fields show that a failed parse resets the record; 'E' is the letter for a
    // longitude.
    DmsRecord r{1, 2, 3.0f, 'S'};
    EXPECT_FALSE(ParseDmsText("bad", r, false));
    EXPECT_EQ(r.degrees, 0);
    EXPECT_EQ(r.hemisphere, 'E');
    // The carry runs through two fields: 59 minutes become 60, which become the 53rd degree.
    ASSERT_TRUE(ParseDmsText("52;59;59.9999999 N", r, true));
    EXPECT_EQ(r.degrees, 53);  // the seconds reach the float just below 60
    EXPECT_EQ(r.minutes, 0);
    ASSERT_TRUE(ParseDmsText("4;15 W", r, false));
    EXPECT_EQ(r.minutes, 15);
    EXPECT_EQ(r.hemisphere, 'W');
    // An angle the record cannot hold is refused, never kept as another angle; a range check of the field
    // still sees 91 or 360 and names its own bounds.
    for (const char* huge : {"1e39", "-1e12", "12345678901234567890", "360.001", "1e400"})
        EXPECT_FALSE(ParseDmsText(huge, r, true)) << huge;
    // Exactly 360 is still held, while 360.001 above is refused.
    ASSERT_TRUE(ParseDmsText("-360", r, false));
    EXPECT_EQ(r.degrees, 360);
    EXPECT_EQ(r.hemisphere, 'W');
}

TEST(LatLonFormatTest, ParseHemisphereTexts)
{
    double v = 0;
    ASSERT_TRUE(ParseLatitudeText("52 30.5 N", v));
    EXPECT_NEAR(v, 52.50833333333333, 1e-12);
    ASSERT_TRUE(ParseLatitudeText("45 30 S", v));
    EXPECT_DOUBLE_EQ(v, -45.5);
    // A decimal comma is read like a point.
    ASSERT_TRUE(ParseLatitudeText("-45,5", v));
    EXPECT_DOUBLE_EQ(v, -45.5);
    EXPECT_FALSE(ParseLatitudeText("91", v));
    // Minutes must stay below 60; they are not carried here.
    EXPECT_FALSE(ParseLatitudeText("45 60", v));
    EXPECT_FALSE(ParseLatitudeText("north", v));
    // Longitudes beyond 180 are kept as typed, not wrapped to -10.
    ASSERT_TRUE(ParseLongitudeText("350 E", v));
    EXPECT_DOUBLE_EQ(v, 350.0);
    ASSERT_TRUE(ParseLongitudeText("190 W", v));
    EXPECT_DOUBLE_EQ(v, -190.0);
    EXPECT_FALSE(ParseLongitudeText("400", v));

    EXPECT_NEAR(ParseSignedDms("S 33 30 36"), -33.51, 1e-12);
    // The literal is split because a hex escape takes in every hex digit after it: "\xB030" would
    // be read as one escape.
    EXPECT_NEAR(ParseSignedDms("N52\xC2\xB0"
                               "30'36.5\""),
                52.51013888888889, 1e-12);
    EXPECT_NEAR(ParseSignedDms("-4 15"), -4.25, 1e-12);
    // Only the first number counts here, so the 30 is ignored; a text without a number gives 0.
    EXPECT_DOUBLE_EQ(ParseSignedDegrees("W 4.25 30"), -4.25);
    EXPECT_DOUBLE_EQ(ParseSignedDegrees("none"), 0.0);
}

TEST(LatLonFormatTest, MinuteAndSemicolonTexts)
{
    EXPECT_EQ(FormatLatLongMinutesPair(52.5, -4.25, 3), "52 30.000 N  004 15.000 W");
    EXPECT_EQ(FormatLatLongMinutesPair(-1.5, 120.75, 0), "01 30 S  120 45 E");
    // Minutes that round to 60 carry into the degrees.
    EXPECT_EQ(FormatLatLongMinutesPair(10.99999999, 0.0, 2), "11 00.00 N  000 00.00 E");
    // The caller's format receives degrees, minutes and hemisphere letter in that order, with the
    // sign moved into the letter.
    EXPECT_EQ(FormatLatitudeWithFormat(-33.5, "%d %.1f %c"), "33 30.0 S");
    EXPECT_EQ(FormatLongitudeWithFormat(4.25, "%03d %04.1f %c"), "004 15.0 E");

    // 0.0166666 degrees is 59.99976 s, which rounds to 60.0 with one decimal and carries into the
    // minutes.
    EXPECT_EQ(FormatDmsSemicolon(10.0166666, 1, true), "10;01;00.0N");
    EXPECT_EQ(FormatDmsSemicolon(-4.25, 3, false), " 4;15;00.000W");
    EXPECT_EQ(FormatDmsSemicolon(52.51, 0, true), "52;30;36N");
    // Here the carry passes through seconds and minutes up to the degrees.
    EXPECT_EQ(FormatDmsSemicolon(59.99999999, 2, true), "60;00;00.00N");
}

}  // namespace
