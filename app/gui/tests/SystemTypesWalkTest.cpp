// Every system type the New System wizard offers, made through Edit > New > System
// in the real main window offscreen, with the drivers the program ships: each is
// completed, shows in the tree and is there again after save and reopen. On the way
// values that cannot be are refused by the name of their field.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/gui/TamsoraApp.h"
#include "app/gui/tests/ProgramWalk.h"
#include "app/gui/tests/SystemWalkSupport.h"
#include "app/gui/tests/WalkSupport.h"
#include "controls/common/EntryDialog.h"
#include "controls/grid/GridModel.h"
#include "controls/grid/GridView.h"
#include "controls/wizard/SheetHarness.h"
#include "controls/wizard/WizardPage.h"
#include "controls/wizard/WizardSheet.h"
#include "database/records/HdrList.h"
#include "document/TamsoraDoc.h"
#include "document/tests/ServicesFixture.h"
#include "geodesy/GeodesyLibraryAdapter.h"
#include "platform/Prompt.h"
#include "platform/tests/Deadline.h"
#include "platform/tests/TestFolder.h"
#include "system-editors/definition/SystemPageDefinition.h"
#include "tamsora/TestPaths.h"
#include "views/core/Commands.h"
#include "views/qt/ItemTreeView.h"
#include "views/qt/MainFrame.h"

namespace fs = std::filesystem;
using Zel::Controls::ScriptedSheetRun;
using Zel::Controls::SheetHarness;
using Zel::TestWalk::PressOk;
using Zel::TestWalk::Usable;
using namespace Zel::Views;

using namespace Zel::TestSupport;

