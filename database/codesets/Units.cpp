/*
 * Answers questions about unit kinds from two constant tables, one for kinds and one for decimal
 * prefixes, and from one switch of factors. General conversions multiply by the factor of the
 * source kind and divide by that of the target kind. The length, speed and angle functions call
 * SurveyUnits directly instead and hand back values of a foreign kind unchanged. The display texts
 * take names from the kind table except where the caller's SurveyUnits supplies them, and prefixes
 * and suffixes are added around that result. Nothing here keeps changing state, so each result
 * depends on the arguments alone.
 */
#include "database/codesets/Units.h"
#include "database/codecs/HelmertParameters.h"

#include <cctype>
#include <cmath>

#include "foundation/geometry/NumericFunctions.h"

namespace {

constexpr const char* kDegreeSign = "\xC2\xB0";
constexpr const char* kMicroSign = "\xC2\xB5";
constexpr const char* kSuperTwo = "\xC2\xB2";
constexpr const char* kSuperThree = "\xC2\xB3";

// The symbol is a std::string because some rows join a UTF-8 constant to other text while the
// table is built; the names are plain literals and need no storage of their own.
struct KindRow {
    const char* name;
    std::string symbol;
};

const KindRow& KindRowOf(std::int32_t kind)
{
    // The row position is the UnitKind value: row 3 is "Degrees" because ukDegrees is 3. A new
    // kind must therefore be added at the same place in the enum and here, since a row put in the
    // middle shifts the texts of all later kinds.
    static const KindRow rows[] = {
        {"Meters", "m"},
        {"Feet", "ft"},
        {"Lanes", "ln"},
        {"Degrees", kDegreeSign},
        {"Grads", "gon"},
        {"Radians", "rad"},
        {"Arc Minutes", "'"},
        {"Arc Seconds", "\""},
        {"Seconds", "s"},
        {"Milliseconds", "ms"},
        {"Cycles", " "},
        {"Hertz", "Hz"},
        {"RPM", "rpm"},
        {"Tons / Meter^3", std::string("t/m") + kSuperThree},
        {"Tons", "ton"},
        {"Meters^3", std::string("m") + kSuperThree},
        {"Tesla", "T"},
        {"Degrees / Year", std::string(kDegreeSign) + "/y"},
        {"Degrees / Second", std::string(kDegreeSign) + "/s"},
        {"Units / Second", "su/s"},
        {"Meters / Second", "m/s"},
        {"Feet / Second", "ft/s"},
        {"Kilometers / Hour", "km/h"},
        {"Miles / Hour", "mi/h"},
        {"Knots", "kn"},
        {"Survey Unit", "su"},
        {"Other", " "},
        {"Bar", "bar"},
        {"Atm", "atm"},
        {"Psi", "psi"},
        {"Pascal", "Pa"},
        {"Meters / Second^2", std::string("m/s") + kSuperTwo},
        {"Microradians", std::string(kMicroSign) + "rad"},
        {"Percent", "%"},
        {"Parts-Per-Million", "ppm"},
        {"Parts-Per-Billion", "ppb"},
    };
    // Static like the rows, so the reference handed out stays valid after the return.
    static const KindRow unknown{"???", "?"};
    if (kind < 0 || kind >= static_cast<std::int32_t>(sizeof(rows) / sizeof(rows[0])))
        return unknown;
    return rows[kind];
}

struct PrefixRow {
    const char* name;
    const char* symbol;
    double factor;
};

// Indexed by UnitPrefix, so the order must follow that enum: index 3 is "Milli" with 0.001, index
// 9 is "Kilo" with 1000. PrefixFromFactor searches the same rows the other way round.
constexpr PrefixRow kPrefixes[] = {
    {"", "", 1.0},
    {"Deci", "d", 0.1},
    {"Centi", "c", 0.01},
    {"Milli", "m", 0.001},
    {"Micro", kMicroSign, 0.000001},
    {"Nano", "n", 1e-9},
    {"Pico", "p", 1e-12},
    {"Deca", "da", 10.0},
    {"Hecto", "h", 100.0},
    {"Kilo", "k", 1000.0},
    {"Mega", "M", 1000000.0},
    {"Giga", "G", 1e9},
    {"Tera", "T", 1e12},
};
constexpr std::int32_t kPrefixCount = static_cast<std::int32_t>(sizeof(kPrefixes) / sizeof(kPrefixes[0]));

// Null marks a number outside the table; each caller turns it into its own neutral result, a
// factor of 0 or an empty text.
const PrefixRow* PrefixOf(std::int32_t prefix)
{
    return prefix >= 0 && prefix < kPrefixCount ? &kPrefixes[prefix] : nullptr;
}

// Angle code of the unit library for the angle kinds 3 to 7; 0 for others.
int AngleCodeOf(std::int32_t kind)
{
    // Microradians have no case here and yield 0, which is why the angle conversions test for that
    // kind before they ask for a code.
    switch (kind) {
    case ukDegrees: return Zel::AngDegrees;
    case ukGrads: return Zel::AngGrads;
    case ukRadians: return Zel::AngRadians;
    case ukArcMinutes: return Zel::AngArcMinutes;
    case ukArcSeconds: return Zel::AngArcSeconds;
    default: return 0;
    }
}

}  // namespace

