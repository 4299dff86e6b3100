#pragma once
// An item's first sub-block, its record key and the object id of an object item.
#include <cstdint>

#include "database/items/ItemData.h"

namespace Zel::Views {

// The item's first sub-block, or null.
const sP2Block* FirstBlock(const sItemData& record);
// The first record key of the item's first sub-block; -1 without one.
std::int32_t FirstBlockKey1(const sItemData& record);
// The object id of an object item: that of its outline header (267, else 166); -1 without
// either or when the block is short.
std::int32_t ObjectIdOfObjectItem(const sItemData& record);

}  // namespace Zel::Views
