#pragma once
// Filling, searching and selecting entries of combo boxes, list boxes and list
// views, and small helpers for dialog controls. Item data is kept as a
// qlonglong in Qt::UserRole.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

class QComboBox;
class QListWidget;
class QTreeWidget;
class QWidget;
class QTabWidget;

// Index of the first entry whose item data equals `value`; -1 when none.
int FindComboItemByData(const QComboBox* combo, std::int64_t value);
// Index of the first entry whose text equals `text` exactly; -1 when none.
int FindComboString(const QComboBox* combo, const QString& text);
// Index of the first top-level item whose item data equals `value`; -1 when none.
int FindListItemByData(const QTreeWidget* list, std::int64_t value);

// Each empties the control first. `select` names the item data to select
// (nullopt: the first entry). With `disableWhenSingle` a control left with exactly
// one entry is disabled.
void FillComboWithResourceStrings(QComboBox* combo, const std::vector<std::int32_t>& ids,
                                  const std::vector<std::int64_t>* itemData, bool disableWhenSingle,
                                  std::optional<std::int64_t> select);
void FillComboFromStringArray(QComboBox* combo, const QStringList& texts, const std::vector<std::int64_t>* itemData,
                              bool disableWhenSingle, std::optional<std::int64_t> select);
// Selects the last entry equal to `select` without regard to case, else the first.
void FillListBoxFromStringArray(QListWidget* list, const QStringList& texts, const std::vector<std::int64_t>* itemData,
                                bool disableWhenSingle, const QString* select);

// Focus the control and select all its text.
void SelectAllText(QWidget* control);
// The control of `dialog` whose objectName is `controlId`.
void SelectDlgItemText(const QString& controlId, QWidget* dialog);
// 0 when the dialog or the control does not exist, else 1.
int EnableDlgItem(QWidget* dialog, const QString& controlId, bool enable);
int ShowDlgItem(QWidget* dialog, const QString& controlId, bool show);
// Sets the caption of the active tab.
void SetActivePageTabText(QTabWidget* sheet, const QString& text);
