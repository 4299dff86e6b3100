/*
 * Connects a QLineEdit to a MaskedEditEngine that holds the mask rules. Two steps keep them
 * together: current() copies the widget's text into the engine before it is asked anything, and
 * ShowEngine copies the engine's text, caret and validity back to the widget. Keys go through
 * MaskedKey, which asks the engine first about the key and then about the character. Leaving the
 * field validates it, and the Exchange functions move typed values between edits and variables,
 * writing a variable only after the whole check has passed.
 */
#include "controls/common/MaskedLineEdit.h"

#include "controls/common/FieldLength.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPalette>

#include <algorithm>

#include "foundation/text/LatLonFormat.h"
#include "foundation/text/Log.h"
#include "platform/Prompt.h"

MaskedLineEdit::MaskedLineEdit(QWidget* parent, MaskedEditEngine::Variant variant)
    : QLineEdit(parent), m_engine(variant)
{
    setAcceptDrops(variant == MaskedEditEngine::Variant::Cell);  // a drop would insert past the mask
}

void MaskedLineEdit::ShowEngine()
{
    const int caret = cursorPosition();
    ShowEngine(caret, caret);
}

// Brings the widget in line with the engine after each change to it: text first, then selection,
// then colours. The selection must come last of the first two, since setText moves the caret.
void MaskedLineEdit::ShowEngine(int selectionStart, int selectionEnd)
{
    const QString shown = QString::fromStdString(m_engine.text());
    // Setting an equal text would still reset the caret and the undo history, so it is left out.
    if (text() != shown)
        setText(shown);
    // Positions are forced into the text, and the end is never before the start: 3 to 9 in a text
    // of 5 characters selects 3 to 5, while 4 to 2 becomes a caret at 4.
    selectionStart = std::clamp(selectionStart, 0, int(shown.size()));
    selectionEnd = std::clamp(selectionEnd, selectionStart, int(shown.size()));
    if (selectionEnd > selectionStart)
        setSelection(selectionStart, selectionEnd - selectionStart);
    else
        setCursorPosition(selectionStart);
    QPalette colours = palette();
    if (m_engine.invalid()) {
        colours.setColor(QPalette::Base, QColor(255, 0, 0));
        colours.setColor(QPalette::Text, QColor(0, 0, 0));
        setPalette(colours);
    } else if (testAttribute(Qt::WA_SetPalette)) {
        setPalette(QPalette());
    }
}

void MaskedLineEdit::SetMask(const QString& mask, bool precision)
{
    // The engine takes over the text now in the edit before the mask changes; otherwise it would
    // apply the new mask to the text it last knew. The value setters below skip this because they
    // replace the text.
    current();
    m_engine.SetMask(mask.toStdString(), precision);
    ShowEngine();
}

void MaskedLineEdit::SetMaskWithFormat(const QString& mask, int coordinateFormat, bool precision)
{
    current();
    m_engine.SetMaskWithFormat(mask.toStdString(), coordinateFormat, precision);
    ShowEngine();
}

void MaskedLineEdit::SetInt(int32_t value)
{
    // The value setters share one pattern: the engine formats the value, and the edit shows it
    // with the caret at the start, ready for overwriting from the first position.
    m_engine.SetInt(value);
    ShowEngine(0, 0);
}

void MaskedLineEdit::SetFloat(float value)
{
    m_engine.SetFloat(value);
    ShowEngine(0, 0);
}

void MaskedLineEdit::SetDouble(double value)
{
    m_engine.SetDouble(value);
    ShowEngine(0, 0);
}

void MaskedLineEdit::SetCoordinate(const DmsRecord& record)
{
    m_engine.SetCoordinate(record);
    ShowEngine(0, 0);
}

void MaskedLineEdit::SetDate(int32_t year, int32_t month, int32_t day)
{
    m_engine.SetDate(year, month, day);
    ShowEngine(0, 0);
}

void MaskedLineEdit::SetTime(int32_t hours, int32_t minutes)
{
    m_engine.SetTime(hours, minutes);
    ShowEngine(0, 0);
}

