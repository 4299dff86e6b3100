/*
 * Tests the decisions a label makes apart from drawing: which target a click opens, how a gradient
 * is cut into strips, how text is aligned and wrapped, which colour a blinking label shows, and
 * how long a font name may be. Each function is called directly with plain values and its result
 * compared, so no window or state is involved. LabelClickTarget picks the target text and
 * SafeDesktopTarget decides whether a target may be opened; they are tested separately.
 */
#include "controls/core/LabelRules.h"

#include <gtest/gtest.h>

using namespace Zel::Controls;

TEST(LabelRules, OnlyWebMailAndFileTargetsAreOpened)
{
    // Blanks around a target are trimmed and its letter case is kept. Refused are a scheme with
    // nothing after it, relative paths, names without a scheme, a leading dash and a line break
    // inside the address.
    struct Case {
        const char* target;
        const char* opened;  // nullptr: refused
    } cases[] = {
        {"http://example.com", "http://example.com"},
        {" HTTPS://example.com/a?b=1 ", "HTTPS://example.com/a?b=1"},
        {"mailto:someone@example.com", "mailto:someone@example.com"},
        {"file:///home/u/readme.pdf", "file:///home/u/readme.pdf"},
        {"/home/u/readme.pdf", "/home/u/readme.pdf"},
        {"", nullptr},
        {"   ", nullptr},
        {"http://", nullptr},
        {"readme.pdf", nullptr},
        {"www.example.com", nullptr},
        {"javascript:alert(1)", nullptr},
        {"ftp://example.com", nullptr},
        {"C:\\Windows\\notepad.exe", nullptr},
        {"-e http://x", nullptr},
        {"http://a\nb", nullptr},
    };
    for (const auto& c : cases) {
        const auto opened = SafeDesktopTarget(c.target);
        if (c.opened) {
            ASSERT_TRUE(opened) << c.target;
            EXPECT_EQ(*opened, c.opened);
        } else {
            EXPECT_FALSE(opened) << c.target << " -> " << opened.value_or("");
        }
    }
}

TEST(LabelRules, ClickTargets)
{
    // A hyperlink falls back to the label's own text when no target is set. A mail label ignores
    // the target and builds the address from its text, and a label without a link gives an empty
    // string.
    EXPECT_EQ(LabelClickTarget(LabelLink::Hyperlink, "", "http://own.text"), "http://own.text");
    EXPECT_EQ(LabelClickTarget(LabelLink::Hyperlink, "http://target", "text"), "http://target");
    EXPECT_EQ(LabelClickTarget(LabelLink::Mail, "http://target", "a@b.c"), "mailto:a@b.c");
    EXPECT_EQ(LabelClickTarget(LabelLink::None, "http://target", "text"), "");
}

TEST(LabelRules, GradientStepsFollowTheWidth)
{
    // 50 pixels: 50 one-pixel steps; 400 pixels: 100 steps of 4.
    auto narrow = GradientSteps(0, 50, 0x000000, 0xFFFFFF);
    ASSERT_EQ(narrow.size(), 50u);
    EXPECT_EQ(narrow[0].left, 0);
    EXPECT_EQ(narrow[0].right, 2);  // drawn one pixel wider
    EXPECT_EQ(narrow[49].left, 49);
    // Colours hold red in the lowest byte, so 0x0000FF starts as pure red and 0xFF0000 ends
    // towards blue.
    auto wide = GradientSteps(0, 400, 0x0000FF, 0xFF0000);
    ASSERT_EQ(wide.size(), 100u);
    EXPECT_EQ(wide[1].left, 4);
    EXPECT_EQ(wide[99].right, 401);
    EXPECT_EQ(wide[0].red, 255);
    EXPECT_EQ(wide[0].blue, 0);
    // Fixed point: each step adds (255 - 0) * 256 / 100 = 652, so step 99 is 99 * 652 >> 8 = 252.
    EXPECT_EQ(wide[99].blue, 252);
    // Red falls by the same 652 per step: 65280 - 99 * 652 = 732, and 732 >> 8 = 2.
    EXPECT_EQ(wide[99].red, 255 - 253);
    // Uneven widths: the last step ends at the right edge.
    auto odd = GradientSteps(10, 213, 0, 0);
    EXPECT_EQ(odd.size(), 100u);
    EXPECT_EQ(odd[98].right, 10 + 99 * 2 + 1);
    EXPECT_EQ(odd.back().right, 214);
    // An empty rectangle still gives one step.
    EXPECT_EQ(GradientSteps(5, 5, 0, 0).size(), 1u);
}

TEST(LabelRules, TextFormats)
{
    using F = LabelTextFormat;
    // Tabs are expanded only when the text contains one. With a CR LF pair both centred variants
    // drop vertical centring and single line together.
    struct Case {
        LabelAlign align;
        bool centerImage;
        const char* text;
        bool margins;
        F::H h;
        bool wordBreak, vcenter, single, tabs;
    } cases[] = {
        {LabelAlign::Left, false, "a", false, F::Left, true, false, false, false},
        {LabelAlign::Center, false, "a", false, F::Center, true, false, false, false},
        {LabelAlign::Right, false, "a\tb", false, F::Right, true, false, false, true},
        {LabelAlign::LeftNoWrap, false, "a", false, F::Left, false, false, false, false},
        // Centred image: the label centres, single line unless the text has a CR LF pair.
        {LabelAlign::Right, true, "a", false, F::Center, false, true, true, false},
        {LabelAlign::Left, true, "a\r\nb", false, F::Center, false, false, false, false},
        // The margin variant keeps its alignment and adds only the vertical centring.
        {LabelAlign::Right, true, "a\tb", true, F::Right, true, true, true, true},
        {LabelAlign::Left, true, "a\r\nb", true, F::Left, true, false, false, false},
    };
    for (const auto& c : cases) {
        const F f = TextFormatFor(c.align, c.centerImage, c.text, c.margins);
        EXPECT_EQ(f.horizontal, c.h) << c.text;
        EXPECT_EQ(f.wordBreak, c.wordBreak) << c.text;
        EXPECT_EQ(f.verticalCenter, c.vcenter) << c.text;
        EXPECT_EQ(f.singleLine, c.single) << c.text;
        EXPECT_EQ(f.expandTabs, c.tabs) << c.text;
    }
}

TEST(LabelRules, BlinkingAndFaceNames)
{
    // The label's own colour gives way only when the first flag is false and the second true. The
    // optional colour then takes its place, or 0 if there is none.
    EXPECT_EQ(BlinkTextColour(false, true, 0x123456, std::nullopt), 0u);
    EXPECT_EQ(BlinkTextColour(false, true, 0x123456, 0xABCDEF), 0xABCDEFu);
    EXPECT_EQ(BlinkTextColour(true, true, 0x123456, std::nullopt), 0x123456u);
    EXPECT_EQ(BlinkTextColour(false, false, 0x123456, std::nullopt), 0x123456u);

    EXPECT_EQ(CutFaceName("Tahoma"), "Tahoma");
    EXPECT_EQ(CutFaceName(std::string(40, 'x')), std::string(31, 'x'));
    // A two-byte character across byte 31 is dropped whole.
    std::string face(30, 'x');
    // The 30 letters leave room for one more byte, but é needs two. Cutting between them would
    // leave half a character, so the name ends at 30 bytes.
    face += "\xC3\xA9yy";
    EXPECT_EQ(CutFaceName(face), std::string(30, 'x'));
}
