/*
 * Keeps a moment as a whole day number plus seconds of that day and converts it to and from
 * calendar dates, Unix seconds, GPS weeks, decimal years and SYSTEMTIME. DayNumberFromDate and
 * DateFromDayNumber are the two ends of the calendar conversions: most setters pass through the
 * first, the date getters through the second. Setters may leave seconds outside one day; Normalize
 * carries the excess into the day number, and the calendar getters work on a normalized copy, so
 * the object itself stays as stored. A result that cannot be held becomes the invalid value of day
 * 0 with -1 second, which many getters turn into zeros. The free functions at the end bridge to
 * SYSTEMTIME and the system clock.
 */
#include "foundation/text/ZelTime.h"

#include "foundation/archive/Archive.h"
#include "foundation/text/StringFunctions.h"
#include "foundation/text/ZelTimeParts.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

using Zel::time_parts::PositiveMod7;
using Zel::time_parts::RoundedMilliseconds;

namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr double kSecondsPerWeek = 604800.0;
// Raise this when the layout written by serialize_to changes; serialize_from rejects any other
// number.
constexpr int32_t kTimeVersion = 1;

// Must be asked before a double is cast to int32_t, since casting NaN, an infinity or an
// out-of-range value is undefined behaviour.
bool FitsInt32(double value)
{
    return std::isfinite(value) && value >= static_cast<double>(std::numeric_limits<int32_t>::min()) &&
           value <= static_cast<double>(std::numeric_limits<int32_t>::max());
}

struct Clock {
    std::time_t seconds;
    int64_t microseconds;
};

Clock ReadClock()
{
    const auto now = std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
    int64_t us = now.time_since_epoch().count();
    int64_t s = us / 1000000;
    us %= 1000000;
    // Division truncates toward zero, so a clock before 1970 leaves a negative remainder. For -1
    // microsecond this gives second -1 and 999999 microseconds, keeping the fraction non-negative.
    if (us < 0) {
        us += 1000000;
        --s;
    }
    return {static_cast<std::time_t>(s), us};
}

}  // namespace

// --- Construction ------------------------------------------------------------

CZELTime::CZELTime(const DayAndSeconds& value) { SetValue(value); }

CZELTime::CZELTime(double unixSeconds) { SetFromUnixSeconds(unixSeconds); }

CZELTime::CZELTime(int year, int month, int day, int hour, int minute, double seconds)
{
    SetDateTime(year, month, day, hour, minute, seconds);
}

// Day 0 stands for "no date" here: AlignDayTo replaces it with the reference's day, and
// TimeToSystemTime treats it as empty.
CZELTime::CZELTime(int hour, int minute, double seconds) : m_day(0), m_seconds(hour * 3600.0 + minute * 60.0 + seconds)
{
}

CZELTime::CZELTime(const GpsWeekTime& gps) { SetFromGpsWeek(gps); }

CZELTime::CZELTime(const std::tm& calendar)
{
    SetDateTime(calendar.tm_year + 1900, calendar.tm_mon + 1, calendar.tm_mday, calendar.tm_hour, calendar.tm_min,
                calendar.tm_sec);
}

CZELTime::CZELTime(int year, double fraction, bool meanYear) { SetFromYearFraction(year, fraction, meanYear); }

// Changes the argument itself and returns a copy of the result; Normalized is the variant that
// leaves its object alone.
CZELTime CZELTime::Normalize(CZELTime& source)
{
    source.Normalize();
    return source;
}

void CZELTime::Normalize()
{
    if (m_seconds >= 0.0 && m_seconds < kSecondsPerDay)
        return;
    // NaN and infinite seconds stay as they are, because no day can be worked out from them.
    if (!std::isfinite(m_seconds))
        return;
    // Rounding down, not toward zero, makes negative seconds borrow from the day before: day 10
    // with -1 s has k = -1 and becomes day 9 with 86399 s.
    const double k = std::floor(m_seconds / kSecondsPerDay);
    const double day = static_cast<double>(m_day) + k;
    if (!FitsInt32(day)) {
        SetInvalid();
        return;
    }
    m_day = static_cast<int32_t>(day);
    m_seconds -= k * kSecondsPerDay;
    // Rounding can leave a value a hair below 0 or at 86400.
    if (m_seconds >= kSecondsPerDay) {
        // A tiny negative value such as -1e-20 borrows a day and then rounds to exactly 86400, so
        // the day is handed back here.
        m_seconds -= kSecondsPerDay;
        ++m_day;
    } else if (m_seconds < 0.0) {
        m_seconds = 0.0;
    }
}

