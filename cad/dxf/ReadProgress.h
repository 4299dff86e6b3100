#pragma once
// The progress and cancel hook of reading a drawing: the reader calls it, on the thread that
// asked for the read, with the fraction of the read done; false stops the read, which ends as
// cancelled (read_cancelled), not as a fault of the file.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <thread>

namespace Zel::cad::dxf {

// The fraction of the read done (0 to 1); returns false to stop the read. Called at the start
// of a read and then at most every 20 ms (so that a hook that paints a window costs little) while
// the reader works, whose steps between two checks take well under a millisecond.
using read_progress = std::function<bool(double fraction)>;

// Thrown by a read that its progress hook stopped. Deliberately no std::exception (as
// boost::thread_interrupted is none): a cancelled read is no error, so the handlers of errors
// (catch std::exception) let it pass to the one who asked for the read, and nothing it read is
// kept.
class read_cancelled {
public:
    const char* what() const noexcept { return "the read was cancelled"; }
};

namespace detail {

// The hook during one read. Any thread may check it (and throws read_cancelled once the read is
// stopped); only the thread that made it calls the hook. The work of a read is given in parts
// (`span`), each a range of the whole read's fraction, whose done amount the workers add to.
class progress_monitor {
public:
    explicit progress_monitor(const read_progress* hook)
        : m_hook(hook && *hook ? hook : nullptr), m_owner(std::this_thread::get_id())
    {
    }
    progress_monitor(const progress_monitor&) = delete;
    progress_monitor& operator=(const progress_monitor&) = delete;

    bool active() const { return m_hook != nullptr; }
    bool stopped() const { return m_stopped.load(std::memory_order_relaxed); }

    // The next part of the read covers [from, to] of the fraction and `total` units of work.
    void span(double from, double to, std::size_t total)
    {
        m_from = from;
        m_to = to;
        m_total = total > 0 ? total : 1;
        m_done.store(0, std::memory_order_relaxed);
    }
    void set_total(std::size_t total) { m_total = total > 0 ? total : 1; }
    void set_done(std::size_t done) { m_done.store(done, std::memory_order_relaxed); }
    void add_done(std::size_t amount) { m_done.fetch_add(amount, std::memory_order_relaxed); }

    // Throws read_cancelled once the read is stopped; on the reading thread, asks the hook when
    // it is due.
    void check()
    {
        if (!m_hook)
            return;
        if (!poll())
            throw read_cancelled();
    }
    // The same without throwing: false once the read is stopped.
    bool poll()
    {
        if (!m_hook)
            return true;
        if (stopped())
            return false;
        if (std::this_thread::get_id() != m_owner)
            return true;
        const auto now = std::chrono::steady_clock::now();
        if (now < m_next)
            return true;
        m_next = now + std::chrono::milliseconds(20);
        if (!(*m_hook)(fraction())) {
            m_stopped.store(true, std::memory_order_relaxed);
            return false;
        }
        return true;
    }

private:
    double fraction() const
    {
        const double part = static_cast<double>(m_done.load(std::memory_order_relaxed)) / static_cast<double>(m_total);
        return m_from + (m_to - m_from) * (part < 1 ? part : 1);
    }

    const read_progress* m_hook;
    std::thread::id m_owner;
    std::atomic<bool> m_stopped{false};
    std::atomic<std::size_t> m_done{0};
    std::size_t m_total = 1;
    double m_from = 0, m_to = 1;
    std::chrono::steady_clock::time_point m_next{};
};

}  // namespace detail

}  // namespace Zel::cad::dxf
