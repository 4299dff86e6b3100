#pragma once
// Outline drawing with QPainter: each shape in the plane of the view as a
// polygon or polyline in its pen, filled when asked, vertex markers on shapes
// that show them; and the preview control that fits the outline into its
// window (y up) with the reference point (CoG) and the object's nodes.
#include <QWidget>

#include <string>
#include <vector>

#include "objects/outline/Shape.h"

class QPainter;
class QTransform;

namespace Zel::ObjectEditors {

// Projection of a vertex to the view's plane (aft x/z, starboard y/z, top x/y).
QPointF ProjectVertex(const Zel::Objects::sVertex& v, int view);
// Whether a shape lies in the plane of the view.
bool ShapeInView(const Zel::Objects::CShape& shape, int view);
// Draws the shapes in `view` through `toDevice` (object units to pixels), on
// white paper: a white pen is drawn black.
void DrawShapes(QPainter& painter, const Zel::Objects::CShapeList& shapes, int view, const QTransform& toDevice);

struct PreviewNode {
    double x = 0, y = 0, z = 0;
    std::string name;
};

// A y-up transform that fits the box (min/max in object units) into `area`
// with a margin, keeping the aspect ratio; the box centre lands in the middle.
QTransform FitTransform(const QRectF& box, const QRectF& area, double margin = 0.1);

// A view window: its centre in the view's two axes and half the extent shown
// along the shorter side of the control.
struct PreviewWindow {
    double centreX = 0, centreY = 0;
    double radius = 50;
};
// The window of a fit: the centre of the shapes' box and 1.05 times the
// largest distance of a vertex from it; nullopt-like `false` for no vertices.
bool FitWindow(const Zel::Objects::CShapeList& shapes, int view, PreviewWindow& window);
bool FitWindow(const Zel::Objects::CShape& shape, int view, PreviewWindow& window);
// The window after a box drag from p0 to p1 on a control of `size`: the box
// centre becomes the centre; a box narrower than 4 pixels only pans.
PreviewWindow BoxZoom(const PreviewWindow& window, const QSize& size, QPoint p0, QPoint p1);
// One wheel step: out (x1.1) for a negative delta, in (x0.9) for a positive one.
PreviewWindow ZoomStep(const PreviewWindow& window, int delta);
// Object units to pixels for a window on a control of `size` (y up).
QTransform WindowTransform(const PreviewWindow& window, const QSize& size);

class ShapePreview : public QWidget {
    Q_OBJECT
public:
    explicit ShapePreview(QWidget* parent = nullptr);
    void setShapes(const Zel::Objects::CShapeList& shapes);
    void setNodes(std::vector<PreviewNode> nodes);
    void setView(int view);
    void setShowCoG(bool on);
    void setShowNodes(bool on);
    int view() const { return m_view; }
    // Fixed window (the editor): fits, wheel steps and a dragged box move it.
    // Without a fit the control fits the outline by itself.
    bool fitToShapes();
    bool fitToShape(const Zel::Objects::CShape& shape);
    void zoomStep(int delta);
    void setZoomBox(bool on) { m_zoomBox = on; }
    const PreviewWindow& window() const { return m_window; }
    // Object units to pixels of the current fit.
    QTransform transform() const;
    // Draws the preview into any painter of the widget's size.
    void render(QPainter& painter, const QSize& size) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Zel::Objects::CShapeList m_shapes;
    std::vector<PreviewNode> m_nodes;
    int m_view = Zel::Objects::ViewTop;
    bool m_showCoG = true;
    bool m_showNodes = false;
    bool m_fixedWindow = false;
    PreviewWindow m_window;
    bool m_zoomBox = false;
    bool m_dragging = false;
    QPoint m_start, m_current;
};

}  // namespace Zel::ObjectEditors