namespace {

// Object ids that tie the template to the walk: WriteTemplate stores them in the objects and gives
// them to their nodes, and CompletePages passes kShip on as the object to choose on the pages.
constexpr std::int32_t kShip = 7, kFish = 8, kDredge = 9;

// Puts each question on its own indented line for a failure message; the result is empty when
// nothing was asked since the last Clear.
std::string Said(const std::vector<Zel::ScriptedPrompt::Question>& questions)
{
    std::string all;
    for (const auto& q : questions)
        all += "  \"" + q.text + "\"\n";
    return all;
}

// The system types the walk makes, by code: every type the wizard offers.
constexpr int kTypes[] = {1,  2,  3,  5,  10, 11, 12, 13, 15, 17, 18, 19, 20, 21, 22, 23, 24, 26,
                          27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 42, 44, 45};

// A value that cannot be, typed on a type's page before it is left: it is refused by the
// field's name and the page stays with the text as typed.
struct Refusal {
    // An entry applies only when both the type and the object name of the page match. The message
    // is compared in full, so a change of wording or range in the program has to be made here too.
    int type;
    const char* page;
    const char* field;
    const char* text;
    const char* message;
};
// The test compares the number of tries with the size of this table, so an entry whose page never
// shows makes it fail. Entries for one page are tried in table order during the same visit, as the
// three for type 3 are.
const Refusal kRefusals[] = {
    {3, "motionSensorPage", "rollOffset", "400", "Roll offset: please enter a number between -180 and 180."},
    {3, "motionSensorPage", "pitchOffset", "-91", "Pitch offset: please enter a number between -90 and 90."},
    {3, "motionSensorPage", "heaveOffset", "1000", "Heave offset: please enter a number between -100 and 100."},
    {45, "adcpPage", "headingOffset", "-720", "Heading offset: please enter a number between -360 and 360."},
    {45, "adcpPage", "maxCells", "0", "Max. cell count: please enter an integer between 1 and 9999."},
    {5, "gyroPage", "scale", "0", "Scale factor: please enter a number greater than 0."},
    {1, "sbeTransducersPage", "beamWidth", "-11", "Beam width: please enter a number greater than 0 and at most 90."},
    {20, "definitionPage", "ipPort", "70000", "Port number: please enter an integer between 1 and 65535."},
    // Finish applies the modified properties after asking; the refusal keeps the sheet open.
    {42, "observationParameterPage", "scale", "abc", "Scale factor: please enter a number."},
};

// Types each refusal of the type's page and puts the field back; counts those tried.
void CheckRefusals(SheetHarness& h, int type, Zel::ScriptedPrompt& prompt, std::size_t& tried)
{
    // Without a current page the name is empty and matches no entry.
    const QString page = h.page() ? h.page()->objectName() : QString();
    for (const Refusal& r : kRefusals) {
        if (r.type != type || page != r.page)
            continue;
        SCOPED_TRACE(r.field);
        // Counted before the checks, so the total tells which refusals were reached, not which
        // ones passed.
        ++tried;
        const QString kept = h.text(r.field);
        // A failed ASSERT leaves only this function: the page's remaining refusals are skipped and
        // the walk goes on.
        ASSERT_TRUE(h.setText(r.field, r.text)) << "no field " << r.field;
        prompt.Clear();
        const int at = h.activePage();
        // Next is used where the page offers it, otherwise Finish; either one has to be turned
        // down.
        if (h.buttons().next)
            EXPECT_FALSE(h.next());
        else
            EXPECT_FALSE(h.finish());
        EXPECT_EQ(h.activePage(), at);
        EXPECT_EQ(h.text(r.field), r.text);
        ASSERT_FALSE(prompt.Questions().empty()) << "nothing was said";
        // Only the last question is compared, because others may come first: for type 42 the
        // program asks about applying the changes before it refuses the scale.
        EXPECT_EQ(prompt.Questions().back().text, r.message);
        // The accepted text goes back so that the next entry, and then the walk's own Next or
        // Finish, does not meet the bad value.
        h.setText(r.field, kept);
        prompt.Clear();
    }
}

// The walk's template: WGS 84 / UTM zone 31N, the ship with its reference node and a
// transducer node, a fixed node on the quay, a towed fish and a cutter head.
void WriteTemplate(const std::string& path, const Zel::Doc::DocumentHost& host)
{
    CTamsoraDoc doc(host);
    doc.state.buildDefaults = 1;
    doc.OnNewDocument();
    const auto records = Zel::TestSupport::Utm31GeodeticRecords().to_records();
    // Everything the new document holds under these ids is removed before anything is added, so
    // that only the UTM 31 images remain under them.
    for (const auto& [id, images] : records)
        doc.header.DeleteEntries(id);
    for (const auto& [id, images] : records)
        for (const auto& image : images)
            doc.header.AddEntry(id, static_cast<std::int32_t>(image.size()), image.data());
    // Run after the header records are in place, since the geodesy state checked next has to
    // reflect them.
    doc.RunLoadPasses();
    ASSERT_TRUE(doc.geodesyState.valid);
    // The same id goes into both blocks of an object. Position 1 of block 197 is 0 for the ship
    // and the fish and otDredgingTool for the cutter.
    doc.items.push_back(svc::Item(
        typeObject, {svc::Blk(166).W(0, kShip).W(10, kShip).T(4, "Ship"), svc::Blk(197).W(0, kShip).W(1, 0)}));
    doc.items.push_back(svc::Item(typeVariableNode, {svc::VariableNode(70, kShip, "Reference")}));
    doc.items.push_back(svc::Item(typeVariableNode, {svc::VariableNode(71, kShip, "Keel", 1.0f, 2.0f, -3.0f)}));
    doc.items.push_back(svc::Item(typeFixedNode, {svc::FixedNode(90, "Quay")}));
    // A towed fish and a dredging tool, for the systems that observe or place them.
    doc.items.push_back(svc::Item(
        typeObject, {svc::Blk(166).W(0, kFish).W(10, kFish).T(4, "Fish"), svc::Blk(197).W(0, kFish).W(1, 0)}));
    doc.items.push_back(svc::Item(typeVariableNode, {svc::VariableNode(80, kFish, "Tow Point")}));
    doc.items.push_back(svc::Item(typeObject, {svc::Blk(166).W(0, kDredge).W(10, kDredge).T(4, "Cutter"),
                                               svc::Blk(197).W(0, kDredge).W(1, otDredgingTool)}));
    doc.items.push_back(svc::Item(typeVariableNode, {svc::VariableNode(85, kDredge, "Cutter Head")}));
    // Both program runs of the test open the file written here.
    ASSERT_TRUE(doc.OnSaveDocument(path));
    doc.OnCloseDocument();
}

// Gives each test a private install prefix, a scripted prompt and a geodesy library of its own.
// SetUp sets the prefix variable before it starts the geodesy library, and TearDown puts the
// previous library back before it stops the one started here.
class SystemTypesWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("Database");
        Zel::SetPrompt(prompt);
        // The program as installed, with the driver catalogue it ships.
        const fs::path prefix = fs::path(folder.Path()) / "prefix";
        // The parent folders must exist first, because a recursive fs::copy makes only the last
        // folder of its target. The catalogue's contents land directly in Velmo.
        fs::create_directories(prefix / "share" / "ZEL" / "Velmo");
        fs::copy(fs::path(TAMSORA_SOURCE_DIR) / "systems" / "drivers" / "catalogue", prefix / "share" / "ZEL" / "Velmo",
                 fs::copy_options::recursive);
        installPrefix = std::make_unique<Zel::TestSupport::ScopedEnv>("ZEL_INSTALL_PREFIX", prefix.string());
        const fs::path geodesy = fs::path(TAMSORA_EXECUTABLE).parent_path() / "Geodesy";
        fs::create_directories(prefix / "share" / "ZEL" / "Geodesy");
        // The geodesy folder beside the executable is optional; without it the one in the prefix
        // stays empty. With skip_existing, a file already there is kept instead of raising an
        // error.
        if (fs::is_directory(geodesy))
            fs::copy(geodesy, prefix / "share" / "ZEL" / "Geodesy",
                     fs::copy_options::recursive | fs::copy_options::skip_existing);
        StartGeodesyLibrary();
        // A fixed list of ports, 1 to 32, so that the walk does not depend on the machine it runs
        // on.
        Zel::SystemEditors::CSystemPageDefinition::setComputerPortsForTesting(
            {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
             17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32});
        previousLibrary = SetGeodesyLibrary(std::make_shared<CGeodesyLibraryAdapter>());
        path = (fs::path(folder.Path()) / "systems.db").string();
    }
    void TearDown() override
    {
        Zel::SystemEditors::CSystemPageDefinition::setComputerPortsForTesting({});
        SetGeodesyLibrary(previousLibrary);
        StopGeodesyLibrary();
        Zel::SetPrompt(nullptr);
    }

    // Searches every level of the tree for the whole text, so "System 1" does not find "System
    // 10". Returns null when there is no such item.
    QTreeWidgetItem* Find(Zel::App::TamsoraApp& app, const QString& text)
    {
        const auto found = app.Frame().Tree().findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }

    std::shared_ptr<Zel::ScriptedPrompt> prompt = std::make_shared<Zel::ScriptedPrompt>();
    Zel::TestSupport::TempFolder folder;
    // Declared after folder and therefore destroyed before it, as its value is a path inside that
    // folder.
    std::unique_ptr<Zel::TestSupport::ScopedEnv> installPrefix;
    std::shared_ptr<IGeodesyLibrary> previousLibrary;
    std::string path;
};

