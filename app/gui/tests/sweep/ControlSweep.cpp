/*
 * Drives live Qt windows with synthetic mouse and key input and records a finding where a control
 * ends up showing something the input does not explain. Run opens a route under a Watch, whose
 * timer passes new modal windows to Handle; Handle sweeps them through SweepArea and SweepControl,
 * then tries Cancel and Escape and closes them. SweepControl picks the rule for a kind of widget.
 * Rules compare the prompt's question count before and after an input to tell a refusal with a
 * message from a silent change. Input can delete widgets, so QPointer guards are tested after
 * events have run.
 */
#include "app/gui/tests/sweep/ControlSweep.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSizeGrip>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QValidator>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <tuple>

#include "controls/common/EntryDialog.h"
#include "controls/common/IpAddressEdit.h"
#include "controls/core/FileDialogRules.h"
#include "controls/common/MaskedLineEdit.h"
#include "controls/common/Mnemonics.h"
#include "controls/common/NumSpinBox.h"
#include "controls/wizard/SheetHarness.h"
#include "controls/wizard/WizardPage.h"
#include "controls/wizard/WizardSheet.h"

namespace Zel::Sweep {

namespace {

// A route that takes longer than this is a hang: its windows are closed unswept.
constexpr std::chrono::seconds kRouteLimit{60};
// Windows opened from windows opened from a route are closed without a sweep.
constexpr int kDepthLimit = 3;

std::string S(const QString& s) { return s.toStdString(); }

// Puts a text into a finding without flooding the report. Up to 40 characters it stays whole;
// beyond that 37 are kept and the full length follows, so the 300-character sample reads as 37 W's
// and then ...(300) inside the quotes.
std::string Quoted(const QString& s)
{
    // The round brackets matter: with braces the 1 would be taken as a character of the string and
    // not as a count.
    std::string out(1, '"');
    out += S(s.size() > 40 ? s.left(37) : s);
    if (s.size() > 40)
        out += "...(" + std::to_string(s.size()) + ")";
    out += '"';
    return out;
}

// The class stands beside the object name because a control may have no object name, and the class
// then still tells what kind it was.
std::string Name(QWidget* w)
{
    if (!w)
        return "(gone)";
    return std::string(w->metaObject()->className()) + " \"" + S(w->objectName()) + "\"";
}

// Whether `shown` holds the value `typed` as a field stores it: the same text, or the
// same number written another way ("42" shown as "42.000").
bool SameValue(const QString& shown, const QString& typed)
{
    // Comparing the texts first lets equal texts that are not numbers pass, which the parsing
    // below would turn down.
    if (shown == typed)
        return true;
    bool a = false, b = false;
    const double x = shown.trimmed().toDouble(&a);
    const double y = typed.trimmed().toDouble(&b);
    // The tolerance grows with the value but does not shrink below 1e-9: typed 123456 allows about
    // 0.00012, typed 0.5 allows 1e-9. Both texts have to parse, so a number never equals a word
    // here.
    return a && b && std::fabs(x - y) <= 1e-9 * std::max(1.0, std::fabs(y));
}

// The numbers and the words of a masked text in order: "3;45;00.000 E" and
// "003;45;00.000 E" read the same, "345;00;00.000 E" does not.
QStringList Tokens(const QString& text)
{
    QStringList out;
    // Group 1 takes a number, group 2 a run of letters; separators, blanks and signs give no
    // token. "003;45;00.000 E" becomes 3, 45, 0, E, while "345;00;00.000 E" becomes 345, 0, 0, E,
    // so digits that slid into another group show up as a difference.
    static const QRegularExpression token(R"((\d+(?:\.\d+)?)|([A-Za-z]+))");
    for (auto it = token.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        // Going through a double removes leading zeros and trailing decimals, so "00.000" and "0"
        // give the same token. Words are put in upper case, so a hemisphere letter matches in
        // either case.
        if (m.capturedLength(1))
            out << QString::number(m.captured(1).toDouble(), 'g', 12);
        else
            out << m.captured(2).toUpper();
    }
    return out;
}

// What a line edit holds after `text` is typed over a selection of all of `before`: Qt
// drops a key its validator calls invalid (the selection stays until a key is taken) and
// the keys past the maximum length.
QString ExpectedTyped(const QLineEdit& edit, const QString& text, const QString& before)
{
    // Replays the keys one at a time against the edit's own validator and length limit. With a
    // validator that takes digits only, "-12.5" gives "125" and "abcXYZ" leaves the old text
    // standing.
    QString shown;
    bool taken = false;
    for (const QChar c : text) {
        // The limit is tested before the key is added, so a field of 20 characters keeps the first
        // 20 of the 300-character sample and the replay ends there.
        if (shown.size() >= edit.maxLength())
            break;
        // Until a key is taken the old text is still selected, so the first accepted key replaces
        // all of it; later keys are added at the end.
        QString candidate = taken ? shown + c : QString(c);
        if (const QValidator* v = edit.validator()) {
            // QValidator::validate takes text and position by reference and may rewrite them,
            // hence the separate candidate and position. What is kept below is the candidate as
            // the validator left it.
            int pos = static_cast<int>(candidate.size());
            if (v->validate(candidate, pos) == QValidator::Invalid)
                continue;
        }
        shown = candidate;
        taken = true;
    }
    // With no key taken the selection was not replaced, so the old text is what the edit should
    // show. An empty text to type is different: SelectAllAndType clears the field for it, and the
    // result is empty.
    return taken || text.isEmpty() ? shown : before;
}

// SweepControl leaves these buttons unpressed, because a click would end the window or turn its
// page in the middle of the sweep. GoOn, OkWithTypedValues and EscapeFrom press such buttons at
// the point where that is wanted.
bool IsNavigation(QAbstractButton* b)
{
    static const QStringList names = {"back", "next", "finish", "cancel", "ok", "apply", "help", "close"};
    if (names.contains(b->objectName(), Qt::CaseInsensitive))
        return true;
    // In a button box the role decides and the text is not looked at: Action and Reset buttons are
    // swept like other buttons, the remaining roles count as navigation.
    if (auto* box = qobject_cast<QDialogButtonBox*>(b->parentWidget())) {
        const auto role = box->buttonRole(b);
        return role != QDialogButtonBox::ActionRole && role != QDialogButtonBox::ResetRole;
    }
    // A button that ends its dialog: its text says so.
    QString text = b->text();
    // The ampersand marks the mnemonic and would break the match: "&Close" has to read "Close".
    // The pattern covers the whole text, so "Close all" is not taken for a button that ends its
    // dialog.
    text.remove('&');
    static const QRegularExpression ends(R"(^(OK|Cancel|Close|Finish|Done|Exit|Quit)$)",
                                         QRegularExpression::CaseInsensitiveOption);
    return ends.match(text.trimmed()).hasMatch();
}

// Widgets that only show something (or draw a picture that takes clicks): they get the
// pointer and arrow keys, and must survive them.
bool IsPointerOnly(QWidget* w)
{
    // className gives the exact class with its namespace as declared, so a name has to be listed
    // in the form the meta-object reports. A subclass with its own Q_OBJECT needs an entry of its
    // own, or SweepControl reports it as a kind without a rule.
    static const std::set<std::string> classes = {
        "Zel::Controls::WizardPicture",
        "WizardPicture",
        "Zel::ObjectEditors::ShapePreview",
        "ShapePreview",
        "Zel::ObjectEditors::SquatCurveView",
        "SquatCurveView",
        "CVelocityProfileChartDraw",
        "Zel::SoundVelocityEditors::CVelocityProfileChartDraw",
        "Zel::Svp::ui::CVelocityProfileChartDraw",
        "HyperlinkStatic",
        "Zel::Views::PropertiesPane",
        "TipWindow",
        "Zel::Controls::TipWindow",
    };
    return classes.count(w->metaObject()->className()) > 0;
}

// Where a user clicks a check box or a radio button: on its box (a wide one takes no
// click right of its text).
QPoint Indicator(QWidget* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
    const QRect box = button->style()->subElementRect(
        radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, button);
    // A style may give no rectangle for the indicator; the middle of the button is the fallback
    // then.
    return box.isValid() ? box.center() : button->rect().center();
}

// The point of a line edit's text at character `index` (its start when there is none),
// wherever the edit aligns its text.
QPoint TextPoint(const QLineEdit& edit, int index)
{
    QStyleOptionFrame option;
    option.initFrom(&edit);
    const QRect contents = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    const QFontMetrics metrics = edit.fontMetrics();
    const QString text = edit.text();
    // Becomes the x where the first character is drawn: the left edge by default, otherwise moved
    // by the text's width for right alignment and by half of it for centring.
    int left = contents.left();
    if (edit.alignment() & Qt::AlignRight)
        left = contents.right() - metrics.horizontalAdvance(text);
    else if (edit.alignment() & Qt::AlignHCenter)
        left = contents.center().x() - metrics.horizontalAdvance(text) / 2;
    // An index search gives -1 when the text has no such character; that is taken as the start.
    const int at = std::max(index, 0);
    // The width of the characters before the index plus half of the character itself, so the click
    // lands on its middle and not on the border to its neighbour. For index 2 that is the first
    // two characters and half of the third.
    const int x = left + metrics.horizontalAdvance(text.left(at)) + metrics.horizontalAdvance(text.mid(at, 1)) / 2;
    // Keeps the point inside the contents when the text runs past the edit. std::clamp needs a low
    // bound that is not above the high one, which holds for contents at least 3 pixels wide.
    return {std::clamp(x, contents.left() + 1, contents.right() - 1), contents.center().y()};
}

// A dialog of Qt's own (a file, print or page set-up dialog), not one of the program's.
bool QtOwnDialog(QWidget* w)
{
    const std::string name = w->metaObject()->className();
    // Goes by Qt's naming: a Q followed by a capital, as in QFileDialog. Plain QDialog is left out
    // because the program can build a window of its own directly from it, and that one has to be
    // swept.
    return name.size() > 1 && name[0] == 'Q' && std::isupper(static_cast<unsigned char>(name[1])) && name != "QDialog";
}

// Plain containers: their children are swept.
bool IsContainer(QWidget* w)
{
    // Exact class names again: a program class derived from QFrame does not match here and has to
    // pass one of the tests below. SweepControl asks this after the kinds it has rules for, so the
    // last test cannot swallow a known control.
    static const std::set<std::string> classes = {
        "QWidget",    "QFrame",      "QGroupBox", "QSplitter",   "QStackedWidget", "QDialogButtonBox", "QToolBar",
        "QStatusBar", "QScrollArea", "QDialog",   "QMainWindow", "QTabWidget",     "QStackedLayout",   "QFormLayout",
    };
    if (classes.count(w->metaObject()->className()))
        return true;
    // Pages and dialogs of the program: the windows, not their controls.
    if (qobject_cast<Zel::Controls::WizardPage*>(w) || qobject_cast<QDialog*>(w))
        return true;
    // A custom container that takes no focus (a panel of controls).
    return w->focusPolicy() == Qt::NoFocus && !w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty();
}

}  // namespace

// ---- The prompt.

int SweepPrompt::Show(const std::string& text, const std::string& caption, unsigned style)
{
    // Recorded before the answer is chosen. Callers note the count before an input and hand it to
    // Since afterwards, so a question left out of this list would look like a silent refusal.
    m_questions.push_back({text, caption, style});
    const bool on = closing || GoesOn(text);
    // The mask leaves the button set of the style and drops its icon and default-button bits.
    // Questions are turned down unless the window is being closed or their text is one to go on
    // at.
    switch (style & MB_TYPEMASK) {
    case MB_YESNO: return on ? IDYES : IDNO;
    // While a window is closed this kind is answered No, so that the window can go without taking
    // the Yes branch. At other times it gets Cancel, which leaves things as they are; a text
    // listed in goOnAt gets Yes in both cases.
    case MB_YESNOCANCEL: return GoesOn(text) ? IDYES : closing ? IDNO : IDCANCEL;
    case MB_OKCANCEL: return on ? IDOK : IDCANCEL;
    // Retry would run the failed step again and could bring the same question back without end.
    case MB_RETRYCANCEL: return IDCANCEL;
    case MB_ABORTRETRYIGNORE: return IDIGNORE;
    default: return IDOK;
    }
}

// Answers questions with buttons of their own. Neither closing nor goOnAt is looked at, since the
// ids carry no general meaning of yes or no.
PromptAnswer SweepPrompt::ShowButtons(const PromptRequest& request)
{
    m_questions.push_back({request.text, request.caption, request.style});
    // If the request has no answer for Escape and its default index lies past its buttons, the
    // button stays as PromptAnswer sets it.
    PromptAnswer answer;
    answer.checked = request.checked;
    // The way out a careful user takes: Escape's answer, else the default button.
    if (request.escapeAnswer)
        answer.button = request.escapeAnswer;
    else if (request.defaultButton < request.buttons.size())
        answer.button = request.buttons[request.defaultButton].id;
    return answer;
}

bool SweepPrompt::GoesOn(const std::string& text) const
{
    // Matching the beginning is enough, so one entry covers a question that goes on with a
    // changing name or number.
    return std::any_of(goOnAt.begin(), goOnAt.end(), [&](const std::string& start) { return text.starts_with(start); });
}

// Takes a count noted earlier and joins the texts asked since then, which gives a finding the
// words the program used. When nothing was asked since, the result is empty.
std::string SweepPrompt::Since(std::size_t from) const
{
    std::string all;
    for (std::size_t i = from; i < m_questions.size(); ++i)
        all += (all.empty() ? "" : " | ") + m_questions[i].text;
    return all;
}

// ---- The watch: handles each new modal window while the code under it runs.

class ControlSweep::Watch {
public:
    // A modal exec runs an event loop of its own in which this timer still fires; that is how a
    // window gets handled while the call that opened it is blocked. Run and SweepShown start a
    // watch at depth 0, Handle starts one a level deeper for what its window opens.
    Watch(ControlSweep& sweep, std::string route, int depth) : m_sweep(sweep), m_route(std::move(route)), m_depth(depth)
    {
        m_timer.setInterval(15);
        // The lambda holds this watch's address. The timer is a member, so the connection ends
        // with the watch; a copied watch would break that tie, hence the deleted copy operations.
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

private:
    void Poll()
    {
        // The watchdog: a route past its limit is a hang; its windows are closed so that the
        // sweep goes on with the next route.
        if (std::chrono::steady_clock::now() - m_sweep.m_routeStart > kRouteLimit) {
            // Polls go on every 15 ms after the limit, so the flag keeps the finding to one for
            // the route. Run and SweepShown clear it when a route starts.
            if (!m_sweep.m_routeLate) {
                m_sweep.m_routeLate = true;
                m_sweep.Fail(m_route, nullptr, "watchdog", "the route did not end within its limit");
            }
            // Closing one modal window uncovers the one below, so several are ended in one poll.
            // The count is bounded because the active modal widget may be no QDialog, or may not
            // go.
            for (int i = 0; i < 8; ++i)
                if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    dialog->done(QDialog::Rejected);
            return;
        }
        // Handle runs events itself, so this timer fires again inside its own call. The flag
        // leaves new windows to the inner watch meanwhile. The limit is tested above this line so
        // that a hang inside Handle is still caught.
        if (m_busy)
            return;
        QWidget* modal = QApplication::activeModalWidget();
        // The inner watch of a window polls while that same window is the active modal one.
        // Without the list it would hand the window to Handle again, and so on without end.
        const bool handled = std::any_of(m_sweep.m_handling.begin(), m_sweep.m_handling.end(),
                                         [&](const QPointer<QWidget>& w) { return w == modal; });
        if (modal && modal->isVisible() && !handled) {
            m_busy = true;
            m_sweep.Handle(modal, m_route, m_depth);
            m_busy = false;
            return;
        }
        // A menu opened by a button or a key: closed, as a user closes it.
        for (int i = 0; i < 4; ++i)
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
    }

    ControlSweep& m_sweep;
    std::string m_route;
    int m_depth;
    bool m_busy = false;
    // Declared last and therefore destroyed first, so no poll can reach members that are already
    // gone.
    QTimer m_timer;
};

// ---- The file choices.

std::optional<std::vector<std::string>> SweepFileChooser::ChooseFiles(const Zel::Controls::FileDialogRequest& request)
{
    // Counts requests of both kinds, also those turned down below; m_answered counts the ones that
    // got a file.
    ++m_requests;
    // A request to save is cancelled, so the sweep writes no file through this chooser.
    if (!request.open)
        return std::nullopt;
    // The first fixture of a pattern's extension (not one made to be refused).
    for (const auto& entry : Zel::Controls::ParseFileFilter(request.filter))
        for (const std::string& pattern : entry.patterns) {
            // Only a pattern with a definite extension is served here: "*.TXT" gives ".txt", while
            // "*", "*.*" and a pattern with a star after its last dot are passed over and left to
            // the second pass.
            const auto dot = pattern.rfind('.');
            if (dot == std::string::npos || pattern.find('*', dot) != std::string::npos)
                continue;
            std::string extension = pattern.substr(dot);
            std::transform(extension.begin(), extension.end(), extension.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            std::vector<std::string> found;
            std::error_code ec;
            // The error code overloads keep a missing or unreadable fixture folder from throwing:
            // the loop ends and the pattern counts as having no file.
            for (auto it = std::filesystem::recursive_directory_iterator(m_fixtures, ec);
                 !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
                std::string name = it->path().filename().string();
                std::string lower = name;
                std::transform(lower.begin(), lower.end(), lower.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                // The name must be longer than the extension, so a file called just ".txt" does
                // not count. The prefixes are compared in lower case and shut out the fixtures
                // made to be refused.
                if (it->is_regular_file() && lower.size() > extension.size() &&
                    lower.compare(lower.size() - extension.size(), extension.size(), extension) == 0 &&
                    !lower.starts_with("e_") && !lower.starts_with("not-") && !lower.starts_with("empty"))
                    found.push_back(it->path().string());
            }
            if (!found.empty()) {
                // Directory order is not specified; sorting gives the same file on each run over
                // the same fixtures.
                std::sort(found.begin(), found.end());
                ++m_answered;
                return std::vector<std::string>{found.front()};
            }
        }
    // A second pass over the filter, so a fixture of a named extension wins over "all files" even
    // where the filter lists that entry first. Without a match the dialog counts as cancelled.
    for (const auto& entry : Zel::Controls::ParseFileFilter(request.filter))
        for (const std::string& pattern : entry.patterns)
            if ((pattern == "*.*" || pattern == "*") && !anyFile.empty()) {
                ++m_answered;
                return std::vector<std::string>{anyFile};
            }
    return std::nullopt;
}

// ---- The sweep.

const std::vector<QString>& TypedStrings()
{
    // The samples probe different edges: whole and fractional numbers, letters, a coordinate, an
    // address, separators, a date that does not exist (30 February) and a text long enough to pass
    // many length limits. The rules share the list, so a new entry is typed into the kinds of
    // control that loop over it.
    static const std::vector<QString> strings = {
        "7",
        "123456",
        "-12.5",
        "abcXYZ",
        "3;45;00.000 E",
        "2026-02-30 10:15",
        "192.168.1.50",
        "Na:me/with,separators",
        QString(300, QChar('W')),
        "",
    };
    return strings;
}

ControlSweep::ControlSweep(std::shared_ptr<SweepPrompt> prompt, std::filesystem::path shots)
    : m_prompt(std::move(prompt)), m_shots(std::move(shots))
{
    // Saving a picture creates no folders, so this has to be done before the first Shot. A folder
    // that is already there is no error; one that cannot be made throws.
    std::filesystem::create_directories(m_shots);
}

ControlSweep::~ControlSweep() = default;

// Opens a route and returns once its windows are dealt with. If a dialog of the route was ended
// with OK, the route is opened a second time to see whether the dialog kept its values; both
// openings share one time limit.
void ControlSweep::Run(const std::string& route, const std::function<void()>& open)
{
    m_route = route;
    m_routeStart = std::chrono::steady_clock::now();
    m_routeLate = false;
    // Has to exist before open is called, because open may block in a modal window that only the
    // watch can close.
    Watch watch(*this, route, 0);
    m_reopen.reset();
    open();
    Settle();
    // Set by OkWithTypedValues during the first opening. CheckReopened clears it when the window
    // shows again, so a value still there after the second opening means the window did not come
    // back.
    if (m_reopen) {
        m_reopening = true;
        open();
        Settle();
        m_reopening = false;
        if (m_reopen)
            Fail(route, nullptr, "OK, then the route again", m_reopen->window + " did not open again");
        m_reopen.reset();
    }
}

namespace {

// The text fields of a dialog that a value is typed into, by object name (fields without one
// and those of lists, spin boxes and address controls are left out).
std::vector<QLineEdit*> TypedFields(QWidget* window)
{
    std::vector<QLineEdit*> fields;
    // CheckReopened looks a field up by its name and gets one match, so a second field of the same
    // name is left out.
    std::set<QString> names;
    for (QLineEdit* e : window->findChildren<QLineEdit*>())
        if (!e->objectName().isEmpty() && e->isEnabled() && e->isVisibleTo(window) && !e->isReadOnly() &&
            !qobject_cast<QComboBox*>(e->parentWidget()) && !qobject_cast<QAbstractSpinBox*>(e->parentWidget()) &&
            !qobject_cast<IpAddressEdit*>(e->parentWidget()) && !qobject_cast<MaskedLineEdit*>(e) &&
            names.insert(e->objectName()).second)
            fields.push_back(e);
    return fields;
}

}  // namespace

// Types into the dialog's fields, presses OK and leaves what they showed in m_reopen for Run.
// False means the test does not apply or the dialog refused and stays open; true means it has
// closed or gone. Handle looks at its own guard instead of this result.
bool ControlSweep::OkWithTypedValues(QWidget* window, const std::string& where)
{
    auto* dialog = qobject_cast<QDialog*>(window);
    QPushButton* ok = nullptr;
    for (auto* box : window->findChildren<QDialogButtonBox*>())
        if (QPushButton* b = box->button(QDialogButtonBox::Ok); b && b->isEnabled() && b->isVisibleTo(window))
            ok = b;
    const std::vector<QLineEdit*> fields = TypedFields(window);
    if (!dialog || !ok || fields.empty())
        return false;
    QPointer<QWidget> guard = window;
    Reopen expected{S(window->objectName()), {}};
    for (QLineEdit* e : fields) {
        // A number keeps its layout with its digits made ones; a text is typed again as it
        // stands (a name the route finds its item by), an empty field gets a short word.
        QString text = e->text();
        // A value made of digits and separators, with an optional sign and hemisphere letter.
        // "3;45;00.250 E" becomes "1;11;00.110 E": length and layout stay, and zeros stay zeros.
        static const QRegularExpression numeric(R"(^[-+]?\d[\d.,:;\- ]*[NSEW]?$)");
        if (numeric.match(text).hasMatch()) {
            for (QChar& c : text)
                if (c.isDigit() && c != '0')
                    c = '1';
        } else if (text.isEmpty()) {
            text = "Sweep";
        }
        SelectAllAndType(e, window, text);
        if (!guard)
            return true;
        TabAway(e, window);
        if (!guard)
            return true;
        // Read after Tab, so it is the text as the field rewrote it and not the keys typed. The
        // dialog is expected to show this again.
        expected.fields.emplace_back(e->objectName(), e->text());
    }
    // Noted before the click: a dialog that asked something on OK is not held to its typed values
    // afterwards, since the answer may have changed what was stored.
    const std::size_t asked = m_prompt->Count();
    ++m_counts.reflexes;
    QTest::mouseClick(ok, Qt::LeftButton);
    Settle();
    if (guard && guard->isVisible())
        return false;  // refused: closed as any other window
    if (m_prompt->Count() == asked && dialog->result() == QDialog::Accepted)
        m_reopen = std::move(expected);
    (void)where;
    return true;
}

void ControlSweep::CheckReopened(QWidget* window, const std::string& where)
{
    // Copied and then cleared at once, because the empty value is what tells Run that the window
    // opened again.
    const Reopen expected = *m_reopen;
    m_reopen.reset();
    ++m_counts.reopened;
    for (const auto& [name, text] : expected.fields) {
        auto* field = window->findChild<QLineEdit*>(name);
        const QString shown = field ? field->text() : QString();
        // Equal tokens are enough: a value stored as a number may come back as "12.000" where "12"
        // was left.
        if (!field || (shown != text && Tokens(shown) != Tokens(text)))
            Fail(where, field, "type " + Quoted(text) + " into " + S(name) + ", OK, open again",
                 field ? "shows " + Quoted(shown) : "the field is gone");
    }
}

// For a window that is already open and stays open: there is no Escape and no close at the end. It
// is not entered in m_handling, so it must not be modal, or the watch would take it up as a new
// window.
void ControlSweep::SweepShown(const std::string& route, QWidget& window)
{
    m_route = route;
    m_routeStart = std::chrono::steady_clock::now();
    m_routeLate = false;
    Watch watch(*this, route, 0);
    Shot(window, route);
    ++m_counts.pages;
    ++m_counts.sweptPages;
    SweepArea(&window, &window, route, 0);
}

// Takes one window from opening to closing. What is done depends on its kind, but each branch ends
// at the CloseWindow test below, so the event loop that waits for the window can return.
void ControlSweep::Handle(QWidget* window, const std::string& route, int depth)
{
    QPointer<QWidget> guard = window;
    // Entered before events run for the first time; otherwise the inner watch would find this
    // window and handle it again.
    m_handling.push_back(guard);
    // The watch that called here is busy until this returns, so windows opened by the sweep are
    // picked up by this one, a level deeper.
    Watch inner(*this, route, depth + 1);
    ++m_counts.windows;
    ++m_reached[S(window->objectName().isEmpty() ? window->metaObject()->className() : window->objectName())];
    const std::string where = route + " > " + S(window->objectName()) + " \"" + S(window->windowTitle()) + "\"";
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window, 200);
    Settle();
    const bool late = std::chrono::steady_clock::now() - m_routeStart > kRouteLimit;
    if (late)
        Fail(where, window, "open", "the route ran longer than its limit: the window is closed unswept");
    // Questions are expected to go through the sweep's prompt. A real message box got past it,
    // which is a finding, and it is then closed like other windows.
    if (qobject_cast<QMessageBox*>(window)) {
        Fail(where, window, "open",
             "a message box outside the prompt: " + S(qobject_cast<QMessageBox*>(window)->text()));
    } else if (QtOwnDialog(window) || depth >= kDepthLimit || late) {
        // Qt's own dialogs (file, print, page set-up) and windows deeper than the limit:
        // shown and cancelled.
        Shot(*window, where);
        ++m_counts.pages;
    } else if (auto* sheet = qobject_cast<Zel::Controls::WizardSheet*>(window)) {
        // A test can put its own walk in place of WalkSheet. Either way the wizard is left by
        // Escape, so both meet the test for typed values.
        if (onSheet)
            onSheet(*sheet, where);
        else
            WalkSheet(*sheet, where);
        if (guard && guard->isVisible())
            EscapeFrom(guard, where);
    } else if (m_reopening && depth == 0 && m_reopen && m_reopen->window == S(window->objectName())) {
        CheckReopened(window, where);
    } else {
        Shot(*window, where);
        ++m_counts.pages;
        // Object name and class together mark a dialog as swept. On a later visit it gets its
        // picture and the tests for leaving, but its controls are not driven again.
        const std::string key = S(window->objectName()) + "|" + window->metaObject()->className();
        if (m_sweptPages.insert(key).second) {
            ++m_counts.sweptPages;
            KeyboardRule(window, window, where);
            if (guard && guard->isVisible())
                SweepArea(window, window, where, depth);
        }
        if (guard && guard->isVisible() && goOnFrom.count(S(guard->objectName())))
            GoOn(guard);
        // Only for a window opened straight from the route, since Run can open that one again by
        // itself. It is left out during the second opening, which would otherwise ask for a third.
        if (guard && guard->isVisible() && okAndReopen && depth == 0 && !m_reopening)
            OkWithTypedValues(guard, where);
        if (guard && guard->isVisible())
            EscapeFrom(guard, where);
    }
    if (guard && guard->isVisible())
        CloseWindow(guard, where);
    // Guards compare by pointer. If the window was deleted its guard is null and equals other
    // cleared guards, so those entries go as well; they no longer stand for a window.
    m_handling.erase(std::remove(m_handling.begin(), m_handling.end(), guard), m_handling.end());
}

void ControlSweep::WalkSheet(Zel::Controls::WizardSheet& sheet, const std::string& route)
{
    QPointer<Zel::Controls::WizardSheet> guard = &sheet;
    // The pages listed, then those that Next reaches from the last; swept from the last back,
    // so that what the sweep leaves on a page never keeps the walk from the pages after it.
    std::vector<int> order = sheet.pages();
    {
        Zel::Controls::SheetHarness h(sheet);
        // The number of steps is bounded because Next may lead round in a circle in some wizards.
        for (int step = 0; step < 24 && guard && guard->isVisible(); ++step) {
            if (beforeNext)
                beforeNext(h);
            if (!h.next())
                break;
            // Ends the walk when Next left the same page showing. The first step is exempt, since
            // the page it reaches may be the last one listed; repeats in the order do no harm, the
            // visited set drops them.
            if (std::find(order.begin(), order.end(), h.activePage()) != order.end() && step > 0 &&
                order.back() == h.activePage())
                break;
            order.push_back(h.activePage());
        }
    }
    // Going backwards, a page counts at its latest place. With pages 1, 2, 3 listed and Next
    // reaching 2 and 3, the order is 1, 2, 3, 2, 3 and the pages are swept as 3, 2, 1.
    std::set<int> visited;
    for (auto it = order.rbegin(); it != order.rend() && guard && guard->isVisible(); ++it) {
        const int id = *it;
        if (!visited.insert(id).second)
            continue;
        guard->setActivePage(id);
        Settle();
        Zel::Controls::WizardPage* page = guard ? guard->activePage() : nullptr;
        // The wizard may show another page than the one asked for; this one is passed over then,
        // so that its name is not put to another page's controls.
        if (!page || page->pageId() != id)
            continue;
        const std::string where = route + " / " + S(page->objectName()) + " \"" + S(guard->windowTitle()) + "\"";
        Shot(*guard, where);
        ++m_counts.pages;
        // A page is swept once whatever route shows it, unless it shows other controls.
        QStringList shown;
        for (QWidget* w : page->findChildren<QWidget*>())
            if (!w->objectName().isEmpty() && w->isVisibleTo(page) && w->isEnabled()) {
                shown << w->objectName();
                // A button's menu may offer more commands for one type than for another.
                if (auto* tool = qobject_cast<QToolButton*>(w); tool && tool->menu())
                    for (QAction* a : tool->menu()->actions())
                        if (a->isVisible() && !a->isSeparator())
                            shown << w->objectName() + ">" + a->text();
            }
        // Sorted so that the key depends on which controls are shown and not on the order they
        // were created in.
        shown.sort();
        const std::string key =
            S(page->objectName()) + "|" + page->metaObject()->className() + "|" + S(shown.join(","));
        if (!m_sweptPages.insert(key).second)
            continue;
        ++m_counts.sweptPages;
        // The page's values as it shows them first: kept when the page is left and shown again.
        QPointer<Zel::Controls::WizardPage> shownPage = page;
        // The order of the three tests matters: the keyboard rule wants the page as it opened, the
        // round trip only types into text fields, and the sweep presses buttons that may change
        // what the page holds.
        KeyboardRule(guard, page, where);
        // After a test the wizard may be gone or show another page. Going on would drive the wrong
        // controls under this page's name.
        if (!guard || !guard->isVisible() || guard->activePage() != shownPage)
            continue;
        RoundTrip(*guard, *page, where);
        if (!guard || !guard->isVisible() || guard->activePage() != shownPage)
            continue;
        // The wizard has its own entry in m_handling, which is taken off: one opened straight from
        // the route gives 0. The number serves the depth limit for windows opened from its
        // buttons.
        SweepArea(page, guard, where, static_cast<int>(m_handling.size()) - 1);
        if (afterPage && guard)
            afterPage(*guard);
    }
}

void ControlSweep::RoundTrip(Zel::Controls::WizardSheet& sheet, Zel::Controls::WizardPage& page,
                             const std::string& where)
{
    // Text longer than any field in every text field of the page; the page left and shown
    // again: each field shows what it showed when it was left.
    QPointer<Zel::Controls::WizardSheet> guard = &sheet;
    QPointer<Zel::Controls::WizardPage> p = &page;
    const int id = page.pageId();
    std::vector<std::tuple<QPointer<QLineEdit>, QString, QString>> typed;
    // Numbered pieces (Ab0, Ab1 and so on up to Ab61, exactly 300 characters) make a shift or a
    // cut in the text visible, which one repeated letter would hide.
    QString longText;
    for (int i = 0; longText.size() < 300; ++i)
        longText += QString("Ab%1 ").arg(i);
    // A field that shows a number, a date or a time gets one of its own layout (its digits
    // made ones), any other text longer than any field.
    static const QRegularExpression numeric(R"(^[-+]?\d[\d.,:;\- ]*[NSEW]?$)");
    for (QLineEdit* e : page.findChildren<QLineEdit*>()) {
        // Fields that filter or lay out their input are left out: a long text would mostly be
        // refused there, and they have rules of their own.
        if (e->validator() || e->isReadOnly() || !e->isEnabled() || !e->isVisibleTo(&page) ||
            qobject_cast<MaskedLineEdit*>(e) || qobject_cast<QComboBox*>(e->parentWidget()) ||
            qobject_cast<QAbstractSpinBox*>(e->parentWidget()) || qobject_cast<IpAddressEdit*>(e->parentWidget()))
            continue;
        QString text = e->text();
        if (numeric.match(text).hasMatch()) {
            for (QChar& c : text)
                if (c.isDigit())
                    c = '1';
        } else {
            text = longText;
        }
        SelectAllAndType(e, guard, text);
        if (!guard || !p)
            return;
        // The third entry is what the field took, which may be shorter than the text typed. The
        // comparison after coming back uses that, so a length limit alone is no finding.
        typed.emplace_back(e, text, e->text());
    }
    if (typed.empty())
        return;
    const std::size_t asked = m_prompt->Count();
    Zel::Controls::SheetHarness h(sheet);
    // Back is tried first and Next only when Back does not leave the page, as on the first page.
    // If neither works there is nothing to compare.
    const bool left = h.back() || h.next();
    if (!guard || !guard->isVisible() || !left)
        return;
    ++m_counts.reflexes;
    // Goes straight to the page by its id, because Next from the page before may lead elsewhere
    // once the typed values count.
    guard->setActivePage(id);
    Settle();
    if (!guard || guard->activePage() != p)
        return;
    // A number may come back written another way, so equal tokens pass. Tokens must exist for
    // that: two texts of punctuation alone both give an empty list and would otherwise count as
    // equal.
    for (const auto& [edit, text, before] : typed)
        if (edit && edit->text() != before && !(Tokens(edit->text()) == Tokens(before) && !Tokens(before).isEmpty()))
            Fail(where, edit, "type " + Quoted(text) + ", leave the page by Back (else Next) and come back",
                 "showed " + Quoted(before) + " when left, " + Quoted(edit->text()) + " when back" +
                     (m_prompt->Count() > asked ? "; said: " + m_prompt->Since(asked) : "; nothing said"));
}

// Closes by the window's own way out first and by force after that. The route's call waits in the
// window's event loop, so a window left open would hold up the whole run.
void ControlSweep::CloseWindow(QWidget* window, const std::string& where)
{
    QPointer<QWidget> guard = window;
    // Turns the prompt's answers around: a question such as whether to discard changes now gets
    // Yes or OK, where the rest of the sweep has it turned down.
    m_prompt->closing = true;
    if (auto* sheet = qobject_cast<Zel::Controls::WizardSheet*>(window)) {
        sheet->reject();
    } else if (auto* dialog = qobject_cast<QDialog*>(window)) {
        dialog->reject();
    } else {
        window->close();
    }
    // Only the close itself is answered as closing: a window that opens by itself while the
    // events settle is swept as any other.
    m_prompt->closing = false;
    Settle();
    if (guard && guard->isVisible()) {
        Fail(where, guard, "close", "the window does not close on Cancel");
        // QDialog::done ends the dialog without asking reject again, which has just been turned
        // down. A window that is no dialog is hidden.
        if (auto* dialog = qobject_cast<QDialog*>(guard.data()))
            dialog->done(QDialog::Rejected);
        else
            guard->hide();
        Settle();
    }
}

void ControlSweep::GoOn(QWidget* window)
{
    QPointer<QWidget> guard = window;
    // The button that goes on often acts on a selected row; a row is chosen first so that it has
    // one.
    SelectFirstRows(window);
    if (!guard)
        return;
    QPushButton* go = nullptr;
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->isDefault() && b->isEnabled() && b->isVisibleTo(window))
            go = b;
    // The box's OK is used only when no usable default button was found. With neither, the dialog
    // is accepted by call below.
    for (auto* box : window->findChildren<QDialogButtonBox*>())
        if (QPushButton* ok = box->button(QDialogButtonBox::Ok); !go && ok && ok->isEnabled())
            go = ok;
    ++m_counts.reflexes;
    if (go)
        QTest::mouseClick(go, Qt::LeftButton);
    else if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->accept();
    Settle();
}

// Checks that a window with unsaved input asks before it goes. Cancel is tried first and has to
// leave the window open, so that Escape can then be tried on the same input. Windows that are
// neither a wizard nor an EntryDialog get only Escape, with no demand for a question.
void ControlSweep::EscapeFrom(QWidget* window, const std::string& where)
{
    QPointer<QWidget> guard = window;
    auto* sheet = qobject_cast<Zel::Controls::WizardSheet*>(window);
    auto* entry = qobject_cast<Zel::Controls::EntryDialog*>(window);
    // A wizard or an input dialog gets a change first, typed into the first text field of its page.
    bool changed = false;
    QWidget* area = sheet ? static_cast<QWidget*>(sheet->activePage()) : entry;
    if (area)
        for (QLineEdit* e : area->findChildren<QLineEdit*>())
            if (e->isEnabled() && e->isVisibleTo(window) && !e->isReadOnly() &&
                !qobject_cast<QComboBox*>(e->parentWidget()) && !qobject_cast<QAbstractSpinBox*>(e->parentWidget())) {
                // A grid may build its cells again as it takes what was typed: a field gone was changed.
                QPointer<QLineEdit> field = e;
                const QString before = e->text();
                // A different digit is chosen when the field shows "7" already; retyping the same
                // value would be no change, and the window would be right not to ask.
                SelectAllAndType(e, window, e->text() == "7" ? "8" : "7");
                changed = guard && (!field || field->text() != before);
                break;
            }
    // A dialog without such a field gets its first check box ticked or cleared instead.
    QWidget* ticked = nullptr;
    if (guard && entry && !changed)
        for (QCheckBox* box : entry->findChildren<QCheckBox*>())
            if (box->isEnabled() && box->isVisibleTo(window) && box->window() == window) {
                ++m_counts.reflexes;
                // Four pixels in from the left edge falls on the box itself, since a wide check
                // box takes no click to the right of its text.
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
                Settle();
                ticked = box;
                break;
            }
    if (!guard || !guard->isVisible())
        return;
    // Cancel asks as Escape does (the sweep answers "No": the window stays with what was typed).
    QPushButton* cancel = sheet ? sheet->findChild<QPushButton*>("cancel") : nullptr;
    if (entry)
        for (auto* box : entry->findChildren<QDialogButtonBox*>())
            if (QPushButton* b = box->button(QDialogButtonBox::Cancel))
                cancel = b;
    // A dialog without a button box is searched for a button that reads Cancel. The test of its
    // window keeps out buttons of other windows that are children of this one.
    if (entry && !cancel)
        for (QPushButton* b : entry->findChildren<QPushButton*>())
            if (b->window() == window && b->text().remove('&') == "Cancel")
                cancel = b;
    if ((changed || ticked) && cancel) {
        const std::size_t before = m_prompt->Count();
        if (cancel->isEnabled() && cancel->isVisibleTo(window)) {
            ++m_counts.reflexes;
            QTest::mouseClick(cancel, Qt::LeftButton);
            Settle();
            // A window gone here means the typed input is lost. The message tells apart whether a
            // question was asked and ignored or none was asked; Escape cannot be tried any more.
            if (!guard || !guard->isVisible()) {
                Fail(where, nullptr, "Cancel",
                     m_prompt->Count() > before ? "the window closed though the question was answered No"
                                                : "the window closed without asking, discarding what was typed");
                return;
            }
            if (m_prompt->Count() > before) {
                ++m_counts.cancelsAsked;
                m_askedOnCancel.insert(window->objectName().toStdString());
            } else
                Fail(where, nullptr, "Cancel", "nothing asked, though a field was typed into");
        }
    }
    const std::size_t asked = m_prompt->Count();
    // Escape goes to the widget with the focus, as from a real keyboard, since a field may take
    // the key for itself. If the focus is in another window, this window gets it.
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != window)
        target = window;
    ++m_counts.reflexes;
    QTest::keyClick(target, Qt::Key_Escape);
    Settle();
    if (guard && guard->isVisible()) {
        if ((changed || ticked) && m_prompt->Count() > asked)
            m_askedOnCancel.insert(window->objectName().toStdString());
        return;
    }
    // A wizard holds what was typed on all its pages, a dialog what was typed into it: Escape
    // asks before it throws it away (the sweep answers "No", so the window must stay).
    if (changed || ticked)
        Fail(where, nullptr, "Escape",
             m_prompt->Count() > asked
                 ? "the window closed though the question was answered No: " + m_prompt->Since(asked)
                 : "the window closed without asking, discarding what was typed");
}

// Presses Alt with the letter of each greyed control while an input has the focus. Such a letter
// belongs to a control that cannot act, so nothing may happen: no text typed, no focus moved, no
// page turned.
void ControlSweep::KeyboardRule(QWidget* window, QWidget* area, const std::string& where)
{
    QPointer<QWidget> guard = window;
    ++m_counts.keyboardPages;
    const QStringList shared = Zel::Controls::SharedMnemonics(window);
    if (!shared.isEmpty())
        Fail(where, nullptr, "Alt+letter", "controls share a mnemonic: " + S(shared.join("; ")));
    QPointer<QWidget> input = Zel::Controls::FirstInput(area);
    if (!input)
        return;
    // The greyed controls with a mnemonic: buttons, and labels of greyed fields.
    std::vector<std::pair<QString, QChar>> greyed;
    // Collected before the first key is pressed, as texts and letters and not as pointers, because
    // a key may make the page build its controls again.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisibleTo(window))
            continue;
        QString text;
        bool off = false;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            text = b->text();
            off = !b->isEnabled();
        } else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy()) {
            text = l->text();
            // A label counts as greyed when its field is greyed, since its mnemonic leads to the
            // field.
            off = !l->buddy()->isEnabled() || !l->isEnabled();
        }
        const QChar m = Zel::Controls::MnemonicOf(text);
        if (off && !m.isNull() && m.unicode() < 128 && m.isLetterOrNumber())
            greyed.emplace_back(Zel::Controls::StripMnemonic(text), m);
    }
    auto* sheet = qobject_cast<Zel::Controls::WizardSheet*>(window);
    for (const auto& [text, letter] : greyed) {
        if (!guard || !guard->isVisible() || !input)
            return;
        input->setFocus(Qt::OtherFocusReason);
        // Taken after the focus is set, so that a change made by the focus itself is not blamed on
        // the key.
        const QString before = Zel::Controls::EntryState(window);
        const int page = sheet && sheet->activePage() ? sheet->activePage()->pageId() : -1;
        // Qt's key codes for digits and letters run in sequence, so the offset gives the key: 's'
        // lies 18 after 'a' and gives Key_S. That needs an ASCII digit or a lower-case letter from
        // MnemonicOf.
        const int key = letter.isDigit() ? Qt::Key_0 + (letter.unicode() - '0') : Qt::Key_A + (letter.unicode() - 'a');
        ++m_counts.reflexes;
        ++m_counts.greyedMnemonics;
        QTest::keyClick(input, static_cast<Qt::Key>(key), Qt::AltModifier);
        Settle();
        const std::string reflex = std::string("Alt+") + static_cast<char>(letter.toUpper().unicode()) +
                                   " (the mnemonic of the greyed \"" + S(text) + "\")";
        if (!guard || !guard->isVisible()) {
            Fail(where, nullptr, reflex, "the window closed");
            return;
        }
        if (Zel::Controls::EntryState(window) != before)
            Fail(where, input, reflex, "a control changed (typed into or chosen)");
        else if (window->focusWidget() != input)
            Fail(where, input, reflex, "the focus moved");
        else if (sheet && sheet->activePage() && sheet->activePage()->pageId() != page)
            Fail(where, input, reflex, "the page changed");
    }
}

