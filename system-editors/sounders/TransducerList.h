#pragma once
// The list of the transducers (channels) of an echo sounder: a "Transducer"
// column and, unless hidden, a "Slot" column. Each row carries the caller's
// item data; the list never looks inside it.
#include <QTreeWidget>

namespace Zel::SystemEditors {

class CTransducerList : public QTreeWidget {
public:
    explicit CTransducerList(QWidget* parent = nullptr);

    // Drops every row and column and inserts the columns again.
    void SetUpColumns();
    // Inserts a row at `position`; with `select` it becomes the selected and current row.
    void AddRow(int position, const QString& transducer, const QString& slot, void* itemData, bool select);
    // With exactly one row, its item data whether selected or not; else the
    // first selected row's; null when none is selected.
    void* SelectedItemData() const;
    void HideSlotColumn();

private:
    bool m_showSlot = true;
};

}  // namespace Zel::SystemEditors
