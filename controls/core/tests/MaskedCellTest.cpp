#include "controls/core/MaskedCell.h"

#include <gtest/gtest.h>

TEST(MaskedCellValue, TextsThatAreValuesOfTheKind)
{
    struct Case {
        MaskedCellSettings cell;
        const char* text;
        bool value;
    };
    const MaskedCellSettings integer{"####", 2, false}, real{"###.##", 3, false}, dbl{"###.##", 4, false};
    const MaskedCellSettings dmsLat{"N", 5, true}, dmLon{"E", 7, false}, degLat{"S", 8, false};
    const MaskedCellSettings date{"", 9, false}, time{"", 10, false}, text{"", 1, false}, unset{};
    const Case cases[] = {
        {integer, " 12", true},
        {integer, "+12", true},
        {integer, "-7 ", true},
        {integer, "12x", false},  // atoi would take 12
        {integer, "abc", false},  // atoi would take 0
        {integer, "", false},
        {integer, "1 2", false},
        {integer, "9999999999", false},  // beyond 32 bits
        {integer, "+-3", false},
        {real, "1.50", true},
        {real, "-.5", true},
        {real, "12-.50", false},  // a sign typed into the middle
        {real, "1.5.0", false},
        {real, "nan", false},
        {real, "1e39", false},  // beyond float
        {dbl, "1e39", true},
        {dmsLat, " 0;00;00.00000 N", true},
        {dmsLat, "12;30;15.5 s", true},
        {dmsLat, "12;30;15.5 E", false},  // a letter of the other axis
        {dmsLat, "12;30 N", false},       // seconds missing
        {dmsLat, "12;60;00.0 N", false},
        {dmsLat, "91;00;00.0 N", false},
        {dmsLat, "12;-3;00.0 N", false},
        {dmsLat, "12;30;15.5N", false},
        {dmLon, "179;59.99999 W", true},
        {dmLon, "181;00.00000 E", false},
        {dmLon, "1;2;3 E", false},
        {degLat, "52.123456789 N", true},
        {degLat, "52,5 N", false},
        {date, "06-05-2024", true},
        {date, "00-00-0000", true},  // the zero an empty cell starts at
        {date, "06-05", false},
        {date, "06-0x-2024", false},
        {date, "30-02-2026", false},  // no day of the calendar
        {date, "29-02-2024", true},
        {time, "24:00", false},
        {dmsLat, "-45;00;00.000 S", false},  // a minus sign with a letter
        {time, "07:05", true},
        {time, "07:", false},
        {text, "anything at all", true},
        {unset, "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MaskedCellTextIsValue(c.cell, c.text), c.value) << c.cell.valueKind << " '" << c.text << "'";
}

TEST(MaskedCellValue, EditorNeverReadsAnInvalidOrWideTextAsAnotherNumber)
{
    struct Case {
        MaskedCellSettings cell;
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {{"###.##", 3, false}, "1.5", "1.50"},             // a value: in the mask's format
        {{"###.##", 3, false}, "", "0.00"},                // empty: the mask's zero
        {{"###.##", 3, false}, "abc", "abc"},              // not 0.00
        {{"###.##", 3, false}, "12x", "12x"},              // not 12.00
        {{"###.##", 3, false}, "12345.678", "12345.678"},  // not "12345."
        {{"####", 2, false}, "12", " 12"},
        {{"####", 2, false}, "123456", "123456"},  // not "1234"
        {{"", 3, false}, "1.5", "1.5"},            // no mask at all: nothing fits, nothing cut
        {{"N", 5, false}, "12;30 N", "12;30 N"},   // not 12;30;00
        {{"N", 5, false}, "12;30;15.5 N", "12;30;15.500 N"},
        {{"", 9, false}, "6-5-2024", "06-05-2024"},
    };
    for (const Case& c : cases) {
        MaskedEditEngine e(MaskedEditEngine::Variant::Cell);
        PrepareMaskedCellEditor(e, c.cell, c.text);
        EXPECT_EQ(e.text(), c.shown) << c.cell.valueKind << " '" << c.text << "'";
    }
}
