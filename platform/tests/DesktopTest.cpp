#include "platform/Desktop.h"

#include "platform/tests/Deadline.h"
#include "platform/tests/TestFolder.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace Zel {
namespace {

// An "xdg-open" of the test's own, first in PATH, that writes its arguments one a line.
class FakeOpener {
public:
    FakeOpener() : m_path("PATH", m_dir.Path())
    {
        const std::string script = m_dir / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << (m_dir / "opened.tmp")
                              << "\"\n/bin/mv \"" << (m_dir / "opened.tmp") << "\" \"" << (m_dir / "opened") << "\"\n";
        ::chmod(script.c_str(), 0755);
    }
    // What the opener was given: the count of arguments, then each; empty when it has
    // not run by the deadline.
    std::string Opened() const
    {
        const std::string file = m_dir / "opened";
        if (!TestSupport::PollUntil([&] { return std::filesystem::exists(file); }))
            return {};
        std::ostringstream text;
        text << std::ifstream(file).rdbuf();
        return text.str();
    }

private:
    TestSupport::TempFolder m_dir;
    TestSupport::ScopedEnv m_path;
};

TEST(Desktop, TheOpenerGetsThePathAsOneArgumentWithoutAShell)
{
    for (const std::string& target :
         {std::string("/tmp/a file; $(touch x) `id` \"q\".xml"), std::string("https://example.org/?a=1&b=2")}) {
        FakeOpener opener;
        ASSERT_TRUE(OpenWithDesktop(target)) << target;
        EXPECT_EQ(opener.Opened(), "1\n" + target + "\n");
    }
}

TEST(Desktop, WithoutAnOpenerNothingStarts)
{
    TestSupport::TempFolder empty;
    TestSupport::ScopedEnv path("PATH", empty.Path());
    EXPECT_FALSE(OpenWithDesktop("/tmp/file.xml"));
}

// A browser is there when $BROWSER names one or xdg-mime names the program for web
// pages; a plain desktop (no xdg-mime, or no answer) has none.
TEST(Desktop, ABrowserIsFoundByBrowserOrByTheProgramForWebPages)
{
    const struct {
        const char* label;
        std::string browser;
        const char* xdgMime;  // the script's answer; null: no xdg-mime
        bool found;
    } cases[] = {
        {"BROWSER set", "lynx", nullptr, true},
        {"a program for web pages", "", "firefox-esr.desktop", true},
        {"xdg-mime without an answer", "", "", false},
        {"no xdg-mime", "", nullptr, false},
    };
    for (const auto& c : cases) {
        TestSupport::TempFolder bin;
        TestSupport::ScopedEnv path("PATH", bin.Path());
        TestSupport::ScopedEnv browser("BROWSER", c.browser);
        if (c.xdgMime) {
            const std::string script = bin / "xdg-mime";
            std::ofstream(script) << "#!/bin/sh\n[ \"$*\" = \"query default text/html\" ] && echo '" << c.xdgMime
                                  << "'\nexit 0\n";
            ::chmod(script.c_str(), 0755);
        }
        EXPECT_EQ(DesktopHasBrowser(), c.found) << c.label;
    }
}

}  // namespace
}  // namespace Zel
