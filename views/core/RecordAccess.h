#pragma once
// Bounds-checked reads and writes of 32-bit words of an item's sub-blocks.
#include <cstdint>

#include "database/items/ItemData.h"

namespace Zel::Views {

// Word `word` of a sub-block; `fallback` when the block is missing or too short.
std::int32_t BlockWord(const sP2Block* block, int word, std::int32_t fallback = -1);
bool SetBlockWord(const sP2Block* block, int word, std::int32_t value);
// The item's first sub-block, or null.
const sP2Block* FirstBlock(const sItemData& record);
std::int32_t FirstBlockWord(const sItemData& record, int word, std::int32_t fallback = -1);
// The first record key of the item's first sub-block; -1 without one.
std::int32_t FirstBlockKey1(const sItemData& record);
// The object id of an object item: word 0 of its sub-block 267, else 166; -1 without either.
std::int32_t ObjectIdOfObjectItem(const sItemData& record);

}  // namespace Zel::Views
