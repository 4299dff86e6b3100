// The passes that bring derived records up to date before a save, and the
// recording categories of the multibeam driver settings.
#include <algorithm>
#include <array>
#include <optional>
#include <map>
#include <set>

#include "document/PassLookups.h"
#include "document/PassTools.h"
#include "document/RecordingCategories.h"
#include "document/TamsoraDoc.h"
#include "database/codecs/DredgeSystemRecords.h"
#include "database/codecs/DriverSettingRecord.h"
#include "database/codecs/HeaderRecords.h"
#include "database/codecs/MotionRecords.h"
#include "database/codecs/MultiTransducerRecords.h"
#include "database/codecs/MultibeamRecords.h"
#include "database/codecs/ObjectRecords.h"
#include "database/codecs/ObservationRecords.h"
#include "database/codecs/PositionRecords.h"
#include "database/codecs/SingleBeamRecords.h"
#include "database/codecs/SystemBlockRecords.h"
#include "database/codecs/TemplateRecords.h"
#include "database/codecs/UsblRecords.h"
#include "document/BlockRecords.h"
#include "database/codesets/TypeCodes.h"
#include "foundation/text/Log.h"

using namespace docpass;
using subblockfields::FieldOf;
using subblockfields::RecordOf;
using Zel::Codecs::GunArray;
using Zel::Codecs::NewRecord;
using Zel::Codecs::OutlineHeader;
using Zel::Codecs::TowedObjectRecord;

namespace {
bool IsPositionSystem(std::int32_t type) { return type == stSatelliteNavigation || type == stPositionNavigation; }
// The object systems an object's record counts: echo sounders, motion sensors, USBL and position systems.
bool IsCountedSystem(std::int32_t type)
{
    return type == stSinglebeamEchosounder || type == stMultibeamEchosounder || type == stMultiTransducer ||
           type == stPitchRollHeave || type == stUsbl || IsPositionSystem(type);
}
}  // namespace

namespace {

// The object of each counted object system and variable node item (-2 for other
// items), for the counting passes, which change none of the blocks read.
std::vector<std::int32_t> ObjectOfEachItem(const CTamsoraDoc& doc)
{
    const CItemDataArray& items = doc.items;
    // Built at the first counted system, the types its searches ask for in one walk.
    std::optional<ItemBlockIndex> index;
    // SystemObjectIdWith does its searches through this function, so one index serves all systems
    // and a document without counted systems builds none.
    const BlockFinder find = [&index, &items](ItemBlockType t, std::int32_t k1, std::int32_t k2, std::int32_t k3) {
        using namespace Zel::Codecs;
        if (!index)
            index.emplace(items, std::initializer_list<ItemBlockType>{
                                     recObservation, recVariableNode, recFixedNode, TransducerRecord::kId,
                                     UsblSystemRecord::kId, UsblTransducerRecord::kId, MotionSensorRecord::kId,
                                     PositionRecord::kId, PositionRecord::kOldId, PositionRecord::kOldestId,
                                     MultibeamRecord::kId, DredgeMainRecord::kId, DredgeBayRecord::kId,
                                     MultiTransducerRecord::kId});
        return index->Find(t, k1, k2, k3);
    };
    // Runs parallel to items. CountContentsOfObjects repeats the two tests below before it reads
    // an entry, so the tests there and here have to stay the same.
    std::vector<std::int32_t> objects(items.size(), -2);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].type == typeObjectSystem && IsCountedSystem(items[i].sys.SystemType()))
            objects[i] = SystemObjectIdWith(items[i].sys, find);
        else if (items[i].type == typeVariableNode)
            objects[i] = doc.GetNodeObjectId(static_cast<int>(i));
    }
    return objects;
}

}  // namespace

const std::vector<std::string>& RecordingCategories::All()
{
    static const std::vector<std::string> all(std::begin(kNames), std::end(kNames));
    return all;
}

const std::vector<std::string>& RecordingCategories::WithoutSync()
{
    // Leaves out the last name, so "SYNC_RECORDING" has to stay at the end of kNames.
    static const std::vector<std::string> list(std::begin(kNames), std::end(kNames) - 1);
    return list;
}

const std::vector<std::string>& RecordingCategories::Raw()
{
    // Picked by position: index 2, "RAW_WCD", is passed over. Inserting or moving a name in kNames
    // changes this list.
    static const std::vector<std::string> list{kNames[0], kNames[1], kNames[3], kNames[4]};
    return list;
}

