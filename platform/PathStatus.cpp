/*
 * Answers questions about paths by asking the system, or by cutting the text at its last '/'
 * without touching the file system. Failures come back as a kind, a -1 or a false with a reason
 * text. The open check works on the descriptor and not on the name, so the file examined is the
 * one the caller then reads.
 */
#include "platform/PathStatus.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace Zel {

PathStatus StatPath(const std::string& path)
{
    PathStatus out;
    if (path.empty())
        return out;
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    // The type is judged before ec, because the library may fill ec for a missing path too.
    switch (status.type()) {
    case std::filesystem::file_type::not_found: return out;
    case std::filesystem::file_type::regular: out.kind = PathKind::file; return out;
    case std::filesystem::file_type::directory: out.kind = PathKind::directory; return out;
    default: break;
    }
    if (ec) {
        out.kind = PathKind::unreadable;
        out.reason = ec.message();
    } else {
        out.kind = PathKind::other;
    }
    return out;
}

int OpenRegularFileForReading(const std::string& path, std::string& problem)
{
    int fd;
    do {
        // O_NOCTTY keeps a terminal opened by this path from becoming the controlling terminal.
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        problem = std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        problem = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file (a pipe, a device or a socket)";
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    // Only the open had to be non-blocking; the other status flags are kept.
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

bool IsRegularFileToRead(const std::string& path, std::string* problem)
{
    std::string reason;
    const int fd = OpenRegularFileForReading(path, reason);
    if (fd < 0) {
        if (problem)
            *problem = reason;
        return false;
    }
    ::close(fd);
    return true;
}

std::string FolderOfPath(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOfPath(const std::string& path)
{
    const auto slash = path.rfind('/');
    // A path ending in '/' has an empty name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string PathProblemText(const std::string& what, const std::string& path, const std::string& reason)
{
    return "The " + what + " \"" + path + "\" cannot be read: " + reason + ".";
}

}  // namespace Zel
