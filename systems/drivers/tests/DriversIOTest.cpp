/*
 * Tests the driver catalogue from single entries up to whole loads. The first tests parse one
 * legacy line or one JSON object in memory and query the entry. The later ones point the
 * environment at temporary folders, load a CDriversIO from the files there and ask it for values,
 * lists and errors by driver number. The folders must exist before Load, since the catalogue, its
 * schema documents and the generic definitions are looked up through that environment. The last
 * tests compare the program's enumerations and the shipped catalogue with each other.
 */
#include "systems/drivers/DriverEnums.h"
#include "systems/drivers/DriversIO.h"
#include "systems/drivers/DriversIOReaders.h"
#include "systems/drivers/GenericItem.h"
#include "systems/drivers/ZelIniFile.h"
#include "systems/drivers/tests/DriverCatalogueFolders.h"

#include "database/records/ItemRecord.h"
#include "foundation/json/Json.h"
#include "tamsora/TestPaths.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace DriversIO;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Zel::TestSupport::DriverCatalogueFolders;

namespace fs = std::filesystem;

namespace {

// Creates the parent folders first, so a test can name a folder that does not exist yet. Binary
// mode keeps "\r\n" and byte order marks as written, and the temporary stream closes at the end of
// the statement, so the file is complete when the caller loads it. An existing file is replaced.
void WriteFile(const std::string& path, const std::string& text)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// With the default empty schema list there is no document to turn an enumeration name into its
// number, so tests using it see plain values and defaults.
EntryJson JsonEntry(const std::string& text, const Zel::Json::SchemaList& schemas = {})
{
    return EntryJson(Zel::Json::Parse(text), schemas);
}

}  // namespace

// --- Legacy entries ------------------------------------------------------------

TEST(EntryLegacy, SplitsTrimsAndConvertsFields)
{
    // Commas separate the fields, so a comma inside the description is written as the byte 0xB8
    // and turned back on reading. Spaces around a field are cut, but the carriage return at the
    // end of the line stays in the last field, as the presets check below shows.
    const EntryLegacy entry("  42 ,Name\xB8 with comma , Drv.exe -a ,01,3,2,[A][B],CUSTOMX,PRE\r");
    EXPECT_EQ(entry.GetId(), 42);
    EXPECT_EQ(entry.GetDescription(), "Name, with comma");
    EXPECT_EQ(entry.GetExecutableAndArguments(), "Drv.exe -a");
    EXPECT_EQ(entry.GetExecutableName(), "Drv");
    EXPECT_EQ(entry.OptionDigits(), "01");
    EXPECT_EQ(entry.GetNumberOfSlots(), 3);
    EXPECT_EQ(entry.GetDriverType(), 2);
    EXPECT_TRUE(entry.IsNetworkDriver());
    EXPECT_EQ(entry.GetDriverSpecificSettings(), "CUSTOMX");
    EXPECT_TRUE(entry.HasCustomDriverSpecificSettings());
    EXPECT_EQ(entry.GetDriverSpecificPresets(), "PRE\r");
    // The option digits are "01": position 0 is '0' and position 1 is '1', which is the switch.
    EXPECT_EQ(entry.GetWinsocketSwitch(), 1);

    // Tabs are not trimmed; missing fields are empty or 0.
    const EntryLegacy shortLine("\t7,x");
    // The tab stays in the field, yet the number is still read as 7, because the conversion passes
    // over leading white space.
    EXPECT_EQ(shortLine.GetId(), 7);
    EXPECT_EQ(shortLine.GetExecutableAndArguments(), "");
    // An absent type reads as 0, which is itself a driver type, so a short line counts as type
    // zero and not as unknown.
    EXPECT_EQ(shortLine.GetDriverType(), 0);
    EXPECT_TRUE(shortLine.IsDriverTypeZero());
    EXPECT_EQ(shortLine.GetExecutableName(), "");
    EXPECT_FALSE(shortLine.GetIpAddress().has_value());
    EXPECT_FALSE(shortLine.GetSdType().has_value());
    EXPECT_FALSE(shortLine.GetRequiredAddon().has_value());

    // UTF-8 text is kept; its 0xB8 continuation bytes are no placeholders.
    EXPECT_EQ(EntryLegacy("1,Bj\xC3\xB8rn,x.exe").GetDescription(), "Bj\xC3\xB8rn");
    EXPECT_EQ(EntryLegacy("/").GetId(), 0);
    EXPECT_EQ(EntryLegacy(".exe,a,.exe").GetExecutableName(), "");
}

TEST(EntryLegacy, OptionDigitsByPosition)
{
    // Each character of the option field has its meaning by position, counted from 0. The string
    // gives neighbouring positions different values where it can, so that a getter reading one
    // place too far is likely to show.
    const EntryLegacy all("1,d,e.exe,062B371211F002561111311x15,0,1");
    EXPECT_FALSE(all.HasNoUserInterface());
    EXPECT_EQ(all.GetWinsocketSwitch(), 6);
    EXPECT_TRUE(all.CanOutputData());
    EXPECT_FALSE(all.IsSuppressedInController());
    // Position 3 holds 'B'. This getter takes it as a hexadecimal digit and gives 11, while the
    // sidescan getter reads the same position as a decimal digit and gives 0.
    EXPECT_EQ(all.GetUsblType(), 11);
    EXPECT_EQ(all.GetSidescanType(), 0);  // a letter is no decimal digit
    EXPECT_EQ(all.GetSearchGateMode(), 3);
    EXPECT_TRUE(all.IsSoundVelocityCorrectionAllowed());
    EXPECT_TRUE(all.IsBrightnessFlagAvailable());
    EXPECT_TRUE(all.IsColinearityFlagAvailable());
    EXPECT_TRUE(all.IsQualityFlagAvailable());
    EXPECT_FALSE(all.IsWindowsClockSyncAllowed());
    EXPECT_TRUE(all.IsBeamMergingSupported());
    EXPECT_EQ(all.GetDeviceControl(), 2);
    EXPECT_EQ(all.GetHead(), 1);
    EXPECT_TRUE(all.IsRawSamplesSupported());
    EXPECT_EQ(all.GetRotationSequence(), 1);
    EXPECT_EQ(all.ReadRotationSequence(), 1);
    EXPECT_EQ(all.GetRollConvention(), 1);
    EXPECT_EQ(all.GetPitchConvention(), 1);
    EXPECT_EQ(all.GetHeaveConvention(), 1);
    // Both this count and the number of ports come from the digits "256" at positions 13 to 15, so
    // the two cannot differ in a legacy line.
    EXPECT_EQ(all.GetMaximumNumberOfBeams(), 256);
    EXPECT_EQ(all.GetNumberOfAvailablePorts(), 256);
    EXPECT_FALSE(all.IsStabilisationOptionEnabled());
    EXPECT_TRUE(all.IsManualSvpDisallowed());
    EXPECT_TRUE(all.IsWaterColumnDataSupported());
    EXPECT_TRUE(all.IsSnippetDataSupported());
    EXPECT_TRUE(all.IsBeamAndTiltCmoEnabled());
    EXPECT_TRUE(all.AreAdditionalSoundingsSupported());
    EXPECT_EQ(all.GetDeprecationStatus(), 1);
    EXPECT_TRUE(all.GetShowUdpLatencyInput());
    EXPECT_EQ(all.GetTimeTagSupportFlags(), 5);

    // The option field ends after position 0. Getters for later positions must cope with the
    // missing digits: the beam count becomes 0 and snippet data is off.
    const EntryLegacy one("1,d,e.exe,1");
    EXPECT_TRUE(one.HasNoUserInterface());
    EXPECT_TRUE(one.IsStabilisationOptionEnabled());
    EXPECT_TRUE(one.IsWindowsClockSyncAllowed());
    EXPECT_EQ(one.GetMaximumNumberOfBeams(), 0);
    EXPECT_FALSE(one.IsSnippetDataSupported());

    // Each row lists the results for one option string. Sidescan and USBL share position 3, the
    // roll convention is seen at position 10, the snippet flag at 19 and the beam and tilt flag at
    // 20. At position 20 the digit F (15) switches the flag on, while E (14) and 2 leave it off,
    // so it follows the lowest bit and not the mere presence of a digit.
    struct Case {
        const char* options;
        int sidescan, usbl, snippet, roll, cmo;
    };
    const Case cases[] = {{"0007", 7, 7, 0, 0, 0},
                          {"000A", 0, 10, 0, 0, 0},
                          {"0000000000200000000200", 0, 0, 0, 1, 0},  // digit 19 of 2 is no snippet
                          {"000000000000000000000200", 0, 0, 0, 0, 0},
                          {"0000000000000000000120", 0, 0, 1, 0, 0},
                          {"00000000000000000000E", 0, 0, 0, 0, 0},
                          {"00000000000000000000F", 0, 0, 0, 0, 1}};
    for (const Case& c : cases) {
        const EntryLegacy entry(std::string("1,d,e.exe,") + c.options);
        EXPECT_EQ(entry.GetSidescanType(), c.sidescan) << c.options;
        EXPECT_EQ(entry.GetUsblType(), c.usbl) << c.options;
        EXPECT_EQ(entry.IsSnippetDataSupported(), c.snippet != 0) << c.options;
        EXPECT_EQ(entry.GetRollConvention(), c.roll) << c.options;
        EXPECT_EQ(entry.IsBeamAndTiltCmoEnabled(), c.cmo != 0) << c.options;
    }
}

