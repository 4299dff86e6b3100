/*
 * Tests the steps that carry a point between geographic systems with different zero meridians and
 * geocentric coordinates, and the errors such steps raise. longitude_rotation adds its offsets to
 * the point directly. geodetic_datum_operation first turns the longitude to Greenwich and then
 * converts with the ellipsoid, and its inverse undoes both in the opposite order. Angles are in
 * radians, and longitudes have to come out within a half turn of zero in both classes.
 */
#include "geodesy-lib/definitions/GeodeticDatum.h"
#include "geodesy-lib/operations/Coordinate.h"
#include "geodesy-lib/operations/GeoErrors.h"
#include "geodesy-lib/operations/Geocentric.h"
#include "geodesy-lib/operations/LongitudeRotation.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Zel::geo2;

namespace {

// A coordinate in the operation's own geographic (source) or geocentric (target) system.
coordinate on(const operation& op, bool geographic, const point3d& p)
{
    // Starting from a copy of the operation's own system means that only the position is replaced.
    // Pass true for the input of apply_forward and false for that of apply_inverse.
    coordinate c = geographic ? op.source() : op.target();
    c.set_position(p);
    return c;
}

}  // namespace

TEST(LongitudeRotation, AddsOffsetsAndInvertsTheLongitudeOnly)
{
    const longitude_rotation r(0.5, 0.25, 3.0);
    EXPECT_EQ(r.forward({1, 2, 3}), (point3d{1.5, 2.25, 6.0}));
    const auto back = r.inverse();
    // The inverse negates the longitude offset and drops the other two: (1, 2, 3) goes forward to
    // (1.5, 2.25, 6) and comes back as (1, 2.25, 6), not as the starting point.
    EXPECT_EQ(dynamic_cast<const longitude_rotation&>(*back).get_offsets(), (point3d{-0.5, 0, 0}));
    EXPECT_EQ(r.method_code(), 9601);
    EXPECT_EQ(r.method_name(), "Longitude Rotation");
    EXPECT_EQ(r.type_code(), four_cc("long"));
    EXPECT_EQ(r.source_kind(), kind_geographic);
}

TEST(LongitudeRotation, WrapsLongitudesAcrossTheAntimeridian)
{
    constexpr double pi = 3.141592653589793;
    struct row {
        double offset, longitude, expected;
    };
    // 2.5 + 1.5 = 4.0 exceeds pi and becomes 4.0 - 2 pi = -2.283. The row with offset 0 shows that
    // an input of 3.5 is wrapped even when nothing is added.
    const row rows[] = {{1.5, 2.5, 4.0 - 2 * pi}, {-3.0, -1.0, 2 * pi - 4.0}, {0.04, pi - 0.01, -pi + 0.03},
                        {0.5, 0.25, 0.75},        {0.0, 3.5, 3.5 - 2 * pi},   {-0.04, -pi + 0.01, pi - 0.03}};
    for (const row& r : rows) {
        const point3d out = longitude_rotation(r.offset).forward({r.longitude, 0.7, 12.0});
        EXPECT_NEAR(out.x, r.expected, 1e-12) << r.offset << " " << r.longitude;
        EXPECT_EQ(out.y, 0.7);
        EXPECT_EQ(out.z, 12.0);
    }
    // A NaN offset comes out as a NaN longitude without an exception, unlike the datum operation
    // below, which throws for a NaN meridian.
    EXPECT_TRUE(std::isnan(longitude_rotation(std::nan("")).forward({0.1, 0.2, 0.3}).x));
}

