#include "survey/tides/FileSystemWatcher.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <map>
#include <poll.h>
#include <sched.h>
#include <string>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

#include "platform/Prompt.h"

namespace Zel::Tides {

namespace {
constexpr std::uint32_t kWatchMask =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY | IN_CLOSE_WRITE | IN_ONLYDIR;

void CloseFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// The folder's entries with the sizes and modification times of its files; empty when it cannot be read.
struct Entry {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time{};
    bool operator==(const Entry&) const = default;
};
using Snapshot = std::map<std::string, Entry>;

Snapshot TakeSnapshot(const std::filesystem::path& folder)
{
    Snapshot snapshot;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // Subfolders count by name only: what changes inside them is not watched.
        Entry e;
        std::error_code entryError;
        if (it->is_regular_file(entryError)) {
            e.time = it->last_write_time(entryError);
            e.size = it->file_size(entryError);
        }
        snapshot.emplace(it->path().filename().string(), e);
    }
    return snapshot;
}

void Run(int notifyFd, int stopFd, FileChangeEventHandler* handler, std::filesystem::path folder,
         std::chrono::milliseconds interval, Snapshot last);
}  // namespace

bool FileSystemWatcher::IsNetworkFolder(const std::filesystem::path& folder)
{
    struct statfs info {};
    if (::statfs(folder.c_str(), &info) != 0)
        return false;
    switch (static_cast<std::uint32_t>(info.f_type)) {
    case 0x6969u:      // NFS
    case 0x517Bu:      // SMB
    case 0xFF534D42u:  // CIFS
    case 0xFE534D42u:  // SMB2
    case 0x65735546u:  // FUSE
    case 0x01021997u:  // 9P
    case 0x5346414Fu:  // AFS
    case 0x00C36400u:  // Ceph
    case 0x73757245u:  // Coda
    case 0x564Cu:      // NCP
        return true;
    default: return false;
    }
}

void MessageBoxFileChangeEventHandler::OnFileChange()
{
    ShowMessage("There was a change", "File system change", MB_OK);
}

FileSystemWatcher::~FileSystemWatcher() { Stop(); }

bool FileSystemWatcher::Start(const std::filesystem::path& folder)
{
    Stop();
    m_folder = folder;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        return false;
    bool polled = m_polling == Polling::Always || m_polling == Polling::Only || IsNetworkFolder(folder);
    int notifyFd = -1;
    if (m_polling != Polling::Only) {
        notifyFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (notifyFd >= 0 && ::inotify_add_watch(notifyFd, folder.c_str(), kWatchMask) < 0) {
            if (errno == EACCES || errno == ENOENT || errno == ENOTDIR) {
                CloseFd(notifyFd);
                return false;
            }
            CloseFd(notifyFd);  // out of watches or descriptors: the folder is polled instead
        }
        if (notifyFd < 0)
            polled = true;
    }
    int stopFd = ::eventfd(0, EFD_CLOEXEC);
    if (stopFd < 0) {
        CloseFd(notifyFd);
        return false;
    }
    m_notifyFd = notifyFd;
    m_stopFd = stopFd;
    m_polled = polled;
    const auto interval = polled ? std::max(m_interval, std::chrono::milliseconds(1)) : std::chrono::milliseconds(-1);
    // The polled baseline is taken here, before Start returns, so a change made right after is seen.
    Snapshot baseline = polled ? TakeSnapshot(folder) : Snapshot{};
    m_worker = std::thread(Run, notifyFd, stopFd, m_handler, folder, interval, std::move(baseline));
    return true;
}

void FileSystemWatcher::Stop()
{
    if (m_worker.joinable()) {
        const std::uint64_t one = 1;
        while (::write(m_stopFd, &one, sizeof one) < 0 && errno == EINTR) {
        }
        m_worker.join();
    }
    CloseFd(m_notifyFd);
    CloseFd(m_stopFd);
    m_polled = false;
}

namespace {
void Run(int notifyFd, int stopFd, FileChangeEventHandler* handler, std::filesystem::path folder,
         std::chrono::milliseconds interval, Snapshot last)
{
    // The worker only waits; it yields to every other thread of the program.
    sched_param param{};
    ::pthread_setschedparam(::pthread_self(), SCHED_IDLE, &param);
    const bool polled = interval.count() >= 0;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        pollfd fds[2] = {{stopFd, POLLIN, 0}, {notifyFd, POLLIN, 0}};
        const nfds_t count = notifyFd >= 0 ? 2 : 1;
        const int ready = ::poll(fds, count, polled ? static_cast<int>(interval.count()) : -1);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[0].revents != 0)
            return;
        bool changed = false;
        if (count == 2) {
            if (fds[1].revents & (POLLERR | POLLHUP | POLLNVAL))
                return;
            if (fds[1].revents & POLLIN) {
                for (;;) {
                    const ssize_t n = ::read(notifyFd, buffer, sizeof buffer);
                    if (n > 0) {
                        changed = true;
                        continue;
                    }
                    if (n < 0 && errno == EINTR)
                        continue;
                    break;  // EAGAIN: drained
                }
            }
        }
        // The snapshot follows every wake-up, so a change inotify reported is not reported again.
        if (polled) {
            Snapshot now = TakeSnapshot(folder);
            if (now != last) {
                changed = true;
                last = std::move(now);
            }
        }
        if (changed && handler)
            handler->OnFileChange();
    }
}

}  // namespace

}  // namespace Zel::Tides
