// Item lookups, object and system queries, item replacement and deletion,
// the remembered selection and the title.
#include <algorithm>
#include <set>

#include "database/codecs/DredgeSystemRecords.h"
#include "database/codecs/DriverSettingRecord.h"
#include "database/codecs/GeodeticRecords.h"
#include "database/codecs/HeaderRecords.h"
#include "database/codecs/MotionRecords.h"
#include "database/codecs/MultiTransducerRecords.h"
#include "database/codecs/MultibeamRecords.h"
#include "database/codecs/ObjectRecords.h"
#include "database/codecs/ObservationRecords.h"
#include "database/codecs/PositionRecords.h"
#include "database/codecs/SideScanRecords.h"
#include "database/codecs/SingleBeamRecords.h"
#include "database/codecs/SubBottomRecords.h"
#include "database/codecs/SystemBlockRecords.h"
#include "database/codecs/UsblRecords.h"
#include "document/BlockRecords.h"
#include "document/SubBlockFields.h"
#include "document/DocumentDriverCatalogue.h"
#include "document/ItemQueries.h"
#include "document/DocumentStrings.h"
#include "document/PassLookups.h"
#include "database/codesets/TypeCodes.h"
#include "database/records/HdrList.h"
#include "database/codesets/DriverCatalogue.h"
#include "foundation/settings/FileUtils.h"
#include "survey/tides/TideStationRecords.h"

using namespace subblockfields;
using namespace Zel::Codecs;

namespace {

// Object id 0 has no item of its own: GetOwnerObjectName and GetObjectType answer it without a
// search, and SystemObjectIdWith returns it for a system on a fixed node.
constexpr std::int32_t kFixedLocationObject = 0;

// The object id of an object item's first object block of the kinds 166,
// 267, 167 to 169 and 229, in that order, and the block that gave it.
struct ObjectBlockRef {
    // Null means that nothing was found. Test this and not `id`, which is also -1 for a block too
    // short to be read.
    const sP2Block* block = nullptr;
    std::int32_t id = -1;
    std::int32_t kind = -1;
};

// Object blocks in the order they are tried, with their object kind.
constexpr struct {
    ItemBlockType type;
    // GetObjectType returns this number as an object type, so it must agree with the ot codes its
    // callers compare with.
    std::int32_t kind;
} kObjectBlocks[] = {{OutlineHeader::kOldId, 0}, {OutlineHeader::kId, 0},         {TowedObjectRecord::kStreamerId, 1},
                     {GunArray::kId, 2},         {TowedObjectRecord::kBuoyId, 3}, {BundleRecord::kId, 13}};

// The object id and name (legacy code page) of an object block; none for a
// short block or another type.
struct ObjectIdentity {
    std::int32_t id = -1;
    std::string name;
};
// Gives the five block layouts one common form, so that the searches below need not know them. A
// null block is treated as type 0 and ends in the default case.
std::optional<ObjectIdentity> IdentityOf(const sP2Block* b)
{
    auto of = [&](auto r) { return r ? std::optional<ObjectIdentity>({r->objectId, r->name}) : std::nullopt; };
    switch (b ? b->type : 0) {
    case OutlineHeader::kOldId:
    case OutlineHeader::kId: return of(RecordOf<OutlineHeader>(b));
    case TowedObjectRecord::kStreamerId:
    case TowedObjectRecord::kBuoyId: return of(RecordOf<TowedObjectRecord>(b));
    // The gun array calls its id `arrayId`, so the shared lambda cannot read it.
    case GunArray::kId:
        if (const auto r = RecordOf<GunArray>(b))
            return ObjectIdentity{r->arrayId, r->name};
        return std::nullopt;
    case BundleRecord::kId: return of(RecordOf<BundleRecord>(b));
    default: return std::nullopt;
    }
}

std::int32_t ObjectIdOf(const sP2Block* b)
{
    const auto identity = IdentityOf(b);
    return identity ? identity->id : -1;
}

std::string ObjectNameOf(const sP2Block* b)
{
    const auto identity = IdentityOf(b);
    return identity ? AnsiToUtf8(identity->name) : std::string();
}

// Takes the first kind in table order that the item holds, whatever the order of the item's
// blocks. The block is returned even when its id cannot be read.
ObjectBlockRef ObjectBlockOf(const sItemData& item)
{
    for (const auto& o : kObjectBlocks)
        if (const sP2Block* b = Block(item, o.type))
            return {b, ObjectIdOf(b), o.kind};
    return {};
}

// The ordered search of GetOwnerObjectName and GetObjectType: the first
// object item with a block of the given id.
ObjectBlockRef FindObjectBlock(const CItemDataArray& items, std::int32_t objectId)
{
    for (const sItemData& item : items) {
        if (item.type != typeObject)
            continue;
        // The order of the items decides first, the table order only within one item. A block with
        // another id does not end the search, so a later block of the same item can still match.
        for (const auto& o : kObjectBlocks) {
            const sP2Block* b = Block(item, o.type);
            if (b && ObjectIdOf(b) == objectId)
                return {b, objectId, o.kind};
        }
    }
    return {};
}

// Empty when no keeper can be made for the block.
std::string StationName(const sP2Block* station)
{
    const Zel::Tides::KeeperPtr keeper = StationKeeperOf(station);
    return keeper ? keeper->GetName() : std::string();
}

// The simplified station block wins when an item holds both kinds.
const sP2Block* StationBlockOf(const sItemData& item)
{
    if (const sP2Block* b = Block(item, recSimplifiedAtt))
        return b;
    return Block(item, recFullHarmonicsAtt);
}

}  // namespace