// Walks the pages from the definition page on: the common choices, one entry in each
// list of parts and the type's refusals, then Next until Finish closes the sheet. False
// when it does not.
bool CompletePages(SheetHarness& h, int type, Zel::ScriptedPrompt& prompt, std::vector<std::string>& pages,
                   std::size_t& refusalsTried)
{
    std::set<std::string> seen;
    // The limit of 20 steps ends a walk whose pages lead back to each other.
    for (int step = 0; step < 20 && !h.closed(); ++step) {
        const std::string page = h.page() ? h.page()->objectName().toStdString() : std::string("?");
        pages.push_back(page);
        FillCommonChoices(h, kShip);
        // A page listing what the system is made of gets one entry the first time it shows.
        if (seen.insert(page).second)
            if (auto* add = Usable<QPushButton>(h, "add"))
                QTest::mouseClick(add, Qt::LeftButton);
        // Pressing add can bring up controls without a choice, so the page is filled again.
        // Choices already made stay, because only empty ones are filled.
        FillCommonChoices(h, kShip);
        // Must come before Finish, which would close the sheet with the refusals untried.
        CheckRefusals(h, type, prompt, refusalsTried);
        // Finish is tried as soon as it is offered, so later pages are visited only when it is
        // missing or turned down.
        if (h.buttons().finish && h.finish())
            return true;
        if (!h.buttons().next || !h.next())
            return false;
    }
    return h.closed();
}

}  // namespace