TEST(EntryLegacy, SlotValues)
{
    // Starts with an old value to show that the list is replaced and not added to.
    std::vector<std::string> values{"old"};
    EXPECT_TRUE(EntryLegacy("1,d,e,,2,1,[A][B]").GetPossibleSlotValues(values, 10));
    EXPECT_THAT(values, ElementsAre("A", "B"));
    // Text outside the brackets and the unclosed "[" at the end give no values. The limit of 10
    // cuts the twelve letters to "ABCDEFGHIJ"; the next call shows that a limit of 0 means no
    // cutting.
    EXPECT_TRUE(EntryLegacy("1,d,e,,1,1,x[ABCDEFGHIJKL]y[").GetPossibleSlotValues(values, 10));
    EXPECT_THAT(values, ElementsAre("ABCDEFGHIJ"));
    EXPECT_TRUE(EntryLegacy("1,d,e,,1,1,[ABCDEFGHIJKL]").GetPossibleSlotValues(values, 0));
    EXPECT_THAT(values, ElementsAre("ABCDEFGHIJKL"));
    // Without any bracketed value the call returns false and also empties the list, so values of
    // the call before do not linger.
    EXPECT_FALSE(EntryLegacy("1,d,e,,1,1,").GetPossibleSlotValues(values, 10));
    EXPECT_TRUE(values.empty());
}

// --- JSON entries ------------------------------------------------------------------

TEST(EntryJson, DefaultsOfAnEmptyObject)
{
    const EntryJson entry = JsonEntry("{}");
    // A missing id is -1 here, whereas a legacy line without a usable number gives 0.
    EXPECT_EQ(entry.GetId(), -1);
    EXPECT_EQ(entry.GetDriverType(), 3);
    // Type 3 stands outside the serial, network and zero types, so all three questions are
    // answered with no. Callers cannot take "not serial" to mean "network".
    EXPECT_FALSE(entry.IsSerialDriver() || entry.IsNetworkDriver() || entry.IsDriverTypeZero());
    EXPECT_EQ(entry.GetNumberOfSlots(), -1);
    EXPECT_EQ(entry.GetExecutableAndArguments(), "");
    EXPECT_TRUE(entry.HasNoUserInterface());
    EXPECT_FALSE(entry.IsManualSvpDisallowed());
    EXPECT_TRUE(entry.IsStabilisationOptionEnabled());
    EXPECT_EQ(entry.GetSdType(), 1);
    EXPECT_FALSE(entry.GetBaudRate().has_value());
    EXPECT_FALSE(entry.GetSupportedDepthUnits().has_value());
    EXPECT_FALSE(entry.GetChannelConfiguration().has_value());
    EXPECT_FALSE(entry.GetRequiredAddon().has_value());
    std::vector<std::string> values{"x"};
    EXPECT_FALSE(entry.GetPossibleSlotValues(values, 10));
    EXPECT_TRUE(values.empty());
    // Without arguments the executable is returned alone, with no trailing space.
    EXPECT_EQ(JsonEntry(R"({"executable": "a.exe"})").GetExecutableAndArguments(), "a.exe");
}

// JsonCpp's own conversions decide what a value of another kind gives.
TEST(EntryJson, ValueKindsFollowJsonCppConversions)
{
    // For rows that throw, `slots` and `canOutput` are not looked at. In the others a key that is
    // not in the text keeps its default: -1 slots and no output. An explicit null is not the same
    // as a missing key, since it converts to 0 slots.
    struct Case {
        const char* json;
        bool throws;
        int slots;
        bool canOutput;
    };
    const Case cases[] = {
        {R"({"number_of_slots": true})", false, 1, false},
        {R"({"number_of_slots": 2.7})", false, 2, false},
        {R"({"number_of_slots": null})", false, 0, false},
        {R"({"can_output_data": 1})", false, -1, true},
        {R"({"can_output_data": 0.0})", false, -1, false},
        {R"({"number_of_slots": "3"})", true, 0, false},
        {R"({"number_of_slots": 3000000000})", true, 0, false},
        {R"({"can_output_data": "yes"})", true, 0, false},
        {R"({"description": {"a": 1}})", true, 0, false},
        {R"({"driver_type": ["serial"]})", true, 0, false},
        {R"({"executable_arguments": "-a"})", true, 0, false},
        {R"({"supported_depth_units": "meters"})", true, 0, false},
    };
    for (const Case& c : cases) {
        if (c.throws) {
            // Only the making of the entry is inside the check, so a wrong kind is found when the
            // entry is built and not when a getter is called later. The number 3000000000 is
            // refused as well, being beyond the 32-bit range.
            EXPECT_THROW(JsonEntry(c.json), std::runtime_error) << c.json;
            continue;
        }
        const EntryJson entry = JsonEntry(c.json);
        EXPECT_EQ(entry.GetNumberOfSlots(), c.slots) << c.json;
        EXPECT_EQ(entry.CanOutputData(), c.canOutput) << c.json;
    }
    EXPECT_EQ(JsonEntry(R"({"description": 12})").GetDescription(), "12");
    // The message has to carry the key in quotes, since the value alone would not tell which field
    // of a long entry is wrong. FAIL() leaves the test if nothing was thrown.
    try {
        JsonEntry(R"({"port_number": "x"})");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("\"port_number\""));
    }
}

// --- Catalogue from the shared test data ------------------------------------------

