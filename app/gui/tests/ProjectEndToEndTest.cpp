// The program with and without the suite's project, offscreen: without one the geodesy
// is edited in the program (Edit > Geodetic Configuration, the tree's geodetic items);
// with one the new template takes the project's coordinate system; --project names it.
// And the geoid model the program ships, among the models it offers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTest>
#include <QTreeWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "app/gui/TamsoraApp.h"
#include "app/gui/tests/WalkSupport.h"
#include "controls/wizard/SheetHarness.h"
#include "database/records/GeodeticText.h"
#include "database/records/HdrList.h"
#include "document/TamsoraDoc.h"
#include "foundation/settings/ProjectMetadata.h"
#include "foundation/settings/ProjectSettings.h"
#include "foundation/settings/Registry.h"
#include "geodesy-lib/db/GeodeticRecordParser.h"
#include "geodesy/GeodesyLibraryAdapter.h"
#include "geodetic-editors/wizard/GeodeticWizSheet.h"
#include "heights/geoid/GeoidList.h"
#include "platform/Prompt.h"
#include "tamsora/TestPaths.h"
#include "views/core/Commands.h"
#include "views/qt/ItemTreeView.h"
#include "views/qt/MainFrame.h"

namespace fs = std::filesystem;
using namespace Zel::Views;

namespace {

// Fixture for tests that run the program inside the test process. The prompt and the geodesy
// library are process-wide, so SetUp installs the test's own and TearDown takes them out again. A
// TamsoraApp is a local of the test body and is therefore destroyed before TearDown runs, while
// both are still in place.
class ProjectEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("Database");
        // A value inherited from the shell would give the test without a project a project after
        // all.
        unsetenv("ZEL_PROJECT_SETTINGS_FILE");
        prompt = std::make_shared<Zel::ScriptedPrompt>();
        // Installed before a program starts, so that its questions are answered from the script
        // and can be read back by the test.
        Zel::SetPrompt(prompt);
        // The process id keeps test processes that run side by side apart. Tests in one process
        // share the name, which works because TearDown removes the folder after each.
        folder = fs::temp_directory_path() / ("tamsora-project-e2e-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        previousLibrary = SetGeodesyLibrary(std::make_shared<CGeodesyLibraryAdapter>());
    }
    void TearDown() override
    {
        // Put back even when an ASSERT left the test early, since TearDown still runs then.
        SetGeodesyLibrary(previousLibrary);
        unsetenv("ZEL_PROJECT_SETTINGS_FILE");
        Zel::SetPrompt(nullptr);
        std::error_code ec;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        fs::remove_all(folder, ec);
    }

    static Zel::Doc::DocumentHost Host()
    {
        Zel::Doc::DocumentHost host;
        host.driverCataloguePath =
            std::string(TAMSORA_TEST_DATA_DIR) + "/drivers/catalogue/public/Drivers/drivers.io.json";
        return host;
    }

    // Starts the program on a new template; the object wizard that follows is cancelled.
    static bool Start(Zel::App::TamsoraApp& app)
    {
        // Must exist before InitInstance, because the wizard opens and has to be answered while
        // that call is still running. The empty name in the call asks for a new template.
        Zel::Controls::ScriptedSheetRun followUp([](Zel::Controls::SheetHarness& h) { h.cancel(); });
        return app.InitInstance("", Host());
    }

    // The set-up of WGS 84 / UTM zone 31N as the geodesy library writes it.
    static std::string Utm31Text()
    {
        // One record id can hold several images. Each becomes an entry of its own under that id,
        // in the order the records give them, and the whole list is then exported as one text.
        CHdrList header;
        for (const auto& [id, images] : Zel::TestSupport::Utm31GeodeticRecords().to_records())
            for (const auto& image : images)
                header.AddEntry(id, static_cast<std::int32_t>(image.size()), image.data());
        std::string text;
        ExportGeodeticText(header, text);
        return text;
    }

