/*
 * Builds attitude matrices from roll, pitch and heading in the four rotation orders 0 to 3 and
 * checks them against independent routes: elementary products, transposes, finite differences and
 * angles worked out by hand. Angles are in degrees unless a trailing true selects radians. Round
 * trips run from a triple through a matrix and back by way of Recover and ExpectTriple. Where two
 * triples describe one attitude, the checks either compare matrices or state which triple must
 * come back.
 */
#include "foundation/geometry/AttMat3D.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

struct Triple {
    double roll, pitch, heading;
};

// The start triple goes in as well as out: GetAngles takes the heading from it at gimbal lock and
// leaves it alone for an unknown order. Passing it by value lets the caller reuse its own copy.
Triple Recover(const CAttMat3D& m, int order, Triple start = {0, 0, 0})
{
    m.GetAngles(&start.roll, &start.pitch, &start.heading, order);
    return start;
}

// Plain differences without wrapping, so 0 and 360 count as unequal. Expected values must
// therefore lie in the ranges GetAngles returns.
void ExpectTriple(const Triple& got, const Triple& expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(got.roll, expected.roll, tolerance);
    EXPECT_NEAR(got.pitch, expected.pitch, tolerance);
    EXPECT_NEAR(got.heading, expected.heading, tolerance);
}

TEST(AttMat3D, ClosedFormEqualsProductOfElementaryRotations)
{
    // Pitch -95 and heading 300 lie outside the ranges that GetAngles returns. That does no harm
    // here, because matrices are compared and not angles.
    const Triple angles[] = {{10, 20, 35}, {-50, 75, 300}, {170, -95, -20}, {0, 0, 0}};
    for (int order = 0; order < 4; ++order) {
        for (const auto& a : angles) {
            CAttMat3D closed(a.roll, a.pitch, a.heading, order), product, inverse, inverseProduct;
            product.SetAnglesByProduct(0, a.roll, a.pitch, a.heading, order);
            EXPECT_TRUE(closed.IsEqual(product)) << order;
            inverse.SetAnglesInverse(a.roll, a.pitch, a.heading, order);
            // Radians with the flag set must give the same matrix as the degrees used above.
            inverseProduct.SetAnglesInverseByProduct(7, a.roll * kDeg, a.pitch * kDeg, a.heading * kDeg, order, true);
            CAttMat3D transposed;
            // The inverse of a rotation is its transpose, which gives an expectation that uses
            // neither of the inverse setters.
            transposed.SetTransposeOf(closed);
            EXPECT_TRUE(inverse.IsEqual(transposed));
            EXPECT_TRUE(inverseProduct.IsEqual(transposed));
        }
    }
    // Unknown orders leave the matrix as it was.
    CAttMat3D m(10, 20, 30, 0);
    const CAttMat3D before = m;
    m.SetAngles(1, 2, 3, 4);
    m.SetAnglesInverse(1, 2, 3, -1);
    m.SetAnglesByProduct(0, 1, 2, 3, 5);
    m.SetAngleDerivative(2, 1, 2, 3, 4);
    // Here the order is valid and the axis, 4, is outside 1 to 3; that must leave the matrix alone
    // too.
    m.SetAngleDerivative(4, 1, 2, 3, 0);
    EXPECT_TRUE(m.IsEqual(before));
}

TEST(AttMat3D, ConventionsOfTheVesselFrame)
{
    // Axis 1 starboard, 2 forward, 3 up; level axes east, north, up.
    double v[3] = {0, 1, 0};  // forward
    CAttMat3D m;
    // Only one angle is nonzero in these three turns, so the differing orders 0, 1 and 2 cannot
    // affect the result.
    m.RotateVector(v, 0, 0, 90, 0);  // heading east
    EXPECT_NEAR(v[0], 1, 1e-15);
    EXPECT_NEAR(v[1], 0, 1e-15);
    double x = 0, y = 1, z = 0;
    m.RotateVector(&x, &y, &z, 0, 10, 0, 1);  // bow raised
    EXPECT_GT(z, 0);
    x = 1, y = 0, z = 0;
    m.RotateVector(&x, &y, &z, 10, 0, 0, 2);  // starboard lowered
    EXPECT_LT(z, 0);

    // The inverse undoes the rotation and leaves the transpose in the object.
    double w[3] = {1, 2, 3};
    m.RotateVector(w, 12, -7, 250, 3);
    // RotateVector leaves its matrix in m. It has to be copied now, because the inverse call
    // overwrites m with the transpose.
    CAttMat3D forward = m;
    m.RotateVectorInverse(w, 12, -7, 250, 3);
    EXPECT_NEAR(w[0], 1, 1e-13);
    EXPECT_NEAR(w[1], 2, 1e-13);
    EXPECT_NEAR(w[2], 3, 1e-13);
    CAttMat3D transposed;
    transposed.SetTransposeOf(forward);
    EXPECT_TRUE(m.IsEqual(transposed));
    x = 1, y = 2, z = 3;
    m.RotateVectorInverse(&x, &y, &z, 12, -7, 250, 3);
    // A rotation keeps the length: 1 + 4 + 9 = 14.
    EXPECT_NEAR(x * x + y * y + z * z, 14, 1e-12);
}

