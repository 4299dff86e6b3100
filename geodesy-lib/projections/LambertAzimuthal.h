#pragma once

// Lambert azimuthal equal-area projection (EPSG method 9820), oblique and polar aspects.
//
// Method: IOGP Publication 373-7-2 (EPSG Guidance Note 7-2) and J. P. Snyder, USGS PP 1395,
// eqs. 24-1 to 24-29: authalic latitude beta = asin(q / qP), authalic radius Rq, the factor D
// that keeps the scale along the parallel of origin; the inverse takes the latitude from q by
// Newton's method (AuthalicQ.h).
// Departures: the polar formulas serve only a latitude of origin at a pole (within 1e-10 rad);
// an origin near a pole stays oblique, where the oblique formulas are exact; q comes back from
// the grid without the arc sine of beta.
// Units: radians and metres in, grid in the ellipsoid's linear unit out.
// Accuracy: 0.1 mm against PROJ laea, inverse 1e-10 rad (LambertAzimuthal.AgreesWithProj).
// Domain: all but the point antipodal to the origin (the far pole of a polar aspect, whose image
// is a circle, is refused as PROJ refuses it); grid points beyond the image of the earth are
// undefined. sin beta = q / qP is exactly 1 at the pole, so the pole maps to one point.

#include "geodesy-lib/projections/ProjectionPair.h"

namespace Zel::geo2 {

class lambert_azimuthal_equal_area : public computed_projection {
public:
    enum aspect_t : int { oblique = 0, north_polar = 1, south_polar = 2 };

    lambert_azimuthal_equal_area();
    lambert_azimuthal_equal_area(const datum_ellipsoid& ellipsoid, const coordinate_pair& origin,
                                 const coordinate_pair& false_origin, double scale_factor);
    lambert_azimuthal_equal_area(const lambert_azimuthal_equal_area&) = default;

    bool project(const point3d& in, point3d& out) const noexcept override;
    bool unproject(const point3d& in, point3d& out) const noexcept override;
    std::string unproject_limit(const point3d& in) const override;
    std::unique_ptr<transform> clone() const override;
    std::unique_ptr<transform> inverse() const override;
    int method_code() const override { return 9820; }
    std::string method_name() const override { return "Lambert Azimuthal Equal Area"; }
    std::uint32_t type_code() const override { return four_cc("flea"); }
    bool is_conformal() const override { return false; }

    void update() override;
    bool needs_refresh(int) const override { return true; }

    aspect_t get_aspect() const { return aspect; }
    double get_pole_q() const { return pole_q; }
    double get_authalic_radius() const { return authalic_radius; }
    double get_d_factor() const { return d_factor; }

protected:
    bool derivatives(const point3d& p, grid_derivatives& d) const noexcept override;

private:
    aspect_t aspect = oblique;
    double pole_q = 0.0;
    double authalic_radius = 0.0;
    double sin_beta0 = 0.0;
    double cos_beta0 = 1.0;
    double d_factor = 1.0;
    // Per-point constants of the oblique aspect: 1 / qp, R * D and R / D.
    double inverse_pole_q = 0.0;
    double x_factor = 0.0;
    double y_factor = 0.0;
    bool usable = false;
};

class reverse_lambert_azimuthal_equal_area
    : public reverse_projection<reverse_lambert_azimuthal_equal_area, lambert_azimuthal_equal_area, four_cc("rlea")> {
public:
    using reverse_projection::reverse_projection;
};

}  // namespace Zel::geo2
