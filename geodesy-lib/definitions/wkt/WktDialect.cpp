#include "geodesy-lib/definitions/wkt/WktDialect.h"

#include "geodesy-lib/definitions/wkt/WktReading.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <string_view>

namespace Zel::geo2::wkt {

namespace {

struct coded_name {
    int code;
    std::string_view name;
};

// The grid file formats the library knows by name.
constexpr std::array<coded_name, 21> format_names{{
    {0, "lldlld"},   {1, "lllldd"},  {2, "ife"},      {3, "ngs"},      {4, "nga"},     {5, "nrcan"},
    {6, "ntv2"},     {7, "dsbb"},    {8, "nadcon"},   {9, "gtx"},      {10, "eednnd"}, {11, "eenndd"},
    {12, "llhdata"}, {13, "ausgeoid"}, {14, "lldign"}, {15, "dsaa"},   {16, "enhdata"}, {17, "ostn02"},
    {18, "osgm02"},  {19, "pro"},    {20, "zgf"},
}};

constexpr std::array<coded_name, 4> interpolation_names{{{0, "bilinear"}, {1, "spline"}, {2, "pro"}, {3, "tin"}}};

template <std::size_t N>
std::string name_of(const std::array<coded_name, N>& table, int code)
{
    for (const coded_name& e : table)
        if (e.code == code)
            return std::string(e.name);
    return std::string();
}

template <std::size_t N>
int code_of(const std::array<coded_name, N>& table, const std::string& name)
{
    const std::string wanted = lower_ascii(name);
    for (const coded_name& e : table)
        if (e.name == wanted)
            return e.code;
    return -1;
}

}  // namespace

std::string escape_quotes(const std::string& text)
{
    if (text.find('"') == std::string::npos)
        return text;
    std::string out;
    out.reserve(text.size() + 4);
    for (char c : text) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out;
}

std::string unescape_quotes(const std::string& text)
{
    if (text.find("\"\"") == std::string::npos)
        return text;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"')
            ++i;
    }
    return out;
}

unit_of_measure select_unit(const unit_of_measure& candidate, const unit_of_measure& fallback)
{
    if (candidate.factor > factor_tolerance && !candidate.name().empty())
        return candidate;
    return fallback;
}

std::string grid_format_name(int code)
{
    return name_of(format_names, code);
}

int grid_format_code(const std::string& name)
{
    return code_of(format_names, name);
}

std::string interpolation_method_name(int code)
{
    return name_of(interpolation_names, code);
}

int interpolation_method_code(const std::string& name)
{
    return code_of(interpolation_names, name);
}

std::string local_iso_timestamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local))
        throw std::runtime_error("could not convert calendar time to local time");
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

}  // namespace Zel::geo2::wkt
