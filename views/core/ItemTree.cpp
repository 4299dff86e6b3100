/*
 * Keeps a tree of nodes over the document's flat item array and keeps the two in step. A node
 * knows its record's index and the item stores its node's handle, so a lookup can go either way.
 * Rebuild drops the group records of an earlier build, then inserts parents ahead of the items
 * that look for them, while a temporary index replaces the scans for parents. Deleting an item
 * removes its subtree from the leaves up, shifts the record indexes and then sweeps out items
 * whose nodes are gone. Restore sorts and picks the selection after a build.
 */
#include "views/core/ItemTree.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

#include "document/PassLookups.h"
#include "document/TamsoraDoc.h"
#include "database/codecs/HeaderRecords.h"
#include "database/codecs/MotionRecords.h"
#include "database/codecs/MultiTransducerRecords.h"
#include "database/codecs/RecordedRecords.h"
#include "database/codecs/ReferenceStationRecords.h"
#include "database/codecs/SideScanRecords.h"
#include "database/codecs/SingleBeamRecords.h"
#include "database/codecs/SubBottomRecords.h"
#include "database/codesets/TypeCodes.h"
#include "database/items/ItemSearch.h"
#include "foundation/text/TextFormats.h"
#include "survey/tides/TideStationRecords.h"
#include "views/core/RecordAccess.h"
#include "views/records/RecordRead.h"

namespace Zel::Views {

namespace {

// Systems of these kinds are computed by the suite and never shown.
bool IsHiddenSystem(const sItemData& r) { return IsComputedSystemRecord(&r.sys); }

// The types of the group records that the tree adds itself. The type alone does not prove that a
// record was added: a document can bring its own typeGeodeticParent, so Rebuild also checks that
// the record has no blocks.
bool IsStructuralType(std::int32_t type)
{
    switch (type) {
    case typeSurveyParent:
    case typeGeodeticParent:
    case typeDatumParent:
    case typeHeightParent:
    case typeMslModel:
    case typeDtmMode:
    case typeProjectionParent:
    case typeLocalGrid:
    case typeObjectParent:
    case typeObjectSystemParent:
    case typeObjectNodeParent:
    case typeObjectLinkParent:
    case typeSystemParent:
    case typeFixedNodeParent: return true;
    default: return false;
    }
}

// Tells whether a block of one of these four types has the node id as its first key.
// FindParentRecordByKey looks through the same four types, so the two lists belong together.
bool HoldsNode(const CItemDataArray& items, std::int32_t nodeId)
{
    for (ItemBlockType t : {201, 204, 244, 245})
        if (items.FindBlockByKeys(t, nodeId, -1, -1))
            return true;
    return false;
}

// A transducer's block 171; the short form holds the system and the node alone.
std::optional<Codecs::TransducerNodeRecord> TransducerNode(const sP2Block* b)
{
    // The length is compared as a signed number, so a negative length fails the test too.
    if (!b || !b->data || b->length < static_cast<std::int32_t>(Codecs::TransducerNodeRecord::kNodeEnd))
        return std::nullopt;
    return ReadRecord<Codecs::TransducerNodeRecord>(*b);
}

// A USBL target's block 260, else its block 128; its fields -1 when the block
// is short, nothing without either block.
std::optional<UsblTarget> TargetOf(const sItemData& rec)
{
    // Three outcomes have to stay apart. A whole block gives its fields, a short one gives -1 in
    // each id, and a missing one gives no target at all. RunCascades keeps a target without a
    // block but looks up the node -1 of a short one.
    const auto target = [](const auto& r) {
        return r ? UsblTarget{r->objectId, r->number, r->node, {}, {}} : UsblTarget{-1, -1, -1, {}, {}};
    };
    if (const sP2Block* b = GetItemRecordBlockEntry(rec, Codecs::UsblTargetRecord::kId, 1))
        return target(ReadWhole<Codecs::UsblTargetRecord>(b));
    if (const sP2Block* b = GetItemRecordBlockEntry(rec, Codecs::UsblTargetOldRecord::kId, 1))
        return target(ReadWhole<Codecs::UsblTargetOldRecord>(b));
    return std::nullopt;
}

// The system an observation, transducer, reference station or channel item
// belongs to, from its first block; -1 when that block is missing or short.
std::int32_t OwningSystemId(const sItemData& rec)
{
    // The cases below read this one block as the record that belongs to the item's type, so the
    // first block has to be the defining one.
    const sP2Block* b = FirstBlock(rec);
    switch (rec.type) {
    case typeObservation:
    case typeTideObservation: return WholeField(b, &Codecs::ObservationDefinitionRecord::systemId, -1);
    case typeMTXNode: {
        const auto node = TransducerNode(b);
        return node ? node->systemId : -1;
    }
    case typeDCS: return WholeField(b, &Codecs::ReferenceStationRecord::systemId, -1);
    case typeSSSChannel: return WholeField(b, &Codecs::SideScanChannelRecord::systemId, -1);
    case typeSBPChannel: return WholeField(b, &Codecs::ProfilerChannelRecord::systemId, -1);
    default: return -1;
    }
}

// The fixed node of an ATT station's whole record (244 or 245); -1 otherwise.
std::int32_t StationFixedNode(const sP2Block* b)
{
    // The block's type decides which size counts as whole. A null block falls to the full size
    // here and is turned away by the next test.
    const std::int32_t size =
        b && b->type == Tides::kSimplifiedAttBlock ? Tides::kSimplifiedAttRecordSize : Tides::kFullHarmonicsRecordSize;
    if (!b || !b->data || b->length < size)
        return -1;
    const Tides::KeeperPtr keeper = Tides::MakeTideStationKeeperForKind(b->type, b->Bytes());
    return keeper ? keeper->GetFixedNodeId() : -1;
}

// Sets the object id fields of the item's first block of the codec's record,
// when that block is whole.
template <typename Codec, typename... More>
void StampObject(const sItemData& r, std::int32_t id, std::int32_t Codec::*field, More... more)
{
    // The fold writes the same id to each further field, as for a variable node, where objectId
    // and objectId2 are set together.
    subblockfields::Edit<Codec>(GetItemRecordBlockEntry(r, Codec::kId, 1), [&](Codec& c) {
        c.*field = id;
        ((c.*more = id), ...);
    });
}

// Sets the object id of a position record of any form, when the block holds it.
void StampPositionObject(const sP2Block& b, std::int32_t id)
{
    // The negative length is tested before the cast, because -1 as size_t would be a huge number
    // and pass the size test.
    if (!b.data || b.length < 0 || static_cast<std::size_t>(b.length) < Codecs::PositionRecord::MinimumSize(b.type))
        return;
    // The record is read in the block's own form, changed in one field and written back under the
    // same type, so an older form stays an older form.
    Codecs::PositionRecord position = Codecs::PositionRecord::Read(b.type, b.Bytes());
    position.objectId = id;
    subblockfields::Put(b.type, b.Bytes(), position);
}

}  // namespace

// What FindParentRecord searches the item array for, answered by key: the first record of
// each type; of the records that have a node, the first of each type, the first parent of
// each kind per object, the first system per system id and the first USBL system per target
// key. Valid while the blocks of the items stay as they are and no record is removed or
// loses its node, as while the tree is built.
struct ItemTree::Placement {
    // Walks the items upwards, and try_emplace leaves an existing entry alone, so the lowest index
    // of each type stays. With type 6 at records 3 and 9, the entry is 3.
    explicit Placement(const CItemDataArray& items) : blocks(items)
    {
        for (std::size_t i = 0; i < items.size(); ++i)
            firstOfType.try_emplace(items[i].type, static_cast<int>(i));
    }

