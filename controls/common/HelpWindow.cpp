/*
 * Shows one shared help window and moves it to the page and section asked for. Show is the way in:
 * it refuses an unreadable file before it touches any window, reuses or replaces the window held
 * by Shown(), then has goTo load the page and scroll. The shared pointer empties itself when a
 * closed window is deleted, so Current does not return a deleted one.
 */
#include "controls/common/HelpWindow.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

namespace Zel::Controls {

namespace {
QPointer<HelpWindow>& Shown()
{
    static QPointer<HelpWindow> window;
    return window;
}
}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName("helpWindow");
    setWindowTitle(tr("Tamsora Help"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName("helpText");
    m_browser->setOpenExternalLinks(true);
    layout->addWidget(m_browser, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setObjectName("close");
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(buttons);
    resize(720, 560);
}

void HelpWindow::goTo(const QUrl& page)
{
    // The page once; a new section of the same page only scrolls to it.
    QUrl file = page;
    file.setFragment(QString());
    QUrl shown = m_browser->source();
    shown.setFragment(QString());
    if (shown != file)
        m_browser->setSource(file);
    const QString section = page.fragment();
    // Holds `section` by copy, because the timer below runs it after goTo has returned.
    auto scroll = [this, section] {
        if (section.isEmpty())
            m_browser->verticalScrollBar()->setValue(0);
        else
            m_browser->scrollToAnchor(section);
    };
    scroll();
    // Again once the window is laid out at its size, which moves the section.
    QTimer::singleShot(0, this, scroll);
}

bool HelpWindow::Show(const QUrl& page, QWidget* owner)
{
    if (!page.isLocalFile() || !QFileInfo(page.toLocalFile()).isReadable())
        return false;
    QWidget* parent = owner ? owner->window() : nullptr;
    if (Shown() && Shown()->parentWidget() != parent) {
        Shown()->close();
        // WA_DeleteOnClose deletes the window later, from the event loop, so the pointer is
        // emptied by hand; otherwise the next test would find the closing window and reuse it for
        // the wrong parent.
        Shown() = nullptr;
    }
    if (!Shown())
        Shown() = new HelpWindow(parent);
    HelpWindow* window = Shown();
    window->show();
    window->raise();
    window->activateWindow();
    window->goTo(page);
    return true;
}

HelpWindow* HelpWindow::Current() { return Shown(); }

}  // namespace Zel::Controls
