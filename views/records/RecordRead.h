#pragma once
// Sub-blocks read through their record codecs. A block shorter than its record
// reads as if zero-filled behind its bytes, so a damaged template still shows.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "database/codecs/AccuracyRecords.h"
#include "database/codecs/HeaderRecords.h"
#include "database/codecs/ObservationRecords.h"
#include "database/codecs/PositionRecords.h"
#include "database/codecs/UsblRecords.h"
#include "database/items/ItemData.h"
#include "document/BlockRecords.h"
#include "foundation/charset/Charset.h"

namespace Zel::Views {

// The block's bytes, zero-filled behind them to at least `size`.
inline std::vector<std::uint8_t> PaddedBytes(const sP2Block& b, std::size_t size)
{
    const std::size_t have = b.data && b.length > 0 ? static_cast<std::size_t>(b.length) : 0;
    std::vector<std::uint8_t> bytes(std::max(have, size), 0);
    std::copy_n(b.Data(), have, bytes.begin());
    return bytes;
}

template <typename Codec>
Codec ReadRecord(const sP2Block& b)
{
    return subblockfields::ZeroPaddedRecord<Codec>(subblockfields::BytesOf(&b));
}

// The codec's defaults without a block.
template <typename Codec>
Codec ReadRecordOr(const sP2Block* b)
{
    return b ? ReadRecord<Codec>(*b) : Codec{};
}

// The block through its codec when it holds the whole record; nothing when it
// is missing or shorter.
template <typename Codec>
std::optional<Codec> ReadWhole(const sP2Block* b)
{
    if (!b || !b->data || b->length < 0 || static_cast<std::size_t>(b->length) < Codec::kSize)
        return std::nullopt;
    return Codec::Read(b->Bytes());
}

// One field of a whole block; `fallback` when the block is missing or short.
template <typename Codec, typename T>
T WholeField(const sP2Block* b, T Codec::*field, std::type_identity_t<T> fallback)
{
    const std::optional<Codec> r = ReadWhole<Codec>(b);
    return r ? (*r).*field : fallback;
}

// The accuracy record inside a sounder's record, at `offset`.
inline Codecs::AccuracyRecord AccuracyAt(const sP2Block& b, std::size_t offset)
{
    const auto bytes = PaddedBytes(b, offset + Codecs::AccuracyRecord::kSize);
    return Codecs::AccuracyRecord::Read(std::span(bytes).subspan(offset, Codecs::AccuracyRecord::kSize));
}

// A position record of any of its forms (258, 205, 73).
inline Codecs::PositionRecord ReadPosition(const sP2Block& b)
{
    return Codecs::PositionRecord::Read(b.type, PaddedBytes(b, Codecs::PositionRecord::MinimumSize(b.type)));
}

// A USBL target of either form: block 260, or the older 128.
struct UsblTarget {
    std::int32_t objectId = 0, number = 0;  // of the USBL system
    std::int32_t node = 0;
    std::string slot1, slot2;  // legacy code page
};
inline UsblTarget ReadUsblTarget(const sP2Block& b)
{
    const auto target = [](const auto& r) { return UsblTarget{r.objectId, r.number, r.node, r.slot1, r.slot2}; };
    if (b.type == Codecs::UsblTargetRecord::kId)
        return target(ReadRecord<Codecs::UsblTargetRecord>(b));
    return target(ReadRecord<Codecs::UsblTargetOldRecord>(b));
}

// A text of the legacy code page as shown.
inline std::string Shown(const std::string& legacy) { return AnsiToUtf8(legacy); }

// The shown names of a variable node (201) and of an observation (65).
inline std::string NodeName(const sP2Block& node) { return Shown(ReadRecord<Codecs::VariableNode>(node).name); }
inline std::string ObservationName(const sP2Block& observation)
{
    return Shown(ReadRecord<Codecs::ObservationDefinitionRecord>(observation).name);
}

}  // namespace Zel::Views
