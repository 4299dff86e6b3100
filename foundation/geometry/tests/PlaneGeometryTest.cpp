/*
 * Checks the plane geometry functions against small figures that can be worked out by hand, from
 * bearings and arc lengths to intersections, stations and closest approach. Coordinates run x east
 * and y north, and bearings turn clockwise from north, in degrees unless an expectation is scaled
 * by kDeg or written with kPi. In the arc centre and station functions a positive radius puts the
 * centre to the right of travel and a negative one to the left. The turning tests take their
 * expected positions from CircleEnd, which works about the circle's centre. Output variables are
 * reused within a test, so a checked value belongs to the latest call that wrote it.
 */
#include "foundation/geometry/PlaneGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace plane_geometry_test {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

struct Point {
    double x, y;
};

// End point of a circular track from the origin, heading h (degrees) turning by `turn`
// degrees over the arc length d: the exact motion about its centre.
Point CircleEnd(double d, double h, double turn)
{
    // A turn of zero would divide by zero here, so straight motion is checked without this helper.
    // For d = 90 and turn = 60 the radius is 90 / 1.0472 = 85.94.
    const double r = d / (std::fabs(turn) * kDeg);
    const double side = turn > 0 ? 1 : -1;  // centre to the right for clockwise turns
    const double cx = r * std::sin((h + side * 90) * kDeg), cy = r * std::cos((h + side * 90) * kDeg);
    // The start is seen from the centre along the reverse of h + side * 90, which is h - side * 90
    // up to a full turn; adding the turn carries it to the end. With h = 20 and turn = 60 the
    // centre lies at bearing 110, the start at -70 from it and the end at -10.
    const double b = h - side * 90 + turn;  // bearing from the centre to the end point
    return {cx + r * std::sin(b * kDeg), cy + r * std::cos(b * kDeg)};
}

TEST(PlaneGeometry, DirectionsAndLengths)
{
    EXPECT_EQ(DirectionOfVector(0, 0), 0.0);
    EXPECT_EQ(DirectionOfVector(0, -1), 180.0);
    EXPECT_EQ(DirectionOfVector(-1, 0), 270.0);
    EXPECT_EQ(DirectionOfVector(-1e-20, 1), 0.0);  // within 1e-10 of a full turn
    EXPECT_NEAR(DirectionRadians(1, 1), kPi / 4, 1e-15);
    EXPECT_EQ(VectorLength2D(3, 4), 5.0);
    EXPECT_EQ(VectorLength3D(2, 3, 6), 7.0);
    // The three 9s do not enter the result: 5 is the length of (3, 4).
    EXPECT_EQ(DistanceFromOrigin(9, 9, 9, 3, 4), 5.0);

    // Chord of 10 due east.
    struct Case {
        // A chord of 10 on radius 10 makes half-angle asin(5 / 10) = 30 with the tangent at its
        // ends. The sign of R and otherSide together decide whether 30 is added to the chord's
        // bearing of 90 or taken from it. With R = 4 the chord exceeds the diameter 8, so the
        // half-angle stops at 90 and gives 180; R = 0 leaves the chord's own bearing.
        double R;
        bool otherSide;
        double expected;
    } cases[] = {{10, false, 120}, {10, true, 60}, {-10, false, 60}, {-10, true, 120}, {4, false, 180}, {0, true, 90}};
    for (const auto& c : cases) {
        // The four functions get the same chord, as deltas or as two points, and have to agree in
        // degrees or radians.
        EXPECT_NEAR(DirectionDegreesFromDeltas(10, 0, c.R, c.otherSide), c.expected, 1e-12) << c.R << c.otherSide;
        EXPECT_NEAR(DirectionDegrees(5, 5, 15, 5, c.R, c.otherSide), c.expected, 1e-12);
        EXPECT_NEAR(DirectionRadiansOfPoints(5, 5, 15, 5, c.R, c.otherSide), c.expected * kDeg, 1e-14);
        EXPECT_NEAR(ArcStartDirection(10, 0, c.R, c.otherSide), c.expected * kDeg, 1e-14);
    }
    // Corrected once into [0, 2pi): a chord due north with R = 10 on the other side starts at -30.
    EXPECT_NEAR(DirectionDegreesFromDeltas(0, 10, 10, true), 330, 1e-12);
}

