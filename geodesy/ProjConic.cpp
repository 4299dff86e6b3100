// Lambert conic conformal (one and two standard parallels, west-orientated,
// Belgian and Michigan forms) and Albers equal area, computed by the geodesy
// library's forms of the methods.
#include <algorithm>
#include <cmath>

#include "geodesy/ClassicLibraryForms.h"
#include "geodesy/ClassicProjection.h"
#include "geodesy/Ellipsoid.h"

#include "geodesy-lib/projections/Albers.h"
#include "geodesy-lib/projections/LambertConic.h"

namespace {
// Each Setup here turns the object's parameters into a library form, which the base class then
// converts with; without an ellipsoid the form is cleared instead. The one-parallel and
// two-parallel Lambert classes share UseCone, which also records the grid position of the cone's
// apex for Unproject to use near the pole. The form and the apex keep the values of the last
// Setup, so Setup has to run again after a parameter changes.
constexpr double kConicPi = kClassicPi;

std::string ConicDms(int kind, double angle)
{
    char text[24];
    return FormatRadiansDms(kind, angle, text, sizeof text);
}
}  // namespace

ProjLambert1::ProjLambert1(const CEllipsoid* ellipsoid, std::int32_t v) : CProjection(ellipsoid), variant(v) {}

std::string ProjLambert1::GetName() const
{
    return variant == 2 ? "Lambert Conic Conformal (1SP West Orientated)"
                        : "Lambert Conic Conformal (One Standard Parallel)";
}

// Variant 4 gets the Belgian form and every other variant the ordinary two-parallel one, so the
// Michigan and west-orientated cases differ only in the scale factor or false easting they pass
// in.
void ProjLambert1::UseCone(double parallel1, double parallel2)
{
    using namespace Zel::geo2;
    if (!m_ellipsoid)
        return ClearLibraryForm();
    // Library pairs hold x before y, so longitude comes before latitude here, while Project takes
    // latitude and northing first.
    const coordinate_pair origin{longitudeOfOrigin, latitudeOfOrigin};
    // The west-orientated form mirrors about the false easting in Project.
    const coordinate_pair false_origin{variant == 2 ? 0.0 : falseEasting, falseNorthing};
    if (variant == 4)
        UseLibraryForm(std::make_unique<lambert_conic_conformal_2sp_belgium>(
            LibraryEllipsoid(*m_ellipsoid), origin, false_origin, scaleFactor, parallel1, parallel2));
    else
        UseLibraryForm(std::make_unique<lambert_conic_conformal_2sp>(LibraryEllipsoid(*m_ellipsoid), origin,
                                                                     false_origin, scaleFactor, parallel1, parallel2));
    // The apex is the south pole only when both tests hold: an origin at latitude 0 with a first
    // parallel of -0.5 radians gives the south pole, with +0.5 the north pole.
    m_southCone = latitudeOfOrigin <= 0.0 && standardParallel1 < 0.0;
    // The qualified call bypasses the override below, so the apex is kept in the unmirrored grid.
    CProjection::Project(m_southCone ? -kConicPi / 2.0 : kConicPi / 2.0, longitudeOfOrigin, m_apexNorthing,
                         m_apexEasting);
}

// Passing the one parallel twice reduces the two-parallel cone to the cone that touches along that
// parallel.
void ProjLambert1::Setup() { UseCone(standardParallel1, standardParallel1); }

bool ProjLambert1::Project(double phi, double lambda, double& northing, double& easting) const
{
    if (!CProjection::Project(phi, lambda, northing, easting))
        return false;
    // The form was built with a false easting of 0, so easting is here the plain distance east of
    // the origin: 1000 with a false easting of 500000 becomes 499000.
    if (variant == 2)
        easting = falseEasting - easting;
    return true;
}

bool ProjLambert1::Unproject(double northing, double easting, double& phi, double& lambda) const
{
    // The mirror undoes itself (499000 becomes 1000 again) and must come before the apex test, as
    // the apex is stored unmirrored.
    if (variant == 2)
        easting = falseEasting - easting;
    // Within one unit of the apex: the pole.
    if (std::hypot(easting - m_apexEasting, northing - m_apexNorthing) < 1.0 && m_library) {
        // All meridians meet at the pole, so no longitude follows from the grid position; the
        // origin's is returned.
        lambda = longitudeOfOrigin;
        phi = m_southCone ? -kConicPi / 2.0 : kConicPi / 2.0;
        return true;
    }
    return CProjection::Unproject(northing, easting, phi, lambda);
}

std::ostream& ProjLambert1::Describe(std::ostream& out) const
{
    DescribeBase(out);
    out << "Standard parallel 1:  " << ConicDms(1, standardParallel1) << '\n';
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
    // This replaces any scale factor set earlier, and is all that separates variant 5 from the
    // ordinary form.
    if (variant == 5)
        scaleFactor = 1.0000382;
    UseCone(standardParallel1, standardParallel2);
}

std::ostream& ProjLambert2::Describe(std::ostream& out) const
{
    DescribeBase(out);
    out << "Standard parallel 1:  " << ConicDms(1, standardParallel1) << '\n';
    out << "Standard parallel 2:  " << ConicDms(1, standardParallel2) << '\n';
    return out;
}

// --- Albers.

ProjAlbers::ProjAlbers(const CEllipsoid* ellipsoid) : CProjection(ellipsoid) {}

// The parallels are compared with a tolerance of 1e-8 radians, about 6 cm on the ground. The form
// gets a fixed scale of 1, so scaleFactor has no effect on it.
void ProjAlbers::Setup()
{
    // Equal standard parallels convert nothing.
    if (!m_ellipsoid || std::fabs(standardParallel1 - standardParallel2) < 1e-8)
        return ClearLibraryForm();
    UseLibraryForm(std::make_unique<Zel::geo2::albers_equal_area>(
        LibraryEllipsoid(*m_ellipsoid), Zel::geo2::coordinate_pair{longitudeOfOrigin, latitudeOfOrigin},
        Zel::geo2::coordinate_pair{falseEasting, falseNorthing}, 1.0, standardParallel1, standardParallel2));
}

std::ostream& ProjAlbers::Describe(std::ostream& out) const
{
    DescribeBase(out);
    out << "Standard parallel 1:  " << ConicDms(1, standardParallel1) << '\n';
    out << "Standard parallel 2:  " << ConicDms(1, standardParallel2) << '\n';
    return out;
}
