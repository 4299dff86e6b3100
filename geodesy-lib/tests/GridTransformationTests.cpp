/*
 * Builds grid-shift descriptors from file names or a projection, turns them into operations and
 * checks how those move points and number their nodes. A descriptor's create_operation gives a
 * transformation_grid_operation, which runs an optional pre-stage, the shift and the inverse of an
 * optional post-stage. The stages used for the arithmetic are one-metre translations, so the x
 * offset of a result tells which of them ran. The node test sets the system indices and numbers
 * the nodes before it looks up keys or walks the chain.
 */
#include "geodesy-lib/operations/Affine.h"
#include "geodesy-lib/operations/Coordinate.h"
#include "geodesy-lib/operations/GeoErrors.h"
#include "geodesy-lib/operations/GridTransformation.h"
#include "geodesy-lib/operations/grids/GridNames.h"
#include "geodesy-lib/operations/TransformationMatrix.h"
#include "geodesy-lib/projections/TransverseMercator.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace Zel::geo2;

namespace {

// Moves a point by +1 m in x when applied forward and by -1 m when inverted. The caller owns the
// result, and separate calls give separate operations, so one can be handed to each stage.
std::unique_ptr<operation> one_metre()
{
    return std::make_unique<transformation_matrix_operation>(std::make_unique<affine>(translation_matrix({1, 0, 0})));
}

}  // namespace

TEST(GridBuilders, NadconNtv2AndOstnSettings)
{
    struct row {
        std::string name;
        int variant;
        std::string first, second;
    };
    // Each extension is added unless the name already ends in it, tested separately for the two
    // files: conus.las keeps its second name, but its first becomes conus.las.los. HPGN selects
    // variant 2 in upper case at the front and in lower case at the end.
    const row nadcon[] = {{"conus", 1, "conus.los", "conus.las"},
                          {"HPGN_FL", 2, "HPGN_FL.los", "HPGN_FL.las"},
                          {"wahpgn", 2, "wahpgn.los", "wahpgn.las"},
                          {"conus.las", 1, "conus.las.los", "conus.las"}};
    for (const row& r : nadcon) {
        const auto t = make_nadcon_transformation(r.name);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->get_variant(), r.variant) << r.name;
        EXPECT_EQ(t->method_code(), 9613);
        EXPECT_EQ(t->method_name(), "NADCON");
        EXPECT_EQ(t->get_shift()->first_file, r.first) << r.name;
        EXPECT_EQ(t->get_shift()->second_file, r.second) << r.name;
        EXPECT_EQ(t->get_shift()->file_format, format_nadcon);
        EXPECT_EQ(t->get_shift()->scales[1], -1.0 / 3600.0);
        EXPECT_EQ(t->get_parameter_11(), kind_geographic_degrees);
    }
    EXPECT_EQ(make_nadcon_transformation(""), nullptr);
    EXPECT_EQ(make_ntv2_transformation(""), nullptr);
    EXPECT_EQ(make_ntv2_transformation("ntf_r93")->get_shift()->first_file, "ntf_r93.gsb");
    // The extension test ignores case, so this name stays as given, while ntf_r93 above gains
    // .gsb.
    const auto ntv2 = make_ntv2_transformation("NTF_R93.GSB");
    EXPECT_EQ(ntv2->get_shift()->first_file, "NTF_R93.GSB");
    EXPECT_EQ(ntv2->method_name(), "NTv2");
    EXPECT_EQ(ntv2->method_code(), 9615);
    EXPECT_EQ(ntv2->get_shift()->second_file, "");

    constexpr double deg = std::numbers::pi / 180.0;
    const transverse_mercator british(datum_ellipsoid::airy_1830(), {-2.0 * deg, 49.0 * deg}, {400000.0, -100000.0},
                                      0.9996012717);
    EXPECT_EQ(make_ostn15_transformation(nullptr), nullptr);
    const identity not_a_projection;
    EXPECT_EQ(make_ostn15_transformation(&not_a_projection), nullptr);
    const auto ostn = make_ostn15_transformation(&british);
    ASSERT_NE(ostn, nullptr);
    EXPECT_EQ(ostn->method_name(), "OSTN");
    EXPECT_EQ(ostn->method_code(), 9633);
    EXPECT_EQ(ostn->operation_type(), operation_transformation_grid);
    EXPECT_EQ(ostn->get_shift()->first_file, "OSTN15E.BIN");
    EXPECT_EQ(ostn->get_shift()->no_data, -999.0);
    EXPECT_EQ(ostn->get_shift()->scales[0], -1.0);
    EXPECT_EQ(ostn->get_parameter_11(), kind_projected);
    // The caller supplies only the British projection, which becomes the target. The source
    // projection has a semi-major axis of 6378137 m against 6377563.396 m for Airy 1830, so the
    // two sides lie on different ellipsoids.
    EXPECT_NEAR(ostn->get_source_projection()->get_ellipsoid().semi_major_axis, 6378137.0, 1e-9);
    EXPECT_NEAR(ostn->get_target_projection()->get_ellipsoid().semi_major_axis, 6377563.396, 1e-9);
    EXPECT_EQ(make_ostn02_transformation(&british)->get_shift()->second_file, "OSTN02N.BIN");

    // A copy owns its shift and projections.
    const auto copy = ostn->clone();
    const auto* grid_copy = dynamic_cast<const transformation_grid*>(copy.get());
    ASSERT_NE(grid_copy, nullptr);
    EXPECT_TRUE(grid_copy->get_shift()->equals(*ostn->get_shift()));
    EXPECT_NE(grid_copy->get_source_projection(), ostn->get_source_projection());

    // Without a shift: identity, no operation.
    transformation_grid empty(3);
    EXPECT_TRUE(empty.is_identity());
    EXPECT_EQ(empty.operation_type(), operation_null);
    EXPECT_EQ(empty.create_transform()->type_code(), four_cc("iden"));
    EXPECT_EQ(empty.create_operation(), nullptr);
    EXPECT_EQ(transformation_grid(7).method_name(), "unknown transformation");
}

