/*
 * Exercises the transformation parameter item and the definition that holds it. An item is driven
 * through its setters, whose last argument asks for notification, and read back through getters,
 * presence flags and text. A definition takes over a heap-allocated transformation, passes item
 * indices down to it, and builds its operation on request from the names held at that time.
 * Swapping direction has to move names, indices, ellipsoids and parameter signs together, so a
 * second swap must restore the start.
 */
#include "geodesy-lib/definitions/Transformation.h"
#include "geodesy-lib/operations/Affine.h"
#include "geodesy-lib/operations/TransformationMatrix.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Zel::geo2;

namespace {

// Counts update() calls.
class counting_item : public transformation_item {
public:
    using transformation_item::transformation_item;
    void update() override { ++updates; }
    int updates = 0;
};

}  // namespace

TEST(TransformationItem, ScaleOffsetsAndPresence)
{
    // A scale of 0 has no inverse, so the constructor takes 1 instead and leaves the scale marked
    // as absent. The offsets stay present.
    const transformation_item zero_scale(transformation_method_matrix, kind_geocentric, 1, 2, 3, 0.0);
    EXPECT_EQ(zero_scale.get_scale(), 1.0);
    EXPECT_EQ(zero_scale.get_inverse_scale(), 1.0);
    EXPECT_FALSE(zero_scale.is_present(transformation_parameter_scale));
    EXPECT_TRUE(zero_scale.is_present(transformation_parameter_offset_3));

    transformation_item item;
    item.set_scale(2.0, false);
    EXPECT_EQ(item.get_inverse_scale(), 0.5);
    // Unlike the constructor, the setter ignores a zero: the earlier 2.0 stays.
    item.set_scale(0.0, false);
    EXPECT_EQ(item.get_scale(), 2.0);

    counting_item counted;
    // Setting one offset marks the three of them present, because they form one vector. Even with
    // the notify flag true no update() follows here, while the ellipsoid setter below triggers
    // one.
    counted.set_parameter(transformation_parameter_offset_2, 5.0, true);
    EXPECT_TRUE(counted.is_present(transformation_parameter_offset_1));
    EXPECT_TRUE(counted.is_present(transformation_parameter_offset_2));
    EXPECT_TRUE(counted.is_present(transformation_parameter_offset_3));
    EXPECT_EQ(counted.get_parameter(transformation_parameter_offset_2), 5.0);
    EXPECT_EQ(counted.updates, 0);
    counted.set_source_ellipsoid(datum_ellipsoid::wgs_84(), true);
    EXPECT_EQ(counted.updates, 1);

    EXPECT_EQ(item.get_parameter_text(7), "unknown parameter");
    EXPECT_TRUE(item.is_present(transformation_parameter_source_ellipsoid));
    // Text input is parsed into the numeric field, so "4113" reads back as the integer 4113. The
    // variant does not take its text: "3" leaves it at 0.
    item.set_parameter_text(transformation_parameter_coordinate_kind, "4113", false);
    EXPECT_EQ(item.get_parameter_11(), 4113);
    item.set_parameter_text(transformation_parameter_variant, "3", false);
    EXPECT_EQ(item.get_variant(), 0);
    item.set_parameter_text(transformation_parameter_offset_3, "12.5", false);
    EXPECT_EQ(item.get_parameter_text(transformation_parameter_offset_3), "12.5000");
    EXPECT_EQ(item.value_kind(transformation_parameter_offset_1), parameter_kind_angular);
    EXPECT_EQ(item.value_kind(transformation_parameter_offset_3), parameter_kind_linear);

    transformation_item copy;
    copy = zero_scale;
    EXPECT_EQ(copy, zero_scale);
    // Equality covers the extra length too, so an item that differs in nothing else compares
    // unequal.
    copy.set_extra_length(1.0, false);
    EXPECT_NE(copy, zero_scale);
}

