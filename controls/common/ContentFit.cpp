#include "controls/common/ContentFit.h"

#include <QComboBox>
#include <QLineEdit>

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

}  // namespace Zel::Controls