// ---- Lookups ------------------------------------------------------------------

int ItemQueries::FindItemIndexByType(std::int32_t itemType) const
{
    // These two types mark items without a real kind, so they are never looked up.
    if (itemType == typeUndefined || itemType == typeDoNotUse)
        return -1;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].type == itemType)
            return static_cast<int>(i);
    return -1;
}

// Returns a pointer into the item list, through which the caller can change the entry. It must not
// be kept across an insertion or deletion of items.
sSysEntry* ItemQueries::FindSystemEntry(std::int32_t systemId)
{
    for (sItemData& item : items) {
        if (!item.IsSystemItem())
            continue;
        // The item's list of entries is searched before its own `sys`, so an entry in the list
        // wins when both carry the same id.
        if (item.sysEntries)
            for (sSysEntry& e : *item.sysEntries)
                if (e.SystemId() == systemId)
                    return &e;
        if (item.sys.SystemId() == systemId)
            return &item.sys;
    }
    return nullptr;
}

const sSysEntry* ItemQueries::FindSystemEntry(std::int32_t systemId) const
{
    // The search itself changes nothing, and the result becomes const again on return, so the cast
    // only spares a second copy of the loop.
    return const_cast<ItemQueries*>(this)->FindSystemEntry(systemId);
}

// The first matching entry in header order wins. The header keeps ownership of the entry, so the
// caller must not delete it.
sHdrEntry* ItemQueries::FindHeaderEntry(std::int32_t recordId, std::int32_t key1, std::int32_t key2,
                                        std::int32_t key3) const
{
    for (const auto& e : header.Entries())
        if (e->recordId == recordId && RecordKeysMatch(recordId, e->Bytes(), key1, key2, key3))
            return e.get();
    return nullptr;
}

int ItemQueries::FindNodeItemIndex(std::int32_t nodeId) const
{
    if (nodeId == -1)
        return -1;
    // The whole list is searched for one type before the next is tried, so a variable node (201)
    // at index 9 wins over a fixed node (204) with the same id at index 2.
    for (ItemBlockType type : {201, 204, 244, 245}) {
        const int index = items.FindItemIndexByKeys(type, nodeId, -1, -1);
        if (index >= 0)
            return index;
    }
    return -1;
}

std::uint8_t* ItemQueries::GetNodeBlock(std::int32_t nodeId) const
{
    const int index = FindNodeItemIndex(nodeId);
    if (index < 0)
        return nullptr;
    // Only a variable node has block 201; for a fixed node or a tide station the item is found but
    // the result is null.
    const sP2Block* b = Block(items[static_cast<std::size_t>(index)], 201);
    return b ? b->Data() : nullptr;
}

// Takes an item index, not a node id. -1 means a node that belongs to no object, -2 that the
// index, the item type or the block gives no answer; EditNodeForCombo relies on the difference.
std::int32_t ItemQueries::GetNodeObjectId(int index) const
{
    if (!items.HoldsIndex(index))
        return -2;
    const sItemData& item = items[static_cast<std::size_t>(index)];
    switch (item.type) {
    case typeVariableNode: {
        return NumberOf(Block(item, recVariableNode), &VariableNode::objectId2, -2);
    }
    case typeFixedNode:
    case typeAttNode: return -1;
    default: return -2;
    }
}

