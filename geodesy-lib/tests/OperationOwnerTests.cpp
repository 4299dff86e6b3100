#include "TestAngles.h"
#include "geodesy-lib/operations/Geocentric.h"
#include "geodesy-lib/operations/GeodeticHelpers.h"
#include "geodesy-lib/operations/Operation.h"
#include "geodesy-lib/projections/Mercator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace Zel::geo2;

namespace {

// Geographic to geocentric on one datum (index 0).
class datum_operation : public operation {
public:
    // Source and target are the same datum, name "D" and index 0; the two sides differ just in
    // kind.
    datum_operation()
        : operation(kind_geographic, kind_geocentric, "D", "D", operation_geodetic_datum),
          cart(datum_ellipsoid::wgs_84())
    {
        set_indices(0);
    }
    void release_steps() override {}
    std::unique_ptr<operation> clone() const override { return std::make_unique<datum_operation>(*this); }
    const coordinate& apply_forward(const coordinate& value) override
    {
        // The position is copied first because value may refer to a coordinate stored in this same
        // object, which the next calls write.
        const point3d p = value.position;
        store_source(p);
        target_value.set_position(cart.forward(p));
        // The result is a reference to a member, so the next call on this object overwrites it.
        // Callers who need to keep it must copy it.
        return target_value;
    }
    const coordinate& apply_inverse(const coordinate& value) override
    {
        const point3d p = value.position;
        store_target(p);
        source_value.set_position(cart.inverse()->forward(p));
        return source_value;
    }
    geographic_to_geocentric cart;
};

// Moves geocentric X by 100 m on datum 0.
class matrix_operation : public transformation_operation {
public:
    // Both sides are geocentric, so geographic input has to be converted before it can be shifted.
    matrix_operation() : transformation_operation(operation_transformation_matrix, kind_geocentric, "D", "E")
    {
        set_source_index(0);
        set_target_index(1);
    }
    void release_steps() override {}
    std::unique_ptr<operation> clone() const override { return std::make_unique<matrix_operation>(*this); }
    const coordinate& apply_forward(const coordinate& value) override
    {
        store_source(value.position);
        target_value.set_position({value.position.x + 100.0, value.position.y, value.position.z});
        return target_value;
    }
    const coordinate& apply_inverse(const coordinate& value) override
    {
        store_target(value.position);
        // Undoes the forward shift: an X of 1100 on datum 1 becomes 1000 on datum 0.
        source_value.set_position({value.position.x - 100.0, value.position.y, value.position.z});
        return source_value;
    }
};

// Leaves the lookups to the datum operation, which decides whether it fits the requested type,
// kind and index. Since both convert methods return false, a successful conversion must have come
// through that operation.
class fake_owner : public operation_owner {
public:
    operation* find_operation(int type, int kind, int index) override { return datum.find(type, kind, index); }
    operation* find_operation(int type, int kind, const std::string& name) override
    {
        return datum.find(type, kind, name);
    }
    operation* find_operation_for(int kind, int index) override { return datum.find(kind, index); }
    operation* find_operation_for(int kind, const std::string& name) override { return datum.find(kind, name); }
    operation* find_operation_of_type(int type, int index) override { return datum.find_by_index(type, index); }
    operation* find_operation_of_type(int, const std::string&) override { return nullptr; }
    bool convert(coordinate&, int, int) override { return false; }
    bool convert(coordinate&, const std::string&, int) override { return false; }
    void set_area_policy(int mode) override { area.set_mode(mode); }
    error_policy& area_policy() override { return area; }
    void set_input_policy(int mode) override { input.set_mode(mode); }
    error_policy& input_policy() override { return input; }

    datum_operation datum;
    error_policy area{0};
    error_policy input{0};
};
}  // namespace

TEST(OperationOwner, ResolveConvertsThroughTheDatumOperation)
{
    fake_owner owner;
    matrix_operation matrix;
    // The operation is given the owner's address, so the owner is declared first and is destroyed
    // last.
    matrix.set_owner(&owner);
    const point3d g{10 * deg, 50 * deg, 20.0};
    coordinate c("D", 0, kind_geographic, g);
    // States the wanted system and kind; its position is left empty. The call below rewrites c in
    // place and returns whether it got there.
    const coordinate wanted("D", 0, kind_geocentric, {});
    EXPECT_TRUE(matrix.resolve(c, wanted));
    EXPECT_EQ(c.kind, kind_geocentric);
    EXPECT_NEAR(c.position.x, geographic_to_geocentric(datum_ellipsoid::wgs_84()).forward(g).x, 1e-6);
    // c is geocentric by now, so this asks for the opposite conversion and should bring back the
    // starting latitude.
    EXPECT_TRUE(matrix.resolve(c, coordinate("D", 0, kind_geographic, {})));
    EXPECT_NEAR(c.position.y, g.y, 1e-15);
    // Without an owner nothing can be converted.
    matrix_operation orphan;
    coordinate d("D", 0, kind_geographic, g);
    EXPECT_FALSE(orphan.resolve(d, wanted));
    EXPECT_FALSE(orphan.resolve(d, coordinate("D", 0, kind_projected, {})));
}

