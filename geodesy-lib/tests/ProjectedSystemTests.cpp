#include "geodesy-lib/operations/Operation.h"
#include "geodesy-lib/projections/LambertConic.h"
#include "geodesy-lib/projections/ProjectedSystem.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace Zel::geo2;

namespace {
constexpr double deg = std::numbers::pi / 180.0;

lambert_conic_conformal_2sp lambert93()
{
    return lambert_conic_conformal_2sp(datum_ellipsoid::grs_1980(), {3 * deg, 46.5 * deg}, {700000.0, 6600000.0},
                                       1.0, 49 * deg, 44 * deg);
}
}  // namespace

TEST(ProjectedSystem, OwnsItsProjectionAndBuildsTheOperation)
{
    projection none("empty");
    EXPECT_EQ(none.operation_type(), 0);
    EXPECT_EQ(none.create_operation(), nullptr);

    lambert_conic_conformal_2sp source = lambert93();
    projection p("RGF93 / Lambert-93");
    map_projection* held = p.set_map_projection(&source, true);
    ASSERT_NE(held, nullptr);
    EXPECT_NE(held, &source);
    EXPECT_EQ(p.operation_type(), projection::map_projection_type);
    source.set_false_origin({0.0, 0.0}, true);
    EXPECT_EQ(p.get_map_projection()->get_false_origin().first, 700000.0);
    // The held pointer itself without the copy flag changes nothing.
    EXPECT_EQ(p.set_map_projection(held, false), nullptr);
    EXPECT_EQ(p.get_map_projection(), held);

    const std::unique_ptr<operation> op = p.create_operation();
    ASSERT_NE(op, nullptr);
    EXPECT_TRUE(op->source().matches(datum_ellipsoid::grs_1980().name(), kind_geographic));

    // Copies own distinct projections with the same definition; a move leaves nothing behind.
    projection copy(p);
    EXPECT_NE(copy.get_map_projection(), p.get_map_projection());
    EXPECT_EQ(copy.get_map_projection()->forward({0.05, 0.8, 0}), p.get_map_projection()->forward({0.05, 0.8, 0}));
    projection assigned;
    assigned = p;
    EXPECT_NE(assigned.get_map_projection(), p.get_map_projection());
    EXPECT_EQ(assigned.name(), "RGF93 / Lambert-93");
    projection moved(std::move(copy));
    EXPECT_NE(moved.get_map_projection(), nullptr);
    EXPECT_EQ(copy.get_map_projection(), nullptr);
}

TEST(ProjectedSystem, ReplacingTheProjectionDropsTheBuiltOperation)
{
    projection p("p");
    p.set_map_projection(new lambert_conic_conformal_2sp(lambert93()), false);
    operation* first = p.get_operation();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(p.has_operation());
    p.set_map_projection(new lambert_conic_conformal_1sp(datum_ellipsoid::grs_1980(), {3 * deg, 46.5 * deg},
                                                         {0.0, 0.0}, 1.0),
                         false);
    EXPECT_FALSE(p.has_operation());
    ASSERT_NE(p.get_operation(), nullptr);
    p.clear();
    EXPECT_FALSE(p.has_operation());
    EXPECT_EQ(p.operation_type(), 0);
    // Not a map projection: nothing held.
    identity plain;
    EXPECT_EQ(p.set_map_projection(&plain, true), nullptr);
    EXPECT_EQ(p.get_map_projection(), nullptr);
}
