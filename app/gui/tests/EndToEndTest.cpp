// The program end to end, offscreen: start-up on a new default template and on
// a template file, deletion with its confirmation, save, reopen and close.
#include <gtest/gtest.h>

#include "controls/common/EntryDialog.h"
#include "controls/core/FileDialogRules.h"
#include "controls/wizard/SheetHarness.h"
#include "controls/wizard/WizardSheet.h"

#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QProcess>
#include <QDialog>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <unistd.h>

#include "document/TamsoraDoc.h"
#include "document/tests/ServicesFixture.h"
#include "app/gui/FirstPaintWatch.h"
#include "app/gui/TamsoraApp.h"
#include "app/gui/tests/ProgramTestSupport.h"
#include "database/items/ItemData.h"
#include "database/items/WizardValidation.h"
#include "database/codecs/HeaderRecords.h"
#include "database/codesets/HeaderRecordSizes.h"
#include "survey-editors/GeneralSheet.h"
#include "object-editors/DxfSettingsDialog.h"
#include "object-editors/HeadModelPage.h"
#include "object-editors/ObjectWizSheet.h"
#include "object-editors/ShapeToolDialogs.h"
#include "objects/outline/OutlineFiles.h"
#include "foundation/ipc/SettingsBroadcaster.h"
#include "foundation/settings/Registry.h"
#include "platform/Prompt.h"
#include "platform/tests/Deadline.h"
#include "platform/tests/UnreadablePaths.h"
#include "system-editors/definition/SystemPageDefinition.h"
#include "systems/drivers/tests/DriverCatalogueFolders.h"
#include "views/core/tests/ViewsFixture.h"
#include "views/core/Commands.h"
#include "views/qt/ConfirmDeleteDialog.h"
#include "views/qt/ItemTreeView.h"
#include "views/qt/MainFrame.h"
#include "views/qt/OpenProgress.h"
#include "views/qt/PropertiesPane.h"
#include "views/qt/ReportPrinter.h"
#include <QPrinter>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include "tamsora/TestPaths.h"

namespace fs = std::filesystem;
using namespace Zel::Views;

namespace {

// Shared ground of the end-to-end tests. Questions go to a scripted prompt instead of message
// boxes, files go to a folder of this process, and Init, OpenAndSelect and SaveAndClose carry a
// TamsoraApp through start, selection and end. Some tests run the application inside the test
// process, others start the built executable through StartToQuit or a QProcess of their own, which
// also covers RunTamsora and its command line.
class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // InitInstance gets its template as an argument, so this variable matters to programs
        // started as children: they inherit this process's environment and fall back to Database
        // when their arguments name no template.
        unsetenv("Database");
        prompt = std::make_shared<Zel::ScriptedPrompt>();
        // The prompt is global to the process and must be in place before a test starts the
        // program. The fixture keeps its own reference, so a test can push answers ahead of a
        // command and read the questions afterwards.
        Zel::SetPrompt(prompt);
        // The process id keeps test programs running side by side out of each other's files. Tests
        // of one process share the same path, which is why TearDown removes the folder again.
        folder = fs::temp_directory_path() / ("tamsora-e2e-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        // The TamsoraApp of a test is local to its body and already destroyed here, so closing and
        // destruction still had the scripted prompt to ask.
        Zel::SetPrompt(nullptr);
        std::error_code ec;
        // The overload with an error code does not throw; a folder that cannot be removed does not
        // fail the test.
        fs::remove_all(folder, ec);
    }

    // Starts the program; the object wizard that a template without objects opens
    // at once is cancelled, and its title kept in `followUp`.
    bool Init(Zel::App::TamsoraApp& app, const std::string& database, Zel::Doc::DocumentHost host = {})
    {
        // Cleared first, so that an empty followUp after Init means that no sheet opened during
        // this start.
        followUp.clear();
        // The script is in force until Init returns. That is long enough because
        // StartWorkAfterFirstPaint is not called here: InitInstance then runs the follow-up
        // editors itself, before it returns, and a wizard they open is cancelled by this script.
        Zel::Controls::ScriptedSheetRun run([this](Zel::Controls::SheetHarness& h) {
            followUp = h.title().toStdString();
            h.cancel();
        });
        return app.InitInstance(database, std::move(host));
    }
    // Title of the sheet that the last Init cancelled; empty when none opened.
    std::string followUp;

    // Column 0 texts of the direct children in tree order; grandchildren are not included, so a
    // test compares one level at a time.
    static std::vector<std::string> Children(QTreeWidgetItem* item)
    {
        std::vector<std::string> out;
        for (int i = 0; i < item->childCount(); ++i)
            out.push_back(item->child(i)->text(0).toStdString());
        return out;
    }
    static std::vector<std::string> TopLevel(QTreeWidget& tree)
    {
        std::vector<std::string> out;
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            out.push_back(tree.topLevelItem(i)->text(0).toStdString());
        return out;
    }
    // Searches the whole tree, not just the top level, for the exact text. With several nodes of
    // the same name the first one found is returned, with none nullptr.
    static QTreeWidgetItem* Find(QTreeWidget& tree, const QString& text)
    {
        const auto found = tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }

    // Saves the template and closes the program.
    static void SaveAndClose(Zel::App::TamsoraApp& app)
    {
        // Saving first clears the modified flag, so the close that follows has no unsaved changes
        // to ask about and the caller needs no answer in the prompt. A save that failed is
        // recorded by the expectation, and the window is closed all the same.
        app.Frame().RunCommand(cmdFileSave);
        EXPECT_FALSE(app.Document().IsModified());
        app.Frame().close();
    }
    // Opens the template in `app` and selects the named item of its tree; false when either fails.
    bool OpenAndSelect(Zel::App::TamsoraApp& app, const std::string& path, const QString& name)
    {
        // The test catalogue goes with the template. Callers go on with tree.HandleCommand, which
        // works on the current item, so the selection made below is part of what they rely on.
        if (!Init(app, path, Host()))
            return false;
        QTreeWidgetItem* item = Find(app.Frame().Tree(), name);
        if (item)
            app.Frame().Tree().setCurrentItem(item);
        return item != nullptr;
    }

    // A template file with one fixed node "Quay", written through a new default template.
    std::string MakeFixture()
    {
        // The name is fixed because tests look for "fixture.db" in the window title and in the
        // save question. A second call within one test would write to the same path.
        const std::string path = (folder / "fixture.db").string();
        Zel::AppTests::WriteTemplateWithQuay(path);
        return path;
    }

    static Zel::Doc::DocumentHost Host() { return Zel::AppTests::CatalogueHost(); }

    // Starts the program on `database` offscreen, to come up and quit (TAMSORA_QUIT_AFTER_START).
    void StartToQuit(QProcess& program, const std::string& database, const QStringList& arguments) const
    {
        // Starts from this process's environment, so that the child finds its libraries and its
        // home as the test does, and then overrides what the test needs to control.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // RunTamsora checks just that the value is not empty. It then declines questions, closes
        // modal dialogs and closes the main window after its first paint, so the child ends
        // without a user.
        env.insert("TAMSORA_QUIT_AFTER_START", "1");
        // The template goes through the variable and not through an argument. StartupDatabase
        // passes over arguments that begin with a dash, so a test can add "--startup-timing" and
        // the program still opens this template.
        env.insert("Database", QString::fromStdString(database));
        UseTestCatalogue(env);
        program.setProcessEnvironment(env);
        // Returns without waiting for the program. The caller keeps the QProcess and waits for its
        // end before it reads the exit code or the output.
        program.start(TAMSORA_EXECUTABLE, arguments);
    }

    // The driver catalogue where a started program looks for it.
    void UseTestCatalogue(QProcessEnvironment& env) const
    {
        // The folders below "data" follow the layout the program expects under its data home; the
        // variable set at the end points to "data" itself, not to the Drivers folder.
        const fs::path data = folder / "data";
        fs::create_directories(data / "ZEL" / "Velmo" / "Drivers");
        // Overwriting lets one test prepare several environments: without it the second copy onto
        // the existing file would throw.
        fs::copy_file(std::string(TAMSORA_TEST_DATA_DIR) + "/drivers/catalogue/public/Drivers/drivers.io.json",
                      data / "ZEL" / "Velmo" / "Drivers" / "drivers.io.json", fs::copy_options::overwrite_existing);
        env.insert("XDG_DATA_HOME", QString::fromStdString(data.string()));
    }

    // The text of a PDF file (pdftotext), pages separated by form feeds.
    static std::string PdfText(const std::string& pdf)
    {
        // The last argument "-" sends the text to the standard output, where it is read back, so
        // no text file is left to clean up; "-layout" keeps the arrangement of the page.
        QProcess extract;
        extract.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
        // Also false when pdftotext could not be started or takes longer than 60 seconds. The
        // caller then gets an empty text, in which its searches for headings fail.
        if (!extract.waitForFinished(60000))
            return {};
        return extract.readAllStandardOutput().toStdString();
    }

    // The texts of the questions asked so far, one a line, without captions. It serves as the
    // explanation of a failed check and as a text to search in; empty when nothing was asked.
    std::string Asked() const
    {
        std::string all;
        for (const auto& q : prompt->Questions())
            all += q.text + "\n";
        return all;
    }

    // The same object as the installed global prompt; Push queues an answer and Questions lists
    // what was asked.
    std::shared_ptr<Zel::ScriptedPrompt> prompt;
    fs::path folder;
};

}  // namespace

