/*
 * Compares the cosine and sine Fresnel integrals, in the form with pi t^2 / 2 as the phase, with
 * tabulated values for small, large and negative arguments. Negative arguments return both
 * integrals with the sign reversed.
 */
#include "foundation/geometry/FresnelIntegrals.h"

#include <gtest/gtest.h>

namespace {

TEST(FresnelIntegrals, AgreeWithHighPrecisionValues)
{
    // Reference values from mpmath 1.3 (fresnelc, fresnels) at 40 significant digits.
    struct Case {
        double x, c, s;
    } cases[] = {
        {0.0, 0.0, 0.0},
        {0.3, 0.29940097605204719939, 0.014116998006576584243},
        {1.0, 0.77989340037682282947, 0.43825914739035476608},
        {1.4999, 0.44535357300621886135, 0.69754320665599874235},
        {1.5, 0.44526117603982153506, 0.69750496008209301308},
        {2.5, 0.45741300964177704525, 0.61918175581959293611},
        {7.3, 0.53926801565846248225, 0.51894732785814429068},
        {42.0, 0.49999863242179360972, 0.49242119392642909921},
        {1234.5, 0.49990132696769769102, 0.50023821791355491491},
        {1e9, 0.5, 0.49999999968169011382},
        {-1.0, -0.77989340037682282947, -0.43825914739035476608},
        {-3.2, -0.46632034695203728461, -0.59334946461860342998},
    };
    for (const auto& k : cases) {
        // Neither integral reaches -9, so an output that was not written shows up.
        double c = -9, s = -9;
        FresnelIntegrals(k.x, &c, &s);
        EXPECT_NEAR(c, k.c, 1e-15) << k.x;
        EXPECT_NEAR(s, k.s, 1e-15) << k.x;
    }
    double c, s;
    // The square of 1e200 overflows a double, yet both results must be exactly the limit 0.5.
    FresnelIntegrals(1e200, &c, &s);
    EXPECT_EQ(c, 0.5);
    EXPECT_EQ(s, 0.5);
}

}  // namespace