// Gives each system record of an item its own presence block: a copy of the header's first record
// 126 for that system id, else a new one that holds just the id. An item with three further
// records thus gets three blocks.
void CTamsoraDoc::AttachRecord126ToSystems()
{
    std::optional<HeaderLookup> own;
    HeaderLookup& lookup = PassLookup(own);
    // The blocks go straight onto each item's own array (created when missing).
    const auto attach = [&lookup](sItemData& it, const sSysEntry& s) {
        // By the exact id in its first word: a system id of -1 is no wildcard here.
        const auto& own = lookup.Where(126, 0, s.SystemId());
        if (!own.empty()) {
            AddItemRecordBlockCopy(&it, own.front());
        } else {
            using Zel::Codecs::SystemPresenceRecord;
            std::array<std::uint8_t, SystemPresenceRecord::kSize> r{};
            SystemPresenceRecord{s.SystemId()}.WriteTo(r);
            AddItemRecordBlock(&it, recCycle, r.data(), static_cast<std::int32_t>(r.size()));
        }
    };
    for (sItemData& it : items) {
        if (!it.IsSystemItem() || IsComputedSystemRecord(&it.sys))
            continue;
        // Every system record of the item: its further records, else the inline one.
        if (it.sysEntries && !it.sysEntries->empty())
            for (const sSysEntry& s : *it.sysEntries)
                attach(it, s);
        else
            attach(it, it.sys);
    }
}

