/*
 * Reads and writes the driver definition files: general data, string layout, checksum, time tag,
 * items, and event classes with their events, each in a named or numbered section. The constructor
 * settles the path, and the other members work on it through the profile functions. Writers first
 * call EnsureWritableCopy, which may move the path to a copy in the public definition folder, so
 * later reads come from that copy too. Plain values fall back quietly to defaults, whereas
 * ReadItem refuses an item with a malformed number. Counts and numbered sections are written
 * separately, and the caller must keep them in step.
 */
#include "systems/drivers/ZelIniFile.h"

#include "systems/drivers/ProfileFile.h"

#include "foundation/settings/FileUtils.h"
#include "foundation/settings/ProductFolders.h"
#include "foundation/text/Log.h"
#include "foundation/text/StringFunctions.h"
#include "platform/SettingsStore.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const kGeneral = "General";
const char* const kString = "String";
const char* const kChecksum = "Checksum";
const char* const kTimeTag = "Time tag";
const char* const kEventInfo = "EventInfo";

// "Item" and 3 give the section "Item 3".
std::string NumberedSection(const char* name, std::int32_t number) { return FormatString("%s %d", name, number); }

// A count read from the file, limited so that a damaged file cannot make a
// reader run for ever.
std::int32_t Capped(const std::string& path, const char* key, std::int32_t count)
{
    if (count > kMaximumDefinitionCount)
        ZLog::LogMessage(ZLog::Warning, "Definition file \"%s\": %s %d is too large, read as %d", path.c_str(), key,
                         count, kMaximumDefinitionCount);
    // A negative count becomes 0 without a log message; only one that is too large is reported.
    return std::clamp(count, 0, kMaximumDefinitionCount);
}

// A real number with six decimals; one too large for a value the file gives
// back (300 digits, say) in exponent form, so that it reads back unchanged.
std::string RealText(double value)
{
    // 0.1 becomes "0.100000". 1e300 would take more than 300 digits in this form, so it gets the
    // exponent form below, whose 17 significant digits are enough to restore a double exactly.
    std::string text = FormatString("%.6lf", value);
    if (text.size() > Zel::Profile::kMaximumValueLength)
        text = FormatString("%.17g", value);
    return text;
}

// The number k of a key named "LinkedId <k>" (the name compared without regard
// to case, k written as "%d" writes it); 0 for any other name.
std::int32_t LinkNumber(const std::string& key)
{
    static const std::string prefix = "LinkedId ";
    // A leading zero is refused so that a number has a single spelling: "LinkedId 12" gives 12,
    // "LinkedId 012" gives 0.
    if (key.size() <= prefix.size() || !Zel::NoCaseEqual(key.substr(0, prefix.size()), prefix) ||
        key[prefix.size()] == '0')
        return 0;
    std::int32_t number = 0;
    const char* first = key.data() + prefix.size();
    const char* last = key.data() + key.size();
    const auto [end, error] = std::from_chars(first, last, number);
    // The whole rest of the key must be digits: "LinkedId 2x" stops before the end, "LinkedId -2"
    // is not above 0, and a number too large for 32 bits sets the error. All three give 0.
    return error == std::errc() && end == last && number > 0 ? number : 0;
}

// The values of one section from a single look-up of the file: thousands of classes and
// events then cost one look-up each rather than one a key (each checks the file's time stamp).
// Values as ReadText and ReadInt give them.
class SectionValues {
public:
    SectionValues(const std::string& path, const std::string& section)
        : m_entries(Zel::Profile::GetSection(path, section))
    {
        // emplace keeps the value already there, so among names that differ only in case the first
        // in the file wins.
        for (const auto& [key, value] : m_entries)
            m_values.emplace(key, value);
    }
    std::string Text(const char* key, const std::string& fallback) const
    {
        const auto it = m_values.find(key);
        return it == m_values.end() ? fallback : it->second;
    }
    std::int32_t Int(const char* key, std::int32_t fallback) const
    {
        const auto it = m_values.find(key);
        // The fallback serves only a missing key. A key that is present goes through StringToInt
        // with 0, whatever the fallback is.
        return it == m_values.end() ? fallback : StringToInt(it->second, 0);
    }
    // In file order, the first of each name.
    const std::vector<std::pair<std::string, std::string>>& Entries() const { return m_entries; }

private:
    std::vector<std::pair<std::string, std::string>> m_entries;
    std::map<std::string, std::string, Zel::NoCaseLess> m_values;
};

