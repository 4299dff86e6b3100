/*
 * Computes an ellipsoid's derived constants, radii of curvature and mean radii, and supplies named
 * EPSG ellipsoids with matching and lookup by name or code. The constructor works out the
 * flattening and both eccentricities once and the radius methods read those fields, so changing an
 * axis by hand leaves the rest stale. Angles are in radians, and lengths in the unit of the
 * semi-major axis, which is the metre for the built-in entries. A failed lookup yields the
 * undefined ellipsoid instead of an error, so callers test the result before computing on it.
 */
#include "geodesy-lib/definitions/Ellipsoid.h"

#include "geodesy-lib/definitions/ParameterChecks.h"
#include "geodesy-lib/definitions/TextHelpers.h"

#include <cmath>
#include <numbers>

namespace Zel::geo2 {

ellipsoid::ellipsoid(double a, double inverse_flattening) : semi_major_axis(a), semi_minor_axis(a)
{
    // A sphere leaves here with flattening and eccentricities at their zero defaults, which avoids
    // dividing by zero. A NaN goes on and spreads through the fields; a negative value makes d
    // negative and both eccentricities NaN, without an exception.
    if (inverse_flattening == 0.0 || std::isinf(inverse_flattening))
        return;
    flattening = 1.0 / inverse_flattening;
    semi_minor_axis = (1.0 - 1.0 / inverse_flattening) * a;
    const double b = semi_minor_axis;
    const double d = a * a - b * b;
    eccentricity_squared = d / (a * a);
    second_eccentricity_squared = d / (b * b);
    eccentricity = std::sqrt(eccentricity_squared);
    second_eccentricity = std::sqrt(second_eccentricity_squared);
}

ellipsoid ellipsoid::from_semi_axes(double a, double b)
{
    // d is the flattening. For Clarke 1866, 1 - 6356583.8 / 6378206.4 is about 0.00339008, an
    // inverse flattening near 294.9787. The constructor derives the semi-minor axis again from it,
    // so the stored value can differ from b in the last digits.
    const double d = 1.0 - b / a;
    return ellipsoid(a, d == 0.0 ? 0.0 : 1.0 / d);
}

ellipsoid ellipsoid::from_eccentricity(double a, double e2)
{
    // Follows from 1 - e2 = (1 - f)^2. An e2 above 1 gives NaN, which the constructor keeps and
    // is_valid() rejects.
    const double d = 1.0 - std::sqrt(1.0 - e2);
    return ellipsoid(a, d == 0.0 ? 0.0 : 1.0 / d);
}

double ellipsoid::compute_semi_minor_axis(double a, double inverse_flattening)
{
    return inverse_flattening == 0.0 ? a : a * (1.0 - 1.0 / inverse_flattening);
}

double ellipsoid::compute_inverse_flattening(double a, double b) { return a == b ? 0.0 : a / (a - b); }

double ellipsoid::compute_flattening(double a, double b) { return a == b ? 0.0 : (a - b) / a; }

double ellipsoid::compute_eccentricity(double inverse_flattening, bool squared)
{
    if (inverse_flattening == 0.0)
        return 0.0;
    const double f = 1.0 / inverse_flattening;
    const double e2 = f * (2.0 - f);
    return squared ? e2 : std::sqrt(e2);
}

double ellipsoid::compute_second_eccentricity(double inverse_flattening, bool squared)
{
    if (inverse_flattening == 0.0)
        return 0.0;
    const double e2 = compute_eccentricity(inverse_flattening, true);
    const double ep2 = e2 / (1.0 - e2);
    return squared ? ep2 : std::sqrt(ep2);
}

std::string ellipsoid::problem() const
{
    std::string p = checks::positive("semi-major axis", semi_major_axis, " m");
    // The range test is negated so that a NaN flattening, which fails every comparison, is
    // reported too. An inverse flattening of 0.5 means a flattening of 2 and is refused here.
    if (p.empty() && !(flattening >= 0.0 && flattening < 1.0))
        p = "inverse flattening " + text::general(inverse_flattening(), 12) +
            " is not accepted: it must be 0 (a sphere) or greater than 1";
    return p;
}

bool ellipsoid::equals(const ellipsoid& other, double tolerance) const
{
    // The comparison is strict, so a tolerance of 0 matches nothing, not even the same figure, and
    // a NaN axis never matches. The WGS 84 and GRS 1980 semi-minor axes differ by about 0.000105
    // m, just over the 0.0001 of operator==, so those two count as different.
    return std::fabs(semi_major_axis - other.semi_major_axis) < tolerance &&
           std::fabs(semi_minor_axis - other.semi_minor_axis) < tolerance;
}

double ellipsoid::compute_w(double s) const { return std::sqrt(1.0 - eccentricity_squared * s * s); }

double ellipsoid::compute_v(double c) const { return std::sqrt(1.0 + second_eccentricity_squared * c * c); }

double ellipsoid::meridian_radius(double latitude) const { return meridian_radius_from_sine(std::sin(latitude)); }

double ellipsoid::meridian_radius_from_sine(double s) const
{
    const double w2 = 1.0 - eccentricity_squared * s * s;
    const double w = std::sqrt(w2);
    // M = a(1 - e2) / W^3, with w * w2 as the cube. On WGS 84 it grows from about 6335439 m at the
    // equator to 6399594 m at the poles.
    return (1.0 - eccentricity_squared) * semi_major_axis / (w * w2);
}

double ellipsoid::prime_vertical_radius(double latitude) const
{
    return prime_vertical_radius_from_sine(std::sin(latitude));
}

double ellipsoid::prime_vertical_radius_from_sine(double s) const { return semi_major_axis / compute_w(s); }

double ellipsoid::parallel_radius(double latitude) const
{
    return prime_vertical_radius_from_sine(std::sin(latitude)) * std::cos(latitude);
}

double ellipsoid::parallel_radius_from_sine(double s) const
{
    // Clamped because a sine rounded to just above 1 would make the root NaN. The cosine is taken
    // as non-negative, as it is for latitudes between the poles.
    return prime_vertical_radius_from_sine(s) * std::sqrt(std::fmax(0.0, 1.0 - s * s));
}

double ellipsoid::radius_ratio(double latitude) const { return radius_ratio_from_sine(std::sin(latitude)); }

double ellipsoid::radius_ratio_from_sine(double s) const
{
    return (1.0 - eccentricity_squared * s * s) / (1.0 - eccentricity_squared);
}

double ellipsoid::gaussian_radius(double latitude) const { return gaussian_radius_from_sine(std::sin(latitude)); }

double ellipsoid::mean_radius_of_curvature(double latitude) const { return gaussian_radius(latitude); }

double ellipsoid::gaussian_radius_from_sine(double s) const
{
    return std::sqrt(1.0 - eccentricity_squared) * semi_major_axis / (1.0 - eccentricity_squared * s * s);
}

double ellipsoid::normal_section_radius(double latitude, double azimuth) const
{
    const double s = std::sin(latitude);
    const double m = meridian_radius_from_sine(s);
    const double n = prime_vertical_radius_from_sine(s);
    const double ca = std::cos(azimuth);
    const double sa = std::sin(azimuth);
    // Euler's formula: the curvatures, not the radii, are weighted by the azimuth. Azimuth 0 gives
    // the meridian radius and pi/2 the prime vertical radius.
    return 1.0 / (ca * ca / m + sa * sa / n);
}

double ellipsoid::geocentric_radius(double latitude) const
{
    const double s = std::sin(latitude);
    const double c = std::cos(latitude);
    const double q = 1.0 - eccentricity_squared;
    // Length of the vector (N cos, N(1 - e2) sin), so the latitude is the geodetic one. The result
    // is a at the equator and b at the poles.
    return semi_major_axis * std::sqrt(c * c + q * q * s * s) / std::sqrt(1.0 - eccentricity_squared * s * s);
}

double ellipsoid::height_scale_factor(double latitude, double height) const
{
    const double r = gaussian_radius(latitude);
    return r / (r + height);
}

double ellipsoid::meridian_quadrant() const
{
    const double e2 = eccentricity_squared;
    // Horner form of the meridian arc series, cut off after e2^4. The factor 6.103515625e-05 is
    // 1/16384, so the terms are 3/4 e2, 45/64 e2^2, 175/256 e2^3 and 11025/16384 e2^4; the literal
    // in the return is pi/2.
    double t = e2 * 11025.0 + 11200.0;
    t = t * e2 + 11520.0;
    t = t * e2 + 12288.0;
    t = t * e2 * 6.103515625e-05;
    return (1.0 + t) * semi_major_axis * (1.0 - e2) * 1.5707963267948966;
}

double ellipsoid::arithmetic_mean_radius() const { return semi_major_axis * (1.0 - flattening * 0.5); }

double ellipsoid::mean_radius() const { return semi_major_axis * (1.0 - flattening / 3.0); }

double ellipsoid::authalic_radius() const
{
    // Radius of the sphere with the same surface area. The closed form divides by 2e, so e = 0 has
    // to be answered separately.
    const double e = eccentricity;
    if (e == 0.0)
        return semi_major_axis;  // the limit of the closed form
    return semi_major_axis *
           std::sqrt(0.5 * (1.0 - std::log((1.0 - e) / (1.0 + e)) * (1.0 - eccentricity_squared) / (e + e)));
}

double ellipsoid::volumetric_radius() const { return semi_major_axis * std::pow(1.0 - flattening, 1.0 / 3.0); }

double ellipsoid::rectifying_radius() const
{
    // An approximation taken straight from the two axes, independent of the series in
    // meridian_quadrant; a negative axis gives NaN.
    return std::pow((std::pow(semi_major_axis, 1.5) + std::pow(semi_minor_axis, 1.5)) * 0.5, 2.0 / 3.0);
}

// --- datum_ellipsoid -------------------------------------------------------------------------

datum_ellipsoid::datum_ellipsoid() : datum_ellipsoid("WGS 84", 6378137.0, 298.257223563)
{
    set_authority("EPSG", 7030);
}

datum_ellipsoid::datum_ellipsoid(const std::string& name, double a, double inverse_flattening)
    : ellipsoid(a, inverse_flattening), geodetic_item(name)
{
    reset_unit();
}

datum_ellipsoid::datum_ellipsoid(const std::string& name, const ellipsoid& value)
    : ellipsoid(value), geodetic_item(name)
{
    reset_unit();
}

datum_ellipsoid& datum_ellipsoid::operator=(const datum_ellipsoid& other)
{
    if (this != &other) {
        ellipsoid::operator=(other);
        geodetic_item::operator=(other);
    }
    return *this;
}

void datum_ellipsoid::reset_unit()
{
    item_unit = unit_of_measure::meter();
    check_unit();
}

void datum_ellipsoid::reset_area()
{
    item_area = epsg_world_area();
    check_area();
}

std::string datum_ellipsoid::get_text(int parameter) const
{
    // The numbers are a contract with callers, and the gaps between them answer "unknown
    // parameter". Four decimals show an axis to 0.1 mm, just enough to tell the semi-minor axes of
    // WGS 84 (6356752.3142) and GRS 1980 (6356752.3141) apart.
    switch (parameter) {
    case 2: return authority_name();
    case 3: return text::integer(authority_code());
    case 4: return name();
    case 6: return text::fixed(semi_major_axis, 4);
    case 7: return text::fixed(semi_minor_axis, 4);
    case 8: return text::fixed(flattening, 10);
    case 9: return text::fixed(inverse_flattening(), 10);
    case 10: return text::fixed(eccentricity, 10);
    case 11: return text::fixed(second_eccentricity, 10);
    case 14: return unit().name();
    case 15: return text::fixed(unit().factor, 15);
    default: return "unknown parameter";
    }
}

bool datum_ellipsoid::match_result(bool name_test, const ellipsoid& reference, int mode, double tolerance) const
{
    switch (mode) {
    // Mode 0 ignores the tolerance argument and uses the fixed 0.0001 of operator==; mode 2 is the
    // one that honours it.
    case 0: return ellipsoid::operator==(reference);
    case 1: return name_test;
    case 2: return ellipsoid::equals(reference, tolerance);
    default: return name_test && ellipsoid::equals(reference, tolerance);
    }
}

bool datum_ellipsoid::matches(const std::string& fragment, const ellipsoid& reference, int mode, double tolerance) const
{
    return match_result(text::contains_no_case(name(), fragment), reference, mode, tolerance);
}

bool datum_ellipsoid::matches(const std::vector<std::string>& words, const ellipsoid& reference, int mode,
                              double tolerance) const
{
    return match_result(text::contains_all_no_case(name(), words), reference, mode, tolerance);
}

bool datum_ellipsoid::is_wgs84(int mode, double tolerance) const
{
    // With mode 2 and a tolerance of 0.001 the GRS 1980 axes pass as well, so telling the two
    // apart at that tolerance needs a mode that tests the name.
    return matches(std::vector<std::string>{"WGS", "84"}, wgs_84(), mode, tolerance);
}

bool datum_ellipsoid::is_grs80(int mode, double tolerance) const
{
    return matches(std::vector<std::string>{"GRS", "80"}, grs_1980(), mode, tolerance);
}

bool datum_ellipsoid::is_itrf(int mode, double tolerance) const
{
    return matches(std::string("ITRF"), grs_1980(), mode, tolerance);
}

namespace {
datum_ellipsoid make_entry(const char* name, const ellipsoid& value, int code)
{
    datum_ellipsoid result(name, value);
    result.set_unit(unit_of_measure::meter());
    result.set_authority("EPSG", code);
    return result;
}
}  // namespace

datum_ellipsoid datum_ellipsoid::wgs_84() { return make_entry("WGS 84", ellipsoid(6378137.0, 298.257223563), 7030); }
datum_ellipsoid datum_ellipsoid::grs_1980()
{
    return make_entry("GRS 1980", ellipsoid(6378137.0, 298.257222101), 7019);
}
datum_ellipsoid datum_ellipsoid::airy_1830()
{
    return make_entry("Airy 1830", ellipsoid(6377563.396, 299.3249646), 7001);
}
datum_ellipsoid datum_ellipsoid::airy_modified_1849()
{
    return make_entry("Airy Modified 1849", ellipsoid(6377340.189, 299.3249646), 7002);
}
datum_ellipsoid datum_ellipsoid::bessel_1841()
{
    return make_entry("Bessel 1841", ellipsoid(6377397.155, 299.1528128), 7004);
}
datum_ellipsoid datum_ellipsoid::clarke_1866()
{
    return make_entry("Clarke 1866", ellipsoid::from_semi_axes(6378206.4, 6356583.8), 7008);
}
datum_ellipsoid datum_ellipsoid::clarke_1880_ign()
{
    return make_entry("Clarke 1880 (IGN)", ellipsoid::from_semi_axes(6378249.2, 6356515.0), 7011);
}
datum_ellipsoid datum_ellipsoid::clarke_1880_rgs()
{
    return make_entry("Clarke 1880 (RGS)", ellipsoid(6378249.145, 293.465), 7012);
}
datum_ellipsoid datum_ellipsoid::clarke_1880_arc()
{
    // Shares its semi-major axis with the RGS variant. The semi-minor axes lie about 0.097 m
    // apart, so an axes-only match with a tolerance of 0.1 accepts either.
    return make_entry("Clarke 1880 (Arc)", ellipsoid(6378249.145, 293.4663077), 7013);
}
datum_ellipsoid datum_ellipsoid::everest_1830_1967()
{
    return make_entry("Everest 1830 (1967 Definition)", ellipsoid(6377298.556, 300.8017), 7016);
}
datum_ellipsoid datum_ellipsoid::international_1924()
{
    return make_entry("International 1924", ellipsoid(6378388.0, 297.0), 7022);
}
datum_ellipsoid datum_ellipsoid::krassowsky_1940()
{
    return make_entry("Krassowsky 1940", ellipsoid(6378245.0, 298.3), 7024);
}

std::vector<datum_ellipsoid> datum_ellipsoid::built_in_ellipsoids()
{
    return {wgs_84(),          grs_1980(),          airy_1830(),          airy_modified_1849(),
            bessel_1841(),     clarke_1866(),       clarke_1880_ign(),    clarke_1880_rgs(),
            clarke_1880_arc(), everest_1830_1967(), international_1924(), krassowsky_1940()};
}

datum_ellipsoid datum_ellipsoid::undefined(const std::string& name)
{
    return datum_ellipsoid(name, ellipsoid(-1.0, 0.0));
}

datum_ellipsoid datum_ellipsoid::from_name(const std::string& name)
{
    using text::contains_no_case;
    if (name.empty())
        return undefined(name);
    if (contains_no_case(name, "WGS") && contains_no_case(name, "84"))
        return wgs_84();
    if (contains_no_case(name, "GRS") && contains_no_case(name, "80"))
        return grs_1980();
    if (contains_no_case(name, "ITRF") || contains_no_case(name, "ETRS") || contains_no_case(name, "ETRF") ||
        (contains_no_case(name, "NAD") && contains_no_case(name, "83")))
        return grs_1980();
    // The given name must contain the whole entry name: "Bessel 1841 (Greenwich)" finds its entry,
    // whereas plain "Clarke 1880" finds none and comes back undefined.
    for (auto& entry : built_in_ellipsoids())
        if (contains_no_case(name, entry.name()))
            return entry;
    return undefined(name);
}

datum_ellipsoid datum_ellipsoid::from_epsg_code(int code)
{
    // The built-in codes are all positive, so other values skip building the table. An unlisted
    // code gives an undefined ellipsoid with an empty name.
    if (code > 0)
        for (auto& entry : built_in_ellipsoids())
            if (entry.authority_code() == code)
                return entry;
    return undefined(std::string());
}

}  // namespace Zel::geo2
