/*
 * These tests pin down how a projection definition treats its values. Setters throw a geo_error
 * for an unusable value and leave the definition as it was, while constructors accept it and leave
 * the refusal to problem(), check() and the building of an operation. The later tests require that
 * derived quantities depend only on the current definition, however often they are recomputed or
 * changed back. Transverse Mercator and Mercator classes serve as the concrete cases, and
 * compile-time checks fix which Mercator constructors exist.
 */
#include "TestAngles.h"
#include "geodesy-lib/definitions/ProjectionItem.h"
#include "geodesy-lib/operations/GeoErrors.h"
#include "geodesy-lib/operations/ProjectionOperation.h"
#include "geodesy-lib/projections/Mercator.h"
#include "geodesy-lib/projections/TransverseMercator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <type_traits>

namespace projection_item_tests {

using namespace Zel::geo2;

namespace {
// Comparisons such as less-than or greater-than are false for NaN, so a range check must be
// written to reject it explicitly or by failing to accept it.
constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Each call returns a new object, so a test can change its own copy without affecting another.
transverse_mercator zone31()
{
    return transverse_mercator(datum_ellipsoid::wgs_84(), {3 * deg, 0.0}, {500000.0, 0.0}, 0.9996);
}

// The message of the geo_error `set` throws, or "no error".
template <typename Set>
std::string refusal(Set set)
{
    // Only geo_error is turned into text. Another exception type passes through and fails the
    // test, so a wrong kind of error is not mistaken for a refusal.
    try {
        set();
    } catch (const geo_error& e) {
        // The text is copied into the returned string before the exception object is destroyed.
        return e.what();
    }
    return "no error";
}
}  // namespace

// Each bad value is tried through the generic setter and through parameter_problem, and the two
// must agree on the wording. The named setters, the ellipsoid and the accepted limits follow.
TEST(ProjectionItem, SettersRefuseValuesNoDefinitionCanUse)
{
    struct Case {
        projection_parameter_id_t id;
        double value;
        // The message is kept without the prefix that geo_error puts in front, so the same text
        // serves for both checks.
        const char* message;
    };
    // Angles go in as radians and are reported in degrees: 100 * deg reads 100° in the message.
    // Values that are not finite appear as nan or -inf without a degree sign. Accuracy allows 0,
    // while zone width and sphere radius must be greater.
    const Case cases[] = {
        {projection_parameter_scale_factor, -0.9996,
         "scale factor -0.9996 is not accepted: it must be finite and greater than 0"},
        {projection_parameter_scale_factor, not_a_number,
         "scale factor nan is not accepted: it must be finite and greater than 0"},
        {projection_parameter_scale_factor, inf,
         "scale factor inf is not accepted: it must be finite and greater than 0"},
        {projection_parameter_latitude_of_origin, 100 * deg,
         "latitude of origin 100° is not accepted: it must be from -90° to 90°"},
        {projection_parameter_latitude_of_origin, -90.5 * deg,
         "latitude of origin -90.5° is not accepted: it must be from -90° to 90°"},
        {projection_parameter_latitude_of_origin, not_a_number,
         "latitude of origin nan is not accepted: it must be from -90° to 90°"},
        {projection_parameter_standard_parallel_1, 91 * deg,
         "standard parallel 1 91° is not accepted: it must be from -90° to 90°"},
        {projection_parameter_standard_parallel_2, -inf,
         "standard parallel 2 -inf is not accepted: it must be from -90° to 90°"},
        {projection_parameter_longitude_of_origin, not_a_number,
         "longitude of origin nan is not accepted: it must be finite"},
        {projection_parameter_false_easting, inf, "false easting inf is not accepted: it must be finite"},
        {projection_parameter_false_northing, not_a_number, "false northing nan is not accepted: it must be finite"},
        {projection_parameter_azimuth, not_a_number, "azimuth nan is not accepted: it must be finite"},
        {projection_parameter_rectified_grid_angle, inf, "rectified grid angle inf is not accepted: it must be finite"},
        {projection_parameter_zone_width, 0.0, "zone width 0 is not accepted: it must be finite and greater than 0"},
        {projection_parameter_sphere_radius, -6371007.0,
         "sphere radius -6371007 is not accepted: it must be finite and greater than 0"},
        {projection_parameter_vertical_offset, not_a_number, "vertical offset nan is not accepted: it must be finite"},
        {projection_parameter_accuracy, -0.5, "accuracy -0.5 is not accepted: it must be finite and 0 or greater"},
    };
    for (const Case& c : cases) {
        // A new projection for each case keeps a value wrongly let through by one case from hiding
        // or causing a failure in the next.
        transverse_mercator tm = zone31();
        // Some of these parameters, such as the zone width, are not used by this projection; the
        // setter must refuse a bad value for them all the same.
        const double before = tm.get_parameter(c.id);
        EXPECT_EQ(refusal([&] { tm.set_parameter(c.id, c.value, true); }), std::string("geo2::error: ") + c.message)
            << c.id;
        // The static function judges a value without a projection object and returns the bare
        // message instead of throwing.
        EXPECT_EQ(projection_item::parameter_problem(c.id, c.value), c.message) << c.id;
        EXPECT_EQ(tm.get_parameter(c.id), before) << c.id;  // unchanged
    }
    // A scale factor of 0 is no value: setting it changes nothing.
    EXPECT_EQ(projection_item::parameter_problem(projection_parameter_scale_factor, 0.0),
              "scale factor 0 is not accepted: it must be finite and greater than 0");
    transverse_mercator tm = zone31();
    // The setter is more lenient than parameter_problem here: 0 is ignored in silence and 0.9996
    // stays, whereas a negative or NaN factor throws.
    EXPECT_EQ(refusal([&] { tm.set_parameter(projection_parameter_scale_factor, 0.0, true); }), "no error");
    EXPECT_EQ(tm.get_scale_factor(), 0.9996);

    // The same values through the named setters; a pair is refused whole.
    EXPECT_EQ(refusal([&] {
                  tm.set_origin({10 * deg, 95 * deg}, true);
              }),
              "geo2::error: latitude of origin 95° is not accepted: it must be from -90° to 90°");
    // Longitude 10 was acceptable by itself, yet the old 3 is still there, so both halves of the
    // pair must be checked before either is stored.
    EXPECT_EQ(tm.get_origin(), (coordinate_pair{3 * deg, 0.0}));
    EXPECT_EQ(refusal([&] {
                  tm.set_false_origin({1000.0, not_a_number}, true);
              }),
              "geo2::error: false northing nan is not accepted: it must be finite");
    EXPECT_EQ(tm.get_false_origin(), (coordinate_pair{500000.0, 0.0}));
    EXPECT_EQ(refusal([&] { tm.set_standard_parallel_1(-95 * deg, true); }),
              "geo2::error: standard parallel 1 -95° is not accepted: it must be from -90° to 90°");
    // For the per-axis scales 0 is refused, not ignored as it is for the scale factor parameter,
    // and the message names the axis concerned.
    EXPECT_EQ(refusal([&] { tm.set_scale_factors(1.0, 0.0, 1.0); }),
              "geo2::error: scale factor along northing 0 is not accepted: it must be finite and greater than 0");
    // A uniform scale goes to all axes, so the message names the first one, easting.
    EXPECT_EQ(refusal([&] { tm.set_uniform_scale(not_a_number); }),
              "geo2::error: scale factor along easting nan is not accepted: it must be finite and greater than 0");
    // The second axis scale still has the 0.9996 from zone31, so neither refused call wrote to it.
    EXPECT_EQ(tm.get_axis_scales()[1], 0.9996);
    // The undefined ellipsoid has a semi-major axis of -1 m, and the size is what the message
    // reports.
    EXPECT_EQ(refusal([&] { tm.set_ellipsoid(datum_ellipsoid::undefined("Unknown"), true); }),
              "geo2::error: ellipsoid \"Unknown\": semi-major axis -1 m is not accepted: it must be finite and "
              "greater than 0 m");
    EXPECT_EQ(refusal([&] { tm.set_ellipsoid(datum_ellipsoid("Prolate", 6378137.0, -300.0), true); }),
              "geo2::error: ellipsoid \"Prolate\": inverse flattening -300 is not accepted: it must be 0 (a sphere) "
              "or greater than 1");
    // Both refused ellipsoids left the original in place.
    EXPECT_EQ(tm.get_ellipsoid().name(), "WGS 84");

    // Accepted limits.
    EXPECT_EQ(refusal([&] { tm.set_parameter(projection_parameter_latitude_of_origin, pi / 2, true); }), "no error");
    // Longitude only has to be finite: 400 degrees is more than a full turn and is still accepted.
    EXPECT_EQ(refusal([&] { tm.set_parameter(projection_parameter_longitude_of_origin, 400 * deg, true); }),
              "no error");
    EXPECT_EQ(refusal([&] { tm.set_parameter(projection_parameter_accuracy, 0.0, true); }), "no error");
    EXPECT_EQ(refusal([&] { tm.set_parameter(projection_parameter_scale_factor, 1e-3, true); }), "no error");
    // Setting the scale factor must also reach the axis scales, not just the stored parameter.
    EXPECT_EQ(tm.get_axis_scales()[0], 1e-3);
}

// Constructors keep what they are given (a definition read from a file must load to be
// corrected); problem() names the first value no operation can use, building the operation
// throws it, and the points fail meanwhile.
TEST(ProjectionItem, HeldValuesAreRefusedWhenTheOperationIsBuilt)
{
    const datum_ellipsoid wgs = datum_ellipsoid::wgs_84();
    struct Case {
        const char* label;
        // The cases hold different projection classes, so they are kept through the common base.
        std::unique_ptr<map_projection> projection;
        const char* problem;
    };
    // A plain array is used because a std::vector would have to copy its initializer list, and a
    // unique_ptr cannot be copied. The latitude case passes 2.0 rad, which is 114.591559026
    // degrees. Mercator variants B and C are stricter than the general range: a latitude of
    // exactly 90 or -90 is refused, since the Mercator projection sends the poles to infinity.
    Case cases[] = {
        {"zero scale",
         std::make_unique<transverse_mercator>(wgs, coordinate_pair{0.0, 0.0}, coordinate_pair{0.0, 0.0}, 0.0),
         "scale factor 0 is not accepted: it must be finite and greater than 0"},
        {"NaN scale",
         std::make_unique<transverse_mercator>(wgs, coordinate_pair{0.0, 0.0}, coordinate_pair{0.0, 0.0}, not_a_number),
         "scale factor nan is not accepted: it must be finite and greater than 0"},
        {"latitude",
         std::make_unique<transverse_mercator>(wgs, coordinate_pair{0.0, 2.0}, coordinate_pair{0.0, 0.0}, 1.0),
         "latitude of origin 114.591559026° is not accepted: it must be from -90° to 90°"},
        {"false easting",
         std::make_unique<transverse_mercator>(wgs, coordinate_pair{0.0, 0.0}, coordinate_pair{inf, 0.0}, 1.0),
         "false easting inf is not accepted: it must be finite"},
        {"figure",
         std::make_unique<transverse_mercator>(datum_ellipsoid::undefined("Unknown"), coordinate_pair{0.0, 0.0},
                                               coordinate_pair{0.0, 0.0}, 1.0),
         "ellipsoid \"Unknown\": semi-major axis -1 m is not accepted: it must be finite and greater than 0 m"},
        {"south",
         std::make_unique<transverse_mercator_south>(wgs, coordinate_pair{0.0, 0.0}, coordinate_pair{0.0, 0.0}, -1.0,
                                                     2),
         "scale factor -1 is not accepted: it must be finite and greater than 0"},
        {"Mercator B", std::make_unique<mercator>(wgs, mercator::variant_b, 0.0, 90 * deg, coordinate_pair{0.0, 0.0}),
         "standard parallel 1 90° is not accepted: it must be between -90° and 90°, the poles excluded"},
        {"Mercator C",
         std::make_unique<mercator>(wgs, mercator::variant_c, coordinate_pair{0.0, -pi / 2}, 10 * deg,
                                    coordinate_pair{0.0, 0.0}),
         "latitude of origin -90° is not accepted: it must be between -90° and 90°, the poles excluded"},
        {"Mercator A",
         std::make_unique<mercator>(datum_ellipsoid("Flat", 6378137.0, 0.5), coordinate_pair{0.0, 0.0},
                                    coordinate_pair{0.0, 0.0}, 1.0),
         "ellipsoid \"Flat\": inverse flattening 0.5 is not accepted: it must be 0 (a sphere) or greater than 1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.projection->problem(), c.problem) << c.label;
        EXPECT_EQ(refusal([&] { c.projection->check(); }), std::string("geo2::error: ") + c.problem) << c.label;
        // The operation takes a plain pointer and the case keeps ownership. Construction has to
        // throw the same message as check().
        EXPECT_EQ(refusal([&] { projection_operation op(c.projection.get()); }),
                  std::string("geo2::error: ") + c.problem)
            << c.label;
        // A single point fails with undefined_result and not with the message of the definition.
        EXPECT_THROW(c.projection->forward({0.01, 0.2, 0.0}), undefined_result) << c.label;
        point3d batch[1] = {{0.01, 0.2, 0.0}};
        // The batch call does not throw; it reports through its return value, 1 for the one point
        // given. Input and output are the same buffer here.
        EXPECT_EQ(c.projection->forward_array(batch, batch, 1), 1u) << c.label;
    }

    // Corrected through a setter, the definition builds and projects.
    transverse_mercator held(wgs, {3 * deg, 0.0}, {500000.0, 0.0}, 0.0);
    held.set_parameter(projection_parameter_scale_factor, 0.9996, true);
    EXPECT_EQ(held.problem(), "");
    EXPECT_NO_THROW(projection_operation op(&held));
    // The corrected projection must equal one that was right from the start, to the last bit, so
    // nothing derived from the earlier 0 may remain.
    EXPECT_EQ(held.forward({4.75 * deg, 52.5 * deg, 0}), zone31().forward({4.75 * deg, 52.5 * deg, 0}));

    // A parameter the projection does not use is checked only when present.
    transverse_mercator plain = zone31();
    // Here 0 means that the projection has no zone width. Passed to parameter_problem as a zone
    // width the same 0 is refused, so problem() has to leave absent parameters out.
    EXPECT_EQ(plain.get_parameter(projection_parameter_zone_width), 0.0);
    EXPECT_EQ(plain.problem(), "");
}

// Variants B and C of the Mercator take a tag, so that a braced origin cannot turn the one into
// the other.
static_assert(!std::is_constructible_v<mercator, datum_ellipsoid, coordinate_pair, double, coordinate_pair>);
// Variant B takes a longitude and a standard parallel as two numbers, as it has no latitude of
// origin to pass.
static_assert(
    std::is_constructible_v<mercator, datum_ellipsoid, mercator::variant_b_t, double, double, coordinate_pair>);
// Giving variant B an origin pair must fail to compile, not drop the latitude unnoticed.
static_assert(!std::is_constructible_v<mercator, datum_ellipsoid, mercator::variant_b_t, coordinate_pair, double,
                                       coordinate_pair>);
// Variant C needs the latitude of its origin, so it takes a pair, and two loose numbers are
// rejected just below.
static_assert(std::is_constructible_v<mercator, datum_ellipsoid, mercator::variant_c_t, coordinate_pair, double,
                                      coordinate_pair>);
static_assert(
    !std::is_constructible_v<mercator, datum_ellipsoid, mercator::variant_c_t, double, double, coordinate_pair>);
// An initializer list must not convert to the tag either, so the variant has to be named in the
// call.
static_assert(!std::is_convertible_v<std::initializer_list<int>, mercator::variant_b_t>);

// Deriving is idempotent: deriving again, or after a change and its undoing, gives the same
// projection and leaves the definition as it was.
TEST(ProjectionItem, DerivingTwiceGivesTheSameProjection)
{
    const datum_ellipsoid wgs = datum_ellipsoid::wgs_84();
    struct Case {
        const char* label;
        std::unique_ptr<map_projection> projection;
    };
    // The cases cover a shifted origin latitude, a large false northing, the south orientation and
    // the Mercator variants. Variant C is built from a scale factor here: with two pairs and then
    // a number, the number is k0, while a number between the pairs is the standard parallel.
    Case cases[] = {
        {"TM", std::make_unique<transverse_mercator>(wgs, coordinate_pair{21 * deg, 10 * deg},
                                                     coordinate_pair{1000.0, 2000.0}, 0.9996)},
        {"UTM south", std::make_unique<transverse_mercator>(wgs, coordinate_pair{21 * deg, 0.0},
                                                            coordinate_pair{500000.0, 10000000.0}, 0.9996)},
        {"TM south orientated", std::make_unique<transverse_mercator_south>(wgs, coordinate_pair{21 * deg, 0.0},
                                                                            coordinate_pair{1000.0, 2000.0}, 1.0,
                                                                            projection_orientation_south)},
        {"Mercator A",
         std::make_unique<mercator>(wgs, coordinate_pair{0.0, 30 * deg}, coordinate_pair{10.0, 20.0}, 1.0)},
        {"Mercator B",
         std::make_unique<mercator>(wgs, mercator::variant_b, 10 * deg, 42 * deg, coordinate_pair{10.0, 20.0})},
        {"Mercator C from k0", std::make_unique<mercator>(wgs, mercator::variant_c, coordinate_pair{0.0, 20 * deg},
                                                          coordinate_pair{10.0, 20.0}, 0.99)},
    };
    // The point lies south of the equator and has a height, so signs and the third coordinate take
    // part in the comparison as well.
    const point3d g{20 * deg, -25 * deg, 3.0};
    for (Case& c : cases) {
        map_projection& p = *c.projection;
        const point3d once = p.forward(g);
        // These are copies taken before the first update(), so later changes to the projection
        // cannot alter what it is compared with.
        const coordinate_pair false_origin = p.get_false_origin();
        const double parallel = p.get_standard_parallel_1();
        const double k = p.get_axis_scales()[0];
        // A derivation that worked on its own earlier result would drift: a factor of 0.9996
        // applied twice gives 0.99920016. The second update() catches a change that shows only
        // from one repeat to the next.
        p.update();
        EXPECT_EQ(p.forward(g), once) << c.label;
        p.update();
        EXPECT_EQ(p.forward(g), once) << c.label;
        EXPECT_EQ(p.get_false_origin(), false_origin) << c.label;
        EXPECT_EQ(p.get_standard_parallel_1(), parallel) << c.label;
        EXPECT_EQ(p.get_axis_scales()[0], k) << c.label;

        // A change with notification and its undoing.
        p.set_parameter(projection_parameter_false_easting, false_origin.first + 5.0, true);
        // The saved value is written back, not 5 subtracted, so no rounding enters and exact
        // equality can be required.
        p.set_parameter(projection_parameter_false_easting, false_origin.first, true);
        EXPECT_EQ(p.forward(g), once) << c.label;
    }
}

// One object is switched between the two orientations three times, so a switch that changed stored
// values, and not only derived ones, would build up an error or a wrong sign.
TEST(TransverseMercatorSouth, OrientationChangesRederiveWithoutTouchingTheFalseOrigin)
{
    // cct +proj=tmerc +lon_0=21 +k=1 +ellps=WGS84 +axis=wsu: 20 E 25 S -> 100953.408059 2766426.514642.
    transverse_mercator_south tm(datum_ellipsoid::wgs_84(), {21 * deg, 0.0}, {1000.0, 2000.0}, 1.0,
                                 projection_orientation_north);
    const point3d g{20 * deg, -25 * deg, 0.0};
    const point3d north = tm.forward(g);
    // The reference counts west and south as positive, so its values are subtracted here: the
    // easting is 1000 - 100953.408059 = -99953.408059. The point is one degree west of the central
    // meridian and south of the equator.
    EXPECT_NEAR(north.x, 1000.0 - 100953.408059, 1e-6);
    EXPECT_NEAR(north.y, 2000.0 - 2766426.514642, 1e-6);
    for (int i = 0; i < 3; ++i) {
        tm.set_orientation(projection_orientation_south, true);
        const point3d south = tm.forward(g);
        // Facing south, the offsets change sign but the false origin is still added as given: 1000
        // + 100953.408059 = 101953.408059.
        EXPECT_NEAR(south.x, 1000.0 + 100953.408059, 1e-6) << i;
        EXPECT_NEAR(south.y, 2000.0 + 2766426.514642, 1e-6) << i;
        // The getter must return the false origin as it was defined, not with its signs turned for
        // the orientation.
        EXPECT_EQ(tm.get_false_origin(), (coordinate_pair{1000.0, 2000.0})) << i;
        // The inverse is requested after the switch, so it has to follow the orientation now in
        // force.
        const point3d back = tm.inverse()->forward(south);
        EXPECT_NEAR(back.x, g.x, 1e-14) << i;
        EXPECT_NEAR(back.y, g.y, 1e-14) << i;
        tm.set_orientation(projection_orientation_north, true);
        // Going back to north must restore the first result exactly, with no tolerance, in each of
        // the three rounds.
        EXPECT_EQ(tm.forward(g), north) << i;
    }
}

}  // namespace projection_item_tests