    // Packs two ids into one key, a in the upper half and b in the lower. Going through uint32
    // stops a negative b from spreading into the upper half: Key(1, -1) is 0x00000001FFFFFFFF,
    // where a direct cast of -1 would fill all 64 bits and lose a.
    static std::uint64_t Key(std::int32_t a, std::int32_t b)
    {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b);
    }
    static int Lookup(const std::unordered_map<std::uint64_t, int>& map, std::uint64_t key)
    {
        const auto found = map.find(key);
        return found == map.end() ? -1 : found->second;
    }
    // Nodes are not added in record order, so the smaller index wins: record 12 followed by record
    // 7 under one key leaves 7. That is the record a scan from the start of the array would find.
    static void Keep(std::unordered_map<std::uint64_t, int>& map, std::uint64_t key, int record)
    {
        const auto [it, fresh] = map.try_emplace(key, record);
        if (!fresh)
            it->second = std::min(it->second, record);
    }

    docpass::ItemBlockIndex blocks;
    std::unordered_map<std::int32_t, int> firstOfType;
    std::unordered_map<std::uint64_t, int> withNode;  // (type, 0)
    std::unordered_map<std::uint64_t, int> byObject;  // (parent kind, object id of its object)
    std::unordered_map<std::uint64_t, int> bySystem;  // (item type, system id)
    std::unordered_map<std::uint64_t, int> byUsbl;    // (object, number) of USBL systems
};

// Sets the placement index for the scope's life.
class ItemTree::PlacementScope {
public:
    explicit PlacementScope(ItemTree& tree) : m_tree(tree)
    {
        // The index takes the items as they stand now. Nodes and group records added later are
        // entered by AddNode and AppendStructural.
        m_tree.m_placement = std::make_unique<Placement>(m_tree.m_doc.items);
    }
    // Runs on an exception as well, so a Rebuild that throws does not leave an outdated index
    // behind for later lookups.
    ~PlacementScope() { m_tree.m_placement.reset(); }
    PlacementScope(const PlacementScope&) = delete;
    PlacementScope& operator=(const PlacementScope&) = delete;

private:
    ItemTree& m_tree;
};

ItemTree::ItemTree(CTamsoraDoc& doc) : m_doc(doc) {}
ItemTree::~ItemTree() = default;

// Handles count from 1: handle 3 is m_nodes[2], and 0 means no node. The slot of a removed node
// stays in place with handle 0 and yields null here, so the other handles keep their meaning until
// Clear.
const TreeNode* ItemTree::Node(int handle) const
{
    if (handle <= 0 || static_cast<std::size_t>(handle) > m_nodes.size())
        return nullptr;
    const TreeNode& n = m_nodes[static_cast<std::size_t>(handle - 1)];
    return n.handle ? &n : nullptr;
}

// Gives null in the same cases as Node, so callers have to test it unless they know that the
// handle is live.
TreeNode* ItemTree::Mutable(int handle) { return const_cast<TreeNode*>(Node(handle)); }

int ItemTree::RecordOf(int handle) const
{
    const TreeNode* n = Node(handle);
    return n ? n->record : -1;
}

// Believes the item's stored handle only when the node there points back at the same record. A
// handle left over from a removed node or a cleared tree therefore gives 0.
int ItemTree::HandleOf(int record) const
{
    if (record < 0 || static_cast<std::size_t>(record) >= m_doc.items.size())
        return 0;
    const int h = m_doc.items[static_cast<std::size_t>(record)].treeItem;
    const TreeNode* n = Node(h);
    return n && n->record == record ? h : 0;
}

void ItemTree::Clear()
{
    m_nodes.clear();
    m_top.clear();
    ++m_generation;
}

