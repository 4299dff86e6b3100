/*
 * Types distinct values into the controls of Qt pages and dialogs, then checks that they come back
 * when a page is opened again and in the texts of a pane and a report. Begin sets the item,
 * TypeInto and PickInto record under it what they put into each page, and Refused mends or drops a
 * value the page turns down. CheckShown and then CheckAllShown compare reopened pages with those
 * records, while CheckListed searches the pane and the report. A mismatch becomes a line in the
 * findings and does not stop the run. Summary words the counters, and Faults sets aside the
 * findings listed as known. The free functions find labels and units, make up values and compare
 * numbers that were rounded, cut or converted on their way.
 */
#include "app/gui/tests/sweep/StoredValues.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>

#include "app/gui/tests/ProgramWalk.h"
#include "app/gui/tests/sweep/ControlSweep.h"
#include "controls/common/IpAddressEdit.h"
#include "controls/common/MaskedLineEdit.h"
#include "controls/common/Mnemonics.h"
#include "views/core/tests/ViewsFixture.h"

namespace Zel::Sweep {

// Sends the character as the text of a key press, with no real key code, so characters no keyboard
// layout offers can be tried too. The event is delivered before the call returns, so the caller
// can read the field's text at once.
void KeyOf(QWidget* field, QChar c)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(field, &press);
}

Zel::Views::ReportMetrics WideMetrics()
{
    Zel::Views::ReportMetrics m = viewstest::MonoMetrics(100000);
    m.pageWidth = 20000;
    return m;
}

std::string StdOf(const QString& text) { return text.toStdString(); }

namespace {

// The grid that holds the field, with its row and column; no grid: null.
std::tuple<QGridLayout*, int, int> GridCell(QWidget* edit)
{
    // The search covers the whole window, because the field's grid may be nested in other layouts.
    // indexOf finds only direct items of a grid, so a field inside a box layout within a cell is
    // not found here.
    for (QGridLayout* grid : edit->window()->findChildren<QGridLayout*>())
        if (const int index = grid->indexOf(edit); index >= 0) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(index, &row, &column, &rows, &columns);
            // The column returned is the last one the field spans, so that column + 1 is the next
            // cell: a field at column 1 spanning two columns gives 2, and UnitOf then looks in
            // column 3.
            return {grid, row, column + columns - 1};
        }
    return {nullptr, 0, 0};
}

}  // namespace

// Tries the surest link first: a label whose buddy is the field, then the field's row in a form,
// then the cell before it in a grid, and last the object name. Colons are removed because
// CheckListed puts its own colon between label and value, and because messages are searched for
// the bare label.
QString LabelOf(QWidget* edit)
{
    QWidget* page = edit->window();
    for (QLabel* label : page->findChildren<QLabel*>())
        if (label->buddy() == edit)
            return Zel::Controls::StripMnemonic(label->text()).remove(':').trimmed();
    // A form's row, the field alone or with its unit beside it.
    for (QFormLayout* form : page->findChildren<QFormLayout*>())
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
            QLayoutItem* label = form->itemAt(row, QFormLayout::LabelRole);
            // The label cell must hold a QLabel before the static_cast below may be used. The
            // field cell either is the control itself or holds a layout with the control directly
            // in it.
            if (field && label && qobject_cast<QLabel*>(label->widget()) &&
                (field->widget() == edit || (field->layout() && field->layout()->indexOf(edit) >= 0)))
                return Zel::Controls::StripMnemonic(static_cast<QLabel*>(label->widget())->text())
                    .remove(':')
                    .trimmed();
        }
    // A grid's row: the label before the field.
    if (const auto [grid, row, column] = GridCell(edit); grid && column > 0)
        if (QLayoutItem* before = grid->itemAtPosition(row, column - 1))
            if (auto* label = qobject_cast<QLabel*>(before->widget()))
                return Zel::Controls::StripMnemonic(label->text()).remove(':').trimmed();
    return edit->objectName();
}

// Tells whether a message speaks of the label, either as a whole in any case or by its words. A
// message may rephrase a long label, so three of its words are enough, in any order.
bool Names(const std::string& message, const QString& label)
{
    const QString said = QString::fromStdString(message);
    if (said.contains(label, Qt::CaseInsensitive))
        return true;
    int words = 0, named = 0;
    // Words under three characters are ignored as too common to prove anything. "Baud rate" needs
    // both its words, while a label of five longer words needs any three of them. Word boundaries
    // keep "rate" from being found in "separate".
    for (const QString& word : label.split(QRegularExpression(R"(\W+)"), Qt::SkipEmptyParts))
        if (word.size() >= 3) {
            ++words;
            named += said.contains(QRegularExpression("\\b" + QRegularExpression::escape(word) + "\\b",
                                                      QRegularExpression::CaseInsensitiveOption));
        }
    // A label without a single word of three characters can only match as a whole, above; without
    // the first condition, zero of zero words would count as a match.
    return words > 0 && named >= std::min(words, 3);
}

// Pages without an object name go by their class name, so two unnamed pages of one class share a
// name unless the caller passes its own.
QString PageName(const QWidget* page)
{
    return page->objectName().isEmpty() ? QString(page->metaObject()->className()) : page->objectName();
}

// Allows half a unit of the last typed decimal or a relative error, whichever is larger. 12.12 may
// be off by 0.005, but for 500000.12 the relative part gives about 0.06 and takes over. Callers
// must deal with negative decimals, which mark a text, before asking.
double Tolerance(const TypedValue& v)
{
    return std::max(0.5 * std::pow(10.0, -v.decimals), std::abs(v.typed.toDouble()) * 1.2e-7) + 1e-9;
}

// Gives the metres in one unit of length, or 0 for a word that is no known length unit. Speeds
// lose their "/s" and give the same factor as the length, so a caller must itself keep "m" and
// "m/s" apart. The lookup is case-sensitive.
double MetresIn(QString unit)
{
    if (unit.endsWith("/s"))
        unit.chop(2);
    static const std::map<QString, double> kLengths = {{"m", 1.0},
                                                       {"Meters", 1.0},
                                                       {"Metres", 1.0},
                                                       {"ft", 0.3048},
                                                       {"Feet", 0.3048},
                                                       {"ftUS", 1200.0 / 3937.0},
                                                       {"US Survey Feet", 1200.0 / 3937.0}};
    const auto found = kLengths.find(unit.trimmed());
    return found == kLengths.end() ? 0.0 : found->second;
}

