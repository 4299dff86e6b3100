#include "app/gui/TamsoraApp.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <span>
#include <sstream>
#include <string_view>

#include <unistd.h>

#include "controls/common/FileDialog.h"
#include "controls/common/Mnemonics.h"
#include "controls/common/ScreenFit.h"
#include "document/SettingsFileProject.h"
#include "document/TamsoraDoc.h"
#include "foundation/settings/ProjectSettings.h"
#include "foundation/settings/Registry.h"
#include "foundation/text/Log.h"
#include "geodesy/GeodesyLibraryAdapter.h"
#include "platform/Folders.h"
#include "platform/PathStatus.h"
#include "geodesy-lib/definitions/wkt/EpsgDatasetResource.h"
#include "platform/DataFileProblems.h"
#include "platform/Prompt.h"
#include "platform/SettingsStore.h"
#include "app/gui/FirstPaintWatch.h"
#include "app/gui/GeoidCatalogues.h"
#include "app/gui/ProgramItemEditors.h"
#include "app/gui/StartupWarmUp.h"
#include "geodetic-editors/tools/GeodeticToolCommands.h"
#include "geodetic-editors/tools/HeightWizard.h"
#include "geodetic-editors/tools/SmallToolDialogs.h"
#include "object-editors/DredgeStatusDialog.h"
#include "system-editors/dredging/SystemPageParamDredgeMain.h"
#include "system-editors/items/PortDialogs.h"
#include "system-editors/sheet/QtSystemEditors.h"
#include "system-editors/sheet/SystemPageDialogs.h"
#include "geodetic-editors/wizard/QtGeodeticEditors.h"
#include "survey-editors/GeneralSheet.h"
#include "tamsora/Version.h"
#include "views/qt/DriverWarningDialog.h"
#include "views/qt/MainFrame.h"
#include "views/qt/OpenProgress.h"
#include "views/qt/QtFileChooser.h"
#include "views/qt/QtPrompt.h"
#include "views/qt/ReportPrinter.h"

namespace Zel::App {

namespace {

// The geodetic wizard and the height wizard behind the document's one launcher.
class ProgramGeodeticEditors final : public Zel::Doc::IGeodeticEditors {
public:
    // `advancedUser`: the program setting "Advanced User Support" as the main frame read it.
    explicit ProgramGeodeticEditors(std::function<bool()> advancedUser) : m_wizard(std::move(advancedUser)) {}
    Zel::Doc::GeodeticEditorEnd RunGeodeticWizard(const EditorContext& context,
                                                  Zel::Doc::GeodeticWizardResult& result) override
    {
        return m_wizard.RunGeodeticWizard(context, result);
    }
    Zel::Doc::GeodeticEditorEnd RunHeightWizard(const EditorContext& context, std::int32_t firstPageItemType,
                                                std::unique_ptr<CItemData>& heightDatum) override
    {
        return m_heights.RunHeightWizard(context, firstPageItemType, heightDatum);
    }

private:
    Zel::GeodeticEditors::QtGeodeticEditors m_wizard;
    Zel::GeodeticTools::QtHeightWizard m_heights;
};

// The system pages' dialogs with the geodetic tools' height model line database.
class ProgramSystemPageDialogs final : public Zel::SystemEditors::ISystemPageDialogs {
public:
    std::optional<std::string> ChooseHeightModelFile(QWidget* parent, const std::string& currentFile,
                                                     const std::string& extension, const std::string& folder) override
    {
        return Zel::GeodeticTools::ChooseLineDatabaseFile(currentFile, extension, folder, parent);
    }
};

constexpr std::int32_t kEditorProduct = 2;
constexpr std::string_view kProjectSwitch = "--project";
constexpr std::string_view kStartupTimingSwitch = "--startup-timing";
constexpr std::int32_t kCoreComponent = 1;

// The log: level 2, console echo only (no file), message boxes unless suppressed.
void StartLog(const char* argv0)
{
    std::string program = Zel::ExecutablePath();
    if (program.empty() && argv0)
        program = argv0;
    const std::string logName = std::filesystem::path(program).stem().string() + ".log";
    ZLog::Init(2, ZLog::kOutputConsole, ZLog::kConsole, logName.c_str(), false, 0, true, true);
    std::int32_t suppress = 0;
    CZELRegistry settings(kEditorProduct, kCoreComponent);
    settings.ReadOrDefault("Suppress Message Boxes", suppress, 0);
    ZLog::EnableMessageBoxes(suppress == 0);
}

// The answers when nobody is there: decline every question, acknowledge every message.
class DecliningPrompt : public Zel::IPrompt {
public:
    int Show(const std::string& text, const std::string& caption, unsigned style) override
    {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        switch (style & Zel::MB_TYPEMASK) {
        case Zel::MB_YESNO:
        case Zel::MB_YESNOCANCEL: return Zel::IDNO;
        case Zel::MB_OKCANCEL:
        case Zel::MB_RETRYCANCEL: return Zel::IDCANCEL;
        case Zel::MB_ABORTRETRYIGNORE: return Zel::IDIGNORE;
        default: return Zel::IDOK;
        }
    }
};

// The dialogs when nobody is there: every modal dialog that opens (a warning the template
// raises, an editor) is named on the error stream and closed as its Cancel or No button would.
class DialogDecliner final : public QObject {
public:
    DialogDecliner() { qApp->installEventFilter(this); }
    ~DialogDecliner() override { qApp->removeEventFilter(this); }
    DialogDecliner(const DialogDecliner&) = delete;
    DialogDecliner& operator=(const DialogDecliner&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || (!dialog->isModal() && !dialog->testAttribute(Qt::WA_ShowModal)))
            return false;
        std::fprintf(stderr, "tamsora: dialog \"%s\" (%s) closed: nobody is there to answer it\n",
                     dialog->windowTitle().toLocal8Bit().constData(), dialog->objectName().toLocal8Bit().constData());
        // Once its event loop runs: done() before exec() has started would be undone by it.
        QTimer::singleShot(0, dialog, [dialog] { dialog->done(QDialog::Rejected); });
        return false;
    }
};

// The geodesy library for the program's lifetime; its records and WKT serve the templates.
class GeodesyLibraryScope {
public:
    GeodesyLibraryScope()
    {
        try {
            StartGeodesyLibrary();
        } catch (const std::exception& e) {
            ZLog::LogMessage(ZLog::Error, "The geodesy library could not be started: %s", e.what());
        }
        InstallGeodesyLibraryAdapter();
    }
    ~GeodesyLibraryScope() { StopGeodesyLibrary(); }
    GeodesyLibraryScope(const GeodesyLibraryScope&) = delete;
    GeodesyLibraryScope& operator=(const GeodesyLibraryScope&) = delete;
};

}  // namespace

