/*
 * Reads a small bitmap from memory and from disk, draws it into a canvas and compares single
 * pixels. FourColours gives each corner its own colour, so a flipped or mirrored picture shows at
 * once.
 */
#include "controls/common/DibImage.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Zel::Controls;

namespace {

// A 2 x 2 bitmap of 8 bits: bottom row red, green; top row blue, white.
std::vector<std::uint8_t> FourColours()
{
    // The pixels start at 14 + 40 + 16 = 70: two headers and four colours of 4 bytes. The size
    // field of the file header stays 0, and the bitmap has to be read all the same.
    std::vector<std::uint8_t> b = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 14 + 40 + 16, 0, 0, 0,
                                   40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 8, 0};
    // Fills the rest of the second header with zeros, so compression is 0 and only the colour
    // count is left to set.
    b.resize(14 + 40, 0);
    b[14 + 32] = 4;  // colours used
    for (std::uint32_t rgb : {0xFF0000u, 0x00FF00u, 0x0000FFu, 0xFFFFFFu})  // stored blue, green, red, 0
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<std::uint8_t>(i == 3 ? 0 : rgb >> (8 * i)));
    // Rows are padded to 4 bytes, which makes 70 + 8 = 78 bytes in all.
    for (std::uint8_t v : {0, 1, 0, 0, 2, 3, 0, 0})
        b.push_back(v);
    return b;
}

}  // namespace

TEST(DibImage, DrawsAtItsSizeAndStretched)
{
    const auto bytes = FourColours();
    Dib dib;
    ASSERT_TRUE(dib.Read(bytes.data(), bytes.size()));
    std::vector<PaletteEntry> palette;
    ASSERT_TRUE(dib.CreatePalette(palette));
    EXPECT_EQ(palette.size(), 4u);

    QImage canvas(40, 30, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    {
        // The block ends the painter before the canvas is read.
        QPainter painter(&canvas);
        DrawDib(painter, dib, 5, 6);
    }
    EXPECT_EQ(canvas.pixel(5, 6), qRgb(0, 0, 255));    // top left: blue
    EXPECT_EQ(canvas.pixel(6, 6), qRgb(255, 255, 255));
    EXPECT_EQ(canvas.pixel(5, 7), qRgb(255, 0, 0));    // bottom left: red
    EXPECT_EQ(canvas.pixel(6, 7), qRgb(0, 255, 0));
    EXPECT_EQ(canvas.pixel(7, 7), qRgb(0, 0, 0));      // nothing beyond its size
    EXPECT_EQ(canvas.pixel(4, 6), qRgb(0, 0, 0));

    canvas.fill(Qt::black);
    {
        QPainter painter(&canvas);
        // Each pixel of the bitmap covers 20 x 15 of the canvas.
        StretchDrawDib(painter, dib, 0, 0, 40, 30);
        EXPECT_FALSE(painter.testRenderHint(QPainter::SmoothPixmapTransform));  // restored
    }
    // The rectangle is filled; the corners keep their colours.
    EXPECT_EQ(canvas.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(canvas.pixel(39, 0), qRgb(255, 255, 255));
    EXPECT_EQ(canvas.pixel(0, 29), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(39, 29), qRgb(0, 255, 0));
}

TEST(DibImage, LoadsFilesAndRefusesOthers)
{
    QTemporaryDir dir;
    const auto bytes = FourColours();
    QFile good(dir.filePath("Four.bmp"));
    ASSERT_TRUE(good.open(QIODevice::WriteOnly));
    good.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    good.close();
    const QImage image = LoadDibImage(good.fileName());
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(2, 2));
    EXPECT_EQ(image.pixel(1, 0), qRgb(255, 255, 255));

    QFile cut(dir.filePath("Cut.bmp"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // 78 - 3 = 75 bytes leave the bottom row whole but only one byte of the top one. Such a file
    // gives no image at all, not half a picture.
    cut.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size() - 3));
    cut.close();
    EXPECT_TRUE(LoadDibImage(cut.fileName()).isNull());
    EXPECT_TRUE(LoadDibImage(dir.filePath("Missing.bmp")).isNull());

    // A bitmap Qt writes itself reads back the same.
    QImage small(5, 3, QImage::Format_RGB32);
    small.fill(qRgb(10, 20, 30));
    small.setPixel(4, 2, qRgb(200, 100, 50));
    ASSERT_TRUE(small.save(dir.filePath("Qt.bmp"), "BMP"));
    // QImage compares size and format too, so the loaded image has to be RGB32 like small. The odd
    // pixel sits in the last column of the bottom row, where a wrong row order or padding would
    // move it.
    EXPECT_EQ(LoadDibImage(dir.filePath("Qt.bmp")), small);
}
