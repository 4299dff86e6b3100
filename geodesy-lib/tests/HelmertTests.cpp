/*
 * Checks Helmert-type transformations from the bare 4x4 matrix up to epoch-dependent parameters,
 * against PROJ results and against their own inverses. Parameters with units go into
 * transformation_matrix or transformation_matrix_epoch, which turn them into a transform or a
 * cached operation, and the tests push one geocentric station through it. Changes of unit, epoch
 * or direction are judged mainly by where that station lands afterwards. The last test covers
 * operations that hold no transform.
 */
#include "geodesy-lib/operations/Affine.h"
#include "geodesy-lib/operations/Coordinate.h"
#include "geodesy-lib/operations/GeoErrors.h"
#include "geodesy-lib/operations/ProjectionOperation.h"
#include "geodesy-lib/operations/TransformationMatrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace helmert_tests {

using namespace Zel::geo2;

namespace {

const unit_of_measure metre = unit_of_measure::meter();
const unit_of_measure arcsec = unit_of_measure::arcsecond();
const unit_of_measure ppm = unit_of_measure::part_per_million();

// Geocentric metres, about 6.36e6 m from the Earth's centre. At that distance 1 arc second of
// rotation moves a point by up to about 31 m and 1 ppm of scale by about 6.4 m, which helps to
// judge the tolerances below.
const point3d station{3771793.968, 140253.342, 5124304.349};

void expect_near(const point3d& a, const point3d& b, double tolerance, const std::string& what)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

point3d run(const transformation_matrix& m, const point3d& p) { return m.create_transform()->forward(p); }

}  // namespace

TEST(Affine, AppliesInvertsAndRefusesSingularMatrices)
{
    const affine unit;
    EXPECT_EQ(unit.forward(point3d{1, 2, 3}), (point3d{1, 2, 3}));
    EXPECT_EQ(dynamic_cast<const affine&>(*unit.inverse()).get_matrix(), identity_matrix4);

    const affine shift(translation_matrix(point3d{1, 2, 3}));
    EXPECT_EQ(dynamic_cast<const affine&>(*shift.inverse()).get_matrix(), translation_matrix(point3d{-1, -2, -3}));

    // Row 3 is ignored: no projective division.
    matrix4 m = identity_matrix4;
    // Storage is by columns: indices 3, 7, 11 and 15 form row 3, and 12 to 14 hold the
    // translation. With a projective division, w would be 5 * 1 + 7 = 12 and the point would
    // shrink to 1/12.
    m[3] = 5.0, m[15] = 7.0;
    EXPECT_EQ(affine(m).forward(point3d{1, 1, 1}), (point3d{1, 1, 1}));

    matrix4 singular = identity_matrix4;
    singular[1] = singular[5] = singular[9] = 0.0;  // row 1 of the linear part is zero
    const affine flat(singular);
    // Caught by hand instead of with EXPECT_THROW so that the message can be compared. The matrix
    // is read again afterwards to show that the failed inversion left it unchanged.
    try {
        (void)flat.inverse();
        FAIL() << "no error";
    } catch (const geo_error& e) {
        EXPECT_STREQ(e.what(), "geo2::inverse matrix has zero determinant");
    }
    EXPECT_EQ(flat.get_matrix(), singular);

    EXPECT_EQ(unit.method_code(), 9624);
    EXPECT_EQ(unit.method_name(), "Affine Parametric");
    EXPECT_EQ(unit.type_code(), four_cc("affp"));
    EXPECT_EQ(unit.source_kind(), 0);

    // A general matrix and its inverse compose to the identity; the product applies B first.
    const matrix4 helmert =
        build_helmert_affine(point3d{1e6, 2e6, 3e6}, point3d{10, -20, 30}, point3d{1e-3, -2e-3, 3e-3}, 5e-4, 0);
    const matrix4 product = affine_product(affine_inverse(helmert), helmert);
    // Elements 12 to 14 are translations, worked out from terms around 1e6 m, so their rounding
    // error is far larger than that of the linear part, whose elements are near 0 or 1. Hence the
    // two tolerances.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(product[i], identity_matrix4[i], i >= 12 && i < 15 ? 1e-8 : 1e-15) << i;
    // The Helmert step runs first and the metre is added to its result. In the opposite order that
    // metre would itself be rotated and scaled, and the comparison would miss by far more than
    // 1e-8.
    const point3d via_product = affine(affine_product(translation_matrix({1, 0, 0}), helmert)).forward(station);
    const point3d stepwise = affine(helmert).forward(station);
    expect_near(via_product, point3d{stepwise.x + 1, stepwise.y, stepwise.z}, 1e-8, "product");
}

