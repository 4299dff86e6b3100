/*
 * Feeds station XML to a TideStationFileReader, as text or from a fixture, and checks the map it
 * fills, which is keyed by station name. A read can end in four ways: stations accepted, single
 * stations left out and listed as refusals, false for a source that is no station file, or an
 * exception for damaged content. The reader works on a map owned by the caller: a successful read
 * replaces its content, while false or an exception leaves it as it was. The refusal list belongs
 * to the latest read.
 */
#include "survey/tides/TideStationFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <clocale>

#include "tamsora/TestPaths.h"

using namespace Zel;
using namespace Zel::Tides;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

// Built from the source folder, so the tests do not depend on the working directory.
std::string Fixture() { return std::string(TAMSORA_SOURCE_DIR) + "/survey/tides/tests/data/tidestations.xml"; }

// Adds the root element the reader insists on; with another root ReadText returns false.
std::string Wrap(const std::string& stations) { return "<Stations>" + stations + "</Stations>"; }

// Uses EXPECT because gtest's ASSERT macros need a function returning void. After a failed read
// the map is still returned and the caller's own checks go on.
TideStationMap ReadText(const std::string& text)
{
    TideStationMap map;
    TideStationFileReader reader(&map);
    EXPECT_TRUE(reader.ReadText(text));
    return map;
}

}  // namespace

TEST(TideStationFileTest, ReadsTheStationsOfTheFixture)
{
    TideStationMap map;
    TideStationFileReader reader(&map);
    ASSERT_TRUE(reader.Read(Fixture()));
    // Harwich, Dover, Rotterdam, Nowhere, and the empty name (first of two).
    ASSERT_EQ(map.size(), 5u);

    const CTideStation& h = map.at("Harwich");
    EXPECT_EQ(h.number, 1234);
    EXPECT_EQ(h.letter, 'a');
    EXPECT_EQ(h.kind, 2);
    EXPECT_EQ(h.country, "UK");  // the later duplicate is dropped
    EXPECT_EQ(h.comment, "pier");
    EXPECT_EQ(h.time_zone, 15.0);
    // Exact comparison works here because the file's decimal text and the literal round to the
    // same double.
    EXPECT_EQ(h.latitude, 51.95);
    EXPECT_EQ(h.date, CZELTime(2021, 3, 2, 0, 0, 0.0));
    EXPECT_EQ(h.admiralty.station_number, "1234");
    EXPECT_EQ(h.admiralty.station_name, "Harwich");
    EXPECT_EQ(h.admiralty.z0, 2.1);
    EXPECT_EQ(h.admiralty.phase[0], 10.0);
    EXPECT_EQ(h.admiralty.amplitude[0], 1.5);
    EXPECT_EQ(h.admiralty.amplitude[1], 0.0);  // empty: not given
    EXPECT_EQ(h.admiralty.phase[3], 40.0);
    EXPECT_EQ(h.admiralty.shallow_first[1], 3.0);
    EXPECT_EQ(h.admiralty.shallow_second[1], 4.0);
    EXPECT_EQ(h.admiralty.seasonal[0], 0.01);
    EXPECT_EQ(h.admiralty.seasonal[1], 0.0);
    EXPECT_EQ(h.admiralty.seasonal[11], -0.02);

    const CTideStation& d = map.at("Dover");
    EXPECT_EQ(d.number, 77);
    EXPECT_EQ(d.letter, '-');
    EXPECT_EQ(d.kind, 2);  // no type: simplified
    EXPECT_FALSE(d.date.IsValid());
    EXPECT_EQ(d.time_zone, 0.0);
    EXPECT_EQ(d.latitude, 0.0);
    EXPECT_EQ(d.longitude, 0.0);

    const CTideStation& r = map.at("Rotterdam");
    EXPECT_EQ(r.number, 12);
    EXPECT_EQ(r.kind, 3);
    EXPECT_EQ(r.harmonics.z0, 0.5);
    EXPECT_EQ(r.harmonics.phase[40], 40.5);
    EXPECT_EQ(r.harmonics.shallow_second[8], 0.08);
    EXPECT_EQ(r.harmonics.phase[0], 7.0);
    EXPECT_EQ(r.harmonics.amplitude[53], 3.0);
    EXPECT_EQ(r.harmonics.seasonal[0], 0.0);  // inside Parameters: not read
    // A station of kind 3 keeps its values in `harmonics`, so the `admiralty` part stays at zero.
    EXPECT_EQ(r.admiralty.z0, 0.0);

    const CTideStation& n = map.at("Nowhere");
    EXPECT_EQ(n.kind, 0);
    EXPECT_EQ(n.number, 999);
    EXPECT_EQ(n.admiralty.z0, 0.0);
    EXPECT_EQ(n.admiralty.station_name, "");

    EXPECT_EQ(map.at("").number, 0);  // id="" sets 0
}

