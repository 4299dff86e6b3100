// The program around its template file, as the user meets it: a template held by
// another instance elsewhere, exports onto files that exist and onto the open
// template, settings that cannot be written. Questions are answered by a script;
// nothing is lost and every message names its file.
#include <gtest/gtest.h>

#include <QApplication>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/gui/TamsoraApp.h"
#include "app/gui/tests/ProgramTestSupport.h"
#include "controls/core/FileDialogRules.h"
#include "controls/wizard/SheetHarness.h"
#include "document/TamsoraDoc.h"
#include "platform/Prompt.h"
#include "platform/tests/LockHolder.h"
#include "tamsora/TestPaths.h"
#include "views/core/Commands.h"
#include "views/qt/MainFrame.h"
#include "views/qt/ReportPrinter.h"
#include "foundation/text/Log.h"
#include "geodetic-editors/tools-core/TestPointReports.h"
#include "object-editors/core/SquatPageRules.h"
#include "objects/outline/DxfDrawingExchange.h"
#include "objects/outline/DxfOutline.h"
#include "objects/outline/OutlineFiles.h"
#include "platform/FileLock.h"
#include "platform/SettingsStore.h"
#include "soundvelocity/ascii/LayoutFile.h"
#include <QPrinter>
#include <sys/stat.h>
#include <functional>

namespace fs = std::filesystem;
using namespace Zel::Views;

namespace {

// Reads the file in binary mode, so that comparing two results compares the files byte for byte. A
// file that cannot be opened gives an empty string.
std::string BytesOf(const fs::path& p)
{
    std::stringstream s;
    s << std::ifstream(p, std::ios::binary).rdbuf();
    return s.str();
}

// Fixture that replaces both ways the program has of asking the user: the prompt for questions and
// the file chooser for file dialogs. Tests queue the answers before the command that needs them,
// then read the recorded questions and requests.
class SurroundingsWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("Database");
        prompt = std::make_shared<Zel::ScriptedPrompt>();
        Zel::SetPrompt(prompt);
        // The process id keeps the folders of test processes running at the same time apart.
        folder = fs::temp_directory_path() / ("tamsora-surroundings-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        chooser = std::make_shared<Zel::Controls::ScriptedFileChooser>();
        previousChooser = Zel::Controls::SetFileChooser(chooser);
    }
    void TearDown() override
    {
        // Both are process-wide, so they must not outlast the test that installed them.
        Zel::Controls::SetFileChooser(previousChooser);
        Zel::SetPrompt(nullptr);
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    // Starts on the named template, or on a new one when the name is empty. The scripted run lasts
    // until the call returns and cancels a sheet opened meanwhile.
    bool Start(Zel::App::TamsoraApp& app, const std::string& database)
    {
        Zel::Controls::ScriptedSheetRun run([](Zel::Controls::SheetHarness& h) { h.cancel(); });
        return app.InitInstance(database, Zel::AppTests::CatalogueHost());
    }
    // A template saved by another run of the program.
    std::string SavedTemplate(const std::string& name)
    {
        const std::string path = (folder / name).string();
        // This program ends with the function, so the file is free for the test to open or to have
        // locked by another process.
        Zel::App::TamsoraApp app;
        EXPECT_TRUE(Start(app, ""));
        EXPECT_TRUE(app.Document().OnSaveDocument(path));
        // The answer for the question asked on close, queued beforehand.
        prompt->Push(Zel::IDNO);
        app.Frame().close();
        // Drops this run's questions, so that Asked() later shows what the test itself caused.
        prompt->Clear();
        return path;
    }
    // The questions so far, one after another, both for searching and as the explanation when a
    // check fails.
    std::string Asked() const
    {
        std::string all;
        for (const auto& q : prompt->Questions())
            all += q.text + "\n";
        return all;
    }

    std::shared_ptr<Zel::ScriptedPrompt> prompt;
    std::shared_ptr<Zel::Controls::ScriptedFileChooser> chooser;
    std::shared_ptr<Zel::Controls::IFileChooser> previousChooser;
    fs::path folder;
};

}  // namespace

