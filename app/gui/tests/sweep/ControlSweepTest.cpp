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
#include "app/gui/tests/sweep/StoredValues.h"
#include "app/gui/tests/sweep/SweepFixture.h"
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
using Zel::Sweep::KeyOf;
using Zel::Sweep::LabelOf;
using Zel::Sweep::Names;
using Zel::Sweep::SweepPrompt;
using Zel::Sweep::TypeOver;
using Zel::Sweep::WideMetrics;

namespace {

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
    {"DepthSensorDialog",
     "gun array with two sensors, depth sensor definitions page, the list's first row double-clicked (list)"},
};

// Input dialogs whose Cancel or Escape, once a field was typed into or a box ticked, must ask
// before the entries go (those whose only entries are lists and tables are not tried).
const char* const kDialogsAsking[] = {"importSvp",   "velocityProfile",  "generateShape",
                                      "dxfSettings", "TestGeoParDialog", "renumberPortsDialog"};
const char* const kObjectDialogsAsking[] = {"dxfSettings",      "headModelImport",  "cellProperties",
                                            "defaultHeadShape", "importFromDredge", "generateShape"};
const char* const kSystemDialogsAsking[] = {"dredgeStatus"};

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
        sweep->Run("menu Geodetic Parameters, geodetic wizard mode",
                   [&] { frame.RunCommand(cmdEditGeodeticParameters); });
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
                         [](const ::testing::TestParamInfo<TypedWizard>& info) {
                             return std::string(info.param.name);
                         });

