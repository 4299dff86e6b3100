/*
 * Checks the last step from a tree to canvas calls: the refusals, the fit into the target
 * rectangle, the icon lookup and the direct way from a CAD group. quick_draw() needs a box that is
 * already there, so those tests run boundingbox_visitor first, whereas draw_cad_group() is called
 * on a bare CAD tree. Icon providers and cached images are shared by the whole process, so the
 * steps of the icon test depend on their order.
 */
#include "DrawTree.h"
#include "RecordingCanvas.h"

#include "cad/geometry/FourCC.h"
#include "cad/geometry/model/Geometry.h"
#include "drawing/QuickDraw.h"
#include "tamsora/HandledErrors.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

namespace d2 = Zel::cad::draw2d;
using drawing_test::recording_canvas;

// Catches std::logic_error and what derives from it; another exception type passes through and
// fails the calling test. An empty result means that nothing was thrown.
std::string message_of(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return {};
}

TEST(QuickDraw, RejectsEmptyRectangleAndUnsetBox)
{
    recording_canvas c;
    d2::group g;
    // The group is still empty and has no box either, so the message also shows that the rectangle
    // is checked first.
    EXPECT_EQ(message_of([&] {
                  d2::quick_draw(g, c, {0, 0, 0, 1}, {}, false);
              }),
              "invalid width/height passed to quick_draw()");
    // A point reports an empty box even when it has a position, so it cannot be drawn alone.
    d2::point lone;
    EXPECT_EQ(message_of([&] {
                  d2::quick_draw(lone, c, {0, 0, 1, 1}, {}, false);
              }),
              "'drawing' does not have a bounding box defined.");
    // Both refusals come before the first canvas call; not even the background is painted.
    EXPECT_TRUE(c.calls.empty());

    // a flat box: background only
    auto* l = drawing_test::add<d2::line>(g);
    // Both vertices have y = 5, so the box has no height from which a scale could be made.
    l->geometry.vertices = {{0, 5}, {10, 5}};
    d2::boundingbox_visitor v;
    g.accept(v);
    d2::quick_draw(g, c, {0, 0, 1, 1}, {1, 1, 1, 1}, false);
    ASSERT_EQ(c.calls.size(), 1u);
    EXPECT_EQ(c.calls[0].op, "fill_polygon");
}

TEST(QuickDraw, FitsCentresAndFlips)
{
    recording_canvas c;
    d2::group g;
    auto* l = drawing_test::add<d2::line>(g);
    l->geometry.vertices = {{0, 0}, {200, 100}};
    l->label_placement = -1;
    d2::boundingbox_visitor v;
    g.accept(v);
    // The box is 200 by 100 and the width limits the scale: 95 percent of 10 divided by 200 gives
    // 0.0475. The line then runs from 0.25 to 9.75 in x and from 7.375 up to 2.625 in y.
    d2::quick_draw(g, c, {0, 0, 10, 10}, {1, 1, 1, 1}, false);
    const auto lines = c.of("draw_polyline");
    ASSERT_EQ(lines.size(), 1u);
    // scale 0.0475, centred, y reversed
    EXPECT_NEAR(lines[0].points[0].x, 5 - 100 * 0.0475, 1e-9);
    EXPECT_NEAR(lines[0].points[0].y, 5 + 50 * 0.0475, 1e-9);
    EXPECT_NEAR(lines[0].points[1].x, 5 + 100 * 0.0475, 1e-9);
    EXPECT_NEAR(lines[0].points[1].y, 5 - 50 * 0.0475, 1e-9);
}

