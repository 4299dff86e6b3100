/*
 * Covers the helpers that fill and search combo boxes, lists and trees, those that enable or show
 * a dialog item by name, and the handler that turns a file change into a posted event. The control
 * tests work on widgets that are never shown, as only their contents and state matter. The event
 * test has to run the event loop before it can count anything.
 */
#include "controls/common/FileChangeMessage.h"
#include "controls/common/ListControls.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

TEST(ListControls, ComboFillSelectsByDataOrFirstAndDisablesSingleEntry)
{
    QComboBox combo;
    EXPECT_EQ(FindComboItemByData(&combo, 5), -1);
    const std::vector<std::int64_t> data{10, 20, 30};
    FillComboFromStringArray(&combo, {"a", "b", "c"}, &data, true, 20);
    // The entry is chosen by its data, not its text: 20 is the second value, so index 1.
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_TRUE(combo.isEnabled());
    FillComboFromStringArray(&combo, {"a", "b", "c"}, &data, true, 99);  // no such entry: the first
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(FindComboString(&combo, "c"), 2);
    // The text search is case sensitive, unlike the list box selection in the next test.
    EXPECT_EQ(FindComboString(&combo, "C"), -1);

    const std::vector<std::int64_t> one{7};
    FillComboFromStringArray(&combo, {"only"}, &one, true, 7);
    EXPECT_EQ(combo.currentIndex(), 0);
    // A single entry leaves nothing to choose, so the combo is greyed with that entry selected.
    EXPECT_FALSE(combo.isEnabled());
}

TEST(ListControls, ListBoxSelectsLastCaseInsensitiveMatch)
{
    QListWidget list;
    const QString wanted = "abc";
    FillListBoxFromStringArray(&list, {"x", "ABC", "Abc", "y"}, nullptr, false, &wanted);
    // Rows 1 and 2 both equal "abc" when case is ignored, and the later one wins.
    EXPECT_EQ(list.currentRow(), 2);
    const QString none = "zzz";
    FillListBoxFromStringArray(&list, {"x", "y"}, nullptr, true, &none);
    EXPECT_EQ(list.currentRow(), 0);
}

TEST(ListControls, ListViewSearchAndDialogItems)
{
    QTreeWidget view;
    for (int i = 0; i < 3; ++i) {
        auto* item = new QTreeWidgetItem(&view);
        item->setData(0, Qt::UserRole, qlonglong(100 + i));
    }
    // The search compares the user data of column 0 and returns the row: 102 sits in row 2.
    EXPECT_EQ(FindListItemByData(&view, 102), 2);
    EXPECT_EQ(FindListItemByData(&view, 5), -1);

    QDialog dialog;
    auto* edit = new QLineEdit("text", &dialog);
    edit->setObjectName("editName");
    EXPECT_EQ(EnableDlgItem(&dialog, "editName", false), 1);
    EXPECT_FALSE(edit->isEnabled());
    // The result tells whether an item was found: 1 for the edit above, 0 for an unknown name or a
    // null dialog.
    EXPECT_EQ(EnableDlgItem(&dialog, "missing", true), 0);
    EXPECT_EQ(ShowDlgItem(nullptr, "editName", true), 0);
}

TEST(FileChangeMessage, PostsEventsAndFailsForAVanishedReceiver)
{
    struct Receiver : QObject {
        int events = 0;
        bool event(QEvent* e) override
        {
            if (e->type() == QEvent::User + 7) {
                ++events;
                return true;
            }
            return QObject::event(e);
        }
    };
    // Allocated on the heap so that it can be deleted while the handler still exists.
    auto* receiver = new Receiver;
    WindowsMessageFileChangeEventHandler handler(receiver, QEvent::User + 7);
    EXPECT_TRUE(handler.OnFileChange());
    EXPECT_TRUE(handler.OnFileChange());
    // The events are posted, not sent, so they reach the receiver here, and both arrive as
    // separate events.
    QCoreApplication::processEvents();
    EXPECT_EQ(receiver->events, 2);
    delete receiver;
    // The handler has to notice that its receiver is gone and report failure instead of posting to
    // it.
    EXPECT_FALSE(handler.OnFileChange());
}
