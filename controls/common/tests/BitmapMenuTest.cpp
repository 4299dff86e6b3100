/*
 * Checks BitmapMenu as a tree of popups: images, texts and sizes set at the root reach the items
 * of the submenus, and items are found or removed by command number from the root too. Menus
 * builds the tree for the first two tests; command 1 stands in two popups there, so that a call
 * for every item of a command can be told from a call for the first. The last two tests show a
 * real popup and drive it with keys or the mouse, waiting until the window is exposed before they
 * send input.
 */
#include "controls/common/BitmapMenu.h"

#include <QPixmap>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

using namespace Zel::Controls;

namespace {

QIcon Square(const QColor& colour, int size = 16)
{
    QPixmap pixmap(size, size);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// File: New (1), Open (2), Export > New (1), Copy (3).
struct Menus {
    BitmapMenu menu{"&File"};
    // Points into the tree of menu and must not be used once its item has been removed from there.
    BitmapMenu* exportMenu = nullptr;
    Menus()
    {
        menu.AppendItem(1, "&New\tCtrl+N");
        menu.AppendItem(2, "&Open...\tCtrl+O");
        menu.AppendSeparator();
        exportMenu = menu.AppendPopup("&Export");
        exportMenu->AppendItem(1, "&New");
        exportMenu->AppendItem(3, "&Copy");
    }
};

}  // namespace

TEST(BitmapMenu, ImagesGoToEveryItemOfTheirCommand)
{
    Menus m;
    const QIcon red = Square(Qt::red), green = Square(Qt::green), blue = Square(Qt::blue);
    // Commands and images pair up by position: 1 with red, 3 with green, 99 with blue. No size is
    // passed, so the bitmap size comes from the images.
    m.menu.SetMenuImages({1, 3, 99}, {red, green, blue});  // 99 is not in the menu
    EXPECT_EQ(m.menu.BitmapSize(), QSize(16, 16));         // the images' size
    EXPECT_EQ(m.exportMenu->BitmapSize(), QSize(16, 16));
    // QIcon has no comparison operator, so the cache keys tell whether it is the same icon.
    EXPECT_EQ(m.menu.actions()[0]->icon().cacheKey(), red.cacheKey());
    EXPECT_EQ(m.exportMenu->actions()[0]->icon().cacheKey(), red.cacheKey());  // in both popups
    EXPECT_EQ(m.exportMenu->actions()[1]->icon().cacheKey(), green.cacheKey());
    EXPECT_TRUE(m.menu.actions()[1]->icon().isNull());

    // The result counts the items changed: command 1 is in both popups, so 2. The new text
    // replaces the whole old one with its shortcut part, and the null icon takes the red image
    // away.
    EXPECT_EQ(m.menu.SetItemImage(QString("&New Template"), 1, QIcon()), 2);
    EXPECT_EQ(m.menu.actions()[0]->text(), "&New Template");
    EXPECT_EQ(m.exportMenu->actions()[0]->text(), "&New Template");
    EXPECT_TRUE(m.exportMenu->actions()[0]->icon().isNull());
    EXPECT_EQ(m.menu.SetItemImage(std::nullopt, 99, red), 0);

    // A bitmap of another size is centred in an image of the bitmap size.
    QPixmap small(8, 4);
    small.fill(Qt::blue);
    EXPECT_EQ(m.menu.SetItemBitmap(3, small), 1);
    // 8 x 4 in 16 x 16 leaves (16 - 8) / 2 = 4 columns and (16 - 4) / 2 = 6 rows on either side,
    // so the bitmap covers x 4 to 11 and y 6 to 9. The last two points checked lie just outside
    // and have to stay transparent.
    const QImage centred = m.exportMenu->actions()[1]->icon().pixmap(QSize(16, 16)).toImage();
    ASSERT_EQ(centred.size(), QSize(16, 16));
    EXPECT_EQ(centred.pixelColor(4, 6), QColor(Qt::blue));
    EXPECT_EQ(centred.pixelColor(11, 9), QColor(Qt::blue));
    EXPECT_EQ(centred.pixelColor(3, 6).alpha(), 0);
    EXPECT_EQ(centred.pixelColor(4, 10).alpha(), 0);

    // Command 2 is only in the root, yet the submenu has to take the new size as well.
    m.menu.SetMenuImages({2}, {Square(Qt::yellow, 24)}, QSize(24, 24));
    EXPECT_EQ(m.menu.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &m.menu), 24);
    EXPECT_EQ(m.exportMenu->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, m.exportMenu), 24);
}

