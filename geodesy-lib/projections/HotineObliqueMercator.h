#pragma once

// Hotine oblique Mercator projection: variant A (EPSG method 9812), variant B (9815) and the
// Swiss oblique cylindrical form (9814, variant B with an azimuth of 90 degrees).
//
// Method: IOGP Publication 373-7-2 (EPSG Guidance Note 7-2), Hotine oblique Mercator: the
// ellipsoid onto the "aposphere" (constants B, D, F, H, gamma0, lambda0), then a Mercator
// projection about the initial line; (u, v) rotated by the rectified grid angle.
// Departures: Q = H / t^B is computed as exp(w) with w = ln H + B psi, psi the isometric
// latitude from the conformal latitude series (IsometricLatitude.h), so the poles need no clamp
// and the inverse no iteration; an azimuth of +-90 degrees gives asin(G tan gamma0) = +-pi/2
// exactly.
// Units: radians and metres in, grid in the ellipsoid's linear unit out.
// Accuracy: 0.1 mm against PROJ omerc, inverse 1e-10 rad (HotineObliqueMercator.AgreesWithProj).
// Domain: points 90 degrees from the initial line (U = +-1) are undefined.

#include "geodesy-lib/projections/EllipsoidMaths.h"
#include "geodesy-lib/projections/ProjectionPair.h"

namespace Zel::geo2 {

class hotine_oblique_mercator : public computed_projection {
public:
    struct variant_b_t {
        explicit variant_b_t() = default;
    };
    static constexpr variant_b_t variant_b{};

    hotine_oblique_mercator();
    // Variant A: grid coordinates from the natural origin.
    hotine_oblique_mercator(const datum_ellipsoid& ellipsoid, const coordinate_pair& centre,
                            const coordinate_pair& false_origin, double scale_factor, double azimuth,
                            double rectified_grid_angle);
    // Variant B (the Swiss form for an azimuth of 90 degrees): from the projection centre.
    hotine_oblique_mercator(const datum_ellipsoid& ellipsoid, variant_b_t, const coordinate_pair& centre,
                            const coordinate_pair& false_origin, double scale_factor, double azimuth,
                            double rectified_grid_angle);
    hotine_oblique_mercator(const hotine_oblique_mercator&) = default;

    bool project(const point3d& in, point3d& out) const noexcept override;
    bool unproject(const point3d& in, point3d& out) const noexcept override;
    std::unique_ptr<transform> clone() const override;
    std::unique_ptr<transform> inverse() const override;
    int method_code() const override;
    std::string method_name() const override;
    std::uint32_t type_code() const override { return four_cc("fhom"); }
    bool is_conformal() const override { return true; }
    // The one scale of a conformal map: k both times (h equals it to rounding).
    std::pair<double, double> point_scale(const point3d& p) const override;

    // Adds: the centre off the poles; the initial line's azimuth is reachable from the centre.
    std::string problem() const override;
    void update() override;
    bool needs_refresh(int) const override { return true; }

    double get_centre_u() const { return centre_u; }

protected:
    bool derivatives(const point3d& p, grid_derivatives& d) const noexcept override;

private:
    void set_up(int variant_code, double azimuth_angle, double grid_angle);

    double centre_radius = 0.0;
    double b_constant = 1.0;
    double log_h = 0.0;
    double sin_gamma0 = 0.0, cos_gamma0 = 1.0;
    double sin_gamma_c = 0.0, cos_gamma_c = 1.0;
    double centre_u = 0.0;
    double natural_origin_longitude = 0.0;
    bool usable = false;
    latitude_series latitudes;
};

class reverse_hotine_oblique_mercator
    : public reverse_projection<reverse_hotine_oblique_mercator, hotine_oblique_mercator, four_cc("rhom")> {
public:
    using reverse_projection::reverse_projection;
};

}  // namespace Zel::geo2