TEST(AttMat3D, RoundTripsInEveryOrder)
{
    for (int order = 0; order < 4; ++order) {
        ExpectTriple(Recover(CAttMat3D(10, 20, 35, order), order), {10, 20, 35});
        // Roll runs from -170 to 180 and leaves out -180, which would come back as 180. With five
        // middle angles and six headings this makes 240 triples per order.
        for (double r = -170; r <= 180; r += 50)
            for (double p = -80; p <= 80; p += 40)
                for (double h = 0; h < 360; h += 70) {
                    // The middle angle of the order stays within +-90 degrees.
                    const bool rollInMiddle = order == 1 || order == 3;
                    // The loop variable limited to +-80 goes to whichever angle is in the middle:
                    // roll for orders 1 and 3, pitch for 0 and 2. Staying at 80 also keeps clear
                    // of gimbal lock, where roll and heading could not be told apart.
                    const Triple in = rollInMiddle ? Triple{p, r, h} : Triple{r, p, h};
                    ExpectTriple(Recover(CAttMat3D(in.roll, in.pitch, in.heading, order), order), in);
                }
        // Radians in, radians out; inverse matrices through GetAnglesInverse.
        CAttMat3D m;
        // Heading 6.0 is just below 2 pi, so it must come back as 6.0 and not as a negative angle.
        m.SetAnglesInverse(0.1, 0.2, 6.0, order, true);
        Triple t{0, 0, 0};
        m.GetAnglesInverse(&t.roll, &t.pitch, &t.heading, order, true);
        ExpectTriple(t, {0.1, 0.2, 6.0}, 1e-12);
    }
}

TEST(AttMat3D, AnglesOutsideTheRangesComeBackAsTheEquivalentTriple)
{
    // With pitch in the middle, the equivalent triple is roll - 180, 180 - pitch, heading + 180:
    // (10, 100, -35) becomes (-170, 80, 145). With roll in the middle, the next case, it is 180 -
    // roll, pitch - 180, heading + 180.
    ExpectTriple(Recover(CAttMat3D(10, 100, -35, 0), 0), {-170, 80, 145});
    ExpectTriple(Recover(CAttMat3D(100, 20, 35, 1), 1), {80, -160, 215});
    // An unknown order returns the starting values.
    const Triple start{1.1, 2.2, 3.3};
    const Triple got = Recover(CAttMat3D(10, 20, 35, 0), 9, start);
    EXPECT_EQ(got.roll, start.roll);
    EXPECT_EQ(got.pitch, start.pitch);
    EXPECT_EQ(got.heading, start.heading);
}

TEST(AttMat3D, GimbalLockKeepsTheStartingHeading)
{
    // At pitch 90 only roll minus heading is fixed, here 10 - 35 = -25. A starting heading of 0
    // therefore gives roll -25, and one of 35 gives back roll 10. At pitch -90 the sum is fixed
    // instead, 10 + 35 = 45.
    const CAttMat3D up(10, 90, 35, 0);
    ExpectTriple(Recover(up, 0, {0, 0, 0}), {-25, 90, 0});
    ExpectTriple(Recover(up, 0, {0, 0, 35}), {10, 90, 35});
    EXPECT_EQ(Recover(up, 0, {0, 0, 35.1}).heading, 35.1);  // kept as given
    EXPECT_EQ(Recover(up, 0).pitch, 90.0);
    ExpectTriple(Recover(CAttMat3D(10, -90, 35, 0), 0), {45, -90, 0});

    // Near the vertical the pitch snaps to exactly 90: the sine of 89.5 degrees is about 0.99996
    // and counts as one, while that of 89.1 is about 0.99988 and is still resolved.
    EXPECT_EQ(Recover(CAttMat3D(10, 89.5, 35, 0), 0).pitch, 90.0);
    EXPECT_NEAR(Recover(CAttMat3D(10, 89.1, 35, 0), 0).pitch, 89.1, 1e-9);

    // Every order, both signs: with the true heading as start the angles come back.
    for (int order = 0; order < 4; ++order)
        for (double middle : {90.0, -90.0}) {
            const bool rollInMiddle = order == 1 || order == 3;
            const Triple in = rollInMiddle ? Triple{middle, 25, 35} : Triple{25, middle, 35};
            const Triple got = Recover(CAttMat3D(in.roll, in.pitch, in.heading, order), order, {0, 0, 35});
            ExpectTriple(got, in);
        }
}