// Looks at direct children only; deeper ones are reached when SweepControl finds a container and
// calls back here. Children that are windows of their own are left to the watch and to ButtonRule.
void ControlSweep::SweepArea(QWidget* area, QWidget* window, const std::string& where, int depth)
{
    // Guarded pointers, because driving one control may delete another that is still waiting in
    // the list.
    std::vector<QPointer<QWidget>> controls, buttons;
    for (QObject* child : area->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow()) {
            // Check boxes and radio buttons are buttons to Qt, but they hold a value, so they are
            // swept with the fields.
            auto* b = qobject_cast<QAbstractButton*>(w);
            (b && !qobject_cast<QCheckBox*>(w) && !qobject_cast<QRadioButton*>(w) ? buttons : controls).push_back(w);
        }
    for (const auto& w : controls)
        if (w && w->isVisibleTo(window) && window->isVisible())
            SweepControl(w, window, where, depth);
    // Buttons last: they open windows of their own and change what the page holds; those that
    // remove after those that act on what is there.
    std::stable_partition(buttons.begin(), buttons.end(), [](const QPointer<QWidget>& w) {
        static const QRegularExpression removes("remove|delete", QRegularExpression::CaseInsensitiveOption);
        auto* b = qobject_cast<QAbstractButton*>(w.data());
        return !(b && (removes.match(b->objectName()).hasMatch() || removes.match(b->text()).hasMatch()));
    });
    for (const auto& w : buttons) {
        if (!w || !window->isVisible())
            continue;
        // Done before each button, since the last one may have cleared the selection or built the
        // list again. The click can itself change the window, so the button is tested once more
        // after it.
        SelectFirstRows(area);
        if (w && w->isVisibleTo(window))
            SweepControl(w, window, where, depth);
    }
}

