#include "drawing/Renderer.h"
#include "drawing/IconImages.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace Zel::cad {

conformal_matrix conformal_matrix::inverse() const
{
    const double det = column_x.x * column_y.y - column_y.x * column_x.y;
    if (det == 0)
        throw std::runtime_error("conformal_matrix::inverse: determinant is 0");
    conformal_matrix inv;
    inv.column_x = {column_y.y / det, -column_x.y / det};
    inv.column_y = {-column_y.x / det, column_x.x / det};
    inv.translation = {-(inv.column_x.x * translation.x + inv.column_y.x * translation.y),
                       -(inv.column_x.y * translation.x + inv.column_y.y * translation.y)};
    return inv;
}

}  // namespace Zel::cad

namespace Zel::cad::draw2d {

namespace {

using cpoint = canvas::point;
using canvas::ring;

constexpr double metres_per_point = 0.00035277778;
const color black{0, 0, 0, 1};

double length(const vertex<double>& v) { return std::hypot(v.x, v.y); }

double squared_distance(const cpoint& a, const cpoint& b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

box2d box_of_points(const cg::area& a, const conformal_matrix* m)
{
    box2d b = box2d::empty();
    for (const cg::area_ring& r : a)
        for (const vertex<double>& p0 : r) {
            const vertex<double> p = m ? (*m)(p0) : p0;
            b.min_x = std::min(b.min_x, p.x);
            b.min_y = std::min(b.min_y, p.y);
            b.max_x = std::max(b.max_x, p.x);
            b.max_y = std::max(b.max_y, p.y);
        }
    return b;
}

cg::area rectangle(double x0, double y0, double x1, double y1)
{
    cg::area a(1);
    a[0].points = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    return a;
}

cpoint turned(double x, double y, double angle)
{
    return {x * std::cos(angle) - y * std::sin(angle), x * std::sin(angle) + y * std::cos(angle)};
}

double fold_half_turn(double angle)
{
    if (angle < -std::numbers::pi / 2)
        angle += std::numbers::pi;
    if (angle > std::numbers::pi / 2)
        angle -= std::numbers::pi;
    return angle;
}

}  // namespace

renderer::renderer(canvas::base& target, const conformal_matrix& m, const cg::area& viewport_shape)
    : canvas_(&target), world_to_canvas_(m), viewport_shape_(viewport_shape)
{
    set_up();
}

renderer::renderer(canvas::base& target, const conformal_matrix& m, double width, double height)
    : canvas_(&target),
      world_to_canvas_(m),
      viewport_shape_(rectangle(-0.0005, -0.0005, width + 0.0005, height + 0.0005))
{
    set_up();
}

renderer::renderer(canvas::subcanvas& target, const conformal_matrix& m)
    : canvas_(&target), world_to_canvas_(m), viewport_shape_(rectangle(0, 0, target.width, target.height))
{
    set_up();
}

void renderer::set_up()
{
    icon_images = find_icon_image;
    if (viewport_shape_.empty())
        throw std::logic_error("cad::renderer: no viewport shape given");
    const conformal_matrix inv = world_to_canvas_.inverse();
    world_bounds_ = box_of_points(viewport_shape_, &inv);
    canvas_bounds_ = box_of_points(viewport_shape_, nullptr);
    const vertex<double> c{(world_bounds_.min_x + world_bounds_.max_x) / 2,
                           (world_bounds_.min_y + world_bounds_.max_y) / 2};
    const vertex<double> a = world_to_canvas_(c);
    const vertex<double> b = world_to_canvas_({c.x + 100, c.y});
    const vertex<double> d{b.x - a.x, b.y - a.y};
    scale_ = length(d) * 0.01;
    rotation_ = std::atan2(d.y, d.x);
}

bool renderer::inside(const vertex<double>& p) const
{
    return world_bounds_.min_x < p.x && p.x < world_bounds_.max_x && world_bounds_.min_y < p.y &&
           p.y < world_bounds_.max_y;
}

bool renderer::meets_viewport(const box2d& b) const
{
    if (b.is_unset())
        return true;
    return b.min_x < world_bounds_.max_x && b.max_x > world_bounds_.min_x && b.min_y < world_bounds_.max_y &&
           b.max_y > world_bounds_.min_y;
}

color renderer::line_colour(const color& c, const primitive& p) const
{
    return line_colour_filter ? line_colour_filter(c, p) : c;
}

float renderer::line_width(double w, const primitive& p) const
{
    const auto f = static_cast<float>(w);
    return line_width_filter ? line_width_filter(f, p) : f;
}

color renderer::fill_colour(const color& c, const primitive& p) const
{
    return fill_colour_filter ? fill_colour_filter(c, p) : c;
}

ring renderer::simplify(const ring& pts) const
{
    ring out;
    if (pts.empty())
        return out;
    out.push_back(pts.front());
    const double min2 = min_point_distance * min_point_distance;
    for (std::size_t i = 1; i + 1 < pts.size(); ++i)
        if (squared_distance(pts[i], out.back()) >= min2)
            out.push_back(pts[i]);
    if (pts.size() > 1 && !(pts.back() == out.back()))
        out.push_back(pts.back());
    return out;
}

bool renderer::descend(const group& g) { return !g.primitive::hidden && meets_viewport(g.bbox); }

void renderer::visit(const line& l)
{
    const std::vector<vertex<double>>& points = l.geometry.vertices;
    if (l.primitive::hidden || points.size() < 2 || !meets_viewport(l.bbox))
        return;
    const box2d& w = world_bounds_;
    if (!l.bbox.is_unset() && l.bbox.min_x >= w.min_x && l.bbox.max_x <= w.max_x && l.bbox.min_y >= w.min_y &&
        l.bbox.max_y <= w.max_y) {
        ring piece;
        for (const vertex<double>& p : points)
            piece.push_back(world_to_canvas_(p));
        draw_line_piece(l, piece);
        return;
    }
    // Liang-Barsky, segment by segment
    std::vector<ring> pieces;
    ring current;
    bool previous_ended_inside = false;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const vertex<double> a = points[i];
        const vertex<double> b = points[i + 1];
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        double t0 = 0;
        double t1 = 1;
        bool visible = true;
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {a.x - w.min_x, w.max_x - a.x, a.y - w.min_y, w.max_y - a.y};
        for (int k = 0; k < 4 && visible; ++k) {
            if (p[k] == 0) {
                if (q[k] < 0)
                    visible = false;
            } else {
                const double r = q[k] / p[k];
                if (p[k] < 0)
                    t0 = std::max(t0, r);
                else
                    t1 = std::min(t1, r);
                if (t0 > t1)
                    visible = false;
            }
        }
        if (!visible) {
            if (!current.empty())
                pieces.push_back(std::move(current));
            current.clear();
            previous_ended_inside = false;
            continue;
        }
        if (!previous_ended_inside && !current.empty()) {
            pieces.push_back(std::move(current));
            current.clear();
        }
        current.push_back(world_to_canvas_({a.x + t0 * dx, a.y + t0 * dy}));
        const bool last = i + 2 == points.size();
        if (t1 < 1 || last)
            current.push_back(world_to_canvas_({a.x + t1 * dx, a.y + t1 * dy}));
        previous_ended_inside = t1 >= 1;
    }
    if (!current.empty())
        pieces.push_back(std::move(current));
    for (const ring& piece : pieces)
        draw_line_piece(l, piece);
}

void renderer::draw_line_piece(const line& l, const ring& raw)
{
    const ring pts = simplify(raw);
    if (pts.size() < 2)
        return;
    canvas_->draw_polyline(pts.data(), pts.data() + pts.size(), line_colour(l.stroke_colour, l),
                           line_width(l.stroke_width, l), l.stroke_style);

    const bool has_icon = !l.image_name.empty() || l.icon_number != -1;
    const bool text_visible = !hide_texts && !l.text_attributes::hidden && !l.text.empty();
    const auto inside_canvas = [&](const cpoint& p) {
        const double m = 0.0003;
        return canvas_bounds_.min_x + m < p.x && p.x < canvas_bounds_.max_x - m && canvas_bounds_.min_y + m < p.y &&
               p.y < canvas_bounds_.max_y - m;
    };
    const auto angle_of = [](const cpoint& a, const cpoint& b) { return std::atan2(b.y - a.y, b.x - a.x); };

    cpoint middle{};
    double middle_angle = 0;
    if ((text_visible && l.label_placement == 0) || l.icon_placement == 0) {
        double total = 0;
        for (std::size_t i = 0; i + 1 < pts.size(); ++i)
            total += std::sqrt(squared_distance(pts[i], pts[i + 1]));
        const double half = total / 2;
        double running = 0;
        std::size_t seg = pts.size() - 2;
        double fraction = 1;
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            const double len = std::sqrt(squared_distance(pts[i], pts[i + 1]));
            running += len;
            if (running > half) {
                seg = i;
                fraction = len > 0 ? 1 - (running - half) / len : 0;
                break;
            }
        }
        middle = {pts[seg].x + fraction * (pts[seg + 1].x - pts[seg].x),
                  pts[seg].y + fraction * (pts[seg + 1].y - pts[seg].y)};
        std::size_t from = seg;
        std::size_t to = seg + 1;
        for (int k = 0; k < 5 && squared_distance(pts[from], pts[to]) < 1e-6; ++k) {
            if (from > 0)
                --from;
            if (to + 1 < pts.size())
                ++to;
        }
        middle_angle = angle_of(pts[from], pts[to]);
    }
    if (has_icon) {
        if (l.icon_placement == 0)
            draw_icon(l, middle, middle_angle);
        else if (l.icon_placement == 1 && inside_canvas(pts.front()))
            draw_icon(l, pts.front(), angle_of(pts[0], pts[1]));
        else if (l.icon_placement == 2 && inside_canvas(pts.back()))
            draw_icon(l, pts.back(), angle_of(pts[pts.size() - 2], pts.back()));
    }
    if (!text_visible)
        return;
    if (l.label_placement == 0) {
        draw_label(l, middle, fold_half_turn(middle_angle), l);
    } else if (l.label_placement == 1 && inside_canvas(pts.front())) {
        text_attributes t = l;
        t.alignment = 9;
        draw_label(t, pts.front(), fold_half_turn(angle_of(pts[0], pts[1])), l);
    } else if (l.label_placement == 2 && inside_canvas(pts.back())) {
        text_attributes t = l;
        t.alignment = 11;
        draw_label(t, pts.back(), fold_half_turn(angle_of(pts[pts.size() - 2], pts.back())), l);
    }
}