// --- Groups -------------------------------------------------------------------

bool IsLengthUnitKind(std::int32_t kind) { return kind == ukMeters || kind == ukFeet || kind == ukSurveyUnit; }
// The group tests from here on compare ranges and so rely on the enum keeping each group together:
// kinds 19 to 24 are the speeds. A kind inserted between the two ends would join the group without
// any change here.
bool IsSpeedUnitKind(std::int32_t kind) { return kind >= ukUnitsPerSecond && kind <= ukKnots; }
std::int32_t RotationUnitKind(std::int32_t rotationUnit)
{
    return rotationUnit == Zel::geo2::codecs::kRotationMicroradians ? ukMicroradians : ukArcSeconds;
}

bool IsAngleUnitKind(std::int32_t kind)
{
    // Microradians, kind 32, lie outside the run 3 to 7 of the other angle kinds and need their
    // own test.
    return (kind >= ukDegrees && kind <= ukArcSeconds) || kind == ukMicroradians;
}
bool IsPressureUnitKind(std::int32_t kind) { return kind >= ukBar && kind <= ukPascal; }
bool IsRatioUnitKind(std::int32_t kind) { return kind >= ukPercent && kind <= ukPartsPerBillion; }

// --- Factors and conversions ------------------------------------------------------

double GetDisplayUnitFactor(std::int32_t kind, const SurveyUnits& units)
{
    using S = SurveyUnits;
    // The other functions see 0 from the default branch as "no factor", so a new kind needs a case
    // here before it can be converted. Kinds without a scale of their own, such as ukOther, return
    // 1.0 and count as convertible.
    switch (kind) {
    case ukMeters: return units.MetersToUnits(1.0);
    case ukFeet: return units.FeetToUnits(1.0);
    case ukLanes: return 1.0;
    case ukDegrees: return S::AngUnitsToDegrees(1.0, Zel::AngDegrees);
    case ukGrads: return S::AngUnitsToDegrees(1.0, Zel::AngGrads);
    case ukRadians: return S::AngUnitsToDegrees(1.0, Zel::AngRadians);
    case ukArcMinutes: return S::AngUnitsToDegrees(1.0, Zel::AngArcMinutes);
    case ukArcSeconds: return S::AngUnitsToDegrees(1.0, Zel::AngArcSeconds);
    case ukSeconds: return 1.0;
    case ukMilliseconds: return 0.001;
    case ukCycles: return 1.0;
    case ukHertz: return 1.0;
    // One revolution per minute is 1/60 revolution per second, so the factor is 360 / 60 = 6
    // degrees per second.
    case ukRpm: return S::AngUnitsToDegrees(1.0 / 60.0, Zel::AngRevolutions);
    // A density has the volume below the line, hence the power -3. If one meter is 2 survey units,
    // a cubic meter holds 8 cubic units, so this factor is 0.125 while that of ukCubicMeters is 8.
    case ukTonsPerCubicMeter: return std::pow(units.MetersToUnits(1.0), -3.0);
    case ukTons: return 1.0;
    case ukCubicMeters: return std::pow(units.MetersToUnits(1.0), 3.0);
    case ukTesla: return 1.0;
    case ukDegreesPerYear: return S::AngUnitsToDegrees(3.168873850681143e-8, Zel::AngDegrees);
    case ukDegreesPerSecond: return S::AngUnitsToDegrees(1.0, Zel::AngDegrees);
    case ukUnitsPerSecond: return 1.0;
    case ukMetersPerSecond: return units.MetersToUnits(1.0);
    case ukFeetPerSecond: return units.FeetToUnits(1.0);
    case ukKilometersPerHour: return units.KphToUnits(1.0);
    case ukMilesPerHour: return units.MphToUnits(1.0);
    case ukKnots: return units.KnotsToUnits(1.0);
    case ukSurveyUnit: return 1.0;
    case ukOther: return 1.0;
    case ukBar: return 1.0;
    // Pressure factors are in bar, so 2 atm become 2.0265 bar.
    case ukAtm: return 1.01325;
    case ukPsi: return 0.06894757;
    case ukPascal: return 0.00001;
    case ukMetersPerSecondSquared: return units.MetersToUnits(1.0);
    case ukMicroradians: return S::AngUnitsToDegrees(0.000001, Zel::AngRadians);
    case ukPercent: return 0.01;
    case ukPartsPerMillion: return 0.000001;
    case ukPartsPerBillion: return 0.000000001;
    default: return 0.0;
    }
}

