// The passes that build the object, node, observation, link, system and
// channel items from the header records and the system definitions.
#include <algorithm>
#include <array>
#include <optional>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "document/SubBlockFields.h"
#include "document/PassLookups.h"
#include "document/PassTools.h"
#include "document/TamsoraDoc.h"
#include "database/codecs/GeodeticRecords.h"
#include "database/codecs/ObjectRecords.h"
#include "database/codecs/ObservationRecords.h"
#include "database/codecs/PositionRecords.h"
#include "database/codecs/PpsRecords.h"
#include "database/codecs/ReferenceStationRecords.h"
#include "database/codecs/SystemBlockRecords.h"
#include "database/codecs/DredgeSystemRecords.h"
#include "database/codecs/TemplateRecords.h"
#include "document/BlockRecords.h"
#include "database/codesets/ObservationTypes.h"
#include "foundation/text/Log.h"
#include "foundation/text/StringFunctions.h"

using namespace docpass;
using subblockfields::Edit;
using subblockfields::FieldOf;
using subblockfields::NumbersOf;
using subblockfields::RecordOf;
using subblockfields::SetField;
using namespace Zel::Codecs;

namespace {

// The records of `id` whose word `word` is `value` and that no earlier item took.
// The word is where the record kind keeps its owner: the object (214 at 0, 210
// at 1), the stored object (269, 270 at 0), the system (253, 256 at 0; 217 at 2;
// 225, 264 at 1) or the dredging system's trigger owner (212 at 1).
void AddWhere(CItemData& item, HeaderLookup& header, HeaderRecordId id, int word, std::int32_t value)
{
    for (const sHdrEntry* e : header.Where(id, word, value))
        if (header.Take(e))
            AddCopy(item, e);
}

// The records of `id` keyed (a, b) in their first two words that no earlier item took.
void AddWhere2(CItemData& item, HeaderLookup& header, HeaderRecordId id, std::int32_t a, std::int32_t b)
{
    for (const sHdrEntry* e : header.Where(id, 0, a))
        if (FieldOf(e, &RecordHead::second, 0) == b && header.Take(e))
            AddCopy(item, e);
}

// System types whose item takes header records of one kind each, found by the system id or by
// the system's first two keys, and has a fixed item type.
struct SystemRecordsRow {
    std::int32_t systemType;
    bool byKeys;
    std::int32_t itemType;
    std::array<HeaderRecordId, 3> records;
    std::size_t count;
};

constexpr SystemRecordsRow kSystemRecords[] = {
    {stUsbl, true, typeObjectSystem, {recUsblSystem, recUsblPositioning, recUsblQuality}, 3},
    {stPitchRollHeave, true, typeObjectSystem, {recMotionSensor}, 1},
    {stMagnetometer, true, typeObjectSystem, {recSingleBeam}, 1},
    {stSidescanSonar, false, typeObjectSystem, {recSideScan}, 1},
    {stSubBottomProfiling, false, typeObjectSystem, {recSubBottom}, 1},
    {stAdcp, false, typeObjectSystem, {recAdcp}, 1},
    {stClosureOutput, false, typeSystem, {recClosure}, 1},
    {stP594Generator, false, typeSystem, {recP594}, 1},
    {stGunController, false, typeSystem, {recGunController}, 1},
    {stSidescanSonarOld, false, typeSystem, {recSideScanZ8900}, 1},
    {stEventing, false, typeSystem, {recEventing}, 1},
    {stDifferentialCorrections, false, typeSystem, {}, 0},
    {stExternalHeader, false, typeSystem, {}, 0},
    {stOutput, false, typeSystem, {}, 0},
    {stOffset, false, typeSystem, {}, 0},
    {stTideGauge, false, typeSystem, {}, 0},
    {stMiscellaneous, false, typeSystem, {}, 0},
    {stSoundVelocityProfile, false, typeSystem, {}, 0},
    {stComputedAttitude, false, typeSystem, {}, 0},
    {stComputedHeight, false, typeSystem, {}, 0},
};

const SystemRecordsRow* SystemRecordsOf(std::int32_t systemType)
{
    for (const SystemRecordsRow& row : kSystemRecords)
        if (row.systemType == systemType)
            return &row;
    return nullptr;
}

// The system items that hold further channels (single-beam devices, time systems with their
// pulse systems), by each channel's driver, port and first key, for the echosounder that joins
// one of them as a further channel. Told of every item and channel the pass adds.
class ChannelHosts {
public:
    explicit ChannelHosts(const CItemDataArray& items)
    {
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].IsSystemItem() && items[i].sysEntries)
                for (const sSysEntry& f : *items[i].sysEntries)
                    Add(static_cast<int>(i), f);
    }

    // Item `index` (a system item) holds `channel`.
    void Add(int index, const sSysEntry& channel)
    {
        Hosts& hosts = m_byKey[KeyOf(channel)];
        std::vector<int>& list = channel.Text1().empty() ? hosts.withoutText : hosts.withText;
        const auto at = std::lower_bound(list.begin(), list.end(), index);
        if (at == list.end() || *at != index)
            list.insert(at, index);
        m_held.insert(Held(index, channel.SystemId()));
    }

    // The echosounder item that takes `s` as a further channel: the first that holds one of the
    // same driver, port and first key, where one of the two has no first text, and does not hold
    // the system id yet (a device holds a system id once: with duplicate ids the choice of device
    // must not depend on the order of the records). -1 for none.
    int HostOf(const sSysEntry& s) const
    {
        const auto found = m_byKey.find(KeyOf(s));
        if (found == m_byKey.end())
            return -1;
        const std::int32_t sid = s.SystemId();
        const auto first = [&](const std::vector<int>& list) {
            for (const int index : list)
                if (!m_held.contains(Held(index, sid)))
                    return index;
            return -1;
        };
        const int bare = first(found->second.withoutText);
        if (!s.Text1().empty())
            return bare;
        const int texted = first(found->second.withText);
        return bare < 0 ? texted : texted < 0 ? bare : std::min(bare, texted);
    }

