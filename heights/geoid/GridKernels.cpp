/*
 * Turns the grid nodes around a point into a value and keeps no state between calls. Bilinear
 * needs all four corners of a cell; the triangle, edge, diagonal and nearest kernels work with
 * fewer nodes and return kMissing where the point lies too far from them. The spline and the
 * bicubic patch work in two stages: ComputeSplineSecondDerivatives or ComputeBicubicCoefficients
 * fills an array that the matching evaluator then reads. No kernel tests its node values for -999,
 * so the caller must leave missing nodes out. The last function converts sphere coordinates and
 * shares nothing with the rest.
 */
#include "heights/geoid/GridKernels.h"
#include "geodesy-lib/operations/Coordinate.h"

#include <cmath>
#include <vector>

double InterpolateBilinear(double a, double b, double c, double d, double offset1, double spacing1, double offset2,
                           double spacing2)
{
    if (spacing1 <= 0.0 || spacing2 <= 0.0)
        return GridKernels::kMissing;
    const double u = offset1 / spacing1, v = offset2 / spacing2;
    // Straight along each cell edge, with the u * v term taking up the twist. For a = 10, b = 12,
    // c = 14, d = 20 and u = v = 0.5 this is 10 + 1 + 2 + 4 * 0.25 = 14, the mean of the four.
    return a + (b - a) * u + (c - a) * v + (a - b - c + d) * u * v;
}

double InterpolateTriangle(double a, double b, double c, double offset1, double spacing1, double offset2,
                           double spacing2)
{
    if (spacing1 <= 0.0 || spacing2 <= 0.0)
        return GridKernels::kMissing;
    const double u = offset1 / spacing1, v = offset2 / spacing2;
    if (u + v > 1.5)
        return GridKernels::kMissing;
    // The three weights add up to 1 here. On the edge b-c this formula and the projection below
    // agree, so the value does not jump at u + v = 1.
    if (u + v < 1.0)
        return (1.0 - u - v) * a + u * b + v * c;
    // w is the place along b-c of the foot of the perpendicular, measured in real distances and
    // not in cell fractions. With spacings 1 and offsets 0.75 and 0.75 it is (0.25 + 0.75) / 2 =
    // 0.5, the mean of b and c.
    const double w =
        ((spacing1 - offset1) * spacing1 + offset2 * spacing2) / (spacing1 * spacing1 + spacing2 * spacing2);
    return (1.0 - w) * b + w * c;
}

double InterpolateOnEdge(double a, double b, double offset1, double spacing1, double offset2, double spacing2)
{
    if (spacing1 <= 0.0 || spacing2 <= 0.0)
        return GridKernels::kMissing;
    const double u = offset1 / spacing1, v = offset2 / spacing2;
    // v only decides whether the point is near enough; the value depends on u alone.
    if (v > 0.5)
        return GridKernels::kMissing;
    return (1.0 - u) * a + u * b;
}

double InterpolateNearest(double a, double offset1, double spacing1, double offset2, double spacing2)
{
    if (spacing1 <= 0.0 || spacing2 <= 0.0)
        return GridKernels::kMissing;
    // The fractions are added, so 0.3 and 0.1 pass while 0.3 and 0.3 give kMissing.
    if (offset1 / spacing1 + offset2 / spacing2 > 0.5)
        return GridKernels::kMissing;
    return a;
}

double InterpolateDiagonal(double a, double b, double offset1, double spacing1, double offset2, double spacing2)
{
    if (spacing1 <= 0.0 || spacing2 <= 0.0)
        return GridKernels::kMissing;
    const double u = offset1 / spacing1, v = offset2 / spacing2;
    if (u - v > 0.5 || v - u > 0.5)
        return GridKernels::kMissing;
    // Projects onto the diagonal in real distances, so unequal spacings count: spacings 2 and 1
    // with offsets 1 and 0.5 give w = (2 + 0.5) / 5 = 0.5.
    const double w = (offset1 * spacing1 + offset2 * spacing2) / (spacing1 * spacing1 + spacing2 * spacing2);
    return (1.0 - w) * a + w * b;
}

