#pragma once
// The open and save dialog and the folder picker as Qt file dialogs, and the
// file chooser the program installs (controls/core/FileDialogRules.h). A dialog
// that keeps the user in its folder is Qt's own widget dialog: the folder box is
// disabled, the parent, back, forward and new-folder buttons and the places
// side bar are hidden, sub-folders are left out of the list, entering another
// folder returns to the starting one and a name outside it is refused.
// Questions (replace, not found) go through the prompt.
#include <QFileDialog>

#include <string>
#include <vector>

#include "controls/core/FileDialogRules.h"

namespace Zel::Controls {

class ProgramFileDialog : public QFileDialog {
    Q_OBJECT
public:
    explicit ProgramFileDialog(const FileDialogRequest& request, QWidget* parent = nullptr);
    const FileDialogRequest& request() const { return m_request; }
    bool isConfined() const { return !m_request.freeNavigation; }
    // The paths of the last accepted choice.
    const std::vector<std::string>& acceptedPaths() const { return m_accepted; }

public slots:
    void accept() override;

private:
    void confine();

    FileDialogRequest m_request;
    std::vector<std::string> m_accepted;
};

// The folder picker: directories only, with an edit box, opening at the
// request's folder; without the new-folder button it is Qt's widget dialog with
// the button hidden and the model read-only.
QFileDialog* CreateFolderDialog(const FolderRequest& request, QWidget* parent = nullptr);

// Runs the dialogs above modally over the active window.
class QtFileChooser : public IFileChooser {
public:
    std::optional<std::vector<std::string>> ChooseFiles(const FileDialogRequest& request) override;
    std::optional<std::string> ChooseFolder(const FolderRequest& request) override;
};

}  // namespace Zel::Controls
