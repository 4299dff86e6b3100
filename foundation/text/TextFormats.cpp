/*
 * Turns calendar times, durations, distances and byte counts into display texts. Calendar values
 * are first brought into a std::tm by TmFromFields, or go straight to ClockText when only the
 * clock is needed, and the pieces are then joined. Texts that follow the user's locale draw on one
 * shared locale object through LocaleInfo and StrftimeUser, while the process-wide locale is left
 * alone. Durations are rounded once to a whole count of units and then split by division, so a
 * carry reaches the larger units.
 */
#include "foundation/text/TextFormats.h"

#include "foundation/misc/CheckedCast.h"
#include "foundation/text/StringFunctions.h"
#include "foundation/text/TextScanning.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <langinfo.h>
#include <limits>
#include <locale.h>
#include <optional>

namespace {

// The user's locale from the environment, for the "...Locale" texts only.
locale_t UserLocale()
{
    // Created on first use and kept for the life of the program, so later changes to the
    // environment have no effect. The "C" locale is the fallback; should that fail too, the handle
    // is null, which is why the callers test it.
    static const locale_t locale = [] {
        locale_t l = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(nullptr));
        if (!l)
            l = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        return l;
    }();
    return locale;
}

std::string LocaleInfo(nl_item item)
{
    const locale_t locale = UserLocale();
    const char* value = locale ? nl_langinfo_l(item, locale) : nullptr;
    return value ? value : "";
}

std::string StrftimeUser(const char* pattern, const std::tm& parts)
{
    // strftime returns 0 both for an empty result and for one that does not fit the buffer. Either
    // way the caller gets an empty text, which FormatTimePattern reports as "Invalid".
    if (!*pattern)
        return {};
    std::array<char, 512> buffer{};
    const locale_t locale = UserLocale();
    const std::size_t n = locale ? strftime_l(buffer.data(), buffer.size(), pattern, &parts, locale)
                                 : std::strftime(buffer.data(), buffer.size(), pattern, &parts);
    return std::string(buffer.data(), n);
}

std::tm TmFromFields(int year, int month, int day, int hour, int minute, int second)
{
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    // strftime does not work out the weekday and day of the year itself, so they are derived here
    // for patterns such as "%A". Day number 0 counts as a Wednesday (3). The second modulo keeps
    // days before it in range: -5 gives -2, then 5, a Friday.
    const int32_t dayNumber = CZELTime::DayNumberFromDate(year, month, day);
    parts.tm_wday = ((dayNumber + 3) % 7 + 7) % 7;
    parts.tm_yday = dayNumber - CZELTime::DayNumberFromDate(year, 1, 1);
    // Leaves it to mktime to decide whether daylight saving time applies.
    parts.tm_isdst = -1;
    return parts;
}

std::tm TmFromSystemTime(const SYSTEMTIME& t)
{
    return TmFromFields(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
}

// Calendar fields of a valid time on whole (truncated) seconds.
std::tm TmFromTime(const CZELTime& time)
{
    int year = 0, month = 0, day = 0, dayOfWeek = 0, hour = 0, minute = 0;
    double seconds = 0.0;
    time.GetDateTime(year, month, day, dayOfWeek, hour, minute, seconds);
    return TmFromFields(year, month, day, hour, minute, static_cast<int>(std::floor(seconds)));
}

std::string ShortDate(const SYSTEMTIME& t)
{
    return text_formats::RightTrimmed(StrftimeUser("%x", TmFromSystemTime(t)));
}

std::string ClockText(int hour, int minute, int second, int millisecond, int decimals)
{
    // Digits are cut off, not rounded, so no carry can reach the seconds: 987 ms shows as ".9"
    // with one decimal. Decimals outside 0 to 3 are clamped.
    switch (std::clamp(decimals, 0, 3)) {
    case 1: return FormatString("%02d:%02d:%02d.%01d", hour, minute, second, millisecond / 100);
    case 2: return FormatString("%02d:%02d:%02d.%02d", hour, minute, second, millisecond / 10);
    case 3: return FormatString("%02d:%02d:%02d.%03d", hour, minute, second, millisecond);
    default: return FormatString("%02d:%02d:%02d", hour, minute, second);
    }
}

bool DateIsEmpty(const SYSTEMTIME* t) { return !t || !HasSystemTime(*t); }

// Milliseconds are not looked at, and midnight counts as empty even if the record holds a date.
bool TimeIsEmpty(const SYSTEMTIME* t) { return !t || (t->wHour == 0 && t->wMinute == 0 && t->wSecond == 0); }

SYSTEMTIME CurrentSystemTime(bool local)
{
    CZELTime now;
    if (local)
        now.SetCurrentLocalTime();
    else
        now.SetCurrentTime();
    return TimeToSystemTime(now);
}

// "%.1lf KB", "MB" or "GB": kilobytes divided by 1024 while at least 1024.
std::string KilobyteSteps(double kilobytes)
{
    static const char* const kUnits[] = {"KB", "MB", "GB"};
    int unit = 0;
    // Stops at GB whatever the size, so 2 TB reads "2048.0 GB".
    while (kilobytes >= 1024.0 && unit < 2) {
        kilobytes /= 1024.0;
        ++unit;
    }
    return FormatString("%.1lf %s", kilobytes, kUnits[unit]);
}

// Formats twice: the first pass puts the number of decimals into the format, the second prints the
// value. "%%.%dlf%%s" with 2 becomes "%.2lf%s". The outer format must therefore leave exactly one
// double and one string conversion, in that order. The tail goes in as an argument, so a "%" in a
// unit is printed as it is.
std::string ApplyDecimalsFormat(const char* outer, int decimals, double value, const char* tail)
{
    const std::string format = FormatString(outer, std::clamp(decimals, 0, 17));
    return FormatString(format.c_str(), value, tail);
}

}  // namespace

