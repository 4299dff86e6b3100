/*
 * Checks the text formatters and parsers with fixed inputs and literal expected strings, mostly as
 * tables of cases run through one loop. Durations, distances, checksums, splitting and date or
 * time texts are covered by separate tests that can run in any order, since they share just a
 * helper that builds times and one flag for the locale. The flag is set during static
 * initialisation, before a test can format a locale text, and tests that compare such texts assert
 * it first. Time tests use one sample date, 15 July 2021, so results can be compared across
 * functions.
 */
#include "foundation/text/TextFormats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

// Narrows the int arguments to the 16-bit fields without any range check, which lets a test build
// values that are no real date, such as year, month and day all zero.
SYSTEMTIME MakeSystemTime(int year, int month, int day, int hour, int minute, int second, int millisecond = 0)
{
    SYSTEMTIME t;
    t.wYear = static_cast<uint16_t>(year);
    t.wMonth = static_cast<uint16_t>(month);
    t.wDay = static_cast<uint16_t>(day);
    t.wHour = static_cast<uint16_t>(hour);
    t.wMinute = static_cast<uint16_t>(minute);
    t.wSecond = static_cast<uint16_t>(second);
    t.wMilliseconds = static_cast<uint16_t>(millisecond);
    return t;
}

// The locale texts are checked under the "C" locale: the user's locale is taken from the
// environment once, when the first of them is formatted, after this has run.
const bool g_cLocale = ::setenv("LC_ALL", "C", 1) == 0;

// The two times lie one day, one hour, one minute and one second apart, 86400 + 3600 + 60 + 1 =
// 90061 s, so each unit shows a 1 in every style.
TEST(TextFormatsTest, FormatDurationStyles)
{
    const SYSTEMTIME start = MakeSystemTime(2021, 7, 15, 0, 0, 0);
    const SYSTEMTIME end = MakeSystemTime(2021, 7, 16, 1, 1, 1);  // 90061 s later
    // The styles differ in padding and unit marks: style 1 pads hours, minutes and seconds to two
    // digits, styles 2 to 4 do not, and style 0 uses colons.
    const struct {
        int style;
        const char* text;
    } cases[] = {
        {1, "1 d 01h01'01\""}, {2, "1d 1h 1' 1\""}, {3, "1d 1h 1m 1s"}, {4, "1 day 1hr 1min 1sec"}, {0, "1 d 01:01:01"},
    };
    // SCOPED_TRACE adds the style number to a failure message, as the two checks below do not name
    // the case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(FormatDuration(start, end, c.style), c.text);
        // With start and end swapped, the text is the same with one minus in front; the sign is
        // not repeated on the single units.
        EXPECT_EQ(FormatDuration(end, start, c.style), std::string("-") + c.text);
    }
    // Below an hour and a minute: the zero texts of each style.
    const SYSTEMTIME fiveSeconds = MakeSystemTime(2021, 7, 15, 0, 0, 5);
    // The day part disappears when it is zero. Zero hours stay in styles 0 to 3, while style 4
    // drops them and starts at the minutes.
    EXPECT_EQ(FormatDuration(start, fiveSeconds, 1), "00h00'05\"");
    EXPECT_EQ(FormatDuration(start, fiveSeconds, 2), "0h 0' 5\"");
    EXPECT_EQ(FormatDuration(start, fiveSeconds, 3), "0h 0m 5s");
    EXPECT_EQ(FormatDuration(start, fiveSeconds, 4), "0min 5sec");
    EXPECT_EQ(FormatDuration(start, fiveSeconds, 0), "00:00:05");
}

