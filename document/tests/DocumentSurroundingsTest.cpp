// The template's file among other programs, machines, links and folders: nothing
// is lost and every message names its file.
#include <fcntl.h>
#include <signal.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "document/tests/DocTestSupport.h"
#include "foundation/settings/ProductFolders.h"
#include "geodesy-lib/definitions/wkt/EpsgDatasetResource.h"
#include "geodesy-lib/epsg/dataset/EpsgDatasetReader.h"
#include "geodesy/ChartDatum.h"
#include "geodesy/FileLocation.h"
#include "geodesy/HeightReference.h"
#include "heights/geoid/GeoidFiles.h"
#include "heights/geoid/GeoidInfo.h"
#include "heights/geoid/GeoidList.h"
#include "platform/DataFileProblems.h"
#include "platform/FileLock.h"
#include "platform/tests/LockHolder.h"

using namespace doctest;

namespace {

// Save As answers from a list.
class ChosenTargets : public Zel::Doc::IFileChooser {
public:
    // Both choosers draw on this one list from the front, so its order is the order in which the
    // document asks, whichever kind of name it asks for.
    std::vector<std::string> targets;
    std::optional<std::string> ChooseNewDatabase(const std::string&) override { return Next(); }
    std::optional<std::string> ChooseSaveAsTarget(const std::string&) override { return Next(); }

private:
    // Each answer is used up once given. An empty list answers nullopt, which is no choice at all,
    // so a test that expects a further Save As must fill the list again first.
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
    // The function handed to the base captures the constructor's parameters by reference, so it
    // has to run while the constructor is still running. Whatever it returns is what Ok() reports
    // later.
    Holder(const std::string& path, How how, const std::string& runtimeFolder = {})
        : LockHolder([&] {
              // With a runtime folder of its own the other instance shares no lock folder with the
              // test, so only the lock on the template itself can tell the two apart. The variable
              // has to be set before TryLock, which depends on it.
              if (how == How::instanceElsewhere) {
                  ::setenv("XDG_RUNTIME_DIR", runtimeFolder.c_str(), 1);
                  static Zel::Doc::FileDatabaseLock lock;  // kept by the child until it is killed
                  return lock.TryLock(path);
              }
              // The descriptor is deliberately left open: closing it would give up the flock or
              // lockf lock at once. It is opened for writing because an exclusive lockf lock needs
              // a writable descriptor.
              const int fd = ::open(path.c_str(), O_RDWR);
              // A failed open short-circuits to false, so neither lock call gets a bad descriptor.
              // Both kinds are tried because on a local Linux file system flock and lockf locks do
              // not see each other, and noticing one says nothing about the other.
              return fd >= 0 && (how == How::flockProgram ? ::flock(fd, LOCK_EX) == 0 : ::lockf(fd, F_LOCK, 0) == 0);
          })
    {
    }
    bool Ok() const { return Locked(); }
};

// Adds to DocTest the one starting point the tests here share: a good template in the test's
// temporary folder, already on disk, which each test then disturbs from outside.
class SurroundingsTest : public DocTest {
protected:
    // A saved template with one change made after it was read.
    std::string SavedTemplate(const std::string& name)
    {
        const std::string path = temp.File(name);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns a string. A failed save therefore still hands back the path, and
        // the caller fails at its own open.
        EXPECT_TRUE(NewDocument()->OnSaveDocument(path));
        return path;
    }
};

// Runs the same steps against three kinds of holder. Each round opens the held file, tries to save
// back onto it, then saves under another name, comparing the held file's bytes after each save
// with those read before the holder started.
TEST_F(SurroundingsTest, AFileHeldElsewhereOpensReadOnlyNamingTheHolderAndSaveAsCannotReplaceIt)
{
    const std::string path = SavedTemplate("shared.db");
    const std::string elsewhere = temp.File("other-runtime");
    fs::create_directories(elsewhere);
    // The field named says whether the message can give the holder's process number. A program
    // that only calls flock or lockf writes no label, so for it the text can say no more than that
    // another program has the file.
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
        // Declared before the document, so it is destroyed after it: the file stays held through
        // every check of the round, and is free again before the next round starts its own holder.
        Holder other(path, c.how, elsewhere);
        ASSERT_TRUE(other.Ok());
        prompt->Clear();
        // The test keeps its own pointer to the chooser that the document's host uses, so it can
        // put in new answers between saves without building another document.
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
        // The only answer on offer is the held file, so this shows that Save As itself checks for
        // a holder and does not rely on the document having been opened read-only.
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
        // From the second round on, mine.db is already there from the round before, so this also
        // covers replacing an existing file that nobody holds.
        EXPECT_TRUE(doc.Save());
        // The document now belongs to a file it may write, so the read-only state it got from the
        // held file must not follow it to the new name.
        EXPECT_EQ(doc.state.readOnly, 0);
        EXPECT_EQ(ReadBytes(path), before);
    }
}