namespace {

// An angle as the geographic fields write it: degrees;minutes;seconds and the hemisphere.
const QRegularExpression& AngleLayout()
{
    // It is not anchored, since it also searches whole reports for angles. Group 4, the decimals
    // of the seconds, is optional, and its length tells how precisely an angle was written.
    static const QRegularExpression angle(R"((\d+);(\d+);(\d+(?:\.(\d+))?)\s*([NSEW]))");
    return angle;
}

// Whether `text` holds the typed value (with `unit` after it when that is not empty).
bool HoldsIn(const std::string& text, const TypedValue& v, int& fitted, const QString& unit)
{
    // Looks for the value by its kind: an angle part by part, a text literally, a number by
    // comparing it with the numbers in the text until one fits. `fitted` is raised only for a
    // match printed with fewer decimals than were typed, and is otherwise left as it was.
    const QString all = QString::fromStdString(text);
    if (const auto typedAngle = AngleLayout().match(v.typed); typedAngle.hasMatch()) {
        // The same angle, its seconds to the decimals printed.
        const auto decimals = static_cast<int>(typedAngle.captured(4).size());
        for (auto it = AngleLayout().globalMatch(all); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const auto printed = static_cast<int>(m.captured(4).size());
            const double difference = std::abs(m.captured(3).toDouble() - typedAngle.captured(3).toDouble());
            // Degrees, minutes and hemisphere must agree exactly; only the seconds may be rounded,
            // to the coarser of the two precisions. 45.123 typed and 45.1 printed differ by 0.023,
            // within the 0.05 that one decimal allows, and the match counts as fitted.
            if (m.captured(1).toInt() == typedAngle.captured(1).toInt() &&
                m.captured(2).toInt() == typedAngle.captured(2).toInt() && m.captured(5) == typedAngle.captured(5) &&
                difference <= 0.5 * std::pow(10.0, -std::min(printed, decimals)) + 1e-9) {
                fitted += printed < decimals;
                return true;
            }
        }
        return false;
    }
    // Negative decimals mark a text, which must appear exactly as typed, case included.
    if (v.decimals < 0)
        return text.find(v.typed.toStdString()) != std::string::npos;
    const double typed = v.typed.toDouble();
    // Zero when the field has no known length unit, which switches off the conversion below.
    const double labelled = MetresIn(v.unit);
    // A number and the word after it, which names its unit where it has one.
    static const QRegularExpression number(R"(([-+]?\d+(?:\.(\d+))?)(?=[ \t]*(\S*)))");
    for (auto it = number.globalMatch(all); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The degree as a page writes it ("deg") or the pane ("\u00b0").
        const QString after = all.mid(m.capturedEnd(1), unit.size() + 2).trimmed();
        if (!unit.isEmpty() && !after.startsWith(unit) && !(unit == "deg" && after.startsWith(QChar(0x00b0))))
            continue;
        const auto printed = static_cast<int>(m.captured(2).size());
        const double shown = m.captured(1).toDouble();
        const QString word = m.captured(3);
        // Taken only when both units are known lengths that differ. The limit is small enough to
        // separate the international foot from the US survey foot, which differ by about 6e-7
        // metres.
        if (const double in = MetresIn(word); labelled > 0 && in > 0 && std::abs(in - labelled) > 1e-12) {
            // A length in another length unit than the field's (or per second in another): converted.
            if (v.unit.endsWith("/s") != word.endsWith("/s"))
                continue;
            // 100 typed in ft and printed as "30.48 m" gives 100 * 0.3048 / 1 = 30.48, which fits.
            // The allowance follows the decimals printed, because the converted number has its own
            // precision.
            const double converted = typed * labelled / in;
            if (std::abs(shown - converted) <= 0.5 * std::pow(10.0, -printed) + std::abs(converted) * 1.2e-7 + 1e-9)
                return true;
            // A number in another unit must not be compared unconverted below, where it could
            // match by chance.
            continue;
        }
        // Cut to so many characters: the typed text begins with what is printed (its point, too, dropped).
        const bool cut = m.captured(1).size() >= 3 && v.typed.startsWith(m.captured(1));
        const double difference = std::abs(shown - typed);
        if (difference <= Tolerance(v))
            return true;
        // Rounded to its last printed decimal, or cut towards zero after it; a wide number the
        // report fits to its column may keep no decimal at all.
        const double step = std::pow(10.0, -printed);
        const bool fits = difference <= 0.5 * step + 1e-9 || (std::abs(shown) <= std::abs(typed) && difference < step);
        // A number without decimals is accepted only for a cut text or a value of 1000 or more. So
        // "1234" stands for 1234.57, being less than 1 below it, but a bare "12" elsewhere in the
        // report does not stand for 12.12.
        if ((printed > 0 || cut || std::abs(typed) >= 1000.0) && printed < v.decimals && fits) {
            ++fitted;
            return true;
        }
    }
    return false;
}

}  // namespace

// The empty unit lets a number count whatever follows it, apart from the conversion between length
// units.
bool Holds(const std::string& text, const TypedValue& v, int& fitted) { return HoldsIn(text, v, fitted, {}); }

bool HoldsWithUnit(const std::string& text, const TypedValue& v)
{
    // Counted into a local that is dropped, so checking a field's unit does not count its lost
    // decimals a second time.
    int fitted = 0;
    return HoldsIn(text, v, fitted, v.unit);
}

bool ShowsAgain(const QString& shown, const TypedValue& v)
{
    // An angle's degrees are padded to their width; any other text shows as typed.
    if (v.decimals < 0)
        return (AngleLayout().match(v.typed).hasMatch() ? shown.trimmed() : shown) == v.typed;
    bool ok = false;
    const double n = shown.trimmed().toDouble(&ok);
    return ok && std::abs(n - v.typed.toDouble()) <= Tolerance(v);
}

