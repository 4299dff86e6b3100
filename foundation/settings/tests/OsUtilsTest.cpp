/*
 * Checks the operating system helpers: version records and names, command lines, window placement,
 * interface language, program paths, starting processes and the administrator check. Most tests
 * are tables of input and expected output that need nothing from the machine. Those that do depend
 * on it either set the environment for the length of a scope or work out the expected answer
 * separately.
 */
#include "foundation/settings/OsUtils.h"

#include "platform/Process.h"
#include "platform/tests/Deadline.h"
#include "platform/tests/TestFolder.h"

#include <algorithm>
#include <cstring>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Zel::TestSupport::ScopedEnv;

// Builds a record with just the fields that the code and name lookups are tested on; the default
// product type 1 stands for a workstation.
OsVersionInfo Version(uint32_t platform, uint32_t major, uint32_t minor, uint8_t productType = 1)
{
    OsVersionInfo info;
    info.platformId = platform;
    info.majorVersion = major;
    info.minorVersion = minor;
    info.productType = productType;
    return info;
}

TEST(OsUtils, WindowsVersionCodesAndNames)
{
    // The code is mostly major * 100 + minor * 10, with 1 added for a server: 6.1 with product
    // type 3 gives 611, and 10.0 with type 2 gives 1001. Two rows differ: 4.0 on platform 2 gives
    // 499, which keeps it apart from the 400 of platform 1, and 5.2 gives 521 even with product
    // type 1.
    struct Case {
        OsVersionInfo info;
        int32_t code;
        const char* name;
    } cases[] = {
        {Version(0, 3, 1), 310, "Windows 3.1"},
        {Version(1, 4, 0), 400, "Windows 95"},
        {Version(1, 4, 10), 410, "Windows 98"},
        {Version(1, 4, 90), 490, "Windows Me"},
        {Version(1, 4, 20), 0, "Unknown"},
        {Version(2, 4, 0), 499, "Windows NT"},
        {Version(2, 5, 0), 500, "Windows 2000"},
        {Version(2, 5, 1), 510, "Windows XP"},
        {Version(2, 5, 2), 521, "Windows Server 2003"},
        {Version(2, 6, 0), 600, "Windows Vista"},
        {Version(2, 6, 1, 3), 611, "Windows Server 2008 R2"},
        {Version(2, 6, 3), 630, "Windows 8.1"},
        {Version(2, 10, 0), 1000, "Windows 10"},  // also Windows 11
        {Version(2, 10, 0, 2), 1001, "Windows Server 2016"},
        {Version(kPlatformIdLinux, 6, 1), 0, "Unknown"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetWindowsVersionCode(c.info), c.code) << c.name;
        EXPECT_EQ(GetWindowsVersionName(c.info), c.name);
    }
    // No record in the table above yields 520 or 522, so their names are looked up from the code
    // directly.
    EXPECT_EQ(GetWindowsVersionNameOfCode(520), "Windows XP 64-Bit");
    EXPECT_EQ(GetWindowsVersionNameOfCode(522), "Windows Server 2003 R2");
}

TEST(OsUtils, VersionRecordDescribesLinuxAndKeepsItsByteImage)
{
    OsVersionInfo info;
    GetOsVersionInfo(info);
    EXPECT_EQ(info.size, kOsVersionInfoSize);
    EXPECT_EQ(info.platformId, kPlatformIdLinux);
    EXPECT_GE(info.majorVersion, 3u);
    EXPECT_NE(std::string(info.servicePack), "");
    EXPECT_EQ(GetWindowsVersionNumber(info), std::to_string(info.majorVersion) + "." +
                                                 std::to_string(info.minorVersion) + "." +
                                                 std::to_string(info.buildNumber));
    // Values that are easy to recognise are set here so that their place in the byte image and
    // their return from decoding can be checked.
    info.suiteMask = 0x1234;
    info.reserved = 7;
    const auto bytes = EncodeOsVersionInfo(info);
    ASSERT_EQ(bytes.size(), kOsVersionInfoSize);
    EXPECT_EQ(bytes[16], kPlatformIdLinux);
    // The mask is stored low byte first, so 0x1234 puts 0x34 at offset 152.
    EXPECT_EQ(bytes[152], 0x34);
    EXPECT_EQ(bytes[154], kProductTypeWorkstation);
    const OsVersionInfo back = DecodeOsVersionInfo(bytes.data());
    EXPECT_EQ(back.majorVersion, info.majorVersion);
    EXPECT_EQ(back.suiteMask, 0x1234);
    EXPECT_EQ(back.reserved, 7);
    EXPECT_STREQ(back.servicePack, info.servicePack);
}

