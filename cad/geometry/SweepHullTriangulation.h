#pragma once
// Delaunay triangulation of scattered 2-D points in the half-edge form the CAD code uses: a
// view of delaunay_triangulation (DelaunayTriangulation.h), which decides every orientation
// and in-circle test exactly and triangulates up to the convex hull.
//
// Input: x0, y0, x1, y1, ... in any consistent unit; point i is (coordinates[2i], coordinates[2i+1]). The object
// keeps a reference to the vector, which must outlive it. A trailing odd value is ignored.
// Output: `triangles` (three point indices per triangle, each turning clockwise with x right
// and y up) and `half_edges` (the opposite half-edge in the neighbouring triangle, or
// NO_INDEX on the convex hull). Half-edge h belongs to triangle h / 3 and runs from
// triangles[h] to triangles[next(h)].
//
// A point within 2^-52 in both coordinates of a corner of the triangle it falls in (an exact
// repeat, above all) lies in no triangle; of repeated points the lowest index is kept.
//
// Errors (std::runtime_error): "could not find first point" (no points, or none finite),
// "coordinates not finite" (some point has a NaN or infinite coordinate, or one beyond
// delaunay_triangulation::max_coordinate), "could not find second point" (all points
// coincide), "not triangulation" (all points collinear), "too many points" (more than
// delaunay_triangulation::max_points).
#include <cstdint>
#include <vector>

namespace Zel::cg {

class sweep_hull_triangulation {
public:
    static constexpr std::uint32_t NO_INDEX = 0xFFFFFFFFu;

    // Runs the whole triangulation.
    explicit sweep_hull_triangulation(const std::vector<double>& coordinates);

    // The sum over hull points e of (x_e - x_p)(y_e + y_p), p the point before e, with
    // compensation: twice the area the hull encloses (positive, as the hull runs clockwise).
    double hull_area() const;

    static std::uint32_t next_half_edge(std::uint32_t h) { return h % 3 == 2 ? h - 2 : h + 1; }
    static std::uint32_t prev_half_edge(std::uint32_t h) { return h % 3 == 0 ? h + 2 : h - 1; }

    const std::vector<double>& coordinates;
    std::vector<std::uint32_t> triangles;
    std::vector<std::uint32_t> half_edges;

private:
    double m_twice_area = 0;
};

}  // namespace Zel::cg
