#pragma once
// Delaunay triangulation of scattered 2-D points by a radial sweep (sweep-hull).
//
// Method: D. A. Sinclair, "S-hull: a fast radial sweep-hull routine for Delaunay
// triangulation", arXiv:1604.01428 (2010). A seed triangle near the middle of the points is
// grown by joining each point, taken in order of distance from the seed's circumcentre, to
// the part of the convex hull it sees; every new triangle is made locally Delaunay at once by
// edge flips (Lawson), which makes the whole triangulation Delaunay. Hull points are bucketed
// by a pseudo-angle around the centre so that a visible hull edge is found in a few looks.
//
// Input: x0, y0, x1, y1, ... in any consistent unit; point i is (coordinates[2i], coordinates[2i+1]). The object
// keeps a reference to the vector, which must outlive it. A trailing odd value is ignored.
// Output: `triangles` (three point indices per triangle, each turning clockwise with x right
// and y up) and `half_edges` (the opposite half-edge in the neighbouring triangle, or
// NO_INDEX on the convex hull). Half-edge h belongs to triangle h / 3 and runs from
// triangles[h] to triangles[next(h)].
//
// Points that coincide (within 2^-52 in both coordinates of the point before them in sweep
// order) and points that see no hull edge lie in no triangle. The in-circle test is plain
// floating point: for nearly co-circular points the result is Delaunay up to rounding
// (checked in SweepHullTriangulationTest against a long-double in-circle test).
//
// Errors (std::runtime_error): "could not find first point" (no points, or none finite),
// "coordinates not finite" (some point has a NaN or infinite coordinate), "could not find
// second point" (all points coincide), "not triangulation" (all points collinear),
// "Cannot link edge" (internal inconsistency), "too many points" (indices are 32-bit).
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
    std::uint32_t append_triangle(std::uint32_t i0, std::uint32_t i1, std::uint32_t i2, std::uint32_t a,
                                  std::uint32_t b, std::uint32_t c);
    void pair_half_edges(std::uint32_t a, std::uint32_t b);
    std::uint32_t legalize_edge(std::uint32_t a);
    std::uint32_t hull_hash_key(double x, double y) const;

    std::vector<std::uint32_t> hull_preceding;
    std::vector<std::uint32_t> hull_following;
    std::vector<std::uint32_t> hull_triangle;
    std::uint32_t hull_entry = NO_INDEX;
    std::vector<std::uint32_t> hull_hash;
    double centre_x = 0;
    double centre_y = 0;
    std::uint32_t hash_size = 0;
    std::vector<std::uint32_t> flip_stack;
};

}  // namespace Zel::cg
