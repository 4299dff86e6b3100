/*
 * Tests the containers that run operations one after another: conversions between the kinds of a
 * single system and transformations between datums, along with the maps that hold them. Sequences
 * are filled with borrowed operations and checked against the same steps done by hand. Linking may
 * add a datum operation of its own where two neighbours do not fit. The last tests cover the
 * definitions that supply such operations, geodetic datums and the null transformation, with their
 * equality, copying and naming rules.
 */
#include "TestAngles.h"
#include "geodesy-lib/definitions/GeodeticDatum.h"
#include "geodesy-lib/definitions/NullTransformation.h"
#include "geodesy-lib/operations/Affine.h"
#include "geodesy-lib/operations/OperationSequence.h"
#include "geodesy-lib/operations/ProjectionOperation.h"
#include "geodesy-lib/operations/TransformationMatrix.h"
#include "geodesy-lib/projections/TransverseMercator.h"

#include <gtest/gtest.h>

#include <numbers>

namespace operation_sequence_tests {

using namespace Zel::geo2;

namespace {

// Gives a new projection on each call, so expected values do not come from the object under test.
transverse_mercator zone31()
{
    return transverse_mercator(datum_ellipsoid::wgs_84(), {3 * deg, 0.0}, {500000.0, 0.0}, 0.9996);
}

// The operations of two systems: 0 WGS 84 with a projection, 1 ED50, and a shift from 1 to 0.
struct two_systems {
    two_systems()
        : wgs("WGS 84", datum_ellipsoid::wgs_84(), 0.0),
          ed50("ED50", datum_ellipsoid::international_1924(), 0.0),
          projection(&projected),
          shift(std::make_unique<affine>(translation_matrix(point3d{-87, -98, -121})))
    {
        // The indices are what the sequences match on: the projection belongs to datum 0, and the
        // shift leads from 1 to 0.
        wgs.set_indices(0);
        ed50.set_indices(1);
        projection.set_names("WGS 84");
        projection.set_indices(0);
        shift.set_source_name("ED50");
        shift.set_source_index(1);
        shift.set_target_name("WGS 84");
        shift.set_target_index(0);
    }
    // Has to stay above projection, which is given its address in the constructor. Members are
    // built in the order they are declared.
    transverse_mercator projected = zone31();
    geodetic_datum_operation wgs;
    geodetic_datum_operation ed50;
    projection_operation projection;
    transformation_matrix_operation shift;
};

}  // namespace

TEST(OperationSequence, ConversionStepsUpAndDownByKind)
{
    two_systems s;
    datum_conversion conversion(0);
    conversion.add(&s.wgs);
    conversion.add(&s.projection);
    // Prepares the sequence after the last add and before the first convert.
    ASSERT_TRUE(conversion.prepare());

    const point3d g{4 * deg, 52 * deg, 10.0};
    coordinate c("WGS 84", 0, kind_geographic, g);
    c.set_position(g);
    // convert changes the coordinate in place, its kind as well as its position.
    conversion.convert(c, kind_projected);
    EXPECT_EQ(c.kind, kind_projected);
    const point3d en = zone31().forward(g);
    EXPECT_NEAR(c.position.x, en.x, 1e-9);
    EXPECT_NEAR(c.position.y, en.y, 1e-9);

    conversion.convert(c, kind_geographic);
    EXPECT_EQ(c.kind, kind_geographic);
    EXPECT_NEAR(c.position.y, g.y, 1e-12);

    // A geocentric coordinate is left as it is.
    coordinate xyz("WGS 84", 0, kind_geocentric, point3d{1, 2, 3});
    xyz.set_position(point3d{1, 2, 3});
    conversion.convert(xyz, kind_projected);
    // The request for projected output changes neither kind nor position, so a caller can see from
    // the kind that the goal was not reached.
    EXPECT_EQ(xyz.kind, kind_geocentric);
    EXPECT_EQ(xyz.position, (point3d{1, 2, 3}));
}

TEST(OperationSequence, LinkingInsertsAnOwnedBridgeOrRefuses)
{
    two_systems s;
    // Shift ends geocentric on 0; the projection starts geographic on 0: the datum bridges them.
    datum_transformation chain(1, 0);
    chain.add(&s.ed50);
    chain.add(&s.shift);
    chain.add(&s.projection);
    chain.add(&s.wgs);
    chain.link_sequence();
    // Four operations were added and linking makes it five. The new one sits at position 2,
    // between the shift at 1 and the projection that has moved to 3.
    ASSERT_EQ(chain.size(), 5u);
    EXPECT_EQ(chain.operation_at(2)->type(), operation_geodetic_datum);
    EXPECT_NE(chain.operation_at(2), &s.wgs);  // a clone, released with the chain (checked by LSan)
    // Valid positions run from 0 to 4; one past the end and a negative one both give null instead
    // of failing.
    EXPECT_EQ(chain.operation_at(5), nullptr);
    EXPECT_EQ(chain.operation_at(-1), nullptr);

    // Copies share the bridge and outlive the original.
    datum_transformation copy(0, 0);
    {
        datum_transformation original(chain);
        copy = original;
    }
    EXPECT_EQ(copy.size(), 5u);
    EXPECT_EQ(copy.operation_at(2)->type(), operation_geodetic_datum);

    datum_transformation unbridgeable(1, 0);
    // The same gap between geocentric and geographic as before, but this chain holds no datum
    // operation that could be cloned as a bridge, so linking must throw.
    unbridgeable.add(&s.shift);
    unbridgeable.add(&s.projection);
    try {
        unbridgeable.link_sequence();
        FAIL() << "no error";
    } catch (const invalid_sequence& e) {
        // The full text is compared, so changing the wording of the message breaks this test.
        EXPECT_STREQ(e.what(), "geo2::error: Cannot link two unrelated operations");
    }
}

TEST(OperationSequence, TransformationStopsAtTheTargetGeographic)
{
    two_systems s;
    datum_transformation chain(1, 0);
    chain.add(&s.ed50);
    chain.add(&s.shift);
    chain.add(&s.wgs);
    const point3d g{4 * deg, 52 * deg, 0.0};
    // Projected output is asked for, but the chain ends with the datum operation and has no
    // projection, so the result stays geographic. The caller has to look at the returned kind.
    const coordinate out = chain.transform(g, kind_geographic, 0, kind_projected);
    EXPECT_EQ(out.kind, kind_geographic);
    EXPECT_EQ(out.index, 0);
    // The same by hand.
    const point3d xyz = geographic_to_geocentric(datum_ellipsoid::international_1924()).forward(g);
    // The shift is applied between the two ellipsoids, on geocentric metres: off the International
    // figure first, onto WGS 84 afterwards.
    const point3d moved{xyz.x - 87, xyz.y - 98, xyz.z - 121};
    const point3d expected = geocentric_to_geographic(datum_ellipsoid::wgs_84()).forward(moved);
    EXPECT_NEAR(out.position.x, expected.x, 1e-14);
    EXPECT_NEAR(out.position.y, expected.y, 1e-14);
    EXPECT_NEAR(out.position.z, expected.z, 1e-8);

    datum_transformation empty;
    // An empty sequence throws even though source and target kinds agree; it does not act as an
    // identity.
    EXPECT_THROW((void)empty.transform(g, kind_geographic, 0, kind_geographic), invalid_sequence);
}

TEST(OperationSequence, MapsAddFindAndCopy)
{
    two_systems s;
    conversion_map conversions;
    // A null operation and a negative index are both ignored, and neither leaves an entry behind.
    add_conversion_operation(conversions, 0, nullptr);
    add_conversion_operation(conversions, -1, &s.wgs);
    EXPECT_TRUE(conversions.empty());
    // Indexing a std::map inserts an absent key. The entry made this way has index -1, and it is
    // erased so that it cannot affect the checks that follow.
    EXPECT_EQ(conversions[5].index, -1);  // created by the map
    conversions.erase(5);
    add_conversion_operation(conversions, 0, &s.wgs);
    add_conversion_operation(conversions, 0, &s.projection);
    // The first add creates the entry and gives it the index of its key in place of -1.
    EXPECT_EQ(conversions.at(0).index, 0);
    EXPECT_EQ(find_conversion_entry(conversions, operation_map_projection, 0), &s.projection);
    EXPECT_EQ(find_conversion_entry(conversions, operation_map_projection, 1), nullptr);
    EXPECT_TRUE(prepare_conversions(conversions));

    transformation_map transformations;
    EXPECT_EQ(find_operation_entry(transformations, -1, 0), nullptr);
    add_transformation(transformations, 1, datum_transformation(1, 0));
    // A negative source is refused, so the size stays at one.
    add_transformation(transformations, -1, datum_transformation(-1, 0));
    EXPECT_EQ(transformations.size(), 1u);
    ASSERT_NE(find_operation_entry(transformations, 1, 0), nullptr);
    // Source 1 exists but has no path to 2; an absent target gives null just like an absent
    // source.
    EXPECT_EQ(find_operation_entry(transformations, 1, 2), nullptr);
    // Writes to the map directly, past the check in add_transformation. The copy drops the
    // negative key, so its size is one although the original now holds two.
    transformations[-3].push_back(datum_transformation(-3, 0));
    EXPECT_EQ(copy_operation_vector_map(transformations).size(), 1u);
    clear_operation_vector_map(transformations);
    EXPECT_TRUE(transformations.empty());
}

TEST(GeodeticDatum, DefaultsEqualityAndRecognition)
{
    const geodetic_datum d;
    EXPECT_EQ(d.name(), "WGS 84");
    EXPECT_EQ(d.datum.name(), "WGS 84");
    EXPECT_EQ(d.authority_code(), -1);
    EXPECT_EQ(d.angular_unit().name(), "degree");
    EXPECT_TRUE(d.equals(geodetic_datum::wgs_84()));

    geodetic_datum renamed("Other", datum_ellipsoid::wgs_84(), datum_meridian::greenwich());
    // Equality looks past the name: the ellipsoid and meridian agree, and that is enough.
    EXPECT_TRUE(renamed.equals(d));

    datum_ellipsoid grs = datum_ellipsoid::grs_1980();
    geodetic_datum etrs("ETRS89", grs, datum_meridian::greenwich());
    EXPECT_TRUE(etrs.is_grs80(1, 0.001));
    EXPECT_FALSE(etrs.is_itrf(1, 0.001));
    geodetic_datum paris("Paris GRS", grs, datum_meridian::paris());
    // The same ellipsoid on the Paris meridian is accepted in modes 1 to 3 and refused in mode 4.
    // Mode 0 refuses it too, so the modes are not a simple scale of strictness.
    for (int mode : {1, 2, 3})
        EXPECT_TRUE(paris.is_grs80(mode, 0.001)) << mode;
    EXPECT_FALSE(paris.is_grs80(4, 0.001));
    EXPECT_FALSE(paris.is_grs80(0, 0.001));

    const geodetic_datum g = geodetic_datum::grs_1980();
    EXPECT_EQ(g.authority_code(), 4019);
    EXPECT_EQ(g.datum.name(), "Geodetic Reference System 1980");
    // The coordinate system and the datum inside it have separate names and codes, here 4019 and
    // 6019.
    EXPECT_EQ(g.datum.authority_code(), 6019);
    datum_item bad("x");
    bad.set_authority("EPSG", "12a");
    // A code with a trailing letter is rejected as a whole and not read as 12. The result is -1,
    // the same value an absent code has.
    EXPECT_EQ(bad.datum.authority_code(), -1);
}

TEST(GeodeticDatum, CopiesBuildTheirOwnOperationAndTurnTheMeridian)
{
    geodetic_datum d("NTF (Paris)", datum_ellipsoid::clarke_1880_ign(), datum_meridian::paris());
    operation* op = d.get_operation();
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->type(), operation_geodetic_datum);
    const geodetic_datum copy(d);
    // Copy construction leaves the operation out, though the source has one by now. Assignment
    // below ends with an operation present.
    EXPECT_FALSE(copy.has_operation());
    geodetic_datum assigned;
    assigned = d;
    EXPECT_TRUE(assigned.has_operation());
    geodetic_datum& same = assigned;
    assigned = same;  // self-assignment keeps the datum
    EXPECT_EQ(assigned.name(), "NTF (Paris)");