// Whether `path` lies inside `folder` (both existing or not), by their real paths.
bool IsInsideFolder(const std::string& path, const std::string& folder)
{
    // The error code form keeps a path that cannot be resolved from throwing; the answer is then
    // false, and EnsureWritableCopy goes on to try a copy.
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(folder, ec);
    if (ec)
        return false;
    const fs::path file = fs::weakly_canonical(path, ec);
    if (ec)
        return false;
    auto b = base.begin();
    auto f = file.begin();
    // Compared part by part and not as text, so "/data/defs2/a.ini" does not count as inside
    // "/data/defs".
    for (; b != base.end(); ++b, ++f) {
        if (b->empty())
            continue;  // the trailing separator of the folder
        if (f == file.end() || *b != *f)
            return false;
    }
    // Something must be left after the folder's own parts: the folder itself is not inside itself.
    return f != file.end();
}

}  // namespace

// Guards the folder search and the path built from folder and name: a separator, ".." or a drive
// prefix such as "C:" could lead out of the folder, and "*" or "?" could stand for several files.
bool IsPlainFileName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    if (name.find_first_of("/\\*?") != std::string::npos || name.find('\0') != std::string::npos)
        return false;
    return !(name.size() >= 2 && name[1] == ':');
}

CZELIniFile::CZELIniFile(const std::string& name, bool search)
{
    // Without a search the name is taken as a complete path, unchecked; it need not exist.
    if (!search) {
        m_path = name;
        return;
    }
    // The path stays empty. ReadEvents then returns 0, and EnsureWritableCopy and Reset do
    // nothing.
    if (!IsPlainFileName(name))
        return;
    std::string found;
    if (FindFileInFolderKinds(found, {kPublicDefinitionFolder, kWorkingDefinitionFolder, kIniFilesFolder}, name)) {
        m_path = found;
        return;
    }
    // No such file yet: the path is set to where it would lie in the public definition folder, so
    // that a first write can create it there. The two parts are simply joined, so the folder has
    // to end in a separator.
    std::string folder;
    if (GetDataFolder(kPublicDefinitionFolder, folder, true, true) && !folder.empty())
        m_path = folder + name;
}

void CZELIniFile::ListDefinitionFiles(std::vector<std::string>& files)
{
    CollectDataFiles(files, kInputDriverDefinitions, true);
}

// --- Single values --------------------------------------------------------------

std::string CZELIniFile::ReadText(const std::string& section, const std::string& key,
                                  const std::string& defaultValue) const
{
    return Zel::Profile::GetString(m_path, section, key, defaultValue);
}

// The default is passed as text and parsed like a stored value. A stored text that is not a number
// does not bring the default back.
std::int32_t CZELIniFile::ReadInt(const std::string& section, const std::string& key, std::int32_t defaultValue) const
{
    return StringToInt(ReadText(section, key, IntToString(defaultValue)), 0);
}

// The default goes through six decimals, so 0.1234567 comes back as 0.123457 when the key is
// missing.
double CZELIniFile::ReadReal(const std::string& section, const std::string& key, double defaultValue) const
{
    return StringToDouble(ReadText(section, key, FormatString("%.6lf", defaultValue)), 0.0);
}

