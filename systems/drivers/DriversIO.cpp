/*
 * Builds a table of drivers by number from the catalogue files and answers questions about them.
 * Load must run first: it passes each catalogue file through the readers and collects the entries
 * in one map, which the look-ups and combo fills then use. The combo fills check the working
 * folder, so that a driver without its program is not offered. FillDriverCombo also numbers the
 * definition files of the generic drivers in m_genericMap, and LookupMappedText and
 * FindGenericDriversOfDefinition answer from the latest fill. Most remaining methods fetch a
 * single property of an entry by driver number.
 */
#include "systems/drivers/DriversIO.h"
#include "systems/drivers/DriversIOReaders.h"

#include "systems/drivers/ZelIniFile.h"

#include "database/codesets/TypeCodes.h"
#include "database/records/ItemRecord.h"
#include "foundation/settings/FileUtils.h"
#include "foundation/settings/ProductFolders.h"
#include "foundation/text/StringFunctions.h"
#include "foundation/text/TextFormats.h"

#include <algorithm>
#include <charconv>
#include <dirent.h>
#include <limits>
#include <map>
#include <set>
#include <sys/stat.h>

using DriversIO::Entry;

namespace {

constexpr std::int32_t kWorkingFolderKind = 1;

// The entries of the working folder and its sub-folders, by lower-case
// name; each folder is listed once for a run of look-ups.
class InstalledFiles {
public:
    InstalledFiles() { GetDataFolder(kWorkingFolderKind, m_root, false, false); }

    // `executable` names a file relative to the working folder ("/" or "\"
    // between folders); it may not leave the folder. The last part may also
    // be found without its ".exe" ending.
    bool HasExecutable(const std::string& executable) const
    {
        // Without a working folder nothing is found. Wildcards and colons are refused, as is a NUL
        // character, which would end the path early in the system calls.
        if (m_root.empty() || executable.empty() || executable.find_first_of("*?:") != std::string::npos ||
            executable.find('\0') != std::string::npos)
            return false;
        std::vector<std::string> parts;
        std::size_t start = 0;
        // Splits at both kinds of separator: "a\b/Drv.exe" gives "a", "b" and "Drv.exe". A leading
        // or doubled separator gives an empty part, which no listing contains, so the look-up
        // fails.
        for (;;) {
            const auto separator = executable.find_first_of("/\\", start);
            parts.push_back(
                executable.substr(start, separator == std::string::npos ? std::string::npos : separator - start));
            if (separator == std::string::npos)
                break;
            start = separator + 1;
        }
        std::string folder = m_root;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            // Each part is checked before it is looked up or joined to the path, since the path
            // must stay below the working folder.
            if (!IsPlainFileName(parts[i]))
                return false;
            const Listing& listing = List(folder);
            const std::string name = ToLowerCopy(parts[i]);
            if (i + 1 < parts.size()) {
                const auto it = listing.find(name);
                if (it == listing.end() || !it->second.isFolder)
                    return false;
                // The path takes the name as the disk spells it: the look-up ignored case, but
                // opening the folder may not.
                folder += "/" + it->second.name;
                continue;
            }
            const auto it = listing.find(name);
            if (it != listing.end() && !it->second.isFolder)
                return true;
            // The length test keeps a bare ".exe" from being looked up as an empty name. "Drv.exe"
            // is thus also satisfied by a file called "Drv", but not by a folder of that name.
            if (name.size() > 4 && name.ends_with(".exe")) {
                const auto bare = listing.find(name.substr(0, name.size() - 4));
                return bare != listing.end() && !bare->second.isFolder;
            }
        }
        return false;
    }

private:
    // The listing's key is in lower case, so the spelling on disk is kept here for building paths.
    struct Found {
        std::string name;
        bool isFolder = false;
    };
    using Listing = std::map<std::string, Found>;

