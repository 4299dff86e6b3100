/*
 * Derives an arc's stored fields from its angles or from its end points, and evaluates points on
 * elliptical arcs and B-splines. Arcs and ellipses share one convention, sine for x and cosine for
 * y. A spline point is found by choosing a knot span, taking from basis_functions the factors of
 * the degree + 1 control points that act there, and blending them. Spline fields are public and
 * may change after construction, so domain and point_at test the sizes again.
 */
#include "cad/geometry/model/Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace Zel::cad::geom {

namespace {

vertex<double> on_circle(const vertex<double>& c, double r, double bearing)
{
    return {c.x + r * std::sin(bearing), c.y + r * std::cos(bearing)};
}

// The result lies between -pi/2 and 3pi/2 and is not normalised, so an end angle can be smaller
// than its start angle. Direction (1, 0) gives pi/2.
double bearing_of(double dx, double dy) { return std::numbers::pi / 2 - std::atan2(dy, dx); }

}  // namespace

arc::arc(double start, double end, double r, const vertex<double>& c, std::int32_t reversed_flag)
    : start_angle(start),
      end_angle(end),
      radius(r),
      centre(c),
      reversed(reversed_flag),
      start_point(on_circle(c, r, start)),
      end_point(on_circle(c, r, end))
{
}

// Steps from `from` by the radius, turned by alpha off the chord, to reach the centre. From (0, 0)
// to (2, 0) with r = sqrt 2, alpha is pi/4 and beta pi/2, so the centre is (1, -1) and the angles
// run from -pi/4 to pi/4.
arc::arc(const vertex<double>& from, const vertex<double>& to, double r)
    : radius(std::abs(r)), reversed(r <= 0 ? 1 : 0), start_point(from), end_point(to)
{
    const double chord = std::hypot(to.x - from.x, to.y - from.y);
    // A chord longer than 2|r| would put the quotient above 1 and make acos return NaN.
    const double q = std::clamp((chord / 2) / std::abs(r), -1.0, 1.0);
    const double alpha = std::acos(q);
    const double beta = bearing_of(to.x - from.x, to.y - from.y);
    const double to_centre = r > 0 ? beta + alpha : beta - alpha;
    centre = on_circle(from, radius, to_centre);
    start_angle = bearing_of(from.x - centre.x, from.y - centre.y);
    end_angle = bearing_of(to.x - centre.x, to.y - centre.y);
}

vertex<double> elliptical_arc::point_at(double t) const
{
    const double X = semi_axis_x * std::sin(t);
    const double Y = semi_axis_y * std::cos(t);
    return {centre.x + X * std::cos(rotation) - Y * std::sin(rotation),
            centre.y + X * std::sin(rotation) + Y * std::cos(rotation)};
}

spline::spline(std::vector<vertex3d<double, double>> points, std::vector<double> knot_vector)
    : control_points(std::move(points)), knots(std::move(knot_vector))
{
    // Signed sizes keep m - n negative when there are fewer knots than points; unsigned ones would
    // wrap round and pass the first test. Four points with eight knots give degree 3.
    const auto n = static_cast<std::int64_t>(control_points.size());
    const auto m = static_cast<std::int64_t>(knots.size());
    if (m - n < 2)
        throw std::logic_error("spline degree must be positive");
    if (m - n - 1 >= n)
        throw std::logic_error("spline does not have enough control points for the given polynomial degree");
    degree = static_cast<std::int32_t>(m - n - 1);
}

// Raises the degree one step per j, reusing N in place. Span i must lie in degree..points-1 for
// the knot indices to stay in range, and must have a length above zero, or a denominator can be 0.
// Degree 1, knots 0 0 1 1, u = 0.25, i = 1 gives {0.75, 0.25}.
std::vector<double> spline::basis_functions(double u, std::size_t i) const
{
    const auto p = static_cast<std::size_t>(degree);
    std::vector<double> N(p + 1, 0.0), left(p + 1, 0.0), right(p + 1, 0.0);
    N[0] = 1;
    for (std::size_t j = 1; j <= p; ++j) {
        left[j] = u - knots[i + 1 - j];
        right[j] = knots[i + j] - u;
        double saved = 0;
        for (std::size_t r = 0; r < j; ++r) {
            const double temp = N[r] / (right[r + 1] + left[j - r]);
            N[r] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        N[j] = saved;
    }
    return N;
}

bool spline::domain(double& first, double& last) const
{
    const std::size_t n = control_points.size();
    const auto p = static_cast<std::size_t>(std::max(degree, 0));
    if (n == 0 || p >= n || knots.size() < n + p + 1)
        return false;
    first = knots[p];
    last = knots[n];
    // A range that is empty or runs backwards also answers false, though first and last are
    // written by then.
    return first < last;
}

vertex<double> spline::point_at(double u) const
{
    const std::size_t n = control_points.size();
    const auto p = static_cast<std::size_t>(std::max(degree, 0));
    // A degree the control points cannot carry (set from a file) gives no curve.
    if (n == 0 || p >= n || knots.size() < n + p + 1)
        return {};
    std::size_t i;
    if (u >= knots[n]) {
        i = n - 1;
    } else if (u < knots[p]) {
        i = p;
    } else {
        // Last i with knots[i] <= u.
        const auto end = knots.begin() + static_cast<std::ptrdiff_t>(n + 1);
        // Among repeated knots this takes the last, so the span has a length. With knots 0 0 0 1 2
        // 2 2, degree 2 and u = 1 it finds i = 3, the span from 1 to 2.
        i = static_cast<std::size_t>(std::upper_bound(knots.begin(), end, u) - knots.begin()) - 1;
        i = std::clamp(i, p, n - 1);
    }
    const auto N = basis_functions(u, i);
    vertex<double> out;
    double w = 0;
    for (std::size_t k = 0; k <= p; ++k) {
        const auto& c = control_points[i - p + k];
        const double f = N[k] * (c.z > 0 ? c.z : 1.0);
        out.x += f * c.x;
        out.y += f * c.y;
        w += f;
    }
    // Equal weights sum to 1: the plain B-spline.
    if (w != 0) {
        out.x /= w;
        out.y /= w;
    }
    return out;
}

vertex3d<double, double> TranslatePoint3d(double dx, double dy, double dz, const vertex3d<double, double>& p)
{
    return {p.x + dx, p.y + dy, p.z + dz};
}

}  // namespace Zel::cad::geom

namespace Zel::cad {

template class visited_as<geom::line, geom::vertex_attributes>;
template class visited_as<geom::line_3d, geom::vertex_attributes>;
template class visited_as<geom::arc, geom::vertex_attributes>;
template class visited_as<geom::arc_3d, geom::vertex_attributes>;
template class visited_as<geom::elliptical_arc, geom::vertex_attributes>;
template class visited_as<geom::spline, geom::primitive>;

}  // namespace Zel::cad
