#pragma once

// Tangent plane (method code 9995): local east, north and up about an origin on the ellipsoid,
// less a false origin, turned by an azimuth and scaled.
//
// Method: geographic to geocentric (Geocentric.h), the difference from the origin's geocentric
// position turned into (e, n, u) by the rotation of the origin's longitude and latitude; then
// x = k0 (cos a (e - FE) - sin a (n - FN)), y = k0 (sin a (e - FE) + cos a (n - FN)), z = k0 u.
// The false origin is subtracted (the origin maps to (-FE, -FN)), as stored set-ups expect.
// The scale-dividing form (scale_divides) takes the point at k0 times its height and divides
// x, y and z by k0 instead, as the classic set-ups compute the plane.
// Units: radians and metres in, metres out.
// Accuracy: 0.1 mm against PROJ cart + topocentric (TangentPlane.AgreesWithProj); the inverse
// within the geocentric conversion's tolerance.
// Domain: every geographic point.

#include "geodesy-lib/operations/Geocentric.h"
#include "geodesy-lib/projections/ProjectionPair.h"

namespace Zel::geo2 {

// How the scale factor k0 enters.
enum class tangent_scale : int {
    multiplies = 0,  // (x, y, z) = k0 (e', n', u)
    divides = 1,     // (x, y, z) = (e', n', u) / k0 of the point at k0 times its height
};

class tangent_plane : public computed_projection {
public:
    tangent_plane();
    tangent_plane(const datum_ellipsoid& ellipsoid, const coordinate_pair& origin, const coordinate_pair& false_origin,
                  double scale_factor, double origin_height, double azimuth,
                  tangent_scale scale_kind = tangent_scale::multiplies);
    tangent_plane(const tangent_plane&) = default;

    bool project(const point3d& in, point3d& out) const noexcept override;
    bool unproject(const point3d& in, point3d& out) const noexcept override;
    std::unique_ptr<transform> clone() const override;
    std::unique_ptr<transform> inverse() const override;
    int method_code() const override { return 9995; }
    std::string method_name() const override { return "Tangent Plane"; }
    std::uint32_t type_code() const override { return four_cc("ftan"); }
    bool is_conformal() const override { return true; }
    // The azimuth (kept as parameter 15), whatever the positions.
    double convergence(const point3d&) const override { return rectified_grid_angle; }
    double line_convergence(const point3d&, const point3d&) const override { return rectified_grid_angle; }
    // The scale factor, whatever the positions.
    double line_scale(const point3d&, const point3d&) const override { return scale_factor; }

    // Every parameter, the false origin included, takes effect at once.
    void update() override;
    bool needs_refresh(int) const override { return true; }

protected:
    bool derivatives(const point3d& p, grid_derivatives& d) const noexcept override;

private:
    geographic_to_geocentric to_geocentric;
    geocentric_to_geographic to_geographic;
    point3d origin_geocentric{};
    double rotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};  // geocentric difference to (e, n, u)
    double sin_azimuth = 0.0, cos_azimuth = 1.0;
    tangent_scale scale_kind = tangent_scale::multiplies;
};

class reverse_tangent_plane : public reverse_projection<reverse_tangent_plane, tangent_plane, four_cc("rtan")> {
public:
    using reverse_projection::reverse_projection;
};

}  // namespace Zel::geo2