void ControlSweep::SelectFirstRows(QWidget* area)
{
    // A button that acts on a selection (Edit, Cell...) finds one, as a user picks a row first.
    for (QAbstractItemView* view : area->findChildren<QAbstractItemView*>()) {
        // Leaves alone a view that already has a selection, so a choice made earlier stands, and
        // the list inside a combo box, which belongs to that box.
        if (!view->isVisible() || !view->isEnabled() || !view->model() || !view->selectionModel() ||
            view->selectionMode() == QAbstractItemView::NoSelection || view->selectionModel()->hasSelection() ||
            qobject_cast<QComboBox*>(view->parentWidget()) || view->window() != area->window())
            continue;
        const QModelIndex first = view->model()->index(0, 0, view->rootIndex());
        if (!first.isValid())
            continue;
        ++m_counts.reflexes;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(first).center());
        Settle();
    }
}

// Picks the rule by type, and the order of the casts is part of the choice: a MaskedLineEdit is
// also a QLineEdit, so it has to be tried first or it would be held to the rule for plain text. A
// new derived kind belongs above its base.
void ControlSweep::SweepControl(QWidget* control, QWidget* window, const std::string& where, int depth)
{
    if (!control->isEnabled() && !qobject_cast<QGroupBox*>(control))
        return;
    QPointer<QWidget> w = control;
    const auto count = [&] { ++m_counts.controls; };
    if (auto* ip = qobject_cast<IpAddressEdit*>(control)) {
        count();
        IpRule(ip, window, where);
    } else if (auto* masked = qobject_cast<MaskedLineEdit*>(control)) {
        count();
        MaskedRule(masked, window, where);
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        count();
        if (!edit->inputMask().isEmpty())
            Fail(where, control, "classify", "no rule for a line edit with an input mask");
        else
            TextRule(edit, window, where);
    } else if (qobject_cast<QDateTimeEdit*>(control)) {
        count();
        DateTimeRule(control, window, where);
    } else if (qobject_cast<QSpinBox*>(control) || qobject_cast<QDoubleSpinBox*>(control) ||
               qobject_cast<NumSpinBox*>(control)) {
        count();
        SpinRule(control, window, where);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        count();
        if (combo->isEditable())
            EditableComboRule(combo, window, where);
        else
            ComboRule(combo, window, where);
    } else if (qobject_cast<QCheckBox*>(control)) {
        count();
        CheckRule(control, window, where);
    } else if (qobject_cast<QRadioButton*>(control)) {
        count();
        RadioRule(control, window, where);
    } else if (auto* box = qobject_cast<QGroupBox*>(control)) {
        if (box->isCheckable() && box->isEnabled()) {
            count();
            CheckRule(control, window, where);
        }
        // CheckRule toggles the group box twice, there and back, so its children are met in the
        // state the page gave them. Those of a cleared box are disabled and get skipped one by
        // one.
        if (w && w->isEnabled())
            SweepArea(w, window, where, depth);
    } else if (qobject_cast<QPushButton*>(control) || qobject_cast<QToolButton*>(control)) {
        // Buttons known to end their window are named by the caller in endingButtons as
        // window/button, both by object name. Other buttons that close it become findings in
        // ButtonRule.
        if (!IsNavigation(qobject_cast<QAbstractButton*>(control)) &&
            !endingButtons.count(S(window->objectName() + "/" + control->objectName()))) {
            count();
            ButtonRule(control, window, where, depth);
        }
    } else if (qobject_cast<QPlainTextEdit*>(control) || qobject_cast<QTextEdit*>(control)) {
        count();
        TextAreaRule(control, window, where);
    } else if (auto* view = qobject_cast<QAbstractItemView*>(control)) {
        count();
        ItemViewRule(view, window, where, depth);
    } else if (auto* tabs = qobject_cast<QTabWidget*>(control)) {
        // Disabled tabs are skipped. The control is tested on each turn because sweeping one tab
        // may delete the whole tab widget.
        for (int i = 0; w && i < tabs->count(); ++i) {
            if (!tabs->isTabEnabled(i))
                continue;
            tabs->setCurrentIndex(i);
            ++m_counts.reflexes;
            Settle();
            if (w && tabs->widget(i))
                SweepArea(tabs->widget(i), window, where + " [tab " + S(tabs->tabText(i)) + "]", depth);
        }
    } else if (auto* scroll = qobject_cast<QScrollArea*>(control)) {
        if (scroll->widget())
            SweepArea(scroll->widget(), window, where, depth);
    } else if (auto* stack = qobject_cast<QStackedWidget*>(control)) {
        // Only the page on top; the others are hidden and out of a user's reach until something
        // switches to them.
        if (stack->currentWidget())
            SweepArea(stack->currentWidget(), window, where, depth);
    } else if (IsPointerOnly(control)) {
        count();
        PointerRule(control, window, where);
    } else if (qobject_cast<QLabel*>(control) || qobject_cast<QProgressBar*>(control) ||
               qobject_cast<QSplitterHandle*>(control) || qobject_cast<QHeaderView*>(control) ||
               qobject_cast<QTabBar*>(control) || qobject_cast<QSizeGrip*>(control)) {
        // Shown, not typed into.
    } else if (IsContainer(control)) {
        SweepArea(control, window, where, depth);
    } else {
        count();
        // An unknown kind is a finding and not a silent gap: a new control class needs a rule here
        // or a place in one of the class lists. The base class is named because it hints at the
        // rule that fits.
        Fail(where, control, "classify",
             std::string("no rule for this kind of control (") + control->metaObject()->superClass()->className() +
                 ")");
    }
}