// Adds a group record at the end of the array, so the indexes of existing records do not change.
// Growing the array may move its items, which is why the inserting code carries indexes across
// this call instead of references.
int ItemTree::AppendStructural(std::int32_t type)
{
    sItemData r;
    r.type = type;
    r.parent = 0;
    m_doc.items.push_back(std::move(r));
    const int record = static_cast<int>(m_doc.items.size()) - 1;
    // The index was built before this record existed. Without the entry, a lookup by fixed parent
    // type, such as typeSystemParent for a system, would miss the group just added.
    if (m_placement)
        m_placement->firstOfType.try_emplace(type, record);
    return record;
}

// Both ways give the lowest index of the type, or -1. Group records go to the end of the array and
// so do not displace an earlier record of their type.
int ItemTree::FirstRecordOfType(std::int32_t type) const
{
    if (m_placement) {
        const auto found = m_placement->firstOfType.find(type);
        return found == m_placement->firstOfType.end() ? -1 : found->second;
    }
    const auto& items = m_doc.items;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].type == type)
            return static_cast<int>(i);
    return -1;
}

// Expects a valid record without a node. InsertItemNode and InsertAttStation check for an existing
// one first, since a second call would leave two nodes for one record. Parent 0 puts the node at
// the top level and gives the item the parent index -1.
int ItemTree::AddNode(int parent, int record)
{
    sItemData& r = m_doc.items[static_cast<std::size_t>(record)];
    TreeNode node;
    node.handle = static_cast<int>(m_nodes.size()) + 1;
    node.record = record;
    node.parent = parent;
    m_doc.GetItemText(r, &node.text, &node.image);
    m_nodes.push_back(node);
    // The parent is looked up after push_back, because growing the node list may move the nodes.
    if (TreeNode* p = Mutable(parent))
        p->children.push_back(node.handle);
    else
        m_top.push_back(node.handle);
    r.treeItem = node.handle;
    r.parent = parent ? RecordOf(parent) : -1;
    ++m_generation;
    // During a rebuild the new node is also entered under the keys that later items will search
    // by. Records without a node do not get in here, which matches the HandleOf test in the scan
    // of FindParentRecord.
    if (m_placement) {
        Placement& p = *m_placement;
        p.Keep(p.withNode, p.Key(r.type, 0), record);
        switch (r.type) {
        case typeObjectSystemParent:
        case typeObjectNodeParent:
        // Finding the object's id climbs from this record through its handle to the parent node,
        // so it works only now that both links are set.
        case typeObjectLinkParent: p.Keep(p.byObject, p.Key(r.type, ObjectIdOfParentObject(record)), record); break;
        case typeSystem:
        case typeObjectSystem:
            p.Keep(p.bySystem, p.Key(r.type, r.sys.SystemId()), record);
            // Filed by the system's first two keys, which are compared with a target's object id
            // and number. Other system kinds stay out, so the lookup needs no further test of the
            // kind.
            if (r.type == typeObjectSystem && r.sys.SystemType() == stUsbl)
                p.Keep(p.byUsbl, p.Key(r.sys.SystemKey(0), r.sys.SystemKey(1)), record);
            break;
        default: break;
        }
    }
    return node.handle;
}

// Takes the node out of its parent's list but keeps its slot and its children. Its parent becomes
// 0 although it is not in m_top, so the caller must place it again or clear the slot.
void ItemTree::Detach(int handle)
{
    TreeNode* n = Mutable(handle);
    if (!n)
        return;
    auto& siblings = n->parent ? Mutable(n->parent)->children : m_top;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), handle), siblings.end());
    n->parent = 0;
    ++m_generation;
}

// ---- Placement ---------------------------------------------------------------------

int ItemTree::ObjectIdOfParentObject(int candidate) const
{
    // The candidate's object is the record of the candidate's parent node.
    const TreeNode* n = Node(HandleOf(candidate));
    if (!n)
        return -1;
    // For a group at the top level the parent handle is 0 and RecordOf gives -1, so no object is
    // found.
    const int objectRecord = RecordOf(n->parent);
    if (objectRecord < 0)
        return -1;
    return FirstBlockKey1(m_doc.items[static_cast<std::size_t>(objectRecord)]);
}

namespace {

// The type whose first record is the parent of every item of `type`; 0 for the types whose
// parent depends on the item.
std::int32_t FixedParentType(std::int32_t type)
{
    switch (type) {
    case typeGeneral:
    case typeGeodeticParent:
    case typeUnitConvention:
    case typeOffsetConvention:
    case typeUTCtoGPSCorrection:
    case typeVelocityProfile: return typeSurveyParent;
    case typeDatum:
    case typeDatumShiftParent:
    case typeDatumShift: return typeDatumParent;
    case typeHeightDatum:
    case typeMslModel:
    case typeDtmMode: return typeHeightParent;
    case typeProjection:
    case typeLocalGrid: return typeProjectionParent;
    case typeObject: return typeObjectParent;
    // InsertItemNode passes the object's handle when it creates these three groups, so this answer
    // counts only when one of them is inserted without a parent.
    case typeObjectSystemParent:
    case typeObjectNodeParent:
    case typeObjectLinkParent: return typeObject;
    case typeSystem: return typeSystemParent;
    case typeFixedNode:
    case typeAttNode: return typeFixedNodeParent;
    default: return 0;
    }
}

}  // namespace

