#pragma once
// Geometry in a plane of grid coordinates: x east, y north. Directions (bearings) count
// clockwise from north: a step d in direction t moves by (d sin t, d cos t). Directions are
// degrees unless a name says radians.
//
// A circular element from P1 to P2 carries a signed radius R: 0 is a straight element,
// R > 0 an arc that turns clockwise (centre to the right of the chord P1->P2), R < 0 its
// mirror that turns anticlockwise.

// Directions and lengths.
double VectorLength2D(double dx, double dy);
double VectorLength3D(double dx, double dy, double dz);
double DirectionOfVector(double dx, double dy);  // degrees, [0, 360)
double DirectionRadians(double dx, double dy);   // [0, 2pi)
// Start direction (radians) of the arc over the chord (dx, dy). With otherSide the arc of
// the sign convention above; without it, its mirror.
double ArcStartDirection(double dx, double dy, double R, bool otherSide);
double DirectionDegrees(double x1, double y1, double x2, double y2, double R, bool otherSide);
double DirectionDegreesFromDeltas(double dx, double dy, double R, bool otherSide);
double DirectionRadiansOfPoints(double x1, double y1, double x2, double y2, double R, bool otherSide);
double ChordToArcLength(double x1, double y1, double x2, double y2, double R);
double ArcLengthOfChord(double x1, double y1, double x2, double y2, double R);
double ArcDistanceWithHeight(double x1, double y1, double z1, double x2, double y2, double z2, double R);
double ArcDistanceWithHeightFromDeltas(double dx, double dy, double dz, double R);
double Sagitta(double x1, double y1, double x2, double y2, double R);
double SagittaFromDeltas(double dx, double dy, double R);
// Distance of P from the line P1->P2, positive to the right of the travel direction.
double SignedDistanceToLine(double x1, double y1, double x2, double y2, double px, double py);
// Speed over a time difference in seconds; a difference below -12 h crosses midnight.
double SpeedFromDeltas(double dx, double dy, double dt);
double DistanceFromOrigin(double, double, double, double x, double y);
double ProjectedSpeedDifference(double h1, double speed1, double h2, double speed2, double direction);

// Offsets and dead reckoning.
void OffsetByBearing(double x, double y, double distance, double bearing, double* xOut, double* yOut);
void OffsetByBearingElevation(double x, double y, double z, double distance, double bearing, double elevation,
                              double* xOut, double* yOut, double* zOut);
bool MovePointByBearing(double* x, double* y, double distance, double bearing, double factor);
bool MovePointScaled(double* x, double* y, double distance, double bearing, double sx, double sy, double factor);
// Moves along a circle with constant speed and turn rate (degrees per time unit).
bool MovePointTurning(double* x, double* y, double speed, double heading, double turnRate, double time);
bool MovePointTurningScaled(double* x, double* y, double speed, double heading, double turnRate, double sx, double sy,
                            double time);
// A positive across offset lies to the right of the heading.
void ApplyRotatedOffset(double x, double y, double across, double along, double heading, double* xOut, double* yOut);
void ApplyRotatedOffsetDifference(double x, double y, double a1, double b1, double a2, double b2, double heading,
                                  double* xOut, double* yOut);
// Along an arc of the given length whose heading turns from h1 to h2.
void DeadReckonArc(double x, double y, double distance, double h1, double h2, double* xOut, double* yOut);
void DeadReckonArcWithOffset(double x, double y, double across, double distance, double h1, double h2, double* xOut,
                             double* yOut);
void DeadReckonArcWithOffsets(double x, double y, double a1, double b1, double a2, double b2, double h1, double h2,
                              double* xOut, double* yOut);
double ArcChordAndMeanHeading(double distance, double h1, double h2, double* chord, double* meanHeading);
double CombineVectors(double len2, double dir2, double dirA, double turn, double len1, double dirB, double* length,
                      double* direction, bool variant);
double ResidualVector(double x, double y, double L1, double A1, double A2, double A3, double L2, double A4,
                      double* length, double* direction, bool variant);
double VectorDifference(double x, double y, double L1, double A1, double A2, double A3, double L2, double* length,
                        double* direction, bool variant);

// Tests.
int PointSideOfLine(double x1, double y1, double x2, double y2, double px, double py);
int Orientation(double x1, double y1, double x2, double y2, double x3, double y3);
double ProjectionParameter(double x1, double y1, double x2, double y2, double px, double py);
bool PointInTriangle(double px, double py, double x1, double y1, double x2, double y2, double x3, double y3,
                     bool strict);
bool BetweenDirections(const double* a, const double* b, const double* c);
bool ArcSideOfQuadrant(int quadrant, double cx, double cy, double x1, double y1, double x2, double y2);

// Intersections.
bool IntersectBearings(double x1, double y1, double b1, double x2, double y2, double b2, double* x, double* y);
bool IntersectLines(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4, double* x,
                    double* y);
bool IntersectLinesParametric(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                              double* x, double* y);
// True when the two segments cross inside both (end points excluded).
bool IntersectSegments(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                       double* x, double* y);
// Segment P1P2 against the infinite line P3P4; the intersection is stored even outside.
bool IntersectSegmentWithLine(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                              double* x, double* y, bool* forward);
int IntersectLineCircle(double x1, double y1, double x2, double y2, double cx, double cy, double R, double* xa,
                        double* ya, double* xb, double* yb);
// The arc runs clockwise from direction a1 to a2 about the centre K.
bool IntersectArcSegment(double R, double a1, double a2, double cx, double cy, double x3, double y3, double x4,
                         double y4, double* x, double* y, int* quadrant);

// Arcs, circles and stations.
bool ArcCentre(const double* x1, const double* y1, const double* x2, const double* y2, const double* R, double* cx,
               double* cy, bool polar);
bool ArcEndDirections(const double* x1, const double* y1, const double* x2, const double* y2, const double* cx,
                      const double* cy, double* d1, double* d2);
double ArcStepAngle(const double* a1, const double* a2, const double* R, int minimumSteps, double maximumLength);
double ArcMidpoint(double x1, double y1, double x2, double y2, double R, double* mx, double* my);
// Radius of the circle through three points, or -1 when they are collinear.
double Circumcircle(double x1, double y1, double x2, double y2, double x3, double y3, double* cx, double* cy);
// Position at station s on the element; returns the direction there (radians).
double PointAtStation(double s, double x1, double y1, double s1, double x2, double y2, double s2, double R, double* x,
                      double* y);
// Station (along) and offset (positive right) of P relative to the element; returns along.
double StationOffset(double x1, double y1, double x2, double y2, double R, double px, double py, double* along,
                     double* remaining, double* offset, double* length, double* direction);
double CornerBisectorDirection(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4);
double ClosestApproach(double x1, double y1, double speed1, double course1, double x2, double y2, double speed2,
                       double course2, double* t, double* d, double* x1Out, double* y1Out, double* x2Out,
                       double* y2Out);