class DriverCatalogue : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so the tests below can rely on a
    // loaded catalogue. The errors are printed because a bare false would not name the file.
    void SetUp() override { ASSERT_TRUE(catalogue.Load()) << ::testing::PrintToString(catalogue.Errors()); }

    // Declared before the catalogue, so the environment points at the temporary folders before the
    // catalogue is made and until after it is destroyed.
    DriverCatalogueFolders folders;
    CDriversIO catalogue;
};

TEST_F(DriverCatalogue, LaterFoldersAndJsonFilesTakePrecedence)
{
    // The text of each description names the file it came from. Public beats working, JSON beats
    // legacy within one folder, and the Drivers subfolder beats the folder above it.
    EXPECT_EQ(catalogue.GetDescription(100002), "Precedence (public json)");
    EXPECT_EQ(catalogue.GetDescription(100003), "Same folder (json)");
    EXPECT_EQ(catalogue.GetDescription(100004), "Drivers folder wins (working Drivers legacy)");
    EXPECT_EQ(catalogue.GetDescription(100005), "Only in Drivers folder");
    EXPECT_EQ(catalogue.GetDescription(120001), "Public Only Driver");
    EXPECT_EQ(catalogue.GetDescription(100001), "Surface Positioning B, Dual Antenna");
    EXPECT_EQ(catalogue.GetDescription(100020), "Two Slots");
    EXPECT_EQ(catalogue.Find(0), nullptr);  // the "/" line is no driver number
    EXPECT_TRUE(catalogue.Errors().empty());

    // Not in the catalogue, or left out by "do_not_use".
    EXPECT_EQ(catalogue.Find(110003), nullptr);
    EXPECT_NE(catalogue.Find(110004), nullptr);
    EXPECT_NE(catalogue.Find(110005), nullptr);  // a value that is no bool counts as false

    // Reloading reads the files afresh.
    WriteFile(folders.Public() + "/Drivers/drivers.io.json",
              R"({"drivers": [{"id": 100002, "description": "Edited"}]})");
    // The new file no longer lists 120001. A load that merged into the entries already held would
    // still find that driver, so its absence below shows that the old set is replaced.
    ASSERT_TRUE(catalogue.Load());
    EXPECT_EQ(catalogue.GetDescription(100002), "Edited");
    EXPECT_EQ(catalogue.Find(120001), nullptr);
}

