#include "foundation/misc/CheckedCast.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using Zel::CheckedIntegral;

TEST(CheckedCast, RefusesWhatTheTargetCannotHold)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double x;
        bool int32, int64, uint32;
    } const cases[] = {
        {0.0, true, true, true},
        {-0.9, true, true, true},  // truncates to 0
        {-1.0, true, true, false},
        {2147483647.9, true, true, true},
        {2147483648.0, false, true, true},
        {-2147483648.0, true, true, false},
        {-2147483649.0, false, true, false},
        {4294967295.5, false, true, true},
        {4294967296.0, false, true, false},
        {9223372036854775808.0, false, false, false},  // 2^63
        {-9223372036854775808.0, false, true, false},
        {4.29719e+21, false, false, false},
        {nan, false, false, false},
        {inf, false, false, false},
        {-inf, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckedIntegral<std::int32_t>(c.x).has_value(), c.int32) << c.x;
        EXPECT_EQ(CheckedIntegral<std::int64_t>(c.x).has_value(), c.int64) << c.x;
        EXPECT_EQ(CheckedIntegral<std::uint32_t>(c.x).has_value(), c.uint32) << c.x;
    }
    EXPECT_EQ(CheckedIntegral<std::int32_t>(-2.7), -2);
    EXPECT_EQ(Zel::CheckedFloor<std::int32_t>(-2.5), -3);
    EXPECT_EQ(Zel::CheckedRound<std::int64_t>(-2.5), -3);
    EXPECT_EQ(Zel::CheckedFloor<std::int32_t>(2147483647.5), 2147483647);
    EXPECT_THROW(Zel::IntegralOrThrow<int>(1e300, "column"), std::range_error);
}