void renderer::visit(const area& a)
{
    if (a.primitive::hidden || a.geometry.empty())
        return;
    cg::area mapped;
    for (const cg::area_ring& r : a.geometry) {
        ring pts;
        for (const vertex<double>& p : r)
            pts.push_back(world_to_canvas_(p));
        cg::area_ring out;
        out.points = simplify(pts);
        out.inner = r.inner;
        mapped.push_back(std::move(out));
    }
    const cg::area visible = cg::intersect_areas(mapped, viewport_shape_);
    const color fill = fill_colour(a.fill_colour, a);
    if (fill.alpha > 0)
        canvas_->fill_area(visible, fill);
    const float width = line_width(a.stroke_width, a);
    if (width > 0) {
        canvas::ring_list rings;
        for (const cg::area_ring& r : visible)
            rings.push_back(r.points);
        canvas_->draw_rings(rings, line_colour(a.stroke_colour, a), width, a.stroke_style);
    }
    const bool has_icon = !a.image_name.empty() || a.icon_number != -1;
    const bool text_visible = !hide_texts && !a.text_attributes::hidden && !a.text.empty();
    if (!visible.empty() && !visible.front().empty() && (has_icon || text_visible)) {
        const cpoint c = ring_centroid(visible.front().points);
        const double angle = a.text_attributes::angle_follows_map ? rotation_ : 0;
        draw_icon(a, c, angle);
        draw_label_beside_icon(a, a, c, angle, a);
    }
}

