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
void PrepareMaskedCellEditor(MaskedEditEngine& editor, const MaskedCellSettings& cell, const std::string& text);

// The key that opened the editor.
enum class CellEditKey { MouseClick, Enter, Tab, Space, PageUp, PageDown, End, Home, Up, Down, Left, Right,
                         Backspace, Character };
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
