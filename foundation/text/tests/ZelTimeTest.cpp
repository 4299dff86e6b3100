/*
 * Tests CZELTime, which holds a point in time as a day number counted from 1858-11-17 plus seconds
 * of that day, against fixed expected values. Calendar fields, GPS week and seconds, Unix seconds,
 * decimal years, SYSTEMTIME, text and archived bytes are converted into that pair, out of it, or
 * both ways. Much of the checking sits at the edges: rounding that reaches midnight, seconds
 * beyond a day's end, alignment across a day or week boundary, and the invalid state of a
 * default-constructed time. The tests build their own objects and share nothing but the constant
 * calendar table, so they can run in any order.
 */
#include "foundation/archive/Archive.h"
#include "foundation/text/ZelTime.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

// Day numbers, days of week (0 = Sunday) and days of year from Python:
// (d - date(1858, 11, 17)).days, d.isoweekday() % 7, d.timetuple().tm_yday.
struct CalendarCase {
    int year, month, day;
    int32_t dayNumber;
    int dayOfWeek;
    int dayOfYear;
};
// The rows sit around the awkward spots: day number 0 itself, negative numbers before it, and
// century years. 1900 has no 29 February, so 28 February and 1 March are neighbours (15078,
// 15079); for the same reason 2100-03-01 is day 31 + 28 + 1 = 60 of its year.
const CalendarCase kCalendar[] = {
    {1858, 11, 17, 0, 3, 321},    {1900, 2, 28, 15078, 3, 59},   {1900, 3, 1, 15079, 4, 60},
    {1970, 1, 1, 40587, 4, 1},    {1980, 1, 6, 44244, 0, 6},     {2000, 2, 29, 51603, 2, 60},
    {2021, 7, 15, 59410, 4, 196}, {2024, 12, 31, 60675, 2, 366}, {2100, 3, 1, 88128, 1, 60},
    {1600, 1, 1, -94553, 6, 1},   {1800, 6, 30, -21324, 1, 181},
};

TEST(ZelTimeTest, CalendarDatesAndDayNumbers)
{
    for (const auto& c : kCalendar) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        EXPECT_EQ(CZELTime::DayNumberFromDate(c.year, c.month, c.day), c.dayNumber);
        // 15.25 has an exact binary form, and the same time of day is used for rows with negative
        // day numbers, where it must come back unchanged.
        const CZELTime t(c.year, c.month, c.day, 6, 30, 15.25);
        int y = 0, mo = 0, d = 0, dow = 0, h = 0, mi = 0;
        double s = 0;
        t.GetDateTime(y, mo, d, dow, h, mi, s);
        EXPECT_EQ(y, c.year);
        EXPECT_EQ(mo, c.month);
        EXPECT_EQ(d, c.day);
        EXPECT_EQ(dow, c.dayOfWeek);
        EXPECT_EQ(h, 6);
        EXPECT_EQ(mi, 30);
        EXPECT_DOUBLE_EQ(s, 15.25);
        EXPECT_EQ(t.DayOfYear(), c.dayOfYear);
    }
}

TEST(ZelTimeTest, InvalidTime)
{
    const CZELTime t;
    EXPECT_FALSE(t.IsValid());
    EXPECT_EQ(t.GetSeconds(), 0.0);
    EXPECT_EQ(t.GetMjd(), 0.0);
    EXPECT_EQ(t.FormatTimeOfDay(3, ':'), "Invalid");
    EXPECT_EQ(t.FormatDayAndSeconds(2), "Invalid");
    // Starting from 1 rather than 0 proves that GetDate writes zeros for an invalid time instead
    // of leaving its arguments alone.
    int y = 1, m = 1, d = 1;
    t.GetDate(y, m, d);
    EXPECT_EQ(y + m + d, 0);
    EXPECT_EQ(t.GetValue().seconds, 0.0);
    // An invalid left side gives -999 even against another invalid time, so Compare cannot show
    // that two invalid times are alike. With the valid time on the left the result is an ordinary
    // 1.
    EXPECT_EQ(t.Compare(CZELTime(2020, 1, 1, 0, 0, 0.0)), -999);
    EXPECT_EQ(t.Compare(CZELTime()), -999);
    EXPECT_EQ(CZELTime(2020, 1, 1, 0, 0, 0.0).Compare(t), 1);
    EXPECT_EQ(t.ToSimpleString(), "1970-Jan-01 00:00:00");
    // The invalid time survives a round trip through GPS week and seconds.
    const GpsWeekTime gps = t.GetGpsWeek();
    // Week -6320 starts on day 44244 - 44240 = 4, and -345601 s is four days and one second back,
    // which lands on day 0 at second -1. Converting back must keep that -1; carrying it into the
    // day before would produce a valid time.
    EXPECT_EQ(gps.week, -6320);
    EXPECT_EQ(gps.seconds, -345601.0);
    EXPECT_FALSE(CZELTime(gps).IsValid());
    EXPECT_FALSE(IsAfterUnixEpoch(t));
}

