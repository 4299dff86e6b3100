#include "controls/common/FileDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QWidget>

#include "platform/Prompt.h"

namespace Zel::Controls {

namespace {

// Leaves folders out of the list, except the starting folder and the folders
// above it, through which the list reaches its files.
class FilesOnlyProxy : public QSortFilterProxyModel {
public:
    FilesOnlyProxy(const QString& folder, QObject* parent)
        : QSortFilterProxyModel(parent), m_folder(QDir::cleanPath(folder))
    {
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files)
            return true;
        const QModelIndex index = files->index(row, 0, parent);
        if (!files->isDir(index))
            return true;
        const QString path = QDir::cleanPath(files->filePath(index));
        return path == m_folder || m_folder.startsWith(path.endsWith('/') ? path : path + '/');
    }

private:
    QString m_folder;
};

bool Exists(const std::string& path) { return QFileInfo::exists(QString::fromStdString(path)); }

bool IsFolder(const std::string& path) { return QFileInfo(QString::fromStdString(path)).isDir(); }

}  // namespace

ProgramFileDialog::ProgramFileDialog(const FileDialogRequest& request, QWidget* parent)
    : QFileDialog(parent), m_request(request)
{
    setObjectName("fileDialog");
    setWindowTitle(QString::fromStdString(request.Caption()));
    setAcceptMode(request.open ? AcceptOpen : AcceptSave);
    if (!request.open)
        setFileMode(AnyFile);
    else if (request.MultiSelect())
        setFileMode(ExistingFiles);
    else
        setFileMode((request.flags & OFN_FILEMUSTEXIST) ? ExistingFile : AnyFile);
    // Replacing and missing files are asked about through the prompt (accept()).
    setOption(DontConfirmOverwrite, true);
    if (isConfined())
        setOption(DontUseNativeDialog, true);

    QStringList filters;
    for (const FileFilterEntry& entry : ParseFileFilter(request.filter))
        filters << QString::fromStdString(NameFilterText(entry));
    if (!filters.isEmpty())
        setNameFilters(filters);
    if (!request.folder.empty())
        setDirectory(QString::fromStdString(request.folder));
    if (!request.fileName.empty())
        selectFile(QString::fromStdString(request.fileName));
    if (isConfined())
        confine();
}

void ProgramFileDialog::confine()
{
    const QString folder = QDir::cleanPath(QString::fromStdString(m_request.folder));
    setProxyModel(new FilesOnlyProxy(folder, this));
    if (auto* lookIn = findChild<QComboBox*>("lookInCombo"))
        lookIn->setEnabled(false);
    for (const char* name : {"toParentButton", "newFolderButton", "backButton", "forwardButton", "sidebar"})
        if (auto* widget = findChild<QWidget*>(name))
            widget->hide();
    // Whatever changes the folder shown (a typed path, the history, a program
    // call), the dialog goes back to its own.
    auto back = [this, folder](const QString& entered) {
        if (QDir::cleanPath(entered) != folder)
            QMetaObject::invokeMethod(
                this, [this, folder] { setDirectory(folder); }, Qt::QueuedConnection);
    };
    connect(this, &QFileDialog::directoryEntered, this, back);
    if (auto* files = findChild<QFileSystemModel*>())
        connect(files, &QFileSystemModel::rootPathChanged, this, back);
}

void ProgramFileDialog::accept()
{
    QStringList chosen = selectedFiles();
    // Qt reads a typed name with double quotes as a list of names; for one file
    // the name is taken as typed.
    if (!m_request.MultiSelect())
        if (auto* edit = findChild<QLineEdit*>("fileNameEdit"); edit && edit->text().contains('"')) {
            const QString typed = edit->text();
            chosen = {QDir::isAbsolutePath(typed) ? typed : QDir(directory()).filePath(typed)};
        }
    std::vector<std::string> paths;
    for (const QString& file : chosen) {
        const ChoiceDecision decision = DecideChoice(m_request, file.toStdString(), Exists, IsFolder);
        switch (decision.action) {
        case ChoiceAction::Accept: break;
        case ChoiceAction::Refuse: setDirectory(QString::fromStdString(m_request.folder)); return;
        case ChoiceAction::EnterFolder: setDirectory(QString::fromStdString(decision.path)); return;
        case ChoiceAction::NotFound:
            Zel::ShowMessage(FileNotFoundMessage(decision.path), m_request.Caption(), MB_OK | MB_ICONWARNING);
            return;
        case ChoiceAction::NotRegular:
            Zel::ShowMessage(NotRegularFileMessage(decision.path), m_request.Caption(), MB_OK | MB_ICONWARNING);
            return;
        case ChoiceAction::AskReplace:
            if (Zel::ShowMessage(ReplaceQuestion(decision.path), m_request.Caption(),
                                 MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
                return;
            break;
        }
        paths.push_back(decision.path);
        if (!m_request.MultiSelect())
            break;
    }
    if (paths.empty())
        return;
    m_accepted = std::move(paths);
    QDialog::accept();
}

QFileDialog* CreateFolderDialog(const FolderRequest& request, QWidget* parent)
{
    auto* dialog = new QFileDialog(parent, QString::fromStdString(request.title));
    dialog->setObjectName("folderDialog");
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    if (!request.newFolderButton) {
        dialog->setOption(QFileDialog::DontUseNativeDialog, true);
        dialog->setOption(QFileDialog::ReadOnly, true);
        if (auto* button = dialog->findChild<QWidget*>("newFolderButton"))
            button->hide();
    }
    if (!request.folder.empty())
        dialog->setDirectory(QString::fromStdString(request.folder));
    return dialog;
}

std::optional<std::vector<std::string>> QtFileChooser::ChooseFiles(const FileDialogRequest& request)
{
    ProgramFileDialog dialog(request, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted || dialog.acceptedPaths().empty())
        return std::nullopt;
    return dialog.acceptedPaths();
}

std::optional<std::string> QtFileChooser::ChooseFolder(const FolderRequest& request)
{
    std::unique_ptr<QFileDialog> dialog(CreateFolderDialog(request, QApplication::activeWindow()));
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return dialog->selectedFiles().front().toStdString();
}

}  // namespace Zel::Controls
