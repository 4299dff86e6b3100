/*
 * Builds the program's main window and routes its commands: the item tree and the properties side
 * by side, with menus, toolbars, printing, help and stored settings around them. Menus and
 * toolbars share one QAction per command id, kept in m_actions, and a triggered action ends in
 * RunCommand(), which offers the id to the tree before the document commands. Hints from the
 * document pass through onUpdateViews to both panes and then refresh the command states and the
 * title. LoadSettings() and SaveSettings() must agree on keys and value names. Closing asks its
 * questions first, then saves the settings and closes the document.
 */
#include "views/qt/MainFrame.h"

#include <QAction>
#include <QShowEvent>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPaintEngine>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>

#include "controls/common/AboutBox.h"
#include "controls/common/BitmapMenu.h"
#include "controls/common/DynamicToolBar.h"
#include "controls/common/HelpWindow.h"
#include "controls/common/ScreenFit.h"
#include "controls/core/FileDialogRules.h"
#include "database/codesets/HeaderRecordIds.h"
#include "database/records/ItemRecord.h"
#include "database/items/ItemSearch.h"
#include "document/EditorAvailability.h"
#include "document/PortCommands.h"
#include "document/TamsoraDoc.h"
#include "foundation/ipc/SettingsBroadcaster.h"
#include "foundation/settings/ProjectSettings.h"
#include "foundation/settings/Registry.h"
#include "foundation/text/Log.h"
#include "foundation/text/StringFunctions.h"
#include "platform/Desktop.h"
#include "platform/Folders.h"
#include "platform/Prompt.h"
#include "platform/WriteGuard.h"
#include "platform/SettingsStore.h"
#include "views/core/DocumentCommands.h"
#include "views/core/DocumentLaunchers.h"
#include "views/core/HelpTopics.h"
#include "views/core/ViewStrings.h"
#include "views/qt/Icons.h"
#include "views/qt/ItemTreeView.h"
#include "views/qt/PropertiesPane.h"
#include "views/qt/ReportPrinter.h"

namespace Zel::Views {

namespace {

// These values and the section name below select the settings key; loading, saving and the toolbar
// code must use the same ones, or they would miss each other's values.
constexpr std::int32_t kProduct = 2;
constexpr std::int32_t kComponent = 1;
constexpr const char* kApplicationSection = "Tamsora";
constexpr const char* kProgramName = "Tamsora";
// The project settings' style value (0 to 3, default 1) among their integer settings.
constexpr std::size_t kProjectStyleSetting = 5;

// The toolbar layout as the settings store keeps it.
class DockState : public IDockStateFrame {
public:
    explicit DockState(QMainWindow& w) : m_window(w) {}
    std::vector<uint8_t> SaveDockState() override
    {
        // Qt records the bars by object name, so a bar has to bear the same name when the state is
        // restored.
        const QByteArray s = m_window.saveState();
        return {s.begin(), s.end()};
    }
    bool RestoreDockState(const std::vector<uint8_t>& state) override
    {
        return m_window.restoreState(
            QByteArray(reinterpret_cast<const char*>(state.data()), static_cast<qsizetype>(state.size())));
    }

private:
    QMainWindow& m_window;
};

// F1 in a dialog or wizard opens the help at its section (the main window has F1 on its menu).
class HelpKeyFilter : public QObject {
public:
    // The frame is the parent, so the filter is deleted with it, and Qt then drops it from the
    // application's filters.
    explicit HelpKeyFilter(MainFrame& frame) : QObject(&frame), m_frame(frame) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Installed on the application, the filter sees the events of every object, so it leaves
        // early. A key press may pass through the window object, which is no widget, before it
        // reaches the widget itself.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = static_cast<QWidget*>(watched);
        // A dialog owned by the frame is a window of its own, so window() differs from the frame
        // there; in the main window the key is left to the menu's action.
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier || widget->window() == &m_frame)
            return false;
        m_frame.OpenHelp(widget);
        // True ends the event here. Otherwise an unused key would travel on to the parent widgets,
        // and the filter would open the help again for them.
        return true;
    }

private:
    MainFrame& m_frame;
};

// Builds the toolbars with the frame's own actions, which the menus share: one enabled
// state, check mark and shortcut per command.
class FrameToolbarBuilder : public ToolbarBuilder {
public:
    using ActionOf = std::function<QAction*(int id, const std::string& name)>;
    FrameToolbarBuilder(Zel::Controls::ToolbarDefinitionBase& definitions, ActionOf actionOf)
        : ToolbarBuilder(definitions, [](std::int32_t iconId, int, int) { return ResourceIcon(iconId); }),
          m_actionOf(std::move(actionOf))
    {
    }

protected:
    // Hands out the frame's action in place of a new one, so the button follows the menu entry
    // without further code.
    QAction* commandAction(DynamicToolBar*, const Zel::Controls::ToolbarButtonPlan& button, const QIcon&) override
    {
        // The action carries the command's icon already.
        return m_actionOf(static_cast<int>(button.commandId), button.name);
    }

private:
    ActionOf m_actionOf;
};