TEST_F(EndToEnd, NewDefaultTemplateShowsItsTreeAndReportsMissingEditors)
{
    // No host is given, so InitInstance fills in its own choosers, editors and project. The empty
    // name below leads to OnNewDocument with the default items instead of opening a file.
    Zel::App::TamsoraApp app;
    ASSERT_TRUE(Init(app, ""));
    QTreeWidget& tree = app.Frame().Tree();
    EXPECT_EQ(TopLevel(tree), (std::vector<std::string>{"Survey", "Object", "Auxiliary Systems", "Fixed Node"}));
    const auto survey = Children(tree.topLevelItem(0));
    // Fatal on purpose: the lines below read entries 0 and 1 and the last one, which would be out
    // of range in a shorter list.
    ASSERT_GE(survey.size(), 3u);
    EXPECT_EQ(survey[0], "General");
    EXPECT_EQ(survey[1], "Geodetic");
    EXPECT_EQ(survey.back(), "UTC to GPS Correction");
    EXPECT_EQ(Children(tree.topLevelItem(0)->child(1)), (std::vector<std::string>{"Datums", "Heights", "Projections"}));
    EXPECT_TRUE(tree.topLevelItem(0)->isExpanded());
    EXPECT_EQ(tree.currentItem(), tree.topLevelItem(0));

    // The first run leads through the geodesy: the geodetic wizard (cancelled here), and without
    // a geodesy no object wizard after it.
    EXPECT_EQ(followUp, "Datum Parameters");
    EXPECT_FALSE(app.Document().geodesyState.valid);

    // New and Open are gone from the menu, and with them their shortcuts.
    EXPECT_EQ(app.Frame().Action(cmdFileNew), nullptr);
    // The menu has no action for it, but the frame still runs the command itself through
    // RunCommand, which other tests here use.
    EXPECT_EQ(app.Frame().Action(cmdFileOpen), nullptr);
    ASSERT_NE(app.Frame().Action(cmdFileSave), nullptr);
    EXPECT_TRUE(app.Frame().Action(cmdFileSave)->isEnabled());

    // Closing the untouched new template asks nothing, closes and writes the settings.
    prompt->Clear();
    // The start may have left questions in the prompt; they were cleared, so what is listed after
    // the close was asked by the close.
    EXPECT_FALSE(app.Document().IsModified());
    EXPECT_TRUE(app.Frame().close());
    EXPECT_TRUE(prompt->Questions().empty()) << Asked();
    // Read after the close, because closing is what writes the settings. The variables start at 0,
    // 0 and -1, values different from the ones expected, so a value that was not read cannot pass
    // for a match.
    CZELRegistry settings("Tamsora", 2, 1);
    std::int32_t flags = 0, version = 0, buttons = -1;
    EXPECT_TRUE(settings.Read("TreeControlFlags", flags));
    EXPECT_EQ(flags, 0xFFF7);
    EXPECT_TRUE(settings.Read("Version", version));
    EXPECT_EQ(version, 20120612);
    EXPECT_TRUE(settings.Read("Toolbar Button Size", buttons));
    EXPECT_EQ(buttons, 1);
}

// A slow open lets the window draw between its steps, behind its progress: the start hook
// that closes a program started only to come up waits for the open's end.
TEST_F(EndToEnd, TheStartHookWaitsForTheEndOfASlowOpen)
{
    using namespace std::chrono_literals;
    // Written before the clock below exists, so the time spent on making the file does not count
    // for the progress of the open.
    const std::string path = MakeFixture();
    auto now = std::chrono::steady_clock::time_point{};
    // A clock that moves on by 200 ms each time it is asked. Five readings already span 800 ms, so
    // the open counts as slow although the test does not wait.
    auto progress = std::make_shared<OpenProgress>([&now] { return now += 200ms; });
    auto host = Host();
    // InitInstance creates a progress of its own when the host has none. Given this one it keeps
    // it and sets the main window as its parent, so the test can count how often it was shown.
    host.progress = progress;
    Zel::App::TamsoraApp app;
    // A count rather than a flag, so that a hook that ran twice would be noticed as well.
    int closes = 0;
    bool closedWhileOpening = false;
    // Set up before Init, because the window is shown and may be painted while InitInstance is
    // still opening the template. Opening() can be asked that early: it answers false as long as
    // there is no document. The watch is declared after the application and so is destroyed before
    // it, which keeps the references in its functions valid.
    Zel::App::FirstPaintWatch watch(
        false,
        [&] {
            ++closes;
            // Recorded inside the hook, at the moment it runs; asked after Init the answer would
            // be false in either case.
            closedWhileOpening = app.Opening();
            app.Frame().close();
        },
        [&app] { return app.Opening(); });
    ASSERT_TRUE(Init(app, path, host)) << Asked();
    EXPECT_EQ(progress->TimesShown(), 1) << "the open took long enough for its progress";
    // The progress window is gone by the time InitInstance returns.
    EXPECT_EQ(progress->Window(), nullptr);
    // Runs the event loop in steps of 10 ms, up to 500 times, so about 5 seconds at most; it ends
    // early as soon as the hook has closed the window.
    for (int n = 0; n < 500 && closes == 0; ++n)
        QTest::qWait(10);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(closedWhileOpening);
    EXPECT_NE(Find(app.Frame().Tree(), "Quay"), nullptr) << "the template was read whole";
}

// The checks of the wizard pages and of the masked fields ask under the program's name, as the
// document does, whatever the executable file is called.
TEST_F(EndToEnd, EditorChecksAskUnderTheProgramsName)
{
    // The application has to be up first: InitInstance is where the name for the boxes of the
    // editors' checks is set.
    Zel::App::TamsoraApp app;
    ASSERT_TRUE(Init(app, ""));
    prompt->Clear();
    // Called directly, without a sheet, so that the one question recorded is that of the check. It
    // gets no scripted answer, as just its text and caption matter.
    ShowWizardValidationMessage(2);
    ASSERT_EQ(prompt->Questions().size(), 1u) << Asked();
    EXPECT_EQ(prompt->Questions()[0].text, "No Slot value was entered.\nDo you wish to proceed anyway?");
    EXPECT_EQ(prompt->Questions()[0].caption, "Tamsora");
}

// Follows one deletion through its stages: refused, confirmed, saved and read back by a second
// application. The first one is destroyed at the end of its block, before the second opens the
// same file.
TEST_F(EndToEnd, OpenDeleteWithConfirmationSaveAndReopen)
{
    const std::string path = MakeFixture();
    {
        Zel::App::TamsoraApp app;
        ASSERT_TRUE(Init(app, path, Host())) << Asked();
        ItemTreeView& tree = app.Frame().Tree();
        QTreeWidgetItem* quay = Find(tree, "Quay");
        ASSERT_NE(quay, nullptr);
        EXPECT_EQ(quay->parent()->text(0), "Fixed Node");
        // The delete command has no argument for its target; it works on the tree's current item.
        tree.setCurrentItem(quay);

        // "No" keeps everything.
        bool seen = false;
        // Queued before the command, because the command does not return while the confirmation is
        // open. The dialog's own event loop runs this function, which finds it as the active modal
        // window and answers it.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<ConfirmDeleteDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seen = dialog->Tree()->topLevelItem(0)->text(0) == "Quay";
            Zel::Controls::DiscardDialog(*dialog);
        });
        // Compared afterwards instead of expecting false, since the rule tested is that a refusal
        // changes nothing, whatever the state was.
        const bool modifiedBefore = app.Document().IsModified();
        {
            // Limits the wait: if the dialog were not answered the command would not return, and
            // the text names the step that hung.
            Zel::TestSupport::HangGuard guard("the confirmation answered \"No\"");
            tree.HandleCommand(cmdDelete);
        }
        EXPECT_TRUE(seen);
        EXPECT_NE(Find(tree, "Quay"), nullptr);
        EXPECT_EQ(app.Document().IsModified(), modifiedBefore);

        // "Yes" removes it.
        QTimer::singleShot(0, [] {
            if (auto* dialog = qobject_cast<ConfirmDeleteDialog*>(QApplication::activeModalWidget()))
                dialog->accept();
        });
        // Looked up again instead of using the pointer from before the command, which is good only
        // as long as the tree has kept that node.
        tree.setCurrentItem(Find(tree, "Quay"));
        {
            Zel::TestSupport::HangGuard guard("the confirmation answered \"Yes\"");
            tree.HandleCommand(cmdDelete);
        }
        EXPECT_EQ(Find(tree, "Quay"), nullptr);
        EXPECT_TRUE(app.Document().IsModified());
        // Every node still names its own record.
        for (QTreeWidgetItem* item : tree.findItems("*", Qt::MatchWildcard | Qt::MatchRecursive)) {
            // A node carries its record in UserRole and its handle in UserRole + 1. Records live
            // in a vector, so removing one moves the later ones down: with record 5 gone, the
            // former record 6 is number 5. A node still holding 6 would lead the next command to
            // the wrong item.
            const int handle = item->data(0, Qt::UserRole + 1).toInt();
            EXPECT_EQ(item->data(0, Qt::UserRole).toInt(), tree.Model().RecordOf(handle));
        }
        app.Frame().RunCommand(cmdFileSave);
        EXPECT_FALSE(app.Document().IsModified());
        EXPECT_TRUE(app.Frame().close());
    }
    // A new application and document, so what is seen here comes from the file and not from
    // memory.
    Zel::App::TamsoraApp again;
    ASSERT_TRUE(Init(again, path, Host()));
    EXPECT_EQ(Find(again.Frame().Tree(), "Quay"), nullptr);
    EXPECT_EQ(TopLevel(again.Frame().Tree()),
              (std::vector<std::string>{"Survey", "Object", "Auxiliary Systems", "Fixed Node"}));
    again.Frame().close();
}

// The path is checked before the document is asked to open it: a missing file gives one message
// and InitInstance returns false, which in RunTamsora ends the program without entering the event
// loop.
TEST_F(EndToEnd, MissingDatabaseIsReportedAndEndsStartUp)
{
    Zel::App::TamsoraApp app;
    EXPECT_FALSE(Init(app, (folder / "missing.db").string()));
    ASSERT_FALSE(prompt->Questions().empty());
    EXPECT_NE(prompt->Questions().back().text.find("missing.db"), std::string::npos);
}

// A template named at start-up that cannot be opened is reported, and the start ends.
TEST_F(EndToEnd, ATemplateThatCannotBeOpenedIsReportedAndEndsStartUp)
{
    const fs::path garbage = folder / "garbage.db";
    // The stream is a temporary that is closed at the end of the statement, so the text is in the
    // file before the program reads it.
    std::ofstream(garbage) << "this is not a template database";
    // The two paths fail at different places: the missing file at the check of its status, the
    // garbage file, which exists, later in OnOpenDocument. Either way the last message has to name
    // the file.
    for (const fs::path& path : {folder / "missing.db", garbage}) {
        SCOPED_TRACE(path.string());
        prompt->Clear();
        Zel::App::TamsoraApp app;
        EXPECT_FALSE(Init(app, path.string(), Host()));
        ASSERT_FALSE(prompt->Questions().empty());
        EXPECT_NE(prompt->Questions().back().text.find(path.filename().string()), std::string::npos)
            << prompt->Questions().back().text;
    }
}

