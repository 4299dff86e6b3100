// A surveyor's first hour, driven through the real main window offscreen: a new
// template, its geodesy, a vessel, its sensors, a tide station and a velocity
// profile; the printed report; save, close, reopen. Then the inputs that must be
// refused. Each wizard page and the main window are saved as screenshots under
// <build>/screenshots/first-hour.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include <QLabel>

#include "app/gui/tests/ProgramWalk.h"
#include "controls/common/EntryDialog.h"
#include "controls/common/IpAddressEdit.h"
#include "views/core/PropertySheet.h"
#include "views/core/ReportWriter.h"
#include "views/core/TemplateReport.h"
#include "views/core/tests/ViewsFixture.h"

#include <cmath>

using namespace Zel::TestWalk;

namespace {

class FirstHour : public ProgramWalk {
protected:
    // The velocity profile dialog's Add: a depth and a velocity typed into the pair's dialog.
    static void AddProfilePair(QDialog& d, double depth, double velocity)
    {
        OnModal edit("velocityProfileEdit", [&](QDialog& e) {
            for (auto [name, value] : {std::pair{"depth", depth}, std::pair{"velocity", velocity}}) {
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
    // OK on the velocity profile dialog, which must take the profile.
    void PressOkOnProfile(QDialog& d)
    {
        PressOk(d);
        if (d.isVisible()) {
            ADD_FAILURE() << "the profile was refused: " << Texts(prompt->Questions());
            Zel::Controls::DiscardDialog(d);
        }
    }

    // On the fixed node page: "Pier Head" on ED50 at 52;27;45N 4;34;41E, then grid coordinates.
    static void EnterPierHeadInGrid(SheetHarness& h)
    {
        Type(h.control<QLineEdit>("name"), "Pier Head");
        ASSERT_TRUE(Pick(h.control<QComboBox>("datum"), "ED50"));
        ASSERT_TRUE(h.setText("latitude", "52;27;45.0000N"));
        ASSERT_TRUE(h.setText("longitude", "4;34;41.0000E"));
        QTest::mouseClick(h.control<QRadioButton>("grid"), Qt::LeftButton);
    }
    // Saves the template to `file`, reads it again and gives the pane of its first fixed node
    // and the report, on a page that cuts no value.
    std::pair<std::string, std::string> ReopenedNodeTexts(CTamsoraDoc& doc, const std::string& file)
    {
        const std::string path = (fs::path(folder.Path()) / file).string();
        if (!doc.OnSaveDocument(path) || !doc.OnOpenDocument(path)) {
            ADD_FAILURE() << "save and reopen of " << path;
            return {};
        }
        const auto node = std::find_if(doc.items.begin(), doc.items.end(), [](const sItemData& i) {
            return i.type == typeFixedNode && i.blocks && !i.blocks->empty();
        });
        if (node == doc.items.end()) {
            ADD_FAILURE() << "no fixed node after reopening";
            return {};
        }
        Zel::Views::ReportMetrics wide = viewstest::MonoMetrics(100000);
        wide.pageWidth = 20000;
        return {Zel::Views::BuildPropertySheet(doc, static_cast<int>(node - doc.items.begin())).Dump(),
                Zel::Views::ReportText(Zel::Views::BuildTemplateReport(doc, wide))};
    }

    std::string ShotFolder() const override
    {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        return test.starts_with("ASurveyor") ? std::string("first-hour") : "first-hour-" + test;
    }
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
        // ---- Options > Test Geodetic Parameters before the first save: the set-up as edited.
        {
            prompt->Clear();
            OnModal test("TestGeoParDialog", [&](QDialog& d) {
                auto* datums = d.findChild<QComboBox*>("ctl_1122");
                auto* grids = d.findChild<QComboBox*>("ctl_1400");
                ASSERT_NE(datums, nullptr);
                ASSERT_NE(grids, nullptr);
                QStringList names;
                for (int i = 0; i < datums->count(); ++i)
                    names << datums->itemText(i);
                EXPECT_EQ(names, (QStringList{"WGS 84", "ED50"}));
                EXPECT_EQ(grids->count(), 1);
                QTest::mouseClick(d.findChild<QPushButton*>("ctl_1124"), Qt::LeftButton);
                EXPECT_EQ(d.findChild<QLabel*>("ctl_1268")->text(), "WGS 84");
                EXPECT_NE(d.findChild<QLineEdit*>("ctl_1339")->text(), "N/A");
                Shot(d, "test-geodetic-parameters");
                Zel::Controls::DiscardDialog(d);
            });
            EXPECT_TRUE(Menu(app, cmdTestGeodetic));
            EXPECT_TRUE(test.ran());
            EXPECT_TRUE(prompt->Questions().empty()) << Texts(prompt->Questions());
        }
        EXPECT_FLOAT_EQ(AddVessel(app, "Hydro One", "42", "9.5"), 42.0f);

        // ---- The sensors.
        for (const SensorStep& sensor : kSensors) {
            SCOPED_TRACE(sensor.name);
            AddSystem(app, sensor);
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
                for (const auto& pair : pairs)
                    AddProfilePair(d, pair[0], pair[1]);
                Shot(d, "velocity-profile");
                PressOkOnProfile(d);
            });
            EXPECT_TRUE(Menu(app, cmdNewVelocityProfile));
            EXPECT_TRUE(profile.ran());
        }
        Shot(frame, "main-window-set-up");

        // ---- The report, printed to a PDF before the first save.
        const QString report = PrintedReport(app, pdf);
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
            {"the coordinate system by name and code",
             R"(Coordinate system\s*:\s*WGS 84 / UTM zone 31N\s+EPSG code\s*:\s*32631\b)"},
            {"the projection method by name", R"(Projection type\s*:\s*Universal Transverse Mercator)"},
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
                Zel::Controls::DiscardDialog(d);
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
                 Zel::Controls::DiscardDialog(d);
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
                 EXPECT_EQ(start->text(), "2026-13-45") << "the field was changed (typed over its mask)";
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
         "port", [&]() -> std::string { return Find(app, "Multibeam") ? "a system was stored" : ""; }},
        {"a file that is no DXF on the vessel's shape page",
         [&] {
             lengthAfter = importOutline(garbageFile, 1);
             return false;
         },
         "garbage.dxf", outlineKept},
        {"an empty DXF layer on the vessel's shape page",
         [&] {
             lengthAfter = importOutline(drawingFile, 2);
             return false;
         },
         "EMPTY", outlineKept},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input);
        prompt->Clear();
        const bool refusedWhileTyping = row.enter();
        const std::string said = Texts(prompt->Questions());
        if (!refusedWhileTyping) {
            EXPECT_NE(QString::fromStdString(said).indexOf(row.message, 0, Qt::CaseInsensitive), -1)
                << "no message naming \"" << row.message << "\"; the program said:\n"
                << said;
        }
        EXPECT_EQ(row.problem(), "");
    }
    Shot(app.Frame(), "main-window-after-bad-inputs");
    prompt->Push(Zel::IDNO);
    app.Frame().close();
}