// Looks for a unit beside the field from the nearest place outwards, and last in the label's own
// brackets: "Depth (m) *" gives "m". Empty when none is found, and CheckListed then skips the
// check with the unit.
QString UnitOf(QWidget* edit, const QString& label)
{
    QWidget* window = edit->window();
    // The label right after the field in its row, else another label of the row.
    for (QBoxLayout* row : window->findChildren<QBoxLayout*>())
        if (const int at = row->indexOf(edit); at >= 0 && at + 1 < row->count())
            if (auto* unit = qobject_cast<QLabel*>(row->itemAt(at + 1)->widget()); unit && unit->isVisibleTo(window))
                return unit->text().trimmed();
    for (QHBoxLayout* row : window->findChildren<QHBoxLayout*>())
        if (row->indexOf(edit) >= 0)
            for (int i = 0; i < row->count(); ++i)
                if (auto* unit = qobject_cast<QLabel*>(row->itemAt(i)->widget()); unit && unit->isVisibleTo(window))
                    return unit->text().trimmed();
    // A grid's row: the label after the field.
    if (const auto [grid, row, column] = GridCell(edit); grid)
        if (QLayoutItem* after = grid->itemAtPosition(row, column + 1))
            if (auto* unit = qobject_cast<QLabel*>(after->widget()))
                return unit->text().trimmed();
    static const QRegularExpression bracketed(R"(\(([^()]+)\)\s*\*?$)");
    const QRegularExpressionMatch m = bracketed.match(label);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// Makes a value from the limits a refusal names, "between A and B" or "greater than A", with "and
// at most B" optional. Empty when the message gives no such limits or when they leave no room;
// callers then put the old value back.
QString InRange(const std::string& said, const TypedValue& v, int serial)
{
    static const QRegularExpression between(R"(between (-?\d+(?:\.\d+)?) and (-?\d+(?:\.\d+)?))");
    static const QRegularExpression above(R"(greater than (-?\d+(?:\.\d+)?)(?: and at most (-?\d+(?:\.\d+)?))?)");
    const QString text = QString::fromStdString(said);
    double low = 0, high = 0;
    if (const auto m = between.match(text); m.hasMatch()) {
        low = m.captured(1).toDouble();
        high = m.captured(2).toDouble();
    } else if (const auto g = above.match(text); g.hasMatch()) {
        low = g.captured(1).toDouble();
        // A message without an upper limit gets one 100 above the lower, just to have a span to
        // choose from.
        high = g.hasCaptured(2) ? g.captured(2).toDouble() : low + 100;
    } else {
        return {};
    }
    const int decimals = std::max(v.decimals, 0);
    const double step = std::pow(10.0, -decimals);
    // The clamp below needs its lower bound, one step above low, to lie under its upper one, one
    // step below high.
    if (high - low <= 2 * step)
        return {};
    // Spreads the serial numbers over the middle of the range, from 5 to 95 percent. As 101 is
    // prime, 101 serial numbers in a row give different fractions. Between 1 and 10 with serial 1,
    // the fraction is 0.38 and `at` is 4.42, which gives "4" without decimals.
    const double at = low + (high - low) * (0.05 + 0.9 * ((serial * 37) % 101) / 101.0);
    // Kept one step inside both limits, so it does not matter whether the page counts the limits
    // themselves as allowed.
    const double value = std::clamp(std::round(at / step) * step, low + step, high - step);
    return QString::number(value, 'f', decimals);
}

// Takes the focus away so that a check made on leaving the field runs, and handles pending events
// so that its message is there when the caller counts the prompts. Does nothing for a null field
// or one without the focus.
void LeaveField(QLineEdit* edit)
{
    if (edit && edit->hasFocus()) {
        edit->clearFocus();
        QApplication::processEvents();
    }
}

// Clicks the first row of each list or table that has nothing selected, as fields may depend on a
// selected row. A real click is used so that handlers of clicks run as well as those of the
// selection. An existing selection is left alone, and so is a view whose parent is a combo box.
void SelectFirstRows(QWidget& page)
{
    for (QAbstractItemView* view : page.findChildren<QAbstractItemView*>())
        if (const QModelIndex first = view->model() ? view->model()->index(0, 0) : QModelIndex();
            first.isValid() && view->isVisible() && view->isEnabled() &&
            !qobject_cast<QComboBox*>(view->parentWidget()) && view->selectionModel() &&
            !view->selectionModel()->hasSelection())
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(first).center());
}

void TickWhatEnablesFields(QWidget& page)
{
    // Counts the fields that show on the page but are disabled; a field on a hidden part does not
    // count.
    const auto greyed = [&page] {
        int n = 0;
        for (QLineEdit* e : page.findChildren<QLineEdit*>())
            n += e->isVisibleTo(&page) && !e->isEnabled();
        return n;
    };
    // Tries each unticked box and keeps the tick only if it leaves fewer fields greyed: from 3 to
    // 2 it stays, while at 3 or more it is clicked off again. Boxes already ticked are not
    // touched.
    for (QCheckBox* box : page.findChildren<QCheckBox*>()) {
        if (box->isChecked() || !box->isEnabled() || !box->isVisibleTo(&page))
            continue;
        const int before = greyed();
        // Clicked near the left edge, where the indicator is. A check box stretched wide by its
        // layout does not react to a click in the empty space at its middle.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        if (box->isChecked() && greyed() >= before)
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    }
}

// Lists the line edits a user can type free text into. The inner edits of spin boxes, lists and
// address fields are left out, as are masked edits; FormattedFields picks out the kinds
// TypeFormatted fills, so no control is typed into twice.
std::vector<QLineEdit*> FreeFields(QWidget* page)
{
    std::vector<QLineEdit*> out;
    for (QLineEdit* e : page->findChildren<QLineEdit*>())
        if (!e->isReadOnly() && e->isEnabled() && e->isVisibleTo(page) && !qobject_cast<MaskedLineEdit*>(e) &&
            !qobject_cast<QComboBox*>(e->parentWidget()) && !qobject_cast<QAbstractSpinBox*>(e->parentWidget()) &&
            !qobject_cast<IpAddressEdit*>(e->parentWidget()))
            out.push_back(e);
    return out;
}

