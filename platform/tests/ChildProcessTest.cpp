#include "platform/ChildProcess.h"

#include "platform/tests/Deadline.h"
#include "platform/tests/TestFolder.h"

#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

namespace Zel {
namespace {

class Collector : public IChildOutputReceiver {
public:
    void OnOutput(const char* data, std::size_t size) override
    {
        std::lock_guard lock(m_mutex);
        EXPECT_LE(size, 4096u);
        EXPECT_FALSE(m_ended) << "output after the end";
        m_output.append(data, size);
        ++m_pieces;
    }
    void OnExit(int32_t exitCode) override
    {
        std::lock_guard lock(m_mutex);
        m_exitCode = exitCode;
        m_ended = true;
        ++m_exits;
        m_changed.notify_all();
    }
    // False when the child has not ended by the deadline.
    [[nodiscard]] bool WaitForExit()
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, TestSupport::kHangLimit, [&] { return m_ended; });
    }
    std::string Output()
    {
        std::lock_guard lock(m_mutex);
        return m_output;
    }
    int32_t ExitCode()
    {
        std::lock_guard lock(m_mutex);
        return m_exitCode;
    }
    int Pieces()
    {
        std::lock_guard lock(m_mutex);
        return m_pieces;
    }
    int Exits()
    {
        std::lock_guard lock(m_mutex);
        return m_exits;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_output;
    int32_t m_exitCode = -1;
    bool m_ended = false;
    int m_pieces = 0;
    int m_exits = 0;
};

bool Alive(pid_t pid) { return ::kill(pid, 0) == 0; }

TEST(ChildProcess, OutputAndErrorArriveInOrderThenTheExitCode)
{
    CZELRedirecter child;
    ASSERT_TRUE(child.SetProgram("/bin/sh"));
    ASSERT_TRUE(child.SetArgumentList({"-c", "echo out; echo err >&2; head -c 20000 /dev/zero | tr '\\0' a; exit 3"}));
    Collector collector;
    ASSERT_TRUE(child.Start(&collector));
    ASSERT_TRUE(collector.WaitForExit()) << "the child has not ended";
    const std::string output = collector.Output();
    EXPECT_EQ(output, "out\nerr\n" + std::string(20000, 'a'));
    EXPECT_GE(collector.Pieces(), 5);  // pieces of at most 4096 bytes
    EXPECT_EQ(collector.ExitCode(), 3);
    child.Terminate();  // joins the reader
    EXPECT_TRUE(child.IsFinished());
    EXPECT_EQ(child.ExitCode(), 3);
    EXPECT_EQ(collector.Exits(), 1);

    // The same object runs the next child.
    Collector second;
    ASSERT_TRUE(child.SetArguments("-c \"echo \\\"two words\\\"\""));
    ASSERT_TRUE(child.Start(&second));
    ASSERT_TRUE(second.WaitForExit()) << "the child has not ended";
    EXPECT_EQ(second.Output(), "two words\n");
    EXPECT_EQ(second.ExitCode(), 0);
}

TEST(ChildProcess, RunsInItsWorkingFolderWithoutAShell)
{
    TestSupport::TempFolder dir;
    CZELRedirecter child;
    ASSERT_TRUE(child.SetProgram("/bin/pwd"));
    EXPECT_FALSE(child.SetWorkingFolder(dir / "missing"));
    ASSERT_TRUE(child.SetWorkingFolder(dir.Path()));
    Collector collector;
    ASSERT_TRUE(child.Start(&collector));
    ASSERT_TRUE(collector.WaitForExit()) << "the child has not ended";
    EXPECT_EQ(collector.Output(), dir.Path() + "\n");

    CZELRedirecter echo;
    ASSERT_TRUE(echo.SetProgram("/bin/echo"));
    echo.SetArguments("$HOME `id` ; a\"b c\"");
    Collector echoed;
    ASSERT_TRUE(echo.Start(&echoed));
    ASSERT_TRUE(echoed.WaitForExit()) << "the child has not ended";
    EXPECT_EQ(echoed.Output(), "$HOME `id` ; ab c\n");
}

TEST(ChildProcess, TerminateStopsAChildThatIgnoresSigterm)
{
    CZELRedirecter child;
    child.SetGracePeriodMs(200);
    ASSERT_TRUE(child.SetProgram("/bin/sh"));
    ASSERT_TRUE(child.SetArgumentList({"-c", "trap '' TERM; echo ready; sleep 60"}));
    Collector collector;
    ASSERT_TRUE(child.Start(&collector));
    ASSERT_TRUE(TestSupport::PollUntil([&] { return !collector.Output().empty(); })) << "no output from the child";
    const pid_t pid = child.ProcessId();
    ASSERT_GT(pid, 0);
    {
        TestSupport::HangGuard guard("ending a child that ignores SIGTERM");
        EXPECT_TRUE(child.Terminate());
    }
    EXPECT_TRUE(child.IsFinished());
    EXPECT_EQ(collector.ExitCode(), 0);  // ended by Terminate, though by SIGKILL
    EXPECT_FALSE(Alive(pid));
}

TEST(ChildProcess, TerminateEndsAnOrdinaryChildWithSigterm)
{
    CZELRedirecter child;
    ASSERT_TRUE(child.SetProgram("/bin/sleep"));
    child.SetArgumentList({"60"});
    Collector collector;
    ASSERT_TRUE(child.Start(&collector));
    EXPECT_TRUE(child.Terminate());
    EXPECT_EQ(collector.ExitCode(), 0);
    EXPECT_EQ(child.ExitCode(), 0);
    EXPECT_EQ(collector.Exits(), 1);
}

TEST(ChildProcess, AnOutputPipeHeldByAGrandchildDoesNotKeepTheReaderWaiting)
{
    CZELRedirecter child;
    ASSERT_TRUE(child.SetProgram("/bin/sh"));
    ASSERT_TRUE(child.SetArgumentList({"-c", "sleep 60 & echo $!"}));
    Collector collector;
    ASSERT_TRUE(child.Start(&collector));
    ASSERT_TRUE(collector.WaitForExit()) << "the child has not ended";
    EXPECT_EQ(collector.ExitCode(), 0);
    const pid_t grandchild = static_cast<pid_t>(std::stol(collector.Output()));
    {
        TestSupport::HangGuard guard("ending a child whose grandchild holds the output pipe");
        EXPECT_TRUE(child.Terminate());
    }
    ::kill(grandchild, SIGKILL);
}

TEST(ChildProcess, WithoutAReceiverTheChildIsStillEndedAndReaped)
{
    pid_t pid = 0;
    {
        CZELRedirecter child;
        ASSERT_TRUE(child.SetProgram("/bin/sleep"));
        child.SetArgumentList({"60"});
        ASSERT_TRUE(child.Start(nullptr));
        pid = child.ProcessId();
        ASSERT_GT(pid, 0);
        EXPECT_FALSE(child.IsFinished());
        EXPECT_FALSE(child.Start(nullptr));  // one child at a time
    }                                        // the destructor ends it
    EXPECT_FALSE(Alive(pid));
}

TEST(ChildProcess, BadProgramsAreRefused)
{
    CZELRedirecter child;
    EXPECT_FALSE(child.Start(nullptr));  // no program
    EXPECT_FALSE(child.SetProgram("/no/such/program"));
    EXPECT_FALSE(child.SetProgram("/tmp"));
    EXPECT_TRUE(child.Terminate());  // nothing running
    EXPECT_TRUE(child.IsFinished());
}

TEST(ChildProcess, ArgumentTextSplitting)
{
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"", {}},
        {"  a  b\tc ", {"a", "b", "c"}},
        {"\"a b\" c", {"a b", "c"}},
        {"x\"\"y \"\"", {"xy", ""}},
        {"say \\\"hi\\\"", {"say", "\"hi\""}},
        {"$(rm -rf /) ; |", {"$(rm", "-rf", "/)", ";", "|"}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(SplitArgumentText(text), expected) << text;
}

}  // namespace
}  // namespace Zel
