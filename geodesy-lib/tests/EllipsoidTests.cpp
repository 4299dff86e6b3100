/*
 * Tests the ellipsoid and prime meridian definitions: derived values, validity, equality,
 * catalogues and look-ups. An ellipsoid is given by its semi-major axis and inverse flattening,
 * from which the other shape values and radii follow. Unusable input is stored as given, and
 * problem() and is_valid() report it. Look-ups by name or code do not throw on a miss but return
 * an undefined object marked by an impossible value, so callers have to check for it.
 */
#include "geodesy-lib/definitions/Ellipsoid.h"
#include "geodesy-lib/definitions/PrimeMeridian.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace Zel::geo2;

TEST(Ellipsoid, DerivesAxesAndEccentricities)
{
    // b = a * (1 - 1 / 298.257223563) = 6356752.314, and both eccentricities follow from the two
    // axes.
    const ellipsoid wgs(6378137.0, 298.257223563);
    EXPECT_NEAR(wgs.semi_minor_axis, 6356752.314245179, 1e-8);
    EXPECT_NEAR(wgs.eccentricity_squared, 0.00669437999014, 1e-14);
    EXPECT_NEAR(wgs.second_eccentricity_squared, 0.00673949674228, 1e-14);
    // Zero and infinity are both accepted as the inverse flattening of a sphere. Zero needs its
    // own branch, because 1 / 0 would not give a flattening of 0.
    for (double invf : {0.0, std::numeric_limits<double>::infinity()}) {
        const ellipsoid s(6378137.0, invf);
        EXPECT_EQ(s.semi_minor_axis, 6378137.0);
        EXPECT_EQ(s.flattening, 0.0);
        EXPECT_EQ(s.eccentricity, 0.0);
        EXPECT_EQ(s.second_eccentricity_squared, 0.0);
        EXPECT_TRUE(s.is_valid());
    }
    // The inverse flattening is a / (a - b) = 6378206.4 / 21622.6 = 294.9787.
    const ellipsoid clarke = ellipsoid::from_semi_axes(6378206.4, 6356583.8);
    EXPECT_NEAR(clarke.inverse_flattening(), 294.9786982139006, 1e-10);
    EXPECT_NEAR(clarke.semi_minor_axis, 6356583.8, 1e-8);
    EXPECT_TRUE(ellipsoid::from_semi_axes(5.0, 5.0).is_sphere());
    // A semi-minor axis longer than the semi-major one is kept, not made a sphere.
    EXPECT_FALSE(ellipsoid::from_semi_axes(5.0, 6.0).is_sphere());
    EXPECT_FALSE(ellipsoid::from_semi_axes(5.0, 6.0).is_valid());
    EXPECT_NEAR(ellipsoid::from_eccentricity(6378137.0, wgs.eccentricity_squared).inverse_flattening(), 298.257223563,
                1e-7);
    // The static helpers follow the same convention: an inverse flattening of 0 means a sphere.
    EXPECT_EQ(ellipsoid::compute_eccentricity(0.0, true), 0.0);
    EXPECT_EQ(ellipsoid::compute_second_eccentricity(0.0, false), 0.0);
    EXPECT_EQ(ellipsoid::compute_semi_minor_axis(10.0, 0.0), 10.0);
    // With equal axes a / (a - b) would divide by zero; 0 is returned as the mark of a sphere.
    EXPECT_EQ(ellipsoid::compute_inverse_flattening(10.0, 10.0), 0.0);
    EXPECT_EQ(ellipsoid::compute_flattening(10.0, 8.0), 0.2);
}

