/*
 * Finds an item's first sub-block or its outline header and reads one key from it, with -1 for a
 * key that cannot be read.
 */
#include "views/core/RecordAccess.h"

#include "database/items/ItemSearch.h"
#include "views/records/RecordRead.h"

namespace Zel::Views {

const sP2Block* FirstBlock(const sItemData& record)
{
    return record.blocks && !record.blocks->empty() ? &record.blocks->front() : nullptr;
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
    // A 267 block settles the answer: if it is too short the result is -1, and 166 is not tried.
    if (const sP2Block* b = GetItemRecordBlockEntry(record, Codecs::OutlineHeader::kId, 1))
        return WholeField(b, &Codecs::OutlineHeader::objectId, -1);
    if (const sP2Block* b = GetItemRecordBlockEntry(record, Codecs::OutlineHeader::kOldId, 1))
        return WholeField(b, &Codecs::OutlineHeader::objectId, -1);
    return -1;
}

}  // namespace Zel::Views
