/*
 * Works out directions, lengths, arcs, dead reckoning and intersections in a plane whose
 * directions run clockwise from north (+y), so x goes with the sine and y with the cosine.
 * DirectionRadians is the base of the direction functions, and ArcStartDirection adds the half
 * angle of an arc to it. Curved movement is reduced to one chord along a mean heading, then
 * stepped like a straight move. Line and segment crossings go through IntersectBearings, except in
 * the parametric version. No state is kept between calls, but the angle unit differs between
 * functions, so check whether a result is in degrees or radians before passing it on.
 */
#include "foundation/geometry/PlaneGeometry.h"

#include "foundation/geometry/GeometryConstants.h"
#include "foundation/geometry/NumericFunctions.h"

#include <algorithm>
#include <cmath>

using namespace geometry_constants;

namespace {

// Absolute limit that is applied to quantities of different kinds: radians, degrees, coordinates,
// line parameters and cross products.
constexpr double kEqual = 1e-10;
// Compared with products of two lengths, or with a squared speed in ClosestApproach, where it
// corresponds to a relative speed of 0.001.
constexpr double kParallel = 1e-6;
// Smallest magnitude of an axis scale that the scaled moves accept, because they divide by it.
constexpr double kScale = 0.001;

double RadiansOf(double degrees) { return degrees * kDegToRad; }

// Into [0, 2pi) by one correction.
double OnceInto2Pi(double a)
{
    // One correction is enough for ArcStartDirection: its chord direction is in [0, 2pi) and the
    // half angle is at most pi/2.
    if (a < 0.0)
        a += kTwoPi;
    else if (a >= kTwoPi)
        a -= kTwoPi;
    return a;
}

// Tolerance for comparing coordinates of the size of the given values.
double CoordinateTolerance(std::initializer_list<double> values)
{
    // Starting at 1 keeps the tolerance from shrinking to nothing near the origin. Coordinates
    // around 500000 give 0.0005.
    double largest = 1.0;
    for (double v : values)
        largest = std::max(largest, std::fabs(v));
    return 1e-9 * largest;
}

// Within [min(a, b) - tol, max(a, b) + tol].
bool WithinRange(double v, double a, double b, double tol)
{
    return v >= std::min(a, b) - tol && v <= std::max(a, b) + tol;
}

// Strictly inside the range of a segment's coordinate, or on it when the segment is
// parallel to the other axis (its range then has no width).
bool InsideRange(double v, double a, double b, double tol)
{
    // Without this branch an axis-parallel segment could contain no point, since the strict test
    // below fails for a range without width.
    if (std::fabs(a - b) <= tol)
        return std::fabs(v - a) <= tol;
    return v > std::min(a, b) && v < std::max(a, b);
}

// Lets a caller pass null for a result it does not want. Only functions that write through this
// helper accept null outputs.
void SetIf(double* p, double v)
{
    if (p != nullptr)
        *p = v;
}

void Step(double* x, double* y, double distance, double bearingDegrees)
{
    // The bearing counts clockwise from +y, so 90 degrees moves the point along +x only.
    const double b = RadiansOf(bearingDegrees);
    *x += distance * std::sin(b);
    *y += distance * std::cos(b);
}

// Chord length and direction (degrees) of a turn at constant rate.
void TurningChord(double speed, double heading, double turnRate, double time, double* chord, double* direction)
{
    // Distance along the curve. The turn rate is in degrees per unit of time, the same unit that
    // speed uses.
    const double d = speed * time;
    // A zero rate would also divide by zero in the circumference further down.
    if (turnRate == 0.0) {
        *chord = d;
        *direction = heading;
        return;
    }
    const double turn = turnRate * time;
    // The chord of an arc points along the mean heading, and its length is the arc length times
    // sin(z)/z with z half the turn. Heading 0, speed 10 and rate 10 for 9 units of time give a
    // turn of 90, an arc of 90, a chord of about 81.0 and direction 45.
    if (std::fabs(turn) <= 180.0) {
        *direction = AngleMean360(heading, heading + turn);
        *chord = d * Sinc(RadiansOf(AngleDifference(heading + turn, heading)) / 2.0);
        return;
    }
    // More than half a circle: the chord of the rest of the circle, seen from the far side.
    const double half = turn > 0.0 ? 180.0 : -180.0;
    // Length of the whole circle. For a turn of 270 from heading 0 a quarter circle remains; the
    // headings 90 and -180 have the mean 135, which is the direction from the start to the end
    // point.
    const double circumference = 360.0 * speed / std::fabs(turnRate);
    *direction = AngleMean360(heading + turn - half, heading - half);
    *chord = Sinc(RadiansOf(AngleDifference(heading + turn - half, heading - half)) / 2.0) * (circumference - d);
}

void VectorResult(double vx, double vy, double* length, double* direction)
{
    *length = std::sqrt(vx * vx + vy * vy);
    *direction = DirectionOfVector(vx, vy);
}

}  // namespace

// ---- Directions and lengths ---------------------------------------------------------------