CZELTime CZELTime::Normalized() const
{
    CZELTime copy(*this);
    copy.Normalize();
    return copy;
}

// Drops any fraction of the day. On false the time is already invalid, and callers return at once,
// because storing seconds afterwards would overwrite that state.
bool CZELTime::SetDaySafely(double days)
{
    if (!FitsInt32(days)) {
        SetInvalid();
        return false;
    }
    m_day = static_cast<int32_t>(days);
    return true;
}

// --- Setters -----------------------------------------------------------------

void CZELTime::SetInvalid()
{
    m_day = 0;
    m_seconds = -1.0;
}

void CZELTime::SetValue(const DayAndSeconds& value)
{
    m_day = value.day;
    m_seconds = value.seconds;
}

void CZELTime::SetFromDate(int year, int month, int day, double secondsOfDay)
{
    m_day = DayNumberFromDate(year, month, day);
    m_seconds = secondsOfDay;
}

// The fields are not range-checked or normalized: hour 25 is stored as 90000 s on the given day
// and moves to the next day only when normalized.
void CZELTime::SetDateTime(int year, int month, int day, int hour, int minute, double seconds)
{
    SetFromDate(year, month, day, hour * 3600.0 + minute * 60.0 + seconds);
}

void CZELTime::SetFromYearDay(int year, int dayOfYear, int hour, int minute, double seconds)
{
    // dayOfYear counts from 1, hence the -1: day 32 of 1970 is 40587 - 1 + 32 = 40618, which is 1
    // February. The sum is 64-bit so that it cannot overflow before the range check.
    const int64_t day = static_cast<int64_t>(DayNumberFromDate(year, 1, 1)) - 1 + dayOfYear;
    if (!SetDaySafely(static_cast<double>(day)))
        return;
    m_seconds = hour * 3600.0 + minute * 60.0 + seconds;
}

void CZELTime::SetFromYearFraction(int year, double fraction, bool meanYear)
{
    const double length = meanYear ? 365.2425 : (IsLeapYear(year) ? 366.0 : 365.0);
    // Adding 1 turns the elapsed days into a day of the year counted from 1. Fraction 0.5 of 2001
    // gives x = 183.5, so day 183 (2 July) and half a day, 43200 s.
    const double x = length * fraction + 1.0;
    const double whole = std::trunc(x);
    if (!SetDaySafely(static_cast<double>(DayNumberFromDate(year, 1, 1)) - 1.0 + whole))
        return;
    m_seconds = (x - whole) * kSecondsPerDay;
}

void CZELTime::SetFromDecimalYear(double decimalYear)
{
    // Rounding down keeps the remaining fraction between 0 and 1 for negative years too.
    const double year = std::floor(decimalYear);
    if (!FitsInt32(year)) {
        SetInvalid();
        return;
    }
    SetFromYearFraction(static_cast<int>(year), decimalYear - year, false);
}

void CZELTime::SetFromSeconds(double secondsSinceDayZero)
{
    const double day = std::floor(secondsSinceDayZero / kSecondsPerDay);
    if (!SetDaySafely(day))
        return;
    m_seconds = secondsSinceDayZero - day * kSecondsPerDay;
    // The floor above already puts the seconds within one day; this only catches a remainder that
    // rounding pushed to the edge.
    Normalize();
}

void CZELTime::SetFromUnixSeconds(double unixSeconds) { SetFromSeconds(unixSeconds + kUnixEpochDay * kSecondsPerDay); }

