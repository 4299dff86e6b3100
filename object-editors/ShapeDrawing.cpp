/*
 * Projects outline shapes onto one of three view planes and paints them through a transform from
 * object units to pixels. ShapePreview picks that transform in transform(): as long as no fit,
 * wheel step or box drag has happened it fits the content anew on each call, afterwards it follows
 * m_window. The free functions FitWindow, BoxZoom and ZoomStep compute new windows without
 * touching the widget, and WindowTransform turns a window into the pixel map. Setters and mouse
 * handlers change state and call update(); the painting follows in paintEvent() through render().
 */
#include "object-editors/ShapeDrawing.h"

#include <QPainter>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace Zel::ObjectEditors {

using namespace Zel::Objects;

namespace {

// The lowest byte is red: 0x00FF8000 gives red 0, green 128, blue 255.
QColor Colour(ColorRef c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// A pen on the white paper of the previews: white (a drawing's colour 7, "by
// foreground") is drawn black, as CAD programs draw it on a light background.
QColor PenOnPaper(ColorRef c)
{
    const QColor colour = Colour(c);
    return colour == QColor(Qt::white) ? QColor(Qt::black) : colour;
}

Qt::PenStyle PenStyle(int style)
{
    switch (style) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}

}  // namespace

QPointF ProjectVertex(const sVertex& v, int view)
{
    switch (view) {
    case ViewAft: return {v.x, v.z};
    case ViewStarboard: return {v.y, v.z};
    default: return {v.x, v.y};
    }
}

bool ShapeInView(const CShape& shape, int view) { return shape.LiesInView(view); }

void DrawShapes(QPainter& painter, const CShapeList& shapes, int view, const QTransform& toDevice)
{
    for (std::size_t i = 0; i < shapes.GetCount(); ++i) {
        const CShape& shape = shapes.At(i);
        if (shape.GetVertexCount() < 2 || !ShapeInView(shape, view))
            continue;
        // Points are mapped to pixels here instead of by the painter, so the 7-pixel vertex
        // markers below keep their size at every zoom.
        QPolygonF points;
        for (const sVertex& v : shape.Vertices())
            points << toDevice.map(ProjectVertex(v, view));
        painter.save();
        painter.setPen(QPen(PenOnPaper(shape.m_crPen), 0, PenStyle(shape.m_nPenStyle)));
        if (shape.m_bClosed) {
            painter.setBrush(shape.m_bFilled ? QBrush(Colour(shape.m_crFill)) : Qt::NoBrush);
            painter.drawPolygon(points);
        } else {
            painter.drawPolyline(points);
        }
        if (shape.m_bShowVertices) {
            for (const QPointF& p : points)
                painter.fillRect(QRectF(p.x() - 3, p.y() - 3, 7, 7), PenOnPaper(shape.m_crPen));
            // Drawn after the plain markers to cover the one at the same place; an index of -1 or
            // past the end marks nothing.
            if (shape.m_nSelVertex >= 0 && shape.m_nSelVertex < points.size()) {
                const QPointF p = points[shape.m_nSelVertex];
                painter.fillRect(QRectF(p.x() - 3, p.y() - 3, 7, 7), QColor(255, 0, 255));
            }
        }
        painter.restore();
    }
}

QTransform FitTransform(const QRectF& box, const QRectF& area, double margin)
{
    const double w = std::max(box.width(), 1e-6), h = std::max(box.height(), 1e-6);
    const double usableW = area.width() * (1 - 2 * margin), usableH = area.height() * (1 - 2 * margin);
    // The tighter side decides: a 20 x 10 box in a 200 x 200 area with margin 0.1 has 160 usable
    // pixels each way, so min(8, 16) gives 8 pixels per unit.
    const double scale = std::max(1e-9, std::min(usableW / w, usableH / h));
    QTransform t;
    // QTransform applies the last call first: the box centre moves to the origin, is scaled with y
    // flipped, then goes to the middle of the area.
    t.translate(area.center().x(), area.center().y());
    t.scale(scale, -scale);
    t.translate(-box.center().x(), -box.center().y());
    return t;
}

namespace {

bool FitVertices(const std::vector<const CShape*>& shapes, float ca, float cb, int view, PreviewWindow& window)
{
    // Reset before anything else, so a failed fit leaves the default window rather than the
    // previous one.
    window = PreviewWindow{};
    double largest = 0;
    bool any = false;
    for (const CShape* s : shapes)
        for (const sVertex& v : s->Vertices()) {
            const QPointF p = ProjectVertex(v, view);
            largest = std::max(largest, std::hypot(p.x() - ca, p.y() - cb));
            any = true;
        }
    if (!any)
        return false;
    window.centreX = ca;
    window.centreY = cb;
    // This is 0 when every vertex sits on the centre; WindowTransform() then falls back to 50.
    window.radius = 1.05 * largest;
    return true;
}

}  // namespace

bool FitWindow(const CShapeList& shapes, int view, PreviewWindow& window)
{
    std::vector<const CShape*> all;
    for (std::size_t i = 0; i < shapes.GetCount(); ++i)
        all.push_back(&shapes.At(i));
    float a = 0, b = 0;
    if (shapes.GetVertexCount() > 0)
        shapes.GetCentre(a, b, view);
    return FitVertices(all, a, b, view, window);
}

bool FitWindow(const CShape& shape, int view, PreviewWindow& window)
{
    float a = 0, b = 0;
    if (shape.GetVertexCount() > 0)
        shape.GetCentre(a, b, view);
    return FitVertices({&shape}, a, b, view, window);
}

PreviewWindow BoxZoom(const PreviewWindow& window, const QSize& size, QPoint p0, QPoint p1)
{
    const double w = size.width(), h = size.height(), m = std::min(w, h);
    const double r = window.radius;
    PreviewWindow out = window;
    if (m <= 0)
        return out;
    // Pixel offsets from the middle of the control become object units; w and h cancel out,
    // leaving offset * 2r / m. On a 400 x 200 control with radius 50, a drag from (300, 50) to
    // (350, 100) has its middle at (325, 75), so the centre moves by 125 * 100 / 200 = 62.5 in x
    // and by 12.5 in y, up being positive.
    out.centreX += (w / m) * ((((p0.x() + p1.x()) / 2) - size.width() / 2) / w * 2) * r;
    out.centreY += (h / m) * (((size.height() / 2) - ((p0.y() + p1.y()) / 2)) / h * 2) * r;
    const int bw = std::abs(p1.x() - p0.x()), bh = std::abs(p1.y() - p0.y());
    // The longer side of the box is scaled to the shorter side of the control: 50 pixels of 200
    // turn radius 50 into 12.5.
    if (std::min(bw, bh) >= 4)
        out.radius = r * std::max(bw, bh) / m;
    return out;
}

PreviewWindow ZoomStep(const PreviewWindow& window, int delta)
{
    // Steps do not cancel out: radius 50 goes to 55 outwards and then to 49.5 inwards.
    PreviewWindow out = window;
    if (delta < 0)
        out.radius *= 1.1;
    else if (delta > 0)
        out.radius *= 0.9;
    return out;
}

QTransform WindowTransform(const PreviewWindow& window, const QSize& size)
{
    const double r = window.radius > 0 ? window.radius : 50.0;
    const double m = std::max(1, std::min(size.width(), size.height()));
    const double s = m / (2 * r);
    QTransform t;
    t.translate(size.width() / 2.0, size.height() / 2.0);
    t.scale(s, -s);
    t.translate(-window.centreX, -window.centreY);
    return t;
}

ShapePreview::ShapePreview(QWidget* parent) : QWidget(parent)
{
    setObjectName("preview");
    setMinimumSize(240, 180);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void ShapePreview::setShapes(const CShapeList& shapes)
{
    m_shapes = shapes;
    update();
}
void ShapePreview::setNodes(std::vector<PreviewNode> nodes)
{
    m_nodes = std::move(nodes);
    update();
}
void ShapePreview::setView(int view)
{
    // A fixed window keeps its centre and radius across a change of view, so a caller that wants
    // the new plane centred has to fit again.
    m_view = view;
    update();
}
void ShapePreview::setShowCoG(bool on)
{
    m_showCoG = on;
    update();
}
void ShapePreview::setShowNodes(bool on)
{
    m_showNodes = on;
    update();
}

bool ShapePreview::fitToShapes()
{
    // Set even when the fit fails, and nothing in the class clears it: from here on automatic
    // fitting is off.
    m_fixedWindow = true;
    const bool ok = FitWindow(m_shapes, m_view, m_window);
    update();
    return ok;
}

bool ShapePreview::fitToShape(const CShape& shape)
{
    m_fixedWindow = true;
    const bool ok = FitWindow(shape, m_view, m_window);
    update();
    return ok;
}

void ShapePreview::zoomStep(int delta)
{
    m_fixedWindow = true;
    m_window = ZoomStep(m_window, delta);
    update();
}

void ShapePreview::mousePressEvent(QMouseEvent* event)
{
    if (m_zoomBox && event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_start = m_current = event->position().toPoint();
    }
    QWidget::mousePressEvent(event);
}

void ShapePreview::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging) {
        m_current = event->position().toPoint();
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void ShapePreview::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragging) {
        m_dragging = false;
        // A plain click gives an empty box, which only centres the window on that point.
        m_window = BoxZoom(m_window, size(), m_start, event->position().toPoint());
        m_fixedWindow = true;
        update();
    }
    QWidget::mouseReleaseEvent(event);
}