TEST_F(SystemTypesWalk, EveryTypeIsCompletedShownAndKeptAfterReopening)
{
    Zel::TestSupport::HangGuard guard("the system types walk", std::chrono::seconds(280));
    const auto started = std::chrono::steady_clock::now();
    Zel::Doc::DocumentHost host;
    ASSERT_NO_FATAL_FAILURE(WriteTemplate(path, host));

    // Dialogs the pages open, answered as a user does.
    const auto addObservation = Zel::TestSupport::AddFirstObservation;
    // Works from a timer that also fires inside a modal dialog's own event loop, which is how
    // dialogs get answered while the menu action is still running. It leaves the system wizard
    // itself to the scripted run below.
    ModalAnswers answers({{"defineObservations", addObservation}, {"selectNodes", ChooseFirstNode}});

    std::set<int> offered;
    std::vector<int> made;
    std::size_t refusalsTried = 0;
    {
        Zel::App::TamsoraApp app;
        ASSERT_TRUE(app.InitInstance(path, host)) << Said(prompt->Questions());
        ASSERT_TRUE(app.Document().geodesyState.valid) << "the template's geodesy is not set up";
        MainFrame& frame = app.Frame();
        frame.resize(1280, 860);
        for (const int type : kTypes) {
            const std::string name = "System " + std::to_string(type);
            SCOPED_TRACE(name);
            prompt->Clear();
            answers.clear();
            std::vector<std::string> pages;
            bool completed = false;
            // Set up before the menu action is triggered, since the sheet runs inside that call.
            // An ASSERT failing in here ends only the script; completed then stays false and is
            // reported below.
            ScriptedSheetRun run([&](SheetHarness& h) {
                auto* types = h.control<QComboBox>("type");
                ASSERT_NE(types, nullptr);
                for (int i = 0; i < types->count(); ++i)
                    if (types->itemData(i).isValid())
                        offered.insert(types->itemData(i).toInt());
                ASSERT_TRUE(h.selectData("type", type)) << "type " << type << " is not offered";
                auto* drivers = h.control<QComboBox>("driver");
                ASSERT_TRUE(drivers && drivers->count() > 0) << "no driver for type " << type;
                h.selectIndex("driver", 0);
                ASSERT_TRUE(h.setText("name", QString::fromStdString(name)));
                Zel::TestSupport::GiveNetworkPort(h, type);
                if (auto* events = Usable<QComboBox>(h, "eventDefinitions"); events && events->count() > 0)
                    h.selectIndex("eventDefinitions", 0);
                completed = CompletePages(h, type, *prompt, pages, refusalsTried);
            });
            // Triggering a disabled action does nothing, so the states are refreshed and checked
            // first.
            app.Frame().UpdateCommandStates();
            ASSERT_TRUE(frame.Action(cmdNewSystemMenu) && frame.Action(cmdNewSystemMenu)->isEnabled());
            frame.Action(cmdNewSystemMenu)->trigger();
            EXPECT_TRUE(run.ran());
            std::string walked;
            for (const auto& p : pages)
                walked += " " + p;
            walked += "; dialogs:";
            for (const auto& d : answers.answered())
                walked += " " + d;
            EXPECT_TRUE(completed) << "stopped after the pages" << walked << "; the program said:\n"
                                   << Said(prompt->Questions());
            if (completed) {
                EXPECT_NE(Find(app, QString::fromStdString(name)), nullptr) << "not in the tree";
                // Added even when the tree check failed, so the type is still looked for after
                // reopening.
                made.push_back(type);
            }
        }
        prompt->Clear();
        frame.RunCommand(cmdFileSave);
        EXPECT_FALSE(app.Document().IsModified()) << Said(prompt->Questions());
        frame.close();
    }
    // What remains is offered by the wizard but absent from kTypes. The opposite case, a listed
    // type that is not offered, fails at selectData above.
    for (const int type : kTypes)
        offered.erase(type);
    EXPECT_TRUE(offered.empty()) << "types offered that the walk does not try: " << offered.size();

    // The first program is gone by the end of its block, so what is found here comes from the
    // saved file.
    Zel::App::TamsoraApp again;
    ASSERT_TRUE(again.InitInstance(path, host)) << Said(prompt->Questions());
    for (const int type : made) {
        const std::string name = "System " + std::to_string(type);
        EXPECT_NE(Find(again, QString::fromStdString(name)), nullptr) << name << " is gone after reopening";
        const auto& items = again.Document().items;
        // Looks in the document as well as the tree, because a system could keep its name and
        // still come back with another type.
        const auto it = std::find_if(items.begin(), items.end(),
                                     [&](const sItemData& i) { return i.IsSystemItem() && i.sys.Name() == name; });
        ASSERT_NE(it, items.end()) << name;
        EXPECT_EQ(it->sys.SystemType(), type) << name;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%zu of %zu system types completed, saved and reopened in %.1f s\n", made.size(), std::size(kTypes),
                seconds);
    EXPECT_EQ(made.size(), std::size(kTypes));
    EXPECT_EQ(refusalsTried, std::size(kRefusals)) << "a refusal's page was never shown";
    // A No is queued in case closing puts a question.
    prompt->Push(Zel::IDNO);
    again.Frame().close();
}