bool HasStartupTimingSwitch(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (argv[i] && argv[i] == kStartupTimingSwitch)
            return true;
    return false;
}

PrintRequest ParsePrintSwitches(int argc, char** argv)
{
    PrintRequest request;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i] ? argv[i] : "";
        const bool toDefault = arg == "/p" || arg == "-p" || arg == "--print";
        const bool toNamed = arg == "/pt" || arg == "-pt" || arg == "--print-to";
        if (!toDefault && !toNamed)
            continue;
        request.print = true;
        const int needed = toNamed ? 2 : 1;
        if (i + needed >= argc) {
            request.error = "The switch " + arg + (toNamed ? " needs a template and a printer." : " needs a template.");
            return request;
        }
        request.database = argv[i + 1];
        if (toNamed)
            request.printer = argv[i + 2];
        return request;
    }
    return request;
}

ProjectRequest ParseProjectSwitch(int argc, char** argv)
{
    ProjectRequest request;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i] ? argv[i] : "";
        if (arg == kProjectSwitch) {
            if (i + 1 >= argc || !argv[i + 1] || !argv[i + 1][0])
                request.error = "The switch --project needs a project settings file.";
            else
                request.file = argv[i + 1];
            return request;
        }
        if (arg.starts_with(std::string(kProjectSwitch) + "=")) {
            request.file = arg.substr(kProjectSwitch.size() + 1);
            if (request.file.empty())
                request.error = "The switch --project needs a project settings file.";
            return request;
        }
    }
    return request;
}

std::string UsageText()
{
    return "Usage: tamsora [options] [template.db]\n"
           "Opens the template given, else the one named by the variable Database, else a new template.\n\n"
           "Options:\n"
           "  --project <file>, --project=<file>  use that project settings file as the project\n"
           "  --print <template>, -p, /p          print the template on the default printer and end\n"
           "  --print-to <template> <printer>, -pt, /pt\n"
           "                                      print it on the printer named, or into a file ending in .pdf\n"
           "  --startup-timing                    say how long the start took once the window is painted\n"
           "  --help, -h                          show this text\n";
}

