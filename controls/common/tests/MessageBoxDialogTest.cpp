/*
 * Builds message boxes from Windows style flag words and checks the buttons, texts and answers
 * that result. A request becomes a dialog, a click or key closes it, and its answer carries the
 * button and the check box state, which are then packed into one number. Child widgets are found
 * by object name, so those names are part of what the tests rely on.
 */
#include "controls/common/MessageBoxDialog.h"

#include "controls/core/MessageBoxRules.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Zel;
using namespace Zel::Controls;

TEST(MessageBoxDialog, ButtonsInOrderWithDefaultAndCheckBoxResult)
{
    MessageBoxDialog box(MessageBoxRequest(
        "Go on?", "Cap", MB_YESNO | MBX_YESTOALL | MBX_NOTOALL | MBX_DONTASK | MB_ICONQUESTION | 0x100));
    box.show();
    const auto buttons = box.findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 4);
    QStringList names;
    for (auto* b : buttons)
        names << b->objectName();
    // A button is named after its answer's number. Each "to all" button stands right after its
    // plain one: 6 and 13 for yes, 7 and 14 for no.
    EXPECT_EQ(names, (QStringList{"button6", "button13", "button7", "button14"}));
    EXPECT_TRUE(box.findChild<QPushButton*>("button13")->isDefault());
    EXPECT_EQ(box.findChild<QPushButton*>("button13")->text(), "Yes to &All");
    ASSERT_NE(box.findChild<QLabel*>("icon"), nullptr);
    EXPECT_EQ(box.findChild<QLabel*>("message")->text(), "Go on?");
    box.findChild<QCheckBox*>("checkBox")->setChecked(true);
    QTest::mouseClick(box.findChild<QPushButton*>("button7"), Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
    const PromptAnswer answer = box.answer();
    EXPECT_EQ(answer.button, IDNO);
    EXPECT_TRUE(answer.checked);
    // The tick is carried in bit 24, above the button number: No is 7, so the result is 16777223.
    EXPECT_EQ(MessageResult(answer.button, MessageCheck::DontAsk, answer.checked), IDNO | (1 << 24));
}

TEST(MessageBoxDialog, EscapeAndCloseFollowTheButtonSet)
{
    // Escape needs an answer to give: Cancel where there is one, or OK when it is the only button.
    // The other two sets have neither, so the box stays open.
    struct Case {
        std::uint32_t flags;
        bool closes;
        int answer;
    } cases[] = {
        {MB_YESNO, false, 0},
        {MB_OK, true, IDOK},
        {MB_YESNOCANCEL, true, IDCANCEL},
        {MB_ABORTRETRYIGNORE, false, 0},
    };
    for (const auto& c : cases) {
        MessageBoxDialog box(MessageBoxRequest("x", "", c.flags));
        box.show();
        QTest::keyClick(&box, Qt::Key_Escape);
        EXPECT_EQ(!box.isVisible(), c.closes) << c.flags;
        // A box that stayed open has no answer to compare; the 0 in its row is only a filler.
        if (c.closes) {
            EXPECT_EQ(box.answer().button, c.answer);
        }
        // Closing the window follows the same rule as Escape, so a box that refused the key must
        // refuse this too.
        box.close();
        EXPECT_EQ(!box.isVisible(), c.closes) << c.flags;
    }
}

TEST(MessageBoxDialog, CheckBoxStartsTickedAndBoxIsAtLeastItsLayout)
{
    MessageBoxDialog box(MessageBoxRequest(std::string(3000, 'w'), "", MB_OK | MBX_DONTTELL | MBX_CHECKED));
    EXPECT_TRUE(box.findChild<QCheckBox*>("checkBox")->isChecked());
    EXPECT_EQ(box.findChild<QCheckBox*>("checkBox")->text(), "Don't tell me again");
    // The message is cut from 3000 characters to 1023.
    EXPECT_EQ(box.findChild<QLabel*>("message")->text().size(), 1023);
    EXPECT_GE(box.minimumHeight(), 70);
}
