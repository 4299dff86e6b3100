/*
 * Checks the plane transforms used when drawings are placed and scaled: uniform multiplication,
 * the conformal 2D matrix with translation, and their combination into one vertex function. It
 * also covers reprojecting a CAD tree with an empty transform, which must leave the points where
 * they are.
 */
#include "geodesy-lib/operations/CoordinateTransform.h"
#include "geodesy-lib/operations/PlaneTransforms.h"
#include "cad/geometry/FourCC.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Zel;
using namespace Zel::geo2;

TEST(PlaneTransforms, MultiplyAndConformal)
{
    const multiply m(0.001);
    EXPECT_EQ(m.forward({1000, 2000, 3000}), (point3d{1, 2, 3}));
    EXPECT_EQ(m.inverse()->forward({1, 2, 3}), (point3d{1000, 2000, 3000}));
    EXPECT_EQ(m.type_code(), four_cc("mult"));
    EXPECT_EQ(m.method_name(), "");
    // Inverting a factor of 0 does not throw; it yields infinite coordinates, unlike the singular
    // matrix below.
    EXPECT_TRUE(std::isinf(multiply(0).inverse()->forward({1, 1, 1}).x));

    // A turn by 90 degrees with the translation (10, 0): z passes unchanged.
    const conformal_2d c(0, 1, -1, 0, 10, 0);
    EXPECT_EQ(c.forward({1, 0, 5}), (point3d{10, 1, 5}));
    EXPECT_EQ(c.inverse()->forward({10, 1, 5}), (point3d{1, 0, 5}));
    EXPECT_EQ(c.type_code(), four_cc("con2"));
    EXPECT_EQ(c.clone()->forward({1, 0, 5}), (point3d{10, 1, 5}));
    try {
        // The determinant is 1 * 4 - 2 * 2 = 0, so no inverse exists.
        conformal_2d(1, 2, 2, 4, 0, 0).inverse();
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "conformal_matrix::inverse: determinant is 0");
    }
    // Chained as the import does: the placement first, then the scale.
    const auto f = vertex_function(combine(c, m));
    // The placement gives (10, 1, 5), and the factor 0.001 then gives x = 0.01 and y = 0.001. The
    // reverse order would leave the translation unscaled.
    const auto p = f({1, 0, 5});
    EXPECT_DOUBLE_EQ(p.x, 0.01);
    EXPECT_DOUBLE_EQ(p.y, 0.001);
}

TEST(PlaneTransforms, ReprojectionWithoutPathKeepsTheLayer)
{
    cad::group root;
    auto& layer = root.add_group();
    layer.strings.get_or_insert(four_cc("wkte")) = "WGS84";
    auto& p = dynamic_cast<cad::point_3d&>(*layer.children.emplace_back(std::make_unique<cad::point_3d>()));
    p.position = {0.1, 0.2, 3};
    reproject_cad_file(root, coordinate_transform());
    EXPECT_EQ(dynamic_cast<cad::point_3d&>(*dynamic_cast<cad::group&>(*root.children[0]).children[0]).position,
              (vertex3d<double, double>{0.1, 0.2, 3}));
    EXPECT_EQ(root.ints.get(1500, 0), 4);  // ids 1..3 given, 4 next
}
