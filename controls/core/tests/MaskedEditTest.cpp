/*
 * Drives the masked edit engine without a window: a value and a mask go in, keys are fed, then
 * text, mask, caret and validity are compared. For a plain edit the first setter picks the kind,
 * SetMask or SetMaskWithFormat derives the format from it, and a setter called again shows its
 * value in that format. For a cell, PrepareMaskedCellEditor does this setup from a mask, a kind
 * number and a precision flag. Typed input runs through KeyDown and then Char, and the caret Char
 * returns is where the next key starts. Leave tidies the text at the end, after which Refusal
 * gives the reason a value is not taken.
 */
#include "controls/core/MaskedCell.h"
#include "controls/core/MaskedEdit.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Key = MaskedEditEngine::Key;

MaskedEditEngine DoubleEdit(const std::string& mask, double value)
{
    // The kind has to be known before the mask, because SetMask builds the number format from
    // both. Setting the value again shows it in that format: 12.5 under ##.## reads 12.50.
    MaskedEditEngine e;
    e.SetDouble(value);
    e.SetMask(mask, false);
    e.SetDouble(value);
    return e;
}

// Types one key the way the edit sees it: key down, then the character.
MaskedEditEngine::CharOutcome Type(MaskedEditEngine& e, char c, int caret)
{
    // Char acts on the selection KeyDown returns, not on the caret passed in, so a move made at
    // key down is not lost.
    const auto down = e.KeyDown(Key::Other, caret, caret);
    return e.Char(c, down.start, down.end);
}

}  // namespace

TEST(MaskedEdit, NumericMaskGivesFormatAndCutsTheText)
{
    // The format's width is the whole length of the mask and its precision the number of places
    // after the point: "+##.###" has seven characters and three decimals, giving %+7.3f. A leading
    // "+" becomes the sign flag. Afterwards a Double mask is "#" throughout, so a sign or point
    // may stand at any position, while an Integer mask keeps its "+".
    struct Case {
        MaskKind kind;
        const char* mask;
        const char* format;
        const char* maskAfter;
    };
    const Case cases[] = {
        {MaskKind::Double, "###.##", "%6.2f", "######"}, {MaskKind::Double, "+##.###", "%+7.3f", "#######"},
        {MaskKind::Float, "#####", "%5.2lf", "#####"},  // no point: n - 3 decimals
        {MaskKind::Integer, "####", "%4d", "####"},      {MaskKind::Integer, "+###", "%+4d", "+###"},
    };
    for (const Case& c : cases) {
        MaskedEditEngine e;
        // The same mask means different things per kind: "####" is %4d for an integer, but would
        // get decimals for a float. So the setter must run before SetMask.
        if (c.kind == MaskKind::Integer)
            e.SetInt(0);
        else if (c.kind == MaskKind::Float)
            e.SetFloat(0);
        else
            e.SetDouble(0);
        e.SetMask(c.mask, false);
        EXPECT_EQ(e.format(), c.format) << c.mask;
        EXPECT_EQ(e.mask(), c.maskAfter) << c.mask;
    }
    // 12345.678 in %6.2f is 12345.68, shown cut to the mask's six characters.
    EXPECT_EQ(DoubleEdit("###.##", 12345.678).text(), "12345.");
}

TEST(MaskedEdit, ValueLoadedBeforeTheMaskIsShownInTheMask)
{
    MaskedEditEngine e;
    e.SetDouble(2.5);
    EXPECT_EQ(e.text(), "2.5");
    // SetMask reformats the value already held. 2.5 in %6.2f is four characters long and gets two
    // blanks in front.
    e.SetMask("###.##", false);
    EXPECT_EQ(e.text(), "  2.50");
}