TEST(PlaneGeometry, ArcLengthsAndSagitta)
{
    // The chord from (0, 0) to (10, 10) is 14.14 long. On radius 10 it subtends 90 degrees, so its
    // arc is 10 * pi / 2 = 5 pi, whichever sign the radius has. A radius that cannot span the
    // chord, or zero, falls back to the chord itself.
    const double quarterChord = std::sqrt(200.0);
    EXPECT_NEAR(ChordToArcLength(0, 0, 10, 10, 10), 5 * kPi, 1e-14);
    EXPECT_NEAR(ChordToArcLength(0, 0, 10, 10, -10), 5 * kPi, 1e-14);
    EXPECT_EQ(ChordToArcLength(0, 0, 10, 10, 5), quarterChord);  // longer than the diameter
    EXPECT_EQ(ChordToArcLength(0, 0, 10, 10, 0), quarterChord);
    EXPECT_NEAR(ArcLengthOfChord(0, 0, 10, 10, 10), 5 * kPi, 1e-14);
    EXPECT_EQ(ArcLengthOfChord(0, 0, 10, 10, 5), quarterChord);
    EXPECT_EQ(ArcLengthOfChord(1, 1, 1, 1, 5), 0.0);
    // The height difference of 3 is combined with the arc length, not with the chord, as the two
    // legs of a right triangle.
    EXPECT_NEAR(ArcDistanceWithHeight(0, 0, 0, 10, 10, 3, 10), std::hypot(5 * kPi, 3), 1e-13);
    EXPECT_NEAR(ArcDistanceWithHeightFromDeltas(10, 10, 0, 10), 5 * kPi, 1e-14);

    // The chord's middle is sqrt(100 - 50) = 7.07 from the centre, which leaves 2.93 up to the
    // arc. The result stays positive for a negative radius.
    EXPECT_NEAR(Sagitta(0, 0, 10, 10, 10), 10 - std::sqrt(50.0), 1e-14);
    EXPECT_NEAR(SagittaFromDeltas(10, 10, -10), 10 - std::sqrt(50.0), 1e-14);
    EXPECT_EQ(Sagitta(0, 0, 10, 10, 0), 0.0);
    // A diameter of 14 is just short of the chord of 14.14, so no arc exists and the result is 0.
    EXPECT_EQ(Sagitta(0, 0, 10, 10, 7), 0.0);
}

TEST(PlaneGeometry, SignedDistanceSpeedAndProjection)
{
    // Travelling east, a point to the north is on the left and counts as negative, one to the
    // south as positive. A line of zero length gives 0 instead of dividing by its length.
    EXPECT_EQ(SignedDistanceToLine(0, 0, 10, 0, 5, 3), -3.0);
    EXPECT_EQ(SignedDistanceToLine(0, 0, 10, 0, 5, -3), 3.0);
    EXPECT_EQ(SignedDistanceToLine(0, 0, 0, 0, 5, -3), 0.0);
    EXPECT_EQ(SignedDistanceToLine(0, 0, 10, 0, 0, 0), 0.0);

    // The distance is 50 in each call, so a speed of 5 means an interval of 10. The value -86390
    // has to count as 10, which is 86400 - 86390, while -10 counts by its size. A zero interval
    // gives speed 0.
    EXPECT_EQ(SpeedFromDeltas(30, 40, -86390), 5.0);
    EXPECT_EQ(SpeedFromDeltas(30, 40, -10), 5.0);
    EXPECT_EQ(SpeedFromDeltas(30, 40, 10), 5.0);
    EXPECT_EQ(SpeedFromDeltas(30, 40, 0), 0.0);

    // Each speed is projected on the last bearing and the second is subtracted: 10 * cos 0 - 10 *
    // cos 180 = 20. Bearings 350 and 10 lie equally far from 0 and cancel, and a course at right
    // angles to the bearing contributes nothing.
    EXPECT_NEAR(ProjectedSpeedDifference(0, 10, 180, 10, 0), 20, 1e-14);
    EXPECT_NEAR(ProjectedSpeedDifference(350, 10, 10, 10, 0), 0, 1e-14);
    EXPECT_NEAR(ProjectedSpeedDifference(90, 4, 0, 2, 90), 4, 1e-14);

    EXPECT_EQ(ProjectionParameter(0, 0, 10, 0, 5, 3), 0.5);
    // The exact quotient is 1 + 1e-11, so the exact comparison holds only because values this
    // close to an end are snapped to it. The next call does the same at the start, where -5e-11
    // becomes 0.
    EXPECT_EQ(ProjectionParameter(0, 0, 10, 0, 10 + 1e-10, 3), 1.0);
    EXPECT_EQ(ProjectionParameter(0, 0, 10, 0, -5e-10, 3), 0.0);
    EXPECT_EQ(ProjectionParameter(1, 1, 1, 1, 3, 4), 0.0);  // numerator alone
}

