/*
 * Checks the message box in three layers: the rules that turn flags into buttons, texts and result
 * bits, the call that asks through a prompt, and the pixel layout. The prompt tests install a
 * ScriptedPrompt, push answers before ShowMessageBox is called, and then read back the questions
 * it recorded. The installed prompt and the help handler are shared by all callers, so the fixture
 * puts them back after each test.
 */
#include "controls/core/MessageBoxRules.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Zel;
using namespace Zel::Controls;

TEST(MessageBoxRules, ButtonSetsDefaultsAndEscape)
{
    // The default button falls back to the first when the flags ask for one the set does not have;
    // 0x500 with three buttons gives index 0. Help counts as a button, so 0x100 beside OK selects
    // it. Escape answers Cancel where there is one and OK where OK is the only answer; 0 means it
    // has none.
    struct Case {
        std::uint32_t flags;
        std::vector<int> ids;
        std::size_t defaultIndex;
        int escape;
    } cases[] = {
        {MB_OK, {IDOK}, 0, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON3, {IDOK, IDCANCEL}, 0, IDCANCEL},  // no third button: the first
        {MB_OKCANCEL | MB_DEFBUTTON2, {IDOK, IDCANCEL}, 1, IDCANCEL},
        {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}, 0, 0},
        {MB_YESNOCANCEL | MBX_YESTOALL, {IDYES, IDYESTOALL, IDNO, IDCANCEL}, 0, IDCANCEL},
        {MB_YESNO | MBX_YESTOALL | MBX_NOTOALL, {IDYES, IDYESTOALL, IDNO, IDNOTOALL}, 0, 0},
        {MB_YESNO, {IDYES, IDNO}, 0, 0},  // Escape ignored, Close greyed
        {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, 0, IDCANCEL},
        {MBX_CONTINUEABORT | 0x100, {IDCONTINUE, IDABORT}, 1, 0},
        {7, {IDOK}, 0, IDOK},  // unknown set
        {MB_OK | MBX_YESTOALL, {IDOK}, 0, IDOK},
        {MB_OK | MBX_HELP | 0x100, {IDOK, IDHELPBUTTON}, 1, IDOK},
        {MB_YESNO | MBX_HELP | 0x500, {IDYES, IDNO, IDHELPBUTTON}, 0, 0},
    };
    for (const auto& c : cases) {
        const auto b = ButtonsFor(c.flags);
        EXPECT_EQ(b.ids, c.ids) << std::hex << c.flags;
        EXPECT_EQ(b.defaultIndex, c.defaultIndex) << std::hex << c.flags;
        EXPECT_EQ(b.escapeAnswer, c.escape) << std::hex << c.flags;
    }
    // With both check box flags set, DontAsk wins, since a box shows one check box.
    EXPECT_EQ(ButtonsFor(MBX_DONTASK | MBX_DONTTELL).check, MessageCheck::DontAsk);
    EXPECT_EQ(ButtonsFor(MBX_DONTTELL).check, MessageCheck::DontTell);
}

TEST(MessageBoxRules, TextsCaptionAndResultBits)
{
    EXPECT_EQ(ButtonText(IDYESTOALL, true), "Yes to &All");
    EXPECT_EQ(ButtonText(IDNOTOALL, false), "No to A&ll");  // missing string: the fixed text
    EXPECT_EQ(ButtonText(IDCONTINUE, true), "&Continue");
    EXPECT_EQ(CheckText(MessageCheck::DontTell, true), "Don't tell me again");
    EXPECT_EQ(MessageCaption("Mine"), "Mine");
    EXPECT_FALSE(MessageCaption("").empty());
    EXPECT_EQ(MessageCaption(std::string(2000, 'c')).size(), 1023u);
    // The limit counts characters, not bytes: two of these two-byte letters are four bytes, and
    // none is cut in half.
    EXPECT_EQ(CutToCharacters("\xC3\xA9\xC3\xA9\xC3\xA9", 2), "\xC3\xA9\xC3\xA9");
    // The tick is added above the button id, in bit 24 or 25. A caller comparing the result with
    // an id has to remove these bits first.
    EXPECT_EQ(MessageResult(IDNO, MessageCheck::DontAsk, true), IDNO | (1 << 24));
    EXPECT_EQ(MessageResult(IDOK, MessageCheck::DontTell, true), IDOK | (1 << 25));
    EXPECT_EQ(MessageResult(IDOK, MessageCheck::DontTell, false), IDOK);
}

struct ScriptedFixture : ::testing::Test {
    std::shared_ptr<ScriptedPrompt> prompt = std::make_shared<ScriptedPrompt>();
    std::shared_ptr<IPrompt> previous;
    void SetUp() override { previous = SetPrompt(prompt); }
    // The help test's handler refers to a local vector, so it must not outlive that test.
    void TearDown() override
    {
        SetPrompt(previous);
        SetMessageBoxHelpHandler(nullptr);
    }
};