TEST(MaskedEdit, ValidityPerKind)
{
    // Numbers must parse as a whole: blanks around them pass, blanks inside or after the sign do
    // not, and the value must fit its type. 99999999999 exceeds 32 bits and 1e39 exceeds a float.
    // Dates and times are judged here by their digits alone, so month 13 and minute 75 pass; the
    // calendar is the business of Refusal. Empty text is valid for a date or time but not for a
    // number.
    struct Case {
        MaskKind kind;
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {MaskKind::Integer, "", false},       {MaskKind::Integer, " 42 ", true},
        {MaskKind::Integer, "4 2", false},    {MaskKind::Integer, "99999999999", false},
        {MaskKind::Integer, "+-4", false},    {MaskKind::Double, "", false},
        {MaskKind::Double, " -12.50", true},  {MaskKind::Double, "1e3", true},
        {MaskKind::Double, "12.5x", false},   {MaskKind::Double, "- 12", false},
        {MaskKind::Float, "1e39", false},     {MaskKind::Date, "", true},
        {MaskKind::Date, "2024-13-45", true}, {MaskKind::Date, "2024- 5-06", false},
        {MaskKind::Date, "2024-05", false},   {MaskKind::Time, "", true},
        {MaskKind::Time, "12:75", true},      {MaskKind::Time, "1a:00", false},
    };
    for (const Case& c : cases) {
        MaskedEditEngine e;
        // The setter alone selects the kind. No mask is applied, so these results hold for the
        // bare parser.
        switch (c.kind) {
        case MaskKind::Integer: e.SetInt(0); break;
        case MaskKind::Float: e.SetFloat(0); break;
        case MaskKind::Double: e.SetDouble(0); break;
        case MaskKind::Date: e.SetDate(0, 0, 0); break;
        default: e.SetTime(0, 0); break;
        }
        EXPECT_EQ(e.IsValidText(c.text), c.valid) << c.text;
    }
}

TEST(MaskedEdit, DateReadsPartsAndEmptyTextIsZero)
{
    MaskedEditEngine e;
    e.SetDate(2024, 5, 6);
    e.SetMask("", false);
    e.SetDate(2024, 5, 6);
    EXPECT_EQ(e.text(), "2024-05-06");
    MaskedDate d;
    EXPECT_TRUE(e.GetDate(d));
    EXPECT_EQ(d.year, 2024);
    EXPECT_EQ(d.month, 5);
    EXPECT_EQ(d.day, 6);
    e.setWindowText("2024-05-0699");  // the day is read for the month's width
    EXPECT_TRUE(e.GetDate(d));
    EXPECT_EQ(d.day, 6);
    e.setWindowText("");
    EXPECT_TRUE(e.GetDate(d));
    EXPECT_EQ(d.year, 0);
    EXPECT_TRUE(e.Validate());
    e.setWindowText("20x4-05-06");
    // A false result does not mean a cleared record: the month still reads 5. Callers have to test
    // the return value before using the parts.
    EXPECT_FALSE(e.GetDate(d));
    EXPECT_EQ(d.year, 0);
    EXPECT_EQ(d.month, 5);
}

TEST(MaskedEdit, DateTypingSkipsTheSeparatorAndRefusesLetters)
{
    MaskedEditEngine e;
    e.SetDate(2024, 5, 6);
    e.SetMask("", false);
    e.SetDate(2024, 5, 6);
    EXPECT_EQ(e.mask(), "####-##-##");
    // A refused character must leave the text untouched, so the next check compares the whole
    // date.
    EXPECT_FALSE(Type(e, 'x', 2).accepted);
    EXPECT_EQ(e.text(), "2024-05-06");
    // The caret before the "-": the digit lands on the month's first digit.
    const auto typed = Type(e, '1', 4);
    EXPECT_TRUE(typed.accepted);
    // Position 4 is the "-", so the 1 replaces the 0 at position 5 and the caret ends at 6. Month
    // 15 is allowed while typing, since the second digit may still be about to change.
    EXPECT_EQ(e.text(), "2024-15-06");
    EXPECT_EQ(typed.caret, 6);
}

