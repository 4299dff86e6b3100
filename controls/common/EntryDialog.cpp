/*
 * Detects whether a dialog's controls were changed by comparing two text snapshots: EntryState
 * writes their values into one string, showEvent keeps the first, and hasChanges compares a new
 * one with it. Cancelling goes through reject(), which asks before it lets a changed dialog close;
 * discard() takes the same path with the question switched off.
 */
#include "controls/common/EntryDialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextEdit>

#include "platform/Prompt.h"

namespace Zel::Controls {

QString EntryState(const QWidget* root)
{
    QStringList out;
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        if (w->window() != root->window())
            continue;  // a list's popup
        // A spin box has no branch of its own: its inner line edit, also found by findChildren,
        // stands for it.
        if (auto* edit = qobject_cast<const QLineEdit*>(w)) {
            out << edit->text();
        } else if (auto* combo = qobject_cast<const QComboBox*>(w)) {
            out << QString::number(combo->currentIndex()) + combo->currentText();
        } else if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
            if (button->isCheckable())
                out << QString::number(button->isChecked());
        } else if (auto* text = qobject_cast<const QTextEdit*>(w)) {
            out << text->toPlainText();
        } else if (auto* plain = qobject_cast<const QPlainTextEdit*>(w)) {
            out << plain->toPlainText();
        } else if (auto* slider = qobject_cast<const QAbstractSlider*>(w)) {
            if (!qobject_cast<const QScrollBar*>(w))
                out << QString::number(slider->value());
        } else if (auto* view = qobject_cast<const QAbstractItemView*>(w)) {
            const QAbstractItemModel* model = view->model();
            if (!model)
                continue;
            // The size goes in too, so adding an empty row counts as a change: 2x3 becomes 3x3.
            out << QString("%1x%2").arg(model->rowCount()).arg(model->columnCount());
            for (int r = 0; r < model->rowCount(); ++r)
                for (int c = 0; c < model->columnCount(); ++c) {
                    const QModelIndex i = model->index(r, c);
                    out << i.data(Qt::EditRole).toString() + "|" + i.data(Qt::CheckStateRole).toString();
                }
        }
    }
    // The separator keeps neighbours apart: "ab", "c" and "a", "bc" give different strings.
    return out.join(QChar(0x1f));
}

QWidget* FirstInput(QWidget* root)
{
    // The focus chain is a ring through the whole window, so the walk ends on coming back to root,
    // and controls outside root are passed over. isVisibleTo works before the window itself is
    // shown.
    for (QWidget* w = root->nextInFocusChain(); w && w != root; w = w->nextInFocusChain()) {
        if (!root->isAncestorOf(w) || w->window() != root->window() || !w->isEnabled() || !w->isVisibleTo(root) ||
            !(w->focusPolicy() & Qt::TabFocus) || qobject_cast<QPushButton*>(w))
            continue;
        // The line edit inside a spin box or an editable list stands for its box.
        if (QWidget* owner = w->parentWidget();
            owner && (qobject_cast<QAbstractSpinBox*>(owner) || qobject_cast<QComboBox*>(owner)))
            return owner;
        return w;
    }
    return nullptr;
}

void FocusInput(QWidget* input)
{
    if (!input)
        return;
    input->setFocus(Qt::TabFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(input))
        edit->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(input); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
}

std::string DiscardQuestion() { return QObject::tr("Discard the changes entered here?").toStdString(); }

bool ConfirmDiscard(const QWidget& window)
{
    return Zel::ShowMessage(DiscardQuestion(), window.windowTitle().toStdString(),
                            Zel::MB_YESNO | Zel::MB_ICONQUESTION | Zel::MB_DEFBUTTON2) == Zel::IDYES;
}

void DiscardDialog(QDialog& dialog)
{
    if (auto* entry = qobject_cast<EntryDialog*>(&dialog))
        entry->discard();
    else
        dialog.reject();
}

EntryDialog::EntryDialog(QWidget* parent) : QDialog(parent) {}

// Before the first show m_initial is still empty, so it isn't compared and only markChanged()
// counts then.
bool EntryDialog::hasChanges() const { return m_changed || (m_shown && EntryState(this) != m_initial); }

void EntryDialog::discard()
{
    m_discarding = true;
    reject();
    m_discarding = false;
}

void EntryDialog::reject()
{
    // Returning without QDialog::reject() leaves the dialog open with its entries.
    if (!m_discarding && isVisible() && hasChanges() && !ConfirmDiscard(*this))
        return;
    QDialog::reject();
}

void EntryDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show sets the baseline, so what is filled in before it is no change and what
    // is set later is one. Spontaneous events come from the window system, as on restoring a
    // minimized window.
    if (m_shown || event->spontaneous())
        return;
    m_shown = true;
    m_initial = EntryState(this);
    // A dialog that chose its focused control keeps it; a button or nothing gives way to the first input.
    QWidget* focused = focusWidget();
    if (!focused || qobject_cast<QAbstractButton*>(focused))
        if (QWidget* input = FirstInput(this))
            FocusInput(input);
}

}  // namespace Zel::Controls
