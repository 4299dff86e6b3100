/*
 * Keeps programs from writing the same file at once and tells who holds it. FileLock takes a flock
 * and an open-file-description lock on the writers' bytes, then writes a label beside the file
 * with user, host, process and time. FileViewerMark locks one byte past those, and ViewerOf works
 * the user and process back out of that byte's offset. HolderOf probes the locks first and uses
 * the label to name the holder. A lock lives as long as its descriptor, so the objects keep theirs
 * open until Release. The session functions probe a separate lock file named by a hash of the
 * path.
 */
#include "platform/FileLock.h"
#include "platform/Folders.h"
#include "platform/PathStatus.h"

#include <dirent.h>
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
#include <filesystem>

namespace Zel {

namespace {

// The label of "a.txt" is ".~lock.a.txt#" in the same folder.
constexpr const char* kLabelPrefix = ".~lock.";
constexpr const char* kLabelSuffix = "#";
// ReadLabel reads at most this many bytes, so a huge file in the label's place costs little.
constexpr std::size_t kLabelLimit = 4096;

// Repeats a call that a signal interrupted. The call must report failure as a negative value with
// errno set.
template <typename Call>
int Retrying(Call call)
{
    int rc;
    do {
        rc = call();
    } while (rc < 0 && errno == EINTR);
    return rc;
}

// A length of 0 means from `start` to the largest offset, as ViewerOf uses it.
struct flock Bytes(short type, long long start, long long length)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(start);
    fl.l_len = static_cast<off_t>(length);
    // The F_OFD_ commands refuse a request whose l_pid is not 0.
    fl.l_pid = 0;
    return fl;
}

// The bytes every writer locks.
struct flock WriterBytes(short type) { return Bytes(type, 0, kViewerBytes); }

// A viewer's byte: its user and process, one after the other, past the writers' bytes.
constexpr long long kPidSpan = 1LL << 22;
// User 1000 with process 4321 gets the byte 1000 * 4194304 + 4321 = 4194308321 past kViewerBytes.
// Processes below kPidSpan each have a byte of their own, so ViewerOf can reverse the sum.
long long ViewerByte(unsigned uid, long pid)
{
    return kViewerBytes + static_cast<long long>(uid) * kPidSpan + (pid % kPidSpan);
}

// Whether no writer's lock lies on the writers' bytes of `fd`'s file.
bool WriterBytesFree(int fd)
{
    // Asks for a write lock because that conflicts with read locks too, which Take sets on a
    // read-only descriptor. A failed query counts as not free.
    struct flock fl = WriterBytes(F_WRLCK);
    return ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type == F_UNLCK;
}

// An exclusive byte lock needs a descriptor open for writing; callers settle for a shared one
// otherwise.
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
    // The last byte is kept out of the call, so the name ends in a zero even when it was cut.
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return "unknown host";
    return name;
}

// In UTC, so that labels written on machines in different time zones compare.
std::string NowText()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    return text;
}

// Opens `path` without blocking (a FIFO or device never stalls the open) and
// without becoming its controlling terminal.
int OpenWithoutBlocking(const std::string& path, int access)
{
    // O_CLOEXEC matters for locks: a started program that inherited the descriptor would keep the
    // lock alive after this one closed it.
    return Retrying([&] { return ::open(path.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); });
}

// A symbolic link in the label's place is not followed. Every failure gives an empty text, which
// ParseLabel turns into an unknown holder.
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

// Expects four lines, each ended by a newline: user, host, process and time. A label caught half
// written lacks a newline and gives an unknown holder.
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
    // The process must be a positive number that fills its line, so "12x" is refused; only the
    // time may be empty.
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

