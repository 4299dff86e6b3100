/*
 * Checks small conversion and lookup functions against fixed values: ellipsoid constants, UTM
 * zones, packed angles, and the names and groups behind numeric method and type codes. Most tests
 * walk a table of rows, call the functions on each row and compare the results; a failing row is
 * identified by its key in the message. No test keeps state for another, so they can run in any
 * order. Computed reals are compared within a tolerance, while codes, texts and special return
 * values must match exactly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "geodesy/ClassicFormulas.h"
#include "geodesy/ProjectionTypes.h"
#include "geodesy/ShiftMethods.h"

namespace {

// Holds e2 and ep2 as squares, the first and second eccentricity squared, so the unsquared results
// are compared with their square roots.
struct EllipsoidCase {
    double a, invf;
    double b, e2, ep2;
};

// Semi-minor axes and eccentricities as published with the EPSG ellipsoids
// (WGS 84: NIMA TR8350.2; GRS 1980: Moritz, Geodetic Reference System 1980).
TEST(ClassicFormulas, EllipsoidConstantsFromTheInverseFlattening)
{
    const EllipsoidCase cases[] = {
        {6378137.0, 298.257223563, 6356752.314245179, 6.69437999014e-3, 6.73949674228e-3},
        {6378137.0, 298.257222101, 6356752.314140356, 6.69438002290e-3, 6.73949677548e-3},
        {6378388.0, 297.0, 6356911.946127946, 6.72267002233e-3, 6.76817019722e-3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.invf);
        EXPECT_NEAR(SemiMinorAxis(c.a, c.invf), c.b, 1e-6);
        // The flag picks the form of the result: true gives the squared eccentricity, about
        // 0.00669 for WGS 84, false its root, about 0.0818.
        EXPECT_NEAR(EccentricityFromInverseFlattening(c.invf, true), c.e2, 1e-14);
        EXPECT_NEAR(EccentricityFromInverseFlattening(c.invf, false), std::sqrt(c.e2), 1e-12);
        EXPECT_NEAR(SecondEccentricityFromInverseFlattening(c.invf, true), c.ep2, 1e-14);
        EXPECT_NEAR(SecondEccentricityFromInverseFlattening(c.invf, false), std::sqrt(c.ep2), 1e-12);
        EXPECT_NEAR(InverseFlatteningFromAxes(c.a, c.b), c.invf, 1e-6);
    }
}

TEST(ClassicFormulas, ASphereHasInverseFlatteningZero)
{
    // Zero stands for a sphere in both directions: it goes in as the inverse flattening and comes
    // back when the axes are equal, where a / (a - b) would divide by zero. The eccentricity call
    // is expected to give exactly 1 for it with either flag.
    EXPECT_EQ(SemiMinorAxis(6378137.0, 0.0), 6378137.0);
    EXPECT_EQ(EccentricityFromInverseFlattening(0.0, true), 1.0);
    EXPECT_EQ(EccentricityFromInverseFlattening(0.0, false), 1.0);
    EXPECT_EQ(InverseFlatteningFromAxes(6371000.0, 6371000.0), 0.0);
}

TEST(ClassicFormulas, UtmZoneCentralMeridians)
{
    // Valid zones follow 6 * zone - 183, so zone 31 gives 3. Anything outside 1 to 60 gives -999,
    // which cannot be mistaken for a longitude.
    const std::pair<int, double> cases[] = {{1, -177.0}, {30, -3.0},   {31, 3.0},   {60, 177.0},
                                            {0, -999.0}, {61, -999.0}, {-5, -999.0}};
    for (const auto& [zone, meridian] : cases)
        EXPECT_EQ(UtmZoneCentralMeridian(zone), meridian) << zone;
}

TEST(ClassicFormulas, PackedDegreesMinutesSeconds)
{
    // The digits after the point are two for minutes, two for seconds, then the fraction of a
    // second: 2.201395 is 2 degrees 20 minutes 13.95 seconds. A minus sign covers the whole angle,
    // not just the degrees.
    EXPECT_NEAR(PackedDmsToDegrees(2.201395), 2.0 + 20.0 / 60.0 + 13.95 / 3600.0, 1e-9);
    EXPECT_NEAR(PackedDmsToDegrees(-3.4115), -(3.0 + 41.0 / 60.0 + 15.0 / 3600.0), 1e-9);
    EXPECT_EQ(PackedDmsToDegrees(0.0), 0.0);
}

TEST(ShiftMethods, MethodTests)
{
    struct Case {
        int method;
        bool common, harnOrMeridian, grid, meridian, timeDependent;
    };
    // The groups overlap: 20 and 30 are both common and time-dependent, and 8900 is in the
    // combined HARN or meridian group as well as in the meridian one. Method 17 belongs to none.
    const Case cases[] = {
        {0, true, false, false, false, false},   {2, true, false, false, false, false},
        {3, false, true, false, false, false},   {4, true, false, false, false, false},
        {14, true, false, false, false, false},  {15, false, false, true, false, false},
        {16, true, false, false, false, false},  {17, false, false, false, false, false},
        {19, true, false, false, false, false},  {20, true, false, false, false, true},
        {30, true, false, false, false, true},   {8900, false, true, false, true, false},
        {-1, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        EXPECT_EQ(IsCommonShiftMethod(c.method), c.common);
        EXPECT_EQ(IsHarnOrMeridianShiftMethod(c.method), c.harnOrMeridian);
        EXPECT_EQ(IsCorrectionGridShiftMethod(c.method), c.grid);
        EXPECT_EQ(IsMeridianShiftMethod(c.method), c.meridian);
        EXPECT_EQ(IsTimeDependentShiftMethod(c.method), c.timeDependent);
    }
    // Both arguments count: 8900 with another second code fails, and so does 8901 with another
    // method.
    EXPECT_TRUE(IsGreenwichMeridianShift(8900, 8901));
    EXPECT_FALSE(IsGreenwichMeridianShift(8900, 8903));
    EXPECT_FALSE(IsGreenwichMeridianShift(3, 8901));
}

TEST(ShiftMethods, NamesAndParameterCounts)
{
    // The count cannot be told from the name: methods 5 and 9 are both RDNAPTRANS but take 10 and
    // 7. A number without an entry, such as 42, still reports 7.
    const std::tuple<int, const char*, int> cases[] = {
        {0, "7-Parameter", 7}, {20, "7-Parameter", 7}, {2, "NADCON", 0},         {3, "HARN", 0},
        {5, "RDNAPTRANS", 10}, {9, "RDNAPTRANS", 7},   {30, "10-Parameter", 10}, {11, "Molodensky", 3},
        {15, "Grid Shift", 0}, {16, "OSTN15", 7},      {8900, "Meridian", 1},    {42, "", 7},
    };
    for (const auto& [method, name, count] : cases) {
        EXPECT_EQ(GetShiftMethodShortName(method), name) << method;
        EXPECT_EQ(GetShiftMethodParameterCount(method), count) << method;
    }
}

TEST(ProjectionTypes, DisplayNames)
{
    EXPECT_EQ(GetProjectionTypeName(0), "Not Applicable");
    EXPECT_EQ(GetProjectionTypeName(1), "Universal Transverse Mercator (North Hemisphere)");
    EXPECT_EQ(GetProjectionTypeName(2), "Universal Transverse Mercator (South Hemisphere)");
    EXPECT_EQ(GetProjectionTypeName(14), "Stereographic (RDNAPTRANS)");
    // The literal is split because a hex escape takes in every hex digit that follows; joined up,
    // the next letter e would become part of the \xA9 escape.
    EXPECT_EQ(GetProjectionTypeName(15), "Plate Carr\xC3\xA9"
                                         "e (Spherical Earth)");
    EXPECT_EQ(GetProjectionTypeName(1000), "Geographical Grid (Lat/Lon)");
    EXPECT_EQ(GetProjectionTypeName(1002), "Local Grid (Two Common Points)");
    EXPECT_EQ(GetProjectionTypeName(28), "");
    EXPECT_EQ(GetProjectionTypeName(-1), "");
}

}  // namespace
