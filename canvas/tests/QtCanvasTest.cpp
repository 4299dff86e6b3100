/*
 * Draws simple shapes, text and images on small white pictures through the canvas, then probes
 * single pixels or counts them. Positions are given in millimetres: mm() turns them into canvas
 * metres, and painted() and background() turn them into pixels at 4 per millimetre, so the probes
 * fit only pictures of that scale. Each canvas lives in an inner block, because its painter must
 * be finished before the picture is read or replaced.
 */
#include "canvas/QtCanvas.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using Zel::canvas::point;
using Zel::canvas::qt_canvas;

// 4000 px/m: 1 mm = 4 px; 200 x 200 px = 50 mm square.
constexpr double res = 4000;
const Zel::color white{1, 1, 1, 1};
const Zel::color red{1, 0, 0, 1};

QImage blank()
{
    QImage img(200, 200, QImage::Format_ARGB32);
    img.fill(Qt::white);
    return img;
}

// The cast truncates to the pixel holding the spot. The limits leave room for slightly blended
// reds.
bool painted(const QImage& img, double x_mm, double y_mm)
{
    const QColor c = img.pixelColor(static_cast<int>(x_mm * 4), static_cast<int>(y_mm * 4));
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

// Exact comparison: even a faint antialiased trace counts as ink.
bool background(const QImage& img, double x_mm, double y_mm)
{
    return img.pixelColor(static_cast<int>(x_mm * 4), static_cast<int>(y_mm * 4)) == QColor(Qt::white);
}

point mm(double x, double y) { return {x / 1000, y / 1000}; }

TEST(QtCanvas, ClearAndFills)
{
    // Starts black, so a pixel that clear() misses shows up.
    QImage img(20, 20, QImage::Format_ARGB32);
    img.fill(Qt::black);
    {
        qt_canvas c(img, res, res);
        c.clear(white);
    }
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(img.pixelColor(x, y), QColor(Qt::white));

    img = blank();
    {
        qt_canvas c(img, res, res);
        const point square[4] = {mm(10, 10), mm(20, 10), mm(20, 20), mm(10, 20)};
        c.fill_polygon(square, square + 4, red);

        Zel::cg::area a(2);
        // The second ring is a hole through its inner flag.
        a[0].points = {mm(30, 5), mm(45, 5), mm(45, 20), mm(30, 20)};
        a[1].points = {mm(35, 10), mm(40, 10), mm(40, 15), mm(35, 15)};
        a[1].inner = true;
        c.fill_area(a, red);

        // These rings carry no flag and run the same way round, yet the second must still come out
        // as a hole.
        const Zel::canvas::ring_list rings = {{mm(5, 30), mm(25, 30), mm(25, 45), mm(5, 45)},
                                              {mm(10, 35), mm(15, 35), mm(15, 40), mm(10, 40)}};
        c.fill_rings(rings.data(), rings.data() + rings.size(), red);
    }
    EXPECT_TRUE(painted(img, 15, 15));
    EXPECT_TRUE(background(img, 25, 15));
    EXPECT_TRUE(painted(img, 32, 7));
    EXPECT_TRUE(background(img, 37.5, 12.5));  // the hole
    EXPECT_TRUE(painted(img, 20, 40));
    EXPECT_TRUE(background(img, 12.5, 37.5));
}

TEST(QtCanvas, LinesAndDashes)
{
    QImage img = blank();
    {
        qt_canvas c(img, res, res);
        const point line[2] = {mm(5, 10), mm(45, 10)};
        // The line's centre is at pixel row 40 and it reaches 4 px to either side: the probe at
        // 10.5 mm (row 42) is inside, the one at 12 mm (row 48) outside.
        c.draw_polyline(line, line + 2, red, 0.004, 0);  // drawn 2 mm = 8 px wide
        for (int dash = 0; dash <= 4; ++dash) {
            const point l[2] = {mm(2, 20 + 5 * dash), mm(48, 20 + 5 * dash)};
            c.draw_polyline(l, l + 2, red, 0.002, dash);
        }
    }
    EXPECT_TRUE(painted(img, 25, 10));
    EXPECT_TRUE(painted(img, 25, 10.5));
    EXPECT_TRUE(background(img, 25, 12));  // 8 px from the line's centre
    int previous_runs = 0;
    for (int dash = 0; dash <= 4; ++dash) {
        const int y = (20 + 5 * dash) * 4;
        // Counts the separate painted stretches along the line's middle row: a solid line gives
        // one, a dashed line several.
        int runs = 0;
        bool on = false;
        for (int x = 0; x < 200; ++x) {
            const bool now = img.pixelColor(x, y).green() < 128;
            if (now && !on)
                ++runs;
            on = now;
        }
        if (dash == 0)
            EXPECT_EQ(runs, 1);
        else
            EXPECT_GT(runs, 3) << dash;
        // previous_runs still holds the count of dash 3 here, so the last two patterns must
        // differ.
        if (dash == 4) {
            EXPECT_NE(runs, previous_runs);
        }
        previous_runs = runs;
    }
}

TEST(QtCanvas, ArcsPiesAndEllipses)
{
    QImage img = blank();
    {
        // Width and height are full diameters, and the angles run anticlockwise from the right,
        // unlike rotations.
        qt_canvas c(img, res, res);
        c.draw_arc(mm(25, 25), 0.03, 0.03, 0, std::numbers::pi / 2, red, 0.004, 0, 0);
    }
    // a radius of 15 mm: only the upper-right quadrant is lit
    const double d = 15 / std::sqrt(2.0);
    EXPECT_TRUE(painted(img, 25 + d, 25 - d));
    EXPECT_TRUE(background(img, 25 - d, 25 - d));
    EXPECT_TRUE(background(img, 25 + d, 25 + d));
    EXPECT_TRUE(background(img, 25 - d, 25 + d));

    img = blank();
    {
        qt_canvas c(img, res, res);
        c.fill_pie(mm(25, 25), 0.02, 0.02, 1, 1, red, 0);                    // equal angles: the whole ellipse
        c.fill_ellipse(mm(5, 5), 0, 0.01, red, 0);                           // nothing
        // Turned, it is 4 mm wide and 20 mm high, so (25, 38) is inside. Unturned it would reach
        // from x = 15 to 35 and cover (31, 45).
        c.fill_ellipse(mm(25, 45), 0.02, 0.004, red, std::numbers::pi / 2);  // turned upright
    }
    // One spot in each quadrant, about 7 mm from the centre of a 10 mm radius, so a missing sector
    // is noticed.
    for (const auto& [x, y] : {std::pair{20.0, 20.0}, {30.0, 20.0}, {20.0, 30.0}, {30.0, 30.0}})
        EXPECT_TRUE(painted(img, x, y));
    EXPECT_TRUE(background(img, 5, 5));
    EXPECT_TRUE(painted(img, 25, 38));
    EXPECT_TRUE(background(img, 31, 45));
}

TEST(QtCanvas, RotatingAdapter)
{
    QImage img = blank();
    {
        qt_canvas c(img, res, res);
        // The quarter turn takes the marker's middle from (35, 25) to (25, 35), both 10 mm from
        // the centre.
        Zel::canvas::rotate_adapter turned(c, mm(25, 25), std::numbers::pi / 2);
        // a marker right of the centre lands below it
        const point marker[4] = {mm(34, 24), mm(36, 24), mm(36, 26), mm(34, 26)};
        turned.fill_polygon(marker, marker + 4, red);
    }
    EXPECT_TRUE(painted(img, 25, 35));
    EXPECT_TRUE(background(img, 35, 25));
}

TEST(QtCanvas, ShadedTriangle)
{
    QImage img = blank();
    {
        qt_canvas c(img, res, res);
        const point corners[3] = {mm(5, 5), mm(45, 5), mm(5, 45)};
        c.fill_shaded_triangle(corners, corners + 3, {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}});
    }
    // The tolerance of 40 is needed as the probes lie just inside the corners: at (6.5, 6.5) red
    // has a weight of 0.925, about 236 instead of 255.
    const auto near = [&](double x, double y, int r, int g, int b) {
        const QColor p = img.pixelColor(static_cast<int>(x * 4), static_cast<int>(y * 4));
        return std::abs(p.red() - r) < 40 && std::abs(p.green() - g) < 40 && std::abs(p.blue() - b) < 40;
    };
    EXPECT_TRUE(near(6.5, 6.5, 255, 0, 0));
    EXPECT_TRUE(near(42, 6, 0, 255, 0));
    EXPECT_TRUE(near(6, 42, 0, 0, 255));
    // The centroid, (5 + 45 + 5) / 3 on both axes, where each corner weighs a third: 255 / 3 = 85.
    EXPECT_TRUE(near(55.0 / 3, 55.0 / 3, 85, 85, 85));
}

