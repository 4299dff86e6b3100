/*
 * Keeps a named event as nine bytes in a file, opened once per object and shared with other
 * processes through its path. Changes read the state, alter it and write it back under an
 * exclusive flock, while queries take a shared one. Waiting sleeps without a lock: inotify only
 * wakes it, and the stored state is read again to decide.
 */
#include "platform/IpcEvent.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kStateSize = 9;  // state byte + little-endian uint64 generation

// Holds a flock for the life of the object. The lock belongs to the open file description, so two
// CIpcEvent objects on one file exclude each other even within one process.
class FileLock {
public:
    FileLock(int fd, int operation) : m_fd(fd)
    {
        while (::flock(m_fd, operation) != 0) {
            // A signal that interrupts the wait leads to another try; other errors set m_fd to -1,
            // so Held() is false and the destructor unlocks nothing.
            if (errno != EINTR) {
                m_fd = -1;
                return;
            }
        }
    }
    ~FileLock()
    {
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_UN);
    }
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd;
};

}  // namespace

std::filesystem::path CIpcEvent::Folder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime)
        return std::filesystem::path(runtime) / "ZEL";
    // A TMPDIR that names no folder falls back on /tmp rather than throwing.
    std::error_code ec;
    std::filesystem::path temporary = std::filesystem::temp_directory_path(ec);
    if (ec)
        temporary = "/tmp";
    return temporary / ("ZEL-" + std::to_string(::getuid()));
}

std::filesystem::path CIpcEvent::PathOf(const std::string& name)
{
    std::string file;
    // Names that differ only in replaced characters share one event: "a b" and "a/b" both give
    // "a_b.event".
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.';
        file += plain ? c : '_';
    }
    if (file.empty() || file == "." || file == "..")
        file = "_" + file;
    return Folder() / (file + ".event");
}

CIpcEvent::CIpcEvent(const std::string& name) : m_name(name), m_path(PathOf(name))
{
    std::error_code ec;
    std::filesystem::create_directories(m_path.parent_path(), ec);
    ::chmod(m_path.parent_path().c_str(), 0700);
    m_fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0)
        return;
    // The size is checked under the lock, so that of two processes creating the event at once, the
    // second does not overwrite a state already written.
    FileLock lock(m_fd, LOCK_EX);
    struct stat st {};
    if (::fstat(m_fd, &st) == 0 && st.st_size < static_cast<off_t>(kStateSize))
        WriteState(State{});
}

CIpcEvent::~CIpcEvent()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool CIpcEvent::ReadState(State& state) const
{
    unsigned char bytes[kStateSize] = {};
    const ssize_t n = ::pread(m_fd, bytes, kStateSize, 0);
    // A short read leaves `state` untouched, so Set and Reset then go on from the defaults.
    if (n != static_cast<ssize_t>(kStateSize))
        return false;
    state.set = bytes[0] != 0;
    state.generation = 0;
    // From the highest byte down: for generation 258, bytes[2] is 1 and bytes[1] is 2, giving (1
    // << 8) | 2.
    for (int i = 8; i >= 1; --i)
        state.generation = (state.generation << 8) | bytes[i];
    return true;
}

bool CIpcEvent::WriteState(const State& state) const
{
    unsigned char bytes[kStateSize];
    bytes[0] = state.set ? 1 : 0;
    for (int i = 0; i < 8; ++i)
        bytes[1 + i] = static_cast<unsigned char>(state.generation >> (8 * i));
    return ::pwrite(m_fd, bytes, kStateSize, 0) == static_cast<ssize_t>(kStateSize);
}

bool CIpcEvent::Set()
{
    if (m_fd < 0)
        return false;
    FileLock lock(m_fd, LOCK_EX);
    if (!lock.Held())
        return false;
    State state;
    ReadState(state);
    state.set = true;
    // Counted even when the event is already set, so the generation tells a second set from the
    // first.
    ++state.generation;
    return WriteState(state);
}

bool CIpcEvent::Reset()
{
    if (m_fd < 0)
        return false;
    FileLock lock(m_fd, LOCK_EX);
    if (!lock.Held())
        return false;
    State state;
    ReadState(state);
    // Nothing is written here, so waiters are not woken for a reset that changes nothing.
    if (!state.set)
        return true;
    state.set = false;
    return WriteState(state);
}

bool CIpcEvent::IsSet() const
{
    if (m_fd < 0)
        return false;
    FileLock lock(m_fd, LOCK_SH);
    State state;
    return ReadState(state) && state.set;
}

std::uint64_t CIpcEvent::Generation() const
{
    if (m_fd < 0)
        return 0;
    FileLock lock(m_fd, LOCK_SH);
    State state;
    return ReadState(state) ? state.generation : 0;
}

CIpcEvent::WaitResult CIpcEvent::Wait(int timeoutMs, int stopFd) const
{
    if (m_fd < 0)
        return WaitResult::Failed;
    const int notify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (notify < 0)
        return WaitResult::Failed;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{notify};
    if (::inotify_add_watch(notify, m_path.c_str(), IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB) < 0)
        return WaitResult::Failed;

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
        // Checked after the watch is in place, so no set between check and poll is missed.
        if (IsSet())
            return WaitResult::Set;
        int wait = -1;
        if (timeoutMs >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            // Counted in whole milliseconds, so less than 1 ms left is a timeout, and a timeout of
            // 0 checks the state once.
            if (left <= 0)
                return WaitResult::Timeout;
            wait = static_cast<int>(left);
        }
        pollfd fds[2] = {{notify, POLLIN, 0}, {stopFd, POLLIN, 0}};
        const int r = ::poll(fds, stopFd >= 0 ? 2 : 1, wait);
        if (r < 0 && errno != EINTR)
            return WaitResult::Failed;
        // An event already set at the top of the round wins over a stop; when both arrive during
        // this poll, the stop wins.
        if (stopFd >= 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)))
            return WaitResult::Stopped;
        if (fds[0].revents & POLLIN) {
            char buffer[4096];
            // Drains the queue until the non-blocking read finds nothing; events left behind would
            // make the next poll return at once.
            while (::read(notify, buffer, sizeof buffer) > 0) {
            }
        }
    }
}
