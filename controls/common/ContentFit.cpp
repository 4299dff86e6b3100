#include "controls/common/ContentFit.h"

#include <QComboBox>

namespace Zel::Controls {

void SizeCombosToContents(QWidget* root)
{
    if (!root)
        return;
    for (QComboBox* combo : root->findChildren<QComboBox*>())
        if (combo->sizeAdjustPolicy() == QComboBox::AdjustToContentsOnFirstShow)
            combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

}  // namespace Zel::Controls
