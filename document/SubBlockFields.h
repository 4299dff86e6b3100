#pragma once
// Bounds-checked field access to item sub-blocks for the document services:
// a field that lies outside its block reads as the given default and is never
// written, so a short block cannot make a query read or write past it.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "database/items/ItemSearch.h"
#include "foundation/charset/Charset.h"

namespace subblockfields {

static_assert(std::endian::native == std::endian::little, "record fields are copied as little-endian images");

inline bool Fits(const sP2Block* b, std::size_t offset, std::size_t width)
{
    return b && b->data && b->length >= 0 && offset + width <= static_cast<std::size_t>(b->length);
}

template <typename T>
T Get(const sP2Block* b, std::size_t offset, T fallback)
{
    if (!Fits(b, offset, sizeof(T)))
        return fallback;
    T v;
    std::memcpy(&v, b->data.get() + offset, sizeof(T));
    return v;
}

template <typename T>
bool Set(const sP2Block* b, std::size_t offset, T value)
{
    if (!Fits(b, offset, sizeof(T)))
        return false;
    std::memcpy(b->data.get() + offset, &value, sizeof(T));
    return true;
}

inline std::int32_t Word(const sP2Block* b, int word, std::int32_t fallback = 0)
{
    return Get<std::int32_t>(b, static_cast<std::size_t>(word) * 4, fallback);
}
inline float FloatWord(const sP2Block* b, int word, float fallback = 0.0f)
{
    return Get<float>(b, static_cast<std::size_t>(word) * 4, fallback);
}

// Multiplies a float word or a double field in place.
inline void ScaleFloatWord(const sP2Block* b, int word, double r)
{
    const std::size_t off = static_cast<std::size_t>(word) * 4;
    if (Fits(b, off, 4))
        Set<float>(b, off, static_cast<float>(Get<float>(b, off, 0.0f) * static_cast<float>(r)));
}
inline void ScaleDouble(const sP2Block* b, std::size_t offset, double r)
{
    if (Fits(b, offset, 8))
        Set<double>(b, offset, Get<double>(b, offset, 0.0) * r);
}
inline void SetWord(const sP2Block* b, int word, std::int32_t v)
{
    Set<std::int32_t>(b, static_cast<std::size_t>(word) * 4, v);
}

// A zero-terminated legacy text from `offset`, at most `capacity` bytes and
// never past the block's end, as UTF-8.
inline std::string Text(const sP2Block* b, std::size_t offset, std::size_t capacity = 256)
{
    if (!b || !b->data || b->length < 0 || offset >= static_cast<std::size_t>(b->length))
        return {};
    const std::size_t limit = std::min(capacity, static_cast<std::size_t>(b->length) - offset);
    const char* p = reinterpret_cast<const char*>(b->data.get() + offset);
    std::size_t n = 0;
    while (n < limit && p[n] != 0)
        ++n;
    return AnsiToUtf8(std::string(p, n));
}

// Same for a bare data pointer of a record of known size.
inline std::string TextOf(const std::uint8_t* data, std::size_t size, std::size_t offset, std::size_t capacity)
{
    if (!data || offset >= size)
        return {};
    const std::size_t limit = std::min(capacity, size - offset);
    const char* p = reinterpret_cast<const char*>(data + offset);
    std::size_t n = 0;
    while (n < limit && p[n] != 0)
        ++n;
    return AnsiToUtf8(std::string(p, n));
}

inline const sP2Block* FirstBlock(const sItemData& item)
{
    return item.blocks && !item.blocks->empty() ? &item.blocks->front() : nullptr;
}

// The ordinal-th (from 1) sub-block of `type` in one item.
inline const sP2Block* Block(const sItemData& item, ItemBlockType type, int ordinal = 1)
{
    return GetItemRecordBlockEntry(item, type, ordinal);
}

// The first sub-block of `type` over all items whose keys match (-1 = any).
inline const sP2Block* FindByKeys(const CItemDataArray& items, ItemBlockType type, std::int32_t k1, std::int32_t k2,
                                  std::int32_t k3, int* itemIndex = nullptr)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i].blocks)
            continue;
        for (const sP2Block& b : *items[i].blocks)
            if (b.type == type && b.data && RecordKeysMatch(type, b.Bytes(), k1, k2, k3)) {
                if (itemIndex)
                    *itemIndex = static_cast<int>(i);
                return &b;
            }
    }
    return nullptr;
}

// Every sub-block of `type` over all items, in item and block order.
template <typename F>
void ForEachBlock(const CItemDataArray& items, ItemBlockType type, F&& f)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i].blocks)
            continue;
        for (const sP2Block& b : *items[i].blocks)
            if (b.type == type && b.data)
                f(b, static_cast<int>(i));
    }
}

inline const sP2Block* FirstOfType(const CItemDataArray& items, ItemBlockType type)
{
    return FindByKeys(items, type, -1, -1, -1);
}

inline std::string TrimRight(std::string s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.pop_back();
    return s;
}

}  // namespace subblockfields
