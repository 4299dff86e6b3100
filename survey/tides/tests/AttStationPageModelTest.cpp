/*
 * Tests AttStationPageModel, the model behind a page for tide stations, against real station files
 * in a temporary folder. The fixture supplies the folders, clock and program launcher through an
 * AttStationEnvironment and replaces the global prompt with a scripted one, so nothing is started
 * or asked for real. A test usually writes a file, builds a model, calls Activate or
 * ReloadStations, and then checks the list, the records in the item or the last prompt text. The
 * environment is adjusted before the model is built from it.
 */
#include "survey/tides/AttStationPageModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "database/items/ItemSearch.h"
#include "foundation/settings/Registry.h"
#include "platform/Error.h"
#include "platform/Prompt.h"
#include "platform/tests/TestFolder.h"

using namespace Zel;
using namespace Zel::Tides;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

// Joins the arguments into the XML unescaped, so they must already be valid XML text; more takes
// further elements to follow the name.
std::string Station(const std::string& id, const std::string& type, const std::string& name,
                    const std::string& more = "")
{
    return "<TideStation id=\"" + id + "\" type=\"" + type + "\"><Name>" + name + "</Name>" + more + "</TideStation>";
}

// A station with a value in each group, picked to show conversions: an id with "-" in place of a
// letter, a time zone with a half hour, a southern latitude, the second shallow-water row (f6, F6)
// and March, which is month index 2.
const std::string kHarbour =
    Station("123-", "SimplifiedATT", "Harbour",
            "<TimeZone>-5.5</TimeZone><Comment>quay</Comment><Date>2020/05/06</Date>"
            "<Position><Latitude>-33.5</Latitude><Longitude>18.25</Longitude></Position>"
            "<Parameters><Z0>1.25</Z0><M2.g>10</M2.g><M2.H>1.5</M2.H><f6>3</f6><F6>4</F6></Parameters>"
            "<SeasonalCorrections><mar>0.03</mar></SeasonalCorrections>");

// Folder kinds 27, 28 and 29 under a fresh temporary folder; a scripted prompt.
class AttStationPageModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep tests that run side by side in separate folders.
        root = fs::temp_directory_path() / ("att_page_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted earlier run with the same name may have left.
        fs::remove_all(root);
        for (int kind : {27, 28, 29})
            fs::create_directories(root / std::to_string(kind));
        prompt = std::make_shared<ScriptedPrompt>();
        // The prompt is global, so the one in place is kept for TearDown to put back.
        previous = SetPrompt(prompt);
        env.folder = [this](int kind) -> std::optional<std::string> { return (root / std::to_string(kind)).string(); };
        // Records the call in place of starting a program. The result is read from launchWorks at
        // the time of the call, so a test can change it after the model exists.
        env.launch = [this](const std::string& program, const std::vector<std::string>& arguments) {
            launches.push_back({program, arguments});
            return launchWorks;
        };
        env.now = [] { return CZELTime(2026, 1, 2, 3, 4, 5.0); };
        // Two attempts without a pause keep the tests of unreadable files fast.
        env.readAttempts = 2;
        env.retryDelay = std::chrono::milliseconds(0);
    }
    void TearDown() override
    {
        SetPrompt(previous);
        fs::remove_all(root);
    }
    // Replaces any earlier file. The stream is a temporary, closed at the end of the statement, so
    // the content is complete on disk before a model reads it. Tests that need broken markup write
    // the file themselves.
    void Write(int kind, const std::string& stations)
    {
        std::ofstream(root / std::to_string(kind) / "tidestations.xml") << "<Stations>" << stations << "</Stations>";
    }
    std::string PathIn(int kind) const { return (root / std::to_string(kind) / "tidestations.xml").string(); }
    // The list texts in the order of the model, so comparisons also check the sorting.
    std::vector<std::string> Texts(const AttStationPageModel& model) const
    {
        std::vector<std::string> texts;
        for (const auto& e : model.Entries())
            texts.push_back(e.text);
        return texts;
    }

    fs::path root;
    std::shared_ptr<ScriptedPrompt> prompt;
    std::shared_ptr<IPrompt> previous;
    AttStationEnvironment env;
    std::vector<std::pair<std::string, std::vector<std::string>>> launches;
    bool launchWorks = true;
    CItemDataArray items;
};

}  // namespace

