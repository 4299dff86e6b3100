/*
 * Computes the closed formulas and short iterations behind map projections: ellipsoid shape, UTM
 * zones, angle wrapping and text, auxiliary latitudes and complex arithmetic. The functions keep
 * no state between calls. In the axis functions an inverse flattening of 0 stands for a sphere.
 * The latitude functions work in radians, and those for the ellipsoid take the eccentricity e, not
 * its square. Inverses without a closed form iterate until a step falls below kTol01mm, for at
 * most 50 rounds.
 */
#include "geodesy/ClassicFormulas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

double SemiMinorAxis(double semiMajorAxis, double inverseFlattening)
{
    if (inverseFlattening == 0.0)
        return semiMajorAxis;
    return semiMajorAxis * (1.0 - 1.0 / inverseFlattening);
}

double InverseFlatteningFromAxes(double semiMajorAxis, double semiMinorAxis)
{
    // Equal axes would divide by zero; 0 is the value SemiMinorAxis reads back as a sphere.
    if (semiMajorAxis == semiMinorAxis)
        return 0.0;
    return semiMajorAxis / (semiMajorAxis - semiMinorAxis);
}

namespace {

double FirstEccentricitySquared(double inverseFlattening)
{
    if (inverseFlattening == 0.0)
        return 1.0;
    // With f = 1 / inverseFlattening this is e² = 2f - f², written as (2 - f) f.
    return (2.0 - 1.0 / inverseFlattening) / inverseFlattening;
}

}  // namespace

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
    // Zones are 6 degrees wide and zone 1 is centred on -177, so zone 31 gives 30 * 6 - 177 = 3.
    return (zone - 1) * 6.0 - 177.0;
}

// Splits an angle packed as D.MMSS: 12.3045 gives d 12, m 30, s 45 and so 12.5125 degrees.
// Truncation toward zero leaves the sign on each part, so negative angles need no special case.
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
    // Result in m/s², from 9.780318 at the equator to about 9.8322 at the poles.
    return 9.780318 * (1.0 + 0.0052788 * s + 0.0000236 * s * s);
}

// --- Angles, auxiliary latitudes and geodesics.

std::int32_t UtmZoneFromCentralMeridian(double cm)
{
    // The negated test also rejects NaN, which fails both comparisons.
    if (!(cm >= -180.0 && cm <= 360.0))
        return kInvalidUtmZone;
    if (std::fabs(std::trunc(cm) - cm) > 0.001 || std::fabs(std::fmod(cm - 3.0, 6.0)) > 0.001)
        return kInvalidUtmZone;
    // The remainder folds meridians counted eastward past 180 onto the same zones: 183 gives 360 /
    // 6 = 60, then 0, hence zone 1, just as -177 does. Meridian 3 gives 30 + 1 = 31.
    return static_cast<std::int32_t>(std::trunc((cm + 177.0) / 6.0)) % 60 + 1;
}

// Brings the angle into (-pi, pi] by at most one full turn, so -pi becomes pi. Input further than
// one turn outside stays out of range.
void NormalizeAngle(double& angle)
{
    if (angle <= -kClassicPi)
        angle += 2.0 * kClassicPi;
    if (angle > kClassicPi)
        angle -= 2.0 * kClassicPi;
}

double NormalizeClassicLongitude(double lambda)
{
    // The small margin keeps longitudes at either end of the range, with their rounding noise,
    // from flipping to the opposite sign. Values more than three half turns from zero are returned
    // unchanged.
    const double lo = -kClassicPi - 1e-8, hi = kClassicPi + 1e-8;
    if (lambda > hi && lambda <= 3.0 * kClassicPi)
        return lambda - 2.0 * kClassicPi;
    if (lambda < lo && lambda >= -3.0 * kClassicPi)
        return lambda + 2.0 * kClassicPi;
    return lambda;
}