TEST(MaskedEdit, BackspaceSpaceAndDecimalKey)
{
    // Backspace after the 5 of 12.50 zeroes it; the caret stands before it.
    MaskedEditEngine e = DoubleEdit("##.##", 12.5);
    EXPECT_EQ(e.text(), "12.50");
    // The digit is overwritten, not removed, so the text keeps its length and the point stays in
    // its column.
    auto out = e.Char('\b', 4, 4);
    EXPECT_EQ(e.text(), "12.00");
    EXPECT_EQ(out.caret, 3);

    // Space zeroes the digit at the caret and moves on, not past the last character.
    e = DoubleEdit("##.##", 12.34);
    out = e.Char(' ', 4, 4);
    EXPECT_EQ(e.text(), "12.30");
    EXPECT_EQ(out.caret, 4);

    // The decimal key drops the blanks after the caret and reformats.
    e = DoubleEdit("###.##", 0);
    // setWindowText puts the characters in as they are, without formatting, which lets a test
    // start from a half-typed text.
    e.setWindowText("12    ");
    out = e.Char('.', 2, 2);
    EXPECT_EQ(e.text(), " 12.00");
    // In " 12.00" the point is at position 3, so the caret stands on the first decimal, ready for
    // the digits that follow the point.
    EXPECT_EQ(out.caret, 4);

    // A lone "-" keeps its place before the point.
    e = DoubleEdit("###.##", 0);
    e.setWindowText("-     ");
    out = e.Char('.', 1, 1);
    // A "-" without digits counts as zero, and formatting zero would drop the sign. It has to be
    // kept so that -0.5 can be typed from left to right.
    EXPECT_EQ(e.text(), " -0.00");
    EXPECT_EQ(out.caret, 4);
}

TEST(MaskedEdit, DeleteAndSelectionBlanking)
{
    MaskedEditEngine e;
    e.SetInt(1234);
    e.SetMask("####", false);
    e.SetInt(1234);
    // The digits left of the gap move right and a blank enters in front, so the number stays
    // right-aligned at the mask's width. passOn is false because the engine has done the deletion;
    // handing the key on would delete a second character.
    auto key = e.KeyDown(Key::Delete, 1, 1);
    EXPECT_FALSE(key.passOn);
    EXPECT_EQ(e.text(), " 134");
    EXPECT_EQ(key.start, 1);

    // Typing over a selection blanks it first.
    e.SetInt(1234);
    // Positions 0 to 2 become blanks, giving "   4", and the 7 goes into position 0. Blanks are
    // used so that the 4 keeps its column. The blanks now inside the number make it invalid.
    const auto out = e.Char('7', 0, 3);
    EXPECT_TRUE(out.accepted);
    EXPECT_EQ(e.text(), "7  4");
    EXPECT_FALSE(e.Validate());  // shown red until the text is a number again
}

TEST(MaskedEdit, LeavingMovesTheMinusToTheNumber)
{
    MaskedEditEngine e;
    e.SetInt(0);
    e.SetMask("#####", false);
    // A minus apart from its digits does not parse as a number. Leave closes the gap and keeps the
    // width at five, so " -  5" becomes "   -5".
    e.setWindowText(" -  5");
    EXPECT_TRUE(e.Leave());
    EXPECT_EQ(e.text(), "   -5");
    e.setWindowText("  -x5");
    // Text that cannot be made a number is kept as typed, with its leading blanks, because the
    // message quotes it back to the user.
    EXPECT_FALSE(e.Leave());
    EXPECT_TRUE(e.invalid());
    EXPECT_EQ(MaskedInvalidValueMessage(e.text()), "Invalid value   -x5. Please check");
}

