/*
 * Checks both directions between a number and its text: ReadNumberEntry turns typed text into a
 * value or a refusal message, and ShortestNumberText turns a stored value into the text shown. The
 * fields defined first supply the name, range and width that steer reading, and the tests share
 * them. One loop joins the two directions by showing floats and reading them back unchanged.
 * SingleAsTyped is checked separately for widening a float to the double a user would have typed.
 */
#include "foundation/text/NumberEntry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

using Zel::NumberEntry;
using Zel::NumberField;
using Zel::NumberWidth;
using Zel::ReadNumberEntry;
using Zel::ShortestNumberText;

namespace {

const NumberField kHeight{"Height above Draft Reference", 0, 9999, NumberWidth::Single};
// No range and no width given: 1e308 is accepted, and the refusal text names no limits.
const NumberField kEasting{"Grid Easting"};
const NumberField kGuns{"Number of guns", 0, 64, NumberWidth::Int32};
// The infinite bounds leave the float range as the only limit, so 1e39 is refused and the message
// shows -3.4e+38 and 3.4e+38 instead of infinity.
const NumberField kX{"X", -HUGE_VAL, HUGE_VAL, NumberWidth::Single};

}  // namespace

// The whole text is the value, or the value is refused: never the digits around a refused
// character, never a comma read as anything, never a value its record cannot hold.
TEST(NumberEntry, AValueIsTakenWholeOrRefused)
{
    struct Case {
        const NumberField* field;
        const char* typed;
        // Empty means refused; both the expected value and the expected presence of a refusal
        // follow from it.
        std::optional<double> taken;
    };
    // Blanks around the number are accepted, and "-0" passes a minimum of 0 because it compares
    // equal to it. Single fields return the value rounded to float, so "1e38" is expected as 1e38f
    // widened to double. Int32 fields take integer notation only: "1e1" is refused although it
    // equals ten.
    const Case cases[] = {
        {&kHeight, "1.5", 1.5},
        {&kHeight, " 2 ", 2.0},
        {&kHeight, "+3", 3.0},
        {&kHeight, "-0", 0.0},
        {&kHeight, ".5", 0.5},
        {&kHeight, "5.", 5.0},
        {&kHeight, "1e3", 1000.0},
        {&kHeight, "9999", 9999.0},
        {&kHeight, "1,5", std::nullopt},
        {&kHeight, "1e400", std::nullopt},
        {&kHeight, "-1e12", std::nullopt},
        {&kHeight, "abc", std::nullopt},
        {&kHeight, "12345678901234567890", std::nullopt},
        {&kHeight, "-1", std::nullopt},
        {&kHeight, "10000", std::nullopt},
        {&kHeight, "", std::nullopt},
        {&kHeight, "1.5m", std::nullopt},
        {&kHeight, "1..5", std::nullopt},
        {&kHeight, "+-1", std::nullopt},
        {&kHeight, "e5", std::nullopt},
        {&kHeight, "1e", std::nullopt},
        {&kHeight, "inf", std::nullopt},
        {&kHeight, "nan", std::nullopt},
        {&kHeight, "0x10", std::nullopt},
        {&kEasting, "700000,5", std::nullopt},
        {&kEasting, "1e12", 1e12},
        {&kEasting, "1e-12", 1e-12},
        {&kEasting, "123456789012.123456", 123456789012.123456},
        {&kEasting, "1e400", std::nullopt},
        {&kEasting, "1e308", 1e308},
        {&kX, "1e38", static_cast<double>(1e38f)},
        {&kX, "1e39", std::nullopt},
        {&kX, "99999999999999999999", static_cast<double>(99999999999999999999.0f)},
        {&kGuns, "12", 12.0},
        {&kGuns, "99999", std::nullopt},
        {&kGuns, "99,999", std::nullopt},
        {&kGuns, "-3", std::nullopt},
        {&kGuns, "1.5", std::nullopt},
        {&kGuns, "1e1", std::nullopt},
        {&kGuns, "12345678901234567890", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field->name) + " <" + c.typed + ">");
        const NumberEntry e = ReadNumberEntry(c.typed, *c.field);
        EXPECT_EQ(e.value, c.taken);
        // Exactly one of value and refusal is filled in.
        EXPECT_EQ(e.refusal.empty(), c.taken.has_value());
        if (!c.taken) {
            // rfind with start position 0 tests for a prefix without searching the rest of the
            // text.
            EXPECT_EQ(e.refusal.rfind(c.field->name + ": please enter ", 0), 0u) << e.refusal;
        }
    }
}

