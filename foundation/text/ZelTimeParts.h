#pragma once
// Helpers shared by the sources of CZELTime (ZelTime.cpp, ZelTimeText.cpp).
#include <cmath>
#include <cstdint>

namespace Zel::time_parts {

inline int PositiveMod7(int64_t value) { return static_cast<int>(((value % 7) + 7) % 7); }

// Whole milliseconds of the day, rounded.
inline int64_t RoundedMilliseconds(double seconds) { return static_cast<int64_t>(std::floor(seconds * 1000.0 + 0.5)); }

}  // namespace Zel::time_parts