// Kinds 1 and 2 show the sign as a hemisphere letter, kinds 3 and 4 as a leading character; kind 0
// prints the magnitude alone. For example 0.5 rad with kind 1 gives 28:38:52.4031N. Text longer
// than the buffer is cut off by snprintf, still terminated.
char* FormatRadiansDms(int kind, double angle, char* buffer, std::size_t size)
{
    if (!buffer || size == 0)
        return buffer;
    const char* prefix = "";
    char suffix = 0;
    switch (kind) {
    case 0: break;
    case 1: suffix = angle >= 0.0 ? 'N' : 'S'; break;
    case 2: suffix = angle >= 0.0 ? 'E' : 'W'; break;
    case 3: prefix = angle >= 0.0 ? "+" : "-"; break;
    case 4: prefix = angle >= 0.0 ? " " : "-"; break;
    default: prefix = "?"; break;
    }
    // Rounds to ten-thousandths of a second, the last digit printed, before the split into
    // degrees, minutes and seconds.
    const double v = std::floor(std::fabs(angle * 57.29577951308232) * 36000000.0 + 0.5) / 36000000.0;
    const double degrees = std::floor(v);
    const double minutesFull = (v - degrees) * 60.0;
    const double minutes = std::floor(minutesFull);
    const double seconds = (minutesFull - minutes) * 60.0;
    // Longitudes pad the degrees to three places and latitudes to two, so columns line up.
    const char* degreeFormat = (suffix == 'E' || suffix == 'W')   ? "%s%3.0f:%02.0f:%07.4f%s"
                               : (suffix == 'N' || suffix == 'S') ? "%s%2.0f:%02.0f:%07.4f%s"
                                                                  : "%s%.0f:%02.0f:%07.4f%s";
    const char suffixText[2] = {suffix, 0};
    std::snprintf(buffer, size, degreeFormat, prefix, degrees, minutes, seconds, suffixText);
    return buffer;
}

double SphericalIsometricLatitude(double phi)
{
    // Near the equator the result equals phi to first order, so the logarithm of a value close to
    // 1 is avoided.
    if (std::fabs(phi) < 1e-8)
        return phi;
    return std::log(std::tan(kClassicPi / 4.0 + phi / 2.0));
}

double IsometricLatitude(double phi, double e)
{
    if (std::fabs(phi) < 1e-8)
        return phi;
    const double s = e * std::sin(phi);
    // The spherical term plus a correction for the ellipsoid, which vanishes when e is 0.
    return std::log(std::tan(kClassicPi / 4.0 + phi / 2.0)) + e / 2.0 * std::log((1.0 - s) / (1.0 + s));
}

double InverseSphericalIsometricLatitude(double psi)
{
    if (std::fabs(psi) < 1e-8)
        return psi;
    return 2.0 * std::atan(std::exp(psi)) - kClassicPi / 2.0;
}

namespace {

// phi' = 2 atan(((1 + e sin phi)/(1 - e sin phi))^(e/2) x) - pi/2 until it settles.
double IterateConformal(double phi, double x, double e)
{
    // x stays fixed as the tangent of pi/4 plus half the conformal latitude; only the eccentricity
    // factor is re-evaluated with the newest phi. If 50 rounds do not settle it, the last estimate
    // is returned without any signal.
    double next = phi;
    for (int i = 0; i < 50; ++i) {
        const double s = e * std::sin(phi);
        next = 2.0 * std::atan(std::pow((1.0 + s) / (1.0 - s), e / 2.0) * x) - kClassicPi / 2.0;
        if (std::fabs(phi - next) < kTol01mm)
            break;
        phi = next;
    }
    return next;
}

}  // namespace

double LatitudeFromIsometric(double psi, double e)
{
    if (std::fabs(psi) < 1e-8)
        return psi;
    // exp(psi) is already the tangent that the iteration needs, and the spherical inverse built
    // from it is the starting latitude.
    const double x = std::exp(psi);
    return IterateConformal(2.0 * std::atan(x) - kClassicPi / 2.0, x, e);
}

double LatitudeFromConformal(double chi, double e)
{
    if (std::fabs(chi) < 1e-8)
        return chi;
    // Same iteration as LatitudeFromIsometric, but the tangent is formed from chi, which also
    // serves as the first guess.
    return IterateConformal(chi, std::tan(chi / 2.0 + kClassicPi / 4.0), e);
}

