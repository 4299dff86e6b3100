#pragma once
// The walk through the real main window that the first-hour test and the control
// sweep share: the program as installed in a private prefix, the prompt and file
// dialogs as main installs them, screenshots, and the first steps of a set-up (the
// geodesy from a predefined system, a vessel from the shape generator).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/gui/TamsoraApp.h"
#include "controls/common/EntryDialog.h"
#include "controls/common/FileDialog.h"
#include "controls/core/FileDialogRules.h"
#include "controls/wizard/SheetHarness.h"
#include "controls/wizard/WizardPage.h"
#include "controls/wizard/WizardSheet.h"
#include "database/records/GeodesyServices.h"
#include "document/TamsoraDoc.h"
#include "foundation/settings/ProductFolders.h"
#include "foundation/settings/Registry.h"
#include "geodesy/GeodesyLibraryAdapter.h"
#include "object-editors/DxfSettingsDialog.h"
#include "object-editors/ObjectWizSheet.h"
#include "objects/outline/DxfOutline.h"
#include "platform/Prompt.h"
#include "platform/tests/Deadline.h"
#include "platform/tests/TestFolder.h"
#include "system-editors/definition/SystemPageDefinition.h"
#include "tamsora/TestPaths.h"
#include "views/core/Commands.h"
#include "views/qt/ItemTreeView.h"
#include "views/qt/MainFrame.h"
#include "views/qt/PropertiesPane.h"

namespace Zel::TestWalk {

namespace fs = std::filesystem;
using Zel::Controls::ScriptedSheetRun;
using Zel::Controls::SheetHarness;
using namespace Zel::Views;

inline constexpr std::chrono::milliseconds kDialogLimit{20000};

// Runs `act` on the next modal dialog of that object name once it is shown; a
// dialog that never comes is a failure when the step ends.
class OnModal {
public:
    OnModal(QString name, std::function<void(QDialog&)> act) : m_name(std::move(name)), m_act(std::move(act))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_start = std::chrono::steady_clock::now();
        m_timer.start();
    }
    ~OnModal() { m_timer.stop(); }
    OnModal(const OnModal&) = delete;
    OnModal& operator=(const OnModal&) = delete;
    bool ran() const { return m_ran; }
    const QString& name() const { return m_name; }

private:
    void poll()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible() && dialog->objectName() == m_name) {
            m_timer.stop();
            m_ran = true;
            m_act(*dialog);
            return;
        }
        if (std::chrono::steady_clock::now() - m_start > kDialogLimit)
            m_timer.stop();
    }

    QString m_name;
    std::function<void(QDialog&)> m_act;
    QTimer m_timer;
    std::chrono::steady_clock::time_point m_start;
    bool m_ran = false;
};

// Presses a dialog's OK button as a user does.
inline void PressOk(QDialog& dialog)
{
    for (auto* box : dialog.findChildren<QDialogButtonBox*>())
        if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) {
            QTest::mouseClick(ok, Qt::LeftButton);
            return;
        }
    dialog.accept();
}

// Focuses `field` and types `text` key by key into whatever has the focus, as a
// user types: a control that moves the focus on by itself gets the rest there.
inline void Type(QWidget* field, const QString& text, bool clear = true)
{
    ASSERT_NE(field, nullptr);
    field->window()->activateWindow();
    (void)QTest::qWaitForWindowActive(field->window(), 1000);
    field->setFocus(Qt::MouseFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(field); edit && clear)
        edit->clear();
    for (const QChar c : text) {
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != field->window())
            target = field;
        QTest::keyClick(target, c.toLatin1());
    }
}

// Chooses the entry of that text, else the first containing it (case-insensitive), as a
// user picks it from the list.
inline bool Pick(QComboBox* combo, const QString& part)
{
    if (!combo || !combo->isEnabled())
        return false;
    int index = combo->findText(part, Qt::MatchFixedString);
    for (int i = 0; i < combo->count() && index < 0; ++i)
        if (combo->itemText(i).contains(part, Qt::CaseInsensitive))
            index = i;
    if (index < 0)
        return false;
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    return true;
}

inline std::string Texts(const std::vector<Zel::ScriptedPrompt::Question>& questions)
{
    std::string all;
    for (const auto& q : questions)
        all += q.text + "\n";
    return all;
}

