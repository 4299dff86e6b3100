/*
 * Checks the coordinates, leaves the geometry to delaunay_triangulation and rewrites its
 * anticlockwise triangles as clockwise ones with flat half-edge links. The constructor does all
 * the work, and its order matters: the area sum at the end reads the finished triangles and
 * half_edges. Failures leave as exceptions, so an object that exists holds a complete
 * triangulation.
 */
#include "cad/geometry/SweepHullTriangulation.h"

#include "cad/geometry/DelaunayTriangulation.h"

#include <cmath>
#include <stdexcept>

namespace Zel::cg {

namespace {

constexpr double kCoincident = 0x1p-52;  // 2^-52: points closer than this in x and y coincide

// Half-edge j of the clockwise triangle (v0, v2, v1) lies opposite corner kOpposite[j] of the
// anticlockwise (v0, v1, v2), and the reverse.
constexpr std::uint32_t kOpposite[3] = {1, 0, 2};

}  // namespace

sweep_hull_triangulation::sweep_hull_triangulation(const std::vector<double>& coords) : coordinates(coords)
{
    const std::size_t count = coords.size() / 2;
    if (count >= NO_INDEX)
        throw std::runtime_error("too many points");
    std::size_t finite = 0;
    // A NaN fails the comparison and so counts as not finite. The triangulation itself would leave
    // such points out without an error.
    for (std::size_t i = 0; i < 2 * count; i += 2)
        finite += std::fabs(coords[i]) <= delaunay_triangulation::max_coordinate &&
                          std::fabs(coords[i + 1]) <= delaunay_triangulation::max_coordinate
                      ? 1
                      : 0;
    if (finite == 0)
        throw std::runtime_error("could not find first point");
    if (finite != count)
        throw std::runtime_error("coordinates not finite");

    const delaunay_triangulation d(coords.data(), count, kCoincident);
    switch (d.result()) {
    case delaunay_triangulation::outcome::done: break;
    case delaunay_triangulation::outcome::no_points: throw std::runtime_error("could not find first point");
    case delaunay_triangulation::outcome::one_point: throw std::runtime_error("could not find second point");
    case delaunay_triangulation::outcome::collinear: throw std::runtime_error("not triangulation");
    case delaunay_triangulation::outcome::too_many_points: throw std::runtime_error("too many points");
    }

    const auto& all = d.triangles();
    const auto& shared = d.shared_edges();
    triangles.reserve(3 * all.size());
    half_edges.reserve(3 * all.size());
    for (std::size_t t = 0; t < all.size(); ++t) {
        const auto& s = all[t];
        // Exchanging the last two corners reverses the winding: (4, 7, 9) becomes (4, 9, 7).
        triangles.insert(triangles.end(), {s.v[0], s.v[2], s.v[1]});
        for (std::uint32_t j = 0; j < 3; ++j) {
            const std::uint32_t u = s.n[kOpposite[j]];
            if (u == delaunay_triangulation::none) {
                half_edges.push_back(NO_INDEX);
                continue;
            }
            // kOpposite is its own inverse, so one table serves both directions: half-edge to edge
            // in t, then edge to half-edge in u. With u = 5 and shared edge 1 the link is 3 * 5 +
            // 0 = 15.
            half_edges.push_back(3 * u + kOpposite[shared[t][kOpposite[j]]]);
        }
    }

    // Twice the enclosed area from the hull half-edges (clockwise), with compensation.
    double sum = 0;
    double correction = 0;
    for (std::size_t h = 0; h < half_edges.size(); ++h) {
        // Hull edges may come in any order, as each adds its own term. In a clockwise unit square
        // at the origin the top edge gives 1 * (1 + 1) = 2 and the others 0.
        if (half_edges[h] != NO_INDEX)
            continue;
        const std::uint32_t p = triangles[h];
        const std::uint32_t e = triangles[next_half_edge(static_cast<std::uint32_t>(h))];
        const double k = (coords[2 * e] - coords[2 * p]) * (coords[2 * e + 1] + coords[2 * p + 1]);
        const double t = sum + k;
        // Recovers what rounding dropped from sum + k, starting from the larger operand: 1e16 + 1
        // rounds to 1e16, and the lost 1 goes into correction.
        correction += std::fabs(sum) >= std::fabs(k) ? (sum - t) + k : (k - t) + sum;
        sum = t;
    }
    m_twice_area = sum + correction;
}

double sweep_hull_triangulation::hull_area() const { return m_twice_area; }

}  // namespace Zel::cg
