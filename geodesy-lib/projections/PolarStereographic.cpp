/*
 * Maps the ellipsoid to polar coordinates about a pole: the radius is rho_factor times t =
 * exp(-psi), with psi the isometric latitude counted towards that pole, and the angle is the
 * longitude difference. Variants 1, 2 and 3 differ in what update() puts into rho_factor, the axis
 * scales and false_origin_offset, so the mapping methods need no branch on the variant. A southern
 * aspect is the northern one mirrored through pole_sign. update() has to follow each change that
 * needs_refresh() reports, and its usable flag gates project(), derivatives() and unproject().
 */
#include "geodesy-lib/projections/PolarStereographic.h"

#include "geodesy-lib/definitions/ParameterChecks.h"
#include "geodesy-lib/operations/GeodeticHelpers.h"
#include "geodesy-lib/projections/IsometricLatitude.h"
#include "geodesy-lib/projections/ProjectionConstants.h"

#include <cmath>
#include <numbers>

namespace Zel::geo2 {

namespace {
using namespace projection_constants;
}  // namespace

polar_stereographic::polar_stereographic() { polar_stereographic::update(); }

polar_stereographic::polar_stereographic(const datum_ellipsoid& ellipsoid, const coordinate_pair& origin,
                                         const coordinate_pair& false_origin, double scale_factor)
    : computed_projection(ellipsoid, origin, false_origin, scale_factor), pole_sign(origin.second >= 0 ? 1.0 : -1.0)
{
    mark_parameters({projection_parameter_latitude_of_origin, projection_parameter_longitude_of_origin,
                     projection_parameter_false_easting, projection_parameter_false_northing,
                     projection_parameter_scale_factor, projection_parameter_variant});
    // Set before update(), which branches on it; this variant alone takes its scale from
    // scale_factor.
    variant = 1;
    polar_stereographic::update();
}

polar_stereographic::polar_stereographic(const datum_ellipsoid& ellipsoid, double longitude_of_origin,
                                         double standard_parallel, const coordinate_pair& false_origin)
    : computed_projection(ellipsoid, {longitude_of_origin, standard_parallel > 0 ? half_pi : -half_pi}, false_origin,
                          1.0),
      pole_sign(standard_parallel >= 0 ? 1.0 : -1.0)
{
    mark_parameters({projection_parameter_longitude_of_origin, projection_parameter_false_easting,
                     projection_parameter_false_northing, projection_parameter_standard_parallel_1,
                     projection_parameter_variant});
    variant = 2;
    // Has to be stored before update(), which takes the pole and the scale from it.
    standard_parallel_1 = standard_parallel;
    polar_stereographic::update();
}

polar_stereographic::polar_stereographic(const datum_ellipsoid& ellipsoid, double longitude_of_origin,
                                         double standard_parallel, double false_easting, double false_northing)
    : polar_stereographic(ellipsoid, longitude_of_origin, standard_parallel, {false_easting, false_northing})
{
    // The delegated constructor has already run update() as variant 2, so a second run replaces
    // its axis scales, radius factor and offset.
    variant = 3;
    polar_stereographic::update();
}

// Only variants 2 and 3 read the parallel. Its sign selects the pole, which is why 0 is refused
// although it is a valid latitude.
std::string polar_stereographic::problem() const
{
    std::string p = map_projection::problem();
    if (p.empty() && (variant == 2 || variant == 3)) {
        p = checks::latitude("standard parallel 1", standard_parallel_1);
        if (p.empty() && standard_parallel_1 == 0.0)
            p = "the standard parallel 1 of a polar stereographic projection is 0 rad: it names no pole";
    }
    return p;
}

// Lists the parameters that update() reads. The longitude of origin and the false origin are
// absent because the mapping methods read them afresh on each call.
bool polar_stereographic::needs_refresh(int id) const
{
    return id == projection_parameter_ellipsoid || id == projection_parameter_scale_factor ||
           id == projection_parameter_standard_parallel_1 || id == projection_parameter_variant ||
           id == projection_parameter_latitude_of_origin;
}

// The order matters: pole_sign enters tf and the offset, and rho_factor starts at its common value
// before variant 3 replaces it.
void polar_stereographic::update()
{
    // The aspect follows the definition's pole (a changed latitude or parallel turns it).
    if (variant == 2 || variant == 3)
        pole_sign = standard_parallel_1 >= 0 ? 1.0 : -1.0;
    else if (variant == 1)
        pole_sign = origin.second >= 0 ? 1.0 : -1.0;
    orientation = pole_sign < 0 ? 2 : 1;
    latitudes = latitude_series(datum.third_flattening());
    const double a = datum.semi_major_axis, e = datum.eccentricity;
    // On a sphere e = 0 gives c = 1 and rho_factor = 2a, so the radius is 2a tan(pi/4 - phi/2).
    const double c = std::sqrt(std::pow(1 + e, 1 + e) * std::pow(1 - e, 1 - e));
    rho_factor = 2 * a / c;
    // Cleared on each run, or an object changed from variant 3 to another would keep its old
    // shift.
    false_origin_offset = 0.0;
    if (variant == 1) {
        // The scale at the pole goes into the axis scales, not into rho_factor; point_scale()
        // multiplies the two, so holding it in both would count it twice.
        assign_axis_scales(scale_factor, scale_factor, 1.0);
    } else if (variant == 2 || variant == 3) {
        const double mf = compute_m(standard_parallel_1, e);
        // The product with pole_sign is positive for either pole: a parallel of -71 degrees is
        // evaluated at +71.
        const double tf = std::exp(-isometric_from_geodetic(latitudes, pole_sign * standard_parallel_1));
        if (variant == 2) {
            // The scale at the pole that makes the parallel true to length: k * rho_factor * tf
            // reduces to a * mf. For a sphere and 71 degrees, mf = 0.3256 and tf = 0.1673 give k =
            // 0.973.
            const double k = c * 0.5 * mf / tf;
            assign_axis_scales(k, k, 1.0);
        } else {
            assign_axis_scales(1.0, 1.0, 1.0);
            // Moves the northing's zero from the pole to the standard parallel on the longitude of
            // origin, where the radius is a * mf. In the north -rho + a * mf is 0 there, in the
            // south rho - a * mf.
            false_origin_offset = a * mf * pole_sign;
            rho_factor = a * mf / tf;
        }
    }
    usable = problem().empty();
}

bool polar_stereographic::project(const point3d& in, point3d& out) const noexcept
{
    if (!usable || !std::isfinite(in.x) || !(std::fabs(in.y) <= half_pi))
        return false;
    const double dl = wrap_longitude(in.x - origin.first);
    const double rho = rho_factor * conformal_t(datum.eccentricity, pole_sign * in.y);
    // The radius grows without bound towards the opposite pole, so an overflow ends here.
    if (!std::isfinite(rho))
        return false;
    out.x = rho * std::sin(dl) * axis_scales[0] + false_origin.first;
    // The longitude of origin runs down the grid from a north pole and up from a south pole. A
    // point 90 degrees east of it has a cosine of 0 and lies level with the pole in both aspects.
    out.y = -pole_sign * rho * std::cos(dl) * axis_scales[1] + false_origin.second + false_origin_offset;
    out.z = in.z * axis_scales[2];
    return true;
}

bool polar_stereographic::derivatives(const point3d& in, grid_derivatives& d) const noexcept
{
    // rho = rho_factor t(phi) with dt/dphi = -t dpsi/dphi; the poles excluded.
    if (!usable || !std::isfinite(in.x) || !(std::fabs(in.y) < half_pi))
        return false;
    const double e2 = datum.eccentricity_squared, s = std::sin(in.y);
    const double t = conformal_t(datum.eccentricity, pole_sign * in.y);
    // This slope is even in the latitude, so it takes in.y unsigned; the mirroring enters only
    // through the pole_sign in the next line's chain rule.
    const double psi_slope = (1 - e2) / ((1 - e2 * s * s) * std::cos(in.y));
    const grid_dual rho = rho_factor * grid_dual::latitude(in.y).chain(t, -pole_sign * t * psi_slope);
    const grid_dual dl = grid_dual::longitude(wrap_longitude(in.x - origin.first));
    return set_derivatives(rho * sin(dl), -pole_sign * rho * cos(dl), d);
}

bool polar_stereographic::unproject(const point3d& in, point3d& out) const noexcept
{
    if (!usable)
        return false;
    const double x = (in.x - false_origin.first) * inverse_axis_scales[0];
    // The offset is in grid units and unscaled, as in project(), so it comes off before the
    // inverse scale.
    const double y = (in.y - false_origin_offset - false_origin.second) * inverse_axis_scales[1];
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    // At the pole t is 0 and -log(t) is +infinity, which is what geodetic_from_isometric() then
    // receives.
    const double t = std::hypot(x, y) / rho_factor;
    out.x = wrap_longitude_tolerant(origin.first + std::atan2(x, -pole_sign * y));
    out.y = pole_sign * geodetic_from_isometric(latitudes, -std::log(t));
    out.z = in.z * inverse_axis_scales[2];
    return true;
}

int polar_stereographic::method_code() const { return variant == 2 ? 9829 : (variant == 3 ? 9830 : 9810); }

std::string polar_stereographic::method_name() const
{
    return variant == 2   ? "Polar Stereographic (Variant B)"
           : variant == 3 ? "Polar Stereographic (Variant C)"
                          : "Polar Stereographic (Variant A)";
}

// Meridians are straight lines through the pole, so the angle depends on longitude alone: 30
// degrees east of the origin gives +30 in the north and -30 in the south.
double polar_stereographic::convergence(const point3d& p) const
{
    return normalize_angle_pi(pole_sign * (p.x - origin.first));
}

std::pair<double, double> polar_stereographic::point_scale(const point3d& p) const
{
    const double s = std::sin(p.y);
    if (std::fabs(p.y) >= half_pi) {
        // At the pole of the aspect: the limit of the closed form.
        const double e = datum.eccentricity;
        // At the pole the general formula is 0 / 0. For variant 1 the root cancels against
        // rho_factor = 2a / c, and k is the scale factor itself.
        const double k = axis_scales[0] * rho_factor * std::sqrt(std::pow(1 + e, 1 + e) * std::pow(1 - e, 1 - e)) /
                         (2 * datum.semi_major_axis);
        return {k, k};
    }
    const double rho = rho_factor * std::exp(-isometric_from_geodetic(latitudes, pole_sign * p.y));
    // The radius on the grid over the radius of the parallel on the ellipsoid, a cos phi / sqrt(1
    // - e^2 sin^2 phi).
    const double k = axis_scales[0] * rho * std::sqrt(1 - datum.eccentricity_squared * s * s) /
                     (datum.semi_major_axis * std::cos(p.y));
    return {k, k};
}

// The origin is held in radians and compared in degrees. Its longitude is not wrapped first, so
// 360 degrees does not match 0, and a NaN in any compared value gives false.
bool polar_stereographic::is_ups_at(double pole_latitude_degrees) const
{
    constexpr double to_degrees = 180.0 / std::numbers::pi;
    return std::fabs(origin.second * to_degrees - pole_latitude_degrees) <= angle_tolerance_degrees &&
           std::fabs(origin.first * to_degrees) <= angle_tolerance_degrees &&
           std::fabs(false_origin.second - 2000000.0) <= length_tolerance &&
           std::fabs(false_origin.first - 2000000.0) <= length_tolerance &&
           std::fabs(scale_factor - 0.994) <= angle_tolerance;
}

bool polar_stereographic::is_ups_north() const { return is_ups_at(90.0); }

bool polar_stereographic::is_ups_south() const { return is_ups_at(-90.0); }

std::unique_ptr<transform> polar_stereographic::clone() const { return std::make_unique<polar_stereographic>(*this); }

std::unique_ptr<transform> polar_stereographic::inverse() const
{
    return std::make_unique<reverse_polar_stereographic>(*this);
}

}  // namespace Zel::geo2
