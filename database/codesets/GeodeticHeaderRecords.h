#pragma once
// The header records that hold a template's geodetic configuration, in the
// order in which they are replaced. Record 228 (the height levels) is
// treated apart from the others.
#include <array>
#include <cstdint>

inline constexpr std::array<std::int32_t, 16> kGeodeticHeaderRecordIds{153, 13, 206, 188, 246, 247, 16, 228,
                                                                       236, 17,  18, 19,  20,  21,  22, 237};
inline constexpr std::int32_t kHeightLevelHeaderRecordId = 228;