// ---- The reflexes.

void ControlSweep::Settle()
{
    // Two rounds, because handling the first events may post new ones, such as a layout or a focus
    // change. Modal windows can open and be swept in here, so callers have to test their pointers
    // after it.
    for (int i = 0; i < 2; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Two clicks are a double-click, three a double-click followed at once by a single one, which Qt
// text fields take as a triple-click. However many clicks, it counts as one reflex.
void ControlSweep::Click(QWidget* w, int clicks)
{
    ++m_counts.reflexes;
    const QPoint at = w->rect().center();
    if (clicks == 1) {
        QTest::mouseClick(w, Qt::LeftButton, {}, at);
    } else {
        QTest::mouseDClick(w, Qt::LeftButton, {}, at);
        if (clicks == 3)
            QTest::mouseClick(w, Qt::LeftButton, {}, at);
    }
    Settle();
}

void ControlSweep::Key(QWidget* w, int key, Qt::KeyboardModifiers modifiers)
{
    ++m_counts.reflexes;
    QTest::keyClick(w, static_cast<Qt::Key>(key), modifiers);
    Settle();
}

// Replaces a field's content the way a user does: focus, Ctrl+A, then the keys one by one. An
// empty text is sent as Backspace over the selection.
void ControlSweep::SelectAllAndType(QWidget* w, QWidget* window, const QString& text)
{
    QPointer<QWidget> guard = w;
    ++m_counts.reflexes;
    window->activateWindow();
    w->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(w, Qt::Key_Backspace);
    // Key by key into whatever has the focus: a field that moves on by itself gets the rest there.
    for (const QChar c : text) {
        // A key may close the window or delete the field; the remaining keys are dropped then, and
        // the caller finds out from its own guard.
        if (!guard || !window->isVisible())
            return;
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != window)
            target = guard;
        QTest::keyClicks(target, QString(c));
    }
    Settle();
}

// Leaving a field is when many of them check and rewrite their text, so the rules read the final
// value after this. Tab goes to the widget with the focus, which may be a later part of the
// control than the one passed in.
void ControlSweep::TabAway(QWidget* w, QWidget* window)
{
    ++m_counts.reflexes;
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != window)
        target = w;
    QTest::keyClick(target, Qt::Key_Tab);
    Settle();
}