bool DatabaseVariableSet()
{
    const char* v = std::getenv("Database");
    // A variable that is set but empty counts as not set.
    return v && *v;
}

}  // namespace

MainFrame::MainFrame(CTamsoraDoc& doc, std::shared_ptr<IItemLaunchers> launchers, QWidget* parent)
    : QMainWindow(parent), m_doc(doc), m_launchers(launchers ? launchers : std::make_shared<DocumentLaunchers>(doc))
{
    setObjectName("mainFrame");
    setWindowIcon(ItemIcon(typeSurveyParent, 0));
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName("splitter");
    // The tree takes a reference to the launchers, so m_launchers has its value, given or made by
    // default, before this point.
    m_tree = new ItemTreeView(doc, *m_launchers, m_splitter);
    m_properties = new PropertiesPane(doc, m_splitter);
    m_splitter->addWidget(m_tree);
    m_splitter->addWidget(m_properties);
    setCentralWidget(m_splitter);
    statusBar()->setObjectName("statusBar");
    statusBar()->showMessage("Ready");
    resize(1000, 700);
    m_splitter->setSizes({500, 500});

    // The menu comes first because it gives the actions their texts; CreateToolbars() fills in a
    // text only where there is none. The button update needs the finished toolbars.
    BuildMenu();
    CreateToolbars();
    UpdateToolbarButtons();

    connect(m_tree, &ItemTreeView::currentRecordChanged, m_properties, &PropertiesPane::Follow);
    m_tree->runCommand = [this](int id) { RunCommand(id); };
    // The tree goes first, so the properties are updated when the nodes already match the
    // document. The command states come after both.
    m_doc.onUpdateViews = [this](int hint, int index) {
        m_tree->OnUpdate(hint, index);
        m_properties->OnUpdate(hint, index);
        UpdateCommandStates();
        UpdateTitle();
    };

    // The settings broadcast reaches the frame through its own event loop.
    const std::uint32_t settingsMessage = Zel::RegisterWindowMessage(kGlobalSettingsMessageName);
    m_broadcastListener =
        Zel::AddBroadcastListener([this, settingsMessage](std::uint32_t message, std::uint32_t, std::int32_t) {
            // The listener compares the number because other messages may be broadcast too.
            if (message == settingsMessage)
                QMetaObject::invokeMethod(
                    this, [this] { OnProjectSettingsChanged(); }, Qt::QueuedConnection);
        });
    // A page goes to the desktop's browser only where there is one: on a plain desktop the
    // opener starts and shows nothing.
    openExternal = [](const QUrl& url) {
        const bool page = url.isLocalFile() && url.toLocalFile().endsWith(".html", Qt::CaseInsensitive);
        // False makes OpenDocumentation() fall back to the program's own help window. Other
        // addresses and files go straight to the desktop.
        if (page && !Zel::DesktopHasBrowser())
            return false;
        return QDesktopServices::openUrl(url);
    };
    m_helpKeys = new HelpKeyFilter(*this);
    qApp->installEventFilter(m_helpKeys);
    // Print() reaches the dialogs through these members; false from this one means the user
    // cancelled.
    runPrintDialog = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        dialog.setObjectName("printDialog");
        return dialog.exec() == QDialog::Accepted;
    };
    runPrintPreview = [this](QPrinter& printer) {
        QPrintPreviewDialog dialog(&printer, this);
        dialog.setObjectName("printPreview");
        connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) {
            // The preview paints into pictures; its print to a file the write guard refuses paints nothing.
            const std::string file = target->outputFileName().toStdString();
            const bool preview = target->paintEngine() && target->paintEngine()->type() == QPaintEngine::Picture;
            if (!preview && !file.empty() && !Zel::MayWriteChosenFile(file))
                return;
            // The preview asks for painting whenever it needs its pages, so the report is made
            // from the document as it stands at that moment.
            PrintTemplateReport(m_doc, *target);
        });
        dialog.exec();
    };
    runPageSetup = [this](QPrinter& printer) {
        QPageSetupDialog dialog(&printer, this);
        dialog.setObjectName("pageSetupDialog");
        dialog.exec();
    };
}

MainFrame::~MainFrame()
{
    // The listener and the callback both capture this frame, and the document may live on, so both
    // are taken away before the frame is gone. Calls already queued for the frame are dropped by
    // Qt.
    Zel::RemoveBroadcastListener(m_broadcastListener);
    m_doc.onUpdateViews = nullptr;
}

QAction* MainFrame::Action(int id) const
{
    auto it = m_actions.find(id);
    return it != m_actions.end() ? it->second : nullptr;
}

