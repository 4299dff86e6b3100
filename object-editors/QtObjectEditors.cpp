/*
 * Runs the wizard sheet modally over the active window and fills the result only if the sheet was
 * accepted and reports itself finished; another mode or ending returns the result as
 * default-constructed.
 */
#include "object-editors/QtObjectEditors.h"

#include <QApplication>

#include "object-editors/ObjectWizSheet.h"

namespace Zel::ObjectEditors {

Zel::Doc::EditedItem RunObjectWizard(int mode, const EditorContext& context, int index)
{
    Zel::Doc::EditedItem result;
    if (mode != 1 && mode != 3)
        return result;
    CObjectWizSheet sheet(mode, context, index, QApplication::activeWindow());
    if (sheet.exec() != QDialog::Accepted || !sheet.finished())
        return result;
    result.end = Zel::Doc::EditorEnd::Finish;
    result.item = std::make_unique<CItemData>(sheet.model().item.Record());
    return result;
}

}  // namespace Zel::ObjectEditors
