/*
 * Finds sub-blocks and system items in the document's item array and flattens that array into
 * lists. A table of offsets per block type says where a record keeps its keys; GetRecordKeys reads
 * them, RecordKeysMatch compares them, and the searches by key reach both through one helper that
 * scans a single item. A change to the table therefore alters what every search by key finds. The
 * collecting methods walk the items and then their blocks or records, so their output keeps
 * document order. An item's block array may be null, and each walk tests for that before using it.
 */
#include "database/items/ItemSearch.h"

#include <algorithm>

#include "database/codecs/KeyWords.h"
#include "database/lists/SysDefList.h"
#include "database/records/HdrList.h"

namespace {

// Where the three keys of a type lie: byte offsets, -1 for no key; key 2 of
// type 204 is its field plus one.
struct KeyRule {
    int o1 = -1;
    int o2 = -1;
    int o3 = -1;
    bool plusOne = false;
};

// Offsets left out of a braced return keep their default of -1: {4, 8} puts key 1 at byte 4 and
// key 2 at byte 8, with no key 3. The offsets need not ascend, as types 244 and 245 have key 1 at
// 16 and key 2 at 8.
KeyRule KeyRuleOf(ItemBlockType type)
{
    switch (type) {
    case 12:
    case 13:
    case 30:
    case 31:
    case 32:
    case 33:
    case 66:
    case 67:
    case 69:
    case 72:
    case 126:
    case 138:
    case 143:
    case 147:
    case 155:
    case 157:
    case 173:
    case 177:
    case 185:
    case 187:
    case 189:
    case 193:
    case 194:
    case 197:
    case 207:
    case 213:
    case 214:
    case 229:
    case 256:
    case 268:
    case 269: return {0};
    case 39:
    case 54:
    case 55:
    case 56:
    case 57:
    case 58:
    case 59:
    case 60:
    case 61:
    case 127:
    case 129:
    case 188:
    case 195:
    case 202:
    case 206:
    case 230:
    case 246:
    case 247:
    case 248:
    case 270: return {0, 4};
    case 134: return {0, 8};
    case 71: return {0, 16};
    case 204: return {0, 32, -1, true};
    case 73:
    case 128:
    case 205: return {0, 4, 8};
    case 68:
    case 77:
    case 131:
    case 171:
    case 201:
    case 208:
    case 209:
    case 210:
    case 212:
    case 220:
    case 221:
    case 225:
    case 231:
    case 238:
    case 240:
    case 243:
    case 249:
    case 251:
    case 253:
    case 254:
    case 257:
    case 262:
    case 264:
    case 265: return {4};
    case 70:
    case 174:
    case 219:
    case 226:
    case 234:
    case 241:
    case 266: return {4, 8};
    case 200: return {4, 20};
    case 65: return {4, 44};
    case 260: return {4, 8, 12};
    case 217:
    case 228: return {8};
    case 78: return {8, 12};
    case 258: return {8, 12, 16};
    case 244:
    case 245: return {16, 8};
    case 166:
    case 167:
    case 168:
    case 169:
    case 267: return {40};
    // An unlisted type has no keys, so its blocks are found only when all three search arguments
    // are -1.
    default: return {};
    }
}

std::int32_t KeyAt(std::span<const std::uint8_t> data, int offset)
{
    // Tested before the cast below, which would turn -1 into a huge offset.
    if (offset < 0)
        return -1;
    return Zel::Codecs::KeyWord(data, static_cast<std::size_t>(offset)).value_or(-1);
}

// The wildcard works on the argument side only: an argument of 5 fails against a key of -1, so a
// missing key never satisfies a definite value.
bool Matches(std::int32_t argument, std::int32_t key) { return argument == -1 || argument == key; }

std::span<const std::uint8_t> BlockBytes(const sP2Block& block)
{
    // A negative length gives an empty span; cast without the clamp it would become an enormous
    // size.
    return {block.data.get(), static_cast<std::size_t>(std::max(block.length, 0))};
}

// The type is compared first, so keys are read only from blocks of the wanted layout. The result
// points into the item's own array and must not be kept across a change to that array.
const sP2Block* FindInItem(const sItemData& item, ItemBlockType type, std::int32_t k1, std::int32_t k2, std::int32_t k3)
{
    if (!item.blocks)
        return nullptr;
    for (const sP2Block& block : *item.blocks)
        if (block.type == type && RecordKeysMatch(type, BlockBytes(block), k1, k2, k3))
            return &block;
    return nullptr;
}

// One body serves the const and non-const overloads, Array being deduced as either. The cast on
// the last return gives null the same pointer type as the other return, which deduction of auto*
// requires. Only the inline record of an item is compared, not its further records.
template <typename Array>
auto* FindSystemItem(Array& items, std::size_t offset, std::int32_t value)
{
    for (auto& item : items)
        if (item.IsSystemItem() && item.sys.GetInt32(offset) == value)
            return &item;
    return static_cast<decltype(&items[0])>(nullptr);
}

}  // namespace

