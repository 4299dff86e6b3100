/*
 * Runs map projections forward, from latitude and longitude to easting and northing, and back, and
 * compares both directions with figures computed by PROJ and with published examples. A test takes
 * a named set-up from Setups() or builds parameters with P(), hands them to CreateProjection()
 * with an ellipsoid, and works on the object it gets back. Angles pass through the projections in
 * radians, so Geo() turns the degrees of the tables into radians first. The later tests leave the
 * tables and look at single rules: which class a type number gives, limiting parameter values,
 * convergence and scale, local grids and the printed description. The tests share no changing
 * state; the common tables are read, or copied before a value is altered.
 */
#include <gtest/gtest.h>
#include <tamsora/Oracle.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "ClassicProjectionSetups.h"
#include "ProjTable.h"
#include "geodesy/ClassicProjection.h"
#include "geodesy/Ellipsoid.h"

using namespace classictest;

namespace {

// One reference point. The setup text is a key of Setups(), so a new row needs a set-up of that
// name. The convergence test further down picks its points from the same rows by that key.
struct OracleCase {
    const char* setup;
    double latitude, longitude;  // degrees
    double easting, northing;
};

// Computed with PROJ 9.1.1: echo "lat lon" | proj -r -f %.6f <definition>.
const OracleCase kOracle[] = {
    {"utm31", 52, 3, 500000.000000, 5761038.212590},
    {"utm31", 52, 5.5, 671613.223756, 5763989.366723},
    {"utm31", 60, 0.2, 343853.566030, 6654716.392473},
    {"utm31", 45, 8.9, 965010.306461, 4999910.160096},
    {"utm31", 1, 4, 611263.812279, 110547.105700},
    {"utm31s", -33, 3, 500000.000000, 6348713.056040},
    {"utm31s", -10, 5.5, 774071.053387, 8893548.721746},
    {"utm31s", -60, 0.2, 343853.566030, 3345283.607527},
    {"osgb", 52.5, -1.5, 433938.158586, 289280.164194},
    {"osgb", 50, -5.7, 134889.105554, 17726.992353},
    {"osgb", 57, -3, 339259.273856, 790296.791112},
    {"osgb", 60.5, 1.5, 592188.195446, 1184639.439831},
    {"cass", 51.5, 7.5, 74715.747411, 65738.725817},
    {"cass", 50.2, 6.1, -24248.704037, -78594.648001},
    {"cass", 52, 8.5, 142997.124863, 122307.681571},
    {"poly", -10, -50, 5438564.159527, 8891474.297100},
    {"poly", -20, -60, 4372225.971868, 7776362.507541},
    {"poly", 5, -52, 5221805.822573, 10553228.922375},
    {"poly", 0, -55, 4888676.128430, 10000000.000000},
    {"merc1", -3, 120, 5009726.583279, 569150.818614},
    {"merc1", 10, 100, 2790273.416721, 2008034.230065},
    {"merc1", 60, 115, 4454863.291639, 9236753.855721},
    {"merc2", 53, 53, 165704.293311, 5171848.072896},
    {"merc2", -20, 40, -911373.613208, -1680886.422988},
    {"omercB", 5.3872535833, 115.8055054444, 679245.728174, 596562.777469},
    {"omercB", 3, 113, 368556.607133, 331822.575682},
    {"omercB", 6, 117, 811179.866049, 664991.329329},
    {"omercA", 5.3872535833, 115.8055054444, 669246.733521, 608907.783867},
    {"omercA", 3, 113, 358557.612480, 344167.582080},
    {"omercA", 6, 117, 801180.871396, 677336.335727},
    {"eqc", 40, 20, 963076.312461, 4447997.065782},
    {"eqc", -10, -5, -1444364.468692, -1111749.266446},
    {"lcc1", 17.932, -76.943, 256038.984634, 142475.087514},
    {"lcc1", 18.5, -78, 144392.466599, 205624.189925},
    {"lcc1", 19, -75, 460614.998272, 261821.882007},
    {"lcc2", 28.5, -96, 903277.799180, 108131.003499},
    {"lcc2", 30, -100, 513120.879525, 271012.493067},
    {"lcc2", 25, -104, 103644.958800, -272997.233257},
    {"lccS", -33, 140, -464595.125577, 211382.074619},
    {"lccS", -42, 150, 416643.656117, -784442.469706},
    {"aea", 35, -75, 1885438.390543, 1535989.285801},
    {"aea", 48, -120, -1786735.609620, 3005004.283425},
    {"aea", 25, -90, 612703.261733, 237487.837694},
    {"laea", 50, 5, 3962799.450955, 2999718.853160},
    {"laea", 60, 25, 5152827.253890, 4188383.611105},
    {"laea", 40, -5, 3042765.835795, 2005271.675257},
    {"laeaN", 70, -20, 759856.195364, -2087687.738795},
    {"laeaN", 85, 100, 358854.443110, 427666.071795},
    {"sterea", 53, 6, 196105.282992, 557057.739388},
    {"sterea", 51, 4, 57605.946019, 335312.662150},
    {"sterea", 52.2, 5.4, 155844.967081, 467877.110879},
    {"stereS", -75, 30, 825391.619204, 1426227.915757},
    {"stereS", -65, -120, -2382932.766882, -1372250.976035},
    {"ups", 85, 30, 2277728.695691, 1518959.788343},
    {"ups", 75, -120, 549796.992332, 2837275.096857},
    {"nzmg", -34.444066, 172.739194, 2487100.664431, 6751049.754312},
    {"nzmg", -47.095092, 167.999069, 2130091.700238, 5334452.759183},
    {"nzmg", -41.3, 174.8, 2660739.633250, 5988279.997099},
};

// The address of the returned ellipsoid is handed on, and the tests read it again later through
// projection->Ellipsoid(), so it has to outlive the projection made here.
std::unique_ptr<CProjection> Make(const Definition& s)
{
    return CreateProjection(s.parameters, &Ellipsoid(s.ellipsoid));
}

// Degrees go in and radians are stored: 52 becomes about 0.9076. The height stays in metres and is
// 0 unless given. The point keeps the address of e, so a temporary ellipsoid must not be passed.
CGeographicPoint Geo(const CEllipsoid& e, double latDeg, double lonDeg, double h = 0.0)
{
    CGeographicPoint g(&e);
    g.latitude = latDeg * kDeg;
    g.longitude = lonDeg * kDeg;
    g.height = h;
    return g;
}

// The projection is built anew for each row, so a row that fails leaves nothing behind that could
// change the next one.
TEST(ClassicProjections, ForwardAndInverseAgreeWithProj)
{
    for (const OracleCase& c : kOracle) {
        SCOPED_TRACE(std::string(c.setup) + " " + std::to_string(c.latitude) + " " + std::to_string(c.longitude));
        // at() throws for an unknown name, where operator[] would quietly insert an empty
        // definition and test that instead.
        const Definition& s = Setups().at(c.setup);
        const auto projection = Make(s);
        ASSERT_NE(projection, nullptr);
        // The height is not zero, so the check that it passes through unchanged cannot succeed on
        // a default value. 12.5 is exact in binary, which is why EXPECT_EQ will do for it.
        const CGeographicPoint g = Geo(*projection->Ellipsoid(), c.latitude, c.longitude, 12.5);
        CGridPoint grid;
        projection->Forward(g, grid);
        EXPECT_NEAR(grid.easting, c.easting, s.tolerance);
        EXPECT_NEAR(grid.northing, c.northing, s.tolerance);
        EXPECT_EQ(grid.height, 12.5);
        // Forward also marks the grid point with the projection that made it; the comparison is of
        // addresses, not of equal parameters.
        EXPECT_EQ(grid.projection, projection.get());

        // The inverse starts from PROJ's coordinates and not from the result of Forward. Otherwise
        // an error that both directions share would cancel and the round trip would still look
        // right.
        CGridPoint given;
        given.easting = c.easting;
        given.northing = c.northing;
        CGeographicPoint back(projection->Ellipsoid());
        projection->Inverse(given, back);
        // 1e-9 rad is 6 mm on the earth; the tolerance in metres turned into an angle.
        const double angle = s.tolerance / 6.3e6 * 1.5;
        EXPECT_NEAR(back.latitude, g.latitude, angle);
        // Meridians draw together towards the poles, so the same distance on the ground is a
        // larger angle of longitude. At 60 degrees the allowance doubles, at 85 degrees it is
        // about 11.5 times the one for latitude.
        EXPECT_NEAR(back.longitude, g.longitude, angle / std::cos(g.latitude));
    }
}

// Every set-up against PROJ over its whole domain (data/proj-projections.txt, written by
// data/make-proj-tables.py): forward and inverse within 0.1 mm.
TEST(ClassicProjections, AgreeWithProjTablesOverTheirDomains)
{
    const std::vector<ProjTableRow> rows = ReadProjTable("proj-projections.txt");
    // With no rows the loop below would compare nothing, so an empty table is dealt with here,
    // under the name of the file that is needed.
    if (rows.empty())
        TAMSORA_ORACLE_MISSING("geodesy/tests/data/proj-projections.txt (make-proj-tables.py)");
    // operator[] starts a new name at the pair 0, 0, so the maxima taken in the loop need no
    // first-row case. The names gathered here also serve the coverage check after the loop.
    std::map<std::string, std::pair<double, double>> worst;  // forward and inverse, metres
    for (const ProjTableRow& row : rows) {
        // The next line indexes four values, so a row of another length has to stop the test
        // before it is read.
        ASSERT_EQ(row.values.size(), 4u) << row.name;
        const double lat = row.values[0], lon = row.values[1], easting = row.values[2], northing = row.values[3];
        SCOPED_TRACE(row.name + " " + std::to_string(lat) + " " + std::to_string(lon));
        const Definition& s = Setups().at(row.name);
        const auto projection = Make(s);
        ASSERT_NE(projection, nullptr);
        const CGeographicPoint g = Geo(*projection->Ellipsoid(), lat, lon, 3.0);
        CGridPoint grid;
        projection->Forward(g, grid);
        const double forward = std::max(std::fabs(grid.easting - easting), std::fabs(grid.northing - northing));
        CGridPoint given;
        given.easting = easting;
        given.northing = northing;
        CGeographicPoint back(projection->Ellipsoid());
        projection->Inverse(given, back);
        // The angles as distances on the ellipsoid; a longitude at a pole is any.
        const double radius = projection->Ellipsoid()->A();
        // Longitudes one full turn apart are the same meridian. remainder() brings the difference
        // into -pi to pi, so 180 against -180 degrees gives 0 and not 2 pi.
        const double dlon = std::remainder(back.longitude - g.longitude, 2 * kClassicPi);
        // Both differences become metres before the larger is taken. A longitude error of 1e-11
        // rad at 60 N counts as 6378137 * 1e-11 * 0.5, about 0.03 mm. At a pole the cosine brings
        // the share of the longitude to practically nothing.
        const double inverse =
            std::max(std::fabs(back.latitude - g.latitude) * radius, std::fabs(dlon) * radius * std::cos(g.latitude));
        EXPECT_LE(forward, 1e-4) << grid.easting << " " << grid.northing;
        EXPECT_LE(inverse, 1e-4) << back.latitude / kDeg << " " << back.longitude / kDeg;
        auto& w = worst[row.name];
        w = {std::max(w.first, forward), std::max(w.second, inverse)};
    }
    // A row whose name is no set-up has already thrown at at(), so equal counts mean that the
    // table holds at least one row for every set-up. A set-up added without new table rows fails
    // here.
    EXPECT_EQ(worst.size(), Setups().size());
    for (const auto& [name, w] : worst)
        std::cout << "[ figures  ] " << name << ": forward " << w.first << " m, inverse " << w.second << " m\n";
}

// P() takes the latitude and longitude of origin in degrees, but the values after the scale factor
// as they are used, so standard parallels are multiplied by kDeg by the caller. Mixing the two up
// gives a valid call with a wrong cone.
TEST(ClassicProjections, WorkedExamplesOfTheForms)
{
    // Lambert conic conformal (2SP Belgium), the published example of the method: Belge Lambert 72.
    ProjectionParameters p =
        P(21, 90, 4.356939722222222, 150000.01, 5400088.44, 1, 49.83333333333333 * kDeg, 51.16666666666667 * kDeg);
    // The latitude of origin is 90 degrees, where the radius of the cone is 0. The false northing
    // of 5400088.44 therefore belongs to the apex and not to a point inside the country.
    const auto belgium = CreateProjection(p, &Ellipsoid("intl"));
    CGridPoint grid;
    // The point is 50 40 46.461 N, 5 48 26.533 E, which is about 50.679573 and 5.807370 degrees.
    // The published result has two decimals, hence the tolerance of 0.01 m.
    belgium->Forward(Geo(Ellipsoid("intl"), 50 + 40 / 60.0 + 46.461 / 3600.0, 5 + 48 / 60.0 + 26.533 / 3600.0), grid);
    EXPECT_NEAR(grid.easting, 251763.20, 0.01);
    EXPECT_NEAR(grid.northing, 153034.13, 0.01);
    EXPECT_EQ(belgium->GetName(), "Lambert Conic Conformal (2SP Belgium)");

    // Michigan: scale factor 1.0000382 whatever is given; EPSG:6201 in metres.
    p = P(22, 43.3166666666667, -84.3333333333333, 609601.219202438, 0, 0.5, 44.1833333333333 * kDeg, 45.7 * kDeg);
    const auto michigan = CreateProjection(p, &Ellipsoid("clrk66"));
    // The parameters above pass a scale factor of 0.5, so a projection that took over the given
    // value would be caught here as well as in the coordinates.
    EXPECT_DOUBLE_EQ(michigan->scaleFactor, 1.0000382);
    michigan->Forward(Geo(Ellipsoid("clrk66"), 44.5, -85), grid);
    // cs2cs +proj=lcc ... +k_0=1.0000382 +ellps=clrk66 (PROJ 9.1.1).
    EXPECT_NEAR(grid.easting, 556581.5859, 1e-4);
    EXPECT_NEAR(grid.northing, 131714.3543, 1e-4);

    // NZMG: the published test point of the grid.
    const auto nzmg = CreateProjection(Setups().at("nzmg").parameters, &Ellipsoid("intl"));
    // The same point stands in kOracle with PROJ's figures. The published ones differ from those
    // by 26 mm in easting and 35 mm in northing, so this check allows 0.1 m and leaves the fine
    // comparison to the table test.
    nzmg->Forward(Geo(Ellipsoid("intl"), -34.444066, 172.739194), grid);
    EXPECT_NEAR(grid.easting, 2487100.638, 0.1);
    EXPECT_NEAR(grid.northing, 6751049.719, 0.1);
}

TEST(ClassicProjections, FactoryChoosesClassAndVariant)
{
    const CEllipsoid& wgs = Ellipsoid("WGS84");
    // lat0 is in degrees and p6 goes to P() unscaled, so the 1.2 of type 10 is radians, about
    // 68.75 degrees. In the three rows of that type a p6 of 0 gives the oblique form, and
    // otherwise its sign picks the pole.
    struct Case {
        std::int32_t type;
        double lat0, p6;
        const char* name;
    } cases[] = {
        {1, 0, 0, "Universal Transverse Mercator (North Hemisphere)"},
        {4, 0, 0, "Transverse Mercator (North Orientated)"},
        {23, 0, 0, "Transverse Mercator (South Orientated)"},
        {10, 52, 0, "Oblique Stereographic"},
        {10, 0, 1.2, "North Polar Stereographic"},
        {10, 0, -1.2, "South Polar Stereographic"},
        {15, 0, 0.5, "Equirectangular (Spherical Earth)"},
        {16, 0, 0, "Plate Carrée (Spherical Earth)"},
        {13, 0, 0, "Hotine Oblique Mercator (Variant A)"},
        {20, 0, 0.5, "Lambert Conic Conformal (1SP West Orientated)"},
        {8, 0, 0, "Cassini-Soldner"},
        {11, -41, 0, "New Zealand Map Grid"},
        {12, 52, 0, "Tangent Plane"},
        {14, 52, 0, "Oblique Stereographic"},
        {18, 90, 0, "Lambert Azimuthal Equal Area"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto p = P(c.type, c.lat0, 0, 0, 0, 1, c.p6);
        const auto projection = CreateProjection(p, &wgs);
        ASSERT_NE(projection, nullptr);
        EXPECT_EQ(projection->GetName(), c.name);
    }
    // A type number without a projection gives null and no substitute, so callers have to test the
    // result. Asking for a local grid on top changes nothing, because there is no projection to
    // put it on.
    for (std::int32_t type : {0, 24, 27, 999, 1000}) {
        auto p = P(type, 0, 0, 0, 0, 1);
        EXPECT_EQ(CreateProjection(p, &wgs), nullptr);
        p.localGridKind = 1001;
        EXPECT_EQ(CreateProjection(p, &wgs), nullptr);
    }
    // The polar stereographic keeps its pole as latitude of origin.
    EXPECT_DOUBLE_EQ(CreateProjection(P(10, 20, 0, 0, 0, 1, 1.2), &wgs)->latitudeOfOrigin, kClassicPi / 2.0);
}

TEST(ClassicProjections, TransverseMercatorForms)
{
    const CEllipsoid& wgs = Ellipsoid("WGS84");
    const auto utm = CreateProjection(Setups().at("utm31").parameters, &wgs);
    // The zone follows from the central meridian as (longitude + 183) / 6: 3 E gives 31 and 9 E
    // gives 32. For 10 E the result is no whole number, so that projection has no zone. The two
    // type 3 cases show that a plain Transverse Mercator is given a zone as well.
    EXPECT_EQ(utm->GetZone(), 31);
    EXPECT_EQ(CreateProjection(P(3, 0, 9, 0, 0, 1), &wgs)->GetZone(), 32);
    EXPECT_EQ(CreateProjection(P(3, 0, 10, 0, 0, 1), &wgs)->GetZone(), kInvalidUtmZone);

    // South orientated: the negated coordinates of the north-orientated form.
    const auto north = CreateProjection(P(3, 10, 3, 0, 0, 1), &wgs);
    const auto south = CreateProjection(P(23, 10, 3, 0, 0, 1), &wgs);
    // Both forms share origin, scale and zero false values, so the turned axes are the one
    // difference left between a and b.
    CGridPoint a, b;
    north->Forward(Geo(wgs, 20, 5), a);
    south->Forward(Geo(wgs, 20, 5), b);
    EXPECT_NEAR(b.easting, -a.easting, 1e-9);
    EXPECT_NEAR(b.northing, -a.northing, 1e-9);
    CGeographicPoint back(&wgs);
    south->Inverse(b, back);
    // 1e-11 rad is about 0.06 mm on the ground.
    EXPECT_NEAR(back.latitude, 20 * kDeg, 1e-11);
    EXPECT_NEAR(back.longitude, 5 * kDeg, 1e-11);

    // Convergence and point scale against PROJ's factors (proj -V, +proj=utm +zone=31 +ellps=WGS84):
    // at 52 N 5.5 E the meridian convergence is 1.97050443 degrees and the scale 0.99996156.
    const CGeographicPoint g = Geo(wgs, 52, 5.5);
    // GetConvergence returns radians, while the reference figure is in degrees.
    EXPECT_NEAR(utm->GetConvergence(g) / kDeg, 1.97050443, 1e-8);
    EXPECT_NEAR(utm->GetPointScaleFactor(g), 0.99996156, 1e-8);
    // On the central meridian the difference in longitude is 0, so the result is compared exactly.
    // East of it the convergence is positive in the north and negative in the south, which the
    // next line checks.
    EXPECT_EQ(utm->GetConvergence(Geo(wgs, 52, 3)), 0.0);
    EXPECT_LT(utm->GetConvergence(Geo(wgs, -52, 5.5)), 0.0);

    // A point 100 degrees from the central meridian goes through the far-side mirror and back.
    CGridPoint far;
    utm->Forward(Geo(wgs, 30, 103), far);
    // An infinite northing would pass the comparison that follows, so finiteness is tested on its
    // own.
    EXPECT_TRUE(std::isfinite(far.easting));
    EXPECT_GT(far.northing, 10000000.0);  // beyond the pole on the mirrored side
    utm->Inverse(far, back);
    EXPECT_NEAR(back.longitude, 103 * kDeg, 1e-11);
    EXPECT_NEAR(back.latitude, 30 * kDeg, 1e-11);
}

TEST(ClassicProjections, ConformalProjectionsConvergenceMatchesTheNumericalOne)
{
    const CEllipsoid& wgs = Ellipsoid("WGS84");
    // The numerical forms compared here assume equal scale in all directions at a point, so a name
    // added to this list has to belong to a conformal projection.
    for (const char* name : {"lcc2", "sterea", "stereS", "merc1"}) {
        SCOPED_TRACE(name);
        const Definition& s = Setups().at(name);
        const auto projection = CreateProjection(s.parameters, &Ellipsoid(s.ellipsoid));
        for (const OracleCase& c : kOracle) {
            // The names are compared as strings; comparing the two char pointers would compare
            // addresses, and equal texts could then be taken for different ones.
            if (std::string(c.setup) != name)
                continue;
            const CGeographicPoint g = Geo(*projection->Ellipsoid(), c.latitude, c.longitude);
            // The qualified call CProjection::GetConvergence switches off virtual dispatch and
            // runs the base class version on the same object, so the projection's own formula is
            // held against the general one. The tolerance of 2e-6 rad is about 0.4 arc seconds and
            // leaves room for the error of a numerical result.
            EXPECT_NEAR(projection->GetConvergence(g), projection->CProjection::GetConvergence(g), 2e-6);
            EXPECT_NEAR(projection->GetPointScaleFactor(g), projection->CProjection::GetPointScaleFactor(g), 2e-7);
        }
    }
    (void)wgs;
    // Polar stereographic with the standard parallel at 71 S has scale 1 there.
    const auto polar = CreateProjection(Setups().at("stereS").parameters, &wgs);
    EXPECT_NEAR(polar->GetPointScaleFactor(Geo(wgs, -71, 40)), 1.0, 1e-12);
}

TEST(ClassicProjections, MercatorAndConicEdgeForms)
{
    const CEllipsoid& wgs = Ellipsoid("WGS84");
    CGridPoint grid;
    // Origin at 30 N with k0 0.99 maps to the false values.
    const auto merc = CreateProjection(P(7, 30, 10, 100, 200, 0.99), &wgs);
    merc->Forward(Geo(wgs, 30, 10), grid);
    EXPECT_NEAR(grid.easting, 100, 1e-6);
    EXPECT_NEAR(grid.northing, 200, 1e-6);

    // West orientated: the mirrored easting about FE of the normal form.
    const auto normal = CreateProjection(P(5, 40, 0, 1000, 0, 1, 40 * kDeg), &wgs);
    const auto west = CreateProjection(P(20, 40, 0, 1000, 0, 1, 40 * kDeg), &wgs);
    CGridPoint a, b;
    normal->Forward(Geo(wgs, 41, 2), a);
    west->Forward(Geo(wgs, 41, 2), b);
    // The mirror lies at the false easting and not at 0. With 1000 as false easting, a normal
    // easting of 171000 becomes -169000.
    EXPECT_NEAR(b.easting - 1000, -(a.easting - 1000), 1e-6);
    EXPECT_NEAR(b.northing, a.northing, 1e-6);
    CGeographicPoint back(&wgs);
    west->Inverse(b, back);
    EXPECT_NEAR(back.longitude, 2 * kDeg, 1e-11);

    // 2SP with equal parallels is the 1SP form.
    const auto two = CreateProjection(P(6, 40, 0, 1000, 0, 1, 40 * kDeg, 40 * kDeg), &wgs);
    // With equal parallels the usual quotient for the cone constant is 0 / 0, so this form has to
    // take the constant from the single parallel. Without that case the coordinates would be NaN,
    // which fails both comparisons.
    two->Forward(Geo(wgs, 41, 2), b);
    EXPECT_NEAR(b.easting, a.easting, 1e-6);
    EXPECT_NEAR(b.northing, a.northing, 1e-6);

    // A grid point at the cone apex inverts to the pole, south for a southern cone.
    const auto southCone = CreateProjection(P(5, -40, 0, 0, 0, 1, -40 * kDeg), &wgs);
    CGridPoint apex;
    southCone->Forward(Geo(wgs, -90, 0), apex);
    // Half a metre from the apex the conic formula alone would give a latitude a few 1e-12 rad
    // short of the pole. EXPECT_DOUBLE_EQ does not let that pass, so the inverse has to return the
    // pole itself near the apex.
    apex.easting += 0.5;
    southCone->Inverse(apex, back);
    EXPECT_DOUBLE_EQ(back.latitude, -kClassicPi / 2.0);

    // Albers with equal parallels converts nothing.
    const auto albers = CreateProjection(P(19, 40, 0, 0, 0, 1, 40 * kDeg, 40 * kDeg), &wgs);
    CGridPoint untouched;
    // The values are set beforehand to numbers that no conversion here would produce, so a point
    // left alone can be told from one that was overwritten with zeros.
    untouched.easting = 7.0;
    untouched.northing = 8.0;
    albers->Forward(Geo(wgs, 41, 2), untouched);
    EXPECT_EQ(untouched.easting, 7.0);
    EXPECT_EQ(untouched.northing, 8.0);
}

// Oracle: PROJ 9.1.1, cs2cs -d 6 EPSG:4289 EPSG:28992 (its +proj=sterea on Bessel):
// 52.5 5.9 -> 189787.211154 501375.561511; 51.0 3.5 -> 22517.133388 336098.595946.
TEST(ClassicProjections, RdProjectionWithoutCorrectionGivesPseudoRd)
{
    const CEllipsoid& bessel = Ellipsoid("bessel");
    // auto makes a copy, so the changes to type and shift below do not reach the shared set-up
    // that other tests read.
    auto p = Setups().at("sterea").parameters;
    const auto stereo = CreateProjection(p, &bessel);
    p.type = 14;
    p.gridShiftId = 158;
    p.gridMethod = 15;
    const auto rd = CreateProjection(p, &bessel);
    CGridPoint a, b;
    stereo->Forward(Geo(bessel, 52.5, 5.9), a);
    // Without the correction library: the plain oblique stereographic, which is EPSG:28992.
    ASSERT_NE(dynamic_cast<const ProjRDNAPTRANS*>(rd.get()), nullptr);
    // The pointer cast was asserted just before; the cast to a reference would otherwise throw for
    // an object of another class.
    EXPECT_FALSE(dynamic_cast<const ProjRDNAPTRANS&>(*rd).HasCorrection());
    struct Case {
        double lat, lon, e, n;
    };
    for (const Case& c :
         {Case{52.5, 5.9, 189787.211154, 501375.561511}, Case{51.0, 3.5, 22517.133388, 336098.595946}}) {
        rd->Forward(Geo(bessel, c.lat, c.lon), b);
        EXPECT_NEAR(b.easting, c.e, 1e-6);
        EXPECT_NEAR(b.northing, c.n, 1e-6);
        CGeographicPoint back(&bessel);
        rd->Inverse(b, back);
        EXPECT_NEAR(back.latitude, c.lat * kDeg, 1e-12);
        EXPECT_NEAR(back.longitude, c.lon * kDeg, 1e-12);
    }
    EXPECT_EQ(rd->CorrectionGrid(), nullptr);
    CGeographicPoint back(&bessel);

    // With a correction the stereographic result is corrected, and back.
    struct Shift : IRdCorrection {
        // The two methods have to be exact inverses of each other, or the round trip below would
        // fail through the test's own correction. Both offsets are exact in binary. The arguments
        // are changed in place.
        void PseudoRdToRd(double& e, double& n) const override { e += 0.25, n -= 0.5; }
        void RdToPseudoRd(double& e, double& n) const override { e -= 0.25, n += 0.5; }
    };
    // The factory's object has no correction here, so this one is built directly and takes
    // ownership of the shift. It starts without parameters: origin, false values and scale are
    // copied from the plain stereographic, already in radians, and Setup() comes last because it
    // works from those fields.
    ProjRDNAPTRANS corrected(&bessel, std::make_unique<Shift>());
    // The cast names the base class member, so this is the field written even if a derived class
    // declares the same name.
    static_cast<CProjection&>(corrected).latitudeOfOrigin = stereo->latitudeOfOrigin;
    corrected.longitudeOfOrigin = stereo->longitudeOfOrigin;
    corrected.falseEasting = stereo->falseEasting;
    corrected.falseNorthing = stereo->falseNorthing;
    corrected.scaleFactor = stereo->scaleFactor;
    corrected.Setup();
    // The plain result a is 189787.211154, 501375.561511 and the shift turns it into
    // 189787.461154, 501375.061511. The inverse has to take the shift off before it undoes the
    // stereographic; in the other order the angles would be wrong.
    corrected.Forward(Geo(bessel, 52.5, 5.9), b);
    EXPECT_NEAR(b.easting, a.easting + 0.25, 1e-9);
    EXPECT_NEAR(b.northing, a.northing - 0.5, 1e-9);
    corrected.Inverse(b, back);
    EXPECT_NEAR(back.latitude, 52.5 * kDeg, 1e-12);
    EXPECT_NEAR(back.longitude, 5.9 * kDeg, 1e-12);
    // The origin maps to the false values with convergence 0.
    stereo->Forward(Geo(bessel, 52.15616055555555, 5.38763888888889), a);
    EXPECT_NEAR(a.easting, 155000, 1e-6);
    EXPECT_NEAR(a.northing, 463000, 1e-6);
    EXPECT_NEAR(stereo->GetConvergence(Geo(bessel, 52.15616055555555, 5.38763888888889)), 0.0, 1e-15);
}

TEST(ClassicProjections, TangentPlaneAgreesWithLocalEastNorthUp)
{
    const CEllipsoid& wgs = Ellipsoid("WGS84");
    // CartConvert -l 52 4 10 (GeographicLib 2.1): 52.001 4.002 25 -> 137.353509 111.269688 14.997553
    const auto plane = CreateProjection(P(12, 52, 4, 0, 0, 1, 10, 0), &wgs);
    CGridPoint grid;
    plane->Forward(Geo(wgs, 52.001, 4.002, 25), grid);
    EXPECT_NEAR(grid.easting, 137.353509, 1e-6);
    EXPECT_NEAR(grid.northing, 111.269688, 1e-6);
    // The height is the distance above the tangent plane and not 25 - 10 = 15. At about 177 m from
    // the origin the earth has curved away by some 2.4 mm, which leaves 14.997553.
    EXPECT_NEAR(grid.height, 14.997553, 1e-6);
    CGeographicPoint back(&wgs);
    plane->Inverse(grid, back);
    EXPECT_NEAR(back.latitude, 52.001 * kDeg, 1e-12);
    EXPECT_NEAR(back.longitude, 4.002 * kDeg, 1e-12);
    EXPECT_NEAR(back.height, 25, 1e-6);
    LineFactors f;
    // One point is passed as both ends of the line. The tangent plane still answers 243, which is
    // 0xF3, where the UTM projection of the LineFactors test answers 0 for coinciding points.
    EXPECT_EQ(plane->ComputeLineFactors(1, grid, grid, f), 243);
    // A scale factor divides the plane of the point taken at k0 times its height.
    const auto scaled = CreateProjection(P(12, 52, 4, 0, 0, 2, 10, 0), &wgs);
    // With a factor of 2 the height 12.5 is first doubled to 25, so this is the point from above.
    // Its three coordinates are then halved, the height among them, and the inverse has to return
    // 12.5 and not 25.
    scaled->Forward(Geo(wgs, 52.001, 4.002, 12.5), grid);
    EXPECT_NEAR(grid.easting, 137.353509 / 2, 1e-6);
    EXPECT_NEAR(grid.northing, 111.269688 / 2, 1e-6);
    EXPECT_NEAR(grid.height, 14.997553 / 2, 1e-6);
    scaled->Inverse(grid, back);
    EXPECT_NEAR(back.latitude, 52.001 * kDeg, 1e-12);
    EXPECT_NEAR(back.height, 12.5, 1e-6);
    // The origin with a turned grid and false values.
    const auto turned = CreateProjection(P(12, 52, 4, 10, 20, 1, 10, 30 * kDeg), &wgs);
    turned->Forward(Geo(wgs, 52, 4, 15), grid);
    // The point lies 5 m above the origin, so its plane coordinates are 0, 0. The false values 10,
    // 20 are subtracted first and the result is turned by 30 degrees, which gives 1.339746,
    // -22.320508. Turning before subtracting would give -10, -20.
    EXPECT_NEAR(grid.easting, -10 * std::cos(30 * kDeg) + 20 * std::sin(30 * kDeg), 1e-6);
    EXPECT_NEAR(grid.northing, -20 * std::cos(30 * kDeg) - 10 * std::sin(30 * kDeg), 1e-6);
    EXPECT_NEAR(grid.height, 5, 1e-6);
}

TEST(ClassicProjections, LocalGridKinds)
{
    const CEllipsoid& wgs = Ellipsoid("WGS84");
    ProjectionParameters p = Setups().at("utm31").parameters;
    p.localGridKind = 1001;
    // Local azimuth 0, global azimuth 30 degrees.
    p.local = {100, 200, 5, 0, 0, 0, 500000, 5761038.21259, 0, 30 * kDeg, 0, 0};
    const auto local = CreateProjection(p, &wgs);
    ASSERT_TRUE(local->IsLocalGrid());
    EXPECT_EQ(local->GetName(), "Local Grid (Point and Azimuth)");
    EXPECT_TRUE(local->IsConformal());
    CGridPoint g;
    // The point lies 10 m from the common point in the global direction of 30 degrees. That
    // direction is north in the local grid, so local northing grows from 200 to 210 and easting
    // stays 100. The height gains the local 5, from 2 to 7.
    g.easting = 500000 + 10 * std::sin(30 * kDeg);
    g.northing = 5761038.21259 + 10 * std::cos(30 * kDeg);
    g.height = 2;
    local->GlobalToLocal(g);
    EXPECT_NEAR(g.northing, 210, 1e-9);
    EXPECT_NEAR(g.easting, 100, 1e-9);
    EXPECT_NEAR(g.height, 7, 1e-9);
    local->LocalToGlobal(g);
    EXPECT_NEAR(g.easting, 500005, 1e-9);

    // Forward through the projection, then back.
    CGridPoint grid;
    // On a local grid Forward ends with the step to local coordinates. Latitude 52 on the central
    // meridian projects to the global common point, so the local coordinates of that point come
    // out.
    local->Forward(Geo(wgs, 52, 3), grid);
    EXPECT_NEAR(grid.easting, 100, 1e-4);
    EXPECT_NEAR(grid.northing, 200, 1e-4);
    CGeographicPoint back(&wgs);
    local->Inverse(grid, back);
    EXPECT_NEAR(back.latitude, 52 * kDeg, 1e-11);
    // The UTM convergence is 0 on the central meridian, so what remains is the turn of the local
    // grid.
    EXPECT_NEAR(local->GetConvergence(Geo(wgs, 52, 3)), 30 * kDeg, 1e-12);

    // Two common points whose global points coincide: scale 1, no rotation.
    p.localGridKind = 1002;
    // The twelve numbers are local and global triples of easting, northing and height. A global
    // distance of 0 gives neither a ratio nor a direction, so the definition falls back to neutral
    // values instead of dividing by it.
    p.local = {0, 0, 0, 10, 10, 0, 500000, 5000000, 0, 500000, 5000000, 0};
    const auto same = CreateProjection(p, &wgs);
    EXPECT_EQ(same->GetName(), "Local Grid (Two Common Points)");
    auto* grid2 = dynamic_cast<CLocalGrid*>(same.get());
    ASSERT_NE(grid2, nullptr);
    EXPECT_EQ(grid2->GetLocalDefinition().sE, 1.0);
    EXPECT_EQ(grid2->GetLocalDefinition().third, 0.0);
    // Two common points 20 local units for 10 global units apart: scale 2.
    p.local = {0, 0, 0, 0, 20, 0, 500000, 5000000, 0, 500010, 5000000, 0};
    const auto scaled = CreateProjection(p, &wgs);
    CGridPoint q;
    q.easting = 500010;
    q.northing = 5000000;
    // The second point lies east of the first in the global grid and north of it in the local one,
    // so the quarter turn is tested together with the scale: 10 m east becomes 20 units north.
    scaled->GlobalToLocal(q);
    EXPECT_NEAR(q.easting, 0, 1e-9);
    EXPECT_NEAR(q.northing, 20, 1e-9);

    // A local grid without a projection underneath must still be able to give a name.
    EXPECT_EQ(CLocalGrid(nullptr).GetName(), "N/A");
}

TEST(ClassicProjections, LineFactors)
{
    const CEllipsoid& wgs = Ellipsoid("WGS84");
    const auto utm = CreateProjection(Setups().at("utm31").parameters, &wgs);
    CGridPoint p1, p2;
    p1.easting = 600000;
    p1.northing = 5760000;
    p2 = p1;
    LineFactors f;
    // The preset -1 shows that a line of zero length returns no factors and also leaves the
    // caller's structure untouched.
    f.lineScale = -1;
    EXPECT_EQ(utm->ComputeLineFactors(1, p1, p2, f), 0);
    EXPECT_EQ(f.lineScale, -1);
    // A 150 m line takes its scale from 200 m about its midpoint; it matches the point scale there.
    p2.easting += 150;
    const double line = utm->GetLineScaleFactor(p1, p2);
    CGridPoint mid = p1;
    mid.easting += 75;
    CGeographicPoint g(&wgs);
    utm->Inverse(mid, g);
    EXPECT_NEAR(line, utm->GetPointScaleFactor(g), 1e-8);
    // A long line: chord over geodesic length.
    p2.easting = p1.easting + 20000;
    // The first argument is a mask of the factors wanted, and the return value tells which were
    // computed. The line runs 100 to 120 km east of the central meridian, where the UTM scale
    // grows from about 0.99972 to 0.99978, inside the bounds that follow.
    EXPECT_EQ(utm->ComputeLineFactors(0xF3, p1, p2, f), 0xF3);
    EXPECT_GT(f.lineScale, 0.9996);
    EXPECT_LT(f.lineScale, 1.0001);
    // The arc-to-chord corrections of an east-west line are small and opposite.
    EXPECT_LT(std::fabs(f.correction1), 1e-4);
    EXPECT_NEAR(f.correction1, -f.correction2, 1e-6);
}

TEST(ClassicProjections, DescriptionLines)
{
    const CEllipsoid& wgs = Ellipsoid("WGS84");
    const auto lcc = CreateProjection(Setups().at("lccS").parameters, &wgs);
    std::ostringstream text;
    lcc->Describe(text);
    // The whole text is compared, so the order of the lines, the column of the values and the
    // final line break are fixed too. Angles appear as degrees, minutes and seconds with a
    // hemisphere letter in place of a sign.
    EXPECT_EQ(text.str(), "Projection:           Lambert Conic Conformal (Two Standard Parallels)\n"
                          "Ellipsoid:            WGS 84\n"
                          "Latitude of origin:   35:00:00.0000S\n"
                          "Longitude of origin:  145:00:00.0000E\n"
                          "False Easting:        1000\n"
                          "False Northing:       2000\n"
                          "Scale factor:         1\n"
                          "Standard parallel 1:  30:00:00.0000S\n"
                          "Standard parallel 2:  40:00:00.0000S\n");
}

}  // namespace
