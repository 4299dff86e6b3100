/*
 * Maps an ellipsoid conformally onto a sphere and solves the two geodesic problems by series. The
 * sphere's constants are fixed by Init, which must run before its other methods. Both geodesic
 * solvers move to reduced latitudes on an auxiliary sphere, where the path is a great circle, and
 * use the same two series to correct arc length and longitude difference. The inverse iterates on
 * the longitude difference, the direct one on the arc. Angles are in radians, and distances are in
 * the unit of the ellipsoid's axes.
 */
#include "geodesy/EllipsoidFormulas.h"

#include <algorithm>
#include <cmath>

#include "geodesy/ClassicFormulas.h"
#include "geodesy/Ellipsoid.h"

// Fits the sphere at latitude phi0: its radius is the geometric mean of the two radii of curvature
// there. On a sphere Ep2 is 0, so n is 1, chi0 equals phi0 and c vanishes, leaving latitudes
// unchanged.
void ConformalSphere::Init(const CEllipsoid* ell, double phi0, double lambda0)
{
    // Only the pointer is kept, so the ellipsoid must outlive this object.
    ellipsoid = ell;
    const double s = std::sin(phi0);
    R = std::sqrt(ell->MeridianRadius(s) * ell->PrimeVerticalRadius(s));
    n = std::sqrt(1.0 + ell->Ep2() * (1.0 - s * s) * (1.0 - s * s));
    const double e = std::sqrt(ell->E2());
    const double chi0 = std::asin(s / n);
    // The isometric latitude grows without bound towards a pole, so from kPoleBound on the plain
    // latitude stands in for it; the two mappings below pass such latitudes through unchanged.
    const double psiS = std::fabs(chi0) < kPoleBound ? SphericalIsometricLatitude(chi0) : chi0;
    const double psi = std::fabs(phi0) < kPoleBound ? IsometricLatitude(phi0, e) : phi0;
    // Chosen so that phi0 maps exactly to chi0.
    c = psiS - n * psi;
    longitudeOffset = lambda0 - n * lambda0;
}

double ConformalSphere::PrimeVerticalRadiusAtLatitude(double phi) const
{
    return ellipsoid->PrimeVerticalRadius(std::sin(phi));
}

void ConformalSphere::ToConformalSphere(double phi, double lambda, double& chi, double& bigLambda) const
{
    const double e = std::sqrt(ellipsoid->E2());
    chi = std::fabs(phi) < kPoleBound ? InverseSphericalIsometricLatitude(n * IsometricLatitude(phi, e) + c) : phi;
    // The longitude is only scaled. longitudeOffset is not applied here, and the reverse mapping
    // does not expect it either.
    bigLambda = n * lambda;
}

void ConformalSphere::FromConformalSphere(double chi, double bigLambda, double& phi, double& lambda) const
{
    const double e = std::sqrt(ellipsoid->E2());
    phi = std::fabs(chi) < kPoleBound ? LatitudeFromIsometric((SphericalIsometricLatitude(chi) - c) / n, e) : chi;
    lambda = bigLambda / n;
}

