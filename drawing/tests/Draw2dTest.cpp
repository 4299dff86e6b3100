/*
 * Checks the drawing primitives without a canvas: their initial boxes, copies, label text and the
 * pass that computes bounding boxes. The trees are built with drawing_test::add, which hands
 * ownership to the group and returns a raw pointer that is valid as long as the group keeps the
 * child. boundingbox_visitor stores its results in the bbox of groups, lines, areas and meshes,
 * and the tests read them back from there.
 */
#include "DrawTree.h"
#include "drawing/Draw2d.h"

#include <gtest/gtest.h>

#include <exception>
#include <memory>

namespace {

namespace d2 = Zel::cad::draw2d;

TEST(Draw2d, BoxesOfFreshPrimitives)
{
    const d2::box2d empty = d2::box2d::empty();
    EXPECT_EQ(d2::point().bounding_box(), empty);
    EXPECT_EQ(d2::text_label().bounding_box(), empty);
    EXPECT_EQ(d2::icon_predefined().bounding_box(), empty);
    EXPECT_TRUE(d2::group().bounding_box().is_unset());
    EXPECT_TRUE(d2::area().bounding_box().is_unset());
    EXPECT_EQ(d2::triangle_mesh().bounding_box(), empty);
    EXPECT_LT(empty.max_x, empty.min_x);
}

// The copy has to hold other child objects with the same order, ids and dynamic types, and it
// takes over the box already computed.
TEST(Draw2d, CloneOfGroupIsDeep)
{
    d2::group g;
    for (int i = 0; i < 3; ++i) {
        auto* l = drawing_test::add<d2::line>(g);
        l->id = static_cast<std::uint32_t>(i + 1);
    }
    g.bbox = {1, 2, 3, 4};
    std::unique_ptr<d2::primitive> copy(g.clone());
    auto& c = dynamic_cast<d2::group&>(*copy);
    ASSERT_EQ(c.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NE(c[i].get(), g[i].get());
        EXPECT_EQ(c[i]->id, i + 1);
        EXPECT_NE(dynamic_cast<d2::line*>(c[i].get()), nullptr);
    }
    EXPECT_EQ(c.bbox, g.bbox);

    // a null child is refused and the group stays as it was
    try {
        g.push_back(nullptr);
        ADD_FAILURE() << "a null child was taken";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Null pointer in 'push_back()'");
    }
    EXPECT_EQ(g.size(), 3u);
}

TEST(Draw2d, LabelTextAndUprightFolding)
{
    EXPECT_EQ(d2::label_text_from_utf8("Ab\xC3\xA9"), u"Ab\u00E9");
    EXPECT_EQ(d2::label_text_from_utf8("\xF0\x9F\x98\x80"), u"\U0001F600");  // kept whole, not cut to 16 bits
    // The bad inputs are a cut two-byte sequence, a byte UTF-8 does not use, an overlong form, an
    // encoded surrogate and a cut three-byte sequence. One bad byte replaces the whole text: the a
    // and z around FF are lost too.
    for (const char* bad : {"\xC3", "a\xFFz", "\xC0\xAF", "\xED\xA0\x80", "\xE2\x82"})
        EXPECT_EQ(d2::label_text_from_utf8(bad), u"???") << bad;
    // Angles beyond a quarter turn move by about half a turn: 2.0 becomes about -1.14, while 0.5
    // stays.
    EXPECT_FLOAT_EQ(d2::fold_upright(2.0f), 2.0f - 3.1415925f);
    EXPECT_FLOAT_EQ(d2::fold_upright(-2.0f), -2.0f + 3.1415925f);
    EXPECT_FLOAT_EQ(d2::fold_upright(0.5f), 0.5f);
}

TEST(Draw2d, BoundingBoxVisitor)
{
    d2::group root;
    auto* l = drawing_test::add<d2::line>(root);
    l->geometry.vertices = {{1, 2}, {3, -1}};
    auto* p = drawing_test::add<d2::point>(root);
    p->geometry = {5, 0};
    auto* inner = drawing_test::add<d2::group>(root);
    auto* icon = drawing_test::add<d2::icon_predefined>(*inner);
    // An icon does not extend the box of its group, so this far position must not show up in root.
    icon->geometry = {100, 100};
    auto* holes_first = drawing_test::add<d2::area>(root);
    // Ring 0 stays empty and ring 1 has a point, which does not count: the area ends unset.
    holes_first->geometry.resize(2);
    holes_first->geometry[1].points = {{50, 50}};

    d2::boundingbox_visitor v;
    root.accept(v);
    // The point at (5, 0) stretches the line's x range of 1 to 3 up to 5, although its own box
    // stays empty.
    EXPECT_EQ(root.bbox, (d2::box2d{1, -1, 5, 2}));
    EXPECT_EQ(l->bbox, (d2::box2d{1, -1, 3, 2}));
    EXPECT_EQ(p->bounding_box(), d2::box2d::empty());
    EXPECT_TRUE(inner->bbox.is_unset());
    EXPECT_TRUE(holes_first->bbox.is_unset());

    // a group whose only content lies at the origin ends unset, and counts as unset for its parent
    d2::group outer;
    auto* origin_only = drawing_test::add<d2::group>(outer);
    drawing_test::add<d2::point>(*origin_only);
    auto* c = drawing_test::add<d2::circle>(outer);
    c->geometry = Zel::cad::geom::arc(0, 6.283185307179586, 2, {10, 10}, 0);
    auto* mesh = drawing_test::add<d2::triangle_mesh>(outer);
    // No triangle uses the last vertex, yet it counts and sets min_x to -40 and max_y to 7. The
    // circle adds 8 to 12 in both directions.
    mesh->geometry.vertices = {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {-40, 7, 0}};
    mesh->geometry.triangles = {{0, 1, 2}};
    outer.accept(v);
    EXPECT_TRUE(origin_only->bbox.is_unset());
    EXPECT_EQ(mesh->bbox, (d2::box2d{-40, 0, 1, 7}));
    EXPECT_EQ(outer.bbox, (d2::box2d{-40, 0, 12, 12}));
}

}  // namespace