TEST(AttMat3D, PreferredAnglesChooseBetweenTheTwoTriples)
{
    // This matrix has two triples, (10, 20, 35) and (-170, 160, 215). The preferences below decide
    // which of them is returned.
    const CAttMat3D m(10, 20, 35, 0);
    Triple t{0, 0, 0};
    double pref = 215;
    m.GetAngles(&t.roll, &t.pitch, &t.heading, &pref, 0);
    ExpectTriple(t, {-170, 160, 215});
    // 125.1 is 90.1 degrees from heading 35 and 89.9 from 215. The gain of 0.2 degrees is too
    // small to leave the ordinary triple.
    pref = 125.1;  // the alternative is less than 0.1 rad nearer
    m.GetAngles(&t.roll, &t.pitch, &t.heading, &pref, 0);
    ExpectTriple(t, {10, 20, 35});
    pref = -170;
    // This overload takes preferences for roll, pitch and heading in that order, and null means no
    // preference. Roll -170 belongs to the alternative triple.
    m.GetAngles(&t.roll, &t.pitch, &t.heading, &pref, nullptr, nullptr, 0);
    ExpectTriple(t, {-170, 160, 215});
    // Only the first preference counts.
    double prefPitch = 20, prefHeading = 215;
    // Pitch 20 fits the first triple and heading 215 the second. Pitch comes first among the
    // pointers that are not null, so it decides.
    m.GetAngles(&t.roll, &t.pitch, &t.heading, nullptr, &prefPitch, &prefHeading, 0);
    ExpectTriple(t, {10, 20, 35});

    // The alternative triple gives the same matrix in every order.
    for (int order = 0; order < 4; ++order) {
        double r = 0.3, p = -0.4, h = 1.2;
        CAttMat3D::UseAlternativeSolution(&r, &p, &h, order);
        EXPECT_TRUE(CAttMat3D(r, p, h, order, true).IsEqual(CAttMat3D(0.3, -0.4, 1.2, order, true))) << order;
        EXPECT_NEAR(CAttMat3D::AlternativeRoll(0.3, order), r, 1e-15);
        EXPECT_NEAR(CAttMat3D::AlternativePitch(-0.4, order), p, 1e-15);
        EXPECT_NEAR(CAttMat3D::AlternativeHeading(1.2), h, 1e-15);
        double r2 = r, p2 = p, h2 = h;
        // The alternative heading is 1.2 + pi, so preferring 1.2 has to switch back to the
        // original triple.
        CAttMat3D::PreferHeading(&r2, &p2, &h2, 1.2, order);
        EXPECT_NEAR(h2, 1.2, 1e-15);
    }
    double r = 2.0, p = 0.1, h = 0.5;
    // Pitch 0.1 is within a quarter turn, so nothing moves. Roll 2.0 exceeds pi / 2, about 1.571,
    // so the next call flips all three angles.
    CAttMat3D::FlipIfPitchBeyondQuarter(&r, &p, &h, 0);
    EXPECT_EQ(r, 2.0);
    CAttMat3D::FlipIfRollBeyondQuarter(&r, &p, &h, 0);
    EXPECT_NEAR(r, 2.0 - kPi, 1e-15);
    EXPECT_NEAR(p, kPi - 0.1, 1e-15);
    EXPECT_NEAR(h, 0.5 + kPi, 1e-15);
    // An unknown order only wraps.
    r = 4.0, p = -4.0, h = -1.0;
    CAttMat3D::UseAlternativeSolution(&r, &p, &h, 7);
    EXPECT_NEAR(r, 4.0 - 2 * kPi, 1e-15);
    EXPECT_NEAR(p, 2 * kPi - 4.0, 1e-15);
    EXPECT_NEAR(h, 2 * kPi - 1.0, 1e-15);
}