// The label of `path`, or, for a file with further hard links and no label of
// its own, that of another name of the file in the same folder.
FileHolder LabelOf(const std::string& path)
{
    FileHolder holder = ParseLabel(ReadLabel(LockLabelPath(path)));
    struct stat st {};
    // With a link count of 1 there is no other name to look for, which spares the walk through the
    // folder.
    if (holder.known || ::stat(path.c_str(), &st) != 0 || st.st_nlink < 2)
        return holder;
    const std::string folder = FolderOfPath(path);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return holder;
    while (const dirent* entry = ::readdir(dir)) {
        struct stat other {};
        const std::string name = folder + "/" + entry->d_name;
        // The same inode on the same device is the same file; lstat keeps symbolic links from
        // matching.
        if (::lstat(name.c_str(), &other) == 0 && S_ISREG(other.st_mode) && other.st_ino == st.st_ino &&
            other.st_dev == st.st_dev) {
            holder = ParseLabel(ReadLabel(LockLabelPath(name)));
            if (holder.known)
                break;
        }
    }
    ::closedir(dir);
    return holder;
}

// A label that stands without a lock: one of another machine, whose locks may
// not reach this one, or of another user whose process still runs here.
bool HeededWithoutLock(const FileHolder& holder)
{
    if (!holder.known)
        return false;
    if (holder.host != HostName())
        return true;
    // A label of the same user on this machine without a lock is taken as left over.
    if (holder.user == UserName())
        return false;
    // Signal 0 only asks whether the process exists; EPERM means it does but belongs to someone
    // else.
    return ::kill(static_cast<pid_t>(holder.pid), 0) == 0 || errno == EPERM;
}

// Whether a flock that failed on `fd` was kept out by viewers alone: where a
// flock is a lock of the whole file (NFS) a viewer's mark keeps it out, though
// no writer holds the file.
bool FlockKeptOutByViewersAlone(int fd, const std::string& path)
{
    // Both must hold: no lock on the writers' bytes, and at least one viewer other than this
    // process.
    return WriterBytesFree(fd) && !ViewerOf(path).empty();
}

