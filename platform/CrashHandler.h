#pragma once
// The crash handler: on SIGSEGV, SIGBUS, SIGFPE, SIGILL or SIGABRT (and on
// an uncaught C++ exception, through std::terminate) it writes, once per
// process, a plain-text crash log into the crash folder, then lets the signal
// take its default action, so the process ends with that signal's status
// (and the kernel writes a core dump where that is enabled).
//
// The log is written from the signal handler, on an alternate signal stack
// (so a stack overflow is reported too), with async-signal-safe calls only:
// everything that needs the C library's heap or locale is prepared when the
// handler is installed.
#include <cstdint>
#include <string>

class CCrashHandler {
public:
    // Installs the handlers and the terminate handler, prepares the crash
    // folder's path and an alternate signal stack for the calling thread.
    // Returns false when a handler could not be installed.
    static bool Install();
    // The name the handler gives itself in the log.
    static constexpr const char* kHandlerName = "CCrashHandler::Handle";
};

// "$XDG_STATE_HOME/ZEL/CrashDumps/<program file name>", created when asked.
std::string GetCrashDumpFolder(bool create);

// The text of a Windows exception code ("an Access Violation", ...; "an
// Unknown exception type" for others).
const char* GetExceptionText(uint32_t code);
// The Windows exception code that matches a signal and its si_code.
uint32_t ExceptionCodeOfSignal(int signal, int code, bool stackOverflow);
// The code reported for an uncaught C++ exception.
inline constexpr uint32_t kCppExceptionCode = 0xE06D7363;
