#include "controls/common/FieldLength.h"

#include "controls/core/SheetFields.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

namespace Zel::Controls {

namespace {

constexpr const char* kTipProperty = "fieldLengthTip";

// Watches the keys of one edit; the edit's own maximum length stops the input.
class FieldLengthGuard : public QObject {
public:
    FieldLengthGuard(QLineEdit* edit, std::size_t maxBytes) : QObject(edit), m_edit(edit), m_max(maxBytes)
    {
        setObjectName(kName);
        // The sign of a full field: "8/8" at its right end while it holds its limit.
        m_sign = new QLabel(edit);
        m_sign->setObjectName("fieldLengthSign");
        m_sign->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_sign->setForegroundRole(QPalette::PlaceholderText);
        QObject::connect(edit, &QLineEdit::textChanged, this, [this] { updateSign(); });
        updateSign();
    }
    static constexpr const char* kName = "fieldLengthGuard";

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only these events may touch the edit: others also come while it is destroyed.
        const QEvent::Type type = event->type();
        if (watched != m_edit)
            return false;
        if (type == QEvent::Resize) {
            placeSign();
            return false;
        }
        if ((type != QEvent::KeyPress && type != QEvent::ContextMenu) || m_edit->isReadOnly())
            return false;
        if (event->type() == QEvent::ContextMenu) {
            // The menu's Paste is refused whole as the keys' is, never cut to what fits.
            ExecMenuWithOwnPaste(m_edit, static_cast<QContextMenuEvent*>(event)->globalPos(), [this] { paste(); });
            return true;
        }
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Paste)) {
            paste();
            return true;
        }
        QString added;
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
            !key->text().isEmpty() && key->text()[0].isPrint())
            added = key->text();
        return !added.isEmpty() && !Fits(added);
    }

private:
    // A paste that fits goes in whole, its tabs and line breaks as blanks.
    void paste()
    {
        const QString text =
            QString::fromStdString(ControlCharactersToBlanks(QGuiApplication::clipboard()->text().toStdString()));
        if (!text.isEmpty() && Fits(text))
            m_edit->insert(text);
    }

    // Whether `added` fits in place of the selection and has a byte in the code page for every
    // character; when not, the reason is shown at the field.
    bool Fits(const QString& added) const
    {
        const std::string foreign = CharactersOutsideCodePage(added.toStdString());
        if (!foreign.empty())
            return Refuse(CodePageMessage(foreign));
        const QString kept = m_edit->text().remove(m_edit->selectionStart() < 0 ? 0 : m_edit->selectionStart(),
                                                   static_cast<int>(m_edit->selectedText().size()));
        if (FieldBytes((kept + added).toStdString()) <= m_max)
            return true;
        return Refuse(FieldLengthMessage(m_max));
    }
    bool Refuse(const std::string& message) const
    {
        QApplication::beep();
        QToolTip::showText(m_edit->mapToGlobal(QPoint(0, m_edit->height())), QString::fromStdString(message), m_edit);
        return false;
    }

    void updateSign()
    {
        const std::size_t used = FieldBytes(m_edit->text().toStdString());
        m_sign->setText(QString("%1/%2").arg(used).arg(m_max));
        m_sign->setVisible(m_max > 0 && used >= m_max);
        placeSign();
    }
    // The sign stands in the field's right margin, which is widened for it while it shows: the
    // text area ends before the sign and scrolls, never running under it.
    void placeSign()
    {
        m_sign->adjustSize();
        const int frame = m_edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_edit);
        const int gap = 2;
        const int wanted = m_sign->isVisibleTo(m_edit) ? m_sign->width() + 2 * gap : 0;
        if (wanted != m_ownMargin) {
            // Only the part of the margin the sign added is taken back.
            QMargins margins = m_edit->textMargins();
            margins.setRight(std::max(0, margins.right() - m_ownMargin) + wanted);
            m_ownMargin = wanted;
            m_edit->setTextMargins(margins);
        }
        m_sign->move(m_edit->width() - m_sign->width() - frame - gap, (m_edit->height() - m_sign->height()) / 2);
    }

    QLineEdit* m_edit;
    std::size_t m_max;
    QLabel* m_sign;
    int m_ownMargin = 0;  // the part of the right text margin that is the sign's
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
    delete edit->findChild<QLabel*>("fieldLengthSign", Qt::FindDirectChildrenOnly);
    edit->installEventFilter(new FieldLengthGuard(edit, maxBytes));
}

}  // namespace Zel::Controls
