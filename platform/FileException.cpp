/*
 * Sorts errno values into a few causes and throws them with a message of operation, path and
 * system text.
 */
#include "platform/FileException.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace Zel {

FileException::Cause FileException::CauseOf(int err)
{
    switch (err) {
    case ENOENT: return FileException::fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return FileException::badPath;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return FileException::accessDenied;
    case EBADF: return FileException::invalidFile;
    // Seek reports a target before the start as EINVAL, hence badSeek; Open, which means something
    // else by EINVAL, builds its exception itself.
    case EINVAL:
    case ESPIPE: return FileException::badSeek;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return FileException::diskFull;
    case EIO: return FileException::hardIO;
    default: return FileException::genericException;
    }
}

FileException::FileException(Cause cause, int osError, std::string path, const std::string& what)
    : std::runtime_error(what), m_cause(cause), m_osError(osError), m_path(std::move(path))
{
}

// `err` is a copy taken by the caller, so building the message cannot disturb it.
void FileException::ThrowOsError(int err, const std::string& path, const char* operation)
{
    std::string what = std::string(operation) + " failed for \"" + path + "\": " + std::strerror(err);
    throw FileException(CauseOf(err), err, path, what);
}

}  // namespace Zel
