/*
 * Runs a FileSystemWatcher against real temporary folders and judges it by the calls that reach a
 * handler. The watcher calls the handler from a worker thread while the test thread waits or
 * counts, so the handlers share their state through a mutex or atomics. An expected call is
 * awaited with a long limit, whereas an expected silence can only be shown by a short sleep and an
 * unchanged count. A watcher gets its handler, and where needed its polling mode, before the Start
 * that is to use them.
 */
#include "survey/tides/FileSystemWatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "platform/Prompt.h"

namespace fs = std::filesystem;
using namespace Zel::Tides;
using namespace std::chrono_literals;

namespace {

// Counts calls from the worker thread so that the test thread can wait for a total. One save may
// bring more than one call, so the tests wait for "at least" and not for an exact number.
class CountingHandler : public FileChangeEventHandler {
public:
    void OnFileChange() override
    {
        std::scoped_lock lock(m_mutex);
        ++m_calls;
        m_changed.notify_all();
    }
    // Waits until at least `n` calls were counted. The worker runs at idle priority, so on a
    // loaded machine it may wait seconds for a processor: the limit only bounds a failure.
    bool WaitFor(int n)
    {
        std::unique_lock lock(m_mutex);
        // The predicate is checked before sleeping, so a call counted before the wait began is not
        // missed. The result is false if the count is still below `n` after the limit.
        return m_changed.wait_for(lock, 60s, [&] { return m_calls >= n; });
    }
    int Calls()
    {
        std::scoped_lock lock(m_mutex);
        return m_calls;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_calls = 0;
};

// Blocks inside OnFileChange until released.
class BlockingHandler : public FileChangeEventHandler {
public:
    void OnFileChange() override
    {
        // Set before the loop, so the test can be sure the worker is inside the callback before it
        // calls Stop.
        entered = true;
        while (!release)
            std::this_thread::sleep_for(5ms);
    }
    // Atomic because the worker and the test thread use both flags without a lock.
    std::atomic<bool> entered{false};
    std::atomic<bool> release{false};
};

struct TempFolder {
    TempFolder()
    {
        // The process id keeps parallel test processes apart, and the counter keeps folders of one
        // process apart: `first` and `second` in one test differ only in the last number.
        path = fs::temp_directory_path() / ("watcher-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(path);
    }
    ~TempFolder() { fs::remove_all(path); }
    fs::path path;
    static inline int counter = 0;
};

// The temporary stream is closed at the end of the statement, so the text has been handed to the
// system when the function returns.
void WriteFile(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

}  // namespace

TEST(FileSystemWatcherTest, SavingCreatingAndRenamingInTheFolderCallTheHandler)
{
    TempFolder folder;
    // Declared between the folder and the watcher. Locals are destroyed in reverse order, so when
    // a failed ASSERT leaves the test early, the watcher ends while its handler and folder still
    // exist.
    CountingHandler handler;
    FileSystemWatcher watcher;
    watcher.SetHandler(&handler);
    ASSERT_TRUE(watcher.Start(folder.path));
    EXPECT_TRUE(watcher.IsWatching());

    WriteFile(folder.path / "tidestations.xml", "<a/>");
    ASSERT_TRUE(handler.WaitFor(1));
    // The count is read again instead of being taken as 1, because the save may have given several
    // calls. The next wait asks for one more than this.
    const int afterSave = handler.Calls();

    fs::rename(folder.path / "tidestations.xml", folder.path / "renamed.xml");
    ASSERT_TRUE(handler.WaitFor(afterSave + 1));
    const int afterRename = handler.Calls();

    fs::remove(folder.path / "renamed.xml");
    ASSERT_TRUE(handler.WaitFor(afterRename + 1));
    watcher.Stop();
    EXPECT_FALSE(watcher.IsWatching());
}

TEST(FileSystemWatcherTest, SubfoldersAreNotWatched)
{
    TempFolder folder;
    fs::create_directories(folder.path / "sub");
    CountingHandler handler;
    FileSystemWatcher watcher;
    watcher.SetHandler(&handler);
    ASSERT_TRUE(watcher.Start(folder.path));
    WriteFile(folder.path / "sub" / "inner.xml", "x");
    // There is no event to wait for when nothing should happen, so a pause gives the worker time
    // to make a wrong call.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(handler.Calls(), 0);
}

TEST(FileSystemWatcherTest, StopWhenIdleDoesNothingAndStartTwiceWatchesTheSecondFolder)
{
    TempFolder first, second;
    CountingHandler handler;
    FileSystemWatcher watcher;
    // Stop before any Start must return and leave the watcher usable.
    watcher.Stop();
    EXPECT_FALSE(watcher.IsWatching());
    watcher.SetHandler(&handler);
    ASSERT_TRUE(watcher.Start(first.path));
    // No Stop comes between the two starts: the second must give up the first folder, or the write
    // to `a.xml` below would be counted.
    ASSERT_TRUE(watcher.Start(second.path));
    EXPECT_EQ(watcher.Folder(), second.path);

    WriteFile(first.path / "a.xml", "a");
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(handler.Calls(), 0);
    WriteFile(second.path / "b.xml", "b");
    EXPECT_TRUE(handler.WaitFor(1));
}

TEST(FileSystemWatcherTest, AMissingFolderLeavesTheWatcherIdleAndALaterStartStillWorks)
{
    TempFolder folder;
    CountingHandler handler;
    FileSystemWatcher watcher;
    watcher.SetHandler(&handler);
    // The temporary folder exists but its child "missing" is never created, so Start has nothing
    // to watch and must return false.
    EXPECT_FALSE(watcher.Start(folder.path / "missing"));
    EXPECT_FALSE(watcher.IsWatching());
    // A stop signal from the failed start must not end the next worker.
    watcher.Stop();
    ASSERT_TRUE(watcher.Start(folder.path));
    WriteFile(folder.path / "c.xml", "c");
    EXPECT_TRUE(handler.WaitFor(1));
}

TEST(FileSystemWatcherTest, LongFolderPathsAreWatched)
{
    TempFolder folder;
    fs::path deep = folder.path;
    // Each step adds 61 characters, a separator and 60 letters. A start path of 20 characters
    // grows to 386 after six steps and to 447 after the seventh, which ends the loop. The length
    // is spread over several folders because a single name has a much lower limit than a path.
    while (deep.native().size() < 400)
        deep /= std::string(60, 'd');
    fs::create_directories(deep);
    CountingHandler handler;
    FileSystemWatcher watcher;
    watcher.SetHandler(&handler);
    ASSERT_TRUE(watcher.Start(deep));
    WriteFile(deep / "long.xml", "l");
    EXPECT_TRUE(handler.WaitFor(1));
}

TEST(FileSystemWatcherTest, StopWaitsForAHandlerThatIsBusyInsteadOfKillingTheWorker)
{
    TempFolder folder;
    BlockingHandler handler;
    FileSystemWatcher watcher;
    watcher.SetHandler(&handler);
    ASSERT_TRUE(watcher.Start(folder.path));
    WriteFile(folder.path / "d.xml", "d");
    // Polls for up to 500 times 10 ms, about five seconds, for the worker to enter the handler.
    for (int i = 0; i < 500 && !handler.entered; ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(handler.entered);
    // Stop blocks the test thread, so the release has to come from another one. The 100 ms delay
    // lets Stop begin while the handler is still busy.
    std::thread releaser([&] {
        std::this_thread::sleep_for(100ms);
        handler.release = true;
    });
    watcher.Stop();  // returns only once the handler has returned and the worker ended
    EXPECT_TRUE(handler.release);
    EXPECT_FALSE(watcher.IsWatching());
    releaser.join();
}

TEST(FileSystemWatcherTest, DestroyingAWatchingWatcherEndsItsWorker)
{
    TempFolder folder;
    CountingHandler handler;
    {
        // The inner scope destroys the watcher without a Stop, while the handler and the folder
        // live on to show that the later write reaches nobody.
        FileSystemWatcher watcher;
        watcher.SetHandler(&handler);
        ASSERT_TRUE(watcher.Start(folder.path));
    }
    WriteFile(folder.path / "e.xml", "e");
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(handler.Calls(), 0);
}

TEST(FileSystemWatcherTest, TheMessageBoxHandlerShowsItsText)
{
    auto prompt = std::make_shared<Zel::ScriptedPrompt>();
    auto previous = Zel::SetPrompt(prompt);
    MessageBoxFileChangeEventHandler handler;
    handler.OnFileChange();
    // The former prompt is put back before the checks, so a failing ASSERT cannot leave the
    // scripted one in place for later tests.
    Zel::SetPrompt(previous);
    ASSERT_EQ(prompt->Questions().size(), 1u);
    EXPECT_EQ(prompt->Questions()[0].text, "There was a change");
    EXPECT_EQ(prompt->Questions()[0].caption, "File system change");
}

TEST(FileSystemWatcherTest, APolledFolderReportsWhatInotifyWouldNotSee)
{
    // Polling alone stands for a network folder, where writes of other machines raise no inotify event.
    TempFolder folder;
    fs::create_directories(folder.path / "sub");
    CountingHandler handler;
    FileSystemWatcher watcher;
    watcher.SetHandler(&handler);
    watcher.SetPolling(FileSystemWatcher::Polling::Only);
    watcher.SetPollInterval(20ms);
    ASSERT_TRUE(watcher.Start(folder.path));
    EXPECT_TRUE(watcher.IsPolling());

    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(handler.Calls(), 0);  // an unchanged folder is quiet
    // A new file also alters the modification time of `sub`, an entry of the watched folder, and
    // polling must not report that either.
    WriteFile(folder.path / "sub" / "inner.xml", "not watched");
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(handler.Calls(), 0);

    WriteFile(folder.path / "tidestations.xml", "<a/>");
    ASSERT_TRUE(handler.WaitFor(1));
    const int afterSave = handler.Calls();
    // The text grows from 4 to 11 bytes, so the two saves differ in size as well as in time.
    WriteFile(folder.path / "tidestations.xml", "<stations/>");  // rewritten in place
    ASSERT_TRUE(handler.WaitFor(afterSave + 1));
    const int afterRewrite = handler.Calls();
    fs::remove(folder.path / "tidestations.xml");
    ASSERT_TRUE(handler.WaitFor(afterRewrite + 1));
    watcher.Stop();
    EXPECT_FALSE(watcher.IsPolling());
}

TEST(FileSystemWatcherTest, LocalFoldersAreWatchedWithoutPollingAndAPolledOneReportsAChangeOnce)
{
    TempFolder folder;
    EXPECT_FALSE(FileSystemWatcher::IsNetworkFolder(folder.path));
    FileSystemWatcher watcher;
    ASSERT_TRUE(watcher.Start(folder.path));
    EXPECT_FALSE(watcher.IsPolling());

    // inotify and polling together: the snapshot follows each wake-up, so one save gives no second call.
    CountingHandler handler;
    watcher.SetHandler(&handler);
    watcher.SetPolling(FileSystemWatcher::Polling::Always);
    watcher.SetPollInterval(20ms);
    // The new mode is set on a watcher that is already running without polling, and this second
    // Start brings it into force.
    ASSERT_TRUE(watcher.Start(folder.path));
    EXPECT_TRUE(watcher.IsPolling());
    WriteFile(folder.path / "f.xml", "f");
    ASSERT_TRUE(handler.WaitFor(1));
    std::this_thread::sleep_for(200ms);
    EXPECT_LE(handler.Calls(), 2);  // the write may wake the worker before the file is closed
    // Ten poll intervals have passed by now, so a late second report would already be counted. The
    // count must then hold still.
    const int settled = handler.Calls();
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(handler.Calls(), settled);
}
