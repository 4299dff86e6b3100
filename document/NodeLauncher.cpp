// The node launcher: variable, fixed and ATT nodes.
#include <algorithm>
#include <cstring>

#include "database/codecs/GeodeticRecords.h"
#include "database/codecs/HeaderRecords.h"
#include "database/codecs/ObjectRecords.h"
#include "database/codecs/ObservationRecords.h"
#include "document/BlockRecords.h"
#include "document/SubBlockFields.h"
#include "document/LauncherRecords.h"
#include "document/TamsoraDoc.h"
#include "foundation/charset/Charset.h"
#include "survey/tides/TideStationRecords.h"

using namespace subblockfields;
using namespace launch;
using Zel::Codecs::ObjectRecord;
using Zel::Codecs::ObservationDefinitionRecord;
using Zel::Codecs::VariableNode;
using Zel::Doc::AttStationEdit;
using Zel::Doc::AttStationPages;
using Zel::Doc::EditedItem;
using Zel::geo2::codecs::FixedNodeRecord;
using Zel::Tides::KeeperPtr;

namespace {

// The type of observation that takes over the name of its fixed node.
constexpr std::int32_t kTideObservation = 59;

// A missing node does not count as being at the origin. The offsets are compared exactly, without
// a tolerance.
bool AtOrigin(const std::optional<VariableNode>& node)
{
    return node && node->offset[0] == 0.0f && node->offset[1] == 0.0f && node->offset[2] == 0.0f;
}

// The item of the fixed node with that node id; -1 when none.
int FixedNodeItem(const CItemDataArray& items, std::int32_t nodeId)
{
    // StationKey gives -1 when there is no station, so that value is answered here without a
    // search.
    return nodeId != -1 ? items.FindItemIndexByKeys(recFixedNode, nodeId, -1, -1) : -1;
}

// The fixed node's name in the legacy code page, as far as node names go.
std::string FixedNodeName(const sP2Block* fixed)
{
    // The conversion comes before the cut, so the 16 characters are counted in legacy text and the
    // cut cannot split a UTF-8 sequence.
    return Utf8ToAnsi(FieldOf(fixed, &FixedNodeRecord::name, std::string())).substr(0, kNodeNameChars);
}

// The item's first 244 record, else its first 245 record.
const sP2Block* StationBlock(const sItemData& item)
{
    const sP2Block* block = Block(item, Zel::Tides::kSimplifiedAttBlock);
    return block ? block : Block(item, Zel::Tides::kFullHarmonicsBlock);
}

// The id of the fixed node the station belongs to, or -1 if the block gives no keeper.
std::int32_t StationKey(const sP2Block* block)
{
    const KeeperPtr keeper = StationKeeperOf(block);
    return keeper ? keeper->GetFixedNodeId() : -1;
}

// Names the station after its fixed node (the fixed node's name is in the legacy code page).
void NameStation(const sP2Block* block, const std::string& legacyName)
{
    if (KeeperPtr keeper = StationKeeperOf(block))
        keeper->SetName(::AnsiToUtf8(legacyName));
}

}  // namespace

// Runs the editor for the node type and hands its result to ApplyNodeEditorResult. An unknown type
// or mode, or an editor that was not finished, gives -1 and leaves the document unmodified.
int EditorLaunchers::EditNodeItem(std::int32_t itemType, int mode, int index)
{
    if (itemType != typeVariableNode && itemType != typeFixedNode && itemType != typeAttNode)
        return -1;
    if (mode != kModeNew && mode != kModeEdit && mode != kModeCopy)
        return -1;
    // A new node may come without an index; otherwise the index has to name an item, since it is
    // used as a subscript below.
    if (mode != kModeNew || index != -1)
        RequireItemIndex(index);
    Zel::Doc::IItemEditors& editors = *m_host.itemEditors;

    if (itemType != typeAttNode) {
        EditedItem edit = itemType == typeVariableNode ? editors.RunVariableNodeDialog(ForEditors(), mode, index)
                                                       : editors.RunFixedNodeSheet(ForEditors(), mode, index);
        if (!edit.Finished())
            return -1;
        SetModifiedFlag();
        sItemData record;
        edit.item->DetachRecord(record);
        return ApplyNodeEditorResult(std::move(record), itemType, mode, index, nullptr, false);
    }

    // A new ATT node has no station to look at. When editing or copying, the station leads to the
    // item of its fixed node.
    const int fixedIndex =
        mode == kModeNew ? -1 : FixedNodeItem(items, StationKey(StationBlock(items[static_cast<std::size_t>(index)])));
    AttStationEdit edit = editors.RunAttStationSheet(ForEditors(), mode, index, fixedIndex);
    if (!edit.Finished())
        return -1;
    SetModifiedFlag();
    // The blocks are picked out before the records are detached, because both calls below need the
    // fixed node and the station together.
    AttStationPages pages;
    if (const sP2Block* fixed = Block(edit.fixedNode->Record(), 204))
        pages.fixedNode = *fixed;
    if (const sP2Block* station = StationBlock(edit.station->Record()))
        pages.station = *station;
    // A new or copied ATT node becomes two items. The fixed node goes first, since its call
    // assigns the id that the station's call checks; when editing, the single call below updates
    // both items.
    if (mode != kModeEdit) {
        sItemData fixedRecord;
        edit.fixedNode->DetachRecord(fixedRecord);
        ApplyNodeEditorResult(std::move(fixedRecord), itemType, mode, index, &pages, false);
    }
    sItemData stationRecord;
    edit.station->DetachRecord(stationRecord);
    return ApplyNodeEditorResult(std::move(stationRecord), itemType, mode, index, &pages, true);
}

