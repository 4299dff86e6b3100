// The template's file among other programs, machines, links and folders: nothing
// is lost and every message names its file.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "document/tests/DocTestSupport.h"
#include "platform/FileLock.h"
#include "platform/tests/LockHolder.h"

using namespace doctest;

namespace {

// Save As answers from a list.
class ChosenTargets : public Zel::Doc::IFileChooser {
public:
    std::vector<std::string> targets;
    std::optional<std::string> ChooseNewDatabase(const std::string&) override { return Next(); }
    std::optional<std::string> ChooseSaveAsTarget(const std::string&) override { return Next(); }

private:
    std::optional<std::string> Next()
    {
        if (targets.empty())
            return std::nullopt;
        std::string t = targets.front();
        targets.erase(targets.begin());
        return t;
    }
};

// Another program holding `path` until it is stopped: another instance with its
// own runtime folder (as on another machine or for another user), or a program
// that locks with flock or lockf.
enum class How { instanceElsewhere, flockProgram, lockfProgram };
class Holder : public Zel::TestSupport::LockHolder {
public:
    Holder(const std::string& path, How how, const std::string& runtimeFolder = {})
        : LockHolder([&] {
              if (how == How::instanceElsewhere) {
                  ::setenv("XDG_RUNTIME_DIR", runtimeFolder.c_str(), 1);
                  static Zel::Doc::FileDatabaseLock lock;  // kept by the child until it is killed
                  return lock.TryLock(path);
              }
              const int fd = ::open(path.c_str(), O_RDWR);
              return fd >= 0 && (how == How::flockProgram ? ::flock(fd, LOCK_EX) == 0 : ::lockf(fd, F_LOCK, 0) == 0);
          })
    {
    }
    bool Ok() const { return Locked(); }
};

class SurroundingsTest : public DocTest {
protected:
    // A saved template with one change made after it was read.
    std::string SavedTemplate(const std::string& name)
    {
        const std::string path = temp.File(name);
        EXPECT_TRUE(NewDocument()->OnSaveDocument(path));
        return path;
    }
};

TEST_F(SurroundingsTest, AFileHeldElsewhereOpensReadOnlyNamingTheHolderAndSaveAsCannotReplaceIt)
{
    const std::string path = SavedTemplate("shared.db");
    const std::string elsewhere = temp.File("other-runtime");
    fs::create_directories(elsewhere);
    const struct {
        const char* label;
        How how;
        bool named;
    } cases[] = {
        {"another instance with its own runtime folder", How::instanceElsewhere, true},
        {"a program holding flock", How::flockProgram, false},
        {"a program holding lockf", How::lockfProgram, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<std::uint8_t> before = ReadBytes(path);
        Holder other(path, c.how, elsewhere);
        ASSERT_TRUE(other.Ok());
        prompt->Clear();
        auto chooser = std::make_shared<ChosenTargets>();
        auto host = Host();
        host.files = chooser;
        CTamsoraDoc doc(host);
        ASSERT_TRUE(doc.OnOpenDocument(path));
        EXPECT_EQ(doc.state.readOnly, 1);
        ASSERT_EQ(prompt->Questions().size(), 1u);
        const std::string said = prompt->Questions()[0].text;
        EXPECT_NE(said.find(path), std::string::npos) << said;
        EXPECT_NE(said.find(c.named ? "process " + std::to_string(other.Pid()) : std::string("another program")),
                  std::string::npos)
            << said;

        // Save (which goes to Save As) onto the held file itself is refused, naming the holder.
        doc.SetModifiedFlag();
        chooser->targets = {path};
        prompt->Clear();
        EXPECT_FALSE(doc.Save());
        ASSERT_EQ(prompt->Questions().size(), 1u);
        EXPECT_NE(prompt->Questions()[0].text.find("\"" + path + "\" is in use by"), std::string::npos)
            << prompt->Questions()[0].text;
        EXPECT_EQ(ReadBytes(path), before);
        EXPECT_EQ(doc.state.readOnly, 1);
        // Another name is free.
        chooser->targets = {temp.File("mine.db")};
        EXPECT_TRUE(doc.Save());
        EXPECT_EQ(doc.state.readOnly, 0);
        EXPECT_EQ(ReadBytes(path), before);
    }
}

TEST_F(SurroundingsTest, ASaveAsksBeforeReplacingAFileChangedOnDiskOrMadeReadOnly)
{
    const std::string path = SavedTemplate("t.db");
    CTamsoraDoc doc(Host());
    ASSERT_TRUE(doc.OnOpenDocument(path));
    prompt->Clear();
    // Unchanged: no question.
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_TRUE(prompt->Questions().empty());

    // Another program writes the file (as one ignoring the lock would).
    std::vector<std::uint8_t> theirs = ReadBytes(path);
    theirs.push_back(0);
    WriteBytes(path, theirs);
    prompt->Push(Zel::IDNO);
    EXPECT_FALSE(doc.OnSaveDocument(path));
    ASSERT_EQ(prompt->Questions().size(), 1u);
    EXPECT_NE(prompt->Questions()[0].text.find("\"" + path + "\" was changed on disk"), std::string::npos);
    EXPECT_EQ(prompt->Questions()[0].style & 0xF00u, static_cast<unsigned>(Zel::MB_DEFBUTTON2));
    EXPECT_EQ(ReadBytes(path), theirs);
    prompt->Push(Zel::IDYES);
    EXPECT_TRUE(doc.OnSaveDocument(path));
    EXPECT_NE(ReadBytes(path), theirs);

    // Made read-only after it was opened: asked, refused unless the user says Yes.
    ::chmod(path.c_str(), 0444);
    const std::vector<std::uint8_t> kept = ReadBytes(path);
    prompt->Clear();
    prompt->Push(Zel::IDNO);
    EXPECT_FALSE(doc.OnSaveDocument(path));
    ASSERT_EQ(prompt->Questions().size(), 1u);
    EXPECT_NE(prompt->Questions()[0].text.find("\"" + path + "\" is read-only"), std::string::npos);
    EXPECT_EQ(ReadBytes(path), kept);
    prompt->Push(Zel::IDYES);
    EXPECT_TRUE(doc.OnSaveDocument(path));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u) << "the mode stays";
}

TEST_F(SurroundingsTest, TheLockStaysWithTheFileASaveRenamesIntoPlace)
{
    const std::string path = SavedTemplate("t.db");
    CTamsoraDoc doc(Host());
    ASSERT_TRUE(doc.OnOpenDocument(path));
    ASSERT_TRUE(doc.OnSaveDocument(path));
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_TRUE(Zel::IsFileLocked(path)) << "the new file is locked as the old one was";
    const std::string elsewhere = temp.File("other-runtime");
    fs::create_directories(elsewhere);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("XDG_RUNTIME_DIR", elsewhere.c_str(), 1);
        Zel::Doc::FileDatabaseLock lock;
        ::_exit(lock.TryLock(path) ? 1 : 0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "another machine's instance sees it held";
    doc.OnCloseDocument();
    EXPECT_FALSE(Zel::IsFileLocked(path));
    EXPECT_FALSE(fs::exists(Zel::LockLabelPath(path))) << "no label is left behind";
    EXPECT_FALSE(fs::exists(Zel::Doc::FileDatabaseLock::LockFilePath(path))) << "no lock file is left behind";

    // Lock files left by programs that ended without releasing them go with the next lock;
    // one another program holds stays.
    const fs::path locks = fs::path(Zel::Doc::FileDatabaseLock::LockFilePath(path)).parent_path();
    for (const char* name : {"00000000000000aa.lock", "00000000000000bb.lock"})
        WriteBytes((locks / name).string(), {});
    const std::string held = (locks / "00000000000000cc.lock").string();
    WriteBytes(held, {});
    Zel::TestSupport::LockHolder holder([&] {
        const int fd = ::open(held.c_str(), O_RDWR);
        return fd >= 0 && ::flock(fd, LOCK_EX) == 0;
    });
    ASSERT_TRUE(holder.Locked());
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_FALSE(fs::exists(locks / "00000000000000aa.lock"));
    EXPECT_FALSE(fs::exists(locks / "00000000000000bb.lock"));
    EXPECT_TRUE(fs::exists(held));
    EXPECT_TRUE(fs::exists(Zel::Doc::FileDatabaseLock::LockFilePath(path)));
}

TEST_F(SurroundingsTest, ASaveWritesThroughLinksAndFitsLongNames)
{
    const std::string real = SavedTemplate("real.db");
    fs::create_symlink("real.db", temp.File("link.db"));
    fs::create_hard_link(real, temp.File("hard.db"));
    // An old time stamp shows that the save reached the real file.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
    fs::last_write_time(real, old);
    CTamsoraDoc doc(Host());
    ASSERT_TRUE(doc.OnOpenDocument(temp.File("link.db")));
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.OnSaveDocument(temp.File("link.db")));
    EXPECT_TRUE(fs::is_symlink(temp.File("link.db")));
    EXPECT_GT(fs::last_write_time(real), old) << "the real file was written";
    EXPECT_EQ(ReadBytes(temp.File("hard.db")), ReadBytes(real));
    EXPECT_EQ(fs::hard_link_count(real), 2u);

    for (std::size_t length : {245u, 250u, 255u}) {
        SCOPED_TRACE(length);
        const std::string name = std::string(length - 3, 'x') + ".db";
        prompt->Clear();
        ASSERT_TRUE(NewDocument()->OnSaveDocument(temp.File(name)));
        EXPECT_TRUE(prompt->Questions().empty());
        CTamsoraDoc again(Host());
        ASSERT_TRUE(again.OnOpenDocument(temp.File(name)));
        EXPECT_TRUE(again.OnSaveDocument(temp.File(name)));
    }
}

TEST_F(SurroundingsTest, ALockFolderThatCannotBeUsedIsSaidOnceAndLeavesTheTemplateWritable)
{
    const std::string path = SavedTemplate("t.db");
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = old ? old : "";
    const std::string file = temp.File("runtime-is-a-file");
    WriteBytes(file, {1});
    const struct {
        const char* label;
        std::string folder;
    } cases[] = {
        {"a file in place of the folder", file},
        {"a folder that cannot be made", file + "/below"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ::setenv("XDG_RUNTIME_DIR", c.folder.c_str(), 1);
        prompt->Clear();
        {
            CTamsoraDoc doc(Host());
            ASSERT_TRUE(doc.OnOpenDocument(path));
            EXPECT_EQ(doc.state.readOnly, 0) << "the only instance stays writable";
            ASSERT_EQ(prompt->Questions().size(), 1u);
            EXPECT_NE(prompt->Questions()[0].text.find("The lock folder \""), std::string::npos)
                << prompt->Questions()[0].text;
            // The next open by the same lock is not told again.
            prompt->Clear();
            ASSERT_TRUE(doc.OnOpenDocument(path));
            EXPECT_TRUE(prompt->Questions().empty());
            // The file's own lock still holds against a second instance.
            CTamsoraDoc second(Host());
            ASSERT_TRUE(second.OnOpenDocument(path));
            EXPECT_EQ(second.state.readOnly, 1);
        }
    }
    ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
}

}  // namespace

namespace {

TEST_F(SurroundingsTest, ADamagedDriverCatalogueIsNamedWithItsFault)
{
    const std::string path = SavedTemplate("t.db");
    const std::string good = std::string(TAMSORA_TEST_DATA_DIR) + "/document/drivers.io.json";
    const std::vector<std::uint8_t> whole = ReadBytes(good);
    const struct {
        const char* label;
        std::function<void(const std::string&)> make;
        const char* reason;  // a part of the text that says what is wrong
    } cases[] = {
        {"missing", [](const std::string&) {}, "does not exist"},
        {"empty", [](const std::string& p) { WriteBytes(p, {}); }, ""},
        {"truncated",
         [&](const std::string& p) { WriteBytes(p, std::vector<std::uint8_t>(whole.begin(), whole.begin() + 40)); },
         ""},
        {"garbage", [](const std::string& p) { WriteBytes(p, {'#', 0x01, 0xFF, '{', '['}); }, ""},
        {"a folder", [](const std::string& p) { fs::create_directories(p); }, "folder"},
        {"no drivers", [](const std::string& p) { WriteBytes(p, {'{', '}'}); }, ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string folder = temp.File("catalogue-" + std::to_string(++n));
        fs::create_directories(folder);
        const std::string catalogue = folder + "/drivers.io.json";
        c.make(catalogue);
        auto host = Host();
        host.driverCataloguePath = catalogue;
        CTamsoraDoc doc(host);
        prompt->Clear();
        EXPECT_FALSE(doc.OnOpenDocument(path));
        ASSERT_EQ(prompt->Questions().size(), 1u);
        const std::string said = prompt->Questions()[0].text;
        EXPECT_NE(said.find(catalogue), std::string::npos) << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        EXPECT_EQ(said.find("syntax mistake"), std::string::npos) << "no guess at the cause";
    }
}

}  // namespace

namespace {

TEST_F(SurroundingsTest, AVersionRecordThisProgramDoesNotKnowIsRefusedOrNamed)
{
    const struct {
        std::uint32_t first, second;
        bool opens;
        const char* said;  // a part of the one message; empty: no message
    } cases[] = {
        {700, 18, true, ""},
        {800, 100, false, "newer version"},
        {700, 19, false, "newer version"},
        {800, 18, true, "release 8.00"},
        {0xFFFFFFFFu, 18, true, "release"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + ", " + std::to_string(c.second));
        TemplateWriter w;
        w.header.SetVersion(c.first, c.second);
        const std::string path = temp.File("v" + std::to_string(c.first) + "-" + std::to_string(c.second) + ".db");
        w.Write(path);
        prompt->Clear();
        CTamsoraDoc doc(Host());
        EXPECT_EQ(doc.OnOpenDocument(path), c.opens);
        if (std::string(c.said).empty()) {
            EXPECT_TRUE(prompt->Questions().empty());
            continue;
        }
        ASSERT_EQ(prompt->Questions().size(), 1u);
        const std::string text = prompt->Questions()[0].text;
        EXPECT_NE(text.find(c.said), std::string::npos) << text;
        EXPECT_NE(text.find(fs::path(path).filename().string()), std::string::npos) << text;
    }
}

}  // namespace
