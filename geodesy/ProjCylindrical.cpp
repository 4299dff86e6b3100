// Mercator, Hotine oblique Mercator and the equirectangular projections.
#include <algorithm>
#include <cmath>

#include "geodesy/ClassicProjection.h"
#include "geodesy/Ellipsoid.h"

namespace {
constexpr double kPi = kClassicPi;

std::string Dms(int kind, double angle)
{
    char text[24];
    return FormatRadiansDms(kind, angle, text, sizeof text);
}
} // namespace

// --- Mercator.

ProjMercator::ProjMercator(const CEllipsoid* ellipsoid) : CProjection(ellipsoid) { m_e = E(); }

void ProjMercator::Setup()
{
    const double a = m_ellipsoid->A(), e2 = m_ellipsoid->E2();
    if (latitudeOfOrigin == 0.0 || scaleFactor != 1.0) {
        scaledRadius = scaleFactor * a;
    } else {
        const double s = std::sin(latitudeOfOrigin);
        scaledRadius = a * std::cos(latitudeOfOrigin) / std::sqrt(1.0 - e2 * s * s);
        latitudeOfOrigin = 0.0;
    }
    double n0 = 0.0, e0 = 0.0;
    Project(latitudeOfOrigin, longitudeOfOrigin, n0, e0);
    falseEasting = 2.0 * falseEasting - e0;
    falseNorthing = 2.0 * falseNorthing - n0;
}

bool ProjMercator::Project(double phi, double lambda, double& northing, double& easting) const
{
    easting = scaledRadius * LongitudeDifference(lambda) + falseEasting;
    northing = scaledRadius * IsometricLatitude(phi, m_e) + falseNorthing;
    return true;
}

bool ProjMercator::Unproject(double northing, double easting, double& phi, double& lambda) const
{
    lambda = longitudeOfOrigin + (easting - falseEasting) / scaledRadius;
    phi = LatitudeFromIsometric((northing - falseNorthing) / scaledRadius, m_e);
    return true;
}

double ProjMercator::GetPointScaleFactor(const CGeographicPoint& point) const
{
    const double s = std::sin(point.latitude);
    return (scaledRadius / m_ellipsoid->A()) * std::sqrt(1.0 - m_ellipsoid->E2() * s * s) / std::cos(point.latitude);
}

std::ostream& ProjMercator::Describe(std::ostream& out) const
{
    DescribeBase(out);
    out << "Scale:                " << scaledRadius << '\n';
    return out;
}

// --- Hotine oblique Mercator.

ProjOblMercator::ProjOblMercator(const CEllipsoid* ellipsoid, std::int32_t v) : CProjection(ellipsoid), variant(v)
{
    m_e = E();
}

std::string ProjOblMercator::GetName() const
{
    return variant == 1 ? "Hotine Oblique Mercator (Variant B)" : "Hotine Oblique Mercator (Variant A)";
}

double ProjOblMercator::T(double phi) const
{
    const double s = m_e * std::sin(phi);
    return std::tan(kPi / 4.0 - phi / 2.0) / std::pow((1.0 - s) / (1.0 + s), m_e / 2.0);
}

void ProjOblMercator::Setup()
{
    if (std::fabs(latitudeOfOrigin) >= kPi / 2.0)
        latitudeOfOrigin = std::copysign(kPoleBound, latitudeOfOrigin);
    const double phic = latitudeOfOrigin, k0 = scaleFactor;
    const double e2 = m_ellipsoid->E2(), a = m_ellipsoid->A();
    const double sc = std::sin(phic), cc = std::cos(phic);
    m_B = std::sqrt(1.0 + e2 * std::pow(cc, 4) / (1.0 - e2));
    m_AB = a * k0 * std::sqrt(1.0 - e2) / (1.0 - e2 * sc * sc);
    m_A = m_B * m_AB;
    const double t0 = T(phic);
    m_D = m_B * std::sqrt(1.0 - e2) / (cc * std::sqrt(1.0 - e2 * sc * sc));
    const double root = std::sqrt(std::max(m_D * m_D, 1.0) - 1.0);
    m_F = phic >= 0.0 ? m_D + root : m_D - root;
    m_H = m_F * std::pow(t0, m_B);
    const double gamma0 = std::asin(std::clamp(std::sin(azimuth) / m_D, -1.0, 1.0));
    m_lambda0 = longitudeOfOrigin -
                std::asin(std::clamp(((m_F - 1.0 / m_F) / 2.0) * std::tan(gamma0), -1.0, 1.0)) / m_B;
    if (m_lambda0 > kPi)
        m_lambda0 -= 2.0 * kPi;
    else if (m_lambda0 < -kPi)
        m_lambda0 += 2.0 * kPi;
    m_sinG0 = std::sin(gamma0);
    m_cosG0 = std::cos(gamma0);
    m_sinGc = std::sin(skewAngle);
    m_cosGc = std::cos(skewAngle);
    m_uc = 0.0;
    if (variant == 1) {
        m_uc = std::fabs(azimuth - kPi / 2.0) < 1e-10 ? std::fabs(m_AB * azimuth)
                                                      : std::fabs(m_AB * std::atan2(root, std::cos(azimuth)));
        if (phic < 0.0)
            m_uc = -m_uc;
    }
}