private:
    using Key = std::array<std::int32_t, 3>;
    // Items in item order, those with a channel of no first text and those with one of a text.
    struct Hosts {
        std::vector<int> withoutText, withText;
    };
    static Key KeyOf(const sSysEntry& s) { return {s.DriverId(), s.Port(), s.SystemKey(0)}; }
    static std::uint64_t Held(int index, std::int32_t sid)
    {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(index)) << 32) | static_cast<std::uint32_t>(sid);
    }
    std::map<Key, Hosts> m_byKey;
    std::unordered_set<std::uint64_t> m_held;
};

// The first system item of each system id (its own record's id), told of every item the pass adds.
class SystemItemsById {
public:
    explicit SystemItemsById(const CItemDataArray& items)
    {
        for (std::size_t i = 0; i < items.size(); ++i)
            Add(items, static_cast<int>(i));
    }
    void Add(const CItemDataArray& items, int index)
    {
        const sItemData& item = items[static_cast<std::size_t>(index)];
        if (item.IsSystemItem())
            m_first.try_emplace(item.sys.SystemId(), index);
    }
    int Find(std::int32_t sid) const
    {
        const auto found = m_first.find(sid);
        return found == m_first.end() ? -1 : found->second;
    }

private:
    std::unordered_map<std::int32_t, int> m_first;
};

// The position record of a navigation system, in the newest of its three forms found, with its
// datum moved past the three built-in ones (the datum key record's, when there is one); the
// system's first key follows the datum.
void AddPositionRecord(CItemData& item, HeaderLookup& lookup, sSysEntry& s)
{
    using Zel::geo2::codecs::DatumKeyRecord;
    const std::int32_t k17 = s.SystemKey(0), k18 = s.SystemKey(1), k19 = s.SystemKey(2);
    const sHdrEntry* d = lookup.Find(Zel::geo2::codecs::blockDatumKey, k17, -1, -1);
    sHdrEntry* e = nullptr;
    std::int32_t form = 0;
    for (const std::int32_t f : {PositionRecord::kId, PositionRecord::kOldId, PositionRecord::kOldestId})
        if (!e && (e = lookup.Find(f, k17, k18, k19)))
            form = f;
    if (!e)
        return;
    std::optional<PositionRecord> position;
    if (e->data.size() >= PositionRecord::MinimumSize(form))
        position = PositionRecord::Read(form, e->data);
    std::int32_t datum = position ? position->datumId : 0;
    const std::optional<DatumKeyRecord> key = RecordOf<DatumKeyRecord>(d);
    if (key && key->datumId <= 3)
        datum = key->datumId + 3;
    else if (datum <= 3)
        datum = 4;
    if (position) {
        position->datumId = datum;
        position->WriteTo(form, e->data);
        lookup.Rekey(e);
    }
    s.SetSystemKey(0, datum);
    AddCopy(item, e);
}

