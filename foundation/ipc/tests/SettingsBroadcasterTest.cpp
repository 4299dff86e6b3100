/*
 * Checks the named event on its own, across processes and with a stop descriptor, and then the
 * broadcaster built on it. An event stays set until it is reset, whichever handle set it, and its
 * generation counts the calls of Set; the broadcaster test relies on both. Waits on a child or
 * thread are bounded, so a lost wake-up fails instead of hanging the run. The last test uses a
 * fake lock to check the scope guard alone.
 */
#include "platform/IpcEvent.h"
#include "foundation/ipc/SettingsBroadcaster.h"
#include "platform/tests/Deadline.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <sys/eventfd.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Event files are shared by name, so the process id and test name keep runs apart.
std::string UniqueName(const char* stem)
{
    return std::string(stem) + "_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

TEST(IpcEvent, ManualResetSemanticsAndGeneration)
{
    const std::string name = UniqueName("evt");
    CIpcEvent a(name);
    ASSERT_TRUE(a.IsValid());
    EXPECT_FALSE(a.IsSet());
    EXPECT_EQ(a.Wait(0), CIpcEvent::WaitResult::Timeout);
    EXPECT_TRUE(a.Set());
    {
        CIpcEvent b(name);  // opening an existing event keeps its state
        EXPECT_TRUE(b.IsSet());
        // The single Set above made this 1; opening a second handle does not count.
        EXPECT_EQ(b.Generation(), 1u);
        EXPECT_EQ(b.Wait(0), CIpcEvent::WaitResult::Set);
    }
    EXPECT_TRUE(a.IsSet());  // closing one handle does not reset it
    EXPECT_TRUE(a.Reset());
    EXPECT_FALSE(a.IsSet());
    // The file stays after the handles close, so the test removes it itself.
    std::filesystem::remove(CIpcEvent::PathOf(name));
}

TEST(IpcEvent, NamesCannotLeaveTheEventFolder)
{
    // Compared by parent folder, so "../" in a name must not lead to another directory.
    EXPECT_EQ(CIpcEvent::PathOf("../x/y").parent_path(), CIpcEvent::Folder());
    EXPECT_EQ(CIpcEvent::PathOf("..").parent_path(), CIpcEvent::Folder());
}

TEST(IpcEvent, SetInAnotherProcessWakesWaiter)
{
    const std::string name = UniqueName("evt");
    CIpcEvent event(name);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child opens the event by name itself, as an unrelated program would, instead of
        // using the inherited object.
        CIpcEvent mine(name);
        const auto r = mine.Wait(10000);
        ::_exit(r == CIpcEvent::WaitResult::Set ? 0 : 1);
    }
    // Gives the child time to be waiting already. If it is slower, the event is still set when it
    // arrives, so the result does not depend on the delay.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(event.Set());
    int status = 0;
    ASSERT_TRUE(Zel::TestSupport::WaitForChild(child, &status)) << "the waiting child has not ended";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::filesystem::remove(CIpcEvent::PathOf(name));
}

TEST(IpcEvent, StopDescriptorEndsTheWait)
{
    const std::string name = UniqueName("evt");
    CIpcEvent event(name);
    const int stop = ::eventfd(0, EFD_CLOEXEC);
    std::thread waiter([&] { EXPECT_EQ(event.Wait(-1, stop), CIpcEvent::WaitResult::Stopped); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // An eventfd accepts only writes of an 8-byte counter value.
    const std::uint64_t one = 1;
    ASSERT_EQ(::write(stop, &one, sizeof one), static_cast<ssize_t>(sizeof one));
    {
        // join() has no time-out of its own, so the guard covers a wait that never ends.
        Zel::TestSupport::HangGuard guard("the wait ended by the stop descriptor");
        waiter.join();
    }
    ::close(stop);
    std::filesystem::remove(CIpcEvent::PathOf(name));
}

TEST(SettingsBroadcaster, EventFirstThenMessageAndEventStaysSet)
{
    // A session folder of its own, so that no other test's watcher resets the event.
    const auto runtime = std::filesystem::temp_directory_path() / UniqueName("run");
    std::filesystem::create_directories(runtime);
    // Copied into a string, since setenv may invalidate the pointer that getenv returned.
    const std::string oldRuntime = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    // Opened after the folder is switched, so that it meets the broadcasters' event there.
    CIpcEvent watcher(kGlobalSettingsEventName);
    watcher.Reset();
    const std::uint64_t before = watcher.Generation();
    std::vector<std::uint32_t> seen;
    bool eventWasSet = false;
    // Runs inside Broadcast on this thread, so it can write the locals without a lock. It refers
    // to them, so it must be removed before they go out of scope.
    const int cookie = Zel::AddBroadcastListener([&](std::uint32_t msg, std::uint32_t w, std::int32_t l) {
        eventWasSet = watcher.IsSet();
        seen = {msg, w, static_cast<std::uint32_t>(l)};
    });
    {
        CSettingsBroadcaster one;
        CSettingsBroadcaster two;
        EXPECT_EQ(one.Message(), two.Message());
        EXPECT_EQ(one.Message(), Zel::RegisterWindowMessage("_ZELMESSAGE_PS"));
        EXPECT_GE(one.Message(), 0xC000u);
        two.Broadcast(3, 0);
    }
    Zel::RemoveBroadcastListener(cookie);
    EXPECT_TRUE(eventWasSet);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1], 3u);
    EXPECT_TRUE(watcher.IsSet());  // destroying the broadcasters does not reset it
    // Two broadcasters exist, but just one broadcast was made, so the generation moves by one.
    EXPECT_EQ(watcher.Generation(), before + 1);
    EXPECT_EQ(watcher.Wait(0), CIpcEvent::WaitResult::Set);
    ::setenv("XDG_RUNTIME_DIR", oldRuntime.c_str(), 1);
    std::filesystem::remove_all(runtime);
}

// Counts releases, so the test can tell a skipped Unlock from a repeated one.
struct FakeLock : Zel::ILockable {
    bool locked = false;
    int unlocks = 0;
    bool Lock(std::int32_t) override { return locked = true; }
    bool LockShared(std::int32_t) override { return locked = true; }
    bool Unlock() override
    {
        ++unlocks;
        locked = false;
        return true;
    }
    bool IsLocked() override { return locked; }
};

TEST(ILockable, ScopedUnlockReleasesOnlyHeldLocks)
{
    FakeLock lock;
    {
        Zel::ScopedUnlock guard(lock);
    }
    EXPECT_EQ(lock.unlocks, 0);
    lock.Lock(-1);
    {
        Zel::ScopedUnlock guard(lock);
    }
    EXPECT_EQ(lock.unlocks, 1);
    EXPECT_FALSE(lock.locked);
}

}  // namespace