// A control of the active page (else anywhere in the sheet) that the user can reach.
template <typename W>
inline W* Usable(SheetHarness& h, const QString& name)
{
    auto* w = h.control<W>(name);
    return w && w->isEnabled() && w->isVisibleTo(&h.sheet()) ? w : nullptr;
}

// One sensor as the surveyor adds it: the types it may be listed under (the first
// offering a driver that matches is used), the driver, the connection and the
// values typed on the following pages, by control name.
struct SensorStep {
    const char* name;
    std::vector<int> types;
    QStringList drivers;  // a part of the driver's name, in order of preference; empty: the first driver
    int serialPort;       // /dev/ttyS<n>; -1: not serial
    QString baud;
    QString ip;  // empty: no network
    QString ipPort;
    std::vector<std::pair<QString, QString>> values;
};

inline const SensorStep kSensors[] = {
    {"GNSS", {12, 11, 10}, {"GGA", "NMEA Position"}, 0, "9600", "", "", {}},
    {"Gyro", {5}, {"HDT"}, 1, "9600", "", "", {{"fixed", "0.7"}}},
    {"Motion", {3}, {}, 2, "9600", "", "", {{"rollOffset", "0.25"}, {"pitchOffset", "-0.15"}}},
    {"Singlebeam", {1}, {"DBT", "DPT"}, 3, "4800", "", "", {}},
    {"Multibeam", {20}, {"Multibeam"}, -1, "", "192.168.1.50", "5602", {}},
};

// A system wizard's placement page: the system on that object, at its first node.
inline void PlaceOn(SheetHarness& h, const QString& object)
{
    for (const char* placement : {"location", "object"})
        if (auto* combo = Usable<QComboBox>(h, placement); combo && combo->findText(object) >= 0)
            Pick(combo, object);
    for (const char* node : {"node", "transducer", "antenna"})
        if (auto* combo = Usable<QComboBox>(h, node); combo && combo->currentIndex() < 0 && combo->count())
            h.selectIndex(node, 0);
}

class ProgramWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("Database");
        Zel::SetPrompt(prompt);
        // Files are chosen in the program's own file dialogs, as main installs them.
        previousChooser = Zel::Controls::SetFileChooser(std::make_shared<Zel::Controls::QtFileChooser>());
        // The program as installed: its driver catalogue and coordinate-system catalogues under the prefix.
        const fs::path prefix = fs::path(folder.Path()) / "prefix";
        fs::create_directories(prefix / "share" / "ZEL" / "Velmo");
        fs::copy(fs::path(TAMSORA_SOURCE_DIR) / "systems" / "drivers" / "catalogue", prefix / "share" / "ZEL" / "Velmo",
                 fs::copy_options::recursive);
        const fs::path geodesy = fs::path(TAMSORA_EXECUTABLE).parent_path() / "Geodesy";
        installPrefix = std::make_unique<Zel::TestSupport::ScopedEnv>("ZEL_INSTALL_PREFIX", prefix.string());
        fs::create_directories(prefix / "share" / "ZEL" / "Geodesy");
        if (fs::is_directory(geodesy))
            fs::copy(geodesy, prefix / "share" / "ZEL" / "Geodesy",
                     fs::copy_options::recursive | fs::copy_options::skip_existing);
        // The serial ports of the machine: /dev/ttyS0 to /dev/ttyS3 (COM1 to COM4).
        Zel::SystemEditors::CSystemPageDefinition::setComputerPortsForTesting({1, 2, 3, 4});
        // The geodesy library as the program starts it.
        StartGeodesyLibrary();
        previousLibrary = SetGeodesyLibrary(std::make_shared<CGeodesyLibraryAdapter>());
        shots = fs::path(TAMSORA_TEST_HOME).parent_path() / "screenshots" / ShotFolder();
        std::error_code ec;
        fs::remove_all(shots, ec);
        fs::create_directories(shots);
    }
    void TearDown() override
    {
        // The walk may have switched the geodetic wizard on; the tests after it start as the program is shipped.
        CZELRegistry("Tamsora", 2, 1).Write("Geodetics.UI.UseLegacyGeodeticWizard", std::int32_t{0});
        Zel::ObjectEditors::VesselPageShape::setDxfDialogHook(nullptr);
        Zel::SystemEditors::CSystemPageDefinition::setComputerPortsForTesting({});
        SetGeodesyLibrary(previousLibrary);
        StopGeodesyLibrary();
        Zel::Controls::SetFileChooser(previousChooser);
        Zel::SetPrompt(nullptr);
    }

    // The screenshots' folder under <build>/screenshots for the running test.
    virtual std::string ShotFolder() const = 0;

    // Saves a picture of `widget` as the next screenshot of the walk.
    void Shot(QWidget& widget, const std::string& name)
    {
        char file[96];
        std::snprintf(file, sizeof file, "%02d-%s.png", ++shotCount, name.c_str());
        EXPECT_TRUE(widget.grab().save(QString::fromStdString((shots / file).string()))) << file;
    }
    // The sheet with its active page, named after the page's caption.
    void ShotPage(SheetHarness& h, const std::string& prefix)
    {
        std::string caption = h.page() ? h.page()->windowTitle().toStdString() : std::string();
        if (caption.empty())
            caption = "page-" + std::to_string(h.activePage());
        std::string name = prefix + "-";
        for (const char c : caption)
            name += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c)) : '-';
        Shot(h.sheet(), name);
    }

    // Starts the program as main does; the editors it opens by itself on a new template are
    // cancelled and their titles kept.
    bool Start(Zel::App::TamsoraApp& app, const std::string& database, Zel::Doc::DocumentHost host = {})
    {
        followUps.clear();
        cancelFollowUp = [this](Zel::Controls::WizardSheet& sheet) {
            followUps.push_back(sheet.windowTitle().toStdString());
            SheetHarness(sheet).cancel();
            Zel::Controls::WizardSheet::setOpenHook(cancelFollowUp);
        };
        Zel::Controls::WizardSheet::setOpenHook(cancelFollowUp);
        const bool started = app.InitInstance(database, std::move(host));
        Zel::Controls::WizardSheet::setOpenHook(nullptr);
        return started;
    }
    std::function<void(Zel::Controls::WizardSheet&)> cancelFollowUp;

    // The tree item of that name (else the first whose text starts with it).
    QTreeWidgetItem* Find(Zel::App::TamsoraApp& app, const QString& text)
    {
        auto found = app.Frame().Tree().findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        if (found.isEmpty())
            found = app.Frame().Tree().findItems(text, Qt::MatchStartsWith | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }

    // What the properties pane shows for the named tree item, one "label value" a line.
    std::string Pane(Zel::App::TamsoraApp& app, const QString& item)
    {
        QTreeWidgetItem* node = Find(app, item);
        if (!node)
            return "(no tree item \"" + item.toStdString() + "\")";
        app.Frame().Tree().setCurrentItem(node);
        std::string text;
        for (const auto& row : app.Frame().Properties().Sheet().rows)
            text += row.label + " " + row.value + " " + row.extra + "\n";
        return text;
    }

    // Triggers a menu command as the user does; false when it is missing or greyed.
    bool Menu(Zel::App::TamsoraApp& app, int id)
    {
        app.Frame().UpdateCommandStates();
        QAction* action = app.Frame().Action(id);
        if (!action || !action->isEnabled())
            return false;
        action->trigger();
        return true;
    }

    // Edit > Geodetic Configuration: WGS 84 / UTM zone 31N found by its EPSG code in the
    // predefined systems; with `secondDatum` also ED50 with a typed 7-parameter shift, or the
    // shift that `shift` sets on its page (true when it could).
    void DefineGeodesy(Zel::App::TamsoraApp& app, bool secondDatum, std::function<bool(SheetHarness&)> shift = {},
                       const QString& code = "32631", const QString& system = "WGS 84 / UTM zone 31N",
                       const QString& second = "ED50")
    {
        MainFrame& frame = app.Frame();
        CTamsoraDoc& doc = app.Document();
        frame.UpdateCommandStates();
        QAction* configuration = frame.Action(cmdGeodeticConfiguration);
        if (!configuration || !configuration->isEnabled()) {
            ADD_FAILURE() << "Edit > Geodetic Configuration is missing or greyed with no project; the walk goes on "
                             "with the geodetic wizard switched on by its setting";
            doc.settings.options.legacyGeodeticWizard = 1;
            frame.BuildMenu();
        }
        bool predefinedFound = false, shiftTyped = false;
        ScriptedSheetRun run([&](SheetHarness& h) {
            ShotPage(h, "geodesy");
            OnModal predefined("PredefinedSystemDialog", [&](QDialog& d) {
                Shot(d, "geodesy-predefined-system");
                auto* systems = d.findChild<QComboBox*>("predefinedSystem");
                ASSERT_NE(systems, nullptr);
                if (auto* filter = d.findChild<QLineEdit*>("predefinedFilter")) {
                    Type(filter, code);
                    Shot(d, "geodesy-predefined-filtered");
                    EXPECT_TRUE(systems->currentText().contains(code)) << systems->currentText().toStdString();
                } else {
                    ADD_FAILURE() << "the predefined coordinate-system page has no filter box";
                }
                if (!systems->currentText().contains(system))
                    Pick(systems, system);
                predefinedFound = systems->currentText().contains(system);
                EXPECT_TRUE(predefinedFound) << systems->currentText().toStdString();
                PressOk(d);
            });
            EXPECT_TRUE(Pick(h.control<QComboBox>("predefinedSystem"), "Predefined Coordinate System"));
            EXPECT_TRUE(predefined.ran());
            if (secondDatum) {
                OnModal datum("EditDatumDialog", [&](QDialog& d) {
                    EXPECT_TRUE(Pick(d.findChild<QComboBox*>("datumName"), second));
                    Shot(d, "geodesy-second-datum");
                    PressOk(d);
                });
                if (auto* add = Usable<QPushButton>(h, "addDatum"))
                    QTest::mouseClick(add, Qt::LeftButton);
                EXPECT_TRUE(datum.ran());
                EXPECT_EQ(h.control<QListWidget>("datumList")->count(), 2) << Texts(prompt->Questions());
                ShotPage(h, "geodesy");
            }
            for (int pages = 0; pages < 10 && !h.closed(); ++pages) {
                if (!h.next())
                    break;
                if (secondDatum && shift && Usable<QLineEdit>(h, "translationX")) {
                    shiftTyped = shift(h);
                } else if (secondDatum && Usable<QLineEdit>(h, "translationX")) {
                    const char* names[7] = {"translationX", "translationY", "translationZ", "rotationX",
                                            "rotationY",    "rotationZ",    "scale"};
                    const char* values[7] = {"-89.5", "-93.8", "-123.1", "0", "0", "-0.156", "1.2"};
                    for (int i = 0; i < 7; ++i)
                        if (auto* edit = Usable<QLineEdit>(h, names[i]))
                            Type(edit, values[i]);
                    shiftTyped = h.text("rotationZ").toDouble() == -0.156 && h.text("scale").toDouble() == 1.2;
                }
                ShotPage(h, "geodesy");
            }
            EXPECT_TRUE(h.finish()) << "the geodetic wizard does not finish: " << Texts(prompt->Questions());
        });
        EXPECT_TRUE(Menu(app, cmdGeodeticConfiguration)) << "Geodetic Configuration is greyed";
        EXPECT_TRUE(run.ran());
        EXPECT_TRUE(predefinedFound);
        if (secondDatum) {
            EXPECT_TRUE(shiftTyped) << "the parameters of the ED50 shift could not be set";
        }
        EXPECT_TRUE(doc.geodesyState.valid) << Texts(prompt->Questions());
        frame.UpdateCommandStates();
        EXPECT_TRUE(frame.Action(cmdNewObject) && frame.Action(cmdNewObject)->isEnabled())
            << "New Object stays greyed after the geodesy was set";
        Shot(frame, "main-window-geodesy");
    }

    // Object > New Object: a vessel whose outline the shape page's generator makes;
    // the outline's length.
    // Edit > Geodetic Configuration: the unit page's survey unit changed to `unit`, every page to Finish.
    void ChooseSurveyUnit(Zel::App::TamsoraApp& app, const QString& unit)
    {
        ScriptedSheetRun run([&](SheetHarness& h) {
            OnModal choice("EditUnitDialog", [&](QDialog& d) {
                EXPECT_TRUE(Pick(d.findChild<QComboBox*>("unitName"), unit));
                PressOk(d);
            });
            QTest::mouseClick(Usable<QPushButton>(h, "editUnit"), Qt::LeftButton);
            EXPECT_TRUE(choice.ran());
            for (int pages = 0; pages < 10 && h.next(); ++pages) {
            }
            EXPECT_TRUE(h.finish()) << Texts(prompt->Questions());
        });
        EXPECT_TRUE(Menu(app, cmdGeodeticConfiguration));
        ASSERT_TRUE(run.ran());
    }

    // File > New > Object: a vessel of that name with a generated hull. `onPage` and `onRefused`
    // as for AddSystem.
    float AddVessel(Zel::App::TamsoraApp& app, const QString& name, const QString& length, const QString& width,
                    const std::function<void(SheetHarness&)>& onPage = {},
                    const std::function<bool(SheetHarness&)>& onRefused = {})
    {
        float hullLength = 0;
        ScriptedSheetRun run([&](SheetHarness& h) {
            const auto press = [&](const std::function<bool()>& button) {
                bool done = button();
                while (!done && onRefused && !h.closed() && onRefused(h))
                    done = button();
                return done;
            };
            EXPECT_TRUE(h.setText("name", name));
            if (onPage)
                onPage(h);
            ShotPage(h, "vessel");
            OnModal generator("generateShape", [&](QDialog& d) {
                Type(d.findChild<QLineEdit*>("length"), length);
                Type(d.findChild<QLineEdit*>("width"), width);
                Shot(d, "vessel-generate-shape");
                PressOk(d);
            });
            Zel::ObjectEditors::VesselPageShape* shape = nullptr;
            for (int pages = 0; pages < 8 && !shape; ++pages) {
                ASSERT_TRUE(press([&] { return h.next(); })) << Texts(prompt->Questions());
                shape = dynamic_cast<Zel::ObjectEditors::VesselPageShape*>(h.page());
                if (onPage)
                    onPage(h);
                if (!shape)
                    ShotPage(h, "vessel");
            }
            ASSERT_NE(shape, nullptr);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !shape->shapes().IsEmpty(); }, 10000));
            EXPECT_TRUE(generator.ran());
            hullLength = shape->shapes().GetExtentY();
            ShotPage(h, "vessel");
            EXPECT_TRUE(press([&] { return h.finish(); })) << Texts(prompt->Questions());
        });
        EXPECT_TRUE(Menu(app, cmdNewObject));
        EXPECT_TRUE(run.ran());
        EXPECT_NE(Find(app, name), nullptr);
        return hullLength;
    }

    // Edit > New System: the sensor on "Hydro One", through every page to Finish. `onPage` is
    // called on each page once the step's values are in; when Next or Finish is refused,
    // `onRefused` may mend the page and says whether to press it again.
    void AddSystem(Zel::App::TamsoraApp& app, const SensorStep& sensor,
                   const std::function<void(SheetHarness&)>& onPage = {},
                   const std::function<bool(SheetHarness&)>& onRefused = {})
    {
        prompt->Clear();
        bool created = false;
        ScriptedSheetRun run([&](SheetHarness& h) {
            auto* types = h.control<QComboBox>("type");
            auto* drivers = h.control<QComboBox>("driver");
            ASSERT_NE(types, nullptr);
            bool found = false;
            for (const int type : sensor.types) {
                if (!h.selectData("type", type))
                    continue;
                found = sensor.drivers.isEmpty() && drivers && drivers->count() > 0;
                for (const QString& driver : sensor.drivers)
                    found = found || Pick(drivers, driver);
                if (found)
                    break;
            }
            ASSERT_TRUE(found) << "no driver \"" << sensor.drivers.join("\" or \"").toStdString()
                               << "\" for this sensor";
            if (drivers->currentIndex() < 0)
                h.selectIndex("driver", 0);
            Type(h.control<QLineEdit>("name"), sensor.name);
            if (sensor.serialPort >= 0) {
                auto* port = Usable<QComboBox>(h, "port");
                auto* baud = Usable<QComboBox>(h, "baudRate");
                ASSERT_NE(port, nullptr) << "no Port row";
                ASSERT_NE(baud, nullptr) << "no Baud rate row";
                EXPECT_TRUE(Pick(port, QStringLiteral("/dev/ttyS%1").arg(sensor.serialPort)) ||
                            Pick(port, QStringLiteral("COM%1").arg(sensor.serialPort + 1)))
                    << "no port /dev/ttyS" << sensor.serialPort;
                EXPECT_TRUE(Pick(baud, sensor.baud));
            }
            if (!sensor.ip.isEmpty()) {
                auto* address = h.control<QWidget>("ipAddress");
                ASSERT_NE(address, nullptr);
                Type(address->findChild<QLineEdit*>(), sensor.ip);
                Type(h.control<QLineEdit>("ipPort"), sensor.ipPort);
            }
            const auto press = [&](const std::function<bool()>& button) {
                bool done = button();
                while (!done && onRefused && !h.closed() && onRefused(h))
                    done = button();
                return done;
            };
            if (onPage)
                onPage(h);
            ShotPage(h, std::string("system-") + sensor.name);
            for (int pages = 0; pages < 12 && !h.closed(); ++pages) {
                if (!press([&] { return h.next(); }))
                    break;
                PlaceOn(h, "Hydro One");
                for (const auto& [name, value] : sensor.values) {
                    if (auto* edit = Usable<QLineEdit>(h, name))
                        Type(edit, value);
                    else if (auto* list = Usable<QComboBox>(h, name))
                        Pick(list, value);
                }
                // A position system observes its antenna on the vessel.
                auto* observations = h.control<QTreeWidget>("observations");
                auto* add =
                    h.page()->objectName() == "observationDefinitionPage" ? Usable<QPushButton>(h, "add") : nullptr;
                if (add && observations && !observations->topLevelItemCount()) {
                    OnModal define("defineObservations", [&](QDialog& d) {
                        auto* type = d.findChild<QComboBox*>("type");
                        QStringList offered;
                        for (int i = 0; type && i < type->count(); ++i)
                            offered << type->itemText(i);
                        EXPECT_TRUE(Pick(type, "Latitude") || Pick(type, "Composite") || Pick(type, "Easting") ||
                                    Pick(type, "Range"))
                            << "observation types offered: " << offered.join(", ").toStdString();
                        if (auto* name = d.findChild<QLineEdit*>("name"); name && name->isEnabled())
                            Type(name, QStringLiteral("%1 Antenna").arg(sensor.name));
                        if (auto* node = d.findChild<QComboBox*>("atNode"); node && node->count() > 0) {
                            node->setCurrentIndex(0);
                            emit node->activated(0);
                        }
                        Shot(d, std::string("system-") + sensor.name + "-observation");
                        PressOk(d);
                        if (d.isVisible()) {
                            ADD_FAILURE() << "the observation was refused: " << Texts(prompt->Questions());
                            Zel::Controls::DiscardDialog(d);
                        }
                    });
                    QTest::mouseClick(add, Qt::LeftButton);
                    EXPECT_TRUE(define.ran());
                }
                // An echo sounder's transducer sits on a node of the vessel.
                auto* transducers = h.control<QWidget>("slotList");
                if (h.page()->objectName() == "sbeTransducersPage" && Usable<QPushButton>(h, "add") && transducers &&
                    !transducers->property("count").toInt()) {
                    OnModal select("selectNodes", [&](QDialog& d) {
                        if (auto* nodes = d.findChild<QListWidget*>("nodes"); nodes && nodes->count() > 0)
                            nodes->setCurrentRow(0);
                        PressOk(d);
                        if (d.isVisible())
                            Zel::Controls::DiscardDialog(d);
                    });
                    QTest::mouseClick(Usable<QPushButton>(h, "add"), Qt::LeftButton);
                    EXPECT_TRUE(select.ran());
                }
                if (onPage)
                    onPage(h);
                ShotPage(h, std::string("system-") + sensor.name);
            }
            created = press([&] { return h.finish(); });
            EXPECT_TRUE(created) << "the system wizard stops at page " << h.activePage() << ": "
                                 << Texts(prompt->Questions());
        });
        EXPECT_TRUE(Menu(app, cmdNewSystemMenu));
        EXPECT_TRUE(run.ran());
        EXPECT_NE(Find(app, sensor.name), nullptr);
    }

    // File > Print to the PDF file `pdf`; the report's text as pdftotext lays it out.
    QString PrintedReport(Zel::App::TamsoraApp& app, const std::string& pdf)
    {
        app.Frame().runPrintDialog = [&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(pdf));
            return true;
        };
        EXPECT_TRUE(Menu(app, cmdPrint));
        QProcess extract;
        extract.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
        EXPECT_TRUE(extract.waitForFinished(60000));
        return QString::fromUtf8(extract.readAllStandardOutput());
    }

    std::shared_ptr<Zel::ScriptedPrompt> prompt = std::make_shared<Zel::ScriptedPrompt>();
    Zel::TestSupport::TempFolder folder;
    std::unique_ptr<Zel::TestSupport::ScopedEnv> installPrefix;
    std::shared_ptr<IGeodesyLibrary> previousLibrary;
    std::shared_ptr<Zel::Controls::IFileChooser> previousChooser;
    fs::path shots;
    int shotCount = 0;
    std::vector<std::string> followUps;
};

}  // namespace Zel::TestWalk