// A load keeps what it parsed for the next one; a file changed in any way the
// file system shows (time, size or identity), or a changed schema document, is
// read again. Each change keeps what the others change as it was.
TEST(DriverCatalogueReload, ChangedFilesAreReadAgain)
{
    // One row changes one thing only, so a row fails if the property it varies is left out of the
    // comparison that decides whether a file is read again.
    struct Change {
        const char* what;
        bool schema;       // the schema document changes, else the catalogue file
        bool sameSize;     // the text keeps its length
        bool replaced;     // a new file is renamed over the old one
        int secondsLater;  // added to the old modification time
        std::string description;
        std::int32_t driverType;
    };
    // "(public json)" and "(public JSON)" have the same length, which keeps the size unchanged. In
    // the schema row the catalogue text stays as it was and only the number behind the driver type
    // changes, from 1 to 0.
    const Change changes[] = {
        {"same size, later time", false, true, false, 2, "Precedence (public JSON)", 1},
        {"other size, same time", false, false, false, 0, "Precedence (public json), edited", 1},
        {"new file, same size and time", false, true, true, 0, "Precedence (public JSON)", 1},
        {"schema, same size, later time", true, true, false, 2, "Precedence (public json)", 0},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // Folders and catalogue are made anew for each row; otherwise the edit of one row would be
        // the starting point of the next.
        DriverCatalogueFolders folders;
        CDriversIO catalogue;
        // This load fills what the catalogue keeps for the next one. The two checks after it make
        // sure that the old values were really there before the file is changed.
        ASSERT_TRUE(catalogue.Load());
        ASSERT_EQ(catalogue.GetDescription(100002), "Precedence (public json)");
        ASSERT_EQ(catalogue.GetDriverType(100002), 1);

        const std::string path = c.schema ? folders.Working() + "/Drivers/Schema/10-catalogue.json"
                                          : folders.Public() + "/Drivers/drivers.io.json";
        std::ifstream in(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Closed before the same path is written again further down.
        in.close();
        const auto size = text.size();
        if (c.schema) {
            // "manual" and "serial" of the driver types trade their numbers.
            const auto type = text.find("\"driver_type\"");
            // Both searches start at the driver type's key, so equal names elsewhere in the
            // document are not touched.
            const auto manual = text.find("\"manual\"", type), serial = text.find("\"serial\"", type);
            ASSERT_LT(manual, serial);
            // Both names are 8 characters with their quotes, so the swap neither shifts the other
            // position nor alters the size of the file. "serial" then stands where "manual" stood
            // and takes its number 0.
            text.replace(serial, 8, "\"manual\"");
            text.replace(manual, 8, "\"serial\"");
        } else {
            const std::string old = "(public json)";
            text.replace(text.find(old), old.size(), c.sameSize ? "(public JSON)" : "(public json), edited");
        }
        // Guards the row itself: if the edit did not keep or change the length as stated, the row
        // would test something else.
        ASSERT_EQ(text.size() == size, c.sameSize);
        // Taken before writing, because writing sets a new time. Setting it again afterwards, plus
        // the row's seconds, leaves size or file identity as the only difference in the rows with
        // 0 seconds.
        const auto time = fs::last_write_time(path);
        const std::string written = c.replaced ? path + ".new" : path;
        WriteFile(written, text);
        fs::last_write_time(written, time + std::chrono::seconds(c.secondsLater));
        // Renaming puts a different file under the old name while it keeps the time set above.
        // Writing in place would keep the identity of the old file, so this row would then have
        // nothing to detect.
        if (c.replaced)
            fs::rename(written, path);

        // Must be the same catalogue object as above, since a new one would have nothing kept and
        // would read the files anyway.
        ASSERT_TRUE(catalogue.Load()) << ::testing::PrintToString(catalogue.Errors());
        EXPECT_EQ(catalogue.GetDescription(100002), c.description);
        EXPECT_EQ(catalogue.GetDriverType(100002), c.driverType);
    }
}

TEST_F(DriverCatalogue, QueriesOfNumbersNotHeld)
{
    const std::int32_t missing = 999999;
    // For a number that is not held the catalogue gives its own answers, which are not all those
    // of an empty entry: 0 slots here against -1 for a JSON entry without the key. Status 4 is
    // shared with drivers whose executable is not found.
    EXPECT_EQ(catalogue.GetDriverType(missing), 3);
    EXPECT_FALSE(catalogue.IsSerialDriver(missing));
    EXPECT_EQ(catalogue.GetNumberOfSlots(missing), 0);
    EXPECT_EQ(catalogue.GetDriverStatus(missing), 4);
    EXPECT_FALSE(catalogue.GetSdHeading(missing).has_value());
    EXPECT_FALSE(catalogue.GetRequiredAddon(missing).has_value());
    std::vector<std::string> values{"x"};
    EXPECT_FALSE(catalogue.GetPossibleSlotValues(missing, values, 10));
    EXPECT_TRUE(values.empty());
    // Numbers from the 150000s count as able to output even when no entry is held: 150123 and
    // 159999 both give 15 when divided by 10000, while 160000 gives 16 and falls outside.
    EXPECT_TRUE(catalogue.CanOutputData(150123));
    EXPECT_TRUE(catalogue.CanOutputData(159999));
    EXPECT_FALSE(catalogue.CanOutputData(160000));
    EXPECT_FALSE(catalogue.CanOutputData(100000));
}

TEST_F(DriverCatalogue, JsonEntryWithEveryKey)
{
    const Entry* full = catalogue.Find(110001);
    // Stops the test here if the driver is missing, as each check below goes through the pointer.
    ASSERT_NE(full, nullptr);
    // The arguments are a list in the JSON text and are joined with single spaces. The executable
    // name leaves them out along with ".exe".
    EXPECT_EQ(full->GetExecutableAndArguments(), "DrvFull.exe -a --port=5");
    EXPECT_EQ(full->GetExecutableName(), "DrvFull");
    EXPECT_EQ(full->GetDriverType(), 2);
    EXPECT_EQ(full->GetDeprecationStatus(), 1);
    EXPECT_EQ(full->GetNumberOfSlots(), 3);
    EXPECT_EQ(full->GetWinsocketSwitch(), 6);
    std::vector<std::string> slots;
    EXPECT_TRUE(full->GetPossibleSlotValues(slots, 10));
    // The second value is cut to the limit of 10 given above; the shorter ones are unchanged and
    // the order of the file is kept.
    EXPECT_THAT(slots, ElementsAre("L1", "ABCDEFGHIJ", "L2"));
    EXPECT_TRUE(full->CanOutputData() && full->IsSuppressedInController());
    EXPECT_EQ(full->GetRotationSequence(), 1);
    EXPECT_EQ(full->GetRollConvention() + full->GetPitchConvention() + full->GetHeaveConvention(), 3);
    EXPECT_TRUE(full->IsWaterColumnDataSupported() && full->IsSnippetDataSupported() &&
                full->IsBeamAndTiltCmoEnabled());
    EXPECT_FALSE(full->IsStabilisationOptionEnabled());
    EXPECT_TRUE(full->IsManualSvpDisallowed());
    EXPECT_FALSE(full->HasNoUserInterface());
    EXPECT_TRUE(full->IsRawSamplesSupported() && full->IsQualityFlagAvailable() && full->IsBrightnessFlagAvailable() &&
                full->IsColinearityFlagAvailable() && full->AreAdditionalSoundingsSupported() &&
                full->IsBeamMergingSupported());
    EXPECT_EQ(full->GetHead(), 1);
    EXPECT_EQ(full->GetMaximumNumberOfBeams(), 512);
    EXPECT_TRUE(full->IsSoundVelocityCorrectionAllowed());
    EXPECT_EQ(full->GetNumberOfAvailablePorts(), 4);
    EXPECT_EQ(full->GetSidescanType(), 2);
    EXPECT_EQ(full->GetUsblType(), 2);
    EXPECT_TRUE(full->IsWindowsClockSyncAllowed());
    EXPECT_EQ(full->GetTimeTagSupportFlags(), 5);
    EXPECT_EQ(full->GetSearchGateMode(), 2);
    EXPECT_TRUE(full->HasCustomDriverSpecificSettings());
    EXPECT_EQ(full->GetDriverSpecificPresets(), "P1;P2");
    EXPECT_EQ(full->GetDeviceControl(), 2);
    EXPECT_TRUE(full->GetShowUdpLatencyInput());
    // From here on many getters return an optional. Comparing one with a plain value fails when it
    // is empty, so these checks prove both that the key was found and that its value is right.
    EXPECT_EQ(full->GetIpAddress(), "192.168.1.20");
    EXPECT_EQ(full->GetPortNumber(), 4001);
    EXPECT_EQ(full->GetBaudRate(), 38400);
    EXPECT_EQ(full->GetMaximumUpdateRate(), 12.5);
    EXPECT_EQ(full->GetEndpoint(), "opc.tcp://sensor:4840");
    EXPECT_EQ(full->GetChannelConfiguration(),
              (std::vector<ChannelConfiguration>{{1, 2, 2, 400, 0.5, 50.0, 15.0}, {0, 0, 1, 100, 1.0, 40.0, 10.0}}));
    // The numbers differ from getter to getter, so one that reads its neighbour's key is caught.
    EXPECT_EQ(full->GetSdRollOffset(), 0.1);
    EXPECT_EQ(full->GetSdPitchOffset(), 0.2);
    EXPECT_EQ(full->GetSdHeadingOffset(), 0.3);
    EXPECT_EQ(full->GetSdHeading(), 0.4);
    EXPECT_EQ(full->GetSdRollStabilisation(), 0.5);
    EXPECT_EQ(full->GetSdPitchStabilisation(), 0.6);
    EXPECT_EQ(full->GetSdHeaveCompensation(), 0.7);
    EXPECT_EQ(full->GetSdHeaveOffset(), 0.8);
    EXPECT_EQ(full->GetSdRollPitch(), 0.9);
    EXPECT_EQ(full->GetSdHeaveFixed(), 1.1);
    EXPECT_EQ(full->GetSdHeaveVariable(), 5);
    EXPECT_EQ(full->GetSdHorizontal(), 1.2);
    EXPECT_EQ(full->GetSdVertical(), 1.3);
    EXPECT_EQ(full->GetSupportedDepthUnits(), (DepthUnitSet{0, 1}));
    EXPECT_EQ(full->GetShowDraftCorrectionUi(), true);
    EXPECT_EQ(full->GetHeaveCorrected(), 2);
    // A present false differs from an absent key: an empty optional would not equal false here.
    EXPECT_EQ(full->GetSoundVelocityInData(), false);
    EXPECT_EQ(full->GetSdAngle(), 1.4);
    EXPECT_EQ(full->GetSdRange(), 1.5);
    EXPECT_EQ(full->GetSdType(), 0);
    EXPECT_EQ(full->GetRequiredAddon(), "Full Add-on");
    // The catalogue answers with the entry.
    EXPECT_EQ(catalogue.GetSdType(110001), 0);
    EXPECT_EQ(catalogue.GetRequiredAddon(110001), "Full Add-on");
    EXPECT_EQ(catalogue.GetChannelConfiguration(110001)->size(), 2u);
}

TEST_F(DriverCatalogue, EnumerationsAndPartialValues)
{
    // Malformed in the first schema document, answered by the second.
    EXPECT_EQ(catalogue.GetBaudRate(110008), 921600);
    // An enumeration value is asked of the schema documents in turn, and the first that can answer
    // decides. A malformed value in one document therefore does not hide a good one in the next.
    EXPECT_EQ(catalogue.GetUsblType(110008), 1);
    EXPECT_EQ(catalogue.GetHead(110008), 1);
    EXPECT_TRUE(catalogue.IsSerialDriver(110008));
    EXPECT_FALSE(catalogue.GetHeaveCorrected(110008).has_value());  // unknown name: absent
    // Unknown names fall back to the defaults.
    EXPECT_EQ(catalogue.GetDriverType(110009), 3);
    EXPECT_EQ(catalogue.GetWinsocketSwitch(110009), 0);
    EXPECT_EQ(catalogue.GetSdType(110009), 1);
    // One malformed channel drops the whole list; unknown depth units are left out.
    EXPECT_FALSE(catalogue.GetChannelConfiguration(110006).has_value());
    EXPECT_EQ(catalogue.GetSupportedDepthUnits(110007), (DepthUnitSet{0, 2}));
    std::vector<std::string> slots{"x"};
    // The call returns true and still leaves the list empty, so a caller must look at the list too
    // before taking its first value.
    EXPECT_TRUE(catalogue.GetPossibleSlotValues(110007, slots, 10));
    EXPECT_TRUE(slots.empty());
    EXPECT_EQ(catalogue.GetWinsocketSwitch(120001), 3);
}

// A slot id is cut to a whole number; one beyond the 32-bit range makes the
// channel malformed, and with it the whole list absent.
TEST(EntryJson, ChannelSlotIdsOutsideTheIntegerRange)
{
    // The first channel of each text is good and only the second carries the tested id, so an
    // absent list shows that one bad channel takes the good one with it.
    struct Case {
        const char* slotId;
        std::optional<std::int32_t> result;
    };
    // The range applies to the number after cutting: 2147483647.5 lies above the largest 32-bit
    // value but becomes 2147483647 and is accepted, while 2147483648 is not. The smallest value is
    // written as a subtraction because the literal 2147483648 does not fit an int.
    const Case cases[] = {{"2.9", 2},
                          {"-2.9", -2},
                          {"2147483647.5", 2147483647},
                          {"-2147483648.5", -2147483647 - 1},
                          {"2147483648", std::nullopt},
                          {"-2147483649", std::nullopt},
                          {"1e300", std::nullopt},
                          {"-1e300", std::nullopt}};
    for (const Case& c : cases) {
        const EntryJson entry =
            JsonEntry(std::string(R"({"channel_configuration": [{"beams": 2}, {"slot_id": )") + c.slotId + "}]}");
        const auto channels = entry.GetChannelConfiguration();
        // Presence is asserted first, so the access to the second channel below is not reached
        // with an empty optional.
        ASSERT_EQ(channels.has_value(), c.result.has_value()) << c.slotId;
        if (c.result) {
            EXPECT_EQ(channels->at(1).slotId, *c.result) << c.slotId;
        }
    }
}

TEST(DriverCatalogueSchemas, EmptySchemaFolderLeavesDefaults)
{
    DriverCatalogueFolders folders;
    // Done before Load, as the names in the catalogue files are turned into numbers with the
    // documents found there.
    fs::remove_all(folders.Working() + "/Drivers/Schema");
    CDriversIO catalogue;
    ASSERT_TRUE(catalogue.Load());
    EXPECT_EQ(catalogue.GetDriverType(110001), 3);
    EXPECT_EQ(catalogue.GetWinsocketSwitch(110001), 0);
    EXPECT_FALSE(catalogue.GetBaudRate(110001).has_value());
    // The key is in the file but none of its names can be resolved, which gives an empty set and
    // not an absent one. The baud rate, a single value, becomes absent in the same situation.
    EXPECT_EQ(catalogue.GetSupportedDepthUnits(110001), DepthUnitSet{});
    EXPECT_EQ(catalogue.GetSdType(110001), 1);
}

TEST_F(DriverCatalogue, StatusAndExecutables)
{
    // The status adds 1 for deprecated and 2 for unsupported, so 230004, which is both, has 3. The
    // value 4 stands apart and means that the executable is not found, whatever the entry says.
    EXPECT_EQ(catalogue.GetDriverStatus(230001), 0);
    EXPECT_EQ(catalogue.GetDriverStatus(230002), 1);
    EXPECT_EQ(catalogue.GetDriverStatus(230003), 2);
    EXPECT_EQ(catalogue.GetDriverStatus(230004), 3);
    EXPECT_EQ(catalogue.GetDriverStatus(390001), 4);  // NoName.exe is not installed
    EXPECT_EQ(catalogue.GetDriverStatus(390002), 4);  // no plain file name
    EXPECT_EQ(catalogue.GetDriverStatus(230012), 0);  // installed without ".exe"
    EXPECT_EQ(catalogue.GetDriverStatus(230011), 0);  // installed in other case
    // The file is stored as DrvPosA.exe; names are matched without regard to case, as on Windows.
    EXPECT_TRUE(CDriversIO::DriverExecutableExists("DRVPOSA.EXE"));
    EXPECT_FALSE(CDriversIO::DriverExecutableExists("../prefix/share/ZEL/Velmo/DrvPosA.exe"));
    // The star is taken literally and is not expanded to the executables that would fit.
    EXPECT_FALSE(CDriversIO::DriverExecutableExists("Drv*.exe"));
    EXPECT_FALSE(CDriversIO::DriverExecutableExists("Drivers"));  // a folder
    // Created without an extension, so the next two checks need the ".exe" dropped, the case
    // ignored and both kinds of slash accepted as the separator.
    WriteFile(folders.Working() + "/Bin/DrvSub", "");
    EXPECT_TRUE(CDriversIO::DriverExecutableExists("bin\\DrvSub.exe"));
    EXPECT_TRUE(CDriversIO::DriverExecutableExists("BIN/drvsub"));
    // A name may go down into a subfolder but must consist of plain parts. Dots as a part, empty
    // parts, a leading slash and a drive letter are all refused, even where the remaining name is
    // that of an installed file.
    for (const char* name :
         {"Bin/../DrvPosA.exe", "./DrvPosA.exe", "/DrvPosA.exe", "Bin//DrvSub", "Bin/", "C:\\DrvPosA.exe", ""})
        EXPECT_FALSE(CDriversIO::DriverExecutableExists(name)) << name;
}

TEST_F(DriverCatalogue, DriverListsExpandGenericDrivers)
{
    // Definition files by name: Eventing, OpcSensor, SerialGauge, SharedName, SocketSensor, TideUdp.
    EXPECT_EQ(catalogue.FillDriverCombo(22), (ComboList{{"Generic - Serial Gauge", 220010003},
                                                        {"Generic - Tide UDP (Network)", 220011006},
                                                        {"Admiralty Tide Table", 220101}}));
    // A generic driver is replaced in the list by one item for each fitting definition. The item's
    // number is the driver number times 1000 plus the definition's place in the name list, counted
    // from 1: SharedName is fourth, so 230010 becomes 230010004. Driver 230003 with status 2 is
    // left out, while 230004 with status 3 stays.
    EXPECT_EQ(catalogue.FillDriverCombo(23), (ComboList{{"Misc Supported", 230001},
                                                        {"Misc Deprecated", 230002},
                                                        {"Misc Deprecated Unsupported", 230004},
                                                        {"Generic - Shared (public copy) (Network)", 230010004},
                                                        {"Generic - Tide UDP (Network)", 230010006},
                                                        {"Generic - Socket Sensor", 230011005},
                                                        {"Generic - OPC Sensor (OPC UA)", 230012002},
                                                        {"Multi Decoder Misc", 230030}}));
    EXPECT_EQ(catalogue.LookupMappedText(230010006), "TideUdp.ini");
    EXPECT_EQ(catalogue.LookupMappedText(230010001), "Eventing.ini");  // mapped even when not listed
    EXPECT_EQ(catalogue.LookupMappedText(220010003), "");              // the map is rebuilt per list
    // The definition's place, 6, is combined with all three generic drivers of family 23, though
    // the list offers it under 230010 only. Numbers of family 22 are not among them because the
    // list of 23 was filled last.
    EXPECT_THAT(catalogue.FindGenericDriversOfDefinition("TideUdp.ini"), ElementsAre(230010006, 230011006, 230012006));

    // The other drivers of the family, 390001 and 390002, have status 4 and do not appear.
    EXPECT_EQ(catalogue.FillDriverCombo(39), (ComboList{{"Bundle Generic", 390000}}));
    EXPECT_TRUE(catalogue.FillDriverCombo(41).empty());
    // With an explicit list the generic driver 230012 stays a single item and is not expanded, and
    // the unsupported 230003 is kept. Numbers of another family and drivers that are not installed
    // still drop out, while the order given is preserved.
    EXPECT_EQ(
        catalogue.FillDriverComboFromList(23, {230003, 100000, 230012, 390001, 230030}),
        (ComboList{{"Misc Unsupported", 230003}, {"Generic OPC UA Client", 230012}, {"Multi Decoder Misc", 230030}}));
    EXPECT_TRUE(catalogue.FillDriverComboFromList(39, {390001}).empty());
}

TEST_F(DriverCatalogue, DefinitionsTheListsLeaveOutAreNamedOnce)
{
    const std::string input = folders.Public() + "/Drivers/Definitions/Input/";
    // The three files are written after the catalogue was loaded, so they are noticed only because
    // filling a list reads the definition folders. FixEvents.ini has no Type either, but it
    // defines events and must not be reported.
    WriteFile(input + "Garbage.ini", "\x01\xff not an ini file\n");
    WriteFile(input + "NoType.ini", "[General]\nDescription=Half\nExecutable=DrvInputSerial.exe\n");
    WriteFile(input + "FixEvents.ini", "[General]\nDescription=Fix events\n\n[EventInfo]\nNumberOfClasses=1\n"
                                       "NumberOfEvents=1\n\n[Class 1]\nId=1\nCode=FIX\n");  // events only
    catalogue.FillDriverCombo(22);
    // Taking the problems also clears them. They are sorted because the order in which the files
    // are met is not part of what is tested; the line refused while loading DRIVERS.IO comes out
    // through the same list.
    std::vector<std::string> problems = catalogue.TakeDefinitionProblems();
    std::sort(problems.begin(), problems.end());
    EXPECT_EQ(problems, (std::vector<std::string>{
                            input + "Garbage.ini: left out: its [General] section gives no Description",
                            input + "NoType.ini: left out: its [General] section gives no Type",
                            folders.Working() + "/DRIVERS.IO line 51: left out: field 0 (driver number) \"/\" is "
                                                "not a whole number"}));
    // Another family meets the same two faulty files again, yet nothing new is reported.
    catalogue.FillDriverCombo(23);
    EXPECT_TRUE(catalogue.TakeDefinitionProblems().empty()) << "each file is named once";
}

TEST_F(DriverCatalogue, EventDefinitionList)
{
    // ElementsAre checks the order as well: the XML files of both folders come first, whatever the
    // case of their extension, then the ini definition that holds events.
    EXPECT_THAT(catalogue.FillEventDefinitionCombo(),
                ElementsAre("DredgeCycle.XML", "PublicEvents.xml", "Eventing.ini"));
}

TEST_F(DriverCatalogue, DriversWithTheSameExecutable)
{
    // The driver asked about is not part of its own result, and the matches come from other
    // families, 23 and 36.
    EXPECT_THAT(catalogue.FindDriversWithSameExecutable(100030), ElementsAre(230030, 360030));
    EXPECT_TRUE(catalogue.FindDriversWithSameExecutable(100031).empty());
    EXPECT_TRUE(catalogue.FindDriversWithSameExecutable(220011).empty());  // generic I/O driver
    EXPECT_TRUE(catalogue.FindDriversWithSameExecutable(0).empty());
    EXPECT_TRUE(catalogue.FindDriversWithSameExecutable(999999).empty());
}

TEST_F(DriverCatalogue, SerialPortAndPpsChannel)
{
    // Only port, system type and driver number are set; the port of the record is what a
    // successful call hands back.
    sSysEntry record;
    record.SetPort(3);
    record.SetSystemType(18);
    struct Case {
        std::int32_t driver, maximum;
        bool result;
        std::int32_t port, channel;
    };
    // Driver 180000 yields channel 2. With a maximum of 2 or 3 it is kept, but with a maximum of 1
    // it is out of reach and becomes 0, while the call still succeeds.
    const Case cases[] = {{180000, 3, true, 3, 2},  {180000, 1, true, 3, 0},
                          {180000, 2, true, 3, 2},  {180001, 3, true, 3, 0},  // "4001" is no channel 1
                          {180002, 3, false, 0, 0}, {999999, 3, false, 0, 0}};
    for (const Case& c : cases) {
        record.SetDriverId(c.driver);
        // Starts from -5, a value the call does not give, to show that both outputs are written
        // even when it returns false.
        std::int32_t port = -5, channel = -5;
        EXPECT_EQ(catalogue.GetSerialPortAndPpsChannel(record, c.maximum, port, channel), c.result) << c.driver;
        EXPECT_EQ(port, c.port) << c.driver;
        EXPECT_EQ(channel, c.channel) << c.driver << " " << c.maximum;
    }
    // For a system of type 10 the port is still returned but there is no channel: the 7 set
    // beforehand has to be overwritten with 0.
    record.SetSystemType(10);
    record.SetDriverId(100000);
    std::int32_t port = 0, channel = 7;
    EXPECT_TRUE(catalogue.GetSerialPortAndPpsChannel(record, 3, port, channel));
    EXPECT_EQ(port, 3);
    EXPECT_EQ(channel, 0);
}

TEST(DriverCatalogueTables, PpsModesReplacementsAndGenericKinds)
{
    // These lookups are static and need no loaded catalogue, so no folders are set up. Mode 0
    // means that the driver is not in the table.
    EXPECT_EQ(CDriversIO::GetIntegratedPpsMode(180050), 1);
    EXPECT_EQ(CDriversIO::GetIntegratedPpsMode(180051), 2);
    EXPECT_EQ(CDriversIO::GetIntegratedPpsMode(180006), 0);
    EXPECT_EQ(CDriversIO::GetReplacementDriverId(180006), 180002);
    EXPECT_EQ(CDriversIO::GetReplacementDriverId(180018), 180015);
    // A driver can be its own replacement, whereas 0 in the next check says that there is none. A
    // caller has to tell the two apart.
    EXPECT_EQ(CDriversIO::GetReplacementDriverId(180060), 180060);
    EXPECT_EQ(CDriversIO::GetReplacementDriverId(180010), 0);
    // The socket executables are known and return true although their kind is -1. That is also the
    // kind set for an unknown name, so only the return value tells whether the name was
    // recognised.
    const std::pair<const char*, std::int32_t> kinds[] = {{"DrvInputSerial.exe", 0},   {"DrvInputUDP.exe", 1},
                                                          {"DrvInputSocket.exe", -1},  {"DrvOutputSerial.exe", 0},
                                                          {"DrvOutputSocket.exe", -1}, {"DrvInputOpcUAClient.exe", 3}};
    for (const auto& [name, expected] : kinds) {
        std::int32_t kind = 99;
        EXPECT_TRUE(CDriversIO::GetGenericIoKind(name, kind));
        EXPECT_EQ(kind, expected) << name;
    }
    std::int32_t kind = 99;
    // The name is compared with its exact case, unlike the search for installed executables.
    EXPECT_FALSE(CDriversIO::GetGenericIoKind("drvinputudp.exe", kind));
    EXPECT_EQ(kind, -1);
}

// --- Readers and failures -----------------------------------------------------------

TEST(DriverCatalogueReaders, FileNamesAndComments)
{
    DriverCatalogueFolders folders(false);
    const std::string dir = folders.Working();
    // Comment lines, empty lines and lines of spaces, tabs or a lone carriage return give neither
    // a driver nor an error.
    WriteFile(dir + "/only/DRIVERS.IO", "// comment\n//\n\n   \n \t \r\n");
    EXPECT_TRUE(FileReaderLegacy().Read(dir + "/only/DRIVERS.IO").empty());
    // The text starts with a UTF-8 byte order mark that must not spoil the first number. The
    // literal is split because the '5' after "\xBF" would otherwise be read as a further
    // hexadecimal digit of the escape.
    WriteFile(dir + "/one/drivers.io", "\xEF\xBB\xBF"
                                       "5,Five,f.exe\n/\n");
    // Kept in a variable because the refused lines are asked from the reader after Read; lines are
    // counted from 1.
    FileReaderLegacy legacy;
    const auto entries = legacy.Read(dir + "/one/drivers.io");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->GetId(), 5);
    // A line of "/" is no comment and no driver number: left out by name.
    EXPECT_EQ(legacy.Refusals(), std::vector<std::string>{dir + "/one/drivers.io line 2: left out: field 0 "
                                                                "(driver number) \"/\" is not a whole number"});
    // Each reader accepts only files with its own name. A file of another name, or one that does
    // not exist, gives an empty result and no exception, so both readers can be tried on one path.
    EXPECT_TRUE(FileReaderJSON().Read(dir + "/one/drivers.io").empty());
    EXPECT_TRUE(FileReaderLegacy().Read(DriverCatalogueFolders::BadData("wrong-name.io")).empty());
    EXPECT_TRUE(FileReaderLegacy().Read(DriverCatalogueFolders::BadData("syntax/drivers.io.json")).empty());
    EXPECT_TRUE(FileReaderLegacy().Read(dir + "/missing/DRIVERS.IO").empty());
    EXPECT_TRUE(FileReaderJSON().Read(DriverCatalogueFolders::BadData("no-drivers/drivers.io.json")).empty());
}