// A figure keeps what it is given, so that one read from a file can be corrected; problem() says
// what no computation can use.
TEST(Ellipsoid, UnusableFiguresAreKeptAndTheirProblemNamed)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double a, inverse_flattening;
        const char* problem;  // empty: a valid figure
    };
    // The limit of 1 comes from b = a * (1 - f). An inverse flattening of 1.5 leaves b = a / 3,
    // which is usable, while 1 gives b = 0 and 0.5 gives b = -a.
    const Case cases[] = {
        {6378137.0, 298.257223563, ""},
        {6378137.0, 0.0, ""},
        {6378137.0, 1.5, ""},
        {-1.0, 0.0, "semi-major axis -1 m is not accepted: it must be finite and greater than 0 m"},
        {0.0, 298.0, "semi-major axis 0 m is not accepted: it must be finite and greater than 0 m"},
        {nan, 298.0, "semi-major axis nan is not accepted: it must be finite and greater than 0 m"},
        {inf, 298.0, "semi-major axis inf is not accepted: it must be finite and greater than 0 m"},
        {6378137.0, -1.0, "inverse flattening -1 is not accepted: it must be 0 (a sphere) or greater than 1"},
        {6378137.0, nan, "inverse flattening nan is not accepted: it must be 0 (a sphere) or greater than 1"},
        {6378137.0, 1.0, "inverse flattening 1 is not accepted: it must be 0 (a sphere) or greater than 1"},
        {6378137.0, 0.5, "inverse flattening 0.5 is not accepted: it must be 0 (a sphere) or greater than 1"},
    };
    for (const Case& c : cases) {
        const ellipsoid e(c.a, c.inverse_flattening);
        EXPECT_EQ(e.problem(), c.problem) << c.a << " " << c.inverse_flattening;
        // The two reports must agree: a figure is valid exactly when its problem text has no
        // characters.
        EXPECT_EQ(e.is_valid(), *c.problem == '\0') << c.a << " " << c.inverse_flattening;
        // NaN never compares equal to itself, so the check that the axis was kept has to let that
        // row pass.
        EXPECT_TRUE(std::isnan(c.a) || e.semi_major_axis == c.a);
    }
    EXPECT_EQ(ellipsoid(6378137.0, -300.0).inverse_flattening(), -300.0);
    // An undefined ellipsoid is marked by a semi-major axis of -1, so the ordinary validity check
    // already rejects it.
    EXPECT_EQ(datum_ellipsoid::undefined("x").problem(),
              "semi-major axis -1 m is not accepted: it must be finite and greater than 0 m");
}

TEST(Ellipsoid, EqualityIsStrictOnBothAxes)
{
    const ellipsoid a(6378137.0, 298.257223563);
    EXPECT_TRUE(a == ellipsoid(6378137.00009, 298.257223563));
    // A difference of 0.00009 m above counts as equal, one of 0.0001 m here does not, so the limit
    // itself is excluded. Starting from 0 keeps the difference exact; 6378137.0001 - 6378137 would
    // be rounded.
    EXPECT_FALSE(ellipsoid(0.0, 0.0) == ellipsoid(0.0001, 0.0));
    EXPECT_FALSE(a == ellipsoid(6378137.0, 298.257222101));  // b differs by 0.000105
    // equals takes the tolerance from the caller, and 0.001 m covers the 0.000105 m between the
    // two semi-minor axes.
    EXPECT_TRUE(a.equals(ellipsoid(6378137.0, 298.257222101), 0.001));
}