// Adds a block 78 for each variable node that a system positions. The nodes come from the item's
// own position record for stPositionNavigation and from the observations for the other types; a
// height record stored in the header is preferred to a new one.
void CTamsoraDoc::RebuildSystemNodeRecords()
{
    using Zel::Codecs::GnssHeightRecord;
    std::optional<HeaderLookup> own;
    HeaderLookup& lookup = PassLookup(own);
    // The pass adds only blocks 78: node and object blocks are searched through an index (the
    // types it asks for in one walk, at the first search), and the observation items of each
    // system are listed once.
    std::optional<ItemBlockIndex> index;
    const auto built = [&index, this]() -> const ItemBlockIndex& {
        if (!index)
            index.emplace(items,
                          std::initializer_list<ItemBlockType>{recVariableNode, recFixedNode, recSimplifiedAtt,
                                                               recFullHarmonicsAtt, Zel::Codecs::ObjectRecord::kId});
        return *index;
    };
    using Zel::Codecs::ObservationDefinitionRecord;
    using Zel::Codecs::PositionRecord;
    // The observations by system, in item order within a system: the fields the pass reads.
    struct Observed {
        std::int32_t systemId = 0, type = 0, node = 0, toNode = 0;
    };
    std::vector<Observed> observations;
    for (const sItemData& obs : items) {
        if (obs.type != typeObservation)
            continue;
        if (const sP2Block* r65 = GetItemRecordBlockEntry(obs, ObservationDefinitionRecord::kId, 1)) {
            const auto o = subblockfields::ZeroPaddedNumbers<ObservationDefinitionRecord>(r65->Bytes());
            observations.push_back({o.systemId, o.type, o.node, o.toNode});
        }
    }
    // Used for both the sort and the equal_range below; the two need the same order, or the range
    // of a system would be wrong.
    const auto bySystem = [](const Observed& a, const Observed& b) { return a.systemId < b.systemId; };
    // Stable, because item order within a system decides the order in which nodes are noted, and
    // through that the order of the added blocks.
    std::stable_sort(observations.begin(), observations.end(), bySystem);
    // FindNodeItemIndex and GetObjectType through the index (object 0 is the fixed location).
    const auto nodeItemIndex = [&built](std::int32_t nodeId) {
        int at = -1;
        // A key of -1 acts as a wildcard in the search and would match some unrelated node. The
        // types are tried in the order given, and the first hit decides.
        if (nodeId != -1)
            for (ItemBlockType type : {recVariableNode, recFixedNode, recSimplifiedAtt, recFullHarmonicsAtt})
                if (built().Find(type, nodeId, -1, -1, &at))
                    return at;
        return -1;
    };
    // An object without an object block in the index falls through to GetObjectType, as does
    // object 0.
    const auto objectTypeOf = [&](std::int32_t objectId) {
        if (objectId != 0)
            if (const sP2Block* p = built().Find(Zel::Codecs::ObjectRecord::kId, objectId, -1, -1))
                return Zel::Codecs::ObjectRecord::ReadType(p->Bytes());
        return GetObjectType(objectId);
    };
    // The antenna node of a position record of any form; 0 for a block too short to hold it.
    const auto antennaNode = [](const sP2Block* b) {
        const auto bytes = b->Bytes();
        return bytes.size() >= PositionRecord::NodeOffsetsEnd(b->type) ? PositionRecord::ReadNode(b->type, bytes) : 0;
    };
    for (sItemData& it : items) {
        if (!it.IsSystemItem())
            continue;
        const std::int32_t type = it.sys.SystemType(), s = it.sys.SystemId();
        if (!HoldsAntennaHeights(type))
            continue;
        std::vector<std::int32_t> nodes;
        // Notes a node once, at its first appearance, so several observations of one node lead to
        // a single block 78.
        auto note = [&nodes](std::int32_t n) {
            if (std::find(nodes.begin(), nodes.end(), n) == nodes.end())
                nodes.push_back(n);
        };
        if (type == stPositionNavigation) {
            // The forms are tried from kId to kOldestId and the first one present supplies the
            // node; older forms beside it are ignored.
            for (const ItemBlockType form : {PositionRecord::kId, PositionRecord::kOldId, PositionRecord::kOldestId})
                if (const sP2Block* b = GetItemRecordBlockEntry(it, form, 1)) {
                    note(antennaNode(b));
                    break;
                }
        } else {
            // Observed{s} sets just the system id, the one field the comparison looks at.
            const auto [from, to] = std::equal_range(observations.begin(), observations.end(), Observed{s}, bySystem);
            if (from == to)
                continue;
            for (auto at = from; at != to; ++at) {
                const Observed& o = *at;
                std::int32_t kind = o.type;
                // Type 91 does not itself say whether its node counts; the type of the object that
                // carries the node decides. On object type 12 it is treated as 51 and the node is
                // noted; on object type 10 it becomes 88, which notes nothing.
                if (kind == 91) {
                    const std::int32_t node = o.node;
                    // The starting value 101 belongs to neither group below, so when the node or
                    // its object is not found the kind stays 91 and the node is left out.
                    std::int32_t objectType = 101;
                    const int nodeIndex = nodeItemIndex(node);
                    if (nodeIndex >= 0) {
                        const std::int32_t object = GetNodeObjectId(nodeIndex);
                        if (object >= 0)
                            objectType = objectTypeOf(object);
                    }
                    if (objectType == 11 || objectType == 12 || objectType == 14)
                        kind = 51;
                    else if (objectType == 0 || objectType == 10)
                        kind = 88;
                }
                // Types 20 and 51 contribute the node in `node`, type 97 the one in `toNode`;
                // other types contribute none.
                if (kind == 20 || kind == 51)
                    note(o.node);
                else if (kind == 97)
                    note(o.toNode);
            }
        }
        // Visited in the order of a 17-bucket hash map keyed by the id: buckets
        // in ascending order, the latest insertion first within a bucket.
        std::reverse(nodes.begin(), nodes.end());
        // The reversal puts the latest insertion first and the stable sort keeps that within a
        // bucket. Nodes noted as 5, 20, 7 are reversed to 7, 20, 5; their buckets are 0, 1, 0,
        // which gives 7, 5, 20. The unsigned cast keeps the bucket of a negative id in the range 0
        // to 16.
        std::stable_sort(nodes.begin(), nodes.end(), [](std::int32_t a, std::int32_t b) {
            return (static_cast<std::uint32_t>(a) >> 4) % 17 < (static_cast<std::uint32_t>(b) >> 4) % 17;
        });
        CItemData view(&it);
        for (std::int32_t n : nodes) {
            if (n == -1)
                continue;
            // Block 78 is made for variable nodes; a node found just as a fixed node or an
            // attitude record is passed over.
            const sP2Block* nodeBlock = built().Find(recVariableNode, n, -1, -1);
            if (!nodeBlock)
                continue;
            const std::uint8_t* node = nodeBlock->Data();
            // Searched by node first and system second. A stored record is copied whole, which
            // keeps the values it already has.
            if (const sHdrEntry* e = lookup.Find(GnssHeightRecord::kId, n, s, -1)) {
                AddCopy(view, e);
                continue;
            }
            const auto variable = Zel::Codecs::VariableNode::Read({node, Zel::Codecs::VariableNode::kSize});
            // Only the ids and the name are set here; the other fields keep the defaults of
            // GnssHeightRecord.
            GnssHeightRecord h;
            h.objectId = variable.objectId;
            h.nodeId = n;
            h.systemId = s;
            h.nodeName = variable.name;
            std::vector<std::uint8_t> r(GnssHeightRecord::kSize, 0);
            h.WriteTo(r);
            AddNew(view, GnssHeightRecord::kId, r);
        }
        // Stores the view's block array in the item, so that the added blocks are held there even
        // if the item began without an array.
        it.blocks = view.Record().blocks;
    }
}