double GetUnitRatio(std::int32_t kindA, std::int32_t kindB, const SurveyUnits& units)
{
    // Equal kinds return before the factors are looked up, so two equal unknown kinds still give 1
    // and not 0.
    if (kindA == kindB)
        return 1.0;
    const double fa = GetDisplayUnitFactor(kindA, units);
    const double fb = GetDisplayUnitFactor(kindB, units);
    if (fa <= 0.0 || fb <= 0.0)
        return 0.0;
    // Example: percent to parts per million is 0.01 / 0.000001, about 10000. The dimensions are
    // not compared, so the caller must pass two kinds that belong together.
    return fa / fb;
}

double SafeRatio(double x, double y) { return x > 0.0 && y > 0.0 ? x / y : 0.0; }

double ConvertBetweenUnitKinds(double value, std::int32_t fromKind, std::int32_t toKind, const SurveyUnits& units)
{
    if (fromKind == toKind)
        return value;
    // Each side is skipped on its own when its factor is 0. Taking 5 from an unknown kind to
    // milliseconds leaves out the multiplication but still divides by 0.001 and gives 5000. With
    // both kinds known, 1 atm to psi is 1.01325 / 0.06894757, about 14.696.
    const double from = GetDisplayUnitFactor(fromKind, units);
    if (from != 0.0)
        value *= from;
    const double to = GetDisplayUnitFactor(toKind, units);
    if (to != 0.0)
        value /= to;
    return value;
}

double ToBaseUnits(double value, std::int32_t kind, const SurveyUnits& units)
{
    // An unknown kind has factor 0 and leaves the value as it is; FromBaseUnits does the same,
    // which also keeps it from dividing by zero. Example: 250 ms become 0.25 s here and 250 ms
    // again there.
    const double f = GetDisplayUnitFactor(kind, units);
    return f != 0.0 ? value * f : value;
}

double FromBaseUnits(double value, std::int32_t kind, const SurveyUnits& units)
{
    const double f = GetDisplayUnitFactor(kind, units);
    return f != 0.0 ? value / f : value;
}

