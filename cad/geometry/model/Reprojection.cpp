/*
 * Moves the coordinates of a CAD tree through one point function. reprojection_visitor handles the
 * primitives and passes the pieces of lines and areas on to geom_reprojection_visitor, which moves
 * points directly and resizes round shapes by a scale sampled from the function. Polylines go
 * vertex by vertex, or through densify when a tolerance is set. reproject_cad_file drives this
 * over the direct child groups of a root and swaps in a transformed clone only once the whole
 * layer has succeeded.
 */
#include "cad/geometry/model/Reprojection.h"

#include "cad/geometry/FourCC.h"
#include "cad/geometry/model/Visitors.h"
#include "foundation/text/Log.h"

#include <cmath>

namespace Zel::cad {

namespace {

using v3 = vertex3d<double, double>;

v3 mid(const v3& a, const v3& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2}; }

// The local scale of the transform at a plane point over the distance r.
double local_scale(const vertex_transform& t, const vertex<double>& c, double r, const v3& tc)
{
    // A zero, negative or NaN radius gives no distance to measure over, so the scale is 1 instead
    // of a division by it.
    if (!(r > 0))
        return 1.0;
    // One step of r along x at height 0 samples the scale. With a function that doubles x and y, c
    // = (10, 0) and r = 5, e.x is 30 and tc.x is 20, so the result is 10 / 5 = 2.
    const v3 e = t({c.x + r, c.y, 0});
    return std::hypot(e.x - tc.x, e.y - tc.y) / r;
}

// Needs at least one vertex, since vertices[0] is read at once; both callers ask for two.
// Splitting works in source coordinates, and points are transformed only for the test and the
// output.
template <typename V, typename Make, typename Distance>
void densify(std::vector<V>& vertices, const vertex_transform& t, double tolerance_squared, Make make,
             Distance distance)
{
    std::vector<V> out;
    out.reserve(vertices.size());
    out.push_back(make(t(v3{vertices[0].x, vertices[0].y, 0}), vertices[0]));
    const auto deviates = [&](const v3& a, const v3& b, const v3& m, v3& tm) {
        // tm goes back to the caller, which stores it without transforming the midpoint a second
        // time.
        tm = t(m);
        const v3 ta = t(a), tb = t(b);
        return distance(tm, mid(ta, tb)) > tolerance_squared;
    };
    std::function<void(const v3&, const v3&, int)> subdivide = [&](const v3& a, const v3& b, int depth) {
        // The loop below makes the first split itself and enters here at depth 1, so a segment is
        // halved at most ten levels deep and gains at most 1023 points.
        if (depth == 10)
            return;
        const v3 m = mid(a, b);
        v3 tm;
        if (!deviates(a, b, m, tm))
            return;
        // Left half, midpoint, right half: this order keeps out sorted along the line.
        subdivide(a, m, depth + 1);
        out.push_back(make(tm, V{}));
        subdivide(m, b, depth + 1);
    };
    for (std::size_t i = 1; i < vertices.size(); ++i) {
        const V& va = vertices[i - 1];
        const V& vb = vertices[i];
        v3 a{va.x, va.y, 0}, b{vb.x, vb.y, 0};
        if constexpr (std::is_same_v<V, v3>) {
            a.z = va.z;
            b.z = vb.z;
        }
        const v3 m = mid(a, b);
        v3 tm;
        if (deviates(a, b, m, tm)) {
            subdivide(a, m, 1);
            out.push_back(make(tm, V{}));
            subdivide(m, b, 1);
        }
        out.push_back(make(t(b), vb));
    }
    // Swapped in last, so a transform that throws leaves the polyline as it was.
    vertices.swap(out);
}

}  // namespace