TEST(PlaneGeometry, OffsetsAndMoves)
{
    double x, y, z;
    OffsetByBearing(1, 2, 10, 90, &x, &y);
    EXPECT_NEAR(x, 11, 1e-14);
    EXPECT_NEAR(y, 2, 1e-14);
    // The elevation splits the distance of 10 into 10 * cos 30 along the ground and 10 * sin 30 =
    // 5 upwards, added to the starting height of 5.
    OffsetByBearingElevation(0, 0, 5, 10, 0, 30, &x, &y, &z);
    EXPECT_NEAR(x, 0, 1e-14);
    EXPECT_NEAR(y, 10 * std::cos(30 * kDeg), 1e-14);
    EXPECT_NEAR(z, 10, 1e-14);

    x = 0, y = 0;
    // A zero time or a zero speed is reported as no move by returning false.
    EXPECT_FALSE(MovePointByBearing(&x, &y, 10, 90, 0));
    EXPECT_FALSE(MovePointByBearing(&x, &y, 0, 90, 1));
    EXPECT_TRUE(MovePointByBearing(&x, &y, 10, 180, 0.5));
    EXPECT_NEAR(y, -5, 1e-14);
    x = 0, y = 0;
    // A scale of 0.0005 is refused. In the next call the x scale of 2 divides the distance of 10,
    // which gives 5.
    EXPECT_FALSE(MovePointScaled(&x, &y, 10, 45, 0.0005, 1, 1));
    EXPECT_TRUE(MovePointScaled(&x, &y, 10, 90, 2, 1, 1));
    EXPECT_NEAR(x, 5, 1e-14);

    ApplyRotatedOffset(0, 0, 1, 2, 90, &x, &y);  // heading east: starboard is south
    EXPECT_NEAR(x, 2, 1e-14);
    EXPECT_NEAR(y, -1, 1e-14);
    // The offset used is the second pair minus the first, (2, 3) - (1, 1) = (1, 2), so the result
    // matches the call above.
    ApplyRotatedOffsetDifference(0, 0, 1, 1, 2, 3, 90, &x, &y);
    EXPECT_NEAR(x, 2, 1e-14);
    EXPECT_NEAR(y, -1, 1e-14);
}

TEST(PlaneGeometry, TurningMotionFollowsTheCircle)
{
    // Speed 10, turn rates giving 45, 90, 270 degrees right and left in 9 time units.
    for (double rate : {5.0, 10.0, 30.0, -5.0, -10.0, -30.0}) {
        double x = 0, y = 0;
        ASSERT_TRUE(MovePointTurning(&x, &y, 10, 20, rate, 9));
        // Speed 10 over 9 time units covers an arc of 90 whatever the rate, and only the turn of
        // rate * 9 changes.
        const Point e = CircleEnd(90, 20, rate * 9);
        EXPECT_NEAR(x, e.x, 1e-12) << rate;
        EXPECT_NEAR(y, e.y, 1e-12) << rate;

        double sx = 0, sy = 0;
        ASSERT_TRUE(MovePointTurningScaled(&sx, &sy, 10, 20, rate, 2, 4, 9));
        // The scales divide x and y separately. Different values, 2 and 4, would expose a mix-up
        // of the two axes.
        EXPECT_NEAR(sx, e.x / 2, 1e-12);
        EXPECT_NEAR(sy, e.y / 4, 1e-12);
    }
    double x = 0, y = 0;
    // A rate of 0 has no turning circle and has to be handled as a straight run of 10 * 3.
    ASSERT_TRUE(MovePointTurning(&x, &y, 10, 90, 0, 3));
    EXPECT_NEAR(x, 30, 1e-13);
    EXPECT_FALSE(MovePointTurning(&x, &y, 0, 90, 1, 3));
    EXPECT_FALSE(MovePointTurning(&x, &y, 10, 90, 1, 0));
    EXPECT_FALSE(MovePointTurningScaled(&x, &y, 10, 90, 1, 0, 1, 3));

    // Dead reckoning along an arc of length 90 turning from 20 to 80 degrees.
    double dx, dy;
    DeadReckonArc(0, 0, 90, 20, 80, &dx, &dy);
    const Point e = CircleEnd(90, 20, 60);
    EXPECT_NEAR(dx, e.x, 1e-12);
    EXPECT_NEAR(dy, e.y, 1e-12);
    DeadReckonArcWithOffset(0, 0, 2, 90, 20, 80, &dx, &dy);
    // Starboard of heading 80 is bearing 170, whose unit vector (sin 170, cos 170) equals (cos 80,
    // -sin 80).
    EXPECT_NEAR(dx, e.x + 2 * std::cos(80 * kDeg), 1e-12);
    EXPECT_NEAR(dy, e.y - 2 * std::sin(80 * kDeg), 1e-12);
    // From a point 1 to port of the track at along 10 to a point 2 to starboard at along 100.
    DeadReckonArcWithOffsets(0, 0, -1, 10, 2, 100, 20, 80, &dx, &dy);
    // Leaving the first point means undoing its offset of -1 at heading 20, hence + cos 20 in x
    // and - sin 20 in y. The arc between the stations is 100 - 10 = 90, the same as before, and
    // the second offset is applied at heading 80.
    EXPECT_NEAR(dx, 1 * std::cos(20 * kDeg) + e.x + 2 * std::cos(80 * kDeg), 1e-12);
    EXPECT_NEAR(dy, -1 * std::sin(20 * kDeg) + e.y - 2 * std::sin(80 * kDeg), 1e-12);

    double chord, mean;
    // From 350 to 50 the turn is 60 through north, so the mean heading is 20; a plain average of
    // the two numbers would give 200. The chord is checked through the return value.
    EXPECT_NEAR(ArcChordAndMeanHeading(90, 350, 50, &chord, &mean),
                std::hypot(CircleEnd(90, 350, 60).x, CircleEnd(90, 350, 60).y), 1e-12);
    EXPECT_NEAR(mean, 20, 1e-12);
}

