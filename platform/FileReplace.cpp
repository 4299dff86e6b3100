#include "platform/FileReplace.h"
#include "platform/FileLock.h"
#include "platform/PathStatus.h"
#include "platform/WriteGuard.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace Zel {

std::function<int(std::string_view step)> g_fileReplaceFault;

namespace {

constexpr const char* kTemporaryMark = ".tmp-";
constexpr std::size_t kUniqueLength = 6;  // the XXXXXX of mkstemp
constexpr int kCreateAttempts = 100;

int Fault(std::string_view step) { return g_fileReplaceFault ? g_fileReplaceFault(step) : 0; }

// Runs a system call that reports failure with -1 and errno, retrying on EINTR;
// returns 0 or the errno value. A fault set for `step` replaces the call.
template <typename Call>
int Step(std::string_view step, Call call)
{
    if (const int err = Fault(step))
        return err;
    int rc;
    do {
        rc = call();
    } while (rc != 0 && errno == EINTR);
    return rc == 0 ? 0 : errno;
}

bool IsTemporaryName(const std::string& entry, const std::string& prefix)
{
    if (entry.size() != prefix.size() + kUniqueLength || entry.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < entry.size(); ++i) {
        const char c = entry[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// `path` with a symbolic link in its last part followed to the file it leads
// to (also one that does not exist yet), so that a save replaces the file and
// keeps the link. Other paths are kept as given.
std::string ResolveLinks(const std::string& path)
{
    std::string current = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        if (char* real = ::realpath(current.c_str(), nullptr)) {
            std::string resolved = real;
            std::free(real);
            return resolved;
        }
        // A link to a file not made yet: follow it by hand.
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(current.c_str(), link.data(), link.size());
        if (n <= 0)
            return current;
        link.resize(static_cast<std::size_t>(n));
        current = link.front() == '/' ? link : FolderOfPath(current) + "/" + link;
    }
    return current;
}

// "<target>.tmp-", with the name cut so that the temporary name fits the folder's limit.
std::string TemporaryPrefix(const std::string& target)
{
    const std::string folder = FolderOfPath(target);
    const std::size_t limit = NameLimitOf(folder);
    const std::string name =
        FittedName("", NameOfPath(target), kTemporaryMark, limit > kUniqueLength ? limit - kUniqueLength : limit);
    return target.find('/') == std::string::npos ? name : (folder == "/" ? "/" : folder + "/") + name;
}

// A step that fails because of the folder (no right to add a file, a read-only
// or full file system, a name too long) is said of the folder.
[[noreturn]] void FolderFailure(int err, const std::string& target, const char* step)
{
    if (err == EACCES || err == EPERM || err == EROFS || err == ENOSPC || err == EDQUOT || err == ENAMETOOLONG) {
        const std::string folder = FolderOfPath(target);
        throw FileException(FileException::CauseOf(err), err, target,
                            std::string(step) + " failed for \"" + target + "\": the folder \"" + folder +
                                "\" takes no new file: " + std::strerror(err));
    }
    FileException::ThrowOsError(err, target, step);
}

// The process's umask, read without changing it where the system tells it.
mode_t CurrentUmask()
{
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[128];
        while (std::fgets(line, sizeof line, status)) {
            if (std::strncmp(line, "Umask:", 6) == 0) {
                std::fclose(status);
                return static_cast<mode_t>(std::strtoul(line + 6, nullptr, 8)) & 0777;
            }
        }
        std::fclose(status);
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Writes all of `bytes` to `fd` (at `offset` when it is not negative), retrying on
// EINTR; 0 or the errno value (ENOSPC for a write that makes no progress).
int WriteAll(int fd, std::string_view bytes, off_t offset = -1)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            offset < 0 ? ::write(fd, bytes.data() + done, bytes.size() - done)
                       : ::pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return ENOSPC;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

void ThrowIfRefused(const std::string& target)
{
    if (const std::string refusal = WriteRefusal(target); !refusal.empty())
        throw FileException(FileException::accessDenied, EBUSY, target, refusal);
}

}  // namespace

FileReplacement::FileReplacement(std::string target, mode_t newFileMode, bool guarded)
    : m_target(ResolveLinks(target)), m_newFileMode(newFileMode)
{
    if (guarded)
        ThrowIfRefused(target);
    RemoveStaleTemporaries(m_target);
    const std::string prefix = TemporaryPrefix(m_target);
    // A cleaner may lock and delete the new file between mkstemp and our flock;
    // the name then no longer leads to the locked file and we start again.
    for (int attempt = 1;; ++attempt) {
        std::string name;
        int fd = -1;
        if (const int err = Step("create", [&] {
                name = prefix + std::string(kUniqueLength, 'X');
                fd = ::mkostemp(name.data(), O_CLOEXEC);
                return fd < 0 ? -1 : 0;
            }))
            FolderFailure(err, m_target, "create");
        const int err = Step("lock", [&] { return ::flock(fd, LOCK_EX | LOCK_NB); });
        if (err != 0 && err != EWOULDBLOCK) {
            // Nobody else holds the new file: it is ours to remove.
            ::unlink(name.c_str());
            ::close(fd);
            FileException::ThrowOsError(err, m_target, "lock");
        }
        struct stat held {
        }, named{};
        if (err == 0 && ::fstat(fd, &held) == 0 && ::lstat(name.c_str(), &named) == 0 && SameFile(held, named)) {
            m_fd = fd;
            m_temporary = std::move(name);
            return;
        }
        // A cleaner holds the file and removes it: it is the cleaner's now.
        ::close(fd);
        if (attempt >= kCreateAttempts)
            FileException::ThrowOsError(err != 0 ? err : EAGAIN, m_target, "create");
    }
}

FileReplacement::~FileReplacement() { Discard(); }

void FileReplacement::Discard() noexcept
{
    if (m_fd < 0)
        return;
    // Unlinked while still locked, so no cleaner can take the name meanwhile.
    if (!m_committed && !m_keepTemporary)
        ::unlink(m_temporary.c_str());
    ::close(m_fd);
    m_fd = -1;
}

void FileReplacement::Fail(int err, const char* step)
{
    Discard();
    FileException::ThrowOsError(err, m_target, step);
}

void FileReplacement::Write(std::string_view bytes)
{
    if (m_fd < 0 || m_committed)
        FileException::ThrowOsError(EBADF, m_target, "write");
    if (const int err = Fault("write"))
        Fail(err, "write");
    if (const int err = WriteAll(m_fd, bytes))
        Fail(err, "write");
}

void FileReplacement::Commit()
{
    if (m_fd < 0 || m_committed)
        FileException::ThrowOsError(EBADF, m_target, "rename");
    struct stat old {};
    const bool exists = ::stat(m_target.c_str(), &old) == 0;
    const mode_t mode = exists ? (old.st_mode & 07777) : (m_newFileMode & ~CurrentUmask() & 07777);
    // A file with further hard links, or one whose owner the new file cannot take,
    // is written in place so that its links, owner and group stay.
    bool inPlace = exists && S_ISREG(old.st_mode) && old.st_nlink > 1 && !m_leaveLinks;
    if (exists && S_ISREG(old.st_mode) && !inPlace && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
        ::fchown(m_fd, old.st_uid, old.st_gid) != 0)
        inPlace = true;
    if (!inPlace)
        if (const int err = Step("chmod", [&] { return ::fchmod(m_fd, mode); }))
            Fail(err, "chmod");
    // Some file systems cannot sync (EINVAL); their data is as safe as they allow.
    if (const int err = Step("flush", [&] { return ::fsync(m_fd); }); err != 0 && err != EINVAL)
        Fail(err, "flush");
    if (inPlace) {
        CopyBack();
        return;
    }
    if (const int err = Step("rename", [&] { return ::rename(m_temporary.c_str(), m_target.c_str()); })) {
        Discard();
        FolderFailure(err, m_target, "rename");
    }
    m_committed = true;
    m_renamed = true;
    int folder = -1;
    const int err = Step("sync folder", [&] {
        folder = ::open(FolderOfPath(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0)
            return errno == EACCES ? 0 : -1;  // a folder we may not read cannot be synced
        return ::fsync(folder);
    });
    if (folder >= 0)
        ::close(folder);
    if (!m_keepDescriptor)
        Discard();
    if (err != 0 && err != EINVAL)
        FileException::ThrowOsError(err, m_target, "sync folder");
}

void FileReplacement::CopyBack()
{
    // Until the target is opened for writing it is untouched: a failure removes the new file.
    int target = -1;
    if (const int err = Step("copy back open", [&] {
            target = ::open(m_target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
            return target < 0 ? -1 : 0;
        }))
        Fail(err, "open");
    const auto failWritten = [&](int err, const char* step) {
        // The target may hold part of the new content now: the whole of it stays in
        // the temporary file, which is named in the message and kept.
        ::close(target);
        m_keepTemporary = true;
        const std::string temporary = m_temporary;
        ::close(m_fd);
        m_fd = -1;
        throw FileException(FileException::CauseOf(err), err, m_target,
                            std::string(step) + " failed for \"" + m_target + "\": " + std::strerror(err) +
                                "; the saved content is kept in \"" + temporary + "\"");
    };
    const off_t size = ::lseek(m_fd, 0, SEEK_END);
    std::vector<char> piece(1 << 16), check(1 << 16);
    off_t at = 0;
    if (const int err = Fault("copy back write"))
        failWritten(err, "write");
    while (at < size) {
        const ssize_t n = ::pread(m_fd, piece.data(), piece.size(), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            failWritten(n < 0 ? errno : EIO, "read back");
        if (const int err = WriteAll(target, std::string_view(piece.data(), static_cast<std::size_t>(n)), at))
            failWritten(err, "write");
        at += n;
    }
    if (const int err = Step("copy back truncate", [&] { return ::ftruncate(target, size); }))
        failWritten(err, "truncate");
    if (const int err = Step("copy back flush", [&] { return ::fsync(target); }); err != 0 && err != EINVAL)
        failWritten(err, "flush");
    ::close(target);
    // What the file holds now is compared with what was written.
    const int reread = ::open(m_target.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (reread < 0)
        failWritten(errno, "verify");
    bool same = ::lseek(reread, 0, SEEK_END) == size;
    for (at = 0; same && at < size;) {
        const ssize_t n = ::pread(m_fd, piece.data(), piece.size(), at);
        const ssize_t m = n > 0 ? ::pread(reread, check.data(), static_cast<std::size_t>(n), at) : -1;
        same = n > 0 && m == n && std::memcmp(piece.data(), check.data(), static_cast<std::size_t>(n)) == 0;
        at += n > 0 ? n : 0;
    }
    ::close(reread);
    target = -1;
    if (!same || Fault("copy back verify") != 0) {
        m_keepTemporary = true;
        const std::string temporary = m_temporary;
        ::close(m_fd);
        m_fd = -1;
        throw FileException(FileException::genericException, EIO, m_target,
                            "verify failed for \"" + m_target +
                                "\": it does not read back as written; the saved "
                                "content is kept in \"" +
                                temporary + "\"");
    }
    m_committed = true;
    ::unlink(m_temporary.c_str());
    ::close(m_fd);
    m_fd = -1;
}

int FileReplacement::ReleaseDescriptor()
{
    if (!m_renamed)
        return -1;
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

void ReplaceFileContent(const std::string& target, std::string_view bytes, mode_t newFileMode, HardLinks links)
{
    FileReplacement replacement(target, newFileMode);
    if (links == HardLinks::leave)
        replacement.LeaveHardLinks();
    replacement.Write(bytes);
    replacement.Commit();
}

void AppendFileContent(const std::string& target, std::string_view bytes, mode_t newFileMode)
{
    ThrowIfRefused(target);
    int fd = -1;
    if (const int err = Step("append open", [&] {
            fd = ::open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, newFileMode);
            return fd < 0 ? -1 : 0;
        }))
        FileException::ThrowOsError(err, target, "open");
    struct stat before {};
    const bool sized = ::fstat(fd, &before) == 0;
    const auto fail = [&](int err, const char* step) {
        // Whatever part of `bytes` reached the file is cut off again.
        if (sized)
            while (::ftruncate(fd, before.st_size) != 0 && errno == EINTR) {
            }
        ::close(fd);
        FileException::ThrowOsError(err, target, step);
    };
    if (const int err = Fault("append write"))
        fail(err, "write");
    if (const int err = WriteAll(fd, bytes))
        fail(err, "write");
    if (const int err = Step("append flush", [&] { return ::fsync(fd); }); err != 0 && err != EINVAL)
        fail(err, "flush");
    ::close(fd);
}

int RemoveStaleTemporaries(const std::string& target)
{
    const std::string prefix = NameOfPath(TemporaryPrefix(ResolveLinks(target)));
    DIR* dir = ::opendir(FolderOfPath(ResolveLinks(target)).c_str());
    if (!dir)
        return 0;
    std::vector<std::string> candidates;
    while (const dirent* entry = ::readdir(dir)) {
        if (IsTemporaryName(entry->d_name, prefix))
            candidates.emplace_back(entry->d_name);
    }
    const int folder = ::dirfd(dir);
    int removed = 0;
    for (const std::string& name : candidates) {
        const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        // A writer holds its temporary file locked until it is renamed or removed;
        // one we can lock was left by a writer that died. Only a lock holder
        // renames or removes the name, so it still leads to the locked file.
        struct stat held {
        }, named{};
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(held, named) &&
            ::unlinkat(folder, name.c_str(), 0) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}

}  // namespace Zel
