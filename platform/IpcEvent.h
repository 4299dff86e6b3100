#pragma once
// A named manual-reset event shared by the programs of one user session.
//
// The event is a small state file in "$XDG_RUNTIME_DIR/ZEL/" (or a private folder
// under the temporary folder when that variable is unset): one state byte and a
// 64-bit generation counter, changed under flock. Waiters watch the file with
// inotify, so a set wakes every waiter in every process, and the state survives
// until someone resets it, as with a manual-reset event.
#include <cstdint>
#include <filesystem>
#include <string>

class CIpcEvent {
public:
    enum class WaitResult { Set, Stopped, Timeout, Failed };

    // Opens the event `name`, creating it not set when it does not exist yet.
    // An existing event keeps its state.
    explicit CIpcEvent(const std::string& name);
    ~CIpcEvent();
    CIpcEvent(const CIpcEvent&) = delete;
    CIpcEvent& operator=(const CIpcEvent&) = delete;

    const std::string& Name() const { return m_name; }
    bool IsValid() const { return m_fd >= 0; }

    bool Set();
    bool Reset();
    bool IsSet() const;
    // Counts the sets since the event was created.
    std::uint64_t Generation() const;

    // Waits until the event is set, `stopFd` becomes readable (an eventfd or pipe,
    // -1 for none), or `timeoutMs` passes (-1: no limit).
    WaitResult Wait(int timeoutMs, int stopFd = -1) const;

    // The folder holding the events of this session.
    static std::filesystem::path Folder();
    // The state file of the event `name` (characters other than letters, digits,
    // '-', '_' and '.' become '_').
    static std::filesystem::path PathOf(const std::string& name);

private:
    struct State {
        bool set = false;
        std::uint64_t generation = 0;
    };
    bool ReadState(State& state) const;
    bool WriteState(const State& state) const;

    std::string m_name;
    std::filesystem::path m_path;
    int m_fd = -1;
};
