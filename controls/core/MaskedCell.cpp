#include "controls/core/MaskedCell.h"

#include <algorithm>

void PrepareMaskedCellEditor(MaskedEditEngine& editor, const MaskedCellSettings& cell, const std::string& text)
{
    const int32_t code = cell.valueKind == 0 ? 1 : cell.valueKind;
    editor.setKind(CellMaskKind(code));
    editor.SetMask(cell.mask, cell.precision);
    editor.SetText(text);
}

CellEditStart CellEditStartFor(CellEditKey key)
{
    switch (key) {
    case CellEditKey::MouseClick: return CellEditStart::CaretAtStart;
    case CellEditKey::Enter:
    case CellEditKey::Backspace: return CellEditStart::CaretAtEnd;
    case CellEditKey::Left:
    case CellEditKey::Right: return CellEditStart::Unchanged;
    default: return CellEditStart::SelectAll;
    }
}

bool CellEditKeyIsTyped(CellEditKey key)
{
    return key == CellEditKey::Backspace || key == CellEditKey::Character;
}

bool EndsCellEdit(CellEndKey key, bool ctrl)
{
    switch (key) {
    case CellEndKey::Escape:
    case CellEndKey::Tab:
    case CellEndKey::Enter: return true;
    case CellEndKey::PageUp:
    case CellEndKey::PageDown:
    case CellEndKey::Left:
    case CellEndKey::Right:
    case CellEndKey::Up:
    case CellEndKey::Down: return ctrl;
    default: return false;
    }
}

bool RestoresCellText(CellEndKey key)
{
    return key == CellEndKey::Escape;
}

int GrownCellEditorRight(int left, int right, int textWidthWithTwoSpaces, int gridRight)
{
    if (left + textWidthWithTwoSpaces <= right)
        return right;
    return std::max(right, std::min(left + textWidthWithTwoSpaces, gridRight));
}