TEST(MaskedEdit, CoordinateUsesTheLatLongFormatsAndItsAxisLetters)
{
    MaskedEditEngine lon;
    lon.SetCoordinate(DmsRecord{});
    EXPECT_EQ(lon.text(), "");  // no format yet
    // The letter picks the axis: E gives three places for the degrees, N gives two. The last
    // argument picks the precision of the seconds, three decimals for false and five for true.
    lon.SetMaskWithFormat("E", 0, false);
    EXPECT_FALSE(lon.latitude());
    EXPECT_EQ(lon.mask(), "###;##;##.### E");
    EXPECT_EQ(lon.text(), "  0;00;00.000 E");
    // The hemisphere position takes W and e, not N.
    EXPECT_TRUE(Type(lon, 'W', 14).accepted);
    // The letter stands at position 14 of "  0;00;00.000 E". A lower-case letter is stored as
    // typed, and GetCoordinate below still reads the text that ends in "e".
    EXPECT_TRUE(Type(lon, 'e', 14).accepted);
    EXPECT_FALSE(Type(lon, 'N', 14).accepted);
    EXPECT_FALSE(Type(lon, 'n', 14).accepted);
    // A digit before a ";" goes past it.
    const auto typed = Type(lon, '5', 3);
    // Position 3 is the ";", so the 5 lands on position 4, the tens of the minutes, and 00 becomes
    // 50.
    EXPECT_EQ(typed.caret, 5);
    EXPECT_EQ(lon.text(), "  0;50;00.000 e");
    DmsRecord r;
    EXPECT_TRUE(lon.GetCoordinate(r));
    EXPECT_EQ(r.minutes, 50);

    MaskedEditEngine lat;
    lat.SetCoordinate(DmsRecord{});
    lat.SetMaskWithFormat("N", 0, true);
    EXPECT_TRUE(lat.latitude());
    EXPECT_EQ(lat.text(), " 0;00;00.00000 N");
    DmsRecord south{12, 30, 15.5f, 'S'};
    lat.SetCoordinate(south);
    EXPECT_EQ(lat.text(), "12;30;15.50000 S");
    // SetText parses and reformats, unlike setWindowText, which leaves the text alone. Here the
    // seconds are filled up to five decimals and the letter becomes a capital.
    lat.SetText("12;30;15.5 s");  // read back and shown in canonical form
    EXPECT_EQ(lat.text(), "12;30;15.50000 S");
    // Not a coordinate, or a longitude letter: invalid, and the text stays.
    lat.SetText("12;3x;15 N");
    EXPECT_EQ(lat.text(), "12;3x;15 N");
    EXPECT_TRUE(lat.invalid());
    EXPECT_FALSE(lat.IsValidText("12;30;15.5 E"));
    EXPECT_FALSE(lat.IsValidText(""));
}

TEST(MaskedEdit, TimeMaskAndReader)
{
    MaskedEditEngine e;
    e.SetTime(7, 5);
    // A time has a fixed layout, so the mask text passed in has no effect on it.
    e.SetMask("ignored", false);
    e.SetTime(7, 5);
    EXPECT_EQ(e.text(), "07:05");
    // The minutes are read as two digits and what follows is left out, so 0599 gives 5.
    e.setWindowText("07:0599");
    MaskedTime t;
    EXPECT_TRUE(e.GetTime(t));
    EXPECT_EQ(t.minutes, 5);
}

// --- The cell variant -------------------------------------------------------------

TEST(MaskedCell, CoordinateLayouts)
{
    // The kind number selects the parts: 5 and 6 show degrees, minutes and seconds, 7 degrees and
    // minutes, 8 degrees alone. N or S makes a latitude with two degree places, E or W a longitude
    // with three, and the mask then ends in N or E. Precision adds two decimals, for example seven
    // instead of five for kind 7. Kind 8 pads its zero with zeros, the others pad the degrees with
    // a blank.
    struct Case {
        int32_t kind;
        const char* mask;
        bool precision;
        const char* maskAfter;
        const char* zero;
        bool latitude;
    };
    const Case cases[] = {
        {5, "N", true, "##;##;##.##### N", " 0;00;00.00000 N", true},
        {6, "S", false, "##;##;##.### N", " 0;00;00.000 N", true},  // "S" also makes a latitude
        {5, "E", false, "###;##;##.### E", "  0;00;00.000 E", false},
        {7, "N", true, "##;##.####### N", " 0;00.0000000 N", true},
        {7, "E", false, "###;##.##### E", "  0;00.00000 E", false},
        {8, "N", true, "##.######### N", "00.000000000 N", true},
        {8, "W", false, "###.####### E", "000.0000000 E", false},
    };
    for (const Case& c : cases) {
        MaskedEditEngine e(MaskedEditEngine::Variant::Cell);
        PrepareMaskedCellEditor(e, {c.mask, c.kind, c.precision}, "");
        EXPECT_EQ(e.mask(), c.maskAfter) << c.kind << c.mask;
        EXPECT_EQ(e.text(), c.zero) << c.kind << c.mask;
        EXPECT_EQ(e.latitude(), c.latitude) << c.kind << c.mask;
    }
}