// Finds the parent by scanning the items, or by key while a rebuild holds the index. Both ways
// have to follow the same rules, or an item would sit in one place after a rebuild and in another
// after a single insertion. The result is -1 when no parent is found.
int ItemTree::FindParentRecord(const sItemData& rec) const
{
    if (m_placement)
        return FindParentRecordByKey(rec);
    const auto& items = m_doc.items;
    const std::int32_t type = rec.type;
    auto first = [&](std::int32_t t) { return FirstRecordOfType(t); };
    // The first record of a keyed parent type that has a node and matches.
    auto firstMatching = [&](std::int32_t parentType, auto&& matches) {
        // A record without a node cannot take children and is passed over, even if its keys match.
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].type == parentType && HandleOf(static_cast<int>(i)) && matches(static_cast<int>(i)))
                return static_cast<int>(i);
        return -1;
    };
    auto systemMatches = [&](int candidate) {
        const sItemData& sys = items[static_cast<std::size_t>(candidate)];
        const std::int32_t systemId = sys.sys.SystemId();
        switch (type) {
        case typeObservation:
        case typeTideObservation:
        case typeMTXNode:
        case typeDCS:
        case typeSSSChannel:
        case typeSBPChannel: return OwningSystemId(rec) == systemId;
        case typeUSBLTarget: {
            // The system kind is tested first: the keys of another kind of system could hold the
            // same two numbers without naming a USBL system.
            if (sys.sys.SystemType() != stUsbl)
                return false;
            const std::optional<UsblTarget> target = TargetOf(rec);
            return target && target->objectId == sys.sys.SystemKey(0) && target->number == sys.sys.SystemKey(1);
        }
        default: return false;
        }
    };

    // Here the first record of the type is returned whether or not it has a node. FindParentNode
    // turns one without a node into 0.
    if (const std::int32_t parentType = FixedParentType(type))
        return first(parentType);
    switch (type) {
    case typePredefined:
    case typeDatumParent:
    case typeHeightParent:
    case typeProjectionParent: {
        // The geodetic node is the first type-6 record that has a node.
        return firstMatching(typeGeodeticParent, [](int) { return true; });
    }
    case typeObjectSystem: {
        const std::int32_t wanted = m_doc.GetSystemObjectId(rec.sys);
        return firstMatching(typeObjectSystemParent, [&](int c) { return ObjectIdOfParentObject(c) == wanted; });
    }
    case typeVariableNode: {
        const std::int32_t wanted = WholeField(FirstBlock(rec), &Codecs::VariableNode::objectId2, -1);
        return firstMatching(typeObjectNodeParent, [&](int c) { return ObjectIdOfParentObject(c) == wanted; });
    }
    // A link is filed under the object of its first node, even if its second node belongs to
    // another object.
    case typeObjectLink: {
        const std::int32_t first = WholeField(FirstBlock(rec), &Codecs::NodeLink::firstNodeId, -1);
        const std::uint8_t* node = items.FindBlockByKeys(recVariableNode, first, -1, -1);
        if (!node)
            return -1;
        const std::int32_t wanted = Codecs::VariableNode::Read({node, Codecs::VariableNode::kSize}).objectId2;
        return firstMatching(typeObjectLinkParent, [&](int c) { return ObjectIdOfParentObject(c) == wanted; });
    }
    case typeObservation:
    case typeTideObservation: {
        // The node an observation refers to decides the kind of its parent. If that node is a
        // variable node, the observation goes under a typeObjectSystem, otherwise under a
        // typeSystem, and this also holds when the node is not found.
        std::int32_t parentType = typeSystem;
        const int nodeItem =
            m_doc.FindNodeItemIndex(WholeField(FirstBlock(rec), &Codecs::ObservationDefinitionRecord::node, -1));
        if (nodeItem >= 0 && items[static_cast<std::size_t>(nodeItem)].type == typeVariableNode)
            parentType = typeObjectSystem;
        return firstMatching(parentType, systemMatches);
    }
    case typeUSBLTarget:
    case typeMTXNode:
    case typeSSSChannel:
    case typeSBPChannel: return firstMatching(typeObjectSystem, systemMatches);
    case typeDCS: return firstMatching(typeSystem, systemMatches);
    default: return -1;
    }
}

// The counterpart of the scan, for use while m_placement is set. The maps already hold the lowest
// matching record that has a node, so a single lookup replaces the loop.
int ItemTree::FindParentRecordByKey(const sItemData& rec) const
{
    const Placement& p = *m_placement;
    const auto& items = m_doc.items;
    const std::int32_t type = rec.type;
    auto ofObject = [&p](std::int32_t parentType, std::int32_t objectId) {
        return p.Lookup(p.byObject, p.Key(parentType, objectId));
    };
    auto ofSystem = [&](std::int32_t systemItemType) {
        return p.Lookup(p.bySystem, p.Key(systemItemType, OwningSystemId(rec)));
    };
    auto nodeItemIndex = [&p](std::int32_t nodeId) {
        // A missing or short definition block gives -1, which is answered here without a search.
        if (nodeId == -1)
            return -1;
        // The order counts if several blocks carry the id: the first type that has it supplies the
        // item.
        for (ItemBlockType t : {201, 204, 244, 245}) {
            int index = -1;
            if (p.blocks.Find(t, nodeId, -1, -1, &index))
                return index;
        }
        return -1;
    };

    if (const std::int32_t parentType = FixedParentType(type))
        return FirstRecordOfType(parentType);
    switch (type) {
    case typePredefined:
    case typeDatumParent:
    case typeHeightParent:
    case typeProjectionParent: return p.Lookup(p.withNode, p.Key(typeGeodeticParent, 0));
    case typeObjectSystem:
        // Gives the document's rule for a system's object a block lookup that goes through the
        // index instead of the item array.
        return ofObject(typeObjectSystemParent,
                        SystemObjectIdWith(rec.sys, [&p](ItemBlockType t, std::int32_t k1, std::int32_t k2,
                                                         std::int32_t k3) { return p.blocks.Find(t, k1, k2, k3); }));
    case typeVariableNode:
        return ofObject(typeObjectNodeParent, WholeField(FirstBlock(rec), &Codecs::VariableNode::objectId2, -1));
    case typeObjectLink: {
        const std::int32_t firstNode = WholeField(FirstBlock(rec), &Codecs::NodeLink::firstNodeId, -1);
        const sP2Block* node = p.blocks.Find(recVariableNode, firstNode, -1, -1);
        if (!node)
            return -1;
        return ofObject(typeObjectLinkParent,
                        Codecs::VariableNode::Read({node->Data(), Codecs::VariableNode::kSize}).objectId2);
    }
    case typeObservation:
    case typeTideObservation: {
        const int nodeItem = nodeItemIndex(WholeField(FirstBlock(rec), &Codecs::ObservationDefinitionRecord::node, -1));
        const bool onObject = nodeItem >= 0 && items[static_cast<std::size_t>(nodeItem)].type == typeVariableNode;
        return ofSystem(onObject ? typeObjectSystem : typeSystem);
    }
    case typeUSBLTarget: {
        const std::optional<UsblTarget> target = TargetOf(rec);
        return target ? p.Lookup(p.byUsbl, p.Key(target->objectId, target->number)) : -1;
    }
    case typeMTXNode:
    case typeSSSChannel:
    case typeSBPChannel: return ofSystem(typeObjectSystem);
    case typeDCS: return ofSystem(typeSystem);
    default: return -1;
    }
}

