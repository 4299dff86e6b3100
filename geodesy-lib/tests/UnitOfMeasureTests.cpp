/*
 * Tests units of measure and the base classes that store them for methods, models and areas. A
 * unit combines a factor, a kind, a name and an authority code, and the look-up matches factor and
 * kind against the built-in units to recover name and code. The item setters build on that
 * look-up, so the tests follow which units keep their given name, which are replaced and which are
 * rejected. Areas are tested for replacement when inverted and for comparison within a tolerance.
 */
#include "geodesy-lib/definitions/ItemBases.h"
#include "geodesy-lib/definitions/UnitOfMeasure.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace Zel::geo2;

namespace {
// Builds a unit without name or authority, the state in which the look-up may supply both.
unit_of_measure anonymous(double factor, int kind) { return unit_of_measure(factor, kind); }
}  // namespace

TEST(UnitOfMeasure, BuiltInsCarryTheirEpsgFields)
{
    const unit_of_measure ft = unit_of_measure::us_survey_foot();
    EXPECT_EQ(ft.name(), "US survey foot");
    EXPECT_EQ(ft.alias(), "ftUS");
    EXPECT_EQ(ft.factor, 1200.0 / 3937.0);
    EXPECT_EQ(ft.kind, 1);
    EXPECT_EQ(ft.authority_name(), "EPSG");
    EXPECT_EQ(ft.authority_code(), 9003);
    // The aliases are spelled as UTF-8 bytes, independent of the source encoding. In the next one
    // the escape ends before "rad" because r is not a hexadecimal digit.
    EXPECT_EQ(unit_of_measure::degree().alias(), "\xC2\xB0");
    EXPECT_EQ(unit_of_measure::microradian().alias(), "\xC2\xB5rad");
    EXPECT_EQ(unit_of_measure::survey_unit().authority_name(), "ZEL");
    EXPECT_EQ(unit_of_measure::survey_unit().authority_code(), 9000);
    // EPSG 1033 is the centimetre.
    EXPECT_EQ(unit_of_measure::unknown().name(), "centimetre");
    EXPECT_EQ(unit_of_measure::unknown().factor, 0.01);
    EXPECT_EQ(unit_of_measure::unknown().authority_code(), 1033);
}

TEST(UnitOfMeasure, EqualityComparesKindsAndFactorsOnly)
{
    EXPECT_FALSE(unit_of_measure::meter().equals(unit_of_measure::foot()));
    // Kind 0 is compatible with degree here, so the factor alone decides.
    EXPECT_TRUE(unit_of_measure::degree().equals(anonymous(std::numbers::pi / 180, 0)));
    EXPECT_FALSE(unit_of_measure::meter().equals(unit_of_measure::radian()));
    // Kind 10 equals both metre and radian at factor 1, though these two differ from each other.
    // Equality is therefore not transitive and unsuited as a key for grouping units.
    EXPECT_TRUE(unit_of_measure::meter().equals(anonymous(1.0, 10)));
    EXPECT_TRUE(anonymous(1.0, 10).equals(unit_of_measure::radian()));
    unit_of_measure a(1.0, 1), b(1.0, 1);
    b.factor = 1.0 + factor_tolerance;
    // The tolerance is exclusive: a difference of the full tolerance counts as different, half of
    // it as equal.
    EXPECT_FALSE(a.equals(b));
    b.factor = 1.0 + factor_tolerance / 2;
    EXPECT_TRUE(a.equals(b));
}

