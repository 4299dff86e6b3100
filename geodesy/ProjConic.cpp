// Lambert conic conformal (one and two standard parallels, west-orientated,
// Belgian and Michigan forms) and Albers equal area.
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

ProjLambert1::ProjLambert1(const CEllipsoid* ellipsoid, std::int32_t v) : CProjection(ellipsoid), variant(v)
{
    m_e = E();
}

std::string ProjLambert1::GetName() const
{
    return variant == 2 ? "Lambert Conic Conformal (1SP West Orientated)"
                        : "Lambert Conic Conformal (One Standard Parallel)";
}

double ProjLambert1::N(double x) const { return m_ellipsoid->PrimeVerticalRadius(std::sin(x)); }

void ProjLambert1::FinishSetup()
{
    if (std::fabs(m_n) < 1e-8)
        m_n = 1.0;
    const double phi1 = standardParallel1;
    m_F = std::exp(m_n * Psi(phi1)) * std::cos(phi1) * scaleFactor * N(phi1) / m_n;
    m_r0 = m_F * std::exp(-m_n * Psi(latitudeOfOrigin));
}

void ProjLambert1::Setup()
{
    if (variant == 2)
        falseEasting = -falseEasting;
    m_n = std::sin(standardParallel1);
    FinishSetup();
}

bool ProjLambert1::Project(double phi, double lambda, double& northing, double& easting) const
{
    const double r = m_F * std::exp(-m_n * Psi(phi));
    const double theta = m_n * LongitudeDifference(lambda) - m_rotation;
    easting = r * std::sin(theta) + falseEasting;
    northing = falseNorthing - r * std::cos(theta) + m_r0;
    if (variant == 2)
        easting = -easting;
    return true;
}

bool ProjLambert1::Unproject(double northing, double easting, double& phi, double& lambda) const
{
    double x = (variant == 2 ? -easting : easting) - falseEasting;
    double y = m_r0 - (northing - falseNorthing);
    double r = std::sqrt(x * x + y * y);
    const bool south = latitudeOfOrigin <= 0.0 && standardParallel1 < 0.0;
    if (r < 1.0) {
        lambda = longitudeOfOrigin;
        phi = south ? -kPi / 2.0 : kPi / 2.0;
        return true;
    }
    if (south) {
        x = -x;
        y = -y;
        r = -r;
    }
    lambda = longitudeOfOrigin + (std::atan2(x, y) + m_rotation) / m_n;
    phi = LatitudeFromIsometric(std::log(m_F / r) / m_n, m_e);
    return true;
}

double ProjLambert1::GetConvergence(const CGeographicPoint& point) const
{
    const double dlambda = LongitudeDifference(point.longitude);
    double g = std::fabs(m_n * dlambda);
    if (g > kPi)
        g = 2.0 * kPi - g;
    if ((dlambda < 0.0) != (point.latitude < 0.0) && dlambda != 0.0 && point.latitude != 0.0)
        g = -g;
    return g;
}

std::ostream& ProjLambert1::Describe(std::ostream& out) const
{
    DescribeBase(out);
    out << "Standard parallel 1:  " << Dms(1, standardParallel1) << '\n';
    return out;
}

ProjLambert2::ProjLambert2(const CEllipsoid* ellipsoid, std::int32_t v) : ProjLambert1(ellipsoid, v) {}

std::string ProjLambert2::GetName() const
{
    switch (variant) {
    case 4: return "Lambert Conic Conformal (2SP Belgium)";
    case 5: return "Lambert Conic Conformal (2SP Michigan)";
    default: return "Lambert Conic Conformal (Two Standard Parallels)";
    }
}

void ProjLambert2::Setup()
{
    if (variant == 4)
        m_rotation = 0.0001420431363598774;  // 29.2985 seconds of arc
    if (variant == 5)
        scaleFactor = 1.0000382;
    const double phi1 = standardParallel1, phi2 = standardParallel2;
    if (std::fabs(phi1 - phi2) < 1e-8)
        m_n = std::sin(phi1);
    else
        m_n = std::log(std::cos(phi1) * N(phi1) / (std::cos(phi2) * N(phi2))) / (Psi(phi2) - Psi(phi1));
    FinishSetup();
}

std::ostream& ProjLambert2::Describe(std::ostream& out) const
{
    DescribeBase(out);
    out << "Standard parallel 1:  " << Dms(1, standardParallel1) << '\n';
    out << "Standard parallel 2:  " << Dms(1, standardParallel2) << '\n';
    return out;
}

// --- Albers.

ProjAlbers::ProjAlbers(const CEllipsoid* ellipsoid) : CProjection(ellipsoid) { m_e = E(); }

double ProjAlbers::Q(double phi) const
{
    const double e2 = m_e * m_e, s = std::sin(phi);
    if (m_e < 1e-12)
        return 2.0 * s;
    return (1.0 - e2) * (s / (1.0 - e2 * s * s) - (1.0 / (2.0 * m_e)) * std::log((1.0 - m_e * s) / (1.0 + m_e * s)));
}

void ProjAlbers::Setup()
{
    const double phi1 = standardParallel1, phi2 = standardParallel2;
    if (std::fabs(phi1 - phi2) < 1e-8)
        return;
    const double e2 = m_e * m_e;
    m_qp = Q(kPi / 2.0);
    auto m = [&](double phi) { return std::cos(phi) / std::sqrt(1.0 - e2 * std::sin(phi) * std::sin(phi)); };
    const double m1 = m(phi1), m2 = m(phi2);
    m_n = (m1 * m1 - m2 * m2) / (Q(phi2) - Q(phi1));
    m_Ca = m1 * m1 + m_n * Q(phi1);
    if (std::fabs(m_n) >= 1e-8) {
        m_an = m_ellipsoid->A() / m_n;
        m_rho0 = m_an * std::sqrt(m_Ca - m_n * Q(latitudeOfOrigin));
    }
}

bool ProjAlbers::Project(double phi, double lambda, double& northing, double& easting) const
{
    if (std::fabs(m_n) < 1e-8)
        return false;
    const double rho = m_an * std::sqrt(m_Ca - m_n * Q(phi));
    const double theta = m_n * LongitudeDifference(lambda);
    easting = falseEasting + rho * std::sin(theta);
    northing = falseNorthing + m_rho0 - rho * std::cos(theta);
    return true;
}

bool ProjAlbers::Unproject(double northing, double easting, double& phi, double& lambda) const
{
    if (std::fabs(m_n) < 1e-8)
        return false;
    double x = easting - falseEasting, y = m_rho0 - (northing - falseNorthing);
    const double w = std::sqrt(x * x + y * y) / m_an;
    if (std::fabs(w) <= 1e-4) {
        phi = latitudeOfOrigin;
        lambda = longitudeOfOrigin;
        return true;
    }
    if (m_n < 0.0) {
        x = -x;
        y = -y;
    }
    lambda = longitudeOfOrigin + std::atan2(x, y) / m_n;
    phi = LatitudeFromAuthalic(std::asin(std::clamp((m_Ca - w * w) / m_n / m_qp, -1.0, 1.0)), m_e, 0);
    return true;
}

std::ostream& ProjAlbers::Describe(std::ostream& out) const
{
    DescribeBase(out);
    out << "Standard parallel 1:  " << Dms(1, standardParallel1) << '\n';
    out << "Standard parallel 2:  " << Dms(1, standardParallel2) << '\n';
    return out;
}