double LengthToSurveyUnits(double value, std::int32_t kind, const SurveyUnits& units)
{
    // Only meters and feet are converted. ukSurveyUnit takes the default branch because such a
    // value is already in the stored unit; kinds that are not lengths pass through the same way.
    switch (kind) {
    case ukMeters: return units.MetersToUnits(value);
    case ukFeet: return units.FeetToUnits(value);
    default: return value;
    }
}

double LengthFromSurveyUnits(double value, std::int32_t kind, const SurveyUnits& units)
{
    switch (kind) {
    case ukMeters: return units.UnitsToMeters(value);
    case ukFeet: return units.UnitsToFeet(value);
    default: return value;
    }
}

double SpeedToSurveyUnits(double value, std::int32_t kind, const SurveyUnits& units)
{
    // Stored speeds are survey units per second. For meters and feet per second the time part
    // already fits, so the plain length conversion is enough; the hourly kinds and knots use
    // conversions that cover the time as well. ukUnitsPerSecond falls to the default and stays
    // unchanged.
    switch (kind) {
    case ukMetersPerSecond: return units.MetersToUnits(value);
    case ukFeetPerSecond: return units.FeetToUnits(value);
    case ukKilometersPerHour: return units.KphToUnits(value);
    case ukMilesPerHour: return units.MphToUnits(value);
    case ukKnots: return units.KnotsToUnits(value);
    default: return value;
    }
}

double SpeedFromSurveyUnits(double value, std::int32_t kind, const SurveyUnits& units)
{
    // Mirrors SpeedToSurveyUnits case by case; a kind added to one switch must be added to the
    // other, or a value will not survive the way there and back.
    switch (kind) {
    case ukMetersPerSecond: return units.UnitsToMeters(value);
    case ukFeetPerSecond: return units.UnitsToFeet(value);
    case ukKilometersPerHour: return units.UnitsToKph(value);
    case ukMilesPerHour: return units.UnitsToMph(value);
    case ukKnots: return units.UnitsToKnots(value);
    default: return value;
    }
}

double AngleToDegrees(double value, std::int32_t kind)
{
    // The value is converted as if it were radians and then scaled by one millionth, because
    // AngleCodeOf has no code for microradians. This test must stay ahead of the code lookup,
    // whose 0 would return the value unconverted.
    if (kind == ukMicroradians)
        return SurveyUnits::AngUnitsToDegrees(value, Zel::AngRadians) * 0.000001;
    if (kind == ukDegrees)
        return value;
    const int code = AngleCodeOf(kind);
    // Code 0 means that the kind is no angle, and the value comes back as given.
    return code ? SurveyUnits::AngUnitsToDegrees(value, code) : value;
}

double AngleFromDegrees(double value, std::int32_t kind)
{
    // The inverse of AngleToDegrees: the scale is a million here, since one radian makes 1000000
    // microradians.
    if (kind == ukMicroradians)
        return SurveyUnits::DegreesToAngUnits(value, Zel::AngRadians) * 1000000.0;
    if (kind == ukDegrees)
        return value;
    const int code = AngleCodeOf(kind);
    return code ? SurveyUnits::DegreesToAngUnits(value, code) : value;
}

double AngleToRadians(double value, std::int32_t kind)
{
    if (kind == ukMicroradians)
        return SurveyUnits::AngUnitsToRadians(value, Zel::AngRadians) * 0.000001;
    // Degrees have no shortcut here, unlike in AngleToDegrees, because they do need converting. A
    // kind that is no angle is returned as given and is not in radians afterwards.
    const int code = AngleCodeOf(kind);
    return code ? SurveyUnits::AngUnitsToRadians(value, code) : value;
}

double AngleFromRadians(double value, std::int32_t kind)
{
    if (kind == ukMicroradians)
        return SurveyUnits::RadiansToAngUnits(value, Zel::AngRadians) * 1000000.0;
    const int code = AngleCodeOf(kind);
    return code ? SurveyUnits::RadiansToAngUnits(value, code) : value;
}

