// g++ 12 reports a false maybe-uninitialized inside the signal's connect.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "platform/WriteGuard.h"
#include "foundation/text/Log.h"

#include "foundation/charset/Charset.h"
#include "foundation/text/StringFunctions.h"
#include "platform/Error.h"
#include "platform/Folders.h"
#include "platform/Prompt.h"

#include <cstdarg>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

namespace ZLog {

namespace {

// U+00A6 BROKEN BAR in UTF-8; the byte 0xA6 alone is a continuation byte.
constexpr const char* kBrokenBar = "\xC2\xA6";
// Parentheses matter here: braces would take 80 and '=' as two characters and give a two-character
// string instead of 80 signs.
const std::string kRuler(80, '=');

// The settings, the open file and the subscribers, shared by the whole process. Code that reads or
// changes the settings or the file takes `mutex` first.
struct State {
    // Recursive because locked functions call each other: Init holds it while SetLogFile locks
    // again, and a signal subscriber that logs re-enters WriteMessage on the same thread. A plain
    // mutex would deadlock there.
    std::recursive_mutex mutex;
    int32_t level = 0;
    uint32_t outputs = 0;
    int32_t defaultFlags = 0;
    // Decimals of the seconds in a timestamp; a negative value means no timestamp is taken.
    int32_t decimals = 0;
    bool localTime = true;
    bool split = true;
    std::string path;
    std::string applicationName;
    LogFileStream file;
    LogSignalType signal;
    std::function<void(const std::string&)> debugOutput;
};

void CloseAtExit();

// Created on first use and never destroyed, so that code running during
// static destruction can still log; the file is closed at exit.
State& TheState()
{
    // The language runs this initialiser once even when several threads arrive together, so the
    // exit handler is registered a single time.
    static State* const state = [] {
        auto* s = new State;
        std::atexit(CloseAtExit);
        return s;
    }();
    return *state;
}

void CloseAtExit() { CloseLogFile(); }

// Errors handled below the log (platform and the core libraries) reach it here.
void LogHandled(Zel::LogLevel level, const std::string& text)
{
    // The text goes in as an argument of "%s", not as the format, so a percent sign inside it is
    // printed as it stands. Levels other than error are logged as warnings.
    LogMessage(level == Zel::LogLevel::error ? Error : Warning, "%s", text.c_str());
}

// The initialiser exists for its side effect: it registers LogHandled during static
// initialisation, and the comma operator then yields the constant's value.
[[maybe_unused]] const bool kHandledErrorsLogged = (Zel::SetErrorSink(&LogHandled), true);

template <typename T>
T Get(T State::*member)
{
    // The member is copied while the lock is held, so the caller gets a consistent value, even for
    // strings, that later changes do not touch.
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    return s.*member;
}

// Replaces a value and returns the previous one.
template <typename T>
T Exchange(T State::*member, T value)
{
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    std::swap(s.*member, value);
    return value;
}

// Folds any value outside 0-3, negative ones included, into Debug, so the switches below need no
// further case for odd numbers.
eSeverity Canonical(eSeverity severity) { return severity >= Info && severity <= Fatal ? severity : Debug; }

// Level 0 passes nothing, 1 passes Error and Fatal, 2 adds Info and Warning, 3 and above add
// Debug. A negative level behaves like 1, because only the exact value 0 is turned away first.
bool PassesLevel(int32_t level, eSeverity severity)
{
    if (level == 0)
        return false;
    switch (Canonical(severity)) {
    case Error:
    case Fatal: return true;
    case Info:
    case Warning: return level >= 2;
    default: return level >= 3;
    }
}

CZELTime Now(bool localTime)
{
    CZELTime now;
    if (localTime)
        now.SetCurrentLocalTime();
    else
        now.SetCurrentTime();
    return now;
}

// "dd/mm/yyyy hh:mm:ss[.f]" with the date of the time as it is shown.
std::string DateAndTime(const CZELTime& time, int32_t decimals)
{
    // Rounding comes before both parts are formatted, so date and time agree: where rounding
    // carries 23:59:59.97 over midnight, the date must move to the next day as well.
    const CZELTime shown = time.RoundedToDecimals(decimals);
    return shown.Format("%d/%m/%Y") + " " + shown.FormatTimeOfDay(decimals, ':');
}

// The file name of a path without its last extension; both separators count.
std::string NameWithoutExtension(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    // A leading dot is part of the name, so ".profile" stays whole, while "a.tar.gz" becomes
    // "a.tar".
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

// Cuts a text into its non-empty pieces. "a||b|" gives "a" and "b"; an empty text gives no pieces,
// and so no output lines.
std::vector<std::string> Pieces(const std::string& text, bool split)
{
    std::string separator;
    // One separator serves the whole text. If a broken bar occurs anywhere, "|" is ordinary text:
    // "a¦b|c" gives "a" and "b|c". Without splitting the separator stays empty and the text is one
    // piece.
    if (split)
        separator = text.find(kBrokenBar) != std::string::npos ? kBrokenBar : "|";
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = separator.empty() ? std::string::npos : text.find(separator, start);
        std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!piece.empty())
            pieces.push_back(std::move(piece));
        if (end == std::string::npos)
            return pieces;
        start = end + separator.size();
    }
}

// Sets output switch 1 and a level of at least 1 for one call, then
// restores both.
class FileOutputScope {
public:
    // The lock is taken before the values are saved and is held for the life of the object, so no
    // other thread sees or overwrites the temporary settings.
    FileOutputScope() : m_state(TheState()), m_lock(m_state.mutex)
    {
        m_outputs = m_state.outputs;
        m_level = m_state.level;
        m_state.outputs |= kOutputFile;
        // The raised level is there for SetLogFile, which opens no file at level 0. WriteMessage
        // does not look at the level.
        if (m_state.level < 1)
            m_state.level = 1;
    }
    ~FileOutputScope()
    {
        // Runs before the lock member is released, also when an exception leaves the scope, for
        // example from DefaultLogPath.
        m_state.outputs = m_outputs;
        m_state.level = m_level;
    }

private:
    State& m_state;
    // Must stay declared after m_state: members are initialised in declaration order, and the lock
    // needs the state's mutex.
    std::lock_guard<std::recursive_mutex> m_lock;
    uint32_t m_outputs = 0;
    int32_t m_level = 0;
};

void OpenDefaultFileIfNone()
{
    State& s = TheState();
    if (!s.file.IsOpen()) {
        const std::string path = DefaultLogPath();
        // Opens only while the file switch is on and the level is not 0, which FileOutputScope
        // sees to. Without append, an existing default log is overwritten.
        SetLogFile(path.c_str(), false);
    }
}

std::string FormatWide(const char16_t* format, va_list args) { return Ucs2ToUtf8(FormatWStringV(format, args)); }

std::string Utf8OrEmpty(const char16_t* text) { return text ? Ucs2ToUtf8(std::u16string(text)) : std::string(); }

}  // namespace