void renderer::visit(const circle& c)
{
    if (c.primitive::hidden || !meets_viewport(c.bbox))
        return;
    const geom::arc& turn = c.geometry;
    const double w = 2 * turn.radius * length(world_to_canvas_.column_x);
    const double h = 2 * turn.radius * length(world_to_canvas_.column_y);
    if (w > 0.0001 && h > 0.0001)
        canvas_->draw_arc(world_to_canvas_(turn.centre), w, h, 0, 2 * std::numbers::pi, line_colour(c.stroke_colour, c),
                          line_width(c.stroke_width, c), 0, 0);
}

void renderer::visit(const triangle_mesh& m)
{
    if (m.primitive::hidden)
        return;
    const cg::mesh3d& mesh = m.geometry;
    if (!draw_mesh_triangles) {
        std::optional<cpoint> last;
        const double limit = 4 * min_point_distance * min_point_distance;
        for (const auto& v : mesh.vertices) {
            if (!inside({v.x, v.y}))
                continue;
            const cpoint p = world_to_canvas_({v.x, v.y});
            if (last && squared_distance(p, *last) < limit)
                continue;
            canvas_->fill_ellipse(p, 0.0006, 0.0006, m.colour, 0);
            last = p;
        }
        return;
    }
    const bool shade = !m.colour_ramp.empty() && canvas_->capability_2();
    const box2d& w = world_bounds_;
    for (const auto& t : mesh.triangles) {
        if (t[0] >= mesh.vertices.size() || t[1] >= mesh.vertices.size() || t[2] >= mesh.vertices.size())
            continue;
        const auto& a = mesh.vertices[t[0]];
        const auto& b = mesh.vertices[t[1]];
        const auto& c = mesh.vertices[t[2]];
        bool keep;
        if (cull_triangles_by_box) {
            const box2d tb{std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::max({a.x, b.x, c.x}),
                           std::max({a.y, b.y, c.y})};
            const bool within =
                tb.min_x >= w.min_x && tb.max_x <= w.max_x && tb.min_y >= w.min_y && tb.max_y <= w.max_y;
            const bool overlaps = tb.min_x < w.max_x && tb.max_x > w.min_x && tb.min_y < w.max_y && tb.max_y > w.min_y;
            keep = within || overlaps;
        } else {
            keep = inside({a.x, a.y}) || inside({b.x, b.y}) || inside({c.x, c.y});
        }
        if (!keep)
            continue;
        const cpoint corners[3] = {world_to_canvas_({a.x, a.y}), world_to_canvas_({b.x, b.y}),
                                   world_to_canvas_({c.x, c.y})};
        if (shade) {
            const std::vector<color> colours = {m.colour_ramp.at(static_cast<float>(a.z)),
                                                m.colour_ramp.at(static_cast<float>(b.z)),
                                                m.colour_ramp.at(static_cast<float>(c.z))};
            canvas_->fill_shaded_triangle(corners, corners + 3, colours);
        } else {
            canvas_->draw_polygon(corners, corners + 3, m.colour, 0.0003f, 0);
        }
    }
}

