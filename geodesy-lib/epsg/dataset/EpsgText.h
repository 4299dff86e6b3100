#pragma once

// Text pieces shared by the EPSG WKT builders.

#include <cstdio>
#include <string>

namespace Zel::geo2::epsg_text {

// WKT quoting: an embedded quote is doubled.
inline std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

// A number with 15 significant digits, without trailing zeros.
inline std::string number(double x)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.15g", x);
    return buffer;
}

// The text without blanks (space, tab, line ends) at either end.
inline std::string trimmed(const std::string& text)
{
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && blank(text[b]))
        ++b;
    while (e > b && blank(text[e - 1]))
        --e;
    return text.substr(b, e - b);
}

}  // namespace Zel::geo2::epsg_text
