#include "foundation/geometry/FresnelIntegrals.h"

#include "foundation/geometry/GeometryConstants.h"

#include <cmath>
#include <complex>

using namespace geometry_constants;

namespace {

constexpr double kSeriesLimit = 1.5;

// Power series: C = sum (-1)^n t^2n x / ((2n)! (4n+1)), S = sum (-1)^n t^(2n+1) x / ((2n+1)! (4n+3))
// with t = pi x^2 / 2. Accurate below the limit, where the terms stay small.
void Series(double x, double* c, double* s)
{
    const double t = kPi * x * x / 2.0;
    double sumC = 0.0, sumS = 0.0;
    double power = x;  // t^k x / k!
    for (int k = 0; k < 100; ++k) {
        const double term = power / (2 * k + 1);
        const double sign = (k / 2) % 2 == 0 ? 1.0 : -1.0;
        if (k % 2 == 0)
            sumC += sign * term;
        else
            sumS += sign * term;
        power *= t / (k + 1);
        if (k > 2 && power / (2 * k + 3) < 1e-17 * sumC)
            break;
    }
    *c = sumC;
    *s = sumS;
}

// pi x^2 / 2 reduced modulo 2 pi without losing the low bits of x^2.
double Phase(double x)
{
    const double hi = x * x;
    const double lo = std::fma(x, x, -hi);
    return kPi / 2.0 * (std::fmod(hi, 4.0) + lo);
}

// C + iS = (1 + i)/2 erf(z) with z = (sqrt(pi)/2)(1 - i) x, and erfc from its continued
// fraction erfc(z) = exp(-z^2)/sqrt(pi) / (z + (1/2)/(z + 1/(z + (3/2)/(z + ...)))),
// evaluated by the modified Lentz method. Here exp(-z^2) = exp(i pi x^2 / 2).
void ContinuedFraction(double x, double* c, double* s)
{
    using Complex = std::complex<double>;
    const Complex z = std::sqrt(kPi) / 2.0 * Complex(1.0, -1.0) * x;
    const double tiny = 1e-300;
    Complex f = z, C = z, D = 0.0;
    for (int k = 1; k < 1000; ++k) {
        const double a = k / 2.0;
        D = z + a * D;
        if (D == 0.0)
            D = tiny;
        C = z + a / C;
        if (C == 0.0)
            C = tiny;
        D = 1.0 / D;
        const Complex delta = C * D;
        f *= delta;
        if (std::abs(delta - 1.0) < 1e-16)
            break;
    }
    const double phase = Phase(x);
    const Complex erfc = Complex(std::cos(phase), std::sin(phase)) / std::sqrt(kPi) / f;
    const Complex w = Complex(0.5, 0.5) * (1.0 - erfc);
    *c = w.real();
    *s = w.imag();
}

}  // namespace

void FresnelIntegrals(double x, double* c, double* s)
{
    const double a = std::fabs(x);
    double fc, fs;
    if (a < kSeriesLimit) {
        Series(a, &fc, &fs);
    } else if (a < 1e150) {
        ContinuedFraction(a, &fc, &fs);
    } else {
        fc = fs = 0.5;  // the oscillating remainder is below 1e-150
    }
    if (std::isnan(x))
        fc = fs = x;
    *c = x < 0.0 ? -fc : fc;
    *s = x < 0.0 ? -fs : fs;
}