// System types with no item kind (0 among them): kept as stored and written back on save.
bool IsKeptSystemType(std::int32_t systemType)
{
    switch (systemType) {
    case stStreamerCompass:
    case stAuxiliarySeismic:
    case stStreamerDepth:
    case stGunArrayDepth:
    case stGunArrayPressure: return true;
    default: return systemType < stSinglebeamEchosounder || systemType > stComputedHeight;
    }
}

}  // namespace

void CTamsoraDoc::ItemPerRecord(HeaderRecordId id, std::int32_t itemType)
{
    for (const sHdrEntry* e : PassEntriesOf(id)) {
        CItemData item(itemType);
        AddCopy(item, e);
        AppendItem(item);
    }
}

void CTamsoraDoc::BuildObjectItems()
{
    state.objectsPresent = (PassFirstEntry(recObjectOld) || PassFirstEntry(recObject)) ? 1 : 0;
    std::optional<HeaderLookup> own;
    HeaderLookup& lookup = PassLookup(own);
    auto addObject = [&](const sHdrEntry* e, bool current) {
        const std::int32_t k = FieldOf(e, &OutlineHeader::objectId, 0);
        CItemData item(typeObject);
        AddCopy(item, e);
        const sHdrEntry* parameters = lookup.Find(recObjectParameters, k, -1, -1);
        AddCopy(item, parameters);
        for (HeaderRecordId id : {recSteeredPoint, recNavigation, recObjectTimeCorrection})
            AddCopy(item, lookup.Find(id, k, -1, -1));
        // The squat model (213) and its table entries (214): without the model the entries mean nothing.
        AddCopy(item, lookup.Find(recSquatParameters, k, -1, -1));
        AddWhere(item, lookup, recSquatTable, 0, k);
        if (FieldOf(parameters, &ObjectRecord::type, 0) == 12) {
            if (const sHdrEntry* r208 = lookup.Find(recHeadModelHeader, k, -1, -1)) {
                AddCopy(item, r208);
                AddWhere(item, lookup, recHeadModelCell, 1, k);
            }
        }
        if (current) {
            if (const sHdrEntry* r268 = lookup.Find(recShape, k, -1, -1)) {
                AddCopy(item, r268);
                const std::int32_t m = FieldOf(r268, &OutlineSettings::blobObjectId, 0);
                AddWhere(item, lookup, recBlobDirectory, 0, m);
                AddWhere(item, lookup, recBlobPiece, 0, m);
            }
        }
        AppendItem(item);
    };
    auto addGunArray = [&](const sHdrEntry* e) {
        const auto array = RecordOf<GunArray>(e).value_or(GunArray{});
        const std::int32_t k = array.towingObjectId, j = array.arrayId;
        CItemData item(typeObject);
        AddCopy(item, e);
        AddCopy(item, lookup.Find(recGunArrayGeometry, k, j, -1));
        AddWhere2(item, lookup, recGunDefinition, k, j);
        AddCopy(item, lookup.Find(recGunArrayDepth, k, j, -1));
        AddWhere2(item, lookup, recGunArrayDepthSensor, k, j);
        AddCopy(item, lookup.Find(recGunArrayDepthH32n2, k, j, -1));
        AddCopy(item, lookup.Find(recGunFiringSequence, k, j, -1));
        AddWhere2(item, lookup, recGunArrayPressure, k, j);
        AddCopy(item, lookup.Find(recGunArrayPressureH34n1, k, j, -1));
        AppendItem(item);
    };
    auto addBundle = [&](const sHdrEntry* e) {
        const std::int32_t k = FieldOf(e, &BundleRecord::objectId, 0);
        CItemData item(typeObject);
        const sHdrEntry* own = lookup.Find(recBundle, k, -1, -1);
        AddCopy(item, own ? own : e);
        AddCopy(item, lookup.Find(recObjectParameters, k, -1, -1));
        AppendItem(item);
    };
    // Objects of every kind come back in the order they were saved in (a save writes
    // them in the order of the tree); kinds keep the order of the passes otherwise.
    struct Built {
        std::size_t place;
        int kind;
        const sHdrEntry* entry;
    };
    std::vector<Built> built;
    const HeaderRecordId kinds[] = {recObjectOld, recObject, GunArray::kId, BundleRecord::kId};
    for (int kind = 0; kind < 4; ++kind)
        for (const sHdrEntry* e : PassEntriesOf(kinds[kind]))
            built.push_back({0, kind, e});
    std::unordered_map<const sHdrEntry*, std::size_t> place;
    for (const auto& b : built)
        place.emplace(b.entry, 0);
    std::size_t n = 0;
    for (const auto& entry : header.Entries())
        if (auto it = place.find(entry.get()); it != place.end())
            it->second = ++n;
    bool placed = true;
    for (auto& b : built) {
        b.place = place[b.entry];
        placed = placed && b.place != 0;
    }
    // Entries the header does not hold keep the order of their kinds.
    if (placed)
        std::stable_sort(built.begin(), built.end(), [](const Built& a, const Built& b) { return a.place < b.place; });
    for (const Built& b : built) {
        switch (b.kind) {
        case 0: addObject(b.entry, false); break;
        case 1: addObject(b.entry, true); break;
        case 2: addGunArray(b.entry); break;
        default: addBundle(b.entry); break;
        }
    }
}

