/*
 * Covers the rules behind two input controls, an IP address split into four parts and a number
 * spinner, without a window. For the address, single characters are classified, a part is judged
 * while it is typed, all four are read together, and pasted text is spread over the parts. The
 * spinner turns a range and a delta into steps and positions, and keeps its value as text in its
 * buddy, which SetPos and Click rewrite. Tables pair each input with its expected result.
 */
#include "controls/core/IpAddress.h"
#include "controls/core/NumSpin.h"

#include <gtest/gtest.h>

TEST(IpAddress, ReadingFailsOnTheFirstBadPart)
{
    // failingPart counts from 1, leaving 0 to mean that nothing failed.
    struct Case {
        std::array<std::string, 4> parts;
        bool ok;
        int failingPart;
        const char* message;
    };
    const Case cases[] = {
        {{"192", "168", "0", "1"}, true, 0, ""},
        {{"0", "0", "0", "0"}, true, 0, ""},
        {{"255", "255", "255", "255"}, true, 0, ""},
        {{"10", "1", "", "4"}, false, 3, "Missing value in IP address"},
        {{"10", "300", "", "4"},
         false,
         2,
         "300 is not a valid entry.  Please specify a value between 0 and 255 for this field."},
        {{"10", "1", "2", "256"},
         false,
         4,
         "256 is not a valid entry.  Please specify a value between 0 and 255 for this field."},
    };
    // Parts are read from left to right and the first bad one is reported: with 10, 300, empty, 4
    // the message is about 300 and not about the missing third part.
    for (const Case& c : cases) {
        const IpAddressRead read = ReadIpAddress(c.parts);
        EXPECT_EQ(read.ok, c.ok) << c.parts[0] << "." << c.parts[1];
        EXPECT_EQ(read.failingPart, c.failingPart);
        EXPECT_EQ(read.message, c.message);
        if (!c.ok) {
            // A failed read gives four zero bytes, even when the parts before the bad one were
            // good.
            EXPECT_EQ(read.bytes, (std::array<uint8_t, 4>{}));
        }
    }
    EXPECT_EQ(ReadIpAddress({"192", "168", "0", "1"}).bytes, (std::array<uint8_t, 4>{192, 168, 0, 1}));
    EXPECT_EQ(IpAddressPartText(7), "7");
}

TEST(IpAddress, TypingIntoAPart)
{
    EXPECT_EQ(ClassifyIpAddressChar('5'), IpAddressChar::Digit);
    EXPECT_EQ(ClassifyIpAddressChar(' '), IpAddressChar::NextPart);
    EXPECT_EQ(ClassifyIpAddressChar('.'), IpAddressChar::NextPart);
    EXPECT_EQ(ClassifyIpAddressChar('\b'), IpAddressChar::Control);
    EXPECT_EQ(ClassifyIpAddressChar('a'), IpAddressChar::Refuse);
    EXPECT_EQ(ClassifyIpAddressChar(U'\u00e9'), IpAddressChar::Refuse);
    // Two digits stay open because a third may follow; three digits complete the part. 300 is
    // handed back in value even though it is out of range, and the true flag lets the same text
    // pass.
    int value = 0;
    EXPECT_EQ(CompleteIpAddressPart("19", false, value), IpAddressPartEnd::Open);
    EXPECT_EQ(CompleteIpAddressPart("192", false, value), IpAddressPartEnd::MoveOn);
    EXPECT_EQ(CompleteIpAddressPart("300", false, value), IpAddressPartEnd::OutOfRange);
    EXPECT_EQ(value, 300);
    EXPECT_EQ(CompleteIpAddressPart("300", true, value), IpAddressPartEnd::MoveOn);
}