void CZELIniFile::WriteText(const std::string& section, const std::string& key, const std::string& value)
{
    // Has to come before the write, because it may change m_path.
    EnsureWritableCopy();
    Zel::Profile::WriteString(m_path, section.c_str(), key.c_str(), value.c_str());
}

void CZELIniFile::WriteDouble(const std::string& section, const std::string& key, double value)
{
    WriteText(section, key, RealText(value));
}

// Moves the object to a copy in the public definition folder before anything is changed. Once the
// path lies there, later calls return early, so the copy is made once per object. A file of the
// same name already in that folder is overwritten.
void CZELIniFile::EnsureWritableCopy()
{
    std::string folder;
    if (!GetDataFolder(kPublicDefinitionFolder, folder, true, true) || folder.empty() || m_path.empty())
        return;
    if (IsInsideFolder(m_path, folder))
        return;
    const std::string copy = folder + ExtractFileName(m_path, false);
    std::error_code ec;
    fs::copy_file(m_path, copy, fs::copy_options::overwrite_existing, ec);
    // On failure, for instance when the source file does not exist, the path stays as it was and
    // the caller goes on with it.
    if (!ec) {
        // The profile functions may still hold values of an earlier file under this path; they
        // must be dropped before the copy is read.
        Zel::Profile::Forget(copy);
        m_path = copy;
    }
}

// --- Code sets -------------------------------------------------------------------

std::int32_t CZELIniFile::ChecksumMethodFromName(const std::string& name)
{
    // Names are compared exactly, case included. Anything unknown, also an empty text, counts as
    // NMEA, and ChecksumMethodName writes an unknown code as "NMEA" in turn.
    if (name == "Modulo")
        return kChecksumModulo;
    if (name == "CRC16")
        return kChecksumCrc16;
    if (name == "CRC32")
        return kChecksumCrc32;
    return kChecksumNmea;
}

std::string CZELIniFile::ChecksumMethodName(std::int32_t method)
{
    switch (method) {
    case kChecksumModulo: return "Modulo";
    case kChecksumCrc16: return "CRC16";
    case kChecksumCrc32: return "CRC32";
    default: return "NMEA";
    }
}

std::int32_t CZELIniFile::ChecksumEncodingFromName(const std::string& name)
{
    // Hexadecimal is the fallback in both directions: for a name other than "Decimal" here, and
    // for an unknown code when writing.
    return name == "Decimal" ? kChecksumDecimal : kChecksumHexadecimal;
}

std::string CZELIniFile::ChecksumEncodingName(std::int32_t encoding)
{
    return encoding == kChecksumDecimal ? "Decimal" : "Hexadecimal";
}

// --- Sections ---------------------------------------------------------------------

std::int32_t CZELIniFile::GetRevision() const
{
    // The sign is dropped, so -3 reads as 3. INT_MIN has no positive counterpart in 32 bits and
    // std::abs of it is undefined, hence the separate case.
    const std::int32_t revision = ReadInt(kGeneral, "Revision", 0);
    return revision == INT_MIN ? INT_MAX : std::abs(revision);
}

void CZELIniFile::ReadGeneral(std::int32_t& revision, std::string& version, std::string& description, std::string& name,
                              std::string& type, std::string& executable, std::string& slots,
                              std::string& endpoint) const
{
    revision = GetRevision();
    version = ReadText(kGeneral, "Version", "");
    description = ReadText(kGeneral, "Description", "");
    name = ReadText(kGeneral, "Name", "");
    type = ReadText(kGeneral, "Type", "");
    executable = ReadText(kGeneral, "Executable", "");
    // Kept as text, unlike the revision, so the default is the text "0".
    slots = ReadText(kGeneral, "Slots", "0");
    endpoint = ReadText(kGeneral, "Endpoint", "");
}

