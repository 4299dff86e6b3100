// Transverse Mercator (with UTM and south-orientated forms), Cassini-Soldner
// and American Polyconic.
#include <algorithm>
#include <cmath>

#include "geodesy/ClassicProjection.h"
#include "geodesy/Ellipsoid.h"

namespace {
constexpr double kPi = kClassicPi;
}

ProjTM::ProjTM(const CEllipsoid* ellipsoid, std::int32_t v) : CProjection(ellipsoid), variant(v)
{
    m_e = E();
    const double f = 1.0 - std::sqrt(1.0 - m_e * m_e);
    const double a = ellipsoid ? ellipsoid->A() : 0.0;
    m_A = a * (1.0 - f / 2.0 + f * f / 16.0 + f * f * f / 32.0);
    m_H1 = a * f * (1.0 / 4.0 - f / 6.0 - 11.0 * f * f / 384.0);
    m_H2 = a * f * f * (13.0 / 192.0 - 79.0 * f / 1920.0);
    m_H3 = a * (61.0 / 1920.0) * f * f * f;
    m_K1 = f / 4.0 - f * f / 24.0 - 43.0 * f * f * f / 768.0;
    m_K2 = f * f / 192.0 + 13.0 * f * f * f / 960.0;
    m_K3 = (17.0 / 3840.0) * f * f * f;
}

std::string ProjTM::GetName() const
{
    switch (variant) {
    case 1: return "Universal Transverse Mercator (North Hemisphere)";
    case 2: return "Universal Transverse Mercator (South Hemisphere)";
    case 3: return "Transverse Mercator (North Orientated)";
    case 4: return "Transverse Mercator (South Orientated)";
    default: return "Transverse Mercator";
    }
}

std::int32_t ProjTM::GetZone() const { return UtmZoneFromCentralMeridian(longitudeOfOrigin * 180.0 / kPi); }

bool ProjTM::MirrorFarSide(double& dlambda)
{
    if (std::fabs(dlambda) <= kPi / 2.0)
        return false;
    dlambda = dlambda >= 0.0 ? kPi - dlambda : -kPi - dlambda;
    return true;
}

double ProjTM::FoldFarSide(double q) const
{
    if (std::fabs(q) > kPoleBound)
        return q;
    const double s = (q >= 0.0 || variant == 1 || variant == 3) ? kPi : -kPi;
    return s - q;
}

void ProjTM::Series(double phi, double dlambda, double& n, double& e) const
{
    const bool mirrored = MirrorFarSide(dlambda);
    double chi = phi;
    if (std::fabs(phi) >= 1e-8) {
        const double s = m_e * std::sin(phi);
        chi = 2.0 * std::atan(std::tan(phi / 2.0 + kPi / 4.0) * std::pow((1.0 - s) / (1.0 + s), m_e / 2.0)) - kPi / 2.0;
    }
    const double sign = chi < 0.0 ? -1.0 : 1.0;
    double xi = std::atan(std::tan(std::fabs(chi)) * sign / std::cos(dlambda));
    const double eta = std::atanh(std::cos(std::fabs(chi)) * std::sin(dlambda));
    if (mirrored)
        xi = FoldFarSide(xi);
    n = m_A * xi + m_H1 * std::sin(2 * xi) * std::cosh(2 * eta) + m_H2 * std::sin(4 * xi) * std::cosh(4 * eta) +
        m_H3 * std::sin(6 * xi) * std::cosh(6 * eta);
    e = m_A * eta + m_H1 * std::cos(2 * xi) * std::sinh(2 * eta) + m_H2 * std::cos(4 * xi) * std::sinh(4 * eta) +
        m_H3 * std::cos(6 * xi) * std::sinh(6 * eta);
}

void ProjTM::Setup()
{
    if (variant == 4) {
        falseEasting = -falseEasting;
        falseNorthing = -falseNorthing;
    }
    double e = 0.0;
    m_m0 = 0.0;
    if (latitudeOfOrigin != 0.0)
        Series(latitudeOfOrigin, 0.0, m_m0, e);
}

