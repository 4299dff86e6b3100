/*
 * Checks how numeric unit kinds map to names, symbols and factors, and how values are converted
 * between kinds. Most calls take a SurveyUnits object that says how long one survey unit is: a
 * default one behaves as metres, while SetUnit gives it another length, by which the length and
 * speed factors are then divided. Kinds without a usable factor are expected to leave a value as
 * it was. Each test builds its own objects, so the tests can run in any order.
 */
#include "database/codesets/Units.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// Spelled out because M_PI is not part of standard C++.
constexpr double kPi = 3.14159265358979323846;
}

TEST(Units, NamesSymbolsAndFactorsInMetres)
{
    SurveyUnits m;
    struct Case {
        // Raw numbers rather than enumerators, so renumbering a kind fails here.
        std::int32_t kind;
        const char* name;
        const char* symbol;
        // Size of one unit in the base of its group: metres, degrees, seconds or bar. One grad is
        // 0.9 degrees, one psi 0.06894757 bar. Kinds outside the list have 0.0, which marks a
        // missing factor.
        double factor;
    } cases[] = {
        {0, "Meters", "m", 1.0},
        {1, "Feet", "ft", 0.3048},
        {3, "Degrees", "\xC2\xB0", 1.0},
        {4, "Grads", "gon", 0.9},
        {5, "Radians", "rad", 180.0 / kPi},
        {6, "Arc Minutes", "'", 1.0 / 60.0},
        {7, "Arc Seconds", "\"", 1.0 / 3600.0},
        {9, "Milliseconds", "ms", 0.001},
        {10, "Cycles", " ", 1.0},
        {12, "RPM", "rpm", 6.0},
        {13, "Tons / Meter^3", "t/m\xC2\xB3", 1.0},
        {15, "Meters^3", "m\xC2\xB3", 1.0},
        {17, "Degrees / Year", "\xC2\xB0/y", 3.168873850681143e-8},
        {22, "Kilometers / Hour", "km/h", 1.0 / 3.6},
        {23, "Miles / Hour", "mi/h", 1609.344 / 3600.0},
        {24, "Knots", "kn", 1852.0 / 3600.0},
        {25, "Survey Unit", "su", 1.0},
        {26, "Other", " ", 1.0},
        {28, "Atm", "atm", 1.01325},
        {29, "Psi", "psi", 0.06894757},
        {30, "Pascal", "Pa", 0.00001},
        {31, "Meters / Second^2", "m/s\xC2\xB2", 1.0},
        {32, "Microradians", "\xC2\xB5rad", 180.0 / kPi * 1e-6},
        {35, "Parts-Per-Billion", "ppb", 1e-9},
        {36, "???", "?", 0.0},
        {-1, "???", "?", 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetUnitKindName(c.kind), c.name) << c.kind;
        EXPECT_EQ(GetUnitSymbol(c.kind), c.symbol) << c.kind;
        // The tolerance is absolute up to a factor of 1 and grows with it above: 1e-15 for feet,
        // about 5.7e-14 for radians.
        EXPECT_NEAR(GetDisplayUnitFactor(c.kind, m), c.factor, 1e-15 * std::fmax(1.0, c.factor)) << c.kind;
    }
}

TEST(Units, LengthFactorsFollowTheSurveyUnit)
{
    SurveyUnits feet;
    // ASSERT rather than EXPECT: with the unit not set, every expectation below would fail for the
    // wrong reason.
    ASSERT_TRUE(feet.SetUnit("International Feet", 0.3048));
    EXPECT_DOUBLE_EQ(GetDisplayUnitFactor(ukMeters, feet), 1.0 / 0.3048);
    EXPECT_DOUBLE_EQ(GetDisplayUnitFactor(ukFeet, feet), 1.0);
    // Volume scales by the cube of the length factor: 3.2808 feet to the metre gives about 35.31
    // cubic feet.
    EXPECT_DOUBLE_EQ(GetDisplayUnitFactor(ukCubicMeters, feet), std::pow(1.0 / 0.3048, 3));
    EXPECT_DOUBLE_EQ(GetDisplayUnitFactor(ukSurveyUnit, feet), 1.0);
    EXPECT_DOUBLE_EQ(GetDisplayUnitFactor(ukUnitsPerSecond, feet), 1.0);
    EXPECT_DOUBLE_EQ(ConvertBetweenUnitKinds(10.0, ukMeters, ukSurveyUnit, feet), 10.0 / 0.3048);
    EXPECT_DOUBLE_EQ(LengthToSurveyUnits(3.048, ukMeters, feet), 10.0);
    EXPECT_DOUBLE_EQ(LengthFromSurveyUnits(10.0, ukMeters, feet), 3.048);
    // A kind that is not a length passes through unscaled, even though the survey unit is feet.
    EXPECT_DOUBLE_EQ(LengthToSurveyUnits(5.0, ukLanes, feet), 5.0);
    // Goes through metres per second: one knot is 0.5144 m/s, and divided by 0.3048 that is about
    // 1.688 survey units per second.
    EXPECT_DOUBLE_EQ(SpeedToSurveyUnits(1.0, ukKnots, feet), 1852.0 / 3600.0 / 0.3048);
    EXPECT_DOUBLE_EQ(SpeedFromSurveyUnits(SpeedToSurveyUnits(7.0, ukMilesPerHour, feet), ukMilesPerHour, feet), 7.0);
    // The base unit of length is the survey unit, not the metre, so 2 m becomes about 6.56.
    EXPECT_DOUBLE_EQ(ToBaseUnits(2.0, ukMeters, feet), 2.0 / 0.3048);
    EXPECT_DOUBLE_EQ(FromBaseUnits(2.0 / 0.3048, ukMeters, feet), 2.0);
    EXPECT_EQ(ToBaseUnits(2.0, 99, feet), 2.0);
}

