/*
 * Types, clicks and pastes into the four-part address field and reads the address back, and checks
 * the steps of a number spin box. The fixture shows an active window with one field and puts a
 * scripted prompt in place of message boxes. A part ends at its third digit, a dot or a blank, and
 * the focus moves to the next one; with range checks on, a value above 255 keeps the focus and is
 * reported through the prompt. Many tests send keys to whichever part has the focus, so they
 * follow that movement.
 */
#include "controls/common/IpAddressEdit.h"
#include "controls/common/NumSpinBox.h"

#include "platform/Prompt.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

class IpAddressEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = Zel::SetPrompt(prompt);
        window.resize(300, 40);
        edit = new IpAddressEdit(&window);
        window.show();
        window.activateWindow();
        // Without an active window no widget has the focus, and focused() would return null.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override { Zel::SetPrompt(previous); }
    // Looked up once per call: all keys of one keyClicks() go to the part that had the focus when
    // it began, even if the focus moves on meanwhile.
    QLineEdit* focused() const { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }

    std::shared_ptr<Zel::ScriptedPrompt> prompt = std::make_shared<Zel::ScriptedPrompt>();
    std::shared_ptr<Zel::IPrompt> previous;
    QWidget window;
    IpAddressEdit* edit = nullptr;
};

TEST_F(IpAddressEditTest, ThreeDigitsMoveOnAndOutOfRangeStays)
{
    edit->part(0)->setFocus();
    QTest::keyClicks(focused(), "192");
    EXPECT_EQ(edit->part(0)->text(), "192");
    EXPECT_EQ(focused(), edit->part(1));
    QTest::keyClicks(focused(), "a300");
    EXPECT_EQ(edit->part(1)->text(), "300");  // the letter changed nothing
    EXPECT_EQ(focused(), edit->part(1));
    // The refused value is selected so that the next digit replaces it; "30" below gives 30 and
    // not 30030.
    EXPECT_TRUE(edit->part(1)->hasSelectedText());
    ASSERT_EQ(prompt->Questions().size(), 1u);
    EXPECT_EQ(prompt->Questions()[0].text,
              "300 is not a valid entry.  Please specify a value between 0 and 255 for this field.");
    EXPECT_EQ(prompt->Questions()[0].caption, "Error");

    // Two digits do not end a part by themselves; the blank does, as the dot does in the next
    // part.
    QTest::keyClicks(focused(), "30 ");
    EXPECT_EQ(focused(), edit->part(2));
    QTest::keyClicks(focused(), "1.");
    EXPECT_EQ(focused(), edit->part(3));

    // Filled with recognisable values to show that a failed read leaves the caller's bytes alone.
    std::array<uint8_t, 4> bytes{1, 2, 3, 4};
    EXPECT_FALSE(ExchangeIpAddress(true, edit, bytes));  // part 4 is empty
    EXPECT_EQ(prompt->Questions().back().text, "Missing value in IP address");
    // A failed read moves the focus to the part at fault, so the "9" below goes in there.
    EXPECT_EQ(focused(), edit->part(3));
    EXPECT_EQ(bytes, (std::array<uint8_t, 4>{1, 2, 3, 4}));
    QTest::keyClicks(focused(), "9");
    EXPECT_TRUE(ExchangeIpAddress(true, edit, bytes));
    EXPECT_EQ(bytes, (std::array<uint8_t, 4>{192, 30, 1, 9}));

    // false is the other direction, from the bytes to the field. The assignment runs first and
    // passes on `bytes` itself.
    ExchangeIpAddress(false, edit, bytes = {10, 0, 0, 254});
    EXPECT_EQ(edit->part(3)->text(), "254");
}