    // A project folder with its settings file and coordinate system; returns the settings file.
    std::string MakeProject(const std::string& crs)
    {
        // The folder and the .zcn file share the name "Harbour", which the test expects back as
        // the project's name.
        const fs::path project = folder / "Harbour";
        fs::create_directories(project / "Database");
        const std::string zcn = (project / "Harbour.zcn").string();
        CProjectSettings settings(0, 0);
        // A bare file name is stored. The test expects it resolved to Harbour/Database/survey1.db
        // below the test folder, hence the Database folder made above.
        settings.SetCurrentDatabaseName("survey1.db");
        settings.Store(zcn);
        // The coordinate system lives in a second file beside the .zcn, so both must be written
        // before a program starts on the project.
        ProjectMetadata metadata(project / "zel.project");
        metadata.SetCrsWkt(crs);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning a string cannot do.
        EXPECT_TRUE(metadata.Save());
        return zcn;
    }

    // The texts of the Edit menu as the user sees it.
    static QStringList EditMenu(MainFrame& frame)
    {
        // The texts keep their "&" mnemonic marks, so callers must search with them. A missing
        // menu gives an empty list, so a check that an entry is absent proves something only
        // beside one that another entry is present.
        QStringList texts;
        if (auto* edit = frame.menuBar()->findChild<QMenu*>("menuEdit"))
            for (QAction* a : edit->actions())
                texts << a->text();
        return texts;
    }

    // Searches at every depth and takes the first exact match; null when there is none, which the
    // caller must check.
    static QTreeWidgetItem* Find(QTreeWidget& tree, const QString& text)
    {
        const auto found = tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }

    std::shared_ptr<Zel::ScriptedPrompt> prompt;
    std::shared_ptr<IGeodesyLibrary> previousLibrary;
    fs::path folder;
};

}  // namespace

// Opens the geodetic wizard in three ways, by double-click, Enter and menu command. The Enter step
// relies on the item that the mouse step left current.
TEST_F(ProjectEndToEnd, WithoutAProjectTheGeodeticWizardSetsTheGeodesyUp)
{
    Zel::App::TamsoraApp app;
    ASSERT_TRUE(Start(app));
    MainFrame& frame = app.Frame();
    EXPECT_TRUE(app.Document().IsGeodeticEditMode());
    EXPECT_TRUE(EditMenu(frame).contains("&Geodetic Configuration...")) << EditMenu(frame).join("|").toStdString();
    // Brings the actions up to date before their enabled state is read.
    frame.UpdateCommandStates();
    ASSERT_NE(frame.Action(cmdGeodeticConfiguration), nullptr);
    EXPECT_TRUE(frame.Action(cmdGeodeticConfiguration)->isEnabled());

    // A double-click on the datums opens the geodetic wizard.
    ItemTreeView& tree = frame.Tree();
    QTreeWidgetItem* datums = Find(tree, "Datums");
    ASSERT_NE(datums, nullptr);
    // An item below a collapsed parent has no visible rectangle, so each ancestor is expanded and
    // the item scrolled into view before its position is asked for.
    for (QTreeWidgetItem* p = datums->parent(); p; p = p->parent())
        p->setExpanded(true);
    tree.scrollToItem(datums);
    bool geodeticWizard = false;
    {
        Zel::Controls::ScriptedSheetRun wizard([&](Zel::Controls::SheetHarness& h) {
            // The cast tells the geodetic wizard from other sheets. The answer is kept in a
            // variable because the sheet is gone by the time it is checked.
            geodeticWizard = dynamic_cast<Zel::GeodeticEditors::GeodeticWizSheet*>(&h.sheet()) != nullptr;
            h.cancel();
        });
        const QPoint at = tree.visualItemRect(datums).center();
        // Mouse events of an item view go to its viewport, and visualItemRect gives viewport
        // coordinates. The single click also makes the item current.
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, at);
        EXPECT_TRUE(wizard.ran());
    }
    EXPECT_TRUE(geodeticWizard);

    // Enter on the selected item opens it as the double-click does.
    {
        Zel::Controls::ScriptedSheetRun wizard([](Zel::Controls::SheetHarness& h) { h.cancel(); });
        tree.setFocus();
        QTest::keyClick(&tree, Qt::Key_Return);
        // The sheet's type is not checked again here; that a sheet opened is the whole test of the
        // key.
        EXPECT_TRUE(wizard.ran());
    }

    // The menu's entry opens it too.
    {
        Zel::Controls::ScriptedSheetRun wizard([](Zel::Controls::SheetHarness& h) { h.cancel(); });
        frame.RunCommand(cmdGeodeticConfiguration);
        EXPECT_TRUE(wizard.ran());
    }
    // Queued before the close, because the question is asked while close() is running.
    prompt->Push(Zel::IDNO);
    frame.close();
}

