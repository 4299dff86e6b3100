/*
 * Checks the decoder from whole files down to single tokens. The tests build layouts with the
 * Field and Layout helpers, then either read a temporary file through ReadRecord or pass one line
 * to DecodeLine, for which a path that does not exist is enough. Results are looked up in the
 * record by field id, which the Layout helper assigns from 1 in order.
 */
#include "soundvelocity/ascii/Decoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using namespace Zel::Format::ASCII;

// The start column counts from 1 and matters only to the fixed column tests; delimited layouts
// leave it at its default.
CField Field(int32_t type, int32_t format = 0, int32_t start = 1, int32_t length = 0)
{
    CField f;
    f.valueType = type;
    f.formatType = format;
    f.start = start;
    f.length = length;
    f.end = start + length;
    return f;
}

CLayout Layout(int32_t separation, std::initializer_list<CField> fields)
{
    CLayout layout;
    layout.separation = separation;
    // The id is the size after the push, so the first field gets 1 and r[1] in the tests is its
    // value.
    for (const CField& f : fields)
        layout.fields.push_back(f), layout.fields.back().id = static_cast<int32_t>(layout.fields.size());
    return layout;
}

// The process id in the name keeps test processes running at the same time apart. The caller
// removes the file.
std::string TempFile(const std::string& name, const std::string& content)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))).string();
    // The temporary stream closes at the end of the statement, so the content is on file before
    // the path is returned. Binary mode keeps the bytes, and thus the expected file length, as
    // given.
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

// Throws when the field is absent or holds another type, so a wrong result cannot pass as 0.
double RealOf(const DecodedRecord& r, int id) { return std::get<double>(r.at(id)); }

// ReadRecord returns true for rows before startRow and for empty lines too; false means that there
// is nothing more to read. A layout without fields gives false at once.
TEST(AsciiDecoder, RowWindowAndLineFailures)
{
    const std::string path = TempFile("rows", "1\n2\n\n4\n5\n6");
    CLayout none = Layout(44, {});
    CDecoder empty(path, &none);
    DecodedRecord record;
    EXPECT_FALSE(empty.ReadRecord(record));

    CLayout layout = Layout(44, {Field(Integer)});
    layout.startRow = 2;
    CDecoder decoder(path, &layout);
    EXPECT_EQ(decoder.GetFileLength(), 10);
    // A marker value: it must survive the two skipped rows, which leave the record alone, and
    // disappear at the empty line, which clears it.
    record[1] = int32_t{99};
    EXPECT_TRUE(decoder.ReadRecord(record));  // line 0 skipped
    EXPECT_TRUE(decoder.ReadRecord(record));  // line 1 skipped
    EXPECT_EQ(std::get<int32_t>(record[1]), 99);
    EXPECT_TRUE(decoder.ReadRecord(record));  // empty line 2
    EXPECT_TRUE(record.empty());
    EXPECT_TRUE(decoder.ReadRecord(record));
    EXPECT_EQ(std::get<int32_t>(record[1]), 4);
    EXPECT_TRUE(decoder.ReadRecord(record));
    EXPECT_TRUE(decoder.ReadRecord(record));  // last line without a line feed
    EXPECT_EQ(std::get<int32_t>(record[1]), 6);
    EXPECT_FALSE(decoder.ReadRecord(record));

    layout.startRow = 0;
    layout.endRow = 3;
    CDecoder window(path, &layout);
    int lines = 0;
    while (window.ReadRecord(record))
        ++lines;
    // endRow is inclusive: rows 0 to 3 make four reads, the empty row among them.
    EXPECT_EQ(lines, 4);

    CDecoder missing("/nonexistent/file", &layout);
    EXPECT_FALSE(missing.ReadRecord(record));
    EXPECT_EQ(missing.GetProgress(), 0.0);
    std::filesystem::remove(path);
}