void ComputeSplineSecondDerivatives(int n, const double* y, double* y2)
{
    if (n <= 0)
        return;
    // The natural end condition. It is also the whole answer for one or two nodes, where the
    // spline is a point or a straight line.
    y2[0] = y2[n - 1] = 0.0;
    if (n < 3)
        return;
    // With four nodes only two unknowns remain, so they are solved directly. For y = 0, 0, 1, 0
    // the results are 2.4 and -3.6, and 4 * 2.4 - 3.6 = 6 satisfies the equation at node 1.
    if (n == 4) {
        y2[1] = (8.0 * y[0] - 18.0 * y[1] + 12.0 * y[2] - 2.0 * y[3]) * 0.2;
        y2[2] = (8.0 * y[3] - 18.0 * y[2] + 12.0 * y[1] - 2.0 * y[0]) * 0.2;
        return;
    }
    std::vector<double> g(static_cast<std::size_t>(n), 0.0);
    // Forward elimination of y2[k-1] + 4 y2[k] + y2[k+1] = 6 (y[k+1] - 2 y[k] + y[k-1]). Each step
    // needs the g and y2 of the step before it.
    for (int k = 1; k <= n - 2; ++k) {
        g[k] = -1.0 / (g[k - 1] + 4.0);
        y2[k] = (y2[k - 1] - 6.0 * (y[k + 1] - 2.0 * y[k] + y[k - 1])) * g[k];
    }
    // Back substitution has to run downwards, since y2[k] depends on the finished y2[k+1].
    for (int k = n - 2; k >= 1; --k)
        y2[k] = g[k] * y2[k + 1] + y2[k];
}

double EvaluateCubicSpline(int n, double x, const double* y, const double* y2)
{
    if (n < 2)
        return n == 1 ? y[0] : GridKernels::kMissing;
    // NaN would fail each range test below and reach the conversion to int, which is undefined for
    // it.
    if (std::isnan(x))
        return GridKernels::kMissing;
    // For n other than 4 this branch is entered only with x <= 0 and returns at once, so the fixed
    // indices 2 and 3 are used only when there are four nodes.
    if (n == 4 || x <= 0.0) {
        if (x <= 0.0)
            return y[0] + (y[1] - y[0] - y2[1] / 6.0) * x;
        if (x >= 3.0)
            return y[3] - (y[2] - y[3] - y2[2] / 6.0) * (x - 3.0);
    } else if (x >= n - 1) {
        return y[n - 1] - (y[n - 2] - y[n - 1] - y2[n - 2] / 6.0) * (x - (n - 1));
    }
    // Here 0 < x < n - 1, so i + 1 is still a valid node.
    const int i = static_cast<int>(std::floor(x));
    const double t = x - i;
    return y[i] + t * (y[i + 1] - y[i] - y2[i] / 3.0 - y2[i + 1] / 6.0) + t * t * y2[i] / 2.0 +
           t * t * t * (y2[i + 1] - y2[i]) / 6.0;
}

