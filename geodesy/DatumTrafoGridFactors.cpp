// CDatumTrafo's grid factors: convergence and scale factors at a point of the
// grid of a datum, and the UTM zone of the projection.
#include "geodesy/DatumTrafo.h"

#include <cmath>

#include "geodesy/ClassicPoints.h"

// Converts in place and leaves the angles in radians whatever unit the caller uses, since the
// projections are fed radians. The height is not scaled. Callers pass a copy, so their own point
// survives.
bool CDatumTrafo::ToGeographicRadians(ClassicPoint& point, int fromKind, int source, int target, bool radians) const
{
    if (!ConvertPoint(point, fromKind, CoordinateKind::kGeographic, source, target, radians))
        return false;
    if (!radians) {
        point.first *= kDegree;
        point.second *= kDegree;
    }
    return true;
}

// Stores the convergence in the target slot for GetConvergence to read later. The scale factors in
// that slot are left alone, unlike in ComputeGridFactors.
bool CDatumTrafo::ComputeConvergence(const ClassicPoint& point, int fromKind, int gridKind, int source, int target,
                                     bool radians)
{
    if (!m_valid || !IsBuilt(m_primary))
        return false;
    const int t = ResolveDatum(target);
    ClassicPoint g = point;
    if (!ToGeographicRadians(g, fromKind, source, target, radians))
        return false;
    // Kind 9 is passed on as it is; any other value is treated as kind 1.
    const CProjection* projection = KindProjection(t, gridKind == 9 ? 9 : 1);
    if (!projection)
        return false;
    CGeographicPoint geographic(m_ellipsoids[static_cast<std::size_t>(t)].get());
    geographic.latitude = g.first;
    geographic.longitude = g.second;
    geographic.height = g.third;
    m_factors[static_cast<std::size_t>(t)].convergence = projection->GetConvergence(geographic);
    return true;
}

// Fills the target slot's east and north scale factors and its convergence, which the getters then
// return until they are computed again or cleared.
bool CDatumTrafo::ComputeGridFactors(const ClassicPoint& point, int fromKind, int gridKind, int source, int target,
                                     bool radians)
{
    if (!m_valid || !IsBuilt(m_primary))
        return false;
    // Clearing both selected slots before anything else can fail keeps the getters from returning
    // the factors of an earlier point for them.
    for (int slot : {m_primary, m_secondary})
        m_factors[static_cast<std::size_t>(slot)] = GridFactors{};
    const int t = ResolveDatum(target);
    const int kind = gridKind == 9 ? 9 : 1;
    ClassicPoint g = point;
    if (!ToGeographicRadians(g, fromKind, source, target, radians))
        return false;
    const CProjection* projection = KindProjection(t, kind);
    if (!projection || IsGeographicGrid())
        return false;
    CGeographicPoint geographic(m_ellipsoids[static_cast<std::size_t>(t)].get());
    geographic.latitude = g.first;
    geographic.longitude = g.second;
    geographic.height = g.third;
    CGridPoint grid;
    // Starting from NaN lets the check below also catch a Forward that writes no result.
    grid.easting = grid.northing = std::nan("");
    projection->Forward(geographic, grid);
    if (!std::isfinite(grid.easting) || !std::isfinite(grid.northing))
        return false;
    GridFactors& f = m_factors[static_cast<std::size_t>(t)];
    // A conformal projection's scale is the same in every direction; any other's differs along the
    // two grid axes, so those are measured.
    if (projection->HasAnalyticScale() && projection->IsConformal()) {
        f.east = f.north = projection->GetPointScaleFactor(geographic);
    } else {
        constexpr double d = 100.0;  // metres: the projections work in metres
        // Scale of a line centred on the point, reaching d to either side. With an easting of
        // 155000, the east line runs from 154900 to 155100 at constant northing.
        const auto ratio = [&](double de, double dn) {
            CGridPoint a = grid, b = grid;
            a.easting -= de;
            a.northing -= dn;
            b.easting += de;
            b.northing += dn;
            return projection->GetLineScaleFactor(a, b);
        };
        f.east = ratio(d, 0.0);
        f.north = ratio(0.0, d);
    }
    // A factor that is not finite or is practically zero would spoil later divisions or products,
    // so it becomes the neutral 1. A value of 0.0005 is replaced, 0.9996 is kept.
    if (!std::isfinite(f.east) || std::fabs(f.east) < 0.001)
        f.east = 1.0;
    if (!std::isfinite(f.north) || std::fabs(f.north) < 0.001)
        f.north = 1.0;
    f.convergence = projection->GetConvergence(geographic);
    return true;
}

