/*
 * Runs four line edits as one address field. Every key press on a part is caught by eventFilter
 * and given to PartKey, which moves between parts, types a digit, pastes or passes the key to the
 * edit. Small state fields link one event to the next: m_entered marks a part whose text the next
 * digit replaces, m_movedOnTo a part reached by completing the one before, and m_unused a key that
 * is on its way up to the dialog. A focus change sets m_entered through the filter, so code that
 * wants a plain caret must clear it after moving the focus.
 */
#include "controls/common/IpAddressEdit.h"

#include "controls/common/FieldLength.h"
#include "controls/common/FieldName.h"
#include "controls/core/IpAddress.h"
#include "platform/Prompt.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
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
        // TypeDigit relies on this limit to tell when a part is full.
        part->setMaxLength(3);
        part->setAlignment(Qt::AlignCenter);
        part->setFrame(false);
        part->setAcceptDrops(false);  // a dropped address would be cut to three characters
        part->installEventFilter(this);
        row->addWidget(part, 1);
        m_parts[i] = part;
    }
    // Setting the focus on the field, for instance from a label's shortcut, puts it in the first
    // part.
    setFocusProxy(m_parts[0]);
}

void IpAddressEdit::setAddress(const std::array<uint8_t, 4>& bytes)
{
    for (int i = 0; i < 4; ++i)
        m_parts[i]->setText(QString::fromStdString(IpAddressPartText(bytes[i])));
}

// `bytes` is written just on success, so a caller's old address survives a refused one.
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
    // The missing-value message is shown as it is; others are led by the field's name.
    if (showErrors)
        Zel::ShowMessage(read.message == kIpAddressMissingValue ? read.message
                                                                : Zel::Controls::FieldMessage(this, read.message),
                         kIpAddressErrorCaption, Zel::MB_OK | Zel::MB_ICONWARNING);
    // The reader counts parts from 1 and FocusPart from 0: failing part 3 is m_parts[2]. The focus
    // moves after the message, which could otherwise take it away again.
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
    // focusWidget() remembers the child last given the focus, even while the window is inactive,
    // so keys sent to the field still find their part.
    const QWidget* current = focusWidget();
    for (int i = 0; i < 4; ++i)
        if (m_parts[i] == current)
            return i;
    return 0;
}

void IpAddressEdit::keyPressEvent(QKeyEvent* event)
{
    // An ignored key travels from the part to this parent as the same event object. Recognising it
    // by its address keeps it from being handled a second time.
    if (event == m_unused) {  // a part's key that it left unused: on to the dialog
        m_unused = nullptr;
        event->ignore();
        return;
    }
    PartKey(CurrentPart(), event);
}

// Enters a part with its text selected. An index outside 0 to 3 does nothing, which callers use
// when they step past the last part.
void IpAddressEdit::FocusPart(int index)
{
    if (index < 0 || index > 3)
        return;
    m_parts[index]->setFocus();
    m_parts[index]->selectAll();
    // Set here as well as in the filter, because a part that already has the focus gets no new
    // FocusIn.
    m_entered = index;
}

// Walks the focus chain from the outer part in the direction of travel until it finds a widget
// outside the field that takes Tab, is enabled and is visible. Coming back round to the first or
// last part means there is none, and the focus stays. The guard bounds the walk.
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
    const auto found = std::find(m_parts.begin(), m_parts.end(), watched);
    if (found == m_parts.end())
        return QFrame::eventFilter(watched, event);
    const int index = static_cast<int>(found - m_parts.begin());
    QLineEdit* part = *found;
    switch (event->type()) {
    case QEvent::FocusIn: {
        m_entered = index;
        // A part entered other than by the mouse is selected, as the field is when it gets the focus.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // The press that gave the focus (it comes after it) is the first click.
        m_enteringPress = reason == Qt::MouseFocusReason;
        // A mouse press is about to place its own caret, and a return from another window or a
        // menu should keep the caret and selection that were there.
        if (reason == Qt::MouseFocusReason || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        // The edit handles the event first, so that its own focus handling cannot undo the
        // selection; returning true then stops a second delivery.
        part->event(event);
        part->selectAll();
        return true;
    }
    case QEvent::ContextMenu: {
        // The menu's Paste fills the parts as the keys' does (the edit's own would cut the address).
        Zel::Controls::ExecMenuWithOwnPaste(part, static_cast<QContextMenuEvent*>(event)->globalPos(),
                                            [this, index] { Paste(index); });
        return true;
    }
    case QEvent::MouseButtonPress:
        // On the first click m_enteringPress is true, so m_entered stays and a digit replaces the
        // text. The second click finds it false and clears m_entered, so a digit goes in at the
        // caret.
        if (!m_enteringPress && m_entered == index)
            m_entered = -1;  // a second click: the caret is placed for editing
        m_enteringPress = false;
        return false;
    case QEvent::KeyPress: {
        // Keys go to the part the caret moved to, also when sent to another part.
        int target = index;
        if (const auto current = std::find(m_parts.begin(), m_parts.end(), focusWidget()); current != m_parts.end())
            target = static_cast<int>(current - m_parts.begin());
        PartKey(target, static_cast<QKeyEvent*>(event));
        // Consumed here; when unused it passes the field on its way to the dialog.
        m_unused = event->isAccepted() ? nullptr : event;
        return true;
    }
    default: return false;
    }
}

