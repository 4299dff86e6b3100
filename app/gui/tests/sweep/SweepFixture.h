#pragma once
// The fixture the sweeps of the real program share: the program on a new template with its
// geodesy and a vessel, the sweep's prompt and file choices, and the walk from "shown" to
// "stored": values typed into every free field of a wizard's pages or a dialog, then Finish,
// save and reopen, and each value looked for in the window opened again, the panes and the report.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTableWidget>
#include <QToolBar>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>

#include "app/gui/tests/ProgramWalk.h"
#include "app/gui/tests/sweep/ControlSweep.h"
#include "controls/common/IpAddressEdit.h"
#include "controls/common/MaskedLineEdit.h"
#include "controls/common/Mnemonics.h"
#include "controls/core/FileDialogRules.h"
#include "document/tests/ServicesFixture.h"
#include "views/core/PropertySheet.h"
#include "views/core/ReportWriter.h"
#include "views/core/TemplateReport.h"
#include "views/core/TreeCommands.h"
#include "views/core/tests/ViewsFixture.h"

namespace Zel::TestWalk {

using Zel::Sweep::ControlSweep;
using Zel::Sweep::SweepPrompt;

inline constexpr auto kSweepLimit = std::chrono::seconds(170);

// A driver catalogue of one gyro driver that talks OPC UA (its program one the catalogue finds).
inline constexpr const char* kOpcUaGyroDrivers = R"({"drivers": [
    {"id": 50778, "description": "Gyro over OPC UA", "executable": "DrvNmea.exe", "driver_type": "network",
     "winsocket_switch": "opc_ua", "endpoint": "opc.tcp://localhost:4840"}
]})";

// The windows each sweep must reach, by object name (else class), and how a user reaches them.
struct Reach {
    const char* window;
    const char* how;
};

// One character typed as a key of its own (QTest has no keys beyond Latin-1).
inline void KeyOf(QWidget* field, QChar c)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(field, &press);
}

// A page width at which no report value is cut.
inline Zel::Views::ReportMetrics WideMetrics()
{
    Zel::Views::ReportMetrics m = viewstest::MonoMetrics(100000);
    m.pageWidth = 20000;
    return m;
}

inline std::string StdOf(const QString& text)
{
    return text.toStdString();
}

// A distinctive value typed into one field of a wizard page.
struct TypedValue {
    QString page, field, label, typed, before;
    int decimals = -1;  // of a number; -1: a text
    QPointer<QLineEdit> edit;
    QString unit = {};  // the unit the field is labelled with; empty: none
};

// The unit a field is labelled with: the label beside it in its row, else the one in brackets
// at the end of its own label ("Maximum update rate (s)").
inline QString UnitOf(QLineEdit* edit, const QString& label)
{
    for (QBoxLayout* row : edit->window()->findChildren<QBoxLayout*>())
        if (const int at = row->indexOf(edit); at >= 0 && at + 1 < row->count())
            if (auto* unit = qobject_cast<QLabel*>(row->itemAt(at + 1)->widget()))
                return unit->text().trimmed();
    for (QGridLayout* grid : edit->window()->findChildren<QGridLayout*>())
        if (const int at = grid->indexOf(edit); at >= 0) {
            int r = 0, c = 0, rs = 0, cs = 0;
            grid->getItemPosition(at, &r, &c, &rs, &cs);
            if (QLayoutItem* next = grid->itemAtPosition(r, c + cs))
                if (auto* unit = qobject_cast<QLabel*>(next->widget()))
                    return unit->text().trimmed();
        }
    static const QRegularExpression bracketed(R"(\(([^()]+)\)\s*\*?$)");
    const QRegularExpressionMatch m = bracketed.match(label);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// The label a field's form gives it, without its mnemonic and colon; else the field's name.
inline QString LabelOf(QLineEdit* edit)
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
    return edit->objectName();
}

// Whether a message names the field: its label, or most of the label's words.
inline bool Names(const std::string& message, const QString& label)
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

// A page by its object name, else its class.
inline QString PageName(const QWidget* page)
{
    return page->objectName().isEmpty() ? QString(page->metaObject()->className()) : page->objectName();
}

