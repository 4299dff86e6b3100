/*
 * Checks the path from WKT text to trees and back: the scanner cuts text into tokens, wkt_object
 * builds an editable tree from it, const_wkt_object builds a read-only one, and the number
 * functions format and read values independently of the locale. Malformed text is tested along two
 * routes, since constructors and parse leave an empty object while wkt_object::read throws a
 * geo_error that names the position. Round trips tie the parts together, because text in compact
 * form must come out of both trees unchanged.
 */
#include "geodesy-lib/definitions/wkt/ConstWktObject.h"
#include "geodesy-lib/definitions/wkt/WktNumber.h"
#include "geodesy-lib/definitions/wkt/WktObject.h"
#include "geodesy-lib/definitions/wkt/WktScanner.h"
#include "geodesy-lib/operations/GeoErrors.h"

#include <gtest/gtest.h>
#include <tamsora/TestPaths.h>

#include <chrono>
#include <clocale>
#include <fstream>
#include <limits>

using namespace Zel::geo2;
using namespace Zel::geo2::wkt;

namespace {

// Kinds used in the rows: 0 white space, 1 word before a bracket, 2 and 3 brackets, 4 comma, 5 and
// 6 opening and closing quote, 7 quoted text, 8 number, 10 number with exponent, 11 other word, 12
// date, 13 unclassified character.
struct expected_token {
    int kind;
    const char* text;
};

// The kinds in skip are left out of the scanner's result. The size is asserted before the loop
// because expected is indexed by the token's position; a failed assertion leaves this helper only,
// and the calling test goes on.
void expect_tokens(const std::string& text, std::initializer_list<int> skip, std::vector<expected_token> expected)
{
    wkt_scanner scanner(skip);
    const std::vector<wkt_token> tokens = scanner.scan(text);
    ASSERT_EQ(tokens.size(), expected.size()) << text;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        EXPECT_EQ(tokens[i].kind, expected[i].kind) << text << " token " << i;
        EXPECT_EQ(tokens[i].text(), expected[i].text) << text << " token " << i;
    }
}