bool ProjTM::Project(double phi, double lambda, double& northing, double& easting) const
{
    double n = 0.0, e = 0.0;
    Series(phi, LongitudeDifference(lambda), n, e);
    northing = (n - m_m0) * scaleFactor + falseNorthing;
    easting = e * scaleFactor + falseEasting;
    if (variant == 4) {
        northing = -northing;
        easting = -easting;
    }
    return true;
}

bool ProjTM::Unproject(double northing, double easting, double& phi, double& lambda) const
{
    if (variant == 4) {
        northing = -northing;
        easting = -easting;
    }
    const double xi0 = ((northing - falseNorthing) / scaleFactor + m_m0) / m_A;
    const double eta0 = ((easting - falseEasting) / scaleFactor) / m_A;
    const double xi = xi0 - m_K1 * std::sin(2 * xi0) * std::cosh(2 * eta0) -
                      m_K2 * std::sin(4 * xi0) * std::cosh(4 * eta0) - m_K3 * std::sin(6 * xi0) * std::cosh(6 * eta0);
    const double eta = eta0 - m_K1 * std::cos(2 * xi0) * std::sinh(2 * eta0) -
                       m_K2 * std::cos(4 * xi0) * std::sinh(4 * eta0) - m_K3 * std::cos(6 * xi0) * std::sinh(6 * eta0);
    const double t = std::tan(2.0 * std::atan(std::exp(eta)) - kPi / 2.0);
    // atan2 keeps the quadrant: beyond pi/2 in xi (the far side) the
    // longitude difference passes pi/2 without a separate mirror.
    const double dlambda = std::atan2(t, std::cos(xi));
    const double chi = std::atan(std::sin(xi) / (std::sin(dlambda) * t + std::cos(dlambda) * std::cos(xi)));
    phi = LatitudeFromConformal(chi, m_e);
    lambda = longitudeOfOrigin + dlambda;
    return true;
}

double ProjTM::GetConvergence(const CGeographicPoint& point) const
{
    const double phi = point.latitude;
    double dlambda = LongitudeDifference(point.longitude);
    const double original = dlambda;
    const bool mirrored = MirrorFarSide(dlambda);
    const double c2 = std::cos(phi) * std::cos(phi);
    const double g = c2 * dlambda * dlambda;
    const double T = std::tan(phi) * std::tan(phi);
    const double d = 1.0 + m_ellipsoid->Ep2() * c2;
    const double inner = ((((11 - 24 * T) * d - (11 - 36 * T)) * d + (2 - 14 * T)) * d + T) * d / 15.0 +
                         ((2 * T - 26) * T + 17) * g / 315.0;
    double l = std::fabs(std::sin(phi) * dlambda * (((inner * g + (2 * d - 1) * d / 3.0) * g) + 1.0));
    if (l > kPi)
        l = 2.0 * kPi - l;
    if (mirrored)
        l = kPi - l;
    if ((original < 0.0) != (phi < 0.0) && original != 0.0 && phi != 0.0)
        l = -l;
    return l;
}

double ProjTM::GetPointScaleFactor(const CGeographicPoint& point) const
{
    const double phi = point.latitude;
    double dlambda = LongitudeDifference(point.longitude);
    MirrorFarSide(dlambda);
    const double c2 = std::cos(phi) * std::cos(phi);
    const double g = c2 * dlambda * dlambda;
    const double T = std::tan(phi) * std::tan(phi);
    const double d = 1.0 + m_ellipsoid->Ep2() * c2;
    return scaleFactor *
           (1.0 + g * (d / 2.0 + g * ((((4 - 24 * T) * d + (1 + 24 * T)) * d - 4 * T) * d / 24.0 +
                                      ((16 * T - 148) * T + 61) * g / 720.0)));
}

// --- Cassini-Soldner.