// Half a unit of the typed number's last decimal, or what a single-precision record keeps of it.
inline double Tolerance(const TypedValue& v)
{
    return std::max(0.5 * std::pow(10.0, -v.decimals), std::abs(v.typed.toDouble()) * 1.2e-7) + 1e-9;
}

// Metres in one of the length unit (or the length unit per second) a field or a row is
// labelled with, by abbreviation or name; 0 for any other unit.
inline double MetresIn(QString unit)
{
    if (unit.endsWith("/s"))
        unit.chop(2);
    static const std::map<QString, double> kLengths = {
        {"m", 1.0},           {"Meters", 1.0},        {"Metres", 1.0}, {"ft", 0.3048}, {"Feet", 0.3048},
        {"ftUS", 1200.0 / 3937.0}, {"US Survey Feet", 1200.0 / 3937.0}};
    const auto found = kLengths.find(unit.trimmed());
    return found == kLengths.end() ? 0.0 : found->second;
}

// Whether `text` holds the typed value: a number to its decimals, or to fewer decimals as a
// column of fixed width prints it (rounded, or cut to so many characters; `fitted` counts those),
// a text as typed. A length printed in another length unit than the field's must be the typed
// value converted into it.
inline bool Holds(const std::string& text, const TypedValue& v, int& fitted)
{
    if (v.decimals < 0)
        return text.find(v.typed.toStdString()) != std::string::npos;
    const double typed = v.typed.toDouble();
    const double labelled = MetresIn(v.unit);
    // A number and the word after it, which names its unit where it has one.
    static const QRegularExpression number(R"(([-+]?\d+(?:\.(\d+))?)[ \t]*(\S*))");
    for (auto it = number.globalMatch(QString::fromStdString(text)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const auto printed = static_cast<int>(m.captured(2).size());
        const double shown = m.captured(1).toDouble();
        const double unit = MetresIn(m.captured(3));
        if (labelled > 0 && unit > 0 && std::abs(unit - labelled) > 1e-12) {
            // A length in another length unit than the field's (or per second in another): converted.
            if (v.unit.endsWith("/s") != m.captured(3).endsWith("/s"))
                continue;
            const double converted = typed * labelled / unit;
            if (std::abs(shown - converted) <= 0.5 * std::pow(10.0, -printed) + std::abs(converted) * 1.2e-7 + 1e-9)
                return true;
            continue;
        }
        // Cut to so many characters: the typed text begins with what is printed (its point, too, dropped).
        const bool cut = m.captured(1).size() >= 3 && v.typed.startsWith(m.captured(1));
        const double difference = std::abs(shown - typed);
        if (difference <= Tolerance(v))
            return true;
        // Rounded to its last printed decimal, or cut towards zero after it.
        const double step = std::pow(10.0, -printed);
        const bool fits = difference <= 0.5 * step + 1e-9 || (std::abs(shown) <= std::abs(typed) && difference < step);
        if ((printed > 0 || cut) && printed < v.decimals && fits) {
            ++fitted;
            return true;
        }
    }
    return false;
}

// Whether a field shows the typed value again (a number in any layout of the same value).
inline bool ShowsAgain(const QString& shown, const TypedValue& v)
{
    if (v.decimals < 0)
        return shown == v.typed;
    bool ok = false;
    const double n = shown.trimmed().toDouble(&ok);
    return ok && std::abs(n - v.typed.toDouble()) <= Tolerance(v);
}

// A value of the field's layout inside the range a refusal names ("between -90 and 90",
// "greater than 0 and at most 90", "greater than 0"), different for each `serial`; empty when
// the refusal names no range.
inline QString InRange(const std::string& said, const TypedValue& v, int serial)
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
        high = g.hasCaptured(2) ? g.captured(2).toDouble() : low + 100;
    } else {
        return {};
    }
    const int decimals = std::max(v.decimals, 0);
    const double step = std::pow(10.0, -decimals);
    if (high - low <= 2 * step)
        return {};
    const double at = low + (high - low) * (0.05 + 0.9 * ((serial * 37) % 101) / 101.0);
    const double value = std::clamp(std::round(at / step) * step, low + step, high - step);
    return QString::number(value, 'f', decimals);
}