void renderer::visit(const point& p)
{
    if (p.primitive::hidden || !inside(p.geometry))
        return;
    const cpoint at = world_to_canvas_(p.geometry);
    const double angle = p.text_attributes::angle_follows_map ? rotation_ : 0;
    draw_icon(p, at, angle);
    draw_label_beside_icon(p, p, at, angle, p);
}

void renderer::visit(const text_label& t)
{
    if (t.primitive::hidden || !inside(t.geometry))
        return;
    draw_label(t, world_to_canvas_(t.geometry), t.angle_follows_map ? rotation_ : 0, t);
}

void renderer::visit(const icon_predefined& i)
{
    if (i.primitive::hidden || !inside(i.geometry))
        return;
    const cpoint p = world_to_canvas_(i.geometry);
    const color c = i.colour.alpha > 0 ? i.colour : black;
    const float width = line_width(0.0003, i);
    const color fill = fill_colour(c, i);
    const color outline = line_colour(c, i);
    const double angle = i.angle + (i.follows_map ? rotation_ : 0);
    if (angle != 0) {
        canvas::rotate_adapter turned_canvas(*canvas_, p, angle);
        shapes::symbol(turned_canvas, i.icon_number, p, fill, outline, width, true);
    } else {
        shapes::symbol(*canvas_, i.icon_number, p, fill, outline, width, true);
    }
}