// A template path whose status cannot be read (a link loop, a name too long, a folder that
// may not be searched) is a message naming the path and the reason; the start ends, nothing aborts.
TEST_F(EndToEnd, ATemplatePathWhoseStatusCannotBeReadIsReportedWithItsReason)
{
    // A new application for each path, as a start that failed is not continued. The prompt is
    // cleared each time, so the count of one message holds for this path alone.
    for (const auto& u : Zel::TestSupport::MakeUnreadablePaths(folder)) {
        SCOPED_TRACE(u.label);
        prompt->Clear();
        Zel::App::TamsoraApp app;
        EXPECT_FALSE(Init(app, u.path, Host()));
        // One message and no second one: InitInstance returns right after reporting the status and
        // does not go on to OnOpenDocument.
        ASSERT_EQ(prompt->Questions().size(), 1u);
        const std::string text = prompt->Questions()[0].text;
        EXPECT_NE(text.find("\"" + u.path + "\" cannot be read: "), std::string::npos) << text;
    }
    // Undoes what was changed on the folders, so that TearDown can enter and remove them.
    Zel::TestSupport::RestoreUnreadablePaths(folder);
}

// File > Open (the command the frame keeps, though the menu no longer offers it): the template
// chosen in the file choice replaces the new one, its object wizard comes up as on start-up and
// is cancelled; an open that fails says why, once, and leaves the open template as it was.
TEST_F(EndToEnd, FileOpenLoadsTheChosenTemplateAndAFailedOpenKeepsTheOpenOne)
{
    // One limit for the whole test, which goes through several commands that wait for a dialog if
    // their scripted answer is missing.
    Zel::TestSupport::HangGuard guard("File > Open", std::chrono::seconds(120));
    const std::string fixture = MakeFixture();
    // Outside the temporary folder, so the pictures outlast TearDown. The folder is emptied first,
    // so that what it holds afterwards comes from this run.
    const fs::path shots = fs::path(TAMSORA_TEST_HOME).parent_path() / "screenshots" / "file-open";
    std::error_code ec;
    fs::remove_all(shots, ec);
    fs::create_directories(shots);
    auto chooser = std::make_shared<Zel::Controls::ScriptedFileChooser>();
    // The file chooser is global like the prompt. The previous one is kept and put back at the end
    // of the test.
    auto previousChooser = Zel::Controls::SetFileChooser(chooser);

    Zel::App::TamsoraApp app;
    ASSERT_TRUE(Init(app, "", Host())) << Asked();
    MainFrame& frame = app.Frame();
    CTamsoraDoc& doc = app.Document();
    // A fixed size makes the pictures of different runs comparable.
    frame.resize(1024, 700);
    EXPECT_FALSE(doc.IsModified()) << "untouched";
    // Without the flag the untouched new template would be replaced without a question, and the
    // answer pushed below would stay in the queue.
    doc.SetModifiedFlag();  // as after a change

    // The new template is not saved: "No" to its question.
    prompt->Clear();
    // Both answers are queued before the command, which asks for them while it runs: first whether
    // to save the changes, then which file to open.
    prompt->Push(Zel::IDNO);
    chooser->PushFile(fixture);
    std::string wizard;
    {
        // The block ends the script before the checks, so a sheet opened later is not answered by
        // it.
        Zel::Controls::ScriptedSheetRun objectWizard([&](Zel::Controls::SheetHarness& h) {
            wizard = h.title().toStdString();
            h.cancel();
        });
        frame.RunCommand(cmdFileOpen);
    }
    // Exactly one request, and of the opening kind, shows that the answer "No" did not lead
    // through a Save As.
    ASSERT_EQ(chooser->FileRequests().size(), 1u);
    EXPECT_TRUE(chooser->FileRequests()[0].open);
    EXPECT_EQ(chooser->FileRequests()[0].filter, "Template Databases (*.db)|*.db|All Files (*.*)|*|");
    EXPECT_EQ(prompt->Questions().size(), 1u) << Asked();
    EXPECT_EQ(doc.databasePath, fixture);
    EXPECT_NE(frame.windowTitle().toStdString().find("fixture.db"), std::string::npos)
        << frame.windowTitle().toStdString();
    QTreeWidgetItem* quay = Find(frame.Tree(), "Quay");
    ASSERT_NE(quay, nullptr);
    EXPECT_EQ(quay->parent()->text(0), "Fixed Node");
    EXPECT_EQ(TopLevel(frame.Tree()),
              (std::vector<std::string>{"Survey", "Object", "Auxiliary Systems", "Fixed Node"}));
    // The fixture has no objects, but no geodesy either: the object wizard, which needs it, does not open.
    EXPECT_EQ(wizard, "");
    EXPECT_FALSE(doc.geodesyState.valid);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(frame.grab().save(QString::fromStdString((shots / "01-opened.png").string())));

    // Files that cannot be opened as templates.
    const fs::path garbage = folder / "damaged.db";
    std::ofstream(garbage) << "this is not a template database";
    const fs::path truncated = folder / "truncated.db";
    fs::copy_file(fixture, truncated);
    // Half of a real template: its beginning is intact, so it takes another way to fail than the
    // text file, which is wrong from its first byte.
    fs::resize_file(truncated, fs::file_size(truncated) / 2);
    const fs::path unreadable = folder / "unreadable.db";
    fs::copy_file(fixture, unreadable);
    fs::permissions(unreadable, fs::perms::none);
    // A folder with the ending of a template: the path exists and its status can be read, yet
    // there is no file to open.
    const fs::path subfolder = folder / "folder.db";
    fs::create_directories(subfolder);
    struct Case {
        fs::path path;
        // An empty cause matches every text, because find("") returns 0 and not npos. For the
        // damaged and the truncated file just the file's name is therefore required.
        const char* cause;  // a part of the message, besides the file's name
    };
    const Case cases[] = {
        {subfolder, "is a folder"},
        {unreadable, "cannot be read"},
        {garbage, ""},
        {truncated, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.filename().string());
        // A user such as root may read the file in spite of its permissions; the open would then
        // succeed and the case would prove nothing, so it is left out and the output says so.
        if (c.path == unreadable && ::access(c.path.c_str(), R_OK) == 0) {
            std::printf("[ SKIPPED  ] an unreadable file: the test runs with the rights to read any file\n");
            continue;
        }
        prompt->Clear();
        chooser->PushFile(c.path.string());
        bool wizardOpened = false;
        {
            Zel::Controls::ScriptedSheetRun objectWizard([&](Zel::Controls::SheetHarness& h) {
                wizardOpened = true;
                h.cancel();
            });
            frame.RunCommand(cmdFileOpen);
        }
        // The template is unmodified at this point, so no question about saving comes first and
        // the one entry is the report of the failed open.
        ASSERT_EQ(prompt->Questions().size(), 1u) << Asked();
        const std::string said = prompt->Questions()[0].text;
        EXPECT_NE(said.find(c.path.filename().string()), std::string::npos) << said;
        EXPECT_NE(said.find(c.cause), std::string::npos) << said;
        EXPECT_FALSE(wizardOpened);
        // Path, title, tree and modified flag are checked together: a failed open may leave none
        // of them half changed, as the next save goes to databasePath.
        EXPECT_EQ(doc.databasePath, fixture);
        EXPECT_NE(frame.windowTitle().toStdString().find("fixture.db"), std::string::npos)
            << frame.windowTitle().toStdString();
        EXPECT_NE(Find(frame.Tree(), "Quay"), nullptr);
        EXPECT_FALSE(doc.IsModified());
    }
    EXPECT_TRUE(frame.grab().save(QString::fromStdString((shots / "02-after-failed-opens.png").string())));
    // The template still saves to its own file.
    doc.SetModifiedFlag();
    // Shows that the document is still usable and tied to its file after the failed opens, not
    // merely displayed.
    frame.RunCommand(cmdFileSave);
    EXPECT_FALSE(doc.IsModified()) << Asked();
    fs::permissions(unreadable, fs::perms::owner_all);
    // Put back before the local chooser goes out of use, so that later tests in this process do
    // not get its empty queue.
    Zel::Controls::SetFileChooser(previousChooser);
    frame.close();
}

// Yes to "Save changes to ...?" on closing saves a template that has a file to
// that file; a new template would go through Save As.
TEST_F(EndToEnd, ClosingWithYesSavesATemplateToItsFile)
{
    const std::string path = MakeFixture();
    // Taken from the freshly written file and used twice: to set the time back and to tell
    // afterwards that the file was written.
    const auto before = fs::last_write_time(path);
    {
        Zel::App::TamsoraApp app;
        ASSERT_TRUE(Init(app, path, Host())) << Asked();
        QTreeWidgetItem* quay = Find(app.Frame().Tree(), "Quay");
        ASSERT_NE(quay, nullptr);
        app.Frame().Tree().setCurrentItem(quay);
        // Answers the confirmation from within its event loop; the deletion is there to give the
        // template a real change to save.
        QTimer::singleShot(0, [] {
            if (auto* dialog = qobject_cast<ConfirmDeleteDialog*>(QApplication::activeModalWidget()))
                dialog->accept();
        });
        {
            Zel::TestSupport::HangGuard guard("the deletion's confirmation");
            app.Frame().Tree().HandleCommand(cmdDelete);
        }
        ASSERT_TRUE(app.Document().IsModified());
        // Ten seconds back is well beyond the resolution of file times. A save in the same second
        // as the fixture's writing still gives a time later than this one.
        fs::last_write_time(path, before - std::chrono::seconds(10));
        prompt->Clear();
        // The answers are used in the order of the questions: this one for "Save changes to ...?",
        // the next for the file that was changed on disk.
        prompt->Push(Zel::IDYES);
        // The time stamp set above is a change on disk: the save asks before it replaces the file.
        prompt->Push(Zel::IDYES);
        {
            // Save As would open a file dialog and wait here.
            Zel::TestSupport::HangGuard guard("closing with Yes");
            EXPECT_TRUE(app.Frame().close());
        }
        // Two questions and no more. The count also shows that the second answer was really asked
        // for and is not left over in the queue.
        ASSERT_EQ(prompt->Questions().size(), 2u) << Asked();
        EXPECT_EQ(prompt->Questions()[0].text, "Save changes to fixture.db?");
        EXPECT_NE(prompt->Questions()[1].text.find("was changed on disk"), std::string::npos);
        EXPECT_FALSE(app.Document().IsModified());
        // The time is later than the one set above, so the file itself was written and not just
        // the modified flag cleared.
        EXPECT_GT(fs::last_write_time(path), before - std::chrono::seconds(10));
    }
    Zel::App::TamsoraApp again;
    ASSERT_TRUE(Init(again, path, Host()));
    EXPECT_EQ(Find(again.Frame().Tree(), "Quay"), nullptr);
    again.Frame().close();
}

