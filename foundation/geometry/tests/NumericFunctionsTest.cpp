/*
 * Checks small numeric helpers with values that can be worked out by hand: bit flags, rounding,
 * means, interpolation, angle wrapping, sexagesimal conversion, plane rotation and the sinc
 * function. The tests share no state and can run in any order. Much of the checking concerns the
 * edges: empty input, zero widths, half steps, range ends and angles that cross the wrap. Helpers
 * that look alike often answer such input differently, and the expected values record which does
 * what.
 */
#include "foundation/geometry/NumericFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace numeric_functions_test {

namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(NumericFunctions, Flags)
{
    EXPECT_TRUE(HasAllFlags(0, 0));
    EXPECT_TRUE(HasAllFlags(6, 2));
    EXPECT_FALSE(HasAllFlags(4, 2));
    EXPECT_FALSE(HasAllFlags(0, 2));
    // An empty mask matches only an empty word.
    EXPECT_FALSE(HasAllFlags(2, 0));

    uint32_t word = 3;
    // The return value is the state after the call: true when the bits are now set.
    EXPECT_FALSE(ToggleFlags(&word, 1));
    EXPECT_EQ(word, 2u);
    EXPECT_TRUE(ToggleFlags(&word, 1));
    EXPECT_EQ(word, 3u);
    word = 1;
    EXPECT_TRUE(ToggleFlags(&word, 3));  // partly set: all bits get set
    EXPECT_EQ(word, 3u);

    SetOrClearFlags(&word, 0x10, true);
    EXPECT_EQ(word, 0x13u);
    SetOrClearFlags(&word, 0x11, false);
    EXPECT_EQ(word, 0x2u);
    uint8_t byte = 0x80;
    SetOrClearByteFlags(&byte, 0x05, true);
    EXPECT_EQ(byte, 0x85);
    SetOrClearByteFlags(&byte, 0x81, false);
    EXPECT_EQ(byte, 0x04);

    // Higher bits are ignored: only the low byte 0xFF counts here, and only the low 16 bits,
    // 0x8001, in the word variant.
    EXPECT_EQ(CountBitsInByte(0xFFFF01FF), 8);
    EXPECT_EQ(CountBitsInByte(0xA5), 4);
    EXPECT_EQ(CountBitsInWord(0xFFFF8001), 2);
    EXPECT_EQ(CountBitsInWord(0xFFFF), 16);
}

