#include "platform/units/SurveyUnits.h"

#include <cmath>

namespace Zel {

namespace {

struct UnitRow {
    const char* name;
    const char* abbr;
    const char* shortName;
    double toMeters;
};

// Units 1 to 13; factors are the legal definitions of each unit.
constexpr UnitRow kUnits[] = {
    {"Meters", "m", "M", 1.0},
    {"International Feet", "ft", "FT", 0.3048},
    {"US Survey Feet", "ftUS", "USFT", 1200.0 / 3937.0},
    {"Clarke's Feet", "ftCla", "CLFT", 0.3047972654},
    {"Indian Feet", "ftInd", "INFT", 0.30479951},
    {"British Feet (Sears 1922)", "ftSe", "SEFT", 0.30479947153867626},
    {"Gold Coast Feet", "ftGC", "GCFT", 0.3047997101815088},
    {"Clarke's Links", "lkCla", "CLLK", 0.201166195164},
    {"Chains", "ch", "CH", 20.1168},
    {"Yards", "yd", "YD", 0.9144},
    {"Statute Miles", "mi", "MI", 1609.344},
    {"Kilometers", "km", "KM", 1000.0},
    {"Nautical Miles", "NM", "NM", 1852.0},
};
constexpr int kNumbered = static_cast<int>(sizeof(kUnits) / sizeof(kUnits[0]));
constexpr const char* kUserAbbr = "usr";
constexpr const char* kUserShort = "USR";

constexpr double kFoot = 0.3048;
constexpr double kKph = 1000.0 / 3600.0;       // m/s per km/h
constexpr double kMph = 1609.344 / 3600.0;     // m/s per mile per hour
constexpr double kKnot = 1852.0 / 3600.0;      // m/s per knot
constexpr double kPi = 3.14159265358979323846;

struct AngleRow {
    const char* name;
    const char* abbr;
    double degrees; // degrees per unit
};

constexpr AngleRow kAngles[] = {
    {"Degrees", "\xC2\xB0", 1.0},
    {"Grads", "gon", 0.9},
    {"Mils", "mil", 360.0 / 6400.0},
    {"Radians", "rad", 180.0 / kPi},
    {"Arc Minutes", "'", 1.0 / 60.0},
    {"Arc Seconds", "\"", 1.0 / 3600.0},
    {"Revolutions", "rev", 360.0},
};

const AngleRow* AngleOf(int code)
{
    if (code < AngDegrees || code > AngRevolutions)
        return nullptr;
    return &kAngles[code - 1];
}

} // namespace

void SurveyUnits::UseLocalUnitDLL()
{
    *this = SurveyUnits();
}

bool SurveyUnits::SetUnit(std::string_view name, double factorToMeters)
{
    if (!std::isfinite(factorToMeters) || factorToMeters <= 0.0)
        return false;
    const int code = GetUnitConstant(factorToMeters);
    unit_ = code;
    if (code == UnitUserDefined) {
        userName_ = std::string(name.substr(0, kMaxUnitNameLength));
        userFactor_ = factorToMeters;
        factor_ = factorToMeters;
    } else {
        factor_ = kUnits[code - 1].toMeters;
    }
    return true;
}

bool SurveyUnits::SetAngUnit(int code)
{
    if (!AngleOf(code))
        return false;
    angUnit_ = code;
    return true;
}

std::string SurveyUnits::GetUnitName() const { return GetUnitName(unit_); }
std::string SurveyUnits::GetUnitAbbr() const { return GetUnitAbbr(unit_); }

std::string SurveyUnits::GetUnitName(int code) const
{
    if (code >= 1 && code <= kNumbered)
        return kUnits[code - 1].name;
    return code == UnitUserDefined ? userName_ : std::string();
}

std::string SurveyUnits::GetUnitAbbr(int code) const
{
    if (code >= 1 && code <= kNumbered)
        return kUnits[code - 1].abbr;
    return code == UnitUserDefined ? kUserAbbr : "";
}

std::string SurveyUnits::GetUnitShort(int code) const
{
    if (code >= 1 && code <= kNumbered)
        return kUnits[code - 1].shortName;
    return code == UnitUserDefined ? kUserShort : "";
}

double SurveyUnits::GetConvToMeters(int code) const
{
    if (code >= 1 && code <= kNumbered)
        return kUnits[code - 1].toMeters;
    return code == UnitUserDefined ? userFactor_ : 0.0;
}

int SurveyUnits::GetUnitConstant(double factorToMeters)
{
    for (int i = 0; i < kNumbered; ++i)
        if (CompareConvToMeters(factorToMeters, kUnits[i].toMeters))
            return i + 1;
    return UnitUserDefined;
}

bool SurveyUnits::CompareConvToMeters(double a, double b)
{
    if (a == b)
        return true;
    const double scale = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(a - b) <= 1e-9 * scale;
}

std::string SurveyUnits::GetAngUnitName(int code)
{
    const AngleRow* row = AngleOf(code);
    return row ? row->name : "";
}

std::string SurveyUnits::GetAngUnitAbbr(int code)
{
    const AngleRow* row = AngleOf(code);
    return row ? row->abbr : "";
}

double SurveyUnits::FeetToUnits(double feet) const { return feet * kFoot / factor_; }
double SurveyUnits::UnitsToFeet(double units) const { return units * factor_ / kFoot; }
double SurveyUnits::KphToUnits(double kph) const { return kph * kKph / factor_; }
double SurveyUnits::UnitsToKph(double units) const { return units * factor_ / kKph; }
double SurveyUnits::MphToUnits(double mph) const { return mph * kMph / factor_; }
double SurveyUnits::UnitsToMph(double units) const { return units * factor_ / kMph; }
double SurveyUnits::KnotsToUnits(double knots) const { return knots * kKnot / factor_; }
double SurveyUnits::UnitsToKnots(double units) const { return units * factor_ / kKnot; }

double SurveyUnits::AngUnitsToDegrees(double value, int code)
{
    const AngleRow* row = AngleOf(code);
    return row ? value * row->degrees : value;
}

double SurveyUnits::DegreesToAngUnits(double degrees, int code)
{
    const AngleRow* row = AngleOf(code);
    return row ? degrees / row->degrees : degrees;
}

double SurveyUnits::AngUnitsToRadians(double value, int code)
{
    if (code == AngRadians)
        return value;
    return AngUnitsToDegrees(value, code) * (kPi / 180.0);
}

double SurveyUnits::RadiansToAngUnits(double radians, int code)
{
    if (code == AngRadians)
        return radians;
    return DegreesToAngUnits(radians * (180.0 / kPi), code);
}

} // namespace Zel
