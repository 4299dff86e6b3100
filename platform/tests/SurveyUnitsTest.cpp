/*
 * Checks unit conversion from two sides: the fixed table of length units, and a SurveyUnits object
 * that holds the current length and angle unit. A length factor is metres per unit, so going to
 * metres multiplies by it and coming from metres divides. Speeds go through the same factor after
 * conversion to metres per second, whereas the angle conversions are static and take the unit code
 * as an argument.
 */
#include "platform/units/LengthUnits.h"
#include "platform/units/SurveyUnits.h"

#include <gtest/gtest.h>

#include <cmath>

using Zel::SurveyUnits;

TEST(SurveyUnits, NewUnitsAreMetresAndDegrees)
{
    SurveyUnits u;
    EXPECT_EQ(u.GetUnitConstant(), 1);
    EXPECT_EQ(u.GetConvToMeters(), 1.0);
    EXPECT_EQ(u.GetUnitName(), "Meters");
    EXPECT_EQ(u.GetUnitAbbr(), "m");
    EXPECT_EQ(u.GetAngUnit(), Zel::AngDegrees);
    EXPECT_DOUBLE_EQ(u.MetersToUnits(12.5), 12.5);
}

TEST(SurveyUnits, NumberedUnitTableIsComplete)
{
    SurveyUnits u;
    // Walks every code in the range, so a unit added without a name, abbreviation or factor shows
    // up here.
    for (int code = SurveyUnits::kFirstUnit; code <= SurveyUnits::kLastUnit; ++code) {
        EXPECT_FALSE(u.GetUnitName(code).empty()) << code;
        EXPECT_LE(u.GetUnitName(code).size(), static_cast<std::size_t>(SurveyUnits::kMaxUnitNameLength)) << code;
        EXPECT_FALSE(u.GetUnitAbbr(code).empty()) << code;
        EXPECT_FALSE(u.GetUnitShort(code).empty()) << code;
        EXPECT_GT(u.GetConvToMeters(code), 0.0) << code;
        // Looking up the factor must lead back to the same code, which also proves that no two of
        // these units count as equal. The last code is left out; the table has no row for it.
        if (code < SurveyUnits::kLastUnit) {
            EXPECT_EQ(SurveyUnits::GetUnitConstant(u.GetConvToMeters(code)), code);
        }
    }
    EXPECT_EQ(u.GetUnitName(0), "");
    EXPECT_EQ(u.GetUnitName(15), "");
    // An unknown code yields an empty name and factor 0, so a caller must check before dividing by
    // it.
    EXPECT_EQ(u.GetConvToMeters(15), 0.0);
    EXPECT_EQ(u.GetConvToMeters(2), 0.3048);
    EXPECT_DOUBLE_EQ(u.GetConvToMeters(3), 1200.0 / 3937.0);
}

TEST(LengthUnits, SurveyUnitsAreTheFirstRowsAndCodesAreUnique)
{
    SurveyUnits u;
    for (int code = SurveyUnits::kFirstUnit; code < SurveyUnits::kLastUnit; ++code) {
        const Zel::LengthUnit* row = Zel::SurveyLengthUnit(code);
        ASSERT_NE(row, nullptr) << code;
        // Both classes must give identical values, hence the exact comparison of the factors.
        EXPECT_EQ(u.GetUnitName(code), row->name);
        EXPECT_EQ(u.GetConvToMeters(code), row->toMeters);
    }
    EXPECT_EQ(Zel::SurveyLengthUnit(SurveyUnits::kLastUnit), nullptr);
    EXPECT_EQ(Zel::SurveyLengthUnit(0), nullptr);

    // The US survey foot is exactly 1200/3937 m, not the 15-digit value some files carry.
    EXPECT_EQ(Zel::FindLengthUnitByEpsgCode(9003)->toMeters, 1200.0 / 3937.0);
    // Compares pointers: both lookups must reach the same row, not merely an equal one.
    EXPECT_EQ(Zel::FindLengthUnitByEpsgCode(9003), Zel::SurveyLengthUnit(Zel::UnitUsSurveyFeet));
    EXPECT_EQ(Zel::FindLengthUnitByEpsgCode(0), nullptr);
    EXPECT_EQ(Zel::FindLengthUnitByEpsgCode(9999), nullptr);
    for (const Zel::LengthUnit& a : Zel::kLengthUnits) {
        EXPECT_GT(a.toMeters, 0.0) << a.abbreviation;
        // A unit has either both an EPSG code and an EPSG name or neither; code 0 means that it
        // has none.
        EXPECT_EQ(a.epsgCode == 0, a.epsgName.empty()) << a.abbreviation;
        for (const Zel::LengthUnit& b : Zel::kLengthUnits)
            if (&a != &b) {
                EXPECT_NE(a.abbreviation, b.abbreviation);
                // Several units may have code 0, so only real codes have to differ.
                EXPECT_TRUE(a.epsgCode == 0 || a.epsgCode != b.epsgCode) << a.epsgCode;
            }
    }
}

