#pragma once

// The base of the map projections and the spherical helpers they share.
//
// Method: great circles by the haversine and the spherical direct formula, rhumb lines through the
// isometric latitude (on the sphere of a given radius). Point convergence and scale from the
// Jacobian of the projection's own forward formulas by (lambda, phi) (GridDual.h): the
// convergence gamma = -atan2(dE/dphi, dN/dphi) (the grid bearing of the meridian, negated), the
// scale along the meridian h = |d(E, N)/dphi| / M and along the parallel
// k = |d(E, N)/dlambda| / (N cos phi), M and N the radii of curvature; line convergence and scale
// by the geodesic between two points (GeodeticHelpers.h).
// Units: angles in radians, lengths in metres; azimuths clockwise from north in [0, 2 pi).
// Accuracy: great circle and rhumb line round trips to 1e-6 m and 1e-12 rad
// (Sphere.GreatCirclesAndRhumbLines); convergence within 1e-9 degrees and scales within 1e-9
// relative of GeographicLib and PROJ (ProjectionFactors.*).
// Domain: rhumb lines within pole_limit of the poles fall back to great circles.

#include "geodesy-lib/definitions/DatumSphere.h"
#include "geodesy-lib/definitions/ProjectionItem.h"
#include "geodesy-lib/operations/Transform.h"
#include "geodesy-lib/projections/GridDual.h"
#include "geodesy-lib/projections/SphereMaths.h"

#include <memory>
#include <string>
#include <utility>

namespace Zel::geo2 {

// Partial derivatives of a projection's grid coordinates by longitude and latitude (per radian).
struct grid_derivatives {
    double east_by_longitude = 0.0;
    double north_by_longitude = 0.0;
    double east_by_latitude = 0.0;
    double north_by_latitude = 0.0;
};

// Base of every map projection: a transform that is also a projection definition. The forward
// class maps geographic (lon, lat, h) in radians to (E, N, h); its reverse_ twin maps back.
class map_projection : public transform, public projection_item {
public:
    map_projection(const map_projection&) = default;

    std::string method_name() const override { return method_item::method_name(); }

    virtual double line_convergence(const point3d& p1, const point3d& p2) const;
    // From derivatives(); 0 for a projection whose kinds are neither direction.
    virtual double convergence(const point3d& p) const;
    // (scale along the parallel k, scale along the meridian h), from derivatives(); both h at the
    // poles; (1, 1) for a projection whose kinds are neither direction.
    virtual std::pair<double, double> point_scale(const point3d& p) const;
    virtual double line_scale(const point3d& p1, const point3d& p2) const;
    virtual bool is_conformal() const = 0;
    virtual bool is_utm() const { return false; }
    virtual bool is_ups() const { return false; }

    // A clone typed as a map projection.
    std::unique_ptr<map_projection> clone_projection() const;

protected:
    map_projection() = default;
    map_projection(const datum_ellipsoid& ellipsoid, const coordinate_pair& origin, const coordinate_pair& false_origin,
                   double scale_factor);
    // On a spherical datum ellipsoid with the sphere's name and radius.
    map_projection(const datum_sphere& sphere, const coordinate_pair& origin, const coordinate_pair& false_origin,
                   double scale_factor);

    point3d apply_scale_factors(const point3d& p, bool reverse) const
    {
        const double* k = reverse ? inverse_axis_scales : axis_scales;
        return point3d{p.x * k[0], p.y * k[1], p.z * k[2]};
    }
    point3d apply_false_origin(const point3d& p, bool reverse) const
    {
        return reverse ? point3d{p.x - false_origin.first, p.y - false_origin.second, p.z}
                       : point3d{p.x + false_origin.first, p.y + false_origin.second, p.z};
    }

    // The Jacobian of the forward grid at a geographic position, axis scales included; false
    // where the forward is undefined or the method gives none (the queries then throw).
    virtual bool derivatives(const point3d& p, grid_derivatives& d) const noexcept;
    // The derivatives of grid coordinates computed as duals, through the axis scales.
    bool set_derivatives(const grid_dual& x, const grid_dual& y, grid_derivatives& d) const noexcept;

private:
    // The forward projection for the line queries, or null for other kinds.
    const transform* forward_projection(std::unique_ptr<transform>& holder) const;
};

}  // namespace Zel::geo2
