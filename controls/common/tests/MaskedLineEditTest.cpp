/*
 * Tests an edit whose keys, focus changes and pastes follow a mask, together with the exchange
 * functions that load a value into it and save it back. A load gives the edit its kind of value,
 * the mask then sets how it is shown, and a save either stores the parsed value or refuses, leaves
 * the variable alone and asks through the prompt. A scripted prompt stands in for the real one and
 * records the questions, so the tests can check both their wording and their number. The later
 * tests use a shown, active window, because they depend on the focus really moving between fields.
 */
#include "controls/common/MaskedLineEdit.h"

#include "platform/Prompt.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

class MaskedLineEditTest : public ::testing::Test {
protected:
    // The prompt is shared by the whole process, so the earlier one is kept and put back after
    // each test.
    void SetUp() override { previous = Zel::SetPrompt(prompt); }
    void TearDown() override { Zel::SetPrompt(previous); }
    std::shared_ptr<Zel::ScriptedPrompt> prompt = std::make_shared<Zel::ScriptedPrompt>();
    std::shared_ptr<Zel::IPrompt> previous;
};

namespace {

// Sends the focus event straight to the widget, so the check made on leaving runs without a window
// being shown.
void LoseFocus(QWidget* w)
{
    QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &event);
}

}  // namespace

TEST_F(MaskedLineEditTest, TypingFollowsTheMask)
{
    MaskedLineEdit edit;
    edit.setObjectName("value");
    double value = 12.5;
    ExchangeMaskedDouble(Exchange::Load, &edit, value);
    edit.SetMask("##.##", false);
    EXPECT_EQ(edit.text(), "12.50");
    edit.setCursorPosition(4);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    // Backspace in a masked field puts a zero in place of the digit before the cursor and steps
    // back: the 5 at index 3 goes, the length stays, and the 7 typed next overwrites that zero.
    EXPECT_EQ(edit.text(), "12.00");
    EXPECT_EQ(edit.cursorPosition(), 3);
    QTest::keyClicks(&edit, "7");
    EXPECT_EQ(edit.text(), "12.70");

    MaskedLineEdit date;
    MaskedDate d{2024, 5, 6};
    ExchangeMaskedDate(Exchange::Load, &date, d);
    date.SetMask("", false);  // the value shows once the edit has its format
    // Unlike the number above, the date is loaded a second time after the mask is set, because the
    // first load came before the edit had its format.
    ExchangeMaskedDate(Exchange::Load, &date, d);
    EXPECT_EQ(date.text(), "2024-05-06");
    date.setCursorPosition(4);
    QTest::keyClicks(&date, "x1");
    // The cursor starts on the dash at index 4. The x is refused, the 1 skips the dash and
    // overwrites the 0 at index 5, and the cursor ends at 6. Typing checks the kind of character,
    // not the date, so month 15 is only caught on saving.
    EXPECT_EQ(date.text(), "2024-15-06");
    EXPECT_EQ(date.cursorPosition(), 6);
    EXPECT_FALSE(ExchangeMaskedDate(Exchange::Save, &date, d));  // no month 15
    EXPECT_EQ(d.month, 5);

    MaskedLineEdit lon;
    DmsRecord c;
    ExchangeMaskedGeoCoordinate(Exchange::Load, &lon, c);
    lon.SetMaskWithFormat("E", 0, false);
    EXPECT_EQ(lon.text(), "  0;00;00.000 E");
    // Index 14 is the hemisphere letter. A longitude refuses N there and keeps E, but takes a
    // lower case w just as typed.
    lon.setCursorPosition(14);
    QTest::keyClicks(&lon, "N");
    EXPECT_EQ(lon.text(), "  0;00;00.000 E");
    lon.setCursorPosition(14);
    QTest::keyClicks(&lon, "w");
    EXPECT_EQ(lon.text(), "  0;00;00.000 w");
}