namespace {

// A coordinate of a masked edit's layout (" 52;27;45.000 N", "004;34;41.000E"): its groups.
const QRegularExpression& CoordinateGroups()
{
    // Group 1 keeps its leading blanks and group 5 the blank before the hemisphere, so that a new
    // coordinate can be put together in just the same widths. Unlike AngleLayout it must match the
    // whole text, and the decimals are required.
    static const QRegularExpression groups(R"(^(\s*\d+);(\d+);(\d+)\.(\d+)(\s*[NSEW])$)");
    return groups;
}

// `degrees` written in the width of the group `like`, padded as it is.
QString DegreesLike(const QString& like, int degrees)
{
    // A group with blanks in it is padded with blanks, any other with zeros: 7 becomes "  7" after
    // the pattern " 52" and "007" after "004".
    const QChar pad = like.trimmed().size() == like.size() ? QChar('0') : QChar(' ');
    return QString::number(degrees).rightJustified(like.size(), pad);
}

// A spin box's range and decimals; false for any other control.
bool SpinRange(QWidget* control, double& low, double& high, int& decimals)
{
    // Other kinds of spin box, such as one for dates, end in false, with the output arguments
    // unchanged.
    if (auto* i = qobject_cast<QSpinBox*>(control)) {
        low = i->minimum(), high = i->maximum(), decimals = 0;
        return true;
    }
    if (auto* d = qobject_cast<QDoubleSpinBox*>(control)) {
        low = d->minimum(), high = d->maximum(), decimals = d->decimals();
        return true;
    }
    return false;
}

// The part of such a control typed into first.
QLineEdit* FirstPart(QWidget* control)
{
    // The address field is asked for its part by index, since a search among its children would
    // not say which part comes first. The last line finds the edit inside a spin box and gives
    // null if there is none.
    if (auto* ip = qobject_cast<IpAddressEdit*>(control))
        return ip->part(0);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit;
    return control->findChild<QLineEdit*>();
}

// A value of the control's layout no other field has (`serial` tells them apart): a number
// inside a spin box's range, a date, a coordinate of its hemisphere, an address; `decimals` of
// a number, else -1.
QString DistinctValue(QWidget* control, int serial, int& decimals)
{
    decimals = -1;
    double low = 0, high = 0;
    // For other controls `decimals` keeps the -1 set above, which marks the value as a text.
    if (SpinRange(control, low, high, decimals)) {
        // A whole spin box takes its minimum and whole steps from it (an odd count, say).
        auto* whole = qobject_cast<QSpinBox*>(control);
        const double step = whole ? std::max(whole->singleStep(), 1) : std::pow(10.0, -decimals);
        // An offset from the minimum, not a value. For 0 to 100 in steps of 1, serial 1 gives
        // 37.97, rounded to 38 steps. Counting steps from the minimum keeps a box of odd numbers
        // at odd ones: from 1 in steps of 2 only 1, 3, 5 and so on come out.
        const double at = (high - low) * (0.05 + 0.9 * ((serial * 37) % 101) / 101.0);
        const double value = std::clamp(low + std::round(at / step) * step, low, high);
        return QString::number(value, 'f', decimals);
    }
    if (qobject_cast<IpAddressEdit*>(control))
        return QStringLiteral("10.%1.%2.%3")
            .arg(serial / 200 % 250 + 1)
            .arg(serial % 200 + 20)
            .arg(serial * 7 % 250 + 1);
    auto* masked = qobject_cast<MaskedLineEdit*>(control);
    // Days stop at 28, so the date exists in every month. Serial 5 gives 2005-06-06.
    if (masked && masked->engine().kind() == MaskKind::Date)
        return QStringLiteral("%1-%2-%3")
            .arg(2000 + serial % 60)
            .arg(serial % 12 + 1, 2, 10, QChar('0'))
            .arg(serial % 28 + 1, 2, 10, QChar('0'));
    if (masked && masked->engine().kind() == MaskKind::Time)
        return QStringLiteral("%1:%2").arg(serial % 24, 2, 10, QChar('0')).arg(serial * 7 % 60, 2, 10, QChar('0'));
    // The control's current text serves as the pattern; an empty edit or another layout gives no
    // value.
    const auto m = masked ? CoordinateGroups().match(masked->text()) : QRegularExpressionMatch();
    if (!m.hasMatch())
        return {};
    const bool latitude = m.captured(5).trimmed() == "N" || m.captured(5).trimmed() == "S";
    // Latitudes run from 10 to 79 and longitudes from 100 to 178, inside their limits of 90 and
    // 180 whatever the minutes add.
    const int degrees = latitude ? 10 + serial % 70 : 100 + serial % 79;
    QString seconds = QString::number(serial * 7 % 60).rightJustified(2, '0') + ".";
    // As many decimals as the pattern has, with digits from 1 to 9. Without zeros, a decimal lost
    // on the way cannot pass unnoticed. For the pattern "004;34;41.000E" serial 5 gives
    // "105;05;35.678E".
    for (int i = 0; i < m.captured(4).size(); ++i)
        seconds += QChar('1' + (serial + i) % 9);
    return DegreesLike(m.captured(1), degrees) + ";" + QString::number(serial * 13 % 60).rightJustified(2, '0') + ";" +
           seconds + m.captured(5);
}

}  // namespace

// Lists the controls DistinctValue can make a value for: whole and decimal spin boxes, masked
// dates, times and coordinates, and address fields. Disabled, hidden and read-only ones are left
// out.
std::vector<QWidget*> FormattedFields(QWidget* page)
{
    std::vector<QWidget*> out;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (!w->isEnabled() || !w->isVisibleTo(page))
            continue;
        // A list's cell editors belong to the list.
        bool inList = false;
        for (QWidget* up = w->parentWidget(); up && up != page && !inList; up = up->parentWidget())
            inList = qobject_cast<QAbstractItemView*>(up) != nullptr;
        if (inList)
            continue;
        double low = 0, high = 0;
        int decimals = 0;
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(w); spin && SpinRange(w, low, high, decimals)) {
            // A spin box with one possible value leaves nothing to type.
            if (!spin->isReadOnly() && high > low)
                out.push_back(w);
        } else if (auto* masked = qobject_cast<MaskedLineEdit*>(w)) {
            // A coordinate is known by its present text, so an edit whose text does not have that
            // layout is passed over.
            if (!masked->isReadOnly() &&
                (masked->engine().kind() == MaskKind::Date || masked->engine().kind() == MaskKind::Time ||
                 CoordinateGroups().match(masked->text()).hasMatch()))
                out.push_back(w);
        } else if (auto* ip = qobject_cast<IpAddressEdit*>(w); ip && !ip->isReadOnly()) {
            out.push_back(w);
        }
    }
    return out;
}

