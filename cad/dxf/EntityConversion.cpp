#include "cad/dxf/EntityConversion.h"

#include "cad/dxf/EntityReading.h"

#include "cad/dxf/GroupCodes.h"
#include "cad/dxf/MText.h"
#include "cad/dxf/TextCodec.h"
#include "cad/geometry/FourCC.h"
#include "cad/geometry/model/CurveFlattening.h"
#include "cad/geometry/model/Palette.h"
#include "cad/geometry/model/SplineInterpolation.h"
#include "platform/Error.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Zel::cad::dxf {

namespace {

using conversion::bulge_vertex;
using conversion::kDegree;
using conversion::read_bulge_vertices;
using conversion::kPi;
using conversion::xy;

constexpr std::size_t kMaxBlockDepth = 256;

// Line width from a thickness or line weight.
void apply_width(primitive& p, double v)
{
    if (v > 0)
        p.doubles.get_or_insert(four_cc("lwid")) = std::max(0.00025, v * 0.00001);
}

}  // namespace

namespace conversion {

std::vector<bulge_vertex> read_bulge_vertices(tag_span tags, std::size_t first, std::size_t end,
                                              std::size_t limit)
{
    std::vector<bulge_vertex> out;
    std::size_t points = 0;
    for (std::size_t i = first; i < end; ++i)
        points += tags[i].code == 10 ? 1 : 0;
    out.reserve(std::min(points, limit));
    for (std::size_t i = first; i < end; ++i) {
        const tag& t = tags[i];
        if (t.code == 10) {
            if (out.size() == limit)
                break;
            out.push_back({to_double(t.value), 0, 0});
        } else if (!out.empty()) {
            if (t.code == 20)
                out.back().y = to_double(t.value);
            else if (t.code == 42)
                out.back().bulge = to_double(t.value);
        }
    }
    return out;
}

}  // namespace conversion


plane_matrix plane_matrix::after(const plane_matrix& in) const
{
    return {m00 * in.m00 + m01 * in.m10,
            m10 * in.m00 + m11 * in.m10,
            m00 * in.m01 + m01 * in.m11,
            m10 * in.m01 + m11 * in.m11,
            m00 * in.tx + m01 * in.ty + tx,
            m10 * in.tx + m11 * in.ty + ty};
}

point chain::forward(const point& p) const
{
    const point q = placement.apply(p);
    const point s{q.x * scale, q.y * scale, q.z * scale};
    return caller && *caller ? (*caller)(s) : s;
}

geom::arc arc_from_bulge(const vertex<double>& q1, const vertex<double>& q2, double b)
{
    const double cx = q2.x - q1.x;
    const double cy = q2.y - q1.y;
    const double chord = std::hypot(cx, cy);
    const double h = 0.5 * chord;
    const double radius = h * (1 + b * b) / (2 * std::fabs(b));
    // Distance of the centre from the chord's middle, to the left of q1 -> q2.
    const double d = h * (1 - b * b) / (2 * b);
    const vertex<double> centre{0.5 * (q1.x + q2.x) - d * cy / chord, 0.5 * (q1.y + q2.y) + d * cx / chord};
    geom::arc a;
    a.radius = radius;
    a.centre = centre;
    a.reversed = b > 0 ? 1 : 0;  // counter-clockwise: decreasing bearing
    a.start_angle = std::atan2(q1.x - centre.x, q1.y - centre.y);
    a.end_angle = std::atan2(q2.x - centre.x, q2.y - centre.y);
    a.start_point = q1;
    a.end_point = q2;
    return a;
}

geom::line& NewGeomLine(geom::primitive_vector& parts)
{
    auto p = std::make_unique<geom::line>();
    auto& r = *p;
    parts.push_back(std::move(p));
    return r;
}

geom::line_3d& NewGeomLine3d(geom::primitive_vector& parts)
{
    auto p = std::make_unique<geom::line_3d>();
    auto& r = *p;
    parts.push_back(std::move(p));
    return r;
}

