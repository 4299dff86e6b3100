#pragma once
// The canvas on a QPainter. Canvas metres become device pixels through the resolution;
// y grows downwards and rotations turn clockwise on the screen, as the canvas interface says.

#include "drawing/Canvas.h"

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <functional>
#include <memory>

class QPaintDevice;
class QPainterPath;
class QRect;

namespace Zel::canvas {

class qt_canvas : public virtual base {
public:
    // Draws on a painter of the caller; its transform is restored when the canvas goes.
    qt_canvas(QPainter& painter, double resolution_x, double resolution_y);
    // Draws on a paint device (a QImage, say) through a painter of its own.
    qt_canvas(QPaintDevice& device, double resolution_x, double resolution_y);
    ~qt_canvas() override;
    qt_canvas(const qt_canvas&) = delete;
    qt_canvas& operator=(const qt_canvas&) = delete;

    std::shared_ptr<subcanvas> create_subcanvas(double width, double height) override;
    bool capability_1() const override { return true; }
    bool capability_2() const override { return true; }
    bool capability_3() const override { return true; }
    bool capability_4() const override { return true; }
    bool capability_5() const override { return true; }

    void fill_clip_with_pattern(const pattern& p) override;
    void clear(const color& c) override;
    void draw_subcanvas(const point& position, const pattern& sub, const affine& m) override;
    void draw_polyline(const point* first, const point* last, const color& c, double width, int dash) override;
    void draw_polygon(const point* first, const point* last, const color& c, double width, int dash) override;
    void fill_polygon(const point* first, const point* last, const color& c) override;
    void fill_polygon_with_pattern(const point* first, const point* last, const pattern& p) override;
    void fill_shaded_triangle(const point* first, const point* last, const std::vector<color>& colours) override;
    void draw_ellipse(const point& centre, double width, double height, const color& c, double line_width, int dash,
                      double rotation) override;
    void fill_ellipse(const point& centre, double width, double height, const color& c, double rotation) override;
    void fill_ellipse_with_pattern(const point& centre, double width, double height, const pattern& p,
                                   double rotation) override;
    void draw_arc(const point& centre, double width, double height, double start, double end, const color& c,
                  double line_width, int dash, double rotation) override;
    void fill_pie(const point& centre, double width, double height, double start, double end, const color& c,
                  double rotation) override;
    void draw_rings(const ring_list& rings, const color& c, double width, int dash) override;
    void fill_rings(const ring* first, const ring* last, const color& c) override;
    void fill_area(const cg::area& a, const color& c) override;
    void fill_rings_with_pattern(const ring* first, const ring* last, const pattern& p) override;
    void fill_area_with_pattern(const cg::area&, const pattern&) override {}
    void draw_text(const point& position, const std::u16string& text, const color& c, const font& f,
                   int alignment) override;
    void draw_rotated_text(const point& position, double rotation, const std::u16string& text, const color& c,
                           const font& f, int alignment) override;
    double text_width(const std::u16string& text, const font& f) override;
    double text_ascent(const font& f) override;
    double text_descent(const font& f) override;
    double text_size(const font& f) override;
    double text_line_height(const font& f) override;
    void draw_image(const point& position, double width, double height, double rotation,
                    const bitmap_i<argb_premultiplied_pixel>& image) override;
    void draw_image(const point& position, const bitmap_i<argb_premultiplied_pixel>& image) override;
    void draw_image(const point& position, double width, double height, double rotation,
                    const bitmap_i<rgba_pixel>& image) override;
    void draw_image(const point& position, const bitmap_i<rgba_pixel>& image) override;
    void draw_image(const point& position, double width, double height, double rotation,
                    const bitmap_i<rgb_pixel>& image) override;
    void draw_image(const point& position, const bitmap_i<rgb_pixel>& image) override;
    void draw_image(const point& position, double width, double height, double rotation,
                    const bitmap_i<indexed_pixel>& image) override;
    void draw_image(const point& position, const bitmap_i<indexed_pixel>& image) override;

private:
    void draw_scaled(const point& position, double width, double height, double rotation, const QImage& image);
    void draw_at(const point& position, const QImage& image, double resolution_x, double resolution_y);

public:
    QPainter& painter() { return *painter_; }

protected:
    qt_canvas() = default;
    void attach(QPaintDevice& device, double resolution_x, double resolution_y);

private:
    QPointF px(const point& p) const;
    QPolygonF polygon(const point* first, const point* last) const;
    QPainterPath rings_path(const ring* first, const ring* last) const;
    QPainterPath outline_minus_holes(const ring* first, const ring* last) const;
    QPen pen(const color& c, double width, int dash) const;
    struct qt_arc {
        QRectF box;
        int start;
        int span;
    };
    // Saves the painter and turns it about the centre; the caller restores it.
    qt_arc arc_at(const point& centre, double width, double height, double start, double end, double rotation);
    QBrush pattern_brush(const pattern& p) const;
    void set_up();

    std::unique_ptr<QPainter> own_painter_;
    QPainter* painter_ = nullptr;
    QTransform base_transform_;
};

// A sub-canvas: a transparent ARGB image of its own, drawn on through a qt_canvas.
struct subcanvas_image {
    QImage image;
};

class qt_subcanvas : private subcanvas_image, public subcanvas, public qt_canvas {
public:
    qt_subcanvas(double width, double height, std::pair<double, double> resolution);
    const QImage& picture() const { return image; }
};

QColor to_qcolor(const color& c);

// Draws a scene into an ARGB bitmap at 3000 pixels per metre, then copies the bitmap onto
// the painter at the target rectangle (device pixels). `scene` gets the canvas and its size in metres.
void draw_via_bitmap(QPainter& target, const QRect& rectangle,
                     const std::function<void(base& canvas, double width, double height)>& scene);

}  // namespace Zel::canvas
