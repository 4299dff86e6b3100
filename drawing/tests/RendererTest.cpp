/*
 * Feeds small hand-made primitives to d2::renderer and checks the canvas calls that come out, with
 * recording_canvas as the target. The tests share one mapping, so expected positions follow
 * directly from world coordinates: (50, 50) lands at (0.05, 0.05). Records accumulate over
 * successive visits, so a test either clears them or counts on top of the earlier ones. The value
 * label formatter is also tested directly, without a canvas.
 */
#include "RecordingCanvas.h"

#include "drawing/Renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {

namespace d2 = Zel::cad::draw2d;
using drawing_test::recording_canvas;

// 1 world unit = 1 mm on the canvas, y flipped, canvas 0.1 m square: world (0..100, 0..100).
Zel::cad::conformal_matrix millimetres() { return {{0.001, 0}, {0, -0.001}, {0, 0.1}}; }

TEST(Renderer, SetUpErrorsAndScale)
{
    recording_canvas c;
    // The inner handler checks the message and rethrows, because EXPECT_THROW must still see the
    // exception to check its type.
    EXPECT_THROW(
        {
            try {
                d2::renderer r(c, millimetres(), Zel::cg::area{});
            } catch (const std::logic_error& e) {
                EXPECT_STREQ(e.what(), "cad::renderer: no viewport shape given");
                throw;
            }
        },
        std::logic_error);
    EXPECT_THROW(
        {
            try {
                // An all-zero matrix cannot be inverted, and the constructor reports this at once
                // instead of leaving it to the first visit.
                d2::renderer r(c, Zel::cad::conformal_matrix{{0, 0}, {0, 0}, {0, 0}}, 0.1, 0.1);
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "conformal_matrix::inverse: determinant is 0");
                throw;
            }
        },
        std::runtime_error);
    d2::renderer r(c, millimetres(), 0.1, 0.1);
    EXPECT_NEAR(r.scale(), 0.001, 1e-12);
    EXPECT_NEAR(r.rotation(), 0, 1e-12);
    // The bounds reach 0.5 mm past the canvas on each side: 0 - 0.5 and 100 + 0.5 in world units.
    EXPECT_NEAR(r.world_bounds().min_x, -0.5, 1e-9);
    EXPECT_NEAR(r.world_bounds().max_y, 100.5, 1e-9);
}

TEST(Renderer, LinesAreClippedAndThinned)
{
    recording_canvas c;
    d2::renderer r(c, millimetres(), 0.1, 0.1);
    d2::line single;
    // One vertex makes no segment, so nothing is drawn.
    single.geometry.vertices = {{5, 5}};
    r.visit(single);
    EXPECT_TRUE(c.calls.empty());

    // leaves the viewport and comes back: two pieces, each with its own label
    d2::line l;
    l.geometry.vertices = {{10, 50}, {200, 50}, {200, 60}, {10, 60}};
    l.text = u"L";
    l.label_placement = 0;
    r.visit(l);
    const auto lines = c.of("draw_polyline");
    ASSERT_EQ(lines.size(), 2u);
    // The cut lies at 0.1005 and not at the canvas edge 0.1, because clipping uses the widened
    // bounds: 100.5 * 0.001. The second piece starts at that cut and runs back to x = 10.
    EXPECT_NEAR(lines[0].points.front().x, 0.010, 1e-9);
    EXPECT_NEAR(lines[0].points.back().x, 0.1005, 1e-9);
    EXPECT_NEAR(lines[1].points.front().x, 0.1005, 1e-9);
    EXPECT_NEAR(lines[1].points.back().x, 0.010, 1e-9);
    const auto labels = c.of("draw_rotated_text");
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_NEAR(labels[1].rotation, 0, 1e-9);  // a piece running left is labelled upright

    // points closer than 0.3 mm to the last kept one vanish, the last point stays
    c.calls.clear();
    d2::line dense;
    // 10.1 and 10.2 lie 0.1 and 0.2 mm from the kept 10 and go; 20 is kept; 20.1 is only 0.1 mm
    // further but is the last point. That leaves three.
    dense.geometry.vertices = {{10, 10}, {10.1, 10}, {10.2, 10}, {20, 10}, {20.1, 10}};
    dense.bbox = {10, 10, 20.1, 10};
    r.visit(dense);
    ASSERT_EQ(c.calls.size(), 1u);
    EXPECT_EQ(c.calls[0].points.size(), 3u);
    EXPECT_NEAR(c.calls[0].points.back().x, 0.0201, 1e-12);
}

