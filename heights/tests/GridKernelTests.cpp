/*
 * Tests the interpolation kernels on plain numbers, without grids or files. Most expected values
 * come from functions that a kernel must reproduce exactly, such as planes, lines and quadratics.
 * The natural spline is also held against a dense solution of its equations and against SciPy
 * tables, one stored and one computed during the run; both go through CheckNaturalSplineTable.
 */
#include "heights/geoid/GridKernels.h"

#include <gtest/gtest.h>
#include <tamsora/Oracle.h>
#include <tamsora/TestPaths.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

TEST(GridKernels, CellKernelsAndTheirLimits)
{
    // A cell of zero width gives the no-value mark in place of a division by zero.
    EXPECT_EQ(InterpolateBilinear(1, 2, 3, 4, 0.5, 0.0, 0.5, 1.0), -999.0);
    EXPECT_DOUBLE_EQ(InterpolateBilinear(1, 2, 3, 4, 0.0, 2.0, 0.0, 3.0), 1.0);
    // Each offset is followed by the cell size in its direction. Offsets equal to the sizes reach
    // the fourth corner.
    EXPECT_DOUBLE_EQ(InterpolateBilinear(1, 2, 3, 4, 2.0, 2.0, 3.0, 3.0), 4.0);
    // A bilinear function is reproduced.
    auto f = [](double u, double v) { return 2.0 + 3.0 * u - 1.5 * v + 0.25 * u * v; };
    EXPECT_NEAR(InterpolateBilinear(f(0, 0), f(1, 0), f(0, 1), f(1, 1), 0.3, 1.0, 0.8, 1.0), f(0.3, 0.8), 1e-12);

    // Triangle: the plane inside, the edge b-c up to 1.5, nothing beyond.
    EXPECT_DOUBLE_EQ(InterpolateTriangle(1, 2, 3, 0.2, 1, 0.3, 1), 0.5 * 1 + 0.2 * 2 + 0.3 * 3);
    const double onEdge = InterpolateTriangle(1, 2, 3, 0.6, 1, 0.6, 1);
    EXPECT_DOUBLE_EQ(onEdge, 2.5);  // the projection of (0.6, 0.6) is the middle of b-c
    // The offsets add up to 1.6, past the 1.5 up to which a point is still projected onto the
    // edge; above, 0.6 + 0.6 = 1.2 was accepted.
    EXPECT_EQ(InterpolateTriangle(1, 2, 3, 0.8, 1, 0.8, 1), -999.0);
    EXPECT_EQ(InterpolateNearest(7, 0.3, 1, 0.3, 1), -999.0);
    EXPECT_EQ(InterpolateNearest(7, 0.2, 1, 0.2, 1), 7.0);
    EXPECT_DOUBLE_EQ(InterpolateOnEdge(1, 3, 0.5, 1, 0.5, 1), 2.0);
    EXPECT_EQ(InterpolateOnEdge(1, 3, 0.5, 1, 0.51, 1), -999.0);
    EXPECT_DOUBLE_EQ(InterpolateDiagonal(1, 3, 0.5, 1, 0.5, 1), 2.0);
    EXPECT_EQ(InterpolateDiagonal(1, 3, 0.9, 1, 0.3, 1), -999.0);
}

