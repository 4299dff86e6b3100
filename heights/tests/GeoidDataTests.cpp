/*
 * Checks grid limits, node storage and interpolation on tiny grids filled by hand, so the expected
 * numbers can be worked out on paper. The limits give the node counts, the storage order maps a
 * node to its place among the values, and interpolation reads the values through that order. A
 * result of -999 stands for no height.
 */
#include "heights/geoid/GeoidData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

TEST(GeoidData, LimitsHeaderSlotsAndLongitudes)
{
    CGeoidGrid g;
    g.format = 11;  // lllldd: min1, max1, min2, max2, step1, step2
    // The input order differs from that of limits and header, where the steps sit in slots 2 and
    // 5. Both ends count as nodes: (55 - 50) / 0.25 + 1 = 21 and (8 - 2) / 0.5 + 1 = 13.
    const double header[6] = {50, 55, 2, 8, 0.25, 0.5};
    g.SetLimits(header, nullptr);
    g.ComputeNodeCounts();
    EXPECT_EQ(g.nodes1, 21);
    EXPECT_EQ(g.nodes2, 13);
    EXPECT_EQ(g.nodeCount, 21 * 13);
    EXPECT_FLOAT_EQ(g.header[2], 900.0f);  // arc-seconds in the binary header
    EXPECT_FLOAT_EQ(g.header[5], 1800.0f);

    const int ign[6] = {3, 4, 0, 1, 5, 2};
    g.format = 18;
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(g.HeaderSlot(i), ign[i]);
    g.format = 42;
    EXPECT_EQ(g.HeaderSlot(0), -1);
    g.format = 13;
    g.SetHeaderValue(0, 7200.0, 1);  // seconds
    EXPECT_DOUBLE_EQ(g.limits[0], 2.0);

    g.format = 10;
    EXPECT_DOUBLE_EQ(g.NormalizeLongitude(-10, {0, 0, 0, 0, 360, 1}), 350.0);
    EXPECT_DOUBLE_EQ(g.NormalizeLongitude(190, {0, 0, 0, -180, 180, 1}), -170.0);
    EXPECT_DOUBLE_EQ(g.NormalizeLongitude(370, {0, 0, 0, 0, 360, 1}), 10.0);
    g.format = 20;
    EXPECT_DOUBLE_EQ(g.NormalizeLongitude(-10, {0, 0, 0, 0, 360, 1}), -10.0);
    EXPECT_TRUE(CGeoidData::IsLatitude(90.0));
    EXPECT_FALSE(CGeoidData::IsLatitude(-90.0));

    // Clamping narrows to the source and reports it.
    CGeoidGrid c;
    c.format = 10;
    c.limits = {40, 45, 1, -5, 5, 1};
    // True means the limits already lay inside the source; the second call raises the minimum from
    // 40 to 41 and so returns false.
    EXPECT_TRUE(c.ClampLimits({39, 46, 1, -10, 10, 1}));
    EXPECT_FALSE(c.ClampLimits({41, 46, 1, -10, 10, 1}));
    EXPECT_DOUBLE_EQ(c.limits[0], 41.0);
}

TEST(GeoidData, NodeOrdersAndStoredValues)
{
    CGeoidData d;
    // 3 nodes on axis 1, 4 on axis 2: node (i = 0, j = 1) in each storage order.
    const std::int64_t expected[4] = {2 * 4 + 1, 0 * 4 + 1, 1 * 3 + 2, 1 * 3 + 0};
    for (int order = 0; order < 4; ++order) {
        d.storageOrder = order;
        EXPECT_EQ(d.NodeIndex(0, 1, 3, 4), expected[order]) << order;
    }
    // With the flag set the axes swap roles: (1, 0) of 4 x 3 lands on the same position 9 as (0,
    // 1) of 3 x 4.
    d.axisFlag = 1;
    d.storageOrder = 0;
    EXPECT_EQ(d.NodeIndex(1, 0, 4, 3), 2 * 4 + 1);
    EXPECT_STREQ(StorageOrderText(2), "[north-west to south to east]");

    CGeoidGrid g;
    g.format = 10;
    g.limits = {0, 1, 1, 0, 1, 1};
    g.noValue = -88.8888;
    g.scale = 1000.0;
    ASSERT_EQ(g.AllocateValues(true, 0.0, 0.0), 4);
    g.StoreValue(0, -88.88885f);  // within 1e-4 of the no-value
    g.StoreValue(1, 2000.0f);     // 2e6 after scaling
    g.StoreValue(2, 0.5f);
    g.StoreValue(9, 1.0f);  // outside: nothing
    EXPECT_EQ(g.GetNodeValue(0), -999.0);
    EXPECT_EQ(g.GetNodeValue(1), -999.0);
    EXPECT_EQ(g.GetNodeValue(2), 500.0);
    EXPECT_EQ(g.GetNodeValue(7), 0.0);
    CGeoidGrid::SetMaximumImportNodes(3);
    EXPECT_EQ(g.AllocateValues(true, 0.0, 0.0), 0);  // above the limit: nothing is held
    EXPECT_FALSE(g.HasValues());
    // The limit is shared by the class and outlives this grid, so the 3 must not stay in force for
    // later tests.
    CGeoidGrid::SetMaximumImportNodes(0);
}

TEST(GeoidData, CornerInterpolationWithMissingNodes)
{
    // 2 x 2 nodes, spacing 1; node (0, 0) holds 1, the others as given.
    auto grid = [](float z10, float z01, float z11) {
        auto holder = std::make_unique<CGeoidGrid>();
        CGeoidGrid& g = *holder;
        g.format = 10;
        g.limits = {0, 1, 1, 0, 1, 1};
        g.storageOrder = 1;  // rows from the minimum of axis 1
        g.AllocateValues(true, 0.0, 0.0);
        // Axis 2 runs fastest in this order, so z01 is stored before z10.
        g.values = {1.0f, z01, z10, z11};
        return holder;
    };
    const auto all = grid(2, 3, 4);
    EXPECT_DOUBLE_EQ(all->InterpolateGridBilinear(0.5, 0.5, 0.0), 2.5);
    const auto three = grid(2, 3, -999);
    EXPECT_DOUBLE_EQ(three->InterpolateGridBilinear(0.2, 0.3, 0.0), 0.5 * 1 + 0.2 * 2 + 0.3 * 3);
    // The point lies past the diagonal between the two neighbours and is moved to its middle: (2 +
    // 3) / 2 = 2.5. From (0.8, 0.8) the edge is too far.
    EXPECT_DOUBLE_EQ(three->InterpolateGridBilinear(0.6, 0.6, 0.0), 2.5);  // onto the edge
    EXPECT_EQ(three->InterpolateGridBilinear(0.8, 0.8, 0.0), -999.0);
    const auto one = grid(-999, -999, -999);
    EXPECT_DOUBLE_EQ(one->InterpolateGridBilinear(0.2, 0.2, 0.0), 1.0);
    EXPECT_EQ(one->InterpolateGridBilinear(0.3, 0.3, 0.0), -999.0);
    // Exactly on a node: that node, whatever its neighbours.
    EXPECT_DOUBLE_EQ(one->InterpolateGridBilinear(0.0005, 0.0, 2.0), -1.0);
    const auto diagonal = grid(-999, -999, 4);
    EXPECT_DOUBLE_EQ(diagonal->InterpolateGridBilinear(0.5, 0.5, 0.0), 2.5);
    EXPECT_EQ(diagonal->InterpolateGridBilinear(0.9, 0.2, 0.0), -999.0);
}