TEST(Renderer, PointsOnTheBorderAndSmallCircles)
{
    recording_canvas c;
    // Here the viewport is given as a shape in canvas coordinates instead of a width and height.
    // World (0, 50) maps to (0, 0.05), exactly on its left edge, and a label there is not drawn.
    Zel::cg::area shape(1);
    shape[0].points = {{0, 0}, {0.1, 0}, {0.1, 0.1}, {0, 0.1}};
    d2::renderer r(c, millimetres(), shape);
    d2::text_label on_border;
    on_border.geometry = {0, 50};
    on_border.text = u"x";
    r.visit(on_border);
    EXPECT_TRUE(c.calls.empty());

    d2::circle tiny;
    tiny.geometry.radius = 0.04;  // 0.08 mm on the canvas
    tiny.geometry.centre = {50, 50};
    r.visit(tiny);
    EXPECT_TRUE(c.calls.empty());
    tiny.geometry.radius = 5;
    r.visit(tiny);
    ASSERT_EQ(c.calls.size(), 1u);
    // A full circle is sent as an arc ending at 2 pi, not as an ellipse. The recorded w is the
    // diameter: 2 * 5 * 0.001 = 0.01.
    EXPECT_EQ(c.calls[0].op, "draw_arc");
    EXPECT_NEAR(c.calls[0].w, 0.01, 1e-12);
    EXPECT_NEAR(c.calls[0].end, 2 * std::numbers::pi, 1e-12);
}

TEST(Renderer, MeshShadedOnlyWithRampAndCapableCanvas)
{
    recording_canvas c;
    // The canvas can shade from the start, so the first visit shows that a missing colour ramp
    // alone is enough to fall back to outlines.
    c.shades = true;
    d2::renderer r(c, millimetres(), 0.1, 0.1);
    d2::triangle_mesh m;
    m.geometry.vertices = {{10, 10, 0}, {20, 10, 5}, {10, 20, 10}};
    // The bad triangle is skipped without an exception and without losing the good one, hence a
    // single call.
    m.geometry.triangles = {{0, 1, 2}, {0, 1, 7}};  // the second indexes past the vertices
    r.visit(m);
    ASSERT_EQ(c.calls.size(), 1u);
    EXPECT_EQ(c.calls[0].op, "draw_polygon");
    // The ramp is keyed by height; its keys 0 and 10 span the z values 0, 5 and 10 of the mesh.
    m.colour_ramp[0.0f] = {1, 0, 0, 1};
    m.colour_ramp[10.0f] = {0, 0, 1, 0.5f};
    r.visit(m);
    ASSERT_EQ(c.calls.size(), 2u);
    EXPECT_EQ(c.calls[1].op, "fill_shaded_triangle");
    c.shades = false;
    r.visit(m);
    // Index 2 is the third visit, since the records of the first two are still in the list.
    EXPECT_EQ(c.calls[2].op, "draw_polygon");
}

TEST(Renderer, AreaFillOutlineAndCentroidLabel)
{
    recording_canvas c;
    d2::renderer r(c, millimetres(), 0.1, 0.1);
    d2::area a;
    a.geometry.resize(1);
    a.geometry[0].points = {{10, 10}, {30, 10}, {30, 30}, {10, 30}};
    a.fill_colour = {0, 1, 0, 1};
    a.text = u"A";
    r.visit(a);
    ASSERT_EQ(c.calls.size(), 3u);
    // The order matters: the fill comes first so that it cannot cover the outline or the label.
    EXPECT_EQ(c.calls[0].op, "fill_area");
    EXPECT_EQ(c.calls[1].op, "draw_rings");
    EXPECT_EQ(c.calls[2].op, "draw_rotated_text");
    // The centroid of the square is (20, 20). With y flipped that gives x = 0.02 and y = 0.1 -
    // 0.02 = 0.08.
    EXPECT_NEAR(c.calls[2].points[0].x, 0.02, 1e-9);
    EXPECT_NEAR(c.calls[2].points[0].y, 0.08, 1e-9);
}