// Expected values from PROJ 9.1.1, computed once:
//   echo 3771793.968 140253.342 5124304.349 2000 | cct -d 6 +proj=helmert +x=-82.981 +y=-99.719
//     +z=-110.709 +rx=-0.5076 +ry=0.1503 +rz=0.3898 +s=-0.3143 +convention=<conv> [+exact]
//   ... | cct -d 6 +proj=helmert +x=-82.981 +y=-99.719 +z=-110.709
//   ... | cct -d 6 +proj=molobadekas +convention=coordinate_frame +x=-270.933 +y=115.599 +z=-360.226
//         +rx=-5.266 +ry=-1.238 +rz=2.381 +s=-5.109 +px=2464351.59 +py=-5783466.61 +pz=974809.81
//   ... | cct -d 6 +proj=helmert +x=100 +y=-50 +z=20 +rx=300 +ry=-200 +rz=500 +s=10
//         +convention=coordinate_frame +exact
TEST(TransformationMatrix, AgreesWithProjInEveryConvention)
{
    const point3d t{-82.981, -99.719, -110.709};
    const point3d r{-0.5076, 0.1503, 0.3898};
    const double s = -0.3143;
    struct row {
        const char* what;
        int convention;
        // 1 selects the linearised small-angle rotation and 0 the exact one, which matches PROJ's
        // +exact.
        int variant;
        point3d expected;
    };
    // The conventions differ in the sign of the rotations, so the mean of the first two rows shows
    // translation and scale alone: in x, 3771793.968 - 82.981 - 1.185 = 3771709.802, with the
    // rotation adding or taking 3.469 m. The exact rows differ from the linearised ones by at most
    // 0.034 mm, less than the 1e-4 tolerance, so they cannot tell the two apart; the large
    // rotations further down do that.
    const row rows[] = {
        {"position vector", position_vector, 1, {3771713.270425, 140173.317336, 5124188.935869}},
        {"coordinate frame", coordinate_frame, 1, {3771706.332625, 140133.840501, 5124195.122993}},
        {"position vector exact", position_vector, 0, {3771713.270417, 140173.317329, 5124188.935835}},
        {"coordinate frame exact", coordinate_frame, 0, {3771706.332593, 140133.840507, 5124195.122977}},
    };
    for (const row& c : rows) {
        const transformation_matrix m(t, r, s, metre, arcsec, ppm, c.convention, c.variant);
        const point3d out = run(m, station);
        expect_near(out, c.expected, 1e-4, c.what);
        // The operation's reverse step returns to the start.
        transformation_matrix copy(m);
        operation* op = copy.get_operation();
        ASSERT_NE(op, nullptr);
        const coordinate& back = op->apply_inverse(coordinate("", -1, kind_geocentric, out));
        // Doubles near 5e6 are spaced about 9e-10 apart, so 1e-9 m allows hardly more than one
        // rounding step.
        expect_near(back.position, station, 1e-9, c.what);
    }

    const transformation_matrix translations(t, metre);
    EXPECT_EQ(translations.method_code(), 1031);
    expect_near(run(translations, station), point3d{3771710.987, 140153.623, 5124193.640}, 1e-6, "translations");

    // The pivot goes between rotation and scale here, whereas the constructor without a pivot
    // takes the scale third.
    const transformation_matrix badekas(point3d{-270.933, 115.599, -360.226}, point3d{-5.266, -1.238, 2.381},
                                        point3d{2464351.59, -5783466.61, 974809.81}, -5.109, metre, arcsec, ppm,
                                        coordinate_frame, 1);
    EXPECT_EQ(badekas.method_name(), "Molodensky-Badekas Coordinate Frame");
    EXPECT_EQ(badekas.method_code(), 1034);
    expect_near(run(badekas, station), point3d{3771609.639989, 140217.647192, 5124066.309518}, 1e-4, "MB");

    // Large rotations tell the exact rotation from the linearised one (tens of metres apart).
    const transformation_matrix large(point3d{100, -50, 20}, point3d{300, -200, 500}, 10, metre, arcsec, ppm,
                                      coordinate_frame, 0);
    // 500 arc seconds is 0.0024 rad, and half its square times 6.4e6 m is already about 19 m, so a
    // linearised result would fail clearly.
    expect_near(run(large, station), point3d{3777245.381116, 138502.023911, 5120506.500394}, 1e-4, "exact");
}