TEST_F(FirstHour, ReflexesOnTheWayKeepWhatWasTypedAndPicked)
{
    Zel::TestSupport::HangGuard guard("the first hour's reflexes", std::chrono::seconds(120));
    const std::string pdf = (fs::path(folder.Path()) / "reflexes.pdf").string();
    Zel::App::TamsoraApp app;
    ASSERT_TRUE(Start(app, "")) << Texts(prompt->Questions());
    app.Frame().resize(1280, 860);

    // ED50 shifted by a published transformation picked from the options; its values as the page shows them.
    const char* names[7] = {"translationX", "translationY", "translationZ", "rotationX",
                            "rotationY",    "rotationZ",    "scale"};
    double shown[7] = {};
    QString option;
    DefineGeodesy(app, true, [&](SheetHarness& h) {
        auto* options = Usable<QComboBox>(h, "shiftOption");
        if (!options) {
            ADD_FAILURE() << "the shift page offers no options";
            return false;
        }
        QStringList offered;
        for (int i = 0; i < options->count(); ++i)
            offered << options->itemText(i);
        const QRegularExpression published(R"(^ED50 to WGS 84 \(\d+\))");
        for (int i = 0; i < options->count() && option.isEmpty(); ++i)
            if (published.match(options->itemText(i)).hasMatch()) {
                options->setCurrentIndex(i);
                emit options->activated(i);
                option = options->itemText(i);
            }
        if (option.isEmpty()) {
            ADD_FAILURE() << "no published ED50 to WGS 84 shift among: " << offered.join(" | ").toStdString();
            return false;
        }
        for (int i = 0; i < 7; ++i)
            shown[i] = h.text(names[i]).toDouble();
        ShotPage(h, "geodesy-shift-option");
        return shown[0] != 0 || shown[1] != 0 || shown[2] != 0;
    });
    ASSERT_FLOAT_EQ(AddVessel(app, "Hydro One", "42", "9.5"), 42.0f);

    // The multibeam on its network: a double-click into the IP box and the port, each showing 0, and
    // the values typed over what they show.
    QString address, port;
    ScriptedSheetRun run([&](SheetHarness& h) {
        ASSERT_TRUE(h.selectData("type", 20));
        ASSERT_TRUE(Pick(h.control<QComboBox>("driver"), "Multibeam"));
        Type(h.control<QLineEdit>("name"), "Multibeam");
        auto* ip = h.control<IpAddressEdit>("ipAddress");
        auto* ipPort = h.control<QLineEdit>("ipPort");
        ASSERT_NE(ip, nullptr);
        ASSERT_NE(ipPort, nullptr);
        for (QLineEdit* field : {ip->part(0), ipPort}) {
            QTest::mouseDClick(field, Qt::LeftButton, {}, field->rect().center());
            const QString typed = field == ipPort ? "5602" : "192.168.1.50";
            for (const QChar c : typed)
                QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : field, QString(c));
        }
        QStringList parts;
        for (int i = 0; i < 4; ++i)
            parts << ip->part(i)->text();
        address = parts.join('.');
        port = ipPort->text();
        ShotPage(h, "system-multibeam-typed-over");
        for (int pages = 0; pages < 12 && !h.closed(); ++pages) {
            if (!h.next())
                break;
            PlaceOn(h, "Hydro One");
        }
        EXPECT_TRUE(h.finish()) << Texts(prompt->Questions());
    });
    EXPECT_TRUE(Menu(app, cmdNewSystemMenu));
    EXPECT_TRUE(run.ran());
    EXPECT_EQ(address, "192.168.1.50");
    EXPECT_EQ(port, "5602");

    // A velocity profile whose position, date and time are typed as written, separators and all,
    // over what the fields show: the profile holds them as typed.
    {
        OnModal profile("velocityProfile", [&](QDialog& d) {
            const std::pair<const char*, const char*> typed[] = {
                {"latitude", "52;30;00.000 N"}, {"longitude", "3;45;00.000 E"}, {"date", "2026-7-5"}, {"time", "9:05"}};
            d.activateWindow();
            (void)QTest::qWaitForWindowActive(&d, 1000);
            const auto focused = [&](QWidget* otherwise) {
                QWidget* w = QApplication::focusWidget();
                return w && w->window() == &d ? w : otherwise;
            };
            for (const auto& [name, text] : typed) {
                auto* field = d.findChild<QLineEdit*>(name);
                ASSERT_NE(field, nullptr) << name;
                field->setFocus(Qt::MouseFocusReason);
                QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
                for (const QChar c : QString(text))
                    QTest::keyClicks(focused(field), QString(c));
                QTest::keyClick(focused(field), Qt::Key_Tab);
            }
            AddProfilePair(d, 5.0, 1490.5);
            Shot(d, "velocity-profile-typed-as-written");
            PressOkOnProfile(d);
        });
        EXPECT_TRUE(Menu(app, cmdNewVelocityProfile));
        EXPECT_TRUE(profile.ran());
        std::string rows;
        for (QTreeWidgetItemIterator it(&app.Frame().Tree());
             *it && rows.find("Profile longitude") == std::string::npos; ++it) {
            app.Frame().Tree().setCurrentItem(*it);
            rows.clear();
            for (const auto& row : app.Frame().Properties().Sheet().rows)
                rows += row.label + " " + row.value + "\n";
        }
        const std::pair<const char*, const char*> shown[] = {
            {"the latitude", R"(Profile latitude:?\s+0*52\D+30\D+0+(\.0+)?\D*N)"},
            {"the longitude", R"(Profile longitude:?\s+0*3\D+45\D+0+(\.0+)?\D*E)"},
            {"the date", R"(Profile date:?\s+2026-07-05)"},
            {"the time", R"(Profile time:?\s+09:05)"},
        };
        for (const auto& [what, pattern] : shown)
            EXPECT_TRUE(QRegularExpression(pattern).match(QString::fromStdString(rows)).hasMatch())
                << what << " as typed; the profile shows:\n"
                << rows;
    }

    // The report holds the address and the shift's parameters as the page showed them.
    const QString report = PrintedReport(app, pdf);
    EXPECT_TRUE(QRegularExpression(R"(192\.168\.1\.50\b)").match(report).hasMatch()) << "the IP address as typed";
    EXPECT_TRUE(QRegularExpression(R"(\b5602\b)").match(report).hasMatch()) << "the port as typed";
    const char* labels[7] = {"X shift", "Y shift", "Z shift", "X rotation", "Y rotation", "Z rotation", "Scale"};
    for (int i = 0; i < 7; ++i) {
        const auto m = QRegularExpression(QString(labels[i]) + R"([^:\n]*:\s*(-?\d+(?:\.\d+)?))").match(report);
        EXPECT_TRUE(m.hasMatch() && std::fabs(m.captured(1).toDouble() - shown[i]) < 5e-4)
            << labels[i] << " in the report: " << (m.hasMatch() ? m.captured(1).toStdString() : "(none)")
            << ", on the page " << shown[i] << " (option " << option.toStdString() << ")";
    }
    if (HasFailure())
        std::fprintf(stderr, "---- report ----\n%s\n", qPrintable(report));
    prompt->Push(Zel::IDNO);
    app.Frame().close();
}

