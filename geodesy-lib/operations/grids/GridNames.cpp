#include "geodesy-lib/operations/grids/GridNames.h"

#include "geodesy-lib/definitions/TextHelpers.h"
#include "geodesy-lib/operations/grids/LibrarySettings.h"

#include <array>

namespace Zel::geo2 {

using text::equals_no_case;

grid_settings& current_grid_settings()
{
    static grid_settings values;
    return values;
}

void read_grid_settings()
{
    grid_settings& g = current_grid_settings();
    g.mask_value = get_setting_double("grid_mask_value", g.mask_value);
    g.max_value_m = get_setting_double("grid_max_value_m", g.max_value_m);
    g.default_accuracy_m = get_setting_double("grid_default_accuracy_m", g.default_accuracy_m);
    g.tin_link_distance_m = get_setting_double("tin_link_distance_m", g.tin_link_distance_m);
    g.tin_link_angle_deg = get_setting_double("tin_link_angle_deg", g.tin_link_angle_deg);
    g.geoid_layer_name = get_setting("geoid_layer_name", g.geoid_layer_name);
    g.area_layer_name = get_setting("area_layer_name", g.area_layer_name);
}

namespace {

constexpr std::array<const char*, 21> format_names = {
    "lldlld", "lllldd",  "ife",      "ngs",    "nga",  "nrcan",   "ntv2",   "dsbb",   "nadcon", "gtx", "eednnd",
    "eenndd", "llhdata", "ausgeoid", "lldign", "dsaa", "enhdata", "ostn02", "osgm02", "pro",    "zgf"};

struct code_name {
    int code;
    const char* name;
};

constexpr code_name model_kinds[] = {{1, "Geoid Model"},
                                     {11, "Geoid Height Model"},
                                     {12, "Height Correction Model"},
                                     {2, "Fixed Height Offset"},
                                     {3, "Grid Shift Model"}};

constexpr std::array<const char*, 5> unit_kind_names = {"radians", "degrees", "seconds", "metres", "units"};

}  // namespace

std::string grid_file_format_name(int code)
{
    return code >= 0 && code < static_cast<int>(format_names.size()) ? format_names[static_cast<std::size_t>(code)]
                                                                     : "";
}

int grid_file_format_from_name(const std::string& name)
{
    for (std::size_t i = 0; i < format_names.size(); ++i)
        if (equals_no_case(name, format_names[i]))
            return static_cast<int>(i);
    return -1;
}

std::string grid_model_kind_name(int code)
{
    for (const code_name& k : model_kinds)
        if (k.code == code)
            return k.name;
    return "default";
}

int grid_model_kind_from_name(const std::string& name)
{
    for (const code_name& k : model_kinds)
        if (equals_no_case(name, k.name))
            return k.code;
    return 0;
}

std::string interpolation_name(int code)
{
    switch (code) {
    case 0: return "bilinear";
    case 1: return "spline";
    case 2: return "tin";
    default: return "";
    }
}

int interpolation_from_name(const std::string& name)
{
    for (int code = 0; code < 3; ++code)
        if (equals_no_case(name, interpolation_name(code)))
            return code;
    return -1;
}

std::string shift_method_name(int code)
{
    switch (code) {
    case 0: return "grid_shift";
    case 1: return "tin_shift";
    default: return "";
    }
}

int shift_method_from_name(const std::string& name)
{
    for (const char* n : {"grid_shift", "bilinear", "spline"})
        if (equals_no_case(name, n))
            return 0;
    for (const char* n : {"tin_shift", "tin"})
        if (equals_no_case(name, n))
            return 1;
    return -1;
}

std::string grid_unit_kind_name(int code)
{
    return code >= 0 && code < static_cast<int>(unit_kind_names.size())
               ? unit_kind_names[static_cast<std::size_t>(code)]
               : "";
}

int grid_unit_kind_from_name(const std::string& name)
{
    static const code_name accepted[] = {{0, "radians"}, {1, "degrees"}, {2, "seconds"},
                                         {3, "meters"},  {3, "metres"},  {4, "units"}};
    for (const code_name& a : accepted)
        if (equals_no_case(name, a.name))
            return a.code;
    static const code_name builtin[] = {
        {0, "radian"}, {1, "degree"}, {2, "arc-second"}, {3, "metre"}, {4, "survey unit"}};
    for (int code = 0; code <= 4; ++code)
        if (equals_no_case(name, grid_unit_of_kind(code).name()) || equals_no_case(name, builtin[code].name))
            return code;
    return -1;
}

int grid_unit_kind_of_format(int format_code)
{
    switch (format_code) {
    case -1: return -1;
    case format_eednnd:
    case format_eenndd: return 3;
    case format_pro:
    case format_zgf: return 4;
    default: return 1;
    }
}

unit_of_measure grid_unit_of_kind(int unit_kind)
{
    switch (unit_kind) {
    case 0: return unit_of_measure::radian();
    case 1: return unit_of_measure::degree();
    case 2: return unit_of_measure::arcsecond();
    case 3: return unit_of_measure::meter();
    case 4: return unit_of_measure::survey_unit();
    default: return unit_of_measure(1.0, 0);
    }
}

int grid_unit_kind_of_unit(const unit_of_measure& unit)
{
    for (int code = 0; code <= 4; ++code)
        if (unit.equals(grid_unit_of_kind(code)))
            return code;
    return -1;
}

unit_of_measure linear_unit_or_metre(const unit_of_measure& unit)
{
    return unit.kind % 10 == unit_kind_length ? unit : unit_of_measure::meter();
}

bool is_tin_model_file(const std::string& path)
{
    if (path.empty())
        return false;
    auto ends_with = [&path](const std::string& suffix) {
        return path.size() >= suffix.size() && equals_no_case(path.substr(path.size() - suffix.size()), suffix);
    };
    return ends_with(".zgfvom") || ends_with(".pro");
}

}  // namespace Zel::geo2
