#pragma once
// The length units of the suite, one row each: the numbered survey units 1 to
// 13 first, in code order (SurveyUnits), then the further units of the
// geodesy library. Factors are the legal definitions of the units, in metres.
#include <string_view>

namespace Zel {

struct LengthUnit {
    std::string_view name;  // survey unit name; empty for units that are no survey unit
    std::string_view abbreviation;
    std::string_view shortName;  // survey unit short code
    std::string_view epsgName;   // empty without an EPSG code
    int epsgCode;                // 0 when not known
    double toMeters;
};

inline constexpr LengthUnit kLengthUnits[] = {
    {"Meters", "m", "M", "meter", 9001, 1.0},
    {"International Feet", "ft", "FT", "foot", 9002, 0.3048},
    {"US Survey Feet", "ftUS", "USFT", "US survey foot", 9003, 1200.0 / 3937.0},
    {"Clarke's Feet", "ftCla", "CLFT", "Clarke's foot", 9005, 0.3047972654},
    {"Indian Feet", "ftInd", "INFT", "", 0, 0.30479951},
    {"British Feet (Sears 1922)", "ftSe", "SEFT", "British foot (Sears 1922)", 9041, 0.30479947153867626},
    {"Gold Coast Feet", "ftGC", "GCFT", "Gold Coast foot", 9094, 0.3047997101815088},
    {"Clarke's Links", "lkCla", "CLLK", "Clarke's link", 9039, 0.201166195164},
    {"Chains", "ch", "CH", "chain", 9097, 20.1168},
    {"Yards", "yd", "YD", "yard", 9096, 0.9144},
    {"Statute Miles", "mi", "MI", "Statute mile", 9093, 1609.344},
    {"Kilometers", "km", "KM", "kilometre", 9036, 1000.0},
    {"Nautical Miles", "NM", "NM", "nautical mile", 9030, 1852.0},
    {"", "mm", "", "millimeter", 1025, 0.001},
    {"", "cm", "", "centimetre", 1033, 0.01},
    {"", "fm", "", "fathom", 9014, 1.8288},
    {"", "lk", "", "link", 9098, 0.201168},
};

// The survey units are the first rows.
inline constexpr int kSurveyLengthUnitCount = 13;

// The row of a survey unit code (1 to 13); null for other codes.
constexpr const LengthUnit* SurveyLengthUnit(int code)
{
    return code >= 1 && code <= kSurveyLengthUnitCount ? &kLengthUnits[code - 1] : nullptr;
}

// The row of an EPSG unit code; null when the table has none.
constexpr const LengthUnit* FindLengthUnitByEpsgCode(int code)
{
    for (const LengthUnit& unit : kLengthUnits)
        if (code != 0 && unit.epsgCode == code)
            return &unit;
    return nullptr;
}

}  // namespace Zel