TEST(OperationOwner, TransformationOperationsTakeGeographicInputViaTheDatum)
{
    fake_owner owner;
    matrix_operation matrix;
    matrix.set_owner(&owner);
    const point3d g{10 * deg, 50 * deg, 20.0};
    // Running the datum operation directly leaves the geocentric point in its target, which the
    // check below reads as the unshifted value. matrix.apply may run it again, but with the same
    // input and so the same result.
    owner.datum.apply_forward(coordinate("D", 0, kind_geographic, g));
    const coordinate& shifted = matrix.apply(coordinate("D", 0, kind_geographic, g));
    EXPECT_NEAR(shifted.position.x, owner.datum.target().position.x + 100.0, 1e-9);
    // The result carries the target index of the shift, not the index 0 of the input.
    EXPECT_EQ(shifted.index, 1);

    matrix_operation orphan;
    // resolve reports a failed conversion by returning false, whereas apply has no result to give
    // and throws.
    EXPECT_THROW(orphan.apply(coordinate("D", 0, kind_geographic, g)), undefined_result);

    // The owner's policy overrides the operation's own when its mode is not 0.
    point3d out;
    // The owner was built with mode 0, so here the point passes through unchanged.
    matrix.apply_area_policy(out, {1, 2, 3}, true);
    EXPECT_EQ(out.z, 3.0);
    owner.set_area_policy(2);
    matrix.apply_area_policy(out, {1, 2, 3}, true);
    // Mode 2 marks the result by a NaN height and keeps the plane position, so code that looks at
    // x and y alone will not notice it.
    EXPECT_TRUE(std::isnan(out.z));
    EXPECT_EQ(out.x, 1.0);
}

namespace {
// A projection whose kinds are neither direction.
class odd_projection : public mercator {
public:
    using mercator::mercator;
    // Kind 0 matches neither the geographic nor the projected side, so the base class cannot tell
    // which way the projection runs.
    int source_kind() const override { return 0; }
    int target_kind() const override { return 0; }
    // Sends the call past the mercator class to the general version in the base, which is the one
    // under test.
    double convergence(const point3d& p) const override { return map_projection::convergence(p); }
    std::pair<double, double> point_scale(const point3d& p) const override { return map_projection::point_scale(p); }
};
}  // namespace

TEST(MapProjectionBase, NeutralAnswersForOtherKindsAndGridScales)
{
    const odd_projection odd(datum_ellipsoid::wgs_84(), {0.0, 0.0}, {0.0, 0.0}, 1.0);
    const point3d p{0.1, 0.5, 0}, q{0.2, 0.6, 0};
    // When the direction is unknown the base answers with no rotation and a scale of one instead
    // of failing.
    EXPECT_EQ(odd.convergence(p), 0.0);
    EXPECT_EQ(odd.line_convergence(p, q), 0.0);
    EXPECT_EQ(odd.line_scale(p, q), 1.0);
    EXPECT_EQ(odd.point_scale(p), std::make_pair(1.0, 1.0));

    // The scales of the base, from the grid's derivatives, match a non-conformal method's closed form.
    const pseudo_mercator web(datum_ellipsoid::wgs_84(), {0.0, 0.0}, {0.0, 0.0}, 1.0);
    const auto closed = web.point_scale({0.1, 0.7, 0});
    // The method is not conformal, so its two scales differ and both members of the pair have to
    // be compared.
    const auto derived = web.map_projection::point_scale({0.1, 0.7, 0});
    EXPECT_NEAR(derived.first, closed.first, 1e-12);
    EXPECT_NEAR(derived.second, closed.second, 1e-12);
    // The reverse projection is given the same geographic point, and must report the same scale as
    // the forward one.
    const auto reverse_derived = reverse_pseudo_mercator(web).map_projection::point_scale({0.1, 0.7, 0});
    EXPECT_NEAR(reverse_derived.first, derived.first, 1e-12);
}
