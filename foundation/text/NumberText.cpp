// Numbers as texts: trailing zeros, number tests and extraction, binary and hexadecimal.
#include "foundation/text/TextFormats.h"

#include "foundation/misc/CheckedCast.h"
#include "foundation/text/StringFunctions.h"
#include "foundation/text/TextScanning.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <optional>

// Only removes zeros, never adds them: "1.5" with a minimum of 3 stays "1.5".
void TrimTrailingZeros(std::string& text, int32_t minimumDecimals, char separator)
{
    // Falls back to "." when the text does not contain the separator asked for; a text with
    // neither is a whole number, whose zeros must stay.
    std::size_t point = text.rfind(separator);
    if (point == std::string::npos)
        point = text.rfind('.');
    if (point == std::string::npos)
        return;
    // The end of the part that must stay. For "2.500" and a minimum of 1 this is just after the
    // "5". The point itself is kept too: "3.000" with a minimum of 0 becomes "3.".
    const std::size_t keep = point + 1 + static_cast<std::size_t>(std::max(minimumDecimals, 0));
    std::size_t end = text.size();
    while (end > keep && end > point + 1 && text[end - 1] == '0')
        --end;
    text.resize(end);
}

std::string FormatDoubleTrimZeros(double value, int32_t minimumDecimals)
{
    // Ten decimals are printed and then cut back: 0.1 with a minimum of 2 goes from "0.1000000000"
    // to "0.10".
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
    // Adds one decimal at a time until the text reads back as the same float: 1111.111f stops at
    // three. strtod and printf follow the same C locale, so they agree on the decimal point. At
    // six decimals the loop ends even without a match.
    while (decimals < kDecimals && static_cast<float>(std::strtod(text.c_str(), nullptr)) != value)
        text = FormatString("%.*lf", ++decimals, static_cast<double>(value));
    // With no decimals printf writes no point, and the zeros appended next would turn "5" into
    // "5000000".
    if (decimals == 0)
        text += '.';
    text.append(static_cast<std::size_t>(kDecimals - decimals), '0');
    TrimTrailingZeros(text, minimumDecimals, '.');
    return text;
}

namespace {

char CurrentDecimalPoint()
{
    // The decimal point of the C library's current locale, reduced to its first byte.
    const std::lconv* conventions = std::localeconv();
    return conventions && conventions->decimal_point && *conventions->decimal_point ? *conventions->decimal_point : '.';
}

}  // namespace

bool IsNumber(const char* text) { return text && IsNumber(std::string(text)); }

bool IsNumber(const std::string& text)
{
    const std::string t = TrimWhiteSpace(text);
    if (t.empty())
        return false;
    const char point = CurrentDecimalPoint();
    int points = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (text_formats::IsDigit(c))
            continue;
        // The point is the locale's: where that is a comma, "1,5" passes and "1.5" does not.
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

// Reads the first number inside a text: "x=-12.5 m" gives -12.5. `value` is left alone when the
// result is false.
bool ExtractNumber(const std::string& text, double& value)
{
    if (text.size() == 1) {
        if (!text_formats::IsDigit(text[0]))
            return false;
        value = text[0] - '0';
        return true;
    }
    std::size_t start = std::string::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text_formats::IsDigit(text[i])) {
            // A minus counts only when it stands directly before the first digit.
            start = (i > 0 && text[i - 1] == '-') ? i - 1 : i;
            break;
        }
    }
    if (start == std::string::npos)
        return false;
    const char point = CurrentDecimalPoint();
    std::string run(1, text[start]);
    // The locale's point is rewritten as ".", the only one from_chars knows. A second point may
    // enter the run, but parsing stops there: "1.2.3" gives 1.2.
    for (std::size_t i = start + 1; i < text.size() && (text_formats::IsDigit(text[i]) || text[i] == point); ++i)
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
    // Two digits before the point, the decimals, and the point itself if there are any; shorter
    // rests are padded with zeros.
    const int width = n + 2 + (n > 0 ? 1 : 0);
    const double scale = std::pow(10.0, n);
    // Metres rounded to the decimals first, so that they never show 100.
    const double units = std::floor(std::fabs(value) * 1000.0 * scale + 0.5);
    const double perHundred = 100.0 * scale;
    // Splitting the rounded units carries properly: 0.99999 with one decimal is 10000 units, so
    // "10+00.0".
    const double hundreds = std::floor(units / perHundred);
    const double metres = (units - hundreds * perHundred) / scale;
    const bool negative = value < 0.0;
    // The doubled percent signs survive this first pass; for one decimal the result is
    // "%.0f%c%04.1lf".
    const std::string format = FormatString("%%.0f%%c%%0%d.%dlf", width, n);
    // Zero hundreds are not negated, which would print "-0": -0.05 gives "0-50.0" with one
    // decimal.
    const double lead = negative && hundreds != 0.0 ? -hundreds : hundreds;
    return FormatString(format.c_str(), lead, negative ? '-' : '+', metres);
}

std::string IntToBinaryString(uint32_t value)
{
    if (value == 0)
        return "0";
    std::string digits;
    // Takes the lowest bit first and puts each digit in front: 6 yields 0, 1, 1 and so "110".
    for (; value; value >>= 1)
        digits.insert(digits.begin(), static_cast<char>('0' + (value & 1)));
    return digits;
}

uint32_t HexToInt(const std::string& text)
{
    uint32_t value = 0;
    // Stops at the first character that is no hexadecimal digit, and expects no "0x" prefix.
    // `value` stays 0 when nothing can be read or the number exceeds 32 bits.
    std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return value;
}

std::string FormatWithParentheses(const std::string& text, const char* detail)
{
    // Only a null detail drops the parentheses; an empty one gives "text ()".
    return detail ? FormatString("%s (%s)", text.c_str(), detail) : text;
}