// Returns 0 both when no parent is found and when the parent has no node. AddNode takes 0 as the
// top level, so such an item still gets a node there.
int ItemTree::FindParentNode(int record) const
{
    if (record < 0 || static_cast<std::size_t>(record) >= m_doc.items.size())
        throw std::invalid_argument("item index out of range");
    const int parent = FindParentRecord(m_doc.items[static_cast<std::size_t>(record)]);
    return parent >= 0 ? HandleOf(parent) : 0;
}

// ---- Insertion -----------------------------------------------------------------------

int ItemTree::InsertItemNode(std::int32_t itemType, int parentHandle, int record)
{
    // Record -1 asks for a new group record of itemType. For an existing record itemType is not
    // used, because the type is read from the record itself below.
    if (record == -1)
        record = AppendStructural(itemType);
    if (record < 0 || static_cast<std::size_t>(record) >= m_doc.items.size())
        throw std::invalid_argument("item index out of range");
    const std::int32_t type = m_doc.items[static_cast<std::size_t>(record)].type;
    // An ATT station ignores parentHandle, since its place depends on its fixed node.
    if (type == typeAttNode)
        return InsertAttStation(record);
    // A record keeps one node: inserting it again moves nothing and adds nothing.
    if (const int existing = HandleOf(record))
        return existing;
    // Handle 0 means that the parent has to be looked up. The top-level groups pass 0 too: no rule
    // names a parent for them, so they stay at the top.
    if (!parentHandle)
        parentHandle = FindParentNode(record);
    const int handle = AddNode(parentHandle, record);
    KeepSorted(parentHandle);
    switch (type) {
    // The two added groups become siblings of the height datum, under the same parent, and not its
    // children.
    case typeHeightDatum:
        InsertItemNode(typeMslModel, parentHandle, -1);
        InsertItemNode(typeDtmMode, parentHandle, -1);
        break;
    case typeProjection: InsertItemNode(typeLocalGrid, parentHandle, -1); break;
    // The three groups must exist before the object's systems, nodes and links are inserted,
    // because FindParentRecord looks for these groups and not for the object.
    case typeObject:
        InsertItemNode(typeObjectSystemParent, handle, -1);
        InsertItemNode(typeObjectNodeParent, handle, -1);
        InsertItemNode(typeObjectLinkParent, handle, -1);
        break;
    default: break;
    }
    return handle;
}

int ItemTree::InsertAttStation(int record)
{
    const sItemData& station = m_doc.items[static_cast<std::size_t>(record)];
    const sP2Block* b = GetItemRecordBlockEntry(station, Tides::kSimplifiedAttBlock, 1);
    if (!b)
        b = GetItemRecordBlockEntry(station, Tides::kFullHarmonicsBlock, 1);
    if (!b)
        return 0;  // a station without its record is not shown
    // The station names its node by id, and the search covers fixed nodes alone. An unreadable
    // station record gives the id -1.
    const int fixedRecord = m_doc.items.FindItemIndexByKeys(recFixedNode, StationFixedNode(b), -1, -1);
    if (fixedRecord < 0)
        throw std::invalid_argument("fixed node of the ATT station not found");
    const int fixedParent = FindParentNode(fixedRecord);
    // The fixed node moves (with what it holds) to the end of its parent; it
    // never gets a second node.
    int fixedHandle = HandleOf(fixedRecord);
    if (fixedHandle) {
        Detach(fixedHandle);
        Mutable(fixedHandle)->parent = fixedParent;
        if (TreeNode* p = Mutable(fixedParent))
            p->children.push_back(fixedHandle);
        else
            m_top.push_back(fixedHandle);
    } else {
        // In a rebuild the station can come before its fixed node in the array. The node is then
        // created here, and when the pass reaches the fixed node itself, InsertItemNode finds this
        // handle and adds nothing.
        fixedHandle = AddNode(fixedParent, fixedRecord);
    }
    // A station that already has a node keeps its handle and is hung under the fixed node again,
    // which covers a station that now names another fixed node.
    if (const int existing = HandleOf(record)) {
        Detach(existing);
        Mutable(existing)->parent = fixedHandle;
        Mutable(fixedHandle)->children.push_back(existing);
        return existing;
    }
    const int handle = AddNode(fixedHandle, record);
    // The station's parent index names the fixed-node parent, not the fixed node.
    m_doc.items[static_cast<std::size_t>(record)].parent = RecordOf(fixedParent);
    return handle;
}

