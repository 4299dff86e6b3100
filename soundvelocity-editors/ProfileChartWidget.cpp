/*
 * Draws a velocity profile as coloured line segments, on the widget or on a printer page. The
 * setters store their value and request a repaint; paintEvent and Print both go through Paint, so
 * screen and paper share one way of drawing. Paint has ComputeChartGeometry turn the profile into
 * segments in window units and maps those onto the rectangle it is given. Without a profile, or
 * with an empty geometry, just the background is filled.
 */
#include "soundvelocity-editors/ProfileChartWidget.h"

#include <QPainter>
#include <QPrinter>

#include "foundation/misc/ColorPalettes.h"
#include "soundvelocity/ProfileChart.h"

namespace Zel::Svp::ui {

namespace {

QColor SchemeColour(unsigned kind, unsigned scheme)
{
    const COLORREF c = GetDefaultObjectColor(kind, scheme);
    // A COLORREF keeps red in the lowest byte: 0x00804000 gives red 0, green 64, blue 128.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

}  // namespace

CVelocityProfileChartDraw::CVelocityProfileChartDraw(QWidget* parent) : QWidget(parent)
{
    setObjectName("profileChart");
    setMinimumSize(120, 120);
}

CVelocityProfileChartDraw::~CVelocityProfileChartDraw() = default;

void CVelocityProfileChartDraw::SetProfile(const CVelocityProfile* profile)
{
    m_profile = profile;
    update();
}

void CVelocityProfileChartDraw::SetUsePressure(bool usePressure)
{
    m_usePressure = usePressure;
    update();
}

void CVelocityProfileChartDraw::Paint(QPainter& painter, const QRect& rect) const
{
    painter.fillRect(rect, SchemeColour(kChartBackgroundColourKind, m_scheme));
    if (m_profile == nullptr)
        return;
    const ChartGeometry g = ComputeChartGeometry(*m_profile, m_horizontal, m_usePressure);
    if (g.empty)
        return;
    painter.save();
    painter.setClipRect(rect);
    const QRect area = rect.adjusted(5, 5, -5, -5);
    // Window units to the area: the anisotropic mapping of the chart.
    QTransform map;
    // QTransform applies the last call first: a point loses the origin, is scaled, then moves to
    // the area's corner. With extentX 200 and an area 100 wide, originX + 50 lands 25 right of the
    // left edge.
    map.translate(area.left(), area.top());
    map.scale(static_cast<double>(area.width()) / g.extentX, static_cast<double>(area.height()) / g.extentY);
    map.translate(-static_cast<double>(g.originX), -static_cast<double>(g.originY));
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const ChartSegment& s : g.segments) {
        QPen pen(SchemeColour(static_cast<unsigned>(s.colourKind), m_scheme));
        pen.setWidth(2);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.drawLine(map.map(QPointF(s.x1, s.y1)), map.map(QPointF(s.x2, s.y2)));
    }
    painter.restore();
}

bool CVelocityProfileChartDraw::Print(QPrinter& printer) const
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect page = painter.viewport();
    const int side = std::min(page.width(), page.height());
    Paint(painter, QRect(page.left(), page.top(), side, side));
    return painter.end();
}

void CVelocityProfileChartDraw::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Paint(painter, rect());
}

}  // namespace Zel::Svp::ui
