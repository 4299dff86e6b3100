#include "platform/FileLock.h"
#include "platform/PathStatus.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace Zel {

namespace {

constexpr const char* kLabelPrefix = ".~lock.";
constexpr const char* kLabelSuffix = "#";
constexpr std::size_t kLabelLimit = 4096;

template <typename Call>
int Retrying(Call call)
{
    int rc;
    do {
        rc = call();
    } while (rc < 0 && errno == EINTR);
    return rc;
}

struct flock WholeFile(short type)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    fl.l_pid = 0;
    return fl;
}

bool WritableDescriptor(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

std::string UserName()
{
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name)
        return pw->pw_name;
    if (const char* user = std::getenv("USER"); user && *user)
        return user;
    return std::to_string(::geteuid());
}

std::string HostName()
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return "unknown host";
    return name;
}

std::string NowText()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc {};
    ::gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    return text;
}

// Opens `path` without blocking (a FIFO or device never stalls the open) and
// without becoming its controlling terminal.
int OpenWithoutBlocking(const std::string& path, int access)
{
    return Retrying([&] { return ::open(path.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); });
}

std::string ReadLabel(const std::string& path)
{
    const int fd = OpenWithoutBlocking(path, O_RDONLY | O_NOFOLLOW);
    if (fd < 0)
        return {};
    std::string text;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        char buffer[kLabelLimit];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0)
            text.assign(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

FileHolder ParseLabel(const std::string& text)
{
    FileHolder holder;
    std::string fields[4];
    std::size_t at = 0;
    for (std::string& field : fields) {
        const auto end = text.find('\n', at);
        if (end == std::string::npos)
            return holder;
        field = text.substr(at, end - at);
        at = end + 1;
    }
    char* end = nullptr;
    const long pid = std::strtol(fields[2].c_str(), &end, 10);
    if (fields[0].empty() || fields[1].empty() || end == fields[2].c_str() || *end != '\0' || pid <= 0)
        return holder;
    holder.known = true;
    holder.user = fields[0];
    holder.host = fields[1];
    holder.pid = pid;
    holder.since = fields[3];
    return holder;
}

bool IsOurLabel(const FileHolder& holder)
{
    return holder.known && holder.pid == static_cast<long>(::getpid()) && holder.host == HostName();
}

void WriteLabel(const std::string& path)
{
    const std::string label = LockLabelPath(path);
    const std::string text =
        UserName() + "\n" + HostName() + "\n" + std::to_string(::getpid()) + "\n" + NowText() + "\n";
    const int fd = Retrying(
        [&] { return ::open(label.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644); });
    if (fd < 0)
        return;  // a folder we may not write in keeps the lock without a label
    const ssize_t n = ::write(fd, text.data(), text.size());
    ::close(fd);
    if (n != static_cast<ssize_t>(text.size()))
        ::unlink(label.c_str());
}

}  // namespace

std::string FileHolder::Text() const
{
    if (!known)
        return "another program";
    std::string text = user + " on " + host + " (process " + std::to_string(pid);
    if (!since.empty())
        text += ", since " + since + " UTC";
    return text + ")";
}

FileLock::~FileLock()
{
    Release();
}

FileLockResult FileLock::Take(const std::string& path)
{
    Release();
    m_problem.clear();
    int fd = OpenWithoutBlocking(path, O_RDWR);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = OpenWithoutBlocking(path, O_RDONLY);
    if (fd < 0) {
        m_problem = std::strerror(errno);
        return FileLockResult::failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        m_problem = "it is not a regular file";
        return FileLockResult::failed;
    }
    const int flockRc = Retrying([&] { return ::flock(fd, LOCK_EX | LOCK_NB); });
    const int flockErr = flockRc == 0 ? 0 : errno;
    if (flockErr == EWOULDBLOCK) {
        ::close(fd);
        m_problem = "it is locked by " + HolderOf(path).Text();
        return FileLockResult::held;
    }
    struct flock fl = WholeFile(WritableDescriptor(fd) ? F_WRLCK : F_RDLCK);
    const int ofdRc = Retrying([&] { return ::fcntl(fd, F_OFD_SETLK, &fl); });
    const int ofdErr = ofdRc == 0 ? 0 : errno;
    if (ofdErr == EAGAIN || ofdErr == EACCES) {
        ::close(fd);
        m_problem = "it is locked by " + HolderOf(path).Text();
        return FileLockResult::held;
    }
    if (flockErr != 0 && ofdErr != 0) {
        ::close(fd);
        m_problem = std::string("its file system takes no lock: ") + std::strerror(ofdErr);
        return FileLockResult::failed;
    }
    m_fd = fd;
    m_path = path;
    WriteLabel(path);
    return FileLockResult::taken;
}

