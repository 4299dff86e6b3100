/*
 * Checks the mesh functions on small meshes whose results can be worked out by hand. Mesh builds
 * each input without validating it, which lets the tests pass in placeholder triangles and bad
 * indices. The filters are tried with one triangle at the limit and one close beside it, so the
 * tests fix which side of the limit is kept. The grid tests cover cell lookup, clamping at the
 * bounds and rejected arguments.
 */
#include "cad/geometry/TriangleMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <stdexcept>

namespace {

using Zel::cg::mesh3d;
using P3 = Zel::vertex3d<double, double>;

mesh3d Mesh(std::vector<P3> v, std::vector<std::array<std::uint32_t, 3>> t)
{
    mesh3d m;
    m.vertices = std::move(v);
    m.triangles = std::move(t);
    return m;
}

TEST(TriangleMesh, TriangulateKeepsVerticesAndReplacesTriangles)
{
    // The placeholder {0, 1, 1} shows that the early return leaves existing triangles alone.
    mesh3d two = Mesh({{0, 0, 1}, {1, 0, 2}}, {{0, 1, 1}});
    Zel::cg::triangulate(two);
    EXPECT_EQ(two.triangles.size(), 1u) << "fewer than 3 vertices leave the mesh as it was";

    // The stale {0, 0, 0} must vanish: had the new triangles been appended there would be three.
    mesh3d m = Mesh({{0, 0, 5}, {1, 0, 6}, {0, 1, 7}, {1, 1, 8}}, {{0, 0, 0}});
    Zel::cg::triangulate(m);
    ASSERT_EQ(m.triangles.size(), 2u);
    std::set<std::uint32_t> used;
    for (const auto& t : m.triangles)
        used.insert(t.begin(), t.end());
    EXPECT_EQ(used.size(), 4u);

    // Enough vertices but all on one line in plan, so the error reaches the caller instead of
    // leaving an empty mesh.
    mesh3d line = Mesh({{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}, {});
    EXPECT_THROW(Zel::cg::triangulate(line), std::runtime_error);
}

TEST(TriangleMesh, RemoveLongLinksAndWideAngles)
{
    // Longest edges exactly 10 and 10.0001 against a squared limit of 100.
    mesh3d m =
        Mesh({{0, 0, 0}, {10, 0, 0}, {5, 1, 0}, {20, 0, 0}, {30.0001, 0, 0}, {25, 1, 0}}, {{0, 1, 2}, {3, 4, 5}});
    // The limit is a squared length: 10 gives exactly 100 and stays, 10.0001 gives about 100.002
    // and goes.
    Zel::cg::remove_long_links(m, 100);
    ASSERT_EQ(m.triangles.size(), 1u);
    EXPECT_EQ(m.triangles[0], (std::array<std::uint32_t, 3>{0, 1, 2}));

    // Isosceles triangles with apex angles of 160 and 159.9 degrees.
    auto apex = [](double degrees, double x0) {
        // Both legs have length 1, so the half angle's sine is half the base and its cosine the
        // height.
        const double half = degrees / 2 * M_PI / 180;
        return std::vector<P3>{{x0 - std::sin(half), 0, 0}, {x0 + std::sin(half), 0, 0}, {x0, std::cos(half), 0}};
    };
    std::vector<P3> v = apex(160, 0);
    const std::vector<P3> w = apex(159.9, 10);
    v.insert(v.end(), w.begin(), w.end());
    mesh3d wide = Mesh(v, {{0, 1, 2}, {3, 4, 5}});
    // The limit is a cosine, which falls as the angle widens. The 1e-12 puts the 160 degree
    // triangle on the removed side despite rounding; 159.9 degrees is about 0.0006 above the
    // limit.
    Zel::cg::remove_wide_angles(wide, std::cos(160 * M_PI / 180) + 1e-12);
    ASSERT_EQ(wide.triangles.size(), 1u);
    // Index 3 shows that the second triangle survived and that vertices are not renumbered.
    EXPECT_EQ(wide.triangles[0][0], 3u);
}

TEST(TriangleMesh, PointInTriangleWithTolerance)
{
    const Zel::triangle_points ccw{P3{0, 0, 0}, P3{4, 0, 0}, P3{0, 4, 0}};
    // The same corners in reverse order; the answer must not depend on orientation.
    const Zel::triangle_points cw{ccw[0], ccw[2], ccw[1]};
    struct Case {
        const char* label;
        Zel::vertex<double> p;
        bool inside;
    } const cases[] = {
        {"inside", {1, 1}, true},
        {"on an edge", {2, 0}, true},
        {"half tolerance out", {2, -0.025}, true},
        {"twice tolerance out", {2, -0.1}, false},
        {"far", {5, 5}, false},
        {"corner", {4, 0}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Zel::point_in_triangle(c.p, ccw, 0.05), c.inside) << c.label;
        EXPECT_EQ(Zel::point_in_triangle(c.p, cw, 0.05), c.inside) << c.label << ", clockwise";
    }
    // The distance is measured against the edge's three-dimensional length.
    const Zel::triangle_points steep{P3{0, 0, 0}, P3{4, 0, 30}, P3{0, 4, 0}};
    // The bottom edge is about 30.27 long in space, so the offset counts as 4 * 0.3 / 30.27 =
    // 0.04, within 0.05. Measured in plan it would be 0.3 and fail.
    EXPECT_TRUE(Zel::point_in_triangle({2, -0.3}, steep, 0.05));
}

TEST(TriangleMesh, SpatialGrid)
{
    const mesh3d m =
        Mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {9, 9, 0}, {10, 9, 0}, {10, 10, 0}, {-5, 4, 0}, {20, 4, 0}, {5, 5, 0}},
             {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}});
    const Zel::spatial_grid g(m, {0, 0, 10, 10}, 5, 5);
    // Five divisions of 10 make cells 2 wide, and a sixth row and column take points on the upper
    // bound: 10 / 2 = 5. Hence 6 * 6 cells.
    EXPECT_EQ(g.size(), 36u);
    EXPECT_EQ(g.stride(), 6);
    EXPECT_EQ(g.candidates({0.5, 0.5}), (std::vector<std::uint32_t>{0}));
    EXPECT_EQ(g.candidates({10, 10}), (std::vector<std::uint32_t>{1})) << "the upper bound is the last cell";
    EXPECT_TRUE(g.candidates({10.01, 5}).empty());
    EXPECT_TRUE(g.candidates({std::nan(""), 5}).empty());
    // A triangle past the bounds is listed only in the boundary cells it reaches.
    const Zel::spatial_grid::range r = g.cell_range(2);
    EXPECT_EQ(r.first_column, 0);
    EXPECT_EQ(r.last_column, 5);
    // The triangle spans y from 4 to 5, and both 4 / 2 and 5 / 2 round down to row 2.
    EXPECT_EQ(r.first_row, 2);
    EXPECT_EQ(r.last_row, 2);
    // The point lies above the triangle but in a cell it touches: candidates come from cells and
    // still need an exact test.
    EXPECT_EQ(g.candidates({3, 5.5}), (std::vector<std::uint32_t>{2}));

    try {
        // Bounds without height leave cells of zero size.
        Zel::spatial_grid flat(m, {0, 3, 10, 3}, 5, 5);
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "spatial_grid: illegal stride");
    }
    EXPECT_THROW(Zel::spatial_grid(m, {0, 0, 10, 10}, 0, 5), std::invalid_argument);
    // About ten thousand million cells must be refused, not allocated.
    EXPECT_THROW(Zel::spatial_grid(m, {0, 0, 10, 10}, 100000, 100000), std::invalid_argument);
    // Index 7 has no vertex behind it, so construction has to check indices before reading
    // positions.
    const mesh3d bad = Mesh({{0, 0, 0}, {1, 0, 0}}, {{0, 1, 7}});
    EXPECT_THROW(Zel::spatial_grid(bad, {0, 0, 10, 10}, 5, 5), std::out_of_range);
}

}  // namespace
