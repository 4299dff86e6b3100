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

// One boundary path of a HATCH or MPOLYGON: its pieces in the drawing's plane, before the
// coordinate chain; `map2` maps a plane point of the path.
template <typename Map>
void read_boundary_path(tag_cursor& c, std::size_t total, const Map& map2, double sign, double scale,
                        geom::primitive_vector& pieces, std::vector<std::uint64_t>* sources)
{
    const auto type = c.integer(92);
    if (type & 2) {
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
                p.bulge = sign * c.optional_real(42, 0.0);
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
                const auto q1 = map2(v[j].x, v[j].y);
                const auto q2 = map2(v[closing ? 0 : j + 1].x, v[closing ? 0 : j + 1].y);
                if (!(q1 == q2))
                    pieces.push_back(std::make_unique<geom::arc>(arc_from_bulge(q1, q2, v[j].bulge)));
                continue;
            }
            line_point(map2(v[j].x, v[j].y));
        }
    } else {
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
                const double cx = c.real(10), cy = c.real(20), r = c.real(40);
                double a0 = c.real(50) * kDegree, a1 = c.real(51) * kDegree;
                const bool ccw = c.optional_integer(73, 1) != 0;
                if (!ccw) {
                    a0 = -a0;
                    a1 = -a1;
                }
                bool turn_ccw = ccw;
                if (sign < 0) {
                    a0 = kPi - a0;
                    a1 = kPi - a1;
                    turn_ccw = !turn_ccw;
                }
                const auto centre = map2(cx, cy);
                const double rr = r * scale;
                pieces.push_back(std::make_unique<geom::arc>(kPi / 2 - a0, kPi / 2 - a1, rr, centre, turn_ccw ? 1 : 0));
                run = nullptr;
            } else if (edge_type == 3) {
                const double cx = c.real(10), cy = c.real(20), mx = c.real(11), my = c.real(21);
                const double ratio = c.real(40);
                double t0 = c.real(50) * kDegree, t1 = c.real(51) * kDegree;
                const bool ccw = c.optional_integer(73, 1) != 0;
                if (!ccw) {
                    t0 = -t0;
                    t1 = -t1;
                }
                double sweep = t1 - t0;
                // Whole turns taken off at once: angles from outside data can be any size.
                if (ccw && sweep <= 0) {
                    sweep = std::fmod(sweep, 2 * kPi);
                    if (sweep <= 0)
                        sweep += 2 * kPi;
                } else if (!ccw && sweep >= 0) {
                    sweep = std::fmod(sweep, 2 * kPi);
                    if (sweep >= 0)
                        sweep -= 2 * kPi;
                }
                // Clamped as a double: a sweep from outside data can exceed any integer.
                const int steps = static_cast<int>(std::clamp(std::fabs(sweep) / (2 * kPi) * 64 + 1, 2.0, 64.0));
                for (int s = 0; s <= steps; ++s) {
                    const double t = t0 + sweep * s / steps;
                    add(map2(cx + mx * std::cos(t) - ratio * my * std::sin(t),
                             cy + my * std::cos(t) + ratio * mx * std::sin(t)));
                }
            } else if (edge_type == 4) {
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
                geom::spline sp;
                if (controls == 0 && fits > 1) {
                    // Fit points only: the interpolating cubic, in the path's plane, then mapped.
                    auto curve = geom::interpolate_fit_points(fit, start_tangent, end_tangent);
                    for (const auto& q : curve.control_points) {
                        const auto m = map2(q.x, q.y);
                        sp.control_points.push_back({m.x, m.y, 1.0});
                    }
                    sp.knots = std::move(curve.knots);
                    sp.degree = curve.degree;
                } else if (degree > 0 && controls > static_cast<std::size_t>(degree) &&
                           knots == controls + static_cast<std::size_t>(degree) + 1) {
                    sp.control_points = std::move(points);
                    sp.knots = std::move(knot_values);
                    sp.degree = static_cast<std::int32_t>(degree);
                }
                if (!sp.control_points.empty()) {
                    const auto flat = flatten_spline(sp, 0.01);
                    for (const auto& q : flat->vertices)
                        add(q);
                }
            } else {
                throw dxf_error("DXF: unknown edge type in a boundary path");
            }
        }
    }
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
    color c = (index != 0 && index != 256) || e.find(420)
                  ? entity_colour(e, x.layer_colour())
                  : x.layer_group.colours.get_or_insert(four_cc("lcol"));
    const bool solid_fill = e.integer(70) == 1;
    const color fill{c.red, c.green, c.blue, solid_fill ? 1.0f : 0.25f};
    const bool associative = e.integer(71) == 1;

    const point normal = e.extrusion();
    const double sign = ocs_mirrored(normal) ? -1.0 : 1.0;
    const double elevation = e.real(30);
    const auto map2 = [&](double px, double py) { return x.map2(ocs_to_wcs({px, py, elevation}, normal)); };

    const std::size_t start = position_of(e.tags, 91);
    if (start == e.tags.size())
        return;
    tag_cursor cur(e.tags, start);
    const auto loops = std::max<std::int64_t>(0, cur.integer(91));

    if (associative) {
        std::vector<std::uint64_t> sources;
        for (std::int64_t i = 0; i < loops && !cur.done(); ++i) {
            geom::primitive_vector ignored;
            try {
                read_boundary_path(cur, e.tags.size(), map2, sign, x.scale.x, ignored, &sources);
            } catch (const dxf_error& error) {
                log_dropped_loop(e, error);
                break;
            }
        }
        for (auto h : sources)
            hatch_fill_colours[static_cast<std::uint32_t>(h)] = fill;
        return;
    }

    auto& a = x.layer_group.add_area();
    for (std::int64_t i = 0; i < loops && !cur.done(); ++i) {
        area_edge edge;
        try {
            read_boundary_path(cur, e.tags.size(), map2, sign, x.scale.x, edge.geometry, nullptr);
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
    a.colours.get_or_insert(four_cc("fcol")) = fill;
}

void read_primitive::mpolygon(const entity& e, const context& x)
{
    using namespace conversion;
    auto& a = x.layer_group.add_area();
    const point o{e.real(11), e.real(21), 0};
    const auto map2 = [&](double px, double py) {
        return xy(x.c.forward({px + o.x + x.offset.x, py + o.y + x.offset.y, 0}));
    };
    const std::size_t start = position_of(e.tags, 91);
    if (start < e.tags.size()) {
        tag_cursor cur(e.tags, start);
        const auto loops = std::max<std::int64_t>(0, cur.integer(91));
        for (std::int64_t i = 0; i < loops && !cur.done(); ++i) {
            area_edge edge;
            geom::primitive_vector pieces;
            read_boundary_path(cur, e.tags.size(), map2, 1.0, x.scale.x, pieces, nullptr);
            // Vertices only: the bulges are not used.
            auto& run = NewGeomLine(edge.geometry);
            for (const auto& p : pieces) {
                if (const auto* l = dynamic_cast<const geom::line*>(p.get()))
                    run.vertices.insert(run.vertices.end(), l->vertices.begin(), l->vertices.end());
                else if (const auto* arc = dynamic_cast<const geom::arc*>(p.get()))
                    run.vertices.push_back(arc->start_point);
            }
            a.edges.push_back(std::move(edge));
        }
    }
    if (const tag* fill = e.find(63)) {
        const auto index = to_int(fill->value, 256);
        if (index >= 0 && index < 256)
            a.colours.get_or_insert(four_cc("fcol")) = vga_color(static_cast<std::uint32_t>(index));
    }
    if (has_own_colour(e))
        a.colours.get_or_insert(four_cc("lcol")) = entity_colour(e, x.layer_colour());
    const auto it = hatch_fill_colours.find(static_cast<std::uint32_t>(e.handle()));
    if (it != hatch_fill_colours.end())
        a.colours.get_or_insert(four_cc("fcol")) = it->second;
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
    const auto it = hatch_fill_colours.find(static_cast<std::uint32_t>(e.handle()));
    if (it != hatch_fill_colours.end())
        a.colours.get_or_insert(four_cc("fcol")) = it->second;
}

}  // namespace Zel::cad::dxf
