// Mercator, Hotine oblique Mercator and the equirectangular projections.
#include <algorithm>
#include <cmath>

#include "geodesy/ClassicLibraryForms.h"
#include "geodesy/ClassicProjection.h"
#include "geodesy/Ellipsoid.h"

#include "geodesy-lib/projections/HotineObliqueMercator.h"

namespace {
constexpr double kPi = kClassicPi;

std::string Dms(int kind, double angle)
{
    char text[24];
    return FormatRadiansDms(kind, angle, text, sizeof text);
}
}  // namespace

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

// --- Hotine oblique Mercator (the geodesy library's form).

ProjOblMercator::ProjOblMercator(const CEllipsoid* ellipsoid, std::int32_t v) : CProjection(ellipsoid), variant(v) {}

std::string ProjOblMercator::GetName() const
{
    return variant == 1 ? "Hotine Oblique Mercator (Variant B)" : "Hotine Oblique Mercator (Variant A)";
}

void ProjOblMercator::Setup()
{
    using namespace Zel::geo2;
    if (std::fabs(latitudeOfOrigin) >= kPi / 2.0)
        latitudeOfOrigin = std::copysign(kPoleBound, latitudeOfOrigin);
    if (!m_ellipsoid)
        return ClearLibraryForm();
    const coordinate_pair centre{longitudeOfOrigin, latitudeOfOrigin}, false_origin{falseEasting, falseNorthing};
    if (variant == 1)
        UseLibraryForm(std::make_unique<hotine_oblique_mercator>(LibraryEllipsoid(*m_ellipsoid),
                                                                 hotine_oblique_mercator::variant_b, centre,
                                                                 false_origin, scaleFactor, azimuth, skewAngle));
    else
        UseLibraryForm(std::make_unique<hotine_oblique_mercator>(LibraryEllipsoid(*m_ellipsoid), centre, false_origin,
                                                                 scaleFactor, azimuth, skewAngle));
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

double ProjRectangular::GetPointScaleFactor(const CGeographicPoint& point) const
{
    return m_ellipsoid ? m_rk / m_ellipsoid->MeridianRadius(std::sin(point.latitude)) : BasePointScaleFactor(point);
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
