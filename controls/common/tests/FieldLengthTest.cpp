#include "controls/common/FieldLength.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>

// A name longer than its record field: typing stops at the limit with the
// limit shown, a paste that does not fit is refused whole, never cut.
TEST(FieldLength, InputStopsAtTheRecordFieldAndSaysSo)
{
    QWidget window;
    auto* name = new QLineEdit(&window);
    Zel::Controls::LimitFieldLength(name, 16);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    name->setFocus();
    EXPECT_EQ(name->toolTip(), "At most 16 characters");

    QTest::keyClicks(name, "Tide Station Harbour");
    EXPECT_EQ(name->text(), "Tide Station Har");
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "At most 16 characters");

    // Typing over a selection is measured without it; characters, not UTF-8 bytes, count.
    name->selectAll();
    QTest::keyClicks(name, "Ålesund Øst Kai");
    EXPECT_EQ(name->text(), "Ålesund Øst Kai");

    name->clear();
    QGuiApplication::clipboard()->setText("Tide Station Harbour");
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(name->text(), "");
    QGuiApplication::clipboard()->setText("Tide Station");
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(name->text(), "Tide Station");
}

// The context menus of limited and masked edits replace the standard Paste, found by its shortcut.
TEST(FieldLength, StandardPasteActionIsFound)
{
    QLineEdit edit;
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    const QAction* paste = Zel::Controls::StandardPasteAction(menu.get());
    ASSERT_NE(paste, nullptr);
    EXPECT_TRUE(paste->text().startsWith("&Paste"));
}
