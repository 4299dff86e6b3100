#pragma once

// Cassini-Soldner projection (EPSG method 9806).
//
// Method: IOGP Publication 373-7-2 (EPSG Guidance Note 7-2) and J. P. Snyder, USGS PP 1395,
// eqs. 13-5 to 13-12: series in A = (lambda - lambda0) cos phi to the fifth order, the inverse
// from the footpoint latitude.
// Departures: the meridian arc and the footpoint latitude are series in the third flattening to
// n^5 (MeridianSeries.h); the inverse series result is corrected by Newton steps against the
// forward with the series' own partial derivatives (one within a few degrees of the central
// meridian), so that forward and inverse agree to 1e-9 degrees; far from it, Newton steps with the forward's exact derivatives
// make the inverse that of the forward to 1 nm.
// Units: radians and metres in, grid in the ellipsoid's linear unit out.
// Accuracy: 0.1 mm against PROJ cass within 3 degrees of the central meridian, inverse 1e-10 rad
// (Cassini.AgreesWithProj), and 5 um (the same series) within 84 degrees; the series lose
// accuracy against the geodesic definition further out, and fold (the easting stops growing along
// the parallel) from 84.6 degrees at 60 degrees of latitude.
// Domain: a longitude difference within 1e-8 of +-90 degrees is undefined; beyond it the point
// is reflected over the pole.

#include "geodesy-lib/projections/MeridianSeries.h"
#include "geodesy-lib/projections/ProjectionPair.h"

namespace Zel::geo2 {

class cassini_soldner : public computed_projection {
public:
    cassini_soldner();
    cassini_soldner(const datum_ellipsoid& ellipsoid, const coordinate_pair& origin,
                    const coordinate_pair& false_origin, double scale_factor);
    cassini_soldner(const cassini_soldner&) = default;

    bool project(const point3d& in, point3d& out) const noexcept override;
    bool unproject(const point3d& in, point3d& out) const noexcept override;
    std::unique_ptr<transform> clone() const override;
    std::unique_ptr<transform> inverse() const override;
    int method_code() const override { return 9806; }
    std::string method_name() const override { return "Cassini Soldner"; }
    std::uint32_t type_code() const override { return four_cc("fcas"); }
    bool is_conformal() const override { return false; }

    void update() override;
    bool needs_refresh(int) const override { return true; }

protected:
    bool derivatives(const point3d& p, grid_derivatives& d) const noexcept override;

private:
    meridian_series arcs;
    double origin_arc = 0.0;
    // Plane x and y (no false origin, no axis scales) of a longitude difference and a latitude
    // within 90 deg of the central meridian, with the latitude's sine, cosine and prime-vertical
    // radius of curvature.
    template <class T>
    void plane(const T& dl, const T& phi, const T& s, const T& c, const T& nu, T& x, T& y) const noexcept;
    // plane's x and its y less the meridian arc.
    template <class T>
    void departures(const T& dl, const T& s, const T& c, const T& nu, T& x, T& y) const noexcept;
    // The longitude difference and latitude folded within 90 deg of the central meridian.
    template <class T>
    bool fold(const point3d& in, T& dl, T& phi) const noexcept;
    bool usable = false;
};

class reverse_cassini_soldner final
    : public reverse_projection<reverse_cassini_soldner, cassini_soldner, four_cc("rcas")> {
public:
    using reverse_projection::reverse_projection;
};

}  // namespace Zel::geo2