TEST(AsciiDecoder, TokensOfDelimitedLines)
{
    CLayout commas = Layout(44, {Field(Integer), Field(Integer), Field(Integer)});
    CDecoder d("/nonexistent", &commas);
    DecodedRecord r;
    EXPECT_TRUE(d.DecodeLine("1,,3", r));
    EXPECT_EQ(std::get<int32_t>(r[1]), 1);
    // An empty token stores nothing, yet it uses up its field, so the 3 still lands in field 3.
    EXPECT_EQ(r.count(2), 0u);
    EXPECT_EQ(std::get<int32_t>(r[3]), 3);

    CLayout texts = Layout(44, {Field(Text), Field(Text), Field(Text)});
    CDecoder t("/nonexistent", &texts);
    r.clear();
    EXPECT_TRUE(t.DecodeLine("a,b,", r));
    EXPECT_EQ(r.size(), 2u);  // the empty last token stores nothing

    // With a blank as separator, a run of blanks counts as one; otherwise field 2 would get an
    // empty token.
    CLayout spaces = Layout(32, {Field(Integer), Field(Integer)});
    CDecoder s("/nonexistent", &spaces);
    r.clear();
    EXPECT_TRUE(s.DecodeLine("1   2", r));
    EXPECT_EQ(std::get<int32_t>(r[2]), 2);

    // The value list takes the rest of the line, 2 and 3.25, so nothing is left for the third
    // field.
    CLayout list = Layout(44, {Field(Real, 32), Field(ValueList, 40), Field(Real, 32)});
    CDecoder l("/nonexistent", &list);
    r.clear();
    EXPECT_TRUE(l.DecodeLine("1.5,2,3.25", r));
    EXPECT_EQ(std::get<std::vector<double>>(r[2]), (std::vector<double>{2, 3.25}));
    EXPECT_EQ(r.count(3), 0u);
}

// Runs one token per case through a layout with a single field. Whether the line is accepted and
// whether a value is stored are checked separately, since " 01/07/21" is accepted but stores
// nothing.
TEST(AsciiDecoder, ValuesByType)
{
    struct Case {
        CField field;
        const char* token;
        bool lineOk;
        double value;  // NAN: nothing stored
    };
    CField scaled = Field(Integer);
    scaled.scaleFactor = 0.5;
    // Dates are seconds since 1970, and 1625097600 is 2021-07-01 00:00 UTC, so the 12:00:00 in the
    // first token is ignored. 12:30:15 is 12 * 3600 + 30 * 60 + 15 = 45015. The scaled -7 gives
    // -3.5, cut to -3. 52;30.5 S is -(52 + 30.5 / 60), and a hemisphere letter overrides a minus
    // sign. 4;30;36 is 4 + 0.5 + 0.01 = 4.51.
    const std::vector<Case> cases = {
        {Field(Date, 50), "01/07/2021 12:00:00", true, 1625097600},
        {Field(Date, 50), "01/07/21", true, 1625097600},
        {Field(Date, 57), "2021-07-01", true, 1625097600},
        {Field(Date, 53), "07/01/2021", true, 1625097600},
        {Field(Date, 50), " 01/07/21", true, NAN},
        {Field(Time, 101), "12:30:15", true, 45015},
        {Field(Time, 100), "123015.5", true, 45015.5},
        {Field(Time, 104), "1230", true, 45000},
        {Field(Time, 103), "1625097600.25", true, 1625097600.25},
        {Field(Time, 107), "1230", false, NAN},
        {scaled, "-7", true, -3},
        {Field(Integer), "1.5", false, NAN},
        {Field(Real, 32), "1e400", false, NAN},
        {Field(Real, 32), "2.5abc", true, 2.5},
        {Field(Latitude, 155), "52;30.5 S", true, -52.508333333333333},
        {Field(Latitude, 155), "-52;30.5 N", true, 52.508333333333333},
        {Field(Latitude, 155), "-52;30.5", true, -52.508333333333333},
        {Field(Longitude, 156), "4;30;36 W", true, -4.51},
        {Field(Longitude, 160), "4:30:36", true, 4.51},
        {Field(Latitude, 11), "5230.5,S", true, -52.508333333333333},
        {Field(Latitude, 152), "1.0", true, 57.29577951308232},
        {Field(Latitude, 14), "abc", true, 0},
        {Field(Latitude, 14), ".", true, 0},
        {Field(Latitude, 12), "1;99999999999;0", true, 0},
        {Field(Latitude, 10), "52", true, 0},
        {Field(Latitude, 20), "52", false, NAN},
        {Field(Colour, 204), "16", false, NAN},
        {Field(Colour, 204), "12", true, static_cast<double>(static_cast<int32_t>(0xFFFF5555u))},
        {Field(Colour, 205), "40", true, static_cast<double>(static_cast<int32_t>(0xFFFF0000u))},
        {Field(Colour, 200), "-5", true, -5},
        {Field(Colour, 201), "1,2,3,4", true, 0},
    };
    for (const Case& c : cases) {
        CLayout layout = Layout(59, {c.field});  // ';' never occurs in the tokens above but the angles
        // Angle tokens contain ';' themselves, so that separator would cut "52;30.5 S" after the
        // degrees.
        if (c.field.valueType == Latitude || c.field.valueType == Longitude)
            layout.separation = 124;  // '|'
        CDecoder decoder("/nonexistent", &layout);
        DecodedRecord r;
        EXPECT_EQ(decoder.DecodeLine(c.token, r), c.lineOk) << c.token;
        // NAN compares unequal even to itself, so the marker needs isnan.
        if (std::isnan(c.value)) {
            EXPECT_EQ(r.count(1), 0u) << c.token;
            continue;
        }
        // Must come before r[1], which would insert an entry for an absent field. A failure here
        // leaves the whole test, so the remaining cases do not run.
        ASSERT_EQ(r.count(1), 1u) << c.token;
        const FieldValue& v = r[1];
        const double got = std::holds_alternative<int32_t>(v) ? std::get<int32_t>(v) : std::get<double>(v);
        EXPECT_NEAR(got, c.value, 1e-9) << c.token;
    }
}

