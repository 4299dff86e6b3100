#include "controls/common/FieldLength.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QStyle>
#include <QStyleOptionFrame>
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

// Characters Windows-1252 has no byte for are refused by name, typed or pasted, instead of being
// stored as "?"; a pasted tab or line break comes in as a blank; a full field shows its sign.
TEST(FieldLength, ForeignCharactersAreRefusedByNameAndPastedBreaksBecomeBlanks)
{
    QWidget window;
    auto* name = new QLineEdit(&window);
    Zel::Controls::LimitFieldLength(name, 8);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    name->setFocus();
    auto* sign = name->findChild<QWidget*>("fieldLengthSign");
    ASSERT_NE(sign, nullptr);
    EXPECT_FALSE(sign->isVisible());

    struct Case {
        const char* label;
        QString typed;  // keys; empty: `pasted` from the clipboard
        QString pasted;
        QString shown;
        QString tip;  // the refusal shown, empty when none
    };
    const Case cases[] = {
        {"Latin-1 and euro fit", QString::fromUtf8("Bølge €"), {}, QString::fromUtf8("Bølge €"), {}},
        {"Polish letters refused",
         QString::fromUtf8("Łódź"),
         {},
         QString::fromUtf8("ód"),
         QString::fromUtf8("ź is not in Windows-1252 and cannot be stored here")},
        {"pasted Greek refused whole",
         {},
         QString::fromUtf8("aΩκ"),
         "",
         QString::fromUtf8("Ω, κ are not in Windows-1252 and cannot be stored here")},
        {"pasted tab and newline", {}, "a\tb\nc", "a b c", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        name->clear();
        QToolTip::hideText();
        if (!c.typed.isEmpty()) {
            // Each character as a key of its own (QTest knows no keys outside Latin-1).
            for (const QChar ch : c.typed) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
                QApplication::sendEvent(name, &press);
            }
        } else {
            QGuiApplication::clipboard()->setText(c.pasted);
            QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
        }
        EXPECT_EQ(name->text(), c.shown);
        if (!c.tip.isEmpty()) {
            EXPECT_TRUE(QToolTip::isVisible());
            EXPECT_EQ(QToolTip::text(), c.tip);
        }
    }
    name->setText("P-2026-1");
    EXPECT_TRUE(sign->isVisible());
    EXPECT_EQ(sign->property("text").toString(), "8/8");
    name->setText("P-2026");
    EXPECT_FALSE(sign->isVisible());
}

// A full field's sign stands beside its text, never over it, however narrow the field: the text
// area ends before the sign while it shows and gets its room back when it goes.
TEST(FieldLength, TheSignOfAFullFieldHidesNoText)
{
    for (const int width : {48, 90, 400}) {
        SCOPED_TRACE(width);
        QWidget window;
        auto* name = new QLineEdit(&window);
        name->setTextMargins(3, 0, 1, 0);  // a margin of the field's own stays
        Zel::Controls::LimitFieldLength(name, 8);
        name->setFixedWidth(width);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        auto* sign = name->findChild<QWidget*>("fieldLengthSign");
        ASSERT_NE(sign, nullptr);
        const auto textArea = [name] {
            QStyleOptionFrame option;
            option.initFrom(name);
            option.lineWidth = name->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, name);
            return name->style()
                ->subElementRect(QStyle::SE_LineEditContents, &option, name)
                .marginsRemoved(name->textMargins());
        };
        name->setText("WWWWWWWW");
        ASSERT_TRUE(sign->isVisible());
        EXPECT_LT(textArea().right(), sign->geometry().left());
        EXPECT_LE(sign->geometry().right(), name->width());
        EXPECT_GT(textArea().width(), 0);
        name->setText("WWW");
        EXPECT_FALSE(sign->isVisible());
        EXPECT_EQ(name->textMargins(), QMargins(3, 0, 1, 0));
    }
}
