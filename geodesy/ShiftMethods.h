#pragma once
// Datum-shift method codes of the classic geodesy: short names, parameter
// counts and the method tests.
#include <cstdint>
#include <string>

namespace ShiftMethod {
inline constexpr std::int32_t kHelmert = 0;
inline constexpr std::int32_t kHarn = 3;
inline constexpr std::int32_t kMolodensky10 = 10;
inline constexpr std::int32_t kCorrectionGrid = 15;
inline constexpr std::int32_t kTimeDependentHelmert = 20;
inline constexpr std::int32_t kTimeDependent10 = 30;
inline constexpr std::int32_t kMeridian = 8900;
}  // namespace ShiftMethod

std::string GetShiftMethodShortName(std::int32_t method);
std::int32_t GetShiftMethodParameterCount(std::int32_t method);

// 3 and 8900: shifts that belong to a datum.
bool IsHarnOrMeridianShiftMethod(std::int32_t method);
// 0, 1, 2, 4 to 14, 16, 19, 20 and 30.
bool IsCommonShiftMethod(std::int32_t method);
bool IsCorrectionGridShiftMethod(std::int32_t method);
// 0, 10, 20 and 30: the seven- and ten-parameter shifts applied without a shift engine.
bool IsHelmertShiftMethod(std::int32_t method);
bool IsMeridianShiftMethod(std::int32_t method);
bool IsTimeDependentShiftMethod(std::int32_t method);
// The Greenwich entry of the prime-meridian shifts.
bool IsGreenwichMeridianShift(std::int32_t method, std::int32_t shiftId);
// The ids of the built-in shifts (prime meridians apart).
bool IsBuiltInShiftCode(std::int32_t shiftId);
// EPSG prime meridian codes 8901 to 8920.
bool IsMeridianShiftId(std::int32_t shiftId);