void renderer::draw_icon(const icon_attributes& icon, const cpoint& p, double angle)
{
    if (!icon.image_name.empty()) {
        const canvas::pattern image = icon_images ? icon_images(icon.image_name, *canvas_) : nullptr;
        if (!image)
            return;
        canvas_->draw_subcanvas(p, image, canvas::affine{});
    }
    if (icon.icon_number == -1)
        return;
    const color c = icon.colour.alpha > 0 ? icon.colour : black;
    canvas::rotate_adapter turned_canvas(*canvas_, p, angle);
    shapes::symbol(turned_canvas, icon.icon_number, p, c, c, 0.0003, false);
}

void renderer::draw_label(const text_attributes& text, const cpoint& p, double angle, const primitive& owner)
{
    if (hide_texts || text.hidden || text.text.empty())
        return;
    const cpoint o = turned(text.offset_x, text.offset_y, rotation_);
    const cpoint at{p.x + o.x, p.y + o.y};
    const color c = text_colour_filter ? text_colour_filter(text.colour, owner) : text.colour;
    const float text_angle = static_cast<float>(angle) + text.angle;
    if (!(text.map_height > 0)) {
        canvas_->draw_rotated_text(at, text_angle, text.text, c, text.font, text.alignment);
        return;
    }
    const double height = scale_ * text.map_height;
    if (height <= 0.0005)
        return;
    canvas::font f = text.font;
    f.size = static_cast<float>(height / metres_per_point);
    canvas_->draw_rotated_text(at, text_angle, text.text, c, f, text.alignment);
}

void renderer::draw_label_beside_icon(const text_attributes& text, const icon_attributes& icon, cpoint p, double angle,
                                      const primitive& owner)
{
    if (!icon.image_name.empty() && icon.label_beside_icon && icon_images) {
        if (const canvas::pattern image = icon_images(icon.image_name, *canvas_)) {
            const double w = image->width;
            const double h = image->height;
            const double ax = image->origin_x;
            const double ay = image->origin_y;
            switch (text.alignment) {
            case 0:
            case 3:
            case 6:
            case 9: p.x += (w - ax) + label_gap; break;
            case 2:
            case 5:
            case 8:
            case 11: p.x -= ax + label_gap; break;
            case 1: p.y += (h - ay) + label_gap; break;
            case 10: p.y -= ay + label_gap; break;
            default: break;
            }
        }
    }
    draw_label(text, p, angle, owner);
}

