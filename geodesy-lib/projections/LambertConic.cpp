/*
 * Projects conformally onto a cone and back, with the shared per-point work in one base class and
 * the variants differing in what they feed it. Each update() finds a cone constant and a reference
 * latitude and leads to derive(), which sets the radii and the usable flag that project(),
 * derivatives() and unproject() test first. The west form turns the sign of the easting around the
 * base results, the Belgian form sets grid_rotation, and the Michigan form changes the axis
 * scales. After a change to the datum, origin or standard parallels, update() has to run before
 * the next point.
 */
#include "geodesy-lib/projections/LambertConic.h"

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

// --- lambert_conic_conformal_base ------------------------------------------------------------

std::string lambert_conic_conformal_1sp::problem() const
{
    // The general check goes first and its message wins. derive() calls problem(), so the result
    // here also decides usable.
    std::string p = map_projection::problem();
    if (p.empty())
        p = checks::latitude_off_the_poles("latitude of origin", origin.second);
    return p;
}

// Sets the constants of r = radius_factor * exp(-n * psi) so that r is a m1 / n at the reference
// latitude, where the scale of the bare cone is 1. On a unit sphere with the reference at 30
// degrees and n = 0.5, m1 is 0.866 and r is 1.732. A negative n gives negative radii, which
// project() uses as they are and unproject() allows for.
void lambert_conic_conformal_base::derive(double n, double reference_latitude)
{
    // Comes first because the isometric latitudes below are taken from this series, which has to
    // match the current datum.
    latitudes = latitude_series(datum.third_flattening());
    // n is a divisor here and in unproject(), so a value at or near zero, as from an origin on the
    // equator, is replaced by 1.
    if (std::fabs(n) <= cone_limit)
        n = 1.0;
    cone_constant = n;
    const double m1 = compute_m(reference_latitude, datum.eccentricity);
    const double psi1 = isometric_from_geodetic(latitudes, reference_latitude);
    radius_factor = datum.semi_major_axis * m1 * std::exp(n * psi1) / n;
    false_origin_radius = radius_factor * std::exp(-n * isometric_from_geodetic(latitudes, origin.second));
    // problem() is virtual: while a constructor runs, the checks are those of the class under
    // construction, so the parameters they read must already be stored.
    usable = problem().empty() && std::isfinite(radius_factor) && std::isfinite(false_origin_radius);
}

bool lambert_conic_conformal_base::project(const point3d& in, point3d& out) const noexcept
{
    if (!usable || !std::isfinite(in.x) || !(std::fabs(in.y) <= half_pi))
        return false;
    const double n = cone_constant;
    const double r = radius_factor * std::exp(-n * isometric_from_geodetic(datum.eccentricity, in.y));
    // Towards the pole away from the apex -n * psi grows without bound; a radius that overflows is
    // refused before out is touched.
    if (!std::isfinite(r))
        return false;
    // The difference is wrapped before it is multiplied, because theta does not repeat with the
    // longitude: with n = 0.5, 370 degrees left as it stands would give 185 degrees instead of 5.
    const double theta = n * wrap_longitude(in.x - origin.first) - grid_rotation;
    out.x = r * std::sin(theta) * axis_scales[0] + false_origin.first;
    // At the latitude of origin r equals false_origin_radius up to rounding, so on the central
    // meridian, without a grid rotation, only the false northing remains.
    out.y = (false_origin_radius - r * std::cos(theta)) * axis_scales[1] + false_origin.second;
    out.z = in.z * axis_scales[2];
    return true;
}

bool lambert_conic_conformal_base::derivatives(const point3d& in, grid_derivatives& d) const noexcept
{
    // The forward formulas of project() on duals, the poles excluded.
    if (!usable || !std::isfinite(in.x) || !(std::fabs(in.y) < half_pi))
        return false;
    const double n = cone_constant;
    // A change to the formulas of project() belongs here too. The poles are out because psi is
    // infinite there.
    const grid_dual psi = isometric_from_geodetic(datum.eccentricity, grid_dual::latitude(in.y));
    const grid_dual r = radius_factor * exp(-n * psi);
    const grid_dual theta = n * grid_dual::longitude(wrap_longitude(in.x - origin.first)) - grid_rotation;
    return set_derivatives(r * sin(theta), false_origin_radius - r * cos(theta), d);
}