geom::arc& NewGeomArc(geom::primitive_vector& parts)
{
    auto p = std::make_unique<geom::arc>();
    p->radius = 1;
    p->start_point = {0, 1};
    p->end_point = {0, 1};
    auto& r = *p;
    parts.push_back(std::move(p));
    return r;
}

line& add_line(group& g)
{
    auto p = std::make_unique<line>();
    auto& r = *p;
    g.children.push_back(std::move(p));
    return r;
}

point_3d& add_point(group& g)
{
    auto p = std::make_unique<point_3d>();
    auto& r = *p;
    g.children.push_back(std::move(p));
    return r;
}

bool has_own_colour(const entity& e)
{
    if (e.find(420))
        return true;
    const tag* t = e.find(62);
    return t && std::abs(to_int(t->value, 256)) < 256;
}

color entity_colour(const entity& e, const color& layer_colour)
{
    if (const tag* t = e.find(420)) {
        const auto v = static_cast<std::uint32_t>(to_int(t->value));
        return {((v >> 16) & 0xFF) / 255.0f, ((v >> 8) & 0xFF) / 255.0f, (v & 0xFF) / 255.0f, 1.0f};
    }
    const auto index = std::abs(e.integer(62, 256));
    if (index == 0)
        return {0, 0, 0, 1};
    if (index >= 256)
        return layer_colour;
    color c = vga_color(static_cast<std::uint32_t>(index));
    c.alpha = 1;
    return c;
}

std::unique_ptr<triangle_mesh> make_face_mesh(const face_list& faces)
{
    auto mesh = std::make_unique<triangle_mesh>();
    for (const auto& f : faces) {
        const auto i0 = static_cast<std::uint32_t>(mesh->vertices.size());
        mesh->vertices.push_back(f[0]);
        mesh->vertices.push_back(f[1]);
        mesh->vertices.push_back(f[2]);
        mesh->triangles.push_back({i0, i0 + 1, i0 + 2});
        if (!(f[3] == f[2])) {
            mesh->vertices.push_back(f[3]);
            mesh->triangles.push_back({i0, i0 + 2, i0 + 3});
        }
    }
    return mesh;
}

