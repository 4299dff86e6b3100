/*
 * Converts geographic points to a scaled and turned local plane by way of geocentric coordinates,
 * and back. update() derives the origin's geocentric position, the rotation matrix and the sine
 * and cosine of the azimuth from the parameters. The conversions and derivatives() only read these
 * values, so update() has to run after a parameter changes. project() and unproject() apply the
 * same steps in opposite order and report a point without a result by returning false.
 */
#include "geodesy-lib/projections/TangentPlane.h"

#include "geodesy-lib/operations/GeoErrors.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace Zel::geo2 {

tangent_plane::tangent_plane() : to_geocentric(datum), to_geographic(datum) { tangent_plane::update(); }

tangent_plane::tangent_plane(const datum_ellipsoid& ellipsoid, const coordinate_pair& origin,
                             const coordinate_pair& false_origin, double scale_factor, double origin_height,
                             double azimuth_angle, tangent_scale kind)
    : computed_projection(ellipsoid, origin, false_origin, scale_factor),
      to_geocentric(datum),
      to_geographic(datum),
      scale_kind(kind)
{
    mark_parameters({projection_parameter_latitude_of_origin, projection_parameter_longitude_of_origin,
                     projection_parameter_false_easting, projection_parameter_false_northing,
                     projection_parameter_scale_factor, projection_parameter_rectified_grid_angle,
                     projection_parameter_vertical_offset});
    // The height and the azimuth are not passed to the base constructor, so they are stored here;
    // update() reads both and must come last.
    vertical_offset = origin_height;
    rectified_grid_angle = azimuth_angle;
    tangent_plane::update();
}

void tangent_plane::update()
{
    // Both converters are rebuilt from the present datum before the origin is converted, since the
    // origin has to lie on the same ellipsoid as the points.
    to_geocentric = geographic_to_geocentric(datum);
    to_geographic = geocentric_to_geographic(datum);
    const double lon = origin.first, lat = origin.second;
    try {
        origin_geocentric = to_geocentric.forward({lon, lat, vertical_offset});
    } catch (const undefined_result&) {
        // An origin off the ellipsoid (not a number, beyond a pole): no point converts.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // The NaN carries through the differences in project(), whose last test then answers
        // false.
        origin_geocentric = {nan, nan, nan};
    }
    const double sl = std::sin(lon), cl = std::cos(lon), sp = std::sin(lat), cp = std::cos(lat);
    // The rows are the east, north and up unit vectors in geocentric axes. At longitude 0,
    // latitude 0 they are (0, 1, 0), (0, 0, 1) and (1, 0, 0): east is geocentric y, north is z and
    // up is x.
    const double r[9] = {-sl, cl, 0.0, -sp * cl, -sp * sl, cp, cp * cl, cp * sl, sp};
    std::copy(r, r + 9, rotation);
    sin_azimuth = std::sin(rectified_grid_angle);
    cos_azimuth = std::cos(rectified_grid_angle);
}

bool tangent_plane::project(const point3d& in, point3d& out) const noexcept
{
    if (!std::isfinite(in.x) || !std::isfinite(in.y) || !std::isfinite(in.z))
        return false;
    const bool divides = scale_kind == tangent_scale::divides;
    point3d g;
    try {
        g = to_geocentric.forward(divides ? point3d{in.x, in.y, in.z * scale_factor} : in);
    } catch (const undefined_result&) {
        return false;  // the point API answers a point without a result with false
    }
    const double dx = g.x - origin_geocentric.x, dy = g.y - origin_geocentric.y, dz = g.z - origin_geocentric.z;
    // The false origin comes off before the turn and the scale, so both act on it as well. With
    // azimuth 0, k0 = 2 and a false easting of 100, the multiplying form puts the origin at x =
    // -200.
    const double e = rotation[0] * dx + rotation[1] * dy + rotation[2] * dz - false_origin.first;
    const double n = rotation[3] * dx + rotation[4] * dy + rotation[5] * dz - false_origin.second;
    const double u = rotation[6] * dx + rotation[7] * dy + rotation[8] * dz;
    if (divides) {
        out.x = (cos_azimuth * e - sin_azimuth * n) / scale_factor;
        out.y = (sin_azimuth * e + cos_azimuth * n) / scale_factor;
        out.z = u / scale_factor;
    } else {
        out.x = scale_factor * (cos_azimuth * e - sin_azimuth * n);
        out.y = scale_factor * (sin_azimuth * e + cos_azimuth * n);
        out.z = scale_factor * u;
    }
    // A scale factor of 0 in the dividing form ends up here as an infinity or NaN and counts as a
    // failure.
    return std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z);
}