TEST(MaskedCell, LatitudeCellTakesOnlyItsLetters)
{
    MaskedEditEngine e(MaskedEditEngine::Variant::Cell);
    // A mask already written out in full works like the single letter "N". Its hemisphere letter
    // is at position 15.
    PrepareMaskedCellEditor(e, {"##;##;##.##### N", 5, true}, "");
    EXPECT_FALSE(Type(e, 'E', 15).accepted);
    EXPECT_TRUE(Type(e, 'S', 15).accepted);
    EXPECT_EQ(e.text(), " 0;00;00.00000 S");
    // ";" jumps past the next ";", or back to the first one.
    EXPECT_EQ(e.Char(';', 0, 0).caret, 3);
    // The separators are at positions 2 and 5. None follows position 7, so the search starts over
    // and the caret lands behind the first one, at 3.
    EXPECT_EQ(e.Char(';', 7, 7).caret, 3);
    DmsRecord r;
    e.setWindowText("12;30;15.50000 S");
    EXPECT_TRUE(e.GetCoordinate(r));
    EXPECT_EQ(r.degrees, 12);
    EXPECT_EQ(r.minutes, 30);
    EXPECT_FLOAT_EQ(r.seconds, 15.5f);
    EXPECT_EQ(r.hemisphere, 'S');
}

TEST(MaskedCell, NumbersDatesTimesAndPlainText)
{
    MaskedEditEngine f(MaskedEditEngine::Variant::Cell);
    PrepareMaskedCellEditor(f, {"###.##", 3, false}, "1.5");
    // The width of a cell's format counts only the places before the point, where a plain edit
    // counts the whole mask. So 1.5 is shown as "1.50" without padding, and the mask keeps its
    // point.
    EXPECT_EQ(f.format(), "%3.2f");
    EXPECT_EQ(f.text(), "1.50");  // shorter than the mask
    EXPECT_EQ(f.mask(), "###.##");

    MaskedEditEngine i(MaskedEditEngine::Variant::Cell);
    PrepareMaskedCellEditor(i, {"####", 2, false}, "12");
    // An integer cell formats to one place less than its mask, so 12 under "####" gets one blank,
    // not two.
    EXPECT_EQ(i.format(), "%3d");
    EXPECT_EQ(i.text(), " 12");

    MaskedEditEngine d(MaskedEditEngine::Variant::Cell);
    PrepareMaskedCellEditor(d, {"", 9, false}, "06-05-2024");
    // Cells put the day first and the year last, the reverse of the plain edit's ####-##-##. The
    // same digits must not be carried from one variant to the other as text.
    EXPECT_EQ(d.mask(), "##-##-####");
    MaskedDate date;
    EXPECT_TRUE(d.GetDate(date));
    EXPECT_EQ(date.year, 2024);
    EXPECT_EQ(date.month, 5);
    EXPECT_EQ(date.day, 6);
    // "-" is skipped like a separator before a digit can land on it.
    EXPECT_EQ(Type(d, '1', 2).caret, 4);
    EXPECT_EQ(d.text(), "06-15-2024");

    MaskedEditEngine t(MaskedEditEngine::Variant::Cell);
    PrepareMaskedCellEditor(t, {"", 10, false}, "7:5");
    EXPECT_EQ(t.text(), "07:05");

    MaskedEditEngine p(MaskedEditEngine::Variant::Cell);
    PrepareMaskedCellEditor(p, {}, "free text");
    EXPECT_EQ(p.kind(), MaskKind::Text);
    EXPECT_TRUE(p.plain());
    EXPECT_EQ(p.text(), "free text");
}

