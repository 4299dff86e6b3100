#include "controls/common/FieldLength.h"

#include "controls/core/SheetFields.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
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
        if (watched != m_edit || event->type() != QEvent::KeyPress || m_edit->isReadOnly())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        QString added;
        if (key->matches(QKeySequence::Paste))
            added = QGuiApplication::clipboard()->text();
        else if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
                 !key->text().isEmpty() && key->text()[0].isPrint())
            added = key->text();
        if (added.isEmpty())
            return false;
        const QString kept = m_edit->text().remove(m_edit->selectionStart() < 0 ? 0 : m_edit->selectionStart(),
                                                   static_cast<int>(m_edit->selectedText().size()));
        if (FieldBytes((kept + added).toStdString()) <= m_max)
            return false;
        // Refused whole: a paste is never cut to what fits.
        QApplication::beep();
        QToolTip::showText(m_edit->mapToGlobal(QPoint(0, m_edit->height())),
                           QString::fromStdString(FieldLengthMessage(m_max)), m_edit);
        return true;
    }

private:
    QLineEdit* m_edit;
    std::size_t m_max;
};

}  // namespace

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