// An unknown id gives the bar with the lowest id, and null when there are no bars at all.
QToolBar* MainFrame::Toolbar(int id) const
{
    auto it = m_toolbars.find(id);
    if (it != m_toolbars.end())
        return it->second;
    return m_toolbars.empty() ? nullptr : m_toolbars.begin()->second;
}

// Finds or makes the one action of a command. An empty text or shortcut means "leave as it is", so
// the toolbars can ask for an action without undoing what the menu gave it.
QAction* MainFrame::MakeAction(int id, const std::string& text, const std::string& shortcut)
{
    // A reference into the map: an unknown id enters as null here, and the assignment below fills
    // that same entry.
    QAction*& a = m_actions[id];
    if (!a) {
        a = new QAction(this);
        a->setObjectName(QString("action%1").arg(id));
        a->setIcon(CommandIcon(id));
        if (const Zel::Controls::CommandEntry* info = FindCommand(id))
            a->setToolTip(QString::fromStdString(info->name));
        // Connected where the action is made and not at each call; otherwise a rebuilt menu would
        // run its commands several times.
        connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
    }
    if (!text.empty())
        a->setText(QString::fromStdString(text));
    if (!shortcut.empty())
        a->setShortcut(QKeySequence(QString::fromStdString(shortcut)));
    return a;
}

void MainFrame::BuildMenu()
{
    std::vector<MenuEntry> menu = BuildMainMenu();
    // The trimming depends on the geodetic mode, so the menu is made again when the mode may have
    // changed.
    TrimMainMenu(menu, m_doc.IsGeodeticEditMode());
    // The menu as it stands already: only its commands' states may have changed.
    if (!m_menu.empty() && menu == m_menu) {
        UpdateCommandStates();
        return;
    }
    // Actions of entries no longer in the menu lose their shortcuts with them.
    const std::set<int> kept = MenuCommandIds(menu);
    for (auto& [id, action] : m_actions)
        if (!kept.count(id))
            action->setShortcut({});
    menuBar()->clear();
    menuBar()->setObjectName("menuBar");
    // The lambda receives itself as `self`, because it cannot call itself by its own name;
    // submenus of any depth are filled this way.
    auto fill = [&](auto&& self, QMenu* target, const std::vector<MenuEntry>& entries) -> void {
        for (const auto& e : entries) {
            if (e.IsSeparator()) {
                target->addSeparator();
            } else if (e.IsSubmenu()) {
                auto* sub = new Zel::Controls::BitmapMenu(QString::fromStdString(e.text), target);
                target->addMenu(sub);
                // An entry "&Button Size" gives the object name "menuButtonSize".
                sub->setObjectName(QString::fromStdString("menu" + e.text).remove('&').remove(' ').remove('/'));
                self(self, sub, e.children);
            } else {
                target->addAction(MakeAction(e.id, e.text, e.shortcut));
            }
        }
    };
    for (const auto& top : menu) {
        auto* m = new Zel::Controls::BitmapMenu(QString::fromStdString(top.text), menuBar());
        menuBar()->addMenu(m);
        m->setObjectName(QString::fromStdString("menu" + top.text).remove('&'));
        // The states are worked out again at each opening, so changes that came without a hint are
        // seen as well.
        connect(m, &QMenu::aboutToShow, this, [this] { UpdateCommandStates(); });
        fill(fill, m, top.children);
    }
    // The tree's own command.
    QAction* menuKey = MakeAction(cmdContextMenuKey, "Context Menu", {});
    // Belongs to the frame without standing in a menu.
    addAction(menuKey);
    // Kept for the comparison at the next call, and stored only after the menus have been filled
    // from it.
    m_menu = std::move(menu);
    UpdateCommandStates();
}

void MainFrame::CreateToolbars()
{
    for (auto& [id, bar] : m_toolbars) {
        // The buttons go with their bar, but the actions belong to the frame and are used again
        // for the new bars.
        removeToolBar(bar);
        delete bar;
    }
    m_toolbars.clear();
    m_iconStyle = ProjectIconStyle();
    CZELRegistry settings(kApplicationSection, kProduct, kComponent);
    const CommandSet commands;
    ToolbarDefinitions definitions(commands, settings);
    FrameToolbarBuilder builder(definitions, [this](int id, const std::string& name) {
        QAction* a = MakeAction(id, {}, {});
        // Commands that are in no menu have no text yet and take the button's name.
        if (a->text().isEmpty())
            a->setText(QString::fromStdString(name));
        return a;
    });
    QToolBar* previous = nullptr;
    for (const ToolbarDefinition& def : DefaultToolbars()) {
        DynamicToolBar* bar = builder.createToolBar(this, def.id, m_buttonSize, nullptr, m_iconStyle);
        bar->setWindowTitle(QString::fromStdString(def.title));
        bar->setAllowedAreas(Qt::TopToolBarArea | Qt::LeftToolBarArea | Qt::RightToolBarArea);
        // The first bar goes to the top area, and each later one is docked beside the one before
        // it.
        if (previous)
            DockBarBeside(this, bar, previous);
        else
            addToolBar(Qt::TopToolBarArea, bar);
        previous = bar;
        m_toolbars[def.id] = bar;
    }
    for (auto [cmd, bar] : {std::pair{cmdToolbarWizards, kToolbarWizards}, std::pair{cmdToolbarTools, kToolbarTools},
                            std::pair{cmdToolbarHelp, kToolbarHelp}}) {
        // The check mark follows the bar through the signal, so a bar closed by other means than
        // this command is also shown as off. When the bars are rebuilt, the old connection goes
        // with the deleted bar.
        QAction* a = MakeAction(cmd, {}, {});
        a->setCheckable(true);
        a->setChecked(true);
        // DefaultToolbars() has to contain these three ids: for a missing one the map would gain a
        // null pointer.
        QToolBar* tb = m_toolbars[bar];
        connect(tb, &QToolBar::visibilityChanged, a, &QAction::setChecked);
    }
}