TEST(MaskedCell, EditorKeys)
{
    // The key that opens the editor decides where typing begins. A character selects the whole
    // text, so that it replaces the old content, while Enter and Backspace go on from its end.
    EXPECT_EQ(CellEditStartFor(CellEditKey::MouseClick), CellEditStart::CaretAtStart);
    EXPECT_EQ(CellEditStartFor(CellEditKey::Enter), CellEditStart::CaretAtEnd);
    EXPECT_EQ(CellEditStartFor(CellEditKey::Backspace), CellEditStart::CaretAtEnd);
    EXPECT_EQ(CellEditStartFor(CellEditKey::Home), CellEditStart::SelectAll);
    EXPECT_EQ(CellEditStartFor(CellEditKey::Character), CellEditStart::SelectAll);
    EXPECT_EQ(CellEditStartFor(CellEditKey::Left), CellEditStart::Unchanged);
    EXPECT_TRUE(CellEditKeyIsTyped(CellEditKey::Backspace));
    EXPECT_FALSE(CellEditKeyIsTyped(CellEditKey::Tab));

    // Down ends the edit only when the flag is true; Escape and Enter end it even when the flag is
    // false. Of Escape and Tab, only Escape brings the old text back.
    EXPECT_TRUE(EndsCellEdit(CellEndKey::Down, true));
    EXPECT_FALSE(EndsCellEdit(CellEndKey::Down, false));
    EXPECT_TRUE(EndsCellEdit(CellEndKey::Escape, false));
    EXPECT_TRUE(EndsCellEdit(CellEndKey::Enter, false));
    EXPECT_TRUE(RestoresCellText(CellEndKey::Escape));
    EXPECT_FALSE(RestoresCellText(CellEndKey::Tab));

    // The arguments are left edge, right edge, text width and limit. A width of 40 would end at
    // 140, so the editor keeps 160 and does not shrink. 120 ends at 100 + 120 = 220, and 500 would
    // end at 600 but is held at 400.
    EXPECT_EQ(GrownCellEditorRight(100, 160, 40, 400), 160);   // fits
    EXPECT_EQ(GrownCellEditorRight(100, 160, 120, 400), 220);  // grows
    EXPECT_EQ(GrownCellEditorRight(100, 160, 500, 400), 400);  // up to the grid's edge
}

