/*
 * Checks the canvas helpers against a recording canvas that keeps the calls it receives. The
 * bitmap and alignment cases look at plain return values, while the rotate_adapter cases go
 * through the adapter and read its matrix or what arrived at the target behind it. The forwarding
 * test collects its calls in one list, so its indexes depend on the order of the drawing calls.
 */
#include "RecordingCanvas.h"

#include "drawing/Canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using Zel::canvas::point;

TEST(CanvasBitmap, SizesAndEmptyBitmaps)
{
    // A zero in one direction makes both dimensions zero and leaves no pixel storage, so this
    // bitmap reports width 0 as well.
    Zel::canvas::bitmap<Zel::canvas::rgba_pixel> a(10, 0);
    EXPECT_EQ(a.width(), 0);
    EXPECT_EQ(a.height(), 0);
    EXPECT_EQ(a.data(), nullptr);
    Zel::canvas::bitmap<Zel::canvas::rgba_pixel> b(0, 10);
    EXPECT_EQ(b.width(), 0);
    EXPECT_EQ(b.height(), 0);
    Zel::canvas::bitmap<Zel::canvas::rgba_pixel> c(7, 3);
    // The stride counts bytes: 7 pixels of 4 bytes each.
    EXPECT_EQ(c.stride(), 28);
    EXPECT_EQ(c.height(), 3);
    ASSERT_NE(c.data(), nullptr);
    // Index 20 is the last of the 7 * 3 = 21 pixels.
    EXPECT_EQ(c.data()[20].alpha, 0);
    EXPECT_EQ(c.resolution_x, 0);
}

TEST(Canvas, DefaultsOfTheBase)
{
    drawing_test::recording_canvas c;
    const auto ppm = c.pixels_per_millimetre();
    EXPECT_FLOAT_EQ(ppm.first, 3.93f);
    EXPECT_FLOAT_EQ(ppm.second, 3.93f);
    EXPECT_EQ(c.text_width(u"abc", {}), 0);
    EXPECT_EQ(c.text_ascent({}), 0);
    EXPECT_FALSE(c.capability_1());
}

// A code packs the cell as 3 * row + column, so 11 is row 3, column 2. Codes from 12 start over,
// which gives 13 the cell of 1, and the negative codes tried here fall back to cell 0, 0.
TEST(Canvas, AlignmentCodes)
{
    struct Case {
        int code, column, row;
    } const cases[] = {{0, 0, 0}, {4, 1, 1}, {8, 2, 2}, {11, 2, 3}, {13, 1, 0}, {12, 0, 0}, {-1, 0, 0}, {-5, 0, 0}};
    for (const Case& c : cases) {
        const auto cell = Zel::canvas::split_alignment(c.code);
        EXPECT_EQ(cell.column, c.column) << c.code;
        EXPECT_EQ(cell.row, c.row) << c.code;
    }
}

TEST(RotateAdapter, MapsPointsClockwiseOnTheScreen)
{
    drawing_test::recording_canvas target;
    Zel::canvas::rotate_adapter quarter(target, {0, 0}, std::numbers::pi / 2);
    // With y pointing down the screen, taking (1, 0) to (0, 1) is a clockwise turn.
    const point p = quarter.matrix()({1, 0});
    EXPECT_NEAR(p.x, 0, 1e-12);
    EXPECT_NEAR(p.y, 1, 1e-12);
    for (double angle : {0.3, 2.0, -1.0}) {
        Zel::canvas::rotate_adapter a(target, {3, -2}, angle);
        const point c = a.matrix()({3, -2});
        EXPECT_NEAR(c.x, 3, 1e-12);
        EXPECT_NEAR(c.y, -2, 1e-12);
    }
}

TEST(RotateAdapter, ForwardsWithRotation)
{
    drawing_test::recording_canvas target;
    target.set_resolution({4000, 4000});
    Zel::canvas::rotate_adapter a(target, {0, 0}, std::numbers::pi / 2);
    EXPECT_EQ(a.resolution().first, 4000);

    // Plain text has no angle of its own, so the adapter passes it on as rotated text.
    a.draw_text({1, 0}, u"x", {0, 0, 0, 1}, {}, 6);
    ASSERT_EQ(target.calls.size(), 1u);
    EXPECT_EQ(target.calls[0].op, "draw_rotated_text");
    EXPECT_NEAR(target.calls[0].rotation, std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(target.calls[0].points[0].y, 1, 1e-12);

    a.draw_rotated_text({0, 0}, 0.5, u"x", {}, {}, 6);
    EXPECT_NEAR(target.calls[1].rotation, 0.5 + std::numbers::pi / 2, 1e-12);

    a.fill_ellipse({1, 0}, 2, 1, {}, 0.25);
    EXPECT_NEAR(target.calls[2].rotation, 0.25 + std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(target.calls[2].points[0].x, 0, 1e-12);

    const point line[2] = {{1, 0}, {2, 0}};
    a.draw_polyline(line, line + 2, {}, 0.1, 2);
    EXPECT_NEAR(target.calls[3].points[1].y, 2, 1e-12);
    EXPECT_EQ(target.calls[3].dash, 2);

    // Every ring after the first is a hole, whatever its flag.
    Zel::cg::area area(2);
    area[0].points = {{0, 0}, {4, 0}, {4, 4}};
    area[1].points = {{1, 1}, {2, 1}, {2, 2}};
    area[1].inner = false;
    a.fill_area(area, {1, 0, 0, 1});
    EXPECT_EQ(target.calls[4].op, "fill_rings");
    EXPECT_EQ(target.calls[4].rings.size(), 2u);

    // The null pattern leaves no record: five calls came before, so clear is the sixth, at index
    // 5.
    a.fill_area_with_pattern(area, nullptr);
    a.clear({});
    EXPECT_EQ(target.calls.size(), 6u);
    EXPECT_EQ(target.calls[5].op, "clear");
}

}  // namespace
