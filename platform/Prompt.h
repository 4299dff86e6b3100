#pragma once
// The one place through which the program asks the user something or shows a
// message box. The Qt program installs a prompt that shows dialogs; tests
// install a ScriptedPrompt; without either, messages go to stderr.
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Zel {

// Message-box styles and answers, with the values of the classic message box.
enum : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_TYPEMASK = 0xF,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_ICONMASK = 0xF0,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
    MB_SYSTEMMODAL = 0x1000,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

// A box with buttons of its own and, optionally, a check box.
struct PromptButton {
    int id = IDOK;
    std::string text;
};
struct PromptRequest {
    std::string text;
    std::string caption;
    unsigned style = 0;                 // the icon bits count
    std::vector<PromptButton> buttons;  // left to right
    std::size_t defaultButton = 0;      // index into buttons
    int escapeAnswer = 0;               // the answer of Escape and Close; 0: both ignored
    std::string checkText;              // empty: no check box
    bool checked = false;               // the check box's first state
};
struct PromptAnswer {
    int button = IDOK;
    bool checked = false;
};

class IPrompt {
public:
    virtual ~IPrompt() = default;
    // Shows `text` with `caption` and the buttons and icon of `style`; returns the answer.
    virtual int Show(const std::string& text, const std::string& caption, unsigned style) = 0;
    // Shows a box with its own buttons. Unless overridden: shows the text as Show
    // does with MB_OK and answers with the default button, the check box unchanged.
    virtual PromptAnswer ShowButtons(const PromptRequest& request);
};

// The answer a box gives when nobody can be asked: its default button.
int DefaultAnswer(unsigned style);

// Writes the message to stderr and answers with the default button.
class ConsolePrompt : public IPrompt {
public:
    int Show(const std::string& text, const std::string& caption, unsigned style) override;
};

// Answers from a script, first in first out, and records every question.
// When the script is empty it answers with the default button.
class ScriptedPrompt : public IPrompt {
public:
    struct Question {
        std::string text;
        std::string caption;
        unsigned style = 0;
        std::vector<int> buttons;  // a box with own buttons: their ids
        std::string checkText;     // and its check box
    };
    // An answer; to a box with a check box it leaves the box as it started.
    void Push(int answer);
    // An answer to a box with a check box, with the box's state.
    void Push(int answer, bool checked);
    int Show(const std::string& text, const std::string& caption, unsigned style) override;
    PromptAnswer ShowButtons(const PromptRequest& request) override;
    std::vector<Question> Questions() const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    struct Scripted {
        int answer;
        int checked;  // -1: as the box started
    };
    std::deque<Scripted> m_answers;
    std::vector<Question> m_questions;
};

// The prompt in use (a ConsolePrompt until one is installed).
IPrompt& Prompt();
// Installs `prompt`; nullptr restores the console prompt. Returns the previous one.
std::shared_ptr<IPrompt> SetPrompt(std::shared_ptr<IPrompt> prompt);

// Shows a message through the prompt in use.
int ShowMessage(const std::string& text, const std::string& caption, unsigned style);

}  // namespace Zel