void MainFrame::UpdateToolbarButtons()
{
    const bool geodeticMode = m_doc.IsGeodeticEditMode();
    if (QToolBar* wizards = m_toolbars.count(kToolbarWizards) ? m_toolbars[kToolbarWizards] : nullptr)
        if (QAction* a = Action(cmdGeodeticConfiguration))
            if (QWidget* button = wizards->widgetForAction(a))
                button->setVisible(geodeticMode);
}

void MainFrame::SetButtonSize(int size)
{
    if (size == m_buttonSize)
        return;
    // New bars stand in their default places. The layout is therefore taken before the rebuild and
    // put back after it, and the size is set in between because CreateToolbars() reads it.
    const QByteArray state = saveState();
    m_buttonSize = size;
    CreateToolbars();
    restoreState(state);
    // The rebuilt wizard button does not know the geodetic mode yet.
    UpdateToolbarButtons();
}

// Gathers what the enabling and checking of commands depends on, read afresh from the document at
// each call.
CommandState MainFrame::State() const
{
    CommandState s;
    s.geodesyValid = m_doc.geodesyState.valid != 0;
    s.geodeticEditMode = m_doc.IsGeodeticEditMode();
    s.modified = m_doc.IsModified();
    s.newDocument = m_doc.state.newDocument != 0;
    s.hasVelocityProfile = m_doc.items.FindBlock(recSoundVelocity, 1) != nullptr;
    // Systems added since the last load count as well: the port commands work on unsaved templates.
    s.hasSystemDefinitions =
        !m_doc.sysDefs.IsEmpty() || std::any_of(m_doc.items.begin(), m_doc.items.end(),
                                                [](const sItemData& item) { return IsSystemItemType(item.type); });
    s.treeFlags = m_doc.settings.tree.flags;
    s.chartDatumHasHeightState = ChartDatumHasHeightState(m_doc);
    return s;
}

void MainFrame::UpdateCommandStates()
{
    const CommandState s = State();
    for (auto& [id, a] : m_actions) {
        a->setEnabled(IsCommandEnabled(id, s));
        // An empty result means the command has no check mark of this kind, and its action is left
        // as it is.
        if (const auto checked = IsCommandChecked(id, s)) {
            a->setCheckable(true);
            a->setChecked(*checked);
        }
    }
    // The chart datum entry shows only while the chart datum carries height settings.
    if (QAction* a = Action(cmdChartDatum))
        a->setVisible(s.chartDatumHasHeightState);
    // The four sizes form a choice of one: size 1 checks the medium entry and clears the others.
    for (auto [cmd, size] : {std::pair{cmdButtonSmall, 0}, std::pair{cmdButtonMedium, 1}, std::pair{cmdButtonLarge, 2},
                             std::pair{cmdButtonExtraLarge, 3}})
        if (QAction* a = Action(cmd)) {
            a->setCheckable(true);
            a->setChecked(m_buttonSize == size);
        }
}

void MainFrame::UpdateTitle()
{
    const std::string title = m_doc.state.title.empty() ? std::string("Untitled") : m_doc.state.title;
    // "[*]" shows while the template has unsaved changes.
    setWindowTitle(QString::fromStdString(title) + "[*] - " + QString(kProgramName));
    // Qt shows the "[*]" mark by this flag and expects the placeholder in the title, so the title
    // is set first.
    setWindowModified(m_doc.IsModified());
}

void MainFrame::RunCommand(int id)
{
    // A command the tree claims ends here, even when the tree had nothing to do for it.
    if (m_tree->HandleCommand(id)) {
        UpdateCommandStates();
        return;
    }
    // Exceptions end here: the event loop must never see one.
    try {
        OnDocumentCommand(id);
    } catch (const std::exception& e) {
        ZLog::LogMessage(ZLog::Error, "Command %d: %s", id, e.what());
    }
    // Reached after a failed command too, since it may have changed part of the document before it
    // failed.
    UpdateCommandStates();
    UpdateTitle();
}

