#pragma once
// Adjustment definitions: per definition a 176-byte settings record and its
// 80-byte observation entries, stored in block 34 (older formats in block 3);
// the status texts of computations and observations.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "database/codecs/AdjustmentRecords.h"
#include "database/lists/NodeDefList.h"
#include "database/lists/ObjDefList.h"
#include "database/lists/ObsDefList.h"

class CHdrList;
class CSysDefList;
class CZELFile;
struct sSysEntry;

using AdjSettingsFields = Zel::Codecs::AdjustmentSettingsRecord;
using AdjEntryFields = Zel::Codecs::AdjustmentEntryRecord;

enum AdjEntryMode : std::int32_t { entryUsed = 0, entryPartner = 1, entryUnused = 2 };

struct sAdjEntry {
    static constexpr std::size_t kSize = AdjEntryFields::kSize;
    static constexpr std::size_t kOldSize = AdjEntryFields::kOldSize;
    std::array<std::uint8_t, kSize> bytes{};
    // In memory the entry points at its observation and the observation's nodes.
    ObsRecord* observation = nullptr;
    NodeRecord* node = nullptr;
    NodeRecord* node2 = nullptr;

    static sAdjEntry Defaults();
    AdjEntryFields Fields() const { return AdjEntryFields::Read(bytes); }
    template <class Change>
    void Edit(Change change)
    {
        AdjEntryFields f = Fields();
        change(f);
        f.WriteTo(bytes);
    }
    std::int32_t Mode() const;
    void SetMode(std::int32_t mode);
    // The linked observation's number, or the stored number when not linked.
    std::int32_t ObservationNumber() const;
};

class CAdjustDef {
public:
    static constexpr std::size_t kSettingsSize = AdjSettingsFields::kSize;
    static constexpr std::size_t kOldSettingsSize = AdjSettingsFields::kOldSize;
    using Settings = std::array<std::uint8_t, kSettingsSize>;

    CAdjustDef();
    CAdjustDef(std::int32_t id, const std::string& name);
    CAdjustDef(const CAdjustDef& other) { *this = other; }
    CAdjustDef& operator=(const CAdjustDef& other);

    void SetLists(CObjDefList* objects, CSysDefList* systems, CObsDefList* observations, CNodeDefList* nodes);
    void InitSettings(std::int32_t id, const std::string& name);
    Settings& GetSettings() { return m_settings; }
    const Settings& GetSettings() const { return m_settings; }
    AdjSettingsFields SettingsFields() const { return AdjSettingsFields::Read(m_settings); }
    template <class Change>
    void EditSettings(Change change)
    {
        AdjSettingsFields f = SettingsFields();
        change(f);
        f.WriteTo(m_settings);
    }
    std::int32_t GetId() const;
    std::string GetName() const;
    std::uint32_t GetContentFlags() const;

    std::vector<std::unique_ptr<sAdjEntry>>& Entries() { return m_entries; }
    const std::vector<std::unique_ptr<sAdjEntry>>& Entries() const { return m_entries; }

    sAdjEntry* FindEntry(std::int32_t observationNumber) const;
    bool AddEntry(std::unique_ptr<sAdjEntry> entry);
    bool CreateEntry(ObsRecord* observation, const sAdjEntry* templateEntry = nullptr);
    bool UseObservation(ObsRecord* observation);
    bool SetObservationDefault(ObsRecord* observation);
    void UpdateContentFlags();
    float GetObservationLimit(std::int32_t type, bool zeroMeansNone, bool inUseOnly) const;

    void DeleteEntries();
    bool RemoveEntryAt(std::size_t index);
    bool RemoveObservation(const ObsRecord* observation);
    bool HasLinkedEntry(const ObsRecord* observation) const;
    static bool IsEntryLinked(const sAdjEntry* entry) { return entry && entry->observation; }
    static bool IsEntryUsed(const sAdjEntry* e) { return IsEntryLinked(e) && e->Mode() == entryUsed; }
    static bool IsEntryPartner(const sAdjEntry* e) { return IsEntryLinked(e) && e->Mode() == entryPartner; }
    static bool IsEntryUnused(const sAdjEntry* e) { return IsEntryLinked(e) && e->Mode() == entryUnused; }
    bool IsObservationUsed(const ObsRecord* observation) const;
    bool IsObservationPartner(const ObsRecord* observation) const;
    bool IsObservationUnused(const ObsRecord* observation) const;
    bool HasObservationNumber(std::int32_t number) const;
    bool UsesNode(std::int32_t nodeNumber, bool includeOffsets) const;
    bool UsesSystem(std::int32_t systemId, std::int32_t objectId) const;
    bool UsesObjectNodes(std::int32_t objectId, const CNodeDefList& nodes) const;
    bool UsesObjectInUse(std::int32_t objectId, const CNodeDefList& nodes, bool positionOnly) const;
    // UsesObjectNodes for the object of a node (resolved through the bound node and
    // object lists), and for the objects linked to an object through node links.
    bool UsesNodeObject(std::int32_t nodeNumber) const;
    bool UsesLinkedObjects(std::int32_t objectId, const CHdrList& header) const;