// A line whose driver number, slot count or driver type is no whole number in its range
// gives no driver; the others of the file are read.
TEST(DriverCatalogueReaders, LegacyLinesWithBadNumbersAreLeftOutByName)
{
    struct Case {
        const char* line;
        const char* why;  // empty: a driver
    } cases[] = {
        {"100001,Gyro,g.exe,0,1,0", ""},
        {"100001,Gyro,g.exe,0,,", ""},
        {"100001,Gyro,g.exe,0,1,2", ""},
        {"abc,Gyro,g.exe,0,1,0", "field 0 (driver number) \"abc\" is not a whole number"},
        {"10000x,Gyro,g.exe,0,1,0", "field 0 (driver number) \"10000x\" is not a whole number"},
        {"-5,Gyro,g.exe,0,1,0", "field 0 (driver number) \"-5\" is outside 0 to 2147483647"},
        {"99999999999,Gyro,g.exe", "field 0 (driver number) \"99999999999\" is outside 0 to 2147483647"},
        {"100001,Gyro,g.exe,0,two,0", "field 4 (number of slots) \"two\" is not a whole number"},
        {"100001,Gyro,g.exe,0,1,3", "field 5 (driver type) \"3\" is outside 0 to 2"},
        {"100001,Gyro,g.exe,0,1,-1", "field 5 (driver type) \"-1\" is outside 0 to 2"},
        {"100001,Gyro,g.exe,0,1,1.5", "field 5 (driver type) \"1.5\" is not a whole number"},
    };
    // The folders stay empty, so the only lines read are those written in the loop.
    DriverCatalogueFolders folders(false);
    const std::string path = folders.Working() + "/lines/DRIVERS.IO";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The check can be made on the line alone, without a file. The reader then puts path and
        // line number in front of the same text, as seen below.
        EXPECT_EQ(EntryLegacy::Refusal(c.line), c.why);
        // A good driver comes first, so a refused second line leaves 1 entry and an accepted one
        // gives 2. This shows that the rest of the file survives a bad line.
        WriteFile(path, std::string("1,One,one.exe\n") + c.line + "\n");
        FileReaderLegacy reader;
        const auto entries = reader.Read(path);
        // `*c.why` is the first character of the text, which is zero for an empty reason and so
        // counts as "no refusal".
        ASSERT_EQ(entries.size(), *c.why ? 1u : 2u);
        EXPECT_EQ(entries[0]->GetId(), 1);
        if (*c.why) {
            EXPECT_EQ(reader.Refusals(), std::vector<std::string>{path + " line 2: left out: " + c.why});
        } else {
            EXPECT_TRUE(reader.Refusals().empty());
        }
    }
}

