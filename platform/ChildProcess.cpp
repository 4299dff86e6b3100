/*
 * Starts a child process with its standard streams on pipes, passes its output to a receiver and
 * ends it on request. Start spawns the child and, given a receiver, runs ReaderLoop on a thread,
 * which reads the output, calls Reap for the exit code and then marks the object finished.
 * Terminate signals the child and waits for that mark, or reaps the child itself when there is no
 * reader. m_mutex guards the state that caller and reader share, and m_changed announces
 * m_finished. Program, arguments and folder are set without the mutex and count from the next
 * Start.
 */
#include "platform/ChildProcess.h"

#include "platform/Process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Zel {

std::vector<std::string> SplitArgumentText(const std::string& text)
{
    std::vector<std::string> arguments;
    std::string current;
    bool inQuotes = false;
    // Tells an empty quoted argument from no argument at all: a "b c" "" gives three arguments,
    // the last one empty, while a run of blanks adds none.
    bool have = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A backslash before anything but a quote falls through to the last branch and is kept.
        if (c == '\\' && i + 1 < text.size() && text[i + 1] == '"') {
            current += '"';
            have = true;
            ++i;
        } else if (c == '"') {
            inQuotes = !inQuotes;
            have = true;
        } else if ((c == ' ' || c == '\t') && !inQuotes) {
            if (have)
                arguments.push_back(current);
            current.clear();
            have = false;
        } else {
            current += c;
            have = true;
        }
    }
    if (have)
        arguments.push_back(current);
    return arguments;
}

}  // namespace Zel

namespace {

void CloseFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    // The reset to -1 makes a second close harmless, so ClosePipes may run repeatedly.
    fd = -1;
}

// Signals the child's process group (it leads one), else the child alone.
void SignalChild(pid_t pid, int signal)
{
    // A negative pid addresses the process group. The child leads one because Start asks for a new
    // session.
    if (::kill(-pid, signal) != 0)
        ::kill(pid, signal);
}

bool Readable(int fd, int timeoutMs)
{
    pollfd p{fd, POLLIN, 0};
    int rc;
    while ((rc = ::poll(&p, 1, timeoutMs)) < 0 && errno == EINTR) {
    }
    // A hang-up also counts as readable; the read that follows then returns 0.
    return rc > 0;
}

}  // namespace

CZELRedirecter::~CZELRedirecter()
{
    Terminate();
    // Terminate returns early for a child that ended by itself, so its reader may still need
    // joining. Destroying a joinable std::thread would end the program.
    if (m_reader.joinable() && m_reader.get_id() != std::this_thread::get_id())
        m_reader.join();
    std::lock_guard lock(m_mutex);
    ClosePipes();
}

bool CZELRedirecter::SetProgram(const std::string& path)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    m_program = path;
    return true;
}

bool CZELRedirecter::SetArguments(const std::string& text)
{
    m_arguments = Zel::SplitArgumentText(text);
    return true;
}

bool CZELRedirecter::SetArgumentList(const std::vector<std::string>& arguments)
{
    m_arguments = arguments;
    return true;
}

bool CZELRedirecter::SetWorkingFolder(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    m_workingFolder = path;
    return true;
}

bool CZELRedirecter::IsFinished() const
{
    std::lock_guard lock(m_mutex);
    return m_finished;
}

pid_t CZELRedirecter::ProcessId() const
{
    std::lock_guard lock(m_mutex);
    return m_pid;
}

int32_t CZELRedirecter::ExitCode() const
{
    std::lock_guard lock(m_mutex);
    return m_exitCode;
}

// Callers hold m_mutex.
void CZELRedirecter::ClosePipes()
{
    CloseFd(m_inputWrite);
    CloseFd(m_outputRead);
    CloseFd(m_pidFd);
}

