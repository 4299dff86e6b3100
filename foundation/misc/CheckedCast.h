#pragma once
// Float-to-integer conversion of values that come from outside data. A plain
// static_cast of a value outside the target's range is undefined; these refuse it.
#include <cmath>
#include <cstdio>
#include <concepts>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

namespace Zel {

// `x` truncated towards zero as T; nullopt when x is NaN or its integer part is outside T.
template <std::integral T>
constexpr std::optional<T> CheckedIntegral(double x)
{
    // 2^digits is exact in double; every value in [-2^digits, 2^digits) fits a signed T.
    constexpr double limit = static_cast<double>(std::numeric_limits<T>::max() / 2 + 1) * 2.0;
    const bool fits = std::numeric_limits<T>::is_signed ? (x >= -limit && x < limit) : (x > -1.0 && x < limit);
    if (!fits)
        return std::nullopt;
    return static_cast<T>(x);
}

// floor(x) as T; nullopt when it does not fit.
template <std::integral T>
std::optional<T> CheckedFloor(double x)
{
    return CheckedIntegral<T>(std::floor(x));
}

// x rounded to the nearest integer (halves away from zero) as T; nullopt when it does not fit.
template <std::integral T>
std::optional<T> CheckedRound(double x)
{
    return CheckedIntegral<T>(std::round(x));
}

// CheckedIntegral that throws std::range_error naming `what` and the value.
template <std::integral T>
T IntegralOrThrow(double x, const char* what)
{
    if (const std::optional<T> v = CheckedIntegral<T>(x))
        return *v;
    char value[32];
    std::snprintf(value, sizeof value, "%g", x);
    throw std::range_error(std::string(what) + " " + value + " is out of range");
}

}  // namespace Zel
