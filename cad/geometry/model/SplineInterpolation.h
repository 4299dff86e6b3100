#pragma once
// The curve of a spline given by fit points: the cubic B-spline that passes through the
// points, as CAD programs build it from a DXF SPLINE without control points.
//
// Method: global interpolation with end derivatives (Piegl and Tiller, The NURBS Book, 2nd
// ed. 1997, section 9.2.2): parameters by chord length on 0..1, the interior parameters as
// the interior knots (a clamped cubic, m + 3 control points for m + 1 points), the first
// derivative at each end along the given end tangent or, unless both tangents are given,
// along the tangent of Akima's five-point rule (Akima 1970, J. ACM 17, 589-602, in vector
// form: V = (1 - a) q_k + a q_k+1, a = |q_k-1 x q_k| / (|q_k-1 x q_k| + |q_k+1 x q_k+2|), a = 1/2
// when both are 0) with the chords q extended past each end by q_0 = 2 q_1 - q_2 and
// q_-1 = 2 q_0 - q_1; its length at both ends is the total chord length. The interior
// equations form a tridiagonal system solved without pivoting (B-spline collocation matrices
// are totally positive, de Boor 1978). Units: those of the points; points that are not
// finite give no curve.
// Accuracy: the control points agree with ezdxf 0.18's for the same SPLINE entities within
// 1e-9 units (`DxfSplines.FitPointSplinesFollowEzdxfsCurve`).
#include "cad/geometry/Vertex.h"

#include <optional>
#include <span>
#include <vector>

namespace Zel::cad::geom {

struct interpolated_spline {
    std::vector<vertex3d<double, double>> control_points;  // x, y, z
    std::vector<double> knots;
    static constexpr int degree = 3;
};

// Consecutive equal points count once. Fewer than two distinct points give no curve (no
// control points); two give the cubic along their chord, bent by the tangents when given.
// A tangent of zero length counts as not given.
interpolated_spline interpolate_fit_points(std::span<const vertex3d<double, double>> points,
                                           const std::optional<vertex3d<double, double>>& start_tangent,
                                           const std::optional<vertex3d<double, double>>& end_tangent);

}  // namespace Zel::cad::geom
