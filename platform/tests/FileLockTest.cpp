/*
 * Exercises locks on a file between processes and inside one process, the label file that lies
 * beside a locked file, the mark of a mere viewer, and the fitting of long file names. A test that
 * needs a second process passes a locking callable to a LockHolder, whose Locked() tells whether
 * that child got the lock, and ends the child with Stop(). The parent looks at the same path while
 * the child lives and again after it is gone. Tests that create files do so in a TempFolder of
 * their own, so no lock or label reaches the next test.
 */
#include "platform/FileLock.h"
#include "platform/FileReplace.h"

#include "LockHolder.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace Zel {
namespace file_lock_test {

namespace {

using TestSupport::TempFolder;

void PutText(const std::string& path, const std::string& text)
{
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // text is in the file before the caller goes on.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string TextOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

enum How { flockExclusive, flockShared, lockfWrite, fileLock };

// Another program locking `path` the way `how` says.
bool TakeLock(const std::string& path, How how)
{
    // The static outlives this call; a plain local would be destroyed on return, before the parent
    // has looked at the lock.
    if (how == fileLock) {
        static FileLock lock;  // kept by the child until it is killed
        return lock.Take(path) == FileLockResult::taken;
    }
    // The descriptor stays open on purpose of the lock, since closing it would drop a flock or
    // lockf lock. lockf needs write access, hence O_RDWR. LOCK_NB and F_TLOCK turn a conflict into
    // false at once instead of a child that waits.
    const int fd = ::open(path.c_str(), O_RDWR);
    return fd >= 0 && (how == flockExclusive ? ::flock(fd, LOCK_EX | LOCK_NB) == 0
                       : how == flockShared  ? ::flock(fd, LOCK_SH | LOCK_NB) == 0
                                             : ::lockf(fd, F_TLOCK, 0) == 0);
}

std::string ThisHost()
{
    // The zeroed array and the size less one keep a terminating null even when the host name is
    // cut.
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    return name;
}

std::string ThisUser()
{
    // A user id without a passwd entry is given as its number, so id 1234 yields "1234".
    const passwd* pw = ::getpwuid(::geteuid());
    return pw && pw->pw_name ? pw->pw_name : std::to_string(::geteuid());
}

// The id of a child process that has ended and been reaped.
pid_t EndedPid()
{
    // Without the waitpid below the child would remain a zombie, whose id still counts as an
    // existing process.
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid;
}

class OtherProgram : public TestSupport::LockHolder {
public:
    OtherProgram(const std::string& path, How how) : LockHolder([&] { return TakeLock(path, how); }) {}
};

TEST(FileLock, EveryKindOfLockOfAnotherProgramMakesTheFileHeld)
{
    TempFolder dir;
    const std::string path = dir / "t.db";
    PutText(path, "template");
    // Only a FileLock leaves a label, so flock and lockf holders are noticed but stay anonymous,
    // and Problem() can speak only of "another program".
    const struct {
        const char* label;
        How how;
        bool named;  // the holder's label names it
    } cases[] = {
        {"flock exclusive", flockExclusive, false},
        {"flock shared", flockShared, false},
        {"lockf", lockfWrite, false},
        {"another instance", fileLock, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        OtherProgram other(path, c.how);
        ASSERT_TRUE(other.Locked());
        EXPECT_TRUE(IsFileLocked(path));
        FileLock lock;
        EXPECT_EQ(lock.Take(path), FileLockResult::held);
        // A refused Take leaves the object empty, so the same lock can try again further down once
        // the child has stopped.
        EXPECT_FALSE(lock.IsHeld());
        const FileHolder holder = HolderOf(path);
        EXPECT_EQ(holder.known, c.named) << holder.Text();
        if (c.named) {
            EXPECT_EQ(holder.pid, other.Pid());
            EXPECT_NE(lock.Problem().find("process " + std::to_string(other.Pid())), std::string::npos)
                << lock.Problem();
        } else {
            EXPECT_NE(lock.Problem().find("another program"), std::string::npos) << lock.Problem();
        }
        other.Stop();
        // The killed holder's label is stale: the next lock takes the file and its label.
        EXPECT_FALSE(IsFileLocked(path));
        EXPECT_EQ(lock.Take(path), FileLockResult::taken);
        EXPECT_EQ(HolderOf(path).pid, static_cast<long>(::getpid()));
        lock.Release();
        EXPECT_FALSE(std::filesystem::exists(LockLabelPath(path))) << "the label goes with the lock";
    }
}

TEST(FileLock, TwoLocksOfOneProcessExcludeEachOtherAndAStaleLabelIsRemoved)
{
    TempFolder dir;
    const std::string path = dir / "t.db";
    PutText(path, "template");
    // This machine's label of a process that has ended.
    PutText(LockLabelPath(path),
            ThisUser() + "\n" + ThisHost() + "\n" + std::to_string(EndedPid()) + "\n2020-01-01 00:00:00\n");
    // User and host match this process, so only the ended process id makes the label stale.
    // HolderOf itself deletes it, which is why the call has to come before the check that the
    // label is gone.
    EXPECT_FALSE(HolderOf(path).known) << "nobody locks the file: the label is stale";
    EXPECT_FALSE(std::filesystem::exists(LockLabelPath(path)));

    FileLock first, second;
    ASSERT_EQ(first.Take(path), FileLockResult::taken);
    // Classic fcntl record locks of one process never conflict with each other, so they alone
    // could not give this result.
    EXPECT_EQ(second.Take(path), FileLockResult::held);
    first.Release();
    EXPECT_EQ(second.Take(path), FileLockResult::taken);
}

TEST(FileLock, WhatIsNoRegularFileIsRefusedWithoutWaiting)
{
    TempFolder dir;
    const std::string fifo = dir / "pipe.db";
    // Nobody opens the other end of this pipe, so a blocking open for reading would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    FileLock lock;
    EXPECT_EQ(lock.Take(fifo), FileLockResult::failed);
    EXPECT_NE(lock.Problem().find("not a regular file"), std::string::npos);
    // A device and a missing file give `failed`, not `held`: nobody else has them, so waiting for
    // a holder would be pointless.
    EXPECT_EQ(lock.Take("/dev/null"), FileLockResult::failed);
    EXPECT_EQ(lock.Take(dir / "missing.db"), FileLockResult::failed);
    EXPECT_FALSE(IsFileLocked(fifo));
}

TEST(FileLock, TheLockFollowsTheFileThatARenamingSavePutsInPlace)
{
    TempFolder dir;
    const std::string path = dir / "t.db";
    PutText(path, "old");
    FileLock lock;
    ASSERT_EQ(lock.Take(path), FileLockResult::taken);
    {
        // A rename puts a different file under the path, and the old lock stays with the old file.
        // The new file is therefore locked before Commit, its descriptor is kept through the
        // rename, and `lock` then adopts it. Locking only after the rename would leave a moment in
        // which another program could take the path.
        FileReplacement replacement(path, kNewFileMode, false);  // the holder's own save
        replacement.Write("new");
        ASSERT_TRUE(FileLock::LockDescriptor(replacement.Descriptor()));
        replacement.KeepDescriptor();
        replacement.Commit();
        ASSERT_TRUE(replacement.Renamed());
        lock.Adopt(replacement.ReleaseDescriptor());
    }
    EXPECT_EQ(TextOf(path), "new");
    FileLock other;
    EXPECT_EQ(other.Take(path), FileLockResult::held) << "the new file is held as the old one was";
    OtherProgram flocker(path, flockShared);
    EXPECT_FALSE(flocker.Locked());
}

TEST(FileLock, ALabelOfAnotherMachineIsHeededWithoutALockAndLiesBesideTheRealFile)
{
    TempFolder dir;
    const std::string path = dir / "t.db";
    const std::string link = dir / "link.db";
    PutText(path, "template");
    std::filesystem::create_symlink(path, link);
    EXPECT_EQ(LockLabelPath(link), LockLabelPath(path)) << "one label for the file and its link";

    // The four lines are user, host, process id and time. The host is not this machine, so the
    // process cannot be looked up here and the label has to be believed.
    PutText(LockLabelPath(path), "surveyor\nremotebox\n4711\n2024-05-01 08:00:00\n");
    ASSERT_FALSE(IsFileLocked(path)) << "no lock of this machine";
    for (const std::string& opened : {path, link}) {
        SCOPED_TRACE(opened);
        const FileHolder holder = HolderOf(opened);
        EXPECT_TRUE(holder.known);
        EXPECT_TRUE(holder.labelOnly);
        EXPECT_EQ(holder.Text(), "surveyor on remotebox (process 4711, since 2024-05-01 08:00:00 UTC)");
        EXPECT_TRUE(std::filesystem::exists(LockLabelPath(path))) << "the label stays";
    }
    // Taken over: the label becomes ours, beside the real file, and goes with the lock.
    FileLock lock;
    // Taking through the link must lock and label the real file; a label named after link.db would
    // be missed by whoever opens t.db.
    ASSERT_EQ(lock.Take(link), FileLockResult::taken);
    EXPECT_EQ(HolderOf(path).pid, static_cast<long>(::getpid()));
    EXPECT_FALSE(std::filesystem::exists(dir / ".~lock.link.db#"));
    lock.Release();
    EXPECT_FALSE(std::filesystem::exists(LockLabelPath(path)));
}

TEST(FileViewerMark, AViewerLocksNoWriterOutAndIsNamedToIt)
{
    TempFolder dir;
    const std::string path = dir / "t.db";
    PutText(path, "template");
    TestSupport::LockHolder viewer([&] {
        static FileViewerMark mark;  // kept by the child until it is killed
        return mark.Take(path);
    });
    ASSERT_TRUE(viewer.Locked());
    EXPECT_FALSE(IsFileLocked(path)) << "a viewer holds nothing a writer needs";
    EXPECT_EQ(ViewerOf(path), ThisUser() + " (process " + std::to_string(viewer.Pid()) + ")");
    FileLock writer;
    EXPECT_EQ(writer.Take(path), FileLockResult::taken);
    // This process's own mark is not another viewer.
    FileViewerMark own;
    // The own mark is still held when ViewerOf runs below, so the empty result shows that it is
    // left out, not that no mark exists.
    ASSERT_TRUE(own.Take(path));
    viewer.Stop();
    EXPECT_EQ(ViewerOf(path), "");
}

TEST(FittedName, LongNamesAreCutWithAStableHashAndShortOnesKept)
{
    EXPECT_EQ(FittedName(".~lock.", "t.db", "#", 255), ".~lock.t.db#");
    // Both names are 254 bytes long and differ only in byte 251, which is cut off, so only the
    // hash can keep the fitted names apart.
    const std::string a = std::string(250, 'a') + "1.db", b = std::string(250, 'a') + "2.db";
    const std::string fa = FittedName("", a, ".tmp-", 249), fb = FittedName("", b, ".tmp-", 249);
    EXPECT_EQ(fa.size(), 249u);
    EXPECT_NE(fa, fb);
    EXPECT_EQ(fa, FittedName("", a, ".tmp-", 249));
    // A cut never splits a UTF-8 sequence.
    std::string wide;
    // Two bytes each make 240 bytes, well over the limit of 100.
    for (int i = 0; i < 120; ++i)
        wide += "\xC3\xA9";  // é
    const std::string fw = FittedName("", wide, ".tmp-", 100);
    EXPECT_LE(fw.size(), 100u);
    // The '~' stands where the name was cut. An even count before it means whole two-byte
    // characters; a missing '~' gives npos, which is odd, and fails too.
    const std::size_t kept = fw.find('~');
    EXPECT_EQ(kept % 2, 0u) << fw;
}

}  // namespace
}  // namespace file_lock_test

}  // namespace Zel
