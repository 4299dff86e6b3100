#include "controls/core/SheetFields.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "foundation/charset/Charset.h"
#include "foundation/text/TextFormats.h"

namespace Zel::Controls {

namespace {


}  // namespace

std::optional<std::int32_t> ParseFieldInteger(const std::string& text)
{
    std::string t = TrimWhiteSpace(text);
    if (!t.empty() && t[0] == '+') {
        t.erase(0, 1);
        if (!t.empty() && t[0] == '-')
            return std::nullopt;
    }
    if (t.empty() || t[0] == '+')
        return std::nullopt;
    std::int32_t value = 0;
    const char* end = t.data() + t.size();
    const auto [ptr, ec] = std::from_chars(t.data(), end, value);
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

std::optional<double> ParseFieldReal(const std::string& text)
{
    std::string t = TrimWhiteSpace(text);
    if (!t.empty() && t[0] == '+') {
        t.erase(0, 1);
        if (!t.empty() && t[0] == '-')
            return std::nullopt;
    }
    if (t.empty() || t[0] == '+')
        return std::nullopt;
    double value = 0;
    const char* end = t.data() + t.size();
    const auto [ptr, ec] = std::from_chars(t.data(), end, value, std::chars_format::general);
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string FormatFieldReal(double value, int minimumDecimals, bool singlePrecision)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, singlePrecision ? "%.6f" : "%.10f", value);
    std::string s = buffer;
    const auto dot = s.find('.');
    if (dot == std::string::npos)
        return s;
    const std::size_t keep = dot + 1 + static_cast<std::size_t>(minimumDecimals > 0 ? minimumDecimals : 0);
    while (s.size() > keep && s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    return s;
}

std::string CutToFieldBytes(const std::string& text, std::size_t maxBytes)
{
    // Every character is one byte in Windows-1252 (one without a byte is stored as "?").
    const std::u32string chars = Utf8ToUtf32(text);
    std::u32string kept;
    for (char32_t c : chars) {
        if (kept.size() >= maxBytes)
            break;
        kept.push_back(c);
    }
    return Utf32ToUtf8(kept);
}

std::string IntegerFieldMessage() { return "Please enter an integer."; }
std::string RealFieldMessage() { return "Please enter a number."; }

std::string IntegerRangeMessage(std::int64_t low, std::int64_t high)
{
    return "Please enter an integer between " + std::to_string(low) + " and " + std::to_string(high) + ".";
}

std::string RealRangeMessage(double low, double high)
{
    return "Please enter a number between " + FormatFieldReal(low, 0) + " and " + FormatFieldReal(high, 0) + ".";
}

}  // namespace Zel::Controls