TEST_F(MaskedLineEditTest, InvalidTextIsRedWarnedOnLeavingAndNeverSavedAsZero)
{
    MaskedLineEdit edit;
    double value = 3.25;
    ExchangeMaskedDouble(Exchange::Load, &edit, value);
    edit.SetMask("###.##", false);
    edit.setText("");
    LoseFocus(&edit);
    // Leaving the field marks it red and asks once; the failed save below asks again, which makes
    // two questions.
    EXPECT_TRUE(edit.isInvalid());
    EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(255, 0, 0));
    ASSERT_EQ(prompt->Questions().size(), 1u);
    EXPECT_EQ(prompt->Questions()[0].text, "Invalid value . Please check");

    EXPECT_FALSE(ExchangeMaskedDouble(Exchange::Save, &edit, value));
    EXPECT_EQ(value, 3.25);  // not 0
    ASSERT_EQ(prompt->Questions().size(), 2u);
    EXPECT_EQ(prompt->Questions()[1].style, Zel::MB_OK | Zel::MB_ICONWARNING);

    // Blanks between the sign and the digits are closed up on leaving, so the text reads as -1.5,
    // the red goes away and no further question is asked.
    edit.setText(" -  1.5");
    LoseFocus(&edit);  // the sign moves to the number
    EXPECT_FALSE(edit.isInvalid());
    EXPECT_EQ(edit.palette().color(QPalette::Base), QPalette().color(QPalette::Base));
    EXPECT_TRUE(ExchangeMaskedDouble(Exchange::Save, &edit, value));
    EXPECT_EQ(value, -1.5);
    EXPECT_EQ(prompt->Questions().size(), 2u);

    MaskedLineEdit lat;
    DmsRecord c{10, 0, 0.0f, 'N'};
    ExchangeMaskedGeoCoordinate(Exchange::Load, &lat, c);
    lat.SetMaskWithFormat("N", 0, false);
    lat.setText("1x;00;00.000 N");
    // Values that differ from the field's, so that a refused save which still wrote something
    // would show.
    c = DmsRecord{5, 6, 7.0f, 'S'};
    EXPECT_FALSE(ExchangeMaskedGeoCoordinate(Exchange::Save, &lat, c));
    EXPECT_EQ(c.degrees, 5);
    // The same field saves once its text can be read, so an earlier refusal does not stick.
    lat.setText("12;30;00.000 S");
    EXPECT_TRUE(ExchangeMaskedGeoCoordinate(Exchange::Save, &lat, c));
    EXPECT_EQ(c.degrees, 12);
    EXPECT_EQ(c.hemisphere, 'S');
}

