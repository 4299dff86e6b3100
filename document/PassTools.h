#pragma once
// Small field helpers for the document's passes: 32-bit words of record
// buffers, bounds-checked (a word outside the buffer reads 0 and is not
// written), the whole seconds of a stored correction, and the building of
// items from header entries.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "database/codesets/TypeCodes.h"
#include "database/items/ItemData.h"
#include "database/records/HdrList.h"

namespace docpass {

inline std::int32_t Word(std::span<const std::uint8_t> data, int word)
{
    const std::size_t off = static_cast<std::size_t>(word) * 4;
    if (word < 0 || off + 4 > data.size())
        return 0;
    std::int32_t v;
    std::memcpy(&v, data.data() + off, 4);
    return v;
}
inline void SetWord(std::span<std::uint8_t> data, int word, std::int32_t v)
{
    const std::size_t off = static_cast<std::size_t>(word) * 4;
    if (word >= 0 && off + 4 <= data.size())
        std::memcpy(data.data() + off, &v, 4);
}
inline std::int32_t Word(const sHdrEntry* e, int word) { return e ? Word(e->Bytes(), word) : 0; }
inline std::int32_t Word(const sP2Block* b, int word) { return b ? Word(b->Bytes(), word) : 0; }

// Builds a record buffer of `size` zero bytes with leading words.
inline std::vector<std::uint8_t> Words(std::size_t size, std::initializer_list<std::int32_t> words)
{
    std::vector<std::uint8_t> r(size, 0);
    int i = 0;
    for (std::int32_t w : words)
        SetWord(r, i++, w);
    return r;
}

inline void AddCopy(CItemData& item, const sHdrEntry* e)
{
    if (e)
        item.AddBlockCopy(e);
}
inline void AddNew(CItemData& item, std::int32_t type, const std::vector<std::uint8_t>& data)
{
    item.AddBlock(type, data.data(), static_cast<std::int32_t>(data.size()));
}

// The whole seconds of a stored time correction (truncated); none for NaN, an
// infinity or a value outside the 32-bit range.
inline std::optional<std::int32_t> WholeSeconds(float seconds)
{
    const double t = std::trunc(static_cast<double>(seconds));
    if (!std::isfinite(t) || t < std::numeric_limits<std::int32_t>::min() ||
        t > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(t);
}

// The sub-blocks of an item.
inline std::span<sP2Block> Blocks(const sItemData& item)
{
    if (!item.blocks)
        return {};
    return {item.blocks->data(), item.blocks->size()};
}

// The positioning systems that hold a record 78, the antenna height of each node they position.
inline bool HoldsAntennaHeights(std::int32_t systemType)
{
    return systemType == stSurfaceNavigation || systemType == stSatelliteNavigation ||
           systemType == stPositionNavigation || systemType == stLayback || systemType == stUnderwaterSensor ||
           systemType == stBundleDepthSensor;
}

}  // namespace docpass