TEST_F(SurroundingsWalk, ATemplateHeldByAnInstanceElsewhereOpensReadOnlyAndSaveAsCannotTakeIt)
{
    const std::string path = SavedTemplate("sa.db");
    const std::string before = BytesOf(path);
    // The holder gets a runtime directory of its own, so that nothing kept there can link the two
    // instances; the file is what they have in common.
    const fs::path otherRuntime = folder / "other-runtime";
    fs::create_directories(otherRuntime);
    Zel::TestSupport::LockHolder other([&] {
        ::setenv("XDG_RUNTIME_DIR", otherRuntime.c_str(), 1);
        // Static, so that the lock object outlives the callback. A local one would end on return,
        // and the file would no longer be held.
        static Zel::Doc::FileDatabaseLock lock;
        return lock.TryLock(path);
    });
    // Without a real holder the checks below would test an ordinary open, so the test stops here.
    ASSERT_TRUE(other.Locked());

    Zel::App::TamsoraApp app;
    // A held file does not stop the start: the program must come up, say who holds the file and
    // mark the title read-only.
    ASSERT_TRUE(Start(app, path)) << Asked();
    MainFrame& frame = app.Frame();
    EXPECT_NE(Asked().find("\"" + path + "\" is in use by"), std::string::npos) << Asked();
    EXPECT_NE(Asked().find("process " + std::to_string(other.Pid())), std::string::npos) << Asked();
    EXPECT_NE(frame.windowTitle().toStdString().find("Read-Only"), std::string::npos);

    // Save As onto the held file: refused, naming who holds it; the file and the title stay.
    app.Document().SetModifiedFlag();
    chooser->PushFile(path);
    // Cleared so that the message found next must come from Save As and not from the opening
    // above.
    prompt->Clear();
    frame.RunCommand(cmdFileSaveAs);
    EXPECT_NE(Asked().find("\"" + path + "\" is in use by"), std::string::npos) << Asked();
    EXPECT_EQ(BytesOf(path), before);
    EXPECT_EQ(app.Document().state.readOnly, 1);

    // The holder is kept until here, since the refusal depends on the file still being held.
    other.Stop();
    // The document is still modified and read-only, and its exit question takes OK for leaving,
    // not No as for a writable template.
    prompt->Push(Zel::IDOK);
    frame.close();
}

// Walks one export through cancel, refusal and success. The template's bytes are compared after
// each refusal, so a message without real protection would not pass.
TEST_F(SurroundingsWalk, ExportsAskForTheirTargetAndNeverReplaceTheOpenTemplate)
{
    const std::string path = SavedTemplate("t.db");
    // The link's target is relative and resolves against the link's own folder, so it points at
    // the template beside it.
    fs::create_symlink("t.db", folder / "link.db");
    // Exactly the name the dialog will propose for t.db, so a proposal written without asking
    // would destroy this text.
    const fs::path notes = folder / "t.xml";
    std::ofstream(notes) << "my precious notes";
    Zel::App::TamsoraApp app;
    ASSERT_TRUE(Start(app, path)) << Asked();
    MainFrame& frame = app.Frame();
    std::int32_t id = -1;
    // Gives the template a coordinate system, so that the exports have one to write.
    app.Document().StoreGeodeticText(
        R"(GEOGCS["WGS 84",DATUM["WGS_1984",SPHEROID["WGS 84",6378137,298.257223563]],UNIT["degree",0.0174532925199433]])",
        id, false);
    // Reset after the set-up, because a refused export is later required to leave the template
    // unmodified.
    app.Document().SetModifiedFlag(false);
    const std::string before = BytesOf(path);

    // XML: the dialog proposes "<template>.xml"; Cancel leaves the notes as they are.
    chooser->PushCancel();
    prompt->Clear();
    frame.RunCommand(cmdExportXml);
    // Fatal, because the lines below read the first request.
    ASSERT_EQ(chooser->FileRequests().size(), 1u);
    EXPECT_FALSE(chooser->FileRequests()[0].open);
    // With this flag the dialog itself asks before an existing file is chosen.
    EXPECT_NE(chooser->FileRequests()[0].flags & Zel::Controls::OFN_OVERWRITEPROMPT, 0u);
    EXPECT_EQ(chooser->FileRequests()[0].fileName, "t.xml");
    EXPECT_EQ(BytesOf(notes), "my precious notes");

    // Onto the open template, by its own name or a link to it: refused, the template whole.
    for (const fs::path& target : {fs::path(path), folder / "link.db"}) {
        SCOPED_TRACE(target.string());
        for (const int command : {static_cast<int>(cmdExportXml), static_cast<int>(cmdExportWkt)}) {
            // Each run of a command uses up one queued answer, so the target is pushed anew every
            // time.
            chooser->PushFile(target.string());
            prompt->Clear();
            frame.RunCommand(command);
            // The message must quote the name the user chose, which for the link is link.db and
            // not t.db.
            EXPECT_NE(Asked().find("\"" + target.string() + "\" is in use by this program"), std::string::npos)
                << Asked();
            EXPECT_EQ(BytesOf(path), before);
            EXPECT_FALSE(app.Document().IsModified());
        }
    }

    // Elsewhere: written, and named.
    chooser->PushFile((folder / "chosen.xml").string());
    prompt->Clear();
    frame.RunCommand(cmdExportXml);
    EXPECT_TRUE(fs::exists(folder / "chosen.xml"));
    EXPECT_NE(Asked().find((folder / "chosen.xml").string()), std::string::npos) << Asked();
    prompt->Push(Zel::IDNO);
    frame.close();
}

