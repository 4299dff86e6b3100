/*
 * Checks CProjectSettings against real .zcn files in a temporary folder: stored layout, refusal of
 * damaged input, the metadata file beside the settings, and the watcher that reloads on an event.
 * The usual path is DefaultFile, which stores default settings and returns their bytes; a test
 * patches bytes at known offsets, writes them back and loads the result. Those offsets depend on
 * the stored layout and on empty strings, so a layout change must be carried into the constants
 * and the size sum. The fixture redirects XDG_RUNTIME_DIR before a test body runs, so that a
 * watcher and the test's own CIpcEvent meet in the same private folder.
 */
#include "foundation/archive/MfcArchive.h"
#include "platform/IpcEvent.h"
#include "foundation/settings/ProjectMetadata.h"
#include "foundation/settings/ProjectSettings.h"
#include "platform/Prompt.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Gives a test an empty project folder Proj and an event folder run under one temporary root,
// which TearDown removes as a whole.
class ProjectSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep parallel test processes, and tests within one
        // process, out of each other's folders.
        m_dir = fs::temp_directory_path() / ("zcn-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a run that ended before TearDown may have left a folder of
        // this very name.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "Proj");
        // Each test watches its own session event folder.
        m_oldRuntime = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
        fs::create_directories(m_dir / "run");
        ::setenv("XDG_RUNTIME_DIR", (m_dir / "run").c_str(), 1);
    }
    void TearDown() override
    {
        ::setenv("XDG_RUNTIME_DIR", m_oldRuntime.c_str(), 1);
        fs::remove_all(m_dir);
    }

    std::string ZcnPath() const { return (m_dir / "Proj" / "Survey.zcn").string(); }

    // The bytes of a current file written from default settings with empty strings.
    std::vector<std::uint8_t> DefaultFile()
    {
        CProjectSettings s(0, 0);
        s.Store(ZcnPath());
        return ReadBytes(ZcnPath());
    }
    static std::vector<std::uint8_t> ReadBytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        // The empty braces become the end-of-stream iterator. A file that cannot be opened gives
        // an empty vector, not an error.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void WriteBytes(const std::vector<std::uint8_t>& bytes)
    {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the caller loads it. Opening truncates, so a shorter file keeps no old
        // tail.
        std::ofstream(ZcnPath(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Overwrites four bytes in place, lowest byte first: 13 becomes 0D 00 00 00. The vector must
    // already reach at + 3, since nothing is appended.
    static void PutI32(std::vector<std::uint8_t>& bytes, std::size_t at, std::int32_t v)
    {
        for (int n = 0; n < 4; ++n)
            bytes[at + static_cast<std::size_t>(n)] =
                static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * n));
    }

    // Offsets in a file with four empty strings and an empty user name.
    static constexpr std::size_t kI6 = 30;
    // Ten bytes come before the block of 32-bit values: 1 version, 4 empty strings, 4 mask, 1 user
    // name. I6 is the sixth value, 10 + 5 * 4 = 30, and this one is the tenth, 10 + 9 * 4 = 46.
    static constexpr std::size_t kI2 = 46;

    fs::path m_dir;
    std::string m_oldRuntime;
};