TEST_F(ProjectEndToEnd, ANewTemplateOfAProjectTakesItsCoordinateSystem)
{
    const std::string crs = Utm31Text();
    // An empty text would let the comparison with settingsText below pass without a coordinate
    // system having come from the project.
    ASSERT_NE(crs.find("Transverse"), std::string::npos) << crs;
    // Must be set before the program starts. setenv copies the text, so the temporary string may
    // end with this statement.
    setenv("ZEL_PROJECT_SETTINGS_FILE", MakeProject(crs).c_str(), 1);
    Zel::App::TamsoraApp app;
    ASSERT_TRUE(Start(app)) << prompt->Questions().size();
    CTamsoraDoc& doc = app.Document();
    EXPECT_FALSE(doc.IsGeodeticEditMode());
    // The text must arrive unchanged, character for character, not merely describe the same
    // system.
    EXPECT_EQ(doc.geodesyState.settingsText, crs);
    EXPECT_EQ(doc.Host().project->Name(), "Harbour");
    EXPECT_EQ(doc.Host().project->CurrentDatabasePath(), (folder / "Harbour" / "Database" / "survey1.db").string());
    // The project's geodesy is set up: the commands that need it are there.
    EXPECT_TRUE(doc.geodesyState.valid);
    MainFrame& frame = app.Frame();
    frame.UpdateCommandStates();
    EXPECT_TRUE(frame.Action(cmdNewObject)->isEnabled());
    // The geodesy is the project's: the Edit menu offers the height settings, not the wizard.
    const QStringList edit = EditMenu(frame);
    // The two checks belong together: the second shows that the menu was found, without which the
    // first would pass on an empty list.
    EXPECT_FALSE(edit.contains("&Geodetic Configuration...")) << edit.join("|").toStdString();
    EXPECT_TRUE(edit.contains("&Advanced Settings")) << edit.join("|").toStdString();
    prompt->Push(Zel::IDNO);
    frame.close();
}

// Checks the switch first by calling the parsing functions directly, then by starting the real
// executable on a good, an absent and a damaged project.
TEST_F(ProjectEndToEnd, TheProgramTakesItsProjectFromTheCommandLine)
{
    // The template is the file that is not the project's.
    const struct {
        std::vector<const char*> args;
        const char* project;
        const char* database;
        bool error;
    } cases[] = {
        {{"tamsora"}, "", "", false},
        {{"tamsora", "--project", "p.zcn"}, "p.zcn", "", false},
        {{"tamsora", "--project", "p.zcn", "a.db"}, "p.zcn", "a.db", false},
        {{"tamsora", "a.db", "--project=p.zcn"}, "p.zcn", "a.db", false},
        {{"tamsora", "--project"}, "", "", true},
        {{"tamsora", "--project="}, "", "", true},
    };
    // The array has no closing null pointer, so the functions under test must stop at argc. For
    // "a.db --project=p.zcn" argc is 3, the project file is p.zcn and the template a.db.
    for (const auto& c : cases) {
        std::vector<char*> argv;
        for (const char* a : c.args)
            argv.push_back(const_cast<char*>(a));
        const int argc = static_cast<int>(argv.size());
        const auto project = Zel::App::ParseProjectSwitch(argc, argv.data());
        EXPECT_EQ(project.file, c.project) << argc;
        EXPECT_EQ(!project.error.empty(), c.error) << argc;
        // The value after the switch must not be taken for a template: "--project p.zcn" alone
        // gives an empty name, and with "a.db" behind it gives a.db.
        EXPECT_EQ(Zel::App::StartupDatabase(argc, argv.data(), nullptr), c.database) << argc;
    }

    // The real program starts on the project and quits; a project that is not there or cannot be
    // read is said, and the program starts all the same.
    const std::string zcn = MakeProject(Utm31Text());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child needs no display and ends by itself; without the second variable it would stay
    // open until the wait below runs out.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TAMSORA_QUIT_AFTER_START", "1");
    const std::string damaged = (folder / "damaged.zcn").string();
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the program reads it.
    std::ofstream(damaged) << "not a project";
    for (const auto& [file, code] :
         {std::pair{zcn, 0}, std::pair{(folder / "none.zcn").string(), 0}, std::pair{damaged, 0}}) {
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(TAMSORA_EXECUTABLE, {"--project", QString::fromStdString(file)});
        // Fatal, because exit status and code mean nothing for a program that has not finished.
        ASSERT_TRUE(program.waitForFinished(60000)) << file;
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << file;
        const std::string said = program.readAllStandardError().toStdString();
        EXPECT_EQ(program.exitCode(), code) << file << said;
        // Compares two truths: the message must be there for the absent and the damaged file and
        // must not be there for the good one.
        EXPECT_EQ(said.find("tamsora: The project settings file") != std::string::npos, file != zcn) << said;
    }
}

