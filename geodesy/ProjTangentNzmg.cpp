// The tangent plane (topocentric east-north-up, turned by a grid orientation)
// and the New Zealand Map Grid, both the geodesy library's forms.

#include "geodesy/ClassicLibraryForms.h"
#include "geodesy/ClassicProjection.h"
#include "geodesy/Ellipsoid.h"

#include "geodesy-lib/projections/NewZealandMapGrid.h"
#include "geodesy-lib/projections/TangentPlane.h"

// Converts between geographic and plane coordinates through library forms built in Setup. The
// tangent plane has its own Forward and Inverse because its easting, northing and height each
// depend on latitude, longitude and height together. The two directions use separate library
// objects, and both conversions leave their output untouched when the object they need is absent.
ProjTangent::ProjTangent(const CEllipsoid* ellipsoid) : CProjection(ellipsoid) {}

void ProjTangent::Setup()
{
    if (!m_ellipsoid)
        return ClearLibraryForm();
    UseLibraryForm(std::make_unique<Zel::geo2::tangent_plane>(
        LibraryEllipsoid(*m_ellipsoid), Zel::geo2::coordinate_pair{longitudeOfOrigin, latitudeOfOrigin},
        Zel::geo2::coordinate_pair{falseEasting, falseNorthing}, scaleFactor, originHeight, orientation,
        Zel::geo2::tangent_scale::divides));
}

CGridPoint& ProjTangent::Forward(const CGeographicPoint& in, CGridPoint& out) const
{
    const Zel::geo2::point3d g{in.longitude, in.latitude, in.height};
    Zel::geo2::point3d p;
    // On a missing form or a non-zero library status the output comes back as it was passed in, so
    // a caller can detect failure only from values it set beforehand.
    if (!m_library || m_library->forward_array(&g, &p, 1) != 0)
        return out;
    out.easting = p.x;
    out.northing = p.y;
    out.height = p.z;
    // The point now refers to this object, which must outlive any use of that pointer.
    out.projection = this;
    return out;
}

CGeographicPoint& ProjTangent::Inverse(const CGridPoint& in, CGeographicPoint& out) const
{
    const Zel::geo2::point3d p{in.easting, in.northing, in.height};
    Zel::geo2::point3d g;
    // The inverse object is a transformation in its own right, from grid to geographic, which is
    // why it too is run forward.
    if (!m_libraryInverse || m_libraryInverse->forward_array(&p, &g, 1) != 0)
        return out;
    out.latitude = g.y;
    NormalizeOutputLongitude(g.x, out.longitude);
    out.height = g.z;
    out.ellipsoid = m_ellipsoid;
    // A reused output point may still carry the name of an earlier point, which would not belong
    // to this position.
    out.name.reset();
    return out;
}

// Scale and convergence are taken as the same over the whole plane, so neither end point is looked
// at.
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

// --- New Zealand Map Grid.

void ProjNZMG::Setup()
{
    if (!m_ellipsoid)
        return ClearLibraryForm();
    UseLibraryForm(std::make_unique<Zel::geo2::new_zealand_map_grid>(
        LibraryEllipsoid(*m_ellipsoid), Zel::geo2::coordinate_pair{longitudeOfOrigin, latitudeOfOrigin},
        Zel::geo2::coordinate_pair{falseEasting, falseNorthing}, 1.0));
}