bool lambert_conic_conformal_base::unproject(const point3d& in, point3d& out) const noexcept
{
    if (!usable)
        return false;
    const double n = cone_constant;
    double x = (in.x - false_origin.first) * inverse_axis_scales[0];
    // Measures y from the apex instead of the origin, so that x and y become r sin theta and r cos
    // theta.
    double y = false_origin_radius - (in.y - false_origin.second) * inverse_axis_scales[1];
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    double r = std::hypot(x, y);
    // With a negative n, radius_factor is negative too, so r must be negative for the logarithm,
    // and x and y are turned to recover theta. With n = -0.5, a longitude difference of 0.2 and r
    // = -2, theta is -0.1, x is 0.2 and y is -1.99; turned, atan2 gives -0.1, and dividing by n
    // gives 0.2 again.
    if (n < 0.0) {
        r = -r;
        x = -x;
        y = -y;
    }
    // t = (r / aF)^(1/n) = exp(-psi).
    const double psi = -std::log(r / radius_factor) / n;
    // project() subtracted the rotation after multiplying by n, so it is added back before the
    // division.
    out.x = wrap_longitude_tolerant((std::atan2(x, y) + grid_rotation) / n + origin.first);
    // At the apex r is 0 and the logarithm is minus infinity, so psi is infinite with the sign of
    // n.
    out.y = geodetic_from_isometric(latitudes, psi);
    out.z = in.z * inverse_axis_scales[2];
    return std::isfinite(out.y);
}

// The same angle as theta in project(), because the meridians are straight lines through the apex;
// latitude and height play no part. It does not look at usable.
double lambert_conic_conformal_base::convergence(const point3d& p) const
{
    return cone_constant * normalize_angle_pi(p.x - origin.first) - grid_rotation;
}

// --- lambert_conic_conformal_1sp -------------------------------------------------------------

lambert_conic_conformal_1sp::lambert_conic_conformal_1sp()
{
    variant = 1;
    lambert_conic_conformal_1sp::update();
}

lambert_conic_conformal_1sp::lambert_conic_conformal_1sp(const datum_ellipsoid& ellipsoid,
                                                         const coordinate_pair& origin,
                                                         const coordinate_pair& false_origin, double scale_factor)
    : lambert_conic_conformal_base(ellipsoid, origin, false_origin, scale_factor)
{
    mark_parameters({projection_parameter_latitude_of_origin, projection_parameter_longitude_of_origin,
                     projection_parameter_false_easting, projection_parameter_false_northing,
                     projection_parameter_scale_factor, projection_parameter_variant});
    variant = 1;
    lambert_conic_conformal_1sp::update();
}

// The cone touches at the latitude of origin, so n is the sine of that latitude, which also serves
// as the reference.
void lambert_conic_conformal_1sp::update() { derive(std::sin(origin.second), origin.second); }

std::unique_ptr<transform> lambert_conic_conformal_1sp::clone() const
{
    // Each concrete variant overrides clone() and inverse() with its own type; an inherited
    // clone() would copy just the base part and lose the variant's behaviour.
    return std::make_unique<lambert_conic_conformal_1sp>(*this);
}

std::unique_ptr<transform> lambert_conic_conformal_1sp::inverse() const
{
    return std::make_unique<reverse_lambert_conic_conformal_1sp>(*this);
}

// --- lambert_conic_conformal_1sp_west --------------------------------------------------------

lambert_conic_conformal_1sp_west::lambert_conic_conformal_1sp_west() { orientation = 3; }

lambert_conic_conformal_1sp_west::lambert_conic_conformal_1sp_west(const datum_ellipsoid& ellipsoid,
                                                                   const coordinate_pair& origin,
                                                                   const coordinate_pair& false_origin,
                                                                   double scale_factor)
    : lambert_conic_conformal_1sp(ellipsoid, origin, false_origin, scale_factor)
{
    orientation = 3;
    mark_present(projection_parameter_orientation);
    // Stored with the sign turned because project() negates the finished easting. With a false
    // easting of 500 and an offset of 200 from the central meridian, -500 + 200 = -300 comes out
    // as 300. The this-> is needed because the parameter hides the member.
    this->false_origin.first = -false_origin.first;
}

