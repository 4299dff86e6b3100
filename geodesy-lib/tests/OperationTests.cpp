/*
 * Checks the value types and the caching base class of coordinate operations: coordinates with
 * kinds and tolerances, the input error modes, the identity transform, and a small shift operation
 * with its builder. The shift stands in for a real operation and counts its computations, so the
 * tests can tell a cached answer from a new one. A value set on one side is stored, a request for
 * the other side triggers the computation, and later requests reuse it until an input leaves the
 * tolerance or the values are cleared.
 */
#include "geodesy-lib/operations/Coordinate.h"
#include "geodesy-lib/operations/ErrorPolicy.h"
#include "geodesy-lib/operations/Operation.h"
#include "geodesy-lib/operations/OperationBuilder.h"
#include "geodesy-lib/operations/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace Zel::geo2;

TEST(Coordinate, TolerancesFollowTheKind)
{
    const coordinate empty;
    EXPECT_EQ(empty.kind, 0);
    EXPECT_EQ(empty.tolerance, 0.0);
    // With a tolerance of 0 not even the coordinate's own position counts as near.
    EXPECT_FALSE(empty.is_near(empty.position));
    EXPECT_EQ(coordinate("a", 0x1100, {}).tolerance, 0.0001);
    // Kinds 274 (0x112, radians) and 530 (0x212, degrees) hold the same angle: 1.5696e-11 rad *
    // 180 / pi = 8.993e-10 degrees.
    EXPECT_EQ(coordinate("a", 274, {}).tolerance, 1.5696105811844188e-11);
    EXPECT_EQ(coordinate("a", 530, {}).tolerance, 8.993206178094346e-10);
    EXPECT_EQ(coordinate("a", 2, {}).tolerance, 0.0001);

    const coordinate c("a", 4116, {1.0, 2.0, 3.0});
    EXPECT_TRUE(c.is_near({1.00009, 2.0, 3.0}));
    EXPECT_FALSE(c.is_near({1.0, 2.0, 3.0001}));
    EXPECT_EQ(c.state, 0xf);
    EXPECT_TRUE(c.has_value());
}

TEST(Coordinate, MatchingByIndexNameAndKind)
{
    const coordinate c("datum", 3, 274, {});
    // A kind of -1 matches any kind, whether it is passed in, as here, or stored in the
    // coordinate, as in the check with "x" below.
    EXPECT_TRUE(c.matches_kind(3, -1));
    EXPECT_TRUE(c.matches_kind(3, 274));
    EXPECT_FALSE(c.matches_kind(3, 4113));
    EXPECT_FALSE(c.matches_kind(4, 274));
    EXPECT_TRUE(coordinate("x", 3, -1, {}).matches_kind(3, 4116));
    EXPECT_TRUE(c.matches("datum", 274));
    EXPECT_FALSE(c.matches("Datum", 274));
    // same_reference ignores the kind. Equal indices are enough even when the names differ ("a"
    // and "b" at 1); with an index of -1 on one side, equal names decide, as for "a" at -1 and 5
    // below.
    EXPECT_TRUE(coordinate("", -1, 274, {}).same_reference(coordinate("", -1, 4113, {})));
    EXPECT_TRUE(coordinate("a", 1, 274, {}).same_reference(coordinate("b", 1, 274, {})));
    EXPECT_FALSE(coordinate("a", 1, 274, {}).same_reference_and_kind(coordinate("a", 1, 4113, {})));
    EXPECT_TRUE(coordinate("a", -1, 274, {}).same_reference_and_kind(coordinate("a", 5, -1, {})));
}

TEST(Coordinate, AngularUnitConversionAndText)
{
    coordinate c("g", 0x212, {180.0, 90.0, 10.0});
    EXPECT_TRUE(c.convert_angular_unit(0x112));
    EXPECT_DOUBLE_EQ(c.position.x, std::numbers::pi);
    EXPECT_DOUBLE_EQ(c.position.y, std::numbers::pi / 2);
    EXPECT_EQ(c.position.z, 10.0);
    EXPECT_EQ(c.kind, 0x112);
    // Converting to the kind already held succeeds and must not scale the values a second time. A
    // kind that is not angular, such as 0x1011, is refused.
    EXPECT_TRUE(c.convert_angular_unit(0x112));
    EXPECT_DOUBLE_EQ(c.position.x, std::numbers::pi);
    EXPECT_FALSE(c.convert_angular_unit(0x1011));
    EXPECT_EQ(coordinate("t", 4116, {1.5, -2.0, 0.0}).to_text(),
              "(1.500000000000000,-2.000000000000000,0.000000000000000)");

    coordinate named("name", 1, 274, {1, 2, 3});
    coordinate other("other", 7, 4116, {4, 5, 6});
    // The values and the index come from the other coordinate while the name stays. Assigning a
    // coordinate to itself returns 0 instead of 0xf.
    EXPECT_EQ(named.assign_values(other), 0xf);
    EXPECT_EQ(named.name, "name");
    EXPECT_EQ(named.index, 7);
    EXPECT_EQ(named.assign_values(named), 0);
}