TEST_F(ProjectSettingsTest, FolderOfKindFollowsDataRootAndMask)
{
    CProjectSettings s(0, 0);
    // Base folders: a project folder from a load, a data root from a stored file.
    auto bytes = DefaultFile();
    Zel::MfcArchiveWriter w;
    w.WriteU8(11);
    w.WriteString((m_dir / "Data").string());
    std::vector<std::uint8_t> withRoot = w.Take();
    // Skips two bytes of the default file, its version and the length byte of its empty data root,
    // because the writer has just supplied both. The offset computed next counts one length byte
    // for the new root, which holds for paths shorter than 255 bytes.
    withRoot.insert(withRoot.end(), bytes.begin() + 2, bytes.end());
    // The mask follows the version byte, the data root and three empty strings.
    const std::size_t maskAt = 1 + (1 + (m_dir / "Data").string().size()) + 3;
    // Stores 0xF9FFFFFB. The cleared bit 0x4 sends that kind to the data root, while a set bit
    // such as 0x1 keeps its kind in the project folder.
    PutI32(withRoot, maskAt, static_cast<std::int32_t>(0xF9FFFFFFu & ~0x4u));
    WriteBytes(withRoot);
    ASSERT_EQ(s.Load(ZcnPath().c_str()), 1);
    ASSERT_EQ(s.GetDataRoot(), (m_dir / "Data").string());
    const std::string proj = (m_dir / "Proj").string();
    EXPECT_EQ(s.GetProjectFolder(), proj);
    // Passing true ends the path with a slash; the calls with false have none.
    EXPECT_EQ(s.GetFolderPath(0x4, true), (m_dir / "Data").string() + "/GridData/");
    EXPECT_EQ(s.GetFolderPath(0x1, false), proj + "/Database");  // in the mask: project folder
    EXPECT_EQ(s.GetFolderPath(0x200, false), proj + "/Export");  // never under the data root
    EXPECT_EQ(s.GetFolderPath(0x80000000u, false), proj);        // unknown kind
}

TEST_F(ProjectSettingsTest, FiltersAndFormats)
{
    EXPECT_EQ(CProjectSettings::GetFileFilter(0x2), "ZXF Files (*.zxf)|*.zxf|All Files (*.*)|*.*|");
    EXPECT_EQ(CProjectSettings::GetFileFilter(0x80000000u), "Project Settings (*.zcn)|*.zcn|");
    EXPECT_EQ(CProjectSettings::GetFileExtension(0x80000000u), "");
    EXPECT_EQ(CProjectSettings::GetFileFilter(0x8),
              "Line Data Files (*.zgfline; *.zgfarea; *.zgfback; *.zgfcont; *.zgfdes; *.pro)|"
              "*.zgfline; *.zgfarea; *.zgfback; *.zgfcont; *.zgfdes; *.pro|");
    EXPECT_EQ(CProjectSettings::GetFileFilter(0x80000), "Geoid Files (*.zgfvom; *.bin)|*.zgfvom; *.bin|");
    EXPECT_EQ(CProjectSettings::GetFileFilter(0x1000000), "Annotation Files (*.zgfanno)|*.zgfanno|");
    const std::string nul = CProjectSettings::GetFileDialogFilter(0x1, true);
    // The explicit length is needed because a plain literal would stop at the first NUL. It counts
    // 20 characters of description, a NUL, 4 of pattern and two closing NULs: 27.
    EXPECT_EQ(nul, std::string("ZEL Databases (*.db)\0*.db\0\0", 27));

    CProjectSettings s(0, 0);
    EXPECT_EQ(s.GetPrecisionFormat(3), "%.3lf");
    // A precision of -1 falls back to two decimals, the number Decimals() reports for default
    // settings.
    EXPECT_EQ(s.GetWidthPrecisionFormat(10, -1), "%10.2lf");
}

TEST_F(ProjectSettingsTest, RoundTripAndOlderVersions)
{
    auto bytes = DefaultFile();
    // The terms add up to 13255 bytes. A field added to or removed from the stored form shows up
    // here first.
    EXPECT_EQ(bytes.size(), 1u + 4 + 4 + 1 + 4 * 14 + 3 * 260 + 35 * 288 + 260 + 2048 + 4 + 16 + 1);

    CProjectSettings s(0, 0);
    ASSERT_EQ(s.Load(ZcnPath().c_str()), 1);
    EXPECT_EQ(s.GetFileState(), CProjectSettings::stateCurrent);
    EXPECT_EQ(s.Snapshot().ranges[4][5].high, 127.0);

    // Version 8: no I13, tag or job number.
    auto v8 = bytes;
    v8[0] = 8;
    // The three newer fields close the file, so cutting 21 bytes, from 13255 to 13234, is enough
    // to make the older form.
    v8.resize(v8.size() - 4 - 16 - 1);
    WriteBytes(v8);
    ASSERT_EQ(s.Load(ZcnPath().c_str()), 1);
    EXPECT_EQ(s.GetFileState(), CProjectSettings::stateOlder);
    // The array counts from zero, so i[12] is I13, which the older file does not carry.
    EXPECT_EQ(s.Snapshot().i[12], 0);
    EXPECT_EQ(s.GetJobNumber(), "");
}