// Meant for controls from FormattedFields: whatever matches none of the other kinds is called a
// coordinate. The names are the keys under which Summary prints its counts.
std::string KindOf(QWidget* control)
{
    if (qobject_cast<QAbstractSpinBox*>(control))
        return "spin boxes";
    if (qobject_cast<IpAddressEdit*>(control))
        return "address fields";
    auto* masked = qobject_cast<MaskedLineEdit*>(control);
    if (masked && masked->engine().kind() == MaskKind::Date)
        return "masked dates";
    return masked && masked->engine().kind() == MaskKind::Time ? "masked times" : "masked coordinates";
}

QString ShownIn(QWidget* control)
{
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(control)) {
        // cleanText leaves out prefix and suffix, so that "5 m" reads as "5" and can be compared
        // as a number.
        if (auto* i = qobject_cast<QSpinBox*>(control))
            return i->cleanText();
        if (auto* d = qobject_cast<QDoubleSpinBox*>(control))
            return d->cleanText();
        return spin->text();
    }
    if (auto* ip = qobject_cast<IpAddressEdit*>(control)) {
        QStringList parts;
        for (int i = 0; i < 4; ++i)
            parts << ip->part(i)->text();
        return parts.join('.');
    }
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    return {};
}

// Replaces the control's content as a user would, key by key, and then leaves it, so that checks
// made while typing and on leaving both run. Does nothing if the control has no edit to type into.
void TypeOver(QWidget* control, const QString& text)
{
    QLineEdit* first = FirstPart(control);
    if (!first)
        return;
    // Keyboard focus needs an active window. The wait ends after a second at most, and typing goes
    // on even if the window did not become active.
    control->window()->activateWindow();
    (void)QTest::qWaitForWindowActive(control->window(), 1000);
    if (auto* ip = qobject_cast<IpAddressEdit*>(control)) {
        // Entered by a first click, the part is typed over; the dots move on.
        for (int i = 0; i < 4; ++i)
            ip->part(i)->clear();
        QTest::mouseClick(first, Qt::LeftButton);
        Zel::TestWalk::Type(first, text, false);
    } else {
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(control)) {
            spin->setFocus(Qt::MouseFocusReason);
            spin->selectAll();
        } else {
            first->setFocus(Qt::MouseFocusReason);
            first->selectAll();
        }
        Zel::TestWalk::Type(control, text, false);
    }
    // The focus may have moved to an inner part, such as the last part of an address, so anything
    // inside the control is cleared too. A focus elsewhere is left alone.
    if (QWidget* focus = QApplication::focusWidget(); focus && (focus == control || control->isAncestorOf(focus))) {
        focus->clearFocus();
        QApplication::processEvents();
    }
}

// Makes a value of the right layout that lies outside the control's limits, or an empty text for a
// control of no known kind.
QString BeyondRange(QWidget* control)
{
    double low = 0, high = 0;
    int decimals = 0;
    // One above the maximum, so a box up to 100 gets "101"; when the maximum is 1e9 or more, one
    // below the minimum is used.
    if (SpinRange(control, low, high, decimals))
        return high < 1e9 ? QString::number(high + 1, 'f', decimals) : QString::number(low - 1, 'f', decimals);
    if (qobject_cast<IpAddressEdit*>(control))
        return QStringLiteral("300.1.2.3");
    auto* masked = qobject_cast<MaskedLineEdit*>(control);
    if (masked && masked->engine().kind() == MaskKind::Date)
        return QStringLiteral("2026-13-45");
    if (masked && masked->engine().kind() == MaskKind::Time)
        return QStringLiteral("25:61");
    if (const auto m = masked ? CoordinateGroups().match(masked->text()) : QRegularExpressionMatch(); m.hasMatch()) {
        const bool latitude = m.captured(5).trimmed() == "N" || m.captured(5).trimmed() == "S";
        // Only the degrees are replaced, by 95 or 195; minutes, seconds and hemisphere stay as
        // shown, so the degrees alone are out of range.
        QString rest = masked->text().mid(m.capturedEnd(1));
        return DegreesLike(m.captured(1), latitude ? 95 : 195) + rest;
    }
    return {};
}

