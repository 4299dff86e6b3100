/*
 * Splits alignment codes into column and row, and implements the adapter that rotates drawing
 * before passing it on. rotate_adapter computes its matrix once, in the constructor. After that,
 * outlines have each point mapped into temporary rings, while ellipses, arcs and text have only
 * their anchor mapped and the angle added to their own rotation.
 */
#include "drawing/Canvas.h"

#include <cmath>

namespace Zel::canvas {

alignment_cell split_alignment(int code)
{
    // Codes run row by row, three columns to a row: 10 gives column 10 % 3 = 1 and row 10 / 3 = 3,
    // centred at the bottom.
    if (code >= 0 && code <= 11)
        return {code % 3, code / 3};
    const int column = code % 3;
    // Other codes land in the top row. The clamp is there because % keeps the sign: -1 % 3 is -1
    // and becomes column 0, while 13 gives column 1.
    return {column < 0 ? 0 : column, 0};
}

// Names the base version to copy the target's resolution without writing it back to the target.
adapter_base::adapter_base(base& target) : target_(&target) { base::set_resolution(target.resolution()); }

void adapter_base::set_resolution(std::pair<double, double> r)
{
    base::set_resolution(r);
    target_->set_resolution(r);
}

rotate_adapter::rotate_adapter(base& target, const point& centre, double angle) : adapter_base(target), angle_(angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // The translation keeps the centre fixed: for centre (2, 0) and a quarter turn, tx = 2 and ty
    // = -2, so (2, 0) maps to itself.
    m_ = {c, s, -s, c, centre.x - centre.x * c + centre.y * s, centre.y - centre.y * c - centre.x * s};
}

ring rotate_adapter::map(const point* f, const point* l) const
{
    ring out;
    out.reserve(static_cast<std::size_t>(l - f));
    for (; f != l; ++f)
        out.push_back(m_(*f));
    return out;
}

void rotate_adapter::draw_polyline(const point* f, const point* l, const color& c, double w, int dash)
{
    const ring r = map(f, l);
    target_->draw_polyline(r.data(), r.data() + r.size(), c, w, dash);
}

void rotate_adapter::draw_polygon(const point* f, const point* l, const color& c, double w, int dash)
{
    const ring r = map(f, l);
    target_->draw_polygon(r.data(), r.data() + r.size(), c, w, dash);
}

void rotate_adapter::fill_polygon(const point* f, const point* l, const color& c)
{
    const ring r = map(f, l);
    target_->fill_polygon(r.data(), r.data() + r.size(), c);
}

void rotate_adapter::draw_ellipse(const point& ce, double w, double h, const color& c, double lw, int dash, double rot)
{
    // A rotation preserves lengths, so width and height pass unchanged.
    target_->draw_ellipse(m_(ce), w, h, c, lw, dash, rot + angle_);
}

void rotate_adapter::fill_ellipse(const point& ce, double w, double h, const color& c, double rot)
{
    target_->fill_ellipse(m_(ce), w, h, c, rot + angle_);
}

void rotate_adapter::draw_arc(const point& ce, double w, double h, double s, double e, const color& c, double lw,
                              int dash, double rot)
{
    target_->draw_arc(m_(ce), w, h, s, e, c, lw, dash, rot + angle_);
}

void rotate_adapter::fill_pie(const point& ce, double w, double h, double s, double e, const color& c, double rot)
{
    target_->fill_pie(m_(ce), w, h, s, e, c, rot + angle_);
}

void rotate_adapter::fill_rings(const ring* f, const ring* l, const color& c)
{
    ring_list rings;
    for (; f != l; ++f)
        rings.push_back(map(f->data(), f->data() + f->size()));
    target_->fill_rings(rings.data(), rings.data() + rings.size(), c);
}

void rotate_adapter::fill_area(const cg::area& a, const color& c)
{
    ring_list rings;
    // Each ring is mapped on its own, but all go out in one fill_rings call, so the target still
    // sees them together.
    for (const cg::area_ring& r : a)
        rings.push_back(map(r.points.data(), r.points.data() + r.points.size()));
    target_->fill_rings(rings.data(), rings.data() + rings.size(), c);
}

void rotate_adapter::draw_text(const point& pos, const std::u16string& t, const color& c, const font& f, int al)
{
    target_->draw_rotated_text(m_(pos), angle_, t, c, f, al);
}

void rotate_adapter::draw_rotated_text(const point& pos, double rot, const std::u16string& t, const color& c,
                                       const font& f, int al)
{
    target_->draw_rotated_text(m_(pos), rot + angle_, t, c, f, al);
}

}  // namespace Zel::canvas
