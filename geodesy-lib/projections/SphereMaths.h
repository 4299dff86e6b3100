#pragma once

// Angles, distances and lines on a sphere (the mean earth sphere where no sphere is given).

#include "geodesy-lib/definitions/DatumSphere.h"

#include <numbers>
#include <utility>

namespace Zel::geo2 {

// Constants derived from a mean earth sphere.
inline constexpr double mean_earth_radius = 6371007.0;
inline constexpr double small_angle = 1e-8;
inline constexpr double pole_limit = std::numbers::pi / 2 - 2e-5;
inline constexpr double near_equator_latitude = 2e-5;
inline constexpr double length_tolerance = 1e-4;
inline constexpr double angle_tolerance = 1e-4 / mean_earth_radius;
inline constexpr double angle_tolerance_degrees = 8.993206178094346e-10;
inline constexpr double geodesic_tolerance = 1e-7 / mean_earth_radius;

// Into [-pi, pi): exactly pi becomes -pi.
double normalize_angle_pi(double x);
// Into [0, 2 pi).
double normalize_angle_2pi(double x);

// Positions are (longitude, latitude) pairs in radians.
using geo_position = std::pair<double, double>;

std::pair<double, double> great_circle_inverse(const geo_position& p1, const geo_position& p2);
geo_position great_circle_direct(const geo_position& p, double sigma, double azimuth);
std::pair<double, double> sphere_inverse(const sphere& s, const geo_position& p1, const geo_position& p2);
geo_position sphere_direct(const sphere& s, const geo_position& p, double distance, double azimuth);
std::pair<double, double> rhumb_inverse(const sphere& s, const geo_position& p1, const geo_position& p2);
geo_position rhumb_direct(const sphere& s, const geo_position& p, double distance, double azimuth);
double isometric_latitude_difference(double latitude1, double latitude2);
double spherical_isometric_latitude(double latitude);
double spherical_latitude_from_isometric(double psi);
double arc_to_distance(double angle);
double distance_to_arc(double metres);
double longitude_arc_to_distance(double delta_longitude, double latitude);
double distance_to_longitude_arc(double metres, double latitude);

}  // namespace Zel::geo2
