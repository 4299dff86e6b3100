#pragma once

// New Zealand Map Grid (EPSG method 9811).
//
// Method: IOGP Publication 373-7-2 (EPSG Guidance Note 7-2) and LINZ, "New Zealand Map Grid"
// (W. I. Reilly, 1973): a power series of the latitude difference gives the isometric latitude,
// then a complex polynomial of degree 6 the grid; the inverse takes a first estimate from the
// reverse polynomial and refines it by Newton's method.
// Departures: Newton's method runs until the step is below 1e-14 (at most 10 steps), not exactly
// two steps.
// The grid is scaled by the method's semi-major axis of 6378388 m (International 1924) whatever
// ellipsoid the datum has, as the method defines it; the inverse's longitude lies in [-pi, pi].
// Units: radians and metres in, grid in metres out.
// Accuracy: 0.1 mm against PROJ nzmg, inverse 1e-10 rad over New Zealand (NewZealandMapGrid.*).
// Domain: the series serve New Zealand; far from it they lose accuracy without a signal.

#include "geodesy-lib/projections/ProjectionPair.h"

namespace Zel::geo2 {

class new_zealand_map_grid : public computed_projection {
public:
    new_zealand_map_grid() = default;
    new_zealand_map_grid(const datum_ellipsoid& ellipsoid, const coordinate_pair& origin,
                         const coordinate_pair& false_origin, double scale_factor);
    new_zealand_map_grid(const new_zealand_map_grid&) = default;

    bool project(const point3d& in, point3d& out) const noexcept override;
    bool unproject(const point3d& in, point3d& out) const noexcept override;
    std::unique_ptr<transform> clone() const override;
    std::unique_ptr<transform> inverse() const override;
    int method_code() const override { return 9811; }
    std::string method_name() const override { return "New Zealand Map Grid"; }
    std::uint32_t type_code() const override { return four_cc("fnzm"); }
    bool is_conformal() const override { return true; }
    void update() override {}
    bool needs_refresh(int) const override { return false; }

protected:
    bool derivatives(const point3d& p, grid_derivatives& d) const noexcept override;
};

class reverse_new_zealand_map_grid final
    : public reverse_projection<reverse_new_zealand_map_grid, new_zealand_map_grid, four_cc("rnzm")> {
public:
    using reverse_projection::reverse_projection;
};

}  // namespace Zel::geo2
