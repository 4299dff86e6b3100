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

namespace fs = std::filesystem;
using namespace Zel::Views;

namespace {

std::string BytesOf(const fs::path& p)
{
    std::stringstream s;
    s << std::ifstream(p, std::ios::binary).rdbuf();
    return s.str();
}

class SurroundingsWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("Database");
        prompt = std::make_shared<Zel::ScriptedPrompt>();
        Zel::SetPrompt(prompt);
        folder = fs::temp_directory_path() / ("tamsora-surroundings-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        chooser = std::make_shared<Zel::Controls::ScriptedFileChooser>();
        previousChooser = Zel::Controls::SetFileChooser(chooser);
    }
    void TearDown() override
    {
        Zel::Controls::SetFileChooser(previousChooser);
        Zel::SetPrompt(nullptr);
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    bool Start(Zel::App::TamsoraApp& app, const std::string& database)
    {
        Zel::Controls::ScriptedSheetRun run([](Zel::Controls::SheetHarness& h) { h.cancel(); });
        return app.InitInstance(database, Zel::AppTests::CatalogueHost());
    }
    // A template saved by another run of the program.
    std::string SavedTemplate(const std::string& name)
    {
        const std::string path = (folder / name).string();
        Zel::App::TamsoraApp app;
        EXPECT_TRUE(Start(app, ""));
        EXPECT_TRUE(app.Document().OnSaveDocument(path));
        prompt->Push(Zel::IDNO);
        app.Frame().close();
        prompt->Clear();
        return path;
    }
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
    const fs::path otherRuntime = folder / "other-runtime";
    fs::create_directories(otherRuntime);
    Zel::TestSupport::LockHolder other([&] {
        ::setenv("XDG_RUNTIME_DIR", otherRuntime.c_str(), 1);
        static Zel::Doc::FileDatabaseLock lock;
        return lock.TryLock(path);
    });
    ASSERT_TRUE(other.Locked());

    Zel::App::TamsoraApp app;
    ASSERT_TRUE(Start(app, path)) << Asked();
    MainFrame& frame = app.Frame();
    EXPECT_NE(Asked().find("\"" + path + "\" is in use by"), std::string::npos) << Asked();
    EXPECT_NE(Asked().find("process " + std::to_string(other.Pid())), std::string::npos) << Asked();
    EXPECT_NE(frame.windowTitle().toStdString().find("Read-Only"), std::string::npos);

    // Save As onto the held file: refused, naming who holds it; the file and the title stay.
    app.Document().SetModifiedFlag();
    chooser->PushFile(path);
    prompt->Clear();
    frame.RunCommand(cmdFileSaveAs);
    EXPECT_NE(Asked().find("\"" + path + "\" is in use by"), std::string::npos) << Asked();
    EXPECT_EQ(BytesOf(path), before);
    EXPECT_EQ(app.Document().state.readOnly, 1);

    other.Stop();
    prompt->Push(Zel::IDOK);
    frame.close();
}

TEST_F(SurroundingsWalk, ExportsAskForTheirTargetAndNeverReplaceTheOpenTemplate)
{
    const std::string path = SavedTemplate("t.db");
    fs::create_symlink("t.db", folder / "link.db");
    const fs::path notes = folder / "t.xml";
    std::ofstream(notes) << "my precious notes";
    Zel::App::TamsoraApp app;
    ASSERT_TRUE(Start(app, path)) << Asked();
    MainFrame& frame = app.Frame();
    std::int32_t id = -1;
    app.Document().StoreGeodeticText(
        R"(GEOGCS["WGS 84",DATUM["WGS_1984",SPHEROID["WGS 84",6378137,298.257223563]],UNIT["degree",0.0174532925199433]])",
        id, false);
    app.Document().SetModifiedFlag(false);
    const std::string before = BytesOf(path);

    // XML: the dialog proposes "<template>.xml"; Cancel leaves the notes as they are.
    chooser->PushCancel();
    prompt->Clear();
    frame.RunCommand(cmdExportXml);
    ASSERT_EQ(chooser->FileRequests().size(), 1u);
    EXPECT_FALSE(chooser->FileRequests()[0].open);
    EXPECT_NE(chooser->FileRequests()[0].flags & Zel::Controls::OFN_OVERWRITEPROMPT, 0u);
    EXPECT_EQ(chooser->FileRequests()[0].fileName, "t.xml");
    EXPECT_EQ(BytesOf(notes), "my precious notes");

    // Onto the open template, by its own name or a link to it: refused, the template whole.
    for (const fs::path& target : {fs::path(path), folder / "link.db"}) {
        SCOPED_TRACE(target.string());
        for (const int command : {static_cast<int>(cmdExportXml), static_cast<int>(cmdExportWkt)}) {
            chooser->PushFile(target.string());
            prompt->Clear();
            frame.RunCommand(command);
            EXPECT_NE(Asked().find("\"" + target.string() + "\" is the open template"), std::string::npos)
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
    std::ofstream(home) << "x";
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    {
        Zel::App::TamsoraApp app;
        ASSERT_TRUE(Start(app, ""));
        MainFrame& frame = app.Frame();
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
        QApplication::processEvents();
    }
    if (old)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}
