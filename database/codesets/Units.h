#pragma once
// Unit kinds of displayed values, their names, symbols and factors, decimal
// prefixes and the conversions between kinds.
//
// Lengths are stored in the survey unit, angles in degrees, time in seconds,
// pressure in bar. The factor of a kind is the size of one unit of that kind
// in the base unit of its dimension; the length and speed factors depend on
// the current survey unit, which the caller passes as a Zel::SurveyUnits.
//
// Names and symbols are UTF-8 (the degree sign, micro sign and superscripts
// included).
#include <cstdint>
#include <string>

#include "platform/units/SurveyUnits.h"

enum UnitKind : std::int32_t {
    ukMeters = 0,
    ukFeet = 1,
    ukLanes = 2,
    ukDegrees = 3,
    ukGrads = 4,
    ukRadians = 5,
    ukArcMinutes = 6,
    ukArcSeconds = 7,
    ukSeconds = 8,
    ukMilliseconds = 9,
    ukCycles = 10,
    ukHertz = 11,
    ukRpm = 12,
    ukTonsPerCubicMeter = 13,
    ukTons = 14,
    ukCubicMeters = 15,
    ukTesla = 16,
    ukDegreesPerYear = 17,
    ukDegreesPerSecond = 18,
    ukUnitsPerSecond = 19,
    ukMetersPerSecond = 20,
    ukFeetPerSecond = 21,
    ukKilometersPerHour = 22,
    ukMilesPerHour = 23,
    ukKnots = 24,
    ukSurveyUnit = 25,
    ukOther = 26,
    ukBar = 27,
    ukAtm = 28,
    ukPsi = 29,
    ukPascal = 30,
    ukMetersPerSecondSquared = 31,
    ukMicroradians = 32,
    ukPercent = 33,
    ukPartsPerMillion = 34,
    ukPartsPerBillion = 35,
};

enum UnitPrefix : std::int32_t {
    upNone = 0,
    upDeci = 1,
    upCenti = 2,
    upMilli = 3,
    upMicro = 4,
    upNano = 5,
    upPico = 6,
    upDeca = 7,
    upHecto = 8,
    upKilo = 9,
    upMega = 10,
    upGiga = 11,
    upTera = 12,
};

using Zel::SurveyUnits;

// --- Groups -------------------------------------------------------------------
bool IsLengthUnitKind(std::int32_t kind);
bool IsSpeedUnitKind(std::int32_t kind);
bool IsAngleUnitKind(std::int32_t kind);
bool IsPressureUnitKind(std::int32_t kind);
bool IsRatioUnitKind(std::int32_t kind);

// --- Factors and conversions ------------------------------------------------------
// The factor of a kind in its base unit; 0 for unknown kinds.
double GetDisplayUnitFactor(std::int32_t kind, const SurveyUnits& units);
// The unit kind of a datum shift record's rotation unit code (arc-seconds, microradians, radians).
std::int32_t RotationUnitKind(std::int32_t rotationUnit);
// 1 for equal kinds; 0 when either factor is 0 or less; else factor(a) / factor(b).
double GetUnitRatio(std::int32_t kindA, std::int32_t kindB, const SurveyUnits& units);
// x / y when both are above 0, else 0.
double SafeRatio(double x, double y);
// value × factor(from) / factor(to), skipping a zero factor.
double ConvertBetweenUnitKinds(double value, std::int32_t fromKind, std::int32_t toKind, const SurveyUnits& units);
double ToBaseUnits(double value, std::int32_t kind, const SurveyUnits& units);
double FromBaseUnits(double value, std::int32_t kind, const SurveyUnits& units);
double LengthToSurveyUnits(double value, std::int32_t kind, const SurveyUnits& units);
double LengthFromSurveyUnits(double value, std::int32_t kind, const SurveyUnits& units);
double SpeedToSurveyUnits(double value, std::int32_t kind, const SurveyUnits& units);
double SpeedFromSurveyUnits(double value, std::int32_t kind, const SurveyUnits& units);
double AngleToDegrees(double value, std::int32_t kind);
double AngleFromDegrees(double value, std::int32_t kind);
double AngleToRadians(double value, std::int32_t kind);
double AngleFromRadians(double value, std::int32_t kind);
double GetPrefixFactor(std::int32_t prefix);
// The prefix whose factor equals `factor` exactly; 0 when none.
std::int32_t PrefixFromFactor(double factor);