// Gives every formatted control two rounds: first a value beyond its range, which must not pass,
// then a distinct valid one, which is recorded for the later checks. The first round must not come
// second, or it would overwrite the value to be stored.
void StoredValues::TypeFormatted(QWidget& page, const QString& pageName)
{
    std::vector<TypedValue>& values = typed[m_item];
    for (QWidget* control : FormattedFields(&page)) {
        if (skipped.count(control->objectName()) || m_untyped.count(control->objectName()))
            continue;
        // The text shown now is kept as `before` ahead of any typing, as both failures below go
        // back to it.
        TypedValue v{pageName, control->objectName(), LabelOf(control), {}, ShownIn(control), -1, FirstPart(control)};
        v.control = control;
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(control))
            v.unit = spin->property("suffix").toString().trimmed();
        if (v.unit.isEmpty())
            v.unit = UnitOf(control, v.label);
        ++serial;
        v.typed = DistinctValue(control, serial, v.decimals);
        const std::string where =
            m_item + ", " + StdOf(v.page) + ", " + StdOf(v.field) + " (\"" + StdOf(v.label) + "\")";
        // A value beyond the control's range is not taken: a spin box clamps it or refuses its
        // keys, an address part above 255 and a date or coordinate out of range are refused.
        const QString beyond = BeyondRange(control);
        // The count of prompts before typing is the mark from which Since reads, so `said` holds
        // only what this attempt brought up.
        std::size_t asked = m_prompt.Count();
        TypeOver(control, beyond);
        const QString took = ShownIn(control);
        const std::string said = m_prompt.Since(asked);
        double low = 0, high = 0;
        int decimals = 0;
        if (SpinRange(control, low, high, decimals)) {
            // The box may clamp 101 to 100 or drop a digit and show 10; either is fine as long as
            // the result is in range and is not the text that was typed.
            const double n = took.toDouble();
            if (n < low || n > high || took == beyond)
                findings.push_back(where + ": takes " + StdOf(beyond) + ", beyond its range");
        } else if (qobject_cast<IpAddressEdit*>(control)) {
            // Refused with a word naming the field (the part keeps it to be mended), or clamped.
            if (took.section('.', 0, 0).toInt() > 255 && said.empty())
                findings.push_back(where + ": takes " + StdOf(beyond) + " without a word");
            else if (!said.empty() && !Names(said, v.label))
                findings.push_back(where + ": " + StdOf(beyond) + " refused without its name: " + said);
        } else if (!said.empty() && !Names(said, v.label) && !QString::fromStdString(said).contains(took.trimmed())) {
            // A masked edit warns on leaving of a text that is no value of its kind, quoting it; a
            // value out of range (a latitude of 95) is the page's to refuse on Next, Finish or OK.
            findings.push_back(where + ": " + StdOf(beyond) +
                               " refused naming neither the field nor the text: " + said);
        }
        ++beyondTried;
        asked = m_prompt.Count();
        TypeOver(control, v.typed);
        // A value the control shows differently is listed as untaken, not as a finding, and is not
        // looked for in the pane or report.
        if (!ShowsAgain(ShownIn(control), v)) {
            ++notTaken;
            untaken.push_back(where + " shows " + StdOf(ShownIn(control)) + " for " + StdOf(v.typed));
            TypeOver(control, v.before);
            continue;
        }
        // The value is shown as typed, yet a prompt came up. As it was made to lie in range, this
        // is a finding.
        if (m_prompt.Count() > asked) {
            findings.push_back(where + ": " + StdOf(v.typed) + " refused: " + m_prompt.Since(asked));
            TypeOver(control, v.before);
            continue;
        }
        // Reached only by values shown and not refused, so these counts match the records added
        // here.
        ++formatted[KindOf(control)];
        values.push_back(v);
    }
}

// Starts a new item. The lists of pages done and fields retried belong to one item and are
// cleared, whereas records, findings and counters go on adding up over all items. `untyped` names
// fields to leave alone for this item only.
void StoredValues::Begin(const std::string& item, std::set<QString> untyped)
{
    m_item = item;
    m_untyped = std::move(untyped);
    m_done.clear();
    m_retried.clear();
    m_mark = m_prompt.Count();
}

void StoredValues::TypeInto(QWidget& page, const QString& as)
{
    using Zel::TestWalk::Type;
    // Set even when the page turns out to be done already, so that Refused, called next, reads
    // only messages that came after this visit.
    m_mark = m_prompt.Count();
    // A window opened again may take the place of one gone: the name tells them apart.
    const QString pageName = as.isEmpty() ? PageName(&page) : as;
    // The same window with the same name is filled once per item; going back to a page leaves its
    // values as they are.
    if (!m_done.insert({&page, pageName}).second)
        return;
    std::vector<TypedValue>& values = typed[m_item];
    pages.insert(pageName);
    // Both steps come before FreeFields, which passes over disabled fields: those enabled by a
    // selection or a tick would be missed otherwise.
    SelectFirstRows(page);
    TickWhatEnablesFields(page);
    static const QRegularExpression number(R"(^[-+]?\d+(?:\.(\d+))?$)");
    for (QLineEdit* e : FreeFields(&page)) {
        // The item's name finds it in the tree; the walk fills some fields itself.
        if (e->text() == QString::fromStdString(m_item) || skipped.count(e->objectName()) ||
            m_untyped.count(e->objectName()))
            continue;
        TypedValue v{pageName, e->objectName(), LabelOf(e), {}, e->text(), -1, e};
        v.unit = UnitOf(e, v.label);
        const auto m = number.match(v.before.trimmed());
        // Raised for each field, also for one whose value is not kept, so no two fields share a
        // number. TypeFormatted goes on counting from here.
        ++serial;
        // A value supplied by the caller comes first. It is not replaced by the fallbacks below if
        // the field does not take it.
        const QString own = valueOf ? valueOf(*e, serial) : QString();
        if (!own.isEmpty()) {
            v.typed = own;
            if (const auto n = number.match(own); n.hasMatch())
                v.decimals = static_cast<int>(n.captured(1).size());
        } else if (m.hasMatch()) {
            v.decimals = static_cast<int>(m.captured(1).size());
            // As many decimals as the field showed before: with "0.50" in it and serial 3 the
            // value is 13.12. The fraction has digits other than zero, so lost decimals show up.
            v.typed = QString::number(10 + serial + 0.123456, 'f', v.decimals);
        } else {
            v.typed = QStringLiteral("Sw%1q").arg(serial);
            // Text of a record in Windows-1252: a character it has no byte for is refused as typed.
            e->setFocus();
            // With all the text selected, an accepted character would replace it and a refused one
            // leaves it as it was, so comparing with `before` is enough.
            e->selectAll();
            KeyOf(e, QChar(0x0141));
            ++foreignTried;
            if (e->text() != v.before)
                findings.push_back(m_item + ", " + StdOf(v.page) + ", " + StdOf(v.field) +
                                   ": takes \"\u0141\", which Windows-1252 cannot hold");
        }
        Type(e, v.typed);
        // The first text may not fit the field, so simpler ones follow. With serial 3 they are
        // "Sw3q", then "13", then "10011", which is 16 + 3 in binary.
        if (e->text() != v.typed && own.isEmpty()) {
            // A field of digits only: a number then.
            v.decimals = 0;
            v.typed = QString::number(10 + serial);
            Type(e, v.typed);
        }
        if (e->text() != v.typed && own.isEmpty()) {
            // A mask of ones and zeros: the serial number in binary, as a text.
            v.decimals = -1;
            v.typed = QString::number(16 + serial, 2);
            Type(e, v.typed);
        }
        if (e->text() != v.typed) {
            ++notTaken;
            untaken.push_back(m_item + ", " + StdOf(v.page) + ", " + StdOf(v.field) + " (\"" + StdOf(v.label) +
                              "\") shows " + StdOf(e->text()) + " for " + StdOf(v.typed));
            Type(e, v.before);
            continue;
        }
        // A page that checks a field as it is left: a refusal must name it; a value inside the
        // range it names is typed instead, else the old value is put back.
        const std::size_t asked = m_prompt.Count();
        LeaveField(e);
        if (m_prompt.Count() > asked) {
            const std::string said = m_prompt.Since(asked);
            ++refused;
            const std::string where =
                m_item + ", " + StdOf(v.page) + ", " + StdOf(v.field) + " (\"" + StdOf(v.label) + "\")";
            if (!Names(said, v.label))
                findings.push_back(where + " " + StdOf(v.typed) + ": refused on leaving it without its name: " + said);
            // The new value is left in the same way, since the page checks it anew. It is recorded
            // only if no further prompt comes; when the old value was put back, there is nothing
            // to look for later.
            const QString inside = InRange(said, v, serial);
            const std::size_t again = m_prompt.Count();
            Type(e, inside.isEmpty() ? v.before : inside);
            LeaveField(e);
            if (m_prompt.Count() > again)
                findings.push_back(where + ": " + StdOf(e->text()) + " refused too: " + m_prompt.Since(again));
            if (inside.isEmpty() || m_prompt.Count() > again)
                continue;
            v.typed = inside;
        }
        values.push_back(v);
    }
    TypeFormatted(page, pageName);
    // Prompts brought up by the typing itself have been dealt with, so Refused must not read them
    // as the page's answer to Next or OK.
    m_mark = m_prompt.Count();
}

