#pragma once
// Triangle meshes and their helpers: the Delaunay triangulation of a mesh's vertices, removal
// of long or wide triangles, the point-in-triangle test with a tolerance, and the spatial
// grid that lists the triangles near a point. Coordinates are the caller's (metres in the
// TIN shift); the third coordinate is a height or another value, ignored horizontally.
#include "cad/geometry/Vertex.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Zel::cg {

template <typename V, typename I>
struct triangle_mesh {
    using vertex_type = V;
    using index_type = I;
    std::vector<V> vertices;
    std::vector<std::array<I, 3>> triangles;
};

using mesh3d = triangle_mesh<vertex3d<double, double>, std::uint32_t>;

// Replaces the triangles by the Delaunay triangulation of the vertices' x and y
// (SweepHullTriangulation.h, whose errors it passes on); fewer than 3 vertices: nothing changes.
void triangulate(mesh3d& mesh);
// Removes every triangle with a horizontal edge whose squared length exceeds the limit; the
// last triangle takes a removed one's place.
void remove_long_links(mesh3d& mesh, double squared_limit);
// Removes every triangle with an interior angle whose cosine is at most the limit.
void remove_wide_angles(mesh3d& mesh, double cosine_limit);

}  // namespace Zel::cg

namespace Zel {

using triangle_points = std::array<vertex3d<double, double>, 3>;

// The three corners of a triangle. Throws std::out_of_range for a triangle or vertex index
// outside the mesh.
triangle_points triangle_corners(const cg::mesh3d& mesh, std::size_t triangle);

// True when the point's signed horizontal distances from the three edge lines (the cross
// product divided by the edge's length in three dimensions) are all >= -tolerance or all
// <= +tolerance: inside or on the triangle in either winding.
bool point_in_triangle(const vertex<double>& p, const triangle_points& corners, double tolerance);

// Triangles listed by the cells of a regular grid over a box, for point look-ups.
class spatial_grid : public std::vector<std::vector<std::uint32_t>> {
public:
    struct box {
        double min_x, min_y, max_x, max_y;
    };
    struct range {
        int first_column, first_row, last_column, last_row;
    };

    // (columns + 1) x (rows + 1) cells; each triangle goes into every cell its bounding box
    // touches. Throws std::invalid_argument "spatial_grid: illegal stride" for a zero (or not
    // finite) cell size or no columns or rows, "spatial_grid: too many cells" beyond 2^24
    // cells, std::out_of_range for a triangle naming a
    // vertex the mesh does not have. The mesh must outlive the grid.
    spatial_grid(const cg::mesh3d& mesh, const box& bounds, int columns, int rows);
    virtual ~spatial_grid() = default;

    // The triangles listed in the point's cell; empty outside the bounds (borders are inside).
    std::vector<std::uint32_t> candidates(const vertex<double>& p) const;
    range cell_range(std::size_t triangle) const;

    int stride() const { return m_stride; }
    vertex<double> upper_bound() const { return m_upper; }

private:
    int m_stride = 0;
    vertex<double> m_origin;
    vertex<double> m_cell;
    vertex<double> m_lower;
    vertex<double> m_upper;
    const cg::mesh3d* m_mesh;
};

}  // namespace Zel
