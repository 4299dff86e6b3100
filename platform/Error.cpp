/*
 * Reduces exceptions of different classes to one code, file and text, so that an exception can be
 * passed on with context or logged in a uniform way. Classification tries the known classes by
 * dynamic_cast and falls back to unknown and an empty file name, which the rethrow treats as gaps
 * for its caller to fill. Handled errors go to a process-wide sink held in an atomic pointer.
 */
#include "platform/Error.h"

#include "platform/FileException.h"

#include <atomic>
#include <cstdio>

namespace Zel {

namespace {

std::atomic<ErrorSink> g_sink{nullptr};

}  // namespace

const char* ErrorCodeName(ErrorCode code)
{
    switch (code) {
    case ErrorCode::unknown: return "unknown";
    case ErrorCode::io: return "io";
    case ErrorCode::not_found: return "not found";
    case ErrorCode::access_denied: return "access denied";
    case ErrorCode::format: return "format";
    case ErrorCode::unsupported: return "unsupported";
    case ErrorCode::invalid_argument: return "invalid argument";
    }
    // Reached only for a value that matches no enumerator, such as a cast integer.
    return "unknown";
}

Error::Error(ErrorCode code, std::string file, const std::string& text)
    : std::runtime_error(text), m_code(code), m_file(std::move(file))
{
}

ErrorCode CodeOf(const std::exception& e)
{
    if (const auto* error = dynamic_cast<const Error*>(&e))
        return error->Code();
    if (const auto* file = dynamic_cast<const FileException*>(&e)) {
        switch (file->GetCause()) {
        case FileException::fileNotFound:
        case FileException::badPath: return ErrorCode::not_found;
        case FileException::accessDenied: return ErrorCode::access_denied;
        case FileException::invalidFile:
        // A file that ends too early counts as malformed content, not as a failed read.
        case FileException::endOfFile: return ErrorCode::format;
        case FileException::badSeek:
        case FileException::hardIO:
        case FileException::diskFull: return ErrorCode::io;
        case FileException::none:
        // These causes say nothing specific, so they leave the switch and end as unknown, which
        // lets ThrowWithContext use its caller's code.
        case FileException::genericException: break;
        }
    }
    return ErrorCode::unknown;
}

std::string FileOf(const std::exception& e)
{
    if (const auto* error = dynamic_cast<const Error*>(&e))
        return error->FilePath();
    if (const auto* file = dynamic_cast<const FileException*>(&e))
        return file->GetFileName();
    return {};
}

void ThrowWithContext(const std::exception& e, const std::string& context, ErrorCode code, const std::string& file)
{
    const std::string text = context.empty() ? std::string(e.what()) : context + ": " + e.what();
    const ErrorCode own = CodeOf(e);
    const std::string ownFile = FileOf(e);
    // Code and file fall back separately: an exception with code io but no file keeps io and takes
    // the caller's file.
    throw Error(own == ErrorCode::unknown ? code : own, ownFile.empty() ? file : ownFile, text);
}

ErrorSink SetErrorSink(ErrorSink sink) { return g_sink.exchange(sink); }

void LogHandledError(LogLevel level, const std::string& text)
{
    // The pointer is loaded once, so the test and the call use the same sink even if SetErrorSink
    // swaps it in between.
    if (const ErrorSink sink = g_sink.load())
        sink(level, text);
    else
        std::fprintf(stderr, "%s: %s\n", level == LogLevel::error ? "ERROR" : "WARNING", text.c_str());
}

void LogHandledError(LogLevel level, const std::string& context, const std::exception& e)
{
    LogHandledError(level, context + ": " + e.what());
}

}  // namespace Zel