ProjCassini::ProjCassini(const CEllipsoid* ellipsoid) : ProjTM(ellipsoid, 1)
{
    const double e2 = m_e * m_e;
    const double a = ellipsoid ? ellipsoid->A() : 0.0;
    m_c0 = a * (1 - e2 / 4 - 3 * e2 * e2 / 64 - 5 * e2 * e2 * e2 / 256);
    m_c2 = a * (-3 * e2 / 8 - 3 * e2 * e2 / 32 - 45 * e2 * e2 * e2 / 1024);
    m_c4 = a * (15 * e2 * e2 / 256 + 45 * e2 * e2 * e2 / 1024);
    m_c6 = a * (-35 * e2 * e2 * e2 / 3072);
    const double r = std::sqrt(1 - e2);
    const double e1 = (1 - r) / (1 + r);
    m_d2 = 3 * e1 / 2 - 27 * std::pow(e1, 3) / 32 + 269 * std::pow(e1, 5) / 512;
    m_d4 = 21 * e1 * e1 / 16 - 55 * std::pow(e1, 4) / 32;
    m_d6 = 151 * std::pow(e1, 3) / 96 - 417 * std::pow(e1, 5) / 128;
    m_d8 = 1097 * std::pow(e1, 4) / 512;
}

double ProjCassini::Arc(double phi) const
{
    return m_c0 * phi + m_c2 * std::sin(2 * phi) + m_c4 * std::sin(4 * phi) + m_c6 * std::sin(6 * phi);
}

void ProjCassini::Setup()
{
    m_m0 = latitudeOfOrigin == 0.0 ? 0.0 : Arc(latitudeOfOrigin);
    variant = latitudeOfOrigin >= 0.0 ? 1 : 2;
}

bool ProjCassini::Project(double phi, double lambda, double& northing, double& easting) const
{
    double dlambda = LongitudeDifference(lambda);
    if (MirrorFarSide(dlambda))
        phi = FoldFarSide(phi);
    const double M = Arc(phi);
    const double A = dlambda * std::cos(phi);
    const double T = std::tan(phi) * std::tan(phi);
    const double Q = m_ellipsoid->Ep2() * std::cos(phi) * std::cos(phi);
    const double nu = m_ellipsoid->PrimeVerticalRadius(std::sin(phi));
    const double A2 = A * A;
    northing = (M - m_m0 + nu * std::tan(phi) * (A2 / 2 + (5 - T + 6 * Q) * A2 * A2 / 24)) * scaleFactor + falseNorthing;
    easting = nu * (A - T * A2 * A / 6 - (8 - T + 8 * Q) * T * A2 * A2 * A / 120) * scaleFactor + falseEasting;
    return true;
}

bool ProjCassini::Unproject(double northing, double easting, double& phi, double& lambda) const
{
    const double M1 = (northing - falseNorthing) / scaleFactor + m_m0;
    const double mu = M1 / m_c0;
    const double phi1 = mu + m_d2 * std::sin(2 * mu) + m_d4 * std::sin(4 * mu) + m_d6 * std::sin(6 * mu) +
                        m_d8 * std::sin(8 * mu);
    const double s1 = std::sin(phi1);
    const double nu1 = m_ellipsoid->PrimeVerticalRadius(s1), rho1 = m_ellipsoid->MeridianRadius(s1);
    const double D = ((easting - falseEasting) / scaleFactor) / nu1;
    const double T1 = std::tan(phi1) * std::tan(phi1);
    const double D2 = D * D;
    phi = phi1 - (nu1 / rho1) * std::tan(phi1) * (D2 / 2 - (1 + 3 * T1) * D2 * D2 / 24);
    double dlambda = (D - T1 * D2 * D / 3 + (1 + 3 * T1) * T1 * D2 * D2 * D / 15) / std::cos(phi1);
    if (std::fabs(phi1) > kPi / 2.0)
        dlambda = dlambda >= 0.0 ? kPi - dlambda : -kPi - dlambda;
    lambda = longitudeOfOrigin + dlambda;
    return true;
}