// Expected values from PROJ 9.1.1:
//   echo 3771793.968 140253.342 5124304.349 2018.5 | cct -d 6 +proj=helmert +x=0.0127 +y=0.0065
//     +z=-0.0209 +rx=-0.00039 +ry=0.00080 +rz=-0.00114 +s=0.00195 +dx=-0.0029 +dy=-0.0002 +dz=-0.0006
//     +drx=0.00011 +dry=0.00019 +drz=-0.00007 +ds=0.00001 +t_epoch=1988.0 +convention=<conv>
TEST(TransformationMatrixEpoch, AgreesWithProjAtTheCoordinateEpoch)
{
    // Values hold at the reference epoch 1988.0 and the rates are per year. At 2018.5, 30.5 years
    // later, the x translation is 0.0127 - 0.0029 * 30.5 = -0.07575 m and the x rotation -0.00039
    // + 0.00011 * 30.5 = 0.002965 arc seconds.
    const point3d t{0.0127, 0.0065, -0.0209}, r{-0.00039, 0.00080, -0.00114};
    const point3d dt{-0.0029, -0.0002, -0.0006}, dr{0.00011, 0.00019, -0.00007};
    struct row {
        int convention;
        int code;
        point3d expected;
    };
    const row rows[] = {{position_vector, 1053, {3771794.066824, 140253.209169, 5124304.202774}},
                        {coordinate_frame, 1056, {3771793.734687, 140253.476264, 5124304.439937}}};
    for (const row& c : rows) {
        const transformation_matrix_epoch m(1, 1988.0, 2018.5, t, r, 0.00195, dt, dr, 0.00001, metre, arcsec, ppm,
                                            c.convention, 1);
        EXPECT_TRUE(m.is_time_dependent());
        EXPECT_EQ(m.method_code(), c.code);
        EXPECT_DOUBLE_EQ(m.effective_epoch, 2018.5);
        expect_near(run(m, station), c.expected, 1e-4, std::to_string(c.code));
    }
}

