#pragma once

// Small geodetic formulas shared by the projections: UTM zones, the Lambert and Mercator
// quantities t and m, and the convergence and scale of a forward projection along a line.
//
// Method: t and m as in J. P. Snyder, "Map Projections: A Working Manual" (USGS Professional
// Paper 1395, 1987, eqs. 15-9 and 14-15); line convergence as the geodesic azimuth less the grid
// bearing of the chord, line scale as the chord over the geodesic length.
// Units: angles in radians unless a name says degrees; lengths in metres.
// Domain: two distinct points where the projection is defined (a point's own convergence and
// scale come from the projection, MapProjection.h).

#include "geodesy-lib/operations/Point3d.h"

#include <utility>

namespace Zel::geo2 {

class ellipsoid;
class transform;

// x - 2 pi when x > pi, x + 2 pi when x < -pi (one step).
inline double wrap_longitude(double x)
{
    constexpr double pi = 3.141592653589793;
    return x > pi ? x - 2 * pi : (x < -pi ? x + 2 * pi : x);
}

// The same with the bound pi + 1e-8.
inline double wrap_longitude_tolerant(double x)
{
    constexpr double bound = 3.141592663589793;
    constexpr double two_pi = 6.283185307179586;
    return x > bound ? x - two_pi : (x < -bound ? x + two_pi : x);
}
// UTM zone 1 to 60 of a longitude in degrees; 0 outside [-180, 360] or, when strict, off a
// zone's central meridian.
int utm_zone_from_longitude(double longitude_degrees, bool strict);
// Central meridian in degrees of zones 1 to 60; 0 otherwise.
double central_meridian_of_zone(int zone);
double compute_t(double latitude, double e);
double latitude_iteration_step(double latitude, double e, double t);
double compute_m(double latitude, double e);
double auxiliary_angle(double a, double b, double c);
// The latitude whose compute_m equals m, signed like the reference latitude.
double latitude_from_scale(double m, double e, double reference_latitude);

// Convergence and scale of a forward map projection (geographic radians to grid) along the line
// between two distinct points.
double grid_convergence_between(const transform& projection, const point3d& p1, const point3d& p2, const ellipsoid& e);
double scale_between(const transform& projection, const point3d& p1, const point3d& p2, const ellipsoid& e);

// 4x4 row-major covariance rotations.
void rotate_covariance_to_local(const point3d& position, double q[16]);
void rotate_covariance_about_vertical(double angle, double q[16]);

}  // namespace Zel::geo2
