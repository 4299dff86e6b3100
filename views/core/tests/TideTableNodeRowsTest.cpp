/*
 * Checks the property sheet rows and the printed report for tide table station nodes, whose record
 * holds the tidal values while the station's name and position come from an XML file.
 * StationFolder supplies that file through the environment's folder callback, and AddAttNode
 * appends a filled node to a new template. Each test hands the environment to the sheet or report
 * builder and searches the resulting text. Full rows need a station number that matches an id in
 * kStations: 1234 and 77 do, 999 does not.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "survey/tides/AttStationPageModel.h"
#include "views/core/PropertySheet.h"
#include "views/core/TemplateReport.h"
#include "views/core/tests/ViewsFixture.h"

using namespace Zel::Views;
using viewstest::NewTemplate;
namespace fs = std::filesystem;
namespace Tides = Zel::Tides;

namespace {

// The folder name carries the process id, so test processes running side by side do not share a
// file. Within one process the path is reused from test to test and starts out empty because the
// destructor removes it. The callback in env captures this, so the object must not be copied or
// moved and must outlive each build that uses env.
struct StationFolder {
    fs::path path = fs::temp_directory_path() / ("tamsora-att-pane-" + std::to_string(::getpid()));
    Tides::AttStationEnvironment env;

    StationFolder()
    {
        fs::create_directories(path);
        env.folder = [this](int kind) -> std::optional<std::string> {
            // Other folder kinds get no answer, so the file can be found only by asking for the
            // station folder.
            if (kind != Tides::kStationFolderKind)
                return std::nullopt;
            return path.string();
        };
    }
    ~StationFolder()
    {
        // With an error_code a filesystem error is dropped; thrown out of a destructor it would
        // end the process.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    // Opening truncates, so a second Write replaces the file. The temporary stream closes at the
    // end of the statement, so the text is complete before the next build reads it.
    void Write(const std::string& xml) const { std::ofstream(path / Tides::kTideStationFileName) << xml; }
};

const char* kStations = R"(<?xml version="1.0" encoding="utf-8"?>
<Stations>
  <TideStation id="1234" type="SimplifiedATT">
    <Name>Harwich</Name>
    <Position><Latitude>51.95</Latitude><Longitude>1.28</Longitude></Position>
  </TideStation>
  <TideStation id="77" type="FullHarmonics">
    <Name>Rotterdam</Name>
    <Position><Latitude>51.9</Latitude><Longitude>4.5</Longitude></Position>
  </TideStation>
</Stations>)";

// An ATT node item whose station record (244 or 245) names the station number.
int AddAttNode(CTamsoraDoc& doc, std::int32_t blockType, std::int32_t number)
{
    CItemData item(42);
    auto keeper = Tides::CreateStationRecord(item, blockType, 3);
    keeper->SetName("Node A");
    keeper->SetStationNumber(number);
    keeper->SetUnit(1);
    CZELTime date(2024, 4, 30, 0, 0, 0.0);
    keeper->SetDate(date);
    keeper->SetTimeZone(-2);
    keeper->SetComment("pier");
    keeper->SetMeanLevel(2.25);
    // The phase comes before the amplitude here, but the rows print the amplitude first: 10.0 and
    // 1.5 become "1.500 | 10.000".
    keeper->SetConstituent(0, 10.0, 1.5);  // M2
    keeper->SetConstituent(1, 20.0, 0.0);  // S2, amplitude 0: no row
    keeper->SetConstituent(2, 30.0, 0.1);
    keeper->SetConstituent(3, 40.0, 0.2);
    // Only the first shallow water term is set, so the simplified sheet has a 1/4 diurnal row and
    // no 1/6 diurnal row.
    keeper->SetShallowWater(0, 5.0, 0.3);
    // Index 0 is January and 11 December. The months between stay zero and still print, as "Feb.
    // 1: 0.000" does, unlike a constituent of amplitude 0.
    keeper->SetSeasonalCorrection(0, 0.01);
    keeper->SetSeasonalCorrection(11, -0.02);
    sItemData record;
    // Taken after the Set calls so that the record carries their values.
    item.DetachRecord(record);
    doc.items.push_back(std::move(record));
    return static_cast<int>(doc.items.size()) - 1;
}

std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    // Stepping one character past each hit also counts overlapping matches: "aa" is found twice in
    // "aaa".
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

}  // namespace

TEST(TideTableNodeRows, SimplifiedStationWithItsFileEntry)
{
    StationFolder folder;
    folder.Write(kStations);
    auto doc = NewTemplate();
    const int index = AddAttNode(*doc, Tides::kSimplifiedAttBlock, 1234);
    PaneContext context;
    context.tideStations = &folder.env;
    const PropertySheet sheet = BuildPropertySheet(*doc, index, context);
    const std::string dump = sheet.Dump();
    EXPECT_EQ(sheet.heading, "Admiralty Tide Table Node");
    for (const char* line :
         {"Node name: Node A\n", "Station Name: Harwich\n", "Station ID: 1234\n", "Date: 2024-04-30\n",
          "Time Zone: -2\n", "Comment: pier\n", "Z0 Height: 2.250\n", "M2 Tide: 1.500 | 10.000\n",
          "K1 Tide: 0.100 | 30.000\n", "O1 Tide: 0.200 | 40.000\n", "Shallow Water Corrections: F4 F6 | f4 f6\n",
          "1/4 Diurnal: 0.300 | 5.000\n", "Jan. 1: 0.010\n", "Feb. 1: 0.000\n", "Dec. 1: -0.020\n"})
        EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;
    EXPECT_EQ(dump.find("S2 Tide"), std::string::npos);
    EXPECT_EQ(dump.find("1/6 Diurnal"), std::string::npos);
    // Four constituents were set but S2 has no amplitude, which leaves M2, K1 and O1. The twelve "
    // 1: " hits below are the months, zero corrections included.
    EXPECT_EQ(Count(dump, " Tide: "), 3u);
    EXPECT_EQ(Count(dump, " 1: "), 12u);
    EXPECT_LT(dump.find("Jan. 1"), dump.find("June 1"));
    EXPECT_LT(dump.find("June 1"), dump.find("Dec. 1"));
    EXPECT_NE(dump.find("Latitude: "), std::string::npos);
}

TEST(TideTableNodeRows, FullHarmonicsShallowWaterHeadingNamesTheUnits)
{
    StationFolder folder;
    folder.Write(kStations);
    auto doc = NewTemplate();
    const int index = AddAttNode(*doc, Tides::kFullHarmonicsBlock, 77);
    PaneContext context;
    context.tideStations = &folder.env;
    const std::string dump = BuildPropertySheet(*doc, index, context).Dump();
    EXPECT_NE(dump.find("Station Name: Rotterdam\n"), std::string::npos) << dump;
    const auto shallow = dump.find("Shallow Water Corrections: H [");
    ASSERT_NE(shallow, std::string::npos) << dump;
    // The search starts at the shallow water heading, so an earlier heading with units cannot
    // satisfy it.
    EXPECT_NE(dump.find("] | g [", shallow), std::string::npos);
    EXPECT_EQ(dump.find("F4 F6"), std::string::npos);
    EXPECT_EQ(Count(dump, " 1: "), 12u);
}

TEST(TideTableNodeRows, MissingFileOrStationShowsOnlyTheNodeName)
{
    StationFolder folder;
    auto doc = NewTemplate();
    const int index = AddAttNode(*doc, Tides::kSimplifiedAttBlock, 999);
    PaneContext context;
    context.tideStations = &folder.env;
    const std::string expected = "Node name: Node A\n";
    // Builds the sheet anew on each call, so it sees the file as it is at that moment, and cuts
    // off the first line, which is the heading.
    const auto rowsOf = [&] {
        const std::string dump = BuildPropertySheet(*doc, index, context).Dump();
        return dump.substr(dump.find('\n') + 1);
    };
    EXPECT_EQ(rowsOf(), expected);  // no file
    folder.Write(kStations);
    EXPECT_EQ(rowsOf(), expected);  // no station 999
    folder.Write("<Stations><TideStation id=\"x\"/></Stations>");
    EXPECT_EQ(rowsOf(), expected);  // damaged file

    // An item without any station record has no node name to show either, so its sheet is empty.
    CItemData empty(42);
    sItemData record;
    empty.DetachRecord(record);
    doc->items.push_back(std::move(record));
    const int bare = static_cast<int>(doc->items.size()) - 1;
    EXPECT_TRUE(BuildPropertySheet(*doc, bare, context).Empty());
}

TEST(TideTableNodeRows, ReportPrintsEveryStationUnderAttNode)
{
    StationFolder folder;
    folder.Write(kStations);
    auto doc = NewTemplate();
    // The full-harmonics node is added first, so the order checked below cannot come from the
    // order of the items.
    AddAttNode(*doc, Tides::kFullHarmonicsBlock, 77);
    AddAttNode(*doc, Tides::kSimplifiedAttBlock, 1234);
    AddAttNode(*doc, Tides::kSimplifiedAttBlock, 999);
    const std::string text = ReportText(BuildTemplateReport(*doc, viewstest::MonoMetrics(3000), nullptr, &folder.env));
    const auto att = text.find("ATT Node");
    // The section runs from the node heading to the next "SYSTEM". Both positions are asserted
    // before the cut, since substr throws when it starts at npos.
    const auto system = text.find("SYSTEM", att);
    ASSERT_NE(att, std::string::npos);
    ASSERT_NE(system, std::string::npos);
    const std::string section = text.substr(att, system - att);
    // Simplified stations first, then the full-harmonics one; a station missing from the file prints "Unknown".
    const auto harwich = section.find("Harwich"), unknown = section.find("Unknown"),
               rotterdam = section.find("Rotterdam");
    ASSERT_NE(harwich, std::string::npos) << section;
    ASSERT_NE(unknown, std::string::npos) << section;
    ASSERT_NE(rotterdam, std::string::npos) << section;
    EXPECT_LT(harwich, unknown);
    EXPECT_LT(unknown, rotterdam);
    // The simplified stations 1234 and 999 carry this heading. All three print their months, so
    // the report shows the record's values even for a station the file lacks, where the property
    // sheet shows just the node name.
    EXPECT_EQ(Count(section, "F4 F6"), 2u);
    EXPECT_EQ(Count(section, "Jan. 1"), 3u);
    EXPECT_EQ(Count(section, "S2 Tide"), 0u);
    EXPECT_NE(section.find("M2 Tide"), std::string::npos);
    EXPECT_NE(section.find("1/4 Diurnal"), std::string::npos);
}
