/*
 * Supplies free functions for copying grid shift settings, doubling and undoubling quotes,
 * choosing a unit and stamping the local time. They share no state; assigning a
 * grid_shift_description goes through the settings copy.
 */
#include "geodesy-lib/definitions/wkt/WktDialect.h"

#include "geodesy-lib/definitions/wkt/WktReading.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <string_view>

namespace Zel::geo2::wkt {

// Each cast assigns just that base part, and the remaining fields follow one by one. A field added
// to shift_grid has to be added here as well, or assignments will lose it.
void copy_grid_settings(shift_grid& to, const shift_grid& from)
{
    if (&to == &from)
        return;
    static_cast<authorized_status_item&>(to) = from;
    static_cast<method_item&>(to) = from;
    to.method = from.method;
    to.dimensions = from.dimensions;
    to.coordinate_kind = from.coordinate_kind;
    to.file_format = from.file_format;
    to.interpolation = from.interpolation;
    to.scales = from.scales;
    to.no_data = from.no_data;
    to.first_file = from.first_file;
    to.second_file = from.second_file;
    to.height_file = from.height_file;
}

grid_shift_description& grid_shift_description::operator=(const grid_shift_description& other)
{
    copy_grid_settings(grid, other.grid);
    grid_type = other.grid_type;
    geoid_file = other.geoid_file;
    return *this;
}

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

// Pairs are consumed from the left: three quotes in a row become two, and a lone quote stays as it
// is.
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

// A NaN factor fails the comparison and so selects the fallback.
unit_of_measure select_unit(const unit_of_measure& candidate, const unit_of_measure& fallback)
{
    if (candidate.factor > factor_tolerance && !candidate.name().empty())
        return candidate;
    return fallback;
}

std::string local_iso_timestamp()
{
    const std::time_t now = std::time(nullptr);
    // localtime_r fills this local buffer, so concurrent calls do not share a result.
    std::tm local{};
    if (!localtime_r(&now, &local))
        throw std::runtime_error("could not convert calendar time to local time");
    char text[80];  // room for any int of each field
    // tm_year counts from 1900 and tm_mon from 0, hence the two offsets.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

}  // namespace Zel::geo2::wkt