// Rounding has to happen before the time is split into units. Rounding the seconds field alone
// would give texts such as 00:00:60.
TEST(TextFormatsTest, FormatDurationCarriesRoundedSeconds)
{
    const SYSTEMTIME start = MakeSystemTime(2021, 7, 15, 0, 0, 0);
    // 59.6 s rounds to 60 s, which carries into the minute.
    EXPECT_EQ(FormatDuration(start, MakeSystemTime(2021, 7, 15, 0, 0, 59, 600), 0), "00:01:00");
    // The half second rounds up, and the carry runs through two units: 59 min 59.5 s becomes one
    // full hour.
    EXPECT_EQ(FormatDuration(start, MakeSystemTime(2021, 7, 15, 0, 59, 59, 500), 1), "01h00'00\"");
    // The counterpart below the half: 59.4 s rounds down and nothing carries.
    EXPECT_EQ(FormatDuration(start, MakeSystemTime(2021, 7, 15, 0, 0, 59, 400), 0), "00:00:59");

    // With true the text has whole seconds, with false one decimal, and the rounding follows the
    // precision shown.
    EXPECT_EQ(FormatDurationSeconds(90061.0, true), "1 d 01:01:01");
    // At one decimal 59.96 rounds to 60.0, so the carry is needed here too.
    EXPECT_EQ(FormatDurationSeconds(59.96, false), "00:01:00.0");
    EXPECT_EQ(FormatDurationSeconds(3599.6, true), "01:00:00");
    // 5.25 is exact in binary, so this is a true tie. It goes away from zero to 5.3, where
    // rounding ties to even would give 5.2. The sign is put before the hours.
    EXPECT_EQ(FormatDurationSeconds(-5.25, false), "-00:00:05.3");
    EXPECT_EQ(FormatDurationSeconds(61.04, false), "00:01:01.0");
    // Seconds from outside data: as many days as an int holds, beyond that nothing, as for NaN.
    EXPECT_EQ(FormatDurationSeconds(86400.0 * 2147483647.0, true), "2147483647 d 00:00:00");
    // The first value is one day more than the largest int. 1e19 is also above the range of a
    // signed 64-bit integer, so the range must be checked on the double, before any conversion.
    // NaN compares false with everything and needs a check that catches that as well.
    for (const double beyond : {86400.0 * 2147483648.0, -1e300, 1e19, std::nan("")})
        EXPECT_EQ(FormatDurationSeconds(beyond, false), "") << beyond;
}

// Distances go in as nautical miles. The second argument is the number of decimals, with -1
// leaving the choice to the function, and the third selects the unit.
TEST(TextFormatsTest, DistancesAndNumbers)
{
    // Unit 3 picks the unit by size: 0.5 NM is shown as 0.5 * 1852 = 926 m, while one full mile
    // stays in NM.
    EXPECT_EQ(FormatDistance(0.5, -1, 3), "926.0 m");
    EXPECT_EQ(FormatDistance(1.0, -1, 3), "1 NM");
    EXPECT_EQ(FormatDistance(1.0, 3, 2), "1.852 km");
    EXPECT_EQ(FormatDistance(0.25, 2, 0), "0.25 NM");
    // An unknown unit gives an empty text, not a number without a unit.
    EXPECT_EQ(FormatDistance(1.0, 1, 7), "");
    // Zero has no leading digit to look for, so it gets a fixed answer of one decimal.
    EXPECT_EQ(AutoDecimals(0.0), 1);
    // Enough decimals to reach the first digit that is not zero: two for 0.05, and six for
    // 0.000005 below, where the sign plays no part.
    EXPECT_EQ(AutoDecimals(0.05), 2);
    EXPECT_EQ(AutoDecimals(123.4), 0);
    EXPECT_EQ(AutoDecimals(-0.000005), 6);
    // With -1 the decimals follow the size of the value: 0.37 gets one and is rounded to 0.4.
    EXPECT_EQ(FormatValueWithUnit(0.37, -1, "m"), "0.4 m");
    EXPECT_EQ(FormatValueWithUnit(12.3456, 2, "kn"), "12.35 kn");
    // Angles are brought into the range from 0 to 360 first: -90 + 360 = 270, and 730.3 - 720 =
    // 10.3. The two bytes at the end are the degree sign in UTF-8.
    EXPECT_EQ(FormatAngleDegrees(-90.0, 1), "270.0\xC2\xB0");
    EXPECT_EQ(FormatAngleDegrees(730.3, 1), "10.3\xC2\xB0");
    EXPECT_EQ(FormatByteSize(512), "512 bytes");
    EXPECT_EQ(FormatByteSize(1536), "1.5 KB");
    EXPECT_EQ(FormatByteSize(5.0 * 1024 * 1024 * 1024), "5.0 GB");
    // GB is the largest unit, so 2048 GB is not turned into a larger one.
    EXPECT_EQ(FormatByteSize(1024.0 * 1024 * 1024 * 2048), "2048.0 GB");
    // The short form has two decimals even for plain bytes, and it changes to KB at 1024, not at
    // 1000.
    EXPECT_EQ(FormatByteSizeShort(1023), "1023.00 B");
    EXPECT_EQ(FormatByteSizeShort(1536), "1.50 KB");
    EXPECT_EQ(FormatByteSizeShort(3 * 1048576), "3.00 MB");
    EXPECT_EQ(FormatSizeLocale(1536, true), "1.5 KB");
    EXPECT_EQ(FormatSizeLocale(3ull << 30, true), "3.0 GB");
    // Stops here if the locale could not be set, because the next texts would then depend on the
    // user's environment.
    ASSERT_TRUE(g_cLocale);
    EXPECT_EQ(FormatSizeLocale(1025, false), "2 KB");  // rounded up
    // An exact multiple of 1024 is not rounded up further, and the "C" locale puts no grouping
    // mark into 1234.
    EXPECT_EQ(FormatSizeLocale(1234ull * 1024, false), "1234 KB");
    // The second argument is the least number of decimals to keep: 0.1 needs one although 0 is
    // asked for, and 2.0 below keeps both zeros.
    EXPECT_EQ(FormatDoubleTrimZeros(0.1, 0), "0.1");
    EXPECT_EQ(FormatDoubleTrimZeros(2.0, 2), "2.00");
    EXPECT_EQ(FormatFloatTrimZeros(1.5f, 1), "1.5");
    EXPECT_EQ(IntToBinaryString(0), "0");
    EXPECT_EQ(IntToBinaryString(5), "101");
    // The highest bit must come out as a digit, not as a sign. Leading zeros are left out, as the
    // texts for 0 and 5 show.
    EXPECT_EQ(IntToBinaryString(0x80000000u), "1" + std::string(31, '0'));
    EXPECT_EQ(HexToInt("1A"), 26u);
    // All eight digits are used, so the result has to be unsigned; a signed 32-bit value could not
    // hold it.
    EXPECT_EQ(HexToInt("FFFFFFFF"), 0xFFFFFFFFu);
    EXPECT_EQ(FormatWithParentheses("GPS", "COM1"), "GPS (COM1)");
    // A null second text drops the blank and the parentheses as well.
    EXPECT_EQ(FormatWithParentheses("GPS", nullptr), "GPS");
}

