#pragma once
// The main window: the splitter with the item tree and the (later)
// properties pane, the menus, the three toolbars, the status bar, the
// program settings and the close questions.
#include <QMainWindow>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "views/core/Commands.h"
#include "views/core/ProgramSettings.h"
#include "views/core/TreeCommands.h"

class CTamsoraDoc;
class QSplitter;
class QToolBar;
class QAction;
class QUrl;
class QPrinter;

namespace Zel::Views {

class ItemTreeView;
class PropertiesPane;

class MainFrame : public QMainWindow {
    Q_OBJECT
public:
    // `launchers` may be null: the document's own launchers then run.
    MainFrame(CTamsoraDoc& doc, std::shared_ptr<IItemLaunchers> launchers = nullptr, QWidget* parent = nullptr);
    ~MainFrame() override;

    ItemTreeView& Tree() { return *m_tree; }
    PropertiesPane& Properties() { return *m_properties; }
    // The printer of Print, Print Preview, Print Setup and direct print.
    QPrinter& Printer();
    QAction* Action(int id) const;
    QToolBar* Toolbar(int id) const;
    const ProgramKeyValues& ProgramKey() const { return m_programKey; }

    // Reads the program settings into the document and restores the window.
    void LoadSettings();
    // Writes every setting back (the settings key is emptied first).
    void SaveSettings();
    // Builds the menu (New and Open removed; the edit menu by the geodetic mode).
    void BuildMenu();
    // Hides the geodetic configuration button unless in geodetic editing mode.
    void UpdateToolbarButtons();
    // Enables and checks the actions after the document's state.
    void UpdateCommandStates();
    // Runs a command as the menu would.
    void RunCommand(int id);
    // The window title from the document's title; "[*]" marks unsaved changes.
    void UpdateTitle();
    // Opens the help at the section of the innermost window or page of
    // `context` that has one (the main window's section by default).
    void OpenHelp(QWidget* context);
    // The project's settings changed (the settings broadcast): reload them and
    // redraw the toolbars in the project's icon style.
    void OnProjectSettingsChanged();
    int IconStyle() const { return m_iconStyle; }
    void ApplyIconStyle(int iconStyle);

    // Opens a file or URL in the desktop's viewer. Default: QDesktopServices.
    std::function<bool(const QUrl&)> openExternal;
    // The print dialogs (true: print). Defaults: Qt's print, preview and page set-up dialogs.
    std::function<bool(QPrinter&)> runPrintDialog;
    std::function<void(QPrinter&)> runPrintPreview;
    std::function<void(QPrinter&)> runPageSetup;
    // The tool commands of the editor libraries: true when the command was run.
    // Consulted before a command is reported as not available.
    std::function<bool(int id)> runToolCommand;

protected:
    void closeEvent(QCloseEvent* event) override;
    // The first show puts the window, its menus and tool bars built, inside the screen's free area.
    void showEvent(QShowEvent* event) override;

private:
    void CreateToolbars();
    void SetButtonSize(int size);
    QAction* MakeAction(int id, const std::string& text, const std::string& shortcut);
    void OnDocumentCommand(int id);
    bool AskCloseQuestions();
    void ExportGeodeticWkt();
    void ExportTemplateXml();
    // The toolbars' icon style from the project's style value (reloaded).
    int ProjectIconStyle();
    // `owner`: the window that asked, beside which the program's own help window opens
    // where no browser can be started (default: the active window).
    void OpenDocumentation(bool driversManual, const std::string& anchor = {}, QWidget* owner = nullptr);
    void Print(int id);
    CommandState State() const;

    CTamsoraDoc& m_doc;
    std::shared_ptr<IItemLaunchers> m_launchers;
    QSplitter* m_splitter = nullptr;
    ItemTreeView* m_tree = nullptr;
    PropertiesPane* m_properties = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    std::map<int, QAction*> m_actions;
    std::vector<MenuEntry> m_menu;  // the menu as last built
    std::map<int, QToolBar*> m_toolbars;
    int m_buttonSize = 1;
    ProgramKeyValues m_programKey;
    bool m_closing = false;
    int m_iconStyle = 0;
    int m_broadcastListener = 0;
    QObject* m_helpKeys = nullptr;
};

}  // namespace Zel::Views
