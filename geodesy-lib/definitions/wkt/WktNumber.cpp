/*
 * Writes doubles with a number of digits chosen by a precision policy and reads leading numbers
 * back from text. Writing asks the policy for digits and notation, converts with std::to_chars and
 * trims the zeros; reading uses std::from_chars, so neither direction depends on the locale.
 */
#include "geodesy-lib/definitions/wkt/WktNumber.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace Zel::geo2::wkt {

std::pair<int, notation> precision::format_flags(double x) const
{
    const double a = std::fabs(x);
    if (a <= 1e-16)
        return {0, notation::fixed};
    const notation n = (a < 1e-5 || a > 1e8) ? notation::scientific : notation::fixed;
    return {decimals(x), n};
}

// Larger numbers get fewer decimals: 6378137 gets 4, 1234.5 gets 6, 2.5 gets 10 and 0.5 gets 12.
// Outside 1e-5 to 1e8, where the notation is scientific, 8 digits follow the point.
int balanced_precision::decimals(double x) const
{
    const double a = std::fabs(x);
    int d = 8;
    if (a <= 1e-16 || (a >= 1e-5 && a <= 1e8)) {
        if (a > 100000)
            d = 4;
        else if (a > 1000)
            d = 6;
        else if (a > 1)
            d = 10;
        else
            d = 12;
    }
    return d + extra_decimals;
}

int unit_based_precision::decimals(double x) const
{
    // Only the last decimal digit of the kind selects the category.
    const int kind = unit.kind % 10;
    if (kind == unit_kind_none)
        return balanced_precision(extra_decimals).decimals(x);
    double resolution = factor_tolerance;
    if (kind == unit_kind_length)
        resolution = 1e-4;
    else if (kind == unit_kind_time)
        resolution = 5e-7;
    // An infinite factor (read as 1e999) would ask for infinitely many decimals.
    const double factor = unit.factor > factor_tolerance && std::isfinite(unit.factor) ? unit.factor : 1.0;
    // Subtracting 0.5 before rounding drops the fraction of the digit count. A length in a unit of
    // factor 0.3048 gives 1e-4 / 0.3048 = 3.28e-4, whose negative logarithm 3.48 yields 3
    // decimals; factor 1 yields 4.
    return static_cast<int>(std::round(-std::log10(resolution / factor) - 0.5)) + extra_decimals;
}

std::string number_text(double x, const precision& policy)
{
    if (std::fabs(x) <= 1e-16)
        return "0";
    if (!std::isfinite(x))
        return std::isnan(x) ? "nan" : (x < 0 ? "-inf" : "inf");
    auto [digits, form] = policy.format_flags(x);
    if (digits < 0)
        digits = 0;
    // Fixed notation is used up to 1e8 only, so with 40 decimals at most the text fits the buffer
    // with ample room.
    if (digits > 40)
        digits = 40;
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, x,
                      form == notation::scientific ? std::chars_format::scientific : std::chars_format::fixed, digits);
    std::string text(buffer, result.ptr);
    // Trimming is limited to fixed text with a point: "0.250000000000" becomes "0.25", while "100"
    // keeps its zeros and the exponent of "1.5e+10" is not cut.
    if (form == notation::fixed && text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0')
            text.pop_back();
        while (!text.empty() && text.back() == '.')
            text.pop_back();
    }
    return text;
}

std::string format_number(double x, int decimals, int extra)
{
    if (decimals < 0)
        return number_text(x, balanced_precision(extra < 0 ? 0 : extra));
    return number_text(x, fixed_precision(decimals));
}

std::string number_text(double x) { return format_number(x, -1, -1); }

namespace {
// The range from tab to carriage return covers the five control characters that count as white
// space in C.
std::string_view trim_leading(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    return text.substr(i);
}
}  // namespace

int leading_int(std::string_view text)
{
    text = trim_leading(text);
    // std::from_chars does not accept a leading plus sign.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    // Parsing in a wider type lets values beyond int be clamped: "3000000000" gives INT_MAX.
    // Trailing text is ignored, so "12abc" gives 12.
    long long value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        return (!text.empty() && text.front() == '-') ? INT_MIN : INT_MAX;
    if (result.ec != std::errc())
        return 0;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

double leading_double(std::string_view text)
{
    text = trim_leading(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        return value;
    if (result.ec != std::errc())
        return 0.0;
    return value;
}

}  // namespace Zel::geo2::wkt
