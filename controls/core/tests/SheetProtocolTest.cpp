/*
 * Checks the logic of a wizard or property sheet apart from its windows. SheetPages holds the list
 * of page ids and the active position; the move tests ask it for a target position, then call
 * Activate separately, so asking never moves the sheet. IdCounters turns a 20-byte record into
 * five counters and back. The field tests cover the way from edit text to value and back, along
 * with the labels and messages shown when a value is refused.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "controls/core/SheetFields.h"
#include "controls/core/SheetProtocol.h"

using namespace Zel::Controls;

TEST(SheetProtocol, StandardButtonsByPosition)
{
    struct Case {
        int index, count;
        // The three flags stand for Back, Next and Finish, in that order.
        WizardButtons expected;
    };
    const Case cases[] = {
        {0, 1, {false, false, true}},                                 // a single page: Finish only
        {0, 3, {false, true, false}},                                 // the first page never has Back
        {1, 3, {true, true, false}},    {2, 3, {true, false, true}},  // the last page: Next off, Finish on
        {3, 3, {false, false, false}},                                // outside the list: nothing
        {-1, 3, {false, false, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StandardWizardButtons(c.index, c.count), c.expected) << c.index << " of " << c.count;
}

TEST(SheetProtocol, MovesByStepAndById)
{
    SheetPages pages;
    // Pages are named by id but moves are answered by position, so from page 10 the next target is
    // 1, not 20. A target of -1 means no move.
    pages.SetPages({10, 20, 30, 40});
    EXPECT_EQ(pages.Active(), 10);
    EXPECT_EQ(pages.TargetOfBack(Leave::go()), -1);
    EXPECT_EQ(pages.TargetOfNext(Leave::go()), 1);
    EXPECT_EQ(pages.TargetOfNext(Leave::stay()), -1);
    // A jump passes pages over; an id not shown goes nowhere.
    EXPECT_EQ(pages.TargetOfNext(Leave::goTo(40)), 3);
    EXPECT_EQ(pages.TargetOfNext(Leave::goTo(99)), -1);
    // The target queries above left the active page at position 0. Activate is what moves it, here
    // to the last page, from which Next has no target.
    ASSERT_TRUE(pages.Activate(3));
    EXPECT_EQ(pages.TargetOfNext(Leave::go()), -1);
    EXPECT_EQ(pages.TargetOfBack(Leave::go()), 2);
    // A jump asked for while going Back is resolved by id in the same way, so 20 gives position 1
    // and not the neighbour at 2.
    EXPECT_EQ(pages.TargetOfBack(Leave::goTo(20)), 1);
    // Position 4 lies just past the four pages. The refusal leaves position 3 active, which the
    // last-page buttons below confirm.
    EXPECT_FALSE(pages.Activate(4));
    EXPECT_EQ(pages.Buttons(), (WizardButtons{true, false, true}));
}

TEST(SheetProtocol, RebuiltListKeepsTheActivePageAndSetsTheOthersUpAgain)
{
    SheetPages pages;
    pages.SetPages({1, 2, 3});
    // The first request for a page answers true and later ones false, so a caller can use it to
    // set up a page's controls once.
    for (int id : {1, 2, 3})
        EXPECT_TRUE(pages.TakeFirstActivation(id));
    EXPECT_FALSE(pages.TakeFirstActivation(2));

    // Page 2 is in both lists, yet its mark is cleared; page 1 keeps its mark because it is active
    // during the rebuild. Code that sets up a page on its first activation must be ready to do so
    // again after a rebuild.
    pages.SetPages({1, 5, 2});
    EXPECT_EQ(pages.Active(), 1);
    EXPECT_FALSE(pages.TakeFirstActivation(1));  // the active page keeps its controls
    EXPECT_TRUE(pages.TakeFirstActivation(2));   // removed and added again
    EXPECT_TRUE(pages.TakeFirstActivation(5));
    EXPECT_EQ(pages.IndexOf(3), -1);

    // A list without the active page starts again at its first page.
    pages.Activate(2);
    // Position 2 of {1, 5, 2} was page 2, which the new list lacks, so the sheet falls back to
    // page 7. With an empty list there is no active page and the id reads -1.
    pages.SetPages({7, 8});
    EXPECT_EQ(pages.Active(), 7);
    pages.SetPages({});
    EXPECT_EQ(pages.Active(), -1);
    EXPECT_EQ(pages.Buttons(), WizardButtons{});
}

TEST(SheetProtocol, CountersIncrementBeforeUseAndRoundTripTheRecord)
{
    std::uint8_t record[20];
    const std::int32_t words[5] = {10, 20, 30, 40, -1};
    // The record is five 32-bit words in the machine's own byte order. Copying with memcpy avoids
    // reading the byte array through an int pointer, which could break alignment and aliasing
    // rules.
    std::memcpy(record, words, sizeof record);
    IdCounters c = IdCounters::FromRecord(record);
    EXPECT_EQ(c.words, (std::array<std::int32_t, 5>{10, 20, 30, 40, -1}));
    // Systems is the fourth word. Take stores the raised value and returns it, so 40 gives 41 and
    // then 42, and the record written later holds 42, the last id given out.
    EXPECT_EQ(c.Take(IdCounters::Systems), 41);
    EXPECT_EQ(c.Take(IdCounters::Systems), 42);
    // A counter at -1 gives 0 as its first id.
    EXPECT_EQ(c.Take(IdCounters::Targets), 0);
    std::uint8_t out[20] = {};
    c.ToRecord(out);
    std::int32_t back[5];
    std::memcpy(back, out, sizeof back);
    EXPECT_EQ(back[3], 42);
    EXPECT_EQ(back[4], 0);

    // At the largest 32-bit value another increment would overflow. Take throws before it writes,
    // so the counter keeps its value.
    c.words[2] = 0x7fffffff;
    EXPECT_THROW(c.Take(IdCounters::Observations), std::overflow_error);
    EXPECT_EQ(c.words[2], 0x7fffffff);
}

TEST(SheetFields, IntegersAreParsedStrictly)
{
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    };
    // Outer spaces and one sign are accepted, but the whole remaining text must be digits. A value
    // one past either end of the 32-bit range gives no value instead of wrapping.
    const Case cases[] = {
        {"12", 12},
        {" -7 ", -7},
        {"+3", 3},
        {"0", 0},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"abc", std::nullopt},
        {"12a", std::nullopt},
        {"1.5", std::nullopt},
        {"++1", std::nullopt},
        {"+-1", std::nullopt},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseFieldInteger(c.text), c.value) << "\"" << c.text << "\"";
}

TEST(SheetFields, RealsAreParsedWithAPointWhateverTheLocale)
{
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // The decimal mark is a point, so "1,5" is refused and not read as 1. Names of non-finite
    // values are refused too, as is 1e999, which is beyond the range of a double.
    const Case cases[] = {
        {"1.5", 1.5},          {"-.25", -0.25},       {" 3 ", 3.0},
        {"1e3", 1000.0},       {"+2.5", 2.5},         {"1,5", std::nullopt},
        {"", std::nullopt},    {"x", std::nullopt},   {"1.5.2", std::nullopt},
        {"nan", std::nullopt}, {"inf", std::nullopt}, {"1e999", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseFieldReal(c.text), c.value) << "\"" << c.text << "\"";
}

TEST(SheetFields, RealsAreShownWithTrimmedZeros)
{
    // The second argument is the least number of decimals, not a fixed one: 2.0 with 3 is padded
    // to "2.000", while 1.5 with 0 keeps its 5.
    EXPECT_EQ(FormatFieldReal(1.5, 0), "1.5");
    EXPECT_EQ(FormatFieldReal(2.0, 0), "2");
    EXPECT_EQ(FormatFieldReal(2.0, 3), "2.000");
    EXPECT_EQ(FormatFieldReal(0.1234567891234, 2), "0.1234567891");
    // The last argument marks a value that came from a float. Widened to double, 0.1f is about
    // 0.1000000015, and those extra digits must not reach the user.
    EXPECT_EQ(FormatFieldReal(0.1f, 0, true), "0.1");
    EXPECT_EQ(FormatFieldReal(1111.111f, 1, true), "1111.111");
    EXPECT_EQ(FormatFieldReal(2.0f, 0, true), "2");
    EXPECT_EQ(FormatFieldReal(-3.25, 1), "-3.25");
}

// The limit counts bytes in the field's code page, not in UTF-8. In the euro case a, the euro sign
// and b take three field bytes, though five in UTF-8, and the last character is dropped. The
// literals are split before b because b is a hex digit and would join the escape.
TEST(SheetFields, TextIsCutToTheFieldBytesOnACharacterBoundary)
{
    EXPECT_EQ(CutToFieldBytes("abcdef", 4), "abcd");
    EXPECT_EQ(CutToFieldBytes("abc", 4), "abc");
    // "é" is two bytes in UTF-8 but one in the record field.
    EXPECT_EQ(CutToFieldBytes("\xC3\xA9\xC3\xA9\xC3\xA9", 2), "\xC3\xA9\xC3\xA9");
    // A character the field's code page lacks still takes one byte ("?").
    EXPECT_EQ(CutToFieldBytes("a\xE2\x82\xAC"
                              "b\xE4\xB8\xAD",
                              3),
              "a\xE2\x82\xAC"
              "b");
    EXPECT_EQ(CutToFieldBytes("abc", 0), "");
}

TEST(SheetFields, MessagesOfFailedFields)
{
    EXPECT_EQ(IntegerRangeMessage(1, 255), "Please enter an integer between 1 and 255.");
    EXPECT_EQ(RealRangeMessage(0.5, 10), "Please enter a number between 0.5 and 10.");
}

TEST(SheetFields, FieldNamesComeFromLabelsAndLeadTheirMessages)
{
    // A single & marks the shortcut key and goes, while && stands for a real one. The trailing
    // colon, the asterisk and the outer spaces go as well, but the brackets of "(s)" stay.
    const struct {
        const char* label;
        const char* name;
    } labels[] = {
        {"P&ort number:", "Port number"},
        {"&Latency (s) :", "Latency (s)"},
        {"Pitch && Roll", "Pitch & Roll"},
        {"  Depth", "Depth"},
        {"&Vertical tilt angle *:", "Vertical tilt angle"},
        {"&", ""},
        {"", ""},
    };
    for (const auto& c : labels)
        EXPECT_EQ(FieldNameFromLabel(c.label), c.name) << c.label;

    // The name goes in front and "Please" becomes lower case, but "IP" keeps its capitals. A
    // message that already begins with the name is not given it twice, and an empty name changes
    // nothing.
    const struct {
        const char* name;
        std::string message;
        const char* named;
    } messages[] = {
        {"Port number", IntegerFieldMessage(), "Port number: please enter an integer."},
        {"Depth", RealRangeMessage(0, 100), "Depth: please enter a number between 0 and 100."},
        {"Kind", "IP address not valid", "Kind: IP address not valid"},
        {"Latency", "Latency: please enter a number.", "Latency: please enter a number."},
        {"", "Please enter a number.", "Please enter a number."},
    };
    for (const auto& c : messages)
        EXPECT_EQ(NamedFieldMessage(c.name, c.message), c.named) << c.name;
}
