#include "system-editors/PageWidgets.h"

#include <QSignalBlocker>

namespace Zel::SystemEditors {

void FillCombo(QComboBox* box, const ComboList& list)
{
    const QSignalBlocker block(box);
    box->clear();
    for (const ComboItem& item : list)
        box->addItem(Q(item.text), item.data);
}

std::int32_t ComboData(const QComboBox* box)
{
    return box->currentIndex() < 0 ? -1 : box->currentData().toInt();
}

bool SelectComboData(QComboBox* box, std::int32_t data, bool firstWhenMissing)
{
    const QSignalBlocker block(box);
    const int at = box->findData(data);
    if (at < 0 && firstWhenMissing && box->count() > 0)
        box->setCurrentIndex(0);
    else
        box->setCurrentIndex(at);
    return at >= 0;
}

}  // namespace Zel::SystemEditors