TEST_F(ScriptedFixture, ShowMessageBoxAsksThroughThePromptWithOwnButtonsAndCheckBox)
{
    // Pushed answers are used up in order, one per question; the flag is the state of the check
    // box.
    prompt->Push(IDNO, true);
    EXPECT_EQ(ShowMessageBox("Delete?", "Cap", MB_YESNO | MBX_DONTASK, 0), IDNO | (1 << 24));
    prompt->Push(IDYESTOALL);
    EXPECT_EQ(ShowMessageBox("All?", "", MB_YESNO | MBX_YESTOALL | MBX_NOTOALL, 0), IDYESTOALL);
    // Unanswered with a ticked start: the default button and the ticked box.
    EXPECT_EQ(ShowMessageBox("Tell", "", MB_OK | MBX_DONTTELL | MBX_CHECKED, 0), IDOK | (1 << 25));
    const auto q = prompt->Questions();
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[0].buttons, (std::vector<int>{IDYES, IDNO}));
    EXPECT_EQ(q[0].checkText, "Don't ask me again");
    EXPECT_EQ(q[1].buttons, (std::vector<int>{IDYES, IDYESTOALL, IDNO, IDNOTOALL}));
    EXPECT_TRUE(q[1].checkText.empty());
    const std::string longText(1500, 'x');
    ShowMessageBox(longText, "", MB_OK, 0);
    EXPECT_EQ(prompt->Questions().back().text.size(), 1023u);
}

TEST_F(ScriptedFixture, HelpKeepsTheBoxOpenAndCallsTheHandler)
{
    std::vector<std::uint32_t> contexts;
    SetMessageBoxHelpHandler([&](std::uint32_t c) { contexts.push_back(c); });
    prompt->Push(IDHELPBUTTON, true);
    prompt->Push(IDOK);
    // Help does not end the call: the handler gets context 42 and the question is asked again. The
    // tick given with Help is kept, so the final OK carries bit 24.
    EXPECT_EQ(ShowMessageBox("x", "", MB_OKCANCEL | MBX_HELP | MBX_DONTASK, 42), IDOK | (1 << 24));
    EXPECT_EQ(contexts, (std::vector<std::uint32_t>{42}));
    EXPECT_EQ(prompt->Questions().size(), 2u);
}

TEST_F(ScriptedFixture, SystemModalErrorGoesToThePlainBox)
{
    prompt->Push(IDCANCEL);
    EXPECT_EQ(ShowMessageBox("Fatal", "", MB_OKCANCEL | MB_ICONERROR | MB_SYSTEMMODAL, 0), IDCANCEL);
    // An empty button list marks the plain box, yet its answer still comes from the prompt.
    EXPECT_TRUE(prompt->Questions().back().buttons.empty());
}

TEST(MessageBoxRules, LayoutLimitsAndMinimumSizes)
{
    // The sums below rest on these defaults. One button gives a width of 72 + 32 = 104, so it
    // starts at (104 - 72) / 2 = 16.
    MessageBoxMetrics m;  // F 4, B 36, By 22, screen 1920
    EXPECT_EQ(MessageTextWidthLimit(m), 1060);
    // A short text without icon: as wide as the button row plus 8F, at least 70 high.
    auto small = LayOutMessageBox(m, 10, 10, 1, 0);
    EXPECT_EQ(small.width, 2 * 36 + 8 * 4);
    EXPECT_GE(small.height, 70);
    EXPECT_EQ(small.buttons[0].left, (small.width - 72) / 2);
    // A wide text is held at the limit; the box grows no wider than limit plus margins.
    auto wide = LayOutMessageBox(m, 5000, 200, 2, 0);
    EXPECT_EQ(wide.text.width(), 1060 + 12);
    EXPECT_EQ(wide.width, 16 + 1072 + 16);
    EXPECT_EQ(wide.buttons[1].left - wide.buttons[0].right, 8);
    // With an icon the text moves right and the box ends 2F after the text.
    m.iconWidth = m.iconHeight = 32;
    // The icon and its margin are taken from the text's limit, leaving 1012.
    EXPECT_EQ(MessageTextWidthLimit(m), 1060 - 16 - 32);
    auto icon = LayOutMessageBox(m, 300, 20, 2, 0);
    EXPECT_EQ(icon.icon, (PixelRect{8, 8, 42, 42}));
    EXPECT_EQ(icon.text.left, 16 + 32 + 8);
    EXPECT_EQ(icon.width, icon.text.right + 8);
    EXPECT_EQ(icon.buttons[0].top, std::max(icon.icon.bottom, icon.text.bottom) + 8);
    // The check box lies below the row and widens the box when it must.
    auto check = LayOutMessageBox(m, 10, 10, 1, 300);
    EXPECT_EQ(check.checkBox.top, check.buttons[0].top + 16 + 22);
    EXPECT_EQ(check.checkBox.width(), 400);
    EXPECT_EQ(check.width, check.checkBox.right);
    EXPECT_EQ(check.height, check.checkBox.bottom + 8);
}