void read_primitive::convert(const entity& e, group& layer_group, const chain& c, face_list& faces,
                             const point& scale, const point& offset, bool followed_by_hatch)
{
    const context x{layer_group, c, faces, scale, offset};
    const entity_kind kind = kind_of_entity(e.type, static_cast<int>(e.integer(70)));
    const auto colour_rule = [&](primitive& p) {
        if (has_own_colour(e))
            p.colours.get_or_insert(four_cc("lcol")) = entity_colour(e, x.layer_colour());
    };
    const auto hatch_rule = [&](primitive& p) {
        const auto it = hatch_fill_colours.find(static_cast<std::uint32_t>(e.handle()));
        if (it != hatch_fill_colours.end())
            p.colours.get_or_insert(four_cc("fcol")) = it->second;
    };
    const point normal = e.extrusion();
    const bool mirrored = ocs_mirrored(normal);

    switch (kind) {
    case entity_kind::polyline_2d: polyline_2d(e, x); return;
    case entity_kind::polyline_3d: polyline_3d(e, x); return;
    case entity_kind::lw_polyline: lw_polyline(e, x, followed_by_hatch); return;
    case entity_kind::mpolygon: mpolygon(e, x); return;
    case entity_kind::hatch: hatch(e, x); return;
    case entity_kind::solid: solid(e, x); return;
    case entity_kind::text: text(e, x); return;
    case entity_kind::mtext: mtext(e, x); return;
    case entity_kind::block_reference: block_reference(e, x); return;
    case entity_kind::line: {
        auto& l = add_line(layer_group);
        auto& run = NewGeomLine3d(l.geometry);
        run.vertices = {x.map(e.point_at(10)), x.map(e.point_at(11))};
        colour_rule(l);
        apply_width(l, e.real(39));
        hatch_rule(l);
        return;
    }
    case entity_kind::circle: {
        auto& l = add_line(layer_group);
        auto& a = NewGeomArc(l.geometry);
        a.start_angle = 0;
        a.end_angle = 2 * kPi;
        a.radius = e.real(40) * scale.x;
        a.centre = x.map2(ocs_to_wcs(e.point_at(10), normal));
        a.start_point = {a.centre.x, a.centre.y + a.radius};
        a.end_point = a.start_point;
        colour_rule(l);
        apply_width(l, e.real(39));
        hatch_rule(l);
        return;
    }
    case entity_kind::arc: {
        double s = e.real(50) * kDegree;
        double f = e.real(51) * kDegree;
        if (mirrored) {
            const double s2 = kPi - f;
            f = kPi - s;
            s = s2;
        }
        auto& l = add_line(layer_group);
        auto& a = NewGeomArc(l.geometry);
        a = geom::arc(kPi / 2 - s, kPi / 2 - f, e.real(40) * scale.x, x.map2(ocs_to_wcs(e.point_at(10), normal)), 1);
        colour_rule(l);
        apply_width(l, e.real(39));
        hatch_rule(l);
        return;
    }
    case entity_kind::ellipse: {
        const point major = e.point_at(11);
        const double ratio = e.real(40, 1.0);
        // minor = ratio * (normal x major), with the unit normal
        const double nl = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
        const point n = nl > 0 ? point{normal.x / nl, normal.y / nl, normal.z / nl} : point{0, 0, 1};
        const point minor{ratio * (n.y * major.z - n.z * major.y), ratio * (n.z * major.x - n.x * major.z),
                          ratio * (n.x * major.y - n.y * major.x)};
        const vertex<double> M{major.x * scale.x, major.y * scale.y};
        const vertex<double> m{minor.x * scale.x, minor.y * scale.y};
        const double cross = m.x * M.y - M.x * m.y;
        const double s = e.real(41, 0.0);
        const double f = e.real(42, 2 * kPi);
        auto ea = std::make_unique<geom::elliptical_arc>();
        if (cross < 0) {
            ea->start_parameter = 2.5 * kPi - s;
            ea->end_parameter = 2.5 * kPi - f;
            ea->reversed = 1;
        } else {
            ea->start_parameter = s + kPi / 2;
            ea->end_parameter = f + kPi / 2;
        }
        ea->semi_axis_x = std::hypot(M.x, M.y);
        ea->semi_axis_y = std::hypot(m.x, m.y);
        ea->rotation = std::atan2(M.y, M.x);
        ea->centre = x.map2(e.point_at(10));
        auto& l = add_line(layer_group);
        l.geometry.push_back(std::move(ea));
        colour_rule(l);
        hatch_rule(l);
        return;
    }
    case entity_kind::spline: {
        // Control points (10) with their weights (41, in the same order) and knots (40); else
        // fit points (11) with the end tangents (12, 13) when given.
        std::vector<point> controls, fit;
        std::vector<double> knots, weights;
        std::optional<point> start_tangent, end_tangent;
        for (std::size_t i = 0; i < e.tags.size(); ++i) {
            const tag& t = e.tags[i];
            if (t.code == 40) {
                knots.push_back(to_double(t.value));
            } else if (t.code == 41) {
                weights.push_back(to_double(t.value));
            } else if (t.code >= 10 && t.code <= 13) {
                point p{to_double(t.value), 0, 0};
                if (i + 1 < e.tags.size() && e.tags[i + 1].code == t.code + 10)
                    p.y = to_double(e.tags[i + 1].value);
                if (i + 2 < e.tags.size() && e.tags[i + 2].code == t.code + 20)
                    p.z = to_double(e.tags[i + 2].value);
                if (t.code == 10)
                    controls.push_back(p);
                else if (t.code == 11)
                    fit.push_back(p);
                else if (t.code == 12)
                    start_tangent = p;
                else
                    end_tangent = p;
            }
        }
        auto sp = std::make_unique<geom::spline>();
        if (controls.empty() && fit.size() > 1) {
            const auto curve = geom::interpolate_fit_points(fit, start_tangent, end_tangent);
            if (curve.control_points.empty())
                return;
            sp->degree = curve.degree;
            sp->knots = curve.knots;
            for (const auto& c : curve.control_points) {
                const auto q = x.map2(c);
                sp->control_points.push_back({q.x, q.y, 1.0});
            }
        } else {
            const auto degree = e.integer(71);
            if (degree <= 0 || controls.empty())
                return;
            sp->degree = static_cast<std::int32_t>(std::min<std::int64_t>(degree, 1 << 20));
            sp->knots = std::move(knots);
            for (std::size_t k = 0; k < controls.size(); ++k) {
                const auto q = x.map2(controls[k]);
                sp->control_points.push_back({q.x, q.y, k < weights.size() && weights[k] > 0 ? weights[k] : 1.0});
            }
        }
        auto& l = add_line(layer_group);
        l.geometry.push_back(std::move(sp));
        return;
    }
    case entity_kind::point: {
        auto& p = add_point(layer_group);
        p.position = x.map(e.point_at(10));
        p.ints.get_or_insert(four_cc("icid")) = 1;
        colour_rule(p);
        hatch_rule(p);
        return;
    }
    case entity_kind::rotated_dimension:
    case entity_kind::aligned_dimension: {
        const point x1 = e.point_at(13);
        const point d = e.point_at(10);
        const point x2 = e.point_at(14);
        const double u = d.x - x2.x;
        const double v = d.y - x2.y;
        point foot;
        if (u == 0) {
            foot = {x1.x, d.y, 0};
        } else if (v == 0) {
            foot = {d.x, x1.y, 0};
        } else {
            const double k = v / u;
            const double n = -u / v;
            const double c1 = x1.y - k * x1.x;
            const double c2 = d.y - n * d.x;
            foot.x = (c2 - c1) / (k - n);
            foot.y = c2 + n * foot.x;
        }
        auto& l = add_line(layer_group);
        NewGeomLine3d(l.geometry).vertices = {x.map(d), x.map(foot)};
        colour_rule(l);
        return;
    }
    case entity_kind::face: {
        faces.push_back({x.map(e.point_at(10)), x.map(e.point_at(11)), x.map(e.point_at(12)),
                         x.map(e.point_at(13, e.point_at(12)))});
        return;
    }
    case entity_kind::subd_mesh: {
        auto mesh = std::make_unique<triangle_mesh>();
        std::size_t i = 0;
        const auto& tags = e.tags;
        while (i < tags.size() && tags[i].code != 92)
            ++i;
        ++i;
        for (; i < tags.size() && tags[i].code == 10; ++i) {
            point p{to_double(tags[i].value), 0, 0};
            if (i + 1 < tags.size() && tags[i + 1].code == 20)
                p.y = to_double(tags[++i].value);
            if (i + 1 < tags.size() && tags[i + 1].code == 30)
                p.z = to_double(tags[++i].value);
            mesh->vertices.push_back(x.map(p));
        }
        while (i < tags.size() && tags[i].code != 93)
            ++i;
        std::vector<std::int64_t> list;
        for (++i; i < tags.size() && tags[i].code == 90; ++i)
            list.push_back(to_int(tags[i].value));
        const auto vertex_count = static_cast<std::int64_t>(mesh->vertices.size());
        for (std::size_t k = 0; k < list.size();) {
            const std::int64_t n = list[k];
            if (n < 1)
                break;
            if (n == 3 && k + 3 < list.size()) {
                const std::int64_t a = list[k + 1], b = list[k + 2], cc = list[k + 3];
                if (a >= 0 && b >= 0 && cc >= 0 && a < vertex_count && b < vertex_count && cc < vertex_count)
                    mesh->triangles.push_back(
                        {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(cc)});
            }
            if (static_cast<std::uint64_t>(n) >= list.size() - k)
                break;
            k += static_cast<std::size_t>(n) + 1;
        }
        colour_rule(*mesh);
        layer_group.children.push_back(std::move(mesh));
        return;
    }
    case entity_kind::attribute_definition:
    case entity_kind::other:
        return;
    }
}

