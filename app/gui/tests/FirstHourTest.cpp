// A surveyor's first hour, driven through the real main window offscreen: a new
// template, its geodesy, a vessel, its sensors, a tide station and a velocity
// profile; the printed report; save, close, reopen. Then the inputs that must be
// refused. Each wizard page and the main window are saved as screenshots under
// <build>/screenshots/first-hour.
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
#include "controls/common/FileDialog.h"
#include "controls/core/FileDialogRules.h"
#include "controls/wizard/SheetHarness.h"
#include "controls/wizard/WizardPage.h"
#include "controls/wizard/WizardSheet.h"
#include "database/services/GeodesyServices.h"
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
#include "app/gui/tests/WalkSupport.h"
#include "tamsora/TestPaths.h"
#include "views/core/Commands.h"
#include "views/qt/ItemTreeView.h"
#include "views/qt/MainFrame.h"
#include "views/qt/PropertiesPane.h"

namespace fs = std::filesystem;
using Zel::Controls::ScriptedSheetRun;
using Zel::Controls::SheetHarness;
using Zel::TestSupport::PressOk;
using Zel::TestSupport::Usable;
using namespace Zel::Views;

namespace {

constexpr std::chrono::milliseconds kDialogLimit{20000};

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

// Focuses `field` and types `text` key by key into whatever has the focus, as a
// user types: a control that moves the focus on by itself gets the rest there.
void Type(QWidget* field, const QString& text, bool clear = true)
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
bool Pick(QComboBox* combo, const QString& part)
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

std::string Texts(const std::vector<Zel::ScriptedPrompt::Question>& questions)
{
    std::string all;
    for (const auto& q : questions)
        all += q.text + "\n";
    return all;
}

class FirstHour : public ::testing::Test {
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
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        shots = fs::path(TAMSORA_TEST_HOME).parent_path() / "screenshots" /
                (test.starts_with("ASurveyor") ? std::string("first-hour") : "first-hour-" + test);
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
    bool Start(Zel::App::TamsoraApp& app, const std::string& database)
    {
        followUps.clear();
        cancelFollowUp = [this](Zel::Controls::WizardSheet& sheet) {
            followUps.push_back(sheet.windowTitle().toStdString());
            SheetHarness(sheet).cancel();
            Zel::Controls::WizardSheet::setOpenHook(cancelFollowUp);
        };
        Zel::Controls::WizardSheet::setOpenHook(cancelFollowUp);
        const bool started = app.InitInstance(database);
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
    // predefined systems; with `secondDatum` also ED50 with a typed 7-parameter shift.
    void DefineGeodesy(Zel::App::TamsoraApp& app, bool secondDatum)
    {
        MainFrame& frame = app.Frame();
        CTamsoraDoc& doc = app.Document();
        frame.UpdateCommandStates();
        QAction* configuration = frame.Action(cmdGeodeticConfiguration);
        if (!configuration || !configuration->isEnabled()) {
            ADD_FAILURE() << "Edit > Geodetic Configuration is missing or greyed with no project; the walk goes on "
                             "with the geodetic wizard switched on by its setting";
            doc.legacyGeodeticWizard = 1;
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
                    Type(filter, "32631");
                    Shot(d, "geodesy-predefined-filtered");
                    EXPECT_TRUE(systems->currentText().contains("32631")) << systems->currentText().toStdString();
                } else {
                    ADD_FAILURE() << "the predefined coordinate-system page has no filter box";
                }
                if (!systems->currentText().contains("UTM zone 31N"))
                    Pick(systems, "WGS 84 / UTM zone 31N");
                predefinedFound = systems->currentText().contains("WGS 84 / UTM zone 31N");
                EXPECT_TRUE(predefinedFound) << systems->currentText().toStdString();
                PressOk(d);
            });
            EXPECT_TRUE(Pick(h.control<QComboBox>("predefinedSystem"), "Predefined Coordinate System"));
            EXPECT_TRUE(predefined.ran());
            if (secondDatum) {
                OnModal datum("EditDatumDialog", [&](QDialog& d) {
                    EXPECT_TRUE(Pick(d.findChild<QComboBox*>("datumName"), "ED50"));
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
                if (secondDatum && Usable<QLineEdit>(h, "translationX")) {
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
            EXPECT_TRUE(shiftTyped) << "the seven parameters of the ED50 shift could not be typed";
        }
        EXPECT_TRUE(doc.geodesyValid) << Texts(prompt->Questions());
        frame.UpdateCommandStates();
        EXPECT_TRUE(frame.Action(cmdNewObject) && frame.Action(cmdNewObject)->isEnabled())
            << "New Object stays greyed after the geodesy was set";
        Shot(frame, "main-window-geodesy");
    }

    // Object > New Object: a vessel whose outline the shape page's generator makes;
    // the outline's length.
    float AddVessel(Zel::App::TamsoraApp& app, const QString& name, const QString& length, const QString& width)
    {
        float hullLength = 0;
        ScriptedSheetRun run([&](SheetHarness& h) {
            EXPECT_TRUE(h.setText("name", name));
            ShotPage(h, "vessel");
            OnModal generator("generateShape", [&](QDialog& d) {
                Type(d.findChild<QLineEdit*>("length"), length);
                Type(d.findChild<QLineEdit*>("width"), width);
                Shot(d, "vessel-generate-shape");
                PressOk(d);
            });
            Zel::ObjectEditors::VesselPageShape* shape = nullptr;
            for (int pages = 0; pages < 8 && !shape; ++pages) {
                ASSERT_TRUE(h.next()) << Texts(prompt->Questions());
                shape = dynamic_cast<Zel::ObjectEditors::VesselPageShape*>(h.page());
                if (!shape)
                    ShotPage(h, "vessel");
            }
            ASSERT_NE(shape, nullptr);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !shape->shapes().IsEmpty(); }, 10000));
            EXPECT_TRUE(generator.ran());
            hullLength = shape->shapes().GetExtentY();
            ShotPage(h, "vessel");
            EXPECT_TRUE(h.finish()) << Texts(prompt->Questions());
        });
        EXPECT_TRUE(Menu(app, cmdNewObject));
        EXPECT_TRUE(run.ran());
        EXPECT_NE(Find(app, name), nullptr);
        return hullLength;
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

}  // namespace


namespace {

// One sensor as the surveyor adds it: the types it may be listed under (the first
// offering a driver that matches is used), the driver, the connection and the
// values typed on the following pages, by control name.
struct SensorStep {
    const char* name;
    std::vector<int> types;
    QStringList drivers;  // a part of the driver's name, in order of preference; empty: the first driver
    int serialPort;  // /dev/ttyS<n>; -1: not serial
    QString baud;
    QString ip;  // empty: no network
    QString ipPort;
    std::vector<std::pair<QString, QString>> values;
};

const SensorStep kSensors[] = {
    {"GNSS", {12, 11, 10}, {"GGA", "NMEA Position"}, 0, "9600", "", "", {}},
    {"Gyro", {5}, {"HDT"}, 1, "9600", "", "", {{"fixed", "0.7"}}},
    {"Motion", {3}, {}, 2, "9600", "", "", {{"rollOffset", "0.25"}, {"pitchOffset", "-0.15"}}},
    {"Singlebeam", {1}, {"DBT", "DPT"}, 3, "4800", "", "", {}},
    {"Multibeam", {20}, {"Multibeam"}, -1, "", "192.168.1.50", "5602", {}},
};

}  // namespace

TEST_F(FirstHour, ASurveyorSetsUpATemplateAndFindsEveryValueAfterReopening)
{
    const std::string path = (fs::path(folder.Path()) / "survey1.db").string();
    const std::string pdf = (fs::path(folder.Path()) / "report.pdf").string();
    // The tide stations the tide program keeps beside the survey's data.
    {
        std::string stations;
        ASSERT_TRUE(GetDataFolder(29, stations, true, false));
        std::ofstream(fs::path(stations) / "tidestations.xml")
            << "<Stations><TideStation id=\"5-\" type=\"SimplifiedATT\"><Name>Pier</Name>"
               "<TimeZone>1</TimeZone></TideStation></Stations>";
    }
    Zel::TestSupport::HangGuard guard("the first hour's walk", std::chrono::seconds(120));
    {
        Zel::App::TamsoraApp app;
        ASSERT_TRUE(Start(app, "")) << Texts(prompt->Questions());
        MainFrame& frame = app.Frame();
        CTamsoraDoc& doc = app.Document();
        frame.resize(1280, 860);
        Shot(frame, "main-window-new-template");
        // With no project the program itself edits the geodesy: it asks for it first.
        EXPECT_FALSE(followUps.empty());

        DefineGeodesy(app, true);
        EXPECT_FLOAT_EQ(AddVessel(app, "Hydro One", "42", "9.5"), 42.0f);

        // ---- The sensors.
        for (const SensorStep& sensor : kSensors) {
            SCOPED_TRACE(sensor.name);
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
                ShotPage(h, std::string("system-") + sensor.name);
                for (int pages = 0; pages < 12 && !h.closed(); ++pages) {
                    if (!h.next())
                        break;
                    for (const char* placement : {"location", "object"})
                        if (auto* combo = Usable<QComboBox>(h, placement); combo && combo->findText("Hydro One") >= 0)
                            Pick(combo, "Hydro One");
                    for (const char* node : {"node", "transducer", "antenna"})
                        if (auto* combo = Usable<QComboBox>(h, node); combo && combo->currentIndex() < 0 && combo->count())
                            h.selectIndex(node, 0);
                    for (const auto& [name, value] : sensor.values)
                        if (auto* edit = Usable<QLineEdit>(h, name))
                            Type(edit, value);
                    // A position system observes its antenna on the vessel.
                    auto* observations = h.control<QTreeWidget>("observations");
                    auto* add = h.page()->objectName() == "observationDefinitionPage" ? Usable<QPushButton>(h, "add")
                                                                                     : nullptr;
                    if (add && observations && !observations->topLevelItemCount()) {
                        OnModal define("defineObservations", [&](QDialog& d) {
                            auto* type = d.findChild<QComboBox*>("type");
                            QStringList offered;
                            for (int i = 0; type && i < type->count(); ++i)
                                offered << type->itemText(i);
                            EXPECT_TRUE(Pick(type, "Latitude") || Pick(type, "Composite") || Pick(type, "Easting"))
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
                                d.reject();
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
                                d.reject();
                        });
                        QTest::mouseClick(Usable<QPushButton>(h, "add"), Qt::LeftButton);
                        EXPECT_TRUE(select.ran());
                    }
                    ShotPage(h, std::string("system-") + sensor.name);
                }
                created = h.finish();
                EXPECT_TRUE(created) << "the system wizard stops at page " << h.activePage() << ": "
                                     << Texts(prompt->Questions());
            });
            EXPECT_TRUE(Menu(app, cmdNewSystemMenu));
            EXPECT_TRUE(run.ran());
            EXPECT_NE(Find(app, sensor.name), nullptr);
        }