bool WantsHelp(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i] ? argv[i] : "";
        if (arg == "--help" || arg == "-h" || arg == "/?")
            return true;
    }
    return false;
}

std::string CommandLineProblem(int argc, char** argv)
{
    std::string file;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i] ? argv[i] : "";
        int takes = 0;
        if (arg == kProjectSwitch)
            takes = 1;
        else if (arg == "/p" || arg == "-p" || arg == "--print")
            takes = 1;
        else if (arg == "/pt" || arg == "-pt" || arg == "--print-to")
            takes = 2;
        else if (arg.starts_with(std::string(kProjectSwitch) + "=") || arg == kStartupTimingSwitch)
            continue;
        else if (arg.size() > 1 && arg[0] == '-')
            return "The option " + arg + " is not known (tamsora --help lists the options).";
        else if (!arg.empty() && file.empty())
            file = arg;
        else if (!arg.empty())
            return "Only one template is opened: \"" + file + "\" and \"" + arg + "\" were given.";
        // A print switch's template is the one file.
        if (takes > 0 && arg != kProjectSwitch && i + 1 < argc && argv[i + 1]) {
            if (!file.empty())
                return "Only one template is opened: \"" + file + "\" and \"" + argv[i + 1] + "\" were given.";
            file = argv[i + 1];
        }
        i += takes;
    }
    return {};
}

std::string StartupDatabase(int argc, char** argv, const char* databaseVariable)
{
    for (int i = 1; i < argc; ++i) {
        if (argv[i] && argv[i] == kProjectSwitch) {
            ++i;  // the project's file
            continue;
        }
        if (argv[i] && argv[i][0] && argv[i][0] != '-')
            return argv[i];
    }
    return databaseVariable ? databaseVariable : "";
}

TamsoraApp::TamsoraApp() = default;

bool TamsoraApp::Opening() const { return m_doc && m_doc->IsOpening(); }
TamsoraApp::~TamsoraApp()
{
    m_frame.reset();
    m_doc.reset();
}

