#include "controls/common/ContentFit.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>

#include <algorithm>

namespace Zel::Controls {

void SizeCombosToContents(QWidget* root)
{
    if (!root)
        return;
    for (QComboBox* combo : root->findChildren<QComboBox*>()) {
        if (combo->sizeAdjustPolicy() == QComboBox::AdjustToContentsOnFirstShow)
            combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // An empty search box shows its prompt in full.
        if (combo->lineEdit() && combo->minimumContentsLength() == 0)
            combo->setMinimumContentsLength(static_cast<int>(combo->lineEdit()->placeholderText().size()));
    }
}

void FitEditableComboToEntries(QComboBox* combo)
{
    if (!combo || !combo->lineEdit())
        return;
    const QFontMetrics metrics(combo->lineEdit()->font());
    int widest = metrics.horizontalAdvance(combo->lineEdit()->placeholderText());
    for (int i = 0; i < combo->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(combo->itemText(i)));
    // The field keeps a margin of a few pixels on either side of its text; the combo box sizes
    // itself by whole average characters.
    constexpr int kFieldMargins = 8;
    const int perCharacter = std::max(1, metrics.averageCharWidth());
    combo->setMinimumContentsLength((widest + kFieldMargins + perCharacter - 1) / perCharacter);
    // The combo box's own minimum leaves its entries out: without this one a dialog that is
    // already shown gives it less than it needs.
    combo->setMinimumWidth(0);
    combo->setMinimumWidth(combo->sizeHint().width());
}

}  // namespace Zel::Controls