std::string ItemQueries::GetNodeName(std::int32_t nodeId) const
{
    // This text stays when no item, or no matching block in it, is found; node 0 has a text of its
    // own.
    std::string name = nodeId != 0 ? DocString(1107) : DocString(1220);
    const int index = FindNodeItemIndex(nodeId);
    if (index < 0)
        return name;
    const sItemData& item = items[static_cast<std::size_t>(index)];
    switch (item.type) {
    case typeVariableNode:
        // A node's block that is too short names it with an empty text.
        if (const sP2Block* b = Block(item, recVariableNode))
            name = AnsiToUtf8(FieldOf(b, &VariableNode::name, std::string()));
        break;
    case typeFixedNode:
        // The fixed node's name is used as stored, while the variable node's name above is
        // converted to UTF-8 first.
        if (const sP2Block* b = Block(item, recFixedNode))
            name = FieldOf(b, &Zel::geo2::codecs::FixedNodeRecord::name, std::string());
        break;
    case typeAttNode:
        if (const sP2Block* b = StationBlockOf(item))
            name = StationName(b);
        break;
    default: break;
    }
    return name;
}

// Object id -1 accepts nodes of any object. The first match in item order is returned as a pointer
// into its block, not as a copy.
std::uint8_t* ItemQueries::FindVariableNodeByOffset(float x, float y, float z, std::int32_t objectId) const
{
    for (const sItemData& item : items) {
        if (item.type != typeVariableNode)
            continue;
        const sP2Block* b = Block(item, recVariableNode);
        const auto node = RecordOf<VariableNode>(b);
        if (!node)
            continue;
        if (objectId != -1 && node->objectId2 != objectId)
            continue;
        // The comparison is exact, without a tolerance: 0.001 does not match 0, while -0.0 does.
        if (node->offset[0] == x && node->offset[1] == y && node->offset[2] == z)
            return b->Data();
    }
    return nullptr;
}

// The reference node of an object is its first variable node at exactly 0, 0, 0; -1 when it has
// none.
std::int32_t ItemQueries::GetReferenceNodeId(std::int32_t objectId) const
{
    const std::uint8_t* node = FindVariableNodeByOffset(0.0f, 0.0f, 0.0f, objectId);
    if (!node)
        return -1;
    // Only the first 8 bytes are handed over. They are there because the search returns only
    // blocks that decoded as a whole node.
    return Zel::Codecs::VariableNode::ReadNodeId({node, sizeof(std::int32_t) * 2});
}

// A node that is missing, too short or not a variable node counts as not at the origin.
bool ItemQueries::IsNodeAtOrigin(std::int32_t nodeId) const
{
    const auto node = RecordOf<VariableNode>(FindByKeys(items, recVariableNode, nodeId, -1, -1));
    return node && node->offset[0] == 0.0f && node->offset[1] == 0.0f && node->offset[2] == 0.0f;
}

// The old contents of `nodes` are dropped. The object id must match exactly; -1 does not stand for
// any object here, unlike in FindVariableNodeByOffset.
void ItemQueries::CollectObjectNodes(std::int32_t objectId, std::vector<ObjectNodeEntry>& nodes) const
{
    nodes.clear();
    for (const sItemData& item : items) {
        if (item.type != typeVariableNode)
            continue;
        const auto node = RecordOf<VariableNode>(Block(item, recVariableNode));
        if (!node || node->objectId2 != objectId)
            continue;
        nodes.push_back({node->offset[0], node->offset[1], node->offset[2], AnsiToUtf8(node->name)});
    }
}

// ---- Objects --------------------------------------------------------------------

std::string ItemQueries::GetOwnerObjectName(std::int32_t objectId) const
{
    if (objectId == kFixedLocationObject)
        return DocString(1094);
    // An id that no object item carries gives an empty name.
    return ObjectNameOf(FindObjectBlock(items, objectId).block);
}

