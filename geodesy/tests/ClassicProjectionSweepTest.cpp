// Every classic projection type against PROJ at a grid of points over its domain
// (tests/support/tamsora/ProjSweep.h): forward, inverse, the point scale (along the meridian, the
// classic's one scale) and the convergence; the poles, a latitude of origin of +-90 degrees, the
// equator, the antimeridian, beyond 90 degrees from the central meridian, azimuths of 90 degrees,
// cones close to a cylinder, scale factors other than 1 and false origins. Definitions PROJ
// refuses, and ellipsoids no coordinate can be computed on, give no projection.
#include <gtest/gtest.h>
#include <tamsora/Oracle.h>
#include <tamsora/ProjSweep.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ClassicProjectionSetups.h"
#include "geodesy/ClassicProjection.h"
#include "geodesy/Ellipsoid.h"

namespace classic_sweep {

using classictest::kDeg;
using classictest::P;

// One projection described twice: by the PROJ text and area in sweep, and by the parameters and
// ellipsoid given to the classic code. Nothing derives one from the other, so a change to either
// side has to be made in both. The ellipsoid is not owned and must outlive the case.
struct classic_case {
    proj_sweep::sweep_case sweep;
    ProjectionParameters parameters;
    const CEllipsoid* ellipsoid;
};

// Wraps a projection in the three callbacks the sweep calls. They capture p by reference, so the
// projection must live as long as the engine is used. Angles pass through without conversion, and
// longitude comes before latitude in the callbacks, the reverse of the order in P.
proj_sweep::engine EngineOf(const CProjection& p)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    proj_sweep::engine e;
    e.forward = [&p](double lon, double lat, double& x, double& y) {
        CGeographicPoint g(p.Ellipsoid());
        g.latitude = lat;
        g.longitude = lon;
        CGridPoint out;
        // The calls' own results are not looked at. With NaN in place beforehand, a point that
        // Forward leaves untouched shows up as not finite and is reported as having no answer,
        // instead of passing on a leftover coordinate.
        out.easting = out.northing = nan;
        p.Forward(g, out);
        x = out.easting;
        y = out.northing;
        return std::isfinite(x) && std::isfinite(y);
    };
    e.inverse = [&p](double x, double y, double& lon, double& lat) {
        CGridPoint in;
        in.easting = x;
        in.northing = y;
        CGeographicPoint out(p.Ellipsoid());
        // Both fields start as NaN, so a result with only one of them filled in also counts as no
        // answer.
        out.latitude = out.longitude = nan;
        p.Inverse(in, out);
        lon = out.longitude;
        lat = out.latitude;
        return std::isfinite(lon) && std::isfinite(lat);
    };
    e.factors = [&p](double lon, double lat, double& gamma, double& k, double& h) {
        CGeographicPoint g(p.Ellipsoid());
        g.latitude = lat;
        g.longitude = lon;
        gamma = p.GetConvergence(g);
        // The projection offers a single scale, so both outputs receive it and testing h for being
        // finite covers k too. The single_scale flag set below tells the sweep that k is not a
        // separate value.
        k = h = p.GetPointScaleFactor(g);
        return std::isfinite(gamma) && std::isfinite(h);
    };
    e.single_scale = true;
    return e;
}

// The reference points into a static map, so its address stays valid for the whole run and can be
// kept in a case. An unknown name throws std::out_of_range.
const CEllipsoid& E(const char* name) { return classictest::Ellipsoid(name); }

// An inverse flattening of 0 makes it a sphere. It stands at namespace scope because cases keep
// its address.
const CEllipsoid kSphere("sphere", 6371000.0, 0.0);

// Builds a case and keeps the address of e, so pass a lasting object: a temporary would compile
// but leave a dangling pointer. The axis and flattening for the sweep come from that same
// ellipsoid. Bounds and extra points are in degrees, unlike the radians inside p, and each extra
// point gives its longitude first.
classic_case C(const std::string& name, const std::string& proj, const CEllipsoid& e, ProjectionParameters p,
               double west, double east, double south, double north, std::vector<std::pair<double, double>> extra = {})
{
    return {{name, proj, west, east, south, north, e.A(), e.Flattening(), std::move(extra)}, p, &e};
}