void read_primitive::polyline_2d(const entity& e, const context& x)
{
    const point normal = e.extrusion();
    const double sign = ocs_mirrored(normal) ? -1.0 : 1.0;
    const double elevation = e.real(30);
    const bool closed = (e.integer(70) & 1) != 0;
    auto& l = add_line(x.layer_group);

    std::vector<point> wcs;
    std::vector<double> bulges;
    wcs.reserve(e.children.size());
    bulges.reserve(e.children.size());
    for (const auto& v : e.children) {
        if (v.type != "VERTEX")
            continue;
        wcs.push_back(ocs_to_wcs({v.real(10), v.real(20), elevation}, normal));
        bulges.push_back(sign * v.real(42));
    }
    geom::line run;
    bool after_arc = false;
    const std::size_t n = wcs.size();
    run.vertices.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto q = x.map2(wcs[i]);
        l.doubles.get_or_insert(four_cc("comd")) = wcs[i].z;
        const bool has_next = i + 1 < n || (closed && n > 1);
        const auto next = has_next ? x.map2(wcs[(i + 1) % n]) : q;
        if (bulges[i] != 0 && has_next && !(next == q)) {
            if (!run.vertices.empty() || l.geometry.empty())
                l.geometry.push_back(std::make_unique<geom::line>(std::move(run)));
            run = geom::line();
            l.geometry.push_back(std::make_unique<geom::arc>(arc_from_bulge(q, next, bulges[i])));
            after_arc = true;
            continue;
        }
        // The end of an arc is not repeated as the start of the next run.
        if (!after_arc)
            run.vertices.push_back(q);
        after_arc = false;
    }
    if (!run.vertices.empty())
        l.geometry.push_back(std::make_unique<geom::line>(std::move(run)));
    const bool closing_arc = closed && n > 1 && bulges[n - 1] != 0 && !(x.map2(wcs[n - 1]) == x.map2(wcs[0]));
    if (closed && n > 0 && !closing_arc) {
        auto& first = NewGeomLine(l.geometry);
        first.vertices.push_back(x.map2(wcs[0]));
    }
    if (has_own_colour(e))
        l.colours.get_or_insert(four_cc("lcol")) = entity_colour(e, x.layer_colour());
    apply_width(l, e.real(39));
    const auto it = hatch_fill_colours.find(static_cast<std::uint32_t>(e.handle()));
    if (it != hatch_fill_colours.end())
        l.colours.get_or_insert(four_cc("fcol")) = it->second;
}