TEST(ErrorPolicy, Modes)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const point3d in{1.0, 2.0, nan};
    // Mode 1 hands the input back unchanged, NaN included; the unlisted mode 7 below does the
    // same.
    error_policy pass(1);
    const point3d passed = pass.apply(in, false);
    EXPECT_EQ(passed.x, 1.0);
    EXPECT_TRUE(std::isnan(passed.z));
    error_policy odd(7);
    EXPECT_EQ(odd.apply({1, 2, 3}, false), (point3d{1, 2, 3}));

    // In mode 2 the flag limits the damage: true turns only z into NaN and keeps x and y, false
    // makes x NaN too.
    const error_policy height_nan(2);
    const point3d h = height_nan.apply({1, 2, 3}, true);
    EXPECT_EQ(h.x, 1.0);
    EXPECT_EQ(h.y, 2.0);
    EXPECT_TRUE(std::isnan(h.z));
    EXPECT_TRUE(std::isnan(height_nan.apply({1, 2, 3}, false).x));

    error_policy raise(0);
    raise.set_mode(3);
    try {
        raise.apply({}, false);
        FAIL();
    } catch (const geo_error& e) {
        // No message was recorded before the failure, so the fallback text appears.
        EXPECT_STREQ(e.what(), "Unknown error");
    }
}

TEST(Transform, IdentityAndBaseAnswers)
{
    const identity id;
    constexpr double inf = std::numeric_limits<double>::infinity();
    const point3d p = id.forward({inf, -inf, 1.0});
    EXPECT_EQ(p.x, inf);
    auto inv = id.inverse();
    auto copy = id.clone();
    EXPECT_EQ(inv->type_code(), four_cc("iden"));
    EXPECT_EQ(copy->type_code(), four_cc("iden"));
    EXPECT_EQ(inv->source_kind(), 0);
    EXPECT_EQ(inv->method_code(), 0);
    EXPECT_EQ(inv->method_name(), "");
    // The first character lands in the highest byte: 'n' is 0x6E, 'u' 0x75 and 'l' 0x6C.
    EXPECT_EQ(four_cc("null"), 0x6E756C6Cu);
    EXPECT_TRUE(inv->type_descriptor() == typeid(identity));
}

namespace {
// Adds 1 to x forward and subtracts it backwards; counts the computations.
class shift_operation : public operation {
public:
    shift_operation() : operation(4116, 4116, "src", "dst", operation_fixed_shift) {}
    void release_steps() override {}
    std::unique_ptr<operation> clone() const override { return std::make_unique<shift_operation>(*this); }
    // Returns a reference to the stored target, not a copy, so the next computation changes what
    // the caller sees. Input that does not match the source goes through the input policy first
    // and neither counts as a computation nor replaces the stored source.
    const coordinate& apply_forward(const coordinate& value) override
    {
        if (!matches_source(value)) {
            target_value.set_position(reject_input(value, target_value));
            return target_value;
        }
        const point3d p = value.position;
        if (!forward_needed(p))
            return target_value;
        ++computations;
        // The source is stored along with the result so that the next forward_needed call has an
        // input to compare with.
        store_source(p);
        target_value.set_position({p.x + 1.0, p.y, p.z});
        return target_value;
    }
    // Mirrors the forward direction but takes the position without checking the name or kind of
    // the value.
    const coordinate& apply_inverse(const coordinate& value) override
    {
        const point3d p = value.position;
        if (!inverse_needed(p))
            return source_value;
        ++computations;
        store_target(p);
        source_value.set_position({p.x - 1.0, p.y, p.z});
        return source_value;
    }
    int computations = 0;
};

class shift_builder : public operation_builder {
public:
    std::unique_ptr<operation> create_operation() override
    {
        // Counts factory calls only; an operation obtained by cloning leaves it unchanged.
        ++created;
        return std::make_unique<shift_operation>();
    }
    int operation_type() const override { return operation_fixed_shift; }
    int created = 0;
};
}  // namespace