void CTamsoraDoc::BuildVariableNodeItems() { ItemPerRecord(recVariableNode, typeVariableNode); }

void CTamsoraDoc::BuildFixedNodeItems() { ItemPerRecord(recFixedNode, typeFixedNode); }

void CTamsoraDoc::BuildAttNodeItems()
{
    ItemPerRecord(recSimplifiedAtt, typeAttNode);
    ItemPerRecord(recFullHarmonicsAtt, typeAttNode);
}

void CTamsoraDoc::BuildObservationItems()
{
    std::optional<HeaderLookup> own;
    HeaderLookup& lookup = PassLookup(own);
    // Sorted, for binary searches.
    std::vector<std::int32_t> systemIds(sysDefs.GetCount());
    for (std::size_t n = 0; n < sysDefs.GetCount(); ++n)
        systemIds[n] = sysDefs[n].SystemId();
    std::sort(systemIds.begin(), systemIds.end());
    for (const sHdrEntry* e : PassEntriesOf(recObservation)) {
        const auto definition = NumbersOf<ObservationDefinitionRecord>(e).value_or(ObservationDefinitionRecord{});
        const std::int32_t kind = definition.type, i = definition.id, system = definition.systemId;
        const bool defined = system > 0 && std::binary_search(systemIds.begin(), systemIds.end(), system);
        CItemData item(!defined ? typeUndefined : kind == 59 ? typeTideObservation : typeObservation);
        const sHdrEntry* own = lookup.Find(recObservation, i, -1, -1);
        AddCopy(item, own ? own : e);
        AddCopy(item, lookup.Find(recCompositeObservation, i, -1, -1));
        AddCopy(item, lookup.Find(recCompositeRange, i, -1, -1));
        if (const sHdrEntry* r68 = lookup.Find(recObservationParameters, i, -1, -1)) {
            AddCopy(item, r68);
        } else {
            Zel::Codecs::ObservationParametersRecord p;
            p.type = kind;
            p.id = i;
            p.scale = 1.0;
            p.sd = GetDefaultObservationSdInUnits(kind, definition.unit, 0.0, units);
            std::vector<std::uint8_t> r(Zel::Codecs::ObservationParametersRecord::kSize, 0);
            p.WriteTo(r);
            AddNew(item, Zel::Codecs::ObservationParametersRecord::kId, r);
        }
        if (lookup.HoldsKey1(recObservationChannel, i))
            for (int n = 1; n <= 32; ++n)
                AddCopy(item, lookup.Find(recObservationChannel, i, n, -1));
        if (!defined) {
            // Kept (and saved again) without a place in the tree.
            const std::string named = definition.name.empty() ? "" : " \"" + definition.name + "\"";
            m_loadWarnings.push_back(
                FormatString("Observation %d%s refers to system %d, which is not defined", i, named.c_str(), system));
            m_undefinedSystemObservations.push_back(m_loadWarnings.back());
            ZLog::LogMessage(ZLog::Warning, "%s", m_loadWarnings.back().c_str());
        }
        AppendItem(item);
    }
}