// Box of non-white pixels.
QRect ink(const QImage& img)
{
    // Starts null, and uniting with a null rectangle gives the other one, so a picture without ink
    // returns a null box.
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y).blue() < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST(QtCanvas, TextAlignmentAndRotation)
{
    const Zel::canvas::font f{0, 0, 20};  // 20 pt: about 7 mm = 28 px
    const point anchor = mm(25, 25);
    const int ax = 100, ay = 100;
    for (int code : {0, 2, 4, 6, 8, 9}) {
        QImage img = blank();
        double ascent = 0;
        {
            qt_canvas c(img, res, res);
            c.draw_text(anchor, u"HHH", {0, 0, 0, 1}, f, code);
            // Font measures come back in metres; the resolution makes them pixels.
            ascent = c.text_ascent(f) * res;
            EXPECT_GT(c.text_width(u"HHH", f), 0);
            EXPECT_EQ(c.text_width(u"", f), 0);
        }
        const QRect b = ink(img);
        ASSERT_FALSE(b.isNull()) << code;
        // The code is 3 * row + column. Code 8 gives column 2, the right edge at the anchor, and
        // row 2, the baseline at the anchor; capitals have no descenders, so their ink ends there.
        const int column = code % 3;
        const int row = code / 3;
        if (column == 0) {
            EXPECT_NEAR(b.left(), ax, 6) << code;
        }
        if (column == 1) {
            EXPECT_NEAR(b.center().x(), ax, 6) << code;
        }
        if (column == 2) {
            EXPECT_NEAR(b.right(), ax, 6) << code;
        }
        if (row == 0) {
            EXPECT_GT(b.top(), ay) << code;  // the line box starts at the anchor, the capitals a little lower
        }
        if (row == 1) {
            EXPECT_NEAR((b.top() + b.bottom()) / 2.0, ay, ascent / 4 + 3) << code;
        }
        if (row == 2) {
            EXPECT_NEAR(b.bottom(), ay, 3) << code;
        }
        if (row == 3) {
            EXPECT_LT(b.bottom(), ay) << code;
        }
    }
    // turned a quarter clockwise: the text runs downwards
    QImage img = blank();
    {
        qt_canvas c(img, res, res);
        // Code 6 starts the text at the anchor on its baseline, so after the turn the ink begins
        // near the anchor's height and is taller than wide.
        c.draw_rotated_text(anchor, std::numbers::pi / 2, u"HHHH", {0, 0, 0, 1}, f, 6);
        c.draw_text(anchor, u"", {0, 0, 0, 1}, f, 0);
    }
    const QRect b = ink(img);
    EXPECT_GT(b.height(), 2 * b.width());
    EXPECT_GE(b.top(), ay - 3);
}