TEST(Operation, FreshOperationHoldsNothing)
{
    shift_operation op;
    EXPECT_THROW(op.get_value("src", 4116), undefined_result);
    EXPECT_THROW(op.get_value("dst", 4116), undefined_result);
    EXPECT_FALSE(op.has_any_value());
    std::vector<int> nodes;
    EXPECT_EQ(op.collect_value_nodes(nodes), 0u);
    try {
        op.get_value(7, 4116);
    } catch (const undefined_result& e) {
        EXPECT_STREQ(e.what(), "geo2::error: result not defined");
    }
    EXPECT_EQ(operation::type_name(15), "??");
    EXPECT_EQ(operation::type_name(8), "operation_map_projection");
}

TEST(Operation, ValuesAreComputedOnceAndCached)
{
    shift_operation op;
    EXPECT_FALSE(op.set_value({0.0, 2.0, 3.0}, "src", 4116));
    EXPECT_EQ(op.get_value("dst", 4116).x, 1.0);
    // Kind -1 accepts the stored target as it is, so the counter stays at 1.
    EXPECT_EQ(op.get_value("dst", -1).x, 1.0);
    EXPECT_EQ(op.computations, 1);
    EXPECT_TRUE(op.has_value("dst", 4116));
    // Within the tolerance the cache answers; one tolerance away it recomputes.
    op.apply(coordinate("src", 4116, {0.00005, 2.0, 3.0}));
    EXPECT_EQ(op.computations, 1);
    // The cached source is still x = 0: the hit at 0.00005 did not move it. Had it moved, 0.0001
    // would lie only 0.00005 away and be answered from the cache.
    op.apply(coordinate("src", 4116, {0.0001, 2.0, 3.0}));
    EXPECT_EQ(op.computations, 2);
    op.clear_values();
    EXPECT_FALSE(op.has_any_value());
}

TEST(Operation, NodesIndicesAndInputPolicy)
{
    shift_operation op;
    // Numbering starts at 10 and returns 12, the first number after this operation, so 11 finds it
    // and 12 does not.
    EXPECT_EQ(op.number_nodes(10), 12);
    EXPECT_EQ(op.find_node(11), &op);
    EXPECT_EQ(op.find_node(12), nullptr);
    coordinate c("src", 4116, {});
    EXPECT_FALSE(op.apply_from_node(c, 13, "dst", 4116));
    EXPECT_EQ(c.name, "src");
    op.set_target_index(5);
    EXPECT_EQ(op.index(), 5);
    op.set_source_index(2);
    // Once both are set, index() prefers the source index, yet find below still reaches the
    // operation through its target index 5.
    EXPECT_EQ(op.index(), 2);
    EXPECT_EQ(op.find(operation_fixed_shift, 4116, 5), &op);
    EXPECT_EQ(op.find(operation_map_projection, 4116, 5), nullptr);

    // Input in neither system: NaN by default, an error with the recorded text in mode 3.
    shift_operation fresh;
    const coordinate& wrong = fresh.apply_forward(coordinate("elsewhere", 4116, {1, 2, 3}));
    EXPECT_TRUE(std::isnan(wrong.position.x));
    fresh.input_policy().set_mode(3);
    try {
        fresh.apply_forward(coordinate("elsewhere", 4116, {1, 2, 3}));
        FAIL();
    } catch (const geo_error& e) {
        // rfind with position 0 returns 0 only if the text starts with this prefix; the remaining
        // coordinates are left unchecked.
        EXPECT_EQ(std::string(e.what()).rfind("Invalid Input in operation: operation_fixed_shift, input: (1.0", 0), 0u);
    }
}

TEST(OperationBuilder, BuildsOnceAndClonesOnAssignment)
{
    shift_builder builder;
    operation* first = builder.get_operation();
    EXPECT_EQ(builder.get_operation(), first);
    EXPECT_EQ(builder.created, 1);
    operation_builder& self = builder;
    // Self-assignment must keep the operation, since callers may hold the pointer that
    // get_operation returned.
    self = builder;
    EXPECT_EQ(builder.get_operation(), first);

    shift_builder other;
    other.get_operation();
    shift_builder empty;
    // The casts select the base class assignment, which leaves the derived counter alone.
    // Assigning from an empty builder drops the operation held so far.
    static_cast<operation_builder&>(other) = static_cast<const operation_builder&>(empty);
    EXPECT_FALSE(other.has_operation());

    shift_builder copy_target;
    static_cast<operation_builder&>(copy_target) = static_cast<const operation_builder&>(builder);
    ASSERT_TRUE(copy_target.has_operation());
    // The copy owns a separate operation of the same type, made without calling its own factory,
    // so created stays 0.
    EXPECT_NE(copy_target.get_operation(), first);
    EXPECT_EQ(copy_target.get_operation()->type(), first->type());
    EXPECT_EQ(copy_target.created, 0);
}