std::int32_t ItemQueries::GetObjectType(std::int32_t objectId) const
{
    if (objectId == kFixedLocationObject)
        return otEarth;
    // The type stored in an object record comes before the kind derived from the object's shape
    // block.
    if (const sP2Block* p = FindByKeys(items, Zel::Codecs::ObjectRecord::kId, objectId, -1, -1))
        return Zel::Codecs::ObjectRecord::ReadType(p->Bytes());
    const ObjectBlockRef ref = FindObjectBlock(items, objectId);
    // An unknown id gives 0, the same value as an outline object, so the result cannot tell
    // whether the object exists.
    return ref.block ? ref.kind : 0;
}

// Works on the record alone, without a search of the list, and gives -1 when there is no object
// block or its id cannot be read.
std::int32_t ItemQueries::GetObjectIdOfRecord(const sItemData& record)
{
    const ObjectBlockRef ref = ObjectBlockOf(record);
    return ref.block ? ref.id : -1;
}

bool ItemQueries::IsOrdinaryObject(std::int32_t objectId) const
{
    const std::int32_t type = GetObjectType(objectId);
    return type != otStreamer && type != otPipeBundle;
}

bool ItemQueries::IsObjectNameUnique(const std::string& name) const
{
    for (const sItemData& item : items) {
        if (item.type != typeObject)
            continue;
        // Only the item's first block is compared. `name` must be UTF-8, and case counts. An
        // object already in the list also blocks its own name, so a caller that edits one must
        // allow for that.
        const auto identity = IdentityOf(FirstBlock(item));
        if (identity && AnsiToUtf8(identity->name) == name)
            return false;
    }
    return true;
}

// Counts items, not blocks: an item with two matching object records adds 1. Type -1 counts every
// object item that has an object record.
int ItemQueries::CountObjectsWith(std::int32_t objectType) const
{
    int count = 0;
    for (const sItemData& item : items) {
        if (item.type != typeObject || !item.blocks)
            continue;
        const bool match = std::any_of(item.blocks->begin(), item.blocks->end(), [&](const sP2Block& b) {
            return b.type == ObjectRecord::kId &&
                   (objectType == -1 || FieldOf(&b, &ObjectRecord::type, -1) == objectType);
        });
        count += match ? 1 : 0;
    }
    return count;
}

void ObjectOutline::Close()
{
    // With fewer than three points there is no area to close. An outline that already ends where
    // it began is left alone, so a second call adds nothing.
    if (vertices.size() >= 3 && !(vertices.front() == vertices.back()))
        vertices.push_back(vertices.front());
}

void ItemQueries::LoadObjectShapes(std::int32_t objectId, const CHdrList& hdr, std::vector<ObjectOutline>& outlines)
{
    std::vector<std::uint8_t> points;
    hdr.ReadObjectShapePoints(objectId, points);
    outlines.clear();
    using Zel::Codecs::OutlinePoint;
    const Zel::Codecs::ConstBytes all(points);
    // The points lie one after another in a flat buffer; a rest shorter than one point is ignored.
    for (std::size_t at = 0; at + OutlinePoint::kSize <= all.size(); at += OutlinePoint::kSize) {
        const OutlinePoint p = OutlinePoint::Read(all.subspan(at, OutlinePoint::kSize));
        // A nonzero `first` opens a new outline, and this point alone sets its colour, style and
        // filling. Flags 1, 0, 0, 1, 0 give one outline of three points and one of two.
        if (p.first != 0) {
            ObjectOutline outline;
            outline.penColor = outline.fillColor = static_cast<std::int32_t>(p.colour);
            outline.style = p.penStyle;
            outline.visibleFlag = 0;
            outline.ownView = OutlinePoint::ViewOfFirstFlag(p.first);
            if (p.filled != 0) {
                outline.closed = true;
                outline.shapeType = 0;
            }
            outlines.push_back(std::move(outline));
        }
        // Points that come before the first opening flag have no outline to go to and are dropped.
        if (!outlines.empty())
            outlines.back().vertices.push_back({p.x, p.y, p.z});
    }
    // Closing waits until all points are in, because the end of an outline shows only at the next
    // opening flag. A filled triangle grows from 3 to 4 points here.
    for (ObjectOutline& o : outlines)
        if (o.closed)
            o.Close();
}

// ---- Systems --------------------------------------------------------------------

std::int32_t ItemQueries::GetSystemObjectId(const sSysEntry& system) const
{
    return SystemObjectIdWith(system, [this](ItemBlockType t, std::int32_t k1, std::int32_t k2, std::int32_t k3) {
        return FindByKeys(items, t, k1, k2, k3);
    });
}