TEST(Units, RatiosAndConversionsSkipMissingFactors)
{
    SurveyUnits m;
    EXPECT_EQ(GetUnitRatio(3, 3, m), 1.0);
    EXPECT_EQ(GetUnitRatio(3, 36, m), 0.0);
    EXPECT_DOUBLE_EQ(GetUnitRatio(ukMilliseconds, ukSeconds, m), 0.001);
    // The ratio to kind 36 is 0. Multiplying by it would wipe the value, so a zero ratio has to
    // mean "do not convert".
    EXPECT_EQ(ConvertBetweenUnitKinds(5.0, 26, 36, m), 5.0);
    EXPECT_EQ(SafeRatio(1.0, 0.0), 0.0);
    EXPECT_EQ(SafeRatio(-1.0, 2.0), 0.0);
    EXPECT_EQ(SafeRatio(1.0, 4.0), 0.25);
}

TEST(Units, ValueConversionRoundsOnlyWhenConverting)
{
    SurveyUnits m;
    double v = 1.23456;
    // Rounding to 2 digits would give 1.23. The untouched value shows that equal factors, equal
    // kinds and a missing factor all skip the rounding too.
    ConvertValueUnit(v, ukMeters, ukSurveyUnit, 2, m);  // equal factors
    EXPECT_EQ(v, 1.23456);
    ConvertValueUnit(v, ukMeters, ukMeters, 2, m);
    EXPECT_EQ(v, 1.23456);
    ConvertValueUnit(v, ukMeters, 36, 2, m);
    EXPECT_EQ(v, 1.23456);

    double s = 1.2345;
    ConvertValueUnit(s, ukSeconds, ukMilliseconds, 1, m);
    EXPECT_DOUBLE_EQ(s, 1234.5);
    // 1234.5 ms is 1.2345 s, which is then rounded to two decimals.
    ConvertValueUnit(s, ukMilliseconds, ukSeconds, 2, m);
    EXPECT_DOUBLE_EQ(s, 1.23);

    float f = 2.0f;
    ConvertValueUnit(f, ukDegrees, ukArcMinutes, -1, m);
    EXPECT_FLOAT_EQ(f, 120.0f);

    double p[3] = {1.0, 2.0, -0.004};
    // Digits of -1 switch rounding off; taken as rounding to tens, it would turn the -4.0 below
    // into 0.
    ConvertPointUnit(p, ukSeconds, ukMilliseconds, -1, m);
    EXPECT_DOUBLE_EQ(p[0], 1000.0);
    EXPECT_DOUBLE_EQ(p[2], -4.0);
    double q[3] = {0.001, 1.0, -0.000004};
    ConvertPointUnit(q, ukMilliseconds, ukSeconds, 2, m);
    EXPECT_EQ(q[0], 0.0);
    // -0.000004 ms rounds to zero and must not keep its minus sign. EXPECT_EQ cannot see this, as
    // -0.0 equals 0.0.
    EXPECT_FALSE(std::signbit(q[2]));

    SurveyUnits feet;
    ASSERT_TRUE(feet.SetUnit("ft", 0.3048));
    double geo[3] = {52.0, 4.0, 3.048};
    // With type 0 the first two values are angles in degrees and only the third is a length: 52
    // becomes about 0.9076 rad, and 3.048 feet about 0.929 m.
    ConvertCoordinateUnit(geo, 0, ukSurveyUnit, ukMeters, ukRadians, -1, feet);
    EXPECT_DOUBLE_EQ(geo[0], 52.0 * kDegreesToRadians);
    EXPECT_DOUBLE_EQ(geo[2], 3.048 * 0.3048);
    double grid[3] = {10.0, 20.0, 30.0};
    // With type 1 the first two values are lengths as well, so the angle kind has no effect on
    // them: 10 feet becomes 3.048 m.
    ConvertCoordinateUnit(grid, 1, ukSurveyUnit, ukMeters, ukRadians, -1, feet);
    EXPECT_DOUBLE_EQ(grid[0], 3.048);
    EXPECT_DOUBLE_EQ(grid[1], 6.096);
}