void WriteLabel(const std::string& path)
{
    const std::string label = LockLabelPath(path);
    const std::string text =
        UserName() + "\n" + HostName() + "\n" + std::to_string(::getpid()) + "\n" + NowText() + "\n";
    const int fd =
        Retrying([&] { return ::open(label.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644); });
    if (fd < 0)
        return;  // a folder we may not write in keeps the lock without a label
    const ssize_t n = ::write(fd, text.data(), text.size());
    ::close(fd);
    // A label written only in part, as on a full disk, is removed again.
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

FileLock::~FileLock() { Release(); }

// Takes both kinds of lock without waiting and needs at least one of them. `held` means another
// holder is in the way, `failed` that the file could not be opened or locked at all; m_problem
// then has the reason.
FileLockResult FileLock::Take(const std::string& path)
{
    Release();
    m_problem.clear();
    int fd = OpenWithoutBlocking(path, O_RDWR);
    // A file without write access can still be locked through a read-only descriptor.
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
    int flockErr = flockRc == 0 ? 0 : errno;
    if (flockErr == EWOULDBLOCK) {
        if (!FlockKeptOutByViewersAlone(fd, path)) {
            ::close(fd);
            m_problem = "it is locked by " + HolderOf(path).Text();
            return FileLockResult::held;
        }
        // The flock is treated as one the file system does not offer, so the lock on the writers'
        // bytes must now succeed by itself.
        flockErr = ENOLCK;
    }
    struct flock fl = WriterBytes(WritableDescriptor(fd) ? F_WRLCK : F_RDLCK);
    const int ofdRc = Retrying([&] { return ::fcntl(fd, F_OFD_SETLK, &fl); });
    const int ofdErr = ofdRc == 0 ? 0 : errno;
    // Either value means a conflicting lock, depending on the system.
    if (ofdErr == EAGAIN || ofdErr == EACCES) {
        ::close(fd);
        // The descriptor is closed before HolderOf probes the file; otherwise the flock just taken
        // would itself look like a holder.
        m_problem = "it is locked by " + HolderOf(path).Text();
        return FileLockResult::held;
    }
    // One lock is enough: some file systems support only one of the two kinds.
    if (flockErr != 0 && ofdErr != 0) {
        ::close(fd);
        m_problem = std::string("its file system takes no lock: ") + std::strerror(ofdErr);
        return FileLockResult::failed;
    }
    m_fd = fd;
    m_path = path;
    // Written only once the lock is held, so a program that was refused never overwrites the
    // holder's label.
    WriteLabel(path);
    return FileLockResult::taken;
}

void FileLock::Release()
{
    if (m_fd < 0)
        return;
    // The label goes first, while the lock still keeps others from writing theirs.
    const std::string label = LockLabelPath(m_path);
    // Removed only if it carries this process and host, so a label written by another program
    // stays.
    if (IsOurLabel(ParseLabel(ReadLabel(label))))
        ::unlink(label.c_str());
    ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

// Locks a descriptor the caller owns, without a label. Only a conflicting lock gives false; a file
// system that takes no locks gives true.
bool FileLock::LockDescriptor(int fd)
{
    if (Retrying([&] { return ::flock(fd, LOCK_EX | LOCK_NB); }) != 0 && errno == EWOULDBLOCK)
        return false;
    struct flock fl = WriterBytes(WritableDescriptor(fd) ? F_WRLCK : F_RDLCK);
    const int rc = Retrying([&] { return ::fcntl(fd, F_OFD_SETLK, &fl); });
    return rc == 0 || (errno != EAGAIN && errno != EACCES);
}

// Takes over ownership of `fd` and closes the former descriptor, whose lock ends with it. m_path
// stays, so Release still removes the label written for that path.
void FileLock::Adopt(int fd)
{
    if (fd < 0)
        return;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

// Probes through a descriptor of its own, so a lock held by this same process is reported too. A
// file that cannot be opened counts as not locked.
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
            locked = !FlockKeptOutByViewersAlone(fd, path);
        else if (rc == 0)
            ::flock(fd, LOCK_UN);
        // Asks about the byte lock as well, since a holder may have got only that one.
        struct flock fl = WriterBytes(F_WRLCK);
        if (!locked && ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK)
            locked = true;
    }
    ::close(fd);
    return locked;
}

// Returns an unknown holder both for a free file and for one whose holder cannot be named;
// IsFileLocked tells them apart.
FileHolder HolderOf(const std::string& path)
{
    const std::string label = LockLabelPath(path);
    if (!IsFileLocked(path)) {
        FileHolder holder = LabelOf(path);
        if (HeededWithoutLock(holder)) {
            holder.labelOnly = true;
            return holder;
        }
        // Neither a lock nor a heeded label stands, so the label was left by a program that ended
        // without Release.
        if (::access(label.c_str(), F_OK) == 0)
            ::unlink(label.c_str());
        return {};
    }
    FileHolder holder = LabelOf(path);
    // A label of this host whose process is gone was left by a program that died:
    // whoever holds the file now is not named.
    if (holder.known && holder.host == HostName() && ::kill(static_cast<pid_t>(holder.pid), 0) != 0 && errno == ESRCH)
        return {};
    return holder;
}

std::size_t NameLimitOf(const std::string& folder)
{
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    // When the folder cannot tell its limit, 255 is assumed, the usual one on Linux.
    return limit > 0 ? static_cast<std::size_t>(limit) : 255;
}

// Shortens only names that do not fit. With limit 255, prefix ".~lock." and suffix "#", the fixed
// part is 7 + 1 + 17 = 25 bytes, so 230 bytes of the name stay and the result is exactly 255.
std::string FittedName(const std::string& prefix, const std::string& name, const std::string& suffix, std::size_t limit)
{
    if (prefix.size() + name.size() + suffix.size() <= limit)
        return prefix + name + suffix;
    // FNV-1a of the whole name keeps two long names that share a beginning apart.
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : name) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // Holds "~", 16 hex digits and the closing zero.
    char hash[18];
    std::snprintf(hash, sizeof hash, "~%016llx", static_cast<unsigned long long>(h));
    const std::size_t fixed = prefix.size() + suffix.size() + 17;
    // A limit below the fixed part would wrap the unsigned difference, so nothing of the name is
    // kept then.
    std::size_t keep = limit > fixed ? limit - fixed : 0;
    keep = std::min(keep, name.size());
    // Never end inside a UTF-8 sequence.
    while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
        --keep;
    return prefix + name.substr(0, keep) + hash + suffix;
}