// Runs the real executable, and with it what the tests inside this process pass over: the command
// line, the application object, the log and the order of shutdown.
TEST_F(EndToEnd, TheProgramStartsOnATemplateAndQuits)
{
    const std::string path = MakeFixture();
    QProcess program;
    // No arguments: the template reaches the program through the variable Database.
    StartToQuit(program, path, {});
    ASSERT_TRUE(program.waitForFinished(60000)) << program.readAllStandardError().toStdString();
    // Checked apart from the code, because a crash has no meaningful exit code. RunTamsora returns
    // 0 when its event loop ended normally, 1 when the start failed and 2 for a faulty command
    // line.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
}

TEST_F(EndToEnd, StartupTimingPrintsWhenTheWindowWasShownAndPainted)
{
    QProcess program;
    StartToQuit(program, MakeFixture(), {"--startup-timing"});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 0);
    // The switch reports in two places: the error stream, and the log, which echoes to the
    // console. They are read separately, so a report missing in one of them is noticed.
    const std::string errors = program.readAllStandardError().toStdString();
    const std::string log = program.readAllStandardOutput().toStdString();
    const std::regex line(
        "startup timing: main window shown ([0-9]+) ms, painted ([0-9]+) ms after the process started");
    std::smatch times;
    // Fatal on purpose: without a match the two groups read below would be empty and could not be
    // turned into numbers.
    ASSERT_TRUE(std::regex_search(errors, times, line)) << errors;
    // The window is shown before it can be painted; equal values are allowed, as both are whole
    // milliseconds.
    EXPECT_LE(std::stoi(times[1]), std::stoi(times[2]));
    EXPECT_TRUE(std::regex_search(log, line)) << log;
}

// The program's first start raises the geodetic wizard once its main window has been painted,
// so that the window comes up at once; the wizard still follows.
TEST_F(EndToEnd, TheFirstStartWizardFollowsTheFirstPaint)
{
    std::string wizard;
    // Kept for the whole test, unlike the script in Init, which ends with that call: here the
    // wizard opens after InitInstance has returned.
    Zel::Controls::ScriptedSheetRun run([&](Zel::Controls::SheetHarness& h) {
        wizard = h.title().toStdString();
        h.cancel();
    });
    Zel::App::TamsoraApp app;
    // Has to come before InitInstance, which reads the flag to decide between running the
    // follow-up editors at once and setting up a watch for the first paint.
    app.StartWorkAfterFirstPaint();
    ASSERT_TRUE(app.InitInstance("", {}));
    EXPECT_TRUE(app.Frame().isVisible());
    // InitInstance has just installed the watch; the wizard needs the event loop, which paints the
    // window and then runs StartWork from a timer.
    EXPECT_EQ(wizard, "") << "raised before the window was painted";
    // Runs the event loop for up to 10 seconds and ends as soon as the script has noted a title.
    // The window has to stay open meanwhile, because StartWork raises no editor for a window that
    // is not visible.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !wizard.empty(); }, 10000));
    EXPECT_EQ(wizard, "Datum Parameters");
    EXPECT_FALSE(app.Document().geodesyState.valid);
    app.Frame().close();
}

// A template whose check at closing raises the driver warnings (a link between two nodes that
// do not exist): started only to come up, the program closes the dialog itself and ends.
TEST_F(EndToEnd, StartedToQuitTheProgramClosesTheDialogsATemplateRaises)
{
    const std::string path = (folder / "broken-link.db").string();
    {
        // Built with a document alone, without window or application object, as only the file is
        // needed for the child process.
        CTamsoraDoc doc(Host());
        doc.state.buildDefaults = 1;
        doc.OnNewDocument();
        Zel::Codecs::NodeLinkRecord link;
        // The new template defines no nodes with these two numbers, so the link points to nothing
        // at both ends.
        link.node1 = 998;
        link.node2 = 999;
        // The buffer has the record's full size before WriteTo fills it; its length is also what
        // AddBlock is told.
        std::vector<std::uint8_t> bytes(Zel::Codecs::NodeLinkRecord::kSize, 0);
        link.WriteTo(bytes);
        CItemData item(typeObjectLink);
        item.AddBlock(Zel::Codecs::NodeLinkRecord::kId, bytes.data(), static_cast<std::int32_t>(bytes.size()));
        sItemData record;
        // The item is assembled as a CItemData and then handed over as the plain record that the
        // document's list holds; after the move below the document owns it.
        item.DetachRecord(record);
        doc.items.push_back(std::move(record));
        ASSERT_TRUE(doc.OnSaveDocument(path));
        doc.OnCloseDocument();
    }
    QProcess program;
    // Quitting and timing together: the report has to be out before the window closes, and the
    // closing is what raises the warnings.
    StartToQuit(program, path, {"--startup-timing"});
    ASSERT_TRUE(program.waitForFinished(60000)) << "the program waits for an answer";
    EXPECT_EQ(program.exitCode(), 0);
    const std::string errors = program.readAllStandardError().toStdString();
    EXPECT_NE(errors.find("startup timing: main window shown"), std::string::npos) << errors;
    // The name in brackets is the dialog's object name, printed by the event filter that
    // RunTamsora installs for such a start. It proves that this dialog came up and was closed, not
    // merely that the program ended.
    EXPECT_NE(errors.find("(driverWarningDialog) closed: nobody is there to answer it"), std::string::npos) << errors;
}

// Cancel at the save question has to stop the command before anything is discarded: the items are
// still there and the template still counts as modified.
TEST_F(EndToEnd, NewAsksBeforeDiscardingChanges)
{
    Zel::App::TamsoraApp app;
    ASSERT_TRUE(Init(app, ""));
    app.Document().SetModifiedFlag();  // as after a change
    const std::size_t items = app.Document().items.size();
    prompt->Clear();
    prompt->Push(Zel::IDCANCEL);
    app.Frame().RunCommand(cmdFileNew);
    ASSERT_FALSE(prompt->Questions().empty());
    EXPECT_EQ(app.Document().items.size(), items);
    EXPECT_TRUE(app.Document().IsModified());
    // The template is still modified, so closing asks once more; "No" lets it go without a file.
    prompt->Push(Zel::IDNO);
    app.Frame().close();
}

namespace {

// Number and text must match in the same entry. The related-system entries carry numbers counted
// from a first one, so the number alone would not tell which system an entry stands for.
bool HasEntry(const std::vector<MenuEntry>& entries, int id, const std::string& text)
{
    for (const auto& e : entries)
        if (e.id == id && e.text == text)
            return true;
    return false;
}

}  // namespace

TEST_F(EndToEnd, TreeCommandsRunTheDocumentsLaunchers)
{
    Zel::App::TamsoraApp app;
    ASSERT_TRUE(Init(app, ""));
    ItemTreeView& tree = app.Frame().Tree();
    tree.setCurrentItem(Find(tree, "General"));
    prompt->Clear();
    const std::size_t items = app.Document().items.size();
    // Number of items and modified flag are noted before the edit and compared after both sheets
    // were cancelled, so that neither sheet leaves a trace.
    const bool modified = app.Document().IsModified();
    // Edit on "General" opens the general sheet on its line page; a new template without a
    // geodesy follows it with the geodetic wizard (both cancelled here), not the object wizard.
    int firstPage = 0;
    std::string followUpTitle;
    Zel::Controls::ScriptedSheetRun general([&](Zel::Controls::SheetHarness& h) {
        firstPage = h.activePage();
        EXPECT_TRUE(h.cancel());
        // Set from inside the first sheet's script, so that it is in place when the geodetic
        // wizard opens after this sheet has closed, still within the same command.
        Zel::Controls::WizardSheet::setOpenHook([&](Zel::Controls::WizardSheet& sheet) {
            Zel::Controls::SheetHarness next(sheet);
            followUpTitle = next.title().toStdString();
            EXPECT_TRUE(next.cancel());
        });
    });
    tree.HandleCommand(cmdEdit);
    // Needed beside the checks on the values: had no sheet opened, the script would not have run
    // and firstPage would just be its start value.
    EXPECT_TRUE(general.ran());
    EXPECT_EQ(firstPage, Zel::SurveyEditors::kLinePage);
    EXPECT_EQ(followUpTitle, "Datum Parameters");
    EXPECT_EQ(app.Document().items.size(), items);
    EXPECT_EQ(app.Document().IsModified(), modified);
    // The menu's New Object opens the object wizard on the same document.
    prompt->Clear();
    std::string objectTitle;
    Zel::Controls::ScriptedSheetRun object([&](Zel::Controls::SheetHarness& h) {
        objectTitle = h.title().toStdString();
        EXPECT_TRUE(h.cancel());
    });
    app.Frame().RunCommand(cmdNewObject);
    EXPECT_TRUE(object.ran());
    EXPECT_EQ(objectTitle, "Object Definition");
    EXPECT_EQ(app.Document().items.size(), items);
    prompt->Push(Zel::IDNO);
    app.Frame().close();
}

