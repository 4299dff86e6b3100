#pragma once
// The exception of every failure of a file, with its cause, the OS error and the path.
#include <stdexcept>
#include <string>

namespace Zel {

class FileException : public std::runtime_error {
public:
    enum Cause {
        none = 0,
        genericException,
        fileNotFound,
        badPath,
        accessDenied,
        invalidFile,
        badSeek,
        hardIO,
        diskFull,
        endOfFile,
    };

    FileException(Cause cause, int osError, std::string path, const std::string& what);

    Cause GetCause() const { return m_cause; }
    int GetOsError() const { return m_osError; }
    const std::string& GetFileName() const { return m_path; }

    // The cause that fits errno value `err`.
    static Cause CauseOf(int err);
    // Raises the exception that fits errno value `err`.
    [[noreturn]] static void ThrowOsError(int err, const std::string& path, const char* operation);

private:
    Cause m_cause;
    int m_osError;
    std::string m_path;
};

}  // namespace Zel
