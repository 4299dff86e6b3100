/*
 * Checks the converters against literal byte sequences, exception types and messages, and round
 * trips through several of them. Strict converters are probed at the edges of their ranges,
 * lenient ones with input the strict ones refuse. The legacy code page is process-wide state, so
 * the test that changes it uses a fixture whose destructor puts 1252 back.
 */
#include "foundation/charset/Charset.h"

#include <gtest/gtest.h>

namespace {

// An exception of an unrelated type is not caught here and reaches GoogleTest, which fails the
// test. A missing exception is recorded by ADD_FAILURE without ending the test.
template <class Exception, class Function>
void ExpectThrowWithMessage(Function&& f, const char* message)
{
    try {
        f();
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), message);
    }
}

// Restores the legacy code page after a test that changes it.
class LegacyCodePage : public ::testing::Test {
protected:
    // Runs even when a failed ASSERT leaves the test body early, so later tests start from the
    // default page again.
    ~LegacyCodePage() override { SetLegacyCodePage(1252); }
};

TEST(Utf8ToWide, DecodesValidSequences)
{
    EXPECT_EQ(Utf8ToWide("\xC3\xA9"), u"\u00E9");
    EXPECT_EQ(Utf8ToWide("\xF0\x9F\x98\x80"), u"\xD83D\xDE00");
    EXPECT_EQ(Utf8ToWide("\xE2\x82\xAC"
                         "x"),
              u"\u20ACx");
    // U+10FFFF, the highest code point, and therefore the highest surrogate pair.
    EXPECT_EQ(Utf8ToWide("\xF4\x8F\xBF\xBF"), u"\xDBFF\xDFFF");
    // The length is passed because a string built from the bare literal would end at the NUL.
    EXPECT_EQ(Utf8ToWide(std::string("A\0B", 3)), u"AB");  // NUL characters are dropped
    EXPECT_EQ(Utf8ToWide(""), u"");
    for (const char* text : {"\xC3\xA9", "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF", "plain", ""})
        EXPECT_TRUE(IsUtf8(text)) << testing::PrintToString(text);
    EXPECT_TRUE(IsUtf8(std::string("A\0B", 3)));
}

TEST(Utf8ToWide, RejectsMalformedInput)
{
    // The entries fail in DecodeOne, except the surrogate, which has a correct shape and is
    // refused by the scalar value check. IsUtf8 must agree with Utf8ToWide on each of them.
    const char* encodingErrors[] = {
        "\xC0\x80",          // overlong two-byte NUL
        "\xC1\xBF",          // overlong two-byte lead
        "\x80",              // stray continuation byte
        "\xC3",              // truncated
        "\xC3\x41",          // bad continuation byte
        "\xED\xA0\x80",      // surrogate D800
        "\xE0\x80\xAF",      // overlong three-byte "/"
        "\xF0\x80\x80\xAF",  // overlong four-byte "/"
        "\xF0\x8F\xBF\xBF",  // overlong four-byte U+FFFF
        "\xFE",
        "\xFF",
        "\xF8\x88\x80\x80",  // five-byte lead with too few bytes
    };
    for (const char* text : encodingErrors) {
        EXPECT_THROW(Utf8ToWide(text), Zel::utf_encoding_error) << testing::PrintToString(text);
        EXPECT_FALSE(IsUtf8(text)) << testing::PrintToString(text);
    }

    // Well-formed sequences that fail on range alone: 0x110000, 0x1FFFFF, 0x200000 and 0x4000000.
    // The last two are the smallest values that need five and six bytes.
    const char* planeErrors[] = {"\xF4\x90\x80\x80", "\xF7\xBF\xBF\xBF", "\xF8\x88\x80\x80\x80",
                                 "\xFC\x84\x80\x80\x80\x80"};
    for (const char* text : planeErrors) {
        EXPECT_THROW(Utf8ToWide(text), Zel::unicode_plane_error) << testing::PrintToString(text);
        EXPECT_FALSE(IsUtf8(text)) << testing::PrintToString(text);
    }
    // Cp1252 text, as the legacy readers meet it.
    EXPECT_FALSE(IsUtf8("Caf\xE9"));

    ExpectThrowWithMessage<Zel::utf_encoding_error>([] { Utf8ToWide("\x80"); }, "invalid UTF encoding");
    ExpectThrowWithMessage<Zel::unicode_plane_error>([] { Utf8ToWide("\xF4\x90\x80\x80"); },
                                                     "character value is outside the Unicode plane");
}

