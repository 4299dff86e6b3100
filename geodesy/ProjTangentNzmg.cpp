// The tangent plane (topocentric east-north-up, turned by a grid orientation)
// and the New Zealand Map Grid (the geodesy library's form).
#include <cmath>

#include "geodesy/ClassicLibraryForms.h"
#include "geodesy/ClassicProjection.h"
#include "geodesy/Ellipsoid.h"

#include "geodesy-lib/projections/NewZealandMapGrid.h"

ProjTangent::ProjTangent(const CEllipsoid* ellipsoid) : CProjection(ellipsoid) {}

void ProjTangent::Setup()
{
    m_sin = std::sin(orientation);
    m_cos = std::cos(orientation);
    const double phi0 = latitudeOfOrigin, lambda0 = longitudeOfOrigin;
    const double sp = std::sin(phi0), cp = std::cos(phi0), sl = std::sin(lambda0), cl = std::cos(lambda0);
    m_rotation = {-sl, cl, 0.0, -sp * cl, -sp * sl, cp, cp * cl, cp * sl, sp};
    m_ellipsoid->GeographicToCartesian(phi0, lambda0, originHeight, m_x0, m_y0, m_z0);
}

CGridPoint& ProjTangent::Forward(const CGeographicPoint& in, CGridPoint& out) const
{
    double x = 0.0, y = 0.0, z = 0.0;
    const CEllipsoid* ellipsoid = in.ellipsoid ? in.ellipsoid : m_ellipsoid;
    ellipsoid->GeographicToCartesian(in.latitude, in.longitude, in.height * scaleFactor, x, y, z);
    const double d[3] = {x - m_x0, y - m_y0, z - m_z0};
    const auto& r = m_rotation;
    const double e = r[0] * d[0] + r[1] * d[1] + r[2] * d[2] - falseEasting;
    const double n = r[3] * d[0] + r[4] * d[1] + r[5] * d[2] - falseNorthing;
    const double u = r[6] * d[0] + r[7] * d[1] + r[8] * d[2];
    out.easting = (m_cos * e - m_sin * n) / scaleFactor;
    out.northing = (m_cos * n + m_sin * e) / scaleFactor;
    out.height = u / scaleFactor;
    out.projection = this;
    return out;
}

CGeographicPoint& ProjTangent::Inverse(const CGridPoint& in, CGeographicPoint& out) const
{
    const double k = scaleFactor;
    const double e = m_cos * k * in.easting + m_sin * k * in.northing + falseEasting;
    const double n = m_cos * k * in.northing - m_sin * k * in.easting + falseNorthing;
    const double u = k * in.height;
    const auto& r = m_rotation;
    const double x = m_x0 + e * r[0] + n * r[3] + u * r[6];
    const double y = m_y0 + e * r[1] + n * r[4] + u * r[7];
    const double z = m_z0 + e * r[2] + n * r[5] + u * r[8];
    double phi = 0.0, lambda = 0.0, h = 0.0;
    m_ellipsoid->CartesianToGeographic(x, y, z, phi, lambda, h);
    out.latitude = phi;
    NormalizeOutputLongitude(lambda, out.longitude);
    out.height = h / k;
    out.ellipsoid = m_ellipsoid;
    out.name.reset();
    return out;
}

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
