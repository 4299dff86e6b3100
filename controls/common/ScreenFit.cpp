/*
 * Keeps dialogs within the available area of their screen. An application-wide filter catches the
 * Show event of each QDialog window and passes it to KeepWindowInsideScreen, which adds the frame
 * margins to the window's geometry, has KeepRectInside fit that rectangle, and takes the margins
 * off again.
 */
#include "controls/common/ScreenFit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include "controls/core/DialogPlacement.h"

namespace Zel::Controls {

namespace {

// The frame around the window's contents; before the window has one, a title bar.
QMargins FrameMargins(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    const QMargins known(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                         frame.bottom() - inner.bottom());
    // All margins are zero while the window system has not given the window a frame; the style's
    // title bar height then stands in.
    if (!known.isNull())
        return known;
    const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return QMargins(0, title, 0, 0);
}

class DialogScreenFitFilter final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() && qobject_cast<QDialog*>(widget))
                KeepWindowInsideScreen(*widget);
        }
        return false;
    }
};

}  // namespace

QRect AvailableScreenArea(const QWidget& window)
{
    // A window not yet visible may not have settled on a screen, so its parent's is preferred
    // until then.
    const QScreen* screen = window.isVisible() ? window.screen() : nullptr;
    if (!screen && window.parentWidget())
        screen = window.parentWidget()->window()->screen();
    if (!screen)
        screen = window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QSize AvailableClientSize(const QWidget& window)
{
    const QRect area = AvailableScreenArea(window);
    const QMargins m = FrameMargins(window);
    return QSize(area.width() - m.left() - m.right(), area.height() - m.top() - m.bottom());
}

void KeepWindowInsideScreen(QWidget& window)
{
    const QRect area = AvailableScreenArea(window);
    if (area.isEmpty() || window.isMaximized() || window.isFullScreen())
        return;
    const QMargins m = FrameMargins(window);
    const QRect inner = window.geometry();
    // QRect's right and bottom are inclusive and ScreenRect's are exclusive, hence the + 1.
    const ScreenRect frame{inner.left() - m.left(), inner.top() - m.top(), inner.right() + 1 + m.right(),
                           inner.bottom() + 1 + m.bottom()};
    const ScreenRect placed =
        KeepRectInside(frame, {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()});
    // A window that already fits is not touched, so its position stays as it was.
    if (placed == frame)
        return;
    const QSize size(placed.right - placed.left - m.left() - m.right(),
                     placed.bottom - placed.top - m.top() - m.bottom());
    // The minimum size wins over the fit, so such a window can stay larger than the area.
    if (size != inner.size())
        window.resize(size.expandedTo(window.minimumSize()));
    // Reads the size back from the window, as its size limits may have altered the one asked for.
    window.setGeometry(QRect(QPoint(placed.left + m.left(), placed.top + m.top()), window.size()));
}

void InstallDialogScreenFit(QApplication& app)
{
    static QPointer<DialogScreenFitFilter> filter;
    if (!filter) {
        filter = new DialogScreenFitFilter(&app);
        app.installEventFilter(filter);
    }
}

}  // namespace Zel::Controls