    // Queries over the linked entries of one mode. An object id of 0 or less matches any object.
    // The system's observations, with `positionOnly` only position or bundle observations.
    bool UsesSystemRecord(const sSysEntry& system, std::int32_t mode, bool positionOnly) const;
    // GPS or position observations whose node belongs to the object.
    bool UsesObjectPosition(std::int32_t objectId, std::int32_t mode) const;
    // USBL observations whose second node belongs to the object.
    bool UsesObjectUsbl(std::int32_t objectId, std::int32_t mode) const;
    // Height observations, or observations at a fixed node, touching the object.
    bool UsesHeightOrFixedNode(std::int32_t objectId, std::int32_t mode) const;
    // Height-aiding observations whose node belongs to the object.
    bool UsesHeightAiding(std::int32_t objectId, std::int32_t mode) const;

    // Links every entry to its observation (by number) and the observation's nodes.
    void LinkEntries();

private:
    void ApplyMinimumLimit(sAdjEntry& entry) const;
    bool SetObservationMode(ObsRecord* observation, std::int32_t mode);
    bool ObservationState(const ObsRecord* observation, std::int32_t mode) const;
    bool NodeOfObject(std::int32_t nodeNumber, std::int32_t objectId) const;
    template <class Test>
    bool AnyLinkedEntry(std::int32_t mode, Test test) const;

    CObjDefList* m_objects = nullptr;
    CSysDefList* m_systems = nullptr;
    CObsDefList* m_observations = nullptr;
    CNodeDefList* m_nodes = nullptr;
    std::vector<std::unique_ptr<sAdjEntry>> m_entries;
    Settings m_settings{};
};

// A combo box that takes entries with an item value.
class IAdjCombo {
public:
    virtual ~IAdjCombo() = default;
    virtual void SetRedraw(bool on) = 0;
    virtual void ResetContent() = 0;
    virtual int AddEntry(const std::string& text, const void* itemData) = 0;
    virtual void SetCurSel(int index) = 0;
};

class CAdjDefList {
public:
    static constexpr std::uint8_t kFormat = 6;
    // Counts above these are refused as damaged.
    static constexpr std::int32_t kMaxDefinitions = 10000;
    static constexpr std::int32_t kMaxEntries = 1000000;

    std::vector<std::unique_ptr<CAdjustDef>> items;
    std::uint8_t format = kFormat;

    CAdjDefList() = default;
    CAdjDefList(const CAdjDefList& o) { *this = o; }
    CAdjDefList& operator=(const CAdjDefList& o);

    void DeleteAll() { items.clear(); }
    std::size_t GetCount() const { return items.size(); }
    void SetLists(CObjDefList* objects, CSysDefList* systems, CObsDefList* observations, CNodeDefList* nodes);

    float GetObservationLimit(std::int32_t type, bool zeroMeansNone, bool inUseOnly) const;
    // The definitions of block 34 (the caller begins and ends the block).
    void Write(CZELFile& file);
    // With `readFormat` the format byte comes first; with `link` the entries are linked
    // to the bound observation list. False on a short read or a damaged count.
    bool Read(CZELFile& file, bool readFormat, bool link);
    // Definitions without a reference node whose id is missing (0, or below -1, which
    // names the fixed-nodes definition) or repeats an earlier definition's id get the
    // smallest positive id no definition holds. Read runs it before linking the entries.
    // Returns the number of definitions renumbered.
    int AssignMissingIds();

    void FillCombo(IAdjCombo& combo, std::int32_t selectedId, bool withPriorityEntry) const;
    void FillList(std::vector<std::string>& names, std::vector<std::int32_t>& ids) const;
    bool CreateFixedNodesDefinition(const CNodeDefList* nodes, CObsDefList* observations);

private:
    CObjDefList* m_objects = nullptr;
    CSysDefList* m_systems = nullptr;
    CObsDefList* m_observations = nullptr;
    CNodeDefList* m_nodes = nullptr;
};

std::string GetSolutionStatusText(std::uint32_t status, const std::string& separator, std::int32_t node = 0,
                                  float threshold = 0.0f);
std::string GetObservationStatusText(std::uint32_t status, const std::string& separator);
std::string GetObservationStatusShortText(std::uint32_t status);
std::string GetDopName(std::int32_t kind);