QPrinter& MainFrame::Printer()
{
    // Made at the first use and then kept, so choices from the page setup hold for later prints of
    // this run.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

void MainFrame::Print(int id)
{
    QPrinter& printer = Printer();
    switch (id) {
    // Setup and preview are complete in themselves and return. The Print command asks first, and a
    // direct print goes straight to the output below.
    case cmdPrintSetup: runPageSetup(printer); return;
    case cmdPrintPreview: runPrintPreview(printer); return;
    case cmdPrint:
        if (!runPrintDialog(printer))
            return;
        break;
    default: break;  // direct print: the current printer without a dialog
    }
    // Print to a file: the write guard's, written aside and put in place whole.
    if (const std::string file = printer.outputFileName().toStdString(); !file.empty()) {
        if (!Zel::MayWriteChosenFile(file))
            return;
        std::string error;
        if (!PrintTemplateToFile(m_doc, printer, file, &error))
            Zel::ShowMessage("The template could not be printed.\n\n" + error, "Tamsora",
                             Zel::MB_OK | Zel::MB_ICONERROR);
        // Leaves in either case, so the report is not also sent through the ordinary path below.
        return;
    }
    if (!PrintTemplateReport(m_doc, printer))
        Zel::ShowMessage("The template could not be printed.", "Tamsora", Zel::MB_OK | Zel::MB_ICONERROR);
}

// Carries out the commands the tree did not take. Exceptions may leave this method; RunCommand()
// catches and logs them.
void MainFrame::OnDocumentCommand(int id)
{
    IItemLaunchers& l = *m_launchers;
    auto firstOf = [&](std::int32_t type) { return m_doc.FindItemIndexByType(type); };
    // Changes the flag and lets the tree restore its state from it, which is enough for expanding
    // or folding.
    auto toggle = [&](std::int32_t mask) {
        m_doc.settings.tree.flags = ToggleTreeFlag(m_doc.settings.tree.flags, mask);
        m_doc.UpdateAllViews(hintRestoreSelection);
    };
    // A sort switched off gives the children their record order back: the tree is built again.
    auto toggleSort = [&](std::int32_t mask) {
        m_doc.settings.tree.flags = ToggleTreeFlag(m_doc.settings.tree.flags, mask);
        m_doc.UpdateAllViews(hintRebuildTree);
    };
    switch (id) {
    case cmdFileNew:
        // False means the user kept the present template, so the question has to come before
        // anything is replaced.
        if (m_doc.SaveModified()) {
            // Set ahead of the call, so that it is in place while the new document is made.
            m_doc.state.buildDefaults = 1;
            m_doc.OnNewDocument();
            m_doc.RunFollowUpEditors();
        }
        break;
    case cmdFileOpen: {
        // Open opens: the chosen file is read, never replaced.
        Zel::Controls::FileDialog dialog(true, "db", {},
                                         Zel::Controls::OFN_HIDEREADONLY | Zel::Controls::OFN_FILEMUSTEXIST,
                                         "Template Databases (*.db)|*.db|All Files (*.*)|*|");
        dialog.SetTitle("Open");
        // The order matters: a cancelled dialog leaves the template alone without a question, and
        // changes are dealt with before the chosen file is loaded over them.
        if (dialog.DoModal() == Zel::IDOK && m_doc.SaveModified() && m_doc.OnOpenDocument(dialog.GetPathName())) {
            m_doc.MarkTitleReadOnly();
            m_doc.RunFollowUpEditors();
        }
        break;
    }
    case cmdFileSave: m_doc.Save(); break;
    case cmdFileSaveAs: m_doc.SaveDatabaseAs(); break;
    // Goes through closeEvent(), so leaving by the menu asks the same questions as closing the
    // window.
    case cmdAppExit: close(); break;
    case cmdPrint:
    case cmdPrintDirect:
    case cmdPrintPreview:
    case cmdPrintSetup: Print(id); break;
    case cmdGeneralInformation:
    case cmdEditGeneralContext: l.EditGeneral(); break;
    case cmdEditGeodeticParameters:
        // Outside the geodetic mode the command does nothing.
        if (m_doc.IsGeodeticEditMode())
            l.EditGeodeticConfiguration(kModeEdit, -1);
        break;
    case cmdExportWkt: ExportGeodeticWkt(); break;
    case cmdExportXml: ExportTemplateXml(); break;
    case cmdDriversManual: OpenDocumentation(true); break;
    case cmdHelpIndex:
    case cmdHelpFinder:
    case cmdHelp:
    case cmdContextHelp: {
        QWidget* focus = QApplication::focusWidget();
        // The help follows the widget with the focus if that is in this window; otherwise the
        // frame itself serves as the context.
        OpenHelp(focus && focus->window() == this ? focus : this);
        break;
    }
    case cmdUtcToGps: l.EditUtcToGpsCorrection(kModeEdit, firstOf(typeUTCtoGPSCorrection)); break;
    case cmdDtmHeightLevel: l.EditHeightSettings(kModeEdit, firstOf(typeDtmMode), typeDtmMode); break;
    case cmdMeanWaterLevel: l.EditHeightSettings(kModeEdit, firstOf(typeMslModel), typeMslModel); break;
    case cmdChartDatum: l.EditHeightSettings(kModeEdit, firstOf(typeHeightDatum), typeHeightDatum); break;
    case cmdNewVelocityProfile:
    case cmdNewVelocityProfileContext: l.EditVelocityProfile(kModeNew, -1); break;
    case cmdNewObject:
    case cmdNewObjectContext: l.EditObject(kModeNew, -1); break;
    case cmdNewVariableNode: l.EditNodeItem(typeVariableNode, kModeNew, -1); break;
    case cmdNewFixedNode: l.EditNodeItem(typeFixedNode, kModeNew, -1); break;
    case cmdNewLink:
    case cmdNewLinkContext: l.EditLink(kModeNew, -1); break;
    case cmdIoParameters:
    case cmdIoPorts: {
        auto& commands = Zel::Doc::PortCommands();
        // A true result stands for a change made, so the template is marked as modified and the
        // views are told; false leaves both alone.
        if (id == cmdIoParameters ? commands.RunChangeIoParameters(m_doc) : commands.RunRenumberIoPorts(m_doc)) {
            m_doc.SetModifiedFlag();
            m_doc.UpdateAllViews(hintSelectionChanged);
        }
        break;
    }
    case cmdExpandTree: toggle(kTreeExpandAll); break;
    case cmdSortNodes: toggleSort(kTreeSortNodes); break;
    case cmdSortSystems: toggleSort(kTreeSortSystems); break;
    case cmdSortAuxiliary: toggleSort(kTreeSortAuxiliary); break;
    case cmdToolbarWizards:
    case cmdToolbarTools:
    case cmdToolbarHelp: {
        const int bar = id == cmdToolbarWizards ? kToolbarWizards
                        : id == cmdToolbarTools ? kToolbarTools
                                                : kToolbarHelp;
        if (QToolBar* tb = Toolbar(bar)) {
            // Toggled before the layout is saved, so the stored state holds the new visibility.
            tb->setVisible(!tb->isVisible());
            CZELRegistry settings(kApplicationSection, kProduct, kComponent);
            DockState dock(*this);
            settings.SaveBarState(dock, "BarState");
        }
        break;
    }
    case cmdButtonSmall: SetButtonSize(0); break;
    case cmdButtonMedium: SetButtonSize(1); break;
    case cmdButtonLarge: SetButtonSize(2); break;
    case cmdButtonExtraLarge: SetButtonSize(3); break;
    case cmdAbout:
        // The version the program was built as (the application's), shown once.
        Zel::Controls::ShowAboutBox(QApplication::applicationName(), QString::fromStdString(Zel::ExecutablePath()),
                                    windowIcon(), QApplication::applicationVersion());
        break;
    default: {
        // The callback, if set, gets the chance to run the command; false or no callback leads to
        // the message below.
        if (runToolCommand && runToolCommand(id))
            break;
        const Zel::Controls::CommandEntry* info = FindCommand(id);
        // A command the set does not know is named by its number, such as "Command 1234".
        Zel::Doc::ReportEditorNotAvailable(info ? info->name : FormatString("Command %d", id));
        break;
    }
    }
}

void MainFrame::ExportGeodeticWkt()
{
    // Nothing to write: said before a file is chosen.
    if (!CanExportWkt(m_doc))
        return;
    const std::filesystem::path proposed = DefaultWktExportPath(m_doc);
    Zel::Controls::FileDialog dialog(false, "wkt", proposed.filename().string(),
                                     Zel::Controls::OFN_HIDEREADONLY | Zel::Controls::OFN_OVERWRITEPROMPT,
                                     "WKT Files (*.wkt)|*.wkt|");
    // The proposal is split: the dialog gets the bare file name above and the folder here.
    dialog.ApplyFileKindKeepPath(proposed.parent_path().string(), true);
    dialog.SetTitle(ViewString(kStrWktExportTitle));
    if (dialog.DoModal() == Zel::IDOK)
        ExportWkt(m_doc, dialog.GetPathName());
}

void MainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A small screen, or a large scale factor, gets the window inside its free area.
    if (!event->spontaneous())
        Zel::Controls::KeepWindowInsideScreen(*this);
}

