#pragma once

// Lambert conic conformal projections: one standard parallel (EPSG 9801), its west-orientated
// form (9826), two standard parallels (9802) and its Belgian (9803) and Michigan (1051) variants.
//
// Method: IOGP Publication 373-7-2 (EPSG Guidance Note 7-2), Lambert conic conformal: cone
// constant n, radius r = a F t^n with t = exp(-psi), psi the isometric latitude.
// Departures: psi comes from the conformal latitude as a sine series in the third flattening
// (IsometricLatitude.h), so the inverse needs no latitude iteration; the convergence is
// n (lambda - lambda0) with the longitude difference in [-pi, pi) for every point (minus the
// Belgian grid rotation), not a folded form.
// Units: geographic (longitude, latitude, height) in radians and metres in, grid (easting,
// northing, height) in the ellipsoid's linear unit out.
// Accuracy: 0.1 mm against PROJ lcc, inverse 1e-10 rad (LambertConic.AgreesWithProj).
// Domain: standard parallels and the latitude of origin off the poles; forward of the pole
// opposite the cone's apex is undefined.

#include "geodesy-lib/projections/EllipsoidMaths.h"
#include "geodesy-lib/projections/ProjectionPair.h"

namespace Zel::geo2 {

class lambert_conic_conformal_base : public computed_projection {
public:
    bool is_conformal() const override { return true; }
    double convergence(const point3d& p) const override;

    bool project(const point3d& in, point3d& out) const noexcept override;
    bool unproject(const point3d& in, point3d& out) const noexcept override;

    double get_cone_constant() const { return cone_constant; }
    double get_false_origin_radius() const { return false_origin_radius; }
    double get_grid_rotation() const { return grid_rotation; }

    bool needs_refresh(int) const override { return true; }

protected:
    lambert_conic_conformal_base() = default;
    lambert_conic_conformal_base(const lambert_conic_conformal_base&) = default;
    using computed_projection::computed_projection;

    bool derivatives(const point3d& p, grid_derivatives& d) const noexcept override;

    // Derives rF, n and aF from the cone constant and the reference parallel (psi1, m1).
    void derive(double n, double reference_latitude);

    double false_origin_radius = 0.0;
    double cone_constant = 0.0;
    double radius_factor = 0.0;
    double grid_rotation = 0.0;
    bool usable = false;
    latitude_series latitudes;
};

class lambert_conic_conformal_1sp : public lambert_conic_conformal_base {
public:
    lambert_conic_conformal_1sp();
    lambert_conic_conformal_1sp(const datum_ellipsoid& ellipsoid, const coordinate_pair& origin,
                                const coordinate_pair& false_origin, double scale_factor);
    lambert_conic_conformal_1sp(const lambert_conic_conformal_1sp&) = default;

    std::unique_ptr<transform> clone() const override;
    std::unique_ptr<transform> inverse() const override;
    int method_code() const override { return 9801; }
    std::string method_name() const override { return "Lambert Conformal Conic 1SP"; }
    std::uint32_t type_code() const override { return four_cc("fl1p"); }
    // Adds: the latitude of origin lies off the poles.
    std::string problem() const override;
    void update() override;
};

// West-orientated: eastings grow westwards. The stored false easting is the negated FE.
class lambert_conic_conformal_1sp_west : public lambert_conic_conformal_1sp {
public:
    lambert_conic_conformal_1sp_west();
    lambert_conic_conformal_1sp_west(const datum_ellipsoid& ellipsoid, const coordinate_pair& origin,
                                     const coordinate_pair& false_origin, double scale_factor);
    lambert_conic_conformal_1sp_west(const lambert_conic_conformal_1sp_west&) = default;

    bool project(const point3d& in, point3d& out) const noexcept override;
    bool unproject(const point3d& in, point3d& out) const noexcept override;
    std::unique_ptr<transform> clone() const override;
    std::unique_ptr<transform> inverse() const override;
    int method_code() const override { return 9826; }
    std::string method_name() const override { return "Lambert Conformal Conic 1SP West"; }
    std::uint32_t type_code() const override { return four_cc("fl1w"); }
    // A change of the orientation negates the stored false easting again.
    void refresh(int id) override;
};

class lambert_conic_conformal_2sp : public lambert_conic_conformal_base {
public:
    lambert_conic_conformal_2sp();
    lambert_conic_conformal_2sp(const datum_ellipsoid& ellipsoid, const coordinate_pair& origin,
                                const coordinate_pair& false_origin, double scale_factor, double standard_parallel_1,
                                double standard_parallel_2);
    lambert_conic_conformal_2sp(const lambert_conic_conformal_2sp&) = default;