TEST(ZelTimeTest, LeapYears)
{
    EXPECT_TRUE(CZELTime::IsLeapYear(2000));
    EXPECT_FALSE(CZELTime::IsLeapYear(1900));
    EXPECT_TRUE(CZELTime::IsLeapYear(2024));
    EXPECT_FALSE(CZELTime::IsLeapYear(2023));
    EXPECT_TRUE(CZELTime::IsLeapYear(-4));
    EXPECT_EQ(CZELTime(2024, 2, 10, 0, 0, 0.0).DaysInMonth(), 29);
    // The same month in a common year, so the length has to come from the stored year and not from
    // the month alone.
    EXPECT_EQ(CZELTime(2023, 2, 10, 0, 0, 0.0).DaysInMonth(), 28);
    EXPECT_EQ(CZELTime(2024, 2, 10, 0, 0, 0.0).DaysInYear(), 366);
}

TEST(ZelTimeTest, GpsWeekAndUnixSeconds)
{
    // 2021-07-15 12:34:56.789: GPS week 2166, 390896.789 s; Unix 1626352496.789
    // (Python datetime differences).
    const CZELTime t(2021, 7, 15, 12, 34, 56.789);
    const GpsWeekTime gps = t.GetGpsWeek();
    EXPECT_EQ(gps.week, 2166);
    EXPECT_NEAR(gps.seconds, 390896.789, 1e-6);
    EXPECT_NEAR(CZELTime(gps) - t, 0.0, 1e-9);
    const CZELTime fromUnix(1626352496.789);
    // A double near 1.6e9 resolves steps of about 2.4e-7 s, so this tolerance is wider than the
    // one for the GPS round trip.
    EXPECT_NEAR(fromUnix - t, 0.0, 1e-5);
    EXPECT_EQ(CZELTime(0.0).DayNumber(), 40587);

    const CZELTime start(GpsWeekTime{0, 0.0});
    EXPECT_EQ(start.DayNumber(), 44244);
    EXPECT_EQ(start.SecondsOfDay(), 0.0);
    // Negative seconds of the week fall on the days before.
    const CZELTime before(GpsWeekTime{1, -10.0});
    EXPECT_TRUE(before.IsValid());
    // Week 1 starts on day 44251, so -10 s means day 44250 at 86400 - 10 = 86390 s.
    EXPECT_EQ(before.DayNumber(), 44244 + 6);
    EXPECT_EQ(before.SecondsOfDay(), 86390.0);
}

TEST(ZelTimeTest, AlignGpsWeek)
{
    // A time given in week 0 moves to the reference's week.
    CZELTime t(GpsWeekTime{0, 100.0});
    const GpsWeekTime reference{2166, 200.0};
    // The result is the number of weeks moved, not the week reached; the two agree here because
    // the start was week 0.
    EXPECT_EQ(t.AlignGpsWeekTo(reference), 2166);
    EXPECT_EQ(t.GetGpsWeek().week, 2166);
    EXPECT_EQ(t.GetGpsWeek().seconds, 100.0);
    // Seconds late in the week, reference early in the next: one week back.
    CZELTime late(GpsWeekTime{2166, 604000.0});
    // In the same week the time would be 603900 s after the reference, more than half of the
    // 604800 s in a week. One week earlier it is just 900 s before it, so the nearer week wins.
    EXPECT_EQ(late.AlignGpsWeekTo(CZELTime(GpsWeekTime{2166, 100.0})), -1);
    EXPECT_EQ(late.GetGpsWeek().week, 2165);
}