TEST(Units, Angles)
{
    EXPECT_EQ(AngleToDegrees(1.0, ukDegrees), 1.0);
    EXPECT_DOUBLE_EQ(AngleToDegrees(100.0, ukGrads), 90.0);
    EXPECT_DOUBLE_EQ(AngleToDegrees(3600.0, ukArcSeconds), 1.0);
    EXPECT_DOUBLE_EQ(AngleToDegrees(1e6, ukMicroradians), 180.0 / kPi);
    // A kind that is not an angle returns the value unchanged; the radian functions do the same,
    // as with ukBar below.
    EXPECT_EQ(AngleToDegrees(7.0, ukSeconds), 7.0);
    EXPECT_DOUBLE_EQ(AngleFromDegrees(90.0, ukGrads), 100.0);
    EXPECT_DOUBLE_EQ(AngleFromDegrees(180.0 / kPi, ukMicroradians), 1e6);
    EXPECT_DOUBLE_EQ(AngleToRadians(180.0, ukDegrees), kPi);
    EXPECT_DOUBLE_EQ(AngleToRadians(60.0, ukArcMinutes), kPi / 180.0);
    EXPECT_DOUBLE_EQ(AngleToRadians(2e6, ukMicroradians), 2.0);
    EXPECT_DOUBLE_EQ(AngleFromRadians(kPi, ukDegrees), 180.0);
    EXPECT_DOUBLE_EQ(AngleFromRadians(2.0, ukMicroradians), 2e6);
    EXPECT_EQ(AngleFromRadians(2.0, ukBar), 2.0);
    EXPECT_DOUBLE_EQ(DegreesToRadians(180.0), kPi);
    double pair[2] = {kPi, kPi / 2};
    RadiansToDegrees(pair);
    EXPECT_DOUBLE_EQ(pair[1], 90.0);
}

TEST(Units, Groups)
{
    // Runs one past each end of the valid kinds, so every group must also reject -1 and 36.
    for (std::int32_t k = -1; k <= 36; ++k) {
        EXPECT_EQ(IsLengthUnitKind(k), k == 0 || k == 1 || k == 25) << k;
        EXPECT_EQ(IsSpeedUnitKind(k), k >= 19 && k <= 24) << k;
        // Microradians (32) lie apart from the other angles, so a plain range test is not enough.
        EXPECT_EQ(IsAngleUnitKind(k), (k >= 3 && k <= 7) || k == 32) << k;
        EXPECT_EQ(IsPressureUnitKind(k), k >= 27 && k <= 30) << k;
        EXPECT_EQ(IsRatioUnitKind(k), k >= 33 && k <= 35) << k;
    }
}

TEST(Units, LibraryCodes)
{
    SurveyUnits m;
    EXPECT_EQ(UnitKindFromUnitNumber(1, false), 0);
    EXPECT_EQ(UnitKindFromUnitNumber(2, false), 1);
    EXPECT_EQ(UnitKindFromUnitNumber(3, false), 26);
    // The flag selects a separate numbering for angles: 4 is radians here. A number without a
    // match gives 26, "Other", in both numberings.
    EXPECT_EQ(UnitKindFromUnitNumber(4, true), 5);
    EXPECT_EQ(UnitKindFromUnitNumber(6, true), 7);
    EXPECT_EQ(UnitKindFromUnitNumber(3, true), 26);
    // Speed kinds give the constant of their length part: knots (24) give 13, as the factor 1852
    // does below.
    EXPECT_EQ(GetUnitKindConstant(20, m), 1);
    EXPECT_EQ(GetUnitKindConstant(21, m), 2);
    EXPECT_EQ(GetUnitKindConstant(7, m), 6);
    EXPECT_EQ(GetUnitKindConstant(23, m), 11);
    EXPECT_EQ(GetUnitKindConstant(24, m), 13);
    EXPECT_EQ(GetUnitKindConstant(22, m), 14);
    SurveyUnits us;
    ASSERT_TRUE(us.SetUnit("US", 1200.0 / 3937.0));
    EXPECT_EQ(GetUnitKindConstant(25, us), 3);
    EXPECT_EQ(GetUnitKindConstant(19, us), 3);
    EXPECT_EQ(LengthUnitFromUnitNumber(1), 0);
    EXPECT_EQ(LengthUnitFromUnitNumber(2), 1);
    EXPECT_EQ(LengthUnitFromUnitNumber(3), 25);
    EXPECT_EQ(LengthUnitFromFactor(1.0, m), 0);
    EXPECT_EQ(LengthUnitFromFactor(0.3048, m), 1);
    EXPECT_EQ(LengthUnitFromFactor(0.5, m), 25);
    EXPECT_TRUE(SameLengthUnitFactor(0.3048, 0.3048));
    // The two feet differ by only about 6.1e-7 m, so any tolerance in the comparison must stay
    // below that.
    EXPECT_FALSE(SameLengthUnitFactor(0.3048, 1200.0 / 3937.0));
    EXPECT_EQ(UnitConstantFromFactor(1852.0), 13);
    EXPECT_EQ(UnitNameFromFactor(1000.0, m), "Kilometers");
    EXPECT_EQ(UnitAbbreviationFromFactor(0.9144, m), "yd");
    EXPECT_EQ(UnitAbbreviationFromFactor(0.5, m), "usr");
}