void MaskedLineEdit::SetMaskedText(const QString& text)
{
    m_engine.SetText(text.toStdString());
    ShowEngine(0, 0);
}

// Despite the const result this changes the engine, whose text becomes the widget's. Call it
// before reading a value or handing over a key.
const MaskedEditEngine& MaskedLineEdit::current()
{
    m_engine.setWindowText(text().toStdString());
    return m_engine;
}

bool MaskedLineEdit::event(QEvent* event)
{
    // Accepting a ShortcutOverride makes Qt deliver the combination as an ordinary key press
    // instead of firing a shortcut. keyPressEvent then swallows it.
    if (m_engine.variant() == MaskedEditEngine::Variant::Cell && event->type() == QEvent::ShortcutOverride &&
        (static_cast<QKeyEvent*>(event)->modifiers() & Qt::AltModifier)) {
        event->accept();  // no mnemonic of the dialog behind the grid fires
        return true;
    }
    return QLineEdit::event(event);
}

void MaskedLineEdit::keyPressEvent(QKeyEvent* event)
{
    if (m_engine.variant() == MaskedEditEngine::Variant::Cell) {
        if (!(event->modifiers() & Qt::AltModifier)) {
            // At the end of a text shorter than its mask the key acts on one
            // more (blank) position, so that a character can follow the text.
            const int size = static_cast<int>(text().size());
            const bool padded = !m_engine.plain() && !hasSelectedText() && cursorPosition() == size &&
                                size < static_cast<int>(m_engine.mask().size());
            // With a mask of 5 positions and the text "12", the key works on "12 " with the caret
            // still at 2, so a 3 that the mask takes overwrites the blank and gives "123".
            if (padded) {
                setText(text() + QLatin1Char(' '));
                setCursorPosition(size);
            }
            MaskedKey(event);
            // If the key left the added blank at the end, it is removed again: a refused key turns
            // "12 " back into "12". The size test makes sure that nothing is cut from a text the
            // key has already shortened.
            if (padded && text().size() > size && text().endsWith(QLatin1Char(' '))) {
                const int caret = cursorPosition();
                setText(text().chopped(1));
                setCursorPosition(std::min(caret, static_cast<int>(text().size())));
            }
        }
        // Accepted whatever the key did, because an ignored key event would travel on to the
        // parent widget.
        event->accept();
        return;
    }
    MaskedKey(event);
}

