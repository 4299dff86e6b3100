/*
 * Checks that a tip's size follows its rows, that it stays hidden without any, and where it
 * appears beside a point.
 */
#include "controls/common/TipWindow.h"

#include <gtest/gtest.h>

TEST(TipWindow, RowsSizeAndShowing)
{
    QWidget parent;
    parent.resize(200, 120);
    TipWindow tip(&parent);
    EXPECT_TRUE(tip.isHidden());
    tip.ShowAt(150, 100, 8);
    EXPECT_TRUE(tip.isHidden());  // no rows: stays hidden
    const QSize empty = tip.ComputeSize();
    EXPECT_EQ(empty.height(), QFontMetrics(tip.font()).height() + 2);

    EXPECT_EQ(tip.AddRow(" Speed:", "  1.000 (knots)"), 1);
    tip.AddRow("", " lone value");
    const QSize two = tip.ComputeSize();
    EXPECT_EQ(two.height(), 2 * QFontMetrics(tip.font()).height() + 2);
    EXPECT_EQ(tip.valueX(), QFontMetrics(tip.font()).horizontalAdvance(" Speed:") + 2);
    tip.ShowAt(150, 100, 8);  // lower right: above left of the point
    EXPECT_FALSE(tip.isHidden());
    // In the 200 x 120 parent, (150, 100) is in the lower right, so the tip moves left by its
    // width plus 10 and up by half its height plus 10.
    const QPoint corner = parent.mapToGlobal(QPoint(150 - two.width() - 10, 100 - (two.height() / 2 + 10)));
    EXPECT_EQ(tip.geometry(), QRect(corner, two));
    tip.grab();
    tip.ClearRows();
    tip.ShowAt(10, 10, 7);
    EXPECT_TRUE(tip.isHidden());
}
