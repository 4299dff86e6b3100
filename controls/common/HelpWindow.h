#pragma once
// The program's own help window: the shipped help, an HTML file, in a text
// browser at the section asked for. It serves where the desktop has no web
// browser. One window at a time: asking again shows the same window at the
// new section (a new one when it belongs to another window).
#include <QDialog>
#include <QUrl>

class QTextBrowser;

namespace Zel::Controls {

class HelpWindow : public QDialog {
    Q_OBJECT
public:
    // Shows `page` (a local file, its fragment the section) beside `owner`'s
    // window, which it stays in front of and usable with, also when that
    // window is modal. False when the file cannot be read.
    static bool Show(const QUrl& page, QWidget* owner);
    // The window shown last, null when none is open.
    static HelpWindow* Current();

    QTextBrowser* browser() const { return m_browser; }

private:
    explicit HelpWindow(QWidget* parent);
    void goTo(const QUrl& page);

    QTextBrowser* m_browser;
};

}  // namespace Zel::Controls
