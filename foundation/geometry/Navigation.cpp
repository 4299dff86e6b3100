/*
 * Computes ship navigation on a sphere where one degree of arc is 60 nautical miles, plus a few
 * ellipsoid conversions. Positions and courses are in degrees and are turned into radians inside
 * each calculation; only the kinematic prediction keeps heading and yaw terms in radians. Two
 * great-circle routines carry most of the load: one steps from a point along a course, the other
 * measures distance and course between points. The cross-track, motion and ship-encounter
 * functions are built from these two, and a negative distance steps backwards along the course.
 * Rhumb-line functions work through meridional parts instead and refuse or replace calculations at
 * the poles.
 */
#include "foundation/geometry/Navigation.h"

#include "foundation/geometry/GeometryConstants.h"
#include "foundation/geometry/FresnelIntegrals.h"
#include "foundation/geometry/NumericFunctions.h"
#include "foundation/geometry/PlaneGeometry.h"

#include <algorithm>
#include <cmath>

using namespace geometry_constants;

namespace {

// Shared threshold for treating values as equal or zero, applied to degrees, miles and knots
// alike. As a latitude difference it is about one millimetre.
constexpr double kSame = 1e-8;
// Stops 1e-8 degrees short of the pole, where longitude loses its meaning and meridional parts
// grow without bound.
constexpr double kPolar = 89.99999999;
constexpr double kMetresPerMile = 1852.0;
// Length of the helper leg that turns a point and a course into two points. Only the direction of
// that leg enters the results.
constexpr double kAuxiliaryMiles = 50.0;

double Rad(double degrees) { return degrees * kDegToRad; }

double Deg(double radians) { return radians * kRadToDeg; }

// The clamp absorbs rounding: an argument such as 1.0000000000000002, which exact arithmetic would
// keep at 1, would otherwise give NaN.
double SafeAsin(double x) { return std::asin(std::clamp(x, -1.0, 1.0)); }

double SafeAcos(double x) { return std::acos(std::clamp(x, -1.0, 1.0)); }

bool Polar(double lat) { return std::fabs(lat) > kPolar; }

// An inverse flattening of 0 stands for a sphere and gives 0 instead of dividing by zero. For
// example, 298.257 gives f = 0.0033528 and a result of about 0.0066944.
double EccentricitySquared(double inverseFlattening)
{
    if (inverseFlattening == 0.0)
        return 0.0;
    const double f = 1.0 / inverseFlattening;
    return (2.0 - f) * f;
}

double Distance(double lat1, double lon1, double lat2, double lon2)
{
    double d, c;
    GreatCircleDistanceCourse(lat1, lon1, lat2, lon2, &d, &c);
    return d;
}

double Course(double lat1, double lon1, double lat2, double lon2)
{
    double d, c;
    GreatCircleDistanceCourse(lat1, lon1, lat2, lon2, &d, &c);
    return c;
}

}  // namespace

// ---- Ellipsoid and sphere ----------------------------------------------------------------------

void RadiiOfCurvature(double lat, double* M, double* N, double a, double inverseFlattening)
{
    if (inverseFlattening == 0.0) {
        *M = *N = a;
        return;
    }
    // M is the radius along the meridian and N the one across it. At the equator w is 1, so N
    // equals a and M is smaller by the factor 1 - e2; at the poles the two are equal.
    const double e2 = EccentricitySquared(inverseFlattening);
    const double s = std::sin(Rad(lat));
    const double w = std::sqrt(1.0 - e2 * s * s);
    *M = (1.0 - e2) * a / (w * w * w);
    *N = a / w;
}

// Converts small differences in degrees to lengths in the unit of a. The radii and the cosine are
// taken at the one given latitude, so the result is a local linear approximation.
void DegreeLengthsEllipsoid(double lat, double dLat, double dLon, double* east, double* north, double a,
                            double inverseFlattening)
{
    double M, N;
    RadiiOfCurvature(lat, &M, &N, a, inverseFlattening);
    *east = dLon * std::cos(Rad(lat)) * N * kPi / 180.0;
    *north = dLat * M * kPi / 180.0;
}

// Takes separate radii for the two directions, and height is added to both, so all three must
// share one unit.
void DegreeLengthsSphere(double lat, double dLat, double dLon, double* east, double* north, double Rnorth, double Reast,
                         double height)
{
    *east = dLon * std::cos(Rad(lat)) * (Reast + height) * kPi / 180.0;
    *north = dLat * (Rnorth + height) * kPi / 180.0;
}

