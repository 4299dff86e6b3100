#pragma once
// The document's array of item records and the searches over it: sub-blocks
// by type and key, system items by type and id; and the flattening of the
// items into header entries and system records for saving.
//
// Record keys are three int32 read at fixed offsets of a sub-block (or header
// entry) of a given type; -1 means the type has no such key, and a search
// argument of -1 matches any value. Every search is a linear walk in array
// order.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "database/items/ItemData.h"

class CHdrList;
class CSysDefList;

// The keys of a record of `type`; each output may be null. Keys that lie
// beyond the end of `data` read as -1.
void GetRecordKeys(ItemBlockType type, std::span<const std::uint8_t> data, std::int32_t* key1, std::int32_t* key2,
                   std::int32_t* key3);
// True when the keys of the record match the arguments (-1 = any).
bool RecordKeysMatch(ItemBlockType type, std::span<const std::uint8_t> data, std::int32_t key1, std::int32_t key2,
                     std::int32_t key3);

class CItemDataArray : public std::vector<sItemData> {
public:
    using std::vector<sItemData>::vector;

    bool HoldsIndex(int index) const { return index >= 0 && static_cast<std::size_t>(index) < size(); }

    std::uint8_t* FindBlockByKeys(ItemBlockType type, std::int32_t key1, std::int32_t key2, std::int32_t key3) const;
    // As FindBlockByKeys, the sub-block with its size; empty when none.
    std::span<std::uint8_t> FindBlockBytesByKeys(ItemBlockType type, std::int32_t key1, std::int32_t key2,
                                                 std::int32_t key3) const;
    int FindItemIndexByKeys(ItemBlockType type, std::int32_t key1, std::int32_t key2, std::int32_t key3) const;
    std::uint8_t* FindBlockInItemByKeys(int index, ItemBlockType type, std::int32_t key1, std::int32_t key2,
                                        std::int32_t key3) const;
    // The ordinal-th (from 1) sub-block of `type` over all items in order.
    std::uint8_t* FindBlock(ItemBlockType type, int ordinal) const;
    // A copy of the item's first sub-block entry; all zero for a bad index or no blocks.
    void GetFirstBlockEntry(sP2Block& entry, int index) const;

    const sItemData* FindSystemItemByType(std::int32_t systemType) const;
    sItemData* FindSystemItemByType(std::int32_t systemType);
    const sItemData* FindSystemItemById(std::int32_t systemId) const;
    sItemData* FindSystemItemById(std::int32_t systemId);
    int FindSystemItemIndexById(std::int32_t systemId) const;

    // Empties the header list, then adds every sub-block of every item as a header entry.
    void CollectBlocks(CHdrList& list) const;
    // Empties `entries`, then adds each system item's further records, or its
    // inline record when it has no further-record array.
    void CollectSystemEntries(SysEntryArray& entries) const;
    void CollectSystemEntries(CSysDefList& list) const;
    // As above without emptying, for records of one system type (-1 = all).
    void CollectSystemEntriesOf(SysEntryArray& entries, std::int32_t systemType) const;
    void CollectSystemEntriesOf(CSysDefList& list, std::int32_t systemType) const;
    // Empties `buffers`, then adds a copy of each sub-block of `type`.
    void CollectBlocksOfType(std::vector<std::vector<std::uint8_t>>& buffers, ItemBlockType type) const;
    // Removes every sub-block of `type`; an item left without sub-blocks loses its array.
    void DeleteBlocksOfType(ItemBlockType type);
    // As DeleteBlocksOfType for each of `types`, in one pass over the items.
    void DeleteBlocksOfTypes(std::initializer_list<ItemBlockType> types);

    // Releases every item's arrays and empties the array.
    void FreeAll();
};
