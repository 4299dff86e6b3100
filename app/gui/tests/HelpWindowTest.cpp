// The help where no browser can be started: the program's own help window at
// the section of the window that asked, usable beside a modal wizard; and a
// help text that names only menus the program has.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/gui/TamsoraApp.h"
#include "controls/common/HelpWindow.h"
#include "controls/wizard/SheetHarness.h"
#include "controls/wizard/WizardSheet.h"
#include "document/TamsoraDoc.h"
#include "platform/Prompt.h"
#include "tamsora/TestPaths.h"
#include "views/core/Commands.h"
#include "views/core/TreeCommands.h"
#include "views/qt/MainFrame.h"

namespace fs = std::filesystem;
using Zel::Controls::HelpWindow;
using Zel::Controls::ScriptedSheetRun;
using Zel::Controls::SheetHarness;
using namespace Zel::Views;

namespace {

std::string ShippedHelp()
{
    std::ifstream in(fs::path(TAMSORA_EXECUTABLE).parent_path() / "Help" / "tamsora.html");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A menu text as the help writes it: without mnemonic marks and the dots of a dialog.
std::string Plain(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
    if (text.size() > 3 && text.ends_with("..."))
        text.resize(text.size() - 3);
    return text;
}

void CollectPaths(const std::vector<MenuEntry>& entries, const std::string& prefix, std::set<std::string>& out)
{
    for (const MenuEntry& e : entries) {
        if (e.text.empty())
            continue;
        const std::string path = prefix.empty() ? Plain(e.text) : prefix + " > " + Plain(e.text);
        out.insert(path);
        CollectPaths(e.children, path, out);
    }
}

// The text of the help window's first line in view.
std::string TopLine(const QTextBrowser& browser)
{
    return browser.cursorForPosition(QPoint(4, 4)).block().text().toStdString();
}

}  // namespace

class HelpWindowWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("Database");
        Zel::SetPrompt(prompt);
        ScriptedSheetRun run([](SheetHarness& h) { h.cancel(); });
        Zel::Doc::DocumentHost host;
        host.driverCataloguePath =
            std::string(TAMSORA_TEST_DATA_DIR) + "/drivers/catalogue/public/Drivers/drivers.io.json";
        ASSERT_TRUE(app.InitInstance({}, std::move(host)));
        // A desktop without a browser: the opener cannot show the page.
        app.Frame().openExternal = [this](const QUrl&) {
            ++externalTries;
            return false;
        };
    }
    void TearDown() override
    {
        prompt->Push(Zel::IDNO);
        app.Frame().close();
        Zel::SetPrompt(nullptr);
    }

    std::shared_ptr<Zel::ScriptedPrompt> prompt = std::make_shared<Zel::ScriptedPrompt>();
    Zel::App::TamsoraApp app;
    int externalTries = 0;
};

// Help Topics and F1 in the New System wizard open the program's own window at
// their sections; in the wizard it belongs to the wizard, so that it can be used
// while the wizard is modal, and goes with it.
TEST_F(HelpWindowWalk, WithoutABrowserTheHelpWindowOpensAtTheSection)
{
    app.Frame().RunCommand(cmdHelpFinder);
    QCoreApplication::processEvents();
    HelpWindow* window = HelpWindow::Current();
    ASSERT_TRUE(window);
    EXPECT_EQ(externalTries, 1);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(prompt->Questions().empty());
    const fs::path help = fs::path(TAMSORA_EXECUTABLE).parent_path() / "Help" / "tamsora.html";
    EXPECT_TRUE(fs::equivalent(window->browser()->source().toLocalFile().toStdString(), help));
    EXPECT_EQ(TopLine(*window->browser()), "Main window");
    window->close();

    std::string topInWizard;
    bool ownedByWizard = false, usable = false;
    ScriptedSheetRun run([&](SheetHarness& h) {
        QTest::keyClick(h.control("name"), Qt::Key_F1);
        QCoreApplication::processEvents();
        HelpWindow* shown = HelpWindow::Current();
        ASSERT_TRUE(shown);
        topInWizard = TopLine(*shown->browser());
        ownedByWizard = shown->parentWidget() == &h.sheet();
        usable = !QApplication::activeModalWidget() || QApplication::activeModalWidget() == &h.sheet();
        h.cancel();
    });
    app.Document().EditSystem(1, -1, -1);
    EXPECT_TRUE(run.ran());
    EXPECT_EQ(topInWizard, "System definition");
    EXPECT_TRUE(ownedByWizard);
    EXPECT_TRUE(usable);
    QCoreApplication::processEvents();
    EXPECT_FALSE(HelpWindow::Current() && HelpWindow::Current()->isVisible());
}

// Every menu path the help names in bold ("Edit > Advanced Settings") is a path of
// the main menu, and the commands it names for the tree's right-click menu exist.
TEST(HelpText, NamesOnlyMenusThatExist)
{
    const std::string html = ShippedHelp();
    ASSERT_FALSE(html.empty());
    std::set<std::string> paths;
    CollectPaths(BuildMainMenu(), {}, paths);
    const std::regex bold(R"re(<b>([^<]*&gt;[^<]*)</b>)re");
    int menus = 0;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), bold); it != std::sregex_iterator(); ++it) {
        std::string path = std::regex_replace((*it)[1].str(), std::regex("\\s*&gt;\\s*"), " > ");
        path = std::regex_replace(path, std::regex("\\s+"), " ");
        ++menus;
        EXPECT_TRUE(paths.count(path)) << "the help names the menu \"" << path << "\"";
    }
    EXPECT_GE(menus, 5);
    // The right-click menu: each command in bold there is one the tree offers.
    const auto start = html.find("right-click");
    ASSERT_NE(start, std::string::npos);
    const std::string paragraph = html.substr(start, html.find("</p>", start) - start);
    std::set<std::string> context{"Edit Related"};
    for (int id : {cmdEdit, cmdCopy, cmdDelete, cmdNewSystem, cmdNewNode, cmdNewAttStation, cmdNewReferenceStation,
                   cmdEditGeodeticParameters, cmdEditGeneralContext, cmdNewVelocityProfileContext, cmdNewObjectContext,
                   cmdNewLinkContext})
        context.insert(Plain(ContextMenuText(id)));
    const std::regex command(R"re(<b>([^<]*)</b>)re");
    std::set<std::string> named;
    for (auto it = std::sregex_iterator(paragraph.begin(), paragraph.end(), command); it != std::sregex_iterator();
         ++it) {
        named.insert((*it)[1].str());
        EXPECT_TRUE(context.count((*it)[1].str())) << "the help names the command \"" << (*it)[1] << "\"";
    }
    for (const char* must : {"Edit", "Delete", "Edit Related"})
        EXPECT_TRUE(named.count(must)) << must;
}