double GetPrefixFactor(std::int32_t prefix)
{
    const PrefixRow* row = PrefixOf(prefix);
    // 0 tells an invalid prefix from upNone, whose factor is 1.
    return row ? row->factor : 0.0;
}

std::int32_t PrefixFromFactor(double factor)
{
    // The comparison is exact, so the factor should come from the same constants. 0.001 finds
    // upMilli, but 0.1 * 0.1 is slightly more than 0.01 in double arithmetic and finds nothing.
    // The result 0 stands both for a factor of 1 and for no match.
    for (std::int32_t i = 0; i < kPrefixCount; ++i)
        if (kPrefixes[i].factor == factor)
            return i;
    return 0;
}

// --- Unit-library codes ---------------------------------------------------------------

std::int32_t UnitKindFromUnitNumber(std::int32_t unitNumber, bool angle)
{
    // Length and angle numbers overlap, so the number alone is ambiguous and the flag picks the
    // numbering. Unlike LengthUnitFromUnitNumber, an unrecognised length number becomes ukOther
    // here and not the survey unit.
    if (!angle) {
        if (unitNumber == 1)
            return ukMeters;
        if (unitNumber == 2)
            return ukFeet;
        return ukOther;
    }
    switch (unitNumber) {
    case Zel::AngDegrees: return ukDegrees;
    case Zel::AngGrads: return ukGrads;
    case Zel::AngRadians: return ukRadians;
    case Zel::AngArcMinutes: return ukArcMinutes;
    case Zel::AngArcSeconds: return ukArcSeconds;
    default: return ukOther;
    }
}

std::int32_t GetUnitKindConstant(std::int32_t kind, const SurveyUnits& units)
{
    // Kinds of different dimensions share a constant, for example 1 for both meters and degrees,
    // so the result has meaning only to a caller that knows the dimension. The survey-unit kinds
    // have no fixed number and ask the units passed in.
    switch (kind) {
    case ukMeters:
    case ukDegrees:
    case ukDegreesPerSecond:
    case ukMetersPerSecond:
    case ukMetersPerSecondSquared: return 1;
    case ukFeet:
    case ukGrads:
    case ukFeetPerSecond: return 2;
    case ukRadians: return 4;
    case ukArcMinutes: return 5;
    case ukArcSeconds: return 6;
    case ukUnitsPerSecond:
    case ukSurveyUnit: return units.GetUnitConstant();
    case ukMilesPerHour: return 11;
    case ukKnots: return 13;
    default: return 14;
    }
}

std::int32_t LengthUnitFromUnitNumber(std::int32_t unitNumber)
{
    if (unitNumber == 1)
        return ukMeters;
    if (unitNumber == 2)
        return ukFeet;
    return ukSurveyUnit;
}

std::int32_t LengthUnitFromFactor(double factorToMeters, const SurveyUnits& units)
{
    // Tests for exact equality with the library's own factors for units 1 and 2. A factor that is
    // merely close counts as the survey unit; SameLengthUnitFactor leaves the comparison to the
    // library instead.
    if (factorToMeters == units.GetConvToMeters(1))
        return ukMeters;
    if (factorToMeters == units.GetConvToMeters(2))
        return ukFeet;
    return ukSurveyUnit;
}

bool SameLengthUnitFactor(double a, double b) { return SurveyUnits::CompareConvToMeters(a, b); }

std::int32_t UnitConstantFromFactor(double factorToMeters) { return SurveyUnits::GetUnitConstant(factorToMeters); }

std::string UnitNameFromFactor(double factorToMeters, const SurveyUnits& units)
{
    return units.GetUnitName(UnitConstantFromFactor(factorToMeters));
}

std::string UnitAbbreviationFromFactor(double factorToMeters, const SurveyUnits& units)
{
    return units.GetUnitAbbr(UnitConstantFromFactor(factorToMeters));
}

// --- Text forms -------------------------------------------------------------------