TEST(PlaneGeometry, VectorCombinations)
{
    double length, direction;
    // 2 along 90 minus 1 along 0 (variant false: theta1 = 45 + 45, theta2 = 30 - 30).
    CombineVectors(1, 30, 45, -30, 2, 45, &length, &direction, false);
    // The expected vector is (2, -1): 2 east less 1 north, with length sqrt(5) and bearing 116.57.
    EXPECT_NEAR(length, std::sqrt(5.0), 1e-14);
    EXPECT_NEAR(direction, std::atan2(2, -1) / kDeg, 1e-12);
    CombineVectors(1, 0, 45, 10, 2, 65, &length, &direction, true);  // theta1 = 90, theta2 = 0
    EXPECT_NEAR(length, std::sqrt(5.0), 1e-14);

    // 3 along 90 minus the part of 2 along 45 that lies along 0.
    ResidualVector(0, 0, 3, 60, 0, 30, 2, 15, &length, &direction, false);
    // The north part of 2 along 45 is 2 * cos 45 = sqrt(2), leaving the vector (3, -sqrt(2)). The
    // variant true gets other angles and has to reach the same length.
    EXPECT_NEAR(length, std::hypot(3, std::sqrt(2.0)), 1e-14);
    ResidualVector(0, 0, 3, 90, 30, 30, 2, 45, &length, &direction, true);
    EXPECT_NEAR(length, std::hypot(3, std::sqrt(2.0)), 1e-14);

    VectorDifference(0, 0, 3, 60, 0, 30, 4, &length, &direction, false);  // 3 east minus 4 north
    EXPECT_NEAR(length, 5, 1e-14);
    EXPECT_NEAR(direction, std::atan2(3, -4) / kDeg, 1e-12);
    VectorDifference(0, 0, 3, 90, 30, 30, 4, &length, &direction, true);
    EXPECT_NEAR(length, 5, 1e-14);
}

TEST(PlaneGeometry, SideAndContainmentTests)
{
    // This test has a tolerance, so 1e-11 off the line counts as on it; right of travel is 1 and
    // left is -1. Orientation below uses the opposite signs and has no such tolerance: even 1e-300
    // to the left gives 1.
    EXPECT_EQ(PointSideOfLine(0, 0, 10, 0, 5, 1e-11), 0);
    EXPECT_EQ(PointSideOfLine(0, 0, 10, 0, 5, -1), 1);
    EXPECT_EQ(PointSideOfLine(0, 0, 10, 0, 5, 1), -1);
    EXPECT_EQ(Orientation(0, 0, 10, 0, 5, 1e-300), 1);
    EXPECT_EQ(Orientation(0, 0, 10, 0, 5, -1), -1);
    EXPECT_EQ(Orientation(0, 0, 10, 0, 20, 0), 0);

    // The last argument decides whether the border counts as inside: (5, 0) lies on an edge and
    // passes only with false.
    EXPECT_TRUE(PointInTriangle(5, 0, 0, 0, 10, 0, 0, 10, false));
    EXPECT_FALSE(PointInTriangle(5, 0, 0, 0, 10, 0, 0, 10, true));
    EXPECT_TRUE(PointInTriangle(0, 0, 0, 0, 10, 0, 0, 10, false));  // vertex
    EXPECT_TRUE(PointInTriangle(2, 2, 0, 0, 10, 0, 0, 10, true));
    EXPECT_TRUE(PointInTriangle(2, 2, 0, 0, 0, 10, 10, 0, true));  // either winding
    // The point is on the extension of an edge, so lying on an edge's line must not be enough to
    // count as inside.
    EXPECT_FALSE(PointInTriangle(20, 0, 0, 0, 10, 0, 0, 10, false));
    EXPECT_FALSE(PointInTriangle(8, 8, 0, 0, 10, 0, 0, 10, false));

    const double a = 10, b = 350, c = 30, far = 100, wide = 200;
    // The limits 350 and 30 enclose the 40 degrees across north, in either order. When the limits
    // are more than 180 apart, the smaller sector counts: between 10 and 200 that is the one
    // through north, which leaves 100 outside.
    EXPECT_TRUE(BetweenDirections(&a, &b, &c));
    EXPECT_TRUE(BetweenDirections(&a, &c, &b));
    EXPECT_FALSE(BetweenDirections(&far, &b, &c));
    EXPECT_FALSE(BetweenDirections(&far, &a, &wide));  // 190 apart

    // The two points are seen from the centre at bearings 0 and 90, and the first argument selects
    // which order gives true. Quadrants 1 and 0 accept 90 before 0, quadrant 2 accepts 0 before
    // 90, and quadrant 3 rejects 90 before 0.
    EXPECT_FALSE(ArcSideOfQuadrant(1, 0, 0, 0, 10, 10, 0));  // 0 < 90
    EXPECT_TRUE(ArcSideOfQuadrant(1, 0, 0, 10, 0, 0, 10));
    EXPECT_TRUE(ArcSideOfQuadrant(2, 0, 0, 0, 10, 10, 0));
    EXPECT_FALSE(ArcSideOfQuadrant(3, 0, 0, 10, 0, 0, 10));
    EXPECT_TRUE(ArcSideOfQuadrant(0, 0, 0, 10, 0, 0, 10));
}

