/*
 * Checks how a projection item stores its parameters by id, tracks which of them are present and
 * decides when a change calls for an update. A derived item replaces update with counters, which
 * makes each recomputation visible. Setters store the value, mark its id as present and, if asked
 * to refresh, pass the id on to refresh, where needs_refresh decides whether update runs. Other
 * tests cover the conversion to and from text, the defaults for unusable values, and equality and
 * assignment.
 */
#include "geodesy-lib/definitions/ProjectionItem.h"

#include <gtest/gtest.h>

#include <numbers>
#include <stdexcept>

using namespace Zel::geo2;

namespace {

// A projection item that counts its updates and the ids it was refreshed with.
class counting_projection : public projection_item {
public:
    using projection_item::projection_item;
    // Only counts and does not call the base version, so no derived values are recomputed in these
    // tests.
    void update() override
    {
        ++updates;
        ++all_updates;
    }
    // Records the id before delegating, so it is known even when the base class decides that no
    // update is needed.
    void refresh(int id) override
    {
        last_refresh = id;
        projection_item::refresh(id);
    }
    bool needs_refresh(int id) const override
    {
        return only_12 ? id == projection_parameter_standard_parallel_1 : projection_item::needs_refresh(id);
    }
    // Shared by all items because assigning one item to another also copies the per-object
    // counter, which would hide an update made during the assignment.
    static inline int all_updates = 0;
    int updates = 0;
    int last_refresh = -1;
    bool only_12 = false;
};

}  // namespace

TEST(ParameterItem, PresenceAndRefreshRules)
{
    counting_projection item;
    EXPECT_EQ(item.parameter_count(), 28);
    // Valid ids run from 0 to 27. Ids outside that range are reported as absent, and refreshing
    // them does nothing.
    for (const int id : {-1, 28, 100}) {
        EXPECT_FALSE(item.is_present(id));
        item.refresh(id);
    }
    EXPECT_EQ(item.updates, 0);

    // A setter with refresh false never updates, even for the ellipsoid.
    item.set_ellipsoid(datum_ellipsoid(), false);
    EXPECT_EQ(item.updates, 0);
    EXPECT_TRUE(item.is_present(projection_parameter_ellipsoid));
    item.set_ellipsoid(datum_ellipsoid(), true);
    EXPECT_EQ(item.updates, 1);
    item.set_origin({0.1, 0.2}, true);
    EXPECT_EQ(item.updates, 1);  // only the ellipsoid needs a refresh

    item.only_12 = true;
    item.mark_present_and_refresh(12, 13, 14, true);
    // Id 14 was the last one refreshed, yet the counter rises by just one, because needs_refresh
    // now accepts a single id.
    EXPECT_EQ(item.last_refresh, 14);
    EXPECT_EQ(item.updates, 2);
    EXPECT_TRUE(item.is_present(13));

    // A parameter count of -1 makes the base constructor throw, so none of the member functions
    // below ever runs.
    struct negative : parameter_item<int> {
        negative() : parameter_item<int>(-1) {}
        double get_parameter(int) const override { return 0; }
        void set_parameter(int, double, bool) override {}
        void set_parameter_text(int, const std::string&, bool) override {}
        std::string get_parameter_text(int) const override { return {}; }
        int value_kind(int) const override { return 0; }
        void update() override {}
        bool needs_refresh(int) const override { return false; }
    };
    EXPECT_THROW(negative(), std::length_error);
}

TEST(ParameterItem, TextRules)
{
    counting_projection item;
    // Text that is not a number is stored as 0 and still marks the parameter as present.
    item.set_parameter_text(projection_parameter_azimuth, "abc", false);
    EXPECT_EQ(item.get_azimuth(), 0.0);
    EXPECT_TRUE(item.is_present(projection_parameter_azimuth));
    item.set_parameter_text(projection_parameter_false_easting, " 500000.5 ", false);
    EXPECT_EQ(item.get_false_origin().first, 500000.5);
    item.set_parameter(projection_parameter_scale_factor, 0.5, false);
    // For a scale factor the fallback is 1 rather than 0, and it replaces the 0.5 set before.
    item.set_parameter_text(projection_parameter_scale_factor, "x", false);
    EXPECT_EQ(item.get_scale_factor(), 1.0);

    // Ids 0 to 5 hold the descriptive entries: 0 is the name and 1 the status, which is parsed as
    // an integer.
    item.set_parameter_text(0, "my projection", false);
    item.set_parameter_text(1, "3", false);
    item.set_parameter_text(2, "ZEL", false);
    item.set_parameter_text(3, "42", false);
    item.set_parameter_text(4, "EPSG", false);
    item.set_parameter_text(5, "9807", false);
    EXPECT_EQ(item.name(), "my projection");
    EXPECT_EQ(item.status(), 3);
    EXPECT_EQ(item.get_parameter_text(3), "42");
    EXPECT_TRUE(item.is_present(2));
    EXPECT_TRUE(item.is_present(5));
    EXPECT_EQ(item.get_parameter_text(4), "EPSG");

    const double before = item.get_linear_unit().factor;
    // A unit factor of 0 is ignored and the previous factor stays.
    item.set_parameter_text(projection_parameter_linear_unit_factor, "0", false);
    EXPECT_EQ(item.get_linear_unit().factor, before);
    item.set_parameter_text(projection_parameter_linear_unit_name, "foot", false);
    item.set_parameter_text(projection_parameter_linear_unit_factor, "0.3048", false);
    EXPECT_EQ(item.get_parameter_text(projection_parameter_linear_unit_name), "foot");
    EXPECT_EQ(item.get_parameter_text(projection_parameter_linear_unit_factor), "0.304800000000000");

    // The ellipsoid, variant and orientation are not set from text.
    item.set_parameter_text(projection_parameter_variant, "2", false);
    EXPECT_EQ(item.get_variant(), 0);
}

