/*
 * Drives a page on which a tide station is picked from a station file and written into the tide
 * records of an item. Reloading locates and reads the file and fills the list; the selected
 * station's kind then sets m_kind, which decides which of the item's two records RecordKeeper
 * opens. Header fields are written by UpdateDisplay, tidal values by ApplyStationToRecord, and
 * Finish does both before it drops the record of the other kind. The item keeps both records until
 * then, so the choice can move between kinds. Folders, clock and program launching come through
 * AttStationEnvironment.
 */
#include "survey/tides/AttStationPageModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <thread>
#include <vector>

#include <unistd.h>

#include "database/codecs/GeodeticRecords.h"
#include "database/items/ItemSearch.h"
#include "foundation/settings/ProductFolders.h"
#include "foundation/settings/Registry.h"
#include "platform/Error.h"
#include "platform/Process.h"
#include "platform/Prompt.h"

namespace Zel::Tides {

namespace fs = std::filesystem;

namespace {

constexpr std::int32_t kAttNodeItemType = 42;
// Least block length that UpdateFixedNodePosition and PositionNote accept. The offsets below lie
// inside it, so neither may touch them before checking the length.
constexpr std::int32_t kFixedNodeSize = 688;
constexpr std::size_t kFixedNodeKind = 24;
constexpr std::size_t kFixedNodeLatitude = 608;
constexpr std::size_t kFixedNodeLongitude = 624;

const char* const kFileNotFound = "FILE NOT FOUND";
const char* const kCaption = "ATT Station";

// The pattern must hold exactly one %s. The buffer has room for the whole pattern, the value and
// the terminator, so nothing is cut, and a percent sign inside the value is copied as text.
std::string Format(const char* pattern, const std::string& value)
{
    std::vector<char> buffer(std::string(pattern).size() + value.size() + 1);
    std::snprintf(buffer.data(), buffer.size(), pattern, value.c_str());
    return buffer.data();
}

std::int32_t SizeOf(ItemBlockType type)
{
    return type == kSimplifiedAttBlock ? kSimplifiedAttRecordSize : kFullHarmonicsRecordSize;
}

// The item's first record of the type when it is whole, else nothing.
const sP2Block* WholeRecord(const CItemData& item, ItemBlockType type)
{
    const sP2Block* block = GetItemRecordBlockEntry(item.Record(), type, 1);
    return block && block->Data() && block->length >= SizeOf(type) ? block : nullptr;
}

// Gives the file clock's raw tick count, used only to see whether the file changed. An error gives
// 0, the same value SetCurrentFile gets when there is no file.
std::int64_t WriteTime(const std::string& path)
{
    std::error_code ec;
    const auto t = fs::last_write_time(path, ec);
    return ec ? 0 : static_cast<std::int64_t>(t.time_since_epoch().count());
}

}  // namespace

AttStationEnvironment AttStationEnvironment::Default()
{
    AttStationEnvironment env;
    env.folder = [](int kind) -> std::optional<std::string> {
        std::string folder;
        GetDataFolder(kind, folder, false, false);
        // GetDataFolder reports through the string, so an empty one is turned into "no folder" and
        // callers need only test the optional.
        if (folder.empty())
            return std::nullopt;
        return folder;
    };
    env.launch = [](const std::string& program, const std::vector<std::string>& arguments) {
        SpawnOptions options;
        options.program = program;
        options.arguments = arguments;
        // The editor runs in a session of its own and is not waited for; success means only that a
        // process was started.
        options.newSession = true;
        return SpawnProcess(options) > 0;
    };
    env.programFound = [](const std::string& program) {
        // A name with a slash is taken as a path and not looked up in PATH, as a shell does.
        if (program.find('/') != std::string::npos)
            return ::access(program.c_str(), X_OK) == 0;
        const char* path = std::getenv("PATH");
        std::string folders = path != nullptr ? path : "";
        // The bound is <= so that an empty last entry is visited too. For "/usr/bin:" the second
        // round starts at 9, the string's length, and tests the current folder, which is what an
        // empty PATH entry means. An unset PATH gives that one round only.
        for (size_t start = 0; start <= folders.size();) {
            size_t end = folders.find(':', start);
            if (end == std::string::npos)
                end = folders.size();
            const std::string folder = end > start ? folders.substr(start, end - start) : ".";
            if (::access((folder + "/" + program).c_str(), X_OK) == 0)
                return true;
            start = end + 1;
        }
        return false;
    };
    env.now = [] { return CZELTime(static_cast<double>(std::time(nullptr))); };
    std::string program;
    // The setting replaces the default program only when it is present and not empty.
    if (CZELRegistry(kTideSettingsSection).Read(kTideProgramSetting, program) && !program.empty())
        env.tideProgram = program;
    return env;
}

AttStationPageModel::AttStationPageModel(const CItemDataArray& items, int index, int mode,
                                         AttStationEnvironment environment)
    : m_env(std::move(environment)), m_mode(mode)
{
    // A new item gets both records at once, with -1 as fixed node, so a station of either kind has
    // a record to be written to.
    if (mode == kNew) {
        m_item = std::make_unique<CItemData>(kAttNodeItemType);
        CreateStationRecord(*m_item, kFullHarmonicsBlock, -1);
        CreateStationRecord(*m_item, kSimplifiedAttBlock, -1);
        return;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= items.size())
        throw std::invalid_argument("Invalid argument");
    m_selectRecordStation = true;
    // The page edits its own copy; the array passed in is not changed by later choices.
    m_item = std::make_unique<CItemData>(items[static_cast<std::size_t>(index)]);
    // Must be taken before the records are completed below: afterwards both kinds exist, and the
    // kind the item came with could no longer be told.
    const bool hadHarmonics = WholeRecord(*m_item, kFullHarmonicsBlock) != nullptr;
    // Gives the fixed node held by the record of one type, or -1 without a whole record. A newly
    // created record takes over its sibling's node this way, so an item with only harmonics linked
    // to node 12 gets a simplified record linked to 12 as well.
    const auto fixedNodeOf = [&](ItemBlockType type) {
        const KeeperPtr keeper = WholeRecord(*m_item, type)
                                     ? MakeTideStationKeeperForKind(type, WholeRecord(*m_item, type)->Bytes())
                                     : nullptr;
        return keeper ? keeper->GetFixedNodeId() : -1;
    };
    // A damaged (short) record is replaced by a whole one.
    for (ItemBlockType type : {kSimplifiedAttBlock, kFullHarmonicsBlock})
        if (!WholeRecord(*m_item, type) && m_item->CountBlocks(type) > 0)
            m_item->DeleteBlocksOfType(type);
    if (!WholeRecord(*m_item, kSimplifiedAttBlock))
        CreateStationRecord(*m_item, kSimplifiedAttBlock, fixedNodeOf(kFullHarmonicsBlock));
    if (!WholeRecord(*m_item, kFullHarmonicsBlock))
        CreateStationRecord(*m_item, kFullHarmonicsBlock, fixedNodeOf(kSimplifiedAttBlock));
    m_kind = hadHarmonics ? kHarmonics : kSimplified;
}

// Without an item RecordKeeper returns null, so the record-writing steps do nothing and Finish
// returns true at once.
AttStationPageModel::AttStationPageModel(int kind, AttStationEnvironment environment)
    : m_env(std::move(environment)), m_kind(kind)
{
}

AttStationPageModel::~AttStationPageModel() { m_watcher.Stop(); }

// Opens the record that matches m_kind, and so gives a different record after SelectStation has
// changed the kind. A keeper is made anew for each use over the item's own bytes; do not hold one
// across a deletion of blocks. Null without an item, for another kind, or for a missing or short
// record.
KeeperPtr AttStationPageModel::RecordKeeper() const
{
    if (!m_item || (m_kind != kSimplified && m_kind != kHarmonics))
        return nullptr;
    const ItemBlockType type = m_kind == kSimplified ? kSimplifiedAttBlock : kFullHarmonicsBlock;
    if (!WholeRecord(*m_item, type))
        return nullptr;
    return MakeTideStationKeeperForKind(type, WholeRecord(*m_item, type)->Bytes());
}

void AttStationPageModel::Warn(const std::string& text) const { ShowMessage(text, kCaption, MB_OK | MB_ICONWARNING); }

std::string AttStationPageModel::PrimaryPath() const
{
    const auto folder = m_env.folder ? m_env.folder(kStationFolderKind) : std::nullopt;
    if (!folder)
        return {};
    return (fs::path(*folder) / kTideStationFileName).string();
}

// Tries the folder kinds in the order listed, and the first one holding the file wins. A folder
// that is unknown or cannot be examined is passed over, and path is left untouched when nothing is
// found.
bool AttStationPageModel::LocateStationData(std::string& path) const
{
    if (!m_env.folder)
        return false;
    for (int kind : {29, 27, 28}) {
        const auto folder = m_env.folder(kind);
        if (!folder)
            continue;
        const fs::path candidate = fs::path(*folder) / kTideStationFileName;
        std::error_code ec;
        if (fs::exists(candidate, ec)) {
            path = candidate.string();
            return true;
        }
    }
    return false;
}

// Each list begins with a code from 104 to 107 and continues with array indices from 0. For the
// simplified kind the main list is 105, 0, 1, 2, 3. ApplyStationToRecord relies on this and starts
// at position 1; the index ranges must fit the station arrays of the same kind.
void AttStationPageModel::BuildRowLists()
{
    m_mainRows.clear();
    m_shallowRows.clear();
    m_seasonalRows.clear();
    m_meanRows.clear();
    if (m_kind != kSimplified && m_kind != kHarmonics)
        return;
    const int main = m_kind == kSimplified ? 4 : 54;
    const int shallow = m_kind == kSimplified ? 2 : 26;
    m_mainRows.push_back(105);
    for (int i = 0; i < main; ++i)
        m_mainRows.push_back(i);
    m_shallowRows.push_back(106);
    for (int i = 0; i < shallow; ++i)
        m_shallowRows.push_back(i);
    m_seasonalRows.push_back(104);
    for (int i = 0; i < 12; ++i)
        m_seasonalRows.push_back(i);
    m_meanRows = {107, 0};
}

std::string AttStationPageModel::FileText() const { return m_currentFile.empty() ? kFileNotFound : m_currentFile; }

void AttStationPageModel::SetCurrentFile(const std::string& path, std::int64_t time)
{
    m_currentFile = path;
    m_currentFileTime = time;
}

// Returns true when the list was refilled or emptied, false when path and write time are both
// unchanged. A file that could not be read is remembered as well, so it is not tried again until
// its time or path changes.
bool AttStationPageModel::ReloadStations()
{
    std::string path;
    if (LocateStationData(path)) {
        const std::int64_t time = WriteTime(path);
        if (path == m_currentFile && time == m_currentFileTime)
            return false;
        // Must come before FillStationList, which reads whatever m_currentFile names.
        SetCurrentFile(path, time);
        FillStationList();
        UpdateDisplay();
        return true;
    }
    Warn(Format("Could not find the tide stations file. Please add a valid file as \"%s\" and try again.",
                PrimaryPath()));
    ClearDisplay();
    SetCurrentFile({}, 0);
    m_entries.clear();
    m_selectedIndex = -1;
    m_stations.clear();
    m_numberIndex.clear();
    return true;
}

// Rebuilds entries, number index and selection from the current file, trying to keep the same
// station selected. On each failure path the list stays empty, the selection is -1 and the display
// and the record's station are cleared.
void AttStationPageModel::FillStationList()
{
    // Number and letter are copied out before anything is cleared, because the selected station is
    // a pointer into m_stations, which the read below refills. The record's own station is
    // preferred until the user has chosen one.
    std::optional<std::pair<std::int32_t, char>> target;
    const KeeperPtr keeper = RecordKeeper();
    if (m_selectRecordStation && keeper) {
        // A record may hold 0 for "no letter" while stations use kNoLetter; without this mapping
        // the two would not compare equal.
        const char letter = keeper->GetLetter();
        target = std::make_pair(keeper->GetStationNumber(), letter == 0 ? CTideStation::kNoLetter : letter);
    } else if (const CTideStation* selected = SelectedStation()) {
        target = std::make_pair(selected->number, selected->letter);
    }
    m_entries.clear();
    m_selectedIndex = -1;
    if (m_currentFile.empty())
        return;

    TideStationFileReader reader(&m_stations);
    bool read = false;
    std::string why;
    // The delay comes before each retry and not before the first try, so 3 attempts wait twice.
    // The wait blocks the calling thread. A read that returns false is retried just like one that
    // throws, but leaves no reason of its own.
    for (int attempt = 0; attempt < m_env.readAttempts && !read; ++attempt) {
        if (attempt > 0)
            std::this_thread::sleep_for(m_env.retryDelay);
        try {
            read = reader.Read(m_currentFile);
        } catch (const std::exception& e) {
            // Read again after the delay; the file may be in the middle of a write.
            why = e.what();
            read = false;
        }
    }
    if (!read) {
        // Once, with the last attempt's reason (the line and column of an XML fault).
        if (!why.empty())
            Zel::LogHandledError(Zel::LogLevel::warning,
                                 "The tide stations of " + m_currentFile + " cannot be read: " + why);
        m_stations.clear();
        m_numberIndex.clear();
        ClearDisplay();
        Warn(Format("The tide stations file has invalid format. Please correct the file \"%s\" and try again.",
                    m_currentFile) +
             (why.empty() ? std::string() : "\n\n" + why));
        return;
    }
    // The stations left out for a value out of range or not a number, each value named.
    std::string refused;
    const auto& refusals = reader.Refusals();
    // Keeps the message readable for a badly damaged file: 23 refusals give 20 lines and "... and
    // 3 more".
    constexpr std::size_t kListed = 20;
    for (std::size_t i = 0; i < refusals.size() && i < kListed; ++i)
        refused += "\n" + refusals[i].Text();
    if (refusals.size() > kListed)
        refused += "\n... and " + std::to_string(refusals.size() - kListed) + " more";
    if (!refused.empty())
        refused = Format("\n\nThese tide stations of \"%s\" are left out:", m_currentFile) + refused;
    if (m_stations.empty()) {
        m_listEnabled = false;
        m_numberIndex.clear();
        ClearDisplay();
        Warn(Format("The tide stations file \"%s\" contains no tide stations", m_currentFile) + refused);
        return;
    }
    // The text starts with two line breaks so that it can follow the "no tide stations" message;
    // shown alone, it drops them.
    if (!refused.empty())
        Warn(refused.substr(2));
    m_listEnabled = true;
    m_numberIndex.clear();
    int selection = -1;
    // p is the position in both m_stations and m_entries, as one entry is added per station.
    // Activate counts through m_stations in the same way, so skipping a station here would shift
    // its match.
    int p = 0;
    for (const auto& [name, station] : m_stations) {
        char text[160];
        if (station.letter == CTideStation::kNoLetter)
            std::snprintf(text, sizeof text, "%s [%d]", name.c_str(), station.number);
        else
            std::snprintf(text, sizeof text, "%s [%d%c]", name.c_str(), station.number, station.letter);
        m_entries.push_back({text, station.number});
        m_numberIndex[station.number] = name;
        // A full-harmonics station can match only while the page is in the harmonics kind. Without
        // any match the first entry is selected.
        if (target && station.number == target->first && station.letter == target->second &&
            (m_kind == kHarmonics || station.kind != kStationFullHarmonics))
            selection = p;
        ++p;
    }
    m_selectedIndex = selection >= 0 ? selection : 0;
}

// Goes from list position to number, from number to name, and from name to station; a gap at any
// step gives null. The pointer refers into m_stations, so it must not be kept across a reload.
const CTideStation* AttStationPageModel::SelectedStation() const
{
    if (m_selectedIndex < 0 || static_cast<std::size_t>(m_selectedIndex) >= m_entries.size())
        return nullptr;
    const auto name = m_numberIndex.find(m_entries[static_cast<std::size_t>(m_selectedIndex)].number);
    if (name == m_numberIndex.end())
        return nullptr;
    const auto station = m_stations.find(name->second);
    return station == m_stations.end() ? nullptr : &station->second;
}

// Does not move the selection: it sets m_kind from the station already selected, and thereby the
// record that RecordKeeper opens. On false m_kind keeps its former value. Call it before using a
// keeper for the selected station.
bool AttStationPageModel::SelectStation()
{
    const CTideStation* station = SelectedStation();
    if (!station)
        return false;
    if (station->kind == kStationSimplifiedAtt)
        m_kind = kSimplified;
    else if (station->kind == kStationFullHarmonics)
        m_kind = kHarmonics;
    else
        return false;
    return true;
}

// Besides refreshing the shown fields, this writes the station's header into the record, or clears
// the record's station when none is usable. The third button flag is set only with a usable
// station.
void AttStationPageModel::UpdateDisplay()
{
    if (!SelectStation()) {
        ClearDisplay();
        m_buttons = {true, false, false};
        return;
    }
    const CTideStation& station = *SelectedStation();
    if (KeeperPtr keeper = RecordKeeper())
        WriteStationHeader(*keeper, station);
    ShowStation(station);
    m_buttons = {true, false, true};
}

void AttStationPageModel::WriteStationHeader(TideStationRecordKeeper& keeper, const CTideStation& station) const
{
    keeper.SetName(station.name);
    keeper.SetStationNumber(station.number);
    // The record takes whole hours, cut toward zero: 5.5 is stored as 5 and -3.5 as -3. The
    // displayed text keeps the minutes.
    keeper.SetTimeZone(static_cast<std::int32_t>(std::trunc(station.time_zone)));
    keeper.SetLetter(station.letter);
    keeper.SetComment(station.comment);
    keeper.SetDate(station.date);
    keeper.SetPosition(StationDms(station.latitude, true), StationDms(station.longitude, false));
    // A negative unit or reference level means none is set on the page, so the value already in
    // the record stays.
    if (m_unit >= 0)
        keeper.SetUnit(m_unit);
    if (m_referenceLevel >= 0)
        keeper.SetReferenceLevel(m_referenceLevel);
}

std::string AttStationPageModel::FormatTimeZone(double hours)
{
    // Works on the magnitude and adds the sign at the end, so -0.5 becomes "-00:30" although its
    // whole hours are 0. The added 0.5 rounds the minutes: for 5.1 the fraction times 60 falls
    // just below 6 and would otherwise be cut to 5.
    const double a = std::fabs(hours);
    const int whole = static_cast<int>(a);
    const int minutes = static_cast<int>((a - whole) * 60.0 + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%c%02d:%02d", hours >= 0.0 ? '+' : '-', whole, minutes);
    return text;
}

void AttStationPageModel::ShowStation(const CTideStation& station)
{
    m_number = station.number;
    m_timeZone = FormatTimeZone(station.time_zone);
    m_suffix = station.letter == CTideStation::kNoLetter ? std::string() : std::string(1, station.letter);
    m_latitude = StationDms(station.latitude, true);
    m_longitude = StationDms(station.longitude, false);
    m_comment = station.comment;
    m_date = station.date;
}

void AttStationPageModel::ClearDisplay()
{
    // Clearing the display also resets the station in the item's record. The shown date becomes
    // the current time, while the record's date is made invalid.
    ClearRecordStation();
    m_number = 0;
    m_timeZone.clear();
    m_suffix.clear();
    m_comment.clear();
    m_latitude = DmsRecord{0, 0, 0.0f, 'N'};
    m_longitude = DmsRecord{0, 0, 0.0f, 'E'};
    m_date = m_env.now ? m_env.now() : CZELTime();
}

// Resets the station's identity, date and position in the record of the current kind only. Name
// and tidal values are not touched, and the unit and level are written as the page holds them,
// even when negative.
void AttStationPageModel::ClearRecordStation()
{
    KeeperPtr keeper = RecordKeeper();
    if (!keeper)
        return;
    keeper->SetStationNumber(0);
    keeper->SetTimeZone(0);
    keeper->SetLetter(CTideStation::kNoLetter);
    keeper->SetComment({});
    CZELTime invalid;
    invalid.SetInvalid();
    keeper->SetDate(invalid);
    keeper->SetPosition(DmsRecord{0, 0, 0.0f, 'N'}, DmsRecord{0, 0, 0.0f, 'E'});
    keeper->SetUnit(m_unit);
    keeper->SetReferenceLevel(m_referenceLevel);
}

void AttStationPageModel::ApplyStationToRecord()
{
    if (!SelectStation())
        return;
    // The order matters: SelectStation has just fixed the kind, the row lists are sized for it,
    // and the keeper must open the record of that same kind.
    BuildRowLists();
    KeeperPtr keeper = RecordKeeper();
    const CTideStation* station = SelectedStation();
    if (!keeper || !station)
        return;
    // Generic because the admiralty and harmonics parts are separate members that share field
    // names. Each loop starts at 1 to skip the leading code; the mean list has one row after its
    // code, so the mean level is set once.
    const auto copy = [&](const auto& entry) {
        for (std::size_t r = 1; r < m_meanRows.size(); ++r)
            keeper->SetMeanLevel(entry.z0);
        for (std::size_t r = 1; r < m_mainRows.size(); ++r) {
            const auto i = static_cast<std::size_t>(m_mainRows[r]);
            keeper->SetConstituent(m_mainRows[r], entry.phase[i], entry.amplitude[i]);
        }
        for (std::size_t r = 1; r < m_shallowRows.size(); ++r) {
            const auto i = static_cast<std::size_t>(m_shallowRows[r]);
            keeper->SetShallowWater(m_shallowRows[r], entry.shallow_first[i], entry.shallow_second[i]);
        }
        for (std::size_t r = 1; r < m_seasonalRows.size(); ++r) {
            const auto i = static_cast<std::size_t>(m_seasonalRows[r]);
            keeper->SetSeasonalCorrection(m_seasonalRows[r], entry.seasonal[i]);
        }
    };
    if (m_kind == kSimplified)
        copy(station->admiralty);
    else
        copy(station->harmonics);
}

// Copies the station's position into the fixed node. Having nothing to do (no node, no station, no
// given position, a short record) counts as success; false means only that the conversion refused
// the new position.
bool AttStationPageModel::UpdateFixedNodePosition()
{
    const CTideStation* station = SelectedStation();
    if (!m_fixedNode || !station || !station->positionGiven)
        return true;
    const sP2Block* block = GetItemRecordBlockEntry(m_fixedNode->Record(), recFixedNode, 1);
    if (!block || !block->Data() || block->length < kFixedNodeSize)
        return true;
    std::uint8_t* p = block->Data();
    // Kept so that a refused conversion can put back the whole record, including the zeroed kind
    // field and both angles.
    const std::vector<std::uint8_t> before(p, p + block->length);
    std::memset(p + kFixedNodeKind, 0, 4);
    const std::span<std::uint8_t> node(p, static_cast<std::size_t>(block->length));
    Zel::geo2::codecs::WriteDms(node, kFixedNodeLatitude, StationDms(station->latitude, true));
    Zel::geo2::codecs::WriteDms(node, kFixedNodeLongitude, StationDms(station->longitude, false));
    if (m_env.convertFixedNode && !m_env.convertFixedNode(p, block->length)) {
        std::copy(before.begin(), before.end(), p);
        return false;
    }
    return true;
}

// Describes what UpdateFixedNodePosition is about to do, without changing anything. It reads the
// node as it stands, so ask for the note before that call overwrites the entered position. Empty
// when the station gives no position.
std::string AttStationPageModel::PositionNote() const
{
    const CTideStation* station = SelectedStation();
    if (!station || !station->positionGiven)
        return {};
    const DmsRecord latitude = StationDms(station->latitude, true), longitude = StationDms(station->longitude, false);
    const auto position = [](const DmsRecord& a, const DmsRecord& b) {
        return FormatDmsRecord(a, 0, true) + " " + FormatDmsRecord(b, 0, true);
    };
    std::string note = "The fixed node takes the station's position, " + position(latitude, longitude);
    const sP2Block* block = m_fixedNode ? GetItemRecordBlockEntry(m_fixedNode->Record(), recFixedNode, 1) : nullptr;
    if (block && block->Data() && block->length >= kFixedNodeSize) {
        const std::span<const std::uint8_t> node(block->Data(), static_cast<std::size_t>(block->length));
        const DmsRecord a = Zel::geo2::codecs::ReadDms(node, kFixedNodeLatitude);
        const DmsRecord b = Zel::geo2::codecs::ReadDms(node, kFixedNodeLongitude);
        // Positions are compared as formatted text, so a difference too small to show is not
        // reported. A node at exactly zero in both angles is treated as not entered and is not
        // mentioned.
        if (position(a, b) != position(latitude, longitude) && (DmsToDegrees(a) != 0.0 || DmsToDegrees(b) != 0.0))
            note += ", in place of the one entered for it, " + position(a, b);
    }
    return note + ".";
}

// Brings the page up to date when it is shown. The values are applied here as well because
// ReloadStations returns early for an unchanged file, and because it writes only the header, not
// the tidal values.
void AttStationPageModel::Activate()
{
    ReloadStations();
    if (SelectStation()) {
        m_buttons = {true, false, true};
        ApplyStationToRecord();
    } else {
        m_buttons = {true, false, false};
    }
    if (KeeperPtr keeper = RecordKeeper()) {
        // The record's station: number and letter, then with the letter only when it is valid.
        const char recordLetter = keeper->GetLetter() == 0 ? CTideStation::kNoLetter : keeper->GetLetter();
        int p = 0, match = -1;
        for (const auto& [name, station] : m_stations) {
            // The first match in list order wins. When the record has no valid letter, the number
            // alone decides.
            if (station.number == keeper->GetStationNumber() &&
                (!keeper->HasValidLetter() || station.letter == recordLetter) && match < 0)
                match = p;
            ++p;
        }
        // The match counts stations, not entries, so it is checked against the list before it
        // becomes the selection.
        if (match >= 0 && static_cast<std::size_t>(match) < m_entries.size())
            m_selectedIndex = match;
        // Taken from the record, so that the next header write puts the same unit and level back
        // instead of losing them.
        m_unit = keeper->GetUnit();
        m_referenceLevel = keeper->GetReferenceLevel();
    }
}

void AttStationPageModel::ChooseStation(int index)
{
    // From now on a reload looks for the chosen station again and no longer for the one in the
    // record.
    m_selectRecordStation = false;
    m_selectedIndex = index;
    if (index >= 0 && static_cast<std::size_t>(index) < m_entries.size())
        m_number = m_entries[static_cast<std::size_t>(index)].number;
    const CTideStation* station = SelectedStation();
    m_suffix =
        (!station || station->letter == CTideStation::kNoLetter) ? std::string() : std::string(1, station->letter);
    // Writes the tidal values; the header follows from UpdateDisplay. Both are needed for a
    // complete record.
    ApplyStationToRecord();
    UpdateDisplay();
}

// The new unit reaches the record through UpdateDisplay, either with the station's header or,
// without a usable station, through ClearRecordStation. ChooseReferenceLevel works the same way.
void AttStationPageModel::ChooseUnit(std::int32_t unit)
{
    m_unit = unit;
    UpdateDisplay();
}

void AttStationPageModel::ChooseReferenceLevel(std::int32_t level)
{
    m_referenceLevel = level;
    UpdateDisplay();
}

// False means the fixed node could not take the station's position. Without a usable station
// nothing is changed and the result is true.
bool AttStationPageModel::Back()
{
    if (!SelectStation())
        return true;
    m_mainRows.clear();
    m_shallowRows.clear();
    m_seasonalRows.clear();
    m_meanRows.clear();
    return UpdateFixedNodePosition();
}

bool AttStationPageModel::Finish()
{
    if (!m_item)
        return true;
    bool placed = true;
    if (SelectStation()) {
        if (KeeperPtr keeper = RecordKeeper()) {
            // The flag follows the kind SelectStation has just set, 1 for simplified and 0 for
            // harmonics.
            keeper->SetFormatFlag(m_kind == kSimplified ? 1 : 0);
            WriteStationHeader(*keeper, *SelectedStation());
        }
        ApplyStationToRecord();
        placed = UpdateFixedNodePosition();
    }
    // Comes last, since until here either kind may still be needed. Afterwards one kind remains,
    // and a station of the deleted kind would find no keeper. The deletion takes place even when
    // the fixed node could not be placed; that is reported only by the result.
    m_item->DeleteBlocksOfType(m_kind == kHarmonics ? kSimplifiedAttBlock : kFullHarmonicsBlock);
    return placed;
}

// The user edits the file in the primary folder. When it is missing there, the file now in use,
// possibly found in another folder, is copied first. An existing file is never overwritten.
bool AttStationPageModel::EditTideStations()
{
    const std::string target = PrimaryPath();
    bool ok = !target.empty();
    std::error_code ec;
    if (ok && !fs::exists(target, ec)) {
        fs::create_directories(fs::path(target).parent_path(), ec);
        // An error from creating the folder is not tested separately, as the copy into a missing
        // folder then fails too. Without a current file there is nothing to copy and ok becomes
        // false.
        ok = !m_currentFile.empty() && fs::copy_file(m_currentFile, target, fs::copy_options::none, ec);
    }
    if (!target.empty() && m_env.programFound && !m_env.programFound(m_env.tideProgram)) {
        // Not shipped with this program: say so, and how to edit the file without it (the
        // file copied into the user's folder, or to be written there when there is none).
        ShowMessage("The tide station editor \"" + m_env.tideProgram +
                        "\" is not installed (it is not part of this program and was not found). " +
                        (ok ? "Edit" : "Write") + " the file \"" + target +
                        "\" in a text editor (its format is described in the help under \"Tide-station file\"), or "
                        "name the editor in the setting \"" +
                        kTideProgramSetting + "\" of section \"" + kTideSettingsSection + "\".",
                    kCaption, MB_OK);
        return false;
    }
    // Nothing is launched unless the target file is in place, so the message below covers a failed
    // copy as well as a failed start.
    if (ok)
        ok = m_env.launch && m_env.launch(m_env.tideProgram, {target});
    if (!ok)
        ShowMessage("Failed to start Tidewright. Try to start it manually to add, edit or remove tide stations.",
                    kCaption, MB_OK);
    return ok;
}

// The old watch is stopped before the handler is exchanged, and stays stopped if no folder is
// known. Only the primary folder is watched, so a change to a file used from one of the other
// folders is not noticed here.
bool AttStationPageModel::StartWatching(FileChangeEventHandler* handler)
{
    m_watcher.Stop();
    m_watcher.SetHandler(handler);
    const auto folder = m_env.folder ? m_env.folder(kStationFolderKind) : std::nullopt;
    return folder && m_watcher.Start(*folder);
}

}  // namespace Zel::Tides