namespace geom {

void geom_reprojection_visitor::visit(spline& s)
{
    for (auto& p : s.control_points) {
        const auto q = transform({p.x, p.y, 0});
        p.x = q.x;
        p.y = q.y;
    }
}

void geom_reprojection_visitor::visit(elliptical_arc& a)
{
    const v3 c = transform({a.centre.x, a.centre.y, 0});
    // Must run before the centre is overwritten, as it samples around the old one. One factor for
    // both axes keeps their ratio.
    const double k = local_scale(transform, a.centre, std::max(a.semi_axis_x, a.semi_axis_y), c);
    a.centre = {c.x, c.y};
    a.semi_axis_x *= k;
    a.semi_axis_y *= k;
}

void geom_reprojection_visitor::visit(arc_3d& a)
{
    const v3 c = transform(a.centre);
    const double k = local_scale(transform, {a.centre.x, a.centre.y}, a.radius, transform({a.centre.x, a.centre.y, 0}));
    a.centre = c;
    a.radius *= k;
    a.start_point = transform(a.start_point);
    a.end_point = transform(a.end_point);
}

void geom_reprojection_visitor::visit(arc& a)
{
    const v3 c = transform({a.centre.x, a.centre.y, 0});
    const double k = local_scale(transform, a.centre, a.radius, c);
    a = arc(a.start_angle, a.end_angle, a.radius * k, {c.x, c.y}, a.reversed);
}

void geom_reprojection_visitor::visit(line_3d& l)
{
    // A tolerance of 0 skips densify and keeps the vertex count.
    if (tolerance_squared > 0 && l.vertices.size() >= 2) {
        densify(
            l.vertices, transform, tolerance_squared, [](const v3& p, const v3&) { return p; },
            [](const v3& a, const v3& b) {
                return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z);
            });
        return;
    }
    for (auto& v : l.vertices)
        v = transform(v);
}

void geom_reprojection_visitor::visit(line& l)
{
    const auto make = [](const v3& p, const vertex<double>&) { return vertex<double>{p.x, p.y}; };
    if (tolerance_squared > 0 && l.vertices.size() >= 2) {
        densify(l.vertices, transform, tolerance_squared, make,
                [](const v3& a, const v3& b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); });
        return;
    }
    for (auto& v : l.vertices)
        v = make(transform({v.x, v.y, 0}), v);
}

}  // namespace geom

void reprojection_visitor::visit(triangle_mesh& m)
{
    for (auto& v : m.vertices)
        v = m_transform(v);
}

void reprojection_visitor::visit(text_label& t) { t.position = m_transform(t.position); }

void reprojection_visitor::visit(area& a)
{
    for (auto& edge : a.edges)
        for (auto& part : edge.geometry)
            part->accept(m_geometry);
}

void reprojection_visitor::visit(line& l)
{
    for (auto& part : l.geometry)
        part->accept(m_geometry);
}

void reprojection_visitor::visit(point_3d& p) { p.position = m_transform(p.position); }

void reprojection_visitor::visit(point_cloud& c)
{
    for (auto& p : c.points) {
        const auto q = m_transform(p);
        p.x = q.x;
        p.y = q.y;
    }
}

void reproject_cad_file(group& root, const vertex_transform& t)
{
    try {
        assign_missing_ids(root);  // also sets the root's next free id
        for (auto& child : root.children) {
            auto* layer = dynamic_cast<group*>(child.get());
            if (!layer)
                continue;
            try {
                if (layer->get_string_property(four_cc("wkte"), "") != "WGS84")
                    continue;
                // Work on a copy: a layer that fails keeps its coordinates.
                auto copy = layer->clone();
                // Tolerance 0: the layers are moved without added vertices.
                reprojection_visitor visitor(t, 0.0);
                copy->accept(visitor);
                // This destroys the old layer, so the pointer layer must not be used after it.
                child = std::move(copy);
            } catch (const std::exception& e) {
                ZLog::LogMessage(ZLog::Error, "Failed To transform layer %s - %s",
                                 layer->get_string_property(four_cc("name"), "Unknown").c_str(), e.what());
            }
        }
    } catch (const std::exception& e) {
        ZLog::LogMessage(ZLog::Error, "Failed to transform cad file %s", e.what());
    }
}

}  // namespace Zel::cad