TEST(TransformationMatrixEpoch, EpochTypesChooseTheParametersAndTheMethod)
{
    const point3d t{1, 2, 3}, r{0.1, 0.2, 0.3}, dt{0.01, 0.02, 0.03}, dr{0.001, 0.002, 0.003};
    // Time-specific: the reference values whatever the rates.
    const transformation_matrix_epoch specific(3, 2010.0, 2020.0, t, r, 0.5, dt, dr, 0.1, metre, arcsec, ppm,
                                               position_vector, 1);
    EXPECT_EQ(specific.get_translation(), t);
    // Type 3 stays at its reference epoch: the 2020.0 passed in has no effect on the parameters.
    EXPECT_DOUBLE_EQ(specific.effective_epoch, 2010.0);
    EXPECT_EQ(specific.method_code(), 1065);

    // At today's date.
    const transformation_matrix_epoch today(2, 2010.0, 0.0, t, r, 0.5, dt, dr, 0.1, metre, arcsec, ppm,
                                            coordinate_frame, 1);
    const double years = decimal_year_today() - 2010.0;
    EXPECT_NEAR(today.get_translation().x, 1 + 0.01 * years, 1e-9);
    EXPECT_EQ(today.method_code(), 1056);

    // Type 1 without a coordinate epoch and type 2 without t0 are plain matrices.
    const transformation_matrix_epoch no_epoch(1, 2010.0, 0.0, t, r, 0.5, dt, dr, 0.1, metre, arcsec, ppm,
                                               coordinate_frame, 1);
    // An epoch of 0.0 counts as not given. Without it the rates cannot be applied, so the method
    // falls back from the time-dependent code 1056 to the plain 1032.
    EXPECT_EQ(no_epoch.method_code(), 1032);
    EXPECT_EQ(no_epoch.method_name(), "Coordinate Frame");
    const transformation_matrix_epoch no_reference(2, 0.0, 0.0, t, r, 0.5, dt, dr, 0.1, metre, arcsec, ppm,
                                                   position_vector, 1);
    EXPECT_EQ(no_reference.get_translation(), t);
    EXPECT_EQ(no_reference.method_code(), 1033);

    // Molodensky-Badekas with epochs: code 0, the convention's name.
    const transformation_matrix_epoch badekas(1, 2010.0, 2015.0, t, r, point3d{1e6, 0, 0}, 0.5, dt, dr, 0.1, metre,
                                              arcsec, ppm, position_vector, 1);
    EXPECT_EQ(badekas.method_code(), 0);
    EXPECT_EQ(badekas.method_name(), "Position Vector");

    // swap_direction negates rates and reference values too.
    transformation_matrix_epoch swapped(1, 2010.0, 2015.0, t, r, 0.5, dt, dr, 0.1, metre, arcsec, ppm, coordinate_frame,
                                        1);
    // The current parameters are derived from reference values and rates, so both must change
    // sign. If just the current ones did, the next change of epoch would bring back the old
    // direction.
    swapped.swap_direction();
    EXPECT_EQ(swapped.translation_rate, (point3d{-0.01, -0.02, -0.03}));
    EXPECT_EQ(swapped.reference_rotation, (point3d{-0.1, -0.2, -0.3}));
    EXPECT_DOUBLE_EQ(swapped.scale_rate, -0.1);

    // Decimal years: day 0 of a leap year.
    EXPECT_DOUBLE_EQ(decimal_year(2024, 0), 2024 + 0.5 / 366);
}

TEST(TransformationMatrixEpoch, ChangingTheEpochRebuildsTheOperation)
{
    // The only non-zero parameter is an x rate of 1 m per year, so the offset in metres equals the
    // years since 2000.
    transformation_matrix_epoch m(1, 2000.0, 2000.0, point3d{}, point3d{}, 0.0, point3d{1, 0, 0}, point3d{}, 0.0, metre,
                                  arcsec, ppm, coordinate_frame, 1);
    // At t0 nothing moves: an identity.
    const coordinate at_origin = m.get_operation()->apply_forward(coordinate("", -1, kind_geocentric, station));
    EXPECT_EQ(at_origin.position, station);
    m.set_epochs(1, 2000.0, 2010.0);
    // The operation is fetched again after set_epochs instead of keeping an earlier pointer,
    // because the change replaces it. Ten years at 1 m per year give +10 m.
    const coordinate later = m.get_operation()->apply_forward(coordinate("", -1, kind_geocentric, station));
    EXPECT_NEAR(later.position.x, station.x + 10.0, 1e-9);
}