    // Reads a folder at the first request and answers from memory afterwards. The returned
    // reference stays valid while other folders are added, because a std::map does not move its
    // elements.
    const Listing& List(const std::string& folder) const
    {
        const auto cached = m_listings.find(folder);
        if (cached != m_listings.end())
            return cached->second;
        // The listing is stored before the folder is opened, so a folder that cannot be read
        // counts as empty and is not tried again.
        Listing& listing = m_listings[folder];
        DIR* dir = ::opendir(folder.c_str());
        if (!dir)
            return listing;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            bool isFolder = entry->d_type == DT_DIR;
            // Some file systems do not report the type, and for a link the type says nothing about
            // its target. stat follows the link and settles both cases.
            if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
                struct stat st {};
                isFolder = ::stat((folder + "/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
            }
            // When two names differ only in case, emplace keeps the one that was read first.
            listing.emplace(ToLowerCopy(name), Found{name, isFolder});
        }
        ::closedir(dir);
        return listing;
    }

    std::string m_root;
    // Mutable because const look-ups fill it. It lives as long as the object, so files added to a
    // folder after its listing go unnoticed; use a new object to see them.
    mutable std::map<std::string, Listing> m_listings;
};

// The executable file of a command line: the text up to and including the
// first ".exe", or the whole text.
std::string ExecutableFile(const std::string& commandLine)
{
    // Adding 4 keeps the ending and drops the arguments: "DrvInputSerial.exe 2" gives
    // "DrvInputSerial.exe".
    const auto exe = commandLine.find(".exe");
    return exe == std::string::npos ? commandLine : commandLine.substr(0, exe + 4);
}