void CZELTime::SetFromGpsWeek(const GpsWeekTime& gps)
{
    // This pair is what GetGpsWeek yields for an invalid time: day 0 lies 44244 days before the
    // GPS epoch, which is -6320 weeks and -4 days, and -4 * 86400 - 1 = -345601. Recognising it
    // lets an invalid time survive the round trip.
    if (gps.week == -6320 && gps.seconds == -345601.0) {
        SetInvalid();
        return;
    }
    // trunc here and fmod below both round toward zero, so day and remainder belong together. Week
    // 0 with -1 s first gives the epoch day with -1 s, then the day before with 86399 s.
    const double day = static_cast<double>(gps.week) * 7.0 + std::trunc(gps.seconds / kSecondsPerDay) + kGpsEpochDay;
    if (!SetDaySafely(day))
        return;
    m_seconds = std::fmod(gps.seconds, kSecondsPerDay);
    // Negative seconds of the week belong to the days before.
    Normalize();
}

int32_t CZELTime::SetTimeOfDayNear(const CZELTime& reference, int hour, int minute, double seconds)
{
    return SetSecondsOfDayNear(reference, hour * 3600.0 + minute * 60.0 + seconds);
}

// Picks the day that puts this time of day within 12 hours of the reference, and returns how many
// days that is from the reference's day. With a reference at 23:50, a time of 00:10 lands on the
// next day and the result is 1.
int32_t CZELTime::SetSecondsOfDayNear(const CZELTime& reference, double secondsOfDay)
{
    m_day = reference.m_day;
    m_seconds = secondsOfDay;
    return AlignDayTo(reference);
}

void CZELTime::SetCurrentTime()
{
    const Clock clock = ReadClock();
    std::tm parts{};
    if (!gmtime_r(&clock.seconds, &parts))
        throw std::runtime_error("could not convert calendar time to UTC time");
    // std::tm holds whole seconds only, so the microseconds from the same clock reading are added
    // back.
    SetDateTime(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min,
                parts.tm_sec + clock.microseconds / 1000000.0);
}

// Stores the local wall-clock reading without its zone, so it differs from a SetCurrentTime value
// by the UTC offset.
void CZELTime::SetCurrentLocalTime()
{
    const Clock clock = ReadClock();
    std::tm parts{};
    if (!localtime_r(&clock.seconds, &parts))
        throw std::runtime_error("could not convert calendar time to local time");
    SetDateTime(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min,
                parts.tm_sec + clock.microseconds / 1000000.0);
}

void CZELTime::TruncateToMultiple(double step)
{
    // Written as a negated comparison so that a NaN step is refused along with zero and negative
    // ones.
    if (!(step > 0.0))
        return;
    // Multiples are counted from the start of the day, not from day 0: with a step of 900, 4000 s
    // becomes 3600 s.
    m_seconds -= std::fmod(m_seconds, step);
}

void CZELTime::AddHours(int32_t hours)
{
    // Validity is tested first because adding an hour to the invalid pair would give 3599 s, an
    // ordinary-looking time.
    if (!IsValid() || hours == 0)
        return;
    m_seconds += hours * 3600.0;
    Normalize();
}

// --- Getters -----------------------------------------------------------------

DayAndSeconds CZELTime::GetValue() const
{
    // An invalid time gives the same pair as midnight of day 0, so ask IsValid when the difference
    // matters.
    if (!IsValid())
        return {0, 0.0};
    return {m_day, m_seconds};
}

void CZELTime::GetDate(int& year, int& month, int& day) const
{
    year = month = day = 0;
    if (!IsValid())
        return;
    DateFromDayNumber(Normalized().m_day, year, month, day);
}

void CZELTime::GetDateTime(int& year, int& month, int& day, int& dayOfWeek, int& hour, int& minute,
                           double& seconds) const
{
    year = month = day = dayOfWeek = hour = minute = 0;
    seconds = 0.0;
    if (!IsValid())
        return;
    const CZELTime t = Normalized();
    DateFromDayNumber(t.m_day, year, month, day);
    // Sunday is 0. Day 0 was a Wednesday, hence the 3: for 1 January 1970, (40587 + 3) mod 7 = 4,
    // a Thursday.
    dayOfWeek = PositiveMod7(static_cast<int64_t>(t.m_day) + 3);
    t.GetTimeOfDay(hour, minute, seconds);
}