bool CZELRedirecter::Start(Zel::IChildOutputReceiver* receiver)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_finished || m_program.empty())
            return false;
    }
    if (m_reader.joinable())
        m_reader.join();  // the previous child's reader has finished

    std::lock_guard lock(m_mutex);
    ClosePipes();
    int output[2] = {-1, -1};
    int input[2] = {-1, -1};
    // Close-on-exec keeps these ends out of other programs the process starts, where a stray copy
    // would hold the pipe open.
    if (::pipe2(output, O_CLOEXEC) != 0)
        return false;
    if (::pipe2(input, O_CLOEXEC) != 0) {
        CloseFd(output[0]);
        CloseFd(output[1]);
        return false;
    }
    Zel::SpawnOptions options;
    options.program = m_program;
    options.arguments = m_arguments;
    options.workingFolder = m_workingFolder;
    options.stdinFd = input[0];
    options.stdoutFd = output[1];
    options.stderrFd = output[1];
    options.newSession = true;
    const pid_t pid = Zel::SpawnProcess(options);
    // The parent must drop the child's ends: the output pipe reports its end only after the last
    // write end is closed.
    CloseFd(input[0]);
    CloseFd(output[1]);
    if (pid <= 0) {
        CloseFd(input[1]);
        CloseFd(output[0]);
        return false;
    }
    m_finished = false;
    m_exited = false;
    m_terminated = false;
    m_exitCode = -1;
    m_pid = pid;
    m_inputWrite = input[1];
    m_outputRead = output[0];
    // This descriptor becomes readable when the child ends. If the call fails it is -1, and
    // ReaderLoop then relies on the end of the pipe alone.
    m_pidFd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    // Without a reader nothing notices the child's end, so IsFinished stays false until Terminate
    // has run.
    if (receiver == nullptr)
        return true;
    m_receiver = receiver;
    m_reader = std::thread(&CZELRedirecter::ReaderLoop, this, m_outputRead, m_pidFd, pid);
    return true;
}

// Works on its own copies of the descriptors, so it can read without the lock. They stay open
// because they are closed only after the loop.
void CZELRedirecter::ReaderLoop(int outputFd, int pidFd, pid_t pid)
{
    char buffer[4096];
    bool childEnded = false;
    for (;;) {
        if (!childEnded && pidFd >= 0) {
            pollfd fds[2] = {{outputFd, POLLIN, 0}, {pidFd, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                break;
            }
            childEnded = fds[1].revents != 0;
            if (fds[0].revents == 0)
                continue;
        }
        // Once the child has ended, take what is pending and stop: a process
        // it left behind may hold the pipe open.
        if (childEnded && !Readable(outputFd, 0))
            break;
        const ssize_t n = ::read(outputFd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        m_receiver->OnOutput(buffer, static_cast<std::size_t>(n));
    }
    Reap(pid);
    int32_t code;
    {
        std::lock_guard lock(m_mutex);
        code = m_exitCode;
    }
    // Called without the lock, so the receiver may ask for the exit code. IsFinished is still
    // false at this point.
    m_receiver->OnExit(code);
    std::lock_guard lock(m_mutex);
    ClosePipes();
    m_receiver = nullptr;
    m_pid = 0;
    m_finished = true;
    m_changed.notify_all();
}

void CZELRedirecter::Reap(pid_t pid)
{
    // Wait for the end without reaping, so that the pid cannot be reused while
    // Terminate may still signal it.
    siginfo_t info{};
    while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
    {
        std::lock_guard lock(m_mutex);
        // From here on Terminate sends no more signals, which must hold before waitpid frees the
        // pid.
        m_exited = true;
    }
    int status = 0;
    pid_t r;
    while ((r = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    std::lock_guard lock(m_mutex);
    // A failed wait gives -1, and a child that Terminate ended gives 0 whatever its real status
    // was.
    m_exitCode = r != pid ? -1 : m_terminated ? 0 : Zel::ExitCodeOfStatus(status);
}

bool CZELRedirecter::Terminate()
{
    std::unique_lock lock(m_mutex);
    if (m_finished || m_pid <= 0)
        return true;
    const pid_t pid = m_pid;
    if (!m_exited) {
        m_terminated = true;
        SignalChild(pid, SIGTERM);
    }
    if (m_reader.joinable()) {
        if (m_reader.get_id() == std::this_thread::get_id())
            return true;  // called from the receiver: the reader ends by itself
        // The wait releases the mutex, which the reader needs to record the exit and set
        // m_finished.
        if (!m_changed.wait_for(lock, std::chrono::milliseconds(m_graceMs), [&] { return m_finished; })) {
            if (!m_exited)
                SignalChild(pid, SIGKILL);
            m_changed.wait(lock, [&] { return m_finished; });
        }
        lock.unlock();
        m_reader.join();
        return true;
    }
    // No reader: reap here.
    lock.unlock();
    int status = 0;
    if (!Zel::WaitForProcess(pid, m_graceMs, &status)) {
        SignalChild(pid, SIGKILL);
        // After SIGKILL the wait has no time limit.
        Zel::WaitForProcess(pid, -1, &status);
    }
    lock.lock();
    m_exitCode = m_terminated ? 0 : Zel::ExitCodeOfStatus(status);
    m_exited = true;
    ClosePipes();
    m_pid = 0;
    m_finished = true;
    m_changed.notify_all();
    return true;
}
