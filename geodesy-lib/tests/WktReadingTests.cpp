/*
 * Checks the readers that turn parsed WKT nodes into units, authorities and parameter records, and
 * the helpers that recognise grid files by name. A test parses a short text into a wkt_object or
 * const_wkt_object, passes a node or its children to a reader and inspects the object the reader
 * filled. A reader's bool result says whether the node was usable, and the tests for refused nodes
 * also check that the target kept its earlier content.
 */
#include "geodesy-lib/definitions/wkt/WktReading.h"

#include <gtest/gtest.h>

using namespace Zel::geo2;
using namespace Zel::geo2::wkt;

namespace {
// Parsing yields a container, so the object written in the text is its child 0; at() throws when
// the parse left the container empty. The reference points into the argument, so with a temporary
// tree it may be used only within the same full expression.
const wkt_object& first(const wkt_object& parsed) { return parsed.children.at(0); }
}  // namespace

TEST(WktReading, UnitByAuthorityCodeOrName)
{
    struct row {
        const char* text;
        const char* name;
        double factor;
        int code;
        int kind;
    };
    // A known code decides over name, factor and authority name: "whatever" with factor 2 and XYZ
    // 9001 becomes the EPSG metre with factor 1. Code 9122 is stored as 9102. Without a code the
    // name decides, ignoring case and plurals, so "seconds" gets pi / 648000 although the text
    // says 1.
    const row rows[] = {
        {"UNIT[\"metre\",1,AUTHORITY[\"EPSG\",\"9001\"]]", "meter", 1.0, 9001, 1},
        {"UNIT[\"whatever\",2,AUTHORITY[\"XYZ\",\"9001\"]]", "meter", 1.0, 9001, 1},
        {"UNIT[\"degree\",0.0174532925199433,AUTHORITY[\"EPSG\",\"9122\"]]", "degree", 0.017453292519943295, 9102, 2},
        {"UNIT[\"cm\",0.01,AUTHORITY[\"EPSG\",\"1033\"]]", "centimetre", 0.01, 1033, 1},
        {"UNIT[\"Feet\",0.3048]", "foot", 0.3048, 9002, 1},
        {"UNIT[\"US Survey Feet\",0.3048006096012192]", "US survey foot", 0.3048006096012192, 9003, 1},
        {"UNIT[\"international feet\",0.3048]", "foot", 0.3048, 9002, 1},
        {"UNIT[\"seconds\",1]", "arcsecond", 4.84813681109536e-06, 9104, 2},
        {"UNIT[\"METRES\",1]", "meter", 1.0, 9001, 1},
    };
    for (const row& r : rows) {
        unit_of_measure target(1.0, 0);
        ASSERT_TRUE(read_unit(wkt_object(r.text), target)) << r.text;  // through the container
        EXPECT_EQ(target.name(), r.name) << r.text;
        EXPECT_DOUBLE_EQ(target.factor, r.factor) << r.text;
        EXPECT_EQ(target.authority_code(), r.code) << r.text;
        EXPECT_EQ(target.authority_name(), "EPSG") << r.text;
        EXPECT_EQ(target.kind, r.kind) << r.text;
    }
}

TEST(WktReading, OtherUnitsKeepTheTargetsKindAndAbbreviation)
{
    unit_of_measure target = unit_of_measure::foot();
    // With the authority cleared, the -1 below shows that reading the text brought in no code.
    target.set_authority(authority());
    ASSERT_TRUE(read_unit(first(wkt_object("UNIT[\"meter\",1]")), target));
    EXPECT_EQ(target.name(), "meter");
    EXPECT_EQ(target.factor, 1.0);
    // Name and factor come from the text, while abbreviation and kind remain those of the foot.
    EXPECT_EQ(target.alias(), "ft");
    EXPECT_EQ(target.kind, 1);
    EXPECT_EQ(target.authority_code(), -1);

    unit_of_measure chain(1.0, 1);
    chain.set_alias("c?");
    ASSERT_TRUE(read_unit(first(wkt_object("UNIT[\"chain\",20.1168]")), chain));
    EXPECT_EQ(chain.name(), "chain");
    EXPECT_EQ(chain.factor, 20.1168);
    EXPECT_EQ(chain.alias(), "c?");
    EXPECT_EQ(chain.authority_code(), -1);
    ASSERT_TRUE(read_unit(first(wkt_object("UNIT[\"chain\",20.1168,AUTHORITY[\"EPSG\",\"9097\"]]")), chain));
    EXPECT_EQ(chain.authority_name(), "EPSG");
    EXPECT_EQ(chain.authority_code(), 9097);

    unit_of_measure untouched = unit_of_measure::degree();
    // A unit without a factor, another keyword and an empty object are refused, and the degree
    // stays as it was.
    EXPECT_FALSE(read_unit(first(wkt_object("UNIT[\"chain\"]")), untouched));
    EXPECT_FALSE(read_unit(first(wkt_object("PRIMEM[\"x\",1]")), untouched));
    EXPECT_FALSE(read_unit(wkt_object(), untouched));
    EXPECT_EQ(untouched.name(), "degree");
    // A factor of 0 is not stored.
    ASSERT_TRUE(read_unit(first(wkt_object("UNIT[\"zero\",0]")), untouched));
    // The read still returns true, so success does not mean that the factor was replaced.
    EXPECT_DOUBLE_EQ(untouched.factor, 0.017453292519943295);

    // The read-only view answers the same.
    const const_wkt_object view("UNIT[\"foot\",0.3048,AUTHORITY[\"EPSG\",\"9002\"]]");
    unit_of_measure from_view;
    ASSERT_TRUE(read_unit(view, from_view));
    EXPECT_EQ(from_view.name(), "foot");
}