TEST(GridKernels, NaturalSplineAgainstADirectSolution)
{
    // A line: zero second derivatives and the line also outside the nodes.
    const double line[4] = {1, 3, 5, 7};
    double y2[4];
    ComputeSplineSecondDerivatives(4, line, y2);
    for (double v : y2)
        EXPECT_NEAR(v, 0.0, 1e-12);
    // The nodes lie at 0 to 3, so -1.5 and 4.0 test the continuation beyond both ends.
    for (double x : {-1.5, 0.5, 2.25, 4.0})
        EXPECT_NEAR(EvaluateCubicSpline(4, x, line, y2), 1 + 2 * x, 1e-12);

    // Random data: the second derivatives solve the natural-spline system, solved here by
    // dense elimination, and the spline passes through the nodes with continuous slope.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> value(-5.0, 5.0);
    for (int n : {4, 5, 9}) {
        std::vector<double> y(static_cast<std::size_t>(n)), s(static_cast<std::size_t>(n));
        for (double& v : y)
            v = value(random);
        ComputeSplineSecondDerivatives(n, y.data(), s.data());
        // Only the n - 2 inner nodes are unknown, because a natural spline has zero second
        // derivative at both ends.
        const int m = n - 2;
        std::vector<std::vector<double>> a(static_cast<std::size_t>(m),
                                           std::vector<double>(static_cast<std::size_t>(m + 1), 0.0));
        for (int k = 0; k < m; ++k) {
            a[k][k] = 4.0;
            if (k > 0)
                a[k][k - 1] = 1.0;
            if (k + 1 < m)
                a[k][k + 1] = 1.0;
            // With unit spacing each inner node gives s[k] + 4 s[k+1] + s[k+2] = 6 times the
            // second difference. For the values 0, 1, 4 the right side is 6 * (4 - 2 + 0) = 12.
            a[k][m] = 6.0 * (y[k + 2] - 2.0 * y[k + 1] + y[k]);
        }
        // No pivoting is needed: the diagonal 4 outweighs its neighbours, at most 1 + 1, so no
        // pivot comes near zero.
        for (int c = 0; c < m; ++c)
            for (int r = c + 1; r < m; ++r) {
                const double q = a[r][c] / a[c][c];
                for (int k = c; k <= m; ++k)
                    a[r][k] -= q * a[c][k];
            }
        std::vector<double> solved(static_cast<std::size_t>(m));
        for (int r = m - 1; r >= 0; --r) {
            double sum = a[r][m];
            for (int k = r + 1; k < m; ++k)
                sum -= a[r][k] * solved[k];
            solved[r] = sum / a[r][r];
        }
        EXPECT_EQ(s[0], 0.0);
        EXPECT_EQ(s[n - 1], 0.0);
        // Unknown k belongs to node k + 1, as node 0 is not part of the system.
        for (int k = 0; k < m; ++k)
            EXPECT_NEAR(s[k + 1], solved[k], 1e-9) << n;
        for (int k = 0; k < n; ++k)
            EXPECT_NEAR(EvaluateCubicSpline(n, k, y.data(), s.data()), y[k], 1e-12) << n;
        const double h = 1e-6;
        for (int k = 1; k < n - 1; ++k) {
            const double left =
                (EvaluateCubicSpline(n, k, y.data(), s.data()) - EvaluateCubicSpline(n, k - h, y.data(), s.data())) / h;
            const double right =
                (EvaluateCubicSpline(n, k + h, y.data(), s.data()) - EvaluateCubicSpline(n, k, y.data(), s.data())) / h;
            // The two one-sided slopes differ by about h times the second derivative. Values
            // within -5..5 keep that derivative at 60 or less, so the gap stays near 6e-5 at most,
            // below the limit.
            EXPECT_NEAR(left, right, 1e-4) << n << " " << k;
        }
    }
}

namespace {

// Checks the spline against a table of SciPy's natural cubic spline (the lines of
// heights/tests/data/make-natural-spline-table.py): 1e-9 of the values' range. Returns the rows.
int CheckNaturalSplineTable(std::istream& in)
{
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        int n = 0;
        // A row holds the node count, that many node values, and then pairs of position and
        // expected value up to the end of the line.
        fields >> n;
        EXPECT_GE(n, 3) << line;
        // EXPECT_GE does not stop the function, so this return keeps a bad count from sizing the
        // vectors.
        if (n < 3)
            return rows;
        std::vector<double> y(static_cast<std::size_t>(n)), s(static_cast<std::size_t>(n));
        for (double& v : y)
            fields >> v;
        ComputeSplineSecondDerivatives(n, y.data(), s.data());
        double x = 0, expected = 0;
        int points = 0;
        while (fields >> x >> expected) {
            EXPECT_NEAR(EvaluateCubicSpline(n, x, y.data(), s.data()), expected, 1e-9) << "row " << rows << " x " << x;
            ++points;
        }
        // A row without pairs would otherwise pass without having compared anything.
        EXPECT_GT(points, 0) << line;
        ++rows;
    }
    return rows;
}

}  // namespace

// The independent oracle: SciPy's natural cubic spline, its table committed.
TEST(GridKernels, NaturalSplineAgreesWithScipy)
{
    std::ifstream in(std::string(TAMSORA_SOURCE_DIR) + "/heights/tests/data/natural-spline-scipy.txt");
    ASSERT_TRUE(in) << "natural-spline-scipy.txt missing";
    // The row count catches a table that is empty or cut short, which would pass the comparisons.
    EXPECT_EQ(CheckNaturalSplineTable(in), 18);
}

