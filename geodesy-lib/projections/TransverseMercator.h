#pragma once

// Transverse Mercator (EPSG methods 9807, 9824 for zoned UTM, 9808 south orientated).
//
// Method: Krüger's series (L. Krüger, "Konforme Abbildung des Erdellipsoids in der Ebene", 1912)
// in the third flattening n to sixth order, as given by C. F. F. Karney (2011), "Transverse
// Mercator with an accuracy of a few nanometers", J. Geodesy 85(8), 475-485,
// doi:10.1007/s00190-011-0445-3: the geodetic latitude goes to the conformal latitude, the
// Gauss-Schreiber projection of the conformal sphere gives zeta' = xi' + i eta', and the series
// zeta = zeta' + sum alpha_j sin(2 j zeta') (inverse: the beta_j) gives the grid. Convergence and
// scale come from the same series through its derivative, the sums p' - i q' = 1 + sum 2 j
// alpha_j cos(2 j zeta') (Karney 2011, sections 4-5), so they are exact to the order of the
// projection itself.
// Departures: the conformal latitude is a sine series in n of the same order (no iteration);
// beyond about 1300 km from the central meridian the inverse series is refined by Newton steps
// on the forward (the Jacobian from gamma and k), so that the inverse is the forward's to 1e-10 m;
// points more than 90 degrees from the central meridian are mirrored into the near half and
// continue over the pole of their own hemisphere (as PROJ's); a latitude of origin, a false origin,
// per-axis scale factors and the south-orientated sign are applied here, not by the caller.
//
// Units: geographic (longitude, latitude, height) in radians and metres in, grid (easting,
// northing, height) in the ellipsoid's linear unit out; convergence in radians, scale unitless.
// Accuracy: 5 nm against the exact (elliptic-function) projection within 45 degrees of the central
// meridian (TransverseMercator.NanometreAgreementWithExactTransverseMercator), 0.2 mm at 65
// degrees on the equator, 5 mm at 70, 0.3 m at 75 (the series' own truncation, as PROJ's tmerc);
// forward and inverse agree to 1e-8 m wherever the forward answers; convergence within
// 1e-9 degrees and scale within 1e-12 of GeographicLib within 35 degrees of the central meridian
// (TransverseMercator.ConvergenceAndScaleAgreeWithGeographicLib).
// Domain: the series converge for |longitude - central meridian| below (1 - e) 90 degrees at the
// equator (about 82.6 degrees on WGS 84) and serve best within 35 degrees; a point 90 degrees
// from the central meridian has an image except on the equator. A definition with a problem()
// (an invalid ellipsoid, a scale factor of 0, a UTM zone on a sphere as PROJ refuses it, ...)
// gives no points.
//
// Glossary (Karney 2011): phi, lambda latitude and longitude from the central meridian; chi the
// conformal latitude; xi', eta' the Gauss-Schreiber coordinates (northing and easting on the
// conformal sphere, in units of the semi-major axis); xi, eta the same after the Krüger series
// (in units of the rectifying radius B); alpha, beta the forward and inverse series coefficients;
// gamma the meridian convergence, the bearing of grid north clockwise from true north; k the
// point scale.

#include "geodesy-lib/operations/GeoErrors.h"
#include "geodesy-lib/projections/EllipsoidMaths.h"
#include "geodesy-lib/projections/MapProjection.h"

#include <array>

namespace Zel::geo2 {

// Values of the variant parameter (projection_parameter_variant) of a transverse Mercator.
enum transverse_mercator_variant : int {
    transverse_mercator_variant_utm = 4,    // a UTM zone, recognised from the parameters
    transverse_mercator_variant_zoned = 5,  // the zoned grid system (EPSG 9824)
};

// Values of the orientation parameter (projection_parameter_orientation).
enum projection_orientation : int {
    projection_orientation_north = 1,
    projection_orientation_south = 2,  // easting and northing grow west and south
};

class transverse_mercator_base : public map_projection {
public:
    static constexpr int series_order = 6;
    using series = std::array<double, series_order>;

    // Convergence gamma (radians) and scale k from the derivative of the Krüger series; both
    // scales of the pair are k.
    double convergence(const point3d& p) const override;
    std::pair<double, double> point_scale(const point3d& p) const override;
    bool is_conformal() const override { return true; }
    // A UTM zone of the northern or southern hemisphere.
    virtual bool is_utm_north() const;
    virtual bool is_utm_south() const;
    bool is_utm() const override { return is_utm_north() || is_utm_south(); }

