/*
 * Drives the label widgets with simulated mouse clicks and reads back their colours, fonts and
 * brushes. The fixture replaces the link opener with one that records each target and reports
 * success, so a click that would start the desktop's handler ends as a string in a vector.
 * Comparing that vector shows both what was opened and what was held back.
 */
#include "controls/common/Labels.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {
struct Labels : ::testing::Test {
    std::vector<std::string> opened;
    void SetUp() override
    {
        SetLinkOpener([this](const std::string& target) {
            opened.push_back(target);
            return true;
        });
    }
    // The opener captures the fixture, which is destroyed after its test, so it has to be taken
    // out here.
    void TearDown() override { SetLinkOpener(nullptr); }
};
}  // namespace

TEST_F(Labels, HyperlinkOpensOnlyInsideItsText)
{
    HyperlinkStatic link;
    link.setObjectName("link");
    link.resize(400, 30);
    link.SetLinkText("Home");
    link.SetLinkTarget("https://example.com");
    const QRect text = link.textRect();
    // The click 20 pixels past the text must still land on the 400 pixel wide widget, or it would
    // prove nothing about the text's edge.
    ASSERT_LT(text.right() + 20, 400);
    QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(text.right() + 20, 5));  // right of the text
    EXPECT_TRUE(opened.empty());
    QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(2, 5));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com"}));

    link.SetLinkTarget("calc.exe");  // not an address: refused before the desktop
    QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(2, 5));
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(Labels, LinkAndMailClicks)
{
    Label label;
    label.resize(200, 20);
    label.setText("a@b.example");
    label.SetMailtoLink(true).SetLinkTarget("http://ignored");
    QTest::mouseClick(&label, Qt::LeftButton);
    label.SetLabelText("http://own.text").SetHyperlink(true);
    label.SetLinkTarget("");
    QTest::mouseClick(&label, Qt::LeftButton);
    // The first click used the label's own text behind a mailto prefix and ignored the link
    // target; the second opened the label's text as it stands.
    EXPECT_EQ(opened, (std::vector<std::string>{"mailto:a@b.example", "http://own.text"}));

    label.SetHyperlink(true, true);  // notify: nothing opens
    int clicks = 0;
    QObject::connect(&label, &Label::clicked, [&] { ++clicks; });
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(opened.size(), 2u);

    label.SetHyperlink(false);
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(Labels, BlinkingTextAndBackgroundBrush)
{
    Label label;
    label.SetForegroundColour(0x0000FF);
    label.BlinkText(true);
    EXPECT_EQ(label.currentTextColour(), 0u);  // no brush: black
    // The blink phase changes while events run, so the test polls for up to two seconds instead of
    // checking once.
    QTRY_VERIFY_WITH_TIMEOUT(label.blinkPhase(), 2000);
    EXPECT_EQ(label.currentTextColour(), 0x0000FFu);
    label.BlinkText(false);
    // With blinking off the foreground colour holds in either phase.
    EXPECT_EQ(label.currentTextColour(), 0x0000FFu);

    label.SetBackgroundColours(0x00FF00);
    EXPECT_TRUE(label.hasBackgroundBrush());
    label.SetBackgroundColours(0x00FF00, 0xFF0000, true);
    // Two colours with the flag set leave no single brush to paint with; going back to one colour
    // below restores it.
    EXPECT_FALSE(label.hasBackgroundBrush());
    label.SetBackgroundColours(0x112233);
    EXPECT_TRUE(label.hasBackgroundBrush());
    label.resize(120, 20);
    label.setText("Gradient\ttext");
    label.SetEmbossed(true, true).SetBold(true).SetFaceName(std::string(40, 'F'));
    // The face name is cut from 40 characters to 31.
    EXPECT_EQ(label.font().family().size(), 31);
    label.grab();  // paints without trouble
}

TEST_F(Labels, HeaderStyle)
{
    ZLabel header;
    header.UseHeaderStyle();
    EXPECT_TRUE(header.font().bold());
    EXPECT_EQ(header.font().pointSize(), 12);
    EXPECT_TRUE(header.hasBackgroundBrush());
    header.resize(100, 20);
    header.setText("Title");
    header.grab();
}
