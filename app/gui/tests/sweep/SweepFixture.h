#pragma once
// The fixture of the sweeps of the real program: a new template with its geodesy and a vessel,
// the sweep's prompt and file choices, the walks over the menus, the tree and the wizards.
#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/gui/tests/ProgramWalk.h"
#include "app/gui/tests/sweep/ControlSweep.h"
#include "app/gui/tests/sweep/StoredValues.h"
#include "controls/common/MaskedLineEdit.h"
#include "controls/core/FileDialogRules.h"
#include "views/core/ReportWriter.h"
#include "views/core/TemplateReport.h"
#include "views/core/TreeCommands.h"

namespace Zel::TestWalk {

constexpr auto kSweepLimit = std::chrono::seconds(170);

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

// The test name of a survey unit parameter.
inline std::string UnitTestName(const ::testing::TestParamInfo<const char*>& info)
{
    return std::string(info.param).find("Feet") != std::string::npos ? "Feet" : "Metres";
}

// The hooks a stored-value walk calls on each page (or the dialog): the first types, the second
// mends a refusal and says whether to press the button again.
using StoredHooks = std::pair<std::function<void(QWidget&)>, std::function<bool(QWidget&)>>;
// A walk creates one item of that name through its wizard or dialog, calling the hooks.
struct StoredWalk {
    std::string name;
    std::function<void(const StoredHooks&)> create;
    QString dialog;  // the item's dialog by object name; empty: a wizard
    // Called on each page of the item opened again, after its fields were checked, with the
    // check: opens the page's own dialogs (those its lists lead to) to check theirs.
    std::function<void(QWidget& page, const std::function<void(QWidget&)>& check)> reopened = {};
    // Fields (by object name) the walk fills itself, left untyped.
    std::set<QString> untyped = {};
};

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
        sweep = std::make_unique<Zel::Sweep::ControlSweep>(sweepPrompt, shots);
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
            EXPECT_TRUE(sweep->AskedOnCancel().count(dialog))
                << dialog << ": Cancel and Escape with an entry made did not ask";
    }

    void Finish(Zel::App::TamsoraApp& app)
    {
        const std::string report = sweep->Report();
        std::printf("%s%d file choices, %d answered with a fixture\n", report.c_str(), files->Requests(),
                    files->Answered());
        std::fflush(stdout);
        EXPECT_TRUE(sweep->Findings().empty()) << report;
        Zel::SetPrompt(prompt);
        prompt->Push(Zel::IDNO);
        app.Frame().close();
    }

    // The template's survey unit changed to `unit` in the geodetic wizard (unless it is in
    // metres already).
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

    // StartSetUp, then the survey unit of that name ("Metres": as it starts).
    void StartInUnit(Zel::App::TamsoraApp& app, const char* unit)
    {
        StartSetUp(app);
        ASSERT_FALSE(HasFatalFailure());
        UseSurveyUnit(app, unit);
    }

    // The stored-value hooks as a wizard walk takes them.
    static std::pair<std::function<void(SheetHarness&)>, std::function<bool(SheetHarness&)>>
    SheetHooks(const StoredHooks& hooks)
    {
        return {[&hooks](SheetHarness& h) {
                    if (h.page())
                        hooks.first(*h.page());
                },
                [&hooks](SheetHarness& h) { return h.page() && hooks.second(*h.page()); }};
    }

    // OK on an item's dialog, again while it is refused and the hooks mend it; a dialog that
    // stays fails (`what` names it) and is discarded.
    void PressOkStored(QDialog& d, const StoredHooks& hooks, const char* what)
    {
        PressOk(d);
        while (d.isVisible() && hooks.second(d))
            PressOk(d);
        if (d.isVisible()) {
            ADD_FAILURE() << what << " stays: " << sweepPrompt->Since(0);
            Zel::Controls::DiscardDialog(d);
        }
    }

    // Each walk creates its item with `stored` typing into its pages (an item whose type was not
    // offered, in `stored.notMade`, is left out of the checks).
    void CreateStored(Zel::App::TamsoraApp& app, Zel::Sweep::StoredValues& stored, const std::vector<StoredWalk>& walks)
    {
        for (const StoredWalk& walk : walks) {
            stored.Begin(walk.name, walk.untyped);
            const std::size_t asked = sweepPrompt->Count();
            walk.create(
                {[&](QWidget& page) { stored.TypeInto(page); }, [&](QWidget& page) { return stored.Refused(page); }});
            ASSERT_FALSE(HasFatalFailure());
            if (stored.notMade.count(walk.name)) {
                stored.typed.erase(walk.name);
                stored.picked.erase(walk.name);
                continue;
            }
            EXPECT_NE(Find(app, QString::fromStdString(walk.name)), nullptr) << sweepPrompt->Since(asked);
        }
    }

    // The panes of every item of the tree (a system's observations have items of their own).
    std::string AllPanes(Zel::App::TamsoraApp& app)
    {
        std::string pane;
        for (QTreeWidgetItemIterator it(&app.Frame().Tree()); *it; ++it) {
            app.Frame().Tree().setCurrentItem(*it);
            for (const auto& row : app.Frame().Properties().Sheet().rows)
                pane += row.label + " " + row.value + " " + row.extra + "\n";
        }
        return pane;
    }

    // The tree item of that name double-clicked, as a user opens it; false when there is none.
    bool OpenItem(Zel::App::TamsoraApp& app, const std::string& name)
    {
        QTreeWidgetItem* item = Find(app, QString::fromStdString(name));
        if (!item)
            return false;
        app.Frame().Tree().setCurrentItem(item);
        QTest::mouseDClick(app.Frame().Tree().viewport(), Qt::LeftButton, {},
                           app.Frame().Tree().visualItemRect(item).center());
        return true;
    }

    // The walk's item opened again by a double-click: every page shows what was typed on it.
    void CheckReopened(Zel::App::TamsoraApp& app, Zel::Sweep::StoredValues& stored, const StoredWalk& walk)
    {
        const std::function<void(QWidget&)> shown = [&](QWidget& page) { stored.CheckShown(walk.name, page); };
        const auto check = [&](QWidget& page) {
            shown(page);
            if (walk.reopened)
                walk.reopened(page, shown);
        };
        EXPECT_TRUE(LookAtItem(app, walk, check)) << walk.name << ": nothing opens on double-click";
        stored.CheckAllShown(walk.name);
    }

    // The walk's item opened by a double-click: `look` sees each page Next reaches (or its
    // dialog), then the window is cancelled. False when nothing opened.
    bool LookAtItem(Zel::App::TamsoraApp& app, const StoredWalk& walk, const std::function<void(QWidget&)>& look)
    {
        ScriptedSheetRun run([&](SheetHarness& h) {
            for (int pages = 0; pages < 14 && h.page(); ++pages) {
                look(*h.page());
                if (!h.next())
                    break;
            }
            h.cancel();
        });
        OnModal dialog(walk.dialog.isEmpty() ? QString("(none)") : walk.dialog, [&](QDialog& d) {
            look(d);
            Zel::Controls::DiscardDialog(d);
        });
        return OpenItem(app, walk.name) && (walk.dialog.isEmpty() ? run.ran() : dialog.ran());
    }

    // The template saved as `file` and opened again: each value of the walks is in a pane, in the
    // report and in its window opened again; the figures and findings are printed.
    void SaveReopenAndCheck(Zel::App::TamsoraApp& app, Zel::Sweep::StoredValues& stored,
                            const std::vector<StoredWalk>& walks, const std::string& file)
    {
        CTamsoraDoc& doc = app.Document();
        const std::string path = (fs::path(folder.Path()) / file).string();
        ASSERT_TRUE(doc.OnSaveDocument(path));
        ASSERT_TRUE(doc.OnOpenDocument(path));
        stored.CheckListed(AllPanes(app),
                           Zel::Views::ReportText(Zel::Views::BuildTemplateReport(doc, Zel::Sweep::WideMetrics())));
        for (const StoredWalk& walk : walks)
            if (!stored.notMade.count(walk.name))
                CheckReopened(app, stored, walk);
        std::printf("%s", stored.Summary(doc.units.GetUnitName(), walks.size()).c_str());
        // Findings the caller knows, each with why it stands, are listed apart.
        const std::vector<std::string> faults = stored.Faults(stored.findings);
        for (const std::string& f : faults)
            std::printf("  %s\n", f.c_str());
        std::fflush(stdout);
        EXPECT_TRUE(faults.empty());
    }

    // The pane of every item and the report, one text.
    std::string PanesAndReport(Zel::App::TamsoraApp& app)
    {
        return AllPanes(app) + "\f" +
               Zel::Views::ReportText(Zel::Views::BuildTemplateReport(app.Document(), Zel::Sweep::WideMetrics()));
    }

    // Each walk's item opened again; into every field a value was typed into, one invalid value
    // (a standard deviation below zero, not a number for another number, an angle beyond its
    // range, a character outside Windows-1252 for a text): it must be refused as typed, or by Next, Finish or OK naming the field; the field
    // gets its value back. The dialogs and sheets a page's lists lead to (the walk's `reopened`)
    // are tried alike. The item is then cancelled, and the panes and the report are as before.
    void RefuseInvalid(Zel::App::TamsoraApp& app, Zel::Sweep::StoredValues& stored,
                       const std::vector<StoredWalk>& walks)
    {
        using Zel::Sweep::StdOf;
        std::string before = PanesAndReport(app);
        std::vector<std::string> findings;
        int tried = 0, refusedAsTyped = 0, refusedByName = 0;
        std::set<std::string> reached;
        // By the kind of value: tried, refused as typed, refused naming the field.
        std::map<std::string, std::array<int, 3>> byKind;
        for (const StoredWalk& walk : walks) {
            if (stored.notMade.count(walk.name))
                continue;
            // Tries each field of `page`; `press` presses the page's button and says whether the
            // window went on (to another page, or closed); `back` returns to the page.
            const auto tryPage = [&](QWidget& page, const std::function<bool()>& press,
                                     const std::function<bool()>& back) {
                for (const Zel::Sweep::TypedValue& v : stored.typed[walk.name]) {
                    auto* e = v.page == Zel::Sweep::PageName(&page) ? page.findChild<QLineEdit*>(v.field) : nullptr;
                    if (!e || !e->isEnabled() || !e->isVisibleTo(&page) || e->isReadOnly())
                        continue;
                    const std::string where =
                        walk.name + ", " + StdOf(v.page) + ", " + StdOf(v.field) + " (\"" + StdOf(v.label) + "\")";
                    const QString old = e->text();
                    static const QRegularExpression angle(R"(^(\d+)(;.*)$)");
                    // A standard deviation below zero, any other number not a number.
                    static const QRegularExpression sd(R"(\bSD\b)");
                    QString invalid = v.decimals < 0                 ? QString(QChar(0x0141))
                                      : sd.match(v.label).hasMatch() ? QString("-1")
                                                                     : QString("abc");
                    if (const auto m = angle.match(old.trimmed()); m.hasMatch())
                        invalid = (v.field == "latitude" ? "95" : "195") + m.captured(2);
                    // A masked date or coordinate: out of its range in its own layout.
                    if (qobject_cast<MaskedLineEdit*>(e) && !Zel::Sweep::BeyondRange(e).isEmpty())
                        invalid = Zel::Sweep::BeyondRange(e);
                    ++tried;
                    reached.insert(where);
                    std::array<int, 3>& kind =
                        byKind[invalid.contains(';') ? StdOf(v.field + " " + invalid.section(';', 0, 0))
                                                     : StdOf(invalid)];
                    ++kind[0];
                    // Typed over the whole entry, as a user does.
                    e->setFocus();
                    e->selectAll();
                    for (const QChar c : invalid)
                        Zel::Sweep::KeyOf(e, c);
                    if (e->text() == old) {
                        ++refusedAsTyped;
                        ++kind[1];
                        continue;
                    }
                    const std::size_t mark = sweepPrompt->Count();
                    if (press()) {
                        findings.push_back(where + ": takes " + StdOf(invalid));
                        if (!back())
                            return false;
                    } else {
                        const std::string said = sweepPrompt->Since(mark);
                        if (said.empty())
                            findings.push_back(where + ": " + StdOf(invalid) + " refused without a word");
                        else if (!Zel::Sweep::Names(said, v.label))
                            findings.push_back(where + ": " + StdOf(invalid) + " refused without its name: " + said);
                        else {
                            ++refusedByName;
                            ++kind[2];
                        }
                    }
                    // A masked edit typed over as a user does: emptied, it would hold no value.
                    if (e && qobject_cast<MaskedLineEdit*>(e))
                        Zel::Sweep::TypeOver(e, old);
                    else if (e)
                        Type(e, old);
                }
                return true;
            };
            // The fields of a sheet's page: Next (Finish on the last page) must refuse each.
            const auto trySheetPage = [&](SheetHarness& h) {
                const int id = h.activePage();
                auto* next = h.sheet().findChild<QPushButton*>("next");
                const bool last = !next || !next->isEnabled() || !next->isVisible();
                return tryPage(
                           *h.page(), [&] { return last ? h.finish() : h.next(); },
                           [&] { return !h.closed() && h.back() && h.activePage() == id; }) &&
                       !last;
            };
            // The windows a page's lists lead to: a dialog's OK, a sheet's Next must refuse each.
            const std::function<void(QWidget&)> tryOpened = [&](QWidget& w) {
                if (auto* sheet = qobject_cast<Zel::Controls::WizardSheet*>(w.window()); sheet && w.window() != &w) {
                    SheetHarness inner(*sheet);
                    trySheetPage(inner);
                } else if (auto* d = qobject_cast<QDialog*>(&w)) {
                    tryPage(
                        *d,
                        [d] {
                            PressOk(*d);
                            return !d->isVisible();
                        },
                        [] { return false; });
                }
            };
            ScriptedSheetRun run([&](SheetHarness& h) {
                for (int pages = 0; pages < 14 && h.page() && !h.closed(); ++pages) {
                    const bool more = trySheetPage(h);
                    if (!h.closed() && h.page() && walk.reopened) {
                        // A list's row chosen, as the user does who edits it.
                        Zel::Sweep::SelectFirstRows(*h.page());
                        walk.reopened(*h.page(), tryOpened);
                    }
                    if (!more || h.closed() || !h.next())
                        break;
                }
                if (!h.closed()) {
                    sweepPrompt->closing = true;
                    h.cancel();
                    sweepPrompt->closing = false;
                }
            });
            OnModal dialog(walk.dialog.isEmpty() ? QString("(none)") : walk.dialog, [&](QDialog& d) {
                tryPage(
                    d,
                    [&] {
                        PressOk(d);
                        return !d.isVisible();
                    },
                    [] { return false; });
                if (d.isVisible())
                    Zel::Controls::DiscardDialog(d);
            });
            ASSERT_TRUE(OpenItem(app, walk.name)) << walk.name;
            const std::string after = PanesAndReport(app);
            if (after != before) {
                std::size_t at = 0;
                while (at < before.size() && at < after.size() && before[at] == after[at])
                    ++at;
                const std::size_t line = before.rfind('\n', at) == std::string::npos ? 0 : before.rfind('\n', at) + 1;
                findings.push_back(walk.name + " cancelled, the template changed: \"" + before.substr(line, 120) +
                                   "\" became \"" + after.substr(line, 120) + "\"");
                before = after;
            }
        }
        std::printf("%d invalid values typed: %d refused as typed, %d refused naming their field\n", tried,
                    refusedAsTyped, refusedByName);
        for (const auto& [kind, n] : byKind)
            std::printf("  %s: %d typed, %d refused as typed, %d naming their field\n", kind.c_str(), n[0], n[1], n[2]);
        // The fields a value was stored for that the item opened again does not offer (greyed, say).
        for (const StoredWalk& walk : walks)
            for (const Zel::Sweep::TypedValue& v : stored.typed[walk.name])
                if (const std::string where =
                        walk.name + ", " + StdOf(v.page) + ", " + StdOf(v.field) + " (\"" + StdOf(v.label) + "\")";
                    !stored.notMade.count(walk.name) && !reached.count(where))
                    std::printf("  not tried: %s\n", where.c_str());
        for (const std::string& f : findings)
            std::printf("  %s\n", f.c_str());
        std::fflush(stdout);
        EXPECT_TRUE(findings.empty());
    }

    // The slips a user's fingers make in a number field: a comma for the point, an exponent beyond
    // a double, one beyond a float, a value far out of any range, letters, more digits than a float
    // carries, zero and
    // a negative value; last, the in-range value the walk typed before.
    static const std::vector<QString>& HostileNumbers()
    {
        static const std::vector<QString> typed = {"1,5", "1e400", "1e39", "-1e12", "abc", "12345678901234567890",
                                                   "0",   "-1"};
        return typed;
    }

    // Each walk's item opened again, round by round: each hostile number (then the walk's own
    // in-range value) typed into every number field of every page, Next, Finish or OK pressed.
    // A refusal must name a field typed on that page, which gets its old value back before the
    // button is pressed again. After the round the template is saved as `file` and opened again,
    // and each field must show the value typed (as a number) when it was taken, its old value
    // when it was refused: nothing else. Each page is looked at as the next round opens it, before
    // it is typed into (after the last round, by opening each item once more), and every field
    // must have been shown. Prints the fields reached and the counts; returns them.
    int TypeHostileNumbers(Zel::App::TamsoraApp& app, Zel::Sweep::StoredValues& stored,
                           const std::vector<StoredWalk>& walks, const std::string& file)
    {
        using Zel::Sweep::StdOf;
        struct Expected {
            std::string walk;
            QString page, field, label, shown;  // what the field must show after the round
            bool refused = false;
            int decimals = 0;
        };
        std::vector<std::string> findings;
        std::set<std::string> reached;
        int tried = 0, taken = 0, refusedByName = 0;
        const auto number = [](const QString& text, double& out) {
            const std::string t = StdOf(text.trimmed());
            char* end = nullptr;
            out = std::strtod(t.c_str(), &end);
            return !t.empty() && end == t.c_str() + t.size() && std::isfinite(out);
        };
        const auto same = [&](const QString& shown, const QString& expected, int decimals) {
            if (shown == expected)
                return true;
            double a = 0, b = 0;
            if (!number(shown, a) || !number(expected, b))
                return false;
            return std::abs(a - b) <=
                   std::max(0.5 * std::pow(10.0, -std::max(decimals, 0)), std::abs(b) * 1.2e-7) + 1e-9;
        };
        const std::size_t rounds = HostileNumbers().size() + 1;
        // What the fields must show once the last round was saved and opened again, and whether
        // a page showed each yet.
        std::vector<Expected> previous;
        std::vector<bool> checked;
        // Each field of `page` against what it must show after the last round's save and reopen.
        const auto check = [&](const StoredWalk& walk, QWidget& page) {
            for (std::size_t i = 0; i < previous.size(); ++i) {
                const Expected& x = previous[i];
                if (x.walk != walk.name || x.page != Zel::Sweep::PageName(&page))
                    continue;
                checked[i] = true;
                auto* e = page.findChild<QLineEdit*>(x.field);
                if (e && !same(e->text(), x.shown, x.decimals))
                    findings.push_back(walk.name + ", " + StdOf(x.page) + ", " + StdOf(x.field) + " (\"" +
                                       StdOf(x.label) + "\"): " + (x.refused ? "refused, kept " : "took ") + "\"" +
                                       StdOf(x.shown) + "\", shows \"" + StdOf(e->text()) + "\" after save and reopen");
            }
        };
        // A round's items opened again show what the last one stored before this one types (the
        // round after the last only looks): each item is opened once a round.
        for (std::size_t round = 0; round <= rounds; ++round) {
            std::vector<Expected> expected;
            for (const StoredWalk& walk : walks) {
                if (stored.notMade.count(walk.name))
                    continue;
                if (round == rounds) {
                    EXPECT_TRUE(LookAtItem(app, walk, [&](QWidget& page) { check(walk, page); })) << walk.name;
                    continue;
                }
                // Types the round's value into each number field of `page`; `press` presses its button
                // and says whether the window went on. False when it did not.
                const auto typePage = [&](QWidget& page, const std::function<bool()>& press) {
                    struct Field {
                        const Zel::Sweep::TypedValue* v;
                        QPointer<QLineEdit> edit;
                        QString old, typed;
                        bool refused = false;
                    };
                    std::vector<Field> fields;
                    for (const Zel::Sweep::TypedValue& v : stored.typed[walk.name]) {
                        auto* e = v.decimals >= 0 && v.page == Zel::Sweep::PageName(&page)
                                      ? page.findChild<QLineEdit*>(v.field)
                                      : nullptr;
                        if (!e || !e->isEnabled() || !e->isVisibleTo(&page) || e->isReadOnly() ||
                            qobject_cast<MaskedLineEdit*>(e))
                            continue;
                        // A field another one sets (the walk's known findings) is left to that one.
                        const std::string key = walk.name + ", " + StdOf(v.page) + ", " + StdOf(v.field);
                        if (std::any_of(stored.known.begin(), stored.known.end(),
                                        [&](const auto& known) { return known.first == key; }))
                            continue;
                        const QString typed = round < HostileNumbers().size() ? HostileNumbers()[round] : v.typed;
                        fields.push_back({&v, e, e->text(), typed});
                        reached.insert(walk.name + ", " + StdOf(v.page) + ", " + StdOf(v.field));
                        ++tried;
                        Type(e, typed);
                    }
                    for (std::size_t attempt = 0; attempt <= fields.size(); ++attempt) {
                        const std::size_t mark = sweepPrompt->Count();
                        if (press()) {
                            for (const Field& f : fields)
                                if (!f.refused) {
                                    ++taken;
                                    expected.push_back(
                                        {walk.name, f.v->page, f.v->field, f.v->label, f.typed, false, f.v->decimals});
                                }
                            return true;
                        }
                        const std::string said = sweepPrompt->Since(mark);
                        auto named = std::find_if(fields.begin(), fields.end(), [&](const Field& f) {
                            return !f.refused && f.edit && Zel::Sweep::Names(said, f.v->label);
                        });
                        if (named == fields.end()) {
                            findings.push_back(walk.name + ", " + StdOf(Zel::Sweep::PageName(&page)) + ": \"" +
                                               StdOf(fields.empty() ? QString() : fields.front().typed) +
                                               "\" refused " +
                                               (said.empty() ? "without a word" : "naming no field typed: " + said));
                            for (Field& f : fields)
                                if (f.edit && !f.refused) {
                                    Type(f.edit, f.old);
                                    f.refused = true;
                                    expected.push_back(
                                        {walk.name, f.v->page, f.v->field, f.v->label, f.old, true, f.v->decimals});
                                }
                            return press();
                        }
                        ++refusedByName;
                        named->refused = true;
                        Type(named->edit, named->old);
                        expected.push_back({walk.name, named->v->page, named->v->field, named->v->label, named->old,
                                            true, named->v->decimals});
                    }
                    return false;
                };
                ScriptedSheetRun run([&](SheetHarness& h) {
                    for (int pages = 0; pages < 14 && h.page() && !h.closed(); ++pages) {
                        auto* next = h.sheet().findChild<QPushButton*>("next");
                        const bool last = !next || !next->isEnabled() || !next->isVisible();
                        check(walk, *h.page());
                        if (!typePage(*h.page(), [&] { return last ? h.finish() : h.next(); }) || last)
                            break;
                    }
                    if (!h.closed() && h.page() && !h.finish()) {
                        findings.push_back(walk.name + ": Finish refused: " + sweepPrompt->Since(0).substr(0, 200));
                        sweepPrompt->closing = true;
                        h.cancel();
                        sweepPrompt->closing = false;
                    }
                });
                OnModal dialog(walk.dialog.isEmpty() ? QString("(none)") : walk.dialog, [&](QDialog& d) {
                    check(walk, d);
                    typePage(d, [&] {
                        PressOk(d);
                        return !d.isVisible();
                    });
                    if (d.isVisible())
                        Zel::Controls::DiscardDialog(d);
                });
                EXPECT_TRUE(OpenItem(app, walk.name)) << walk.name;
            }
            // Every field the last round left a value in was shown again.
            for (std::size_t i = 0; i < previous.size(); ++i)
                if (!checked[i])
                    findings.push_back(previous[i].walk + ", " + StdOf(previous[i].page) + ", " +
                                       StdOf(previous[i].field) + ": no page showed it after save and reopen");
            previous = std::move(expected);
            checked.assign(previous.size(), false);
            if (round == rounds)
                break;
            // Saved and opened again: each field shows what it took, or what it kept.
            CTamsoraDoc& doc = app.Document();
            const std::string path = (fs::path(folder.Path()) / file).string();
            EXPECT_TRUE(doc.OnSaveDocument(path));
            EXPECT_TRUE(doc.OnOpenDocument(path));
        }
        std::printf("hostile numbers: %zu number fields reached, %d entries typed (%zu rounds), %d taken and kept, "
                    "%d refused naming their field\n",
                    reached.size(), tried, rounds, taken, refusedByName);
        for (const std::string& f : findings)
            std::printf("  %s\n", f.c_str());
        std::fflush(stdout);
        EXPECT_TRUE(findings.empty());
        return static_cast<int>(reached.size());
    }

    std::shared_ptr<Zel::Sweep::SweepPrompt> sweepPrompt = std::make_shared<Zel::Sweep::SweepPrompt>();
    std::shared_ptr<Zel::Sweep::SweepFileChooser> files;
    std::unique_ptr<Zel::Sweep::ControlSweep> sweep;
};

}  // namespace Zel::TestWalk
