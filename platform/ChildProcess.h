#pragma once
// Runs a console program as a child process with its standard input,
// output and error on pipes, and hands everything it writes, then its exit
// code, to a receiver.
//
// One reader thread per child reads the output pipe in pieces of up to 4096
// bytes until the pipe ends (or, when the child has ended, until nothing more
// is pending), then reaps the child and reports its exit code. The receiver
// is called on that thread. Stopping sends SIGTERM to the child's process
// group, SIGKILL when it has not ended within the grace period, and waits for
// it; the reader thread always ends by itself and is joined.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace Zel {

// Called on the reader thread; implementations must not throw (a user
// interface hands the calls on to its own thread).
class IChildOutputReceiver {
public:
    virtual ~IChildOutputReceiver() = default;
    // One piece of output (stdout and stderr together), in order.
    virtual void OnOutput(const char* data, std::size_t size) = 0;
    // The child has ended: its exit value, or 128 + the signal that ended it.
    virtual void OnExit(int32_t exitCode) = 0;
};

// Splits an argument text at blanks; double quotes group blanks into one
// argument and "\"" stands for a quote. Nothing else is interpreted.
std::vector<std::string> SplitArgumentText(const std::string& text);

}  // namespace Zel

class CZELRedirecter {
public:
    CZELRedirecter() = default;
    // Ends a child that still runs.
    ~CZELRedirecter();
    CZELRedirecter(const CZELRedirecter&) = delete;
    CZELRedirecter& operator=(const CZELRedirecter&) = delete;

    // True, and kept, when the file exists.
    bool SetProgram(const std::string& path);
    // Arguments as text (split by Zel::SplitArgumentText); always true.
    bool SetArguments(const std::string& text);
    // Arguments one by one; always true.
    bool SetArgumentList(const std::vector<std::string>& arguments);
    // True, and kept, when the path is a folder; empty: the caller's folder.
    bool SetWorkingFolder(const std::string& path);

    // Creates the pipes and starts the child; with a receiver also the reader
    // thread. Without one nothing reads the output. False when the child could
    // not be started (or one is still running).
    bool Start(Zel::IChildOutputReceiver* receiver);
    // Ends the running child and waits for it (and for the reader); true. A child it ended
    // reports the exit code 0.
    bool Terminate();

    // True once the child has ended and everything is cleaned up.
    bool IsFinished() const;
    pid_t ProcessId() const;
    int32_t ExitCode() const;
    // Time a child gets to end after SIGTERM before SIGKILL follows.
    void SetGracePeriodMs(int32_t ms) { m_graceMs = ms; }

private:
    void ReaderLoop(int outputFd, int pidFd, pid_t pid);
    // Reaps the child (m_mutex not held); records the exit code.
    void Reap(pid_t pid);
    void ClosePipes();

    bool m_finished = true;
    std::string m_program;
    std::vector<std::string> m_arguments;
    std::string m_workingFolder;
    int m_inputWrite = -1;  // parent's end of the child's input
    int m_outputRead = -1;  // parent's end of the child's output
    int m_pidFd = -1;
    std::thread m_reader;
    Zel::IChildOutputReceiver* m_receiver = nullptr;
    pid_t m_pid = 0;
    bool m_exited = false;      // the child has ended (possibly not reaped yet)
    bool m_terminated = false;  // Terminate ended it: its exit code is 0
    int32_t m_exitCode = -1;
    int32_t m_graceMs = 2000;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
};