void MainFrame::ExportTemplateXml()
{
    // The export proposes a path and asks back through this function; an empty result tells it
    // that the user cancelled.
    Zel::Views::ExportXml(m_doc, [](const std::string& proposed) -> std::optional<std::string> {
        const std::filesystem::path path(proposed);
        Zel::Controls::FileDialog dialog(false, "xml", path.filename().string(),
                                         Zel::Controls::OFN_HIDEREADONLY | Zel::Controls::OFN_OVERWRITEPROMPT,
                                         "XML Files (*.xml)|*.xml|");
        dialog.ApplyFileKindKeepPath(path.parent_path().string(), true);
        dialog.SetTitle("Export to XML");
        if (dialog.DoModal() != Zel::IDOK)
            return std::nullopt;
        return dialog.GetPathName();
    });
}

void MainFrame::OpenHelp(QWidget* context)
{
    std::vector<std::string> names;
    // Collects names from the inside out, the object name before the class name at each step. For
    // the tree this gives "itemTree", "ItemTreeView", "splitter", "QSplitter" and so on up to the
    // frame.
    for (QWidget* w = context; w; w = w->parentWidget()) {
        if (!w->objectName().isEmpty())
            names.push_back(w->objectName().toStdString());
        std::string className = w->metaObject()->className();
        // Cuts the namespaces off: "Zel::Views::ItemTreeView" becomes "ItemTreeView".
        if (const auto colons = className.rfind("::"); colons != std::string::npos)
            className.erase(0, colons + 2);
        names.push_back(className);
    }
    OpenDocumentation(false, HelpTopicForWindows(names).anchor, context);
}

