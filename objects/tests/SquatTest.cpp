/*
 * Checks the squat model CSquat and its two records against tabulated values and hand-worked
 * cases. A test picks a method with one of the Set functions, or with Init and a parameter record,
 * then calls EvaluateSquat with speed, depth and draught and compares what comes back through the
 * two output pointers. The return value tells whether the squat is valid, and some failing cases
 * check the squat output too, because the model writes it even then. A later Set call replaces the
 * former setting, so one model object can serve several cases in a row.
 */
#include "objects/squat/Squat.h"

#include "platform/units/SurveyUnits.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Zel::Objects;

namespace {

// One knot in metres per second, about 0.51444: a nautical mile of 1852 m in an hour of 3600 s.
constexpr double kKnot = 1852.0 / 3600.0;

// Builds one speed-to-squat row. The object id is left at its default, so a test that needs one
// sets it afterwards.
sQ10n2 Row(double speed, double squat)
{
    sQ10n2 r;
    r.speed = speed;
    r.squat = squat;
    r.kind = SquatKindSpeedToSquat;
    return r;
}

}  // namespace

// The method is the code modulo 100, so 102 names the same method as 2 would.
TEST(SquatNames, ByCodeModulo100)
{
    EXPECT_EQ(CSquat::GetMethodName(1), "Froude (Dutch RWS Method)");
    EXPECT_EQ(CSquat::GetMethodName(102), "Barras (Dutch Navy Method)");
    EXPECT_EQ(CSquat::GetMethodName(103), "Polynomial (Second Order)");
    EXPECT_EQ(CSquat::GetMethodName(4), "Speed versus Squat (Table)");
    // The remainder keeps the sign in C++: -101 % 100 is -1, which must not fold onto method 1.
    for (int code : {0, 5, -1, -101})
        EXPECT_EQ(CSquat::GetMethodName(code), "Not Defined") << code;
    EXPECT_EQ(CSquat::GetTableKindName(1), "Conversion from Revolution to Speed");
    EXPECT_EQ(CSquat::GetTableKindName(2), "Interpolate between speed and squat");
    EXPECT_EQ(CSquat::GetTableKindName(3), "Not Defined");
}

TEST(SquatNames, Predicates)
{
    struct Case {
        int code;
        bool defined, hull, revTable, rev, known;
    };
    // Code 103 separates the predicates: it is a defined method with a revolution table, yet it
    // neither uses revolution nor counts as a known code. UsesRevolutionTable alone therefore does
    // not imply UsesRevolution.
    const Case cases[] = {
        {0, false, false, false, false, false},    {1, true, true, false, true, true},
        {2, true, true, false, true, true},        {3, true, false, false, false, true},
        {4, true, false, false, false, true},      {5, false, false, false, false, false},
        {101, true, true, true, true, true},       {102, true, true, true, true, true},
        {103, true, false, true, false, false},    {-1, false, false, false, false, false},
        {-101, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CSquat::IsDefinedMethod(c.code), c.defined) << c.code;
        EXPECT_EQ(CSquat::UsesHullDimensions(c.code), c.hull) << c.code;
        EXPECT_EQ(CSquat::UsesRevolutionTable(c.code), c.revTable) << c.code;
        EXPECT_EQ(CSquat::UsesRevolution(c.code), c.rev) << c.code;
        EXPECT_EQ(CSquat::IsKnownMethodCode(c.code), c.known) << c.code;
    }
}

TEST(SquatRecords, RoundTripAndShortInput)
{
    sSquatParameters p;
    p.objectId = 7;
    p.B0 = 10;
    p.L0 = 100;
    p.T = 2;
    p.KvOrX1 = 1;
    p.KfOrCbOrX2 = 0.5f;
    p.conversionFactor = 0.01f;
    p.method = 101;
    const auto bytes = p.Write();
    ASSERT_EQ(bytes.size(), 32u);
    // Pins the low byte of the method at offset 28 of 32, so the field order cannot shift
    // unnoticed.
    EXPECT_EQ(bytes[28], 101);
    sSquatParameters q;
    ASSERT_TRUE(q.Read(bytes));
    EXPECT_EQ(q.method, 101);
    EXPECT_FLOAT_EQ(q.KfOrCbOrX2, 0.5f);
    // One byte less than the full record must be refused rather than read in part.
    EXPECT_FALSE(q.Read(std::span(bytes).first(31)));

    sQ10n2 r = Row(3.5, 0.25);
    r.objectId = 9;
    const auto rb = r.Write();
    ASSERT_EQ(rb.size(), 48u);
    EXPECT_EQ(rb[40], 2);
    sQ10n2 s;
    ASSERT_TRUE(s.Read(rb));
    EXPECT_EQ(s.objectId, 9);
    EXPECT_DOUBLE_EQ(s.speed, 3.5);
    EXPECT_DOUBLE_EQ(s.squat, 0.25);
    EXPECT_FALSE(s.Read(std::span(rb).first(47)));
}