// Takes an outline the whole way: written to a point file, imported in the object wizard, saved
// with the template and read back by a second application. The length of the hull, 40, is the
// value followed.
TEST_F(EndToEnd, AVesselWithAnOutlineIsCreatedSavedReopenedAndEdited)
{
    using Zel::ObjectEditors::CObjectWizSheet;
    using Zel::ObjectEditors::VesselPageShape;
    const std::string path = MakeFixture();
    const std::string shp = (folder / "hull.shp").string();
    Zel::Objects::CShapeList hull;
    // 40 is the length and 10 the width; the length lies along Y, which is why GetExtentY is
    // compared at the end.
    hull.GenerateDefaultOutline(40, 10, Zel::Objects::Rgb(0, 0, 255));
    ASSERT_TRUE(Zel::Objects::OutlineFiles::WritePointFile(shp, hull, Zel::Prompt()));
    auto chooser = std::make_shared<Zel::Controls::ScriptedFileChooser>();
    chooser->PushFile(shp);
    auto previousChooser = Zel::Controls::SetFileChooser(chooser);
    // Returning false stands for cancelling the generator of a default shape, which would
    // otherwise wait for an answer on the outline page.
    Zel::ObjectEditors::setGenerateShapeAnswer([](double&, double&) { return false; });
    // The point file was saved in the template's unit.
    Zel::ObjectEditors::setFileUnitAnswer(
        [](const std::string&, double metres) -> std::optional<double> { return metres; });
    {
        Zel::App::TamsoraApp app;
        ASSERT_TRUE(Init(app, path, Host()));
        const std::size_t items = app.Document().items.size();
        // The script fills what the wizard requires before it lets a page go: the name, then the
        // two values of the second page. A fatal check ends just this function, so the test goes
        // on behind the command.
        Zel::Controls::ScriptedSheetRun run([&](Zel::Controls::SheetHarness& h) {
            ASSERT_TRUE(h.setText("name", "Hull One"));
            ASSERT_TRUE(h.next());
            ASSERT_TRUE(h.setText("sdTide", "0.1"));
            ASSERT_TRUE(h.setText("latency", "0.01"));
            ASSERT_TRUE(h.next());
            QTest::qWait(400);  // the generator opens by itself and is cancelled
            // The cast relies on the wizard standing on the outline page, which the two successful
            // next() calls above ensure. The file comes from the chooser's queue.
            static_cast<VesselPageShape*>(h.page())->importPointFile();
            EXPECT_TRUE(h.finish());
        });
        app.Frame().RunCommand(cmdNewObject);
        ASSERT_TRUE(run.ran()) << Asked();
        EXPECT_GT(app.Document().items.size(), items);
        EXPECT_NE(Find(app.Frame().Tree(), "Hull One"), nullptr);
        SaveAndClose(app);
    }
    Zel::App::TamsoraApp again;
    ASSERT_TRUE(OpenAndSelect(again, path, "Hull One"));
    ItemTreeView& tree = again.Frame().Tree();
    // Starts at 0, so that a script that stopped before the outline page cannot pass the
    // comparison with 40.
    float length = 0;
    std::string description;
    Zel::Controls::ScriptedSheetRun edit([&](Zel::Controls::SheetHarness& h) {
        EXPECT_EQ(h.text("name"), "Hull One");
        description = h.text("description").toStdString();
        ASSERT_TRUE(h.next());
        ASSERT_TRUE(h.next());
        length = static_cast<VesselPageShape*>(h.page())->shapes().GetExtentY();
        EXPECT_TRUE(h.finish());
    });
    tree.HandleCommand(cmdEdit);
    ASSERT_TRUE(edit.ran());
    // No description was entered when the vessel was created; this one was made from its name.
    EXPECT_EQ(description, "Hull One CoG");
    EXPECT_FLOAT_EQ(length, 40.0f);
    // The three replacements are global to the process; left in place they would answer dialogs of
    // later tests.
    Zel::Controls::SetFileChooser(previousChooser);
    Zel::ObjectEditors::setGenerateShapeAnswer(nullptr);
    Zel::ObjectEditors::setFileUnitAnswer(nullptr);
    prompt->Push(Zel::IDNO);
    again.Frame().close();
}

// Two sources of geometry in one object: a head model made from counts and a default shape, and an
// outline taken from a drawing file. Both have to survive saving and reopening.
TEST_F(EndToEnd, ADredgeWithAHeadModelAndADxfOutlineIsSavedAndReopened)
{
    using Zel::ObjectEditors::CObjectWizSheet;
    using Zel::ObjectEditors::DredgeModelPage;
    using Zel::ObjectEditors::DxfSettingsDialog;
    using Zel::ObjectEditors::ToolDialog;
    using Zel::ObjectEditors::VesselPageShape;
    const std::string path = MakeFixture();
    // A drawing with the hull on its first layer.
    Zel::Objects::Drawing drawing;
    drawing.layers.resize(3);
    const char* names[3] = {"Top", "Side", "Aft"};
    for (int i = 0; i < 3; ++i) {
        drawing.layers[static_cast<std::size_t>(i)].name = names[i];
        drawing.layers[static_cast<std::size_t>(i)].id = i;
    }
    Zel::Objects::DrawingLine hull;
    // A closed outline: the fifth point repeats the first. X runs from -3 to 3 and Y from -12 to
    // 12, so it is 6 wide and 24 long.
    hull.vertices = {{-3, -12, 0}, {3, -12, 0}, {3, 12, 0}, {-3, 12, 0}, {-3, -12, 0}};
    drawing.layers[0].lines.push_back(hull);
    const std::string dxf = (folder / "dredge.dxf").string();
    VesselPageShape::Drawings().Write(dxf, drawing);
    // Stands for the user in the import dialog: names the file, reads it, assigns the views and
    // accepts. The views 0, 1 and 2 get the layer indexes 1, 2 and 3, which are "Top", "Side" and
    // "Aft" behind the leading layer.
    VesselPageShape::setDxfDialogHook([&](DxfSettingsDialog& d) {
        d.model().settings.fileName = dxf;
        d.start();
        // The written drawing starts with layer 0.
        for (int v = 0; v < 3; ++v)
            d.model().settings.views[static_cast<std::size_t>(v)].layerIndex = v + 1;
        d.fill();
        d.accept();
        return d.result();
    });
    ToolDialog::setHook([](ToolDialog& d) {
        d.accept();  // the default shape: a rectangle 2.5 down
        return d.result();
    });
    Zel::ObjectEditors::setGenerateShapeAnswer([](double&, double&) { return false; });
    {
        Zel::App::TamsoraApp app;
        ASSERT_TRUE(Init(app, path, Host()));
        Zel::Controls::ScriptedSheetRun run([&](Zel::Controls::SheetHarness& h) {
            ASSERT_TRUE(h.selectData("type", 12));
            ASSERT_TRUE(h.setText("name", "Cutter One"));
            ASSERT_TRUE(h.next());
            // Goes by the page's identity and not by a fixed number of steps, as the pages in
            // between depend on the type of object. A page that refuses to be left ends the script
            // instead of looping on.
            while (h.activePage() != static_cast<int>(Zel::ObjectEditors::ObjectPage::DredgeModel))
                ASSERT_TRUE(h.next()) << Asked();
            auto* page = static_cast<DredgeModelPage*>(h.page());
            h.control<QSpinBox>("columns")->setValue(3);
            h.control<QSpinBox>("rows")->setValue(5);
            // The counts set in the two boxes take effect on the grid with this call; the shape
            // below is then applied to 3 columns and 5 rows.
            page->resizeToCounts();
            ASSERT_TRUE(h.setText("width", "2"));
            ASSERT_TRUE(h.setText("length", "4"));
            ASSERT_TRUE(h.setText("description", "Head"));
            // Opens the tool dialog, which the hook set above accepts with its default values.
            page->defaultShape();
            ASSERT_TRUE(h.next()) << Asked();
            QTest::qWait(400);  // the generator opens by itself and is cancelled
            static_cast<VesselPageShape*>(h.page())->importDxfFile();
            EXPECT_TRUE(h.finish()) << Asked();
        });
        app.Frame().RunCommand(cmdNewObject);
        ASSERT_TRUE(run.ran()) << Asked();
        SaveAndClose(app);
    }
    Zel::App::TamsoraApp again;
    ASSERT_TRUE(OpenAndSelect(again, path, "Cutter One"));
    ItemTreeView& tree = again.Frame().Tree();
    int rows = 0;
    std::string cell;
    float length = 0;
    Zel::Controls::ScriptedSheetRun edit([&](Zel::Controls::SheetHarness& h) {
        ASSERT_TRUE(h.next());
        while (h.activePage() != static_cast<int>(Zel::ObjectEditors::ObjectPage::DredgeModel))
            ASSERT_TRUE(h.next());
        auto* page = static_cast<DredgeModelPage*>(h.page());
        rows = page->grid()->rowCount();
        // Row 2 of 0 to 4 and column 1 of 0 to 2 is the middle of the grid. The default shape lies
        // 2.5 down, which the cell shows as "-2.50".
        cell = page->grid()->item(2, 1)->text().toStdString();
        ASSERT_TRUE(h.next());
        length = static_cast<VesselPageShape*>(h.page())->shapes().GetExtentY();
        EXPECT_TRUE(h.finish());
    });
    tree.HandleCommand(cmdEdit);
    ASSERT_TRUE(edit.ran());
    EXPECT_EQ(rows, 5);
    EXPECT_EQ(cell, "-2.50");
    // From -12 to 12 along Y: the length of the hull drawn above, unchanged by the drawing file,
    // the import and the template.
    EXPECT_FLOAT_EQ(length, 24.0f);
    // The dialog hook refers to the local file name, so it must be removed before the test
    // returns.
    VesselPageShape::setDxfDialogHook(nullptr);
    ToolDialog::setHook(nullptr);
    Zel::ObjectEditors::setGenerateShapeAnswer(nullptr);
    prompt->Push(Zel::IDNO);
    again.Frame().close();
}

// The entries for related systems change with the document: as long as the second system is
// missing the menu offers to create it, and once it exists to edit it.
TEST_F(EndToEnd, RelatedSystemEntriesOfASystemWithRelations)
{
    const fs::path catalogue = folder / "drivers.io.json";
    std::ofstream(catalogue) << R"({"drivers": [
        {"id": 100777, "description": "Multi Position", "executable": "DrvMultiTest.exe", "driver_type": "serial"},
        {"id": 230777, "description": "Multi Misc", "executable": "DrvMultiTest.exe", "driver_type": "serial"}
    ]})";
    Zel::Doc::DocumentHost host;
    host.driverCataloguePath = catalogue.string();
    Zel::App::TamsoraApp app;
    ASSERT_TRUE(Init(app, "", host));
    CTamsoraDoc& doc = app.Document();
    // Makes sure that the catalogue written above was read; without its descriptions the entries
    // compared below could not be formed.
    ASSERT_EQ(doc.drivers.GetDescription(230777), "Multi Misc");
    viewstest::AddSystem(doc, 41, 10, 100777, 2, "Receiver");
    // AddSystem changes just the document. The views learn of it through this hint, so the tree
    // has no node "Receiver" before it.
    doc.UpdateAllViews(hintRebuildTree);
    ItemTreeView& tree = app.Frame().Tree();
    tree.setCurrentItem(Find(tree, "Receiver"));
    EXPECT_TRUE(
        HasEntry(tree.ContextEntries(), cmdNewRelatedFirst, "New Related - [Miscellaneous System] [Multi Misc]"));

    viewstest::AddSystem(doc, 42, 23, 230777, 2, "Decoder misc");
    doc.UpdateAllViews(hintRebuildTree);
    // The rebuild has replaced the nodes, so the system is selected again before its menu is asked
    // for.
    tree.setCurrentItem(Find(tree, "Receiver"));
    const auto entries = tree.ContextEntries();
    EXPECT_TRUE(HasEntry(entries, cmdEditRelatedFirst, "Edit Related - Decoder misc [Miscellaneous System]"));
    EXPECT_FALSE(HasEntry(entries, cmdNewRelatedFirst, "New Related - [Miscellaneous System] [Multi Misc]"));
    // The entry runs the document's related-system launcher, which opens the system wizard.
    prompt->Clear();
    std::string title;
    Zel::Controls::ScriptedSheetRun run([&](Zel::Controls::SheetHarness& h) {
        title = h.title().toStdString();
        EXPECT_TRUE(h.cancel());
    });
    tree.HandleCommand(cmdEditRelatedFirst);
    EXPECT_TRUE(run.ran()) << Asked();
    EXPECT_EQ(title, "Edit System [Decoder misc]");  // the definition page's title
    // The cancelled wizard must leave the system as it was; it is looked up by its number, 42, and
    // not by a position kept from before.
    EXPECT_EQ(doc.items[static_cast<std::size_t>(doc.items.FindSystemItemIndexById(42))].sys.Name(), "Decoder misc");
    prompt->Push(Zel::IDNO);
    // Neither driver's program is installed: the check at exit names both systems; No quits.
    QString warned;
    // Queued before the close, which waits in the warning dialog. The object name is checked so
    // that no other dialog is rejected in its place.
    QTimer::singleShot(0, [&warned] {
        if (QWidget* dialog = QApplication::activeModalWidget();
            dialog && dialog->objectName() == "driverWarningDialog") {
            if (auto* text = dialog->findChild<QPlainTextEdit*>("warningText"))
                warned = text->toPlainText();
            static_cast<QDialog*>(dialog)->reject();
        }
    });
    EXPECT_TRUE(app.Frame().close());
    EXPECT_TRUE(warned.contains("System 'Receiver'")) << warned.toStdString();
    EXPECT_TRUE(warned.contains("System 'Decoder misc'")) << warned.toStdString();
}

