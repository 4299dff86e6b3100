#pragma once
// From "shown" to "stored": distinctive values typed into the free fields of the pages and
// dialogs that create items, and the checks that the saved and reopened template keeps them:
// in the pane, in the report and in the window opened again.
#include <QPointer>
#include <QString>

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "views/core/ReportWriter.h"

class QComboBox;
class QLineEdit;
class QWidget;

namespace Zel::Sweep {

class SweepPrompt;

// A distinctive value typed into one field of a wizard page or dialog.
struct TypedValue {
    QString page, field, label, typed, before;
    int decimals = -1;  // of a number; -1: a text
    QPointer<QLineEdit> edit;
    QString unit = {};  // the unit the field is labelled with; empty: none
    // A spin box, a masked date or coordinate or an address field: the control itself (`edit` is
    // the part typed into first).
    QPointer<QWidget> control = {};
};

// An entry chosen from a list of a wizard page or dialog: its text, and the text the pane and
// the report show for it (a port's number, say).
struct PickedValue {
    QString page, field, label, text, listed;
    QPointer<QComboBox> combo;
};

// One character typed as a key of its own (QTest has no keys beyond Latin-1).
void KeyOf(QWidget* field, QChar c);
// A page width at which no report value is cut.
Zel::Views::ReportMetrics WideMetrics();
std::string StdOf(const QString& text);
// The label a field's form gives it, without its mnemonic and colon; else the field's name.
QString LabelOf(QWidget* edit);
// Whether a message names the field: its label, or most of the label's words.
bool Names(const std::string& message, const QString& label);
// A page by its object name, else its class.
QString PageName(const QWidget* page);
// Half a unit of the typed number's last decimal, or what a single-precision record keeps of it.
double Tolerance(const TypedValue& v);
// Metres in one of the length unit (or the length unit per second) a field or a row is
// labelled with, by abbreviation or name; 0 for any other unit.
double MetresIn(QString unit);
// Whether `text` holds the typed value: a number to its decimals, or to fewer decimals as a
// column of fixed width prints it (rounded, or cut to so many characters; `fitted` counts
// those), a text as typed. A length printed in another length unit than the field's must be the
// typed value converted into it.
bool Holds(const std::string& text, const TypedValue& v, int& fitted);
// Whether `text` holds the typed number followed by the unit shown beside its field.
bool HoldsWithUnit(const std::string& text, const TypedValue& v);
// Whether a field shows the typed value again (a number in any layout of the same value).
bool ShowsAgain(const QString& shown, const TypedValue& v);
// The unit a field is labelled with: a label beside it in its row, else the one in brackets at
// the end of its own label ("Maximum update rate (s)"); else empty.
QString UnitOf(QWidget* edit, const QString& label = {});
// A value of the field's layout inside the range a refusal names ("between -90 and 90",
// "greater than 0 and at most 90", "greater than 0"), different for each `serial`; empty when
// the refusal names no range.
QString InRange(const std::string& said, const TypedValue& v, int serial);
// Takes the focus away from a field as Tab does, so that a page that checks a field on leaving
// it checks it now.
void LeaveField(QLineEdit* edit);
// A list's values show for its row: the first row of each list without a selection chosen, as
// a user picks it.
void SelectFirstRows(QWidget& page);
// Ticks each box of the page that gives a greyed field to type in (and leaves the others as
// they are), as a user does who fills in what the page offers.
void TickWhatEnablesFields(QWidget& page);
// The free text fields of a page: enabled, shown, neither read-only nor part of a list, a spin
// box, an address or a masked date.
std::vector<QLineEdit*> FreeFields(QWidget* page);
// The spin boxes, masked dates, times and coordinates and address fields of a page a user can
// type in.
std::vector<QWidget*> FormattedFields(QWidget* page);
// What such a control shows: a spin box's number without its suffix, a masked edit's text, an
// address as "a.b.c.d".
QString ShownIn(QWidget* control);
// Such a control's kind as the figures count it ("spin boxes", "masked dates").
std::string KindOf(QWidget* control);
// Types `text` over such a control as a user does (an address as written, dots and all) and
// leaves it.
void TypeOver(QWidget* control, const QString& text);
// A value of such a control beyond what it takes: a number past its range, the 13th month of a
// date, a latitude of 95 degrees (a longitude of 195), an address part of 300.
QString BeyondRange(QWidget* control);

// The values typed for each item, by the item's name, and what the checks found.
class StoredValues {
public:
    explicit StoredValues(SweepPrompt& prompt) : m_prompt(prompt) {}

