// Mercator, Hotine oblique Mercator and the equirectangular projections, computed by the
// geodesy library's forms of the methods.
#include <algorithm>
#include <cmath>

#include "geodesy/ClassicLibraryForms.h"
#include "geodesy/ClassicProjection.h"
#include "geodesy/Ellipsoid.h"

#include "geodesy-lib/projections/EquidistantCylindrical.h"
#include "geodesy-lib/projections/HotineObliqueMercator.h"
#include "geodesy-lib/projections/Mercator.h"

namespace {
// Each Setup here builds a library form from the object's parameters, and the base class converts
// with it. Mercator builds its form twice: the first one measures where the origin falls, the
// second has false values shifted by that amount. That Setup overwrites its own input parameters,
// so they must be set afresh before it runs again. The equirectangular class works on a sphere of
// its own radius and needs the ellipsoid only for its point scale factor.
constexpr double kCylindricalPi = kClassicPi;

std::string CylindricalDms(int kind, double angle)
{
    char text[24];
    return FormatRadiansDms(kind, angle, text, sizeof text);
}
}  // namespace

// --- Mercator (the geodesy library's variant A).

ProjMercator::ProjMercator(const CEllipsoid* ellipsoid) : CProjection(ellipsoid) {}

void ProjMercator::Setup()
{
    using namespace Zel::geo2;
    if (!m_ellipsoid)
        return ClearLibraryForm();
    // A latitude of origin with a scale factor of 1 is the parallel of true scale; northings
    // then count from the equator.
    const coordinate_pair origin{longitudeOfOrigin, latitudeOfOrigin};
    const datum_ellipsoid ellipsoid = LibraryEllipsoid(*m_ellipsoid);
    UseLibraryForm(
        std::make_unique<mercator>(ellipsoid, origin, coordinate_pair{falseEasting, falseNorthing}, scaleFactor));
    if (!m_library)
        return;
    // The rebuild below passes the same ellipsoid, origin and scale factor, so this figure is
    // taken once, from the first form.
    scaledRadius = m_library->get_axis_scales()[0] * m_ellipsoid->A();
    // The pair named origin was copied before this change, so the rebuilt form still has its
    // parallel of true scale; only the latitude measured below moves to the equator.
    if (latitudeOfOrigin != 0.0 && scaleFactor == 1.0)
        latitudeOfOrigin = 0.0;
    // Otherwise they count from the latitude of origin: the origin maps to the false easting and northing.
    double n0 = 0.0, e0 = 0.0;
    if (!Project(latitudeOfOrigin, longitudeOfOrigin, n0, e0))
        return;
    // This subtracts the origin's offset from the false values. With a false northing of 1000 and
    // n0 of 5001000 the new value is -4999000, and the origin, 5000000 further north, then maps to
    // 1000.
    falseEasting = 2.0 * falseEasting - e0;
    falseNorthing = 2.0 * falseNorthing - n0;
    UseLibraryForm(
        std::make_unique<mercator>(ellipsoid, origin, coordinate_pair{falseEasting, falseNorthing}, scaleFactor));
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
    // The Hotine formulas break down with the centre at a pole, so such a latitude is replaced by
    // kPoleBound with its sign kept. The stored parameter itself changes, even when there is no
    // ellipsoid.
    if (std::fabs(latitudeOfOrigin) >= kCylindricalPi / 2.0)
        latitudeOfOrigin = std::copysign(kPoleBound, latitudeOfOrigin);
    if (!m_ellipsoid)
        return ClearLibraryForm();
    const coordinate_pair centre{longitudeOfOrigin, latitudeOfOrigin}, false_origin{falseEasting, falseNorthing};
    // The variant decides what the false easting and northing refer to: the projection centre in
    // variant B, the natural origin of the oblique system in variant A. Any value other than 1
    // gives variant A.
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

// --- Equirectangular on a sphere (the library's spherical equidistant cylindrical).

ProjRectangular::ProjRectangular(const CEllipsoid* ellipsoid) : CProjection(ellipsoid) {}

std::string ProjRectangular::GetName() const
{
    return variant == 1 ? "Equirectangular (Spherical Earth)" : "Plate Carrée (Spherical Earth)";
}

void ProjRectangular::Setup()
{
    using namespace Zel::geo2;
    // Kept for GetPointScaleFactor: the length on the grid of one radian of latitude.
    m_rk = radius * scaleFactor;
    UseLibraryForm(std::make_unique<equidistant_cylindrical_spherical>(
        datum_sphere("sphere", radius), coordinate_pair{longitudeOfOrigin, latitudeOfOrigin}, referenceLatitude,
        coordinate_pair{falseEasting, falseNorthing}, scaleFactor));
}

// The result is grid length over ellipsoid length along the meridian at the point. With m_rk at
// 6371000 and a meridian radius of 6335439 it is about 1.0056. Without an ellipsoid there is
// nothing to compare with, and the base calculation is used.
double ProjRectangular::GetPointScaleFactor(const CGeographicPoint& point) const
{
    return m_ellipsoid ? m_rk / m_ellipsoid->MeridianRadius(std::sin(point.latitude)) : BasePointScaleFactor(point);
}

std::ostream& ProjRectangular::Describe(std::ostream& out) const
{
    DescribeBase(out);
    out << "Reference latitude:   " << CylindricalDms(1, referenceLatitude) << '\n';
    out << "Radius earth sphere:  " << radius << '\n';
    return out;
}
