/*
 * Checks CLengthAngleUnits from three sides: recognising a unit from its factor, selecting units
 * and reading their labels, and converting values. Length factors are metres per unit and angle
 * factors are degrees per unit, so 0.9 selects grads. The tests build their own objects and can
 * run in any order.
 */
#include "soundvelocity/LengthAngleUnits.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(LengthAngleUnits, FactorsFindTheirUnits)
{
    EXPECT_EQ(CLengthAngleUnits(0.3048).GetLengthCode(), LengthInternationalFeet);
    EXPECT_EQ(CLengthAngleUnits(0.3048).GetLengthName(), "International Feet");
    // Off by 5e-13 and still found, so the lookup works with a tolerance, not with equality.
    EXPECT_EQ(CLengthAngleUnits(0.3048000000005).GetLengthCode(), LengthInternationalFeet);
    const CLengthAngleUnits user(0.5);
    EXPECT_EQ(user.GetLengthCode(), LengthUserDefined);
    EXPECT_EQ(user.GetLengthName(), "User Defined");
    EXPECT_EQ(user.GetLengthFactor(), 0.5);
    const CLengthAngleUnits one(1.0, 1.0);
    EXPECT_EQ(one.GetLengthCode(), LengthMeters);
    EXPECT_EQ(one.GetAngleCode(), AngleDegrees);
    EXPECT_EQ(CLengthAngleUnits(1.0, 0.9).GetAngleCode(), AngleGrads);
    // The EPSG factors (proj.db unit_of_measure) agree within 1e-9.
    struct Epsg {
        int code;
        double factor;
    };
    // International and US survey feet differ by only about 6.1e-7, so a matching tolerance that
    // wide would confuse the two codes.
    for (const Epsg& e : {Epsg{4, 0.30480060960121924}, Epsg{5, 0.201168}, Epsg{8, 20.1168}, Epsg{6, 1.8288},
                          Epsg{3, 0.9144}, Epsg{11, 1609.344}, Epsg{12, 1609.3472186944375}, Epsg{13, 1852.0}})
        EXPECT_EQ(CLengthAngleUnits::LengthCodeOf(e.factor), e.code) << e.factor;
}

TEST(LengthAngleUnits, SettersAndTables)
{
    CLengthAngleUnits units(0.5);
    // Selecting the user-defined length by code keeps the factor already set, here 0.5.
    units.SetLengthUnit(LengthUserDefined);
    EXPECT_EQ(units.GetLengthFactor(), 0.5);
    EXPECT_EQ(units.GetLengthFactor(LengthUserDefined), 0.5);
    EXPECT_EQ(units.GetLengthFactor(0), 1.0);
    EXPECT_EQ(units.GetLengthFactor(15), 1.0);
    units.SetAngleUnit("Mine", 2.0);
    EXPECT_EQ(units.GetAngleCode(), AngleUserDefined);
    // Unlike the length setter, selecting the user-defined angle by code drops the earlier 2.0 and
    // returns to 1.0.
    units.SetAngleUnit(AngleUserDefined);
    EXPECT_EQ(units.GetAngleFactor(), 1.0);
    EXPECT_EQ(CLengthAngleUnits::LengthUnitName(0), "??");
    EXPECT_EQ(CLengthAngleUnits::DegreeSymbol(), "\xC2\xB0");
    EXPECT_EQ(CLengthAngleUnits::SecondSymbol(), "\"");
    EXPECT_EQ(CLengthAngleUnits(LengthUsSurveyFeet).GetChainageLabel(true), "ftUS");
    EXPECT_EQ(CLengthAngleUnits(LengthInternationalYards).GetChainageLabel(true), "UP");
    EXPECT_EQ(CLengthAngleUnits(LengthMeters).GetChainageLabel(false), "MP");
    // The default units divide by 1000 (1500 becomes 1.5), while feet leave the value as it is.
    EXPECT_EQ(CLengthAngleUnits().GetChainageValue(1500, true), 1.5);
    EXPECT_EQ(CLengthAngleUnits(LengthInternationalFeet).GetChainageValue(1500, true), 1500);
    EXPECT_EQ(CLengthAngleUnits(LengthInternationalFeet).GetLengthAbbreviation(), "ft");
}

TEST(LengthAngleUnits, Conversions)
{
    const CLengthAngleUnits feet(LengthInternationalFeet);
    EXPECT_DOUBLE_EQ(feet.MetresToUnits(0.3048), 1.0);
    EXPECT_DOUBLE_EQ(feet.UnitsToMetres(10.0), 3.048);
    EXPECT_DOUBLE_EQ(feet.KnotsToUnitsPerSecond(1.0), 1852.0 / 3600.0 / 0.3048);
    EXPECT_DOUBLE_EQ(feet.UnitsToUsFeet(1.0), 0.3048 / 0.304800609601219);
    double x = 3.048;
    // The pointer overload converts in place; the null call below must simply return.
    feet.MetresToUnits(&x);
    EXPECT_DOUBLE_EQ(x, 10.0);
    feet.MetresToUnits(nullptr);
    // Doubles near pi lie about 4.4e-16 apart, so this tolerance accepts no neighbour of M_PI.
    EXPECT_NEAR(CLengthAngleUnits::AngleToRadians(200, AngleGrads), M_PI, 4e-16);
    EXPECT_DOUBLE_EQ(CLengthAngleUnits::RadiansToAngle(M_PI, AngleDegrees), 180.0);
    EXPECT_DOUBLE_EQ(CLengthAngleUnits::DegreesPerSecondToRpm(360.0), 60.0);
    EXPECT_DOUBLE_EQ(ToIpts68(10.0), 10.0024);
}

}  // namespace
