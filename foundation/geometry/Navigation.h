#pragma once
// Marine navigation with geographic coordinates in degrees (north and east positive).
// Courses are degrees clockwise from north; great-circle and rhumb-line distances are
// nautical miles of one minute of arc (60 per degree, so no earth radius enters); speeds
// are knots and times seconds unless said otherwise; metres convert at 1852 per mile.
// Longitudes come back in (-180, 180], courses in [0, 360).

// Ellipsoid and sphere.
void RadiiOfCurvature(double lat, double* M, double* N, double a, double inverseFlattening);
void DegreeLengthsEllipsoid(double lat, double dLat, double dLon, double* east, double* north, double a,
                            double inverseFlattening);
void DegreeLengthsSphere(double lat, double dLat, double dLon, double* east, double* north, double Rnorth, double Reast,
                         double height);
// Exact for points on the ellipsoid surface; radians unless `degrees`.
void CartesianToGeographic(double X, double Y, double Z, double* lat, double* lon, double inverseFlattening,
                           bool degrees);

// Great circles.
void GreatCircleDestination(double lat, double lon, double course, double distance, double* latOut, double* lonOut,
                            double* finalCourse);
void GreatCircleDestinationSimple(double lat, double lon, double course, double distance, double* latOut,
                                  double* lonOut);
void GreatCircleDistanceCourse(double lat1, double lon1, double lat2, double lon2, double* distance, double* course);
void GreatCircleCourses(double lat1, double lon1, double lat2, double lon2, double* distance, double* initialCourse,
                        double* finalCourse);
void GreatCircleMidpoint(double lat1, double lon1, double lat2, double lon2, double* lat, double* lon);
// The vertex nearest the point (on its side of the equator).
void GreatCircleVertex(double lat, double lon, double course, double* vertexLat, double* vertexLon);
void GreatCircleLatitudeAtLongitude(double vertexLat, double vertexLon, double lon, double* lat);
// False (nothing written) for an equatorial vertex or a latitude beyond the vertex.
bool GreatCircleLongitudeAtLatitude(double refLon, double vertexLat, double vertexLon, double latitude, double* lon);
// False, with both outputs 0, when the points coincide or the paths have no single intersection.
bool IntersectGreatCircles(double lat1, double lon1, double course1, double lat2, double lon2, double course2,
                           double* lat, double* lon);
// Cross-track (negative to the left) and along-track (negative behind P1) of P3 on P1->P2.
void GreatCircleCrossTrack(double lat1, double lon1, double lat2, double lon2, double lat3, double lon3,
                           double* crossTrack, double* alongTrack);
void GreatCircleCrossTrackFromCourse(double lat1, double lon1, double course, double lat2, double lon2,
                                     double* crossTrack);
void GreatCircleOffsetFormula(double a, double b, double c, double* result);

// Rhumb lines; meridional parts in degrees. The functions that return bool give false
// for a polar latitude (beyond +-89.99999999).
double MeridionalPart(double lat);
double MeridionalPartsDifference(double lat1, double lat2);
double LatitudeFromMeridionalPart(double m);
bool RhumbDestination(double lat, double lon, double course, double distance, double* latOut, double* lonOut);
bool RhumbDistanceCourse(double lat1, double lon1, double lat2, double lon2, double* distance, double* course);
bool RhumbMidpoint(double lat1, double lon1, double lat2, double lon2, double* lat, double* lon);
// Cross-track (positive to the right) and along-track of P3 relative to the rhumb line P1->P2.
bool RhumbCrossTrack(double lat1, double lon1, double lat2, double lon2, double lat3, double lon3, double* crossTrack,
                     double* alongTrack);

// Motion.
// Time in seconds, speed in metres per second, acceleration in m/s^2, rates in degrees per second.
bool DeadReckonAccelerated(double t, double* lat, double* lon, double* heading, double* course, double* speed,
                           double headingRate, double acceleration, double courseRate);
// Rate of turn in degrees per minute; returns the end position, heading and turn centre.
void TurnManoeuvre(double time, double lat, double lon, double heading, double course, double speed, double rateOfTurn,
                   double* latOut, double* lonOut, double* headingOut, double* centreLat, double* centreLon);
// Heading and rates in radians (per second), surge and sway in metres per second (forward,
// starboard); constant accelerations and change of the rate of turn over t seconds.
void PredictKinematics(double t, double* lat, double* lon, double* heading, double* surge, double* sway, double* rate,
                       double surgeAcceleration, double swayAcceleration, double rateChange);
void TrackClosestApproachToPoint(double lat, double lon, double speed, double course, double lat2, double lon2,
                                 double* distance, double* time, double* latOut, double* lonOut);
void ShipsClosestApproach(double lat1, double lon1, double speed1, double course1, double lat2, double lon2,
                          double speed2, double course2, double* distance, double* time, double* lat, double* lon);
// When the second ship crosses the own track A->B: time (-1 when not ahead in time) and
// distance (positive ahead of A, negative behind B, 0 in between).
void ShipsCrossing(double latA, double lonA, double latB, double lonB, double speed, double course, double lat2,
                   double lon2, double speed2, double course2, double* distance, double* time);
