// The program on a laptop's screen (1366 x 768): every page of the system
// wizard, for each system type, lies with the sheet and its buttons inside the
// screen's available area; the wizard opens with the focus on its first field
// and Escape asks before it throws away what was entered.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/gui/TamsoraApp.h"
#include "app/gui/tests/WalkSupport.h"
#include "controls/wizard/SheetHarness.h"
#include "controls/wizard/WizardPage.h"
#include "controls/wizard/tests/LaptopScreen.h"
#include "document/TamsoraDoc.h"
#include "platform/Prompt.h"
#include "platform/tests/TestFolder.h"
#include "system-editors/definition/SystemPageDefinition.h"
#include "controls/wizard/WizardSheet.h"
#include "tamsora/TestPaths.h"
#include "views/core/Commands.h"
#include "views/qt/MainFrame.h"

namespace fs = std::filesystem;
using Zel::Controls::ScriptedSheetRun;
using Zel::Controls::SheetHarness;
using Zel::SystemEditors::CSystemPageDefinition;

class LaptopScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("Database");
        Zel::SetPrompt(prompt);
        CSystemPageDefinition::setComputerPortsForTesting({1});
        ScriptedSheetRun run([](SheetHarness& h) { h.cancel(); });
        // The program as installed, with its driver catalogue and the drivers it names.
        const fs::path prefix = fs::path(folder.Path()) / "prefix";
        fs::create_directories(prefix / "share" / "ZEL" / "Velmo");
        fs::copy(fs::path(TAMSORA_SOURCE_DIR) / "systems" / "drivers" / "catalogue", prefix / "share" / "ZEL" / "Velmo",
                 fs::copy_options::recursive);
        installPrefix = std::make_unique<Zel::TestSupport::ScopedEnv>("ZEL_INSTALL_PREFIX", prefix.string());
        ASSERT_TRUE(app.InitInstance({}, {}));
        area = QGuiApplication::primaryScreen()->availableGeometry();
    }
    void TearDown() override
    {
        prompt->Push(Zel::IDNO);
        app.Frame().close();
        CSystemPageDefinition::setComputerPortsForTesting({});
        Zel::SetPrompt(nullptr);
    }

    // Runs `script` on the New System wizard as the document opens it; a sheet left open is cancelled.
    void NewSystem(const std::function<void(SheetHarness&)>& script)
    {
        ScriptedSheetRun run(script);
        app.Document().EditSystem(1, -1, -1);
        EXPECT_TRUE(run.ran());
    }

    // What of the sheet lies outside the screen's available area, empty when nothing does.
    std::string Outside(const QWidget& sheet) const
    {
        std::string out;
        if (!area.contains(sheet.frameGeometry()))
            out += " sheet";
        for (const char* name : {"back", "next", "finish", "cancel"}) {
            const auto* button = sheet.findChild<QPushButton*>(name);
            if (!button || !area.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())))
                out += std::string(" ") + name;
        }
        return out;
    }

    std::shared_ptr<Zel::ScriptedPrompt> prompt = std::make_shared<Zel::ScriptedPrompt>();
    Zel::TestSupport::TempFolder folder;
    std::unique_ptr<Zel::TestSupport::ScopedEnv> installPrefix;
    Zel::App::TamsoraApp app;
    QRect area;
};

// Each system type with its first driver: Next from the definition page, then
// every page of its list; the sheet never leaves the screen.
TEST_F(LaptopScreen, EverySystemTypesPagesFitTheScreen)
{
    ASSERT_EQ(area.size(), QSize(Zel::TestSupport::kLaptopWidth, Zel::TestSupport::kLaptopHeight));
    std::vector<int> types;
    NewSystem([&](SheetHarness& h) {
        auto* type = h.control<QComboBox>("type");
        ASSERT_TRUE(type);
        for (int i = 0; i < type->count(); ++i)
            if (type->itemData(i).isValid() && type->itemData(i).toInt() > 0)
                types.push_back(type->itemData(i).toInt());
    });
    ASSERT_GE(types.size(), 30u);
    int pagesSeen = 0, tallest = 0, walked = 0;
    std::string problems;
    for (int t : types) {
        NewSystem([&](SheetHarness& h) {
            Zel::Controls::WizardSheet& sheet = h.sheet();
            if (!h.selectData("type", t) || !h.selectIndex("driver", 0)) {
                problems += "type " + std::to_string(t) + ": no driver to choose\n";
                return;
            }
            h.setText("name", "Probe");
            Zel::TestSupport::GiveNetworkPort(h, t);
            // Whatever the definition page asks (a port not set, ...) is answered yes.
            prompt->Clear();
            for (int i = 0; i < 4; ++i)
                prompt->Push(Zel::IDYES);
            // A type whose only page is the definition page offers Finish in place of Next.
            const bool onlyPage = !h.buttons().next && h.buttons().finish;
            const bool moved = onlyPage || h.next();
            if (!moved) {
                std::string asked;
                for (const auto& q : prompt->Questions())
                    asked += q.text + " / ";
                problems += "type " + std::to_string(t) + ": Next stayed on the definition page: " + asked + "\n";
                return;
            }
            prompt->Clear();
            ++walked;
            for (int id : sheet.pages()) {
                sheet.setActivePage(id);
                QCoreApplication::processEvents();
                ++pagesSeen;
                tallest = std::max(tallest, sheet.activePage()->sizeHint().height());
                const std::string outside = Outside(sheet);
                if (!outside.empty())
                    problems +=
                        "type " + std::to_string(t) + ", " + sheet.windowTitle().toStdString() + ":" + outside + "\n";
            }
        });
    }
    RecordProperty("typesWalked", walked);
    RecordProperty("pagesSeen", pagesSeen);
    RecordProperty("tallestPage", tallest);
    EXPECT_TRUE(problems.empty()) << problems;
    EXPECT_GE(walked, 30) << problems;
    EXPECT_GE(pagesSeen, 60);
    EXPECT_GT(tallest, 0);
}