void CZELIniFile::ReadString(std::string& startChars, std::int32_t& terminationChar, std::int32_t& separationChar,
                             std::int32_t& minLengthFlag, std::int32_t& maxLengthFlag, std::int32_t& minLength,
                             std::int32_t& maxLength, std::int32_t& numberOfItems) const
{
    startChars = ReadText(kString, "StartChars", "");
    terminationChar = ReadInt(kString, "TerminationChar", 10);
    separationChar = ReadInt(kString, "SeparationChar", 0);
    minLengthFlag = ReadInt(kString, "MinimumLengthFlag", 0);
    maxLengthFlag = ReadInt(kString, "MaximumLengthFlag", 0);
    minLength = ReadInt(kString, "MinimumLength", 0);
    maxLength = ReadInt(kString, "MaximumLength", 0);
    // Taken through the capped reader, so a caller can loop up to this count without a check of
    // its own.
    numberOfItems = GetNumberOfItems();
}

std::int32_t CZELIniFile::GetNumberOfItems() const
{
    return Capped(m_path, "NumberOfItems", ReadInt(kString, "NumberOfItems", 0));
}

void CZELIniFile::ReadChecksum(std::int32_t& enable, std::int32_t& method, std::int32_t& startAt, std::int32_t& stopAt,
                               std::int32_t& position, std::int32_t& length, std::int32_t& encoding) const
{
    enable = ReadInt(kChecksum, "Enable", 0);
    // "NONE" is not a name the conversion knows, so a missing method ends up as NMEA. In the same
    // way a missing encoding below ends up as hexadecimal.
    method = ChecksumMethodFromName(ReadText(kChecksum, "Method", "NONE"));
    startAt = ReadInt(kChecksum, "StartAt", 0);
    stopAt = ReadInt(kChecksum, "StopAt", 0);
    position = ReadInt(kChecksum, "Position", 0);
    length = ReadInt(kChecksum, "Length", 0);
    encoding = ChecksumEncodingFromName(ReadText(kChecksum, "Encoding", "NONE"));
}

void CZELIniFile::ReadTimeTag(std::int32_t& applyGps2Utc, std::int32_t& useSystemDate) const
{
    applyGps2Utc = ReadInt(kTimeTag, "ApplyGPS2UTC", 0);
    // The one switch here that is on when its key is missing.
    useSystemDate = ReadInt(kTimeTag, "UseSystemDate", 1);
}

