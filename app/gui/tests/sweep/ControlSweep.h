#pragma once
// The sweep of a user's reflexes over every control of a window: click,
// double-click, triple-click, select all, a table of typed strings, Backspace,
// Delete, Tab away, and Escape at the end of each window. After each reflex the
// program must be alive and the control must show what was typed (as the field
// stores it) or its previous value with a refusal given through the prompt.
// A control of a kind without a rule is a finding of its own.
//
// ControlSweep::Run triggers a route (a menu command, a double-click) and
// sweeps every modal window it opens, and those that open from buttons inside
// them, closing each one after its sweep. Each window is saved as a PNG.
#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "controls/core/FileDialogRules.h"
#include "platform/Prompt.h"

class QAbstractItemView;
class QComboBox;
class QLineEdit;

namespace Zel::Controls {
class SheetHarness;
class WizardPage;
class WizardSheet;
}  // namespace Zel::Controls

namespace Zel::Sweep {

// The prompt of the sweep: records every question and answers it as a careful
// user does: "No" and "Cancel" while the controls are tried (nothing deleted,
// nothing discarded), "Yes" and "OK" while a window is being closed.
class SweepPrompt : public IPrompt {
public:
    struct Question {
        std::string text;
        std::string caption;
        unsigned style = 0;
    };
    int Show(const std::string& text, const std::string& caption, unsigned style) override;
    PromptAnswer ShowButtons(const PromptRequest& request) override;
    std::size_t Count() const { return m_questions.size(); }
    const std::vector<Question>& Questions() const { return m_questions; }
    // The texts asked since question `from`, one a line.
    std::string Since(std::size_t from) const;
    bool closing = false;
    // Questions (by their start) that a user who goes on answers Yes (or OK) to.
    std::vector<std::string> goOnAt;

private:
    bool GoesOn(const std::string& text) const;
    std::vector<Question> m_questions;
};

// The file choices of the sweep: an open dialog gets the first fixture of the shared test
// data with an extension it asks for (so that the import windows after it are reached),
// a save dialog and a folder choice are cancelled. A dialog that asks for any file (*.*) gets
// `anyFile` when it is set.
class SweepFileChooser : public Zel::Controls::IFileChooser {
public:
    explicit SweepFileChooser(std::filesystem::path fixtures) : m_fixtures(std::move(fixtures)) {}
    std::optional<std::vector<std::string>> ChooseFiles(const Zel::Controls::FileDialogRequest& request) override;
    std::optional<std::string> ChooseFolder(const Zel::Controls::FolderRequest&) override { return std::nullopt; }
    int Requests() const { return m_requests; }
    int Answered() const { return m_answered; }
    std::string anyFile;

private:
    std::filesystem::path m_fixtures;
    int m_requests = 0;
    int m_answered = 0;
};

struct Finding {
    std::string window;   // the route and the page
    std::string control;  // class and object name
    std::string reflex;
    std::string what;
};

struct SweepCounts {
    int windows = 0;          // dialogs and sheets reached
    int pages = 0;            // pages and dialogs shown (each once per route)
    int sweptPages = 0;       // pages and dialogs swept (the same page once)
    int controls = 0;         // controls swept
    long reflexes = 0;        // reflexes applied
    int reopened = 0;         // dialogs ended with OK and opened again
    int keyboardPages = 0;    // pages and dialogs whose mnemonics were checked
    int greyedMnemonics = 0;  // mnemonics of greyed controls pressed
    int cancelsAsked = 0;     // wizards and input dialogs whose Cancel with an entry asked
};

class ControlSweep {
public:
    ControlSweep(std::shared_ptr<SweepPrompt> prompt, std::filesystem::path shots);
    ~ControlSweep();

    // Runs `open` (which may block in a modal window) and sweeps each window it opens.
    // `route` names the way there in findings and screenshots.
    void Run(const std::string& route, const std::function<void()>& open);
    // Sweeps a window that is shown already (the main window, say) without closing it.
    void SweepShown(const std::string& route, QWidget& window);

    // Called for each wizard sheet before its pages are walked: it may set the sheet up (a
    // system type, say) and walks it with WalkSheet; unset, the sheet is walked as it opens.
    std::function<void(Zel::Controls::WizardSheet&, const std::string& route)> onSheet;
    // Called on each page before Next while a sheet's pages are found: fills what Next needs.
    std::function<void(Zel::Controls::SheetHarness&)> beforeNext;
    // Called after each page of a sheet is swept: puts back what the route chose.
    std::function<void(Zel::Controls::WizardSheet&)> afterPage;
    // Visits every page of `sheet` in its list and sweeps the pages not swept yet.
    void WalkSheet(Zel::Controls::WizardSheet& sheet, const std::string& route);