// A new item starts with a record of each kind and no kind chosen, because the station that
// decides it is not yet known.
TEST_F(AttStationPageModelTest, NewItemHasBothRecordsAndEditNeedsAnItem)
{
    AttStationPageModel model(items, -1, AttStationPageModel::kNew, env);
    EXPECT_EQ(model.Item().CountBlocks(kSimplifiedAttBlock), 1);
    EXPECT_EQ(model.Item().CountBlocks(kFullHarmonicsBlock), 1);
    EXPECT_EQ(model.GetKind(), AttStationPageModel::kNone);
    // The item array is empty, so index 0 names no item to edit.
    EXPECT_THROW(AttStationPageModel(items, 0, AttStationPageModel::kEdit, env), std::invalid_argument);

    // Rows of the views.
    AttStationPageModel rows(AttStationPageModel::kHarmonics, env);
    rows.BuildRowLists();
    // One more than the 54 main constituents of a full-harmonics record; the shallow-water list is
    // likewise one longer than its 26 rows.
    EXPECT_EQ(rows.MainRows().size(), 55u);
    EXPECT_EQ(rows.MainRows().front(), 105);
    EXPECT_EQ(rows.ShallowRows().size(), 27u);
    EXPECT_EQ(rows.SeasonalRows().front(), 104);
    EXPECT_EQ(rows.MeanRows(), (std::vector<std::int32_t>{107, 0}));
}

TEST_F(AttStationPageModelTest, ListsStationsAndCopiesTheChosenOne)
{
    // The file order differs from the expected list order: "Deep" comes last here and first in the
    // list. The two Harbour stations share the number 123.
    Write(29, kHarbour + Station("123b", "SimplifiedATT", "Harbour B") + Station("7-", "FullHarmonics", "Deep"));
    AttStationPageModel model(items, -1, AttStationPageModel::kNew, env);
    model.Activate();
    EXPECT_EQ(model.CurrentFile(), PathIn(29));
    EXPECT_EQ(Texts(model), (std::vector<std::string>{"Deep [7]", "Harbour [123]", "Harbour B [123b]"}));
    EXPECT_EQ(model.SelectedIndex(), 0);
    // Follows from the selection: entry 0 is "Deep", a full-harmonics station.
    EXPECT_EQ(model.GetKind(), AttStationPageModel::kHarmonics);
    EXPECT_TRUE(model.WizardButtons().finish);

    // The same number twice: the name listed last stands for it.
    model.ChooseStation(1);
    ASSERT_NE(model.SelectedStation(), nullptr);
    EXPECT_EQ(model.SelectedStation()->name, "Harbour B");

    model.ChooseStation(2);
    model.ChooseReferenceLevel(0);  // written into the record at once
    KeeperPtr keeper = model.RecordKeeper();
    ASSERT_NE(keeper, nullptr);
    // CreateStationRecord starts a record with reference level 1, so a 0 shows that the choice
    // reached the record.
    EXPECT_EQ(keeper->GetReferenceLevel(), 0);
    EXPECT_EQ(keeper->GetName(), "Harbour B");

    // Unchanged file: no rebuild.
    EXPECT_FALSE(model.ReloadStations());
}