// A file that cannot be opened gives an empty list, so the caller has to check the number of
// lines.
std::vector<std::string> sample_lines(const char* file)
{
    std::ifstream in(std::string(TAMSORA_TEST_DATA_DIR) + "/geodesy/wkt/" + file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

// Written in the compact form of to_text(false), so output can be compared with this input
// directly.
const std::string primem = "PRIMEM[\"Greenwich\",0,AUTHORITY[\"EPSG\",\"8901\"]]";

}  // namespace

TEST(WktScanner, CutsTokensByClass)
{
    // Without white space, commas and quotes, only keywords, brackets and values remain.
    const std::initializer_list<int> tree_skip = {0, 4, 5, 6};
    expect_tokens("UNIT[\"metre\",1]", tree_skip, {{1, "UNIT"}, {2, "["}, {7, "metre"}, {8, "1"}, {3, "]"}});
    // Empty quotes still give a text token of length 0, which keeps an empty name distinct from no
    // name.
    expect_tokens("\"\"", {}, {{5, "\""}, {7, ""}, {6, "\""}});
    // A doubled quote does not end the text and is kept doubled in the token.
    expect_tokens("\"a\"\"b\"", {}, {{5, "\""}, {7, "a\"\"b"}, {6, "\""}});
    expect_tokens("-12.5e+3", {}, {{10, "-12.5e+3"}});
    expect_tokens("2021-06-30T12:00:00Z", {}, {{12, "2021-06-30T12:00:00Z"}});
    // Four digits before the hyphen make a date, even an incomplete one; with a single digit, as
    // in 1-5 below, the hyphen is the sign of a second number.
    expect_tokens("1234-5", {}, {{12, "1234-5"}});
    expect_tokens("1-5", {}, {{8, "1"}, {8, "-5"}});
    expect_tokens("A{B", {}, {{11, "A"}, {13, "{"}, {11, "B"}});
    // White space between word and bracket does not stop the word from being a keyword; in A{B
    // above, A has no bracket after it and is kind 11.
    expect_tokens("A  [1]", {0}, {{1, "A"}, {2, "["}, {8, "1"}, {3, "]"}});
    // Unclassified characters followed by white space belong to the white space.
    expect_tokens("1 { 2", {0}, {{8, "1"}, {8, "2"}});
    // A word may contain underscores and digits, so x_1 is taken whole; the point then stands
    // alone and 5 starts a number.
    expect_tokens("x_1.5", {}, {{11, "x_1"}, {13, "."}, {8, "5"}});
    // Bytes with the high bit set are neither letters nor digits, but stay inside quotes.
    expect_tokens("\"R\xC3\xA9seau\"", {5, 6}, {{7, "R\xC3\xA9seau"}});
}

TEST(WktScanner, ReportsStatusCountsAndDepth)
{
    struct row {
        const char* text;
        int status;
        int keywords;
        int depth;
    };
    // Depth is the deepest level reached and not the level at the end, so A[B[1] gives 2 with one
    // bracket still open. A bracket without a keyword counts as a level but not as a keyword,
    // which gives 1 keyword and depth 2 for [A[1]]. Round brackets work like square ones.
    const row rows[] = {
        {"UNIT[\"metre\",1]", scan_ok, 1, 1},      {"A[B[C[1]],D[2]]", scan_ok, 4, 3},
        {"A[1]]", scan_unmatched_close, 1, 1},     {"A[B[1]", scan_open_brackets, 2, 2},
        {"[A[1]]", scan_bracket_no_keyword, 1, 2}, {"A (1)", scan_ok, 1, 1},
    };
    for (const row& r : rows) {
        wkt_scanner scanner({0, 4, 5, 6});
        // Starting at -1 exposes a scan that does not set the depth.
        int depth = -1;
        scanner.scan(r.text, depth);
        EXPECT_EQ(scanner.status, r.status) << r.text;
        EXPECT_EQ(scanner.keyword_count, r.keywords) << r.text;
        EXPECT_EQ(depth, r.depth) << r.text;
    }
}

TEST(WktScanner, KeywordFoundBehindWhiteSpaceWhenWhiteSpaceIsKept)
{
    wkt_scanner scanner;
    const auto tokens = scanner.scan("UNIT [1]");
    EXPECT_EQ(scanner.status, scan_ok);
    // The token just before the bracket is white space here, so UNIT becomes a keyword only if
    // that token is passed over.
    EXPECT_EQ(tokens[0].kind, token_keyword);
}

TEST(WktNumber, BalancedFixedAndUnitBasedPolicies)
{
    struct row {
        double x;
        std::string expected;
    };
    // The default policy drops trailing zeros in plain notation and writes tiny values as 0
    // without a minus sign. Small and large magnitudes switch to an exponent with eight fixed
    // decimals, yet 6378137 stays a plain integer.
    for (const row& r : std::vector<row>{{0.0, "0"},
                                         {1e-17, "0"},
                                         {-1e-17, "0"},
                                         {0.5, "0.5"},
                                         {1.0 / 3.0, "0.333333333333"},
                                         {123456.78901, "123456.789"},
                                         {-123456.78901, "-123456.789"},
                                         {2.5e-7, "2.50000000e-07"},
                                         {2.5e9, "2.50000000e+09"},
                                         {6378137.0, "6378137"},
                                         {298.257223563, "298.257223563"}})
        EXPECT_EQ(number_text(r.x), r.expected) << r.x;

    // With no decimals the value is rounded, not cut, and no decimal point is left behind.
    EXPECT_EQ(number_text(2.6, fixed_precision(0)), "3");
    EXPECT_EQ(number_text(2.0, fixed_precision(0)), "2");
    EXPECT_EQ(format_number(2.6, 0, 0), "3");
    // Negative arguments are accepted and still give a plain number.
    EXPECT_EQ(format_number(0.5, -1, -3), "0.5");

    const unit_of_measure m = unit_of_measure::meter();
    const unit_of_measure ft = unit_of_measure::foot();
    // The unit sets the number of decimals: 4 for the metre gives 1234.5679 and 3 for the foot
    // gives 1234.568. Two extra decimals on the metre make 1234.567890, whose trailing zero is
    // dropped.
    EXPECT_EQ(number_text(1234.56789, unit_based_precision(m)), "1234.5679");
    EXPECT_EQ(number_text(1234.56789, unit_based_precision(ft)), "1234.568");
    EXPECT_EQ(number_text(1234.56789, unit_based_precision(m, 2)), "1234.56789");
    struct decimals_row {
        unit_of_measure unit;
        int decimals;
    };
    // The counts keep lengths and angles at a similar fineness on the ground: 4 decimals of a
    // metre are 0.1 mm, 9 decimals of a degree about 0.1 mm, and 5 decimals of an arcsecond about
    // 0.3 mm.
    for (const decimals_row& r : std::vector<decimals_row>{{m, 4},
                                                           {ft, 3},
                                                           {unit_of_measure::degree(), 9},
                                                           {unit_of_measure::arcsecond(), 5},
                                                           {unit_of_measure::radian(), 10},
                                                           {unit_of_measure::part_per_million(), 4}})
        EXPECT_EQ(unit_based_precision(r.unit).decimals(1.0), r.decimals) << r.unit.name();
    // These two kinds give no scale to derive decimals from, so the unit-based policy must match
    // the balanced one with the same extra decimals, whatever the factor of 0.3 suggests.
    for (const int kind : {0, 10}) {
        const unit_of_measure anonymous(0.3, kind);
        for (const double x : {0.5, 12.25, 3e9})
            EXPECT_EQ(number_text(x, unit_based_precision(anonymous, 1)), number_text(x, balanced_precision(1)));
    }
    // Factors from the text: infinite (1e999) counts as 1, the largest finite one stays a count.
    unit_of_measure huge(1.0, 11);
    huge.factor = std::numeric_limits<double>::infinity();
    EXPECT_EQ(unit_based_precision(huge).decimals(1.0), unit_based_precision(unit_of_measure(1.0, 11)).decimals(1.0));
    huge.factor = std::numeric_limits<double>::max();
    // The largest double is about 1.8e308, so its logarithm leads to a count a little above 300.
    EXPECT_GT(unit_based_precision(huge).decimals(1.0), 300);
    // A negative number of extra decimals is raised to 0, so it cannot take digits away.
    EXPECT_EQ(with_extra_decimals(-3).extra_decimals, 0);
}

TEST(WktNumber, IgnoresCommaDecimalLocale)
{
    // A null locale only asks for the current setting. The answer is copied into a string because
    // later setlocale calls may overwrite it.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    // A failed setlocale returns null and changes nothing, so where neither locale is installed
    // the checks run under the earlier setting.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    // Under a comma locale, printf would write 0,25 and strtod would stop at the point and read 0;
    // the library's functions must do neither.
    EXPECT_EQ(number_text(0.25), "0.25");
    EXPECT_DOUBLE_EQ(leading_double("0.25"), 0.25);
    EXPECT_EQ(wkt_object("A[1.5]").children[0].get_double(0), 1.5);
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(WktNumber, LeadingNumbersByAtoiRules)
{
    EXPECT_EQ(leading_int("  42abc"), 42);
    EXPECT_EQ(leading_int("+7"), 7);
    EXPECT_EQ(leading_int("abc"), 0);
    // Overflow stops at the largest int here, whereas to_int returns 0 for such input.
    EXPECT_EQ(leading_int("99999999999"), std::numeric_limits<int>::max());
    // Reading ends at the first character that no longer fits, after the exponent has been
    // applied: 1.5e3 is 1500.
    EXPECT_DOUBLE_EQ(leading_double("1.5e3x"), 1500.0);
    EXPECT_DOUBLE_EQ(leading_double("x"), 0.0);
}

TEST(WktObject, ParsesAndWritesCompactText)
{
    const wkt_object parsed(primem);
    ASSERT_TRUE(parsed.is_container());
    ASSERT_EQ(parsed.child_count(), 1);
    const wkt_object& pm = parsed.children[0];
    EXPECT_EQ(pm.keyword, "PRIMEM");
    ASSERT_EQ(pm.value_count(), 2);
    EXPECT_EQ(pm.values[0], (wkt_value{wkt_quoted, "Greenwich"}));
    EXPECT_EQ(pm.values[1], (wkt_value{wkt_unquoted, "0"}));
    ASSERT_EQ(pm.child_count(), 1);
    EXPECT_EQ(pm.children[0].keyword, "AUTHORITY");
    EXPECT_EQ(pm.children[0].values[1].kind, wkt_quoted);
    EXPECT_EQ(parsed.to_text(false), primem);
    // The other layout need not match the input text, but it has to parse back into an equal tree.
    EXPECT_EQ(wkt_object(parsed.to_text(true)), parsed);

    // The constructor reports no error: text with an open bracket leaves an empty object, and only
    // the result of parse tells failure apart.
    wkt_object open("GEOGCS[\"x\"");
    EXPECT_EQ(open, wkt_object());
    EXPECT_FALSE(wkt_object().parse("GEOGCS[\"x\""));

    const wkt_object two("UNIT[\"metre\",1],UNIT[\"foot\",0.3048]");
    EXPECT_TRUE(two.is_container());
    wkt_object target;
    target.keyword = "X";
    // Adding a container adds its children and not the container itself, so X gets two units.
    target.add_child(two);
    EXPECT_EQ(target.child_count(), 2);
    EXPECT_EQ(target.to_text(false), "X[UNIT[\"metre\",1],UNIT[\"foot\",0.3048]]");

    wkt_object empty;
    empty.keyword = "E";
    EXPECT_EQ(empty.to_text(false), "E[]");
    // An empty unquoted value is ignored because it would leave nothing between the commas; an
    // empty quoted one is a real value and is written as two quotes.
    empty.add_unquoted("");
    EXPECT_EQ(empty.value_count(), 0);
    empty.add_quoted("");
    EXPECT_EQ(empty.to_text(false), "E[\"\"]");

    const std::string doubled = "A[\"say \"\"hi\"\"\"]";
    // Values hold doubled quotes as they were written, so the writer can copy them without
    // escaping again.
    EXPECT_EQ(wkt_object(doubled).children[0].values[0].text, "say \"\"hi\"\"");
    EXPECT_EQ(wkt_object(doubled).to_text(false), doubled);

    // Dates are not stored as values, so the 3 moves up to index 1.
    EXPECT_EQ(wkt_object("A[\"x\",2020-01-01,3]").children[0].to_text(false), "A[\"x\",3]");
    // A value after a child keeps its order among the values.
    EXPECT_EQ(wkt_object("A[\"x\",B[1],2]").children[0].to_text(false), "A[\"x\",2,B[1]]");
}

TEST(WktObject, EquivalenceIgnoresDatumNamesAndSmallNumberDifferences)
{
    const wkt_object a("DATUM[\"one\",SPHEROID[\"s\",6378137,298.257223563]]");
    const wkt_object b("DATUM[\"two\",SPHEROID[\"s\",6378137,298.257223563]]");
    // The flag decides whether the DATUM name counts; the second call shows the same pair failing
    // once it does.
    EXPECT_TRUE(a.children[0].is_equivalent(b.children[0], false));
    EXPECT_FALSE(a.children[0].is_equivalent(b.children[0], true));
    // A parameter's name says what its value means, so it is compared even with the flag off.
    EXPECT_FALSE(wkt_object("PARAMETER[\"a\",1]")
                     .children[0]
                     .is_equivalent(wkt_object("PARAMETER[\"b\",1]").children[0], false));
    // Numbers are compared with a tolerance: a difference of 1e-10 passes and one of 1e-5 does
    // not.
    EXPECT_TRUE(wkt_object("P[0.1]").children[0].is_equivalent(wkt_object("P[0.1000000001]").children[0], true));
    EXPECT_FALSE(wkt_object("P[1]").children[0].is_equivalent(wkt_object("P[1.00001]").children[0], true));
    // Children match in any order.
    EXPECT_TRUE(wkt_object("A[B[1],C[2]]").children[0].is_equivalent(wkt_object("A[C[2],B[1]]").children[0], true));
}

TEST(WktObject, EditingAndQueries)
{
    wkt_object tree("PROJCS[\"p\",GEOGCS[\"g\",DATUM[\"d\",SPHEROID[\"s\",1,2]],UNIT[\"degree\",0.01]],"
                    "PARAMETER[\"a\",1],PARAMETER[\"b\",2],UNIT[\"metre\",1],AUTHORITY[\"EPSG\",\"1\"]]");
    wkt_object& p = tree.children[0];
    // Counting covers all levels: one unit belongs to the GEOGCS and one to the PROJCS.
    EXPECT_EQ(tree.count("UNIT"), 2);
    // find descends through GEOGCS and DATUM to reach the spheroid, whereas find_child below looks
    // at direct children only and returns null for it.
    EXPECT_EQ(p.find("SPHEROID")->get_double(1), 1.0);
    EXPECT_EQ(p.find_named("UNIT", "metre")->get_int(1), 1);
    EXPECT_EQ(p.find_child("SPHEROID"), nullptr);
    EXPECT_EQ(p.find_child_with_value("PARAMETER", "b")->get_int(1), 2);
    // The argument may have leading spaces and run on after the word, but the word itself must
    // match in full, so PROJ is refused.
    EXPECT_TRUE(p.is_keyword("  PROJCS[..."));
    EXPECT_FALSE(p.is_keyword("PROJ"));
    // An index outside the values gives an empty string or 0 instead of failing.
    EXPECT_EQ(p.get_string(5), "");
    EXPECT_EQ(p.get_int(-1), 0);

    std::vector<wkt_object> units;
    tree.collect("UNIT", units);
    ASSERT_EQ(units.size(), 2u);
    // The result follows the order of the text, so the unit nested in the GEOGCS comes before the
    // outer metre.
    EXPECT_EQ(units[0].name(), "degree");

    EXPECT_TRUE(p.set_quoted_value(0, "q"));
    // Setting quoted text does not change the kind of a value; on an unquoted one it returns
    // false.
    EXPECT_FALSE(p.children[1].set_quoted_value(1, "x"));  // an unquoted value
    p.children[1].set_number(1, 0.1 + 0.2);
    // The sum is 0.30000000000000004 as a double, and the number formatting shortens it to 0.3.
    EXPECT_EQ(p.children[1].get_string(1), "0.3");
    p.rename("DATUM", "d", "renamed");
    EXPECT_NE(p.find_named("DATUM", "renamed"), nullptr);

    // The removals work on a copy, so the original tree is still whole for the last step.
    wkt_object copy = tree;
    EXPECT_TRUE(copy.remove_all_with_value("PARAMETER", "a"));
    EXPECT_EQ(copy.count("PARAMETER"), 1);
    // The object may lie at any depth below the copy, but the pointer has to come from that same
    // tree. A null pointer gives false.
    EXPECT_TRUE(copy.remove_child(copy.find("SPHEROID")));
    EXPECT_EQ(copy.count("SPHEROID"), 0);
    EXPECT_FALSE(copy.remove_child(nullptr));
    EXPECT_TRUE(copy.remove_all("UNIT"));
    EXPECT_EQ(copy.count("UNIT"), 0);

    wkt_object bare("A[AUTHORITY[\"x\"],AUTHORITY[\"x\",\"1\"],AUTHORITY[B[1],\"y\"]]");
    EXPECT_TRUE(bare.remove_all_bare("AUTHORITY"));
    // Just one of the three goes: a second value or a child keeps an authority from counting as
    // bare.
    EXPECT_EQ(bare.count("AUTHORITY"), 2);

    // Assigning a subtree of itself.
    tree = tree.children[0].children[0];
    // The source lies inside the tree being overwritten, so it has to be secured before the old
    // children are released.
    EXPECT_EQ(tree.keyword, "GEOGCS");
}

TEST(WktObject, ReadNamesWhatIsWrongAndWhere)
{
    struct row {
        std::string text;
        const char* fragment;
    };
    // Positions count from 0: in the first row GEOGCS fills 0 to 5 and its open bracket is at 6.
    // For unclosed brackets and quotes the message names where they were opened, not the end of
    // the text.
    const std::vector<row> rows = {
        {"GEOGCS[\"x\",DATUM[\"d\"]", "position 6 is not closed"},
        {"A[1]]", "closing bracket at position 4"},
        {"A[\"abc]", "quote at position 2"},
        {"A[1.5abc]", "number followed by junk at position 2"},
        {"A[1 2]", "missing comma before position 4"},
        {"A[1,{]", "unexpected character at position 4"},
        {"[1]", "follows no keyword"},
        {"just words", "missing comma before position 5"},
        {std::string(10000, 'A'), "no object"},
    };
    for (const row& r : rows) {
        try {
            wkt_object::read(r.text);
            // Reached only when read did not throw; the text is shortened because one row is 10000
            // characters long.
            ADD_FAILURE() << "accepted: " << r.text.substr(0, 40);
        } catch (const geo_error& e) {
            const std::string message = e.what();
            // rfind with start 0 can match only at the beginning, so this tests the prefix.
            EXPECT_EQ(message.rfind("geo2::error: malformed WKT: ", 0), 0u) << message;
            EXPECT_NE(message.find(r.fragment), std::string::npos) << message;
        }
    }
    EXPECT_EQ(wkt_object::read(primem).to_text(false), primem);
}

TEST(WktObject, DeepNestingAndLargeTextsAreRefusedOrReadInBoundedTime)
{
    std::string deep;
    for (int i = 0; i < 10000; ++i)
        deep += "A[";
    for (int i = 0; i < 10000; ++i)
        deep += "]";
    // Text nested too deeply is treated like malformed text by the constructors and by parse.
    EXPECT_EQ(wkt_object(deep), wkt_object());
    EXPECT_FALSE(wkt_object().parse(deep));
    EXPECT_EQ(const_wkt_object(deep).child_count(), 0);
    try {
        wkt_object::read(deep);
        ADD_FAILURE();
    } catch (const geo_error& e) {
        // Level n opens its bracket at position 2n - 1, so the first level beyond 128 is reported
        // at 2 * 129 - 1 = 257.
        EXPECT_NE(std::string(e.what()).find("nesting deeper than 128 levels at position 257"), std::string::npos)
            << e.what();
    }
    // 128 levels are read.
    std::string limit;
    for (int i = 0; i < max_wkt_depth; ++i)
        limit += "A[";
    limit += std::string(static_cast<std::size_t>(max_wkt_depth), ']');
    // The limit is inclusive: a tree with exactly max_wkt_depth levels is read in full.
    EXPECT_EQ(wkt_object::read(limit).count("A"), max_wkt_depth);

    // 10 MB of objects, and 10 MB inside one quoted text.
    std::string big;
    while (big.size() < 10u * 1024 * 1024)
        big += "UNIT[\"metre\",1,AUTHORITY[\"EPSG\",\"9001\"]],";
    // Drops the comma after the last object. Each piece is 41 characters, so 10 MB holds about
    // 255000 objects, above the 200000 expected below.
    big.pop_back();
    const auto start = std::chrono::steady_clock::now();
    const wkt_object many = wkt_object::read(big);
    EXPECT_GT(many.child_count(), 200000);
    // The closing quote is missing, so the whole text is searched before the error is raised.
    const std::string quoted = "A[\"" + std::string(10u * 1024 * 1024, 'x');
    EXPECT_THROW(wkt_object::read(quoted), geo_error);
    // The limit is generous for slow machines and is meant for run times that grow much faster
    // than the length. It covers both large reads.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::minutes(2));
}

TEST(ConstWktObject, BuildsANodeTreeOverItsOwnCopyOfTheText)
{
    const std::string text =
        "PROJCS[\"p\",GEOGCS[\"g\",DATUM[\"d\",SPHEROID[\"s\",6378137,298.257223563]]],UNIT[\"metre\",1]]";
    const const_wkt_object view(text);
    EXPECT_TRUE(view.is_container());
    ASSERT_EQ(view.child_count(), 1);
    const const_wkt_object_node* projcs = view.first_child();
    EXPECT_EQ(projcs->child_count(), 2);
    EXPECT_TRUE(projcs->is_keyword("PROJCS"));
    EXPECT_FALSE(projcs->is_keyword("PROJ"));
    EXPECT_EQ(view.find("SPHEROID")->get_double(1), 6378137.0);
    EXPECT_EQ(view.find_named("UNIT", "metre")->get_int(1), 1);
    EXPECT_EQ(projcs->find_child_with_value("UNIT", "1")->get_name(), "metre");
    EXPECT_EQ(view.to_text(false), text);
    // The PROJCS is the only top-level object, so converting this node alone gives back the whole
    // text.
    EXPECT_EQ(projcs->to_wkt_object().to_text(false), text);
    EXPECT_EQ(view.to_wkt_object(), wkt_object(text));

    // Malformed text leaves the view without children, and searches in it return null.
    EXPECT_EQ(const_wkt_object("A[B[1]").child_count(), 0);
    EXPECT_EQ(const_wkt_object("A[B[1]").find("A"), nullptr);

    const const_wkt_object after("A[\"x\",B[1],2]");
    // This tree keeps only the values before the first child, whereas wkt_object also keeps the 2.
    EXPECT_EQ(after.first_child()->value_count(), 1);

    const const_wkt_object other(text);
    EXPECT_TRUE(view == other);
    const const_wkt_object twins("A[1],A[1]");
    const auto* first = twins.first_child();
    // Equal text does not make two nodes equal, although two views over the same text are.
    EXPECT_FALSE(*first == *first->next_sibling());

    // Moving keeps the nodes where they are.
    const_wkt_object moved(std::move(const_cast<const_wkt_object&>(other)));
    EXPECT_EQ(moved.find("SPHEROID")->get_double(2), 298.257223563);
    EXPECT_EQ(other.child_count(), 0);
    const_wkt_object assigned("X[1]");
    assigned = std::move(moved);
    // Assignment replaces the earlier X[1] completely.
    EXPECT_EQ(assigned.to_text(false), text);
}

// The WKT 1 texts projinfo prints for a sample of EPSG systems (tests/data/geodesy/wkt) read
// into both trees and print back unchanged.
TEST(WktObject, ProjinfoSamplesRoundTrip)
{
    for (const char* file : {"wkt1_gdal.txt", "wkt1_esri.txt"}) {
        const std::vector<std::string> lines = sample_lines(file);
        // The exact count also catches a sample file that is missing or cut short, which would
        // otherwise let the loop pass with nothing checked.
        ASSERT_EQ(lines.size(), 20u) << file;
        for (const std::string& line : lines) {
            const wkt_object tree = wkt_object::read(line);
            // ESRI writes a compound system as its two parts, one after the other.
            ASSERT_GE(tree.child_count(), 1) << line;
            EXPECT_EQ(tree.to_text(false), line);
            // The second layout is checked through the tree, since its text differs from the
            // sample line.
            EXPECT_EQ(wkt_object::read(tree.to_text(true)), tree) << tree.to_text(true);
            const const_wkt_object view(line);
            EXPECT_EQ(view.to_text(false), line);
            EXPECT_EQ(view.to_wkt_object(), tree);
            EXPECT_TRUE(tree.is_equivalent(wkt_object(line), true));
        }
    }
}
