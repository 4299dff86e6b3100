/*
 * Checks how coordinate_units reads the unit bits of a coordinate kind and how its static
 * functions rewrite kinds. Points are converted in place, so a round trip hands the changed point
 * back with the original kind, not the returned internal one.
 */
#include "geodesy-lib/definitions/CoordinateKinds.h"

#include <gtest/gtest.h>

using namespace Zel::geo2;

TEST(CoordinateKinds, InternalUnitsAndBack)
{
    coordinate_units units;
    units.linear_unit = unit_of_measure::us_survey_foot();
    units.angular_unit = unit_of_measure::grad();

    point3d p{90, 45, 7};
    EXPECT_EQ(units.to_internal_units(0x202, p), 0x102);
    EXPECT_DOUBLE_EQ(p.x, 1.5707963267948966);
    EXPECT_DOUBLE_EQ(p.y, 0.7853981633974483);
    EXPECT_EQ(p.z, 7);
    units.from_internal_units(0x202, p);
    EXPECT_DOUBLE_EQ(p.x, 90);
    EXPECT_DOUBLE_EQ(p.y, 45);

    point3d f{1, 2, 3};
    EXPECT_EQ(units.to_internal_units(0x2001, f), 0x1001);
    // Bit 0x2000 is the fixed 0.3048 m foot, whatever linear_unit holds.
    EXPECT_EQ(f, (point3d{0.3048, 0.6096, 0.3048 * 3}));

    // The set-up units behind 0x800 and 0x8000, and a combination of bits.
    struct row {
        int kind;
        point3d in;
    };
    const row rows[] = {{0x8812, {100, 50, 10}}, {0x8004, {1000, 2000, 3}}, {0x4012, {1, 2, 3}},
                        {0x2412, {100, 50, 10}}, {0x0012, {1, 2, 3}},       {0x3004, {5, 6, 7}}};
    for (const row& c : rows) {
        point3d q = c.in;
        const int internal = units.to_internal_units(c.kind, q);
        EXPECT_EQ(internal, coordinate_units::internal_unit_kind(c.kind)) << c.kind;
        units.from_internal_units(c.kind, q);
        EXPECT_NEAR(q.x, c.in.x, 1e-12) << c.kind;
        EXPECT_NEAR(q.y, c.in.y, 1e-12) << c.kind;
        EXPECT_NEAR(q.z, c.in.z, 1e-12) << c.kind;
    }
    // Ones expose the factors themselves; in the round trips above a wrong factor would cancel
    // out.
    point3d s{1, 1, 1};
    units.to_internal_units(0x8812, s);
    EXPECT_DOUBLE_EQ(s.x, unit_of_measure::grad().factor);
    EXPECT_DOUBLE_EQ(s.z, 1200.0 / 3937.0);
    // Two length bits at once count as the set-up unit.
    EXPECT_DOUBLE_EQ(units.length_factor(0x3004), 1200.0 / 3937.0);
    EXPECT_DOUBLE_EQ(units.degrees_factor(0x400), 0.9);
    // Grad again, but by way of radians: pi/200 * 180/pi gives 0.9 up to rounding.
    EXPECT_DOUBLE_EQ(units.degrees_factor(0x800), unit_of_measure::grad().factor * degrees_per_radian);
}

TEST(CoordinateKinds, SplitEffectiveAndDefaultKinds)
{
    int kind = 0x2212;
    // The unit bits are returned and kind is changed in place: 0x12 stays and gains 0x100, while
    // the length bit 0x2000 goes without a 0x1000 replacing it.
    EXPECT_EQ(coordinate_units::split_unit_kind(kind), 0x2200);
    EXPECT_EQ(kind, 0x0112);
    kind = 0x4004;
    EXPECT_EQ(coordinate_units::split_unit_kind(kind), 0x4000);
    EXPECT_EQ(kind, 0x1004);
    kind = 0x0212;
    EXPECT_EQ(coordinate_units::split_unit_kind(kind), 0x0200);
    EXPECT_EQ(kind, 0x0112);

    // Vertical heights only with a model; local grid only in the survey datum with a grid.
    EXPECT_EQ(coordinate_units::effective_kind(0x1024, false, false), 0x1014);
    // With both height bits set and a model present, 0x20 wins over 0x10.
    EXPECT_EQ(coordinate_units::effective_kind(0x1034, true, false), 0x1024);
    EXPECT_EQ(coordinate_units::effective_kind(0x1008, false, false), 0x1014);
    EXPECT_EQ(coordinate_units::effective_kind(0x1008, false, true), 0x101c);

    // The first flag picks internal over set-up units, the second 0x4 over 0x2; the third adds
    // 0x8, the fourth 0x20. Hence 0x8000 + 0x20 + 0x8 + 0x4 = 0x802c.
    EXPECT_EQ(coordinate_units::default_kind(true, true, false, false), 0x1004);
    EXPECT_EQ(coordinate_units::default_kind(false, true, true, true), 0x802c);
    EXPECT_EQ(coordinate_units::default_kind(true, false, false, false), 0x102);
    EXPECT_EQ(coordinate_units::default_kind(false, false, false, true), 0x822);

    EXPECT_EQ(coordinate_units::tolerance_for(0x1014), 1e-4);
    EXPECT_EQ(coordinate_units::tolerance_for(0x112), 1.5696105811844188e-11);
    // The radian tolerance times 180/pi.
    EXPECT_EQ(coordinate_units::tolerance_for(0x212), 8.993206178094346e-10);
    EXPECT_EQ(coordinate_units::tolerance_for(0x12), 1e-4);
}
