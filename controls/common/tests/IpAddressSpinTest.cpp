#include "controls/common/IpAddressEdit.h"
#include "controls/common/NumSpinBox.h"

#include "platform/Prompt.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class IpAddressEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = Zel::SetPrompt(prompt);
        window.resize(300, 40);
        edit = new IpAddressEdit(&window);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override { Zel::SetPrompt(previous); }
    QLineEdit* focused() const { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }

    std::shared_ptr<Zel::ScriptedPrompt> prompt = std::make_shared<Zel::ScriptedPrompt>();
    std::shared_ptr<Zel::IPrompt> previous;
    QWidget window;
    IpAddressEdit* edit = nullptr;
};

}  // namespace

TEST_F(IpAddressEditTest, ThreeDigitsMoveOnAndOutOfRangeStays)
{
    edit->part(0)->setFocus();
    QTest::keyClicks(focused(), "192");
    EXPECT_EQ(edit->part(0)->text(), "192");
    EXPECT_EQ(focused(), edit->part(1));
    QTest::keyClicks(focused(), "a300");
    EXPECT_EQ(edit->part(1)->text(), "300");  // the letter changed nothing
    EXPECT_EQ(focused(), edit->part(1));
    EXPECT_TRUE(edit->part(1)->hasSelectedText());
    ASSERT_EQ(prompt->Questions().size(), 1u);
    EXPECT_EQ(prompt->Questions()[0].text,
              "300 is not a valid entry.  Please specify a value between 0 and 255 for this field.");
    EXPECT_EQ(prompt->Questions()[0].caption, "Error");

    QTest::keyClicks(focused(), "30 ");
    EXPECT_EQ(focused(), edit->part(2));
    QTest::keyClicks(focused(), "1.");
    EXPECT_EQ(focused(), edit->part(3));

    std::array<uint8_t, 4> bytes{1, 2, 3, 4};
    EXPECT_FALSE(ExchangeIpAddress(true, edit, bytes));  // part 4 is empty
    EXPECT_EQ(prompt->Questions().back().text, "Missing value in IP address");
    EXPECT_EQ(focused(), edit->part(3));
    EXPECT_EQ(bytes, (std::array<uint8_t, 4>{1, 2, 3, 4}));
    QTest::keyClicks(focused(), "9");
    EXPECT_TRUE(ExchangeIpAddress(true, edit, bytes));
    EXPECT_EQ(bytes, (std::array<uint8_t, 4>{192, 30, 1, 9}));

    ExchangeIpAddress(false, edit, bytes = {10, 0, 0, 254});
    EXPECT_EQ(edit->part(3)->text(), "254");
}

// An address typed as written: the dot after a part of three digits (which
// moved on by itself) ends that part and skips nothing, whether the keys go
// to the field or to its first part, into an empty field or over 0.0.0.0.
TEST_F(IpAddressEditTest, AddressTypedWithDotsFillsEveryPart)
{
    struct Case {
        const char* typed;
        std::array<uint8_t, 4> bytes;
    } cases[] = {
        {"192.168.1.50", {192, 168, 1, 50}},
        {"10.0.0.254", {10, 0, 0, 254}},
        {"192168001050", {192, 168, 1, 50}},
        {"172.016.100.1", {172, 16, 100, 1}},
        {"1 2 3 4", {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        for (bool toField : {true, false}) {
            for (bool zeros : {false, true}) {
                auto* field = new IpAddressEdit(&window);
                field->show();
                if (zeros)
                    field->setAddress({0, 0, 0, 0});
                field->setFocus();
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
    auto* loose = new IpAddressEdit(&window, true);
    loose->part(0)->setFocus();
    QTest::keyClicks(focused(), "300");
    EXPECT_EQ(focused(), loose->part(1));
    EXPECT_TRUE(prompt->Questions().empty());
    loose->part(1)->setText("1");
    loose->part(2)->setText("2");
    loose->part(3)->setText("3");
    std::array<uint8_t, 4> bytes{};
    int failing = 0;
    EXPECT_FALSE(loose->address(bytes, false, &failing));
    EXPECT_EQ(failing, 1);
    EXPECT_TRUE(prompt->Questions().empty());
}

TEST(NumSpinBox, StepsWithinTheRange)
{
    NumSpinBox spin;
    spin.SetDecimalPlaces(2);
    spin.SetPos(1.5);
    spin.SetRangeAndDelta(1, 101, 2);
    EXPECT_EQ(spin.text(), "1.5");
    spin.stepBy(-1);
    EXPECT_EQ(spin.text(), "1");
    spin.SetPos(100.5);
    spin.stepBy(1);
    EXPECT_EQ(spin.GetPos(), 101);
    spin.SetPos(51);
    EXPECT_EQ(spin.position(), 25);
}
