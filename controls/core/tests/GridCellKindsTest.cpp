/*
 * Checks how the flag bits of a grid cell's kind decide its class, colours, read-only state,
 * buttons and margin, and how image indexes and accessible names are formed. The functions are
 * called directly, without a grid window. Flags can be combined, so the tables mainly settle which
 * flag wins. Several functions also take a GridSetup, and the same flags are repeated under Own
 * and Shared where the two give different results.
 */
#include "controls/core/GridCellKinds.h"

#include <gtest/gtest.h>

TEST(GridCellKinds, ClassIsTheLastFlagInSetUpOrder)
{
    // When several flags name a class, the later one in the set-up order wins: GCK_BUTTON with
    // GCK_URL gives Url. The class passed in as current is Check, so that result for 0, for
    // GCK_LABEL and for GCK_BUTTON under Shared means that no flag changed it.
    struct Case {
        uint32_t kind;
        GridSetup setup;
        GridCellClass expected;
    };
    const Case cases[] = {
        {0, GridSetup::Own, GridCellClass::Check},  // keeps the current class
        {GCK_LABEL, GridSetup::Own, GridCellClass::Check},
        {GCK_TEXT, GridSetup::Own, GridCellClass::Text},
        {GCK_TEXT | GCK_CHECK, GridSetup::Own, GridCellClass::Check},
        {GCK_COMBO | GCK_MASKED, GridSetup::Own, GridCellClass::Masked},
        {GCK_DATE | GCK_COMBO, GridSetup::Own, GridCellClass::DateTime},
        {GCK_LABEL | GCK_BROWSE, GridSetup::Own, GridCellClass::Button},
        {GCK_TEXT | GCK_SPIN, GridSetup::Own, GridCellClass::Button},
        {GCK_BUTTON | GCK_URL, GridSetup::Own, GridCellClass::Url},
        {GCK_URL, GridSetup::Shared, GridCellClass::Button},
        {GCK_BUTTON, GridSetup::Shared, GridCellClass::Check},
    };
    // A failing row is named by its kind in hex, where the single flag bits can be told apart.
    for (const Case& c : cases)
        EXPECT_EQ(ChooseCellClass(c.kind, GridCellClass::Check, c.setup), c.expected) << std::hex << c.kind;
}

TEST(GridCellKinds, BackgroundAndReadOnlyRules)
{
    using C = GridColor;
    // A label is InfoBk and read-only. Adding GCK_BROWSE or GCK_BUTTON turns it BtnHighlight but
    // leaves it read-only. GCK_TEXT_FACE beats the label's colour under Own and loses to it under
    // Shared, where it makes a cell read-only even by itself.
    struct Case {
        uint32_t kind;
        GridSetup setup;
        C background;
        bool readOnly;
    };
    const Case cases[] = {
        {0, GridSetup::Own, C::Default, false},
        {GCK_TEXT, GridSetup::Own, C::BtnHighlight, false},
        {GCK_IMAGE, GridSetup::Own, C::BtnHighlight, false},
        {GCK_CAPTION, GridSetup::Own, C::InactiveCaption, true},
        {GCK_CHECK, GridSetup::Own, C::InfoBk, true},
        {GCK_LABEL, GridSetup::Own, C::InfoBk, true},
        {GCK_LABEL | GCK_TEXT_FACE, GridSetup::Own, C::BtnFace, true},
        {GCK_LABEL | GCK_TEXT_FACE, GridSetup::Shared, C::InfoBk, true},
        {GCK_TEXT_FACE, GridSetup::Own, C::BtnFace, false},
        {GCK_TEXT_FACE, GridSetup::Shared, C::BtnFace, true},
        {GCK_TEXT | GCK_DISABLED, GridSetup::Own, C::BtnFace, true},
        {GCK_LABEL | GCK_COMBO, GridSetup::Own, C::BtnFace, true},
        {GCK_LABEL | GCK_COMBO, GridSetup::Shared, C::InfoBk, true},
        {GCK_LABEL | GCK_BROWSE, GridSetup::Own, C::BtnHighlight, true},
        {GCK_LABEL | GCK_BUTTON, GridSetup::Own, C::BtnHighlight, true},
        {GCK_LABEL | GCK_MASKED, GridSetup::Own, C::BtnFace, true},
        {GCK_BROWSE, GridSetup::Own, C::Default, false},
    };
    for (const Case& c : cases) {
        const GridCellStyle s = CellStyleFor(c.kind, c.setup);
        EXPECT_EQ(s.background, c.background) << std::hex << c.kind;
        EXPECT_EQ(s.readOnly, c.readOnly) << std::hex << c.kind;
    }
    EXPECT_EQ(CellStyleFor(GCK_CHECK | GCK_DISABLED).text, GridColor::GrayText);
    // The same flag that greys the text also switches the check box off, so the two must change
    // together.
    EXPECT_FALSE(CellStyleFor(GCK_CHECK | GCK_DISABLED).checkEnabled);
    EXPECT_TRUE(CellStyleFor(GCK_CHECK).checkEnabled);
    EXPECT_EQ(CellStyleFor(GCK_CHECK).text, GridColor::BtnText);
}