bool TamsoraApp::InitInstance(const std::string& database, Zel::Doc::DocumentHost host, bool interactive)
{
    // Labels show their mnemonics, in every window the program opens; About shows the build's version.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        Zel::Controls::InstallMnemonicFilter(*app);
        // Every dialog opens inside the screen's available area.
        Zel::Controls::InstallDialogScreenFit(*app);
    }
    QCoreApplication::setApplicationVersion(TAMSORA_VERSION_STRING);
    // The boxes of the editors' checks carry the program's name, as the document's do, not the file's.
    ZLog::SetApplicationName(TAMSORA_PRODUCT_NAME);
    // Settings that cannot be written are said once per file, after the write that failed.
    Zel::g_settingsWriteProblem = [](const std::string& text) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [text] {
                Zel::ShowMessage("The settings cannot be saved: " + text +
                                     ".\n\nWhat is changed in this session is not kept for the next start.",
                                 "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
            },
            Qt::QueuedConnection);
    };
    // Damaged or missing data files are said once each, after what was doing the reading.
    Zel::g_dataFileProblem = [](const std::string& text) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [text] { Zel::ShowMessage(text, "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING); }, Qt::QueuedConnection);
    };
    // A slow open shows its progress over the main window.
    if (interactive) {
        m_progress = std::dynamic_pointer_cast<Zel::Views::OpenProgress>(host.progress);
        if (!host.progress)
            host.progress = m_progress = std::make_shared<Zel::Views::OpenProgress>();
    }
    host.files = std::make_shared<Zel::Views::QtFileChooser>();
    host.driverWarnings = std::make_shared<Zel::Views::QtDriverWarnings>();
    if (!host.systemEditors)
        host.systemEditors = std::make_shared<Zel::SystemEditors::QtSystemEditors>();
    if (!host.geodeticEditors)
        host.geodeticEditors = std::make_shared<ProgramGeodeticEditors>(
            [this] { return m_frame && m_frame->ProgramKey().advancedUserSupport != 0; });
    if (!host.itemEditors)
        host.itemEditors = std::make_shared<Zel::App::ProgramItemEditors>();
    Zel::Doc::SetPortCommands(std::make_shared<Zel::SystemEditors::QtPortCommands>());
    Zel::SystemEditors::SetSystemPageDialogs(std::make_shared<ProgramSystemPageDialogs>());
    // The dredging page's "Translation..." runs the program's status translation dialog.
    Zel::SystemEditors::SetStatusTranslationEditor([](QWidget* parent, std::span<std::uint8_t> record, bool eventing) {
        Zel::ObjectEditors::DredgeStatusDialog dialog(record, eventing, parent);
        if (dialog.exec() != QDialog::Accepted || dialog.record().size() != record.size())
            return false;
        std::copy(dialog.record().begin(), dialog.record().end(), record.begin());
        return true;
    });
    // The current project's settings, reloaded whenever the suite announces a change; without
    // a project they name nothing and the template's geodesy is edited here.
    auto project = std::make_shared<CProjectSettings>(1, 0);
    if (!host.project)
        host.project = std::make_shared<Zel::Doc::SettingsFileProject>(project);
    m_doc = std::make_unique<CTamsoraDoc>(host);
    m_doc->projectSettings = std::move(project);
    // The geoid model list answers the document's model lists and texts and the geodesy's model files and SDs.
    Zel::App::InstallGeoidCatalogues(*m_doc);
    // The EPSG dataset is read once the window is up, so that a dataset that is missing or
    // cannot be used is said at the start and not first in the middle of an editor.
    if (interactive && !m_afterFirstPaint)
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { Zel::geo2::default_epsg_dataset(); }, Qt::QueuedConnection);
    m_frame = std::make_unique<Zel::Views::MainFrame>(*m_doc);
    if (m_progress)
        m_progress->SetParent(m_frame.get());
    m_frame->runToolCommand = [this](int id) {
        return Zel::GeodeticTools::RunGeodeticToolCommand(*m_doc, id, m_frame->ProgramKey().advancedUserSupport != 0,
                                                          m_frame.get());
    };
    // Settings first, so that the template's own values win over them.
    m_frame->LoadSettings();
    if (interactive)
        m_frame->show();

    if (database.empty()) {
        m_doc->state.buildDefaults = 1;
        if (!m_doc->OnNewDocument())
            return false;
    } else {
        // A path whose status cannot be read is a message naming the path and the reason.
        const Zel::PathStatus status = Zel::StatPath(database);
        std::string problem;
        if (status.kind == Zel::PathKind::missing)
            problem = "The database \"" + database + "\" does not exist.";
        else if (status.kind == Zel::PathKind::unreadable)
            problem = Zel::PathProblemText("database", database, status.reason);
        if (!problem.empty()) {
            Zel::ShowMessage(problem, "Tamsora", Zel::MB_OK | Zel::MB_ICONERROR);
            return false;
        }
        if (!m_doc->OnOpenDocument(database))
            return false;
        m_doc->MarkTitleReadOnly();
    }
    m_frame->BuildMenu();
    m_frame->UpdateToolbarButtons();
    m_frame->UpdateTitle();
    if (interactive && m_afterFirstPaint) {
        // Once the paint is done and what it queued (the start timing's report) has run.
        m_firstPaint = std::make_unique<FirstPaintWatch>(
            false, [this] { QTimer::singleShot(0, m_frame.get(), [this] { StartWork(); }); },
            [this] { return Opening(); });
    } else if (interactive) {
        m_doc->RunFollowUpEditors();
    }
    m_frame->UpdateCommandStates();
    return true;
}

void TamsoraApp::StartWork()
{
    Zel::geo2::default_epsg_dataset();
    // A window closed at its first paint (a start only to come up) raises no editor.
    if (!m_frame->isVisible())
        return;
    m_doc->RunFollowUpEditors();
    m_frame->UpdateCommandStates();
}

namespace {

// Prints the template of the print switches and returns the exit code.
int RunPrint(const PrintRequest& request)
{
    if (!request.error.empty()) {
        std::fprintf(stderr, "tamsora: %s\n", request.error.c_str());
        return 2;
    }
    Zel::SetPrompt(std::make_shared<DecliningPrompt>());
    int code = 1;
    {
        TamsoraApp tamsora;
        if (tamsora.InitInstance(request.database, {}, false)) {
            std::string error;
            if (Zel::Views::PrintTemplateTo(tamsora.Document(), request.printer, &error))
                code = 0;
            else
                std::fprintf(stderr, "tamsora: %s\n", error.c_str());
        } else {
            std::fprintf(stderr, "tamsora: the template \"%s\" could not be opened.\n", request.database.c_str());
        }
    }
    Zel::SetPrompt(nullptr);
    return code;
}

// Makes the project of the switch the project of this process (and of the programs it
// starts); the text of the problem when it cannot.
std::string UseProject(const ProjectRequest& project)
{
    if (!project.error.empty() || project.file.empty())
        return project.error;
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::absolute(project.file, ec).lexically_normal();
    if (ec || !std::filesystem::is_regular_file(file, ec))
        return "The project settings file \"" + project.file + "\" does not exist.";
    try {
        CProjectSettings(0, 0).Load(file.c_str());
    } catch (const std::exception& e) {
        return "The project settings file \"" + project.file + "\" cannot be read: " + e.what();
    }
    setenv("ZEL_PROJECT_SETTINGS_FILE", file.c_str(), 1);
    return {};
}

}  // namespace