        // ---- A tide station on its fixed node.
        {
            QTreeWidgetItem* nodes = Find(app, "Fixed Node");
            ASSERT_NE(nodes, nullptr);
            frame.Tree().setCurrentItem(nodes);
            ScriptedSheetRun run([&](SheetHarness& h) {
                ShotPage(h, "tide-station");
                Type(h.control<QLineEdit>("name"), "Tide Pole");
                if (auto* grid = Usable<QRadioButton>(h, "grid"))
                    QTest::mouseClick(grid, Qt::LeftButton);
                Type(Usable<QLineEdit>(h, "easting"), "452000");
                Type(Usable<QLineEdit>(h, "northing"), "5762000");
                ShotPage(h, "tide-station");
                ASSERT_TRUE(h.next()) << Texts(prompt->Questions());
                EXPECT_TRUE(Pick(h.control<QComboBox>("stationName"), "Pier"));
                ShotPage(h, "tide-station");
                EXPECT_TRUE(h.finish()) << Texts(prompt->Questions());
            });
            frame.Tree().HandleCommand(cmdNewAttStation);
            EXPECT_TRUE(run.ran());
            EXPECT_NE(Find(app, "Tide Pole"), nullptr);
        }

        // ---- The velocity profile.
        {
            OnModal profile("velocityProfile", [&](QDialog& d) {
                auto* latitude = d.findChild<QLineEdit*>("latitude");
                auto* longitude = d.findChild<QLineEdit*>("longitude");
                latitude->setFocus();
                QTest::keyClick(latitude, Qt::Key_Home);
                Type(latitude, "523000000N", false);
                longitude->setFocus();
                QTest::keyClick(longitude, Qt::Key_Home);
                Type(longitude, "0031500000E", false);
                const double pairs[3][2] = {{0.0, 1500.0}, {10.0, 1495.5}, {25.0, 1490.25}};
                for (const auto& pair : pairs) {
                    OnModal edit("velocityProfileEdit", [&](QDialog& e) {
                        for (auto [name, value] : {std::pair{"depth", pair[0]}, std::pair{"velocity", pair[1]}}) {
                            auto* spin = e.findChild<QDoubleSpinBox*>(name);
                            spin->setFocus();
                            spin->selectAll();
                            QTest::keyClicks(spin, QString::number(value));
                        }
                        PressOk(e);
                    });
                    QTest::mouseClick(d.findChild<QPushButton*>("Add"), Qt::LeftButton);
                    EXPECT_TRUE(edit.ran());
                }
                Shot(d, "velocity-profile");
                PressOk(d);
                if (d.isVisible()) {
                    ADD_FAILURE() << "the profile was refused: " << Texts(prompt->Questions());
                    d.reject();
                }
            });
            EXPECT_TRUE(Menu(app, cmdNewVelocityProfile));
            EXPECT_TRUE(profile.ran());
        }
        Shot(frame, "main-window-set-up");