TEST(PlaneGeometry, BearingAndLineIntersections)
{
    double x = -1, y = -1;
    EXPECT_TRUE(IntersectBearings(0, 0, 45, 10, 0, 315, &x, &y));
    EXPECT_NEAR(x, 5, 1e-12);
    EXPECT_NEAR(y, 5, 1e-12);
    // 225 is the reverse of 45, so the lines are parallel. Failure also overwrites the (5, 5) left
    // by the previous call with zeros.
    EXPECT_FALSE(IntersectBearings(0, 0, 45, 10, 0, 225, &x, &y));
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
    EXPECT_FALSE(IntersectBearings(0, 0, 45, 10, 0, 405, &x, &y));  // the same bearing
    EXPECT_TRUE(IntersectBearings(0, 0, 0, 10, 0, 315, &x, &y));
    EXPECT_EQ(x, 0.0);
    EXPECT_NEAR(y, 10, 1e-12);
    // The meeting point (7, 4) lies north of (7, 0) although that bearing points south, so a
    // bearing defines a whole line and not a ray.
    EXPECT_TRUE(IntersectBearings(3, 4, 90, 7, 0, 180, &x, &y));
    EXPECT_EQ(x, 7.0);
    EXPECT_NEAR(y, 4, 1e-12);

    EXPECT_TRUE(IntersectLines(0, 0, 10, 10, 10, 0, 9, 1, &x, &y));
    EXPECT_NEAR(x, 5, 1e-12);
    EXPECT_NEAR(y, 5, 1e-12);
    // Both outputs may be null when only the yes or no answer is wanted.
    EXPECT_TRUE(IntersectLines(0, 0, 10, 10, 10, 0, 9, 1, nullptr, nullptr));
    EXPECT_FALSE(IntersectLines(0, 0, 1, 1, 5, 0, 6, 1, &x, &y));

    EXPECT_TRUE(IntersectLinesParametric(0, 0, 10, 10, 10, 0, 0, 10, &x, &y));
    EXPECT_NEAR(x, 5, 1e-14);
    EXPECT_NEAR(y, 5, 1e-14);
    EXPECT_FALSE(IntersectLinesParametric(0, 0, 1, 1, 5, 0, 6, 1, &x, &y));
}

TEST(PlaneGeometry, SegmentIntersections)
{
    struct Case {
        double x1, y1, x2, y2, x3, y3, x4, y4;
        // This flag covers only a crossing inside both segments. The x and y after it are where
        // the extended lines meet, filled in even when the flag is false, and 0, 0 for parallel
        // lines.
        bool crosses;
        double x, y;
    } cases[] = {
        {0, 0, 1, 1, 10, 0, 9, 1, false, 5, 5},      // the lines meet outside both
        {0, 0, 10, 10, 10, 0, 0, 10, true, 5, 5},    // diagonals of a square
        {0, 5, 10, 5, 5, 0, 5, 10, true, 5, 5},      // horizontal across vertical
        {5, 0, 5, 10, 0, 0, 10, 10, true, 5, 5},     // vertical across a diagonal
        {0, 2, 10, 2, 0, 0, 10, 10, true, 2, 2},     // horizontal across a diagonal
        {0, 5, 10, 5, 5, 6, 5, 10, false, 5, 5},     // vertical ends short of the horizontal
        {0, 5, 10, 5, 12, 0, 12, 10, false, 12, 5},  // beyond the horizontal's end
        {0, 5, 10, 5, 5, 5, 5, 10, false, 5, 5},     // touching at an end point only
        {0, 5, 10, 5, 0, 6, 10, 6, false, 0, 0},     // parallel
    };
    for (const auto& c : cases) {
        // Starting from -1 shows that the zeros of the parallel case are written by the function.
        double x = -1, y = -1;
        EXPECT_EQ(IntersectSegments(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, &x, &y), c.crosses)
            << c.x1 << "," << c.y1 << " " << c.x3 << "," << c.y3;
        EXPECT_NEAR(x, c.x, 1e-9);
        EXPECT_NEAR(y, c.y, 1e-9);
    }

    double x, y;
    bool forward = false;
    EXPECT_TRUE(IntersectSegmentWithLine(0, 0, 10, 10, 0, 4, 1, 4, &x, &y, &forward));
    EXPECT_TRUE(forward);
    EXPECT_NEAR(x, 4, 1e-12);
    // The segment runs from (10, 10) to (0, 0), and its line meets y = 14 at (14, 14), behind the
    // segment's start.
    EXPECT_FALSE(IntersectSegmentWithLine(10, 10, 0, 0, 0, 14, 1, 14, &x, &y, &forward));
    EXPECT_FALSE(forward);
    EXPECT_NEAR(x, 14, 1e-12);  // stored though outside
    // A north-south segment is bounded in y as well.
    EXPECT_TRUE(IntersectSegmentWithLine(5, 0, 5, 10, 0, 5, 1, 5, &x, &y, &forward));
    // The x range alone could not reject this point, since 5 lies within 5 to 5; it is y = 20
    // against 0 to 10 that does.
    EXPECT_FALSE(IntersectSegmentWithLine(5, 0, 5, 10, 0, 20, 1, 20, &x, &y, &forward));
    EXPECT_EQ(x, 5.0);
    EXPECT_NEAR(y, 20, 1e-12);
}