// The same oracle run now, on nodes of fresh seeds (cmake/Scipy.cmake provides SciPy).
TEST(GridKernels, NaturalSplineAgreesWithScipyRunNow)
{
#ifndef TAMSORA_SCIPY_PYTHON
    TAMSORA_ORACLE_MISSING("SciPy cannot be imported by Debian's python3 (see cmake/Scipy.cmake)");
#else
    for (unsigned seed : {1u, 77u, 4242u}) {
        SCOPED_TRACE(seed);
        const std::string command = std::string("env PYTHONPATH='") + TAMSORA_SCIPY_PYTHONPATH + "' LD_LIBRARY_PATH='" +
                                    TAMSORA_SCIPY_LIBRARY_PATH + "' " + TAMSORA_SCIPY_PYTHON + " '" +
                                    TAMSORA_SOURCE_DIR + "/heights/tests/data/make-natural-spline-table.py' " +
                                    std::to_string(seed);
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr) << command;
        std::string out;
        char buffer[4096];
        // A line longer than the buffer arrives in pieces that are simply joined. Reading to the
        // end before pclose lets the script finish its output.
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        const int status = pclose(pipe);
        // The exit code is meaningful only after a normal exit, so WIFEXITED is asked first.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            TAMSORA_ORACLE_MISSING(command << " failed: " << out);
        std::istringstream in(out);
        EXPECT_EQ(CheckNaturalSplineTable(in), 18) << out;
    }
#endif
}

TEST(GridKernels, ConvolutionAndBicubicReproduceQuadratics)
{
    // q(c, r): c along the first direction, r along the second.
    auto q = [](double c, double r) { return 1.0 + 0.5 * c - 2.0 * r + 0.3 * c * c - 0.2 * r * r + 0.7 * c * r; };
    // Convolution rows lie at second-direction offsets +2, +1, 0, -1.
    double p[16];
    for (int row = 0; row < 4; ++row)
        for (int k = 0; k < 4; ++k)
            p[4 * row + k] = q(k - 1, 2 - row);
    // Row 2 has second offset 0 and column 1 has first offset 0, so the origin is node 4 * 2 + 1 =
    // 9.
    EXPECT_DOUBLE_EQ(InterpolateCubicConvolution(0.0, 0.0, p), p[9]);
    // Bicubic: row-major 4 x 4 with rows along the second direction from -1.
    double v[16], c[16];
    for (int row = 0; row < 4; ++row)
        for (int k = 0; k < 4; ++k)
            v[4 * row + k] = q(k - 1, row - 1);
    ComputeBicubicCoefficients(1.0, 1.0, v, c);
    // Here the rows start at offset -1, which puts the origin at 4 * 1 + 1 = 5.
    EXPECT_DOUBLE_EQ(EvaluateBicubicPatch(0.0, 0.0, c), v[5]);
    std::mt19937 random(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 50; ++i) {
        const double t = unit(random), s = unit(random);
        EXPECT_NEAR(InterpolateCubicConvolution(t, s, p), q(t, s), 1e-12);
        EXPECT_NEAR(EvaluateBicubicPatch(t, s, c), q(t, s), 1e-12);
    }
}

TEST(GridKernels, ConformalSphereInverse)
{
    // Forward mapping: q' = n q(phi) + k, with q the isometric latitude on the ellipsoid.
    const double e2 = 0.0066943799901413165, e = std::sqrt(e2), n = 1.0007, k = -0.0031;
    for (double phi : {-1.2, -0.3, 0.0005, 0.7, 1.3}) {
        const double es = e * std::sin(phi);
        const double q = std::log(std::tan(M_PI / 4 + phi / 2) * std::pow((1 - es) / (1 + es), e / 2));
        // Turns the scaled and shifted isometric latitude back into a latitude on the sphere. The
        // kernel has to undo both this and the ellipsoid term to return phi.
        const double sphere = 2 * std::atan(std::exp(n * q + k)) - M_PI / 2;
        double lat = 0, lon = 0;
        // The longitude is only scaled by n, so 0.5 * n must come back as 0.5.
        FromConformalSphere(e2, n, k, sphere, 0.5 * n, &lat, &lon);
        EXPECT_NEAR(lat, phi, 1.6e-11);
        EXPECT_NEAR(lon, 0.5, 1e-15);
    }
    double lat = 0, lon = 0;
    FromConformalSphere(e2, n, k, 1.5707763267948966, 0.0, &lat, &lon);
    // This latitude is 2e-5 short of the pole and comes back unchanged to the last bit, without n
    // and k having any effect.
    EXPECT_EQ(lat, 1.5707763267948966);
}
