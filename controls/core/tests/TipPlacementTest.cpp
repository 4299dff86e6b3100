#include "controls/core/TipPlacement.h"

#include <gtest/gtest.h>

using namespace Zel::Controls;

TEST(TipPlacement, CodesAndQuadrants)
{
    // A 40 x 20 tip at (100, 60) in a 200 x 120 client area.
    struct Case {
        int x, y, placement, wantX, wantY;
    } cases[] = {
        {100, 60, 0, 50, 60},
        {100, 60, 1, 110, 60},
        {100, 60, 2, 100, 40},
        {100, 60, 3, 100, 80},
        {100, 60, 4, 50, 40},
        {100, 60, 5, 110, 40},
        {100, 60, 6, 50, 80},
        {100, 60, 7, 110, 80},
        {100, 60, 9, 100, 60},
        {100, 60, -1, 100, 60},
        // Automatic: lower right goes above left, upper right below left, lower left above right,
        // upper left below right; the middle lines count to the left and upper halves.
        {150, 100, 8, 100, 80},
        {150, 20, 8, 100, 40},
        {50, 100, 8, 60, 80},
        {50, 20, 8, 60, 40},
        {100, 60, 8, 110, 80},
        {101, 61, 8, 51, 41},
    };
    for (const auto& c : cases) {
        const TipPoint p = PlaceTip(c.x, c.y, 40, 20, c.placement, 200, 120);
        EXPECT_EQ(p.x, c.wantX) << c.x << "," << c.y << " placement " << c.placement;
        EXPECT_EQ(p.y, c.wantY) << c.x << "," << c.y << " placement " << c.placement;
    }
}
