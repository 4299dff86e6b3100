#pragma once

// Oblique stereographic projection (EPSG method 9809).
//
// Method: IOGP Publication 373-7-2 (EPSG Guidance Note 7-2), oblique and equatorial
// stereographic: the ellipsoid conformally onto the Gauss sphere of radius sqrt(M0 N0) at the
// latitude of origin (exponent n, constant K), then the spherical stereographic projection.
// Departures: the isometric latitude comes from the conformal latitude series
// (IsometricLatitude.h), so no step iterates; the inverse takes the spherical longitude by the
// two-argument arctangent (points beyond 90 degrees of the origin come back in their quadrant)
// and takes the latitude from tan chi (cos chi from its own components, exact beside a pole). At
// a latitude of origin of +-90 degrees the constant is its limit e atanh(e) (K = ((1 + e) /
// (1 - e))^(e / 2)), which makes the method the polar stereographic with the scale factor at the
// pole, as in PROJ.
// Units: radians and metres in, grid in the ellipsoid's linear unit out.
// Accuracy: 0.1 mm against PROJ sterea, inverse 1e-10 rad (ObliqueStereographic.AgreesWithProj).
// Domain: all but the point antipodal to the origin. An ellipsoid on which the Gauss sphere's
// constant overflows (an eccentricity close to 1, as a = 9999 m, b = 0.9 m) is a problem of the
// definition, as PROJ cannot form it either.

#include "geodesy-lib/projections/EllipsoidMaths.h"
#include "geodesy-lib/projections/ProjectionPair.h"

namespace Zel::geo2 {

class stereographic : public computed_projection {
public:
    stereographic();
    stereographic(const datum_ellipsoid& ellipsoid, const coordinate_pair& origin, const coordinate_pair& false_origin,
                  double scale_factor);
    stereographic(const stereographic&) = default;

    bool project(const point3d& in, point3d& out) const noexcept override;
    bool unproject(const point3d& in, point3d& out) const noexcept override;
    std::unique_ptr<transform> clone() const override;
    std::unique_ptr<transform> inverse() const override;
    int method_code() const override { return 9809; }
    std::string method_name() const override { return "Oblique Stereographic"; }
    std::uint32_t type_code() const override { return four_cc("fost"); }
    bool is_conformal() const override { return true; }
    double convergence(const point3d& p) const override;
    std::pair<double, double> point_scale(const point3d& p) const override;

    void update() override;
    bool needs_refresh(int) const override { return true; }
    // Besides the common checks: a conformal sphere whose constant K = exp(constant) overflows
    // (an ellipsoid of eccentricity close to 1).
    std::string problem() const override;

    double get_sphere_radius() const { return double_radius / 2; }
    double get_exponent() const { return exponent; }

protected:
    bool derivatives(const point3d& p, grid_derivatives& d) const noexcept override;

private:
    // Spherical (sin chi, cos chi) of a geodetic latitude.
    void to_sphere(double latitude, double& sin_chi, double& cos_chi) const noexcept;

    double double_radius = 0.0;
    double exponent = 1.0;
    double constant = 0.0;
    double sin_chi0 = 0.0;
    double cos_chi0 = 1.0;
    bool usable = false;
    latitude_series latitudes;
};

class reverse_stereographic : public reverse_projection<reverse_stereographic, stereographic, four_cc("rost")> {
public:
    using reverse_projection::reverse_projection;
};

}  // namespace Zel::geo2