TEST(TideStationFileTest, StationIds)
{
    // The id is a number and an optional last character: "1234a" gives 1234 and 'a', while "999"
    // has no such character and gets '-'. A leading blank is skipped. The negative "-5" becomes
    // 999, but "0" stays 0.
    struct Case {
        const char* id;
        std::int32_t number;
        char letter;
    } cases[] = {
        {"1234a", 1234, 'a'}, {"1234-", 1234, '-'}, {"999", 999, '-'}, {"-5", 999, '-'},
        {"5Z", 5, 'Z'},       {" 42", 42, '-'},     {"0", 0, '-'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        auto map = ReadText(Wrap(std::string("<TideStation id=\"") + c.id + "\"><Name>s</Name></TideStation>"));
        EXPECT_EQ(map.at("s").number, c.number);
        EXPECT_EQ(map.at("s").letter, c.letter);
    }
}

// A value out of its range or not a number leaves its whole station out, named
// with the field; the other stations are read.
TEST(TideStationFileTest, BadValuesLeaveTheirStationOutByName)
{
    const std::string good = "<TideStation id=\"1\"><Name>good</Name><TimeZone>-10</TimeZone></TideStation>";
    // The limits themselves are accepted: latitude -90 and 90, longitude -180 and 360, time zone
    // -15 and 15. Just past them, as with 90.0000001, the station is refused. Text after a number,
    // "nan" and the overflowing "1e400" count as not a number. Dates need slashes and a real day,
    // so 2024/02/29 passes in its leap year and 2021/02/30 does not.
    struct Case {
        const char* station;  // the child elements of a station named "s"
        const char* field;
        const char* reason;  // empty: accepted
    } cases[] = {
        {"<Position><Latitude>95</Latitude><Longitude>4</Longitude></Position>", "Position/Latitude",
         "\"95\" is outside -90 to 90"},
        {"<Position><Latitude>90.0000001</Latitude></Position>", "Position/Latitude", "is outside -90 to 90"},
        {"<Position><Latitude>-90</Latitude><Longitude>360</Longitude></Position>", "", ""},
        {"<Position><Latitude>90</Latitude><Longitude>-180</Longitude></Position>", "", ""},
        {"<Position><Latitude>-90.5</Latitude></Position>", "Position/Latitude", "is outside -90 to 90"},
        {"<Position><Latitude>19 43.8N</Latitude></Position>", "Position/Latitude", "\"19 43.8N\" is not a number"},
        {"<Position><Longitude>360.5</Longitude></Position>", "Position/Longitude", "is outside -180 to 360"},
        {"<Position><Longitude>-180.01</Longitude></Position>", "Position/Longitude", "is outside -180 to 360"},
        {"<TimeZone>16</TimeZone>", "TimeZone", "\"16\" is outside -15 to 15"},
        {"<TimeZone>15.5</TimeZone>", "TimeZone", "is outside -15 to 15"},
        {"<TimeZone>-15.5</TimeZone>", "TimeZone", "is outside -15 to 15"},
        {"<TimeZone>-15</TimeZone>", "", ""},
        {"<TimeZone>15</TimeZone>", "", ""},
        {"<TimeZone>UTC-10</TimeZone>", "TimeZone", "\"UTC-10\" is not a number"},
        {"<TimeZone>1e400</TimeZone>", "TimeZone", "is not a number"},
        {"<TimeZone>nan</TimeZone>", "TimeZone", "is not a number"},
        {"<Date>2026/13/45</Date>", "Date", "\"2026/13/45\" is not a date of the calendar"},
        {"<Date>2021/02/30</Date>", "Date", "is not a date of the calendar"},
        {"<Date>2021-02-10</Date>", "Date", "is not a date of the calendar"},
        {"<Date>2021/02/10x</Date>", "Date", "is not a date of the calendar"},
        {"<Date>2024/02/29</Date>", "", ""},
        {"<Parameters><M2.H>abc</M2.H></Parameters>", "Parameters/M2.H", "\"abc\" is not a number"},
        {"<Parameters><Z0>1.5m</Z0></Parameters>", "Parameters/Z0", "is not a number"},
        {"<SeasonalCorrections><feb>bad</feb></SeasonalCorrections>", "SeasonalCorrections/feb", "is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.station);
        TideStationMap map;
        TideStationFileReader reader(&map);
        // The station under test stands between two good ones, to show that a refusal does not end
        // the read. The second "good" repeats a name and is dropped without a refusal, so the list
        // holds nothing but the entry for "s".
        ASSERT_TRUE(
            reader.ReadText(Wrap(good + "<TideStation id=\"2\"><Name>s</Name>" + c.station + "</TideStation>" + good)));
        EXPECT_EQ(map.count("good"), 1u);
        // An empty reason marks a value that must be accepted, with no refusal at all.
        if (*c.reason == '\0') {
            EXPECT_EQ(map.count("s"), 1u);
            EXPECT_TRUE(reader.Refusals().empty());
            continue;
        }
        EXPECT_EQ(map.count("s"), 0u);
        ASSERT_EQ(reader.Refusals().size(), 1u);
        const TideStationRefusal& refusal = reader.Refusals()[0];
        // Elements are counted from 1, so the station after the first "good" is 2.
        EXPECT_EQ(refusal.element, 2);
        EXPECT_EQ(refusal.station, "s");
        EXPECT_EQ(refusal.field, c.field);
        EXPECT_THAT(refusal.reason, HasSubstr(c.reason));
        EXPECT_THAT(refusal.Text(), HasSubstr(std::string("TideStation element 2 (\"s\"): ") + c.field));
    }
}

// An id is a number with at most one letter or '-' after it.
TEST(TideStationFileTest, AnIdWithTextAfterItsNumberLeavesTheStationOut)
{
    // "89x9" has a digit after its letter, "12.5" and "7." have a dot where only a letter or '-'
    // may stand, and the last two have a second letter. All of them begin with a number, which is
    // why they are refusals; an id such as "abc" throws instead.
    for (const char* id : {"89x9", "12.5", "7.", "12a3a", "12ab"}) {
        SCOPED_TRACE(id);
        TideStationMap map;
        TideStationFileReader reader(&map);
        ASSERT_TRUE(reader.ReadText(Wrap(std::string("<TideStation id=\"") + id + "\"><Name>s</Name></TideStation>")));
        EXPECT_TRUE(map.empty());
        ASSERT_EQ(reader.Refusals().size(), 1u);
        EXPECT_EQ(reader.Refusals()[0].field, "id");
        // The reason quotes the whole id, not just the part that did not fit.
        EXPECT_THAT(reader.Refusals()[0].reason, HasSubstr(std::string("\"") + id + "\""));
    }
}

// Every bad value of a station is named; a refused station keeps its name from
// a later one; the next read starts a new list.
TEST(TideStationFileTest, RefusalsListEveryValueOfAStation)
{
    TideStationMap map;
    TideStationFileReader reader(&map);
    ASSERT_TRUE(reader.ReadText(Wrap("<TideStation id=\"5\"><Name>Hilo</Name><TimeZone>UTC-10</TimeZone>"
                                     "<Position><Latitude>19 43.8N</Latitude></Position></TideStation>"
                                     "<TideStation id=\"6\"><Name>Hilo</Name></TideStation>")));
    EXPECT_TRUE(map.empty());
    // Two entries, both from the first Hilo. The second one is valid but is dropped as a duplicate
    // name, and that is not listed.
    ASSERT_EQ(reader.Refusals().size(), 2u);
    EXPECT_EQ(reader.Refusals()[0].field, "TimeZone");
    EXPECT_EQ(reader.Refusals()[1].field, "Position/Latitude");
    // The same reader now accepts the station it dropped before: a refused name is held only for
    // the length of one read.
    ASSERT_TRUE(reader.ReadText(Wrap("<TideStation id=\"6\"><Name>Hilo</Name></TideStation>")));
    EXPECT_TRUE(reader.Refusals().empty());
    EXPECT_EQ(map.size(), 1u);
}

TEST(TideStationFileTest, DamagedFilesThrowAndKeepThePreviousStations)
{
    TideStationMap map;
    TideStationFileReader reader(&map);
    // Fills the map first, so that a reader clearing it too early would show in the size.
    ASSERT_TRUE(reader.Read(Fixture()));
    const auto before = map.size();
    // Each text is paired with a part of the expected message. An id without a leading number, an
    // id too large for 32 bits, and a bad or empty parameter of a FullHarmonics station end the
    // whole read, as does XML that is cut short or empty. A bad parameter in a station without
    // that type is only a refusal.
    const std::pair<const char*, const char*> damaged[] = {
        {"<Stations><TideStation id=\"abc\"><Name>a</Name></TideStation></Stations>", "not a number"},
        {"<Stations><TideStation id=\"a\"/></Stations>", "not a number"},
        {"<Stations><TideStation id=\"99999999999\"/></Stations>", "out of range"},
        {"<Stations><TideStation type=\"FullHarmonics\"><Parameters><_M2.g>x</_M2.g></Parameters>"
         "</TideStation></Stations>",
         "\"_M2.g\" is not a number"},
        {"<Stations><TideStation type=\"FullHarmonics\"><Parameters><Z0/></Parameters></TideStation></Stations>",
         "\"Z0\" is not a number"},
        {"<Stations><TideStation>", "Malformed XML"},
        {"", "Malformed XML"},
    };
    for (const auto& [text, message] : damaged) {
        SCOPED_TRACE(text);
        try {
            reader.ReadText(text);
            // Records the failure without leaving the loop, so the remaining texts are still
            // tried.
            ADD_FAILURE() << "no exception";
        } catch (const TideStationFileError& e) {
            EXPECT_THAT(e.what(), HasSubstr(message));
        }
        // The reader may touch the caller's map only after the complete text has been read.
        EXPECT_EQ(map.size(), before);
    }
}

TEST(TideStationFileTest, WrongRootMissingFileAndFolderReturnFalse)
{
    TideStationMap map;
    // One station put in by hand shows whether a read that returns false leaves the map alone.
    map.emplace("kept", CTideStation());
    TideStationFileReader reader(&map);
    EXPECT_FALSE(reader.ReadText("<Station><TideStation/></Station>"));
    EXPECT_FALSE(reader.Read(Fixture() + ".missing"));
    // On Linux a folder can be opened for reading and fails only when it is read, so this is a
    // different path from a missing file.
    EXPECT_FALSE(reader.Read(fs::path(Fixture()).parent_path().string()));
    EXPECT_EQ(map.size(), 1u);
    // The root is right, so this is a successful read of no stations, and it empties the map.
    EXPECT_TRUE(reader.ReadText("<Stations><Other/></Stations>"));
    EXPECT_TRUE(map.empty());
}

TEST(TideStationFileTest, ConstituentKeys)
{
    EXPECT_EQ(FindConstituentKey("_M2").main, 40);
    EXPECT_EQ(FindConstituentKey("_Sa").main, 0);
    EXPECT_EQ(FindConstituentKey("_M3").main, 53);
    // The main arrays end at index 53, so 54 lies outside them and the value belongs in slot 8 of
    // the shallow-water arrays. `_M2` and `_Sa` above fall inside the main arrays.
    const auto m4 = FindConstituentKey("_M4");
    EXPECT_TRUE(m4.found);
    EXPECT_EQ(m4.main, 54);
    EXPECT_EQ(m4.shallow, 8);
    EXPECT_EQ(FindConstituentKey("_M8").shallow, 25);
    // Keys carry a leading underscore. Without it the lookup fails, which `found` tells.
    EXPECT_FALSE(FindConstituentKey("M2").found);
}

TEST(TideStationFileTest, NumbersIgnoreTheUserLocale)
{
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because a later setlocale call may overwrite the string that the returned
    // pointer refers to.
    const std::string saved = old ? old : "C";
    // German numbers use a decimal comma, so a parser that follows the locale would stop "-3.5" at
    // the dot and give -3.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    auto map = ReadText(Wrap("<TideStation><Name>s</Name><TimeZone>-3.5</TimeZone></TideStation>"));
    // Restored before the check, since the locale is shared by the whole process.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(map.at("s").time_zone, -3.5);
}