// --- Locale ------------------------------------------------------------------

char GetLocaleDecimalPoint()
{
    const std::string point = LocaleInfo(RADIXCHAR);
    return point.empty() ? '.' : point[0];
}

// --- Times and dates ---------------------------------------------------------

std::string FormatSystemDateLocale(const SYSTEMTIME* time, bool withTime)
{
    if (DateIsEmpty(time))
        return "00:00:00";
    std::string text = ShortDate(*time);
    if (withTime)
        text += " " + ClockText(time->wHour, time->wMinute, time->wSecond, 0, 0);
    return text;
}

std::string FormatSystemTimeLocale(const SYSTEMTIME* time, bool withDate)
{
    // With 0 decimals the milliseconds are dropped, not rounded up.
    return FormatSystemTimeDecimals(time, 0, withDate);
}

std::string FormatSystemTimeDecimals(const SYSTEMTIME* time, int32_t decimals, bool withDate)
{
    if (TimeIsEmpty(time))
        return "00:00:00";
    std::string text = ClockText(time->wHour, time->wMinute, time->wSecond, time->wMilliseconds, decimals);
    if (withDate)
        text += " " + ShortDate(*time);
    return text;
}

std::string FormatSystemDateTimeDecimals(const SYSTEMTIME* time, int32_t decimals, bool withTime)
{
    if (DateIsEmpty(time))
        return "00:00:00";
    std::string text = ShortDate(*time);
    if (withTime)
        text += " " + ClockText(time->wHour, time->wMinute, time->wSecond, time->wMilliseconds, decimals);
    return text;
}

std::string FormatTimestampIso(const SYSTEMTIME& time, int32_t part, int32_t zoneHours)
{
    std::string text;
    if (part == 0 || part == 1)
        text += FormatString("%04d-%02d-%02d%s", time.wYear, time.wMonth, time.wDay, part == 0 ? "T" : "");
    // The sign of the zone is always written and counts towards the width of 3: 2 gives "+02:00",
    // -5 gives "-05:00". A part other than 0, 1 or 2 yields an empty text.
    if (part == 0 || part == 2)
        text += FormatString("%02d:%02d:%02d.%03d%+03d:00", time.wHour, time.wMinute, time.wSecond, time.wMilliseconds,
                             zoneHours);
    return text;
}

std::string FormatTimePattern(const CZELTime& time, const std::string& pattern)
{
    if (!time.IsValid() || time < CZELTime(1970, 1, 1, 0, 0, 0.0))
        return "Invalid";
    const std::string text = StrftimeUser(pattern.c_str(), TmFromTime(time));
    // An empty pattern is a legitimate empty text; an empty result from any other pattern is
    // treated as a failure.
    return text.empty() && !pattern.empty() ? "Invalid" : text;
}

