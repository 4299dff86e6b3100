// The local grid: a projection's grid turned into a local construction grid
// by shift, rotation and separate easting, northing and height scales (the
// geodesy library's engineering grid).
#include <cmath>

#include "geodesy/ClassicProjection.h"

#include "geodesy-lib/operations/EngineeringGrid.h"

// The base class takes the ellipsoid before the pointer is moved into m_projection, since bases
// are initialised first. A null projection is accepted: the grid then has no ellipsoid, and the
// methods below fall back to the local transform's own values. Setup runs here so that both
// transforms exist from the start.
CLocalGrid::CLocalGrid(std::unique_ptr<CProjection> projection)
    : CProjection(projection ? projection->Ellipsoid() : nullptr), m_projection(std::move(projection))
{
    Setup();
}

// Builds the two transforms that the conversions use. The setters below change just the
// parameters, so Setup has to run after them before GlobalToLocal, LocalToGlobal or the scale
// factors reflect the new definition.
void CLocalGrid::Setup()
{
    // A scale of 0 means that none was given and becomes 1, which leaves lengths unchanged.
    if (m_sN == 0.0)
        m_sN = 1.0;
    if (m_sE == 0.0)
        m_sE = 1.0;
    if (m_sH == 0.0)
        m_sH = 1.0;
    // The reference points, the scales and the rotation as they stand.
    auto grid = std::make_shared<Zel::geo2::engineering_grid>();
    grid->set_point_parameters_8_10({m_LE, m_LN, m_LH}, false);
    grid->define_by_scales({m_GE, m_GN, m_GH}, {m_sE, m_sN, m_sH}, m_rot);
    m_meanScale = grid->get_mean_scale();
    // The inverse is taken before the grid is moved into m_toLocal, because the move leaves `grid`
    // empty.
    m_toGlobal = grid->inverse();
    m_toLocal = std::move(grid);
}

std::string CLocalGrid::GetName() const
{
    switch (variant) {
    case 1: return "Local Grid (Point and Azimuth)";
    case 2: return "Local Grid (Two Common Points)";
    default: return "N/A";
    }
}

// First half of a definition by point and azimuth. It clears the global reference and the
// rotation, so it belongs before SetGlobalReference. A scale of 0 keeps the current one, except
// that a missing northing scale follows a given easting scale: 2 and 0 set both to 2.
void CLocalGrid::SetLocalReference(double le, double ln, double lh, double azimuth, double eastingScale,
                                   double northingScale, double heightScale)
{
    variant = 1;
    m_LE = le;
    m_LN = ln;
    m_LH = lh;
    m_azl = azimuth;
    m_GE = m_GN = m_GH = 0.0;
    m_dl = m_dg = m_rot = m_azg = 0.0;
    if (eastingScale != 0.0)
        m_sE = eastingScale;
    if (northingScale != 0.0)
        m_sN = northingScale;
    else if (eastingScale != 0.0)
        m_sN = eastingScale;
    if (heightScale != 0.0)
        m_sH = heightScale;
}

// Second half, which needs the azimuth and scales of SetLocalReference. The scales become local
// divided by global, for example 2 / 4 = 0.5, so calling it twice divides twice. The rotation is
// the global azimuth minus the local one.
void CLocalGrid::SetGlobalReference(double ge, double gn, double gh, double azimuth, double eastingScale,
                                    double northingScale, double heightScale)
{
    m_GE = ge;
    m_GN = gn;
    m_GH = gh;
    m_azg = azimuth;
    if (eastingScale != 0.0)
        m_sE /= eastingScale;
    if (northingScale != 0.0)
        m_sN /= northingScale;
    else if (eastingScale != 0.0)
        m_sN /= eastingScale;
    if (heightScale != 0.0)
        m_sH /= heightScale;
    m_rot = m_azg - m_azl;
}

// The twelve values are easting, northing and height of the first and second local point, then of
// the same two global points. Scale and rotation come from the line between the points; the height
// reference is that of the first point, with a height scale of 1.
void CLocalGrid::SetCommonPoints(std::span<const double, 12> p)
{
    variant = 2;
    m_LE = p[0];
    m_LN = p[1];
    m_LH = p[2];
    const double dE = p[3] - p[0], dN = p[4] - p[1];
    m_dl = std::sqrt(dE * dE + dN * dN);
    if (m_dl > 1e-6) {
        // With easting as the first argument the angle runs clockwise from north: dE = 1, dN = 0
        // gives a quarter turn.
        m_azl = std::atan2(dE, dN);
        m_sE = m_sN = m_dl;
    } else {
        m_dl = m_azl = m_sE = m_sN = 0.0;
    }
    m_GE = p[6];
    m_GN = p[7];
    m_GH = p[8];
    const double dEg = p[9] - p[6], dNg = p[10] - p[7];
    m_dg = std::sqrt(dEg * dEg + dNg * dNg);
    // Two points closer than a micrometre in either system give no direction, so the grid is then
    // a plain shift.
    if (m_dg <= 1e-6 || m_dl == 0.0) {
        m_sE = m_sN = 1.0;
        m_rot = 0.0;
    } else {
        // One scale serves both axes: 100 locally against 200 globally gives 0.5.
        m_sE = m_sN = m_dl / m_dg;
        m_azg = std::atan2(dEg, dNg);
        m_rot = m_azg - m_azl;
    }
    m_sH = 1.0;
}