// The other sheets the menus open, every page of each shown in turn: the general
// information, the object wizard, the height settings and the geodetic wizard.
TEST_F(LaptopScreen, TheOtherSheetsFitTheScreen)
{
    Zel::Views::MainFrame& frame = app.Frame();
    std::string problems;
    int sheets = 0;
    // Sheets that follow one (the geodetic and object wizards a new template asks for) are closed unseen.
    std::function<void(Zel::Controls::WizardSheet&)> closeFollowing = [&](Zel::Controls::WizardSheet& next) {
        Zel::Controls::WizardSheet::setOpenHook(closeFollowing);
        SheetHarness(next).cancel();
    };
    auto walk = [&](SheetHarness& h) {
        Zel::Controls::WizardSheet& sheet = h.sheet();
        ++sheets;
        for (int id : sheet.pages()) {
            sheet.setActivePage(id);
            QCoreApplication::processEvents();
            const std::string outside = Outside(sheet);
            if (!outside.empty())
                problems += sheet.windowTitle().toStdString() + ":" + outside + "\n";
        }
        Zel::Controls::WizardSheet::setOpenHook(closeFollowing);
        h.cancel();
    };
    const auto legacy = app.Document().settings.options.legacyGeodeticWizard;
    for (int command :
         {Zel::Views::cmdGeneralInformation, Zel::Views::cmdNewObject, Zel::Views::cmdChartDatum,
          Zel::Views::cmdMeanWaterLevel, Zel::Views::cmdDtmHeightLevel, Zel::Views::cmdEditGeodeticParameters}) {
        app.Document().settings.options.legacyGeodeticWizard =
            command == Zel::Views::cmdEditGeodeticParameters ? 1 : legacy;
        ScriptedSheetRun run(walk);
        frame.RunCommand(command);
        Zel::Controls::WizardSheet::setOpenHook(nullptr);
    }
    app.Document().settings.options.legacyGeodeticWizard = legacy;
    EXPECT_TRUE(problems.empty()) << problems;
    EXPECT_GE(sheets, 5);
}

// New System: the focus on the name; Escape with nothing entered closes at once,
// with a name entered it asks, and No keeps the wizard and its entry.
TEST_F(LaptopScreen, NewSystemStartsOnItsNameAndEscapeAsksOnlyAfterAnEntry)
{
    NewSystem([&](SheetHarness& h) {
        EXPECT_TRUE(Outside(h.sheet()).empty()) << Outside(h.sheet());
        ASSERT_TRUE(h.sheet().focusWidget());
        EXPECT_EQ(h.sheet().focusWidget()->objectName(), "name");
        QTest::keyClick(h.sheet().focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(h.closed());
        EXPECT_TRUE(prompt->Questions().empty());
    });
    NewSystem([&](SheetHarness& h) {
        h.setText("name", "Gyro");
        prompt->Push(Zel::IDNO);
        QTest::keyClick(h.control("type"), Qt::Key_Escape);  // on the closed type list
        ASSERT_EQ(prompt->Questions().size(), 1u);
        EXPECT_FALSE(h.closed());
        EXPECT_EQ(h.text("name"), "Gyro");
        prompt->Push(Zel::IDYES);
        QTest::keyClick(h.control("name"), Qt::Key_Escape);
        EXPECT_TRUE(h.closed());
        EXPECT_FALSE(h.finished());
    });
    EXPECT_TRUE(app.Document().items.size() > 0);
}
