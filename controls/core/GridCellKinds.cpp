/*
 * Turns the kind bits of a grid cell into its class, colours, buttons and margin. The functions
 * keep no state and depend only on their arguments; several take a GridSetup, because the Own and
 * Shared setups read some bits differently. CellButtonsFor relies on ChooseCellClass, so a change
 * to the class order also changes which cells get buttons.
 */
#include "controls/core/GridCellKinds.h"

#include <cctype>
#include <cstdio>

// Walks the whole table without stopping, so the last matching row wins: GCK_TEXT with GCK_BROWSE
// ends as Button. The order of the rows is therefore the precedence. Without a matching bit the
// caller's current class comes back.
GridCellClass ChooseCellClass(uint32_t kind, GridCellClass current, GridSetup setup)
{
    struct Choice {
        uint32_t flag;
        GridCellClass cls;
    };
    const GridCellClass url = setup == GridSetup::Shared ? GridCellClass::Button : GridCellClass::Url;
    const Choice order[] = {
        {GCK_TEXT, GridCellClass::Text},
        {GCK_TEXT_FACE, GridCellClass::Text},
        {GCK_CHECK, GridCellClass::Check},
        {GCK_COMBO, GridCellClass::Combo},
        {GCK_MASKED, GridCellClass::Masked},
        {GCK_TIME, GridCellClass::DateTime},
        {GCK_DATE, GridCellClass::DateTime},
        {GCK_BROWSE, GridCellClass::Button},
        {GCK_SPIN, GridCellClass::Button},
        {GCK_BUTTON, GridCellClass::Button},
        {GCK_URL, url},
    };
    for (const Choice& c : order) {
        if (c.flag == GCK_BUTTON && setup == GridSetup::Shared)
            continue;
        if (kind & c.flag)
            current = c.cls;
    }
    return current;
}

// Each later test overwrites the background set before it, so the order of the tests matters. A
// kind that matches none keeps the default of GridCellStyle.
GridCellStyle CellStyleFor(uint32_t kind, GridSetup setup)
{
    GridCellStyle s;
    s.text = (kind & GCK_DISABLED) ? GridColor::GrayText : GridColor::BtnText;
    auto has = [kind](uint32_t f) { return (kind & f) != 0; };
    auto both = [kind](uint32_t a, uint32_t b) { return (kind & a) && (kind & b); };

    if (has(GCK_TEXT | GCK_COMBO | GCK_IMAGE | GCK_TIME | GCK_DATE | GCK_MASKED))
        s.background = GridColor::BtnHighlight;
    if (has(GCK_CAPTION))
        s.background = GridColor::InactiveCaption;
    if (has(GCK_CHECK))
        s.background = GridColor::InfoBk;
    if (setup == GridSetup::Own) {
        if (has(GCK_LABEL))
            s.background = GridColor::InfoBk;
        if (has(GCK_TEXT_FACE | GCK_DISABLED))
            s.background = GridColor::BtnFace;
        if (both(GCK_LABEL, GCK_COMBO))
            s.background = GridColor::BtnFace;
        if (both(GCK_LABEL, GCK_BROWSE))
            s.background = GridColor::BtnHighlight;
        if (both(GCK_LABEL, GCK_BUTTON))
            s.background = GridColor::BtnHighlight;
        if (both(GCK_LABEL, GCK_MASKED))
            s.background = GridColor::BtnFace;
        s.readOnly = has(GCK_CHECK | GCK_LABEL | GCK_DISABLED | GCK_CAPTION);
    } else {
        // The label test comes last here, so a disabled label gets InfoBk; in the Own setup the
        // same kind gets BtnFace.
        if (has(GCK_TEXT_FACE | GCK_DISABLED))
            s.background = GridColor::BtnFace;
        if (has(GCK_LABEL))
            s.background = GridColor::InfoBk;
        s.readOnly = has(GCK_TEXT_FACE | GCK_CHECK | GCK_LABEL | GCK_DISABLED | GCK_CAPTION);
    }
    s.checkEnabled = !has(GCK_DISABLED);
    return s;
}

GridColor FixedCellBackground(uint32_t kind, bool inFixedRow)
{
    return (kind & GCK_FIXED_INFO) && !inFixedRow ? GridColor::InfoBk : GridColor::InactiveBorder;
}

// Each matching block replaces the list, so GCK_BROWSE with GCK_SPIN leaves just the two scroll
// buttons. In the Own setup GCK_URL makes the class Url, and the list stays empty even with
// GCK_BROWSE. Disabled cells keep their buttons, marked inactive.
std::vector<GridCellButton> CellButtonsFor(uint32_t kind, const std::string& text, GridSetup setup)
{
    using B = GridCellButton;
    const bool inactive = (kind & GCK_DISABLED) != 0;
    std::vector<B> buttons;
    const GridCellClass cls = ChooseCellClass(kind, GridCellClass::Text, setup);
    if (cls != GridCellClass::Button)
        return buttons;
    if (kind & GCK_BROWSE) {
        if (kind & (GCK_TEXT | GCK_LABEL))
            buttons = {B{B::Face::Push, B::Align::Right, 0, true, "...", inactive}};
        else
            buttons = {B{B::Face::Push, B::Align::Centre, 0, false, "Browse...", inactive}};
    }
    if (kind & GCK_SPIN)
        buttons = {B{B::Face::ScrollUp, B::Align::Right, 16, false, "", inactive},
                   B{B::Face::ScrollDown, B::Align::Right, 16, false, "", inactive}};
    if (setup == GridSetup::Own && (kind & GCK_BUTTON))
        buttons = {B{B::Face::Push, B::Align::Centre, 0, false, text, inactive}};
    if (setup == GridSetup::Shared && (kind & GCK_URL))
        buttons = {B{B::Face::Push, B::Align::Centre, 0, false, text.empty() ? "..." : text, inactive}};
    return buttons;
}

// Skips leading space and one sign, then reads digits up to the first other character, so "-3x"
// gives 3. Reducing at every digit keeps the value below 160 and rules out overflow: "35" goes 3,
// then 35 mod 16 = 3.
std::optional<int> ImageIndexFromText(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i])))
        return std::nullopt;
    int rest = 0;  // |n| mod 16, exact for any number of digits
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        rest = (rest * 10 + (text[i] - '0')) % 16;
    return rest;
}

// A Shared check cell turns margin 0 into 20; elsewhere 0 gives no margin at all.
std::optional<int> CellMargin(uint32_t kind, int margin, GridSetup setup)
{
    if (setup == GridSetup::Shared && (kind & GCK_CHECK))
        return margin != 0 ? margin : 20;
    if ((kind & (GCK_TEXT_FACE | GCK_CHECK)) && margin != 0)
        return margin;
    return std::nullopt;
}

// Numbers cells row by row from 1: with 5 columns, row 2, column 3 gives 14. The numbers are
// unique only while column stays below columnCount.
int GridCellChildId(int row, int column, int columnCount) { return row * columnCount + column + 1; }

std::string GridCellAccessibleName(int row, int column)
{
    char buf[48];
    std::snprintf(buf, sizeof buf, "Row%dCol%d", row, column);
    return buf;
}
