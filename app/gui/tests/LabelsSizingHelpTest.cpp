// The program's windows as a user sees them: mnemonics shown as mnemonics,
// dialogs sized to their contents, the title marking unsaved changes, the
// tree's sort toggles, and the help opened at the section of the window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "app/gui/TamsoraApp.h"
#include "controls/common/Mnemonics.h"
#include "controls/wizard/SheetHarness.h"
#include "controls/wizard/WizardPage.h"
#include "controls/wizard/WizardSheet.h"
#include "document/TamsoraDoc.h"
#include "document/tests/ServicesFixture.h"
#include "foundation/settings/Registry.h"
#include "platform/Prompt.h"
#include "tamsora/TestPaths.h"
#include "tamsora/Version.h"
#include "views/core/Commands.h"
#include "views/core/HelpTopics.h"
#include "views/core/ItemTree.h"
#include "views/qt/ItemTreeView.h"
#include "views/qt/MainFrame.h"

namespace fs = std::filesystem;
using namespace Zel::Views;
using Zel::Controls::ScriptedSheetRun;
using Zel::Controls::SheetHarness;
using Zel::Controls::WizardSheet;

namespace {

// The folder beside the program where reviewers find the screenshots.
fs::path ScreenshotFolder()
{
    const fs::path folder = fs::path(TAMSORA_EXECUTABLE).parent_path() / "screenshots";
    // Does nothing when the folder exists, so each screenshot can ask for the folder anew.
    fs::create_directories(folder);
    return folder;
}

// The width a combo box needs to show its current entry in full.
int WidthForCurrentText(const QComboBox& combo)
{
    QStyleOptionComboBox option;
    // Takes over the box's state, font and direction, so that the style measures it as it would
    // draw it. The fields special to combo boxes are not covered and are set by hand.
    option.initFrom(&combo);
    option.editable = combo.isEditable();
    // An empty editable box shows its prompt.
    QString shown = combo.currentText();
    if (shown.isEmpty() && combo.lineEdit())
        shown = combo.lineEdit()->placeholderText();
    option.currentText = shown;
    int text = combo.fontMetrics().horizontalAdvance(shown);
    // An icon adds its width and a gap of 4: a text 80 wide with an icon 16 wide needs 100.
    // Without a current entry the icon is null and nothing is added.
    if (!combo.itemIcon(combo.currentIndex()).isNull())
        text += combo.iconSize().width() + 4;
    // The style adds its own frame and arrow to the bare contents, so the result follows the style
    // in use instead of a fixed margin.
    return combo.style()
        ->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(text, combo.fontMetrics().height()), &combo)
        .width();
}

// What one sheet shows, page by page.
struct SheetFindings {
    // This list and the others except pagesSeen get one readable line per finding, so an empty
    // list means that check passed and a joined one serves as the failure message.
    QStringList literalMnemonics;
    QStringList cutCombos;
    QStringList oversized;
    // Grows by one for each page inspected; it proves that the empty lists come from pages that
    // were really looked at.
    QStringList pagesSeen;
    QStringList badTitles;
};

// Shows every page of the sheet's list and checks what a user would see on it.
void InspectSheet(SheetHarness& h, SheetFindings& out, const QString& screenshot = {})
{
    WizardSheet& sheet = h.sheet();
    // Held by value, so the loop keeps to the pages listed at the start even if activating one
    // changes the sheet's list.
    const std::vector<int> pages = sheet.pages();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        sheet.setActivePage(pages[i]);
        // Layout and show events are delivered here; without this step the widths and visibility
        // read below could still be those from before the page change.
        QApplication::processEvents();
        const QString where = sheet.objectName() + "/" + h.title();
        out.pagesSeen << where;
        // Scans the whole sheet, not just the active page, so its buttons and title area count
        // too. A text that stays on the sheet can be listed once for each page.
        for (const QString& t : Zel::Controls::LiteralMnemonicTexts(&sheet))
            out.literalMnemonics << where + ": " + t;
        // The search is case-sensitive: a title with "Tamsora" passes, one with "tamsora" is
        // reported.
        if (sheet.windowTitle().isEmpty() || sheet.windowTitle().contains("tamsora"))
            out.badTitles << where;
        for (QComboBox* combo : h.page()->findChildren<QComboBox*>()) {
            // The larger of two needs: the box's own size hint may be set by its size policy and
            // need not cover the entry it shows now.
            const int needed = std::max(combo->sizeHint().width(), WidthForCurrentText(*combo));
            // Hidden boxes are left out, since the layout need not have given them their width
            // yet.
            if (combo->isVisible() && combo->width() < needed)
                out.cutCombos << QString("%1: %2 is %3 wide, needs %4 for \"%5\"")
                                     .arg(where, combo->objectName())
                                     .arg(combo->width())
                                     .arg(needed)
                                     .arg(combo->currentText());
        }
        const QSize hint = sheet.sizeHint();
        // Half as large again as the hint is the limit: for a hint 400 high, 600 passes and 601 is
        // reported. Multiplying before dividing keeps the integer arithmetic from reducing 3 / 2
        // to 1.
        if (sheet.height() > hint.height() * 3 / 2 || sheet.width() > hint.width() * 3 / 2)
            out.oversized << QString("%1: %2x%3 for contents of %4x%5")
                                 .arg(where)
                                 .arg(sheet.width())
                                 .arg(sheet.height())
                                 .arg(hint.width())
                                 .arg(hint.height());
        // Only the first page is saved, so a sheet gives one image; with the default empty name it
        // gives none.
        if (i == 0 && !screenshot.isEmpty())
            sheet.grab().save(QString::fromStdString((ScreenshotFolder() / screenshot.toStdString()).string()));
    }
}