// The flip is relative to the stored sign, so it has to run once for each real change of
// orientation; a second call would turn the false easting back.
void lambert_conic_conformal_1sp_west::refresh(int id)
{
    if (id == projection_parameter_orientation)
        false_origin.first = -false_origin.first;
    else
        lambert_conic_conformal_1sp::refresh(id);
}

bool lambert_conic_conformal_1sp_west::project(const point3d& in, point3d& out) const noexcept
{
    if (!lambert_conic_conformal_1sp::project(in, out))
        return false;
    // Turns the whole easting, stored false easting included. With another orientation the base
    // result passes unchanged.
    if (orientation == 3)
        out.x = -out.x;
    return true;
}

bool lambert_conic_conformal_1sp_west::unproject(const point3d& in, point3d& out) const noexcept
{
    // Takes the sign change back before the base removes the false easting: 300 becomes -300, and
    // less the stored -500 that leaves the offset 200.
    return lambert_conic_conformal_1sp::unproject(orientation == 3 ? point3d{-in.x, in.y, in.z} : in, out);
}

std::unique_ptr<transform> lambert_conic_conformal_1sp_west::clone() const
{
    return std::make_unique<lambert_conic_conformal_1sp_west>(*this);
}

std::unique_ptr<transform> lambert_conic_conformal_1sp_west::inverse() const
{
    return std::make_unique<reverse_lambert_conic_conformal_1sp_west>(*this);
}

// --- lambert_conic_conformal_2sp -------------------------------------------------------------

lambert_conic_conformal_2sp::lambert_conic_conformal_2sp()
{
    variant = 2;
    lambert_conic_conformal_2sp::update();
}

lambert_conic_conformal_2sp::lambert_conic_conformal_2sp(const datum_ellipsoid& ellipsoid,
                                                         const coordinate_pair& origin,
                                                         const coordinate_pair& false_origin, double scale_factor,
                                                         double parallel_1, double parallel_2)
    : lambert_conic_conformal_base(ellipsoid, origin, false_origin, scale_factor)
{
    mark_parameters({projection_parameter_latitude_of_origin, projection_parameter_longitude_of_origin,
                     projection_parameter_false_easting, projection_parameter_false_northing,
                     projection_parameter_standard_parallel_1, projection_parameter_standard_parallel_2,
                     projection_parameter_variant});
    if (scale_factor != 1.0)
        mark_present(projection_parameter_scale_factor);
    variant = 2;
    // Both parallels are stored before update(), which computes the cone from them and has them
    // checked through problem().
    standard_parallel_1 = parallel_1;
    standard_parallel_2 = parallel_2;
    lambert_conic_conformal_2sp::update();
}

std::string lambert_conic_conformal_2sp::problem() const
{
    // The first problem found is the one reported. No check on the latitude of origin is added
    // here; derive() tests the radius it leads to for being finite.
    std::string p = map_projection::problem();
    if (p.empty())
        p = checks::latitude_off_the_poles("standard parallel 1", standard_parallel_1);
    if (p.empty())
        p = checks::latitude_off_the_poles("standard parallel 2", standard_parallel_2);
    return p;
}

void lambert_conic_conformal_2sp::update()
{
    const double p1 = standard_parallel_1, p2 = standard_parallel_2;
    // Holds for a single tangent parallel. Parallels closer than cone_limit keep this value, since
    // the quotient below would tend to 0 / 0.
    double n = std::sin(p1);
    if (std::fabs(p1 - p2) > cone_limit) {
        // derive() renews the series only later, and the quotient already needs the one for the
        // current datum.
        latitudes = latitude_series(datum.third_flattening());
        const double e = datum.eccentricity;
        // On a sphere with parallels at 30 and 60 degrees this is 0.549 / 0.768 = 0.716, which
        // lies between the sines 0.5 and 0.866 of the two.
        n = (std::log(compute_m(p1, e)) - std::log(compute_m(p2, e))) /
            (isometric_from_geodetic(latitudes, p2) - isometric_from_geodetic(latitudes, p1));
    }
    // With n from the quotient the scale is 1 on both parallels, so the first can stand as the
    // reference for both.
    derive(n, p1);
}

