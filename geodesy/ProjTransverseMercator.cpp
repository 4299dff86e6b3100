// Transverse Mercator (with UTM and south-orientated forms), Cassini-Soldner
// and American Polyconic, computed by the geodesy library's forms of the methods.
#include "geodesy/ClassicLibraryForms.h"
#include "geodesy/ClassicProjection.h"
#include "geodesy/Ellipsoid.h"

#include "geodesy-lib/projections/Cassini.h"
#include "geodesy-lib/projections/Polyconic.h"
#include "geodesy-lib/projections/TransverseMercator.h"

namespace {
// Each Setup picks a library form and stores it for the base class to convert with, or clears it
// when there is no ellipsoid. One class serves all transverse Mercator variants, and only variant
// 4 changes which form Setup builds. The UTM variants add no values of their own, so their false
// origin and scale factor must already be in the parameters.
constexpr double kTransverseMercatorPi = kClassicPi;
}

ProjTM::ProjTM(const CEllipsoid* ellipsoid, std::int32_t v) : CProjection(ellipsoid), variant(v) {}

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

// The helper takes degrees while the parameter is in radians: 0.05236 becomes 3 degrees, the
// central meridian of UTM zone 31. The variant is not tested, so a projection that is not UTM also
// gets an answer.
std::int32_t ProjTM::GetZone() const
{
    return UtmZoneFromCentralMeridian(longitudeOfOrigin * 180.0 / kTransverseMercatorPi);
}

void ProjTM::Setup()
{
    using namespace Zel::geo2;
    if (!m_ellipsoid)
        return ClearLibraryForm();
    const coordinate_pair origin{longitudeOfOrigin, latitudeOfOrigin}, false_origin{falseEasting, falseNorthing};
    // South orientated: westing FE - x and southing FN - y.
    if (variant == 4)
        UseLibraryForm(std::make_unique<transverse_mercator_south>(LibraryEllipsoid(*m_ellipsoid), origin, false_origin,
                                                                   scaleFactor, projection_orientation_south));
    else
        UseLibraryForm(
            std::make_unique<transverse_mercator>(LibraryEllipsoid(*m_ellipsoid), origin, false_origin, scaleFactor));
}

void ProjCassini::Setup()
{
    // Set before the ellipsoid test, so the variant is up to date even when the form is cleared.
    // An origin on the equator counts as 1.
    variant = latitudeOfOrigin >= 0.0 ? 1 : 2;
    if (!m_ellipsoid)
        return ClearLibraryForm();
    UseLibraryForm(std::make_unique<Zel::geo2::cassini_soldner>(
        LibraryEllipsoid(*m_ellipsoid), Zel::geo2::coordinate_pair{longitudeOfOrigin, latitudeOfOrigin},
        Zel::geo2::coordinate_pair{falseEasting, falseNorthing}, scaleFactor));
}

void ProjPolyconic::Setup()
{
    // As for Cassini, the variant follows the latitude on every Setup, and a value set from
    // outside does not last.
    variant = latitudeOfOrigin >= 0.0 ? 1 : 2;
    if (!m_ellipsoid)
        return ClearLibraryForm();
    UseLibraryForm(std::make_unique<Zel::geo2::american_polyconic>(
        LibraryEllipsoid(*m_ellipsoid), Zel::geo2::coordinate_pair{longitudeOfOrigin, latitudeOfOrigin},
        Zel::geo2::coordinate_pair{falseEasting, falseNorthing}, scaleFactor));
}
