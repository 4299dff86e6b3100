// A user's reflexes on every control of the real program, offscreen: every
// dialog and wizard page that the menus, the toolbars and the tree's items open
// (and the windows their buttons open), the system wizard for every system type,
// and the main window itself. Screenshots of each page are saved under
// <build>/screenshots/sweep/<test>; the figures and findings are printed.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QFormLayout>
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

using namespace Zel::TestWalk;
using Zel::Sweep::ControlSweep;
using Zel::Sweep::SweepPrompt;

namespace {

constexpr auto kSweepLimit = std::chrono::seconds(170);

// The windows each sweep must reach, by object name (else class), and how a user reaches them.
struct Reach {
    const char* window;
    const char* how;
};
const Reach kDialogsReached[] = {
    {"aboutBox", "Help > About (action57664)"},
    {"generalSheet", "Edit > General Information (action32811); tree General, double-click"},
    {"GeodeticWizSheet", "Edit > Geodetic Configuration (action32788); tree Geodetic, Datums, ... double-click"},
    {"PredefinedSystemDialog", "geodetic wizard, its predefined-system choice"},
    {"EditDatumDialog", "geodetic wizard, button Add datum"},
    {"EditUnitDialog", "geodetic wizard, the unit page's button"},
    {"objectWizard", "File > New > Object (action32777); tree Hydro One, double-click"},
    {"generateShape", "object wizard, shape page, New..."},
    {"editObjectShape", "object wizard, shape page, Edit..."},
    {"dxfSettings", "object wizard, shape page, Import > From DXF File..."},
    {"csvOptions", "object wizard, shape page, Import > From CSV File..."},
    {"systemWizard", "File > New > System (action32778); tree Multibeam, double-click"},
    {"selectNodes", "system wizard, transducer page, Add"},
    {"variableNodeDialog", "File > New > Variable Node (action32792); tree node, double-click"},
    {"fixedNodeSheet", "File > New > Fixed Node (action32833); tree Fixed Node, context New Node"},
    {"attStationSheet", "tree Fixed Node, context New ATT Station"},
    {"linkDialog", "File > New > Link (action32838)"},
    {"velocityProfile", "File > New > Velocity Profile (action32794)"},
    {"velocityProfileEdit", "velocity profile, Add"},
    {"velocityProfileTest", "velocity profile, Test"},
    {"importSvp", "velocity profile, Import... (Import), a cast chosen"},
    {"layoutEditor", "velocity profile, Import..., a format without a layout"},
    {"asciiPreview", "velocity profile, Import..., layout editor, Preview (beside the editor)"},
    {"confirmDeleteDialog", "tree item, context Delete"},
    {"changeIoDialog", "Options > Change Port I/O Parameters (action32805)"},
    {"renumberPortsDialog", "Options > Renumber I/O Ports (action32806)"},
    {"TestGeoParDialog", "Options > Test Geodetic Parameters (action32801)"},
    {"Zel::GeodeticTools::RotationAnglesDialog", "Options > Convert Rotation Angles (action32802)"},
    {"Zel::GeodeticTools::ReferenceEpochDialog", "Options > Convert Reference Epoch (action32803)"},
    {"Zel::GeodeticTools::ResolutionDialog", "Options > Set Resolution (action32808)"},
    {"Zel::GeodeticTools::UtcToGpsDialog", "Edit > UTC to GPS Correction (action32787)"},
    {"Zel::GeodeticTools::GeoidDatabaseDialog", "Edit > Advanced Settings > DTM, Mean Water Level, Chart Datum"},
    {"sheet", "Edit > Advanced Settings > DTM Height Level, Mean Water Level Model, Chart Datum"},
};
const Reach kSystemsReached[] = {
    {"systemWizard", "File > New > System, every system type"},
    {"defineObservations", "system wizard, observation page, Add"},
    {"obsNameAndSlot", "system wizard, observation page, Edit"},
    {"selectNodes", "system wizard, transducer page, Add"},
    {"referenceStationSheet", "system wizard, differential corrections, reference station's button"},
    {"observationName", "tide gauge, tide observation page, Add Generic, Yes"},
    {"editSlot", "tide gauge with a driver of one slot, a fixed node added by Add Tide, the row selected, Edit Slot"},
    {"dredgeStatus", "dredging system with a status observation as its source, main page, Translation..."},
};
const Reach kObjectsReached[] = {
    {"objectWizard", "File > New > Object, every object type"},
    {"dxfSettings", "shape page, Import > From DXF File..."},
    {"csvOptions", "shape page, Import > From CSV File..."},
    {"headModelImport", "dredge head model page, Import"},
    {"headModelInfo", "dredge head model page, Info"},
    {"defaultHeadShape", "dredge head model page, Default Shape"},
    {"cellProperties", "dredge head model page, a cell selected, Cell..."},
    {"importFromDredge", "dredging tool with a sized head model, shape page, Import > From Dredge Head Model..."},
    {"revolution", "vessel with a squat method (squatMethod), squat page, Table (byTable), Add... (revolutionAdd)"},
    {"GunOffsetDialog", "gun array with two guns, gun definitions page, the list's first row double-clicked (list)"},
    {"DepthSensorDialog", "gun array with two sensors, depth sensor definitions page, the list's first row double-clicked (list)"},
};

// Input dialogs whose Cancel or Escape, once a field was typed into or a box ticked, must ask
// before the entries go (those whose only entries are lists and tables are not tried).
const char* const kDialogsAsking[] = {"importSvp",     "velocityProfile", "generateShape",
                                      "dxfSettings",   "TestGeoParDialog", "renumberPortsDialog"};
const char* const kObjectDialogsAsking[] = {"dxfSettings",      "headModelImport",  "cellProperties",
                                            "defaultHeadShape", "importFromDredge", "generateShape"};
const char* const kSystemDialogsAsking[] = {"dredgeStatus"};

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

