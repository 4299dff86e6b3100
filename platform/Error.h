#pragma once
// Zel::Error: the program's error family. An error carries a code (the kind of
// failure), the file it concerns (empty when none) and its text; what() is the
// text, which names the file itself where there is one. CodeOf and FileOf read
// the code and file of any exception, a Zel::FileException's from its cause and
// path, so that every handler sees the same three things.
//
// An error handled where it is caught (not passed on) leaves its reason in the
// log through LogHandledError. The log installs itself as the sink; until it
// does, the text goes to stderr.
#include <exception>
#include <stdexcept>
#include <string>

namespace Zel {

enum class ErrorCode : int {
    unknown = 0,
    io,             // reading or writing failed
    not_found,      // a file or item is missing
    access_denied,  // no rights
    format,         // the content is malformed or damaged
    unsupported,    // well formed, but not something this program handles
    invalid_argument,
};

// "unknown", "io", "not found", ...
const char* ErrorCodeName(ErrorCode code);

class Error : public std::runtime_error {
public:
    Error(ErrorCode code, std::string file, const std::string& text);

    ErrorCode Code() const { return m_code; }
    const std::string& FilePath() const { return m_file; }

private:
    ErrorCode m_code;
    std::string m_file;
};

// The code of any exception: an Error's own, a FileException's from its cause, unknown for the rest.
ErrorCode CodeOf(const std::exception& e);
// The file of any exception: an Error's or a FileException's, empty for the rest.
std::string FileOf(const std::exception& e);

// Passes `e` on with context: an Error with the code and file of `e` (`code` and `file`
// where `e` has none) and the text "<context>: <what e said>".
[[noreturn]] void ThrowWithContext(const std::exception& e, const std::string& context,
                                   ErrorCode code = ErrorCode::unknown, const std::string& file = {});

// The sink of handled errors' reasons; returns the previous one. A null sink writes to stderr.
enum class LogLevel : int { warning = 1, error = 2 };
using ErrorSink = void (*)(LogLevel level, const std::string& text);
ErrorSink SetErrorSink(ErrorSink sink);
void LogHandledError(LogLevel level, const std::string& text);
// "<context>: <what e said>" to the sink.
void LogHandledError(LogLevel level, const std::string& context, const std::exception& e);

}  // namespace Zel
