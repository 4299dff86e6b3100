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
// Draws the shapes in `view` through `toDevice` (object units to pixels).
void DrawShapes(QPainter& painter, const Zel::Objects::CShapeList& shapes, int view, const QTransform& toDevice);

struct PreviewNode {
    double x = 0, y = 0, z = 0;
    std::string name;
};

// A y-up transform that fits the box (min/max in object units) into `area`
// with a margin, keeping the aspect ratio; the box centre lands in the middle.
QTransform FitTransform(const QRectF& box, const QRectF& area, double margin = 0.1);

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
    // Object units to pixels of the current fit.
    QTransform transform() const;
    // Draws the preview into any painter of the widget's size.
    void render(QPainter& painter, const QSize& size) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Zel::Objects::CShapeList m_shapes;
    std::vector<PreviewNode> m_nodes;
    int m_view = Zel::Objects::ViewTop;
    bool m_showCoG = true;
    bool m_showNodes = false;
};

}  // namespace Zel::ObjectEditors