void IpAddressEdit::PartKey(int index, QKeyEvent* key)
{
    QLineEdit* part = m_parts[index];
    // The mark lasts for one key: it is read and cleared here, before any branch can return.
    const bool movedOn = m_movedOnTo == index;
    m_movedOnTo = -1;
    // Handled unless a branch below says otherwise; eventFilter reads this flag to decide whether
    // the key goes on to the dialog.
    key->accept();
    // Caught before the edit sees it, since its own paste would cut an address to three
    // characters.
    if (key->matches(QKeySequence::Paste)) {
        m_entered = -1;
        Paste(index);
        return;
    }
    switch (key->key()) {
    case Qt::Key_Tab: LeaveField(false); return;
    case Qt::Key_Backtab: LeaveField(true); return;
    case Qt::Key_Left:
        m_entered = -1;
        // Leaves the part just when the caret has nowhere left to go. The focus change selects the
        // part on the left and marks it as entered, so a digit typed next replaces it.
        if (part->cursorPosition() == 0 && !part->hasSelectedText() && index > 0) {
            m_parts[index - 1]->setFocus();
            return;
        }
        break;
    case Qt::Key_Right:
        m_entered = -1;
        if (part->cursorPosition() == part->text().size() && !part->hasSelectedText() && index < 3) {
            m_parts[index + 1]->setFocus();
            m_parts[index + 1]->setCursorPosition(0);
            // setFocus has marked the part as entered again through the filter; cleared so that a
            // digit goes in at the caret instead of replacing the text.
            m_entered = -1;
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: key->ignore(); return;  // the dialog's default button and Cancel
    default: break;
    }
    const QString text = key->text();
    IpAddressChar kind = IpAddressChar::Control;
    // Ctrl and Alt combinations and keys without text stay Control, so they reach the edit as
    // commands instead of being judged as characters.
    if (!text.isEmpty() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        kind = ClassifyIpAddressChar(text[0].unicode());
    switch (kind) {
    case IpAddressChar::Refuse: QApplication::beep(); return;
    // After "192" the focus is already in part 2, so the "." that follows is swallowed; acting on
    // it would skip to part 3.
    case IpAddressChar::NextPart:
        if (movedOn)
            return;
        if (index == 3)
            QApplication::beep();  // no part after the last: a fifth part is refused
        else
            FocusPart(index + 1);
        return;
    case IpAddressChar::Digit: TypeDigit(index, key); return;
    case IpAddressChar::Control: break;
    }
    // The edit's own keys: Backspace, Delete, Home, select all, undo...
    if (key->key() != Qt::Key_Shift && key->key() != Qt::Key_Control && key->key() != Qt::Key_Alt &&
        key->key() != Qt::Key_Meta)
        m_entered = -1;
    // Calling event() directly bypasses the event filter, so the key does not come back here.
    part->event(key);
}

// Puts one digit into a part and moves on when that completes it. A part just entered is selected
// first, so that the insert replaces its text.
void IpAddressEdit::TypeDigit(int index, QKeyEvent* key)
{
    QLineEdit* part = m_parts[index];
    if (part->isReadOnly()) {
        QApplication::beep();
        return;
    }
    if (m_entered == index)
        part->selectAll();
    m_entered = -1;
    if (!part->hasSelectedText() && part->text().size() >= part->maxLength()) {
        // A full part: the digit begins the next one, when the caret is at its end.
        if (part->cursorPosition() < part->text().size() || index == 3) {
            QApplication::beep();
            return;
        }
        FocusPart(index + 1);
        // Goes one step deep at most: FocusPart has marked the next part as entered, so its text
        // is selected and there is room. With "192" full and the caret at its end, a typed 7 makes
        // the next part "7".
        TypeDigit(index + 1, key);
        return;
    }
    part->insert(key->text().left(1));
    int value = 0;
    switch (CompleteIpAddressPart(part->text().toStdString(), m_noValidate, value)) {
    case IpAddressPartEnd::Open: break;
    // On the last part the index becomes 4: FocusPart ignores it and no part matches the mark, so
    // the focus stays where it is.
    case IpAddressPartEnd::MoveOn:
        FocusPart(index + 1);
        m_movedOnTo = index + 1;
        break;
    case IpAddressPartEnd::OutOfRange: RangeRefused(index, IpAddressRangeMessage(value)); break;
    }
}

// Fills parts from the clipboard, all or nothing: no part is changed unless the whole text was
// accepted.
void IpAddressEdit::Paste(int index)
{
    if (m_readOnly) {
        QApplication::beep();
        return;
    }
    const IpAddressPaste paste =
        PasteIpAddress(QGuiApplication::clipboard()->text().toStdString(), index, m_noValidate);
    if (!paste.ok) {
        if (paste.message.empty())
            QApplication::beep();
        else
            RangeRefused(paste.failingPart, paste.message);
        return;
    }
    // Two parts starting at index 1 end at 1 + 2 - 1 = 2; parts outside that range keep their
    // text.
    const int last = paste.firstPart + static_cast<int>(paste.parts.size()) - 1;
    for (int i = paste.firstPart; i <= last; ++i)
        m_parts[i]->setText(QString::fromStdString(paste.parts[i - paste.firstPart]));
    m_parts[last]->setFocus();
    m_parts[last]->end(false);
    // The focus change marked the last part as entered; cleared so that the next digit does not
    // wipe what was just pasted.
    m_entered = -1;
}

void IpAddressEdit::RangeRefused(int index, const std::string& message)
{
    // Led by the field's name where its label gives one: "IP address: 300 is not a valid entry. ..."
    Zel::ShowMessage(Zel::Controls::FieldMessage(this, message), kIpAddressErrorCaption,
                     Zel::MB_OK | Zel::MB_ICONWARNING);
    // Comes after the message, leaving the refused text selected for the next digit to replace.
    FocusPart(index);
}

// Loading cannot fail and returns true; a refused save returns false with the reason already
// shown.
bool ExchangeIpAddress(bool save, IpAddressEdit* edit, std::array<uint8_t, 4>& bytes)
{
    if (!save) {
        edit->setAddress(bytes);
        return true;
    }
    return edit->address(bytes, true);
}
