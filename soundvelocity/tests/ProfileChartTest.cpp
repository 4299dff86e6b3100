/*
 * Checks how ComputeChartGeometry turns a cast into integer chart coordinates: a window with
 * origin and extent, plus coloured line segments. Coordinates are the sample values times 100.
 * Sample order matters, because the deepest sample separates the downcast from the upcast.
 */
#include "soundvelocity/ProfileChart.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Zel::Svp;

CVelocityProfile Cast(std::initializer_list<std::pair<double, double>> depthVelocity)
{
    CVelocityProfile p;
    for (auto [d, v] : depthVelocity) {
        CVelocityProfileItem item;
        item.depth = d;
        item.velocity = v;
        item.pressure = d / 10.0;
        p.Items().push_back(item);
    }
    return p;
}

TEST(ProfileChart, WindowAndCastColours)
{
    EXPECT_TRUE(ComputeChartGeometry(CVelocityProfile(), SvpVelocity, false).empty);

    const ChartGeometry g =
        ComputeChartGeometry(Cast({{0, 1500}, {5, 1490.5}, {10, 1495}, {5, 1491}}), SvpVelocity, true);
    // Pressure was asked for, but nonzero depths take precedence.
    EXPECT_FALSE(g.pressureMode);
    // The lowest velocity sets the origin: 1490.5 * 100 = 149050. The span up to 1500 is 9.5,
    // hence the extent of 950.
    EXPECT_EQ(g.originX, 149050);
    EXPECT_EQ(g.originY, 0);
    EXPECT_EQ(g.extentX, 950);
    EXPECT_EQ(g.extentY, 1000);
    ASSERT_EQ(g.segments.size(), 3u);
    EXPECT_EQ(g.segments[0].colourKind, kChartDowncastColourKind);
    EXPECT_EQ(g.segments[1].colourKind, kChartDowncastColourKind);  // ends at the deepest item
    EXPECT_EQ(g.segments[2].colourKind, kChartUpcastColourKind);
    EXPECT_EQ(g.segments[1].x2, 149500);
    EXPECT_EQ(g.segments[1].y2, 1000);

    // With the flag false, even a purely descending cast gets the upcast colour kind, so that kind
    // alone does not prove an upcast.
    const ChartGeometry down = ComputeChartGeometry(Cast({{0, 1500}, {5, 1490}}), SvpVelocity, false);
    EXPECT_EQ(down.segments[0].colourKind, kChartUpcastColourKind);
}

TEST(ProfileChart, PressureOnlyWhenAllDepthsAreZeroAndAsked)
{
    CVelocityProfile p = Cast({{0, 1500}, {0, 1501}});
    p.Items()[1].pressure = 2.0;
    const ChartGeometry flat = ComputeChartGeometry(p, SvpVelocity, false);
    EXPECT_FALSE(flat.pressureMode);
    // Both depths are 0, yet the extent is 1, which keeps the window from having zero height.
    EXPECT_EQ(flat.extentY, 1);
    const ChartGeometry byPressure = ComputeChartGeometry(p, SvpVelocity, true);
    EXPECT_TRUE(byPressure.pressureMode);
    // The extent rounds up while point coordinates truncate, so the deepest point cannot land
    // outside the window.
    EXPECT_EQ(byPressure.extentY, static_cast<int>(std::ceil(100 * 2.0 * kChartPressureToDepth)));
    EXPECT_EQ(byPressure.segments[0].y2, static_cast<int>(100 * 2.0 * kChartPressureToDepth));
}

}  // namespace
