// Lambert azimuthal equal area, oblique and polar stereographic, and the RD
// projection (oblique stereographic with an optional RD correction).
#include <algorithm>
#include <cmath>
#include <limits>

#include "geodesy/ClassicProjection.h"
#include "geodesy/Ellipsoid.h"

namespace {
constexpr double kPi = kClassicPi;
} // namespace

// --- Lambert azimuthal equal area.

ProjLambert::ProjLambert(const CEllipsoid* ellipsoid) : CProjection(ellipsoid) { m_e = E(); }

double ProjLambert::Q(double phi) const
{
    const double e2 = m_e * m_e, s = std::sin(phi);
    if (m_e < 1e-12)
        return 2.0 * s;
    return (1.0 - e2) * (s / (1.0 - e2 * s * s) - (1.0 / (2.0 * m_e)) * std::log((1.0 - m_e * s) / (1.0 + m_e * s)));
}

void ProjLambert::Setup()
{
    const double e2 = m_e * m_e, a = m_ellipsoid->A();
    m_qp = Q(kPi / 2.0);
    if (variant != 0) {
        m_D = 1.0;
        return;
    }
    m_Rq = a * std::sqrt(m_qp / 2.0);
    const double beta0 = std::asin(std::clamp(Q(latitudeOfOrigin) / m_qp, -1.0, 1.0));
    m_sinB0 = std::sin(beta0);
    m_cosB0 = std::cos(beta0);
    const double s = std::sin(latitudeOfOrigin);
    m_D = a * std::cos(latitudeOfOrigin) / (std::sqrt(1.0 - e2 * s * s) * m_Rq * m_cosB0);
}

bool ProjLambert::Project(double phi, double lambda, double& northing, double& easting) const
{
    const double dlambda = LongitudeDifference(lambda), a = m_ellipsoid->A();
    if (variant == 1 || variant == 2) {
        const double rho = a * std::sqrt(std::max(0.0, variant == 1 ? m_qp - Q(phi) : m_qp + Q(phi)));
        easting = falseEasting + rho * std::sin(dlambda);
        northing = variant == 1 ? falseNorthing - rho * std::cos(dlambda) : falseNorthing + rho * std::cos(dlambda);
        return true;
    }
    const double beta = std::asin(std::clamp(Q(phi) / m_qp, -1.0, 1.0));
    const double B = m_Rq * std::sqrt(2.0 / (1.0 + m_sinB0 * std::sin(beta) + m_cosB0 * std::cos(beta) * std::cos(dlambda)));
    easting = falseEasting + B * m_D * std::cos(beta) * std::sin(dlambda);
    northing = falseNorthing + (B / m_D) * (m_cosB0 * std::sin(beta) - m_sinB0 * std::cos(beta) * std::cos(dlambda));
    return true;
}

bool ProjLambert::Unproject(double northing, double easting, double& phi, double& lambda) const
{
    const double a = m_ellipsoid->A();
    const double x = (easting - falseEasting) / m_D, y = (northing - falseNorthing) * m_D;
    const double rho = std::sqrt(x * x + y * y);
    if (rho <= 1e-4) {
        phi = latitudeOfOrigin;
        lambda = longitudeOfOrigin;
        return true;
    }
    if (variant == 1 || variant == 2) {
        const double beta = std::asin(std::clamp((m_qp - (rho / a) * (rho / a)) / m_qp, -1.0, 1.0));
        phi = LatitudeFromAuthalic(variant == 1 ? beta : -beta, m_e, 0);
        lambda = longitudeOfOrigin + (variant == 1 ? std::atan2(x, -y) : std::atan2(x, y));
        return true;
    }
    const double c = 2.0 * std::asin(std::clamp(rho / (2.0 * m_Rq), -1.0, 1.0));
    phi = LatitudeFromAuthalic(
        std::asin(std::clamp(std::cos(c) * m_sinB0 + y * std::sin(c) * m_cosB0 / rho, -1.0, 1.0)), m_e, 0);
    lambda = longitudeOfOrigin +
             std::atan2(x * std::sin(c), rho * m_cosB0 * std::cos(c) - y * m_sinB0 * std::sin(c));
    return true;
}

// --- Stereographic.

ProjStereo::ProjStereo(const CEllipsoid* ellipsoid) : CProjection(ellipsoid) { m_e = E(); }

std::string ProjStereo::GetName() const
{
    switch (variant) {
    case 1: return "North Polar Stereographic";
    case 2: return "South Polar Stereographic";
    default: return "Oblique Stereographic";
    }
}

void ProjStereo::Setup()
{
    m_sphere.Init(m_ellipsoid, latitudeOfOrigin, 0.0);
    if (variant == 0) {
        m_sphere.ToConformalSphere(latitudeOfOrigin, longitudeOfOrigin, m_chi0, m_Lambda0);
        m_sinChi0 = std::sin(m_chi0);
        m_cosChi0 = std::cos(m_chi0);
        return;
    }
    const double e = m_e;
    m_Rp = m_ellipsoid->A() / std::sqrt(std::pow(1.0 + e, 1.0 + e) * std::pow(1.0 - e, 1.0 - e));
    if (std::fabs(standardParallel) < kPoleBound) {
        const double tc = PolarStereographicT(standardParallel, e);
        scaleFactor = std::cos(standardParallel) * m_ellipsoid->PrimeVerticalRadius(std::sin(standardParallel)) /
                      (2.0 * m_Rp * tc);
    }
}