        // ---- The report, printed to a PDF before the first save.
        frame.runPrintDialog = [&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(pdf));
            return true;
        };
        EXPECT_TRUE(Menu(app, cmdPrint));
        QProcess extract;
        extract.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
        ASSERT_TRUE(extract.waitForFinished(60000));
        const QString report = QString::fromUtf8(extract.readAllStandardOutput());
        struct Line {
            const char* what;
            const char* pattern;
        };
        const Line lines[] = {
            {"one vessel", R"(Number of survey vessels or objects\s*:?\s+1\b)"},
            {"two echo sounders on it", R"(Echosounders\s*:?\s+2\b)"},
            {"one receiver on it", R"(Satellite receivers\s*:?\s+1\b)"},
            {"one motion sensor on it", R"(P/R/H sensors\s*:?\s+1\b)"},
            {"the projection", R"(UTM zone number\s*:\s*31\b)"},
            {"the second datum", R"(Additional Datum\s*:\s*ED50)"},
            {"the shift as typed", R"(X shift\s*:\s*-89\.500 m[\s\S]*Z rotation\s*:\s*-0\.156)"},
            // The node typed in grid coordinates is printed as typed; its earth-centred position, from
            // its converted latitude and longitude, is where PROJ puts EPSG:32631 452000 5762000.
            {"the tide pole where it was typed",
             R"(Tide Pole\s+Projection name[^\n]*\s+Easting\s*:\s*452000\.000 m\s+Northing\s*:\s*5762000\.000 m)"},
            {"the tide pole converted to the survey datum",
             R"(Tide Pole[\s\S]*?ECEF X\s*:\s*3931212\.7\d* m\s+ECEF Y\s*:\s*157941\.9\d* m\s+ECEF Z\s*:\s*5003253\.5\d* m)"},
            {"the gyro's C-O", R"(0\.70)"},
            {"the profile's pairs", R"(10\.0+\s+1495\.50*\s[\s\S]*25\.0+\s+1490\.250*)"},
            {"the baud rate", R"(9600)"},
            {"the IP address as typed", R"(192\.168\.1\.50\b)"},
        };
        for (const Line& line : lines)
            EXPECT_TRUE(QRegularExpression(line.pattern).match(report).hasMatch()) << line.what;
        const Line wrong[] = {
            {"a length in feet in a metres template", R"(\d\s*ft\b)"},
            {"a raw unset value", R"(4294967295|(Port|Baud rate|Data bits|Stop bits|Number of slots)\s*:?\s+-1\b)"},
            {"a label with a doubled colon", R"(\):\s+:)"},
            {"an impossible date", R"(\(invalid\))"},
        };
        for (const Line& line : wrong)
            EXPECT_FALSE(QRegularExpression(line.pattern).match(report).hasMatch()) << line.what;
        if (HasFailure())
            std::fprintf(stderr, "---- report ----\n%s\n", qPrintable(report));

        // ---- Save as survey1.db; close.
        OnModal saveAs("fileDialog", [&](QDialog& d) {
            Shot(d, "save-as");
            Type(d.findChild<QLineEdit*>("fileNameEdit"), QString::fromStdString(path));
            QTest::keyClick(d.findChild<QLineEdit*>("fileNameEdit"), Qt::Key_Return);
        });
        EXPECT_TRUE(Menu(app, cmdFileSave));
        EXPECT_TRUE(saveAs.ran());
        ASSERT_TRUE(fs::exists(path)) << Texts(prompt->Questions());
        EXPECT_FALSE(doc.IsModified());
        prompt->Clear();
        EXPECT_TRUE(frame.close());
        EXPECT_TRUE(prompt->Questions().empty()) << Texts(prompt->Questions());
    }

    // ---- Reopen: every value as entered, as the pane shows it.
    Zel::App::TamsoraApp again;
    ASSERT_TRUE(Start(again, path)) << Texts(prompt->Questions());
    again.Frame().resize(1280, 860);
    EXPECT_TRUE(followUps.empty()) << followUps.front();
    struct Shown {
        const char* item;
        std::vector<const char*> values;
    };
    const Shown shown[] = {
        {"Hydro One", {"Hydro One"}},
        {"GNSS", {"9600", "8"}},
        {"Gyro", {"9600", "HDT"}},
        {"Motion", {"9600"}},
        {"Singlebeam", {"4800"}},
        {"Multibeam", {"192.168.1.50", "5602"}},
        {"Tide Pole", {"452000", "5762000"}},
        {"Pier", {"Pier"}},
    };
    for (const Shown& s : shown) {
        const std::string pane = Pane(again, s.item);
        for (const char* value : s.values)
            EXPECT_NE(pane.find(value), std::string::npos) << s.item << " shows no \"" << value << "\":\n" << pane;
        for (const char* wrong : {"-1\n", "4294967295", "::"})
            EXPECT_EQ(pane.find(wrong), std::string::npos) << s.item << " shows \"" << wrong << "\":\n" << pane;
        if (s.item == std::string("Multibeam"))
            Shot(again.Frame(), "main-window-reopened");
    }
    // The gyro's C-O (on its observation, named as the system) and the roll offset as typed.
    std::string gyro;
    for (QTreeWidgetItem* item : again.Frame().Tree().findItems("Gyro", Qt::MatchExactly | Qt::MatchRecursive)) {
        again.Frame().Tree().setCurrentItem(item);
        for (const auto& row : again.Frame().Properties().Sheet().rows)
            gyro += row.label + " " + row.value + " " + row.extra + "\n";
    }
    EXPECT_NE(gyro.find("0.700"), std::string::npos) << gyro;
    EXPECT_NE(Pane(again, "Motion").find("0.250"), std::string::npos) << Pane(again, "Motion");
    prompt->Push(Zel::IDNO);
    again.Frame().close();
}