TEST(DatumEllipsoid, DefaultsTextsAndRecognition)
{
    const datum_ellipsoid d;
    EXPECT_EQ(d.name(), "WGS 84");
    EXPECT_EQ(d.authority_name(), "EPSG");
    EXPECT_EQ(d.authority_code(), 7030);
    EXPECT_EQ(d.unit().name(), "meter");
    // get_text picks a field by number and fixes its decimals: four for the semi-major axis, ten
    // for field 9, fifteen for field 15. A number it does not serve, such as 5, gives a text and
    // no exception.
    EXPECT_EQ(d.get_text(6), "6378137.0000");
    EXPECT_EQ(d.get_text(3), "7030");
    EXPECT_EQ(d.get_text(5), "unknown parameter");
    EXPECT_EQ(d.get_text(15), "1.000000000000000");
    EXPECT_EQ(datum_ellipsoid("ball", 1000.0, 0.0).get_text(9), "0.0000000000");

    // Mode 1 goes by the name alone: an axis of 1 m does not matter, and the suffix after WGS 84
    // is tolerated.
    EXPECT_TRUE(datum_ellipsoid("WGS 84 (G1762)", 1.0, 0.0).is_wgs84(1, 0.0001));
    // The name says WGS 84 but the figure is GRS 1980, whose semi-minor axis differs by 0.000105
    // m. A tolerance of 0.0001 therefore tells them apart and 0.001 does not.
    const datum_ellipsoid hybrid("WGS 84", datum_ellipsoid::grs_1980());
    EXPECT_FALSE(hybrid.is_wgs84(3, 0.0001));
    EXPECT_FALSE(hybrid.is_wgs84(0, 0.0001));
    EXPECT_TRUE(hybrid.is_wgs84(3, 0.001));
    // Mode 2 accepts the figure although the name is WGS 84.
    EXPECT_TRUE(hybrid.is_grs80(2, 0.001));
    EXPECT_FALSE(datum_ellipsoid("WGS 72", 6378135.0, 298.26).is_wgs84(1, 0.0));
    EXPECT_TRUE(datum_ellipsoid("ITRF2014", datum_ellipsoid::grs_1980()).is_itrf(3, 0.0001));
}

TEST(DatumEllipsoid, AssignmentKeepsUnitKindOfKindlessSource)
{
    datum_ellipsoid target;
    datum_ellipsoid source("other", 6378000.0, 300.0);
    // The second argument is the unit's kind, and 0 means none.
    unit_of_measure kindless(0.5, 0);
    kindless.set_name("half");
    source.set_unit(kindless);
    // This has to be an assignment to an existing object: the target's own kind, 1, survives
    // because the source has none, while the factor and name are taken over.
    target = source;
    EXPECT_EQ(target.unit().kind, 1);
    EXPECT_EQ(target.unit().factor, 0.5);
    EXPECT_EQ(target.name(), "other");
    EXPECT_EQ(target.semi_major_axis, 6378000.0);
}

TEST(DatumEllipsoid, CatalogueAndLookUps)
{
    const auto all = datum_ellipsoid::built_in_ellipsoids();
    // Stops the test on a wrong size, before front() and back() are read.
    ASSERT_EQ(all.size(), 12u);
    EXPECT_EQ(all.front().name(), "WGS 84");
    EXPECT_EQ(all.back().authority_code(), 7024);
    EXPECT_NEAR(datum_ellipsoid::clarke_1880_ign().inverse_flattening(), 293.4660212936265, 1e-10);
    EXPECT_NEAR(datum_ellipsoid::clarke_1866().semi_minor_axis, 6356583.8, 1e-8);

    struct Case {
        const char* name;
        const char* expected;  // empty: undefined
    };
    // Case is ignored, text after a known name is tolerated, and datum names such as ETRS89 lead
    // to their ellipsoid. Clarke 1880 alone stays undefined and is not taken for the IGN figure in
    // the catalogue.
    const Case cases[] = {
        {"ETRS89", "GRS 1980"},
        {"NAD83(CSRS)", "GRS 1980"},
        {"ITRF2014", "GRS 1980"},
        {"grs80", "GRS 1980"},
        {"wgs84 (G1762)", "WGS 84"},
        {"Bessel 1841 (Namibia)", "Bessel 1841"},
        {"International 1924 / ED50", "International 1924"},
        {"Clarke 1880", ""},
        {"NAD27", ""},
        {"Krassovsky 1940", ""},
        {"World Geodetic System 1984", ""},
    };
    for (const Case& c : cases) {
        const datum_ellipsoid e = datum_ellipsoid::from_name(c.name);
        if (*c.expected) {
            EXPECT_EQ(e.name(), c.expected) << c.name;
        } else {
            // A failed look-up keeps the requested name, so the caller can still say what was not
            // found; both axes are -1.
            EXPECT_EQ(e.name(), c.name);
            EXPECT_EQ(e.semi_major_axis, -1.0);
            EXPECT_EQ(e.semi_minor_axis, -1.0);
            EXPECT_TRUE(e.is_undefined());
        }
    }
    EXPECT_EQ(datum_ellipsoid::from_epsg_code(7019).name(), "GRS 1980");
    EXPECT_EQ(datum_ellipsoid::from_epsg_code(7030).name(), "WGS 84");
    // Zero, a negative number and a code outside the catalogue are treated alike. Unlike the
    // look-up by name, there is no name to keep.
    for (int code : {0, -5, 7005}) {
        EXPECT_TRUE(datum_ellipsoid::from_epsg_code(code).is_undefined());
        EXPECT_EQ(datum_ellipsoid::from_epsg_code(code).name(), "");
    }
}