void CartesianToGeographic(double X, double Y, double Z, double* lat, double* lon, double inverseFlattening,
                           bool degrees)
{
    const double p = std::sqrt(X * X + Y * Y);
    // Dividing by 1 - e2 turns the geocentric latitude into the geodetic one, which is exact for
    // points on the ellipsoid surface. Using atan2 keeps the polar axis valid: p = 0 gives plus or
    // minus 90 degrees.
    const double phi = std::atan2(Z, (1.0 - EccentricitySquared(inverseFlattening)) * p);
    const double lambda = std::atan2(Y, X);
    *lat = degrees ? Deg(phi) : phi;
    *lon = degrees ? Deg(lambda) : lambda;
}

// ---- Great circles --------------------------------------------------------------------------------

void GreatCircleDestination(double lat, double lon, double course, double distance, double* latOut, double* lonOut,
                            double* finalCourse)
{
    const double phi = Rad(lat), lambda = Rad(lon), theta = Rad(course);
    // Miles become arc: 60 miles are one degree. A negative distance makes delta negative and
    // leads to the point behind the start, which TurnManoeuvre and the closest-approach functions
    // rely on.
    const double delta = Rad(distance / 60.0);
    const double phi2 = SafeAsin(std::sin(phi) * std::cos(delta) + std::cos(phi) * std::sin(delta) * std::cos(theta));
    double lambda2, final;
    if (std::fabs(Deg(phi2)) <= kPolar) {
        lambda2 = lambda + std::atan2(std::sin(theta) * std::sin(delta) * std::cos(phi),
                                      std::cos(delta) - std::sin(phi) * std::sin(phi2));
        // This is the direction of travel on arrival, which differs from the starting course
        // because meridians converge. With a negative distance it still points the way of the
        // original course, not the way back.
        final = std::atan2(std::sin(theta) * std::cos(phi),
                           std::cos(phi) * std::cos(delta) * std::cos(theta) - std::sin(phi) * std::sin(delta));
    } else {
        // At a pole the longitude is arbitrary, so the starting one is kept. The final course is
        // set to the reverse of the initial one; leaving the equator on course 0 for 5400 miles
        // gives 180.
        lambda2 = lambda;
        final = theta - kPi;
    }
    *latOut = Deg(phi2);
    *lonOut = Normalize180(Deg(lambda2));
    if (finalCourse != nullptr)
        *finalCourse = Normalize360(Deg(final));
}

void GreatCircleDestinationSimple(double lat, double lon, double course, double distance, double* latOut,
                                  double* lonOut)
{
    GreatCircleDestination(lat, lon, course, distance, latOut, lonOut, nullptr);
}

void GreatCircleDistanceCourse(double lat1, double lon1, double lat2, double lon2, double* distance, double* course)
{
    *distance = 0.0;
    *course = 0.0;
    // Coincident points have no course, so both results stay 0.
    if (std::fabs(lat1 - lat2) < kSame && std::fabs(lon1 - lon2) < kSame)
        return;
    const double phi1 = Rad(lat1), phi2 = Rad(lat2);
    const double dLambda = Rad(AngleDifference(lon2, lon1));
    // The haversine form keeps its precision for short distances, where an arccosine of a value
    // near 1 would lose most digits.
    const double sinHalfLat = std::sin((phi2 - phi1) / 2.0), sinHalfLon = std::sin(dLambda / 2.0);
    const double a = std::cos(phi1) * std::cos(phi2) * sinHalfLon * sinHalfLon + sinHalfLat * sinHalfLat;
    *distance = Deg(2.0 * SafeAsin(std::sqrt(a))) * 60.0;
    double c = Deg(std::atan2(std::sin(dLambda) * std::cos(phi2),
                              std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(dLambda)));
    // Rounding noise around north becomes an exact 0 before normalising, so it cannot end up on
    // the other side of the wrap.
    if (std::fabs(c) < kSame)
        c = 0.0;
    *course = Normalize360(c);
}

// The arrival course is the course from the second point back to the first, turned by 180 degrees.
void GreatCircleCourses(double lat1, double lon1, double lat2, double lon2, double* distance, double* initialCourse,
                        double* finalCourse)
{
    GreatCircleDistanceCourse(lat1, lon1, lat2, lon2, distance, initialCourse);
    *finalCourse = Normalize360(Course(lat2, lon2, lat1, lon1) + 180.0);
}

void GreatCircleMidpoint(double lat1, double lon1, double lat2, double lon2, double* lat, double* lon)
{
    double distance, course;
    GreatCircleDistanceCourse(lat1, lon1, lat2, lon2, &distance, &course);
    if (std::fabs(lat1) < kSame && std::fabs(lat2) < kSame) {
        // On the equator the great circle is the equator itself.
        *lat = lat1;
        *lon = AngleMean180(lon1, lon2);
        return;
    }
    GreatCircleDestinationSimple(lat1, lon1, course, distance / 2.0, lat, lon);
}