// ---- Rebuild -------------------------------------------------------------------------

void ItemTree::Rebuild()
{
    Clear();
    auto& items = m_doc.items;
    // Structural records of an earlier build go (in one pass); the document's own records stay.
    std::size_t kept = 0;
    // Kept records close up towards the front in their old order. If records 1 and 3 of five are
    // dropped, records 0, 2 and 4 end at 0, 1 and 2, and kept is 3. A typeGeodeticParent with
    // blocks belongs to the document and stays.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (IsStructuralType(items[i].type) && !items[i].blocks) {
            FreeItemRecord(items[i]);
            continue;
        }
        // Skips moving a record onto itself as long as nothing has been dropped.
        if (kept != i)
            items[kept] = std::move(items[i]);
        ++kept;
    }
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(kept), items.end());
    // The old parent indexes refer to positions before the records closed up. AddNode fills both
    // fields again, and a system that is not shown keeps 0 and -1.
    for (auto& r : items) {
        r.treeItem = 0;
        r.parent = -1;
    }
    // Must come after the records have closed up, since the index stores record positions, and
    // before the first insertion, since AddNode fills it. It lives until Rebuild ends.
    const PlacementScope placement(*this);

    const int survey = InsertItemNode(typeSurveyParent, 0, -1);
    InsertItemNode(typeObjectParent, 0, -1);
    InsertItemNode(typeSystemParent, 0, -1);
    InsertItemNode(typeFixedNodeParent, 0, -1);

    // The general item is required and comes from the document. No group record stands in for it.
    const int general = m_doc.FindItemIndexByType(typeGeneral);
    if (general < 0)
        throw std::invalid_argument("the template has no general item");
    InsertItemNode(typeGeneral, survey, general);

    // The template's own geodetic item is the geodetic node, so that its
    // updates reach a node; without one a structural record stands in.
    const int geodetic = InsertItemNode(typeGeodeticParent, survey, FirstRecordOfType(typeGeodeticParent));
    const int datums = InsertItemNode(typeDatumParent, geodetic, -1);
    const int heights = InsertItemNode(typeHeightParent, geodetic, -1);
    const int projections = InsertItemNode(typeProjectionParent, geodetic, -1);

    // Limits the passes to the records present now. Insertions append more, such as three groups
    // for each object, and those already have nodes.
    const std::size_t count = items.size();
    auto pass = [&](std::initializer_list<std::int32_t> types, int parent, auto&& accept) {
        // Items are addressed by index at each step because an insertion can grow the array.
        // Records are visited upwards, so siblings start out in record order until Restore sorts
        // them.
        for (std::size_t i = 0; i < count && i < items.size(); ++i)
            for (std::int32_t t : types)
                if (items[i].type == t && accept(items[i]))
                    InsertItemNode(t, parent, static_cast<int>(i));
    };
    auto all = [](const sItemData&) { return true; };
    pass({typeDatum}, datums, all);
    pass({typeDatumShift}, datums, all);
    pass({typeHeightDatum}, heights, all);
    pass({typeProjection}, projections, all);
    pass({typeUTCtoGPSCorrection}, 0, all);
    pass({typeVelocityProfile}, 0, all);
    // Objects go before systems, because each object brings the group that its systems are placed
    // in.
    pass({typeObject}, 0, all);
    // Systems go before observations, targets and channels, which find their parent only among
    // systems that have a node. Both kinds share one pass, so they are inserted in record order.
    pass({typeSystem, typeObjectSystem}, 0, [](const sItemData& r) { return !IsHiddenSystem(r); });
    pass({typeObservation, typeUSBLTarget, typeMTXNode, typeSSSChannel, typeSBPChannel, typeVariableNode, typeDCS,
          typeTideObservation, typeFixedNode, typeAttNode},
         0, all);
    pass({typeObjectLink}, 0, all);
}

// ---- Refresh -------------------------------------------------------------------------

void ItemTree::RefreshItemNode(int record)
{
    if (record < 0 || static_cast<std::size_t>(record) >= m_doc.items.size())
        throw std::invalid_argument("item index out of range");
    // A record of -1 or one without a node has handle 0 and is skipped, so the calls below need no
    // test of what FirstRecordOfType found.
    auto retext = [&](int r) {
        if (TreeNode* n = Mutable(HandleOf(r))) {
            m_doc.GetItemText(m_doc.items[static_cast<std::size_t>(r)], &n->text, &n->image);
            ++m_generation;
        }
    };
    retext(record);
    // A new text can change the node's place among its siblings.
    if (const TreeNode* n = Node(HandleOf(record)))
        KeepSorted(n->parent);
    const sItemData& rec = m_doc.items[static_cast<std::size_t>(record)];
    switch (rec.type) {
    // The two groups added along with the height datum get their text again, since it can depend
    // on the datum. The projection below does the same for its local grid group.
    case typeHeightDatum:
        retext(FirstRecordOfType(typeMslModel));
        retext(FirstRecordOfType(typeDtmMode));
        break;
    case typeProjection: retext(FirstRecordOfType(typeLocalGrid)); break;
    // Items below the object carry its id in their own records, so a changed id has to be written
    // to them as well.
    case typeObject: PushDownObjectId(record); break;
    default: break;
    }
}

// ---- Removal -------------------------------------------------------------------------

void ItemTree::RenumberFrom(int removed)
{
    // After record 5 is deleted, the old record 6 is record 5, so each index above the removed one
    // drops by one. Handles stay as they are, because they count nodes and not records.
    for (auto& n : m_nodes)
        if (n.handle && n.record > removed)
            --n.record;
    for (auto& r : m_doc.items)
        if (r.parent > removed)
            --r.parent;
    ++m_generation;
}