TEST(SurveyUnits, SetUnitGovernsConversionsAndNames)
{
    SurveyUnits u;
    // The factor decides, not the name: 1200/3937 matches a table unit, so that unit's own name
    // replaces the one given.
    ASSERT_TRUE(u.SetUnit("whatever", 1200.0 / 3937.0));
    EXPECT_EQ(u.GetUnitConstant(), Zel::UnitUsSurveyFeet);
    EXPECT_EQ(u.GetUnitName(), "US Survey Feet");
    EXPECT_DOUBLE_EQ(u.UnitsToMeters(3937.0), 1200.0);
    EXPECT_DOUBLE_EQ(u.MetersToUnits(1200.0), 3937.0);
    // International foot against US survey foot: 2 ppm apart, different units.
    EXPECT_NEAR(u.FeetToUnits(1.0), 0.3048 * 3937.0 / 1200.0, 1e-15);

    // No table unit has this factor, so the unit becomes user-defined and keeps the given name.
    ASSERT_TRUE(u.SetUnit("Rod", 5.0292));
    EXPECT_EQ(u.GetUnitConstant(), Zel::UnitUserDefined);
    EXPECT_EQ(u.GetUnitName(), "Rod");
    EXPECT_EQ(u.GetConvToMeters(), 5.0292);
    EXPECT_EQ(u.GetConvToMeters(Zel::UnitUserDefined), 5.0292);

    // A bad factor changes nothing.
    EXPECT_FALSE(u.SetUnit("zero", 0.0));
    EXPECT_FALSE(u.SetUnit("nan", std::nan("")));
    EXPECT_FALSE(u.SetUnit("neg", -1.0));
    // The rod from before the three refused calls is still in force.
    EXPECT_EQ(u.GetUnitName(), "Rod");

    const std::string longName(50, 'x');
    ASSERT_TRUE(u.SetUnit(longName, 2.5));
    // An overlong name is cut to 35 characters and the unit is still accepted.
    EXPECT_EQ(u.GetUnitName().size(), 35u);

    u.UseLocalUnitDLL();
    // The expected effect is a return to code 1, metres, from a user-defined unit.
    EXPECT_EQ(u.GetUnitConstant(), 1);
}

// Changing one object must not show in another, so the current unit cannot be shared state.
TEST(SurveyUnits, UnitsAreIndependentObjects)
{
    SurveyUnits document;
    SurveyUnits other;
    ASSERT_TRUE(other.SetUnit("International Feet", 0.3048));
    EXPECT_EQ(document.GetUnitConstant(), 1);
    EXPECT_EQ(other.GetUnitConstant(), 2);
}

TEST(SurveyUnits, CompareConvToMetersSeparatesNearbyFeet)
{
    // The tolerance has to lie between these cases: a relative difference of 1e-12 counts as
    // rounding, while about 2e-6 here and 1.3e-7 below are different units.
    EXPECT_TRUE(SurveyUnits::CompareConvToMeters(0.3048, 0.3048 * (1 + 1e-12)));
    EXPECT_FALSE(SurveyUnits::CompareConvToMeters(0.3048, 1200.0 / 3937.0));
    SurveyUnits u;
    // Indian and Sears feet differ by about 1.3e-7 relative.
    EXPECT_FALSE(SurveyUnits::CompareConvToMeters(u.GetConvToMeters(Zel::UnitIndianFeet),
                                                  u.GetConvToMeters(Zel::UnitSearsFeet)));
}

