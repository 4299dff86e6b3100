/*
 * Checks the driver configuration layer from the bottom up: raw profile text, then definition
 * files read through CZELIniFile, then the in-memory item and event lists. The file tests write
 * exact bytes into a temporary or catalogue folder, call the reader or writer, and compare the
 * returned values or the bytes left on disk. The list tests build items and events directly and
 * follow how numbers, slots and links change together. Because profile contents are cached between
 * calls, tests that rewrite one path behind the profile functions call Forget before they read it
 * again.
 */
#include "systems/drivers/GenericEvent.h"
#include "systems/drivers/GenericItem.h"
#include "systems/drivers/ProfileFile.h"
#include "systems/drivers/ZelIniFile.h"
#include "systems/drivers/tests/DriverCatalogueFolders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

using ::testing::ElementsAre;
using Zel::TestSupport::DriverCatalogueFolders;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps \r\n as two bytes, so the expectations can tell line endings apart. A file
// that cannot be opened gives an empty string, the same as an empty file.
std::string ReadAll(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The temporary stream is closed at the end of the statement, so the text is in the file before
// the next call reads it. An existing file is truncated first, and a failed write is not reported.
void WriteAll(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

}  // namespace

// --- Profile files -------------------------------------------------------------------

TEST(ProfileFile, ReadsWithTheProfileRules)
{
    Zel::TestSupport::TempFolder dir;
    const std::string path = dir / "a.ini";
    WriteAll(path, "orphan=1\r\n"
                   " [ Main ] \r\n"
                   "  Key = \" quoted \" \r\n"
                   "key=second is ignored\r\n"
                   "Single='x'\r\n"
                   "Odd=\"x'\r\n"
                   "Empty=\r\n"
                   "NoEquals\r\n"
                   "[main]\r\n"
                   "Other=in the second section of that name\r\n"
                   "[Next]\r\n"
                   "Long=" +
                       std::string(300, 'v') + "\r\n");
    using Zel::Profile::GetString;
    // Blanks around the section name, key and value are trimmed before the quotes come off, so the
    // blanks inside the quotes survive. Of the two Key lines the first one counts.
    EXPECT_EQ(GetString(path, "MAIN", "KEY", "d"), " quoted ");
    EXPECT_EQ(GetString(path, "Main", "Single", "d"), "x");
    // Quotes are removed only as a matching pair; a value that opens with one kind and ends with
    // the other keeps both.
    EXPECT_EQ(GetString(path, "Main", "Odd", "d"), "\"x'");
    // A key with nothing after the equals sign is present and gives an empty string, while a line
    // without an equals sign is no key and gives the default.
    EXPECT_EQ(GetString(path, "Main", "Empty", "d"), "");
    EXPECT_EQ(GetString(path, "Main", "NoEquals", "d"), "d");
    // Only the first section of a name is searched. Other stands in the second [main], so it is
    // not found, and HasKey agrees below.
    EXPECT_EQ(GetString(path, "Main", "Other", "d"), "d");
    // A key above the first section header cannot be reached, not even with an empty section name.
    EXPECT_EQ(GetString(path, "", "orphan", "d"), "d");
    // Values are cut to 259 bytes: 300 letters go in and 259 come out.
    EXPECT_EQ(GetString(path, "Next", "Long", "d"), std::string(259, 'v'));
    EXPECT_EQ(GetString(dir / "missing.ini", "Main", "Key", "d"), "d");
    EXPECT_TRUE(Zel::Profile::HasKey(path, "main", "empty"));
    EXPECT_FALSE(Zel::Profile::HasKey(path, "main", "other"));

    // Legacy code page text becomes UTF-8; a cut never splits a UTF-8 character.
    WriteAll(dir / "b.ini", "[S]\nName=Caf\xE9\nLong=" + std::string(258, 'a') + "\xC3\xA9\n");
    // The lone byte E9 is not valid UTF-8, so the text is taken as the legacy code page and the
    // character comes back as the two bytes C3 A9.
    EXPECT_EQ(GetString(dir / "b.ini", "S", "Name", ""), "Caf\xC3\xA9");
    // The value is 258 + 2 = 260 bytes, so a plain cut at 259 would leave half of the last
    // character. The whole character goes and 258 letters remain.
    WriteAll(dir / "c.ini", "[S]\nLong=" + std::string(258, 'a') + "\xC3\xA9\n");
    EXPECT_EQ(GetString(dir / "c.ini", "S", "Long", ""), std::string(258, 'a'));
}

TEST(ProfileFile, WritesInPlaceAndKeepsOtherLines)
{
    Zel::TestSupport::TempFolder dir;
    const std::string path = dir / "w.ini";
    WriteAll(path, "; comment\r\n[One]\r\nA=1\r\nB=2\r\n\r\n[Two]\r\nC=3\r\n");
    using Zel::Profile::WriteString;
    // A replaced key takes the caller's spelling: the line A=1 becomes a=10, at the same place.
    EXPECT_TRUE(WriteString(path, "one", "a", "10"));
    // A new key goes after the last key of its section and before the blank line that separates it
    // from the next one.
    EXPECT_TRUE(WriteString(path, "One", "New", "x"));
    EXPECT_TRUE(WriteString(path, "Three", "D", "4"));
    // A null value deletes the key but leaves its section header, which is why an empty [Two]
    // stays in the expected text.
    EXPECT_TRUE(WriteString(path, "Two", "C", nullptr));
    // A null key deletes a whole section. Deleting one that does not exist still counts as success
    // and changes nothing.
    EXPECT_TRUE(WriteString(path, "Missing", nullptr, nullptr));
    EXPECT_EQ(ReadAll(path), "; comment\r\n[One]\r\na=10\r\nB=2\r\nNew=x\r\n\r\n[Two]\r\n\r\n[Three]\r\nD=4\r\n");
    EXPECT_EQ(Zel::Profile::GetString(path, "One", "A", ""), "10");  // the cache follows our writes
    // Deleting the section takes its header, its keys and the blank line after it; the comment
    // above the header stays.
    EXPECT_TRUE(WriteString(path, "One", nullptr, nullptr));
    EXPECT_EQ(ReadAll(path), "; comment\r\n[Two]\r\n\r\n[Three]\r\nD=4\r\n");
    // A call with no section, key or value is accepted and reports success.
    EXPECT_TRUE(WriteString(path, nullptr, nullptr, nullptr));

    // A new file is created; a file in the legacy code page stays in it.
    EXPECT_TRUE(WriteString(dir / "new.ini", "S", "K", "V"));
    // A file made from nothing gets \r\n line ends.
    EXPECT_EQ(ReadAll(dir / "new.ini"), "[S]\r\nK=V\r\n");
    WriteAll(dir / "legacy.ini", "[S]\nName=Caf\xE9\n");
    EXPECT_TRUE(WriteString(dir / "legacy.ini", "S", "Other", "\xC3\xA9t\xC3\xA9"));
    // An existing file keeps its own form: the \n line ends stay, and the UTF-8 value is converted
    // to the legacy bytes. Writing UTF-8 here would leave two encodings in one file.
    EXPECT_EQ(ReadAll(dir / "legacy.ini"), "[S]\nName=Caf\xE9\nOther=\xE9t\xE9\n");
    // Missing parent folders are not created, so the write reports failure.
    EXPECT_FALSE(WriteString(dir / "no/such/folder.ini", "S", "K", "V"));
}

// A profile that exists but cannot be read is never replaced by a write, nor read as empty
// by mistake for a new file: it is left as it is.
TEST(ProfileFile, AFileThatCannotBeReadIsNotRewritten)
{
    Zel::TestSupport::TempFolder dir;
    const std::string big = dir / "big.ini";
    WriteAll(big, "[S]\r\nK=1\r\n");
    // Growing the file to 16 MiB plus one byte (16777217 bytes) keeps the valid text at its front,
    // so a refusal must come from the size and not from the contents.
    std::filesystem::resize_file(big, (std::uintmax_t{16} << 20) + 1);
    // A folder that bears the profile's name exists but has no text to read, which is the second
    // way a read can fail.
    const std::string folder = dir / "folder.ini";
    std::filesystem::create_directory(folder);
    for (const std::string& path : {big, folder}) {
        // The default is returned although K=1 stands at the start of the big file: a refused file
        // is not read in part.
        EXPECT_EQ(Zel::Profile::GetString(path, "S", "K", "none"), "none") << path;
        EXPECT_FALSE(Zel::Profile::WriteString(path, "S", "K", "2")) << path;
        EXPECT_FALSE(Zel::Profile::WriteStrings(path, "S", {{"K", "2"}})) << path;
    }
    EXPECT_EQ(std::filesystem::file_size(big), (std::uintmax_t{16} << 20) + 1);
    // The first ten bytes are exactly the text written above, so this and the size check show that
    // the refused writes touched nothing.
    EXPECT_EQ(ReadAll(big).substr(0, 10), "[S]\r\nK=1\r\n");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

// One rewrite per section gives the file that a write per key gives.
TEST(ProfileFile, WriteStringsMatchesOneWriteAfterAnother)
{
    using Entries = std::vector<std::pair<std::string, std::string>>;
    // Each case gives a starting text and a batch of entries. The optional text keeps a file that
    // does not exist apart from one that is empty.
    struct Case {
        const char* name;
        std::optional<std::string> before;  // none: no file
        std::string section;
        Entries entries;
    };
    // The batch must apply its entries in order, also when names repeat. In the first case New=x
    // is added and then replaced by NEW=y, so one line remains, with the later spelling and value.
    const std::vector<Case> cases = {
        {"keys replaced and added",
         "[Other]\r\nA=0\r\n[S]\r\nA=1\r\nb=2\r\n; note\r\n\r\n[T]\r\nC=3\r\n",
         "s",
         {{"B", "20"}, {"New", "x"}, {"a", "10"}, {"NEW", "y"}, {"Last", ""}}},
        {"section without keys", "[S]\n; only a comment\n[T]\nX=1\n", "S", {{"K", "1"}, {"L", "2"}}},
        {"first of two sections", "[S]\nA=1\n[s]\nA=2\n", "S", {{"A", "3"}, {"B", "4"}}},
        {"missing section after text", "[T]\nX=1", "S", {{"K", "1"}, {"K", "2"}, {"L", "3"}}},
        {"missing section after a blank line", "[T]\nX=1\n\n", "S", {{"K", "1"}}},
        {"empty file", "", "S", {{"K", "1"}}},
        {"no file", std::nullopt, "S", {{"K", "1"}, {"L", "2"}}},
        {"legacy file", "[S]\nName=Caf\xE9\n", "S", {{"Other", "\xC3\xA9t\xC3\xA9"}, {"More", "x"}}},
        {"nothing to write", "[S]\nA=1\n", "S", {}},
    };
    Zel::TestSupport::TempFolder dir;
    for (const Case& c : cases) {
        const std::string one = dir / "one.ini";
        const std::string batch = dir / "batch.ini";
        // Both files go before each case, since the paths are reused and the case without a file
        // must not find the one of the case before it.
        fs::remove(one);
        fs::remove(batch);
        if (c.before) {
            WriteAll(one, *c.before);
            WriteAll(batch, *c.before);
        }
        // Writing key by key makes the reference file; the batch is then compared with it byte for
        // byte. With no entries this loop does nothing, so the batch must succeed and leave its
        // file unchanged.
        for (const auto& [key, value] : c.entries)
            ASSERT_TRUE(Zel::Profile::WriteString(one, c.section.c_str(), key.c_str(), value.c_str())) << c.name;
        ASSERT_TRUE(Zel::Profile::WriteStrings(batch, c.section, c.entries)) << c.name;
        EXPECT_EQ(ReadAll(batch), ReadAll(one)) << c.name;
    }
    EXPECT_FALSE(Zel::Profile::WriteStrings(dir / "no/such/folder.ini", "S", {{"K", "V"}}));
}

// Looks up names in a profile with more than 20000 sections, where the rules on case and on the
// first section of a name must hold as they do in a small one.
TEST(ProfileFile, SectionEntriesAndLookUpsAmongManySections)
{
    Zel::TestSupport::TempFolder dir;
    const std::string path = dir / "s.ini";
    std::string text = "[Main]\r\n B = 2 \r\nA='quoted'\r\nb=second of its name\r\n; c=comment\r\nNoEquals\r\n";
    for (int n = 0; n < 20000; ++n)
        text += "[Filler " + std::to_string(n) + "]\r\nKey=" + std::to_string(n) + "\r\n";
    text += "[LAST]\r\nKey=first\r\n[last]\r\nKey=second\r\n";
    WriteAll(path, text);
    using Entries = std::vector<std::pair<std::string, std::string>>;
    // GetSection returns the pairs in file order with blanks and quotes removed. The second b and
    // the line without an equals sign are left out, but a line that starts with a semicolon and
    // has an equals sign is returned as a key.
    EXPECT_EQ(Zel::Profile::GetSection(path, "main"), (Entries{{"B", "2"}, {"A", "quoted"}, {"; c", "comment"}}));
    EXPECT_TRUE(Zel::Profile::GetSection(path, "Missing").empty());
    EXPECT_TRUE(Zel::Profile::GetSection(dir / "missing.ini", "Main").empty());
    // [LAST] and [last] are the same name, so the value comes from the one that stands first in
    // the file.
    EXPECT_EQ(Zel::Profile::GetString(path, "Last", "KEY", "d"), "first");
    EXPECT_EQ(Zel::Profile::GetString(path, "filler 19999", "key", "d"), "19999");
    // The filler sections run from 0 to 19999, so 20000 is the first number with no section and
    // gives the default.
    EXPECT_EQ(Zel::Profile::GetString(path, "Filler 20000", "Key", "d"), "d");

    WriteAll(dir / "legacy.ini", "[S]\nCaf\xE9=Th\xE9\n");
    // Keys are converted from the legacy code page as well as values.
    EXPECT_EQ(Zel::Profile::GetSection(dir / "legacy.ini", "S"), (Entries{{"Caf\xC3\xA9", "Th\xC3\xA9"}}));
}

// --- Definition files -------------------------------------------------------------------

TEST(DefinitionFile, SearchOrderAndUnsafeNames)
{
    DriverCatalogueFolders folders;
    // A catalogue name is looked for in the public definitions folder before the working one, so a
    // user's copy hides the delivered file.
    EXPECT_EQ(CZELIniFile("SharedName.ini", true).GetPath(),
              folders.Public() + "/Drivers/Definitions/Input/SharedName.ini");
    // The name is matched without regard to case, and the path carries the spelling found on disk.
    EXPECT_EQ(CZELIniFile("tideudp.INI", true).GetPath(), folders.Working() + "/Drivers/Definitions/Input/TideUdp.ini");
    // The working folder's "Ini Files" is also searched, for definitions that are not in the Input
    // folders.
    EXPECT_EQ(CZELIniFile("SerialGauge.ini", true).GetPath(), folders.Working() + "/Ini Files/SerialGauge.ini");
    // A name found nowhere still gets a path, in the public folder, which is where a new
    // definition would be written.
    EXPECT_EQ(CZELIniFile("Absent.ini", true).GetPath(), folders.Public() + "/Drivers/Definitions/Input/Absent.ini");
    // A catalogue name must be a plain file name. Empty names, dots, separators of either kind,
    // drive colons and wildcards give an empty path, so a name cannot lead out of the catalogue
    // folders.
    for (const char* name : {"", "..", "../DRIVERS.IO", "/etc/passwd", "a\\b.ini", "C:x.ini", "*.ini"})
        EXPECT_EQ(CZELIniFile(name, true).GetPath(), "") << name;
    // With false as second argument the text is taken as a path as it stands, without the search
    // or the name rules.
    EXPECT_EQ(CZELIniFile("/any/path.ini", false).GetPath(), "/any/path.ini");

    std::vector<std::string> files;
    CZELIniFile::ListDefinitionFiles(files);
    std::vector<std::string> names;
    for (const auto& file : files)
        names.push_back(fs::path(file).filename());
    // The list is sorted by file name and gives a name once, with the path that the search order
    // would choose; SharedName.ini at index 3 is the public one.
    EXPECT_THAT(names, ElementsAre("Eventing.ini", "OpcSensor.ini", "SerialGauge.ini", "SharedName.ini",
                                   "SocketSensor.ini", "TideUdp.ini"));
    EXPECT_EQ(files[3], folders.Public() + "/Drivers/Definitions/Input/SharedName.ini");
}

TEST(DefinitionFile, ReadsSectionsWithDefaults)
{
    DriverCatalogueFolders folders;
    const CZELIniFile gauge("SerialGauge.ini", true);
    std::int32_t revision = 0;
    std::string version, description, name, type, executable, slots, endpoint;
    gauge.ReadGeneral(revision, version, description, name, type, executable, slots, endpoint);
    EXPECT_EQ(revision, 3);
    EXPECT_EQ(version, "2.0");
    EXPECT_EQ(description, "Serial Gauge");
    // The 259-byte limit on profile values shows through here too, so a longer name in a
    // definition arrives cut.
    EXPECT_EQ(name, std::string(259, 'V'));
    EXPECT_EQ(type, "22");
    EXPECT_EQ(executable, "DrvInputSerial.exe");
    EXPECT_EQ(slots, "0");
    EXPECT_EQ(endpoint, "");

    std::string start;
    std::int32_t termination, separation, minFlag, maxFlag, minLength, maxLength, items;
    gauge.ReadString(start, termination, separation, minFlag, maxFlag, minLength, maxLength, items);
    EXPECT_EQ(start, "$GAUGE");
    EXPECT_EQ(termination, 10);
    EXPECT_EQ(separation, 0);
    EXPECT_EQ(items, 4);

    std::int32_t enable, method, startAt, stopAt, position, length, encoding;
    gauge.ReadChecksum(enable, method, startAt, stopAt, position, length, encoding);
    EXPECT_EQ(enable, 1);
    EXPECT_EQ(method, kChecksumNmea);  // "nmea"
    EXPECT_EQ(stopAt, -3);
    EXPECT_EQ(encoding, kChecksumHexadecimal);  // "decimal" is not "Decimal"
    std::int32_t gps2utc, systemDate;
    gauge.ReadTimeTag(gps2utc, systemDate);
    EXPECT_EQ(gps2utc, 1);
    EXPECT_EQ(systemDate, 1);

    // The names are matched with regard to case, and any other text falls back to code 1: NONE and
    // crc32 both give 1, while CRC32 gives 4.
    for (const auto& [text, code] : std::vector<std::pair<std::string, std::int32_t>>{
             {"NONE", 1}, {"NMEA", 1}, {"Modulo", 2}, {"CRC16", 3}, {"CRC32", 4}, {"crc32", 1}})
        EXPECT_EQ(CZELIniFile::ChecksumMethodFromName(text), code) << text;
    // The reverse direction also has a fallback: a code without a name of its own gives NMEA for a
    // method and Hexadecimal for an encoding, never an empty string.
    EXPECT_EQ(CZELIniFile::ChecksumMethodName(0), "NMEA");
    EXPECT_EQ(CZELIniFile::ChecksumEncodingName(2), "Decimal");
    EXPECT_EQ(CZELIniFile::ChecksumEncodingName(5), "Hexadecimal");

    // Items: lower-case kind names are unknown; missing keys take their defaults.
    const auto lower = gauge.ReadItem(1);
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(lower->kind, -1);
    EXPECT_EQ(lower->obsName, "");
    // A missing Factor reads as 0.0, whereas an item made by the constructor starts with 1.0. The
    // two sets of defaults must not be mixed up.
    EXPECT_EQ(lower->factor, 0.0);
    EXPECT_EQ(lower->slotNumber, -1);
    EXPECT_EQ(lower->encoding, -1);
    EXPECT_EQ(lower->mask, 0);
    // The file announces four items, yet numbers 2 and 4 give none. Code that walks 1 to the item
    // count must therefore expect null in between.
    EXPECT_EQ(gauge.ReadItem(2), nullptr);  // no SystemId
    EXPECT_EQ(gauge.ReadItem(4), nullptr);  // SystemId 0
    EXPECT_EQ(gauge.ReadItem(9), nullptr);
    const auto date = gauge.ReadItem(3);
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->kind, 1);
    EXPECT_EQ(date->obsName, "System Date");
    EXPECT_EQ(date->GetEncodingName(), "BINARY");
    EXPECT_EQ(date->GetMaskName(), "DD/MM/YYYY");
    EXPECT_EQ(date->minValue, -2.5);
    EXPECT_EQ(date->maxValue, 1000.0);
    // The item's number is that of its section, not its place among the items that could be read.
    EXPECT_EQ(date->number, 3);

    const CZELIniFile tide("TideUdp.ini", true);
    EXPECT_EQ(tide.GetNumberOfItems(), 2);
    EXPECT_EQ(tide.ReadItem(1)->obsName, "Tide");
    EXPECT_EQ(tide.ReadItem(1)->factor, 0.01);
    EXPECT_EQ(tide.ReadItem(2)->mask, 11);
}

// An item whose number value is not written whole gives no item, and says which and where.
TEST(DefinitionFile, ItemsWithBadNumbersAreRefusedByKey)
{
    Zel::TestSupport::TempFolder dir;
    // Pairs the lines of one [Item 1] section with the refusal they must cause. Blanks around a
    // number and an empty value are accepted, but trailing letters, a decimal comma, nan and
    // values beyond the range of the type are not.
    struct Case {
        const char* lines;
        const char* refused;  // empty: read
    } cases[] = {
        {"SystemId=22\nPosition=3\nFactor=0.01\nSlotNumber=2\n", ""},
        {"SystemId=22\nPosition= 3 \nMinimumValue=-1e3\n", ""},
        {"SystemId=22\nPosition=\n", ""},
        {"SystemId=22x\n", "[Item 1] SystemId: \"22x\" is not a whole number"},
        {"SystemId=22\nPosition=abc\n", "[Item 1] Position: \"abc\" is not a whole number"},
        {"SystemId=22\nLength=2.5\n", "[Item 1] Length: \"2.5\" is not a whole number"},
        {"SystemId=22\nFactor=0,01\n", "[Item 1] Factor: \"0,01\" is not a number"},
        {"SystemId=22\nMaximumValue=1e400\n", "[Item 1] MaximumValue: \"1e400\" is not a number"},
        {"SystemId=22\nMinimumValue=nan\n", "[Item 1] MinimumValue: \"nan\" is not a number"},
        {"SystemId=22\nSlotNumber=99999999999\n", "[Item 1] SlotNumber: \"99999999999\" is not a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        const std::string file = dir / "items.ini";
        WriteAll(file, std::string("[String]\nNumberOfItems=1\n\n[Item 1]\n") + c.lines);
        // WriteAll bypasses the profile functions, so without this the next read could still be
        // served from the text of the case before.
        Zel::Profile::Forget(file);
        std::string why;
        const auto item = CZELIniFile(file, false).ReadItem(1, &why);
        if (*c.refused == '\0') {
            EXPECT_NE(item, nullptr);
            EXPECT_TRUE(why.empty()) << why;
        } else {
            EXPECT_EQ(item, nullptr);
            // The reason starts with the path of the file, followed by the section, the key and
            // the text that was refused.
            EXPECT_EQ(why, file + " " + c.refused);
        }
    }
}

// The revision is the absolute value of the leading number, and text without one gives 0. Since
// 2147483648 does not fit in 32 bits, -2147483648 gives 2147483647.
TEST(DefinitionFile, RevisionValues)
{
    Zel::TestSupport::TempFolder dir;
    for (const auto& [text, revision] : std::vector<std::pair<std::string, std::int32_t>>{
             {"-3", 3}, {"3", 3}, {"abc", 0}, {"", 0}, {" 7x", 7}, {"-2147483648", 2147483647}}) {
        WriteAll(dir / "r.ini", "[General]\nRevision=" + text + "\n");
        Zel::Profile::Forget(dir / "r.ini");
        EXPECT_EQ(CZELIniFile(dir / "r.ini", false).GetRevision(), revision) << text;
    }
}

TEST(DefinitionFile, ReadsEventsAndCapsHostileCounts)
{
    DriverCatalogueFolders folders;
    CGenericEventClassList classes;
    CGenericEventList events;
    // This class is put in beforehand to show that a read from a definition without a file returns
    // 0 and also empties the lists it was given.
    classes.Add(std::make_unique<CGenericEventClass>());
    EXPECT_EQ(CZELIniFile().ReadEvents(classes, events), 0);
    EXPECT_EQ(classes.GetCount(), 0u);

    EXPECT_EQ(CZELIniFile("Eventing.ini", true).ReadEvents(classes, events), 1);
    ASSERT_EQ(classes.GetCount(), 2u);
    EXPECT_EQ(classes.At(0)->sequential, 1);
    EXPECT_EQ(classes.At(0)->icon, "cycle.ico");
    EXPECT_EQ(classes.At(1)->code, "MISC");
    ASSERT_EQ(events.GetCount(), 4u);
    EXPECT_THAT(events.At(0)->linkedIds, ElementsAre(4));
    EXPECT_EQ(events.At(0)->GetTypeText(), "S,LN");
    EXPECT_EQ(events.At(1)->GetTypeText(), "None");
    EXPECT_EQ(events.At(2)->GetTypeText(), "C,S,E,LN,W,H,LC");
    EXPECT_EQ(events.At(2)->action, 2);
    // The running count of additions matches the four events just read.
    EXPECT_EQ(events.AddedCount(), 4);

    const std::string hostile = folders.Public() + "/Drivers/Definitions/Input/Hostile.ini";
    // The counts come from the file and are limited before the lists are filled: two thousand
    // million classes stop at the maximum and a negative count gives no events.
    WriteAll(hostile, "[EventInfo]\nNumberOfClasses=2000000000\nNumberOfEvents=-5\n");
    EXPECT_EQ(CZELIniFile(hostile, false).ReadEvents(classes, events), 1);
    // The earlier two classes are replaced, not added to. The file has no class sections at all,
    // so the entries hold default values.
    EXPECT_EQ(classes.GetCount(), static_cast<std::size_t>(kMaximumDefinitionCount));
    EXPECT_EQ(events.GetCount(), 0u);
}

// Each class and event section is read in one look-up: names still match without regard to
// case, the first key of a name counts, and a missing section or key gives the defaults.
TEST(DefinitionFile, ClassAndEventValuesFollowTheProfileRules)
{
    Zel::TestSupport::TempFolder dir;
    const std::string path = dir / "values.ini";
    WriteAll(path, "[EventInfo]\nNumberOfClasses=2\nNumberOfEvents=2\n"
                   "[class 1]\nID=7\ncode=  \"A B\"  \nCode=ignored\nSEQUENTIAL=5\n"
                   "[Event 1]\nid=3\nCLASS=7\nEventcode=E1\nType=x\nNumberOfLinkedEvents=1\nlinkedID 1=4\n");
    CGenericEventClassList classes;
    CGenericEventList events;
    ASSERT_EQ(CZELIniFile(path, false).ReadEvents(classes, events), 1);
    ASSERT_EQ(classes.GetCount(), 2u);
    EXPECT_EQ(classes.At(0)->id, 7);
    EXPECT_EQ(classes.At(0)->code, "A B");
    // Sequential is stored as a flag: the 5 in the file becomes 1.
    EXPECT_EQ(classes.At(0)->sequential, 1);
    // [Class 2] does not exist, but the announced count decides the length of the list, so an
    // entry with id 0 and empty texts takes its place.
    EXPECT_EQ(classes.At(1)->id, 0);
    EXPECT_EQ(classes.At(1)->code, "");
    ASSERT_EQ(events.GetCount(), 2u);
    EXPECT_EQ(events.At(0)->id, 3);
    EXPECT_EQ(events.At(0)->classId, 7);
    EXPECT_EQ(events.At(0)->eventCode, "E1");
    // Text that is not a number gives type 0 here, and the event is kept; items are stricter and
    // refuse such values.
    EXPECT_EQ(events.At(0)->type, 0);
    EXPECT_THAT(events.At(0)->linkedIds, ElementsAre(4));
    EXPECT_EQ(events.At(1)->id, 0);
    EXPECT_TRUE(events.At(1)->linkedIds.empty());
}

// The item count can be read through GetNumberOfItems and through ReadString, and both must apply
// the same limits, or callers would loop over different ranges.
TEST(DefinitionFile, NumberOfItemsIsCapped)
{
    Zel::TestSupport::TempFolder dir;
    for (const auto& [text, count] : std::vector<std::pair<std::string, std::int32_t>>{
             {"12", 12}, {"-5", 0}, {"10000", kMaximumDefinitionCount}, {"2000000000", kMaximumDefinitionCount}}) {
        const std::string path = dir / (text + ".ini");
        WriteAll(path, "[String]\nNumberOfItems=" + text + "\n");
        const CZELIniFile file(path, false);
        EXPECT_EQ(file.GetNumberOfItems(), count) << text;
        std::string start;
        // Items starts at -1, a value that no case expects, so a call that leaves it untouched is
        // noticed.
        std::int32_t termination, separation, minFlag, maxFlag, minLength, maxLength, items = -1;
        file.ReadString(start, termination, separation, minFlag, maxFlag, minLength, maxLength, items);
        EXPECT_EQ(items, count) << text;
    }
}

// The links of an event are "LinkedId 1" to "LinkedId <count>", taken in the
// order of their numbers whatever the order of the lines.
TEST(DefinitionFile, LinkedEventsByNumber)
{
    Zel::TestSupport::TempFolder dir;
    const std::string path = dir / "links.ini";
    WriteAll(path,
             "[EventInfo]\nNumberOfEvents=2\n"
             "[Event 1]\nNumberOfLinkedEvents=4\n"
             "LinkedId 3=7\n"
             "linkedid 1=5\n"
             "LinkedId 1=6\n"   // the second key of a name
             "LinkedId 01=9\n"  // no name the numbers give
             "LinkedId +2=9\n"
             "LinkedId 2x=9\n"
             "LinkedId 2=0\n"  // no event
             "LinkedId 4=5\n"  // a link once only
             "LinkedId 5=8\n"  // beyond the count
             "[Event 2]\nNumberOfLinkedEvents=2\nLinkedId 2=1\n");
    CGenericEventClassList classes;
    CGenericEventList events;
    ASSERT_EQ(CZELIniFile(path, false).ReadEvents(classes, events), 1);
    ASSERT_EQ(events.GetCount(), 2u);
    // Number 1 gives 5 from its first line, 2 gives 0 and is dropped, 3 gives 7, and 4 repeats 5
    // and is dropped. Number 5 lies beyond the count of 4, so 5 and 7 remain.
    EXPECT_THAT(events.At(0)->linkedIds, ElementsAre(5, 7));
    // Number 1 has no line here; a gap is skipped and does not end the reading.
    EXPECT_THAT(events.At(1)->linkedIds, ElementsAre(1));

    // Sections that each claim the largest count: one pass per section, not a
    // look-up per number.
    std::string hostile = "[EventInfo]\nNumberOfEvents=2000\n";
    // Each of the 2000 sections claims 10000 links but holds one line, so a look-up per number
    // would mean 20 million of them.
    for (int n = 1; n <= 2000; ++n)
        hostile +=
            "[Event " + std::to_string(n) + "]\nNumberOfLinkedEvents=10000\nLinkedId 10000=" + std::to_string(n) + "\n";
    WriteAll(path, hostile);
    // The same path was read a moment ago, so its cached text has to go first.
    Zel::Profile::Forget(path);
    ASSERT_EQ(CZELIniFile(path, false).ReadEvents(classes, events), 1);
    ASSERT_EQ(events.GetCount(), 2000u);
    EXPECT_THAT(events.At(1999)->linkedIds, ElementsAre(2000));
}

TEST(DefinitionFile, WritesGoToACopyInThePublicFolder)
{
    DriverCatalogueFolders folders;
    const std::string original = folders.Working() + "/Drivers/Definitions/Input/TideUdp.ini";
    const std::string before = ReadAll(original);
    CZELIniFile file("TideUdp.ini", true);
    EXPECT_EQ(file.GetPath(), original);
    // The first write copies the delivered definition to the public folder and moves the object to
    // that copy, so later reads and writes through the same object use it.
    file.WriteGeneral("2.0", "Tide UDP edited", "n", "22", "DrvInputUDP.exe", "1", "");
    const std::string copy = folders.Public() + "/Drivers/Definitions/Input/TideUdp.ini";
    EXPECT_EQ(file.GetPath(), copy);
    EXPECT_EQ(ReadAll(original), before);
    // A new object finds the copy as well, because the public folder comes first in the search
    // order.
    EXPECT_EQ(CZELIniFile("TideUdp.ini", true).GetPath(), copy);
    std::int32_t revision = 0;
    std::string version, description, name, type, executable, slots, endpoint;
    CZELIniFile(copy, false).ReadGeneral(revision, version, description, name, type, executable, slots, endpoint);
    EXPECT_EQ(description, "Tide UDP edited");
    EXPECT_EQ(version, "2.0");
    EXPECT_EQ(CZELIniFile(copy, false).ReadItem(1)->obsName, "Tide");  // the rest is kept

    // Items, classes and events round-trip.
    CGenericItem item(22, 10);
    // The number chooses the section, so this item is written as [Item 7].
    item.number = 7;
    item.minValue = -1.25;
    item.slotNumber = 2;
    item.node = "Bow";
    file.WriteItem(item);
    EXPECT_THAT(ReadAll(copy), ::testing::HasSubstr("[Item 7]\r\nSystemId=22\r\nField=Value\r\nEncoding=ASCII\r\n"
                                                    "Mask=\r\nPosition=1\r\nLength=0\r\nFactor=1.000000\r\n"));
    const auto back = file.ReadItem(7);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->minValue, -1.25);
    // A number with more digits than a value holds is written in exponent form.
    item.maxValue = -1e300;
    item.factor = 1.5e-7;
    file.WriteItem(item);
    EXPECT_EQ(file.ReadItem(7)->maxValue, -1e300);
    EXPECT_EQ(file.ReadItem(7)->factor, 0.0);  // six decimals
    // This object was read before the second write and is a separate copy, so it still shows what
    // the first write stored.
    EXPECT_EQ(back->slotNumber, 2);
    EXPECT_EQ(back->obsName, "Value");
    EXPECT_EQ(back->node, "Bow");

    CGenericEventClass eventClass;
    eventClass.id = 1;
    eventClass.sequential = 1;
    eventClass.name = "Cycle";
    CGenericEvent event;
    event.id = 1;
    event.classId = 1;
    event.type = 6;
    // The links are neither in rising order nor to events in the file. Reading must return them as
    // written, since checking them is left to the event list.
    event.linkedIds = {3, 2};
    // The counts have to be written along with the sections, because ReadEvents takes from them
    // how many classes and events to read.
    file.WriteEventInfo(1, 1);
    file.WriteClass(eventClass);
    file.WriteEvent(event);
    CGenericEventClassList classes;
    CGenericEventList events;
    file.ReadEvents(classes, events);
    ASSERT_EQ(events.GetCount(), 1u);
    EXPECT_THAT(events.At(0)->linkedIds, ElementsAre(3, 2));
    EXPECT_EQ(classes.At(0)->name, "Cycle");

    // Reset deletes the public copy and leaves the delivered file, so the edits are given up.
    file.Reset();
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_TRUE(fs::exists(original));
}

// --- Items ------------------------------------------------------------------------------

TEST(GenericItems, CodeSets)
{
    // Names are matched with regard to case. An unknown kind or encoding name gives -1, and an
    // unknown code gives an empty name.
    EXPECT_EQ(CGenericItem::KindFromName("System Date"), 1);
    EXPECT_EQ(CGenericItem::KindFromName("value"), -1);
    EXPECT_EQ(CGenericItem::KindName(70), "Magnetic Field [nanoTesla]");
    EXPECT_EQ(CGenericItem::KindName(-1), "");
    EXPECT_EQ(CGenericItem::EncodingFromName("Sine of Angle"), 4);
    EXPECT_EQ(CGenericItem::EncodingFromName("ascii"), -1);
    EXPECT_EQ(CGenericItem::EncodingName(9), "");
    EXPECT_EQ(CGenericItem::MaskFromName("MMMMM.nxm"), 99);
    EXPECT_EQ(CGenericItem::MaskFromName("NONE"), 0);
    // Mask 0 has no name of its own, which is why an item without a mask is written as an empty
    // Mask value.
    EXPECT_EQ(CGenericItem::MaskName(0), "");
    EXPECT_EQ(CGenericItem::MaskName(53), "YYYY-DD-MM");
    // A new item takes its name from its kind and starts with factor 1, position 1 and no slot
    // (-1).
    const CGenericItem item(22, 12);
    EXPECT_EQ(item.obsName, "Tide Value");
    EXPECT_EQ(item.factor, 1.0);
    EXPECT_EQ(item.position, 1);
    EXPECT_EQ(item.slotNumber, -1);
    EXPECT_EQ(item.Clone()->obsName, "Tide Value");
    for (int type : {10, 22, 23, 24, 30, 36, 42})
        EXPECT_TRUE(IsObservationTypeEditable(type)) << type;
    for (int type : {0, 11, 20, 37, 43})
        EXPECT_FALSE(IsObservationTypeEditable(type)) << type;
}

TEST(GenericItems, NumberingAndSlots)
{
    CGenericItemList list;
    auto* a = list.AddNew(22, 10);
    auto* b = list.AddNew(22, 10);
    auto* c = list.AddNew(22, 10);
    a->position = 7;
    b->position = 3;
    c->position = 5;
    // Slots are ranks by position, starting at 0: positions 7, 3 and 5 give slots 2, 0 and 1. The
    // order of the list does not matter.
    list.AssignSlots(10);
    EXPECT_EQ(a->slotNumber, 2);
    EXPECT_EQ(b->slotNumber, 0);
    EXPECT_EQ(c->slotNumber, 1);

    auto extra = std::make_unique<CGenericItem>(22, 15);
    // Add keeps a number that is already set and raises the highest number to it, so 4 to 8 stay
    // unused.
    extra->number = 9;
    list.Add(std::move(extra));
    EXPECT_EQ(list.HighestNumber(), 9);
    // FindPosition gives the index from zero, not the item number.
    EXPECT_EQ(list.FindPosition(9), 3);
    EXPECT_TRUE(list.Contains(2));
    list.RemoveAll();
    EXPECT_EQ(list.GetCount(), 0u);
    // Emptying the list does not restart the numbering: the highest number was 9, so the next item
    // gets 10 and no earlier number is used again.
    EXPECT_EQ(list.AddNew(22, 10)->number, 10);
    list.AddNew(22, 10);
    EXPECT_TRUE(list.Remove(10));
    EXPECT_FALSE(list.Remove(10));
    // Renumber counts from 1 in list order and also sets the highest number back; the remaining
    // item goes from 11 to 1.
    list.Renumber();
    EXPECT_EQ(list.At(0)->number, 1);
    EXPECT_EQ(list.HighestNumber(), 1);
}

TEST(GenericItems, LinksAndSlotSync)
{
    CGenericItemList list;
    auto* quality = list.AddNew(22, 15);
    auto* first = list.AddNew(22, 10);
    auto* second = list.AddNew(22, 10);
    auto* third = list.AddNew(22, 10);
    // Items pair up only within one system and slot, so all four are put in slot 0 to make them
    // candidates.
    for (auto* item : {quality, first, second, third})
        item->slotNumber = 0;
    // The quality item stands first in the list but is passed over as a taker. First then takes
    // quality, and second takes third.
    list.AutoLink();
    // The quality item is never first; the first value links the quality item, the third stays alone.
    EXPECT_TRUE(list.IsLinkedTo(first, quality));
    EXPECT_TRUE(list.IsLinkedTo(second, third));
    // A link belongs to both items, so removing it through one end frees the other too.
    list.Unlink(second);
    EXPECT_FALSE(list.IsLinked(third));
    list.AutoLink();
    EXPECT_TRUE(list.IsLinkedTo(second, third));

    first->slotNumber = 4;
    // The slot passes from the first item of a pair to the second, so quality follows first to
    // slot 4.
    list.SyncLinkedSlots();
    EXPECT_EQ(quality->slotNumber, 4);
    list.Link(first, third);  // first keeps its pair
    EXPECT_TRUE(list.IsLinkedTo(first, quality));
    // Removing an item also removes its link; otherwise the list would keep a pair that points to
    // a deleted item.
    EXPECT_TRUE(list.Remove(quality->number));
    EXPECT_FALSE(list.IsLinked(first));
    EXPECT_EQ(list.FindLink(first).first, nullptr);
    EXPECT_EQ(list.Links().size(), 1u);
}

// Each item in list order takes the first free item of its system and slot;
// quality items are taken, never take; links made before stay.
TEST(GenericItems, AutoLinkPairsInListOrder)
{
    CGenericItemList list;
    auto add = [&list](std::int32_t systemId, std::int32_t kind, std::int32_t slot) {
        CGenericItem* item = list.AddNew(systemId, kind);
        item->slotNumber = slot;
        return item;
    };
    // For system 22 and slot 1, a takes quality and d takes e. The two items of system 23 pair
    // with each other, and c and alone find no partner in their slots.
    auto* quality = add(22, 15, 1);
    auto* kept = add(22, 10, 1);
    auto* a = add(22, 10, 1);
    auto* b = add(23, 10, 1);
    auto* c = add(22, 10, 2);
    auto* d = add(22, 10, 1);
    auto* e = add(22, 10, 1);
    auto* f = add(23, 10, 1);
    auto* alone = add(22, 10, 3);
    auto* partner = add(22, 12, 9);
    // A link made by hand may join different slots, here 1 and 9, and AutoLink leaves it in place.
    list.Link(kept, partner);
    list.AutoLink();
    EXPECT_TRUE(list.IsLinkedTo(kept, partner));
    EXPECT_TRUE(list.IsLinkedTo(a, quality));
    EXPECT_TRUE(list.IsLinkedTo(b, f));
    EXPECT_TRUE(list.IsLinkedTo(d, e));
    EXPECT_FALSE(list.IsLinked(c));
    EXPECT_FALSE(list.IsLinked(alone));
    EXPECT_EQ(list.Links().size(), 4u);

    // Slots follow the positions within a kind; the slots of a number held
    // more than once all go to its first item, the last one staying.
    CGenericItemList slots;
    // The three items share number 1. Slots 0, 1 and 2 for positions 3, 4 and 5 are all given to
    // the first item with that number, so it ends with 2 and the others keep -1.
    for (std::int32_t position : {5, 3, 4}) {
        auto item = std::make_unique<CGenericItem>(22, 10);
        item->number = 1;
        item->position = position;
        slots.Add(std::move(item));
    }
    slots.AssignSlots(10);
    EXPECT_EQ(slots.At(0)->slotNumber, 2);
    EXPECT_EQ(slots.At(1)->slotNumber, -1);
    EXPECT_EQ(slots.At(2)->slotNumber, -1);
}

// --- Events -----------------------------------------------------------------------------

namespace {

// The list owns the event; the returned pointer only gives access to it and is valid while the
// event stays in the list. The id is set beforehand so that tests can build lists whose ids are
// out of order.
CGenericEvent* AddEvent(CGenericEventList& list, std::int32_t id, std::vector<std::int32_t> links,
                        std::int32_t classId = 1, std::int32_t type = 0)
{
    auto event = std::make_unique<CGenericEvent>();
    event->id = id;
    event->classId = classId;
    event->type = type;
    event->linkedIds = std::move(links);
    return list.Add(std::move(event));
}

}  // namespace

TEST(GenericEvents, TypesAndLinks)
{
    CGenericEvent event;
    // The type is a sum of flags, so 5 shows as two names.
    event.type = 5;
    EXPECT_EQ(event.GetTypeText(), "C,E");
    struct Case {
        std::int32_t type;
        bool rule;
    };
    // A type can fail the rule although it has flags set: 8 passes, but 12, which is 8 + 4, does
    // not.
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{8, true}, Case{12, false}, Case{16, true}, Case{32, true},
                          Case{64, true}, Case{6, false}})
        EXPECT_EQ(
            [&] {
                CGenericEvent e;
                e.type = c.type;
                return e.MatchesTypeRule();
            }(),
            c.rule)
            << c.type;
    event.AddLink(3);
    event.AddLink(3);
    event.AddLink(4);
    EXPECT_THAT(event.linkedIds, ElementsAre(3, 4));
    event.RemoveLink(3);
    EXPECT_FALSE(event.LinksTo(3));
    event.Reset();
    // Reset gives id -1, unlike an event read from an empty section, which has id 0.
    EXPECT_EQ(event.id, -1);
    EXPECT_TRUE(event.linkedIds.empty());
}

