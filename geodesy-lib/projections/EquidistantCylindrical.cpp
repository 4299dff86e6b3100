/*
 * Projects longitude and latitude onto a grid where eastings grow evenly with longitude, with one
 * version that follows the ellipsoid's meridian arc and one that works on an auxiliary sphere.
 * Constructors store the parameters first and then call update(), which derives the radii and
 * scales that the conversion methods read, so a later parameter change needs update() again. The
 * ellipsoidal class also caches in usable whether its parameters are valid. Each unproject has a
 * matching unproject_limit that repeats its pole test and words the reason when a northing lies
 * beyond a pole.
 */
#include "geodesy-lib/projections/EquidistantCylindrical.h"

#include "geodesy-lib/definitions/ParameterChecks.h"
#include "geodesy-lib/operations/GeodeticHelpers.h"
#include "geodesy-lib/projections/ProjectionConstants.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Zel::geo2 {

namespace {
using namespace projection_constants;

// A NaN latitude fails the comparison and is rejected along with latitudes beyond the poles; the
// longitude may have any finite value.
bool valid_geographic(const point3d& p) { return std::isfinite(p.x) && std::fabs(p.y) <= half_pi; }
}  // namespace

// --- equidistant_cylindrical -----------------------------------------------------------------

equidistant_cylindrical::equidistant_cylindrical() { equidistant_cylindrical::update(); }

// The latitude of origin doubles as the standard parallel. It does not shift the northings, which
// project() takes from the meridian arc alone. The scale factor is marked as present only when it
// differs from 1.
equidistant_cylindrical::equidistant_cylindrical(const datum_ellipsoid& ellipsoid, const coordinate_pair& origin,
                                                 const coordinate_pair& false_origin, double scale_factor)
    : computed_projection(ellipsoid, origin, false_origin, scale_factor)
{
    mark_parameters({projection_parameter_latitude_of_origin, projection_parameter_longitude_of_origin,
                     projection_parameter_false_easting, projection_parameter_false_northing});
    if (scale_factor != 1.0)
        mark_present(projection_parameter_scale_factor);
    standard_parallel_1 = origin.second;
    equidistant_cylindrical::update();
}

// Here the standard parallel is a parameter of its own, the latitude of origin is fixed at zero
// and the scale factor at 1.
equidistant_cylindrical::equidistant_cylindrical(const datum_ellipsoid& ellipsoid, double longitude_of_origin,
                                                 double standard_parallel, const coordinate_pair& false_origin)
    : computed_projection(ellipsoid, {longitude_of_origin, 0.0}, false_origin, 1.0)
{
    mark_parameters({projection_parameter_longitude_of_origin, projection_parameter_false_easting,
                     projection_parameter_false_northing, projection_parameter_standard_parallel_1});
    standard_parallel_1 = standard_parallel;
    equidistant_cylindrical::update();
}

// The base class message takes precedence. The pole check matters because the radius of the
// reference parallel shrinks to zero there, and unproject() divides by it.
std::string equidistant_cylindrical::problem() const
{
    std::string p = map_projection::problem();
    if (p.empty())
        p = checks::latitude_off_the_poles("reference parallel", reference_latitude());
    return p;
}

// The parallel's radius is the prime vertical radius times cos(phi); with zero eccentricity and a
// parallel at 60 degrees it is half the semi-major axis. The outcome of problem() is stored so
// that the noexcept conversions need to test just a flag and build no string.
void equidistant_cylindrical::update()
{
    arcs = meridian_series(datum.semi_major_axis, datum.third_flattening());
    const double phi = reference_latitude(), s = std::sin(phi);
    parallel_radius = datum.semi_major_axis * std::cos(phi) / std::sqrt(1 - datum.eccentricity_squared * s * s);
    usable = problem().empty();
}

bool equidistant_cylindrical::project(const point3d& in, point3d& out) const noexcept
{
    if (!usable || !valid_geographic(in))
        return false;
    // The difference from the origin is wrapped, not the longitude itself, so that the origin and
    // not the zero meridian decides where the map is cut. Each output coordinate depends only on
    // the same input coordinate, so in and out may be one object.
    out.x = parallel_radius * wrap_longitude(in.x - origin.first) * axis_scales[0] + false_origin.first;
    out.y = arcs.arc(in.y) * axis_scales[1] + false_origin.second;
    out.z = in.z * axis_scales[2];
    return true;
}

bool equidistant_cylindrical::unproject(const point3d& in, point3d& out) const noexcept
{
    if (!usable)
        return false;
    const double x = (in.x - false_origin.first) * inverse_axis_scales[0];
    const double y = (in.y - false_origin.second) * inverse_axis_scales[1];
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    // Length of the meridian from the equator to a pole. A northing may exceed it by up to
    // pole_rounding, which lets a projected pole come back despite rounding; anything further is
    // refused.
    const double quarter = arcs.rectifying * half_pi;
    if (std::fabs(y) > quarter + pole_rounding)
        return false;
    out.x = wrap_longitude_tolerant(origin.first + x / parallel_radius);
    // From the quarter meridian on, the answer is the exact pole with the sign of y. Below it the
    // clamp stops the footpoint series from rounding past the pole.
    out.y = std::fabs(y) >= quarter ? std::copysign(half_pi, y) : std::clamp(arcs.footpoint(y), -half_pi, half_pi);
    out.z = in.z * inverse_axis_scales[2];
    return true;
}