TEST(DriverCatalogueReaders, DamagedJsonFilesAreRefusedWithTheirName)
{
    // Empty folders keep schema documents out of play, so a failure can only come from the file
    // named.
    DriverCatalogueFolders folders(false);
    for (const char* name :
         {"syntax", "wrong-kind", "wrong-kind-later", "not-object", "drivers-not-array", "driver-not-object"}) {
        const std::string path = DriverCatalogueFolders::BadData(name) + "/drivers.io.json";
        try {
            FileReaderJSON().Read(path);
            // Records the failure and goes on with the next name, where FAIL() would end the test
            // at the first one.
            ADD_FAILURE() << name;
        } catch (const CatalogueError& e) {
            EXPECT_EQ(e.Path(), path);
            EXPECT_THAT(e.what(), HasSubstr(path));
        }
    }
}

TEST(DriverCatalogueReaders, LoadReportsEveryFailedFileAndKeepsTheRest)
{
    {
        // With no catalogue file at all a load fails and reports a single error. The block ends
        // the life of these folders before the next ones are made, so the environment is put back
        // in the right order.
        DriverCatalogueFolders folders(false);
        CDriversIO catalogue;
        EXPECT_FALSE(catalogue.Load());
        EXPECT_EQ(catalogue.Count(), 0u);
        EXPECT_EQ(catalogue.Errors().size(), 1u);
    }
    DriverCatalogueFolders folders;
    // The copied catalogue already has a file of this name, and without the overwrite option the
    // copy would throw.
    fs::copy_file(DriverCatalogueFolders::BadData("wrong-kind/drivers.io.json"),
                  folders.Public() + "/Drivers/drivers.io.json", fs::copy_options::overwrite_existing);
    CDriversIO catalogue;
    EXPECT_FALSE(catalogue.Load());
    ASSERT_EQ(catalogue.Errors().size(), 1u);
    EXPECT_THAT(catalogue.Errors()[0], HasSubstr("Drivers/drivers.io.json"));
    EXPECT_THAT(catalogue.Errors()[0], HasSubstr("driver 2"));
    // A driver from the working folder is still there, so the damaged public file costs only its
    // own entries.
    EXPECT_EQ(catalogue.GetDescription(100000), "Surface Positioning A");

    // A schema document with a syntax error fails every JSON catalogue, naming the schema.
    fs::copy_file(DriverCatalogueFolders::BadData("schema-syntax/Drivers/Schema/broken.json"),
                  folders.Working() + "/Drivers/Schema/30-broken.json");
    EXPECT_FALSE(catalogue.Load());
    ASSERT_EQ(catalogue.Errors().size(), 2u);
    EXPECT_THAT(catalogue.Errors()[1], HasSubstr("30-broken.json"));
    // The JSON driver is gone while 100000 remains, since legacy files need no schema document.
    EXPECT_EQ(catalogue.Find(110001), nullptr);
    EXPECT_NE(catalogue.Find(100000), nullptr);
}