TEST(PlaneGeometry, CircleAndArcIntersections)
{
    double xa, ya, xb, yb;
    // The point further along the line comes first: 5 + 3 = 8, then 5 - 3 = 2.
    EXPECT_EQ(IntersectLineCircle(0, 0, 10, 0, 5, 0, 3, &xa, &ya, &xb, &yb), 2);
    EXPECT_NEAR(xa, 8, 1e-14);
    EXPECT_NEAR(ya, 0, 1e-14);
    EXPECT_NEAR(xb, 2, 1e-14);
    // The line touches the circle at (5, 3), so there is one point and the second pair of outputs
    // may be null. One unit further out there is none, and the outputs are zeroed.
    EXPECT_EQ(IntersectLineCircle(0, 3, 10, 3, 5, 0, 3, &xa, &ya, nullptr, nullptr), 1);
    EXPECT_NEAR(xa, 5, 1e-14);
    EXPECT_EQ(IntersectLineCircle(0, 4, 10, 4, 5, 0, 3, &xa, &ya, &xb, &yb), 0);
    EXPECT_EQ(xa, 0.0);
    EXPECT_EQ(IntersectLineCircle(1, 1, 1, 1, 5, 0, 3, &xa, &ya, &xb, &yb), 0);

    // The quarter arc of radius 10 about the origin from north (0) clockwise to east (90).
    double x, y;
    int quadrant = 0;
    EXPECT_TRUE(IntersectArcSegment(10, 0, 90, 0, 0, 0, 0, 20, 20, &x, &y, &quadrant));
    EXPECT_NEAR(x, std::sqrt(50.0), 1e-12);
    EXPECT_NEAR(y, std::sqrt(50.0), 1e-12);
    EXPECT_EQ(quadrant, 2);  // the end lies east and south of the start
    // This segment does cross the circle, at bearing 225, but that is outside the arc from 0 to
    // 90. The next one ends 7.07 from the centre and does not reach the circle.
    EXPECT_FALSE(IntersectArcSegment(10, 0, 90, 0, 0, 0, 0, -20, -20, &x, &y, &quadrant));
    EXPECT_FALSE(IntersectArcSegment(10, 0, 90, 0, 0, 0, 0, 5, 5, &x, &y, &quadrant));
    // A chord across the arc meets it twice: the point nearer the segment's start.
    EXPECT_TRUE(IntersectArcSegment(10, 0, 90, 0, 0, 0, 12, 12, 0, &x, &y, &quadrant));
    // The chord x + y = 12 meets the circle at x = 2.26 and x = 9.74. The segment starts at (0,
    // 12), so the first of these is returned, where y is the larger.
    EXPECT_LT(x, y);
    EXPECT_NEAR(std::hypot(x, y), 10, 1e-12);
    // Across the wrap: the arc from 300 clockwise to 60 contains north.
    EXPECT_TRUE(IntersectArcSegment(10, 300, 60, 0, 0, 0, 0, 0, 20, &x, &y, &quadrant));
    EXPECT_NEAR(y, 10, 1e-12);
}