void MaskedLineEdit::MaskedKey(QKeyEvent* event)
{
    // Shift and the keypad flag do not count as modifiers, so capital letters and keypad digits
    // still go through the mask.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    const int key = event->key();
    const bool navigation = key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return ||
                            key == Qt::Key_Enter || key == Qt::Key_Escape;
    // Paste is caught before the modifier test below, which would hand its key combination to
    // QLineEdit and insert the clipboard without the mask.
    if (!m_engine.plain() && !isReadOnly() && m_engine.variant() == MaskedEditEngine::Variant::Edit &&
        event->matches(QKeySequence::Paste)) {
        PasteValue();
        event->accept();
        return;
    }
    if (m_engine.plain() || mods != Qt::NoModifier || navigation || isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    current();
    // Without a selection both ends are the caret position, so start == end means overwriting a
    // single position.
    int start = hasSelectedText() ? selectionStart() : cursorPosition();
    int end = hasSelectedText() ? selectionEnd() : cursorPosition();
    const MaskedEditEngine::Key which = key == Qt::Key_Left     ? MaskedEditEngine::Key::Left
                                        : key == Qt::Key_Delete ? MaskedEditEngine::Key::Delete
                                                                : MaskedEditEngine::Key::Other;
    // First of two stages: the engine may move the caret or finish the key by itself. Its result
    // is shown at once, and without passOn the key ends here.
    const MaskedEditEngine::KeyOutcome down = m_engine.KeyDown(which, start, end);
    ShowEngine(down.start, down.end);
    if (!down.passOn) {
        event->accept();
        return;
    }
    const QString typed = event->text();
    char c = 0;
    if (key == Qt::Key_Backspace)
        c = '\b';
    else if (typed.size() == 1 && typed[0].unicode() >= 0x20 && typed[0].unicode() < 0x7F)
        c = static_cast<char>(typed[0].unicode());
    if (c == 0) {
        if (typed.isEmpty() || !typed[0].isPrint())
            QLineEdit::keyPressEvent(event);  // caret movement and the like
        else
            event->accept();  // a character no mask position takes
        return;
    }
    // Saved because Char may change the engine's text, while the cell variant builds its result
    // from the text as it stood before that call.
    const std::string afterKeyDown = m_engine.text();
    const MaskedEditEngine::CharOutcome typedOut = m_engine.Char(c, down.start, down.end);
    // For these four characters the cell takes the engine's own result, as the edit variant does
    // for each accepted character.
    const bool ownKey = c == '\b' || c == ' ' || c == '.' || c == ';';
    if (typedOut.accepted && m_engine.variant() == MaskedEditEngine::Variant::Cell && !ownKey) {
        // The cell's editor hands a character that fits on to the edit, which
        // replaces its selection by it or overwrites the character at the caret
        // (the caret moved past a separator by the key down, never back).
        QString shown = QString::fromStdString(afterKeyDown);
        int at = start;
        // A selection is replaced as a whole, so the text can get shorter: a 9 typed over
        // positions 1 to 3 of "12345" gives "1945", with the caret after the 9.
        if (end > start) {
            shown.replace(start, end - start, QChar(c));
        } else {
            at = std::max(start, down.start);
            const int maskSize = static_cast<int>(m_engine.mask().size());
            if (maskSize > 0 && at >= maskSize) {
                // Puts back the text from before Char, so that the engine and the widget agree
                // again.
                m_engine.setWindowText(afterKeyDown);  // no room left in the mask
                ShowEngine(start, start);
                event->accept();
                return;
            }
            if (at < shown.size())
                shown[at] = QChar(c);
            else
                shown.append(QChar(c));
        }
        m_engine.setWindowText(shown.toStdString());
        ShowEngine(at + 1, at + 1);
    } else if (typedOut.accepted) {
        ShowEngine(typedOut.caret, typedOut.caret);
    }
    // A refused character also ends here: the text stays as the key down stage left it, and
    // QLineEdit never gets to insert the character.
    event->accept();
}

void MaskedLineEdit::PasteValue()
{
    // A pasted text replaces the value when it is one, in the edit's form;
    // anything else (too long, not a value) is refused and changes nothing.
    const std::string pasted = QGuiApplication::clipboard()->text().trimmed().toStdString();
    // The text is tried on a copy of the engine, which has the same mask and kind, so a refusal
    // leaves the real engine and the shown text untouched.
    MaskedEditEngine probe = m_engine;
    probe.SetText(pasted);
    // The length is compared with the mask before validating: for a mask of 5 positions a pasted
    // "1234567" is refused whatever its value.
    if (pasted.empty() || pasted.size() > m_engine.mask().size() || !probe.Validate()) {
        Zel::ShowMessage(MaskedInvalidValueMessage(pasted), ZLog::ApplicationName(), Zel::MB_OK | Zel::MB_ICONWARNING);
        return;
    }
    m_engine = probe;
    ShowEngine(0, 0);
}

void MaskedLineEdit::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_engine.plain() || m_engine.variant() != MaskedEditEngine::Variant::Edit) {
        QLineEdit::contextMenuEvent(event);
        return;
    }
    // The edit's own paste would insert the text past the mask.
    Zel::Controls::ExecMenuWithOwnPaste(this, event->globalPos(), [this] { PasteValue(); });
}

void MaskedLineEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // The cell's editor is ended by its grid, which reads the text as it stands.
    if (m_engine.plain() || m_warning || m_engine.variant() == MaskedEditEngine::Variant::Cell)
        return;
    current();
    // Leave may touch the engine's text and validity, so the edit is refreshed from it before a
    // warning appears. The user then sees the refused text behind the message.
    const bool valid = m_engine.Leave();
    ShowEngine();
    if (!valid) {
        m_warning = true;
        // A specific reason from the engine takes precedence over the general invalid-value
        // warning. Either way the focus is not pulled back here; that happens in Refuse, when the
        // values are saved.
        const std::string refusal = m_engine.Refusal();
        if (refusal.empty())
            WarnInvalidMaskedValue(m_engine.text());
        else
            Zel::ShowMessage(refusal, ZLog::ApplicationName(), Zel::MB_OK | Zel::MB_ICONWARNING);
        m_warning = false;
    }
}