TEST_F(AttStationPageModelTest, HeaderTimeZoneAndFinishKeepOneRecord)
{
    Write(29, kHarbour);
    AttStationPageModel model(items, -1, AttStationPageModel::kNew, env);
    model.Activate();
    ASSERT_EQ(model.GetKind(), AttStationPageModel::kSimplified);
    // The page keeps the half hour of -5.5, unlike the record checked further down, which holds
    // whole hours.
    EXPECT_EQ(model.TimeZoneText(), "-05:30");
    // The "-" in the id "123-" stands for no letter and is not shown as a suffix.
    EXPECT_EQ(model.SuffixText(), "");
    EXPECT_EQ(model.NumberValue(), 123);
    // The sign becomes the hemisphere and the fraction the minutes: -33.5 is 33 degrees 30 minutes
    // S.
    EXPECT_EQ(model.Latitude().hemisphere, 'S');
    EXPECT_EQ(model.Latitude().degrees, 33);
    EXPECT_EQ(model.Latitude().minutes, 30);
    EXPECT_EQ(model.CommentText(), "quay");

    CItemData fixed(41);
    // A blank fixed-node record whose byte 24 is set to 1, so that the later 0 proves that Finish
    // changed it.
    std::vector<std::uint8_t> node(688, 0);
    node[24] = 1;
    fixed.AddBlock(204, node.data(), 688);
    // The node has to be set before Finish, which writes the station's position into it.
    model.SetFixedNode(&fixed);
    model.Finish();
    EXPECT_EQ(model.Item().CountBlocks(kSimplifiedAttBlock), 1);
    // Finish keeps the record of the station's kind and drops the other that a new item starts
    // with.
    EXPECT_EQ(model.Item().CountBlocks(kFullHarmonicsBlock), 0);
    KeeperPtr keeper = model.RecordKeeper();
    ASSERT_NE(keeper, nullptr);
    // The hours are cut toward zero: -5.5 is stored as -5, not -6.
    EXPECT_EQ(keeper->GetTimeZone(), -5);
    // A flag above 0 is what makes HasValidLetter true for a simplified record.
    EXPECT_EQ(keeper->GetFormatFlag(), 1);
    EXPECT_EQ(keeper->GetStationNumber(), 123);
    EXPECT_EQ(keeper->GetMeanLevel(), 1.25);
    EXPECT_EQ(keeper->GetConstituentPhase(0), 10);
    EXPECT_EQ(keeper->GetConstituentAmplitude(0), 1.5);
    // The f6 value is in row 1, since row 0 is the "1/4" row.
    EXPECT_EQ(keeper->GetShallowWaterFirst(1), 3);
    EXPECT_EQ(keeper->GetSeasonalCorrection(2), 0.03);
    EXPECT_EQ(keeper->GetDate().year, 2020);
    const std::uint8_t* p = fixed.GetBlock(204, 1);
    EXPECT_EQ(p[24], 0);  // geographic
    std::int32_t degrees = 0;
    // Copied out because the field lies at a byte offset in a raw buffer; reading it through an
    // integer pointer would break the aliasing rules.
    std::memcpy(&degrees, p + 608, 4);
    EXPECT_EQ(degrees, 33);
    EXPECT_EQ(static_cast<char>(p[608 + 12]), 'S');
}