TEST(QtCanvas, SubcanvasAndBitmap)
{
    QImage img = blank();
    {
        qt_canvas c(img, 3930, 3930);
        const auto sub = c.create_subcanvas(0.01, 0.01);
        // 0.01 m at 3930 pixels per metre is 39.3 pixels, which must become a whole 39.
        EXPECT_EQ(std::dynamic_pointer_cast<Zel::canvas::qt_subcanvas>(sub)->picture().width(), 39);
    }
    img = blank();
    {
        qt_canvas c(img, res, res);
        auto sub = c.create_subcanvas(0.005, 0.005);
        sub->clear(red);
        // The origin is the point of the sub-canvas placed at the given position. Here it is the
        // middle, so the 5 mm square covers 22.5 to 27.5 mm.
        sub->origin_x = 0.0025;
        sub->origin_y = 0.0025;
        c.draw_subcanvas(mm(25, 25), sub, {});
        Zel::canvas::bitmap<Zel::canvas::rgba_pixel> pixels(8, 8);
        for (int i = 0; i < 64; ++i)
            pixels.data()[i] = {0, 0, 255, 255};
        c.draw_image(mm(5, 5), pixels);
    }
    EXPECT_TRUE(painted(img, 24, 24));
    EXPECT_TRUE(painted(img, 26, 26));
    EXPECT_TRUE(background(img, 28.5, 25));
    EXPECT_TRUE(painted(img, 6, 6));
    EXPECT_TRUE(background(img, 8, 6));

    img = blank();
    {
        QPainter p(&img);
        // Pixels 50 to 79 are 12.5 to 20 mm, so (16, 16) is inside and (10, 10) outside.
        Zel::canvas::draw_via_bitmap(p, QRect(50, 50, 30, 30), [](Zel::canvas::base& c, double w, double h) {
            const point all[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
            c.fill_polygon(all, all + 4, red);
        });
    }
    EXPECT_TRUE(painted(img, 16, 16));
    EXPECT_TRUE(background(img, 10, 10));
}

TEST(QtCanvas, ImagesOfEveryPixelFormat)
{
    using namespace Zel::canvas;
    QImage img = blank();
    {
        qt_canvas c(img, res, res);
        bitmap<rgb_pixel> rgb(3, 2);  // an odd width: rows of 9 bytes
        for (int i = 0; i < 6; ++i)
            rgb.data()[i] = {0, 0, 255};
        c.draw_image(mm(2, 2), 0.004, 0.004, 0, rgb);  // 4 mm square
        bitmap<argb_premultiplied_pixel> half(2, 2);
        // Premultiplied: the red byte is already scaled by the alpha and may not exceed it.
        for (int i = 0; i < 4; ++i)
            half.data()[i] = {0, 0, 128, 128};  // red at half opacity
        c.draw_image(mm(20, 2), 0.004, 0.004, 0, half);
        bitmap<indexed_pixel> grey(2, 2);
        for (int i = 0; i < 4; ++i)
            grey.data()[i] = {0};
        c.draw_image(mm(30, 2), grey);                 // 2 device pixels, no resolution of its own
        // Two image pixels now span 2 mm, 8 device pixels, so the picture ends at x = 42 mm.
        grey.resolution_x = grey.resolution_y = 1000;  // 1 mm per image pixel
        c.draw_image(mm(40, 2), grey);
        // A bitmap without columns must leave no mark through either overload.
        bitmap<rgb_pixel> empty(0, 5);
        c.draw_image(mm(45, 45), 0.004, 0.004, 0, empty);
        c.draw_image(mm(45, 45), empty);
    }
    EXPECT_TRUE(painted(img, 3, 3));
    // Falls on the last of the six image pixels, so the second row must be read from the right
    // offset.
    EXPECT_TRUE(painted(img, 5.5, 5.5));
    EXPECT_TRUE(background(img, 6.5, 3));
    const QColor blended = img.pixelColor(21 * 4, 3 * 4);
    // Over white, 255 * (1 - 128 / 255) = 127 remains in each channel; red adds its 128 and is
    // back at 255.
    EXPECT_NEAR(blended.red(), 255, 2);
    EXPECT_NEAR(blended.green(), 127, 3);  // white under half-transparent red
    EXPECT_EQ(img.pixelColor(30 * 4, 2 * 4), QColor(Qt::black));
    EXPECT_TRUE(background(img, 30.75, 2));
    EXPECT_EQ(img.pixelColor(41 * 4, 3 * 4), QColor(Qt::black));
    EXPECT_TRUE(background(img, 42.5, 2));
    EXPECT_TRUE(background(img, 46, 46));
}

}  // namespace
