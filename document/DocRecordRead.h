#pragma once
// Sub-blocks and record buffers read through their record codecs.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "database/items/ItemData.h"

namespace docblock {

// The record of a block that holds the whole of it; none for a missing or shorter block.
template <typename Codec>
std::optional<Codec> RecordOf(const sP2Block* b)
{
    if (!b || !b->data || b->length < 0 || static_cast<std::size_t>(b->length) < Codec::kSize)
        return std::nullopt;
    return Codec::Read(b->Bytes());
}

// The record of a buffer as if zero-filled behind its bytes: the fields a
// short buffer lacks read as 0.
template <typename Codec>
Codec ZeroPaddedRecord(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() >= Codec::kSize)
        return Codec::Read(bytes);
    std::vector<std::uint8_t> padded(Codec::kSize, 0);
    std::copy(bytes.begin(), bytes.end(), padded.begin());
    return Codec::Read(padded);
}

} // namespace docblock