// What a surveyor types, from the first position of a field showing its zero
// (or with all of it selected), is what is stored, or the field refuses it
// with a reason naming the field.
TEST(MaskedEdit, TypedTextIsStoredOrRefusedByName)
{
    enum Field { Longitude, Latitude, Date, Time };
    // Being stored and being accepted are separate results: 345;00;00.000 E stays in the field as
    // typed, and Refusal then names the range. A separator typed early closes its part, so 9:05 is
    // stored as 09:05 and 2026-2-03 as 2026-02-03.
    struct Case {
        Field field;
        const char* typed;
        const char* stored;   // the text after typing, null for a refusal
        const char* refusal;  // the start of the refusal; empty: taken
    } cases[] = {
        {Longitude, "3;45;00.000 E", "  3;45;00.000 E", ""},
        {Longitude, "3;45;00.000 W", "  3;45;00.000 W", ""},
        {Longitude, "003;45;30.5", "  3;45;30.500 E", ""},
        {Longitude, "345;00;00.000 E", "345;00;00.000 E", "Longitude must be between"},
        {Latitude, "-45;00;00.000 S", nullptr, "Latitude -4"},
        {Latitude, "-4;30;00.000 S", "-4;30;00.000 S", "Latitude -4;30;00.000 S: a minus sign"},
        {Longitude, "-3;30;00.000 W", " -3;30;00.000 W", "Longitude -3;30;00.000 W: a minus sign"},
        {Latitude, "-4;30", nullptr, "Latitude -4;30;"},  // the field always shows a letter
        {Latitude, "45;75", nullptr, "Latitude 45;75;"},
        {Latitude, "12;30;75", nullptr, "Latitude 12;30;75"},
        {Latitude, "45;75;00.000 N", "45;75;00.000 N", "Latitude 45;75;00.000 N: minutes must be below 60."},
        {Latitude, "12;30;75.000 N", "12;30;75.000 N", "Latitude 12;30;75.000 N: seconds must be below 60."},
        {Latitude, "-4;30;00.000 N", "-4;30;00.000 N",
         "Latitude -4;30;00.000 N: a minus sign and a hemisphere letter together are ambiguous; give the "
         "hemisphere by its letter alone (N or S)."},
        {Date, "2026-02-30", "2026-02-30", "Date 2026-02-30 does not exist: the day must be between 1 and 28."},
        {Date, "2024-02-29", "2024-02-29", ""},
        {Date, "2026-2-03", "2026-02-03", ""},
        {Date, "2026-13-01", "2026-13-01", "Date 2026-13-01 does not exist: the month must be between 1 and 12."},
        {Time, "10:15", "10:15", ""},
        {Time, "9:05", "09:05", ""},
        {Time, "25:10", "25:10", "Time 25:10 does not exist: the hours must be between 0 and 23."},
        {Time, "10:60", "10:60", "Time 10:60 does not exist: the minutes must be between 0 and 59."},
    };
    for (const Case& c : cases) {
        // Starting with a bare caret or with everything selected must give the same result,
        // although the selection is blanked by the first key and the bare caret types over the old
        // digits.
        for (bool selected : {false, true}) {
            MaskedEditEngine e;
            switch (c.field) {
            case Longitude:
            case Latitude:
                e.SetCoordinate(DmsRecord{});
                e.SetMaskWithFormat(c.field == Latitude ? "N" : "E", 0, false);
                break;
            case Date:
                e.SetDate(2000, 1, 1);
                e.SetMask("", false);
                e.SetDate(2000, 1, 1);
                break;
            case Time:
                e.SetTime(0, 0);
                e.SetMask("", false);
                e.SetTime(0, 0);
                break;
            }
            int start = 0, end = selected ? static_cast<int>(e.text().size()) : 0;
            for (const char* p = c.typed; *p; ++p) {
                const auto down = e.KeyDown(Key::Other, start, end);
                const auto out = e.Char(*p, down.start, down.end);
                // An accepted character moves the caret, a refused one leaves it where KeyDown put
                // it. Start and end become equal, so only the first key sees the selection.
                start = end = out.accepted ? out.caret : down.start;
            }
            e.Leave();
            // For a null the final text is left open and only the start of the refusal is
            // compared.
            if (c.stored) {
                EXPECT_EQ(e.text(), c.stored) << c.typed << " selected " << selected;
            }
            const std::string refusal = e.Refusal();
            EXPECT_EQ(refusal.substr(0, std::strlen(c.refusal)), c.refusal) << c.typed << " selected " << selected;
            // An empty prefix matches every refusal, so the comparison above cannot show that a
            // value was taken. This check does.
            EXPECT_EQ(refusal.empty(), *c.refusal == 0) << c.typed << ": " << refusal;
        }
    }
    // Over a selection, a last part typed in part is what was typed: 5 is 05, a decimal 5 is .500.
    // Over the first number only (a double-click selects " 1" without its blank), the whole
    // value typed is what was typed too: each separator starts the next part afresh.
    struct Partial {
        MaskKind kind;
        const char* typed;
        const char* shown;
        const char* before = nullptr;  // with the selection: null, the whole text
        int selectionStart = 0, selectionEnd = 0;
    } partials[] = {
        {MaskKind::Date, "2026-7-5", "2026-07-05"},
        {MaskKind::Time, "7:5", "07:05"},
        {MaskKind::Coordinate, "4;5;3.5", " 4;05;03.500 N"},
        {MaskKind::Date, "2026-7-5", "2026-07-05", "2026-07-15", 0, 4},
        {MaskKind::Time, "7:5", "07:05", "11:45", 0, 2},
        {MaskKind::Coordinate, "11;11;11.111 N", "11;11;11.111 N", " 1;11;11.111 N", 1, 2},
        {MaskKind::Coordinate, "4;5;3.5", " 4;05;03.500 N", " 1;11;11.111 N", 1, 2},
    };
    for (const Partial& c : partials) {
        MaskedEditEngine e;
        if (c.kind == MaskKind::Coordinate) {
            e.SetCoordinate(DmsRecord{});
            e.SetMaskWithFormat("N", 0, false);
        } else {
            // The time starts at 11:11 so that a digit left over from the old value would show up
            // as a 1 in the result.
            c.kind == MaskKind::Date ? e.SetDate(2000, 1, 1) : e.SetTime(11, 11);
            e.SetMask("", false);
            c.kind == MaskKind::Date ? e.SetDate(2000, 1, 1) : e.SetTime(11, 11);
        }
        if (c.before) {
            e.SetText(c.before);
            // The selection offsets are positions in this exact text. If it were reformatted, they
            // would select something else, so the test stops here.
            ASSERT_EQ(e.text(), c.before);
        }
        int start = c.before ? c.selectionStart : 0;
        int end = c.before ? c.selectionEnd : static_cast<int>(e.text().size());
        for (const char* p = c.typed; *p; ++p) {
            const auto down = e.KeyDown(Key::Other, start, end);
            const auto out = e.Char(*p, down.start, down.end);
            start = end = out.accepted ? out.caret : down.start;
        }
        EXPECT_TRUE(e.Leave()) << c.typed;
        EXPECT_EQ(e.text(), c.shown) << c.typed << " over " << (c.before ? c.before : "all");
    }

    // The stored values of two of them.
    MaskedEditEngine lon;
    lon.SetCoordinate(DmsRecord{});
    lon.SetMaskWithFormat("E", 0, false);
    // The text is put in directly, so the check covers the reading alone and not the typing.
    lon.setWindowText("  3;45;00.000 E");
    DmsRecord r;
    ASSERT_TRUE(lon.GetCoordinate(r));
    EXPECT_EQ(r.degrees, 3);
    EXPECT_EQ(r.minutes, 45);
}

