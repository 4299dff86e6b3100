#pragma once
// Item data: an item record with its typed sub-blocks and further system
// records. A sub-block's type shares the code space of the header record ids
// (named in HeaderRecordSizes.h); its data has the fixed size of that id.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "database/records/ItemRecord.h"
#include "database/codesets/HeaderRecordSizes.h"

struct sHdrEntry;

using ItemBlockType = HeaderRecordId;

// The three link fields a sub-block carries over from its header entry.
struct BlockLinks {
    std::int32_t link = -1;
    std::int32_t secondLink = -1;
    std::int32_t filePosition = -1;
};

// One sub-block.
struct sP2Block {
    ItemBlockType type = 0;
    std::int32_t length = 0;
    std::shared_ptr<std::uint8_t[]> data;  // `length` bytes, shared by copies of the entry
    std::int32_t link = 0;
    std::int32_t secondLink = 0;
    std::int32_t filePosition = 0;
    std::uint8_t flag = 0;

    std::uint8_t* Data() const { return data.get(); }
    std::span<std::uint8_t> Bytes() const { return {data.get(), static_cast<std::size_t>(length)}; }
};

// Removes the sub-blocks `remove` accepts, keeping the order of the others; returns how many.
template <typename Remove>
std::size_t EraseBlocksIf(P2BlockArray& blocks, Remove remove)
{
    const auto kept = std::remove_if(blocks.begin(), blocks.end(), remove);
    const auto removed = static_cast<std::size_t>(blocks.end() - kept);
    blocks.erase(kept, blocks.end());
    return removed;
}

// Releases a sub-block array (and with it the blocks' buffers) and clears the pointer.
void FreeBlockList(std::shared_ptr<P2BlockArray>& array);

// Appends a copy of `length` bytes of `data` as a sub-block of `type`; does
// nothing when the type is 0, data is null or length is negative. Without
// links the three link fields are -1. The array is created when missing.
void AddItemRecordBlock(sItemData* record, ItemBlockType type, const void* data, std::int32_t length,
                        const BlockLinks* links = nullptr);
// Appends the data of a header entry (type = record id, links = its links); null is ignored.
void AddItemRecordBlockCopy(sItemData* record, const sHdrEntry* entry);
// The data of the ordinal-th (from 1) sub-block of `type`, or null.
std::uint8_t* GetItemRecordBlock(const sItemData& record, ItemBlockType type, int ordinal);
// As GetItemRecordBlock with the first type, else with the second.
std::uint8_t* GetItemRecordBlockEither(const sItemData& record, ItemBlockType first, ItemBlockType second, int ordinal);
// The ordinal-th sub-block entry of `type`, or null.
const sP2Block* GetItemRecordBlockEntry(const sItemData& record, ItemBlockType type, int ordinal);

// The working object around one item record. An owning object holds its own
// copies of the sub-blocks and further system records; a view refers to those
// of a record held elsewhere and never releases them.
class CItemData {
public:
    // Owning, reset record.
    CItemData();
    // Owning, reset record of that item type.
    explicit CItemData(std::int32_t itemType);
    // Owning deep copy of a record.
    explicit CItemData(const sItemData& record);
    // A view of a record: the 200 words and the record's arrays, nothing copied.
    explicit CItemData(const sItemData* record);
    ~CItemData();
    CItemData(const CItemData&) = delete;
    CItemData& operator=(const CItemData&) = delete;

    bool Owns() const { return m_owns; }
    sItemData& Record() { return m_record; }
    const sItemData& Record() const { return m_record; }

    // Deep copies over the current record; ownership is left as it is.
    void AssignRecord(const sItemData& record);
    void CopyRecord(const sItemData* record);
    // Hands the record (arrays included) to `out`, or returns it; the object becomes a view.
    void DetachRecord(sItemData& out);
    sItemData DetachRecord();
    // Hands the record over to be moved from: the object owns nothing after it, and its
    // record is left without arrays.
    sItemData&& TakeRecord();

    // Sub-blocks.
    void AddBlock(ItemBlockType type, const void* data, std::int32_t length, const BlockLinks* links = nullptr);
    void AddBlockCopy(const sHdrEntry* entry);
    std::uint8_t* GetBlock(ItemBlockType type, int ordinal) const;
    int CountBlocks(ItemBlockType type) const;
    // A copy of the first entry (buffer shared); all fields zero without one.
    void GetFirstBlockEntry(sP2Block& entry) const;
    void DeleteBlock(ItemBlockType type, int ordinal);
    void DeleteBlocksOfType(ItemBlockType type);
    void DeleteBlocksExceptType(ItemBlockType type);
    void DeleteBlocksExceptTypes(ItemBlockType a, ItemBlockType b);
    void DeleteAllBlocks();

    // Driver settings (sub-blocks 256): "key=value;" for each, in order.
    std::string GetDriverSettingsText() const;
    // The value of the first driver setting whose key equals `name` exactly; empty when none.
    std::string GetDriverSetting(const std::string& name) const;

    // Further system records.
    void AddSysEntry(const sSysEntry& entry);
    void DeleteSysEntryById(std::int32_t systemId);
    void DeleteSysEntries();
    // Passes the inline system record on to every further record, keeping each
    // one's system id and keys and its bracketed name suffix.
    void UpdateSysEntriesFromRecord();
    // Copies the further record of that system id (-1: the first) over the
    // inline record, keeping the inline id and keys; a bracketed name suffix is dropped.
    void SelectSysEntry(std::int32_t systemId);

private:
    void Release();

    bool m_owns = true;
    sItemData m_record;
};
