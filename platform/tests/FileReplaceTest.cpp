/*
 * Checks that replacing a file leaves either the old or the new content, and that a failed append
 * adds nothing. Failures are brought about by g_fileReplaceFault, a hook asked at named steps, by
 * a file size limit, by folder permissions and by SIGKILL; those that would harm the test process
 * itself run in a forked child that reports through its exit status. Afterwards the tests compare
 * the target's content and the temporary files left beside it. The hook is shared by the whole
 * process, so it must be cleared before the next test, which FaultAt does.
 */
#include "platform/FileReplace.h"

#include "TestFolder.h"

#include <gtest/gtest.h>
#include <tamsora/Oracle.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace Zel {
namespace file_replace_test {

namespace {

using TestSupport::TempFolder;

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteText(const std::string& path, const std::string& text)
{
    // The temporary stream closes at the end of the statement, so the content is complete before
    // any replacement starts.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Matches ".tmp-" anywhere in a name, whatever target it belongs to. The order is that of the
// directory and not defined, so callers rely on size, a search or a single name.
std::vector<std::string> Temporaries(const TempFolder& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        if (entry.path().filename().string().find(".tmp-") != std::string::npos)
            names.push_back(entry.path().filename().string());
    return names;
}

mode_t ModeOf(const std::string& path)
{
    // Zeroed, so a failed stat gives mode 0 besides the reported failure. The mask drops the file
    // type and keeps the permission, set-id and sticky bits.
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// Makes the replacement step `step` fail with `err` while in scope.
class FaultAt {
public:
    FaultAt(std::string step, int err)
    {
        // The hook returns 0 to let a step go on and an errno value to make it fail:
        // FaultAt("rename", EXDEV) answers 0 for "write" and EXDEV for "rename". The step name is
        // moved into the lambda, because the parameter is gone once the constructor returns.
        g_fileReplaceFault = [step = std::move(step), err](std::string_view s) { return s == step ? err : 0; };
    }
    // Clears the hook instead of restoring an earlier one, so FaultAt scopes must not be nested.
    ~FaultAt() { g_fileReplaceFault = nullptr; }
};

// The umask belongs to the whole process, so it has to be put back even when a test returns early
// from a failed ASSERT.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : m_old(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_old); }

private:
    mode_t m_old;
};

// Waits for `pid` at most `seconds`; a child still running then is killed.
// Returns its wait status, or -1 after a timeout.
int WaitWithDeadline(pid_t pid, double seconds = 5)
{
    // The steady clock keeps the deadline right when the system time is changed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            ADD_FAILURE() << "child " << pid << " did not finish in time";
            // As a wait status, -1 reads neither as exited nor as signaled on Linux, so the
            // caller's check fails as well.
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return status;
}

// `step` is the word expected in the message, which for appends is shorter than the hook's name of
// the step.
void ExpectNamesFileAndReason(const FileException& e, const std::string& target, const char* step, int err)
{
    const std::string what = e.what();
    EXPECT_NE(what.find(target), std::string::npos) << what;
    EXPECT_NE(what.find(step), std::string::npos) << what;
    EXPECT_NE(what.find(std::strerror(err)), std::string::npos) << what;
    EXPECT_EQ(e.GetFileName(), target);
    EXPECT_EQ(e.GetOsError(), err);
}

// Runs `write` in a child whose file size limit is 1 KiB, so that write() fails with EFBIG as
// a full disk would fail it. The child exits 0 when `write` threw a FileException naming
// `target`, the write step and EFBIG; returns its wait status (-1 after a timeout).
int StatusOfWriteUnderSizeLimit(const std::string& target, const std::function<void()>& write)
{
    // The limit and the ignored signal apply to the child alone. The parent could not simply undo
    // them on itself, since an unprivileged process may not raise a hard limit again.
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        // By default SIGXFSZ kills the process; ignored, it lets write() return EFBIG.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            write();
        } catch (const FileException& e) {
            // Exit code 0 is the expected failure, 1 means that nothing was thrown, 2 a
            // FileException with the wrong details and 3 some other exception. _exit runs no
            // destructors, so the child does not clean up objects it shares with the parent, such
            // as the test's folder.
            const std::string what = e.what();
            const bool named = what.find(target) != std::string::npos && what.find("write") != std::string::npos &&
                               what.find(std::strerror(EFBIG)) != std::string::npos;
            ::_exit(e.GetOsError() == EFBIG && named ? 0 : 2);
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(1);
    }
    return WaitWithDeadline(pid);
}

TEST(FileReplace, ReplacesTheContentAndLeavesNoTemporaryFile)
{
    TempFolder dir;
    const std::string target = dir / "data.txt";
    ReplaceFileContent(target, "first");
    EXPECT_EQ(ReadText(target), "first");
    ReplaceFileContent(target, "second, longer");
    EXPECT_EQ(ReadText(target), "second, longer");
    // Empty content is a replacement like any other and must not leave the old text.
    ReplaceFileContent(target, "");
    EXPECT_EQ(ReadText(target), "");
    EXPECT_TRUE(Temporaries(dir).empty());
}

TEST(FileReplace, AFailingStepKeepsTheOldFileAndNamesTheFileAndTheReason)
{
    // These steps all come before the new file has the target's name, so each failure must leave
    // the old content and no temporary file. A failed folder sync comes later and has a test of
    // its own.
    const struct {
        const char* step;
        int err;
    } cases[] = {
        {"create", EACCES}, {"lock", ENOLCK}, {"write", EIO}, {"chmod", EPERM}, {"flush", EIO}, {"rename", EXDEV},
    };
    for (const auto& c : cases) {
        // A new folder for each case, so that a leftover is blamed on the step that caused it.
        TempFolder dir;
        const std::string target = dir / "data.txt";
        WriteText(target, "old content");
        FaultAt fault(c.step, c.err);
        try {
            ReplaceFileContent(target, "new content");
            ADD_FAILURE() << c.step << " did not fail";
        } catch (const FileException& e) {
            ExpectNamesFileAndReason(e, target, c.step, c.err);
        }
        EXPECT_EQ(ReadText(target), "old content") << c.step;
        EXPECT_TRUE(Temporaries(dir).empty()) << c.step;
    }
}

TEST(FileReplace, AFailedFolderSyncIsReportedWithTheNewContentInPlace)
{
    TempFolder dir;
    const std::string target = dir / "data.txt";
    WriteText(target, "old content");
    // The folder is synced after the rename. A FileException therefore does not prove that the old
    // content is still there: here the new content is in place and only its durability is in
    // doubt.
    FaultAt fault("sync folder", EIO);
    try {
        ReplaceFileContent(target, "new content");
        ADD_FAILURE() << "the folder sync did not fail";
    } catch (const FileException& e) {
        ExpectNamesFileAndReason(e, target, "sync folder", EIO);
    }
    EXPECT_EQ(ReadText(target), "new content");
    EXPECT_TRUE(Temporaries(dir).empty());
}

TEST(FileReplace, AFullDiskKeepsTheOldFile)
{
    TempFolder dir;
    const std::string target = dir / "data.txt";
    WriteText(target, "old content");
    // 64 KiB cannot fit under the 1 KiB limit, so the write fails partway, in the temporary file
    // and not in the target.
    const int status =
        StatusOfWriteUnderSizeLimit(target, [&] { ReplaceFileContent(target, std::string(64 * 1024, 'n')); });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(ReadText(target), "old content");
    EXPECT_TRUE(Temporaries(dir).empty());
}

TEST(FileAppend, AppendsAndCreatesAndAFailedAppendAddsNothing)
{
    TempFolder dir;
    const std::string target = dir / "report.txt";
    AppendFileContent(target, "one\n");
    AppendFileContent(target, "two\n");
    EXPECT_EQ(ReadText(target), "one\ntwo\n");

    // `step` is what the hook is asked, `named` what the message says: a fault at "append open" is
    // reported as "open".
    const struct {
        const char* step;
        const char* named;
        int err;
    } cases[] = {{"append open", "open", EACCES}, {"append write", "write", ENOSPC}, {"append flush", "flush", EIO}};
    for (const auto& c : cases) {
        FaultAt fault(c.step, c.err);
        try {
            AppendFileContent(target, "three\n");
            ADD_FAILURE() << c.step << " did not fail";
        } catch (const FileException& e) {
            ExpectNamesFileAndReason(e, target, c.named, c.err);
        }
        // After the second and third fault this also shows that bytes already added were taken
        // back, as the file still has its two lines.
        EXPECT_EQ(ReadText(target), "one\ntwo\n") << c.step;
    }
}

TEST(FileAppend, AFullDiskCutsThePartialAppendOff)
{
    TempFolder dir;
    const std::string target = dir / "report.txt";
    WriteText(target, "old content");
    // An append works on the target itself. With 11 bytes there already, up to 1013 more fit under
    // the limit of 1024 before write() fails, and that part has to be cut off again.
    const int status =
        StatusOfWriteUnderSizeLimit(target, [&] { AppendFileContent(target, std::string(64 * 1024, 'n')); });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(ReadText(target), "old content");
}

TEST(FileReplace, AReadOnlyFolderKeepsTheOldFile)
{
    TempFolder dir;
    const std::string target = dir / "data.txt";
    WriteText(target, "old content");
    ::chmod(target.c_str(), 0644);
    ::chmod(dir.Path().c_str(), 0555);
    // Folder permissions do not stop root: the writer then runs as an unprivileged user.
    constexpr int kNoUser = 77;
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The group goes first: after setuid the process may no longer change it.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(kNoUser);
        try {
            ReplaceFileContent(target, "new content");
        } catch (const FileException& e) {
            // Creating the temporary file needs write permission on the folder, not on the target,
            // so the message has to name both.
            const std::string what = e.what();
            // The folder is the cause, and the message says so.
            const bool named = what.find(target) != std::string::npos && what.find("create") != std::string::npos &&
                               what.find("the folder \"" + dir.Path() + "\"") != std::string::npos &&
                               what.find(std::strerror(EACCES)) != std::string::npos;
            ::_exit(e.GetOsError() == EACCES && named ? 0 : 2);
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(1);
    }
    // The wait must come before the folder becomes writable again, or the child could still
    // succeed. The mode is then restored before any check, so that the folder can be emptied even
    // if one fails.
    const int status = WaitWithDeadline(pid);
    ::chmod(dir.Path().c_str(), 0755);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kNoUser)
        TAMSORA_ENVIRONMENT_SKIP("no unprivileged user to write as");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(ReadText(target), "old content");
    EXPECT_TRUE(Temporaries(dir).empty());
}

// g++ 12 at -O2 inlines the move of std::string(n, c) + ".db" into the path and reports a copy past
// the end of the string's own short buffer (-Warray-bounds, and -Wstringop-overflow once that is
// off) for a string too long to use it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
// Runs one plain replacement over paths for which a simple rename would go wrong: links would be
// cut, long names would leave no room for the temporary suffix, and the owner would change.
TEST(FileReplace, LinksLongNamesAndOwnersAreKept)
{
    namespace fs = std::filesystem;
    TempFolder dir;
    // The two closures of a case share `dir` and `before` by reference, so setUp must run before
    // check, and the cases must not outlive this test.
    struct Case {
        const char* label;
        std::function<std::string()> setUp;  // returns the path written to
        std::function<void(const std::string&)> check;
    };
    // An unchanged inode number shows that the content was written into the same file; a rename
    // would bring in another one.
    const auto inode = [](const std::string& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        return st.st_ino;
    };
    ino_t before = 0;
    const Case cases[] = {
        {"symbolic link",
         [&] {
             // The link's text is relative and is resolved against the folder of the link, not the
             // working directory of the test.
             WriteText(dir / "real.db", "old");
             fs::create_symlink("real.db", dir / "link.db");
             return dir / "link.db";
         },
         [&](const std::string& p) {
             EXPECT_TRUE(fs::is_symlink(p));
             EXPECT_EQ(ReadText(dir / "real.db"), "new");
         }},
        {"link to a file not made yet",
         [&] {
             // later.db does not exist yet, so the replacement must create it where the link
             // points and leave the link alone.
             fs::create_symlink("later.db", dir / "ahead.db");
             return dir / "ahead.db";
         },
         [&](const std::string& p) {
             EXPECT_TRUE(fs::is_symlink(p));
             EXPECT_EQ(ReadText(dir / "later.db"), "new");
         }},
        {"hard links",
         [&] {
             WriteText(dir / "one.db", "old");
             fs::create_hard_link(dir / "one.db", dir / "two.db");
             ::chmod((dir / "one.db").c_str(), 0640);
             // Renaming over one.db would leave two.db with the old content. Keeping both names on
             // one file needs the content copied back into that file, which the checks below
             // recognize by inode, link count and mode.
             before = inode(dir / "one.db");
             return dir / "one.db";
         },
         [&](const std::string& p) {
             EXPECT_EQ(inode(p), before);
             EXPECT_EQ(ReadText(dir / "two.db"), "new");
             EXPECT_EQ(fs::hard_link_count(p), 2u);
             EXPECT_EQ(ModeOf(p), 0640u);
         }},
        {"255-byte name",
         [&] {
             // 252 + 3 bytes reach the usual limit of 255 for a file name, so a suffix such as
             // ".tmp-AbC123" (11 bytes) fits only if the name before it is cut. The 246-byte name
             // is just over as well: 246 + 11 = 257.
             const std::string p = dir / (std::string(252, 'n') + ".db");
             WriteText(p, "old");
             return p;
         },
         [&](const std::string& p) { EXPECT_EQ(ReadText(p), "new"); }},
        {"246-byte name", [&] { return dir / (std::string(243, 'm') + ".db"); },
         [&](const std::string& p) { EXPECT_EQ(ReadText(p), "new"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = c.setUp();
        ReplaceFileContent(path, "new");
        c.check(path);
        EXPECT_TRUE(Temporaries(dir).empty());
    }
    // The root user can give the new file the old owner; the file keeps it.
    if (::geteuid() == 0) {
        // Only a privileged process may give a file away, so other users do not run this part.
        const std::string p = dir / "foreign.db";
        WriteText(p, "old");
        ASSERT_EQ(::chown(p.c_str(), 65534, 65534), 0);
        ReplaceFileContent(p, "new");
        struct stat st {};
        ASSERT_EQ(::stat(p.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 65534u);
    }
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

TEST(FileReplace, AFailedCopyBackKeepsTheNewContentBesideAndNamesIt)
{
    TempFolder dir;
    const std::string target = dir / "one.db";
    WriteText(target, "old");
    // The second name makes the replacement copy back into the target instead of renaming, which
    // is the only way to reach these steps.
    std::filesystem::create_hard_link(target, dir / "two.db");
    // "copy back open" has to come first: it expects "old" in the target, and the later steps may
    // already have changed it.
    for (const char* step : {"copy back open", "copy back write", "copy back flush", "copy back verify"}) {
        SCOPED_TRACE(step);
        FaultAt fault(step, EIO);
        try {
            ReplaceFileContent(target, "new");
            ADD_FAILURE() << "no failure";
        } catch (const FileException& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(target), std::string::npos) << what;
            // Once writing into the target has begun, the temporary file may be the only whole
            // copy of the new content, so it is kept and the message tells its name.
            const auto temporaries = Temporaries(dir);
            if (std::string(step) == "copy back open") {
                EXPECT_TRUE(temporaries.empty()) << "the target was not touched: nothing to keep";
                EXPECT_EQ(ReadText(target), "old");
            } else {
                ASSERT_EQ(temporaries.size(), 1u);
                EXPECT_NE(what.find(temporaries[0]), std::string::npos) << what;
                EXPECT_EQ(ReadText(dir / temporaries[0]), "new");
                // Removed so that the next step again finds exactly one temporary file.
                std::filesystem::remove(dir / temporaries[0]);
            }
        }
    }
}

TEST(FileReplace, TheOldFilesModeIsKeptAndANewFileGetsTheWritersMode)
{
    TempFolder dir;
    // A fixed umask makes the expected modes independent of the environment: 0666 without the bits
    // of 027 is 0640.
    const ScopedUmask mask(027);
    const std::string existing = dir / "existing.txt";
    WriteText(existing, "old");
    ::chmod(existing.c_str(), 0604);
    // The mode passed in counts only for a new file. Mode 0604 also shows that the umask is not
    // applied to a kept mode, which would turn it into 0600.
    ReplaceFileContent(existing, "new", 0600);
    EXPECT_EQ(ModeOf(existing), 0604u);

    ReplaceFileContent(dir / "plain.txt", "new");
    EXPECT_EQ(ModeOf(dir / "plain.txt"), 0640u);  // 0666 less the umask
    ReplaceFileContent(dir / "private.txt", "new", 0600);
    EXPECT_EQ(ModeOf(dir / "private.txt"), 0600u);
}

TEST(FileReplace, AWriterWithItsOwnFileClassWritesToTheTemporaryPath)
{
    TempFolder dir;
    const std::string target = dir / "data.bin";
    WriteText(target, "old content");
    {
        FileReplacement replacement(target);
        // rfind with position 0 tests for a prefix: the temporary file lies in the target's
        // folder, and a rename works only within one file system.
        EXPECT_EQ(replacement.TemporaryPath().rfind(target + ".tmp-", 0), 0u);
        File out(replacement.TemporaryPath(), File::modeReadWrite);
        // Written out of order through a second handle on the same path: eight bytes first, then
        // the first four again, which gives "headbody".
        out.Write("....body", 8);
        out.SeekToBegin();
        out.Write("head", 4);
        out.Close();
        // Until Commit readers of the target see nothing of the new content.
        EXPECT_EQ(ReadText(target), "old content");
        replacement.Commit();
    }
    EXPECT_EQ(ReadText(target), "headbody");
    EXPECT_TRUE(Temporaries(dir).empty());

    // A replacement given up without Commit removes its temporary file.
    {
        FileReplacement abandoned(target);
        abandoned.Write("never used");
        EXPECT_EQ(Temporaries(dir).size(), 1u);
    }
    EXPECT_EQ(ReadText(target), "headbody");
    EXPECT_TRUE(Temporaries(dir).empty());
}

TEST(FileReplace, OnlyUnheldTemporariesOfTheTargetAreStale)
{
    TempFolder dir;
    const std::string target = dir / "data.txt";
    WriteText(target, "old");
    // A stale name is the target's name, ".tmp-" and six letters or digits.
    const std::vector<std::string> orphans = {"data.txt.tmp-AbC123", "data.txt.tmp-zzzzzz"};
    // Near misses: no tail, five characters, eight characters, another target, and six characters
    // that include '.' and '_'.
    const std::vector<std::string> others = {"data.txt.tmp", "data.txt.tmp-short", "data.txt.tmp-toolong1",
                                             "other.txt.tmp-AbC123", "data.txt.tmp-a.b_cd"};
    for (const auto& name : orphans)
        WriteText(dir / name, "left by a killed writer");
    for (const auto& name : others)
        WriteText(dir / name, "not ours");
    // "folder" has six letters, so this name does match; what saves the entry is that it is a
    // directory.
    std::filesystem::create_directory(dir / "data.txt.tmp-folder");
    // A live writer's lock is on its own open file, so even this process cannot take it.
    const std::string live = dir / "data.txt.tmp-Live00";
    WriteText(live, "being written");
    // A flock lock belongs to the open file description. RemoveStaleTemporaries opens the file
    // anew and so meets a conflict even within this process.
    const int held = ::open(live.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    EXPECT_EQ(RemoveStaleTemporaries(target), 2);
    for (const auto& name : orphans)
        EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
    for (const auto& name : others)
        EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
    EXPECT_TRUE(std::filesystem::is_directory(dir / "data.txt.tmp-folder"));
    EXPECT_TRUE(std::filesystem::exists(live));
    EXPECT_EQ(ReadText(target), "old");

    ::close(held);
    // Closing the last descriptor dropped the lock, so the file that was spared before is now an
    // orphan.
    EXPECT_EQ(RemoveStaleTemporaries(target), 1);
    EXPECT_FALSE(std::filesystem::exists(live));
    // A folder that does not exist counts as nothing to remove and is no error.
    EXPECT_EQ(RemoveStaleTemporaries(dir / "missing-folder/x"), 0);
}

// A writer in another process that holds its temporary file until told to stop.
class LiveWriter {
public:
    explicit LiveWriter(const std::string& target)
    {
        // `ready` carries the temporary file's name from child to parent; `go` carries no data,
        // and its closing tells the child to end.
        int ready[2], go[2];
        EXPECT_EQ(::pipe(ready), 0);
        EXPECT_EQ(::pipe(go), 0);
        m_pid = ::fork();
        EXPECT_GE(m_pid, 0);
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(go[1]);
            FileReplacement replacement(target);
            replacement.Write("half");
            // Only the file name without its folder, the form in which Temporaries lists it.
            const std::string name = std::filesystem::path(replacement.TemporaryPath()).filename();
            (void)!::write(ready[1], name.data(), name.size());
            ::close(ready[1]);
            char c;
            (void)!::read(go[0], &c, 1);
            ::_exit(0);  // leaves its temporary file as a killed writer would
        }
        ::close(ready[1]);
        ::close(go[0]);
        m_go = go[1];
        char buffer[512];
        // Blocks until the child has its temporary file and has sent the name, so a constructed
        // LiveWriter really holds one. The parent closed its own copy of the writing end above;
        // otherwise a child that died early would leave this read waiting forever.
        const ssize_t n = ::read(ready[0], buffer, sizeof buffer);
        ::close(ready[0]);
        EXPECT_GT(n, 0);
        m_name.assign(buffer, static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    }
    ~LiveWriter() { Stop(); }
    const std::string& TemporaryName() const { return m_name; }
    // May be called twice, as the destructor calls it again; m_go is negative once the pipe is
    // closed. The child's read ends only when every copy of the writing end is closed, so
    // processes forked while this object lives must be gone first.
    void Stop()
    {
        if (m_go < 0)
            return;
        ::close(m_go);
        m_go = -1;
        const int status = WaitWithDeadline(m_pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

private:
    pid_t m_pid = -1;
    int m_go = -1;
    std::string m_name;
};

TEST(FileReplace, KilledWritersLeaveTheOldOrTheNewContentAndTheNextReplacementCleansUp)
{
    TempFolder dir;
    const std::string target = dir / "data.bin";
    // Different letters and lengths, so a mixed or cut file equals neither content.
    const std::string contentA(48 * 1024, 'a');
    const std::string contentB(80 * 1024, 'b');
    WriteText(target, contentA);
    // Started before the other writers, so that each cleanup they do has to spare this file.
    LiveWriter live(target);

    // The fixed seed repeats the delays, but where a kill lands still depends on scheduling.
    std::mt19937 random(12345);
    // Writers die at a random moment, the last ones at given steps; the very
    // last one leaves an orphan.
    const std::vector<const char*> deaths = {"sync folder", "rename", "flush", "chmod", "lock", "write"};
    constexpr int kRandomRounds = 30;
    const int rounds = kRandomRounds + static_cast<int>(deaths.size());
    for (int round = 0; round < rounds; ++round) {
        // Rounds 0 to 29 die at a random time; round 30 takes deaths[0], "sync folder", and round
        // 35 the last one, "write".
        const char* death = round >= kRandomRounds ? deaths[static_cast<std::size_t>(round - kRandomRounds)] : nullptr;
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (death)
                g_fileReplaceFault = [death](std::string_view step) {
                    if (step == death)
                        ::raise(SIGKILL);
                    return 0;
                };
            // The loop has no normal end: the child dies by the signal or leaves with code 2 after
            // an exception, and the status check below tells these apart.
            for (int i = 0;; ++i) {
                try {
                    ReplaceFileContent(target, i % 2 ? contentA : contentB);
                } catch (...) {
                    ::_exit(2);
                }
            }
        }
        if (!death) {
            // 0 to 2999 microseconds; a kill before the first replacement is fine too, since the
            // target then keeps what it had.
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
            ::kill(pid, SIGKILL);
        }
        const int status = WaitWithDeadline(pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round << " status " << status;
        const std::string now = ReadText(target);
        EXPECT_TRUE(now == contentA || now == contentB) << "round " << round << ": " << now.size() << " bytes";
    }
    const auto left = Temporaries(dir);
    // At least the live writer's file and the orphan of the last round, which died at "write" with
    // its temporary file already made.
    EXPECT_GE(left.size(), 2u);
    EXPECT_NE(std::find(left.begin(), left.end(), live.TemporaryName()), left.end());

    // The next replacement removes the orphans and keeps the live writer's file.
    ReplaceFileContent(target, "final");
    EXPECT_EQ(ReadText(target), "final");
    EXPECT_EQ(Temporaries(dir), std::vector<std::string>{live.TemporaryName()});
    // The replacement above has already cleaned up, and the live file is still locked, so nothing
    // is left to remove.
    EXPECT_EQ(RemoveStaleTemporaries(target), 0);

    live.Stop();
    // The live writer ended without deleting its file, and its lock went with the process, so now
    // the file counts as stale.
    EXPECT_EQ(RemoveStaleTemporaries(target), 1);
    EXPECT_TRUE(Temporaries(dir).empty());
    EXPECT_EQ(ReadText(target), "final");
}

}  // namespace
}  // namespace file_replace_test

}  // namespace Zel