TEST(TransformationItem, ResetUnitsFollowsTheUnitBitsOfTheKind)
{
    struct row {
        int kind;
        double linear;
        double angle;
    };
    const double degree = unit_of_measure::degree().factor;
    // The loop presets 0.5 and radian, so 0.5 in the second column means the linear unit was left
    // alone. An angle of 1.0 equals the preset and shows only that no other angular unit came in.
    // For example 0x212 keeps 0.5 but switches to degrees, while 0x112 changes neither.
    const row rows[] = {{0x1011, 1.0, 1.0},          {0x1200, 0.5, 1.0}, {0x212, 0.5, degree},
                        {0x2014, 0.3048, 1.0},       {0x112, 0.5, 1.0},  {0x400, 0.5, unit_of_measure::grad().factor},
                        {0x4014, 1200.0 / 3937, 1.0}};
    for (const row& c : rows) {
        transformation_item item(0, c.kind, 0, 0, 0, 1);
        item.set_linear_unit("half", 0.5);
        item.set_angle_unit(unit_of_measure::radian());
        item.reset_units();
        EXPECT_NEAR(item.get_linear_unit().factor, c.linear, 1e-15) << c.kind;
        EXPECT_NEAR(item.get_angle_unit().factor, c.angle, 1e-15) << c.kind;
    }
}

TEST(TransformationDefinition, NamesIndicesOwnershipAndSwap)
{
    transformation_definition def;
    def.set_item_names("A", "B");
    EXPECT_EQ(def.name(), "A to B");
    // An empty source name leaves the composed name as it was; an empty target name clears it.
    def.set_item_names("", "B");
    EXPECT_EQ(def.name(), "A to B");
    def.set_item_names("A", "");
    EXPECT_EQ(def.name(), "");

    EXPECT_EQ(def.get_operation(), nullptr);
    auto* matrix = new transformation_matrix(point3d{1, 0, 0}, unit_of_measure::meter());
    def.set_transformation(matrix, false);  // owned from here on (the sanitizer build checks the release)
    EXPECT_EQ(def.get_transformation(), matrix);
    // Handing over the pointer already held must not delete it, or the next line would return a
    // dangling address.
    def.set_transformation(matrix, false);
    EXPECT_EQ(def.get_transformation(), matrix);
    def.set_item_indices(3, 4);
    EXPECT_EQ(matrix->source_item.index(), 3);
    // The operation is built lazily: built_operation() only reports, get_operation() creates and
    // keeps it. The names are set before that call because the operation carries them.
    EXPECT_EQ(def.built_operation(), nullptr);
    def.set_item_names("ED50", "WGS 84");
    operation* op = def.get_operation();
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(def.built_operation(), op);
    EXPECT_EQ(op->source().name, "ED50");
    EXPECT_EQ(op->target().name, "WGS 84");

    // The copy gets its own transformation object; sharing the pointer would have two definitions
    // release it.
    const transformation_definition copy(def);
    ASSERT_NE(copy.get_transformation(), nullptr);
    EXPECT_NE(copy.get_transformation(), matrix);

    matrix->set_source_ellipsoid(datum_ellipsoid::international_1924(), false);
    // The swap reaches into the held transformation: index 4 becomes the source, the ellipsoid set
    // as source becomes the target, and the x translation goes from 1 to -1.
    def.swap_direction();
    EXPECT_EQ(def.source_item.name(), "WGS 84");
    EXPECT_EQ(matrix->source_item.index(), 4);
    EXPECT_EQ(matrix->get_target_ellipsoid().name(), datum_ellipsoid::international_1924().name());
    EXPECT_EQ(matrix->get_translation().x, -1.0);
    def.swap_direction();
    EXPECT_EQ(matrix->get_source_ellipsoid().name(), datum_ellipsoid::international_1924().name());
    EXPECT_EQ(matrix->source_item.index(), 3);

    EXPECT_FALSE(def.has_status_11());
    matrix->set_status(11);
    EXPECT_TRUE(def.has_status_11());
}
