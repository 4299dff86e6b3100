#pragma once
// Base of the program's resizable dialogs: a size grip, and the window
// rectangle kept per dialog in the settings (see controls/core/DialogPlacement.h).
// Like every input dialog it asks before discarding entries (EntryDialog).
// A derived dialog names its section in its constructor, calls
// restoreWindowRect() once it is built; the rectangle is saved when it closes.
#include "controls/common/EntryDialog.h"

#include <memory>
#include <string>

class ISettingsProvider;

// Product kind and module groups of the dialogs' settings keys.
inline constexpr int kDialogProductKind = 2;
inline constexpr int kObjectDialogsGroup = 1;
inline constexpr int kAsciiDialogsGroup = 5;

class ResizableDialog : public Zel::Controls::EntryDialog {
    Q_OBJECT
public:
    explicit ResizableDialog(QWidget* parent = nullptr);
    ~ResizableDialog() override;

    // The section under the application's name, with a product kind and module group.
    void setPlacementRegistryKey(int productKind, int moduleGroup, const std::string& section);
    // Settings of the caller's making (tests).
    void setPlacementSettings(std::unique_ptr<ISettingsProvider> settings);
    // True when stored settings of the current version were found.
    bool restoreWindowRect();
    void saveWindowRect();

    void done(int result) override;

private:
    void ensureSettings();
    std::string m_section;
    std::unique_ptr<ISettingsProvider> m_settings;
};
