// From "shown" to "stored" on the dialogs and sheets the wizards and menus open: the observation
// dialogs of a position system (one observation of every type its page offers, named in the
// observation name dialog, its slots in the slot dialog, its parameters row by row), the fixed-node
// sheet in both coordinate forms, the motion sensor's offsets in every unit its lists offer, a
// system's serial line from the wizard's lists, Change Port I/O Parameters and Renumber I/O Ports,
// a network system's address and port; in metres and in US survey feet. After save and reopen each
// value is in the pane (with the unit shown beside its field), the report and the window opened
// again; then each field refuses an invalid value by name and the template stays as it was.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRadioButton>
#include <QTreeWidget>

#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "app/gui/tests/ProgramWalk.h"
#include "controls/common/IpAddressEdit.h"
#include "systems/drivers/ComPorts.h"
#include "app/gui/tests/sweep/StoredValues.h"
#include "app/gui/tests/sweep/SweepFixture.h"
#include "views/core/ReportWriter.h"
#include "views/core/TemplateReport.h"

using namespace Zel::TestWalk;
using Zel::Sweep::SelectFirstRows;
using Zel::Sweep::StoredValues;

namespace {

// An angle of the geographic fields' own layout (degrees;minutes;seconds and hemisphere),
// distinct for each serial number.
QString AngleOf(QLineEdit& field, int serial)
{
    const QString name = field.objectName();
    if (name != "latitude" && name != "longitude")
        return {};
    return QStringLiteral("%1;%2;%3.%4%5")
        .arg(name == "latitude" ? 52 : 4)
        .arg(serial % 60, 2, 10, QChar('0'))
        .arg(serial % 60, 2, 10, QChar('0'))
        .arg(serial, 4, 10, QChar('0'))
        .arg(name == "latitude" ? "N" : "E");
}

// The factor from one unit to another of an observation's unit list, by their names (lengths in
// metres, angles in radians, by their published definitions); none for a unit not known here.
std::optional<double> UnitFactor(const QString& from, const QString& to)
{
    const std::pair<const char*, double> kUnits[] = {
        {"Meters", 1.0},
        {"Metres", 1.0},
        {"International Feet", 0.3048},
        {"Feet", 0.3048},
        {"US Survey Feet", 1200.0 / 3937.0},
        {"Degrees", std::numbers::pi / 180.0},
        {"Radians", 1.0},
        {"Grads", std::numbers::pi / 200.0},
        {"Gons", std::numbers::pi / 200.0},
        {"Arc Minutes", std::numbers::pi / 10800.0},
        {"Arc Seconds", std::numbers::pi / 648000.0},
    };
    const auto size = [&](const QString& name) -> std::optional<double> {
        for (const auto& [unit, value] : kUnits)
            if (name.compare(unit, Qt::CaseInsensitive) == 0)
                return value;
        return std::nullopt;
    };
    const auto a = size(from), b = size(to);
    if (!a || !b)
        return std::nullopt;
    return *a / *b;
}

// The motion sensor's rotation and heave units, as its lists name them.
struct MotionUnits {
    const char* name;
    const char* rotation;
    const char* heave;
    bool ioLists;  // the serial line chosen from the wizard's lists
};
const MotionUnits kMotionUnits[] = {
    {"Motion Deg", "Degrees", "Meters", true},
    {"Motion Gon", "Grads", "Feet", false},
    {"Motion Rad", "Radians", "Survey Unit", false},
};

}  // namespace

class SweepStoredDialogs : public Sweep, public ::testing::WithParamInterface<const char*> {};