// The step the typing rules share: type, read, leave by Tab, read again. The result keeps both
// texts, so a finding can say whether the value went wrong while typing or on leaving. False means
// the control was deleted on the way and the entry is only partly filled.
bool ControlSweep::Enter(QWidget* w, QWidget* window, const QString& typed, const std::function<QString()>& text,
                         Entry& out, const std::function<void()>& type)
{
    QPointer<QWidget> guard = w;
    // Noted before the first key, so that a message raised while typing counts as a refusal just
    // as one raised on Tab does.
    out.asked = m_prompt->Count();
    if (type)
        type();
    else
        SelectAllAndType(w, window, typed);
    if (!guard)
        return false;
    out.asTyped = text();
    TabAway(guard, window);
    if (!guard)
        return false;
    out.shown = text();
    out.refused = m_prompt->Count() > out.asked;
    return true;
}

bool ControlSweep::Alive(QWidget* control, QWidget* window)
{
    // isVisibleTo only asks whether the control would show if the window did, so the window's own
    // visibility is tested as well. A cleared guard arrives as null and fails the first test.
    return control && window->isVisible() && control->isVisibleTo(window) && control->isEnabled();
}

// Notes a finding and returns, so the sweep goes on. A null control leaves the name empty, for
// findings about a window or about a control that is gone.
void ControlSweep::Fail(const std::string& where, QWidget* control, const std::string& reflex, const std::string& what)
{
    m_findings.push_back({where, control ? Name(control) : std::string(), reflex, what});
}

