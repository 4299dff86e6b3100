#pragma once

// American polyconic projection (EPSG method 9818).
//
// Method: IOGP Publication 373-7-2 (EPSG Guidance Note 7-2) and J. P. Snyder, USGS PP 1395,
// eqs. 18-2 to 18-26: each parallel the arc of its tangent cone, L = (lambda - lambda0) sin phi,
// r = nu cot phi; the inverse by Newton's method on the latitude (at most 20 steps).
// Departures: the meridian arc is the series in the third flattening (MeridianSeries.h); every
// longitude maps (no refusal at 90 degrees and no reflection beyond it: the projection has no
// singularity there), and the inverse takes L by the two-argument arctangent; on the central
// meridian the inverse is the footpoint latitude (at the pole Newton's root is double).
// Units: radians and metres in, grid in the ellipsoid's linear unit out.
// Accuracy: 0.1 mm against PROJ poly, inverse 1e-10 rad (Polyconic.AgreesWithProj).
// Domain: every geographic point; a grid point whose Newton iteration does not converge in 20
// steps is undefined.

#include "geodesy-lib/projections/MeridianSeries.h"
#include "geodesy-lib/projections/ProjectionPair.h"

namespace Zel::geo2 {

class american_polyconic : public computed_projection {
public:
    american_polyconic();
    american_polyconic(const datum_ellipsoid& ellipsoid, const coordinate_pair& origin,
                       const coordinate_pair& false_origin, double scale_factor);
    american_polyconic(const american_polyconic&) = default;

    bool project(const point3d& in, point3d& out) const noexcept override;
    bool unproject(const point3d& in, point3d& out) const noexcept override;
    std::unique_ptr<transform> clone() const override;
    std::unique_ptr<transform> inverse() const override;
    int method_code() const override { return 9818; }
    std::string method_name() const override { return "Polyconic"; }
    std::uint32_t type_code() const override { return four_cc("fapc"); }
    bool is_conformal() const override { return false; }

    void update() override;
    bool needs_refresh(int) const override { return true; }

protected:
    bool derivatives(const point3d& p, grid_derivatives& d) const noexcept override;

private:
    meridian_series arcs;
    // The same in units of the semi-major axis (the inverse's Newton steps).
    meridian_series unit_arcs;
    double origin_arc = 0.0;
    bool usable = false;
};

class reverse_american_polyconic final
    : public reverse_projection<reverse_american_polyconic, american_polyconic, four_cc("rapc")> {
public:
    using reverse_projection::reverse_projection;
};

}  // namespace Zel::geo2