TEST(GenericEvents, DeleteAndRenumberCarryLinks)
{
    CGenericEventList list;
    AddEvent(list, 1, {});
    AddEvent(list, 2, {3});
    AddEvent(list, 3, {2});
    // The remaining events move up from 2 and 3 to 1 and 2, and the links change with them, so the
    // two still point to each other.
    EXPECT_TRUE(list.Delete(1));
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.At(0)->id, 1);
    EXPECT_THAT(list.At(0)->linkedIds, ElementsAre(2));
    EXPECT_THAT(list.At(1)->linkedIds, ElementsAre(1));
    EXPECT_FALSE(list.Delete(9));

    // Ids out of order: every link follows its event, none is rewired to another.
    CGenericEventList shuffled;
    AddEvent(shuffled, 3, {1});
    AddEvent(shuffled, 1, {3, 2});
    AddEvent(shuffled, 2, {1, 7});
    // New ids follow the list order: 3 becomes 1, 1 becomes 2 and 2 becomes 3. The links 3 and 2
    // of the middle event thus become 1 and 3, and the link to 7 is dropped because no event has
    // that id.
    shuffled.Renumber();
    EXPECT_THAT(shuffled.At(0)->linkedIds, ElementsAre(2));
    EXPECT_THAT(shuffled.At(1)->linkedIds, ElementsAre(1, 3));
    EXPECT_THAT(shuffled.At(2)->linkedIds, ElementsAre(2));

    // A one-way link gets its link back.
    CGenericEventList oneWay;
    AddEvent(oneWay, 1, {});
    AddEvent(oneWay, 2, {});
    AddEvent(oneWay, 3, {2});
    oneWay.Renumber();
    EXPECT_THAT(oneWay.At(1)->linkedIds, ElementsAre(3));
    EXPECT_THAT(oneWay.At(2)->linkedIds, ElementsAre(2));
    EXPECT_TRUE(oneWay.At(0)->linkedIds.empty());
}

