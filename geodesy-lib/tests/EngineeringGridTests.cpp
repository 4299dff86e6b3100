/*
 * Checks that an engineering grid maps projected coordinates to local ones and that its inverse
 * leads back. The tests build grids from origins, scales and angles, or from two control points,
 * and compare forward() with hand-worked values, with the result of inverse() or with a reverse
 * grid made from the same numbers.
 */
#include "geodesy-lib/operations/EngineeringGrid.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>

namespace engineering_grid_tests {

using namespace Zel::geo2;

namespace {

constexpr double half_pi = std::numbers::pi / 2.0;

void expect_near(const point3d& a, const point3d& b, double tolerance, const std::string& what)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

const point3d unit_scales{1, 1, 1};

}  // namespace

TEST(EngineeringGrid, IdentityAndQuarterTurn)
{
    const engineering_grid same(point3d{}, point3d{}, unit_scales, unit_scales, 0.0, 0.0);
    const point3d p{123.5, -7.25, 3.0};
    // Equality is exact here: zero origins, unit scales and zero angles must add no rounding at
    // all.
    EXPECT_EQ(same.forward(p), p);
    EXPECT_EQ(same.inverse()->forward(p), p);

    // Grid rotation 90 degrees: (1, 0, 0) goes to (0, 1, 0) and back.
    const engineering_grid turned(point3d{}, point3d{}, unit_scales, unit_scales, 0.0, half_pi);
    // The cosine of half_pi in doubles is about 6e-17, not 0, hence a tolerance.
    expect_near(turned.forward(point3d{1, 0, 0}), point3d{0, 1, 0}, 1e-15, "forward");
    expect_near(turned.inverse()->forward(point3d{0, 1, 0}), point3d{1, 0, 0}, 1e-15, "reverse");
}

TEST(EngineeringGrid, DirectionsAreExactInversesAndReportTheirCodes)
{
    const engineering_grid grid(point3d{1000, 2000, 10}, point3d{452000, 5410000, 55}, point3d{1.0002, 0.9998, 1},
                                unit_scales, 0.1, 0.35);
    const point3d p{452345.678, 5410987.654, 61.5};
    const point3d e = grid.forward(p);
    const std::unique_ptr<transform> back = grid.inverse();
    // Near 5.4 million neighbouring doubles lie about 9.3e-10 apart, so 1e-9 allows roughly one
    // such step.
    expect_near(back->forward(e), p, 1e-9, "round trip");
    // Distances scale by k and the origin maps onto the local origin.
    expect_near(grid.forward(point3d{452000, 5410000, 55}), point3d{1000, 2000, 10}, 1e-9, "origin");

    EXPECT_EQ(back->type_code(), four_cc("reng"));
    EXPECT_EQ(back->method_code(), -9621);
    EXPECT_EQ(back->source_kind(), kind_engineering);
    EXPECT_EQ(back->target_kind(), kind_projected);
    EXPECT_EQ(grid.type_code(), four_cc("feng"));
    EXPECT_EQ(grid.method_name(), "Engineering Grid");
    expect_near(grid.clone()->forward(p), e, 0.0, "clone");
    expect_near(back->inverse()->forward(p), e, 0.0, "inverse of inverse");
}

TEST(EngineeringGrid, ReverseGridTakesReciprocalScales)
{
    // A zero scale becomes 1 instead of infinity. The extra parentheses keep the macro from
    // splitting at the commas.
    EXPECT_EQ(reciprocal_scales(point3d{2, 0, 4}), (point3d{0.5, 1, 0.25}));
    const reverse_engineering_grid reverse(point3d{}, point3d{}, point3d{2, 2, 4}, unit_scales, 0.0, 0.0);
    // Reciprocals are stored, yet forward() still gives 10 x 2 = 20 and 30 x 4 = 120.
    EXPECT_EQ(reverse.axis_scales(), (point3d{0.5, 0.5, 0.25}));
    // The forward grid with scale 2 and the reverse grid built from the same values agree.
    const engineering_grid forward(point3d{}, point3d{}, point3d{2, 2, 4}, unit_scales, 0.0, 0.0);
    const point3d e = forward.forward(point3d{10, 20, 30});
    EXPECT_EQ(e, (point3d{20, 40, 120}));
    EXPECT_EQ(reverse.forward(point3d{10, 20, 30}), e);

    // Two control points in each system: a pure shift and turn.
    const engineering_grid two(point3d{0, 0, 0}, point3d{0, 100, 0}, point3d{1000, 1000, 0}, point3d{1100, 1000, 0});
    // Local points come first, projected ones second: 100 east of the first point becomes 100
    // along local y.
    expect_near(two.forward(point3d{1100, 1000, 0}), point3d{0, 100, 0}, 1e-9, "second point");
}

}  // namespace engineering_grid_tests