// A fixed node entered on the second datum (ED50) keeps its place when the page switches to grid
// coordinates, which are on the survey datum (WGS 84 / UTM 31N): the position is carried across the
// typed shift (the page's position-vector convention), not dropped. Oracle: PROJ 9 `cct -d 4
// +proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad +step +proj=cart +ellps=intl
// +step +proj=helmert +x=-89.5 +y=-93.8 +z=-123.1 +rz=-0.156 +s=1.2 +convention=position_vector
// +step +inv +proj=cart +ellps=WGS84 +step +proj=utm +zone=31 +ellps=WGS84` of
// (4.578055556, 52.4625, 0): 607123.5312 5813563.0524 (coordinate frame: 607129.42, 5.9 m off).
// A command chosen in the tree's right-click menu runs as the same command of the main menu:
// the survey node's New Velocity Profile opens the profile dialog.
TEST_F(FirstHour, TheRightClickMenuRunsTheFramesCommands)
{
    Zel::TestSupport::HangGuard guard("the right-click menu", std::chrono::seconds(120));
    Zel::App::TamsoraApp app;
    ASSERT_TRUE(Start(app, "")) << Texts(prompt->Questions());
    DefineGeodesy(app, false);
    ASSERT_FALSE(HasFatalFailure());
    ItemTreeView& tree = app.Frame().Tree();
    const auto offers = [&tree] {
        for (const MenuEntry& e : tree.ContextEntries())
            if (e.id == cmdNewVelocityProfileContext)
                return true;
        return false;
    };
    bool found = false;
    for (QTreeWidgetItemIterator it(&tree); *it && !found; ++it) {
        tree.setCurrentItem(*it);
        found = offers();
    }
    ASSERT_TRUE(found) << "no node offers New Velocity Profile";
    OnModal profile("velocityProfile", [](QDialog& d) { d.reject(); });
    bool triggered = false;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction* entry = menu->findChild<QAction*>(QString("context%1").arg(int(cmdNewVelocityProfileContext)));
        ASSERT_NE(entry, nullptr);
        menu->close();
        triggered = true;
        entry->trigger();
    });
    tree.ShowContextMenu(tree.visualItemRect(tree.currentItem()).center());
    EXPECT_TRUE(triggered);
    EXPECT_TRUE(profile.ran());
}