// A pasted text: what goes into which parts, or the refusal.
TEST(IpAddress, PastedText)
{
    struct Case {
        const char* text;
        int into;
        bool ok;
        int first;                       // ok: the first part filled
        std::vector<std::string> parts;  // ok: the texts
        int failing;                     // refused: the part out of range, -1 for a beep
    } cases[] = {
        {"192.168.1.50", 2, true, 0, {"192", "168", "1", "50"}, -1},
        {" 10.0.0.254\n", 0, true, 0, {"10", "0", "0", "254"}, -1},
        {"1.50", 2, true, 2, {"1", "50"}, -1},
        {"7", 3, true, 3, {"7"}, -1},
        {"1.50", 3, false, 0, {}, -1},        // does not fit after part 4
        {"192.300.1.1", 0, false, 0, {}, 1},  // named part out of range
        {"192.168..1", 0, false, 0, {}, -1},
        {"1.2.3.4.5", 0, false, 0, {}, -1},
        {"1922.1.1.1", 0, false, 0, {}, -1},  // four digits are no part
        {"192.168.1.x", 0, false, 0, {}, -1},
        {"", 0, false, 0, {}, -1},
    };
    for (const Case& c : cases) {
        const IpAddressPaste paste = PasteIpAddress(c.text, c.into, false);
        EXPECT_EQ(paste.ok, c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(paste.firstPart, c.first) << c.text;
            EXPECT_EQ(paste.parts, c.parts) << c.text;
        } else {
            EXPECT_EQ(paste.failingPart, c.failing) << c.text;
            // Only an out-of-range part brings a message; the other refusals leave it empty.
            EXPECT_EQ(paste.message.empty(), c.failing < 0) << c.text;
        }
    }
    EXPECT_TRUE(PasteIpAddress("300.1.1.1", 0, true).ok);
}

TEST(NumSpin, StepsPositionsAndClicks)
{
    // (101 - 1) / 2 gives 50 steps, and swapped limits give the same. Very long ranges are capped
    // at 32767.
    EXPECT_EQ(NumSpinRangeSteps(1, 101, 2), 50);
    EXPECT_EQ(NumSpinRangeSteps(101, 1, 2), 50);
    EXPECT_EQ(NumSpinRangeSteps(0, 1e9, 1), 32767);
    // 51 lies halfway between 1 and 101, so it maps to 25 of 50. Values outside the range land on
    // the nearer end.
    EXPECT_EQ(NumSpinPosition(51, 1, 101, 50), 25);
    EXPECT_EQ(NumSpinPosition(0, 1, 101, 50), 0);
    EXPECT_EQ(NumSpinPosition(200, 1, 101, 50), 50);
    // 1.5 - 2 is -0.5, which stops at the lower limit 1. In the third call 0 + 2 gives 2; raising
    // 0 to the limit first would have given 3.
    EXPECT_EQ(NumSpinClick(1.5, -1, 2, 1, 101), 1);
    EXPECT_EQ(NumSpinClick(100.5, 1, 2, 1, 101), 101);
    EXPECT_EQ(NumSpinClick(0.0, 1, 2, 1, 101), 2);  // only the limit it moves towards

    NumSpin spin;
    // The buddy text is set before the range, and the position of 25 is derived from its 51.
    spin.buddy = "51";
    spin.SetRangeAndDelta(1, 101, 2);
    EXPECT_EQ(spin.rangeSteps(), 50);
    EXPECT_EQ(spin.position(), 25);
    spin.SetDecimalPlaces(0);
    spin.SetPos(1.5);
    EXPECT_EQ(*spin.buddy, "2");
    spin.SetDecimalPlaces(2);
    spin.SetPos(1.5);
    // 1.5 less the delta of 2 falls below the range, so the limit 1 is written, without trailing
    // zeros.
    spin.Click(-1);
    EXPECT_EQ(*spin.buddy, "1");

    // Delta 0 leaves the derived range alone.
    spin.SetRangeAndDelta(0, 10, 0);
    EXPECT_EQ(spin.rangeSteps(), 50);
    EXPECT_EQ(spin.delta(), 0);

    // With no buddy there is nowhere to keep a value: SetPos creates none, and GetPos gives 0.
    NumSpin none;
    none.SetPos(5);
    EXPECT_FALSE(none.buddy.has_value());
    EXPECT_EQ(none.GetPos(), 0.0);
}

TEST(NumSpin, Formatting)
{
    struct Case {
        double value;
        int decimals;
        bool trim;
        const char* text;
    };
    // Trimming drops trailing zeros after the decimal point only, so 100 stays whole, and it works
    // ahead of an exponent too. With -1 decimals six significant digits remain. -0.25 is an exact
    // tie at one decimal and rounds to the even digit, -0.2.
    const Case cases[] = {
        {2.5, 2, true, "2.5"},     {3, 2, true, "3"},
        {2.5, 2, false, "2.50"},   {1.5e-07, 2, true, "1.5e-07"},
        {1e-07, 2, true, "1e-07"}, {1.5e-07, 2, false, "1.50e-07"},
        {2.5, -1, true, "2.5"},    {1234567, -1, true, "1.23457e+06"},
        {100, 0, true, "100"},     {-0.25, 1, true, "-0.2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatNumSpinValue(c.value, c.decimals, c.trim), c.text) << c.value << " " << c.decimals;
}
