/*
 * Turns lines, arcs, ellipse arcs and splines into runs of projected points handed on through
 * append. Curves are halved recursively until the projected true midpoint lies within tolerance of
 * the chord's midpoint, or a depth limit stops the halving. In geodesic mode x and y are longitude
 * and latitude, and straight pieces are bent along the ellipsoid's geodesics. There last_point
 * carries the unprojected end of one element to the next, where join fills the gap, so the order
 * of visits matters.
 */
#include "drawing/Sampling.h"

#include "geodesy-lib/definitions/Ellipsoid.h"
#include "geodesy-lib/projections/EllipsoidMaths.h"

#include <cmath>
#include <utility>

namespace Zel::cad::geom {

namespace {

constexpr double kTwoPi = 6.283185307179586;

geo2::ellipsoid wgs84() { return geo2::ellipsoid(6378137.0, 298.257223563); }

vertex<double> direct(const vertex<double>& from, double distance, double azimuth)
{
    // The distance is in metres, the unit of the ellipsoid's axis, and the azimuth in radians,
    // since the arcs pass their angles straight in.
    const auto [lon, lat] = geo2::geodesic_direct(wgs84(), {from.x, from.y}, distance, azimuth);
    return {lon, lat};
}

double squared(const vertex<double>& a, const vertex<double>& b)
{
    const double dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

}  // namespace

geometry_sampler::geometry_sampler(transform_function transform_, double tolerance_, bool geodesic_, sink_function sink)
    : transform(std::move(transform_)), tolerance(tolerance_), geodesic(geodesic_), m_sink(std::move(sink))
{
}

vertex<double> geometry_sampler::project(const vertex<double>& p, double z) const
{
    const vertex3d<double, double> t = transform({p.x, p.y, z});
    return {t.x, t.y};
}

// Measures against the chord's midpoint, not the nearest point of the chord, and compares squares
// to spare a root. A NaN coordinate compares false, which ends the recursion.
bool geometry_sampler::deviates(const vertex<double>& middle, const vertex<double>& p0, const vertex<double>& p1) const
{
    return squared(middle, {(p0.x + p1.x) / 2, (p0.y + p1.y) / 2}) > tolerance * tolerance;
}

void geometry_sampler::join(const vertex<double>& start)
{
    if (!geodesic)
        return;
    // Adds only points between the two ends: the previous element has already appended its end,
    // and the next appends its own start. The comparison is exact.
    if (!std::isnan(last_point.x) && (last_point.x != start.x || last_point.y != start.y))
        subdivide_geodesic(last_point, start, 0);
    // NaN in x means there is no open end, so an element that returns early cannot be bridged from
    // the same point twice.
    last_point.x = std::numeric_limits<double>::quiet_NaN();
}

void geometry_sampler::subdivide_geodesic(const vertex<double>& a, const vertex<double>& b, int depth)
{
    const vertex<double> pa = project(a), pb = project(b);
    // Written as a negated comparison so that NaN projections also stop here. Depths 0 to 6 allow
    // at most 127 inserted points per segment.
    if (!(squared(pa, pb) > tolerance * tolerance) || depth > 6)
        return;
    const auto [distance, azimuth] = geo2::geodesic_inverse(wgs84(), {a.x, a.y}, {b.x, b.y});
    const vertex<double> m = direct(a, distance / 2, azimuth);
    const vertex<double> pm = project(m);
    if (deviates(pm, pa, pb)) {
        subdivide_geodesic(a, m, depth + 1);
        append(pm);
        subdivide_geodesic(m, b, depth + 1);
    }
}

template <typename L>
void geometry_sampler::polyline(const L& l)
{
    if (l.vertices.empty())
        return;
    const auto plane = [](const auto& v) { return vertex<double>{v.x, v.y}; };
    const auto height = [](const auto& v) {
        if constexpr (requires { v.z; })
            return static_cast<double>(v.z);
        else
            return 0.0;
    };
    if (!geodesic) {
        for (const auto& v : l.vertices)
            append(project(plane(v), height(v)));
        return;
    }
    join(plane(l.vertices.front()));
    for (std::size_t i = 0; i < l.vertices.size(); ++i) {
        append(project(plane(l.vertices[i]), height(l.vertices[i])));
        if (i + 1 < l.vertices.size())
            subdivide_geodesic(plane(l.vertices[i]), plane(l.vertices[i + 1]), 0);
    }
    // Kept unprojected, because join needs longitude and latitude for the geodesic.
    last_point = plane(l.vertices.back());
}

void geometry_sampler::visit(const line& l) { polyline(l); }
void geometry_sampler::visit(const line_3d& l) { polyline(l); }

void geometry_sampler::visit(const arc& a) { circular_arc(a.start_angle, a.end_angle, a.radius, a.centre, a.reversed); }

void geometry_sampler::visit(const arc_3d& a)
{
    circular_arc(a.start_angle, a.end_angle, a.radius, {a.centre.x, a.centre.y}, a.reversed);
}

void geometry_sampler::circular_arc(double t0, double t1, double radius, const vertex<double>& centre, int reversed)
{
    const double stored_end = t1;
    if (t0 > t1) {
        // Whole turns at once (a huge start angle must not loop for ever), then exactly.
        const double turns = std::floor((t0 - t1) / kTwoPi);
        // One turn fewer than computed is added, leaving the last steps to the loop. From 20 to 1,
        // turns is 3, t1 becomes 13.57, then 19.85 and 26.13, a sweep of 6.13.
        if (std::isfinite(turns) && turns > 1)
            t1 += (turns - 1) * kTwoPi;
        for (int guard = 0; t0 > t1 && guard < 4; ++guard)
            t1 += kTwoPi;
        if (t0 > t1)
            return;  // angles too large to tell a sweep
    }
    double sweep = t1 - t0;
    // Reversing keeps both ends and goes round the other way: 0 to pi/2 becomes a sweep of -3pi/2.
    // The exact full circle is exempt, as its sweep would drop to 0 and draw nothing.
    if (reversed == 1 && !(t0 == 0.0 && t1 == kTwoPi))
        sweep -= kTwoPi;
    if (!geodesic) {
        // Only the centre is projected, so the radius counts in units of the transform's output.
        sample_arc(project(centre), radius, radius, 0.0, t0, sweep, 0);
        return;
    }
    join(direct(centre, radius, t0));
    sample_geodesic_arc(centre, radius, t0, sweep, 0);
    // The end angle before whole turns were added gives the same bearing without their rounding.
    last_point = direct(centre, radius, stored_end);
}

// Angles run clockwise from the y axis, like azimuths, before rho turns the figure anticlockwise.
void geometry_sampler::sample_arc(const vertex<double>& centre, double a, double b, double rho, double t, double w,
                                  int depth)
{
    if (depth > 8 || w == 0)
        return;
    const auto at = [&](double angle) {
        const double u = a * std::sin(angle), v = b * std::cos(angle);
        return vertex<double>{centre.x + u * std::cos(rho) - v * std::sin(rho),
                              centre.y + v * std::cos(rho) + u * std::sin(rho)};
    };
    const vertex<double> p0 = at(t), p1 = at(t + w), pm = at(t + w / 2);
    // Only the outermost call appends the ends; deeper calls add midpoints between their halves,
    // which keeps the points in order and free of repeats.
    if (depth == 0)
        append(p0);
    if (deviates(pm, p0, p1)) {
        sample_arc(centre, a, b, rho, t, w / 2, depth + 1);
        append(pm);
        sample_arc(centre, a, b, rho, t + w / 2, w / 2, depth + 1);
    }
    if (depth == 0)
        append(p1);
}

void geometry_sampler::sample_geodesic_arc(const vertex<double>& centre, double r, double t, double w, int depth)
{
    if (depth > 8 || w == 0)
        return;
    const auto at = [&](double angle) { return project(direct(centre, r, angle)); };
    const vertex<double> p0 = at(t), p1 = at(t + w), pm = at(t + w / 2);
    if (depth == 0)
        append(p0);
    if (deviates(pm, p0, p1)) {
        sample_geodesic_arc(centre, r, t, w / 2, depth + 1);
        append(pm);
        sample_geodesic_arc(centre, r, t + w / 2, w / 2, depth + 1);
    }
    if (depth == 0)
        append(p1);
}

void geometry_sampler::visit(const elliptical_arc& e)
{
    double t0 = e.start_parameter, t1 = e.end_parameter;
    if (std::fabs(t0 - t1) < 1e-7)
        return;
    // Adding five turns first keeps fmod's result from going negative for parameters down to
    // -10pi: -pi/2 becomes 3pi/2.
    t0 = std::fmod(t0 + 31.41592653589793, kTwoPi);
    t1 = std::fmod(t1 + 31.41592653589793, kTwoPi);
    if (e.reversed == 1)
        std::swap(t0, t1);
    // Ends that coincide after wrapping mean a full turn: 0 to 2pi wraps to 0 and 0 and gets a
    // sweep of 2pi. Parameters equal as stored have already returned above.
    const double sweep = (t1 <= t0 + 1e-7 ? t1 + kTwoPi : t1) - t0;
    sample_arc(project(e.centre), e.semi_axis_x, e.semi_axis_y, e.rotation, t0, sweep, 0);
}

void geometry_sampler::sample_spline(const spline& s, double u0, double u1, int depth)
{
    // Depths 0 to 10 limit a spline to 2047 inserted points plus its two ends.
    if (depth > 10)
        return;
    const double mid = (u0 + u1) / 2;
    const vertex<double> p0 = project(s.point_at(u0)), p1 = project(s.point_at(u1)), pm = project(s.point_at(mid));
    if (depth == 0)
        append(p0);
    if (deviates(pm, p0, p1)) {
        sample_spline(s, u0, mid, depth + 1);
        append(pm);
        sample_spline(s, mid, u1, depth + 1);
    }
    if (depth == 0)
        append(p1);
}

void geometry_sampler::visit(const spline& s)
{
    // Without this check, front and back below would read from an empty knot list.
    if (s.knots.empty() || s.control_points.empty())
        return;
    join(s.point_at(0.0));
    sample_spline(s, s.knots.front(), s.knots.back(), 0);
    if (geodesic)
        last_point = s.point_at(1.0);
}

}  // namespace Zel::cad::geom
