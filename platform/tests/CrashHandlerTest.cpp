#include "platform/CrashHandler.h"

#include "platform/tests/Deadline.h"
#include "platform/tests/TestFolder.h"

#include <atomic>
#include <cctype>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using Zel::TestSupport::ScopedEnv;
using Zel::TestSupport::TempFolder;

volatile int* g_null = nullptr;

volatile int g_neverReached = -1;

int Recurse(int depth)
{
    if (depth == g_neverReached)
        return 0;
    volatile char pad[512];
    pad[0] = static_cast<char>(depth);
    return Recurse(depth + 1) + pad[0];
}

void ThrowUncaught() { throw std::runtime_error("disk on fire"); }

struct CrashResult {
    int status = 0;
    std::vector<std::string> logs;
    std::string text;  // the first log
};

// Runs `crash` in a child process with the handler installed and the state
// folder at `stateHome`; returns how the child ended and the logs it wrote.
CrashResult CrashInChild(const std::string& stateHome, const std::function<void()>& crash)
{
    CrashResult result;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("XDG_STATE_HOME", stateHome.c_str(), 1);
        rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        if (!CCrashHandler::Install())
            ::_exit(100);
        crash();
        ::_exit(0);  // not reached
    }
    EXPECT_GT(pid, 0);
    // The deadline covers every wait of the child too (its threads, its busy loops).
    EXPECT_TRUE(Zel::TestSupport::WaitForChild(pid, &result.status)) << "the crashing child has not ended";
    std::error_code ec;
    const std::string folder = stateHome + "/ZEL/CrashDumps/platform_tests";
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        result.logs.push_back(entry.path().string());
    if (!result.logs.empty()) {
        std::ifstream in(result.logs.front());
        std::ostringstream text;
        text << in.rdbuf();
        result.text = text.str();
    }
    return result;
}

bool EndedBy(int status, int signal) { return WIFSIGNALED(status) && WTERMSIG(status) == signal; }

TEST(CrashHandler, AccessViolationIsLoggedAndTheProcessDiesOfItsSignal)
{
    TempFolder dir;
    const CrashResult r = CrashInChild(dir.Path(), [] { *(g_null + 4) = 1; });
    EXPECT_TRUE(EndedBy(r.status, SIGSEGV)) << r.status;
    ASSERT_EQ(r.logs.size(), 1u);
    // CrashLog_<program>_YYYYMMDD-hhmmss.txt
    const std::string name = std::filesystem::path(r.logs[0]).filename().string();
    const std::string prefix = "CrashLog_platform_tests_";
    ASSERT_EQ(name.size(), prefix.size() + 15 + 4) << name;
    EXPECT_EQ(name.substr(0, prefix.size()), prefix);
    for (std::size_t i = 0; i < 15; ++i)
        EXPECT_TRUE(i == 8 ? name[prefix.size() + i] == '-'
                           : std::isdigit(static_cast<unsigned char>(name[prefix.size() + i])))
            << name;
    EXPECT_TRUE(name.ends_with(".txt"));
    const std::string& t = r.text;
    EXPECT_EQ(t.rfind("platform_tests caused an Access Violation (0xc0000005) \nin module platform_tests at 0x", 0), 0u)
        << t.substr(0, 200);
    EXPECT_NE(t.find("Exception handler called in CCrashHandler::Handle."), std::string::npos);
    EXPECT_NE(t.find("Write to location 0000000000000010 caused an access violation."), std::string::npos);
    EXPECT_NE(t.find("RIP: 0x"), std::string::npos);
    EXPECT_NE(t.find("Bytes at RIP:"), std::string::npos);
    EXPECT_NE(t.find("\n\nStack:\n0x"), std::string::npos);
    EXPECT_NE(t.find("Backtrace:\n#"), std::string::npos);
    EXPECT_NE(t.find("Module 1\n"), std::string::npos);
    EXPECT_NE(t.find("   Product:    Tamsora"), std::string::npos);  // the program's own version strings
    EXPECT_NE(t.find("processor(s)"), std::string::npos);
    EXPECT_NE(t.find("MBytes physical memory."), std::string::npos);
    EXPECT_TRUE(t.ends_with("\n===== [end of crash log] =====\n"));
}

