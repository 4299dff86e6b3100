#pragma once
// Angles and limits the projection formulas share.
#include <numbers>

namespace Zel::geo2::projection_constants {
inline constexpr double pi = std::numbers::pi;
inline constexpr double half_pi = pi / 2;
inline constexpr double quarter_pi = pi / 4;
// Below this a cone constant counts as zero.
inline constexpr double cone_limit = 1e-8;
}  // namespace Zel::geo2::projection_constants