TEST(WktReading, Authorities)
{
    authority a("keep", 5);
    // A name without a code is refused before the target is touched.
    EXPECT_FALSE(read_authority(first(wkt_object("AUTHORITY[\"EPSG\"]")), a));
    EXPECT_EQ(a.name(), "keep");
    ASSERT_TRUE(read_authority(first(wkt_object("AUTHORITY[\"EPSG\",\"abc\"]")), a));
    EXPECT_EQ(a.name(), "EPSG");
    // A code that is not a number counts as 0, and the read succeeds.
    EXPECT_EQ(a.code(), 0);
    const wkt_object node("X[UNIT[\"m\",1],AUTHORITY[\"ZEL\",\"12\"],AUTHORITY[\"EPSG\",\"1\"]]");
    // The first authority among the direct children wins: ZEL 12 comes before EPSG 1.
    ASSERT_TRUE(find_authority(children_of(first(node)), a));
    EXPECT_EQ(a.name(), "ZEL");
    EXPECT_EQ(a.code(), 12);
    EXPECT_FALSE(find_authority(children_of(wkt_object("X[UNIT[\"m\",1]]").children[0]), a));
}

TEST(WktReading, ParametersByNormalisedName)
{
    const std::string text = "PROJCS[\"p\",PARAMETER[\"False Easting\",500000],PARAMETER[\"central_meridian\",9,"
                             "UNIT[\"degree\",0.0174532925199433]],PARAMETER[\"empty\"],PARAMETER[\"unit only\","
                             "UNIT[\"metre\",1]],UNIT[\"foot\",0.3048]]";
    const wkt_object tree(text);
    const parameter_values records = read_parameters(children_of(first(tree)));
    // Four parameters give three records: "empty" has neither value nor unit and is dropped, while
    // "unit only" is kept for its unit.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].name, "false_easting");
    EXPECT_EQ(records[0].value, "500000");
    EXPECT_NE(find_parameter(records, "False_Easting"), records.end());
    // Stored names are lower case with underscores. The search ignores case but does not turn
    // spaces into underscores, so the spelling used in the text is not found.
    EXPECT_EQ(find_parameter(records, "false easting"), records.end());
    EXPECT_EQ(records[2].name, "unit_only");

    parameter_value out;
    EXPECT_TRUE(lookup_parameter(records, "CENTRAL_MERIDIAN", out));
    // 9 degrees times the factor given in the text is about 0.15708 radians.
    EXPECT_DOUBLE_EQ(out.value_in(unit_of_measure::radian()), 9 * 0.0174532925199433);
    EXPECT_FALSE(lookup_parameter(records, "missing", out));
    // A missing parameter comes back as a record with an empty name.
    EXPECT_EQ(get_parameter(records, "missing").name, "");

    parameter_value feet;
    feet.value = "10";
    feet.unit = unit_of_measure::foot();
    // The value goes through the unit's factor: 10 * 0.3048 = 3.048.
    EXPECT_NEAR(feet.value_in(unit_of_measure::meter()), 3.048, 1e-12);
    feet.unit = unit_of_measure(1.0, 0);
    EXPECT_EQ(feet.value_in(unit_of_measure::meter()), 10.0);
    feet.value = "abc";
    EXPECT_EQ(feet.value_in(unit_of_measure::meter()), 0.0);

    // The view gives the same records.
    const const_wkt_object view(text);
    const parameter_values from_view = read_parameters(children_of(*view.first_child()));
    ASSERT_EQ(from_view.size(), 3u);
    EXPECT_EQ(from_view[1].name, "central_meridian");
    EXPECT_EQ(from_view[1].unit.name(), "degree");
}

TEST(WktReading, GridFileNames)
{
    // A folder in front, other characters around the grid's name and either case do not prevent a
    // match.
    EXPECT_TRUE(is_ostn02_file("C:/Grids/OSTN02_NTv2.gsb"));
    EXPECT_TRUE(is_ostn15_file("ostn15.gsb"));
    EXPECT_TRUE(is_hpgn_file("flHPGN.las"));
    EXPECT_FALSE(is_ostn02_file("ostn15.gsb"));
}
