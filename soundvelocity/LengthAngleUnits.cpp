#include "soundvelocity/LengthAngleUnits.h"

#include <cmath>

namespace {

struct UnitRow {
    const char* name;
    const char* abbreviation;
    const char* plural;
    double factor;
};

constexpr UnitRow kLength[] = {
    {"Meters", "m", "meters", 1.0},
    {"International Feet", "ft", "feet", 0.3048},
    {"International Yards", "yd", "yards", 0.9144},
    {"US Survey Feet", "ftUS", "US feet", 0.304800609601219},
    {"Links", "lk", "links", 0.201168},
    {"Fathoms", "fm", "fathoms", 1.8288},
    {"Rods", "rd", "rods", 5.0292},
    {"Chains", "ch", "chains", 20.1168},
    {"Furlongs", "fur", "furlongs", 201.168},
    {"Cables", "cbl", "cables", 219.456},
    {"International Miles", "mi", "miles", 1609.344},
    {"US Survey Miles", "miUS", "US miles", 1609.347218694437},
    {"Nautical Miles", "NM", "N Miles", 1852.0},
    {"User Defined", "user", "user", 1.0},
};

constexpr UnitRow kAngle[] = {
    {"Degrees", "\xC2\xB0", "degrees", 1.0},
    {"Grads", "gon", "grads", 0.9},
    {"Mils", "mil", "mils", 0.05625},
    {"Radians", "rad", "radians", 57.29577951308232},
    {"Arc Minutes", "'", "arcmins", 0.016666666666666666},
    {"Arc Seconds", "\"", "arcsecs", 0.0002777777777777778},
    {"Revolutions", "r", "rev", 360.0},
    {"User Defined", "user", "user", 1.0},
};

constexpr UnitRow kUnknown = {"??", "??", "??", 1.0};
constexpr double kRho = 57.29577951308232;
constexpr double kFoot = 0.3048;
constexpr double kUsFoot = 0.304800609601219;
constexpr double kMatch = 1e-9;

const UnitRow& LengthRow(int code) { return code >= 1 && code <= 14 ? kLength[code - 1] : kUnknown; }

const UnitRow& AngleRow(int code) { return code >= 1 && code <= 8 ? kAngle[code - 1] : kUnknown; }

}  // namespace

CLengthAngleUnits::CLengthAngleUnits() : CLengthAngleUnits(LengthMeters, AngleDegrees) {}

CLengthAngleUnits::CLengthAngleUnits(int lengthCode) : CLengthAngleUnits(lengthCode, AngleDegrees) {}

CLengthAngleUnits::CLengthAngleUnits(int lengthCode, int angleCode)
{
    SetLengthUnit(lengthCode);
    SetAngleUnit(angleCode);
}

CLengthAngleUnits::CLengthAngleUnits(double lengthFactor)
{
    SetLengthUnit(LengthUnitName(LengthCodeOf(lengthFactor)), lengthFactor);
    SetAngleUnit(AngleDegrees);
}

CLengthAngleUnits::CLengthAngleUnits(double lengthFactor, double angleFactor)
{
    SetLengthUnit(LengthUnitName(LengthCodeOf(lengthFactor)), lengthFactor);
    SetAngleUnit(AngleUnitName(AngleCodeOf(angleFactor)), angleFactor);
}

void CLengthAngleUnits::SetLengthUnit(int code)
{
    m_lengthName = LengthUnitName(code);
    if (code >= 1 && code <= 13)
        m_lengthFactor = LengthFactorOf(code);
    else if (code != LengthUserDefined)
        m_lengthFactor = 1.0;
    m_lengthCode = code;
}

void CLengthAngleUnits::SetLengthUnit(const std::string& name, double factor)
{
    m_lengthName = name;
    m_lengthFactor = factor;
    m_lengthCode = LengthCodeOf(factor);
}

double CLengthAngleUnits::GetLengthFactor(int code) const
{
    if (code == LengthUserDefined)
        return m_lengthFactor;
    return LengthFactorOf(code);
}

void CLengthAngleUnits::SetAngleUnit(int code)
{
    m_angleName = AngleUnitName(code);
    m_angleFactor = AngleFactorOf(code);
    m_angleCode = code;
}

void CLengthAngleUnits::SetAngleUnit(const std::string& name, double factor)
{
    m_angleName = name;
    m_angleFactor = factor;
    m_angleCode = AngleCodeOf(factor);
}

std::string CLengthAngleUnits::GetChainageLabel(bool kilometres) const
{
    switch (m_lengthCode) {
    case LengthMeters: return kilometres ? "KP" : "MP";
    case LengthInternationalFeet: return "ft";
    case LengthUsSurveyFeet: return "ftUS";
    default: return "UP";
    }
}

double CLengthAngleUnits::GetChainageValue(double value, bool kilometres) const
{
    return m_lengthCode == LengthMeters && kilometres ? value * 0.001 : value;
}

std::string CLengthAngleUnits::LengthUnitName(int code) { return LengthRow(code).name; }
std::string CLengthAngleUnits::LengthUnitAbbreviation(int code) { return LengthRow(code).abbreviation; }
std::string CLengthAngleUnits::LengthUnitPluralName(int code) { return LengthRow(code).plural; }
std::string CLengthAngleUnits::AngleUnitName(int code) { return AngleRow(code).name; }
std::string CLengthAngleUnits::AngleUnitAbbreviation(int code) { return AngleRow(code).abbreviation; }
std::string CLengthAngleUnits::AngleUnitPluralName(int code) { return AngleRow(code).plural; }

