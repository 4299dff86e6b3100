#include "controls/common/FileChangeMessage.h"

#include <QCoreApplication>

WindowsMessageFileChangeEventHandler::WindowsMessageFileChangeEventHandler(QObject* window, int message)
    : m_window(window), m_message(message)
{
}

bool WindowsMessageFileChangeEventHandler::OnFileChange()
{
    QPointer<QObject> window = m_window;
    if (!window)
        return false;
    QCoreApplication::postEvent(window.data(), new QEvent(static_cast<QEvent::Type>(m_message)));
    return true;
}
