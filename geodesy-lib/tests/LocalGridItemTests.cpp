/*
 * Exercises the local grid definition through a small concrete subclass, first its defaults and
 * texts, then its setters, then the values derived when a method is set. Most setters are called
 * with a last argument of false, which leaves the update counter alone, so a counter that moves
 * points to the one call under test. Within a test the same object carries its state from step to
 * step, so the order of the calls matters.
 */
#include "geodesy-lib/definitions/LocalGridItem.h"

#include <gtest/gtest.h>

#include <numbers>

namespace local_grid_item_tests {

using namespace Zel::geo2;

namespace {

// Replaces the refresh with a counter, so a test can see whether a setter asked for one without
// anything else changing.
class counting_grid : public local_grid_item {
public:
    void update() override { ++updates; }
    int updates = 0;
};

constexpr double half_pi = std::numbers::pi / 2.0;

}  // namespace

TEST(LocalGridItem, DefaultsTextsAndPresence)
{
    counting_grid g;
    EXPECT_EQ(g.parameter_count(), 50);
    for (const int id : {8, 9, 20, 21})
        EXPECT_TRUE(g.is_present(id)) << id;
    EXPECT_FALSE(g.is_present(10));
    EXPECT_FALSE(g.is_present(local_grid_parameter_height_offset));
    EXPECT_EQ(g.get_parameter_text(6), "unknown parameter");
    EXPECT_EQ(g.get_parameter_text(50), "unknown parameter");
    EXPECT_EQ(g.get_parameter_text(local_grid_parameter_local_scale_x), "1.000000000000000");
    EXPECT_EQ(g.get_parameter_text(local_grid_parameter_local_angle_1), "0.0000000000");
    // The first scale, 1.23456789, is rounded to 1.2346 only in the text of id 38; id 40 still
    // returns the full value.
    g.set_scale_pair({1.23456789, 2.0}, false);
    EXPECT_EQ(g.get_parameter_text(38), "1.2346");  // a scale, yet 4 decimals
    EXPECT_EQ(g.get_parameter(40), 1.23456789);
    struct method_text {
        int method;
        const char* text;
    };
    // Method 5 has no text of its own and shows the fallback. It comes last on purpose: the check
    // after the loop relies on 5 being stored.
    for (const method_text m :
         {method_text{1, "ONE POINT"}, {2, "TWO POINTS"}, {11, "P6 RIGHT"}, {12, "P6 LEFT"}, {5, "default"}}) {
        g.set_parameter_49(m.method, false);
        EXPECT_EQ(g.get_parameter_text(49), m.text);
    }
    // Id 49 does not take text, so the stored method stays 5 rather than becoming 1.
    g.set_parameter_text(49, "1", false);
    EXPECT_EQ(g.get_parameter_49(), 5);
    EXPECT_EQ(g.updates, 0);
}

TEST(LocalGridItem, SettersAndDerivedValues)
{
    counting_grid g;
    g.set_parameter(16, 2.0, false);
    EXPECT_EQ(g.get_local_scales().x, 2.0);
    EXPECT_EQ(g.get_local_scales().y, 2.0);
    EXPECT_EQ(g.get_local_scales().z, 1.0);
    EXPECT_DOUBLE_EQ(g.get_parameter(16), 2.0);

    // The first angle of the pair runs a quarter turn ahead of the rotation: 0.1 is held as about
    // 1.6708, and id 19 gives back 0.1.
    g.set_local_rotation(0.1, false);
    EXPECT_DOUBLE_EQ(g.get_local_angles().first, 0.1 + half_pi);
    EXPECT_DOUBLE_EQ(g.get_parameter(19), 0.1);

    // The offset goes entirely into the local height. Ids 10 and 22 become present with it, while
    // id 41 stays absent.
    g.set_height_offset(5.0, false);
    EXPECT_EQ(g.get_local_point().z, 5.0);
    EXPECT_EQ(g.get_global_point().z, 0.0);
    EXPECT_FALSE(g.is_present(41));
    EXPECT_TRUE(g.is_present(10));
    EXPECT_TRUE(g.is_present(22));

    // A scale of zero is replaced by 1, so the 2.0 set earlier does not survive either.
    g.set_local_scales(point3d{0.0, 0.0, 0.0}, false);
    EXPECT_EQ(g.get_local_scales().x, 1.0);
    EXPECT_EQ(g.get_local_scales().y, 1.0);

    // Angular and scale ids refresh; a point does not.
    g.set_parameter(local_grid_parameter_global_x, 10.0, true);
    EXPECT_EQ(g.updates, 0);
    // The whole 0.2 goes to the global rotation and the local one, 0.1 until now, is cleared.
    g.set_parameter(local_grid_parameter_rotation, 0.2, true);
    EXPECT_EQ(g.updates, 1);
    EXPECT_DOUBLE_EQ(g.get_rotation(), 0.2);
    EXPECT_DOUBLE_EQ(g.get_global_rotation(), 0.2);
    EXPECT_EQ(g.get_local_rotation(), 0.0);
    // Text that is no number leaves the scale at 1 and still counts as a refresh.
    g.set_parameter_text(local_grid_parameter_scale_x, "oops", true);
    EXPECT_EQ(g.get_scales().x, 1.0);
    EXPECT_EQ(g.updates, 2);
}

TEST(LocalGridItem, MethodsDeriveScaleRotationAndHeightOffset)
{
    counting_grid two;
    // The first pair of points is 100 apart and the second 50, giving scale 100 / 50 = 2. The
    // direction turns from the y axis to the x axis, a quarter turn. Heights rise by 10 against 5,
    // so the z scale is 2, and the first points differ by 5 - 0 = 5 in height.
    two.set_point_parameters_8_10({0, 0, 0}, false);
    two.set_point_parameters_11_13({0, 100, 10}, false);
    two.set_point_parameters_20_22({1000, 2000, 5}, false);
    two.set_point_parameters_23_25({1050, 2000, 10}, false);
    two.set_method(local_grid_two_points);
    EXPECT_EQ(two.get_parameter_49(), 2);
    EXPECT_DOUBLE_EQ(two.get_scales().x, 2.0);
    EXPECT_DOUBLE_EQ(two.get_rotation(), half_pi);
    EXPECT_DOUBLE_EQ(two.get_scales().z, 2.0);
    EXPECT_DOUBLE_EQ(two.get_height_offset(), 5.0);
    EXPECT_EQ(two.updates, 1);

    // Points that coincide give scale 1 and no rotation.
    counting_grid same;
    // A separation of 0.00005 already counts as coincident, so the test is a tolerance and not a
    // comparison with exact zero.
    same.set_point_parameters_11_13({0.00005, 0, 0}, false);
    same.set_point_parameters_23_25({10, 10, 0}, false);
    same.set_method(local_grid_two_points);
    EXPECT_EQ(same.get_scales().x, 1.0);
    EXPECT_EQ(same.get_rotation(), 0.0);

    counting_grid one;
    // One point takes the ratios of the stored scales, 2 / 2 = 1 in x and 4 / 2 = 2 in y, and the
    // height offset 7 - 2 = 5.
    one.set_local_scales(point3d{2.0, 4.0, 1.0}, false);
    one.set_global_scales(point3d{2.0, 2.0, 1.0}, false);
    one.set_global_angles({0.3 + half_pi, 0.3}, false);
    one.set_point_parameters_8_10({0, 0, 2}, false);
    one.set_point_parameters_20_22({0, 0, 7}, false);
    one.set_method(local_grid_one_point);
    EXPECT_EQ(one.get_scales().x, 1.0);
    EXPECT_EQ(one.get_scales().y, 2.0);
    EXPECT_DOUBLE_EQ(one.get_rotation(), 0.3);
    EXPECT_EQ(one.get_height_offset(), 5.0);
    // Method 0 keeps the stored method, recomputes and updates.
    one.set_global_angles({0.5 + half_pi, 0.5}, false);
    one.set_method(0);
    EXPECT_EQ(one.get_parameter_49(), 1);
    EXPECT_DOUBLE_EQ(one.get_rotation(), 0.5);
    EXPECT_EQ(one.updates, 2);

    counting_grid copy;
    copy = one;
    EXPECT_TRUE(copy == one);
    // The extra length takes part in the comparison, so changing it alone makes the items unequal.
    copy.set_extra_length(1.0, false);
    EXPECT_TRUE(copy != one);
}

}  // namespace local_grid_item_tests