// Holds no program itself: each test creates its own through Init() and ends it with Close(),
// which lets a test run the program twice and look at what survived. The prompt and the scratch
// folder are shared by both runs of a test.
class ProgramWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Keeps a value in the tester's environment from reaching the program.
        unsetenv("Database");
        Zel::SetPrompt(prompt);
        // The process id keeps test processes running side by side apart. Tests in one process
        // share the name, so TearDown has to empty the folder between them.
        folder = fs::temp_directory_path() / ("tamsora-windows-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        Zel::SetPrompt(nullptr);
        std::error_code ec;
        // The overload with an error code does not throw, so a failed clean-up does not fail the
        // test.
        fs::remove_all(folder, ec);
    }
    // Starts the program on a new template; the object wizard it opens at once is cancelled.
    bool Init(Zel::App::TamsoraApp& app, const std::string& database = {})
    {
        // Has to live until InitInstance returns, because the wizard opens inside that call.
        ScriptedSheetRun run([](SheetHarness& h) { h.cancel(); });
        Zel::Doc::DocumentHost host;
        // The catalogue comes from the test data, so the outcome does not depend on the drivers
        // installed on the machine.
        host.driverCataloguePath =
            std::string(TAMSORA_TEST_DATA_DIR) + "/drivers/catalogue/public/Drivers/drivers.io.json";
        return app.InitInstance(database, std::move(host));
    }
    void Close(Zel::App::TamsoraApp& app)
    {
        // The answer has to be waiting before close() runs, so that a modified document is given
        // up instead of saved.
        prompt->Push(Zel::IDNO);
        app.Frame().close();
    }

    std::shared_ptr<Zel::ScriptedPrompt> prompt = std::make_shared<Zel::ScriptedPrompt>();
    fs::path folder;
};

}  // namespace