// Takes one open document through three states of its file: untouched, changed by someone else,
// and made read-only. In the last two the save is first answered No, which must leave the bytes
// alone, and then Yes, which must go through.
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
    // One extra byte at the end is enough to make the file differ from what the document read, in
    // length as well as in content.
    theirs.push_back(0);
    WriteBytes(path, theirs);
    prompt->Push(Zel::IDNO);
    EXPECT_FALSE(doc.OnSaveDocument(path));
    ASSERT_EQ(prompt->Questions().size(), 1u);
    EXPECT_NE(prompt->Questions()[0].text.find("\"" + path + "\" was changed on disk"), std::string::npos);
    // The mask 0xF00 keeps only the bits of the style that choose the default button. The second
    // button of a Yes/No question is No, so pressing Enter without reading does not overwrite the
    // other program's work.
    EXPECT_EQ(prompt->Questions()[0].style & 0xF00u, static_cast<unsigned>(Zel::MB_DEFBUTTON2));
    EXPECT_EQ(ReadBytes(path), theirs);
    prompt->Push(Zel::IDYES);
    EXPECT_TRUE(doc.OnSaveDocument(path));
    EXPECT_NE(ReadBytes(path), theirs);

    // Made read-only after it was opened: asked, refused unless the user says Yes.
    ::chmod(path.c_str(), 0444);
    // Read after the Yes above, so it holds the document's own last save. Mode 0444 still allows
    // reading, and the bytes must be the same after the No below.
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
    // A save that puts a new file in place has to carry the old mode over, or the user's
    // protection would be lost by one Yes. The mask drops the file type bits: a regular file's
    // 0100444 becomes 0444.
    EXPECT_EQ(st.st_mode & 0777, 0444u) << "the mode stays";
}