    void update() override;
    // Besides the common checks: a UTM zone on a sphere (UTM is defined on an ellipsoid).
    std::string problem() const override;
    // The UTM recognition and the check read every parameter.
    bool needs_refresh(int) const override { return true; }

    // Derived values, read-only: the rectifying radius B (metres) and whether the definition
    // (a UTM zone, or its latitude of origin) belongs to the northern hemisphere.
    double get_rectifying_radius() const { return rectifying_radius; }
    bool is_north_hemisphere() const { return north_hemisphere; }

    // The inverse up to its two arctangents: sine and cosine of the latitude and of the longitude
    // from the central meridian, and the height; false where the inverse gives no point.
    struct unprojected_trig {
        double sin_latitude, cos_latitude, sin_longitude, cos_longitude, height;
    };
    bool unproject_trig(const point3d& in, unprojected_trig& out) const noexcept;

protected:
    transverse_mercator_base();
    transverse_mercator_base(const datum_ellipsoid& ellipsoid, const coordinate_pair& origin,
                             const coordinate_pair& false_origin, double scale_factor);
    transverse_mercator_base(const transverse_mercator_base&) = default;

    // Computes every derived value from the definition; the same definition always gives the
    // same values. `grid_sign` -1 makes easting and northing grow west and south.
    void derive(bool north, double grid_sign);

    // Geographic to grid; false when the result is not defined (90 degrees from the central
    // meridian, a latitude beyond a pole, non-finite input, a definition with a problem).
    bool project(const point3d& in, point3d& out) const noexcept;
    // Grid to geographic; false for non-finite input or a definition with a problem.
    bool unproject(const point3d& in, point3d& out) const noexcept;
    // Why project or unproject refused `in`: NaN input, a definition with a problem, or
    // (otherwise) a point outside the domain.
    result_reason failure_reason(const point3d& in) const noexcept;

    std::size_t project_array(const point3d* in, point3d* out, std::size_t count,
                              bool forward_direction) const noexcept;

private:
    // The grid point on the conformal sphere (xi', eta'), the conformal latitude chi (sin, cos;
    // d = cos chi cosh eta') and delta = phi - chi.
    struct gauss_schreiber_point {
        double sin_xi, cos_xi, sinh_eta, cosh_eta, d, sin_chi, cos_chi, delta, height;
    };
    bool gauss_schreiber(const point3d& in, gauss_schreiber_point& g) const noexcept;
    // The same from sin xi, cos xi and exp(eta) - 1 of the grid point.
    void gauss_schreiber(double sin_xi, double cos_xi, double exp_eta_m1, gauss_schreiber_point& g) const noexcept;
    // xi and eta (in units of B) and the height of a grid point; false where unproject refuses it.
    bool grid_angles(const point3d& in, double& xi, double& eta, double& height) const noexcept;
    // The longitude from the central meridian (mirrored into the near half when beyond 90
    // degrees); false where project refuses the point.
    bool forward_longitude(const point3d& in, double& dl, bool& beyond) const noexcept;
    // Up to block_size points; the number refused (their output NaN). `in` may be `out`.
    static constexpr std::size_t block_size = 32;
    std::size_t project_block(const point3d* in, point3d* out, std::size_t count) const noexcept;
    std::size_t unproject_block(const point3d* in, point3d* out, std::size_t count) const noexcept;
    void mirrored_longitude(double lambda, double& delta, bool& beyond) const;
    // gamma and k at a geographic point.
    void convergence_and_scale(const point3d& p, double& gamma, double& k) const noexcept;
    // Far from the central meridian (|eta| above refine_eta) the inverse series is refined by
    // Newton steps on the forward, the Jacobian from gamma and k: `geo`, the inverse of `grid`,
    // becomes the point the forward maps onto `grid`.
    static constexpr double refine_eta = 0.2;
    void refine_inverse(const point3d& grid, point3d& geo) const noexcept;

