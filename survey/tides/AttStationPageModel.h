#pragma once
// The logic of the "ATT Station" page: finds the tide-station file in the
// product folders, lists its stations, copies the chosen station's header and
// constants into the ATT node item's station record and its position into the
// fixed node, and starts the external tide program on the file. The page
// (a view) shows what this holds; the folder watcher tells it to reload.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "database/items/ItemData.h"
#include "foundation/text/LatLonFormat.h"
#include "foundation/text/ZelTime.h"
#include "survey/tides/FileSystemWatcher.h"
#include "survey/tides/TideStationFile.h"
#include "survey/tides/TideStationRecords.h"

namespace Zel::Tides {

inline constexpr std::int32_t kStationFolderKind = 29;
// The user setting that names the external tide program.
inline constexpr const char* kTideSettingsSection = "Tides";
inline constexpr const char* kTideProgramSetting = "TideProgram";

// Outside services of the page, replaceable in tests.
struct AttStationEnvironment {
    // The product folder of a kind, nullopt when it is not known.
    std::function<std::optional<std::string>(int kind)> folder;
    // Starts the program with the arguments (no shell, no waiting); false when it cannot start.
    std::function<bool(const std::string& program, const std::vector<std::string>& arguments)> launch;
    // Whether the program is there to start (a path, or a name on PATH); unset: taken as there.
    std::function<bool(const std::string& program)> programFound;
    std::function<CZELTime()> now;
    // Converts the fixed node's record 204 after its position changed (the chart datum);
    // false when it cannot, the record then unchanged.
    std::function<bool(std::uint8_t* record, std::int32_t length)> convertFixedNode;
    // The external tide program: a path, or a name looked up on PATH.
    std::string tideProgram = "tidewright";
    int readAttempts = 25;
    std::chrono::milliseconds retryDelay{25};

    // Folders from the product folder kinds, the program started by
    // SpawnProcess (the "TideProgram" setting of section "Tides", else
    // "tidewright" on PATH), the system clock.
    static AttStationEnvironment Default();
};

class AttStationPageModel {
public:
    enum Mode : std::int32_t { kNew = 1, kEdit = 3, kCopy = 5 };
    enum Kind : std::int32_t { kNone = 0, kSimplified = 1, kHarmonics = 2 };

    struct Entry {
        std::string text;
        std::int32_t number = 0;
    };
    struct Buttons {
        bool back = true, next = false, finish = false;
    };

    // For the node editor: a new item (mode 1), or a copy of items[index]
    // (modes 3 and 5; an index outside the items throws std::invalid_argument).
    AttStationPageModel(const CItemDataArray& items, int index, int mode, AttStationEnvironment environment);
    // Without an item, for the views' LocateStationData and BuildRowLists.
    explicit AttStationPageModel(int kind, AttStationEnvironment environment = AttStationEnvironment::Default());
    ~AttStationPageModel();

    bool LocateStationData(std::string& path) const;
    // Folder kind 29 plus the file name, whether or not it exists.
    std::string PrimaryPath() const;
    void BuildRowLists();
    // True when the list was rebuilt; false when the file is unchanged.
    bool ReloadStations();
    bool SelectStation();
    const CTideStation* SelectedStation() const;

    // Page events.
    void Activate();
    void ChooseStation(int index);
    void ChooseUnit(std::int32_t unit);
    void ChooseReferenceLevel(std::int32_t level);
    // What the unit and reference-level lists show (-1: nothing), without redisplay.
    void SetListSelections(std::int32_t unit, std::int32_t level)
    {
        m_unit = unit;
        m_referenceLevel = level;
    }
    // The station's position goes to the fixed node (see UpdateFixedNodePosition).
    bool Back();
    // Stores the station and keeps only the record of the kind; false when the
    // station's position could not be given to the fixed node.
    bool Finish();
    // Copies the file into folder kind 29 when it is missing there, then
    // starts the tide program on it; false (message 2283 shown) on failure.
    bool EditTideStations();