// Computes and reads back in one call, so the stored factors change as well. Failure gives the
// neutral factor 1.
double CDatumTrafo::ComputeScaleFactor(const ClassicPoint& point, int fromKind, int gridKind, int source, int target,
                                       bool radians)
{
    if (!ComputeGridFactors(point, fromKind, gridKind, source, target, radians))
        return 1.0;
    return GetScaleFactor(target);
}

// Returns the stored value and computes nothing: ComputeConvergence or ComputeGridFactors must
// have run for this datum. Storage is in radians, hence the division for degrees.
double CDatumTrafo::GetConvergence(int datum, bool radians) const
{
    const int slot = ResolveDatum(datum);
    if (!IsBuilt(slot))
        return 0.0;
    const double c = m_factors[static_cast<std::size_t>(slot)].convergence;
    return radians ? c : c / kDegree;
}

// One factor for both axes: equal values are returned without rounding, others as their root mean
// square. East 1.0004 and north 0.9996 give about 1.00000008.
double CDatumTrafo::GetScaleFactor(int datum) const
{
    const int slot = ResolveDatum(datum);
    if (!IsBuilt(slot))
        return 1.0;
    const GridFactors& f = m_factors[static_cast<std::size_t>(slot)];
    return f.east == f.north ? f.east : std::sqrt((f.east * f.east + f.north * f.north) / 2.0);
}

double CDatumTrafo::GetScaleFactorEast(int datum) const
{
    const int slot = ResolveDatum(datum);
    return IsBuilt(slot) ? m_factors[static_cast<std::size_t>(slot)].east : 1.0;
}

double CDatumTrafo::GetScaleFactorNorth(int datum) const
{
    const int slot = ResolveDatum(datum);
    return IsBuilt(slot) ? m_factors[static_cast<std::size_t>(slot)].north : 1.0;
}

// Radius of the sphere with the same surface area as the ellipsoid with semi-axes a and b.
double AuthalicRadius(double a, double b)
{
    // Distance from the centre to a focus. It is 0 when a equals b, and the formula below would
    // then divide by zero.
    const double c = std::sqrt(a * a - b * b);
    if (c <= 0.0)
        return a;  // a sphere
    return std::sqrt((a * a + (b * b * a / c) * std::log((a + c) / b)) / 2.0);
}

double RootMeanSquare(double x, double y) { return std::sqrt((x * x + y * y) / 2.0); }

// The result tells more than success: for a local grid the zone of the wrapped projection is still
// filled in, but the return value is false. In the other false cases the zone is 0.
bool CDatumTrafo::GetUtmZone(std::int32_t& zone) const
{
    zone = 0;
    const CProjection* projection = IsBuilt(m_primary) ? SlotProjection(m_primary) : nullptr;
    if (!projection || (m_projectionType != 1 && m_projectionType != 2))
        return false;
    const bool local = projection->IsLocalGrid();
    // The cast relies on IsLocalGrid being true for CLocalGrid objects only. Wrapped may give
    // null, which the next test catches.
    if (local)
        projection = static_cast<const CLocalGrid*>(projection)->Wrapped();
    if (projection)
        zone = projection->GetZone();
    return !local;
}