// Both commands are run from the same selected system. For each of them the wizard has to open
// with pages, and its cancel may change neither the number of items nor the modified flag.
TEST_F(EndToEnd, NewAndEditSystemOpenTheSystemWizardAndCancelChangesNothing)
{
    Zel::App::TamsoraApp app;
    ASSERT_TRUE(Init(app, ""));
    CTamsoraDoc& doc = app.Document();
    viewstest::AddSystem(doc, 41, 5, 0, 2, "Gyro");
    doc.UpdateAllViews(hintRebuildTree);
    // Adding the system for the test may have set the flag; cleared here, it can tell whether the
    // cancelled wizard changed something.
    doc.SetModifiedFlag(false);
    const std::size_t count = doc.items.size();
    ItemTreeView& tree = app.Frame().Tree();
    for (const std::int32_t command : {static_cast<std::int32_t>(cmdNewSystem), static_cast<std::int32_t>(cmdEdit)}) {
        tree.setCurrentItem(Find(tree, "Gyro"));
        std::vector<int> pages;
        Zel::Controls::ScriptedSheetRun run([&](Zel::Controls::SheetHarness& h) {
            pages = h.sheet().pages();
            // The definition page's title: a new system, or the system edited.
            EXPECT_EQ(h.title(), command == cmdNewSystem ? "New System" : "Edit System [Gyro]");
            EXPECT_TRUE(h.cancel());
        });
        tree.HandleCommand(command);
        EXPECT_TRUE(run.ran()) << command << Asked();
        EXPECT_FALSE(pages.empty()) << command;
        EXPECT_EQ(doc.items.size(), count) << command;
        EXPECT_FALSE(doc.IsModified()) << command;
    }
    prompt->Push(Zel::IDNO);
    app.Frame().close();
}

TEST_F(EndToEnd, NodesInUseAreRefusedAndHintsDriveTheTree)
{
    Zel::App::TamsoraApp app;
    ASSERT_TRUE(Init(app, ""));
    CTamsoraDoc& doc = app.Document();
    ItemTreeView& tree = app.Frame().Tree();
    // A fixed node named by an observation of a positioning system.
    const int node = viewstest::AddItem(doc, typeFixedNode, 204, {31}, "Quay", 4);
    const int system = viewstest::AddSystem(doc, 5, 10, 100001, 1, "Receiver");
    // A zeroed observation block in which just two fields matter: the node at byte 28 and the
    // system at byte 44. These references are what makes the node count as used.
    std::vector<std::uint8_t> obs(104, 0);
    const std::int32_t nodeId = 31, systemId = 5;
    std::memcpy(obs.data() + 28, &nodeId, 4);
    std::memcpy(obs.data() + 44, &systemId, 4);
    AddItemRecordBlock(&doc.items[static_cast<std::size_t>(system)], 65, obs.data(),
                       static_cast<std::int32_t>(obs.size()));
    // Each new record is announced by its position in the document, so the tree inserts these two
    // nodes without being rebuilt.
    doc.UpdateAllViews(hintInsertItem, node);
    doc.UpdateAllViews(hintInsertItem, system);
    doc.UpdateAllViews(hintSelectItem, node);
    ASSERT_NE(tree.currentItem(), nullptr);
    EXPECT_EQ(tree.currentItem()->text(0), "Quay");

    prompt->Clear();
    // A use of the node has to be found before the user is asked. Should the confirmation be
    // reached, it records a failure; it then returns true, so the missing node would show as well.
    tree.confirmDelete = [](int) {
        ADD_FAILURE() << "no confirmation for a node in use";
        return true;
    };
    tree.HandleCommand(cmdDelete);
    EXPECT_NE(Asked().find("being used by system \"Receiver (observation)\""), std::string::npos) << Asked();
    EXPECT_NE(Find(tree, "Quay"), nullptr);

    // Hint 4 from a launcher removes the node with its record.
    const std::size_t items = doc.items.size();
    doc.UpdateAllViews(hintDeleteItem, system);
    EXPECT_EQ(Find(tree, "Receiver"), nullptr);
    EXPECT_EQ(doc.items.size(), items - 1);
    // With the system its observation is gone, so nothing refers to the node any longer. The same
    // command that was refused above now gets to the confirmation and removes the node.
    tree.confirmDelete = [](int) { return true; };
    tree.setCurrentItem(Find(tree, "Quay"));
    tree.HandleCommand(cmdDelete);
    EXPECT_EQ(Find(tree, "Quay"), nullptr);
    prompt->Push(Zel::IDNO);
    app.Frame().close();
}

TEST_F(EndToEnd, WktExportDriversManualAndSettingsBroadcast)
{
    Zel::App::TamsoraApp app;
    ASSERT_TRUE(Init(app, ""));
    MainFrame& frame = app.Frame();
    std::int32_t id = -1;
    // A set-up as the geodesy library writes it: the export writes the library's text.
    const std::string wkt =
        R"(GEOGCS["WGS 84",DATUM["WGS 84",SPHEROID["WGS 84",6378137,298.257223563,UNIT["meter",1,AUTHORITY["EPSG","9001"]],)"
        R"(AUTHORITY["EPSG","7030"]]],PRIMEM["Greenwich",0,AUTHORITY["EPSG","8901"]],UNIT["degree",0.0174532925199433,)"
        R"(AUTHORITY["EPSG","9102"]]])";
    // Stored directly in the document, without the geodetic wizard, so the test knows the exact
    // text that the export has to write.
    app.Document().StoreGeodeticText(wkt, id, false);

    // WKT export: the chosen file gets the text; Cancel writes nothing.
    const fs::path target = folder / "export.wkt";
    auto chooser = std::make_shared<Zel::Controls::ScriptedFileChooser>();
    const auto previousChooser = Zel::Controls::SetFileChooser(chooser);
    chooser->PushFile((folder / "export").string());  // the extension is added
    prompt->Clear();
    frame.RunCommand(cmdExportWkt);
    // Put back as soon as the command has run; the requests are still readable through the local
    // pointer.
    Zel::Controls::SetFileChooser(previousChooser);
    ASSERT_EQ(chooser->FileRequests().size(), 1u);
    EXPECT_FALSE(chooser->FileRequests()[0].open);
    EXPECT_EQ(fs::path(chooser->FileRequests()[0].fileName).extension(), ".wkt");
    EXPECT_EQ(chooser->FileRequests()[0].defaultExtension, "wkt");
    std::ifstream in(target);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Compared as a whole: the export may neither reformat the text nor add a line end.
    EXPECT_EQ(text, wkt);
    EXPECT_NE(Asked().find("Successfully exported WKT"), std::string::npos) << Asked();

    // The drivers manual: missing, reported with its path; present, opened.
    std::vector<std::string> opened;
    // Takes the place of opening the file in another program: the address is noted and true
    // reports success.
    frame.openExternal = [&](const QUrl& url) {
        opened.push_back(url.toString().toStdString());
        return true;
    };
    const fs::path manual = folder / "Drivers manual.pdf";
    CZELRegistry programKey(2, 1);
    programKey.Write("Drivers Manual", manual.string());
    prompt->Clear();
    frame.RunCommand(cmdDriversManual);
    EXPECT_NE(Asked().find("Drivers and interfacing manual " + manual.string() + "\nnot found."), std::string::npos)
        << Asked();
    EXPECT_TRUE(opened.empty());
    std::ofstream(manual) << "manual";
    frame.RunCommand(cmdDriversManual);
    ASSERT_EQ(opened.size(), 1u);
    // Compared as a local path and not as text, because the address may write the blank in the
    // file name in its encoded form.
    EXPECT_EQ(QUrl(QString::fromStdString(opened[0])).toLocalFile().toStdString(), manual.string());
    // A web address in the same setting: it is opened as it stands, and not looked up as a file
    // first.
    programKey.Write("Drivers Manual", std::string("https://example.org/drivers"));
    frame.RunCommand(cmdDriversManual);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], "https://example.org/drivers");
    // The setting outlives this test in the registry, so it is removed for the tests that follow.
    programKey.DeleteValue("Drivers Manual");

    // The settings broadcast reaches the frame through its event loop.
    frame.ApplyIconStyle(3);
    Zel::BroadcastMessage(Zel::RegisterWindowMessage(kGlobalSettingsMessageName), 3, 0);
    // The broadcast is delivered through the event loop; before the waiting events are processed
    // the frame still has its old style.
    QApplication::processEvents();
    EXPECT_EQ(frame.IconStyle(), IconStyleForProjectStyle(1));
    prompt->Push(Zel::IDNO);
    frame.close();
}