TEST(WideToUtf8, EncodesAndChecksSurrogates)
{
    EXPECT_EQ(WideToUtf8(u"\xD83D\xDE00"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(WideToUtf8(u"A\u00E9\u20AC\uFFFF"), "A\xC3\xA9\xE2\x82\xAC\xEF\xBF\xBF");
    // Unpaired surrogates: a high one at the end, a high one before a letter, a low one alone, and
    // two high ones.
    EXPECT_THROW(WideToUtf8(u"x\xD83D"), Zel::utf_encoding_error);
    EXPECT_THROW(WideToUtf8(u"\xD83D\x0041"), Zel::utf_encoding_error);
    EXPECT_THROW(WideToUtf8(u"\xDFFF"), Zel::utf_encoding_error);
    EXPECT_THROW(WideToUtf8(u"\xD83D\xD83D"), Zel::utf_encoding_error);
}

TEST(Utf8ToWide, RoundTripsEveryPlane)
{
    std::u32string all;
    // Starts at 1 because Utf8ToWide drops NUL, and skips surrogates because the strict converters
    // refuse them. The odd step makes the samples run through all patterns of the low bits that
    // continuation bytes and low surrogates carry.
    for (char32_t c = 1; c <= 0x10FFFF; c += 97)
        if (c < 0xD800 || c > 0xDFFF)
            all += c;
    const std::string utf8 = Utf32ToUtf8(all);
    EXPECT_EQ(Utf8ToUtf32(utf8), all);
    EXPECT_EQ(WideToUtf8(Utf8ToWide(utf8)), utf8);
    EXPECT_EQ(Utf32ToUtf16(all), Utf8ToWide(utf8));
}

TEST(LenientConversions, KeepWhatStrictOnesRefuse)
{
    EXPECT_EQ(Ucs2ToUtf8(u"\xD83D"), "\xED\xA0\xBD");
    EXPECT_EQ(Ucs2ToUtf8(u"a\u00E9"), "a\xC3\xA9");
    EXPECT_EQ(Utf8ToUcs2Lenient("\xED\xA0\x80"), u"\xD800");
    EXPECT_EQ(Utf8ToUcs2Lenient("\xF0\x9F\x98\x80"), u"\xF600");  // low 16 bits of U+1F600
    // NUL is dropped; U+200000 keeps its low 16 bits, which are 0.
    EXPECT_EQ(Utf8ToUcs2Lenient(std::string("a\0\xF8\x88\x80\x80\x80", 7)), std::u16string(u"a\0", 2));
    // Lenient about values only: overlong forms stay malformed, even those that would decode to a
    // NUL and be dropped.
    EXPECT_THROW(Utf8ToUcs2Lenient("\xC0\x80"), Zel::utf_encoding_error);
    EXPECT_THROW(Utf8ToUcs2Lenient("\xE0\x80\x80"), Zel::utf_encoding_error);
}

TEST(Utf32, RangeRules)
{
    EXPECT_EQ(Utf8ToUtf32("\xED\xA0\x80"), U"\xD800");  // no surrogate check
    // The largest value six bytes can carry: one bit from the lead and five times six bits after
    // it.
    EXPECT_EQ(Utf8ToUtf32("\xFD\xBF\xBF\xBF\xBF\xBF"), std::u32string(1, 0x7FFFFFFF));
    EXPECT_EQ(Utf8ToUtf32(std::string("a\0", 2)), std::u32string(U"a\0", 2));
    // Decodes to 0x3F, far below the 0x4000000 at which six bytes are needed.
    EXPECT_THROW(Utf8ToUtf32("\xFC\x80\x80\x80\x80\xBF"), Zel::utf_encoding_error);  // overlong
    EXPECT_THROW(Utf8ToUtf32("\xBF"), Zel::utf_encoding_error);
    EXPECT_THROW(Utf32ToUtf8(std::u32string(1, 0x110000)), Zel::unicode_plane_error);
    EXPECT_EQ(Utf32ToUtf8(U"\U0010FFFF"), "\xF4\x8F\xBF\xBF");
    EXPECT_THROW(Utf32ToUtf16(U"\xDC00"), Zel::unicode_plane_error);
    EXPECT_THROW(Utf32ToUtf16(std::u32string(1, 0x110000)), Zel::unicode_plane_error);
    EXPECT_EQ(Utf32ToUtf16(U"\U0001F600"), u"\xD83D\xDE00");
}

TEST(Latin1, OnlyTheFirst256)
{
    EXPECT_EQ(Utf8ToLatin1("a\xC3\xA9\xC3\xBF"), "a\xE9\xFF");
    // This converter throws where the code page converters write "?".
    EXPECT_THROW(Utf8ToLatin1("\xE2\x82\xAC"), Zel::utf_encoding_error);
    EXPECT_THROW(Utf8ToLatin1("\xF0\x9F\x98\x80"), Zel::utf_encoding_error);
}

TEST(Cp1252, TableOfTheHighControlRange)
{
    // Expected code points from Python's cp1252 codec; Python leaves
    // 0x81, 0x8D, 0x8F, 0x90 and 0x9D undefined, here they map to themselves.
    const std::u16string expected =
        u"\u20AC\u0081\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152\u008D"
        u"\u017D\u008F\u0090\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC\u2122\u0161\u203A"
        u"\u0153\u009D\u017E\u0178";
    std::string bytes;
    for (int b = 0x80; b < 0xA0; ++b)
        bytes += static_cast<char>(b);
    EXPECT_EQ(Cp1252ToUtf16(bytes), expected);
    EXPECT_EQ(Cp1252ToUtf8(bytes), WideToUtf8(expected));
    // Includes the five self-mapped bytes, which must survive the way back as well.
    EXPECT_EQ(Utf8ToCp1252(WideToUtf8(expected)), bytes);

    std::string upper;
    for (int b = 0xA0; b < 0x100; ++b)
        upper += static_cast<char>(b);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(upper)), upper);
    EXPECT_EQ(Cp1252ToUtf8("Z\xFCrich"), "Z\xC3\xBCrich");
}

