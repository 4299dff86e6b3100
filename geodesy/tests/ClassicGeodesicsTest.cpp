/*
 * Tests geodesic lines, auxiliary latitudes, angle handling and the change between geographic and
 * Cartesian coordinates. The library calls take and return radians and metres, so degrees are
 * converted with kDeg on the way in and divided by it on the way out. Geodesics and Cartesian
 * points are held to GeographicLib results, and the opposite calculation is then checked to lead
 * back to the start. The auxiliary latitudes are tested by inversion alone, from a known latitude
 * and back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "geodesy/ClassicFormulas.h"
#include "geodesy/EllipsoidFormulas.h"
#include "geodesy/Ellipsoid.h"

namespace classic_geodesics_test {

namespace {

constexpr double kDeg = kClassicPi / 180.0;

// Brings an azimuth into 0 to 360 degrees so that results differing by a full turn compare equal.
// fmod keeps the sign of its first argument, hence the added turn: -90 becomes 270.
double Degrees360(double radians)
{
    double d = std::fmod(radians / kDeg, 360.0);
    return d < 0 ? d + 360.0 : d;
}

TEST(ClassicGeodesics, UtmZonesAndAngles)
{
    const struct {
        double cm;
        // A meridian only has to be close to a zone's own, so 3.0005 still gives 31 while 4 gives
        // -999. 183 is accepted as -177, zone 1, but -183 is not accepted as 177.
        std::int32_t zone;
    } zones[] = {{3, 31}, {-177, 1}, {177, 60}, {183, 1}, {4, -999}, {3.0005, 31}, {-183, -999}};
    for (const auto& z : zones)
        EXPECT_EQ(UtmZoneFromCentralMeridian(z.cm), z.zone) << z.cm;
    // The half turn has one representation, +pi: the range leaves out -pi and includes pi. The
    // angle is changed in place.
    double a = -kClassicPi;
    NormalizeAngle(a);
    EXPECT_EQ(a, kClassicPi);
    a = kClassicPi;
    NormalizeAngle(a);
    EXPECT_EQ(a, kClassicPi);
    // Near the equator the isometric latitude is about (1 - e2) times the latitude, here some 0.6
    // percent less. Exact equality therefore requires so small an input to be returned unchanged.
    EXPECT_EQ(IsometricLatitude(0.5e-8, 0.08), 0.5e-8);

    char text[24];
    EXPECT_STREQ(FormatRadiansDms(1, -(52 + 5 / 60.0 + 30.25 / 3600.0) * kDeg, text, sizeof text), "52:05:30.2500S");
    EXPECT_STREQ(FormatRadiansDms(2, -4.5 * kDeg, text, sizeof text), "  4:30:00.0000W");
    // The whole degrees are 0 here and cannot carry a sign, so the minus has to be written
    // separately from the number.
    EXPECT_STREQ(FormatRadiansDms(4, -0.5 * kDeg, text, sizeof text), "-0:30:00.0000");
    EXPECT_STREQ(FormatRadiansDms(3, 0.5 * kDeg, text, sizeof text), "+0:30:00.0000");
    // Rounding to 0.0001 second carries into the minutes and degrees.
    EXPECT_STREQ(FormatRadiansDms(0, 10.99999999999 * kDeg, text, sizeof text), "11:00:00.0000");
    // A short buffer is cut, not overrun.
    char small[6];
    FormatRadiansDms(1, 52 * kDeg, small, sizeof small);
    EXPECT_EQ(std::strlen(small), 5u);
}

TEST(ClassicGeodesics, AuxiliaryLatitudesInvert)
{
    const double e = std::sqrt(EccentricityFromInverseFlattening(298.257223563, true));
    for (double deg : {-89.0, -60.0, -1.0, 0.3, 45.0, 80.0}) {
        const double phi = deg * kDeg;
        EXPECT_NEAR(LatitudeFromIsometric(IsometricLatitude(phi, e), e), phi, 1e-11);
        // Authalic latitude, both inversions.
        const double e2 = e * e, s = std::sin(phi);
        // The authalic function written out here, so the inversion is tested against an
        // independent forward formula. It divides by 2e and so does not work for a sphere.
        auto q = [&](double sn) {
            return (1 - e2) * (sn / (1 - e2 * sn * sn) - std::log((1 - e * sn) / (1 + e * sn)) / (2 * e));
        };
        // Dividing by the value at the pole scales beta to run from -90 to 90 degrees, as phi
        // does.
        const double beta = std::asin(q(s) / q(1.0));
        EXPECT_NEAR(LatitudeFromAuthalic(beta, e, 0), phi, 1e-11);
        // The looser bound belongs to the second inversion: 1e-8 radian is about 6 cm on the
        // ground, against 0.06 mm for 1e-11.
        EXPECT_NEAR(LatitudeFromAuthalic(beta, e, 6), phi, 1e-8);
    }
}

struct InverseCase {
    double lat1, lon1, lat2, lon2, azi1, azi2, s12;
};

TEST(ClassicGeodesics, InverseAndDirectAgreeWithGeographicLib)
{
    const CEllipsoid wgs("WGS 84", 6378137.0, 298.257223563);
    // GeodSolve -i -p 6 -f (GeographicLib 2.1.2, WGS 84).
    const InverseCase cases[] = {
        {52, 4, -33, 151, 64.07199160906, 138.62986532801, 16626144.403384},
        {10, 20, 10.5, 20.5, 44.68125258564, 44.77022575932, 77840.474369},
        {-40, -70, 60, 100, 13.94993320915, 158.35042567243, 17673968.419722},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s12);
        double s = 0, a1 = 0, a2 = 0;
        SolveGeodesicInverse(wgs, c.lat1 * kDeg, c.lon1 * kDeg, c.lat2 * kDeg, c.lon2 * kDeg, kTolMicro, s, a1, a2);
        EXPECT_NEAR(s, c.s12, 1e-4);
        EXPECT_NEAR(Degrees360(a1), std::fmod(c.azi1 + 360, 360), 1e-8);
        // The azimuth at the second point looks back to the first.
        EXPECT_NEAR(Degrees360(a2), std::fmod(c.azi2 + 180, 360), 1e-8);

        double lat2 = 0, lon2 = 0, back = 0;
        SolveGeodesicDirect(wgs, c.lat1 * kDeg, c.lon1 * kDeg, c.azi1 * kDeg, c.s12, kTolMicro, lat2, lon2, back);
        EXPECT_NEAR(lat2 / kDeg, c.lat2, 1e-9);
        EXPECT_NEAR(lon2 / kDeg, c.lon2, 1e-9);
        EXPECT_NEAR(Degrees360(back), std::fmod(c.azi2 + 180, 360), 1e-8);
    }
    // The distance starts at 1 so that the 0 expected for coincident points must have been written
    // by the call. The azimuths have no meaning there and are not compared.
    double s = 1, a1 = 0, a2 = 0;
    SolveGeodesicInverse(wgs, 0.5, 0.2, 0.5, 0.2, kTolMicro, s, a1, a2);
    EXPECT_EQ(s, 0.0);
    // Due north far enough ends at the pole.
    double lat2 = 0, lon2 = 0, back = 0;
    SolveGeodesicDirect(wgs, 89.9 * kDeg, 0.3, 0.0, 50000, kTolMicro, lat2, lon2, back);
    EXPECT_EQ(lat2, kClassicPi / 2.0);
    EXPECT_EQ(back, kClassicPi);
}

TEST(ClassicGeodesics, EllipsoidCartesianRoundTrip)
{
    // CartConvert -p 3 (GeographicLib 2.1.2, WGS 84): 52 4 100 -> 3925436.517 274493.261 5002882.147.
    const CEllipsoid wgs("WGS 84", 6378137.0, 298.257223563);
    double x = 0, y = 0, z = 0;
    wgs.GeographicToCartesian(52 * kDeg, 4 * kDeg, 100, x, y, z);
    EXPECT_NEAR(x, 3925436.517, 1e-3);
    EXPECT_NEAR(y, 274493.261, 1e-3);
    EXPECT_NEAR(z, 5002882.147, 1e-3);
    double phi = 0, lambda = 0, h = 0;
    // Takes the unrounded x, y and z from the forward call; the reference values, rounded to a
    // millimetre, would be too coarse for the 1e-11 radian bound.
    wgs.CartesianToGeographic(x, y, z, phi, lambda, h);
    EXPECT_NEAR(phi, 52 * kDeg, 1e-11);
    EXPECT_NEAR(lambda, 4 * kDeg, 1e-15);
    EXPECT_NEAR(h, 100, 1e-6);
    // On the polar axis the longitude is undefined, so only latitude and height are checked. The
    // height counts from the semi-minor axis, which makes z = b + 100 a height of 100.
    wgs.CartesianToGeographic(0, 0, wgs.B() + 100, phi, lambda, h);
    EXPECT_EQ(phi, kClassicPi / 2.0);
    EXPECT_NEAR(h, 100, 1e-3);
    // A sphere has no eccentricity.
    EXPECT_EQ(CEllipsoid("Sphere", 6371000, 0).E2(), 0.0);
}

}  // namespace

}  // namespace classic_geodesics_test