    // The wizard of `command` once for every entry of its "type" list (a system's also with a
    // network driver, which shows the IP address).
    void EveryType(Zel::App::TamsoraApp& app, int command, bool systems)
    {
        MainFrame& frame = app.Frame();
        std::vector<std::pair<int, QString>> types;
        {
            ScriptedSheetRun run([&](SheetHarness& h) {
                auto* type = h.control<QComboBox>("type");
                ASSERT_NE(type, nullptr);
                for (int i = 0; i < type->count(); ++i)
                    if (type->itemData(i).isValid() && type->itemData(i).toInt() > 0)
                        types.emplace_back(type->itemData(i).toInt(), type->itemText(i));
                h.cancel();
            });
            frame.RunCommand(command);
            ASSERT_TRUE(run.ran());
        }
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

    std::shared_ptr<SweepPrompt> sweepPrompt = std::make_shared<SweepPrompt>();
    std::shared_ptr<Zel::Sweep::SweepFileChooser> files;
    std::unique_ptr<ControlSweep> sweep;
};

}  // namespace

// Every command of the menus and toolbars, every item of the tree by double-click and by
// the commands of its context menu, and the main window's own controls.
TEST_F(Sweep, EveryDialogOfTheMenusToolbarsAndTree)
{
    Zel::TestSupport::HangGuard guard("the sweep of the menus and the tree", kSweepLimit);
    Zel::App::TamsoraApp app;
    StartSetUp(app, true);
    ASSERT_FALSE(HasFatalFailure());
    sweep->okAndReopen = true;
    MainFrame& frame = app.Frame();
    CTamsoraDoc& doc = app.Document();
    // Each command in the geodetic editing mode, then those it greys in the other mode.
    std::set<int> run;
    int greyed = 0;
    const auto commands = [&](const std::string& mode) {
        greyed = 0;
        for (const int id : Commands(frame)) {
            // Exit ends the program; the sweep ends it at the end.
            frame.UpdateCommandStates();
            QAction* action = frame.Action(id);
            if (id == cmdAppExit || run.count(id) || !action || !action->isEnabled()) {
                greyed += !run.count(id) && id != cmdAppExit;
                continue;
            }
            run.insert(id);
            const QString text = action->text().remove('&');
            sweep->Run("menu " + text.toStdString() + " (" + action->objectName().toStdString() + ")" + mode, [&] {
                if (QAction* a = frame.Action(id); a && a->isEnabled())
                    a->trigger();
            });
        }
    };
    commands("");
    {
        const auto legacy = doc.settings.options.legacyGeodeticWizard;
        doc.settings.options.legacyGeodeticWizard = 1;
        frame.BuildMenu();
        commands(", geodetic wizard mode");
        sweep->Run("menu Geodetic Parameters, geodetic wizard mode", [&] { frame.RunCommand(cmdEditGeodeticParameters); });
        doc.settings.options.legacyGeodeticWizard = legacy;
        frame.BuildMenu();
    }
    // The advanced settings of a project with its own coordinate system, run as its menu runs them.
    for (const int id : {cmdDtmHeightLevel, cmdMeanWaterLevel, cmdChartDatum})
        if (!run.count(id))
            sweep->Run("menu Advanced Settings (action" + std::to_string(id) + "), project mode",
                       [&] { frame.RunCommand(id); });
    // The tree: each item double-clicked, then each command of its context menu.
    std::vector<QString> items;
    for (QTreeWidgetItemIterator it(&frame.Tree()); *it; ++it)
        items.push_back((*it)->text(0));
    for (const QString& text : items) {
        QTreeWidgetItem* item = Find(app, text);
        if (!item)
            continue;
        frame.Tree().scrollToItem(item);
        frame.Tree().setCurrentItem(item);
        sweep->Run("tree " + text.toStdString() + " double-click", [&] {
            if (QTreeWidgetItem* again = Find(app, text)) {
                frame.Tree().setCurrentItem(again);
                QTest::mouseDClick(frame.Tree().viewport(), Qt::LeftButton, {},
                                   frame.Tree().visualItemRect(again).center());
            }
        });
        if (QTreeWidgetItem* again = Find(app, text))
            frame.Tree().setCurrentItem(again);
        else
            continue;
        for (const int id : ContextCommands(frame)) {
            sweep->Run("tree " + text.toStdString() + " context " + ContextMenuText(id), [&] {
                if (QTreeWidgetItem* again = Find(app, text)) {
                    frame.Tree().setCurrentItem(again);
                    frame.Tree().HandleCommand(id);
                }
            });
        }
    }
    sweep->SweepShown("main window", frame);
    std::printf("%zu commands run, %d greyed in both modes on this template\n", run.size(), greyed);
    ExpectReached(kDialogsReached);
    ExpectAsked(kDialogsAsking);
    Finish(app);
}

