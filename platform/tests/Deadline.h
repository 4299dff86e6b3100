#pragma once
// Deadlines for the waits of tests: a limit generous enough for the slowest machine, so
// that a hang becomes a clear failure instead of a test that never ends. Never a check
// of speed.
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/types.h>
#include <thread>
#include <unistd.h>

#include "platform/Process.h"

namespace Zel::TestSupport {

inline constexpr std::chrono::seconds kHangLimit{60};

// Waits for a child process of the test. A child still running at the deadline is
// killed and reaped, and the answer is false.
inline bool WaitForChild(pid_t pid, int* status, std::chrono::milliseconds limit = kHangLimit)
{
    if (Zel::WaitForProcess(pid, static_cast<int>(limit.count()), status))
        return true;
    ::kill(pid, SIGKILL);
    Zel::WaitForProcess(pid, -1, nullptr);
    return false;
}

// Repeats `done` until it is true or the deadline has passed; the last answer.
inline bool PollUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kHangLimit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Reads one byte from a descriptor; false when none arrives by the deadline or the
// descriptor is at its end. For a child waiting on a pipe from its parent.
inline bool ReadByteWithin(int fd, char& byte, std::chrono::milliseconds limit = kHangLimit)
{
    pollfd p{fd, POLLIN, 0};
    int ready;
    while ((ready = ::poll(&p, 1, static_cast<int>(limit.count()))) < 0 && errno == EINTR) {
    }
    return ready == 1 && ::read(fd, &byte, 1) == 1;
}

// A wait that cannot be given a limit of its own (joining a thread, a blocking call of the
// code under test): while the guard lives a watchdog runs, and when the deadline passes
// first it names the wait and ends the test program with a failure.
class HangGuard {
public:
    explicit HangGuard(std::string what, std::chrono::milliseconds limit = kHangLimit)
        : m_what(std::move(what)), m_watchdog([this, limit] { Watch(limit); })
    {
    }
    ~HangGuard()
    {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_changed.notify_all();
        m_watchdog.join();
    }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

private:
    void Watch(std::chrono::milliseconds limit)
    {
        std::unique_lock lock(m_mutex);
        if (m_changed.wait_for(lock, limit, [this] { return m_done; }))
            return;
        std::fflush(nullptr);
        std::fprintf(stderr, "Failure: %s did not finish within %lld ms\n", m_what.c_str(),
                     static_cast<long long>(limit.count()));
        std::fflush(nullptr);
        std::_Exit(1);
    }

    std::string m_what;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_done = false;
    std::thread m_watchdog;  // last: starts when the others are ready
};

}  // namespace Zel::TestSupport
