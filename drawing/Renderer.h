#pragma once
// Draws a draw2d tree onto a canvas: maps the world to the canvas, keeps what falls inside
// the viewport, thins geometry, and draws symbols, icons and labels.

#include "drawing/Canvas.h"
#include "drawing/Draw2d.h"

#include <functional>
#include <optional>

namespace Zel::cad {

// canvas point = x column_x + y column_y + translation
struct conformal_matrix {
    vertex<double> column_x{1, 0};
    vertex<double> column_y{0, 1};
    vertex<double> translation{0, 0};

    vertex<double> operator()(const vertex<double>& p) const
    {
        return {p.x * column_x.x + p.y * column_y.x + translation.x,
                p.x * column_x.y + p.y * column_y.y + translation.y};
    }
    // Throws std::runtime_error "conformal_matrix::inverse: determinant is 0".
    conformal_matrix inverse() const;
};

}  // namespace Zel::cad

namespace Zel::cad::draw2d {

class renderer : public visitor {
public:
    using colour_filter = color (*)(const color&, const primitive&);
    using width_filter = float (*)(float, const primitive&);
    // Finds the icon image of a name for a canvas; null when there is none (default: the icon cache).
    using icon_image_source = std::function<canvas::pattern(const std::string&, canvas::base&)>;

    renderer(canvas::base& target, const conformal_matrix& m, const cg::area& viewport_shape);
    renderer(canvas::base& target, const conformal_matrix& m, double width, double height);
    renderer(canvas::subcanvas& target, const conformal_matrix& m);

    void visit(const triangle_mesh& m) override;
    void visit(const text_label& t) override;
    void visit(const point_cloud& c) override;
    void visit(const icon_predefined& i) override;
    void visit(const area& a) override;
    void visit(const circle& c) override;
    void visit(const line& l) override;
    void visit(const point& p) override;
    bool descend(const group& g) override;

    // Symbol and icon drawing, usable on their own.
    void draw_icon(const icon_attributes& icon, const canvas::point& p, double angle);
    void draw_label(const text_attributes& text, const canvas::point& p, double angle, const primitive& owner);

    colour_filter line_colour_filter = nullptr;
    width_filter line_width_filter = nullptr;
    colour_filter fill_colour_filter = nullptr;
    colour_filter text_colour_filter = nullptr;
    icon_image_source icon_images;

    double min_point_distance = 0.0003;
    bool draw_mesh_triangles = true;
    double label_gap = 0.001;
    bool cull_triangles_by_box = true;
    bool hide_texts = false;
    int value_decimals = 1;
    double value_label_angle = 0;
    int value_sign_mode = 2;

    const box2d& world_bounds() const { return world_bounds_; }
    const box2d& canvas_bounds() const { return canvas_bounds_; }
    double scale() const { return scale_; }
    double rotation() const { return rotation_; }

private:
    void set_up();
    bool inside(const vertex<double>& p) const;
    bool meets_viewport(const box2d& b) const;
    canvas::ring simplify(const canvas::ring& pts) const;
    void draw_line_piece(const line& l, const canvas::ring& piece);
    void draw_label_beside_icon(const text_attributes& text, const icon_attributes& icon, canvas::point p, double angle,
                                const primitive& owner);
    color line_colour(const color& c, const primitive& p) const;
    float line_width(double w, const primitive& p) const;
    color fill_colour(const color& c, const primitive& p) const;

    canvas::base* canvas_;
    conformal_matrix world_to_canvas_;
    cg::area viewport_shape_;
    box2d world_bounds_;
    box2d canvas_bounds_;
    double scale_ = 1;
    double rotation_ = 0;
};

// Area centroid of a closed ring (normalised to its box for precision).
vertex<double> ring_centroid(const std::vector<vertex<double>>& ring);

// Shape routines of the symbols.
namespace shapes {
void box_outline(canvas::base& c, const canvas::point& p0, const canvas::point& p1, const color& colour, double width);
void fill_box(canvas::base& c, const canvas::point& p0, const canvas::point& p1, const color& colour);
void cross(canvas::base& c, const canvas::point& centre, double half, const color& colour, double width, double angle);
void arrow(canvas::base& c, const canvas::point& centre, double half, const color& colour, double width,
           double bearing);
// The figure of a symbol number; `predefined` selects the arrows of the predefined icons.
void symbol(canvas::base& c, int number, const canvas::point& p, const color& fill, const color& outline, double width,
            bool predefined);
}  // namespace shapes

// The figures of a point cloud's value label: integer part with its sign and the decimals.
struct value_label_text {
    std::u16string integer_part;
    std::u16string decimals;  // empty for no decimals
    bool underscore = false;
};
value_label_text format_value_label(float z, int decimals, int sign_mode);

}  // namespace Zel::cad::draw2d