TEST(GridTransformationOperation, BuildsTheGridOperationAndRefusesWithoutOne)
{
    const point3d p{3771793.968, 140253.342, 5124304.349};
    // Without a shift operation the grid transformation refuses points.
    transformation_grid_operation bare(nullptr);
    EXPECT_EQ(bare.type(), operation_transformation_grid);
    EXPECT_THROW((void)bare.apply_forward(coordinate("", -1, kind_geocentric, p)), invalid_transformation);
    EXPECT_THROW((void)bare.apply_inverse(coordinate("", -1, kind_geocentric, p)), invalid_transformation);

    // The descriptor builds a grid position operation over its NTv2 file.
    auto ntv2 = make_ntv2_transformation("no-such-grid-anywhere");
    // The name is meant to match no file, yet an operation must come back: a missing grid is not
    // reported at this step.
    std::unique_ptr<operation> op = ntv2->create_operation();
    ASSERT_NE(op, nullptr);
    auto* grid_op = dynamic_cast<transformation_grid_operation*>(op.get());
    ASSERT_NE(grid_op, nullptr);
    ASSERT_NE(grid_op->shift(), nullptr);
    EXPECT_EQ(grid_op->shift()->type(), operation_grid_position);
    const std::unique_ptr<operation> copy = op->clone();
    EXPECT_NE(dynamic_cast<transformation_grid_operation*>(copy.get())->shift(), nullptr);

    // Stages are taken only as a pair.
    transformation_grid_operation half(one_metre(), one_metre(), nullptr);
    // The arguments run pre-stage, shift, post-stage. With a null post-stage the given pre-stage
    // is dropped too, so neither side is converted alone, and ellipsoids_differ is true just when
    // the pair is present.
    EXPECT_EQ(half.pre_stage(), nullptr);
    EXPECT_EQ(half.post_stage(), nullptr);
    EXPECT_FALSE(half.ellipsoids_differ());
    transformation_grid_operation both(one_metre(), one_metre(), one_metre());
    EXPECT_NE(both.pre_stage(), nullptr);
    EXPECT_TRUE(both.ellipsoids_differ());
    // pre +1, shift +1, post inverse -1.
    EXPECT_EQ(both.apply_forward(coordinate("", -1, kind_geocentric, p)).position.x, p.x + 1);
}

namespace {

// The shift links two systems and so needs its own indices here. The stages are passed without any
// and take theirs from the enclosing operation.
std::unique_ptr<operation> one_metre_between(int source_index, int target_index)
{
    std::unique_ptr<operation> op = one_metre();
    op->set_source_index(source_index);
    op->set_target_index(target_index);
    return op;
}

}  // namespace

