/*
 * Drives the ZLog logging functions from the outside and checks what reaches the console, the log
 * file, message boxes, the debug callback and the signal. ZLog keeps its settings process-wide, so
 * the fixture resets them around each test and supplies a separate folder and a scripted prompt. A
 * test sets level, output switches and flags through Init or the setters, logs something, then
 * inspects captured standard output, recorded questions, callback data or the file. Log files are
 * read back only after they were closed, either by CloseLogFile or by the exit of a child process.
 */
#include "foundation/text/Log.h"

#include "platform/Prompt.h"
#include "platform/tests/Deadline.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// std::getline strips the newline and keeps blank lines as empty strings, so indexes match line
// positions in the file. A file that cannot be opened gives an empty vector, not an error.
std::vector<std::string> ReadLines(const fs::path& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Lines of a log file that carry a severity tag.
std::vector<std::string> MessageLines(const fs::path& path)
{
    std::vector<std::string> result;
    // The choice is purely textual: ": " occurs in tags such as "INFO   : ", while "=====" drops
    // the start and stop banners. The colons of a time like 12:30:45 have no blank after them and
    // do not match. Continuation lines repeat the tag, so a message split in two counts twice.
    for (const auto& line : ReadLines(path))
        if (line.find(": ") != std::string::npos && line.find("=====") == std::string::npos)
            result.push_back(line);
    return result;
}

class LogTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Process id plus test name keeps test processes running side by side out of each other's
        // folder. The folder is only named here, not created; FileLinesWithBannersAndPrefix relies
        // on it being absent.
        m_folder = fs::temp_directory_path() / ("zlog_test_" + std::to_string(::getpid()) + "_" +
                                                testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, and a log left by an earlier run would be appended to and upset
        // the line counts.
        fs::remove_all(m_folder);
        Reset();
        m_prompt = std::make_shared<Zel::ScriptedPrompt>();
        Zel::SetPrompt(m_prompt);
    }

    void TearDown() override
    {
        // Runs before the folder goes away, so the log file inside it is closed first. It also
        // drops the callbacks, which capture locals of the test body by reference, and those no
        // longer exist at this point.
        Reset();
        Zel::SetPrompt(nullptr);
        fs::remove_all(m_folder);
    }

    static void Reset()
    {
        ZLog::CloseLogFile();
        ZLog::Init(0, 0, 0, nullptr, false, 0, true, true);
        // Needed in addition to Init, because a 0 for the decimals in Init keeps the former value.
        ZLog::SetTimeDecimals(0);
        // An empty string, since a null pointer would leave the name as it was.
        ZLog::SetApplicationName("");
        ZLog::SetDebugOutput(nullptr);
        ZLog::LogSignal().disconnect_all_slots();
    }

    // Runs `action` and returns what it wrote to standard output.
    template <typename Action>
    static std::string Console(Action action)
    {
        // GoogleTest allows one capture of standard output at a time, so `action` must not call
        // Console itself.
        testing::internal::CaptureStdout();
        action();
        return testing::internal::GetCapturedStdout();
    }

    fs::path m_folder;
    // Shared with Zel through SetPrompt; the test keeps its own pointer to read the recorded
    // questions.
    std::shared_ptr<Zel::ScriptedPrompt> m_prompt;
};

TEST_F(LogTest, LevelRule)
{
    // The value 7 stands for a severity outside the named ones; it has to behave like Debug
    // throughout.
    const ZLog::eSeverity severities[] = {ZLog::Info,  ZLog::Warning, ZLog::Error,
                                          ZLog::Fatal, ZLog::Debug,   static_cast<ZLog::eSeverity>(7)};
    // Rows: level 0..3; columns: the severities above.
    const bool expected[4][6] = {
        {false, false, false, false, false, false},
        {false, false, true, true, false, false},
        {true, true, true, true, false, false},
        {true, true, true, true, true, true},
    };
    // Level 1 lets Error and Fatal through, level 2 adds Info and Warning, and level 3 adds Debug
    // and the unknown value. Warning (column 1), for example, is false in rows 0 and 1 and true
    // from row 2 on.
    for (int level = 0; level < 4; ++level) {
        ZLog::SetLevel(level);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(ZLog::IsLogged(severities[i]), expected[level][i]) << level << " " << i;
    }
    const auto seven = static_cast<ZLog::eSeverity>(7);
    // Tags are padded to seven characters before ": ", so "DEBUG  : " and "WARNING: " are equally
    // long and message texts line up.
    EXPECT_STREQ(ZLog::SeverityTag(seven), "DEBUG  : ");
    EXPECT_STREQ(ZLog::SeverityCaption(seven), "Debug");
    EXPECT_EQ(ZLog::SeverityIcon(seven), Zel::MB_ICONINFORMATION);
    EXPECT_STREQ(ZLog::SeverityTag(ZLog::Warning), "WARNING: ");
    EXPECT_EQ(ZLog::SeverityIcon(ZLog::Fatal), Zel::MB_ICONERROR);
}

