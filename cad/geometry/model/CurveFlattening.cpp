#include "cad/geometry/model/CurveFlattening.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Zel::cad {

namespace {

constexpr double two_pi = 2 * std::numbers::pi;

struct ellipse {
    double cx, cy, z, a, b, rotation;
    vertex<double> at(double u) const
    {
        return {cx + a * std::sin(u) * std::cos(rotation) - b * std::cos(u) * std::sin(rotation),
                cy + b * std::cos(u) * std::cos(rotation) + a * std::sin(u) * std::sin(rotation)};
    }
};

template <typename V>
V make_vertex(const vertex<double>& p, double z)
{
    if constexpr (requires(V v) { v.z; })
        return V{p.x, p.y, z};
    else
        return V{p.x, p.y};
}

// Recursive halving: an interior point is added where the arc's midpoint lies more than the
// tolerance away from the chord's midpoint, down to depth 8.
template <typename V>
void sample(const ellipse& e, double t, double s, double d, int k, std::vector<V>& out)
{
    if (k > 8 || s == 0)
        return;
    const auto p0 = e.at(t);
    const auto p1 = e.at(t + s);
    const double h = s / 2;
    const auto pm = e.at(t + h);
    if (k == 0)
        out.push_back(make_vertex<V>(p0, e.z));
    const double mx = (p0.x + p1.x) / 2 - pm.x;
    const double my = (p0.y + p1.y) / 2 - pm.y;
    if (mx * mx + my * my > d) {
        sample(e, t, h, d, k + 1, out);
        out.push_back(make_vertex<V>(pm, e.z));
        sample(e, t + h, h, d, k + 1, out);
    }
    if (k == 0)
        out.push_back(make_vertex<V>(p1, e.z));
}

// The distance squared from p to the segment a-b.
double distance_to_segment_squared(const vertex<double>& p, const vertex<double>& a, const vertex<double>& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = dx * dx + dy * dy;
    double t = length > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return ex * ex + ey * ey;
}

// Halves the piece u0..u1 (ends p0, p1) while the curve's midpoint lies more than the
// tolerance (squared: d) off the chord, down to `depth` halvings; appends the points after p0.
void sample_spline(const geom::spline& s, double u0, double u1, const vertex<double>& p0, const vertex<double>& p1,
                   double d, int depth, std::vector<vertex<double>>& out)
{
    const double um = (u0 + u1) / 2;
    const auto pm = s.point_at(um);
    if (depth > 0 && distance_to_segment_squared(pm, p0, p1) > d) {
        sample_spline(s, u0, um, p0, pm, d, depth - 1, out);
        sample_spline(s, um, u1, pm, p1, d, depth - 1, out);
    } else {
        out.push_back(p1);
    }
}

}  // namespace

double arc_sweep(double a, double b, std::int32_t reversed)
{
    if (a > b) {
        // Whole turns at once, then single steps for the rounding.
        b += two_pi * std::floor((a - b) / two_pi);
        for (int n = 0; b < a && n < 4; ++n)
            b += two_pi;
    }
    double sweep = b - a;
    if (reversed == 1 && !(a == 0 && b == two_pi))
        sweep -= two_pi;
    return sweep;
}

std::unique_ptr<geom::line> flatten_elliptical_arc(const geom::elliptical_arc& arc, double tolerance)
{
    double t0 = arc.start_parameter;
    double t1 = arc.end_parameter;
    if (std::abs(t0 - t1) < 1e-7)
        return nullptr;
    t0 = std::fmod(t0 + 10 * std::numbers::pi, two_pi);
    t1 = std::fmod(t1 + 10 * std::numbers::pi, two_pi);
    if (arc.reversed == 1)
        std::swap(t0, t1);
    const double sweep = (t1 <= t0 + 1e-7 ? t1 + two_pi : t1) - t0;
    auto out = std::make_unique<geom::line>();
    const ellipse e{arc.centre.x, arc.centre.y, 0, arc.semi_axis_x, arc.semi_axis_y, arc.rotation};
    sample(e, t0, sweep, tolerance * tolerance, 0, out->vertices);
    return out;
}

std::unique_ptr<geom::line> flatten_spline(const geom::spline& spline, double tolerance)
{
    auto out = std::make_unique<geom::line>();
    double first = 0, last = 0;
    if (!spline.domain(first, last))
        return out;
    const double d = tolerance * tolerance;
    const auto p = static_cast<std::size_t>(spline.degree);
    // Each knot span is one polynomial piece: a few parts of it first, so that an inflexion
    // whose midpoint falls on the chord is not taken for a straight run (a linear span is its
    // chord).
    const int parts = p < 2 ? 1 : static_cast<int>(std::clamp<std::size_t>(2 * p, 4, 64));
    // At most about 2^20 points for the whole curve (12 halvings of a part at most), so that a
    // curve of very many spans from a file stays within bounds.
    std::size_t spans = 0;
    for (std::size_t i = p; i < spline.control_points.size(); ++i)
        spans += spline.knots[i + 1] > spline.knots[i] ? 1 : 0;
    const std::size_t pieces = std::max<std::size_t>(1, spans * static_cast<std::size_t>(parts));
    int depth = 0;
    while (depth < 12 && (pieces << (depth + 1)) <= (std::size_t{1} << 20))
        ++depth;
    auto previous = spline.point_at(first);
    out->vertices.push_back(previous);
    for (std::size_t i = p; i < spline.control_points.size(); ++i) {
        const double a = spline.knots[i], b = spline.knots[i + 1];
        if (!(b > a))
            continue;
        for (int k = 0; k < parts; ++k) {
            const double u0 = a + (b - a) * k / parts;
            const double u1 = k + 1 == parts ? b : a + (b - a) * (k + 1) / parts;
            const auto next = spline.point_at(u1);
            sample_spline(spline, u0, u1, previous, next, d, depth, out->vertices);
            previous = next;
        }
    }
    return out;
}

void curves_to_polylines(geom::primitive_vector& parts, double tolerance)
{
    const double d = tolerance * tolerance;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        geom::primitive* part = parts[i].get();
        if (const auto* a = dynamic_cast<const geom::arc*>(part)) {
            auto l = std::make_unique<geom::line>();
            const ellipse e{a->centre.x, a->centre.y, 0, a->radius, a->radius, 0};
            sample(e, a->start_angle, arc_sweep(a->start_angle, a->end_angle, a->reversed), d, 0, l->vertices);
            parts.replace(i, std::move(l));
        } else if (const auto* a3 = dynamic_cast<const geom::arc_3d*>(part)) {
            auto l = std::make_unique<geom::line_3d>();
            const ellipse e{a3->centre.x, a3->centre.y, a3->centre.z, a3->radius, a3->radius, 0};
            sample(e, a3->start_angle, arc_sweep(a3->start_angle, a3->end_angle, a3->reversed), d, 0, l->vertices);
            parts.replace(i, std::move(l));
        } else if (const auto* ea = dynamic_cast<const geom::elliptical_arc*>(part)) {
            if (auto l = flatten_elliptical_arc(*ea, tolerance))
                parts.replace(i, std::move(l));
        } else if (const auto* s = dynamic_cast<const geom::spline*>(part)) {
            parts.replace(i, flatten_spline(*s, tolerance));
        }
    }
}

void curves_to_polylines_visitor::visit(area& a)
{
    for (auto& edge : a.edges)
        curves_to_polylines(edge.geometry, tolerance);
}

void curves_to_polylines_visitor::visit(line& l) { curves_to_polylines(l.geometry, tolerance); }

}  // namespace Zel::cad