TEST(SquatInit, MethodCodes)
{
    CSquat model;
    sSquatParameters p;
    p.method = 101;
    // Code 101 is accepted without any table rows, and Method() then reports the method without
    // its hundred.
    ASSERT_TRUE(model.Init(&p, 0, nullptr, 0));
    EXPECT_EQ(model.Method(), SquatFroude);
    EXPECT_DOUBLE_EQ(model.FroudeBlock().L0, 10.0);  // L0 0 falls back to 10 m
    // Nothing in p sets this factor, so an unset Kf must come out as 1, which leaves the Froude
    // number unscaled.
    EXPECT_DOUBLE_EQ(model.FroudeBlock().Kf, 1.0);
    p.method = 102;
    p.KfOrCbOrX2 = 0.8f;
    ASSERT_TRUE(model.Init(&p, 0, nullptr, 0));
    EXPECT_EQ(model.Method(), SquatBarras);

    // A polynomial is set first so that the two refused Init calls have a state they could damage.
    // Method and X1 must both survive them.
    model.SetPolynomial(0.0021, 0.0006);
    p.method = 7;
    EXPECT_FALSE(model.Init(&p, 0, nullptr, 0));
    EXPECT_FALSE(model.Init(nullptr, 0, nullptr, 0));
    EXPECT_EQ(model.Method(), SquatPolynomial);
    EXPECT_DOUBLE_EQ(model.PolynomialBlock().X1, 0.0021);
}

// Froude (Dutch RWS) values computed once in Python 3 from
// Fnh = V / sqrt(9.7976432222 h), squat = Kv B0 T F^2 / (L0 sqrt(1 - F^2)),
// B0 10 m, L0 100 m, T 2 m, Kv = Kf = 1, h 10 m.
TEST(SquatFroude, AgainstTable)
{
    // This local type hides the Row() helper inside the test.
    struct Row {
        double v, fnh, squat;
    };
    // Traced for v = 5: sqrt(97.976) = 9.8983, so F = 0.50514 and F^2 = 0.25516. The root of 1 -
    // F^2 is 0.86304, and 10 * 2 * 0.25516 / (100 * 0.86304) = 0.05913.
    const Row rows[] = {
        {1.0, 0.101027403101, 0.00205180500161}, {2.5, 0.252568507753, 0.0131856623937},
        {5.0, 0.505137015505, 0.0591313617264},  {7.5, 0.757705523258, 0.175948709524},
        {9.0, 0.909246627909, 0.397219894968},
    };
    CSquat model;
    // The last argument is the reference draught, and 0 means none. With T 2 the depth cap is 12,
    // so the depth of 10 used here is not cut.
    model.SetFroude(10, 100, 2, 1, 1, 0);
    for (const Row& r : rows) {
        double squat = 0, fnh = 0;
        EXPECT_TRUE(model.EvaluateSquat(r.v, 10, 0, &squat, &fnh)) << r.v;
        EXPECT_NEAR(fnh, r.fnh, 1e-11) << r.v;
        EXPECT_NEAR(squat, r.squat, 1e-12) << r.v;
    }
    // The printed example.
    double squat = 0, fnh = 0;
    model.EvaluateSquat(5, 10, 0, &squat, &fnh);
    // 5e-6 is half a unit of the fifth decimal, the precision of the printed values.
    EXPECT_NEAR(fnh, 0.50514, 5e-6);
    EXPECT_NEAR(squat, 0.05913, 5e-6);
}

