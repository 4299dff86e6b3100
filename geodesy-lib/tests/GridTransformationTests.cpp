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
    EXPECT_EQ(half.pre_stage(), nullptr);
    EXPECT_EQ(half.post_stage(), nullptr);
    EXPECT_FALSE(half.ellipsoids_differ());
    transformation_grid_operation both(one_metre(), one_metre(), one_metre());
    EXPECT_NE(both.pre_stage(), nullptr);
    EXPECT_TRUE(both.ellipsoids_differ());
    // pre +1, shift +1, post inverse -1.
    EXPECT_EQ(both.apply_forward(coordinate("", -1, kind_geocentric, p)).position.x, p.x + 1);
}