// Most areas are centred on the central meridian, so their longitudes may run past 180 degrees:
// -77 plus and minus 179 gives -256 to 102. That makes the grid cross the antimeridian, where a
// longitude difference has to be wrapped.
std::vector<classic_case> Cases()
{
    std::vector<classic_case> c;
    // Transverse Mercator: the Krueger series of the library (UTM 32 to 90 degrees from its
    // meridian and over both poles, beyond 90 degrees where PROJ answers; where PROJ stops, the
    // inverse held to the forward). Cassini to 84 degrees from its meridian, short of where the
    // series fold.
    c.push_back(C("utm 32 north", "+proj=utm +zone=32 +ellps=WGS84", E("WGS84"), P(1, 0, 9, 500000, 0, 0.9996), -81, 99,
                  -90, 90, {{99, -90}, {-171, 90}, {189, 30}, {44, 10}}));
    // back() is the case just pushed, so such a setting must stay directly below its push_back; a
    // case inserted between them would receive it instead.
    c.back().sweep.strict_refusals = false;
    c.push_back(C("utm 32 south", "+proj=utm +zone=32 +south +ellps=WGS84", E("WGS84"),
                  P(2, 0, 9, 500000, 10000000, 0.9996), -81, 99, -90, 90));
    c.back().sweep.strict_refusals = false;
    c.push_back(C("tm k0 false origin",
                  "+proj=tmerc +lat_0=-30 +lon_0=25 +k=0.9999 +x_0=-1000 +y_0=20000 +ellps=clrk66", E("clrk66"),
                  P(3, -30, 25, -1000, 20000, 0.9999), -65, 115, -90, 90));
    c.back().sweep.strict_refusals = false;
    c.push_back(C("tm south orientated", "+proj=tmerc +lat_0=0 +lon_0=29 +k=1 +x_0=0 +y_0=0 +axis=wsu +ellps=WGS84",
                  E("WGS84"), P(23, 0, 29, 0, 0, 1), -61, 119, -89, 89));
    // The same definition without +axis, for scale and convergence: the axis option only changes
    // the directions in which coordinates count, not the map itself.
    c.back().sweep.factors_proj = "+proj=tmerc +lat_0=0 +lon_0=29 +k=1 +x_0=0 +y_0=0 +ellps=WGS84";
    c.back().sweep.strict_refusals = false;
    c.push_back(C("tm sphere", "+proj=tmerc +lat_0=10 +lon_0=3 +k=0.9996 +x_0=500000 +y_0=-100 +R=6371000", kSphere,
                  P(3, 10, 3, 500000, -100, 0.9996), -57, 63, -89, 88, {{93, 40}, {-177, -20}, {3, 90}, {3, -90}}));
    c.back().sweep.strict_refusals = false;
    c.back().sweep.equator = false;
    c.push_back(C("cassini", "+proj=cass +lat_0=51 +lon_0=7 +x_0=40000 +y_0=10000 +ellps=bessel", E("bessel"),
                  P(8, 51, 7, 40000, 10000, 1), -77, 91, -89, 89, {{7, 90}, {9.8, 51}}));
    c.push_back(C("polyconic", "+proj=poly +lat_0=0 +lon_0=-54 +x_0=5000000 +y_0=10000000 +ellps=intl", E("intl"),
                  P(17, 0, -54, 5000000, 10000000, 1), -144, 36, -89, 89, {{-46.63, -23.55}, {-54, 90}}));
    // The area stops at 85 degrees because the northing grows without limit towards the poles.
    c.push_back(C("mercator k0", "+proj=merc +lon_0=110 +k=0.997 +x_0=3900000 +y_0=900000 +ellps=bessel", E("bessel"),
                  P(7, 0, 110, 3900000, 900000, 0.997), -69, 289, -85, 85));
    // For type 7 the first latitude is the parallel of true scale (+lat_ts), not an origin:
    // northings still count from the equator. The case above leaves it at 0 and sets the scale
    // with k instead.
    c.push_back(C("mercator standard parallel", "+proj=merc +lat_ts=42 +lon_0=51 +ellps=krass", E("krass"),
                  P(7, 42, 51, 0, 0, 1), -128, 230, -85, 85));
    // For types 9 and 13 the last two parameters are the azimuth of the centre line and the
    // rectified grid angle, +alpha and +gamma in the Borneo cases. At 90 degrees for both, the
    // reference is PROJ's Swiss projection, somerc, rather than omerc.
    c.push_back(C("hotine b azimuth 90 (LV03)",
                  "+proj=somerc +lat_0=46.9524055555556 +lon_0=7.43958333333333 +k_0=1 +x_0=600000 +y_0=200000 "
                  "+ellps=bessel",
                  E("bessel"), P(9, 46.9524055555556, 7.43958333333333, 600000, 200000, 1, 90 * kDeg, 90 * kDeg), -20,
                  35, 30, 65, {{7.5, 47}}));
    c.push_back(C("hotine b equatorial centre", "+proj=omerc +lat_0=0 +lonc=10 +alpha=90 +gamma=90 +k=1 +ellps=GRS80",
                  E("GRS80"), P(9, 0, 10, 0, 0, 1, 90 * kDeg, 90 * kDeg), -20, 40, -40, 40));
    c.push_back(C("hotine b azimuth 0", "+proj=omerc +lat_0=30 +lonc=20 +alpha=0 +gamma=0 +k=0.9999 +ellps=WGS84",
                  E("WGS84"), P(9, 30, 20, 0, 0, 0.9999, 0, 0), 0, 40, -10, 70));
    c.push_back(C("hotine b borneo",
                  "+proj=omerc +lat_0=4 +lonc=115 +alpha=53.31582047222222 +gamma=53.13010236111111 +k=0.99984 "
                  "+x_0=590476.87 +y_0=442857.65 +a=6377298.556 +rf=300.8017",
                  E("evrst"),
                  P(9, 4, 115, 590476.87, 442857.65, 0.99984, 53.31582047222222 * kDeg, 53.13010236111111 * kDeg), 95,
                  135, -15, 25));
    // Same line and angles as the case above, but type 13 corresponds to +no_uoff: its false
    // origin applies at the natural origin of the projection, not at its centre.
    c.push_back(C("hotine a borneo",
                  "+proj=omerc +no_uoff +lat_0=4 +lonc=115 +alpha=53.31582047222222 +gamma=53.13010236111111 "
                  "+k=0.99984 +x_0=-9999 +y_0=12345 +a=6377298.556 +rf=300.8017",
                  E("evrst"), P(13, 4, 115, -9999, 12345, 0.99984, 53.31582047222222 * kDeg, 53.13010236111111 * kDeg),
                  95, 135, -15, 25));
    // WGS 84 is passed and the radius parameter stays 0, yet the reference is a sphere of 6371000
    // m. The radius therefore must not be taken from the ellipsoid; the shared set-up of this type
    // passes the same figure explicitly.
    c.push_back(C("plate carree sphere", "+proj=eqc +lon_0=10 +x_0=100 +y_0=200 +R=6371000", E("WGS84"),
                  P(16, 0, 10, 100, 200, 1), -169, 189, -90, 90));
    // The area includes the north pole, the apex of the cone, but stops at -89 because the
    // opposite pole lies at infinity. The southern cone further down has these limits mirrored.
    c.push_back(C("lcc 1sp", "+proj=lcc +lat_1=18 +lat_0=18 +lon_0=-77 +k_0=1 +x_0=250000 +y_0=150000 +ellps=clrk66",
                  E("clrk66"), P(5, 18, -77, 250000, 150000, 1, 18 * kDeg), -256, 102, -89, 90));
    // The origin latitude, 40, differs from the standard parallel, 42, so a mix-up of the two
    // shows here; in the case above both are 18.
    c.push_back(C("lcc 1sp k0 origin off the parallel",
                  "+proj=lcc +lat_1=42 +lat_0=40 +lon_0=10 +k_0=0.9998 +x_0=1000 +y_0=2000 +ellps=GRS80", E("GRS80"),
                  P(5, 40, 10, 1000, 2000, 0.9998, 42 * kDeg), -169, 189, -89, 90));
    c.push_back(C("lcc 1sp west orientated", "+proj=lcc +lat_1=40 +lat_0=40 +lon_0=0 +k_0=1 +axis=wnu +ellps=WGS84",
                  E("WGS84"), P(20, 40, 0, 0, 0, 1, 40 * kDeg), -179, 179, -89, 90));
    c.back().sweep.factors_proj = "+proj=lcc +lat_1=40 +lat_0=40 +lon_0=0 +k_0=1 +ellps=WGS84";
    c.push_back(
        C("lcc 2sp",
          "+proj=lcc +lat_1=28.3833333333333 +lat_2=30.2833333333333 +lat_0=27.8333333333333 "
          "+lon_0=-99 +x_0=609601.2192 +y_0=30480.06096 +ellps=clrk66",
          E("clrk66"),
          P(6, 27.8333333333333, -99, 609601.2192, 30480.06096, 1, 28.3833333333333 * kDeg, 30.2833333333333 * kDeg),
          -278, 80, -89, 90));
    // With parallels at 0.5 and 2 degrees the cone constant is only about sin(1.25 degrees) =
    // 0.022, so 358 degrees of longitude cover less than 8 degrees around a very distant apex.
    // Formulas that subtract two large radii lose digits here.
    c.push_back(C("lcc 2sp near the equator", "+proj=lcc +lat_1=0.5 +lat_2=2 +lat_0=0 +lon_0=0 +ellps=GRS80",
                  E("GRS80"), P(6, 0, 0, 0, 0, 1, 0.5 * kDeg, 2 * kDeg), -179, 179, -60, 90));
    c.push_back(C("lcc 2sp south",
                  "+proj=lcc +lat_1=-30 +lat_2=-40 +lat_0=-35 +lon_0=145 +x_0=1000 +y_0=2000 "
                  "+ellps=GRS80",
                  E("GRS80"), P(6, -35, 145, 1000, 2000, 1, -30 * kDeg, -40 * kDeg), -34, 324, -90, 89));
    // The scale slot holds 0.5 while PROJ gets 1.0000382. Agreement requires type 22 to apply its
    // own factor and ignore the parameter; using it would halve the map.
    c.push_back(
        C("lcc 2sp michigan",
          "+proj=lcc +lat_1=44.1833333333333 +lat_2=45.7 +lat_0=43.3166666666667 "
          "+lon_0=-84.3333333333333 +x_0=609601.219202438 +k_0=1.0000382 +ellps=clrk66",
          E("clrk66"),
          P(22, 43.3166666666667, -84.3333333333333, 609601.219202438, 0, 0.5, 44.1833333333333 * kDeg, 45.7 * kDeg),
          -120, -50, 20, 70));
    // Both poles are in the area, since this equal-area cone draws each as an arc at a finite
    // distance.
    c.push_back(C("albers", "+proj=aea +lat_1=29.5 +lat_2=45.5 +lat_0=23 +lon_0=-96 +x_0=10 +y_0=20 +ellps=GRS80",
                  E("GRS80"), P(19, 23, -96, 10, 20, 1, 29.5 * kDeg, 45.5 * kDeg), -275, 83, -90, 90));
    // The pole is given at longitudes 10 and 77: both are the same place and must fall on the same
    // grid point.
    c.push_back(C("laea oblique", "+proj=laea +lat_0=52 +lon_0=10 +x_0=4321000 +y_0=3210000 +ellps=GRS80", E("GRS80"),
                  P(18, 52, 10, 4321000, 3210000, 1), -169, 189, -45, 90, {{-21.9, 64.1}, {10, 90}, {77, 90}}));
    c.push_back(C("laea north polar", "+proj=laea +lat_0=90 +lon_0=-40 +ellps=WGS84", E("WGS84"),
                  P(18, 90, -40, 0, 0, 1), -180, 180, -90, 90));
    c.push_back(C("oblique stereographic",
                  "+proj=sterea +lat_0=52.15616055555555 +lon_0=5.38763888888889 "
                  "+k=0.9999079 +x_0=155000 +y_0=463000 +ellps=bessel",
                  E("bessel"), P(10, 52.15616055555555, 5.38763888888889, 155000, 463000, 0.9999079), -84, 95, -30,
                  90));
    // The standard parallel is left at 0 here, while the later UPS case sets it to 90 degrees.
    // Both have a reference with +k=0.994, so at a polar origin either form must keep the given
    // scale factor. With -71 degrees, as in the case in between, the parallel fixes the scale
    // instead.
    c.push_back(C("stereographic at 90 (UPS north)", "+proj=stere +lat_0=90 +k=0.994 +x_0=2e6 +y_0=2e6 +ellps=intl",
                  E("intl"), P(10, 90, 0, 2000000, 2000000, 0.994), -180, 180, -30, 90, {{45, 85}, {45, 70}}));
    c.push_back(C("oblique stereographic sphere", "+proj=sterea +lat_0=-35 +lon_0=150 +k=0.9999 +R=6371000", kSphere,
                  P(10, -35, 150, 0, 0, 0.9999), -30, 330, -90, 50));
    c.push_back(C("laea south polar sphere", "+proj=laea +lat_0=-90 +lon_0=0 +R=6371000", kSphere,
                  P(18, -90, 0, 0, 0, 1), -180, 180, -90, 90));
    c.push_back(C("stereographic at -90", "+proj=sterea +lat_0=-90 +lon_0=30 +ellps=GRS80", E("GRS80"),
                  P(10, -90, 30, 0, 0, 1), -150, 210, -90, 30));
    c.push_back(C("polar stereographic, parallel 71 S",
                  "+proj=stere +lat_0=-90 +lat_ts=-71 +lon_0=0 +x_0=6000 "
                  "+y_0=7000 +ellps=WGS84",
                  E("WGS84"), P(10, -90, 0, 6000, 7000, 1, -71 * kDeg), -180, 180, -90, 30));
    c.push_back(C("ups north across the equator", "+proj=stere +lat_0=90 +k=0.994 +x_0=2e6 +y_0=2e6 +ellps=WGS84",
                  E("WGS84"), P(10, 90, 0, 2000000, 2000000, 0.994, 90 * kDeg), -180, 180, -30, 90, {{2, -1}}));
    // The extra point lies past the antimeridian: -176.63 is 183.37, or 10.37 degrees east of the
    // central meridian. Without wrapping, the difference would be -349.63, far outside the small
    // region this projection's polynomial serves.
    c.push_back(C("new zealand map grid", "+proj=nzmg +lat_0=-41 +lon_0=173 +x_0=2510000 +y_0=6023150 +ellps=intl",
                  E("intl"), P(11, -41, 173, 2510000, 6023150, 1), 165, 182, -48, -33, {{-176.63, -44}}));
    return c;
}

}  // namespace classic_sweep

