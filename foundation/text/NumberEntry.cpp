/*
 * Turns typed text into a number that a record can hold, or into a refusal message, and turns
 * stored numbers back into short decimal text. ReadNumberEntry trims the text, checks its form,
 * converts it and then tests the range. A failure at any of these steps builds its message through
 * NumberRangeMessage. Both functions take their bounds from Limits, so the range tested is also
 * the range named. Conversions use std::to_chars and std::from_chars, which ignore the locale, and
 * nothing is kept between calls.
 */
#include "foundation/text/NumberEntry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <utility>

namespace Zel {

namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool Digit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimmedView(std::string_view text)
{
    while (!text.empty() && Blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && Blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Whether `t` (without blanks) is written as a number of the field: sign,
// digits with at most one ".", an exponent for a real.
bool WellFormed(std::string_view t, bool whole)
{
    // `i` moves over each part that is allowed, in order; the text is well formed only if it ends
    // up at the end.
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    // Counts digits on both sides of the point, so "5." and ".5" pass while "." and "+" fail.
    std::size_t digits = 0;
    while (i < t.size() && Digit(t[i]))
        ++i, ++digits;
    if (!whole && i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && Digit(t[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    if (!whole && i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
        std::size_t exponent = 0;
        while (i < t.size() && Digit(t[i]))
            ++i, ++exponent;
        // An exponent mark needs a digit of its own: "1e" and "2e+" are refused.
        if (exponent == 0)
            return false;
    }
    // Leftover characters refuse the text: "1.2.3" stops at its second point, "0x10" at the "x".
    return i == t.size();
}

// The limits a field has once what its record holds is counted in.
std::pair<double, double> Limits(const NumberField& field)
{
    // The record's width can only narrow the field's own limits. An Int32 field of 0 to 9999 keeps
    // them, one without limits gets -2147483648 to 2147483647. A Double field is returned as
    // given, so its limits may be infinite.
    double low = field.low, high = field.high;
    if (field.width == NumberWidth::Single) {
        const double most = std::numeric_limits<float>::max();
        low = std::max(low, -most);
        high = std::min(high, most);
    } else if (field.width == NumberWidth::Int32) {
        low = std::max(low, static_cast<double>(std::numeric_limits<std::int32_t>::min()));
        high = std::min(high, static_cast<double>(std::numeric_limits<std::int32_t>::max()));
    }
    return {low, high};
}

// A limit as a message gives it: plain decimals, an exponent beyond 1e15.
std::string LimitText(double v, NumberWidth width)
{
    // A float's own limit reads as "3.4e+38" (its nine digits say no more).
    if (std::fabs(v) == static_cast<double>(std::numeric_limits<float>::max()))
        return v < 0 ? "-3.4e+38" : "3.4e+38";
    char buffer[64];
    const bool large = std::fabs(v) >= 1e15;
    // Without a precision, to_chars writes the shortest text that reads back as the same value. A
    // Single limit is written as a float, so that 1.1f held in a double shows "1.1" and not its
    // longer double form.
    const auto r = width == NumberWidth::Single
                       ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(v),
                                       large ? std::chars_format::general : std::chars_format::fixed)
                       : std::to_chars(buffer, buffer + sizeof buffer, v,
                                       large ? std::chars_format::general : std::chars_format::fixed);
    return std::string(buffer, r.ptr);
}

}  // namespace

std::string NumberRangeMessage(const NumberField& field, bool commaTyped)
{
    const auto [low, high] = Limits(field);
    const bool whole = field.width == NumberWidth::Int32;
    std::string text = whole ? "please enter an integer" : "please enter a number";
    // A Double field with no limits has no range to name, so the sentence stays "please enter a
    // number".
    if (std::isfinite(low) || std::isfinite(high))
        text += " between " + LimitText(low, field.width) + " and " + LimitText(high, field.width);
    if (commaTyped)
        text += whole ? ", without a comma" : ", with \".\" as the decimal separator";
    text += ".";
    if (field.name.empty()) {
        // With no name in front, the text opens the sentence; both phrases start with "p", so one
        // letter is enough.
        text[0] = 'P';
        return text;
    }
    return field.name + ": " + text;
}

NumberEntry ReadNumberEntry(std::string_view text, const NumberField& field)
{
    const std::string_view t = TrimmedView(text);
    const bool whole = field.width == NumberWidth::Int32;
    const auto refuse = [&](bool comma = false) { return NumberEntry{std::nullopt, NumberRangeMessage(field, comma)}; };
    // Tested before the form, which would refuse "1,5" as well but without the hint about the
    // separator.
    if (t.find(',') != std::string_view::npos)
        return refuse(true);
    if (!WellFormed(t, whole))
        return refuse();
    // from_chars takes "-" but no "+". front() has a character to read because WellFormed demands
    // at least one digit.
    const std::string_view digits = t.front() == '+' ? t.substr(1) : t;
    double value = 0;
    if (whole) {
        // Read in 64 bits so that 3000000000 converts and then fails the int32 comparison; a
        // number too long even for 64 bits fails in from_chars.
        std::int64_t n = 0;
        const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        if (r.ec != std::errc() || r.ptr != digits.data() + digits.size())
            return refuse();
        if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
            return refuse();
        value = static_cast<double>(n);
    } else {
        const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::general);
        if (r.ec != std::errc() || r.ptr != digits.data() + digits.size() || !std::isfinite(value))
            return refuse();
        if (field.width == NumberWidth::Single) {
            // Must come before the cast below: converting a double beyond float's range to float
            // is undefined.
            if (!(std::fabs(value) <= std::numeric_limits<float>::max()))
                return refuse();
            // The limits are then tested on the rounded value: 16777217 becomes 16777216 here.
            value = static_cast<float>(value);
        }
    }
    const auto [low, high] = Limits(field);
    // Both limits belong to the range.
    if (!(value >= low && value <= high))
        return refuse();
    if (value == 0)
        value = 0;  // "-0" is 0
    return NumberEntry{value, {}};
}

std::string ShortestNumberText(double value, NumberWidth width, int minimumDecimals, int maximumDecimals)
{
    if (!std::isfinite(value))
        return std::isnan(value) ? "nan" : value > 0 ? "inf" : "-inf";
    // Negative zero compares equal to 0, so this drops its sign and no "-0" is printed.
    if (value == 0)
        value = 0;
    // A value beyond float's range cannot be cast to float, so it is printed as a double whatever
    // the field's width.
    if (std::fabs(value) > std::numeric_limits<float>::max())
        width = NumberWidth::Double;
    // Fixed notation can be long: over 300 digits for the largest doubles, and as many decimals
    // for the smallest.
    char buffer[400];
    std::to_chars_result r{};
    if (width == NumberWidth::Single)
        r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value), std::chars_format::fixed);
    else
        r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string s(buffer, r.ptr);
    std::size_t dot = s.find('.');
    const int decimals = dot == std::string::npos ? 0 : static_cast<int>(s.size() - dot - 1);
    // Rounding starts from the stored binary value, not from the short text: 2.675 is stored
    // slightly below that, so two decimals give "2.67".
    if (maximumDecimals >= 0 && decimals > maximumDecimals) {
        // Rounded at the field's decimals, from the value as stored.
        const double stored = width == NumberWidth::Single ? static_cast<double>(static_cast<float>(value)) : value;
        r = std::to_chars(buffer, buffer + sizeof buffer, stored, std::chars_format::fixed, maximumDecimals);
        s.assign(buffer, r.ptr);
        dot = s.find('.');
        if (dot != std::string::npos) {
            // Rounding can leave zeros: 1.999 at two decimals is "2.00", which becomes "2".
            while (s.back() == '0')
                s.pop_back();
            if (s.back() == '.')
                s.pop_back();
        }
        // A small negative value can round away: -0.004 at two decimals goes from "-0.00" to "-0"
        // to "0".
        if (s == "-0")
            s = "0";
        dot = s.find('.');
    }
    const int shown = dot == std::string::npos ? 0 : static_cast<int>(s.size() - dot - 1);
    // Applied last, so the minimum wins over a smaller maximum.
    if (shown < minimumDecimals) {
        if (dot == std::string::npos)
            s += '.';
        s.append(static_cast<std::size_t>(minimumDecimals - shown), '0');
    }
    return s;
}

double SingleAsTyped(float value)
{
    if (!std::isfinite(value))
        return value;
    char buffer[64];
    // This overload picks fixed or scientific notation, whichever is shorter; from_chars reads
    // both.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    // Starts as the plain widened float, which remains if from_chars fails.
    double typed = value;
    std::from_chars(buffer, r.ptr, typed);
    return typed;
}

}  // namespace Zel