// Appends four miscellaneous items in a fixed order: record 74, the satellites together in one
// item, record 132 and record 133. It does not look for such items in the list, so it expects none
// there yet.
void CTamsoraDoc::RebuildSpecialItems()
{
    // Makes an item with a single block: the header's first record of that id, or the fallback
    // bytes when the header has none.
    auto single = [this](HeaderRecordId id, std::vector<std::uint8_t> fallback) {
        CItemData item(typeMiscellaneous);
        if (const sHdrEntry* e = header.FirstEntry(id))
            AddCopy(item, e);
        else
            AddNew(item, id, fallback);
        AppendItem(item);
    };
    single(74, {0x30, 0x54, 0x54});
    using Zel::Codecs::SatelliteRecord;
    std::optional<HeaderLookup> own;
    const HeaderLookup& lookup = PassLookup(own);
    CItemData gnss(typeMiscellaneous);
    // The item ends up with a record for each number from 1 to 32. If the header lacks number 5, a
    // default record with number 5 fills its place, between the copies of 4 and 6.
    for (int n = 1; n <= 32; ++n) {
        if (const sHdrEntry* e = lookup.Find(SatelliteRecord::kId, n, -1, -1)) {
            AddCopy(gnss, e);
        } else {
            SatelliteRecord satellite;
            satellite.number = n;
            AddNew(gnss, SatelliteRecord::kId, NewRecord(satellite));
        }
    }
    AppendItem(gnss);
    single(132, Words(4, {}));
    single(133, Words(4, {}));
}

// Removes the setting blocks of systems whose driver, according to the catalogue, has no specific
// settings.
void CTamsoraDoc::StripDriverSettings()
{
    for (sItemData& it : items) {
        if (!GetItemRecordBlockEntry(it, 256, 1))
            continue;
        const std::int32_t driver = it.sys.DriverId();
        // Only a catalogue that knows the driver can say it has no settings.
        if (!drivers.Find(driver)) {
            ZLog::LogMessage(ZLog::Warning, "Driver settings of system %d kept: driver %d is not in the catalogue",
                             it.sys.SystemId(), driver);
            continue;
        }
        // An empty list means "no settings" just because the driver was found above; for an
        // unknown driver it would prove nothing, and its settings would be lost.
        if (!drivers.GetDriverSpecificSettings(driver).empty())
            continue;
        CItemData view(&it);
        view.DeleteBlocksOfType(recDriverSetting);
        it.blocks = view.Record().blocks;
    }
}

