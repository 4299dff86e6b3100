#include "views/qt/OpenProgress.h"

#include <QApplication>

namespace Zel::Views {

OpenProgress::OpenProgress(Clock clock) : m_clock(std::move(clock)) {}

OpenProgress::~OpenProgress() { delete m_window; }

void OpenProgress::Begin()
{
    m_running = true;
    m_start = m_clock();
}

void OpenProgress::Step(int done, int total)
{
    if (!m_running || total <= 0)
        return;
    if (!m_window) {
        if (m_clock() - m_start < kShowAfter)
            return;
        m_window = new QProgressDialog(QObject::tr("Opening the template..."), QString(), 0, total, m_parent);
        m_window->setObjectName("openProgress");
        m_window->setWindowTitle(QObject::tr("Open"));
        m_window->setMinimumDuration(0);
        m_window->setAutoReset(false);
        m_window->setAutoClose(false);
        m_window->show();
        ++m_timesShown;
    }
    m_window->setMaximum(total);
    m_window->setValue(done);
    // Draws the window (the first time: maps it) without taking the user's input.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void OpenProgress::End()
{
    m_running = false;
    delete m_window;
}

}  // namespace Zel::Views