    // Watching folder kind 29 while the page is active.
    bool StartWatching(FileChangeEventHandler* handler);
    void StopWatching() { m_watcher.Stop(); }
    bool IsWatching() const { return m_watcher.IsWatching(); }

    // What the page shows.
    const std::vector<Entry>& Entries() const { return m_entries; }
    int SelectedIndex() const { return m_selectedIndex; }
    bool ListEnabled() const { return m_listEnabled; }
    const std::string& CurrentFile() const { return m_currentFile; }
    std::string FileText() const;  // the path, or "FILE NOT FOUND"
    std::int32_t NumberValue() const { return m_number; }
    const std::string& SuffixText() const { return m_suffix; }
    const std::string& TimeZoneText() const { return m_timeZone; }
    const std::string& CommentText() const { return m_comment; }
    const DmsRecord& Latitude() const { return m_latitude; }
    const DmsRecord& Longitude() const { return m_longitude; }
    const CZELTime& Date() const { return m_date; }
    std::int32_t Unit() const { return m_unit; }
    std::int32_t ReferenceLevel() const { return m_referenceLevel; }
    Buttons WizardButtons() const { return m_buttons; }
    int GetKind() const { return m_kind; }

    const std::vector<std::int32_t>& MainRows() const { return m_mainRows; }
    const std::vector<std::int32_t>& ShallowRows() const { return m_shallowRows; }
    const std::vector<std::int32_t>& SeasonalRows() const { return m_seasonalRows; }
    const std::vector<std::int32_t>& MeanRows() const { return m_meanRows; }

    CItemData& Item() { return *m_item; }
    std::unique_ptr<CItemData> TakeItem() { return std::move(m_item); }
    // The fixed node item of the sheet (record 204), not owned.
    void SetFixedNode(CItemData* fixedNode) { m_fixedNode = fixedNode; }
    // The keeper of the item's record of the current kind; null without one.
    KeeperPtr RecordKeeper() const;

    // "%c%02d:%02d" of a time zone in hours.
    static std::string FormatTimeZone(double hours);

private:
    void SetCurrentFile(const std::string& path, std::int64_t time);
    void FillStationList();
    void UpdateDisplay();
    void WriteStationHeader(TideStationRecordKeeper& keeper, const CTideStation& station) const;
    void ShowStation(const CTideStation& station);
    void ClearDisplay();
    void ClearRecordStation();
    void ApplyStationToRecord();
    // The fixed node takes the selected station's position when the station file gives
    // one, converted by the chart datum; a position that cannot be converted leaves the
    // node as it was and gives false.
    bool UpdateFixedNodePosition();

public:
    // What Back and Finish do to the fixed node's position, for the page to say: empty without
    // a selected station that gives a position; else that the node takes the station's
    // position, and the one entered for it when that differs.
    std::string PositionNote() const;

private:
    void Warn(const std::string& text) const;

    AttStationEnvironment m_env;
    int m_mode = 0;
    std::unique_ptr<CItemData> m_item;
    CItemData* m_fixedNode = nullptr;
    int m_kind = kNone;
    std::vector<std::int32_t> m_mainRows, m_shallowRows, m_seasonalRows, m_meanRows;
    TideStationMap m_stations;
    std::map<std::int32_t, std::string> m_numberIndex;
    FileSystemWatcher m_watcher;
    std::string m_currentFile;
    std::int64_t m_currentFileTime = 0;
    bool m_selectRecordStation = false;
    std::vector<Entry> m_entries;
    bool m_listEnabled = true;
    int m_selectedIndex = -1;
    std::int32_t m_number = 0;
    std::string m_suffix, m_timeZone, m_comment;
    DmsRecord m_latitude, m_longitude{0, 0, 0.0f, 'E'};
    CZELTime m_date;
    std::int32_t m_unit = -1;
    std::int32_t m_referenceLevel = -1;
    Buttons m_buttons;
};

}  // namespace Zel::Tides
