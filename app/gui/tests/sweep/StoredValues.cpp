#include "app/gui/tests/sweep/StoredValues.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

#include "app/gui/tests/ProgramWalk.h"
#include "app/gui/tests/sweep/ControlSweep.h"
#include "controls/common/IpAddressEdit.h"
#include "controls/common/MaskedLineEdit.h"
#include "controls/common/Mnemonics.h"
#include "views/core/tests/ViewsFixture.h"

namespace Zel::Sweep {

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

std::string StdOf(const QString& text)
{
    return text.toStdString();
}

namespace {

// The grid that holds the field, with its row and column; no grid: null.
std::tuple<QGridLayout*, int, int> GridCell(QWidget* edit)
{
    for (QGridLayout* grid : edit->window()->findChildren<QGridLayout*>())
        if (const int index = grid->indexOf(edit); index >= 0) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(index, &row, &column, &rows, &columns);
            return {grid, row, column + columns - 1};
        }
    return {nullptr, 0, 0};
}

}  // namespace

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
            if (field && label && qobject_cast<QLabel*>(label->widget()) &&
                (field->widget() == edit || (field->layout() && field->layout()->indexOf(edit) >= 0)))
                return Zel::Controls::StripMnemonic(static_cast<QLabel*>(label->widget())->text()).remove(':').trimmed();
        }
    // A grid's row: the label before the field.
    if (const auto [grid, row, column] = GridCell(edit); grid && column > 0)
        if (QLayoutItem* before = grid->itemAtPosition(row, column - 1))
            if (auto* label = qobject_cast<QLabel*>(before->widget()))
                return Zel::Controls::StripMnemonic(label->text()).remove(':').trimmed();
    return edit->objectName();
}

bool Names(const std::string& message, const QString& label)
{
    const QString said = QString::fromStdString(message);
    if (said.contains(label, Qt::CaseInsensitive))
        return true;
    int words = 0, named = 0;
    for (const QString& word : label.split(QRegularExpression(R"(\W+)"), Qt::SkipEmptyParts))
        if (word.size() >= 3) {
            ++words;
            named += said.contains(QRegularExpression("\\b" + QRegularExpression::escape(word) + "\\b",
                                                      QRegularExpression::CaseInsensitiveOption));
        }
    return words > 0 && named >= std::min(words, 3);
}

QString PageName(const QWidget* page)
{
    return page->objectName().isEmpty() ? QString(page->metaObject()->className()) : page->objectName();
}

double Tolerance(const TypedValue& v)
{
    return std::max(0.5 * std::pow(10.0, -v.decimals), std::abs(v.typed.toDouble()) * 1.2e-7) + 1e-9;
}

namespace {

// An angle as the geographic fields write it: degrees;minutes;seconds and the hemisphere.
const QRegularExpression& AngleLayout()
{
    static const QRegularExpression angle(R"((\d+);(\d+);(\d+(?:\.(\d+))?)\s*([NSEW]))");
    return angle;
}

// Whether `text` holds the typed value (with `unit` after it when that is not empty).
bool HoldsIn(const std::string& text, const TypedValue& v, int& fitted, const QString& unit)
{
    const QString all = QString::fromStdString(text);
    if (const auto typedAngle = AngleLayout().match(v.typed); typedAngle.hasMatch()) {
        // The same angle, its seconds to the decimals printed.
        const auto decimals = static_cast<int>(typedAngle.captured(4).size());
        for (auto it = AngleLayout().globalMatch(all); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const auto printed = static_cast<int>(m.captured(4).size());
            const double difference = std::abs(m.captured(3).toDouble() - typedAngle.captured(3).toDouble());
            if (m.captured(1).toInt() == typedAngle.captured(1).toInt() &&
                m.captured(2).toInt() == typedAngle.captured(2).toInt() && m.captured(5) == typedAngle.captured(5) &&
                difference <= 0.5 * std::pow(10.0, -std::min(printed, decimals)) + 1e-9) {
                fitted += printed < decimals;
                return true;
            }
        }
        return false;
    }
    if (v.decimals < 0)
        return text.find(v.typed.toStdString()) != std::string::npos;
    const double typed = v.typed.toDouble();
    static const QRegularExpression number(R"([-+]?\d+(?:\.(\d+))?)");
    for (auto it = number.globalMatch(all); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The degree as a page writes it ("deg") or the pane ("\u00b0").
        const QString after = all.mid(m.capturedEnd(), unit.size() + 2).trimmed();
        if (!unit.isEmpty() && !after.startsWith(unit) && !(unit == "deg" && after.startsWith(QChar(0x00b0))))
            continue;
        const auto printed = static_cast<int>(m.captured(1).size());
        const double difference = std::abs(m.captured(0).toDouble() - typed);
        if (difference <= Tolerance(v))
            return true;
        // A wide number the report fits to its column may keep no decimal at all.
        if ((printed > 0 || std::abs(typed) >= 1000.0) && printed < v.decimals && difference < std::pow(10.0, -printed)) {
            ++fitted;
            return true;
        }
    }
    return false;
}

}  // namespace