TEST(GenericEvents, MovesSwapIdsAndLinks)
{
    CGenericEventList list;
    AddEvent(list, 1, {2});
    AddEvent(list, 2, {1});
    AddEvent(list, 3, {1});
    AddEvent(list, 4, {1, 2});
    // The moves take an id, not an index. The first event cannot go up, the last cannot go down,
    // and an unknown id is refused.
    EXPECT_FALSE(list.MoveUp(1));
    EXPECT_FALSE(list.MoveDown(4));
    EXPECT_FALSE(list.MoveUp(9));
    EXPECT_TRUE(list.MoveUp(2));
    // The event first holding id 2 now stands first with id 1 and still links the other one.
    EXPECT_THAT(list.At(0)->linkedIds, ElementsAre(2));
    EXPECT_THAT(list.At(1)->linkedIds, ElementsAre(1));
    // The third event linked id 1, and that event now has id 2, so the link follows it. A move
    // adds no link back, unlike Renumber.
    EXPECT_THAT(list.At(2)->linkedIds, ElementsAre(2));
    EXPECT_THAT(list.At(3)->linkedIds, ElementsAre(1, 2));
    EXPECT_EQ(list.At(0)->id, 1);
    EXPECT_TRUE(list.MoveDown(3));
    // The ids always rise with the position: the event moved down takes id 4 and its neighbour
    // takes 3.
    EXPECT_EQ(list.At(3)->id, 4);
    EXPECT_THAT(list.At(2)->linkedIds, ElementsAre(1, 2));
}