TEST(NumberEntry, TheRefusalGivesTheFieldTheRangeAndTheSeparator)
{
    EXPECT_EQ(ReadNumberEntry("abc", kHeight).refusal,
              "Height above Draft Reference: please enter a number between 0 and 9999.");
    // The hint about the separator appears for a comma, not for other unreadable text such as
    // "abc".
    EXPECT_EQ(ReadNumberEntry("1,5", kHeight).refusal,
              "Height above Draft Reference: please enter a number between 0 and 9999, with \".\" as the "
              "decimal separator.");
    EXPECT_EQ(ReadNumberEntry("-3", kGuns).refusal, "Number of guns: please enter an integer between 0 and 64.");
    EXPECT_EQ(ReadNumberEntry("x", kEasting).refusal, "Grid Easting: please enter a number.");
    EXPECT_EQ(ReadNumberEntry("1e39", kX).refusal, "X: please enter a number between -3.4e+38 and 3.4e+38.");
    // Without a field name the prefix is dropped and the sentence starts with a capital.
    EXPECT_EQ(ReadNumberEntry("x", NumberField{"", 0.5, 2.25}).refusal, "Please enter a number between 0.5 and 2.25.");
}

// A value shows as typed: the shortest text that reads back as the same value at the
// field's precision, in plain decimals.
TEST(NumberEntry, AValueShowsAsTyped)
{
    struct Case {
        double value;
        NumberWidth width;
        // Limits for the digits after the point; -1 as maximum sets no limit.
        int minimum, maximum;
        const char* shown;
    };
    // The width decides when the text is precise enough: 1.1f widened to double is about
    // 1.10000002, yet at Single "1.1" already reads back as the same float. A minimum pads with
    // zeros (2.0 with 3 gives "2.000") and a maximum rounds (2/3 with 6 gives "0.666667"). A
    // negative value that rounds to zero loses its sign, as -0.0000001 with 3 decimals does.
    const Case cases[] = {
        {1.1f, NumberWidth::Single, 0, -1, "1.1"},
        {0.95f, NumberWidth::Single, 0, -1, "0.95"},
        {0.0123f, NumberWidth::Single, 0, -1, "0.0123"},
        {1111.111f, NumberWidth::Single, 0, -1, "1111.111"},
        {0.1, NumberWidth::Double, 0, -1, "0.1"},
        {700000.5, NumberWidth::Double, 0, -1, "700000.5"},
        {1e-12, NumberWidth::Double, 0, -1, "0.000000000001"},
        {2.0, NumberWidth::Double, 3, -1, "2.000"},
        {1.1f, NumberWidth::Single, 3, -1, "1.100"},
        {2.0 / 3.0, NumberWidth::Double, 0, 6, "0.666667"},
        {-0.0, NumberWidth::Double, 0, -1, "0"},
        {-0.0000001, NumberWidth::Double, 0, 3, "0"},
        {12.0, NumberWidth::Int32, 0, -1, "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(ShortestNumberText(c.value, c.width, c.minimum, c.maximum), c.shown);
    }
    // What is shown reads back as what is stored.
    for (const float f : {1.1f, 0.3f, 123456.7f, 3.4e38f, 1.17549435e-38f}) {
        // The last two floats lie near the top of the float range and at its smallest normal
        // value, where plain decimals need long runs of zeros.
        const std::string text = ShortestNumberText(f, NumberWidth::Single);
        const NumberEntry back = ReadNumberEntry(text, kX);
        // Stops here on a refusal, because the next line dereferences the value.
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(static_cast<float>(*back.value), f) << text;
    }
}

TEST(NumberEntry, AFloatIsPrintedAsTyped)
{
    // A plain widening of 1.1f would not equal the double 1.1, so the exact comparison shows that
    // the conversion goes by the decimal text.
    for (const auto& [f, typed] : {std::pair{1.1f, 1.1}, {0.95f, 0.95}, {0.0123f, 0.0123}, {-2.5f, -2.5}, {0.0f, 0.0}})
        EXPECT_EQ(Zel::SingleAsTyped(f), typed);
    EXPECT_EQ(static_cast<float>(Zel::SingleAsTyped(3.4e38f)), 3.4e38f);
}
