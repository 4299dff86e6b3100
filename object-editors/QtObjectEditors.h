#pragma once
// The object wizard as the document's object launcher runs it.
#include "document/ItemEditors.h"

namespace Zel::ObjectEditors {

// Runs the wizard modally for a new object (mode 1) or the object at `index`
// (mode 3); after Finish the result holds the wizard's copy of the item.
Zel::Doc::EditedItem RunObjectWizard(int mode, const EditorContext& context, int index);

}  // namespace Zel::ObjectEditors