// Of classes that share an id the last counts; events of no class keep their number.
TEST(GenericEvents, SequencingWithSharedClassIds)
{
    CGenericEventClassList classes;
    for (const auto& [id, sequential] :
         std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 0}, {1, 1}, {2, 1}, {2, 0}}) {
        auto eventClass = std::make_unique<CGenericEventClass>();
        eventClass->id = id;
        eventClass->sequential = sequential;
        classes.Add(std::move(eventClass));
    }
    // With the last definition counting, class 1 is sequential and class 2 is not. The events of
    // class 1 are numbered 1 and 2, b is set back to 0, and d keeps 9 because class 7 does not
    // exist.
    CGenericEventList list;
    auto* a = AddEvent(list, 1, {}, 1);
    auto* b = AddEvent(list, 2, {}, 2);
    auto* c = AddEvent(list, 3, {}, 1);
    auto* d = AddEvent(list, 4, {}, 7);
    b->sequenceNr = 4;
    d->sequenceNr = 9;
    list.ApplyClassSequencing(classes);
    EXPECT_EQ(a->sequenceNr, 1);
    EXPECT_EQ(b->sequenceNr, 0);
    EXPECT_EQ(c->sequenceNr, 2);
    EXPECT_EQ(d->sequenceNr, 9);
}