// Takes the focus away from a field as Tab does, so that a page that checks a field on leaving
// it checks it now.
inline void LeaveField(QLineEdit* edit)
{
    if (edit && edit->hasFocus()) {
        edit->clearFocus();
        QApplication::processEvents();
    }
}

// A list's values show for its row: the first row of each list without a selection chosen, as
// a user picks it.
inline void SelectFirstRows(QWidget& page)
{
    for (QAbstractItemView* view : page.findChildren<QAbstractItemView*>())
        if (const QModelIndex first = view->model() ? view->model()->index(0, 0) : QModelIndex();
            first.isValid() && view->isVisible() && view->isEnabled() && !qobject_cast<QComboBox*>(view->parentWidget()) &&
            view->selectionModel() && !view->selectionModel()->hasSelection())
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(first).center());
}

// Ticks each box of the page that gives a greyed field to type in (and leaves the others as
// they are), as a user does who fills in what the page offers.
inline void TickWhatEnablesFields(QWidget& page)
{
    const auto greyed = [&page] {
        int n = 0;
        for (QLineEdit* e : page.findChildren<QLineEdit*>())
            n += e->isVisibleTo(&page) && !e->isEnabled();
        return n;
    };
    for (QCheckBox* box : page.findChildren<QCheckBox*>()) {
        if (box->isChecked() || !box->isEnabled() || !box->isVisibleTo(&page))
            continue;
        const int before = greyed();
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        if (box->isChecked() && greyed() >= before)
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    }
}

// The free text fields of a page: enabled, shown, neither read-only nor part of a list, a spin
// box, an address or a masked date.
inline std::vector<QLineEdit*> FreeFields(QWidget* page)
{
    std::vector<QLineEdit*> out;
    for (QLineEdit* e : page->findChildren<QLineEdit*>())
        if (!e->isReadOnly() && e->isEnabled() && e->isVisibleTo(page) && !qobject_cast<MaskedLineEdit*>(e) &&
            !qobject_cast<QComboBox*>(e->parentWidget()) && !qobject_cast<QAbstractSpinBox*>(e->parentWidget()) &&
            !qobject_cast<IpAddressEdit*>(e->parentWidget()))
            out.push_back(e);
    return out;
}

// Each walk creates one item of that name through its wizard or dialog, calling the hooks on
// each page (or the dialog): the first types, the second mends a refusal and says whether to go on.
using StoredHooks = std::pair<std::function<void(QWidget&)>, std::function<bool(QWidget&)>>;
struct StoredWalk {
    std::string name;
    std::function<void(const StoredHooks&)> create;
    QString dialog;  // the item's dialog by object name; empty: a wizard
    // Called on each page opened again once its fields were checked, with the check, for the
    // windows its lists lead to.
    std::function<void(QWidget&, const std::function<void(QWidget&)>&)> reopened = {};
    // Fields (by object name) the walk fills itself, left untyped.
    std::set<QString> untyped = {};
};

// The hooks of a wizard's pages, as AddSystem and AddVessel take them.
inline std::pair<std::function<void(SheetHarness&)>, std::function<bool(SheetHarness&)>> SheetHooks(
    const StoredHooks& hooks)
{
    return {[&hooks](SheetHarness& h) {
                if (h.page())
                    hooks.first(*h.page());
            },
            [&hooks](SheetHarness& h) { return h.page() && hooks.second(*h.page()); }};
}