std::string GetUnitKindName(std::int32_t kind) { return KindRowOf(kind).name; }
std::string GetUnitSymbol(std::int32_t kind) { return KindRowOf(kind).symbol; }

std::string GetUnitDisplayName(std::int32_t kind, bool current, const SurveyUnits& units)
{
    // Meters and feet take their names from the unit library and not from the kind table, so these
    // can differ from GetUnitKindName.
    if (kind == ukMeters)
        return units.GetUnitName(1);
    if (kind == ukFeet)
        return units.GetUnitName(2);
    if (kind == ukOther)
        return "   ";
    if (kind < 0 || kind == ukSurveyUnit)
        return current ? units.GetUnitName() : "Survey Unit";
    if (kind == ukUnitsPerSecond)
        return current ? units.GetUnitName() + " / Second" : "Units / Second";
    return GetUnitKindName(kind);
}

std::string GetUnitDisplayAbbreviation(std::int32_t kind, bool current, const SurveyUnits& units)
{
    // Follows GetUnitDisplayName branch by branch; a special case added to one belongs in the
    // other, so that name and abbreviation describe the same unit.
    if (kind == ukMeters)
        return units.GetUnitAbbr(1);
    if (kind == ukFeet)
        return units.GetUnitAbbr(2);
    if (kind == ukOther)
        return " ";
    if (kind < 0 || kind == ukSurveyUnit)
        return current ? units.GetUnitAbbr() : "su";
    if (kind == ukUnitsPerSecond)
        return current ? units.GetUnitAbbr() + "/s" : "su/s";
    return GetUnitSymbol(kind);
}

std::string GetUnitDisplayNamePerSecond(std::int32_t kind, bool current, const SurveyUnits& units)
{
    // Speed kinds already carry their time part. Without this test ukKnots would become "Knots /
    // Second".
    if (IsSpeedUnitKind(kind))
        return GetUnitDisplayName(kind, current, units);
    return UnitPerSecondName(GetUnitDisplayName(kind, current, units));
}

std::string GetUnitAbbreviationPerSecond(std::int32_t kind, bool current, const SurveyUnits& units)
{
    if (IsSpeedUnitKind(kind))
        return GetUnitDisplayAbbreviation(kind, current, units);
    return UnitPerSecondAbbreviation(GetUnitDisplayAbbreviation(kind, current, units));
}

std::string UnitPerSecondName(const std::string& text) { return text + " / Second"; }
std::string UnitPerSecondAbbreviation(const std::string& text) { return text + "/s"; }
std::string UnitSquaredName(const std::string& text) { return text + " Squared"; }
std::string AppendSquaredSymbol(const std::string& text) { return text + Utf8ToText(kSuperTwo); }
std::string UnitCubedName(const std::string& text) { return text + " Cubed"; }
std::string AppendCubedSymbol(const std::string& text) { return text + Utf8ToText(kSuperThree); }

std::string GetPrefixName(std::int32_t prefix)
{
    const PrefixRow* row = PrefixOf(prefix);
    return row ? row->name : "";
}

std::string GetPrefixSymbol(std::int32_t prefix)
{
    const PrefixRow* row = PrefixOf(prefix);
    return row ? row->symbol : "";
}