int RunTamsora(int argc, char** argv)
{
    if (WantsHelp(argc, argv)) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    const PrintRequest print = ParsePrintSwitches(argc, argv);
    // Before anything reads the project: the geodesy library takes its folders at start.
    const std::string projectProblem = UseProject(ParseProjectSwitch(argc, argv));
    // Printing needs no display: without one Qt draws offscreen.
    if (print.print && !std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // What the first paint waits for, begun on threads of its own; the plug-ins end before the application.
    StartupWarmUp fonts(ReadFontConfiguration);
    QApplication app(argc, argv);
    StartupWarmUp imagePlugins(LoadImagePlugins);
    QApplication::setApplicationName(TAMSORA_PRODUCT_NAME);
    // Numbers are written with a point whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    StartLog(argc > 0 ? argv[0] : nullptr);
    ZLog::LogMessage(ZLog::Info, "%s %s started", TAMSORA_PRODUCT_NAME, TAMSORA_VERSION_STRING);
    // Started only to come up and close again: nobody is there to answer.
    const char* quit = std::getenv("TAMSORA_QUIT_AFTER_START");
    const bool quitAtOnce = quit && *quit;
    // Said after the toolkit took its own options out of the arguments.
    if (const std::string problem = CommandLineProblem(argc, argv); !problem.empty()) {
        std::fprintf(stderr, "tamsora: %s\n", problem.c_str());
        if (!print.print && !quitAtOnce)
            Zel::Views::QtPrompt().Show(problem, "Tamsora", Zel::MB_OK | Zel::MB_ICONERROR);
        return 2;
    }
    // A project that cannot be used is said; the template given still opens, on the suite's project.
    if (!projectProblem.empty()) {
        std::fprintf(stderr, "tamsora: %s\n", projectProblem.c_str());
        if (!print.print && !quitAtOnce)
            Zel::Views::QtPrompt().Show(projectProblem + "\n\nThe program goes on with the suite's current project.",
                                        "Tamsora", Zel::MB_OK | Zel::MB_ICONWARNING);
    }
    const GeodesyLibraryScope geodesy;
    if (print.print)
        return RunPrint(print);
    std::optional<DialogDecliner> declineDialogs;
    if (quitAtOnce) {
        Zel::SetPrompt(std::make_shared<DecliningPrompt>());
        declineDialogs.emplace();
    } else {
        Zel::SetPrompt(std::make_shared<Zel::Views::QtPrompt>());
    }
    // Files and folders are chosen in dialogs; with nobody there every choice is cancelled.
    if (!quitAtOnce)
        Zel::Controls::SetFileChooser(std::make_shared<Zel::Controls::QtFileChooser>());

    int code = 1;
    {
        TamsoraApp tamsora;
        Zel::Doc::DocumentHost host;
        if (quitAtOnce)
            host.itemEditors = std::make_shared<Zel::App::ProgramItemEditors>(true);
        // Started only to come up: the window closes once it has been painted.
        std::function<void()> afterPaint;
        if (quitAtOnce)
            afterPaint = [&tamsora] { tamsora.Frame().close(); };
        std::optional<FirstPaintWatch> watch;
        if (quitAtOnce || HasStartupTimingSwitch(argc, argv))
            watch.emplace(HasStartupTimingSwitch(argc, argv), std::move(afterPaint),
                          [&tamsora] { return tamsora.Opening(); });
        tamsora.StartWorkAfterFirstPaint();
        fonts.Wait();
        imagePlugins.Wait();
        if (tamsora.InitInstance(StartupDatabase(argc, argv, std::getenv("Database")), host))
            code = QApplication::exec();
    }
    Zel::Controls::SetFileChooser(nullptr);
    Zel::SetPrompt(nullptr);
    return code;
}

}  // namespace Zel::App