// A new system finished whose driver program also decodes a system of another type: the
// offer of the related system and the wizard of the one chosen; then the way out with a
// system whose driver cannot be found: the driver warning.
TEST_F(Sweep, TheRelatedSystemOfferAndTheDriverWarningOnExit)
{
    Zel::TestSupport::HangGuard guard("the sweep of the related-system offer", kSweepLimit);
    Zel::App::TamsoraApp app;
    StartWithDrivers(app, R"({"drivers": [
        {"id": 50777, "description": "Multi Gyro", "executable": "DrvNmea.exe", "driver_type": "serial"},
        {"id": 30777, "description": "Multi Motion", "executable": "DrvNmea.exe", "driver_type": "serial"}
    ]})");
    ASSERT_FALSE(HasFatalFailure());
    bool finished = false;
    sweep->goOnFrom.insert("relatedSystemDialog");
    sweep->endingButtons = {"relatedSystemDialog/add"};
    sweep->onSheet = [&](Zel::Controls::WizardSheet& sheet, const std::string& route) {
        SheetHarness h(sheet);
        if (finished || !h.selectData("type", 5) || !Pick(h.control<QComboBox>("driver"), "Multi Gyro")) {
            sweep->WalkSheet(sheet, route);
            return;
        }
        Type(h.control<QLineEdit>("name"), "Heading");
        if (auto* port = Usable<QComboBox>(h, "port"))
            Pick(port, "/dev/ttyS0");
        for (int pages = 0; pages < 12 && !h.closed() && h.next(); ++pages)
            PlaceOn(h, "Hydro One");
        finished = h.finish();
        if (!finished)
            std::printf("finish refused on page %d: %s\n", h.activePage(), sweepPrompt->Since(0).c_str());
    };
    sweep->Run("New System finished (a driver of two system types)", [&] { app.Frame().RunCommand(cmdNewSystemMenu); });
    sweep->onSheet = nullptr;
    EXPECT_TRUE(finished) << sweepPrompt->Since(0);
    EXPECT_TRUE(sweep->Reached().count("relatedSystemDialog")) << "the related system was not offered";
    // The program ended with a system whose driver is gone: the driver warning on the way out.
    CTamsoraDoc& doc = app.Document();
    for (sItemData& item : doc.items)
        if (item.IsSystemItem() && item.sys.Name() == "Heading")
            item.sys.SetDriverId(50999);
    doc.SetModifiedFlag(false);
    sweep->Run("File > Exit with a driver that cannot be found", [&] { app.Frame().close(); });
    EXPECT_TRUE(sweep->Reached().count("driverWarningDialog")) << "no driver warning on exit";
    Finish(app);
}