// --- Severities ----------------------------------------------------------------

const char* SeverityTag(eSeverity severity)
{
    // The tags are all nine characters wide, so the message texts line up in the file.
    switch (Canonical(severity)) {
    case Info: return "INFO   : ";
    case Warning: return "WARNING: ";
    case Error: return "ERROR  : ";
    case Fatal: return "FATAL  : ";
    default: return "DEBUG  : ";
    }
}

const char* SeverityCaption(eSeverity severity)
{
    switch (Canonical(severity)) {
    case Info: return "Info";
    case Warning: return "Warning";
    case Error: return "Error";
    case Fatal: return "Fatal";
    default: return "Debug";
    }
}

unsigned SeverityIcon(eSeverity severity)
{
    switch (Canonical(severity)) {
    case Warning: return Zel::MB_ICONWARNING;
    case Error:
    case Fatal: return Zel::MB_ICONERROR;
    default: return Zel::MB_ICONINFORMATION;
    }
}

LogSignalType& LogSignal() { return TheState().signal; }

boost::signals2::connection ConnectToLog(const LogSlot& slot) { return TheState().signal.connect(slot); }

// --- Log file --------------------------------------------------------------------

LogFileStream::~LogFileStream() { Close(); }

void LogFileStream::Open(const std::string& path, bool append)
{
    // An open file is kept, so a caller that wants another one has to call Close first, as
    // SetLogFile does.
    if (m_file)
        return;
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // A path such as "logs/" ends in a separator and names no file; an empty path stops here too.
    if (name.empty())
        return;
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    if (!folder.empty()) {
        std::error_code error;
        // create_directories returns false when it created nothing, so the folder is tested again:
        // it may have appeared in the meantime, and only a folder that is still absent ends the
        // attempt.
        if (!std::filesystem::is_directory(folder, error) && !std::filesystem::create_directories(folder, error) &&
            !std::filesystem::is_directory(folder, error))
            return;
    }
    // Never onto a template in use, whatever the log's path leads to.
    if (const std::string refusal = Zel::WriteRefusal(path); !refusal.empty()) {
        std::fprintf(stderr, "The log file is not opened: %s\n", refusal.c_str());
        return;
    }
    m_file = std::fopen(path.c_str(), append ? "a" : "w");
    if (!m_file)
        return;
    const CZELTime now = Now(m_localTime);
    const std::string stamp = DateAndTime(now, 0) + (m_localTime ? " LTZ" : " UTC");
    // Goes through Write, so it needs m_file to be set already. The flush after it puts the banner
    // in the file before any message arrives.
    Write("\n" + kRuler + "\n===================== Logging Started " + stamp + " ==================\n\n");
    Flush();
}

