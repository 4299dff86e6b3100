#include "survey/tides/FileSystemWatcher.h"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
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
}  // namespace

void MessageBoxFileChangeEventHandler::OnFileChange()
{
    ShowMessage("There was a change", "File system change", MB_OK);
}

FileSystemWatcher::~FileSystemWatcher()
{
    Stop();
}

bool FileSystemWatcher::Start(const std::filesystem::path& folder)
{
    Stop();
    m_folder = folder;
    int notifyFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (notifyFd < 0)
        return false;
    if (::inotify_add_watch(notifyFd, folder.c_str(), kWatchMask) < 0) {
        CloseFd(notifyFd);
        return false;
    }
    int stopFd = ::eventfd(0, EFD_CLOEXEC);
    if (stopFd < 0) {
        CloseFd(notifyFd);
        return false;
    }
    m_notifyFd = notifyFd;
    m_stopFd = stopFd;
    m_worker = std::thread(&FileSystemWatcher::Run, notifyFd, stopFd, m_handler);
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
}

void FileSystemWatcher::Run(int notifyFd, int stopFd, FileChangeEventHandler* handler)
{
    // The worker only waits; it yields to every other thread of the program.
    sched_param param{};
    ::pthread_setschedparam(::pthread_self(), SCHED_IDLE, &param);
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        pollfd fds[2] = {{stopFd, POLLIN, 0}, {notifyFd, POLLIN, 0}};
        const int ready = ::poll(fds, 2, -1);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[0].revents != 0)
            return;
        if (fds[1].revents & (POLLERR | POLLHUP | POLLNVAL))
            return;
        if (!(fds[1].revents & POLLIN))
            continue;
        bool changed = false;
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
        if (changed && handler)
            handler->OnFileChange();
    }
}

}  // namespace Zel::Tides