void MainFrame::OpenDocumentation(bool driversManual, const std::string& anchor, QWidget* owner)
{
    const DocumentLocation where = driversManual ? DriversManualLocation() : HelpLocation();
    // A missing document is reported with its location, and nothing is started.
    if (!where.exists) {
        const std::string text =
            driversManual ? FormatString(ViewString(kStrDriversManualMissing).c_str(), where.location.c_str())
                          : FormatString("Help file %s\nnot found.", where.location.c_str());
        Zel::ShowMessage(text, "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
        return;
    }
    // fromLocalFile() makes a proper address of a plain path, with its separators and special
    // characters, which the other constructor would not do.
    QUrl url = where.isUrl ? QUrl(QString::fromStdString(where.location))
                           : QUrl::fromLocalFile(QString::fromStdString(where.location));
    // Added after the address is made, because a "#" inside a file path would count as part of the
    // name.
    if (!anchor.empty())
        url.setFragment(QString::fromStdString(anchor));
    if (openExternal && openExternal(url))
        return;
    // No browser could be started: a page is shown in the program's own help window,
    // beside the window that asked (usable also while that one is modal).
    if (!owner)
        owner = QApplication::activeModalWidget();
    // The modal dialog is preferred, then the active window, and the frame is the last resort, so
    // the help window has an owner in every case.
    if (!owner)
        owner = QApplication::activeWindow() ? QApplication::activeWindow() : this;
    // The help window is tried for local files alone; other addresses go on to the message.
    if (url.isLocalFile() && Zel::Controls::HelpWindow::Show(url, owner))
        return;
    Zel::ShowMessage("No program to show " + where.location + " could be started.", "Tamsora",
                     Zel::MB_OK | Zel::MB_ICONWARNING);
}

// ---- Project settings broadcast ------------------------------------------------------

void MainFrame::OnProjectSettingsChanged()
{
    setWindowIcon(ItemIcon(typeSurveyParent, 0));
    ApplyIconStyle(ProjectIconStyle());
    // The project may have gained or lost its coordinate system: the geodetic commands follow.
    BuildMenu();
    // After BuildMenu(), since the button shows the geodetic mode that may just have changed.
    UpdateToolbarButtons();
}

int MainFrame::ProjectIconStyle()
{
    // Style 1 holds without project settings and when their file cannot be loaded.
    int style = 1;
    if (m_doc.projectSettings && m_doc.projectSettings->LoadZcnFileChecked())
        style = m_doc.projectSettings->Snapshot().i[kProjectStyleSetting];
    return IconStyleForProjectStyle(style);
}

void MainFrame::ApplyIconStyle(int iconStyle)
{
    m_iconStyle = iconStyle;
    // One picture per command for every style: the toolbars are redrawn with it.
    for (auto& [id, action] : m_actions)
        action->setIcon(CommandIcon(id));
    for (auto& [id, bar] : m_toolbars)
        bar->update();
}

// ---- Settings ------------------------------------------------------------------------

void MainFrame::LoadSettings()
{
    // Opened without a section name: these values lie in the program's own key, apart from the
    // frame's settings read below.
    CZELRegistry programKey(kProduct, kComponent);
    m_programKey = ReadProgramKey(programKey, m_doc.settings);
    m_properties->SetAdvancedUserSupport(m_programKey.advancedUserSupport != 0);
    CZELRegistry settings(kApplicationSection, kProduct, kComponent);
    LoadDocumentSettings(settings, m_doc.settings);
    const int size = ReadToolbarButtonSize(settings);
    // Bars of the stored size have to exist before the layout is restored below, because the
    // restoring works on the bars it finds.
    if (size != m_buttonSize) {
        m_buttonSize = size;
        CreateToolbars();
    }
    UpdateToolbarButtons();
    DockState dock(*this);
    settings.LoadBarState(dock, "BarState");
    std::vector<std::uint8_t> geometry;
    // Without a stored geometry, as at a first start, the window keeps its present size. The
    // geometry comes before the panes, whose widths are worked out from the window's.
    if (settings.Read("Window", geometry)) {
        restoreGeometry(
            QByteArray(reinterpret_cast<const char*>(geometry.data()), static_cast<qsizetype>(geometry.size())));
        // Kept from another screen: it may lie outside this one.
        Zel::Controls::KeepWindowInsideScreen(*this);
    }
    // A width kept is given back as it was (the handle's width is not the panes'); without
    // one the width is shared between the panes.
    std::int32_t pane = 0;
    int handle = m_splitter->handleWidth();
    if (!settings.Read("Pane 0", pane)) {
        pane = width() / 2;
        handle = 0;
    }
    // With a window width of 1000, a stored pane of 300 and a handle of 5, the second pane gets
    // 695. Without a stored value both get 500. The lower limit of 10 keeps either pane from
    // vanishing.
    pane = std::max(pane, 10);
    m_splitter->setSizes({pane, std::max(width() - pane - handle, 10)});
    // The loaded tree flags reach the check marks here: with or without a new menu, BuildMenu()
    // ends in an update of the command states.
    BuildMenu();
    UpdateToolbarButtons();
}

void MainFrame::SaveSettings()
{
    // Opened before the old values are deleted and committed after the last write, so it spans the
    // whole replacement.
    Zel::SettingsBatch batch;
    {
        CZELRegistry settings(kApplicationSection, kProduct, kComponent);
        // The key is emptied first, so values the program no longer writes do not stay behind. The
        // inner block ends the first settings object before a fresh one writes.
        DeleteRegistryKeyTree(HKEY_CURRENT_USER, settings.OpenKey());
    }
    CZELRegistry settings(kApplicationSection, kProduct, kComponent);
    SaveDocumentSettings(settings, m_doc.settings, m_buttonSize);
    DockState dock(*this);
    settings.SaveBarState(dock, "BarState");
    // The left pane's width alone is stored; LoadSettings() works out the other. value(0) gives 0
    // for an empty list instead of reading past it.
    settings.Write("Pane 0", static_cast<std::int32_t>(m_splitter->sizes().value(0)));
    const QByteArray geometry = saveGeometry();
    settings.Write("Window", std::vector<std::uint8_t>(geometry.begin(), geometry.end()));
    batch.Commit();
}

// ---- Closing -------------------------------------------------------------------------

bool MainFrame::AskCloseQuestions()
{
    // False from this method keeps the window open. The document asks its own question when the
    // database variable is set or the template is read-only.
    if (!DatabaseVariableSet() && !m_doc.state.readOnly) {
        // Started without a given database: the frame asks itself, and only about changes.
        // A read-only template's changes can only go elsewhere: the document says so itself.
        if (m_doc.IsModified()) {
            const std::string title = m_doc.state.title.empty() ? std::string("Untitled") : m_doc.state.title;
            const int answer = Zel::ShowMessage(FormatString(ViewString(kStrSaveChanges).c_str(), title.c_str()),
                                                "Tamsora", Zel::MB_YESNOCANCEL | Zel::MB_ICONWARNING);
            if (answer == Zel::IDCANCEL)
                return false;
            // A template with a file is saved to it; a new one goes through Save As.
            if (answer == Zel::IDYES && !m_doc.Save())
                return false;
            // No means the changes are given up, so the flag is cleared and later steps do not
            // take the template for modified.
            if (answer == Zel::IDNO)
                m_doc.SetModifiedFlag(false);
        }
    } else if (!m_doc.SaveModified()) {
        return false;
    }
    // Comes last, after the changes are settled, and can still stop the closing.
    return m_doc.CheckDriverWarnings();
}

void MainFrame::closeEvent(QCloseEvent* event)
{
    // A further close event after a completed one is accepted at once, so the questions, the
    // saving and the closing of the document happen a single time.
    if (m_closing) {
        event->accept();
        return;
    }
    if (!AskCloseQuestions()) {
        // An ignored close event leaves the window open, with nothing saved and the document
        // untouched by the steps below.
        event->ignore();
        return;
    }
    // The settings are read from the document, so they are saved before the document is closed.
    SaveSettings();
    m_doc.OnCloseDocument();
    // Set only now: a refused close must ask its questions again at the next attempt.
    m_closing = true;
    event->accept();
}

}  // namespace Zel::Views