// Used to compare command lines without regard to blanks at their ends; blanks between arguments
// still count.
std::string TrimSpace(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

CDriversIO::CDriversIO() = default;
CDriversIO::~CDriversIO() = default;

// Pointers obtained from Find must not be used after this. The numbers given out for generic
// drivers are forgotten too, while the readers are kept for the next load.
void CDriversIO::Clear()
{
    m_entries.clear();
    m_genericMap.clear();
    m_errors.clear();
}

// Passes the path to the readers in turn. The first exception ends the work on this file: its
// message is kept in m_errors, and entries already taken over from an earlier reader remain.
bool CDriversIO::LoadFile(const std::string& path)
{
    for (const auto& reader : m_readers) {
        DriversIO::EntryList entries;
        try {
            entries = reader->Read(path);
        } catch (const std::exception& e) {
            m_errors.push_back(e.what());
            return false;
        }
        for (auto& entry : entries) {
            const std::int32_t id = entry->GetId();
            // The first entry stored under a number stays, and a later one with the same number is
            // dropped. The number is read beforehand because the entry is moved from in this call.
            m_entries.try_emplace(id, std::move(entry));
        }
        // Lines left out are named where the drivers are chosen, each once.
        for (const std::string& refused : reader->Refusals())
            if (std::find(m_definitionProblems.begin(), m_definitionProblems.end(), refused) ==
                m_definitionProblems.end())
                m_definitionProblems.push_back(refused);
    }
    return true;
}

bool CDriversIO::Load()
{
    Clear();
    // The readers are created once and reused by later loads.
    if (m_readers.empty()) {
        m_readers.push_back(std::make_unique<DriversIO::FileReaderLegacy>());
        m_readers.push_back(std::make_unique<DriversIO::FileReaderJSON>());
    }
    std::vector<std::string> files;
    CollectDataFiles(files, kDriverCatalogues, false);
    if (files.empty()) {
        m_errors.push_back("No driver catalogue file (DRIVERS.IO or DRIVERS.IO.json) was found.");
        return false;
    }
    bool ok = true;
    // Runs through the files from last to first. Since the first entry of a number wins, a file
    // further down the list takes precedence over those before it. LoadFile stands to the left of
    // "&&" so that the remaining files are still read after one has failed.
    for (auto it = files.rbegin(); it != files.rend(); ++it)
        ok = LoadFile(*it) && ok;
    return ok;
}

// Gives null for a number that is not in the catalogue. The entry remains owned by the map.
const Entry* CDriversIO::Find(std::int32_t number) const
{
    const auto it = m_entries.find(number);
    return it == m_entries.end() ? nullptr : it->second.get();
}

bool CDriversIO::DriverExecutableExists(const std::string& executable)
{
    // A new object for each call, so the answer reflects the folder as it is now, at the cost of
    // listing it again. Loops over many drivers share one InstalledFiles instead.
    return InstalledFiles().HasExecutable(executable);
}

// Tells whether the program is one of the generic ones, by exact, case-sensitive name. A kind of
// -1 does not mean "not generic", as the socket programs have it too; only the return value tells
// them apart.
bool CDriversIO::GetGenericIoKind(const std::string& executable, std::int32_t& kind)
{
    static const std::pair<const char*, std::int32_t> kinds[] = {
        {"DrvInputSerial.exe", 0},  {"DrvInputUDP.exe", 1},      {"DrvInputSocket.exe", -1},
        {"DrvOutputSerial.exe", 0}, {"DrvOutputSocket.exe", -1}, {"DrvInputOpcUAClient.exe", 3},
    };
    for (const auto& [name, value] : kinds) {
        if (executable == name) {
            kind = value;
            return true;
        }
    }
    kind = -1;
    return false;
}

// Offers the installed drivers of one family. An ordinary driver gives one item; a generic one
// gives an item for each definition file that names this family and this executable. The numbers
// in m_genericMap are rebuilt on each call, so those from an earlier fill must not be looked up
// afterwards.
ComboList CDriversIO::FillDriverCombo(std::int32_t family)
{
    ComboList combo;
    m_genericMap.clear();
    const InstalledFiles installed;
    std::vector<std::string> definitions;
    bool definitionsListed = false;
    // Computed in 64 bits, because a large family number would overflow 32. The clamp only makes
    // the start fit the key type; the loop condition still compares with the unclamped range,
    // whose upper end is exclusive.
    const std::int64_t low = static_cast<std::int64_t>(family) * kDriverIdsPerSystemType;
    for (auto it = m_entries.lower_bound(static_cast<std::int32_t>(std::clamp<std::int64_t>(
             low, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())));
         it != m_entries.end() && it->first < low + kDriverIdsPerSystemType; ++it) {
        const Entry& entry = *it->second;
        const std::string executable = ExecutableFile(entry.GetExecutableAndArguments());
        if (!installed.HasExecutable(executable))
            continue;
        std::int32_t kind = -1;
        if (GetGenericIoKind(executable, kind)) {
            // The definition files are listed when the first generic driver turns up, and the list
            // then serves the others in this fill.
            if (!definitionsListed) {
                CZELIniFile::ListDefinitionFiles(definitions);
                definitionsListed = true;
            }
            // Definitions count from 1, and the item number is the driver number times 1000 plus
            // that count: driver 180000 with the third definition gives 180000003.
            for (std::size_t k = 1; k <= definitions.size(); ++k) {
                const std::int64_t generic = static_cast<std::int64_t>(it->first) * 1000 + static_cast<std::int64_t>(k);
                // Item numbers are 32-bit, so numbering stops above 2147483647. For driver 2147483
                // the last one that fits is definition 647.
                if (generic > std::numeric_limits<std::int32_t>::max() || generic < 0)
                    break;
                const CZELIniFile file(definitions[k - 1], false);
                std::int32_t revision = 0;
                std::string version, description, name, type, fileExecutable, slots, endpoint;
                file.ReadGeneral(revision, version, description, name, type, fileExecutable, slots, endpoint);
                // A definition the lists cannot take is named, once, with what it lacks; an event
                // definition without a driver part (no Type, no Executable) is not one for them.
                std::int32_t eventClasses = 0, eventCount = 0;
                // Events are looked up only when both Type and Executable are missing. In other
                // cases eventClasses stays 0, and an empty field is reported below.
                if (type.empty() && fileExecutable.empty())
                    file.ReadEventInfo(eventClasses, eventCount);
                if ((description.empty() || type.empty() || fileExecutable.empty()) && eventClasses <= 0) {
                    // Only the first missing field is named, in the order Description, Type,
                    // Executable.
                    const std::string problem = definitions[k - 1] + ": left out: its [General] section gives no " +
                                                (description.empty() ? "Description"
                                                 : type.empty()      ? "Type"
                                                                     : "Executable");
                    if (std::find(m_definitionProblems.begin(), m_definitionProblems.end(), problem) ==
                        m_definitionProblems.end())
                        m_definitionProblems.push_back(problem);
                }
                const auto number = static_cast<std::int32_t>(generic);
                // Entered before the family and executable are compared, so the map also knows
                // definitions that get no item in the list. Only the file name is stored, without
                // its folder.
                m_genericMap[number] = ExtractFileName(definitions[k - 1], false);
                std::vector<std::string> families;
                SplitString(type, ',', families, false);
                // Type may name several families, separated by commas. The break after the first
                // match keeps a family that is written twice from giving two items.
                for (const auto& text : families) {
                    if (StringToInt(text, 0) != family)
                        continue;
                    // The same definitions are tried for each generic driver, so this comparison
                    // puts a definition only under the program it is written for.
                    if (fileExecutable == executable) {
                        std::string text = "Generic - " + description;
                        if (kind == 1 || kind == 2)
                            text += " (Network)";
                        else if (kind == 3)
                            text += " (OPC UA)";
                        combo.push_back({text, number});
                    }
                    break;
                }
            }
            continue;
        }
        const std::int32_t status = entry.GetDeprecationStatus();
        // Of the catalogue's status values, 0, 1 and 3 pass and 2 does not. Generic drivers never
        // reach this test.
        if (status == 0 || status % 2 != 0)
            combo.push_back({entry.GetDescription(), it->first});
    }
    return combo;
}

// Offers the given drivers in the caller's order, leaving out numbers that are unknown, belong to
// another family or have no installed program. Generic drivers are not expanded into their
// definitions here, and the map is emptied, so LookupMappedText finds nothing until
// FillDriverCombo runs again.
ComboList CDriversIO::FillDriverComboFromList(std::int32_t family, const std::vector<std::int32_t>& numbers)
{
    ComboList combo;
    m_genericMap.clear();
    const InstalledFiles installed;
    for (std::int32_t number : numbers) {
        const Entry* entry = Find(number);
        if (!entry || SystemTypeOfDriver(number) != family)
            continue;
        // GetExecutableName stops at the first '.', which drops the arguments; the ending is put
        // back for the look-up.
        if (installed.HasExecutable(entry->GetExecutableName() + ".exe"))
            combo.push_back({entry->GetDescription(), number});
    }
    return combo;
}

// Lists eventing definitions first, then input driver definitions, as bare file names.
std::vector<std::string> CDriversIO::FillEventDefinitionCombo() const
{
    std::vector<std::string> files;
    CollectDataFiles(files, kEventingDefinitions, true);
    CollectDataFiles(files, kInputDriverDefinitions, true);
    std::vector<std::string> names;
    for (const auto& path : files) {
        // An ini file is listed only if it declares at least one event class, since it may be a
        // plain driver definition. Files with another extension are taken without being opened.
        if (ToLowerCopy(ExtractFileExtension(path, false)) == "ini") {
            std::int32_t classes = 0;
            std::int32_t events = 0;
            CZELIniFile(path, false).ReadEventInfo(classes, events);
            if (classes <= 0)
                continue;
        }
        names.push_back(ExtractFileName(path, false));
    }
    return names;
}

// Gives the definition file behind a generic item number, or an empty text when the latest fill
// did not give out that number.
std::string CDriversIO::LookupMappedText(std::int32_t genericNumber) const
{
    const auto it = m_genericMap.find(genericNumber);
    return it == m_genericMap.end() ? std::string() : it->second;
}

// One definition can have several numbers, because each generic driver of the family counts the
// same files under its own number. They come back in ascending order.
std::vector<std::int32_t> CDriversIO::FindGenericDriversOfDefinition(const std::string& fileName) const
{
    std::vector<std::int32_t> numbers;
    for (const auto& [number, name] : m_genericMap)
        if (name == fileName)
            numbers.push_back(number);
    return numbers;
}

// Finds drivers of other system types that are started with the same command line, arguments
// included. The driver itself and those of its own type are not returned; the result is empty for
// 0 or an unknown number.
std::vector<std::int32_t> CDriversIO::FindDriversWithSameExecutable(std::int32_t number) const
{
    std::vector<std::int32_t> numbers;
    const Entry* entry = number == 0 ? nullptr : Find(number);
    if (!entry)
        return numbers;
    std::int32_t kind = -1;
    // A generic program serves many unrelated definitions, so sharing it does not link two
    // drivers.
    if (GetGenericIoKind(entry->GetExecutableName() + ".exe", kind))
        return numbers;
    const std::string executable = TrimSpace(entry->GetExecutableAndArguments());
    for (const auto& [other, otherEntry] : m_entries) {
        if (other == number || SystemTypeOfDriver(other) == SystemTypeOfDriver(number))
            continue;
        if (TrimSpace(otherEntry->GetExecutableAndArguments()) == executable)
            numbers.push_back(other);
    }
    return numbers;
}

// Returns false, with both results 0, when the driver is unknown or not serial. Otherwise the port
// is set, and the channel stays 0 unless a time synchronization driver names one in its command
// line.
bool CDriversIO::GetSerialPortAndPpsChannel(const sSysEntry& record, std::int32_t maximumChannel, std::int32_t& port,
                                            std::int32_t& channel) const
{
    port = 0;
    channel = 0;
    const Entry* entry = Find(record.DriverId());
    if (!entry || !entry->IsSerialDriver())
        return false;
    port = record.Port();
    if (record.SystemType() != stTimeSynchronization)
        return true;
    // The channel is an argument of the command line after the executable,
    // a whole decimal number.
    const std::string commandLine = entry->GetExecutableAndArguments();
    const auto dot = commandLine.find('.');
    // Skips the dot and a three-letter ending: in "DrvPps.exe 2" the dot is at 6 and the arguments
    // start at 10. If fewer than three characters follow the dot, there are no arguments to read.
    if (dot == std::string::npos || dot + 4 > commandLine.size())
        return true;
    std::vector<std::int32_t> arguments;
    std::size_t start = dot + 4;
    while (start < commandLine.size()) {
        const auto first = commandLine.find_first_not_of(" \t", start);
        if (first == std::string::npos)
            break;
        auto last = commandLine.find_first_of(" \t", first);
        if (last == std::string::npos)
            last = commandLine.size();
        std::int32_t value = 0;
        const char* begin = commandLine.data() + first;
        const char* end = commandLine.data() + last;
        const auto [ptr, ec] = std::from_chars(begin, end, value);
        // The whole word must be a number that fits 32 bits: "2" counts, while "2x" and "+2" do
        // not.
        if (ec == std::errc() && ptr == end)
            arguments.push_back(value);
        start = last;
    }
    // Searches downwards, so the highest argument within the limit wins: arguments 1, 3 and 9 with
    // a maximum of 4 give channel 3. A maximum below 1 leaves the channel at 0.
    for (std::int32_t n = maximumChannel; n >= 1; --n) {
        if (std::find(arguments.begin(), arguments.end(), n) != arguments.end()) {
            channel = n;
            break;
        }
    }
    return true;
}

// A fixed table tied to catalogue numbers, so a new driver with such a mode has to be added here.
// Numbers not listed give 0.
std::int32_t CDriversIO::GetIntegratedPpsMode(std::int32_t number)
{
    switch (number) {
    case 180000:
    case 180002:
    case 180004:
    case 180010:
    case 180012:
    case 180015:
    case 180020:
    case 180030:
    case 180040:
    case 180050: return 1;
    case 180001:
    case 180003:
    case 180005:
    case 180011:
    case 180013:
    case 180016:
    case 180021:
    case 180031:
    case 180041:
    case 180051: return 2;
    default: return 0;
    }
}

// Maps variants of a driver to the one number that stands for them: 180006 gives 180002. A listed
// number may give itself, while 0 means that the table has no replacement.
std::int32_t CDriversIO::GetReplacementDriverId(std::int32_t number)
{
    switch (number) {
    case 180000:
    case 180001: return 180000;
    case 180002:
    case 180003:
    case 180006: return 180002;
    case 180004:
    case 180005:
    case 180007: return 180004;
    case 180015:
    case 180016:
    case 180018: return 180015;
    case 180055: return 180055;
    case 180060: return 180060;
    default: return 0;
    }
}

// --- Queries by number -------------------------------------------------------------

bool CDriversIO::IsDriverTypeZero(std::int32_t n) const
{
    // This and the similar queries below hand Ask the driver number, a fallback value and the
    // getter to call on the entry.
    return Ask(n, false, [](const Entry& e) { return e.IsDriverTypeZero(); });
}
bool CDriversIO::IsSerialDriver(std::int32_t n) const
{
    return Ask(n, false, [](const Entry& e) { return e.IsSerialDriver(); });
}
bool CDriversIO::IsNetworkDriver(std::int32_t n) const
{
    return Ask(n, false, [](const Entry& e) { return e.IsNetworkDriver(); });
}
std::int32_t CDriversIO::GetDriverType(std::int32_t n) const
{
    // The fallback is 3 ("none") because 0 would pass an unknown driver off as a manual one.
    return Ask(n, 3, [](const Entry& e) { return e.GetDriverType(); });
}
std::int32_t CDriversIO::GetNumberOfSlots(std::int32_t n) const
{
    return Ask(n, 0, [](const Entry& e) { return e.GetNumberOfSlots(); });
}

bool CDriversIO::GetPossibleSlotValues(std::int32_t n, std::vector<std::string>& values,
                                       std::int32_t maximumLength) const
{
    // Emptied here as well, so that names from an earlier call do not survive when there is no
    // entry to fill the list.
    values.clear();
    return Ask(n, false, [&](const Entry& e) { return e.GetPossibleSlotValues(values, maximumLength); });
}

std::string CDriversIO::GetDescription(std::int32_t n) const
{
    return Ask(n, std::string(), [](const Entry& e) { return e.GetDescription(); });
}
std::string CDriversIO::GetExecutableAndArguments(std::int32_t n) const
{
    return Ask(n, std::string(), [](const Entry& e) { return e.GetExecutableAndArguments(); });
}
std::string CDriversIO::GetExecutableName(std::int32_t n) const
{
    return Ask(n, std::string(), [](const Entry& e) { return e.GetExecutableName(); });
}

// Returns 4 when the driver is unknown or its program is not installed, a value outside the
// catalogue's own 0 to 3. The working folder is listed on each call, which matters when asking for
// many drivers.
std::int32_t CDriversIO::GetDriverStatus(std::int32_t n) const
{
    const Entry* entry = Find(n);
    if (!entry || !DriverExecutableExists(entry->GetExecutableName() + ".exe"))
        return 4;
    return entry->GetDeprecationStatus();
}

bool CDriversIO::CanOutputData(std::int32_t n) const
{
    // Numbers in this range can output whatever their entry says, even when the catalogue has no
    // such entry.
    if (n >= 150000 && n <= 159999)
        return true;
    return Ask(n, false, [](const Entry& e) { return e.CanOutputData(); });
}

std::int32_t CDriversIO::GetWinsocketSwitch(std::int32_t n) const
{
    // The fallback 0 is also a real value here ("sdk"), as it is for the head and the motion
    // conventions below. Use Find to tell an unknown driver from one that has this value.
    return Ask(n, 0, [](const Entry& e) { return e.GetWinsocketSwitch(); });
}
std::string CDriversIO::GetDriverSpecificSettings(std::int32_t n) const
{
    return Ask(n, std::string(), [](const Entry& e) { return e.GetDriverSpecificSettings(); });
}
bool CDriversIO::HasCustomDriverSpecificSettings(std::int32_t n) const
{
    return Ask(n, false, [](const Entry& e) { return e.HasCustomDriverSpecificSettings(); });
}
std::string CDriversIO::GetDriverSpecificPresets(std::int32_t n) const
{
    return Ask(n, std::string(), [](const Entry& e) { return e.GetDriverSpecificPresets(); });
}
std::int32_t CDriversIO::GetDeviceControl(std::int32_t n) const
{
    return Ask(n, 0, [](const Entry& e) { return e.GetDeviceControl(); });
}
bool CDriversIO::GetShowUdpLatencyInput(std::int32_t n) const
{
    return Ask(n, false, [](const Entry& e) { return e.GetShowUdpLatencyInput(); });
}
std::int32_t CDriversIO::GetTimeTagSupportFlags(std::int32_t n) const
{
    return Ask(n, 0, [](const Entry& e) { return e.GetTimeTagSupportFlags(); });
}
std::int32_t CDriversIO::GetMaximumNumberOfBeams(std::int32_t n) const
{
    return Ask(n, 0, [](const Entry& e) { return e.GetMaximumNumberOfBeams(); });
}
std::int32_t CDriversIO::GetHead(std::int32_t n) const
{
    return Ask(n, 0, [](const Entry& e) { return e.GetHead(); });
}
bool CDriversIO::IsWaterColumnDataSupported(std::int32_t n) const
{
    return Ask(n, false, [](const Entry& e) { return e.IsWaterColumnDataSupported(); });
}
bool CDriversIO::IsSnippetDataSupported(std::int32_t n) const
{
    return Ask(n, false, [](const Entry& e) { return e.IsSnippetDataSupported(); });
}
bool CDriversIO::IsStabilisationOptionEnabled(std::int32_t n) const
{
    return Ask(n, false, [](const Entry& e) { return e.IsStabilisationOptionEnabled(); });
}
bool CDriversIO::IsManualSvpDisallowed(std::int32_t n) const
{
    return Ask(n, false, [](const Entry& e) { return e.IsManualSvpDisallowed(); });
}
bool CDriversIO::IsBeamAndTiltCmoEnabled(std::int32_t n) const
{
    return Ask(n, false, [](const Entry& e) { return e.IsBeamAndTiltCmoEnabled(); });
}
bool CDriversIO::IsSoundVelocityCorrectionAllowed(std::int32_t n) const
{
    return Ask(n, false, [](const Entry& e) { return e.IsSoundVelocityCorrectionAllowed(); });
}
bool CDriversIO::IsRawSamplesSupported(std::int32_t n) const
{
    return Ask(n, false, [](const Entry& e) { return e.IsRawSamplesSupported(); });
}
std::int32_t CDriversIO::GetNumberOfAvailablePorts(std::int32_t n) const
{
    return Ask(n, 0, [](const Entry& e) { return e.GetNumberOfAvailablePorts(); });
}
std::int32_t CDriversIO::GetSidescanType(std::int32_t n) const
{
    return Ask(n, 0, [](const Entry& e) { return e.GetSidescanType(); });
}
std::int32_t CDriversIO::GetUsblType(std::int32_t n) const
{
    return Ask(n, 0, [](const Entry& e) { return e.GetUsblType(); });
}
std::int32_t CDriversIO::GetSearchGateMode(std::int32_t n) const
{
    return Ask(n, 0, [](const Entry& e) { return e.GetSearchGateMode(); });
}
bool CDriversIO::IsWindowsClockSyncAllowed(std::int32_t n) const
{
    return Ask(n, false, [](const Entry& e) { return e.IsWindowsClockSyncAllowed(); });
}
std::int32_t CDriversIO::GetRotationSequence(std::int32_t n) const
{
    return Ask(n, 0, [](const Entry& e) { return e.GetRotationSequence(); });
}
std::int32_t CDriversIO::GetRollConvention(std::int32_t n) const
{
    return Ask(n, 0, [](const Entry& e) { return e.GetRollConvention(); });
}
std::int32_t CDriversIO::GetPitchConvention(std::int32_t n) const
{
    return Ask(n, 0, [](const Entry& e) { return e.GetPitchConvention(); });
}
std::int32_t CDriversIO::GetHeaveConvention(std::int32_t n) const
{
    return Ask(n, 0, [](const Entry& e) { return e.GetHeaveConvention(); });
}

// Defines a query whose fallback is an empty optional, so an unknown driver and an entry without
// the value look the same to the caller. The method must have the same name in Entry, and a type
// with a comma outside parentheses cannot be passed, as the preprocessor would split it into two
// arguments.
#define ZEL_OPTIONAL_QUERY(Type, Name)                                                                                 \
    Type CDriversIO::Name(std::int32_t n) const                                                                        \
    {                                                                                                                  \
        return Ask(n, Type(), [](const Entry& e) { return e.Name(); });                                                \
    }

ZEL_OPTIONAL_QUERY(std::optional<std::string>, GetIpAddress)
ZEL_OPTIONAL_QUERY(std::optional<std::int32_t>, GetPortNumber)
ZEL_OPTIONAL_QUERY(std::optional<std::int32_t>, GetBaudRate)
ZEL_OPTIONAL_QUERY(std::optional<double>, GetMaximumUpdateRate)
ZEL_OPTIONAL_QUERY(std::optional<std::string>, GetEndpoint)
ZEL_OPTIONAL_QUERY(std::optional<std::vector<DriversIO::ChannelConfiguration>>, GetChannelConfiguration)
ZEL_OPTIONAL_QUERY(std::optional<double>, GetSdRollOffset)
ZEL_OPTIONAL_QUERY(std::optional<double>, GetSdPitchOffset)
ZEL_OPTIONAL_QUERY(std::optional<double>, GetSdHeadingOffset)
ZEL_OPTIONAL_QUERY(std::optional<double>, GetSdAngle)
ZEL_OPTIONAL_QUERY(std::optional<double>, GetSdRange)
ZEL_OPTIONAL_QUERY(std::optional<std::int32_t>, GetSdType)
ZEL_OPTIONAL_QUERY(std::optional<std::string>, GetRequiredAddon)
ZEL_OPTIONAL_QUERY(std::optional<double>, GetSdHeading)
ZEL_OPTIONAL_QUERY(std::optional<double>, GetSdRollStabilisation)
ZEL_OPTIONAL_QUERY(std::optional<double>, GetSdPitchStabilisation)
ZEL_OPTIONAL_QUERY(std::optional<double>, GetSdHeaveCompensation)
ZEL_OPTIONAL_QUERY(std::optional<double>, GetSdRollPitch)
ZEL_OPTIONAL_QUERY(std::optional<double>, GetSdHeaveFixed)
ZEL_OPTIONAL_QUERY(std::optional<std::int32_t>, GetSdHeaveVariable)
ZEL_OPTIONAL_QUERY(std::optional<double>, GetSdHorizontal)
ZEL_OPTIONAL_QUERY(std::optional<double>, GetSdVertical)
ZEL_OPTIONAL_QUERY(std::optional<DriversIO::DepthUnitSet>, GetSupportedDepthUnits)
ZEL_OPTIONAL_QUERY(std::optional<std::int32_t>, GetHeaveCorrected)

#undef ZEL_OPTIONAL_QUERY
