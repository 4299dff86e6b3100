/*
 * Drives the search combo box with key strokes and direct calls, and checks the item list, the
 * edit field and the open state after each step. Typing runs as one chain: a letter filters the
 * list, opens it and completes the text with the added tail selected, and closing the list brings
 * back all items. Other tests cover the value and tip kept with an entry, the image combo's
 * separator and a list widget lookup by item data. Every test builds its own widgets, but the
 * steps inside a test build on each other, so their order matters.
 */
#include "controls/common/ExtendedCombo.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// Reads what the box holds at this moment, in its order. During a search that is just the matches,
// so one comparison covers both the filter and the sorting.
QStringList ListTexts(const QComboBox& box)
{
    QStringList out;
    for (int i = 0; i < box.count(); ++i)
        out << box.itemText(i);
    return out;
}
}  // namespace

TEST(SearchComboBox, TypingFiltersOpensAndCompletesWithTheTailSelected)
{
    SearchComboBox box;
    box.setObjectName("driver");
    box.addString("Xyz");
    box.addString("Cab");
    box.addString("Abc");
    EXPECT_EQ(ListTexts(box), (QStringList{"Abc", "Cab", "Xyz"}));  // sorted
    box.show();
    box.lineEdit()->setFocus();
    QTest::keyClicks(box.lineEdit(), "ab");
    // The typed text may stand anywhere and in either case: "Abc" and "Cab" hold "ab", "Xyz" does
    // not.
    EXPECT_EQ(ListTexts(box), (QStringList{"Abc", "Cab"}));
    EXPECT_TRUE(box.isListOpen());
    // The field takes the entry's own spelling, so "ab" turns into "Ab" plus the tail. The tail is
    // selected so that the next key replaces it.
    EXPECT_EQ(box.lineEdit()->text(), "Abc");
    EXPECT_EQ(box.lineEdit()->selectedText(), "c");

    // Backspace never completes at once; the next change may.
    QTest::keyClick(box.lineEdit(), Qt::Key_Backspace);  // removes the selected tail
    EXPECT_EQ(box.lineEdit()->text(), "Ab");
    QTest::keyClick(box.lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(box.lineEdit()->text(), "A");
    // A completion at this point would put "bc" straight back, and the user could never erase the
    // text.
    EXPECT_FALSE(box.lineEdit()->hasSelectedText());
    QTest::keyClicks(box.lineEdit(), "b");
    EXPECT_EQ(box.lineEdit()->text(), "Abc");

    // Closing the list brings every item back and keeps the completed text.
    box.hidePopup();
    EXPECT_EQ(ListTexts(box), (QStringList{"Abc", "Cab", "Xyz"}));
    EXPECT_EQ(box.lineEdit()->text(), "Abc");
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_FALSE(box.isSearching());
}

TEST(SearchComboBox, NoMatchClosesTheListAndClosedListShowsEverything)
{
    SearchComboBox box;
    box.addString("Abc");
    box.addString("Cab");
    box.show();
    int closeUps = 0;
    box.setCloseUpCallback([&] { ++closeUps; });
    QTest::keyClicks(box.lineEdit(), "a");
    EXPECT_TRUE(box.isListOpen());
    QTest::keyClicks(box.lineEdit(), "q");  // replaces the selected completed tail
    // The "a" had become "Abc" with "bc" selected; "q" replaces those two letters, and no entry
    // holds "Aq".
    EXPECT_EQ(box.lineEdit()->text(), "Aq");
    EXPECT_FALSE(box.isListOpen());
    EXPECT_EQ(closeUps, 1);
    // The filter ends together with the list, so a search without a match does not leave the box
    // empty.
    EXPECT_EQ(ListTexts(box), (QStringList{"Abc", "Cab"}));
    QTest::keyClicks(box.lineEdit(), "z");  // list closed: every item shown, it stays closed
    EXPECT_FALSE(box.isListOpen());
    EXPECT_EQ(box.count(), 2);
}

TEST(SearchComboBox, EmptyFieldShowsThePromptAfterClosing)
{
    SearchComboBox box;
    box.addString("Abc");
    box.show();
    EXPECT_EQ(box.lineEdit()->placeholderText(), "[Type here to search]");
    QTest::keyClicks(box.lineEdit(), "x");
    // The caret stands behind the "x", where Delete alone would remove nothing.
    box.lineEdit()->selectAll();
    QTest::keyClick(box.lineEdit(), Qt::Key_Delete);
    box.hidePopup();
    EXPECT_TRUE(box.lineEdit()->text().isEmpty());
    // A prompt text that got into the field is removed before searching.
    box.lineEdit()->setText("[Type here to search]");
    // With the caret at the end, "A" is appended to the prompt text. That whole string matches no
    // entry, so the result "Abc" proves that the prompt was cut off before the search.
    box.lineEdit()->setCursorPosition(box.lineEdit()->text().size());
    QTest::keyClicks(box.lineEdit(), "A");
    EXPECT_EQ(box.lineEdit()->text(), "Abc");
}

TEST(SearchComboBox, RecordsCarryValuesAndTips)
{
    SearchComboBox box;
    const int plain = box.addString("Plain");
    // An entry without a value reads as -1, the same answer a bad index gets below, so -1 alone
    // does not tell the two apart.
    EXPECT_EQ(box.itemValue(plain), -1);
    EXPECT_EQ(box.itemTipEnabled(plain), 1);
    // The text set beforehand separates two results: a valid entry without a tip empties the
    // string, an index outside the list leaves it as it was.
    QString tip = "untouched";
    box.itemTip(plain, tip);
    EXPECT_TRUE(tip.isEmpty());
    EXPECT_EQ(box.itemValue(-1), -1);
    EXPECT_EQ(box.setItemValue(-1, 3), -1);
    // Mind the return values: setItemTip answers 0 for a bad index, while setItemValue answers 0
    // for success and -1 for a bad index.
    EXPECT_EQ(box.setItemTip(7, "x", true), 0);
    tip = "untouched";
    box.itemTip(7, tip);
    EXPECT_EQ(tip, "untouched");

    // The list is sorted, so "GPS 1" goes in before "Plain" and the index in `plain` is out of
    // date from here on. The checks below look entries up by text for that reason.
    const int gps = box.addStringWithTip("GPS 1", "Serial GPS", true);
    EXPECT_EQ(box.setItemValue(gps, 4001), 0);
    EXPECT_EQ(box.findItemValue(4001), box.findText("GPS 1"));
    EXPECT_EQ(box.findItemValue(99), -1);
    // A part of the tip is enough here, in either case: "serial" finds "Serial GPS". The exact
    // search wants the whole tip and finds nothing.
    EXPECT_EQ(box.findTip(-1, "serial"), box.findText("GPS 1"));
    EXPECT_EQ(box.findTipExact(-1, "serial"), -1);
    EXPECT_EQ(box.selectTip(-1, "gps"), box.findText("GPS 1"));
    EXPECT_EQ(box.currentIndex(), box.findText("GPS 1"));
    EXPECT_EQ(box.deleteString(box.findText("Plain")), 1);
    // The record goes with its entry: two were added, one was deleted, one is left.
    EXPECT_EQ(box.records().size(), 1u);
    box.resetContent();
    EXPECT_EQ(box.count(), 0);
    EXPECT_TRUE(box.records().empty());
}

TEST(ImageComboBox, SeparatorIsNeverCurrent)
{
    ImageComboBox box;
    box.setObjectName("type");
    box.addImageItem(QIcon(), "Gyro", 5);
    box.addSeparatorLine();
    box.addImageItem(QIcon(), "Undefined", 0);
    EXPECT_TRUE(box.isSeparator(1));
    box.setCurrentIndex(0);
    box.setCurrentIndex(1);  // by code
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(box.currentValue(), 5);
    box.show();
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_Down);  // by keyboard: jumps over the line
    EXPECT_EQ(box.currentIndex(), 2);
    EXPECT_EQ(box.currentValue(), 0);
    // 0 is a real value here and must not be taken for "none"; a failed search gives -1 instead.
    EXPECT_EQ(box.findValue(0), 2);
    EXPECT_EQ(box.findValue(-1), -1);
}