// Field positions refer to the line after its conversion to UTF-8. In the first line the text
// field takes bytes 1 to 3, the real bytes 4 to 8 (" 12.5") and the integer bytes 9 to 11 ("  7").
TEST(AsciiDecoder, FixedColumnsCountUtf8Bytes)
{
    // 0xB0 becomes two bytes: the depth column moves one byte to the right.
    const std::string path = TempFile("fixed", "A\xB0 12.5  7 \n    3.5 \n");
    CLayout layout = Layout(0, {Field(Text, 0, 1, 3), Field(Real, 32, 4, 5), Field(Integer, 0, 9, 3)});
    CDecoder decoder(path, &layout);
    DecodedRecord r;
    ASSERT_TRUE(decoder.ReadRecord(r));
    EXPECT_EQ(std::get<std::string>(r[1]), "A\xC2\xB0");
    EXPECT_EQ(RealOf(r, 2), 12.5);
    EXPECT_EQ(r.count(3), 0u);  // a padded integer does not convert
    r.clear();
    // The second line has 8 bytes: the real in 4 to 8 is still complete, but the integer would
    // start at byte 9.
    ASSERT_TRUE(decoder.ReadRecord(r));
    EXPECT_EQ(RealOf(r, 2), 3.5);
    EXPECT_EQ(r.count(3), 0u);  // line too short
    std::filesystem::remove(path);

    // Columns count from 1, so a field that starts at 0 makes the line fail.
    CLayout before = Layout(0, {Field(Integer, 0, 0, 2)});
    CDecoder b("/nonexistent", &before);
    EXPECT_FALSE(b.DecodeLine("12", r));
}

// A time pattern gives seconds of the day added to the date passed in: 10:30:15 is 36000 + 1800 +
// 15 = 37815. An empty pattern and one with four parts are refused.
TEST(AsciiDecoder, PatternTimesUseTheGivenDay)
{
    double v = 0;
    EXPECT_TRUE(ParseTimeByPattern("10:30:15", "%H:%M:%S", {2021, 7, 1}, v));
    EXPECT_EQ(v, 1625097600 + 37815);
    EXPECT_TRUE(ParseTimeByPattern("10:30", "%H:%M", {2021, 7, 1}, v));
    EXPECT_EQ(v, 1625097600 + 37800);  // seconds start at 0
    EXPECT_FALSE(ParseTimeByPattern("1:2:3:4", "%H:%M:%S:%f", {2021, 7, 1}, v));
    EXPECT_FALSE(ParseTimeByPattern("1", "", {2021, 7, 1}, v));
    EXPECT_TRUE(ParseDateByPattern("2021/07/01", "%Y/%m/%d", v));
    EXPECT_EQ(v, 1625097600);
    EXPECT_TRUE(ParseDateByPattern("2021", "%Y/%m/%d", v));  // unscanned parts are 0
    // Only a finite result is required here; the value for month 0 and day 0 is left open.
    EXPECT_TRUE(std::isfinite(v));

    CField field = Field(Time, 20);
    field.formatString = "%H:%M:%S";
    CLayout layout = Layout(44, {field});
    CDecoder decoder("/nonexistent", &layout);
    // Fixes the day that a time without a date is added to, so the expected value does not depend
    // on the clock: midnight of 2021-07-01 plus 10 seconds.
    decoder.SetToday({2021, 7, 1});
    DecodedRecord r;
    EXPECT_TRUE(decoder.DecodeLine("00:00:10", r));
    EXPECT_EQ(RealOf(r, 1), 1625097610);
}

}  // namespace