void LogFileStream::Close()
{
    if (!m_file)
        return;
    const std::string stamp = DateAndTime(Now(m_localTime), 0);
    Write("\n===================== Logging Stopped " + stamp + " ======================\n" + kRuler + "\n\n");
    std::fclose(m_file);
    m_file = nullptr;
}

void LogFileStream::Write(const std::string& text)
{
    // Does nothing while no file is open, so a subscriber that closes the log in the middle of a
    // message does no harm to the lines that follow.
    if (m_file)
        std::fwrite(text.data(), 1, text.size(), m_file);
}

void LogFileStream::Flush()
{
    if (m_file)
        std::fflush(m_file);
}

// --- Configuration ---------------------------------------------------------------

void Init(int32_t level, uint32_t outputSwitches, int32_t defaultMessageFlags, const char* path, bool append,
          int32_t timestampDecimals, bool localTime, bool splitLines)
{
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    // Level and switches must be stored before SetLogFile runs below, because it reads them to
    // decide whether to open the file.
    s.level = level;
    s.outputs = outputSwitches;
    s.defaultFlags = defaultMessageFlags;
    // Zero keeps the current number of decimals; SetTimeDecimals can set zero explicitly.
    if (timestampDecimals != 0)
        s.decimals = timestampDecimals;
    s.localTime = localTime;
    // Set before the file is opened, so the start banner already shows the chosen time zone.
    s.file.SetLocalTime(localTime);
    s.split = splitLines;
    SetLogFile(path, append);
}

void Init(int32_t level, uint32_t outputSwitches, int32_t defaultMessageFlags, const char16_t* path, bool append,
          int32_t timestampDecimals, bool localTime, bool splitLines)
{
    const std::string narrow = Utf8OrEmpty(path);
    // A null path is passed on as null, not as the empty string made from it: null keeps the
    // stored path, while an empty string would replace it.
    Init(level, outputSwitches, defaultMessageFlags, path ? narrow.c_str() : nullptr, append, timestampDecimals,
         localTime, splitLines);
}

void SetLogFile(const char* path, bool append)
{
    if (!path)
        return;
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    s.path = path;
    // With the file output off or at level 0 only the path is stored. Turning the switch on later
    // opens nothing by itself; SetLogFile or SetInteractive has to be called for that.
    if (s.level != 0 && (s.outputs & kOutputFile)) {
        s.file.Close();
        s.file.Open(s.path, append);
    }
    // The first path supplies the name shown in message box captions, unless one was set:
    // "logs/plan.log" gives "plan". Later paths leave it alone.
    if (s.applicationName.empty())
        s.applicationName = NameWithoutExtension(s.path);
}

void SetLogFile(const char16_t* path, bool append)
{
    if (!path)
        return;
    SetLogFile(Utf8OrEmpty(path).c_str(), append);
}

void CloseLogFile()
{
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    s.file.Close();
}

void SetApplicationName(const char* name)
{
    if (!name)
        return;
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    s.applicationName = name;
}

void SetApplicationName(const char16_t* name)
{
    if (!name)
        return;
    SetApplicationName(Utf8OrEmpty(name).c_str());
}

void EnableMessageBoxes(bool enable)
{
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    if (enable)
        s.outputs |= kOutputMessageBox;
    else
        s.outputs &= ~kOutputMessageBox;
}

