#pragma once
// Ellipsoid constants from the inverse flattening, UTM zone arithmetic and
// packed degree values of the classic geodesy.
#include <cstddef>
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

// --- Angles, auxiliary latitudes and geodesics (radians unless named degrees).

inline constexpr double kClassicPi = 3.14159265358979323846;
// pi/2 - 2e-5: latitudes at or beyond it skip the isometric and reduced-latitude steps.
inline constexpr double kPoleBound = 1.5707763267948966;
// Lengths on a sphere of 6 371 007 m as angles: 0.1 mm, 0.0001 mm, 6 m, 100 m.
inline constexpr double kTol01mm = 1.5696105811844188e-11;
inline constexpr double kTolMicro = 1.5696105811844187e-14;
inline constexpr double kStep6m = 9.417663487106513e-07;
inline constexpr double kStep100m = 1.5696105811844187e-05;

// Zone 1 to 60 of a whole central meridian of 3 modulo 6 degrees (-180 to 360), else kInvalidUtmZone.
std::int32_t UtmZoneFromCentralMeridian(double centralMeridian);
// Into (-pi, pi] by one step of 2 pi.
void NormalizeAngle(double& angle);
// Longitudes within pi + 1e-8 stay; up to 3 pi they are brought back by 2 pi.
double NormalizeClassicLongitude(double lambda);
// Degree-minute-second text of an angle: kind 0 plain, 1 N/S suffix, 2 E/W
// suffix, 3 "+"/"-" prefix, 4 blank/"-" prefix. Cut to the buffer; returns it.
char* FormatRadiansDms(int kind, double angle, char* buffer, std::size_t size);

double SphericalIsometricLatitude(double phi);
double IsometricLatitude(double phi, double e);
double InverseSphericalIsometricLatitude(double psi);
double LatitudeFromIsometric(double psi, double e);
double LatitudeFromConformal(double chi, double e);
// Method above 5: the series; otherwise the iteration.
double LatitudeFromAuthalic(double beta, double e, int method);
double PolarStereographicT(double phi, double e);

struct ComplexNumber {
    double x = 0.0;  // real part
    double y = 0.0;  // imaginary part
};
ComplexNumber& ComplexAdd(ComplexNumber& out, const ComplexNumber& a, const ComplexNumber& b);
ComplexNumber& ComplexMultiply(ComplexNumber& out, const ComplexNumber& a, const ComplexNumber& b);
ComplexNumber& ComplexDivide(ComplexNumber& out, const ComplexNumber& a, const ComplexNumber& b);
ComplexNumber& ComplexScale(ComplexNumber& out, const ComplexNumber& a, double b);
