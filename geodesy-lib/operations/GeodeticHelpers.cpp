/*
 * Computes UTM zones, the quantities t and m with the ways back to a latitude, line convergence
 * and scale, and covariance rotations. The functions keep no state and depend only on their
 * arguments. The line functions compare the geodesic on the ellipsoid with the straight chord
 * between the two projected points. The covariance functions only build a 4x4 matrix and leave the
 * product to one shared routine, which overwrites q in place.
 */
#include "geodesy-lib/operations/GeodeticHelpers.h"

#include "geodesy-lib/definitions/Ellipsoid.h"
#include "geodesy-lib/operations/Transform.h"
#include "geodesy-lib/projections/EllipsoidMaths.h"

#include <cmath>
#include <numbers>

namespace Zel::geo2 {

namespace {
constexpr double helper_pi = std::numbers::pi;
constexpr double helper_two_pi = 2.0 * std::numbers::pi;
constexpr double helper_half_pi = std::numbers::pi / 2;

double geodesic_distance(const ellipsoid& e, const point3d& a, const point3d& b)
{
    return geodesic_inverse(e, {a.x, a.y}, {b.x, b.y}).first;
}
}  // namespace

int utm_zone_from_longitude(double lon, bool strict)
{
    // Written as a negated range so that NaN also gives 0.
    if (!(lon >= -180.0 && lon <= 360.0))
        return 0;
    if (strict) {
        const double n = std::round(lon);
        // The longitude must be within 0.001 of a whole degree that lies a multiple of 6 from 3: 9
        // passes, 10 does not.
        if (!(std::fabs(n - lon) <= 0.001) || !(std::fabs(std::fmod(n - 3.0, 6.0)) <= 0.001))
            return 0;
    }
    // The remainder folds the far end back: 9 gives 31.5, so zone 32; 180 gives 60, so zone 1; 360
    // gives 90, so zone 31, as for 0.
    return static_cast<int>((lon + 180.0) / 6.0) % 60 + 1;
}

double central_meridian_of_zone(int zone)
{
    if (zone < 1 || zone > 60)
        return 0.0;
    return (zone - 1) * 6.0 - 177.0;
}

double compute_t(double latitude, double e)
{
    if (latitude >= helper_half_pi)
        return 0.0;
    if (latitude < -helper_half_pi)
        latitude = -helper_half_pi;
    const double s = e * std::sin(latitude);
    return std::tan(helper_pi / 4 - latitude / 2) * std::pow((1.0 + s) / (1.0 - s), e / 2);
}

// One fixed-point step towards the latitude whose compute_t is t, to be repeated with the returned
// value until it settles. With e = 0 the first step is already exact.
double latitude_iteration_step(double latitude, double e, double t)
{
    if (t <= 0.0)
        return helper_half_pi;
    if (std::fabs(latitude) >= helper_half_pi)
        return latitude;
    const double s = e * std::sin(latitude);
    return helper_half_pi - 2.0 * std::atan(t * std::pow((1.0 - s) / (1.0 + s), e / 2));
}

double compute_m(double latitude, double e)
{
    if (std::fabs(latitude) >= helper_half_pi)
        return 0.0;
    const double s = e * std::sin(latitude);
    return std::cos(latitude) / std::sqrt(1.0 - s * s);
}

double auxiliary_angle(double a, double b, double c)
{
    if (a >= 1.0)
        return 0.0;
    const double q = a * a * b * b;
    // Solves m^2 = cos^2 / (1 - e^2 sin^2) for the cosine, with a as m and b as e; a = 0.5 and b =
    // 0 give 60 degrees.
    const double result = std::acos(std::sqrt((a * a - q) / (1.0 - q)));
    return c < 0.0 ? -result : result;
}

double latitude_from_scale(double m, double e, double reference_latitude)
{
    return auxiliary_angle(m, e, reference_latitude);
}

double grid_convergence_between(const transform& projection, const point3d& p1, const point3d& p2, const ellipsoid& e)
{
    const double azimuth = geodesic_inverse(e, {p1.x, p1.y}, {p2.x, p2.y}).second;
    const point3d a = projection.forward(p1);
    const point3d b = projection.forward(p2);
    double bearing = std::atan2(b.x - a.x, b.y - a.y);
    bearing -= std::floor(bearing / helper_two_pi) * helper_two_pi;
    const double d = azimuth - bearing;
    // Wraps to [-pi, pi): azimuth 0.1 and bearing 6.2 differ by -6.1, which becomes about 0.183.
    return d - std::floor((d + helper_pi) / helper_two_pi) * helper_two_pi;
}

double scale_between(const transform& projection, const point3d& p1, const point3d& p2, const ellipsoid& e)
{
    const double s = geodesic_distance(e, p1, p2);
    const point3d a = projection.forward(p1);
    const point3d b = projection.forward(p2);
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz) / s;
}

namespace {
// result = transpose(m) * (q * m)
void rotate_covariance(const double m[16], double q[16])
{
    // The whole product is needed before q is overwritten.
    double qm[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += q[r * 4 + k] * m[k * 4 + c];
            qm[r * 4 + c] = sum;
        }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += m[k * 4 + r] * qm[k * 4 + c];
            q[r * 4 + c] = sum;
        }
}
}  // namespace

void rotate_covariance_to_local(const point3d& position, double q[16])
{
    const double sl = std::sin(position.x);
    const double cl = std::cos(position.x);
    const double sp = std::sin(position.y);
    const double cp = std::cos(position.y);
    // The columns are the local east, north and up axes in geocentric components, so the result
    // comes in that order; the fourth component is not rotated.
    const double m[16] = {-sl, -sp * cl, cp * cl, 0.0,  //
                          cl,  -sp * sl, cp * sl, 0.0,  //
                          0.0, cp,       sp,      0.0,  //
                          0.0, 0.0,      0.0,     1.0};
    rotate_covariance(m, q);
}

void rotate_covariance_about_vertical(double angle, double q[16])
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double m[16] = {c, s, 0.0, 0.0, -s, c, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0};
    rotate_covariance(m, q);
}

}  // namespace Zel::geo2
