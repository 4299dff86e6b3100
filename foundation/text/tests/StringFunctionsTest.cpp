/*
 * Checks the string helpers with literal inputs: printf-style formatting, numbers to text and
 * back, comparison and search, editing, and path text. Several helpers exist for both char and
 * char16_t text, and some tests cover both. The tests do not depend on each other; the one that
 * changes the global locale puts it back at the end. Failed wide formatting is observed twice, as
 * an empty result and as an entry in HandledErrors.
 */
#include "foundation/text/StringFunctions.h"
#include "tamsora/HandledErrors.h"

#include <gtest/gtest.h>

#include <locale>
#include <cmath>
#include <limits>

namespace {

TEST(FormatString, FormatsExactlyTheCharacters)
{
    EXPECT_EQ(FormatString("%s-%03d-%.2f", "ab", 7, 1.5), "ab-007-1.50");
    EXPECT_EQ(FormatString("%s", ""), "");
    // Long enough to show that the result is not cut at a small fixed buffer.
    const std::string longText(5000, 'x');
    EXPECT_EQ(FormatString("[%s]", longText.c_str()), "[" + longText + "]");
    // In a UTF-16 format "%s" still takes narrow UTF-8 text: the bytes C3 A9 come out as the
    // single unit U+00E9.
    EXPECT_EQ(FormatWString(u"%d/%s", 12, "\xC3\xA9"), u"12/\u00E9");
    EXPECT_EQ(FormatWString(u"%s", ""), u"");
}

TEST(FormatString, AWideTextThatIsNoValidUtfIsEmptyWithTheReasonLogged)
{
    // Has to exist before the calls below, whose errors it collects.
    TamsoraTest::HandledErrors handled;
    EXPECT_EQ(FormatWString(u"%s", "\xFF"), u"");
    // 0xD800 is the first half of a surrogate pair and '%' cannot be the second, so here the
    // format itself is invalid. In the call above it was the argument, as 0xFF never occurs in
    // UTF-8.
    const char16_t lone[] = {u'a', char16_t(0xD800), u'%', u'd', 0};
    EXPECT_EQ(FormatWString(lone, 1), u"");
    EXPECT_EQ(handled.Texts(), (std::vector<std::string>{"A UTF-16 text cannot be formatted: invalid UTF encoding",
                                                         "A UTF-16 text cannot be formatted: invalid UTF encoding"}));
}

// A global locale with a comma decimal point and digit grouping.
struct CommaNumpunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // "\3" is the byte with value 3, not the digit: groups of three. A stream using this locale
    // would write 1234567 as 1.234.567.
    std::string do_grouping() const override { return "\3"; }
};

TEST(FormatString, NumbersIgnoreTheGlobalLocale)
{
    // The locale owns the facet and deletes it with its last copy, so there is no delete here. The
    // returned former locale is kept to be restored below.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaNumpunct));
    EXPECT_EQ(DoubleToFixedString(12345.5, 2), "12345.50");
    EXPECT_EQ(DoubleToString(12345.5, 8, 0), "12345.5");
    EXPECT_EQ(IntToString(1234567), "1234567");
    EXPECT_EQ(StringToDouble("2.25", 0.0), 2.25);
    std::locale::global(previous);
}

TEST(NumberToText, Notations)
{
    EXPECT_EQ(DoubleToFixedString(1.0, 3), "1.000");
    EXPECT_EQ(DoubleToFixedString(-2.5, 0), "-2");  // round half to even, as printf
    EXPECT_EQ(DoubleToString(12345.678, 3, kFloatFieldScientific), "1.235e+04");
    EXPECT_EQ(DoubleToString(12345.678, 1, kFloatFieldFixed), "12345.7");
    // Without a notation flag the precision counts significant digits, giving "1.23e+04"; with
    // scientific or fixed it counts the digits after the point, giving "1.235e+04" for the same 3.
    EXPECT_EQ(DoubleToString(12345.678, 3, 0), "1.23e+04");
    EXPECT_EQ(DoubleToString(0.5, 6, 0), "0.5");
    EXPECT_EQ(FloatToString(0.25f, 2, kFloatFieldFixed), "0.25");
    EXPECT_EQ(FloatToWString(0.25f, 3, kFloatFieldScientific), u"2.500e-01");
    EXPECT_EQ(FloatToFixedWString(3.0f, 1), u"3.0");
    EXPECT_EQ(IntToString(std::numeric_limits<int32_t>::min()), "-2147483648");
    // This is 2^53 + 1, which a double cannot hold; a detour through double would end in 2.
    EXPECT_EQ(Int64ToString(9007199254740993LL), "9007199254740993");
    EXPECT_EQ(Int64ToWString(-42), u"-42");
}