// Has three outcomes: an item; null with a reason in `refused` for a malformed number; and null
// with `refused` untouched when the system id is missing or below 1. A caller that tells the last
// two apart must pass in an empty string.
std::unique_ptr<CGenericItem> CZELIniFile::ReadItem(std::int32_t n, std::string* refused) const
{
    const std::string section = NumberedSection("Item", n);
    // Empty as long as no number was malformed; it then keeps the first complaint.
    std::string why;
    // A number value of the item: written whole, or the item is refused.
    const auto number = [&](const char* key, double fallback, bool whole) {
        std::string text = ReadText(section, key, "");
        // Blanks around the number are allowed. A text of blanks alone ends up empty and counts as
        // missing.
        text.erase(0, text.find_first_not_of(" \t"));
        text.erase(text.find_last_not_of(" \t") + 1);
        // After a first failure the remaining numbers are no longer examined, so the reason names
        // the first bad key.
        if (text.empty() || !why.empty())
            return fallback;
        double value = 0.0;
        // std::from_chars does not accept a leading plus sign, so it is stepped over.
        const char* first = text.data() + (text[0] == '+' ? 1 : 0);
        const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
        // The text must be used up to its end, which refuses "12abc", and std::isfinite refuses
        // "inf" and "nan", which from_chars would read. For a whole number "5.0" and "1e3" pass as
        // 5 and 1000, while "2.5" and 3000000000 are refused.
        const bool ok = error == std::errc() && end == text.data() + text.size() && std::isfinite(value) &&
                        (!whole || (value == std::floor(value) && value >= std::numeric_limits<std::int32_t>::min() &&
                                    value <= std::numeric_limits<std::int32_t>::max()));
        if (!ok) {
            why = m_path + " [" + section + "] " + key + ": \"" + text + "\" is not " +
                  (whole ? "a whole number" : "a number");
            return fallback;
        }
        return value;
    };
    const auto integer = [&](const char* key, std::int32_t fallback) {
        // The range test in `number` makes this cast valid; converting a double outside the 32-bit
        // range would be undefined.
        return static_cast<std::int32_t>(number(key, fallback, true));
    };
    const std::int32_t systemId = integer("SystemId", 0);
    const auto refuse = [&]() -> std::unique_ptr<CGenericItem> {
        if (refused)
            *refused = why;
        return nullptr;
    };
    // Tested before the value itself: a malformed id also yields the fallback 0 and would
    // otherwise pass for an item that is simply not there.
    if (!why.empty())
        return refuse();
    if (systemId < 1)
        return nullptr;
    auto item = std::make_unique<CGenericItem>();
    item->number = n;
    item->systemId = systemId;
    item->ParseKind(ReadText(section, "Field", ""));
    item->ParseEncoding(ReadText(section, "Encoding", ""));
    item->ParseMask(ReadText(section, "Mask", ""));
    item->position = integer("Position", 0);
    item->length = integer("Length", 0);
    item->factor = number("Factor", 0.0, false);
    item->minValueFlag = integer("MinimumValueFlag", 0);
    item->maxValueFlag = integer("MaximumValueFlag", 0);
    item->minValue = number("MinimumValue", 0.0, false);
    item->maxValue = number("MaximumValue", 0.0, false);
    item->slotNumber = integer("SlotNumber", -1);
    // One test covers all the numbers above, as they share `why`. The half-filled item is freed on
    // return.
    if (!why.empty())
        return refuse();
    item->obsName = ReadText(section, "ObsName", "");
    // Needs ParseKind to have run, since the kind's name stands in for a missing observation name.
    if (item->obsName.empty())
        item->obsName = item->GetKindName();
    item->node = ReadText(section, "Node", "");
    return item;
}

// Gives the counts as they stand in the file; ReadEvents limits them before it loops.
void CZELIniFile::ReadEventInfo(std::int32_t& numberOfClasses, std::int32_t& numberOfEvents) const
{
    numberOfClasses = ReadInt(kEventInfo, "NumberOfClasses", 0);
    numberOfEvents = ReadInt(kEventInfo, "NumberOfEvents", 0);
}

