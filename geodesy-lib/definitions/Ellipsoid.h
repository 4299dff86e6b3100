#pragma once

#include "geodesy-lib/definitions/ItemBases.h"

#include <cmath>
#include <string>
#include <vector>

namespace Zel::geo2 {

// The figure of the earth: two semi-axes and the values derived from them once.
//
// A figure holds whatever it is given, so that one read from a file can be shown and corrected:
// is_valid() tells whether it can be computed on and problem() says why not.
class ellipsoid {
public:
    // An inverse flattening of 0 (or an infinite one) gives a sphere of radius a; a negative or
    // NaN one is kept and makes the figure invalid.
    ellipsoid(double semi_major_axis, double inverse_flattening);
    ellipsoid(const ellipsoid&) = default;
    ellipsoid& operator=(const ellipsoid&) = default;
    virtual ~ellipsoid() = default;

    static ellipsoid from_semi_axes(double a, double b);
    static ellipsoid from_eccentricity(double a, double e2);

    static double compute_semi_minor_axis(double a, double inverse_flattening);
    static double compute_inverse_flattening(double a, double b);
    static double compute_flattening(double a, double b);
    static double compute_eccentricity(double inverse_flattening, bool squared);
    static double compute_second_eccentricity(double inverse_flattening, bool squared);

    bool operator==(const ellipsoid& other) const { return equals(other, 0.0001); }
    bool operator!=(const ellipsoid& other) const { return !(*this == other); }
    bool equals(const ellipsoid& other, double tolerance) const;

    bool is_sphere() const { return flattening == 0.0; }
    // A positive, finite semi-major axis and a flattening in [0, 1): a figure to compute on.
    bool is_valid() const
    {
        return std::isfinite(semi_major_axis) && semi_major_axis > 0.0 && flattening >= 0.0 && flattening < 1.0;
    }
    // The first reason this figure cannot be computed on, naming the value and the accepted
    // range ("semi-major axis -1 m is not accepted: it must be finite and greater than 0 m");
    // empty for a valid figure.
    std::string problem() const;
    double inverse_flattening() const { return flattening == 0.0 ? 0.0 : 1.0 / flattening; }
    // Third flattening n = f / (2 - f).
    double third_flattening() const { return flattening / (2.0 - flattening); }

    // Radii of curvature and mean radii; s is the sine of a latitude, c its cosine.
    double compute_w(double s) const;
    double compute_v(double c) const;
    double meridian_radius(double latitude) const;
    double meridian_radius_from_sine(double s) const;
    double prime_vertical_radius(double latitude) const;
    double prime_vertical_radius_from_sine(double s) const;
    double parallel_radius(double latitude) const;
    double parallel_radius_from_sine(double s) const;
    double radius_ratio(double latitude) const;
    double radius_ratio_from_sine(double s) const;
    double gaussian_radius(double latitude) const;
    double mean_radius_of_curvature(double latitude) const;
    double gaussian_radius_from_sine(double s) const;
    double normal_section_radius(double latitude, double azimuth) const;
    double geocentric_radius(double latitude) const;
    double height_scale_factor(double latitude, double height) const;
    double meridian_quadrant() const;
    double arithmetic_mean_radius() const;
    double mean_radius() const;
    double authalic_radius() const;
    double volumetric_radius() const;
    double rectifying_radius() const;

    double semi_major_axis = 0.0;
    double semi_minor_axis = 0.0;
    double flattening = 0.0;
    double eccentricity = 0.0;
    double second_eccentricity = 0.0;
    double eccentricity_squared = 0.0;
    double second_eccentricity_squared = 0.0;
};

// A named, authority-coded ellipsoid definition.
class datum_ellipsoid : public ellipsoid, public geodetic_item {
public:
    datum_ellipsoid();
    datum_ellipsoid(const std::string& name, double semi_major_axis, double inverse_flattening);
    datum_ellipsoid(const std::string& name, const ellipsoid& value);
    datum_ellipsoid(const datum_ellipsoid&) = default;
    datum_ellipsoid& operator=(const datum_ellipsoid& other);

    void reset_unit() override;
    void reset_area() override;

    bool equals_ellipsoid(const ellipsoid& other) const { return ellipsoid::operator==(other); }

    std::string get_text(int parameter) const;

    // Mode 0: axes only; 1: name only; 2: axes within tolerance only; other: name, then axes.
    bool matches(const std::string& fragment, const ellipsoid& reference, int mode, double tolerance) const;
    bool matches(const std::vector<std::string>& words, const ellipsoid& reference, int mode, double tolerance) const;
    bool is_wgs84(int mode, double tolerance) const;
    bool is_grs80(int mode, double tolerance) const;
    bool is_itrf(int mode, double tolerance) const;

    // A negative semi-major axis marks the undefined ellipsoid.
    bool is_undefined() const { return semi_major_axis < 0.0; }

    static datum_ellipsoid wgs_84();
    static datum_ellipsoid grs_1980();
    static datum_ellipsoid airy_1830();
    static datum_ellipsoid airy_modified_1849();
    static datum_ellipsoid bessel_1841();
    static datum_ellipsoid clarke_1866();
    static datum_ellipsoid clarke_1880_ign();
    static datum_ellipsoid clarke_1880_rgs();
    static datum_ellipsoid clarke_1880_arc();
    static datum_ellipsoid everest_1830_1967();
    static datum_ellipsoid international_1924();
    static datum_ellipsoid krassowsky_1940();

    static std::vector<datum_ellipsoid> built_in_ellipsoids();
    static datum_ellipsoid from_name(const std::string& name);
    static datum_ellipsoid from_epsg_code(int code);
    static datum_ellipsoid undefined(const std::string& name);

private:
    bool match_result(bool name_test, const ellipsoid& reference, int mode, double tolerance) const;
};

// A datum ellipsoid known only by its name: both semi-axes -1, flattening and eccentricities 0.
inline datum_ellipsoid datum_ellipsoid_from_name(const std::string& name) { return datum_ellipsoid::undefined(name); }

}  // namespace Zel::geo2
