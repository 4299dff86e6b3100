// From "shown" to "stored" for every type the wizards list beyond the first hour's: every object
// type of the object wizard (with a gun array's guns and depth sensors) and every system type of
// the system wizard, in a template in metres and in one in US survey feet. Each free field of
// each page gets a value no other field has, in the field's own layout and the unit its label
// names; after Finish, save and reopen the value is in the wizard opened again, the pane and the
// report, a length printed in another length unit converted into it.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "app/gui/tests/ProgramWalk.h"
#include "app/gui/tests/SystemWalkSupport.h"
#include "app/gui/tests/WalkSupport.h"
#include "app/gui/tests/sweep/StoredValues.h"
#include "app/gui/tests/sweep/SweepFixture.h"
#include "views/core/Commands.h"

using namespace Zel::TestWalk;
using Zel::Sweep::StdOf;
using Zel::Sweep::StoredValues;
using Zel::Sweep::TypedValue;

namespace {

// The system types the first hour's sensors are (their fields are swept with them).
const std::set<int> kFirstHourTypes = {1, 3, 5, 20};

// The lists of a page whose rows open a dialog of their own on double-click, by the dialog's name.
const char* const kRowDialogs[] = {"GunOffsetDialog", "DepthSensorDialog"};

class SweepStoredTypes : public Sweep, public ::testing::WithParamInterface<const char*> {
protected:
    StoredValues stored{*sweepPrompt};