// The fixed node follows the station only where the station file gives a position and
// the chart datum can convert it; otherwise it keeps the position entered for it.
TEST_F(AttStationPageModelTest, TheFixedNodeKeepsItsPositionUnlessTheStationGivesOneThatConverts)
{
    struct Case {
        const char* what;
        std::string station;
        int conversion;  // -1 no converter, 0 fails, 1 works
        bool finished;
        bool follows;  // the node takes the station's position
    };
    const Case cases[] = {
        {"a station with a position", kHarbour, 1, true, true},
        {"no chart datum to convert", kHarbour, -1, true, true},
        {"a position that does not convert", kHarbour, 0, false, false},
        {"a station without a position", Station("5-", "SimplifiedATT", "Pier", "<TimeZone>1</TimeZone>"), 1, true,
         false},
        {"a position without its longitude",
         Station("5-", "SimplifiedATT", "Pier", "<Position><Latitude>52</Latitude></Position>"), 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(29, c.station);
        int converted = 0;
        // Each case changes its own copy, so a converter set for one case is not carried into the
        // next.
        AttStationEnvironment e = env;
        // For -1 convertFixedNode is left as the fixture has it, and the station's position is
        // then expected in the node without a conversion.
        if (c.conversion >= 0)
            e.convertFixedNode = [&](std::uint8_t* record, std::int32_t) {
                ++converted;
                if (c.conversion == 0)
                    record[608] = 77;  // a converter that fails may leave anything behind
                return c.conversion == 1;
            };
        CItemDataArray none;
        AttStationPageModel model(none, -1, AttStationPageModel::kNew, e);
        model.Activate();
        // A node typed in grid coordinates and converted: 51° 59' N.
        CItemData fixed(41);
        std::vector<std::uint8_t> node(688, 0);
        node[24] = 1;
        // Degrees at 608, minutes at 612 and the hemisphere at 620 are the latitude fields; the
        // values differ from Harbour's 33 degrees S, so a replaced position is noticeable.
        node[608] = 51;
        node[612] = 59;
        node[620] = 'N';
        fixed.AddBlock(204, node.data(), 688);
        model.SetFixedNode(&fixed);
        EXPECT_EQ(model.Finish(), c.finished);
        const std::uint8_t* p = fixed.GetBlock(204, 1);
        // Compares all 688 bytes: the node must be untouched exactly when it does not follow. In
        // the failing case this also shows that the 77 left by the converter does not stay in the
        // node.
        EXPECT_EQ(std::vector<std::uint8_t>(p, p + 688) == node, !c.follows);
        if (c.follows) {
            EXPECT_EQ(p[24], 0);
            EXPECT_EQ(p[608], 33);
        }
        // The converter runs once, and only for the station that gives both latitude and
        // longitude. A position without its longitude must not reach it.
        EXPECT_EQ(converted, c.conversion >= 0 && c.station == kHarbour ? 1 : 0);
    }
}

TEST_F(AttStationPageModelTest, SimplifiedRecordDoesNotSelectAHarmonicsStation)
{
    // Beta has the number and letter of the stored record, 9 and c, but is of the other kind.
    // Matching by number and letter alone would select it.
    Write(29, Station("5-", "SimplifiedATT", "Alpha") + Station("9c", "FullHarmonics", "Beta"));
    CItemData stored(42);
    KeeperPtr keeper = CreateStationRecord(stored, kSimplifiedAttBlock, 17);
    keeper->SetStationNumber(9);
    keeper->SetLetter('c');
    // Without this flag the letter of a simplified record does not count as valid, and the record
    // would not fully match "9c".
    keeper->SetFormatFlag(1);
    sItemData record;
    // Turns the item into a plain record, the form that the item array holds.
    stored.DetachRecord(record);
    items.push_back(record);

    AttStationPageModel model(items, 0, AttStationPageModel::kEdit, env);
    EXPECT_EQ(model.GetKind(), AttStationPageModel::kSimplified);
    // The missing full-harmonics record takes the fixed node of the other.
    EXPECT_EQ(MakeFullHarmonicsKeeperFromItem(model.Item())->GetFixedNodeId(), 17);
    EXPECT_TRUE(model.ReloadStations());
    EXPECT_EQ(model.SelectedIndex(), 0);  // not Beta
}

TEST_F(AttStationPageModelTest, MissingDamagedAndEmptyFiles)
{
    AttStationPageModel model(items, -1, AttStationPageModel::kNew, env);
    // True although there is no file: the result reports that the list was rebuilt, not that a
    // file was read.
    EXPECT_TRUE(model.ReloadStations());
    EXPECT_EQ(model.FileText(), "FILE NOT FOUND");
    ASSERT_EQ(prompt->Questions().size(), 1u);
    EXPECT_EQ(prompt->Questions()[0].text, "Could not find the tide stations file. Please add a valid file as \"" +
                                               PathIn(29) + "\" and try again.");
    // No file anywhere: nothing to copy, the program is not started.
    EXPECT_FALSE(model.EditTideStations());
    EXPECT_TRUE(launches.empty());
    EXPECT_EQ(prompt->Questions().back().text,
              "Failed to start Tidewright. Try to start it manually to add, edit or remove tide stations.");

    // Written directly because the TideStation element must stay open. The markup error makes this
    // a damaged file, so the list is empty and the page cannot be finished.
    std::ofstream(PathIn(28)) << "<Stations><TideStation id=\"x\"></Stations>";
    EXPECT_TRUE(model.ReloadStations());
    EXPECT_THAT(prompt->Questions().back().text, HasSubstr("has invalid format"));
    EXPECT_TRUE(model.Entries().empty());
    EXPECT_FALSE(model.WizardButtons().finish);

    Write(27, "");
    // With folder 28 cleared, the empty but valid file in 27 is the one found, which gives a
    // different message from a missing or damaged file.
    fs::remove(PathIn(28));
    EXPECT_TRUE(model.ReloadStations());
    EXPECT_EQ(prompt->Questions().back().text,
              "The tide stations file \"" + PathIn(27) + "\" contains no tide stations");
    EXPECT_FALSE(model.ListEnabled());
}

TEST_F(AttStationPageModelTest, EditCopiesTheFileIntoTheUserFolderAndStartsTheProgram)
{
    Write(28, kHarbour);
    AttStationPageModel model(items, -1, AttStationPageModel::kNew, env);
    model.Activate();
    EXPECT_EQ(model.CurrentFile(), PathIn(28));
    // Folder 29 has no file yet, so the one in use is copied there and the program is given the
    // copy, leaving the original in 28 alone.
    ASSERT_TRUE(model.EditTideStations());
    EXPECT_TRUE(fs::exists(PathIn(29)));
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].first, "tidewright");
    EXPECT_EQ(launches[0].second, std::vector<std::string>{PathIn(29)});
    // The content is the same, but the file in 29 now comes before the one in 28, so the list is
    // rebuilt from the new path.
    EXPECT_TRUE(model.ReloadStations());
    EXPECT_EQ(model.CurrentFile(), PathIn(29));

    // A program that cannot start: message 2283.
    launchWorks = false;
    EXPECT_FALSE(model.EditTideStations());
    EXPECT_THAT(prompt->Questions().back().text, HasSubstr("Failed to start Tidewright."));
}

