/*
 * Checks the 3x3 matrix class CRotMat3D: rotations and their derivatives, the earth-fixed to local
 * frame, products, transposes and fills. The angle arguments are in degrees unless a trailing true
 * marks them as radians. ExpectRows compares with written-out elements, while IsEqual compares two
 * matrices within the class's own tolerance. Many checks build the same matrix in two ways, often
 * through Transposed, so a wrong sign or operand order shows up as a difference.
 */
#include "foundation/geometry/RotMat3D.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace rot_mat3_d_test {

namespace {

constexpr double kDeg = 0.017453292519943295;

// Taking a reference to a 3x3 array lets callers pass a braced list, read as m[row][column].
void ExpectRows(const CRotMat3D& m, const double (&rows)[3][3], double tolerance = 1e-15)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(m.m[r][c], rows[r][c], tolerance) << "element " << r << c;
}

// Returns a new matrix and leaves its argument alone. For a rotation the transpose is also the
// inverse.
CRotMat3D Transposed(const CRotMat3D& m)
{
    CRotMat3D t;
    t.SetTransposeOf(m);
    return t;
}

TEST(RotMat3D, ElementaryRotationsAndTheirSignConventions)
{
    const double c = std::cos(30 * kDeg), s = std::sin(30 * kDeg);
    CRotMat3D m;
    m.SetRotation(1, 30);
    // SetRotation turns the axes and not the vector, which puts +s above the diagonal for axes 1
    // and 3 and below it for axis 2.
    ExpectRows(m, {{1, 0, 0}, {0, c, s}, {0, -s, c}});
    m.SetRotation(2, 30);
    ExpectRows(m, {{c, 0, -s}, {0, 1, 0}, {s, 0, c}});
    m.SetRotation(3, 30 * kDeg, true);
    ExpectRows(m, {{c, s, 0}, {-s, c, 0}, {0, 0, 1}});

    // Negating the axis number, negating the angle, transposing and using the active form all
    // describe the same inverse rotation.
    for (int axis : {1, 2, 3}) {
        CRotMat3D passive, negated, active, negatedAngle;
        passive.SetRotation(axis, 30);
        negated.SetRotation(-axis, 30);
        active.SetRotationActive(axis, 30);
        negatedAngle.SetRotation(axis, -30);
        EXPECT_TRUE(negated.IsEqual(Transposed(passive))) << axis;
        EXPECT_TRUE(active.IsEqual(Transposed(passive))) << axis;
        EXPECT_TRUE(negated.IsEqual(negatedAngle)) << axis;
    }
}

TEST(RotMat3D, ZeroAngleOrUnknownAxisLeavesIdentityOrZero)
{
    const CRotMat3D identity;
    CRotMat3D m;
    // Filling with ones first shows that the call sets every element and does not rely on the
    // matrix being identity beforehand.
    m.SetOnes();
    m.SetRotation(2, 0.0);
    EXPECT_TRUE(m.IsEqual(identity));
    m.SetOnes();
    m.SetRotation(4, 30);
    EXPECT_TRUE(m.IsEqual(identity));
    m.SetRotationActive(0, 30);
    EXPECT_TRUE(m.IsEqual(identity));

    CRotMat3D zero;
    zero.SetZero();
    // An unknown axis gives a constant identity as rotation, so its derivative is the zero matrix.
    m.SetRotationDerivative(4, 30);
    EXPECT_TRUE(m.IsEqual(zero));
    m.SetRotationActiveDerivative(-5, 30);
    EXPECT_TRUE(m.IsEqual(zero));
}

TEST(RotMat3D, DerivativesMatchCentralDifferences)
{
    // The step is in radians, so the derivatives are per radian even though their angle is passed
    // in degrees. At 1e-6 the rounding error of the quotient is around 1e-10, within the tolerance
    // of 1e-9.
    const double h = 1e-6;
    for (int axis : {1, 2, 3, -1, -2, -3}) {
        for (bool active : {false, true}) {
            for (double angle : {30.0, -110.0, 0.0}) {
                CRotMat3D d, plus, minus;
                if (active) {
                    d.SetRotationActiveDerivative(axis, angle);
                    plus.SetRotationActive(axis, angle * kDeg + h, true);
                    minus.SetRotationActive(axis, angle * kDeg - h, true);
                } else {
                    d.SetRotationDerivative(axis, angle);
                    plus.SetRotation(axis, angle * kDeg + h, true);
                    minus.SetRotation(axis, angle * kDeg - h, true);
                }
                for (int r = 0; r < 3; ++r)
                    for (int c = 0; c < 3; ++c)
                        EXPECT_NEAR(d.m[r][c], (plus.m[r][c] - minus.m[r][c]) / (2 * h), 1e-9)
                            << "axis " << axis << " active " << active << " angle " << angle << " at " << r << c;
                // The diagonal element of the rotation axis is constantly 1, so its derivative has
                // to be exactly 0.
                const int k = std::abs(axis) - 1;
                EXPECT_EQ(d.m[k][k], 0.0);
            }
        }
    }
}