// Finds the point of greatest latitude on the circle, which may lie behind the ship. Off the
// equator it is the vertex in the hemisphere of the start.
void GreatCircleVertex(double lat, double lon, double course, double* vertexLat, double* vertexLon)
{
    const double phi = Rad(lat), theta = Rad(course);
    // On the equator the divisor is 0, and the infinite quotient gives an arctangent of 90
    // degrees, which is the right offset there. On course 90 the offset is practically 0, because
    // the start is itself the vertex.
    const double dLon = Deg(std::atan(1.0 / (std::tan(theta) * std::sin(phi))));
    *vertexLon = Normalize180(lon + dLon);
    if (std::fabs(lat) >= kSame) {
        *vertexLat = Deg(std::atan(std::tan(phi) / std::cos(Rad(dLon))));
    } else {
        // On the equator the quotient above is 0/0: Clairaut's relation gives the latitude.
        *vertexLat = Deg(SafeAcos(std::fabs(std::sin(theta) * std::cos(phi))));
    }
}

// The circle crosses the equator 90 degrees of longitude from its vertex. For a vertex at 60
// degrees and a point 60 degrees away, tan 60 * 0.5 = 0.866 gives latitude 40.9.
void GreatCircleLatitudeAtLongitude(double vertexLat, double vertexLon, double lon, double* lat)
{
    *lat = Deg(std::atan(std::tan(Rad(vertexLat)) * std::cos(Rad(lon - vertexLon))));
}

bool GreatCircleLongitudeAtLatitude(double refLon, double vertexLat, double vertexLon, double latitude, double* lon)
{
    // A vertex on the equator means the circle is the equator, which has no single longitude for a
    // latitude. Whenever false is returned, lon is left untouched.
    if (std::fabs(vertexLat) < kSame)
        return false;
    const double q = std::tan(Rad(latitude)) / std::tan(Rad(vertexLat));
    // A quotient beyond 1 means the latitude lies poleward of the vertex and is never reached. The
    // negated comparison also rejects NaN.
    if (!(std::fabs(q) <= 1.0))
        return false;
    const double delta = Deg(std::acos(q));
    // The circle meets the latitude symmetrically on both sides of the vertex. The crossing nearer
    // to refLon wins, and a tie goes to the western one.
    const double west = vertexLon - delta, east = vertexLon + delta;
    const double chosen =
        std::fabs(AngleDifference(east, refLon)) < std::fabs(AngleDifference(west, refLon)) ? east : west;
    *lon = Normalize180(chosen);
    return true;
}

// Solves the spherical triangle formed by the two starts and the meeting point. For starts (0, 0)
// on course 45 and (0, 10) on course 315, both base angles are 45 degrees in size and the result
// is latitude 4.98, longitude 5. On failure the outputs are 0.
bool IntersectGreatCircles(double lat1, double lon1, double course1, double lat2, double lon2, double course2,
                           double* lat, double* lon)
{
    *lat = 0.0;
    *lon = 0.0;
    const double phi1 = Rad(lat1), phi2 = Rad(lat2);
    const double lambda1 = Rad(lon1);
    const double dLambda = Rad(AngleDifference(lon2, lon1));
    const double dPhi = phi2 - phi1;
    const double theta1 = Rad(course1), theta2 = Rad(course2);
    const double d12 =
        2.0 * SafeAsin(std::sqrt(std::sin(dPhi / 2.0) * std::sin(dPhi / 2.0) +
                                 std::cos(phi1) * std::cos(phi2) * std::sin(dLambda / 2.0) * std::sin(dLambda / 2.0)));
    if (d12 == 0.0)
        return false;
    // These are the angles at each start between north and the line joining the starts. An
    // arccosine cannot tell east from west, so the sign of the longitude difference decides below
    // which of them is taken from a full turn.
    const double ta = SafeAcos((std::sin(phi2) - std::sin(phi1) * std::cos(d12)) / (std::sin(d12) * std::cos(phi1)));
    const double tb = SafeAcos((std::sin(phi1) - std::sin(phi2) * std::cos(d12)) / (std::sin(d12) * std::cos(phi2)));
    const double twoPi = 2.0 * kPi;
    double t12, t21;
    if (std::sin(dLambda / 2.0) >= 0.0) {
        t12 = ta;
        t21 = twoPi - tb;
    } else {
        t12 = twoPi - ta;
        t21 = tb;
    }
    // fmod keeps the sign of its argument, so a1 and a2 can fall below -pi. That does no harm,
    // since only their sines and cosines are used.
    const double a1 = std::fmod(theta1 - t12 + kPi, twoPi) - kPi;
    const double a2 = std::fmod(t21 - theta2 + kPi, twoPi) - kPi;
    // Paths along one great circle (both sines zero up to rounding) or diverging paths.
    const double sin1 = std::sin(a1), sin2 = std::sin(a2);
    if ((std::fabs(sin1) < 1e-12 && std::fabs(sin2) < 1e-12) || sin1 * sin2 < 0.0)
        return false;
    const double a3 = SafeAcos(-std::cos(a1) * std::cos(a2) + std::sin(a1) * std::sin(a2) * std::cos(d12));
    const double d13 =
        std::atan2(std::sin(d12) * std::sin(a1) * std::sin(a2), std::cos(a2) + std::cos(a1) * std::cos(a3));
    const double phi3 = SafeAsin(std::sin(phi1) * std::cos(d13) + std::cos(phi1) * std::sin(d13) * std::cos(theta1));
    const double lambda3 = lambda1 + std::atan2(std::sin(theta1) * std::sin(d13) * std::cos(phi1),
                                                std::cos(d13) - std::sin(phi1) * std::sin(phi3));
    *lat = Deg(phi3);
    *lon = Normalize180(Deg(lambda3));
    return true;
}