bool ProjStereo::Project(double phi, double lambda, double& northing, double& easting) const
{
    const double dlambda = LongitudeDifference(lambda);
    if (variant == 1 || variant == 2) {
        const double rho = 2.0 * m_Rp * scaleFactor * PolarStereographicT(phi, m_e);
        easting = falseEasting + rho * std::sin(dlambda);
        northing = variant == 1 ? falseNorthing - rho * std::cos(dlambda) : falseNorthing + rho * std::cos(dlambda);
        return true;
    }
    double chi = 0.0, L = 0.0;
    m_sphere.ToConformalSphere(phi, dlambda, chi, L);
    const double B = 2.0 * m_sphere.R * scaleFactor /
                     (1.0 + m_sinChi0 * std::sin(chi) + m_cosChi0 * std::cos(chi) * std::cos(L));
    easting = falseEasting + B * std::cos(chi) * std::sin(L);
    northing = falseNorthing + B * (std::sin(chi) * m_cosChi0 - std::cos(chi) * m_sinChi0 * std::cos(L));
    return true;
}

bool ProjStereo::Unproject(double northing, double easting, double& phi, double& lambda) const
{
    const double x = easting - falseEasting, y = northing - falseNorthing;
    const double rho = std::sqrt(x * x + y * y);
    if (rho <= 1e-4) {
        phi = latitudeOfOrigin;
        lambda = longitudeOfOrigin;
        return true;
    }
    double dlambda = 0.0;
    if (variant == 1) {
        phi = LatitudeFromConformal(latitudeOfOrigin - 2.0 * std::atan(rho / (2.0 * m_Rp * scaleFactor)), m_e);
        dlambda = std::atan2(x, -y);
    } else if (variant == 2) {
        phi = LatitudeFromConformal(latitudeOfOrigin + 2.0 * std::atan(rho / (2.0 * m_Rp * scaleFactor)), m_e);
        dlambda = std::atan2(x, y);
    } else {
        const double c = 2.0 * std::atan(rho / (2.0 * m_sphere.R * scaleFactor));
        const double chi = std::asin(std::clamp(y * std::sin(c) * m_cosChi0 / rho + m_sinChi0 * std::cos(c), -1.0, 1.0));
        const double L = std::atan2(x * std::sin(c), rho * m_cosChi0 * std::cos(c) - y * m_sinChi0 * std::sin(c));
        m_sphere.FromConformalSphere(chi, L, phi, dlambda);
    }
    lambda = longitudeOfOrigin + dlambda;
    return true;
}

double ProjStereo::GetConvergence(const CGeographicPoint& point) const
{
    const double dlambda = LongitudeDifference(point.longitude);
    if (variant == 1)
        return dlambda;
    if (variant == 2)
        return -dlambda;
    double chi = 0.0, L = 0.0;
    m_sphere.ToConformalSphere(point.latitude, dlambda, chi, L);
    return std::atan2(std::sin(L) * (m_sinChi0 + std::sin(chi)),
                      std::cos(L) * (1.0 + m_sinChi0 * std::sin(chi)) + m_cosChi0 * std::cos(chi));
}

double ProjStereo::GetPointScaleFactor(const CGeographicPoint& point) const
{
    const double phi = point.latitude;
    const double nu = m_ellipsoid->PrimeVerticalRadius(std::sin(phi));
    if (variant == 1 || variant == 2)
        return 2.0 * m_Rp * scaleFactor * PolarStereographicT(phi, m_e) / (std::cos(phi) * nu);
    double chi = 0.0, L = 0.0;
    m_sphere.ToConformalSphere(phi, LongitudeDifference(point.longitude), chi, L);
    return 2.0 * m_sphere.n * m_sphere.R * scaleFactor * std::cos(chi) /
           ((1.0 + m_sinChi0 * std::sin(chi) + m_cosChi0 * std::cos(chi) * std::cos(L)) * std::cos(phi) * nu);
}

std::ostream& ProjStereo::Describe(std::ostream& out) const
{
    DescribeBase(out);
    char text[24];
    out << "Standard parallel:    " << FormatRadiansDms(1, standardParallel, text, sizeof text) << '\n';
    return out;
}

// --- RD.

ProjRDNAPTRANS::ProjRDNAPTRANS(const CEllipsoid* ellipsoid, std::unique_ptr<IRdCorrection> correction)
    : ProjStereo(ellipsoid), m_correction(std::move(correction))
{
}

CGridPoint& ProjRDNAPTRANS::Forward(const CGeographicPoint& in, CGridPoint& out) const
{
    if (m_correction)
        return ProjStereo::Forward(in, out);
    out.easting = out.northing = std::numeric_limits<double>::quiet_NaN();
    out.height = in.height;
    out.projection = this;
    return out;
}

CGeographicPoint& ProjRDNAPTRANS::Inverse(const CGridPoint& in, CGeographicPoint& out) const
{
    if (m_correction)
        return ProjStereo::Inverse(in, out);
    out.latitude = out.longitude = std::numeric_limits<double>::quiet_NaN();
    out.height = in.height;
    return out;
}

void ProjRDNAPTRANS::ApplyGridCorrection(CGridPoint& point, bool forward) const
{
    if (!m_correction)
        return;
    if (forward)
        m_correction->PseudoRdToRd(point.easting, point.northing);
    else
        m_correction->RdToPseudoRd(point.easting, point.northing);
}