TEST(Cp1252, UnmappableCharactersBecomeQuestionMarks)
{
    EXPECT_EQ(Utf8ToCp1252("\xE2\x82\xAC"), "\x80");
    // The literal is split because "b" is a hex digit and would be read as part of the escape
    // before it.
    EXPECT_EQ(Utf8ToCp1252("a\xE4\xB8\xAD"
                           "b"),
              "a?b");
    EXPECT_EQ(Utf8ToCp1252("\xF0\x9F\x98\x80"), "?");  // one mark for a surrogate pair
    // Byte 0x80 is taken by U+20AC. U+0081 would pass, since that byte maps to itself.
    EXPECT_EQ(Utf8ToCp1252("\xC2\x80"), "?");          // U+0080 has no byte in 1252
    EXPECT_THROW(Utf8ToCp1252("\xC0\x80"), Zel::utf_encoding_error);
}

TEST_F(LegacyCodePage, AnsiUsesTheConfiguredCodePage)
{
    EXPECT_EQ(GetLegacyCodePage(), 1252);
    // ASCII takes a shortcut past the page tables; the later inputs contain bytes from 0x80 up and
    // so reach them.
    EXPECT_EQ(AnsiToUtf8("plain ASCII"), "plain ASCII");
    EXPECT_EQ(Utf8ToAnsi("plain ASCII"), "plain ASCII");
    EXPECT_EQ(AnsiToUtf8("\x80 \xE9"), "\xE2\x82\xAC \xC3\xA9");
    EXPECT_EQ(Utf8ToAnsi("\xE2\x82\xAC \xC3\xA9 \xE4\xB8\xAD"), "\x80 \xE9 ?");
    // Neither C0 nor AF can start a sequence, so each costs one "?".
    EXPECT_EQ(Utf8ToAnsi("a\xC0\xAF"
                         "b"),
              "a??b");  // malformed bytes do not vanish

    // Windows-1250 through iconv; values from Python's cp1250 codec.
    ASSERT_TRUE(SetLegacyCodePage(1250));
    EXPECT_EQ(GetLegacyCodePage(), 1250);
    EXPECT_EQ(AnsiToUtf8("\x8A\xB3"), "\xC5\xA0\xC5\x82");      // "Šł"
    EXPECT_EQ(Utf8ToAnsi("\xC5\x82\xE2\x82\xAC"), "\xB3\x80");  // "ł€"
    EXPECT_EQ(Utf8ToAnsi("\xC3\xA6"), "?");                     // "æ" is not in 1250

    // Runs while 1250 is active, so that the check after it shows a refused number leaves the
    // current page in place.
    EXPECT_FALSE(SetLegacyCodePage(932));  // multi-byte code pages are refused
    EXPECT_FALSE(SetLegacyCodePage(99999));
    EXPECT_EQ(GetLegacyCodePage(), 1250);
    ASSERT_TRUE(SetLegacyCodePage(28591));
    // The same byte gave U+20AC under 1252; under 28591 it is U+0080.
    EXPECT_EQ(AnsiToUtf8("\x80"), "\xC2\x80");
}

TEST(StdConverters, Ucs2Only)
{
    EXPECT_EQ(WStringToUtf8Std(u"a\u00E9\u20AC"), "a\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(Utf8ToWStringStd("a\xC3\xA9\xE2\x82\xAC"), u"a\u00E9\u20AC");
    // Keeps the NUL that Utf8ToWide would drop.
    EXPECT_EQ(Utf8ToWStringStd(std::string("a\0", 2)), std::u16string(u"a\0", 2));
    // Even a correct pair is refused, since UCS-2 has no pairs.
    ExpectThrowWithMessage<std::range_error>([] { WStringToUtf8Std(u"\xD83D\xDE00"); }, "bad conversion");
    ExpectThrowWithMessage<std::range_error>([] { Utf8ToWStringStd("\xF0\x9F\x98\x80"); }, "bad conversion");
    // utf_encoding_error does not derive from range_error, so this holds only because the
    // converter translates it.
    EXPECT_THROW(Utf8ToWStringStd("\xC3"), std::range_error);
}

}  // namespace
