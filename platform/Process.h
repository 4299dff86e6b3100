#pragma once
// Starting programs from an argument vector, never through a shell.
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace Zel {

struct SpawnOptions {
    // The program: a path, or a bare name looked up in PATH.
    std::string program;
    // The arguments after the program name (argv[1] on).
    std::vector<std::string> arguments;
    // "NAME=value" entries; none: the caller's environment.
    std::optional<std::vector<std::string>> environment;
    // The child's working folder; empty: the caller's.
    std::string workingFolder;
    // Descriptors for the child's standard input, output and error; -1 keeps
    // the caller's. Every other descriptor is closed in the child.
    int stdinFd = -1;
    int stdoutFd = -1;
    int stderrFd = -1;
    // Starts the child in a session (and process group) of its own, away
    // from the caller's terminal.
    bool newSession = false;
};

// Starts the program; returns its process id, or -1 with `*error` (when
// given) set to the errno value of the failure.
pid_t SpawnProcess(const SpawnOptions& options, int* error = nullptr);

// Waits for a child started here. timeoutMs < 0 waits without limit.
// Returns true when it ended, with its wait status in `*status`.
bool WaitForProcess(pid_t pid, int timeoutMs, int* status = nullptr);

// The exit code of a wait status: the exit value, or 128 + the signal.
int ExitCodeOfStatus(int status);

}  // namespace Zel