namespace {

constexpr double kTwoPi = 2.0 * kClassicPi;

double IntoFullCircle(double a)
{
    // fmod keeps the sign of its argument, so -pi/2 stays negative and needs the full turn added
    // to become 3pi/2.
    a = std::fmod(a, kTwoPi);
    return a < 0.0 ? a + kTwoPi : a;
}

// binom(1/2, k).
double HalfBinomial(int k)
{
    // Gives 1, 1/2, -1/8, 1/16 for k = 0 to 3.
    double b = 1.0;
    for (int i = 0; i < k; ++i)
        b *= (0.5 - i) / (i + 1);
    return b;
}

// The integrals J2k of sin^2k from s1 to s2, fed one k at a time.
class SineIntegrals {
public:
    SineIntegrals(double s1, double s2) : m_s1(s1), m_s2(s2), m_j(s2 - s1) {}
    double J() const { return m_j; }
    // Integration by parts gives J2k from the one before it, so Next must run once per k, in
    // order. From 0 to pi/2, J0 is pi/2, the bracket is 0 and J2 becomes pi/4. With s2 below s1
    // the integrals come out with the opposite sign.
    void Next()
    {
        ++m_k;
        const double p = 2.0 * m_k - 1.0;
        const double bracket =
            std::pow(std::sin(m_s2), p) * std::cos(m_s2) - std::pow(std::sin(m_s1), p) * std::cos(m_s1);
        m_j = (p * m_j - bracket) / (2.0 * m_k);
    }

private:
    double m_s1, m_s2, m_j;
    int m_k = 0;
};

// Sum of binom(1/2, k) (e'2 cos2a0)^k J2k: the geodesic length in units of b.
double DistanceSeries(double s1, double s2, double ep2, double cos2a0, double tolerance)
{
    SineIntegrals j(s1, s2);
    double sum = j.J();
    double power = 1.0;
    for (int k = 1; k <= 20; ++k) {
        j.Next();
        power *= ep2 * cos2a0;
        const double term = HalfBinomial(k) * power * j.J();
        sum += term;
        // Written as a negation so that a NaN term ends the loop too.
        if (!(std::fabs(term) > tolerance))
            break;
    }
    return sum;
}

// The longitude difference series D between the auxiliary sphere and the ellipsoid.
double LongitudeSeries(double s1, double s2, double a, double b, double ep2, double cos2a0, double tolerance)
{
    SineIntegrals j(s1, s2);
    // a / b equals sqrt(1 + ep2), so adding the binomial terms one by one leaves the negated tail
    // of that series: about -ep2 / 2 at first, then about ep2 squared / 8. The sum therefore has a
    // sign of its own, and both callers take its absolute value and let sinA0 give the direction.
    double f = 1.0 - a / b;
    double sum = j.J() * f;
    double power = 1.0, ep2k = 1.0;
    for (int k = 1; k <= 20; ++k) {
        j.Next();
        ep2k *= ep2;
        f += HalfBinomial(k) * ep2k;
        power *= cos2a0;
        const double term = f * power * j.J();
        sum += term;
        if (!(std::fabs(term) > tolerance))
            break;
    }
    return sum;
}

// The tangent is unbounded at a pole, where reduced and geographic latitude coincide anyway.
double ReducedLatitude(double phi, double a, double b)
{
    return std::fabs(phi) < kPoleBound ? std::atan((b / a) * std::tan(phi)) : phi;
}

}  // namespace

// azimuth1 points from the first point to the second and azimuth2 from the second back to the
// first. Coinciding points give distance 0 and both azimuths 0.
void SolveGeodesicInverse(const CEllipsoid& ell, double phi1, double lambda1, double phi2, double lambda2,
                          double tolerance, double& distance, double& azimuth1, double& azimuth2)
{
    const double a = ell.A(), b = ell.B(), ep2 = ell.Ep2();
    const double beta1 = ReducedLatitude(phi1, a, b), beta2 = ReducedLatitude(phi2, a, b);
    // No wrapping is needed: from 179 to -179 degrees this is -358, whose sine and cosine are
    // those of +2.
    const double L = lambda2 - lambda1;
    double lambda = L;
    double sigma1 = lambda1, sigma2 = lambda1, cos2a0 = 1.0;
    for (int it = 0; it < 25; ++it) {
        double sigma = 0.0;
        if (std::fabs(lambda) < kTol01mm) {
            sigma = std::fabs(beta2 - beta1);
            azimuth1 = beta2 >= beta1 ? 0.0 : kClassicPi;
            azimuth2 = beta2 > beta1 ? kClassicPi : 0.0;
        } else {
            azimuth1 =
                std::atan2(std::sin(lambda) * std::cos(beta2),
                           std::cos(beta1) * std::sin(beta2) - std::sin(beta1) * std::cos(beta2) * std::cos(lambda));
            azimuth2 =
                std::atan2(-std::sin(lambda) * std::cos(beta1),
                           std::sin(beta1) * std::cos(beta2) - std::cos(beta1) * std::sin(beta2) * std::cos(lambda));
            // The half-angle form keeps its accuracy for close points, where an arc cosine would
            // not; the minimum stops rounding from pushing asin out of its range.
            const double h = std::sin((beta2 - beta1) / 2.0);
            const double hl = std::sin(lambda / 2.0);
            sigma = 2.0 * std::asin(std::min(1.0, std::sqrt(h * h + std::cos(beta1) * std::cos(beta2) * hl * hl)));
        }
        // sinA0 is constant along the path: it is the sine of the azimuth at which the great
        // circle crosses the equator.
        const double sinA0 = std::sin(azimuth1) * std::cos(beta1);
        const double cosA0 = std::sqrt(std::max(0.0, 1.0 - sinA0 * sinA0));
        cos2a0 = cosA0 * cosA0;
        // Along the equator sigma1 is undetermined and keeps its old value. That does no harm,
        // because cos2a0 is then practically 0 and the series depend only on sigma2 - sigma1.
        if (cosA0 > 1e-8)
            sigma1 = std::asin(std::clamp(std::sin(beta1) / cosA0, -1.0, 1.0));
        // Must come before the quadrant test: atan2 may give -170 degrees, which is recognised as
        // southward only as 190. A southward path runs towards smaller sigma.
        azimuth1 = IntoFullCircle(azimuth1);
        sigma2 = (azimuth1 > kClassicPi / 2.0 && azimuth1 < 1.5 * kClassicPi) ? sigma1 - sigma : sigma1 + sigma;
        const double d = LongitudeSeries(sigma1, sigma2, a, b, ep2, cos2a0, tolerance);
        // The correction is added to L afresh in each round, not to the previous estimate.
        const double next = L + std::fabs(d) * sinA0 * (b / a);
        const double change = std::fabs(next - lambda);
        lambda = next;
        if (!(change > tolerance))
            break;
    }
    distance = b * std::fabs(DistanceSeries(sigma1, sigma2, ep2, cos2a0, tolerance));
    azimuth1 = IntoFullCircle(azimuth1);
    azimuth2 = IntoFullCircle(azimuth2);
}

