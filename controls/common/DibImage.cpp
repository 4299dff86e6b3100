/*
 * Converts a Dib to a QImage of the same size and paints it, at its own size or scaled, converting
 * anew on each call; a failed conversion paints nothing.
 */
#include "controls/common/DibImage.h"

#include <QPainter>

#include <cstring>

namespace Zel::Controls {

QImage DibImage(const Dib& dib)
{
    std::vector<std::uint32_t> pixels;
    if (!dib.ToArgb(pixels))
        return {};
    const int width = dib.GetWidth();
    const int height = dib.GetHeight();
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    // Row y starts at pixel y * width of the vector: with a width of 100, row 2 starts at pixel
    // 200. The casts come before the product so that it isn't computed in int, and RGB32 ignores
    // the top byte.
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                    static_cast<std::size_t>(width) * sizeof(std::uint32_t));
    return image;
}

QImage LoadDibImage(const QString& path)
{
    Dib dib;
    if (!dib.ReadFile(path.toStdString()))
        return {};
    return DibImage(dib);
}

void DrawDib(QPainter& painter, const Dib& dib, int x, int y)
{
    const QImage image = DibImage(dib);
    if (!image.isNull())
        painter.drawImage(QPoint(x, y), image);
}

void StretchDrawDib(QPainter& painter, const Dib& dib, int x, int y, int width, int height)
{
    const QImage image = DibImage(dib);
    if (image.isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRect(x, y, width, height), image);
    painter.restore();
}

}  // namespace Zel::Controls