double VectorLength2D(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

double VectorLength3D(double dx, double dy, double dz) { return std::sqrt(dx * dx + dy * dy + dz * dz); }

// Swapping the usual atan2 arguments turns the mathematical angle into one clockwise from north:
// (1, 0) gives pi/2. A zero vector gives 0, the same as due north, so callers that must tell them
// apart test the length first.
double DirectionRadians(double dx, double dy)
{
    if (dx == 0.0 && dy == 0.0)
        return 0.0;
    double a = std::atan2(dx, dy);
    if (a < 0.0)
        a += kTwoPi;
    // A tiny negative angle lands just below 2pi after the correction. Snapping it to 0 keeps due
    // north a single value.
    if (std::fabs(a - kTwoPi) < kEqual)
        a = 0.0;
    return a;
}

double DirectionOfVector(double dx, double dy) { return DirectionRadians(dx, dy) * kRadToDeg; }

// Chord direction plus or minus the half angle of the arc, in radians. For R > 0, otherSide = true
// subtracts it and gives the tangent at the start of a clockwise arc, which StationOffset relies
// on; false adds it and gives the tangent at that arc's end. A negative R exchanges the two.
double ArcStartDirection(double dx, double dy, double R, bool otherSide)
{
    const double c = DirectionRadians(dx, dy);
    if (R == 0.0)
        return c;
    // Half chord over radius. The clamp treats a chord longer than the diameter as a half circle
    // instead of passing acos a value outside its domain.
    const double q = std::clamp(std::sqrt(dx * dx + dy * dy) / (2.0 * std::fabs(R)), -1.0, 1.0);
    // Equals asin(q): chord 10 with R = 10 gives q = 0.5 and 30 degrees.
    const double h = kHalfPi - std::acos(q);
    const bool plus = (R > 0.0) != otherSide;
    return OnceInto2Pi(plus ? c + h : c - h);
}

double DirectionDegrees(double x1, double y1, double x2, double y2, double R, bool otherSide)
{
    return ArcStartDirection(x2 - x1, y2 - y1, R, otherSide) * kRadToDeg;
}

double DirectionDegreesFromDeltas(double dx, double dy, double R, bool otherSide)
{
    return ArcStartDirection(dx, dy, R, otherSide) * kRadToDeg;
}

double DirectionRadiansOfPoints(double x1, double y1, double x2, double y2, double R, bool otherSide)
{
    return ArcStartDirection(x2 - x1, y2 - y1, R, otherSide);
}

// Length of the shorter arc over the chord. The sign of R cancels, because asin is odd: chord 10
// gives 10.47 for R = 10 and for R = -10. With R = 0, or a chord longer than the diameter, the
// chord length is returned.
double ChordToArcLength(double x1, double y1, double x2, double y2, double R)
{
    const double c = VectorLength2D(x2 - x1, y2 - y1);
    if (R != 0.0) {
        const double q = c / (2.0 * R);
        if (q >= -1.0 && q <= 1.0)
            return 2.0 * R * std::asin(q);
    }
    return c;
}

double ArcLengthOfChord(double x1, double y1, double x2, double y2, double R)
{
    // A chord longer than the diameter has no arc: its length stays, as above.
    const double c = VectorLength2D(x2 - x1, y2 - y1);
    if (c > 0.0 && R != 0.0 && std::fabs(c / (2.0 * R)) <= 1.0)
        return 2.0 * R * std::asin(c / (2.0 * R));
    return c;
}

// Treats the arc as unrolled, with the height difference as the other leg of a right triangle: arc
// 3 and height 4 give 5.
double ArcDistanceWithHeight(double x1, double y1, double z1, double x2, double y2, double z2, double R)
{
    const double h = ChordToArcLength(x1, y1, x2, y2, R);
    if (z2 != z1)
        return std::sqrt(h * h + (z2 - z1) * (z2 - z1));
    return h;
}

double ArcDistanceWithHeightFromDeltas(double dx, double dy, double dz, double R)
{
    return ArcDistanceWithHeight(0.0, 0.0, 0.0, dx, dy, dz, R);
}

double Sagitta(double x1, double y1, double x2, double y2, double R) { return SagittaFromDeltas(x2 - x1, y2 - y1, R); }

// Greatest distance between chord and shorter arc, without sign: chord 8 and R = 5 give 5 -
// sqrt(25 - 16) = 2. A straight line, or a chord longer than the diameter, gives 0.
double SagittaFromDeltas(double dx, double dy, double R)
{
    const double half = VectorLength2D(dx, dy) / 2.0;
    if (R == 0.0 || half > std::fabs(R))
        return 0.0;
    return std::fabs(R) - std::sqrt(R * R - half * half);
}

// Distance to the unlimited line through both points, positive to the right of the direction from
// 1 to 2: for a line going north, a point 3 to the east gives 3. Equal line points give 0 wherever
// the point is.
double SignedDistanceToLine(double x1, double y1, double x2, double y2, double px, double py)
{
    const double length = VectorLength2D(x2 - x1, y2 - y1);
    if (length == 0.0 || (px == x1 && py == y1))
        return 0.0;
    const double cross = (x2 - x1) * (py - y1) - (y2 - y1) * (px - x1);  // positive to the left
    return -cross / length;
}

double SpeedFromDeltas(double dx, double dy, double dt)
{
    if (dt == 0.0)
        return 0.0;
    const double d = VectorLength2D(dx, dy);
    if (dt > 0.0)
        return d / dt;
    // dt is taken as a difference between two times of day in seconds. A drop of more than half a
    // day counts as passing midnight: from 86390 to 10 dt is -86380, which becomes 20. Smaller
    // negative differences are read as points in reverse order.
    if (dt < -43200.0)
        return d / (dt + 86400.0);
    return d / std::fabs(dt);
}

double DistanceFromOrigin(double, double, double, double x, double y) { return std::sqrt(x * x + y * y); }

// Difference of the speed components along the given direction, positive when the first is faster
// that way. Speeds of 10 at headings 0 and 60 give 10 - 5 = 5 along direction 0.
double ProjectedSpeedDifference(double h1, double speed1, double h2, double speed2, double direction)
{
    return speed1 * std::cos(RadiansOf(AngleDifference(h1, direction))) -
           speed2 * std::cos(RadiansOf(AngleDifference(h2, direction)));
}

// ---- Offsets and dead reckoning -----------------------------------------------------------

void OffsetByBearing(double x, double y, double distance, double bearing, double* xOut, double* yOut)
{
    // x and y are copies, so the outputs may point at the variables the caller passed in.
    Step(&x, &y, distance, bearing);
    *xOut = x;
    *yOut = y;
}

// Splits a slope distance into a horizontal part, which follows the bearing, and a rise: distance
// 10 at elevation 30 gives 8.66 across and 5 up.
void OffsetByBearingElevation(double x, double y, double z, double distance, double bearing, double elevation,
                              double* xOut, double* yOut, double* zOut)
{
    const double e = RadiansOf(elevation);
    OffsetByBearing(x, y, distance * std::cos(e), bearing, xOut, yOut);
    *zOut = z + distance * std::sin(e);
}

// Returns whether a step was made; on false the point is unchanged. The factor converts the
// distance to coordinate units.
bool MovePointByBearing(double* x, double* y, double distance, double bearing, double factor)
{
    if (factor == 0.0 || distance == 0.0)
        return false;
    Step(x, y, distance * factor, bearing);
    return true;
}

// Like MovePointByBearing, but each component is divided by the scale of its own axis: with sx = 2
// a move of 10 due east changes x by 5. A negative scale reverses its axis.
bool MovePointScaled(double* x, double* y, double distance, double bearing, double sx, double sy, double factor)
{
    if (std::fabs(sx) < kScale || std::fabs(sy) < kScale || factor == 0.0 || distance == 0.0)
        return false;
    const double b = RadiansOf(bearing);
    *x += distance * factor * std::sin(b) / sx;
    *y += distance * factor * std::cos(b) / sy;
    return true;
}

// Moves along a circular path by stepping its chord once, so the result does not depend on
// splitting the time into small intervals.
bool MovePointTurning(double* x, double* y, double speed, double heading, double turnRate, double time)
{
    if (time == 0.0 || speed == 0.0)
        return false;
    double chord, direction;
    TurningChord(speed, heading, turnRate, time, &chord, &direction);
    Step(x, y, chord, direction);
    return true;
}

bool MovePointTurningScaled(double* x, double* y, double speed, double heading, double turnRate, double sx, double sy,
                            double time)
{
    // The scales are tested here as well, so that a false from MovePointScaled below can only mean
    // a zero chord.
    if (time == 0.0 || speed == 0.0 || std::fabs(sx) < kScale || std::fabs(sy) < kScale)
        return false;
    double chord, direction;
    TurningChord(speed, heading, turnRate, time, &chord, &direction);
    // A completed circle ends where it began. MovePointScaled reports a zero distance as no move,
    // yet the turn did take place, so it counts as success.
    return MovePointScaled(x, y, chord, direction, sx, sy, 1.0) || chord == 0.0;
}

// across is positive to the right of the heading and along is positive forwards. At heading 90 an
// across of 1 lowers y by 1, since south is to the right when facing east.
void ApplyRotatedOffset(double x, double y, double across, double along, double heading, double* xOut, double* yOut)
{
    const double h = RadiansOf(heading);
    *xOut = x + across * std::cos(h) + along * std::sin(h);
    *yOut = y + along * std::cos(h) - across * std::sin(h);
}

// Goes from one point of a body to another, both given in the body's own across and along axes, so
// only the difference of the offsets is rotated.
void ApplyRotatedOffsetDifference(double x, double y, double a1, double b1, double a2, double b2, double heading,
                                  double* xOut, double* yOut)
{
    ApplyRotatedOffset(x, y, a2 - a1, b2 - b1, heading, xOut, yOut);
}

namespace {

// Half the heading change (radians) and the mean heading (degrees) of an arc.
void ArcHeadings(double h1, double h2, double* halfTurn, double* meanHeading)
{
    *halfTurn = RadiansOf(AngleDifference(h2, h1)) / 2.0;
    *meanHeading = AngleMean360(h1, h2);
}

}  // namespace

// distance is the length along the arc, and h1 and h2 are the headings at its ends. The turn is
// taken the shorter way round, as AngleDifference stays within 180 degrees. Going from 0 to 90
// over 100 gives a chord of 90.03 along 45, so x and y each grow by 63.66.
void DeadReckonArc(double x, double y, double distance, double h1, double h2, double* xOut, double* yOut)
{
    double delta, mean;
    ArcHeadings(h1, h2, &delta, &mean);
    const double k = Sinc(delta);
    *xOut = x + std::sin(RadiansOf(mean)) * k * distance;
    *yOut = y + std::cos(RadiansOf(mean)) * k * distance;
}

// The sideways offset is added at the end of the arc, so it is turned by the final heading h2 and
// not by the mean heading.
void DeadReckonArcWithOffset(double x, double y, double across, double distance, double h1, double h2, double* xOut,
                             double* yOut)
{
    DeadReckonArc(x, y, distance, h1, h2, xOut, yOut);
    *xOut += across * std::cos(RadiansOf(h2));
    *yOut -= across * std::sin(RadiansOf(h2));
}

// Removes the sideways offset a1 at the first heading, follows an arc of length b2 - b1, then adds
// a2 at the second heading. When both headings are equal the sinc factor is 1 and the result
// matches ApplyRotatedOffsetDifference.
void DeadReckonArcWithOffsets(double x, double y, double a1, double b1, double a2, double b2, double h1, double h2,
                              double* xOut, double* yOut)
{
    double delta, mean;
    ArcHeadings(h1, h2, &delta, &mean);
    const double k = (b2 - b1) * Sinc(delta);
    const double r1 = RadiansOf(h1), r2 = RadiansOf(h2), m = RadiansOf(mean);
    *xOut = x - a1 * std::cos(r1) + a2 * std::cos(r2) + k * std::sin(m);
    *yOut = y + a1 * std::sin(r1) - a2 * std::sin(r2) + k * std::cos(m);
}

// The same reduction as in DeadReckonArc without the step, for callers that place the chord
// themselves.
double ArcChordAndMeanHeading(double distance, double h1, double h2, double* chord, double* meanHeading)
{
    double delta, mean;
    ArcHeadings(h1, h2, &delta, &mean);
    *chord = distance * Sinc(delta);
    *meanHeading = mean;
    return *chord;
}

// Vector 1 minus vector 2, as a length and a direction in degrees. The variant leaves turn out of
// the second angle but takes it twice from the first, so the angle between the vectors changes and
// with it, in general, the length.
double CombineVectors(double len2, double dir2, double dirA, double turn, double len1, double dirB, double* length,
                      double* direction, bool variant)
{
    const double t1 = RadiansOf(variant ? dirA + dirB - 2.0 * turn : dirA + dirB);
    const double t2 = RadiansOf(variant ? dir2 : dir2 + turn);
    VectorResult(len1 * std::sin(t1) - len2 * std::sin(t2), len1 * std::cos(t1) - len2 * std::cos(t2), length,
                 direction);
    return *length;
}

// Subtracts from the first vector only that part of the second which lies along the axis phi. The
// variant lowers all three angles by A3, which gives the same length with the direction turned
// back by A3.
double ResidualVector(double, double, double L1, double A1, double A2, double A3, double L2, double A4, double* length,
                      double* direction, bool variant)
{
    const double t1 = RadiansOf(variant ? A1 : A1 + A3);
    const double psi = RadiansOf(variant ? A4 : A3 + A4);
    const double phi = RadiansOf(variant ? A2 - A3 : A2);
    // Signed projection: it becomes negative when the second vector points more than 90 degrees
    // away from the axis.
    const double component = L2 * std::cos(psi - phi);
    VectorResult(L1 * std::sin(t1) - component * std::sin(phi), L1 * std::cos(t1) - component * std::cos(phi), length,
                 direction);
    return *length;
}

// Full difference of the two vectors, where ResidualVector removes just a projection. Here too the
// variant only turns the result back by A3.
double VectorDifference(double, double, double L1, double A1, double A2, double A3, double L2, double* length,
                        double* direction, bool variant)
{
    const double t1 = RadiansOf(variant ? A1 : A1 + A3);
    const double t2 = RadiansOf(variant ? A2 - A3 : A2);
    VectorResult(L1 * std::sin(t1) - L2 * std::sin(t2), L1 * std::cos(t1) - L2 * std::cos(t2), length, direction);
    return *length;
}

// ---- Tests ----------------------------------------------------------------------------------

int PointSideOfLine(double x1, double y1, double x2, double y2, double px, double py)
{
    // Positive to the right of the direction from 1 to 2, which is the opposite sign to
    // Orientation. The value is a cross product, so the zero band around the line gets narrower as
    // the line points move apart.
    const double v = (y2 - y1) * px - (x2 - x1) * py - ((y2 - y1) * x1 - (x2 - x1) * y1);
    if (v > kEqual)
        return 1;
    if (v < -kEqual)
        return -1;
    return 0;
}

// 1 when the three points turn anticlockwise, -1 when clockwise, and 0 only when the computed
// product is exactly zero, as no tolerance is applied.
int Orientation(double x1, double y1, double x2, double y2, double x3, double y3)
{
    const double v = (x2 - x1) * (y3 - y1) - (x3 - x1) * (y2 - y1);
    return v > 0.0 ? 1 : (v < 0.0 ? -1 : 0);
}

// Position of the foot of the perpendicular as a fraction of the segment, not limited to [0, 1]:
// for (0, 0) to (10, 0) and the point (4, 7) it is 40 / 100 = 0.4.
double ProjectionParameter(double x1, double y1, double x2, double y2, double px, double py)
{
    const double numerator = (px - x1) * (x2 - x1) + (py - y1) * (y2 - y1);
    const double length2 = (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1);
    // With equal end points the numerator is zero too, so the result is 0.
    double t = length2 == 0.0 ? numerator : numerator / length2;
    // Values next to an end are snapped to exactly 0 or 1, so callers can compare with the ends
    // directly.
    if (std::fabs(t) < kEqual)
        t = 0.0;
    else if (std::fabs(1.0 - t) < kEqual)
        t = 1.0;
    return t;
}

// Accepts either winding, because it only asks that the point lies on the same side of the three
// edges. strict excludes points on the edges and corners.
bool PointInTriangle(double px, double py, double x1, double y1, double x2, double y2, double x3, double y3,
                     bool strict)
{
    const int s1 = Orientation(x1, y1, x2, y2, px, py);
    const int s2 = Orientation(x2, y2, x3, y3, px, py);
    const int s3 = Orientation(x3, y3, x1, y1, px, py);
    if (s1 != 0 && s1 == s2 && s2 == s3)
        return true;
    if (strict)
        return false;
    // A zero means the point is on the line through an edge. Two zeros are a corner of a triangle
    // with area; with one zero the point is on the edge itself only if the other two sides agree,
    // and on its extension if they differ.
    const int zeros = (s1 == 0) + (s2 == 0) + (s3 == 0);
    if (zeros >= 2)
        return true;
    if (zeros == 1)
        return s1 == 0 ? s2 == s3 : (s2 == 0 ? s1 == s3 : s1 == s2);
    return false;
}

// True when direction a lies strictly inside the smaller angle between b and c. For a = 0, b = 350
// and c = 20 the differences are -10 and 20: opposite signs, sum 30. For a = 180 they are 170 and
// -160, and the sum of 330 rejects it.
bool BetweenDirections(const double* a, const double* b, const double* c)
{
    const double db = AngleDifference(*b, *a);
    const double dc = AngleDifference(*c, *a);
    return db * dc < 0.0 && std::fabs(db) + std::fabs(dc) < 180.0;
}

// Checks the order of the two directions seen from the centre: codes 1 and 4 need the first to be
// no smaller, codes 2 and 3 need the second to be no smaller. Equal directions and other codes
// pass.
bool ArcSideOfQuadrant(int quadrant, double cx, double cy, double x1, double y1, double x2, double y2)
{
    const double d1 = DirectionOfVector(x1 - cx, y1 - cy);
    const double d2 = DirectionOfVector(x2 - cx, y2 - cy);
    if ((quadrant == 1 || quadrant == 4) && d1 < d2)
        return false;
    if ((quadrant == 2 || quadrant == 3) && d2 < d1)
        return false;
    return true;
}

// ---- Intersections ---------------------------------------------------------------------------

bool IntersectBearings(double x1, double y1, double b1, double x2, double y2, double b2, double* x, double* y)
{
    *x = 0.0;
    *y = 0.0;
    // The parallel and north-south tests below assume both bearings lie in one turn.
    b1 = Normalize360(b1);
    b2 = Normalize360(b2);
    const double diff = std::fabs(b1 - b2);
    // Equal and opposite bearings both give parallel lines; the third test catches a pair on
    // either side of north, such as 0 and a value just under 360. On failure the outputs stay 0.
    if (diff < kEqual || std::fabs(180.0 - diff) < kEqual || std::fabs(360.0 - diff) < kEqual)
        return false;
    // A north-south line has no finite slope, so its x is known at once and only the other line's
    // slope is used. The parallel test above ensures that the other line is not north-south as
    // well.
    const auto northSouth = [](double b) {
        return std::fabs(b) < kEqual || std::fabs(b - 180.0) < kEqual || std::fabs(b - 360.0) < kEqual;
    };
    // 90 - b turns a bearing into the mathematical angle whose tangent is the slope. Both lines
    // extend in both directions, so the crossing may lie behind a start point: (0, 0) at 45 and
    // (10, 0) at 315 meet at (5, 5).
    const double m1 = std::tan(RadiansOf(90.0 - b1));
    const double m2 = std::tan(RadiansOf(90.0 - b2));
    if (northSouth(b1)) {
        *x = x1;
        *y = m2 * (x1 - x2) + y2;
    } else if (northSouth(b2)) {
        *x = x2;
        *y = m1 * (x2 - x1) + y1;
    } else {
        *x = ((y2 - m2 * x2) - (y1 - m1 * x1)) / (m1 - m2);
        *y = m1 * *x + (y1 - m1 * x1);
    }
    return true;
}

// Crossing of the unlimited lines through each pair of points; x and y may be null. A pair of
// equal points has direction 0 and therefore counts as a north-south line.
bool IntersectLines(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4, double* x,
                    double* y)
{
    double ix, iy;
    const bool ok = IntersectBearings(x1, y1, DirectionOfVector(x2 - x1, y2 - y1), x3, y3,
                                      DirectionOfVector(x4 - x3, y4 - y3), &ix, &iy);
    SetIf(x, ix);
    SetIf(y, iy);
    return ok;
}

bool IntersectLinesParametric(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                              double* x, double* y)
{
    *x = 0.0;
    *y = 0.0;
    // Cross product of the two direction vectors. It grows with their lengths, so the limit
    // depends on the point distances as well as on the angle.
    const double det = (x2 - x1) * (y4 - y3) - (y2 - y1) * (x4 - x3);
    if (std::fabs(det) < kParallel)
        return false;
    // Fraction of the way from point 1 to point 2, not limited to [0, 1].
    const double t = ((y1 - y3) * (x4 - x3) - (x1 - x3) * (y4 - y3)) / det;
    *x = x1 + t * (x2 - x1);
    *y = y1 + t * (y2 - y1);
    return true;
}

// x and y receive the crossing of the unlimited lines even when it lies outside a segment and the
// result is false.
bool IntersectSegments(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                       double* x, double* y)
{
    double ix, iy;
    const bool ok = IntersectLines(x1, y1, x2, y2, x3, y3, x4, y4, &ix, &iy);
    SetIf(x, ix);
    SetIf(y, iy);
    if (!ok)
        return false;
    const double tol = CoordinateTolerance({x1, y1, x2, y2, x3, y3, x4, y4});
    // The ranges are open, so segments that merely touch at an end do not count as crossing.
    // IntersectSegmentWithLine, in contrast, includes the ends.
    return InsideRange(ix, x1, x2, tol) && InsideRange(iy, y1, y2, tol) && InsideRange(ix, x3, x4, tol) &&
           InsideRange(iy, y3, y4, tol);
}

bool IntersectSegmentWithLine(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                              double* x, double* y, bool* forward)
{
    // forward is true when the segment does not run westwards; due north and due south both count
    // as forward. It is set before the crossing is tested, so it holds on failure too.
    const double direction = DirectionOfVector(x2 - x1, y2 - y1);
    *forward = direction >= 0.0 && direction <= 180.0;
    if (!IntersectBearings(x3, y3, DirectionOfVector(x4 - x3, y4 - y3), x1, y1, direction, x, y))
        return false;
    // Both coordinate ranges, so that a north-south segment is bounded as well.
    const double tol = CoordinateTolerance({x1, y1, x2, y2, x3, y3, x4, y4});
    return WithinRange(*x, x1, x2, tol) && WithinRange(*y, y1, y2, tol);
}

// Returns the number of crossings with the unlimited line; unused outputs stay 0 and may be null.
// Point a is the one further along the direction from 1 to 2.
int IntersectLineCircle(double x1, double y1, double x2, double y2, double cx, double cy, double R, double* xa,
                        double* ya, double* xb, double* yb)
{
    SetIf(xa, 0.0);
    SetIf(ya, 0.0);
    SetIf(xb, 0.0);
    SetIf(yb, 0.0);
    const double dx = x2 - x1, dy = y2 - y1;
    const double a = dx * dx + dy * dy;
    if (a == 0.0)
        return 0;
    // Coefficients of a*u^2 + b*u + c = 0 for the point x1 + u*dx, y1 + u*dy. For (0, 0) to (10,
    // 0) and a circle at (5, 0) with R = 3 they are 100, -100 and 16, so u is 0.8 and 0.2 and the
    // points are x = 8 and x = 2.
    const double b = 2.0 * ((x1 - cx) * dx + (y1 - cy) * dy);
    const double c = cx * cx + cy * cy + x1 * x1 + y1 * y1 - 2.0 * (x1 * cx + y1 * cy) - R * R;
    const double disc = b * b - 4.0 * a * c;
    if (disc < 0.0)
        return 0;
    if (disc == 0.0) {
        const double u = -b / (2.0 * a);
        SetIf(xa, x1 + u * dx);
        SetIf(ya, y1 + u * dy);
        return 1;
    }
    const double root = std::sqrt(disc);
    const double u1 = (root - b) / (2.0 * a);
    const double u2 = (-b - root) / (2.0 * a);
    SetIf(xa, x1 + u1 * dx);
    SetIf(ya, y1 + u1 * dy);
    SetIf(xb, x1 + u2 * dx);
    SetIf(yb, y1 + u2 * dy);
    return 2;
}

// Finds the crossing nearest to point 3 between a segment and an arc that runs clockwise from a1
// to a2. The sign of R is dropped, and the quadrant code is set even when nothing is hit.
bool IntersectArcSegment(double R, double a1, double a2, double cx, double cy, double x3, double y3, double x4,
                         double y4, double* x, double* y, int* quadrant)
{
    *x = 0.0;
    *y = 0.0;
    const double r = std::fabs(R);
    // Quadrant code from the end points: 1 when the end lies east and north of the start,
    // 2 east and south, 3 west and south, 4 west and north.
    const double ex1 = cx + r * std::sin(RadiansOf(a1)), ey1 = cy + r * std::cos(RadiansOf(a1));
    const double ex2 = cx + r * std::sin(RadiansOf(a2)), ey2 = cy + r * std::cos(RadiansOf(a2));
    const bool east = ex2 >= ex1, north = ey2 >= ey1;
    *quadrant = east ? (north ? 1 : 2) : (north ? 4 : 3);
    if (r == 0.0)
        return false;

    // Equal start and end directions stand for a full circle, not an empty arc.
    double span = Normalize360(a2 - a1);
    if (span < 1e-10)
        span = 360.0;
    double px[2], py[2];
    const int n = IntersectLineCircle(x3, y3, x4, y4, cx, cy, r, &px[0], &py[0], &px[1], &py[1]);
    const double length2 = (x4 - x3) * (x4 - x3) + (y4 - y3) * (y4 - y3);
    const double tol = 1e-9;
    // Larger than any accepted fraction, so the first valid point replaces it.
    double bestU = 2.0;
    bool found = false;
    for (int i = 0; i < n; ++i) {
        // A segment without length cannot divide by zero here, because IntersectLineCircle returns
        // 0 for it and the loop does not run.
        const double u = ((px[i] - x3) * (x4 - x3) + (py[i] - y3) * (y4 - y3)) / length2;
        if (u < -tol || u > 1.0 + tol)
            continue;
        const double along = Normalize360(DirectionOfVector(px[i] - cx, py[i] - cy) - a1);
        // The second test keeps a hit at the very start of the arc when rounding puts it just
        // before a1, at nearly 360.
        const bool onArc = along <= span + 1e-9 || along >= 360.0 - 1e-9;
        if (onArc && u < bestU) {
            bestU = u;
            *x = px[i];
            *y = py[i];
            found = true;
        }
    }
    return found;
}

// ---- Arcs, circles and stations ----------------------------------------------------------------

bool ArcCentre(const double* x1, const double* y1, const double* x2, const double* y2, const double* R, double* cx,
               double* cy, bool polar)
{
    // The centre lies to the right of the way from 1 to 2 for R > 0. Both methods agree while the
    // chord fits in the circle: (0, 0) to (0, 8) with R = 5 gives (3, 4).
    const double dx = *x2 - *x1, dy = *y2 - *y1;
    const double c = VectorLength2D(dx, dy);
    const double r = *R;
    // Without a radius or a chord there is no centre; the midpoint is stored and false tells the
    // caller.
    if (r == 0.0 || c == 0.0) {
        *cx = (*x1 + *x2) / 2.0;
        *cy = (*y1 + *y2) / 2.0;
        return false;
    }
    if (polar) {
        const double psi = std::atan2(dx, dy);
        // For a chord longer than the diameter, the clamp puts the centre on the chord at distance
        // |R| from point 1, while the other branch puts it at the midpoint.
        const double q = std::clamp(c / (2.0 * std::fabs(r)), -1.0, 1.0);
        const double direction = r > 0.0 ? psi + std::acos(q) : psi - std::acos(q);
        *cx = *x1 + std::fabs(r) * std::sin(direction);
        *cy = *y1 + std::fabs(r) * std::cos(direction);
    } else {
        const double h = std::sqrt(std::max(0.0, r * r - c * c / 4.0));
        const double nx = r > 0.0 ? dy / c : -dy / c;
        const double ny = r > 0.0 ? -dx / c : dx / c;
        *cx = (*x1 + *x2) / 2.0 + h * nx;
        *cy = (*y1 + *y2) / 2.0 + h * ny;
    }
    return true;
}

// Gives the end directions in ascending order with at most 180 degrees between them, so d2 may
// exceed 360. Directions 10 and 300 are 290 apart, hence they are exchanged and become 300 and
// 370. The result tells whether the ends changed places.
bool ArcEndDirections(const double* x1, const double* y1, const double* x2, const double* y2, const double* cx,
                      const double* cy, double* d1, double* d2)
{
    double a = DirectionOfVector(*x1 - *cx, *y1 - *cy);
    double b = DirectionOfVector(*x2 - *cx, *y2 - *cy);
    if (b < a)
        b += 360.0;
    bool exchanged = false;
    if (b - a > 180.0) {
        std::swap(a, b);
        exchanged = true;
    }
    if (b < a)
        b += 360.0;
    *d1 = a;
    *d2 = b;
    return exchanged;
}

// Angle in degrees between points when an arc is drawn as a polyline. A span of 90 with R = 100 is
// 157.08 long; with a maximum length of 10 and at least 8 steps this makes 15 steps of 6 degrees.
// A maximum length of 0 or less switches the length rule off.
double ArcStepAngle(const double* a1, const double* a2, const double* R, int minimumSteps, double maximumLength)
{
    double span = Normalize360(*a2 - *a1);
    if (span < 0.0001)
        span = 360.0;
    double steps = minimumSteps;
    if (maximumLength > 0.0)
        steps = std::max(steps, std::floor(std::fabs(span / 360.0 * kTwoPi * *R) / maximumLength));
    steps = std::max(steps, 1.0);
    // The lower bound of 0.1 degrees limits a full circle to about 3600 steps.
    return std::max(span / steps, 0.1);
}

// Moves from the middle of the chord outwards by the sagitta: (0, 0) to (0, 8) with R = 5 gives
// (-2, 4). With R = 0 the middle of the chord remains. The return value is the chord direction in
// radians.
double ArcMidpoint(double x1, double y1, double x2, double y2, double R, double* mx, double* my)
{
    const double psi = DirectionRadians(x2 - x1, y2 - y1);
    const double sagitta = Sagitta(x1, y1, x2, y2, R);
    // The bulge lies left of the chord for R > 0, right of it for R < 0.
    const double towards = R > 0.0 ? psi - kHalfPi : psi + kHalfPi;
    *mx = (x1 + x2) / 2.0 + sagitta * std::sin(towards);
    *my = (y1 + y2) / 2.0 + sagitta * std::cos(towards);
    return psi;
}

// Returns the radius, or -1 for points on one line, in which case cx and cy are not written.
double Circumcircle(double x1, double y1, double x2, double y2, double x3, double y3, double* cx, double* cy)
{
    // Twice the area of the triangle, with a sign for its winding. For (0, 0), (2, 0) and (0, 2)
    // it is 4 and the centre comes out as (1, 1).
    const double det = (y3 - y1) * x2 + (y2 - y3) * x1 + (y1 - y2) * x3;
    if (std::fabs(det) <= kEqual)
        return -1.0;
    const double s1 = x1 * x1 + y1 * y1, s2 = x2 * x2 + y2 * y2, s3 = x3 * x3 + y3 * y3;
    *cx = (-0.5 / det) * ((y3 - y2) * s1 + (y1 - y3) * s2 + (y2 - y1) * s3);
    *cy = (0.5 / det) * ((x3 - x2) * s1 + (x1 - x3) * s2 + (x2 - x1) * s3);
    return VectorLength2D(x1 - *cx, y1 - *cy);
}

// Places a station on a line or arc and returns the direction of travel there in radians, whereas
// StationOffset gives degrees. Stations outside s1 to s2 continue the line or circle.
double PointAtStation(double s, double x1, double y1, double s1, double x2, double y2, double s2, double R, double* x,
                      double* y)
{
    bool reversed = false;
    // The rest assumes ascending stations. Going the other way the same arc turns to the other
    // side, so R changes sign, and half a turn is added at the end to restore the direction.
    if (s2 < s1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
        std::swap(s1, s2);
        R = -R;
        reversed = true;
    }
    const double dx = x2 - x1, dy = y2 - y1;
    const double c = VectorLength2D(dx, dy);
    const double psi = DirectionRadians(dx, dy);
    double direction;
    if (R == 0.0) {
        // The station interval is spread over the whole chord, so it need not equal the measured
        // length. With equal stations the chord length is the scale.
        const double span = s2 > s1 ? s2 - s1 : c;
        const double u = span != 0.0 ? (s - s1) / span : 0.0;
        *x = x1 + u * dx;
        *y = y1 + u * dy;
        direction = psi;
    } else {
        const double r = std::fabs(R);
        const double turn = R > 0.0 ? 1.0 : -1.0;  // clockwise turns add to the direction
        const double q = std::clamp(c / (2.0 * r), -1.0, 1.0);
        // Tangent at the start: the chord direction less half the central angle for a clockwise
        // turn, plus it for the other.
        const double start = psi + turn * (std::acos(q) - kHalfPi);
        // With equal stations the station difference itself is the arc length.
        const double arc = s2 > s1 ? (s - s1) / (s2 - s1) * 2.0 * r * std::asin(q) : s - s1;
        const double phi = arc / r;
        // The target is reached by the chord of the partial arc. For (0, 0) to (0, 8), R = 5,
        // stations 0 to 10 and s = 5, the arc is 4.64, the chord 4.47 and the point (-2, 4), the
        // same as ArcMidpoint gives.
        const double chord = 2.0 * r * std::sin(phi / 2.0);
        const double chordDirection = start + turn * phi / 2.0;
        *x = x1 + chord * std::sin(chordDirection);
        *y = y1 + chord * std::cos(chordDirection);
        direction = start + turn * phi;
    }
    if (reversed)
        direction += kPi;
    return Normalize2Pi(direction);
}

// The reverse of PointAtStation: splits a point into a distance along the line or arc and an
// offset, positive to the right of travel. along is negative before the start, and remaining is
// negative past the end.
double StationOffset(double x1, double y1, double x2, double y2, double R, double px, double py, double* along,
                     double* remaining, double* offset, double* length, double* direction)
{
    const double dx = x2 - x1, dy = y2 - y1;
    if (R == 0.0) {
        const double L = VectorLength2D(dx, dy);
        *length = L;
        *direction = DirectionOfVector(dx, dy);
        // Without a direction there is no side, so the offset is the plain distance to the point.
        if (L == 0.0) {
            *along = 0.0;
            *offset = VectorLength2D(px - x1, py - y1);
        } else {
            const double dot = dx * (px - x1) + dy * (py - y1);
            const double cross = dx * (py - y1) - dy * (px - x1);  // positive to the left
            *along = dot / L;
            *offset = -cross / L;
        }
        *remaining = L - *along;
        return *along;
    }
    const double r = std::fabs(R);
    const double turn = R > 0.0 ? 1.0 : -1.0;
    const double start = ArcStartDirection(dx, dy, R, true);
    // The centre is at right angles to the start tangent, on the side towards which the arc turns.
    const double toCentre = start + turn * kHalfPi;
    const double kx = x1 + r * std::sin(toCentre), ky = y1 + r * std::cos(toCentre);
    const double b1 = DirectionOfVector(x1 - kx, y1 - ky);
    const double b2 = DirectionOfVector(x2 - kx, y2 - ky);
    const double bp = DirectionOfVector(px - kx, py - ky);
    // Central angles in the direction of travel (clockwise for R > 0).
    const double span = Normalize360(turn * (b2 - b1));
    double angle = Normalize360(turn * (bp - b1));
    // The part of the circle outside the arc is split in the middle: its first half counts as past
    // the end, its second as before the start. With a span of 90 the limit is 225, so an angle of
    // 300 becomes -60.
    if (angle > span + (360.0 - span) / 2.0)
        angle -= 360.0;  // behind the start
    *offset = turn * (r - VectorLength2D(px - kx, py - ky));
    *along = RadiansOf(angle) * r;
    *length = kTwoPi * r * span / 360.0;
    *remaining = *length - *along;
    *direction = Normalize360(bp + turn * 90.0);
    return *along;
}

// Direction that halves the corner on the right-hand side of the path: arriving at 0 and leaving
// at 90 gives 0 + 90 + 45 = 135. Returns -1, which no valid direction can equal, when the two
// segments do not share the corner point.
double CornerBisectorDirection(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4)
{
    if (std::fabs(x3 - x2) > kEqual || std::fabs(y3 - y2) > kEqual)
        return -1.0;
    const double in = DirectionOfVector(x2 - x1, y2 - y1);
    const double out = DirectionOfVector(x4 - x3, y4 - y3);
    return Normalize360(in + 90.0 + AngleDifference(out, in) / 2.0);
}

double ClosestApproach(double x1, double y1, double speed1, double course1, double x2, double y2, double speed2,
                       double course2, double* t, double* d, double* x1Out, double* y1Out, double* x2Out, double* y2Out)
{
    const double vx1 = speed1 * std::sin(RadiansOf(course1)), vy1 = speed1 * std::cos(RadiansOf(course1));
    const double vx2 = speed2 * std::sin(RadiansOf(course2)), vy2 = speed2 * std::cos(RadiansOf(course2));
    const double wx = vx1 - vx2, wy = vy1 - vy2;
    const double rx = x1 - x2, ry = y1 - y2;
    const double w2 = wx * wx + wy * wy;
    // Time at which the distance is smallest, from relative position and relative velocity. It is
    // negative when the closest point has already passed. With almost equal velocities the
    // distance hardly changes, and time 0 avoids dividing by nearly zero. Speed 10 north from (0,
    // 0) and speed 10 west from (10, 10) give 200 / 200 = 1, with both at (0, 10).
    const double time = w2 < kParallel ? 0.0 : -(rx * wx + ry * wy) / w2;
    *t = time;
    *x1Out = x1 + time * vx1;
    *y1Out = y1 + time * vy1;
    *x2Out = x2 + time * vx2;
    *y2Out = y2 + time * vy2;
    *d = VectorLength2D(*x1Out - *x2Out, *y1Out - *y2Out);
    return time;
}