void ControlSweep::Shot(QWidget& window, const std::string& where)
{
    std::string name;
    // The route's name up to the first '>' is dropped and other signs become dashes: a window
    // Sheet titled "Title" ends up as "-sheet-title-" once runs of dashes are joined. Text without
    // a '>' is used whole.
    for (const char c : where.substr(where.find('>') == std::string::npos ? 0 : where.find('>') + 1))
        name += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c)) : '-';
    name.erase(std::unique(name.begin(), name.end(), [](char a, char b) { return a == '-' && b == '-'; }), name.end());
    // Keeps the name, with number and ending, within the 128-byte buffer below.
    if (name.size() > 80)
        name.resize(80);
    char file[128];
    // The running number keeps two pictures of the same window apart and lists the files in the
    // order they were taken.
    std::snprintf(file, sizeof file, "%03d-%s.png", ++m_shotCount, name.c_str());
    if (!window.grab().save(QString::fromStdString((m_shots / file).string())))
        Fail(where, &window, "screenshot", std::string("could not save ") + file);
}

// ---- The rules.

void ControlSweep::ReadOnlyRule(QWidget* control, QWidget* window, const std::string& where)
{
    QPointer<QWidget> w = control;
    // Serves line edits and both kinds of text area, so one rule covers them. It gives an empty
    // text once the control is gone, which is why the comparison below tests the guard first.
    const auto text = [&] {
        if (auto* e = qobject_cast<QLineEdit*>(w.data()))
            return e->text();
        if (auto* p = qobject_cast<QPlainTextEdit*>(w.data()))
            return p->toPlainText();
        if (auto* t = qobject_cast<QTextEdit*>(w.data()))
            return t->toPlainText();
        return QString();
    };
    const QString before = text();
    for (const int clicks : {1, 2, 3})
        if (Alive(w, window))
            Click(w, clicks);
    if (!Alive(w, window))
        return;
    SelectAllAndType(w, window, "typed");
    if (w && text() != before)
        Fail(where, w, "type into a read-only field", "its text changed to " + Quoted(text()));
    if (Alive(w, window))
        TabAway(w, window);
}

void ControlSweep::TextRule(QLineEdit* edit, QWidget* window, const std::string& where)
{
    QPointer<QLineEdit> e = edit;
    if (edit->isReadOnly()) {
        ReadOnlyRule(edit, window, where);
        return;
    }
    for (const int clicks : {1, 2, 3})
        if (Alive(e, window))
            Click(e, clicks);
    for (const QString& typed : TypedStrings()) {
        if (!Alive(e, window))
            return;
        const QString before = e->text();
        Entry entry;
        if (!Enter(
                e, window, typed, [&] { return e->text(); }, entry))
            return;
        // Worked out from the text before typing, since a field that drops all keys keeps it. In a
        // field of at most four characters "123456" is expected as "1234", so the cut is no
        // finding.
        const QString expected = ExpectedTyped(*e, typed, before);
        const QString& asTyped = entry.asTyped;
        const QString& shown = entry.shown;
        const bool refused = entry.refused;
        const std::size_t asked = entry.asked;
        // Three outcomes pass: the expected value, the old text together with a message, and the
        // old text after clearing, as a field that must hold a value puts it back.
        if (SameValue(shown, expected) || (refused && shown == before) || (typed.isEmpty() && shown == before))
            continue;
        std::string what = "shows " + Quoted(shown);
        // Tells a field that changed the keys as they came from one that rewrote a correct text on
        // leaving; the causes lie in different places of a control.
        if (asTyped != expected)
            what += "; while typed it showed " + Quoted(asTyped) + " where the keys give " + Quoted(expected);
        else
            what += " after Tab where it showed " + Quoted(expected);
        what += refused ? "; said: " + m_prompt->Since(asked) : "; nothing said";
        Fail(where, e, "type " + Quoted(typed) + " and Tab", what);
    }
    // Backspace at the end and Delete at the start remove one character each.
    if (!Alive(e, window))
        return;
    SelectAllAndType(e, window, "abc7");
    const QString full = e->text();
    Key(e, Qt::Key_End);
    Key(e, Qt::Key_Backspace);
    // An unchanged text passes, since a validator may refuse the shorter one. From "abc7"
    // Backspace gives "abc", and Delete at the start then gives "bc"; something else means the key
    // did more than remove one character.
    if (e && full.size() > 1 && e->text() != full.chopped(1) && e->text() != full)
        Fail(where, e, "Backspace", "from " + Quoted(full) + " gives " + Quoted(e->text()));
    if (!Alive(e, window))
        return;
    const QString shorter = e->text();
    Key(e, Qt::Key_Home);
    Key(e, Qt::Key_Delete);
    if (e && shorter.size() > 1 && e->text() != shorter.mid(1) && e->text() != shorter)
        Fail(where, e, "Delete", "from " + Quoted(shorter) + " gives " + Quoted(e->text()));
    if (Alive(e, window))
        TabAway(e, window);
}

void ControlSweep::MaskedRule(QLineEdit* edit, QWidget* window, const std::string& where)
{
    QPointer<QLineEdit> e = edit;
    auto* masked = static_cast<MaskedLineEdit*>(edit);
    if (edit->isReadOnly()) {
        ReadOnlyRule(edit, window, where);
        return;
    }
    for (const int clicks : {1, 2, 3})
        if (Alive(e, window))
            Click(e, clicks);
    if (!Alive(e, window))
        return;
    // Values written as a user writes them, in the field's own layout: every digit a 1, and the
    // first two groups without their leading zeros (the separator moves on to the next group).
    QStringList samples;
    const QString current = e->text();
    // The samples depend on the mask. Among them are values that do not exist, such as 30 February
    // and 25:61: the field may refuse them with a message, but may not turn them into a different
    // date or time.
    switch (masked->engine().kind()) {
    case MaskKind::Date:
        samples << "2026-07-15"
                << "2026-7-5"
                << "2026-02-30";
        break;
    case MaskKind::Time:
        samples << "10:15"
                << "7:05"
                << "25:61";
        break;
    case MaskKind::Coordinate: {
        QString ones = current;
        for (QChar& c : ones)
            if (c.isDigit())
                c = '1';
        samples << ones;
        // The first group written to its full width ("52;30;..." in " 0;00;..."), and without its
        // leading zeros ("3;45;..." in "003;00;...").
        QString full = ones;
        // Fills the blanks before the first digit: " 1;11;11.111 E" gives "11;11;11.111 E". The
        // loop stops at the first digit, so blanks further on, such as the one before the
        // hemisphere letter, stay.
        for (QChar& c : full) {
            if (c.isDigit())
                break;
            if (c == ' ')
                c = '1';
        }
        if (full != ones)
            samples << full;
        static const QRegularExpression groups(R"(^\s*(\d+)(\D+)(\d+)(.*)$)");
        // "111;11;11.111 E" gives "3;45;11.111 E": the first separator comes before its group is
        // full, so the field has to move on by itself. The second group must have room for the two
        // digits of 45.
        if (const auto m = groups.match(ones); m.hasMatch() && m.captured(3).size() >= 2)
            samples << "3" + m.captured(2) + "45" + m.captured(4);
        break;
    }
    default:
        samples << "7"
                << "-12.5";
        break;
    }
    // Each sample over a selection of all of it (the value typed, or refused with a message),
    // then after a double-click on the first number (the value typed, or the keys refused and
    // the field as it was; never a third value made of the digits typed).
    for (const bool doubleClick : {false, true})
        for (const QString& sample : samples) {
            if (!Alive(e, window))
                return;
            // A double-click selects the number and not the blanks before it, so the sample goes
            // in without its leading blanks.
            const QString typed = doubleClick ? sample.trimmed() : sample;
            const QString before = e->text();
            // Types into the field directly, over the number that the double-click selected. It is
            // handed to Enter in place of the usual select all, so the reading and the Tab are the
            // same for both ways.
            const auto overFirstNumber = [&] {
                e->setFocus(Qt::MouseFocusReason);
                ++m_counts.reflexes;
                QTest::mouseDClick(e, Qt::LeftButton, {},
                                   TextPoint(*e, static_cast<int>(before.indexOf(QRegularExpression("\\d")))));
                for (const QChar c : typed)
                    if (e)
                        QTest::keyClicks(e, QString(c));
            };
            Entry entry;
            if (!Enter(
                    e, window, typed, [&] { return e->text(); }, entry,
                    doubleClick ? std::function<void()>(overFirstNumber) : nullptr))
                return;
            const QString& asTyped = entry.asTyped;
            const QString& shown = entry.shown;
            const bool refused = entry.refused;
            const std::size_t asked = entry.asked;
            // After a double-click the old text passes even without a message, because keys that
            // do not fit the selected group are simply dropped. After select all the old text
            // needs a message.
            if (Tokens(shown) == Tokens(typed) || (shown == before && (refused || doubleClick)))
                continue;
            Fail(where, e,
                 std::string(doubleClick ? "double-click the first number, " : "") + "type " + Quoted(typed) +
                     " and Tab",
                 "shows " + Quoted(shown) + " (while typed " + Quoted(asTyped) + ", before " + Quoted(before) + ")" +
                     (refused ? "; said: " + m_prompt->Since(asked) : "; nothing said"));
        }
    // The other strings: the field survives them and shows a value or marks its text invalid.
    for (const QString& typed : TypedStrings()) {
        if (!Alive(e, window))
            return;
        // Nothing is compared here: these texts do not fit the mask, and the point is that the
        // field outlives them.
        SelectAllAndType(e, window, typed);
        if (Alive(e, window))
            TabAway(e, window);
    }
    if (Alive(e, window)) {
        Key(e, Qt::Key_End);
        Key(e, Qt::Key_Backspace);
    }
    if (Alive(e, window)) {
        Key(e, Qt::Key_Home);
        Key(e, Qt::Key_Delete);
        TabAway(e, window);
    }
}

