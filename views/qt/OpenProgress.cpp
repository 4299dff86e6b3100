#include "views/qt/OpenProgress.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWindow>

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
        m_window->setMinimumWidth(320);
        m_window->adjustSize();
        if (m_parent && m_parent->isVisible())
            m_window->move(m_parent->geometry().center() - m_window->rect().center());
        m_window->show();
        ++m_timesShown;
        // The window system maps the window first: drawn once it is there (a quarter of a
        // second at most), so that it does not stand empty while the open goes on.
        QElapsedTimer mapping;
        mapping.start();
        while (m_window->windowHandle() && !m_window->windowHandle()->isExposed() && mapping.elapsed() < 250) {
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            QThread::msleep(5);
        }
    }
    m_window->setMaximum(total);
    m_window->setValue(done);
    // Draws the window without taking the user's input.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_window->repaint();
}

void OpenProgress::End()
{
    m_running = false;
    delete m_window;
}

}  // namespace Zel::Views
