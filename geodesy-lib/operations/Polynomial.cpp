/*
 * Holds the coefficients and settings of a polynomial datum shift and turns them into something
 * that can run. The variant and degree together fix how many coefficients a list needs, and the
 * constructors, set_coefficients and create_transform all rely on coefficient_count for that.
 * create_operation wraps the transform with the origin offset, the scales, the area and an
 * optional Helmert stage. Variants or degrees without an evaluator can still be described by code
 * and name, but give no operation.
 */
#include "geodesy-lib/operations/Polynomial.h"

#include "geodesy-lib/operations/PolynomialOperation.h"
#include "geodesy-lib/operations/TransformationMatrix.h"
#include "geodesy-lib/projections/Sexagesimal.h"

#include <algorithm>
#include <cmath>

namespace Zel::geo2 {

std::size_t coefficient_count(int variant, int degree)
{
    // Without this test a negative degree would wrap to a huge unsigned count. degree_from_count
    // gives -1 for an empty list, which therefore needs 0 coefficients.
    if (degree < 0)
        return 0;
    const auto n = static_cast<std::size_t>(degree);
    switch (variant) {
    case polynomial_general:
    // Triangular set: degree 3 needs 4 * 5 / 2 = 10 values, while the square set below needs 4 * 4
    // = 16.
    case polynomial_reversible: return (n + 1) * (n + 2) / 2;
    case polynomial_complex: return 2 * n;
    case polynomial_madrid_ed50: return 5;
    case polynomial_osi_osni: return (n + 1) * (n + 1);
    default: return 0;
    }
}

// Inverts coefficient_count, rounding down to the highest degree that `n` values fill completely.
// The Madrid variant has one fixed size, so its degree is 1 whatever the count.
int degree_from_count(int variant, std::size_t n)
{
    switch (variant) {
    case polynomial_general:
    case polynomial_reversible:
        // A full triangular list has 8n + 1 = (2 * degree + 3)^2. Six values give sqrt(49) = 7 and
        // degree (7 - 3) / 2 = 2; seven values give floor(7.55) = 7, so still degree 2.
        return (static_cast<int>(std::floor(std::sqrt(8.0 * static_cast<double>(n) + 1.0))) - 3) / 2;
    case polynomial_complex: return static_cast<int>(n / 2);
    case polynomial_madrid_ed50: return 1;
    case polynomial_osi_osni: return static_cast<int>(std::floor(std::sqrt(static_cast<double>(n)))) - 1;
    default: return 0;
    }
}

transformation_polynomial::transformation_polynomial(int variant_value, int degree_value, const double* a_values,
                                                     const double* b_values, const point3d& origin_value,
                                                     double k_value, double m_value, const degree_area& area_value,
                                                     const transformation* companion_value)
    : transformation(transformation_method_polynomial, kind_geographic_degrees, 0.0, 0.0, 0.0, 1.0),
      degree(degree_value),
      origin(origin_value),
      k(k_value),
      m(m_value),
      area(area_value)
{
    // The variant belongs to the base class, so it is assigned here rather than in the initializer
    // list, and before coefficient_count needs it.
    variant = variant_value;
    // If either pointer is null both lists stay empty, and create_transform then answers with the
    // identity.
    if (a_values && b_values) {
        const std::size_t n = coefficient_count(variant, degree);
        a.assign(a_values, a_values + n);
        b.assign(b_values, b_values + n);
    }
    // An identity companion is dropped, so a non-null `companion` means there was a real
    // transformation to clone.
    if (companion_value && !companion_value->is_identity())
        companion = companion_value->clone();
}

// Delegates with null lists and degree 0 so that the variant is set before set_coefficients
// derives the degree from it. If the lists are refused, the object keeps degree 0 and no
// coefficients.
transformation_polynomial::transformation_polynomial(int variant_value, const std::vector<double>& a_values,
                                                     const std::vector<double>& b_values, const point3d& origin_value,
                                                     double k_value, double m_value, const degree_area& area_value,
                                                     const transformation* companion_value)
    : transformation_polynomial(variant_value, 0, nullptr, nullptr, origin_value, k_value, m_value, area_value,
                                companion_value)
{
    set_coefficients(a_values, b_values);
}

// Written out because the companion is held by a unique_ptr and has to be cloned; the variant
// comes across with the base class.
transformation_polynomial::transformation_polynomial(const transformation_polynomial& other)
    : transformation(other),
      degree(other.degree),
      origin(other.origin),
      k(other.k),
      a(other.a),
      b(other.b),
      m(other.m),
      area(other.area),
      companion(other.companion && !other.companion->is_identity() ? other.companion->clone() : nullptr)
{
}

bool transformation_polynomial::set_coefficients(const std::vector<double>& a_values,
                                                 const std::vector<double>& b_values)
{
    // Only the first list decides the degree. For the general variant, lists of 7 and 6 values
    // give degree 2 and are both cut to 6; lists of 10 and 6 give degree 3, which needs 10, and
    // are refused.
    const int d = degree_from_count(variant, a_values.size());
    const std::size_t n = std::min(a_values.size(), b_values.size());
    // A shorter second list must still hold what the degree needs, or the transforms read past it.
    if (n < coefficient_count(variant, d))
        return false;
    // Members change only from here on, after the check, so a refusal leaves the old degree and
    // lists matching each other.
    degree = d;
    a.assign(a_values.begin(), a_values.begin() + static_cast<std::ptrdiff_t>(n));
    b.assign(b_values.begin(), b_values.begin() + static_cast<std::ptrdiff_t>(n));
    return true;
}

std::unique_ptr<transformation> transformation_polynomial::clone() const
{
    return std::make_unique<transformation_polynomial>(*this);
}

std::unique_ptr<transform> transformation_polynomial::create_transform() const
{
    if (a.empty() || a.size() != b.size())
        return std::make_unique<identity>();
    // The evaluators below copy a fixed number of values through raw pointers and cannot check the
    // length themselves.
    if (a.size() < coefficient_count(variant, degree))
        return nullptr;
    const double* pa = a.data();
    const double* pb = b.data();
    // The degree is a template argument of the evaluators, so each supported one needs its own
    // case. This variant uses the square set, whose coefficient order differs from the triangular
    // one below; the two are not interchangeable.
    if (variant == polynomial_osi_osni) {
        switch (degree) {
        case 2: return std::make_unique<polynomial<2>>(pa, pb);
        case 3: return std::make_unique<polynomial<3>>(pa, pb);
        case 4: return std::make_unique<polynomial<4>>(pa, pb);
        case 5: return std::make_unique<polynomial<5>>(pa, pb);
        case 6: return std::make_unique<polynomial<6>>(pa, pb);
        default: return nullptr;
        }
    }
    if (variant == polynomial_general || variant == polynomial_reversible) {
        switch (degree) {
        case 2: return std::make_unique<polynomial_2>(pa, pb);
        case 3: return std::make_unique<polynomial_3>(pa, pb);
        case 4: return std::make_unique<polynomial_4>(pa, pb);
        case 5: return std::make_unique<polynomial_5>(pa, pb);
        case 6: return std::make_unique<polynomial_6>(pa, pb);
        default: return nullptr;
        }
    }
    // The complex and Madrid variants end here: their coefficients are stored, but no evaluator
    // exists for them.
    return nullptr;
}

std::unique_ptr<operation> transformation_polynomial::create_operation()
{
    std::unique_ptr<transform> t = create_transform();
    if (!t)
        return nullptr;
    // The negated origin makes the polynomial's arguments differences from the evaluation point.
    auto shift = std::make_unique<offset>(-origin.x, -origin.y, -origin.z);
    std::unique_ptr<transformation_matrix_operation> helmert;
    if (companion)
        if (auto* matrix = dynamic_cast<transformation_matrix*>(companion.get()))
            helmert = std::make_unique<transformation_matrix_operation>(matrix->create_transform());
    auto op =
        std::make_unique<transformation_poly_operation>(std::move(t), std::move(shift), k, m, area, std::move(helmert));
    // The operation starts out with kind_geographic; this switches it to the descriptor's kind and
    // sets the matching stop tolerance for the inverse.
    op->set_working_kind(coordinate_kind);
    return op;
}

// Codes exist for fewer degrees than can be evaluated, and the reverse: general degree 5 runs but
// gives -1, while reversible degree 13 has a code but no evaluator. Code 9648 is shared by general
// degree 6 and the OSi/OSNI variant, so a code alone does not identify the variant.
int transformation_polynomial::method_code() const
{
    switch (variant) {
    case polynomial_general:
        switch (degree) {
        case 2: return 9645;
        case 3: return 9646;
        case 4: return 9647;
        case 6: return 9648;
        default: return -1;
        }
    case polynomial_reversible:
        switch (degree) {
        case 2: return 9649;
        case 3: return 9650;
        case 4: return 9651;
        case 13: return 9654;
        default: return -1;
        }
    case polynomial_complex: return degree == 2 ? 9652 : degree == 3 ? 9653 : -1;
    case polynomial_madrid_ed50: return 9617;
    case polynomial_osi_osni: return 9648;
    default: return -1;
    }
}

// Accepts the same degrees as method_code; a degree added to one has to be added to the other.
std::string transformation_polynomial::method_name() const
{
    const std::string d = std::to_string(degree);
    switch (variant) {
    case polynomial_general:
        return degree == 2 || degree == 3 || degree == 4 || degree == 6 ? "General Polynomial of Degree " + d
                                                                        : "unknown operation";
    case polynomial_reversible:
        return degree == 2 || degree == 3 || degree == 4 || degree == 13 ? "Reversible Polynomial of Degree " + d
                                                                         : "unknown operation";
    case polynomial_complex:
        return degree == 2 || degree == 3 ? "Complex Polynomial of Degree " + d : "unknown operation";
    case polynomial_madrid_ed50: return "Madrid to ED50 Polynomial";
    case polynomial_osi_osni: return "OSi/OSNI Polynomial";
    default: return "unknown transformation";
    }
}

std::unique_ptr<transformation_polynomial> make_osi_osni_polynomial(const transformation* companion)
{
    struct fixed {
        point3d origin;
        degree_area area;
    };
    // Converted from sexagesimal notation once, on the first call. Longitude comes first in the
    // origin, and the area lists west, east, south, north.
    static const fixed ireland{point3d{sexagesimal_to_degrees(-7.42), sexagesimal_to_degrees(53.3), 0.0},
                               degree_area("Ireland", sexagesimal_to_degrees(-10.33), sexagesimal_to_degrees(-5.2),
                                           sexagesimal_to_degrees(51.23), sexagesimal_to_degrees(55.25))};
    // Sixteen values are the (3 + 1)^2 terms of degree 3; entry 4i + j multiplies x^i y^j, so
    // 13.11 at index 7 belongs to x y^3. In geographic kinds x is the latitude difference and this
    // list shifts the latitude.
    static constexpr double a[16] = {0.763, 0.123, 0.183, -0.374,  -4.487, -0.515, 0.414,   13.11,
                                     0.215, -0.57, 5.703, 113.743, -0.265, 2.852,  -61.678, -265.898};
    static constexpr double b[16] = {-2.81, -4.68, 0.17,    2.163,    -0.341, -0.119,  3.913,   18.867,
                                     1.196, 4.877, -27.795, -284.294, -0.887, -46.666, -95.377, -853.95};
    // Differences from the origin are scaled by 0.1 and results divided by 3600. At the origin
    // itself only the constant terms remain, so the latitude shift is 0.763 / 3600, about 0.000212
    // degrees.
    return std::make_unique<transformation_polynomial>(polynomial_osi_osni, 3, a, b, ireland.origin, 0.1, 3600.0,
                                                       ireland.area, companion);
}

}  // namespace Zel::geo2