TEST(TextToNumber, ReadsLikeTheStandardConversions)
{
    struct Case {
        const char* text;
        int32_t expected;
    };
    // The fallback -1 comes back when no digits follow the optional sign or the value does not fit
    // int32_t. Leading white space is skipped and text after the digits ignored, so " 42abc" gives
    // 42. 2147483648 is one above the maximum and gives the fallback, not a clamped value.
    const Case ints[] = {{" 42abc", 42},
                         {"abc", -1},
                         {"", -1},
                         {"\t-17", -17},
                         {"+8", 8},
                         {"+-8", -1},
                         {"2147483647", 2147483647},
                         {"2147483648", -1},
                         {"-2147483649", -1},
                         {"- 3", -1}};
    for (const Case& c : ints)
        EXPECT_EQ(StringToInt(c.text, -1), c.expected) << c.text;

    EXPECT_EQ(StringToDouble(" 1.5e3xyz", -1.0), 1500.0);
    EXPECT_EQ(StringToDouble("-.25", -1.0), -0.25);
    // Overflow gives the fallback, while a written "inf" below is read as infinity.
    EXPECT_EQ(StringToDouble("1e999", -1.0), -1.0);
    EXPECT_EQ(StringToDouble("abc", -1.0), -1.0);
    EXPECT_EQ(StringToDouble("", 7.0), 7.0);
    // Hexadecimal with a binary exponent: 0x1.8 is 1.5, times 2 to the power 1 is 3.
    EXPECT_EQ(StringToDouble("-0x1.8p1", 0.0), -3.0);
    EXPECT_EQ(StringToDouble("0xg", -1.0), 0.0);  // reads the "0"
    EXPECT_TRUE(std::isinf(StringToDouble("inf", 0.0)));
}

TEST(TextToNumber, ExtractLastNumber)
{
    // The last run of digits counts, even with text after it.
    EXPECT_EQ(ExtractLastNumber("ab12cd34ef", -1), 34);
    EXPECT_EQ(ExtractLastNumber("x7", -1), 7);
    EXPECT_EQ(ExtractLastNumber("007", -1), 7);
    EXPECT_EQ(ExtractLastNumber("abc", -1), -1);
    EXPECT_EQ(ExtractLastNumber("", -1), -1);
    // A line break in the text gives the fallback, although digits follow it.
    EXPECT_EQ(ExtractLastNumber("ab\n12", -1), -1);
    EXPECT_EQ(ExtractLastNumber("a\r1b2", -1), -1);
    EXPECT_EQ(ExtractLastNumber("port 99999999999", -1), -1);  // out of range
}

TEST(Compare, EqualityAndNormalisation)
{
    EXPECT_TRUE(StringsEqual("Abc", "aBC", true));
    EXPECT_FALSE(StringsEqual("Abc", "aBC", false));
    EXPECT_FALSE(StringsEqual("Abc", "Abcd", true));
    // The three switches ignore letter case, white space and the full stop, in that order. The
    // next two lines each turn one off, and the difference it covered makes the texts unequal.
    EXPECT_TRUE(StringsEqualNormalized("N 52", "n52.", true, true, true));
    EXPECT_FALSE(StringsEqualNormalized("N 52", "n52.", true, true, false));
    EXPECT_FALSE(StringsEqualNormalized("N 52", "n52.", false, true, true));
    EXPECT_TRUE(StringsEqualNormalized(" a\tb c ", "abc", false, true, false));
}

TEST(Compare, SearchesAndAffixes)
{
    EXPECT_TRUE(ContainsString("Hello World", "lo w", true));
    EXPECT_FALSE(ContainsString("Hello World", "lo w", false));
    EXPECT_TRUE(ContainsString("abc", "", false));
    // The third argument asks for all of the strings instead of at least one. An empty list
    // therefore contains "all" but not "any".
    EXPECT_TRUE(ContainsStrings("abc", {}, true, false));
    EXPECT_FALSE(ContainsStrings("abc", {}, false, false));
    EXPECT_TRUE(ContainsStrings("abcdef", {"AB", "ef"}, true, true));
    EXPECT_FALSE(ContainsStrings("abcdef", {"AB", "ef"}, true, false));
    EXPECT_TRUE(ContainsStrings("abcdef", {"xy", "ef"}, false, false));
    EXPECT_TRUE(StartsWith("Prefix.txt", "PRE", true));
    EXPECT_FALSE(StartsWith("Prefix.txt", "PRE", false));
    EXPECT_FALSE(StartsWith("ab", "abc", true));
    EXPECT_TRUE(StartsWithAny("abc", {"x", "a"}, false));
    EXPECT_FALSE(StartsWithAny("abc", {}, false));
    EXPECT_TRUE(EndsWith("file.TXT", ".txt", true));
    EXPECT_FALSE(EndsWith("file.TXT", ".txt", false));
    EXPECT_FALSE(EndsWith("t", ".txt", true));
    EXPECT_TRUE(VectorContains({"a", "B"}, "B"));
    EXPECT_FALSE(VectorContains({"a", "B"}, "b"));
}