void CTamsoraDoc::BuildLinkItems() { ItemPerRecord(recNodeLink, typeObjectLink); }

void CTamsoraDoc::BuildSystemItems()
{
    std::optional<HeaderLookup> own;
    HeaderLookup& lookup = PassLookup(own);
    // The loop adds no observation or node blocks: those are searched through
    // an index, the blocks it does add directly.
    const ItemBlockIndex built(items, {recObservation, recVariableNode, recFixedNode});
    const BlockFinder findBlock = [&](ItemBlockType t, std::int32_t k1, std::int32_t k2, std::int32_t k3) {
        if (t == recObservation || t == recVariableNode || t == recFixedNode)
            return built.Find(t, k1, k2, k3);
        return subblockfields::FindByKeys(items, t, k1, k2, k3);
    };
    items.reserve(items.size() + sysDefs.GetCount());
    ChannelHosts hosts(items);
    SystemItemsById systemItems(items);
    for (std::size_t index = 0; index < sysDefs.GetCount(); ++index) {
        sSysEntry s = sysDefs[index];
        const std::int32_t type = s.SystemType(), sid = s.SystemId();
        const std::int32_t k17 = s.SystemKey(0), k18 = s.SystemKey(1);
        std::int32_t itemType = typeObjectSystem;
        CItemData item(typeObjectSystem);
        auto byId = [&](HeaderRecordId id) { AddCopy(item, lookup.Find(id, sid, -1, -1)); };
        auto byKeys = [&](HeaderRecordId id) { AddCopy(item, lookup.Find(id, k17, k18, -1)); };
        const SystemRecordsRow* row = SystemRecordsOf(type);
        bool kept = !row && IsKeptSystemType(type);
        if (row) {
            for (std::size_t r = 0; r < row->count; ++r)
                row->byKeys ? byKeys(row->records[r]) : byId(row->records[r]);
            itemType = row->itemType;
        }
        // The types of the table and the kept ones are done; the others have their own steps.
        switch (row || kept ? stUndefined : type) {
        case stUndefined: break;
        case stSinglebeamEchosounder: {
            if (const int hostIndex = hosts.HostOf(s); hostIndex >= 0) {
                sItemData* host = &items[static_cast<std::size_t>(hostIndex)];
                CItemData merged(host);
                byKeys(recSingleBeam);
                byKeys(recRawData);
                for (const sP2Block& b : Blocks(item.Record()))
                    merged.AddBlock(b.type, b.Data(), b.length);
                AddWhere(merged, lookup, recDriverSetting, 0, sid);
                host->blocks = merged.Record().blocks;
                host->sysEntries->push_back(s);
                hosts.Add(hostIndex, s);
                continue;
            }
            byKeys(recSingleBeam);
            byKeys(recRawData);
            item.AddSysEntry(s);
            const std::string name = s.RawName();
            if (const auto cut = name.find(" ["); cut != std::string::npos && cut > 0)
                s.SetRawName(name.substr(0, std::min<std::size_t>(cut, 75)));
            break;
        }
        case stPositionNavigation: AddPositionRecord(item, lookup, s); break;
        case stTimeSynchronization:
            byId(recPps);
            byId(recPpsTimeTag);
            item.AddSysEntry(s);
            itemType = typeSystem;
            break;
        case stMultibeamEchosounder:
            byId(recMultibeam);
            byId(recWaterColumn);
            byId(recSnippets);
            for (int n = 0;; ++n) {
                const sHdrEntry* r = lookup.Find(recMultibeamRange, sid, n, -1);
                if (!r)
                    break;
                AddCopy(item, r);
            }
            break;
        case stMultiTransducer:
            byId(recMultiTransducer);
            AddWhere(item, lookup, recBendingModel, 0, sid);
            break;
        case stDredging: {
            const sHdrEntry* r = lookup.Find(recDredge, sid, -1, -1);
            AddCopy(item, r);
            byId(recDredgeProduction);
            if (r) {
                const std::int32_t key = FieldOf(r, &DredgeMainRecord::systemId, 0);
                AddWhere(item, lookup, recDredgeBay, 2, key);
                AddWhere(item, lookup, recDredgeTds, 1, key);
                AddWhere(item, lookup, recDumping, 1, key);
                AddWhere(item, lookup, recDredgeTrigger, 1, key);
            }
            break;
        }
        case stAis:
        case stArpa:
            byId(recArpa);
            itemType = type == stAis ? typeSystem : typeObjectSystem;
            break;
        case stPpsPulse: {
            const sHdrEntry* r251 = lookup.Find(recPpsPulse, sid, -1, -1);
            const int pulseIndex = r251 ? systemItems.Find(FieldOf(r251, &PpsAdapterLinkRecord::systemId, 0)) : -1;
            if (pulseIndex >= 0) {
                sItemData* pulse = &items[static_cast<std::size_t>(pulseIndex)];
                CItemData joined(pulse);
                AddCopy(joined, r251);
                pulse->blocks = joined.Record().blocks;
                if (!pulse->sysEntries)
                    pulse->sysEntries = std::make_shared<SysEntryArray>();
                pulse->sysEntries->push_back(s);
                hosts.Add(pulseIndex, s);
                continue;
            }
            kept = true;
            AddCopy(item, r251);
            break;
        }
        default:
            byId(recQualityH5500);
            itemType = SystemObjectIdWith(s, findBlock) >= 1 ? typeObjectSystem : typeSystem;
            break;
        }
        if (kept) {
            // No item kind: kept with its records and written back on save.
            // The record is also its further record: that marks the item as a
            // kept system for the save whatever the system type (0 included).
            itemType = typeUndefined;
            item.AddSysEntry(s);
            m_loadWarnings.push_back(
                FormatString("System %d (type %d) has no item kind and is kept as stored", sid, type));
            ZLog::LogMessage(ZLog::Warning, "%s", m_loadWarnings.back().c_str());
        }
        // The antenna heights of its nodes (word 3 the system), as a save leaves them.
        if (HoldsAntennaHeights(type))
            AddWhere(item, lookup, Zel::Codecs::GnssHeightRecord::kId, 3, sid);
        AddWhere(item, lookup, recDriverSetting, 0, sid);
        item.Record().type = itemType;
        item.Record().sys = s;
        const sItemData& appended = AppendItem(item);
        const int appendedIndex = static_cast<int>(items.size()) - 1;
        systemItems.Add(items, appendedIndex);
        if (appended.IsSystemItem() && appended.sysEntries)
            for (const sSysEntry& f : *appended.sysEntries)
                hosts.Add(appendedIndex, f);
    }
}

