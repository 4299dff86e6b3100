/*
 * Checks navigation on a sphere and an ellipsoid: great circles, rhumb lines, cross-track
 * distances, motion prediction and encounters between ships. Positions and courses are in degrees
 * and distances in nautical miles, so one degree of arc is 60 miles. Speeds are in knots, except
 * in DeadReckonAccelerated and PredictKinematics, which take metres per second; the latter also
 * takes its heading and turn rate in radians. Expected values come from external tools or from
 * cases simple enough to work out by hand. Many checks also pin what is returned at poles, at the
 * date line and for degenerate input.
 */
#include "foundation/geometry/Navigation.h"

#include <gtest/gtest.h>

#include <cmath>

// Oracle values marked "GeodSolve" and "RhumbSolve" come from GeographicLib 2.1 on the sphere
// of 60 nautical miles per degree: `GeodSolve -e 6366707.019493707 0 -p 16` and
// `RhumbSolve -e 6366707.019493707 0 -p 16`, distances divided by 1852.

namespace navigation_test {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

TEST(Navigation, EllipsoidAndSphere)
{
    // GeographicLib::Ellipsoid(6378137, 1/298.257223563) Meridional/TransverseCurvatureRadius(52).
    double M, N;
    RadiiOfCurvature(52, &M, &N, 6378137, 298.257223563);
    EXPECT_NEAR(M, 6375149.7412757939, 1e-7);
    EXPECT_NEAR(N, 6391435.2682112968, 1e-7);
    // The last argument is the inverse flattening, and 0 stands for a sphere: both radii equal the
    // axis.
    RadiiOfCurvature(52, &M, &N, 6378137, 0);
    EXPECT_EQ(M, 6378137.0);
    EXPECT_EQ(N, 6378137.0);

    double east, north;
    // The north length, half a degree, uses the meridional radius M. The east length, two degrees,
    // uses N shrunk by cos 52.
    DegreeLengthsEllipsoid(52, 0.5, 2, &east, &north, 6378137, 298.257223563);
    EXPECT_NEAR(east, 2 * std::cos(52 * kDeg) * 6391435.2682112968 * kDeg, 1e-7);
    EXPECT_NEAR(north, 0.5 * 6375149.7412757939 * kDeg, 1e-7);
    DegreeLengthsEllipsoid(60, 1, 1, &east, &north, 1000, 0);
    EXPECT_NEAR(east, 500 * kDeg, 1e-12);
    EXPECT_NEAR(north, 1000 * kDeg, 1e-12);
    // Each direction has its own radius, and the last argument is added to both: 1000 + 10 for
    // north, 2000 + 10 for east. At latitude 60 the east length is halved.
    DegreeLengthsSphere(60, 1, 1, &east, &north, 1000, 2000, 10);
    EXPECT_NEAR(east, 0.5 * 2010 * kDeg, 1e-12);
    EXPECT_NEAR(north, 1010 * kDeg, 1e-12);

    // Surface points from `CartConvert -p 9` (WGS 84).
    struct Case {
        double X, Y, Z, lat, lon;
    } cases[] = {
        {3925375.100749012, 274488.966477814, 5002803.345482634, 52, 4},
        {1799092.117746322, -5010886.589052860, -3500334.288022356, -33.5, -70.25},
    };
    for (const auto& c : cases) {
        double lat, lon;
        CartesianToGeographic(c.X, c.Y, c.Z, &lat, &lon, 298.257223563, true);
        EXPECT_NEAR(lat, c.lat, 1e-11);
        EXPECT_NEAR(lon, c.lon, 1e-11);
        // With the flag false the same point comes back in radians.
        CartesianToGeographic(c.X, c.Y, c.Z, &lat, &lon, 298.257223563, false);
        EXPECT_NEAR(lat, c.lat * kDeg, 1e-13);
    }
    double lat, lon;
    // The horizontal distance is sqrt(2), equal to the height, so both angles are 45. On a sphere
    // the size of the vector does not matter.
    CartesianToGeographic(1, 1, std::sqrt(2.0), &lat, &lon, 0, true);
    EXPECT_NEAR(lat, 45, 1e-12);
    EXPECT_NEAR(lon, 45, 1e-12);
}

TEST(Navigation, GreatCircleDestination)
{
    struct Case {
        double lat, lon, course, distance, lat2, lon2, final;
    } cases[] = {
        {0, 0, 90, 60, 0, 1, 90},
        {0, 0, 0, 60, 1, 0, 0},
        {50, 5, 45, 60, 50.701811028094191, 6.116457678433099, 45.859662516381526},  // GeodSolve
        {0, 179.5, 90, 60, 0, -179.5, 90},
        {89, 10, 0, 60, 90, 10, 180},  // reaching the pole: longitude kept, course reversed
    };
    for (const auto& c : cases) {
        double lat, lon, final;
        GreatCircleDestination(c.lat, c.lon, c.course, c.distance, &lat, &lon, &final);
        EXPECT_NEAR(lat, c.lat2, 1e-12) << c.lat << " " << c.course;
        EXPECT_NEAR(lon, c.lon2, 1e-12);
        EXPECT_NEAR(final, c.final, 1e-10);
        // The simple variant has no final course. Its longitude must match the full one, also
        // across the date line and at the pole.
        GreatCircleDestinationSimple(c.lat, c.lon, c.course, c.distance, &lat, &lon);
        EXPECT_NEAR(lon, c.lon2, 1e-12);
    }
}

TEST(Navigation, GreatCircleDistancesAndCourses)
{
    double d, c;
    GreatCircleDistanceCourse(0, 0, 0, 1, &d, &c);
    EXPECT_NEAR(d, 60, 1e-12);
    EXPECT_EQ(c, 90.0);
    GreatCircleDistanceCourse(50, 5, 51, 6, &d, &c);
    // The tight tolerance pins the function's own result and the looser one below compares it with
    // the external tool, so a small numerical change shows up even while the answer is still
    // right.
    EXPECT_NEAR(d, 71.10781660995357, 1e-12);
    EXPECT_NEAR(c, 32.07470825226966, 1e-12);
    EXPECT_NEAR(d, 71.10781660995377, 1e-9);   // GeodSolve
    EXPECT_NEAR(c, 32.074708252269659, 1e-9);  // GeodSolve
    // Points 1e-9 degrees apart count as one, with distance and course both exactly 0, so no
    // course is derived from rounding noise.
    GreatCircleDistanceCourse(50, 5, 50 + 1e-9, 5 - 1e-9, &d, &c);
    EXPECT_EQ(d, 0.0);
    EXPECT_EQ(c, 0.0);
    // The longitudes differ by 2 degrees the short way, 120 miles, and not by 358.
    GreatCircleDistanceCourse(0, 179, 0, -179, &d, &c);  // across the date line
    EXPECT_NEAR(d, 120, 1e-10);
    EXPECT_NEAR(c, 90, 1e-12);
    GreatCircleDistanceCourse(10, 0, -10, 180, &d, &c);  // antipodes: the haversine is flat there
    EXPECT_NEAR(d, 10800, 1e-3);

    double initial, final;
    GreatCircleCourses(50, 5, 51, 6, &d, &initial, &final);
    EXPECT_NEAR(initial, 32.074708252269659, 1e-9);  // GeodSolve
    // The course grows along the way as the meridians converge: by about 0.77 degrees here, close
    // to sin 50.5 times the one degree of longitude.
    EXPECT_NEAR(final, 32.846370142339403, 1e-9);    // GeodSolve

    double lat, lon;
    GreatCircleMidpoint(50, 5, 51, 6, &lat, &lon);
    EXPECT_NEAR(lat, 50.501070678835887, 1e-10);  // GeodSolve, half the distance along the course
    EXPECT_NEAR(lon, 5.494706597056435, 1e-10);
    // Two points on one parallel: the great circle bulges towards the pole.
    GreatCircleMidpoint(50, 0, 50, 60, &lat, &lon);
    EXPECT_NEAR(lat, 53.994785181213459, 1e-10);  // GeodSolve
    EXPECT_NEAR(lon, 30, 1e-10);
    // A plain mean of 170 and -170 would give 0, on the far side of the earth.
    GreatCircleMidpoint(0, 170, 0, -170, &lat, &lon);
    EXPECT_EQ(lat, 0.0);
    EXPECT_NEAR(lon, 180, 1e-12);
}

TEST(Navigation, VertexAndCrossingOfParallelsAndMeridians)
{
    double vLat, vLon;
    // GeodSolve: the inverse from (30, 10) to this vertex gives courses 60 and 90.
    GreatCircleVertex(30, 10, 60, &vLat, &vLon);
    // The cosine of the vertex latitude is sin(course) * cos(latitude): sin 60 * cos 30 = 0.75,
    // whose arc cosine is 41.41 degrees.
    EXPECT_NEAR(vLat, 41.40962210927086, 1e-12);
    EXPECT_NEAR(vLon, 59.10660535086911, 1e-12);
    GreatCircleVertex(0, 0, 45, &vLat, &vLon);  // from the equator
    EXPECT_NEAR(vLat, 45, 1e-12);
    EXPECT_NEAR(vLon, 90, 1e-12);
    // The mirrored start and course give the mirrored vertex: the latitude changes sign, the
    // longitude does not.
    GreatCircleVertex(-30, 10, 120, &vLat, &vLon);
    EXPECT_NEAR(vLat, -41.40962210927086, 1e-12);
    EXPECT_NEAR(vLon, 59.10660535086911, 1e-12);

    double lat;
    // The first two arguments are the vertex. The tangent of the latitude is tan 50 * cos(60 -
    // 14.755927), which is that of 40 degrees.
    GreatCircleLatitudeAtLongitude(50, 60, 14.755927, &lat);
    EXPECT_NEAR(lat, 40, 1e-6);
    // Goes back from the vertex found above to its starting point: longitude 10 must give latitude
    // 30.
    GreatCircleLatitudeAtLongitude(41.40962210927086, 59.10660535086911, 10, &lat);
    EXPECT_NEAR(lat, 30, 1e-12);

    double lon = -999;
    // The circle reaches latitude 40 twice, 45.244 degrees either side of the vertex at 60. The
    // first argument selects the nearer crossing: 10 gives 14.756 and 100 gives 105.244.
    EXPECT_TRUE(GreatCircleLongitudeAtLatitude(10, 50, 60, 40, &lon));
    EXPECT_NEAR(lon, 14.755927, 1e-6);
    EXPECT_TRUE(GreatCircleLongitudeAtLatitude(100, 50, 60, 40, &lon));
    EXPECT_NEAR(lon, 105.244073, 1e-6);
    // With the vertex at 170 the crossings are 124.756 and 215.244. Seen from -170, that is 190,
    // the second is nearer and comes back as -144.756.
    EXPECT_TRUE(GreatCircleLongitudeAtLatitude(-170, 50, 170, 40, &lon));
    EXPECT_NEAR(lon, -144.755927, 1e-6);
    lon = -999;
    // A vertex practically on the equator has no single crossing, and latitude 55 lies beyond a
    // vertex at 50. Both return false and leave the longitude as it was.
    EXPECT_FALSE(GreatCircleLongitudeAtLatitude(10, 1e-9, 60, 0, &lon));
    EXPECT_FALSE(GreatCircleLongitudeAtLatitude(10, 50, 60, 55, &lon));
    EXPECT_EQ(lon, -999.0);
}

TEST(Navigation, IntersectionOfGreatCircles)
{
    double lat = -1, lon = -1;
    EXPECT_TRUE(IntersectGreatCircles(0, 0, 45, 0, 10, 315, &lat, &lon));
    EXPECT_NEAR(lat, 4.981069393700203, 1e-12);  // atan(sin 5 deg): the symmetric crossing
    EXPECT_NEAR(lon, 5, 1e-12);
    // The point lies on both paths.
    double d, c;
    GreatCircleDistanceCourse(0, 0, lat, lon, &d, &c);
    EXPECT_NEAR(c, 45, 1e-9);
    GreatCircleDistanceCourse(0, 10, lat, lon, &d, &c);
    EXPECT_NEAR(c, 315, 1e-9);

    // On failure the outputs are set to 0, unlike GreatCircleLongitudeAtLatitude, which keeps
    // them.
    EXPECT_FALSE(IntersectGreatCircles(5, 5, 45, 5, 5, 90, &lat, &lon));  // one point
    EXPECT_EQ(lat, 0.0);
    EXPECT_FALSE(IntersectGreatCircles(0, 0, 135, 0, 10, 45, &lat, &lon));  // diverging
    EXPECT_FALSE(IntersectGreatCircles(0, 0, 90, 0, 10, 90, &lat, &lon));   // along one circle
    EXPECT_EQ(lon, 0.0);
}

TEST(Navigation, CrossTrack)
{
    double xt = -1, at = -1;
    // Cross-track is negative to the left of the path. On an eastward path a point one degree
    // north gives -60, and its foot at longitude 5 lies 300 miles along. A point behind the start
    // has a negative along-track distance.
    GreatCircleCrossTrack(0, 0, 0, 10, 1, 5, &xt, &at);
    EXPECT_NEAR(xt, -60, 1e-9);
    EXPECT_NEAR(at, 300, 1e-9);
    GreatCircleCrossTrack(0, 0, 0, 10, -1, -5, &xt, &at);
    EXPECT_NEAR(xt, 60, 1e-9);
    EXPECT_NEAR(at, -300, 1e-9);

    GreatCircleCrossTrackFromCourse(0, 0, 90, 1, 5, &xt);
    EXPECT_NEAR(xt, -60, 1e-9);
    // The course is the one from the start to this very point, so the offset must vanish.
    GreatCircleCrossTrackFromCourse(50, 5, 32.074708252269659, 51, 6, &xt);
    EXPECT_NEAR(xt, 0, 1e-9);

    double r;
    // The sign follows the first argument minus the second: 0 - 30 gives -30 degrees, or -1800
    // miles.
    GreatCircleOffsetFormula(0, 30, 0, &r);
    EXPECT_NEAR(r, -1800, 1e-9);
    GreatCircleOffsetFormula(45, 15, 60, &r);  // asin(sin 30 cos 60 / cos 45)
    EXPECT_NEAR(r, std::asin(0.25 / std::sqrt(0.5)) / kDeg * 60, 1e-9);
}

TEST(Navigation, MeridionalParts)
{
    // GeographicLib::Ellipsoid(6378137, 0).IsometricLatitude: 45 -> 50.498986710526211,
    // 50 -> 57.907881136361375, 51 -> 59.480093517821388.
    EXPECT_EQ(MeridionalPart(45), 50.49898671052621);
    EXPECT_NEAR(LatitudeFromMeridionalPart(50.49898671052621), 45, 1e-13);
    EXPECT_NEAR(MeridionalPart(-70), -99.43196452393687, 1e-12);
    // One degree of latitude at 50.5 is stretched by about 1 / cos 50.5, which is 1.572.
    EXPECT_NEAR(MeridionalPartsDifference(50, 51), 59.480093517821388 - 57.907881136361375, 1e-12);
    EXPECT_NEAR(MeridionalPart(0), 0.0, 1e-14);
}

TEST(Navigation, RhumbLines)
{
    double d, c;
    EXPECT_TRUE(RhumbDistanceCourse(50, 5, 51, 6, &d, &c));
    EXPECT_NEAR(d, 71.10835400320025, 1e-12);
    // The tangent of the course is the longitude difference over the meridional parts, 1 / 1.5722.
    // The distance is the 60 miles of latitude divided by the cosine of that course.
    EXPECT_NEAR(c, 32.458252524175315, 1e-12);
    EXPECT_NEAR(d, 71.10835400320032, 1e-9);                 // RhumbSolve
    EXPECT_NEAR(c, 32.458252524175734, 1e-9);                // RhumbSolve
    // On a parallel the difference in meridional parts is 0, so the length has to come from the
    // cosine of the latitude.
    EXPECT_TRUE(RhumbDistanceCourse(50, 5, 50, 4, &d, &c));  // along a parallel, westward
    EXPECT_NEAR(d, 60 * std::cos(50 * kDeg), 1e-12);
    EXPECT_NEAR(c, 270, 1e-12);
    EXPECT_TRUE(RhumbDistanceCourse(10, 179.5, 11, -179.5, &d, &c));  // across the date line
    // Bounds are enough to show that the line goes one degree east and not 359 degrees west.
    EXPECT_LT(c, 90);
    EXPECT_LT(d, 100);
    // False does not mean that the outputs are unusable: distance and course are filled in from
    // the great circle, here 10 degrees or 600 miles due south.
    EXPECT_FALSE(RhumbDistanceCourse(89.999999999, 0, 80, 0, &d, &c));  // polar: great circle
    EXPECT_NEAR(d, 600, 1e-6);
    EXPECT_NEAR(c, 180, 1e-9);

    double lat, lon;
    EXPECT_TRUE(RhumbDestination(50, 5, 45, 60, &lat, &lon));
    EXPECT_NEAR(lat, 50.707106781186546, 1e-12);
    EXPECT_NEAR(lon, 6.108261296290732, 1e-12);
    EXPECT_NEAR(lat, 50.707106781186518, 1e-10);  // RhumbSolve
    EXPECT_NEAR(lon, 6.108261296290725, 1e-10);
    EXPECT_TRUE(RhumbDestination(60, 179.5, 90, 60, &lat, &lon));  // on a parallel
    EXPECT_EQ(lat, 60.0);
    // At latitude 60 a mile covers twice the longitude, so 60 miles are 2 degrees: 179.5 + 2 =
    // 181.5, which wraps to -178.5.
    EXPECT_NEAR(lon, -178.5, 1e-12);
    // One more degree north from 89.9 would pass the pole.
    EXPECT_FALSE(RhumbDestination(89.9, 0, 0, 60, &lat, &lon));

    EXPECT_TRUE(RhumbMidpoint(50, 5, 51, 6, &lat, &lon));
    // The latitude is the plain mean, but the longitude stays below 5.5 because the Mercator
    // stretch grows towards the pole.
    EXPECT_EQ(lat, 50.5);
    EXPECT_NEAR(lon, 5.497353333064199, 1e-12);
    EXPECT_NEAR(lon, 5.497353333064181, 1e-10);  // RhumbSolve, half the distance along the course
    EXPECT_TRUE(RhumbMidpoint(50, 170, 50, -170, &lat, &lon));
    EXPECT_NEAR(lon, 180, 1e-12);
    EXPECT_FALSE(RhumbMidpoint(90, 5, 51, 6, &lat, &lon));
}

TEST(Navigation, RhumbCrossTrack)
{
    // The last two rows: RhumbSolve from (50, 5) along the course by the along-track
    // distance gives the foot, and from the foot to the point the cross-track distance.
    struct Case {
        // The point comes first in a row, but last in the call. Reversing the track, as in the
        // first two rows, flips the sign of the cross-track distance. In the third row it is 60 *
        // cos 5, since the offset is measured at the point's latitude.
        double lat3, lon3, lat1, lon1, lat2, lon2, cross, along;
    } cases[] = {
        {1, 5, 0, 0, 0, 10, -60, 300},
        {1, 5, 0, 10, 0, 0, 60, 300},
        {5, 1, 0, 0, 10, 0, 59.771681885504734, 300},
        {5, 1, 10, 0, 0, 0, -59.771681885504734, 300},
        {50, 6, 50, 5, 51, 6, 32.443929422859895, 20.6358439899393},
        {49, 4, 50, 5, 51, 6, -0.6838891194175395, -71.54333920461598},
    };
    for (const auto& c : cases) {
        double cross = -1, along = -1;
        EXPECT_TRUE(RhumbCrossTrack(c.lat1, c.lon1, c.lat2, c.lon2, c.lat3, c.lon3, &cross, &along));
        EXPECT_NEAR(cross, c.cross, 1e-9) << c.lat3 << " " << c.lon3;
        EXPECT_NEAR(along, c.along, 1e-9);
    }
    double cross = -1, along = -1;
    EXPECT_FALSE(RhumbCrossTrack(50, 5, 51, 6, 90, 0, &cross, &along));
    EXPECT_EQ(cross, 0.0);
    EXPECT_EQ(along, 0.0);
}

TEST(Navigation, DeadReckoningAndTurns)
{
    double lat = 0, lon = 0, heading = 80, course = 90, speed = 5;
    // 5 * 100 + 0.1 * 100^2 / 2 = 1000 m along the starting course of 90. The course then turns by
    // 0.2 * 100 to 110, which does not bend the path already covered.
    EXPECT_TRUE(DeadReckonAccelerated(100, &lat, &lon, &heading, &course, &speed, 0.1, 0.1, 0.2));
    EXPECT_NEAR(lat, 0, 1e-15);
    EXPECT_NEAR(lon, 1000.0 / 1852 / 60, 1e-15);
    EXPECT_NEAR(heading, 90, 1e-12);
    EXPECT_NEAR(speed, 15, 1e-12);
    EXPECT_NEAR(course, 110, 1e-12);
    lat = 0, lon = 0, heading = 80, course = 90, speed = 5;
    // A deceleration of 0.2 would take the speed from 5 to -15. The call returns false and leaves
    // the state as it was.
    EXPECT_FALSE(DeadReckonAccelerated(100, &lat, &lon, &heading, &course, &speed, 0.1, -0.2, 0.2));
    EXPECT_EQ(lon, 0.0);
    EXPECT_EQ(speed, 5.0);
    EXPECT_EQ(heading, 80.0);

    // GeodSolve: the centre 10/pi miles east at (0, 0.053051647697298); the end point a
    // quarter turn later lies north of it at (0.053051647697298, 0.053051647697298).
    double lat2, lon2, heading2, cLat, cLon;
    // The turn rate is in degrees per minute: 3 over 30 minutes makes 90. The radius is 10 knots
    // over pi radians per hour, 10 / pi miles.
    TurnManoeuvre(1800, 0, 0, 0, 0, 10, 3, &lat2, &lon2, &heading2, &cLat, &cLon);
    EXPECT_NEAR(heading2, 90, 1e-12);
    EXPECT_NEAR(cLat, 0, 1e-15);
    EXPECT_NEAR(cLon, 0.053051647697298, 1e-14);
    EXPECT_NEAR(lat2, 0.053051647697298, 1e-14);
    EXPECT_NEAR(lon2, 0.053051647697298, 1e-14);
    TurnManoeuvre(1800, 0, 0, 0, 0, 10, -3, &lat2, &lon2, &heading2, &cLat, &cLon);
    EXPECT_NEAR(heading2, 270, 1e-12);
    EXPECT_NEAR(cLon, -0.053051647697298, 1e-14);
    EXPECT_NEAR(lat2, 0.053051647697298, 1e-14);
    EXPECT_NEAR(lon2, -0.053051647697298, 1e-14);
    // A rate this small counts as straight ahead: the heading stays exactly 0 and the ship covers
    // 10 miles, a sixth of a degree. The centre is put 1000 miles off, on the side given by the
    // sign of the rate.
    TurnManoeuvre(3600, 0, 0, 0, 0, 10, 0.001, &lat2, &lon2, &heading2, &cLat, &cLon);
    EXPECT_EQ(heading2, 0.0);
    EXPECT_NEAR(lat2, 1.0 / 6, 1e-14);
    EXPECT_NEAR(lon2, 0, 1e-15);
    EXPECT_NEAR(cLat, 0, 1e-14);
    EXPECT_NEAR(cLon, 16.666666666666664, 1e-12);  // GeodSolve: 1000 miles east
    TurnManoeuvre(3600, 0, 0, 0, 0, 10, -0.001, &lat2, &lon2, &heading2, &cLat, &cLon);
    EXPECT_NEAR(cLon, -16.666666666666664, 1e-12);
}

// North and east displacement in metres of a PredictKinematics step from the origin.
void Displacement(double lat, double lon, double* north, double* east)
{
    double d, c;
    GreatCircleDistanceCourse(0, 0, lat, lon, &d, &c);
    *north = d * 1852 * std::cos(c * kDeg);
    *east = d * 1852 * std::sin(c * kDeg);
}

TEST(Navigation, PredictKinematicsIntegratesTheTurningVelocity)
{
    // Reference displacements: mpmath 1.3 quad of the integrals of the vessel velocity
    // (u + au t, v + av t) turned by psi0 + omega t + alpha t^2 / 2 over 100 s.
    struct Case {
        // First row, without turning: surge covers 500 + 500 = 1000 m and sway 100 + 250 = 350 m
        // to starboard. North is then 1000 cos 0.3 - 350 sin 0.3 = 851.9. The rows with tiny rates
        // cover the range where dividing by the rate would lose digits.
        double psi0, u, v, au, av, omega, alpha, north, east;
    } cases[] = {
        {0.3, 5, 1, 0.1, 0.05, 0, 0, 851.90441679413719776, 629.88797785530169398},
        {0.3, 5, 1, 0.1, 0.05, 0.01, 0, 340.68617317836619667, 949.12204071544783248},
        {0.3, 5, 1, 0.1, 0.05, 0.01, 0.0002, -66.919221812411197596, 868.60617249465772847},
        {0.3, 5, 1, 0.1, 0.05, 0.00005, 0, 850.00314866229232027, 632.35079342594485212},
        {0.3, 5, 1, 0.1, 0.05, 0.2, -0.003, 600.6049227967391224, 297.48610508999740754},
        {2.0, 3, -2, 0.0, 0.1, -0.05, 1.5e-6, 281.12247774632823603, -70.446753689248962105},
        {1.0, 4, 0.5, 0.02, 0, 1e-9, 0, 228.07757990369258312, 447.75062000173845237},
        // A change of rate up to 1e-6 rad/s^2 is left out of the displacement.
        {1.0, 4, 0.5, 0.02, 0, 0.02, 5e-7, -240.7303047287630303, 352.53188689765937771},
    };
    for (const auto& c : cases) {
        double lat = 0, lon = 0, heading = c.psi0, surge = c.u, sway = c.v, rate = c.omega;
        PredictKinematics(100, &lat, &lon, &heading, &surge, &sway, &rate, c.au, c.av, c.alpha);
        double north, east;
        Displacement(lat, lon, &north, &east);
        EXPECT_NEAR(north, c.north, 1e-7) << c.omega << " " << c.alpha;
        EXPECT_NEAR(east, c.east, 1e-7) << c.omega << " " << c.alpha;
        EXPECT_NEAR(surge, c.u + 100 * c.au, 1e-12);
        EXPECT_NEAR(sway, c.v + 100 * c.av, 1e-12);
        EXPECT_NEAR(rate, c.omega + 100 * c.alpha, 1e-15);
        // The heading is not wrapped: the row with rate -0.05 ends near -2.99. It also contains
        // the small angular acceleration that the displacement leaves out.
        EXPECT_NEAR(heading, c.psi0 + 100 * c.omega + 5000 * c.alpha, 1e-12);
    }
    double lat = 10, lon = 20, heading = 0.3, surge = 0, sway = 0, rate = 0.01;
    PredictKinematics(100, &lat, &lon, &heading, &surge, &sway, &rate, 0, 0, 0.0002);
    EXPECT_EQ(lat, 10.0);  // no displacement: the position stays
    EXPECT_EQ(lon, 20.0);
    EXPECT_NEAR(heading, 2.3, 1e-15);
}

TEST(Navigation, ClosestApproachAndCrossing)
{
    double distance, time, lat, lon;
    // Five degrees are 300 miles, which take 30 hours at 10 knots, or 108000 s.
    TrackClosestApproachToPoint(0, 0, 10, 90, 1, 5, &distance, &time, &lat, &lon);
    EXPECT_NEAR(distance, 60, 1e-9);
    EXPECT_NEAR(time, 108000, 1e-6);
    EXPECT_NEAR(lat, 0, 1e-12);
    EXPECT_NEAR(lon, 5, 1e-12);
    // Without speed the closest point is the start, at time 0. The expected distance is the flat
    // approximation sqrt(1 + 25) degrees, hence the wide tolerance.
    TrackClosestApproachToPoint(0, 0, 0, 90, 1, 5, &distance, &time, &lat, &lon);
    EXPECT_EQ(time, 0.0);
    EXPECT_EQ(lon, 0.0);
    EXPECT_NEAR(distance, std::sqrt(26.0) * 60, 0.1);

    // Head-on, the gap of 600 miles closes at 20 knots: 30 hours, meeting halfway at longitude 5.
    ShipsClosestApproach(0, 0, 10, 90, 0, 10, 10, 270, &distance, &time, &lat, &lon);
    EXPECT_NEAR(distance, 0, 1e-9);
    EXPECT_NEAR(time, 108000, 1e-6);
    EXPECT_NEAR(lat, 0, 1e-12);
    EXPECT_NEAR(lon, 5, 1e-12);
    // Equal velocities give no relative motion and so no distinct closest moment; time 0 and the
    // present distance are returned.
    ShipsClosestApproach(0, 0, 10, 90, 0, 10, 10, 90, &distance, &time, &lat, &lon);
    EXPECT_NEAR(distance, 600, 1e-9);
    EXPECT_EQ(time, 0.0);
    EXPECT_EQ(lon, 0.0);
    // Closest approach in the past.
    ShipsClosestApproach(0, 5, 10, 90, 0, 0, 10, 270, &distance, &time, &lat, &lon);
    // The gap of 300 miles opens at 20 knots, so the ships met 15 hours ago. The time comes back
    // negative and is not cut off at 0.
    EXPECT_NEAR(time, -54000, 1e-6);

    // The first two positions are points A and B of one ship. The other needs 6 hours to come down
    // to the equator; by then A is at 60 miles and the crossing at 300, so it passes 240 ahead of
    // A.
    ShipsCrossing(0, 0, 0, -0.01, 10, 90, 1, 5, 10, 180, &distance, &time);
    EXPECT_NEAR(time, 21600, 1e-6);
    EXPECT_NEAR(distance, 240, 1e-9);
    ShipsCrossing(0, 0, 0, -0.01, 10, 90, 1, 0.5, 10, 180, &distance, &time);
    EXPECT_NEAR(time, 21600, 1e-6);
    // A crossing behind B counts as negative: 30 miles, less the 59.4 that B has reached.
    EXPECT_NEAR(distance, -29.4, 1e-9);
    ShipsCrossing(0, 0, 0, -0.01, 10, 90, -1, 5, 10, 180, &distance, &time);
    // The other ship is already south of the line and moving away. Time -1 with distance 0 marks
    // that there is no crossing; a distance of 0 alone does not, as the last case shows.
    EXPECT_EQ(time, -1.0);
    EXPECT_EQ(distance, 0.0);
    ShipsCrossing(0, 0, 0, -0.01, 10, 90, 1, 5, 10, 90, &distance, &time);  // parallel courses
    EXPECT_EQ(time, -1.0);
    // Crossing between B and A: distance 0.
    ShipsCrossing(0, 0, 0, -2, 10, 90, 1, -0.05, 10, 180, &distance, &time);
    EXPECT_NEAR(time, 21600, 1e-6);
    EXPECT_EQ(distance, 0.0);
}

}  // namespace

}  // namespace navigation_test