TEST(Edit, SubstringsAndReplacement)
{
    EXPECT_EQ(RightString("abc", 5), "abc");
    EXPECT_EQ(RightString("abc", 2), "bc");
    EXPECT_EQ(RightString("abc", 0), "");
    // A start equal to the length is valid and gives an empty text.
    EXPECT_EQ(StringFrom("abc", 3), "");
    EXPECT_EQ(StringFrom("abc", 1), "bc");

    std::string text = "a.b.c";
    ReplaceAll(text, ".", "..");
    EXPECT_EQ(text, "a..b..c");  // the inserted text is not searched again
    // An empty search text matches nothing and leaves the string alone.
    ReplaceAll(text, "", "x");
    EXPECT_EQ(text, "a..b..c");
    std::u16string wide = u"xyxy";
    ReplaceAll(wide, u"xy", u"z");
    EXPECT_EQ(wide, u"zz");

    std::string name = "Report.TXT";
    EXPECT_TRUE(ReplaceEndingNoCase(name, ".txt", ".csv"));
    EXPECT_EQ(name, "Report.csv");
    // Returns false and leaves the name unchanged when the ending is not there.
    EXPECT_FALSE(ReplaceEndingNoCase(name, ".txt", ".csv"));
    EXPECT_EQ(name, "Report.csv");
    std::u16string wname = u"A\u00C9.DAT";
    EXPECT_TRUE(ReplaceEndingNoCase(wname, u".dat", u".e"));
    EXPECT_EQ(wname, u"A\u00C9.e");

    EXPECT_EQ(ToLowerCopy("MiXeD 1"), "mixed 1");
}

TEST(Edit, WildcardToRegex)
{
    // An empty pattern matches everything instead of only the empty name.
    EXPECT_EQ(WildcardToRegex(""), ".*");
    EXPECT_EQ(WildcardToRegex("*.ini"), ".*\\.ini");
    EXPECT_EQ(WildcardToRegex("a?b"), "a.b");
    // Backslash, brackets, anchors, bar, plus and slash are escaped so that they match literally;
    // only * and ? act as wildcards.
    EXPECT_EQ(WildcardToRegex("x\\(1)[2]^$|+/"), "x\\\\\\(1\\)\\[2\\]\\^\\$\\|\\+\\/");
}

TEST(Edit, StringArrays)
{
    const std::vector<std::string> values{"one", "Two", "two"};
    // The comparison is case-sensitive, so "Two" at index 1 is passed over.
    EXPECT_EQ(FindInStringArray(values, "two"), 2);
    EXPECT_EQ(FindInStringArray(values, "TWO"), -1);
    std::vector<std::string> sorted{"beta", "Alpha", "gamma", "alpha2", "Beta0"};
    SortStringArrayNoCase(sorted);
    // With case ignored, "beta" is a prefix of "Beta0" and sorts before it; a byte-wise sort would
    // put "Beta0" ahead of "alpha2".
    EXPECT_EQ(sorted, (std::vector<std::string>{"Alpha", "alpha2", "beta", "Beta0", "gamma"}));
}

TEST(PathText, NormalizeAndJoin)
{
    EXPECT_EQ(NormalizePathSlashes("  D:\\a\\b\\ ", false), "D:/a/b");
    EXPECT_EQ(NormalizePathSlashes("  D:\\a\\b\\ ", true), "D:/a/b/");
    // Blank input stays empty even when a trailing slash is requested; a lone "/" would name the
    // root.
    EXPECT_EQ(NormalizePathSlashes("   ", true), "");
    EXPECT_EQ(NormalizePathSlashes("a", true), "a/");

    // The separator follows the folder text: a backslash where it already uses them, otherwise a
    // slash.
    EXPECT_EQ(JoinPath("D:\\data", "x.txt"), "D:\\data\\x.txt");
    EXPECT_EQ(JoinPath("data", "x.txt"), "data/x.txt");
    // The folder already ends in this file name, ignoring case, so nothing is appended.
    EXPECT_EQ(JoinPath("D:\\data\\X.TXT", "x.txt"), "D:\\data\\X.TXT");
    EXPECT_EQ(JoinPath("data/", "x"), "data/x");
    EXPECT_EQ(JoinPath("", "x"), "x");
    EXPECT_EQ(JoinPath(u"C:\\d", u"n"), u"C:\\d\\n");
}

}  // namespace