TEST(GenericEvents, SequencingValidationAndLinkUpkeep)
{
    CGenericEventClassList classes;
    auto cycle = std::make_unique<CGenericEventClass>();
    cycle->id = 1;
    cycle->sequential = 1;
    classes.Add(std::move(cycle));
    auto other = std::make_unique<CGenericEventClass>();
    other->id = 2;
    classes.Add(std::move(other));

    CGenericEventList list;
    auto* a = AddEvent(list, 1, {}, 1, CGenericEvent::kTypeS);
    auto* b = AddEvent(list, 2, {}, 2, 0);
    auto* c = AddEvent(list, 3, {}, 1, 0);
    b->sequenceNr = 5;
    list.ApplyClassSequencing(classes);
    EXPECT_EQ(a->sequenceNr, 1);
    EXPECT_EQ(b->sequenceNr, 0);
    EXPECT_EQ(c->sequenceNr, 2);
    EXPECT_EQ(list.NextInSequence(1, 1), c);
    // The sequence is a ring: after the last number of the class comes its first event again.
    // Number 0 and a class without events have no successor.
    EXPECT_EQ(list.NextInSequence(1, 2), a);
    EXPECT_EQ(list.NextInSequence(1, 0), nullptr);
    EXPECT_EQ(list.NextInSequence(3, 1), nullptr);

    std::int32_t bad = 0;
    // Event 1 has type S and no links, so the check fails and returns its id. Events of type 0 may
    // stand without links, as the later successful check shows.
    EXPECT_FALSE(list.ValidateLinks(bad));
    EXPECT_EQ(bad, 1);
    a->linkedIds = {3, 9};
    b->linkedIds = {1};
    // The links of the given event decide. Event 3, which it names, gets a link back, and event 2,
    // which it does not name, loses its link to it.
    list.MakeLinksMutual(*a);
    EXPECT_THAT(c->linkedIds, ElementsAre(1));
    EXPECT_TRUE(b->linkedIds.empty());
    EXPECT_TRUE(list.ValidateLinks(bad));
    // Pruning removes links to ids that are not in the list, here 9.
    list.PruneLinks();
    EXPECT_THAT(a->linkedIds, ElementsAre(3));
    EXPECT_FALSE(list.HasAction());
    c->action = 1;
    EXPECT_TRUE(list.HasAction());

    CGenericEventList copy;
    copy.Copy(list);
    EXPECT_EQ(copy.GetCount(), 3u);
    EXPECT_EQ(copy.AddedCount(), 3);
    // Copy makes new event objects, so changing one list does not touch the other.
    EXPECT_NE(copy.At(0), list.At(0));
    EXPECT_EQ(copy.FindPosition(3), 2);
    CGenericEventClassList classCopy;
    classCopy.Copy(classes);
    EXPECT_TRUE(classCopy.Remove(2));
    EXPECT_FALSE(classCopy.Remove(2));
    // AddedCount counts additions and does not go down on removal: it stays 2 with one class left.
    EXPECT_EQ(classCopy.AddedCount(), 2);
    EXPECT_TRUE(classCopy.Contains(1));
}