namespace {

// Converts the point in place and returns the same object, so the callers can set its projection
// in one expression.
CGridPoint& Through(const Zel::geo2::transform& grid, CGridPoint& point)
{
    const Zel::geo2::point3d p = grid.forward({point.easting, point.northing, point.height});
    point.easting = p.x;
    point.northing = p.y;
    point.height = p.z;
    return point;
}

}  // namespace

CGridPoint& CLocalGrid::GlobalToLocal(CGridPoint& point) const
{
    Through(*m_toLocal, point).projection = this;
    return point;
}

CGridPoint& CLocalGrid::LocalToGlobal(CGridPoint& point) const
{
    Through(*m_toGlobal, point).projection = this;
    return point;
}

CGridPoint& CLocalGrid::Forward(const CGeographicPoint& in, CGridPoint& out) const
{
    if (!m_projection) {
        out.northing = out.easting = out.height = 0.0;
        out.projection = this;
        return out;
    }
    // The projection yields global grid coordinates, which are then made local in the same object.
    // Inverse runs the two steps in the opposite order, on a copy because its input is const.
    m_projection->Forward(in, out);
    return GlobalToLocal(out);
}

CGeographicPoint& CLocalGrid::Inverse(const CGridPoint& in, CGeographicPoint& out) const
{
    if (!m_projection) {
        out.latitude = out.longitude = out.height = 0.0;
        return out;
    }
    CGridPoint copy = in;
    LocalToGlobal(copy);
    return m_projection->Inverse(copy, out);
}

double CLocalGrid::GetConvergence(const CGeographicPoint& point) const
{
    // The grid is turned as a whole, so its rotation adds to the projection's convergence at the
    // point.
    return m_projection ? m_projection->GetConvergence(point) + m_rot : m_rot;
}

int CLocalGrid::ComputeLineFactors(int flags, const CGridPoint& p1, const CGridPoint& p2, LineFactors& out) const
{
    if (!m_projection) {
        out.lineScale = out.perpendicularScale = m_meanScale;
        out.convergence1 = m_rot;
        out.correction1 = out.correction2 = 0.0;
        return 0;
    }
    // The wrapped projection works on global coordinates.
    CGridPoint g1 = p1, g2 = p2;
    LocalToGlobal(g1);
    LocalToGlobal(g2);
    const int result = m_projection->ComputeLineFactors(flags, g1, g2, out);
    out.lineScale *= m_meanScale;
    out.perpendicularScale *= m_meanScale;
    // The returned flags tell which values the projection worked out, and the rotation is added
    // just to a convergence whose own flag or correction flag is set.
    if (result & (LineFactor::kConvergence1 | LineFactor::kCorrection1))
        out.convergence1 += m_rot;
    if (result & (LineFactor::kConvergence2 | LineFactor::kCorrection2))
        out.convergence2 += m_rot;
    return result;
}

double CLocalGrid::GetLineScaleFactor(const CGridPoint& p1, const CGridPoint& p2) const
{
    if (!m_projection)
        return m_meanScale;
    CGridPoint g1 = p1, g2 = p2;
    LocalToGlobal(g1);
    LocalToGlobal(g2);
    return m_projection->GetLineScaleFactor(g1, g2) * m_meanScale;
}

double CLocalGrid::GetPointScaleFactor(const CGeographicPoint& point) const
{
    return m_projection ? m_projection->GetPointScaleFactor(point) * m_meanScale : m_meanScale;
}

CLocalGrid::Definition CLocalGrid::GetLocalDefinition() const
{
    Definition d;
    d.e = m_LE;
    d.n = m_LN;
    d.h = m_LH;
    // The second point is rebuilt from distance and azimuth: 100 at a quarter turn lies 100 east
    // of the first. It gets the first point's height.
    d.e2 = m_dl == 0.0 ? m_LE : m_LE + m_dl * std::sin(m_azl);
    d.n2 = m_dl == 0.0 ? m_LN : m_LN + m_dl * std::cos(m_azl);
    d.h2 = m_LH;
    d.distance = m_dl;
    d.azimuth = m_azl;
    d.third = m_rot;
    d.sE = m_sE;
    d.sN = m_sN;
    d.sH = m_sH;
    return d;
}

CLocalGrid::Definition CLocalGrid::GetGlobalDefinition() const
{
    Definition d;
    d.e = m_GE;
    d.n = m_GN;
    d.h = m_GH;
    d.e2 = m_GE + m_dg * std::sin(m_azg);
    d.n2 = m_GN + m_dg * std::cos(m_azg);
    d.h2 = m_GH;
    d.distance = m_dg;
    d.azimuth = m_azg;
    d.third = m_spare;
    return d;
}

std::ostream& CLocalGrid::Describe(std::ostream& out) const
{
    if (m_projection)
        m_projection->Describe(out);
    out << "Local Grid:           " << GetName() << '\n';
    out << "Local Easting:        " << m_LE << '\n';
    out << "Local Northing:       " << m_LN << '\n';
    out << "Local height:         " << m_LH << '\n';
    out << "Global Easting:       " << m_GE << '\n';
    out << "Global Northing:      " << m_GN << '\n';
    out << "Global height:        " << m_GH << '\n';
    out << "Scale Easting:        " << m_sE << '\n';
    out << "Scale Northing:       " << m_sN << '\n';
    out << "Scale height:         " << m_sH << '\n';
    out << "Rotation angle:       " << SignedDmsText(m_rot) << '\n';
    return out;
}