// Adds the recording records of multibeam, sidescan and ADCP systems. The driver settings act as
// switches, but a linked record in the header is carried over whatever its switch says.
void CTamsoraDoc::RebuildRecordingRecords()
{
    std::optional<HeaderLookup> own;
    HeaderLookup& lookup = PassLookup(own);
    for (sItemData& it : items) {
        if (!it.IsSystemItem())
            continue;
        const std::int32_t type = it.sys.SystemType(), s = it.sys.SystemId(), driver = it.sys.DriverId();
        if (type != stMultibeamEchosounder && type != stSidescanSonar && type != stAdcp)
            continue;
        // Stays empty when the catalogue lists no settings for the driver; then no new record is
        // created, while linked ones are still copied.
        std::map<std::string, bool> on;
        if (!drivers.GetDriverSpecificSettings(driver).empty())
            for (const sP2Block& b : Blocks(it))
                if (b.type == recDriverSetting) {
                    const DriverSettingRecord setting = DriverSettingRecord::Read(b.Bytes());
                    // Any text other than "0" switches on, an empty one included. If a key occurs
                    // twice, the later block decides.
                    on[setting.key] = setting.value != "0";
                }
        // A key that is absent counts as off.
        auto isOn = [&on](const char* key) {
            const auto f = on.find(key);
            return f != on.end() && f->second;
        };
        CItemData view(&it);
        // A header record with link -1 is treated like a missing one: with "RAW_BATHY" set to "1"
        // a fresh record is added, with "0" none. With any other link the stored record is copied.
        auto storedOrNew = [&](HeaderRecordId id, const char* key, std::vector<std::uint8_t> fresh) {
            const sHdrEntry* e = lookup.Find(id, s, -1, -1);
            if (e && e->link != -1)
                AddCopy(view, e);
            else if (isOn(key))
                AddNew(view, id, fresh);
        };
        // The raw data record and the water column (240) and snippet (243)
        // records of 88 and 208 bytes begin alike: a created flag, the system.
        using Zel::Codecs::RawDataRecord;
        // The created flag is 1 for the raw data record and 0 for the water column and snippet
        // records.
        const RawDataRecord raw{1, s};
        const RawDataRecord waterColumn{0, s};
        if (type == stSidescanSonar) {
            storedOrNew(RawDataRecord::kId, "RAW_SSS", NewRecord(raw));
        } else if (type == stMultibeamEchosounder) {
            storedOrNew(RawDataRecord::kId, "RAW_BATHY", NewRecord(raw));
            storedOrNew(240, "RAW_WCD", NewRecord(waterColumn));
            // The same leading fields as record 240, written into a buffer of 208 bytes.
            storedOrNew(243, "RAW_SNIP", NewRecord(waterColumn, 208));
        } else if (isOn("RAW_ADCP")) {
            // An ADCP record does not go through storedOrNew: it is built anew when switched on,
            // and a record in the header is not consulted.
            AddNew(view, RawDataRecord::kId, NewRecord(raw));
        }
        it.blocks = view.Record().blocks;
    }
}

CTamsoraDoc::OffsetConventionCounts CTamsoraDoc::CountObjectsAndDatums() const
{
    OffsetConventionCounts counts;
    for (const sItemData& it : items) {
        if (it.type == typeObject) {
            // Objects with an id of 300 or more are left out of the count.
            if (GetObjectIdOfRecord(it) < 300)
                ++counts.objects;
        } else if (it.type == typeDatum)
            ++counts.datums;
    }
    return counts;
}

void CTamsoraDoc::UpdateOffsetConventionCounters()
{
    using Zel::Codecs::SummaryRecord;
    // FindBlock gives a pointer into the document's own block, so the counts are written in place.
    // A document without this record is left as it is.
    std::uint8_t* r24 = items.FindBlock(SummaryRecord::kId, 1);
    if (!r24)
        return;
    const OffsetConventionCounts counts = CountObjectsAndDatums();
    const std::span<std::uint8_t> r(r24, SummaryRecord::kSize);
    // Read, changed and written back as a whole, so that the other summary fields keep their
    // values.
    SummaryRecord summary = SummaryRecord::Read(r);
    summary.objectCount = counts.objects;
    summary.datumCount = counts.datums;
    summary.WriteTo(r);
}

