#pragma once
// The progress of an open that takes long: a small window with a bar, shown once the open
// has taken half a second and updated at each of its steps. It lets the window system draw
// (no user input reaches the program meanwhile), which is why start hooks ask
// CTamsoraDoc::IsOpening before they act.
#include <chrono>
#include <functional>
#include <QPointer>
#include <QProgressDialog>

#include "document/DocumentHost.h"

namespace Zel::Views {

class OpenProgress : public Zel::Doc::IProgress {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::milliseconds kShowAfter{500};

    // `clock` stands in for the steady clock (tests move it on by hand).
    explicit OpenProgress(Clock clock = std::chrono::steady_clock::now);
    ~OpenProgress() override;

    // The window the progress is shown over; none: a window of its own.
    void SetParent(QWidget* parent) { m_parent = parent; }

    void Begin() override;
    void Step(int done, int total) override;
    void End() override;

    // The progress window while it is shown; null otherwise.
    QProgressDialog* Window() const { return m_window; }
    // How many opens have shown it.
    int TimesShown() const { return m_timesShown; }

private:
    Clock m_clock;
    QWidget* m_parent = nullptr;
    bool m_running = false;
    std::chrono::steady_clock::time_point m_start{};
    QPointer<QProgressDialog> m_window;
    int m_timesShown = 0;
};

}  // namespace Zel::Views