TEST_F(FirstHour, AFixedNodeOnTheSecondDatumKeepsItsPlaceInGridCoordinates)
{
    Zel::TestSupport::HangGuard guard("the fixed node's coordinate forms", std::chrono::seconds(120));
    Zel::App::TamsoraApp app;
    ASSERT_TRUE(Start(app, "")) << Texts(prompt->Questions());
    DefineGeodesy(app, true);
    ASSERT_FALSE(HasFatalFailure());
    double easting = 0, northing = 0;
    QString back;
    ScriptedSheetRun run([&](SheetHarness& h) {
        EnterPierHeadInGrid(h);
        ShotPage(h, "fixed-node-grid");
        easting = h.text("easting").toDouble();
        northing = h.text("northing").toDouble();
        // Back to geographic: on the survey datum now, at the same place.
        QTest::mouseClick(h.control<QRadioButton>("geographic"), Qt::LeftButton);
        back = h.text("latitude") + " " + h.text("longitude");
        // Stored in grid coordinates, with its heights.
        QTest::mouseClick(h.control<QRadioButton>("grid"), Qt::LeftButton);
        Type(h.control<QLineEdit>("stationHeight"), "12.345");
        Type(h.control<QLineEdit>("instrumentHeight"), "1.5");
        EXPECT_TRUE(h.finish()) << Texts(prompt->Questions());
    });
    app.Frame().RunCommand(cmdNewFixedNode);
    ASSERT_TRUE(run.ran());
    EXPECT_NEAR(easting, 607123.5312, 0.005);
    EXPECT_NEAR(northing, 5813563.0524, 0.005);
    EXPECT_FALSE(back.startsWith("0;00")) << back.toStdString();

    // Saved and read again: the pane and the report show the node where it was entered.
    const auto [pane, report] = ReopenedNodeTexts(app.Document(), "fixed-node.db");
    for (const char* shown : {"Pier Head", "607123.53", "5813563.05", "12.345", "1.5"}) {
        EXPECT_NE(pane.find(shown), std::string::npos) << shown << "\n" << pane;
        EXPECT_NE(report.find(shown), std::string::npos) << shown << " is not in the report";
    }
}

