#include "canvas/QtCanvas.h"
#include "drawing/QuickDraw.h"
#include "drawing/tests/PictureFixture.h"
#include "tamsora/TestPaths.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// The fixture drawn through the Qt canvas, compared pixel by pixel with the recorded image;
// this build's image is written to the build folder when they differ.
TEST(Picture, FixtureDrawsTheRecordedImage)
{
    const Zel::cad::group root = drawing_test::picture_fixture();
    QImage drawn(400, 300, QImage::Format_ARGB32);
    drawn.fill(Qt::black);
    {
        QPainter p(&drawn);
        Zel::canvas::draw_via_bitmap(p, QRect(0, 0, 400, 300), [&](Zel::canvas::base& c, double w, double h) {
            Zel::cad::draw2d::draw_cad_group(root, c, {0, 0, w, h}, {1, 1, 1, 1}, false);
        });
    }
    const QImage recorded(QString::fromStdString(std::string(TAMSORA_TEST_DATA_DIR) + "/drawing/fixture.png"));
    if (recorded.isNull())
        drawn.save(QString::fromStdString(TamsoraTest::InBuild("fixture.png")));
    ASSERT_FALSE(recorded.isNull());
    ASSERT_EQ(recorded.size(), drawn.size());
    const QImage expected = recorded.convertToFormat(QImage::Format_ARGB32);
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            differing += drawn.pixel(x, y) != expected.pixel(x, y);
    if (differing)
        drawn.save(QString::fromStdString(TamsoraTest::InBuild("fixture.png")));
    EXPECT_EQ(differing, 0);
}

}  // namespace