// Returns eight counters for each object id, gathered in one walk over the items. An id gets its
// row of zeros when first counted, so an object with no contents has no row and callers have to
// handle that.
CTamsoraDoc::ObjectContents CTamsoraDoc::CountContentsOfObjects() const
{
    const std::vector<std::int32_t> objectOf = ObjectOfEachItem(*this);
    ObjectContents contents;
    // Words: streamers, gun arrays, towed objects, echo sounders, motion sensors, USBL systems,
    // position systems, variable nodes (the motion sensors before the USBL systems, as the record has them).
    for (std::size_t i = 0; i < items.size(); ++i) {
        const sItemData& other = items[i];
        if (other.type == typeObject) {
            // A towed object is counted for the object that tows it, not for itself. An item
            // without a block of this type adds nothing.
            auto countTowed = [&](ItemBlockType type, int word) {
                if (const auto towed = RecordOf<TowedObjectRecord>(GetItemRecordBlockEntry(other, type, 1)))
                    ++contents[towed->towingObjectId][word];
            };
            countTowed(TowedObjectRecord::kStreamerId, 0);
            const auto array = GetItemRecordBlockEntry(other, GunArray::kId, 1);
            // The length is checked before the towing object is read, so a shorter gun array block
            // is not counted.
            if (array && array->length >= static_cast<std::int32_t>(GunArray::kSize))
                ++contents[GunArray::ReadTowingObjectCopy(array->Bytes())][1];
            countTowed(TowedObjectRecord::kBuoyId, 2);
        } else if (other.type == typeObjectSystem && IsCountedSystem(other.sys.SystemType())) {
            const std::int32_t t = other.sys.SystemType();
            auto& words = contents[objectOf[i]];
            // Each comparison adds 0 or 1, and a counted system matches exactly one of the four
            // lines. An object with one multibeam and one USBL system ends with words 3 and 5 at 1
            // and words 4 and 6 at 0.
            words[3] += t == stSinglebeamEchosounder || t == stMultibeamEchosounder || t == stMultiTransducer;
            words[4] += t == stPitchRollHeave;
            words[5] += t == stUsbl;
            words[6] += IsPositionSystem(t);
        } else if (other.type == typeVariableNode) {
            ++contents[objectOf[i]][7];
        }
    }
    return contents;
}

void CTamsoraDoc::UpdateObjectCounts()
{
    const ObjectContents all = CountContentsOfObjects();
    for (sItemData& it : items) {
        if (it.type != typeObject)
            continue;
        const sP2Block* r267 = GetItemRecordBlockEntry(it, OutlineHeader::kId, 1);
        const sP2Block* r166 = GetItemRecordBlockEntry(it, OutlineHeader::kOldId, 1);
        if (!r267 && !r166)
            continue;
        // The object id comes from block 267 when there is one, else from block 166; both blocks
        // then receive the same eight values.
        const auto found = all.find(FieldOf(r267 ? r267 : r166, &OutlineHeader::objectId2, 0));
        // Zeros for an object without a row, so that counts left from earlier contents are
        // overwritten.
        const std::array<std::int32_t, 8> values = found == all.end() ? std::array<std::int32_t, 8>{} : found->second;
        for (const sP2Block* r : {r166, r267})
            if (subblockfields::RecordOf<OutlineHeader>(r))
                OutlineHeader::WriteContents(r->Bytes(), values);
    }
}

// Counts the whole document on each call. A loop over gun arrays should count once and use the
// overload that takes the contents.
std::array<std::int32_t, 4> CTamsoraDoc::CountGunArrayContents(const sItemData& gunArray) const
{
    return CountGunArrayContents(gunArray, CountContentsOfObjects());
}

// Takes position systems and variable nodes from words 6 and 7 of the array's row and counts the
// depth sensor blocks on the item itself. A row with 1 and 3 there and two sensor blocks give {0,
// 1, 3, 2}. Without a gun array block the result is all zeros.
std::array<std::int32_t, 4> CTamsoraDoc::CountGunArrayContents(const sItemData& gunArray,
                                                               const ObjectContents& contents)
{
    const sP2Block* r168 = GetItemRecordBlockEntry(gunArray, GunArray::kId, 1);
    if (!r168)
        return {};
    const auto found = contents.find(FieldOf(r168, &GunArray::arrayId, 0));
    const std::int32_t systems = found == contents.end() ? 0 : found->second[6];
    const std::int32_t nodes = found == contents.end() ? 0 : found->second[7];
    std::int32_t r57 = 0;
    for (const sP2Block& b : Blocks(gunArray))
        r57 += b.type == recGunArrayDepthSensor;
    return {0, systems, nodes, r57};
}

void CTamsoraDoc::UpdateObjectSystemCounts()
{
    std::optional<ObjectContents> contents;  // counted at the first gun array
    for (sItemData& it : items) {
        if (it.type != typeObject)
            continue;
        const sP2Block* r168 = GetItemRecordBlockEntry(it, GunArray::kId, 1);
        if (!RecordOf<GunArray>(r168))
            continue;
        // One count serves all gun arrays of the pass, and a document without any skips the walk.
        if (!contents)
            contents = CountContentsOfObjects();
        GunArray::WriteContents(r168->Bytes(), CountGunArrayContents(it, *contents));
    }
}