void ControlSweep::IpRule(QWidget* control, QWidget* window, const std::string& where)
{
    QPointer<IpAddressEdit> ip = static_cast<IpAddressEdit*>(control);
    const auto address = [&] {
        QStringList parts;
        for (int i = 0; i < 4; ++i)
            parts << ip->part(i)->text();
        return parts.join('.');
    };
    if (ip->isReadOnly()) {
        // The first part stands for the whole control; being a line edit, it can go through the
        // general read-only rule.
        ReadOnlyRule(ip->part(0), window, where);
        return;
    }
    for (int part = 0; part < 4; ++part)
        for (const int clicks : {1, 2, 3})
            if (Alive(ip, window))
                Click(ip->part(part), clicks);
    // Typed after a click into the first part (over what it shows), and after select all.
    for (const bool selectAll : {false, true})
        for (const QString& typed : TypedStrings()) {
            if (!Alive(ip, window))
                return;
            const QString before = address();
            const std::size_t asked = m_prompt->Count();
            if (selectAll) {
                SelectAllAndType(ip->part(0), window, typed);
            } else {
                Click(ip->part(0), 1);
                for (const QChar c : typed) {
                    // The control moves the focus from part to part while an address is typed, so
                    // each key goes to the part that has it at that moment. If the focus leaves
                    // the window, the rest is dropped.
                    QWidget* target = QApplication::focusWidget();
                    if (!ip || !target || target->window() != window)
                        break;
                    QTest::keyClicks(target, QString(c));
                }
                ++m_counts.reflexes;
                Settle();
            }
            if (!ip)
                return;
            TabAway(ip, window);
            if (!ip)
                return;
            const QString shown = address();
            const bool refused = m_prompt->Count() > asked;
            static const QRegularExpression dotted(R"(^(\d{1,3})\.(\d{1,3})\.(\d{1,3})\.(\d{1,3})$)");
            const auto m = dotted.match(typed);
            bool inRange = m.hasMatch();
            for (int i = 1; inRange && i <= 4; ++i)
                inRange = m.captured(i).toInt() <= 255;
            const std::string reflex =
                std::string(selectAll ? "select all, " : "click, ") + "type " + Quoted(typed) + " and Tab";
            if (inRange) {
                if (shown != typed)
                    Fail(where, ip, reflex,
                         "shows " + Quoted(shown) + (refused ? "; said: " + m_prompt->Since(asked) : ""));
                continue;
            }
            // Anything else: digits only, each part an address byte, else refused with a message.
            bool sound = true;
            for (int i = 0; i < 4; ++i) {
                bool number = false;
                const QString part = ip->part(i)->text();
                const int value = part.toInt(&number);
                // An empty part is allowed, as the control may be left half filled. A part with
                // content must be a number from 0 to 255 in at most three characters; otherwise
                // the program has to have said something.
                sound = sound && (part.isEmpty() || (number && value >= 0 && value <= 255 && part.size() <= 3));
            }
            if (!sound && !(refused && shown == before) && !refused)
                Fail(where, ip, reflex, "shows " + Quoted(shown) + "; nothing said");
        }
    if (Alive(ip, window)) {
        Key(ip->part(3), Qt::Key_End);
        Key(ip->part(3), Qt::Key_Backspace);
        Key(ip->part(0), Qt::Key_Home);
        Key(ip->part(0), Qt::Key_Delete);
    }
    if (Alive(ip, window))
        TabAway(ip, window);
}

void ControlSweep::SpinRule(QWidget* control, QWidget* window, const std::string& where)
{
    QPointer<QAbstractSpinBox> spin = static_cast<QAbstractSpinBox*>(control);
    if (spin->isReadOnly()) {
        for (const int clicks : {1, 2})
            if (Alive(spin, window))
                Click(spin, clicks);
        return;
    }
    for (const int clicks : {1, 2, 3})
        if (Alive(spin, window))
            Click(spin, clicks);
    for (const int key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown})
        if (Alive(spin, window))
            Key(spin, key);
    for (const QString& typed : TypedStrings()) {
        if (!Alive(spin, window))
            return;
        const QString before = spin->text();
        Entry entry;
        if (!Enter(
                spin, window, typed, [&] { return spin->text(); }, entry))
            return;
        const QString& asTyped = entry.asTyped;
        const bool refused = entry.refused;
        bool number = false;
        const double value = typed.toDouble(&number);
        const std::string reflex = "type " + Quoted(typed) + " and Tab";
        double shown = 0, low = 0, high = 0;
        int decimals = 0;
        if (auto* i = qobject_cast<QSpinBox*>(spin.data())) {
            shown = i->value(), low = i->minimum(), high = i->maximum();
            // An integer box cannot hold a fraction, so "-12.5" counts as no number there, and
            // only the range of what it shows is tested.
            number = number && value == std::floor(value);
        } else if (auto* d = qobject_cast<QDoubleSpinBox*>(spin.data())) {
            shown = d->value(), low = d->minimum(), high = d->maximum(), decimals = d->decimals();
        } else {
            // A real spinner keeps its value in its text.
            const QString text = spin->text();
            if (number && !SameValue(text, typed) && !(refused && text == before) && text != asTyped)
                Fail(where, spin, reflex, "shows " + Quoted(text));
            continue;
        }
        // One unit of the last decimal; half of it is the rounding allowed. With two decimals a
        // typed value may be off by 0.005, in an integer box by 0.5.
        const double step = std::pow(10.0, -decimals);
        // A typed value within the range has to arrive. For other input the box may choose its own
        // value, as long as that lies in its range.
        if (number && value >= low && value <= high) {
            if (std::fabs(shown - value) > step / 2 && !(refused && spin->text() == before))
                Fail(where, spin, reflex, "holds " + std::to_string(shown) + " shown as " + Quoted(spin->text()));
        } else if (shown < low || shown > high) {
            Fail(where, spin, reflex, "holds " + std::to_string(shown) + " outside its range");
        }
    }
    if (Alive(spin, window))
        TabAway(spin, window);
}

void ControlSweep::DateTimeRule(QWidget* control, QWidget* window, const std::string& where)
{
    QPointer<QDateTimeEdit> edit = static_cast<QDateTimeEdit*>(control);
    for (const int clicks : {1, 2, 3})
        if (Alive(edit, window))
            Click(edit, clicks);
    for (const int key : {Qt::Key_Up, Qt::Key_Down})
        if (Alive(edit, window))
            Key(edit, key);
    // Three days and an hour ahead, so that date and time both differ from what is shown, written
    // in the field's own format so that it must be accepted.
    QStringList samples = {edit->dateTime().addDays(3).addSecs(3600).toString(edit->displayFormat())};
    for (const QString& s : TypedStrings())
        samples << s;
    for (const QString& typed : samples) {
        if (!Alive(edit, window))
            return;
        const QDateTime before = edit->dateTime();
        SelectAllAndType(edit, window, typed);
        if (!edit)
            return;
        TabAway(edit, window);
        if (!edit)
            return;
        const QDateTime parsed = QDateTime::fromString(typed, edit->displayFormat());
        const QDateTime shown = edit->dateTime();
        // A text in the field's own layout ("2026-02-30 10:15" in "yyyy-MM-dd hh:mm") is that
        // date, or refused whole: never another date made of its digits.
        const auto layout = [](QString text) {
            // Turning digits into 9 leaves only the layout: "2026-02-30 10:15" and "2026-07-15
            // 08:00" both become "9999-99-99 99:99". So an impossible date can be told from a text
            // of another shape.
            for (QChar& c : text)
                if (c.isDigit())
                    c = '9';
            return text;
        };
        const bool ownLayout = layout(typed) == layout(before.toString(edit->displayFormat()));
        if (!shown.isValid())
            Fail(where, edit, "type " + Quoted(typed) + " and Tab", "holds an invalid date");
        else if ((parsed.isValid() || ownLayout) && shown != parsed && shown != before)
            Fail(where, edit, "type " + Quoted(typed) + " and Tab",
                 "shows " + Quoted(edit->text()) + " where " + Quoted(typed) + " was typed");
    }
    if (Alive(edit, window))
        TabAway(edit, window);
}

void ControlSweep::ComboRule(QComboBox* combo, QWidget* window, const std::string& where)
{
    QPointer<QComboBox> c = combo;
    const int original = combo->currentIndex();
    const auto check = [&](const std::string& reflex) {
        if (!c)
            return;
        // A click opens the list, which would catch the keys that follow; it is closed before the
        // choice is read and before the next reflex.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        c->hidePopup();
        Settle();
        const int index = c->currentIndex();
        if (index < -1 || index >= c->count())
            Fail(where, c, reflex, "current entry " + std::to_string(index) + " of " + std::to_string(c->count()));
        else if (index >= 0 && c->currentText() != c->itemText(index))
            Fail(where, c, reflex, "shows " + Quoted(c->currentText()) + " for entry " + Quoted(c->itemText(index)));
        else if (original >= 0 && index < 0 && c->count() > 0)
            Fail(where, c, reflex, "lost its choice " + Quoted(c->itemText(original)));
    };
    for (const int clicks : {1, 2, 3}) {
        if (!Alive(c, window))
            return;
        Click(c, clicks);
        check(clicks == 1 ? "click" : clicks == 2 ? "double-click" : "triple-click");
    }
    for (const int key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_End, Qt::Key_Home, Qt::Key_A, Qt::Key_7}) {
        if (!Alive(c, window))
            return;
        Key(c, key);
        check("key " + S(QKeySequence(key).toString()));
    }
    if (!Alive(c, window))
        return;
    TabAway(c, window);
    // The route's choice back, as a user picks it again.
    if (c && original >= 0 && original < c->count() && c->currentIndex() != original && c->isEnabled()) {
        // setCurrentIndex does not send activated, which Qt keeps for a user's choice. It is sent
        // by hand so that code listening to it follows the choice back, and the controls swept
        // next see the state the route made.
        c->setCurrentIndex(original);
        emit c->activated(original);
        Settle();
    }
}

void ControlSweep::EditableComboRule(QComboBox* combo, QWidget* window, const std::string& where)
{
    QPointer<QComboBox> c = combo;
    for (const int clicks : {1, 2, 3}) {
        if (!Alive(c, window))
            return;
        Click(c->lineEdit() ? static_cast<QWidget*>(c->lineEdit()) : c.data(), clicks);
        c->hidePopup();
    }
    // Taken after the clicks and before the typing, so the choice put back at the end is the one
    // shown when the first sample goes in.
    const int original = c ? c->currentIndex() : -1;
    for (const QString& typed : TypedStrings()) {
        if (!Alive(c, window) || !c->lineEdit())
            return;
        QPointer<QLineEdit> line = c->lineEdit();
        const QString before = line->text();
        const std::size_t asked = m_prompt->Count();
        SelectAllAndType(line, window, typed);
        if (!c || !line)
            return;
        const QString expected = ExpectedTyped(*line, typed, before);
        const QString asTyped = line->text();
        // While typing the field may complete the text: what was typed, then the completion selected.
        const bool completed = asTyped.startsWith(expected, Qt::CaseInsensitive) &&
                               (asTyped.size() == expected.size() ||
                                (line->hasSelectedText() && line->selectionStart() == expected.size()));
        if (!completed && !expected.isEmpty())
            Fail(where, c, "type " + Quoted(typed),
                 "shows " + Quoted(asTyped) + " while typed where the keys give " + Quoted(expected));
        c->hidePopup();
        TabAway(line, window);
        if (!c)
            return;
        const QString shown = c->currentText();
        const bool refused = m_prompt->Count() > asked;
        // On leaving, the box may settle on one of its entries instead of the typed text; an entry
        // found without regard to case therefore passes.
        const bool anEntry = c->findText(shown, Qt::MatchFixedString) >= 0;
        if (completed && !(shown == expected || anEntry || (refused && shown == before) || expected.isEmpty()))
            Fail(where, c, "type " + Quoted(typed) + " and Tab", "shows " + Quoted(shown));
    }
    // Put back even if the index has not moved, unlike in ComboRule, since typed text can stand in
    // the edit while the index stays the same.
    if (c && original >= 0 && original < c->count() && c->isEnabled()) {
        c->setCurrentIndex(original);
        emit c->activated(original);
        Settle();
    }
}