    // The item whose window the next pages belong to; `untyped`: its fields (by object name) the
    // walk fills itself.
    void Begin(const std::string& item, std::set<QString> untyped = {});
    // Types a value no other field has into every free field of `page` (once a page), its lists'
    // first rows chosen and the boxes that ungrey a field ticked first: a number of the field's
    // own layout where it shows one, else a text (after a character Windows-1252 cannot hold,
    // which must be refused as typed), else ones and zeros. Each field is left after typing; a
    // refusal then must name it, and a value inside the range it names is typed instead, else
    // the old value is put back.
    // `as` names the page in the checks (a dialog opened once for each entry of a list, say).
    void TypeInto(QWidget& page, const QString& as = {});
    // Next, Finish or OK refused: the field refused (the one the message names, else the one
    // with the focus) gets once a value inside the range the message names, else its old value
    // back; false when nothing typed was refused.
    bool Refused(QWidget& page);
    // Chooses in each list of `page` of that name that the user can reach an entry other than the
    // one it shows (the last such); `as` as for TypeInto.
    void PickInto(QWidget& page, const QStringList& lists, const QString& as = {});
    // An entry chosen elsewhere for the field of `item`, in place of what was chosen for it before.
    void Pick(const std::string& item, const PickedValue& value);
    // Each value typed is in `pane` and in `report`, each entry chosen after its label.
    void CheckListed(const std::string& pane, const std::string& report);
    // The fields of `page` of `item` opened again show what was typed (a list's first row chosen).
    void CheckShown(const std::string& item, QWidget& page, const QString& as = {});
    // The values of `item` whose field was not found when it was opened again.
    void CheckAllShown(const std::string& item);
    // The figures, for the survey unit `unit` and `items` items, the pages typed and the fields
    // that took no value of their layout.
    std::string Summary(const std::string& unit, std::size_t items) const;
    // The findings that fail: those of `known` are printed apart with their reason.
    std::vector<std::string> Faults(const std::vector<std::string>& found) const;

    // Fields (by object name) left as they are: another window types what they store.
    std::set<QString> skipped;
    // The pane must show each number with the unit shown beside its field.
    bool unitsInPane = false;
    // A field of a layout of its own (an angle, say): the value to type, given the field and
    // the serial number of the value; empty: the default rule.
    std::function<QString(QLineEdit&, int serial)> valueOf;
    // Findings that stand (by their start), each with the reason.
    std::vector<std::pair<std::string, std::string>> known;
    // Items (by name) whose wizard did not offer their type at their turn: not made, not checked.
    std::set<std::string> notMade;

    std::map<std::string, std::vector<TypedValue>> typed;    // by item
    std::map<std::string, std::vector<PickedValue>> picked;  // by item
    std::vector<std::string> findings;
    std::set<QString> pages;
    int serial = 0, refused = 0, notTaken = 0, foreignTried = 0;
    int fields = 0, inPane = 0, inReport = 0, shownAgain = 0, fitted = 0;
    int beyondTried = 0;  // spin boxes, masked edits and address fields given a value beyond their range
    std::map<std::string, int> formatted;  // such controls typed and kept, by kind
    int lists = 0, listedInPane = 0, listedInReport = 0, chosenAgain = 0;
    std::vector<std::string> untaken;  // fields that take no value of their layout

private:
    // TypeInto for the controls FormattedFields gives.
    void TypeFormatted(QWidget& page, const QString& pageName);

    SweepPrompt& m_prompt;
    std::string m_item;
    std::set<QString> m_untyped;
    std::set<std::pair<QWidget*, QString>> m_done;
    std::set<QLineEdit*> m_retried;  // fields given a value inside their range after a refusal
    std::size_t m_mark = 0;
    std::map<std::string, std::set<std::pair<QString, QString>>> m_seen;
};

}  // namespace Zel::Sweep