// --- American Polyconic.

ProjPolyconic::ProjPolyconic(const CEllipsoid* ellipsoid) : ProjTM(ellipsoid, 1)
{
    const double e2 = m_e * m_e;
    m_c0 = 1 - e2 / 4 - 3 * e2 * e2 / 64 - 5 * e2 * e2 * e2 / 256;
    m_c2 = -3 * e2 / 8 - 3 * e2 * e2 / 32 - 45 * e2 * e2 * e2 / 1024;
    m_c4 = 15 * e2 * e2 / 256 + 45 * e2 * e2 * e2 / 1024;
    m_c6 = -35 * e2 * e2 * e2 / 3072;
}

double ProjPolyconic::Arc(double phi) const
{
    return m_c0 * phi + m_c2 * std::sin(2 * phi) + m_c4 * std::sin(4 * phi) + m_c6 * std::sin(6 * phi);
}

void ProjPolyconic::Setup()
{
    m_m0 = latitudeOfOrigin == 0.0 ? 0.0 : m_ellipsoid->A() * Arc(latitudeOfOrigin);
    variant = latitudeOfOrigin >= 0.0 ? 1 : 2;
}

bool ProjPolyconic::Project(double phi, double lambda, double& northing, double& easting) const
{
    double dlambda = LongitudeDifference(lambda);
    const double a = m_ellipsoid->A();
    double n = 0.0, e = 0.0;
    if (std::fabs(phi) <= kTol01mm) {
        e = a * dlambda;
    } else {
        if (MirrorFarSide(dlambda))
            phi = FoldFarSide(phi);
        const double M = a * Arc(phi);
        const double L = dlambda * std::sin(phi);
        const double nu = m_ellipsoid->PrimeVerticalRadius(std::sin(phi));
        const double cot = 1.0 / std::tan(phi);
        e = nu * cot * std::sin(L);
        n = M + nu * cot * (1 - std::cos(L));
    }
    northing = (n - m_m0) * scaleFactor + falseNorthing;
    easting = e * scaleFactor + falseEasting;
    return true;
}

bool ProjPolyconic::Unproject(double northing, double easting, double& phi, double& lambda) const
{
    const double a = m_ellipsoid->A(), e2 = m_ellipsoid->E2();
    const double Y = (northing - falseNorthing) / scaleFactor + m_m0;
    const double X = (easting - falseEasting) / scaleFactor;
    double dlambda = 0.0;
    if (std::fabs(Y) <= 1e-4) {
        phi = 0.0;
        dlambda = X / a;
    } else {
        const double A = Y / a, B = A * A + (X / a) * (X / a);
        phi = A;
        double cn = std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi)) * std::tan(phi);
        for (int i = 0; i < 50 && std::fabs(phi) >= kTol01mm; ++i) {
            const double mn = Arc(phi);
            const double ma = m_c0 + 2 * m_c2 * std::cos(2 * phi) + 4 * m_c4 * std::cos(4 * phi) +
                              6 * m_c6 * std::cos(6 * phi);
            cn = std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi)) * std::tan(phi);
            const double G = (mn * mn + B) / 2;
            const double den = e2 * std::sin(2 * phi) * (G - A * mn) / (2 * cn) +
                               (A - mn) * (cn * ma - 2 / std::sin(2 * phi)) - ma;
            if (std::fabs(den) < kTol01mm)
                break;
            const double next = phi - ((mn * cn + 1) * A - mn - G * cn) / den;
            const bool settled = std::fabs(phi - next) < kTol01mm;
            phi = next;
            if (settled)
                break;
        }
        cn = std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi)) * std::tan(phi);
        dlambda = std::asin(std::clamp(cn * X / a, -1.0, 1.0)) / std::sin(phi);
        if (std::fabs(phi) > kPi / 2.0)
            dlambda = dlambda >= 0.0 ? kPi - dlambda : -kPi - dlambda;
    }
    lambda = longitudeOfOrigin + dlambda;
    return true;
}