TEST(Units, DisplayTexts)
{
    SurveyUnits us;
    ASSERT_TRUE(us.SetUnit("US", 1200.0 / 3937.0));
    EXPECT_EQ(GetUnitDisplayName(26, false, us), "   ");
    EXPECT_EQ(GetUnitDisplayAbbreviation(26, false, us), " ");
    EXPECT_EQ(GetUnitDisplayName(0, true, us), "Meters");
    EXPECT_EQ(GetUnitDisplayName(1, false, us), "International Feet");
    EXPECT_EQ(GetUnitDisplayName(25, false, us), "Survey Unit");
    // With the flag set the survey unit appears under its real name, and a negative kind falls
    // back to it. Without the flag, kind 25 keeps its generic name.
    EXPECT_EQ(GetUnitDisplayName(-3, true, us), "US Survey Feet");
    EXPECT_EQ(GetUnitDisplayName(19, false, us), "Units / Second");
    EXPECT_EQ(GetUnitDisplayName(19, true, us), "US Survey Feet / Second");
    EXPECT_EQ(GetUnitDisplayName(27, true, us), "Bar");
    EXPECT_EQ(GetUnitDisplayAbbreviation(25, false, us), "su");
    EXPECT_EQ(GetUnitDisplayAbbreviation(25, true, us), "ftUS");
    EXPECT_EQ(GetUnitDisplayAbbreviation(19, true, us), "ftUS/s");
    EXPECT_EQ(GetUnitDisplayAbbreviation(19, false, us), "su/s");
    EXPECT_EQ(GetUnitAbbreviationPerSecond(20, false, us), "m/s");
    EXPECT_EQ(GetUnitAbbreviationPerSecond(0, false, us), "m/s");
    EXPECT_EQ(GetUnitAbbreviationPerSecond(3, false, us), "\xC2\xB0/s");
    // Knots are already a speed, so nothing is appended; a length such as kind 0 gets " / Second".
    EXPECT_EQ(GetUnitDisplayNamePerSecond(24, false, us), "Knots");
    EXPECT_EQ(GetUnitDisplayNamePerSecond(0, false, us), "Meters / Second");
    EXPECT_EQ(UnitSquaredName("Meters"), "Meters Squared");
    EXPECT_EQ(AppendSquaredSymbol("m"), "m\xC2\xB2");
    EXPECT_EQ(UnitCubedName("Meters"), "Meters Cubed");
    EXPECT_EQ(AppendCubedSymbol("m"), "m\xC2\xB3");
    EXPECT_EQ(UnitPerSecondAbbreviation("m"), "m/s");
}

TEST(Units, Prefixes)
{
    SurveyUnits m;
    EXPECT_EQ(GetPrefixedUnitAbbreviation(9, 0, true, m), "km");
    EXPECT_EQ(GetPrefixedUnitAbbreviation(4, 8, false, m), "\xC2\xB5s");
    EXPECT_EQ(GetPrefixedUnitName(9, 0, false, m), "KiloMeters");
    // The flag lowercases the name and closes up the slash. The prefix is simply put in front,
    // even of a unit that already has one.
    EXPECT_EQ(GetPrefixedUnitName(2, 22, true, m), "centikilometers/hour");
    EXPECT_EQ(GetPrefixName(0), "");
    EXPECT_EQ(GetPrefixName(13), "");
    EXPECT_EQ(GetPrefixSymbol(7), "da");
    EXPECT_EQ(GetPrefixFactor(12), 1e12);
    EXPECT_EQ(GetPrefixFactor(-1), 0.0);
    // A factor that matches no prefix gives 0, whose name is empty.
    EXPECT_EQ(PrefixFromFactor(0.5), 0);
    EXPECT_EQ(PrefixFromFactor(0.001), 3);
    EXPECT_EQ(PrefixFromFactor(1e-9), 5);
}