    // The first row of the page's list double-clicked, with `act` on the dialog it opens.
    static void OpenFirstRow(QWidget& page, const std::function<void(QDialog&)>& act)
    {
        auto* list = page.findChild<QAbstractItemView*>("list");
        if (!list || !list->isVisible() || !list->model() || list->model()->rowCount() == 0)
            return;
        std::vector<std::unique_ptr<OnModal>> dialogs;
        for (const char* name : kRowDialogs)
            dialogs.push_back(std::make_unique<OnModal>(name, act));
        // Laid out first, so that the row is where the click goes; then clicked and double-clicked.
        QApplication::processEvents();
        const QPoint row = list->visualRect(list->model()->index(0, 0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
    }

    // A page of targets opened again: its first reference station (chosen with the first row) edited,
    // each page of its sheet checked.
    static void OpenStation(QWidget& page, const std::function<void(QWidget&)>& check)
    {
        auto* edit = page.objectName() == "targetsPage" ? page.findChild<QPushButton*>("edit") : nullptr;
        if (!edit || !edit->isEnabled())
            return;
        Zel::TestSupport::ModalAnswers answers({{"referenceStationSheet", [&](QDialog& d) {
                                                     SheetHarness station(static_cast<Zel::Controls::WizardSheet&>(d));
                                                     for (int pages = 0; pages < 6 && station.page(); ++pages) {
                                                         check(*station.page());
                                                         if (!station.next())
                                                             break;
                                                     }
                                                     station.cancel();
                                                 }}});
        QTest::mouseClick(edit, Qt::LeftButton);
    }

    // Presses a wizard's button; while it is refused and the hooks mend the page, again.
    static bool Press(SheetHarness& h, const StoredHooks& hooks, const std::function<bool()>& button)
    {
        bool done = button();
        while (!done && !h.closed() && h.page() && hooks.second(*h.page()))
            done = button();
        return done;
    }

    // File > New > Object: an object of that type and name through every page to Finish, the
    // hooks called on each page and on the dialogs of its lists' first rows; its outline made
    // by the shape generator.
    void AddObject(Zel::App::TamsoraApp& app, int type, const QString& name, const StoredHooks& hooks)
    {
        ScriptedSheetRun run([&](SheetHarness& h) {
            const auto press = [&](const std::function<bool()>& button) { return Press(h, hooks, button); };
            OnModal generator("generateShape", [&](QDialog& d) {
                Type(d.findChild<QLineEdit*>("length"), "12");
                Type(d.findChild<QLineEdit*>("width"), "3");
                PressOk(d);
            });
            const auto onPage = [&] {
                // A squat model, whose page follows.
                if (auto* squat = Usable<QComboBox>(h, "squatMethod"); squat && squat->currentIndex() == 0)
                    h.selectIndex("squatMethod", 1);
                // Guns and depth sensors, whose lists then open their dialogs.
                for (const char* count : {"gunCount", "sensorCount"})
                    if (auto* field = Usable<QLineEdit>(h, count); field && field->text().toInt() == 0)
                        Type(field, "2");
                if (auto* shape = dynamic_cast<Zel::ObjectEditors::VesselPageShape*>(h.page())) {
                    EXPECT_TRUE(QTest::qWaitFor([&] { return !shape->shapes().IsEmpty(); }, 10000))
                        << name.toStdString() << ": no outline generated";
                }
                if (!h.page())
                    return;
                hooks.first(*h.page());
                OpenFirstRow(*h.page(), [&](QDialog& d) {
                    hooks.first(d);
                    PressOk(d);
                    while (d.isVisible() && hooks.second(d))
                        PressOk(d);
                    if (d.isVisible()) {
                        ADD_FAILURE() << d.objectName().toStdString() << " stays: " << sweepPrompt->Since(0);
                        Zel::Controls::DiscardDialog(d);
                    }
                });
            };
            ASSERT_TRUE(h.selectData("type", type)) << "no object type " << type;
            EXPECT_TRUE(h.setText("name", name));
            onPage();
            for (int pages = 0; pages < 12 && !h.closed() && press([&] { return h.next(); }); ++pages)
                onPage();
            EXPECT_TRUE(press([&] { return h.finish(); }))
                << name.toStdString() << " stops at page " << h.activePage() << ": " << sweepPrompt->Since(0);
        });
        EXPECT_TRUE(Menu(app, cmdNewObject));
        EXPECT_TRUE(run.ran());
    }

    // File > New > System: a system of that type with its first driver, on a serial port of its
    // own or a network address, placed on the first vessel, one entry in each list of parts;
    // every page to Finish with the hooks called on each.
    void AddTypedSystem(Zel::App::TamsoraApp& app, int type, const QString& name, int serialPort,
                        const StoredHooks& hooks)
    {
        using namespace Zel::TestSupport;
        // A generic observation asks for its name: a name of its own.
        const auto nameObservation = [](QDialog& d) {
            if (auto* field = d.findChild<QLineEdit*>("name"); field && field->text().isEmpty())
                Type(field, "Observed");
            PressOk(d);
        };
        // A reference station added on a page of targets: its pages typed like the system's.
        const auto typeStation = [&](QDialog& d) {
            SheetHarness station(static_cast<Zel::Controls::WizardSheet&>(d));
            for (int pages = 0; pages < 6 && !station.closed() && station.page(); ++pages) {
                Zel::TestSupport::ChooseFirstEntries(d);
                hooks.first(*station.page());
                if (!Press(station, hooks, [&] { return station.next(); }))
                    break;
            }
            EXPECT_TRUE(Press(station, hooks, [&] { return station.finish(); })) << sweepPrompt->Since(0);
        };
        ModalAnswers answers({{"defineObservations", AddFirstObservation},
                              {"selectNodes", ChooseFirstNode},
                              {"observationName", nameObservation},
                              {"obsNameAndSlot", nameObservation},
                              {"referenceStationSheet", typeStation}});
        ScriptedSheetRun run([&](SheetHarness& h) {
            const auto press = [&](const std::function<bool()>& button) { return Press(h, hooks, button); };
            // The types offered follow the systems there are (one time synchronisation, the free slots of
            // the related systems).
            if (!h.selectData("type", type)) {
                stored.notMade.insert(name.toStdString());
                h.cancel();
                return;
            }
            auto* drivers = h.control<QComboBox>("driver");
            ASSERT_TRUE(drivers && drivers->count() > 0) << "no driver for system type " << type;
            h.selectIndex("driver", 0);
            EXPECT_TRUE(h.setText("name", name));
            GiveNetworkPort(h, type);
            if (auto* address = Usable<QWidget>(h, "ipAddress"))
                if (auto* first = address->findChild<QLineEdit*>(); first && first->text().toInt() == 0)
                    Type(first, "192.168.1.50");
            if (auto* port = Usable<QComboBox>(h, "port")) {
                EXPECT_TRUE(Pick(port, QStringLiteral("/dev/ttyS%1").arg(serialPort)) ||
                            Pick(port, QStringLiteral("COM%1").arg(serialPort + 1)));
            }
            if (auto* events = Usable<QComboBox>(h, "eventDefinitions"); events && events->count() > 0)
                h.selectIndex("eventDefinitions", 0);
            std::set<QWidget*> added;
            for (int step = 0; step < 20 && !h.closed() && h.page(); ++step) {
                PlaceOn(h, "Hydro One");
                FillCommonChoices(h, -1);
                // A page listing what the system is made of gets one entry the first time it shows.
                if (added.insert(h.page()).second)
                    for (const char* button : {"add", "addGeneric"})
                        if (auto* add = Usable<QPushButton>(h, button))
                            QTest::mouseClick(add, Qt::LeftButton);
                FillCommonChoices(h, -1);
                hooks.first(*h.page());
                if (!press([&] { return h.next(); }))
                    break;
            }
            EXPECT_TRUE(press([&] { return h.finish(); }))
                << name.toStdString() << " stops at page " << h.activePage() << ": " << sweepPrompt->Since(0);
        });
        EXPECT_TRUE(Menu(app, cmdNewSystemMenu));
        EXPECT_TRUE(run.ran());
    }

    // The set-up the every-type walks start from, in the test's survey unit. A user who goes on
    // applies what was typed for an observation, keeps a system without one and adds a generic
    // one where offered.
    void StartEveryType(Zel::App::TamsoraApp& app)
    {
        StartSetUp(app, true);
        ASSERT_FALSE(HasFatalFailure());
        sweepPrompt->goOnAt = {"Some of the observation properties were modified", "No Slot value was entered",
                               "A valid observation is required", "You are about to add a generic observation"};
        UseSurveyUnit(app, GetParam());
    }

    // A walk for every object type and every system type the wizards list (those of the first
    // hour's sensors aside), in that order; `typeOf` gets each item's type, `listed` the system
    // types. Returns the object types listed and the walks.
    std::pair<std::vector<std::pair<int, QString>>, std::vector<StoredWalk>>
    TypeWalks(Zel::App::TamsoraApp& app, std::map<std::string, QString>& typeOf, std::set<int>& listed)
    {
        const auto objectTypes = WizardTypes(app, cmdNewObject);
        const auto systemTypes = WizardTypes(app, cmdNewSystemMenu);
        std::vector<StoredWalk> walks;
        // The objects first: systems of some types sit on a towed or dredging object.
        for (const auto& [type, text] : objectTypes) {
            const QString name = QStringLiteral("Ob%1").arg(type);
            typeOf[name.toStdString()] = text;
            walks.push_back({name.toStdString(),
                             [&app, this, type, name](const StoredHooks& hooks) { AddObject(app, type, name, hooks); },
                             {},
                             [](QWidget& page, const std::function<void(QWidget&)>& check) {
                                 OpenFirstRow(page, [&](QDialog& d) {
                                     check(d);
                                     Zel::Controls::DiscardDialog(d);
                                 });
                             },
                             {"gunCount", "sensorCount"}});
        }
        // A serial port for each system: the machine's ports from COM1 on.
        std::vector<int> ports(80);
        std::iota(ports.begin(), ports.end(), 1);
        Zel::SystemEditors::CSystemPageDefinition::setComputerPortsForTesting(ports);
        int port = 8;
        for (const auto& [type, text] : systemTypes) {
            if (!listed.insert(type).second || kFirstHourTypes.count(type))
                continue;
            const QString name = QStringLiteral("Sy%1").arg(type);
            typeOf[name.toStdString()] = text;
            walks.push_back({name.toStdString(),
                             [&app, this, type, name, serial = port++](const StoredHooks& hooks) {
                                 AddTypedSystem(app, type, name, serial, hooks);
                             },
                             {},
                             OpenStation,
                             // A multi-transducer sounder has one beam width: the along field follows the
                             // across one as that is typed, so only the across one is typed.
                             type == 26 ? std::set<QString>{"beamAlong"} : std::set<QString>{}});
        }
        return {objectTypes, walks};
    }
};

}  // namespace

TEST_P(SweepStoredTypes, WhatEveryTypesPagesTakeIsWhatTheTemplateKeeps)
{
    Zel::TestSupport::HangGuard guard("every type's stored values", kSweepLimit);
    Zel::App::TamsoraApp app;
    StartEveryType(app);
    ASSERT_FALSE(HasFatalFailure());
    std::map<std::string, QString> typeOf;  // by item
    std::set<int> listed;                   // the list's first entries (the usual types) come again in its full part
    const auto [objectTypes, walks] = TypeWalks(app, typeOf, listed);
    ASSERT_FALSE(HasFatalFailure());
    stored.known = {
        // As the pane and the report are laid out: a vessel's time corrections, height and descriptions
        // in the report for object types below 10 only, a gun array without its firing pressure in the
        // report, its gun mask in neither (each is shown again in the wizard).
        {"Ob10, Zel::ObjectEditors::ObjectPageDefinition, height", "the report lists these for object types below 10"},
        {"Ob10, Zel::ObjectEditors::VesselPageParam, steeredPoint", "as above"},
        {"Ob10, Zel::ObjectEditors::VesselPageParam, navigationSystems", "as above"},
        {"Ob10, Zel::ObjectEditors::VesselPageParam, secondsToMaster", "as above"},
        {"Ob10, Zel::ObjectEditors::VesselPageParam, hoursToUtc", "as above"},
        {"Ob2, Zel::ObjectEditors::GunPageParameters, pressure", "the report's gun arrays have no firing pressure"},
        {"Ob2, Zel::ObjectEditors::ObjectPageDefinition, gunMask", "the pane and the report show no gun mask"},
        // A dredging system's update interval is the one its main page's Update Rate list sets (1/3,
        // 1/5 or 1/7 s), over the definition page's.
        {"Sy29, definitionPage, updateRate", "the dredging main page's update rate sets the interval"},
    };
    CreateStored(app, stored, walks);
    ASSERT_FALSE(HasFatalFailure());
    SaveReopenAndCheck(app, stored, walks, "stored-types.db");
    RefuseInvalid(app, stored, walks);
    std::printf("%zu object types and %zu system types listed (%zu of them the first hour's); fields typed by item:\n",
                objectTypes.size(), listed.size(), kFirstHourTypes.size());
    for (const StoredWalk& walk : walks)
        std::printf("  %s (%s): %zu\n", walk.name.c_str(), StdOf(typeOf[walk.name]).c_str(),
                    stored.typed[walk.name].size());
    for (const std::string& name : stored.notMade)
        std::printf("  %s: its type was not offered at its turn\n", name.c_str());
    Finish(app);
}

// Every number field of every type's pages, each made as above: the slips a user's fingers make
// typed in round by round, each taken whole (and kept through save and reopen) or refused naming
// its field, the old value kept.
TEST_P(SweepStoredTypes, HostileNumbersInEveryTypesFieldsAreTakenWholeOrRefusedByName)
{
    Zel::TestSupport::HangGuard guard("every type's number fields", 3 * kSweepLimit);
    Zel::App::TamsoraApp app;
    StartEveryType(app);
    ASSERT_FALSE(HasFatalFailure());
    std::map<std::string, QString> typeOf;
    std::set<int> listed;
    const auto walks = TypeWalks(app, typeOf, listed).second;
    ASSERT_FALSE(HasFatalFailure());
    stored.known = {{"Sy29, definitionPage, updateRate", "the dredging main page's update rate sets the interval"},
                    {"Sy15, definitionPage, updateRate", "a time synchronisation's interval 0 stands for 1 s"}};
    CreateStored(app, stored, walks);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GT(TypeHostileNumbers(app, stored, walks, "hostile-numbers.db"), 0);
    Finish(app);
}

// A system whose driver talks OPC UA (no shipped driver does: one of a catalogue of its own), its
// endpoint and the other fields of its pages typed, stored, read back and refused invalid values
// like every type's.
TEST_P(SweepStoredTypes, AnOpcUaSystemKeepsItsEndpoint)
{
    Zel::TestSupport::HangGuard guard("an OPC UA system's stored values", kSweepLimit);
    Zel::App::TamsoraApp app;
    StartWithDrivers(app, kOpcUaGyroDrivers);
    ASSERT_FALSE(HasFatalFailure());
    UseSurveyUnit(app, GetParam());
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<StoredWalk> walks = {
        {"Opc", [&](const StoredHooks& hooks) { AddTypedSystem(app, 5, "Opc", 0, hooks); }, {}}};
    CreateStored(app, stored, walks);
    ASSERT_FALSE(HasFatalFailure());
    SaveReopenAndCheck(app, stored, walks, "stored-opc-ua.db");
    RefuseInvalid(app, stored, walks);
    const auto& values = stored.typed["Opc"];
    EXPECT_TRUE(std::any_of(values.begin(), values.end(), [](const TypedValue& v) { return v.field == "endpoint"; }))
        << "the endpoint was not typed";
    Finish(app);
}

INSTANTIATE_TEST_SUITE_P(Units, SweepStoredTypes, ::testing::Values("Metres", "US Survey Feet"), UnitTestName);

// What the stored sweep takes for a typed number found in a pane or report line: the value to its
// decimals, or cut or rounded to fewer; a length in another length unit than the field's only as
// the typed value converted into it (US survey foot 1200/3937 m, foot 0.3048 m).
TEST(SweepRules, AStoredNumberIsFoundInTheUnitItIsPrintedIn)
{
    struct Case {
        const char* line;
        const char* typed;
        int decimals;
        const char* unit;  // the field's
        bool held;
    };
    const Case cases[] = {
        {"SD height:  15.123 m ", "15.123", 3, "m", true},
        {"SD height:  15.123 ftUS ", "15.123", 3, "m", false},  // the number of metres, labelled feet
        {"SD height:  49.616 ftUS ", "15.123", 3, "m", true},   // 15.123 m in US survey feet
        {"SD height:  4.609 m ", "15.123", 3, "ftUS", true},    // 15.123 US survey feet in metres
        {"Easting:  37629.705 m ", "123456.789", 3, "ftUS", true},
        {"Easting:  37629.705 m ", "123456.789", 3, "ft", false},  // an international foot is not a survey foot
        {"SD sound velocity:  41.123 m/s ", "41.123", 3, "m/s", true},
        {"SD sound velocity:  134.918 ftUS/s ", "41.123", 3, "m/s", true},
        {"SD sound velocity:  134.918 ftUS ", "41.123", 3, "m/s", false},  // a speed is not a length
        {"A-priori SD : 104  deg", "104.123456", 6, "deg", true},          // cut to four characters
        {"Offset : 12.1  m", "12.123", 3, "m", true},                      // rounded to its column
        {"Offset : 12.2  m", "12.123", 3, "m", false},
        {"Latency : 21.123  s", "21.123", 3, "s", true},
        {"Name : Sw8q", "Sw8q", -1, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TypedValue v;
        v.typed = c.typed;
        v.decimals = c.decimals;
        v.unit = c.unit;
        int fitted = 0;
        EXPECT_EQ(Zel::Sweep::Holds(c.line, v, fitted), c.held);
    }
}