TEST(SurveyUnits, SpeedsInSurveyUnitsPerSecond)
{
    SurveyUnits u;
    // A knot is 1852 metres an hour, so about 0.5144 metres a second.
    EXPECT_DOUBLE_EQ(u.KnotsToUnits(1.0), 1852.0 / 3600.0);
    EXPECT_DOUBLE_EQ(u.UnitsToKnots(1852.0 / 3600.0), 1.0);
    EXPECT_DOUBLE_EQ(u.KphToUnits(3.6), 1.0);
    EXPECT_DOUBLE_EQ(u.MphToUnits(1.0), 1609.344 / 3600.0);
    ASSERT_TRUE(u.SetUnit("ft", 0.3048));
    // The same speed in feet: 0.5144 / 0.3048 is about 1.688 feet a second.
    EXPECT_DOUBLE_EQ(u.KnotsToUnits(1.0), 1852.0 / 3600.0 / 0.3048);
    EXPECT_DOUBLE_EQ(u.UnitsToFeet(1.0), 1.0);
    EXPECT_DOUBLE_EQ(u.UnitsToKph(u.KphToUnits(7.0)), 7.0);
    EXPECT_DOUBLE_EQ(u.UnitsToMph(u.MphToUnits(7.0)), 7.0);
}

TEST(SurveyUnits, AngleCodes)
{
    const double pi = 3.14159265358979323846;
    // Each row gives one angle in a unit and in degrees. The mils row, 1600 for 90 degrees, fixes
    // a full circle at 6400 mils.
    struct Case {
        int code;
        double value;
        double degrees;
    } cases[] = {
        {Zel::AngDegrees, 12.5, 12.5},          {Zel::AngGrads, 100.0, 90.0},    {Zel::AngMils, 1600.0, 90.0},
        {Zel::AngRadians, pi, 180.0},           {Zel::AngArcMinutes, 90.0, 1.5}, {Zel::AngArcSeconds, 36.0, 0.01},
        {Zel::AngRevolutions, 1.0 / 60.0, 6.0},
    };
    for (const Case& c : cases) {
        // Each row is run both ways, through degrees and through radians, so a factor turned
        // upside down in one direction cannot hide.
        EXPECT_NEAR(SurveyUnits::AngUnitsToDegrees(c.value, c.code), c.degrees, 1e-12) << c.code;
        EXPECT_NEAR(SurveyUnits::DegreesToAngUnits(c.degrees, c.code), c.value, 1e-12) << c.code;
        EXPECT_NEAR(SurveyUnits::AngUnitsToRadians(c.value, c.code), c.degrees * pi / 180.0, 1e-12) << c.code;
        EXPECT_NEAR(SurveyUnits::RadiansToAngUnits(c.degrees * pi / 180.0, c.code), c.value, 1e-12) << c.code;
        EXPECT_FALSE(SurveyUnits::GetAngUnitName(c.code).empty());
        EXPECT_FALSE(SurveyUnits::GetAngUnitAbbr(c.code).empty());
    }
    // Compared exactly, unlike the rows above: a sixtieth of a turn must give 6 with no rounding
    // error left.
    EXPECT_EQ(SurveyUnits::AngUnitsToDegrees(1.0 / 60.0, 7), 6.0);
    // An unknown code leaves the value as it is, as if it were in degrees, and has an empty name.
    EXPECT_EQ(SurveyUnits::AngUnitsToDegrees(3.0, 99), 3.0);
    EXPECT_EQ(SurveyUnits::GetAngUnitName(99), "");
    // The degree sign as its two UTF-8 bytes.
    EXPECT_EQ(SurveyUnits::GetDegreesAbbr(), "\xC2\xB0");

    SurveyUnits u;
    EXPECT_FALSE(u.SetAngUnit(0));
    EXPECT_TRUE(u.SetAngUnit(Zel::AngGrads));
    EXPECT_EQ(u.GetAngUnit(), Zel::AngGrads);
}
