#pragma once
// Geometric primitives of CAD lines and area rings: 2-D and 3-D polylines, circular arcs in
// 2-D and 3-D, elliptical arcs and B-splines, stored by their parameters. Arc angles are
// bearings in radians from +y towards +x: the point at angle a is (cx + r sin a, cy + r cos a).
#include "cad/geometry/Vertex.h"
#include "cad/geometry/model/OwnedVector.h"
#include "cad/geometry/model/VisitorOf.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Zel::cad::geom {

class line;
class line_3d;
class arc;
class arc_3d;
class elliptical_arc;
class spline;

// Visitors of geometric primitives; every visit does nothing by default.
using geometry_visitors = visitors<spline, elliptical_arc, arc_3d, arc, line_3d, line>;
using visitor = geometry_visitors::reading;
using modifying_visitor = geometry_visitors::modifying;

class primitive : public visited<primitive, geometry_visitors> {};

using primitive_vector = owned_vector<primitive>;

// 32-bit FNV-1a over the tag's four bytes, least significant first.
struct tag_hash {
    std::size_t operator()(std::uint32_t tag) const noexcept
    {
        std::uint32_t h = 2166136261u;
        for (int i = 0; i < 4; ++i) {
            h ^= (tag >> (8 * i)) & 0xFFu;
            h *= 16777619u;
        }
        return h;
    }
};

// Per-vertex attribute tables keyed by four-character tags, one value per vertex.
class vertex_attributes : public primitive {
public:
    std::unordered_map<std::uint32_t, std::vector<std::int32_t>, tag_hash> int_attributes;
    std::unordered_map<std::uint32_t, std::vector<double>, tag_hash> double_attributes;
};

template <typename V, typename Derived>
class line_base : public visited_as<Derived, vertex_attributes> {
public:
    using vertex_type = V;
    std::vector<V> vertices;
};

class line : public line_base<vertex<double>, line> {};
class line_3d : public line_base<vertex3d<double, double>, line_3d> {};

class arc : public visited_as<arc, vertex_attributes> {
public:
    double start_angle = 0;
    double end_angle = 0;
    double radius = 0;
    vertex<double> centre;
    std::int32_t reversed = 0;  // 1: from start to end with decreasing bearing
    vertex<double> start_point;
    vertex<double> end_point;

    arc() = default;
    // The end points follow from the angles.
    arc(double start, double end, double r, const vertex<double>& c, std::int32_t reversed_flag);
    // The arc from `from` to `to` with the signed radius r: reversed when r <= 0; the centre
    // lies left of the chord for r > 0. The chord is taken as a diameter when longer.
    arc(const vertex<double>& from, const vertex<double>& to, double r);
};

class arc_3d : public visited_as<arc_3d, vertex_attributes> {
public:
    double start_angle = 0;
    double end_angle = 0;
    vertex3d<double, double> centre;
    double radius = 0;
    std::int32_t reversed = 0;
    vertex3d<double, double> start_point;
    vertex3d<double, double> end_point;
};

class elliptical_arc : public visited_as<elliptical_arc, vertex_attributes> {
public:
    double start_parameter = 0;
    double end_parameter = 0;
    vertex<double> centre;
    double semi_axis_x = 0;
    double semi_axis_y = 0;
    double rotation = 0;  // counter-clockwise turn of the ellipse's axes
    std::int32_t reversed = 0;
    vertex<double> start_point;
    vertex<double> end_point;

    // With X = a sin t, Y = b cos t turned by the rotation.
    vertex<double> point_at(double t) const;
};

// A B-spline evaluated in x and y, rational (NURBS) by the z of each control point, its
// weight; a weight that is not positive (unset, 0) counts as 1. Its parameter runs from
// knots[degree] to knots[control points] (the first to the last knot of a clamped knot vector).
class spline : public visited_as<spline, primitive> {
public:
    std::vector<vertex3d<double, double>> control_points;  // x, y, weight
    std::vector<double> knots;
    std::int32_t degree = 0;

    spline() = default;
    // degree = knots - points - 1. Throws std::logic_error "spline degree must be positive"
    // or "spline does not have enough control points for the given polynomial degree".
    spline(std::vector<vertex3d<double, double>> points, std::vector<double> knot_vector);

    // The degree + 1 non-zero basis functions at u in knot span i (Cox-de Boor).
    std::vector<double> basis_functions(double u, std::size_t span) const;
    // The origin when there are no control points, fewer than degree + 1 or too few knots.
    vertex<double> point_at(double u) const;
    // The parameter range; false when the knots cannot carry the curve.
    bool domain(double& first, double& last) const;
};

vertex3d<double, double> TranslatePoint3d(double dx, double dy, double dz, const vertex3d<double, double>& p);

}  // namespace Zel::cad::geom

namespace Zel::cad {

// Instantiated once, in Geometry.cpp.
extern template class visited_as<geom::line, geom::vertex_attributes>;
extern template class visited_as<geom::line_3d, geom::vertex_attributes>;
extern template class visited_as<geom::arc, geom::vertex_attributes>;
extern template class visited_as<geom::arc_3d, geom::vertex_attributes>;
extern template class visited_as<geom::elliptical_arc, geom::vertex_attributes>;
extern template class visited_as<geom::spline, geom::primitive>;

}  // namespace Zel::cad