TEST(ClassicProjectionSweep, EveryTypeAgreesWithProjOverItsDomain)
{
#if !TAMSORA_HAVE_PROJ
    TAMSORA_ORACLE_MISSING("PROJ not found");
#else
    using namespace classic_sweep;
    for (const classic_case& c : Cases()) {
        const auto p = CreateProjection(c.parameters, c.ellipsoid);
        // Stops the test rather than only noting the failure, because the next line dereferences
        // p. Cases after a refused one are then not run.
        ASSERT_NE(p, nullptr) << c.sweep.name;
        proj_sweep::run("classic", c.sweep, EngineOf(*p));
    }
#endif
}

// PROJ refuses UTM on a sphere and an oblique stereographic without a conformal sphere; no
// coordinate can be computed on an ellipsoid whose axis is not positive or whose flattening is 1:
// no projection, with the reason naming the parameter.
TEST(ClassicProjectionSweep, ImpossibleDefinitionsGiveNoProjection)
{
    using classictest::P;
    const CEllipsoid sphere("sphere", 6371000.0, 0.0);
    // The same sphere serves both types, so the refusal belongs to UTM and not to the ellipsoid.
    EXPECT_EQ(CreateProjection(P(1, 0, 3, 500000, 0, 0.9996), &sphere), nullptr);
    EXPECT_NE(CreateProjection(P(3, 0, 3, 0, 0, 1), &sphere), nullptr);  // a transverse Mercator on it is fine
    // An oblique stereographic whose conformal sphere cannot be formed (a = 9999 m, b = 0.9 m).
    const CEllipsoid thin("thin", 9999.0, 9999.0 / (9999.0 - 0.9));
    EXPECT_EQ(thin.Problem(), "");
    EXPECT_EQ(CreateProjection(P(10, 45, 0, 0, 0, 1), &thin), nullptr);
    EXPECT_NE(CreateProjection(P(3, 45, 0, 0, 0, 1), &thin), nullptr);
    // Each text is a fragment that must occur in Problem(), so the wording around it may change,
    // but the parameter and its value have to be named.
    const struct {
        CEllipsoid ellipsoid;
        const char* names;
    } impossible[] = {
        {CEllipsoid("negative", -1.0, 298.257223563), "semi-major axis -1 is not positive"},
        {CEllipsoid("zero sphere", 0.0, 0.0), "sphere radius 0 is not positive"},
        {CEllipsoid("flat", 6378137.0, 1.0), "inverse flattening 1 gives a flattening of 1 or more"},
    };
    for (const auto& c : impossible) {
        EXPECT_NE(c.ellipsoid.Problem().find(c.names), std::string::npos) << c.ellipsoid.Problem();
        // These are the parameters of the first sweep case, which must succeed on WGS 84, so for
        // the negative axis and the flat ellipsoid the refusal comes from the ellipsoid alone.
        EXPECT_EQ(CreateProjection(P(1, 0, 9, 500000, 0, 0.9996), &c.ellipsoid), nullptr) << c.names;
    }
    EXPECT_EQ(classictest::Ellipsoid("WGS84").Problem(), "");
}