std::unique_ptr<transform> lambert_conic_conformal_2sp::clone() const
{
    return std::make_unique<lambert_conic_conformal_2sp>(*this);
}

std::unique_ptr<transform> lambert_conic_conformal_2sp::inverse() const
{
    return std::make_unique<reverse_lambert_conic_conformal_2sp>(*this);
}

// --- lambert_conic_conformal_2sp_belgium -----------------------------------------------------

lambert_conic_conformal_2sp_belgium::lambert_conic_conformal_2sp_belgium() { grid_rotation = belgian_rotation; }

lambert_conic_conformal_2sp_belgium::lambert_conic_conformal_2sp_belgium(const datum_ellipsoid& ellipsoid,
                                                                         const coordinate_pair& origin,
                                                                         const coordinate_pair& false_origin,
                                                                         double scale_factor, double parallel_1,
                                                                         double parallel_2)
    : lambert_conic_conformal_2sp(ellipsoid, origin, false_origin, scale_factor, parallel_1, parallel_2)
{
    // No further update() is needed, because derive() does not read grid_rotation.
    grid_rotation = belgian_rotation;
}

void lambert_conic_conformal_2sp_belgium::update()
{
    // Set on every update, so a different value left in grid_rotation does not outlast it.
    grid_rotation = belgian_rotation;
    lambert_conic_conformal_2sp::update();
}

std::unique_ptr<transform> lambert_conic_conformal_2sp_belgium::clone() const
{
    return std::make_unique<lambert_conic_conformal_2sp_belgium>(*this);
}

std::unique_ptr<transform> lambert_conic_conformal_2sp_belgium::inverse() const
{
    return std::make_unique<reverse_lambert_conic_conformal_2sp_belgium>(*this);
}

// --- lambert_conic_conformal_2sp_michigan ----------------------------------------------------

lambert_conic_conformal_2sp_michigan::lambert_conic_conformal_2sp_michigan()
{
    lambert_conic_conformal_2sp_michigan::update();
}

lambert_conic_conformal_2sp_michigan::lambert_conic_conformal_2sp_michigan(const datum_ellipsoid& ellipsoid,
                                                                           const coordinate_pair& origin,
                                                                           const coordinate_pair& false_origin,
                                                                           double scale_factor, double parallel_1,
                                                                           double parallel_2)
    : lambert_conic_conformal_2sp(ellipsoid, origin, false_origin, scale_factor, parallel_1, parallel_2)
{
    // The base constructor ran the 2SP update(), which leaves the axis scales alone; this run
    // brings in ellipsoid_scaling_factor, already initialised when the body starts.
    lambert_conic_conformal_2sp_michigan::update();
}

void lambert_conic_conformal_2sp_michigan::update()
{
    const double k = ellipsoid_scaling_factor;
    // A scale factor of 1 gives K, one equal to K gives K and not K squared, and 0.9999 gives
    // 0.9999 * 1.0000382 = 0.9999382. scale_factor is only read here, so repeated updates do not
    // pile K up. Heights keep the scale 1.
    if (std::fabs(scale_factor - 1.0) <= 1e-9 || std::fabs(scale_factor - k) > 1e-9)
        assign_axis_scales(k * scale_factor, k * scale_factor, 1.0);
    else
        assign_axis_scales(scale_factor, scale_factor, 1.0);
    lambert_conic_conformal_2sp::update();
}

std::unique_ptr<transform> lambert_conic_conformal_2sp_michigan::clone() const
{
    // The copy keeps an altered ellipsoid_scaling_factor along with the derived constants.
    return std::make_unique<lambert_conic_conformal_2sp_michigan>(*this);
}

std::unique_ptr<transform> lambert_conic_conformal_2sp_michigan::inverse() const
{
    return std::make_unique<reverse_lambert_conic_conformal_2sp_michigan>(*this);
}

}  // namespace Zel::geo2
