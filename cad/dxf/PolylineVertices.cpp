// The vertices of drawing polylines from the pieces of lines and rings.
#include "cad/dxf/DrawingWriter.h"

#include "cad/geometry/model/CurveFlattening.h"

#include <cmath>
#include <numbers>

namespace Zel::cad::dxf {

namespace {

// The end points of an arc: its cached ones unless all four coordinates are zero.
std::pair<vertex<double>, vertex<double>> arc_points(const geom::arc& a)
{
    // Angles are bearings from the y axis, hence sine for x and cosine for y: a bearing of pi/2
    // lies at centre.x + radius.
    if (a.start_point.x == 0 && a.start_point.y == 0 && a.end_point.x == 0 && a.end_point.y == 0)
        return {{a.centre.x + a.radius * std::sin(a.start_angle), a.centre.y + a.radius * std::cos(a.start_angle)},
                {a.centre.x + a.radius * std::sin(a.end_angle), a.centre.y + a.radius * std::cos(a.end_angle)}};
    return {a.start_point, a.end_point};
}

geom::arc plane_arc(const geom::arc_3d& a)
{
    return geom::arc(a.start_angle, a.end_angle, a.radius, {a.centre.x, a.centre.y}, a.reversed);
}

// Collects plane vertices with bulges from the pieces it visits, in order. The using declaration
// keeps the base class's other overloads visible, which the overrides here would otherwise hide.
class vertices_2d : public geom::visitor {
public:
    using geom::visitor::visit;
    // The third value of a vertex is the bulge of the segment that leaves it, 0 for a straight
    // one.
    std::vector<polyline_vertex> out;
    std::vector<vertex<double>> points;

    void visit(const geom::line& l) override
    {
        for (const auto& v : l.vertices) {
            points.push_back(v);
            out.push_back({v.x, v.y, 0});
        }
    }
    void visit(const geom::line_3d& l) override
    {
        for (const auto& v : l.vertices) {
            points.push_back({v.x, v.y});
            out.push_back({v.x, v.y, 0});
        }
    }
    void visit(const geom::arc& a) override
    {
        const auto [start, end] = arc_points(a);
        points.push_back(start);
        const double sweep = arc_sweep(a.start_angle, a.end_angle, a.reversed);
        // Without a usable radius or sweep the arc becomes a straight segment between its end
        // points; the negated comparison also catches a NaN radius.
        if (!(a.radius > 0) || !std::isfinite(sweep) || sweep == 0) {
            out.push_back({start.x, start.y, 0});
            out.push_back({end.x, end.y, 0});
            return;
        }
        // Bearings turn clockwise; a bulge is positive counter-clockwise.
        // Near-full and full circles in two halves: their bulge grows without bound.
        if (std::fabs(sweep) > 1.9 * std::numbers::pi) {
            // Each half covers sweep / 2, and a bulge is the tangent of a quarter of the covered
            // angle, hence sweep / 8. A full circle gives two segments of bulge 1 in size, where a
            // single segment would need the tangent of pi/2.
            const double mid_angle = a.start_angle + sweep / 2;
            const double b = -std::tan(sweep / 8);
            out.push_back({start.x, start.y, b});
            out.push_back(
                {a.centre.x + a.radius * std::sin(mid_angle), a.centre.y + a.radius * std::cos(mid_angle), b});
        } else {
            // A sweep of pi/2 gives -tan(pi/8), about -0.414; the minus sign turns the clockwise
            // sense of bearings into the bulge's.
            out.push_back({start.x, start.y, -std::tan(sweep / 4)});
        }
        // The end carries no bulge; a piece that starts here adds its own vertex with its own
        // bulge.
        out.push_back({end.x, end.y, 0});
    }
    void visit(const geom::arc_3d& a) override { visit(plane_arc(a)); }
};

// Collects vertices with heights, which have no room for a bulge, so an arc is reduced to its two
// end points, joined by a straight segment.
class vertices_3d : public geom::visitor {
public:
    using geom::visitor::visit;
    // Height given to plane pieces; it must be set before the first visit. Pieces of the 3D kinds
    // bring their own heights and ignore it.
    double elevation = 0;
    std::vector<vertex3d<double, double>> out;
    std::vector<vertex<double>> points;

    void add(double x, double y, double z)
    {
        points.push_back({x, y});
        out.push_back({x, y, z});
    }
    void visit(const geom::line& l) override
    {
        for (const auto& v : l.vertices)
            add(v.x, v.y, elevation);
    }
    void visit(const geom::line_3d& l) override
    {
        for (const auto& v : l.vertices)
            add(v.x, v.y, v.z);
    }
    void visit(const geom::arc& a) override
    {
        const auto [start, end] = arc_points(a);
        add(start.x, start.y, elevation);
        add(end.x, end.y, elevation);
    }
    void visit(const geom::arc_3d& a) override
    {
        add(a.start_point.x, a.start_point.y, a.start_point.z);
        add(a.end_point.x, a.end_point.y, a.end_point.z);
    }
};

}  // namespace

std::vector<polyline_vertex> polyline_vertices(const geom::primitive_vector& parts, std::vector<vertex<double>>& points)
{
    vertices_2d v;
    for (const auto& p : parts)
        p->accept(v);
    // Appended, so the caller can gather the points of several calls in one list; what it already
    // holds stays.
    points.insert(points.end(), v.points.begin(), v.points.end());
    return v.out;
}

std::vector<vertex3d<double, double>> polyline_vertices_3d(const geom::primitive_vector& parts, double elevation,
                                                           std::vector<vertex<double>>& points)
{
    vertices_3d v;
    v.elevation = elevation;
    for (const auto& p : parts)
        p->accept(v);
    points.insert(points.end(), v.points.begin(), v.points.end());
    return v.out;
}

}  // namespace Zel::cad::dxf
