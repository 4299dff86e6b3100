#pragma once
// What every window that takes entries does alike: its first input has the
// focus when it opens, and Cancel, Escape and the close button ask before
// what was entered is discarded (no question when nothing changed).
// EntryDialog is the base of the program's input dialogs; WizardSheet uses
// the same helpers for its pages.
#include <QDialog>
#include <QString>

#include <string>

namespace Zel::Controls {

// The values of the controls below `root` that the user can change, in their
// order (text of edits, choice of lists and buttons, cells of item views);
// popups of lists are left out.
QString EntryState(const QWidget* root);
// The first control below `root` that takes keyboard input (in tab order,
// enabled, shown; no push button); null when none.
QWidget* FirstInput(QWidget* root);
// Gives `input` the focus as Tab does: a text field's text selected, so that typing replaces it.
void FocusInput(QWidget* input);
// The question asked before entries are discarded.
std::string DiscardQuestion();
// Asks the question through the prompt, captioned with `window`'s title; true on Yes.
bool ConfirmDiscard(const QWidget& window);

// Ends `dialog` as Cancel does without asking: discard() of an EntryDialog, reject() of any other.
void DiscardDialog(QDialog& dialog);

class EntryDialog : public QDialog {
    Q_OBJECT
public:
    explicit EntryDialog(QWidget* parent = nullptr);

    // Whether a control differs from what it held when the dialog was first
    // shown, or markChanged() was called.
    bool hasChanges() const;
    // For changes made outside the dialog's controls (a dialog it opened).
    void markChanged() { m_changed = true; }
    // Ends the dialog as Cancel does, without asking.
    void discard();

public slots:
    // Cancel, Escape and the close button: asks first when something was entered.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_shown = false;
    bool m_changed = false;
    bool m_discarding = false;
    QString m_initial;
};

}  // namespace Zel::Controls
