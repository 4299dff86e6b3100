// Lambert azimuthal equal area, oblique and polar stereographic (the geodesy
// library's forms), and the RD projection (oblique stereographic with an optional
// RD correction).
#include <algorithm>
#include <cmath>
#include <limits>

#include "geodesy/ClassicLibraryForms.h"
#include "geodesy/ClassicProjection.h"
#include "geodesy/Ellipsoid.h"

#include "geodesy-lib/projections/LambertAzimuthal.h"
#include "geodesy-lib/projections/ObliqueStereographic.h"
#include "geodesy-lib/projections/PolarStereographic.h"

// --- Lambert azimuthal equal area.

ProjLambert::ProjLambert(const CEllipsoid* ellipsoid) : CProjection(ellipsoid) {}

void ProjLambert::Setup()
{
    if (!m_ellipsoid)
        return ClearLibraryForm();
    UseLibraryForm(std::make_unique<Zel::geo2::lambert_azimuthal_equal_area>(
        LibraryEllipsoid(*m_ellipsoid), Zel::geo2::coordinate_pair{longitudeOfOrigin, latitudeOfOrigin},
        Zel::geo2::coordinate_pair{falseEasting, falseNorthing}, 1.0));
}

// --- Stereographic.

ProjStereo::ProjStereo(const CEllipsoid* ellipsoid) : CProjection(ellipsoid) {}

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
    using namespace Zel::geo2;
    if (!m_ellipsoid)
        return ClearLibraryForm();
    const coordinate_pair false_origin{falseEasting, falseNorthing};
    // Oblique; at a latitude of origin of +-90 degrees it is the polar form with the scale
    // factor at the pole.
    if (variant == 0) {
        UseLibraryForm(std::make_unique<stereographic>(LibraryEllipsoid(*m_ellipsoid),
                                                       coordinate_pair{longitudeOfOrigin, latitudeOfOrigin},
                                                       false_origin, scaleFactor));
        return;
    }
    // Polar: true scale at the standard parallel (its scale factor at the pole shown as the
    // projection's), or at the pole with the given scale factor.
    const double e = E();
    if (std::fabs(standardParallel) < kPoleBound) {
        const double rp = m_ellipsoid->A() / std::sqrt(std::pow(1.0 + e, 1.0 + e) * std::pow(1.0 - e, 1.0 - e));
        const double tc = PolarStereographicT(standardParallel, e);
        scaleFactor =
            std::cos(standardParallel) * m_ellipsoid->PrimeVerticalRadius(std::sin(standardParallel)) / (2.0 * rp * tc);
    }
    UseLibraryForm(std::make_unique<polar_stereographic>(LibraryEllipsoid(*m_ellipsoid),
                                                         coordinate_pair{longitudeOfOrigin, latitudeOfOrigin},
                                                         false_origin, scaleFactor));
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

void ProjRDNAPTRANS::ApplyGridCorrection(CGridPoint& point, bool forward) const
{
    if (!m_correction)
        return;
    if (forward)
        m_correction->PseudoRdToRd(point.easting, point.northing);
    else
        m_correction->RdToPseudoRd(point.easting, point.northing);
}