// The cross-track is positive to the right of the track from P1 to P2. With a track east along the
// equator from (0, 0), the point (1, 5) gives a cross-track of -60 and an along-track of 300
// miles.
void GreatCircleCrossTrack(double lat1, double lon1, double lat2, double lon2, double lat3, double lon3,
                           double* crossTrack, double* alongTrack)
{
    *crossTrack = 0.0;
    *alongTrack = 0.0;
    const double t12 = Rad(Course(lat1, lon1, lat2, lon2));
    double d13, c13;
    GreatCircleDistanceCourse(lat1, lon1, lat3, lon3, &d13, &c13);
    const double delta13 = Rad(d13 / 60.0), t13 = Rad(c13);
    const double xt = SafeAsin(std::sin(delta13) * std::sin(t13 - t12));
    // The arccosine yields only the size of the along-track distance. The test below makes it
    // negative when P3 bears more than 90 degrees off the track, that is, behind P1.
    double at = SafeAcos(std::cos(delta13) / std::cos(xt));
    if (std::cos(t12 - t13) < 0.0)
        at = -at;
    *crossTrack = Deg(xt) * 60.0;
    *alongTrack = Deg(at) * 60.0;
}

void GreatCircleCrossTrackFromCourse(double lat1, double lon1, double course, double lat2, double lon2,
                                     double* crossTrack)
{
    double d12, c12;
    GreatCircleDistanceCourse(lat1, lon1, lat2, lon2, &d12, &c12);
    *crossTrack = Deg(SafeAsin(std::sin(Rad(d12 / 60.0)) * std::sin(Rad(c12 - course)))) * 60.0;
}

// Angles go in as degrees and the result is in minutes of arc. For a = 60, b = 59, c = 0 it is
// about 120.02, and near a = 90 the clamp limits it to 5400 in size.
void GreatCircleOffsetFormula(double a, double b, double c, double* result)
{
    *result = Deg(SafeAsin(std::sin(Rad(a - b)) * std::cos(Rad(c)) / std::cos(Rad(a)))) * 60.0;
}

// ---- Rhumb lines ----------------------------------------------------------------------------------

double MeridionalPart(double lat) { return std::log(std::tan(kPi / 4.0 + Rad(lat) / 2.0)) * 180.0 / kPi; }

// One logarithm of the quotient replaces the difference of two meridional parts. The result is
// negative when lat2 is south of lat1, and callers must keep both latitudes off the poles.
double MeridionalPartsDifference(double lat1, double lat2)
{
    return std::log(std::tan(kPi / 4.0 + Rad(lat2) / 2.0) / std::tan(kPi / 4.0 + Rad(lat1) / 2.0)) * 180.0 / kPi;
}

double LatitudeFromMeridionalPart(double m)
{
    return (2.0 * std::atan(std::exp(m * kPi / 180.0)) - kPi / 2.0) * 180.0 / kPi;
}

bool RhumbDestination(double lat, double lon, double course, double distance, double* latOut, double* lonOut)
{
    const double c = Rad(course);
    const double lat2 = lat + distance * std::cos(c) / 60.0;
    *latOut = lat2;
    *lonOut = lon;
    // A long leg can push lat2 past 90, which this test also catches. The outputs then hold the
    // unchecked latitude and the starting longitude.
    if (Polar(lat) || Polar(lat2))
        return false;
    // Along a parallel, tan(c) grows without bound while the difference of meridional parts goes
    // to 0, so the length of the parallel is used instead. At latitude 60 on course 90, 30 miles
    // give 30 / (60 * 0.5) = 1 degree.
    const double dLon = std::fabs(lat2 - lat) >= kSame ? std::tan(c) * MeridionalPartsDifference(lat, lat2)
                                                       : distance * std::sin(c) / (60.0 * std::cos(Rad(lat)));
    *lonOut = Normalize180(lon + dLon);
    return true;
}

