// The document's project over the suite's project settings file: the project's name,
// coordinate system and current database, the coordinate system a new template takes,
// and the settings broadcast after a save of the project's current database.
#include "document/SettingsFileProject.h"
#include "document/tests/DocTestSupport.h"
#include "foundation/ipc/SettingsBroadcaster.h"
#include "foundation/settings/ProjectMetadata.h"
#include "foundation/settings/ProjectSettings.h"
#include "foundation/settings/Registry.h"
#include "platform/IpcEvent.h"

#include <cstdlib>
#include <mutex>

using namespace doctest;

namespace {

constexpr const char* kProjectCrs =
    R"(PROJCS["WGS 84 / UTM zone 31N",GEOGCS["WGS 84",DATUM["WGS_1984",SPHEROID["WGS 84",6378137,298.257223563]]]])";

class ProjectLinkTest : public DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        ::unsetenv("ZEL_PROJECT_SETTINGS_FILE");
    }
    void TearDown() override
    {
        ::unsetenv("ZEL_PROJECT_SETTINGS_FILE");
        CZELRegistry(0, 0).DeleteValue("ProjectSettingsFile 9");
        DocTest::TearDown();
    }

    // A project folder <temp>/<name> with its settings file "<name>.zcn", the current
    // database's name and the metadata's coordinate system; returns the settings file.
    std::string MakeProject(const std::string& name, const std::string& currentDatabase, const std::string& crs)
    {
        const fs::path folder = fs::path(temp.File(name));
        fs::create_directories(folder / "Database");
        const std::string zcn = (folder / (name + ".zcn")).string();
        CProjectSettings settings(0, 0);
        settings.SetCurrentDatabaseName(currentDatabase);
        settings.Store(zcn);
        ProjectMetadata metadata(folder / "zel.project");
        metadata.SetCrsWkt(crs);
        EXPECT_TRUE(metadata.Save());
        return zcn;
    }

    // The project of the suite's settings value "ProjectSettingsFile 9".
    static std::shared_ptr<CProjectSettings> CurrentProject() { return std::make_shared<CProjectSettings>(0, 0); }
};

// Records the settings messages broadcast while it lives.
class BroadcastRecorder {
public:
    BroadcastRecorder()
        : m_cookie(Zel::AddBroadcastListener([this](std::uint32_t message, std::uint32_t wParam, std::int32_t) {
              std::lock_guard lock(m_mutex);
              if (message == Zel::RegisterWindowMessage(kGlobalSettingsMessageName))
                  m_parameters.push_back(wParam);
          }))
    {
    }
    ~BroadcastRecorder() { Zel::RemoveBroadcastListener(m_cookie); }
    std::vector<std::uint32_t> Parameters() const
    {
        std::lock_guard lock(m_mutex);
        return m_parameters;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::uint32_t> m_parameters;
    int m_cookie;
};

}  // namespace

TEST_F(ProjectLinkTest, TheSettingsFileGivesNameCoordinateSystemAndCurrentDatabase)
{
    const std::string zcn = MakeProject("Harbour", "survey1.db", kProjectCrs);
    // The suite names its current project in the settings.
    ASSERT_TRUE(CZELRegistry(0, 0).Write("ProjectSettingsFile 9", zcn));
    Zel::Doc::SettingsFileProject project(CurrentProject());
    EXPECT_EQ(project.Name(), "Harbour");
    EXPECT_EQ(project.CrsWkt(), kProjectCrs);
    EXPECT_EQ(project.CurrentDatabasePath(), temp.File("Harbour") + "/Database/survey1.db");

    // A project given to the process (the program's --project) stands for the suite's.
    const std::string other = MakeProject("Quay", "", "");
    ::setenv("ZEL_PROJECT_SETTINGS_FILE", other.c_str(), 1);
    Zel::Doc::SettingsFileProject given(CurrentProject());
    EXPECT_EQ(given.Name(), "Quay");
    EXPECT_EQ(given.CrsWkt(), "");
    EXPECT_EQ(given.CurrentDatabasePath(), "") << "the settings name no current database";
}

