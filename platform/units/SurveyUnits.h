#pragma once
// Survey units: the numbered length units with their names and factors to
// metres, the current survey (length) unit and angle unit, and the conversions
// between metres, feet, speeds and the current unit.
//
// The current unit lives in a SurveyUnits object; a document owns one and
// passes it to whatever converts its stored lengths. Nothing here is
// process-wide, so reading another database never changes a document's unit.
#include <string>
#include <string_view>

namespace Zel {

// Numbered length units of the survey unit (as stored in the template). A table of its
// own: in the length codes of soundvelocity/LengthAngleUnits.h (eLengthUnit) 3 is the yard.
enum SurveyUnitCode : int {
    UnitMeters = 1,
    UnitInternationalFeet = 2,
    UnitUsSurveyFeet = 3,
    UnitClarkeFeet = 4,
    UnitIndianFeet = 5,
    UnitSearsFeet = 6,
    UnitGoldCoastFeet = 7,
    UnitClarkeLinks = 8,
    UnitChains = 9,
    UnitYards = 10,
    UnitStatuteMiles = 11,
    UnitKilometers = 12,
    UnitNauticalMiles = 13,
    UnitUserDefined = 14,
};

// Angle unit codes; code 7 is one revolution (360 degrees).
enum AngleUnitCode : int {
    AngDegrees = 1,
    AngGrads = 2,
    AngMils = 3,
    AngRadians = 4,
    AngArcMinutes = 5,
    AngArcSeconds = 6,
    AngRevolutions = 7,
};

class SurveyUnits {
public:
    static constexpr int kFirstUnit = UnitMeters;
    static constexpr int kLastUnit = UnitUserDefined;
    static constexpr int kMaxUnitNameLength = 35;

    // Metres and degrees.
    SurveyUnits() = default;

    // Back to the local settings: metres and degrees, user unit cleared.
    void UseLocalUnitDLL();

    // Makes the unit of that factor the current survey unit: the numbered unit
    // whose factor compares equal, else the user-defined unit with this name
    // (cut to 35 characters) and factor. A factor that is not a finite value
    // above 0 is refused (false) and nothing changes.
    bool SetUnit(std::string_view name, double factorToMeters);
    // Current angle unit; codes outside 1 to 7 are refused.
    bool SetAngUnit(int code);
    int GetAngUnit() const { return angUnit_; }

    // The current survey unit.
    int GetUnitConstant() const { return unit_; }
    std::string GetUnitName() const;
    std::string GetUnitAbbr() const;
    double GetConvToMeters() const { return factor_; }

    // Numbered units (1 to 14; 14 is the user-defined unit as last set).
    // Unknown codes give empty texts and factor 0.
    std::string GetUnitName(int code) const;
    std::string GetUnitAbbr(int code) const;
    std::string GetUnitShort(int code) const;
    double GetConvToMeters(int code) const;
    // The numbered unit (1 to 13) whose factor equals `factorToMeters`, else 14.
    static int GetUnitConstant(double factorToMeters);
    // True when both factors denote the same unit (relative difference <= 1e-9).
    static bool CompareConvToMeters(double a, double b);
    // Decimals used for conversion factors.
    static int GetMaxUnitResolution() { return 12; }

    // Angle unit texts; unknown codes give empty texts.
    static std::string GetAngUnitName(int code);
    static std::string GetAngUnitAbbr(int code);
    static std::string GetDegreesAbbr() { return GetAngUnitAbbr(AngDegrees); }

    // Lengths and speeds to and from the current survey unit (speeds in
    // survey units per second).
    double MetersToUnits(double meters) const { return meters / factor_; }
    double UnitsToMeters(double units) const { return units * factor_; }
    double FeetToUnits(double feet) const;
    double UnitsToFeet(double units) const;
    double KphToUnits(double kph) const;
    double UnitsToKph(double units) const;
    double MphToUnits(double mph) const;
    double UnitsToMph(double units) const;
    double KnotsToUnits(double knots) const;
    double UnitsToKnots(double units) const;

    // Angles in the unit of an angle code; unknown codes pass the value through.
    static double AngUnitsToDegrees(double value, int code);
    static double DegreesToAngUnits(double degrees, int code);
    static double AngUnitsToRadians(double value, int code);
    static double RadiansToAngUnits(double radians, int code);

private:
    int unit_ = UnitMeters;
    double factor_ = 1.0;
    int angUnit_ = AngDegrees;
    std::string userName_ = "User Defined";
    double userFactor_ = 1.0;
};

}  // namespace Zel