TEST(SquatFroude, DepthCapFallbacksAndSupercritical)
{
    CSquat model;
    // Deeper than 6 T' evaluates as 6 T'.
    model.SetFroude(10, 100, 1, 1, 1, 0);
    double deep = 0, capped = 0;
    model.EvaluateSquat(3, 50, 0, &deep, nullptr);
    // The block keeps the depth that was really used: 50 is cut to 6 * 1.
    EXPECT_DOUBLE_EQ(model.FroudeBlock().depth, 6.0);
    model.EvaluateSquat(3, 6, 0, &capped, nullptr);
    EXPECT_DOUBLE_EQ(deep, capped);

    // Kf Fnh = 1.2: squat Kv B0 T' F^2 / L0, invalid.
    model.SetFroude(10, 100, 2, 1, 1, 0);
    const double h = 10;
    // The speed is chosen to give F = 1.2. Then 1 - F^2 is -0.44 and has no real root, so the
    // expected value leaves the root out: 10 * 2 * 1.44 / 100 = 0.288.
    const double v = 1.2 * std::sqrt(CSquat::kFroudeGravity * h);
    double squat = 0;
    EXPECT_FALSE(model.EvaluateSquat(v, h, 0, &squat, nullptr));
    EXPECT_NEAR(squat, 10 * 2 * 1.44 / 100, 1e-12);

    // Reference draught: T = 2/3 of it, the actual draught replaces T'.
    model.SetFroude(10, 100, 2, 1, 1, 3.0);
    EXPECT_EQ(model.FroudeBlock().referenceDraught, 1);
    // The ratio 2 / 3 applied to the actual draught 4.5 gives T' = 3, so a plain model with T 3
    // must agree.
    model.EvaluateSquat(5, 10, 4.5, &squat, nullptr);
    CSquat plain;
    plain.SetFroude(10, 100, 3, 1, 1, 0);
    double expected = 0;
    plain.EvaluateSquat(5, 10, 0, &expected, nullptr);
    EXPECT_DOUBLE_EQ(squat, expected);
}

TEST(SquatFroude, ZeroOrNegativeDepthAndZeroSpeed)
{
    CSquat model;
    model.SetFroude(10, 100, 2, 1, 1, 0);
    // Both outputs start at 1, so the zeros checked below prove that a failing call writes them.
    double squat = 1, fnh = 1;
    EXPECT_FALSE(model.EvaluateSquat(5, 0, 0, &squat, &fnh));
    EXPECT_EQ(squat, 0);
    EXPECT_EQ(fnh, 0);
    EXPECT_FALSE(model.EvaluateSquat(5, -3, 0, &squat, &fnh));
    EXPECT_EQ(squat, 0);
    EXPECT_TRUE(model.EvaluateSquat(0, 10, 0, &squat, &fnh));
    EXPECT_EQ(squat, 0);
    // A nominal draught of zero caps the depth to zero: no value, no division.
    model.SetFroude(10, 100, 0, 1, 1, 0);
    EXPECT_FALSE(model.EvaluateSquat(5, 10, 0, &squat, &fnh));
    EXPECT_TRUE(std::isfinite(squat));
}

// Barras values computed once in Python 3 from K = 2 Cb/3 + 1/3,
// Fb = 45 (1 - K)^2 + 7.7, S = 1 / (Fb h/T - 1), squat = S^(2/3) Cb/30 V^2.08,
// Cb 0.8, T 5 m, h 7.5 m, V in knots.
TEST(SquatBarras, AgainstTable)
{
    struct Row {
        double knots, squat;
    };
    // Traced for 10 knots: S = 1 / (8.5 * 1.5 - 1) = 0.085106, S^(2/3) = 0.19348, and times 0.8 /
    // 30 * 10^2.08 this gives 0.6203.
    const Row rows[] = {{2, 0.0218148657931}, {5, 0.146712718218}, {10, 0.620311959744}, {15, 1.44171684697}};
    CSquat model;
    model.SetBarras(0, 0, 5, 0.8, 0);
    EXPECT_NEAR(model.BarrasBlock().K, 0.86667, 5e-6);
    EXPECT_NEAR(model.BarrasBlock().Fb, 8.5, 1e-12);
    for (const Row& r : rows) {
        double squat = 0;
        // The formula wants knots but the speed goes in as metres per second, so the conversion
        // back is the model's task.
        model.EvaluateSquat(r.knots * kKnot, 7.5, 0, &squat, nullptr);
        EXPECT_NEAR(squat, r.squat, 1e-10) << r.knots;
    }
    double squat = 0;
    EXPECT_TRUE(model.EvaluateSquat(10 * kKnot, 7.5, 0, &squat, nullptr));
    EXPECT_NEAR(squat, 0.62031, 5e-6);
    // Depth equal to the draught: no squat, invalid.
    EXPECT_FALSE(model.EvaluateSquat(10 * kKnot, 5, 0, &squat, nullptr));
    // At h / T = 1 the formula would still give S = 1 / 7.5, so this refusal is a rule of its own.
    EXPECT_EQ(squat, 0);
    // Zero depth and zero speed.
    EXPECT_FALSE(model.EvaluateSquat(10 * kKnot, 0, 0, &squat, nullptr));
    EXPECT_TRUE(model.EvaluateSquat(0, 7.5, 0, &squat, nullptr));
    EXPECT_EQ(squat, 0);
    // Zero draught and block coefficient.
    model.SetBarras(0, 0, 0, 0.8, 0);
    EXPECT_FALSE(model.EvaluateSquat(10 * kKnot, 7.5, 0, &squat, nullptr));
    // With Cb 0 the formula would give a plain 0, so only the return value tells a missing
    // coefficient from a vessel at rest.
    model.SetBarras(0, 0, 5, 0, 0);
    EXPECT_FALSE(model.EvaluateSquat(10 * kKnot, 7.5, 0, &squat, nullptr));
}