TEST_P(SweepStoredDialogs, WhatTheObservationNodeAndSensorDialogsTakeIsWhatTheTemplateKeeps)
{
    Zel::TestSupport::HangGuard guard("the dialogs' stored values", kSweepLimit);
    Zel::App::TamsoraApp app;
    StartInUnit(app, GetParam());
    ASSERT_FALSE(HasFatalFailure());
    // The observation properties typed for a row are applied when another row is chosen.
    sweepPrompt->goOnAt = {"Some of the observation properties were modified"};
    StoredValues stored(*sweepPrompt);
    stored.valueOf = [](QLineEdit& field, int serial) {
        if (QString angle = AngleOf(field, serial); !angle.isEmpty())
            return angle;
        // The offsets of a motion sensor within their limits in every unit.
        if (field.objectName() == "rollOffset" || field.objectName() == "pitchOffset" ||
            field.objectName() == "heaveOffset")
            return QStringLiteral("0.%1").arg(serial, 3, 10, QChar('0'));
        // The heave delay within its -0.2 to 2 s.
        if (field.objectName() == "delay")
            return QStringLiteral("1.%1").arg(serial, 3, 10, QChar('0'));
        return QString();
    };
    stored.unitsInPane = true;
    // The report says whether a multibeam steers its beams, not from which angle.
    stored.known = {{"Net Beam, accuracyPage, minSteering", "the report prints beam steering as Yes or No"}};
    std::vector<StoredWalk> walks;

    // Fixed nodes by File > New > Fixed Node, in geographic and in grid coordinates.
    for (const bool grid : {false, true}) {
        const std::string name = grid ? "Fix Grid" : "Fix Geo";
        walks.push_back({name,
                         [&, grid, name](const StoredHooks& hooks) {
                             ScriptedSheetRun run([&](SheetHarness& h) {
                                 Type(h.control<QLineEdit>("name"), QString::fromStdString(name));
                                 if (grid)
                                     QTest::mouseClick(h.control<QRadioButton>("grid"), Qt::LeftButton);
                                 // The height on the ellipsoid of the template's other datum.
                                 if (auto* vertical = Usable<QComboBox>(h, "verticalDatum"); vertical && !grid)
                                     for (int i = 0; i < vertical->count(); ++i)
                                         if (vertical->itemData(i).toInt() < 0) {
                                             vertical->setCurrentIndex(i);
                                             emit vertical->activated(i);
                                             stored.Pick(name,
                                                         {"fixedNodePage", "verticalDatum", "Vertical Datum",
                                                          vertical->currentText(), vertical->currentText(), vertical});
                                             break;
                                         }
                                 hooks.first(*h.page());
                                 bool done = h.finish();
                                 while (!done && !h.closed() && hooks.second(*h.page()))
                                     done = h.finish();
                                 EXPECT_TRUE(done) << sweepPrompt->Since(0);
                                 if (!done)
                                     h.cancel();
                             });
                             EXPECT_TRUE(Menu(app, cmdNewFixedNode));
                             EXPECT_TRUE(run.ran());
                         },
                         {}});
    }

    // A position system whose observation page gets one observation of every type it offers,
    // each added to a node, which opens the observation name dialog.
    const SensorStep position{"Obs Nav", {10}, {}, 3, "9600", "", "", {}};
    QStringList named;
    int slotted = 0;
    const auto everyObservation = [&](QWidget& page) {
        auto* add = page.findChild<QPushButton*>("add");
        if (page.objectName() != "observationDefinitionPage" || !add || !named.isEmpty())
            return;
        QStringList types;
        {
            OnModal define("defineObservations", [&](QDialog& d) {
                auto* type = d.findChild<QComboBox*>("type");
                for (int i = 0; type && i < type->count(); ++i)
                    types << type->itemText(i);
                Zel::Controls::DiscardDialog(d);
            });
            QTest::mouseClick(add, Qt::LeftButton);
            EXPECT_TRUE(define.ran());
        }
        for (const QString& typeName : types) {
            const std::size_t asked = sweepPrompt->Count();
            OnModal define("defineObservations", [&](QDialog& d) {
                EXPECT_TRUE(Pick(d.findChild<QComboBox*>("type"), typeName));
                if (auto* node = d.findChild<QComboBox*>("atNode"); node && node->isEnabled() && node->count() > 0) {
                    node->setCurrentIndex(0);
                    emit node->activated(0);
                }
                OnModal select("selectNodes", [&](QDialog& s) {
                    auto* nodes = s.findChild<QListWidget*>("nodes");
                    if (nodes && nodes->count() > 0)
                        nodes->setCurrentRow(0);
                    PressOk(s);
                    if (s.isVisible())
                        Zel::Controls::DiscardDialog(s);
                });
                // The name of each observation to a node, as its dialog asks it.
                int rows = 0;
                const auto nameDialog = [&] {
                    return std::make_unique<OnModal>("observationName", [&](QDialog& n) {
                        ++rows;
                        stored.TypeInto(n, "observationName/" + typeName);
                        PressOk(n);
                        while (n.isVisible() && stored.Refused(n))
                            PressOk(n);
                        if (n.isVisible())
                            Zel::Controls::DiscardDialog(n);
                    });
                };
                auto name = nameDialog();
                auto* toNodes = d.findChild<QPushButton*>("add");
                EXPECT_TRUE(toNodes && toNodes->isEnabled()) << typeName.toStdString() << ": Add greyed";
                if (toNodes && toNodes->isEnabled())
                    QTest::mouseClick(toNodes, Qt::LeftButton);
                EXPECT_TRUE(select.ran()) << typeName.toStdString();
                // A row still without its name gets it by Edit Name.
                auto* list = d.findChild<QTreeWidget*>("toNodes");
                for (int row = 0; list && row < list->topLevelItemCount(); ++row)
                    if (list->topLevelItem(row)->text(1).isEmpty()) {
                        name = nameDialog();
                        list->clearSelection();
                        list->topLevelItem(row)->setSelected(true);
                        QTest::mouseClick(d.findChild<QPushButton*>("editName"), Qt::LeftButton);
                        EXPECT_TRUE(name->ran()) << typeName.toStdString() << ": Edit Name asks nothing";
                    }
                if (rows > 0)
                    named << typeName;
                PressOk(d);
                if (d.isVisible()) {
                    ADD_FAILURE() << typeName.toStdString()
                                  << ": the observation was refused: " << sweepPrompt->Since(asked);
                    Zel::Controls::DiscardDialog(d);
                }
            });
            QTest::mouseClick(add, Qt::LeftButton);
            EXPECT_TRUE(define.ran()) << typeName.toStdString();
        }
        EXPECT_EQ(named, types) << "each observation added to a node asks for its name";
        // The slots of each observation, by Edit Slot.
        auto* list = page.findChild<QTreeWidget*>("observations");
        auto* editSlot = page.findChild<QPushButton*>("editSlot");
        for (int row = 0; list && editSlot && row < list->topLevelItemCount(); ++row) {
            list->clearSelection();
            list->topLevelItem(row)->setSelected(true);
            list->setCurrentItem(list->topLevelItem(row));
            if (!editSlot->isVisible() || !editSlot->isEnabled())
                continue;
            OnModal slotDialog("editSlot", [&](QDialog& d) {
                stored.TypeInto(d, QStringLiteral("editSlot/%1").arg(row));
                // Slots the driver lists are chosen from its list.
                for (const char* name : {"slotList1", "slotList2"})
                    if (auto* choice = d.findChild<QComboBox*>(name);
                        choice && choice->isVisibleTo(&d) && choice->isEnabled() && choice->count() > 0)
                        Pick(choice, choice->itemText(row % choice->count()));
                PressOk(d);
                if (d.isVisible()) {
                    ADD_FAILURE() << "the slots were refused: " << sweepPrompt->Since(0);
                    Zel::Controls::DiscardDialog(d);
                }
            });
            QTest::mouseClick(editSlot, Qt::LeftButton);
            EXPECT_TRUE(slotDialog.ran());
            ++slotted;
        }
    };
    // The parameters of each observation, its row chosen; the names are those the name dialog gave.
    const auto eachRow = [](QWidget& page, const std::function<void(int row)>& act) {
        auto* list = page.findChild<QTreeWidget*>("observations");
        for (int row = 0; list && row < list->topLevelItemCount(); ++row) {
            list->clearSelection();
            list->topLevelItem(row)->setSelected(true);
            list->setCurrentItem(list->topLevelItem(row));
            act(row);
        }
    };
    // Each row's values typed in the first unit of its list, then shown in another: converted by
    // the two units, and stored so.
    int converted = 0;
    const auto everyParameter = [&](QWidget& page) {
        stored.skipped = {"name"};
        eachRow(page, [&](int row) {
            const QString as = QStringLiteral("observationParameterPage/%1").arg(row);
            auto* unit = page.findChild<QComboBox*>("unit");
            const bool units = unit && unit->isEnabled() && unit->count() > 1;
            if (units)
                Pick(unit, unit->itemText(0));
            const QString from = units ? unit->currentText() : QString();
            stored.TypeInto(page, as);
            if (!units)
                return;
            Pick(unit, unit->itemText(1 + row % (unit->count() - 1)));
            const std::optional<double> f = UnitFactor(from, unit->currentText());
            if (!f) {
                ADD_FAILURE() << "no factor known from " << from.toStdString() << " to "
                              << unit->currentText().toStdString();
                return;
            }
            for (Zel::Sweep::TypedValue& v : stored.typed[position.name]) {
                if (v.page != as || (v.field != "sd" && v.field != "fixed" && v.field != "variable") || !v.edit)
                    continue;
                const double expected = v.typed.toDouble() * *f;
                const double shown = v.edit->text().toDouble();
                EXPECT_NEAR(shown, expected,
                            std::abs(expected) * 2e-6 + 0.5 * std::pow(10.0, -v.decimals) * std::abs(*f))
                    << v.field.toStdString() << " typed " << v.typed.toStdString() << " in " << from.toStdString()
                    << ", shown in " << unit->currentText().toStdString();
                static const QRegularExpression number(R"(^[-+]?\d+(?:\.(\d+))?$)");
                v.typed = v.edit->text().trimmed();
                v.decimals = static_cast<int>(number.match(v.typed).captured(1).size());
                ++converted;
            }
        });
        stored.skipped.clear();
    };
    // An observation's parameter opened again takes an invalid value (an SD below zero, a text
    // that is not a number) only to refuse it by name on Apply; the value before it comes back.
    int parametersRefused = 0;
    const auto refuseOnApply = [&](QWidget& page, const QString& as) {
        auto* apply = page.findChild<QPushButton*>("apply");
        for (const Zel::Sweep::TypedValue& v : stored.typed[position.name]) {
            auto* e = v.page == as ? page.findChild<QLineEdit*>(v.field) : nullptr;
            if (!e || !e->isEnabled() || !e->isVisibleTo(&page) || v.decimals < 0)
                continue;
            const QString old = e->text();
            const QString invalid = v.field == "sd" ? "-1" : "abc";
            e->setFocus();
            e->selectAll();
            for (const QChar ch : invalid)
                Zel::Sweep::KeyOf(e, ch);
            const std::size_t mark = sweepPrompt->Count();
            if (e->text() != old && apply && apply->isEnabled())
                QTest::mouseClick(apply, Qt::LeftButton);
            const std::string said = sweepPrompt->Since(mark);
            if (e->text() != old) {
                EXPECT_TRUE(Zel::Sweep::Names(said, v.label))
                    << as.toStdString() << ", " << v.field.toStdString() << " (" << v.label.toStdString()
                    << "): " << invalid.toStdString()
                    << (said.empty() ? " taken" : " refused without its name: " + said);
                Type(e, old);
            }
            ++parametersRefused;
        }
    };
    walks.push_back({position.name,
                     [&](const StoredHooks& hooks) {
                         const auto [onPage, onRefused] = SheetHooks(hooks);
                         AddSystem(
                             app, position,
                             [&, onPage = onPage](SheetHarness& h) {
                                 if (h.page() && h.page()->objectName() == "observationParameterPage")
                                     everyParameter(*h.page());
                                 else
                                     onPage(h);
                                 if (h.page())
                                     everyObservation(*h.page());
                             },
                             onRefused);
                     },
                     {},
                     [&](QWidget& page, const std::function<void(QWidget&)>&) {
                         if (page.objectName() == "observationParameterPage")
                             eachRow(page, [&](int row) {
                                 const QString as = QStringLiteral("observationParameterPage/%1").arg(row);
                                 stored.CheckShown(position.name, page, as);
                                 refuseOnApply(page, as);
                             });
                         // Each observation's name shows again in its dialog.
                         auto* list = page.findChild<QTreeWidget*>("observations");
                         auto* edit = page.findChild<QPushButton*>("edit");
                         if (page.objectName() != "observationDefinitionPage" || !list || !edit)
                             return;
                         for (int row = 0; row < list->topLevelItemCount(); ++row) {
                             list->clearSelection();
                             list->topLevelItem(row)->setSelected(true);
                             list->setCurrentItem(list->topLevelItem(row));
                             OnModal define("defineObservations", [&](QDialog& d) {
                                 auto* type = d.findChild<QComboBox*>("type");
                                 stored.CheckShown(position.name, d,
                                                   "observationName/" + (type ? type->currentText() : QString()));
                                 Zel::Controls::DiscardDialog(d);
                             });
                             QTest::mouseClick(edit, Qt::LeftButton);
                             EXPECT_TRUE(define.ran());
                             OnModal slotDialog("editSlot", [&](QDialog& d) {
                                 stored.CheckShown(position.name, d, QStringLiteral("editSlot/%1").arg(row));
                                 Zel::Controls::DiscardDialog(d);
                             });
                             if (auto* editSlot = page.findChild<QPushButton*>("editSlot");
                                 editSlot && editSlot->isVisible() && editSlot->isEnabled())
                                 QTest::mouseClick(editSlot, Qt::LeftButton);
                         }
                     }});

    // A network system: its address as typed is in its wizard opened again, the pane and the report.
    const SensorStep network{"Net Beam", {20}, {"Multibeam"}, -1, "", "10.20.30.41", "5602", {}};
    int addressShown = 0;
    QString address = network.ip;
    walks.push_back({network.name,
                     [&](const StoredHooks& hooks) {
                         const auto [onPage, onRefused] = SheetHooks(hooks);
                         AddSystem(app, network, onPage, onRefused);
                     },
                     {},
                     [&](QWidget& page, const std::function<void(QWidget&)>&) {
                         auto* ip = page.findChild<IpAddressEdit*>("ipAddress");
                         if (!ip || !ip->isVisibleTo(&page))
                             return;
                         QStringList parts;
                         for (int i = 0; i < 4; ++i)
                             parts << ip->part(i)->text();
                         EXPECT_EQ(parts.join('.'), address) << "the address opened again";
                         ++addressShown;
                     },
                     // Its address is the walk's own, changed later by the port dialog.
                     {"ipAddress"}});

    // Motion sensors whose offsets are typed in each unit their lists offer.
    int port = 0;
    for (const MotionUnits& units : kMotionUnits) {
        const SensorStep motion{units.name, {3}, {}, port++, "9600", "", "", {}};
        walks.push_back({units.name,
                         [&, motion, units](const StoredHooks& hooks) {
                             const auto [onPage, onRefused] = SheetHooks(hooks);
                             AddSystem(
                                 app, motion,
                                 [&, onPage = onPage](SheetHarness& h) {
                                     if (auto* rotation = Usable<QComboBox>(h, "rotationUnit")) {
                                         EXPECT_TRUE(Pick(rotation, units.rotation));
                                     }
                                     if (auto* heave = Usable<QComboBox>(h, "heaveUnit")) {
                                         EXPECT_TRUE(Pick(heave, units.heave));
                                     }
                                     // The first sensor's serial line as its lists offer it.
                                     if (h.page() && h.page()->objectName() == "definitionPage" && units.ioLists)
                                         stored.PickInto(*h.page(), {"baudRate", "dataBits", "stopBits", "parity"});
                                     onPage(h);
                                 },
                                 onRefused);
                         },
                         {}});
    }

    CreateStored(app, stored, walks);
    ASSERT_FALSE(HasFatalFailure());

    // Options > Change Port I/O Parameters: the systems on the second motion sensor's port move to
    // a free port with other settings, which its wizard and the pane show then.
    bool moved = false;
    sweepPrompt->goOnAt.push_back("The systems on ");
    {
        OnModal change("changeIoDialog", [&](QDialog& d) {
            auto* from = d.findChild<QComboBox*>("oldPort");
            auto* to = d.findChild<QComboBox*>("newPort");
            // COM2 (/dev/ttyS1) to the first port no system uses.
            const int at = from ? from->findData(2) : -1;
            int free = -1;
            for (int i = 0; to && i < to->count() && free < 0; ++i)
                if (to->itemData(i).toInt() > 4)
                    free = i;
            if (at < 0 || free < 0) {
                ADD_FAILURE() << "no used port COM2 or no free port offered";
                Zel::Controls::DiscardDialog(d);
                return;
            }
            from->setCurrentIndex(at);
            emit from->activated(at);
            to->setCurrentIndex(free);
            emit to->activated(free);
            stored.Pick(kMotionUnits[1].name, {"definitionPage", "port", "Port", to->currentText(),
                                               QString::number(to->currentData().toInt()), to});
            const std::pair<const char*, const char*> lists[] = {{"new_baud", "baudRate"},
                                                                 {"new_dataBits", "dataBits"},
                                                                 {"new_stopBits", "stopBits"},
                                                                 {"new_parity", "parity"}};
            for (const auto& [name, field] : lists) {
                auto* list = d.findChild<QComboBox*>(name);
                if (!list || list->count() < 2)
                    continue;
                const int index = list->currentIndex() == 1 ? 0 : 1;
                list->setCurrentIndex(index);
                emit list->activated(index);
                stored.Pick(kMotionUnits[1].name, {"definitionPage", field, Zel::Sweep::LabelOf(list),
                                                   list->currentText(), list->currentText(), list});
            }
            PressOk(d);
            moved = !d.isVisible();
            if (d.isVisible())
                Zel::Controls::DiscardDialog(d);
        });
        EXPECT_TRUE(Menu(app, cmdIoParameters));
        EXPECT_TRUE(change.ran());
    }
    EXPECT_TRUE(moved) << sweepPrompt->Since(0);

    // Options > Renumber I/O Ports: a start that is not a number refused by name, then the serial
    // systems numbered from 11 in their order and the network system given another address.
    bool renumbered = false;
    {
        OnModal renumber("renumberPortsDialog", [&](QDialog& d) {
            auto* start = d.findChild<QLineEdit*>("start");
            auto* increment = d.findChild<QComboBox*>("increment");
            auto* addresses = d.findChild<QCheckBox*>("changeAddresses");
            auto* to = d.findChild<QComboBox*>("address");
            if (auto* box = d.findChild<QCheckBox*>("renumber"); box && !box->isChecked())
                box->click();
            if (!start || !increment || !addresses || !to) {
                ADD_FAILURE() << "the renumber dialog lacks its fields";
                Zel::Controls::DiscardDialog(d);
                return;
            }
            const std::size_t mark = sweepPrompt->Count();
            start->setFocus();
            start->selectAll();
            for (const QChar ch : QString("abc"))
                Zel::Sweep::KeyOf(start, ch);
            PressOk(d);
            EXPECT_TRUE(d.isVisible()) << "a start that is not a number is taken";
            EXPECT_TRUE(Zel::Sweep::Names(sweepPrompt->Since(mark), Zel::Sweep::LabelOf(start)))
                << sweepPrompt->Since(mark);
            Type(start, "11");
            increment->setCurrentText("1");
            if (!addresses->isChecked())
                addresses->click();
            to->setEditText("10.20.30.77");
            PressOk(d);
            renumbered = !d.isVisible();
            if (d.isVisible())
                Zel::Controls::DiscardDialog(d);
        });
        EXPECT_TRUE(Menu(app, cmdIoPorts));
        EXPECT_TRUE(renumber.ran());
    }
    EXPECT_TRUE(renumbered) << sweepPrompt->Since(0);
    address = "10.20.30.77";
    {
        int number = 11;
        for (const char* serial : {"Obs Nav", kMotionUnits[0].name, kMotionUnits[1].name, kMotionUnits[2].name}) {
            stored.Pick(serial, {"definitionPage", "port", "Port", QString::fromStdString(ComPortLabel(number)),
                                 QString::number(number), nullptr});
            ++number;
        }
    }
    EXPECT_GT(slotted, 0);
    SaveReopenAndCheck(app, stored, walks, "stored-dialogs.db");
    EXPECT_EQ(addressShown, 1);
    {
        // "IP address: 10.20.30.77" in the pane, the report's parts of three digits each.
        const QString listed = QString::fromStdString(PanesAndReport(app));
        const QRegularExpression listedAddress(R"(IP address\s*:?\s+10\.\s*20\.\s*30\.\s*77\b)");
        EXPECT_TRUE(listed.section('\f', 0, 0).contains(listedAddress)) << "the address is not in the pane";
        EXPECT_TRUE(listed.section('\f', 1).contains(listedAddress)) << "the address is not in the report";
    }
    RefuseInvalid(app, stored, walks);
    EXPECT_GT(TypeHostileNumbers(app, stored, walks, "hostile-dialogs.db"), 0);
    std::printf("%lld observation types named, %d observations' slots edited, %d parameters shown in another unit, %d "
                "refused an invalid value\n",
                static_cast<long long>(named.size()), slotted, converted, parametersRefused);
    Finish(app);
}

