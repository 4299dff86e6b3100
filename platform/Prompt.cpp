/*
 * Sends questions to one installed prompt object, kept in a shared pointer behind g_promptMutex.
 * Where nobody can be asked, the answer is worked out from the style bits or the request's default
 * button. The scripted prompt has a lock of its own, which covers its queue of answers and its
 * record of questions together.
 */
#include "platform/Prompt.h"

#include <cstdio>

namespace Zel {

int DefaultAnswer(unsigned style)
{
    const unsigned type = style & MB_TYPEMASK;
    // MB_DEFBUTTON3 wins when both bits are set. MB_YESNO | MB_DEFBUTTON2 gives type 4 and column
    // 1, so IDNO. The rows must follow the numeric order of the types; a box with fewer than three
    // buttons repeats its last one.
    const unsigned defButton = (style & MB_DEFBUTTON3) ? 2 : (style & MB_DEFBUTTON2) ? 1 : 0;
    static const int answers[][3] = {
        {IDOK, IDOK, IDOK},             // MB_OK
        {IDOK, IDCANCEL, IDCANCEL},     // MB_OKCANCEL
        {IDABORT, IDRETRY, IDIGNORE},   // MB_ABORTRETRYIGNORE
        {IDYES, IDNO, IDCANCEL},        // MB_YESNOCANCEL
        {IDYES, IDNO, IDNO},            // MB_YESNO
        {IDRETRY, IDCANCEL, IDCANCEL},  // MB_RETRYCANCEL
    };
    if (type > MB_RETRYCANCEL)
        return IDOK;
    return answers[type][defButton];
}

int ConsolePrompt::Show(const std::string& text, const std::string& caption, unsigned style)
{
    std::fprintf(stderr, "%s%s%s\n", caption.c_str(), caption.empty() ? "" : ": ", text.c_str());
    return DefaultAnswer(style);
}

PromptAnswer IPrompt::ShowButtons(const PromptRequest& request)
{
    // The type bits give way to MB_OK, and Show's own answer is dropped.
    Show(request.text, request.caption, (request.style & ~MB_TYPEMASK) | MB_OK);
    PromptAnswer answer;
    // With no buttons, or an index past the end, the answer stays IDOK.
    if (request.defaultButton < request.buttons.size())
        answer.button = request.buttons[request.defaultButton].id;
    answer.checked = request.checked;
    return answer;
}

void ScriptedPrompt::Push(int answer)
{
    std::lock_guard lock(m_mutex);
    m_answers.push_back({answer, -1});
}

void ScriptedPrompt::Push(int answer, bool checked)
{
    std::lock_guard lock(m_mutex);
    m_answers.push_back({answer, checked ? 1 : 0});
}

PromptAnswer ScriptedPrompt::ShowButtons(const PromptRequest& request)
{
    std::lock_guard lock(m_mutex);
    Question question{request.text, request.caption, request.style, {}, request.checkText};
    for (const auto& button : request.buttons)
        question.buttons.push_back(button.id);
    m_questions.push_back(std::move(question));
    PromptAnswer answer;
    answer.checked = request.checked;
    if (request.defaultButton < request.buttons.size())
        answer.button = request.buttons[request.defaultButton].id;
    // Both kinds of box take from the same queue, so answers must be pushed in the order the boxes
    // appear.
    if (!m_answers.empty()) {
        answer.button = m_answers.front().answer;
        if (m_answers.front().checked >= 0)
            answer.checked = m_answers.front().checked == 1;
        m_answers.pop_front();
    }
    return answer;
}

int ScriptedPrompt::Show(const std::string& text, const std::string& caption, unsigned style)
{
    std::lock_guard lock(m_mutex);
    m_questions.push_back({text, caption, style, {}, {}});
    if (m_answers.empty())
        return DefaultAnswer(style);
    const int answer = m_answers.front().answer;
    m_answers.pop_front();
    return answer;
}

std::vector<ScriptedPrompt::Question> ScriptedPrompt::Questions() const
{
    std::lock_guard lock(m_mutex);
    return m_questions;
}

void ScriptedPrompt::Clear()
{
    std::lock_guard lock(m_mutex);
    m_answers.clear();
    m_questions.clear();
}

namespace {
std::mutex g_promptMutex;
// Callers hold g_promptMutex while they use the reference.
std::shared_ptr<IPrompt>& CurrentPrompt()
{
    static std::shared_ptr<IPrompt> prompt = std::make_shared<ConsolePrompt>();
    return prompt;
}
}  // namespace

// The lock covers the lookup only; the reference is good as long as something still holds that
// prompt.
IPrompt& Prompt()
{
    std::lock_guard lock(g_promptMutex);
    return *CurrentPrompt();
}

std::shared_ptr<IPrompt> SetPrompt(std::shared_ptr<IPrompt> prompt)
{
    std::lock_guard lock(g_promptMutex);
    auto previous = CurrentPrompt();
    CurrentPrompt() = prompt ? std::move(prompt) : std::make_shared<ConsolePrompt>();
    return previous;
}

int ShowMessage(const std::string& text, const std::string& caption, unsigned style)
{
    // The copy keeps the prompt alive if another is installed meanwhile. Show runs outside the
    // lock, so a prompt that itself calls SetPrompt or ShowMessage does not deadlock.
    std::shared_ptr<IPrompt> prompt;
    {
        std::lock_guard lock(g_promptMutex);
        prompt = CurrentPrompt();
    }
    return prompt->Show(text, caption, style);
}

}  // namespace Zel