TEST(OsUtils, ArgumentPartOfAWindowsCommandLine)
{
    // Arguments are found only after a quoted program path; an unquoted one gives an empty result
    // even when "file.db" follows. If the first argument is quoted, it is returned without its
    // quotes and what follows is dropped.
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Program Files\\tamsora.exe", ""}, {"\"C:\\Program Files\\tamsora.exe\" file.db", "file.db"},
        {"\"C:\\p\\tamsora.exe\"   -x", "-x"},  {"\"C:\\p\\tamsora.exe\" \"first arg\" \"second\"", "first arg"},
        {"C:\\P\\TAMSORA.EXE file.db", ""},     {"tamsora", ""},
    };
    for (const auto& [line, args] : cases)
        EXPECT_EQ(ExtractCommandLineArguments(line), args) << line;
}

TEST(OsUtils, RectanglesAreKeptOnScreen)
{
    // The two monitors stand side by side, and 1920 by 1080 is the size of the first. A rectangle
    // on either monitor stays put; one outside both is moved onto the first with its size kept.
    // For left 4000 and width 400 the new left is 1920 - 400 = 1520, and for top 1200 and height
    // 200 the new top is 1080 - 200 = 880.
    const std::vector<ScreenRect> monitors = {{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}};
    struct Case {
        ScreenRect in, out;
    } cases[] = {
        {{2000, 100, 2400, 500}, {2000, 100, 2400, 500}},  // on the second monitor
        {{-50, 10, 350, 410}, {0, 10, 400, 410}},          // off to the left
        {{4000, 10, 4400, 410}, {1520, 10, 1920, 410}},    // off to the right
        {{100, -20, 300, 180}, {100, 0, 300, 200}},        // above
        {{100, 1200, 300, 1400}, {100, 880, 300, 1080}},   // below
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeepRectOnScreenCopy(c.in, monitors, 1920, 1080), c.out) << c.in.left << "," << c.in.top;
}

TEST(OsUtils, InterfaceLanguageComesFromTheLocale)
{
    EXPECT_EQ(LanguageIdOfLocaleName("de_DE.UTF-8"), 0x0407);
    EXPECT_EQ(LanguageIdOfLocaleName("fr"), 0x040C);
    EXPECT_EQ(LanguageIdOfLocaleName("C.UTF-8"), 0x09);
    EXPECT_EQ(LanguageIdOfLocaleName("POSIX"), 0x09);
    EXPECT_EQ(LanguageIdOfLocaleName(""), 0x09);
    {
        ScopedEnv all("LC_ALL", "nl_NL.UTF-8");
        // The low ten bits of a language identifier hold the primary language, so the mask leaves
        // the region out of the comparison: 0x0413 becomes 0x13.
        EXPECT_EQ(GetUserInterfaceLanguage() & 0x3FF, 0x13);
    }
    // An empty LC_ALL counts as not set, which lets LC_MESSAGES decide. The Dutch setting above
    // ended with its scope.
    ScopedEnv all("LC_ALL", "");
    ScopedEnv messages("LC_MESSAGES", "ru_RU");
    EXPECT_EQ(GetUserInterfaceLanguage() & 0x3FF, 0x19);
}

TEST(OsUtils, ProgramAndEnvironment)
{
    EXPECT_EQ(GetProgramFileName(true), "foundation_settings_tests");
    EXPECT_EQ(GetProgramFileName(false), "foundation_settings_tests");
    // With true the folder comes back with its closing slash, so the full path is the folder and
    // the file name joined without a separator.
    const std::string folder = GetProgramPath(true);
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_EQ(GetProgramPath(false), folder + "foundation_settings_tests");

    EXPECT_EQ(GetEnvironmentString(""), "");
    ScopedEnv db("Database", "/data/a b.db");
    EXPECT_EQ(GetEnvironmentString("Database"), "/data/a b.db");
    EXPECT_EQ(GetEnvironmentString("ZEL_SURELY_NOT_SET_42"), "");
}

