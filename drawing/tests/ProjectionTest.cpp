/*
 * Checks how make_projection() turns a CAD tree into a draw2d tree: which nodes are kept, which
 * attributes they end up with and which primitive a geometry becomes. Two helpers build lines of
 * one part; the tests hang attributes on CAD nodes under four-character keys and read the result
 * through dynamic_cast. A reference cast throws on a wrong type and fails the test, while a
 * pointer cast gives null and is itself the check.
 */
#include "drawing/Projection.h"

#include "cad/geometry/FourCC.h"
#include "cad/geometry/model/Geometry.h"

#include <gtest/gtest.h>

namespace {

namespace d2 = Zel::cad::draw2d;
using Zel::four_cc;

std::unique_ptr<Zel::cad::line> straight(double x0, double y0, double x1, double y1)
{
    auto l = std::make_unique<Zel::cad::line>();
    auto g = std::make_unique<Zel::cad::geom::line>();
    g->vertices = {{x0, y0}, {x1, y1}};
    l->geometry.push_back(std::move(g));
    return l;
}

// The default end closes the circle; a smaller one leaves an open arc.
std::unique_ptr<Zel::cad::line> full_circle(double r, double end = 6.283185307179586)
{
    auto l = std::make_unique<Zel::cad::line>();
    l->geometry.push_back(std::make_unique<Zel::cad::geom::arc>(0.0, end, r, Zel::vertex<double>{0, 0}, 0));
    return l;
}

// A line's own colour wins over the inherited one, and a group without a colour passes its
// parent's on: the line inside middle is still red from root.
TEST(Projection, HiddenGroupsAndInheritedColours)
{
    const Zel::color red{1, 0, 0, 1};
    const Zel::color blue{0, 0, 1, 1};
    Zel::cad::group root;
    root.colours.get_or_insert(four_cc("lcol")) = red;
    root.children.push_back(straight(0, 0, 1, 1));
    auto own = straight(0, 0, 2, 2);
    own->colours.get_or_insert(four_cc("lcol")) = blue;
    root.children.push_back(std::move(own));
    auto middle = std::make_unique<Zel::cad::group>();
    middle->children.push_back(straight(0, 0, 3, 3));
    root.children.push_back(std::move(middle));
    auto hidden = std::make_unique<Zel::cad::group>();
    // Hiding a group drops it together with its contents, so of root's four children three remain.
    hidden->ints.get_or_insert(four_cc("hide")) = 1;
    hidden->children.push_back(straight(0, 0, 4, 4));
    root.children.push_back(std::move(hidden));

    const auto tree = d2::make_projection(root, {}, 0.1, false, false, "m");
    const auto& g = dynamic_cast<const d2::group&>(*tree);
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(dynamic_cast<const d2::line&>(*g[0]).stroke_colour.red, 1.0f);
    EXPECT_EQ(dynamic_cast<const d2::line&>(*g[1]).stroke_colour.blue, 1.0f);
    const auto& grandchild = dynamic_cast<const d2::line&>(*dynamic_cast<const d2::group&>(*g[2])[0]);
    EXPECT_EQ(grandchild.stroke_colour.red, 1.0f);
    // Without icon attributes the placement is -1; the named icon in the last test gives 2.
    EXPECT_EQ(grandchild.icon_placement, -1);

    // The fourth argument keeps hidden nodes, which brings the fourth child back.
    const auto all = d2::make_projection(root, {}, 0.1, true, false, "m");
    EXPECT_EQ(dynamic_cast<const d2::group&>(*all).size(), 4u);

    // A hidden root gives a null pointer and not an empty group, so a caller has to test the
    // result before using it.
    root.ints.get_or_insert(four_cc("hide")) = 1;
    EXPECT_EQ(d2::make_projection(root, {}, 0.1, false, false, "m"), nullptr);
}

TEST(Projection, CirclesTransformAndSampling)
{
    // The CAD line is a temporary that is gone after this statement, so the checks that follow
    // rely on the tree having its own geometry.
    const auto c = d2::make_projection(*full_circle(500), {}, 0.1, false, false, "m");
    ASSERT_NE(dynamic_cast<const d2::circle*>(c.get()), nullptr);
    EXPECT_EQ(dynamic_cast<const d2::circle&>(*c).bbox, (d2::box2d{-500, -500, 500, 500}));
    // Size decides here: a full circle of radius 500 stays a circle, one of radius 2000 is sampled
    // into a line.
    const auto big = d2::make_projection(*full_circle(2000), {}, 0.1, false, false, "m");
    ASSERT_NE(dynamic_cast<const d2::line*>(big.get()), nullptr);
    EXPECT_GT(dynamic_cast<const d2::line&>(*big).geometry.vertices.size(), 20u);
    // An end of 6.28 misses the full turn by about 0.0032, which at radius 500 is a gap of about
    // 1.6 units, so the arc is not taken for a circle.
    EXPECT_NE(
        dynamic_cast<const d2::line*>(d2::make_projection(*full_circle(500, 6.28), {}, 0.1, false, false, "m").get()),
        nullptr);
    // With the fifth argument true, a full circle becomes a sampled line even at this small
    // radius.
    EXPECT_NE(dynamic_cast<const d2::line*>(d2::make_projection(*full_circle(0.5), {}, 0.1, false, true, "m").get()),
              nullptr);

    // The transform works on the vertices before they are stored: x = 1 becomes 11. A straight
    // planar segment keeps its two ends and gets no points in between.
    const auto shifted = d2::make_projection(
        *straight(1, 2, 3, 4),
        [](const Zel::vertex3d<double, double>& v) {
            return Zel::vertex3d<double, double>{v.x + 10, v.y, v.z};
        },
        0.1, false, false, "m");
    const auto& l = dynamic_cast<const d2::line&>(*shifted);
    ASSERT_EQ(l.geometry.vertices.size(), 2u);
    EXPECT_EQ(l.geometry.vertices[0].x, 11);
}

TEST(Projection, PointsWithRingsAndLabels)
{
    Zel::cad::point_3d p;
    p.position = {5, 6, 0};
    p.doubles.get_or_insert(four_cc("rad1")) = 500;
    p.doubles.get_or_insert(four_cc("rad2")) = 1000;
    p.ints.get_or_insert(four_cc("icid")) = 3;
    p.ints.get_or_insert(four_cc("lbal")) = 5;
    p.strings.get_or_insert(four_cc("text")) = "bad \xFF";
    const auto tree = d2::make_projection(p, {}, 0.1, false, false, "m");
    const auto& g = dynamic_cast<const d2::group&>(*tree);
    // The order is fixed: the ring of rad1, the ring of rad2, the icon and last the point with its
    // text.
    ASSERT_EQ(g.size(), 4u);
    EXPECT_EQ(dynamic_cast<const d2::line&>(*g[0]).text, u"500 m");
    EXPECT_EQ(dynamic_cast<const d2::line&>(*g[1]).text, u"1000 m");
    EXPECT_EQ(dynamic_cast<const d2::icon_predefined&>(*g[2]).icon_number, 3);
    const auto& pt = dynamic_cast<const d2::point&>(*g[3]);
    EXPECT_EQ(pt.alignment, 5);
    // A text that is not valid UTF-8 is replaced as a whole, so the readable part is lost as well.
    EXPECT_EQ(pt.text, u"???");
    EXPECT_DOUBLE_EQ(pt.text_attributes::offset_x, 8e-4);
    EXPECT_DOUBLE_EQ(pt.text_attributes::offset_y, -8e-4);

    auto l = straight(0, 0, 1, 0);
    // The same lbal value ends up differently by kind: the point above keeps 5, the line gets 10.
    l->ints.get_or_insert(four_cc("lbal")) = 5;
    l->strings.get_or_insert(four_cc("icnn")) = "buoy";
    const auto line = d2::make_projection(*l, {}, 0.1, false, false, "m");
    EXPECT_EQ(dynamic_cast<const d2::line&>(*line).alignment, 10);
    EXPECT_EQ(dynamic_cast<const d2::line&>(*line).icon_placement, 2);
}

}  // namespace