// --- The enumerations of the program and the schema documents -------------------------

namespace {

// Checks that each name the program knows gets the program's number from the first schema that can
// resolve it. With `complete` set, it also compares the counts in the first schema: as all names
// were found, an equal count leaves no room for an extra one. That part needs at least one schema
// in the list.
void ExpectSchemasMatchEnums(const Zel::Json::SchemaList& schemas, bool complete)
{
    for (const auto& enumeration : Enums::kEnumerations) {
        for (const auto& [name, value] : enumeration.names) {
            std::optional<std::int32_t> resolved;
            for (const auto& schema : schemas)
                if ((resolved = schema->Resolve(std::string(enumeration.path), std::string(name))))
                    break;
            EXPECT_EQ(resolved, value) << enumeration.path << " " << name;
        }
        if (!complete)
            continue;
        // The shipped schema lists nothing beyond the program's names.
        const auto& enumerationNode =
            Zel::Json::FindSchemaNode(schemas.at(0)->Document(), std::string(enumeration.path));
        EXPECT_EQ(enumerationNode["enum"].size(), enumeration.names.size()) << enumeration.path;
    }
}

}  // namespace

TEST(DriverEnumerations, TestSchemasAgreeWithTheProgram)
{
    DriverCatalogueFolders folders;
    const auto schemas = FileReaderJSON::LoadSchemas();
    ASSERT_EQ(schemas.size(), 2u);
    EXPECT_EQ(schemas[0]->Title(), "Driver catalogue");
    EXPECT_EQ(schemas[1]->Title(), "unknown");
    // Not complete, because the names may be spread over the two documents and the first alone
    // need not list them all.
    ExpectSchemasMatchEnums(schemas, false);
}