// A template with the ship (object 7) and its reference node 70, and a
// catalogue of gyro (50001), motion sensor (30001) and USBL (20001) drivers,
// each serial and installed.
class SystemsEndToEnd : public EndToEnd {
protected:
    void SetUp() override
    {
        // First, because the steps below use the folder and the prompt that the base class
        // creates.
        EndToEnd::SetUp();
        // Empty files are enough: the drivers are not run here, their programs just have to exist
        // in the working folder to count as installed.
        for (const char* exe : {"DrvGyro.exe", "DrvMotion.exe", "DrvUsbl.exe"})
            std::ofstream(folders.Working() + "/" + exe) << "";
        const fs::path catalogue = folder / "drivers.io.json";
        std::ofstream(catalogue) << R"({"drivers": [
            {"id": 50001, "description": "Serial Gyro", "executable": "DrvGyro.exe", "driver_type": "serial"},
            {"id": 30001, "description": "Serial Motion", "executable": "DrvMotion.exe", "driver_type": "serial"},
            {"id": 20001, "description": "Serial Usbl", "executable": "DrvUsbl.exe", "driver_type": "serial"}]})";
        // A fixed list with port 1 alone makes the choice on the definition page independent of
        // the machine the test runs on.
        Zel::SystemEditors::CSystemPageDefinition::setComputerPortsForTesting({1});
        host.driverCataloguePath = catalogue.string();
        path = (folder / "systems.db").string();
        CTamsoraDoc doc(host);
        doc.state.buildDefaults = 1;
        doc.OnNewDocument();
        // The object and its node are written as records, without the wizards. The numbers come
        // back in the tests: 7 is chosen as location or object and 70 as node or transducer.
        doc.items.push_back(
            svc::Item(typeObject, {svc::Blk(166).W(0, 7).W(10, 7).T(4, "Ship"), svc::Blk(197).W(0, 7).W(1, 0)}));
        doc.items.push_back(svc::Item(typeVariableNode, {svc::VariableNode(70, 7, "Ref")}));
        // A fatal failure in SetUp keeps the test body from running on a template that was not
        // written.
        ASSERT_TRUE(doc.OnSaveDocument(path));
        doc.OnCloseDocument();
    }

    // Creates a system through the wizard (the definition page filled, then
    // `pages`), saves, reopens and returns the index of the system named `name`.
    int CreateSaveAndReopen(CTamsoraDoc& doc, std::int32_t type, std::int32_t driver, const char* name,
                            const std::function<void(Zel::Controls::SheetHarness&)>& pages)
    {
        {
            Zel::Controls::ScriptedSheetRun run([&](Zel::Controls::SheetHarness& h) {
                ASSERT_TRUE(h.selectData("type", type));
                ASSERT_TRUE(h.selectData("driver", driver));
                ASSERT_TRUE(h.selectData("port", 1));
                ASSERT_TRUE(h.setText("name", name));
                ASSERT_TRUE(h.next());
                // The caller's part has to bring the wizard to its end with finish(); a wizard
                // that is not finished creates no system, and the launcher then returns a negative
                // number.
                pages(h);
            });
            if (doc.EditSystem(1, -1, -1) < 0) {
                // Recorded this way because the fatal checks of the test library cannot be used in
                // a function that returns a value; callers check the -1 themselves.
                ADD_FAILURE() << Asked();
                return -1;
            }
        }
        EXPECT_TRUE(doc.OnSaveDocument(path));
        // Reading the file replaces the items of this document, so positions and references taken
        // before this line no longer hold. The system is therefore searched for by name.
        EXPECT_TRUE(doc.OnOpenDocument(path));
        const auto it = std::find_if(doc.items.begin(), doc.items.end(),
                                     [&](const sItemData& i) { return i.IsSystemItem() && i.sys.Name() == name; });
        if (it == doc.items.end())
            return -1;
        EXPECT_EQ(it->type, typeObjectSystem);
        EXPECT_EQ(it->sys.SystemType(), type);
        EXPECT_EQ(it->sys.DriverId(), driver);
        EXPECT_EQ(it->sys.Port(), 1);
        // The position in the reopened document, good until items are next added or removed.
        return static_cast<int>(it - doc.items.begin());
    }

    Zel::TestSupport::DriverCatalogueFolders folders;  // holds the catalogue's schema documents
    Zel::Doc::DocumentHost host;
    std::string path;
};

TEST_F(SystemsEndToEnd, GyroCreatedSavedReopenedAndEdited)
{
    Zel::App::TamsoraApp app;
    ASSERT_TRUE(Init(app, path, host));
    CTamsoraDoc& doc = app.Document();
    const std::size_t before = doc.items.size();
    const int index = CreateSaveAndReopen(doc, 5, 50001, "Gyro 1", [](Zel::Controls::SheetHarness& h) {
        ASSERT_TRUE(h.selectData("location", 7));
        EXPECT_TRUE(h.finish());
    });
    ASSERT_GE(index, 0);
    EXPECT_EQ(doc.items.size(), before + 2);  // the system and its heading observation
    {
        Zel::Controls::ScriptedSheetRun run([](Zel::Controls::SheetHarness& h) {
            EXPECT_EQ(h.title(), "Edit System [Gyro 1]");
            EXPECT_EQ(h.control<QComboBox>("port")->currentData().toInt(), 1);
            ASSERT_TRUE(h.next());
            // The choice of the ship made at creation is shown but cannot be changed when the
            // system is edited.
            EXPECT_FALSE(h.control("location")->isEnabled());  // placed on the ship
            ASSERT_TRUE(h.setText("fixed", "1.5"));
            EXPECT_TRUE(h.finish());
        });
        // The reopened template holds the observation before the system: the tree takes it out,
        // and the system's index it returns is one lower.
        const int edited = doc.EditSystem(3, index, -1);
        ASSERT_EQ(edited, index - 1) << Asked();
        EXPECT_TRUE(doc.items[static_cast<std::size_t>(edited)].IsSystemItem());
        EXPECT_EQ(doc.items[static_cast<std::size_t>(edited)].sys.Name(), "Gyro 1");
    }
    // Found by its type and its block 68 and not by position, as the edit above took the old
    // observation out and moved the others.
    const auto observation = std::find_if(doc.items.begin(), doc.items.end(), [](const sItemData& i) {
        return i.type == typeObservation && GetItemRecordBlock(i, 68, 1);
    });
    ASSERT_NE(observation, doc.items.end());
    double fixed = 0;
    // The fixed value is a double at byte 40 of the block. It is copied out, because the bytes of
    // a block need not be aligned for a double.
    std::memcpy(&fixed, GetItemRecordBlock(*observation, 68, 1) + 40, 8);
    EXPECT_DOUBLE_EQ(fixed, 1.5);
    prompt->Push(Zel::IDNO);
    app.Frame().close();
}

// The port commands follow the systems of the template, also those added
// since it was opened and not yet saved.
TEST_F(SystemsEndToEnd, PortCommandsWorkOnSystemsNotYetSaved)
{
    // The system is added and the commands are checked without a save in between, so the list of
    // systems has to come from memory and not from the file.
    Zel::App::TamsoraApp app;
    ASSERT_TRUE(Init(app, path, host));
    CTamsoraDoc& doc = app.Document();
    app.Frame().UpdateCommandStates();
    for (int id : {cmdIoParameters, cmdIoPorts}) {
        ASSERT_NE(app.Frame().Action(id), nullptr) << id;
        EXPECT_FALSE(app.Frame().Action(id)->isEnabled()) << id;  // no system yet
    }
    {
        Zel::Controls::ScriptedSheetRun run([](Zel::Controls::SheetHarness& h) {
            ASSERT_TRUE(h.selectData("type", 5));
            ASSERT_TRUE(h.selectData("driver", 50001));
            ASSERT_TRUE(h.setText("name", "Gyro 1"));
            ASSERT_TRUE(h.next());
            ASSERT_TRUE(h.selectData("location", 7));
            EXPECT_TRUE(h.finish());
        });
        ASSERT_GE(doc.EditSystem(1, -1, -1), 0) << Asked();
    }
    // EditSystem was called on the document and not through a command of the frame, so the states
    // of the actions are brought up to date here.
    app.Frame().UpdateCommandStates();
    for (int id : {cmdIoParameters, cmdIoPorts})
        EXPECT_TRUE(app.Frame().Action(id)->isEnabled()) << id;
    prompt->Push(Zel::IDNO);
    app.Frame().close();
}

TEST_F(SystemsEndToEnd, MotionSensorCreatedSavedReopenedAndEdited)
{
    Zel::App::TamsoraApp app;
    ASSERT_TRUE(Init(app, path, host));
    CTamsoraDoc& doc = app.Document();
    const int index = CreateSaveAndReopen(doc, 3, 30001, "MRU", [](Zel::Controls::SheetHarness& h) {
        ASSERT_TRUE(h.selectData("object", 7));
        ASSERT_TRUE(h.selectData("node", 70));
        ASSERT_TRUE(h.next());
        EXPECT_TRUE(h.finish());
    });
    ASSERT_GE(index, 0);
    EXPECT_NE(GetItemRecordBlock(doc.items[static_cast<std::size_t>(index)], 226, 1), nullptr);
    {
        Zel::Controls::ScriptedSheetRun run([](Zel::Controls::SheetHarness& h) {
            ASSERT_TRUE(h.next());
            EXPECT_EQ(h.control<QComboBox>("node")->currentData().toInt(), 70);
            ASSERT_TRUE(h.setText("rollOffset", "0.25"));
            ASSERT_TRUE(h.next());
            EXPECT_TRUE(h.finish());
        });
        // The system keeps its position, unlike the gyro above: the motion sensor's values are in
        // a block of its own record, not in an observation that is taken out.
        ASSERT_EQ(doc.EditSystem(3, index, -1), index) << Asked();
    }
    float roll = 0;
    // The roll offset is a float at byte 200 of block 226. 0.25 has an exact binary form, so the
    // text entered comes back without rounding.
    std::memcpy(&roll, GetItemRecordBlock(doc.items[static_cast<std::size_t>(index)], 226, 1) + 200, 4);
    EXPECT_FLOAT_EQ(roll, 0.25f);
    prompt->Push(Zel::IDNO);
    app.Frame().close();
}

TEST_F(SystemsEndToEnd, UsblCreatedSavedReopenedAndEdited)
{
    Zel::App::TamsoraApp app;
    ASSERT_TRUE(Init(app, path, host));
    CTamsoraDoc& doc = app.Document();
    const int index = CreateSaveAndReopen(doc, 2, 20001, "Usbl", [this](Zel::Controls::SheetHarness& h) {
        ASSERT_TRUE(h.selectData("object", 7));
        ASSERT_TRUE(h.selectData("transducer", 70));
        ASSERT_TRUE(h.next());
        ASSERT_TRUE(h.next());
        // Pushed right before finish(), the step that asks the question. The edit below finishes
        // without targets too and needs its own answer.
        prompt->Push(Zel::IDYES);  // no targets: go on
        EXPECT_TRUE(h.finish());
    });
    ASSERT_GE(index, 0);
    EXPECT_NE(GetItemRecordBlock(doc.items[static_cast<std::size_t>(index)], 195, 1), nullptr);
    {
        Zel::Controls::ScriptedSheetRun run([this](Zel::Controls::SheetHarness& h) {
            ASSERT_TRUE(h.next());
            EXPECT_EQ(h.control<QComboBox>("transducer")->currentData().toInt(), 70);
            ASSERT_TRUE(h.next());
            ASSERT_TRUE(h.setText("usedVelocity", "1500"));
            ASSERT_TRUE(h.next());
            prompt->Push(Zel::IDYES);
            EXPECT_TRUE(h.finish());
        });
        ASSERT_EQ(doc.EditSystem(3, index, -1), index) << Asked();
    }
    float velocity = 0;
    // The velocity entered as "1500" is a float at byte 52 of block 195.
    std::memcpy(&velocity, GetItemRecordBlock(doc.items[static_cast<std::size_t>(index)], 195, 1) + 52, 4);
    EXPECT_FLOAT_EQ(velocity, 1500.0f);
    prompt->Push(Zel::IDNO);
    app.Frame().close();
}