void renderer::visit(const point_cloud& cloud)
{
    if (cloud.primitive::hidden)
        return;
    const double b = cloud.map_size > 0 ? cloud.map_size * scale_ : cloud.point_size * 0.00035277777;
    const double d = b / 0.001;
    const canvas::font main_font{0, 0, static_cast<float>(b / metres_per_point)};
    const canvas::font decimals_font{0, 0, static_cast<float>(0.8 * b / metres_per_point)};
    const double v = value_label_angle;
    const cpoint integer_offset = turned(-0.025 * d * 0.001, 0, v);
    const cpoint decimals_offset = turned(0.07 * d * 0.001, 0, v);
    const cpoint underscore_offset = turned(-0.03 * d * 0.001, 0.015 * d * 0.001, v);
    bool labels = true;
    int decimals = value_decimals;
    for (const auto& [tag, value] : cloud.int_properties) {
        if (tag == 1021)
            labels = false;
        if (tag == 1024)
            decimals = value;
    }
    std::optional<cpoint> last_dot;
    std::optional<cpoint> last_label;
    const double dot_limit = 4 * min_point_distance * min_point_distance;
    for (const auto& q : cloud.geometry) {
        if (!inside({q.x, q.y}))
            continue;
        const cpoint p = world_to_canvas_({q.x, q.y});
        if (last_dot && squared_distance(p, *last_dot) < dot_limit)
            continue;
        last_dot = p;
        const color c = cloud.colour_ramp.empty() ? cloud.colour : cloud.colour_ramp.at(q.z);
        if (!labels) {
            canvas_->fill_ellipse(p, 0.0006, 0.0006, c, 0);
            continue;
        }
        if (last_label && squared_distance(p, *last_label) < 2.5e-5)
            continue;
        canvas_->fill_ellipse(p, 0.0006, 0.0006, c, 0);
        const value_label_text t = format_value_label(q.z, decimals, value_sign_mode);
        canvas_->draw_rotated_text({p.x + integer_offset.x, p.y + integer_offset.y}, v, t.integer_part, c, main_font,
                                   8);
        if (!t.decimals.empty())
            canvas_->draw_rotated_text({p.x + decimals_offset.x, p.y + decimals_offset.y}, v, t.decimals, c,
                                       decimals_font, 3);
        if (t.underscore)
            canvas_->draw_rotated_text({p.x + underscore_offset.x, p.y + underscore_offset.y}, v, u"_", c, main_font,
                                       8);
        last_label = p;
    }
}

value_label_text format_value_label(float z, int decimals, int sign_mode)
{
    decimals = std::clamp(decimals, 0, 9);
    long long power = 1;
    for (int i = 0; i < decimals; ++i)
        power *= 10;
    // Rounded to the shown decimals, as the soundings of drawing exports are.
    const auto scaled = static_cast<long long>(std::llround(std::fabs(static_cast<double>(z)) * power));
    value_label_text out;
    std::string digits = std::to_string(scaled / power);
    if (sign_mode == 0 && z < 0)
        digits = "-" + digits;
    else if (sign_mode == 1)
        digits = (z >= 0 ? "+" : "-") + digits;
    out.integer_part.assign(digits.begin(), digits.end());
    if (decimals > 0) {
        std::string frac = std::to_string(scaled % power);
        frac.insert(0, static_cast<std::size_t>(decimals) - frac.size(), '0');
        out.decimals.assign(frac.begin(), frac.end());
    }
    out.underscore = sign_mode == 2 && z > 0;
    return out;
}

vertex<double> ring_centroid(const std::vector<vertex<double>>& r)
{
    if (r.size() < 3)
        return {0, 0};
    double x0 = r[0].x, y0 = r[0].y, x1 = x0, y1 = y0;
    for (const auto& p : r) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    const double w = x1 - x0;
    const double h = y1 - y0;
    if (w == 0 || h == 0)
        return {(x0 + x1) / 2, (y0 + y1) / 2};
    double sum_a = 0, sum_x = 0, sum_y = 0;
    for (std::size_t i = 0; i < r.size(); ++i) {
        const auto& p = r[i];
        const auto& q = r[(i + 1) % r.size()];
        const double u0 = (p.x - x0) / w, v0 = (p.y - y0) / h, u1 = (q.x - x0) / w, v1 = (q.y - y0) / h;
        const double cross = u0 * v1 - u1 * v0;
        sum_a += cross;
        sum_x += (u0 + u1) * cross;
        sum_y += (v0 + v1) * cross;
    }
    if (sum_a == 0)
        return r[0];
    return {x0 + sum_x / (3 * sum_a) * w, y0 + sum_y / (3 * sum_a) * h};
}

