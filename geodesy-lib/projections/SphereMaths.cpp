/*
 * Solves the inverse task (distance and azimuth between two points) and the direct task (end point
 * from distance and azimuth) on a sphere, along great circles and along rhumb lines. The
 * great-circle pair works in radians of arc, and the functions that take a sphere convert with its
 * radius. Rhumb lines go over to great circles close to a pole, where the isometric latitude grows
 * without bound. Azimuths count from north through east.
 */
#include "geodesy-lib/projections/SphereMaths.h"

#include "geodesy-lib/projections/ProjectionConstants.h"

#include <cmath>

namespace Zel::geo2 {

namespace {
using namespace projection_constants;
constexpr double full_turn = 2.0 * std::numbers::pi;
}  // namespace

double normalize_angle_pi(double x)
{
    // Values already in range come back without any rounding. Otherwise whole turns are removed: 3
    // pi / 2 gives floor(1.25) = 1 turn and so -pi / 2.
    if (x < -pi || x >= pi)
        return x - full_turn * std::floor((x + pi) / full_turn);
    return x;
}

double normalize_angle_2pi(double x)
{
    if (x < 0.0 || x >= full_turn)
        return x - full_turn * std::floor(x / full_turn);
    return x;
}

std::pair<double, double> great_circle_inverse(const geo_position& p1, const geo_position& p2)
{
    const double dl = normalize_angle_pi(p2.first - p1.first);
    const double dp = normalize_angle_pi(p2.second - p1.second);
    // On a common meridian the arc is the latitude difference and the azimuth is due north or due
    // south. Coincident points give distance 0 and azimuth 0.
    if (std::fabs(dl) < angle_tolerance)
        return {std::fabs(dp), dp >= 0.0 ? 0.0 : pi};
    const double phi1 = p1.second, phi2 = p2.second;
    const double alpha =
        normalize_angle_2pi(std::atan2(std::sin(dl), std::tan(phi2) * std::cos(phi1) - std::sin(phi1) * std::cos(dl)));
    const double sl = std::sin(dl / 2), sp = std::sin(dp / 2);
    // The half-angle form keeps its precision for short distances, where an arc cosine would lose
    // digits.
    double g = std::sqrt(std::cos(phi2) * std::cos(phi1) * sl * sl + sp * sp);
    // Rounding can carry g past 1 for nearly antipodal points, and asin would then give NaN.
    g = g < -1.0 ? -1.0 : (g > 1.0 ? 1.0 : g);
    return {2.0 * std::asin(g), alpha};
}

geo_position great_circle_direct(const geo_position& p, double sigma, double alpha)
{
    const double lambda = p.first, phi = p.second;
    if (std::fabs(alpha) < angle_tolerance && phi + sigma >= pole_limit)
        return {lambda, half_pi};
    if (std::fabs(alpha - pi) < angle_tolerance && phi - sigma <= -pole_limit)
        return {lambda, -half_pi};
    // This is the sine of the end latitude; it is clamped before asin for the same reason as in
    // the inverse.
    const double s = std::cos(alpha) * std::sin(sigma) * std::cos(phi) + std::cos(sigma) * std::sin(phi);
    const double phi2 = std::asin(s < -1.0 ? -1.0 : (s > 1.0 ? 1.0 : s));
    const double lambda2 =
        lambda + std::atan2(std::sin(alpha) * std::sin(sigma) * std::cos(phi), std::cos(sigma) - s * std::sin(phi));
    return {normalize_angle_pi(lambda2), phi2};
}

std::pair<double, double> sphere_inverse(const sphere& s, const geo_position& p1, const geo_position& p2)
{
    const auto [sigma, alpha] = great_circle_inverse(p1, p2);
    return {sigma * s.radius, normalize_angle_2pi(alpha)};
}

geo_position sphere_direct(const sphere& s, const geo_position& p, double distance, double azimuth)
{
    return great_circle_direct(p, distance / s.radius, azimuth);
}

std::pair<double, double> rhumb_inverse(const sphere& s, const geo_position& p1, const geo_position& p2)
{
    if (std::fabs(p1.second) >= pole_limit || std::fabs(p2.second) >= pole_limit)
        return sphere_inverse(s, p1, p2);
    const double dl = normalize_angle_pi(p2.first - p1.first);
    const double dp = normalize_angle_pi(p2.second - p1.second);
    double k = 0.0, alpha = 0.0;
    if (std::fabs(dl) < angle_tolerance) {
        k = std::fabs(dp);
        alpha = dp >= 0.0 ? 0.0 : pi;
    } else if (std::fabs(dp) < angle_tolerance) {
        // Along a parallel the arc shrinks with the cosine of the latitude: 1 degree of longitude
        // at latitude 60 is half a degree of arc. The general formula would divide by a cosine
        // near zero here.
        k = std::fabs(std::cos(p1.second) * dl);
        alpha = dl >= 0.0 ? half_pi : 3 * half_pi;
    } else {
        const double q = isometric_latitude_difference(p1.second, p2.second);
        alpha = std::atan2(dl, q);
        // The isometric difference q has the sign of dp, so cos(alpha) has it too and k is
        // positive.
        k = dp / std::cos(alpha);
        if (std::fabs(alpha) < angle_tolerance)
            alpha = 0.0;
    }
    return {s.radius * k, normalize_angle_2pi(alpha)};
}

geo_position rhumb_direct(const sphere& s, const geo_position& p, double distance, double azimuth)
{
    const double delta = distance / s.radius;
    const double phi2 = p.second + delta * std::cos(azimuth);
    if (std::fabs(p.second) >= pole_limit || std::fabs(phi2) >= pole_limit)
        return great_circle_direct(p, delta, azimuth);
    double lambda2;
    // On a parallel the tangent of the azimuth is huge and the isometric difference near zero, so
    // their product is replaced by its limit.
    if (std::fabs(phi2 - p.second) < angle_tolerance)
        lambda2 = p.first + delta * std::sin(azimuth) / std::cos(phi2);
    else
        lambda2 = p.first + std::tan(azimuth) * isometric_latitude_difference(p.second, phi2);
    return {normalize_angle_pi(lambda2), phi2};
}

double isometric_latitude_difference(double latitude1, double latitude2)
{
    return std::log(std::tan(quarter_pi + latitude2 / 2) / std::tan(quarter_pi + latitude1 / 2));
}

double spherical_isometric_latitude(double latitude) { return std::log(std::tan(quarter_pi + latitude / 2)); }

// Inverse of spherical_isometric_latitude: psi = 0 gives 2 atan(1) - pi / 2 = 0, the equator.
double spherical_latitude_from_isometric(double psi) { return 2.0 * std::atan(std::exp(psi)) - half_pi; }

double arc_to_distance(double angle) { return mean_earth_radius * angle; }

double distance_to_arc(double metres) { return metres / mean_earth_radius; }

double longitude_arc_to_distance(double delta_longitude, double latitude)
{
    return mean_earth_radius * delta_longitude * std::cos(latitude);
}

double distance_to_longitude_arc(double metres, double latitude)
{
    // Near a pole the cosine approaches zero and the quotient would grow without bound, so the
    // answer is 0 there.
    if (std::fabs(latitude) >= pole_limit)
        return 0.0;
    return (metres / mean_earth_radius) / std::cos(latitude);
}

}  // namespace Zel::geo2