std::string FormatCurrentTimeDecimals(bool local, int32_t decimals)
{
    const SYSTEMTIME now = CurrentSystemTime(local);
    return ClockText(now.wHour, now.wMinute, now.wSecond, now.wMilliseconds, std::min(decimals, 3));
}

std::string FormatCurrentDateLocale(bool local)
{
    const SYSTEMTIME now = CurrentSystemTime(local);
    return FormatSystemDateLocale(&now, false);
}

// Walks the picture from left to right, taking a quoted literal or a run of one repeated letter at
// each step. "HH'h'mm" at 14:05 gives "14h05".
std::string FormatTimeLocale(const CZELTime& time, const std::string& picture)
{
    if (!time.IsValid())
        return "Invalid";
    const std::tm parts = TmFromTime(time);
    std::string out;
    for (std::size_t i = 0; i < picture.size();) {
        const char c = picture[i];
        if (c == '\'') {
            const std::size_t close = picture.find('\'', i + 1);
            // Without a closing quote, the rest of the picture is taken as literal text.
            const std::size_t end = close == std::string::npos ? picture.size() : close;
            out += picture.substr(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        // Runs longer than two letters act like two for the time fields, whereas other characters
        // are copied as often as they occur.
        std::size_t run = 1;
        while (i + run < picture.size() && picture[i + run] == c)
            ++run;
        const bool twoDigits = run >= 2;
        switch (c) {
        case 'h': {
            // On the 12-hour clock both 0 and 12 show as 12, and 13 shows as 1.
            const int hour = parts.tm_hour % 12 == 0 ? 12 : parts.tm_hour % 12;
            out += FormatString(twoDigits ? "%02d" : "%d", hour);
            break;
        }
        case 'H': out += FormatString(twoDigits ? "%02d" : "%d", parts.tm_hour); break;
        case 'm': out += FormatString(twoDigits ? "%02d" : "%d", parts.tm_min); break;
        case 's': out += FormatString(twoDigits ? "%02d" : "%d", parts.tm_sec); break;
        case 't': {
            const std::string marker = LocaleInfo(parts.tm_hour < 12 ? AM_STR : PM_STR);
            // Taking the substring is also fine for a locale whose marker is empty.
            out += twoDigits ? marker : marker.substr(0, 1);
            break;
        }
        default: out.append(run, c); break;
        }
        i += run;
    }
    return out;
}

std::string FormatDateLocaleFlags(const CZELTime& time, uint32_t dateFlags)
{
    if (!time.IsValid())
        return "Invalid";
    const char* pattern = "%x";
    // The long date wins when both flags are set. Its order of day, month and year is fixed here;
    // only the names come from the locale.
    if (dateFlags & DATE_LONGDATE)
        pattern = "%A, %d %B %Y";
    else if (dateFlags & DATE_YEARMONTH)
        pattern = "%B %Y";
    return text_formats::RightTrimmed(StrftimeUser(pattern, TmFromTime(time)));
}

std::string FormatTimeLocaleFlags(const CZELTime& time, uint32_t timeFlags)
{
    if (!time.IsValid())
        return "Invalid";
    const std::string localeFormat = LocaleInfo(T_FMT);
    // The locale counts as a 12-hour one if its own time format uses a 12-hour conversion; the
    // force flag overrides that.
    const bool twelveHours = !(timeFlags & TIME_FORCE24HOURFORMAT) && (localeFormat.find("%I") != std::string::npos ||
                                                                       localeFormat.find("%r") != std::string::npos ||
                                                                       localeFormat.find("%l") != std::string::npos);
    std::string pattern = twelveHours ? "%I" : "%H";
    // Dropping the minutes drops the seconds too. At 15:04:09 with TIME_NOSECONDS the result is
    // "15:04", or "03:04 PM" in a 12-hour locale with English markers.
    if (!(timeFlags & TIME_NOMINUTESORSECONDS)) {
        pattern += ":%M";
        if (!(timeFlags & TIME_NOSECONDS))
            pattern += ":%S";
    }
    if (twelveHours && !(timeFlags & TIME_NOTIMEMARKER))
        pattern += " %p";
    // Trimming removes the blank left behind when the locale has no AM/PM marker.
    return text_formats::RightTrimmed(StrftimeUser(pattern.c_str(), TmFromTime(time)));
}

std::string FormatDateTimeLocaleFlags(const CZELTime& time, uint32_t dateFlags, uint32_t timeFlags)
{
    if (!time.IsValid())
        return "Invalid";
    const std::string date = FormatDateLocaleFlags(time, dateFlags);
    const std::string clock = FormatTimeLocaleFlags(time, timeFlags);
    // If either half comes out empty, the locale's own date and time forms are used instead; that
    // path also brings in the 1970 limit of FormatTimePattern.
    if (date.empty() || clock.empty())
        return FormatTimePattern(time, "%x %X");
    return FormatString("%s %s", date.c_str(), clock.c_str());
}

// Translates the locale's strftime date format code by code: "%d/%m/%Y" becomes "dd/MM/yyyy".
// Codes without a counterpart are dropped, and other characters are copied.
std::string GetShortDatePicture()
{
    const std::string format = LocaleInfo(D_FMT);
    std::string picture;
    for (std::size_t i = 0; i < format.size(); ++i) {
        // A "%" at the very end has no code after it and is copied like plain text.
        if (format[i] != '%' || i + 1 == format.size()) {
            picture += format[i];
            continue;
        }
        char code = format[++i];
        if (code == 'E' || code == 'O') {  // alternative-representation modifiers
            if (i + 1 == format.size())
                break;
            code = format[++i];
        }
        switch (code) {
        case 'd': picture += "dd"; break;
        case 'e': picture += "d"; break;
        case 'm': picture += "MM"; break;
        case 'y': picture += "yy"; break;
        case 'Y': picture += "yyyy"; break;
        case 'b':
        case 'h': picture += "MMM"; break;
        case 'B': picture += "MMMM"; break;
        case 'a': picture += "ddd"; break;
        case 'A': picture += "dddd"; break;
        case 'D': picture += "MM/dd/yy"; break;
        case 'F': picture += "yyyy-MM-dd"; break;
        case '%': picture += "%"; break;
        default: break;
        }
    }
    return picture;
}

std::string FormatTimeOfDayFromSystemTime(const SYSTEMTIME& time, int32_t decimals)
{
    // The record holds milliseconds only, so the last three of the six digits are zeros: 250 ms
    // gives ".250000".
    if (decimals > 3)
        return FormatString("%02d:%02d:%02d.%06d", time.wHour, time.wMinute, time.wSecond, time.wMilliseconds * 1000);
    const CZELTime t(time.wHour, time.wMinute, time.wSecond + time.wMilliseconds * 0.001);
    return t.FormatTimeOfDay(decimals, ':');
}

std::string FormatDayAndSecondsText(const CZELTime& time, int32_t decimals)
{
    return time.FormatDayAndSeconds(decimals);
}

std::string FormatDayAndSecondsText(const SYSTEMTIME& time, int32_t decimals)
{
    return CZELTime(SystemTimeToDateTime(time)).FormatDayAndSeconds(decimals);
}

std::string FormatDateAndTime(const CZELTime& time, int32_t decimals)
{
    if (!time.IsValid())
        return "Invalid";
    // Rounding comes before the split, so date and clock are taken from the same value. With one
    // decimal, 23:59:59.96 moves both to the next day.
    const CZELTime shown = time.RoundedToDecimals(decimals);
    int year = 0, month = 0, day = 0;
    shown.GetDate(year, month, day);
    return FormatString("%04d-%02d-%02d ", year, month, day) + shown.FormatTimeOfDay(decimals, ':');
}

std::string FormatDateAndTime(const SYSTEMTIME& time, int32_t decimals)
{
    return FormatDateAndTime(CZELTime(SystemTimeToDateTime(time)), decimals);
}

std::string FormatCompactDateTime(const CZELTime& time, int32_t part)
{
    if (!time.IsValid())
        return {};
    // Seconds are truncated here, unlike in FormatDateAndTime: 12:00:59.9 gives "120059". The
    // additions below undo the offsets of std::tm, which counts years from 1900 and months from 0.
    const std::tm t = TmFromTime(time);
    const std::string date = FormatString("%04d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    const std::string clock = FormatString("%02d%02d%02d", t.tm_hour, t.tm_min, t.tm_sec);
    if (part == 1)
        return date;
    if (part == 2)
        return clock;
    return date + clock;
}

// --- Durations ---------------------------------------------------------------

namespace {

// Seconds of a record read as a local calendar time; the plain calendar
// value when the C library cannot place it.
double LocalSeconds(const SYSTEMTIME& t)
{
    std::tm parts = TmFromSystemTime(t);
    // mktime applies the local daylight saving rules, so a duration across a clock change is real
    // elapsed time: from 01:00 to 04:00 in a night that skips an hour is 2 hours.
    const std::time_t value = std::mktime(&parts);
    if (value != static_cast<std::time_t>(-1))
        return static_cast<double>(value) + t.wMilliseconds * 0.001;
    return CZELTime(SystemTimeToDateTime(t)).GetSeconds();
}

}  // namespace

std::string FormatDuration(const SYSTEMTIME& start, const SYSTEMTIME& end, int32_t style)
{
    // The sign is taken off here and put in front at the end, so the splitting below works on a
    // non-negative count.
    const double difference = LocalSeconds(end) - LocalSeconds(start);
    const bool negative = difference < 0.0;
    // Rounded once to whole seconds, so that 59.6 s carries into the minutes.
    int64_t rest = static_cast<int64_t>(std::floor(std::fabs(difference) + 0.5));
    std::string text;
    // Days appear only when there are any. For example, 93784 s is 1 day, 2 h, 3 min and 4 s: "1 d
    // 02:03:04" by default, "1d 2h 3m 4s" in style 3 and "1 day 2hr 3min 4sec" in style 4.
    if (rest >= 86400) {
        const auto days = static_cast<int>(rest / 86400);
        rest %= 86400;
        text += FormatString(style == 2 || style == 3 ? "%dd " : style == 4 ? "%d day " : "%d d ", days);
    }
    if (rest >= 3600) {
        const auto hours = static_cast<int>(rest / 3600);
        rest %= 3600;
        const char* f = style == 1 ? "%02dh" : style == 2 || style == 3 ? "%dh " : style == 4 ? "%dhr " : "%02d:";
        text += FormatString(f, hours);
    } else {
        // Zero hours keep a placeholder except in style 4, so 125 s gives "00:02:05" by default
        // but "2min 5sec" there.
        text += style == 1 ? "00h" : style == 2 || style == 3 ? "0h " : style == 4 ? "" : "00:";
    }
    if (rest >= 60) {
        const auto minutes = static_cast<int>(rest / 60);
        rest %= 60;
        const char* f = style == 1   ? "%02d'"
                        : style == 2 ? "%d' "
                        : style == 3 ? "%dm "
                        : style == 4 ? "%dmin "
                                     : "%02d:";
        text += FormatString(f, minutes);
    } else {
        text += style == 1 ? "00'" : style == 2 ? "0' " : style == 3 ? "0m " : style == 4 ? "0min " : "00:";
    }
    const char* f = style == 1 ? "%02d\"" : style == 2 ? "%d\"" : style == 3 ? "%ds" : style == 4 ? "%dsec" : "%02d";
    text += FormatString(f, static_cast<int>(rest));
    return negative ? "-" + text : text;
}

std::string FormatDurationSeconds(double seconds, bool wholeSeconds)
{
    if (!std::isfinite(seconds))
        return {};
    std::string text = seconds < 0.0 ? "-" : "";
    // Rounded once to what is shown (seconds or tenths), then split.
    const int64_t scale = wholeSeconds ? 1 : 10;
    // All splitting is done in units of the shown precision. For -3725.26 in tenths, 37253 units
    // split into 1 h, 2 min and 53 tenths: "-01:02:05.3".
    const int64_t perDay = 86400 * scale, perHour = 3600 * scale, perMinute = 60 * scale;
    // Like a non-finite one, a duration of more days than an int counts is not shown.
    const std::optional<int64_t> rounded = Zel::CheckedFloor<int64_t>(std::fabs(seconds) * scale + 0.5);
    // The optional must be tested before it is read. The limit on the days is what makes the cast
    // to int below lossless.
    if (!rounded || *rounded / perDay > std::numeric_limits<int>::max())
        return {};
    const int64_t units = *rounded;
    if (units >= perDay)
        text += FormatString("%d d ", static_cast<int>(units / perDay));
    const int64_t hours = units % perDay / perHour;
    const int64_t minutes = units % perHour / perMinute;
    const int64_t rest = units % perMinute;
    text += hours ? FormatString("%02d:", static_cast<int>(hours)) : "00:";
    text += minutes ? FormatString("%02d:", static_cast<int>(minutes)) : "00:";
    // The width of 4 includes the point and the decimal, so 5.3 is padded to "05.3".
    text += wholeSeconds ? FormatString("%02d", static_cast<int>(rest))
                         : FormatString("%04.1lf", static_cast<double>(rest) / 10.0);
    return text;
}

// --- Distances, sizes and numbers --------------------------------------------

std::string FormatDistance(double nauticalMiles, int32_t decimals, int32_t unit)
{
    // Automatic decimals follow the value in nautical miles, not the converted one: 0.05 NM in
    // metres gives two decimals, "92.60 m".
    const int32_t n = decimals == -1 ? AutoDecimals(nauticalMiles) : decimals;
    // The switch lies at about one kilometre, as 0.54 NM is 1000.08 m. The unit is settled here,
    // before the conversion below.
    if (unit == 3)
        unit = nauticalMiles < 0.54 ? 1 : 0;
    switch (unit) {
    case 0: return ApplyDecimalsFormat("%%.%dlf%%s", n, nauticalMiles, " NM");
    case 1: return ApplyDecimalsFormat("%%.%dlf%%s", n, nauticalMiles * 1852.0, " m");
    case 2: return ApplyDecimalsFormat("%%.%dlf%%s", n, nauticalMiles * 1.852, " km");
    default: return {};
    }
}

int32_t AutoDecimals(double value)
{
    if (value == 0.0)
        return 1;
    const double a = std::fabs(value);
    if (a < 0.00001)
        return 6;
    if (a < 0.0001)
        return 5;
    if (a < 0.001)
        return 4;
    if (a < 0.01)
        return 3;
    if (a < 0.1)
        return 2;
    if (a < 1.0)
        return 1;
    return 0;
}

std::string FormatValueWithUnit(double value, int32_t decimals, const std::string& unit)
{
    const int32_t n = decimals == -1 ? AutoDecimals(value) : decimals;
    return ApplyDecimalsFormat("%%.%dlf %%s", n, value, unit.c_str());
}

std::string FormatAngleDegrees(double degrees, int32_t decimals)
{
    // fmod keeps the sign, so -30 stays -30 and becomes 330 in the next step. Infinite and NaN
    // input is shown as 0, since fmod could not reduce it.
    double a = std::isfinite(degrees) ? std::fmod(degrees, 360.0) : 0.0;
    if (a < 0.0)
        a += 360.0;
    // Adding 360 to a tiny negative remainder such as -1e-20 rounds to exactly 360, which is
    // brought back to 0 here.
    if (a >= 360.0)
        a -= 360.0;
    return ApplyDecimalsFormat("%%.%dlf%%s", decimals, a, kDegreeSymbol);
}

std::string FormatByteSize(double bytes)
{
    // Fractions of a byte are cut off: 1023.9 gives "1023 bytes".
    if (bytes < 1024.0)
        return FormatString("%d bytes", static_cast<int>(bytes));
    return KilobyteSteps(bytes / 1024.0);
}

std::string FormatByteSizeShort(int32_t bytes)
{
    if (bytes <= 1023)
        return FormatString("%.2f %s", static_cast<double>(bytes), "B");
    // The upper bound belongs to KB: 1048576 bytes give "1024.00 KB", and one byte more gives
    // "1.00 MB".
    if (bytes <= 1048576)
        return FormatString("%.2f %s", bytes / 1024.0, "KB");
    return FormatString("%.2f %s", bytes / 1048576.0, "MB");
}

std::string FormatSizeLocale(uint64_t bytes, bool shortForm)
{
    if (shortForm)
        return KilobyteSteps(static_cast<double>(bytes) / 1024.0);
    // Whole kilobytes, rounded up, grouped by the user's thousands separator.
    const uint64_t kilobytes = bytes / 1024 + (bytes % 1024 ? 1 : 0);
    // Adding the remainder as a separate 0 or 1 avoids the overflow that adding 1023 first would
    // cause near the 64-bit limit. So 1025 bytes give 2 and 0 bytes give 0.
    const std::string digits = std::to_string(kilobytes);
    const std::string separator = LocaleInfo(THOUSEP);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in where the digits still to come form whole groups of three: "1234567"
        // is split before the 2 and the 5. The test on i prevents a leading separator for
        // "123456". If the locale has no separator, the digits stay ungrouped.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += separator;
        grouped += digits[i];
    }
    return grouped + " KB";
}
