#pragma once
// Small parts the object pages and dialogs share.
#include <QString>

#include <string>

class QComboBox;
class QDialog;
class QDialogButtonBox;
class QLineEdit;
class QWidget;

namespace Zel::ObjectEditors {

// A right-aligned edit for a number, named for tests.
QLineEdit* NumberField(const QString& name, QWidget* parent);
// OK (with `okText` when given) and, unless `cancel` is false, Cancel, wired to the dialog.
QDialogButtonBox* DialogButtons(QDialog* dialog, const QString& okText = {}, bool cancel = true);
// File choice of the import and export commands through the program's file chooser:
// a save or open choice with its filter ("label|patterns|") and the proposed file
// (a folder: the one it starts in); the path, empty for Cancel. `extension`
// (without the dot) is given to a name typed without one before the dialog asks
// about replacing it, so the name asked about is the name written.
std::string ChooseFile(bool save, const std::string& filter, const std::string& proposed,
                       const std::string& extension = {});
// The outline pen entry "White" of a colour selector as the outline drawings show it, in
// the colour that contrasts with the background (black on the white previews), as CAD
// programs name their colour 7.
inline constexpr const char* kContrastingWhiteName = "White/Black (contrasts with background)";
void NameContrastingWhite(QComboBox* selector);
// Whether `w` shows and no modal window other than its own stands above it: a step that a
// page or dialog takes by itself a moment after it opens is taken only then, so that a user
// who went on, cancelled or opened another window meanwhile is not interrupted.
bool ShownUncovered(const QWidget& w);

}  // namespace Zel::ObjectEditors