bool RhumbDistanceCourse(double lat1, double lon1, double lat2, double lon2, double* distance, double* course)
{
    // False here does not mean missing results: distance and course are filled with the
    // great-circle values.
    if (Polar(lat1) || Polar(lat2)) {
        GreatCircleDistanceCourse(lat1, lon1, lat2, lon2, distance, course);
        return false;
    }
    const double dLat = lat2 - lat1;
    const double dLon = AngleDifference(lon2, lon1);
    const double c = std::atan2(dLon, MeridionalPartsDifference(lat1, lat2));
    *course = Normalize360(Deg(c));
    // On a parallel the general formula would divide 0 by 0. Elsewhere dLat and cos(c) share their
    // sign, so the distance comes out positive for southbound legs too.
    if (std::fabs(dLat) < kSame)
        *distance = 60.0 * std::fabs(dLon) * std::cos(Rad(lat1));
    else
        *distance = dLat * 60.0 / std::cos(c);
    return true;
}

bool RhumbMidpoint(double lat1, double lon1, double lat2, double lon2, double* lat, double* lon)
{
    if (Polar(lat1) || Polar(lat2))
        return false;
    const double mean = (lat1 + lat2) / 2.0;
    *lat = mean;
    if (std::fabs(lat2 - lat1) < kSame) {
        *lon = AngleMean180(lon1, lon2);
    } else {
        // Longitude advances in proportion to meridional parts, not latitude. From latitude 0 to
        // 60 the middle is 30, and the fraction is 31.47 / 75.46 = 0.417, not one half.
        const double fraction = MeridionalPartsDifference(lat1, mean) / MeridionalPartsDifference(lat1, lat2);
        *lon = Normalize180(lon1 + AngleDifference(lon2, lon1) * fraction);
    }
    return true;
}

bool RhumbCrossTrack(double lat1, double lon1, double lat2, double lon2, double lat3, double lon3, double* crossTrack,
                     double* alongTrack)
{
    *crossTrack = 0.0;
    *alongTrack = 0.0;
    if (Polar(lat1) || Polar(lat2) || Polar(lat3))
        return false;
    const double dLat = lat2 - lat1;
    const double dLon = AngleDifference(lon2, lon1);
    // On a parallel both offsets can be read directly. Heading east, a point to the south lies to
    // the right, hence lat1 - lat3; heading west swaps both signs.
    if (std::fabs(dLat) < kSame) {
        const double scale = std::cos(Rad(lat1)) * 60.0;
        if (dLon >= 0.0) {
            *alongTrack = AngleDifference(lon3, lon1) * scale;
            *crossTrack = (lat1 - lat3) * 60.0;
        } else {
            *alongTrack = AngleDifference(lon1, lon3) * scale;
            *crossTrack = (lat3 - lat1) * 60.0;
        }
        return true;
    }
    // On a meridian the offset runs along the parallel of P3, so its cosine scales it.
    if (std::fabs(dLon) < kSame) {
        const double scale = std::cos(Rad(lat3)) * 60.0;
        if (dLat >= 0.0) {
            *alongTrack = (lat3 - lat1) * 60.0;
            *crossTrack = AngleDifference(lon3, lon1) * scale;
        } else {
            *alongTrack = (lat1 - lat3) * 60.0;
            *crossTrack = AngleDifference(lon1, lon3) * scale;
        }
        return true;
    }
    // In the Mercator plane (longitude, meridional part) rhumb lines are straight: the foot
    // F of the perpendicular from P3 lies where the line meets the perpendicular course.
    double distance, course;
    RhumbDistanceCourse(lat1, lon1, lat2, lon2, &distance, &course);
    // The Mercator projection preserves angles, so a right angle in the plane is also one on the
    // sphere.
    const double across = Normalize360(course + 90.0);
    // Adding the difference to lon1 keeps the plane continuous across the date line: with lon1 at
    // 179 and lon3 at -179 the value is 181.
    const double lon3Unwrapped = lon1 + AngleDifference(lon3, lon1);
    double fx, fy;
    IntersectBearings(lon1, MeridionalPart(lat1), course, lon3Unwrapped, MeridionalPart(lat3), across, &fx, &fy);
    const double latF = LatitudeFromMeridionalPart(fy);
    const double lonF = Normalize180(fx);
    double d, c;
    // Distances are unsigned, so the sign comes from the course. From P1 to F it can only be the
    // track course or its reverse, and 100 degrees separates the two with room for rounding.
    RhumbDistanceCourse(lat1, lon1, latF, lonF, &d, &c);
    *alongTrack = AngleWithinTolerance(c, course, 100.0) ? d : -d;
    RhumbDistanceCourse(latF, lonF, lat3, lon3, &d, &c);
    *crossTrack = AngleWithinTolerance(c, across, 100.0) ? d : -d;
    return true;
}

