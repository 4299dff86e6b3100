// CDatumTrafo's geodesics: the direct and inverse problems on a datum's
// ellipsoid and between grid points, local-level and grid differences.
#include "geodesy/DatumTrafo.h"

#include <cmath>

#include "geodesy/ClassicFormulas.h"
#include "geodesy/EllipsoidFormulas.h"
#include "geodesy/ClassicPoints.h"

namespace {

// One tolerance serves both solvers, so a point laid out by the direct problem and measured back
// by the inverse one is solved to the same limit.
constexpr double kGeodesicTolerance = 1.5696105811844187e-14;

}  // namespace

// Scales the angles to radians, solves, and scales the three resulting angles back into the
// caller's unit. The distance is passed on unscaled, so it must be in the unit of the ellipsoid.
// Without a built datum the outputs keep their old values.
bool CDatumTrafo::GeodesicDirect(double latitude, double longitude, double azimuth, double distance, double& latitude2,
                                 double& longitude2, double& backAzimuth, int datum, bool radians) const
{
    const CEllipsoid* ellipsoid = BuiltEllipsoid(datum);
    if (!ellipsoid)
        return false;
    // Multiplying by f leads to radians and dividing by it leads back; for callers already in
    // radians both steps multiply or divide by 1.
    const double f = radians ? 1.0 : kDegree;
    SolveGeodesicDirect(*ellipsoid, latitude * f, longitude * f, azimuth * f, distance, kGeodesicTolerance, latitude2,
                        longitude2, backAzimuth);
    latitude2 /= f;
    longitude2 /= f;
    backAzimuth /= f;
    return true;
}

bool CDatumTrafo::GeodesicInverse(double latitude1, double longitude1, double latitude2, double longitude2,
                                  double& distance, double& azimuth, double& backAzimuth, int datum, bool radians) const
{
    const CEllipsoid* ellipsoid = BuiltEllipsoid(datum);
    if (!ellipsoid)
        return false;
    const double f = radians ? 1.0 : kDegree;
    SolveGeodesicInverse(*ellipsoid, latitude1 * f, longitude1 * f, latitude2 * f, longitude2 * f, kGeodesicTolerance,
                         distance, azimuth, backAzimuth);
    azimuth /= f;
    backAzimuth /= f;
    return true;
}

// Goes from grid to latitude and longitude, along the geodesic, and back to grid. Azimuth and
// distance are therefore those of the ellipsoid: neither convergence nor scale factor is applied
// to them.
bool CDatumTrafo::GridDirect(const ClassicPoint& grid, double azimuth, double distance, ClassicPoint& result, int datum,
                             bool radians) const
{
    ClassicPoint g = grid;
    if (!ConvertPoint(g, CoordinateKind::kGrid, CoordinateKind::kGeographic, datum, datum, true))
        return false;
    double latitude = 0.0, longitude = 0.0, back = 0.0;
    if (!GeodesicDirect(g.first, g.second, radians ? azimuth : azimuth * kDegree, distance, latitude, longitude, back,
                        datum, true))
        return false;
    ClassicPoint out{latitude, longitude, grid.third};
    if (!ConvertPoint(out, CoordinateKind::kGeographic, CoordinateKind::kGrid, datum, datum, true))
        return false;
    // The conversions may have changed the height, so the start point's own value is put back.
    // `result` is written last, which leaves it untouched on failure and lets it be the same
    // object as `grid`.
    out.third = grid.third;
    result = out;
    return true;
}

bool CDatumTrafo::GridInverse(const ClassicPoint& grid1, const ClassicPoint& grid2, double& distance, double& azimuth,
                              int datum, bool radians) const
{
    ClassicPoint a = grid1, b = grid2;
    if (!ConvertPoint(a, CoordinateKind::kGrid, CoordinateKind::kGeographic, datum, datum, true) ||
        !ConvertPoint(b, CoordinateKind::kGrid, CoordinateKind::kGeographic, datum, datum, true))
        return false;
    double back = 0.0;
    if (!GeodesicInverse(a.first, a.second, b.first, b.second, distance, azimuth, back, datum, true))
        return false;
    if (!radians)
        azimuth /= kDegree;
    return true;
}

// Replaces the Cartesian `second` by its east, north and up offsets from `first`, along axes
// erected at `first`. At latitude 0 and longitude 0 east becomes dy, north dz and up dx.
bool CDatumTrafo::LocalLevelDifference(const ClassicPoint& first, ClassicPoint& second, int datum) const
{
    ClassicPoint g = first;
    if (!ConvertPoint(g, CoordinateKind::kCartesian, CoordinateKind::kGeographic, -1, datum, true))
        return false;
    // Taken before the assignments below, because `second` is both input and output.
    const double dx = second.first - first.first, dy = second.second - first.second, dz = second.third - first.third;
    const double sf = std::sin(g.first), cf = std::cos(g.first), sl = std::sin(g.second), cl = std::cos(g.second);
    second.first = -sl * dx + cl * dy;
    second.second = -sf * cl * dx - sf * sl * dy + cf * dz;
    second.third = cf * cl * dx + cf * sl * dy + sf * dz;
    return true;
}

// The part of the earth's rotation about the local vertical: the full rate times the sine of the
// latitude, so at 30 degrees half of it, about 3.646e-05 radians per second. A failed conversion
// gives 0, the same value as a point on the equator.
double CDatumTrafo::EarthRotationVertical(const ClassicPoint& point, int kind, int datum, bool radians) const
{
    constexpr double kOmega = 7.2921151467e-05;  // radians per second
    ClassicPoint g = point;
    if (!ConvertPoint(g, kind, CoordinateKind::kGeographic, datum, datum, radians))
        return 0.0;
    const double latitude = radians ? g.first : g.first * kDegree;
    const double w = kOmega * std::sin(latitude);
    return radians ? w : w / kDegree;
}

// Both points are converted before `second` is overwritten, so a failure leaves it as it was. Grid
// points (100, 200, 10) and (103, 204, 12) give (3, 4, 2).
bool CDatumTrafo::GridDifference(const ClassicPoint& first, ClassicPoint& second, int kind, int datum,
                                 bool radians) const
{
    const int gridKind = kind == CoordinateKind::kMapGrid ? kind : CoordinateKind::kGrid;
    ClassicPoint a = first, b = second;
    if (!ConvertPoint(a, kind, gridKind, -1, datum, radians) || !ConvertPoint(b, kind, gridKind, -1, datum, radians))
        return false;
    second = {b.first - a.first, b.second - a.second, b.third - a.third};
    return true;
}

// Plane distance without the height difference: an offset of (3, 4, 2) gives 5. A result of 0 can
// mean equal positions or a failed conversion.
double CDatumTrafo::GridDistance(const ClassicPoint& first, const ClassicPoint& second, int kind, int datum,
                                 bool radians) const
{
    ClassicPoint d = second;
    return GridDifference(first, d, kind, datum, radians) ? std::hypot(d.first, d.second) : 0.0;
}