TEST(IconImageCache, AsksOnceAndSkipsFailingProviders)
{
    recording_canvas c;
    // Asked before this test has registered a provider, so the failure itself goes into the cache
    // under this name.
    EXPECT_EQ(d2::find_icon_image("early", c), nullptr);
    // The providers stay registered for the tests that follow: what they count outlives this one.
    static int asked = 0;
    d2::register_icon_provider([](const std::string& name, Zel::canvas::base&) -> Zel::canvas::pattern {
        ++asked;
        if (name == "boom")
            throw std::runtime_error("no symbol file");
        return nullptr;
    });
    d2::register_icon_provider([](const std::string& name, Zel::canvas::base&) -> Zel::canvas::pattern {
        if (name == "boom" || name == "early")
            return std::make_shared<drawing_test::recording_subcanvas>();
        return nullptr;
    });
    // Has to exist before the lookup below, since that is where the first provider throws.
    TamsoraTest::HandledErrors handled;
    // The exception of the first provider is reported and the search goes on to the second, which
    // supplies the image.
    EXPECT_NE(d2::find_icon_image("boom", c), nullptr);
    EXPECT_EQ(handled.Texts(), std::vector<std::string>{"The icon \"boom\" cannot be made: no symbol file"});
    EXPECT_EQ(d2::find_icon_image("early", c), nullptr);  // kept empty from the first request
    EXPECT_EQ(d2::find_icon_image("boom", c), d2::find_icon_image("boom", c));
    // The first provider ran for the first request of boom alone. The repeated requests of boom
    // and the later one of early were answered from the cache.
    EXPECT_EQ(asked, 1);
}

}  // namespace

namespace {

TEST(QuickDraw, CadGroupOwnOrMercatorCoordinates)
{
    Zel::cad::group g;
    auto l = std::make_unique<Zel::cad::line>();
    auto part = std::make_unique<Zel::cad::geom::line>();
    // The scale is 9.5 / 0.01 = 950, so the line covers 0.25 to 9.75 in x and 4.75 in height,
    // which is 2.375 to either side of the centre.
    part->vertices = {{0, 0}, {0.01, 0.005}};
    l->geometry.push_back(std::move(part));
    g.children.push_back(std::move(l));

    recording_canvas plain;
    d2::draw_cad_group(g, plain, {0, 0, 10, 10}, {1, 1, 1, 1}, false);
    ASSERT_EQ(plain.of("draw_polyline").size(), 1u);
    EXPECT_NEAR(plain.of("draw_polyline")[0].points[0].x, 0.25, 1e-9);

    // radians through the Mercator: the same picture up to the small stretch in y
    g.strings.get_or_insert(Zel::four_cc("wkte")) = "GEOGCS";
    recording_canvas mercator;
    d2::draw_cad_group(g, mercator, {0, 0, 10, 10}, {1, 1, 1, 1}, false);
    ASSERT_EQ(mercator.of("draw_polyline").size(), 1u);
    const std::vector<Zel::canvas::point> p = mercator.of("draw_polyline")[0].points;
    EXPECT_NEAR(p[0].x, 0.25, 1e-6);
    EXPECT_NEAR(p.back().x, 9.75, 1e-6);
    EXPECT_NEAR(p.back().y, 5 - 2.375 * (1 - 0.00669438), 1e-4);  // northing ~ (1 - e^2) latitude near the equator
    // The shift in y is about 2.375 * 0.00669 = 0.016, small but far above the tolerance of the
    // check before it.
    EXPECT_NE(p.back().y, plain.of("draw_polyline")[0].points[1].y);
    // Geographic segments follow the geodesic: points between the ends, none far off the chord.
    for (std::size_t i = 1; i + 1 < p.size(); ++i) {
        EXPECT_GT(p[i].x, p[i - 1].x);
        EXPECT_NEAR(p[i].y - p[0].y, (p.back().y - p[0].y) * (p[i].x - p[0].x) / (p.back().x - p[0].x), 0.01);
    }
}

}  // namespace

namespace {

TEST(QuickDraw, CadAreaIsFilled)
{
    Zel::cad::group root;
    Zel::cad::area& a = root.add_area();
    Zel::cad::geom::line ring;
    // An L shape with an inward corner at (2, 2), given without repeating the first vertex. The
    // ring arrives with the same six points, so it is neither closed nor cut into convex pieces on
    // the way.
    ring.vertices = {{0, 0}, {10, 0}, {10, 2}, {2, 2}, {2, 10}, {0, 10}};
    a.edges.emplace_back(ring, false);
    a.colours.get_or_insert(Zel::four_cc("fcol")) = {1, 0, 0, 1};
    recording_canvas c;
    d2::draw_cad_group(root, c, {0, 0, 0.1, 0.1}, {1, 1, 1, 1}, false);
    const auto fills = c.of("fill_area");
    ASSERT_EQ(fills.size(), 1u);
    ASSERT_EQ(fills[0].rings.size(), 1u);
    EXPECT_EQ(fills[0].rings[0].size(), 6u);
    EXPECT_EQ(fills[0].colour.red, 1.0f);
}

}  // namespace