TEST(ZelTimeTest, YearFractionsAndDecimalYear)
{
    const CZELTime mid(2024, 7, 1, 0, 0, 0.0);
    // (2024-07-01 - 2024-01-01).days / 366 = 0.4972677595628415 (Python)
    EXPECT_NEAR(mid.GetDecimalYear(), 2024.4972677595628415, 1e-12);
    CZELTime back;
    back.SetFromDecimalYear(mid.GetDecimalYear());
    // Near 2024 a double resolves about 2.3e-13 of a year, roughly 7 microseconds, so a decimal
    // year cannot return the exact time.
    EXPECT_NEAR(back - mid, 0.0, 1e-4);

    const CZELTime mean(2024, 0.5, true);
    int year = 0;
    double fraction = 0;
    // The last argument matches the one given to the constructor, so the fraction is read back on
    // the same terms as it was set.
    mean.GetYearAndFraction(year, fraction, true);
    EXPECT_EQ(year, 2024);
    EXPECT_NEAR(fraction, 0.5, 1e-12);

    CZELTime yearDay;
    // The day of the year counts from 1: the 181 days before July plus 15 make 196.
    yearDay.SetFromYearDay(2021, 196, 1, 2, 3.0);
    EXPECT_EQ(yearDay, CZELTime(2021, 7, 15, 1, 2, 3.0));
}

TEST(ZelTimeTest, RoundedDateTimeCarriesIntoNextDay)
{
    CZELTime t;
    // To the millisecond this is 86400.000 s, so the carry has to run through day, month and year
    // together.
    t.SetFromDate(2024, 12, 31, 86399.9996);
    int y, mo, d, dow, h, mi, s, ms;
    t.GetDateTimeRounded(y, mo, d, dow, h, mi, s, ms);
    EXPECT_EQ(y, 2025);
    EXPECT_EQ(mo, 1);
    EXPECT_EQ(d, 1);
    EXPECT_EQ(dow, 3);  // 2025-01-01 is a Wednesday
    EXPECT_EQ(h + mi + s + ms, 0);

    // 45296.7894 s is 12 h (43200) + 34 min (2040) + 56.7894 s, and 789.4 ms rounds down to 789.
    t.SetFromDate(2024, 12, 31, 45296.7894);
    t.GetDateTimeRounded(y, mo, d, dow, h, mi, s, ms);
    EXPECT_EQ(h, 12);
    EXPECT_EQ(mi, 34);
    EXPECT_EQ(s, 56);
    EXPECT_EQ(ms, 789);

    const SYSTEMTIME st = TimeToSystemTime(CZELTime(2021, 7, 15, 23, 59, 59.9996));
    EXPECT_EQ(st.wYear, 2021);
    EXPECT_EQ(st.wMonth, 7);
    EXPECT_EQ(st.wDay, 16);
    EXPECT_EQ(st.wHour, 0);
    const SYSTEMTIME empty = TimeToSystemTime(CZELTime());
    EXPECT_EQ(empty.wYear, 0);
    // The three-argument constructor takes hour, minute and second and leaves the day number at 0.
    // Such a time also gives year 0 in the SYSTEMTIME, just as an invalid one does.
    EXPECT_EQ(TimeToSystemTime(CZELTime(1, 0, 0.0)).wYear, 0);  // day number 0
}

TEST(ZelTimeTest, SystemTimeConversion)
{
    SYSTEMTIME st;
    st.wYear = 2021;
    st.wMonth = 7;
    st.wDay = 15;
    st.wHour = 12;
    st.wMinute = 34;
    st.wSecond = 56;
    st.wMilliseconds = 789;
    const DayAndSeconds v = SystemTimeToDateTime(st);
    EXPECT_EQ(v.day, 59410);
    EXPECT_NEAR(v.seconds, 45296.789, 1e-9);
    const SYSTEMTIME back = TimeToSystemTime(CZELTime(v));
    EXPECT_EQ(back.wYear, st.wYear);
    EXPECT_EQ(back.wSecond, st.wSecond);
    EXPECT_EQ(back.wDayOfWeek, 4);
    EXPECT_EQ(back.wMilliseconds, 789);
    // An all-zero SYSTEMTIME stands for no time, mirroring the year 0 that an invalid time
    // produces in the other direction.
    EXPECT_FALSE(CZELTime(SystemTimeToDateTime(SYSTEMTIME{})).IsValid());
}

struct TimeOfDayCase {
    double seconds;
    int decimals;
    char separator;
    const char* text;
};

