/*
 * Keeps a document's current length and angle unit and converts with them, using the rows of
 * LengthUnits.h and the angle table below. SetUnit matches a factor against the numbered units and
 * falls back to the user-defined one; the length and speed conversions then need only the stored
 * factor. Lengths and speeds are converted by way of metres and angles by way of degrees, so no
 * pair of units needs a factor of its own.
 */
#include "platform/units/SurveyUnits.h"

#include <cmath>

#include "platform/units/LengthUnits.h"

namespace Zel {

namespace {

// Ties the enum to the table: code 13 is the last survey row and 14 comes right after it. The
// order of the rows between is not checked here.
static_assert(UnitNauticalMiles == kSurveyLengthUnitCount && UnitUserDefined == kSurveyLengthUnitCount + 1);

constexpr const char* kUserAbbr = "usr";
constexpr const char* kUserShort = "USR";

// Only for codes 1 to 13, as the row is used without a null check. In the constants below a wrong
// code would stop the build.
constexpr double MetersPer(int code) { return SurveyLengthUnit(code)->toMeters; }
constexpr double kFoot = MetersPer(UnitInternationalFeet);
constexpr double kKph = MetersPer(UnitKilometers) / 3600.0;      // m/s per km/h
constexpr double kMph = MetersPer(UnitStatuteMiles) / 3600.0;    // m/s per mile per hour
constexpr double kKnot = MetersPer(UnitNauticalMiles) / 3600.0;  // m/s per knot
constexpr double kPi = 3.14159265358979323846;

struct AngleRow {
    const char* name;
    const char* abbr;
    double degrees;  // degrees per unit
};

// In the order of AngleUnitCode, since AngleOf takes row code - 1: code 2 gives the second row,
// Grads.
constexpr AngleRow kAngles[] = {
    {"Degrees", "\xC2\xB0", 1.0},     {"Grads", "gon", 0.9},
    {"Mils", "mil", 360.0 / 6400.0},  {"Radians", "rad", 180.0 / kPi},
    {"Arc Minutes", "'", 1.0 / 60.0}, {"Arc Seconds", "\"", 1.0 / 3600.0},
    {"Revolutions", "rev", 360.0},
};

const AngleRow* AngleOf(int code)
{
    if (code < AngDegrees || code > AngRevolutions)
        return nullptr;
    return &kAngles[code - 1];
}

}  // namespace

// Assigns a fresh object, so the reset values are the member initialisers in the header.
void SurveyUnits::UseLocalUnitDLL() { *this = SurveyUnits(); }

bool SurveyUnits::SetUnit(std::string_view name, double factorToMeters)
{
    // The finite test is needed besides the comparison: NaN <= 0.0 is false, so NaN would pass as
    // a factor.
    if (!std::isfinite(factorToMeters) || factorToMeters <= 0.0)
        return false;
    const int code = GetUnitConstant(factorToMeters);
    unit_ = code;
    if (code == UnitUserDefined) {
        // The name counts only here. With factor 0.3048 any name gives code 2, International Feet;
        // 0.5 matches no row and becomes the user unit.
        userName_ = std::string(name.substr(0, kMaxUnitNameLength));
        userFactor_ = factorToMeters;
        factor_ = factorToMeters;
    } else {
        // Takes the table's factor, not the nearly equal one passed in. The user name and factor
        // stay, so code 14 still answers with the unit last set.
        factor_ = MetersPer(code);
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
    if (const LengthUnit* unit = SurveyLengthUnit(code))
        return std::string(unit->name);
    return code == UnitUserDefined ? userName_ : std::string();
}

std::string SurveyUnits::GetUnitAbbr(int code) const
{
    if (const LengthUnit* unit = SurveyLengthUnit(code))
        return std::string(unit->abbreviation);
    return code == UnitUserDefined ? kUserAbbr : "";
}

std::string SurveyUnits::GetUnitShort(int code) const
{
    if (const LengthUnit* unit = SurveyLengthUnit(code))
        return std::string(unit->shortName);
    return code == UnitUserDefined ? kUserShort : "";
}

double SurveyUnits::GetConvToMeters(int code) const
{
    if (const LengthUnit* unit = SurveyLengthUnit(code))
        return unit->toMeters;
    // 0.0 marks an unknown code and must not be used as a divisor.
    return code == UnitUserDefined ? userFactor_ : 0.0;
}

int SurveyUnits::GetUnitConstant(double factorToMeters)
{
    // The closest rows, Indian and Sears feet, differ by about 1.3e-7 of their size, well above
    // the 1e-9 tolerance, so a factor matches one row at most.
    for (int code = 1; code <= kSurveyLengthUnitCount; ++code)
        if (CompareConvToMeters(factorToMeters, MetersPer(code)))
            return code;
    return UnitUserDefined;
}

bool SurveyUnits::CompareConvToMeters(double a, double b)
{
    // Also covers two equal infinities, whose difference is NaN and would fail the test below.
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

// The factor is never 0, as SetUnit refuses it. With yards current, 10 feet give 10 * 0.3048 /
// 0.9144 = 3.333.
double SurveyUnits::FeetToUnits(double feet) const { return feet * kFoot / factor_; }
double SurveyUnits::UnitsToFeet(double units) const { return units * factor_ / kFoot; }
// With metres current, 36 km/h give 36 * 1000 / 3600 = 10 m/s.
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
    // Returned as it is, without the rounding of a trip through degrees.
    if (code == AngRadians)
        return value;
    // An unknown code counts as degrees here, because AngUnitsToDegrees hands the value back: 180
    // gives 3.14159.
    return AngUnitsToDegrees(value, code) * (kPi / 180.0);
}

double SurveyUnits::RadiansToAngUnits(double radians, int code)
{
    if (code == AngRadians)
        return radians;
    return DegreesToAngUnits(radians * (180.0 / kPi), code);
}

}  // namespace Zel
