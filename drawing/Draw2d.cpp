/*
 * Converts label text to UTF-16, folds label angles upright, and walks the drawing tree to compute
 * boxes. A group's accept brackets its children between descend and leave. boundingbox_visitor
 * uses that to keep one open box per nested group on stack_, merging leaves into the top one and
 * each finished group into its parent.
 */
#include "drawing/Draw2d.h"

#include "cad/geometry/AreaMeasures.h"

#include <algorithm>

namespace Zel::cad::draw2d {

std::u16string label_text_from_utf8(const std::string& utf8)
{
    std::u16string out;
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        char32_t cp = 0;
        int extra = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            return u"???";
        }
        // Rejects a sequence cut off by the end of the text before the loop below can read past
        // it.
        if (i + static_cast<std::size_t>(extra) >= n && extra > 0)
            return u"???";
        for (int k = 1; k <= extra; ++k) {
            const unsigned char t = s[i + k];
            if ((t & 0xC0) != 0x80)
                return u"???";
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (t & 0x3F);
        }
        static constexpr char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        // Refuses overlong forms such as C0 80, whose value 0 is below 0x80, and encoded
        // surrogates.
        if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return u"???";
        // Must come before the continue, or a zero code point would loop forever.
        i += 1 + static_cast<std::size_t>(extra);
        if (cp == 0)
            continue;
        if (cp >= 0x10000) {
            // 0x1F600 leaves 0xF600, giving the pair D83D DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

// Radians; angles beyond three quarter turns either way stay as they are. 2.0 becomes about -1.14.
// The constant is slightly under pi, so -1.5707964 becomes 1.5707961 and the second test does not
// fold it back.
float fold_upright(float angle)
{
    if (angle >= -4.712389f && angle <= -1.5707964f)
        angle += 3.1415925f;
    if (angle >= 1.5707964f && angle <= 4.712389f)
        angle -= 3.1415925f;
    return angle;
}

void group::accept(visitor& v) const
{
    // A refusal skips the children and leave as well, so a visitor must not expect leave after
    // returning false.
    if (!v.descend(*this))
        return;
    for (const auto& child : *this)
        child->accept(v);
    v.leave(*this);
}

void group::accept(modifying_visitor& v)
{
    if (!v.descend(*this))
        return;
    for (const auto& child : *this)
        child->accept(v);
    v.leave(*this);
}

namespace {

template <class It>
box2d box_of(It first, It last)
{
    // Reads the first element unconditionally, so callers must rule out empty ranges.
    box2d b{first->x, first->y, first->x, first->y};
    for (; first != last; ++first) {
        b.min_x = std::min(b.min_x, static_cast<double>(first->x));
        b.min_y = std::min(b.min_y, static_cast<double>(first->y));
        b.max_x = std::max(b.max_x, static_cast<double>(first->x));
        b.max_y = std::max(b.max_y, static_cast<double>(first->y));
    }
    return b;
}

}  // namespace

void boundingbox_visitor::merge_box(const box2d& b)
{
    if (stack_.empty())
        return;
    box2d& top = stack_.back();
    // The first box replaces the unset one; merging {5, 5, 6, 6} with zeros would drag in the
    // origin.
    if (top.is_unset()) {
        top = b;
        return;
    }
    top = {std::min(top.min_x, b.min_x), std::min(top.min_y, b.min_y), std::max(top.max_x, b.max_x),
           std::max(top.max_y, b.max_y)};
}

void boundingbox_visitor::merge_point(const vertex<double>& p) { merge_box({p.x, p.y, p.x, p.y}); }

bool boundingbox_visitor::descend(group&)
{
    stack_.push_back(box2d{});
    return true;
}

void boundingbox_visitor::leave(group& g)
{
    g.bbox = stack_.back();
    // Popped before merging, so that merge_box reaches the parent. An empty group stays unset and
    // adds nothing.
    stack_.pop_back();
    if (!stack_.empty() && !g.bbox.is_unset())
        merge_box(g.bbox);
}

void boundingbox_visitor::visit(line& l)
{
    const auto& points = l.geometry.vertices;
    if (points.empty())
        return;
    l.bbox = box_of(points.begin(), points.end());
    merge_box(l.bbox);
}

void boundingbox_visitor::visit(area& a)
{
    if (a.geometry.empty() || a.geometry.front().empty())
        return;
    a.bbox = box_of(points_begin(a.geometry), points_end(a.geometry));
    merge_box(a.bbox);
}

void boundingbox_visitor::visit(circle& c)
{
    const geom::arc& turn = c.geometry;
    // Start and end angles are ignored: centre (10, 5) with radius 2 gives 8, 3, 12, 7.
    c.bbox = {turn.centre.x - turn.radius, turn.centre.y - turn.radius, turn.centre.x + turn.radius,
              turn.centre.y + turn.radius};
    merge_box(c.bbox);
}

void boundingbox_visitor::visit(point_cloud& c)
{
    if (c.geometry.empty())
        return;
    // Only x and y count; the third coordinate has no part in the box.
    c.bbox = box_of(c.geometry.begin(), c.geometry.end());
    merge_box(c.bbox);
}

void boundingbox_visitor::visit(triangle_mesh& m)
{
    const auto& vertices = m.geometry.vertices;
    if (vertices.empty())
        return;
    m.bbox = box_of(vertices.begin(), vertices.end());
    merge_box(m.bbox);
}

}  // namespace Zel::cad::draw2d