bool Holds(const std::string& text, const TypedValue& v, int& fitted)
{
    return HoldsIn(text, v, fitted, {});
}

bool HoldsWithUnit(const std::string& text, const TypedValue& v)
{
    int fitted = 0;
    return HoldsIn(text, v, fitted, v.unit);
}

bool ShowsAgain(const QString& shown, const TypedValue& v)
{
    if (v.decimals < 0)
        return shown.trimmed() == v.typed;
    bool ok = false;
    const double n = shown.trimmed().toDouble(&ok);
    return ok && std::abs(n - v.typed.toDouble()) <= Tolerance(v);
}

QString UnitOf(QLineEdit* edit)
{
    for (QHBoxLayout* row : edit->window()->findChildren<QHBoxLayout*>())
        if (row->indexOf(edit) >= 0)
            for (int i = 0; i < row->count(); ++i)
                if (auto* label = qobject_cast<QLabel*>(row->itemAt(i)->widget()); label && label->isVisibleTo(edit->window()))
                    return label->text().trimmed();
    // A grid's row: the label after the field.
    if (const auto [grid, row, column] = GridCell(edit); grid)
        if (QLayoutItem* after = grid->itemAtPosition(row, column + 1))
            if (auto* label = qobject_cast<QLabel*>(after->widget()))
                return label->text().trimmed();
    return {};
}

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

void StoredValues::Begin(const std::string& item)
{
    m_item = item;
    m_done.clear();
    m_mark = m_prompt.Count();
}

void StoredValues::TypeInto(QWidget& page, const QString& as)
{
    using Zel::TestWalk::Type;
    m_mark = m_prompt.Count();
    // A window opened again may take the place of one gone: the name tells them apart.
    const QString pageName = as.isEmpty() ? PageName(&page) : as;
    if (!m_done.insert({&page, pageName}).second)
        return;
    std::vector<TypedValue>& values = typed[m_item];
    pages.insert(pageName);
    static const QRegularExpression number(R"(^[-+]?\d+(?:\.(\d+))?$)");
    for (QLineEdit* e : FreeFields(&page)) {
        if (e->text() == QString::fromStdString(m_item) || skipped.count(e->objectName()))
            continue;  // the item's name finds it in the tree
        TypedValue v{pageName, e->objectName(), LabelOf(e), {}, e->text(), -1, e, UnitOf(e)};
        const auto m = number.match(v.before.trimmed());
        ++serial;
        const QString own = valueOf ? valueOf(*e, serial) : QString();
        if (!own.isEmpty()) {
            v.typed = own;
            if (const auto n = number.match(own); n.hasMatch())
                v.decimals = static_cast<int>(n.captured(1).size());
        } else if (m.hasMatch()) {
            v.decimals = static_cast<int>(m.captured(1).size());
            v.typed = QString::number(10 + serial + 0.123456, 'f', v.decimals);
        } else {
            v.typed = QStringLiteral("Sw%1q").arg(serial);
            // Text of a record in Windows-1252: a character it has no byte for is refused as typed.
            e->setFocus();
            e->selectAll();
            KeyOf(e, QChar(0x0141));
            ++foreignTried;
            if (e->text() != v.before)
                findings.push_back(m_item + ", " + StdOf(v.page) + ", " + StdOf(v.field) +
                                   ": takes \"\u0141\", which Windows-1252 cannot hold");
        }
        Type(e, v.typed);
        if (e->text() != v.typed && own.isEmpty()) {
            // A field of digits only: a number then.
            v.decimals = 0;
            v.typed = QString::number(10 + serial);
            Type(e, v.typed);
        }
        if (e->text() != v.typed) {
            ++notTaken;
            Type(e, v.before);
            continue;
        }
        values.push_back(v);
    }
}