void CZELTime::GetDateTimeRounded(int& year, int& month, int& day, int& dayOfWeek, int& hour, int& minute, int& second,
                                  int& millisecond) const
{
    year = month = day = dayOfWeek = hour = minute = second = millisecond = 0;
    if (!IsValid())
        return;
    const CZELTime t = Normalized();
    int64_t ms = RoundedMilliseconds(t.m_seconds);
    int64_t dayNumber = t.m_day;
    // Rounding happens before the split into fields, so 23:59:59.9996 becomes midnight of the next
    // day and no field ever shows second 60.
    if (ms >= 86400000) {
        ++dayNumber;
        ms = 0;
    }
    DateFromDayNumber(static_cast<int32_t>(dayNumber), year, month, day);
    dayOfWeek = PositiveMod7(dayNumber + 3);
    hour = static_cast<int>(ms / 3600000);
    minute = static_cast<int>(ms / 60000 % 60);
    second = static_cast<int>(ms / 1000 % 60);
    millisecond = static_cast<int>(ms % 1000);
}

void CZELTime::GetTimeOfDay(int& hour, int& minute, double& seconds) const
{
    hour = minute = 0;
    seconds = 0.0;
    if (!IsValid())
        return;
    const double s = Normalized().m_seconds;
    hour = static_cast<int>(s / 3600.0);
    minute = static_cast<int>((s - hour * 3600.0) / 60.0);
    seconds = s - hour * 3600.0 - minute * 60.0;
}

void CZELTime::GetTimeOfDay(int& hour, int& minute, int& second, int& microseconds) const
{
    double s = 0.0;
    GetTimeOfDay(hour, minute, s);
    second = static_cast<int>(std::floor(s));
    const double fraction = s - second;
    // The cap keeps the rounded result at 999999 or below; a fraction of 0.9999997 would otherwise
    // give 1000000, a full second.
    microseconds = static_cast<int>(std::min(fraction, 0.999999) * 1000000.0 + 0.5);
}

int CZELTime::DayOfYear() const
{
    if (!IsValid())
        return 0;
    int year = 0, month = 0, day = 0;
    const CZELTime t = Normalized();
    DateFromDayNumber(t.m_day, year, month, day);
    return t.m_day - DayNumberFromDate(year, 1, 1) + 1;
}

int CZELTime::DaysInYear() const
{
    if (!IsValid())
        return 0;
    int year = 0, month = 0, day = 0;
    GetDate(year, month, day);
    return IsLeapYear(year) ? 366 : 365;
}

int CZELTime::DaysInMonth() const
{
    if (!IsValid())
        return 0;
    int year = 0, month = 0, day = 0;
    GetDate(year, month, day);
    return DaysInMonth(year, month);
}

double CZELTime::GetDecimalYear() const
{
    if (!IsValid())
        return 0.0;
    int year = 0;
    double fraction = 0.0;
    GetYearAndFraction(year, fraction, false);
    return year + fraction;
}

// Reverses SetFromYearFraction when given the same meanYear: noon on 2 July 2001 is (183 - 1 +
// 0.5) / 365 = 0.5. With the mean year the fraction can pass 1 on 31 December of a leap year.
void CZELTime::GetYearAndFraction(int& year, double& fraction, bool meanYear) const
{
    year = 0;
    fraction = 0.0;
    if (!IsValid())
        return;
    const CZELTime t = Normalized();
    int month = 0, day = 0;
    DateFromDayNumber(t.m_day, year, month, day);
    const double length = meanYear ? 365.2425 : (IsLeapYear(year) ? 366.0 : 365.0);
    fraction = (t.DayOfYear() - 1 + t.m_seconds / kSecondsPerDay) / length;
}