TEST_F(ProgramWindows, EveryEditorShowsMnemonicsAsMnemonicsAndFitsItsContents)
{
    Zel::App::TamsoraApp app;
    ASSERT_TRUE(Init(app));
    MainFrame& frame = app.Frame();
    CTamsoraDoc& doc = app.Document();
    SheetFindings found;
    // Each sheet is inspected and cancelled; so is the object wizard a template
    // without objects opens after some of them.
    auto inspect = [&](const QString& screenshot = {}) {
        // The returned script runs after inspect() has returned, so it holds its own copy of the
        // screenshot name. The findings are held by reference, so all sheets add to one result.
        return [&found, screenshot](SheetHarness& h) {
            InspectSheet(h, found, screenshot);
            h.cancel();
            // Installed from within the script, so that a wizard opened after this cancel is
            // inspected and cancelled as well; left alone, it would wait for a user.
            WizardSheet::setOpenHook([&found](WizardSheet& next) {
                SheetHarness followUp(next);
                InspectSheet(followUp, found);
                followUp.cancel();
            });
        };
    };
    {
        ScriptedSheetRun run(inspect("general-information.png"));
        frame.RunCommand(cmdGeneralInformation);
        EXPECT_TRUE(run.ran());
    }
    {
        ScriptedSheetRun run(inspect());
        frame.RunCommand(cmdNewObject);
        EXPECT_TRUE(run.ran());
    }
    {
        // Every page of the system wizard is made with the sheet: all are scanned.
        ScriptedSheetRun run(inspect("system-wizard.png"));
        doc.EditSystem(1, -1, -1);
        EXPECT_TRUE(run.ran());
    }
    for (int command : {cmdChartDatum, cmdMeanWaterLevel, cmdDtmHeightLevel}) {
        // Only the chart datum sheet is saved as an image; the other two pass an empty name, which
        // InspectSheet takes as no screenshot.
        ScriptedSheetRun run(inspect(command == cmdChartDatum ? "chart-datum.png" : ""));
        frame.RunCommand(command);
        EXPECT_TRUE(run.ran()) << command;
    }
    {
        const auto legacy = doc.settings.options.legacyGeodeticWizard;
        // Switched on for this one command and put back afterwards, so that the forced value is
        // not left in the settings when the program closes.
        doc.settings.options.legacyGeodeticWizard = 1;
        ScriptedSheetRun run(inspect());
        frame.RunCommand(cmdEditGeodeticParameters);
        EXPECT_TRUE(run.ran());
        doc.settings.options.legacyGeodeticWizard = legacy;
    }
    // The last hook refers to the local findings, so it is taken out before they go out of scope.
    WizardSheet::setOpenHook(nullptr);
    // Without a lower limit on the pages, a run that inspected nothing would pass all the checks
    // below.
    EXPECT_GE(found.pagesSeen.size(), 6) << found.pagesSeen.join("\n").toStdString();
    EXPECT_TRUE(found.literalMnemonics.isEmpty()) << found.literalMnemonics.join("\n").toStdString();
    EXPECT_TRUE(found.cutCombos.isEmpty()) << found.cutCombos.join("\n").toStdString();
    EXPECT_TRUE(found.oversized.isEmpty()) << found.oversized.join("\n").toStdString();
    EXPECT_TRUE(found.badTitles.isEmpty()) << found.badTitles.join("\n").toStdString();
    // The main window and every window shown spell the program's name one way.
    EXPECT_TRUE(frame.windowTitle().endsWith(" - Tamsora")) << frame.windowTitle().toStdString();
    Close(app);
}

TEST_F(ProgramWindows, TitleMarksUnsavedChanges)
{
    const std::string path = (folder / "survey1.db").string();
    {
        // The inner scope destroys the first program before the second one opens the file it
        // saved.
        Zel::App::TamsoraApp app;
        ASSERT_TRUE(Init(app));
        ASSERT_TRUE(app.Document().OnSaveDocument(path));
        Close(app);
    }
    Zel::App::TamsoraApp app;
    ASSERT_TRUE(Init(app, path));
    MainFrame& frame = app.Frame();
    EXPECT_FALSE(frame.isWindowModified());
    // Qt keeps the "[*]" placeholder in windowTitle() whether or not the window is modified and
    // shows it as an asterisk only when it is. Its presence is therefore checked on the unmodified
    // window, and the state itself through isWindowModified().
    EXPECT_TRUE(frame.windowTitle().contains("[*]")) << frame.windowTitle().toStdString();
    // A change reaches the views: the title marks it; a save clears the mark.
    app.Document().SetModifiedFlag();
    app.Document().UpdateAllViews(hintSelectionChanged);
    EXPECT_TRUE(frame.isWindowModified());
    frame.RunCommand(cmdFileSave);
    EXPECT_FALSE(app.Document().IsModified());
    EXPECT_FALSE(frame.isWindowModified());
    Close(app);
}

TEST_F(ProgramWindows, AboutShowsTheBuildsVersionOnce)
{
    Zel::App::TamsoraApp app;
    ASSERT_TRUE(Init(app));
    QString line;
    // Armed before the command, since the About box is modal and RunCommand returns only after it
    // has closed.
    QTimer::singleShot(0, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            if (auto* version = box->findChild<QLabel*>("c50709"))
                line = version->text();
            // Outside the check for the label, so the box closes even if the label is not found;
            // line then stays empty and the comparison fails.
            qobject_cast<QDialog*>(box)->accept();
        }
    });
    app.Frame().RunCommand(cmdAbout);
    // The two literals are joined by the compiler, so the macro has to be a string literal; the
    // whole label must match, not just a part of it.
    EXPECT_EQ(line, "Version " TAMSORA_VERSION_STRING);
    Close(app);
}