double LatitudeFromAuthalic(double beta, double e, int method)
{
    if (std::fabs(beta) < 1e-8)
        return beta;
    const double e2 = e * e;
    // Methods above 5 use a series in e² without iterating; other values take the Newton iteration
    // below.
    if (method > 5) {
        return beta + (e2 / 3.0 + 31.0 * e2 * e2 / 180.0 + 517.0 * e2 * e2 * e2 / 5040.0) * std::sin(2.0 * beta) +
               (23.0 * e2 * e2 / 360.0 + 251.0 * e2 * e2 * e2 / 3780.0) * std::sin(4.0 * beta) +
               (761.0 * e2 * e2 * e2 / 45360.0) * std::sin(6.0 * beta);
    }
    // The expressions below divide by 2e, so a practically spherical case must leave here, where
    // authalic and geodetic latitude coincide.
    if (e < 1e-12)
        return beta;
    // qp is the authalic function q at the pole; scaling it by sin(beta) gives the q whose
    // latitude is sought.
    const double qp = (1.0 - e2) * (1.0 / (1.0 - e2) - (1.0 / (2.0 * e)) * std::log((1.0 - e) / (1.0 + e)));
    const double q = qp * std::sin(beta);
    // On a sphere q = 2 sin(phi), which gives the first guess. The clamp keeps rounding from
    // pushing asin outside its domain.
    double phi = std::asin(std::clamp(q / 2.0, -1.0, 1.0));
    for (int i = 0; i < 50; ++i) {
        const double s = std::sin(phi);
        const double w = 1.0 - e2 * s * s;
        const double dphi = (w * w / (2.0 * std::cos(phi))) *
                            (q / (1.0 - e2) - s / w + (1.0 / (2.0 * e)) * std::log((1.0 - e * s) / (1.0 + e * s)));
        // A step that is not finite, as a vanishing cosine can cause, is dropped so that phi keeps
        // its last usable value.
        if (!std::isfinite(dphi))
            break;
        phi += dphi;
        if (std::fabs(dphi) < kTol01mm)
            break;
    }
    return phi;
}

// Measures closeness to the pole of the point's own hemisphere: 1 at the equator, falling to 0 at
// either pole. The negative branch mirrors the signs, so phi and -phi give the same value.
double PolarStereographicT(double phi, double e)
{
    const double s = e * std::sin(phi);
    if (phi >= 0.0)
        return std::pow((1.0 + s) / (1.0 - s), e / 2.0) * std::tan(kClassicPi / 4.0 - phi / 2.0);
    return std::pow((1.0 - s) / (1.0 + s), e / 2.0) * std::tan(kClassicPi / 4.0 + phi / 2.0);
}

ComplexNumber& ComplexAdd(ComplexNumber& out, const ComplexNumber& a, const ComplexNumber& b)
{
    out = {a.x + b.x, a.y + b.y};
    return out;
}

ComplexNumber& ComplexMultiply(ComplexNumber& out, const ComplexNumber& a, const ComplexNumber& b)
{
    // Both parts are computed before the assignment, so out may be the same object as a or b.
    out = {a.x * b.x - a.y * b.y, a.y * b.x + a.x * b.y};
    return out;
}

ComplexNumber& ComplexDivide(ComplexNumber& out, const ComplexNumber& a, const ComplexNumber& b)
{
    const double d = b.x * b.x + b.y * b.y;
    // Multiplies by the conjugate of b over its squared length. For (1, 2) / (3, 4), d is 25, the
    // inverse (0.12, -0.16) and the result (0.44, 0.08). A zero b makes d zero, and the result is
    // not finite.
    const ComplexNumber inverse{b.x / d, -b.y / d};
    return ComplexMultiply(out, a, inverse);
}

ComplexNumber& ComplexScale(ComplexNumber& out, const ComplexNumber& a, double b)
{
    out = {a.x * b, a.y * b};
    return out;
}