namespace {

// Makes `folder` read-only for this process alone: a private mount namespace
// (in a user namespace of its own when not root) with the folder bound onto
// itself read-only. Empty when done, else why the kernel refused.
std::string MountReadOnlyHere(const std::string& folder)
{
    // The ids are read before unshare because inside a new user namespace, until its maps are
    // written, the kernel reports the overflow id instead of the real one, and the maps below
    // would then name the wrong user.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    // An ordinary user may not mount, but gains that right inside a user namespace of its own,
    // hence the extra flag. A process with several threads cannot enter a new user namespace, so
    // this is called in a freshly forked child.
    if (::unshare(uid == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return std::string("unshare: ") + std::strerror(errno);
    if (uid != 0) {
        // The kernel judges these files when they are written, and the stream may hold the text
        // back until it is closed. The stream is therefore closed before its state is tested, or a
        // refusal would pass for success.
        auto put = [](const char* file, const std::string& text) {
            std::ofstream out(file);
            out << text;
            out.close();
            return !out.fail();
        };
        // The order matters: without privileges the kernel accepts a gid_map only after setgroups
        // has been denied. Each map takes one id to itself, for example "1000 1000 1" for user
        // 1000, so files keep their owner as seen from inside.
        if (!put("/proc/self/setgroups", "deny") ||
            !put("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
            !put("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1"))
            return "the user namespace's id maps cannot be written";
    }
    // Three steps in a fixed order. The tree is made private first, so nothing spreads to the rest
    // of the system; the folder is bound onto itself to become a mount of its own; only then is
    // that mount made read-only, since a first bind ignores the read-only flag.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        ::mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        return std::string("mount: ") + std::strerror(errno);
    return {};
}

}  // namespace

TEST_F(SurroundingsTest, SaveAsOntoAReadOnlyMountSaysSoWithoutAskingAndKeepsEverything)
{
    // This file lies outside the folder that is mounted read-only, so the document can still be
    // saved to it after both Save As attempts have failed.
    const std::string own = SavedTemplate("own.db");
    const std::string folder = temp.File("mounted");
    fs::create_directories(folder);
    const std::string existing = (fs::path(folder) / "existing.db").string();
    // Written before the fork, while the folder still takes files: the child needs a file that is
    // already there when the mount turns read-only.
    EXPECT_TRUE(NewDocument()->OnSaveDocument(existing));
    const std::vector<std::uint8_t> existingBefore = ReadBytes(existing);
    const std::string fresh = (fs::path(folder) / "new.db").string();

    // The namespace is the child's alone; it says what it saw, one line a fact.
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    // A process cannot simply step back out of the namespaces it has entered, so the mount is made
    // in a child and disappears with it. The parent goes on seeing the folder as an ordinary
    // writable one.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child uses no test assertions: a failure recorded here would be lost with the process.
    // It writes down plain facts, and the parent checks them after reading the pipe.
    if (child == 0) {
        ::close(report[0]);
        std::string said;
        if (const std::string refused = MountReadOnlyHere(folder); !refused.empty()) {
            said = "refused " + refused + "\n";
        } else {
            auto chooser = std::make_shared<ChosenTargets>();
            auto host = Host();
            host.files = chooser;
            CTamsoraDoc doc(host);
            const bool opened = doc.OnOpenDocument(own);
            // Without a pending change the report could not show whether a failed Save As wrongly
            // marks the document as saved.
            doc.SetModifiedFlag();
            for (const std::string& target : {existing, fresh}) {
                prompt->Clear();
                chooser->targets = {target};
                const bool saved = doc.SaveDatabaseAs();
                // One fact a line in a fixed order: target, saved, asked, then a text and a
                // buttons line for each question, then path and modified. The parent searches for
                // runs of several lines, so changing the order or the words here means changing
                // the checks below.
                said += "target " + target + "\nsaved " + std::to_string(saved) + "\nasked " +
                        std::to_string(prompt->Questions().size()) + "\n";
                // The low four bits of the style give the set of buttons, so a message with only
                // OK reports 0 and a Yes/No question reports 4.
                for (const auto& q : prompt->Questions())
                    said += "text " + q.text + "\nbuttons " + std::to_string(q.style & 0xFu) + "\n";
                said += "path " + doc.databasePath + "\nmodified " + std::to_string(doc.IsModified()) + "\n";
            }
            // The template's own file still takes its save.
            prompt->Clear();
            // Saving to its own file comes last because a successful save may clear the modified
            // state that the loop reports after each refused target.
            said += "opened " + std::to_string(opened) + "\nown save " + std::to_string(doc.OnSaveDocument(own)) + "\n";
        }
        // The result is taken only to quiet the warning about ignoring it. The child then leaves
        // through _exit, so it runs neither the fixture's clean-up, which belongs to the parent,
        // nor the rest of the test run.
        [[maybe_unused]] const ssize_t n = ::write(report[1], said.data(), said.size());
        ::_exit(0);
    }
    ::close(report[1]);
    std::string said;
    char buffer[4096];
    // The parent has closed its own writing end, so read returns 0 once the child is gone. The
    // pipe is drained before waitpid: a child blocked on a full pipe would never exit, and waiting
    // for it first would hang.
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(n));
    ::close(report[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << said;
    // The reason is cut out between the 8 characters of "refused " and the final newline, 9
    // characters in all. For "refused mount: X" and its newline, 17 characters, substr(8, 8) gives
    // "mount: X".
    if (said.starts_with("refused "))
        GTEST_SKIP() << "the kernel gives this process no private read-only mount (" << said.substr(8, said.size() - 9)
                     << "): a read-only mount cannot be made here"
                     << (std::getenv("CI") ? " (a CI container without user namespaces or mount rights)" : "");

    // Onto a file there and onto a new name there: one message each, no question, nothing written.
    const std::string mountedText =
        "\"" + existing + "\" is on a file system mounted read-only: it cannot be replaced.";
    // One search covers several facts at once: the save failed, exactly one message came, and its
    // text starts with the sentence about the mount.
    EXPECT_NE(said.find("target " + existing + "\nsaved 0\nasked 1\ntext " + mountedText), std::string::npos) << said;
    EXPECT_NE(said.find("target " + fresh + "\nsaved 0\nasked 1\n"), std::string::npos) << said;
    EXPECT_EQ(said.find("all the same"), std::string::npos) << said;
    // Together with the search before it, this shows that the user is not offered a choice that
    // could not succeed: replacing the file is impossible here whatever the answer.
    EXPECT_EQ(said.find("buttons " + std::to_string(Zel::MB_YESNO)), std::string::npos) << said;
    const auto freshAt = said.find("target " + fresh);
    ASSERT_NE(freshAt, std::string::npos) << said;
    // Cuts out the second target's part of the report, up to its path line, so that nothing said
    // about the first target can satisfy the checks that follow.
    const std::string freshText = said.substr(freshAt, said.find("\npath ", freshAt) - freshAt);
    EXPECT_NE(freshText.find("text "), std::string::npos) << said;
    // The search starts at "text " because the target line above it also holds the path and would
    // make the check pass even if the message named no file.
    EXPECT_NE(freshText.find(fresh, freshText.find("text ")), std::string::npos) << "the failure names its file\n"
                                                                                 << said;
    // The document stays with its own file, its changes kept, and saves there.
    EXPECT_EQ(said.find("path " + existing), std::string::npos) << said;
    EXPECT_EQ(said.find("path " + fresh), std::string::npos) << said;
    // Neither attempt may report a clean document: the change was not written anywhere, and a
    // cleared flag would let it be dropped on closing without a question.
    EXPECT_EQ(said.find("modified 0"), std::string::npos) << said;
    EXPECT_NE(said.find("opened 1\nown save 1\n"), std::string::npos) << said;
    EXPECT_EQ(ReadBytes(existing), existingBefore);
    EXPECT_FALSE(fs::exists(fresh));
}

// Follows the lock through its whole life: kept over two saves, seen from another process, let go
// on closing with nothing left behind, and taken again with a sweep of stale lock files.
TEST_F(SurroundingsTest, TheLockStaysWithTheFileASaveRenamesIntoPlace)
{
    const std::string path = SavedTemplate("t.db");
    CTamsoraDoc doc(Host());
    ASSERT_TRUE(doc.OnOpenDocument(path));
    ASSERT_TRUE(doc.OnSaveDocument(path));
    // The second save starts from the file that the first one put in place, so the lock must have
    // been moved to that file and must be moved once more.
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_TRUE(Zel::IsFileLocked(path)) << "the new file is locked as the old one was";
    const std::string elsewhere = temp.File("other-runtime");
    fs::create_directories(elsewhere);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("XDG_RUNTIME_DIR", elsewhere.c_str(), 1);
        // The child exits with 1 if it could take the lock and 0 if it was refused, so the
        // parent's check for 0 means that the file is held.
        Zel::Doc::FileDatabaseLock lock;
        ::_exit(lock.TryLock(path) ? 1 : 0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "another machine's instance sees it held";
    // The document object stays usable after closing. The same one opens the template again below,
    // which is what triggers the sweep of the lock folder.
    doc.OnCloseDocument();
    EXPECT_FALSE(Zel::IsFileLocked(path));
    EXPECT_FALSE(fs::exists(Zel::LockLabelPath(path))) << "no label is left behind";
    EXPECT_FALSE(fs::exists(Zel::Doc::FileDatabaseLock::LockFilePath(path))) << "no lock file is left behind";

    // Lock files left by programs that ended without releasing them go with the next lock;
    // one another program holds stays.
    const fs::path locks = fs::path(Zel::Doc::FileDatabaseLock::LockFilePath(path)).parent_path();
    // Empty files that nobody has locked, placed beside the document's own lock file: a lock file
    // is stale when no process holds it, not because of its name or content.
    for (const char* name : {"00000000000000aa.lock", "00000000000000bb.lock"})
        WriteBytes((locks / name).string(), {});
    const std::string held = (locks / "00000000000000cc.lock").string();
    WriteBytes(held, {});
    Zel::TestSupport::LockHolder holder([&] {
        // The descriptor stays open in the child on purpose, since the flock lock lasts only as
        // long as it does. This is what tells this file from the two stale ones.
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
    // The link's target is a bare name, resolved from the folder in which the link lies, so a save
    // that follows links must not resolve it from the working directory.
    fs::create_symlink("real.db", temp.File("link.db"));
    fs::create_hard_link(real, temp.File("hard.db"));
    // An old time stamp shows that the save reached the real file.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
    // Set before the document opens the file, so the document cannot take the altered time for a
    // change made on disk since it was read.
    fs::last_write_time(real, old);
    CTamsoraDoc doc(Host());
    ASSERT_TRUE(doc.OnOpenDocument(temp.File("link.db")));
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.OnSaveDocument(temp.File("link.db")));
    EXPECT_TRUE(fs::is_symlink(temp.File("link.db")));
    EXPECT_GT(fs::last_write_time(real), old) << "the real file was written";
    // Renaming a new file over real.db would leave hard.db with the old bytes and a link count of
    // 1. Equal bytes and a count of 2 show that both names still lead to the same file.
    EXPECT_EQ(ReadBytes(temp.File("hard.db")), ReadBytes(real));
    EXPECT_EQ(fs::hard_link_count(real), 2u);

    // Linux allows 255 bytes in a file name, and the files a save puts beside the template have
    // names of their own. A label like ".~lock.link.db#" adds 8 characters: 245 becomes 253 and
    // fits, but 250 becomes 258 and does not.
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
    // Copied at once, because a later setenv may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    const std::string file = temp.File("runtime-is-a-file");
    WriteBytes(file, {1});
    // Both folders fail for a different reason: in the first case the path exists but is a file,
    // in the second nothing can be created beneath a file.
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
            // The document lives in an inner block, so it lets go of the template before the next
            // round changes the folder. Being a new document each time, it is told about the
            // folder again in the second round.
            CTamsoraDoc doc(Host());
            ASSERT_TRUE(doc.OnOpenDocument(path));
            EXPECT_EQ(doc.state.readOnly, 0) << "the only instance stays writable";
            ASSERT_EQ(prompt->Questions().size(), 1u);
            EXPECT_NE(prompt->Questions()[0].text.find("The lock folder \""), std::string::npos)
                << prompt->Questions()[0].text;
            // The next open by the same lock is not told again.
            prompt->Clear();
            // Opened again without closing first: the document must not be shut out by its own
            // lock, and must stay silent about a folder it has already reported.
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

// The template is good in every round and only the driver catalogue is damaged, so a message that
// blamed the template or merely failed to name the catalogue would mislead the user.
TEST_F(SurroundingsTest, ADamagedDriverCatalogueIsNamedWithItsFault)
{
    const std::string path = SavedTemplate("t.db");
    const std::string good = std::string(TAMSORA_TEST_DATA_DIR) + "/document/drivers.io.json";
    const std::vector<std::uint8_t> whole = ReadBytes(good);
    // An empty reason is found in any text, so for those cases only the name of the catalogue is
    // checked, not the wording. The missing file and the folder in its place must also say what is
    // wrong.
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
        {"garbage",
         [](const std::string& p) {
             WriteBytes(p, {'#', 0x01, 0xFF, '{', '['});
         },
         ""},
        {"a folder", [](const std::string& p) { fs::create_directories(p); }, "folder"},
        {"no drivers",
         [](const std::string& p) {
             WriteBytes(p, {'{', '}'});
         },
         ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Numbered and not named after the label, and new for each case, so no case finds a file
        // that an earlier one left behind.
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
    // The second number decides whether the template opens: 18 is accepted, 19 and 100 are refused
    // as newer. The first number alone never refuses a file; an unfamiliar one is only mentioned,
    // with 800 shown as release 8.00.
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
        // Both numbers go into the name, so each case has its own file and the check for the file
        // name in the message cannot be met by another case's file.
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

// --- Data files the program reads: each damaged as a user meets it ---------------------

namespace {

// The ways a data file is met damaged; `whole` is a good copy of it.
struct Damage {
    // The label does more than name the trace: it becomes part of folder and file names, and the
    // dataset test finds the expected reason by it. A new kind of damage needs an entry in that
    // test's table too.
    const char* label;
    std::function<void(const std::string& path, const std::vector<std::uint8_t>& whole)> make;
};
const Damage kDamages[] = {
    {"truncated",
     [](const std::string& p, const std::vector<std::uint8_t>& whole) {
         // Keeps the first third. Of the 508 bytes of the small grid below that is 169: the 40
         // bytes of header, 32 whole values and one byte of the next, so the header reads well and
         // the data runs out.
         WriteBytes(p, std::vector<std::uint8_t>(whole.begin(), whole.begin() + whole.size() / 3));
     }},
    {"empty", [](const std::string& p, const std::vector<std::uint8_t>&) { WriteBytes(p, {}); }},
    {"missing", [](const std::string&, const std::vector<std::uint8_t>&) {}},
    {"garbage",
     [](const std::string& p, const std::vector<std::uint8_t>&) {
         // The bytes come from a formula and not from a random source, so each run meets the same
         // garbage: 7, 158, 58 and so on.
         std::vector<std::uint8_t> bytes(4096);
         for (std::size_t i = 0; i < bytes.size(); ++i)
             bytes[i] = static_cast<std::uint8_t>((i * 151 + 7) % 251);
         WriteBytes(p, bytes);
     }},
};

// A small big-endian GTX grid over 50..52 N, 3..6 E, every value 40 m.
std::vector<std::uint8_t> SmallGtx()
{
    std::vector<std::uint8_t> out;
    // Appends the bytes of a value last one first, which turns the little-endian form of the
    // machine into the big-endian one that GTX requires.
    const auto big = [&out](const void* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            out.push_back(static_cast<const std::uint8_t*>(p)[n - 1 - i]);
    };
    // The header gives the south and west edges and then the two steps in degrees. The counts
    // follow from them: 50 + 8 x 0.25 = 52 needs 9 rows, and 3 + 12 x 0.25 = 6 needs 13 columns.
    for (double d : {50.0, 3.0, 0.25, 0.25})
        big(&d, 8);
    const std::int32_t rows = 9, columns = 13;
    big(&rows, 4);
    big(&columns, 4);
    for (int i = 0; i < rows * columns; ++i) {
        const float v = 40.0f;
        big(&v, 4);
    }
    return out;
}

// For tests that count messages about data files. Such problems are said once and then remembered
// beyond a single test, so the memory is cleared before each one; otherwise a result would depend
// on which tests ran earlier.
class DataFileSurroundingsTest : public SurroundingsTest {
protected:
    void SetUp() override
    {
        SurroundingsTest::SetUp();
        Zel::ForgetSaidDataFileProblems();
    }
    // The questions asked since the last Clear that name `file`.
    std::vector<std::string> Naming(const std::string& file) const
    {
        std::vector<std::string> said;
        for (const auto& q : prompt->Questions())
            if (q.text.find(file) != std::string::npos)
                said.push_back(q.text);
        return said;
    }
};

// First proves that the grid works when whole, so that the refusals below are due to the damage
// alone, then tries each kind of damage on a copy.
TEST_F(DataFileSurroundingsTest, ADamagedHeightGridIsNamedOnceAndGivesNoHeights)
{
    const std::vector<std::uint8_t> whole = SmallGtx();
    {
        const std::string good = temp.File("good-egm96_15.gtx");
        WriteBytes(good, whole);
        prompt->Clear();
        const auto model = OpenLibraryHeightModel(HeightModelRequest{900, 0, good, 1.0, 0.0});
        ASSERT_NE(model, nullptr);
        // The point lies inside the grid, and every value there is 40, so any sound interpolation
        // gives 40 whichever nodes it uses.
        EXPECT_NEAR(model->Value({51.0, 4.0, 0.0}), 40.0, 1e-6);
        EXPECT_TRUE(prompt->Questions().empty()) << "a good grid is not remarked on";
    }
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.label);
        // Each kind of damage has its own folder and so its own full path; a message already given
        // for one damaged grid then cannot silence the message for the next.
        const std::string folder = temp.File(std::string("grid-") + d.label);
        fs::create_directories(folder);
        const std::string grid = folder + "/egm96_15.gtx";
        d.make(grid, whole);
        const bool exists = fs::exists(grid);
        const std::vector<std::uint8_t> before = exists ? ReadBytes(grid) : std::vector<std::uint8_t>{};
        prompt->Clear();
        // The second attempt must fail just like the first, yet add no message: a caller may ask
        // for heights many times and the user should be told once.
        for (int attempt = 0; attempt < 2; ++attempt)
            EXPECT_EQ(OpenLibraryHeightModel(HeightModelRequest{900, 0, grid, 1.0, 0.0}), nullptr)
                << "no model, so the height is missing rather than made up";
        if (!exists) {
            // A missing grid is said by the model lists and the pane, which know its entry.
            EXPECT_TRUE(prompt->Questions().empty());
            continue;
        }
        const std::vector<std::string> said = Naming(grid);
        ASSERT_EQ(said.size(), 1u) << "said once, with the file";
        EXPECT_EQ(prompt->Questions().size(), 1u);
        EXPECT_NE(said[0].find("cannot be used"), std::string::npos) << said[0];
        EXPECT_NE(said[0].find("not computed"), std::string::npos) << said[0];
        EXPECT_EQ(ReadBytes(grid), before) << "the file is left as it was";
    }
}

TEST_F(DataFileSurroundingsTest, ADamagedEpsgDatasetIsNamedOnceAndTheProgramGoesOnWithoutIt)
{
#ifdef TAMSORA_EPSG_DATASET
    const std::string good = TAMSORA_EPSG_DATASET;
#else
    const std::string good;
#endif
    // On a CI machine a missing dataset is a failure, since a skip there would hide that the build
    // did not produce it. Elsewhere the test is skipped.
    if (good.empty() || !fs::exists(good)) {
        if (const char* ci = std::getenv("CI"); ci && std::string(ci) == "true")
            FAIL() << "the built EPSG dataset is missing";
        GTEST_SKIP() << "the built EPSG dataset is missing";
    }
    {
        Zel::geo2::epsg_dataset_reader reader(good);
        prompt->Clear();
        EXPECT_EQ(reader.dataset_problem(), "");
        EXPECT_FALSE(Zel::geo2::say_epsg_dataset_problem(reader));
        EXPECT_TRUE(prompt->Questions().empty());
    }
    const std::vector<std::uint8_t> whole = ReadBytes(good);
    // Matched to kDamages by label. An empty file is expected to be reported for lacking the EPSG
    // tables, while garbage is reported as no database at all.
    const struct {
        const char* label;
        const char* reason;  // a part of the text that says what is wrong
    } reasons[] = {
        {"truncated", "malformed"},
        {"empty", "EPSG tables"},
        {"missing", "does not exist"},
        {"garbage", "not a database"},
    };
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.label);
        const std::string folder = temp.File(std::string("epsg-") + d.label);
        fs::create_directories(folder);
        const std::string dataset = folder + "/EPSGGeodeticDataset.db";
        d.make(dataset, whole);
        const bool exists = fs::exists(dataset);
        const std::vector<std::uint8_t> before = exists ? ReadBytes(dataset) : std::vector<std::uint8_t>{};
        prompt->Clear();
        Zel::geo2::epsg_dataset_reader reader(dataset);
        EXPECT_TRUE(Zel::geo2::say_epsg_dataset_problem(reader));
        // The return value tells whether a message was given by this call, not whether the dataset
        // is faulty: the same reader with the same fault now answers false.
        EXPECT_FALSE(Zel::geo2::say_epsg_dataset_problem(reader)) << "said once";
        const std::vector<std::string> said = Naming(dataset);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(prompt->Questions().size(), 1u);
        // The result is used without a check for the end of the table, so each label in kDamages
        // must have its entry in reasons.
        const std::string reason = std::find_if(std::begin(reasons), std::end(reasons), [&](const auto& r) {
                                       return std::string(r.label) == d.label;
                                   })->reason;
        EXPECT_NE(said[0].find(reason), std::string::npos) << said[0];
        EXPECT_NE(said[0].find("goes on without it"), std::string::npos) << said[0];
        // The reader answers that nothing was found.
        EXPECT_TRUE(reader.crs_name(4326).empty());
        // Opening a database can create the file when it is absent. A lookup must not do so, or
        // the next start would find an empty dataset where there was none.
        EXPECT_EQ(exists, fs::exists(dataset)) << "not created";
        if (exists) {
            EXPECT_EQ(ReadBytes(dataset), before) << "the file is left as it was";
        }
    }
    // Not among the set-up files at all: the folders sought are named.
    prompt->Clear();
    // An empty path stands for a dataset found nowhere, so there is no full path to name; the
    // message gives the bare file name and speaks of the folders instead.
    Zel::geo2::epsg_dataset_reader none("");
    EXPECT_TRUE(Zel::geo2::say_epsg_dataset_problem(none));
    ASSERT_EQ(Naming("EPSGGeodeticDataset.db").size(), 1u);
    EXPECT_NE(prompt->Questions()[0].text.find("none of the set-up folders"), std::string::npos)
        << prompt->Questions()[0].text;
}

TEST_F(DataFileSurroundingsTest, ADamagedDriverSchemaIsNamedItselfNotAsTheCatalogue)
{
    const std::string path = SavedTemplate("t.db");
    // The schema folder of a private install prefix.
    const char* const kept = std::getenv("ZEL_INSTALL_PREFIX");
    // Kept as a copy because the setenv below may invalidate the pointer. Whether the variable was
    // set at all is remembered separately, since set to nothing and not set are different states.
    const std::string previous = kept ? kept : "";
    ::setenv("ZEL_INSTALL_PREFIX", temp.File("prefix").c_str(), 1);
    // A failing ASSERT leaves the test early, so the variable is put back by a destructor.
    // Otherwise later tests in this process would look for their files in this test's temporary
    // folder.
    struct Restore {
        std::string value;
        bool had;
        ~Restore() { had ? ::setenv("ZEL_INSTALL_PREFIX", value.c_str(), 1) : ::unsetenv("ZEL_INSTALL_PREFIX"); }
    } restore{previous, kept != nullptr};
    std::string folder;
    GetDataFolder(GetDataFileCategory(kDriverSchemas).folderKinds.at(0), folder, true, false);
    // Stops the test before it writes anything if the folder is not below the private prefix: the
    // broken schemas must not end up in a real installation.
    ASSERT_NE(folder.find(temp.File("prefix")), std::string::npos) << folder;
    // These bytes spell a small valid document, {"definitions":{"a":{}}}, of 24 characters. Its
    // first third, {"defini, ends inside a string and so cannot be parsed.
    const std::vector<std::uint8_t> whole = {'{', '"', 'd', 'e', 'f', 'i', 'n', 'i', 't', 'i', 'o', 'n',
                                             's', '"', ':', '{', '"', 'a', '"', ':', '{', '}', '}', '}'};
    for (const Damage& d : kDamages) {
        if (std::string(d.label) == "missing")
            continue;  // no schema document is no error: the catalogue's own names stay
        SCOPED_TRACE(d.label);
        const std::string schema = folder + "/90-broken-" + d.label + ".json";
        d.make(schema, whole);
        const std::vector<std::uint8_t> before = ReadBytes(schema);
        CTamsoraDoc doc(Host());
        prompt->Clear();
        EXPECT_FALSE(doc.OnOpenDocument(path));
        ASSERT_EQ(prompt->Questions().size(), 1u);
        const std::string said = prompt->Questions()[0].text;
        EXPECT_NE(said.find(schema), std::string::npos) << said;
        EXPECT_NE(said.find("schema document"), std::string::npos) << said;
        EXPECT_EQ(said.find("drivers.io.json"), std::string::npos) << "the catalogue is not blamed";
        EXPECT_EQ(said.find("DRIVERS.IO.json"), std::string::npos) << "the catalogue is not blamed";
        EXPECT_EQ(ReadBytes(schema), before);
        // Removed so that the next round has a single broken schema in the folder, and so that the
        // last open below finds none.
        fs::remove(schema);
    }
    CTamsoraDoc doc(Host());
    prompt->Clear();
    EXPECT_TRUE(doc.OnOpenDocument(path)) << "opens again once the schema is mended";
}

// A catalogue of one geoid model whose file is an absolute path.
class OneModelCatalogue : public IHeightModelCatalogue {
public:
    explicit OneModelCatalogue(std::string file) : m_file(std::move(file)) {}
    // Only id 96 has a file; any other id gets an empty name. A caller that passes the wrong id
    // therefore stores no grid instead of the wrong one.
    std::string File(std::int32_t id) const override { return id == 96 ? m_file : std::string(); }
    std::int32_t FileDatum(std::int32_t) const override { return -2; }
    double Accuracy(std::int32_t) const override { return 1.0; }
    std::string DatumName(std::int32_t) const override { return "EGM96 (Global)"; }
    std::string ShortName(std::int32_t) const override { return "egm96_15"; }
    // Answers without looking at the file, so the test of stored names does not depend on the
    // check of the grid's content.
    bool FileIsValid(std::int32_t, std::string&) const override { return true; }

private:
    std::string m_file;
};

TEST_F(DataFileSurroundingsTest, GridPathsAreKeptRelativeToTheGeoidFoldersTheyLieIn)
{
    const fs::path data = temp.File("data"), project = temp.File("project"), elsewhere = temp.File("elsewhere");
    for (const fs::path& f : {data / "Geoid", project / "Geoid", elsewhere})
        fs::create_directories(f);
    const std::vector<std::uint8_t> grid = SmallGtx();
    WriteBytes((data / "Geoid" / "egm96_15.gtx").string(), grid);
    WriteBytes((project / "Geoid" / "local.gtx").string(), grid);
    WriteBytes((elsewhere / "own.gtx").string(), grid);
    // The same folder is given twice, the second time with a slash at the end. The search list
    // must treat them as one, or a message would name the folder twice.
    SetGeoidDataFolders({data.string(), data.string() + "/"});
    GeoidProjectFolders folders;
    folders.projectFolder = project.string();
    // Each folder sought once, as a message lists them.
    EXPECT_EQ(GeoidSearchFolders(&folders),
              (std::vector<std::string>{(data / "Geoid").string(), (project / "Geoid").string()}));

    // A path is shortened to its name only if the file lies in a geoid folder that is searched
    // with the given project; otherwise the full path stays, because the bare name would not be
    // found again. The project's own grid shows both outcomes, with and without its folders.
    const struct {
        const char* label;
        std::string path;
        const GeoidProjectFolders* project;
        std::string kept;
    } cases[] = {
        {"in a data folder's geoid folder", (data / "Geoid" / "egm96_15.gtx").string(), nullptr, "egm96_15.gtx"},
        {"reached through ..", (data / "Geoid" / ".." / "Geoid" / "egm96_15.gtx").string(), nullptr, "egm96_15.gtx"},
        {"in the project's geoid folder", (project / "Geoid" / "local.gtx").string(), &folders, "local.gtx"},
        {"the project's, without its folders", (project / "Geoid" / "local.gtx").string(), nullptr,
         (project / "Geoid" / "local.gtx").string()},
        {"outside every geoid folder", (elsewhere / "own.gtx").string(), &folders, (elsewhere / "own.gtx").string()},
        {"already a name", "egm96_15.gtx", nullptr, "egm96_15.gtx"},
        {"in no folder that exists", "/nowhere/Geoid/egm96_15.gtx", nullptr, "/nowhere/Geoid/egm96_15.gtx"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GeoidFileForTemplate(c.path, c.project), c.kept) << c.label;

    // The record a template keeps takes the name; both forms, and the old absolute path of
    // another machine, are read as the same file.
    std::vector<std::uint8_t> record(Zel::geo2::codecs::HeightReferenceRecord::kSize);
    const OneModelCatalogue catalogue((data / "Geoid" / "egm96_15.gtx").string());
    ASSERT_TRUE(FillHeightReferenceRecord(record, -2, 96, "", 1000, "", 0.0, 0.0, catalogue));
    const auto stored = Zel::geo2::codecs::HeightReferenceRecord::Read(record);
    EXPECT_EQ(stored.geoidFile, "egm96_15.gtx");
    const std::string found = (data / "Geoid" / "egm96_15.gtx").string();
    // The last two paths do not exist here, so the grid has to be found by its last part in the
    // geoid folders. In the Windows form that part must be split off at the backslash, which Linux
    // treats as an ordinary character.
    for (const std::string& name :
         {stored.geoidFile, found, std::string("/home/surveyor/ZEL/Geodesy/Geoid/egm96_15.gtx"),
          std::string("C:\\ZEL\\Geodesy\\Geoid\\egm96_15.gtx")})
        EXPECT_EQ(LocateGeoidFile(name, nullptr), found) << name;
    // The folders are set for the whole process, so they are cleared again; later tests would
    // otherwise search a temporary folder that is no longer theirs.
    SetGeoidDataFolders({});
}

TEST_F(DataFileSurroundingsTest, ACatalogueEntryWhoseGridIsMissingIsNamedOnceAndGridsInstalledApartAreFound)
{
    const fs::path data = temp.File("data"), project = temp.File("project"), entries = temp.File("entries");
    for (const fs::path& f : {data / "Geoid", project / "Geoid", entries})
        fs::create_directories(f);
    SetGeoidDataFolders({data.string()});
    GeoidModelFolders folders;
    folders.projectFolder = project.string();
    SetDefaultGeoidModelFolders(folders);
    std::string entry;
    // The source captures entry by reference, so each round only assigns a new path and the next
    // fill sees it. It must be taken out again before the test returns, because the variable ends
    // with it.
    SetGeoidModelSource([&entry](bool) {
        GeoidModelParameters egm;
        egm.code = 96;
        egm.name = "EGM96 (Global)";
        egm.modelFile = "egm96_15.gtx";
        egm.entryFile = entry;
        egm.wgs84Ellipsoid = true;
        return std::vector<GeoidModelParameters>{egm};
    });
    const std::vector<std::uint8_t> grid = SmallGtx();
    // The last grid is stored in capitals while the entry asks for egm96_15.gtx, so on a file
    // system that respects case it is found only if the search ignores case.
    const struct {
        const char* label;
        std::string gridAt;  // empty: nowhere
    } cases[] = {
        {"missing", ""},
        {"beside the entries in a data folder", (data / "Geoid" / "egm96_15.gtx").string()},
        {"installed apart, in the project's geoid folder", (project / "Geoid" / "EGM96_15.GTX").string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case has an entry file of its own, so a problem remembered for one entry cannot
        // hide a message about another.
        entry = (entries / (std::string(c.label) + ".wkt")).string();
        // The content is only a filler here, as the model's values come from the source set above.
        // The file has to exist so that it can be named and seen to survive.
        std::ofstream(entry) << "TRANSFORM[...]";
        if (!c.gridAt.empty())
            WriteBytes(c.gridAt, grid);
        // The list is filled twice, as when a dialog is shown again. A missing grid leaves the
        // model out both times, but only the first filling may say so.
        for (int shown = 0; shown < 2; ++shown) {
            prompt->Clear();
            GeoidComboEntries box;
            FillGeoidModelCombo(&box, 0, -1, true, true);
            const bool listed =
                std::any_of(box.begin(), box.end(), [](const GeoidComboEntry& e) { return e.data == 96; });
            EXPECT_EQ(listed, !c.gridAt.empty());
            if (c.gridAt.empty() && shown == 0) {
                const std::vector<std::string> said = Naming(entry);
                ASSERT_EQ(said.size(), 1u);
                EXPECT_EQ(prompt->Questions().size(), 1u);
                EXPECT_NE(said[0].find("egm96_15.gtx"), std::string::npos) << said[0];
                EXPECT_NE(said[0].find((data / "Geoid").string()), std::string::npos) << "the folders sought";
                EXPECT_NE(said[0].find((project / "Geoid").string()), std::string::npos) << "the folders sought";
            } else {
                EXPECT_TRUE(prompt->Questions().empty())
                    << (prompt->Questions().empty() ? "" : prompt->Questions()[0].text);
            }
        }
        EXPECT_TRUE(fs::exists(entry)) << "the entry is left as it was";
        // The grid is taken away so that the next case can find only the copy it places itself,
        // and not one left in a folder searched earlier.
        if (!c.gridAt.empty())
            fs::remove(c.gridAt);
    }
    // Source and folders are shared by the whole process. The source goes first of all because it
    // still refers to the local entry variable.
    SetGeoidModelSource({});
    SetDefaultGeoidModelFolders({});
    SetGeoidDataFolders({});
}

}  // namespace