// ---- Motion ---------------------------------------------------------------------------------------

bool DeadReckonAccelerated(double t, double* lat, double* lon, double* heading, double* course, double* speed,
                           double headingRate, double acceleration, double courseRate)
{
    // Works in metres and seconds: speed 5, acceleration 0.1 and t = 10 give 50 + 5 = 55 metres.
    const double distance = acceleration * t * t / 2.0 + *speed * t;
    // A net backward movement is refused before anything is written, so all state keeps its old
    // values.
    if (distance < 0.0)
        return false;
    // The whole distance is laid along the course held at the start. Position must therefore be
    // updated before course and speed, which change only afterwards.
    GreatCircleDestinationSimple(*lat, *lon, *course, distance / kMetresPerMile, lat, lon);
    *heading += headingRate * t;
    *speed += acceleration * t;
    *course += courseRate * t;
    return true;
}

void TurnManoeuvre(double time, double lat, double lon, double heading, double course, double speed, double rateOfTurn,
                   double* latOut, double* lonOut, double* headingOut, double* centreLat, double* centreLon)
{
    // Time is in seconds, speed in knots and rate of turn in degrees per minute. Below this limit
    // the radius would become huge or infinite, so the path is treated as straight.
    if (std::fabs(rateOfTurn) >= 0.01) {
        const double turn = time * rateOfTurn / 60.0;
        *headingOut = Normalize360(heading + turn);
        // Radius in nautical miles, negative for a turn to the left.
        const double r = speed * 360.0 / ((rateOfTurn / 60.0) * 2.0 * kPi * 3600.0);
        double kappa;
        // The centre lies abeam of the course, not of the heading. A negative radius steps
        // backwards along course + 90 and so lands on the port side.
        GreatCircleDestination(lat, lon, course + 90.0, r, centreLat, centreLon, &kappa);
        if (r < 0.0)
            kappa -= 180.0;
        // For a starboard turn, kappa points from ship to centre, so the way back is kappa - 180.
        // For a port turn kappa already points to the ship, and the 180 removed above makes the
        // same expression fit both. Adding turn swings this radius to the new position.
        const double beta = Normalize360(kappa - 90.0 + turn) - 90.0;  // from the centre to the ship
        GreatCircleDestinationSimple(*centreLat, *centreLon, beta, std::fabs(r), latOut, lonOut);
        return;
    }
    *headingOut = heading;
    GreatCircleDestinationSimple(lat, lon, course, speed * time / 3600.0, latOut, lonOut);
    // A straight path has no centre, so a point 1000 miles abeam stands in for it, to starboard
    // when the rate is exactly 0.
    GreatCircleDestinationSimple(lat, lon, rateOfTurn >= 0.0 ? course + 90.0 : course - 90.0, 1000.0, centreLat,
                                 centreLon);
}

namespace {

// Integrals over [0, t] of cos psi, sin psi, tau cos psi and tau sin psi for
// psi(tau) = psi0 + omega tau + alpha tau^2 / 2.
struct HeadingIntegrals {
    // c0 and s0 weight the constant part of a velocity, c1 and s1 the part that grows with time
    // through acceleration.
    double c0, s0, c1, s1;
};

HeadingIntegrals IntegrateHeading(double t, double psi0, double omega, double alpha)
{
    HeadingIntegrals r{};
    // The Fresnel form divides by alpha and would lose its digits near 0, so smaller values are
    // treated as a constant rate.
    if (std::fabs(alpha) > 1e-6) {
        // Completing the square: psi = psiC + sign * pi s^2 / 2 with s = (omega + alpha tau) / k.
        const double sign = alpha > 0.0 ? 1.0 : -1.0;
        const double k = std::sqrt(kPi * std::fabs(alpha));
        // This is the heading at which the turn rate passes through 0, inside the interval or not.
        // With omega = 0.1 and alpha = -0.01 that happens at tau = 10, and psiC = psi0 + 0.5.
        const double psiC = psi0 - omega * omega / (2.0 * alpha);
        double ca, sa, cb, sb;
        FresnelIntegrals(omega / k, &ca, &sa);
        FresnelIntegrals((omega + alpha * t) / k, &cb, &sb);
        const double dC = cb - ca, dS = sb - sa;
        // This is d tau / d s from the substitution; its sign follows alpha.
        const double scale = sign * std::sqrt(kPi / std::fabs(alpha));
        r.c0 = scale * (std::cos(psiC) * dC - sign * std::sin(psiC) * dS);
        r.s0 = scale * (std::sin(psiC) * dC + sign * std::cos(psiC) * dS);
        // tau = (psi' - omega) / alpha, and psi' cos psi integrates to sin psi.
        const double psiT = psi0 + omega * t + alpha * t * t / 2.0;
        // Needs r.c0, and the next line r.s0, so the plain integrals must be computed first.
        r.c1 = (std::sin(psiT) - std::sin(psi0)) / alpha - omega / alpha * r.c0;
        r.s1 = -(std::cos(psiT) - std::cos(psi0)) / alpha - omega / alpha * r.s0;
    } else {
        // Constant rate: with h = omega t / 2 the integrals are t sinc(h) (cos, sin)(psi0 + h)
        // and their derivatives with respect to omega, which stay exact as omega goes to 0.
        const double h = omega * t / 2.0;
        // For omega = 0, h is 0, sinc is 1 and its derivative 0, which leaves t cos(psi0) and t^2
        // / 2 cos(psi0), the plain straight-line motion.
        const double sc = Sinc(h), dsc = SincDerivative(h);
        const double c = std::cos(psi0 + h), s = std::sin(psi0 + h);
        r.c0 = t * sc * c;
        r.s0 = t * sc * s;
        r.c1 = t * t / 2.0 * (dsc * s + sc * c);
        r.s1 = t * t / 2.0 * (sc * s - dsc * c);
    }
    return r;
}

}  // namespace