TEST_F(ProgramWindows, SortTreeTogglesSortAndComeBackAfterARestart)
{
    Zel::App::TamsoraApp app;
    ASSERT_TRUE(Init(app));
    MainFrame& frame = app.Frame();
    CTamsoraDoc& doc = app.Document();
    // Three fixed nodes stored out of alphabetical order.
    QTreeWidgetItem* parent = nullptr;
    std::int32_t nodeId = 900;
    for (const char* name : {"Zulu", "Alpha", "Mike"})
        doc.items.push_back(svc::Item(typeFixedNode, {svc::FixedNode(nodeId++, name)}));
    // The nodes were put into the list directly, so the views have to be told to rebuild before
    // the tree can show them.
    doc.UpdateAllViews(hintRebuildTree);
    auto children = [&] {
        // Looked up anew on each call, because a toggle can rebuild the tree and a kept item
        // pointer would then be stale. "Zulu" serves to find the parent; if it is missing, the
        // list is empty and the comparison fails.
        parent = nullptr;
        for (QTreeWidgetItem* item : frame.Tree().findItems("Zulu", Qt::MatchExactly | Qt::MatchRecursive))
            parent = item->parent();
        QStringList out;
        if (parent)
            for (int i = 0; i < parent->childCount(); ++i)
                out << parent->child(i)->text(0);
        return out;
    };
    QAction* sortNodes = frame.Action(cmdSortNodes);
    ASSERT_NE(sortNodes, nullptr);
    frame.UpdateCommandStates();
    // The entries show the setting and cannot be chosen; the command still toggles it.
    for (int id : {cmdSortNodes, cmdSortSystems, cmdSortAuxiliary}) {
        EXPECT_FALSE(frame.Action(id)->isEnabled()) << id;
        EXPECT_TRUE(frame.Action(id)->isCheckable()) << id;
    }
    // Sorted by default (the nodes' flag is set in a new set-up).
    ASSERT_TRUE(doc.settings.tree.flags & kTreeSortNodes);
    EXPECT_TRUE(sortNodes->isChecked());
    EXPECT_EQ(children(), (QStringList{"Alpha", "Mike", "Zulu"}));
    frame.RunCommand(cmdSortNodes);
    EXPECT_FALSE(sortNodes->isChecked());
    EXPECT_FALSE(doc.settings.tree.flags & kTreeSortNodes);
    // Unsorted means the order of storage, the order of the loop above, so this differs from the
    // sorted list in each place.
    EXPECT_EQ(children(), (QStringList{"Zulu", "Alpha", "Mike"}));
    frame.RunCommand(cmdSortNodes);
    EXPECT_TRUE(sortNodes->isChecked());
    EXPECT_EQ(children(), (QStringList{"Alpha", "Mike", "Zulu"}));
    // Switched off, the choice outlives the program.
    frame.RunCommand(cmdSortNodes);
    Close(app);
    Zel::App::TamsoraApp again;
    // The first program is closed but not yet destroyed here, so the choice has to be stored by
    // the time Close() has returned.
    ASSERT_TRUE(Init(again));
    EXPECT_FALSE(again.Document().settings.tree.flags & kTreeSortNodes);
    EXPECT_FALSE(again.Frame().Action(cmdSortNodes)->isChecked());
    // Three toggles left sorting off; a fourth turns it on again, so that later runs find the
    // default this test relies on at its start.
    again.Frame().RunCommand(cmdSortNodes);
    Close(again);
}