// A receiver on the second datum (ED50) keeps it: the pane shows the same satellite system
// before the save and after reading the template again, and the report names its datum.
TEST_F(FirstHour, AReceiverOnTheSecondDatumKeepsItAfterReopening)
{
    Zel::TestSupport::HangGuard guard("the receiver's datum", std::chrono::seconds(120));
    Zel::App::TamsoraApp app;
    ASSERT_TRUE(Start(app, "")) << Texts(prompt->Questions());
    DefineGeodesy(app, true);
    ASSERT_FLOAT_EQ(AddVessel(app, "Hydro One", "42", "9.5"), 42.0f);
    SensorStep gnss = kSensors[0];
    gnss.values = {{"datum", "ED50"}};
    AddSystem(app, gnss);
    ASSERT_FALSE(HasFatalFailure());
    CTamsoraDoc& doc = app.Document();
    const auto paneOf = [&] {
        const auto it = std::find_if(doc.items.begin(), doc.items.end(),
                                     [](const sItemData& i) { return i.IsSystemItem() && i.sys.Name() == "GNSS"; });
        return it == doc.items.end()
                   ? std::string()
                   : Zel::Views::BuildPropertySheet(doc, static_cast<int>(it - doc.items.begin())).Dump();
    };
    const std::string before = paneOf();
    ASSERT_FALSE(before.empty());
    EXPECT_NE(before.find("ED50"), std::string::npos) << before;
    const std::string path = (fs::path(folder.Path()) / "receiver.db").string();
    ASSERT_TRUE(doc.OnSaveDocument(path));
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(paneOf(), before) << "reading the template again adds or changes nothing";
}