bool ProjOblMercator::Project(double phi, double lambda, double& northing, double& easting) const
{
    double dlambda = lambda - m_lambda0;
    if (dlambda > kPi)
        dlambda -= 2.0 * kPi;
    else if (dlambda < -kPi)
        dlambda += 2.0 * kPi;
    if (std::fabs(phi) >= kPi / 2.0)
        phi = std::copysign(kPoleBound, phi);
    const double Q = m_H / std::pow(T(phi), m_B);
    const double S = (Q - 1.0 / Q) / 2.0, Tq = (Q + 1.0 / Q) / 2.0;
    const double V = std::sin(m_B * dlambda);
    const double U = (S * m_sinG0 - V * m_cosG0) / Tq;
    const double v = m_AB * std::log((1.0 - U) / (1.0 + U)) / 2.0;
    double u = m_AB * std::atan2(S * m_cosG0 + V * m_sinG0, std::cos(m_B * dlambda));
    if (variant == 1)
        u -= m_uc;
    easting = v * m_cosGc + u * m_sinGc + falseEasting;
    northing = u * m_cosGc - v * m_sinGc + falseNorthing;
    return true;
}

bool ProjOblMercator::Unproject(double northing, double easting, double& phi, double& lambda) const
{
    const double de = easting - falseEasting, dn = northing - falseNorthing;
    const double v = de * m_cosGc - dn * m_sinGc;
    double u = de * m_sinGc + dn * m_cosGc;
    if (variant == 1)
        u += m_uc;
    const double Q = std::exp(-v / m_AB);
    const double S = (Q - 1.0 / Q) / 2.0, Tq = (Q + 1.0 / Q) / 2.0;
    const double V = std::sin(u / m_AB);
    const double U = (V * m_cosG0 + S * m_sinG0) / Tq;
    const double t = std::pow(m_H / std::sqrt((1.0 + U) / (1.0 - U)), 1.0 / m_B);
    phi = LatitudeFromConformal(kPi / 2.0 - 2.0 * std::atan(t), m_e);
    lambda = m_lambda0 - std::atan2(S * m_cosG0 - V * m_sinG0, std::cos(u / m_AB)) / m_B;
    return true;
}

std::ostream& ProjOblMercator::Describe(std::ostream& out) const
{
    DescribeBase(out);
    out << "Azimuth central line: " << SignedDmsText(azimuth) << '\n';
    out << "Rectified skew angle: " << SignedDmsText(skewAngle) << '\n';
    return out;
}

// --- Equirectangular on a sphere.

ProjRectangular::ProjRectangular(const CEllipsoid* ellipsoid) : CProjection(ellipsoid) {}

std::string ProjRectangular::GetName() const
{
    return variant == 1 ? "Equirectangular (Spherical Earth)" : "Plate Carrée (Spherical Earth)";
}

void ProjRectangular::Setup()
{
    m_rk = radius * scaleFactor;
    m_rkc = m_rk * cosReferenceLatitude;
}

bool ProjRectangular::Project(double phi, double lambda, double& northing, double& easting) const
{
    easting = m_rkc * LongitudeDifference(lambda) + falseEasting;
    northing = m_rk * (phi - latitudeOfOrigin) + falseNorthing;
    return true;
}

bool ProjRectangular::Unproject(double northing, double easting, double& phi, double& lambda) const
{
    lambda = longitudeOfOrigin + (easting - falseEasting) / m_rkc;
    phi = latitudeOfOrigin + (northing - falseNorthing) / m_rk;
    return true;
}

std::ostream& ProjRectangular::Describe(std::ostream& out) const
{
    DescribeBase(out);
    out << "Reference latitude:   " << Dms(1, referenceLatitude) << '\n';
    out << "Radius earth sphere:  " << radius << '\n';
    return out;
}