// Finds the object a system is mounted on, by a path that depends on the system type. Blocks are
// fetched only through `find`, so the same rules serve any source of blocks. The result is -1 when
// the path breaks off, and 0 for the fixed location.
std::int32_t SystemObjectIdWith(const sSysEntry& system, const docpass::BlockFinder& find)
{
    const std::int32_t id = system.SystemId();
    const std::int32_t k1 = system.SystemKey(0);
    const std::int32_t k2 = system.SystemKey(1);
    const std::int32_t k3 = system.SystemKey(2);
    // Some block types are found by the system's first two keys, others by its id; each case below
    // must use the form that its block is keyed by.
    auto byKeys = [&](ItemBlockType t) { return find(t, k1, k2, -1); };
    auto byId = [&](ItemBlockType t) { return find(t, id, -1, -1); };
    // Looks at variable nodes only, so a fixed node gives -1 here.
    auto objectOfNode = [&](std::int32_t nodeId) {
        return NumberOf(find(recVariableNode, nodeId, -1, -1), &VariableNode::objectId2, -1);
    };
    // The object of the node a block names, when it names one (a node id of 1 or more).
    auto objectOfNamedNode = [&](const sP2Block* b, auto member) {
        const std::int32_t node = FieldOf(b, member, 0);
        return node >= 1 ? objectOfNode(node) : -1;
    };

    switch (system.SystemType()) {
    case stGyroCompass:
    case stSurfaceNavigation:
    case stSatelliteNavigation:
    case stMiscellaneous:
    case stLayback:
    case stSpeedLog:
    case stUnderwaterSensor:
    case stDredgingSensor:
    case stBundleGyroCompass:
    case stBundleDepthSensor:
    case stBundleAuxiliarySensor:
    case stRotationAngleSensor:
    case stAccelerationVelocity: {
        // The system id is the second key of an observation, not the first.
        const sP2Block* obs = find(recObservation, -1, id, -1);
        if (!obs)
            return -1;
        const std::int32_t nodeId = NumberOf(obs, &ObservationDefinitionRecord::node, -1);
        if (const sP2Block* node = find(recVariableNode, nodeId, -1, -1))
            return NumberOf(node, &VariableNode::objectId2, -1);
        // A system on a fixed node belongs to the fixed location, object 0. This group of types is
        // the only one that looks for a fixed node.
        return find(recFixedNode, nodeId, -1, -1) ? 0 : -1;
    }
    case stSinglebeamEchosounder: return objectOfNamedNode(byKeys(TransducerRecord::kId), &TransducerRecord::nodeId);
    case stUsbl: {
        const sP2Block* b = byKeys(UsblSystemRecord::kId);
        // A reference node, when named, decides alone: if that node is missing, the result is -1
        // and the transducer's node is not tried.
        if (FieldOf(b, &UsblSystemRecord::referenceNode, 0) >= 1)
            return objectOfNamedNode(b, &UsblSystemRecord::referenceNode);
        return objectOfNamedNode(byKeys(UsblTransducerRecord::kId), &UsblTransducerRecord::transducerNode);
    }
    case stPitchRollHeave: return objectOfNamedNode(byKeys(MotionSensorRecord::kId), &MotionSensorRecord::nodeId);
    case stPositionNavigation: {
        // The first form found decides, and older forms are then not looked at, even if this block
        // is too short to name a node. This is the only case that also searches by the third key.
        for (const std::int32_t form : {PositionRecord::kId, PositionRecord::kOldId, PositionRecord::kOldestId})
            if (const sP2Block* b = find(form, k1, k2, k3)) {
                // The place of the node depends on the form, so the length is checked for that
                // form before the node is read.
                const bool holdsNode = Fits(b, 0, PositionRecord::NodeOffsetsEnd(form));
                return objectOfNode(holdsNode ? PositionRecord::ReadNode(form, b->Bytes()) : -1);
            }
        return -1;
    }
    case stMultibeamEchosounder: {
        const sP2Block* b = byId(MultibeamRecord::kId);
        return b ? objectOfNode(FieldOf(b, &MultibeamRecord::txNode, -1)) : -1;
    }
    case stDredging: {
        // The main record must exist even when the bay record supplies the node. With a bay
        // record, its centre node replaces the head node.
        const sP2Block* dredge = byId(DredgeMainRecord::kId);
        if (!dredge)
            return -1;
        const sP2Block* bay = byId(DredgeBayRecord::kId);
        return objectOfNode(bay ? FieldOf(bay, &DredgeBayRecord::centreNode, -1)
                                : FieldOf(dredge, &DredgeMainRecord::headNode, -1));
    }
    // From here on the block stores the object id itself, so no node is looked up.
    case stMultiTransducer: return FieldOf(byId(MultiTransducerRecord::kId), &MultiTransducerRecord::objectId, -1);
    case stSidescanSonar: return FieldOf(byId(SideScanRecord::kId), &SideScanRecord::objectId, -1);
    case stArpa: return FieldOf(byId(ArpaRecord::kId), &ArpaRecord::objectId, -1);
    case stMagnetometer: return FieldOf(byKeys(TransducerRecord::kId), &TransducerRecord::objectId, -1);
    case stSubBottomProfiling: return FieldOf(byId(ProfilerRecord::kId), &ProfilerRecord::objectId, -1);
    case stAdcp: return FieldOf(byId(AdcpRecord::kId), &AdcpRecord::objectId, -1);
    default: return -1;
    }
}

