#pragma once
// Sub-blocks, header entries and new record buffers read and written through
// their record codecs. A block or entry shorter than its codec's record (or
// none at all) reads as absent, which gives the caller's default, and is
// never written.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "database/codecs/ObjectRecords.h"
#include "database/items/ItemData.h"
#include "database/records/HdrList.h"
#include "survey/tides/TideStationRecords.h"

namespace subblockfields {

inline std::span<std::uint8_t> BytesOf(const sP2Block* b)
{
    return b && b->data && b->length > 0 ? b->Bytes() : std::span<std::uint8_t>();
}
inline std::span<std::uint8_t> BytesOf(sHdrEntry* e) { return e ? e->Bytes() : std::span<std::uint8_t>(); }
inline std::span<const std::uint8_t> BytesOf(const sHdrEntry* e)
{
    return e ? e->Bytes() : std::span<const std::uint8_t>();
}

// The bytes of an item's ordinal-th (from 1) block `id`; empty for none.
inline std::span<std::uint8_t> ItemBlockBytes(const CItemData& item, ItemBlockType id, int ordinal = 1)
{
    return BytesOf(GetItemRecordBlockEntry(item.Record(), id, ordinal));
}

template <typename Codec>
std::optional<Codec> RecordIn(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < Codec::kSize)
        return std::nullopt;
    return Codec::Read(bytes);
}

template <typename Codec, typename Source>
std::optional<Codec> RecordOf(Source* source)
{
    return RecordIn<Codec>(BytesOf(source));
}

// The record of a buffer as if zero-filled behind its bytes: the fields a
// short buffer lacks read as 0.
// `Read` is the codec's reader of the whole record or of its numbers alone.
template <typename Codec, Codec (*Read)(std::span<const std::uint8_t>) = &Codec::Read>
Codec ZeroPaddedRecord(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() >= Codec::kSize)
        return Read(bytes);
    std::vector<std::uint8_t> padded(Codec::kSize, 0);
    std::copy(bytes.begin(), bytes.end(), padded.begin());
    return Read(padded);
}

// As ZeroPaddedRecord, the texts left empty (Codec::ReadNumbers).
template <typename Codec>
Codec ZeroPaddedNumbers(std::span<const std::uint8_t> bytes)
{
    return ZeroPaddedRecord<Codec, &Codec::ReadNumbers>(bytes);
}

// As RecordOf, the texts left empty: for the searches that read a number of many records.
template <typename Codec, typename Source>
std::optional<Codec> NumbersOf(Source* source)
{
    const auto bytes = BytesOf(source);
    if (bytes.size() < Codec::kSize)
        return std::nullopt;
    return Codec::ReadNumbers(bytes);
}

// One field of the record, or `fallback` for a missing or short one.
template <typename Codec, typename T, typename Source>
T FieldOf(Source* source, T Codec::*member, std::type_identity_t<T> fallback)
{
    const std::optional<Codec> r = RecordOf<Codec>(source);
    return r ? (*r).*member : fallback;
}

// As FieldOf, for a number field of a codec that reads its numbers alone.
template <typename Codec, typename T, typename Source>
T NumberOf(Source* source, T Codec::*member, std::type_identity_t<T> fallback)
{
    const std::optional<Codec> r = NumbersOf<Codec>(source);
    return r ? (*r).*member : fallback;
}

// Reads the record, lets `change` edit it and writes it back; false, and
// nothing written, for a missing or short record. A `change` that returns a
// bool has the record written only when it returns true.
template <typename Codec, typename F>
bool EditIn(std::span<std::uint8_t> bytes, F&& change)
{
    std::optional<Codec> r = RecordIn<Codec>(bytes);
    if (!r)
        return false;
    if constexpr (std::is_same_v<std::invoke_result_t<F, Codec&>, bool>) {
        if (!std::forward<F>(change)(*r))
            return false;
    } else {
        std::forward<F>(change)(*r);
    }
    r->WriteTo(bytes);
    return true;
}

// Writes `record` through its codec; false, and nothing written, for a
// missing or short buffer.
template <typename Codec>
bool StoreIn(std::span<std::uint8_t> bytes, const Codec& record)
{
    if (bytes.size() < Codec::kSize)
        return false;
    record.WriteTo(bytes);
    return true;
}

// As EditIn, for a buffer the caller holds at the record's size: a short one
// gets the codec's error, not a skip.
template <typename Codec, typename F>
void Rewrite(std::span<std::uint8_t> bytes, F&& change)
{
    Codec r = Codec::Read(bytes);
    std::forward<F>(change)(r);
    r.WriteTo(bytes);
}

// Writes `record` through its codec into a buffer the caller holds at the
// record's size: a short one gets the codec's error.
template <typename Codec>
void Put(std::span<std::uint8_t> bytes, const Codec& record)
{
    record.WriteTo(bytes);
}

// As Put, for a codec with one form for each of its block ids.
template <typename Codec>
void Put(std::int32_t block, std::span<std::uint8_t> bytes, const Codec& record)
{
    record.WriteTo(block, bytes);
}

// A new record image of `size` zero bytes with the record written over them
// by its codec (the codec's error when `size` is short of the record).
using Zel::Codecs::NewRecord;

template <typename Codec, typename Source, typename F>
bool Edit(Source* source, F&& change)
{
    return EditIn<Codec>(BytesOf(source), std::forward<F>(change));
}

// Sets one field of the record; false for a missing or short one.
template <typename Codec, typename T, typename Source>
bool SetField(Source* source, T Codec::*member, std::type_identity_t<T> value)
{
    return Edit<Codec>(source, [&](Codec& r) { r.*member = value; });
}

// Adds `record` to the item as a new block `id` of the codec's size, zero but
// for the record's fields.
template <typename Codec>
void AddRecordTo(CItemData& item, ItemBlockType id, const Codec& record)
{
    const std::vector<std::uint8_t> bytes = Zel::Codecs::NewRecord(record);
    item.AddBlock(id, bytes.data(), static_cast<std::int32_t>(bytes.size()));
}

// The keeper of a whole tide station record (244 or 245); null for another
// block or a short one.
inline Zel::Tides::KeeperPtr StationKeeperOf(const sP2Block* block)
{
    if (!block || !block->data)
        return nullptr;
    if (block->type != Zel::Tides::kSimplifiedAttBlock && block->type != Zel::Tides::kFullHarmonicsBlock)
        return nullptr;
    const std::int32_t size = block->type == Zel::Tides::kSimplifiedAttBlock ? Zel::Tides::kSimplifiedAttRecordSize
                                                                             : Zel::Tides::kFullHarmonicsRecordSize;
    if (block->length < size)
        return nullptr;
    return Zel::Tides::MakeTideStationKeeperForKind(block->type, block->Bytes());
}

}  // namespace subblockfields