// Returns text only when the pole test is what unproject() fails on; an unusable projection or a
// northing that is not finite gives an empty result. The limit is converted back through the axis
// scale and false northing, so it is in the same terms as the input.
std::string equidistant_cylindrical::unproject_limit(const point3d& in) const
{
    const double y = (in.y - false_origin.second) * inverse_axis_scales[1];
    const double quarter = arcs.rectifying * half_pi;
    if (!usable || !std::isfinite(y) || !(std::fabs(y) > quarter + pole_rounding))
        return {};
    const double limit = false_origin.second + std::copysign(quarter, y) * axis_scales[1];
    return beyond_pole_text(in, std::fabs(y) - quarter, y > 0, "northing", limit);
}

std::unique_ptr<transform> equidistant_cylindrical::clone() const
{
    return std::make_unique<equidistant_cylindrical>(*this);
}

std::unique_ptr<transform> equidistant_cylindrical::inverse() const
{
    return std::make_unique<reverse_equidistant_cylindrical>(*this);
}

// --- equidistant_cylindrical_spherical -------------------------------------------------------

equidistant_cylindrical_spherical::equidistant_cylindrical_spherical()
{
    variant = 1;
    equidistant_cylindrical_spherical::update();
}

equidistant_cylindrical_spherical::equidistant_cylindrical_spherical(const datum_ellipsoid& ellipsoid,
                                                                     const coordinate_pair& origin,
                                                                     const coordinate_pair& false_origin,
                                                                     double scale_factor)
    : computed_projection(ellipsoid, origin, false_origin, scale_factor)
{
    set_up(1, origin.second, false);
}

equidistant_cylindrical_spherical::equidistant_cylindrical_spherical(const datum_sphere& sphere,
                                                                     const coordinate_pair& origin,
                                                                     const coordinate_pair& false_origin,
                                                                     double scale_factor)
    : computed_projection(sphere, origin, false_origin, scale_factor)
{
    set_up(1, origin.second, false);
}

equidistant_cylindrical_spherical::equidistant_cylindrical_spherical(const datum_ellipsoid& ellipsoid,
                                                                     const coordinate_pair& origin,
                                                                     double standard_parallel,
                                                                     const coordinate_pair& false_origin,
                                                                     double scale_factor)
    : computed_projection(ellipsoid, origin, false_origin, scale_factor)
{
    set_up(2, standard_parallel, true);
}

equidistant_cylindrical_spherical::equidistant_cylindrical_spherical(const datum_sphere& sphere,
                                                                     const coordinate_pair& origin,
                                                                     double standard_parallel,
                                                                     const coordinate_pair& false_origin,
                                                                     double scale_factor)
    : computed_projection(sphere, origin, false_origin, scale_factor)
{
    set_up(2, standard_parallel, true);
}

// Shared by the constructors that take parameters. Variant 1 passes the latitude of origin as the
// parallel and variant 2 a separate one, which alone is marked as present. update() comes last
// because it reads the variant and the parallel stored here.
void equidistant_cylindrical_spherical::set_up(int variant_code, double standard_parallel, bool own_parallel)
{
    mark_parameters({projection_parameter_latitude_of_origin, projection_parameter_longitude_of_origin,
                     projection_parameter_false_easting, projection_parameter_false_northing});
    if (scale_factor != 1.0)
        mark_present(projection_parameter_scale_factor);
    if (own_parallel)
        mark_present(projection_parameter_standard_parallel_1);
    variant = variant_code;
    mark_present(projection_parameter_variant);
    standard_parallel_1 = standard_parallel;
    equidistant_cylindrical_spherical::update();
}

void equidistant_cylindrical_spherical::update()
{
    const double s = std::sin(standard_parallel_1);
    const double e2 = datum.eccentricity_squared;
    // A radius that is already positive is kept. Otherwise it becomes the geometric mean of the
    // two radii of curvature at the standard parallel, which is the semi-major axis when e2 is
    // zero.
    if (!(auxiliary_sphere_radius > 0.0))
        auxiliary_sphere_radius = datum.semi_major_axis * std::sqrt(1 - e2) / (1 - e2 * s * s);
    // The cosine of the parallel goes into the x scale, so project() needs no separate parallel
    // radius. With a parallel at 60 degrees and a scale factor of 1, eastings are half of r times
    // the longitude difference. Variant 3, which none of the constructors here select, measures
    // the parallel from the latitude of origin.
    const double c = variant == 3 ? std::cos(standard_parallel_1 - origin.second)
                                  : (standard_parallel_1 == 0.0 ? 1.0 : std::cos(standard_parallel_1));
    assign_axis_scales(scale_factor * c, scale_factor, 1.0);
}