void ControlSweep::CheckRule(QWidget* control, QWidget* window, const std::string& where)
{
    QPointer<QWidget> w = control;
    const auto checked = [&] {
        if (auto* b = qobject_cast<QAbstractButton*>(w.data()))
            return b->isChecked();
        if (auto* g = qobject_cast<QGroupBox*>(w.data()))
            return g->isChecked();
        return false;
    };
    // A checkable group box is clicked on its title.
    const auto click = [&] {
        ++m_counts.reflexes;
        if (auto* g = qobject_cast<QGroupBox*>(w.data()))
            g->setChecked(!g->isChecked());
        else
            QTest::mouseClick(w, Qt::LeftButton, {}, Indicator(w));
        Settle();
    };
    // Two rounds, there and back, so that both directions are tested and the control ends as it
    // began; other controls may be greyed by it.
    for (int round = 0; round < 2; ++round) {
        if (!w || !w->isEnabled() || !window->isVisible())
            return;
        const bool before = checked();
        const std::size_t asked = m_prompt->Count();
        click();
        // No change is accepted if a question was asked or if the click disabled the control.
        if (w && checked() == before && m_prompt->Count() == asked && w->isEnabled())
            Fail(where, w, "click", std::string("stays ") + (before ? "checked" : "unchecked") + "; nothing said");
    }
    if (Alive(w, window) && qobject_cast<QCheckBox*>(w.data())) {
        Click(w, 2);
        w->setFocus();
        Key(w, Qt::Key_Space);
    }
    if (Alive(w, window))
        TabAway(w, window);
}

void ControlSweep::RadioRule(QWidget* control, QWidget* window, const std::string& where)
{
    QPointer<QRadioButton> r = static_cast<QRadioButton*>(control);
    const std::size_t asked = m_prompt->Count();
    ++m_counts.reflexes;
    QTest::mouseClick(r, Qt::LeftButton, {}, Indicator(r));
    Settle();
    // One click has to choose the button; one already chosen stays chosen and passes. There is no
    // click back, as a radio button is left only by choosing another.
    if (r && r->isEnabled() && !r->isChecked() && m_prompt->Count() == asked)
        Fail(where, r, "click", "is not chosen; nothing said");
    if (Alive(r, window))
        Click(r, 2);
    if (Alive(r, window))
        TabAway(r, window);
}

void ControlSweep::TextAreaRule(QWidget* control, QWidget* window, const std::string& where)
{
    QPointer<QWidget> w = control;
    auto* plain = qobject_cast<QPlainTextEdit*>(control);
    auto* rich = qobject_cast<QTextEdit*>(control);
    if ((plain && plain->isReadOnly()) || (rich && rich->isReadOnly())) {
        ReadOnlyRule(control, window, where);
        return;
    }
    for (const int clicks : {1, 2, 3})
        if (Alive(w, window))
            Click(w, clicks);
    for (const QString& typed : TypedStrings()) {
        if (!Alive(w, window))
            return;
        SelectAllAndType(w, window, typed);
        if (!w)
            return;
        const QString shown = plain ? plain->toPlainText() : rich->toPlainText();
        // The text has to match exactly, since these areas have no validator or length limit that
        // ExpectedTyped would account for.
        if (shown != typed)
            Fail(where, w, "type " + Quoted(typed), "shows " + Quoted(shown));
    }
    if (Alive(w, window))
        TabAway(w, window);
}

void ControlSweep::ButtonRule(QWidget* control, QWidget* window, const std::string& where, int depth)
{
    QPointer<QWidget> b = control;
    // The modal windows it opens are swept by the watch of this window's depth; a window it
    // shows beside its own (a preview) is swept here, at the depth of its own.
    std::set<QWidget*> before;
    // A snapshot taken before the click, so that a window already open beside this one is not
    // taken for one the button opened. The pointers are only compared.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            before.insert(w);
    Click(b, 1);
    for (int i = 0; i < 4; ++i)
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const bool handled =
            std::any_of(m_handling.begin(), m_handling.end(), [&](const QPointer<QWidget>& h) { return h == w; });
        // Modal windows are excluded because the watch has dealt with them during the click. What
        // is left is a new window shown beside this one; nothing else would pick it up, so it is
        // handled here at the same depth.
        if (w->isVisible() && !before.count(w) && !handled && !w->isModal() && w != window &&
            w->windowType() != Qt::Popup && !qobject_cast<QMenu*>(w) && window->isVisible())
            Handle(w, where, depth);
    }
    // Buttons that are meant to end the window were sorted out in SweepControl, so closing it here
    // is unexpected.
    if (!window->isVisible()) {
        Fail(where, b, "click", "the button closed its window");
        return;
    }
    // A button's menu: each of its commands, as a user picks it.
    auto* tool = qobject_cast<QToolButton*>(b.data());
    if (!tool || !tool->menu())
        return;
    // Listed first and held by guards, because a command may build the menu again while the list
    // is worked through. Separators and submenus are left out.
    std::vector<QPointer<QAction>> actions;
    for (QAction* a : tool->menu()->actions())
        if (!a->isSeparator() && !a->menu())
            actions.emplace_back(a);
    for (const auto& a : actions)
        if (a && a->isEnabled() && window->isVisible()) {
            ++m_counts.reflexes;
            // Triggered directly, without opening the menu, whose own event loop would block. A
            // modal window that the command opens is handled by the watch.
            a->trigger();
            Settle();
        }
}

void ControlSweep::PointerRule(QWidget* control, QWidget* window, const std::string& where)
{
    (void)where;
    QPointer<QWidget> w = control;
    for (const int clicks : {1, 2, 3})
        if (Alive(w, window))
            Click(w, clicks);
    for (const int key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down})
        if (Alive(w, window))
            Key(w, key);
}

void ControlSweep::ItemViewRule(QAbstractItemView* view, QWidget* window, const std::string& where, int depth)
{
    QPointer<QAbstractItemView> v = view;
    QAbstractItemModel* model = view->model();
    const bool empty = !model || model->rowCount(view->rootIndex()) == 0;
    const auto pointAt = [&](int row) {
        // The row is looked up afresh for each click, since the click before may have changed the
        // model. If it no longer exists, the middle of the view is used.
        const QModelIndex index = v->model()->index(row, 0, v->rootIndex());
        return index.isValid() ? v->visualRect(index).center() : v->viewport()->rect().center();
    };
    for (const int clicks : {1, 2}) {
        if (!Alive(v, window))
            return;
        ++m_counts.reflexes;
        if (clicks == 1)
            QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, empty ? v->viewport()->rect().center() : pointAt(0));
        else
            QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, empty ? v->viewport()->rect().center() : pointAt(0));
        Settle();
    }
    for (const int key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_End, Qt::Key_Home, Qt::Key_PageDown, Qt::Key_A})
        if (Alive(v, window))
            Key(v, key);
    if (!Alive(v, window) || empty)
        return;
    // The editable cells of the first rows, through their delegates.
    const int rows = std::min(2, v->model()->rowCount(v->rootIndex()));
    const int columns = v->model()->columnCount(v->rootIndex());
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            if (!Alive(v, window))
                return;
            // A control set into the cell is swept as a control of its own.
            if (QWidget* inCell = v->indexWidget(v->model()->index(row, column, v->rootIndex())))
                SweepControl(inCell, window,
                             where + " [cell " + std::to_string(row) + "," + std::to_string(column) + "]", depth);
            else
                CellRule(v, row, column, window, where);
        }
    if (Alive(v, window))
        TabAway(v, window);
}

void ControlSweep::CellRule(QAbstractItemView* view, int row, int column, QWidget* window, const std::string& where)
{
    QPointer<QAbstractItemView> v = view;
    const QModelIndex index = view->model()->index(row, column, view->rootIndex());
    if (!index.isValid() || !(index.flags() & Qt::ItemIsEditable) || !(index.flags() & Qt::ItemIsEnabled))
        return;
    const std::string cell = where + " [cell " + std::to_string(row) + "," + std::to_string(column) + "]";
    const QString before = index.data(Qt::DisplayRole).toString();
    view->setCurrentIndex(index);
    view->setFocus();
    ++m_counts.reflexes;
    // F2 is Qt's usual key for editing a cell. The editor gets the focus when it opens, and that
    // is how it is found below.
    QTest::keyClick(view, Qt::Key_F2);
    Settle();
    QWidget* editor = QApplication::focusWidget();
    // No editor inside the view took the focus, so the cell is changed in another way or refuses
    // F2. It gets a double-click and nothing is compared.
    if (!v || !editor || editor == view || !view->isAncestorOf(editor)) {
        // A cell of buttons or check marks: clicked, as a user does.
        if (v) {
            ++m_counts.reflexes;
            QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(index).center());
            Settle();
        }
        return;
    }
    ++m_counts.controls;
    QPointer<QWidget> e = editor;
    const std::size_t asked = m_prompt->Count();
    QString typed;
    if (auto* combo = qobject_cast<QComboBox*>(editor); combo && !combo->isEditable()) {
        // Down moves a closed list to its next entry, and what it shows then is the value the cell
        // must take over. At the last entry it stays, and the old value must come back.
        Key(combo, Qt::Key_Down);
        typed = combo->currentText();
    } else if (qobject_cast<QLineEdit*>(editor) || qobject_cast<QAbstractSpinBox*>(editor) ||
               qobject_cast<QComboBox*>(editor)) {
        // A value of the cell's own layout: its digits changed to ones.
        typed = before;
        for (QChar& c : typed)
            if (c.isDigit())
                c = '1';
        // Makes sure the value really changes: "42.50" became "11.11" above, but "11" would stay
        // as it is and gets a digit more, "111". A text without digits gets a 1 at its end, an
        // empty cell a 7.
        if (typed.isEmpty() || typed == before)
            typed = before.isEmpty() ? "7" : typed + "1";
        SelectAllAndType(editor, window, typed);
    } else {
        Fail(cell, editor, "edit", "no rule for this kind of cell editor");
        Key(editor, Qt::Key_Escape);
        return;
    }
    if (!e)
        return;
    Key(e, Qt::Key_Return);
    if (!v)
        return;
    // Looked up anew, because committing the value may reset or sort the model and leave the old
    // index pointing nowhere.
    const QString shown = v->model()->index(row, column, v->rootIndex()).data(Qt::DisplayRole).toString();
    const bool refused = m_prompt->Count() > asked;
    // Passes if the cell shows the typed value in some notation, or the old one after a message. A
    // cell that silently keeps its old value is a finding.
    if (!(SameValue(shown, typed) || Tokens(shown) == Tokens(typed) || (refused && shown == before)))
        Fail(cell, editor, "type " + Quoted(typed) + " and Enter",
             "the cell shows " + Quoted(shown) + (refused ? "; said: " + m_prompt->Since(asked) : "; nothing said"));
    (void)window;
}

// The counts come before the findings so that a run that reached nothing cannot be mistaken for
// one in which nothing was found.
std::string ControlSweep::Report() const
{
    std::ostringstream out;
    out << m_counts.windows << " windows reached, " << m_counts.pages << " pages and dialogs shown, "
        << m_counts.sweptPages << " swept, " << m_counts.controls << " controls, " << m_counts.reflexes << " reflexes, "
        << m_counts.reopened << " dialogs ended with OK and opened again; mnemonics checked on "
        << m_counts.keyboardPages << " pages and dialogs, " << m_counts.greyedMnemonics << " greyed mnemonics pressed, "
        << m_counts.cancelsAsked << " wizards and dialogs asked on Cancel; " << m_findings.size()
        << " findings\nreached:";
    // The number is how often Handle met the window, so one that was opened again after OK counts
    // twice.
    for (const auto& [name, count] : m_reached)
        out << " " << name << " x" << count;
    out << "\n";
    for (const Finding& f : m_findings)
        out << "  " << f.window << " :: " << f.control << " :: " << f.reflex << " :: " << f.what << "\n";
    return out.str();
}

}  // namespace Zel::Sweep