TEST_F(ProjectLinkTest, WithoutAProjectEverythingIsEmpty)
{
    Zel::Doc::SettingsFileProject none(CurrentProject());
    EXPECT_EQ(none.Name(), "");
    EXPECT_EQ(none.CrsWkt(), "");
    EXPECT_EQ(none.CurrentDatabasePath(), "");
    Zel::Doc::SettingsFileProject null(nullptr);
    EXPECT_EQ(null.CurrentDatabasePath(), "");

    // The document edits the geodesy itself.
    auto host = Host();
    host.project = std::make_shared<Zel::Doc::SettingsFileProject>(CurrentProject());
    CTamsoraDoc doc(host);
    EXPECT_TRUE(doc.IsGeodeticEditMode());
}

TEST_F(ProjectLinkTest, ANewTemplateTakesTheProjectCoordinateSystem)
{
    ::setenv("ZEL_PROJECT_SETTINGS_FILE", MakeProject("Harbour", "survey1.db", kProjectCrs).c_str(), 1);
    auto geodesy = std::make_shared<CrsTakingGeodesy>();
    auto host = Host();
    host.project = std::make_shared<Zel::Doc::SettingsFileProject>(CurrentProject());
    host.geodesy = geodesy;

    // The program's new template.
    CTamsoraDoc doc(host);
    EXPECT_FALSE(doc.IsGeodeticEditMode()) << "the project supplies the coordinate system";
    doc.state.buildDefaults = 1;
    prompt->Push(Zel::IDNO);  // the vertical models differ: keep them
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(geodesy->applied, std::vector<std::string>{kProjectCrs});
    EXPECT_EQ(doc.geodesyState.settingsText, kProjectCrs);
    // The question names the project.
    ASSERT_FALSE(prompt->Questions().empty());
    EXPECT_NE(prompt->Questions().back().text.find("Harbour"), std::string::npos);

    // A new database file of the project.
    const std::string empty = temp.File("Harbour") + "/Database/survey2.db";
    WriteBytes(empty, {0, 0, 0, 0});
    CTamsoraDoc opened(host);
    prompt->Push(Zel::IDNO);
    ASSERT_TRUE(opened.OnOpenDocument(empty));
    EXPECT_EQ(geodesy->applied.size(), 2u);
    EXPECT_EQ(opened.geodesyState.settingsText, kProjectCrs);
    EXPECT_TRUE(opened.IsModified());

    // With the legacy wizard the template keeps its own geodesy.
    CTamsoraDoc legacy(host);
    legacy.settings.options.legacyGeodeticWizard = 1;
    legacy.state.buildDefaults = 1;
    ASSERT_TRUE(legacy.OnNewDocument());
    EXPECT_EQ(geodesy->applied.size(), 2u);
    EXPECT_TRUE(legacy.geodesyState.settingsText.empty());
}

TEST_F(ProjectLinkTest, ASaveOfTheCurrentDatabaseBroadcastsTheSettings)
{
    ::setenv("ZEL_PROJECT_SETTINGS_FILE", MakeProject("Harbour", "survey1.db", "").c_str(), 1);
    auto host = Host();
    host.project = std::make_shared<Zel::Doc::SettingsFileProject>(CurrentProject());
    const std::string current = host.project->CurrentDatabasePath();
    ASSERT_EQ(current, temp.File("Harbour") + "/Database/survey1.db");
    CIpcEvent event(kGlobalSettingsEventName);
    ASSERT_TRUE(event.Reset());
    BroadcastRecorder recorder;

    CTamsoraDoc doc(host);
    doc.state.buildDefaults = 1;
    ASSERT_TRUE(doc.OnNewDocument());
    ASSERT_TRUE(doc.IsGeodeticEditMode()) << "the project has no coordinate system";
    // Another file of the project: nothing is announced.
    ASSERT_TRUE(doc.OnSaveDocument(temp.File("Harbour") + "/Database/other.db"));
    EXPECT_TRUE(recorder.Parameters().empty());
    EXPECT_FALSE(event.IsSet());
    // The project's current database: the event is set and the message sent with 3.
    ASSERT_TRUE(doc.OnSaveDocument(current));
    EXPECT_EQ(recorder.Parameters(), std::vector<std::uint32_t>{3});
    EXPECT_TRUE(event.IsSet());
    event.Reset();
}