TEST(AttMat3D, ConvertAngles)
{
    double r = 10, p = 20, h = 400;
    // Equal orders return the input untouched; even a heading of 400 is not wrapped.
    CAttMat3D::ConvertAngles(&r, &p, &h, 2, 2);
    EXPECT_EQ(h, 400.0);
    for (int from = 0; from < 4; ++from)
        for (int to = 0; to < 4; ++to) {
            r = 10, p = 20, h = 35;
            CAttMat3D::ConvertAngles(&r, &p, &h, from, to);
            // Matrices are compared because the converted angles may be either of the two
            // equivalent triples.
            EXPECT_TRUE(CAttMat3D(r, p, h, to).IsEqual(CAttMat3D(10, 20, 35, from))) << from << to;
        }
    r = 10, p = 20, h = 35;
    CAttMat3D::ConvertAngles(&r, &p, &h, 1, 0);
    const double plainHeading = h;
    r = 10, p = 20, h = 35;
    // The other triple has its heading half a turn away, so this preference hits it exactly.
    double pref = plainHeading + 180;
    CAttMat3D::ConvertAngles(&r, &p, &h, &pref, 1, 0);
    EXPECT_NEAR(h, plainHeading + 180, 1e-9);
    EXPECT_TRUE(CAttMat3D(r, p, h, 0).IsEqual(CAttMat3D(10, 20, 35, 1)));
}

TEST(AttMat3D, ConvertTiltAnglesKeepsTheLevelVertical)
{
    double r = 90, p = 30, h = 10;
    CAttMat3D::ConvertTiltAngles(&r, &p, &h, 0, 1);
    // Both pairs describe one vertical: seen from the vessel its components are about -0.866 to
    // starboard, 0.5 forward and 0 up. The heading takes no part.
    EXPECT_NEAR(r, 60, 1e-12);
    EXPECT_NEAR(p, 90, 1e-12);
    EXPECT_EQ(h, 10.0);
    r = 30, p = 90;
    CAttMat3D::ConvertTiltAngles(&r, &p, &h, 1, 0);
    EXPECT_NEAR(r, 90, 1e-12);
    EXPECT_NEAR(p, 60, 1e-12);

    for (int from : {0, 1}) {
        const int to = 1 - from;
        for (double r0 = -80; r0 <= 80; r0 += 20)
            for (double p0 = -80; p0 <= 80; p0 += 20) {
                double r1 = r0, p1 = p0, h1 = 123;
                CAttMat3D::ConvertTiltAngles(&r1, &p1, &h1, from, to);
                // Only row 2, the level vertical, is compared. The other rows may differ, since
                // keeping the heading number while changing the order does not keep the whole
                // attitude.
                const CAttMat3D a(r0, p0, 123, from), b(r1, p1, h1, to);
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(a.m[2][c], b.m[2][c], 1e-12) << from << " " << r0 << " " << p0;
                EXPECT_EQ(h1, 123.0);
            }
    }
    // Other pairs pass roll and pitch through.
    r = 10, p = 20, h = 30;
    CAttMat3D::ConvertTiltAngles(&r, &p, &h, 2, 3);
    EXPECT_EQ(r, 10.0);
    EXPECT_EQ(p, 20.0);
    EXPECT_EQ(h, 30.0);
}

TEST(AttMat3D, Tilt)
{
    double tilt = 0, direction = 0;
    // The direction points to the raised side. Roll 10 lowers starboard and so raises port, at
    // 270; pitch 10 raises the bow, at 0.
    CAttMat3D(10, 0, 0, 0).GetTilt(&tilt, &direction);
    EXPECT_NEAR(tilt, 10, 1e-12);
    EXPECT_NEAR(direction, 270, 1e-12);
    CAttMat3D(0, 10, 0, 0).GetTilt(&tilt, &direction);
    EXPECT_NEAR(tilt, 10, 1e-12);
    EXPECT_NEAR(direction, 0, 1e-12);
    CAttMat3D(0, 10, 0, 0).GetTilt(&tilt, &direction, true);
    EXPECT_NEAR(tilt, 10 * kDeg, 1e-14);
}

