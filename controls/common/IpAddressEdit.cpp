#include "controls/common/IpAddressEdit.h"

#include "controls/core/IpAddress.h"
#include "platform/Prompt.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

IpAddressEdit::IpAddressEdit(QWidget* parent, bool noValidate) : QFrame(parent), m_noValidate(noValidate)
{
    setFrameShape(QFrame::StyledPanel);
    setFocusPolicy(Qt::StrongFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(0);
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            row->addWidget(new QLabel(".", this));
        auto* part = new QLineEdit(this);
        part->setObjectName(QString("part%1").arg(i + 1));
        part->setMaxLength(3);
        part->setAlignment(Qt::AlignCenter);
        part->setFrame(false);
        part->installEventFilter(this);
        row->addWidget(part, 1);
        m_parts[i] = part;
    }
    setFocusProxy(m_parts[0]);
}

void IpAddressEdit::setAddress(const std::array<uint8_t, 4>& bytes)
{
    for (int i = 0; i < 4; ++i)
        m_parts[i]->setText(QString::fromStdString(IpAddressPartText(bytes[i])));
}

bool IpAddressEdit::address(std::array<uint8_t, 4>& bytes, bool showErrors, int* failingPart)
{
    std::array<std::string, 4> texts;
    for (int i = 0; i < 4; ++i)
        texts[i] = m_parts[i]->text().toStdString();
    const IpAddressRead read = ReadIpAddress(texts);
    if (failingPart)
        *failingPart = read.failingPart;
    if (read.ok) {
        bytes = read.bytes;
        return true;
    }
    if (showErrors)
        Zel::ShowMessage(read.message, kIpAddressErrorCaption, Zel::MB_OK | Zel::MB_ICONWARNING);
    FocusPart(read.failingPart - 1);
    return false;
}

void IpAddressEdit::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    for (QLineEdit* part : m_parts)
        part->setReadOnly(readOnly);
    update();
}

void IpAddressEdit::focusInEvent(QFocusEvent* event)
{
    QFrame::focusInEvent(event);
    FocusPart(0);
}

int IpAddressEdit::CurrentPart() const
{
    const QWidget* current = focusWidget();
    for (int i = 0; i < 4; ++i)
        if (m_parts[i] == current)
            return i;
    return 0;
}

void IpAddressEdit::keyPressEvent(QKeyEvent* event)
{
    QApplication::sendEvent(m_parts[CurrentPart()], event);
}

void IpAddressEdit::FocusPart(int index)
{
    if (index < 0 || index > 3)
        return;
    m_parts[index]->setFocus();
    m_parts[index]->selectAll();
}

void IpAddressEdit::LeaveField(bool backwards)
{
    QWidget* w = backwards ? m_parts[0] : m_parts[3];
    for (int guard = 0; guard < 1000; ++guard) {
        w = backwards ? w->previousInFocusChain() : w->nextInFocusChain();
        if (!w || w == m_parts[0] || w == m_parts[3])
            return;
        if (w != this && !isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
            w->isVisibleTo(window())) {
            w->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            return;
        }
    }
}

bool IpAddressEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // A part entered other than by the mouse is typed over, as the field is when it gets the focus.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        auto* part = qobject_cast<QLineEdit*>(watched);
        if (part && reason != Qt::MouseFocusReason && reason != Qt::ActiveWindowFocusReason &&
            reason != Qt::PopupFocusReason) {
            part->event(event);
            part->selectAll();
            return true;
        }
    }
    if (event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    int index = -1;
    for (int i = 0; i < 4; ++i)
        if (watched == m_parts[i])
            index = i;
    if (index < 0)
        return QFrame::eventFilter(watched, event);
    if (QWidget* current = focusWidget(); current != watched && std::find(m_parts.begin(), m_parts.end(), current) != m_parts.end()) {
        // Keys go to the part the caret moved to, also when sent to another part.
        QApplication::sendEvent(current, event);
        return true;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    QLineEdit* part = m_parts[index];
    const bool movedOn = m_movedOnTo == index;
    m_movedOnTo = -1;
    switch (key->key()) {
    case Qt::Key_Tab: LeaveField(false); return true;
    case Qt::Key_Backtab: LeaveField(true); return true;
    case Qt::Key_Left:
        if (part->cursorPosition() == 0 && !part->hasSelectedText() && index > 0) {
            m_parts[index - 1]->setFocus();
            return true;
        }
        return false;
    case Qt::Key_Right:
        if (part->cursorPosition() == part->text().size() && !part->hasSelectedText() && index < 3) {
            m_parts[index + 1]->setFocus();
            m_parts[index + 1]->setCursorPosition(0);
            return true;
        }
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: return false;  // the dialog's default button and Cancel
    default: break;
    }
    const QString text = key->text();
    if (text.isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    switch (ClassifyIpAddressChar(text[0].unicode())) {
    case IpAddressChar::Control: return false;
    case IpAddressChar::Refuse: QApplication::beep(); return true;
    case IpAddressChar::NextPart:
        if (!movedOn)
            FocusPart(index + 1);
        return true;
    case IpAddressChar::Digit: break;
    }
    if (part->isReadOnly())
        return false;
    part->event(event);  // the digit goes in
    int value = 0;
    switch (CompleteIpAddressPart(part->text().toStdString(), m_noValidate, value)) {
    case IpAddressPartEnd::Open: break;
    case IpAddressPartEnd::MoveOn:
        FocusPart(index + 1);
        m_movedOnTo = index + 1;
        break;
    case IpAddressPartEnd::OutOfRange:
        Zel::ShowMessage(IpAddressRangeMessage(value), kIpAddressErrorCaption, Zel::MB_OK | Zel::MB_ICONWARNING);
        FocusPart(index);
        break;
    }
    return true;
}

bool ExchangeIpAddress(bool save, IpAddressEdit* edit, std::array<uint8_t, 4>& bytes)
{
    if (!save) {
        edit->setAddress(bytes);
        return true;
    }
    return edit->address(bytes, true);
}
