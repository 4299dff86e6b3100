#pragma once
// CZELTime: the program's date-and-time value, a Modified Julian Day number
// and the seconds of that day as a double. No time zone is stored; whether a
// value is UTC or local time is the caller's convention.
//
// A time is valid when its seconds are greater than -1.0; the default value
// (day 0, seconds -1.0) is the invalid time. Seconds outside 0..86400 are
// allowed until the value is normalised; all arithmetic normalises.
#include "foundation/archive/Serializable.h"
#include "foundation/text/SystemTime.h"

#include <cstdint>
#include <ctime>
#include <string>

// The two fields of a time; the default is the invalid time.
struct DayAndSeconds {
    int32_t day = 0;
    double seconds = -1.0;
};

struct GpsWeekTime {
    int32_t week = 0;
    double seconds = 0.0;
};

struct DateRecord {
    int32_t day = 0;
    int32_t month = 0;
    int32_t year = 0;
};

struct TimeRecord {
    double seconds = 0.0;
    int32_t minute = 0;
    int32_t hour = 0;
};

struct DateTimeRecord {
    double seconds = 0.0;
    int32_t minute = 0;
    int32_t hour = 0;
    int32_t day = 0;
    int32_t month = 0;
    int32_t year = 0;
};

class CZELTime : public Zel::ISerializable {
public:
    static constexpr int32_t kUnixEpochDay = 40587;  // 1970-01-01
    static constexpr int32_t kGpsEpochDay = 44244;   // 1980-01-06, GPS week 0

    CZELTime() = default;
    CZELTime(const CZELTime&) = default;
    CZELTime& operator=(const CZELTime&) = default;
    explicit CZELTime(const DayAndSeconds& value);
    // Seconds since 1970-01-01 00:00:00.
    explicit CZELTime(double unixSeconds);
    CZELTime(int year, int month, int day, int hour, int minute, double seconds);
    // Day number 0 with that time of day.
    CZELTime(int hour, int minute, double seconds);
    explicit CZELTime(const GpsWeekTime& gps);
    // Broken-down calendar time (tm_mon 0-11, tm_year since 1900).
    explicit CZELTime(const std::tm& calendar);
    CZELTime(int year, double fraction, bool meanYear);
    // "2021-07-15 12:34:56.5", "2021-07-15T12:34:56", "20210715T123456" or
    // "2021-07-15". Throws the date readers' exceptions for malformed text.
    explicit CZELTime(const std::string& text);

    // Normalises `source` in place and returns a copy of it.
    static CZELTime Normalize(CZELTime& source);
    // Moves whole days out of seconds outside 0 <= seconds < 86400.
    void Normalize();

    bool IsValid() const { return m_seconds > -1.0; }
    int32_t DayNumber() const { return m_day; }
    double SecondsOfDay() const { return m_seconds; }

    // --- Setters ---
    void SetInvalid();
    void SetValue(const DayAndSeconds& value);
    void SetFromDate(int year, int month, int day, double secondsOfDay);
    void SetDateTime(int year, int month, int day, int hour, int minute, double seconds);
    void SetFromYearDay(int year, int dayOfYear, int hour, int minute, double seconds);
    void SetFromYearFraction(int year, double fraction, bool meanYear);
    void SetFromDecimalYear(double decimalYear);
    void SetFromSeconds(double secondsSinceDayZero);
    void SetFromUnixSeconds(double unixSeconds);
    void SetFromGpsWeek(const GpsWeekTime& gps);
    // The reference's day with this time of day, then aligned to the
    // reference; returns the days moved.
    int32_t SetTimeOfDayNear(const CZELTime& reference, int hour, int minute, double seconds);
    int32_t SetSecondsOfDayNear(const CZELTime& reference, double secondsOfDay);
    // Current clock time, microsecond resolution. Throw std::runtime_error
    // when the clock value cannot be converted.
    void SetCurrentTime();
    void SetCurrentLocalTime();
    // seconds -= fmod(seconds, step); nothing for a step that is not positive.
    void TruncateToMultiple(double step);
    void AddHours(int32_t hours);

    // --- Getters (zeros for an invalid time) ---
    DayAndSeconds GetValue() const;
    void GetDate(int& year, int& month, int& day) const;
    // dayOfWeek: 0 = Sunday.
    void GetDateTime(int& year, int& month, int& day, int& dayOfWeek, int& hour, int& minute, double& seconds) const;
    // Rounded to the millisecond, carrying into the next day.
    void GetDateTimeRounded(int& year, int& month, int& day, int& dayOfWeek, int& hour, int& minute, int& second,
                            int& millisecond) const;
    void GetTimeOfDay(int& hour, int& minute, double& seconds) const;
    // Microseconds without carry into the seconds.
    void GetTimeOfDay(int& hour, int& minute, int& second, int& microseconds) const;
    int DayOfYear() const;
    int DaysInYear() const;
    int DaysInMonth() const;
    double GetDecimalYear() const;
    void GetYearAndFraction(int& year, double& fraction, bool meanYear) const;
    // Computed without a validity check: the invalid time gives week -6320,
    // seconds -345601, which SetFromGpsWeek turns back into the invalid time.
    GpsWeekTime GetGpsWeek() const;
    double GetMjd() const;
    double GetSeconds() const;
    double GetMinutes() const;
    double GetHours() const;