    // Windows (by object name) that the sweep ends as a user who goes on does: the first entry
    // of each list chosen and the default button (else OK) pressed, so that what follows them
    // (a name asked for the chosen node, the system chosen) is reached too.
    std::set<std::string> goOnFrom;
    // Buttons ("window/button" by object names) that end their window as OK does: left to the
    // window's end like OK.
    std::set<std::string> endingButtons;
    // Plain dialogs that a route opens directly are also ended with OK after a value of each
    // text field's own layout is typed, and opened again by the route: each field must show
    // what was typed.
    bool okAndReopen = false;

    const std::vector<Finding>& Findings() const { return m_findings; }
    const SweepCounts& Counts() const { return m_counts; }
    std::string Report() const;
    // The windows reached, by object name, and how often.
    const std::map<std::string, int>& Reached() const { return m_reached; }
    // The windows (by object name) whose Cancel or Escape, with an entry made, asked and kept them open.
    const std::set<std::string>& AskedOnCancel() const { return m_askedOnCancel; }

private:
    class Watch;
    void Handle(QWidget* window, const std::string& route, int depth);
    void CloseWindow(QWidget* window, const std::string& where);
    void SweepArea(QWidget* area, QWidget* window, const std::string& where, int depth);
    void SweepControl(QWidget* control, QWidget* window, const std::string& where, int depth);
    void SelectFirstRows(QWidget* area);
    void EscapeFrom(QWidget* window, const std::string& where);
    // No two controls of the window share a mnemonic; each greyed control's mnemonic, pressed
    // in the first input of `area`, changes nothing and keeps the focus.
    void KeyboardRule(QWidget* window, QWidget* area, const std::string& where);
    void GoOn(QWidget* window);
    // The typed fields of a dialog ended with OK, by field: what each showed then.
    struct Reopen {
        std::string window;
        std::vector<std::pair<QString, QString>> fields;
    };
    bool OkWithTypedValues(QWidget* window, const std::string& where);
    void CheckReopened(QWidget* window, const std::string& where);
    std::optional<Reopen> m_reopen;
    bool m_reopening = false;
    void RoundTrip(Zel::Controls::WizardSheet& sheet, Zel::Controls::WizardPage& page, const std::string& where);
    void Shot(QWidget& window, const std::string& where);

    // The rules, by kind.
    void TextRule(QLineEdit* edit, QWidget* window, const std::string& where);
    void MaskedRule(QLineEdit* edit, QWidget* window, const std::string& where);
    void IpRule(QWidget* ip, QWidget* window, const std::string& where);
    void SpinRule(QWidget* spin, QWidget* window, const std::string& where);
    void DateTimeRule(QWidget* edit, QWidget* window, const std::string& where);
    void ComboRule(QComboBox* combo, QWidget* window, const std::string& where);
    void EditableComboRule(QComboBox* combo, QWidget* window, const std::string& where);
    void CheckRule(QWidget* button, QWidget* window, const std::string& where);
    void RadioRule(QWidget* button, QWidget* window, const std::string& where);
    void TextAreaRule(QWidget* area, QWidget* window, const std::string& where);
    void ButtonRule(QWidget* button, QWidget* window, const std::string& where, int depth);
    void ItemViewRule(QAbstractItemView* view, QWidget* window, const std::string& where, int depth);
    void CellRule(QAbstractItemView* view, int row, int column, QWidget* window, const std::string& where);
    void PointerRule(QWidget* control, QWidget* window, const std::string& where);
    void ReadOnlyRule(QWidget* control, QWidget* window, const std::string& where);

    // The reflexes.
    void Click(QWidget* w, int clicks);
    void SelectAllAndType(QWidget* w, QWidget* window, const QString& text);
    void Key(QWidget* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void TabAway(QWidget* w, QWidget* window);
    void Settle();
    void Fail(const std::string& where, QWidget* control, const std::string& reflex, const std::string& what);
    bool Alive(QWidget* control, QWidget* window);
    // What a field showed while a text was typed into it and after Tab took the focus away,
    // and whether the prompt was asked meanwhile (from question `asked` on).
    struct Entry {
        QString asTyped, shown;
        bool refused = false;
        std::size_t asked = 0;
    };
    // Types `typed` into `w` (over a selection of all of it, else as `type` does) and Tabs away;
    // `text` reads what the field shows. False when the field went away meanwhile.
    bool Enter(QWidget* w, QWidget* window, const QString& typed, const std::function<QString()>& text, Entry& out,
               const std::function<void()>& type = nullptr);

    std::shared_ptr<SweepPrompt> m_prompt;
    std::filesystem::path m_shots;
    std::vector<Finding> m_findings;
    SweepCounts m_counts;
    std::map<std::string, int> m_reached;
    std::set<std::string> m_askedOnCancel;
    std::set<std::string> m_sweptPages;
    std::vector<QPointer<QWidget>> m_handling;
    int m_shotCount = 0;
    std::string m_route;
    std::chrono::steady_clock::time_point m_routeStart;
    bool m_routeLate = false;
};

// The strings a user types into a field: digits, letters, separators, a dotted
// address, a coordinate and a date as written, text longer than any field, empty.
const std::vector<QString>& TypedStrings();

}  // namespace Zel::Sweep
