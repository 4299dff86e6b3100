/*
 * Checks which button counts as the answer when nobody is asked, and that a scripted prompt can
 * stand in for the user. SetPrompt installs the script and hands back the prompt it replaced,
 * which the test puts back at its end.
 */
#include "platform/Prompt.h"

#include <gtest/gtest.h>

namespace Zel {

TEST(Prompt, DefaultAnswersFollowStyleAndDefaultButton)
{
    struct Case {
        unsigned style;
        int answer;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DefaultAnswer(c.style), c.answer) << c.style;
}

TEST(Prompt, ScriptedPromptAnswersInOrderAndRecords)
{
    auto scripted = std::make_shared<ScriptedPrompt>();
    scripted->Push(IDNO);
    auto previous = SetPrompt(scripted);
    EXPECT_EQ(ShowMessage("Save changes?", "Tamsora", MB_YESNO), IDNO);
    EXPECT_EQ(ShowMessage("Again?", "Tamsora", MB_YESNO), IDYES);  // script empty: default
    // ASSERT stops the test here if nothing was recorded, since the next line indexes the list.
    ASSERT_EQ(scripted->Questions().size(), 2u);
    EXPECT_EQ(scripted->Questions()[0].text, "Save changes?");
    SetPrompt(previous);
}

}  // namespace Zel