TEST(UnitOfMeasure, FindBuiltinMatchesFactorsPerKind)
{
    struct Case {
        double factor;
        // Kind 11 resolves like 1, while the same factor under kind 2 finds nothing. Kind 7
        // matches no built-in even at factor 1.
        int kind;
        const char* expected;  // empty: the input comes back
    };
    const Case cases[] = {
        {1200.0 / 3937.0, 1, "US survey foot"},
        {1200.0 / 3937.0, 11, "US survey foot"},
        {1200.0 / 3937.0, 2, ""},
        {0.304800609601219, 1, "US survey foot"},  // the factor older files carry
        {0.30480061, 1, ""},                       // rounded further: no built-in
        {std::numbers::pi / 180, 2, "degree"},
        {0.9144, 1, "yard"},
        {1e-9, 3, "part per billion"},
        {31556925.445, 4, "year"},
        {0.0, 1, ""},
        {-1.0, 1, ""},
        {0.5, 1, ""},
        {1.0, 7, ""},
    };
    for (const Case& c : cases) {
        unit_of_measure u(1.0, c.kind);
        // The factor is assigned directly because the constructor replaces values near zero by 1,
        // which would spoil the row with 0.0.
        u.factor = c.factor;
        const unit_of_measure r = unit_of_measure::find_builtin(u, c.kind);
        EXPECT_EQ(r.name(), c.expected) << c.factor << " kind " << c.kind;
        if (*c.expected == 0) {
            EXPECT_EQ(r.factor, c.factor);
        }
    }
    // Both the exact and the truncated factor come back as the exact one.
    for (double factor : {1200.0 / 3937.0, 0.304800609601219}) {
        unit_of_measure survey(factor, 1);
        // The look-up returns the built-in itself, so the truncated 0.304800609601219 is replaced
        // by the exact quotient.
        EXPECT_EQ(unit_of_measure::find_builtin(survey, 1).factor, 1200.0 / 3937.0);
        EXPECT_EQ(unit_of_measure::find_builtin(survey, 1).authority_code(), 9003);
    }
}

TEST(UnitOfMeasure, UserDefinedUnits)
{
    // Kind 0 becomes 1, and a factor without a built-in gets the generic name. A known factor such
    // as 0.9144 turns into the yard, and a name already given is kept.
    const unit_of_measure half = unit_of_measure::user_defined(anonymous(0.5, 0), 0);
    EXPECT_EQ(half.name(), "user defined");
    EXPECT_EQ(half.alias(), "user");
    EXPECT_EQ(half.kind, 1);
    EXPECT_EQ(half.factor, 0.5);
    EXPECT_EQ(half.authority_code(), -1);
    unit_of_measure zero(1.0, 0);
    zero.factor = 0.0;
    EXPECT_EQ(unit_of_measure::user_defined(zero, 0).factor, 1.0);
    const unit_of_measure yard = unit_of_measure::user_defined(anonymous(0.9144, 1), 1);
    EXPECT_EQ(yard.name(), "yard");
    EXPECT_EQ(yard.authority_code(), 9096);
    unit_of_measure named(0.5, 1);
    named.set_name("half metre");
    EXPECT_EQ(unit_of_measure::user_defined(named, 1).name(), "half metre");
}

TEST(UnitOfMeasure, AssignmentKeepsKindOfKindlessSource)
{
    unit_of_measure member = unit_of_measure::degree();
    const unit_of_measure kindless = anonymous(0.25, 0);
    member = kindless;
    // A source of kind 0 does not erase the kind, so the member remains an angle; factor, name and
    // code are taken from the source.
    EXPECT_EQ(member.kind, 2);
    EXPECT_EQ(member.factor, 0.25);
    EXPECT_EQ(member.name(), "");
    EXPECT_EQ(member.authority_code(), -1);
    // A factor as small as 1e-12 is unusable as a divisor and becomes 1, in the constructor as
    // well as in set_factor().
    EXPECT_EQ(unit_of_measure(1e-12, 1).factor, 1.0);
    unit_of_measure u = unit_of_measure::meter();
    u.set_factor(1e-12);
    EXPECT_EQ(u.factor, 1.0);
    EXPECT_TRUE(u.is_defined());
    EXPECT_FALSE(anonymous(2.0, 1).is_defined());
}

namespace {
struct test_method_units : method_units_item {
    void reset_units() override {}
};
struct test_model_units : model_units_item {
    void apply_unit_code() override {}
};
struct test_area : area_item {
    int resets = 0;
    void reset_area() override
    {
        // Counts the calls and installs the world area, so a test sees both that a reset happened
        // and what it left.
        ++resets;
        item_area = world_area();
    }
};
}  // namespace

