#pragma once
// Delaunay triangulation of points in the plane, complete up to the convex hull, and the two
// exact predicates it rests on.
//
// Predicates: adaptive exact arithmetic after J. R. Shewchuk, "Adaptive Precision
// Floating-Point Arithmetic and Fast Robust Geometric Predicates" (1997). The sign is taken
// from the plain floating-point determinant when it exceeds the proven bound of its rounding
// error; otherwise the determinant is evaluated exactly as a floating-point expansion, from the
// coordinate differences when they are exact (points on a grid, nearby points) and else from
// the exact differences. Exact for all finite inputs whose products neither overflow nor
// underflow.
//
// Triangulation: incremental insertion (Bowyer-Watson) into a triangulation closed by a point
// at infinity, so that the hull needs no enclosing triangle and no hull triangle is lost.
// Points are inserted in a biased randomised order (rounds of doubling size, each round along
// a Hilbert curve), and each is located by a walk from the triangle made last.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Zel::cg {

// Sign of the turn a -> b -> c: > 0 anticlockwise (x right, y up), < 0 clockwise, 0 collinear.
int orient2d(double ax, double ay, double bx, double by, double cx, double cy);
// > 0 when d lies strictly inside the circle through the anticlockwise triangle a, b, c,
// < 0 strictly outside, 0 on it.
int in_circle(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy);

class delaunay_triangulation {
public:
    static constexpr std::uint32_t none = 0xFFFFFFFFu;
    // Edges are numbered four to a triangle inside: this many points at most.
    static constexpr std::size_t max_points = std::size_t{1} << 29;
    // Larger coordinates count as not finite: the predicates are exact only below it.
    static constexpr double max_coordinate = 1e75;

    struct triangle {
        std::array<std::uint32_t, 3> v;  // anticlockwise point indices
        std::array<std::uint32_t, 3> n;  // neighbour across the edge opposite v[i]; none on the hull
    };

    enum class outcome {
        done,
        no_points,       // no finite point (within max_coordinate)
        one_point,       // all finite points coincide
        collinear,       // all finite points on one line
        too_many_points  // more than max_points
    };

    // Triangulates point i = (xy[2i], xy[2i+1]), i < count. A point within `merge` in both
    // coordinates of a corner of the triangle it falls in (exactly equal when 0) is merged
    // into that corner; of repeated points the lowest index stays. Points with a coordinate
    // that is not finite or beyond ±max_coordinate lie in no triangle; coordinates below 1e-50
    // in magnitude are taken as 0.
    delaunay_triangulation(const double* xy, std::size_t count, double merge = 0.0);

    outcome result() const { return m_result; }
    const std::vector<triangle>& triangles() const { return m_triangles; }
    // For every point, the point it was merged into (itself when kept or not finite).
    const std::vector<std::uint32_t>& representative() const { return m_representative; }
    // For edge i of triangle t with a neighbour u = triangles()[t].n[i]: the same edge's number
    // in u, so that triangles()[u].n[shared_edges()[t][i]] == t (0 on the hull).
    const std::vector<std::array<std::uint8_t, 3>>& shared_edges() const { return m_shared_edges; }

private:
    std::vector<triangle> m_triangles;
    std::vector<std::uint32_t> m_representative;
    std::vector<std::array<std::uint8_t, 3>> m_shared_edges;
    outcome m_result = outcome::done;
};

}  // namespace Zel::cg