// --- Unit-library codes ---------------------------------------------------------------
std::int32_t UnitKindFromUnitNumber(std::int32_t unitNumber, bool angle);
std::int32_t GetUnitKindConstant(std::int32_t kind, const SurveyUnits& units);
std::int32_t LengthUnitFromUnitNumber(std::int32_t unitNumber);
std::int32_t LengthUnitFromFactor(double factorToMeters, const SurveyUnits& units);
bool SameLengthUnitFactor(double a, double b);
std::int32_t UnitConstantFromFactor(double factorToMeters);
std::string UnitNameFromFactor(double factorToMeters, const SurveyUnits& units);
std::string UnitAbbreviationFromFactor(double factorToMeters, const SurveyUnits& units);

// --- Text forms -------------------------------------------------------------------
std::string GetUnitKindName(std::int32_t kind);
std::string GetUnitSymbol(std::int32_t kind);
// `current` selects the names of the current survey unit for kinds 25 and 19.
std::string GetUnitDisplayName(std::int32_t kind, bool current, const SurveyUnits& units);
std::string GetUnitDisplayAbbreviation(std::int32_t kind, bool current, const SurveyUnits& units);
std::string GetUnitDisplayNamePerSecond(std::int32_t kind, bool current, const SurveyUnits& units);
std::string GetUnitAbbreviationPerSecond(std::int32_t kind, bool current, const SurveyUnits& units);
std::string UnitPerSecondName(const std::string& text);
std::string UnitPerSecondAbbreviation(const std::string& text);
std::string UnitSquaredName(const std::string& text);
std::string AppendSquaredSymbol(const std::string& text);
std::string UnitCubedName(const std::string& text);
std::string AppendCubedSymbol(const std::string& text);
std::string GetPrefixName(std::int32_t prefix);
std::string GetPrefixSymbol(std::int32_t prefix);
// Prefix and unit; `compact` lower-cases the result and removes every space.
std::string GetPrefixedUnitName(std::int32_t prefix, std::int32_t kind, bool compact, const SurveyUnits& units);
std::string GetPrefixedUnitAbbreviation(std::int32_t prefix, std::int32_t kind, bool compact, const SurveyUnits& units);
// Program text from UTF-8; the program's text is UTF-8, so this is the identity.
std::string Utf8ToText(const std::string& utf8);

// --- Value conversions ------------------------------------------------------------------
constexpr double kDegreesToRadians = 0.017453292519943295;
constexpr double kRadiansToDegrees = 57.29577951308232;
double DegreesToRadians(double degrees);
double RadiansToDegrees(double radians);
void DegreesToRadians(double& a, double& b);
void RadiansToDegrees(double& a, double& b);
void DegreesToRadians(double point[2]);
void RadiansToDegrees(double point[2]);

// Converts between kinds by the ratio of their factors; rounds to `decimals`
// when it is 0 or more. Unchanged (and unrounded) when the kinds are equal,
// a factor is 0 or less, or the ratio is 0 or 1.
void ConvertValueUnit(double& value, std::int32_t fromKind, std::int32_t toKind, int decimals,
                      const SurveyUnits& units);
void ConvertValueUnit(float& value, std::int32_t fromKind, std::int32_t toKind, int decimals, const SurveyUnits& units);
void ConvertPointUnit(double point[3], std::int32_t fromKind, std::int32_t toKind, int decimals,
                      const SurveyUnits& units);
// A geographic point (coordinateKind 0) converts only its height between length
// kinds, its first two values to radians when angleKind is 5; any other point
// converts as ConvertPointUnit.
void ConvertCoordinateUnit(double point[3], int coordinateKind, std::int32_t fromKind, std::int32_t toKind,
                           std::int32_t angleKind, int decimals, const SurveyUnits& units);