TEST(Ellipsoid, RadiiOfCurvature)
{
    const ellipsoid e(6378137.0, 298.257223563);
    const double phi = 0.7;
    const double m = e.meridian_radius(phi);
    const double n = e.prime_vertical_radius(phi);
    // The second argument is the azimuth. Along the meridian, at 0, the normal section has the
    // radius M; at a right angle to it, the radius N.
    EXPECT_NEAR(e.normal_section_radius(phi, 0.0), m, 1e-8);
    EXPECT_NEAR(e.normal_section_radius(phi, std::numbers::pi / 2), n, 1e-8);
    EXPECT_NEAR(e.gaussian_radius(phi), std::sqrt(m * n), 1e-8);
    EXPECT_NEAR(e.radius_ratio(phi), n / m, 1e-15);
    EXPECT_NEAR(e.parallel_radius(phi), n * std::cos(phi), 1e-8);
    // Taking the sine makes the pole exact: the cosine derived from a sine of 1 is 0, whereas
    // std::cos of pi / 2 in double is about 6e-17 and would leave a tiny radius.
    EXPECT_EQ(e.parallel_radius_from_sine(1.0), 0.0);
    EXPECT_EQ(e.height_scale_factor(phi, 0.0), 1.0);
    EXPECT_LT(e.height_scale_factor(phi, 100.0), 1.0);
    // GeographicLib Ellipsoid: QuarterMeridian 10001965.729230 m; the e^8 series is 0.09 mm short.
    EXPECT_NEAR(e.meridian_quadrant(), 10001965.7292, 2e-4);
    // The radius of a circle with the same quadrant: 10001965.7292 * 2 / pi = 6367449.1458.
    EXPECT_NEAR(e.rectifying_radius(), 6367449.1458, 1e-3);
    EXPECT_NEAR(e.authalic_radius(), 6371007.1809, 1e-4);
    EXPECT_NEAR(e.volumetric_radius(), 6371000.7900, 1e-4);
    // (2 * a + b) / 3 = (12756274 + 6356752.3142) / 3 = 6371008.7714. The radii of equal area and
    // equal volume above lie within 8 m of it.
    EXPECT_NEAR(e.mean_radius(), 6371008.7714, 1e-4);

    const ellipsoid sphere(6371000.0, 0.0);
    // On a sphere each of these radii has to reduce to a. This guards formulas that divide by the
    // eccentricity, which is 0 here.
    for (double r : {sphere.meridian_radius(0.3), sphere.prime_vertical_radius(0.3), sphere.gaussian_radius(0.3),
                     sphere.mean_radius(), sphere.arithmetic_mean_radius(), sphere.volumetric_radius(),
                     sphere.rectifying_radius(), sphere.authalic_radius()})
        EXPECT_NEAR(r, 6371000.0, 1e-6);
    EXPECT_EQ(sphere.radius_ratio(0.3), 1.0);
    EXPECT_NEAR(sphere.meridian_quadrant(), 6371000.0 * std::numbers::pi / 2, 1e-6);
}