TEST_F(ProgramWindows, HelpOpensAtTheSectionOfTheWindow)
{
    // The help file ships beside the program with a section for every topic.
    const fs::path help = fs::path(TAMSORA_EXECUTABLE).parent_path() / "Help" / "tamsora.html";
    std::ifstream in(help);
    ASSERT_TRUE(in) << help;
    std::stringstream html;
    html << in.rdbuf();
    std::set<std::string> ids;
    const std::string text = html.str();
    // The raw string needs no escapes for the quotes; group 1 holds the id without them.
    const std::regex id(R"re(id="([^"]+)")re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), id); it != std::sregex_iterator(); ++it)
        ids.insert((*it)[1]);
    std::set<std::uint32_t> contexts;
    for (const HelpTopic& t : HelpTopics()) {
        EXPECT_TRUE(ids.count(t.anchor)) << "no section " << t.anchor;
        // Context 0 stands for none and may repeat; any other value may belong to one topic only.
        // insert().second is false for a value already in the set.
        if (t.context) {
            EXPECT_TRUE(contexts.insert(t.context).second) << "context twice: " << t.context;
        }
    }

    Zel::App::TamsoraApp app;
    ASSERT_TRUE(Init(app));
    MainFrame& frame = app.Frame();
    std::vector<QUrl> opened;
    // Returning true reports the page as shown, so no browser starts and the address is kept for
    // the checks.
    frame.openExternal = [&](const QUrl& url) {
        opened.push_back(url);
        return true;
    };
    // Both helpers give an empty text when nothing was opened, since back() needs a filled vector.
    auto openedFile = [&] { return opened.empty() ? std::string() : opened.back().toLocalFile().toStdString(); };
    auto openedAnchor = [&] { return opened.empty() ? std::string() : opened.back().fragment().toStdString(); };
    // Help Topics from the main window: the main window's section.
    frame.RunCommand(cmdHelpFinder);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(fs::equivalent(openedFile(), help)) << openedFile();
    EXPECT_EQ(openedAnchor(), "main-window");
    // F1 in a wizard: the section of its page, else of the wizard.
    struct Case {
        // Kept as a function, because the call blocks until its sheet closes and so may start only
        // once the script below is in place.
        std::function<void()> open;
        std::string anchor;
    } cases[] = {
        {[&] { frame.RunCommand(cmdGeneralInformation); }, "general-information"},
        {[&] { frame.RunCommand(cmdNewObject); }, "object-wizard"},
        {[&] { app.Document().EditSystem(1, -1, -1); }, "system-definition"},
    };
    for (const Case& c : cases) {
        // Each case expects exactly one address, so those of the case before are dropped.
        opened.clear();
        ScriptedSheetRun run([&](SheetHarness& h) {
            // The focus may be nowhere or in another window, for example when the sheet is not the
            // active one. The key then goes to the page, so that F1 still starts inside the sheet.
            QWidget* target = QApplication::focusWidget();
            if (!target || target->window() != &h.sheet())
                target = h.page();
            QTest::keyClick(target, Qt::Key_F1);
            h.cancel();
            // Cancels a wizard that follows this one without pressing F1 in it, which would add a
            // second address.
            WizardSheet::setOpenHook([](WizardSheet& next) { SheetHarness(next).cancel(); });
        });
        c.open();
        WizardSheet::setOpenHook(nullptr);
        EXPECT_TRUE(run.ran()) << c.anchor;
        ASSERT_EQ(opened.size(), 1u) << c.anchor;
        EXPECT_EQ(openedAnchor(), c.anchor);
        EXPECT_TRUE(fs::equivalent(openedFile(), help)) << openedFile();
    }
    Close(app);
}

TEST_F(ProgramWindows, DriversAndInterfacingOpensTheCataloguesSummary)
{
    // A catalogue folder with its summary, where the program looks for catalogues.
    const fs::path data = folder / "data";
    const fs::path drivers = data / "ZEL" / "Velmo" / "Drivers";
    fs::create_directories(drivers);
    fs::copy_file(std::string(TAMSORA_TEST_DATA_DIR) + "/drivers/catalogue/public/Drivers/drivers.io.json",
                  drivers / "drivers.io.json");
    std::ofstream(drivers / "drivers.html") << "<html><body>Drivers</body></html>";
    const char* before = std::getenv("XDG_DATA_HOME");
    // Copied at once, because a later setenv may invalidate the text getenv points to. Afterwards
    // the pointer is only compared with null.
    const std::string saved = before ? before : "";
    // Set before the program is created, so that its search for catalogues already sees the test
    // folder.
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    {
        Zel::App::TamsoraApp app;
        ASSERT_TRUE(Init(app));
        std::vector<QUrl> opened;
        app.Frame().openExternal = [&](const QUrl& url) {
            opened.push_back(url);
            return true;
        };
        // Drops the questions asked during start-up, so the number printed on a failure belongs to
        // this command.
        prompt->Clear();
        app.Frame().RunCommand(cmdDriversManual);
        ASSERT_EQ(opened.size(), 1u) << prompt->Questions().size();
        EXPECT_TRUE(fs::equivalent(opened[0].toLocalFile().toStdString(), drivers / "drivers.html"));
        Close(app);
    }
    // A variable that was not set is removed again, since an empty value is not the same as none.
    if (before)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}