double CLengthAngleUnits::LengthFactorOf(int code) { return code >= 1 && code <= 13 ? kLength[code - 1].factor : 1.0; }

int CLengthAngleUnits::LengthCodeOf(double factor)
{
    for (int code = 1; code <= 14; ++code)
        if (std::fabs(kLength[code - 1].factor - factor) < kMatch)
            return code;
    return LengthUserDefined;
}

double CLengthAngleUnits::AngleFactorOf(int code) { return code >= 1 && code <= 7 ? kAngle[code - 1].factor : 1.0; }

int CLengthAngleUnits::AngleCodeOf(double factor)
{
    for (int code = 1; code <= 8; ++code)
        if (std::fabs(kAngle[code - 1].factor - factor) < kMatch)
            return code;
    return AngleUserDefined;
}

std::string CLengthAngleUnits::DegreeSymbol() { return AngleUnitAbbreviation(AngleDegrees); }
std::string CLengthAngleUnits::MinuteSymbol() { return AngleUnitAbbreviation(AngleArcMinutes); }
std::string CLengthAngleUnits::SecondSymbol() { return AngleUnitAbbreviation(AngleArcSeconds); }

#define TAMSORA_IN_PLACE(name)                                                                                         \
    void CLengthAngleUnits::name(double* x) const                                                                      \
    {                                                                                                                  \
        if (x != nullptr)                                                                                              \
            *x = name(*x);                                                                                             \
    }

double CLengthAngleUnits::MetresToUnits(double x) const { return x / m_lengthFactor; }
double CLengthAngleUnits::FeetToUnits(double x) const { return x * kFoot / m_lengthFactor; }
double CLengthAngleUnits::UsFeetToUnits(double x) const { return x * kUsFoot / m_lengthFactor; }
double CLengthAngleUnits::NauticalMilesToUnits(double x) const { return x * 1852.0 / m_lengthFactor; }
double CLengthAngleUnits::KnotsToUnitsPerSecond(double x) const { return x * 1852.0 / 3600.0 / m_lengthFactor; }
double CLengthAngleUnits::MilesPerHourToUnitsPerSecond(double x) const
{
    return x * 1609.344 / 3600.0 / m_lengthFactor;
}
double CLengthAngleUnits::KilometresPerHourToUnitsPerSecond(double x) const { return x / 3.6 / m_lengthFactor; }
double CLengthAngleUnits::UnitsToMetres(double x) const { return m_lengthFactor * x; }
double CLengthAngleUnits::UnitsToFeet(double x) const { return m_lengthFactor * x / kFoot; }
double CLengthAngleUnits::UnitsToUsFeet(double x) const { return m_lengthFactor * x / kUsFoot; }
double CLengthAngleUnits::UnitsPerSecondToKnots(double x) const { return m_lengthFactor * x * 3600.0 / 1852.0; }
double CLengthAngleUnits::UnitsPerSecondToMilesPerHour(double x) const
{
    return m_lengthFactor * x * 3600.0 / 1609.344;
}
double CLengthAngleUnits::UnitsPerSecondToKilometresPerHour(double x) const { return m_lengthFactor * x * 3.6; }
TAMSORA_IN_PLACE(MetresToUnits)
TAMSORA_IN_PLACE(FeetToUnits)
TAMSORA_IN_PLACE(UsFeetToUnits)
TAMSORA_IN_PLACE(NauticalMilesToUnits)
TAMSORA_IN_PLACE(UnitsToMetres)
TAMSORA_IN_PLACE(UnitsToFeet)
TAMSORA_IN_PLACE(UnitsToUsFeet)
#undef TAMSORA_IN_PLACE

double CLengthAngleUnits::AngleToDegrees(double x, int code) { return x * AngleFactorOf(code); }
double CLengthAngleUnits::AngleToRadians(double x, int code) { return x * AngleFactorOf(code) / kRho; }
double CLengthAngleUnits::DegreesToAngle(double x, int code) { return x / AngleFactorOf(code); }
double CLengthAngleUnits::RadiansToAngle(double x, int code) { return x * kRho / AngleFactorOf(code); }
double CLengthAngleUnits::DegreesToRadians(double x) { return x / kRho; }
double CLengthAngleUnits::RadiansToDegrees(double x) { return x * kRho; }
double CLengthAngleUnits::DegreesPerSecondToRpm(double x) { return x * 60.0 / 360.0; }
double CLengthAngleUnits::RpmToDegreesPerSecond(double x) { return 360.0 * x / 60.0; }

void CLengthAngleUnits::AngleToDegrees(double* x, int code)
{
    if (x)
        *x = AngleToDegrees(*x, code);
}
void CLengthAngleUnits::AngleToRadians(double* x, int code)
{
    if (x)
        *x = AngleToRadians(*x, code);
}
void CLengthAngleUnits::DegreesToAngle(double* x, int code)
{
    if (x)
        *x = DegreesToAngle(*x, code);
}
void CLengthAngleUnits::RadiansToAngle(double* x, int code)
{
    if (x)
        *x = RadiansToAngle(*x, code);
}
void CLengthAngleUnits::DegreesToRadians(double* x)
{
    if (x)
        *x = DegreesToRadians(*x);
}
void CLengthAngleUnits::RadiansToDegrees(double* x)
{
    if (x)
        *x = RadiansToDegrees(*x);
}

double ToIpts68(double t90) { return t90 * 1.00024; }