// A wizard once for every type of its "type" list: the system wizard (with the type's first
// driver and with a driver that talks over the network) and the object wizard.
struct TypedWizard {
    const char* name;
    int command;
    bool systems;
};

class SweepTypes : public Sweep, public ::testing::WithParamInterface<TypedWizard> {};

TEST_P(SweepTypes, EveryTypeOfTheWizard)
{
    Zel::TestSupport::HangGuard guard(std::string("the sweep of the ") + GetParam().name, kSweepLimit);
    Zel::App::TamsoraApp app;
    StartSetUp(app);
    ASSERT_FALSE(HasFatalFailure());
    // A status observation that a dredging system can take its status from, and a fixed node
    // for a tide gauge's observations; a generic observation added when offered.
    if (GetParam().systems) {
        app.Document().items.push_back(
            svc::Item(typeObservation, {svc::Blk(65, 104).W(0, 84).W(1, 31).T(8, "Status")}));
        app.Document().items.push_back(svc::Item(typeFixedNode, {svc::FixedNode(9001, "Harbour")}));
        sweepPrompt->goOnAt = {"You are about to add a generic observation"};
    }
    EveryType(app, GetParam().command, GetParam().systems);
    if (GetParam().systems) {
        ExpectReached(kSystemsReached);
        ExpectAsked(kSystemDialogsAsking);
    } else {
        ExpectReached(kObjectsReached);
        ExpectAsked(kObjectDialogsAsking);
    }
    Finish(app);
}

INSTANTIATE_TEST_SUITE_P(Wizards, SweepTypes,
                         ::testing::Values(TypedWizard{"SystemWizard", cmdNewSystemMenu, true},
                                           TypedWizard{"ObjectWizard", cmdNewObject, false}),
                         [](const ::testing::TestParamInfo<TypedWizard>& info) { return std::string(info.param.name); });

namespace {

// One character typed as a key of its own (QTest has no keys beyond Latin-1).
void KeyOf(QWidget* field, QChar c)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(field, &press);
}

// A page width at which no report value is cut.
Zel::Views::ReportMetrics WideMetrics()
{
    Zel::Views::ReportMetrics m = viewstest::MonoMetrics(100000);
    m.pageWidth = 20000;
    return m;
}

}  // namespace