// The same node in a template whose survey unit became US survey feet: typed and shown in feet
// (the unit its labels name), stored in the survey unit, shown so in the pane and the report
// after reopening. The grid position is the metre one (oracle above) times 3937/1200.
TEST_F(FirstHour, AFixedNodeInFeetIsStoredAndShownInFeet)
{
    Zel::TestSupport::HangGuard guard("the fixed node in feet", std::chrono::seconds(120));
    Zel::App::TamsoraApp app;
    ASSERT_TRUE(Start(app, "")) << Texts(prompt->Questions());
    DefineGeodesy(app, true);
    ASSERT_FALSE(HasFatalFailure());
    CTamsoraDoc& doc = app.Document();
    ChooseSurveyUnit(app, "US Survey Feet");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(doc.units.GetUnitName(), "US Survey Feet") << Texts(prompt->Questions());
    double easting = 0, northing = 0;
    QStringList units;
    ScriptedSheetRun run([&](SheetHarness& h) {
        EnterPierHeadInGrid(h);
        easting = h.text("easting").toDouble();
        northing = h.text("northing").toDouble();
        for (const char* field :
             {"eastingUnit", "northingUnit", "stationHeightUnit", "instrumentHeightUnit", "heightOffsetUnit"})
            if (auto* label = h.page()->findChild<QLabel*>(field))
                units << label->text();
        Type(h.control<QLineEdit>("stationHeight"), "40.5");
        EXPECT_TRUE(h.finish()) << Texts(prompt->Questions());
    });
    app.Frame().RunCommand(cmdNewFixedNode);
    ASSERT_TRUE(run.ran());
    EXPECT_EQ(units, QStringList(5, "ftUS")) << "each length is labelled with the survey unit";
    EXPECT_NEAR(easting, 607123.5312 * 3937.0 / 1200.0, 0.02);
    EXPECT_NEAR(northing, 5813563.0524 * 3937.0 / 1200.0, 0.02);
    const auto [pane, report] = ReopenedNodeTexts(doc, "fixed-node-feet.db");
    for (const std::string& text : {pane, report}) {
        EXPECT_NE(text.find("40.5"), std::string::npos) << text;
        EXPECT_NE(text.find("ft"), std::string::npos) << text;
    }
    EXPECT_EQ(pane.find(" m\n"), std::string::npos) << "no length in metres\n" << pane;
}