void PredictKinematics(double t, double* lat, double* lon, double* heading, double* surge, double* sway, double* rate,
                       double surgeAcceleration, double swayAcceleration, double rateChange)
{
    // The state is copied first because the same pointers receive the new values before the
    // position is computed.
    const double psi0 = *heading, omega = *rate, alpha = rateChange;
    const double u = *surge, v = *sway, au = surgeAcceleration, av = swayAcceleration;
    const HeadingIntegrals i = IntegrateHeading(t, psi0, omega, alpha);
    // Rotates body velocities into north and east while the heading changes. Sway is positive to
    // starboard: on heading 0 a steady sway of 2 m/s over 10 s moves the ship 20 m east.
    const double north = u * i.c0 + au * i.c1 - v * i.s0 - av * i.s1;
    const double east = u * i.s0 + au * i.s1 + v * i.c0 + av * i.c1;

    *surge = u + au * t;
    *sway = v + av * t;
    *rate = omega + alpha * t;
    *heading = psi0 + omega * t + alpha * t * t / 2.0;

    const double d = std::sqrt(north * north + east * east);
    // Without displacement, or with NaN, the position stays as it was, while the velocities and
    // the heading have already been updated.
    if (d > 0.0) {
        const double bearing = Normalize360(Deg(std::atan2(east, north)));
        GreatCircleDestinationSimple(*lat, *lon, bearing, d / kMetresPerMile, lat, lon);
    }
}

namespace {

// Cross-track and along-track of P2 on the great circle leaving P with the course.
void TrackOffsets(double lat, double lon, double course, double lat2, double lon2, double* crossTrack,
                  double* alongTrack)
{
    double aLat, aLon;
    GreatCircleDestinationSimple(lat, lon, course, kAuxiliaryMiles, &aLat, &aLon);
    GreatCircleCrossTrack(lat, lon, aLat, aLon, lat2, lon2, crossTrack, alongTrack);
}

struct Fix {
    double lat, lon;
};

// Both ships after the given hours on their great-circle courses.
void AdvanceShips(double hours, double lat1, double lon1, double speed1, double course1, double lat2, double lon2,
                  double speed2, double course2, Fix* first, Fix* second)
{
    // Hours times knots gives miles. Negative hours move the ships back to where they were
    // earlier.
    GreatCircleDestinationSimple(lat1, lon1, course1, hours * speed1, &first->lat, &first->lon);
    GreatCircleDestinationSimple(lat2, lon2, course2, hours * speed2, &second->lat, &second->lon);
}

}  // namespace

void TrackClosestApproachToPoint(double lat, double lon, double speed, double course, double lat2, double lon2,
                                 double* distance, double* time, double* latOut, double* lonOut)
{
    *distance = Distance(lat, lon, lat2, lon2);
    *time = 0.0;
    *latOut = lat;
    *lonOut = lon;
    // A stopped ship, or one already at the point, keeps the defaults: present position, present
    // distance and time 0.
    if (speed < kSame || *distance < kSame)
        return;
    double crossTrack, alongTrack;
    TrackOffsets(lat, lon, course, lat2, lon2, &crossTrack, &alongTrack);
    *distance = std::fabs(crossTrack);
    *time = alongTrack / speed * 3600.0;
    // If the point is already astern, the along-track distance is negative, so the time is
    // negative too and this step runs back along the track.
    GreatCircleDestinationSimple(lat, lon, course, alongTrack, latOut, lonOut);
}