void read_primitive::polyline_3d(const entity& e, const context& x)
{
    geom::line_3d run;
    run.vertices.reserve(e.children.size() + 1);
    for (const auto& v : e.children)
        if (v.type == "VERTEX")
            run.vertices.push_back(x.map(v.point_at(10)));
    if ((e.integer(70) & 1) && run.vertices.size() > 1)
        run.vertices.push_back(run.vertices.front());
    auto& l = add_line(x.layer_group);
    l.geometry.push_back(std::make_unique<geom::line_3d>(std::move(run)));
    if (has_own_colour(e))
        l.colours.get_or_insert(four_cc("lcol")) = entity_colour(e, x.layer_colour());
    apply_width(l, static_cast<double>(e.integer(370)));
    const auto it = hatch_fill_colours.find(static_cast<std::uint32_t>(e.handle()));
    if (it != hatch_fill_colours.end())
        l.colours.get_or_insert(four_cc("fcol")) = it->second;
}

void read_primitive::lw_polyline(const entity& e, const context& x, bool followed_by_hatch)
{
    const point normal = e.extrusion();
    const double sign = ocs_mirrored(normal) ? -1.0 : 1.0;
    const double elevation = e.real(38);
    const bool closed = (e.integer(70) & 1) != 0;
    const auto raw = read_bulge_vertices(e.tags, 0, e.tags.size(), e.tags.size());
    const std::size_t n = raw.size();
    auto wcs = [&](std::size_t i) { return ocs_to_wcs({raw[i].x, raw[i].y, elevation}, normal); };
    const point p0 = n > 0 ? wcs(0) : point{};

    // Vertex i begins an arc (unless it ends where it starts); the pieces are reserved for
    // as each run of the others and each arc takes one.
    const auto begins_arc = [&](std::size_t i) { return raw[i].bulge != 0 && (i < n - 1 || (closed && n > 1)); };
    geom::primitive_vector pieces;
    std::size_t most_pieces = closed ? 1 : 0;
    for (std::size_t i = 0; i < n; ++i)
        most_pieces += begins_arc(i) || i == 0 || begins_arc(i - 1) ? 1 : 0;
    pieces.reserve(most_pieces);
    geom::line_3d* run = nullptr;  // the straight run being extended
    point first;
    bool same_z = true;
    bool closed_by_arc = false;
    for (std::size_t i = 0; i < n; ++i) {
        const point here = i == 0 ? p0 : wcs(i);
        if (here.z != p0.z)
            same_z = false;
        const double b = sign * raw[i].bulge;
        const bool closing = closed && i == n - 1 && n > 1;
        if (b != 0 && (i < n - 1 || closing)) {
            const point q1 = x.map(here);
            const point q2 = x.map(closing ? p0 : wcs(i + 1));
            if (pieces.empty())
                first = q1;
            if (!(q1 == q2)) {
                pieces.push_back(std::make_unique<geom::arc>(arc_from_bulge(xy(q1), xy(q2), b)));
                run = nullptr;
                closed_by_arc = closing;  // the closing arc ends at the first point
            }
            continue;
        }
        const point q = x.map(here);
        if (pieces.empty())
            first = q;
        if (!run) {
            auto fresh = std::make_unique<geom::line_3d>();
            run = fresh.get();
            std::size_t length = 1;
            while (i + length < n && !begins_arc(i + length))
                ++length;
            run->vertices.reserve(length);
            pieces.push_back(std::move(fresh));
        }
        run->vertices.push_back(q);
    }
    if (closed && !pieces.empty() && !closed_by_arc) {
        auto closing = std::make_unique<geom::line_3d>();
        closing->vertices.push_back(first);
        pieces.push_back(std::move(closing));
    }
    auto& l = add_line(x.layer_group);
    l.geometry = std::move(pieces);
    if (has_own_colour(e))
        l.colours.get_or_insert(four_cc("lcol")) = entity_colour(e, x.layer_colour());
    if (followed_by_hatch)
        l.colours.get_or_insert(four_cc("fcol")) = entity_colour(e, x.layer_colour());
    if (same_z && n > 0)
        l.doubles.get_or_insert(four_cc("comd")) = p0.z;
    const double thickness = e.real(39);
    if (thickness > 0)
        apply_width(l, thickness);
    else if (e.real(43) > 0)
        l.doubles.get_or_insert(four_cc("lwid")) = 0.0015;
    const auto it = hatch_fill_colours.find(static_cast<std::uint32_t>(e.handle()));
    if (it != hatch_fill_colours.end())
        l.colours.get_or_insert(four_cc("fcol")) = it->second;
}

