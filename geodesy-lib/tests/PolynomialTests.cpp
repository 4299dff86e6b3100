#include "geodesy-lib/definitions/GeodeticDatum.h"
#include "geodesy-lib/operations/Coordinate.h"
#include "geodesy-lib/operations/ErrorPolicy.h"
#include "geodesy-lib/operations/Geocentric.h"
#include "geodesy-lib/operations/OperationOwner.h"
#include "geodesy-lib/operations/GeoErrors.h"
#include "geodesy-lib/operations/Polynomial.h"
#include "geodesy-lib/operations/PolynomialOperation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <typeinfo>
#include <vector>

namespace polynomial_tests {

using namespace Zel::geo2;

namespace {

const std::vector<double> osi_a{0.763, 0.123, 0.183, -0.374,  -4.487, -0.515, 0.414,   13.11,
                                0.215, -0.57, 5.703, 113.743, -0.265, 2.852,  -61.678, -265.898};
const std::vector<double> osi_b{-2.81, -4.68, 0.17,    2.163,    -0.341, -0.119,  3.913,   18.867,
                                1.196, 4.877, -27.795, -284.294, -0.887, -46.666, -95.377, -853.95};

std::vector<double> ones(std::size_t n) { return std::vector<double>(n, 1.0); }

transformation_poly_operation* as_poly(const std::unique_ptr<operation>& op)
{
    return dynamic_cast<transformation_poly_operation*>(op.get());
}

}  // namespace

// Expected values: exact rational evaluation of the sums (Python fractions), rounded once.
TEST(PolynomialTransforms, AgreeWithAnIndependentEvaluation)
{
    const polynomial<3> square(osi_a.data(), osi_b.data());
    struct row {
        double x, y, ex, ey;
    };
    const row square_rows[] = {{0.25, -0.3, -0.53743978124999991, -0.82700650000000031},
                               {-0.17, 0.12, 1.5667120476654721, -3.2485572338175999},
                               {0.31, 0.22, -0.59262707457486397, -4.7440067233256},
                               {-0.2, -0.25, 1.6198688750000001, -1.6289000000000002}};
    for (const row& r : square_rows) {
        const point3d out = square.forward({r.x, r.y, 5.0});
        EXPECT_NEAR(out.x, r.ex, 1e-13) << r.x << " " << r.y;
        EXPECT_NEAR(out.y, r.ey, 1e-13) << r.x << " " << r.y;
        EXPECT_EQ(out.z, 5.0);
    }
    const double a[15] = {0.391, -2.108, -4.7,  1.536, -2.9,   -2.427, -1.028, 1.416,
                          4.888, -0.385, 4.935, 4.926, -2.573, -4.274, -3.401};
    const double b[15] = {3.419, 0.996, 4.175, 4.722, 1.544, 0.352, -4.324, -4.765,
                          3.053, 1.72,  2.63,  0.657, 1.739, 1.387, 3.952};
    const polynomial_4 triangle(a, b);
    const row triangle_rows[] = {{1.5, -2.25, -16.243613281249999, 121.5567265625},
                                 {-0.75, 3.5, -490.29459765624995, 618.62940624999999},
                                 {12.0, -7.5, 29038.216562499991, 65143.892}};
    for (const row& r : triangle_rows) {
        const point3d out = triangle.forward({r.x, r.y, 0.0});
        EXPECT_NEAR(out.x, r.ex, 1e-12 * std::fabs(r.ex)) << r.x << " " << r.y;
        EXPECT_NEAR(out.y, r.ey, 1e-12 * std::fabs(r.ey)) << r.x << " " << r.y;
    }

    // The small examples: 1 + 2*2 + 3*3 + 4*4 + 5*6 + 6*9 and (1 + 2 + 4)(1 + 3 + 9).
    const double six[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(polynomial_2(six, six).forward({2, 3, 0}).x, 114.0);
    const std::vector<double> nine = ones(9);
    EXPECT_EQ(polynomial<2>(nine.data(), nine.data()).forward({2, 3, 0}).y, 91.0);

    EXPECT_EQ(polynomial_3(osi_a.data(), osi_b.data()).type_code(), four_cc("pol3"));
    EXPECT_EQ(square.type_code(), four_cc("poln"));
    try {
        const std::vector<double> c = ones(21);
        (void)polynomial_5(c.data(), c.data()).inverse();
        ADD_FAILURE() << "no throw";
    } catch (const geo_error& e) {
        EXPECT_STREQ(e.what(), "geo2::polynomial_5 has NO inverse");
    }
    try {
        (void)square.inverse();
        ADD_FAILURE() << "no throw";
    } catch (const geo_error& e) {
        EXPECT_STREQ(e.what(), "geo2::polynomial has NO inverse");
    }
    const offset shift(-7.7, 53.5, 2.0);
    const point3d p{0.1234567, -3.3, 7.25};
    EXPECT_EQ(shift.inverse()->forward(shift.forward({0.5, 0.25, 1.0})), (point3d{0.5, 0.25, 1.0}));
    EXPECT_NEAR(shift.inverse()->forward(shift.forward(p)).x, p.x, 1e-15);
}

TEST(TransformationPolynomial, CountsCodesNamesAndTransforms)
{
    EXPECT_EQ(coefficient_count(polynomial_general, 3), 10u);
    EXPECT_EQ(coefficient_count(polynomial_complex, 3), 6u);
    EXPECT_EQ(coefficient_count(polynomial_osi_osni, 3), 16u);
    EXPECT_EQ(coefficient_count(7, 3), 0u);
    EXPECT_EQ(degree_from_count(polynomial_reversible, 28), 6);
    EXPECT_EQ(degree_from_count(polynomial_osi_osni, 16), 3);
    EXPECT_EQ(degree_from_count(polynomial_complex, 6), 3);

    struct row {
        int variant, degree;
        int code;
        const char* name;
        bool executable;
    };
    const row rows[] = {{0, 2, 9645, "General Polynomial of Degree 2", true},
                        {0, 3, 9646, "General Polynomial of Degree 3", true},
                        {0, 5, -1, "unknown operation", true},
                        {0, 6, 9648, "General Polynomial of Degree 6", true},
                        {1, 4, 9651, "Reversible Polynomial of Degree 4", true},
                        {1, 13, 9654, "Reversible Polynomial of Degree 13", false},
                        {2, 3, 9653, "Complex Polynomial of Degree 3", false},
                        {3, 1, 9617, "Madrid to ED50 Polynomial", false},
                        {11, 3, 9648, "OSi/OSNI Polynomial", true},
                        {11, 7, 9648, "OSi/OSNI Polynomial", false},
                        // An unknown variant stores no coefficients: an identity.
                        {9, 2, -1, "unknown transformation", true}};
    for (const row& r : rows) {
        const std::vector<double> a = ones(std::max<std::size_t>(coefficient_count(r.variant, r.degree), 1));
        transformation_polynomial t(r.variant, r.degree, a.data(), a.data(), {}, 0.0, 0.0, degree_area(), nullptr);
        EXPECT_EQ(t.method_code(), r.code) << r.variant << "/" << r.degree;
        EXPECT_EQ(t.method_name(), r.name) << r.variant << "/" << r.degree;
        EXPECT_EQ(t.create_transform() != nullptr, r.executable) << r.variant << "/" << r.degree;
        EXPECT_EQ(t.create_operation() != nullptr, r.executable) << r.variant << "/" << r.degree;
        EXPECT_EQ(t.operation_type(), operation_transformation_poly);
        EXPECT_FALSE(t.is_identity());
    }
    const transformation_polynomial three(0, 3, ones(10).data(), ones(10).data(), {}, 0, 0, degree_area(), nullptr);
    EXPECT_EQ(three.create_transform()->type_descriptor(), typeid(polynomial_3));
    // No coefficients: an identity.
    const transformation_polynomial empty(0, 3, nullptr, nullptr, {}, 0, 0, degree_area(), nullptr);
    EXPECT_EQ(empty.create_transform()->type_code(), four_cc("iden"));

    // 7 and 6 values: degree 2, both lists cut to 6. A second list too short for the degree of the
    // first is refused and changes nothing.
    transformation_polynomial t(0, ones(7), ones(6), {}, 0, 0, degree_area(), nullptr);
    EXPECT_EQ(t.get_degree(), 2);
    EXPECT_EQ(t.get_a().size(), 6u);
    EXPECT_EQ(t.get_b().size(), 6u);
    EXPECT_FALSE(t.set_coefficients(ones(10), ones(7)));
    EXPECT_EQ(t.get_degree(), 2);
    EXPECT_EQ(t.get_a().size(), 6u);
    EXPECT_TRUE(t.set_coefficients(ones(10), ones(10)));
    EXPECT_EQ(t.method_code(), 9646);
    const auto copy = t.clone();
    EXPECT_EQ(copy->method_code(), 9646);
}

TEST(TransformationPolynomial, OsiOsniShiftsAtTheOriginAndClampsToIreland)
{
    const auto osi = make_osi_osni_polynomial(nullptr);
    EXPECT_EQ(osi->get_variant(), polynomial_osi_osni);
    EXPECT_NEAR(osi->get_origin().x, -7.7, 1e-12);
    EXPECT_NEAR(osi->get_origin().y, 53.5, 1e-12);
    EXPECT_NEAR(osi->get_area().west, -10.55, 1e-12);
    EXPECT_NEAR(osi->get_area().east, -5.2 - 1.0 / 3.0 + 0.2, 1e-12);
    EXPECT_NEAR(osi->get_area().south, 51.0 + 23.0 / 60.0, 1e-12);
    EXPECT_NEAR(osi->get_area().north, 55.0 + 25.0 / 60.0, 1e-12);
    EXPECT_EQ(osi->get_parameter_11(), kind_geographic_degrees);

    const std::unique_ptr<operation> op = osi->create_operation();
    transformation_poly_operation* poly = as_poly(op);
    ASSERT_NE(poly, nullptr);
    EXPECT_EQ(poly->working_kind(), kind_geographic_degrees);
    EXPECT_EQ(poly->tolerance(), 8.993206178094346e-10);
    // At the origin: +0.763" in latitude and -2.81" in longitude; the height is kept.
    const point3d at_origin = poly->evaluate({-7.7, 53.5, 12.0});
    EXPECT_NEAR((at_origin.y - 53.5) * 3600.0, 0.763, 1e-9);
    EXPECT_NEAR((at_origin.x + 7.7) * 3600.0, -2.81, 1e-9);
    EXPECT_EQ(at_origin.z, 12.0);

    // Two points beyond the west edge at one latitude receive the same shift.
    const point3d w1 = poly->evaluate({-11.0, 53.0, 0.0});
    const point3d w2 = poly->evaluate({-12.5, 53.0, 0.0});
    const point3d edge = poly->evaluate({-10.55, 53.0, 0.0});
    EXPECT_NEAR(w1.x + 11.0, edge.x + 10.55, 1e-12);
    EXPECT_NEAR(w2.x + 12.5, edge.x + 10.55, 1e-12);
    EXPECT_NEAR(w1.y, edge.y, 1e-12);

    // The inverse iteration returns to the start within its tolerance.
    for (const point3d start : {point3d{-8.3, 52.1, 0.0}, point3d{-6.0, 54.9, 0.0}, point3d{-12.0, 56.0, 0.0}}) {
        bool converged = false;
        const point3d back = poly->evaluate_inverse(poly->evaluate(start), &converged);
        EXPECT_TRUE(converged);
        EXPECT_NEAR(back.x, start.x, 1e-9);
        EXPECT_NEAR(back.y, start.y, 1e-9);
    }

    // A clone owns its steps.
    std::unique_ptr<operation> clone = op->clone();
    EXPECT_EQ(as_poly(clone)->evaluate({-7.7, 53.5, 0}),
              at_origin.z == 12.0 ? poly->evaluate({-7.7, 53.5, 0}) : point3d{});
    clone.reset();
    EXPECT_EQ(poly->evaluate({-7.7, 53.5, 12.0}), at_origin);

    // Without an owner serving the datums the operation refuses.
    EXPECT_THROW((void)op->apply_forward(coordinate("", -1, kind_geocentric, {3.8e6, -5e5, 5.1e6})),
                 invalid_transformation);
    EXPECT_THROW((void)op->apply_inverse(coordinate("", -1, kind_geocentric, {3.8e6, -5e5, 5.1e6})),
                 invalid_transformation);
}

TEST(TransformationPolynomial, AreaScalesAndOrigin)
{
    // x' = x + A, y' = y + B with A = 1 + x (first variable) for a projected working kind.
    const double a[6] = {1, 1, 0, 0, 0, 0};
    const double b[6] = {2, 0, 1, 0, 0, 0};
    struct row {
        const char* what;
        degree_area area;
        double k, m;
        point3d origin;
        point3d in, expected;
    };
    const row rows[] = {
        {"plain", degree_area(), 0.0, 0.0, {}, {3, 4, 10}, {3 + 4, 4 + 6, 10}},
        {"k and m", degree_area(), 2.0, 4.0, {}, {3, 4, 10}, {3 + 7.0 / 4, 4 + 10.0 / 4, 10}},
        {"origin z", degree_area(), 0.0, 0.0, {1, 1, 3}, {3, 4, 10}, {3 + 3, 4 + 5, 7}},
        {"clamped", degree_area("box", 0, 2, 0, 2), 0.0, 0.0, {}, {3, 4, 0}, {3 + 3, 4 + 4, 0}},
        {"unnamed area unused", degree_area(0, 0, 2, 2), 0.0, 0.0, {}, {3, 4, 0}, {3 + 4, 4 + 6, 0}},
        {"west beyond east unused", degree_area("box", 2, 0, 0, 2), 0.0, 0.0, {}, {3, 4, 0}, {3 + 4, 4 + 6, 0}},
    };
    for (const row& r : rows) {
        transformation_poly_operation op(std::make_unique<polynomial_2>(a, b),
                                         std::make_unique<offset>(-r.origin.x, -r.origin.y, -r.origin.z), r.k, r.m,
                                         r.area, nullptr);
        op.set_working_kind(kind_projected);
        EXPECT_EQ(op.tolerance(), 0.0001);
        const point3d out = op.evaluate(r.in);
        EXPECT_NEAR(out.x, r.expected.x, 1e-12) << r.what;
        EXPECT_NEAR(out.y, r.expected.y, 1e-12) << r.what;
        EXPECT_NEAR(out.z, r.expected.z, 1e-12) << r.what;
    }
    // Geographic kinds evaluate on (latitude, longitude): A shifts the latitude.
    transformation_poly_operation geo(std::make_unique<polynomial_2>(a, b), nullptr, 0, 0, degree_area(), nullptr);
    geo.set_working_kind(kind_geographic_degrees);
    const point3d g = geo.evaluate({3, 4, 0});
    EXPECT_EQ(g, (point3d{3 + 2 + 3, 4 + 1 + 4, 0}));
    // Without a polynomial the evaluation refuses.
    transformation_poly_operation none(nullptr, nullptr, 0, 0, degree_area(), nullptr);
    EXPECT_THROW((void)none.evaluate({0, 0, 0}), invalid_transformation);
    // A shift that does not settle: the 20th estimate, reported as not converged.
    const double wild_a[6] = {0, 3, 0, 0, 0, 0};
    const double zero[6] = {};
    transformation_poly_operation wild(std::make_unique<polynomial_2>(wild_a, zero), nullptr, 0, 0, degree_area(),
                                       nullptr);
    wild.set_working_kind(kind_projected);
    bool converged = true;
    (void)wild.evaluate_inverse({1, 1, 0}, &converged);
    EXPECT_FALSE(converged);
}

namespace {

// Serves one geodetic datum operation per datum index.
class datum_owner : public operation_owner {
public:
    datum_owner()
    {
        datums[0].set_indices(0);
        datums[1].set_indices(1);
    }
    operation* find_operation(int type, int kind, int index) override
    {
        for (geodetic_datum_operation& d : datums)
            if (operation* found = d.find(type, kind, index))
                return found;
        return nullptr;
    }
    operation* find_operation(int, int, const std::string&) override { return nullptr; }
    operation* find_operation_for(int, int) override { return nullptr; }
    operation* find_operation_for(int, const std::string&) override { return nullptr; }
    operation* find_operation_of_type(int, int) override { return nullptr; }
    operation* find_operation_of_type(int, const std::string&) override { return nullptr; }
    bool convert(coordinate&, int, int) override { return false; }
    bool convert(coordinate&, const std::string&, int) override { return false; }
    void set_area_policy(int mode) override { policy.set_mode(mode); }
    error_policy& area_policy() override { return policy; }
    void set_input_policy(int mode) override { policy.set_mode(mode); }
    error_policy& input_policy() override { return policy; }

    geodetic_datum_operation datums[2] = {geodetic_datum_operation("ETRS89", ellipsoid(6378137.0, 298.257222101), 0.0),
                                          geodetic_datum_operation("TM75", ellipsoid(6377340.189, 299.3249646), 0.0)};
    error_policy policy{0};
};

}  // namespace

// Through an owner: geocentric in, the polynomial on degrees, geocentric of the other datum out;
// renaming or clearing a side reaches the datum operation fetched for it.
TEST(TransformationPolynomial, RunsBetweenDatumsOfItsOwnerAndForwardsRenames)
{
    constexpr double deg = 3.141592653589793 / 180.0;
    datum_owner owner;
    const std::unique_ptr<operation> op = make_osi_osni_polynomial(nullptr)->create_operation();
    transformation_poly_operation* poly = as_poly(op);
    ASSERT_NE(poly, nullptr);
    poly->set_owner(&owner);
    poly->set_source_index(0);
    poly->set_target_index(1);

    const point3d start{-7.9 * deg, 53.2 * deg, 85.0};
    const point3d geocentric = geographic_to_geocentric(owner.datums[0].get_ellipsoid()).forward(start);
    const point3d out = poly->apply_forward(coordinate("", 0, kind_geocentric, geocentric)).position;
    point3d shifted = poly->evaluate({-7.9, 53.2, 85.0});
    shifted = point3d{shifted.x * deg, shifted.y * deg, shifted.z};
    const point3d expected = geographic_to_geocentric(owner.datums[1].get_ellipsoid()).forward(shifted);
    EXPECT_NEAR(out.x, expected.x, 1e-6);
    EXPECT_NEAR(out.y, expected.y, 1e-6);
    EXPECT_NEAR(out.z, expected.z, 1e-6);
    const point3d back = poly->apply_inverse(coordinate("", 1, kind_geocentric, out)).position;
    EXPECT_NEAR(back.x, geocentric.x, 1e-4);
    EXPECT_NEAR(back.y, geocentric.y, 1e-4);
    EXPECT_NEAR(back.z, geocentric.z, 1e-4);

    ASSERT_NE(poly->source_datum_operation(), nullptr);
    ASSERT_NE(poly->target_datum_operation(), nullptr);
    EXPECT_TRUE(poly->source_datum_operation()->has_any_value());
    poly->clear_values();
    EXPECT_FALSE(poly->has_any_value());
    EXPECT_FALSE(poly->source_datum_operation()->has_any_value());
    EXPECT_FALSE(poly->target_datum_operation()->has_any_value());

    poly->set_source_index(5);
    poly->set_target_name("TM75 renamed");
    EXPECT_EQ(poly->source().index, 5);
    EXPECT_EQ(poly->source_datum_operation()->source().index, 5);
    EXPECT_EQ(poly->source_datum_operation()->target().index, 5);
    EXPECT_EQ(poly->target_datum_operation()->target().name, "TM75 renamed");
    EXPECT_EQ(poly->target_datum_operation()->source().index, 1);
    // The renamed side takes its points under the new index.
    const point3d again = poly->apply_forward(coordinate("", 5, kind_geocentric, geocentric)).position;
    EXPECT_NEAR(again.x, expected.x, 1e-6);
}

}  // namespace polynomial_tests