// A Paris-meridian datum: longitude 0 of the datum is the Greenwich point at the meridian's longitude.
TEST(GeodeticDatumOperation, PrimeMeridianRotatesLongitudes)
{
    const ellipsoid clarke(6378249.2, 293.4660212936269);
    const double paris = 0.04079234433198;  // 2°20'14.025" in radians
    geodetic_datum_operation ntf("NTF (Paris)", clarke, paris);
    geodetic_datum_operation greenwich("NTF", clarke, 0.0);
    // Longitude 0 of the Paris datum makes the Greenwich longitude exactly the meridian's own, so
    // the plain conversion of {paris, 0.8, 100} is the expected result.
    const point3d g{0.0, 0.8, 100.0};
    const point3d x = ntf.apply_forward(on(ntf, true, g)).position;
    const point3d expected = geographic_to_geocentric(clarke).forward({paris, 0.8, 100.0});
    EXPECT_NEAR(x.x, expected.x, 1e-8);
    EXPECT_NEAR(x.y, expected.y, 1e-8);
    EXPECT_NEAR(x.z, expected.z, 1e-8);
    const point3d back = ntf.apply_inverse(on(ntf, false, x)).position;
    EXPECT_NEAR(back.x, 0.0, 1e-14);
    EXPECT_NEAR(back.y, 0.8, 1e-14);
    // Greenwich: exactly the conversion.
    EXPECT_EQ(greenwich.apply_forward(on(greenwich, true, g)).position, geographic_to_geocentric(clarke).forward(g));
    // A NaN meridian gives no result: the conversion refuses the NaN longitude.
    geodetic_datum_operation broken("broken", clarke, std::nan(""));
    EXPECT_THROW((void)broken.apply_forward(on(broken, true, g)), undefined_result);
}

// Longitudes taken back to the datum's meridian stay within [-pi, pi] on both sides of the antimeridian.
TEST(GeodeticDatumOperation, InverseWrapsLongitudesAroundTheAntimeridian)
{
    const double pi = 3.141592653589793;
    const ellipsoid clarke(6378249.2, 293.4660212936269);
    struct case_t {
        double meridian;
        double datum_longitude;
    };
    const case_t cases[] = {
        {0.04079234433198, pi - 0.01},   // Paris: Greenwich pi + 0.03 comes back as -pi + 0.03
        {0.04079234433198, -pi + 0.01},  // no wrap on either side
        {-1.5, -2.0},                    // Greenwich -3.5 comes back as 2.78
        {-1.5, 2.0},
        {2.5, 1.0},  // Greenwich 3.5 comes back as -2.78
        {3.0, -pi + 1e-9},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(testing::Message() << c.meridian << " " << c.datum_longitude);
        geodetic_datum_operation op("rotated", clarke, c.meridian);
        const point3d x = op.apply_forward(on(op, true, {c.datum_longitude, -0.6, 40.0})).position;
        // In the first case Greenwich is pi + 0.0308, which the geocentric position gives back as
        // -pi + 0.0308. Taking off the meridian, 0.0408, leaves -pi - 0.01, and a full turn has to
        // be added to reach pi - 0.01.
        const point3d back = op.apply_inverse(on(op, false, x)).position;
        EXPECT_GE(back.x, -pi);
        EXPECT_LE(back.x, pi);
        EXPECT_NEAR(back.x, c.datum_longitude, 1e-12);
        EXPECT_NEAR(back.y, -0.6, 1e-12);
        EXPECT_NEAR(back.z, 40.0, 1e-6);
    }
}

TEST(LibraryErrors, InvalidTransformationCarriesThePointTheDirectionAndItsReason)
{
    for (const bool inverse : {false, true}) {
        try {
            // Caught through undefined_result, so a handler for that type receives this error too.
            // The direction shows only in text(), which needs the cast to operation_error; what()
            // is the same both ways.
            throw invalid_transformation(point3d{1, 2, 3}, inverse);
        } catch (const undefined_result& e) {
            EXPECT_EQ(e.point(), (point3d{1, 2, 3}));
            EXPECT_STREQ(e.what(), "geo2::error: result not defined");
            EXPECT_EQ(e.reason(), result_reason::no_transformation);
            const auto* op = dynamic_cast<const operation_error*>(&e);
            ASSERT_NE(op, nullptr);
            EXPECT_EQ(op->text(), inverse ? "the operation has no transformation for the inverse direction"
                                          : "the operation has no transformation for the forward direction");
        }
    }
    EXPECT_EQ(undefined_result(point3d{}).reason(), result_reason::unspecified);
    const operation_error copy(operation_error({4, 5, 6}, "failed", "grid missing"));
    // what() returns the short message given as second argument and text() the detail given as
    // third.
    EXPECT_EQ(copy.text(), "grid missing");
    EXPECT_STREQ(copy.what(), "failed");
}
