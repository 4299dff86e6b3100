#include "foundation/text/TextFormats.h"

#include "foundation/misc/CheckedCast.h"
#include "foundation/text/StringFunctions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <limits>
#include <locale.h>
#include <optional>

namespace {

// The user's locale from the environment, for the "...Locale" texts only.
locale_t UserLocale()
{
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
    const int32_t dayNumber = CZELTime::DayNumberFromDate(year, month, day);
    parts.tm_wday = ((dayNumber + 3) % 7 + 7) % 7;
    parts.tm_yday = dayNumber - CZELTime::DayNumberFromDate(year, 1, 1);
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

std::string RightTrimmed(std::string text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The trimmed text from its first digit on; empty when it has no digit.
std::string FromFirstDigit(const std::string& text)
{
    const std::string trimmed = TrimWhiteSpace(text);
    return trimmed.substr(std::min(trimmed.size(), trimmed.find_first_of("0123456789")));
}

std::size_t LeadingDigits(const std::string& text)
{
    return static_cast<std::size_t>(std::find_if_not(text.begin(), text.end(), IsDigit) - text.begin());
}

std::string ShortDate(const SYSTEMTIME& t)
{
    return RightTrimmed(StrftimeUser("%x", TmFromSystemTime(t)));
}

std::string ClockText(int hour, int minute, int second, int millisecond, int decimals)
{
    switch (std::clamp(decimals, 0, 3)) {
    case 1: return FormatString("%02d:%02d:%02d.%01d", hour, minute, second, millisecond / 100);
    case 2: return FormatString("%02d:%02d:%02d.%02d", hour, minute, second, millisecond / 10);
    case 3: return FormatString("%02d:%02d:%02d.%03d", hour, minute, second, millisecond);
    default: return FormatString("%02d:%02d:%02d", hour, minute, second);
    }
}

bool DateIsEmpty(const SYSTEMTIME* t)
{
    return !t || !HasSystemTime(*t);
}

bool TimeIsEmpty(const SYSTEMTIME* t)
{
    return !t || (t->wHour == 0 && t->wMinute == 0 && t->wSecond == 0);
}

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
    while (kilobytes >= 1024.0 && unit < 2) {
        kilobytes /= 1024.0;
        ++unit;
    }
    return FormatString("%.1lf %s", kilobytes, kUnits[unit]);
}

// Reads the numbers of a text: runs of digits separated by anything else.
// With `decimalLast`, the run at index `decimalLast` may contain one ".".
std::vector<std::string> NumberRuns(const std::string& text, std::size_t maxRuns, int decimalLast = -1)
{
    std::vector<std::string> runs;
    std::size_t i = 0;
    while (i < text.size() && runs.size() < maxRuns) {
        while (i < text.size() && !IsDigit(text[i]))
            ++i;
        if (i == text.size())
            break;
        std::string run;
        bool point = false;
        while (i < text.size()) {
            const char c = text[i];
            if (IsDigit(c)) {
                run += c;
            } else if (c == '.' && !point && static_cast<int>(runs.size()) == decimalLast &&
                       i + 1 < text.size() && IsDigit(text[i + 1])) {
                point = true;
                run += c;
            } else {
                break;
            }
            ++i;
        }
        runs.push_back(run);
    }
    return runs;
}

int ToInt(const std::string& text, int fallback = 0)
{
    int value = fallback;
    const auto* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() ? value : fallback;
}

double ToDouble(const std::string& text, double fallback = 0.0)
{
    double value = fallback;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() ? value : fallback;
}

// Cuts fixed-width integer fields off the front of a digit text.
std::vector<int> DigitFields(const std::string& digits, std::initializer_list<int> widths)
{
    std::vector<int> fields;
    std::size_t pos = 0;
    for (int width : widths) {
        fields.push_back(ToInt(digits.substr(pos, static_cast<std::size_t>(width))));
        pos += static_cast<std::size_t>(width);
    }
    return fields;
}

uint16_t ToWord(int value)
{
    return value < 0 || value > 65535 ? 0 : static_cast<uint16_t>(value);
}

enum class DateOrder { YearFirst, DayFirst, MonthFirst };

bool ParseDateInOrder(const std::string& text, SYSTEMTIME& time, DateOrder order)
{
    time = SYSTEMTIME{};
    const std::string rest = FromFirstDigit(text);
    if (rest.empty())
        return false;
    std::vector<int> values;
    const std::size_t digitRun = LeadingDigits(rest);
    if (digitRun == rest.size() && (rest.size() == 6 || rest.size() == 8)) {
        const int yearWidth = rest.size() == 8 ? 4 : 2;
        values = order == DateOrder::YearFirst ? DigitFields(rest, {yearWidth, 2, 2})
                                               : DigitFields(rest, {2, 2, yearWidth});
    } else {
        for (const auto& run : NumberRuns(rest, 3))
            values.push_back(ToInt(run));
    }
    if (values.size() < 3)
        return false;
    int year = 0, month = 0, day = 0;
    switch (order) {
    case DateOrder::YearFirst: year = values[0], month = values[1], day = values[2]; break;
    case DateOrder::DayFirst: day = values[0], month = values[1], year = values[2]; break;
    case DateOrder::MonthFirst: month = values[0], day = values[1], year = values[2]; break;
    }
    time.wYear = ToWord(year);
    time.wMonth = ToWord(month);
    time.wDay = ToWord(day);
    return true;
}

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
    return FormatSystemTimeDecimals(time, 0, withDate);
}

std::string FormatSystemTimeDecimals(const SYSTEMTIME* time, int32_t decimals, bool withDate)
{
    if (TimeIsEmpty(time))
        return "00:00:00";
    std::string text =
        ClockText(time->wHour, time->wMinute, time->wSecond, time->wMilliseconds, decimals);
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
        text += " " + ClockText(time->wHour, time->wMinute, time->wSecond, time->wMilliseconds,
                                decimals);
    return text;
}

std::string FormatTimestampIso(const SYSTEMTIME& time, int32_t part, int32_t zoneHours)
{
    std::string text;
    if (part == 0 || part == 1)
        text += FormatString("%04d-%02d-%02d%s", time.wYear, time.wMonth, time.wDay,
                             part == 0 ? "T" : "");
    if (part == 0 || part == 2)
        text += FormatString("%02d:%02d:%02d.%03d%+03d:00", time.wHour, time.wMinute, time.wSecond,
                             time.wMilliseconds, zoneHours);
    return text;
}

std::string FormatTimePattern(const CZELTime& time, const std::string& pattern)
{
    if (!time.IsValid() || time < CZELTime(1970, 1, 1, 0, 0, 0.0))
        return "Invalid";
    const std::string text = StrftimeUser(pattern.c_str(), TmFromTime(time));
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
            const std::size_t end = close == std::string::npos ? picture.size() : close;
            out += picture.substr(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        std::size_t run = 1;
        while (i + run < picture.size() && picture[i + run] == c)
            ++run;
        const bool twoDigits = run >= 2;
        switch (c) {
        case 'h': {
            const int hour = parts.tm_hour % 12 == 0 ? 12 : parts.tm_hour % 12;
            out += FormatString(twoDigits ? "%02d" : "%d", hour);
            break;
        }
        case 'H': out += FormatString(twoDigits ? "%02d" : "%d", parts.tm_hour); break;
        case 'm': out += FormatString(twoDigits ? "%02d" : "%d", parts.tm_min); break;
        case 's': out += FormatString(twoDigits ? "%02d" : "%d", parts.tm_sec); break;
        case 't': {
            const std::string marker = LocaleInfo(parts.tm_hour < 12 ? AM_STR : PM_STR);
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
    if (dateFlags & DATE_LONGDATE)
        pattern = "%A, %d %B %Y";
    else if (dateFlags & DATE_YEARMONTH)
        pattern = "%B %Y";
    return RightTrimmed(StrftimeUser(pattern, TmFromTime(time)));
}

std::string FormatTimeLocaleFlags(const CZELTime& time, uint32_t timeFlags)
{
    if (!time.IsValid())
        return "Invalid";
    const std::string localeFormat = LocaleInfo(T_FMT);
    const bool twelveHours = !(timeFlags & TIME_FORCE24HOURFORMAT) &&
                             (localeFormat.find("%I") != std::string::npos ||
                              localeFormat.find("%r") != std::string::npos ||
                              localeFormat.find("%l") != std::string::npos);
    std::string pattern = twelveHours ? "%I" : "%H";
    if (!(timeFlags & TIME_NOMINUTESORSECONDS)) {
        pattern += ":%M";
        if (!(timeFlags & TIME_NOSECONDS))
            pattern += ":%S";
    }
    if (twelveHours && !(timeFlags & TIME_NOTIMEMARKER))
        pattern += " %p";
    return RightTrimmed(StrftimeUser(pattern.c_str(), TmFromTime(time)));
}

std::string FormatDateTimeLocaleFlags(const CZELTime& time, uint32_t dateFlags, uint32_t timeFlags)
{
    if (!time.IsValid())
        return "Invalid";
    const std::string date = FormatDateLocaleFlags(time, dateFlags);
    const std::string clock = FormatTimeLocaleFlags(time, timeFlags);
    if (date.empty() || clock.empty())
        return FormatTimePattern(time, "%x %X");
    return FormatString("%s %s", date.c_str(), clock.c_str());
}

std::string GetShortDatePicture()
{
    const std::string format = LocaleInfo(D_FMT);
    std::string picture;
    for (std::size_t i = 0; i < format.size(); ++i) {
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
    if (decimals > 3)
        return FormatString("%02d:%02d:%02d.%06d", time.wHour, time.wMinute, time.wSecond,
                            time.wMilliseconds * 1000);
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
    const std::tm t = TmFromTime(time);
    const std::string date = FormatString("%04d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    const std::string clock = FormatString("%02d%02d%02d", t.tm_hour, t.tm_min, t.tm_sec);
    if (part == 1)
        return date;
    if (part == 2)
        return clock;
    return date + clock;
}

bool ParseIsoDateTime(const std::string& text, SYSTEMTIME& time, double* zoneHours)
{
    if (text.size() < 10)
        return false;
    std::size_t dateAt = std::string::npos;
    std::size_t timeAt = std::string::npos;
    const std::size_t t = text.find('T');
    if (t == std::string::npos) {
        if (text[4] == '-')
            dateAt = 0;
        else if (text[2] == ':')
            timeAt = 0;
        else
            return false;
    } else {
        if (t != 10)
            return false;
        dateAt = 0;
        timeAt = 11;
    }
    auto field = [&](std::size_t at, std::size_t width) {
        return at + width <= text.size() ? ToInt(text.substr(at, width)) : 0;
    };
    SYSTEMTIME result;
    if (dateAt != std::string::npos) {
        result.wYear = ToWord(field(0, 4));
        result.wMonth = ToWord(field(5, 2));
        result.wDay = ToWord(field(8, 2));
    }
    if (timeAt != std::string::npos) {
        result.wHour = ToWord(field(timeAt, 2));
        result.wMinute = ToWord(field(timeAt + 3, 2));
        result.wSecond = ToWord(field(timeAt + 6, 2));
        const std::size_t plus = text.find('+', timeAt);
        const std::size_t zone = plus != std::string::npos ? plus : text.find('-', timeAt);
        const std::size_t point = text.find('.', timeAt);
        if (point != std::string::npos && point < zone) {
            const std::size_t end = zone == std::string::npos ? text.size() : zone;
            result.wMilliseconds = ToWord(ToInt(text.substr(point + 1, end - point - 1)));
        }
        if (zone != std::string::npos && zoneHours) {
            const double hours = field(zone + 1, 2) + field(zone + 4, 2) / 60.0;
            *zoneHours = text[zone] == '-' ? -hours : hours;
        }
    }
    result.wDayOfWeek = 0;
    time = result;
    return true;
}

bool ParseDateDigits(const std::string& text, SYSTEMTIME& time)
{
    return ParseDateInOrder(text, time, DateOrder::YearFirst);
}

bool ParseDateDigitsDayFirst(const std::string& text, SYSTEMTIME& time)
{
    return ParseDateInOrder(text, time, DateOrder::DayFirst);
}

bool ParseDateDigitsMonthFirst(const std::string& text, SYSTEMTIME& time)
{
    return ParseDateInOrder(text, time, DateOrder::MonthFirst);
}

bool ParseTimeDigits(const std::string& text, SYSTEMTIME& time)
{
    time.wHour = time.wMinute = time.wSecond = time.wMilliseconds = 0;
    const std::string rest = FromFirstDigit(text);
    if (rest.empty())
        return false;
    const std::size_t digitRun = LeadingDigits(rest);
    const bool separated = digitRun < rest.size() && rest[digitRun] != '.';
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    std::size_t fractionAt = std::string::npos;
    if (!separated) {
        const std::string digits = rest.substr(0, digitRun);
        std::vector<int> f;
        switch (digits.size()) {
        case 3: f = DigitFields(digits, {1, 2}); break;
        case 4: f = DigitFields(digits, {2, 2}); break;
        case 5: f = DigitFields(digits, {1, 2, 2}); break;
        case 6: f = DigitFields(digits, {2, 2, 2}); break;
        default: return false;
        }
        f.resize(3, 0);
        hour = f[0], minute = f[1], second = f[2];
        if (digitRun < rest.size())
            fractionAt = digitRun;
    } else {
        // Numbers separated by non-digits; a "." ends the whole seconds.
        std::vector<int> values;
        std::size_t i = 0;
        while (i < rest.size() && values.size() < 3) {
            if (!IsDigit(rest[i])) {
                if (rest[i] == '.' && !values.empty()) {
                    fractionAt = i;
                    break;
                }
                ++i;
                continue;
            }
            const std::size_t start = i;
            while (i < rest.size() && IsDigit(rest[i]))
                ++i;
            values.push_back(ToInt(rest.substr(start, i - start)));
        }
        if (values.size() == 3 && i < rest.size() && rest[i] == '.')
            fractionAt = i;
        if (values.size() < 2)
            return false;
        values.resize(3, 0);
        hour = values[0], minute = values[1], second = values[2];
    }
    if (fractionAt != std::string::npos && rest[fractionAt] == '.') {
        std::string digits;
        for (std::size_t i = fractionAt + 1; i < rest.size() && IsDigit(rest[i]); ++i)
            digits += rest[i];
        digits = (digits + "000").substr(0, 3);
        millisecond = ToInt(digits);
    }
    time.wHour = ToWord(hour);
    time.wMinute = ToWord(minute);
    time.wSecond = ToWord(second);
    time.wMilliseconds = ToWord(millisecond);
    return true;
}

double ParseTimeToSeconds(const std::string& text)
{
    SYSTEMTIME t;
    ParseTimeDigits(text, t);
    return t.wHour * 3600.0 + t.wMinute * 60.0 + t.wSecond + t.wMilliseconds * 0.001;
}

bool ParseColonTime(const std::string& text, int32_t& hour, int32_t& minute, int32_t& second,
                    int32_t& fraction)
{
    hour = minute = second = fraction = 0;
    const std::size_t colon = text.find(':', 1);
    if (colon == std::string::npos)
        return false;
    hour = ToInt(TrimWhiteSpace(text.substr(0, colon)));
    minute = ToInt(text.substr(colon + 1, 2));
    const std::size_t colon2 = text.find(':', colon + 1);
    if (colon2 != std::string::npos) {
        second = ToInt(text.substr(colon2 + 1, 2));
        const std::size_t point = text.find('.', colon2 + 1);
        if (point != std::string::npos) {
            std::size_t end = point + 1;
            while (end < text.size() && IsDigit(text[end]))
                ++end;
            fraction = ToInt(text.substr(point + 1, std::min<std::size_t>(end - point - 1, 9)));
        }
    }
    return true;
}

CZELTime ParseDateText(const std::string& text)
{
    const std::string rest = FromFirstDigit(text);
    if (rest.empty())
        return CZELTime();
    const std::size_t digitRun = LeadingDigits(rest);
    int day = 0, month = 0, year = 0;
    if (digitRun == rest.size() && (digitRun == 6 || digitRun == 8)) {
        const auto f = DigitFields(rest, {2, 2, digitRun == 8 ? 4 : 2});
        day = f[0], month = f[1], year = f[2];
    } else {
        std::vector<int> values;
        for (const auto& run : NumberRuns(rest, 3))
            values.push_back(ToInt(run, -1));
        values.resize(3, 0);
        if (values[0] <= 1000)
            day = values[0], month = values[1], year = values[2];
        else
            year = values[0], month = values[1], day = values[2];
    }
    if (year >= 0 && year < 100)
        year += 2000;
    if (month < 1 || month > 12 || day < 1 || day > CZELTime::DaysInMonth(year, month))
        return CZELTime();
    return CZELTime(year, month, day, 0, 0, 0.0);
}

CZELTime ParseTimeText(const std::string& text)
{
    const std::string rest = FromFirstDigit(text);
    if (rest.empty())
        return CZELTime();
    const bool digitsOnly = std::all_of(rest.begin(), rest.end(), [](char c) { return IsDigit(c) || c == '.'; }) &&
                            std::count(rest.begin(), rest.end(), '.') <= 1;
    int hour = 0, minute = 0;
    double seconds = 0.0;
    if (digitsOnly) {
        const bool point = rest.find('.') != std::string::npos;
        if (point || rest.size() > 6) {
            const auto f = DigitFields(rest, {2, 2});
            hour = f[0], minute = f[1];
            seconds = rest.size() > 4 ? ToDouble(rest.substr(4)) : 0.0;
        } else {
            std::vector<int> f;
            switch (rest.size()) {
            case 1:
            case 2: f = {ToInt(rest)}; break;
            case 3: f = DigitFields(rest, {1, 2}); break;
            case 4: f = DigitFields(rest, {2, 2}); break;
            case 5: f = DigitFields(rest, {1, 2, 2}); break;
            default: f = DigitFields(rest, {2, 2, 2}); break;
            }
            f.resize(3, 0);
            hour = f[0], minute = f[1], seconds = f[2];
        }
    } else {
        const auto runs = NumberRuns(rest, 3, 2);
        if (!runs.empty())
            hour = ToInt(runs[0]);
        if (runs.size() > 1)
            minute = ToInt(runs[1]);
        if (runs.size() > 2)
            seconds = ToDouble(runs[2]);
    }
    return CZELTime(hour, minute, seconds);
}

double ParseTimeTextToSeconds(const std::string& text)
{
    return ParseTimeText(text).SecondsOfDay();
}

bool IsValidSurveyDate(const DateRecord& date)
{
    return date.day >= 1 && date.day <= 31 && date.month >= 1 && date.month <= 12 &&
           date.year >= 1980;
}

SYSTEMTIME ParseDottedNumbers(const std::string& text)
{
    SYSTEMTIME result;
    const auto fields = SplitToVector(text, '.');
    if (fields.size() < 3)
        return result;
    result.wYear = ToWord(ToInt(TrimWhiteSpace(fields[0])));
    result.wMonth = ToWord(ToInt(TrimWhiteSpace(fields[1])));
    result.wDay = ToWord(ToInt(TrimWhiteSpace(fields[2])));
    if (fields.size() > 3)
        result.wSecond = ToWord(ToInt(TrimWhiteSpace(fields[3])));
    return result;
}

// --- Durations ---------------------------------------------------------------

namespace {

// Seconds of a record read as a local calendar time; the plain calendar
// value when the C library cannot place it.
double LocalSeconds(const SYSTEMTIME& t)
{
    std::tm parts = TmFromSystemTime(t);
    const std::time_t value = std::mktime(&parts);
    if (value != static_cast<std::time_t>(-1))
        return static_cast<double>(value) + t.wMilliseconds * 0.001;
    return CZELTime(SystemTimeToDateTime(t)).GetSeconds();
}

}  // namespace

std::string FormatDuration(const SYSTEMTIME& start, const SYSTEMTIME& end, int32_t style)
{
    const double difference = LocalSeconds(end) - LocalSeconds(start);
    const bool negative = difference < 0.0;
    // Rounded once to whole seconds, so that 59.6 s carries into the minutes.
    int64_t rest = static_cast<int64_t>(std::floor(std::fabs(difference) + 0.5));
    std::string text;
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
        text += style == 1 ? "00h" : style == 2 || style == 3 ? "0h " : style == 4 ? "" : "00:";
    }
    if (rest >= 60) {
        const auto minutes = static_cast<int>(rest / 60);
        rest %= 60;
        const char* f = style == 1 ? "%02d'" : style == 2 ? "%d' " : style == 3 ? "%dm " : style == 4 ? "%dmin " : "%02d:";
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
    const int64_t perDay = 86400 * scale, perHour = 3600 * scale, perMinute = 60 * scale;
    // Like a non-finite one, a duration of more days than an int counts is not shown.
    const std::optional<int64_t> rounded = Zel::CheckedFloor<int64_t>(std::fabs(seconds) * scale + 0.5);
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
    text += wholeSeconds ? FormatString("%02d", static_cast<int>(rest))
                         : FormatString("%04.1lf", static_cast<double>(rest) / 10.0);
    return text;
}

// --- Distances, sizes and numbers --------------------------------------------

std::string FormatDistance(double nauticalMiles, int32_t decimals, int32_t unit)
{
    const int32_t n = decimals == -1 ? AutoDecimals(nauticalMiles) : decimals;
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
    double a = std::isfinite(degrees) ? std::fmod(degrees, 360.0) : 0.0;
    if (a < 0.0)
        a += 360.0;
    if (a >= 360.0)
        a -= 360.0;
    return ApplyDecimalsFormat("%%.%dlf%%s", decimals, a, kDegreeSymbol);
}

std::string FormatByteSize(double bytes)
{
    if (bytes < 1024.0)
        return FormatString("%d bytes", static_cast<int>(bytes));
    return KilobyteSteps(bytes / 1024.0);
}

std::string FormatByteSizeShort(int32_t bytes)
{
    if (bytes <= 1023)
        return FormatString("%.2f %s", static_cast<double>(bytes), "B");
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
    const std::string digits = std::to_string(kilobytes);
    const std::string separator = LocaleInfo(THOUSEP);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += separator;
        grouped += digits[i];
    }
    return grouped + " KB";
}

void TrimTrailingZeros(std::string& text, int32_t minimumDecimals, char separator)
{
    std::size_t point = text.rfind(separator);
    if (point == std::string::npos)
        point = text.rfind('.');
    if (point == std::string::npos)
        return;
    const std::size_t keep = point + 1 + static_cast<std::size_t>(std::max(minimumDecimals, 0));
    std::size_t end = text.size();
    while (end > keep && end > point + 1 && text[end - 1] == '0')
        --end;
    text.resize(end);
}

std::string FormatDoubleTrimZeros(double value, int32_t minimumDecimals)
{
    std::string text = FormatString("%.10lf", value);
    TrimTrailingZeros(text, minimumDecimals, '.');
    return text;
}

std::string FormatFloatTrimZeros(float value, int32_t minimumDecimals)
{
    // Six decimals at most, but no more than read back as the same float: 1111.111 typed and
    // stored in single precision shows "1111.111", not its binary neighbour "1111.110962".
    constexpr int kDecimals = 6;
    int decimals = std::clamp(minimumDecimals, 0, kDecimals);
    std::string text = FormatString("%.*lf", decimals, static_cast<double>(value));
    while (decimals < kDecimals && static_cast<float>(std::strtod(text.c_str(), nullptr)) != value)
        text = FormatString("%.*lf", ++decimals, static_cast<double>(value));
    if (decimals == 0)
        text += '.';
    text.append(static_cast<std::size_t>(kDecimals - decimals), '0');
    TrimTrailingZeros(text, minimumDecimals, '.');
    return text;
}

namespace {

char CurrentDecimalPoint()
{
    const std::lconv* conventions = std::localeconv();
    return conventions && conventions->decimal_point && *conventions->decimal_point
               ? *conventions->decimal_point
               : '.';
}

}  // namespace

bool IsNumber(const char* text)
{
    return text && IsNumber(std::string(text));
}

bool IsNumber(const std::string& text)
{
    const std::string t = TrimWhiteSpace(text);
    if (t.empty())
        return false;
    const char point = CurrentDecimalPoint();
    int points = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (IsDigit(c))
            continue;
        if (c == point) {
            if (++points > 1)
                return false;
        } else if (c == '+' || c == '-') {
            if (i != 0)
                return false;
        } else {
            return false;
        }
    }
    return true;
}

bool ExtractNumber(const std::string& text, double& value)
{
    if (text.size() == 1) {
        if (!IsDigit(text[0]))
            return false;
        value = text[0] - '0';
        return true;
    }
    std::size_t start = std::string::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsDigit(text[i])) {
            start = (i > 0 && text[i - 1] == '-') ? i - 1 : i;
            break;
        }
    }
    if (start == std::string::npos)
        return false;
    const char point = CurrentDecimalPoint();
    std::string run(1, text[start]);
    for (std::size_t i = start + 1; i < text.size() && (IsDigit(text[i]) || text[i] == point); ++i)
        run += text[i] == point ? '.' : text[i];
    double parsed = 0.0;
    const auto result = std::from_chars(run.data(), run.data() + run.size(), parsed);
    if (result.ec != std::errc() || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

std::string FormatSignedThousandths(double value, int32_t decimals)
{
    if (!std::isfinite(value))
        return {};
    const int n = std::clamp(decimals, 0, 9);
    const int width = n + 2 + (n > 0 ? 1 : 0);
    const double scale = std::pow(10.0, n);
    // Metres rounded to the decimals first, so that they never show 100.
    const double units = std::floor(std::fabs(value) * 1000.0 * scale + 0.5);
    const double perHundred = 100.0 * scale;
    const double hundreds = std::floor(units / perHundred);
    const double metres = (units - hundreds * perHundred) / scale;
    const bool negative = value < 0.0;
    const std::string format = FormatString("%%.0f%%c%%0%d.%dlf", width, n);
    const double lead = negative && hundreds != 0.0 ? -hundreds : hundreds;
    return FormatString(format.c_str(), lead, negative ? '-' : '+', metres);
}

std::string IntToBinaryString(uint32_t value)
{
    if (value == 0)
        return "0";
    std::string digits;
    for (; value; value >>= 1)
        digits.insert(digits.begin(), static_cast<char>('0' + (value & 1)));
    return digits;
}

uint32_t HexToInt(const std::string& text)
{
    uint32_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return value;
}

std::string FormatWithParentheses(const std::string& text, const char* detail)
{
    return detail ? FormatString("%s (%s)", text.c_str(), detail) : text;
}

// --- Texts -------------------------------------------------------------------

std::string TrimWhiteSpace(const std::string& text)
{
    const auto begin = text.find_first_not_of(" \t\r\n\f\v");
    if (begin == std::string::npos)
        return {};
    const auto end = text.find_last_not_of(" \t\r\n\f\v");
    return text.substr(begin, end - begin + 1);
}

std::string ExtractBetween(const std::string& text, char open, char close)
{
    const std::size_t a = text.find(open);
    const std::size_t b = text.find(close);
    if (a == std::string::npos || b == std::string::npos || b <= a + 1)
        return {};
    return text.substr(a + 1, b - a - 1);
}

int32_t SplitString(const std::string& text, char separator, std::vector<std::string>& fields,
                    bool skipEmpty)
{
    fields.clear();
    if (text.empty())
        return 0;
    for (auto& field : SplitToVector(text, separator))
        if (!skipEmpty || !field.empty())
            fields.push_back(std::move(field));
    return static_cast<int32_t>(fields.size());
}

int32_t SplitAtAny(const std::string& text, const std::string& separators,
                   std::vector<std::string>& fields, bool trim, bool keepEmpty)
{
    fields.clear();
    if (text.empty())
        return 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find_first_of(separators, start);
        std::string field = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (trim)
            field = TrimWhiteSpace(field);
        if (keepEmpty || !field.empty())
            fields.push_back(field);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return static_cast<int32_t>(fields.size());
}

std::vector<std::string> SplitToVector(const std::string& text, char separator)
{
    return SplitToVector(text, std::string(1, separator));
}

std::vector<std::string> SplitToVector(const std::string& text, const std::string& separator)
{
    std::vector<std::string> fields;
    if (separator.empty())
        return {text};
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            fields.push_back(text.substr(start));
            return fields;
        }
        fields.push_back(text.substr(start, end - start));
        start = end + separator.size();
    }
}

int32_t CountChar(const std::string& text, char c)
{
    return static_cast<int32_t>(std::count(text.begin(), text.end(), c));
}

int32_t CountOccurrences(const std::string& text, char c)
{
    return CountChar(text, c);
}

std::string GetField(const std::string& text, int32_t index, char separator)
{
    if (index < 0)
        return {};
    const auto fields = SplitToVector(text, separator);
    return static_cast<std::size_t>(index) < fields.size() ? fields[static_cast<std::size_t>(index)]
                                                           : std::string();
}

bool ContainsNoCase(const std::string& text, const std::string& part)
{
    return ContainsString(text, part, true);
}

int CompareNoCaseFolded(const std::string& a, const std::string& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

std::string PadToWidth(const std::string& text, int32_t width, bool cut, bool rightAligned)
{
    const std::size_t n = static_cast<std::size_t>(std::max(width, 0));
    if (text.size() >= n && !cut)
        return text;
    std::string padded = text;
    if (padded.size() < n)
        padded = rightAligned ? std::string(n - padded.size(), ' ') + padded
                              : padded + std::string(n - padded.size(), ' ');
    if (padded.size() > n)
        padded = rightAligned ? padded.substr(padded.size() - n) : padded.substr(0, n);
    return padded;
}

std::string ShortenAtBlank(const std::string& text, int32_t maxChars)
{
    const std::size_t n = static_cast<std::size_t>(std::max(maxChars, 0));
    if (text.size() <= n)
        return text;
    std::size_t cut = text.rfind(' ', n);
    if (cut == std::string::npos || cut == 0)
        cut = n;
    return RightTrimmed(text.substr(0, cut));
}

int64_t ReadPerformanceCounter()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t PerformanceCounterFrequency() { return 1000000000; }

double ElapsedSeconds(int64_t first, int64_t second)
{
    const int64_t ticks = second - first;
    const int64_t units = ticks / (PerformanceCounterFrequency() / 100000);
    return static_cast<double>(units) / 100000.0;
}

// --- Checksums -----------------------------------------------------------------

namespace {

template <typename T, T Polynomial>
std::array<T, 256> ReflectedTable()
{
    std::array<T, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        T crc = static_cast<T>(i);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<T>(crc & 1 ? (crc >> 1) ^ Polynomial : crc >> 1);
        table[i] = crc;
    }
    return table;
}

int ChecksumWidth(int32_t kind)
{
    if (kind >= 0 && kind <= 2)
        return 2;
    return kind == 3 ? 4 : 8;
}

}  // namespace

uint32_t ComputeTextChecksum(const std::string& text, std::size_t start, int32_t kind)
{
    const std::size_t from = std::min(start, text.size());
    uint32_t value = 0;
    switch (kind) {
    case 0:
    case 1:
        for (std::size_t i = from; i < text.size(); ++i)
            value ^= static_cast<unsigned char>(text[i]);
        return value;
    case 2:
        for (std::size_t i = from; i < text.size(); ++i)
            value += static_cast<unsigned char>(text[i]);
        return value & 0xFF;
    case 3: {
        static const auto table = ReflectedTable<uint16_t, 0x8408>();
        uint16_t crc = 0;
        for (std::size_t i = from; i < text.size(); ++i)
            crc = static_cast<uint16_t>((crc >> 8) ^ table[(crc ^ static_cast<unsigned char>(text[i])) & 0xFF]);
        return crc;
    }
    default: {
        static const auto table = ReflectedTable<uint32_t, 0xEDB88320u>();
        uint32_t crc = 0xFFFFFFFFu;
        for (std::size_t i = from; i < text.size(); ++i)
            crc = (crc >> 8) ^ table[(crc ^ static_cast<unsigned char>(text[i])) & 0xFF];
        return crc ^ 0xFFFFFFFFu;
    }
    }
}

void AppendTextChecksum(std::string& text, std::size_t start, int32_t kind)
{
    const uint32_t value = ComputeTextChecksum(text, start, kind);
    const int width = ChecksumWidth(kind);
    const std::string digits = FormatString("%0*X", width, value);
    text += (kind == 2 || kind == 3) ? digits : "*" + digits;
}

bool VerifyNmeaChecksum(const std::string& text)
{
    if (text.empty() || text[0] != '$')
        return false;
    const std::size_t star = text.rfind('*');
    if (star == std::string::npos)
        return false;
    std::size_t end = star + 1;
    while (end < text.size() && std::isxdigit(static_cast<unsigned char>(text[end])))
        ++end;
    if (end == star + 1)
        return false;
    uint32_t expected = 0;
    const auto result = std::from_chars(text.data() + star + 1, text.data() + end, expected, 16);
    if (result.ec != std::errc())
        return false;
    uint32_t value = 0;
    for (std::size_t i = 1; i < star; ++i)
        value ^= static_cast<unsigned char>(text[i]);
    return value == expected;
}