// Damages a good file in one way per case and loads it twice: Load must throw with the right
// cause, and LoadZcnFileChecked must turn the same failure into a return of 0.
TEST_F(ProjectSettingsTest, BadFilesAreRefusedWithTheirKind)
{
    const auto good = DefaultFile();
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        Zel::CArchiveException::Cause cause;
        const char* message;
    } cases[] = {
        {"version 7", [](auto& b) { b[0] = 7; }, Zel::CArchiveException::badSchema,
         "Incompatible file version detected."},
        {"version 12", [](auto& b) { b[0] = 12; }, Zel::CArchiveException::badSchema,
         "Incompatible file version detected."},
        {"I2 = 13", [](auto& b) { PutI32(b, kI2, 13); }, Zel::CArchiveException::badIndex,
         "Corrupt ZCN file detected."},
        {"truncated", [](auto& b) { b.resize(100); }, Zel::CArchiveException::endOfFile, nullptr},
    };
    auto prompt = std::make_shared<Zel::ScriptedPrompt>();
    auto previous = Zel::SetPrompt(prompt);
    for (const auto& c : cases) {
        // A fresh copy, so that the damage of one case does not carry over into the next.
        auto bytes = good;
        c.damage(bytes);
        WriteBytes(bytes);
        CProjectSettings s(0, 0);
        try {
            s.Load(ZcnPath().c_str());
            ADD_FAILURE() << c.what;
        } catch (const Zel::CArchiveException& e) {
            EXPECT_EQ(e.GetCause(), c.cause) << c.what;
        }
        // Empties the record so that the count below covers the checked load alone.
        prompt->Clear();
        s.SetReportErrors(1);
        // This call takes no path, so it relies on the one given to the Load that has just thrown.
        EXPECT_EQ(s.LoadZcnFileChecked(), 0) << c.what;
        // The truncated case has a null message: its cause is checked, its wording is not.
        if (c.message) {
            ASSERT_EQ(prompt->Questions().size(), 1u);
            EXPECT_NE(prompt->Questions()[0].text.find(c.message), std::string::npos) << c.what;
        }
    }
    Zel::SetPrompt(previous);
}

TEST_F(ProjectSettingsTest, StoredI6NeverReachesMemory)
{
    auto bytes = DefaultFile();
    PutI32(bytes, kI6, 3);
    // I2 is the control value: reading back 5 proves that the patched file was loaded, so the 1
    // found for I6 is not left over from a failed load.
    PutI32(bytes, kI2, 5);
    WriteBytes(bytes);
    CProjectSettings s(0, 0);
    ASSERT_EQ(s.Load(ZcnPath().c_str()), 1);
    EXPECT_EQ(s.Snapshot().i[5], 1);
    EXPECT_EQ(s.Decimals(), 5);
}

TEST_F(ProjectSettingsTest, LoadCreatesMissingMetadataFile)
{
    // Called for the file it stores; the returned bytes are not needed here.
    DefaultFile();
    const fs::path meta = m_dir / "Proj" / "zel.project";
    fs::remove(meta);
    CProjectSettings s(0, 0);
    ASSERT_EQ(s.Load(ZcnPath().c_str()), 1);
    ASSERT_TRUE(fs::exists(meta));
    ProjectMetadata m(meta);
    EXPECT_TRUE(m.GetUser().has_value());
    EXPECT_TRUE(m.GetJobNumber().has_value());

    // The .zcn file still holds an empty user name and job number, so the values seen after the
    // second load must come from zel.project.
    ProjectMetadata edit(meta);
    edit.SetUser("Surveyor");
    edit.SetJobNumber("J42");
    ASSERT_TRUE(edit.Save());
    ASSERT_EQ(s.Load(ZcnPath().c_str()), 1);
    EXPECT_EQ(s.GetUserName(), "Surveyor");
    EXPECT_EQ(s.GetJobNumber(), "J42");
}

