// The small edits of the item list: the dredging system's object id, replacing and
// deleting items, the remembered selection.
#include "document/ItemEdits.h"

#include "database/codecs/DredgeSystemRecords.h"
#include "database/codesets/TypeCodes.h"
#include "database/items/ItemSearch.h"
#include "database/records/ItemRecord.h"
#include "document/BlockRecords.h"
#include "document/SubBlockFields.h"

using namespace subblockfields;
using namespace Zel::Codecs;

// Acts only on a dredging system whose main record has a nonzero `tds`; each missing piece ends it
// with false before anything is written.
bool ItemEdits::StoreDredgeObjectId(const sSysEntry& system)
{
    if (system.SystemType() != stDredging)
        return false;
    const std::int32_t id = system.SystemId();
    if (FieldOf(FindByKeys(items, DredgeMainRecord::kId, id, -1, -1), &DredgeMainRecord::tds, 0) == 0)
        return false;
    const std::int32_t objectId = GetSystemObjectId(system);
    // Object id 0 passes: it is the fixed location, while -1 means that no object was found.
    if (objectId < 0)
        return false;
    const int index = items.FindSystemItemIndexById(id);
    if (index < 0)
        return false;
    return SetField(Block(items[static_cast<std::size_t>(index)], DredgeTdsRecord::kId), &DredgeTdsRecord::objectId,
                    objectId);
}

// ---- Edits ------------------------------------------------------------------------

bool ItemEdits::ReplaceItemRecord(int index, sItemData record)
{
    if (!items.HoldsIndex(index))
        return false;
    sItemData& slot = items[static_cast<std::size_t>(index)];
    // The tree handle and parent belong to the place in the list, not to the incoming record, so
    // they are saved before the slot is freed and put back after the move.
    const std::int32_t treeItem = slot.treeItem;
    const std::int32_t parent = slot.parent;
    FreeItemRecord(slot);
    slot = std::move(record);
    slot.treeItem = treeItem;
    slot.parent = parent;
    return true;
}

// Items behind `index` move down by one, so indexes held elsewhere are stale after a true result.
bool ItemEdits::DeleteItem(int index)
{
    if (!items.HoldsIndex(index))
        return false;
    FreeItemRecord(items[static_cast<std::size_t>(index)]);
    items.erase(items.begin() + index);
    return true;
}

// ---- Remembered selection and title ------------------------------------------------

bool ItemEdits::RememberItemKeys(int index)
{
    // A negative index forgets the selection, and the type 0 makes MatchesRememberedItem refuse
    // every item. An index past the end leaves the old selection in place.
    if (index < 0) {
        settings.tree.selection = {0, 0, 0, 0};
        return false;
    }
    if (!items.HoldsIndex(index))
        return false;
    const sP2Block* b = FirstBlock(items[static_cast<std::size_t>(index)]);
    if (!b)
        return false;
    std::int32_t k1 = -1, k2 = -1, k3 = -1;
    GetRecordKeys(b->type, b->Bytes(), &k1, &k2, &k3);
    settings.tree.selection = {b->type, k1, k2, k3};
    return true;
}

bool ItemEdits::MatchesRememberedItem(int index, std::int32_t& treeHandle) const
{
    if ((settings.tree.flags & 1) == 0 || settings.tree.selection[0] == 0 || !items.HoldsIndex(index))
        return false;
    const sItemData& item = items[static_cast<std::size_t>(index)];
    const sP2Block* b = FirstBlock(item);
    if (!b || b->type != settings.tree.selection[0])
        return false;
    // A handle of 0 is filled by an item of the right type even if its keys then differ and the
    // result is false; a full match overwrites it. With node 7 remembered and node 3 of the same
    // type tested first, the caller holds node 3's handle until node 7 is tested.
    if (treeHandle == 0)
        treeHandle = item.treeItem;
    const auto& selection = settings.tree.selection;
    if (!RecordKeysMatch(b->type, b->Bytes(), selection[1], selection[2], selection[3]))
        return false;
    treeHandle = item.treeItem;
    return true;
}
