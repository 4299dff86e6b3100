/*
 * Turns pen, move and line calls into QPainter calls, keeping the current point itself because
 * QPainter has none.
 */
#include "canvas/TerrainPlotDevice.h"

#include <QPaintDevice>
#include <QPen>

namespace Zel::canvas {

void TerrainPlotDevice::SetPen(std::uint32_t colour)
{
    // Red is the lowest byte: 0x00FF0000 gives pure blue.
    QPen pen(QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                    static_cast<int>((colour >> 16) & 0xFF)));
    pen.setWidth(0);
    pen.setStyle(Qt::SolidLine);
    m_painter.setPen(pen);
}

void TerrainPlotDevice::LineTo(int x, int y)
{
    // The end becomes the next start, so successive calls join up.
    const QPoint to(x, y);
    m_painter.drawLine(m_at, to);
    m_at = to;
}

void TerrainPlotDevice::Rect(int& left, int& top, int& right, int& bottom) const
{
    left = top = 0;
    const QPaintDevice* device = m_painter.device();
    right = device ? device->width() : 0;
    bottom = device ? device->height() : 0;
}

}  // namespace Zel::canvas