void CTamsoraDoc::AttachRecord231ToSystems()
{
    // The first system item holding each system id, inline or further record: (id, item)
    // pairs in item order, sorted by id keeping that order, the first of each id kept.
    std::vector<std::pair<std::int32_t, std::size_t>> holder;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const sItemData& it = items[i];
        if (!it.IsSystemItem())
            continue;
        holder.emplace_back(it.sys.SystemId(), i);
        if (it.sysEntries)
            for (const sSysEntry& s : *it.sysEntries)
                holder.emplace_back(s.SystemId(), i);
    }
    const auto byId = [](const auto& a, const auto& b) { return a.first < b.first; };
    std::stable_sort(holder.begin(), holder.end(), byId);
    const auto sameId = [](const auto& a, const auto& b) { return a.first == b.first; };
    holder.erase(std::unique(holder.begin(), holder.end(), sameId), holder.end());
    for (const sHdrEntry* e : PassEntriesOf(recControl)) {
        // Taken by its key, the system identifier; the first word is always 0.
        const auto control = RecordOf<DeviceControlRecord>(e);
        if (!control)
            continue;
        const std::pair<std::int32_t, std::size_t> key{control->systemId, 0};
        const auto found = std::lower_bound(holder.begin(), holder.end(), key, byId);
        if (found == holder.end() || found->first != control->systemId)
            continue;
        sItemData& it = items[found->second];
        CItemData view(&it);
        AddCopy(view, e);
        it.blocks = view.Record().blocks;
    }
}

