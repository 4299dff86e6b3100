#include "controls/common/MaskedLineEdit.h"

#include "platform/Prompt.h"

#include <QFocusEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class MaskedLineEditTest : public ::testing::Test {
protected:
    void SetUp() override { previous = Zel::SetPrompt(prompt); }
    void TearDown() override { Zel::SetPrompt(previous); }
    std::shared_ptr<Zel::ScriptedPrompt> prompt = std::make_shared<Zel::ScriptedPrompt>();
    std::shared_ptr<Zel::IPrompt> previous;
};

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
    EXPECT_EQ(edit.text(), "12.00");
    EXPECT_EQ(edit.cursorPosition(), 3);
    QTest::keyClicks(&edit, "7");
    EXPECT_EQ(edit.text(), "12.70");

    MaskedLineEdit date;
    MaskedDate d{2024, 5, 6};
    ExchangeMaskedDate(Exchange::Load, &date, d);
    date.SetMask("", false);  // the value shows once the edit has its format
    ExchangeMaskedDate(Exchange::Load, &date, d);
    EXPECT_EQ(date.text(), "2024-05-06");
    date.setCursorPosition(4);
    QTest::keyClicks(&date, "x1");
    EXPECT_EQ(date.text(), "2024-15-06");
    EXPECT_EQ(date.cursorPosition(), 6);
    EXPECT_TRUE(ExchangeMaskedDate(Exchange::Save, &date, d));
    EXPECT_EQ(d.month, 15);

    MaskedLineEdit lon;
    DmsRecord c;
    ExchangeMaskedGeoCoordinate(Exchange::Load, &lon, c);
    lon.SetMaskWithFormat("E", 0, false);
    EXPECT_EQ(lon.text(), "  0;00;00.000 E");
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
    EXPECT_TRUE(edit.isInvalid());
    EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(255, 0, 0));
    ASSERT_EQ(prompt->Questions().size(), 1u);
    EXPECT_EQ(prompt->Questions()[0].text, "Invalid value . Please check");

    EXPECT_FALSE(ExchangeMaskedDouble(Exchange::Save, &edit, value));
    EXPECT_EQ(value, 3.25);  // not 0
    ASSERT_EQ(prompt->Questions().size(), 2u);
    EXPECT_EQ(prompt->Questions()[1].style, Zel::MB_OK | Zel::MB_ICONWARNING);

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
    c = DmsRecord{5, 6, 7.0f, 'S'};
    EXPECT_FALSE(ExchangeMaskedGeoCoordinate(Exchange::Save, &lat, c));
    EXPECT_EQ(c.degrees, 5);
    lat.setText("12;30;00.000 S");
    EXPECT_TRUE(ExchangeMaskedGeoCoordinate(Exchange::Save, &lat, c));
    EXPECT_EQ(c.degrees, 12);
    EXPECT_EQ(c.hemisphere, 'S');
}
