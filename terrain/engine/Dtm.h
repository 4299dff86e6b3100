#pragma once
// The terrain model of one layer: the Delaunay triangulation of its points, thinned by the
// link settings (no link longer than the maximum distance; hull triangles with an angle
// above the maximum link angle peeled off) and cut to an outline when one is given.
// Elevations are interpolated linearly in the triangle under a position.
#include "terrain/engine/Delaunay.h"

#include <array>
#include <utility>
#include <vector>

namespace Zel::terrain {

struct Vertex3 {
    double x = 0, y = 0, z = 0;
};

struct DtmPoint {
    double x = 0, y = 0, z = 0;
    int number = 0;  // point number of the project
};

// One contour line: closed when it returns to its start.
struct ContourLine {
    double level = 0;
    std::vector<Vertex3> vertices;
    bool closed = false;
};

// A vertex of a profile: the position, its elevation and the distance from the start.
struct ProfileVertex {
    double x = 0, y = 0, z = 0, station = 0;
};

class Dtm {
public:
    // maxAngle in radians (0: no limit), maxDistance (0: no limit); outline: a closed ring
    // (empty: none).
    void Build(std::vector<DtmPoint> points, double maxAngle, double maxDistance, const std::vector<Vertex3>& outline);
    // The same with breaklines (pairs of point numbers) kept as edges of the network.
    void Build(std::vector<DtmPoint> points, double maxAngle, double maxDistance, const std::vector<Vertex3>& outline,
               const std::vector<std::pair<int, int>>& breaklines);
    // False when a breakline crossing another could not be kept.
    bool BreaklinesKept() const { return m_breaklinesKept; }
    // Whether the edge between two points is a breakline.
    bool IsBreakline(int number1, int number2) const;

    bool Empty() const { return m_triangleCount == 0; }
    std::size_t TriangleCount() const { return m_triangleCount; }
    // The lowest point number of the network (0 when empty).
    int StartPoint() const { return m_start; }
    bool HasPoint(int number) const;
    // Elevation at (x, y); the corners' point numbers. False outside the model.
    bool Elevation(double x, double y, double& z, std::array<int, 3>& corners) const;
    // Links of a point: the points it shares a triangle edge with.
    const std::vector<int>* Links(int number) const;
    // Contour lines of one level, oriented with higher ground on the left.
    std::vector<ContourLine> Contours(double level) const;
    // Elevation range of the model's points.
    void Range(double& zmin, double& zmax) const;
    // The profile along (x1, y1)-(x2, y2): one list per stretch over the model.
    std::vector<std::vector<ProfileVertex>> Profile(double x1, double y1, double x2, double y2) const;
    // The boundary edges of the model as rings of point numbers.
    std::vector<std::vector<int>> Boundary() const;
    // The triangles kept, as indices into Points().
    std::vector<std::array<int, 3>> Triangles() const;
    const std::vector<DtmPoint>& Points() const { return m_points; }

private:
    int VertexOf(int number) const;
    std::vector<DtmPoint> m_points;
    Delaunay m_delaunay;
    std::vector<char> m_active;
    std::size_t m_triangleCount = 0;
    std::vector<std::vector<int>> m_links;       // by vertex, point numbers
    std::vector<std::pair<int, int>> m_numbers;  // (number, vertex) sorted
    int m_start = 0;
    mutable int m_hint = 0;
    bool m_breaklinesKept = true;
};

}  // namespace Zel::terrain
