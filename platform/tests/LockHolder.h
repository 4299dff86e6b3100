#pragma once
// A child process that takes a lock (whatever `take` does in the child) and
// keeps it until the holder is destroyed; the constructor returns once the
// child has tried.
#include <functional>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Zel::TestSupport {

class LockHolder {
public:
    explicit LockHolder(const std::function<bool()>& take)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            const char c = take() ? 'y' : 'n';
            [[maybe_unused]] const ssize_t n = ::write(ready[1], &c, 1);
            ::pause();
            ::_exit(0);
        }
        ::close(ready[1]);
        char c = 0;
        m_locked = ::read(ready[0], &c, 1) == 1 && c == 'y';
        ::close(ready[0]);
    }
    ~LockHolder() { Stop(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    // Kills the child: the kernel drops its locks.
    void Stop()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
            m_pid = -1;
        }
    }
    bool Locked() const { return m_locked; }
    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    bool m_locked = false;
};

}  // namespace Zel::TestSupport
