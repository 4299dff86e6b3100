#pragma once
// The drawing target of terrain-project plots on a QPainter: the pen colours of the project's
// pen table as cosmetic solid pens, moves and lines in pixels.
#include "terrain/TMProjectFile.h"

#include <QPainter>
#include <QPoint>

namespace Zel::canvas {

class TerrainPlotDevice : public terrain::ITMPlotDevice {
public:
    explicit TerrainPlotDevice(QPainter& painter) : m_painter(painter) {}

    // 0x00BBGGRR
    void SetPen(std::uint32_t colour) override;
    void MoveTo(int x, int y) override { m_at = QPoint(x, y); }
    void LineTo(int x, int y) override;
    void Rect(int& left, int& top, int& right, int& bottom) const override;

private:
    QPainter& m_painter;
    QPoint m_at;
};

}  // namespace Zel::canvas
