/*
 * Holds the shared pieces of the object dialogs: two builders for widgets that the given parent
 * owns, a file choice, a repainted colour entry and a test for steps a dialog takes by itself. The
 * functions keep no state between calls. ChooseFile runs a modal dialog and returns only when it
 * closes.
 */
#include "object-editors/DialogParts.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPainter>
#include <QPixmap>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>

#include "controls/core/FileDialogRules.h"
#include "foundation/misc/ColorPalettes.h"
#include "platform/Prompt.h"

namespace Zel::ObjectEditors {

QLineEdit* NumberField(const QString& name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setAlignment(Qt::AlignRight);
    return e;
}

QDialogButtonBox* DialogButtons(QDialog* dialog, const QString& okText, bool cancel)
{
    auto* box =
        new QDialogButtonBox(cancel ? QDialogButtonBox::Ok | QDialogButtonBox::Cancel : QDialogButtonBox::Ok, dialog);
    if (!okText.isEmpty())
        box->button(QDialogButtonBox::Ok)->setText(okText);
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return box;
}

std::string ChooseFile(bool save, const std::string& filter, const std::string& proposed, const std::string& extension)
{
    using namespace Zel::Controls;
    // With an error code, a path that cannot be examined counts as not being a folder instead of
    // throwing.
    std::error_code ec;
    const bool folder = !proposed.empty() && std::filesystem::is_directory(proposed, ec);
    // A folder is not passed as the file name; it is applied as the starting path below, and the
    // name field starts empty.
    FileDialog dialog(!save, extension, folder ? std::string() : proposed,
                      OFN_HIDEREADONLY | (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST), filter);
    if (folder)
        dialog.ApplyFileKindKeepPath(proposed, true);
    return dialog.DoModal() == Zel::IDOK ? dialog.GetPathName() : std::string();
}

void NameContrastingWhite(QComboBox* selector)
{
    for (int i = 0; i < selector->count(); ++i) {
        const int index = selector->itemData(i).toInt();
        // Entries with a negative index are skipped before the cast to unsigned could turn them
        // into a huge index.
        if (index < 0 || GetNamedColor(static_cast<unsigned>(index)) != 0xFFFFFF)
            continue;
        // Half white, half black, framed.
        QPixmap swatch(16, 16);
        swatch.fill(Qt::white);
        QPainter p(&swatch);
        p.fillRect(8, 0, 8, 16, Qt::black);
        p.setPen(Qt::gray);
        // With a one-pixel pen, 15 by 15 from the origin covers pixels 0 to 15, the outer edge of
        // the 16-pixel swatch.
        p.drawRect(0, 0, 15, 15);
        p.end();
        selector->setItemIcon(i, QIcon(swatch));
        selector->setItemText(i, kContrastingWhiteName);
    }
}

bool ShownUncovered(const QWidget& w)
{
    const QWidget* modal = QApplication::activeModalWidget();
    // A widget inside the modal dialog itself passes, because its window() is that dialog.
    return w.isVisible() && (!modal || modal == w.window());
}

}  // namespace Zel::ObjectEditors