TEST_F(LogTest, MessagesBelowTheLevelAreNotFormatted)
{
    // Level 2 leaves Debug out, so both calls must return before they touch their arguments.
    ZLog::Init(2, ZLog::kOutputConsole, ZLog::kConsole, nullptr, false, 0, true, true);
    // Formatting would read through this pointer and crash.
    const auto* unreadable = reinterpret_cast<const char*>(16);
    EXPECT_EQ(Console([&] { ZLog::LogMessage(ZLog::Debug, "%s", unreadable); }), "");
    EXPECT_EQ(Console([&] { ZLog::LogFormat(ZLog::kConsole, ZLog::Debug, "%s", unreadable); }), "");
}

TEST_F(LogTest, FileIsClosedAtExit)
{
    const fs::path path = m_folder / "exit.log";
    // The statement runs in a child process, so std::exit ends only that child and the ZLog state
    // of this process stays untouched. Nothing in the child calls CloseLogFile; the closing banner
    // can only come from the exit itself.
    EXPECT_EXIT(
        {
            ZLog::Init(2, ZLog::kOutputFile, 0, path.c_str(), false, 0, true, true);
            ZLog::LogMessage(ZLog::Error, "last words");
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    const auto lines = ReadLines(path);
    // Guards the indexes below, which count back from the end and would wrap around on a shorter
    // file.
    ASSERT_GE(lines.size(), 3u);
    // One more line follows the bar of equal signs, so the bar is second from the end and the
    // "Stopped" line third.
    EXPECT_EQ(lines[lines.size() - 2], std::string(80, '='));
    EXPECT_EQ(lines[lines.size() - 3].rfind("===================== Logging Stopped ", 0), 0u);
}

TEST_F(LogTest, LevelZeroWritesNothing)
{
    // Switches and message flags are set here, which leaves level 0 as the reason for the silence
    // of all three outputs checked below.
    ZLog::Init(0, 0xF, 3, nullptr, false, 0, true, true);
    std::vector<std::string> debug;
    ZLog::SetDebugOutput([&](const std::string& line) { debug.push_back(line); });
    const std::string out = Console([] { ZLog::LogFormat(1 | 2, ZLog::Error, "broken %d", 1); });
    EXPECT_EQ(out, "");
    EXPECT_TRUE(debug.empty());
    EXPECT_TRUE(m_prompt->Questions().empty());
}

TEST_F(LogTest, ConsoleLinesAndSplitting)
{
    ZLog::Init(2, ZLog::kOutputConsole, ZLog::kConsole, nullptr, false, 0, true, true);
    // Each piece becomes a line with its own tag, and the empty piece between the two bars is
    // dropped.
    EXPECT_EQ(Console([] { ZLog::LogMessage(ZLog::Info, "a|b||c"); }), "INFO   : a\nINFO   : b\nINFO   : c\n");
    // U+00A6 separates; "|" then stays in the pieces.
    EXPECT_EQ(Console([] { ZLog::LogMessage(ZLog::Warning, "x|1\xC2\xA6y|2\xC2\xA6"); }),
              "WARNING: x|1\nWARNING: y|2\n");
    // The byte 0xA6 inside a UTF-8 character is not a separator.
    EXPECT_EQ(Console([] { ZLog::LogMessage(ZLog::Info, "\xC3\xA6rme|b"); }), "INFO   : \xC3\xA6rme\nINFO   : b\n");
    // An empty text has no pieces and so prints no line, unlike a message box, which is shown even
    // when empty.
    EXPECT_EQ(Console([] { ZLog::LogMessage(ZLog::Info, "%s", ""); }), "");
    EXPECT_EQ(Console([] { ZLog::LogMessage(ZLog::Debug, "hidden"); }), "");
    // Without the console flag nothing reaches standard output.
    EXPECT_EQ(Console([] { ZLog::LogFormat(0, ZLog::Error, "quiet"); }), "");

    // The last argument of Init switches splitting; with false the bar is ordinary text.
    ZLog::Init(2, ZLog::kOutputConsole, ZLog::kConsole, nullptr, false, 0, true, false);
    EXPECT_EQ(Console([] { ZLog::LogMessage(ZLog::Error, "a|b"); }), "ERROR  : a|b\n");
}

TEST_F(LogTest, WideOverloads)
{
    ZLog::Init(2, ZLog::kOutputConsole, ZLog::kConsole, nullptr, false, 0, true, true);
    // The UTF-16 format is filled in first, then split, and written as UTF-8: U+00E9 becomes the
    // bytes C3 A9.
    EXPECT_EQ(Console([] { ZLog::LogMessage(ZLog::Info, u"n=%d|\u00e9", 5); }), "INFO   : n=5\nINFO   : \xC3\xA9\n");
    EXPECT_EQ(Console([] { ZLog::WriteMessage(ZLog::kConsole, ZLog::Fatal, std::u16string(u"w")); }), "FATAL  : w\n");
}

TEST_F(LogTest, MessageBoxes)
{
    ZLog::Init(2, ZLog::kOutputMessageBox, 0, nullptr, false, 0, true, true);
    ZLog::LogFormat(ZLog::kMessageBox, ZLog::Error, "first|second");
    ZLog::SetApplicationName("Tamsora");
    ZLog::LogFormat(ZLog::kMessageBox, ZLog::Warning, "careful");
    // An empty text still raises a box, which is why three questions are expected below.
    ZLog::WriteMessage(ZLog::kMessageBox, ZLog::Info, "");
    ZLog::EnableMessageBoxes(false);
    EXPECT_FALSE(ZLog::MessageBoxesEnabled());
    ZLog::LogFormat(ZLog::kMessageBox, ZLog::Error, "not shown");
    // The first argument switches message boxes back on after EnableMessageBoxes(false).
    ZLog::SetInteractive(true, false);
    EXPECT_TRUE(ZLog::MessageBoxesEnabled());

    const auto questions = m_prompt->Questions();
    ASSERT_EQ(questions.size(), 3u);
    EXPECT_EQ(questions[0].text, "first|second");  // whole, not split
    EXPECT_EQ(questions[0].caption, "Error");
    EXPECT_EQ(questions[0].style, Zel::MB_OK | Zel::MB_ICONERROR);
    // The caption is "name : severity" once a name is set, and the severity alone before that.
    EXPECT_EQ(questions[1].caption, "Tamsora : Warning");
    EXPECT_EQ(questions[1].style, Zel::MB_OK | Zel::MB_ICONWARNING);
    EXPECT_EQ(questions[2].text, "");
    EXPECT_EQ(questions[2].caption, "Tamsora : Info");
}

TEST_F(LogTest, DebugOutputAndSignal)
{
    // Level 3 is needed for the Debug messages used here. The default message flags are 0, so
    // debug output and signal are on unless a flag excludes them.
    ZLog::Init(3, ZLog::kOutputSignal, 0, nullptr, false, 0, true, true);
    std::vector<std::string> debug;
    ZLog::SetDebugOutput([&](const std::string& line) { debug.push_back(line); });
    std::vector<std::string> pieces;
    bool timeValid = false;
    // Slots get the bare piece, while the debug callback gets tag, text and newline.
    ZLog::ConnectToLog([&](const CZELTime& time, ZLog::eSeverity severity, const std::string& piece) {
        pieces.push_back(piece);
        timeValid = time.IsValid();
        EXPECT_EQ(severity, ZLog::Debug);
    });
    ZLog::LogMessage(ZLog::Debug, "one|two");
    EXPECT_EQ(pieces, (std::vector<std::string>{"one", "two"}));
    EXPECT_TRUE(timeValid);
    EXPECT_EQ(debug, (std::vector<std::string>{"DEBUG  : one\n", "DEBUG  : two\n"}));

    // With timestamps off the slot is still called, but with a time that is not valid.
    ZLog::EnableTimestamps(false);
    ZLog::LogFormat(ZLog::kNoDebugOutput, ZLog::Debug, "three");
    EXPECT_EQ(pieces.back(), "three");
    EXPECT_FALSE(timeValid);
    EXPECT_EQ(debug.size(), 2u);
    // The reverse of the call before: debug output receives "four" while the slot does not, so
    // pieces stays at three.
    ZLog::LogFormat(ZLog::kNoSignal, ZLog::Debug, "four");
    EXPECT_EQ(pieces.size(), 3u);
    EXPECT_EQ(debug.back(), "DEBUG  : four\n");
}

TEST_F(LogTest, FileLinesWithBannersAndPrefix)
{
    const fs::path path = m_folder / "new" / "folder" / "Survey.backup.log";
    ZLog::Init(2, ZLog::kOutputFile, 0, path.c_str(), false, 0, true, true);
    ASSERT_TRUE(ZLog::IsLogFileOpen());  // the missing folders were created
    // With no name set, it is taken from the file name, and only the last extension is removed.
    EXPECT_EQ(ZLog::ApplicationName(), "Survey.backup");
    ZLog::LogMessage(ZLog::Warning, "first|second");
    ZLog::LogFormat(ZLog::kNoFile, ZLog::Error, "not in the file");
    ZLog::CloseLogFile();

    const auto lines = ReadLines(path);
    // Four lines of opening banner, two for the split message and four of closing banner make ten;
    // the kNoFile message adds none.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], std::string(80, '='));
    EXPECT_EQ(lines[2].size(), 80u);
    EXPECT_EQ(lines[2].rfind("===================== Logging Started ", 0), 0u);
    // The seventh argument of Init selects local time, marked LTZ; TimestampDecimals passes false
    // and finds UTC.
    EXPECT_NE(lines[2].find(" LTZ ="), std::string::npos);
    EXPECT_EQ(lines[3], "");
    // "dd/mm/yyyy hh:mm:ss -> " is 23 characters, then a blank and the tag.
    EXPECT_EQ(lines[4].substr(19, 4), " -> ");
    EXPECT_EQ(lines[4].substr(23), " WARNING: first");
    // Continuation lines carry blanks in place of the time: 23 for the prefix and one before the
    // tag, so both tags start in the same column.
    EXPECT_EQ(lines[5], std::string(24, ' ') + "WARNING: second");
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(lines[7].size(), 80u);
    EXPECT_EQ(lines[7].rfind("===================== Logging Stopped ", 0), 0u);
    EXPECT_EQ(lines[8], std::string(80, '='));
}

TEST_F(LogTest, TimestampDecimals)
{
    const fs::path path = m_folder / "decimals.log";
    // Three decimals add a point and three digits, so the time grows from 19 to 23 characters and
    // the prefix from 23 to 27.
    ZLog::SetTimeDecimals(3);
    ZLog::Init(2, ZLog::kOutputFile, 0, path.c_str(), false, 0, false, true);
    EXPECT_EQ(ZLog::TimeDecimals(), 3);  // 0 keeps the value
    ZLog::LogMessage(ZLog::Info, "a|b");
    // Returns the decimals in force before the call, or -1 if timestamps were off, as the next
    // call shows. Switching them on again starts at 0 decimals; the 3 is not remembered.
    EXPECT_EQ(ZLog::EnableTimestamps(false), 3);
    ZLog::LogMessage(ZLog::Info, "c|d");
    EXPECT_EQ(ZLog::EnableTimestamps(true), -1);
    EXPECT_EQ(ZLog::TimeDecimals(), 0);
    ZLog::CloseLogFile();

    const auto all = ReadLines(path);
    EXPECT_NE(all[2].find(" UTC ="), std::string::npos);
    const auto lines = MessageLines(path);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].substr(23, 4), " -> ");  // 27-character prefix
    EXPECT_EQ(lines[0][19], '.');
    EXPECT_EQ(lines[0].substr(27), " INFO   : a");
    EXPECT_EQ(lines[1], std::string(28, ' ') + "INFO   : b");
    // Without timestamps the first line starts with one blank and a continuation with two.
    EXPECT_EQ(lines[2], " INFO   : c");
    EXPECT_EQ(lines[3], "  INFO   : d");
}