TEST(PrimeMeridian, CatalogueValuesAndLookUps)
{
    // The expected radians have nine decimals, so the tolerance is half a unit of the last one.
    EXPECT_NEAR(datum_meridian::ferro().longitude, -0.308341501, 5e-10);
    EXPECT_NEAR(datum_meridian::bern().longitude, 0.129845224, 5e-10);
    // EPSG 8905: 3 41 14.55 W (proj.db prime_meridian table: -3.411455 sexagesimal DMS).
    EXPECT_NEAR(datum_meridian::madrid().longitude * 180 / std::numbers::pi, -(3 + 41 / 60.0 + 14.55 / 3600), 1e-12);
    // The unit records how the catalogue states the value, here degrees, minutes and seconds, and
    // grads for Paris below. The longitude member is in radians whatever the unit.
    EXPECT_EQ(datum_meridian::ferro().unit().name(), "sexagesimal dms");
    EXPECT_EQ(datum_meridian::built_in_meridians().size(), 15u);

    const datum_meridian paris = datum_meridian::from_epsg_code(8903);
    EXPECT_EQ(paris.name(), "Paris");
    EXPECT_EQ(paris.unit().name(), "grad");
    // The look-up by code also covers entries whose authority is ZEL and not EPSG.
    EXPECT_EQ(datum_meridian::from_epsg_code(8920).authority_name(), "ZEL");
    // A miss is marked by a longitude of a full turn, 2 pi, which lies outside the range of a real
    // meridian. Zero could not serve, since it means Greenwich.
    for (int code : {8915, 8900, 9001}) {
        const datum_meridian m = datum_meridian::from_epsg_code(code);
        EXPECT_EQ(m.name(), "");
        EXPECT_EQ(m.longitude, 2 * std::numbers::pi);
    }
    // The longest contained name wins: Paris RGS is not Paris (about 1.6 m apart).
    EXPECT_EQ(datum_meridian::from_name("Paris RGS").name(), "Paris RGS");
    EXPECT_EQ(datum_meridian::from_name("paris").name(), "Paris");
    // It is enough that the text contains a catalogue name, so the added year does no harm.
    EXPECT_EQ(datum_meridian::from_name("Bogota 1975").name(), "Bogota");
    // No catalogue name is contained in this one. The result keeps the requested name and is
    // undefined.
    const datum_meridian kyiv = datum_meridian::from_name("Kyiv");
    EXPECT_EQ(kyiv.name(), "Kyiv");
    EXPECT_TRUE(kyiv.is_undefined());
}

TEST(PrimeMeridian, EqualityTextsAndGreenwichTest)
{
    // Two meridians 1e-11 rad apart, about 0.06 mm on the equator, are equal; twice that is
    // already too much.
    EXPECT_TRUE(prime_meridian(0.5) == prime_meridian(0.5 + 1e-11));
    EXPECT_FALSE(prime_meridian(0.5) == prime_meridian(0.5 + 2e-11));
    // No other catalogue entry may fall within the tolerance of zero, and Greenwich itself must.
    for (const auto& m : datum_meridian::built_in_meridians())
        EXPECT_EQ(m.is_greenwich(factor_tolerance), m.name() == "Greenwich") << m.name();
    // A meridian made from a name alone is not at longitude 0, so it must not pass as Greenwich.
    // The default constructed one below is Greenwich, with its EPSG code.
    EXPECT_FALSE(datum_meridian("x").is_greenwich(factor_tolerance));
    const datum_meridian g;
    EXPECT_EQ(g.get_text(13), "0.0000000000");
    EXPECT_EQ(g.get_text(12), "Greenwich");
    EXPECT_EQ(g.get_text(4), "unknown parameter");
    EXPECT_EQ(g.authority_code(), 8901);
}