// Expects a live node without children. The record is read first, because clearing the slot
// forgets it. The slot is emptied and not erased, so the other handles stay valid, and indexes
// shift only if DeleteItem reports that the record went.
void ItemTree::RemoveNodeWithRecord(int handle)
{
    const int record = RecordOf(handle);
    Detach(handle);
    m_nodes[static_cast<std::size_t>(handle - 1)] = TreeNode{};
    if (record >= 0 && m_doc.DeleteItem(record))
        RenumberFrom(record);
}

void ItemTree::RemoveRecordWithoutNode(int record)
{
    if (m_doc.DeleteItem(record))
        RenumberFrom(record);
}

// Deletes an item with all below it, or just what is below it when childrenOnly is set. Other
// items may go as well, because the cascades run afterwards, so record indexes held by the caller
// are out of date after this call.
void ItemTree::DeleteItemSubtree(int record, bool childrenOnly)
{
    if (record < 0 || static_cast<std::size_t>(record) >= m_doc.items.size())
        throw std::invalid_argument("item index out of range");
    const int handle = HandleOf(record);
    // An item that is not shown, such as a computed system, has no subtree to walk. The cascades
    // still run, because other items can refer to it by id.
    if (!handle) {
        if (!childrenOnly)
            RemoveRecordWithoutNode(record);
        RunCascades();
        TellChartDatum();
        return;
    }
    // Goes down to the first leaf, removes it and starts again from the top, so no node loses its
    // parent before it goes itself. The loop holds handles and not records, since each removal
    // shifts the record indexes.
    while (!Node(handle)->children.empty()) {
        int leaf = Node(handle)->children.front();
        while (!Node(leaf)->children.empty())
            leaf = Node(leaf)->children.front();
        RemoveNodeWithRecord(leaf);
    }
    if (!childrenOnly)
        RemoveNodeWithRecord(handle);
    RunCascades();
    TellChartDatum();
}

void ItemTree::TellChartDatum()
{
    // The callback is optional. It is told after the deletions and cascades, so it hears whether a
    // GNSS system is left at the end.
    if (chartDatumGnss)
        chartDatumGnss(m_doc.HasGnssSystem());
}

// Removes items that refer by id to nodes no longer there; such items can sit in other branches
// than the deleted one. Each deletion runs the cascades again from inside, so the sweeps go on
// until no orphan is left.
void ItemTree::RunCascades()
{
    auto& items = m_doc.items;
    auto sweep = [&](std::int32_t type, auto&& orphaned) {
        for (std::size_t i = 0; i < items.size();) {
            if (items[i].type == type && orphaned(items[i])) {
                DeleteItemSubtree(static_cast<int>(i), false);
                i = 0;  // indexes moved: start the pass again
                continue;
            }
            ++i;
        }
    };
    sweep(typeUSBLTarget, [&](const sItemData& r) {
        const std::optional<UsblTarget> target = TargetOf(r);
        return target && !HoldsNode(items, target->node);
    });
    // A transducer goes when its node is found neither among the variable nor among the fixed
    // nodes. One without its block is kept, and a block too short to read counts as node -1.
    sweep(typeMTXNode, [&](const sItemData& r) {
        const sP2Block* b = GetItemRecordBlockEntry(r, Codecs::TransducerNodeRecord::kId, 1);
        if (!b)
            return false;
        const auto transducer = TransducerNode(b);
        const std::int32_t node = transducer ? transducer->node : -1;
        return !items.FindBlockByKeys(recVariableNode, node, -1, -1) &&
               !items.FindBlockByKeys(recFixedNode, node, -1, -1);
    });
    sweep(typeObjectLink, [&](const sItemData& r) {
        const sP2Block* b = GetItemRecordBlockEntry(r, Codecs::NodeLink::kId, 1);
        if (!b)
            return false;
        const auto link = ReadWhole<Codecs::NodeLink>(b).value_or(Codecs::NodeLink{-1, -1});
        // Both ends must be gone before the link goes. A link from node 12 to node 15 stays when
        // only 12 is deleted.
        return !items.FindBlockByKeys(recVariableNode, link.firstNodeId, -1, -1) &&
               !items.FindBlockByKeys(recVariableNode, link.secondNodeId, -1, -1);
    });
}

// ---- Restore and selection -----------------------------------------------------------

bool ItemTree::SortsChildrenOf(int record) const
{
    // Record -1 stands for no parent, and nothing is sorted for it.
    if (record < 0 || static_cast<std::size_t>(record) >= m_doc.items.size())
        return false;
    const std::int32_t flags = m_doc.settings.tree.flags;
    const std::int32_t type = m_doc.items[static_cast<std::size_t>(record)].type;
    // Each flag covers its own parents. The one for systems also sorts what hangs below an
    // object's system, not just the systems of an object.
    return ((flags & kTreeSortNodes) && (type == typeObjectNodeParent || type == typeFixedNodeParent)) ||
           ((flags & kTreeSortSystems) && (type == typeObjectSystemParent || type == typeObjectSystem)) ||
           ((flags & kTreeSortAuxiliary) && type == typeSystemParent);
}

void ItemTree::KeepSorted(int parentHandle)
{
    // A rebuild sorts once, by its restore.
    if (m_placement || !parentHandle)
        return;
    // Top-level nodes have no parent record and keep the order in which they were inserted.
    if (TreeNode* parent = Mutable(parentHandle); parent && SortsChildrenOf(parent->record))
        SortChildren(*parent);
}

void ItemTree::SortChildren(TreeNode& node)
{
    // The comparison ignores case. Being stable, the sort leaves nodes with equal texts in their
    // earlier order, so sorting again does not make them change places.
    std::stable_sort(node.children.begin(), node.children.end(),
                     [&](int a, int b) { return CompareNoCaseFolded(Node(a)->text, Node(b)->text) < 0; });
    ++m_generation;
}