// From "shown" to "stored": every field of the general sheet's four pages takes a value that
// fills it (with letters outside ASCII that Windows-1252 holds); one more key is refused and the
// full field shows its sign; a character the code page has no byte for is refused by name and
// changes nothing. After Finish, save and reopen, each value is the one in the sheet, the pane
// and the report.
TEST_F(Sweep, WhatTheGeneralSheetTakesIsWhatTheTemplateKeeps)
{
    Zel::TestSupport::HangGuard guard("the general sheet's stored values", kSweepLimit);
    Zel::App::TamsoraApp app;
    StartSetUp(app);
    ASSERT_FALSE(HasFatalFailure());
    CTamsoraDoc& doc = app.Document();
    struct Field {
        const char* name;
        int limit;       // characters; 0: a number or date typed as it stands
        QString typed;   // for limit 0
        bool listed;     // shown in the pane and the report as typed
    };
    const Field fields[] = {
        {"lineName", 80, {}, true},           {"lineSequence", 0, "4321", false},
        {"lineDescription", 30, {}, true},    {"projectIdentifier", 8, {}, true},
        {"projectName", 25, {}, true},        {"projectStart", 0, "2027-01-15", false},
        {"projectEnd", 0, "2027-02-01", false}, {"projectDescription", 52, {}, true},
        {"client", 52, {}, true},             {"geophysicalContractor", 52, {}, true},
        {"positioningContractor", 52, {}, true}, {"processingContractor", 52, {}, true},
        {"mediaIssued", 0, "2027-01-20", false}, {"mediaPreparedBy", 17, {}, true},
        {"mediaLabel", 11, {}, true},         {"mediaFormat", 12, {}, true},
    };
    std::map<std::string, QString> expected;
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        QString value = fields[i].typed;
        if (fields[i].limit > 0) {
            value = QString::fromUtf8("B\xc3\xb8%1 ").arg(i);
            while (value.size() < fields[i].limit)
                value += QChar(static_cast<char16_t>('a' + value.size() % 26));
        }
        expected[fields[i].name] = value;
    }
    int typedFields = 0, refusedForeign = 0;
    {
        ScriptedSheetRun run([&](SheetHarness& h) {
            for (int page = 0; page < 4; ++page) {
                for (const Field& f : fields) {
                    auto* edit = qobject_cast<QLineEdit*>(h.page()->findChild<QLineEdit*>(f.name));
                    if (!edit)
                        continue;
                    SCOPED_TRACE(f.name);
                    edit->setFocus();
                    edit->selectAll();
                    const QString before = edit->text();
                    // "Ł": no byte in Windows-1252.
                    const std::size_t asked = sweepPrompt->Count();
                    KeyOf(edit, QChar(0x0141));
                    EXPECT_EQ(edit->text(), before) << "a foreign character changes nothing";
                    EXPECT_EQ(sweepPrompt->Count(), asked);
                    ++refusedForeign;
                    edit->clear();
                    const QString& value = expected[f.name];
                    for (const QChar c : value + (f.limit > 0 ? "Z" : ""))
                        KeyOf(edit, c);
                    EXPECT_EQ(edit->text(), value) << "one key past the limit is refused";
                    if (f.limit > 0) {
                        auto* sign = edit->findChild<QWidget*>("fieldLengthSign");
                        EXPECT_TRUE(sign && sign->isVisible()) << "a full field shows its sign";
                    }
                    ++typedFields;
                }
                if (page < 3) {
                    ASSERT_TRUE(h.next()) << sweepPrompt->Since(0);
                }
            }
            EXPECT_TRUE(h.finish()) << sweepPrompt->Since(0);
        });
        app.Frame().RunCommand(cmdGeneralInformation);
        ASSERT_TRUE(run.ran());
    }
    EXPECT_EQ(typedFields, static_cast<int>(std::size(fields)));
    EXPECT_EQ(refusedForeign, typedFields);
    const std::string path = (fs::path(folder.Path()) / "stored-general.db").string();
    ASSERT_TRUE(doc.OnSaveDocument(path));
    ASSERT_TRUE(doc.OnOpenDocument(path));

    // The pane and the report of the reopened template.
    const auto general = std::find_if(doc.items.begin(), doc.items.end(),
                                      [](const sItemData& i) { return i.type == typeGeneral; });
    ASSERT_NE(general, doc.items.end());
    const std::string pane =
        Zel::Views::BuildPropertySheet(doc, static_cast<int>(general - doc.items.begin())).Dump();
    const std::string report = Zel::Views::ReportText(Zel::Views::BuildTemplateReport(doc, WideMetrics()));
    for (const Field& f : fields) {
        if (!f.listed)
            continue;
        const std::string value = expected[f.name].toStdString();
        EXPECT_NE(pane.find(value), std::string::npos) << f.name << ": " << value << " not in the pane\n" << pane;
        EXPECT_NE(report.find(value), std::string::npos) << f.name << ": " << value << " not in the report";
    }
    // The sheet again: every field as typed.
    {
        ScriptedSheetRun run([&](SheetHarness& h) {
            for (int page = 0; page < 4; ++page) {
                for (const Field& f : fields) {
                    if (auto* edit = h.page()->findChild<QLineEdit*>(f.name)) {
                        EXPECT_EQ(edit->text(), expected[f.name]) << f.name;
                    }
                }
                if (page < 3) {
                    ASSERT_TRUE(h.next());
                }
            }
            h.cancel();
        });
        app.Frame().RunCommand(cmdGeneralInformation);
        ASSERT_TRUE(run.ran());
    }
    std::printf("%d fields of 4 pages typed, stored and read back; %d foreign characters refused\n", typedFields,
                refusedForeign);
    Finish(app);
}