TEST_F(ProjectEndToEnd, TheShippedGeoidModelIsAmongTheGeoidModels)
{
    // The program's own data beside it holds the EGM96 model: its catalogue entry and grid.
    StartGeodesyLibrary();
    GeoidComboEntries models;
    FillGeoidModelCombo(&models, 0, -1, true, false);
    StopGeodesyLibrary();
    std::string texts;
    bool listed = false;
    for (const auto& entry : models) {
        texts += entry.text + "|";
        // Number and text must match on the same entry; two different entries that each match one
        // of them do not count.
        listed = listed || (entry.data == 96 && entry.text == "egm96_15 (Global)");
    }
    EXPECT_TRUE(listed) << texts;
}

// Needs no fixture, as no program object is made in this process. The wording is checked on the
// function, the exit codes on the real executable.
TEST(CommandLine, UnknownOptionsAndASecondTemplateAreRefusedAndHelpIsPrinted)
{
    const struct {
        std::vector<const char*> args;
        const char* problem;  // the start of what is said; "" for none
    } cases[] = {
        {{"tamsora"}, ""},
        {{"tamsora", "a.db", "--project", "p.zcn", "--startup-timing"}, ""},
        {{"tamsora", "--print-to", "a.db", "out.pdf"}, ""},
        {{"tamsora", "--frobnicate"}, "The option --frobnicate is not known"},
        {{"tamsora", "a.db", "-x"}, "The option -x is not known"},
        {{"tamsora", "a.db", "b.db"}, "Only one template is opened: \"a.db\" and \"b.db\" were given."},
        {{"tamsora", "a.db", "--print", "b.db"}, "Only one template is opened: \"a.db\" and \"b.db\" were given."},
    };
    // Two names are not refused as such: after --print-to the second is the output file, whereas
    // "a.db --print b.db" names two templates.
    for (const auto& c : cases) {
        std::vector<char*> argv;
        for (const char* a : c.args)
            argv.push_back(const_cast<char*>(a));
        const std::string problem = Zel::App::CommandLineProblem(static_cast<int>(argv.size()), argv.data());
        // A prefix test. An empty expectation is a prefix of any text, so the next line is what
        // demands that accepted command lines give no problem at all.
        EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << problem;
        EXPECT_EQ(problem.empty(), *c.problem == '\0') << problem;
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TAMSORA_QUIT_AFTER_START", "1");
    // Help ends with code 0, a refused command line with code 2.
    for (const auto& [args, code, said] :
         {std::tuple{QStringList{"--help"}, 0, "Usage: tamsora"}, std::tuple{QStringList{"--nope"}, 2, "--nope"},
          std::tuple{QStringList{"a.db", "b.db"}, 2, "Only one template"}}) {
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(TAMSORA_EXECUTABLE, args);
        ASSERT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(program.exitCode(), code) << args.join(" ").toStdString();
        // Both streams are joined, so the test does not depend on which of them carries the text.
        const std::string out =
            program.readAllStandardOutput().toStdString() + program.readAllStandardError().toStdString();
        EXPECT_NE(out.find(said), std::string::npos) << out;
    }
}