class Sweep : public ProgramWalk {
protected:
    std::string ShotFolder() const override
    {
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '-');
        return "sweep/" + test;
    }

    // The program on a new template with its geodesy (a second datum with a typed shift), a
    // vessel and, with `systems`, the first hour's sensors on it; then the sweep's prompt, file
    // choices that cancel and no outside viewer or printer.
    void StartSetUp(Zel::App::TamsoraApp& app, bool systems = false, Zel::Doc::DocumentHost host = {})
    {
        ASSERT_TRUE(Start(app, "", std::move(host))) << Texts(prompt->Questions());
        app.Frame().resize(1280, 860);
        DefineGeodesy(app, true);
        ASSERT_FLOAT_EQ(AddVessel(app, "Hydro One", "42", "9.5"), 42.0f);
        for (const SensorStep& sensor : kSensors)
            if (systems)
                AddSystem(app, sensor);
        Zel::SetPrompt(sweepPrompt);
        files = std::make_shared<Zel::Sweep::SweepFileChooser>(TAMSORA_TEST_DATA_DIR);
        // The sound-velocity import asks for any file: a cast of depths and velocities.
        files->anyFile = std::string(TAMSORA_TEST_DATA_DIR) + "/svp/f01_depth_speed.txt";
        Zel::Controls::SetFileChooser(files);
        MainFrame& frame = app.Frame();
        frame.openExternal = [](const QUrl&) { return true; };
        frame.runPrintDialog = [](QPrinter&) { return false; };
        frame.runPrintPreview = [](QPrinter&) {};
        frame.runPageSetup = [](QPrinter&) {};
        sweep = std::make_unique<ControlSweep>(sweepPrompt, shots);
        // Nodes chosen lead to the names of their observations.
        sweep->goOnFrom = {"selectNodes", "defineObservations"};
    }

    // StartSetUp with the drivers of that catalogue (JSON) instead of the shipped ones.
    void StartWithDrivers(Zel::App::TamsoraApp& app, const std::string& drivers)
    {
        const fs::path catalogue = folder / "drivers.io.json";
        std::ofstream(catalogue) << drivers;
        Zel::Doc::DocumentHost host;
        host.driverCataloguePath = catalogue.string();
        StartSetUp(app, false, host);
    }

    // The command ids of the menus and toolbars, in menu order.
    static std::vector<int> Commands(MainFrame& frame)
    {
        std::vector<int> ids;
        std::set<int> seen;
        std::function<void(const QList<QAction*>&)> collect = [&](const QList<QAction*>& actions) {
            for (QAction* a : actions) {
                if (a->menu())
                    collect(a->menu()->actions());
                const QString name = a->objectName();
                if (name.startsWith("action") && seen.insert(name.mid(6).toInt()).second)
                    ids.push_back(name.mid(6).toInt());
            }
        };
        collect(frame.menuBar()->actions());
        for (QToolBar* bar : frame.findChildren<QToolBar*>())
            collect(bar->actions());
        return ids;
    }

    // The commands of the tree item's context menu, as it offers them.
    static std::vector<int> ContextCommands(MainFrame& frame)
    {
        std::vector<int> ids;
        QTimer::singleShot(50, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* a : menu->actions())
                    if (a->objectName().startsWith("context") && a->isEnabled())
                        ids.push_back(a->objectName().mid(7).toInt());
                menu->close();
            }
        });
        frame.Tree().ShowContextMenu(frame.Tree().mapToGlobal(QPoint(5, 5)));
        return ids;
    }

    // The entries of the "type" list of the wizard that `command` opens, by code and text.
    static std::vector<std::pair<int, QString>> WizardTypes(Zel::App::TamsoraApp& app, int command)
    {
        std::vector<std::pair<int, QString>> types;
        ScriptedSheetRun run([&](SheetHarness& h) {
            auto* type = h.control<QComboBox>("type");
            ASSERT_NE(type, nullptr);
            for (int i = 0; i < type->count(); ++i)
                if (type->itemData(i).isValid() && type->itemData(i).toInt() > 0)
                    types.emplace_back(type->itemData(i).toInt(), type->itemText(i));
            h.cancel();
        });
        app.Frame().RunCommand(command);
        EXPECT_TRUE(run.ran());
        return types;
    }

    // The template's survey unit changed to `unit` (unless it is in metres already).
    void UseSurveyUnit(Zel::App::TamsoraApp& app, const std::string& unit)
    {
        if (unit == "Metres")
            return;
        Zel::SetPrompt(prompt);
        ChooseSurveyUnit(app, QString::fromStdString(unit));
        ASSERT_FALSE(HasFatalFailure());
        Zel::SetPrompt(sweepPrompt);
        ASSERT_EQ(app.Document().units.GetUnitName(), unit);
    }

    // The wizard of `command` once for every entry of its "type" list (a system's also with a
    // network driver, which shows the IP address).
    void EveryType(Zel::App::TamsoraApp& app, int command, bool systems)
    {
        MainFrame& frame = app.Frame();
        const std::vector<std::pair<int, QString>> types = WizardTypes(app, command);
        ASSERT_GT(types.size(), systems ? 10u : 2u);
        for (const auto& [type, name] : types) {
            for (const bool network : {false, true}) {
                if (network && !systems)
                    continue;
                bool chosen = false;
                QString driverChosen;
                sweep->onSheet = [&](Zel::Controls::WizardSheet& sheet, const std::string& route) {
                    SheetHarness h(sheet);
                    if (!h.selectData("type", type))
                        return;
                    auto* drivers = h.control<QComboBox>("driver");
                    auto* ip = h.control<QWidget>("ipAddress");
                    // A driver with slots of its own where the first has none, so that the slots can be edited.
                    chosen = !network && drivers && Pick(drivers, "Tide Gauge (serial)");
                    for (int i = 0; drivers && i < std::min(drivers->count(), network ? 60 : 1) && !chosen; ++i) {
                        h.selectIndex("driver", i);
                        chosen = !network || (ip && ip->isVisibleTo(&sheet));
                    }
                    chosen = chosen || !systems;
                    if (!chosen)
                        return;
                    driverChosen = drivers ? drivers->currentText() : QString();
                    if (auto* field = h.control<QLineEdit>("name"))
                        Type(field, "Sweep");
                    sweep->beforeNext = [](SheetHarness& page) {
                        // What Next needs: a network port and address, a place on the vessel.
                        if (auto* port = Usable<QLineEdit>(page, "ipPort"); port && port->text().toInt() == 0)
                            Type(port, "5602");
                        if (auto* address = Usable<QWidget>(page, "ipAddress"))
                            if (auto* first = address->findChild<QLineEdit*>(); first && first->text().toInt() == 0)
                                Type(first, "192.168.1.50");
                        PlaceOn(page, "Hydro One");
                        // A vessel with a squat model, whose page follows.
                        if (auto* squat = Usable<QComboBox>(page, "squatMethod"); squat && squat->currentIndex() == 0)
                            page.selectIndex("squatMethod", 1);
                        // A gun array with guns and depth sensors, whose lists open their dialogs.
                        for (const char* count : {"gunCount", "sensorCount"})
                            if (auto* field = Usable<QLineEdit>(page, count); field && field->text().toInt() == 0)
                                Type(field, "2");
                        // A dredging status source, so that its translation can be edited.
                        if (auto* source = Usable<QComboBox>(page, "statusSource");
                            source && source->currentData().toInt() == 0)
                            for (int i = 0; i < source->count(); ++i)
                                if (source->itemData(i).toInt() != 0) {
                                    page.selectIndex("statusSource", i);
                                    break;
                                }
                        // A dredge head model with its size and name, so that the shape page after it is reached.
                        if (Usable<QTableWidget>(page, "cells"))
                            for (const auto& [field, value] :
                                 {std::pair{"width", "2"}, std::pair{"length", "3"}, std::pair{"description", "Head"}})
                                if (auto* edit = Usable<QLineEdit>(page, field);
                                    edit && (edit->text().isEmpty() || edit->text().toDouble() == 0))
                                    Type(edit, value);
                    };
                    sweep->afterPage = [&, type](Zel::Controls::WizardSheet& s) {
                        SheetHarness again(s);
                        auto* combo = again.control<QComboBox>("type");
                        auto* driver = again.control<QComboBox>("driver");
                        if (combo && combo->currentData().toInt() != type)
                            again.selectData("type", type);
                        if (driver && driver->currentText() != driverChosen)
                            Pick(driver, driverChosen);
                    };
                    std::string what = route + " type " + name.toStdString();
                    if (systems)
                        what += ", driver " + driverChosen.toStdString();
                    sweep->WalkSheet(sheet, what);
                    sweep->afterPage = nullptr;
                    sweep->beforeNext = nullptr;
                };
                sweep->Run(systems ? "New System" : "New Object", [&] { frame.RunCommand(command); });
                sweep->onSheet = nullptr;
                if (!network) {
                    EXPECT_TRUE(chosen) << "no driver for the system type " << name.toStdString();
                }
            }
        }
    }

    // Every window of the table was reached.
    template <std::size_t N>
    void ExpectReached(const Reach (&table)[N])
    {
        for (const Reach& r : table)
            EXPECT_TRUE(sweep->Reached().count(r.window)) << r.window << " was not reached (" << r.how << ")";
    }

    // Every dialog of the list asked on Cancel with an entry typed.
    template <std::size_t N>
    void ExpectAsked(const char* const (&dialogs)[N])
    {
        for (const char* dialog : dialogs)
            EXPECT_TRUE(sweep->AskedOnCancel().count(dialog)) << dialog << ": Cancel and Escape with an entry made did not ask";
    }

    void Finish(Zel::App::TamsoraApp& app)
    {
        const std::string report = sweep->Report();
        std::printf("%s%d file choices, %d answered with a fixture\n", report.c_str(), files->Requests(), files->Answered());
        std::fflush(stdout);
        EXPECT_TRUE(sweep->Findings().empty()) << report;
        Zel::SetPrompt(prompt);
        prompt->Push(Zel::IDNO);
        app.Frame().close();
    }

    // The walks run in turn, the template saved as `file` and opened again; then every value a
    // walk's pages took is looked for in the window opened again, the panes and the report.
    void StoreAndReopen(Zel::App::TamsoraApp& app, const std::vector<StoredWalk>& walks, const std::string& file)
    {
        CTamsoraDoc& doc = app.Document();
        const std::string unit = doc.units.GetUnitName();
        std::map<std::string, std::vector<TypedValue>> typed;  // by item
        std::vector<std::string> findings;
        int serial = 0, refused = 0, notTaken = 0, foreignTried = 0;
        std::vector<std::string> untaken;  // fields that take no value of their layout
        std::set<QString> pagesTyped;
        for (const StoredWalk& walk : walks) {
            const std::string& itemName = walk.name;
            std::vector<TypedValue>& values = typed[itemName];
            std::set<QWidget*> done;
            std::set<QLineEdit*> retried;  // fields given a value inside their range after a refusal
            std::size_t mark = sweepPrompt->Count();
            const auto onPage = [&](QWidget& page) {
                mark = sweepPrompt->Count();
                if (!done.insert(&page).second)
                    return;
                pagesTyped.insert(PageName(&page));
                SelectFirstRows(page);
                TickWhatEnablesFields(page);
                static const QRegularExpression number(R"(^[-+]?\d+(?:\.(\d+))?$)");
                for (QLineEdit* e : FreeFields(&page)) {
                    if (e->text() == QString::fromStdString(itemName) || walk.untyped.count(e->objectName()))
                        continue;  // the item's name finds it in the tree; the walk sets those itself
                    TypedValue v{PageName(&page), e->objectName(), LabelOf(e), {}, e->text(), -1, e};
                    v.unit = UnitOf(e, v.label);
                    const auto m = number.match(v.before.trimmed());
                    ++serial;
                    if (m.hasMatch()) {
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
                            findings.push_back(itemName + ", " + StdOf(v.page) + ", " + StdOf(v.field) +
                                               ": takes \"\u0141\", which Windows-1252 cannot hold");
                    }
                    Type(e, v.typed);
                    if (e->text() != v.typed) {
                        // A field of digits only: a number then.
                        v.decimals = 0;
                        v.typed = QString::number(10 + serial);
                        Type(e, v.typed);
                    }
                    if (e->text() != v.typed) {
                        // A mask of ones and zeros: the serial number in binary, as a text.
                        v.decimals = -1;
                        v.typed = QString::number(16 + serial, 2);
                        Type(e, v.typed);
                    }
                    if (e->text() != v.typed) {
                        ++notTaken;
                        untaken.push_back(itemName + ", " + StdOf(v.page) + ", " + StdOf(v.field) + " (\"" +
                                          StdOf(v.label) + "\") shows " + StdOf(e->text()) + " for " + StdOf(v.typed));
                        Type(e, v.before);
                        continue;
                    }
                    // A page that checks a field as it is left: a refusal must name it; a value inside the
                    // range it names is typed instead, else the old value is put back.
                    const std::size_t asked = sweepPrompt->Count();
                    LeaveField(e);
                    if (sweepPrompt->Count() > asked) {
                        const std::string said = sweepPrompt->Since(asked);
                        ++refused;
                        if (!Names(said, v.label))
                            findings.push_back(itemName + ", " + StdOf(v.page) + ", " + StdOf(v.field) + " (\"" +
                                               StdOf(v.label) + "\") " + StdOf(v.typed) +
                                               ": refused on leaving it without its name: " + said);
                        const QString inside = InRange(said, v, serial);
                        const std::size_t again = sweepPrompt->Count();
                        Type(e, inside.isEmpty() ? v.before : inside);
                        LeaveField(e);
                        if (sweepPrompt->Count() > again)
                            findings.push_back(itemName + ", " + StdOf(v.page) + ", " + StdOf(v.field) + " (\"" +
                                               StdOf(v.label) + "\"): " + StdOf(e->text()) +
                                               " refused too: " + sweepPrompt->Since(again));
                        if (inside.isEmpty() || sweepPrompt->Count() > again)
                            continue;
                        v.typed = inside;
                    }
                    values.push_back(v);
                }
                mark = sweepPrompt->Count();
            };
            const auto onRefused = [&](QWidget& page) {
                // The field refused: the one given the focus, else the one the message names.
                const std::string said = sweepPrompt->Since(mark);
                mark = sweepPrompt->Count();
                QWidget* focus = QApplication::focusWidget();
                auto field = std::find_if(values.begin(), values.end(),
                                          [&](const TypedValue& v) { return v.edit && v.label.size() > 2 && Names(said, v.label); });
                if (field == values.end())
                    field = std::find_if(values.begin(), values.end(), [&](const TypedValue& v) { return v.edit == focus; });
                if (said.empty())
                    return false;  // Next greyed: nothing refused
                if (field == values.end()) {
                    if (!said.empty())
                        findings.push_back(itemName + ", page " + StdOf(PageName(&page)) +
                                           ": refused, naming no typed field: " + said);
                    return false;
                }
                ++refused;
                if (!Names(said, field->label))
                    findings.push_back(itemName + ", " + StdOf(field->page) + ", " + StdOf(field->field) + " (\"" +
                                       StdOf(field->label) + "\") " + StdOf(field->typed) + ": refused without its name: " + said);
                // Once a value inside the range the refusal names, else the old value back.
                if (const QString inside = InRange(said, *field, serial); !inside.isEmpty() && retried.insert(field->edit).second) {
                    Type(field->edit, inside);
                    field->typed = inside;
                    return true;
                }
                Type(field->edit, field->before);
                values.erase(field);
                return true;
            };
            const std::size_t asked = sweepPrompt->Count();
            walk.create({onPage, onRefused});
            ASSERT_FALSE(HasFatalFailure());
            if (storedNotMade.count(itemName))
                continue;
            EXPECT_NE(Find(app, QString::fromStdString(itemName)), nullptr) << sweepPrompt->Since(asked);
        }
        const std::string path = (fs::path(folder.Path()) / file).string();
        ASSERT_TRUE(doc.OnSaveDocument(path));
        ASSERT_TRUE(doc.OnOpenDocument(path));
        const std::string report = Zel::Views::ReportText(Zel::Views::BuildTemplateReport(doc, WideMetrics()));
        int fields = 0, inPane = 0, inReport = 0, shownAgain = 0, fitted = 0;
        // The panes of every item: a system's observations have items of their own.
        std::string pane;
        for (QTreeWidgetItemIterator it(&app.Frame().Tree()); *it; ++it) {
            app.Frame().Tree().setCurrentItem(*it);
            for (const auto& row : app.Frame().Properties().Sheet().rows)
                pane += row.label + " " + row.value + " " + row.extra + "\n";
        }
        for (const StoredWalk& walk : walks) {
            const std::string& system = walk.name;
            if (storedNotMade.count(system))
                continue;
            const std::vector<TypedValue>& values = typed[system];
            for (const TypedValue& v : values) {
                ++fields;
                const std::string where = system + ", " + StdOf(v.page) + ", " + StdOf(v.field) + " (\"" + StdOf(v.label) + "\") " + StdOf(v.typed);
                if (Holds(pane, v, fitted))
                    ++inPane;
                else
                    findings.push_back(where + ": not in the pane");
                if (Holds(report, v, fitted))
                    ++inReport;
                else
                    findings.push_back(where + ": not in the report");
            }
            // The item opened again: every page shows what was typed on it.
            std::set<std::pair<QString, QString>> seen;
            const auto check = [&](QWidget& page) {
                SelectFirstRows(page);
                for (QLineEdit* e : page.findChildren<QLineEdit*>())
                    for (const TypedValue& v : values)
                        if (v.page == PageName(&page) && v.field == e->objectName() && seen.insert({v.page, v.field}).second) {
                            if (ShowsAgain(e->text(), v))
                                ++shownAgain;
                            else
                                findings.push_back(system + ", " + StdOf(v.page) + ", " + StdOf(v.field) + " (\"" +
                                                   StdOf(v.label) + "\") typed " + StdOf(v.typed) +
                                                   ": opened again it shows " + StdOf(e->text()));
                        }
            };
            ScriptedSheetRun run([&](SheetHarness& h) {
                for (int pages = 0; pages < 14 && h.page(); ++pages) {
                    check(*h.page());
                    if (walk.reopened)
                        walk.reopened(*h.page(), check);
                    if (!h.next())
                        break;
                }
                h.cancel();
            });
            OnModal dialog(walk.dialog.isEmpty() ? QString("(none)") : walk.dialog, [&](QDialog& d) {
                check(d);
                if (walk.reopened)
                    walk.reopened(d, check);
                Zel::Controls::DiscardDialog(d);
            });
            QTreeWidgetItem* item = Find(app, QString::fromStdString(system));
            if (!item) {
                findings.push_back(system + ": not in the tree");
                continue;
            }
            app.Frame().Tree().setCurrentItem(item);
            QTest::mouseDClick(app.Frame().Tree().viewport(), Qt::LeftButton, {},
                               app.Frame().Tree().visualItemRect(item).center());
            EXPECT_TRUE(walk.dialog.isEmpty() ? run.ran() : dialog.ran()) << system << ": nothing opens on double-click";
            for (const TypedValue& v : values)
                if (!seen.count({v.page, v.field}))
                    findings.push_back(system + ", " + StdOf(v.page) + ", " + StdOf(v.field) + ": not reached when opened again");
        }
        std::printf("%s: %d fields of %zu pages and dialogs of %zu items typed and stored (%d refused, then typed inside the range named or put back, %d "
                    "take no value of their layout); %d shown again when opened again, %d in the pane, %d in the report (%d times "
                    "with fewer decimals than typed)\n",
                    unit.c_str(), fields, pagesTyped.size(), walks.size(), refused, notTaken, shownAgain, inPane, inReport, fitted);
        std::printf("%d text fields refused a character outside Windows-1252\n", foreignTried);
        std::string pageNames;
        for (const QString& page : pagesTyped)
            pageNames += " " + StdOf(page);
        std::printf("pages and dialogs typed:%s\n", pageNames.c_str());
        for (const std::string& field : untaken)
            std::printf("  takes no value of its layout: %s\n", field.c_str());
        // Findings the caller knows, each with why it stands, are listed apart.
        std::vector<std::string> faults;
        for (const std::string& f : findings) {
            const auto known = std::find_if(storedKnown.begin(), storedKnown.end(),
                                            [&](const auto& k) { return f.starts_with(k.first); });
            if (known == storedKnown.end())
                faults.push_back(f);
            else
                std::printf("  known: %s (%s)\n", f.c_str(), known->second.c_str());
        }
        for (const std::string& f : faults)
            std::printf("  %s\n", f.c_str());
        std::fflush(stdout);
        EXPECT_TRUE(faults.empty());
        storedTyped = typed;
    }

    // What StoreAndReopen typed and stored, by item.
    std::map<std::string, std::vector<TypedValue>> storedTyped;
    // Findings of StoreAndReopen that stand (by their start), each with the reason.
    std::vector<std::pair<std::string, std::string>> storedKnown;
    // Walks of StoreAndReopen (by name) that found their item's wizard without the item's type.
    std::set<std::string> storedNotMade;
    std::shared_ptr<SweepPrompt> sweepPrompt = std::make_shared<SweepPrompt>();
    std::shared_ptr<Zel::Sweep::SweepFileChooser> files;
    std::unique_ptr<ControlSweep> sweep;
};

}  // namespace Zel::TestWalk
