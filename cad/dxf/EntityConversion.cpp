/*
 * Turns DXF entities into the model's lines, points and triangle meshes. convert picks a method by
 * entity type, and each reads its tags, maps the coordinates through a chain (the accumulated
 * block placement, then an optional function of the caller) and adds its result to the layer's
 * group. Faces are gathered in a shared list instead, in the form make_face_mesh takes. Block
 * references recurse through insert_block into convert with a longer chain, while a stack of open
 * block names stops cycles and runaway depth. Circles, arcs, ellipses and polyline bulges all pass
 * through mapped_conic.
 */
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
using conversion::kPi;
using conversion::mapped_conic;
using conversion::read_bulge_vertices;
using conversion::xy;

// Bounds both the counting in placed_by_block and the actual placing in insert_block, which
// recurse along the same nesting.
constexpr std::size_t kMaxBlockDepth = 256;

// Line width from a thickness or line weight.
void apply_width(primitive& p, double v)
{
    // Zero and negative values leave the primitive without a width. Small ones are raised to the
    // floor: 10 would give 0.0001 and becomes 0.00025, while 100 gives 0.001.
    if (v > 0)
        p.doubles.get_or_insert(four_cc("lwid")) = std::max(0.00025, v * 0.00001);
}

}  // namespace

namespace conversion {

// A 10 opens a new vertex, and the 20 and 42 after it amend the latest one, so the two may come in
// either order. Those before the first 10 are ignored, and a vertex without them keeps y and bulge
// at 0.
std::vector<bulge_vertex> read_bulge_vertices(tag_span tags, std::size_t first, std::size_t end, std::size_t limit)
{
    std::vector<bulge_vertex> out;
    std::size_t points = 0;
    for (std::size_t i = first; i < end; ++i)
        points += tags[i].code == 10 ? 1 : 0;
    out.reserve(std::min(points, limit));
    for (std::size_t i = first; i < end; ++i) {
        const tag& t = tags[i];
        if (t.code == 10) {
            // Stopping at the next 10, not as soon as the limit is reached, lets the last vertex
            // still receive its own 20 and 42.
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

// The placement acts first and the caller's function on its result. Both a null pointer and an
// empty function mean that the placed point is final.
point chain::forward(const point& p) const
{
    const point q = placement.apply(p);
    return caller && *caller ? (*caller)(q) : q;
}

namespace conversion {

// The images of the three unit vectors under ocs_to_wcs become the map's axes. The elevation is
// applied before them, so it runs along the normal: with normal (0, 0, -1) and elevation 5 the
// origin goes to z = -5.
affine_3d ocs_map(const point& normal, double elevation)
{
    return affine_3d::from_axes(ocs_to_wcs({1, 0, 0}, normal), ocs_to_wcs({0, 1, 0}, normal),
                                ocs_to_wcs({0, 0, 1}, normal)) *
           affine_3d::translation({0, 0, elevation});
}

namespace {

// v is a direction and not a position, so it goes through the linear parts alone, without the
// offsets and without the caller's function that forward applies. Dropping z gives its view from
// above.
vertex<double> plan(const chain& c, const affine_3d& plane, const point& v)
{
    const point w = c.placement.linear(plane.linear(v));
    return {w.x, w.y};
}

// Converts a direction to an angle measured clockwise from +y: (0, 1) gives 0 and (1, 0) gives a
// quarter turn.
double bearing(const vertex<double>& d) { return kPi / 2 - std::atan2(d.y, d.x); }

}  // namespace

// The angle is counter-clockwise from +x, in radians, unlike a bearing. Texts pass the direction
// of their base line, so that turned, mirrored or tilted placements carry over.
double plan_angle(const chain& c, const affine_3d& plane, const point& v)
{
    const auto d = plan(c, plane, v);
    return std::atan2(d.y, d.x);
}

// For a unit v this is the scale that the maps give to that direction as seen from above; a tilt
// out of the plan shortens it.
double plan_length(const chain& c, const affine_3d& plane, const point& v)
{
    const auto d = plan(c, plane, v);
    return std::hypot(d.x, d.y);
}

// Maps the curve centre + u cos t + v sin t, for t from t0 to t1, to plan. Linear maps keep that
// form, so mapping the centre and the two vectors is enough. The result is an arc when the mapped
// vectors are equally long and at right angles, a line of two equal points when both vanish, and
// otherwise an elliptical arc.
std::unique_ptr<geom::primitive> mapped_conic(const chain& c, const affine_3d& plane, const point& centre,
                                              const point& u, const point& v, double t0, double t1)
{
    const point cw = c.forward(plane.apply(centre));
    const vertex<double> C{cw.x, cw.y};
    const vertex<double> U = plan(c, plane, u);
    vertex<double> V = plan(c, plane, v);
    if (t1 < t0) {
        // The same points with the parameter running the other way.
        V = {-V.x, -V.y};
        t0 = -t0;
        t1 = -t1;
    }
    // A sweep within rounding of a whole turn, or beyond it, becomes exactly one turn, so a circle
    // is not left with a tiny gap or overlap.
    const bool full = t1 - t0 >= 2 * kPi - 1e-12;
    if (full)
        t1 = t0 + 2 * kPi;
    const auto at = [&](double t) {
        return vertex<double>{C.x + U.x * std::cos(t) + V.x * std::sin(t), C.y + U.y * std::cos(t) + V.y * std::sin(t)};
    };
    const double uu = U.x * U.x + U.y * U.y, vv = V.x * V.x + V.y * V.y, uv = U.x * V.x + U.y * V.y;
    const double det = U.x * V.y - U.y * V.x;
    const double size = std::max(uu, vv);
    // The tolerance is relative to the larger squared length, so the choice does not depend on the
    // drawing's units. Two zero vectors fail the first test and go on to the degenerate case
    // below.
    if (size > 0 && std::fabs(uu - vv) <= 1e-10 * size && std::fabs(uv) <= 1e-10 * size) {
        const double r = std::sqrt(0.5 * (uu + vv));
        if (full)
            return std::make_unique<geom::arc>(0.0, 2 * kPi, r, C, 0);
        // The end points come from the curve itself rather than from the angles, and are stored
        // beside the bearings. The sign of det tells whether the mapped curve still turns
        // counter-clockwise.
        const auto p0 = at(t0), p1 = at(t1);
        // Counter-clockwise (decreasing bearing) unless the map mirrors.
        auto a = std::make_unique<geom::arc>(bearing({p0.x - C.x, p0.y - C.y}), bearing({p1.x - C.x, p1.y - C.y}), r, C,
                                             det > 0 ? 1 : 0);
        a->start_point = p0;
        a->end_point = p1;
        return a;
    }
    // The principal axes: p(t) = C + A cos(t - phi) + B sin(t - phi) with A and B at right
    // angles, A the longer.
    double phi = 0.5 * std::atan2(2 * uv, uu - vv);
    vertex<double> A{U.x * std::cos(phi) + V.x * std::sin(phi), U.y * std::cos(phi) + V.y * std::sin(phi)};
    vertex<double> B{-U.x * std::sin(phi) + V.x * std::cos(phi), -U.y * std::sin(phi) + V.y * std::cos(phi)};
    // The half-angle formula already makes A the longer axis; the exchange covers rounding when
    // the two are nearly equal. Adding a quarter turn to phi turns A into B and B into -A, so the
    // curve stays the same.
    if (A.x * A.x + A.y * A.y < B.x * B.x + B.y * B.y) {
        phi += kPi / 2;
        const vertex<double> a = A;
        A = B;
        B = {-a.x, -a.y};
    }
    auto e = std::make_unique<geom::elliptical_arc>();
    e->centre = C;
    const double la = std::hypot(A.x, A.y);
    // A is the longer axis, so a zero length means the whole curve has shrunk to its centre.
    // Returning here also keeps the division by la below valid.
    if (!(la > 0)) {
        auto point_line = std::make_unique<geom::line>();
        point_line->vertices = {C, C};
        return point_line;
    }
    // The model's ellipse is C + a sin(s) X + b cos(s) Y, X and Y its turned axes: Y along A,
    // X a quarter turn clockwise from it.
    e->semi_axis_y = la;
    e->semi_axis_x = std::hypot(B.x, B.y);
    // The angle that turns +y onto A: A = (1, 0) gives minus a quarter turn.
    e->rotation = std::atan2(-A.x, A.y);
    const vertex<double> X{A.y / la, -A.x / la};
    // B lies along X or against it. If against, the model's parameter runs opposite to t, so both
    // parameters change sign. For U = (2, 0) and V = (0, 1), phi is 0, X is (0, -1) and along is
    // -1: the quarter from t = 0 to pi/2 is stored as 0 to -pi/2 with reversed set to 1.
    const double along = B.x * X.x + B.y * X.y;
    const double direction = along >= 0 ? 1.0 : -1.0;
    e->reversed = along >= 0 ? 0 : 1;
    e->start_parameter = direction * (t0 - phi);
    e->end_parameter = direction * (t1 - phi);
    e->start_point = at(t0);
    e->end_point = at(t1);
    return e;
}

// Builds the arc in the polyline's own plane and then maps it as a conic, since an uneven scale or
// a tilt turns it into an ellipse. b must not be 0 and the ends must differ, because
// arc_from_bulge divides by both the bulge and the chord.
std::unique_ptr<geom::primitive> mapped_bulge(const chain& c, const affine_3d& plane, const vertex<double>& q1,
                                              const vertex<double>& q2, double b)
{
    const geom::arc a = arc_from_bulge(q1, q2, b);
    // The bulge is the tangent of a quarter of the sweep, hence 4 atan(b): a bulge of 1 is half a
    // turn. A negative one makes the end parameter the smaller, which mapped_conic handles by
    // reversing.
    const double t0 = std::atan2(q1.y - a.centre.y, q1.x - a.centre.x);
    const double r = a.radius;
    auto curve = mapped_conic(c, plane, {a.centre.x, a.centre.y, 0}, {r, 0, 0}, {0, r, 0}, t0, t0 + 4 * std::atan(b));
    // The ends exactly where the polyline's vertices go.
    const auto p1 = xy(c.forward(plane.apply({q1.x, q1.y, 0})));
    const auto p2 = xy(c.forward(plane.apply({q2.x, q2.y, 0})));
    // The computed ends may be off by rounding; overwriting them makes neighbouring pieces meet
    // exactly. A curve shrunk to a point comes back as a line and is left as it is.
    if (auto* circular = dynamic_cast<geom::arc*>(curve.get())) {
        circular->start_point = p1;
        circular->end_point = p2;
    } else if (auto* elliptical = dynamic_cast<geom::elliptical_arc*>(curve.get())) {
        elliptical->start_point = p1;
        elliptical->end_point = p2;
    }
    return curve;
}

}  // namespace conversion

// b is the tangent of a quarter of the swept angle, positive for counter-clockwise. From (0, 0) to
// (2, 0) with b = 0.5, h is 1, the radius 1.25 and d 0.75, so the centre is (1, 0.75) and the arc
// dips to y = -0.5. Neither b nor the chord may be 0, as both are divisors; the polyline methods
// test for this first.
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
    // The arguments of atan2 are x before y on purpose: this gives bearings, clockwise from +y, as
    // the model's arcs use.
    a.start_angle = std::atan2(q1.x - centre.x, q1.y - centre.y);
    a.end_angle = std::atan2(q2.x - centre.x, q2.y - centre.y);
    a.start_point = q1;
    a.end_point = q2;
    return a;
}

// The vector owns the new line. It is allocated on its own, so the returned reference outlasts
// growth of the vector, but not removal of the element.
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

// Starts with radius 1 and both ends at the same point, one radius above the origin.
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

// The group owns the line; callers fill it through the reference after it has been added.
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

// A true colour (420) always counts. An index (62) counts by its magnitude below 256, so -7 and 0
// are own colours, while 256 leaves the colour to the layer.
bool has_own_colour(const entity& e)
{
    if (e.find(420))
        return true;
    const tag* t = e.find(62);
    return t && std::abs(to_int(t->value, 256)) < 256;
}

// A true colour takes precedence over the index and is packed as red, green and blue bytes:
// 16711680, or FF0000 in hexadecimal, gives (1, 0, 0). For the index, 0 gives black, 1 to 255 come
// from the palette by magnitude, and an absent one or 256 and above gives the layer's colour.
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

// Without a colour of its own the primitive gets no colour property, rather than a copy of the
// layer's.
void set_own_colour(const entity& e, const color& layer_colour, primitive& p)
{
    if (has_own_colour(e))
        p.colours.get_or_insert(four_cc("lcol")) = entity_colour(e, layer_colour);
}

// A fourth corner equal to the third marks a triangle. A four-cornered face that comes first adds
// vertices 0 to 3 and the triangles (0, 1, 2) and (0, 2, 3). Vertices are not shared between
// faces, so each face starts at the current vertex count.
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

// The entry for a single entity, called again for the contents of blocks and for attributes. The
// tests on the type name come before the switch and return when they apply, so for those entities
// they decide ahead of the kind.
void read_primitive::convert(const entity& e, group& layer_group, const chain& c, face_list& faces)
{
    // The progress object is consulted on every 256th call; entities inside blocks count too, so a
    // large block reference is covered.
    if (progress && (++m_ticks & 255) == 0)
        progress->check();
    const context x{layer_group, c, faces};
    const int flags = static_cast<int>(e.integer(70));
    const entity_kind kind = kind_of_entity(e.type, flags);

    // Flag 64 is tested before 16, so a polyline carrying both is read as a polyface mesh.
    if (e.type == "POLYLINE" && (flags & 64)) {
        polyface_mesh(e, x);
        return;
    }
    if (e.type == "POLYLINE" && (flags & 16)) {
        polygon_mesh(e, x);
        return;
    }
    if (e.type == "DIMENSION" || e.type == "ARC_DIMENSION" || e.type == "ACAD_TABLE") {
        // The drawn form is the anonymous block the entity names, in world coordinates.
        const std::string_view name = e.string(2);
        // With no name, or no such block, control falls through to the switch, where rotated and
        // aligned dimensions get a dimension line worked out from their points.
        if (const block_definition* block = name.empty() ? nullptr : m_doc.block(name)) {
            // The identity placement leaves the block's contents where the surrounding chain puts
            // them; its base point is not subtracted, as it is for an ordinary reference.
            insert_block(*block, name, affine_3d{}, x);
            return;
        }
    }
    if (e.type == "LEADER") {
        leader(e, x);
        return;
    }
    if (e.type == "ATTRIB") {
        if (!(flags & 1))  // visible
            text(e, x);
        return;
    }

    switch (kind) {
    case entity_kind::polyline_2d: polyline_2d(e, x); return;
    case entity_kind::polyline_3d: polyline_3d(e, x); return;
    case entity_kind::lw_polyline: lw_polyline(e, x); return;
    case entity_kind::mpolygon: mpolygon(e, x); return;
    case entity_kind::hatch: hatch(e, x); return;
    case entity_kind::solid: solid(e, x); return;
    case entity_kind::text: text(e, x); return;
    case entity_kind::mtext: mtext(e, x); return;
    case entity_kind::block_reference: block_reference(e, x); return;
    case entity_kind::line: {
        auto& l = add_line(layer_group);
        auto& run = NewGeomLine3d(l.geometry);
        // Both ends are used as world coordinates, so no extrusion is applied here.
        run.vertices = {x.map(e.point_at(10)), x.map(e.point_at(11))};
        set_own_colour(e, x.layer_colour(), l);
        apply_width(l, e.real(39));
        return;
    }
    case entity_kind::circle:
    case entity_kind::arc:
    case entity_kind::ellipse: conic(e, x, kind); return;
    case entity_kind::spline: spline(e, x); return;
    case entity_kind::point: {
        auto& p = add_point(layer_group);
        p.position = x.map(e.point_at(10));
        p.ints.get_or_insert(four_cc("icid")) = 1;
        set_own_colour(e, x.layer_colour(), p);
        return;
    }
    case entity_kind::rotated_dimension:
    case entity_kind::aligned_dimension: dimension_line(e, x); return;
    case entity_kind::face: {
        // Faces go to the shared list and not to the layer's group. An absent fourth corner
        // repeats the third, which make_face_mesh reads as a triangle.
        faces.push_back({x.map(e.point_at(10)), x.map(e.point_at(11)), x.map(e.point_at(12)),
                         x.map(e.point_at(13, e.point_at(12)))});
        return;
    }
    case entity_kind::subd_mesh: subd_mesh(e, x); return;
    case entity_kind::attribute_definition: return;
    // Kinds with no conversion are tallied by type name, so the caller can tell what was left out.
    case entity_kind::other: ++skipped[std::string(e.type)]; return;
    }
}

void read_primitive::conic(const entity& e, const context& x, entity_kind kind)
{
    const point normal = e.extrusion();
    const auto add_curve = [&](std::unique_ptr<geom::primitive> curve, bool width) {
        auto& l = add_line(x.layer_group);
        l.geometry.push_back(std::move(curve));
        set_own_colour(e, x.layer_colour(), l);
        if (width)
            apply_width(l, e.real(39));
    };
    // The radius along the two axes of the entity's own plane serves as u and v. The centre is in
    // that plane's coordinates too, so its z acts as the elevation.
    if (kind == entity_kind::circle) {
        const double r = e.real(40);
        add_curve(mapped_conic(x.c, conversion::ocs_map(normal), e.point_at(10), {r, 0, 0}, {0, r, 0}, 0, 2 * kPi),
                  true);
    } else if (kind == entity_kind::arc) {
        const double r = e.real(40);
        const double s = e.real(50) * kDegree;
        double f = e.real(51) * kDegree;
        // Counter-clockwise from start to end, less than one turn.
        f = s + std::fmod(std::fmod(f - s, 2 * kPi) + 2 * kPi, 2 * kPi);
        // Equal angles leave a sweep of 0, which is taken as a whole turn instead of an empty arc.
        if (!(f > s))
            f = s + 2 * kPi;
        add_curve(mapped_conic(x.c, conversion::ocs_map(normal), e.point_at(10), {r, 0, 0}, {0, r, 0}, s, f), true);
    } else {
        // Centre and major axis in world coordinates; minor = ratio (unit normal x major).
        const point major = e.point_at(11);
        const double ratio = e.real(40, 1.0);
        const double nl = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
        // The normal is brought to unit length because the minor axis is a cross product with it:
        // any other length would scale the ellipse's width. A zero normal falls back to +z.
        const point n = nl > 0 ? point{normal.x / nl, normal.y / nl, normal.z / nl} : point{0, 0, 1};
        const point minor{ratio * (n.y * major.z - n.z * major.y), ratio * (n.z * major.x - n.x * major.z),
                          ratio * (n.x * major.y - n.y * major.x)};
        const double s = e.real(41, 0.0);
        double f = e.real(42, 2 * kPi);
        // A range of a full turn or more is kept, since reducing it would lose the closed ellipse.
        // Shorter or descending ranges are brought to an end above the start, as for arcs.
        if (std::fabs(f - s) < 2 * kPi - 1e-12 || f < s) {
            f = s + std::fmod(std::fmod(f - s, 2 * kPi) + 2 * kPi, 2 * kPi);
            if (!(f > s))
                f = s + 2 * kPi;
        }
        // The plane is the identity because centre and axes are already in world coordinates.
        add_curve(mapped_conic(x.c, affine_3d{}, e.point_at(10), major, minor, s, f), false);
    }
}

// Control points (10) with their weights (41, in the same order) and knots (40); else fit
// points (11) with the end tangents (12, 13) when given.
void read_primitive::spline(const entity& e, const context& x)
{
    std::vector<point> controls, fit;
    std::vector<double> knots, weights;
    std::optional<point> start_tangent, end_tangent;
    // Tags are read in file order, so the n-th 41 becomes the weight of the n-th control point.
    for (std::size_t i = 0; i < e.tags.size(); ++i) {
        const tag& t = e.tags[i];
        if (t.code == 40) {
            knots.push_back(to_double(t.value));
        } else if (t.code == 41) {
            weights.push_back(to_double(t.value));
        } else if (t.code >= 10 && t.code <= 13) {
            // The 10 to 13 starts a point whose y and z are taken only from the next two tags,
            // with codes 10 and 20 higher; otherwise they stay 0. Those tags match no branch when
            // the loop reaches them.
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
    // Fit points are used only when there are no control points and at least two of them. The
    // interpolated curve then brings its own degree and knots, and its points get weight 1.
    if (controls.empty() && fit.size() > 1) {
        const auto curve = geom::interpolate_fit_points(fit, start_tangent, end_tangent);
        // A failed interpolation adds nothing, since the line is added to the group only at the
        // end.
        if (curve.control_points.empty())
            return;
        sp->degree = curve.degree;
        sp->knots = curve.knots;
        for (const auto& cp : curve.control_points) {
            const auto q = x.map2(cp);
            sp->control_points.push_back({q.x, q.y, 1.0});
        }
    } else {
        const auto degree = e.integer(71);
        if (degree <= 0 || controls.empty())
            return;
        // Capped at 1048576 before the cast, so a huge value in the file cannot wrap in 32 bits.
        sp->degree = static_cast<std::int32_t>(std::min<std::int64_t>(degree, 1 << 20));
        sp->knots = std::move(knots);
        for (std::size_t k = 0; k < controls.size(); ++k) {
            const auto q = x.map2(controls[k]);
            // A missing, zero or negative weight counts as 1, so a spline with too few weights
            // still keeps all its points.
            sp->control_points.push_back({q.x, q.y, k < weights.size() && weights[k] > 0 ? weights[k] : 1.0});
        }
    }
    auto& l = add_line(x.layer_group);
    l.geometry.push_back(std::move(sp));
}

// Without its block: the dimension line from the definition point to the foot of the
// perpendicular from the first extension point.
void read_primitive::dimension_line(const entity& e, const context& x)
{
    const point x1 = e.point_at(13);
    const point d = e.point_at(10);
    const point x2 = e.point_at(14);
    // (u, v) is the direction of the second extension line, from its origin (14) to the definition
    // point (10). The dimension line stands at right angles to it.
    const double u = d.x - x2.x;
    const double v = d.y - x2.y;
    point foot;
    // A vertical extension line means a horizontal dimension line. Treating this and the
    // horizontal case apart avoids dividing by 0; a definition point lying on the second extension
    // point also ends here.
    if (u == 0) {
        foot = {x1.x, d.y, 0};
    } else if (v == 0) {
        foot = {d.x, x1.y, 0};
    } else {
        // k is the slope of the extension lines and n that of the dimension line; the foot is
        // where the line through x1 with slope k meets the line through d with slope n. For x1 =
        // (0, 0), x2 = (3, 3) and d = (2, 4), k is -1, n is 1, c1 is 0 and c2 is 2, so the foot is
        // (-1, 1). k and n have opposite signs, so k - n is not 0.
        const double k = v / u;
        const double n = -u / v;
        const double c1 = x1.y - k * x1.x;
        const double c2 = d.y - n * d.x;
        foot.x = (c2 - c1) / (k - n);
        foot.y = c2 + n * foot.x;
    }
    auto& l = add_line(x.layer_group);
    NewGeomLine3d(l.geometry).vertices = {x.map(d), x.map(foot)};
    set_own_colour(e, x.layer_colour(), l);
}

void read_primitive::subd_mesh(const entity& e, const context& x)
{
    auto mesh = std::make_unique<triangle_mesh>();
    std::size_t i = 0;
    const auto& tags = e.tags;
    // The lists are found by their position: the first 92 leads to the vertices and the next 93 to
    // the faces. The numbers in those two tags are not used; each list ends at the first tag that
    // does not belong to it.
    while (i < tags.size() && tags[i].code != 92)
        ++i;
    ++i;
    for (; i < tags.size() && tags[i].code == 10; ++i) {
        point p{to_double(tags[i].value), 0, 0};
        // The y and z tags are stepped over as they are read, so that the loop's own step lands on
        // the next vertex's 10.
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
        // The list is a series of a corner count and then that many vertex indices: 4, 0, 1, 2, 3
        // is one face and gives the triangles (0, 1, 2) and (0, 2, 3).
        const std::int64_t n = list[k];
        if (n < 1)
            break;
        // The count and its n corners need n + 1 entries from k on. A face running past the end
        // stops the reading, as no later count could be located.
        if (static_cast<std::uint64_t>(n) >= list.size() - k)
            break;
        // A face of n corners as a fan of triangles from its first corner; one naming a
        // vertex the mesh lacks is left out.
        const auto corner = [&](std::int64_t j) { return list[k + 1 + static_cast<std::size_t>(j)]; };
        bool valid = n >= 3;
        for (std::int64_t j = 0; j < n && valid; ++j)
            valid = corner(j) >= 0 && corner(j) < vertex_count;
        for (std::int64_t j = 1; valid && j + 1 < n; ++j)
            mesh->triangles.push_back({static_cast<std::uint32_t>(corner(0)), static_cast<std::uint32_t>(corner(j)),
                                       static_cast<std::uint32_t>(corner(j + 1))});
        // Also done for a face left out, so the next count is still found.
        k += static_cast<std::size_t>(n) + 1;
    }
    set_own_colour(e, x.layer_colour(), *mesh);
    x.layer_group.children.push_back(std::move(mesh));
}

void read_primitive::polyline_2d(const entity& e, const context& x)
{
    // The elevation is the z (30) of the polyline itself; the vertices give only x and y in its
    // plane.
    const affine_3d plane = conversion::ocs_map(e.extrusion(), e.real(30));
    const bool closed = (e.integer(70) & 1) != 0;
    auto& l = add_line(x.layer_group);

    std::vector<vertex<double>> ocs;
    std::vector<double> bulges;
    ocs.reserve(e.children.size());
    bulges.reserve(e.children.size());
    for (const auto& v : e.children) {
        if (v.type != "VERTEX")
            continue;
        // Points and bulges are pushed together so that they share an index. The bulge at i
        // describes the segment from vertex i to the next one.
        ocs.push_back({v.real(10), v.real(20)});
        bulges.push_back(v.real(42));
    }
    const auto mapped = [&](std::size_t i) { return x.map(plane.apply({ocs[i].x, ocs[i].y, 0})); };
    geom::line run;
    bool after_arc = false;
    const std::size_t n = ocs.size();
    run.vertices.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const point here = mapped(i);
        const auto q = xy(here);
        // Written again for each vertex, so the z of the last one remains; a polyline without
        // vertices gets no such property.
        l.doubles.get_or_insert(four_cc("comd")) = here.z;
        const bool has_next = i + 1 < n || (closed && n > 1);
        // Wraps to 0 at the last vertex, which has a next one only when the polyline is closed.
        const std::size_t j = (i + 1) % n;
        // A bulge between coinciding vertices is passed over, since an arc cannot be built on a
        // chord of length 0; the vertex is then treated as a straight one.
        if (bulges[i] != 0 && has_next && !(ocs[j] == ocs[i])) {
            // An arc ends the current run. The vertex where the arc begins is not put in the run,
            // because the arc holds it as its start point. With three vertices and a bulge on the
            // second, the pieces are a line holding vertex 0 and an arc from 1 to 2. If an arc
            // comes first, the empty run is stored, so the geometry still begins with a line.
            if (!run.vertices.empty() || l.geometry.empty())
                l.geometry.push_back(std::make_unique<geom::line>(std::move(run)));
            run = geom::line();
            l.geometry.push_back(conversion::mapped_bulge(x.c, plane, ocs[i], ocs[j], bulges[i]));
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
    const bool closing_arc = closed && n > 1 && bulges[n - 1] != 0 && !(ocs[n - 1] == ocs[0]);
    // A closed outline ends with a separate line holding just the first point, unless an arc has
    // already led back to it.
    if (closed && n > 0 && !closing_arc) {
        auto& first = NewGeomLine(l.geometry);
        first.vertices.push_back(xy(mapped(0)));
    }
    set_own_colour(e, x.layer_colour(), l);
    apply_width(l, e.real(39));
}

void read_primitive::polyline_3d(const entity& e, const context& x)
{
    geom::line_3d run;
    run.vertices.reserve(e.children.size() + 1);
    for (const auto& v : e.children)
        if (v.type == "VERTEX")
            run.vertices.push_back(x.map(v.point_at(10)));
    // The outline is closed by repeating the first vertex within the same run; the extra place was
    // reserved above.
    if ((e.integer(70) & 1) && run.vertices.size() > 1)
        run.vertices.push_back(run.vertices.front());
    auto& l = add_line(x.layer_group);
    l.geometry.push_back(std::make_unique<geom::line_3d>(std::move(run)));
    set_own_colour(e, x.layer_colour(), l);
    // The width comes from the line weight (370) here and not from the thickness (39); zero and
    // negative weights add none.
    apply_width(l, static_cast<double>(e.integer(370)));
}

void read_primitive::polyface_mesh(const entity& e, const context& x)
{
    // Vertices (flags 64 and 128) and face records (128 alone) with 1-based indices in 71..74;
    // a negative index hides the edge but keeps the corner.
    auto mesh = std::make_unique<triangle_mesh>();
    std::vector<std::array<std::int64_t, 4>> records;
    for (const auto& v : e.children) {
        if (v.type != "VERTEX")
            continue;
        const auto f = v.integer(70);
        // Flag 128 is set on both kinds of record, so 64 is what tells a position from a face.
        if ((f & 128) && !(f & 64))
            records.push_back({std::llabs(v.integer(71)), std::llabs(v.integer(72)), std::llabs(v.integer(73)),
                               std::llabs(v.integer(74))});
        else
            mesh->vertices.push_back(x.map(v.point_at(10)));
    }
    // Faces are resolved only after all children have been read, so a record may come before the
    // vertices it names.
    const auto n = static_cast<std::int64_t>(mesh->vertices.size());
    for (const auto& r : records) {
        std::vector<std::uint32_t> corners;
        // Indices of 0 or beyond the vertices are dropped, and so is a corner equal to the one
        // before it: 1, 2, 3, 3 leaves a single triangle. Indices become 0-based here.
        for (const auto i : r)
            if (i >= 1 && i <= n && (corners.empty() || corners.back() != static_cast<std::uint32_t>(i - 1)))
                corners.push_back(static_cast<std::uint32_t>(i - 1));
        // A record that returns to its first corner would otherwise add a triangle without area.
        if (corners.size() > 1 && corners.back() == corners.front())
            corners.pop_back();
        for (std::size_t k = 1; k + 1 < corners.size(); ++k)
            mesh->triangles.push_back({corners[0], corners[k], corners[k + 1]});
    }
    set_own_colour(e, x.layer_colour(), *mesh);
    x.layer_group.children.push_back(std::move(mesh));
}

void read_primitive::polygon_mesh(const entity& e, const context& x)
{
    // M rows (71) of N vertices (72), closed in M (flag 1) or N (flag 32): one quadrilateral
    // of two triangles per cell.
    auto mesh = std::make_unique<triangle_mesh>();
    for (const auto& v : e.children)
        if (v.type == "VERTEX")
            mesh->vertices.push_back(x.map(v.point_at(10)));
    const auto flags = e.integer(70);
    const std::int64_t m = e.integer(71), n = e.integer(72);
    // If the grid needs more vertices than were read, no triangles are made, as their indices
    // would point outside the mesh; the vertices are still added.
    if (m > 0 && n > 0 && m * n <= static_cast<std::int64_t>(mesh->vertices.size())) {
        // An open direction has one cell fewer than it has vertices; a closed one has an extra
        // cell leading back to the start. With m = 3, n = 4 and flag 1 there are 3 by 3 cells and
        // so 18 triangles.
        const std::int64_t rows = (flags & 1) ? m : m - 1, columns = (flags & 32) ? n : n - 1;
        // Vertices are stored row after row. The remainders bring row m back to row 0 and column n
        // back to column 0, which joins the closed sides.
        const auto at = [&](std::int64_t i, std::int64_t j) { return static_cast<std::uint32_t>((i % m) * n + j % n); };
        for (std::int64_t i = 0; i < rows; ++i)
            for (std::int64_t j = 0; j < columns; ++j) {
                mesh->triangles.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
                mesh->triangles.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
            }
    }
    set_own_colour(e, x.layer_colour(), *mesh);
    x.layer_group.children.push_back(std::move(mesh));
}

void read_primitive::leader(const entity& e, const context& x)
{
    // The leader's path through its vertices (in world coordinates).
    geom::line_3d run;
    for (std::size_t i = 0; i < e.tags.size(); ++i) {
        if (e.tags[i].code != 10)
            continue;
        point p{to_double(e.tags[i].value), 0, 0};
        if (i + 1 < e.tags.size() && e.tags[i + 1].code == 20)
            p.y = to_double(e.tags[i + 1].value);
        if (i + 2 < e.tags.size() && e.tags[i + 2].code == 30)
            p.z = to_double(e.tags[i + 2].value);
        run.vertices.push_back(x.map(p));
    }
    // A path needs two points. A shorter leader is counted with the skipped entities, and nothing
    // is added to the layer.
    if (run.vertices.size() < 2) {
        ++skipped[std::string(e.type)];
        return;
    }
    auto& l = add_line(x.layer_group);
    l.geometry.push_back(std::make_unique<geom::line_3d>(std::move(run)));
    set_own_colour(e, x.layer_colour(), l);
}

void read_primitive::lw_polyline(const entity& e, const context& x)
{
    const affine_3d plane = conversion::ocs_map(e.extrusion(), e.real(38));
    const bool closed = (e.integer(70) & 1) != 0;
    // Each vertex takes at least one tag, so a limit equal to the number of tags cuts nothing off.
    const auto raw = read_bulge_vertices(e.tags, 0, e.tags.size(), e.tags.size());
    const std::size_t n = raw.size();
    const auto plane_point = [&](std::size_t i) { return vertex<double>{raw[i].x, raw[i].y}; };
    const auto mapped = [&](std::size_t i) { return x.map(plane.apply({raw[i].x, raw[i].y, 0})); };
    const point p0 = n > 0 ? mapped(0) : point{};

    // Vertex i begins an arc (unless it ends where it starts); the pieces are reserved for
    // as each run of the others and each arc takes one.
    const auto begins_arc = [&](std::size_t i) { return raw[i].bulge != 0 && (i < n - 1 || (closed && n > 1)); };
    geom::primitive_vector pieces;
    std::size_t most_pieces = closed ? 1 : 0;
    // begins_arc(i - 1) is reached only for i above 0, as the test of i == 0 comes before it. Five
    // vertices of an open polyline with a bulge on the third count at 0, 2 and 3: a run, an arc
    // and another run.
    for (std::size_t i = 0; i < n; ++i)
        most_pieces += begins_arc(i) || i == 0 || begins_arc(i - 1) ? 1 : 0;
    pieces.reserve(most_pieces);
    // Points to an object owned by pieces and is null whenever the next straight vertex has to
    // open a new run.
    geom::line_3d* run = nullptr;  // the straight run being extended
    point first;
    bool same_z = true;
    bool closed_by_arc = false;
    for (std::size_t i = 0; i < n; ++i) {
        const point q = i == 0 ? p0 : mapped(i);
        if (q.z != p0.z)
            same_z = false;
        const double b = raw[i].bulge;
        const bool closing = closed && i == n - 1 && n > 1;
        if (b != 0 && (i < n - 1 || closing)) {
            const std::size_t j = closing ? 0 : i + 1;
            // Remembers the first mapped point while there are no pieces yet, for the closing line
            // after the loop.
            if (pieces.empty())
                first = q;
            // When both ends coincide no arc is made and the vertex is left out; the next vertex
            // stands at the same place.
            if (!(plane_point(i) == plane_point(j))) {
                pieces.push_back(conversion::mapped_bulge(x.c, plane, plane_point(i), plane_point(j), b));
                run = nullptr;
                closed_by_arc = closing;  // the closing arc ends at the first point
            }
            continue;
        }
        if (pieces.empty())
            first = q;
        if (!run) {
            auto fresh = std::make_unique<geom::line_3d>();
            run = fresh.get();
            // Counts the vertices up to the next one that begins an arc, so the run's storage is
            // allocated once.
            std::size_t length = 1;
            while (i + length < n && !begins_arc(i + length))
                ++length;
            run->vertices.reserve(length);
            pieces.push_back(std::move(fresh));
        }
        run->vertices.push_back(q);
    }
    // The closing point becomes a piece of its own rather than an addition to the last run.
    if (closed && !pieces.empty() && !closed_by_arc) {
        auto closing = std::make_unique<geom::line_3d>();
        closing->vertices.push_back(first);
        pieces.push_back(std::move(closing));
    }
    auto& l = add_line(x.layer_group);
    l.geometry = std::move(pieces);
    set_own_colour(e, x.layer_colour(), l);
    // The common height is stored only if all vertices map to exactly the same z; otherwise the z
    // values in the runs alone carry it.
    if (same_z && n > 0)
        l.doubles.get_or_insert(four_cc("comd")) = p0.z;
    const double thickness = e.real(39);
    // Thickness takes precedence. A positive constant width (43) serves only as a switch: it gives
    // one fixed line width, whatever its size.
    if (thickness > 0)
        apply_width(l, thickness);
    else if (e.real(43) > 0)
        l.doubles.get_or_insert(four_cc("lwid")) = 0.0015;
}

namespace {

// The alignment code of the model (its row times 3 plus its column) of a DXF text's
// justification: horizontal 0 left, 1 centre, 2 right, 4 middle (centred both ways); vertical 0
// base line, 1 bottom, 2 middle, 3 top.
int text_alignment(std::int64_t horizontal, std::int64_t vertical)
{
    // Middle centres the text both ways, so the vertical value is ignored and the code is 4.
    if (horizontal == 4)
        return 1 * 3 + 1;
    // Horizontal values other than 1 and 2 use the left column. Rows run from the top down as top,
    // middle, base line, bottom: right and top give 2, left on the base line gives 6.
    const int column = horizontal == 1 ? 1 : horizontal == 2 ? 2 : 0;
    const int row = vertical == 1 ? 3 : vertical == 2 ? 1 : vertical == 3 ? 0 : 2;
    return row * 3 + column;
}

// The rotation comes in counter-clockwise and is stored with the opposite sign. The same string is
// stored under two keys, as label and as name.
void set_text_properties(point_3d& p, const std::string& text, double rotation, double height, int alignment)
{
    p.strings.get_or_insert(four_cc("text")) = text;
    p.strings.get_or_insert(four_cc("name")) = text;
    p.doubles.get_or_insert(four_cc("lbag")) = static_cast<float>(-rotation);
    p.doubles.get_or_insert(four_cc("lbas")) = height;
    p.ints.get_or_insert(four_cc("lbar")) = 2;
    p.ints.get_or_insert(four_cc("lbal")) = alignment;
}

}  // namespace

void read_primitive::text(const entity& e, const context& x)
{
    const affine_3d plane = conversion::ocs_map(e.extrusion());
    double r = e.real(50) * kDegree;
    // A text justified other than left on its base line stands at its alignment point (11),
    // where CAD programs place it; an aligned (3) or fitted (5) text runs from its insertion
    // point to that point, which gives its direction. Attributes keep the vertical
    // justification in 74 (their 73 is the field length).
    const std::int64_t horizontal = e.integer(72);
    const std::int64_t vertical = e.integer(e.type == "ATTRIB" ? 74 : 73);
    point at = e.point_at(10);
    int alignment = text_alignment(0, 0);
    if (horizontal == 3 || horizontal == 5) {
        // The default is the insertion point, so an absent second point leaves the direction to
        // the rotation (50), as do two coinciding points. The alignment stays left on the base
        // line.
        const point to = e.point_at(11, at);
        if (!(to == at))
            r = std::atan2(to.y - at.y, to.x - at.x);
    } else if (horizontal != 0 || vertical != 0) {
        at = e.point_at(11, at);
        alignment = text_alignment(horizontal, vertical);
    }
    // Angle and height come from mapping the text's own base line and upright directions, so block
    // placements act on them. Height 2.5 at rotation 0, in a block stretched by 2 along y, gives
    // 5.
    const double rotation = conversion::plan_angle(x.c, plane, {std::cos(r), std::sin(r), 0});
    const double height = e.real(40) * conversion::plan_length(x.c, plane, {-std::sin(r), std::cos(r), 0});
    auto& p = add_point(x.layer_group);
    set_text_properties(p, decode_text(m_doc.text(e.string(1))), rotation, height, alignment);
    if (has_own_colour(e))
        p.colours.get_or_insert(four_cc("fncl")) = entity_colour(e, x.layer_colour());
    p.position = x.map(plane.apply(at));
}

void read_primitive::mtext(const entity& e, const context& x)
{
    std::string raw;
    // Long contents are split into pieces under code 3, joined in file order, with the remainder
    // under code 1 last. They are joined before decoding, so that nothing spanning two pieces is
    // cut.
    for (const auto& t : e.tags)
        if (t.code == 3)
            raw.append(t.value);
    raw.append(e.string(1));
    const double height = e.real(40, 1.0);
    double rotation = e.real(50) * kDegree;
    // A direction vector (11, 21) overrides the rotation (50), unless it has no length in x and y.
    if (const tag* dx = e.find(11)) {
        const double ux = to_double(dx->value);
        const double uy = e.real(21);
        if (ux != 0 || uy != 0)
            rotation = std::atan2(uy, ux);
    }
    const affine_3d none;
    const double plan_rotation = conversion::plan_angle(x.c, none, {std::cos(rotation), std::sin(rotation), 0});
    const double plan_height =
        height * conversion::plan_length(x.c, none, {-std::sin(rotation), std::cos(rotation), 0});
    // The text is laid out in the entity's own coordinates, with unmapped height and rotation, and
    // each resulting position is mapped once below. Passing the plan values here would apply the
    // placement twice.
    const auto parts = explode_mtext(m_doc.text(raw), e.point_at(10), height, e.real(44, 1.0),
                                     static_cast<int>(e.integer(71, 1)), rotation);
    for (const auto& part : parts) {
        auto& p = add_point(x.layer_group);
        // Each line on its base line, anchored by the attachment's column.
        set_text_properties(p, decode_text(part.text), plan_rotation, plan_height, 2 * 3 + part.column);
        if (has_own_colour(e))
            p.colours.get_or_insert(four_cc("fncl")) = entity_colour(e, x.layer_colour());
        p.position = x.map(part.position);
    }
}

void read_primitive::block_reference(const entity& e, const context& x)
{
    const std::string_view name = e.string(2);
    const block_definition* block = m_doc.block(name);
    // An unknown block places nothing, but the attributes after this branch are still converted.
    if (block) {
        // translate(insert) . OCS axes . rotate . [array offset] . scale . translate(-base)
        const point normal = e.extrusion();
        const affine_3d ocs = conversion::ocs_map(normal);
        // The insertion point is given in the entity's own axes, so it is taken through ocs before
        // it serves as a world offset.
        const affine_3d turned =
            affine_3d::translation(ocs.apply(e.point_at(10))) * ocs * affine_3d::rotation_z(e.real(50) * kDegree);
        // Subtracting the base point comes first, so that this point of the block lands on the
        // insertion point whatever the scale and rotation.
        const affine_3d scaled = affine_3d::scaling(e.real(41, 1.0), e.real(42, 1.0), e.real(43, 1.0)) *
                                 affine_3d::translation({-block->base.x, -block->base.y, -block->base.z});
        // A multiple insert: columns (70) spaced by 44, rows (71) by 45, in the turned axes.
        const std::int64_t columns = std::clamp<std::int64_t>(e.integer(70, 1), 1, 1 << 16);
        const std::int64_t rows = std::clamp<std::int64_t>(e.integer(71, 1), 1, 1 << 16);
        // Each count is held between 1 and 65536, so the product fits easily in 64 bits, and a
        // zero or negative count still places one copy.
        if (columns * rows > (1 << 20))
            throw dxf_error("DXF: a multiple block reference of more than 1048576 copies");
        // Done for the outermost reference only; its total already includes the references nested
        // in the block.
        if (m_block_stack.empty()) {
            // Counted before anything is placed: blocks that each insert the next several times
            // grow as a power of their depth.
            std::vector<std::string_view> open;
            const std::size_t each = placed_by_block(name, open);
            // Dividing the limit by the number of copies, instead of multiplying, avoids overflow;
            // there is at least one copy.
            if (each > kMaxPlacedByReference / static_cast<std::size_t>(columns * rows))
                throw dxf_error("DXF: the block reference \"" + m_doc.text(name) + "\" places more than " +
                                std::to_string(kMaxPlacedByReference) + " entities");
        }
        const double dx = e.real(44), dy = e.real(45);
        // The offset stands between the turned axes and the scale, so the spacing is rotated but
        // not scaled: with spacing 10 and scale 2, three columns stand at 0, 10 and 20.
        for (std::int64_t i = 0; i < rows; ++i)
            for (std::int64_t j = 0; j < columns; ++j)
                insert_block(*block, name,
                             turned *
                                 affine_3d::translation({static_cast<double>(j) * dx, static_cast<double>(i) * dy, 0}) *
                                 scaled,
                             x);
    }
    // The attributes' values, placed where the reference put them.
    for (const auto& child : e.children)
        if (child.type == "ATTRIB")
            convert(child, x.layer_group, x.c, x.faces);
}

// Counts the entities that placing the block once would produce, a nested reference counting as
// one plus its contents times its copies. A line and a 2 by 3 reference to a block of 4 entities
// make 1 + 1 + 24 = 26. open holds the names on the current path and is restored before returning.
std::size_t read_primitive::placed_by_block(std::string_view name, std::vector<std::string_view>& open)
{
    // Remembered totals let a block used in many places be walked once, which keeps the counting
    // itself from growing with the number of copies.
    if (const auto known = m_placed_by_block.find(name); known != m_placed_by_block.end())
        return known->second;
    const block_definition* block = m_doc.block(name);
    // A missing block places nothing; a cycle or excessive nesting is refused when it is placed.
    if (!block || open.size() >= kMaxBlockDepth || std::find(open.begin(), open.end(), name) != open.end())
        return 0;
    open.push_back(name);
    std::size_t total = 0;
    // Totals stop at one above the limit. That is enough to show the excess, and no sum can
    // overflow.
    const auto add = [&total](std::size_t n) { total = std::min(kMaxPlacedByReference + 1, total + n); };
    for (const auto& child : block->entities) {
        add(1);
        if (child.type != "INSERT")
            continue;
        // The counts are held to the same range as in block_reference, so that the estimate
        // matches what is placed.
        const std::size_t copies = static_cast<std::size_t>(std::clamp<std::int64_t>(child.integer(70, 1), 1, 1 << 16) *
                                                            std::clamp<std::int64_t>(child.integer(71, 1), 1, 1 << 16));
        const std::size_t each = placed_by_block(child.string(2), open);
        add(each > (kMaxPlacedByReference + 1) / copies ? kMaxPlacedByReference + 1 : each * copies);
    }
    open.pop_back();
    m_placed_by_block.emplace(name, total);
    return total;
}

// Converts the block's contents straight into the layer group and face list of the reference, so
// no group arises for the block. name is kept on the stack as a view, so its text must outlive the
// call.
void read_primitive::insert_block(const block_definition& block, std::string_view name, const affine_3d& placement,
                                  const context& x)
{
    if (m_block_stack.size() >= kMaxBlockDepth)
        throw dxf_error("DXF: blocks nested deeper than 256 levels");
    // A name already open means that the block contains itself, directly or through others, and
    // the recursion would not end. Using one block repeatedly side by side is fine, since its name
    // is removed after each placement.
    if (std::find(m_block_stack.begin(), m_block_stack.end(), name) != m_block_stack.end())
        throw dxf_error("DXF: block \"" + m_doc.text(name) + "\" refers to itself");
    // The chain is copied, so the caller's stays unchanged for the entities that follow. The new
    // placement acts before the surrounding one, as the contents are in the block's own
    // coordinates.
    chain inner = x.c;
    inner.placement = x.c.placement * placement;
    m_block_stack.push_back(name);
    try {
        for (const auto& child : block.entities)
            convert(child, x.layer_group, inner, x.faces);
    } catch (...) {
        // The block stack is unwound; the error passes on unchanged.
        m_block_stack.pop_back();
        throw;
    }
    m_block_stack.pop_back();
}

}  // namespace Zel::cad::dxf
