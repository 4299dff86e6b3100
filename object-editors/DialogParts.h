#pragma once
// Small parts the object pages and dialogs share.
#include <QString>

class QDialog;
class QDialogButtonBox;
class QLineEdit;
class QWidget;

namespace Zel::ObjectEditors {

// A right-aligned edit for a number, named for tests.
QLineEdit* NumberField(const QString& name, QWidget* parent);
// OK (with `okText` when given) and, unless `cancel` is false, Cancel, wired to the dialog.
QDialogButtonBox* DialogButtons(QDialog* dialog, const QString& okText = {}, bool cancel = true);

}  // namespace Zel::ObjectEditors