// Follows the pane through selections of different kinds: rows, a heading, an object with its
// preview and a node without content. In between it separates laying out, which happens at each
// size, from building, which belongs to a change of selection.
TEST_F(EndToEnd, SelectingTreeItemsShowsTheirRowsAndLayoutNeverRebuildsThem)
{
    Zel::App::TamsoraApp app;
    ASSERT_TRUE(Init(app, ""));
    QTreeWidget& tree = app.Frame().Tree();
    PropertiesPane& pane = app.Frame().Properties();
    EXPECT_EQ(pane.objectName(), "propertiesPane");

    QTreeWidgetItem* utc = Find(tree, "UTC to GPS Correction");
    ASSERT_NE(utc, nullptr);
    tree.setCurrentItem(utc);
    // Fatal on purpose, as front() below needs at least one row.
    ASSERT_FALSE(pane.Sheet().rows.empty());
    EXPECT_EQ(pane.Sheet().rows.front().label, "UTC to GPS time correction: ");
    EXPECT_EQ(pane.Sheet().HeadingLine(), "UTC to GPS Correction");

    QTreeWidgetItem* general = Find(tree, "General");
    ASSERT_NE(general, nullptr);
    tree.setCurrentItem(general);
    EXPECT_EQ(pane.Sheet().heading, "Information");
    EXPECT_GT(pane.ContentHeight(), 0);

    // Painting, resizing and scrolling lay the rows out again; they never rebuild them.
    const int builds = pane.BuildCount();
    // Smaller than the text, so the pane has something to scroll. grab() paints at once, without
    // waiting for the event loop, so a rebuild caused by painting would be counted before the
    // comparison.
    pane.resize(120, 60);
    pane.grab();
    pane.verticalScrollBar()->setValue(pane.verticalScrollBar()->maximum());
    pane.resize(600, 400);
    pane.grab();
    EXPECT_EQ(pane.BuildCount(), builds);

    // An object shows its outline preview below the text; other items none.
    {
        CTamsoraDoc& doc = app.Document();
        const int object = viewstest::AddItem(doc, typeObject, 197, {12, 10});
        // A block of the proper size filled with zeros. The vector is a temporary that lives until
        // the call has ended, which is long enough for the bytes to be read.
        AddItemRecordBlock(&doc.items[static_cast<std::size_t>(object)], 166,
                           std::vector<std::uint8_t>(static_cast<std::size_t>(GetHeaderRecordSize(166)), 0).data(),
                           GetHeaderRecordSize(166));
        pane.resize(500, 900);
        // The pane is told directly, because the object was added to the document without a node
        // in the tree that could be selected.
        pane.OnUpdate(hintSelectionChanged, object);
        EXPECT_EQ(pane.Sheet().heading, "Object");
        EXPECT_FALSE(pane.PreviewRect().isEmpty());
        pane.grab();
        pane.resize(500, 60);  // the text is taller than the pane: no preview
        EXPECT_TRUE(pane.PreviewRect().isEmpty());
        tree.setCurrentItem(general);
        EXPECT_TRUE(pane.PreviewRect().isEmpty());
    }

    // A grouping node without rows leaves the pane blank.
    QTreeWidgetItem* datums = Find(tree, "Datums");
    ASSERT_NE(datums, nullptr);
    tree.setCurrentItem(datums);
    // Also shows that the rows of the item selected before were dropped and not left standing.
    EXPECT_TRUE(pane.Sheet().Empty());
    EXPECT_EQ(pane.ContentHeight(), 0);
}

TEST_F(EndToEnd, ThePrintCommandsPrintTheReport)
{
    Zel::App::TamsoraApp app;
    ASSERT_TRUE(Init(app, ""));
    MainFrame& frame = app.Frame();
    const std::string pdf = (folder / "report.pdf").string();
    int dialogs = 0;
    // Stands for a user who picks a PDF file and confirms. Returning true lets the print go on
    // with this printer; false, further below, is the cancel.
    frame.runPrintDialog = [&](QPrinter& printer) {
        ++dialogs;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        return true;
    };
    int previews = 0, setups = 0;
    // Preview and setup are merely counted: the point is that each command reaches its own dialog,
    // once.
    frame.runPrintPreview = [&](QPrinter&) { ++previews; };
    frame.runPageSetup = [&](QPrinter&) { ++setups; };
    frame.RunCommand(cmdPrintSetup);
    frame.RunCommand(cmdPrintPreview);
    EXPECT_EQ(setups, 1);
    EXPECT_EQ(previews, 1);
    frame.RunCommand(cmdPrint);
    EXPECT_EQ(dialogs, 1);
    // Checked before the text is extracted, so that a missing file is reported as such and not as
    // a missing heading.
    ASSERT_TRUE(fs::exists(pdf));
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("SURVEY DEFINITIONS"), std::string::npos) << text;
    EXPECT_NE(text.find("Page 1 of "), std::string::npos) << text;
    EXPECT_NE(text.find("Datum Definitions"), std::string::npos) << text;

    // Cancelling the print dialog prints nothing.
    fs::remove(pdf);
    // The file of the first print was removed, so a file at this path after the command could come
    // just from the cancelled print.
    frame.runPrintDialog = [&](QPrinter&) { return false; };
    frame.RunCommand(cmdPrint);
    EXPECT_FALSE(fs::exists(pdf));
}

TEST_F(EndToEnd, TheCommandLinePrintsATemplateToAPdfWithoutADisplay)
{
    const std::string path = MakeFixture();
    const std::string pdf = (folder / "fixture.pdf").string();
    {
        // The target already exists with other content, so the text found below proves that the
        // print replaced it.
        std::ofstream old(pdf);
        old << "old";
    }
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // RunTamsora chooses the offscreen platform by itself when these three variables are missing.
    // A test environment usually sets at least one of them, which would hide that choice.
    env.remove("QT_QPA_PLATFORM");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("Database");
    UseTestCatalogue(env);
    program.setProcessEnvironment(env);
    program.start(TAMSORA_EXECUTABLE, {"--print-to", QString::fromStdString(path), QString::fromStdString(pdf)});
    ASSERT_TRUE(program.waitForFinished(60000)) << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    const std::string text = PdfText(pdf);
    // The header line, the page text and the sections in their order.
    EXPECT_NE(text.find("Tamsora: " + path), std::string::npos) << text;
    const char* order[] = {
        "Page 1 of",          "SURVEY DEFINITIONS",  "General Definitions",    "Geodetic Definitions",
        "OBJECT DEFINITIONS", "NETWORK DEFINITIONS", "Fixed Node Definitions", "SYSTEM DEFINITIONS"};
    // Each search starts where the last heading was found, so the headings must come in this
    // order; one that stands earlier in the text is not found and ends the test.
    std::size_t at = 0;
    for (const char* expected : order) {
        const std::size_t next = text.find(expected, at);
        ASSERT_NE(next, std::string::npos) << expected << "\n" << text;
        at = next;
    }

    // A printer that does not exist: an error and a failing exit code; the switch without its arguments too.
    QProcess missing;
    missing.setProcessEnvironment(env);
    missing.start(TAMSORA_EXECUTABLE, {"/pt", QString::fromStdString(path), "NoSuchPrinter"});
    ASSERT_TRUE(missing.waitForFinished(60000));
    // The template opens, but the print fails, so RunPrint returns 1 and writes the reason to the
    // error stream, where the printer is named.
    EXPECT_NE(missing.exitCode(), 0);
    EXPECT_NE(missing.readAllStandardError().toStdString().find("NoSuchPrinter"), std::string::npos);
    QProcess incomplete;
    incomplete.setProcessEnvironment(env);
    incomplete.start(TAMSORA_EXECUTABLE, {"/p"});
    ASSERT_TRUE(incomplete.waitForFinished(60000));
    // The arguments are the program and "/p", so argc is 2; the switch stands at 1 and needs one
    // more, and 1 + 1 >= 2 reports it. RunPrint returns 2 for such an error before it opens
    // anything.
    EXPECT_EQ(incomplete.exitCode(), 2);
}

// Calls the parser alone, without an application. The last case, "/pt a.db", has argc 3 and needs
// two arguments after position 1: 1 + 2 >= 3 is an error, found before the template is taken over.
// So print is true while database and printer stay empty.
TEST(PrintSwitches, ParseTheStandardForms)
{
    struct Case {
        std::vector<const char*> args;
        bool print;
        const char* database;
        const char* printer;
        // Just whether an error is expected; its wording is not compared.
        bool error;
    };
    const Case cases[] = {
        {{"tamsora", "a.db"}, false, "", "", false},
        {{"tamsora", "/p", "a.db"}, true, "a.db", "", false},
        {{"tamsora", "--print", "a.db"}, true, "a.db", "", false},
        {{"tamsora", "/pt", "a.db", "out.pdf"}, true, "a.db", "out.pdf", false},
        {{"tamsora", "--print-to", "a.db", "Office"}, true, "a.db", "Office", false},
        {{"tamsora", "/pt", "a.db"}, true, "", "", true},
    };
    for (const Case& c : cases) {
        // The parser takes argv as main passes it, as pointers to changeable text. It does not
        // write through them and stops at argc, so literals and a list without a closing null
        // pointer will do.
        std::vector<char*> argv;
        for (const char* a : c.args)
            argv.push_back(const_cast<char*>(a));
        const auto r = Zel::App::ParsePrintSwitches(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(r.print, c.print) << c.args[1];
        EXPECT_EQ(r.database, c.database) << c.args[1];
        EXPECT_EQ(r.printer, c.printer) << c.args[1];
        EXPECT_EQ(!r.error.empty(), c.error) << c.args[1];
    }
}