// Evaluates the formulas of project() on grid_dual values. The origin longitude and the false
// origin are left out because constants do not affect a derivative.
bool equidistant_cylindrical::derivatives(const point3d& in, grid_derivatives& d) const noexcept
{
    if (!usable || !valid_geographic(in))
        return false;
    const grid_dual phi = grid_dual::latitude(in.y);
    return set_derivatives(parallel_radius * grid_dual::longitude(in.x), arcs.arc(phi, sin(phi), cos(phi)), d);
}

// Northings start at the latitude of origin, unlike in the ellipsoidal class, where they start at
// the equator. The output is written before the final test, so out may have changed even when the
// result is false.
bool equidistant_cylindrical_spherical::project(const point3d& in, point3d& out) const noexcept
{
    if (!valid_geographic(in))
        return false;
    const double r = auxiliary_sphere_radius;
    out.x = r * wrap_longitude(in.x - origin.first) * axis_scales[0] + false_origin.first;
    out.y = r * (in.y - origin.second) * axis_scales[1] + false_origin.second;
    out.z = in.z * axis_scales[2];
    return std::isfinite(out.x);
}

bool equidistant_cylindrical_spherical::unproject(const point3d& in, point3d& out) const noexcept
{
    const double r = auxiliary_sphere_radius;
    const double x = (in.x - false_origin.first) * inverse_axis_scales[0];
    const double y = (in.y - false_origin.second) * inverse_axis_scales[1];
    double phi = origin.second + y / r;
    if (std::fabs(phi) > half_pi) {
        // Dividing pole_rounding, a length, by the radius turns it into an angle. A latitude past
        // the pole by no more than that is set to the pole; beyond it the call fails before out is
        // touched.
        if (!(std::fabs(phi) <= half_pi + pole_rounding / r))
            return false;
        phi = std::copysign(half_pi, phi);
    }
    out.x = wrap_longitude_tolerant(origin.first + x / r);
    out.y = phi;
    out.z = in.z * inverse_axis_scales[2];
    return std::isfinite(out.x);
}

std::string equidistant_cylindrical_spherical::unproject_limit(const point3d& in) const
{
    const double r = auxiliary_sphere_radius;
    const double y = (in.y - false_origin.second) * inverse_axis_scales[1];
    const double phi = origin.second + y / r;
    if (!std::isfinite(phi) || !(std::fabs(phi) > half_pi + pole_rounding / r))
        return {};
    // The distance to each pole depends on the latitude of origin. From 30 degrees north, the
    // north pole is 60 degrees of arc away and the south pole -90 - 30 = -120.
    const double limit = false_origin.second + (std::copysign(half_pi, phi) - origin.second) * r * axis_scales[1];
    return beyond_pole_text(in, (std::fabs(phi) - half_pi) * r, phi > 0, "northing", limit);
}

// Gives the scale along the parallel first and along the meridian second. With a standard parallel
// at 60 degrees and a scale factor of 1, a point on that parallel gets 0.5 / 0.5 = 1, true to
// scale. At the poles the first value would be infinite, so a pair of zeros is returned instead.
std::pair<double, double> equidistant_cylindrical_spherical::point_scale(const point3d& p) const
{
    if (std::fabs(p.y) >= pole_limit)
        return {0.0, 0.0};
    const double s = variant == 3 ? 1.0 / std::cos(p.y - origin.second) : (p.y == 0.0 ? 1.0 : 1.0 / std::cos(p.y));
    return {axis_scales[0] * s, axis_scales[1]};
}

std::unique_ptr<transform> equidistant_cylindrical_spherical::clone() const
{
    return std::make_unique<equidistant_cylindrical_spherical>(*this);
}

std::unique_ptr<transform> equidistant_cylindrical_spherical::inverse() const
{
    return std::make_unique<reverse_equidistant_cylindrical_spherical>(*this);
}

// --- plate_carree ----------------------------------------------------------------------------

plate_carree::plate_carree(const datum_ellipsoid& ellipsoid)
    : computed_projection(ellipsoid, {0.0, 0.0}, {0.0, 0.0}, 1.0)
{
}

std::unique_ptr<transform> plate_carree::clone() const { return std::make_unique<plate_carree>(*this); }

std::unique_ptr<transform> plate_carree::inverse() const { return std::make_unique<reverse_plate_carree>(*this); }

// The plate_carree constructor takes a datum_ellipsoid, so the sphere's name and radius are
// wrapped in one before the reverse projection is built.
reverse_plate_carree::reverse_plate_carree(const datum_sphere& sphere)
    : reverse_projection(plate_carree(datum_ellipsoid(sphere.name(), sphere.radius, 0.0)))
{
}

}  // namespace Zel::geo2
