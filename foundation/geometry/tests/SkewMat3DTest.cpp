/*
 * Checks a planar offset, given by distance, factor and azimuth in degrees or radians, together
 * with its rotation about the z axis. The tests build it from parameters, recover the parameters
 * from a matrix or an offset, apply and undo it on points, and combine it with an attitude
 * rotation. Azimuth runs from +y towards +x, so the offset is distance * factor * (sin, cos).
 */
#include "foundation/geometry/SkewMat3D.h"

#include <gtest/gtest.h>

#include <cmath>

namespace skew_mat3_d_test {

namespace {

constexpr double kDeg = 0.017453292519943295;

TEST(SkewMat3D, SetBuildsRotationAndOffset)
{
    // The offset length is 2 * 3 = 6, so x = 6 * sin 30 = 3 and y = 6 * cos 30 = 5.196.
    const CSkewMat3D s(2, 3, 30);
    EXPECT_NEAR(s.offset[0], 3, 1e-15);
    EXPECT_EQ(s.offset[1], 5.196152422706632);
    EXPECT_EQ(s.offset[2], 0);
    const double c = std::cos(30 * kDeg), n = std::sin(30 * kDeg);
    const double rows[3][3] = {{c, n, 0}, {-n, c, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(s.m[i][j], rows[i][j], 1e-16);
    double d, f, a;
    s.GetParameters(&d, &f, &a);
    EXPECT_EQ(d, 2);
    EXPECT_EQ(f, 3);
    EXPECT_NEAR(a, 30, 1e-13);
    s.GetParameters(&d, &f, &a, true);
    EXPECT_NEAR(a, 30 * kDeg, 1e-16);

    const CSkewMat3D empty;
    EXPECT_TRUE(empty.IsEqual(CRotMat3D()));
    EXPECT_EQ(empty.offset[0], 0);
    EXPECT_EQ(empty.distance, 0);
    CSkewMat3D copy;
    copy = s;
    EXPECT_TRUE(copy.IsEqual(s));
    EXPECT_EQ(copy.offset[1], s.offset[1]);
    EXPECT_EQ(copy.azimuth, s.azimuth);
}

TEST(SkewMat3D, ParametersRecoveredFromMatrixAndOffset)
{
    const CSkewMat3D s(2, 3, 30);
    // The offset length 6 gives factor 3 for either sign of the distance, and the azimuth stays
    // 30.
    for (double distance : {2.0, -2.0}) {
        CSkewMat3D r;
        r.SetFromMatrix(&s.m[0][0], s.offset, &distance);
        double d, f, a;
        r.GetParameters(&d, &f, &a);
        EXPECT_EQ(d, distance);
        EXPECT_NEAR(f, 3, 1e-14);
        EXPECT_NEAR(a, 30, 1e-12);
        EXPECT_TRUE(r.IsEqual(s));
    }
    // One offset on each half axis, so a quadrant mix-up shows: (-1, 0) must give 270, not -90.
    struct Case {
        double tx, ty, azimuth;
    } cases[] = {{1, 0, 90}, {0, -1, 180}, {-1, 0, 270}, {0, 1, 0}};
    for (const auto& c : cases) {
        CSkewMat3D r;
        r.offset[0] = c.tx;
        r.offset[1] = c.ty;
        const double one = 1;
        r.SetDistance(&one);
        double d, f, a;
        r.GetParameters(&d, &f, &a);
        EXPECT_NEAR(a, c.azimuth, 1e-12);
        EXPECT_EQ(f, 1);
    }
    CSkewMat3D r(2, 3, 30);
    // Without a distance the factor cannot be found by division; factor and azimuth are expected
    // to fall back to 0.
    const double zero = 0;
    r.SetDistance(&zero);
    EXPECT_EQ(r.factor, 0);
    EXPECT_EQ(r.azimuth, 0);
}

TEST(SkewMat3D, Offsets)
{
    CSkewMat3D s(2, 3, 30);
    double v[3] = {10, 20, 30};
    s.AddOffset(v);
    EXPECT_NEAR(v[0], 13, 1e-14);
    EXPECT_NEAR(v[1], 25.196152422706632, 1e-14);
    s.SubtractOffset(v);
    EXPECT_NEAR(v[0], 10, 1e-14);
    EXPECT_NEAR(v[1], 20, 1e-14);
    double x = 0, y = 0, z = 1;
    // Moves x by 4 * 0.5 = 2. The negated call below stores distance -4 and takes the point back.
    s.SetAndAddOffset(&x, &y, &z, 4, 0.5, 90);
    EXPECT_NEAR(x, 2, 1e-15);
    EXPECT_NEAR(y, 0, 1e-15);
    EXPECT_EQ(z, 1);
    s.SetNegatedAndAddOffset(&x, &y, &z, 4, 0.5, 90);
    EXPECT_NEAR(x, 0, 1e-15);
    EXPECT_EQ(s.distance, -4);
    double w[3] = {0, 0, 0};
    s.SetAndAddOffset(w, 1, 1, 180);
    EXPECT_NEAR(w[1], -1, 1e-15);
    s.SetNegatedAndAddOffset(w, 1, 1, 180);
    EXPECT_NEAR(w[1], 0, 1e-15);
    // The last call left the negated offset (0, 1) in s, so subtracting it takes y from 0 to -1.
    s.SubtractOffset(&w[0], &w[1], &w[2]);
    EXPECT_NEAR(w[1], -1, 1e-15);
    s.Set(0, 1, 1, 90 * kDeg, true);
    EXPECT_NEAR(s.offset[0], 1, 1e-15);
}

TEST(SkewMat3D, RotateAndOffsetShiftedMovesTheBase)
{
    const double v[3] = {1, 2, 3};
    double base[3] = {100, 200, 10};
    double out[3];
    CSkewMat3D::RotateAndOffsetShifted(out, base, v, 5, 9, 1, 4, 0.5, 30, 10, 20, 35, 0);
    // The base is changed in place: 4 * 0.5 = 2 at 30 degrees adds 1 to x and 1.732 to y. The
    // result below must use the moved base.
    EXPECT_NEAR(base[0], 101, 1e-13);
    EXPECT_EQ(base[1], 201.73205080756887);
    EXPECT_EQ(base[2], 13);
    double rotated[3] = {1, 2, 3};
    CAttMat3D(10, 20, 35, 0).Transform(rotated);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(out[i], rotated[i] + base[i], 1e-12);

    double plain[3];
    const double origin[3] = {100, 200, 10};
    CSkewMat3D::RotateAndOffset(plain, origin, v, 10, 20, 35, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(plain[i], rotated[i] + origin[i], 1e-12);
}

}  // namespace

}  // namespace skew_mat3_d_test