void GetRecordKeys(ItemBlockType type, std::span<const std::uint8_t> data, std::int32_t* key1, std::int32_t* key2,
                   std::int32_t* key3)
{
    const KeyRule rule = KeyRuleOf(type);
    if (key1)
        *key1 = KeyAt(data, rule.o1);
    if (key2) {
        *key2 = KeyAt(data, rule.o2);
        // The increment needs the whole field to be present. For type 204 the field ends at byte
        // 36: with 36 bytes a stored 5 yields 6, while with 35 bytes the key stays -1 instead of
        // becoming 0, which would pass for a real key.
        if (rule.plusOne && rule.o2 >= 0 && static_cast<std::size_t>(rule.o2) + 4 <= data.size())
            *key2 += 1;
    }
    if (key3)
        *key3 = KeyAt(data, rule.o3);
}

// For type 73, with keys at 0, 4 and 8, a record holding 7, 2, 9 matches the arguments 7, -1, 9
// but not 7, 3, -1.
bool RecordKeysMatch(ItemBlockType type, std::span<const std::uint8_t> data, std::int32_t key1, std::int32_t key2,
                     std::int32_t key3)
{
    std::int32_t k1, k2, k3;
    GetRecordKeys(type, data, &k1, &k2, &k3);
    return Matches(key1, k1) && Matches(key2, k2) && Matches(key3, k3);
}

std::uint8_t* CItemDataArray::FindBlockByKeys(ItemBlockType type, std::int32_t k1, std::int32_t k2,
                                              std::int32_t k3) const
{
    for (const sItemData& item : *this)
        if (const sP2Block* block = FindInItem(item, type, k1, k2, k3))
            return block->Data();
    return nullptr;
}

std::span<std::uint8_t> CItemDataArray::FindBlockBytesByKeys(ItemBlockType type, std::int32_t k1, std::int32_t k2,
                                                             std::int32_t k3) const
{
    for (const sItemData& item : *this)
        if (const sP2Block* block = FindInItem(item, type, k1, k2, k3))
            return block->Bytes();
    return {};
}

int CItemDataArray::FindItemIndexByKeys(ItemBlockType type, std::int32_t k1, std::int32_t k2, std::int32_t k3) const
{
    for (std::size_t i = 0; i < size(); ++i)
        if (FindInItem((*this)[i], type, k1, k2, k3))
            return static_cast<int>(i);
    return -1;
}

std::uint8_t* CItemDataArray::FindBlockInItemByKeys(int index, ItemBlockType type, std::int32_t k1, std::int32_t k2,
                                                    std::int32_t k3) const
{
    // The negative test must come before the cast, which would wrap the index round.
    if (index < 0 || static_cast<std::size_t>(index) >= size())
        return nullptr;
    const sP2Block* block = FindInItem((*this)[static_cast<std::size_t>(index)], type, k1, k2, k3);
    return block ? block->Data() : nullptr;
}

std::uint8_t* CItemDataArray::FindBlock(ItemBlockType type, int ordinal) const
{
    if (ordinal <= 0)
        return nullptr;
    for (const sItemData& item : *this) {
        if (!item.blocks)
            continue;
        // The ordinal drops only on a block of the right type, because && skips the decrement
        // otherwise, and it carries over between items. With two matches in the first item,
        // ordinal 3 gives the first match found after that item.
        for (const sP2Block& block : *item.blocks)
            if (block.type == type && --ordinal == 0)
                return block.Data();
    }
    return nullptr;
}

void CItemDataArray::GetFirstBlockEntry(sP2Block& entry, int index) const
{
    // Cleared before the checks, so that no early exit leaves the caller's old entry in place.
    entry = sP2Block{};
    if (index < 0 || static_cast<std::size_t>(index) >= size())
        return;
    const sItemData& item = (*this)[static_cast<std::size_t>(index)];
    if (item.blocks && !item.blocks->empty())
        entry = item.blocks->front();
}