TEST(SquatPolynomial, SurveyUnitsWithoutConversion)
{
    Zel::SurveyUnits feet;
    ASSERT_TRUE(feet.SetUnit("Feet", 0.3048));
    CSquat model(&feet);
    model.SetPolynomial(0.0021, 0.0006);
    double squat = 0;
    // 10 knots in feet per second.
    EXPECT_TRUE(model.EvaluateSquat(10 * kKnot / 0.3048, 0, 0, &squat, nullptr));
    // 0.0021 * 10 + 0.0006 * 10^2 = 0.081, with the speed in knots. The result is not turned into
    // feet, which would make it 0.266.
    EXPECT_NEAR(squat, 0.081, 1e-12);
    model.SetPolynomial(0, 0);
    EXPECT_FALSE(model.EvaluateSquat(5, 0, 0, &squat, nullptr));
}

TEST(SquatTable, InterpolationAndEnds)
{
    CSquat model;
    double squat = -1;
    model.SetTable(nullptr, 0);
    EXPECT_FALSE(model.EvaluateSquat(1, 0, 0, &squat, nullptr));

    const sQ10n2 one[] = {Row(2, 0.3)};
    model.SetTable(one, 1);
    // A single row holds for any speed, below, at or above its own.
    for (double v : {0.0, 2.0, 9.0}) {
        EXPECT_TRUE(model.EvaluateSquat(v, 0, 0, &squat, nullptr));
        EXPECT_DOUBLE_EQ(squat, 0.3);
    }

    const sQ10n2 rows[] = {Row(1, 0.1), Row(3, 0.5), Row(3, 0.7), Row(5, 0.9)};
    model.SetTable(rows, 4);
    struct Case {
        double v, squat;
    };
    // Speeds outside the table take the nearest end row. Between rows, 2 gives 0.1 + 1/2 * 0.4 =
    // 0.3 and 4 gives 0.7 + 1/2 * 0.2 = 0.8. At 3 the pair that ends there comes first, hence 0.5.
    for (const Case& c : {Case{0.5, 0.1}, Case{2, 0.3}, Case{3, 0.5}, Case{4, 0.8}, Case{6, 0.9}}) {
        EXPECT_TRUE(model.EvaluateSquat(c.v, 0, 0, &squat, nullptr));
        EXPECT_NEAR(squat, c.squat, 1e-12) << c.v;
    }
    // Two rows of one speed: the mean when that pair brackets the speed.
    const sQ10n2 dup[] = {Row(1, 0.1), Row(3, 0.5), Row(3, 0.7), Row(5, 0.9)};
    // Skipping the first row puts the double speed at the front. Speed 3 is then the start of the
    // table and takes the first row's squat.
    model.SetTable(dup + 1, 3);
    EXPECT_TRUE(model.EvaluateSquat(3, 0, 0, &squat, nullptr));
    EXPECT_NEAR(squat, 0.5, 1e-12);  // at the first entry
    const sQ10n2 same[] = {Row(1, 0.1), Row(2, 0.4), Row(2, 0.6), Row(4, 0.8)};
    model.SetTable(same, 4);
    EXPECT_TRUE(model.EvaluateSquat(2, 0, 0, &squat, nullptr));
    EXPECT_NEAR(squat, 0.4, 1e-12);  // V equals the first pair's end

    // Unsorted table: the first pair that brackets the speed gives it.
    const sQ10n2 unsorted[] = {Row(1, 0.1), Row(5, 0.5), Row(2, 0.2), Row(6, 0.6)};
    model.SetTable(unsorted, 4);
    EXPECT_TRUE(model.EvaluateSquat(3, 0, 0, &squat, nullptr));
    // The pair (1, 0.1) and (5, 0.5) brackets 3: 0.1 + 2/4 * 0.4 = 0.3.
    EXPECT_NEAR(squat, 0.3, 1e-12);
}