bool MessageBoxesEnabled()
{
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    return (s.outputs & kOutputMessageBox) != 0;
}

void SetInteractive(bool interactive, bool openFile)
{
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    // Interactive mode only adds message boxes and leaves the file output as it was. The other
    // mode swaps boxes for the file output.
    if (interactive) {
        s.outputs |= kOutputMessageBox;
        return;
    }
    s.outputs &= ~kOutputMessageBox;
    s.outputs |= kOutputFile;
    // Reopens the stored path in append mode, so earlier content stays. An open file or an empty
    // path is left alone.
    if (openFile && !s.file.IsOpen() && !s.path.empty()) {
        // At level 0 the opened file would receive no levelled messages; level 1 lets errors
        // through. Unlike in FileOutputScope, this change lasts.
        if (s.level == 0)
            s.level = 1;
        s.file.Open(s.path, true);
    }
}

int32_t SetOutputSwitches(int32_t switches)
{
    // Only the bits change. An open file stays open when its switch goes off, and WriteMessage
    // then passes it by.
    return static_cast<int32_t>(Exchange(&State::outputs, static_cast<uint32_t>(switches)));
}

int32_t SetLevel(int32_t level) { return Exchange(&State::level, level); }

int32_t SetDefaultMessageFlags(int32_t flags) { return Exchange(&State::defaultFlags, flags); }

int32_t SetTimeDecimals(int32_t decimals) { return Exchange(&State::decimals, decimals); }

int32_t EnableTimestamps(bool enable)
{
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    const int32_t previous = s.decimals;
    // Switching off overwrites the count, so 3 decimals, off and on again, gives 0. To get the 3
    // back, hand the returned value to SetTimeDecimals.
    if (!enable)
        s.decimals = -1;
    else if (s.decimals < 0)
        s.decimals = 0;
    return previous;
}

bool IsLogged(eSeverity severity) { return PassesLevel(Get(&State::level), severity); }

int32_t Level() { return Get(&State::level); }

int32_t OutputSwitches() { return static_cast<int32_t>(Get(&State::outputs)); }

int32_t DefaultMessageFlags() { return Get(&State::defaultFlags); }

int32_t TimeDecimals() { return Get(&State::decimals); }

std::string ApplicationName() { return Get(&State::applicationName); }

std::string LogFilePath() { return Get(&State::path); }

bool IsLogFileOpen()
{
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    return s.file.IsOpen();
}

std::function<void(const std::string&)> SetDebugOutput(std::function<void(const std::string&)> sink)
{
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    // An empty function turns the debug output off, since WriteMessage tests the sink before
    // calling it.
    std::swap(s.debugOutput, sink);
    return sink;
}

// --- Logging ---------------------------------------------------------------------

void WriteMessage(int32_t flags, eSeverity severity, const std::string& text)
{
    State& s = TheState();
    std::unique_lock lock(s.mutex);

    // 1. The message box, whole and unsplit, shown without holding the lock.
    if ((flags & kMessageBox) && (s.outputs & kOutputMessageBox)) {
        // The caption is built before the lock is released, because it reads the shared
        // application name.
        std::string caption = s.applicationName;
        if (!caption.empty())
            caption += " : ";
        caption += SeverityCaption(severity);
        lock.unlock();
        Zel::ShowMessage(text, caption, Zel::MB_OK | SeverityIcon(severity));
        // Other threads may have changed the settings while the box was open, so the outputs are
        // worked out only after the lock is held again.
        lock.lock();
    }

    // 2. Which outputs are on.
    const bool fileOn = !(flags & kNoFile) && (s.outputs & kOutputFile) && s.file.IsOpen();
    const bool signalOn = !(flags & kNoSignal) && (s.outputs & kOutputSignal);
    const bool consoleOn = (flags & kConsole) && (s.outputs & kOutputConsole);
    const bool debugOn = !(flags & kNoDebugOutput) && s.debugOutput;

    // 3. The timestamp.
    CZELTime time;
    std::string prefix;
    // Taken once, so all lines of a message carry the same time. When it is skipped, subscribers
    // receive the default-constructed time and the prefix stays empty.
    if ((fileOn || signalOn) && s.decimals >= 0) {
        time = Now(s.localTime);
        prefix = FormatString("%s -> ", DateAndTime(time, s.decimals).c_str());
    }

    // 4 and 5. One line per piece.
    const char* tag = SeverityTag(severity);
    bool first = true;
    for (const std::string& piece : Pieces(text, s.split)) {
        const std::string line = tag + piece + "\n";
        if (consoleOn) {
            std::fwrite(line.data(), 1, line.size(), stdout);
            std::fflush(stdout);
        }
        // Runs before the file write: if the subscriber logs a message itself, that message
        // reaches the file ahead of this piece.
        if (signalOn)
            s.signal(time, severity, piece);
        if (debugOn)
            s.debugOutput(line);
        if (fileOn) {
            // Later lines get blanks in place of the timestamp. With 0 decimals the prefix is 19
            // characters plus " -> ", so 23 blanks follow. Without a timestamp the first line
            // starts with one space and later ones with two, which still marks them as
            // continuations.
            const std::string lead = first ? prefix : std::string(std::max<std::size_t>(prefix.size(), 1), ' ');
            s.file.Write(lead + " " + line);
            first = false;
        }
    }

    // 6. Flush once per message.
    if (fileOn)
        s.file.Flush();
}

