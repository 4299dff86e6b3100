#pragma once
// Ellipsoid constants from the inverse flattening, UTM zone arithmetic and
// packed degree values of the classic geodesy.
#include <cstdint>

// a (1 - 1/invf); a for a sphere (invf 0).
double SemiMinorAxis(double semiMajorAxis, double inverseFlattening);
// a / (a - b); 0 when a equals b.
double InverseFlatteningFromAxes(double semiMajorAxis, double semiMinorAxis);
// e² = (2 - 1/invf) / invf with `squared`, else e; 1 when invf is 0.
double EccentricityFromInverseFlattening(double inverseFlattening, bool squared);
// e'² = e² / (1 - e²) with `squared`, else e'; e² counts as 1 when invf is 0.
double SecondEccentricityFromInverseFlattening(double inverseFlattening, bool squared);

inline constexpr std::int32_t kInvalidUtmZone = -999;
inline constexpr double kInvalidCentralMeridian = -999.0;
// (zone - 1) * 6 - 177 degrees for zones 1 to 60, else kInvalidCentralMeridian.
double UtmZoneCentralMeridian(std::int32_t zone);

// A value written as DDD.MMSSssss in decimal degrees.
double PackedDmsToDegrees(double packed);

// Normal gravity in m/s²: 9.780318 (1 + 0.0052788 s + 0.0000236 s²), s = sin²(latitude);
// latitude in degrees unless `radians`.
double NormalGravity(double latitude, bool radians);
