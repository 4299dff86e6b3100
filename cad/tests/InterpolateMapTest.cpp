/*
 * Checks that a lookup between two stored keys works from both entries, that a key beyond either
 * end gets the nearest stored value, and that an empty map throws.
 */
#include "cad/geometry/InterpolateMap.h"

#include <gtest/gtest.h>

namespace {

using Ramp = Zel::interpolate_map<float, Zel::color>;

TEST(InterpolateMap, ColourRamp)
{
    Ramp ramp;
    // Between the keys red and blue blend linearly, so 2.5 gives red 0.25 and blue 0.75, while the
    // expected alpha is that of the entry at 10.
    ramp[0.0f] = {0, 0, 1, 1};
    ramp[10.0f] = {1, 0, 0, 0.5f};
    struct Case {
        float key;
        Zel::color expected;
    } const cases[] = {
        {5, {0.5f, 0, 0.5f, 0.5f}}, {-3, {0, 0, 1, 1}}, {12, {1, 0, 0, 0.5f}},
        {10, {1, 0, 0, 0.5f}},      {0, {0, 0, 1, 1}},  {2.5f, {0.25f, 0, 0.75f, 0.5f}},
    };
    for (const Case& c : cases) {
        const Zel::color got = ramp.at(c.key);
        EXPECT_FLOAT_EQ(got.red, c.expected.red) << c.key;
        EXPECT_FLOAT_EQ(got.green, c.expected.green) << c.key;
        EXPECT_FLOAT_EQ(got.blue, c.expected.blue) << c.key;
        EXPECT_FLOAT_EQ(got.alpha, c.expected.alpha) << c.key;
    }
}

TEST(InterpolateMap, OneEntryAndEmpty)
{
    Ramp one;
    one[3.0f] = {0.2f, 0.4f, 0.6f, 0.8f};
    for (float key : {-100.0f, 3.0f, 1e9f})
        EXPECT_EQ(one.at(key), (Zel::color{0.2f, 0.4f, 0.6f, 0.8f}));
    const Ramp empty;
    try {
        empty.at(1.0f);
        // Without this line a lookup that returned normally would pass unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const Ramp::empty_error& e) {
        EXPECT_STREQ(e.what(), "cannot query empty interpolate_map");
    }
    Zel::interpolate_map<double, double> numbers{{0.0, 10.0}, {4.0, 30.0}};
    // A quarter of the way from 10 to 30 is 15.
    EXPECT_DOUBLE_EQ(numbers.at(1.0), 15.0);
}

}  // namespace
