#pragma once
// The start hook that watches the main window come up: when it is shown and when its first
// paint of a template is done (a paint while the template is still being opened, between the
// steps of a slow open, is not one). Then it reports the two times (when asked) and runs
// `afterPaint` (the close of a program started only to come up), and watches no more.
#include <functional>

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace Zel::App {

// Milliseconds from the start of this process to now. The kernel keeps the start in clock
// ticks (10 ms), so the figure is up to one tick high; -1 when the system does not tell.
double MillisecondsSinceProcessStart();

class FirstPaintWatch final : public QObject {
public:
    // `opening` tells whether a template is being opened: the watch waits for its end.
    FirstPaintWatch(bool report, std::function<void()> afterPaint, std::function<bool()> opening = {});
    ~FirstPaintWatch() override;
    FirstPaintWatch(const FirstPaintWatch&) = delete;
    FirstPaintWatch& operator=(const FirstPaintWatch&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Opening() const { return m_opening && m_opening(); }
    // Once the open under way has ended, has the window painted again.
    void RepaintAfterOpen(QPointer<QWidget> frame);
    void Painted();

    bool m_report;
    std::function<void()> m_afterPaint;
    std::function<bool()> m_opening;
    double m_shown = -1;
    bool m_painted = false;
    bool m_repaintAfterOpen = false;
    bool m_done = false;
};

}  // namespace Zel::App
