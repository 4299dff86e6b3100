/*
 * Builds a clamped cubic through fit points. Repeated points are dropped, chord lengths become
 * parameters on 0..1, and the end tangents fix the second and the second-last control point. The
 * remaining control points come from a tridiagonal system with one row per interior point. Each
 * early return leaves the result empty, so callers can test for control points.
 */
#include "cad/geometry/model/SplineInterpolation.h"

#include "cad/geometry/model/Geometry.h"

#include <cmath>

namespace Zel::cad::geom {

namespace {

using v3 = vertex3d<double, double>;

v3 operator+(const v3& a, const v3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
v3 operator-(const v3& a, const v3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
v3 operator*(double f, const v3& a) { return {f * a.x, f * a.y, f * a.z}; }
double length(const v3& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
double cross_length(const v3& a, const v3& b)
{
    return length({a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x});
}

// Akima's tangent direction at the end of the chords q (q[0] the chord at that end, at least
// one chord); not normalised.
v3 end_tangent_direction(const std::vector<v3>& q)
{
    if (q.size() < 2)
        return q.front();
    const v3 q1 = q[0], q2 = q[1];
    const v3 q0 = 2.0 * q1 - q2;
    const v3 qm = 2.0 * q0 - q1;
    const double c1 = cross_length(qm, q0), c2 = cross_length(q1, q2);
    // Since q0 and qm are extrapolated from q1 and q2, both cross products have the same length
    // apart from rounding, so a is about 1/2 and the direction about 1.5 q1 - 0.5 q2.
    const double a = c1 + c2 > 0 ? c1 / (c1 + c2) : 0.5;
    return (1 - a) * q0 + a * q1;
}

}  // namespace

interpolated_spline interpolate_fit_points(std::span<const v3> points, const std::optional<v3>& start_tangent,
                                           const std::optional<v3>& end_tangent)
{
    interpolated_spline out;
    std::vector<v3> q;  // distinct points
    // The negated test lets a NaN distance count as distinct; the check of total then rejects the
    // input.
    for (const v3& p : points)
        if (q.empty() || !(length(p - q.back()) == 0))
            q.push_back(p);
    if (q.size() < 2)
        return out;
    const std::size_t m = q.size() - 1;
    std::vector<v3> chords(m);
    std::vector<double> u(m + 1, 0.0);
    for (std::size_t k = 1; k <= m; ++k) {
        chords[k - 1] = q[k] - q[k - 1];
        // Chords of length 3 and 1 give u = 0, 3, 4, which the division by total turns into 0,
        // 0.75, 1.
        u[k] = u[k - 1] + length(chords[k - 1]);
    }
    const double total = u[m];
    if (!(total > 0) || !std::isfinite(total))
        return out;
    for (double& t : u)
        t /= total;
    // Set exactly, so that rounding cannot leave the last parameter beside the end knot 1.
    u[m] = 1;

    v3 d0, d1;
    const bool given = start_tangent && end_tangent && length(*start_tangent) > 0 && length(*end_tangent) > 0;
    if (given) {
        d0 = *start_tangent;
        d1 = *end_tangent;
    } else {
        d0 = end_tangent_direction(chords);
        // The far end is handled as a start: the chords are walked backwards, and the resulting
        // direction is turned round again.
        std::vector<v3> reversed(chords.rbegin(), chords.rend());
        for (v3& c : reversed)
            c = -1.0 * c;
        d1 = -1.0 * end_tangent_direction(reversed);
    }
    const double l0 = length(d0), l1 = length(d1);
    if (!(l0 > 0) || !(l1 > 0))
        return out;
    d0 = (total / l0) * d0;
    d1 = (total / l1) * d1;

    // Knots 0 0 0 0 u1 .. u(m-1) 1 1 1 1; control points P0 .. P(m+2).
    out.knots.assign(4, 0.0);
    out.knots.insert(out.knots.end(), u.begin() + 1, u.end() - 1);
    out.knots.insert(out.knots.end(), 4, 1.0);
    std::vector<v3>& P = out.control_points;
    P.resize(m + 3);
    P[0] = q[0];
    // A clamped cubic starts with the derivative 3 (P1 - P0) / u1; solved for P1, this gives the
    // third of the first knot span. The other end mirrors it.
    P[1] = q[0] + (u[1] / 3) * d0;
    P[m + 1] = q[m] - ((1 - u[m - 1]) / 3) * d1;
    P[m + 2] = q[m];
    if (m >= 2) {
        // Row k (1 .. m-1): N0 P(k) + N1 P(k+1) + N2 P(k+2) = q(k), the basis at knot u(k).
        spline basis;
        basis.degree = 3;
        basis.knots = out.knots;
        const std::size_t rows = m - 1;
        std::vector<double> sub(rows), diag(rows), sup(rows);
        std::vector<v3> rhs(rows);
        for (std::size_t k = 1; k <= rows; ++k) {
            // Knot k + 3 is u(k), after the four leading zeros. At a simple knot the fourth basis
            // function is 0, so three entries make the row.
            const auto N = basis.basis_functions(u[k], k + 3);
            sub[k - 1] = N[0];
            diag[k - 1] = N[1];
            sup[k - 1] = N[2];
            rhs[k - 1] = q[k];
        }
        // P1 and P(m+1) are already known, so their terms move to the right side. With a single
        // row both subtractions hit the same entry.
        rhs.front() = rhs.front() - sub.front() * P[1];
        rhs.back() = rhs.back() - sup.back() * P[m + 1];
        // Thomas algorithm on the unknowns P(2) .. P(m).
        for (std::size_t j = 1; j < rows; ++j) {
            const double f = sub[j] / diag[j - 1];
            diag[j] -= f * sup[j - 1];
            rhs[j] = rhs[j] - f * rhs[j - 1];
        }
        P[m] = (1 / diag[rows - 1]) * rhs[rows - 1];
        // Unknown j is stored at P[j + 2]. The test comes before the decrement, so the unsigned
        // index stops after 0 and a single row skips the loop.
        for (std::size_t j = rows - 1; j-- > 0;)
            P[j + 2] = (1 / diag[j]) * (rhs[j] - sup[j] * P[j + 3]);
    }
    return out;
}

}  // namespace Zel::cad::geom