TEST_F(FirstHour, BadInputsAreRefusedByNameAndLoseNothing)
{
    using Zel::ObjectEditors::CObjectWizSheet;
    using Zel::ObjectEditors::DxfSettingsDialog;
    using Zel::ObjectEditors::VesselPageShape;
    Zel::TestSupport::HangGuard guard("the bad inputs", std::chrono::seconds(120));
    // A drawing with the hull on layer HULL and nothing on layer EMPTY; a file that is no drawing.
    const std::string drawingFile = (fs::path(folder.Path()) / "outline.dxf").string();
    const std::string garbageFile = (fs::path(folder.Path()) / "garbage.dxf").string();
    {
        Zel::Objects::Drawing drawing;
        drawing.layers.resize(2);
        drawing.layers[0].name = "HULL";
        drawing.layers[1].name = "EMPTY";
        drawing.layers[1].id = 1;
        Zel::Objects::DrawingLine hull;
        hull.vertices = {{-3, -12, 0}, {3, -12, 0}, {3, 12, 0}, {-3, 12, 0}, {-3, -12, 0}};
        drawing.layers[0].lines.push_back(hull);
        VesselPageShape::Drawings().Write(drawingFile, drawing);
        std::ofstream(garbageFile) << "this is\nno drawing\n\x01\x02\x03";
    }

    Zel::App::TamsoraApp app;
    ASSERT_TRUE(Start(app, "")) << Texts(prompt->Questions());
    app.Frame().resize(1280, 860);
    DefineGeodesy(app, false);
    ASSERT_FLOAT_EQ(AddVessel(app, "Hydro One", "42", "9.5"), 42.0f);
    CTamsoraDoc& doc = app.Document();

    // The vessel's shape page: an import from `file`, chosen in the file choice the DXF dialog
    // opens, its layer `layer` on every view; the outline's length after it.
    const auto importOutline = [&](const std::string& file, int layer) {
        auto chooser = std::make_shared<Zel::Controls::ScriptedFileChooser>();
        chooser->PushFile(file);
        auto previousChooser = Zel::Controls::SetFileChooser(chooser);
        VesselPageShape::setDxfDialogHook([&](DxfSettingsDialog& d) {
            d.model().settings.fileName.clear();
            d.start();  // no file yet: the file choice opens
            EXPECT_EQ(d.model().settings.fileName, file);
            for (auto& view : d.model().settings.views)
                view.layerIndex = layer;
            d.fill();
            Shot(d, "dxf-settings");
            d.accept();
            if (d.isVisible() || d.result() != QDialog::Accepted)
                d.reject();
            return d.result();
        });
        float length = -1;
        ScriptedSheetRun run([&](SheetHarness& h) {
            VesselPageShape* shape = nullptr;
            for (int pages = 0; pages < 8 && !shape; ++pages) {
                ASSERT_TRUE(h.next()) << Texts(prompt->Questions());
                shape = dynamic_cast<VesselPageShape*>(h.page());
            }
            ASSERT_NE(shape, nullptr);
            auto* import = h.control<QToolButton>("import");
            ASSERT_NE(import, nullptr);
            for (QAction* action : import->menu()->actions())
                if (action->text().startsWith("From DXF"))
                    action->trigger();
            ShotPage(h, "vessel-after-import");
            length = shape->shapes().GetExtentY();
            EXPECT_TRUE(h.finish()) << Texts(prompt->Questions());
        });
        app.Frame().Tree().setCurrentItem(Find(app, "Hydro One"));
        app.Frame().Tree().HandleCommand(cmdEdit);
        EXPECT_TRUE(run.ran());
        VesselPageShape::setDxfDialogHook(nullptr);
        Zel::Controls::SetFileChooser(previousChooser);
        EXPECT_EQ(chooser->FileRequests().size(), 1u);
        for (const auto& request : chooser->FileRequests()) {
            EXPECT_TRUE(request.open);
            EXPECT_EQ(request.filter, "AutoCAD Files (*.dxf)|*.dxf|");
        }
        return length;
    };

    struct Row {
        const char* input;
        // Types the input and presses OK or Next; true when the field refused it visibly while it was typed.
        std::function<bool()> enter;
        const char* message;                   // a part of the message that must be given (case-insensitive)
        std::function<std::string()> problem;  // what is wrong with the state left; empty when it is right
    };
    float lengthAfter = 0;
    const auto outlineKept = [&]() -> std::string {
        return lengthAfter == 42.0f ? "" : "the outline became " + std::to_string(lengthAfter) + " long";
    };
    const Row rows[] = {
        {"latitude 95°N in the velocity profile",
         [&] {
             OnModal profile("velocityProfile", [&](QDialog& d) {
                 auto* latitude = d.findChild<QLineEdit*>("latitude");
                 latitude->setFocus();
                 QTest::keyClick(latitude, Qt::Key_Home);
                 Type(latitude, "950000000N", false);
                 Shot(d, "profile-latitude-95");
                 PressOk(d);
                 // Refused: the dialog stays with the latitude as typed.
                 EXPECT_TRUE(d.isVisible());
                 EXPECT_TRUE(latitude->text().startsWith("95")) << latitude->text().toStdString();
                 d.reject();
             });
             Menu(app, cmdNewVelocityProfile);
             EXPECT_TRUE(profile.ran());
             return false;
         },
         "latitude",
         [&]() -> std::string {
             for (const auto& item : doc.items)
                 if (item.type == typeVelocityProfile)
                     return "a velocity profile was stored";
             return {};
         }},
        {"start date 20261345 in General Information",
         [&] {
             ScriptedSheetRun run([&](SheetHarness& h) {
                 for (int pages = 0; pages < 4 && !h.control<QLineEdit>("projectStart")->isVisible(); ++pages)
                     h.next();
                 auto* start = h.control<QLineEdit>("projectStart");
                 Type(start, "20261345");
                 ShotPage(h, "general-date");
                 const int page = h.activePage();
                 h.next();
                 EXPECT_EQ(h.activePage(), page) << "Next left the page with an impossible date";
                 EXPECT_EQ(start->text(), "20261345") << "the field was changed";
                 // Editors that follow the sheet are cancelled: the template has its vessel already.
                 followUps.clear();
                 Zel::Controls::WizardSheet::setOpenHook(cancelFollowUp);
             });
             Menu(app, cmdGeneralInformation);
             EXPECT_TRUE(run.ran());
             EXPECT_TRUE(followUps.empty()) << "General Information is followed by \"" << followUps.front()
                                            << "\" though the template has a vessel";
             return false;
         },
         "date", [] { return std::string(); }},
        {"letters in a network port",
         [&] {
             bool filtered = false;
             ScriptedSheetRun run([&](SheetHarness& h) {
                 ASSERT_TRUE(h.selectData("type", 20));
                 ASSERT_TRUE(Pick(h.control<QComboBox>("driver"), "Multibeam"));
                 Type(h.control<QLineEdit>("name"), "Multibeam");
                 auto* port = h.control<QLineEdit>("ipPort");
                 ASSERT_NE(port, nullptr);
                 Type(port, "56ab02");
                 ShotPage(h, "system-network-port");
                 filtered = port->text() == "5602";
                 if (!filtered) {
                     EXPECT_FALSE(h.next()) << "Next went on with port " << port->text().toStdString();
                     EXPECT_EQ(port->text(), "56ab02") << "the field was changed";
                 }
                 h.cancel();
             });
             Menu(app, cmdNewSystemMenu);
             EXPECT_TRUE(run.ran());
             return filtered;
         },
         "port",
         [&]() -> std::string { return Find(app, "Multibeam") ? "a system was stored" : ""; }},
        {"a file that is no DXF on the vessel's shape page",
         [&] {
             lengthAfter = importOutline(garbageFile, 1);
             return false;
         },
         "garbage.dxf",
         outlineKept},
        {"an empty DXF layer on the vessel's shape page",
         [&] {
             lengthAfter = importOutline(drawingFile, 2);
             return false;
         },
         "EMPTY",
         outlineKept},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input);
        prompt->Clear();
        const bool refusedWhileTyping = row.enter();
        const std::string said = Texts(prompt->Questions());
        if (!refusedWhileTyping) {
            EXPECT_NE(QString::fromStdString(said).indexOf(row.message, 0, Qt::CaseInsensitive), -1)
                << "no message naming \"" << row.message << "\"; the program said:\n" << said;
        }
        EXPECT_EQ(row.problem(), "");
    }
    Shot(app.Frame(), "main-window-after-bad-inputs");
    prompt->Push(Zel::IDNO);
    app.Frame().close();
}
