#pragma once
// ZLog: the process-wide diagnostic log. One message can go to a message box
// (through Zel::ShowMessage), the console (standard output), the debug output,
// a log file with timestamps, and a signal. A level decides which severities
// pass, output switches which outputs are on, and per-message flags let a
// caller ask for a message box or keep a message from single outputs.
//
// All state is process-wide and guarded by one recursive lock, so any thread
// may log; signal subscribers run on the logging thread inside the writer
// (they may log themselves). A message box is shown outside the lock.
// Text is UTF-8; "|" or U+00A6 (broken bar) cut a message into lines.
#include "foundation/text/ZelTime.h"

#include <boost/signals2/signal.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace ZLog {

// Values above 3 count as Debug everywhere.
enum eSeverity : int32_t { Info = 0, Warning = 1, Error = 2, Fatal = 3, Debug = 4 };

// Output switches.
inline constexpr uint32_t kOutputFile = 1;
inline constexpr uint32_t kOutputMessageBox = 2;
inline constexpr uint32_t kOutputConsole = 4;
inline constexpr uint32_t kOutputSignal = 8;

// Message flags.
inline constexpr int32_t kMessageBox = 1;     // show a message box (with output switch 2)
inline constexpr int32_t kConsole = 2;        // write to the console (with output switch 4)
inline constexpr int32_t kNoFile = 4;         // not to the log file
inline constexpr int32_t kNoDebugOutput = 8;  // not to the debug output
inline constexpr int32_t kNoSignal = 16;      // do not emit the signal

// "INFO   : ", "WARNING: ", "ERROR  : ", "FATAL  : ", "DEBUG  : ".
const char* SeverityTag(eSeverity severity);
// "Info", "Warning", "Error", "Fatal", "Debug".
const char* SeverityCaption(eSeverity severity);
// MB_ICONINFORMATION, MB_ICONWARNING or MB_ICONERROR.
unsigned SeverityIcon(eSeverity severity);

// Emitted once per written line: the timestamp (invalid when none was
// taken), the severity and the line without tag or newline.
using LogSignalType = boost::signals2::signal<void(const CZELTime&, eSeverity, const std::string&)>;
using LogSlot = std::function<void(const CZELTime&, eSeverity, const std::string&)>;
LogSignalType& LogSignal();
// LogSignal().connect(slot), compiled once here (g++ 12 warns falsely on
// every instantiation of the connect).
boost::signals2::connection ConnectToLog(const LogSlot& slot);

// The log file: a start banner when opened, a stop banner when closed.
class LogFileStream {
public:
    LogFileStream() = default;
    ~LogFileStream();
    LogFileStream(const LogFileStream&) = delete;
    LogFileStream& operator=(const LogFileStream&) = delete;

    // Nothing when a file is open or the path names no file; creates missing
    // folders. A failed open leaves the stream closed and silent.
    void Open(const std::string& path, bool append);
    void Close();
    bool IsOpen() const { return m_file != nullptr; }
    void Write(const std::string& text);
    void Flush();
    void SetLocalTime(bool localTime) { m_localTime = localTime; }

private:
    std::FILE* m_file = nullptr;
    bool m_localTime = true;
};

// --- Configuration ---
void Init(int32_t level, uint32_t outputSwitches, int32_t defaultMessageFlags, const char* path, bool append,
          int32_t timestampDecimals, bool localTime, bool splitLines);
void Init(int32_t level, uint32_t outputSwitches, int32_t defaultMessageFlags, const char16_t* path, bool append,
          int32_t timestampDecimals, bool localTime, bool splitLines);
// A null path keeps the stored path.
inline void Init(int32_t level, uint32_t outputSwitches, int32_t defaultMessageFlags, std::nullptr_t, bool append,
                 int32_t timestampDecimals, bool localTime, bool splitLines)
{
    Init(level, outputSwitches, defaultMessageFlags, static_cast<const char*>(nullptr), append, timestampDecimals,
         localTime, splitLines);
}
// A null path does nothing.
void SetLogFile(const char* path, bool append);
void SetLogFile(const char16_t* path, bool append);
// Closes the log file (writing the stop banner), as at process exit.
void CloseLogFile();
// A null name does nothing.
void SetApplicationName(const char* name);
void SetApplicationName(const char16_t* name);
void EnableMessageBoxes(bool enable);
bool MessageBoxesEnabled();
void SetInteractive(bool interactive, bool openFile);
// Each replaces the value and returns the previous one.
int32_t SetOutputSwitches(int32_t switches);
int32_t SetLevel(int32_t level);
int32_t SetDefaultMessageFlags(int32_t flags);
int32_t SetTimeDecimals(int32_t decimals);
// false: decimals -1 (no timestamp); true: a negative value becomes 0.
// Returns the previous decimals.
int32_t EnableTimestamps(bool enable);
bool IsLogged(eSeverity severity);

// Current configuration.
int32_t Level();
int32_t OutputSwitches();
int32_t DefaultMessageFlags();
int32_t TimeDecimals();
std::string ApplicationName();
std::string LogFilePath();
bool IsLogFileOpen();

// The debug output (stand-in for the debugger's): no sink by default.
// Returns the previous sink.
std::function<void(const std::string&)> SetDebugOutput(std::function<void(const std::string&)> sink);

// --- Logging (a message that fails the level rule is not formatted) ---
void LogMessage(eSeverity severity, const char* format, ...) __attribute__((format(printf, 2, 3)));
void LogMessage(eSeverity severity, const char16_t* format, ...);
void LogFormat(int32_t messageFlags, eSeverity severity, const char* format, ...) __attribute__((format(printf, 3, 4)));
void LogFormat(int32_t messageFlags, eSeverity severity, const char16_t* format, ...);
// Writes to the log file whatever the level and switches (opening the
// default log file when none is open); no message box, no console.
void LogToFile(eSeverity severity, const char* format, ...) __attribute__((format(printf, 2, 3)));
void LogToFile(eSeverity severity, const char16_t* format, ...);
// The writer; applies no level rule.
void WriteMessage(int32_t messageFlags, eSeverity severity, const std::string& text);
void WriteMessage(int32_t messageFlags, eSeverity severity, const std::u16string& text);

// $LOCALAPPDATA/ZEL/Logs, else the state folder's ZEL/Logs, else "Logs",
// joined with the program's name and ".log". Throws std::runtime_error when
// the program's location is unknown.
std::string DefaultLogPath();

}  // namespace ZLog