// Uses the stored values without a validity test. Division truncates toward zero, so a day before
// the GPS epoch gives week 0 with negative seconds, which SetFromGpsWeek turns back into the same
// day.
GpsWeekTime CZELTime::GetGpsWeek() const
{
    const int64_t days = static_cast<int64_t>(m_day) - kGpsEpochDay;
    GpsWeekTime gps;
    gps.week = static_cast<int32_t>(days / 7);
    gps.seconds = static_cast<double>(days % 7) * kSecondsPerDay + m_seconds;
    return gps;
}

// The day number is the Modified Julian Date, with day 0 on 17 November 1858, so only the fraction
// has to be added. Invalid times give 0, as do the three getters below.
double CZELTime::GetMjd() const { return IsValid() ? m_day + m_seconds / kSecondsPerDay : 0.0; }

double CZELTime::GetSeconds() const { return IsValid() ? m_day * kSecondsPerDay + m_seconds : 0.0; }

double CZELTime::GetMinutes() const { return IsValid() ? m_day * 1440.0 + m_seconds / 60.0 : 0.0; }

double CZELTime::GetHours() const { return IsValid() ? m_day * 24.0 + m_seconds / 3600.0 : 0.0; }

// --- Static helpers ----------------------------------------------------------

bool CZELTime::IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int CZELTime::DaysInMonth(int year, int month)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Also guards the table index below.
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Counts years from March, so January and February belong to the year before and the leap day
// falls at the end. The terms are days from years within the century, from months, and from
// centuries. For 1 January 1970, y is 1969: 1 + 25202 + 306 + 693960 - 678882 = 40587. A day past
// the month's end simply runs on into the next month.
int32_t CZELTime::DayNumberFromDate(int year, int month, int day)
{
    int64_t y = year;
    if (month < 3)
        --y;
    const int64_t n =
        day + (y % 100) * 1461 / 4 + ((month < 3 ? 1379 : -457) + month * 153) / 5 + (y / 100) * 146097 / 4 - 678882;
    return static_cast<int32_t>(n);
}

// Inverse of DayNumberFromDate, working in quarter days. The arithmetic is unsigned, so it holds
// from day -678881 (1 March of year 0) to about 1.07 billion. For 40587, c is 19, the year within
// the century 69 and m is 10: January, counted from March 1969, so the year goes up to 1970.
void CZELTime::DateFromDayNumber(int32_t dayNumber, int& year, int& month, int& day)
{
    uint32_t b = static_cast<uint32_t>(dayNumber) * 4u + 2715527u;
    const uint32_t c = b / 146097u;
    b = ((b % 146097u) & ~3u) + 3u;
    const uint32_t t = ((b % 1461u) / 4u) * 5u + 2u;
    const uint32_t m = t / 153u;
    day = static_cast<int>((t % 153u) / 5u + 1u);
    year = static_cast<int>(b / 1461u + c * 100u);
    if (m > 9) {
        month = static_cast<int>(m) - 9;
        ++year;
    } else {
        month = static_cast<int>(m) + 3;
    }
}

// A fixed hour makes values derived from it, such as CurrentDecimalYear, stay the same throughout
// a UTC day.
CZELTime CZELTime::TodayNoonUtc()
{
    CZELTime now;
    now.SetCurrentTime();
    CZELTime noon;
    noon.m_day = now.m_day;
    noon.m_seconds = 43200.0;
    return noon;
}

double CZELTime::CurrentDecimalYear() { return TodayNoonUtc().GetDecimalYear(); }

// --- Arithmetic and comparison -----------------------------------------------

CZELTime& CZELTime::operator+=(double seconds)
{
    m_seconds += seconds;
    Normalize();
    return *this;
}

CZELTime& CZELTime::operator-=(double seconds)
{
    m_seconds -= seconds;
    Normalize();
    return *this;
}

CZELTime operator+(const CZELTime& time, double seconds)
{
    CZELTime result(time);
    result += seconds;
    return result;
}

CZELTime operator-(const CZELTime& time, double seconds)
{
    CZELTime result(time);
    result -= seconds;
    return result;
}

