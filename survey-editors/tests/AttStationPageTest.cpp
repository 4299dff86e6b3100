/*
 * Runs the tide-table sheet through the document's own EditNodeItem and compares the stored item
 * records with what was entered. A fixture builds a document on a temporary station file and a
 * small shell script that plays the tide program. A test first creates a ScriptedSheetRun with the
 * steps to perform, then calls EditNodeItem, which opens the sheet and lets the script drive it.
 * Failed ASSERTs inside a script end just the script, so ran() and the document are checked
 * afterwards. The last test swaps in editors that put a fixed-node page ahead of the station page.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <cstring>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <span>
#include <unistd.h>

#include "controls/common/MaskedLineEdit.h"
#include "database/codecs/GeodeticRecords.h"
#include "controls/wizard/SheetHarness.h"
#include "controls/wizard/WizardPage.h"
#include "document/EditModes.h"
#include "document/TamsoraDoc.h"
#include "platform/Prompt.h"
#include "survey-editors/AttStationPage.h"
#include "survey-editors/GeneralSheet.h"

using namespace Zel::SurveyEditors;
using Zel::Controls::ScriptedSheetRun;
using Zel::Controls::SheetHarness;
using Zel::Controls::WizardButtons;
namespace fs = std::filesystem;

namespace {

// A document whose item editors look for the station file under a temporary
// folder and start a stub tide program that rewrites the file it is given.
class AttStationPageTest : public ::testing::Test {
protected:
    // The files must exist before a sheet opens, and the editors need their environment before the
    // host hands them to the document. The document therefore comes last.
    void SetUp() override
    {
        Zel::SetPrompt(prompt);
        // The process id keeps test processes running at the same time apart. Removing the folder
        // first clears what an earlier process with the same id may have left.
        root = fs::temp_directory_path() / ("att_sheet_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "29");
        stub = root / "tide-program";
        // The new text goes to a second file that is then renamed over the first, so a reader
        // finds either the old list or the whole new one, not a half-written file. The && skips
        // the rename if the write failed. The stream is a temporary, closed at the end of the
        // statement, so the script is complete before it can be started.
        std::ofstream(stub) << "#!/bin/sh\n"
                               "printf '<Stations><TideStation id=\"8-\" type=\"SimplifiedATT\"><Name>Added</Name>"
                               "</TideStation><TideStation id=\"5-\" type=\"SimplifiedATT\"><Name>Pier</Name>"
                               "</TideStation></Stations>' > \"$1.tmp\" && mv \"$1.tmp\" \"$1\"\n";
        // A newly written file has no execute permission, and without it the script could not be
        // started as a program.
        fs::permissions(stub, fs::perms::owner_all);
        std::ofstream(root / "29" / "tidestations.xml")
            << "<Stations><TideStation id=\"5-\" type=\"SimplifiedATT\"><Name>Pier</Name>"
               "<TimeZone>2</TimeZone><Position><Latitude>52.5</Latitude><Longitude>4.25</Longitude></Position>"
               "</TideStation></Stations>";

        Zel::Tides::AttStationEnvironment env = Zel::Tides::AttStationEnvironment::Default();
        // The lambda captures the fixture and reads root when called, so it must not be used after
        // the fixture is gone. Other folder kinds get no folder.
        env.folder = [this](int kind) -> std::optional<std::string> {
            if (kind != 29)
                return std::nullopt;
            return (root / "29").string();
        };
        env.tideProgram = stub.string();
        auto editors = std::make_shared<QtSurveyItemEditors>();
        editors->SetAttStationEnvironment(env);
        Zel::Doc::DocumentHost host;
        host.itemEditors = editors;
        doc = std::make_unique<CTamsoraDoc>(host);
    }
    void TearDown() override
    {
        Zel::SetPrompt(nullptr);
        fs::remove_all(root);
    }

    std::shared_ptr<Zel::ScriptedPrompt> prompt = std::make_shared<Zel::ScriptedPrompt>();
    std::unique_ptr<CTamsoraDoc> doc;
    fs::path root, stub;
};

}  // namespace

// Covers the whole path of a new station: the list read from the file, the external rewrite, the
// choice made on the page and the records stored on Finish.
TEST_F(AttStationPageTest, TheTideProgramRewritesTheFileAndThePageReloadsIt)
{
    ScriptedSheetRun run([](SheetHarness& h) {
        EXPECT_EQ(h.activePage(), kAttStationPage);
        auto* stations = h.control<QComboBox>("stationName");
        ASSERT_NE(stations, nullptr);
        ASSERT_EQ(stations->count(), 1);
        // The id "5-" in the file appears as number 5 in the list; the dash is not shown. The time
        // zone 2 likewise becomes "+02:00" below.
        EXPECT_EQ(stations->itemText(0), "Pier [5]");
        EXPECT_EQ(h.text("timeZone"), "+02:00");
        EXPECT_EQ(h.buttons().finish, true);
        auto* level = h.control<QComboBox>("referenceLevel");
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->itemText(0), "Chart Datum");
        // Entry 0 carries the value 1, so a level's place in the list is not its stored value. The
        // script therefore picks levels with selectData, not selectIndex.
        EXPECT_EQ(level->currentData().toInt(), 1);

        auto* button = h.control<QPushButton>("editTideStations");
        ASSERT_NE(button, nullptr);
        // The program and the reload run asynchronously. qWaitFor keeps the event loop going until
        // the second station appears, for at most ten seconds.
        button->click();
        // The watcher tells the page; the list follows the rewritten file.
        EXPECT_TRUE(QTest::qWaitFor([&] { return stations->count() == 2; }, 10000));
        EXPECT_EQ(stations->itemText(0), "Added [8]");
        // The rewritten file lists station 8 first, so Pier has moved from entry 0 to entry 1.
        EXPECT_TRUE(h.selectIndex("stationName", 1));
        EXPECT_EQ(h.text("stationId"), "5");
        EXPECT_TRUE(h.selectData("referenceLevel", 0));
        EXPECT_TRUE(h.finish());
    });
    // A new item has no index yet, hence -1. The result is negative if nothing was added, as the
    // cancel test shows, so 0 or more means success.
    const int added = doc->EditNodeItem(typeAttNode, kModeNew, -1);
    ASSERT_TRUE(run.ran());
    ASSERT_GE(added, 0);
    // The fixed node and the station item were both added; the station keeps one record.
    ASSERT_EQ(doc->items.size(), 2u);
    const sItemData& station = doc->items[1];
    EXPECT_EQ(station.type, typeAttNode);
    // The simplified station is kept in block 244, and block 245 must stay absent.
    EXPECT_NE(GetItemRecordBlock(station, 244, 1), nullptr);
    EXPECT_EQ(GetItemRecordBlock(station, 245, 1), nullptr);
    auto keeper = Zel::Tides::MakeSimplifiedAttKeeperFromRecord(station);
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->GetStationNumber(), 5);
    // The page opened with level 1, so a 0 here can only come from the script's choice.
    EXPECT_EQ(keeper->GetReferenceLevel(), 0);
    EXPECT_EQ(keeper->GetFormatFlag(), 1);
}

// A value is changed before Cancel so that there is something to discard. Neither the station nor
// its fixed node may reach the document, and it must not count as modified.
TEST_F(AttStationPageTest, CancelLeavesTheDocumentAlone)
{
    ScriptedSheetRun run([](SheetHarness& h) {
        EXPECT_TRUE(h.selectData("referenceLevel", 0));
        EXPECT_TRUE(h.cancel());
    });
    EXPECT_EQ(doc->EditNodeItem(typeAttNode, kModeNew, -1), -1);
    ASSERT_TRUE(run.ran());
    EXPECT_TRUE(doc->items.empty());
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(AttStationPageTest, EditingAStationKeepsItsFixedNode)
{
    CItemData fixed(typeFixedNode);
    // The block holds the node's id in bytes 0 to 3 and its name from byte 4. The nine letters
    // copied below get their terminator from the zero fill.
    std::vector<std::uint8_t> node(688, 0);
    const std::int32_t nodeId = 7;
    std::memcpy(node.data(), &nodeId, 4);
    std::memcpy(node.data() + 4, "Pier node", 9);
    fixed.AddBlock(204, node.data(), 688);
    sItemData fixedRecord;
    fixed.DetachRecord(fixedRecord);
    doc->items.push_back(fixedRecord);

    CItemData station(typeAttNode);
    // The node id ties the station to the fixed node above. The keeper's setters must run before
    // DetachRecord, as the record is taken from the item there.
    auto keeper = Zel::Tides::CreateStationRecord(station, Zel::Tides::kSimplifiedAttBlock, nodeId);
    keeper->SetStationNumber(5);
    keeper->SetLetter('-');
    keeper->SetFormatFlag(1);
    sItemData stationRecord;
    station.DetachRecord(stationRecord);
    // The node was pushed first, so the station has index 1, which the edit below passes and
    // expects back.
    doc->items.push_back(stationRecord);

    ScriptedSheetRun run([](SheetHarness& h) {
        EXPECT_EQ(h.control<QComboBox>("stationName")->currentText(), "Pier [5]");
        EXPECT_EQ(h.text("stationId"), "5");
        EXPECT_TRUE(h.selectData("referenceLevel", 0));
        EXPECT_TRUE(h.finish());
    });
    EXPECT_EQ(doc->EditNodeItem(typeAttNode, kModeEdit, 1), 1);
    ASSERT_TRUE(run.ran());
    // Still two items: editing replaced the station and reused its node instead of adding another.
    ASSERT_EQ(doc->items.size(), 2u);
    auto stored = Zel::Tides::MakeSimplifiedAttKeeperFromRecord(doc->items[1]);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetFixedNodeId(), nodeId);
    EXPECT_EQ(stored->GetReferenceLevel(), 0);
    EXPECT_EQ(stored->GetName(), "Pier node");  // named after its fixed node
    EXPECT_GT(stored->GetStationRecordId(), 0);
    // The fixed node now lies at the station's position, in geographic form.
    const std::uint8_t* p = GetItemRecordBlock(doc->items[0], 204, 1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[24], 0);
    // The station lies at latitude 52.5. Byte 608 holds the low byte of the degrees, 52, and the
    // hemisphere letter follows 12 bytes later. The node began with zeros there, so both were
    // written by the edit.
    EXPECT_EQ(p[608], 52);
    EXPECT_EQ(static_cast<char>(p[608 + 12]), 'N');
}

namespace {

// Stands for the system editors' fixed-node page: it names the node it is given.
class NamingNodePage : public Zel::Controls::WizardPage {
public:
    explicit NamingNodePage(CItemData& node) : WizardPage(1, "Edit Node Parameters"), m_node(node)
    {
        setObjectName("fixedNodePage");
    }
    bool save(bool) override
    {
        std::uint8_t* b = m_node.GetBlock(204, 1);
        // Thirteen bytes are the twelve letters and the terminator, which the strcmp at the end of
        // the test relies on.
        std::memcpy(b + 4, "Harbour node", 13);
        // The position typed for the node, 1.3 km from the station's.
        const std::span<std::uint8_t> node(b, 688);
        Zel::geo2::codecs::WriteDms(node, 608, DmsRecord{52, 27, 50.0f, 'N'});
        Zel::geo2::codecs::WriteDms(node, 624, DmsRecord{4, 34, 30.0f, 'E'});
        ++saves;
        return true;
    }
    int saves = 0;

private:
    // A reference to the node the sheet owns, so the page must not be used once that node is gone.
    CItemData& m_node;
};

class EditorsWithNodePage : public QtSurveyItemEditors {
public:
    Zel::Controls::WizardPage* MakeAttFixedNodePage(const EditorContext&, CItemData& node) override
    {
        page = new NamingNodePage(node);
        return page;
    }
    // Tells the test that the sheet asked for the page. After the run it is only compared with
    // null, since the page may have been destroyed with its sheet.
    NamingNodePage* page = nullptr;
};

}  // namespace

TEST_F(AttStationPageTest, TheFixedNodePageComesFirstAndEditsTheSheetsNode)
{
    auto editors = std::make_shared<EditorsWithNodePage>();
    Zel::Tides::AttStationEnvironment env = Zel::Tides::AttStationEnvironment::Default();
    env.folder = [this](int kind) -> std::optional<std::string> {
        return kind == 29 ? std::optional<std::string>((root / "29").string()) : std::nullopt;
    };
    editors->SetAttStationEnvironment(env);
    Zel::Doc::DocumentHost host;
    host.itemEditors = editors;
    // Replaces the document made in SetUp, whose editors supply no fixed-node page.
    doc = std::make_unique<CTamsoraDoc>(host);

    ScriptedSheetRun run([](SheetHarness& h) {
        EXPECT_EQ(h.activePage(), 1);  // the fixed-node page
        // Leaving the first page saves it, which puts the typed position into the node before the
        // station page reads it.
        EXPECT_TRUE(h.next());
        EXPECT_EQ(h.activePage(), kAttStationPage);
        // The station's position shows in the geographic masks, hemisphere letters included.
        auto* latitude = h.control<MaskedLineEdit>("latitude");
        ASSERT_NE(latitude, nullptr);
        EXPECT_EQ(latitude->engine().kind(), MaskKind::Coordinate);
        EXPECT_TRUE(latitude->text().endsWith('N')) << latitude->text().toStdString();
        EXPECT_TRUE(h.control<MaskedLineEdit>("longitude")->text().endsWith('E'));
        // A new node's tidal constants are in the template's unit, not the list's first entry.
        EXPECT_EQ(h.control<QComboBox>("attUnit")->currentText().toStdString(), "Meters");
        // The page says that the station's position replaces the one typed, and which that was.
        auto* note = h.control<QLabel>("positionNote");
        ASSERT_NE(note, nullptr);
        EXPECT_TRUE(note->isVisibleTo(h.page()));
        const std::string said = note->text().toStdString();
        EXPECT_NE(said.find("takes the station's position"), std::string::npos) << said;
        // The note must show both longitudes: the typed 4;34;30 and the station's 4.25 degrees,
        // which is 4;15;00.
        EXPECT_NE(said.find("4;34;30"), std::string::npos) << said;
        EXPECT_NE(said.find("4;15;00"), std::string::npos) << said;
        EXPECT_TRUE(h.selectData("referenceLevel", 0));
        EXPECT_TRUE(h.finish());
    });
    EXPECT_GE(doc->EditNodeItem(typeAttNode, kModeNew, -1), 0);
    ASSERT_TRUE(run.ran());
    ASSERT_NE(editors->page, nullptr);
    bool named = false;
    // Searches by content, so the test doesn't depend on where the node was inserted. Items
    // without a block 204 are passed over.
    for (const auto& item : doc->items)
        if (const std::uint8_t* p = GetItemRecordBlock(item, 204, 1))
            named = named || std::strcmp(reinterpret_cast<const char*>(p + 4), "Harbour node") == 0;
    EXPECT_TRUE(named);
}