namespace {

void set_text_properties(point_3d& p, const std::string& text, double rotation, double height)
{
    p.strings.get_or_insert(four_cc("text")) = text;
    p.strings.get_or_insert(four_cc("name")) = text;
    p.doubles.get_or_insert(four_cc("lbag")) = static_cast<float>(-rotation);
    p.doubles.get_or_insert(four_cc("lbas")) = height;
    p.ints.get_or_insert(four_cc("lbar")) = 2;
    p.ints.get_or_insert(four_cc("lbal")) = 6;
}

}  // namespace

void read_primitive::text(const entity& e, const context& x)
{
    const point normal = e.extrusion();
    double rotation = e.real(50) * kDegree;
    if (ocs_mirrored(normal))
        rotation = kPi - rotation;
    auto& p = add_point(x.layer_group);
    set_text_properties(p, decode_text(m_doc.text(e.string(1))), rotation, e.real(40) * x.scale.x);
    if (has_own_colour(e))
        p.colours.get_or_insert(four_cc("fncl")) = entity_colour(e, x.layer_colour());
    p.position = x.map(ocs_to_wcs(e.point_at(10), normal));
}

void read_primitive::mtext(const entity& e, const context& x)
{
    std::string raw;
    for (const auto& t : e.tags)
        if (t.code == 3)
            raw.append(t.value);
    raw.append(e.string(1));
    const double height = e.real(40, 1.0);
    double rotation = e.real(50) * kDegree;
    if (const tag* dx = e.find(11)) {
        const double ux = to_double(dx->value);
        const double uy = e.real(21);
        if (ux != 0 || uy != 0)
            rotation = std::atan2(uy, ux);
    }
    const auto parts = explode_mtext(m_doc.text(raw), e.point_at(10), height, e.real(44, 1.0),
                                     static_cast<int>(e.integer(71, 1)), rotation);
    for (const auto& part : parts) {
        auto& p = add_point(x.layer_group);
        set_text_properties(p, decode_text(part.text), rotation, height * x.scale.x);
        if (has_own_colour(e))
            p.colours.get_or_insert(four_cc("fncl")) = entity_colour(e, x.layer_colour());
        p.position = x.map(part.position);
    }
}