TEST_F(LogTest, PathStoredUntilFileOutputIsSwitchedOn)
{
    const fs::path path = m_folder / "later.log";
    fs::create_directories(m_folder);
    // The temporary stream is closed at the end of this statement, so "kept" is in the file before
    // ZLog opens it.
    std::ofstream(path) << "kept\n";
    ZLog::Init(2, ZLog::kOutputConsole, 0, path.c_str(), false, 0, true, true);
    EXPECT_FALSE(ZLog::IsLogFileOpen());
    EXPECT_EQ(ZLog::LogFilePath(), path.string());
    // Level 0 would suppress everything, so switching file output on through SetInteractive has to
    // raise it to 1.
    ZLog::SetLevel(0);
    ZLog::SetInteractive(false, true);
    EXPECT_TRUE(ZLog::IsLogFileOpen());
    EXPECT_EQ(ZLog::Level(), 1);
    EXPECT_FALSE(ZLog::MessageBoxesEnabled());
    EXPECT_EQ(ZLog::OutputSwitches() & ZLog::kOutputFile, static_cast<int32_t>(ZLog::kOutputFile));
    ZLog::LogMessage(ZLog::Error, "appended");
    ZLog::CloseLogFile();
    const auto lines = ReadLines(path);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "kept");
    // "kept" contains no ": ", so only the appended message is counted.
    EXPECT_EQ(MessageLines(path).size(), 1u);
}