// A node typed on WGS 84 (its heights on the WGS 84 ellipsoid) in an ED50 / UTM 31N template from
// the predefined systems, whose shift onto WGS 84 is the one it preselects, ED50 to WGS 84 (1),
// EPSG:1133 (no ED50 shift covers the whole zone; this one covers most of it): the pane and
// the report give its earth-centred coordinates on ED50, the computation datum, and switching the
// page to grid coordinates and back keeps it on WGS 84. Oracle: PROJ 9 `cct -d 4 +proj=pipeline
// +step +proj=unitconvert +xy_in=deg +xy_out=rad +step +proj=cart +ellps=WGS84 +step +inv
// +proj=helmert +x=-87 +y=-98 +z=-121` of (4.578055556, 52.4625, 3.25).
TEST_F(FirstHour, AWgs84NodeInAnEd50TemplateHasItsEarthCentredCoordinates)
{
    Zel::TestSupport::HangGuard guard("the WGS 84 node in an ED50 template", std::chrono::seconds(120));
    Zel::App::TamsoraApp app;
    ASSERT_TRUE(Start(app, "")) << Texts(prompt->Questions());
    DefineGeodesy(app, false, {}, "23031", "ED50 / UTM zone 31N");
    ASSERT_FALSE(HasFatalFailure());
    QString datumAfterSwitch;
    ScriptedSheetRun run([&](SheetHarness& h) {
        Type(h.control<QLineEdit>("name"), "WGS Pier");
        ASSERT_TRUE(Pick(h.control<QComboBox>("datum"), "WGS 84"));
        ASSERT_TRUE(h.setText("latitude", "52;27;45.0000N"));
        ASSERT_TRUE(h.setText("longitude", "4;34;41.0000E"));
        ASSERT_TRUE(Pick(h.control<QComboBox>("verticalDatum"), "WGS 84"));
        Type(h.control<QLineEdit>("stationHeight"), "2.5");
        Type(h.control<QLineEdit>("instrumentHeight"), "0.75");
        QTest::mouseClick(h.control<QRadioButton>("grid"), Qt::LeftButton);
        QTest::mouseClick(h.control<QRadioButton>("geographic"), Qt::LeftButton);
        datumAfterSwitch = h.control<QComboBox>("datum")->currentText();
        EXPECT_TRUE(h.finish()) << Texts(prompt->Questions());
    });
    app.Frame().RunCommand(cmdNewFixedNode);
    ASSERT_TRUE(run.ran());
    EXPECT_EQ(datumAfterSwitch.toStdString(), "WGS 84");
    CTamsoraDoc& doc = app.Document();
    const auto node =
        std::find_if(doc.items.begin(), doc.items.end(), [](const sItemData& i) { return i.type == typeFixedNode; });
    ASSERT_NE(node, doc.items.end());
    const std::string pane = Zel::Views::BuildPropertySheet(doc, static_cast<int>(node - doc.items.begin())).Dump();
    Zel::Views::ReportMetrics wide = viewstest::MonoMetrics(100000);
    wide.pageWidth = 20000;
    const std::string report = Zel::Views::ReportText(Zel::Views::BuildTemplateReport(doc, wide));
    const auto section = report.find("\nWGS Pier\nLatitude : ");
    ASSERT_NE(section, std::string::npos) << report;
    const std::string own = report.substr(section, 2000);
    const auto value = [](const std::string& text, const std::string& label, const char* separator) {
        const auto at = text.find(label + separator);
        return at == std::string::npos ? std::nan("")
                                       : std::atof(text.c_str() + at + label.size() + std::strlen(separator));
    };
    EXPECT_NE(pane.find("Horizontal datum: WGS 84"), std::string::npos) << pane;
    EXPECT_NE(pane.find("Computation datum: ED50"), std::string::npos) << pane;
    const struct {
        const char* label;
        double oracle;
    } rows[] = {{"ECEF X", 3881943.8479}, {"ECEF Y", 310928.4456}, {"ECEF Z", 5034446.7977}};
    for (const auto& r : rows) {
        EXPECT_NEAR(value(pane, r.label, ": "), r.oracle, 0.002) << r.label << "\n" << pane;
        EXPECT_NEAR(value(own, r.label, " : "), r.oracle, 0.002) << r.label << "\n" << own;
    }
}