TEST(Renderer, LabelsAndSymbols)
{
    recording_canvas c;
    d2::renderer r(c, millimetres(), 0.1, 0.1);
    // line label placement 1 with the first point within 0.3 mm of the border: no text
    d2::line l;
    // x = -0.3 is still inside the widened bounds, which begin at -0.5, but only 0.2 mm from them.
    // Moving the point to 1 below brings the label back.
    l.geometry.vertices = {{-0.3, 50}, {50, 50}};
    l.text = u"edge";
    l.icon_placement = -1;
    r.visit(l);
    EXPECT_TRUE(c.of("draw_rotated_text").empty());
    l.geometry.vertices.front().x = 1;
    r.visit(l);
    ASSERT_EQ(c.of("draw_rotated_text").size(), 1u);
    EXPECT_EQ(c.of("draw_rotated_text")[0].alignment, 9);
    c.calls.clear();

    // map height: 0.5 mm is not drawn, 0.6 mm is, at 1.7007874 points
    d2::text_label t;
    t.geometry = {50, 50};
    t.text = u"h";
    t.map_height = 0.5;
    r.visit(t);
    EXPECT_TRUE(c.of("draw_rotated_text").empty());
    t.map_height = 0.6;
    r.visit(t);
    ASSERT_EQ(c.of("draw_rotated_text").size(), 1u);
    // The size is the height converted from millimetres to points: 0.6 / 25.4 * 72 = 1.7007874.
    EXPECT_NEAR(c.of("draw_rotated_text")[0].font.size, 1.7007874, 1e-5);

    // an icon image that nobody knows draws neither image nor symbol
    c.calls.clear();
    d2::point p;
    p.geometry = {50, 50};
    p.image_name = "nowhere";
    p.icon_number = 3;
    r.visit(p);
    EXPECT_TRUE(c.calls.empty());
    // A non-empty image name takes precedence over the icon number, so the symbol appears only
    // once the name is cleared.
    p.image_name.clear();
    r.visit(p);
    ASSERT_EQ(c.calls.size(), 1u);
    EXPECT_EQ(c.calls[0].op, "fill_polygon");

    // predefined arrow 7: tip 3.6 mm right of the position
    c.calls.clear();
    d2::icon_predefined arrow;
    arrow.geometry = {50, 50};
    arrow.icon_number = 7;
    r.visit(arrow);
    ASSERT_EQ(c.calls.size(), 3u);
    EXPECT_NEAR(c.calls[0].points[0].x, 0.05 + 0.0036, 1e-12);
    EXPECT_NEAR(c.calls[0].points[0].y, 0.05, 1e-12);
    // The test sets no colour, yet the arrow must come out fully opaque.
    EXPECT_EQ(c.calls[0].colour.alpha, 1.0f);
}

TEST(Renderer, ValueLabelTexts)
{
    // Rounding comes before the split, so -0.96 with one decimal becomes "-1" and "0". Leading
    // zeros of the fraction stay, as in "07". Decimal counts are limited: -4 acts as 0 and turns
    // 3.5 into "4", while 40 yields nine digits. Mode 1 puts a plus even before zero, and mode 2
    // sets the underscore flag for 5.
    struct Case {
        float z;
        int decimals, mode;
        std::u16string integer, decimals_text;
        bool underscore;
    } const cases[] = {
        {-12.34f, 1, 0, u"-12", u"3", false},     {0.0f, 1, 1, u"+0", u"0", false},   {5.0f, 1, 2, u"5", u"0", true},
        {0.07f, 2, 0, u"0", u"07", false},        {-0.96f, 1, 0, u"-1", u"0", false}, {3.5f, -4, 0, u"4", u"", false},
        {1.5f, 40, 3, u"1", u"500000000", false},
    };
    for (const Case& c : cases) {
        const d2::value_label_text t = d2::format_value_label(c.z, c.decimals, c.mode);
        EXPECT_EQ(t.integer_part, c.integer) << c.z;
        EXPECT_EQ(t.decimals, c.decimals_text) << c.z;
        EXPECT_EQ(t.underscore, c.underscore) << c.z;
    }
}

TEST(Renderer, PointCloudValueLabels)
{
    recording_canvas c;
    d2::renderer r(c, millimetres(), 0.1, 0.1);
    r.value_sign_mode = 0;
    d2::point_cloud cloud;
    cloud.geometry.push_back({50, 50, -12.34f});
    cloud.geometry.push_back({50.1, 50, 7.0f});  // thinned: too close to the last dot
    cloud.geometry.push_back({53, 50, 7.0f});    // skipped: too close to the last label
    r.visit(cloud);
    const auto texts = c.of("draw_rotated_text");
    // One label makes two texts: the integer part, then the decimals in a font 0.8 times as large.
    // Both belong to the first point.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, u"-12");
    EXPECT_EQ(texts[0].alignment, 8);
    EXPECT_EQ(texts[1].text, u"3");
    EXPECT_EQ(texts[1].alignment, 3);
    EXPECT_NEAR(texts[1].font.size, 0.8 * texts[0].font.size, 1e-4);
    // The third point loses its dot as well as its label, so only the first dot remains.
    EXPECT_EQ(c.of("fill_ellipse").size(), 1u);

    c.calls.clear();
    // With this property set no labels are drawn, so label spacing no longer removes the third
    // point. The second is still thinned, which leaves two dots.
    cloud.int_properties = {{1021, 1}};
    r.visit(cloud);
    EXPECT_TRUE(c.of("draw_rotated_text").empty());
    EXPECT_EQ(c.of("fill_ellipse").size(), 2u);
}

}  // namespace
