#pragma once
// Stateless kernels that turn the nodes around a point of a regular grid into a value:
// bilinear and its fall-backs for cells with missing nodes, the natural cubic spline
// along a row, the 4 x 4 cubic convolution and the bicubic patch. Positions in a cell are
// an offset from the cell's first node with the node spacing, per axis (u = offset1 /
// spacing1, v = offset2 / spacing2). -999 is the missing-value result.
namespace GridKernels {
inline constexpr double kMissing = -999.0;
}

// a at (0, 0), b at (1, 0), c at (0, 1), d at (1, 1).
double InterpolateBilinear(double a, double b, double c, double d, double offset1, double spacing1, double offset2,
                           double spacing2);
// a at (0, 0), b at (1, 0), c at (0, 1); beyond the diagonal (up to u + v = 1.5) the value
// of the point projected onto the edge b-c.
double InterpolateTriangle(double a, double b, double c, double offset1, double spacing1, double offset2,
                           double spacing2);
// a at (0, 0), b at (1, 0); up to half a cell off the edge.
double InterpolateOnEdge(double a, double b, double offset1, double spacing1, double offset2, double spacing2);
// a at (0, 0); within u + v <= 0.5.
double InterpolateNearest(double a, double offset1, double spacing1, double offset2, double spacing2);
// a at (0, 0), b at (1, 1); within half a cell of the diagonal.
double InterpolateDiagonal(double a, double b, double offset1, double spacing1, double offset2, double spacing2);

// Natural cubic spline through y[0..n-1] at unit spacing: fills the second derivatives.
void ComputeSplineSecondDerivatives(int n, const double* y, double* y2);
// The spline at x (node units, 0 at y[0]); a straight line with the end slope outside.
double EvaluateCubicSpline(int n, double x, const double* y, const double* y2);
// Cubic convolution (a = -0.5) of 16 nodes: four rows at second-direction offsets +2, +1,
// 0, -1 (fraction s), each with nodes at first-direction offsets -1, 0, +1, +2 (fraction t).
double InterpolateCubicConvolution(double t, double s, const double* p);
// Coefficients of the bicubic patch of the cell between v[5], v[6], v[10] and v[9] of a
// row-major 4 x 4 neighbourhood, with derivatives by central differences.
void ComputeBicubicCoefficients(double d1, double d2, const double* v, double* c);
double EvaluateBicubicPatch(double t, double s, const double* c);

// The inverse of the mapping onto the conformal sphere: sphere latitude and longitude
// (radians) to the ellipsoid of first eccentricity squared e2, with the mapping's factor n
// and offset k.
void FromConformalSphere(double e2, double n, double k, double latitude, double longitude, double* outLatitude,
                         double* outLongitude);