TEST(ZelTimeTest, FormatTimeOfDay)
{
    // The cases up to three decimals fit rounding to the millisecond first and cutting afterwards:
    // 59.9996 becomes 60.000 and shows as 00:01:00, while 45296.789 with one decimal shows .7, not
    // .8. Beyond three decimals the finer digits stay. A '\0' separator leaves the separators out,
    // and a negative count of decimals acts as 0.
    const TimeOfDayCase cases[] = {
        {86399.9996, 3, ':', "00:00:00.000"},  {86399.9996, 6, ':', "23:59:59.999600"},
        {86399.9996, 4, ':', "23:59:59.9996"}, {45296.789, 0, ':', "12:34:56"},
        {45296.789, 1, ':', "12:34:56.7"},     {45296.789, 2, ':', "12:34:56.78"},
        {45296.789, 3, ':', "12:34:56.789"},   {45296.789, 3, '\0', "123456.789"},
        {45296.789, 0, '-', "12-34-56"},       {45296.789, 5, ':', "12:34:56.78900"},
        {59.9996, 0, ':', "00:01:00"},         {0.0, -2, ':', "00:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CZELTime t;
        t.SetFromDate(2021, 7, 15, c.seconds);
        EXPECT_EQ(t.FormatTimeOfDay(c.decimals, c.separator), c.text);
    }
}

TEST(ZelTimeTest, RoundingToMidnightMovesTheDate)
{
    CZELTime t;
    t.SetFromDate(2021, 7, 15, 86399.9996);
    // FormatTimeOfDay alone can show 00:00:00.000 while the date still reads the 15th. Text with
    // both parts must take them from one rounded time, as done here.
    const CZELTime shown = t.RoundedToDecimals(3);
    EXPECT_EQ(shown.ToDateString(), "2021-07-16");
    EXPECT_EQ(shown.FormatTimeOfDay(3), "00:00:00.000");
    EXPECT_EQ(t.RoundedToDecimals(6), t);
    t.SetFromDate(2021, 7, 15, 86399.4);
    EXPECT_EQ(t.RoundedToDecimals(0).ToDateString(), "2021-07-15");
}

TEST(ZelTimeTest, ComparisonAndArithmetic)
{
    CZELTime late;
    // SetFromDate keeps 86400.5 as given, half a second into the next day. Ordering compares the
    // instants, so both <= and >= hold, but equality compares the stored parts and fails until
    // Normalize carries the extra day.
    late.SetFromDate(2021, 7, 15, 86400.5);
    CZELTime next;
    next.SetFromDate(2021, 7, 16, 0.5);
    EXPECT_TRUE(late <= next);
    EXPECT_TRUE(late >= next);
    EXPECT_FALSE(late < next);
    EXPECT_TRUE(late != next);
    CZELTime::Normalize(late);
    EXPECT_TRUE(late == next);

    const CZELTime a(2021, 7, 15, 23, 0, 0.0);
    const CZELTime b = a + 7200.0;
    EXPECT_EQ(b, CZELTime(2021, 7, 16, 1, 0, 0.0));
    EXPECT_EQ(b - a, 7200.0);
    EXPECT_EQ(b - 7200.0, a);
    CZELTime c = a;
    c -= 86400.0 * 3;
    EXPECT_EQ(c, CZELTime(2021, 7, 12, 23, 0, 0.0));
    c.AddHours(-24);
    EXPECT_EQ(c, CZELTime(2021, 7, 11, 23, 0, 0.0));
    CZELTime invalid;
    // Plain addition would turn second -1 into 17999 and make the time look valid, so invalid
    // times have to be left as they are.
    invalid.AddHours(5);
    EXPECT_FALSE(invalid.IsValid());

    CZELTime trunc(2021, 7, 15, 12, 34, 56.789);
    // 45296.789 s is cut to 754 * 60 = 45240 s, counted from midnight.
    trunc.TruncateToMultiple(60.0);
    EXPECT_EQ(trunc, CZELTime(2021, 7, 15, 12, 34, 0.0));
    trunc.TruncateToMultiple(0.0);  // ignored
    EXPECT_EQ(trunc, CZELTime(2021, 7, 15, 12, 34, 0.0));
}

TEST(ZelTimeTest, AlignDay)
{
    const CZELTime reference(2021, 7, 15, 23, 50, 0.0);
    CZELTime t;
    // 00:10 on the reference's own day would be 23 h 40 min before it, while on the next day it is
    // 20 min after. The nearer day is chosen and its offset from the reference's day, 1, is
    // returned.
    EXPECT_EQ(t.SetTimeOfDayNear(reference, 0, 10, 0.0), 1);
    EXPECT_EQ(t, CZELTime(2021, 7, 16, 0, 10, 0.0));

    CZELTime early(0, 10, 0.0);  // day number 0 takes the reference's day
    EXPECT_EQ(early.AlignDayTo(reference), 1);
    EXPECT_EQ(early, CZELTime(2021, 7, 16, 0, 10, 0.0));

    CZELTime far(2021, 7, 25, 23, 40, 0.0);
    // The result is the distance moved from the time's own day: from the 25th to the 14th is -11.
    // The 14th at 23:40 is 40 min before the reference, whereas the 15th would be over 23 h after
    // it.
    EXPECT_EQ(far.AlignDayTo(CZELTime(2021, 7, 15, 0, 20, 0.0)), -11);
    EXPECT_EQ(far, CZELTime(2021, 7, 14, 23, 40, 0.0));
    CZELTime same(2021, 7, 15, 12, 0, 0.0);
    EXPECT_EQ(same.AlignDayTo(reference), 0);
}

TEST(ZelTimeTest, TextForms)
{
    const CZELTime t(2021, 7, 15, 12, 34, 56.0);
    EXPECT_EQ(t.ToSimpleString(), "2021-Jul-15 12:34:56");
    EXPECT_EQ(t.ToIsoString(), "20210715T123456");
    EXPECT_EQ(t.ToDateString(), "2021-07-15");
    EXPECT_EQ(t.ToTimeOfDayString(), "12:34:56");
    const CZELTime f(2021, 7, 15, 12, 34, 56.2509);
    // The fraction is cut to the millisecond, 56.2509 to 56.250, though six digits are printed. It
    // is left out altogether when the seconds are whole, as with t.
    EXPECT_EQ(f.ToSimpleString(), "2021-Jul-15 12:34:56.250000");
    EXPECT_EQ(f.ToIsoString(), "20210715T123456.250000");
    EXPECT_EQ(t.Format("%d/%m/%Y"), "15/07/2021");
    EXPECT_EQ(t.Format("%Y/%m/%d"), "2021/07/15");
    EXPECT_EQ(t.Format("%d-%b-%Y"), "15-Jul-2021");
    EXPECT_EQ(t.Format("%A %H:%M:%S 100%%"), "Thursday 12:34:56 100%");
    EXPECT_EQ(f.FormatDayAndSeconds(2), "59410 45296.25");
    // Day number 0 with seconds of 0 or more is a valid time, and the day is padded to five
    // digits.
    EXPECT_EQ(CZELTime(0, 0, 5.5).FormatDayAndSeconds(3), "00000 5.500");
}

TEST(ZelTimeTest, ParsesText)
{
    struct Case {
        const char* text;
        CZELTime expected;
    };
    const Case cases[] = {
        {"2021-07-15 12:34:56.5", CZELTime(2021, 7, 15, 12, 34, 56.5)},
        {"2021-07-15T12:34:56", CZELTime(2021, 7, 15, 12, 34, 56.0)},
        {"20210715T123456", CZELTime(2021, 7, 15, 12, 34, 56.0)},
        {"2021-07-15", CZELTime(2021, 7, 15, 0, 0, 0.0)},
        {"2021-Jul-15", CZELTime(2021, 7, 15, 0, 0, 0.0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CZELTime(std::string(c.text)), c.expected);
    }
    // A day the month does not have is refused, not rolled over into March.
    EXPECT_ANY_THROW(CZELTime(std::string("2021-02-30")));
    EXPECT_ANY_THROW(CZELTime(std::string("2021-13-01 00:00:00")));
    EXPECT_ANY_THROW(CZELTime(std::string("no date")));
    EXPECT_ANY_THROW(CZELTime(std::string("")));
}

TEST(ZelTimeTest, MalformedTextGivesAClearError)
{
    struct Case {
        const char* text;
        // Part of the message that must appear, so that the error points at the piece of text that
        // could not be read.
        const char* field;
    };
    // Fields far outside their range once overflowed or wrapped into another day.
    const Case cases[] = {
        {"2021-01-01 2147483647:00:00", "hour"},
        {"2021-01-01 99999999999:00:00", "hour"},
        {"2021-01-01 12:2147483647:00", "text after the time"},
        {"2021-01-01 12:00:99999999999999999999", "text after the time"},
        {"2021-01-01 -01:00:00", "hour"},
        {"2021-01-01 24:00:00", "no such time of day"},
        {"2021-01-01 12:60:00", "no such time of day"},
        {"2021-01-01 12:00:00.", "fraction of a second"},
        {"2021-01-01 12:00:00.-5", "fraction of a second"},
        {"20210715T99999999999999", "text after the time"},
        {"20210715T2147483647", "text after the time"},
        {"2021-07-15T2147483647:00:00", "hour"},
        {"99999-01-01", "month"},
        {"2021-02-29", "no such calendar date"},
        {"1399-12-31", "no such calendar date"},
        {"2021-Foo-01", "month"},
        {"2021-07-15 12:34:56 junk", "text after the time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            CZELTime t{std::string(c.text)};
            // Reached when nothing was thrown. ADD_FAILURE, unlike FAIL, lets the loop go on to
            // the remaining cases.
            ADD_FAILURE() << "accepted as " << t.ToIsoString();
        } catch (const std::invalid_argument& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("is not a date and time"), std::string::npos) << what;
            EXPECT_NE(what.find(c.field), std::string::npos) << what;
        }
    }
    // Long fractions are cut at the microsecond; short forms still read.
    EXPECT_EQ(CZELTime(std::string("2021-01-01 12:00:00.99999999999999999999")), CZELTime(2021, 1, 1, 12, 0, 0.999999));
    // Seconds may be omitted and then count as 0.
    EXPECT_EQ(CZELTime(std::string("2021-01-01 12:30")), CZELTime(2021, 1, 1, 12, 30, 0.0));
    EXPECT_EQ(CZELTime(std::string("9999-12-31 23:59:59")), CZELTime(9999, 12, 31, 23, 59, 59.0));
    EXPECT_EQ(CZELTime(std::string("2021-July-15")), CZELTime(2021, 7, 15, 0, 0, 0.0));
}

TEST(ZelTimeTest, SerialisationRoundTrip)
{
    const CZELTime t(2021, 7, 15, 12, 34, 56.123456789);
    std::vector<uint8_t> bytes;
    Zel::ByteVectorArchive out(bytes);
    t.serialize_to(out);
    ASSERT_EQ(bytes.size(), 16u);
    EXPECT_EQ(bytes[0], 1);  // version
    // The day number is stored low byte first: 59410 is 0xE812, so bytes 4 and 5 hold 0x12 and
    // 0xE8. The seconds follow as a double in bytes 8 to 15. Stored data depends on this layout,
    // so a change to it needs a new version number.
    EXPECT_EQ(bytes[4] | bytes[5] << 8 | bytes[6] << 16 | bytes[7] << 24, 59410);

    CZELTime back;
    Zel::ByteVectorArchive in(bytes);
    back.serialize_from(in);
    EXPECT_EQ(back, t);
    double stored = 0;
    std::memcpy(&stored, &bytes[8], 8);
    EXPECT_EQ(stored, t.SecondsOfDay());

    bytes[0] = 2;
    Zel::ByteVectorArchive wrongVersion(bytes);
    CZELTime untouched;
    try {
        untouched.serialize_from(wrongVersion);
        FAIL() << "version 2 accepted";
    } catch (const Zel::IArchiveException& e) {
        EXPECT_EQ(e.code(), 7);
        EXPECT_NE(std::string(e.what()).find("ZelTime"), std::string::npos);
    }
    // A refused version must leave the target as it was, here still invalid.
    EXPECT_FALSE(untouched.IsValid());

    // Ten bytes end two bytes into the seconds, after the day number is already complete, so a
    // reader that stored the day at once would leave a half-changed time.
    std::vector<uint8_t> shortBytes(bytes.begin(), bytes.begin() + 10);
    // Puts back version 1, since the copied 2 would be rejected before the missing bytes mattered.
    shortBytes[0] = 1;
    Zel::ByteVectorArchive truncated(shortBytes);
    EXPECT_THROW(untouched.serialize_from(truncated), Zel::IArchiveException);
    EXPECT_FALSE(untouched.IsValid());
}

TEST(ZelTimeTest, CurrentTimeIsRecent)
{
    const CZELTime now = GetCurrentUtcTime();
    EXPECT_TRUE(IsAfterUnixEpoch(now));
    EXPECT_GE(GetCurrentUtcYear(), 2024);
    const CZELTime noon = CZELTime::TodayNoonUtc();
    EXPECT_EQ(noon.SecondsOfDay(), 43200.0);
    // Noon is at most 12 h from any moment of the same day; the wider limit also covers midnight
    // passing between the two calls.
    EXPECT_NEAR(noon - now, 0.0, 86400.0);
    SYSTEMTIME st;
    // The window reaches 0.01 of a year past both ends of the current year. The call also fills
    // st, which the next check needs.
    EXPECT_NEAR(GetCurrentDecimalYear(st), GetCurrentUtcYear() + 0.5, 0.51);
    EXPECT_EQ(st.wHour, 12);
}

}  // namespace