    // --- Static helpers ---
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);
    // Modified Julian Day number of a calendar date.
    static int32_t DayNumberFromDate(int year, int month, int day);
    static void DateFromDayNumber(int32_t dayNumber, int& year, int& month, int& day);
    static double CurrentDecimalYear();
    static CZELTime TodayNoonUtc();

    // --- Arithmetic and comparison ---
    CZELTime& operator+=(double seconds);
    CZELTime& operator-=(double seconds);
    friend CZELTime operator+(const CZELTime& time, double seconds);
    friend CZELTime operator-(const CZELTime& time, double seconds);
    friend double operator-(const CZELTime& a, const CZELTime& b);
    friend bool operator<(const CZELTime& a, const CZELTime& b) { return a - b < 0.0; }
    friend bool operator<=(const CZELTime& a, const CZELTime& b) { return a - b <= 0.0; }
    friend bool operator>(const CZELTime& a, const CZELTime& b) { return a - b > 0.0; }
    friend bool operator>=(const CZELTime& a, const CZELTime& b) { return a - b >= 0.0; }
    // Exact comparison of both fields.
    friend bool operator==(const CZELTime& a, const CZELTime& b)
    {
        return a.m_day == b.m_day && a.m_seconds == b.m_seconds;
    }
    friend bool operator!=(const CZELTime& a, const CZELTime& b) { return !(a == b); }
    // -999 when this time is invalid, 1 when the other is; else -1, 0 or 1.
    int Compare(const CZELTime& other) const;
    // Moves the day so that the time lies within 12 h of the reference (a
    // day number 0 first takes the reference's day); returns the days moved.
    int32_t AlignDayTo(const CZELTime& reference);
    // Moves the GPS week so that the time lies within half a week of the
    // reference; returns the weeks moved.
    int32_t AlignGpsWeekTo(const GpsWeekTime& reference);
    int32_t AlignGpsWeekTo(const CZELTime& reference);

    // --- Text ---
    // "2021-Jul-15 12:34:56", with ".ffffff" when the millisecond-truncated
    // fraction is non-zero.
    std::string ToSimpleString() const;
    // "20210715T123456", with ".ffffff" as above.
    std::string ToIsoString() const;
    // "2021-07-15".
    std::string ToDateString() const;
    // "12:34:56", with ".ffffff" as above.
    std::string ToTimeOfDayString() const;
    // strftime-like pattern (%Y %y %m %d %e %b %B %a %A %H %I %M %S %p %j %f
    // %%) in English, on the millisecond-truncated time.
    std::string Format(const std::string& pattern) const;
    // "Invalid" for an invalid time; see the source for the decimals rules.
    // separator ':' keeps the colons, '\0' removes them, anything else
    // replaces them.
    std::string FormatTimeOfDay(int32_t decimals, char separator = ':') const;
    // "%05d %05.<n>lf" of day number and seconds; "Invalid" when invalid.
    std::string FormatDayAndSeconds(int32_t decimals) const;
    // The normalised time whose date belongs beside FormatTimeOfDay(decimals):
    // a time that rounds up to midnight moves to 00:00:00 of the next day.
    CZELTime RoundedToDecimals(int32_t decimals) const;

    // --- Serialisation: int32 version 1, int32 day, float64 seconds ---
    void serialize_to(Zel::IArchive& archive) const override;
    void serialize_from(Zel::IArchive& archive) override;

private:
    // Sets the day from a whole number of days held in a double; an
    // unrepresentable value makes the time invalid.
    bool SetDaySafely(double days);
    // A normalised copy, used by the calendar getters.
    CZELTime Normalized() const;

    int32_t m_day = 0;
    double m_seconds = -1.0;
};

// SYSTEMTIME -> day and seconds; year, month and day all 0 give the invalid value.
DayAndSeconds SystemTimeToDateTime(const SYSTEMTIME& systemTime);
// Through GetDateTimeRounded; all zero for an invalid time, day number 0, or a
// year outside 0..65535.
SYSTEMTIME TimeToSystemTime(const CZELTime& time);
CZELTime GetCurrentUtcTime();
// The clock's UTC time, milliseconds truncated; day of week 0 = Sunday.
SYSTEMTIME GetCurrentUtcSystemTime();
// Year, month or day set (a zero record means "no time").
bool HasSystemTime(const SYSTEMTIME& time);
// Decimal year of today's UTC date at 12:00:00.000.
double GetCurrentDecimalYear();
double GetCurrentDecimalYear(SYSTEMTIME& noonUtc);
int GetCurrentUtcYear();
// Valid and later than 1970-01-01 00:00:00.
bool IsAfterUnixEpoch(const CZELTime& time);