TEST_F(LogTest, LogToFileUsesTheDefaultFileAndRestoresSettings)
{
    const char* previous = std::getenv("LOCALAPPDATA");
    // Copied because setenv may invalidate the text getenv points to; later `previous` serves only
    // as a test for null.
    const std::string saved = previous ? previous : "";
    ::setenv("LOCALAPPDATA", m_folder.c_str(), 1);
    const std::string expectedPath = ZLog::DefaultLogPath();
    EXPECT_EQ(fs::path(expectedPath).parent_path(), m_folder / "ZEL" / "Logs");
    EXPECT_EQ(fs::path(expectedPath).extension(), ".log");

    // The level is still 0 and file output is off, so LogToFile has to override both for its one
    // message and then put them back. The file it opened stays open.
    ZLog::SetOutputSwitches(ZLog::kOutputConsole);
    const std::string out = Console([] { ZLog::LogToFile(ZLog::Debug, "to the file %d", 7); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(ZLog::Level(), 0);
    EXPECT_EQ(ZLog::OutputSwitches(), static_cast<int32_t>(ZLog::kOutputConsole));
    EXPECT_TRUE(ZLog::IsLogFileOpen());
    ZLog::CloseLogFile();
    const auto lines = MessageLines(expectedPath);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(23), " DEBUG  : to the file 7");

    // A variable that was not set is removed again, since an empty value is not the same as none.
    if (previous)
        ::setenv("LOCALAPPDATA", saved.c_str(), 1);
    else
        ::unsetenv("LOCALAPPDATA");
}

TEST_F(LogTest, ConfigurationSetters)
{
    // Each of these setters returns the value it replaces, so the expected results chain: 0, then
    // 3.
    EXPECT_EQ(ZLog::SetLevel(3), 0);
    EXPECT_EQ(ZLog::SetLevel(2), 3);
    EXPECT_EQ(ZLog::SetDefaultMessageFlags(2), 0);
    EXPECT_EQ(ZLog::DefaultMessageFlags(), 2);
    EXPECT_EQ(ZLog::SetOutputSwitches(6), 0);
    EXPECT_EQ(ZLog::SetTimeDecimals(2), 0);
    // Timestamps are already on, so this call changes nothing and the 2 decimals survive.
    EXPECT_EQ(ZLog::EnableTimestamps(true), 2);
    EXPECT_EQ(ZLog::TimeDecimals(), 2);
    ZLog::SetApplicationName("Name");
    ZLog::SetLogFile("folder/Other.log", false);  // file output off: nothing opened
    EXPECT_EQ(ZLog::ApplicationName(), "Name");
    EXPECT_FALSE(ZLog::IsLogFileOpen());
    // The cast picks the overload for narrow text; a plain nullptr would fit the UTF-16 one as
    // well.
    ZLog::SetApplicationName(static_cast<const char*>(nullptr));
    EXPECT_EQ(ZLog::ApplicationName(), "Name");
    ZLog::SetApplicationName(u"Wide");
    EXPECT_EQ(ZLog::ApplicationName(), "Wide");
}

TEST_F(LogTest, ThreadsWriteWholeLines)
{
    const fs::path path = m_folder / "threads.log";
    ZLog::Init(2, ZLog::kOutputFile | ZLog::kOutputSignal, 0, path.c_str(), false, 0, true, true);
    // A plain int, so the final count also depends on slots being called one at a time; a lost
    // increment would leave it below 1600.
    int signalled = 0;
    ZLog::ConnectToLog([&](const CZELTime&, ZLog::eSeverity, const std::string&) { ++signalled; });
    constexpr int kThreads = 4;
    constexpr int kMessages = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kMessages; ++i)
                ZLog::LogMessage(ZLog::Info, "thread %d message %d|continued", t, i);
        });
    {
        // The inner scope ends the guard as soon as the last thread has joined.
        Zel::TestSupport::HangGuard guard("the logging threads");
        for (auto& thread : threads)
            thread.join();
    }
    ZLog::CloseLogFile();
    EXPECT_EQ(signalled, kThreads * kMessages * 2);
    const auto lines = MessageLines(path);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kMessages * 2));
    std::string continued(24, ' ');
    continued += "INFO   : continued";
    // Each message must fill two neighbouring lines. A line from another thread between them would
    // shift the pairs and fail one of the checks.
    for (std::size_t i = 0; i < lines.size(); i += 2) {
        EXPECT_NE(lines[i].find(" ->  INFO   : thread "), std::string::npos) << lines[i];
        EXPECT_EQ(lines[i + 1], continued);
    }
}

}  // namespace