// Called after the page was asked to go on and did not. True means a field was changed and the
// step can be tried again; false means there was no message, or none that leads to a typed field.
bool StoredValues::Refused(QWidget& page)
{
    std::vector<TypedValue>& values = typed[m_item];
    const std::string said = m_prompt.Since(m_mark);
    m_mark = m_prompt.Count();
    QWidget* focus = QApplication::focusWidget();
    // The message is searched for the labels of typed fields first, and only then is the focused
    // field taken. Labels of one or two characters are passed over, because Names accepts a label
    // found anywhere in the message, even inside a word.
    auto field = std::find_if(values.begin(), values.end(), [&](const TypedValue& v) {
        return v.edit && v.label.size() > 2 && Names(said, v.label);
    });
    if (field == values.end())
        field =
            std::find_if(values.begin(), values.end(), [&](const TypedValue& v) { return v.edit && v.edit == focus; });
    if (said.empty())
        return false;  // Next greyed: nothing refused
    if (field == values.end()) {
        findings.push_back(m_item + ", page " + StdOf(PageName(&page)) + ": refused, naming no typed field: " + said);
        return false;
    }
    ++refused;
    // Only a field found by its focus or with a very short label can get here unnamed.
    if (!Names(said, field->label))
        findings.push_back(m_item + ", " + StdOf(field->page) + ", " + StdOf(field->field) + " (\"" +
                           StdOf(field->label) + "\") " + StdOf(field->typed) + ": refused without its name: " + said);
    // Once a value inside the range the refusal names, else the old value back.
    if (const QString inside = InRange(said, *field, serial);
        !inside.isEmpty() && m_retried.insert(field->edit).second) {
        Zel::TestWalk::Type(field->edit, inside);
        field->typed = inside;
        return true;
    }
    Zel::TestWalk::Type(field->edit, field->before);
    // The value is no longer on the page, so its record goes too; otherwise CheckListed would
    // report it missing. `field` is invalid after this.
    values.erase(field);
    return true;
}

// Looks for every recorded choice and value of all items in the two texts. It adds to the
// counters, so it is to be called once, after the last item; a second call would count everything
// again.
void StoredValues::CheckListed(const std::string& pane, const std::string& report)
{
    // An entry after its label: "Baud rate: 57600" in the pane, "Baud rate : 57600" in the report
    // (where two share a line: "Baud rate : 57600 Data bits : 7").
    const auto listedIn = [](const std::string& text, const PickedValue& v) {
        // Label and value are escaped, as they may hold brackets or dots. The blank or line end
        // required after the value keeps an entry "7" from being found in "Data bits : 75".
        const QRegularExpression row("(^|\\s)" + QRegularExpression::escape(v.label) + "\\s*:\\s+" +
                                         QRegularExpression::escape(v.listed) + "(\\s|$)",
                                     QRegularExpression::CaseInsensitiveOption);
        return row.match(QString::fromStdString(text)).hasMatch();
    };
    for (const auto& [item, values] : picked)
        for (const PickedValue& v : values) {
            ++lists;
            const std::string where = item + ", " + StdOf(v.page) + ", " + StdOf(v.field) + " (\"" + StdOf(v.label) +
                                      "\") chosen " + StdOf(v.listed);
            if (listedIn(pane, v))
                ++listedInPane;
            else
                findings.push_back(where + ": not in the pane");
            if (listedIn(report, v))
                ++listedInReport;
            else
                findings.push_back(where + ": not in the report");
        }
    for (const auto& [item, values] : typed)
        for (const TypedValue& v : values) {
            ++fields;
            const std::string where =
                item + ", " + StdOf(v.page) + ", " + StdOf(v.field) + " (\"" + StdOf(v.label) + "\") " + StdOf(v.typed);
            // `fitted` is raised here and again for the report, so one field can add two to it.
            if (Holds(pane, v, fitted))
                ++inPane;
            else
                findings.push_back(where + ": not in the pane");
            // Only numbers with a unit, and only when the caller has asked for units in the pane.
            // A value missing from the pane altogether gets both findings.
            if (unitsInPane && v.decimals >= 0 && !v.unit.isEmpty() && !HoldsWithUnit(pane, v))
                findings.push_back(where + ": not in the pane with its unit " + StdOf(v.unit));
            if (Holds(report, v, fitted))
                ++inReport;
            else
                findings.push_back(where + ": not in the report");
        }
}