TEST(CrashHandler, AbortAndUncaughtExceptionsAreLoggedToo)
{
    {
        TempFolder dir;
        const CrashResult r = CrashInChild(dir.Path(), [] { std::abort(); });
        EXPECT_TRUE(EndedBy(r.status, SIGABRT)) << r.status;
        ASSERT_EQ(r.logs.size(), 1u);
        EXPECT_NE(r.text.find("caused an Unknown exception type (0x00000000)"), std::string::npos);
        EXPECT_NE(r.text.find("Signal 6 (ABRT)"), std::string::npos);
    }
    {
        TempFolder dir;
        const CrashResult r = CrashInChild(dir.Path(), []() noexcept { ThrowUncaught(); });
        EXPECT_TRUE(EndedBy(r.status, SIGABRT)) << r.status;
        ASSERT_EQ(r.logs.size(), 1u);
        EXPECT_NE(r.text.find("caused a Microsoft C++ Exception (0xe06d7363)"), std::string::npos);
        EXPECT_NE(r.text.find("Uncaught C++ exception: disk on fire"), std::string::npos);
    }
    {
        TempFolder dir;
        const CrashResult r = CrashInChild(dir.Path(), [] { ::raise(SIGFPE); });
        EXPECT_TRUE(EndedBy(r.status, SIGFPE)) << r.status;
        EXPECT_EQ(r.logs.size(), 1u);
    }
}

TEST(CrashHandler, CrashesOnSeveralThreadsWriteOneLog)
{
    TempFolder dir;
    const CrashResult r = CrashInChild(dir.Path(), [] {
        std::atomic<int> ready{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < 4; ++i)
            threads.emplace_back([&] {
                ++ready;
                while (ready.load() < 4) {
                }
                *(g_null + 4) = 1;
            });
        for (auto& t : threads)
            t.join();
    });
    EXPECT_TRUE(EndedBy(r.status, SIGSEGV)) << r.status;
    EXPECT_EQ(r.logs.size(), 1u);
    EXPECT_NE(r.text.find("end of crash log"), std::string::npos);
}

TEST(CrashHandler, StackOverflowIsReportedFromTheAlternateStack)
{
    TempFolder dir;
    const CrashResult r = CrashInChild(dir.Path(), [] { Recurse(0); });
    EXPECT_TRUE(EndedBy(r.status, SIGSEGV)) << r.status;
    ASSERT_EQ(r.logs.size(), 1u);
    EXPECT_NE(r.text.find("caused a Stack Overflow (0xc00000fd)"), std::string::npos) << r.text.substr(0, 300);
    EXPECT_NE(r.text.find("end of crash log"), std::string::npos);
}

TEST(CrashHandler, AFolderThatCannotBeCreatedStillEndsTheProcess)
{
    TempFolder dir;
    std::ofstream(dir / "file") << "x";
    const CrashResult r = CrashInChild(dir / "file", [] { *(g_null + 4) = 1; });
    EXPECT_TRUE(EndedBy(r.status, SIGSEGV)) << r.status;
    EXPECT_TRUE(r.logs.empty());
}

TEST(CrashHandler, CrashFolderFollowsTheStateHome)
{
    TempFolder dir;
    ScopedEnv state("XDG_STATE_HOME", dir.Path());
    const std::string folder = GetCrashDumpFolder(false);
    EXPECT_EQ(folder, dir / "ZEL/CrashDumps/platform_tests");
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_EQ(GetCrashDumpFolder(true), folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST(CrashHandler, ExceptionTexts)
{
    EXPECT_STREQ(GetExceptionText(0xE06D7363), "a Microsoft C++ Exception");
    EXPECT_STREQ(GetExceptionText(0xC00000FD), "a Stack Overflow");
    EXPECT_STREQ(GetExceptionText(0x12345678), "an Unknown exception type");
    EXPECT_STREQ(GetExceptionText(ExceptionCodeOfSignal(SIGFPE, FPE_INTDIV, false)), "an Integer Divide by Zero");
    EXPECT_STREQ(GetExceptionText(ExceptionCodeOfSignal(SIGBUS, BUS_ADRALN, false)), "a Datatype Misalignment");
    EXPECT_STREQ(GetExceptionText(ExceptionCodeOfSignal(SIGILL, ILL_PRVOPC, false)), "a Privileged Instruction");
    EXPECT_STREQ(GetExceptionText(ExceptionCodeOfSignal(SIGSEGV, SEGV_MAPERR, true)), "a Stack Overflow");
}

}  // namespace