TEST(DriverEnumerations, ShippedCatalogueAgreesWithTheProgram)
{
    DriverCatalogueFolders folders(false);
    fs::copy(std::string(TAMSORA_SOURCE_DIR) + "/systems/drivers/catalogue", folders.Working(),
             fs::copy_options::recursive);
    const auto schemas = FileReaderJSON::LoadSchemas();
    // There must be exactly one document, since the complete comparison looks at the first one
    // only.
    ASSERT_EQ(schemas.size(), 1u);
    ExpectSchemasMatchEnums(schemas, true);

    CDriversIO catalogue;
    ASSERT_TRUE(catalogue.Load()) << ::testing::PrintToString(catalogue.Errors());
    for (std::int32_t family : {10, 15, 18, 20, 22, 23, 36})
        EXPECT_FALSE(catalogue.FillDriverCombo(family).empty()) << family;
    // Status 0 asks for more than a readable entry: the executable must be found too, and the
    // driver must be neither deprecated nor unsupported.
    for (const auto& [number, entry] : catalogue.Entries())
        EXPECT_EQ(catalogue.GetDriverStatus(number), 0) << number;
}

// The shipped generic definitions: each is offered under every family its
// "Type" names, on the family's generic serial input with the usual rate of
// its sensor, and every item reads with a known kind for one of those families.
TEST(DriverEnumerations, ShippedGenericDefinitionsAreOfferedWithTheirSerialDefaults)
{
    DriverCatalogueFolders folders(false);
    fs::copy(std::string(TAMSORA_SOURCE_DIR) + "/systems/drivers/catalogue", folders.Working(),
             fs::copy_options::recursive);
    CDriversIO catalogue;
    ASSERT_TRUE(catalogue.Load()) << ::testing::PrintToString(catalogue.Errors());

    // The base driver is the family times 10000 plus 10, for example 12 and 120010. A definition
    // that names two families appears in two rows.
    struct Offered {
        std::int32_t family;
        const char* text;
        std::int32_t baseDriver;
        std::int32_t baudRate;
    };
    const Offered offered[] = {
        {12, "Generic - NMEA 0183 GGA Position", 120010, 9600},
        {11, "Generic - NMEA 0183 GGA Position", 110010, 9600},
        {5, "Generic - NMEA 0183 HDT Heading", 50010, 4800},
        {37, "Generic - NMEA 0183 HDT Heading", 370010, 4800},
        {3, "Generic - TSS1 Pitch Roll Heave", 30010, 9600},
        {1, "Generic - NMEA 0183 DBT Depth Below Transducer", 10010, 4800},
        {1, "Generic - NMEA 0183 DPT Depth", 10010, 4800},
    };
    for (const Offered& o : offered) {
        const ComboList combo = catalogue.FillDriverCombo(o.family);
        const auto it = std::find_if(combo.begin(), combo.end(), [&](const ComboItem& c) { return c.text == o.text; });
        ASSERT_NE(it, combo.end()) << o.family << " " << o.text;
        // Dividing by 1000 takes off the definition's place in the list, so the check holds when
        // files are added and the places shift.
        EXPECT_EQ(it->data / 1000, o.baseDriver) << o.text;
        EXPECT_TRUE(catalogue.IsSerialDriver(o.baseDriver)) << o.baseDriver;
        EXPECT_EQ(catalogue.GetBaudRate(o.baseDriver), o.baudRate) << o.baseDriver;
    }

    std::vector<std::string> files;
    CZELIniFile::ListDefinitionFiles(files);
    ASSERT_EQ(files.size(), 6u);
    for (const std::string& path : files) {
        const CZELIniFile file(path, false);
        std::int32_t revision = 0;
        std::string version, description, name, type, executable, slots, endpoint;
        file.ReadGeneral(revision, version, description, name, type, executable, slots, endpoint);
        EXPECT_EQ(revision, 3) << path;
        EXPECT_FALSE(description.empty()) << path;
        std::int32_t classes = 0, events = 0;
        file.ReadEventInfo(classes, events);
        // Asked before the executable and the families, which are expected of input definitions
        // only.
        if (classes > 0)
            continue;  // an event definition, no input driver
        EXPECT_EQ(executable, "DrvInputSerial.exe") << path;
        std::vector<std::int32_t> families;
        // Cuts the type at its commas. For "12,11" the first round takes 12 and moves to index 3;
        // there no further comma is found, so the end of the text is used and 11 is taken. An
        // empty part makes std::stoi throw, which fails the test.
        for (std::size_t at = 0; at <= type.size();) {
            const std::size_t comma = std::min(type.find(',', at), type.size());
            families.push_back(std::stoi(type.substr(at, comma - at)));
            at = comma + 1;
        }
        // Without this check a definition with no items would pass, as the loop below would not
        // run.
        ASSERT_GT(file.GetNumberOfItems(), 0) << path;
        // Items are numbered from 1, so the last number is included.
        for (std::int32_t n = 1; n <= file.GetNumberOfItems(); ++n) {
            const auto item = file.ReadItem(n);
            ASSERT_NE(item, nullptr) << path << " item " << n;
            EXPECT_FALSE(CGenericItem::KindName(item->kind).empty()) << path << " item " << n;
            // An item names its own system, which must be one of the families under which its file
            // is offered.
            EXPECT_NE(std::find(families.begin(), families.end(), item->systemId), families.end())
                << path << " item " << n;
            EXPECT_GT(item->position, 0) << path << " item " << n;
        }
    }
}
