/*
 * Fills a mesh with triangles, prunes them by shape and finds those near a point. Both removal
 * functions run the same loop with a different predicate. For look-ups, spatial_grid files
 * triangle indices by cell; its candidates are a rough choice by bounding box, which
 * point_in_triangle can then settle. The grid is not updated when the mesh changes, and pruning
 * renumbers triangles, so it has to be built after the last change.
 */
#include "cad/geometry/TriangleMesh.h"

#include "cad/geometry/SweepHullTriangulation.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Zel::cg {

void triangulate(mesh3d& mesh)
{
    if (mesh.vertices.size() < 3)
        return;
    // Cleared before the triangulation runs, so if that throws, the mesh is left without
    // triangles.
    mesh.triangles.clear();
    std::vector<double> coords;
    coords.reserve(2 * mesh.vertices.size());
    for (const auto& v : mesh.vertices) {
        coords.push_back(v.x);
        coords.push_back(v.y);
    }
    // Point i is vertex i, so the resulting indices can be copied unchanged. The triangulation
    // refers to coords, which therefore has to live as long as t.
    const sweep_hull_triangulation t(coords);
    mesh.triangles.reserve(t.triangles.size() / 3);
    for (std::size_t k = 0; k + 2 < t.triangles.size(); k += 3)
        mesh.triangles.push_back({t.triangles[k], t.triangles[k + 1], t.triangles[k + 2]});
}

namespace {

template <typename Remove>
void remove_triangles(mesh3d& mesh, Remove remove)
{
    for (std::size_t i = 0; i < mesh.triangles.size();) {
        if (remove(Zel::triangle_corners(mesh, i))) {
            // The index stays put after a removal so that the triangle moved here is tested too:
            // removing B from A B C D gives A D C, and D is next.
            mesh.triangles[i] = mesh.triangles.back();
            mesh.triangles.pop_back();
        } else {
            ++i;
        }
    }
}

double squared_horizontal(const vertex3d<double, double>& a, const vertex3d<double, double>& b)
{
    return (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
}

}  // namespace

void remove_long_links(mesh3d& mesh, double squared_limit)
{
    // The limit is a squared length, so 100 keeps edges up to and including 10 units.
    remove_triangles(mesh, [squared_limit](const triangle_points& c) {
        return squared_horizontal(c[0], c[1]) > squared_limit || squared_horizontal(c[1], c[2]) > squared_limit ||
               squared_horizontal(c[2], c[0]) > squared_limit;
    });
}

void remove_wide_angles(mesh3d& mesh, double cosine_limit)
{
    remove_triangles(mesh, [cosine_limit](const triangle_points& c) {
        for (int k = 0; k < 3; ++k) {
            const auto& at = c[static_cast<std::size_t>(k)];
            const auto& p = c[static_cast<std::size_t>((k + 1) % 3)];
            const auto& q = c[static_cast<std::size_t>((k + 2) % 3)];
            const double lp = std::sqrt(squared_horizontal(at, p));
            const double lq = std::sqrt(squared_horizontal(at, q));
            // Dot product of the two horizontal unit vectors leaving this corner. If either has
            // zero length the result is NaN, the comparison below is false and this corner removes
            // nothing.
            const double cosine = ((p.x - at.x) / lp) * ((q.x - at.x) / lq) + ((p.y - at.y) / lp) * ((q.y - at.y) / lq);
            // The cosine falls as the angle grows, so a limit of -0.5 removes angles of 120
            // degrees and more.
            if (cosine <= cosine_limit)
                return true;
        }
        return false;
    });
}

}  // namespace Zel::cg

