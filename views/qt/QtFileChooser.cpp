#include "views/qt/QtFileChooser.h"

#include <QApplication>
#include <QFileDialog>

namespace Zel::Views {

namespace {

std::optional<std::string> ChooseSaveTarget(const char* title, const std::string& initialName)
{
    // The save dialog confirms the replacement of an existing file itself.
    const QString path = QFileDialog::getSaveFileName(QApplication::activeWindow(), title,
                                                      QString::fromStdString(initialName),
                                                      "Template Databases (*.db);;All Files (*)");
    if (path.isEmpty())
        return std::nullopt;
    return path.toStdString();
}

}  // namespace

std::optional<std::string> QtFileChooser::ChooseNewDatabase(const std::string& initialName)
{
    return ChooseSaveTarget("New Database", initialName);
}

std::optional<std::string> QtFileChooser::ChooseSaveAsTarget(const std::string& initialName)
{
    return ChooseSaveTarget("Save As", initialName);
}

}  // namespace Zel::Views