TEST(TransformationMatrix, MethodsIdentityAndReset)
{
    const transformation_matrix empty;
    EXPECT_TRUE(empty.is_identity());
    EXPECT_EQ(empty.create_transform()->type_code(), four_cc("iden"));
    EXPECT_EQ(empty.method_name(), "Identity");
    EXPECT_EQ(empty.get_parameter_11(), kind_geocentric);
    EXPECT_EQ(empty.get_method_kind(), transformation_method_matrix);
    EXPECT_EQ(empty.operation_type(), operation_transformation_matrix);

    // The pivot alone is no transformation.
    const transformation_matrix pivot_only(point3d{}, point3d{}, point3d{1, 2, 3}, 0.0, metre, arcsec, ppm, 0, 1);
    EXPECT_TRUE(pivot_only.is_identity());
    // Zero is judged with a tolerance: a rotation of 1e-15 arc seconds still counts as a
    // transformation, while 1e-17 in the next line does not.
    EXPECT_FALSE(transformation_matrix(point3d{}, point3d{0, 0, 1e-15}, 0, metre, arcsec, ppm, 0, 1).is_identity());
    EXPECT_TRUE(transformation_matrix(point3d{}, point3d{0, 0, 1e-17}, 0, metre, arcsec, ppm, 0, 1).is_identity());

    struct row {
        int variant;
        int convention;
        const char* name;
        int code;
    };
    // The variant set here picks the method, and the convention refines it for variant 2. Variant
    // 11 is named Coordinate Frame even though convention 1 is passed, and the unlisted 7 keeps
    // working but reports code -1.
    const row rows[] = {{2, 1, "Position Vector", 1033},
                        {2, 0, "Coordinate Frame", 1032},
                        {3, 1, "Molodensky-Badekas Position Vector", 1061},
                        {11, 1, "Coordinate Frame", 1032},
                        {7, 0, "unknown transformation", -1}};
    for (const row& c : rows) {
        transformation_matrix m(point3d{1, 1, 1}, point3d{}, 0, metre, arcsec, ppm, c.convention, 1);
        m.set_variant(c.variant, false);
        EXPECT_EQ(m.method_name(), c.name) << c.variant;
        EXPECT_EQ(m.method_code(), c.code) << c.variant;
    }

    transformation_matrix m(point3d{1, 2, 3}, point3d{4, 5, 6}, point3d{7, 8, 9}, 10, metre, arcsec, ppm, 1, 2);
    // Clears the method variant, translation, rotation and scale, but keeps the pivot, the
    // rotation convention and the matrix variant. The result is still an identity because a pivot
    // has no effect without rotation or scale.
    m.reset();
    EXPECT_EQ(m.get_variant(), 0);
    EXPECT_TRUE(m.is_identity());
    EXPECT_EQ(m.get_pivot(), (point3d{7, 8, 9}));
    EXPECT_EQ(m.rotation_conv(), 1);
    EXPECT_EQ(m.matrix_variant(), 2);
}

TEST(TransformationMatrix, UnitChangesKeepThePhysicalValues)
{
    transformation_matrix m(point3d{1, 2, 3}, point3d{1, 0, 0}, point3d{10, 0, 0}, 2.0, metre, arcsec, ppm, 0, 1);
    const point3d before = run(m, station);
    m.set_linear_unit(unit_of_measure::millimeter());
    // Translation and pivot are both lengths and must be converted together, 1 m to 1000 and 10 m
    // to 10000; otherwise the rotation centre would move. Setting the same unit again must not
    // multiply a second time.
    EXPECT_EQ(m.get_translation(), (point3d{1000, 2000, 3000}));
    EXPECT_EQ(m.get_pivot(), (point3d{10000, 0, 0}));
    m.set_linear_unit(unit_of_measure::millimeter());
    EXPECT_EQ(m.get_translation(), (point3d{1000, 2000, 3000}));
    m.set_angle_unit(unit_of_measure::radian());
    m.set_scale_unit("unity", 1.0);
    expect_near(run(m, station), before, 1e-9, "after unit changes");

    // A negative arc-second factor: positive factor, position-vector rotations, same transform.
    transformation_matrix n(point3d{}, point3d{1, 2, 3}, 0.0, metre, arcsec, ppm, coordinate_frame, 1);
    const point3d cf = run(n, station);
    // Coordinate-frame rotations (1, 2, 3) equal position-vector rotations (-1, -2, -3). The sign
    // therefore moves from the factor into the convention, and the station must land where it did
    // before.
    n.set_angle_unit("arcsecond", -arcsec.factor);
    EXPECT_DOUBLE_EQ(n.get_angle_unit().factor, arcsec.factor);
    EXPECT_EQ(n.rotation_conv(), position_vector);
    expect_near(run(n, station), cf, 1e-9, "negative factor");
    // Given to a constructor, the negative factor marks position-vector input.
    unit_of_measure negative = arcsec;
    negative.factor = -arcsec.factor;
    // The sign of the factor overrides the coordinate_frame argument, and the stored factor is
    // made positive.
    const transformation_matrix pv(point3d{}, point3d{1, 2, 3}, 0.0, metre, negative, ppm, coordinate_frame, 1);
    EXPECT_EQ(pv.rotation_conv(), position_vector);
    EXPECT_DOUBLE_EQ(pv.get_angle_unit().factor, arcsec.factor);
}