// Both lists are emptied first, even if there is no path. The result is 0 only for an empty path;
// a file without classes or events still gives 1.
std::int32_t CZELIniFile::ReadEvents(CGenericEventClassList& classes, CGenericEventList& events) const
{
    classes.RemoveAll();
    events.RemoveAll();
    if (m_path.empty())
        return 0;
    std::int32_t classCount = 0;
    std::int32_t eventCount = 0;
    ReadEventInfo(classCount, eventCount);
    classCount = Capped(m_path, "NumberOfClasses", classCount);
    eventCount = Capped(m_path, "NumberOfEvents", eventCount);
    // Sections are numbered from 1 and taken by number, not by id. A number without a section
    // still adds a class, with id 0 and empty texts, so the list has as many entries as the
    // limited count.
    for (std::int32_t n = 1; n <= classCount; ++n) {
        const SectionValues values(m_path, NumberedSection("Class", n));
        auto eventClass = std::make_unique<CGenericEventClass>();
        eventClass->id = values.Int("Id", 0);
        eventClass->code = values.Text("Code", "");
        eventClass->name = values.Text("Name", "");
        eventClass->icon = values.Text("Icon", "");
        // Any value other than 0 is stored as 1.
        eventClass->sequential = values.Int("Sequential", 0) != 0 ? 1 : 0;
        classes.Add(std::move(eventClass));
    }
    for (std::int32_t n = 1; n <= eventCount; ++n) {
        const SectionValues values(m_path, NumberedSection("Event", n));
        auto event = std::make_unique<CGenericEvent>();
        event->id = values.Int("Id", 0);
        event->classId = values.Int("Class", 0);
        event->eventCode = values.Text("EventCode", "");
        event->abbreviation = values.Text("Abbreviation", "");
        event->description = values.Text("Description", "");
        event->icon = values.Text("Icon", "");
        event->type = values.Int("Type", 0);
        event->action = values.Int("Action", 0);
        event->sequenceNr = values.Int("SequenceNr", 0);
        // "LinkedId 1" to "LinkedId <count>" in the order of their numbers, from
        // one pass over the section rather than a look-up per number.
        const std::int32_t links = Capped(m_path, "NumberOfLinkedEvents", values.Int("NumberOfLinkedEvents", 0));
        // Sorted by link number, so the order of the keys in the file does not matter. Numbers
        // above the stated count are left out.
        std::map<std::int32_t, std::int32_t> byNumber;
        for (const auto& [key, value] : values.Entries()) {
            const std::int32_t k = LinkNumber(key);
            if (k >= 1 && k <= links)
                byNumber.emplace(k, StringToInt(value, 0));
        }
        // Ids of 0 or less and repeated ids are dropped, and the first place is kept. With a count
        // of 3 and the keys 3=7, 1=5, 2=7 the event gets 5, 7.
        std::set<std::int32_t> linkedIds;
        for (const auto& [k, linked] : byNumber)
            if (linked > 0 && linkedIds.insert(linked).second)
                event->linkedIds.push_back(linked);
        events.Add(std::move(event));
    }
    return 1;
}

// --- Writing ----------------------------------------------------------------------

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

std::string Int(std::int32_t value) { return FormatString("%d", value); }
std::string Double(double value) { return RealText(value); }

}  // namespace

// Common path of the section writers. The copy is settled first because it may change m_path, and
// the entries then go out in one call, not one call a key.
void CZELIniFile::WriteEntries(const std::string& section, const Entries& entries)
{
    EnsureWritableCopy();
    Zel::Profile::WriteStrings(m_path, section, entries);
}

void CZELIniFile::WriteGeneral(const std::string& version, const std::string& description, const std::string& name,
                               const std::string& type, const std::string& executable, const std::string& slots,
                               const std::string& endpoint)
{
    // The revision is fixed here and does not carry over what GetRevision read.
    WriteEntries(kGeneral, {{"Revision", "3"},
                            {"Version", version},
                            {"Description", description},
                            {"Name", name},
                            {"Type", type},
                            {"Executable", executable},
                            {"Slots", slots},
                            {"Endpoint", endpoint}});
}

// The item count is only a number in this section; WriteItem does not adjust it. The caller has to
// pass the count that matches the items it writes.
void CZELIniFile::WriteString(const std::string& startChars, std::int32_t terminationChar, std::int32_t separationChar,
                              std::int32_t minLengthFlag, std::int32_t maxLengthFlag, std::int32_t minLength,
                              std::int32_t maxLength, std::int32_t numberOfItems)
{
    WriteEntries(kString, {{"StartChars", startChars},
                           {"TerminationChar", Int(terminationChar)},
                           {"SeparationChar", Int(separationChar)},
                           {"MinimumLengthFlag", Int(minLengthFlag)},
                           {"MaximumLengthFlag", Int(maxLengthFlag)},
                           {"MinimumLength", Int(minLength)},
                           {"MaximumLength", Int(maxLength)},
                           {"NumberOfItems", Int(numberOfItems)}});
}

void CZELIniFile::WriteChecksum(std::int32_t enable, std::int32_t method, std::int32_t startAt, std::int32_t stopAt,
                                std::int32_t position, std::int32_t length, std::int32_t encoding)
{
    WriteEntries(kChecksum, {{"Enable", Int(enable)},
                             {"Method", ChecksumMethodName(method)},
                             {"StartAt", Int(startAt)},
                             {"StopAt", Int(stopAt)},
                             {"Position", Int(position)},
                             {"Length", Int(length)},
                             {"Encoding", ChecksumEncodingName(encoding)}});
}