namespace Zel {

triangle_points triangle_corners(const cg::mesh3d& mesh, std::size_t triangle)
{
    const auto& t = mesh.triangles.at(triangle);
    return {mesh.vertices.at(t[0]), mesh.vertices.at(t[1]), mesh.vertices.at(t[2])};
}

bool point_in_triangle(const vertex<double>& p, const triangle_points& c, double tolerance)
{
    double d[3];
    for (int k = 0; k < 3; ++k) {
        const auto& a = c[static_cast<std::size_t>(k)];
        const auto& b = c[static_cast<std::size_t>((k + 1) % 3)];
        const double ex = b.x - a.x, ey = b.y - a.y, ez = b.z - a.z;
        // Positive when p lies left of the edge. Dividing by the 3-D length shrinks the distance
        // on sloping edges, so the tolerance reaches further there: an edge 3 long horizontally
        // and rising 4 scales it by 3/5.
        d[k] = (ex * (p.y - a.y) - ey * (p.x - a.x)) / std::sqrt(ex * ex + ey * ey + ez * ez);
    }
    // The first case accepts anticlockwise corners, the second the clockwise ones that triangulate
    // produces.
    return (d[0] >= -tolerance && d[1] >= -tolerance && d[2] >= -tolerance) ||
           (d[0] <= tolerance && d[1] <= tolerance && d[2] <= tolerance);
}

namespace {

constexpr std::uint64_t kMaxCells = 1u << 24;

// floor(v) clamped to 0..last; NaN goes to 0.
int clamp_cell(double v, int last)
{
    // Written as a negation so that NaN is caught as well. Both range checks precede the cast,
    // since converting a double outside the range of int is undefined.
    if (!(v >= 0))
        return 0;
    if (v >= last)
        return last;
    return static_cast<int>(std::floor(v));
}

}  // namespace

spatial_grid::spatial_grid(const cg::mesh3d& mesh, const box& b, int columns, int rows) : m_mesh(&mesh)
{
    const double w = columns > 0 ? (b.max_x - b.min_x) / columns : 0.0;
    const double h = rows > 0 ? (b.max_y - b.min_y) / rows : 0.0;
    if (w == 0.0 || h == 0.0 || !std::isfinite(w) || !std::isfinite(h))
        throw std::invalid_argument("spatial_grid: illegal stride");
    // Both counts are positive here, because others gave a zero stride above. The 64-bit product
    // cannot overflow, and passing this check also keeps columns + 1 and rows + 1 within int.
    if ((static_cast<std::uint64_t>(columns) + 1) * (static_cast<std::uint64_t>(rows) + 1) > kMaxCells)
        throw std::invalid_argument("spatial_grid: too many cells");
    // The extra column and row take points on the upper borders: for x from 0 to 10 in 5 columns
    // the cell is 2 wide, and x = 10 falls in column 5, the sixth.
    m_stride = columns + 1;
    resize(static_cast<std::size_t>(m_stride) * static_cast<std::size_t>(rows + 1));
    m_origin = m_lower = {b.min_x, b.min_y};
    m_cell = {w, h};
    m_upper = {w * columns + b.min_x,
               h * static_cast<double>(size() / static_cast<std::size_t>(m_stride) - 1) + b.min_y};
    // cell_range needs the stride, origin, cell size and number of cells, so all are set before
    // this loop. Triangles outside the box are clamped into border cells, and each cell lists its
    // indices in ascending order.
    for (std::size_t i = 0; i < mesh.triangles.size(); ++i) {
        const range r = cell_range(i);
        for (int row = r.first_row; row <= r.last_row; ++row)
            for (int col = r.first_column; col <= r.last_column; ++col)
                (*this)[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_stride) +
                        static_cast<std::size_t>(col)]
                    .push_back(static_cast<std::uint32_t>(i));
    }
}

spatial_grid::range spatial_grid::cell_range(std::size_t triangle) const
{
    const triangle_points c = triangle_corners(*m_mesh, triangle);
    const double min_x = std::min({c[0].x, c[1].x, c[2].x}), max_x = std::max({c[0].x, c[1].x, c[2].x});
    const double min_y = std::min({c[0].y, c[1].y, c[2].y}), max_y = std::max({c[0].y, c[1].y, c[2].y});
    const int last_column = m_stride - 1;
    const int last_row = static_cast<int>(size() / static_cast<std::size_t>(m_stride)) - 1;
    range r{clamp_cell((min_x - m_origin.x) / m_cell.x, last_column),
            clamp_cell((min_y - m_origin.y) / m_cell.y, last_row),
            clamp_cell((max_x - m_origin.x) / m_cell.x, last_column),
            clamp_cell((max_y - m_origin.y) / m_cell.y, last_row)};
    // A box whose maximum is below its minimum gives a negative cell size, which maps the smaller
    // coordinate to the higher column. The swap keeps first <= last for the filling loop.
    if (r.first_column > r.last_column)
        std::swap(r.first_column, r.last_column);
    if (r.first_row > r.last_row)
        std::swap(r.first_row, r.last_row);
    return r;
}

std::vector<std::uint32_t> spatial_grid::candidates(const vertex<double>& p) const
{
    // The negated form also turns away NaN coordinates, which clamp_cell would otherwise put in
    // cell 0.
    if (!(p.x >= m_lower.x && p.x <= m_upper.x && p.y >= m_lower.y && p.y <= m_upper.y))
        return {};
    const int last_row = static_cast<int>(size() / static_cast<std::size_t>(m_stride)) - 1;
    // Same mapping as in cell_range, so a point within a triangle's bounding box lands in one of
    // the cells that list the triangle.
    const int col = clamp_cell((p.x - m_origin.x) / m_cell.x, m_stride - 1);
    const int row = clamp_cell((p.y - m_origin.y) / m_cell.y, last_row);
    return (*this)[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_stride) + static_cast<std::size_t>(col)];
}

}  // namespace Zel
