/*
 * Checks the readers of packed angles against hand-worked degrees, and the reversal of Helmert
 * parameters by two routes that must agree.
 */
#include "geodesy-lib/operations/Affine.h"
#include "geodesy-lib/projections/Sexagesimal.h"

#include <gtest/gtest.h>

using namespace Zel::geo2;

TEST(Sexagesimal, PackedAnglesAndWholeMinutes)
{
    // Digits read as DDDMMSS: 523000 is 52 degrees 30 minutes, or 52.5.
    EXPECT_DOUBLE_EQ(packed_dms_to_degrees(523000.0), 52.5);
    EXPECT_DOUBLE_EQ(packed_dms_to_degrees(-523000.0), -52.5);
    EXPECT_NEAR(packed_dms_to_degrees(1234512.5), 123 + 45 / 60.0 + 12.5 / 3600, 1e-12);
    // Here the minutes follow the decimal point: 52.3 is 52 degrees 30 minutes, and 0.003 is 0
    // minutes 30 seconds.
    EXPECT_DOUBLE_EQ(sexagesimal_to_degrees(52.3), 52.5);
    EXPECT_NEAR(sexagesimal_to_degrees(0.003), 30 / 3600.0, 1e-14);
    // Every whole minute reads as itself (no product truncated a digit short).
    for (int d = 0; d < 180; d += 7)
        for (int m = 0; m < 60; ++m)
            ASSERT_NEAR(sexagesimal_to_degrees(d + m / 100.0), d + m / 60.0, 1e-12) << d << " " << m;
}

TEST(Sexagesimal, ReversedHelmertParametersInUnits)
{
    point3d p{0, 0, 0}, t{1, 2, 3}, r{0, 0, 0};
    double ds = 0;
    // Without rotation or scale, reversal only flips the translation's sign.
    convert_matrix_parameters_scaled(p, t, r, ds, 1.0, 1.0, 1.0, 0, 1);
    EXPECT_EQ(t, (point3d{-1, -2, -3}));
    // In units (centimetres, micro-radians, ppm) the same set as in metres, radians and a number.
    point3d p1{10, 20, 30}, t1{100, -50, 20}, r1{1, -2, 3};
    double ds1 = 5;
    point3d p2{0.1, 0.2, 0.3}, t2{1, -0.5, 0.2}, r2{1e-6, -2e-6, 3e-6};
    double ds2 = 5e-6;
    const point3d back = convert_matrix_parameters_scaled(p1, t1, r1, ds1, 0.01, 1e-6, 1e-6, 0, 0);
    invert_helmert_parameters(p2, t2, r2, ds2, 0, 0, 1.0, 1.0, 1.0);
    // The parameters are rewritten in place, whereas the returned point is the unchanged rotation
    // origin, still in centimetres.
    EXPECT_EQ(back, p1);
    EXPECT_NEAR(t1.x * 0.01, t2.x, 1e-12);
    EXPECT_NEAR(r1.z * 1e-6, r2.z, 1e-18);
    EXPECT_NEAR(ds1 * 1e-6, ds2, 1e-18);
}
