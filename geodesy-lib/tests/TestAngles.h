#pragma once
// The angle units of the test tables, shared by the test sources (which are compiled together).
#include <numbers>

namespace test_angles {
inline constexpr double pi = std::numbers::pi;
inline constexpr double deg = pi / 180.0;
}  // namespace test_angles

using test_angles::deg;
using test_angles::pi;