void read_primitive::block_reference(const entity& e, const context& x)
{
    // A multiple insert (columns or rows) is a different kind and is left out.
    if (e.integer(70, 1) > 1 || e.integer(71, 1) > 1)
        return;
    const std::string_view name = e.string(2);
    const block_definition* block = m_doc.block(name);
    if (!block)
        return;
    if (m_block_stack.size() >= kMaxBlockDepth)
        throw dxf_error("DXF: blocks nested deeper than 256 levels");
    if (std::find(m_block_stack.begin(), m_block_stack.end(), name) != m_block_stack.end())
        throw dxf_error("DXF: block \"" + m_doc.text(name) + "\" refers to itself");

    const point normal = e.extrusion();
    const double bx = e.real(41, 1.0), by = e.real(42, 1.0), bz = e.real(43, 1.0);
    const double rotation = e.real(50) * kDegree;
    const point ins = ocs_to_wcs(e.point_at(10), normal);
    // Placement: translate(insert) . ocs axes . rotate . scale . translate(-base)
    const point ax = ocs_to_wcs({std::cos(rotation), std::sin(rotation), 0}, normal);
    const point ay = ocs_to_wcs({-std::sin(rotation), std::cos(rotation), 0}, normal);
    plane_matrix m;
    m.m00 = ax.x * bx;
    m.m10 = ax.y * bx;
    m.m01 = ay.x * by;
    m.m11 = ay.y * by;
    m.tx = ins.x - (m.m00 * block->base.x + m.m01 * block->base.y);
    m.ty = ins.y - (m.m10 * block->base.x + m.m11 * block->base.y);
    chain inner = x.c;
    inner.placement = x.c.placement.after(m);

    const point scale{x.scale.x * bx, x.scale.y * by, x.scale.z * bz};
    m_block_stack.push_back(name);
    try {
        for (const auto& child : block->entities) {
            convert(child, x.layer_group, inner, x.faces, scale, point{}, false);
            const auto f = hatch_fill_colours.find(static_cast<std::uint32_t>(e.handle()));
            if (f != hatch_fill_colours.end() && !x.layer_group.children.empty())
                x.layer_group.children.back()->colours.get_or_insert(four_cc("fcol")) = f->second;
        }
    } catch (...) {
        // The block stack is unwound; the error passes on unchanged.
        m_block_stack.pop_back();
        throw;
    }
    m_block_stack.pop_back();
}

}  // namespace Zel::cad::dxf
