// The tangent plane (topocentric east-north-up, turned by a grid orientation)
// and the New Zealand Map Grid.
#include <cmath>

#include "geodesy/ClassicProjection.h"
#include "geodesy/Ellipsoid.h"

ProjTangent::ProjTangent(const CEllipsoid* ellipsoid) : CProjection(ellipsoid) {}

void ProjTangent::Setup()
{
    m_sin = std::sin(orientation);
    m_cos = std::cos(orientation);
    const double phi0 = latitudeOfOrigin, lambda0 = longitudeOfOrigin;
    const double sp = std::sin(phi0), cp = std::cos(phi0), sl = std::sin(lambda0), cl = std::cos(lambda0);
    m_rotation = {-sl, cl, 0.0, -sp * cl, -sp * sl, cp, cp * cl, cp * sl, sp};
    m_ellipsoid->GeographicToCartesian(phi0, lambda0, originHeight, m_x0, m_y0, m_z0);
}

CGridPoint& ProjTangent::Forward(const CGeographicPoint& in, CGridPoint& out) const
{
    double x = 0.0, y = 0.0, z = 0.0;
    const CEllipsoid* ellipsoid = in.ellipsoid ? in.ellipsoid : m_ellipsoid;
    ellipsoid->GeographicToCartesian(in.latitude, in.longitude, in.height * scaleFactor, x, y, z);
    const double d[3] = {x - m_x0, y - m_y0, z - m_z0};
    const auto& r = m_rotation;
    const double e = r[0] * d[0] + r[1] * d[1] + r[2] * d[2] - falseEasting;
    const double n = r[3] * d[0] + r[4] * d[1] + r[5] * d[2] - falseNorthing;
    const double u = r[6] * d[0] + r[7] * d[1] + r[8] * d[2];
    out.easting = (m_cos * e - m_sin * n) / scaleFactor;
    out.northing = (m_cos * n + m_sin * e) / scaleFactor;
    out.height = u / scaleFactor;
    out.projection = this;
    return out;
}

CGeographicPoint& ProjTangent::Inverse(const CGridPoint& in, CGeographicPoint& out) const
{
    const double k = scaleFactor;
    const double e = m_cos * k * in.easting + m_sin * k * in.northing + falseEasting;
    const double n = m_cos * k * in.northing - m_sin * k * in.easting + falseNorthing;
    const double u = k * in.height;
    const auto& r = m_rotation;
    const double x = m_x0 + e * r[0] + n * r[3] + u * r[6];
    const double y = m_y0 + e * r[1] + n * r[4] + u * r[7];
    const double z = m_z0 + e * r[2] + n * r[5] + u * r[8];
    double phi = 0.0, lambda = 0.0, h = 0.0;
    m_ellipsoid->CartesianToGeographic(x, y, z, phi, lambda, h);
    out.latitude = phi;
    NormalizeOutputLongitude(lambda, out.longitude);
    out.height = h / k;
    out.ellipsoid = m_ellipsoid;
    out.name.reset();
    return out;
}

int ProjTangent::ComputeLineFactors(int, const CGridPoint&, const CGridPoint&, LineFactors& out) const
{
    out.lineScale = out.perpendicularScale = scaleFactor;
    out.convergence1 = out.convergence2 = orientation;
    out.correction1 = out.correction2 = 0.0;
    return 243;
}

std::ostream& ProjTangent::Describe(std::ostream& out) const
{
    DescribeBase(out);
    out << "MeanSeaLevel height:  " << originHeight << '\n';
    out << "Grid orientation:     " << SignedDmsText(orientation) << '\n';
    return out;
}

// --- New Zealand Map Grid: the published coefficients of the method.

namespace {

constexpr double kA[10] = {0.6399175073, -0.1358797613, 0.063294409, -0.02526853, 0.0117879,
                           -0.0055161,   0.0026906,     -0.001333,   0.00067,     -0.00034};
constexpr ComplexNumber kB[6] = {{0.7557853228, 0.0},        {0.249204646, 0.003371507}, {-0.001541739, 0.041058560},
                                 {-0.10162907, 0.01727609},  {-0.26623489, -0.36249218}, {-0.6870983, -1.1651967}};
constexpr ComplexNumber kC[6] = {{1.3231270439, 0.0},        {-0.577245789, -0.007809598}, {0.508307513, -0.112208952},
                                 {-0.15094762, 0.18200602},  {1.01418179, 1.64497696},     {1.9660549, 2.5127645}};
constexpr double kD[9] = {1.5627014243, 0.5185406398, -0.03333098, -0.1052906, -0.0368594,
                          0.007317,     0.01220,      0.00394,     -0.0013};

// Sum of c[k] z^(k+1) for k = 0..count-1 (Horner).
ComplexNumber ComplexPolynomial(const ComplexNumber* c, int count, const ComplexNumber& z)
{
    ComplexNumber sum = c[count - 1];
    for (int k = count - 2; k >= 0; --k) {
        ComplexNumber t;
        ComplexMultiply(t, sum, z);
        ComplexAdd(sum, t, c[k]);
    }
    ComplexNumber out;
    return ComplexMultiply(out, sum, z);
}

} // namespace

bool ProjNZMG::Project(double phi, double lambda, double& northing, double& easting) const
{
    const double dphi = (phi - latitudeOfOrigin) * 57.29577951308232 * 0.036;
    double dpsi = kA[9];
    for (int k = 8; k >= 0; --k)
        dpsi = dpsi * dphi + kA[k];
    dpsi *= dphi;
    const ComplexNumber z{dpsi, lambda - longitudeOfOrigin};
    const ComplexNumber zeta = ComplexPolynomial(kB, 6, z);
    const double a = m_ellipsoid->A();
    northing = a * zeta.x + falseNorthing;
    easting = a * zeta.y + falseEasting;
    return true;
}

bool ProjNZMG::Unproject(double northing, double easting, double& phi, double& lambda) const
{
    const double a = m_ellipsoid->A();
    const ComplexNumber z{(northing - falseNorthing) / a, (easting - falseEasting) / a};
    ComplexNumber zeta = ComplexPolynomial(kC, 6, z);
    for (int step = 0; step < 2; ++step) {
        ComplexNumber num = z, den{0.0, 0.0}, power{1.0, 0.0};  // power = zeta^(k-1)
        for (int k = 1; k <= 6; ++k) {
            ComplexNumber t;
            ComplexScale(t, kB[k - 1], k);
            ComplexMultiply(t, t, power);
            ComplexAdd(den, den, t);
            ComplexMultiply(power, power, zeta);  // zeta^k
            if (k >= 2) {
                ComplexScale(t, kB[k - 1], k - 1);
                ComplexMultiply(t, t, power);
                ComplexAdd(num, num, t);
            }
        }
        ComplexDivide(zeta, num, den);
    }
    const double dpsi = zeta.x;
    lambda = longitudeOfOrigin + zeta.y;
    double dphi = kD[8];
    for (int k = 7; k >= 0; --k)
        dphi = dphi * dpsi + kD[k];
    dphi *= dpsi;
    phi = latitudeOfOrigin + (dphi / 0.036) * 0.017453292519943295;
    return true;
}