QTransform ShapePreview::transform() const
{
    if (m_fixedWindow)
        return WindowTransform(m_window, size());
    // The window holds the shapes of the view and the reference point.
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    auto include = [&](QPointF p) {
        x0 = std::min(x0, p.x());
        x1 = std::max(x1, p.x());
        y0 = std::min(y0, p.y());
        y1 = std::max(y1, p.y());
    };
    include(QPointF(0, 0));
    for (std::size_t i = 0; i < m_shapes.GetCount(); ++i)
        if (ShapeInView(m_shapes.At(i), m_view))
            for (const sVertex& v : m_shapes.At(i).Vertices())
                include(ProjectVertex(v, m_view));
    if (m_showNodes)
        for (const PreviewNode& n : m_nodes)
            include(ProjectVertex(sVertex{float(n.x), float(n.y), float(n.z)}, m_view));
    QRectF box(QPointF(x0, y0), QPointF(x1, y1));
    // Only a box small both ways is widened, 0 x 0 to 2 x 2; one that is flat in a single
    // direction is handled by the lower limit in FitTransform().
    if (box.width() < 1 && box.height() < 1)
        box.adjust(-1, -1, 1, 1);
    return FitTransform(box, QRectF(QPointF(0, 0), QSizeF(size())));
}

void ShapePreview::render(QPainter& painter, const QSize& size) const
{
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    // transform() uses the widget's own size; the size passed in only bounds the white background,
    // so the two must agree.
    const QTransform t = transform();
    DrawShapes(painter, m_shapes, m_view, t);
    if (m_showCoG) {
        // The reference point as the usual quartered circle.
        const QPointF c = t.map(QPointF(0, 0));
        const QRectF r(c.x() - 6, c.y() - 6, 12, 12);
        painter.save();
        painter.setPen(Qt::black);
        painter.setBrush(Qt::white);
        painter.drawEllipse(r);
        painter.setBrush(Qt::black);
        // Angles count in sixteenths of a degree, anticlockwise from three o'clock: the black
        // quarters are upper right and lower left.
        painter.drawPie(r, 0, 90 * 16);
        painter.drawPie(r, 180 * 16, 90 * 16);
        painter.restore();
    }
    if (m_showNodes) {
        painter.save();
        painter.setPen(Qt::darkGreen);
        for (const PreviewNode& n : m_nodes) {
            const QPointF p = t.map(ProjectVertex(sVertex{float(n.x), float(n.y), float(n.z)}, m_view));
            painter.drawLine(p + QPointF(-4, 0), p + QPointF(4, 0));
            painter.drawLine(p + QPointF(0, -4), p + QPointF(0, 4));
            painter.drawText(p + QPointF(6, -4), QString::fromStdString(n.name));
        }
        painter.restore();
    }
}

void ShapePreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    render(painter, size());
    if (m_dragging) {
        // The rubber band is an overlay of this painting.
        painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(m_start, m_current).normalized());
    }
}

}  // namespace Zel::ObjectEditors