ItemTree::RestoreResult ItemTree::Restore()
{
    RestoreResult result;
    if (m_top.empty())
        return result;
    const std::int32_t flags = m_doc.settings.tree.flags;
    result.expand = (flags & kTreeExpandAll) != 0;
    // Starts at 0, which is no node. If no item matches the remembered one, the first top-level
    // node is selected below.
    std::int32_t candidate = 0;
    for (std::size_t i = 0; i < m_doc.items.size(); ++i) {
        const int handle = HandleOf(static_cast<int>(i));
        if (!handle)
            continue;
        m_doc.MatchesRememberedItem(static_cast<int>(i), candidate);
        // This is the one sort after a rebuild, because KeepSorted does nothing while the index
        // exists.
        if (SortsChildrenOf(static_cast<int>(i)))
            SortChildren(*Mutable(handle));
    }
    result.select = Node(candidate) ? candidate : m_top.front();
    return result;
}

bool ItemTree::SelectionChanged(int handle)
{
    const int record = RecordOf(handle);
    // The result is false for record 0 as well as for a handle without a node, but the document is
    // given the record to remember in both cases.
    const bool tell = record > 0 && static_cast<std::size_t>(record) < m_doc.items.size();
    m_doc.RememberItemKeys(record);
    return tell;
}

// ---- Walks ---------------------------------------------------------------------------

std::vector<int> ItemTree::Subtree(int handle) const
{
    // Lists the node itself first and each parent before its children. An unknown handle gives an
    // empty list. The result is a copy of the handles, so it does not follow later changes to the
    // tree.
    std::vector<int> out;
    std::vector<int> stack{handle};
    while (!stack.empty()) {
        const int h = stack.back();
        stack.pop_back();
        const TreeNode* n = Node(h);
        if (!n)
            continue;
        out.push_back(h);
        // Children are pushed from last to first, so the first one is popped next: for children 4
        // and 5 the stack gets 5, then 4, and 4 is visited first.
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
            stack.push_back(*it);
    }
    return out;
}

std::string ItemTree::Dump() const
{
    std::string out;
    // The lambda takes itself as a parameter, since it cannot call itself by name. Each level
    // indents by two spaces, so a node at depth 2 with record 17 prints four spaces, its text and
    // [17].
    auto walk = [&](auto&& self, int h, int depth) -> void {
        const TreeNode* n = Node(h);
        out.append(static_cast<std::size_t>(depth) * 2, ' ');
        out += n->text + " [" + std::to_string(n->record) + "]\n";
        for (int c : n->children)
            self(self, c, depth + 1);
    };
    for (int h : m_top)
        walk(walk, h, 0);
    return out;
}

}  // namespace Zel::Views

namespace Zel::Views {

// Writes the object's id into the records of the items below it. Place in the tree decides what is
// changed, not the id found in a record, so items that still carry the former id are reached.
void ItemTree::PushDownObjectId(int objectRecord)
{
    const sItemData& object = m_doc.items[static_cast<std::size_t>(objectRecord)];
    // Without either form of the object block there is no id to hand down, and the records below
    // are left alone.
    if (!GetItemRecordBlockEntry(object, recObject, 1) && !GetItemRecordBlockEntry(object, recObjectOld, 1))
        return;
    const std::int32_t id = ObjectIdOfObjectItem(object);
    const int objectHandle = HandleOf(objectRecord);
    if (!objectHandle)
        return;
    for (int h : Subtree(objectHandle)) {
        if (h == objectHandle)
            continue;
        sItemData& r = m_doc.items[static_cast<std::size_t>(RecordOf(h))];
        switch (r.type) {
        case typeVariableNode:
            // Both fields must change. FindParentRecord places variable nodes and links by
            // objectId2, so an old value there would file them under the former id at the next
            // rebuild.
            StampObject(r, id, &Codecs::VariableNode::objectId, &Codecs::VariableNode::objectId2);
            break;
        // A target finds its USBL system by object id and number, so its id has to follow the
        // object's. The newer block is preferred over the older one, as in TargetOf.
        case typeUSBLTarget:
            if (GetItemRecordBlockEntry(r, Codecs::UsblTargetRecord::kId, 1))
                StampObject(r, id, &Codecs::UsblTargetRecord::objectId);
            else
                StampObject(r, id, &Codecs::UsblTargetOldRecord::objectId);
            break;
        case typeObjectSystem:
            // The kind of system decides which blocks hold an object id. Kinds not listed here are
            // left unchanged.
            switch (r.sys.SystemType()) {
            case stSinglebeamEchosounder:
            case stMagnetometer: StampObject(r, id, &Codecs::TransducerRecord::objectId); break;
            case stUsbl:
                StampObject(r, id, &Codecs::UsblSystemRecord::objectId);
                StampObject(r, id, &Codecs::UsblTransducerRecord::objectId);
                StampObject(r, id, &Codecs::UsblQualityRecord::objectId);
                break;
            case stPitchRollHeave: StampObject(r, id, &Codecs::MotionSensorRecord::objectId); break;
            case stPositionNavigation:
                // The forms are tried in the order kId, kOldId, kOldestId, and the first one
                // present is changed. Any further form in the same item stays as it is.
                for (ItemBlockType t :
                     {Codecs::PositionRecord::kId, Codecs::PositionRecord::kOldId, Codecs::PositionRecord::kOldestId}) {
                    if (const sP2Block* b = GetItemRecordBlockEntry(r, t, 1)) {
                        StampPositionObject(*b, id);
                        break;
                    }
                }
                break;
            default: break;
            }
            break;
        default: break;
        }
    }
}

}  // namespace Zel::Views
