/*
 * Runs small drawings through the reprojection code with transforms that can be worked out by
 * hand, then compares the coordinates left in the objects. One test visits a whole group, one
 * applies the geometry visitor to single lines to see when points are inserted, and one uses
 * reproject_cad_file, which picks layers by the string stored on them.
 */
#include "cad/geometry/FourCC.h"
#include "cad/geometry/model/Reprojection.h"

#include <gtest/gtest.h>

#include <cmath>

namespace reprojection_test {

using namespace Zel;
using namespace Zel::cad;

namespace {

using v3 = vertex3d<double, double>;

// The plane scales by exactly 2 and the height shifts by 1, so the results show whether a radius
// followed the scale and whether a height was transformed.
const vertex_transform kDouble = [](const v3& p) { return v3{2 * p.x, 2 * p.y, p.z + 1}; };
// Bends straight lines: y grows with the square of x.
const vertex_transform kBend = [](const v3& p) { return v3{p.x, p.y + p.x * p.x, p.z}; };

group& layer_of(group& root, const std::string& wkte)
{
    auto& g = root.add_group();
    g.strings.get_or_insert(four_cc("wkte")) = wkte;
    return g;
}

}  // namespace

TEST(Reprojection, EveryKind)
{
    group g;
    auto mesh = std::make_unique<triangle_mesh>();
    mesh->vertices = {{1, 1, 1}};
    auto label = std::make_unique<text_label>();
    label->position = {1, 2, 3};
    auto cloud = std::make_unique<point_cloud>();
    cloud->points = {{1, 1, 5}};
    auto l = std::make_unique<line>();
    auto run = std::make_unique<geom::line>();
    run->vertices = {{0, 0}, {1, 0}};
    l->geometry.push_back(std::move(run));
    l->geometry.push_back(std::make_unique<geom::arc>(0.0, 1.0, 2.0, vertex<double>{1, 1}, 0));
    g.children.push_back(std::move(mesh));
    g.children.push_back(std::move(label));
    g.children.push_back(std::move(cloud));
    g.children.push_back(std::move(l));
    reprojection_visitor v(kDouble, 0);
    g.accept(v);
    EXPECT_EQ(dynamic_cast<triangle_mesh&>(*g.children[0]).vertices[0], (v3{2, 2, 2}));
    EXPECT_EQ(dynamic_cast<text_label&>(*g.children[1]).position, (v3{2, 4, 4}));
    EXPECT_EQ(dynamic_cast<point_cloud&>(*g.children[2]).points[0], (v3{2, 2, 5}));  // height kept
    const auto& parts = dynamic_cast<line&>(*g.children[3]).geometry;
    EXPECT_EQ(dynamic_cast<const geom::line&>(*parts[0]).vertices.size(), 2u);
    const auto& a = dynamic_cast<const geom::arc&>(*parts[1]);
    EXPECT_EQ(a.centre, (vertex<double>{2, 2}));
    EXPECT_DOUBLE_EQ(a.radius, 4);  // the local scale
    EXPECT_DOUBLE_EQ(a.start_angle, 0);
}

TEST(Reprojection, Densification)
{
    for (double tolerance : {0.0, 0.01}) {
        geom::line l;
        l.vertices = {{0, 0}, {4, 0}};
        // kBend sends the midpoint (2, 0) to (2, 4), but the chord from (0, 0) to (4, 16) passes
        // through (2, 8). That gap far exceeds 0.01, so points are added, whereas tolerance 0 adds
        // none.
        geom::geom_reprojection_visitor v(kBend, tolerance);
        l.accept(v);
        if (tolerance == 0) {
            EXPECT_EQ(l.vertices.size(), 2u);
        } else {
            EXPECT_GT(l.vertices.size(), 10u);
            for (std::size_t i = 1; i < l.vertices.size(); ++i)
                EXPECT_LT(l.vertices[i - 1].x, l.vertices[i].x);
            EXPECT_EQ(l.vertices.back(), (vertex<double>{4, 16}));
        }
    }
    // An affine transform keeps the midpoint on the chord: (2, 0, 0.5) goes to (4, 0, 1.5),
    // halfway between (0, 0, 1) and (8, 0, 2), so nothing is added.
    geom::line_3d straight;
    straight.vertices = {{0, 0, 0}, {4, 0, 1}};
    geom::geom_reprojection_visitor linear(kDouble, 0.01);
    straight.accept(linear);
    EXPECT_EQ(straight.vertices.size(), 2u);
}

TEST(Reprojection, FileLayers)
{
    group root;
    auto& wgs = layer_of(root, "WGS84");
    auto& other = layer_of(root, "wgs84");
    // The reference outlives the move because only the pointer changes hands, not the point. The
    // explicit return type keeps the lambda from returning a copy.
    auto point = [](group& g) -> point_3d& {
        auto p = std::make_unique<point_3d>();
        p->position = {1, 1, 1};
        auto& r = *p;
        g.children.push_back(std::move(p));
        return r;
    };
    point(wgs);
    point(other);
    auto direct = std::make_unique<point_3d>();
    direct->position = {1, 1, 1};
    root.children.push_back(std::move(direct));
    // Only the layer whose string is exactly WGS84 changes; the lower-case one and the point
    // directly under the root keep their coordinates.
    reproject_cad_file(root, kDouble);
    EXPECT_EQ(dynamic_cast<point_3d&>(*dynamic_cast<group&>(*root.children[0]).children[0]).position, (v3{2, 2, 2}));
    EXPECT_EQ(dynamic_cast<point_3d&>(*dynamic_cast<group&>(*root.children[1]).children[0]).position, (v3{1, 1, 1}));
    EXPECT_EQ(dynamic_cast<point_3d&>(*root.children[2]).position, (v3{1, 1, 1}));
    EXPECT_EQ(root.ints.get(1500, 0), 7);  // six primitives numbered, the root among them

    // A transform failing on the second point leaves the whole layer as it was.
    group failing;
    auto& layer = layer_of(failing, "WGS84");
    point(layer);
    point(layer).position = {9, 9, 9};
    // The first point maps to (0, 0, 0), but the second, with x = 9, throws. The exception must
    // not leave the call, and the first point must still read (1, 1, 1).
    reproject_cad_file(failing, [](const v3& p) {
        if (p.x > 5)
            throw transform_failed("no");
        return v3{0, 0, 0};
    });
    EXPECT_EQ(dynamic_cast<point_3d&>(*dynamic_cast<group&>(*failing.children[0]).children[0]).position, (v3{1, 1, 1}));
}

}  // namespace reprojection_test