TEST(ItemBases, MethodUnitsCheckNamesAndFactors)
{
    test_method_units item;
    item.set_angle_unit("my seconds", 4.84813681109536e-06);
    EXPECT_EQ(item.get_angle_unit().name(), "my seconds");
    EXPECT_EQ(item.get_angle_unit().kind, 2);
    EXPECT_EQ(item.get_angle_unit().authority_code(), -1);
    // With an empty name the factor is looked up and becomes the arcsecond with its code; the
    // named unit above kept its name and got no code.
    item.set_angle_unit("", 4.84813681109536e-06);
    EXPECT_EQ(item.get_angle_unit().name(), "arcsecond");
    EXPECT_EQ(item.get_angle_unit().authority_code(), 9104);

    item.set_linear_unit("foot", 0.3048);
    // A zero factor given by name is ignored and the foot stays, whereas a whole unit with factor
    // 0 resets the item to metre.
    item.set_linear_unit("foot", 0.0);
    EXPECT_EQ(item.get_linear_unit().factor, 0.3048);
    unit_of_measure unset(1.0, 1);
    unset.factor = 0.0;
    item.set_linear_unit(unset);
    EXPECT_EQ(item.get_linear_unit().name(), "meter");
    EXPECT_EQ(item.get_linear_unit().factor, 1.0);
}

TEST(ItemBases, ModelUnitsCheckWithAndWithoutKind)
{
    test_model_units item;
    // A named unit is kept by the check with kind 0 and replaced by the built-in with a kind.
    item.set_file_unit("my unit", 1.0);
    EXPECT_EQ(item.get_file_unit().name(), "my unit");
    EXPECT_EQ(item.get_file_unit().kind, 2);
    // Giving kind 1 turns the angular unit with factor 1 into the metre, and the kind persists for
    // later look-ups.
    item.check_file_unit(1);
    EXPECT_EQ(item.get_file_unit().name(), "meter");
    EXPECT_EQ(item.get_file_unit().kind, 1);
    // The look-up follows the unit's own kind (now length): no length unit has this factor.
    item.set_file_unit("", 4.84813681109536e-06);
    EXPECT_EQ(item.get_file_unit().name(), "");
    EXPECT_EQ(item.get_file_unit().factor, 4.84813681109536e-06);
    EXPECT_EQ(item.get_model_unit().name(), "meter");
}

TEST(ItemBases, AreasResetWhenInvertedAndCompareWithin100m)
{
    test_area item;
    // The order is west, south, east, north, so west 1.0 exceeds east 0.5 and the area is reset.
    // The degree_area below takes west, east, south, north instead.
    item.set_area(radian_area(1.0, 0.0, 0.5, 0.1));
    EXPECT_EQ(item.resets, 1);
    EXPECT_EQ(item.area().west, -std::numbers::pi);
    test_area other;
    other.set_area(
        radian_area(-std::numbers::pi + 1e-5, -std::numbers::pi / 2, std::numbers::pi, std::numbers::pi / 2));
    // A shift of 1e-5 radians is about 64 m at the equator and still matches; 2e-5, about 128 m,
    // does not.
    EXPECT_TRUE(item.same_area(other));
    other.set_area(
        radian_area(-std::numbers::pi + 2e-5, -std::numbers::pi / 2, std::numbers::pi, std::numbers::pi / 2));
    EXPECT_FALSE(item.same_area(other));

    const degree_area box("box", 10, 20, 50, 60);
    EXPECT_EQ(box.west, 10);
    EXPECT_EQ(box.east, 20);
    EXPECT_EQ(box.south, 50);
    EXPECT_EQ(box.north, 60);
    // The borders belong to the area: (20, 50) is its south-east corner.
    EXPECT_TRUE(box.contains(20, 50));
    EXPECT_FALSE(box.contains(21, 50));
}
