/*
 * Paints shapes into small in-memory images and reads pixels back, so the drawing code is tested
 * without a screen. FitTransform maps drawing units to pixels, and the same transform serves both
 * the painting and the choice of pixels to check. The checks cover which shapes a view shows, how
 * white pens appear and what the preview widget adds.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTransform>

#include "object-editors/ShapeDrawing.h"

using namespace Zel::ObjectEditors;
using namespace Zel::Objects;

namespace {

// Tolerates rounding and line smoothing by scanning a 3 by 3 block. The bounds test comes first
// because a point may map to the image edge. It means something only on a white background.
bool Painted(const QImage& image, QPointF p)
{
    // Any non-white pixel within one pixel of p.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            const QPoint q(static_cast<int>(p.x()) + dx, static_cast<int>(p.y()) + dy);
            if (image.rect().contains(q) && image.pixelColor(q) != QColor(Qt::white))
                return true;
        }
    return false;
}

}  // namespace

TEST(ShapeDrawing, FitTransformIsYUpAndCentred)
{
    // The height limits the scale: 200 / 20 gives 10 pixels per unit, against 200 / 10 for the
    // width. So x 5 lands at 100 + 5 * 10 = 150.
    const QTransform t = FitTransform(QRectF(-5, -10, 10, 20), QRectF(0, 0, 200, 200), 0.0);
    EXPECT_EQ(t.map(QPointF(0, 0)), QPointF(100, 100));
    EXPECT_EQ(t.map(QPointF(0, 10)), QPointF(100, 0));  // y up: the bow at the top
    EXPECT_EQ(t.map(QPointF(5, -10)), QPointF(150, 200));
}

TEST(ShapeDrawing, ShapesOfTheViewArePaintedOthersAreNot)
{
    CShapeList shapes;
    // A filled top-view square, red, and an aft-view profile (y constant), blue.
    CShape& top = shapes.AddNew();
    // The fifth vertex repeats the first, so the outline is closed by its own points.
    for (auto [x, y] : {std::pair{-2.f, -2.f}, {2.f, -2.f}, {2.f, 2.f}, {-2.f, 2.f}, {-2.f, -2.f}})
        top.AddVertex(x, y, 0);
    top.m_crPen = top.m_crFill = Rgb(255, 0, 0);
    top.m_bFilled = true;
    CShape& aft = shapes.AddNew();
    aft.AddVertex(-3, 1, -3);
    aft.AddVertex(3, 1, 3);
    aft.m_bClosed = false;
    CShape& single = shapes.AddNew();
    single.AddVertex(4, 4, 0);
    single.m_bShowVertices = true;

    QImage image(100, 100, QImage::Format_RGB32);
    const QTransform t = FitTransform(QRectF(-5, -5, 10, 10), QRectF(0, 0, 100, 100), 0.0);
    for (int view : {ViewTop, ViewAft}) {
        image.fill(Qt::white);
        // A painter is made for each view and ended before the pixels are read.
        QPainter painter(&image);
        DrawShapes(painter, shapes, view, t);
        painter.end();
        if (view == ViewTop) {
            EXPECT_EQ(image.pixelColor(t.map(QPointF(0, 0)).toPoint()), QColor(255, 0, 0));  // filled
            EXPECT_TRUE(Painted(image, t.map(QPointF(2, 0))));
            EXPECT_FALSE(Painted(image, t.map(QPointF(-3, -3))));  // the aft profile is not in the top view
            EXPECT_FALSE(Painted(image, t.map(QPointF(4, 4))));    // one vertex: nothing, not even a marker
        } else {
            EXPECT_TRUE(Painted(image, t.map(QPointF(0, 0))));  // the profile's middle (x 0, z 0)
            // The profile rises from (-3, -3) to (3, 3), so (-2, 2) would be painted only if the
            // view were mirrored.
            EXPECT_FALSE(Painted(image, t.map(QPointF(-2, 2))));
        }
    }
}

// A pen is drawn in its colour, but white (a drawing's colour 7) in black on the white paper.
TEST(ShapeDrawing, WhitePensAreDrawnInContrastToThePaper)
{
    struct Case {
        ColorRef pen;
        QColor drawn;
    };
    for (const Case& c : {Case{Rgb(255, 255, 255), QColor(Qt::black)}, Case{Rgb(0, 0, 255), QColor(0, 0, 255)},
                          Case{Rgb(0, 0, 0), QColor(Qt::black)}}) {
        CShapeList shapes;
        CShape& line = shapes.AddNew();
        line.AddVertex(-4, 0, 0);
        line.AddVertex(4, 0, 0);
        line.m_bClosed = false;
        line.m_crPen = c.pen;
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        const QTransform t = FitTransform(QRectF(-5, -5, 10, 10), QRectF(0, 0, 100, 100), 0.0);
        QPainter painter(&image);
        DrawShapes(painter, shapes, ViewTop, t);
        painter.end();
        // The line runs along y = 0, so the centre pixel (50, 50) must have the exact pen colour;
        // a near match is not enough.
        EXPECT_EQ(image.pixelColor(t.map(QPointF(0, 0)).toPoint()), c.drawn) << c.pen;
    }
}

TEST(ShapeDrawing, PreviewDrawsTheReferencePoint)
{
    ShapePreview preview;
    preview.resize(200, 160);
    CShapeList shapes;
    shapes.GenerateDefaultOutline(20, 5, Rgb(0, 0, 255));
    preview.setShapes(shapes);
    // The image is not filled here, so the blank corner below also relies on render painting its
    // own background.
    QImage image(preview.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    preview.render(painter, preview.size());
    // An image accepts one active painter at a time, so this one must end before the second
    // begins.
    painter.end();
    const QPointF cog = preview.transform().map(QPointF(0, 0));
    EXPECT_TRUE(Painted(image, cog));
    // The outline is 20 long and centred on the origin, which puts the bow at y = 10.
    const QPointF bow = preview.transform().map(QPointF(0, 10));
    EXPECT_TRUE(Painted(image, bow));
    EXPECT_FALSE(Painted(image, QPointF(2, 2)));  // corner: outside the hull
    preview.setShowCoG(false);
    image.fill(Qt::white);
    QPainter again(&image);
    preview.render(again, preview.size());
    again.end();
    // Device y grows downwards, so this looks four pixels below the reference point, inside the
    // hull and clear of its outline.
    EXPECT_FALSE(Painted(image, cog + QPointF(0, 4)));
}