void FileLock::Release()
{
    if (m_fd < 0)
        return;
    // The label goes first, while the lock still keeps others from writing theirs.
    const std::string label = LockLabelPath(m_path);
    if (IsOurLabel(ParseLabel(ReadLabel(label))))
        ::unlink(label.c_str());
    ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

bool FileLock::LockDescriptor(int fd)
{
    if (Retrying([&] { return ::flock(fd, LOCK_EX | LOCK_NB); }) != 0 && errno == EWOULDBLOCK)
        return false;
    struct flock fl = WholeFile(WritableDescriptor(fd) ? F_WRLCK : F_RDLCK);
    const int rc = Retrying([&] { return ::fcntl(fd, F_OFD_SETLK, &fl); });
    return rc == 0 || (errno != EAGAIN && errno != EACCES);
}

void FileLock::Adopt(int fd)
{
    if (fd < 0)
        return;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

bool IsFileLocked(const std::string& path)
{
    const int fd = OpenWithoutBlocking(path, O_RDONLY);
    if (fd < 0)
        return false;
    bool locked = false;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        int rc = Retrying([&] { return ::flock(fd, LOCK_EX | LOCK_NB); });
        if (rc != 0 && errno == EBADF)  // NFS wants write access for an exclusive flock
            rc = Retrying([&] { return ::flock(fd, LOCK_SH | LOCK_NB); });
        if (rc != 0 && errno == EWOULDBLOCK)
            locked = true;
        else if (rc == 0)
            ::flock(fd, LOCK_UN);
        struct flock fl = WholeFile(F_WRLCK);
        if (!locked && ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK)
            locked = true;
    }
    ::close(fd);
    return locked;
}

FileHolder HolderOf(const std::string& path)
{
    const std::string label = LockLabelPath(path);
    if (!IsFileLocked(path)) {
        if (::access(label.c_str(), F_OK) == 0)
            ::unlink(label.c_str());
        return {};
    }
    FileHolder holder = ParseLabel(ReadLabel(label));
    // A label of this host whose process is gone was left by a program that died:
    // whoever holds the file now is not named.
    if (holder.known && holder.host == HostName() && ::kill(static_cast<pid_t>(holder.pid), 0) != 0 &&
        errno == ESRCH)
        return {};
    return holder;
}

std::size_t NameLimitOf(const std::string& folder)
{
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : 255;
}

std::string FittedName(const std::string& prefix, const std::string& name, const std::string& suffix,
                       std::size_t limit)
{
    if (prefix.size() + name.size() + suffix.size() <= limit)
        return prefix + name + suffix;
    // FNV-1a of the whole name keeps two long names that share a beginning apart.
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : name) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char hash[18];
    std::snprintf(hash, sizeof hash, "~%016llx", static_cast<unsigned long long>(h));
    const std::size_t fixed = prefix.size() + suffix.size() + 17;
    std::size_t keep = limit > fixed ? limit - fixed : 0;
    keep = std::min(keep, name.size());
    // Never end inside a UTF-8 sequence.
    while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
        --keep;
    return prefix + name.substr(0, keep) + hash + suffix;
}

std::string LockLabelPath(const std::string& path)
{
    const std::string folder = FolderOfPath(path);
    const std::string name = FittedName(kLabelPrefix, NameOfPath(path), kLabelSuffix, NameLimitOf(folder));
    return folder == "/" ? "/" + name : folder + "/" + name;
}

}  // namespace Zel