namespace {

// Weights of the cubic convolution kernel (a = -0.5) at offsets -1, 0, +1, +2 for fraction f.
void ConvolutionWeights(double f, double w[4])
{
    // The weights add up to 1. At f = 0 they are 0, 1, 0, 0, so a node returns its own value; at f
    // = 0.5 they are -0.0625, 0.5625, 0.5625, -0.0625.
    const double f2 = f * f, f3 = f2 * f;
    w[0] = -0.5 * f3 + f2 - 0.5 * f;
    w[1] = 1.5 * f3 - 2.5 * f2 + 1.0;
    w[2] = -1.5 * f3 + 2.0 * f2 + 0.5 * f;
    w[3] = 0.5 * f3 - 0.5 * f2;
}

// The published weight matrix of bicubic interpolation.
constexpr int kBicubicWeights[16][16] = {{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                         {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0},
                                         {-3, 0, 0, 3, 0, 0, 0, 0, -2, 0, 0, -1, 0, 0, 0, 0},
                                         {2, 0, 0, -2, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0},
                                         {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0},
                                         {0, 0, 0, 0, -3, 0, 0, 3, 0, 0, 0, 0, -2, 0, 0, -1},
                                         {0, 0, 0, 0, 2, 0, 0, -2, 0, 0, 0, 0, 1, 0, 0, 1},
                                         {-3, 3, 0, 0, -2, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                         {0, 0, 0, 0, 0, 0, 0, 0, -3, 3, 0, 0, -2, -1, 0, 0},
                                         {9, -9, 9, -9, 6, 3, -3, -6, 6, -6, -3, 3, 4, 2, 1, 2},
                                         {-6, 6, -6, 6, -4, -2, 2, 4, -3, 3, 3, -3, -2, -1, -1, -2},
                                         {2, -2, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                         {0, 0, 0, 0, 0, 0, 0, 0, 2, -2, 0, 0, 1, 1, 0, 0},
                                         {-6, 6, -6, 6, -3, -3, 3, 3, -4, 4, 2, -2, -2, -2, -1, -1},
                                         {4, -4, 4, -4, 2, 2, -2, -2, 2, -2, -2, 2, 1, 1, 1, 1}};

}  // namespace

double InterpolateCubicConvolution(double t, double s, const double* p)
{
    double wt[4], ws[4];
    ConvolutionWeights(t, wt);
    ConvolutionWeights(s, ws);
    // Rows lie at second-direction offsets +2, +1, 0, -1: row r takes weight ws[3 - r].
    double sum = 0.0;
    for (int r = 0; r < 4; ++r) {
        double row = 0.0;
        for (int k = 0; k < 4; ++k)
            row += wt[k] * p[4 * r + k];
        sum += ws[3 - r] * row;
    }
    return sum;
}

void ComputeBicubicCoefficients(double d1, double d2, const double* v, double* c)
{
    // The corners go round the cell, (0,0), (1,0), (1,1), (0,1) in (t, s), as the weight matrix
    // expects. Row index grows with s here, the reverse of the row order in
    // InterpolateCubicConvolution.
    const double y[4] = {v[5], v[6], v[10], v[9]};
    const double y1[4] = {(v[6] - v[4]) / 2.0, (v[7] - v[5]) / 2.0, (v[11] - v[9]) / 2.0, (v[10] - v[8]) / 2.0};
    const double y2[4] = {(v[9] - v[1]) / 2.0, (v[10] - v[2]) / 2.0, (v[14] - v[6]) / 2.0, (v[13] - v[5]) / 2.0};
    const double y12[4] = {(v[10] - v[2] - v[8] + v[0]) / 4.0, (v[11] - v[3] - v[9] + v[1]) / 4.0,
                           (v[15] - v[7] - v[13] + v[5]) / 4.0, (v[14] - v[6] - v[12] + v[4]) / 4.0};
    (void)d1;
    (void)d2;  // the differences above are already derivatives times the spacings
    // Four blocks of four: values, t derivatives, s derivatives and cross derivatives. The product
    // leaves in c[4 * i + j] the coefficient of t^i * s^j, the layout EvaluateBicubicPatch reads.
    double x[16];
    for (int i = 0; i < 4; ++i) {
        x[i] = y[i];
        x[i + 4] = y1[i];
        x[i + 8] = y2[i];
        x[i + 12] = y12[i];
    }
    for (int i = 0; i < 16; ++i) {
        double sum = 0.0;
        for (int k = 0; k < 16; ++k)
            sum += kBicubicWeights[i][k] * x[k];
        c[i] = sum;
    }
}

double EvaluateBicubicPatch(double t, double s, const double* c)
{
    double value = 0.0;
    // Horner's scheme in t, with a cubic in s nested in each step.
    for (int i = 3; i >= 0; --i)
        value = t * value + ((c[4 * i + 3] * s + c[4 * i + 2]) * s + c[4 * i + 1]) * s + c[4 * i];
    return value;
}

void FromConformalSphere(double e2, double n, double k, double latitude, double longitude, double* outLatitude,
                         double* outLongitude)
{
    constexpr double kLimit = 1.5707763267948966;
    constexpr double kPi = 3.14159265358979323846;
    double phi = latitude;
    // Within 2e-5 radians of a pole the logarithm of the tangent runs off, so the latitude is
    // passed through unchanged. The longitude is still divided by n, which must not be zero.
    if (std::abs(latitude) < kLimit) {
        double q = std::log(std::tan(kPi / 4.0 + latitude / 2.0));
        if (std::abs(q) < 1e-8)
            q = latitude;
        const double Q = (q - k) / n;
        if (std::abs(Q) < 1e-8) {
            phi = Q;
        } else {
            const double e = std::sqrt(e2);
            phi = 2.0 * std::atan(std::exp(Q)) - kPi / 2.0;
            // Starts from the latitude of a sphere and refines it for the ellipsoid until a step
            // is below the tolerance. After 50 steps the last value is taken as it is.
            for (int step = 0; step < 50; ++step) {
                const double es = e * std::sin(phi);
                const double next =
                    2.0 * std::atan(std::pow((1.0 + es) / (1.0 - es), e / 2.0) * std::exp(Q)) - kPi / 2.0;
                const bool done = std::abs(next - phi) < Zel::geo2::tenth_mm_radians;
                phi = next;
                if (done)
                    break;
            }
        }
    }
    *outLatitude = phi;
    *outLongitude = longitude / n;
}
