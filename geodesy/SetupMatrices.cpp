/*
 * Builds rotation matrices of any sufficient order and supplies the array arithmetic around them.
 * Each builder starts from an identity, replaces the elements that rotate and lets Finish write
 * either the matrix or its product with a given one. The product is collected in temporary
 * storage, which allows input and output to share an array.
 */
#include "geodesy/SetupMatrices.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

std::vector<double> Identity(std::size_t n)
{
    std::vector<double> m(n * n, 0.0);
    for (std::size_t i = 0; i < n; ++i)
        m[i * n + i] = 1.0;
    return m;
}

void Finish(double* result, std::size_t n, const std::vector<double>& m, const double* given)
{
    if (given)
        MultiplyMatrices(m.data(), given, result, n);
    else
        for (std::size_t k = 0; k < n * n; ++k)
            result[k] = m[k];
}

}  // namespace

void MakeLocalLevelRotation(double* result, std::size_t n, double latitude, double longitude, const double* given)
{
    // A smaller order cannot hold the 3x3 block; result is then left untouched.
    if (n < 3)
        return;
    std::vector<double> m = Identity(n);
    const double sp = std::sin(latitude), cp = std::cos(latitude), sl = std::sin(longitude), cl = std::cos(longitude);
    // At latitude 0 and longitude 0 the rows pick Z as north, Y as east and X as up.
    const double rows[3][3] = {{-sp * cl, -sp * sl, cp}, {-sl, cl, 0.0}, {cp * cl, cp * sl, sp}};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            m[i * n + j] = rows[i][j];
    Finish(result, n, m, given);
}

void MakeAxisRotation(double* result, std::size_t n, double angle, bool radians, std::size_t first, std::size_t second,
                      const double* given)
{
    // With equal axes the sine would overwrite the cosine on the diagonal. Here too result stays
    // unchanged.
    if (first >= n || second >= n || first == second)
        return;
    const double a = radians ? angle : angle * std::numbers::pi / 180.0;
    std::vector<double> m = Identity(n);
    m[first * n + first] = std::cos(a);
    m[second * n + second] = std::cos(a);
    // For 90 degrees on axes 0 and 1, the vector (1, 0, 0) becomes (0, -1, 0).
    m[first * n + second] = std::sin(a);
    m[second * n + first] = -std::sin(a);
    Finish(result, n, m, given);
}

void MultiplyMatrices(const double* a, const double* b, double* out, std::size_t n)
{
    // Writing straight to out would destroy elements of a or b that later sums still need.
    std::vector<double> product(n * n, 0.0);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            double sum = 0.0;
            for (std::size_t k = 0; k < n; ++k)
                sum += a[i * n + k] * b[k * n + j];
            product[i * n + j] = sum;
        }
    for (std::size_t k = 0; k < n * n; ++k)
        out[k] = product[k];
}

double DotProduct(const double* a, const double* b, std::size_t n)
{
    double sum = 0.0;
    for (std::size_t k = 0; k < n; ++k)
        sum += a[k] * b[k];
    return sum;
}

void ScaleArray(double* values, std::size_t n, double factor)
{
    for (std::size_t k = 0; k < n; ++k)
        values[k] *= factor;
}
