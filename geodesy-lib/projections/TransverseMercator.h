#pragma once

#include "geodesy-lib/projections/EllipsoidMaths.h"
#include "geodesy-lib/projections/MapProjection.h"

#include <array>

namespace Zel::geo2 {

// Transverse Mercator by the Krueger series in the third flattening to sixth order, with the
// geodetic/conformal latitude conversion as a series of the same order; continued over a pole
// for points more than 90 degrees from the central meridian.
class transverse_mercator_base : public map_projection {
public:
    static constexpr int series_order = 6;
    using series = std::array<double, series_order>;

    double convergence(const point3d& p) const override;
    std::pair<double, double> point_scale(const point3d& p) const override;
    bool is_conformal() const override { return true; }
    // A UTM zone of the northern or southern hemisphere.
    virtual bool is_utm_north() const;
    virtual bool is_utm_south() const;
    bool is_utm() const override { return is_utm_north() || is_utm_south(); }

    void update_derived() override;
    bool affects_derived(int id) const override { return id == 6 || id == 7; }

    bool north_hemisphere = true;
    bool usable_figure = true;       // false for a zero, negative or non-finite figure
    double rectifying_radius = 0.0;  // B
    double origin_arc = 0.0;         // M0 = B * xi0
    series forward_coefficients{};   // Krueger alpha
    series inverse_coefficients{};   // Krueger beta
    latitude_series latitudes;       // geodetic <-> conformal latitude
    sine_polynomial forward_polynomial{};  // the Krueger series as polynomials in cos 2 zeta
    sine_polynomial inverse_polynomial{};

protected:
    transverse_mercator_base();
    transverse_mercator_base(const datum_ellipsoid& ellipsoid, const coordinate_pair& origin,
                             const coordinate_pair& false_origin, double scale_factor);
    transverse_mercator_base(const transverse_mercator_base&) = default;

    // Geographic to grid; false when the result is not defined (90 degrees from the central
    // meridian, a latitude beyond a pole, non-finite input).
    bool project(const point3d& in, point3d& out) const noexcept;
    // Grid to geographic; false for non-finite input.
    bool unproject(const point3d& in, point3d& out) const noexcept;

    std::size_t project_array(const point3d* in, point3d* out, std::size_t count, bool forward_direction,
                              double sign) const noexcept;

private:
    void mirrored_longitude(double lambda, double& delta, bool& beyond) const;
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
    int method_code() const override { return variant == 5 ? 9824 : 9807; }
    std::string method_name() const override { return "Transverse Mercator"; }
    std::uint32_t type_code() const override { return four_cc("futm"); }

    void update_derived() override;

    // The UTM value of a projection parameter (angles in degrees).
    static double utm_parameter_default(int id, bool north);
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

// South-orientated form: with orientation 2 the stored false origin is negated and the grid
// coordinates are westing and southing.
class transverse_mercator_south : public transverse_mercator {
public:
    transverse_mercator_south();
    transverse_mercator_south(const datum_ellipsoid& ellipsoid, const coordinate_pair& origin,
                              const coordinate_pair& false_origin, double scale_factor, int orientation);
    transverse_mercator_south(const transverse_mercator_south&) = default;

    point3d forward(const point3d& in) const override;
    std::size_t forward_array(const point3d* in, point3d* out, std::size_t count) const override;
    std::unique_ptr<transform> clone() const override;
    std::unique_ptr<transform> inverse() const override;
    int method_code() const override { return 9808; }
    std::string method_name() const override { return "Transverse Mercator South Orientated"; }
    std::uint32_t type_code() const override { return four_cc("ftms"); }

    void update_derived() override;
    bool affects_derived(int id) const override { return id == 6 || id == 7 || id == 27; }
    void parameter_changed(int id) override;

protected:
    double orientation_sign() const { return orientation == 2 ? -1.0 : 1.0; }
    void negate_false_origin();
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