const sItemData* CItemDataArray::FindSystemItemByType(std::int32_t systemType) const
{
    return FindSystemItem(*this, sSysEntry::OffSystemType, systemType);
}

sItemData* CItemDataArray::FindSystemItemByType(std::int32_t systemType)
{
    return FindSystemItem(*this, sSysEntry::OffSystemType, systemType);
}

const sItemData* CItemDataArray::FindSystemItemById(std::int32_t systemId) const
{
    return FindSystemItem(*this, sSysEntry::OffSystemId, systemId);
}

sItemData* CItemDataArray::FindSystemItemById(std::int32_t systemId)
{
    return FindSystemItem(*this, sSysEntry::OffSystemId, systemId);
}

int CItemDataArray::FindSystemItemIndexById(std::int32_t systemId) const
{
    const sItemData* item = FindSystemItemById(systemId);
    // The subtraction gives the index because the vector's elements lie contiguously.
    return item ? static_cast<int>(item - data()) : -1;
}

void CItemDataArray::CollectBlocks(CHdrList& list) const
{
    list.ClearForRefill();
    for (const sItemData& item : *this) {
        if (!item.blocks)
            continue;
        for (const sP2Block& block : *item.blocks)
            list.AddEntry(block.type, block.length, block.Data(), block.link);
    }
    list.ReleaseSpareEntries();
}

void CItemDataArray::CollectSystemEntries(SysEntryArray& entries) const
{
    entries.clear();
    CollectSystemEntriesOf(entries, -1);
}

void CItemDataArray::CollectSystemEntriesOf(SysEntryArray& entries, std::int32_t systemType) const
{
    // The filter looks at each record's own type, not at that of the item holding it.
    const auto take = [&](const sSysEntry& entry) {
        if (systemType == -1 || entry.SystemType() == systemType)
            entries.push_back(entry);
    };
    for (const sItemData& item : *this) {
        if (!item.IsSystemItem())
            continue;
        // The inline record stands in only when the array is absent; an array that exists but is
        // empty adds nothing.
        if (item.sysEntries)
            std::for_each(item.sysEntries->begin(), item.sysEntries->end(), take);
        else
            take(item.sys);
    }
}

void CItemDataArray::CollectSystemEntries(CSysDefList& list) const
{
    list.DeleteAll();
    CollectSystemEntriesOf(list, -1);
}

void CItemDataArray::CollectSystemEntriesOf(CSysDefList& list, std::int32_t systemType) const
{
    // Goes through a temporary array so that the choice between inline and further records is made
    // in one place for both kinds of list.
    SysEntryArray entries;
    CollectSystemEntriesOf(entries, systemType);
    for (const sSysEntry& entry : entries)
        list.Add(entry);
}

void CItemDataArray::CollectBlocksOfType(std::vector<std::vector<std::uint8_t>>& buffers, ItemBlockType type) const
{
    buffers.clear();
    for (const sItemData& item : *this) {
        if (!item.blocks)
            continue;
        for (const sP2Block& block : *item.blocks)
            if (block.type == type) {
                // The bytes are copied, so the buffers outlive the items. A block without bytes
                // still adds an empty buffer, which keeps one buffer per block.
                const auto bytes = BlockBytes(block);
                buffers.emplace_back(bytes.begin(), bytes.end());
            }
    }
}

void CItemDataArray::DeleteBlocksOfType(ItemBlockType type)
{
    for (sItemData& item : *this) {
        if (!item.blocks)
            continue;
        EraseBlocksIf(*item.blocks, [type](const sP2Block& b) { return b.type == type; });
        // Having no blocks is expressed by a null array, so an emptied one is dropped.
        if (item.blocks->empty())
            item.blocks.reset();
    }
}

void CItemDataArray::DeleteBlocksOfTypes(std::initializer_list<ItemBlockType> types)
{
    for (sItemData& item : *this) {
        if (!item.blocks)
            continue;
        // Capturing the initializer list by value copies only its handle; the values belong to the
        // caller and last for the duration of this call.
        EraseBlocksIf(*item.blocks, [types](const sP2Block& b) {
            return std::find(types.begin(), types.end(), b.type) != types.end();
        });
        if (item.blocks->empty())
            item.blocks.reset();
    }
}

void CItemDataArray::FreeAll()
{
    // Each record drops its hold on its arrays as it goes: no record is reset first.
    clear();
}