// A node whose height was typed on the ellipsoid of another datum than its position's: the
// earth-centred coordinates in the pane and the report put the height on that ellipsoid, both
// ways (ED50 position with a WGS 84 height, WGS 84 position with an ED50 height), after
// reopening too. Oracle: PROJ 9 cct, the shift the geodesy walk types (EPSG 1311, position
// vector); the position converted between the datums at height 0, then `+proj=cart` on the
// height's ellipsoid at 50 m, and for the ED50 ellipsoid the Helmert step onto WGS 84, the
// computation datum: (4;34;41E, 52;27;45N).
TEST_F(FirstHour, EarthCentredCoordinatesTakeTheHeightOnItsOwnEllipsoid)
{
    Zel::TestSupport::HangGuard guard("the fixed node's earth-centred coordinates", std::chrono::seconds(120));
    Zel::App::TamsoraApp app;
    ASSERT_TRUE(Start(app, "")) << Texts(prompt->Questions());
    DefineGeodesy(app, true);
    ASSERT_FALSE(HasFatalFailure());
    struct Case {
        const char* name;
        const char* datum;     // of the position
        const char* vertical;  // the ellipsoid the height is on
        double x, y, z;
    };
    const Case cases[] = {
        {"ED50 Pier", "ED50", "WGS 84", 3881960.9052, 310749.1893, 5034310.0371},
        {"WGS Pier", "WGS 84", "ED50", 3881912.4042, 310834.8954, 5034398.3357},
    };
    for (const Case& c : cases) {
        ScriptedSheetRun run([&](SheetHarness& h) {
            Type(h.control<QLineEdit>("name"), c.name);
            ASSERT_TRUE(Pick(h.control<QComboBox>("datum"), c.datum));
            ASSERT_TRUE(h.setText("latitude", "52;27;45.0000N"));
            ASSERT_TRUE(h.setText("longitude", "4;34;41.0000E"));
            ASSERT_TRUE(Pick(h.control<QComboBox>("verticalDatum"), c.vertical));
            Type(h.control<QLineEdit>("stationHeight"), "50");
            EXPECT_TRUE(h.finish()) << Texts(prompt->Questions());
        });
        app.Frame().RunCommand(cmdNewFixedNode);
        ASSERT_TRUE(run.ran());
    }
    CTamsoraDoc& doc = app.Document();
    // The value of the row `label` in `text`, after its separator.
    const auto value = [](const std::string& text, const std::string& label, const char* separator) {
        const auto at = text.find(label + separator);
        return at == std::string::npos ? std::nan("")
                                       : std::atof(text.c_str() + at + label.size() + std::strlen(separator));
    };
    const std::string path = (fs::path(folder.Path()) / "ecef.db").string();
    for (const bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "reopened" : "as entered");
        if (reopened) {
            ASSERT_TRUE(doc.OnSaveDocument(path));
            ASSERT_TRUE(doc.OnOpenDocument(path));
        }
        Zel::Views::ReportMetrics wide = viewstest::MonoMetrics(100000);
        wide.pageWidth = 20000;
        const std::string report = Zel::Views::ReportText(Zel::Views::BuildTemplateReport(doc, wide));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const auto node = std::find_if(doc.items.begin(), doc.items.end(), [&](const sItemData& i) {
                const std::uint8_t* b = GetItemRecordBlock(i, 204, 1);
                return i.type == typeFixedNode && b && std::string(reinterpret_cast<const char*>(b + 4)) == c.name;
            });
            ASSERT_NE(node, doc.items.end());
            const std::string pane =
                Zel::Views::BuildPropertySheet(doc, static_cast<int>(node - doc.items.begin())).Dump();
            EXPECT_NE(pane.find("Computation datum: WGS 84"), std::string::npos) << pane;
            EXPECT_NEAR(value(pane, "ECEF X", ": "), c.x, 0.002) << pane;
            EXPECT_NEAR(value(pane, "ECEF Y", ": "), c.y, 0.002) << pane;
            EXPECT_NEAR(value(pane, "ECEF Z", ": "), c.z, 0.002) << pane;
            // The report: this node's section.
            const auto section = report.find("\n" + std::string(c.name) + "\nLatitude : ");
            ASSERT_NE(section, std::string::npos) << report;
            const std::string own = report.substr(section, 2000);
            EXPECT_NEAR(value(own, "ECEF X", " : "), c.x, 0.002) << own;
            EXPECT_NEAR(value(own, "ECEF Z", " : "), c.z, 0.002) << own;
        }
    }
}
