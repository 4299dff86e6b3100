#pragma once

// Text pieces shared by the EPSG WKT builders.

#include <cstdio>
#include <string>

#include "geodesy-lib/definitions/TextHelpers.h"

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

inline std::string trimmed(const std::string& text) { return text::trim_blanks(text); }

}  // namespace Zel::geo2::epsg_text