// A double-click selects the digits of one part; the value typed from there
// replaces that part and runs on into the parts after it.
TEST(MaskedEdit, TypedOverOnePartGivesTheValueTyped)
{
    // Typing may stop within the selected part or run past it. 45 over the minutes of 12;30;00.000
    // N changes only them, while 2026-7-5 over the year goes on through month and day.
    struct Case {
        MaskKind kind;
        const char* shown;  // before: a latitude, a longitude (ending in E), a date or a time
        int start, end;     // the part selected
        const char* typed;
        const char* after;  // once the edit is left
    } cases[] = {
        {MaskKind::Coordinate, " 0;00;00.000 N", 1, 2, "11;11;11.111 N", "11;11;11.111 N"},
        {MaskKind::Coordinate, " 0;00;00.000 N", 1, 2, "52;30;00.000 N", "52;30;00.000 N"},
        {MaskKind::Coordinate, " 0;00;00.000 N", 1, 2, "4;5;3.5", " 4;05;03.500 N"},
        {MaskKind::Coordinate, "  0;00;00.000 E", 2, 3, "3;45;00.000 W", "  3;45;00.000 W"},
        {MaskKind::Coordinate, "12;30;00.000 N", 3, 5, "45", "12;45;00.000 N"},
        {MaskKind::Date, "2026-07-15", 0, 4, "2026-7-5", "2026-07-05"},
        {MaskKind::Date, "2026-07-15", 5, 7, "8", "2026-08-15"},
        {MaskKind::Time, "11:11", 0, 2, "7:5", "07:05"},
    };
    for (const Case& c : cases) {
        MaskedEditEngine e;
        if (c.kind == MaskKind::Coordinate) {
            e.SetCoordinate(DmsRecord{});
            // The last character of the shown text picks the axis, so a longitude case has to end
            // in E; W would be set up as a latitude.
            e.SetMaskWithFormat(c.shown[std::strlen(c.shown) - 1] == 'E' ? "E" : "N", 0, false);
        } else {
            c.kind == MaskKind::Date ? e.SetDate(2000, 1, 1) : e.SetTime(0, 0);
            e.SetMask("", false);
        }
        // The text goes in unformatted, which keeps the start and end offsets of the case true.
        e.setWindowText(c.shown);
        int start = c.start, end = c.end;
        for (const char* p = c.typed; *p; ++p) {
            const auto down = e.KeyDown(Key::Other, start, end);
            const auto out = e.Char(*p, down.start, down.end);
            start = end = out.accepted ? out.caret : down.start;
        }
        e.Leave();
        EXPECT_EQ(e.text(), c.after) << c.shown << " typed " << c.typed;
        // The result must also be an acceptable value, not just the expected text.
        EXPECT_EQ(e.Refusal(), "") << c.typed;
    }
}