TEST(RotMat3D, EcefToLocal)
{
    CRotMat3D m;
    m.SetEcefToLocal(0, 0);
    // The rows are east, north and up. At latitude and longitude 0, up is the earth's x axis, east
    // its y axis and north its z axis.
    ExpectRows(m, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}});

    // Up is the unit normal of the sphere; east and north complete a right-handed frame.
    const double lat = 52.3 * kDeg, lon = -4.7 * kDeg;
    m.SetEcefToLocal(lat, lon, true);
    const double up[3] = {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(m.m[2][c], up[c], 1e-15);
    CRotMat3D product;
    // A matrix times its transpose is the identity only if the rows are unit vectors at right
    // angles to each other.
    product.SetProduct(m, Transposed(m));
    EXPECT_TRUE(product.IsEqual(CRotMat3D()));
    // east x north = up
    EXPECT_NEAR(m.m[0][1] * m.m[1][2] - m.m[0][2] * m.m[1][1], m.m[2][0], 1e-15);

    // Turning the horizontal axes by alpha mixes east and north and keeps up.
    const double a = 25 * kDeg;
    CRotMat3D turned;
    turned.SetEcefToLocalRotated(lat, lon, a, true);
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(turned.m[0][c], std::cos(a) * m.m[0][c] - std::sin(a) * m.m[1][c], 1e-15);
        EXPECT_NEAR(turned.m[1][c], std::sin(a) * m.m[0][c] + std::cos(a) * m.m[1][c], 1e-15);
        EXPECT_EQ(turned.m[2][c], m.m[2][c]);
    }
    // With no extra turn the result has to equal the plain frame, here with the same position
    // given in degrees.
    turned.SetEcefToLocalRotated(52.3, -4.7, 0.0);
    EXPECT_TRUE(turned.IsEqual(m));
}

TEST(RotMat3D, IsEqualToleranceIsAbsoluteOneEMinus12)
{
    CRotMat3D a, b;
    a.SetRotation(3, 40);
    b = a;
    b.m[1][2] += 5e-13;
    EXPECT_TRUE(a.IsEqual(b));
    // The changes add up to 2e-12, which is beyond the tolerance, whereas 5e-13 alone was within
    // it.
    b.m[1][2] += 1.5e-12;
    EXPECT_FALSE(a.IsEqual(b));
}

TEST(RotMat3D, ProductsAndTransposes)
{
    CRotMat3D a, b;
    a.SetFromArray(std::array<double, 9>{1, 2, 3, 4, 5, 6, 7, 8, 10}.data());
    b.SetFromArray(std::array<double, 9>{2, 0, 1, -1, 3, 0, 0.5, 1, 4}.data());
    CRotMat3D ab;
    // The product is a * b in this order; the first element is 1 * 2 + 2 * (-1) + 3 * 0.5 = 1.5.
    // The two matrices do not commute, so swapped operands would fail.
    ab.SetProduct(a, b);
    ExpectRows(ab, {{1.5, 9, 13}, {6, 21, 28}, {11, 34, 47}});

    CRotMat3D m = a;
    m.MultiplyRight(b);
    EXPECT_TRUE(m.IsEqual(ab));
    m = b;
    m.MultiplyLeft(a);
    EXPECT_TRUE(m.IsEqual(ab));
    m = a;
    // The method transposes its operand itself, so passing the transpose of b amounts to
    // multiplying by b.
    m.MultiplyRightTransposed(Transposed(b));
    EXPECT_TRUE(m.IsEqual(ab));
    m = b;
    m.MultiplyLeftTransposed(Transposed(a));
    EXPECT_TRUE(m.IsEqual(ab));

    // An equal matrix in another object, and the object itself, both give the square.
    CRotMat3D square;
    square.SetProduct(a, a);
    CRotMat3D copy = a;
    m = a;
    m.MultiplyRight(copy);
    EXPECT_TRUE(m.IsEqual(square));
    m.SetFromArray(&a.m[0][0]);
    // The operand is also the destination here, so writing results before all elements have been
    // read would spoil the later sums.
    m.MultiplyRight(m);
    EXPECT_TRUE(m.IsEqual(square));

    m = a;
    m.Transpose();
    ExpectRows(m, {{1, 4, 7}, {2, 5, 8}, {3, 6, 10}});
    m.SetFromArrayTransposed(&a.m[0][0]);
    ExpectRows(m, {{1, 4, 7}, {2, 5, 8}, {3, 6, 10}});

    double v[3] = {1, -1, 2};
    // The vector is multiplied as a column: 1 * 1 + 2 * (-1) + 3 * 2 = 5. Each result needs all
    // three old components, so none may be overwritten early.
    a.Transform(v);
    EXPECT_EQ(v[0], 5);
    EXPECT_EQ(v[1], 11);
    EXPECT_EQ(v[2], 19);
    double x = 1, y = -1, z = 2;
    a.Transform(&x, &y, &z);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 11);
    EXPECT_EQ(z, 19);
}

TEST(RotMat3D, FillingOperations)
{
    CRotMat3D m;
    ExpectRows(m, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    // Swapping x and y alone would mirror the frame; the negated z keeps the determinant at +1, so
    // this is still a rotation. The fill methods return the matrix, which allows the call to be
    // passed on directly.
    ExpectRows(m.SetAxisSwap(), {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}});
    ExpectRows(m.SetOnes(), {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
    m.Scale(-2.5);
    ExpectRows(m, {{-2.5, -2.5, -2.5}, {-2.5, -2.5, -2.5}, {-2.5, -2.5, -2.5}});
    // The return value is false even though the reset takes place, so it does not signal failure.
    EXPECT_FALSE(m.ResetToZero());
    ExpectRows(m, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    ExpectRows(m.SetIdentity(), {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
}

}  // namespace

}  // namespace rot_mat3_d_test
