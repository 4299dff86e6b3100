#pragma once
// An IPv4 address field: four small edits ("part1" to "part4") with dots
// between them. Typing three digits (or space or ".") moves on to the next
// part; a space or "." typed right after three digits moved on is taken as
// the end of that part, so "192.168.1.50" typed as written fills all four.
// A completed part above 255 is refused with a warning unless the field was
// made without range checks. The first digit typed into a part just entered
// (by keyboard or by a first click) types over its text, so an address typed
// over any content is that address; a second click places the caret for
// editing. Pasting a dotted address fills the parts. Escape and Enter reach
// the dialog as usual; Tab leaves the whole field.
//
// Every key of a part is handled here once, in the parts' event filter; a
// key the part leaves unused goes on to the dialog and never back into a part.
#include <QFrame>

#include <array>
#include <cstdint>

class QLineEdit;

class IpAddressEdit : public QFrame {
    Q_OBJECT
public:
    explicit IpAddressEdit(QWidget* parent = nullptr, bool noValidate = false);

    QLineEdit* part(int index) const { return m_parts[index]; }
    void setAddress(const std::array<uint8_t, 4>& bytes);
    // Reads the four parts; on failure the failing part (1-4) gets the focus
    // with its text selected, and with `showErrors` the reason is shown
    // through the prompt. Returns the failing part's number in `failingPart`.
    bool address(std::array<uint8_t, 4>& bytes, bool showErrors, int* failingPart = nullptr);
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    // Keys sent to the field itself go to the part being typed in.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The part that holds (or last held) the field's focus; 0 when none did.
    int CurrentPart() const;
    void FocusPart(int index);
    void LeaveField(bool backwards);
    // Handles a key meant for part `index`; leaves it ignored when unused.
    void PartKey(int index, QKeyEvent* key);
    void TypeDigit(int index, QKeyEvent* key);
    void Paste(int index);
    void RangeRefused(int index, const std::string& message);

    std::array<QLineEdit*, 4> m_parts{};
    int m_movedOnTo = -1;              // the part just reached by three digits, until the next key
    int m_entered = -1;                // the part just entered, typed over by its first digit
    bool m_enteringPress = false;      // the next mouse press is the one that entered the part
    const QEvent* m_unused = nullptr;  // a part's unused key on its way to the dialog
    bool m_noValidate = false;
    bool m_readOnly = false;
};

// Data exchange: loading shows the bytes; saving refuses an incomplete or
// out-of-range address (warned, focus on the part) and leaves `bytes` as it was.
bool ExchangeIpAddress(bool save, IpAddressEdit* edit, std::array<uint8_t, 4>& bytes);