namespace {

// Focus and selection are set before the message, so that typing afterwards replaces the refused
// text. It returns false in every case, so a caller can report and fail in one statement.
bool Refuse(MaskedLineEdit* edit, const std::string& message = {})
{
    edit->setFocus();
    edit->selectAll();
    if (message.empty())
        WarnInvalidMaskedValue(edit->text().toStdString());
    else
        Zel::ShowMessage(message, ZLog::ApplicationName(), Zel::MB_OK | Zel::MB_ICONWARNING);
    return false;
}

}  // namespace

MaskedLineEdit* NewCoordinateEdit(QWidget* parent, const QString& name, bool latitude, bool precision)
{
    auto* edit = new MaskedLineEdit(parent);
    edit->setObjectName(name);
    // The kind is set first, so the engine already treats its content as a coordinate when the
    // mask arrives. The format number 0 is passed both to the mask lookup and to the engine, and
    // the two have to agree.
    edit->engine().setKind(MaskKind::Coordinate);
    edit->SetMaskWithFormat(QString::fromStdString(GetLatLongFormatMask(0, latitude, precision)), 0, precision);
    return edit;
}

bool ExchangeMaskedDouble(Exchange direction, MaskedLineEdit* edit, double& value)
{
    if (direction == Exchange::Load) {
        edit->SetDouble(value);
        return true;
    }
    // Reading goes into a local, so a failed read cannot leave a partial result in the caller's
    // variable. The other exchange functions do the same.
    double read = 0;
    if (!edit->current().ReadDouble(read))
        return Refuse(edit);
    value = read;
    return true;
}

bool ExchangeMaskedGeoCoordinate(Exchange direction, MaskedLineEdit* edit, DmsRecord& value)
{
    if (direction == Exchange::Load) {
        edit->SetCoordinate(value);
        return true;
    }
    DmsRecord read;
    const MaskedEditEngine& engine = edit->current();
    // The edit variant asks for a refusal first, because that gives the user the exact reason. The
    // cell variant goes straight to reading and can only give the general warning.
    if (engine.variant() == MaskedEditEngine::Variant::Edit) {
        // A coordinate that is ambiguous or outside its range is refused, never stored.
        if (const std::string refusal = engine.Refusal(); !refusal.empty())
            return Refuse(edit, refusal);
    }
    if (!engine.GetCoordinate(read))
        return Refuse(edit);
    value = read;
    return true;
}

bool ExchangeMaskedDate(Exchange direction, MaskedLineEdit* edit, MaskedDate& value)
{
    if (direction == Exchange::Load) {
        edit->SetDate(value.year, value.month, value.day);
        return true;
    }
    MaskedDate read;
    const MaskedEditEngine& engine = edit->current();
    if (!engine.GetDate(read))
        return Refuse(edit);
    // Reading the date and judging it are separate steps: a text that is no date gets the general
    // warning, while one that reads but has a problem gets its own message. An empty message means
    // that there is no problem.
    if (const std::string problem = DateProblem(read, engine.text()); !problem.empty())
        return Refuse(edit, problem);
    value = read;
    return true;
}

bool ExchangeMaskedTime(Exchange direction, MaskedLineEdit* edit, MaskedTime& value)
{
    if (direction == Exchange::Load) {
        edit->SetTime(value.hours, value.minutes);
        return true;
    }
    MaskedTime read;
    const MaskedEditEngine& engine = edit->current();
    if (!engine.GetTime(read))
        return Refuse(edit);
    if (const std::string problem = TimeProblem(read, engine.text()); !problem.empty())
        return Refuse(edit, problem);
    // Hours and minutes are copied one by one, not as a whole record, so nothing else in the
    // caller's value is overwritten.
    value.hours = read.hours;
    value.minutes = read.minutes;
    return true;
}