void WriteMessage(int32_t flags, eSeverity severity, const std::u16string& text)
{
    WriteMessage(flags, severity, Ucs2ToUtf8(text));
}

namespace {

std::string Formatted(const char* format, va_list args) { return FormatStringV(format, args); }

std::string Formatted(const char16_t* format, va_list args) { return FormatWide(format, args); }

// The level rule first: a message that does not pass is not formatted.
// No flags: the default message flags.
template <typename Char>
void LogV(std::optional<int32_t> flags, eSeverity severity, const Char* format, va_list args)
{
    // Checked before formatting, so a rejected message costs no formatting and its arguments are
    // not read.
    if (!IsLogged(severity) || !format)
        return;
    const std::string text = Formatted(format, args);
    // The optional keeps "no flags given" apart from an explicit 0: LogMessage takes the default
    // flags, while LogFormat with 0 uses none of them.
    WriteMessage(flags ? *flags : DefaultMessageFlags(), severity, text);
}

template <typename Char>
void LogToFileV(eSeverity severity, const Char* format, va_list args)
{
    if (!format)
        return;
    // Must come before the file is opened and live until the message is written, since both steps
    // depend on the switches it sets.
    FileOutputScope scope;
    OpenDefaultFileIfNone();
    // Flags 0 request neither message box nor console. The signal and the debug output still
    // receive the message if they are on.
    WriteMessage(0, severity, Formatted(format, args));
}

}  // namespace

void LogMessage(eSeverity severity, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    LogV(std::nullopt, severity, format, args);
    va_end(args);
}

void LogMessage(eSeverity severity, const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    LogV(std::nullopt, severity, format, args);
    va_end(args);
}

void LogFormat(int32_t messageFlags, eSeverity severity, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    LogV(messageFlags, severity, format, args);
    va_end(args);
}

void LogFormat(int32_t messageFlags, eSeverity severity, const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    LogV(messageFlags, severity, format, args);
    va_end(args);
}

void LogToFile(eSeverity severity, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    LogToFileV(severity, format, args);
    va_end(args);
}

void LogToFile(eSeverity severity, const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    LogToFileV(severity, format, args);
    va_end(args);
}

std::string DefaultLogPath()
{
    const std::string program = Zel::ExecutablePath();
    if (program.empty())
        throw std::runtime_error("boost::dll::program_location() failed");
    // The last resort is a relative folder, so the log then lands below the current working
    // directory.
    std::string folder = "Logs";
    const char* localAppData = std::getenv("LOCALAPPDATA");
    // A variable that is set but empty counts as missing; otherwise the path would begin at the
    // root.
    if (localAppData && *localAppData) {
        folder = std::string(localAppData) + "/" + Zel::kMakerFolder + "/Logs";
    } else {
        const std::string state = Zel::StateHome();
        if (!state.empty())
            folder = state + "/" + Zel::kMakerFolder + "/Logs";
    }
    // Joined with "/", the one separator LogFileStream::Open looks for when it splits off the
    // folder to create. A program "/opt/tool/plan.exe" gives "plan.log".
    return folder + "/" + NameWithoutExtension(program) + ".log";
}

}  // namespace ZLog
