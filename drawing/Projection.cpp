#include "drawing/Projection.h"

#include "cad/geometry/FourCC.h"
#include "cad/geometry/zgf/ZgfFileType.h"
#include "drawing/Sampling.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace Zel::cad::draw2d {

namespace {

constexpr double two_pi = 6.283185307179586;

int int_or(const cad::primitive& p, std::uint32_t tag, int fallback) { return p.ints.get(tag, fallback); }

double double_or(const cad::primitive& p, std::uint32_t tag, double fallback) { return p.doubles.get(tag, fallback); }

// The defaults of everything below a primitive: its own properties over the inherited ones.
projection_defaults resolve(const cad::primitive& p, const projection_defaults& d)
{
    projection_defaults r;
    r.line_colour = p.get_colour_property(four_cc("lcol"), d.line_colour);
    r.line_width = double_or(p, four_cc("lwid"), d.line_width);
    r.line_style = int_or(p, four_cc("styl"), d.line_style);
    r.label_placement = int_or(p, four_cc("lbpl"), d.label_placement);
    r.icon_placement = int_or(p, four_cc("icpl"), d.icon_placement);
    r.fill_colour = p.get_colour_property(four_cc("fcol"), d.fill_colour);
    r.font_size = static_cast<float>(double_or(p, four_cc("fsiz"), d.font_size));
    r.font_colour = p.get_colour_property(four_cc("fncl"), d.font_colour);
    r.colour_ramp_text = p.get_string_property(four_cc("cscl"), d.colour_ramp_text);
    r.label_hidden = int_or(p, four_cc("lbhd"), d.label_hidden);
    r.icon_number = int_or(p, four_cc("icid"), d.icon_number);
    return r;
}

bool same_ignoring_case(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

class projector : public cad::visitor {
public:
    projector(const vertex_transform& t, double tolerance, bool include_hidden, tandem_visitor& tandem,
              projection_defaults defaults, bool geodesic, std::string unit, std::unique_ptr<primitive>& result)
        : transform_(t),
          tolerance_(tolerance),
          include_hidden_(include_hidden),
          result_(result),
          tandem_(tandem),
          defaults_(std::move(defaults)),
          geodesic_(geodesic),
          unit_(std::move(unit))
    {
    }

    bool descend(const cad::group& g) override
    {
        if (hidden(g))
            return false;
        auto out = std::make_unique<group>();
        common(g, *out);
        const projection_defaults below = resolve(g, defaults_);
        for (const auto& child : g.children) {
            std::unique_ptr<primitive> slot;
            projector sub(transform_, tolerance_, include_hidden_, tandem_, below, geodesic_, unit_, slot);
            child->accept(sub);
            if (slot)
                out->push_back(std::move(slot));
        }
        result_ = std::move(out);
        return false;
    }

    void visit(const cad::area& a) override
    {
        if (hidden(a) || a.edges.empty())
            return;
        const color stroke = a.get_colour_property(four_cc("lcol"), defaults_.line_colour);
        auto out = std::make_unique<area>();
        read_text_attributes(a, *out, a.get_colour_property(four_cc("fncl"), stroke), font_size(a), 10);
        read_icon_attributes(a, *out, stroke);
        out->stroke_colour = stroke;
        common(a, *out);
        for (const cad::area_edge& edge : a.edges) {
            cg::area_ring ring;
            ring.inner = edge.inner;
            sample(edge.geometry, ring.points);
            out->geometry.push_back(std::move(ring));
        }
        out->fill_colour = a.get_colour_property(four_cc("fcol"), defaults_.fill_colour);
        out->stroke_width = double_or(a, four_cc("lwid"), defaults_.line_width);
        out->stroke_style = int_or(a, four_cc("styl"), defaults_.line_style);
        out->text_attributes::hidden = label_hidden(a);
        tandem_.on_area(a, *out);
        result_ = std::move(out);
    }

    void visit(const cad::line& l) override
    {
        if (hidden(l))
            return;
        if (l.geometry.size() == 1)
            if (const auto* arc = dynamic_cast<const geom::arc*>(l.geometry.front().get());
                arc && arc->start_angle == 0.0 && arc->end_angle == two_pi &&
                arc->radius < (geodesic_ ? 0.005 : 1000.0)) {
                make_circle(l, *arc);
                return;
            }
        const color stroke = l.get_colour_property(four_cc("lcol"), defaults_.line_colour);
        auto out = std::make_unique<line>();
        read_text_attributes(l, *out, l.get_colour_property(four_cc("fncl"), stroke), font_size(l), 6);
        if (out->alignment != 1)
            out->alignment = 10;
        read_icon_attributes(l, *out, stroke);
        common(l, *out);
        sample(l.geometry, out->geometry.vertices);
        out->stroke_colour = l.get_colour_property(four_cc("lcol"), defaults_.line_colour);
        out->stroke_width = double_or(l, four_cc("lwid"), defaults_.line_width);
        out->stroke_style = int_or(l, four_cc("styl"), defaults_.line_style);
        if (l.has_double(four_cc("comd"))) {
            const std::string ramp_text = l.get_string_property(four_cc("cscl"), defaults_.colour_ramp_text);
            if (!ramp_text.empty()) {
                const color c = ramp(ramp_text).at(static_cast<float>(double_or(l, four_cc("comd"), 0)));
                out->stroke_colour = c;
                out->text_attributes::colour = c;
            }
        }
        out->label_placement = int_or(l, four_cc("lbpl"), defaults_.label_placement);
        out->icon_placement = !l.has_int(four_cc("icpl")) && !l.strings.contains(four_cc("icnn"))
                                  ? -1
                                  : int_or(l, four_cc("icpl"), defaults_.icon_placement);
        out->text_attributes::hidden = label_hidden(l);
        tandem_.on_line(l, *out);
        result_ = std::move(out);
    }

    void visit(const cad::point_3d& p) override
    {
        if (hidden(p))
            return;
        auto out = std::make_unique<group>();
        common(p, *out);
        projection_defaults ring_defaults;
        ring_defaults.line_colour = p.get_colour_property(four_cc("lcol"), defaults_.line_colour);
        ring_defaults.line_width = double_or(p, four_cc("lwid"), defaults_.line_width);
        ring_defaults.fill_colour = p.get_colour_property(four_cc("fcol"), defaults_.fill_colour);
        ring_defaults.font_size = font_size(p);
        ring_defaults.font_colour = p.get_colour_property(four_cc("fncl"), defaults_.font_colour);
        ring_defaults.icon_number = int_or(p, four_cc("icid"), defaults_.icon_number);
        ring_defaults.label_hidden = int_or(p, four_cc("lbhd"), defaults_.label_hidden) == 1 ? 1 : 0;
        for (const std::uint32_t tag : {four_cc("rad1"), four_cc("rad2")}) {
            if (!p.has_double(tag))
                continue;
            const double r = double_or(p, tag, 0);
            std::ostringstream label;
            label << r << ' ' << unit_;
            cad::line ring;
            ring.geometry.push_back(std::make_unique<geom::arc>(-3.141592653589793, 3.141592653589793, r,
                                                                vertex<double>{p.position.x, p.position.y}, 0));
            ring.strings.get_or_insert(four_cc("text")) = label.str();
            std::unique_ptr<primitive> slot;
            projector rings(transform_, tolerance_, include_hidden_, tandem_, ring_defaults, geodesic_, "m", slot);
            ring.accept(rings);
            if (slot)
                out->push_back(std::move(slot));
        }
        const vertex3d<double, double> at = transform_(p.position);
        if (p.has_int(four_cc("icid")) || defaults_.icon_number != -1) {
            auto icon = std::make_unique<icon_predefined>();
            icon->geometry = {at.x, at.y};
            icon->icon_number = int_or(p, four_cc("icid"), defaults_.icon_number);
            icon->colour = p.get_colour_property(four_cc("lcol"), defaults_.line_colour);
            icon->angle = static_cast<float>(double_or(p, four_cc("icag"), 0));
            icon->follows_map = int_or(p, four_cc("icar"), 1) == 2;
            icon->id = p.id;
            out->push_back(std::move(icon));
        }
        const color stroke = p.get_colour_property(four_cc("lcol"), defaults_.line_colour);
        auto pt = std::make_unique<point>();
        read_text_attributes(p, *pt, p.get_colour_property(four_cc("fncl"), stroke), font_size(p), 6);
        read_icon_attributes(p, *pt, stroke);
        common(p, *pt);
        pt->geometry = {at.x, at.y};
        out->push_back(std::move(pt));
        result_ = std::move(out);
    }

    void visit(const cad::text_label& t) override
    {
        if (hidden(t))
            return;
        auto out = std::make_unique<text_label>();
        read_text_attributes(t, *out, t.get_colour_property(four_cc("fncl"), defaults_.font_colour), font_size(t), 6);
        common(t, *out);
        const vertex3d<double, double> at = transform_(t.position);
        out->geometry = {at.x, at.y};
        result_ = std::move(out);
    }

    void visit(const cad::point_cloud& c) override
    {
        if (hidden(c))
            return;
        auto out = std::make_unique<point_cloud>();
        common(c, *out);
        out->int_properties.assign(c.ints.begin(), c.ints.end());
        out->colour = c.get_colour_property(four_cc("fncl"), defaults_.font_colour);
        out->point_size = font_size(c);
        out->map_size = static_cast<float>(double_or(c, four_cc("lbas"), 0));
        const std::string ramp_text = c.get_string_property(four_cc("cscl"), defaults_.colour_ramp_text);
        if (!ramp_text.empty())
            out->colour_ramp = ramp(ramp_text);
        for (const auto& q : c.points) {
            const vertex3d<double, double> v = transform_(q);
            out->geometry.push_back({v.x, v.y, static_cast<float>(v.z)});
        }
        result_ = std::move(out);
    }

    void visit(const cad::triangle_mesh& m) override
    {
        if (hidden(m))
            return;
        auto out = std::make_unique<triangle_mesh>();
        common(m, *out);
        out->colour = m.get_colour_property(four_cc("lcol"), defaults_.line_colour);
        const std::string ramp_text = m.get_string_property(four_cc("cscl"), defaults_.colour_ramp_text);
        if (!ramp_text.empty())
            out->colour_ramp = ramp(ramp_text);
        for (const auto& v : m.vertices)
            out->geometry.vertices.push_back(transform_(v));
        out->geometry.triangles.assign(m.triangles.begin(), m.triangles.end());
        result_ = std::move(out);
    }

private:
    bool hidden(const cad::primitive& p) const { return !include_hidden_ && int_or(p, four_cc("hide"), 0) != 0; }

    float font_size(const cad::primitive& p) const
    {
        return static_cast<float>(double_or(p, four_cc("fsiz"), defaults_.font_size));
    }

    bool label_hidden(const cad::primitive& p) const
    {
        const int value = p.has_int(four_cc("lbhd")) ? int_or(p, four_cc("lbhd"), 0) : (defaults_.label_hidden ? 1 : 0);
        return value == 1;
    }

    static void common(const cad::primitive& from, primitive& to)
    {
        to.id = from.id;
        to.scam = double_or(from, four_cc("scam"), 0);
    }

    const interpolate_map<float, color>& ramp(const std::string& text)
    {
        if (!same_ignoring_case(text, ramp_text_) || ramp_text_.empty()) {
            ramp_ = ParseColorRamp(text);
            ramp_text_ = text;
        }
        return ramp_;
    }

    // Curves sampled within the tolerance in drawing units; a point repeating the one before
    // (where consecutive parts meet) is kept once.
    void sample(const geom::primitive_vector& parts, std::vector<vertex<double>>& out) const
    {
        std::vector<vertex<double>> points;
        geom::geometry_projection<std::vector<vertex<double>>> sampler(transform_, tolerance_, points, geodesic_);
        for (const auto& part : parts)
            part->accept(sampler);
        for (const vertex<double>& q : points)
            if (out.empty() || !(out.back() == q))
                out.push_back(q);
    }

    void make_circle(const cad::line& l, const geom::arc& arc)
    {
        const color stroke = l.get_colour_property(four_cc("lcol"), defaults_.line_colour);
        auto out = std::make_unique<circle>();
        read_text_attributes(l, *out, l.get_colour_property(four_cc("fncl"), stroke), font_size(l), 6);
        if (out->alignment != 1)
            out->alignment = 10;
        read_icon_attributes(l, *out, stroke);
        out->stroke_colour = stroke;
        common(l, *out);
        out->stroke_width = double_or(l, four_cc("lwid"), defaults_.line_width);
        const vertex3d<double, double> c = transform_({arc.centre.x, arc.centre.y, 0});
        out->geometry = geom::arc(arc.start_angle, arc.end_angle, arc.radius, {c.x, c.y}, arc.reversed);
        out->text_attributes::hidden = label_hidden(l);
        out->bbox = {c.x - arc.radius, c.y - arc.radius, c.x + arc.radius, c.y + arc.radius};
        tandem_.on_circle(l, *out);
        result_ = std::move(out);
    }

    const vertex_transform& transform_;
    double tolerance_;
    bool include_hidden_;
    std::unique_ptr<primitive>& result_;
    tandem_visitor& tandem_;
    projection_defaults defaults_;
    std::string ramp_text_;
    interpolate_map<float, color> ramp_;
    bool geodesic_;
    std::string unit_;
};

std::unique_ptr<primitive> run(const cad::primitive& root, vertex_transform transform, double tolerance,
                               bool include_hidden, tandem_visitor& tandem, int icon_placement, bool geodesic,
                               const std::string& unit)
{
    if (!transform)
        transform = [](const vertex3d<double, double>& v) { return v; };
    projection_defaults defaults;
    defaults.icon_placement = icon_placement;
    std::unique_ptr<primitive> result;
    projector p(transform, tolerance, include_hidden, tandem, defaults, geodesic, unit, result);
    root.accept(p);
    return result;
}

}  // namespace

void read_text_attributes(const cad::primitive& p, text_attributes& out, const color& colour, float font_size,
                          int alignment)
{
    out.text = label_text_from_utf8(p.get_string_property(four_cc("text"), ""));
    const bool has_offset = p.has_double(four_cc("lpox")) || p.has_double(four_cc("lpoy"));
    out.offset_x = double_or(p, four_cc("lpox"), 0);
    out.offset_y = double_or(p, four_cc("lpoy"), 0);
    if (p.has_int(four_cc("icid")) && !has_offset) {
        out.offset_x += 8e-4;
        out.offset_y -= 8e-4;
    }
    out.font.family = int_or(p, four_cc("ffam"), 0);
    out.font.style = int_or(p, four_cc("fwgt"), 0) + 2 * int_or(p, four_cc("fsla"), 0);
    out.font.size = p.has_double(four_cc("fsiz")) ? static_cast<float>(double_or(p, four_cc("fsiz"), 0)) : font_size;
    out.alignment = int_or(p, four_cc("lbal"), alignment);
    out.colour = p.get_colour_property(four_cc("fncl"), colour);
    out.angle_follows_map = p.has_double(four_cc("lbag"));
    out.angle =
        static_cast<float>(out.angle_follows_map ? double_or(p, four_cc("lbag"), 0) : double_or(p, four_cc("lbar"), 0));
    out.upright = int_or(p, four_cc("lblg"), 0) == 1;
    if (out.upright)
        out.angle = fold_upright(out.angle);
    out.map_height = double_or(p, four_cc("lbas"), 0);
    out.hidden = int_or(p, four_cc("lbhd"), 0) != 0;
}

void read_icon_attributes(const cad::primitive& p, icon_attributes& out, const color& colour)
{
    out.image_name = p.get_string_property(four_cc("icnn"), "");
    out.offset_x = double_or(p, four_cc("ipox"), 0);
    out.offset_y = double_or(p, four_cc("ipoy"), 0);
    out.angle = static_cast<float>(p.has_double(four_cc("icag")) ? double_or(p, four_cc("icag"), 0)
                                                                 : double_or(p, four_cc("icar"), 0));
    const int icar = int_or(p, four_cc("icar"), 0);
    out.angle_follows_map = p.has_double(four_cc("icag")) || icar == 1 || icar == 2;
    out.label_beside_icon = p.has_int(four_cc("ital"));
    out.icon_number = int_or(p, four_cc("icid"), -1);
    out.colour = p.has_int(four_cc("icid")) ? p.get_colour_property(four_cc("lcol"), colour) : color{};
}

std::unique_ptr<primitive> make_projection(const cad::primitive& root, vertex_transform transform, double tolerance,
                                           bool include_hidden, bool geodesic, const std::string& unit)
{
    tandem_visitor none;
    return run(root, std::move(transform), tolerance, include_hidden, none, 2, geodesic, unit);
}

std::unique_ptr<primitive> make_projection(const cad::primitive& root, vertex_transform transform, double tolerance,
                                           tandem_visitor& tandem, bool geodesic, const std::string& unit)
{
    return run(root, std::move(transform), tolerance, false, tandem, 2, geodesic, unit);
}

std::unique_ptr<primitive> make_projection(const cad::primitive& root, vertex_transform transform, double tolerance,
                                           int icon_placement, bool include_hidden, bool geodesic,
                                           const std::string& unit)
{
    tandem_visitor none;
    return run(root, std::move(transform), tolerance, include_hidden, none, icon_placement, geodesic, unit);
}

}  // namespace Zel::cad::draw2d
