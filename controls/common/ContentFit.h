#pragma once
// Dialogs sized by what they show: combo boxes filled after they were first
// shown keep a width that fits their entries.
class QComboBox;
class QWidget;

namespace Zel::Controls {

// Every combo box below `root` that sizes itself to its entries only when
// first shown sizes itself to them whenever they change; an editable one is
// at least as wide as its prompt.
void SizeCombosToContents(QWidget* root);
// An editable combo box wide enough that its field shows the whole text of every entry and its
// prompt (the field's own margins counted); called again whenever its entries change.
void FitEditableComboToEntries(QComboBox* combo);

}  // namespace Zel::Controls
