// Readers of dates, times and dotted numbers.
#include "foundation/text/TextFormats.h"

#include "foundation/misc/CheckedCast.h"
#include "foundation/text/StringFunctions.h"
#include "foundation/text/TextScanning.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <optional>

namespace {

// The trimmed text from its first digit on; empty when it has no digit.
std::string FromFirstDigit(const std::string& text)
{
    const std::string trimmed = TrimWhiteSpace(text);
    return trimmed.substr(std::min(trimmed.size(), trimmed.find_first_of("0123456789")));
}

std::size_t LeadingDigits(const std::string& text)
{
    return static_cast<std::size_t>(std::find_if_not(text.begin(), text.end(), text_formats::IsDigit) - text.begin());
}

// Reads the numbers of a text: runs of digits separated by anything else.
// With `decimalLast`, the run at index `decimalLast` may contain one ".".
std::vector<std::string> NumberRuns(const std::string& text, std::size_t maxRuns, int decimalLast = -1)
{
    std::vector<std::string> runs;
    std::size_t i = 0;
    while (i < text.size() && runs.size() < maxRuns) {
        while (i < text.size() && !text_formats::IsDigit(text[i]))
            ++i;
        if (i == text.size())
            break;
        std::string run;
        bool point = false;
        while (i < text.size()) {
            const char c = text[i];
            if (text_formats::IsDigit(c)) {
                run += c;
            } else if (c == '.' && !point && static_cast<int>(runs.size()) == decimalLast && i + 1 < text.size() &&
                       text_formats::IsDigit(text[i + 1])) {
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

uint16_t ToWord(int value) { return value < 0 || value > 65535 ? 0 : static_cast<uint16_t>(value); }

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
        values =
            order == DateOrder::YearFirst ? DigitFields(rest, {yearWidth, 2, 2}) : DigitFields(rest, {2, 2, yearWidth});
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

}  // namespace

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
            if (!text_formats::IsDigit(rest[i])) {
                if (rest[i] == '.' && !values.empty()) {
                    fractionAt = i;
                    break;
                }
                ++i;
                continue;
            }
            const std::size_t start = i;
            while (i < rest.size() && text_formats::IsDigit(rest[i]))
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
        for (std::size_t i = fractionAt + 1; i < rest.size() && text_formats::IsDigit(rest[i]); ++i)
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

bool ParseColonTime(const std::string& text, int32_t& hour, int32_t& minute, int32_t& second, int32_t& fraction)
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
            while (end < text.size() && text_formats::IsDigit(text[end]))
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
    const bool digitsOnly =
        std::all_of(rest.begin(), rest.end(), [](char c) { return text_formats::IsDigit(c) || c == '.'; }) &&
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

double ParseTimeTextToSeconds(const std::string& text) { return ParseTimeText(text).SecondsOfDay(); }

bool IsValidSurveyDate(const DateRecord& date)
{
    return date.day >= 1 && date.day <= 31 && date.month >= 1 && date.month <= 12 && date.year >= 1980;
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