// Days and seconds are subtracted separately, so the seconds do not lose digits to a large day
// count, and the day difference is taken in double to avoid integer overflow.
double operator-(const CZELTime& a, const CZELTime& b)
{
    return (static_cast<double>(a.m_day) - b.m_day) * 86400.0 + (a.m_seconds - b.m_seconds);
}

// An invalid left side gives -999 even against another invalid time. Stored values are compared as
// they stand, so both sides should be normalized: day 5 with 86400 s ranks below day 6 with 0 s.
int CZELTime::Compare(const CZELTime& other) const
{
    if (!IsValid())
        return -999;
    if (!other.IsValid())
        return 1;
    if (m_day != other.m_day)
        return m_day < other.m_day ? -1 : 1;
    if (m_seconds != other.m_seconds)
        return m_seconds < other.m_seconds ? -1 : 1;
    return 0;
}

// Moves this time by whole days until it is at most 12 hours from the reference, and returns the
// days moved. A day of 0 first takes the reference's day, which is not counted in the result.
int32_t CZELTime::AlignDayTo(const CZELTime& reference)
{
    if (m_day == 0)
        m_day = reference.m_day;
    const double difference = *this - reference;
    if (!std::isfinite(difference))
        return 0;
    // The number of whole-day steps the step-by-step rule would take.
    double steps = 0.0;
    // Computed directly so that a distant reference costs no long loop. A difference of 100000 s
    // gives -ceil(56800 / 86400) = -1 and leaves 13600 s; exactly 43200 s stays put.
    if (difference > 43200.0)
        steps = -std::ceil((difference - 43200.0) / kSecondsPerDay);
    else if (difference < -43200.0)
        steps = std::ceil((-43200.0 - difference) / kSecondsPerDay);
    const double day = m_day + steps;
    if (!FitsInt32(day))
        return 0;
    m_day = static_cast<int32_t>(day);
    int32_t moved = static_cast<int32_t>(steps);
    // Corrects a step count that rounding in the division left one off.
    while (*this - reference > 43200.0) {
        --m_day;
        --moved;
    }
    while (*this - reference < -43200.0) {
        ++m_day;
        ++moved;
    }
    return moved;
}

// Shifts by whole weeks to within half a week (302400 s) of the reference, keeping the seconds of
// the week. Week 0 against week 2000 with equal seconds gives ceil(1999.5) = 2000 weeks, which is
// also the return value.
int32_t CZELTime::AlignGpsWeekTo(const GpsWeekTime& reference)
{
    const GpsWeekTime own = GetGpsWeek();
    const double difference =
        (static_cast<double>(own.week) - reference.week) * kSecondsPerWeek + (own.seconds - reference.seconds);
    if (!std::isfinite(difference))
        return 0;
    double steps = 0.0;
    if (difference > 302400.0)
        steps = -std::ceil((difference - 302400.0) / kSecondsPerWeek);
    else if (difference < -302400.0)
        steps = std::ceil((-302400.0 - difference) / kSecondsPerWeek);
    if (steps == 0.0 || !FitsInt32(own.week + steps))
        return 0;
    SetFromGpsWeek({static_cast<int32_t>(own.week + steps), own.seconds});
    return static_cast<int32_t>(steps);
}

int32_t CZELTime::AlignGpsWeekTo(const CZELTime& reference) { return AlignGpsWeekTo(reference.GetGpsWeek()); }

// --- Serialisation -------------------------------------------------------------

void CZELTime::serialize_to(Zel::IArchive& archive) const
{
    // serialize_from reads in this same order. The pair is written as stored, so an invalid time
    // stays invalid.
    archive.write_int32(kTimeVersion).write_int32(m_day).write_double(m_seconds);
}

void CZELTime::serialize_from(Zel::IArchive& archive)
{
    int32_t version = 0;
    archive.read_int32(version);
    if (version != kTimeVersion)
        archive.raise_error(Zel::kArchiveErrorRead, "Unsupported version in ZelTime");
    // Read into locals first, so an exception during reading leaves the object unchanged.
    int32_t day = 0;
    double seconds = 0.0;
    archive.read_int32(day).read_double(seconds);
    m_day = day;
    m_seconds = seconds;
}