// Looks at each item's own `sys` only, not at the further entries in `sysEntries`.
bool ItemQueries::HasGnssSystem() const
{
    return std::any_of(items.begin(), items.end(), [](const sItemData& item) {
        return item.IsSystemItem() && item.sys.SystemType() == stSatelliteNavigation;
    });
}

// Gives the smallest number from 1 up that no matching item uses as its port: ports 1, 2 and 4
// give 3, and no ports at all give 1. Nothing is reserved, so a second call gives the same number
// until an item uses it.
std::int32_t ItemQueries::GetFreeInstanceNumber() const
{
    std::set<std::int32_t> used;
    for (const sItemData& item : items)
        if (drivers.GetWinsocketSwitch(item.sys.DriverId()) == 5)
            used.insert(item.sys.Port());
    std::int32_t n = 1;
    while (used.count(n))
        ++n;
    return n;
}

CSystemRelations ItemQueries::GetSystemRelations(int index) const
{
    CSystemRelations relations;
    // A bad index gives empty relations, not an error.
    if (!items.HoldsIndex(index))
        return relations;
    const DocumentDriverCatalogue catalogue(drivers);
    // The finder does its work while it is constructed and writes into `relations`; the object
    // itself is not needed afterwards.
    CSystemRelationsFinder(relations, items[static_cast<std::size_t>(index)].sys, items, catalogue);
    return relations;
}

void ItemQueries::CollectDriverSettingRecords(std::vector<std::vector<std::uint8_t>>& records,
                                              std::int32_t systemId) const
{
    records.clear();
    for (const sHdrEntry* e : header.EntriesOf(recDriverSetting)) {
        // A record too short to name its system is skipped.
        if (e->data.size() < DriverSettingRecord::kSystemIdOffset + sizeof(std::int32_t))
            continue;
        // The bytes are copied, so the result stays valid when the header changes later.
        if (DriverSettingRecord::Read(e->data).systemId == systemId)
            records.emplace_back(e->data.begin(), e->data.end());
    }
}

// Adds to `indexes` without clearing it, unlike the Collect methods. At most one index is added
// for each of the two station block types.
void ItemQueries::FindTideStationItemsByKey(std::int32_t stationKey, std::vector<int>& indexes) const
{
    for (ItemBlockType type : {Zel::Tides::kSimplifiedAttBlock, Zel::Tides::kFullHarmonicsBlock}) {
        Zel::Tides::KeeperPtr found;
        ForEachBlock(items, type, [&](const sP2Block& b, int) {
            // The visit cannot be stopped from here, so later blocks are passed over once a
            // station is found; the first one wins.
            if (found)
                return;
            if (Zel::Tides::KeeperPtr keeper = StationKeeperOf(&b); keeper && keeper->GetFixedNodeId() == stationKey)
                found = std::move(keeper);
        });
        // Goes on with the other block type, which may still hold the station.
        if (!found)
            continue;
        // `stationKey` is the id of the station's fixed node, but items are found by the station's
        // own record id, so that id is taken from the keeper.
        const int index = items.FindItemIndexByKeys(type, found->GetStationRecordId(), -1, -1);
        if (index >= 0)
            indexes.push_back(index);
    }
}