// An editor program that is not there is named as such, with the way to edit the file without it.
TEST_F(AttStationPageModelTest, AMissingEditorProgramIsNamed)
{
    Write(28, kHarbour);
    std::string asked;
    // Notes the name it was asked for and reports the program as missing; the launcher must then
    // not be called at all.
    env.programFound = [&asked](const std::string& program) {
        asked = program;
        return false;
    };
    AttStationPageModel model(items, -1, AttStationPageModel::kNew, env);
    model.Activate();
    EXPECT_FALSE(model.EditTideStations());
    EXPECT_EQ(asked, "tidewright");
    EXPECT_TRUE(launches.empty());
    EXPECT_EQ(prompt->Questions().back().text,
              "The tide station editor \"tidewright\" is not installed (it is not part of this program and was not "
              "found). Edit the file \"" +
                  PathIn(29) +
                  "\" in a text editor (its format is described in the help "
                  "under \"Tide-station file\"), or name the editor in the setting \"TideProgram\" of section "
                  "\"Tides\".");
    // Without a station file anywhere the file is to be written.
    fs::remove(PathIn(28));
    // Whether or not the earlier attempt left a copy here, removing it is fine: fs::remove only
    // returns false for a missing file.
    fs::remove(PathIn(29));
    AttStationPageModel none(items, -1, AttStationPageModel::kNew, env);
    none.Activate();
    EXPECT_FALSE(none.EditTideStations());
    EXPECT_THAT(prompt->Questions().back().text,
                HasSubstr("was not found). Write the file \"" + PathIn(29) + "\" in a text editor"));
    EXPECT_TRUE(launches.empty());
    // The default environment looks the name up on PATH, or takes a path as it is.
    const AttStationEnvironment standard = AttStationEnvironment::Default();
    // Relies on a system that has sh on PATH and at /bin/sh.
    EXPECT_TRUE(standard.programFound("sh"));
    EXPECT_TRUE(standard.programFound("/bin/sh"));
    EXPECT_FALSE(standard.programFound("tidewright-that-is-not-installed"));
    EXPECT_FALSE(standard.programFound("/nonexistent/tidewright"));
}

// At namespace scope because the error sink below is a lambda without captures.
std::vector<std::string> g_logged;

