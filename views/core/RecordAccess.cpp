#include "views/core/RecordAccess.h"

#include "database/file/LittleEndian.h"
#include "database/items/ItemSearch.h"

namespace Zel::Views {

std::int32_t BlockWord(const sP2Block* block, int word, std::int32_t fallback)
{
    if (!block || !block->data || word < 0 || block->length < 4 * (word + 1))
        return fallback;
    return le::I32(block->Bytes(), 4 * static_cast<std::size_t>(word));
}

bool SetBlockWord(const sP2Block* block, int word, std::int32_t value)
{
    if (!block || !block->data || word < 0 || block->length < 4 * (word + 1))
        return false;
    le::SetI32(block->Bytes(), 4 * static_cast<std::size_t>(word), value);
    return true;
}

const sP2Block* FirstBlock(const sItemData& record)
{
    return record.blocks && !record.blocks->empty() ? &record.blocks->front() : nullptr;
}

std::int32_t FirstBlockWord(const sItemData& record, int word, std::int32_t fallback)
{
    return BlockWord(FirstBlock(record), word, fallback);
}

std::int32_t FirstBlockKey1(const sItemData& record)
{
    const sP2Block* b = FirstBlock(record);
    if (!b || !b->data)
        return -1;
    std::int32_t key = -1;
    GetRecordKeys(b->type, b->Bytes(), &key, nullptr, nullptr);
    return key;
}

std::int32_t ObjectIdOfObjectItem(const sItemData& record)
{
    if (const sP2Block* b = GetItemRecordBlockEntry(record, recObject, 1))
        return BlockWord(b, 0);
    if (const sP2Block* b = GetItemRecordBlockEntry(record, recObjectOld, 1))
        return BlockWord(b, 0);
    return -1;
}

}  // namespace Zel::Views