    std::unique_ptr<transform> clone() const override;
    std::unique_ptr<transform> inverse() const override;
    int method_code() const override { return 9802; }
    std::string method_name() const override { return "Lambert Conformal Conic 2SP"; }
    std::uint32_t type_code() const override { return four_cc("fl2p"); }
    // Adds: the standard parallels lie off the poles.
    std::string problem() const override;
    void update() override;
};

// Belgian variant: the cone angle less 29.2985 arc-seconds.
class lambert_conic_conformal_2sp_belgium : public lambert_conic_conformal_2sp {
public:
    static constexpr double belgian_rotation = 0.0001420431363598774;

    lambert_conic_conformal_2sp_belgium();
    lambert_conic_conformal_2sp_belgium(const datum_ellipsoid& ellipsoid, const coordinate_pair& origin,
                                        const coordinate_pair& false_origin, double scale_factor,
                                        double standard_parallel_1, double standard_parallel_2);
    lambert_conic_conformal_2sp_belgium(const lambert_conic_conformal_2sp_belgium&) = default;

    std::unique_ptr<transform> clone() const override;
    std::unique_ptr<transform> inverse() const override;
    int method_code() const override { return 9803; }
    std::string method_name() const override { return "Lambert Conformal Conic 2SP Belgium"; }
    std::uint32_t type_code() const override { return four_cc("fl2b"); }
    void update() override;
};

// Michigan variant: the ellipsoid scaling factor K multiplies the axis scale factors (once: a
// scale factor already equal to K is taken as K).
class lambert_conic_conformal_2sp_michigan : public lambert_conic_conformal_2sp {
public:
    static constexpr double michigan_factor = 1.0000382;

    lambert_conic_conformal_2sp_michigan();
    lambert_conic_conformal_2sp_michigan(const datum_ellipsoid& ellipsoid, const coordinate_pair& origin,
                                         const coordinate_pair& false_origin, double scale_factor,
                                         double standard_parallel_1, double standard_parallel_2);
    lambert_conic_conformal_2sp_michigan(const lambert_conic_conformal_2sp_michigan&) = default;

    std::unique_ptr<transform> clone() const override;
    std::unique_ptr<transform> inverse() const override;
    int method_code() const override { return 1051; }
    std::string method_name() const override { return "Lambert Conformal Conic 2SP Michigan"; }
    std::uint32_t type_code() const override { return four_cc("fl2m"); }
    void update() override;

    double ellipsoid_scaling_factor = michigan_factor;
};

class reverse_lambert_conic_conformal_1sp
    : public reverse_projection<reverse_lambert_conic_conformal_1sp, lambert_conic_conformal_1sp, four_cc("rl1p")> {
public:
    using reverse_projection::reverse_projection;
};
class reverse_lambert_conic_conformal_1sp_west
    : public reverse_projection<reverse_lambert_conic_conformal_1sp_west, lambert_conic_conformal_1sp_west,
                                four_cc("rl1w")> {
public:
    using reverse_projection::reverse_projection;
};
class reverse_lambert_conic_conformal_2sp
    : public reverse_projection<reverse_lambert_conic_conformal_2sp, lambert_conic_conformal_2sp, four_cc("rl2p")> {
public:
    using reverse_projection::reverse_projection;
};
class reverse_lambert_conic_conformal_2sp_belgium
    : public reverse_projection<reverse_lambert_conic_conformal_2sp_belgium, lambert_conic_conformal_2sp_belgium,
                                four_cc("rl2b")> {
public:
    using reverse_projection::reverse_projection;
};
class reverse_lambert_conic_conformal_2sp_michigan
    : public reverse_projection<reverse_lambert_conic_conformal_2sp_michigan, lambert_conic_conformal_2sp_michigan,
                                four_cc("rl2m")> {
public:
    using reverse_projection::reverse_projection;
};

}  // namespace Zel::geo2