TEST(PlaneGeometry, ArcCentresMidpointsAndSteps)
{
    // Both ways of calculation, chosen by the last argument, have to give the same centres and
    // refuse a zero radius.
    for (bool polar : {true, false}) {
        const double x1 = 0, y1 = 0, x2 = 10, y2 = 10, right = 10, left = -10;
        double cx, cy;
        EXPECT_TRUE(ArcCentre(&x1, &y1, &x2, &y2, &right, &cx, &cy, polar));
        EXPECT_NEAR(cx, 10, 1e-12);
        EXPECT_NEAR(cy, 0, 1e-12);
        EXPECT_TRUE(ArcCentre(&x1, &y1, &x2, &y2, &left, &cx, &cy, polar));
        EXPECT_NEAR(cx, 0, 1e-12);
        EXPECT_NEAR(cy, 10, 1e-12);
        const double zero = 0;
        EXPECT_FALSE(ArcCentre(&x1, &y1, &x2, &y2, &zero, &cx, &cy, polar));
    }

    double mx, my;
    // The return value is the direction of travel at the middle of the arc, equal to the chord's
    // bearing, in radians. The point lies 10 from the centre (10, 0) towards the chord's middle
    // (5, 5), hence x = 10 - 7.07.
    EXPECT_NEAR(ArcMidpoint(0, 0, 10, 10, 10, &mx, &my), kPi / 4, 1e-15);
    EXPECT_NEAR(mx, 10 - std::sqrt(50.0), 1e-12);
    EXPECT_NEAR(my, std::sqrt(50.0), 1e-12);
    ArcMidpoint(0, 0, 10, 10, -10, &mx, &my);
    EXPECT_NEAR(mx, std::sqrt(50.0), 1e-12);
    EXPECT_NEAR(my, 10 - std::sqrt(50.0), 1e-12);

    const double px1 = 0, py1 = 0, px2 = 10, py2 = 0, kx = 5, ky = 5;
    double d1, d2;
    // From the centre (5, 5) the ends are seen at 225 and 135. Both calls deliver 135 before 225
    // up to full turns; when the ends come in the order 225, 135 the result is true and both
    // values are 360 higher.
    EXPECT_TRUE(ArcEndDirections(&px1, &py1, &px2, &py2, &kx, &ky, &d1, &d2));
    EXPECT_NEAR(d1, 495, 1e-12);
    EXPECT_NEAR(d2, 585, 1e-12);
    EXPECT_FALSE(ArcEndDirections(&px2, &py2, &px1, &py1, &kx, &ky, &d1, &d2));
    EXPECT_NEAR(d1, 135, 1e-12);
    EXPECT_NEAR(d2, 225, 1e-12);

    const double a1 = 0, a2 = 90, r = 100, same = 0;
    // The arc is 157.08 long and holds 15 whole steps of 10, so the step is 90 / 15 = 6. The
    // fourth argument is a minimum number of steps: 4 has no effect here, while 30 below gives 90
    // / 30 = 3.
    EXPECT_NEAR(ArcStepAngle(&a1, &a2, &r, 4, 10), 6, 1e-12);
    EXPECT_NEAR(ArcStepAngle(&a1, &a2, &r, 30, 10), 3, 1e-12);
    EXPECT_NEAR(ArcStepAngle(&a1, &same, &r, 4, 1e9), 90, 1e-12);   // a full circle in 4 steps
    EXPECT_NEAR(ArcStepAngle(&a1, &a2, &r, 0, 1e9), 90, 1e-12);     // at least one step
    EXPECT_NEAR(ArcStepAngle(&a1, &a2, &r, 4, 0.001), 0.1, 1e-15);  // at least 0.1

    double cx, cy;
    // In a right triangle the centre is the middle of the hypotenuse, here (5, 5). Points on one
    // line have no circle and give -1.
    EXPECT_EQ(Circumcircle(0, 0, 10, 0, 0, 10, &cx, &cy), 7.0710678118654755);
    EXPECT_EQ(cx, 5.0);
    EXPECT_EQ(cy, 5.0);
    EXPECT_EQ(Circumcircle(0, 0, 1, 1, 2, 2, &cx, &cy), -1.0);
}

