#pragma once

// Polynomial datum transformations: the transforms that evaluate a polynomial in two variables
// (the triangular set of terms of degree 2..6 and the square set (N + 1)^2), a constant offset,
// and the descriptor of the polynomial methods with the built-in OSi/OSNI polynomial for Ireland.

#include "geodesy-lib/definitions/ItemBases.h"
#include "geodesy-lib/definitions/Transformation.h"
#include "geodesy-lib/operations/GeoErrors.h"
#include "geodesy-lib/operations/Transform.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Zel::geo2 {

// Terms ordered by total degree, within a degree by falling power of x: 1, x, y, x^2, xy, y^2, ...
// (x, y, z) -> (sum A.term, sum B.term, z).
template <int N>
class triangular_polynomial : public transform {
public:
    static constexpr std::size_t count = (N + 1) * (N + 2) / 2;

    // Takes the first `count` values of each; the caller guarantees the lengths.
    triangular_polynomial(const double* a_values, const double* b_values)
    {
        for (std::size_t i = 0; i < count; ++i) {
            a[i] = a_values[i];
            b[i] = b_values[i];
        }
    }

    point3d forward(const point3d& in) const override
    {
        double sx = 0.0, sy = 0.0;
        std::size_t t = 0;
        double x_power[N + 1], y_power[N + 1];
        x_power[0] = y_power[0] = 1.0;
        for (int i = 1; i <= N; ++i) {
            x_power[i] = x_power[i - 1] * in.x;
            y_power[i] = y_power[i - 1] * in.y;
        }
        for (int degree = 0; degree <= N; ++degree)
            for (int j = 0; j <= degree; ++j, ++t) {
                const double term = x_power[degree - j] * y_power[j];
                sx += a[t] * term;
                sy += b[t] * term;
            }
        return point3d{sx, sy, in.z};
    }
    std::unique_ptr<transform> clone() const override { return std::make_unique<triangular_polynomial>(*this); }
    std::unique_ptr<transform> inverse() const override
    {
        throw geo_error("geo2::polynomial_" + std::to_string(N) + " has NO inverse");
    }
    std::uint32_t type_code() const override { return four_cc(type_name); }

private:
    static constexpr char type_name[5] = {'p', 'o', 'l', static_cast<char>('0' + N), 0};
    std::array<double, count> a{};
    std::array<double, count> b{};
};

using polynomial_2 = triangular_polynomial<2>;
using polynomial_3 = triangular_polynomial<3>;
using polynomial_4 = triangular_polynomial<4>;
using polynomial_5 = triangular_polynomial<5>;
using polynomial_6 = triangular_polynomial<6>;

// The square set: x' = sum A[i(N+1) + j] x^i y^j, y' likewise with B, i, j = 0..N.
template <int N>
class polynomial : public transform {
public:
    static constexpr std::size_t count = (N + 1) * (N + 1);

    polynomial(const double* a_values, const double* b_values)
    {
        for (std::size_t i = 0; i < count; ++i) {
            a[i] = a_values[i];
            b[i] = b_values[i];
        }
    }

    point3d forward(const point3d& in) const override
    {
        double y_power[N + 1];
        y_power[0] = 1.0;
        for (int j = 1; j <= N; ++j)
            y_power[j] = y_power[j - 1] * in.y;
        double sx = 0.0, sy = 0.0, x_power = 1.0;
        for (int i = 0; i <= N; ++i, x_power *= in.x)
            for (int j = 0; j <= N; ++j) {
                const double term = x_power * y_power[j];
                sx += a[i * (N + 1) + j] * term;
                sy += b[i * (N + 1) + j] * term;
            }
        return point3d{sx, sy, in.z};
    }
    std::unique_ptr<transform> clone() const override { return std::make_unique<polynomial>(*this); }
    std::unique_ptr<transform> inverse() const override { throw geo_error("geo2::polynomial has NO inverse"); }
    std::uint32_t type_code() const override { return four_cc("poln"); }

private:
    std::array<double, count> a{};
    std::array<double, count> b{};
};

// Adds three constant offsets.
class offset : public transform {
public:
    offset(double dx, double dy, double dz) : shift{dx, dy, dz} {}
    point3d forward(const point3d& in) const override
    {
        return point3d{in.x + shift.x, in.y + shift.y, in.z + shift.z};
    }
    std::unique_ptr<transform> clone() const override { return std::make_unique<offset>(*this); }
    std::unique_ptr<transform> inverse() const override
    {
        return std::make_unique<offset>(-shift.x, -shift.y, -shift.z);
    }
    std::uint32_t type_code() const override { return four_cc("shft"); }
    const point3d& get_shift() const { return shift; }

private:
    point3d shift;
};

enum polynomial_variant : int {
    polynomial_general = 0,
    polynomial_reversible = 1,
    polynomial_complex = 2,
    polynomial_madrid_ed50 = 3,
    polynomial_osi_osni = 11,
};

// Coefficients per list for a variant and degree, and the degree a list of `n` values gives.
std::size_t coefficient_count(int variant, int degree);
int degree_from_count(int variant, std::size_t n);

// The descriptor of the polynomial methods; works in geographic degrees (kind 530).
class transformation_polynomial : public transformation {
public:
    // Copies coefficient_count(variant, degree) values of `a` and `b` when both are given.
    transformation_polynomial(int variant, int degree, const double* a, const double* b, const point3d& origin,
                              double k, double m, const degree_area& area, const transformation* companion);
    transformation_polynomial(int variant, const std::vector<double>& a, const std::vector<double>& b,
                              const point3d& origin, double k, double m, const degree_area& area,
                              const transformation* companion);
    transformation_polynomial(const transformation_polynomial& other);
    transformation_polynomial& operator=(const transformation_polynomial&) = delete;

    // The degree from the length of `a`; both lists cut to the shorter length, and refused (false,
    // nothing changed) when that is less than the degree needs.
    bool set_coefficients(const std::vector<double>& a, const std::vector<double>& b);

    // Null for the complex and Madrid polynomials and unsupported degrees.
    std::unique_ptr<operation> create_operation() override;
    int operation_type() const override { return operation_transformation_poly; }
    std::unique_ptr<transformation> clone() const override;
    // Identity without coefficients; null when not executable.
    std::unique_ptr<transform> create_transform() const override;
    bool is_identity() const override { return false; }
    int method_code() const override;
    std::string method_name() const override;

    int get_degree() const { return degree; }
    const point3d& get_origin() const { return origin; }
    double get_k() const { return k; }
    double get_m() const { return m; }
    const std::vector<double>& get_a() const { return a; }
    const std::vector<double>& get_b() const { return b; }
    const degree_area& get_area() const { return area; }
    const transformation* get_companion() const { return companion.get(); }

private:
    int degree = 0;
    point3d origin;
    double k = 0.0;
    std::vector<double> a;
    std::vector<double> b;
    double m = 0.0;
    degree_area area;
    std::unique_ptr<transformation> companion;
};

// A new descriptor of the OSi/OSNI polynomial (Ireland), with `companion` for the heights.
std::unique_ptr<transformation_polynomial> make_osi_osni_polynomial(const transformation* companion);

}  // namespace Zel::geo2