TEST(AttMat3D, DerivativesMatchCentralDifferences)
{
    // The step balances two errors: the truncation shrinks with its square, while rounding of
    // about 1e-16 divided by 2e-6 adds roughly 1e-10. Both stay below the tolerance of 1e-9.
    const double step = 1e-6;
    for (int order = 0; order < 4; ++order)
        for (int axis = 1; axis <= 3; ++axis)
            for (bool inverse : {false, true}) {
                const double r = 0.3, p = -0.2, h = 2.0;
                CAttMat3D d, plus, minus;
                // Axis 1 belongs to pitch, 2 to roll and 3 to heading, which is not the order of
                // the angle arguments.
                const double dr = axis == 2 ? step : 0, dp = axis == 1 ? step : 0, dh = axis == 3 ? step : 0;
                if (inverse) {
                    d.SetAngleDerivativeInverse(axis, r, p, h, order, true);
                    plus.SetAnglesInverse(r + dr, p + dp, h + dh, order, true);
                    minus.SetAnglesInverse(r - dr, p - dp, h - dh, order, true);
                } else {
                    d.SetAngleDerivative(axis, r, p, h, order, true);
                    plus.SetAngles(r + dr, p + dp, h + dh, order, true);
                    minus.SetAngles(r - dr, p - dp, h - dh, order, true);
                }
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j < 3; ++j)
                        EXPECT_NEAR(d.m[i][j], (plus.m[i][j] - minus.m[i][j]) / (2 * step), 1e-9)
                            << order << axis << inverse << i << j;
            }
    CAttMat3D d;
    d.SetAngleDerivative(1, 10, 20, 35, 2);
    // The angles go in as degrees, yet the derivative is per radian: no factor of pi / 180
    // appears.
    EXPECT_NEAR(d.m[2][2], -std::cos(10 * kDeg) * std::sin(20 * kDeg), 1e-15);
}

TEST(AttMat3D, AngleUtilities)
{
    struct Case {
        void (*f)(double*);
        double in, out;
    } cases[] = {
        {CAttMat3D::NormalizeDegrees360, -10, 350},
        {CAttMat3D::NormalizeDegrees360, 720, 0},
        {CAttMat3D::NormalizeDegrees180, 190, -170},
        {CAttMat3D::NormalizeDegrees180, -180, 180},
        {CAttMat3D::NormalizeRadiansPi, -kPi, kPi},
        {CAttMat3D::NormalizeRadiansPi, 4.0, 4.0 - 2 * kPi},
        {CAttMat3D::NormalizeRadians2Pi, -1.0, 2 * kPi - 1.0},
    };
    for (const auto& c : cases) {
        double a = c.in;
        c.f(&a);
        EXPECT_NEAR(a, c.out, 1e-13) << c.in;
    }
    // Axis 3, the heading, runs from 0 to 360 and keeps 270. Axis 1 runs from -180 to 180 and
    // turns it into -90.
    double a = 270;
    CAttMat3D::NormalizeAngle(3, &a, false);
    EXPECT_EQ(a, 270.0);
    CAttMat3D::NormalizeAngle(1, &a, false);
    EXPECT_EQ(a, -90.0);
    double r = 200, p = -200, h = -30;
    CAttMat3D::NormalizeAttitude(0, &r, &p, &h, false);
    EXPECT_NEAR(r, -160, 1e-12);
    EXPECT_NEAR(p, 160, 1e-12);
    EXPECT_NEAR(h, 330, 1e-12);
    double b = 4.0, c = -4.0;
    a = 1.0;
    CAttMat3D::NormalizeAngles(&a, &b, &c, true);
    EXPECT_NEAR(b, 4.0 - 2 * kPi, 1e-15);
    EXPECT_NEAR(c, 2 * kPi - 4.0, 1e-15);

    EXPECT_EQ(CAttMat3D::ClassifyUnit(0.99995), 1);
    EXPECT_EQ(CAttMat3D::ClassifyUnit(-0.99995), -1);
    EXPECT_EQ(CAttMat3D::ClassifyUnit(0.9998), 0);
    // 5e-5 past a quarter turn still counts as one; 1.5 is about 0.07 short of it and does not.
    EXPECT_EQ(CAttMat3D::ClassifyQuarterTurn(kPi / 2 + 5e-5), 1);
    EXPECT_EQ(CAttMat3D::ClassifyQuarterTurn(-kPi / 2), -1);
    EXPECT_EQ(CAttMat3D::ClassifyQuarterTurn(1.5), 0);
}

}  // namespace