TEST(PlaneGeometry, StationsAndOffsets)
{
    double along, remaining, offset, length, direction;
    EXPECT_EQ(StationOffset(0, 0, 10, 0, 0, 4, 3, &along, &remaining, &offset, &length, &direction), 4.0);
    EXPECT_EQ(remaining, 6.0);
    EXPECT_EQ(offset, -3.0);
    EXPECT_EQ(length, 10.0);
    EXPECT_EQ(direction, 90.0);

    // The point (5, 5) is 7.07 from the centre (10, 0), so it lies 10 - 7.07 = 2.93 to the right
    // of the track, halfway along the arc of 15.71.
    EXPECT_NEAR(StationOffset(0, 0, 10, 10, 10, 5, 5, &along, &remaining, &offset, &length, &direction),
                7.853981633974483, 1e-12);
    EXPECT_NEAR(remaining, 7.853981633974483, 1e-12);
    EXPECT_NEAR(offset, 2.928932, 1e-6);
    EXPECT_NEAR(length, 15.707963, 1e-6);
    EXPECT_NEAR(direction, 45, 1e-12);
    // The mirror arc: centre (0, 10), travel anticlockwise, a point outside lies to the right.
    StationOffset(0, 0, 10, 10, -10, 10, 0, &along, &remaining, &offset, &length, &direction);
    EXPECT_NEAR(along, 5 * kPi / 2, 1e-12);
    EXPECT_NEAR(offset, std::sqrt(200.0) - 10, 1e-12);
    EXPECT_NEAR(direction, 45, 1e-12);
    // Before the start the station is negative.
    StationOffset(0, 0, 10, 10, 10, 0, -1, &along, &remaining, &offset, &length, &direction);
    EXPECT_LT(along, 0);

    double x, y;
    // Station 5 on radius 10 is a turn of 0.5 radians from the starting direction north. About the
    // centre (10, 0) this gives x = 10 - 10 * cos 0.5 and y = 10 * sin 0.5; the return value is
    // the direction of travel in radians.
    EXPECT_NEAR(PointAtStation(5, 0, 0, 0, 10, 10, 15.707963267948966, 10, &x, &y), 0.5, 1e-12);
    EXPECT_NEAR(x, 1.224174, 1e-6);
    EXPECT_NEAR(y, 4.794255, 1e-6);
    EXPECT_NEAR(PointAtStation(0, 0, 0, 0, 10, 10, 15.707963267948966, 10, &x, &y), 0, 1e-12);
    EXPECT_NEAR(x, 0, 1e-12);
    EXPECT_NEAR(PointAtStation(15.707963267948966, 0, 0, 0, 10, 10, 15.707963267948966, 10, &x, &y), kPi / 2, 1e-12);
    EXPECT_NEAR(x, 10, 1e-12);
    EXPECT_NEAR(y, 10, 1e-12);
    // The same arc as an element from (10, 10) to (0, 0) with stations decreasing: the same
    // point, and the direction of travel from (10, 10).
    const double back = PointAtStation(5, 10, 10, 15.707963267948966, 0, 0, 0, -10, &x, &y);
    EXPECT_NEAR(x, 1.224174, 1e-6);
    EXPECT_NEAR(y, 4.794255, 1e-6);
    EXPECT_NEAR(back, 0.5 + kPi, 1e-12);
    // Straight elements.
    EXPECT_NEAR(PointAtStation(25, 0, 0, 20, 0, 10, 30, 0, &x, &y), 0, 1e-15);
    EXPECT_NEAR(y, 5, 1e-14);
    // Both ends carry station 0, so the station difference cannot serve as a divisor; station 3
    // still lands 3 along the element.
    EXPECT_NEAR(PointAtStation(3, 0, 0, 0, 10, 0, 0, 0, &x, &y), kPi / 2, 1e-15);
    EXPECT_NEAR(x, 3, 1e-14);
}

TEST(PlaneGeometry, CornerBisectorAndClosestApproach)
{
    // The result bisects the corner on the right of travel: south for a straight run east, 135
    // after a left turn to north and 225 after a right turn to south.
    EXPECT_NEAR(CornerBisectorDirection(0, 0, 10, 0, 10, 0, 20, 0), 180, 1e-12);
    EXPECT_NEAR(CornerBisectorDirection(0, 0, 10, 0, 10, 0, 10, 10), 135, 1e-12);
    EXPECT_NEAR(CornerBisectorDirection(0, 0, 10, 0, 10, 0, 10, -10), 225, 1e-12);
    // The first leg ends at x = 10 and the second starts at x = 11, so there is no common corner
    // and -1 is returned.
    EXPECT_EQ(CornerBisectorDirection(0, 0, 10, 0, 11, 0, 20, 0), -1.0);

    double t, d, x1, y1, x2, y2;
    EXPECT_NEAR(ClosestApproach(0, 0, 10, 90, 100, 0, 10, 270, &t, &d, &x1, &y1, &x2, &y2), 5, 1e-12);
    EXPECT_NEAR(d, 0, 1e-12);
    EXPECT_NEAR(x1, 50, 1e-12);
    EXPECT_NEAR(x2, 50, 1e-12);
    // Equal velocities keep the distance constant, so there is no time of closest approach to
    // solve for; time 0 and the present distance are returned.
    EXPECT_EQ(ClosestApproach(0, 0, 10, 90, 0, 30, 10, 90, &t, &d, &x1, &y1, &x2, &y2), 0.0);
    EXPECT_EQ(d, 30.0);
    // Crossing tracks: one north from (0, -100), one east from (-50, 0), both at 10.
    ClosestApproach(0, -100, 10, 0, -50, 0, 10, 90, &t, &d, &x1, &y1, &x2, &y2);
    // The separation (-50, 100) changes by (10, -10) per time unit, so it is shortest at (500 +
    // 1000) / 200 = 7.5. The points are then at (0, -25) and (25, 0).
    EXPECT_NEAR(t, 7.5, 1e-12);
    EXPECT_NEAR(d, std::hypot(25, 25), 1e-12);
}

}  // namespace

}  // namespace plane_geometry_test