TEST(ListBoxX, FindsEntryByItemData)
{
    QListWidget list;
    // The value 20 occurs twice, at indexes 1 and 2; the first one is the expected answer.
    for (int v : {10, 20, 20}) {
        auto* item = new QListWidgetItem(QString::number(v), &list);
        item->setData(Qt::UserRole, v);
    }
    EXPECT_EQ(FindListBoxItemByData(&list, 20), 1);
    EXPECT_EQ(FindListBoxItemByData(&list, 5), -1);
    EXPECT_EQ(FindListBoxItemByData(nullptr, 5), -1);
}

// Keys reach whatever the program routes them to (the opened list among them),
// as a surveyor's typing does: every letter stays in the field and the list
// keeps the entries holding the typed text anywhere, shown whole.
TEST(SearchComboBox, TypedLettersStayAndFindAnyPartOfTheEntries)
{
    // Four of the five entries share the same beginning, so a search by the start of the text
    // could not tell them apart.
    const QStringList drivers{"Generic - NMEA 0183 GGA Position", "Generic - NMEA 0183 HDT Heading",
                              "TSS 335B Motion Sensor", "Generic - NMEA 0183 DBT Depth Below Transducer",
                              "Generic - NMEA 0183 GLL Position"};
    // `listed` is compared in order, so for "Position" the GGA entry has to come before the GLL
    // one, as sorted.
    struct Case {
        const char* typed;
        QStringList listed;
    } cases[] = {
        {"GGA", {"Generic - NMEA 0183 GGA Position"}},
        {"HDT", {"Generic - NMEA 0183 HDT Heading"}},
        {"TSS", {"TSS 335B Motion Sensor"}},
        {"dbt", {"Generic - NMEA 0183 DBT Depth Below Transducer"}},
        {"Position", {"Generic - NMEA 0183 GGA Position", "Generic - NMEA 0183 GLL Position"}},
    };
    for (const Case& c : cases) {
        QWidget window;
        auto* box = new SearchComboBox(&window);
        box->resize(120, box->sizeHint().height());  // narrower than the entries
        for (const QString& d : drivers)
            box->addString(d);
        window.show();
        window.activateWindow();
        // The keys below are sent without naming a widget, so they arrive only if this window is
        // active and the field has the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        box->lineEdit()->setFocus();
        for (const char* p = c.typed; *p; ++p)
            QTest::keyClick(static_cast<QWidget*>(nullptr), *p);  // to the focus widget or the open list
        // Only the start is compared, because a completion may add a tail, as it can for "TSS",
        // which begins an entry. Case is ignored since the completion takes over the entry's
        // spelling.
        EXPECT_TRUE(box->lineEdit()->text().startsWith(QString(c.typed), Qt::CaseInsensitive))
            << c.typed << " gave " << box->lineEdit()->text().toStdString();
        EXPECT_EQ(ListTexts(*box), c.listed) << c.typed;
        // The width check below measures the rows of the opened list, so the test stops here if it
        // is closed.
        ASSERT_TRUE(box->isListOpen()) << c.typed;
        // The list shows each entry whole.
        const QFontMetrics metrics(box->view()->font());
        for (int i = 0; i < box->count(); ++i)
            EXPECT_GE(box->view()->visualRect(box->model()->index(i, 0)).width(),
                      metrics.horizontalAdvance(box->itemText(i)))
                << box->itemText(i).toStdString();
        box->hidePopup();
    }
}