TEST_F(ProjectSettingsTest, WatcherReloadsWhenTheSessionEventIsSetAndStops)
{
    auto bytes = DefaultFile();
    // The first argument 1 starts the watcher.
    CProjectSettings s(1, 0);
    ASSERT_TRUE(s.IsWatching());
    ASSERT_EQ(s.Load(ZcnPath().c_str()), 1);
    EXPECT_EQ(s.Decimals(), 2);

    PutI32(bytes, kI2, 7);
    WriteBytes(bytes);
    CIpcEvent event("Console_Global_Settings");
    // The new bytes must be on disk before the event is set, because the watcher may reload at
    // once.
    ASSERT_TRUE(event.Set());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The reload happens on another thread, so the test polls. Both loops share one deadline,
    // which bounds the whole wait to about ten seconds.
    while (s.Decimals() != 7 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(s.Decimals(), 7);
    // After a successful reload the watcher resets the event.
    while (event.IsSet() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(event.IsSet());
}

// A failed reload leaves the event set, so the watcher keeps finding work. Destroying the object
// must still end it without waiting for a reload to succeed.
TEST_F(ProjectSettingsTest, WatcherStopsPromptlyWhileReloadKeepsFailing)
{
    auto s = std::make_unique<CProjectSettings>(1, 0);  // no settings file: every reload fails
    CIpcEvent event("Console_Global_Settings");
    ASSERT_TRUE(event.Set());
    // Leaves the watcher time to enter its failing reloads before it is told to stop.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto start = std::chrono::steady_clock::now();
    s.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(event.IsSet());
}

}  // namespace

TEST_F(ProjectSettingsTest, NameAndCurrentDatabaseOfTheProject)
{
    {
        CProjectSettings s(0, 0);
        EXPECT_EQ(s.GetProjectName(), "");
        EXPECT_EQ(s.GetCurrentDatabasePath(), "");
        s.SetCurrentDatabaseName("/elsewhere/survey1.db");  // the file name is kept
        s.Store(ZcnPath());
    }
    CProjectSettings s(0, 0);
    ASSERT_EQ(s.Load(ZcnPath().c_str()), 1);
    EXPECT_EQ(s.Snapshot().t1, "survey1.db");
    // The project is named after its folder, not after Survey.zcn.
    EXPECT_EQ(s.GetProjectName(), "Proj");
    EXPECT_EQ(s.GetCurrentDatabasePath(), (m_dir / "Proj" / "Database" / "survey1.db").string());
    // Without a database name the path is empty, rather than the bare Database folder.
    s.SetCurrentDatabaseName("");
    EXPECT_EQ(s.GetCurrentDatabasePath(), "");
}

TEST_F(ProjectSettingsTest, AFileGivenToTheProcessStandsForTheCurrentProject)
{
    CProjectSettings(0, 0).Store(ZcnPath());
    ::setenv("ZEL_PROJECT_SETTINGS_FILE", ZcnPath().c_str(), 1);
    // No Load is called: the constructor alone takes the path from the environment, whichever
    // second argument it gets. The checks do not abort the test, so the variable is removed even
    // when one fails.
    for (int mode : {0, 1}) {
        CProjectSettings s(0, mode);
        EXPECT_EQ(s.GetSettingsFilePath(), ZcnPath()) << mode;
        EXPECT_EQ(s.GetProjectName(), "Proj") << mode;
    }
    ::unsetenv("ZEL_PROJECT_SETTINGS_FILE");
    EXPECT_EQ(CProjectSettings(0, 0).GetSettingsFilePath(), "");
}
