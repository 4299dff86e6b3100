#pragma once
// Cell kinds of the program's grids: one 32-bit set of GCK_* flags per cell
// chooses the cell's class, its colours, its read-only state and its buttons.
// The rules are plain functions here; controls/grid applies them to a Qt model.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum : uint32_t {
    GCK_TEXT_FACE = 0x0001,   // plain text on button face
    GCK_TEXT = 0x0002,        // editable text on a white background
    GCK_CHECK = 0x0004,       // check box
    GCK_COMBO = 0x0008,       // drop-down list of options with item data
    GCK_IMAGE = 0x0010,       // the text is a number selecting the cell's image
    GCK_BROWSE = 0x0020,      // one push button, "Browse..." or "..."
    GCK_SPIN = 0x0040,        // up and down arrow buttons
    GCK_TIME = 0x0080,        // time of day
    GCK_DATE = 0x0100,        // date
    GCK_MASKED = 0x0200,      // masked edit
    GCK_LABEL = 0x0400,       // read-only label on the info-tip background
    GCK_DISABLED = 0x0800,    // greyed and read-only
    GCK_CAPTION = 0x1000,     // read-only on the inactive-caption background
    GCK_FIXED_INFO = 0x2000,  // fixed cell of a fixed column on the info-tip background
    GCK_URL = 0x4000,         // hyperlink (shared set-up: a text button)
    GCK_BUTTON = 0x8000,      // one push button labelled with the cell text
};

// The class of a cell (what it draws and which editor it opens).
// Colour cells are set up by their owner (controls/grid), never by kind flags.
enum class GridCellClass { Text, Check, Combo, Masked, DateTime, Button, Url, Colour };

// Which set-up a cell goes through: the grid's own (SetCellEx) or the shared
// form for dialogs whose button cells share one button-data object.
enum class GridSetup { Own, Shared };

// System colour roles a cell is painted with; resolved against the palette
// at paint time.
enum class GridColor {
    Default,       // the grid's default cell colour
    BtnHighlight,  // white
    BtnFace,
    InfoBk,
    InactiveCaption,
    InactiveBorder,
    BtnText,
    GrayText,
};

// The class the kind flags choose, in the order text, text face, check,
// combo, masked, time, date, browse, spin, button, url: the last one given
// wins; without any, `current` stays. GCK_URL is a button in the shared
// set-up, and GCK_BUTTON chooses nothing there.
GridCellClass ChooseCellClass(uint32_t kind, GridCellClass current, GridSetup setup = GridSetup::Own);

// Colours and state of a non-fixed cell after its configuration.
struct GridCellStyle {
    GridColor background = GridColor::Default;
    GridColor text = GridColor::BtnText;
    bool readOnly = false;
    bool checkEnabled = true;
};
GridCellStyle CellStyleFor(uint32_t kind, GridSetup setup = GridSetup::Own);

// Background of a fixed cell: info-tip in a fixed column with GCK_FIXED_INFO
// (and not in a fixed row), otherwise inactive border.
GridColor FixedCellBackground(uint32_t kind, bool inFixedRow);

// One control of a button cell.
struct GridCellButton {
    enum class Face { Push, ScrollUp, ScrollDown };
    enum class Align { Centre, Left, Right };
    Face face = Face::Push;
    Align align = Align::Centre;
    // Width in pixels; 0 shares the cell's width. `smallWidth` asks for the
    // width of a scroll-bar arrow + 1.
    int width = 0;
    bool smallWidth = false;
    std::string label;
    bool inactive = false;

    bool operator==(const GridCellButton&) const = default;
};
// The controls of a cell of that kind and text: "Browse..." filling the cell,
// or "..." on the right with GCK_TEXT or GCK_LABEL; two 16-pixel arrows for
// GCK_SPIN; a push button labelled with the text for GCK_BUTTON (GCK_URL in
// the shared set-up, "..." for an empty text). Inactive with GCK_DISABLED.
std::vector<GridCellButton> CellButtonsFor(uint32_t kind, const std::string& text, GridSetup setup = GridSetup::Own);

// GCK_IMAGE: the image index |n| modulo 16 of the number in `text`; none for
// an empty text. A text that is no number keeps the image (none).
std::optional<int> ImageIndexFromText(const std::string& text);

// Margin a cell gets from the set-up (none: the cell's own). Check cells in the
// shared set-up get 20 when none is given.
std::optional<int> CellMargin(uint32_t kind, int margin, GridSetup setup);

// Accessibility: the child id of a cell (row x columns + column + 1) and the
// cell's name "Row%dCol%d"; the description texts of a cell and of the grid.
int GridCellChildId(int row, int column, int columnCount);
std::string GridCellAccessibleName(int row, int column);
inline constexpr const char* kGridCellDescription = "Grid Control Cell";
inline constexpr const char* kGridDescription = "ZEL Grid Control";
inline constexpr const char* kGridAccessibleName = "MFCGridCtrl";