    bool usable = true;                    // the definition has no problem()
    bool north_hemisphere = true;          // a northern definition
    double rectifying_radius = 0.0;        // B = a / (1 + n) (1 + n^2 / 4 + n^4 / 64 + n^6 / 256)
    double origin_arc = 0.0;               // M0 = B xi0, xi0 the rectifying latitude of the origin
    double grid_radius = 0.0;              // B times the grid sign
    double grid_origin_arc = 0.0;          // M0 times the grid sign
    series forward_coefficients{};         // alpha_1 .. alpha_6
    series inverse_coefficients{};         // beta_1 .. beta_6
    latitude_series latitudes;             // geodetic <-> conformal latitude
    sine_polynomial forward_polynomial{};  // the Krüger series as polynomials in cos 2 zeta
    sine_polynomial inverse_polynomial{};
};

class transverse_mercator : public transverse_mercator_base {
public:
    transverse_mercator();
    transverse_mercator(const datum_ellipsoid& ellipsoid, const coordinate_pair& origin,
                        const coordinate_pair& false_origin, double scale_factor);
    transverse_mercator(const transverse_mercator&) = default;

    point3d forward(const point3d& in) const override;
    std::size_t forward_array(const point3d* in, point3d* out, std::size_t count) const override;
    std::unique_ptr<transform> clone() const override;
    std::unique_ptr<transform> inverse() const override;
    int source_kind() const override { return kind_geographic; }
    int target_kind() const override { return kind_projected; }
    int method_code() const override { return variant == transverse_mercator_variant_zoned ? 9824 : 9807; }
    std::string method_name() const override { return "Transverse Mercator"; }
    std::uint32_t type_code() const override { return four_cc("futm"); }

    // Recognises a UTM zone (variant transverse_mercator_variant_utm, its hemisphere) and derives.
    void update() override;

    // The UTM value of a projection parameter (angles in degrees).
    static double utm_parameter_default(projection_parameter_id_t id, bool north);
};

class reverse_transverse_mercator : public transverse_mercator {
public:
    reverse_transverse_mercator() = default;
    reverse_transverse_mercator(const datum_ellipsoid& ellipsoid, const coordinate_pair& origin,
                                const coordinate_pair& false_origin, double scale_factor);
    explicit reverse_transverse_mercator(const transverse_mercator& forward_projection);

    point3d forward(const point3d& in) const override;
    std::size_t forward_array(const point3d* in, point3d* out, std::size_t count) const override;
    std::unique_ptr<transform> clone() const override;
    std::unique_ptr<transform> inverse() const override;
    int source_kind() const override { return kind_projected; }
    int target_kind() const override { return kind_geographic; }
    int method_code() const override { return -transverse_mercator::method_code(); }
    std::uint32_t type_code() const override { return four_cc("rutm"); }
};

// South-orientated form: with orientation projection_orientation_south the grid coordinates are
// westing FE - x and southing FN - y. The false origin is kept as defined.
class transverse_mercator_south : public transverse_mercator {
public:
    transverse_mercator_south();
    transverse_mercator_south(const datum_ellipsoid& ellipsoid, const coordinate_pair& origin,
                              const coordinate_pair& false_origin, double scale_factor, int orientation);
    transverse_mercator_south(const transverse_mercator_south&) = default;

    std::unique_ptr<transform> clone() const override;
    std::unique_ptr<transform> inverse() const override;
    int method_code() const override { return 9808; }
    std::string method_name() const override { return "Transverse Mercator South Orientated"; }
    std::uint32_t type_code() const override { return four_cc("ftms"); }

    void update() override;
};

class reverse_transverse_mercator_south : public transverse_mercator_south {
public:
    reverse_transverse_mercator_south() = default;
    reverse_transverse_mercator_south(const datum_ellipsoid& ellipsoid, const coordinate_pair& origin,
                                      const coordinate_pair& false_origin, double scale_factor, int orientation);
    explicit reverse_transverse_mercator_south(const transverse_mercator_south& forward_projection);

    point3d forward(const point3d& in) const override;
    std::size_t forward_array(const point3d* in, point3d* out, std::size_t count) const override;
    std::unique_ptr<transform> clone() const override;
    std::unique_ptr<transform> inverse() const override;
    int source_kind() const override { return kind_projected; }
    int target_kind() const override { return kind_geographic; }
    int method_code() const override { return -9808; }
    std::string method_name() const override { return "Transverse Mercator South"; }
    std::uint32_t type_code() const override { return four_cc("rtms"); }
};

}  // namespace Zel::geo2
