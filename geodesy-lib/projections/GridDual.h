#pragma once

// Forward-mode differentiation of a projection's formulas: a number carried with its partial
// derivatives by longitude and latitude, so that the Jacobian of the grid by (lambda, phi) is
// exact to rounding, with no step size.
//
// Method: the chain rule applied operation by operation (dual numbers).
// Units: the derivatives are per radian.

#include <cmath>

namespace Zel::geo2 {

struct grid_dual {
    double v = 0.0;  // value
    double l = 0.0;  // d / d lambda
    double p = 0.0;  // d / d phi

    grid_dual() = default;
    constexpr grid_dual(double value) : v(value) {}
    constexpr grid_dual(double value, double by_longitude, double by_latitude)
        : v(value), l(by_longitude), p(by_latitude)
    {
    }
    static constexpr grid_dual longitude(double value) { return {value, 1.0, 0.0}; }
    static constexpr grid_dual latitude(double value) { return {value, 0.0, 1.0}; }
    // The value of a function f and its derivative f' at this number, chained.
    constexpr grid_dual chain(double f, double slope) const { return {f, slope * l, slope * p}; }
};

constexpr grid_dual operator-(const grid_dual& a) { return {-a.v, -a.l, -a.p}; }
constexpr grid_dual operator+(const grid_dual& a, const grid_dual& b) { return {a.v + b.v, a.l + b.l, a.p + b.p}; }
constexpr grid_dual operator-(const grid_dual& a, const grid_dual& b) { return {a.v - b.v, a.l - b.l, a.p - b.p}; }
constexpr grid_dual operator*(const grid_dual& a, const grid_dual& b)
{
    return {a.v * b.v, a.l * b.v + a.v * b.l, a.p * b.v + a.v * b.p};
}
constexpr grid_dual operator/(const grid_dual& a, const grid_dual& b)
{
    const double q = a.v / b.v;
    return {q, (a.l - q * b.l) / b.v, (a.p - q * b.p) / b.v};
}
constexpr grid_dual operator+(const grid_dual& a, double b) { return {a.v + b, a.l, a.p}; }
constexpr grid_dual operator+(double a, const grid_dual& b) { return {a + b.v, b.l, b.p}; }
constexpr grid_dual operator-(const grid_dual& a, double b) { return {a.v - b, a.l, a.p}; }
constexpr grid_dual operator-(double a, const grid_dual& b) { return {a - b.v, -b.l, -b.p}; }
constexpr grid_dual operator*(const grid_dual& a, double b) { return {a.v * b, a.l * b, a.p * b}; }
constexpr grid_dual operator*(double a, const grid_dual& b) { return {a * b.v, a * b.l, a * b.p}; }
constexpr grid_dual operator/(const grid_dual& a, double b) { return {a.v / b, a.l / b, a.p / b}; }
constexpr grid_dual operator/(double a, const grid_dual& b)
{
    const double q = a / b.v;
    return {q, -q * b.l / b.v, -q * b.p / b.v};
}

inline grid_dual sin(const grid_dual& a) { return a.chain(std::sin(a.v), std::cos(a.v)); }
inline grid_dual cos(const grid_dual& a) { return a.chain(std::cos(a.v), -std::sin(a.v)); }
inline grid_dual tan(const grid_dual& a)
{
    const double t = std::tan(a.v);
    return a.chain(t, 1 + t * t);
}
inline grid_dual sqrt(const grid_dual& a)
{
    const double r = std::sqrt(a.v);
    return a.chain(r, 0.5 / r);
}
inline grid_dual exp(const grid_dual& a)
{
    const double r = std::exp(a.v);
    return a.chain(r, r);
}
inline grid_dual log(const grid_dual& a) { return a.chain(std::log(a.v), 1 / a.v); }
inline grid_dual sinh(const grid_dual& a) { return a.chain(std::sinh(a.v), std::cosh(a.v)); }
inline grid_dual cosh(const grid_dual& a) { return a.chain(std::cosh(a.v), std::sinh(a.v)); }
inline grid_dual tanh(const grid_dual& a)
{
    const double t = std::tanh(a.v);
    return a.chain(t, (1 - t) * (1 + t));
}
inline grid_dual atanh(const grid_dual& a) { return a.chain(std::atanh(a.v), 1 / ((1 - a.v) * (1 + a.v))); }
inline grid_dual atan(const grid_dual& a) { return a.chain(std::atan(a.v), 1 / (1 + a.v * a.v)); }
inline grid_dual asin(const grid_dual& a) { return a.chain(std::asin(a.v), 1 / std::sqrt((1 - a.v) * (1 + a.v))); }
inline grid_dual atan2(const grid_dual& y, const grid_dual& x)
{
    const double r2 = x.v * x.v + y.v * y.v;
    return {std::atan2(y.v, x.v), (x.v * y.l - y.v * x.l) / r2, (x.v * y.p - y.v * x.p) / r2};
}
inline grid_dual hypot(const grid_dual& a, const grid_dual& b)
{
    const double r = std::hypot(a.v, b.v);
    return {r, (a.v * a.l + b.v * b.l) / r, (a.v * a.p + b.v * b.p) / r};
}

}  // namespace Zel::geo2
