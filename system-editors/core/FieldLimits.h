#pragma once
// The limits of the numbers the system pages take: angles within their
// meaning, ports, factors and widths above 0, counts of at least 1. A check
// gives the refusal text ("Please enter a number between -180 and 180."),
// empty when the value is within its limits; the page leads it with the
// field's name. And the refusals of the choices the pages share.
#include <cstdint>
#include <string>

namespace Zel::SystemEditors {

struct RealLimits {
    double low = 0;
    double high = 0;
    bool lowOpen = false;  // the low bound itself is refused (a factor above 0)
};

// An upper limit at or above this is not named in the refusal.
inline constexpr double kUnboundedHigh = 1e9;

namespace Limits {
// Angles in degrees.
inline constexpr RealLimits kRoll{-180.0, 180.0};
inline constexpr RealLimits kPitch{-90.0, 90.0};
inline constexpr RealLimits kHeading{-360.0, 360.0};
// An alignment correction of heave, in metres.
inline constexpr RealLimits kHeaveOffset{-100.0, 100.0};
// A factor or width that scales or spans something: above 0.
inline constexpr RealLimits kPositive{0.0, kUnboundedHigh, true};
// A beam width or opening angle in degrees.
inline constexpr RealLimits kBeamWidth{0.0, 360.0, true};
// A standard deviation or a time that cannot be negative.
inline constexpr RealLimits kNotNegative{0.0, kUnboundedHigh};
}  // namespace Limits

// Network ports.
inline constexpr std::int32_t kLowestPort = 1;
inline constexpr std::int32_t kHighestPort = 65535;

// A choice of datum the page cannot go on without; the datums offered are those of
// the template's geodesy, so the refusal says where they come from.
inline constexpr const char* kSelectDatumMessage =
    "Please select a valid datum\n\nThe datums offered are those of the template's geodesy: when the list is "
    "empty, set the geodesy up first with Edit > Geodetic Configuration.";

// Empty when `value` lies within `limits`, else the refusal.
std::string RealLimitsRefusal(double value, const RealLimits& limits);
// `limits` given in degrees (or metres) applied to a value in a unit of `factor`
// degrees (metres) per unit; a factor of 0 or less counts as 1.
std::string ScaledLimitsRefusal(double value, double factor, const RealLimits& limits);
// Empty when low <= value <= high, else "Please enter an integer between low and high.".
std::string IntegerLimitsRefusal(std::int64_t value, std::int64_t low, std::int64_t high);

}  // namespace Zel::SystemEditors