bool tangent_plane::derivatives(const point3d& in, grid_derivatives& d) const noexcept
{
    // The geocentric point moves north by (M + h) dphi and east by (N + h) cos(phi) dlambda.
    if (!std::isfinite(in.x) || !(std::fabs(in.y) <= std::numbers::pi / 2) || !std::isfinite(in.z))
        return false;
    const bool divides = scale_kind == tangent_scale::divides;
    // Both scale forms reduce to one height h and one factor k, so the rest needs no further case
    // distinction.
    const double h = divides ? in.z * scale_factor : in.z, k = divides ? 1.0 / scale_factor : scale_factor;
    const double sl = std::sin(in.x), cl = std::cos(in.x), sp = std::sin(in.y), cp = std::cos(in.y);
    const double north = datum.meridian_radius_from_sine(sp) + h;
    const double east = (datum.prime_vertical_radius_from_sine(sp) + h) * cp;
    const double by_latitude[3] = {-north * sp * cl, -north * sp * sl, north * cp};
    // Moving along a parallel leaves the geocentric z unchanged, hence the last zero.
    const double by_longitude[3] = {-east * sl, east * cl, 0.0};
    // Applies the turn and scale of project() to a direction vector. The false origin is missing
    // because a constant has no derivative.
    const auto grid = [this, k](const double(&v)[3], double& x, double& y) {
        const double e = rotation[0] * v[0] + rotation[1] * v[1] + rotation[2] * v[2];
        const double n = rotation[3] * v[0] + rotation[4] * v[1] + rotation[5] * v[2];
        x = k * (cos_azimuth * e - sin_azimuth * n);
        y = k * (sin_azimuth * e + cos_azimuth * n);
    };
    grid(by_longitude, d.east_by_longitude, d.north_by_longitude);
    grid(by_latitude, d.east_by_latitude, d.north_by_latitude);
    return true;
}

bool tangent_plane::unproject(const point3d& in, point3d& out) const noexcept
{
    // Written as a negated comparison, the scale test also rejects NaN, and it keeps zero out of
    // the divisions below.
    if (!std::isfinite(in.x) || !std::isfinite(in.y) || !std::isfinite(in.z) || !(scale_factor > 0.0))
        return false;
    const bool divides = scale_kind == tangent_scale::divides;
    const double k = scale_factor;
    double e = 0.0, n = 0.0, u = 0.0;
    if (divides) {
        // Turns by the opposite angle after undoing the scale, then adds the false origin back,
        // the reverse of the order in project().
        e = cos_azimuth * k * in.x + sin_azimuth * k * in.y + false_origin.first;
        n = cos_azimuth * k * in.y - sin_azimuth * k * in.x + false_origin.second;
        u = k * in.z;
    } else {
        const double x = in.x / k, y = in.y / k;
        e = cos_azimuth * x + sin_azimuth * y + false_origin.first;
        n = -sin_azimuth * x + cos_azimuth * y + false_origin.second;
        u = in.z / k;
    }
    // The transpose of the rotation back to geocentric differences.
    const point3d g{origin_geocentric.x + rotation[0] * e + rotation[3] * n + rotation[6] * u,
                    origin_geocentric.y + rotation[1] * e + rotation[4] * n + rotation[7] * u,
                    origin_geocentric.z + rotation[2] * e + rotation[5] * n + rotation[8] * u};
    try {
        out = to_geographic.forward(g);
    } catch (const undefined_result&) {
        return false;  // the point API answers a point without a result with false
    }
    // The dividing form projected the point at k0 times its height, so the height found here is k0
    // times too large.
    if (divides)
        out.z /= k;
    return std::isfinite(out.x) && std::isfinite(out.y);
}

std::unique_ptr<transform> tangent_plane::clone() const { return std::make_unique<tangent_plane>(*this); }

// The reverse object is built from this one, so later changes to either leave the other's
// parameters alone.
std::unique_ptr<transform> tangent_plane::inverse() const { return std::make_unique<reverse_tangent_plane>(*this); }

}  // namespace Zel::geo2
