/*
 * Starts children with posix_spawn and collects them with waitpid. The set-up of the file actions
 * passes its error number along in rc; once that is non-zero, the later actions and the spawn are
 * skipped, and one place at the end releases the spawn objects and reports the failure. A started
 * child is the caller's to wait for.
 */
#include "platform/Process.h"

#include <cerrno>
#include <chrono>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace Zel {
namespace {

// The pointers borrow the text of `items`, which must stay alive and unchanged while the list is
// in use. The null entry marks the end for the spawn call.
std::vector<char*> PointerList(const std::vector<std::string>& items)
{
    std::vector<char*> list;
    list.reserve(items.size() + 1);
    for (const auto& item : items)
        list.push_back(const_cast<char*>(item.c_str()));
    list.push_back(nullptr);
    return list;
}

}  // namespace

pid_t SpawnProcess(const SpawnOptions& options, int* error)
{
    auto fail = [error](int code) {
        if (error != nullptr)
            *error = code;
        return pid_t{-1};
    };
    if (options.program.empty())
        return fail(ENOENT);

    std::vector<std::string> argvText;
    argvText.push_back(options.program);
    argvText.insert(argvText.end(), options.arguments.begin(), options.arguments.end());
    std::vector<char*> argv = PointerList(argvText);
    std::vector<char*> envp;
    if (options.environment)
        envp = PointerList(*options.environment);

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return fail(ENOMEM);
    int rc = 0;
    const int fds[3] = {options.stdinFd, options.stdoutFd, options.stderrFd};
    for (int target = 0; target < 3 && rc == 0; ++target)
        if (fds[target] >= 0)
            rc = posix_spawn_file_actions_adddup2(&actions, fds[target], target);
    // File actions run in the order they were added: closing everything from 3 up must follow the
    // dup2 calls, whose sources may be among those descriptors.
    if (rc == 0)
        rc = posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    // The child changes folder before the program is started, so a relative program path with a
    // '/' is resolved from workingFolder.
    if (rc == 0 && !options.workingFolder.empty())
        rc = posix_spawn_file_actions_addchdir_np(&actions, options.workingFolder.c_str());

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The child starts with default signal handling and an empty signal mask.
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    if (options.newSession)
        flags |= POSIX_SPAWN_SETSID;
    posix_spawnattr_setflags(&attributes, flags);

    pid_t pid = -1;
    if (rc == 0) {
        char** env = options.environment ? envp.data() : environ;
        if (options.program.find('/') != std::string::npos)
            rc = posix_spawn(&pid, options.program.c_str(), &actions, &attributes, argv.data(), env);
        else
            rc = posix_spawnp(&pid, options.program.c_str(), &actions, &attributes, argv.data(), env);
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return fail(rc);
    return pid;
}

// False also covers a time-out, after which the child can be waited for again. Success reaps the
// child, so its pid must not be waited for a second time.
bool WaitForProcess(pid_t pid, int timeoutMs, int* status)
{
    if (pid <= 0)
        return false;
    int s = 0;
    if (timeoutMs < 0) {
        pid_t r;
        while ((r = ::waitpid(pid, &s, 0)) < 0 && errno == EINTR) {
        }
        if (r != pid)
            return false;
    } else {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            const pid_t r = ::waitpid(pid, &s, WNOHANG);
            if (r == pid)
                break;
            if (r < 0 && errno != EINTR)
                return false;
            // Tested after waitpid, so a timeout of 0 still asks once.
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    if (status != nullptr)
        *status = s;
    return true;
}

int ExitCodeOfStatus(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // A child killed by signal 9 gives 137; a status of neither kind, such as that of a stopped
    // child, gives -1.
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace Zel