void StoredValues::PickInto(QWidget& page, const QStringList& lists, const QString& as)
{
    const QString pageName = as.isEmpty() ? PageName(&page) : as;
    // Missing, disabled or hidden lists are skipped without a finding, and so are those with fewer
    // than two entries, where no other choice exists.
    for (const QString& name : lists) {
        auto* combo = page.findChild<QComboBox*>(name);
        if (!combo || !combo->isEnabled() || !combo->isVisibleTo(&page) || combo->count() < 2)
            continue;
        // Takes the last entry that is not the current one: with three entries and the last one
        // chosen, index 1. At least two entries are present, so a different one is always found.
        int index = combo->count() - 1;
        while (index > 0 && index == combo->currentIndex())
            --index;
        combo->setCurrentIndex(index);
        // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so it is
        // sent by hand for the handlers that listen to it.
        emit combo->activated(index);
        // The text is read after the signal, so it is what the list shows once its handlers have
        // run.
        Pick(m_item, {pageName, name, LabelOf(combo), combo->currentText(), combo->currentText(), combo});
    }
}

// Keeps one choice per page and list: a later one replaces the earlier, since only the last can be
// found stored.
void StoredValues::Pick(const std::string& item, const PickedValue& value)
{
    std::vector<PickedValue>& values = picked[item];
    std::erase_if(values, [&](const PickedValue& v) { return v.page == value.page && v.field == value.field; });
    values.push_back(value);
    pages.insert(value.page);
}

// Compares a page opened again with what was recorded for it under the same page name, so `as`
// must be the name given when typing. Fields seen are noted in m_seen, which CheckAllShown reads
// afterwards.
void StoredValues::CheckShown(const std::string& item, QWidget& page, const QString& as)
{
    const QString pageName = as.isEmpty() ? PageName(&page) : as;
    const std::vector<TypedValue>& values = typed[item];
    std::set<std::pair<QString, QString>>& seen = m_seen[item];
    // Fields that show the values of a selected row have something to show only after this.
    SelectFirstRows(page);
    for (QComboBox* combo : page.findChildren<QComboBox*>())
        for (const PickedValue& v : picked[item])
            if (v.page == pageName && v.field == combo->objectName() && seen.insert({v.page, v.field}).second) {
                if (combo->currentText() == v.text)
                    ++chosenAgain;
                else
                    findings.push_back(item + ", " + StdOf(v.page) + ", " + StdOf(v.field) + " (\"" + StdOf(v.label) +
                                       "\") chosen " + StdOf(v.text) + ": opened again it shows " +
                                       StdOf(combo->currentText()));
            }
    // A masked edit is a line edit of its own name; a spin box and an address field show their
    // value in parts named by Qt or by the field.
    std::vector<QWidget*> shown;
    for (QWidget* w : page.findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<IpAddressEdit*>(w))
            shown.push_back(w);
    for (QWidget* e : shown)
        for (const TypedValue& v : values)
            if (v.page == pageName && v.field == e->objectName() && seen.insert({v.page, v.field}).second) {
                if (ShowsAgain(ShownIn(e), v))
                    ++shownAgain;
                else
                    findings.push_back(item + ", " + StdOf(v.page) + ", " + StdOf(v.field) + " (\"" + StdOf(v.label) +
                                       "\") typed " + StdOf(v.typed) + ": opened again it shows " + StdOf(ShownIn(e)));
            }
}

// Reports what CheckShown never came across. Run it after all pages of the item have been opened
// again, or fields still to come are reported as not reached.
void StoredValues::CheckAllShown(const std::string& item)
{
    const std::set<std::pair<QString, QString>>& seen = m_seen[item];
    for (const TypedValue& v : typed[item])
        if (!seen.count({v.page, v.field}))
            findings.push_back(item + ", " + StdOf(v.page) + ", " + StdOf(v.field) + ": not reached when opened again");
    for (const PickedValue& v : picked[item])
        if (!seen.count({v.page, v.field}))
            findings.push_back(item + ", " + StdOf(v.page) + ", " + StdOf(v.field) + ": not reached when opened again");
}

std::string StoredValues::Summary(const std::string& unit, std::size_t items) const
{
    // The two buffers are fixed and snprintf cuts what does not fit. Texts without a bound, such
    // as page names and untaken fields, are therefore added as strings below.
    char lines[300];
    std::snprintf(lines, sizeof lines,
                  "%d entries chosen from lists: %d chosen again when opened again, %d in the pane, %d in the report\n",
                  lists, chosenAgain, listedInPane, listedInReport);
    char line[700];
    std::snprintf(
        line, sizeof line,
        "%s: %d fields of %zu pages and dialogs of %zu items typed and stored (%d refused, then typed inside the "
        "range named or put back, %d take no value of their layout); %d shown again when opened again, %d in the "
        "pane, %d in the report (%d times with fewer decimals than typed)\n%d text fields refused a character "
        "outside Windows-1252\n",
        unit.c_str(), fields, pages.size(), items, refused, notTaken, shownAgain, inPane, inReport, fitted,
        foreignTried);
    // The line about lists is left out when CheckListed met no choice.
    std::string out = std::string(line) + (lists > 0 ? lines : "");
    if (!formatted.empty()) {
        out += "typed and stored beside the free fields (" + std::to_string(beyondTried) +
               " given a value beyond their range first):";
        for (const auto& [kind, count] : formatted)
            out += " " + std::to_string(count) + " " + kind;
        out += "\n";
    }
    out += "pages and dialogs typed:";
    for (const QString& page : pages)
        out += " " + StdOf(page);
    out += "\n";
    for (const std::string& field : untaken)
        out += "  takes no value of its layout: " + field + "\n";
    return out;
}

// Returns the findings that match no known beginning, in their order, and prints the others with
// the reason given for them. Most findings begin with item, page and field, so a short key can
// cover a whole item and a longer one a single field.
std::vector<std::string> StoredValues::Faults(const std::vector<std::string>& found) const
{
    std::vector<std::string> faults;
    for (const std::string& f : found) {
        const auto stands =
            std::find_if(known.begin(), known.end(), [&](const auto& k) { return f.starts_with(k.first); });
        if (stands == known.end())
            faults.push_back(f);
        else
            std::printf("  known: %s (%s)\n", f.c_str(), stands->second.c_str());
    }
    return faults;
}

}  // namespace Zel::Sweep
