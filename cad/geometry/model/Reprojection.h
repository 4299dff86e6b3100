#pragma once
// Moving the coordinates of a CAD tree into another coordinate system: a point function
// applied to every coordinate, with optional densification of polylines that the function
// bends, and the reprojection of the "WGS84" layers of a loaded file.
#include "cad/geometry/model/Primitives.h"

#include <functional>
#include <stdexcept>

namespace Zel::cad {

using vertex_transform = std::function<vertex3d<double, double>(const vertex3d<double, double>&)>;

// Thrown by a vertex function whose transformation failed for a point.
class transform_failed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace geom {

// Transforms the pieces of a line or ring. Arcs keep their angles; their centre moves and
// their radius takes the local scale of the transform; elliptical arcs likewise; spline
// control points move. Polylines are densified while a segment's transformed midpoint lies
// farther than the tolerance from the middle of its transformed ends (at most 10 halvings).
class geom_reprojection_visitor : public modifying_visitor {
public:
    vertex_transform transform;
    double tolerance_squared = 0;

    geom_reprojection_visitor(vertex_transform t, double tolerance)
        : transform(std::move(t)), tolerance_squared(tolerance * tolerance)
    {
    }
    void visit(spline& s) override;
    void visit(elliptical_arc& a) override;
    void visit(arc_3d& a) override;
    void visit(arc& a) override;
    void visit(line_3d& l) override;
    void visit(line& l) override;
};

}  // namespace geom

// Transforms every primitive of a tree: meshes, points and 3-D lines with their heights,
// point clouds in x and y only, text labels at their position, lines and areas through the
// geometry visitor. An empty transform throws std::bad_function_call.
class reprojection_visitor : public modifying_visitor {
public:
    reprojection_visitor(vertex_transform t, double tolerance) : m_geometry(t, tolerance), m_transform(std::move(t)) {}
    void visit(triangle_mesh& m) override;
    void visit(text_label& t) override;
    void visit(area& a) override;
    void visit(line& l) override;
    void visit(point_3d& p) override;
    void visit(point_cloud& c) override;

private:
    geom::geom_reprojection_visitor m_geometry;
    vertex_transform m_transform;
};

// Numbers the primitives (assign_missing_ids), then transforms every direct child group whose
// string "wkte" is "WGS84". A layer whose transform fails is logged ("Failed To transform
// layer %s - %s") and left as it was; any other failure is logged ("Failed to transform cad
// file %s") and ends the work.
void reproject_cad_file(group& root, const vertex_transform& t);

}  // namespace Zel::cad
