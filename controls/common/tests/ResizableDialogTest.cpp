/*
 * Closes one dialog and opens another on the same settings key to check that the rectangle
 * survives between them.
 */
#include "controls/common/ResizableDialog.h"

#include "foundation/settings/Registry.h"

#include <gtest/gtest.h>

TEST(ResizableDialog, ClosingStoresTheRectangleAndTheNextDialogOpensThere)
{
    // A rectangle left by an earlier run would let the first restoreWindowRect succeed, so the key
    // is removed before the test as well as after it.
    DeleteProductSettingsKey("ResizableDialogTest", 2, 1);
    {
        ResizableDialog dialog;
        dialog.setObjectName("resizable");
        dialog.setPlacementSettings(std::make_unique<CZELRegistry>("ResizableDialogTest", 2, 1));
        EXPECT_TRUE(dialog.isSizeGripEnabled());
        EXPECT_FALSE(dialog.restoreWindowRect());
        dialog.show();
        dialog.setGeometry(120, 80, 300, 200);
        dialog.accept();
    }
    ResizableDialog again;
    again.setPlacementSettings(std::make_unique<CZELRegistry>("ResizableDialogTest", 2, 1));
    EXPECT_TRUE(again.restoreWindowRect());
    EXPECT_EQ(again.geometry(), QRect(120, 80, 300, 200));
    DeleteProductSettingsKey("ResizableDialogTest", 2, 1);
}