std::string LockLabelPath(const std::string& path)
{
    // Beside the file itself: an opener through a link and one of the file see one label.
    std::string real = path;
    if (char* resolved = ::realpath(path.c_str(), nullptr)) {
        real = resolved;
        std::free(resolved);
    }
    const std::string folder = FolderOfPath(real);
    const std::string name = FittedName(kLabelPrefix, NameOfPath(real), kLabelSuffix, NameLimitOf(folder));
    // In the root folder a plain join would give two slashes.
    return folder == "/" ? "/" + name : folder + "/" + name;
}

FileViewerMark::~FileViewerMark() { Release(); }

// Read locks do not exclude each other, so many viewers can mark a file, and their bytes lie
// outside those a writer locks. False means only that no mark was set.
bool FileViewerMark::Take(const std::string& path)
{
    Release();
    const int fd = OpenWithoutBlocking(path, O_RDONLY);
    if (fd < 0)
        return false;
    struct stat st {};
    struct flock fl = Bytes(F_RDLCK, ViewerByte(::geteuid(), ::getpid()), 1);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || Retrying([&] { return ::fcntl(fd, F_OFD_SETLK, &fl); }) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void FileViewerMark::Release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

std::string ViewerOf(const std::string& path)
{
    const int fd = OpenWithoutBlocking(path, O_RDONLY);
    if (fd < 0)
        return {};
    // This process's mark sits on another open file description, so the query below would report
    // it like a stranger's.
    const long long own = ViewerByte(::geteuid(), ::getpid());
    std::string viewer;
    // The first mark from `from` on; this process's own is passed over.
    for (long long from = kViewerBytes; viewer.empty() && from < (1LL << 62) + (1LL << 54) + kPidSpan;) {
        // Asks from `from` to the largest offset; a write lock conflicts with every viewer's read
        // lock there.
        struct flock fl = Bytes(F_WRLCK, from, 0);
        if (::fcntl(fd, F_OFD_GETLK, &fl) != 0 || fl.l_type == F_UNLCK)
            break;
        const long long at = static_cast<long long>(fl.l_start);
        // A lock that starts before the viewers' bytes, such as one of the whole file, is no
        // viewer's mark.
        if (at < kViewerBytes)
            break;
        if (at == own) {
            from = at + 1;
            continue;
        }
        // Reverses ViewerByte: 4194308321 past kViewerBytes gives user 1000 by division and
        // process 4321 by remainder.
        const auto uid = static_cast<uid_t>((at - kViewerBytes) / kPidSpan);
        const long pid = static_cast<long>((at - kViewerBytes) % kPidSpan);
        const passwd* pw = ::getpwuid(uid);
        viewer = (pw && pw->pw_name ? std::string(pw->pw_name) : "user " + std::to_string(uid)) + " (process " +
                 std::to_string(pid) + ")";
    }
    ::close(fd);
    return viewer;
}

namespace {

// FNV-1a: a stable name per path.
std::uint64_t HashText(const std::string& text)
{
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

std::string SessionLockPath(const std::string& path)
{
    std::error_code ec;
    // Resolves links and relative parts even when the end of the path does not exist yet, so
    // different spellings of one path lead to the same lock file.
    std::filesystem::path p = std::filesystem::weakly_canonical(path, ec);
    if (ec)
        p = std::filesystem::absolute(path, ec);
    char name[32];
    // 16 hex digits and ".lock" make 21 characters, well within the array.
    std::snprintf(name, sizeof name, "%016llx.lock", static_cast<unsigned long long>(HashText(p.string())));
    return RuntimeDir() + "/" + kMakerFolder + "/locks/" + name;
}

// A missing lock file means no session. An existing one proves nothing by itself: only a flock
// still held on it counts, and that ends with its holder.
bool IsSessionLocked(const std::string& path)
{
    const int fd = ::open(SessionLockPath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    // Errors other than EWOULDBLOCK do not count as held. A lock gained by the probe is given back
    // at once.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (!held)
        ::flock(fd, LOCK_UN);
    ::close(fd);
    return held;
}

}  // namespace Zel
