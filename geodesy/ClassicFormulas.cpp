#include "geodesy/ClassicFormulas.h"

#include <cmath>

double SemiMinorAxis(double semiMajorAxis, double inverseFlattening)
{
    if (inverseFlattening == 0.0)
        return semiMajorAxis;
    return semiMajorAxis * (1.0 - 1.0 / inverseFlattening);
}

double InverseFlatteningFromAxes(double semiMajorAxis, double semiMinorAxis)
{
    if (semiMajorAxis == semiMinorAxis)
        return 0.0;
    return semiMajorAxis / (semiMajorAxis - semiMinorAxis);
}

namespace {

double FirstEccentricitySquared(double inverseFlattening)
{
    if (inverseFlattening == 0.0)
        return 1.0;
    return (2.0 - 1.0 / inverseFlattening) / inverseFlattening;
}

} // namespace

double EccentricityFromInverseFlattening(double inverseFlattening, bool squared)
{
    const double e2 = FirstEccentricitySquared(inverseFlattening);
    return squared ? e2 : std::sqrt(e2);
}

double SecondEccentricityFromInverseFlattening(double inverseFlattening, bool squared)
{
    const double e2 = FirstEccentricitySquared(inverseFlattening);
    // A sphere given as invf 0 has e² = 1 here; e'² is then infinite.
    const double ep2 = e2 / (1.0 - e2);
    return squared ? ep2 : std::sqrt(ep2);
}

double UtmZoneCentralMeridian(std::int32_t zone)
{
    if (zone < 1 || zone > 60)
        return kInvalidCentralMeridian;
    return (zone - 1) * 6.0 - 177.0;
}

double PackedDmsToDegrees(double packed)
{
    const double d = std::trunc(packed);
    const double m = std::trunc(100.0 * packed - 100.0 * d);
    const double s = 10000.0 * packed - (100.0 * m + 10000.0 * d);
    return d + m / 60.0 + s / 3600.0;
}

double NormalGravity(double latitude, bool radians)
{
    const double phi = radians ? latitude : latitude * (3.14159265358979323846 / 180.0);
    const double s = std::sin(phi) * std::sin(phi);
    return 9.780318 * (1.0 + 0.0052788 * s + 0.0000236 * s * s);
}