// Keys run source, pre-stage, shift, post-stage, target; look-ups and path steps go through the members.
TEST(GridTransformationOperation, NumbersItsMembersAndWalksThemNodeByNode)
{
    const point3d p{3771793.968, 140253.342, 5124304.349};
    transformation_grid_operation op(one_metre(), one_metre_between(0, 1), one_metre());
    op.set_source_index(0);
    op.set_target_index(1);
    EXPECT_EQ(op.pre_stage()->target().index, 0);  // a stage lies wholly in its side's system
    EXPECT_EQ(op.post_stage()->source().index, 1);
    // Eight keys are given out, 10 to 17, and the return value 18 is the next free one. The
    // operation keeps 10 and 17; the pre-stage gets 11 and 12, the shift 13 and 14, the post-stage
    // 15 and 16.
    EXPECT_EQ(op.number_nodes(10), 18);
    EXPECT_EQ(op.source_node(), 10);
    EXPECT_EQ(op.pre_stage()->source_node(), 11);
    EXPECT_EQ(op.shift()->source_node(), 13);
    EXPECT_EQ(op.post_stage()->target_node(), 16);
    EXPECT_EQ(op.target_node(), 17);
    // Every key of a system, own keys first, then the members' in chain order.
    std::vector<int> keys;
    EXPECT_EQ(op.collect_nodes(0, kind_geocentric, keys), 4u);
    EXPECT_EQ(keys, (std::vector<int>{10, 11, 12, 13}));
    keys.clear();
    EXPECT_EQ(op.collect_nodes(1, kind_geocentric, keys), 4u);
    EXPECT_EQ(keys, (std::vector<int>{17, 14, 15, 16}));
    keys.clear();
    EXPECT_EQ(op.collect_nodes(7, kind_geocentric, keys), 0u);
    // A key leads to the operation that owns it: the outer one for its two ends, otherwise the
    // member. The free key 18 gives null.
    EXPECT_EQ(op.find_node(10), &op);
    EXPECT_EQ(op.find_node(14), op.shift());
    EXPECT_EQ(op.find_node(15), op.post_stage());
    EXPECT_EQ(op.find_node(18), nullptr);
    // The shift is a matrix operation starting in system 0 as well, so chain order decides for the
    // pre-stage.
    EXPECT_EQ(op.find(operation_transformation_matrix, kind_geocentric, 0), op.pre_stage());
    EXPECT_EQ(op.find(operation_transformation_grid, kind_geocentric, 1), &op);
    EXPECT_FALSE(op.ellipsoids_match());

    // Forward from the source key: pre-stage +1, then the shift (+1) already lands in system 1.
    coordinate c("", 0, kind_geocentric, p);
    // True means the wanted system was reached. The point is changed in place, and the walk stops
    // before the post-stage, at 1 + 1 = +2.
    EXPECT_TRUE(op.apply_from_node(c, 10, 1, kind_geocentric));
    EXPECT_EQ(c.position.x, p.x + 2);
    // Asked for a system the chain never reaches, it runs to the end: post-stage inverse -1.
    coordinate d("", 0, kind_geocentric, p);
    // False does not mean untouched: the whole chain ran, 1 + 1 - 1 = +1, and the result is also
    // kept at the target for get_coordinate.
    EXPECT_FALSE(op.apply_from_node(d, 10, 7, kind_geocentric));
    EXPECT_EQ(d.position.x, p.x + 1);
    EXPECT_EQ(op.target().position.x, p.x + 1);
    EXPECT_TRUE(op.has_value(1, kind_geocentric));
    EXPECT_EQ(op.get_coordinate(1, kind_geocentric).position.x, p.x + 1);
    std::vector<int> nodes;
    EXPECT_GE(op.collect_value_nodes(nodes), 4u);
    // Past the target key nothing is applied.
    coordinate e("", 0, kind_geocentric, p);
    EXPECT_FALSE(op.apply_from_node(e, 18, 1, kind_geocentric));
    EXPECT_EQ(e.position, p);

    // Backward from the target key: post-stage +1, then the shift's inverse (-1) lands in system 0.
    op.clear_values();
    EXPECT_FALSE(op.has_any_value());
    EXPECT_THROW((void)op.get_coordinate(1, kind_geocentric), undefined_result);
    coordinate f("", 1, kind_geocentric, p);
    // Walking back undoes the post-stage's inverse, which is its forward step, so +1 - 1 = 0.
    // Arrival in system 0 ends the walk before the pre-stage.
    EXPECT_TRUE(op.apply_to_node(f, 17, 0, kind_geocentric));
    EXPECT_EQ(f.position.x, p.x);
    coordinate g("", 1, kind_geocentric, p);
    // With system 7 out of reach the pre-stage is undone too: 1 - 1 - 1 = -1.
    EXPECT_FALSE(op.apply_to_node(g, 17, 7, kind_geocentric));
    EXPECT_EQ(g.position.x, p.x - 1);
    EXPECT_EQ(op.source().position.x, p.x - 1);
    coordinate h("", 1, kind_geocentric, p);
    EXPECT_FALSE(op.apply_to_node(h, 9, 0, kind_geocentric));
    EXPECT_EQ(h.position, p);
}