TEST_F(SurroundingsWalk, SettingsThatCannotBeWrittenAreSaidOnce)
{
    const std::string home = (folder / "config-is-a-file").string();
    // A regular file where a directory is expected makes everything below it impossible to create,
    // whatever the user's permissions.
    std::ofstream(home) << "x";
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied, because a later setenv may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    {
        // Lives in an inner block, so that it is destroyed while the unusable settings location is
        // still set; the environment is restored after it.
        Zel::App::TamsoraApp app;
        ASSERT_TRUE(Start(app, ""));
        MainFrame& frame = app.Frame();
        // Repeats a command and lets pending events run after each round, so that a message given
        // on every failed save would show up three times.
        for (int round = 0; round < 3; ++round) {
            frame.RunCommand(cmdSortNodes);
            QApplication::processEvents();
        }
        std::size_t told = 0;
        for (const auto& q : prompt->Questions())
            if (q.text.rfind("The settings cannot be saved", 0) == 0) {
                ++told;
                EXPECT_NE(q.text.find(home), std::string::npos) << q.text;
            }
        EXPECT_EQ(told, 1u) << Asked();
        prompt->Push(Zel::IDNO);
        frame.close();
        // Handles what the close left pending before the environment changes back.
        QApplication::processEvents();
    }
    // A variable that was not set is removed again, since set-but-empty is a different state.
    if (old)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

namespace {

// Every writer of the program, each writing the file at `target`; false (or a
// throw) when it wrote nothing.
struct Writer {
    // Also a key: the test picks out "Save As", "log file", "print switch to a PDF file" and
    // "settings" by this text, so a renamed entry must be renamed there too.
    const char* name;
    std::function<bool(Zel::App::TamsoraApp&, const std::string& target)> write;
};

// Builds the table the next test goes through. The entries capture what they need by value and so
// stay usable after this function has returned; a new way of writing files is covered by adding an
// entry.
std::vector<Writer> ProgramWriters(const std::shared_ptr<Zel::Controls::ScriptedFileChooser>& chooser)
{
    using namespace Zel::Objects;
    // A callable and not a value, so each writer that needs shapes builds a fresh set from the
    // same three rows.
    const auto shapes = [] {
        return OutlineFiles::ShapesFromCsvText("0,0,0,0,\n1,1,1,1,\n2,0,1,1,\n", 0, OutlineFiles::PenUpZero);
    };
    const auto run = [chooser](Zel::App::TamsoraApp& app, int command, const std::string& target) {
        chooser->PushFile(target);
        app.Frame().RunCommand(command);
        // A menu command gives no result to pass on, so true says nothing here; the test judges
        // these writers by the template's bytes and by the questions.
        return true;
    };
    return {
        {"Save As",
         [chooser](Zel::App::TamsoraApp& app, const std::string& target) {
             app.Document().SetModifiedFlag();
             chooser->PushFile(target);
             return app.Document().SaveDatabaseAs();
         }},
        {"File > Export > XML",
         [run](Zel::App::TamsoraApp& app, const std::string& t) { return run(app, cmdExportXml, t); }},
        {"File > Export > WKT",
         [run](Zel::App::TamsoraApp& app, const std::string& t) { return run(app, cmdExportWkt, t); }},
        {"File > Print > Print to File",
         [](Zel::App::TamsoraApp& app, const std::string& target) {
             // Stands in for the print dialog: it sets the output file and accepts. The hook stays
             // on the frame, but each call replaces it with one for its own target.
             app.Frame().runPrintDialog = [target](QPrinter& printer) {
                 printer.setOutputFileName(QString::fromStdString(target));
                 return true;
             };
             app.Frame().RunCommand(cmdPrint);
             return true;
         }},
        {"print switch to a PDF file",
         [](Zel::App::TamsoraApp& app, const std::string& target) {
             return PrintTemplateTo(app.Document(), target, nullptr);
         }},
        {"outline To CSV File",
         [shapes](Zel::App::TamsoraApp&, const std::string& t) {
             // Prompt() returns the scripted prompt, so what this writer tells the user ends up in
             // Asked().
             return OutlineFiles::WriteCsvFile(t, shapes(), 0, OutlineFiles::PenUpZero, Zel::Prompt());
         }},
        {"outline To Shape File",
         [shapes](Zel::App::TamsoraApp&, const std::string& t) {
             return OutlineFiles::WritePointFile(t, shapes(), Zel::Prompt());
         }},
        {"outline To DXF File",
         [shapes](Zel::App::TamsoraApp&, const std::string& t) {
             DxfDrawingExchange io;
             DxfOutlineExchange exchange(io, Zel::Prompt(), 1.0, "m");
             exchange.SetFromShapes(shapes());
             DxfSettings settings;
             settings.fileName = t;
             settings.views[0].layerName = "TOP";
             return exchange.ExportToDxf(settings);
         }},
        {"geodetic test report",
         [](Zel::App::TamsoraApp&, const std::string& t) {
             Zel::GeodeticTools::ReportFile report;
             return report.Open(t);
         }},
        {"squat table",
         [](Zel::App::TamsoraApp&, const std::string& t) {
             // Appends to its target, so a failure would show as a template that has grown, not as
             // one replaced.
             return Zel::ObjectEditors::AppendSquatReport(t, "Speed\tSquat\n");
         }},
        {"ASCII layouts",
         [](Zel::App::TamsoraApp&, const std::string& t) {
             Zel::Format::ASCII::CLayoutList layouts;
             return Zel::Format::ASCII::CLayoutFile(layouts).Write(t);
         }},
        {"settings",
         [](Zel::App::TamsoraApp&, const std::string& t) { return Zel::SettingsStore(t, false).CreateKey("Key"); }},
        {"log file",
         [](Zel::App::TamsoraApp&, const std::string& t) {
             // The log's settings are process-wide. Each setter returns the former value, which is
             // put back once the file is closed.
             const std::int32_t level = ZLog::SetLevel(2);
             const std::int32_t outputs = ZLog::SetOutputSwitches(1);
             ZLog::SetLogFile(t.c_str(), true);
             // Read before the close below, after which the answer would say nothing about the
             // target.
             const bool open = ZLog::IsLogFileOpen();
             ZLog::CloseLogFile();
             ZLog::SetOutputSwitches(outputs);
             ZLog::SetLevel(level);
             return open;
         }},
    };
}

}  // namespace

// Tries each writer on each name of three templates: one locked by another process, one open in
// this program and one that merely carries a lock label.
TEST_F(SurroundingsWalk, NoWriterOfTheProgramWritesOverATemplateOpenHereOrHeldElsewhere)
{
    const std::string held = SavedTemplate("held.db");
    const std::string open = SavedTemplate("open.db");
    const std::string labelled = SavedTemplate("labelled.db");
    // Nobody locks this template; the label alone must count as a holder. Its first two lines come
    // back in the message as "surveyor on remotebox".
    std::ofstream(Zel::LockLabelPath(labelled)) << "surveyor\nremotebox\n4711\n2024-05-01 08:00:00\n";
    const fs::path otherRuntime = folder / "other-runtime";
    fs::create_directories(otherRuntime);
    Zel::TestSupport::LockHolder other([&] {
        ::setenv("XDG_RUNTIME_DIR", otherRuntime.c_str(), 1);
        static Zel::Doc::FileDatabaseLock lock;
        return lock.TryLock(held);
    });
    ASSERT_TRUE(other.Locked());

    Zel::App::TamsoraApp app;
    ASSERT_TRUE(Start(app, open)) << Asked();
    std::int32_t id = -1;
    app.Document().StoreGeodeticText(
        R"(GEOGCS["WGS 84",DATUM["WGS_1984",SPHEROID["WGS 84",6378137,298.257223563]],UNIT["degree",0.0174532925199433]])",
        id, false);
    app.Document().SetModifiedFlag(false);
    // Saved so that the file on disk already holds the geodesy; from here on its bytes must not
    // change.
    ASSERT_TRUE(app.Document().OnSaveDocument(open));

    // Each template by its name, a symbolic link and a hard link (named .pdf for the print switch).
    std::vector<std::pair<std::string, std::string>> targets;  // target, template
    // Three templates under three names give nine targets, each kept with the template it leads
    // to.
    for (const std::string& t : {held, open, labelled}) {
        const std::string stem = fs::path(t).stem().string();
        fs::create_symlink(t, folder / (stem + "-link.db"));
        // A hard link cannot be traced back to the template's path, so it is recognised by the
        // identity of the file and not by its name.
        fs::create_hard_link(t, folder / (stem + "-hard.pdf"));
        for (const fs::path& target : {fs::path(t), folder / (stem + "-link.db"), folder / (stem + "-hard.pdf")})
            targets.emplace_back(target.string(), t);
    }
    // Asked for while the holder is alive and compared word for word with the messages below.
    const std::string holderOfHeld = Zel::HolderOf(held).Text();
    EXPECT_NE(holderOfHeld.find("process " + std::to_string(other.Pid())), std::string::npos) << holderOfHeld;
    // Thirteen writers on nine targets make 117 pairs, of which the three of Save As onto the open
    // template are left out, leaving 114.
    for (const Writer& w : ProgramWriters(chooser)) {
        for (const auto& [target, original] : targets) {
            // Save As onto its own template is its save.
            if (w.name == std::string("Save As") && original == open)
                continue;
            SCOPED_TRACE(std::string(w.name) + " onto " + target);
            const std::string before = BytesOf(original);
            // Each pair starts from an unmodified document and an empty list of questions, so that
            // one writer's traces are not taken for the next one's.
            app.Document().SetModifiedFlag(false);
            prompt->Clear();
            bool wrote = false;
            try {
                wrote = w.write(app, target);
            } catch (const std::exception& e) {
                // A throw is recorded as a failure, and the remaining pairs are still tried.
                ADD_FAILURE() << e.what();
            }
            // Compared inside EXPECT_TRUE, so that a failure prints the short message and not two
            // whole binary files.
            EXPECT_TRUE(BytesOf(original) == before) << "the template was written";
            // These three must themselves report that they wrote nothing. The result of the others
            // is not checked.
            if (w.name == std::string("log file") || w.name == std::string("print switch to a PDF file") ||
                w.name == std::string("settings")) {
                EXPECT_FALSE(wrote);
            }
            // Said to the user where the writer speaks to one, naming the holder.
            const std::string said = Asked();
            // A writer that says nothing passes here, as its effect on the file has been checked
            // above.
            if (!said.empty()) {
                // Chosen by the template and not by the target's name: labelled-hard.pdf leads to
                // labelled.db, so its message must name "surveyor on remotebox".
                const std::string holder = original == open   ? "this program"
                                           : original == held ? holderOfHeld
                                                              : "surveyor on remotebox";
                EXPECT_NE(said.find("is in use by " + holder), std::string::npos) << said.substr(0, 600);
            }
        }
    }
    prompt->Clear();
    prompt->Push(Zel::IDNO);
    app.Frame().close();
}

// Closes a changed template that may not be written, first cancelling the question and then
// accepting it.
TEST_F(SurroundingsWalk, TheExitQuestionOfAReadOnlyTemplateSaysItIsReadOnly)
{
    const std::string path = SavedTemplate("ro.db");
    ::chmod(path.c_str(), 0444);
    Zel::App::TamsoraApp app;
    ASSERT_TRUE(Start(app, path)) << Asked();
    // The change is what brings up the exit question.
    app.Document().SetModifiedFlag();
    prompt->Clear();
    prompt->Push(Zel::IDCANCEL);
    // close() returns false when the window refuses to close, which shows that Cancel keeps the
    // program open.
    EXPECT_FALSE(app.Frame().close());
    // Exactly one question, and fatal because the checks below read it.
    ASSERT_EQ(prompt->Questions().size(), 1u) << Asked();
    // The text must not be the file's title with its mark run into a question mark; it has to
    // point to Save As, the way to keep the changes.
    EXPECT_EQ(prompt->Questions()[0].text.find("(Read-Only)?"), std::string::npos) << Asked();
    EXPECT_NE(prompt->Questions()[0].text.find("Save As"), std::string::npos) << Asked();
    // OK leaves without saving, so this second close goes through.
    prompt->Push(Zel::IDOK);
    EXPECT_TRUE(app.Frame().close());
}