namespace shapes {

void box_outline(canvas::base& c, const cpoint& p0, const cpoint& p1, const color& colour, double width)
{
    const cpoint pts[4] = {{p0.x, p0.y}, {p1.x, p0.y}, {p1.x, p1.y}, {p0.x, p1.y}};
    c.draw_polygon(pts, pts + 4, colour, width, 0);
}

void fill_box(canvas::base& c, const cpoint& p0, const cpoint& p1, const color& colour)
{
    const cpoint pts[4] = {{p0.x, p0.y}, {p1.x, p0.y}, {p1.x, p1.y}, {p0.x, p1.y}};
    c.fill_polygon(pts, pts + 4, colour);
}

void cross(canvas::base& c, const cpoint& m, double a, const color& colour, double width, double t)
{
    const double s = std::sin(t), k = std::cos(t);
    const cpoint first[2] = {{m.x - a * s, m.y - a * k}, {m.x + a * s, m.y + a * k}};
    const cpoint second[2] = {{m.x - a * k, m.y + a * s}, {m.x + a * k, m.y - a * s}};
    c.draw_polyline(first, first + 2, colour, width, 0);
    c.draw_polyline(second, second + 2, colour, width, 0);
}

void arrow(canvas::base& c, const cpoint& m, double a, const color& colour, double width, double t)
{
    const cpoint u{std::sin(t), -std::cos(t)};
    const cpoint tip{m.x + a * u.x, m.y + a * u.y};
    const cpoint shaft[2] = {tip, {m.x - a * u.x, m.y - a * u.y}};
    c.draw_polyline(shaft, shaft + 2, colour, width, 0);
    for (const double f : {3.661592653589793 - t, 3.661592653589793 - t - 1.04}) {
        const cpoint head[2] = {tip, {tip.x - a / 4 * std::sin(f), tip.y - a / 4 * std::cos(f)}};
        c.draw_polyline(head, head + 2, colour, width, 0);
    }
}

void symbol(canvas::base& c, int number, const cpoint& p, const color& fill, const color& outline, double width,
            bool predefined)
{
    switch (number) {
    case 0: c.fill_ellipse(p, 0.00054, 0.00054, fill, 0); break;
    case 1: c.fill_ellipse(p, 0.0018, 0.0018, fill, 0); break;
    case 2: c.draw_ellipse(p, 0.0018, 0.0018, outline, width, 0, 0); break;
    case 3: fill_box(c, {p.x - 0.0009, p.y - 0.0009}, {p.x + 0.0009, p.y + 0.0009}, fill); break;
    case 4: box_outline(c, {p.x - 0.0009, p.y - 0.0009}, {p.x + 0.0009, p.y + 0.0009}, outline, width); break;
    case 5: cross(c, p, 0.00126, outline, width, 0); break;
    case 6: cross(c, p, 0.00126, outline, width, std::numbers::pi / 4); break;
    case 7:
        if (predefined) {
            arrow(c, p, 0.0036, outline, width, std::numbers::pi / 2);
        } else {
            const cpoint pts[3] = {{p.x - 0.0036, p.y + 0.00216}, p, {p.x - 0.0036, p.y - 0.00216}};
            c.draw_polyline(pts, pts + 3, outline, width, 0);
        }
        break;
    case 8:
        if (predefined) {
            arrow(c, p, 0.0036, outline, width, 3 * std::numbers::pi / 2);
        } else {
            const cpoint pts[3] = {{p.x + 0.0036, p.y + 0.00216}, p, {p.x + 0.0036, p.y - 0.00216}};
            c.draw_polyline(pts, pts + 3, outline, width, 0);
        }
        break;
    default: c.fill_ellipse(p, 0.0006, 0.0006, fill, 0); break;
    }
}

}  // namespace shapes

}  // namespace Zel::cad::draw2d