namespace {

std::string StdOf(const QString& text)
{
    return text.toStdString();
}

// A distinctive value typed into one field of a wizard page.
struct TypedValue {
    QString page, field, label, typed, before;
    int decimals = -1;  // of a number; -1: a text
    QPointer<QLineEdit> edit;
};

// The label a field's form gives it, without its mnemonic and colon; else the field's name.
QString LabelOf(QLineEdit* edit)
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

// A page by its object name, else its class.
QString PageName(const QWidget* page)
{
    return page->objectName().isEmpty() ? QString(page->metaObject()->className()) : page->objectName();
}

// Half a unit of the typed number's last decimal, or what a single-precision record keeps of it.
double Tolerance(const TypedValue& v)
{
    return std::max(0.5 * std::pow(10.0, -v.decimals), std::abs(v.typed.toDouble()) * 1.2e-7) + 1e-9;
}

// Whether `text` holds the typed value: a number to its decimals, or to fewer decimals as a
// column of fixed width prints it (rounded or cut; `fitted` counts those), a text as typed.
bool Holds(const std::string& text, const TypedValue& v, int& fitted)
{
    if (v.decimals < 0)
        return text.find(v.typed.toStdString()) != std::string::npos;
    const double typed = v.typed.toDouble();
    static const QRegularExpression number(R"([-+]?\d+(?:\.(\d+))?)");
    for (auto it = number.globalMatch(QString::fromStdString(text)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const auto printed = static_cast<int>(m.captured(1).size());
        const double difference = std::abs(m.captured(0).toDouble() - typed);
        if (difference <= Tolerance(v))
            return true;
        if (printed > 0 && printed < v.decimals && difference < std::pow(10.0, -printed)) {
            ++fitted;
            return true;
        }
    }
    return false;
}

// Whether a field shows the typed value again (a number in any layout of the same value).
bool ShowsAgain(const QString& shown, const TypedValue& v)
{
    if (v.decimals < 0)
        return shown == v.typed;
    bool ok = false;
    const double n = shown.trimmed().toDouble(&ok);
    return ok && std::abs(n - v.typed.toDouble()) <= Tolerance(v);
}

// The free text fields of a page: enabled, shown, neither read-only nor part of a list, a spin
// box, an address or a masked date.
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

}  // namespace

// From "shown" to "stored" on the system wizard of the main system types (position, heading,
// motion, single-beam, multibeam), the object wizard of a vessel, the geodetic wizard opened
// again on the template's geodesy and the variable node dialog, in a template in metres and in
// one in US survey feet: every free field of every page gets a value no other field has (a number
// of the field's own layout where it shows one, else a text), in the unit its label names. What
// a page refuses on Next, Finish or OK must name the field; it gets its old value back and the
// walk goes on. After save and reopen, each value taken is what the wizard or dialog opened
// again shows, and it is in a pane and in the report (both in the survey unit).
class SweepStored : public Sweep, public ::testing::WithParamInterface<const char*> {};

TEST_P(SweepStored, WhatTheWizardPagesTakeIsWhatTheTemplateKeeps)
{
    Zel::TestSupport::HangGuard guard("the wizard pages' stored values", kSweepLimit);
    Zel::App::TamsoraApp app;
    StartSetUp(app);
    ASSERT_FALSE(HasFatalFailure());
    CTamsoraDoc& doc = app.Document();
    if (std::string(GetParam()) != "Metres") {
        Zel::SetPrompt(prompt);
        ChooseSurveyUnit(app, GetParam());
        ASSERT_FALSE(HasFatalFailure());
        Zel::SetPrompt(sweepPrompt);
        ASSERT_EQ(doc.units.GetUnitName(), GetParam());
    }
    const std::string unit = doc.units.GetUnitName();
    std::map<std::string, std::vector<TypedValue>> typed;  // by item
    std::vector<std::string> findings;
    int serial = 0, refused = 0, notTaken = 0, foreignTried = 0;
    std::set<QString> pagesTyped;
    // Each walk creates one item of that name through its wizard or dialog, calling the hooks on
    // each page (or the dialog): the first types, the second mends a refusal and says whether to go on.
    using Hooks = std::pair<std::function<void(QWidget&)>, std::function<bool(QWidget&)>>;
    struct Walk {
        std::string name;
        std::function<void(const Hooks&)> create;
        QString dialog;  // the item's dialog by object name; empty: a wizard
    };
    const auto sheetHooks = [](const Hooks& hooks) {
        return std::pair{std::function<void(SheetHarness&)>([&hooks](SheetHarness& h) {
                             if (h.page())
                                 hooks.first(*h.page());
                         }),
                         std::function<bool(SheetHarness&)>(
                             [&hooks](SheetHarness& h) { return h.page() && hooks.second(*h.page()); })};
    };
    std::vector<Walk> walks;
    for (const SensorStep& sensor : kSensors)
        walks.push_back({sensor.name, [&](const Hooks& hooks) {
                             const auto [onPage, onRefused] = sheetHooks(hooks);
                             AddSystem(app, sensor, onPage, onRefused);
                         },
                         {}});
    walks.push_back({"Hydro Two", [&](const Hooks& hooks) {
                         const auto [onPage, onRefused] = sheetHooks(hooks);
                         EXPECT_GT(AddVessel(app, "Hydro Two", "30", "8", onPage, onRefused), 0.0f);
                     },
                     {}});
    // The geodesy of the template, its wizard opened again and walked to Finish.
    walks.push_back({"Geodetic", [&](const Hooks& hooks) {
                         ScriptedSheetRun run([&](SheetHarness& h) {
                             const auto press = [&](const std::function<bool()>& button) {
                                 bool done = button();
                                 while (!done && !h.closed() && hooks.second(*h.page()))
                                     done = button();
                                 return done;
                             };
                             hooks.first(*h.page());
                             for (int pages = 0; pages < 12 && !h.closed() && press([&] { return h.next(); }); ++pages)
                                 hooks.first(*h.page());
                             EXPECT_TRUE(press([&] { return h.finish(); })) << sweepPrompt->Since(0);
                         });
                         EXPECT_TRUE(Menu(app, cmdGeodeticConfiguration));
                         EXPECT_TRUE(run.ran());
                     },
                     {}});
    // A variable node on the vessel, by File > New > Variable Node.
    walks.push_back({"Node Sw", [&](const Hooks& hooks) {
                         OnModal node("variableNodeDialog", [&](QDialog& d) {
                             Type(d.findChild<QLineEdit*>("name"), "Node Sw");
                             Pick(d.findChild<QComboBox*>("object"), "Hydro One");
                             hooks.first(d);
                             PressOk(d);
                             while (d.isVisible() && hooks.second(d))
                                 PressOk(d);
                             if (d.isVisible()) {
                                 ADD_FAILURE() << "the node dialog stays: " << sweepPrompt->Since(0);
                                 Zel::Controls::DiscardDialog(d);
                             }
                         });
                         EXPECT_TRUE(Menu(app, cmdNewVariableNode));
                         EXPECT_TRUE(node.ran());
                     },
                     "variableNodeDialog"});
    for (const Walk& walk : walks) {
        const std::string& itemName = walk.name;
        std::vector<TypedValue>& values = typed[itemName];
        std::set<QWidget*> done;
        std::size_t mark = sweepPrompt->Count();
        const auto onPage = [&](QWidget& page) {
            mark = sweepPrompt->Count();
            if (!done.insert(&page).second)
                return;
            pagesTyped.insert(PageName(&page));
            static const QRegularExpression number(R"(^[-+]?\d+(?:\.(\d+))?$)");
            for (QLineEdit* e : FreeFields(&page)) {
                if (e->text() == QString::fromStdString(itemName))
                    continue;  // the item's name finds it in the tree
                TypedValue v{PageName(&page), e->objectName(), LabelOf(e), {}, e->text(), -1, e};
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
                    ++notTaken;
                    Type(e, v.before);
                    continue;
                }
                values.push_back(v);
            }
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
            Type(field->edit, field->before);
            values.erase(field);
            return true;
        };
        const std::size_t asked = sweepPrompt->Count();
        walk.create({onPage, onRefused});
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_NE(Find(app, QString::fromStdString(itemName)), nullptr) << sweepPrompt->Since(asked);
    }
    const std::string path = (fs::path(folder.Path()) / "stored-systems.db").string();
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
    for (const Walk& walk : walks) {
        const std::string& system = walk.name;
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
            // A list's values show for its row: the first row chosen, as a user picks it.
            for (QAbstractItemView* view : page.findChildren<QAbstractItemView*>())
                if (const QModelIndex first = view->model() ? view->model()->index(0, 0) : QModelIndex();
                    first.isValid() && view->isVisible() && view->isEnabled() &&
                    !qobject_cast<QComboBox*>(view->parentWidget()) && view->selectionModel() &&
                    !view->selectionModel()->hasSelection())
                    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(first).center());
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
                if (!h.next())
                    break;
            }
            h.cancel();
        });
        OnModal dialog(walk.dialog.isEmpty() ? QString("(none)") : walk.dialog, [&](QDialog& d) {
            check(d);
            Zel::Controls::DiscardDialog(d);
        });
        QTreeWidgetItem* item = Find(app, QString::fromStdString(system));
        ASSERT_NE(item, nullptr) << system;
        app.Frame().Tree().setCurrentItem(item);
        QTest::mouseDClick(app.Frame().Tree().viewport(), Qt::LeftButton, {},
                           app.Frame().Tree().visualItemRect(item).center());
        EXPECT_TRUE(walk.dialog.isEmpty() ? run.ran() : dialog.ran()) << system << ": nothing opens on double-click";
        for (const TypedValue& v : values)
            if (!seen.count({v.page, v.field}))
                findings.push_back(system + ", " + StdOf(v.page) + ", " + StdOf(v.field) + ": not reached when opened again");
    }
    std::printf("%s: %d fields of %zu pages and dialogs of %zu items typed and stored (%d refused and put back, %d "
                "take no value of their layout); %d shown again when opened again, %d in the pane, %d in the report (%d times "
                "with fewer decimals than typed)\n",
                unit.c_str(), fields, pagesTyped.size(), walks.size(), refused, notTaken, shownAgain, inPane, inReport, fitted);
    std::printf("%d text fields refused a character outside Windows-1252\n", foreignTried);
    for (const std::string& f : findings)
        std::printf("  %s\n", f.c_str());
    std::fflush(stdout);
    EXPECT_TRUE(findings.empty());
    Finish(app);
}