// The section comes from the item's own number, which ReadItem sets, so an item read and written
// again returns to its place. Kind, encoding and mask are stored by name, as the Parse calls in
// ReadItem expect.
void CZELIniFile::WriteItem(const CGenericItem& item)
{
    WriteEntries(NumberedSection("Item", item.number), {{"SystemId", Int(item.systemId)},
                                                        {"Field", item.GetKindName()},
                                                        {"Encoding", item.GetEncodingName()},
                                                        {"Mask", item.GetMaskName()},
                                                        {"Position", Int(item.position)},
                                                        {"Length", Int(item.length)},
                                                        {"Factor", Double(item.factor)},
                                                        {"MinimumValueFlag", Int(item.minValueFlag)},
                                                        {"MaximumValueFlag", Int(item.maxValueFlag)},
                                                        {"MinimumValue", Double(item.minValue)},
                                                        {"MaximumValue", Double(item.maxValue)},
                                                        {"SlotNumber", Int(item.slotNumber)},
                                                        {"ObsName", item.obsName},
                                                        {"Node", item.node}});
}

// These counts decide how many numbered sections ReadEvents visits; sections beyond them stay in
// the file unread.
void CZELIniFile::WriteEventInfo(std::int32_t numberOfClasses, std::int32_t numberOfEvents)
{
    WriteEntries(kEventInfo, {{"NumberOfClasses", Int(numberOfClasses)}, {"NumberOfEvents", Int(numberOfEvents)}});
}

// Here the id is the section number, while ReadEvents walks from 1 to the count. To be read back,
// the ids must therefore run from 1: with a count of 2, a class with id 5 lands in "Class 5" and
// is not visited.
void CZELIniFile::WriteClass(const CGenericEventClass& eventClass)
{
    WriteEntries(NumberedSection("Class", eventClass.id), {{"Id", Int(eventClass.id)},
                                                           {"Sequential", Int(eventClass.sequential)},
                                                           {"Code", eventClass.code},
                                                           {"Name", eventClass.name},
                                                           {"Icon", eventClass.icon}});
}

// Stored under its id, with the same condition on the numbering as a class.
void CZELIniFile::WriteEvent(const CGenericEvent& event)
{
    Entries entries = {{"Id", Int(event.id)},
                       {"Class", Int(event.classId)},
                       {"EventCode", event.eventCode},
                       {"Abbreviation", event.abbreviation},
                       {"Description", event.description},
                       {"Icon", event.icon},
                       {"Type", Int(event.type)},
                       {"Action", Int(event.action)},
                       {"SequenceNr", Int(event.sequenceNr)},
                       {"NumberOfLinkedEvents", Int(static_cast<std::int32_t>(event.linkedIds.size()))}};
    // Link keys count from 1, so the ids {5, 7} become "LinkedId 1" = 5 and "LinkedId 2" = 7, the
    // spelling LinkNumber accepts.
    for (std::size_t k = 0; k < event.linkedIds.size(); ++k)
        entries.emplace_back(FormatString("LinkedId %zu", k + 1), Int(event.linkedIds[k]));
    WriteEntries(NumberedSection("Event", event.id), entries);
}

void CZELIniFile::Reset()
{
    // For a file outside the public definition folder the path moves to the copy when copying
    // succeeds, so it is the copy that is deleted and the source remains.
    EnsureWritableCopy();
    if (m_path.empty())
        return;
    std::error_code ec;
    fs::remove(m_path, ec);
    // Later reads must not be served from values held for the deleted file. The path itself is
    // kept, so a following write goes to the same place.
    Zel::Profile::Forget(m_path);
}
