#pragma once
// Number and text forms of the pane's rows.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace Zel::Views {

// The text without leading and trailing blanks and tabs.
inline std::string Trim(const std::string& s)
{
    std::size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t'))
        ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t'))
        --b;
    return s.substr(a, b - a);
}

// The text without trailing blanks (tabs kept).
inline std::string TrimRightBlanks(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// The text without leading blanks (tabs kept).
inline std::string TrimLeftBlanks(const std::string& s)
{
    std::size_t a = 0;
    while (a < s.size() && s[a] == ' ')
        ++a;
    return s.substr(a);
}

// printf "%W.Dlf %s" under the C locale's decimal point, trimmed; a value that rounds to
// zero is shown without a sign.
inline std::string FormatNumber(double v, int width, int decimals, const std::string& unit)
{
    decimals = std::clamp(decimals, 0, 20);
    width = std::clamp(width, 0, 40);
    if (std::fabs(v) < 0.5 * std::pow(10.0, -decimals))
        v = 0.0;
    char buf[400];
    std::snprintf(buf, sizeof buf, "%*.*f %s", width, decimals, v, unit.c_str());
    return Trim(buf);
}

}  // namespace Zel::Views
