// Filled shapes: hatches, polygons of several rings and solids.
#include "cad/dxf/EntityReading.h"

#include "cad/geometry/FourCC.h"
#include "cad/geometry/model/CurveFlattening.h"
#include "cad/geometry/model/Palette.h"
#include "cad/geometry/model/SplineInterpolation.h"
#include "platform/Error.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

namespace Zel::cad::dxf {

namespace conversion {

namespace {

void log_dropped_loop(const entity& e, const dxf_error& error)
{
    char handle[24];
    std::snprintf(handle, sizeof handle, "%llX", static_cast<unsigned long long>(e.handle()));
    Zel::LogHandledError(Zel::LogLevel::warning, std::string("DXF HATCH ") + handle + ": a boundary loop is dropped",
                         error);
}

// The end of a turn from t0 going `ccw` (else clockwise) to the angle t1: less than one turn,
// a whole turn when the two are equal.
double turn_end(double t0, double t1, bool ccw)
{
    double sweep = std::fmod(ccw ? t1 - t0 : t0 - t1, 2 * kPi);
    if (sweep <= 0)
        sweep += 2 * kPi;
    return ccw ? t0 + sweep : t0 - sweep;
}

// The ellipse parameter of a point at `angle` from the major axis (minor / major = ratio).
double ellipse_parameter(double angle, double ratio) { return std::atan2(std::sin(angle) / ratio, std::cos(angle)); }

// The edge of type 4 of a boundary path: a spline by its control points and knots, else by its
// fit points; null when neither makes a curve.
std::unique_ptr<geom::spline> read_spline_edge(tag_cursor& c, std::size_t total, const chain& ch,
                                               const affine_3d& plane)
{
    const auto map2 = [&](double px, double py) { return xy(ch.forward(plane.apply({px, py, 0}))); };
    const auto degree = c.integer(94);
    const bool rational = c.integer(73) != 0;
    c.integer(74);  // periodic
    const std::size_t knots = bounded_count(c.integer(95), c, total);
    const std::size_t controls = bounded_count(c.integer(96), c, total);
    std::vector<double> knot_values(knots);
    for (auto& kv : knot_values)
        kv = c.real(40);
    std::vector<vertex3d<double, double>> points(controls);
    for (auto& p : points) {
        const double px = c.real(10), py = c.real(20);
        const auto q = map2(px, py);
        const double w = rational ? c.optional_real(42, 1.0) : 1.0;
        p = {q.x, q.y, w > 0 ? w : 1.0};
    }
    const std::size_t fits = bounded_count(c.optional_integer(97, 0), c, total);
    std::vector<vertex3d<double, double>> fit(fits);
    for (auto& f : fit) {
        f.x = c.real(11);
        f.y = c.real(21);
    }
    // The end tangents: both pairs, or none.
    std::optional<vertex3d<double, double>> start_tangent, end_tangent;
    if (!c.done() && c.peek().code == 12) {
        vertex3d<double, double> t{c.real(12), c.optional_real(22, 0), 0};
        start_tangent = t;
    }
    if (!c.done() && c.peek().code == 13) {
        vertex3d<double, double> t{c.real(13), c.optional_real(23, 0), 0};
        end_tangent = t;
    }
    auto sp = std::make_unique<geom::spline>();
    if (controls == 0 && fits > 1) {
        // Fit points only: the interpolating cubic, in the path's plane, then mapped.
        auto curve = geom::interpolate_fit_points(fit, start_tangent, end_tangent);
        for (const auto& q : curve.control_points) {
            const auto m = map2(q.x, q.y);
            sp->control_points.push_back({m.x, m.y, 1.0});
        }
        sp->knots = std::move(curve.knots);
        sp->degree = curve.degree;
    } else if (degree > 0 && controls > static_cast<std::size_t>(degree) &&
               knots == controls + static_cast<std::size_t>(degree) + 1) {
        sp->control_points = std::move(points);
        sp->knots = std::move(knot_values);
        sp->degree = static_cast<std::int32_t>(degree);
    }
    if (sp->control_points.empty())
        return nullptr;
    return sp;
}

// A path of vertices with optional bulges: straight runs and arcs.
void read_polyline_path(tag_cursor& c, std::size_t total, const chain& ch, const affine_3d& plane,
                        geom::primitive_vector& pieces)
{
    const auto map2 = [&](double px, double py) { return xy(ch.forward(plane.apply({px, py, 0}))); };
    // "has bulges" (72) and "closed" (73), in either order
    bool has_bulges = false;
    for (int k = 0; k < 2 && !c.done(); ++k) {
        if (c.peek().code == 72)
            has_bulges = c.integer(72) != 0;
        else if (c.peek().code == 73)
            c.skip();
    }
    const std::size_t n = bounded_count(c.integer(93), c, total);
    std::vector<bulge_vertex> v(n);
    for (auto& p : v) {
        p.x = c.real(10);
        p.y = c.real(20);
        if (has_bulges)
            p.bulge = c.optional_real(42, 0.0);
    }
    const auto line_point = [&pieces](const vertex<double>& q) {
        auto* last = pieces.empty() ? nullptr : dynamic_cast<geom::line*>(pieces.back().get());
        if (!last) {
            pieces.push_back(std::make_unique<geom::line>());
            last = static_cast<geom::line*>(pieces.back().get());
        }
        last->vertices.push_back(q);
    };
    for (std::size_t j = 0; j < n; ++j) {
        const bool closing = j == n - 1 && n > 1;
        if (v[j].bulge != 0) {
            const vertex<double> q1{v[j].x, v[j].y};
            const vertex<double> q2{v[closing ? 0 : j + 1].x, v[closing ? 0 : j + 1].y};
            if (!(q1 == q2))
                pieces.push_back(mapped_bulge(ch, plane, q1, q2, v[j].bulge));
            continue;
        }
        line_point(map2(v[j].x, v[j].y));
    }
}

// A path of edges: lines, circular and elliptical arcs, splines.
void read_edge_path(tag_cursor& c, std::size_t total, const chain& ch, const affine_3d& plane,
                    geom::primitive_vector& pieces)
{
    const auto map2 = [&](double px, double py) { return xy(ch.forward(plane.apply({px, py, 0}))); };
    const std::size_t edges = bounded_count(c.integer(93), c, total);
    geom::line* run = nullptr;
    const auto add = [&](const vertex<double>& q) {
        if (!run) {
            pieces.push_back(std::make_unique<geom::line>());
            run = static_cast<geom::line*>(pieces.back().get());
        }
        if (run->vertices.empty() || !(run->vertices.back() == q))
            run->vertices.push_back(q);
    };
    for (std::size_t k = 0; k < edges; ++k) {
        const auto edge_type = c.integer(72);
        if (edge_type == 1) {
            const double x0 = c.real(10), y0 = c.real(20), x1 = c.real(11), y1 = c.real(21);
            add(map2(x0, y0));
            add(map2(x1, y1));
        } else if (edge_type == 2) {
            // A clockwise arc keeps its angles negated: from -start down to -end.
            const double cx = c.real(10), cy = c.real(20), r = c.real(40);
            double a0 = c.real(50) * kDegree, a1 = c.real(51) * kDegree;
            const bool ccw = c.optional_integer(73, 1) != 0;
            if (!ccw) {
                a0 = -a0;
                a1 = -a1;
            }
            if (std::isfinite(a0) && std::isfinite(a1) && r != 0)
                pieces.push_back(mapped_conic(ch, plane, {cx, cy, 0}, {r, 0, 0}, {0, r, 0}, a0, turn_end(a0, a1, ccw)));
            run = nullptr;
        } else if (edge_type == 3) {
            // Angles from the major axis, turned into the ellipse's parameters.
            const double cx = c.real(10), cy = c.real(20), mx = c.real(11), my = c.real(21);
            const double ratio = c.real(40);
            double a0 = c.real(50) * kDegree, a1 = c.real(51) * kDegree;
            const bool ccw = c.optional_integer(73, 1) != 0;
            if (!ccw) {
                a0 = -a0;
                a1 = -a1;
            }
            if (std::isfinite(a0) && std::isfinite(a1) && ratio > 0 && (mx != 0 || my != 0)) {
                const double end_angle = turn_end(a0, a1, ccw);
                const double t0 = ellipse_parameter(a0, ratio);
                const double t1 = turn_end(t0, ellipse_parameter(end_angle, ratio), ccw);
                pieces.push_back(
                    mapped_conic(ch, plane, {cx, cy, 0}, {mx, my, 0}, {-ratio * my, ratio * mx, 0}, t0, t1));
            }
            run = nullptr;
        } else if (edge_type == 4) {
            if (auto sp = read_spline_edge(c, total, ch, plane)) {
                pieces.push_back(std::move(sp));
                run = nullptr;
            }
        } else {
            throw dxf_error("DXF: unknown edge type in a boundary path");
        }
    }
}

// One boundary path of a HATCH or MPOLYGON: its pieces in the drawing's plane, `plane`
// mapping the path's coordinates to the entity's, then the chain.
void read_boundary_path(tag_cursor& c, std::size_t total, const chain& ch, const affine_3d& plane,
                        geom::primitive_vector& pieces, std::vector<std::uint64_t>* sources)
{
    if (c.integer(92) & 2)
        read_polyline_path(c, total, ch, plane, pieces);
    else
        read_edge_path(c, total, ch, plane, pieces);
    const std::size_t n_sources = bounded_count(c.optional_integer(97, 0), c, total);
    for (std::size_t k = 0; k < n_sources; ++k) {
        if (c.done() || c.peek().code != 330)
            break;
        std::uint64_t h = 0;
        const std::string_view v = c.peek().value;
        std::from_chars(v.data(), v.data() + v.size(), h, 16);
        if (sources)
            sources->push_back(h);
        c.skip();
    }
}

// The points of a ring, its curves flattened coarsely (enough to tell inside from outside).
std::vector<vertex<double>> ring_points(const area_edge& edge)
{
    geom::primitive_vector copy;
    for (const auto& p : edge.geometry)
        copy.push_back(p->clone());
    std::vector<vertex<double>> out;
    double extent = 0;
    for (const auto& p : copy)
        if (const auto* l = dynamic_cast<const geom::line*>(p.get()))
            for (const auto& v : l->vertices)
                extent = std::max({extent, std::fabs(v.x), std::fabs(v.y)});
    curves_to_polylines(copy, std::max(1e-9, 1e-6 * extent));
    for (const auto& p : copy) {
        if (const auto* l = dynamic_cast<const geom::line*>(p.get()))
            out.insert(out.end(), l->vertices.begin(), l->vertices.end());
        else if (const auto* l3 = dynamic_cast<const geom::line_3d*>(p.get()))
            for (const auto& v : l3->vertices)
                out.push_back({v.x, v.y});
    }
    return out;
}

bool inside(const vertex<double>& p, const std::vector<vertex<double>>& ring)
{
    bool in = false;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const auto& a = ring[i];
        const auto& b = ring[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

// Rings inside an odd number of the others are islands (holes).
void mark_islands(area& a)
{
    if (a.edges.size() < 2)
        return;
    std::vector<std::vector<vertex<double>>> rings;
    for (const auto& edge : a.edges)
        rings.push_back(ring_points(edge));
    std::size_t i = 0;
    for (auto& edge : a.edges) {
        std::size_t depth = 0;
        if (!rings[i].empty())
            for (std::size_t j = 0; j < rings.size(); ++j)
                depth += j != i && rings[j].size() > 2 && inside(rings[i].front(), rings[j]) ? 1 : 0;
        edge.inner = depth % 2 == 1;
        ++i;
    }
}

// Position of the first tag of `code` after `from`, or the end.
std::size_t position_of(tag_span tags, int code, std::size_t from = 0)
{
    for (std::size_t i = from; i < tags.size(); ++i)
        if (tags[i].code == code)
            return i;
    return tags.size();
}

}  // namespace

}  // namespace conversion

void read_primitive::hatch(const entity& e, const context& x)
{
    using namespace conversion;
    const auto index = e.integer(62, 256);
    color c = (index != 0 && index != 256) || e.find(420) ? entity_colour(e, x.layer_colour())
                                                          : x.layer_group.colours.get_or_insert(four_cc("lcol"));
    const bool solid_fill = e.integer(70) == 1;
    const color fill{c.red, c.green, c.blue, solid_fill ? 1.0f : 0.25f};
    // A fully transparent hatch (440 with alpha 0) marks an area without a fill.
    const tag* transparency = e.find(440);
    const bool unfilled = transparency && to_int(transparency->value) == 0x02000000;

    const affine_3d plane = ocs_map(e.extrusion(), e.real(30));
    const std::size_t start = position_of(e.tags, 91);
    if (start == e.tags.size())
        return;
    tag_cursor cur(e.tags, start);
    const auto loops = std::max<std::int64_t>(0, cur.integer(91));

    // Every hatch is an area of its own boundary paths (the first one outside, the others
    // islands); an associative one also takes the line colour of its boundary objects.
    auto& a = x.layer_group.add_area();
    std::vector<std::uint64_t> sources;
    for (std::int64_t i = 0; i < loops && !cur.done(); ++i) {
        area_edge edge;
        try {
            read_boundary_path(cur, e.tags.size(), x.c, plane, edge.geometry, &sources);
        } catch (const dxf_error& error) {
            // A broken loop is dropped; the next starts at the next path type not yet read
            // (the failing read may have stopped right before it).
            log_dropped_loop(e, error);
            const std::size_t next = position_of(e.tags, 92, cur.pos());
            cur.seek(next);
            continue;
        }
        a.edges.push_back(std::move(edge));
    }
    mark_islands(a);
    if (!unfilled)
        a.colours.get_or_insert(four_cc("fcol")) = fill;
    if (!hatch_boundaries)
        return;
    for (const auto h : sources) {
        const auto it = hatch_boundaries->find(static_cast<std::uint32_t>(h));
        if (it != hatch_boundaries->end() && has_own_colour(*it->second)) {
            a.colours.get_or_insert(four_cc("lcol")) = entity_colour(*it->second, x.layer_colour());
            break;
        }
    }
}

void read_primitive::mpolygon(const entity& e, const context& x)
{
    using namespace conversion;
    auto& a = x.layer_group.add_area();
    const affine_3d plane = affine_3d::translation({e.real(11), e.real(21), 0});
    const std::size_t start = position_of(e.tags, 91);
    if (start < e.tags.size()) {
        tag_cursor cur(e.tags, start);
        const auto loops = std::max<std::int64_t>(0, cur.integer(91));
        for (std::int64_t i = 0; i < loops && !cur.done(); ++i) {
            area_edge edge;
            geom::primitive_vector pieces;
            read_boundary_path(cur, e.tags.size(), x.c, plane, pieces, nullptr);
            // Vertices only: the bulges are not used.
            auto& run = NewGeomLine(edge.geometry);
            for (const auto& p : pieces) {
                if (const auto* l = dynamic_cast<const geom::line*>(p.get()))
                    run.vertices.insert(run.vertices.end(), l->vertices.begin(), l->vertices.end());
                else if (const auto* arc = dynamic_cast<const geom::arc*>(p.get()))
                    run.vertices.push_back(arc->start_point);
                else if (const auto* ea = dynamic_cast<const geom::elliptical_arc*>(p.get()))
                    run.vertices.push_back(ea->start_point);
            }
            a.edges.push_back(std::move(edge));
        }
    }
    if (const tag* fill = e.find(63)) {
        const auto index = to_int(fill->value, 256);
        if (index >= 0 && index < 256)
            a.colours.get_or_insert(four_cc("fcol")) = vga_color(static_cast<std::uint32_t>(index));
    }
    set_own_colour(e, x.layer_colour(), a);
}

void read_primitive::solid(const entity& e, const context& x)
{
    using namespace conversion;
    const point normal = e.extrusion();
    auto& a = x.layer_group.add_area();
    area_edge edge;
    auto& run = NewGeomLine3d(edge.geometry);
    a.doubles.get_or_insert(four_cc("lwid")) = 0.0;
    if (has_own_colour(e))
        a.colours.get_or_insert(four_cc("fcol")) = entity_colour(e, x.layer_colour());
    const point corner2 = e.point_at(12);
    // Corners are stored in "Z" order; the outline runs 0, 1, 3, 2.
    for (int code : {10, 11, 13, 12}) {
        const point q = x.map(ocs_to_wcs(code == 13 ? e.point_at(13, corner2) : e.point_at(code), normal));
        if (run.vertices.empty() || !(run.vertices.back() == q))
            run.vertices.push_back(q);
    }
    a.edges.push_back(std::move(edge));
}

}  // namespace Zel::cad::dxf