    // Longitudes from Paris become longitudes from Greenwich on the way to geocentric.
    const point3d g{1 * deg, 48 * deg, 0.0};
    coordinate c("NTF (Paris)", -1, kind_geographic, g);
    // Stored by value, so it stays valid when the same operation runs again in the other
    // direction.
    const coordinate xyz = op->apply_forward(c);
    // The expected point is computed without a meridian, so Paris's own longitude is added to the
    // 1 degree by hand. The inverse has to take it off again to return to g.x.
    const point3d expected = geographic_to_geocentric(datum_ellipsoid::clarke_1880_ign())
                                 .forward(point3d{g.x + datum_meridian::paris().longitude, g.y, 0.0});
    EXPECT_NEAR(xyz.position.x, expected.x, 1e-6);
    EXPECT_NEAR(xyz.position.y, expected.y, 1e-6);
    const coordinate back = op->apply_inverse(xyz);
    EXPECT_NEAR(back.position.x, g.x, 1e-14);
}

TEST(NullTransformation, CopiesTheInputToBothSides)
{
    null_transformation t(kind_geocentric);
    EXPECT_TRUE(t.is_identity());
    EXPECT_EQ(t.operation_type(), operation_null);
    EXPECT_EQ(t.create_transform()->forward(point3d{1, 2, 3}), (point3d{1, 2, 3}));
    const std::unique_ptr<transformation> copy = t.clone();
    // The pointer comes from the clone, so copy must stay alive while op is used. It also shows
    // that a clone can supply an operation.
    operation* op = copy->get_operation();
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(operation::type_name(op->type()), "operation_null");
    EXPECT_EQ(op->source().kind, kind_geocentric);
    op->set_target_name("T");
    op->set_target_index(4);
    // The input is labelled "S" and 3, but the result carries the name and index set on the target
    // side. Just the position passes through.
    const coordinate out = op->apply_forward(coordinate("S", 3, kind_geocentric, point3d{1, 2, 3}));
    EXPECT_EQ(out.position, (point3d{1, 2, 3}));
    EXPECT_EQ(out.name, "T");
    EXPECT_EQ(out.index, 4);
    EXPECT_EQ(op->source().position, (point3d{1, 2, 3}));
}

}  // namespace operation_sequence_tests