// A malformed file: the warning gives the line and column, the log holds it once for all the attempts.
TEST_F(AttStationPageModelTest, AMalformedFileNamesItsLineOnce)
{
    std::ofstream(PathIn(28)) << "<Stations>\n<TideStation id=\"1\">\n<Name>A</Name>\n</Stations>\n";
    // More attempts than the fixture's two, so that a log entry per attempt would show up as five
    // lines.
    env.readAttempts = 5;
    AttStationPageModel model(items, -1, AttStationPageModel::kNew, env);
    g_logged.clear();
    const Zel::ErrorSink previousSink =
        Zel::SetErrorSink([](Zel::LogLevel, const std::string& text) { g_logged.push_back(text); });
    model.Activate();
    // Put back before the first ASSERT, which leaves the test on failure and would otherwise keep
    // the sink in place for later tests.
    Zel::SetErrorSink(previousSink);
    ASSERT_EQ(g_logged.size(), 1u);
    EXPECT_THAT(g_logged[0], HasSubstr("Malformed XML at line 4"));
    EXPECT_THAT(prompt->Questions().back().text, HasSubstr("has invalid format"));
    EXPECT_THAT(prompt->Questions().back().text, HasSubstr("Malformed XML at line 4"));

    // Well-formed XML this time. An id that does not begin with a number makes the whole file
    // damaged, so the message names the element and the id instead of a line.
    Write(28, "<TideStation id=\"1\"><Name>A</Name></TideStation>"
              "<TideStation id=\"abc1\"><Name>B</Name></TideStation>");
    EXPECT_TRUE(model.ReloadStations());
    EXPECT_THAT(prompt->Questions().back().text, HasSubstr("TideStation element 2"));
    EXPECT_THAT(prompt->Questions().back().text, HasSubstr("\"abc1\""));
}

// Stations with a bad value are not listed, and the warning names each value; a file of
// bad stations only says it has none, with the same list.
TEST_F(AttStationPageModelTest, StationsWithBadValuesAreLeftOutByName)
{
    // Harbour stays in the list, since a value that is refused costs only its own station, here
    // element 2.
    Write(28, kHarbour + "<TideStation id=\"9\"><Name>Hilo</Name><TimeZone>UTC-10</TimeZone></TideStation>");
    AttStationPageModel model(items, -1, AttStationPageModel::kNew, env);
    model.Activate();
    EXPECT_EQ(Texts(model), (std::vector<std::string>{"Harbour [123]"}));
    ASSERT_FALSE(prompt->Questions().empty());
    EXPECT_EQ(prompt->Questions().back().text,
              "These tide stations of \"" + PathIn(28) +
                  "\" are left out:\nTideStation element 2 (\"Hilo\"): TimeZone \"UTC-10\" is not a number");

    // Unlike "abc1", this id starts with a number and has text after it, so the station is refused
    // and the file is not treated as damaged. As it is the only station, the list ends up empty.
    Write(28, "<TideStation id=\"89x9\"><Name>Hilo</Name></TideStation>");
    EXPECT_TRUE(model.ReloadStations());
    EXPECT_FALSE(model.ListEnabled());
    EXPECT_THAT(prompt->Questions().back().text, HasSubstr("contains no tide stations"));
    EXPECT_THAT(prompt->Questions().back().text, HasSubstr("(\"Hilo\"): id \"89x9\" is not a station number"));
}

TEST(AttStationEnvironmentTest, TheTideProgramIsAUserSetting)
{
    // Both settings locations point into the temporary folder, so the settings of the user or
    // machine running the test neither affect it nor are changed.
    Zel::TestSupport::TempFolder dir;
    Zel::TestSupport::ScopedEnv config{"XDG_CONFIG_HOME", dir / "config"};
    Zel::TestSupport::ScopedEnv machine{"ZEL_MACHINE_SETTINGS", dir / "machine.txt"};
    EXPECT_EQ(AttStationEnvironment::Default().tideProgram, "tidewright");
    ASSERT_TRUE(CZELRegistry(kTideSettingsSection).Write(kTideProgramSetting, std::string("/opt/tides/bin/tw")));
    // Default() reads the setting on each call, so the written value shows up without a restart.
    EXPECT_EQ(AttStationEnvironment::Default().tideProgram, "/opt/tides/bin/tw");
}