void CTamsoraDoc::BuildUsblTargetItems()
{
    ItemPerRecord(PassFirstEntry(recUsbl) ? recUsbl : recUsblOld, typeUSBLTarget);
}

void CTamsoraDoc::BuildSssChannelItems() { ItemPerRecord(recSideScanChannel, typeSSSChannel); }

void CTamsoraDoc::BuildReferenceStationItems()
{
    std::optional<HeaderLookup> own;
    HeaderLookup& lookup = PassLookup(own);
    std::map<std::int32_t, std::int32_t> stationSystem;
    for (const sHdrEntry* e : PassEntriesOf(recReferenceStation)) {
        const auto station = RecordOf<ReferenceStationRecord>(e).value_or(ReferenceStationRecord{});
        const std::int32_t k = station.systemId, d = station.stationId;
        auto found = stationSystem.find(k);
        if (found == stationSystem.end()) {
            std::int32_t result = k;
            if (const sSysEntry* system = FindSystemEntry(k)) {
                if (system->SystemType() == stDifferentialCorrections) {
                    result = system->SystemId();
                } else {
                    sSysEntry copy = *system;
                    std::uint8_t* ids = items.FindBlock(IdCountersRecord::kId, 1);
                    std::span<std::uint8_t> idSpan(ids, ids ? IdCountersRecord::kSize : 0);
                    result =
                        subblockfields::RecordIn<IdCountersRecord>(idSpan).value_or(IdCountersRecord{}).systems + 1;
                    subblockfields::EditIn<IdCountersRecord>(idSpan,
                                                             [result](IdCountersRecord& r) { r.systems = result; });
                    copy.SetSystemType(stDifferentialCorrections);
                    copy.SetSystemId(result);
                    CItemData station(typeSystem);
                    station.Record().sys = copy;
                    AppendItem(station);
                    state.modified = true;
                }
            }
            found = stationSystem.emplace(k, result).first;
        }
        CItemData item(k != -1 ? typeDCS : typeUndefined);
        sHdrEntry* r200 = lookup.Find(recReferenceStation, d, -1, -1);
        if (!r200)
            r200 = const_cast<sHdrEntry*>(e);
        if (k != -1) {
            SetField(r200, &ReferenceStationRecord::systemId, found->second);
            lookup.Rekey(r200);
        }
        AddCopy(item, r200);
        if (sHdrEntry* r77 = lookup.Find(recReferenceStationAdmin, d, -1, -1)) {
            SetField(r77, &ReferenceStationAdminRecord::systemId, k);
            lookup.Rekey(r77);
            AddCopy(item, r77);
        }
        if (lookup.HoldsKey1(recDgpsSourceZ65nn, d))
            for (int n = 1; n <= 32; ++n)
                AddCopy(item, lookup.Find(recDgpsSourceZ65nn, d, n, -1));
        AppendItem(item);
    }
}

void CTamsoraDoc::BuildMtxNodeItems() { ItemPerRecord(recTransducerNode, typeMTXNode); }

void CTamsoraDoc::BuildSbpChannelItems() { ItemPerRecord(recSubBottomChannel, typeSBPChannel); }
