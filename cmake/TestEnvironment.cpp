// Linked into every test program: the tests run with folders of their own inside the
// build tree, never the user's, and Qt without a display.
#include "tamsora/TestPaths.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

const char* TamsoraTest::SourceDir() { return TAMSORA_SOURCE_DIR_PATH; }
const char* TamsoraTest::BuildDir() { return TAMSORA_BUILD_DIR_PATH; }
std::string TamsoraTest::InBuild(const char* relative) { return std::string(TAMSORA_BUILD_DIR_PATH) + "/" + relative; }
std::string TamsoraTest::BesideProgram(const char* relative)
{
    return std::filesystem::path(TAMSORA_EXECUTABLE_PATH).parent_path().string() + "/" + relative;
}
const char* TamsoraTest::DataDir() { return TAMSORA_TEST_DATA_DIR_PATH; }
const char* TamsoraTest::Home() { return TAMSORA_TEST_HOME_PATH; }
const char* TamsoraTest::Executable() { return TAMSORA_EXECUTABLE_PATH; }

namespace {

struct TestEnvironment {
    TestEnvironment()
    {
        // One home per test process: tests run in parallel and must not share settings.
        ::mkdir(TAMSORA_TEST_HOME, 0700);
        m_home = std::string(TAMSORA_TEST_HOME) + "/" + std::to_string(::getpid());
        m_pid = ::getpid();
        const std::string& home = m_home;
        ::mkdir(home.c_str(), 0700);
        const struct {
            const char* name;
            const char* sub;
        } folders[] = {{"HOME", ""},
                       {"XDG_CONFIG_HOME", "/config"},
                       {"XDG_DATA_HOME", "/data"},
                       {"XDG_STATE_HOME", "/state"},
                       {"XDG_CACHE_HOME", "/cache"},
                       {"XDG_RUNTIME_DIR", "/run"},
                       // Temporary files too: fixed names in a shared /tmp would collide between runs.
                       {"TMPDIR", "/tmp"},
                       {"TEST_TMPDIR", "/tmp"}};
        for (const auto& f : folders) {
            const std::string path = home + f.sub;
            ::mkdir(path.c_str(), 0700);
            ::setenv(f.name, path.c_str(), 1);
        }
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    ~TestEnvironment()
    {
        // Forked children share the folder with their parent, which removes it.
        if (::getpid() == m_pid) {
            std::error_code ec;
            std::filesystem::remove_all(m_home, ec);
        }
    }

    std::string m_home;
    pid_t m_pid = 0;
};

const TestEnvironment g_testEnvironment;

}  // namespace
