/*
 * Checks the progress percentage text, the cancel and position state, and the dialog on top of
 * them. A cancel request is held as a flag until it is read, and reading it clears it.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QWidget>

#include "object-editors/ProgressDialog.h"
#include "object-editors/core/Progress.h"

using namespace Zel::ObjectEditors;

TEST(ProgressPercentText, WholePercentOfTheRange)
{
    // The position is measured from the lower bound: 15 in 10..20 gives 5 of 10, "50%". An empty
    // range such as 5..5 counts as complete, so nothing is divided by zero.
    struct Case {
        int pos, lower, upper;
        const char* text;
    } cases[] = {{0, 0, 7, "0%"},   {1, 0, 7, "14%"},    {4, 0, 7, "57%"},
                 {7, 0, 7, "100%"}, {15, 10, 20, "50%"}, {5, 5, 5, "100%"}};
    for (const auto& c : cases)
        EXPECT_EQ(ProgressPercentText(c.pos, c.lower, c.upper), c.text)
            << c.pos << " in " << c.lower << ".." << c.upper;
}

TEST(ProgressState, CancelIsTakenOnce)
{
    ProgressState s;
    s.RequestCancel();
    s.RequestCancel();
    EXPECT_TRUE(s.TakeCancel());
    EXPECT_FALSE(s.TakeCancel());
    // SetPos returns the position it replaces, so the second call yields the 3 set here.
    EXPECT_EQ(s.SetPos(3), 0);
    EXPECT_EQ(s.SetPos(9), 3);
}

TEST(ProgressDialog, DisablesItsOwnerWhileItLivesAndCancelOnlyRaisesTheFlag)
{
    QWidget owner;
    owner.show();
    {
        ProgressDialog dialog(&owner);
        EXPECT_FALSE(owner.isEnabled());
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.windowTitle(), "Importing points from PRO file...");
        dialog.SetRange(0, 7);
        dialog.SetPos(4);
        EXPECT_EQ(dialog.percentText(), "57%");
        auto* cancel = dialog.findChild<QPushButton*>("cancel");
        ASSERT_NE(cancel, nullptr);
        EXPECT_TRUE(cancel->isEnabled());
        // Two clicks before a check still count as one cancel, and the dialog stays open
        // meanwhile.
        cancel->click();
        cancel->click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.CheckCancel());
        EXPECT_FALSE(dialog.CheckCancel());
    }
    EXPECT_TRUE(owner.isEnabled());
    // An owner disabled before stays disabled.
    owner.setEnabled(false);
    {
        ProgressDialog dialog(&owner, "Busy");
        EXPECT_EQ(dialog.windowTitle(), "Busy");
    }
    EXPECT_FALSE(owner.isEnabled());
}