INSTANTIATE_TEST_SUITE_P(Units, SweepStoredDialogs, ::testing::Values("Metres", "US Survey Feet"), UnitTestName);

// From "shown" to "stored" on the velocity profile dialog: its date, time, position and
// standard deviations typed (each masked edit and spin box given a value beyond its range
// first), one depth and velocity pair added and typed alike, OK; after save and reopen each value
// is what the dialog (and the pair's) opened again shows, and it is in the pane (the pair in the
// report only) and in the report. Opened again, a date,
// time or position out of range is refused by OK naming its field.
TEST_P(SweepStoredDialogs, WhatTheVelocityProfileTakesIsWhatTheTemplateKeeps)
{
    Zel::TestSupport::HangGuard guard("the velocity profile's stored values", kSweepLimit);
    Zel::App::TamsoraApp app;
    StartInUnit(app, GetParam());
    ASSERT_FALSE(HasFatalFailure());
    StoredValues stored(*sweepPrompt);
    stored.known = {{"Sound Velocity Profile, velocityProfile, interval",
                     "the depth interval of an import is a setting of the program, not of the template"},
                    // The pair dialog takes any number its fields hold; the pairs are listed in the
                    // report and in the dialog, the pane shows the profile's header.
                    {"Sound Velocity Profile, velocityProfileEdit, depth", "the pane lists no pairs"},
                    {"Sound Velocity Profile, velocityProfileEdit, velocity", "the pane lists no pairs"}};
    // A depth and velocity pair added, typed like the dialog's own fields.
    const auto addPair = [&](QDialog& d, const StoredHooks& hooks) {
        OnModal edit("velocityProfileEdit", [&](QDialog& e) {
            hooks.first(e);
            PressOkStored(e, hooks, "the pair dialog");
        });
        QTest::mouseClick(d.findChild<QPushButton*>("Add"), Qt::LeftButton);
        EXPECT_TRUE(edit.ran());
    };
    // A new profile's item is named for its kind.
    std::vector<StoredWalk> walks = {{"Sound Velocity Profile",
                                      {},
                                      "velocityProfile",
                                      // Its pair opened again by Edit on its row.
                                      [](QWidget& d, const std::function<void(QWidget&)>& check) {
                                          SelectFirstRows(d);
                                          OnModal edit("velocityProfileEdit", [&](QDialog& e) {
                                              check(e);
                                              Zel::Controls::DiscardDialog(e);
                                          });
                                          if (auto* button = d.findChild<QPushButton*>("Edit");
                                              button && button->isEnabled())
                                              QTest::mouseClick(button, Qt::LeftButton);
                                          EXPECT_TRUE(edit.ran()) << "the pair is not opened again";
                                      }}};
    walks[0].create = [&](const StoredHooks& hooks) {
        OnModal profile("velocityProfile", [&](QDialog& d) {
            hooks.first(d);
            addPair(d, hooks);
            PressOkStored(d, hooks, "the profile dialog");
        });
        EXPECT_TRUE(Menu(app, cmdNewVelocityProfile));
        EXPECT_TRUE(profile.ran());
    };
    CreateStored(app, stored, walks);
    ASSERT_FALSE(HasFatalFailure());
    SaveReopenAndCheck(app, stored, walks, "stored-profile.db");
    RefuseInvalid(app, stored, walks);
    Finish(app);
}