// From "shown" to "stored": every field of the general sheet's four pages takes a value that
// fills it (with letters outside ASCII that Windows-1252 holds); one more key is refused and the
// full field shows its sign; a character the code page has no byte for is refused by name and
// changes nothing; a date outside the calendar is refused by Next or Finish naming its field.
// After Finish, save and reopen, each value (a date as the sheet writes it) is the one in the
// sheet, the pane and the report.
TEST_F(Sweep, WhatTheGeneralSheetTakesIsWhatTheTemplateKeeps)
{
    Zel::TestSupport::HangGuard guard("the general sheet's stored values", kSweepLimit);
    Zel::App::TamsoraApp app;
    StartSetUp(app);
    ASSERT_FALSE(HasFatalFailure());
    CTamsoraDoc& doc = app.Document();
    struct Field {
        const char* name;
        int limit;      // characters; 0: a number or date typed as it stands
        QString typed;  // for limit 0
        bool listed;    // shown in the pane and the report as typed
    };
    const Field fields[] = {
        {"lineName", 80, {}, true},
        {"lineSequence", 0, "4321", false},
        {"lineDescription", 30, {}, true},
        {"projectIdentifier", 8, {}, true},
        {"projectName", 25, {}, true},
        {"projectStart", 0, "2027-01-15", true},
        {"projectEnd", 0, "2027-02-01", true},
        {"projectDescription", 52, {}, true},
        {"client", 52, {}, true},
        {"geophysicalContractor", 52, {}, true},
        {"positioningContractor", 52, {}, true},
        {"processingContractor", 52, {}, true},
        {"mediaIssued", 0, "2027-01-20", true},
        {"mediaPreparedBy", 17, {}, true},
        {"mediaLabel", 11, {}, true},
        {"mediaFormat", 12, {}, true},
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
    int typedFields = 0, refusedForeign = 0, refusedDates = 0;
    {
        ScriptedSheetRun run([&](SheetHarness& h) {
            for (int page = 0; page < 4; ++page) {
                for (const Field& f : fields) {
                    auto* edit = qobject_cast<QLineEdit*>(h.page()->findChild<QLineEdit*>(f.name));
                    if (!edit)
                        continue;
                    SCOPED_TRACE(f.name);
                    // A date with no 13th month: refused by Next or Finish, naming the field.
                    if (auto* date = qobject_cast<MaskedLineEdit*>(edit)) {
                        const std::size_t asked = sweepPrompt->Count();
                        TypeOver(date, "2026-13-45");
                        const int id = h.activePage();
                        const bool went = page < 3 ? h.next() : h.finish();
                        const std::string said = sweepPrompt->Since(asked);
                        EXPECT_FALSE(went) << "2026-13-45 taken";
                        EXPECT_TRUE(Names(said, LabelOf(date))) << "refused without its name: " << said;
                        refusedDates += !went;
                        if (went && !h.closed() && page < 3) {
                            ASSERT_TRUE(h.back() && h.activePage() == id);
                        }
                        ASSERT_FALSE(h.closed());
                    }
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
    const auto general =
        std::find_if(doc.items.begin(), doc.items.end(), [](const sItemData& i) { return i.type == typeGeneral; });
    ASSERT_NE(general, doc.items.end());
    const std::string pane = Zel::Views::BuildPropertySheet(doc, static_cast<int>(general - doc.items.begin())).Dump();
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
    EXPECT_EQ(refusedDates, 3);
    std::printf("%d fields of 4 pages typed, stored and read back; %d foreign characters refused, %d dates out of the "
                "calendar refused\n",
                typedFields, refusedForeign, refusedDates);
    Finish(app);
}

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
    StartInUnit(app, GetParam());
    ASSERT_FALSE(HasFatalFailure());
    Zel::Sweep::StoredValues stored(*sweepPrompt);
    std::vector<StoredWalk> walks;
    for (const SensorStep& sensor : kSensors)
        walks.push_back({sensor.name,
                         [&](const StoredHooks& hooks) {
                             const auto [onPage, onRefused] = SheetHooks(hooks);
                             AddSystem(app, sensor, onPage, onRefused);
                         },
                         {}});
    walks.push_back({"Hydro Two",
                     [&](const StoredHooks& hooks) {
                         const auto [onPage, onRefused] = SheetHooks(hooks);
                         EXPECT_GT(AddVessel(app, "Hydro Two", "30", "8", onPage, onRefused), 0.0f);
                     },
                     {}});
    // The geodesy of the template, its wizard opened again and walked to Finish.
    walks.push_back({"Geodetic",
                     [&](const StoredHooks& hooks) {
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
    walks.push_back({"Node Sw",
                     [&](const StoredHooks& hooks) {
                         OnModal node("variableNodeDialog", [&](QDialog& d) {
                             Type(d.findChild<QLineEdit*>("name"), "Node Sw");
                             Pick(d.findChild<QComboBox*>("object"), "Hydro One");
                             hooks.first(d);
                             PressOkStored(d, hooks, "the node dialog");
                         });
                         EXPECT_TRUE(Menu(app, cmdNewVariableNode));
                         EXPECT_TRUE(node.ran());
                     },
                     "variableNodeDialog"});
    // The report says whether a multibeam steers its beams, not from which angle.
    stored.known = {{"Multibeam, accuracyPage, minSteering", "the report prints beam steering as Yes or No"}};
    CreateStored(app, stored, walks);
    ASSERT_FALSE(HasFatalFailure());
    SaveReopenAndCheck(app, stored, walks, "stored-systems.db");
    RefuseInvalid(app, stored, walks);
    EXPECT_GT(TypeHostileNumbers(app, stored, walks, "hostile-numbers.db"), 0);
    Finish(app);
}

INSTANTIATE_TEST_SUITE_P(Units, SweepStored, ::testing::Values("Metres", "US Survey Feet"), UnitTestName);

// The endpoint of a system whose driver talks OPC UA is text of its record (260 characters in
// Windows-1252): a character outside the code page is refused as typed, the 261st key too, and
// the full field shows its sign. (Its driver's program must be one the catalogue can find.)
TEST_F(Sweep, AnEndpointTakesWhatItsRecordHolds)
{
    Zel::TestSupport::HangGuard guard("the endpoint field", kSweepLimit);
    Zel::App::TamsoraApp app;
    StartWithDrivers(app, kOpcUaGyroDrivers);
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
