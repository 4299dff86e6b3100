// CZELTime as text: the strict reader of date and time texts, and the formats.
#include "foundation/text/ZelTime.h"

#include "foundation/text/StringFunctions.h"
#include "foundation/text/ZelTimeParts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <string>

using Zel::time_parts::PositiveMod7;
using Zel::time_parts::RoundedMilliseconds;

namespace {

// Indexed by month minus 1. The reader matches these names and the formats print them, so a
// changed spelling alters both the accepted and the written text.
const char* const kMonthShort[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kMonthLong[12] = {"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};
// Index 0 is Sunday, matching the dayOfWeek that FieldsForText computes.
const char* const kDayShort[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kDayLong[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

}  // namespace

namespace {

// A strict reader of the date and time texts: every field has its fixed
// number of digits, so no field can overflow; the calendar is checked after.
class TimeTextReader {
public:
    explicit TimeTextReader(const std::string& text) : m_text(text) {}

    // Quotes at most 40 characters of the text, so a huge input cannot blow up the message.
    // [[noreturn]] is what lets Month() end in a call to it without a return value.
    [[noreturn]] void Fail(const char* reason) const
    {
        std::string shown = m_text.substr(0, 40);
        if (m_text.size() > shown.size())
            shown += "...";
        throw std::invalid_argument("CZELTime: \"" + shown + "\" is not a date and time (" + reason + ")");
    }
    bool AtEnd() const { return m_pos == m_text.size(); }
    // Moves on only when the character matches. A failed test costs nothing, so callers can try
    // alternatives in turn, as with ' ' or 'T' before the hour.
    bool Next(char c)
    {
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    void Expect(char c, const char* reason)
    {
        if (!Next(c))
            Fail(reason);
    }
    // Takes exactly `count` digits and leaves what follows for the next field. A sign, a space or
    // a missing digit fails: "2021-7-15" stops at the '-' after the 7.
    int Digits(int count, const char* reason)
    {
        int value = 0;
        for (int i = 0; i < count; ++i, ++m_pos) {
            if (m_pos >= m_text.size() || m_text[m_pos] < '0' || m_text[m_pos] > '9')
                Fail(reason);
            value = value * 10 + (m_text[m_pos] - '0');
        }
        return value;
    }
    // A month as two digits or as an English name ("Jul", "July").
    int Month()
    {
        if (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9')
            return Digits(2, "month");
        // The name runs to the next '-' or to the end of the text. In "2021-Jul-15" m_pos is 5 and
        // the '-' is found at 8, giving "Jul"; an empty name matches no month and fails.
        const size_t end = m_text.find('-', m_pos);
        const std::string name = m_text.substr(m_pos, end == std::string::npos ? std::string::npos : end - m_pos);
        for (int m = 0; m < 12; ++m) {
            if (EqualsNoCase(name, kMonthShort[m]) || EqualsNoCase(name, kMonthLong[m])) {
                m_pos += name.size();
                return m + 1;
            }
        }
        Fail("month");
    }
    // Fractional seconds after a '.': at least one digit; digits beyond the
    // microsecond are dropped.
    double Fraction()
    {
        if (!Next('.'))
            return 0.0;
        int64_t micro = 0;
        int digits = 0;
        while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9') {
            // Digits after the sixth are still consumed, though not counted into the value;
            // otherwise AtEnd() would report them as stray text.
            if (digits < 6)
                micro = micro * 10 + (m_text[m_pos] - '0');
            ++digits;
            ++m_pos;
        }
        if (digits == 0)
            Fail("fraction of a second");
        // Scales a short fraction up to microseconds: ".5" gives micro = 5 with one digit, and
        // five multiplications make it 500000, so 0.5 s.
        for (int i = digits; i < 6; ++i)
            micro *= 10;
        return static_cast<double>(micro) / 1000000.0;
    }

private:
    static bool EqualsNoCase(const std::string& a, const char* b)
    {
        // Comparing lengths first rules out prefixes such as "Ju" or "Janu".
        const size_t n = std::char_traits<char>::length(b);
        if (a.size() != n)
            return false;
        for (size_t i = 0; i < n; ++i) {
            // The casts matter because std::tolower is undefined for negative values, which a
            // plain char can hold for non-ASCII bytes.
            if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
                return false;
        }
        return true;
    }

    // A reference, not a copy: the text must outlive the reader.
    const std::string& m_text;
    size_t m_pos = 0;
};

}  // namespace

// Throws std::invalid_argument naming the text and the faulty field; also
// accepts "2021-07-15 12:34" and month names ("2021-Jul-15", "2021-July-15").
CZELTime::CZELTime(const std::string& text)
{
    TimeTextReader in(text);
    int year = in.Digits(4, "year");
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    double second = 0.0;
    bool hasTime = false;
    // The character after the year chooses the form: '-' means separated fields, anything else
    // means the compact form, in which the time is mandatory, so "20210715" alone fails at the
    // 'T'.
    if (in.Next('-')) {
        month = in.Month();
        in.Expect('-', "separator after the month");
        day = in.Digits(2, "day");
        // Without a separator here the text is a date alone and the time stays at 00:00:00, which
        // is a valid time.
        if (in.Next(' ') || in.Next('T')) {
            hasTime = true;
            hour = in.Digits(2, "hour");
            in.Expect(':', "separator after the hour");
            minute = in.Digits(2, "minute");
            // Seconds are optional, but a fraction is read only after them: in "12:34.5" the ".5"
            // is left over and fails the end check.
            if (in.Next(':')) {
                second = in.Digits(2, "second");
                second += in.Fraction();
            }
        }
    } else {
        month = in.Digits(2, "month");
        day = in.Digits(2, "day");
        in.Expect('T', "time after the date");
        hasTime = true;
        hour = in.Digits(2, "hour");
        minute = in.Digits(2, "minute");
        second = in.Digits(2, "second");
        second += in.Fraction();
    }
    if (!in.AtEnd())
        in.Fail("text after the time");
    // The order counts: the month is known to be 1 to 12 before DaysInMonth is called with it.
    if (year < 1400 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        in.Fail("no such calendar date");
    // Seconds must stay below 60, so a leap second such as 23:59:60 is refused.
    if (hasTime && (hour > 23 || minute > 59 || second >= 60.0))
        in.Fail("no such time of day");
    // The members are set only after the checks have passed. The seconds are already within the
    // day, so no normalising is needed: 12:34:56.5 gives 43200 + 2040 + 56.5 = 45296.5.
    m_day = DayNumberFromDate(year, month, day);
    m_seconds = hour * 3600.0 + minute * 60.0 + second;
}

// --- Text --------------------------------------------------------------------

namespace {

// Calendar fields of a time truncated to whole milliseconds; an invalid time
// gives 1970-01-01 00:00:00.
struct TextFields {
    int year = 1970, month = 1, day = 1, dayOfWeek = 4, hour = 0, minute = 0, second = 0;
    int millisecond = 0;
    int dayOfYear = 1;
};

// Shared by the To...String methods and Format, so their texts agree for the same time. It
// normalises a copy and leaves the caller's time as it is.
TextFields FieldsForText(const CZELTime& time)
{
    TextFields f;
    if (!time.IsValid())
        return f;
    CZELTime t(time);
    t.Normalize();
    // Floor, not rounding, so the text never runs ahead of the time: 56.9999 s shows as 56.999.
    // FormatTimeOfDay differs here, as it rounds for up to three decimals.
    auto ms = static_cast<int64_t>(std::floor(t.SecondsOfDay() * 1000.0));
    int32_t dayNumber = t.DayNumber();
    // Keeps the hour at 23 or less: a count of 86400000 would otherwise print as 24:00:00, so it
    // becomes 0 on the following day.
    if (ms >= 86400000) {
        ms = 0;
        ++dayNumber;
    }
    CZELTime::DateFromDayNumber(dayNumber, f.year, f.month, f.day);
    // Day number 0 was a Wednesday, hence the 3. For 1970-01-01, (40587 + 3) mod 7 = 4, Thursday.
    // Widening to 64 bits keeps the addition from overflowing, and PositiveMod7 keeps days before
    // day 0 in range for the name tables.
    f.dayOfWeek = PositiveMod7(static_cast<int64_t>(dayNumber) + 3);
    f.dayOfYear = dayNumber - CZELTime::DayNumberFromDate(f.year, 1, 1) + 1;
    f.hour = static_cast<int>(ms / 3600000);
    f.minute = static_cast<int>(ms / 60000 % 60);
    f.second = static_cast<int>(ms / 1000 % 60);
    f.millisecond = static_cast<int>(ms % 1000);
    return f;
}

std::string FractionSuffix(const TextFields& f)
{
    // The milliseconds are written as six digits, so 250 becomes ".250000". A whole second adds
    // nothing, which means the length of the text varies.
    return f.millisecond != 0 ? FormatString(".%06d", f.millisecond * 1000) : std::string();
}

}  // namespace

std::string CZELTime::ToSimpleString() const
{
    const TextFields f = FieldsForText(*this);
    // For years 1400 to 9999 the text constructor reads this form back, month name included, to
    // the millisecond.
    return FormatString("%04d-%s-%02d %02d:%02d:%02d", f.year, kMonthShort[f.month - 1], f.day, f.hour, f.minute,
                        f.second) +
           FractionSuffix(f);
}

std::string CZELTime::ToIsoString() const
{
    const TextFields f = FieldsForText(*this);
    return FormatString("%04d%02d%02dT%02d%02d%02d", f.year, f.month, f.day, f.hour, f.minute, f.second) +
           FractionSuffix(f);
}

std::string CZELTime::ToDateString() const
{
    const TextFields f = FieldsForText(*this);
    return FormatString("%04d-%02d-%02d", f.year, f.month, f.day);
}

std::string CZELTime::ToTimeOfDayString() const
{
    const TextFields f = FieldsForText(*this);
    return FormatString("%02d:%02d:%02d", f.hour, f.minute, f.second) + FractionSuffix(f);
}

std::string CZELTime::Format(const std::string& pattern) const
{
    const TextFields f = FieldsForText(*this);
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // A '%' as the last character has no code after it and is copied as it stands.
        if (c != '%' || i + 1 == pattern.size()) {
            out += c;
            continue;
        }
        const char code = pattern[++i];
        switch (code) {
        case 'Y': out += FormatString("%04d", f.year); break;
        // The second modulo keeps the result in 0 to 99 for negative years too: -1 gives 99.
        case 'y': out += FormatString("%02d", ((f.year % 100) + 100) % 100); break;
        case 'm': out += FormatString("%02d", f.month); break;
        case 'd': out += FormatString("%02d", f.day); break;
        case 'e': out += FormatString("%2d", f.day); break;
        case 'b':
        case 'h': out += kMonthShort[f.month - 1]; break;
        case 'B': out += kMonthLong[f.month - 1]; break;
        case 'a': out += kDayShort[f.dayOfWeek]; break;
        case 'A': out += kDayLong[f.dayOfWeek]; break;
        case 'H': out += FormatString("%02d", f.hour); break;
        // On the 12-hour clock, hours 0 and 12 both show as 12, and 13 shows as 01.
        case 'I': out += FormatString("%02d", f.hour % 12 == 0 ? 12 : f.hour % 12); break;
        case 'M': out += FormatString("%02d", f.minute); break;
        case 'S': out += FormatString("%02d", f.second); break;
        case 'p': out += f.hour < 12 ? "AM" : "PM"; break;
        case 'j': out += FormatString("%03d", f.dayOfYear); break;
        // Unlike FractionSuffix, this writes six digits even when the fraction is zero, and no
        // leading point.
        case 'f': out += FormatString("%06d", f.millisecond * 1000); break;
        case '%': out += '%'; break;
        // An unknown code passes through with its '%', so "%Q" stays "%Q".
        default:
            out += '%';
            out += code;
            break;
        }
    }
    return out;
}

std::string CZELTime::FormatTimeOfDay(int32_t decimals, char separator) const
{
    if (!IsValid())
        return "Invalid";
    const double s = Normalized().m_seconds;
    std::string text;
    if (decimals > 3) {
        // Truncated to the microsecond; no rounding carry.
        int hour = 0, minute = 0, second = 0, microseconds = 0;
        Normalized().GetTimeOfDay(hour, minute, second, microseconds);
        text = FormatString("%02d:%02d:%02d.%06d", hour, minute, second, microseconds);
        // "HH:MM:SS." takes 9 characters, so 4 decimals cut the text to 13. Six or more decimals
        // keep the six digits there are.
        if (decimals < 6)
            text.resize(static_cast<std::size_t>(decimals) + 9);
    } else {
        // Rounds once, to the millisecond; the cases below then cut digits off. With no decimals
        // 1.9996 s becomes 2000 ms and shows 00:00:02, while 1.9994 s becomes 1999 ms and shows
        // 00:00:01.
        int64_t ms = RoundedMilliseconds(s);
        // 86399.9996 s rounds to the full day and shows as 00:00:00. The matching date is then the
        // next day's, which RoundedToDecimals supplies.
        if (ms >= 86400000)
            ms = 0;
        const int hour = static_cast<int>(ms / 3600000);
        const int minute = static_cast<int>(ms / 60000 % 60);
        const int second = static_cast<int>(ms / 1000 % 60);
        const int millisecond = static_cast<int>(ms % 1000);
        switch (decimals) {
        case 3: text = FormatString("%02d:%02d:%02d.%03d", hour, minute, second, millisecond); break;
        case 2: text = FormatString("%02d:%02d:%02d.%02d", hour, minute, second, millisecond / 10); break;
        case 1: text = FormatString("%02d:%02d:%02d.%01d", hour, minute, second, millisecond / 100); break;
        default: text = FormatString("%02d:%02d:%02d", hour, minute, second); break;
        }
    }
    if (separator == ':')
        return text;
    std::string out;
    // Only colons are touched; the decimal point stays, so '\0' turns "12:34:56.5" into
    // "123456.5".
    for (char c : text) {
        if (c != ':')
            out += c;
        else if (separator != '\0')
            out += separator;
    }
    return out;
}

std::string CZELTime::FormatDayAndSeconds(int32_t decimals) const
{
    if (!IsValid())
        return "Invalid";
    // The first call builds the format for the second: n = 3 gives "%05d %05.3lf", which prints
    // day 59410 and 45296.5 s as "59410 45296.500". The fields are printed as stored, without
    // normalising.
    const int n = std::clamp(decimals, 0, 17);
    const std::string format = FormatString("%%05d %%05.%dlf", n);
    return FormatString(format.c_str(), m_day, m_seconds);
}

CZELTime CZELTime::RoundedToDecimals(int32_t decimals) const
{
    if (!IsValid() || decimals > 3)
        return *this;
    // FormatTimeOfDay rounds to the millisecond and truncates further digits,
    // so only a rounding up to the whole day changes the date.
    CZELTime result = Normalized();
    // Uses the same rounding as FormatTimeOfDay, so date and time change together: 86399.9996 s
    // moves to the next day, 86399.9994 s does not. Short of that, the seconds keep their full
    // precision.
    if (RoundedMilliseconds(result.m_seconds) >= 86400000) {
        result.m_day += 1;
        result.m_seconds = 0.0;
    }
    return result;
}
