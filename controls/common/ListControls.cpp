/*
 * Fills combo and list boxes from texts with optional 64-bit item data, finds entries again by
 * that data or by text, and performs small operations on dialog controls looked up by object name.
 * Filling by string ids first resolves the ids and then takes the same path as filling by texts,
 * which ends in FinishCombo for the selection and the single-entry rule. Searches report a missing
 * entry or a null control as -1. The fill functions, by contrast, need a real control.
 */
#include "controls/common/ListControls.h"

#include "resources/strings/StringTable.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>

namespace {

// Runs after the entries are in, since it looks at their count and data. A value that is not found
// falls back to the first entry, and an empty combo is left without a selection. This step only
// disables; enabling the combo again is up to the caller.
void FinishCombo(QComboBox* combo, bool disableWhenSingle, std::optional<std::int64_t> select)
{
    if (combo->count() > 0) {
        int index = select ? FindComboItemByData(combo, *select) : -1;
        combo->setCurrentIndex(index >= 0 ? index : 0);
    }
    if (disableWhenSingle && combo->count() == 1)
        combo->setEnabled(false);
}

}  // namespace

int FindComboItemByData(const QComboBox* combo, std::int64_t value)
{
    if (!combo)
        return -1;
    for (int i = 0; i < combo->count(); ++i) {
        const QVariant data = combo->itemData(i);
        // An entry without data gives an invalid QVariant, which toLongLong would turn into 0. The
        // isValid test keeps such an entry from matching a search for 0.
        if (data.isValid() && data.toLongLong() == value)
            return i;
    }
    return -1;
}

// The comparison respects case, unlike the selection in FillListBoxFromStringArray.
int FindComboString(const QComboBox* combo, const QString& text)
{
    if (!combo)
        return -1;
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i) == text)
            return i;
    return -1;
}

int FindListItemByData(const QTreeWidget* list, std::int64_t value)
{
    if (!list)
        return -1;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        // Data is read from column 0 of top-level items; child items are not searched.
        const QVariant data = list->topLevelItem(i)->data(0, Qt::UserRole);
        if (data.isValid() && data.toLongLong() == value)
            return i;
    }
    return -1;
}

void FillComboFromStringArray(QComboBox* combo, const QStringList& texts, const std::vector<std::int64_t>* itemData,
                              bool disableWhenSingle, std::optional<std::int64_t> select)
{
    // Signals are not blocked, so a currentIndexChanged handler can run while the combo is still
    // being filled.
    combo->clear();
    for (int i = 0; i < texts.size(); ++i) {
        // The data may be shorter than the texts: with three texts and two values the third entry
        // gets no data, and FindComboItemByData passes over it.
        const bool hasData = itemData && static_cast<std::size_t>(i) < itemData->size();
        combo->addItem(texts[i], hasData ? QVariant(static_cast<qlonglong>((*itemData)[static_cast<std::size_t>(i)]))
                                         : QVariant());
    }
    FinishCombo(combo, disableWhenSingle, select);
}

void FillComboWithResourceStrings(QComboBox* combo, const std::vector<std::int32_t>& ids,
                                  const std::vector<std::int64_t>* itemData, bool disableWhenSingle,
                                  std::optional<std::int64_t> select)
{
    QStringList texts;
    // One text per id, in the same order, so position i of itemData still belongs to ids[i].
    for (std::int32_t id : ids)
        texts << QString::fromStdString(Zel::Strings::GetString(id));
    FillComboFromStringArray(combo, texts, itemData, disableWhenSingle, select);
}

void FillListBoxFromStringArray(QListWidget* list, const QStringList& texts, const std::vector<std::int64_t>* itemData,
                                bool disableWhenSingle, const QString* select)
{
    list->clear();
    for (int i = 0; i < texts.size(); ++i) {
        // Constructing the item with the list as parent appends it and makes the list its owner.
        auto* item = new QListWidgetItem(texts[i], list);
        if (itemData && static_cast<std::size_t>(i) < itemData->size())
            item->setData(Qt::UserRole, static_cast<qlonglong>((*itemData)[static_cast<std::size_t>(i)]));
    }
    if (list->count() > 0) {
        int index = -1;
        // The loop runs on after a match, so the last one wins: "RED" over the entries "Red" and
        // "red" selects row 1.
        if (select)
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->text().compare(*select, Qt::CaseInsensitive) == 0)
                    index = i;
        list->setCurrentRow(index >= 0 ? index : 0);
    }
    if (disableWhenSingle && list->count() == 1)
        list->setEnabled(false);
}

void SelectAllText(QWidget* control)
{
    if (!control)
        return;
    // Focus comes first, so whatever the focus change does to the selection is overwritten below.
    control->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->selectAll();
        // Moving the cursor to the end clears the selection, so the text has to be selected again
        // afterwards.
        edit->setCursorPosition(edit->text().size());
        edit->selectAll();
    } else if (auto* text = qobject_cast<QTextEdit*>(control)) {
        text->selectAll();
        text->ensureCursorVisible();
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(control)) {
        spin->selectAll();
    } else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit()) {
        combo->lineEdit()->selectAll();
    }
}

// findChild also searches nested children. An unknown name gives null, which SelectAllText
// ignores.
void SelectDlgItemText(const QString& controlId, QWidget* dialog)
{
    if (dialog)
        SelectAllText(dialog->findChild<QWidget*>(controlId));
}

int EnableDlgItem(QWidget* dialog, const QString& controlId, bool enable)
{
    QWidget* control = dialog ? dialog->findChild<QWidget*>(controlId) : nullptr;
    if (!control)
        return 0;
    control->setEnabled(enable);
    return 1;
}

int ShowDlgItem(QWidget* dialog, const QString& controlId, bool show)
{
    QWidget* control = dialog ? dialog->findChild<QWidget*>(controlId) : nullptr;
    if (!control)
        return 0;
    control->setVisible(show);
    return 1;
}

void SetActivePageTabText(QTabWidget* sheet, const QString& text)
{
    // currentIndex is -1 for a tab widget without pages, and then there is no caption to set.
    if (sheet && sheet->currentIndex() >= 0)
        sheet->setTabText(sheet->currentIndex(), text);
}
