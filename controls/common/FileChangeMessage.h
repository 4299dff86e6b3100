#pragma once
// A file-change handler that posts an event of a given type to a receiver, so
// the receiver reacts on its own thread instead of the watcher's.
#include "foundation/settings/FileChangeEventHandler.h"

#include <QEvent>
#include <QObject>
#include <QPointer>

class WindowsMessageFileChangeEventHandler : public FileChangeEventHandler {
public:
    // `message` is the event type posted (QEvent::User and up).
    WindowsMessageFileChangeEventHandler(QObject* window, int message);
    // Posts the event; false when the receiver no longer exists.
    bool OnFileChange() override;

private:
    QPointer<QObject> m_window;
    int m_message;
};
