#pragma once
// The grid's masked-edit cell: what its in-place editor does with the key that
// opened it, which keys end it, and how far it may grow. The grid calls these
// from its delegate; the editor itself is a masked edit of the cell variant.
#include "controls/core/MaskedEdit.h"

#include <cstdint>
#include <string>

// What a cell carries for its editor; a cell whose owner sets nothing edits as
// plain text with no mask.
struct MaskedCellSettings {
    std::string mask;
    int32_t valueKind = 0;  // the cell codes of CellMaskKind; 0 becomes 1 at the first text
    bool precision = false;
};

// Sets up an editor for a cell: the cell's kind, then its mask, then its text.
// A text that is not a value of the kind (MaskedCellTextIsValue), and a number
// the mask is too narrow for, stay as they stand instead of being read as 0 or
// cut to the mask; an empty text starts at the mask's zero.
void PrepareMaskedCellEditor(MaskedEditEngine& editor, const MaskedCellSettings& cell, const std::string& text);

// Whether a text is a value of the cell's kind as it stands, read whole so that
// nothing is dropped or taken as 0 (surrounding blanks aside):
// - integers and reals: one number and nothing else, within the type's range;
// - coordinates: the kind's parts ("d;m;s", "d;m.m" or "d.d") as numbers,
//   minutes and seconds below 60, degrees up to 90 (latitude, by the mask's
//   last letter N or S) or 180, then one blank and a letter of the axis;
// - dates "d-m-y" and times "h:m": every part a whole number;
// - plain text (kinds 0 and 1): anything.
bool MaskedCellTextIsValue(const MaskedCellSettings& cell, const std::string& text);

// The key that opened the editor.
enum class CellEditKey {
    MouseClick,
    Enter,
    Tab,
    Space,
    PageUp,
    PageDown,
    End,
    Home,
    Up,
    Down,
    Left,
    Right,
    Backspace,
    Character
};
// How the editor starts for that key.
enum class CellEditStart { CaretAtStart, CaretAtEnd, SelectAll, Unchanged };
CellEditStart CellEditStartFor(CellEditKey key);
// Backspace and ordinary characters are then typed into the editor.
bool CellEditKeyIsTyped(CellEditKey key);

// Keys that end editing: Escape (the cell's text is put back), Tab and Enter,
// and Page Up, Page Down and the arrows with Ctrl held.
enum class CellEndKey { None, Escape, Tab, Enter, PageUp, PageDown, Left, Right, Up, Down };
bool EndsCellEdit(CellEndKey key, bool ctrl);
bool RestoresCellText(CellEndKey key);

// The right edge of an editor after typing: it grows to fit the text plus two
// spaces, never beyond the grid's right edge, and never shrinks.
int GrownCellEditorRight(int left, int right, int textWidthWithTwoSpaces, int gridRight);
