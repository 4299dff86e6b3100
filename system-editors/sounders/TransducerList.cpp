#include "system-editors/sounders/TransducerList.h"

#include <QHeaderView>

#include <algorithm>

namespace Zel::SystemEditors {

namespace {
constexpr int kDataRole = Qt::UserRole;
}

CTransducerList::CTransducerList(QWidget* parent) : QTreeWidget(parent) { setRootIsDecorated(false); }

void CTransducerList::SetUpColumns()
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setUpdatesEnabled(false);
    clear();
    QStringList labels{"Transducer"};
    if (m_showSlot)
        labels << "Slot";
    setColumnCount(static_cast<int>(labels.size()));
    setHeaderLabels(labels);
    setColumnWidth(0, 200);
    if (m_showSlot)
        setColumnWidth(1, 50);
    header()->setStretchLastSection(true);
    setUpdatesEnabled(true);
}

void CTransducerList::AddRow(int position, const QString& transducer, const QString& slot, void* itemData, bool select)
{
    auto* row = new QTreeWidgetItem;
    row->setText(0, transducer);
    if (m_showSlot)
        row->setText(1, slot);
    row->setData(0, kDataRole, QVariant::fromValue(itemData));
    insertTopLevelItem(std::clamp(position, 0, topLevelItemCount()), row);
    if (select) {
        row->setSelected(true);
        setCurrentItem(row);
        scrollToItem(row);
    }
}

void* CTransducerList::SelectedItemData() const
{
    if (topLevelItemCount() == 1)
        return topLevelItem(0)->data(0, kDataRole).value<void*>();
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->isSelected())
            return topLevelItem(i)->data(0, kDataRole).value<void*>();
    return nullptr;
}

void CTransducerList::HideSlotColumn()
{
    setUpdatesEnabled(false);
    m_showSlot = false;
    setColumnCount(1);
    setUpdatesEnabled(true);
}

}  // namespace Zel::SystemEditors