bool StoredValues::Refused(QWidget& page)
{
    std::vector<TypedValue>& values = typed[m_item];
    const std::string said = m_prompt.Since(m_mark);
    m_mark = m_prompt.Count();
    QWidget* focus = QApplication::focusWidget();
    auto field = std::find_if(values.begin(), values.end(),
                              [&](const TypedValue& v) { return v.edit && v.label.size() > 2 && Names(said, v.label); });
    if (field == values.end())
        field = std::find_if(values.begin(), values.end(), [&](const TypedValue& v) { return v.edit && v.edit == focus; });
    if (said.empty())
        return false;  // Next greyed: nothing refused
    if (field == values.end()) {
        findings.push_back(m_item + ", page " + StdOf(PageName(&page)) + ": refused, naming no typed field: " + said);
        return false;
    }
    ++refused;
    if (!Names(said, field->label))
        findings.push_back(m_item + ", " + StdOf(field->page) + ", " + StdOf(field->field) + " (\"" +
                           StdOf(field->label) + "\") " + StdOf(field->typed) + ": refused without its name: " + said);
    Zel::TestWalk::Type(field->edit, field->before);
    values.erase(field);
    return true;
}

void StoredValues::CheckListed(const std::string& pane, const std::string& report)
{
    // An entry after its label: "Baud rate: 57600" in the pane, "Baud rate : 57600" in the report
    // (where two share a line: "Baud rate : 57600 Data bits : 7").
    const auto listedIn = [](const std::string& text, const PickedValue& v) {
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
            if (Holds(pane, v, fitted))
                ++inPane;
            else
                findings.push_back(where + ": not in the pane");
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
    for (const QString& name : lists) {
        auto* combo = page.findChild<QComboBox*>(name);
        if (!combo || !combo->isEnabled() || !combo->isVisibleTo(&page) || combo->count() < 2)
            continue;
        int index = combo->count() - 1;
        while (index > 0 && index == combo->currentIndex())
            --index;
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        Pick(m_item, {pageName, name, LabelOf(combo), combo->currentText(), combo->currentText(), combo});
    }
}

void StoredValues::Pick(const std::string& item, const PickedValue& value)
{
    std::vector<PickedValue>& values = picked[item];
    std::erase_if(values, [&](const PickedValue& v) { return v.page == value.page && v.field == value.field; });
    values.push_back(value);
    pages.insert(value.page);
}

void StoredValues::CheckShown(const std::string& item, QWidget& page, const QString& as)
{
    const QString pageName = as.isEmpty() ? PageName(&page) : as;
    const std::vector<TypedValue>& values = typed[item];
    std::set<std::pair<QString, QString>>& seen = m_seen[item];
    // A list's values show for its row: the first row chosen, as a user picks it.
    for (QAbstractItemView* view : page.findChildren<QAbstractItemView*>())
        if (const QModelIndex first = view->model() ? view->model()->index(0, 0) : QModelIndex();
            first.isValid() && view->isVisible() && view->isEnabled() && !qobject_cast<QComboBox*>(view->parentWidget()) &&
            view->selectionModel() && !view->selectionModel()->hasSelection())
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(first).center());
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
    for (QLineEdit* e : page.findChildren<QLineEdit*>())
        for (const TypedValue& v : values)
            if (v.page == pageName && v.field == e->objectName() && seen.insert({v.page, v.field}).second) {
                if (ShowsAgain(e->text(), v))
                    ++shownAgain;
                else
                    findings.push_back(item + ", " + StdOf(v.page) + ", " + StdOf(v.field) + " (\"" + StdOf(v.label) +
                                       "\") typed " + StdOf(v.typed) + ": opened again it shows " + StdOf(e->text()));
            }
}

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
    char lines[300];
    std::snprintf(lines, sizeof lines, "%d entries chosen from lists: %d chosen again when opened again, %d in the pane, %d in the report\n",
                  lists, chosenAgain, listedInPane, listedInReport);
    char line[600];
    std::snprintf(line, sizeof line,
                  "%s: %d fields of %zu pages and dialogs of %zu items typed and stored (%d refused and put back, %d "
                  "take no value of their layout); %d shown again when opened again, %d in the pane, %d in the report (%d "
                  "times with fewer decimals than typed)\n%d text fields refused a character outside Windows-1252\n",
                  unit.c_str(), fields, pages.size(), items, refused, notTaken, shownAgain, inPane, inReport, fitted,
                  foreignTried);
    return std::string(line) + (lists > 0 ? lines : "");
}

}  // namespace Zel::Sweep