TEST(TransformationMatrix, SwappingInvertsTheParameters)
{
    // 1 ppm, translation (100, 0, 0) m.
    transformation_matrix m(point3d{100, 0, 0}, point3d{}, 1.0, metre, arcsec, ppm, 0, 1);
    m.swap_direction();
    // Solving x' = (1 + s)x + t for x gives a scale of 1/(1 + s) and a translation of -t/(1 + s).
    // With s = 1e-6 the scale difference becomes -0.999999 ppm and the translation -99.9999 m, not
    // simply -1 and -100.
    EXPECT_NEAR(m.get_scale_difference(), -1.0 / (1.0 + 1e-6), 1e-12);
    EXPECT_NEAR(m.get_translation().x, -100.0 / (1.0 + 1e-6), 1e-9);
    EXPECT_EQ(m.get_translation().y, 0.0);

    const point3d t{-82.981, -99.719, -110.709}, r{-0.5076, 0.1503, 0.3898};
    for (int variant : {0, 1, 2}) {
        for (int conv : {0, 1}) {
            transformation_matrix h(t, r, -0.3143, metre, arcsec, ppm, conv, variant);
            const point3d out = run(h, station);
            transformation_matrix back(h);
            back.swap_direction();
            // The inverted parameters come back to the start within 1 mm (the parameter
            // inversion is first order in the rotations).
            expect_near(run(back, out), station, 1e-3, "variant " + std::to_string(variant));
            back.swap_direction();
            // Twice inverted: the translation differs by terms of order r^2 * t (1e-9 m here).
            expect_near(back.get_translation(), t, 1e-8, "twice");
            expect_near(back.get_rotation(), r, 1e-9, "twice");
            EXPECT_NEAR(back.get_scale_difference(), -0.3143, 1e-9);
        }
    }
    // Molodensky-Badekas moves the pivot.
    transformation_matrix mb(point3d{1, 2, 3}, point3d{4, 5, 6}, point3d{10, 20, 30}, 7, metre, arcsec, ppm, 0, 1);
    mb.swap_direction();
    // The forward step carries the pivot to pivot plus translation, so the way back turns about
    // (10 + 1, 20 + 2, 30 + 3). With the centre moved, the other parameters are just negated,
    // without the division by 1 + s used when there is no pivot.
    EXPECT_EQ(mb.get_pivot(), (point3d{11, 22, 33}));
    EXPECT_EQ(mb.get_translation(), (point3d{-1, -2, -3}));
    EXPECT_EQ(mb.get_rotation(), (point3d{-4, -5, -6}));
    EXPECT_EQ(mb.get_scale_difference(), -7);
}

TEST(TransformationMatrix, OperationWithoutTransformRefusesPoints)
{
    transformation_matrix_operation op(nullptr);
    projection_operation projection(nullptr);
    // Each direction names itself in the refusal.
    const auto refusal = [](operation& o, bool inverse) {
        // Returns the refusal's text so that its wording can be checked for each direction. If
        // nothing is thrown, the fallback string contains neither phrase, and the search in the
        // loop below fails the test.
        try {
            const coordinate c("", -1, kind_geocentric, station);
            (void)(inverse ? o.apply_inverse(c) : o.apply_forward(c));
        } catch (const invalid_transformation& e) {
            return e.text();
        }
        return std::string("no refusal");
    };
    for (operation* o : {static_cast<operation*>(&op), static_cast<operation*>(&projection)}) {
        EXPECT_NE(refusal(*o, false).find("forward direction"), std::string::npos) << o->type();
        EXPECT_NE(refusal(*o, true).find("inverse direction"), std::string::npos) << o->type();
    }
    transformation_matrix_operation shift(std::make_unique<affine>(translation_matrix({1, 0, 0})));
    const std::unique_ptr<operation> copy = shift.clone();
    // The clone must carry a transform of its own kind, otherwise it would refuse the point like
    // the empty operations above.
    EXPECT_EQ(copy->apply_forward(coordinate("", -1, kind_geocentric, station)).position.x, station.x + 1);
    EXPECT_EQ(copy->type(), operation_transformation_matrix);
}

}  // namespace helmert_tests
