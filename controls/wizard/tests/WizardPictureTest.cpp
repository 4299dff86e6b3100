/*
 * Paints the picture widget into a white image and reads single pixels to tell what it covered:
 * its whole area in one colour when no image loads, just the image's own size, or everything when
 * stretched.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "controls/wizard/WizardPicture.h"

using namespace Zel::Controls;

namespace {

QImage Render(WizardPicture& picture)
{
    QImage out(picture.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    // DrawChildren alone leaves out the window background, so pixels the widget does not paint
    // itself stay white for the tests to see.
    picture.render(&out, QPoint(), QRegion(), QWidget::DrawChildren);
    return out;
}

}  // namespace

TEST(WizardPicture, MissingOrUnreadableFileShowsTheDesktopColour)
{
    QTemporaryDir dir;
    QFile bad(dir.filePath("Bad.bmp"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a bitmap");
    bad.close();
    for (const char* name : {"Missing.bmp", "Bad.bmp"}) {
        WizardPicture picture;
        picture.resize(20, 10);
        picture.setFolder(dir.path());
        picture.setBitmap(name, false);
        EXPECT_FALSE(picture.hasImage()) << name;
        const QImage out = Render(picture);
        EXPECT_EQ(out.pixelColor(0, 0), out.pixelColor(19, 9)) << name;
        EXPECT_NE(out.pixelColor(0, 0), QColor(Qt::white)) << name;
    }
}

TEST(WizardPicture, ImageAtItsOwnSizeOrStretched)
{
    QTemporaryDir dir;
    QImage small(4, 4, QImage::Format_RGB32);
    small.fill(Qt::red);
    ASSERT_TRUE(small.save(dir.filePath("Cutter.bmp"), "BMP"));

    WizardPicture picture;
    picture.resize(10, 10);
    picture.setFolder(dir.path());
    picture.setBitmap("Cutter.bmp", false);
    ASSERT_TRUE(picture.hasImage());
    EXPECT_EQ(picture.path(), dir.filePath("Cutter.bmp"));
    QImage out = Render(picture);
    // The image covers 4 x 4 of the 10 x 10 widget, so (1, 1) falls inside it and (8, 8) outside.
    EXPECT_EQ(out.pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(out.pixelColor(8, 8), QColor(Qt::white));  // the rest stays as it was

    // The name is the same and only the flag differs; that alone must change the drawing.
    picture.setBitmap("Cutter.bmp", true);
    out = Render(picture);
    EXPECT_EQ(out.pixelColor(8, 8), QColor(Qt::red));
}