INSTANTIATE_TEST_SUITE_P(Units, SweepStored, ::testing::Values("Metres", "US Survey Feet"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).find("Feet") != std::string::npos ? std::string("Feet")
                                                                                              : std::string("Metres");
                         });

// The endpoint of a system whose driver talks OPC UA is text of its record (260 characters in
// Windows-1252): a character outside the code page is refused as typed, the 261st key too, and
// the full field shows its sign. (Its driver's program must be one the catalogue can find.)
TEST_F(Sweep, AnEndpointTakesWhatItsRecordHolds)
{
    Zel::TestSupport::HangGuard guard("the endpoint field", kSweepLimit);
    Zel::App::TamsoraApp app;
    StartWithDrivers(app, R"({"drivers": [
        {"id": 50778, "description": "Gyro over OPC UA", "executable": "DrvNmea.exe", "driver_type": "network",
         "winsocket_switch": "opc_ua", "endpoint": "opc.tcp://localhost:4840"}
    ]})");
    ASSERT_FALSE(HasFatalFailure());
    bool checked = false;
    ScriptedSheetRun run([&](SheetHarness& h) {
        ASSERT_TRUE(h.selectData("type", 5));
        ASSERT_TRUE(Pick(h.control<QComboBox>("driver"), "Gyro over OPC UA")) << sweepPrompt->Since(0);
        auto* endpoint = Usable<QLineEdit>(h, "endpoint");
        ASSERT_NE(endpoint, nullptr) << "no endpoint field for an OPC UA driver";
        endpoint->setFocus();
        endpoint->selectAll();
        const QString before = endpoint->text();
        KeyOf(endpoint, QChar(0x0141));
        EXPECT_EQ(endpoint->text(), before) << "a character Windows-1252 cannot hold is refused";
        endpoint->clear();
        const QString full = QString("opc.tcp://") + QString(250, QChar('h'));
        for (const QChar c : full + "x")
            KeyOf(endpoint, c);
        EXPECT_EQ(endpoint->text(), full) << "the 261st character is refused";
        auto* sign = endpoint->findChild<QWidget*>("fieldLengthSign");
        EXPECT_TRUE(sign && sign->isVisible()) << "a full field shows its sign";
        checked = true;
        h.cancel();
    });
    app.Frame().RunCommand(cmdNewSystemMenu);
    EXPECT_TRUE(run.ran());
    EXPECT_TRUE(checked);
    Finish(app);
}