// New and copied records get fresh ids and are appended. An edited record replaces its item, and
// its name is then passed on to the items that repeat it. pages is set for ATT nodes and null for
// the others.
int EditorLaunchers::ApplyNodeEditorResult(sItemData record, std::int32_t itemType, int mode, int index,
                                           const AttStationPages* pages, bool secondRecord)
{
    if (mode == kModeNew || mode == kModeCopy) {
        if (itemType == typeVariableNode) {
            if (const sP2Block* node = Block(record, recVariableNode))
                SetField(node, &VariableNode::nodeId, TakeNextNodeId());
        } else if (itemType == typeFixedNode) {
            if (const sP2Block* fixed = Block(record, recFixedNode))
                SetField(fixed, &FixedNodeRecord::id, TakeNextNodeId());
        } else if (itemType == typeAttNode && pages) {
            const sP2Block* fixed = &pages->fixedNode;
            const KeeperPtr station = StationKeeperOf(&pages->station);
            // The call for the fixed node gives it an id and links the station to it; the
            // station's call finds that id and takes another for the station record. If the next
            // ids are 21 and 22, the node gets 21 and the station record 22.
            if (FieldOf(fixed, &FixedNodeRecord::id, 0) == 0 || !secondRecord) {
                const std::int32_t id = TakeNextNodeId();
                SetField(fixed, &FixedNodeRecord::id, id);
                if (station) {
                    station->SetFixedNodeId(id);
                    station->SetName(::AnsiToUtf8(FixedNodeName(fixed)));
                }
                return AppendRecord(std::move(record), false);
            }
            if (station && station->GetFixedNodeId() == FieldOf(fixed, &FixedNodeRecord::id, 0))
                station->SetStationRecordId(TakeNextNodeId());
        }
        return AppendRecord(std::move(record), true);
    }

    RequireItemIndex(index);
    ReplaceItemRecord(index, std::move(record));
    UpdateAllViews(hintRefreshItem, index);
    // Collects the items whose names change below; their views are refreshed at the end, when all
    // the names are in place.
    std::vector<int> refresh{index};
    const sItemData& item = items[static_cast<std::size_t>(index)];

    if (itemType == typeVariableNode) {
        const auto node = RecordOf<VariableNode>(Block(item, recVariableNode));
        const std::int32_t objectId = node ? node->objectId2 : -1;
        // A node without offset stands for its object, so the object's description follows the
        // node's name. Nodes elsewhere on the object leave it alone.
        if (AtOrigin(node) && objectId != -1)
            SetField(FindByKeys(items, ObjectRecord::kId, objectId, -1, -1), &ObjectRecord::description,
                     node->name.substr(0, kNodeNameChars));
    } else if (itemType == typeFixedNode) {
        if (const sP2Block* fixed = Block(item, recFixedNode)) {
            const std::int32_t nodeId = FieldOf(fixed, &FixedNodeRecord::id, -1);
            const std::string name = FixedNodeName(fixed);
            RenameTideObservations(nodeId, name, refresh);
            // For each of the two station kinds, the first station that belongs to this node is
            // renamed.
            for (ItemBlockType type : {244, 245}) {
                const sP2Block* match = nullptr;
                ForEachBlock(items, type, [&](const sP2Block& b, int) {
                    if (!match && StationKey(&b) == nodeId)
                        match = &b;
                });
                NameStation(match, name);
            }
            FindTideStationItemsByKey(nodeId, refresh);
        }
    } else if (itemType == typeAttNode) {
        const sP2Block* stationBlock = pages ? &pages->station : StationBlock(item);
        const KeeperPtr station = StationKeeperOf(stationBlock);
        const int fixedIndex = FixedNodeItem(items, station ? station->GetFixedNodeId() : -1);
        // A station without a keeper also ends here, because its id of -1 finds no item; the code
        // below can therefore use station without a check.
        if (fixedIndex < 0)
            return -1;
        const sP2Block* target = Block(items[static_cast<std::size_t>(fixedIndex)], 204);
        // Equal pointers mean the edited bytes are already in place, and copying them onto
        // themselves must be avoided. The shorter length keeps the copy within both blocks.
        if (pages && pages->fixedNode.data && target && target->data != pages->fixedNode.data)
            std::memcpy(target->Data(), pages->fixedNode.Data(),
                        static_cast<std::size_t>(std::min(target->length, pages->fixedNode.length)));
        // An id of 0 or less means the station record has none yet.
        if (station->GetStationRecordId() <= 0)
            station->SetStationRecordId(TakeNextNodeId());
        const std::string name = FixedNodeName(target);
        NameStation(stationBlock, name);
        refresh.push_back(fixedIndex);
        RenameTideObservations(FieldOf(target, &FixedNodeRecord::id, -1), name, refresh);
    }

    for (int i : refresh)
        if (i != -1)
            UpdateAllViews(hintRefreshItem, i);
    return index;
}

// Goes through the observations of all items and renames those of the tide type on this node. The
// inner function returns false for the others, so their items are not listed for refresh; an item
// with two matches is listed twice.
void EditorLaunchers::RenameTideObservations(std::int32_t fixedNodeId, const std::string& legacyName,
                                             std::vector<int>& refresh)
{
    ForEachBlock(items, recObservation, [&](const sP2Block& b, int itemIndex) {
        const bool renamed = Edit<ObservationDefinitionRecord>(&b, [&](ObservationDefinitionRecord& r) {
            if (r.type != kTideObservation || r.node != fixedNodeId)
                return false;
            r.name = legacyName.substr(0, kNodeNameChars);
            return true;
        });
        if (renamed)
            refresh.push_back(itemIndex);
    });
}