void ShipsClosestApproach(double lat1, double lon1, double speed1, double course1, double lat2, double lon2,
                          double speed2, double course2, double* distance, double* time, double* lat, double* lon)
{
    // Velocity of the first ship as seen from the second. On courses 0 and 180 at 10 knots each,
    // 20 miles apart and closing, it is 20 knots, so they meet after 1 hour.
    const double vx = speed1 * std::sin(Rad(course1)) - speed2 * std::sin(Rad(course2));
    const double vy = speed1 * std::cos(Rad(course1)) - speed2 * std::cos(Rad(course2));
    const double w = std::sqrt(vx * vx + vy * vy);
    *distance = Distance(lat1, lon1, lat2, lon2);
    *time = 0.0;
    *lat = lat1;
    *lon = lon1;
    // With equal velocities the separation does not change, so the present distance and time 0 are
    // the answer.
    if (w < kSame || *distance < kSame)
        return;
    // Along the relative track the second ship is nearest where it is abeam.
    double crossTrack, alongTrack;
    TrackOffsets(lat1, lon1, Deg(std::atan2(vx, vy)), lat2, lon2, &crossTrack, &alongTrack);
    const double hours = alongTrack / w;
    Fix q1, q2;
    // The relative track serves only to find the time. The distance is then measured between the
    // two advanced positions, and the reported position is that of the first ship.
    AdvanceShips(hours, lat1, lon1, speed1, course1, lat2, lon2, speed2, course2, &q1, &q2);
    *distance = Distance(q1.lat, q1.lon, q2.lat, q2.lon);
    *time = hours * 3600.0;
    *lat = q1.lat;
    *lon = q1.lon;
}

namespace {

// Hours until the second ship reaches the own track through the reference point, and the
// distance and course from the own ship to it then.
double CrossingFrom(double latR, double lonR, double speed, double course, double lat2, double lon2, double speed2,
                    double course2, double crossingSpeed, double* distance, double* gamma)
{
    double fLat, fLon, bLat, bLon;
    GreatCircleDestinationSimple(latR, lonR, course, kAuxiliaryMiles, &fLat, &fLon);
    GreatCircleDestinationSimple(latR, lonR, course, -kAuxiliaryMiles, &bLat, &bLon);
    double crossTrack, alongTrack;
    // The track is given from the forward point to the aft one, so offsets to port of the own
    // course are positive. That matches crossingSpeed, which is positive for movement to
    // starboard: 5 miles to port at 10 knots gives 0.5 hours.
    GreatCircleCrossTrack(fLat, fLon, bLat, bLon, lat2, lon2, &crossTrack, &alongTrack);
    const double hours = crossTrack / crossingSpeed;
    Fix own, other;
    AdvanceShips(hours, latR, lonR, speed, course, lat2, lon2, speed2, course2, &own, &other);
    GreatCircleDistanceCourse(own.lat, own.lon, other.lat, other.lon, distance, gamma);
    return hours;
}

}  // namespace

// Distance is positive for a crossing ahead of A, 0 for one between A and B, and negative for one
// behind B. A time of -1 means that no crossing lies ahead in time.
void ShipsCrossing(double latA, double lonA, double latB, double lonB, double speed, double course, double lat2,
                   double lon2, double speed2, double course2, double* distance, double* time)
{
    *distance = 0.0;
    *time = -1.0;
    const double crossingSpeed = speed2 * std::sin(Rad(AngleDifference(course2, course)));
    // A ship moving parallel to the own track, or stopped, never crosses it, and the division by
    // this speed would fail.
    if (std::fabs(crossingSpeed) < kSame)
        return;
    double d, gamma;
    double hours = CrossingFrom(latA, lonA, speed, course, lat2, lon2, speed2, course2, crossingSpeed, &d, &gamma);
    // Negative hours mean that the track was crossed in the past, so the defaults stay in place.
    if (hours < 0.0)
        return;
    // At the crossing the other ship is on the track line, so gamma is either close to the course
    // or close to its reverse.
    if (std::fabs(Normalize180(course - gamma)) >= 100.0) {
        // The crossing lies behind A: measure it from B.
        hours = CrossingFrom(latB, lonB, speed, course, lat2, lon2, speed2, course2, crossingSpeed, &d, &gamma);
        // Ahead of B but behind A means that the crossing falls between the two points. The time
        // reported is then the one measured from B.
        d = AngleWithinTolerance(gamma, course, 100.0) ? 0.0 : -d;
    }
    *distance = d;
    *time = hours * 3600.0;
}
