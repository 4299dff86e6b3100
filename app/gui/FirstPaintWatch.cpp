#include "app/gui/FirstPaintWatch.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "foundation/text/Log.h"
#include "views/qt/MainFrame.h"

namespace Zel::App {

double MillisecondsSinceProcessStart()
{
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    const auto name = line.rfind(')');
    if (name == std::string::npos)
        return -1;
    // The fields after the program's name start with the third; the start time is the 22nd.
    std::istringstream fields(line.substr(name + 1));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
    }
    timespec now{};
    const long ticks = ::sysconf(_SC_CLK_TCK);
    if (!fields || ticks <= 0 || ::clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return -1;
    const double started = static_cast<double>(std::stoull(field)) / static_cast<double>(ticks);
    return (static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - started) * 1e3;
}

FirstPaintWatch::FirstPaintWatch(bool report, std::function<void()> afterPaint, std::function<bool()> opening)
    : m_report(report), m_afterPaint(std::move(afterPaint)), m_opening(std::move(opening))
{
    qApp->installEventFilter(this);
}

FirstPaintWatch::~FirstPaintWatch()
{
    if (!m_done)
        qApp->removeEventFilter(this);
}

bool FirstPaintWatch::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::Show && type != QEvent::Paint) || !watched->isWidgetType() || m_painted)
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    QWidget* frame = qobject_cast<Zel::Views::MainFrame*>(widget->window());
    if (!frame)
        return false;
    if (type == QEvent::Show && widget == frame && m_shown < 0) {
        m_shown = MillisecondsSinceProcessStart();
    } else if (type == QEvent::Paint && Opening()) {
        // Painted between the steps of an open: the window is painted again once it has ended.
        if (!m_repaintAfterOpen) {
            m_repaintAfterOpen = true;
            RepaintAfterOpen(frame);
        }
    } else if (type == QEvent::Paint) {
        m_painted = true;
        // Runs once the paint under way is done and flushed to the screen.
        QTimer::singleShot(0, this, [this] { Painted(); });
    }
    return false;
}

void FirstPaintWatch::RepaintAfterOpen(QPointer<QWidget> frame)
{
    if (Opening()) {
        QTimer::singleShot(10, this, [this, frame] { RepaintAfterOpen(frame); });
        return;
    }
    m_repaintAfterOpen = false;
    if (frame && !m_painted)
        frame->update();
}

void FirstPaintWatch::Painted()
{
    // An open begun since the paint (a dialog's event loop ran this): once it has ended.
    if (Opening()) {
        QTimer::singleShot(10, this, [this] { Painted(); });
        return;
    }
    qApp->removeEventFilter(this);
    m_done = true;
    const double painted = MillisecondsSinceProcessStart();
    if (m_report) {
        char text[128];
        std::snprintf(text, sizeof text,
                      "startup timing: main window shown %.0f ms, painted %.0f ms after the process started",
                      m_shown < 0 ? painted : m_shown, painted);
        std::fprintf(stderr, "%s\n", text);
        ZLog::LogMessage(ZLog::Info, "%s", text);
    }
    if (m_afterPaint)
        m_afterPaint();
}

}  // namespace Zel::App