TEST(OsUtils, ProcessesGetTheirArgumentsUnchanged)
{
    // The child checks its arguments itself; quotes, blanks and shell
    // characters must arrive as they were given.
    const std::vector<std::string> args = {"-c", "[ \"$1\" = 'a \"b\" c' ] && [ \"$2\" = '$(x); y' ] && [ $# -eq 2 ]",
                                           "sh", "a \"b\" c", "$(x); y"};
    // After -c and the script, the shell takes the next argument as $0. The "sh" fills that place,
    // so the two strings under test arrive as $1 and $2 and $# is 2.
    const int32_t pid = StartProcess("/bin/sh", args);
    ASSERT_GT(pid, 0);
    int status = 0;
    // The status is meaningful only once the child has ended, so a failed wait must stop the test
    // here.
    ASSERT_TRUE(Zel::TestSupport::WaitForChild(pid, &status)) << "the child has not ended";
    EXPECT_EQ(Zel::ExitCodeOfStatus(status), 0);

    // The third argument replaces the environment and does not add to it: ZEL_X is there, while
    // HOME is empty in the child.
    const int32_t envPid = StartProcess("/bin/sh", {"-c", "[ \"$ZEL_X\" = 'v w' ] && [ -z \"$HOME\" ]"}, {"ZEL_X=v w"});
    ASSERT_GT(envPid, 0);
    ASSERT_TRUE(Zel::TestSupport::WaitForChild(envPid, &status)) << "the child has not ended";
    EXPECT_EQ(Zel::ExitCodeOfStatus(status), 0);

    // A program that cannot be started is reported by the call itself, not through the exit code
    // of a child.
    EXPECT_EQ(StartProcess("/no/such/program", {}), -1);
}

TEST(OsUtils, CommandLineParameters)
{
    // The map sorts its keys, so the order in which the entries are listed here has no effect on
    // the text.
    const std::map<eCmdLineParamKey, std::string> params = {
        {kCmdLineMode, "export"}, {kCmdLineDatabase, "/data/my survey.db"}, {kCmdLineExportFormat, "xml"}};
    const std::string text = BuildCommandLineParams(params);
    EXPECT_EQ(text, "--database=\"/data/my survey.db\" --export-format=\"xml\" --mode=\"export\" ");
    std::map<eCmdLineParamKey, std::string> back;
    ParseCommandLineParams(text, back);
    EXPECT_EQ(back, params);

    std::map<eCmdLineParamKey, std::string> unquoted;
    // An unquoted value runs to the next "--", not to the next blank. Mode therefore ends at "a",
    // database keeps its trailing blank as "b ", and the second mode does not replace the first.
    ParseCommandLineParams("--mode=a--database=b --mode=c", unquoted);
    EXPECT_EQ(unquoted[kCmdLineMode], "a");
    EXPECT_EQ(unquoted[kCmdLineDatabase], "b ");

    // Values are written between double quotes, so one that holds a double quote could not be read
    // back whole and is refused.
    EXPECT_THROW(BuildCommandLineParams({{kCmdLineDatabase, "a\"b"}}), std::invalid_argument);
    std::map<eCmdLineParamKey, std::string> bad;
    try {
        ParseCommandLineParams("--colour=\"red\"", bad);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Supplied argument is not part of eCmdLineParamKey");
    }
}

TEST(OsUtils, AdministratorCheckAnswers)
{
    bool admin = false;
    EXPECT_NO_THROW(admin = IsUserAdministrator());
    // The superuser, or a member of a group named "sudo", "wheel" or "admin".
    bool expected = geteuid() == 0;
    // Called with size 0, getgroups returns the number of groups and stores none. An error gives
    // -1, which max turns into 0 before the cast could make it a huge size.
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(getgroups(0, nullptr), 0)));
    ASSERT_GE(getgroups(static_cast<int>(groups.size()), groups.data()), 0);
    // A group id without an entry in the group database gives a null pointer and is skipped.
    for (gid_t gid : groups)
        if (const group* g = getgrgid(gid))
            for (const char* name : {"sudo", "wheel", "admin"})
                expected = expected || std::strcmp(g->gr_name, name) == 0;
    EXPECT_EQ(admin, expected);
}

}  // namespace