// An address typed as written: the dot after a part of three digits (which
// moved on by itself) ends that part and skips nothing, whether the keys go
// to the field or to its first part, into an empty field or over 0.0.0.0.
TEST_F(IpAddressEditTest, AddressTypedWithDotsFillsEveryPart)
{
    // "192168001050" has no dots, so the third digit ends each part. Leading zeros do not change
    // the base: "050" is 50, not the octal 40.
    struct Case {
        const char* typed;
        std::array<uint8_t, 4> bytes;
    } cases[] = {
        {"192.168.1.50", {192, 168, 1, 50}},  {"10.0.0.254", {10, 0, 0, 254}}, {"192168001050", {192, 168, 1, 50}},
        {"172.016.100.1", {172, 16, 100, 1}}, {"1 2 3 4", {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        for (bool toField : {true, false}) {
            for (bool zeros : {false, true}) {
                // A fresh field for each pass, so no focus or half-typed part carries over from
                // the one before.
                auto* field = new IpAddressEdit(&window);
                field->show();
                if (zeros)
                    field->setAddress({0, 0, 0, 0});
                field->setFocus();
                // All keys go to one widget although the focus moves on, so the field has to pass
                // them to the part whose turn it is.
                QTest::keyClicks(toField ? static_cast<QWidget*>(field) : field->part(0), c.typed);
                std::array<uint8_t, 4> bytes{};
                EXPECT_TRUE(field->address(bytes, false)) << c.typed << " to field " << toField << " zeros " << zeros;
                EXPECT_EQ(bytes, c.bytes) << c.typed << " to field " << toField << " zeros " << zeros;
                delete field;
            }
        }
    }
    EXPECT_TRUE(prompt->Questions().empty());
}

TEST_F(IpAddressEditTest, WithoutRangeChecksReadingFailsOnThePart)
{
    // The second argument turns the range check during typing off: 300 ends its part by its three
    // digits and is found out only when the address is read.
    auto* loose = new IpAddressEdit(&window, true);
    loose->part(0)->setFocus();
    QTest::keyClicks(focused(), "300");
    EXPECT_EQ(focused(), loose->part(1));
    EXPECT_TRUE(prompt->Questions().empty());
    // The other parts get valid values, so the first is the only one that can fail.
    loose->part(1)->setText("1");
    loose->part(2)->setText("2");
    loose->part(3)->setText("3");
    std::array<uint8_t, 4> bytes{};
    int failing = 0;
    EXPECT_FALSE(loose->address(bytes, false, &failing));
    // The failing part is counted from 1, while part() counts from 0.
    EXPECT_EQ(failing, 1);
    EXPECT_TRUE(prompt->Questions().empty());
}

TEST(NumSpinBox, StepsWithinTheRange)
{
    NumSpinBox spin;
    spin.SetDecimalPlaces(2);
    spin.SetPos(1.5);
    spin.SetRangeAndDelta(1, 101, 2);
    // The range is set after the value; 1.5 lies within it and stays, shown without a trailing
    // zero.
    EXPECT_EQ(spin.text(), "1.5");
    // 1.5 - 2 would be -0.5, so the step stops at the lower end, 1. Likewise 100.5 + 2 below stops
    // at 101.
    spin.stepBy(-1);
    EXPECT_EQ(spin.text(), "1");
    spin.SetPos(100.5);
    spin.stepBy(1);
    EXPECT_EQ(spin.GetPos(), 101);
    spin.SetPos(51);
    // The position counts steps from the lower end: (51 - 1) / 2 = 25.
    EXPECT_EQ(spin.position(), 25);
}

// Double-click, triple-click, select all and the keys a part leaves unused,
// in every part: none of them may recurse between the field and its parts
// (Escape once did, endlessly). Escape and Enter reach the dialog once each.
TEST_F(IpAddressEditTest, ClicksSelectAllAndUnusedKeysInEveryPartAreSafe)
{
    QDialog dialog;
    auto* field = new IpAddressEdit(&dialog);
    int rejected = 0;
    QObject::connect(&dialog, &QDialog::rejected, [&] { ++rejected; });
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    field->setAddress({10, 20, 30, 40});
    for (int i = 0; i < 4; ++i) {
        QLineEdit* part = field->part(i);
        const QPoint middle = part->rect().center();
        QTest::mouseDClick(part, Qt::LeftButton, {}, middle);
        QTest::mouseClick(part, Qt::LeftButton, {}, middle);  // the third click
        QTest::keyClick(part, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(part->selectedText(), part->text()) << i;
        for (Qt::Key key : {Qt::Key_Shift, Qt::Key_F5, Qt::Key_Return, Qt::Key_Escape}) {
            // Escape closes the dialog, so it is shown again before the next key.
            dialog.show();
            QTest::keyClick(part, key);
            QTest::keyClick(field, key);
        }
    }
    // Four parts, with Escape sent once to the part and once to the field: 4 * 2 = 8. A key passed
    // on twice would give more.
    EXPECT_EQ(rejected, 8);
    std::array<uint8_t, 4> bytes{};
    EXPECT_TRUE(field->address(bytes, false));
    EXPECT_EQ(bytes, (std::array<uint8_t, 4>{10, 20, 30, 40}));
}

// An address typed over whatever the field shows, entered by a click at
// either end of a part, a double click or select all, is exactly that address.
TEST_F(IpAddressEditTest, AddressTypedOverAnyContentIsThatAddress)
{
    enum class Enter { ClickStart, ClickEnd, DoubleClick, SelectAll };
    // An all-zero address and one with a part of three digits, where a digit added instead of
    // replacing would give a wrong number.
    for (const std::array<uint8_t, 4> shown :
         {std::array<uint8_t, 4>{0, 0, 0, 0}, std::array<uint8_t, 4>{10, 200, 30, 4}}) {
        for (Enter how : {Enter::ClickStart, Enter::ClickEnd, Enter::DoubleClick, Enter::SelectAll}) {
            auto* field = new IpAddressEdit(&window);
            field->resize(200, 30);
            field->show();
            field->setAddress(shown);
            QLineEdit* part = field->part(0);
            // One pixel inside either edge, so the click falls before or behind the digits.
            const QPoint start(1, part->height() / 2), end(part->width() - 1, part->height() / 2);
            switch (how) {
            case Enter::ClickStart: QTest::mouseClick(part, Qt::LeftButton, {}, start); break;
            case Enter::ClickEnd: QTest::mouseClick(part, Qt::LeftButton, {}, end); break;
            case Enter::DoubleClick: QTest::mouseDClick(part, Qt::LeftButton, {}, start); break;
            case Enter::SelectAll:
                QTest::mouseClick(part, Qt::LeftButton, {}, start);
                QTest::mouseClick(part, Qt::LeftButton, {}, end);  // a second click places the caret
                QTest::keyClick(part, Qt::Key_A, Qt::ControlModifier);
                break;
            }
            QTest::keyClicks(part, "192.168.1.50");
            std::array<uint8_t, 4> bytes{};
            // The second byte, 0 or 200, tells in a failure message which content was shown.
            EXPECT_TRUE(field->address(bytes, false)) << int(shown[1]) << " " << int(how);
            EXPECT_EQ(bytes, (std::array<uint8_t, 4>{192, 168, 1, 50})) << int(shown[1]) << " " << int(how);
            delete field;
        }
    }
    // A second click edits: the digit goes in at the caret.
    edit->setAddress({1, 2, 3, 4});
    QLineEdit* part = edit->part(1);
    // The first click enters the part with its content due to be replaced. The second sets the
    // caret behind the "2", so "5" makes "25"; after the first click alone it would have made "5".
    QTest::mouseClick(part, Qt::LeftButton, {}, part->rect().center());
    QTest::mouseClick(part, Qt::LeftButton, {}, QPoint(part->width() - 1, part->height() / 2));
    QTest::keyClicks(part, "5");
    EXPECT_EQ(part->text(), "25");
    EXPECT_TRUE(prompt->Questions().empty());
}

TEST_F(IpAddressEditTest, PastedAddressFillsThePartsOrIsRefusedByPart)
{
    (new QFormLayout(&window))->addRow("&IP address:", edit);  // the refusal names the field
    edit->setAddress({1, 2, 3, 4});
    // The blanks around the address are ignored, and although the paste goes into the third part,
    // the address fills the field from the first.
    QGuiApplication::clipboard()->setText(" 192.168.1.50 ");
    QTest::mouseClick(edit->part(2), Qt::LeftButton);
    QTest::keyClick(edit->part(2), Qt::Key_V, Qt::ControlModifier);
    std::array<uint8_t, 4> bytes{};
    EXPECT_TRUE(edit->address(bytes, false));
    EXPECT_EQ(bytes, (std::array<uint8_t, 4>{192, 168, 1, 50}));

    QGuiApplication::clipboard()->setText("10.300.1.1");
    QTest::keyClick(focused(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(prompt->Questions().size(), 1u);
    // The name comes from the form row's label "&IP address:", without the shortcut mark and with
    // a single colon.
    EXPECT_EQ(prompt->Questions()[0].text,
              "IP address: 300 is not a valid entry.  Please specify a value between 0 and 255 for this field.");
    // A refused paste moves the focus to the part it fails for, here the second, and writes none
    // of the four values, not even the valid 10.
    EXPECT_EQ(focused(), edit->part(1));
    EXPECT_TRUE(edit->address(bytes, false));
    EXPECT_EQ(bytes, (std::array<uint8_t, 4>{192, 168, 1, 50}));  // nothing changed
}