TEST(NumericFunctions, Rounding)
{
    // Halves go away from zero on both sides.
    EXPECT_EQ(RoundToInt(2.5), 3);
    EXPECT_EQ(RoundToInt(-2.5), -3);
    EXPECT_EQ(RoundToInt(2.4999), 2);
    EXPECT_EQ(RoundToInt(-0.4), 0);
    // Out of range saturates instead of overflowing.
    EXPECT_EQ(RoundToInt(1e12), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(RoundToInt(-1e12), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(RoundToInt(std::nan("")), 0);

    // 3e9 does not fit into 32 bits, so this rounding must not pass through RoundToInt. The same
    // holds for the 2e10 steps in the last RoundToStep case.
    EXPECT_EQ(RoundToResolution(3e9, 1), 3e9);
    // The second argument is the number of steps per unit: 1.2345 * 100 = 123.45 rounds to 123,
    // giving 1.23.
    EXPECT_DOUBLE_EQ(RoundToResolution(1.2345, 100), 1.23);
    EXPECT_DOUBLE_EQ(RoundToResolution(-1.235, 100), -1.24);
    EXPECT_EQ(RoundToResolution(1.7, 0), 1.7);  // no resolution, no rounding

    // A step of 0 yields 0, whereas a resolution of 0 above returns the value unrounded.
    EXPECT_EQ(RoundToStep(17.3, 0), 0.0);
    EXPECT_DOUBLE_EQ(RoundToStep(17.3, 5), 15.0);
    EXPECT_DOUBLE_EQ(RoundToStep(17.5, 5), 20.0);
    EXPECT_DOUBLE_EQ(RoundToStep(0.37, 0.25), 0.25);
    EXPECT_EQ(RoundToStep(1e10, 0.5), 1e10);

    const double negZero = RoundToDecimals(-0.004, 2);
    EXPECT_EQ(negZero, 0.0);
    // A plain comparison takes -0.0 and 0.0 as equal, so the sign bit needs its own check;
    // otherwise a result could print as "-0.00".
    EXPECT_FALSE(std::signbit(negZero));
    // The double nearest to 1.005 is slightly smaller, so it rounds down.
    EXPECT_EQ(RoundToDecimals(1.005, 2), 1.0);
    EXPECT_DOUBLE_EQ(RoundToDecimals(-2.71828, 3), -2.718);
    EXPECT_DOUBLE_EQ(RoundToDecimals(1234.5, 0), 1235.0);
    // Negative decimals round to the left of the point: 12.5 hundreds become 13.
    EXPECT_DOUBLE_EQ(RoundToDecimals(1250, -2), 1300.0);
}

TEST(NumericFunctions, NiceSteps)
{
    struct Case {
        double x, step;
        int subdivisions;
    } cases[] = {
        {1.5, 2, 2},
        {3, 5, 5},
        {7, 10, 5},
        {12, 20, 2},
        {-37, -50, 5},
        {101, 200, 2},
        // Below one the decade comes from floor(log10), not its truncation.
        {0.03, 0.05, 5},
        {0.15, 0.2, 2},
        {0.7, 1, 5},
        {-0.0042, -0.005, 5},
        {0.001, 0.002, 2},
        {1, 2, 2},
        {10, 20, 2},
        {1000, 2000, 2},
        {0, 0, 2},
    };
    for (const auto& c : cases) {
        double step = -99;
        int32_t subdivisions = -99;
        GetNiceStep(c.x, &step, &subdivisions);
        EXPECT_EQ(step, c.step) << c.x;
        EXPECT_EQ(subdivisions, c.subdivisions) << c.x;
    }
}

TEST(NumericFunctions, Means)
{
    const double v[] = {1, 2, 4};
    EXPECT_DOUBLE_EQ(Mean(3, v), 7.0 / 3.0);
    EXPECT_EQ(Mean(0, v), 0.0);

    const double w[] = {1, -2, 3};
    EXPECT_EQ(WeightedMean(3, v, w), 3.0);
    EXPECT_DOUBLE_EQ(WeightedMean(3, v, nullptr), 7.0 / 3.0);
    const double zero[] = {0, 0, 0};
    EXPECT_EQ(WeightedMean(3, v, zero), 0.0);  // weighted sum 0
    const double zeros[] = {0, 0};
    EXPECT_EQ(WeightedMean(2, zeros, w), 0.0);

    const double sd[] = {1, 2, 0};
    double mean = 0, sdOfMean = 0;
    // A standard deviation of 0 is taken as 1, so the weights are 1, 1/4 and 1: (1 + 0.5 + 4) /
    // 2.25 = 2.444. The deviation of the mean is sqrt(1 / 2.25) = 0.667.
    EXPECT_EQ(InverseVarianceMean(3, v, sd, &mean, &sdOfMean), 2.4444444444444446);
    EXPECT_EQ(mean, 2.4444444444444446);
    EXPECT_EQ(sdOfMean, 0.6666666666666666);
    // Without deviations the weights are equal. Either output pointer may be null, as the mean is
    // also the return value.
    EXPECT_DOUBLE_EQ(InverseVarianceMean(3, v, nullptr, nullptr, &sdOfMean), 7.0 / 3.0);
    EXPECT_DOUBLE_EQ(sdOfMean, std::sqrt(1.0 / 3.0));
    EXPECT_EQ(InverseVarianceMean(0, v, sd, &mean, nullptr), 0.0);

    EXPECT_EQ(Lerp(0.25, 2, 6), 3.0);
    EXPECT_EQ(MidValue(2, 6), 4.0);
    EXPECT_EQ(Difference(2, 6), -4.0);
    // Simpson weights 1, 4, 1: (1 + 8 + 9) / 6 = 3.
    EXPECT_EQ(SimpsonMean(1, 2, 9), 3.0);
    EXPECT_DOUBLE_EQ(EllipseRadius(0, 3, 2), 2.0);
    EXPECT_DOUBLE_EQ(EllipseRadius(90, 3, 2), 3.0);
    EXPECT_DOUBLE_EQ(EllipseRadius(30, 3, 2), std::sqrt(9 * 0.25 + 4 * 0.75));
    // A zero axis gives 1, not 0.
    EXPECT_EQ(EllipseRadius(30, 0, 2), 1.0);
}

TEST(NumericFunctions, NormalizeVector)
{
    double v[] = {3, 4};
    EXPECT_EQ(NormalizeVector(v, 2), 5.0);
    EXPECT_DOUBLE_EQ(v[0], 0.6);
    EXPECT_DOUBLE_EQ(v[1], 0.8);
    double one[] = {3};
    EXPECT_EQ(NormalizeVector(one, 1), 3.0);
    EXPECT_EQ(one[0], 1.0);
    // A vector this short has no usable direction: 0 is returned and the components stay as they
    // were.
    double tiny[] = {1e-7, 0, 0};
    EXPECT_EQ(NormalizeVector(tiny, 3), 0.0);
    EXPECT_EQ(tiny[0], 1e-7);
    double untouched[] = {7};
    EXPECT_EQ(NormalizeVector(untouched, 0), 0.0);
    EXPECT_EQ(untouched[0], 7.0);
}

TEST(NumericFunctions, GaussianNoiseHasTheStatisticsOfTwelveUniforms)
{
    // The sum of 12 uniforms minus 6 has mean 0, variance 1 and lies within +-6.
    const int n = 20000;
    double sum = 0, sum2 = 0, largest = 0;
    for (int i = 0; i < n; ++i) {
        const double x = GaussianNoise(2.0);
        sum += x;
        sum2 += x * x;
        largest = std::max(largest, std::fabs(x));
    }
    const double mean = sum / n;
    const double sd = std::sqrt(sum2 / n - mean * mean);
    EXPECT_NEAR(mean, 0.0, 0.1);
    EXPECT_NEAR(sd, 2.0, 0.1);
    // A hard bound and not a statistical one: the factor 2 times the greatest possible sum, 6.
    EXPECT_LE(largest, 12.0);
    EXPECT_EQ(GaussianNoise(0.0), 0.0);
}

TEST(NumericFunctions, LinearInterpolation)
{
    EXPECT_EQ(InterpolateLinear(0, 10, 0, 100, 20, false), 100.0);
    EXPECT_EQ(InterpolateLinear(0, 10, 0, 100, 20, true), 200.0);
    EXPECT_EQ(InterpolateLinearClamped(0, 10, 100, 0, -5), 100.0);
    EXPECT_EQ(InterpolateLinearUnclamped(0, 10, 100, 0, -5), 150.0);
    EXPECT_EQ(InterpolateLinear(0, 10, 7, 7, 3, true), 7.0);
    // With both x values equal there is no slope, so the mean of 2 and 4 is returned.
    EXPECT_EQ(InterpolateLinear(5, 5, 2, 4, 9, true), 3.0);

    double y = 0;
    EXPECT_TRUE(InterpolateChecked(0, 10, 0, 100, 2.5, &y));
    EXPECT_EQ(y, 25.0);
    // False only reports that x was outside; the extrapolated value is still written.
    // InterpolateInRange below leaves the output alone instead.
    EXPECT_FALSE(InterpolateChecked(0, 10, 0, 100, 12, &y));
    EXPECT_EQ(y, 120.0);
    // An overshoot of 1e-11 counts as the end point and gives exactly its value.
    EXPECT_TRUE(InterpolateChecked(0, 10, 0, 100, 10 + 1e-11, &y));
    EXPECT_EQ(y, 100.0);

    y = -1;
    EXPECT_FALSE(InterpolateInRange(0, 10, 0, 100, 12, &y));
    EXPECT_EQ(y, -1.0);
    EXPECT_TRUE(InterpolateInRange(10, 0, 100, 0, 4, &y));
    EXPECT_DOUBLE_EQ(y, 40.0);

    EXPECT_EQ(InterpolateCosine(0, 10, 0, 100, -1), 0.0);
    EXPECT_EQ(InterpolateCosine(0, 10, 0, 100, 11), 100.0);
    EXPECT_DOUBLE_EQ(InterpolateCosine(0, 10, 0, 100, 5), 50.0);
    EXPECT_DOUBLE_EQ(InterpolateCosine(0, 10, 0, 100, 2.5), 100 * (1 - std::cos(kPi / 4)) / 2);
    EXPECT_EQ(InterpolateCosine(3, 3, 0, 100, 5), 50.0);

    // The taper falls from 1 at 0 to 0 at the given length. A length of 0 gives the middle value.
    EXPECT_EQ(CosineTaper(0, 3), 0.5);
    EXPECT_EQ(CosineTaper(10, -1), 1.0);
    EXPECT_EQ(CosineTaper(10, 10), 0.0);
    EXPECT_DOUBLE_EQ(CosineTaper(10, 5), 0.5);
}

TEST(NumericFunctions, AngleInterpolation)
{
    EXPECT_NEAR(InterpolateAngle180(0, 10, 170, -170, 5), 180.0, 1e-12);
    // From 170 to -170 the short way is +20: three quarters of it give 185, which wraps to -175.
    EXPECT_NEAR(InterpolateAngle180(0, 10, 170, -170, 7.5), -175.0, 1e-12);
    EXPECT_NEAR(InterpolateAngle360(0, 10, 350, 10, 2.5), 355.0, 1e-12);
    EXPECT_NEAR(InterpolateAngle360(0, 10, 10, 350, 7.5), 355.0, 1e-12);
    EXPECT_NEAR(InterpolateAngle360(0, 10, 350, 10, 20), 10.0, 1e-12);  // clamped

    // Period 360/scale, -1 meaning no value.
    EXPECT_EQ(InterpolateAngleScaled(0, 10, -1, 30, 5, 1), 30.0);
    EXPECT_EQ(InterpolateAngleScaled(0, 10, -1, -1, 5, 1), 0.0);
    EXPECT_EQ(InterpolateAngleScaled(0, 10, 30, -1, 5, 1), 30.0);
    EXPECT_EQ(InterpolateAngleScaled(0, 10, 170, 10, 5, 2), 180.0);  // period 180: +20 across the wrap
    EXPECT_EQ(InterpolateAngleScaled(0, 10, 350, 10, 5, 0), 360.0);  // not normalised
    EXPECT_EQ(InterpolateAngleScaled(4, 4, 350, 10, 5, 1), 360.0);

    // 10 to 200 is +190, so the short way is -170. Half of it leads to -75, which is 285.
    EXPECT_EQ(InterpolateAngleFraction(0.5, 10, 200), 285.0);
    EXPECT_EQ(InterpolateAngleFraction(0.5, 350, 30), 10.0);
}

TEST(NumericFunctions, Normalisation)
{
    struct Case {
        double (*f)(double);
        double x, expected;
    } cases[] = {
        {Normalize360, -30, 330},           {Normalize360, 720, 0},       {Normalize360, 359.5, 359.5},
        {Normalize360, -1e-20, 0},          {Normalize180, 180, 180},     {Normalize180, -180, 180},
        {Normalize180, 190, -170},          {Normalize180, -540, 180},    {NormalizeGon400, -100, 300},
        {NormalizeGon200, 250, -150},       {NormalizeGon200, -200, 200}, {Normalize2Pi, -kPi / 2, 1.5 * kPi},
        {NormalizePi, 1.5 * kPi, -kPi / 2}, {NormalizePi, -kPi, kPi},     {FmodTwoPi, -7, -7 + 2 * kPi},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.f(c.x), c.expected, 1e-12) << c.x;

    EXPECT_EQ(WrapIntoPeriod(-10, 360), 350.0);
    EXPECT_EQ(WrapIntoPeriod(370, 360), 10.0);
    EXPECT_EQ(WrapIntoPeriod(-370, 360), -10.0);  // one correction only
    EXPECT_EQ(WrapIntoPeriod(-5, 0), -5.0);
}

TEST(NumericFunctions, AnglesInDegrees)
{
    EXPECT_EQ(AngleMean180(350, 10), 0.0);
    EXPECT_EQ(AngleMean180(170, -170), 180.0);
    EXPECT_EQ(AngleMean360(350, 20), 5.0);
    EXPECT_EQ(AngleMean360(10, 30), 20.0);
    // First minus second, taken the short way: 200 - 10 = 190 becomes -170.
    EXPECT_EQ(AngleDifference(200, 10), -170.0);
    EXPECT_EQ(AngleDifference(10, 200), 170.0);
    EXPECT_EQ(AngleDifference(10, -200), -150.0);
    EXPECT_EQ(AngleRate(20, 10, 2), 5.0);
    // A time difference of 0 gives rate 0 instead of a division by zero.
    EXPECT_EQ(AngleRate(20, 10, 0), 0.0);
    EXPECT_TRUE(AngleWithinTolerance(350, 5, 16));
    // The angles are 15 degrees apart, so the tolerance itself is excluded.
    EXPECT_FALSE(AngleWithinTolerance(350, 5, 15));

    EXPECT_EQ(WrapOnceIntoRange(-3, 0, 10, -99), 7.0);
    // One shift by the width 10 takes -12 to -2, still outside, so the fallback -99 is returned.
    // Which end belongs to the range varies: 0 to 10 excludes its upper end, while -180 to 180
    // excludes its lower one.
    EXPECT_EQ(WrapOnceIntoRange(-12, 0, 10, -99), -99.0);
    EXPECT_EQ(WrapOnceIntoRange(10, 0, 10, -99), 0.0);
    EXPECT_EQ(WrapOnceIntoRange(-180, -180, 180, -99), 180.0);
    EXPECT_EQ(WrapOnceIntoRange(180, -180, 180, -99), 180.0);
    EXPECT_EQ(WrapOnceIntoRange(200, -180, 180, -99), -160.0);
}

TEST(NumericFunctions, DegreesMinutesSeconds)
{
    int32_t d = 0, m = 0;
    double s = 0;
    char h = 0;
    // 0.5125 degrees are 30.75 minutes, and 0.75 minutes are 45 seconds. The numbers come out
    // positive and the letter carries the sign.
    DecimalToDms(-12.5125, true, &d, &m, &s, &h);
    EXPECT_EQ(d, 12);
    EXPECT_EQ(m, 30);
    EXPECT_NEAR(s, 45.0, 1e-9);
    EXPECT_EQ(h, 'S');
    DecimalToDms(0.0, false, &d, &m, &s, &h);
    EXPECT_EQ(h, 'E');
    DecimalToDms(-0.5, false, &d, &m, &s, &h);
    // With 0 whole degrees only the letter can show that the angle is negative.
    EXPECT_EQ(h, 'W');
    EXPECT_EQ(m, 30);

    double minutes = 0;
    DecimalToDm(52.25, true, &d, &minutes, &h);
    EXPECT_EQ(d, 52);
    EXPECT_EQ(minutes, 15.0);
    EXPECT_EQ(h, 'N');

    EXPECT_DOUBLE_EQ(DmsToDecimal(12, 30, 45, 'S'), -12.5125);
    EXPECT_DOUBLE_EQ(DmsToDecimal(12, 30, 45, 'w'), -12.5125);
    EXPECT_DOUBLE_EQ(DmsToDecimal(12, 30, 45, 'N'), 12.5125);
}

TEST(NumericFunctions, PlaneTurns)
{
    double x = 1, y = 2;
    // A right turn maps (x, y) to (y, -x). The left turn after it must restore the point exactly,
    // without rounding.
    RotateQuarterRight(&x, &y);
    EXPECT_EQ(x, 2.0);
    EXPECT_EQ(y, -1.0);
    RotateQuarterLeft(&x, &y);
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(y, 2.0);
    RotateHalfTurn(&x, &y);
    EXPECT_EQ(x, -1.0);
    EXPECT_EQ(y, -2.0);
    x = 1, y = 0;
    RotatePoint2D(&x, &y, 90);
    // Positive angles turn counterclockwise, from the x axis to the y axis.
    EXPECT_NEAR(x, 0.0, 1e-15);
    EXPECT_NEAR(y, 1.0, 1e-15);
}

TEST(NumericFunctions, SincAcrossItsSeriesThresholds)
{
    const double eps = std::numeric_limits<double>::epsilon();
    for (double z : {2.0, 0.5, 1e-3, 1e-5, 1e-9, 1e-17, -0.5}) {
        const double exact = std::sin(z) / z;
        // The tolerance is about one machine epsilon, so a jump between the approximations would
        // show.
        EXPECT_NEAR(Sinc(z), z < eps && z > 0 ? 1.0 : exact, 2.3e-16) << z;
    }
    EXPECT_EQ(Sinc(0), 1.0);
    // The flag multiplies the argument by pi first: 0.5 gives sin(pi / 2) / (pi / 2).
    EXPECT_NEAR(Sinc(0.5, true), std::sin(kPi / 2) / (kPi / 2), 1e-16);
    EXPECT_NEAR(Sinc(1, true), 0.0, 1e-16);

    for (double z : {2.0, 0.5, 0.05, 1e-3, 1e-6, -0.5}) {
        // Closed form away from 0, the Taylor series -z/3 + z^3/30 - z^5/840 near it.
        const double exact = std::fabs(z) > 0.1 ? std::cos(z) / z - std::sin(z) / (z * z)
                                                : -z / 3 + z * z * z / 30 - std::pow(z, 5) / 840;
        EXPECT_NEAR(SincDerivative(z), exact, 1e-9 * std::fabs(z) + 1e-16) << z;
    }
    EXPECT_EQ(SincDerivative(0), 0.0);
    // Exact equality: at 1e-5 the result is the first series term alone.
    EXPECT_EQ(SincDerivative(1e-5), -1e-5 / 3.0);
    // The derivative is with respect to the scaled argument pi / 4; no extra factor pi is applied.
    EXPECT_NEAR(SincDerivative(0.25, true), std::cos(kPi / 4) / (kPi / 4) - std::sin(kPi / 4) / (kPi * kPi / 16),
                1e-15);
}

}  // namespace

}  // namespace numeric_functions_test