TEST(BitmapMenu, TreeOperations)
{
    Menus m;
    EXPECT_EQ(m.menu.FindItemData(3), m.exportMenu->actions()[1]);
    EXPECT_EQ(m.menu.FindItemData(1), m.menu.actions()[0]);  // the first in the tree
    EXPECT_EQ(m.menu.FindItemData(42), nullptr);
    EXPECT_EQ(m.menu.FindSubMenu("&Export"), m.exportMenu);
    BitmapMenu* deeper = m.exportMenu->AppendPopup("&Formats");
    EXPECT_EQ(m.menu.FindSubMenu("&Formats"), deeper);
    EXPECT_EQ(m.menu.FindSubMenu("&Nothing"), nullptr);

    QAction* first = m.menu.InsertItem(0, 7, "&Recent");
    EXPECT_EQ(m.menu.actions()[0], first);
    EXPECT_EQ(first->data().toInt(), 7);
    EXPECT_TRUE(m.menu.ModifyItem(3, "C&opy all", Square(Qt::red)));
    EXPECT_EQ(m.exportMenu->actions()[1]->text(), "C&opy all");
    EXPECT_FALSE(m.menu.ModifyItem(42, "x", {}));

    EXPECT_TRUE(m.menu.RemoveItem(3));  // from the submenu
    EXPECT_EQ(m.menu.FindItemData(3), nullptr);
    EXPECT_FALSE(m.menu.RemoveItem(3));
    // Looked up after the changes above: with "&Recent" in front, the popup has moved from 3 to 4.
    // In its parent's list a submenu is represented by its menuAction().
    const int popupAt = static_cast<int>(m.menu.actions().indexOf(m.exportMenu->menuAction()));
    ASSERT_GE(popupAt, 0);
    EXPECT_TRUE(m.menu.RemoveItemAt(popupAt));  // the submenu goes with its item
    EXPECT_EQ(m.menu.FindSubMenu("&Export"), nullptr);
    EXPECT_FALSE(m.menu.RemoveItemAt(99));
}

TEST(BitmapMenu, TypedCharacterRunsTheFirstItemUnderlinedWithIt)
{
    BitmapMenu menu;
    QAction* save = menu.AppendItem(1, "&Save\tCtrl+S");
    QAction* select = menu.AppendItem(2, "&Select all");
    QAction* saveAs = menu.AppendItem(3, "Save &As...");
    QSignalSpy runs(&menu, &QMenu::triggered);

    menu.popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    // "&Save" and "&Select all" are both underlined at S; the first in menu order runs.
    QTest::keyClick(&menu, Qt::Key_S);
    ASSERT_EQ(runs.count(), 1);
    EXPECT_EQ(runs[0][0].value<QAction*>(), save);
    EXPECT_FALSE(menu.isVisible());

    save->setEnabled(false);  // a disabled item is passed over
    menu.popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    QTest::keyClick(&menu, Qt::Key_S);
    ASSERT_EQ(runs.count(), 2);
    EXPECT_EQ(runs[1][0].value<QAction*>(), select);

    menu.popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    // The letter after the ampersand counts, not the first of the text, so A reaches "Save
    // &As...". Shift held down makes no difference.
    QTest::keyClick(&menu, Qt::Key_A, Qt::ShiftModifier);
    ASSERT_EQ(runs.count(), 3);
    EXPECT_EQ(runs[2][0].value<QAction*>(), saveAs);
    menu.hide();
}

TEST(BitmapMenu, DisabledItemsAreNotHighlightedAndItemsFitTheirImages)
{
    BitmapMenu menu;
    menu.SetBitmapSize(QSize(16, 16));
    QAction* one = menu.AppendItem(1, "&One");
    QAction* separator = menu.AppendSeparator();
    QAction* two = menu.AppendItem(2, "&Two");
    two->setEnabled(false);
    // The text of an item changed while the menu is closed shows when it opens.
    QObject::connect(&menu, &QMenu::aboutToShow, [one] { one->setText("&One changed"); });
    menu.popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    EXPECT_EQ(one->text(), "&One changed");

    EXPECT_GE(menu.actionGeometry(one).height(), 23);  // 16 x 16 images: at least 23 pixels
    EXPECT_GE(menu.actionGeometry(separator).height(), 11);
    EXPECT_LE(menu.actionGeometry(separator).height(), menu.actionGeometry(one).height());

    QTest::mouseMove(&menu, menu.actionGeometry(one).center());
    EXPECT_EQ(menu.activeAction(), one);
    QTest::mouseMove(&menu, menu.actionGeometry(two).center());
    EXPECT_NE(menu.activeAction(), two);
    menu.hide();

    menu.SetBitmapSize(QSize(32, 32));
    // 32 + 7 = 39, the same 7 pixels above the image height as in 16 + 7 = 23. The menu is closed
    // here, so the new size has to count before the next opening.
    EXPECT_GE(menu.actionGeometry(one).height(), 39);
}