TEST(GridCellKinds, FixedCellsAreInactiveBorderUnlessInfoInAFixedColumn)
{
    // GCK_FIXED_INFO counts only when the second argument is false; GCK_TEXT beside it makes no
    // difference.
    EXPECT_EQ(FixedCellBackground(GCK_FIXED_INFO, true), GridColor::InactiveBorder);
    EXPECT_EQ(FixedCellBackground(GCK_FIXED_INFO | GCK_TEXT, false), GridColor::InfoBk);
    EXPECT_EQ(FixedCellBackground(GCK_LABEL, false), GridColor::InactiveBorder);
}

TEST(GridCellKinds, ButtonConfigurations)
{
    using B = GridCellButton;
    // A browse flag on a label gives a small button at the right, marked with three dots. By
    // itself it gives a centred one reading Browse... instead. The text passed in, x, is used by
    // neither.
    const auto small = CellButtonsFor(GCK_LABEL | GCK_BROWSE, "x");
    ASSERT_EQ(small.size(), 1u);
    EXPECT_EQ(small[0], (B{B::Face::Push, B::Align::Right, 0, true, "...", false}));
    const auto browse = CellButtonsFor(GCK_BROWSE, "x");
    ASSERT_EQ(browse.size(), 1u);
    EXPECT_EQ(browse[0], (B{B::Face::Push, B::Align::Centre, 0, false, "Browse...", false}));
    const auto spin = CellButtonsFor(GCK_SPIN | GCK_DISABLED, "");
    ASSERT_EQ(spin.size(), 2u);
    // Spin cells get a pair, up before down. The last field follows GCK_DISABLED: true here, false
    // for the two buttons above, which lack the flag.
    EXPECT_EQ(spin[0], (B{B::Face::ScrollUp, B::Align::Right, 16, false, "", true}));
    EXPECT_EQ(spin[1], (B{B::Face::ScrollDown, B::Align::Right, 16, false, "", true}));
    EXPECT_EQ(CellButtonsFor(GCK_BUTTON, "Go")[0].label, "Go");
    EXPECT_TRUE(CellButtonsFor(GCK_BUTTON, "Go", GridSetup::Shared).empty());
    // Under Shared a URL cell has a button, with three dots as its label when the text is empty.
    EXPECT_EQ(CellButtonsFor(GCK_URL, "", GridSetup::Shared)[0].label, "...");
    EXPECT_EQ(CellButtonsFor(GCK_URL, "Edit", GridSetup::Shared)[0].label, "Edit");
    EXPECT_TRUE(CellButtonsFor(GCK_URL, "Edit").empty());  // a hyperlink in the grid's own set-up
    EXPECT_TRUE(CellButtonsFor(GCK_TEXT, "").empty());
}

TEST(GridCellKinds, ImageIndexIsAbsoluteModulo16)
{
    // The sign is dropped and the number taken modulo 16: 35 = 2 * 16 + 3, so both 35 and -35 give
    // 3. A leading blank is skipped and reading stops at the first character that is no digit.
    // Text without digits gives no index, which is not the same as 0, a valid one.
    struct Case {
        const char* text;
        std::optional<int> index;
    };
    const Case cases[] = {
        {"-35", 3},
        {"35", 3},
        {"0", 0},
        {"15", 15},
        {"16", 0},
        {" 7x", 7},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"-", std::nullopt},
        {"99999999999999999999999", 15},  // no overflow: 10^23-1 mod 16
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImageIndexFromText(c.text), c.index) << c.text;
}

TEST(GridCellKinds, MarginsAndAccessibility)
{
    // Under Shared a check cell falls back to 20 when the margin is 0 and otherwise takes the
    // given value. Under Own it gives no margin at all.
    EXPECT_EQ(CellMargin(GCK_CHECK, 0, GridSetup::Shared), 20);
    EXPECT_EQ(CellMargin(GCK_CHECK, 5, GridSetup::Shared), 5);
    EXPECT_EQ(CellMargin(GCK_CHECK, 0, GridSetup::Own), std::nullopt);
    EXPECT_EQ(CellMargin(GCK_TEXT_FACE, 4, GridSetup::Own), 4);
    EXPECT_EQ(CellMargin(GCK_TEXT, 4, GridSetup::Own), std::nullopt);
    // A 3 x 2 grid: child 4 is row 1, column 1.
    EXPECT_EQ(GridCellChildId(1, 1, 2), 4);
    // Child ids count from 1 along the rows, 1 * 2 + 1 + 1 = 4 above, while the name keeps the row
    // and column numbers counted from 0.
    EXPECT_EQ(GridCellAccessibleName(1, 1), "Row1Col1");
}
