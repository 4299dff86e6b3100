// Linked into every test program: the tests run with folders of their own inside the
// build tree, never the user's, and Qt without a display.
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

struct TestEnvironment {
    TestEnvironment()
    {
        const std::string home = TAMSORA_TEST_HOME;
        ::mkdir(home.c_str(), 0700);
        const struct {
            const char* name;
            const char* sub;
        } folders[] = {{"HOME", ""},
                       {"XDG_CONFIG_HOME", "/config"},
                       {"XDG_DATA_HOME", "/data"},
                       {"XDG_STATE_HOME", "/state"},
                       {"XDG_CACHE_HOME", "/cache"},
                       {"XDG_RUNTIME_DIR", "/run"}};
        for (const auto& f : folders) {
            const std::string path = home + f.sub;
            ::mkdir(path.c_str(), 0700);
            ::setenv(f.name, path.c_str(), 1);
        }
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
};

const TestEnvironment g_testEnvironment;

}  // namespace