// Typed over the whole field (select all, then the keys), in the fields of
// the velocity profile and the like: the value typed, or a refusal naming
// the field and nothing stored.
TEST_F(MaskedLineEditTest, TypedOverTheFieldIsStoredOrRefusedByName)
{
    QWidget window;
    auto* lon = new MaskedLineEdit(&window);
    auto* lat = new MaskedLineEdit(&window);
    auto* date = new MaskedLineEdit(&window);
    window.show();
    window.activateWindow();
    // Focus changes only reach the fields in an active window, and the steps below rely on them.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    DmsRecord c;
    ExchangeMaskedGeoCoordinate(Exchange::Load, lon, c);
    lon->SetMaskWithFormat("E", 0, false);
    ExchangeMaskedGeoCoordinate(Exchange::Load, lat, c);
    lat->SetMaskWithFormat("N", 0, false);
    MaskedDate d{2026, 1, 1};
    ExchangeMaskedDate(Exchange::Load, date, d);
    date->SetMask("", false);
    ExchangeMaskedDate(Exchange::Load, date, d);
    // Setting the focus also makes the previous field lose it, which runs that field's check and
    // reformatting. Ctrl+A selects everything, so the first key replaces the old text instead of
    // overwriting one position.
    auto typeOver = [](MaskedLineEdit* edit, const char* text) {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    };

    typeOver(lon, "3;45;00.000 E");
    EXPECT_TRUE(ExchangeMaskedGeoCoordinate(Exchange::Save, lon, c));
    EXPECT_EQ(c.degrees, 3);
    EXPECT_EQ(c.minutes, 45);

    c = DmsRecord{1, 2, 3.0f, 'N'};
    typeOver(lat, "-4;30;00.000 S");
    // The typed "3;45;00.000 E" was padded to the mask's width when the focus moved on to the
    // latitude.
    EXPECT_EQ(lon->text(), "  3;45;00.000 E");  // shown canonical on leaving
    EXPECT_FALSE(ExchangeMaskedGeoCoordinate(Exchange::Save, lat, c));
    // The refused save left the whole record as set above, and the question names the field and
    // repeats the typed text.
    EXPECT_EQ(c.degrees, 1);
    ASSERT_FALSE(prompt->Questions().empty());
    EXPECT_EQ(prompt->Questions().back().text,
              "Latitude -4;30;00.000 S: a minus sign and a hemisphere letter together are ambiguous; give the "
              "hemisphere by its letter alone (N or S).");
    EXPECT_EQ(QApplication::focusWidget(), lat);

    typeOver(date, "2026-02-30");
    EXPECT_FALSE(ExchangeMaskedDate(Exchange::Save, date, d));
    // 2026 is not a leap year, so February ends at 28, and the message gives the range for that
    // very month.
    EXPECT_EQ(prompt->Questions().back().text, "Date 2026-02-30 does not exist: the day must be between 1 and 28.");
    EXPECT_EQ(d.day, 1);
    typeOver(date, "2026-2-03");
    EXPECT_TRUE(ExchangeMaskedDate(Exchange::Save, date, d));
    // A month typed with one digit is accepted and shown padded to two.
    EXPECT_EQ(date->text(), "2026-02-03");

    // Pasted: a value replaces the field; too much, or no value, changes nothing.
    const std::size_t asked = prompt->Questions().size();
    QGuiApplication::clipboard()->setText("12;30;15.5 S");
    QTest::keyClick(lat, Qt::Key_V, Qt::ControlModifier);
    // The pasted seconds 15.5 are filled up to the mask's three decimals.
    EXPECT_EQ(lat->text(), "12;30;15.500 S");
    QGuiApplication::clipboard()->setText("12;30;15.5 S and some more text");
    QTest::keyClick(lat, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(lat->text(), "12;30;15.500 S");
    // The two pastes together add a single question.
    EXPECT_EQ(prompt->Questions().size(), asked + 1);
}

// Double-clicked on its first number, then typed a whole value and left with
// Tab: the field shows the value typed.
TEST_F(MaskedLineEditTest, DoubleClickedThenTypedOverGivesTheValueTyped)
{
    QWidget window;
    auto* lat = new MaskedLineEdit(&window);
    auto* date = new MaskedLineEdit(&window);
    // Gives Tab a further field to move to, so that the edit under test really loses the focus.
    auto* next = new MaskedLineEdit(&window);
    lat->move(0, 0);
    date->move(0, 40);
    next->move(0, 80);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    DmsRecord c;
    ExchangeMaskedGeoCoordinate(Exchange::Load, lat, c);
    lat->SetMaskWithFormat("N", 0, false);
    MaskedDate d{2026, 7, 15};
    ExchangeMaskedDate(Exchange::Load, date, d);
    date->SetMask("", false);
    ExchangeMaskedDate(Exchange::Load, date, d);
    const struct {
        MaskedLineEdit* edit;
        const char* before;
        const char* typed;
    } cases[] = {
        {lat, " 0;00;00.000 N", "11;11;11.111 N"},
        {lat, " 0;00;00.000 N", "52;30;00.000 N"},
        {date, "2026-07-15", "2026-07-15"},
        {date, "2026-07-15", "2026-7-5"},
    };
    // Runs parallel to the cases by index. The last entry shows the padding: 2026-7-5 becomes
    // 2026-07-05.
    const char* shown[] = {"11;11;11.111 N", "52;30;00.000 N", "2026-07-15", "2026-07-05"};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        MaskedLineEdit* edit = cases[i].edit;
        // Puts the starting text back, so a case does not depend on what the one before it left in
        // the field.
        edit->setText(cases[i].before);
        edit->setFocus();
        // The latitude starts with a blank, so its first digit is at index 1; the date's is at
        // index 0.
        const int first = edit->text().indexOf(QRegularExpression("[0-9]"));
        edit->setCursorPosition(first);
        const QRect caret = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // The caret stands at the left edge of the digit. Half a digit's width further right is
        // inside it, so the double click hits the number and not the gap before it.
        const QPoint at(caret.x() + edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) / 2, caret.center().y());
        QTest::mouseDClick(edit, Qt::LeftButton, Qt::NoModifier, at);
        // Without a selection the keys would be typed at the caret, and the test would no longer
        // cover typing over a selected part.
        ASSERT_TRUE(edit->hasSelectedText()) << cases[i].typed;
        QTest::keyClicks(edit, cases[i].typed);
        QTest::keyClick(edit, Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), edit);
        EXPECT_EQ(edit->text().toStdString(), shown[i]) << cases[i].typed;
    }
    // Each typed value is valid, so leaving the fields must not have asked anything.
    EXPECT_TRUE(prompt->Questions().empty());
}