// A float shows what was typed into it, not the binary neighbour that "%.6lf" prints.
TEST(TextFormatsTest, FloatsShowNoMoreDecimalsThanTheyCarry)
{
    // Six decimals are the limit: 0.1234567f is rounded to 0.123457, 1.0e-7f leaves nothing but
    // "0.", and a minimum of 8 still yields six. The minimum only stops the removal of zeros, so
    // 1111.111f reads the same with 0 and with 2. With a minimum of 0 the point itself stays, as
    // in "2.".
    const struct {
        float value;
        int minimum;
        const char* out;
    } cases[] = {
        {1111.111f, 0, "1111.111"},
        {1111.111f, 2, "1111.111"},
        {1234.567f, 3, "1234.567"},
        {0.1f, 0, "0.1"},
        {2.0f, 0, "2."},
        {2.0f, 2, "2.00"},
        {-0.3f, 1, "-0.3"},
        {0.1234567f, 0, "0.123457"},
        {1.0e-7f, 0, "0."},
        {1.5f, 8, "1.500000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloatTrimZeros(c.value, c.minimum), c.out) << c.value << " " << c.minimum;
}

// The text is changed in place. Zeros go from the end until the minimum number of decimals is
// left; the separator is never removed.
TEST(TextFormatsTest, TrimTrailingZeros)
{
    const struct {
        const char* in;
        int minimum;
        char separator;
        // "100" has no separator, so its zeros count as part of the integer and stay. "7.10" with
        // a minimum of 5 also stays, since zeros are never added.
        const char* out;
    } cases[] = {
        {"1.500000", 1, '.', "1.5"}, {"1.500000", 3, '.', "1.500"}, {"2.000", 0, '.', "2."},  {"100", 0, '.', "100"},
        {"1,2500", 0, ',', "1,25"},  {"3.25", 0, ',', "3.25"},      {"7.10", 5, '.', "7.10"},
    };
    for (const auto& c : cases) {
        std::string text = c.in;
        TrimTrailingZeros(text, c.minimum, c.separator);
        EXPECT_EQ(text, c.out) << c.in << " " << c.minimum;
    }
}

// The value times 1000 is split into hundreds and the rest: 1.2345 gives 1234.5, that is 12
// hundreds and 34.50. The second argument sets the decimals of the rest.
TEST(TextFormatsTest, SignedThousandths)
{
    EXPECT_EQ(FormatSignedThousandths(1.2345, 2), "12+34.50");
    // The sign of the value stands in front and also takes the place of the plus between the two
    // parts.
    EXPECT_EQ(FormatSignedThousandths(-1.2345, 2), "-12-34.50");
    EXPECT_EQ(FormatSignedThousandths(0.05, 1), "0+50.0");
    // Metres that round up to 100 carry into the hundreds.
    EXPECT_EQ(FormatSignedThousandths(1.29999, 0), "13+00");
}

// A number here is an optional single sign, digits and at most one point, with blanks allowed
// around it. Exponents are refused, so "1e5" fails although strtod would accept it.
TEST(TextFormatsTest, NumberTests)
{
    for (const char* yes : {"12.5", "-3", "+7", "  42  ", "0.", ".5"})
        EXPECT_TRUE(IsNumber(yes)) << yes;
    for (const char* no : {"", "   ", "+-3", "3-", "1.2.3", "1e5", "12a"})
        EXPECT_FALSE(IsNumber(no)) << no;
    // The cast gives the null a pointer type. A null text counts as no number and must not be
    // read.
    EXPECT_FALSE(IsNumber(static_cast<const char*>(nullptr)));

    double value = 0;
    // The number may stand anywhere in the text, and what follows it is ignored.
    EXPECT_TRUE(ExtractNumber("depth 3.25 m", value));
    EXPECT_EQ(value, 3.25);
    // A minus directly before the digits belongs to the number, even right after a letter. Both
    // 3.25 and -12.5 are exact in binary, so the plain comparison holds.
    EXPECT_TRUE(ExtractNumber("abc-12.5def", value));
    EXPECT_EQ(value, -12.5);
    EXPECT_TRUE(ExtractNumber("7", value));
    EXPECT_EQ(value, 7.0);
    // Text without a digit reports failure through the result, so callers have to look at it
    // before they use the value.
    EXPECT_FALSE(ExtractNumber("x", value));
    EXPECT_FALSE(ExtractNumber("none here", value));
    EXPECT_FALSE(ExtractNumber("", value));
}

TEST(TextFormatsTest, SplittingAndFields)
{
    std::vector<std::string> fields;
    // Four separators make five fields, with empty ones at both ends and in the middle. The last
    // argument, when true, drops the empty ones, and the returned count follows.
    EXPECT_EQ(SplitString(",a,,b,", ',', fields, false), 5);
    EXPECT_EQ(fields, (std::vector<std::string>{"", "a", "", "b", ""}));
    EXPECT_EQ(SplitString(",a,,b,", ',', fields, true), 2);
    EXPECT_EQ(fields, (std::vector<std::string>{"a", "b"}));
    // Empty text has no fields at all, not one empty field. The vector is reused between the
    // calls, so each call has to replace its contents.
    EXPECT_EQ(SplitString("", ',', fields, false), 0);

    // Each character of the second argument separates on its own. These flags strip the blank
    // before b and drop the empty field between the two semicolons; the opposite flags below keep
    // both.
    EXPECT_EQ(SplitAtAny("a, b;;c", ",;", fields, true, false), 3);
    EXPECT_EQ(fields, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(SplitAtAny("a, b;;c", ",;", fields, false, true), 4);
    EXPECT_EQ(fields, (std::vector<std::string>{"a", " b", "", "c"}));

    EXPECT_EQ(SplitToVector("a,,b,", ','), (std::vector<std::string>{"a", "", "b", ""}));
    // The separator may be longer than one character and is matched as a whole; split at single
    // colons, this text would have an empty field in the middle.
    EXPECT_EQ(SplitToVector("a::b", "::"), (std::vector<std::string>{"a", "b"}));
    // Fields are counted from 0, and an index past the last one gives an empty text.
    EXPECT_EQ(GetField("a,b,c", 1, ','), "b");
    EXPECT_EQ(GetField("a,b,c", 5, ','), "");
    EXPECT_EQ(ExtractBetween("a(bc)d", '(', ')'), "bc");
    EXPECT_EQ(ExtractBetween("a()", '(', ')'), "");
    // The closing mark has to come after the opening one; in the wrong order there is nothing
    // between them.
    EXPECT_EQ(ExtractBetween(")(", '(', ')'), "");
    EXPECT_EQ(CountChar("a,b,,c", ','), 3);
    EXPECT_EQ(CountOccurrences("aaa", 'a'), 3);
    EXPECT_TRUE(ContainsNoCase("Hello World", "WORLD"));
    EXPECT_FALSE(ContainsNoCase("Hello", "xyz"));
    // The result is exactly -1, 0 or 1, not just a sign. Where one text is the beginning of the
    // other, the shorter comes first.
    EXPECT_EQ(CompareNoCaseFolded("abc", "ABD"), -1);
    EXPECT_EQ(CompareNoCaseFolded("ab", "AB"), 0);
    EXPECT_EQ(CompareNoCaseFolded("ab", "abc"), -1);
    EXPECT_EQ(CompareNoCaseFolded("b", "Abc"), 1);
    // The third argument allows cutting and the fourth aligns to the right. Without permission to
    // cut, a text that is too long comes back whole.
    EXPECT_EQ(PadToWidth("abc", 5, false, true), "  abc");
    EXPECT_EQ(PadToWidth("abc", 5, false, false), "abc  ");
    EXPECT_EQ(PadToWidth("abcdef", 3, false, false), "abcdef");
    // When cutting, the alignment decides which end survives: right-aligned keeps "def",
    // left-aligned keeps "abc".
    EXPECT_EQ(PadToWidth("abcdef", 3, true, true), "def");
    EXPECT_EQ(PadToWidth("abcdef", 3, true, false), "abc");
    // The first 12 characters are "the quick br", so the cut goes back to the blank before "br"
    // and drops that blank.
    EXPECT_EQ(ShortenAtBlank("the quick brown fox", 12), "the quick");
    // Without a blank in reach the text is cut hard at the width.
    EXPECT_EQ(ShortenAtBlank("abcdefghij", 4), "abcd");
    EXPECT_EQ(ShortenAtBlank("short", 12), "short");
}

// The second argument is the position where the sum begins and the third selects the method: 0 for
// XOR, 2 for the 8-bit sum, 3 for CRC-16 and 4 for CRC-32.
TEST(TextFormatsTest, Checksums)
{
    // Check values of "123456789": CRC-32 0xCBF43926 (binascii.crc32), CRC-16
    // with the reflected CCITT polynomial and initial value 0: 0x2189.
    EXPECT_EQ(ComputeTextChecksum("123456789", 0, 4), 0xCBF43926u);
    EXPECT_EQ(ComputeTextChecksum("123456789", 0, 3), 0x2189u);
    // Starting at 1 leaves out the x and must give the same value as above.
    EXPECT_EQ(ComputeTextChecksum("x123456789", 1, 3), 0x2189u);
    // XOR and 8-bit sum of a GGA body (Python): 0x47 and 129.
    const std::string body = "GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,";
    EXPECT_EQ(ComputeTextChecksum(body, 0, 0), 0x47u);
    EXPECT_EQ(ComputeTextChecksum(body, 0, 2), 129u);
    // A start behind the end of the text covers no characters and gives 0.
    EXPECT_EQ(ComputeTextChecksum(body, 500, 0), 0u);

    // The NMEA checksum leaves out the dollar sign, hence the start at 1 in the next call. The sum
    // is appended as an asterisk and two hexadecimal digits.
    std::string sentence = "$" + body;
    AppendTextChecksum(sentence, 1, 0);
    EXPECT_EQ(sentence, "$" + body + "*47");
    EXPECT_TRUE(VerifyNmeaChecksum(sentence));
    // Line ends after the checksum are accepted, so a sentence can be tested as received.
    EXPECT_TRUE(VerifyNmeaChecksum(sentence + "\r\n"));
    // Refused in turn: a wrong sum, a missing dollar sign, a missing asterisk, and an asterisk
    // without digits.
    EXPECT_FALSE(VerifyNmeaChecksum("$" + body + "*48"));
    EXPECT_FALSE(VerifyNmeaChecksum(body + "*47"));
    EXPECT_FALSE(VerifyNmeaChecksum("$" + body));
    EXPECT_FALSE(VerifyNmeaChecksum("$" + body + "*"));

    std::string crc = "123456789";
    // Method 3 appends its four digits without an asterisk, while 9 below appends the CRC-32 with
    // one, in upper case.
    AppendTextChecksum(crc, 0, 3);
    EXPECT_EQ(crc, "1234567892189");
    std::string crc32 = "123456789";
    AppendTextChecksum(crc32, 0, 9);
    EXPECT_EQ(crc32, "123456789*CBF43926");
}

TEST(TextFormatsTest, SystemTimeTexts)
{
    // A time whose hour, minute and second are zero is shown as the plain zero text: the
    // milliseconds are ignored although three decimals are asked for. A null pointer gives the
    // same text.
    SYSTEMTIME halfSecond = MakeSystemTime(2021, 7, 15, 0, 0, 0, 500);
    EXPECT_EQ(FormatSystemTimeDecimals(&halfSecond, 3, false), "00:00:00");
    EXPECT_EQ(FormatSystemTimeDecimals(nullptr, 3, false), "00:00:00");
    EXPECT_EQ(FormatSystemDateLocale(nullptr, true), "00:00:00");
    // A date of zeros counts as no date, so the hour of 12 is not shown either.
    const SYSTEMTIME emptyDate = MakeSystemTime(0, 0, 0, 12, 0, 0);
    EXPECT_EQ(FormatSystemDateTimeDecimals(&emptyDate, 2, true), "00:00:00");

    const SYSTEMTIME t = MakeSystemTime(2021, 7, 15, 12, 34, 56, 789);
    EXPECT_EQ(FormatSystemTimeDecimals(&t, 0, false), "12:34:56");
    // Decimals are cut off, not rounded: 789 ms gives .7 and .78. Rounding would give .8 and .79.
    EXPECT_EQ(FormatSystemTimeDecimals(&t, 1, false), "12:34:56.7");
    EXPECT_EQ(FormatSystemTimeDecimals(&t, 2, false), "12:34:56.78");
    EXPECT_EQ(FormatSystemTimeDecimals(&t, 3, false), "12:34:56.789");
    EXPECT_EQ(FormatSystemTimeLocale(&t, false), "12:34:56");
    ASSERT_TRUE(g_cLocale);
    EXPECT_EQ(FormatSystemDateLocale(&t, false), "07/15/21");
    EXPECT_EQ(FormatSystemDateLocale(&t, true), "07/15/21 12:34:56");
    // With true the date follows the time in this function, whereas FormatSystemDateTimeDecimals
    // puts the date first.
    EXPECT_EQ(FormatSystemTimeDecimals(&t, 1, true), "12:34:56.7 07/15/21");
    EXPECT_EQ(FormatSystemDateTimeDecimals(&t, 3, true), "07/15/21 12:34:56.789");
    EXPECT_EQ(GetShortDatePicture(), "MM/dd/yy");
    EXPECT_EQ(FormatDateLocaleFlags(CZELTime(2021, 7, 15, 12, 0, 0.0), DATE_LONGDATE), "Thursday, 15 July 2021");
    EXPECT_EQ(FormatTimeLocaleFlags(CZELTime(2021, 7, 15, 13, 5, 9.0), TIME_NOSECONDS), "13:05");
    EXPECT_EQ(FormatDateTimeLocaleFlags(CZELTime(2021, 7, 15, 13, 5, 9.0), DATE_SHORTDATE, 0), "07/15/21 13:05:09");
    EXPECT_EQ(GetLocaleDecimalPoint(), '.');
    // The third argument is the zone in hours. It is only appended; the time itself stays
    // 12:34:56. The second argument selects both parts with 0, the date with 1 and the time with
    // 2.
    EXPECT_EQ(FormatTimestampIso(t, 0, 1), "2021-07-15T12:34:56.789+01:00");
    EXPECT_EQ(FormatTimestampIso(t, 1, 1), "2021-07-15");
    EXPECT_EQ(FormatTimestampIso(t, 2, -3), "12:34:56.789-03:00");
    // Milliseconds are all there is, so further decimals are filled with zeros.
    EXPECT_EQ(FormatTimeOfDayFromSystemTime(t, 6), "12:34:56.789000");
    EXPECT_EQ(FormatTimeOfDayFromSystemTime(t, 2), "12:34:56.78");
    // The day is the Modified Julian Date. The seconds are 12 * 3600 + 34 * 60 + 56.789 =
    // 45296.789, and here they are rounded, to 45296.8.
    EXPECT_EQ(FormatDayAndSecondsText(t, 1), "59410 45296.8");
    EXPECT_EQ(FormatDateAndTime(t, 3), "2021-07-15 12:34:56.789");
}

TEST(TextFormatsTest, CZELTimeTexts)
{
    CZELTime late;
    // 0.4 ms before midnight. At three decimals this rounds to 86400.000 s, which must move the
    // date on to the 16th; at six decimals the value fits and the date stays.
    late.SetFromDate(2021, 7, 15, 86399.9996);
    EXPECT_EQ(FormatDateAndTime(late, 3), "2021-07-16 00:00:00.000");
    EXPECT_EQ(FormatDateAndTime(late, 6), "2021-07-15 23:59:59.999600");
    EXPECT_EQ(FormatDateAndTime(CZELTime(), 3), "Invalid");
    const CZELTime t(2021, 7, 15, 12, 34, 56.7);
    // Fractions are cut here: 56.7 s gives 56.
    EXPECT_EQ(FormatCompactDateTime(t, 0), "20210715123456");
    EXPECT_EQ(FormatCompactDateTime(t, 1), "20210715");
    EXPECT_EQ(FormatCompactDateTime(t, 2), "123456");
    // An invalid time gives an empty text here, unlike the "Invalid" of the other formatters.
    EXPECT_EQ(FormatCompactDateTime(CZELTime(), 0), "");
    EXPECT_EQ(FormatTimePattern(t, "%Y-%m-%d %H:%M:%S"), "2021-07-15 12:34:56");
    // A valid time, but before 1970, which this pattern function does not format.
    EXPECT_EQ(FormatTimePattern(CZELTime(1969, 12, 31, 23, 0, 0.0), "%Y"), "Invalid");
    EXPECT_EQ(FormatTimePattern(CZELTime(), "%Y"), "Invalid");
    EXPECT_EQ(FormatTimeLocale(t, "HH:mm:ss"), "12:34:56");
    // Text in single quotes is copied as it stands, so the h is a letter and not the hour. A
    // single H gives the hour without a leading zero.
    EXPECT_EQ(FormatTimeLocale(CZELTime(2021, 7, 15, 9, 5, 0.0), "H'h'mm"), "9h05");
    ASSERT_TRUE(g_cLocale);
    EXPECT_EQ(FormatTimeLocale(CZELTime(2021, 7, 15, 13, 5, 0.0), "h:mm tt"), "1:05 PM");
    EXPECT_EQ(FormatTimeLocale(CZELTime(), "HH"), "Invalid");
}

// The clock cannot be predicted, so just the shape is checked: eight characters of time, a point
// and three decimals make 12.
TEST(TextFormatsTest, CurrentTimeTexts)
{
    const std::string clock = FormatCurrentTimeDecimals(false, 5);
    ASSERT_EQ(clock.size(), 12u);  // decimals above 3 count as 3
    EXPECT_EQ(clock[2], ':');
    EXPECT_EQ(clock[8], '.');
    EXPECT_FALSE(FormatCurrentDateLocale(true).empty());
}

TEST(TextFormatsTest, ParseIsoDateTime)
{
    SYSTEMTIME t;
    double zone = 0;
    // The zone comes back in hours, so 01:30 is 1.5. The pointer for it may be left out, as
    // further down.
    ASSERT_TRUE(ParseIsoDateTime("2017-01-01T12:30:45.250+01:30", t, &zone));
    EXPECT_EQ(t.wYear, 2017);
    EXPECT_EQ(t.wMonth, 1);
    EXPECT_EQ(t.wDay, 1);
    EXPECT_EQ(t.wHour, 12);
    EXPECT_EQ(t.wMinute, 30);
    EXPECT_EQ(t.wSecond, 45);
    EXPECT_EQ(t.wMilliseconds, 250);
    EXPECT_EQ(zone, 1.5);
    ASSERT_TRUE(ParseIsoDateTime("2017-01-01T12:30:45-05:00", t, &zone));
    EXPECT_EQ(zone, -5.0);
    // The text has no fraction, so the 250 of the call before must not remain in the reused
    // structure.
    EXPECT_EQ(t.wMilliseconds, 0);
    ASSERT_TRUE(ParseIsoDateTime("2017-01-01", t));
    EXPECT_EQ(t.wDay, 1);
    // The fields are unsigned, so their sum is zero only if all three are zero.
    EXPECT_EQ(t.wHour + t.wMinute + t.wSecond, 0);
    // A time alone is accepted and leaves the date at zero.
    ASSERT_TRUE(ParseIsoDateTime("12:30:45.5", t));
    EXPECT_EQ(t.wYear, 0);
    EXPECT_EQ(t.wMinute, 30);
    // Refused in turn: a time without seconds, slashes in place of hyphens, and a day of one
    // digit.
    EXPECT_FALSE(ParseIsoDateTime("12:30", t));
    EXPECT_FALSE(ParseIsoDateTime("2017/01/01", t));
    EXPECT_FALSE(ParseIsoDateTime("2017-01-1T12:30:45", t));
}

TEST(TextFormatsTest, ParseDateAndTimeDigits)
{
    SYSTEMTIME t;
    // The digits count and the separators do not, so the next text without hyphens gives the same
    // date. The order of year, month and day is fixed by the function called, never guessed.
    ASSERT_TRUE(ParseDateDigits("2021-07-15", t));
    EXPECT_EQ(t.wYear, 2021);
    EXPECT_EQ(t.wMonth, 7);
    EXPECT_EQ(t.wDay, 15);
    ASSERT_TRUE(ParseDateDigits("20210715", t));
    EXPECT_EQ(t.wDay, 15);
    ASSERT_TRUE(ParseDateDigitsDayFirst("15/07/2021", t));
    EXPECT_EQ(t.wYear, 2021);
    EXPECT_EQ(t.wDay, 15);
    ASSERT_TRUE(ParseDateDigitsMonthFirst("07/15/2021", t));
    EXPECT_EQ(t.wMonth, 7);
    EXPECT_EQ(t.wDay, 15);
    // A year of two digits stays as it is, 21 and not 2021; ParseDateText, tested further down,
    // does add the century.
    ASSERT_TRUE(ParseDateDigitsDayFirst("150721", t));
    EXPECT_EQ(t.wYear, 21);
    EXPECT_FALSE(ParseDateDigits("2021-07", t));
    EXPECT_EQ(t.wYear, 0);  // cleared

    ASSERT_TRUE(ParseTimeDigits("12:30:45.250", t));
    EXPECT_EQ(t.wHour, 12);
    EXPECT_EQ(t.wMinute, 30);
    EXPECT_EQ(t.wSecond, 45);
    EXPECT_EQ(t.wMilliseconds, 250);
    ASSERT_TRUE(ParseTimeDigits("123045", t));
    EXPECT_EQ(t.wSecond, 45);
    // Three digits are read as one for the hour and two for the minute.
    ASSERT_TRUE(ParseTimeDigits("934", t));
    EXPECT_EQ(t.wHour, 9);
    EXPECT_EQ(t.wMinute, 34);
    EXPECT_FALSE(ParseTimeDigits("no time", t));
    // 1 * 3600 + 2 * 60 + 3.5 = 3723.5.
    EXPECT_DOUBLE_EQ(ParseTimeToSeconds("01:02:03.5"), 3723.5);

    int h, m, s, f;
    ASSERT_TRUE(ParseColonTime("12:30:45.25", h, m, s, f));
    EXPECT_EQ(h, 12);
    EXPECT_EQ(m, 30);
    EXPECT_EQ(s, 45);
    // The digits after the point are returned as a plain integer, so .25 gives 25 and not 250 ms.
    EXPECT_EQ(f, 25);
    // Without a colon, or without digits before the first one, the text is refused.
    EXPECT_FALSE(ParseColonTime("1230", h, m, s, f));
    EXPECT_FALSE(ParseColonTime(":30", h, m, s, f));
}

TEST(TextFormatsTest, ParseDateAndTimeTexts)
{
    const CZELTime expected(2021, 7, 15, 0, 0, 0.0);
    // Different orders and separators have to give the same day. Years of two digits become 2021,
    // and a leading word is skipped.
    for (const char* text : {"15.07.2021", "2021-07-15", "150721", "15072021", "date 15/7/21"})
        EXPECT_EQ(ParseDateText(text), expected) << text;
    EXPECT_FALSE(ParseDateText("").IsValid());
    // A day that the month does not have makes the date invalid; it does not roll over into March.
    EXPECT_FALSE(ParseDateText("31.02.2021").IsValid());
    EXPECT_FALSE(ParseDateText("15.13.2021").IsValid());

    // Without separators the number of digits decides: "934" is 9:34, or 9 * 3600 + 34 * 60 =
    // 34440 s, and "12345" is 1:23:45, or 5025 s.
    const struct {
        const char* text;
        double seconds;
    } times[] = {
        {"12:34:56.5", 45296.5}, {"1234", 45240.0},    {"123456", 45296.0}, {"123456.25", 45296.25},
        {"934", 34440.0},        {"9.34.10", 34450.0}, {"12345", 5025.0},
    };
    for (const auto& c : times) {
        const CZELTime t = ParseTimeText(c.text);
        // A time alone belongs to day 0, which keeps it apart from a full date.
        EXPECT_EQ(t.DayNumber(), 0) << c.text;
        EXPECT_DOUBLE_EQ(t.SecondsOfDay(), c.seconds) << c.text;
    }
    EXPECT_FALSE(ParseTimeText("").IsValid());
    EXPECT_DOUBLE_EQ(ParseTimeTextToSeconds("00:01:30"), 90.0);

    // The members are given as day, month and year. Besides the ranges of day and month there is a
    // lower limit for the year, which 1979 falls below.
    EXPECT_TRUE(IsValidSurveyDate({15, 7, 2021}));
    EXPECT_FALSE(IsValidSurveyDate({15, 7, 1979}));
    EXPECT_FALSE(IsValidSurveyDate({32, 7, 2021}));
    EXPECT_FALSE(IsValidSurveyDate({1, 13, 2021}));

    const SYSTEMTIME dotted = ParseDottedNumbers("2021.7.15.30");
    EXPECT_EQ(dotted.wYear, 2021);
    EXPECT_EQ(dotted.wMonth, 7);
    EXPECT_EQ(dotted.wDay, 15);
    // The fourth number goes into the seconds, not into the hour.
    EXPECT_EQ(dotted.wSecond, 30);
    // Two numbers are too few, and the result then has a year of zero.
    EXPECT_EQ(ParseDottedNumbers("1.2").wYear, 0);
}

TEST(TextFormatsTest, PerformanceCounter)
{
    // Ticks are nanoseconds. The result is cut after five decimals: 1.23456789 s gives 1.23456,
    // where rounding would give 1.23457.
    EXPECT_EQ(ElapsedSeconds(0, 1234567890), 1.23456);
    EXPECT_EQ(ElapsedSeconds(0, 0), 0.0);
    const int64_t a = ReadPerformanceCounter();
    const int64_t b = ReadPerformanceCounter();
    // Two reads in a row may return the same tick, so zero is allowed; going backwards is not.
    EXPECT_GE(ElapsedSeconds(a, b), 0.0);
}

}  // namespace
