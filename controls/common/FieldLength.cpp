#include "controls/common/FieldLength.h"

#include "controls/core/SheetFields.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolTip>

namespace Zel::Controls {

namespace {

constexpr const char* kTipProperty = "fieldLengthTip";

// Watches the keys of one edit; the edit's own maximum length stops the input.
class FieldLengthGuard : public QObject {
public:
    FieldLengthGuard(QLineEdit* edit, std::size_t maxBytes) : QObject(edit), m_edit(edit), m_max(maxBytes)
    {
        setObjectName(kName);
    }
    static constexpr const char* kName = "fieldLengthGuard";

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only these two events may touch the edit: others also come while it is destroyed.
        const QEvent::Type type = event->type();
        if (watched != m_edit || (type != QEvent::KeyPress && type != QEvent::ContextMenu) || m_edit->isReadOnly())
            return false;
        if (event->type() == QEvent::ContextMenu) {
            // The menu's Paste is refused whole as the keys' is, never cut to what fits.
            ExecMenuWithOwnPaste(m_edit, static_cast<QContextMenuEvent*>(event)->globalPos(), [this] {
                if (Fits(QGuiApplication::clipboard()->text()))
                    m_edit->paste();
            });
            return true;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        QString added;
        if (key->matches(QKeySequence::Paste))
            added = QGuiApplication::clipboard()->text();
        else if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
                 !key->text().isEmpty() && key->text()[0].isPrint())
            added = key->text();
        return !added.isEmpty() && !Fits(added);
    }

private:
    // Whether `added` fits in place of the selection; when not, the limit is shown.
    bool Fits(const QString& added) const
    {
        const QString kept = m_edit->text().remove(m_edit->selectionStart() < 0 ? 0 : m_edit->selectionStart(),
                                                   static_cast<int>(m_edit->selectedText().size()));
        if (FieldBytes((kept + added).toStdString()) <= m_max)
            return true;
        QApplication::beep();
        QToolTip::showText(m_edit->mapToGlobal(QPoint(0, m_edit->height())),
                           QString::fromStdString(FieldLengthMessage(m_max)), m_edit);
        return false;
    }

    QLineEdit* m_edit;
    std::size_t m_max;
};

}  // namespace

QAction* StandardPasteAction(const QMenu* menu)
{
    if (!menu)
        return nullptr;
    const QString shortcut = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction* action : menu->actions())
        if (!shortcut.isEmpty() && action->text().endsWith(QLatin1Char('\t') + shortcut))
            return action;
    return nullptr;
}

void ExecMenuWithOwnPaste(QLineEdit* edit, const QPoint& globalPos, const std::function<void()>& paste)
{
    QMenu* menu = edit->createStandardContextMenu();
    if (QAction* action = StandardPasteAction(menu)) {
        action->disconnect();
        QObject::connect(action, &QAction::triggered, edit, paste);
    }
    menu->exec(globalPos);
    delete menu;
}

void LimitFieldLength(QLineEdit* edit, std::size_t maxBytes)
{
    if (!edit)
        return;
    edit->setMaxLength(static_cast<int>(maxBytes));
    if (edit->toolTip().isEmpty() || edit->property(kTipProperty).toBool()) {
        edit->setToolTip(QString::fromStdString(FieldLengthMessage(maxBytes)));
        edit->setProperty(kTipProperty, true);  // the limit's own tip, replaced by a new limit
    }
    delete edit->findChild<QObject*>(FieldLengthGuard::kName, Qt::FindDirectChildrenOnly);
    edit->installEventFilter(new FieldLengthGuard(edit, maxBytes));
}

}  // namespace Zel::Controls
