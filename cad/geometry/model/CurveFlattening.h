#pragma once
// Replacement of curves (arcs, 3-D arcs, elliptical arcs, splines) by polylines whose chords
// stay within a deviation of the curve; polylines pass unchanged.
#include "cad/geometry/model/Primitives.h"

#include <memory>

namespace Zel::cad {

// Replaces each curve of `parts` in place; `tolerance` is the allowed chord deviation. An
// elliptical arc whose parameters are closer than 1e-7 stays as it is.
void curves_to_polylines(geom::primitive_vector& parts, double tolerance);
// Null when the start and end parameters differ by less than 1e-7.
std::unique_ptr<geom::line> flatten_elliptical_arc(const geom::elliptical_arc& arc, double tolerance);
// A spline is followed knot span by knot span over its domain, each chord within the
// tolerance of the curve's midpoint above it; one whose knots cannot carry its control points
// gives an empty polyline.
std::unique_ptr<geom::line> flatten_spline(const geom::spline& spline, double tolerance);
// The signed sweep of a circular arc: end minus start brought to 0..2pi upwards, minus 2pi
// when reversed (except the full circle from 0 to 2pi).
double arc_sweep(double start_angle, double end_angle, std::int32_t reversed);

// Flattens the geometry of every line and area edge with the deviation 0.01.
class curves_to_polylines_visitor : public modifying_visitor {
public:
    using modifying_visitor::visit;
    static constexpr double tolerance = 0.01;
    void visit(area& a) override;
    void visit(line& l) override;
};

}  // namespace Zel::cad
