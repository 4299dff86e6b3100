#pragma once

#include "geodesy-lib/projections/EllipsoidMaths.h"
#include "geodesy-lib/projections/MapProjection.h"

namespace Zel::geo2 {

// Normal Mercator: variant 1 (A, one standard parallel, EPSG 9804), 2 (B, EPSG 9805) and
// 3 (C, false origin at a latitude, EPSG 1044).
class mercator : public map_projection {
public:
    mercator();
    // Variant 1 from a scale factor; variant 3 (false-origin form) when `variant_code` is 3.
    mercator(const datum_ellipsoid& ellipsoid, const coordinate_pair& origin, const coordinate_pair& false_origin,
             double scale_factor, int variant_code = 1);
    // Variant 2: longitude of origin and latitude of the standard parallel.
    mercator(const datum_ellipsoid& ellipsoid, double longitude_of_origin, double standard_parallel,
             const coordinate_pair& false_origin);
    // Variant 3: origin (longitude, latitude of the false origin) and the standard parallel.
    mercator(const datum_ellipsoid& ellipsoid, const coordinate_pair& origin, double standard_parallel,
             const coordinate_pair& false_origin);
    mercator(const mercator&) = default;

    point3d forward(const point3d& in) const override;
    std::size_t forward_array(const point3d* in, point3d* out, std::size_t count) const override;
    std::unique_ptr<transform> clone() const override;
    std::unique_ptr<transform> inverse() const override;
    int source_kind() const override { return kind_geographic; }
    int target_kind() const override { return kind_projected; }
    int method_code() const override;
    std::string method_name() const override;
    std::uint32_t type_code() const override { return four_cc("fmer"); }
    bool is_conformal() const override { return true; }
    double convergence(const point3d&) const override { return 0.0; }
    std::pair<double, double> point_scale(const point3d& p) const override;

    void update_derived() override;
    bool affects_derived(int id) const override { return id == 6 || id == 7 || id == 11 || id == 12 || id == 26; }

    double false_origin_offset = 0.0;
    bool usable_figure = true;  // false for a zero, negative or non-finite figure

protected:
    bool project(const point3d& in, point3d& out) const noexcept;
    bool unproject(const point3d& in, point3d& out) const noexcept;

    latitude_series latitudes;
};

class reverse_mercator : public mercator {
public:
    using mercator::mercator;
    explicit reverse_mercator(const mercator& forward_projection) : mercator(forward_projection) {}

    point3d forward(const point3d& in) const override;
    std::size_t forward_array(const point3d* in, point3d* out, std::size_t count) const override;
    std::unique_ptr<transform> clone() const override;
    std::unique_ptr<transform> inverse() const override;
    int source_kind() const override { return kind_projected; }
    int target_kind() const override { return kind_geographic; }
    int method_code() const override { return -mercator::method_code(); }
    std::uint32_t type_code() const override { return four_cc("rmer"); }
};

// Popular Visualisation Pseudo Mercator: the spherical formulas on ellipsoidal coordinates
// with the sphere radius R (parameter 17) equal to the semi-major axis.
class pseudo_mercator : public map_projection {
public:
    pseudo_mercator();
    pseudo_mercator(const datum_ellipsoid& ellipsoid, const coordinate_pair& origin,
                    const coordinate_pair& false_origin, double scale_factor);
    pseudo_mercator(const datum_ellipsoid& ellipsoid, const coordinate_pair& origin, double standard_parallel,
                    const coordinate_pair& false_origin, double scale_factor);
    // The same two forms on a datum sphere.
    pseudo_mercator(const datum_sphere& sphere, const coordinate_pair& origin, const coordinate_pair& false_origin,
                    double scale_factor);
    pseudo_mercator(const datum_sphere& sphere, const coordinate_pair& origin, double standard_parallel,
                    const coordinate_pair& false_origin, double scale_factor);
    pseudo_mercator(const pseudo_mercator&) = default;

    point3d forward(const point3d& in) const override;
    std::unique_ptr<transform> clone() const override;
    std::unique_ptr<transform> inverse() const override;
    int source_kind() const override { return kind_geographic; }
    int target_kind() const override { return kind_projected; }
    int method_code() const override { return 1024; }
    std::string method_name() const override { return "Popular Visualisation Pseudo Mercator"; }
    std::uint32_t type_code() const override { return four_cc("fweb"); }
    bool is_conformal() const override { return false; }
    double convergence(const point3d&) const override { return 0.0; }
    std::pair<double, double> point_scale(const point3d& p) const override;
    // Scale in the direction of an azimuth (axis scale factors not applied).
    virtual double direction_scale(const point3d& p, double azimuth) const;
    virtual double maximum_angular_distortion(const point3d& p) const;

    void update_derived() override;
    bool affects_derived(int id) const override { return id == 6; }

protected:
    // Isometric latitude of the latitude of origin: northings count from it.
    double origin_isometric_latitude() const;

private:
    // Constructor tail: presence set, variant, standard parallel, derived radius.
    void set_up(int variant_code, double standard_parallel, double scale_factor);
};

class reverse_pseudo_mercator : public pseudo_mercator {
public:
    using pseudo_mercator::pseudo_mercator;
    explicit reverse_pseudo_mercator(const pseudo_mercator& forward_projection) : pseudo_mercator(forward_projection) {}

    point3d forward(const point3d& in) const override;
    std::unique_ptr<transform> clone() const override;
    std::unique_ptr<transform> inverse() const override;
    int source_kind() const override { return kind_projected; }
    int target_kind() const override { return kind_geographic; }
    int method_code() const override { return -1024; }
    std::uint32_t type_code() const override { return four_cc("rweb"); }
};

}  // namespace Zel::geo2
