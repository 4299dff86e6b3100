#pragma once
// Dialogs sized by what they show: combo boxes filled after they were first
// shown keep a width that fits their entries.
class QWidget;

namespace Zel::Controls {

// Every combo box below `root` that sizes itself to its entries only when
// first shown sizes itself to them whenever they change; an editable one is
// at least as wide as its prompt.
void SizeCombosToContents(QWidget* root);

}  // namespace Zel::Controls