TEST(ProjectionItem, ParameterTextsAndKinds)
{
    counting_projection item;
    // The number of decimals depends on the kind of parameter: 15 for scales, 4 for lengths and 16
    // for angles.
    EXPECT_EQ(item.get_parameter_text(projection_parameter_scale_factor), "1.000000000000000");
    EXPECT_EQ(item.get_parameter_text(projection_parameter_false_easting), "0.0000");
    EXPECT_EQ(item.get_parameter_text(projection_parameter_latitude_of_origin), "0.0000000000000000");
    EXPECT_EQ(item.get_parameter_text(projection_parameter_ellipsoid), "WGS 84");
    // An orientation without a text of its own reads as "default".
    item.set_orientation(5, false);
    EXPECT_EQ(item.get_parameter_text(projection_parameter_orientation), "default");
    item.set_orientation(2, false);
    EXPECT_EQ(item.get_parameter_text(projection_parameter_orientation), "W S");
    // Variants read as letters, so 3 gives "C".
    item.set_variant(3, false);
    EXPECT_EQ(item.get_parameter_text(projection_parameter_variant), "C");
    EXPECT_EQ(item.get_parameter_text(28), "unknown parameter");
    EXPECT_EQ(item.get_parameter_text(-1), "unknown parameter");
    EXPECT_TRUE(item.is_angular(projection_parameter_zone_width));
    EXPECT_TRUE(item.is_linear(projection_parameter_accuracy));
    EXPECT_TRUE(item.is_scale(projection_parameter_scale_factor));
    EXPECT_FALSE(item.is_time(projection_parameter_scale_factor));
    EXPECT_FALSE(item.is_extended(projection_parameter_variant));

    // set_variant with the stored value does not update.
    item.set_variant(3, true);
    EXPECT_EQ(item.updates, 0);
}

TEST(ProjectionItem, ScalesOriginsAndEquality)
{
    counting_projection item;
    // A scale of 0 is replaced by 1 and does not count as present.
    item.set_parameter(projection_parameter_scale_factor, 0.0, true);
    EXPECT_EQ(item.get_scale_factor(), 1.0);
    EXPECT_FALSE(item.is_present(projection_parameter_scale_factor));
    // The origin is stored as one pair, longitude first, so setting the latitude marks both ids as
    // present and leaves the longitude at 0.
    item.set_parameter(projection_parameter_latitude_of_origin, 0.5, false);
    EXPECT_TRUE(item.is_present(projection_parameter_latitude_of_origin));
    EXPECT_TRUE(item.is_present(projection_parameter_longitude_of_origin));
    EXPECT_EQ(item.get_origin(), (coordinate_pair{0.0, 0.5}));

    // A zero y scale takes over the x scale, while a zero z scale becomes 1: (2, 0, 0) is stored
    // as (2, 2, 1), with 1 / 2 = 0.5 as the inverse for y.
    item.set_axis_scales(point3d{2.0, 0.0, 0.0});
    EXPECT_EQ(item.get_axis_scales()[0], 2.0);
    EXPECT_EQ(item.get_axis_scales()[1], 2.0);
    EXPECT_EQ(item.get_axis_scales()[2], 1.0);
    EXPECT_EQ(item.get_inverse_axis_scales()[1], 0.5);

    counting_projection a(datum_ellipsoid(), {0.1, 0.2}, {500000.0, 0.0}, 0.9996);
    counting_projection b(datum_ellipsoid(), {0.1, 0.2}, {500000.0, 0.0}, 0.9996);
    b.set_origin({0.1, 0.2}, false);  // presence bits differ only
    EXPECT_TRUE(a == b);
    b.set_vertical_offset(1.0, false);
    EXPECT_TRUE(a != b);
    EXPECT_EQ(b.get_vertical_offset(), 1.0);

    const int before = counting_projection::all_updates;
    // The implicit assignment runs the base class assignment, which calls the overridden update
    // once.
    a = b;
    EXPECT_EQ(counting_projection::all_updates, before + 1);  // assignment recomputes
    EXPECT_TRUE(a == b);
}
