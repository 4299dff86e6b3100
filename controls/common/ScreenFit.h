#pragma once
// Windows that fit their screen: a dialog is never larger than the available
// area of the screen it opens on (the screen less its panels) and opens
// inside that area.
class QApplication;
class QRect;
class QSize;
class QWidget;

namespace Zel::Controls {

// The available area of the screen the window opens on: its own screen once
// it has one, else its parent's, else the primary screen's.
QRect AvailableScreenArea(const QWidget& window);
// The room the window's contents may take there: the area less the window's
// frame (estimated from the style's title bar before the window has a frame).
QSize AvailableClientSize(const QWidget& window);
// Cuts the window, frame included, to the available area and moves it inside.
void KeepWindowInsideScreen(QWidget& window);
// Every dialog the application shows from now on opens through KeepWindowInsideScreen.
void InstallDialogScreenFit(QApplication& app);

}  // namespace Zel::Controls