namespace {
std::string Compacted(std::string text)
{
    std::string out;
    out.reserve(text.size());
    // The cast to unsigned char is needed because bytes of UTF-8 signs can be negative as char,
    // and std::tolower is undefined for such values. Example: "Kilo" and "Hertz" give "KiloHertz"
    // and, compacted, "kilohertz".
    for (char c : text)
        if (c != ' ')
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

std::string GetPrefixedUnitName(std::int32_t prefix, std::int32_t kind, bool compact, const SurveyUnits& units)
{
    // Passing false for `current` gives the neutral "Survey Unit" texts, so the result does not
    // name the unit in use.
    std::string text = GetPrefixName(prefix) + GetUnitDisplayName(kind, false, units);
    return compact ? Compacted(std::move(text)) : text;
}

std::string GetPrefixedUnitAbbreviation(std::int32_t prefix, std::int32_t kind, bool compact, const SurveyUnits& units)
{
    std::string text = GetPrefixSymbol(prefix) + GetUnitDisplayAbbreviation(kind, false, units);
    return compact ? Compacted(std::move(text)) : text;
}

std::string Utf8ToText(const std::string& utf8) { return utf8; }

// --- Value conversions ------------------------------------------------------------------

double DegreesToRadians(double degrees) { return degrees * kDegreesToRadians; }
double RadiansToDegrees(double radians) { return radians * kRadiansToDegrees; }

void DegreesToRadians(double& a, double& b)
{
    a *= kDegreesToRadians;
    b *= kDegreesToRadians;
}

void RadiansToDegrees(double& a, double& b)
{
    a *= kRadiansToDegrees;
    b *= kRadiansToDegrees;
}

void DegreesToRadians(double point[2]) { DegreesToRadians(point[0], point[1]); }
void RadiansToDegrees(double point[2]) { RadiansToDegrees(point[0], point[1]); }

namespace {
// The ratio of a conversion, or 0 when the value stays as it is.
double ConversionRatio(std::int32_t fromKind, std::int32_t toKind, const SurveyUnits& units)
{
    // Here 0 means "leave the value alone", for equal kinds and missing factors alike, so callers
    // need only one test. GetUnitRatio differs: it returns 1 for equal kinds.
    if (fromKind == toKind)
        return 0.0;
    const double fa = GetDisplayUnitFactor(fromKind, units);
    const double fb = GetDisplayUnitFactor(toKind, units);
    if (fa <= 0.0 || fb <= 0.0)
        return 0.0;
    const double r = fa / fb;
    // A ratio of exactly 1 is also turned into 0, which keeps the callers from rounding a value
    // that did not change.
    return r == 1.0 ? 0.0 : r;
}

double Scaled(double v, double r, int decimals)
{
    v *= r;
    // Rounding follows the scaling, so the decimals refer to the target unit: 1234 ms to seconds
    // with 1 decimal is 1.234 and then 1.2. A negative count switches rounding off.
    return decimals >= 0 ? RoundToDecimals(v, decimals) : v;
}
}  // namespace

void ConvertValueUnit(double& value, std::int32_t fromKind, std::int32_t toKind, int decimals, const SurveyUnits& units)
{
    const double r = ConversionRatio(fromKind, toKind, units);
    if (r != 0.0)
        value = Scaled(value, r, decimals);
}

void ConvertValueUnit(float& value, std::int32_t fromKind, std::int32_t toKind, int decimals, const SurveyUnits& units)
{
    const double r = ConversionRatio(fromKind, toKind, units);
    // Scaling and rounding run in double, and the result is narrowed once at the end.
    if (r != 0.0)
        value = static_cast<float>(Scaled(value, r, decimals));
}

void ConvertPointUnit(double point[3], std::int32_t fromKind, std::int32_t toKind, int decimals,
                      const SurveyUnits& units)
{
    // The ratio is worked out once and applied to all three values, each rounded separately.
    const double r = ConversionRatio(fromKind, toKind, units);
    if (r == 0.0)
        return;
    for (int i = 0; i < 3; ++i)
        point[i] = Scaled(point[i], r, decimals);
}

void ConvertCoordinateUnit(double point[3], int coordinateKind, std::int32_t fromKind, std::int32_t toKind,
                           std::int32_t angleKind, int decimals, const SurveyUnits& units)
{
    if (coordinateKind != 0) {
        ConvertPointUnit(point, fromKind, toKind, decimals, units);
        return;
    }
    // Stored angles are degrees, so only radians need work here; for any other angle kind the
    // first two values stay as they are. `decimals` applies to the height alone and the angles are
    // never rounded.
    if (angleKind == ukRadians) {
        point[0] *= kDegreesToRadians;
        point[1] *= kDegreesToRadians;
    }
    ConvertValueUnit(point[2], fromKind, toKind, decimals, units);
}