void SolveGeodesicDirect(const CEllipsoid& ell, double phi1, double lambda1, double azimuth, double distance,
                         double tolerance, double& phi2, double& lambda2, double& backAzimuth)
{
    const double a = ell.A(), b = ell.B(), ep2 = ell.Ep2();
    const double beta1 = ReducedLatitude(phi1, a, b);
    const double sinA0 = std::sin(azimuth) * std::cos(beta1);
    const double cosA0 = std::sqrt(std::max(0.0, 1.0 - sinA0 * sinA0));
    const double cos2a0 = cosA0 * cosA0;
    const double sigma1 = cosA0 > 1e-8 ? std::asin(std::clamp(std::sin(beta1) / cosA0, -1.0, 1.0)) : lambda1;
    // The arc as it would be if the series were just sigma2 - sigma1; negative for a southward
    // start, to match the direction of sigma.
    double sb = distance / b;
    azimuth = IntoFullCircle(azimuth);
    if (azimuth > kClassicPi / 2.0 && azimuth < 1.5 * kClassicPi)
        sb = -sb;
    double sigma2 = sigma1 + sb;
    for (int it = 0; it < 25; ++it) {
        const double i = DistanceSeries(sigma1, sigma2, ep2, cos2a0, tolerance);
        // Subtracts the miss in length from the end point; this converges quickly because the
        // series is close to sigma2 - sigma1.
        sigma2 -= i - sb;
        if (!(std::fabs(i - sb) > tolerance))
            break;
    }
    const double sigma = std::fabs(sigma2 - sigma1);
    // Longitude has no meaning at a pole, so the start's is kept and the back azimuth is set
    // directly; the southern case mirrors this.
    if (std::fabs(azimuth) < kTol01mm && beta1 + sigma >= kPoleBound) {
        phi2 = kClassicPi / 2.0;
        lambda2 = lambda1;
        backAzimuth = kClassicPi;
        return;
    }
    if (std::fabs(azimuth - kClassicPi) < kTol01mm && beta1 - sigma <= -kPoleBound) {
        phi2 = -kClassicPi / 2.0;
        lambda2 = lambda1;
        backAzimuth = 0.0;
        return;
    }
    const double beta2 = std::asin(std::clamp(
        std::sin(beta1) * std::cos(sigma) + std::cos(beta1) * std::sin(sigma) * std::cos(azimuth), -1.0, 1.0));
    const double dl =
        std::atan2(std::sin(sigma) * std::sin(azimuth),
                   std::cos(beta1) * std::cos(sigma) - std::sin(beta1) * std::sin(sigma) * std::cos(azimuth));
    backAzimuth = IntoFullCircle(
        std::atan2(-std::sin(dl) * std::cos(beta1),
                   std::sin(beta1) * std::cos(beta2) - std::cos(beta1) * std::sin(beta2) * std::cos(dl)));
    // Undoes ReducedLatitude for the end point.
    phi2 = std::fabs(beta2) < kPoleBound ? std::atan((a / b) * std::tan(beta2)) : beta2;
    const double d = LongitudeSeries(sigma1, sigma2, a, b, ep2, cos2a0, tolerance);
    // Subtracts the correction that the inverse solution adds, since here the sphere's longitude
    // difference is known and the ellipsoid's is wanted.
    lambda2 = lambda1 + dl - std::fabs(d) * sinA0 * (b / a);
    // Brings the longitude into -pi to pi: 179 degrees plus 3 becomes -178.
    while (lambda2 > kClassicPi)
        lambda2 -= kTwoPi;
    while (lambda2 < -kClassicPi)
        lambda2 += kTwoPi;
}