// --- Companions ----------------------------------------------------------------

DayAndSeconds SystemTimeToDateTime(const SYSTEMTIME& st)
{
    // Without a date the result is the same pair that SetInvalid stores.
    if (!HasSystemTime(st))
        return {0, -1.0};
    return {CZELTime::DayNumberFromDate(st.wYear, st.wMonth, st.wDay),
            st.wHour * 3600.0 + st.wMinute * 60.0 + st.wSecond + st.wMilliseconds * 0.001};
}

SYSTEMTIME TimeToSystemTime(const CZELTime& time)
{
    SYSTEMTIME st;
    if (!time.IsValid() || time.DayNumber() == 0)
        return st;
    int year = 0, month = 0, day = 0, dayOfWeek = 0, hour = 0, minute = 0, second = 0, ms = 0;
    time.GetDateTimeRounded(year, month, day, dayOfWeek, hour, minute, second, ms);
    // The year must fit the 16-bit field; a larger or negative one would wrap in the cast.
    if (year < 0 || year > 65535)
        return st;
    st.wYear = static_cast<uint16_t>(year);
    st.wMonth = static_cast<uint16_t>(month);
    st.wDayOfWeek = static_cast<uint16_t>(dayOfWeek);
    st.wDay = static_cast<uint16_t>(day);
    st.wHour = static_cast<uint16_t>(hour);
    st.wMinute = static_cast<uint16_t>(minute);
    st.wSecond = static_cast<uint16_t>(second);
    st.wMilliseconds = static_cast<uint16_t>(ms);
    return st;
}

CZELTime GetCurrentUtcTime()
{
    CZELTime now;
    now.SetCurrentTime();
    return now;
}

SYSTEMTIME GetCurrentUtcSystemTime()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    // floor takes the start of the UTC day, and the time of day is what remains. Milliseconds are
    // cut off here, whereas TimeToSystemTime rounds them.
    const auto days = floor<std::chrono::days>(now);
    const year_month_day ymd{days};
    const hh_mm_ss hms{floor<milliseconds>(now - days)};
    SYSTEMTIME t;
    t.wYear = static_cast<uint16_t>(static_cast<int>(ymd.year()));
    t.wMonth = static_cast<uint16_t>(static_cast<unsigned>(ymd.month()));
    t.wDay = static_cast<uint16_t>(static_cast<unsigned>(ymd.day()));
    t.wDayOfWeek = static_cast<uint16_t>(weekday{days}.c_encoding());
    t.wHour = static_cast<uint16_t>(hms.hours().count());
    t.wMinute = static_cast<uint16_t>(hms.minutes().count());
    t.wSecond = static_cast<uint16_t>(hms.seconds().count());
    t.wMilliseconds = static_cast<uint16_t>(hms.subseconds().count());
    return t;
}

// Only the date fields count: a time of day with an all-zero date is treated as empty.
bool HasSystemTime(const SYSTEMTIME& t) { return t.wYear != 0 || t.wMonth != 0 || t.wDay != 0; }

double GetCurrentDecimalYear() { return CZELTime::CurrentDecimalYear(); }

double GetCurrentDecimalYear(SYSTEMTIME& noonUtc)
{
    // Both results come from one clock reading, so they cannot fall on different days when called
    // around midnight.
    const CZELTime noon = CZELTime::TodayNoonUtc();
    noonUtc = TimeToSystemTime(noon);
    return noon.GetDecimalYear();
}

int GetCurrentUtcYear()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    if (now == static_cast<std::time_t>(-1) || !gmtime_r(&now, &parts))
        return static_cast<int>(std::lround(CZELTime::CurrentDecimalYear()));
    return parts.tm_year + 1900;
}

bool IsAfterUnixEpoch(const CZELTime& time) { return time.IsValid() && time > CZELTime(1970, 1, 1, 0, 0, 0.0); }
